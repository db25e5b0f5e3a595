/*
 * Checks the pure rules behind a mission offer list: reputation limits, expiry, sort orders, row
 * texts, conflict exclusions and campaign card texts. Tests walk tables of inputs and expected
 * results, with rows placed on both sides of the points where a rule changes. The sort test also
 * builds mission models and runs them through a helper that reduces a sorted list to its ids. No
 * fixture or state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "models/story/KVEGameMissionModel.h"
#include "offers/KVMissionOfferRules.h"
#include "rules/KVMoneyTexts.h"

namespace {

// The sign of routeTotal carries the unit: negative is a distance in AU, zero is a local mission,
// positive is a number of jumps. So -12 means 12 AU and 2 means two jumps.
KVEGameMissionModel* offerRow(int id, const std::string& title, int payment, int endTurn, int routeTotal)
{
    KVEGameMissionModel* m = KVEGameMissionModel::create();
    m->setId(id);
    m->setMissionTitle(title);
    m->setTotalPayment(payment);
    m->setEndTurn(endTurn);
    m->setRouteValue1(routeTotal);
    return m;
}

// Takes the rows by value, so sorting leaves the caller's order intact and the same input can
// serve the next comparator.
std::vector<int> sortedIds(std::vector<KVEGameMissionModel*> rows, bool (*less)(KVEGameMissionModel*, KVEGameMissionModel*))
{
    std::sort(rows.begin(), rows.end(), less);
    std::vector<int> ids;
    for (KVEGameMissionModel* m : rows) {
        ids.push_back(m->getId());
    }
    return ids;
}

TEST(OfferRulesTest, LimitAndNextThresholdByReputation)
{
    struct Case {
        int rep;
        int limit;
        int next;
    };
    // Each threshold is inclusive: 19 still allows one mission with 20 as the next step, while 20
    // already allows two with 50 next. Negative reputation gets the lowest tier, and -1 means
    // there is no higher threshold left.
    const Case cases[] = {{-100, 1, 20}, {0, 1, 20}, {19, 1, 20}, {20, 2, 50},   {49, 2, 50},
                          {50, 3, 100},  {99, 3, 100}, {100, 4, 250}, {249, 4, 250}, {250, 5, -1}, {900, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rep);
        EXPECT_EQ(offers::concurrentMissionLimit(c.rep), c.limit);
        EXPECT_EQ(offers::nextRepThreshold(c.rep), c.next);
    }
}

TEST(OfferRulesTest, ExpiryAtFourTenthsOfTheWindow)
{
    struct Case {
        int created;
        int end;
        int now;
        int type;
        bool expired;
    };
    // The elapsed share must exceed 0.4. In a window from 100 to 150, turn 120 gives 20/50,
    // exactly 0.4, and the offer stays; turn 121 gives 21/50 and it expires. Windows of zero or
    // negative length count as expired even on the creation turn.
    const Case cases[] = {
        {100, 150, 120, 120, false},  // exactly 0.4
        {100, 150, 121, 120, true},   // past it
        {100, 150, 400, 999, true},   // the last procedural type
        {100, 150, 400, 1000, false}, // story missions stay
        {100, 100, 100, 120, true},   // an empty window
        {100, 90, 100, 120, true},    // a window that ended before it began
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.created << ".." << c.end << " at " << c.now << " type " << c.type);
        EXPECT_EQ(offers::offerExpired(c.created, c.end, c.now, c.type), c.expired);
    }
}

// Every sort is a strict weak ordering: equal keys fall back to the row id,
// and titles equal over the shorter length put the shorter first, so the
// order never depends on where the rows started.
TEST(OfferRulesTest, SortsOrderEveryRow)
{
    auto rows = [] {
        return std::vector<KVEGameMissionModel*>{
            offerRow(4, "Spice Run", 5000, 400, 2),  offerRow(1, "Spice Run Deluxe", 9000, 300, -12),
            offerRow(3, "Spice Run", 5000, 300, 0),  offerRow(2, "Escort", 7000, 300, -12),
            offerRow(5, "\xC3\x89migr\xC3\xA9", 100, 500, 1)};
    };
    std::vector<KVEGameMissionModel*> forward = rows();
    // The same models in reverse, so ties such as the two 5000 payments must be settled by id, not
    // by input position.
    std::vector<KVEGameMissionModel*> backward(forward.rbegin(), forward.rend());
    struct Case {
        const char* name;
        bool (*less)(KVEGameMissionModel*, KVEGameMissionModel*);
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"price", offers::compareOffersByPayment, {1, 2, 3, 4, 5}},
        // Bytes compare as signed: a title starting beyond ASCII sorts first.
        {"name", offers::compareOffersByTitle, {5, 2, 3, 4, 1}},
        {"time", offers::compareOffersByDeadline, {1, 2, 3, 4, 5}},
        // Nearer AU routes first, then local, then jumps.
        {"distance", offers::compareOffersByDistance, {1, 2, 3, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortedIds(forward, c.less), c.ids);
        EXPECT_EQ(sortedIds(backward, c.less), c.ids);
    }
    // Compares two AU routes of different length, which the table lacks. Plain ascending order
    // would put -12 before -5; the rule goes by magnitude, so 5 AU comes first.
    KVEGameMissionModel* near = offerRow(1, "A", 1, 1, -5);
    KVEGameMissionModel* far = offerRow(2, "B", 1, 1, -12);
    EXPECT_TRUE(offers::compareOffersByDistance(near, far));
    EXPECT_FALSE(offers::compareOffersByDistance(far, near));
}

TEST(OfferRulesTest, RowTexts)
{
    // Taken from the formatter itself, so the cases pin the wording around the amount and not the
    // money format.
    const std::string money = formatMoney(8200);
    struct Case {
        int total;
        int first;
        std::string route;
        std::string firstStep;
    };
    // The first step matters only relative to the total: 1 of 1 is a one-way mission, but 1 of 4
    // is a single jump to the first step. A local mission has no first step text.
    const Case cases[] = {
        {-12, -12, "Total of 12 AU for " + money, "12 AU to 1st Step"},
        {0, 0, "Local Mission for " + money, ""},
        {1, 1, "Total of 1 Jump for " + money, "One-Way Mission"},
        {3, -5, "Total of 3 Jumps for " + money, "5 AU to 1st Step"},
        {4, 1, "Total of 4 Jumps for " + money, "1 Jump to 1st Step"},
        {5, 2, "Total of 5 Jumps for " + money, "2 Jumps to 1st Step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(offers::offerRouteText(c.total, 8200), c.route);
        EXPECT_EQ(offers::offerFirstStepText(c.first, c.total), c.firstStep);
    }
    // 28 characters is the longest title kept whole; the dots are added after the cut, so a
    // shortened title is 31 long.
    EXPECT_EQ(offers::offerRowTitle(std::string(28, 'a')), std::string(28, 'a'));
    EXPECT_EQ(offers::offerRowTitle(std::string(29, 'a')), std::string(28, 'a') + "...");
}

TEST(OfferRulesTest, ConflictsACategoryTurnsAway)
{
    struct Case {
        int offerMission;
        std::vector<int> excluded;
    };
    // Exclusion need not be mutual: 6 turns away 5 and itself, but not 4, although 4 turns away 6.
    // Offer values 0 and 40 exclude nothing.
    const Case cases[] = {{1, {4, 5, 6}},  {2, {}},     {3, {4, 7}},       {4, {1, 5, 6}}, {5, {1, 2, 6}},
                          {6, {5, 6}},     {7, {1}},    {8, {4, 7}},       {9, {5, 6}},    {10, {}},
                          {11, {4, 7}},    {12, {4, 7}}, {13, {5, 6}},     {14, {1, 2, 5, 6}},
                          {15, {4, 7}},    {16, {4, 7}}, {0, {}},          {40, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offerMission);
        // Trying every type from 1 to 7 also catches a type excluded by mistake.
        for (int type = 1; type <= 7; ++type) {
            const bool expected = std::find(c.excluded.begin(), c.excluded.end(), type) != c.excluded.end();
            EXPECT_EQ(offers::conflictExcluded(c.offerMission, type), expected) << "type " << type;
        }
    }
}

TEST(OfferRulesTest, CampaignCardsHaveTitlesAndSpeeches)
{
    for (int goal : {2081, 2311, 2312, 5010, 5011, 5012, 5013, 5014, 6022, 8014, 8015, 8026, 9028, 9029, 10020}) {
        SCOPED_TRACE(goal);
        EXPECT_FALSE(offers::campaignTitle(goal).empty());
        const std::string speech = offers::campaignSpeech(goal, "kin");
        // Fatal, because front() and back() need a non-empty string, and two characters ensure
        // that the opening and closing quotes are separate.
        ASSERT_GE(speech.size(), 2u);
        EXPECT_EQ(speech.front(), '"');
        EXPECT_EQ(speech.back(), '"');
    }
    // The second argument must appear in the speech text.
    EXPECT_NE(offers::campaignSpeech(5010, "cousins").find("cousins"), std::string::npos);
    EXPECT_EQ(offers::campaignSpeech(2311, "x"), offers::campaignSpeech(2081, "x"));
    // An unknown goal yields empty texts, without even the quotes.
    EXPECT_TRUE(offers::campaignTitle(4242).empty());
    EXPECT_TRUE(offers::campaignSpeech(4242, "x").empty());
}

}  // namespace
