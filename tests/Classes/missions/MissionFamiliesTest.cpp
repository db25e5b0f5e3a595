// The procedural mission families: one fixed-seed build per family compared
// row by row, and each family's own rules as tables of cases.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/missions/MissionFixture.h"
#include "base/SGRandom.h"
#include "db/gamedb/Missions.h"
#include "rules/KVFactionTexts.h"
#include "support/SGOwnRows.h"

namespace {

using missiontest::MissionGoldenTest;

std::string idOf(int id) { return std::to_string(id); }

// The helpers read a built mission back by its id from the database, so the tests compare the
// stored rows and not what the factory holds in memory. Column lists are spliced into the SQL as
// plain text, which lets a test pass an expression such as "payment = 0" and get 1 or 0 back as if
// it were a column.
class MissionFamiliesTest : public MissionGoldenTest {
protected:
    // The family's builder comes in as a pointer to member, so one helper serves passengers,
    // deliveries, patrols, spying, raids, negotiations and the wilderness. A builder that takes no
    // type, or a build that needs a tier set first, can't go through here; the diplomatic tour and
    // the wilderness tours drive the factory themselves.
    int typeBuild(uint32_t seed, void (KVMissionFactory::*branch)(int), int type)
    {
        return build(seed, [&](KVMissionFactory* f) { (f->*branch)(type); });
    }
    // Rows come back in _id order, and the tests rely on that when they treat index 0 as the first
    // step. There can be more step rows than segments: alternatives within one segment are rows of
    // their own, as in the privateer raid with one segment and two steps.
    std::vector<std::vector<int>> stepRows(int id, const std::string& columns)
    {
        return intRows("SELECT " + columns + " FROM GameMissionStep WHERE missionId = " + idOf(id) + " ORDER BY _id;");
    }
    int itemCount(int id) { return scalar("SELECT COUNT(*) FROM GameMissionItem WHERE missionId = " + idOf(id) + ";"); }
    std::string missionText(int id, const std::string& column)
    {
        // The second argument of getStringField is what a NULL column yields, so a missing text
        // reads as an empty string. The returned pointer belongs to the temporary query; turning
        // it into the std::string result copies the text before that query is destroyed.
        return db.getDb()->execQuery(("SELECT " + column + " FROM GameMission WHERE _id = " + idOf(id) + ";").c_str())
            .getStringField(0, "");
    }
    std::vector<std::string> stepTitles(int id)
    {
        std::vector<std::string> titles;
        CppSQLite3Query q = db.getDb()->execQuery(
            ("SELECT stepTitle FROM GameMissionStep WHERE missionId = " + idOf(id) + " ORDER BY _id;").c_str());
        // The query starts on its first row, so eof() is tested before anything is read and a
        // mission without steps gives an empty list. push_back copies the text, which matters
        // because the pointer is not valid once nextRow() moves on.
        for (; !q.eof(); q.nextRow()) {
            titles.push_back(q.getStringField(0, ""));
        }
        return titles;
    }
};

TEST_F(MissionFamiliesTest, AnEscortAtAFixedSeed)
{
    // The seed and the type together fix the outcome, names and payment included. A change to the
    // number or order of random draws in this builder can therefore break the comparison even if
    // every rule below still holds.
    const int id = typeBuild(515, &KVMissionFactory::buildPassengerMission, 20);
    const std::vector<std::string> golden = {
        "M|20|Consul Escort|The venerable Consul Ve Junazo needs safe transport to the Ve Zevivo Syndicate "
        "world of Planet 102.|0|1",
        "S|7|0|Parting Ways|Consul Ve Junazo",
        "T|124|-2|2011|1|1|7017|Ve Zevivo Syndicate dignitaries are waiting with open arms to welcome the "
        "Consul.",
        "I|2|Consul Ve Junazo|An ally and friend of Harbourmaster Ilsa Vane, the good Consul is bound for "
        "Planet 102.|5|1|2",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, PassengersTravelTheirLegsWithOneCoinForEveryPronoun)
{
    // The three vectors run in step order, and zones and actions must have equal length because
    // both are indexed by the same step. The legal bounds are read only when items is above 0, so
    // types without an item leave them at zero.
    struct Case {
        int type;
        std::vector<int> zones;    // the step zones in order
        std::vector<int> actions;  // their mission actions
        std::vector<int> segments;
        int items;
        int legalLow, legalHigh;
    };
    // One-leg types have the single segment type 7; two-leg types put a 6 in front of it. Type 21
    // goes out to 2011 and back to the contact's zone 1010. Only the one-leg types leave an item
    // here.
    const Case cases[] = {
        {20, {2011}, {124}, {7}, 1, 4, 7},
        {21, {2011, 1010}, {120, 124}, {6, 7}, 0, 0, 0},
        {22, {2010}, {127}, {7}, 1, 2, 4},
        {23, {2010, 2011}, {123, 124}, {6, 7}, 0, 0, 0},
        {25, {2011, 2010}, {128, 127}, {6, 7}, 0, 0, 0},
        {26, {2010}, {126}, {7}, 1, 4, 6},
        {27, {2011, 2010}, {120, 126}, {6, 7}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Several seeds are tried because these rules must not depend on the rolls. What is fixed
        // by the type is compared exactly, while the rolled legal value is only held to its range.
        for (uint32_t seed : {11u, 12u, 13u, 14u}) {
            SCOPED_TRACE(std::to_string(c.type) + " seed " + std::to_string(seed));
            const int id = typeBuild(seed, &KVMissionFactory::buildPassengerMission, c.type);
            const auto steps = stepRows(id, "mapZoneId, missionActionId, characterKnows, againstFactionId");
            // This has to be an ASSERT: the loop below indexes c.zones and c.actions by step, so
            // an extra step would read past the end of the case's vectors.
            ASSERT_EQ(steps.size(), c.zones.size());
            for (std::size_t i = 0; i < steps.size(); ++i) {
                EXPECT_EQ(steps[i][0], c.zones[i]);
                EXPECT_EQ(steps[i][1], c.actions[i]);
                // The first step carries -2 and a later one -1. For type 21 the two rows therefore
                // read -2 and then -1.
                EXPECT_EQ(steps[i][2], i == 0 ? -2 : -1);
                // Each step stands against the faction of its own zone.
                EXPECT_EQ(steps[i][3], scalar("SELECT factionId FROM map.MapZone WHERE _id = " + idOf(c.zones[i]) + ";"));
            }
            std::vector<std::vector<int>> segments;
            for (int s : c.segments) {
                // The 0 is the expected counterMax: a passenger segment is reached and not
                // counted, unlike a delivery, whose counter holds the number of units.
                segments.push_back({s, 0});
            }
            EXPECT_EQ(intRows("SELECT segmentTypeId, counterMax FROM GameMissionSegment WHERE missionId = " + idOf(id) +
                              " ORDER BY _id;"),
                      segments);
            EXPECT_EQ(scalar("SELECT requiresGuest FROM GameMission WHERE _id = " + idOf(id) + ";"), 1);
            ASSERT_EQ(itemCount(id), c.items);
            // Without an item there is no row to read legal or itemType from, so the checks are
            // skipped for the two-leg types.
            if (c.items > 0) {
                const int legal = scalar("SELECT legal FROM GameMissionItem WHERE missionId = " + idOf(id) + ";");
                EXPECT_GE(legal, c.legalLow);
                EXPECT_LE(legal, c.legalHigh);
                EXPECT_EQ(scalar("SELECT itemType FROM GameMissionItem WHERE missionId = " + idOf(id) + ";"), 2);
            }
            // Description and step titles are joined into one string so that the pronoun check
            // spans the whole mission. Checking the texts one at a time would miss a description
            // that says "she" followed by a step that says "him".
            std::string all = missionText(id, "missionDesc");
            for (const std::string& t : stepTitles(id)) {
                all += " " + t;
            }
            // A percent sign marks a placeholder in the text templates, so one that survives into
            // the stored text was never filled in.
            EXPECT_EQ(all.find('%'), std::string::npos) << all;
            const bool female = all.find(" she ") != std::string::npos || all.find(" her") != std::string::npos;
            // The blanks on both sides of " he " and " his " keep words that merely begin with
            // those letters, such as "help" or "history", from counting as male pronouns.
            const bool male = all.find(" he ") != std::string::npos || all.find(" him") != std::string::npos ||
                              all.find(" his ") != std::string::npos;
            // Only a mix of both fails. A mission whose texts use no pronoun at all passes, since
            // not every template needs one.
            EXPECT_FALSE(female && male) << all;
        }
    }
}

TEST_F(MissionFamiliesTest, ShortJumperReturnsToTheStartAndDuskOpNamesTheDropZone)
{
    const int shortJumper = typeBuild(31, &KVMissionFactory::buildPassengerMission, 21);
    const std::string desc = missionText(shortJumper, "missionDesc");
    // The order of the names is what shows the round trip: the world to jump to, 102, comes before
    // the start, 101. If Planet 102 were not named at all, find would return npos, the largest
    // value, and the comparison would fail.
    EXPECT_LT(desc.find("Planet 102"), desc.find("Planet 101")) << desc;
    // A family secret moves the person between two worlds of the contact's faction.
    zone(2015, 102, 1, 1);
    for (uint32_t seed : {1u, 2u, 3u}) {
        const int id = typeBuild(seed, &KVMissionFactory::buildPassengerMission, 24);
        const auto steps = stepRows(id, "mapZoneId, missionActionId");
        ASSERT_EQ(steps.size(), 2u);
        // Either world may be the start, so the zones are checked by membership and not by
        // position. The actions do keep their order, 121 first and 125 second.
        for (const auto& step : steps) {
            EXPECT_TRUE(step[0] == 2011 || step[0] == 2015) << step[0];
        }
        EXPECT_EQ(steps[0][1], 121);
        EXPECT_EQ(steps[1][1], 125);
    }
    const int duskOp = typeBuild(31, &KVMissionFactory::buildPassengerMission, 25);
    const auto titles = stepTitles(duskOp);
    ASSERT_EQ(titles.size(), 2u);
    // The pickup is named by its planet but the drop by its zone, 2010, the second stop that the
    // case table above gives for type 25.
    EXPECT_NE(titles[0].find("Planet 102"), std::string::npos) << titles[0];
    EXPECT_NE(titles[1].find("Zone 2010"), std::string::npos) << titles[1];
}


TEST_F(MissionFamiliesTest, ADeliveryAwayFromHomeAtAFixedSeed)
{
    exec("UPDATE map.MapZone SET lawType = 0;");
    stepAlternatives = true;
    // The trade good is the engine's pick: its generator is seeded too.
    sg::sgSrand(620);
    // Types 625 to 629 are stored as their siblings five lower, so 627 appears as 622 in the M
    // row. They differ in where the goods go: this one delivers to 2011, away from the contact's
    // zone 1010.
    const int id = typeBuild(620, &KVMissionFactory::buildDeliveryMission, 627);
    // The 45 has to agree in two places, the counter of the S row and the wording of the step. The
    // A row stands for the step's alternative columns: 60 is its altId and -1 its altCount.
    const std::vector<std::string> golden = {
        "M|622|Free Trader Transport|In order to backfill lagging trade agreements, Harbourmaster Ilsa Vane needs"
        " us to increase the stock of Kraesline Shards in Zone 2011.|0|0",
        "S|8|45|Promised Transport|Kraesline Shards",
        "T|31|-2|2011|1|1|1636913|We must procure the 45 units of Kraesline Shards, which are supplied by a "
        "Contact who sells Rare Goods. We must find them at a low price to best profit from this mission. "
        "Harbourmaster Ilsa Vane's agents will be waiting here on Zone 2011 to receive the scheduled "
        "delivery.",
        "A|60|-1",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, DeliveriesAreSizedToTheHold)
{
    // The amount is the order as rolled and grownAmount the order after scaling. The multiplier is
    // the factor returned alongside.
    struct Case {
        int holds;
        int amount;
        int grownAmount;
        float multiplier;
    };
    // The rows fit a ratio of nine tenths of the hold to the order, capped at 2.5. A hold of 100
    // against 40 gives 90 / 40 = 2.25 and an order of 90; 200 against 20 gives 9, capped to 2.5,
    // so 50. A ratio below 1 leaves the order alone and returns 0.95 without the 1.2. With 30
    // against 20 the ratio lies a hair under 1.35, so the product is cut to 26 and not 27.
    const Case cases[] = {
        {0, 20, 20, 0.95f},
        {20, 20, 20, 0.95f},
        {22, 20, 20, 0.95f},  // a ratio of 0.99 keeps the order as rolled
        {100, 40, 90, 2.25f * 1.2f * 0.95f},
        {30, 20, 26, 1.35f * 0.9999999f * 1.2f * 0.95f},  // just below 1.35 in single precision
        {200, 20, 50, 2.5f * 1.2f * 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.holds) + " against " + std::to_string(c.amount));
        host.ship->getShipSummary()->setHoldsCargo(c.holds);
        // The call changes its argument in place, so it works on a copy and the case keeps its
        // original amount for the next comparison.
        int amount = c.amount;
        const float multiplier = builder()->scaleAmountToHold(amount, 1.2f);
        EXPECT_EQ(amount, c.grownAmount);
        // The factor is a chain of single-precision products, so it is compared within a
        // tolerance. The amount is a whole number and must match exactly.
        EXPECT_NEAR(multiplier, c.multiplier, 1e-4f);
    }
    // The delivery's counter, its text and its good follow the final amount.
    exec("UPDATE map.MapZone SET lawType = 0;");
    // The two holds sit at opposite ends: 5 is too small to grow the order, while nine tenths of
    // 400 is 360, which puts orders of up to 144 units at the 2.5 cap.
    for (int holds : {5, 400}) {
        for (int type : {620, 622, 624, 625, 629}) {
            SCOPED_TRACE(std::to_string(type) + " hold " + std::to_string(holds));
            host.ship->getShipSummary()->setHoldsCargo(holds);
            const int id = typeBuild(static_cast<uint32_t>(type + holds), &KVMissionFactory::buildDeliveryMission, type);
            // Folds the upper five types onto the lower five: 629 gives 620 + 9 % 5 = 624, and 622
            // stays 622.
            EXPECT_EQ(scalar("SELECT missionType FROM GameMission WHERE _id = " + idOf(id) + ";"), 620 + (type - 620) % 5);
            const int amount = scalar("SELECT counterMax FROM GameMissionSegment WHERE missionId = " + idOf(id) + ";");
            const auto rows = stepRows(id, "mapZoneId, altId, missionActionId");
            ASSERT_EQ(rows.size(), 1u);
            // The stored type no longer tells the two halves apart, but the zone does: up to 624
            // the goods come home to 1010, from 625 on they go to 2011.
            EXPECT_EQ(rows[0][0], type <= 624 ? 1010 : 2011);
            EXPECT_GT(rows[0][1], 2);
            EXPECT_EQ(rows[0][2], 31);
            // The number in the text must be the scaled one. A title written before the order was
            // fitted to the hold would still name the smaller amount and fail here.
            EXPECT_NE(stepTitles(id)[0].find("procure the " + std::to_string(amount) + " units"), std::string::npos);
            if (holds == 400) {
                EXPECT_GT(amount, 16 * 2) << "a large hold at least doubles the order";
            } else {
                EXPECT_LE(amount, 40);
            }
        }
    }
}

TEST_F(MissionFamiliesTest, ASmugglerSnatchAtAFixedSeed)
{
    // With this set, the expected rows end in one A line per step, holding altId and altCount. The
    // second one here reads -1 and 2, the same altCount the patrol table below gives for the fight
    // of type 104.
    stepAlternatives = true;
    const int id = typeBuild(104, &KVMissionFactory::buildPatrolMission, 104);
    // The steps before the last have payment 0; the whole sum, 37558, hangs on bringing the case
    // to Zone 1010. The S rows name their subject, which changes from the smuggler to the case
    // once the fight is over.
    const std::vector<std::string> golden = {
        "M|104|Smuggler Snatch|One way or another, the Smuggler Maernak is making a joke of Ve Zevivo "
        "Syndicate security on Planet 102 and bringing all sorts of illicit cargo onto the world, which is "
        "harming the Harbourmaster's business interests at large.|1|0",
        "S|9|0|Interrupted Delivery|Smuggler Maernak",
        "S|2|0|Illicit Freight|Smuggler's Case",
        "S|3|0|Return Haul|Smuggler's Case",
        "T|10|-2|2011|1|1|0|We will establish a tight net of security by patrolling Planet 102. The Smuggler "
        "will eventually slip up and we will be waiting.",
        "T|7|-1|2011|1|2|0|Once the smuggler is cornered, we must close in for the kill. Most importantly, "
        "Ilsa Vane has demanded that we acquire the Smuggler's Case that is sure to be on board.",
        "T|104|-1|1010|1|2|37558|Having crushed the competition, we will slake Ilsa Vane's curiosity by "
        "delivering the Smuggler's Case to Zone 1010.",
        "A|-1|-1",
        "A|-1|2",
        "A|-1|-1",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, PatrolsWaitForTheTargetThenEngageIt)
{
    // The stored type is separate from the requested one because 103 is kept as 100. Withheld is 1
    // for a step whose payment is 0, taken straight from the SQL comparison.
    struct Case {
        int type;
        int stored;
        std::vector<std::vector<int>> steps;  // action, knows, withheld, altCount, zone, against
    };
    // The shared shape is a wait (action 10, unpaid, altCount -1) followed by an engagement with a
    // positive altCount, and the last step is the one that pays. Types 102, 104 and 106 add a trip
    // back to 1010, which moves the payment off the engagement. Type 104 alone waits against
    // faction 1, the owner of the zone, and not against the rival 2.
    const Case cases[] = {
        {100, 100, {{10, -2, 1, -1, 2011, 2}, {7, -1, 0, 3, 2011, 2}}},
        {101, 101, {{10, -2, 1, -1, 2011, 2}, {300, -1, 0, 3, 2011, 2}}},
        {102, 102, {{10, -2, 1, -1, 2011, 2}, {7, -1, 1, 3, 2011, 2}, {200, -1, 0, -1, 1010, 2}}},
        {103, 100, {{10, -2, 1, -1, 2011, 2}, {7, -1, 0, 7, 2011, 2}}},
        {104, 104, {{10, -2, 1, -1, 2011, 1}, {7, -1, 1, 2, 2011, 2}, {104, -1, 0, -1, 1010, 2}}},
        {105, 105, {{10, -2, 1, -1, 2011, 2}, {300, -1, 0, 1, 2011, 2}}},
        {106, 106, {{10, -2, 1, -1, 2011, 2}, {7, -1, 1, 7, 2011, 2}, {201, -1, 0, -1, 1010, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = typeBuild(static_cast<uint32_t>(c.type), &KVMissionFactory::buildPatrolMission, c.type);
        EXPECT_EQ(scalar("SELECT missionType FROM GameMission WHERE _id = " + idOf(id) + ";"), c.stored);
        EXPECT_EQ(stepRows(id, "missionActionId, characterKnows, payment = 0, altCount, mapZoneId, againstFactionId"),
                  c.steps);
        // The target is a named person, yet a patrol stores no item for it.
        EXPECT_EQ(itemCount(id), 0);
    }
    // The spy's code name stands in the description twice and alone as the encounter's description.
    const int id = typeBuild(9, &KVMissionFactory::buildPatrolMission, 103);
    EXPECT_EQ(missionText(id, "missionTitle"), "Spy Chase");
    // Sorting by _id downwards and taking one row picks the last step, the engagement, whose
    // description is nothing but the code name.
    const std::string codeName = db.getDb()
                                     ->execQuery(("SELECT stepDesc FROM GameMissionStep WHERE missionId = " + idOf(id) +
                                                  " ORDER BY _id DESC LIMIT 1;").c_str())
                                     .getStringField(0, "");
    const std::string desc = missionText(id, "missionDesc");
    // An empty name would make the next check meaningless: find("") returns 0 and rfind("") the
    // length of the text, so they would differ without any name being there.
    ASSERT_FALSE(codeName.empty());
    // The first and the last occurrence differ only if the name stands there at least twice. A
    // name that is missing gives npos from both calls, which are then equal, and the check fails.
    EXPECT_NE(desc.find(codeName), desc.rfind(codeName)) << desc;
}

TEST_F(MissionFamiliesTest, ACodebreakerEscortAtAFixedSeed)
{
    zone(4010, 103, 9, 0);
    const int id = typeBuild(201, &KVMissionFactory::buildEspionageMission, 201);
    // The 2 in the second S row is the number of spying passes. It is the only counter above 0 in
    // this mission, which the table test below checks again for type 201.
    const std::vector<std::string> golden = {
        "M|201|Codebreaker Escort|For Ilsa Vane, the data flowing in and out of the Dazed Syndicate world of "
        "Planet 102 is of great interest. We are to escort the professional Codebreaker Miarard into Planet "
        "102's orbit and spy there until Miarard has finished his magic.|0|1",
        "S|6|0|Convert Boarding|Codebreaker Miarard",
        "S|8|2|Decrypt from Above|Codebreaker Miarard",
        "S|7|0|Intel Haul|Codebreaker Miarard",
        "T|128|-2|2011|1|2|7621|Our Codebreaker is waiting on Planet 102. We will bring him on board while "
        "attracting as little notice as possible.",
        "T|11|-1|2010|1|2|0|With the Codebreaker on board, we must run spying passes over Planet 102 until we"
        " have stolen what data we need.",
        "T|124|-1|1010|1|2|15506|With his work complete, the Codebreaker must return to Ilsa Vane to report "
        "on his findings.",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, SpyingMissionsLeaveTheirRequirementsAndRoutes)
{
    // Adds an independent wilderness: zone 4010 on planet 103, of zone type 9 and faction 0. Types
    // 202, 205 and 206 make their middle stop there.
    zone(4010, 103, 9, 0);
    // Zones and knows run in step order and must be equally long, as they are zipped into one
    // expected list below. The four flags are the mission's requires columns.
    struct Case {
        int type;
        int stored;
        std::vector<int> zones;
        std::vector<int> knows;
        int package, prisoner, guest, edict;
    };
    // Type 207 is stored as 204 but asks for a package where 204 asks for a guest, so the stored
    // type alone doesn't tell what a mission requires. Type 205 is the only one here with a
    // prisoner and an edict. Some later steps hold 0 and not the usual -1.
    const Case cases[] = {
        {200, 200, {2010, 1010}, {-2, -1}, 1, 0, 0, 0},
        {201, 201, {2011, 2010, 1010}, {-2, -1, -1}, 0, 0, 1, 0},
        {202, 202, {2010, 4010, 1010}, {-2, 0, -1}, 0, 0, 1, 0},
        {203, 203, {2010, 2010, 2010}, {-2, 0, 0}, 0, 0, 0, 0},
        {204, 204, {2010, 2010, 1010}, {-2, -1, -1}, 0, 0, 1, 0},
        {205, 205, {2010, 4010, 1010}, {-2, 0, 0}, 0, 1, 0, 1},
        {206, 206, {2010, 4010, 1010}, {-2, -1, -1}, 1, 0, 0, 0},
        {207, 204, {2010, 2010, 1010}, {-2, -1, -1}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = typeBuild(static_cast<uint32_t>(c.type), &KVMissionFactory::buildEspionageMission, c.type);
        EXPECT_EQ(intRows("SELECT missionType, requiresPackage, requiresPrisoner, requiresGuest, requiresEdict FROM "
                          "GameMission WHERE _id = " + idOf(id) + ";"),
                  (std::vector<std::vector<int>>{{c.stored, c.package, c.prisoner, c.guest, c.edict}}));
        std::vector<std::vector<int>> expected;
        for (std::size_t i = 0; i < c.zones.size(); ++i) {
            expected.push_back({c.zones[i], c.knows[i]});
        }
        EXPECT_EQ(stepRows(id, "mapZoneId, characterKnows"), expected);
        // Only the codebreaker escort counts anything, its passes in orbit; in the other types a
        // counterMax other than 0 would be wrong.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment WHERE counterMax <> 0 AND missionId = " + idOf(id) +
                         ";"),
                  c.type == 201 ? 1 : 0);
    }
    // Steps 1 and 2 of the cache raid take the faction of their zones; the
    // unowned wild zone falls back to the rival.
    const int id = typeBuild(3, &KVMissionFactory::buildEspionageMission, 206);
    EXPECT_EQ(stepRows(id, "againstFactionId"), (std::vector<std::vector<int>>{{2}, {2}, {2}}));
}

TEST_F(MissionFamiliesTest, APrisonBreakAtAFixedSeed)
{
    stepAlternatives = true;
    // The requested type survives as 307 in the M row. The S rows switch subject midway: the fight
    // is with the bounty hunter, while the freeing and the delivery are about the prisoner, who
    // then travels as a guest.
    const int id = typeBuild(307, &KVMissionFactory::buildRaidMission, 307);
    const std::vector<std::string> golden = {
        "M|307|Between Prison Worlds|Harbourmaster Ilsa Vane owes Officer Choley a great debt for her loyal "
        "service. That very loyalty has landed Officer Choley in a Dazed prison. Ilsa Vane has learned that "
        "the prisoner is about to be moved from Planet 102 to a high-security prison planet soon. This "
        "provides an opportunity for the execution of a daring, but completely illegal rescue mission.|0|1",
        "S|9|0|Transport Intercept|Bounty Hunter Triaed",
        "S|6|0|Liberation|Officer Choley",
        "S|7|0|Disappearing Act|Officer Choley",
        "T|12|-2|2010|1|2|0|The Bounty Hunter assigned to move the prisoner Choley will take off from Planet "
        "102 soon. We will blockade the world and wait.",
        "T|7|-1|2010|1|2|0|The Bounty Hunter is sure to put up a fight, but we must win by any means "
        "necessary and free Choley.",
        "T|124|-1|2011|1|1|39966|Harbourmaster Ilsa Vane thinks it would be best if Officer Choley simply "
        "disappears for a while, until the inevitable political furor over her escape dies down. We will help"
        " deliver her to the friendly world of Planet 102.",
        "A|-1|-1",
        "A|-1|1",
        "A|-1|-1",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, RaidsAndCapturesMarkTheirSeizures)
{
    // The three flags say what the crew carries off, and a type sets at most one of them. Each
    // inner row follows the column order of the step query below.
    struct Case {
        int type;
        std::vector<std::vector<int>> steps;  // action, knows, altCount, zone, against
        int package, prisoner, guest;
    };
    // Most raids run blockade, fight, delivery, with an altCount only on the fight. The freed
    // prisoner of 307 counts as a guest, not as a prisoner, and goes to the friendly zone 2011.
    // Type 305 is three blockades in a row and seizes nothing. Type 301 is missing here because
    // its number of blows is rolled; it is checked by seed below.
    const Case cases[] = {
        {302, {{12, -2, -1, 2010, 2}, {7, -1, 4, 2010, 2}, {200, -1, -1, 1010, 2}}, 0, 1, 0},
        {303, {{12, -2, -1, 2010, 2}, {7, -1, 5, 2010, 2}, {200, -1, -1, 1010, 2}}, 0, 1, 0},
        {304, {{12, -2, -1, 2010, 2}, {7, -1, 7, 2010, 2}, {201, -1, -1, 1010, 5}}, 0, 1, 0},
        {306, {{12, -2, -1, 2010, 2}, {7, -1, 2, 2010, 2}, {104, -1, -1, 1010, 2}}, 1, 0, 0},
        {307, {{12, -2, -1, 2010, 2}, {7, -1, 1, 2010, 2}, {124, -1, -1, 2011, 1}}, 0, 0, 1},
        {305, {{12, -2, -1, 2010, 2}, {12, -1, -1, 2010, 2}, {12, -1, -1, 2010, 2}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = typeBuild(static_cast<uint32_t>(c.type), &KVMissionFactory::buildRaidMission, c.type);
        EXPECT_EQ(stepRows(id, "missionActionId, characterKnows, altCount, mapZoneId, againstFactionId"), c.steps);
        EXPECT_EQ(intRows("SELECT requiresPackage, requiresPrisoner, requiresGuest FROM GameMission WHERE _id = " +
                          idOf(id) + ";"),
                  (std::vector<std::vector<int>>{{c.package, c.prisoner, c.guest}}));
    }
    // The privateer's blows: one counter, the same number in both alternatives.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        const int id = typeBuild(seed, &KVMissionFactory::buildRaidMission, 301);
        const auto segment =
            intRows("SELECT counterMax, counter FROM GameMissionSegment WHERE missionId = " + idOf(id) + ";");
        ASSERT_EQ(segment.size(), 1u);
        const int blows = segment[0][0];
        EXPECT_TRUE(blows == 2 || blows == 3) << blows;
        // The number is rolled once and then used three times: in the counter and in both titles.
        // A second roll for the other alternative would show up here as soon as a seed gave 2 in
        // one place and 3 in the other.
        for (const std::string& title : stepTitles(id)) {
            EXPECT_NE(title.find("scored " + std::to_string(blows) + " blows"), std::string::npos) << title;
        }
        // Both rows carry -2, the value a first step has elsewhere. They are alternatives open
        // from the start; a follow-up step would hold -1.
        EXPECT_EQ(stepRows(id, "characterKnows"), (std::vector<std::vector<int>>{{-2}, {-2}}));
    }
}

TEST_F(MissionFamiliesTest, AnEnvoyToAPalaceAtAFixedSeed)
{
    // The fifth argument is the zone's story id, which marks a palace by its faction's number.
    // Zone 5010 is thus the palace of faction 1, the place an envoy of type 507 visits.
    zone(5010, 103, 1, 1, 1);
    stepAlternatives = true;
    const int id = typeBuild(507, &KVMissionFactory::buildNegotiationMission, 507);
    const std::vector<std::string> golden = {
        "M|507|Prime Intercession|Harbourmaster Ilsa Vane is concerned about her influence at the palace on "
        "Zone 5010. It always pays to be attentive to your High Prince or Princess.|0|1",
        "S|11|0|Fruitful Summit|Envoy Siasez",
        "S|7|0|Rightful Return|Envoy Siasez",
        "T|303|-2|5010|1|1|29582|In the halls of the palace on Zone 5010, Envoy Siasez aims to meet with "
        "dignitaries in the court and secure and advance Ilsa Vane' positions. We will have the option to "
        "join in if we think we can help.",
        "T|124|-1|1010|1|5|26561|With the time in the hallowed halls on Zone 5010 having ended, we must "
        "return Envoy Siasez safely to Planet 101.",
        "I|2|Envoy Siasez|A diplomat charged with furthering Harbourmaster Ilsa Vane aims at the Clan Zivaz "
        "seat of power.|6|1|1",
        "A|-1|-1",
        "A|-1|-1",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, NegotiationsVisitTheirPlacesAndCarryTheirDiplomats)
{
    zone(5010, 103, 1, 1, 1);
    // Gives type 508 its destination: a zone of faction 12 with story id 6000. Without it and the
    // palace above, the two envoy types would not have the places the table expects.
    zone(6010, 103, 1, 12, 6000);
    struct Case {
        int type;
        int stored;
        std::vector<std::vector<int>> steps;  // action, knows, zone
        int items;
    };
    // Types 504 and 508 are stored as 503 and 507. What sets them apart is the route: 504 has a
    // second talk before the return, and 508 goes to 6010 and not to the palace. A trip home
    // doesn't imply an item, since 505 ends with action 124 and has none.
    const Case cases[] = {
        {500, 500, {{301, -2, 2010}}, 0},
        {501, 501, {{301, -2, 2010}, {301, -1, 2010}}, 0},
        {503, 503, {{302, -2, 2010}, {124, -1, 1010}}, 1},
        {504, 503, {{302, -2, 2010}, {302, -1, 2010}, {124, -1, 1010}}, 1},
        {505, 505, {{301, -2, 2010}, {124, -1, 1010}}, 0},
        {506, 506, {{301, -2, 2010}, {104, -1, 1010}}, 0},
        {507, 507, {{303, -2, 5010}, {124, -1, 1010}}, 1},
        {508, 507, {{303, -2, 6010}, {124, -1, 1010}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = typeBuild(static_cast<uint32_t>(c.type), &KVMissionFactory::buildNegotiationMission, c.type);
        EXPECT_EQ(scalar("SELECT missionType FROM GameMission WHERE _id = " + idOf(id) + ";"), c.stored);
        EXPECT_EQ(stepRows(id, "missionActionId, characterKnows, mapZoneId"), c.steps);
        // An ASSERT, because the block below takes element 0 of the item rows and would read an
        // empty vector if the item were missing.
        ASSERT_EQ(itemCount(id), c.items);
        if (c.items == 1) {
            const auto item = intRows("SELECT itemType, legal, factionId, againstFactionId FROM GameMissionItem WHERE "
                                      "missionId = " + idOf(id) + ";")[0];
            EXPECT_EQ(item[0], 2);
            EXPECT_GE(item[1], 4);
            EXPECT_LE(item[1], 7);
            EXPECT_EQ(item[2], 1);
            // The diplomat of an envoy mission stands against the contact's own faction, 1, and
            // the others against the rival, 2. This goes by the stored type, so it covers 508 as
            // well, although its zone belongs to faction 12.
            EXPECT_EQ(item[3], c.stored == 507 ? 1 : 2);
        }
    }
}

TEST_F(MissionFamiliesTest, AnEnvoyAtHisOwnPalaceGoesToTheNeighbour)
{
    // The contact lives at its own faction's palace: the envoy visits palace
    // 2 or 9, and only a High Prince calls it a concord.
    zone(5010, 103, 1, 1, 1);
    zone(5020, 102, 1, 2, 2);
    zone(5090, 103, 1, 9, 9);
    // The contact's own zone becomes palace 1 and the next statement takes that mark from 5010.
    // That leaves 5020 and 5090 as the palaces to travel to.
    exec("UPDATE map.MapZone SET zoneStoryId = 1 WHERE _id = 1010;");
    exec("UPDATE map.MapZone SET zoneStoryId = 0 WHERE _id = 5010;");
    struct Case {
        int contactType;
        const char* title;
    };
    for (const Case& c : {Case{33, "Prime Concord"}, Case{1, "Prime Intercession"}}) {
        // There is no WHERE clause, so every contact row gets this type. The loop sets it anew for
        // each title, and the map stays the same for both.
        exec("UPDATE GameContact SET contactId = " + idOf(c.contactType) + ";");
        std::set<int> palaces;
        // One build shows only one choice. Twelve seeds are collected in a set that must equal
        // both palaces, which proves that each gets picked and that the contact's own palace never
        // does.
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            const int id = typeBuild(seed, &KVMissionFactory::buildNegotiationMission, 507);
            EXPECT_EQ(missionText(id, "missionTitle"), c.title);
            const auto steps = stepRows(id, "mapZoneId");
            ASSERT_EQ(steps.size(), 2u);
            palaces.insert(steps[0][0]);
        }
        EXPECT_EQ(palaces, (std::set<int>{5020, 5090}));
    }
}

TEST_F(MissionFamiliesTest, ADiplomaticTourAtAFixedSeed)
{
    // The tour's builder takes no type, so typeBuild doesn't fit and the lambda calls it directly.
    const int id = build(124, [](KVMissionFactory* f) { f->buildDiplomaticTour(); });
    // There are five T rows but only four S rows: the two middle visits, "One possible" and
    // "Another possible", are alternatives within the one segment "Further Negotiation". The steps
    // after the opening all carry -1.
    const std::vector<std::string> golden = {
        "M|124|Diplomatic Tour|The ongoing conflicts across the galaxy are eroding Harbourmaster Ilsa Vane's "
        "influence. We have been charged with escorting the Negotiator Ve Junazo to a series of Dazed "
        "Syndicate worlds to bolster the Harbourmaster's influence.|0|1",
        "S|11|0|Opening Negotiation|Negotiator Ve Junazo",
        "S|11|0|Further Negotiation|Negotiator Ve Junazo",
        "S|11|0|Final Stop|Negotiator Ve Junazo",
        "S|7|0|Return Home|Negotiator Ve Junazo",
        "T|302|-2|2010|1|2|7280|The opening negotiations in the tour will begin at the palace on Planet 102. "
        "We will escort Ve Junazo there, and assist if we can.",
        "T|302|-1|2010|1|2|6376|One possible diplomatic visit would be at the palace on Planet 102. There, we"
        " could assist Negotiator Ve Junazo in negotiation to the Harbourmaster's advantage.",
        "T|302|-1|2010|1|2|5908|Another possible diplomatic visit would be at the palace on Planet 102. "
        "There, we would assist Negotiator Ve Junazo as best as we can.",
        "T|302|-1|2010|1|2|6142|A diplomatic visit to the Dazed Syndicate world of Planet 102 will be the "
        "capstone for the round of negotiations, hopefully helping to resolve the situation in Ve Zevivo "
        "Syndicate's benefit.",
        "T|124|-1|1010|1|5|7806|We bear the responsibility for not only protecting Negotiator Ve Junazo "
        "through the diplomatic tour, but also in bringing him home again to the Palace on Planet 101.",
        "I|2|Negotiator Ve Junazo|A diplomat charged with negotiation to de-escalate the conflict between Ve "
        "Zevivo Syndicate and Dazed Syndicate.|6|1|2",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, ACureHuntAtAFixedSeed)
{
    zone(4010, 103, 9, 0);
    const int id = typeBuild(412, &KVMissionFactory::buildWildernessMission, 412);
    // Both gathering steps lie in the wilderness zone 4010 and pay nothing; the 82051 comes with
    // the return to 1010. The terrain and the creature named in the S rows must reappear in the
    // matching step texts.
    const std::vector<std::string> golden = {
        "M|412|Clues to a Cure|Harbourmaster Ilsa Vane is researching an unnamed new disease that has been "
        "isolated on some Ve Zevivo colonies across the galaxy. The hope is to synthesize a cure before the "
        "disease becomes a threat.|2|0",
        "S|2|0|Swamps Fruits|Swamps Fruits",
        "S|2|0|Creature of the Forests|Forests Spider",
        "S|3|0|Research Resumed|Biological Samples",
        "T|17|-2|4010|1|2|0|We must explore the wilderness in order to gather samples of the rare Fruits from"
        " the swamps of Planet 103. Hopefully, compounds synthesized within the flora will help lead to a "
        "vaccine or cure.",
        "T|17|-1|4010|1|2|0|We must also retrieve samples of the rare Spider living in the forests of Planet "
        "103. The Spider will be difficult to trap, but Ilsa Vane is convinced living samples may be helpful "
        "in her research.",
        "T|100|-1|1010|1|5|82051|Harbourmaster Ilsa Vane waits impatiently for the samples we have promised "
        "to gather to continue her research. When a disease begins to cross between systems, it can become an"
        " epidemic rapidly.",
    };
    EXPECT_EQ(rowsOf(id), golden);
}

TEST_F(MissionFamiliesTest, WildernessToursAndSurveysCountTheirStopsAndPasses)
{
    // Alternates the planets: 4010, 4012 and 4014 lie on 103, the others on 102. Six zones are one
    // more than the longest tour of five stops.
    for (int z = 0; z < 6; ++z) {
        zone(4010 + z, z % 2 == 0 ? 103 : 102, 9, 0);
    }
    // Indexed by the segment's position, so a tour may have at most five stops here; the expected
    // counts further down set the same limit.
    const char* const ordinals[] = {"First Stop", "Second Stop", "Third Stop", "Fourth Stop", "Fifth Stop"};
    for (int type : {406, 410}) {
        for (int tier : {1, 4}) {
            std::set<std::size_t> counts;
            for (uint32_t seed = 1; seed <= 16; ++seed) {
                SCOPED_TRACE(std::to_string(type) + " tier " + std::to_string(tier));
                // The tier must be set between creating the builder and building, which typeBuild
                // has no room for, so its steps are written out. The random state is set before
                // the builder is made, so that whatever either of them draws is repeatable.
                setRandomState(seed);
                KVMissionFactory* f = builder();
                f->setAgainstFactionId(2);
                f->setMissionTier(tier);
                f->buildWildernessMission(type);
                // Writes the factory's mission to its row. The description is read back from the
                // database further down, so this has to come first.
                gamedb::updateGameMission(db, f->getMission());
                const int id = f->getMission()->getId();
                const auto titles = stepTitles(id);
                counts.insert(titles.size());
                CppSQLite3Query q = db.getDb()->execQuery(
                    ("SELECT segmentTitle FROM GameMissionSegment WHERE missionId = " + idOf(id) + " ORDER BY _id;")
                        .c_str());
                // The row and the index move together, so the first segment must be "First Stop",
                // the second "Second Stop" and so on, without a gap or a repeat.
                for (std::size_t i = 0; !q.eof(); q.nextRow(), ++i) {
                    EXPECT_EQ(std::string(q.getStringField(0, "")), ordinals[i]);
                }
                if (type == 410) {
                    // The survey states its number of stops in words to the player, and that
                    // number must be the count of steps really stored.
                    EXPECT_NE(missionText(id, "missionDesc").find("survey of " + std::to_string(titles.size()) + " of"),
                              std::string::npos);
                }
            }
            // Tier 1 has exactly one length, two stops. At tier 4 the sixteen seeds must between
            // them produce every length from 2 to 5, so both a missing length and a sixth stop
            // fail.
            EXPECT_EQ(counts, tier == 1 ? (std::set<std::size_t>{2}) : (std::set<std::size_t>{2, 3, 4, 5}));
        }
    }
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const int id = typeBuild(seed, &KVMissionFactory::buildWildernessMission, 405);
        // As with the privateer's blows, the rolled number serves twice: as the counter and in the
        // wording of the step.
        const int passes = scalar("SELECT counterMax FROM GameMissionSegment WHERE missionId = " + idOf(id) + ";");
        EXPECT_TRUE(passes == 2 || passes == 3);
        EXPECT_NE(stepTitles(id)[0].find("execute " + std::to_string(passes) + " successful"), std::string::npos);
    }
}

TEST_F(MissionFamiliesTest, WildernessRetrievalsEndWhereTheirFindIsWanted)
{
    zone(4010, 103, 9, 0);
    struct Case {
        int type;
        std::vector<int> zones;
        std::vector<int> withheld;
        int package;
    };
    // All four start in the wilderness without pay and are paid on handing over the find. Type 404
    // is the exception in its destination: it ends at 2010 and not at the contact's zone.
    const Case cases[] = {
        {400, {4010, 1010}, {1, 0}, 1},
        {401, {4010, 1010}, {1, 0}, 1},
        {404, {4010, 2010}, {1, 0}, 1},
        {411, {4010, 1010}, {1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int id = typeBuild(static_cast<uint32_t>(c.type), &KVMissionFactory::buildWildernessMission, c.type);
        std::vector<std::vector<int>> expected;
        for (std::size_t i = 0; i < c.zones.size(); ++i) {
            expected.push_back({c.zones[i], c.withheld[i]});
        }
        EXPECT_EQ(stepRows(id, "mapZoneId, payment = 0"), expected);
        EXPECT_EQ(scalar("SELECT requiresPackage FROM GameMission WHERE _id = " + idOf(id) + ";"), c.package);
    }
    // The flora hunt's title capitalises the terrain that its texts keep in lower case.
    const int id = typeBuild(5, &KVMissionFactory::buildWildernessMission, 411);
    const std::string title = missionText(id, "missionTitle");
    // Cuts the terrain off the front of the title: "Swamps Flora Hunt" would give "Swamps".
    // Without the suffix the whole title would remain, and the search in the description below
    // would not find it.
    const std::string terrain = title.substr(0, title.find(" Flora Hunt"));
    ASSERT_FALSE(terrain.empty());
    // The cast is needed because the character functions take an int that must fit an unsigned
    // char; a negative char would be undefined behaviour.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(terrain[0])));
    std::string lower = terrain;
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    EXPECT_NE(missionText(id, "missionDesc").find("in the " + lower + " of"), std::string::npos);
}


// Every procedural type of these families, chosen by the real choice (a
// forced type) on a map that serves every leg.
class MissionFamilyTypesTest : public missiontest::MissionTest {
protected:
    // The base class has to set up first, since the zones and the law types are written into the
    // database it prepares.
    void SetUp() override
    {
        MissionTest::SetUp();
        // Gives each faction from 0 to 9 a zone of type 1 on planet 102 and one of type 5 on
        // planet 103. The first doubles as the faction's palace, except for faction 0, whose story
        // id stays 0.
        for (int faction = 0; faction <= 9; ++faction) {
            zone(2100 + faction, 102, 1, faction, faction >= 1 ? faction : 0);
            zone(3100 + faction, 103, 5, faction);
        }
        zone(2200, 102, 9, 0);
        zone(3200, 103, 9, 0);
        zone(2201, 102, 1, 12, 6000);
        exec("UPDATE map.MapZone SET lawType = 0;");
        // Deadlines count from the current turn, so the test below can demand an endTurn above
        // 400.
        setTurn(400);
    }
};

TEST_F(MissionFamilyTypesTest, EveryTypeOfTheseFamiliesBuildsAWholeMission)
{
    const std::vector<int> types = {20,  21,  22,  23,  24,  25,  26,  27,  620, 621, 622, 623, 624, 625, 626, 627,
                                    628, 629, 100, 101, 102, 103, 104, 105, 106, 200, 201, 202, 203, 204, 205, 206,
                                    207, 301, 302, 303, 304, 305, 306, 307, 500, 501, 503, 504, 505, 506, 507, 508,
                                    124, 400, 401, 404, 405, 406, 410, 411, 412, 40,  122, 502, 605};
    // Types stored under a sibling's id; a type without a builder of its own
    // becomes a Secret Message; the game's data configures type 40 as a
    // group of its own, which then builds it.
    const std::map<int, int> stored = {{103, 100}, {207, 204}, {504, 503}, {508, 507}, {625, 620}, {626, 621},
                                       {627, 622}, {628, 623}, {629, 624}, {122, 1},   {502, 1},   {605, 1},
                                       {40, -40}};
    for (int type : types) {
        SCOPED_TRACE(type);
        // Clearing the rows with option1 = 3 leaves the one inserted next as the only candidate of
        // that kind, so the real choice in generateMission has nothing else to draw. This runs
        // again for each type, which also removes the previous type's row.
        sgtest::ownSql(*data.getDb(), "DELETE FROM MissionConfig WHERE option1 = 3;");
        sgtest::ownSql(*data.getDb(), ("INSERT INTO MissionConfig (groupId, option1, option2) VALUES (" +
                                       std::to_string(type) + ", 3, -1);")
                                          .c_str());
        for (uint32_t seed : {1u, 2u}) {
            // Gives each pair of seed and type its own state: type 20 uses 1020 and then 2020. The
            // types stay below 1000, so no two pairs meet.
            setRandomState(seed * 1000u + static_cast<uint32_t>(type));
            const int id = factory()->generateMission();
            ASSERT_GT(id, 0);
            const std::string mission = " FROM GameMission WHERE _id = " + std::to_string(id) + ";";
            const auto found = stored.find(type);
            EXPECT_EQ(scalar("SELECT missionType" + mission), found != stored.end() ? found->second : type);
            // SQLite evaluates the condition to 1 or 0, so one number tells that the title is
            // neither empty nor left with an unfilled placeholder.
            EXPECT_EQ(scalar("SELECT length(missionTitle) > 0 AND instr(missionTitle, '%') = 0" + mission), 1);
            EXPECT_EQ(scalar("SELECT length(missionDesc) > 0 AND instr(missionDesc, '%') = 0" + mission), 1);
            EXPECT_GT(scalar("SELECT endTurn" + mission), 400);
            const std::string steps = " FROM GameMissionStep WHERE missionId = " + std::to_string(id);
            EXPECT_GE(scalar("SELECT COUNT(*)" + steps + ";"), 1);
            // Counts the bad steps and expects none, which covers missions of any length: a step
            // needs a real zone and a title without placeholders.
            EXPECT_EQ(scalar("SELECT COUNT(*)" + steps + " AND (mapZoneId <= 0 OR instr(stepTitle, '%') > 0);"), 0);
        }
    }
}

// A Wilderness Conspiracy (type 40 without a configured group) sends the
// captain to an independent wilderness to look for the rival faction, who
// stands against the one step there.
TEST_F(MissionFamilyTypesTest, AWildernessConspiracySearchesAnIndependentWilderness)
{
    // Removing the rows of group 40 as well is what separates this from the test above. There the
    // configured group remains and the mission is stored as -40; here the group is gone and the
    // type's own builder runs, storing 40.
    sgtest::ownSql(*data.getDb(),
                   "DELETE FROM MissionConfig WHERE option1 = 3 OR groupId = 40; INSERT INTO MissionConfig "
                   "(groupId, option1, option2) VALUES (40, 3, -1);");
    for (uint32_t seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        setRandomState(seed);
        KVMissionFactory* f = factory();
        const int id = f->generateMission();
        ASSERT_GT(id, 0);
        // Read after generateMission, because the rival belongs to the generated mission. The
        // texts and the step below are compared with this value and not with a fixed faction.
        const int rival = f->getAgainstFactionId();
        const std::string m = std::to_string(id);
        const int zone = scalar("SELECT mapZoneId FROM GameMissionStep WHERE missionId = " + m + ";");
        // Packs two columns into one number: zone type 9 and faction 0 give 9 * 100 + 0 = 900. A
        // wilderness owned by faction 3 would give 903.
        EXPECT_EQ(scalar("SELECT zoneType * 100 + factionId FROM map.MapZone WHERE _id = " + std::to_string(zone) +
                         ";"),
                  900)
            << "an independent wilderness";
        const std::string planet =
            db.getDb()
                ->execQuery(("SELECT p.name FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId WHERE z._id = " +
                             std::to_string(zone) + ";")
                                .c_str())
                .getStringField(0, "");
        // The three columns are joined in SQL so that one comparison covers them. In SQLite a NULL
        // in any of them makes the whole result NULL, which reads as an empty string and fails.
        const std::string row =
            db.getDb()
                ->execQuery(("SELECT missionType || '|' || missionTitle || '|' || missionDesc FROM GameMission WHERE "
                             "_id = " + m + ";")
                                .c_str())
                .getStringField(0, "");
        EXPECT_EQ(row, "40|Wilderness Conspiracy|We must land on the surface of " + planet +
                           " and search for signs of " + factionName(rival) + " activity.");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment WHERE missionId = " + m +
                         " AND segmentTypeId = 1 AND counterMax = 0 AND segmentTitle = 'Uncover Traces';"),
                  1);
        // The conditions sit in the WHERE clause, so the count is 1 only if a single step meets
        // them all. A wrong action, rival or description would show as 0.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + m +
                         " AND missionActionId = 17 AND characterKnows = -2 AND againstFactionId = " +
                         std::to_string(rival) + " AND stepDesc = 'While scouring the surface, uncover traces of an "
                         "enemy conspiracy';"),
                  1);
    }
}

// A mission about a world's rumour ends no later than the rumour does.
TEST_F(MissionFamilyTypesTest, ARumourMissionEndsByTheRumoursEnd)
{
    sgtest::ownSql(*data.getDb(),
                   "DELETE FROM MissionConfig WHERE option1 = 3; INSERT INTO MissionConfig (groupId, option1, "
                   "option2) VALUES (20, 3, -1);");
    // The first rumour ends at 450, before the mission's own deadline, and the second long after
    // it. Between them they show that the rumour can shorten a mission but does not lengthen it.
    for (int ending : {450, 99999}) {
        SCOPED_TRACE(ending);
        exec("DELETE FROM RumorPlanet; INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, "
             "characterKnows) VALUES (102, 2, 1, " + std::to_string(ending) + ", 1);");
        // Both passes use the same seed so that only the rumour's end differs. The second pass
        // finds the mission's own deadline to be later than 450, which shows that the 450 of the
        // first pass is a cut and not a coincidence.
        setRandomState(11);
        // The factory is told the kind of occasion and the planet, 102, the same one the rumour
        // row was written for; the rumour's end is looked up through that planet.
        const int id = factory(KVMissionFactory::kKindPlanetRumor, 102)->generateMission();
        ASSERT_GT(id, 0);
        const int endTurn = scalar("SELECT endTurn FROM GameMission WHERE _id = " + std::to_string(id) + ";");
        if (ending == 450) {
            EXPECT_EQ(endTurn, 450);
        } else {
            EXPECT_GT(endTurn, 450) << "its own deadline, well before the rumour ends";
            EXPECT_LT(endTurn, ending);
        }
    }
}
}  // namespace
