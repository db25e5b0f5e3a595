// The orchestrated shortages, the hunts, the shadow prisons, the evidence
// prisoner and the pit-fighting championship, built whole on a small map.
#include <gtest/gtest.h>

#include "Classes/missions/ScriptedFixture.h"

namespace {

using missiontest::ScriptedTest;

TEST_F(ScriptedTest, EveryUnderworldTemplateMakesItsMission)
{
    // No template is excepted here, so the whole underworld group gets the full check.
    expectGroupBuilds(underworldTemplates(), {});
}

TEST_F(ScriptedTest, UnderworldTemplatesSetTheirTypeDeadlineAndRequirements)
{
    // Deadlines are absolute turns: 2560 is the 1000 + 1560 of the medical drop, and 2040 lies
    // 1040 turns after 1000. Template 901 is stored as type 900. The edict and the guest are
    // separate needs, and no case asks for both.
    const struct {
        int templateId;
        int type;
        int endTurn;  // 0: computed
        int requiresEdict;
        int requiresGuest;
    } cases[] = {
        {900, 900, 2560, 0, 0}, {901, 900, 2560, 0, 0}, {902, 902, 2560, 0, 0},  {2082, 2082, 3500, 0, 0},
        {1300, 1300, 2040, 1, 0}, {1305, 1305, 2040, 1, 0}, {1304, 1304, 2040, 0, 1}, {1306, 1306, 2040, 0, 1},
        {1307, 1307, 2040, 0, 0}, {2001, 2001, 1260, 0, 0}, {2022, 2022, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const int id = make(c.templateId);
        ASSERT_GT(id, 0) << c.templateId;
        EXPECT_EQ(missionInt(id, "missionType"), c.type) << c.templateId;
        if (c.endTurn != 0) {
            EXPECT_EQ(missionInt(id, "endTurn"), c.endTurn) << c.templateId;
        }
        EXPECT_EQ(missionInt(id, "requiresEdict"), c.requiresEdict) << c.templateId;
        EXPECT_EQ(missionInt(id, "requiresGuest"), c.requiresGuest) << c.templateId;
    }
}

TEST_F(ScriptedTest, TheStockpilesCountTheirGoodsAndPayForThem)
{
    for (int templateId : {902, 2082}) {
        const int id = make(templateId);
        ASSERT_GT(id, 0);
        // The amount is random between 91 and 120, both included, and is kept as the segment's
        // counter, the number of goods to bring.
        const int amount = scalar("SELECT counterMax FROM GameMissionSegment WHERE missionId = " + n(id) + ";");
        EXPECT_GE(amount, 91);
        EXPECT_LE(amount, 120);
        // Comparing the whole list also shows that there is a single step, asking for good 17 or
        // 21.
        EXPECT_EQ(stepInts(id, "altId"), (std::vector<int>{templateId == 902 ? 17 : 21}));
        // The fixed fee alone exceeds what the step's distance earns.
        EXPECT_GT(stepInts(id, "payment")[0], templateId == 902 ? 20000 : 50000);
    }
}

TEST_F(ScriptedTest, TheEvidenceArcRemembersThePrisonAndTheBunker)
{
    // Before the deal the prisoner's cell is a picked zone of the faction.
    const int early = make(2024);
    ASSERT_GT(early, 0);
    EXPECT_EQ(scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(stepInts(early, "mapZoneId")[0]) + ";"), 1);

    const int plea = make(2022);
    ASSERT_GT(plea, 0);
    // The plea also sets a quest timer, due on turn 3560.
    EXPECT_EQ(scalar("SELECT gameTurn FROM QuestState WHERE stateType = 2022;"), 1000 + 2560);
    EXPECT_EQ(stateRows(2032), 1);
    const int prison = state(2032);
    // The prison is the second step of the plea, and the state must hold that same zone for the
    // later missions to find.
    EXPECT_EQ(stepInts(plea, "mapZoneId")[1], prison);

    for (int templateId : {2023, 2024}) {
        const int id = make(templateId, 11);
        ASSERT_GT(id, 0);
        const std::vector<int> zones = stepInts(id, "mapZoneId");
        EXPECT_EQ(zones[0], prison) << templateId;
        EXPECT_EQ(zones[1], state(2117)) << templateId;
        EXPECT_EQ(scalar("SELECT zoneType FROM map.MapZone WHERE _id = " + n(state(2117)) + ";"), 9);
        // The first of the two missions records the bunker and the second must reuse it: the state
        // still has one row after both, and each takes its second step there, in a zone of type 9.
        EXPECT_EQ(stateRows(2117), 1);
        // The last two steps are the two ends of the evidence.
        const std::vector<int> actions = stepInts(id, "missionActionId");
        // Only the last two actions are compared, in order, since the steps before them are not
        // this test's concern.
        EXPECT_EQ(std::vector<int>(actions.end() - 2, actions.end()), (std::vector<int>{2040, 2039}));
        // When the prisoner broke his word, handing the cube over serves the
        // Coalition against House Zazure; both factions are stored.
        if (templateId == 2023) {
            EXPECT_EQ(stepInts(id, "forFactionId").back(), 12);
            EXPECT_EQ(stepInts(id, "againstFactionId").back(), 4);
        }
    }
}

TEST_F(ScriptedTest, EachBoutStartsAFestivalAtItsArena)
{
    // Every settlement already has a rumour; the festival replaces the arena's.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) SELECT _id, 3, 1, "
         "9000, 0 FROM map.MapZone WHERE zoneType = 1;");
    for (int templateId : {2210, 2211, 2212, 2213}) {
        // The template's id is passed as the second argument too, so the four bouts do not share
        // one value.
        const int id = make(templateId, static_cast<uint32_t>(templateId));
        ASSERT_GT(id, 0);
        const int arena = stepInts(id, "mapZoneId")[0];
        const int ending = missionInt(id, "endTurn");
        // The end falls between turns 3081 and 3880. It is read from the mission because the
        // festival and the block below must end on exactly that turn.
        EXPECT_GE(ending, 1000 + 2081);
        EXPECT_LE(ending, 1000 + 2880);
        // One row of type 18 shows that the earlier rumour of type 3 is gone and that the two do
        // not stand side by side.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone WHERE mapZoneId = " + n(arena) + ";"), 1);
        EXPECT_EQ(scalar("SELECT rumorType FROM RumorZone WHERE mapZoneId = " + n(arena) + ";"), 18);
        EXPECT_EQ(scalar("SELECT turnEnding FROM RumorZone WHERE mapZoneId = " + n(arena) + ";"), ending);
        // The festival must leave no economy row for the arena.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameZoneEcon WHERE mapZoneId = " + n(arena) + ";"), 0);
        // The block that follows the bout is tied to no zone and is due when the bout ends. The
        // turn is part of the condition, so rows of the other bouts with different ends are not
        // counted.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockZone WHERE blockId = 2204 AND mapZoneId = -1 AND turn = " +
                         n(ending) + ";"),
                  1);
        EXPECT_EQ(stepInts(id, "payment")[0], 0);
    }
}

