/*
 * Runs the arc codes of story contact 3150 and of the rival who follows as 3165. The timing is
 * kept twice, in quest state 3151 and in zone block 3150, and the push codes 3154 and 3159 must
 * leave both on the same turn. Further tests cover a mission whose giver is named by
 * configuration, the withdrawal codes, and the choice of a zone for the rival. Arrivals need the
 * ship in a zone and happen once.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryArcGalaxy.h"
#include "db/gamedb/QuestState.h"

namespace {

class ArcContact3150Test : public arcgalaxy::StoryArcTest {
protected:
    // Counts distinct turns rather than rows, so 1 means that all rows of the block agree on the
    // turn, however many there are.
    int zoneBlockTurns(int block)
    {
        return scalar("SELECT COUNT(DISTINCT turn) FROM GameBlockZone WHERE blockId = " + n(block) + ";");
    }
};

TEST_F(ArcContact3150Test, TheExileArrivesOnceWithHerBlocksAndQuestState)
{
    undock();
    run(3150);
    EXPECT_EQ(storyContactRows(3150), 0);

    dockAtShipZone();
    run(3150);
    run(3150);
    ASSERT_EQ(storyContactRows(3150), 1);
    const int id = storyContact(3150, "_id");
    EXPECT_EQ(storyContact(3150, "contactId"), 72);
    EXPECT_EQ(storyContact(3150, "characterKnows"), 1);
    EXPECT_EQ(storyContact(3150, "influenceScore"), 32);
    EXPECT_EQ(storyContact(3150, "influenceScoreMax"), 72);
    EXPECT_EQ(storyContact(3150, "factionId"), 3);
    EXPECT_EQ(storyContact(3150, "faceId"), 3150);
    EXPECT_EQ(storyContact(3150, "mapZoneId"), kShipZone);
    EXPECT_EQ(traitsOf(id), "6:0 48:0 25:0 58:0");
    EXPECT_EQ(contactBlockRows(3146, id), 1);
    // 5200 turns after the present turn 1000.
    EXPECT_EQ(questTurn(3150), 6200);
    EXPECT_EQ(zoneBlockRows(3187), 1);
    EXPECT_EQ(zoneBlock(3187, "mapZoneId"), kShipZone);
    // Turn -1 means due at once, in the very zone where she arrived.
    EXPECT_EQ(zoneBlock(3187, "turn"), -1);
}

TEST_F(ArcContact3150Test, APushMovesTheTimingFromTheLaterOfBlockAndQuestState)
{
    struct Case {
        int blockTurn;  // 0: no zone row
        int questTurn;  // 0: no quest state 3151
        int expected;
    };
    // The result is the later of the two turns plus 800: 900 and 1200 give 2000, 1500 and 1200
    // give 2300. The present turn plays no part, so 800 and 799 are kept although they lie before
    // turn 1000.
    const Case cases[] = {
        {900, 1200, 2000},
        {1500, 1200, 2300},
        {0, 1300, 2100},
        // Nothing to push from: no zone row counts 0 and no quest state -1;
        // a zone row due at once (-1) is the later of the two.
        {0, 0, 800},
        {-1, 0, 799},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        exec("DELETE FROM GameBlockZone;");
        exec("DELETE FROM QuestState;");
        // Zero in the table stands for an absent row, so nothing is inserted; -1 is a real row and
        // does go in.
        if (c.blockTurn != 0) {
            exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (7, 3150, " + n(c.blockTurn) + ");");
        }
        if (c.questTurn != 0) {
            gamedb::setQuestState(db, 3151, c.questTurn);
        }
        run(3154);
        EXPECT_EQ(questRows(3151), 1);
        EXPECT_EQ(questTurn(3151), c.expected);
        // The row for zone 7 is replaced, not joined, by one with zone -1.
        EXPECT_EQ(zoneBlockRows(3150), 1);
        EXPECT_EQ(zoneBlock(3150, "turn"), c.expected);
        EXPECT_EQ(zoneBlock(3150, "mapZoneId"), -1);
    }
}

TEST_F(ArcContact3150Test, APushFromTheThreadsQuestStateReplacesTheTimingBlock)
{
    gamedb::setQuestState(db, 3150, 3000);
    gamedb::setQuestState(db, 3151, 1200);
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (7, 3150, 900);");
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (8, 3150, 950);");
    run(3159);
    EXPECT_EQ(questRows(3151), 1);
    // Code 3159 counts from quest state 3150 alone: 3000 + 800 = 3800. The 1200 of state 3151 and
    // the block's own 900 and 950 are ignored.
    EXPECT_EQ(questTurn(3151), 3800);
    // Two rows went in, for zones 7 and 8, and a single one is left.
    EXPECT_EQ(zoneBlockRows(3150), 1);
    EXPECT_EQ(zoneBlock(3150, "turn"), 3800);

    exec("DELETE FROM QuestState WHERE stateType = 3150;");
    run(3159);
    // The push may also move the timing back: state 3151 stood at 3800 and drops to -1 + 800 =
    // 799.
    EXPECT_EQ(questTurn(3151), 799) << "without quest state 3150 the push counts from -1";
    EXPECT_EQ(zoneBlock(3150, "turn"), 799);
    EXPECT_EQ(zoneBlockTurns(3150), 1);
}

TEST_F(ArcContact3150Test, TheConfiguredMissionComesFromTheContactItNames)
{
    // The shipped configuration of group 3161 names story contact 10.
    const int named = scalar("SELECT option2 FROM data.MissionConfig WHERE groupId = 3161 AND option1 = 1;");
    run(3161);
    EXPECT_EQ(host.configuredMissions, (std::vector<std::pair<int, int>>{{3161, 0}}))
        << "its contact is not in the game: made for row id 0";
    const int id = contact(6, 3, kShipZone, 20, 20, 1, 1, 0, named);
    run(3161);
    // The list is not cleared between the runs, so the earlier pair with row id 0 is still in
    // front.
    EXPECT_EQ(host.configuredMissions, (std::vector<std::pair<int, int>>{{3161, 0}, {3161, id}}));
}

TEST_F(ArcContact3150Test, WithdrawalsTakeTheirMissionTypesAndQuestStates)
{
    struct Case {
        int code;
        std::vector<int> left;  // mission types left of 3153, 3155, 3156, 3161
        bool questStatesDropped;
    };
    // Code 3152 clears everything, while 3163 takes just mission 3161 and 3164 just 3156. Code
    // 3162 takes the same missions as 3160 but drops the quest states too.
    const Case cases[] = {
        {3152, {}, true},
        {3160, {3153, 3155}, false},
        {3162, {3153, 3155}, true},
        {3163, {3153, 3155, 3156}, false},
        {3164, {3153, 3155, 3161}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        exec("DELETE FROM GameMission;");
        exec("DELETE FROM QuestState;");
        for (int type : {3153, 3155, 3156, 3161}) {
            mission(type);
        }
        gamedb::setQuestState(db, 3150, 5000);
        gamedb::setQuestState(db, 3151, 5100);
        run(c.code);
        std::vector<int> left;
        // Walks the types in the order used by the table, because the vectors are compared element
        // by element.
        for (int type : {3153, 3155, 3156, 3161}) {
            if (missions(type) > 0) {
                left.push_back(type);
            }
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(questRows(3150) + questRows(3151), c.questStatesDropped ? 0 : 2);
    }
}

TEST_F(ArcContact3150Test, TheRivalTakesAFactionTwoZoneWithoutHisKind)
{
    // A second zone of faction 2; the first already holds a contact of kind 9.
    zone(512, 402, 1, 2);
    // Fills the faction's first zone with the kind passed to run(), which leaves 512 as the one
    // zone that fits.
    contact(9, 2, factionZone(2), 20, 20, 1);
    run(3165, 9);
    EXPECT_EQ(storyContactRows(3165), 0) << "in no zone nothing happens";

    dockAtShipZone();
    // A choice that ignored the kind could still hit zone 512 by luck, so the arrival is repeated
    // five times.
    for (int i = 0; i < 5; ++i) {
        // Without this the rival would count as already arrived and the run would add nobody.
        exec("DELETE FROM GameContact WHERE storyContactId = 3165;");
        run(3165, 9);
        ASSERT_EQ(storyContactRows(3165), 1);
        EXPECT_EQ(storyContact(3165, "mapZoneId"), 512) << "the code argument is the kind the zone must not hold";
    }
    const int id = storyContact(3165, "_id");
    EXPECT_EQ(storyContact(3165, "contactId"), 79);
    EXPECT_EQ(storyContact(3165, "factionId"), 2);
    EXPECT_EQ(storyContact(3165, "characterKnows"), 0);
    EXPECT_EQ(storyContact(3165, "contactRep"), -800);
    EXPECT_EQ(storyContact(3165, "influenceScore"), 87);
    EXPECT_EQ(storyContact(3165, "influenceScoreMax"), 100);
    EXPECT_EQ(storyContact(3165, "faceId"), 15);
    EXPECT_EQ(traitsOf(id), "6:0 36:0 22:0 68:0");
    run(3165, 9);
    EXPECT_EQ(storyContactRows(3165), 1);

    // No zone of faction 2 to be found: the rival stays away.
    exec("DELETE FROM GameContact WHERE storyContactId = 3165;");
    // The contact row was deleted first, so it is the lack of a zone, and not an earlier arrival,
    // that keeps him away.
    emptyGalaxy();
    run(3165, 9);
    EXPECT_EQ(storyContactRows(3165), 0);
}

}  // namespace
