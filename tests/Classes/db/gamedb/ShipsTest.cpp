// The ships of a save: read, listed, counted, inserted, moved, renamed and
// made active, and the designs looked up in the attached static data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "db/gamedb/Ships.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipTypeModel.h"

namespace {

// Leans on the base fixture for an open save with the shipped data attached, and adds one helper
// that writes a ship with known values, so that each test can compare against fixed numbers.
class ShipsTest : public gamedbtest::ShippedSaveTest {
protected:
    // Returns the row id the insert hands out. Facing direction and ready turn are not set here,
    // and UpdatesWriteOnlyTheirColumns counts on both reading back as 0; the tile (4, 5), hull 40
    // and fuel 90 appear in its expected rows too, so a change here has to be carried over there.
    int insertShip(const std::string& name, int zone, int playerId, int active = 0)
    {
        KVEGameShipModel* ship = KVEGameShipModel::create();
        ship->setDisplayName(name);
        ship->setShipTypeId(1);
        ship->setDestTileX(-1);
        ship->setDestTileY(-1);
        ship->setShipPlayerId(playerId);
        ship->setTileX(4);
        ship->setTileY(5);
        ship->setHull(40);
        ship->setFuel(90);
        ship->setHullMax(40);
        ship->setFuelMax(100);
        ship->setActive(active);
        ship->setMapZoneId(zone);
        ship->setFactionId(3);
        return gamedb::insertGameShip(db, ship);
    }
};

TEST_F(ShipsTest, InsertedShipReadsBackWithItsNameWhateverItHolds)
{
    // Pasted raw into an SQL string, the apostrophe in the second name would end the text early,
    // and the fourth would close the value list and run a DROP TABLE. The last one holds
    // multi-byte characters.
    for (const std::string name : {"Kestrel", "Captain's Pride", "", "x'); DROP TABLE GameShip; --", "Ünïcode ✓"}) {
        SCOPED_TRACE(name);
        const int id = insertShip(name, 7, -1);
        KVEGameShipModel* ship = gamedb::readGameShip(db, id);
        EXPECT_EQ(ship->getId(), id);
        EXPECT_EQ(ship->getDisplayName(), name);
        EXPECT_EQ(ship->getShipTypeId(), 1);
        EXPECT_EQ(ship->getDestTileX(), -1);
        EXPECT_EQ(ship->getFuel(), 90);
        EXPECT_EQ(ship->getFactionId(), 3);
        EXPECT_EQ(ship->getShipMaintenance(), 0) << "never read";

        // The rename takes its own path to the table, so it gets both kinds of quote in front of
        // each name as well.
        const std::string renamed = "O'Neil's \"Revenge\"; " + name;
        gamedb::updateGameShipName(db, id, renamed);
        EXPECT_EQ(gamedb::readGameShip(db, id)->getDisplayName(), renamed);
        gamedb::updateGameShipName(db, id, "");
        // Asked in SQL because the model cannot tell the two apart: a NULL name also reads back as
        // an empty string, as the next test shows.
        EXPECT_EQ(scalar("SELECT displayName IS NOT NULL AND displayName = '' FROM GameShip WHERE _id = " +
                         std::to_string(id) + ";"),
                  1)
            << "an empty name is stored as an empty text";
    }
    // The table is still listed once, so the DROP TABLE in the fourth name was stored as text and
    // not run.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'GameShip';"), 1);
}

TEST_F(ShipsTest, InsertIgnoresTheObjectsOwnIdAndReadsOfNoRowGiveMinusOne)
{
    KVEGameShipModel* ship = KVEGameShipModel::create();
    // A value far from the ids a nearly empty table hands out, so an insert that used the object's
    // id would be noticed.
    ship->setId(99);
    const int id = gamedb::insertGameShip(db, ship);
    EXPECT_NE(id, 99);
    EXPECT_EQ(ship->getId(), 99) << "the object is not changed";
    EXPECT_EQ(gamedb::readGameShip(db, id)->getId(), id);

    // A read that finds no row still returns an object, and its id of -1 is the sign to test for.
    // The hull stays at 0 here, while a NULL integer column of a row that exists reads as -1, as
    // checked below with facingDir.
    KVEGameShipModel* none = gamedb::readGameShip(db, id + 100);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getDisplayName(), "");
    EXPECT_EQ(none->getHull(), 0);
    EXPECT_EQ(gamedb::readGameShipActive(db)->getId(), -1) << "no ship is active yet";

    exec("UPDATE GameShip SET facingDir = NULL, displayName = NULL WHERE _id = " + std::to_string(id) + ";");
    EXPECT_EQ(gamedb::readGameShip(db, id)->getFacingDir(), -1);
    EXPECT_EQ(gamedb::readGameShip(db, id)->getDisplayName(), "");
}

