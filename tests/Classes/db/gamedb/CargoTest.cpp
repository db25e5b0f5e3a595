// A ship's hold: batches added, sold, read as a list and as a dictionary,
// changed, purged and counted, and the figures that stand beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/NewGame.h"
#include "models/ship/KVEShipCargoModel.h"

namespace {

using Rows = std::vector<std::vector<int>>;

class CargoTest : public gamedbtest::ShippedSaveTest {
protected:
    // Builds the argument for both adding and selling. Count and cost are amounts to add to or
    // take from the batch, and cost is the total for the request, not a price per unit.
    static KVEShipCargoModel* request(int ship, int type, int faction, int count, int cost)
    {
        KVEShipCargoModel* r = KVEShipCargoModel::create();
        r->setId(777);  // a request's _id is never read
        r->setGameShipId(ship);
        r->setCargoTypeId(type);
        r->setCargoFactionId(faction);
        r->setCargoCount(count);
        r->setCargoCost(cost);
        return r;
    }

    // Reads the table with plain SQL, so the checks on writes don't depend on the readers under
    // test. Ordering by _id fixes the row order, which SQL otherwise leaves open.
    Rows hold(int ship)
    {
        return intRows("SELECT cargoTypeId, cargoFactionId, cargoCount, cargoCost FROM ShipCargo WHERE gameShipId = " +
                       std::to_string(ship) + " ORDER BY _id;");
    }
};

TEST_F(CargoTest, AddAddSellPartSellAllAndOversell)
{
    const int first = gamedb::addShipCargo(db, request(1, 5, 0, 5, 50));
    EXPECT_EQ(hold(1), (Rows{{5, 0, 5, 50}}));
    EXPECT_EQ(first, scalar("SELECT _id FROM ShipCargo;")) << "a new batch returns its _id";
    // The return value has two meanings: the new _id when a batch is created, but the number of
    // changed rows when an existing one grows. It can't be used as an id without knowing which
    // case applied.
    EXPECT_EQ(gamedb::addShipCargo(db, request(1, 5, 0, 3, 36)), 1) << "an added batch returns the rows changed";
    EXPECT_EQ(hold(1), (Rows{{5, 0, 8, 86}}));
    EXPECT_EQ(gamedb::sumShipCargoByTypeFaction(db, 1, 5, 0), 8);

    EXPECT_EQ(gamedb::sellShipCargo(db, request(1, 5, 0, 3, 30)), 1);
    // Selling takes the request's cost off the batch total: 8 - 3 = 5 units and 86 - 30 = 56.
    EXPECT_EQ(hold(1), (Rows{{5, 0, 5, 56}}));

    // Selling more than is aboard is refused and leaves the batch alone.
    EXPECT_EQ(gamedb::sellShipCargo(db, request(1, 5, 0, 6, 60)), 0);
    // A negative count is refused as well; otherwise selling -2 would raise the batch from 5 units
    // to 7.
    EXPECT_EQ(gamedb::sellShipCargo(db, request(1, 5, 0, -2, -20)), 0);
    EXPECT_EQ(gamedb::sellShipCargo(db, request(1, 5, 3, 1, 10)), 0) << "no batch of that faction";
    EXPECT_EQ(hold(1), (Rows{{5, 0, 5, 56}}));

    // A share of the cost larger than what is left never makes it negative.
    EXPECT_EQ(gamedb::sellShipCargo(db, request(1, 5, 0, 1, 500)), 1);
    // The cost stops at 0 where 56 - 500 would give -444, while the count still drops by one.
    EXPECT_EQ(hold(1), (Rows{{5, 0, 4, 0}}));

    EXPECT_EQ(gamedb::sellShipCargo(db, request(1, 5, 0, 4, 0)), 1);
    // Selling the last unit removes the row itself, so no batch with count 0 is left behind.
    EXPECT_EQ(hold(1), (Rows{}));
    EXPECT_EQ(gamedb::sumShipCargoCount(db, 1), 0);
}

TEST_F(CargoTest, FactionsKeepSeparateBatchesInTheListAndTheDictionary)
{
    gamedb::addShipCargo(db, request(1, 20, 3, 4, 40));
    gamedb::addShipCargo(db, request(1, 20, 7, 2, 30));
    gamedb::addShipCargo(db, request(1, 1, 0, 9, 18));
    gamedb::addShipCargo(db, request(2, 20, 3, 1, 10));
    gamedb::addShipCargo(db, request(1, 999, 0, 1, 1));  // no such resource

    sg::SGArray* list = gamedb::readShipCargos(db, 1);
    ASSERT_EQ(list->count(), 3u) << "a batch of no known resource is left out";
    auto* first = static_cast<KVEShipCargoModel*>(list->objectAtIndex(0));
    EXPECT_EQ(first->getCargoTypeId(), 20);
    EXPECT_EQ(first->getCargoFactionId(), 3);
    EXPECT_EQ(first->getCargoCount(), 4);
    EXPECT_EQ(first->getGameShipId(), 1);
    // The expected values are looked up in the attached data database, so the test follows the
    // shipped figures without repeating them.
    EXPECT_EQ(first->getLegal(), scalar("SELECT legal FROM data.ResourcesByResource WHERE _id = 20;"));
    EXPECT_EQ(first->getPermit(), scalar("SELECT permit FROM data.ResourcesByResource WHERE _id = 20;"));
    EXPECT_EQ(first->getScreenValue1(), 0);

    sg::SGDictionary* dict = gamedb::readShipCargosDict(db, 1);
    // The key combines resource and faction. Keyed by resource alone, the two batches of 20 would
    // share one entry and the count would be 2.
    EXPECT_EQ(dict->count(), 3u) << "both factions of resource 20 have their entry";
    auto* faction7 = static_cast<KVEShipCargoModel*>(dict->objectForKey(KVEShipCargoModel::batchKey(20, 7)));
    ASSERT_NE(faction7, nullptr);
    EXPECT_EQ(faction7->getCargoCount(), 2);
    auto* faction3 = static_cast<KVEShipCargoModel*>(dict->objectForKey(KVEShipCargoModel::batchKey(20, 3)));
    ASSERT_NE(faction3, nullptr);
    EXPECT_EQ(faction3->getCargoCount(), 4);
    EXPECT_EQ(gamedb::readShipCargos(db, 3)->count(), 0u);
    EXPECT_EQ(gamedb::readShipCargosDict(db, 3)->count(), 0u);

    // The sum works on the stored rows, so it includes the batch of resource 999 that the list
    // leaves out: 4 + 2 + 9 + 1 = 16. Ship 2's unit is not in it.
    EXPECT_EQ(gamedb::sumShipCargoCount(db, 1), 16);
    EXPECT_EQ(gamedb::sumShipCargoByTypeFaction(db, 1, 20, 7), 2);
}

TEST_F(CargoTest, AnEmptiedBatchIsReplacedNotDuplicated)
{
    const int id = gamedb::addShipCargo(db, request(1, 5, 0, 5, 50));
    KVEShipCargoModel* row = static_cast<KVEShipCargoModel*>(gamedb::readShipCargos(db, 1)->objectAtIndex(0));
    // Writing a count of 0 through updateShipCargo keeps the row, unlike selling out, and its cost
    // of 50 stays with it.
    row->setCargoCount(0);
    EXPECT_EQ(gamedb::updateShipCargo(db, row), 1);
    EXPECT_EQ(hold(1), (Rows{{5, 0, 0, 50}}));

    const int again = gamedb::addShipCargo(db, request(1, 5, 0, 2, 20));
    EXPECT_NE(again, id);
    // Adding to the emptied row would have carried its old cost along, giving 70 for two units.
    // The row is replaced under a new _id, so an id kept from before no longer names this batch.
    EXPECT_EQ(hold(1), (Rows{{5, 0, 2, 20}})) << "one batch, without the stale cost";
    EXPECT_EQ(gamedb::addShipCargo(db, request(1, 5, 0, 1, 10)), 1);
    EXPECT_EQ(hold(1), (Rows{{5, 0, 3, 30}}));
}

TEST_F(CargoTest, PurgeDeleteAndMoveRows)
{
    gamedb::addShipCargo(db, request(1, 5, 0, 5, 50));
    gamedb::addShipCargo(db, request(1, 6, 0, 1, 10));
    gamedb::addShipCargo(db, request(2, 7, 0, 1, 10));
    // The counts are zeroed directly in SQL to get empty rows on two different ships, since the
    // purge takes no ship argument.
    exec("UPDATE ShipCargo SET cargoCount = 0 WHERE cargoTypeId IN (6, 7);");
    EXPECT_EQ(gamedb::purgeShipCargoEmpty(db), 2) << "empty batches of every ship";
    EXPECT_EQ(hold(1), (Rows{{5, 0, 5, 50}}));
    EXPECT_EQ(hold(2), (Rows{}));

    KVEShipCargoModel* row = static_cast<KVEShipCargoModel*>(gamedb::readShipCargos(db, 1)->objectAtIndex(0));
    // The ship is an ordinary column of the update, so changing it in the model moves the batch to
    // the other hold.
    row->setGameShipId(2);
    row->setCargoCost(45);
    EXPECT_EQ(gamedb::updateShipCargo(db, row), 1);
    EXPECT_EQ(hold(2), (Rows{{5, 0, 5, 45}}));
    EXPECT_EQ(gamedb::deleteShipCargo(db, row->getId()), 1);
    EXPECT_EQ(gamedb::deleteShipCargo(db, row->getId()), 0);

    gamedb::addShipCargo(db, request(3, 5, 0, 5, 50));
    gamedb::addShipCargo(db, request(3, 6, 0, 5, 50));
    EXPECT_EQ(gamedb::deleteShipCargoByShip(db, 3), 2);
}

TEST_F(CargoTest, CountsOfMassSpiritAndUnpaidCrew)
{
    // SUM and AVG over no rows yield NULL in SQL; these functions have to report that as 0.
    EXPECT_EQ(gamedb::sumShipMass(db, 1), 0);
    EXPECT_EQ(gamedb::sumShipCargoCount(db, 1), 0);
    EXPECT_EQ(gamedb::averageShipCrewSpirit(db, 1), 0);
    EXPECT_EQ(gamedb::countShipCrewUnpaid(db, 1, 100), 0);
    EXPECT_EQ(gamedb::sumShipCargoByTypeFaction(db, 1, 5, 0), 0);

    const int ship = gamedb::createShipDatabase(db, 1, 0, 0, "Kestrel");
    EXPECT_EQ(gamedb::sumShipMass(db, ship), 110) << "every installed component, damaged or not";

    // Spirit is stored in Character, but ship and pay turn are in GameCharacter, so each member
    // needs a row in both. Member 23 serves on ship 99 and would alter both results if the ship
    // were ignored.
    exec("INSERT INTO Character (_id, spirit) VALUES (21, 5), (22, 6), (23, 9);");
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, payTurn) VALUES (21, 21, " +
         std::to_string(ship) + ", 59), (22, 22, " + std::to_string(ship) + ", 60), (23, 23, 99, 1);");
    EXPECT_EQ(gamedb::averageShipCrewSpirit(db, ship), 5) << "5.5 cut toward zero";
    // The limit is strict: 100 - 59 = 41 turns counts as unpaid, 100 - 60 = 40 does not.
    EXPECT_EQ(gamedb::countShipCrewUnpaid(db, ship, 100), 1) << "pay turn 59 is overdue at turn 100, 60 is not";
    // Taking 40 from this turn goes below the 32-bit minimum. Wrapped round, the limit would be a
    // huge positive turn and both members would count as unpaid.
    EXPECT_EQ(gamedb::countShipCrewUnpaid(db, ship, -2147483647), 0) << "an early turn does not wrap round";
}

}  // namespace
