// The later story's expeditions and errands, on the court galaxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "Classes/missions/CourtStoryFixture.h"
#include "support/SGOwnRows.h"

namespace {

using courtstorytest::CourtStoryTest;

// Adds nothing to CourtStoryTest; the tests below build a mission with make() and then judge it by
// the rows it stored, not by anything held in memory.
class ScriptedExpeditionsTest : public CourtStoryTest {};

TEST_F(ScriptedExpeditionsTest, EveryTemplateMakesItsMission)
{
    // The fifth number agrees with the step counts the other tests read, such as 8 for 9031 and 3
    // for 10022. Template 5404 is listed with 5403 as its second number and shares that mission's
    // title and counts.
    const Shape shapes[] = {
        {5403, 5403, "Undisclosed Location", 5, 5, 0, 0, 0},
        {5404, 5403, "Undisclosed Location", 5, 5, 0, 0, 0},
        {6020, 6020, "Seating an Emissary", 4, 4, 1, 0, 0},
        {6021, 6021, "United Defense Force", 3, 3, 1, 0, 0},
        {10023, 10023, "Ranking Commander", 3, 3, 1, 0, 0},
        {10022, 10022, "Birth of a Fleet", 2, 3, 1, 0, 0},
        {10021, 10021, "Driving Recruitment", 3, 4, 1, 0, 0},
        {6025, 6025, "Templar Missive", 1, 1, 0, 1, 0},
        {6026, 6026, "False Trail", 5, 5, 0, 0, 0},
        {6105, 6105, "Vidud Guidance", 2, 2, 0, 1, 0},
        {8009, 8009, "Sudden Departure", 1, 1, 0, 0, 0},
        {9004, 9004, "Hasty Exit", 1, 1, 0, 0, 0},
        {6602, 6602, "Pirates Behind Every Zuza", 8, 8, 0, 0, 0},
        {9013, 9013, "Lost Mining Crew", 3, 3, 0, 0, 0},
        {9010, 9010, "Expedition Discovery", 2, 2, 0, 0, 0},
        {9008, 9008, "Stockpiled for Riches", 8, 8, 0, 0, 0},
        {9031, 9031, "Duridozo Down", 6, 8, 0, 0, 0},
    };
    for (const Shape& shape : shapes) {
        expectShape(shape);
    }
}

TEST_F(ScriptedExpeditionsTest, TheHiddenLabSchedulesItsBlocksAndRemembersItsPlaces)
{
    // The explicit seed is repeated for 5404 below; without equal draws the two final payments
    // could not be compared to the exact amount.
    const int lab = make(5403, 5);
    ASSERT_GT(lab, 0);
    const std::vector<int> zones = stepColumn(lab, "mapZoneId");
    EXPECT_EQ(zones[0], kWreckZone);
    // Comparing the full result, not just looking for a match, also fails the test if block 5427
    // is scheduled twice or in another zone.
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 5427"),
              (std::vector<std::vector<int>>{{kWreckZone, -1}}));
    EXPECT_EQ(intRows("SELECT mapPlanetId, turn FROM GameBlockPlanet WHERE blockId = 5414"),
              (std::vector<std::vector<int>>{{102, -1}}));
    // The second and fifth steps' zones are random picks, so the mission must store their ids in
    // game states 5448 and 5453. The test compares each state with the step's own zone because no
    // fixed id can be expected.
    EXPECT_EQ(state(5448), zones[1]);
    EXPECT_EQ(zoneType(zones[1]), 9);
    EXPECT_EQ(state(5453), zones[4]);
    EXPECT_EQ(zoneFaction(zones[4]), 2);
    // A zero marks a step that has no story block in that role, so the position of each zero is
    // checked as strictly as the block ids.
    EXPECT_EQ(stepColumn(lab, "winBlockId"), (std::vector<int>{5416, 5418, 0, 5449, 5423}));
    EXPECT_EQ(stepColumn(lab, "preBlockId"), (std::vector<int>{0, 0, 0, 5419, 0}));

    // The same draws for 5404 pay exactly 100000 more in the meeting.
    const int higher = make(5404, 5);
    ASSERT_GT(higher, 0);
    EXPECT_EQ(stepColumn(higher, "payment").back(), stepColumn(lab, "payment").back() + 100000);
    // Only the dearer variant may mention the raise in its description, hence the opposite check
    // on the 5403 mission.
    EXPECT_NE(missionText(higher, "missionDesc").find("$100,000"), std::string::npos);
    EXPECT_EQ(missionText(lab, "missionDesc").find("$100,000"), std::string::npos);
}

