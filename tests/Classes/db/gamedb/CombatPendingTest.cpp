// Pending combats in a real save: the current one by highest id, counts,
// the state moves of the combat screens, removal, and rows from before the
// last schema upgrade.
#include <gtest/gtest.h>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVEGameCombatPendingModel.h"

using namespace gamedbtest;

namespace {

// Takes pending combats through their whole life in a real save: insert, read, update, mark and
// delete. The current combat is not stored anywhere; it is the row with the highest id, so finding
// it takes readMaxGameCombatPendingId and then readGameCombatPendingById. Most tests insert the
// model from shipCombat, change it or its row, and read a fresh model to see what the table holds.
// Writers report the number of rows they touched, and 0 means that no row had the id.
class CombatPendingTest : public OpenSaveTest {
protected:
    // A ship combat as a story block starts it; fields numbered so that any
    // swap of two columns shows.
    KVEGameCombatPendingModel* shipCombat(int shipId)
    {
        KVEGameCombatPendingModel* p = KVEGameCombatPendingModel::create();
        p->setCombatType(1);
        p->setCombatShipId(shipId);
        p->setMissionStepId(3);
        p->setCombatTurn(0);
        p->setCombatState(-1);
        p->setCompartmentId(6);
        p->setCombatRange(5);
        p->setCombatFactionId(8);
        p->setHostilityIndex(-100);
        p->setAiType(3);
        p->setResTypeId(11);
        p->setResAltTypeId(12);
        p->setWinBlockId(4226);
        p->setLossBlockId(4227);
        p->setDrawBlockId(15);
        p->setPreBlockId(16);
        p->setCombatVisualId(17);
        p->setResAltTypeId2(18);
        return p;
    }
};

TEST_F(CombatPendingTest, EmptyTableHasNoCurrentCombat)
{
    // Inserted rows get ids above 0, so a highest id of 0 can stand for no combat at all.
    EXPECT_EQ(gamedb::readMaxGameCombatPendingId(db), 0);
    EXPECT_EQ(gamedb::countGameCombatPending(db), 0);
    sg::SGArray* all = gamedb::readGameCombatPendings(db);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->count(), 0u);

    // A missing row gives a model with id -1 and its other fields at 0. The zeros matter, because
    // a column that is NULL in an existing row reads -1 instead.
    KVEGameCombatPendingModel* none = gamedb::readGameCombatPendingById(db, 1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getCombatType(), 0);
    EXPECT_EQ(none->getResAltTypeId2(), 0);
}

TEST_F(CombatPendingTest, InsertWritesEveryColumnAndReadsItBack)
{
    const int id = gamedb::insertGameCombatPending(db, shipCombat(40));
    EXPECT_GT(id, 0);
    KVEGameCombatPendingModel* p = gamedb::readGameCombatPendingById(db, id);
    // The two arrays pair up by position, and the loop prints the index when a pair differs. A new
    // column needs an entry at the same place in both arrays and a higher bound than 19.
    const int expected[] = {id, 1, 40, 3, 0, -1, 6, 5, 8, -100, 3, 11, 12, 4226, 4227, 15, 16, 17, 18};
    const int got[] = {p->getId(),           p->getCombatType(),     p->getCombatShipId(),   p->getMissionStepId(),
                       p->getCombatTurn(),   p->getCombatState(),    p->getCompartmentId(),  p->getCombatRange(),
                       p->getCombatFactionId(), p->getHostilityIndex(), p->getAiType(),      p->getResTypeId(),
                       p->getResAltTypeId(), p->getWinBlockId(),     p->getLossBlockId(),    p->getDrawBlockId(),
                       p->getPreBlockId(),   p->getCombatVisualId(), p->getResAltTypeId2()};
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(got[i], expected[i]) << "field " << i;
    }
}

