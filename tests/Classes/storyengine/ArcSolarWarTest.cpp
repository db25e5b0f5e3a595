/*
 * Runs story post codes against a test database and checks what they leave in its tables, in the
 * host's counters and in the faction ranks. SetUp lays out the ship, its captain and two zones; a
 * test then adds the contacts, blocks or states a code depends on, issues codes through run, and
 * reads rows back with plain SQL. What one code leaves for the next is mostly game state, quest
 * state and contact rows, so the order of the run calls matters within a test. The current turn is
 * 1000, from which expected turns are counted.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRandom.h"
#include "storyengine/arcs/KVStoryArcs.h"

namespace {

using storytest::StoryTest;

// A story zone (600, zoneStoryId 6000) and an ordinary one (100).
class ArcSolarWarTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        makeShip(10, 4, 2);
        captain = KVEGameCharacterModel::create();
        captain->setFactionId(2);
        // Half of 7 is 3 in whole numbers, below the recruit's lowest level of 4, so the tests of
        // code 6200 that keep this level expect 4.
        captain->setLevel(7);
        // Needs the ship that makeShip has put on the host. The ship refers to this same object,
        // so a level set later by a test is seen by the post codes.
        host.ship->setCaptain(captain);
        quadrant(1, 11, 2);
        planet(10, 11, 2, 4);
        zone(100, 10, 1, 2);
        // The codes find this zone by its story id 6000, not by its row id; the 600 in the
        // expectations is the result of that lookup.
        zone(600, 10, 1, 2, 6000);
    }
    // The query has no order, so the answer has one meaning just when a single contact carries the
    // story id. Callers assert a count of one or empty the table first.
    int storyContact(int storyId)
    {
        return scalar("SELECT _id FROM GameContact WHERE storyContactId = " + n(storyId) + ";");
    }
    // Builds a new KVStoryArcs for each call, so nothing can be carried from code to code inside
    // that object. The meaning of arg depends on the code: a zone id for 6000 to 6002, a quest
    // state type for 6023.
    void run(int code, int arg = 0) { KVStoryArcs(host, screens).applyArcPostCode(code, arg); }

    KVEGameCharacterModel* captain = nullptr;
};

TEST_F(ArcSolarWarTest, TargetsAreRecordedAndMatchesCountedOncePerTarget)
{
    // Three targets meet two places: 11 goes to state 6002, 12 to state 6003, and 13 then
    // overwrites the 12 while the first place stays as it was.
    for (int zoneId : {11, 12, 13}) {
        run(6000, zoneId);
    }
    EXPECT_EQ(state(6002), 11);
    EXPECT_EQ(state(6003), 13) << "a third target replaces the second";

    // Two matches of target 11 must leave block 6057 unscheduled. After the third, the counters 13
    // and 6018 both stand at 3, yet state 6004, which names the matched target, still has one row.
    run(6001, 11);
    run(6001, 11);
    EXPECT_EQ(zoneBlockRows(6057), 0);
    run(6001, 11);
    EXPECT_EQ(stateRows(6004), 1);
    EXPECT_EQ(state(6004), 11);
    EXPECT_EQ(state(13), 3);
    EXPECT_EQ(state(6018), 3);
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 6057;"),
              (std::vector<std::vector<int>>{{600, 1000}}))
        << "due on the third match only";

    run(6001, 99);
    EXPECT_EQ(state(6018), 3) << "a zone that is no target moves nothing";
    EXPECT_EQ(zoneBlockRows(6057), 1);
}

// Two counters run side by side. State 13 counts the two 6001 matches and ends at 2; state 6018
// also takes in the 6002 match and ends at 3, which is enough to schedule block 6057. For target
// 12 the mark of the first kind, 6006, gives way to 6007, while target 11 keeps its 6004.
TEST_F(ArcSolarWarTest, TheSecondKindOfMatchCountsOnlyTowardsTheThird)
{
    run(6000, 11);
    run(6000, 12);
    run(6001, 11);
    run(6001, 12);
    run(6002, 12);
    EXPECT_EQ(state(13), 2);
    EXPECT_EQ(state(6018), 3);
    EXPECT_EQ(stateRows(6006), 0) << "replaced by the second kind";
    EXPECT_EQ(state(6007), 12);
    EXPECT_EQ(state(6004), 11);
    EXPECT_EQ(zoneBlockRows(6057), 1);

    run(6012);
    EXPECT_EQ(state(6025), 1);
}

// Without the story zone the third match schedules nothing (the lookup's -1
// would make the block due in any zone), while the guide's recruit joins
// without the guide, with no home zone.
TEST_F(ArcSolarWarTest, WithoutTheStoryZoneOrTheGuideTheArcGoesOn)
{
    exec("DELETE FROM map.MapZone WHERE _id = 600;");
    run(6000, 11);
    for (int i = 0; i < 3; ++i) {
        run(6001, 11);
    }
    EXPECT_EQ(state(6018), 3);
    EXPECT_EQ(zoneBlockRows(6057), 0);

    run(6200);
    EXPECT_EQ(intRows("SELECT c.level, g.homeMapZoneId FROM GameCharacter g JOIN Character c ON c._id = "
                      "g.gameCharacterId WHERE g.storyCharacterId = 6201;"),
              (std::vector<std::vector<int>>{{4, -1}}));
    // This block is scheduled with zone -1 even when the story zone exists, so the missing zone
    // does not hold it back as it does block 6057.
    EXPECT_EQ(zoneBlockRows(6218), 1);
}

TEST_F(ArcSolarWarTest, TheFixerArrivesChangesSidesAndLeavesARecord)
{
    // The second call finds the fixer already there and must not add another row.
    run(6011);
    run(6011);
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 6000;"), 1);
    const int fixer = storyContact(6000);
    EXPECT_EQ(intRows("SELECT contactId, createdTurn, characterKnows, contactRep, faceId, factionId, mapZoneId FROM "
                      "GameContact WHERE _id = " + n(fixer) + ";"),
              (std::vector<std::vector<int>>{{40, 1000, 1, 30, 6000, 0, 600}}));
    EXPECT_EQ(intRows("SELECT traitId, characterKnows FROM GameContactTrait WHERE gameContactId = " + n(fixer) +
                      " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{42, 1}, {20, 1}, {28, 1}, {43, 1}}));
    EXPECT_EQ(scalar("SELECT blockId FROM GameBlockContact WHERE gameContactId = " + n(fixer) + " AND turn = -1;"),
              6000);

    // Faction and reputation are changed by hand so that the next codes have something to show:
    // 6024 turns the faction back to 0 along with the new type 77, and 6028 keeps the 45 in state
    // 10051 after the contact has gone.
    exec("UPDATE GameContact SET factionId = 4, contactRep = 45 WHERE _id = " + n(fixer) + ";");
    run(6024);
    EXPECT_EQ(intRows("SELECT contactId, factionId FROM GameContact WHERE _id = " + n(fixer) + ";"),
              (std::vector<std::vector<int>>{{77, 0}}));
    EXPECT_EQ(host.commits, 1);

    run(6028);
    EXPECT_EQ(host.contactsRemoved, std::vector<int>{fixer});
    EXPECT_EQ(state(10051), 45);
    run(6028);
    EXPECT_EQ(stateRows(10051), 1) << "nothing left to remove";
    run(6024);
    EXPECT_EQ(host.commits, 2) << "the commit happens with or without the fixer";
}

TEST_F(ArcSolarWarTest, TheAnniversaryTurnIsCopiedIntoTheQuestState)
{
    run(6023, 6031);
    // MIN over the condition is 1 when no row has a real turn, so null and 0 are both accepted.
    // With block 6064 not yet scheduled there is no turn to copy, but the row is made.
    EXPECT_EQ(intRows("SELECT COUNT(*), MIN(gameTurn IS NULL OR gameTurn = 0) FROM QuestState WHERE stateType = 6031;"),
              (std::vector<std::vector<int>>{{1, 1}}));
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (600, 6064, 1520);");
    // The second call finds block 6064 at turn 1520 and fills that in. A single row in the result
    // shows that the existing quest state was updated, not joined by another.
    run(6023, 6031);
    EXPECT_EQ(intRows("SELECT gameTurn FROM QuestState WHERE stateType = 6031;"),
              (std::vector<std::vector<int>>{{1520}}));
}

TEST_F(ArcSolarWarTest, FactionNineGainsWithOrWithoutItsPatron)
{
    // The patron starts with influence 40 and reputation 10. Code 6107 adds 20 to the reputation,
    // giving 30, and 6108 adds 10, giving 40.
    const int patron = contact(5, 9, 100, 40, 100, 500, 1, 10, 6100);
    run(6107);
    EXPECT_EQ(scalar("SELECT contactRep FROM GameContact WHERE _id = " + n(patron) + ";"), 30);
    EXPECT_GT(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(patron) + ";"), 40);
    run(6108);
    EXPECT_EQ(scalar("SELECT contactRep FROM GameContact WHERE _id = " + n(patron) + ";"), 40);
    EXPECT_EQ(host.getCharacterRank(9)->getRep(), 20);
    // With no contacts left, 6108 still adds its 10 to the rank of faction 9, from 20 to 30.
    exec("DELETE FROM GameContact;");
    run(6108);
    EXPECT_EQ(host.getCharacterRank(9)->getRep(), 30);
}

TEST_F(ArcSolarWarTest, TheGuidesRecruitJoinsAndTheTimedBlocksFollowUntilClosed)
{
    contact(6, 2, 100, 40, 100, 500, 1, 0, 6200);
    run(6200);
    EXPECT_EQ(scalar("SELECT gameTurn FROM QuestState WHERE stateType = 6206;"), 2040);
    EXPECT_EQ(scalar("SELECT c.level FROM GameCharacter g JOIN Character c ON c._id = g.gameCharacterId WHERE "
                     "g.storyCharacterId = 6201;"),
              4)
        << "half of a level-7 captain is below four";
    // Counted from turn 1000 the blocks fall due after 150, 420, 620, 1040 and 1580 turns. The
    // fourth shares turn 2040 with quest state 6206, and code 6201 has to clear the blocks and
    // that state together.
    EXPECT_EQ(intRows("SELECT blockId, mapZoneId, turn FROM GameBlockZone ORDER BY blockId;"),
              (std::vector<std::vector<int>>{
                  {6218, -1, 1150}, {6219, -1, 1420}, {6220, -1, 1620}, {6221, -1, 2040}, {6222, -1, 2580}}));
    run(6201);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockZone;"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState WHERE stateType = 6206;"), 0);
}

TEST_F(ArcSolarWarTest, AnOlderCaptainsRecruitIsHalfHisLevel)
{
    // Half of 12 is 6, above the floor of 4, so the half is used as it is.
    captain->setLevel(12);
    contact(6, 2, 100, 40, 100, 500, 1, 0, 6200);
    run(6200);
    EXPECT_EQ(scalar("SELECT c.level FROM GameCharacter g JOIN Character c ON c._id = g.gameCharacterId WHERE "
                     "g.storyCharacterId = 6201;"),
              6);
}

TEST_F(ArcSolarWarTest, OnlyTheMarkedShownStepsAreWithdrawnWithTheirSegments)
{
    exec("INSERT INTO GameMission (missionType) VALUES (6600);");
    // Must be read before the next insert, which would replace the last row id.
    const int mission = static_cast<int>(db.getDb()->lastRowId());
    struct Step {
        int preBlock;
        int knows;
    };
    // A step goes when its preBlockId is marked and characterKnows is not -1. So 6631 with 1 and
    // 6624 with 0 are withdrawn, 6624 with -1 stays because it is not shown, and 6000 stays
    // because it is not marked. Each step has its own segment, which leaves two segments.
    for (const Step& step : {Step{6631, 1}, Step{6624, 0}, Step{6624, -1}, Step{6000, 1}}) {
        exec("INSERT INTO GameMissionSegment (missionId) VALUES (" + n(mission) + ");");
        const int segment = static_cast<int>(db.getDb()->lastRowId());
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, mapZoneId, characterKnows, preBlockId) "
             "VALUES (" + n(mission) + ", " + n(segment) + ", 100, " + n(step.knows) + ", " + n(step.preBlock) + ");");
    }
    run(6605);
    EXPECT_EQ(intRows("SELECT preBlockId, characterKnows FROM GameMissionStep ORDER BY _id;"),
              (std::vector<std::vector<int>>{{6624, -1}, {6000, 1}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment;"), 2);
}

TEST_F(ArcSolarWarTest, TheSolarWarBreaksOutAndTheThirdSideCanPayForIt)
{
    run(6606);
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM GameConflict WHERE conflictType = 4;"), 1);
    EXPECT_EQ(intRows("SELECT factionId, factionId2, turnStarted FROM GameConflict;"),
              (std::vector<std::vector<int>>{{7, 3, 1000}}));
    const int ending = scalar("SELECT turnEnding FROM GameConflict;");
    const int score = scalar("SELECT factionScore FROM GameConflict;");
    const int score2 = scalar("SELECT factionScore2 FROM GameConflict;");
    // The end is drawn 1025 to 1524 turns after turn 1000, and the scores are drawn too, so ranges
    // are checked here.
    EXPECT_TRUE(ending >= 2025 && ending <= 2524) << ending;
    EXPECT_TRUE(score >= 55 && score <= 70) << score;
    EXPECT_TRUE(score2 >= 1 && score2 <= 10) << score2;
    EXPECT_EQ(host.shipsLogEntries, 1);

    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (6600, 1100);");
    // Argument 2 closes quest state 6600 but leaves the rank of faction 3 at 0; argument 3 costs
    // that rank 25.
    run(6607, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM QuestState WHERE stateType = 6600;"), 0);
    EXPECT_EQ(host.getCharacterRank(3)->getRep(), 0);
    run(6607, 3);
    EXPECT_EQ(host.getCharacterRank(3)->getRep(), -25);
}

TEST_F(ArcSolarWarTest, TheStrangerComesInTheGuiseTheStoryChose)
{
    run(10015);
    run(10015);
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 10015;"), 1);
    const int stranger = storyContact(10015);
    EXPECT_EQ(intRows("SELECT contactId, characterKnows, contactRep, mapZoneId, factionId, faceId FROM GameContact "
                      "WHERE _id = " + n(stranger) + ";"),
              (std::vector<std::vector<int>>{{76, 1, 0, 600, 4, 10010}}));
    EXPECT_EQ(intRows("SELECT traitId FROM GameContactTrait WHERE characterKnows = 0 AND gameContactId = " +
                      n(stranger) + " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{12}, {42}, {58}, {1}}));
    EXPECT_EQ(scalar("SELECT blockId FROM GameBlockContact WHERE gameContactId = " + n(stranger) + ";"), 10009);

    // The first stranger has to go, since a second arrival is skipped while one is present. State
    // 10011 then selects the other guise, with another faction, face and set of traits under the
    // same story id 10015.
    exec("DELETE FROM GameContact;");
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (10011, 1);");
    run(10015);
    const int other = storyContact(10015);
    EXPECT_EQ(intRows("SELECT factionId, faceId FROM GameContact WHERE _id = " + n(other) + ";"),
              (std::vector<std::vector<int>>{{1, 10011}}));
    EXPECT_EQ(intRows("SELECT traitId FROM GameContactTrait WHERE gameContactId = " + n(other) + " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{35}, {42}, {31}, {4}}));
}

}  // namespace