TEST_F(ScriptedExpeditionsTest, TheDoubleCrossEndsAtTheCourtWithAPrisoner)
{
    // The state has to exist before make() runs, since the ending is chosen while the mission is
    // being built. With it set, the last step wins with block 5442 at the court instead of block
    // 5423 in a picked zone.
    sgtest::ownRows([&] { db.insertGameState(5413, 1); });
    for (int templateId : {5403, 5404}) {
        SCOPED_TRACE(templateId);
        const int id = make(templateId);
        ASSERT_GT(id, 0);
        EXPECT_EQ(stepColumn(id, "mapZoneId").back(), kCourtZone);
        EXPECT_EQ(stepColumn(id, "winBlockId").back(), 5442);
        EXPECT_EQ(missionInt(id, "requiresPrisoner"), 1);
        EXPECT_GE(stepColumn(id, "payment").back(), 100000);
        // Descending order puts the segment written last in the first row, which is the one
        // compared here.
        EXPECT_EQ(text("SELECT segmentTitle FROM GameMissionSegment WHERE missionId = " + n(id) + " ORDER BY _id DESC"),
                  "Double Agent");
    }
    // The ordinary ending stores its last zone in state 5453; this ending must leave no such row,
    // whichever of the two templates was built.
    EXPECT_EQ(stateRows(5453), 0);
}

TEST_F(ScriptedExpeditionsTest, TheCoalitionToursVisitDistinctCourts)
{
    struct Case {
        int templateId;
        int courts;
        int win;
    };
    for (const Case& c : {Case{6020, 4, 6078}, Case{6021, 3, 6079}, Case{10023, 3, 6079}}) {
        for (uint32_t seed : {1U, 2U, 3U}) {
            // Packs template and seed into one number for the failure message: template 6020 with
            // seed 3 shows as 60203.
            SCOPED_TRACE(c.templateId * 10 + static_cast<int>(seed));
            const int id = make(c.templateId, seed);
            ASSERT_GT(id, 0);
            // A court belongs to its house by the zone's faction or, when it
            // was picked on a house's planet, by the planet's: the legs must
            // be owned by as many distinct houses as the tour has courts.
            std::vector<std::set<int>> owners;
            for (int zoneId : stepColumn(id, "mapZoneId")) {
                std::set<int> houses;
                // Both owners are collected because either may be the house the zone was picked
                // for. Values outside 1 to 9 are not houses and are dropped, and a set keeps one
                // entry when zone and planet agree.
                for (int faction : {zoneFaction(zoneId), planetFaction(zoneId)}) {
                    if (faction >= 1 && faction <= 9) {
                        houses.insert(faction);
                    }
                }
                EXPECT_FALSE(houses.empty()) << zoneId;
                owners.push_back(houses);
            }
            // Tries every way of giving each leg one of its houses and returns the largest number
            // of different houses used. Taking the first free house would not do: with legs {1, 2}
            // and {1}, giving 1 to the first leg leaves nothing for the second and counts 1, while
            // giving it 2 counts 2.
            std::function<int(std::size_t, std::set<int>&)> mostDistinct = [&](std::size_t leg, std::set<int>& used) {
                if (leg == owners.size()) {
                    return static_cast<int>(used.size());
                }
                // Starts from the result of leaving this leg without a house, so a leg whose
                // houses are all taken still yields a count.
                int best = mostDistinct(leg + 1, used);
                for (int house : owners[leg]) {
                    if (used.insert(house).second) {
                        best = std::max(best, mostDistinct(leg + 1, used));
                        // Takes the house back before the next one is tried; otherwise later
                        // branches would see it as used and the count would come out wrong.
                        used.erase(house);
                    }
                }
                return best;
            };
            std::set<int> used;
            EXPECT_EQ(mostDistinct(0, used), c.courts);
            EXPECT_EQ(stepColumn(id, "winBlockId").back(), c.win);
            for (int faction : stepColumn(id, "forFactionId")) {
                EXPECT_EQ(faction, 12);
            }
            const std::vector<std::vector<int>> item =
                intRows("SELECT itemType, legal, againstFactionId FROM GameMissionItem WHERE missionId = " + n(id));
            ASSERT_EQ(item.size(), 1U);
            EXPECT_EQ(item[0][0], 2);
            EXPECT_TRUE(item[0][1] == 7 || item[0][1] == 8);
            EXPECT_EQ(item[0][2], 0);
            // The envoy's pronouns follow the sex that set the item's legal.
            const std::string last =
                text("SELECT stepTitle FROM GameMissionStep WHERE missionId = " + n(id) + " ORDER BY _id DESC");
            // The spaces around the pronoun matter: a bare "his" would also be found inside
            // "this".
            EXPECT_NE(last.find(item[0][1] == 7 ? " her " : " his "), std::string::npos) << last;
        }
    }
    EXPECT_EQ(stepColumn(make(10023), "altId")[0], 21);
    EXPECT_EQ(stepColumn(make(10022), "altId"), (std::vector<int>{9, 9, -1}));
}