TEST_F(CombatPendingTest, NewestRowIsCurrentAndOlderReturnsWhenItGoes)
{
    const int ship = gamedb::insertGameCombatPending(db, shipCombat(40));
    // Only type and turn are set. Type 2 against the ship combat's type 1 is enough to tell which
    // row was read as the current one.
    KVEGameCombatPendingModel* boarding = KVEGameCombatPendingModel::create();
    boarding->setCombatType(2);
    boarding->setCombatTurn(1);
    const int crew = gamedb::insertGameCombatPending(db, boarding);
    // Picking the current combat by highest id works only if a later insert gets a larger id, so
    // the rest of the test stops here if it does not.
    ASSERT_GT(crew, ship);

    EXPECT_EQ(gamedb::countGameCombatPending(db), 2);
    EXPECT_EQ(gamedb::readMaxGameCombatPendingId(db), crew);
    EXPECT_EQ(gamedb::readGameCombatPendingById(db, gamedb::readMaxGameCombatPendingId(db))->getCombatType(), 2);
    sg::SGArray* all = gamedb::readGameCombatPendings(db);
    ASSERT_EQ(all->count(), 2u);

    // Deleting the newest row makes the older ship combat current again with no further write.
    // Deleting the same id twice returns 1 and then 0, without raising.
    EXPECT_EQ(gamedb::deleteGameCombatPending(db, crew), 1);
    EXPECT_EQ(gamedb::readMaxGameCombatPendingId(db), ship);
    EXPECT_EQ(gamedb::countGameCombatPending(db), 1);
    EXPECT_EQ(gamedb::deleteGameCombatPending(db, crew), 0);
    EXPECT_EQ(gamedb::deleteGameCombatPending(db, ship), 1);
    EXPECT_EQ(gamedb::readMaxGameCombatPendingId(db), 0);
}

TEST_F(CombatPendingTest, UpdateMovesTheStateButKeepsWhatTheFightIsAbout)
{
    const int id = gamedb::insertGameCombatPending(db, shipCombat(40));
    // The model comes from a read and so carries its row id, by which the update finds the row.
    KVEGameCombatPendingModel* p = gamedb::readGameCombatPendingById(db, id);
    // The screens move these ...
    p->setCombatTurn(4);
    p->setCombatState(2);
    p->setCombatRange(1);
    p->setHostilityIndex(-5);
    p->setResTypeId(7);
    p->setResAltTypeId(9);
    p->setResAltTypeId2(21);
    // ... and these must never change by an update.
    p->setCombatType(3);
    p->setCombatShipId(99);
    p->setMissionStepId(99);
    p->setCompartmentId(99);
    p->setCombatFactionId(99);
    p->setAiType(99);
    p->setWinBlockId(99);
    p->setLossBlockId(99);
    p->setDrawBlockId(99);
    p->setPreBlockId(99);
    p->setCombatVisualId(99);
    // The result counts rows, not fields: it is 1 although the model differs from the row in both
    // groups of fields.
    EXPECT_EQ(gamedb::updateGameCombatPending(db, p), 1);

    // A second model is read because p still holds the 99s. The seven moved fields show their new
    // values, and the rest must show what shipCombat wrote, such as type 1 and ship 40.
    KVEGameCombatPendingModel* r = gamedb::readGameCombatPendingById(db, id);
    EXPECT_EQ(r->getCombatTurn(), 4);
    EXPECT_EQ(r->getCombatState(), 2);
    EXPECT_EQ(r->getCombatRange(), 1);
    EXPECT_EQ(r->getHostilityIndex(), -5);
    EXPECT_EQ(r->getResTypeId(), 7);
    EXPECT_EQ(r->getResAltTypeId(), 9);
    EXPECT_EQ(r->getResAltTypeId2(), 21);
    EXPECT_EQ(r->getCombatType(), 1);
    EXPECT_EQ(r->getCombatShipId(), 40);
    EXPECT_EQ(r->getMissionStepId(), 3);
    EXPECT_EQ(r->getCompartmentId(), 6);
    EXPECT_EQ(r->getCombatFactionId(), 8);
    EXPECT_EQ(r->getAiType(), 3);
    EXPECT_EQ(r->getWinBlockId(), 4226);
    EXPECT_EQ(r->getLossBlockId(), 4227);
    EXPECT_EQ(r->getDrawBlockId(), 15);
    EXPECT_EQ(r->getPreBlockId(), 16);
    EXPECT_EQ(r->getCombatVisualId(), 17);

    // An id that no row has changes nothing and returns 0. The update never turns into an insert.
    p->setId(id + 50);
    EXPECT_EQ(gamedb::updateGameCombatPending(db, p), 0);
}

