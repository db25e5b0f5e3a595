// Counting a crew's jobs and talents, and picking ready talents of an action
// type for a game action or for one side of a crew fight.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Classes/db/gamedb/CrewSaveFixture.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/TalentPicks.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVETalentModel.h"

using namespace gamedbtest;

namespace {

// The seeded Talent rows carry 13 on types 100 and 101 and 29 on type 102, so a query for one
// action must leave out the other's talents.
constexpr int kRecruit = 13;
constexpr int kOnInit = 29;

// Seeds the static Talent table for each test, while the tests add the learned GameTalent rows
// themselves. A learned row names a type and a level, and that pair selects the Talent row with
// its cooldown, action and name.
class TalentPicksTest : public CrewSaveTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, because the insert below needs the open save with its data
        // schema.
        CrewSaveTest::SetUp();
        // Talent 100 has two levels; 101 and 102 one each. Action 13 is
        // recruiting, 29 the initiative roll of a crew fight.
        exec("INSERT INTO data.Talent (_id, talentType, talentLevel, actionType, cooldown, targetType, jobType, "
             "jobLevel, talentName) VALUES (1, 100, 1, 13, 10, 'FRIEND_CREW', 4, 1, 'Silver Tongue'), "
             "(2, 100, 2, 13, 5, 'FRIEND_CREW', 4, 3, 'Golden Tongue'), (3, 101, 1, 13, 0, NULL, 5, 1, 'Recruiter'), "
             "(4, 102, 1, 29, 0, 'TARGET_SELF', 6, 1, 'Quick Draw'), (5, 103, 1, -1, 2, 'ENEMY_CREW', 6, 1, 'Stab');");
    }

    // Enters one crew member into a crew fight. The side is stored as the character's player id;
    // the tests use -1 for the hero's side and 1 for the enemy's.
    void fight(int pendingId, int member, int side)
    {
        KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
        row->setGameCombatPendingId(pendingId);
        row->setCombatType(2);
        row->setGameCharacterId(member);
        row->setCharacterPlayerId(side);
        row->setInitScore(-1);
        gamedb::insertGameCombatCharacter(db, row);
    }
};

TEST_F(TalentPicksTest, ShipWithoutReadyTalentGivesAnEmptyModelNotNull)
{
    addShip(1);
    const int member = addMember();
    // The talent is ready again from turn 105 + 10 = 115, so the reads at turn 110 must not find
    // it.
    addTalent(member, 100, 1, 105);  // used 5 turns ago, cooldown 10

    // The single pick reports "nothing found" as a model with id -1, so a caller has to test the
    // id and not the pointer. The list reader answers the same case with an empty array and the
    // counters with 0.
    KVETalentModel* none = gamedb::readShipTalentRandomByAction(db, 110, kRecruit, 1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getTalentName(), "");
    EXPECT_EQ(gamedb::readShipTalentsRandomByAction(db, 110, kRecruit, 1)->count(), 0u);
    EXPECT_EQ(gamedb::countGameTalentByTypeCooldown(db, kRecruit, 1, 110), 0);
    EXPECT_EQ(gamedb::readShipTalentRandomByAction(db, 110, kRecruit, 5)->getId(), -1) << "a ship without crew";
    EXPECT_EQ(gamedb::countGameTalentByGameAction(db, kRecruit, 5), 0);
}

TEST_F(TalentPicksTest, ReadinessIsTheUsedTurnAtMostTheTurnLessTheCooldown)
{
    const int member = addMember();
    struct Case {
        int usedTurn;
        bool ready;  // at turn 110, cooldown 10
    };
    // At turn 110 with cooldown 10 the limit is 110 - 10 = 100. A talent used in turn 100 is just
    // ready, one used in 101 is not, and -1000 lies far below the limit.
    for (const Case& c : {Case{100, true}, Case{101, false}, Case{-1000, true}, Case{110, false}}) {
        SCOPED_TRACE(c.usedTurn);
        // Each case needs the table to itself: the row used in turn 100 would still be ready in
        // the next case and make its count 1 instead of 0.
        exec("DELETE FROM GameTalent;");
        const int row = addTalent(member, 100, 1, c.usedTurn);
        EXPECT_EQ(gamedb::countGameTalentByTypeCooldown(db, kRecruit, 1, 110), c.ready ? 1 : 0);
        KVETalentModel* pick = gamedb::readShipTalentRandomByAction(db, 110, kRecruit, 1);
        EXPECT_EQ(pick->getId(), c.ready ? row : -1);
        EXPECT_EQ(gamedb::readShipTalentsRandomByAction(db, 110, kRecruit, 1)->count(), c.ready ? 1u : 0u);
    }
}

