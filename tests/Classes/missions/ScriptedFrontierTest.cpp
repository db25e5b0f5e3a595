// The lab intrigue, the spy trail, the lost colony, the corsair's vendetta and
// the arbiter's escorts, built whole on a small map.
#include <gtest/gtest.h>

#include "Classes/missions/ScriptedFixture.h"

namespace {

using missiontest::ScriptedTest;

TEST_F(ScriptedTest, EveryFrontierTemplateMakesItsMission)
{
    // The second argument names templates held to a looser check, as the relief tests do for their
    // short ones. It is empty here, so every frontier template gets the full check.
    expectGroupBuilds(frontierTemplates(), {});
}

TEST_F(ScriptedTest, TheLabMissionsReturnToTheLabTheFirstOneFound)
{
    // Before any lab is known the return goes to a settlement of faction 1.
    const int blind = make(3102);
    ASSERT_GT(blind, 0);
    // Index 1 is the second step, the return to the lab. With no lab recorded yet, only the kind
    // of zone can be checked, not which one: it must belong to faction 1 and not be of type 9.
    const int guessed = stepInts(blind, "mapZoneId")[1];
    EXPECT_EQ(scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(guessed) + ";"), 1);
    EXPECT_NE(scalar("SELECT zoneType FROM map.MapZone WHERE _id = " + n(guessed) + ";"), 9);

    // Template 3101 is the one that records the lab. It is made twice before the state is read,
    // and the single row of type 3101 shows that the second making adds no row of its own.
    ASSERT_GT(make(3101), 0);
    ASSERT_GT(make(3101, 21), 0);
    EXPECT_EQ(stateRows(3101), 1);
    const int lab = state(3101);
    for (int templateId : {3102, 3103}) {
        const int id = make(templateId, 5);
        ASSERT_GT(id, 0);
        // Both follow-up missions must take the zone id held in the 3101 state for their second
        // step, although they are made with another second argument than either lab mission.
        EXPECT_EQ(stepInts(id, "mapZoneId")[1], lab) << templateId;
    }
    // A lab zone gone from the map is replaced by a picked one.
    exec("UPDATE GameState SET stateStatus = 424242 WHERE stateType = 3101;");
    // The state row is still there, but 424242 is no zone of the map. This covers a stale id,
    // where the first check covered a missing row, and both must end at a zone of faction 1.
    const int lost = make(3103);
    ASSERT_GT(lost, 0);
    EXPECT_EQ(scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(stepInts(lost, "mapZoneId")[1]) + ";"), 1);
}

TEST_F(ScriptedTest, TheCorsairsSurchargeRaisesTheFightsPay)
{
    // The second figure is the first raised by a quarter: 224000 * 1.25 = 280000, which is also
    // the 25% the description must quote.
    const struct {
        bool surcharge;
        int lastPayment;
    } cases[] = {{false, 224000}, {true, 280000}};
    for (const auto& c : cases) {
        // Both rows are cleared before each case: 4045 because its presence alone switches the
        // surcharge on, and 4050 because making the mission stores the pay there, so a row from
        // the case before could be read by mistake.
        exec("DELETE FROM GameState WHERE stateType IN (4045, 4050);");
        if (c.surcharge) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (4045, 1);");
        }
        const int id = make(4041);
        ASSERT_GT(id, 0);
        EXPECT_EQ(stepInts(id, "payment").back(), c.lastPayment);
        // The pay of the last step is also remembered in state 4050, and the two figures must
        // agree with and without the surcharge.
        EXPECT_EQ(state(4050), c.lastPayment);
        const std::string desc = missionText(id, "missionDesc");
        // Comparing the search result with the flag tests both directions: the phrase must be
        // there with the surcharge and absent without it.
        EXPECT_EQ(desc.find("25% higher") != std::string::npos, c.surcharge);
    }
}

TEST_F(ScriptedTest, TheRoyalWordAndTheRivalPrincessComeFromTheStory)
{
    // The checks below rely on two of these values: faction 4, which the bait's first step serves,
    // and zone 2004, where its second step goes.
    const int merchant = contact(4, 4, 2004, 10, 50, 100, 1, 0, 4042);
    ASSERT_GT(merchant, 0);
    const int bait = make(4045);
    ASSERT_GT(bait, 0);
    EXPECT_EQ(stepInts(bait, "mapZoneId")[1], 2004);
    EXPECT_EQ(stepInts(bait, "forFactionId")[0], 4);
    EXPECT_EQ(stepTitles(bait).back().find("princess"), std::string::npos);
    // State 4047 is added only after the plain wording has been checked. The same template made
    // again must then name the princess in its last step.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (4047, 1);");
    EXPECT_NE(stepTitles(make(4045)).back().find("princess"), std::string::npos);

    // Without the princess the arbiter's visit opposes no faction.
    const int alone = make(5001);
    ASSERT_GT(alone, 0);
    EXPECT_EQ(stepInts(alone, "againstFactionId")[0], 0);
    // Story contact 5004 is the rival princess, placed in zone 3006 under faction 6. From here on
    // the visit starts in her zone and opposes her faction, where the mission made just before
    // stored 0.
    contact(4, 6, 3006, 10, 50, 100, 1, 0, 5004);
    const int visit = make(5001);
    ASSERT_GT(visit, 0);
    EXPECT_EQ(stepInts(visit, "mapZoneId")[0], 3006);
    EXPECT_EQ(stepInts(visit, "againstFactionId")[0], 6);
    // The opposing faction is stored twice, on the step and on the mission's item, and both must
    // name faction 6.
    EXPECT_EQ(scalar("SELECT againstFactionId FROM GameMissionItem WHERE missionId = " + n(visit) + ";"), 6);
}