TEST_F(CombatPendingTest, RowFromBeforeTheUpgradeReadsMinusOneAndWritesItBack)
{
    // Naming just two columns leaves the others as the table fills them in, which is how an older
    // row looks to the reader.
    exec("INSERT INTO GameCombatPending (combatType, combatState) VALUES (2, 0);");
    const int id = gamedb::readMaxGameCombatPendingId(db);
    KVEGameCombatPendingModel* p = gamedb::readGameCombatPendingById(db, id);
    EXPECT_EQ(p->getCombatVisualId(), -1);
    EXPECT_EQ(p->getResAltTypeId2(), -1);
    EXPECT_EQ(p->getWinBlockId(), -1);
    gamedb::updateGameCombatPending(db, p);
    // The update writes resAltTypeId2, so the -1 from the read is now stored in the row. It does
    // not write combatVisualId, so that column is still NULL, although the model reads it as -1.
    EXPECT_EQ(scalar("SELECT resAltTypeId2 FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), -1);
    EXPECT_EQ(scalar("SELECT combatVisualId IS NULL FROM GameCombatPending;"), 1);
}

TEST_F(CombatPendingTest, CountsRaiseOnAClosedDatabase)
{
    // An empty table answers 0 to both calls. A closed database has to raise, or a caller would
    // take it for a save without pending combats.
    db.closeDatabase();
    EXPECT_THROW(gamedb::countGameCombatPending(db), CppSQLite3Exception);
    EXPECT_THROW(gamedb::readMaxGameCombatPendingId(db), CppSQLite3Exception);
}

}  // namespace

namespace {

// The mark that a contact's effects were applied belongs to its row: a new
// row has none, the mark survives the encounter's own updates, and a newer
// row of the same ship starts without it.
TEST_F(CombatPendingTest, TheContactMarkBelongsToItsRowAndGoesWithIt)
{
    const int first = gamedb::insertGameCombatPending(db, shipCombat(7));
    EXPECT_FALSE(gamedb::isGameCombatContactApplied(db, first));
    EXPECT_EQ(gamedb::markGameCombatContactApplied(db, first), 1);
    EXPECT_TRUE(gamedb::isGameCombatContactApplied(db, first));
    // The row is read after the mark was set, so the model already holds contactApplied 1 when the
    // update is made from it.
    KVEGameCombatPendingModel* row = gamedb::readGameCombatPendingById(db, first);
    EXPECT_EQ(row->getContactApplied(), 1);
    row->setHostilityIndex(2);
    gamedb::updateGameCombatPending(db, row);
    EXPECT_TRUE(gamedb::isGameCombatContactApplied(db, first)) << "a bribe's update keeps the mark";

    gamedb::deleteGameCombatPending(db, first);
    // Asking about a deleted row answers false and does not raise.
    EXPECT_FALSE(gamedb::isGameCombatContactApplied(db, first));
    // The ship is 7 again. Were the mark kept per ship rather than per row, this new contact would
    // already count as applied.
    const int second = gamedb::insertGameCombatPending(db, shipCombat(7));
    EXPECT_FALSE(gamedb::isGameCombatContactApplied(db, second));
    // Marking changes an existing row only; an unknown id returns 0 and creates nothing.
    EXPECT_EQ(gamedb::markGameCombatContactApplied(db, 4242), 0) << "no row, no mark";
}

}  // namespace