TEST_F(TalentPicksTest, APickCarriesTheTalentRowItsOwnerAndTheLevelsData)
{
    const int member = addMember();
    // Learned at level 2, so the join must take Talent row 2, with cooldown 5 and job level 3, and
    // not row 1 of the same type.
    const int row = addTalent(member, 100, 2, 50);
    KVETalentModel* pick = gamedb::readShipTalentRandomByAction(db, 200, kRecruit, 1);
    EXPECT_EQ(pick->getId(), row) << "the GameTalent row, standing first in the join";
    EXPECT_EQ(pick->getGameTalentId(), row);
    EXPECT_EQ(pick->getGameCharacterId(), member);
    EXPECT_EQ(pick->getTalentType(), 100);
    EXPECT_EQ(pick->getTalentLevel(), 2);
    EXPECT_EQ(pick->getTalentName(), "Golden Tongue") << "the Talent row of the talent's level";
    EXPECT_EQ(pick->getCooldown(), 5);
    EXPECT_EQ(pick->getJobLevel(), 3);
    EXPECT_EQ(pick->getTargetType(), "FRIEND_CREW");
    EXPECT_EQ(pick->getTalentUsedTurn(), 0) << "not read";
    EXPECT_EQ(pick->getJobLevelData(), 0);

    // This read goes by the GameTalent row id and takes no turn, so readiness plays no part in it.
    KVETalentModel* byId = gamedb::readTalent(db, row);
    EXPECT_EQ(byId->getId(), row);
    EXPECT_EQ(byId->getGameTalentId(), row);
    EXPECT_EQ(byId->getGameCharacterId(), member);
    EXPECT_EQ(byId->getTalentName(), "Golden Tongue");

    EXPECT_EQ(gamedb::readTalent(db, row + 50)->getId(), -1) << "no GameTalent row";
    // Type 100 exists at levels 1 and 2 only. A learned row at level 9 finds no partner in the
    // join and reads like a missing one.
    EXPECT_EQ(gamedb::readTalent(db, addTalent(member, 100, 9))->getId(), -1) << "no Talent row of its level";
    const int noTarget = addTalent(member, 101, 1);
    EXPECT_EQ(gamedb::readTalent(db, noTarget)->getTargetType(), "") << "NULL text reads empty";
}

TEST_F(TalentPicksTest, EveryReadyRowIsPickedAboutEquallyOften)
{
    const int one = addMember();
    const int two = addMember();
    // The ids rise in the order of the inserts, so this list can be compared directly with the
    // sorted column at the end of the test.
    const std::vector<int> rows = {addTalent(one, 100, 1), addTalent(one, 101, 1), addTalent(two, 100, 2)};
    addTalent(addMember({.ship = 2}), 101, 1);  // another ship's

    std::map<int, int> picked;
    constexpr int kPicks = 300;
    for (int i = 0; i < kPicks; ++i) {
        ++picked[gamedb::readShipTalentRandomByAction(db, 500, kRecruit, 1)->getId()];
    }
    // The size is checked before the map is indexed below, since operator[] would add a missing
    // row with count 0. Three keys also show that neither -1 nor the other ship's talent was ever
    // drawn.
    ASSERT_EQ(picked.size(), 3u);
    // With 300 draws at a chance of one in three, the standard deviation is the root of 300 x 1/3
    // x 2/3, about 8.2, so 50 off the mean of 100 is about six of them.
    for (int row : rows) {
        SCOPED_TRACE(row);
        // About 100 each; the bounds lie six standard deviations out.
        EXPECT_GT(picked[row], 50);
        EXPECT_LT(picked[row], 150);
    }
    EXPECT_EQ((sortedColumn<KVETalentModel>(gamedb::readShipTalentsRandomByAction(db, 500, kRecruit, 1),
                                            &KVETalentModel::getId)),
              rows);
}