TEST_F(ScriptedExpeditionsTest, FixedFeesAndCountsOfTheirTables)
{
    struct Case {
        int templateId;
        std::vector<int> payments;  // -1: computed
        std::vector<int> wins;
    };
    const Case cases[] = {
        {8009, {120000}, {8016}},
        {9004, {160000}, {9013}},
        {9031, {-1, 0, -1, 0, 0, 0, 0, 1240800}, {9086, 9075, 9076, 0, 0, 9088, 9089, 9081}},
        {6602, {0, -1, 0, -1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 6622, 0, 6625}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        const int id = make(c.templateId);
        ASSERT_GT(id, 0);
        const std::vector<int> payments = stepColumn(id, "payment");
        // Stops the test before the loop below indexes the expected payments by the mission's own
        // step count.
        ASSERT_EQ(payments.size(), c.payments.size());
        for (std::size_t i = 0; i < payments.size(); ++i) {
            // Only -1 skips the comparison; an expected 0 is checked exactly, so a step that
            // should pay nothing may not start paying.
            if (c.payments[i] >= 0) {
                EXPECT_EQ(payments[i], c.payments[i]) << i;
            }
        }
        EXPECT_EQ(stepColumn(id, "winBlockId"), c.wins);
    }
    const int pirates = make(6602);
    EXPECT_EQ(stepColumn(pirates, "againstFactionId")[1], 11);
    EXPECT_EQ(stepColumn(pirates, "againstFactionId")[7], 3);
    // Every second step carries a count, 3 in the first half of the mission and 5 in the second;
    // the steps between them hold -1.
    EXPECT_EQ(stepColumn(pirates, "altCount"), (std::vector<int>{-1, 3, -1, 3, -1, 5, -1, 5}));
    // The lost warship's search runs through its two story systems and ends at home.
    const std::vector<int> search = stepColumn(make(9031), "mapZoneId");
    EXPECT_EQ(search[0], 6302);
    EXPECT_EQ(search[1], 6303);
    EXPECT_EQ(search[7], 1010);
}

TEST_F(ScriptedExpeditionsTest, TheFightsPayAtLeastTheirFloor)
{
    for (uint32_t seed : {4U, 8U}) {
        SCOPED_TRACE(seed);
        const std::vector<int> crew = stepColumn(make(9013, seed), "payment");
        EXPECT_GE(crew[1], 150000);
        // The bounds differ on purpose: the second step may pay exactly 150000, but the third must
        // pay more than that and no more than 160000.
        EXPECT_GT(crew[2], 150000);
        EXPECT_LE(crew[2], 160000);
        EXPECT_GE(stepColumn(make(9010, seed), "payment")[1], 300000);
    }
}

TEST_F(ScriptedExpeditionsTest, TheFalseTrailHopsAcrossNobleFactions)
{
    const int id = make(6026);
    ASSERT_GT(id, 0);
    EXPECT_EQ(missionInt(id, "factionId"), 12);
    EXPECT_EQ(stepColumn(id, "winBlockId"), (std::vector<int>{10025, 0, 0, 0, 10026}));
    for (int zoneId : stepColumn(id, "mapZoneId")) {
        EXPECT_GE(zoneFaction(zoneId), 1);
        EXPECT_LE(zoneFaction(zoneId), 9);
    }
    // Faction 12 is both the mission's own faction and the one every step is set against, while
    // the zones themselves belong to factions 1 to 9.
    for (int against : stepColumn(id, "againstFactionId")) {
        EXPECT_EQ(against, 12);
    }
}

TEST_F(ScriptedExpeditionsTest, StockpilesGoFromWildStashesToTheBroodsQuadrant)
{
    // A High Tech Industrial zone of the brood quadrant's faction is never a market.
    zone(6401, 102, 6, 2);
    const int id = make(9008);
    ASSERT_GT(id, 0);
    const std::vector<std::vector<int>> steps =
        intRows("SELECT s.missionActionId, s.altId, s.mapZoneId, g.counterMax FROM GameMissionStep s JOIN "
                "GameMissionSegment g ON g._id = s.missionSegmentId WHERE s.missionId = " + n(id) + " ORDER BY s._id");
    ASSERT_EQ(steps.size(), 8U);
    // Steps come in pairs, a pickup at an even index and its delivery right after it. Each pair
    // must agree on the goods and the number of units, for example 30 units collected and 30
    // delivered.
    for (std::size_t i = 0; i < steps.size(); i += 2) {
        const std::vector<int>& pickup = steps[i];
        const std::vector<int>& delivery = steps[i + 1];
        EXPECT_EQ(pickup[0], 32);
        EXPECT_EQ(delivery[0], 31);
        EXPECT_TRUE(pickup[1] == 38 || pickup[1] == 42 || pickup[1] == 45);
        EXPECT_EQ(delivery[1], pickup[1]);
        EXPECT_EQ(zoneType(pickup[2]), 9);
        EXPECT_EQ(delivery[2], kBroodZone);
        EXPECT_GE(pickup[3], 21);
        EXPECT_LE(pickup[3], 40);
        EXPECT_EQ(delivery[3], pickup[3]);
    }
    // Without the brood's rumour each delivery is made at its stash, even
    // with a rumour of another kind in the save.
    for (const char* change : {"UPDATE RumorQuadrant SET rumorType = 9 WHERE rumorType = 8;",
                               "DELETE FROM RumorQuadrant;"}) {
        SCOPED_TRACE(change);
        exec(change);
        const std::vector<int> zones = stepColumn(make(9008), "mapZoneId");
        ASSERT_EQ(zones.size(), 8U);
        for (std::size_t i = 0; i < zones.size(); i += 2) {
            EXPECT_EQ(zones[i + 1], zones[i]);
            EXPECT_EQ(zoneType(zones[i + 1]), 9) << "at the stash, not in another rumour's region";
        }
    }
}

// A story zone the map lacks is replaced by a settlement of the fallback
// faction; a lab no state remembers lies in the rival's faction.
TEST_F(ScriptedExpeditionsTest, MissingStoryPlacesFallBack)
{
    struct Case {
        const char* name;
        const char* sql;
        int templateId;
        int faction;
    };
    const Case cases[] = {
        {"no Templar station", "DELETE FROM map.MapZone WHERE zoneStoryId = 13023;", 6025, 7},
        {"no patrol system", "DELETE FROM map.MapZone WHERE zoneStoryId = 13015;", 9031, 0},
        {"no lab state", "DELETE FROM GameState WHERE stateType = 5030;", 5403, 3},
    };
    // Gives the Templar case a settlement of faction 7 to fall back on. It is inserted outside the
    // savepoint, so the rollback after each case leaves it in place.
    zone(6500, 103, 1, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("SAVEPOINT place;");
        exec(c.sql);
        const int id = make(c.templateId);
        ASSERT_GT(id, 0);
        const int first = stepColumn(id, "mapZoneId")[0];
        EXPECT_EQ(zoneFaction(first), c.faction);
        EXPECT_NE(zoneType(first), 9);
        // ROLLBACK TO undoes the deleted rows and the new mission but keeps the savepoint open;
        // RELEASE then closes it, so the next case can start its own from the same data.
        exec("ROLLBACK TO place; RELEASE place;");
    }
}

TEST_F(ScriptedExpeditionsTest, TheRelocationFollowsTheHostsZone)
{
    // Set before the build because the mission reads the host's zone while it is made. Zone 6005
    // leads to faction 5, which must appear both as the owner of the destination and in the two
    // faction columns of the item.
    host.zoneId = 6005;
    const int id = make(8009);
    ASSERT_GT(id, 0);
    EXPECT_EQ(zoneFaction(stepColumn(id, "mapZoneId")[0]), 5);
    EXPECT_EQ(intRows("SELECT factionId, againstFactionId FROM GameMissionItem WHERE missionId = " + n(id)),
              (std::vector<std::vector<int>>{{5, 5}}));
    // With no zone to follow, the faction is drawn instead, so only its range of 1 to 9 can be
    // checked.
    host.zoneId = 0;
    const int drawn = scalar("SELECT factionId FROM GameMissionItem WHERE missionId = " + n(make(8009)));
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 9);
}

}  // namespace
