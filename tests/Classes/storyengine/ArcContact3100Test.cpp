/*
 * Runs the arc codes around story contact 3100: her arrival, her missions, their withdrawal and
 * the blocks that follow. Code 3101 brings her once, and only while the ship is in a zone, while
 * the mission codes look up her row when they run. Quest states 3100 and 3101 and zone block 3105
 * carry the arc's timing, which codes such as 3106 and 3108 drop or copy. The game turn is 1000
 * throughout.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryArcGalaxy.h"
#include "db/gamedb/QuestState.h"

namespace {

class ArcContact3100Test : public arcgalaxy::StoryArcTest {};

TEST_F(ArcContact3100Test, TheArchivistArrivesOnceAndOffersHerMissions)
{
    // Without the archivist her missions are still made, for row id 0.
    run(3104);
    run(3103);
    // The pairs are mission type and contact row id. Code 3104 makes type 3102 and code 3103 makes
    // type 3103, so the order follows the runs.
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{3102, 0}, {3103, 0}}));
    host.missionsGenerated.clear();
    undock();
    run(3101);
    EXPECT_EQ(storyContactRows(3100), 0);

    dockAtShipZone();
    run(3101);
    // The second run must find her in the game already and add neither a contact nor a block.
    run(3101);
    ASSERT_EQ(storyContactRows(3100), 1);
    const int id = storyContact(3100, "_id");
    EXPECT_EQ(storyContact(3100, "contactId"), 71);
    EXPECT_EQ(storyContact(3100, "characterKnows"), 1);
    EXPECT_EQ(storyContact(3100, "contactRep"), 0);
    EXPECT_EQ(storyContact(3100, "influenceScore"), 72);
    EXPECT_EQ(storyContact(3100, "influenceScoreMax"), 72);
    EXPECT_EQ(storyContact(3100, "factionId"), 3);
    EXPECT_EQ(storyContact(3100, "faceId"), 3100);
    EXPECT_EQ(storyContact(3100, "mapZoneId"), kShipZone);
    EXPECT_EQ(storyContact(3100, "createdTurn"), 0);
    EXPECT_EQ(traitsOf(id), "1:0 12:0 52:0 31:0");
    // One row for the block in all, and the next check ties that row to her, so the second run
    // cannot have added one for anybody.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockContact WHERE blockId = 3102;"), 1);
    EXPECT_EQ(contactBlockRows(3102, id), 1);

    run(3104);
    run(3103);
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{3102, id}, {3103, id}}));
}

TEST_F(ArcContact3100Test, TheSmallerCodesWithdrawMissionsAndMoveQuestStates)
{
    struct Case {
        int code;
        int missionsLeft3102;
        int missionsLeft3103;
        bool questStatesDropped;
        int yearAhead;  // quest state set at turn + 520, 0 for none
    };
    // Code 3107, for instance, takes mission 3103 and both quest states but leaves mission 3102.
    // Codes 3111 and 3112 withdraw nothing and set a quest state instead.
    const Case cases[] = {
        {3107, 1, 0, true, 0},  {3109, 1, 0, false, 0}, {3110, 0, 1, false, 0},
        {3111, 1, 1, false, 3102}, {3112, 1, 1, false, 3103}, {3113, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Every case starts with one mission of each type and two quest states, whatever the code
        // before it removed.
        exec("DELETE FROM GameMission;");
        exec("DELETE FROM QuestState;");
        mission(3102);
        mission(3103);
        gamedb::setQuestState(db, 3100, 2000);
        gamedb::setQuestState(db, 3101, 2100);
        run(c.code);
        EXPECT_EQ(missions(3102), c.missionsLeft3102);
        EXPECT_EQ(missions(3103), c.missionsLeft3103);
        // Both states go or both stay; a code that dropped just one would give 1 and fail.
        EXPECT_EQ(questRows(3100) + questRows(3101), c.questStatesDropped ? 0 : 2);
        if (c.yearAhead != 0) {
            EXPECT_EQ(questRows(c.yearAhead), 1);
            EXPECT_EQ(questTurn(c.yearAhead), 1520);
        }
    }
}

TEST_F(ArcContact3100Test, ClosingTheArcSchedulesTheBlocksThatFollow)
{
    gamedb::setQuestState(db, 3100, 2000);
    gamedb::setQuestState(db, 3101, 2100);
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (7, 3105, 1777);");
    run(3106);
    EXPECT_EQ(questRows(3100) + questRows(3101), 0);
    EXPECT_EQ(zoneBlockRows(3105), 0);
    // Both delays count from turn 1000: 520 turns for block 3133 and 2520 for block 3134.
    EXPECT_EQ(zoneBlock(3133, "turn"), 1520);
    EXPECT_EQ(zoneBlock(3133, "mapZoneId"), -1);
    EXPECT_EQ(zoneBlock(3134, "turn"), 3520);
    EXPECT_EQ(zoneBlock(3134, "mapZoneId"), -1);

    // With the timing block cancelled, 3108 finds no row and opens the quest state.
    run(3108);
    run(3108);
    // Code 3106 had cleared the quest states, so the two rows come from the two runs: 3108 adds a
    // row each time and does not look for an open one.
    EXPECT_EQ(questRows(3101), 2) << "an open quest state is added beside the older one";
    // Open means that gameTurn is NULL, with no turn set yet.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState WHERE stateType = 3101 AND gameTurn IS NULL;"), 2);
}

TEST_F(ArcContact3100Test, TheTimingBlocksTurnBecomesTheQuestStates)
{
    // Starts with an open state, so a single row at 1777 shows that 3108 took the block's turn and
    // left no open row beside it.
    db.insertQuestState(3101);
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (7, 3105, 1777);");
    run(3108);
    EXPECT_EQ(questRows(3101), 1);
    EXPECT_EQ(questTurn(3101), 1777);
}

}  // namespace