TEST_F(ShipsTest, ZoneAndFleetListsAndCounts)
{
    // Zone 7 holds a and b, zone 8 holds c. Player id -1 is shared by a and c, so the player's
    // list has to cross zones and leave out b, whose player id is 12.
    const int a = insertShip("A", 7, -1);
    const int b = insertShip("B", 7, 12);
    const int c = insertShip("C", 8, -1);
    // Keeps the order of the array, so the comparisons below check the order of the rows as well
    // as which ones came back.
    auto ids = [](sg::SGArray* ships) {
        std::vector<int> out;
        for (unsigned i = 0; i < ships->count(); ++i) {
            out.push_back(static_cast<KVEGameShipModel*>(ships->objectAtIndex(i))->getId());
        }
        return out;
    };
    EXPECT_EQ(ids(gamedb::readGameShips(db, 7)), (std::vector<int>{a, b}));
    EXPECT_EQ(gamedb::countGameShip(db, 7), 2);
    EXPECT_EQ(ids(gamedb::readGameShipsPlayer(db)), (std::vector<int>{a, c}));
    EXPECT_EQ(gamedb::countGameShipPlayer(db), 2);
    EXPECT_EQ(gamedb::readGameShips(db, 99)->count(), 0u);
    EXPECT_EQ(gamedb::countGameShip(db, 99), 0);

    // Two separate functions write the zone: b goes from 7 to 8 and a from 7 to 9. In zone 8, b is
    // then listed before c although it arrived later, so the list follows the id and not the time
    // of arrival.
    gamedb::updateGameShipZone(db, b, 8);
    gamedb::updateShipMapZone(db, a, 9);
    EXPECT_EQ(ids(gamedb::readGameShips(db, 8)), (std::vector<int>{b, c}));
    EXPECT_EQ(gamedb::countGameShip(db, 9), 1);
}

TEST_F(ShipsTest, UpdatesWriteOnlyTheirColumns)
{
    const int id = insertShip("Mover", 7, -1);
    const std::string columns = "SELECT destTileX, destTileY, shipPlayerId, tileX, tileY, facingDir, hull, fuel, "
                                "readyTurn, mapZoneId FROM GameShip WHERE _id = " +
                                std::to_string(id) + ";";
    // The cases run in this order on the same row, and each expected row builds on the one before:
    // the destination (11, 12) written by the first case has to survive the other three. A case
    // moved or removed changes the rows expected after it.
    const struct {
        const char* name;
        std::function<void()> update;
        std::vector<int> row;
    } cases[] = {
        {"destination", [&] { gamedb::updateShipDestination(db, id, 11, 12); }, {11, 12, -1, 4, 5, 0, 40, 90, 0, 7}},
        {"position", [&] { gamedb::updateShipPosition(db, id, 6, 7, 3, 55); }, {11, 12, -1, 6, 7, 3, 40, 55, 0, 7}},
        {"combat",
         [&] {
             KVEGameShipModel* ship = gamedb::readGameShip(db, id);
             ship->setHull(12);
             ship->setFuel(20);
             // Changed in the object only. The expected row keeps tileX at 6, since the combat
             // update writes hull and fuel but not the position.
             ship->setTileX(99);
             gamedb::updateGameShipCombat(db, ship);
         },
         {11, 12, -1, 6, 7, 3, 12, 20, 0, 7}},
        {"build",
         [&] {
             KVEGameShipModel* ship = gamedb::readGameShip(db, id);
             ship->setShipPlayerId(-1);
             ship->setTileX(1);
             ship->setTileY(2);
             ship->setHull(40);
             ship->setFuel(100);
             ship->setReadyTurn(60);
             // Also set in the object without reaching the row: the expected zone stays 7, while
             // tile, hull, fuel and ready turn do change.
             ship->setMapZoneId(1);
             gamedb::updateGameShipBuild(db, ship);
         },
         {11, 12, -1, 1, 2, 3, 40, 100, 60, 7}},
    };
    for (const auto& c : cases) {
        c.update();
        // Compares the ten selected columns at once, so a write to a column that the case should
        // leave alone fails too.
        EXPECT_EQ(intRows(columns), (std::vector<std::vector<int>>{c.row})) << c.name;
    }
}

TEST_F(ShipsTest, ExactlyOneShipIsActive)
{
    const int three = insertShip("Three", 1, -1, 1);
    const int seven = insertShip("Seven", 1, -1, 0);
    EXPECT_EQ(gamedb::readGameShipActive(db)->getId(), three);
    // Has to clear the old active ship as well as set the new one; the query below checks both
    // rows.
    gamedb::updateShipActive(db, seven);
    EXPECT_EQ(gamedb::readGameShipActive(db)->getId(), seven);
    EXPECT_EQ(intRows("SELECT _id, active FROM GameShip ORDER BY _id;"),
              (std::vector<std::vector<int>>{{three, 0}, {seven, 1}}));
    // No ship has this id, yet the flag is still taken from the ship that had it.
    gamedb::updateShipActive(db, seven + 50);
    EXPECT_EQ(gamedb::readGameShipActive(db)->getId(), -1) << "an id with no row leaves no ship active";
}

TEST_F(ShipsTest, ShipTypeOfTheShippedDataWithoutItsLongTexts)
{
    KVEShipTypeModel* kestrel = gamedb::readShipType(db, 1);
    EXPECT_EQ(kestrel->getId(), 1);
    EXPECT_EQ(kestrel->getShipTypeName(), "Kestrel");
    EXPECT_EQ(kestrel->getShipTypeTagline(), "") << "the data holds one; the save's read leaves it";
    EXPECT_EQ(kestrel->getShipTypeDesc(), "");
    EXPECT_EQ(kestrel->getHullPoints(), 40);
    EXPECT_EQ(kestrel->getUnlockId(), -1);
    EXPECT_FALSE(kestrel->getAvailable());
    EXPECT_EQ(kestrel->getSummary(), nullptr);
    // An unknown design gives an object with id -1, as an unknown ship does.
    EXPECT_EQ(gamedb::readShipType(db, 999)->getId(), -1);
}

}  // namespace