TEST_F(TalentPicksTest, CountsOfJobsAndTalentsCoverTheShipsCrewOnly)
{
    const int a = addMember();
    const int b = addMember();
    const int elsewhere = addMember({.ship = 2});
    addJob(a, 4, 2);
    addJob(b, 4, 1);
    addJob(b, 5, 1);
    addJob(elsewhere, 4, 1);
    addTalent(a, 100, 1, 900);
    addTalent(b, 100, 2, -1000);
    addTalent(b, 101, 1);
    addTalent(b, 102, 1);
    addTalent(elsewhere, 100, 1);
    // A talent whose owner has no crew row is in no ship's count.
    exec("INSERT INTO Character (characterId) VALUES (2);");
    // The last row id is the new character's only until the next insert. It is read as an
    // argument, before addTalent writes its own row.
    addTalent(static_cast<int>(db.getDb()->lastRowId()), 100, 1);

    // Job type 4 is held by both members at different levels, and both count; the holder on ship 2
    // does not.
    EXPECT_EQ(gamedb::countGameJobByType(db, 4, 1), 2);
    EXPECT_EQ(gamedb::countGameJobByType(db, 5, 1), 1);
    EXPECT_EQ(gamedb::countGameJobByType(db, 6, 1), 0);
    EXPECT_EQ(gamedb::countGameTalentByTalentType(db, 100, 1), 2) << "at every level";
    EXPECT_EQ(gamedb::countGameTalentByTalentType(db, 100, 2), 1);
    // The three are type 100 of both members and type 101 of the second. Type 102 has action 29
    // and is counted by the next check.
    EXPECT_EQ(gamedb::countGameTalentByGameAction(db, kRecruit, 1), 3)
        << "ready or not, each talent once although its type has two levels";
    EXPECT_EQ(gamedb::countGameTalentByGameAction(db, kOnInit, 1), 1);
    // At turn 905 the limit for cooldown 10 is 895, below the use in turn 900, so two of the three
    // remain. At turn 910 the limit reaches 900 and the third is ready again.
    EXPECT_EQ(gamedb::countGameTalentByTypeCooldown(db, kRecruit, 1, 905), 2)
        << "the one used in turn 900 is cooling down";
    EXPECT_EQ(gamedb::countGameTalentByTypeCooldown(db, kRecruit, 1, 910), 3);
}

TEST_F(TalentPicksTest, InitiativeTalentsComeFromOneSideOfTheFightAtHand)
{
    const int hero = addMember();
    const int mate = addMember();
    const int enemy = addMember({.ship = -1});
    const int heroQuick = addTalent(hero, 102, 1);
    const int mateQuick = addTalent(mate, 102, 1);
    // The id is not kept; being the very next insert, the row is expected as mateQuick + 1 below.
    addTalent(mate, 102, 1, 20);  // used this turn: cooldown 0, so ready
    const int enemyQuick = addTalent(enemy, 102, 1);
    addTalent(hero, 100, 1);  // another action type
    fight(4, hero, -1);
    fight(4, mate, -1);
    fight(4, enemy, 1);
    // This row tests the filter on the fight: a join on the member alone would return the hero's
    // talent twice.
    fight(3, hero, -1);  // an older pending fight he also stands in

    sg::SGArray* players = gamedb::readTalentProcCombat(db, 20, kOnInit, -1, 4);
    // The ids are sorted before the comparison, so the test does not depend on the order of the
    // result.
    EXPECT_EQ((sortedColumn<KVETalentModel>(players, &KVETalentModel::getId)),
              (std::vector<int>{heroQuick, mateQuick, mateQuick + 1}))
        << "each talent once, though the hero stands in two fights";
    for (sg::SGObject* object : *players) {
        auto* talent = static_cast<KVETalentModel*>(object);
        EXPECT_EQ(talent->getGameTalentId(), talent->getId());
        EXPECT_EQ(talent->getTargetType(), "TARGET_SELF");
    }
    EXPECT_EQ((column<KVETalentModel>(gamedb::readTalentProcCombat(db, 20, kOnInit, 1, 4), &KVETalentModel::getId)),
              (std::vector<int>{enemyQuick}));
    // Fight 3 holds the hero alone on side -1, so the mate's two talents drop out although he is
    // on the same ship.
    EXPECT_EQ((column<KVETalentModel>(gamedb::readTalentProcCombat(db, 20, kOnInit, -1, 3), &KVETalentModel::getId)),
              (std::vector<int>{heroQuick}));
    EXPECT_EQ(gamedb::readTalentProcCombat(db, 20, kOnInit, -1, 9)->count(), 0u);
}

}  // namespace
