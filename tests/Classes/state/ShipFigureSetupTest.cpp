/*
 * Checks how setUpShipFigureRows builds a ship figure from a saved game and the game data. The
 * fixture writes a ship and three members into the save; a test then changes rows with SQL, calls
 * setUp for a turn and compares the figure, or the rows written back, with what it put in. Changes
 * have to be made before setUp, as the figure is built from the rows found at that moment. Two ids
 * run through the tests: a member is looked up by its Character id, while its jobs and talents
 * hang on the _id of its GameCharacter row.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "support/SGOwnRows.h"

namespace {

// A ship with a worn-out captain (an officer of level 3 without job levels or
// talents), an officer of three jobs besides its primary one, and a hand.
class ShipFigureSetupTest : public gamedbtest::ShippedSaveTest {
protected:
    void SetUp() override
    {
        // The base class has to go first, since the lines below already write to the save through
        // db.
        ShippedSaveTest::SetUp();
        ship = gamedb::createShipDatabase(db, 1, 5, 5, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });
        data.openDatabase(false);
        // The captain has to be the first member added, because the crew's member 1 is taken as
        // captain; the assert catches a save that already holds characters.
        captain = addMember(1, 1, 3);
        ASSERT_EQ(captain, 1) << "the captain is the crew's member 1";
        officer = addMember(4, 1, 1);
        hand = addMember(9, 3, 1);
        // The officer's primary job type is looked up in the game data for the jobType 2 written
        // to its row below, so the tests do not depend on its value.
        primary = data.readJobConfigGroup2Option3(2);
        exec("UPDATE GameCharacter SET jobType = 2 WHERE gameCharacterId = " + std::to_string(officer) + ";");
        // Three jobs besides the primary one, in the order the save reads them (by name).
        for (int i = 0; i < 3; ++i) {
            others[i] = scalar("SELECT jobType FROM data.Job WHERE jobLevel = 1 AND jobType <> " +
                               std::to_string(primary) + " GROUP BY jobType ORDER BY jobName ASC LIMIT 1 OFFSET " +
                               std::to_string(i) + ";");
        }
        // The rows go in out of name order on purpose, so a reader that took insertion order would
        // report others[2] as the second job. They are stored under the Character id, which works
        // because the officer's GameCharacter row starts with the same _id.
        for (int jobType : {primary, others[2], others[0], others[1]}) {
            exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (" + std::to_string(officer) + ", " +
                 std::to_string(jobType) + ", 1);");
        }
    }
    void TearDown() override
    {
        // The game data is closed before the base class takes the save down.
        data.closeDatabase();
        ShippedSaveTest::TearDown();
    }

    // The member's gameCharacterId.
    int addMember(int characterId, int crewType, int level)
    {
        KVECharacterModel* character = KVECharacterModel::create();
        // This id picks the member's kind, not its row; the row's id is what insertCharacter
        // returns.
        character->setCharacterId(characterId);
        // Health and spirit of 10 are low enough to count as worn out and leave room for a rest to
        // show.
        character->setHealth(10);
        character->setSpirit(10);
        character->setLevel(level);
        const int id = sgtest::ownRows([&] { return db.insertCharacter(character); });
        // gameCharacterId points at the Character row. The new row's own _id is left to the
        // database, and further jobs and talents refer to that one.
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, displayName, attStrength, "
             "attFortitude, attWisdom, attResilience) VALUES (" +
             std::to_string(id) + ", " + std::to_string(ship) + ", " + std::to_string(crewType) + ", 'M', 5, 5, 5, 5);");
        return id;
    }
    // Not the GoogleTest hook SetUp, despite the name: this builds a new figure from the current
    // rows, and a test may call it several times.
    KVMapShipSprite* setUp(int turn)
    {
        int sides = 46;
        return setUpShipFigureRows(db, data, turn, 40, 30, sides);
    }
    int column(const char* name, int id)
    {
        return scalar(std::string("SELECT ") + name + " FROM Character WHERE _id = " + std::to_string(id) + ";");
    }

    CCGDataDb data;
    int ship = 0;
    int captain = 0;
    int officer = 0;
    int hand = 0;
    int primary = 0;
    int others[3] = {0, 0, 0};
};

TEST_F(ShipFigureSetupTest, TheFirstTurnRestsTheWholeCrewAndNoOtherTurnDoes)
{
    // Turns 34 and 36 go before 35, because the rest on turn 35 is written back to the Character
    // rows and the checks for 10 would then fail.
    for (int turn : {34, 36}) {
        KVMapShipSprite* figure = setUp(turn);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(column("health", hand), 10) << "turn " << turn;
        EXPECT_EQ(figure->getLowHealthCount(), 3);
    }
    KVMapShipSprite* figure = setUp(35);
    ASSERT_NE(figure, nullptr);
    for (int id : {captain, officer, hand}) {
        KVEGameCharacterModel* member = figure->getCrewMember(id);
        ASSERT_NE(member, nullptr);
        EXPECT_GT(member->getHealth(), 10);
        // The figure and the saved row have to agree, so the rest is stored and not just shown.
        EXPECT_EQ(column("health", id), member->getHealth());
        EXPECT_EQ(column("spirit", id), member->getSpirit());
    }
    // The crew's average morale the figure shows is the rested crew's.
    EXPECT_EQ(figure->getAverageSpirit(),
              scalar("SELECT CAST(AVG(spirit) AS INTEGER) FROM Character WHERE _id IN (" + std::to_string(captain) +
                     ", " + std::to_string(officer) + ", " + std::to_string(hand) + ");"));
    EXPECT_GT(figure->getAverageSpirit(), 10);
}

// Every member's maxima come from its own kind: the captain's, a hired hand's,
// a creature's, a member of another kind; a kind the data does not list
// counts as the generic one.
TEST_F(ShipFigureSetupTest, EachMemberIsOfItsOwnKindAndAnUnlistedKindIsTheGenericOne)
{
    // Together with the fixture's members, these cover character ids 1, 2, 4, 7 and 9. The hand
    // was made with 9, which the data does not list, so it is expected to be of kind 2 like the
    // hired one.
    const int human = addMember(1, 3, 1);
    const int hired = addMember(2, 3, 1);
    const int creature = addMember(7, 3, 1);
    KVMapShipSprite* figure = setUp(35);
    ASSERT_NE(figure, nullptr);
    const struct {
        int member;
        int kind;
    } cases[] = {{captain, 1}, {human, 1}, {hired, 2}, {creature, 7}, {officer, 4}, {hand, 2}};
    for (const auto& c : cases) {
        KVEGameCharacterModel* member = figure->getCrewMember(c.member);
        ASSERT_NE(member, nullptr);
        ASSERT_NE(member->getCharacterType(), nullptr) << "member " << c.member;
        EXPECT_EQ(member->getCharacterType()->getId(), c.kind) << "member " << c.member;
        // Turn 35 rests the crew, which brings the saved health up to the maximum, so this also
        // shows that the maximum was worked out before the rest was applied.
        EXPECT_EQ(column("health", c.member), member->getMaxHealth()) << "member " << c.member;
    }
}

TEST_F(ShipFigureSetupTest, TheMapsFigureFindsItsHoldByTheShipsRow)
{
    // The cargo row is keyed by the ship's row id. The sum is then asked for with the id the
    // figure reports, so a figure carrying another id would not give 14.
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", 26, 3, 14, 0);");
    KVMapShipSprite* figure = setUp(36);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getShipId(), ship);
    EXPECT_EQ(gamedb::sumShipCargoCount(db, figure->getShipId()), 14) << "the cargo aboard, as the windfalls count it";
}

TEST_F(ShipFigureSetupTest, JobsBesidesThePrimaryOneAreTheSecondAndThirdAFourthIsLeft)
{
    KVMapShipSprite* figure = setUp(100);
    ASSERT_NE(figure, nullptr);
    KVEGameCharacterModel* member = figure->getCrewMember(officer);
    ASSERT_NE(member, nullptr);
    // Proves that the data really has a third further job; without it, the claim that one is left
    // out would be empty.
    ASSERT_GT(others[2], 0);
    EXPECT_EQ(member->getJobType2(), others[0]);
    EXPECT_EQ(member->getJobType3(), others[1]);
    // Four rows of level 1 make 4: the primary job counts, and so does the job that got no place
    // on the member.
    EXPECT_EQ(member->getJobLevelTotal(), 4);
    EXPECT_EQ(figure->getCrewMember(hand)->getJobType2(), 0) << "a hand has no further jobs";
}

TEST_F(ShipFigureSetupTest, FurtherJobsAreReadByTheMembersOwnRowNotItsCharacterRow)
{
    // The officer's GameCharacter row moved to an id of its own; its job rows follow it.
    const std::string id = std::to_string(officer);
    // After this the officer's Character id and its own row's id differ, which they do not in the
    // fixture, so a lookup by the wrong one finds no jobs. getCrewMember still takes the Character
    // id.
    exec("UPDATE GameCharacter SET _id = 50 WHERE gameCharacterId = " + id + ";");
    exec("UPDATE GameJob SET gameCharacterId = 50 WHERE gameCharacterId = " + id + ";");
    KVMapShipSprite* figure = setUp(100);
    ASSERT_NE(figure, nullptr);
    KVEGameCharacterModel* member = figure->getCrewMember(officer);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getJobType2(), others[0]);
    EXPECT_EQ(member->getJobType3(), others[1]);
}

// Talents and job levels are the member's own row's; rows left under its
// Character id (which names no GameCharacter row any more) count for nothing.
TEST_F(ShipFigureSetupTest, TalentsAndJobLevelsAreCountedByTheMembersOwnRow)
{
    const std::string id = std::to_string(officer);
    exec("UPDATE GameCharacter SET _id = 50 WHERE gameCharacterId = " + id + ";");
    exec("UPDATE GameJob SET gameCharacterId = 50 WHERE gameCharacterId = " + id + ";");
    // Two talents go under the moved row 50 and one decoy under the old id; counting the decoy
    // would give 3.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel) VALUES (50, 171, 1), (50, 37, 1), (" + id +
         ", 207, 1);");
    // A decoy of level 9 under the old id: the total has to stay at 4, and reading this row
    // instead or as well would give 9 or 13.
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (" + id + ", " + std::to_string(primary) +
         ", 9);");
    KVMapShipSprite* figure = setUp(100);
    ASSERT_NE(figure, nullptr);
    KVEGameCharacterModel* member = figure->getCrewMember(officer);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getTalentCount(), 2);
    EXPECT_EQ(member->getJobLevelTotal(), 4);
}

// The crew's skills at their posts are the ship's sum of its members' jobs:
// a member broken in spirit and the jobs that serve no ship post count for
// nothing, and each job is found by the member's own row.
TEST_F(ShipFigureSetupTest, TheCrewsSkillsAreTheShipsSumOfItsFitMembersJobs)
{
    // The fixture's job rows would add to the sums, so they go first.
    exec("DELETE FROM GameJob;");
    // A job made up for the test, with ship skills of 7 that would be plain to see in the sums if
    // its post were counted.
    exec("INSERT INTO data.Job (jobName, jobType, jobLevel, skShipOps, skRepair, enabled) VALUES "
         "('Quartermaster', 35, 1, 7, 7, 1);");
    // The fixture's spirit of 10 would leave the whole crew out. At 60 a member counts, at 25 it
    // does not.
    exec("UPDATE Character SET spirit = 60;");
    exec("UPDATE Character SET spirit = 25 WHERE _id = " + std::to_string(hand) + ";");
    // The officer's row takes an id its Character row does not have.
    exec("UPDATE GameCharacter SET _id = 60 WHERE gameCharacterId = " + std::to_string(officer) + ";");
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (60, 3, 2), (60, 35, 1);");
    // The hand's job is stored under its own row's _id, so its absence from the sum is due to its
    // spirit and not to a job that could not be found.
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) SELECT _id, 3, 3 FROM GameCharacter WHERE "
         "gameCharacterId = " + std::to_string(hand) + ";");
    const int shipOps = scalar("SELECT skShipOps FROM data.Job WHERE jobType = 3 AND jobLevel = 2;");
    const int repair = scalar("SELECT skRepair FROM data.Job WHERE jobType = 3 AND jobLevel = 2;");
    // With a skill of 0 the comparison below would pass even if no job had been counted.
    ASSERT_GT(shipOps, 0);
    // Turn 100 rests nobody, so the spirits set above are still in force when the skills are
    // summed.
    KVMapShipSprite* figure = setUp(100);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getCrewJobSkills()->getSkShipOps(), shipOps)
        << "the officer's ship job only; the hand at spirit 25 and the quartermaster's post are left out";
    EXPECT_EQ(figure->getCrewJobSkills()->getSkRepair(), repair);
}

TEST_F(ShipFigureSetupTest, MembersWhoseLevelAllowsMoreJobLevelsOrTalentsAreReady)
{
    int expected = 0;
    for (int id : {captain, officer, hand}) {
        const int level = column("level", id);
        const int crewType = scalar("SELECT crewTypeId FROM GameCharacter WHERE gameCharacterId = " +
                                    std::to_string(id) + ";");
        // The officer's four jobs of level 1 from the fixture; the others have none. No member has
        // talents, so any talent allowed by the level makes it ready.
        const int jobLevels = id == officer ? 4 : 0;
        KVECharacterLevelModel* row = data.readCharacterLevel(level, crewType);
        // A null row or one with id -1 means that the level is not in the data, and such a member
        // is not counted. The condition adds 1 or 0.
        expected += row != nullptr && row->getId() != -1 && (row->getJob() > jobLevels || row->getTalent() > 0);
    }
    ASSERT_GT(expected, 0) << "the fixture's captain has a level with jobs or talents to gain";
    EXPECT_EQ(setUp(100)->getLevelReadyCount(), expected);
}

TEST_F(ShipFigureSetupTest, CaptainTraitsWithAShipEffectActOnTheShip)
{
    // The effect is picked from the data, so the test needs no particular effect id.
    const int effectId = scalar("SELECT MIN(_id) FROM data.ShipEffect WHERE _id > 0;");
    ASSERT_GT(effectId, 0);
    KVMapShipSprite* plain = setUp(100);
    // The count without the trait is taken first, so the test does not depend on how many effects
    // the ship has by itself.
    const unsigned before = plain->getEffects()->count();
    // A negative characterEffectId names a ship effect by its positive id; a positive one, as in
    // the test further down, names a character effect.
    exec("INSERT INTO data.Trait (_id, characterEffectId) VALUES (9901, -" + std::to_string(effectId) + ");");
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
         std::to_string(captain) + ", 9901, 1);");
    // The officer gets the same trait as a counter-check: if it acted on the ship too, the count
    // would rise by 2.
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
         std::to_string(officer) + ", 9901, 1);");
    KVMapShipSprite* figure = setUp(100);
    EXPECT_EQ(figure->getEffects()->count(), before + 1) << "the captain's trait only";
    EXPECT_TRUE(figure->getCaptain()->hasTrait(9901));
}

}  // namespace

namespace {

TEST_F(ShipFigureSetupTest, EachMembersTraitEffectsAddToItsOwnEffectsOnly)
{
    // The positive 1 is a character effect, so it goes to the member and not to the ship. Its
    // ranged attack bonus of 2, expected below, comes from the game data.
    exec("INSERT INTO data.Trait (_id, characterEffectId) VALUES (9902, 1);");
    // The trait is stored with characterKnows 0, so the member does not know of it.
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
         std::to_string(officer) + ", 9902, 0);");
    KVMapShipSprite* figure = setUp(100);
    ASSERT_NE(figure, nullptr);
    KVEGameCharacterModel* member = figure->getCrewMember(officer);
    ASSERT_NE(member->getEffects(), nullptr);
    EXPECT_EQ(member->getEffects()->count(), 1u) << "a hidden trait acts too";
    EXPECT_EQ(member->getEffectTotal()->getRangedAttackBonus(), 2);
    // A member without effects has an empty list, not a null one.
    EXPECT_EQ(figure->getCrewMember(hand)->getEffects()->count(), 0u);
}

}  // namespace
