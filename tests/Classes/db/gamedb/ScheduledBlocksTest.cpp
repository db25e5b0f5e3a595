/*
 * Rows that tie a game block to a zone, planet, region or contact and to a turn are written into
 * an open save, then read, delayed and deleted through the gamedb functions. Each test fills the
 * tables itself and compares the results with literal block ids and turns. A row is due once the
 * asked turn reaches its own, so a turn of -1 is due at once. Single-row readers answer a miss
 * with a model whose id is -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"

using namespace gamedbtest;

namespace {

class ScheduledBlocksTest : public OpenSaveTest {
protected:
    // Returns the new row's _id, which tests compare with getId() or hand to zoneTurn. A negative
    // zoneId or turn is passed on unchanged, as the readers give those a meaning of their own.
    int inZone(int zoneId, int blockId, int turn)
    {
        KVEGameBlockZoneModel* m = KVEGameBlockZoneModel::create();
        m->setMapZoneId(zoneId);
        m->setBlockId(blockId);
        m->setTurn(turn);
        return gamedb::insertGameBlockZone(db, m);
    }

    int onPlanet(int planetId, int blockId, int turn)
    {
        KVEGameBlockPlanetModel* m = KVEGameBlockPlanetModel::create();
        m->setMapPlanetId(planetId);
        m->setBlockId(blockId);
        m->setTurn(turn);
        return gamedb::insertGameBlockPlanet(db, m);
    }

    int withContact(int contactId, int blockId, int turn)
    {
        KVEGameBlockContactModel* m = KVEGameBlockContactModel::create();
        m->setGameContactId(contactId);
        m->setBlockId(blockId);
        m->setTurn(turn);
        return gamedb::insertGameBlockContact(db, m);
    }

    // The block ids of a list of zone or region rows, in order.
    template <class Model>
    static std::vector<int> blockIds(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            // The cast is unchecked, so Model has to be the class the reader put in the list.
            out.push_back(static_cast<Model*>(list->objectAtIndex(i))->getBlockId());
        }
        return out;
    }

    // Reads the column by SQL, so a turn can be checked whether or not the row is due.
    int zoneTurn(int rowId) { return scalar("SELECT turn FROM GameBlockZone WHERE _id = " + std::to_string(rowId) + ";"); }
};

TEST_F(ScheduledBlocksTest, ZoneRowsDueInTheZoneAndInEveryZone)
{
    const int first = inZone(5, 101, 60);
    inZone(5, 102, 61);      // one turn too late
    inZone(-5, 103, 40);     // every zone (the hub skips it in zone 5)
    inZone(-1, 104, -1);     // every zone, at once
    inZone(6, 105, 10);      // another zone
    inZone(5, 106, 60);      // same turn as the first: in the order scheduled
    inZone(5, 107, -1);

    sg::SGArray* due = gamedb::readGameBlocksZone(db, 5, 60);
    // Order is by turn, then by insertion: 104 and 107 at -1, 103 at 40, 101 and 106 at 60. Block
    // 102 waits for turn 61, and 105 belongs to zone 6.
    EXPECT_EQ(blockIds<KVEGameBlockZoneModel>(due), (std::vector<int>{104, 107, 103, 101, 106}));
    auto* row = static_cast<KVEGameBlockZoneModel*>(due->objectAtIndex(3));
    EXPECT_EQ(row->getId(), first);
    EXPECT_EQ(row->getMapZoneId(), 5);
    EXPECT_EQ(row->getTurn(), 60);
    EXPECT_EQ(blockIds<KVEGameBlockZoneModel>(gamedb::readGameBlocksZone(db, 6, 35)), (std::vector<int>{104, 105}));
    EXPECT_EQ(blockIds<KVEGameBlockZoneModel>(gamedb::readGameBlocksZone(db, 7, 35)), (std::vector<int>{104}));
    exec("DELETE FROM GameBlockZone;");
    EXPECT_EQ(gamedb::readGameBlocksZone(db, 5, 1000)->count(), 0u);
    // The four reads above are counted, while the seven inserts leave no count under their name.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameBlocksZone"), 4);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGameBlockZone"), 0);
}

TEST_F(ScheduledBlocksTest, AZoneRowByItsBlock)
{
    onPlanet(3, 200, 40);
    withContact(8, 200, 40);
    // Block 200 already has planet and contact rows, so the miss shows that the lookup uses zone
    // rows alone.
    EXPECT_EQ(gamedb::readGameBlockZoneByBlockId(db, 200)->getId(), -1);
    const int row = inZone(9, 200, 700);
    KVEGameBlockZoneModel* found = gamedb::readGameBlockZoneByBlockId(db, 200);
    EXPECT_EQ(found->getId(), row);
    EXPECT_EQ(found->getMapZoneId(), 9);
    EXPECT_EQ(found->getTurn(), 700) << "due or not";
}

TEST_F(ScheduledBlocksTest, PlanetRegionAndContactRowsWhenDue)
{
    const int planetRow = onPlanet(3, 301, 50);
    onPlanet(-1, 302, 500);
    EXPECT_EQ(gamedb::readGameBlockPlanet(db, 3, 49)->getId(), -1);
    KVEGameBlockPlanetModel* p = gamedb::readGameBlockPlanet(db, 3, 50);
    EXPECT_EQ(p->getId(), planetRow);
    EXPECT_EQ(p->getMapPlanetId(), 3);
    EXPECT_EQ(p->getBlockId(), 301);
    EXPECT_EQ(gamedb::readGameBlockPlanet(db, 4, 499)->getId(), -1);
    EXPECT_EQ(gamedb::readGameBlockPlanet(db, 4, 500)->getBlockId(), 302) << "-1 is every planet";
    onPlanet(4, 303, -1);
    EXPECT_EQ(gamedb::readGameBlockPlanet(db, 4, 35)->getBlockId(), 303) << "-1 is at once";

    db.insertGameBlock(401, 10, 80);
    db.insertGameBlock(402, -1, 70);
    db.insertGameBlock(403, 11, 70);
    db.insertGameBlock(404, 10, -1);
    db.insertGameBlock(405, 10, 81);
    // 405 is due at 81, one turn too late, and 403 is for region 11. The region -1 of 402 matches
    // here too, and its turn 70 sorts it between -1 and 80.
    EXPECT_EQ(blockIds<KVEGameBlockModel>(gamedb::readGameBlocks(db, 10, 80)), (std::vector<int>{404, 402, 401}));
    EXPECT_EQ(blockIds<KVEGameBlockModel>(gamedb::readGameBlocks(db, 11, 70)), (std::vector<int>{402, 403}));
    auto* regionRow = static_cast<KVEGameBlockModel*>(gamedb::readGameBlocks(db, 10, 35)->objectAtIndex(0));
    EXPECT_EQ(regionRow->getRegionId(), 10);
    EXPECT_EQ(regionRow->getTurn(), -1);
    EXPECT_EQ(gamedb::readGameBlocks(db, 12, 69)->count(), 0u);
    EXPECT_EQ(db.readGameBlocks()->count(), 5u) << "the base reader still reads every row";

    const int contactRow = withContact(8, 501, 60);
    withContact(9, 502, -1);
    EXPECT_EQ(gamedb::readGameBlockContact(db, 8, 59)->getId(), -1);
    KVEGameBlockContactModel* c = gamedb::readGameBlockContact(db, 8, 60);
    EXPECT_EQ(c->getId(), contactRow);
    EXPECT_EQ(c->getGameContactId(), 8);
    EXPECT_EQ(c->getBlockId(), 501);
    EXPECT_EQ(gamedb::readGameBlockContact(db, 9, 35)->getBlockId(), 502);
    // By turn 9999 both contact rows are due, so the contact id alone rules them out.
    EXPECT_EQ(gamedb::readGameBlockContact(db, 7, 9999)->getId(), -1) << "only with its own contact";
}

TEST_F(ScheduledBlocksTest, DelayingAddsTheTurnsToEachZoneRowOfTheBlock)
{
    const int atOnce = inZone(5, 600, -1);
    const int passed = inZone(6, 600, 100);
    const int ahead = inZone(7, 600, 3000);
    const int otherBlock = inZone(5, 601, -1);
    onPlanet(3, 600, 100);
    withContact(8, 600, 100);

    gamedb::delayGameBlockZone(db, 600, 1040);
    // The delay is plain addition with no special case for -1: -1 + 1040 = 1039. The row thus
    // stops being due at once.
    EXPECT_EQ(zoneTurn(atOnce), 1039) << "a row due at once is due from turn 1039 on";
    EXPECT_EQ(zoneTurn(passed), 1140);
    EXPECT_EQ(zoneTurn(ahead), 4040);
    EXPECT_EQ(zoneTurn(otherBlock), -1);
    EXPECT_EQ(gamedb::readGameBlocksZone(db, 5, 1038)->count(), 1u) << "only the other block is due before 1039";
    EXPECT_EQ(gamedb::readGameBlocksZone(db, 5, 1039)->count(), 2u);
    // The planet and contact rows of block 600 keep turn 100, since the delay touches zone rows
    // only.
    EXPECT_EQ(gamedb::readGameBlockPlanet(db, 3, 2000)->getTurn(), 100);
    EXPECT_EQ(gamedb::readGameBlockContact(db, 8, 2000)->getTurn(), 100);

    gamedb::delayGameBlockZone(db, 999, 1040);  // a block without zone rows
    EXPECT_EQ(zoneTurn(otherBlock), -1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::delayGameBlockZone"), 0);
}

TEST_F(ScheduledBlocksTest, RemovingABlockFromAllFourTables)
{
    inZone(5, 700, 40);
    inZone(-1, 700, 40);
    withContact(8, 700, 40);
    db.insertGameBlock(700, 10, 40);
    inZone(5, 701, 40);
    onPlanet(3, 701, 40);
    // The result is the number of rows removed over all tables: two zone rows, one contact row and
    // one region row. Block 700 has no planet row, which is no error. The second call finds
    // nothing and returns 0.
    EXPECT_EQ(gamedb::deleteGameBlockAll(db, 700), 4);
    EXPECT_EQ(gamedb::deleteGameBlockAll(db, 700), 0);
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM GameBlockZone) + (SELECT COUNT(*) FROM GameBlockPlanet) + "
                     "(SELECT COUNT(*) FROM GameBlockContact) + (SELECT COUNT(*) FROM GameBlock);"),
              2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameBlockAll"), 2);
}

TEST_F(ScheduledBlocksTest, ARemovalThatFailsHalfWayRemovesNothing)
{
    inZone(5, 800, 40);
    withContact(8, 800, 40);
    db.insertGameBlock(800, 10, 40);
    // The trigger fires per deleted row, so the GameBlock row of block 800 is needed to make the
    // removal fail. The zone and contact rows must then still be there, whichever table is handled
    // first.
    exec("CREATE TEMP TRIGGER refuse_block_delete BEFORE DELETE ON main.GameBlock BEGIN SELECT "
         "RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(gamedb::deleteGameBlockAll(db, 800), CppSQLite3Exception);
    exec("DROP TRIGGER refuse_block_delete;");
    EXPECT_EQ(gamedb::readGameBlockZoneByBlockId(db, 800)->getBlockId(), 800);
    EXPECT_EQ(gamedb::readGameBlockContact(db, 8, 40)->getBlockId(), 800);
    EXPECT_EQ(gamedb::deleteGameBlockAll(db, 800), 3);
}

}  // namespace