TEST_F(ScriptedTest, TheDeathWarrantCallsThePrinceIntoPlay)
{
    const int id = make(1101);
    ASSERT_GT(id, 0);
    // The first entry is read next, and reading the front of an empty list is undefined, so the
    // test stops here if no arc code was set.
    ASSERT_FALSE(host.arcCodes.empty());
    EXPECT_EQ(host.arcCodes.front(), (std::pair<int, int>{100, 0}));
    // The warrant is a single step, and block 124 must come before it.
    EXPECT_EQ(stepInts(id, "preBlockId"), (std::vector<int>{124}));
}

}  // namespace

namespace {

using missiontest::ScriptedTest;

TEST_F(ScriptedTest, AMissingStoryPlaceGivesWayToASettlementOfTheFallbackFaction)
{
    // The story zone is the zoneStoryId a template looks for; the place zone is the _id of the
    // zone that carries it on this map. When it is missing, 1200 and 1201 fall back to faction 0
    // and 1304 to faction 9.
    const struct {
        int templateId;
        int storyZone;
        int placeZone;
        int fallbackFaction;
    } cases[] = {{1200, 200, 2100, 0}, {1201, 201, 3100, 0}, {1304, 6102, 1100, 9}};
    // Each story place lies in the wilderness, where no fallback goes.
    exec("UPDATE map.MapZone SET zoneStoryId = 0 WHERE zoneStoryId = 6102;");
    // Story place 6102 is first taken from whatever zone had it, then given to 1100, so exactly
    // one zone carries it and the placed mission has only one possible answer.
    exec("UPDATE map.MapZone SET zoneStoryId = 6102 WHERE _id = 1100;");
    for (const auto& c : cases) {
        SCOPED_TRACE("template " + n(c.templateId));
        const int placed = make(c.templateId);
        ASSERT_GT(placed, 0);
        const std::vector<int> zones = stepInts(placed, "mapZoneId");
        EXPECT_EQ(c.templateId == 1304 ? zones.back() : zones.front(), c.placeZone);

        exec("UPDATE map.MapZone SET zoneStoryId = 0 WHERE zoneStoryId = " + n(c.storyZone) + ";");
        // The mission is made again with no zone carrying the story id. It must still succeed, in
        // a zone of the fallback faction that is neither the old place nor of type 9.
        const int fallback = make(c.templateId);
        ASSERT_GT(fallback, 0);
        // The consul's home is the last step's zone, the other places the first's.
        const int first = c.templateId == 1304 ? stepInts(fallback, "mapZoneId").back()
                                               : stepInts(fallback, "mapZoneId").front();
        EXPECT_NE(first, c.placeZone);
        EXPECT_EQ(scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(first) + ";"), c.fallbackFaction);
        EXPECT_NE(scalar("SELECT zoneType FROM map.MapZone WHERE _id = " + n(first) + ";"), 9);
        // The story id is put back on its zone so that the next case starts from a map with all
        // its places.
        exec("UPDATE map.MapZone SET zoneStoryId = " + n(c.storyZone) + " WHERE _id = " + n(c.placeZone) + ";");
    }
}

}  // namespace