TEST_F(ScriptedTest, TheOrbitalAndTheExpeditionLeaveStoryOnTheirPlanets)
{
    // Planets 101 to 103 each get a rumour of type 4 first, so the planet picked already has one.
    // Finding a single row of type 10 afterwards shows that the old rumour was replaced, not
    // joined by a second.
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(101, 4, 1, 9000, 0), (102, 4, 1, 9000, 0), (103, 4, 1, 9000, 0);");
    const int orbital = make(3156);
    ASSERT_GT(orbital, 0);
    // The planet is not known beforehand, so it is looked up from the zone of the mission's first
    // step.
    const int planet = scalar("SELECT planetId FROM map.MapZone WHERE _id = " + n(stepInts(orbital, "mapZoneId")[0]) +
                              ";");
    const int ending = missionInt(orbital, "endTurn");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorPlanet WHERE mapPlanetId = " + n(planet) + ";"), 1);
    EXPECT_EQ(scalar("SELECT rumorType FROM RumorPlanet WHERE mapPlanetId = " + n(planet) + ";"), 10);
    EXPECT_EQ(scalar("SELECT turnEnding FROM RumorPlanet WHERE mapPlanetId = " + n(planet) + ";"), ending);
    // This block is tied to no zone, hence -1, and comes due on the same turn as the mission and
    // the rumour end.
    EXPECT_EQ(scalar("SELECT turn FROM GameBlockZone WHERE blockId = 3183 AND mapZoneId = -1;"), ending);

    const int expedition = make(3203);
    ASSERT_GT(expedition, 0);
    const std::vector<int> zones = stepInts(expedition, "mapZoneId");
    // Block 3258 belongs to the planet of the first step and 3247 to that of the third. Each pair
    // is checked against the zones this making picked.
    for (const auto& [block, zone] : {std::pair<int, int>{3258, zones[0]}, {3247, zones[2]}}) {
        EXPECT_EQ(scalar("SELECT mapPlanetId FROM GameBlockPlanet WHERE blockId = " + n(block) + ";"),
                  scalar("SELECT planetId FROM map.MapZone WHERE _id = " + n(zone) + ";"));
        EXPECT_EQ(scalar("SELECT turn FROM GameBlockPlanet WHERE blockId = " + n(block) + ";"), -1);
    }
}

}  // namespace

namespace {

using missiontest::ScriptedTest;

// Both escorts carry the arbiter under the name the council and the missions
// list give her.
TEST_F(ScriptedTest, TheEscortsCarryTheArbiterByHerName)
{
    // With the princess present, 5001 is made in the form that opposes faction 6, so the name is
    // checked on that form of the visit.
    contact(4, 6, 3006, 10, 50, 100, 1, 0, 5004);
    for (int templateId : {5000, 5001}) {
        SCOPED_TRACE(templateId);
        const int id = make(templateId);
        ASSERT_GT(id, 0);
        // A query without rows gives an empty string, so a missing item or segment shows up as a
        // failed comparison with the name and no field is read past the end.
        const auto first = [this](const std::string& query) {
            CppSQLite3Query q = db.getDb()->execQuery(query.c_str());
            return q.eof() ? std::string() : std::string(q.getStringField(0, ""));
        };
        EXPECT_EQ(first("SELECT itemName FROM GameMissionItem WHERE missionId = " + n(id) + ";"), "Arbiter Tamsyrel");
        EXPECT_EQ(first("SELECT segmentDesc FROM GameMissionSegment WHERE missionId = " + n(id) + " LIMIT 1;"),
                  "Arbiter Tamsyrel");
    }
}

TEST_F(ScriptedTest, TheArbiterVisitsTheRememberedWreckOrAPickedSettlement)
{
    contact(4, 6, 3006, 10, 50, 100, 1, 0, 5004);
    // The three cases are a remembered zone that exists, no memory at all, and a remembered id
    // that is not on the map. The last two must both fall back to a settlement of faction 6.
    const struct {
        int remembered;  // -1: no state
        int expected;    // 0: any settlement of the princess's faction
    } cases[] = {{3100, 3100}, {-1, 0}, {987654, 0}};
    for (const auto& c : cases) {
        // Without this the 3100 of the first case would still be remembered in the second, which
        // needs no row of type 5030.
        exec("DELETE FROM GameState WHERE stateType = 5030;");
        if (c.remembered != -1) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5030, " + n(c.remembered) + ");");
        }
        const int id = make(5001);
        ASSERT_GT(id, 0);
        // Index 1 is the wreck and index 2 the evidence, which must share one zone whether it was
        // remembered or picked.
        const int wreck = stepInts(id, "mapZoneId")[1];
        if (c.expected != 0) {
            EXPECT_EQ(wreck, c.expected);
        } else {
            EXPECT_EQ(scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(wreck) + ";"), 6);
            EXPECT_NE(scalar("SELECT zoneType FROM map.MapZone WHERE _id = " + n(wreck) + ";"), 9);
        }
        // The evidence can be read at the wreck or spied out over it.
        EXPECT_EQ(stepInts(id, "mapZoneId")[2], wreck);
    }
}

}  // namespace
