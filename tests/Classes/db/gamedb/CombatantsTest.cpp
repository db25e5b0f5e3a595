// The fighters of pending crew fights: stored per side and slot, moved and
// given initiative within their own fight, counted and removed.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/db/gamedb/CrewSaveFixture.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Crew.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"

using namespace gamedbtest;

namespace {

// Stores fighters as rows that tie a character to a pending fight, a side and a slot, and checks
// that changes stay inside the fight they are meant for. addCombatant writes the rows, the gamedb
// functions count, move or delete them, and whole-table queries compare everything that is left.
// One character may stand in several pending fights at once, so an update needs the fight id as
// well as the character.
class CombatantsTest : public CrewSaveTest {
protected:
    // Side -1 is the players' and side 1 the enemy's. An initScore of -1 means that initiative has
    // not been rolled, which is how each fighter starts. The new row's id is returned.
    int addCombatant(int pendingId, int member, int slot, int side, int fromShip = -1)
    {
        KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
        row->setGameCombatPendingId(pendingId);
        row->setCombatType(2);
        row->setGameCharacterId(member);
        row->setSlot(slot);
        row->setCharacterPlayerId(side);
        row->setFromCombatShipId(fromShip);
        row->setInitScore(-1);
        return gamedb::insertGameCombatCharacter(db, row);
    }
};

TEST_F(CombatantsTest, GeneratedEnemySideWithoutPlayersCountsPerSide)
{
    std::vector<int> ids;
    for (int slot = 0; slot < 4; ++slot) {
        ids.push_back(addCombatant(7, addMember({.ship = -1}), slot, 1));
    }
    // Ascending ids with a first one above 0 mean that all are valid. They also make the ORDER BY
    // _id below list the slots as 0 to 3.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()) && ids.front() > 0);
    EXPECT_EQ(intRows("SELECT gameCombatPendingId, combatType, slot, characterPlayerId, fromCombatShipId, initScore "
                      "FROM GameCombatCharacter ORDER BY _id;"),
              (std::vector<std::vector<int>>{{7, 2, 0, 1, -1, -1}, {7, 2, 1, 1, -1, -1}, {7, 2, 2, 1, -1, -1},
                                             {7, 2, 3, 1, -1, -1}}));

    struct Case {
        int pending;
        int side;
        int count;
    };
    // Fight 7 has four enemies and no players, and fight 8 has no rows. The count must therefore
    // filter on both fight and side.
    for (const Case& c : {Case{7, -1, 0}, Case{7, 1, 4}, Case{8, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.pending << "/" << c.side);
        EXPECT_EQ(gamedb::countGameCombatCharacter(db, c.pending, c.side), c.count);
    }

    const int hero = addMember();
    // Slot 1 is already taken by an enemy in this fight. The hero can use it too, because he is on
    // the other side.
    addCombatant(7, hero, 1, -1, 1);
    EXPECT_EQ(gamedb::countGameCombatCharacter(db, 7, -1), 1) << "now the fight itself opens";
}

TEST_F(CombatantsTest, SlotAndInitiativeChangeOnlyInTheFightAtHand)
{
    const int hero = addMember();
    const int mate = addMember();
    // The hero stands in fights 1 and 2, so an update that looked only at his character id would
    // change both rows.
    addCombatant(1, hero, 1, -1, 1);
    addCombatant(2, hero, 2, -1, 1);
    addCombatant(2, mate, 3, -1, 1);

    sg::SGArray* fighters = gamedb::readGameCharactersByCombat(db, 2);
    ASSERT_EQ(fighters->count(), 2u);
    auto* first = static_cast<KVEGameCharacterModel*>(fighters->objectAtIndex(0));
    ASSERT_EQ(first->getGameCharacterId(), hero);
    EXPECT_EQ(first->getInitScore(), -1) << "not rolled yet";
    first->setSlot(0);
    first->setInitScore(14);
    EXPECT_EQ(gamedb::updateGameCombatCharacterSlot(db, first, 2), 1);
    EXPECT_EQ(intRows("SELECT gameCombatPendingId, gameCharacterId, slot, initScore FROM GameCombatCharacter "
                      "ORDER BY _id;"),
              (std::vector<std::vector<int>>{{1, hero, 1, -1}, {2, hero, 0, 14}, {2, mate, 3, -1}}))
        << "his place in the other pending fight stays";

    // The fight comes from the third argument. He has no row in fight 3, so nothing is written and
    // 0 comes back.
    EXPECT_EQ(gamedb::updateGameCombatCharacterSlot(db, first, 3), 0) << "a fight he is not in";
    sg::SGArray* again = gamedb::readGameCharactersByCombat(db, 2);
    EXPECT_EQ((column<KVEGameCharacterModel>(again, &KVEGameCharacterModel::getSlot)), (std::vector<int>{0, 3}));
    EXPECT_EQ((column<KVEGameCharacterModel>(again, &KVEGameCharacterModel::getInitScore)),
              (std::vector<int>{14, -1}));
}

TEST_F(CombatantsTest, RemovalOfOneFightOrOneFighter)
{
    const int hero = addMember();
    const int mate = addMember();
    const int enemy = addMember({.ship = -1});
    addCombatant(1, hero, 1, -1, 1);
    addCombatant(1, enemy, 0, 1);
    addCombatant(2, hero, 1, -1, 1);
    addCombatant(2, mate, 2, -1, 1);

    // The delete by character crosses fights: the hero had one row in fight 1 and one in fight 2.
    EXPECT_EQ(gamedb::deleteGameCombatCharacter(db, hero), 2) << "his rows in every pending fight";
    EXPECT_EQ(gamedb::deleteGameCombatCharacter(db, hero), 0);
    // Fight 1 began with two rows. The hero's is already gone, so only the enemy's is left to
    // delete and the result is 1.
    EXPECT_EQ(gamedb::deleteGameCombatCharacterAll(db, 1), 1);
    EXPECT_EQ(intRows("SELECT gameCombatPendingId, gameCharacterId FROM GameCombatCharacter;"),
              (std::vector<std::vector<int>>{{2, mate}}))
        << "the other fight's rows stay";
    EXPECT_EQ(gamedb::deleteGameCombatCharacterAll(db, 9), 0);
    EXPECT_EQ(scalar("SELECT COUNT(_id) FROM Character;"), 3) << "the characters themselves stay";
}

}  // namespace
