// The ships of a save: read, listed, counted, inserted, moved, renamed and
// made active, and the designs looked up in the attached static data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipTypeModel.h"

namespace {

class ShipsTest : public gamedbtest::ShippedSaveTest {
protected:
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
        return db.insertGameShip(ship);
    }
};

TEST_F(ShipsTest, InsertedShipReadsBackWithItsNameWhateverItHolds)
{
    for (const std::string name : {"Kestrel", "Captain's Pride", "", "x'); DROP TABLE GameShip; --", "Ünïcode ✓"}) {
        SCOPED_TRACE(name);
        const int id = insertShip(name, 7, -1);
        KVEGameShipModel* ship = db.readGameShip(id);
        EXPECT_EQ(ship->getId(), id);
        EXPECT_EQ(ship->getDisplayName(), name);
        EXPECT_EQ(ship->getShipTypeId(), 1);
        EXPECT_EQ(ship->getDestTileX(), -1);
        EXPECT_EQ(ship->getFuel(), 90);
        EXPECT_EQ(ship->getFactionId(), 3);
        EXPECT_EQ(ship->getShipMaintenance(), 0) << "never read";

        const std::string renamed = "O'Neil's \"Revenge\"; " + name;
        db.updateGameShipName(id, renamed);
        EXPECT_EQ(db.readGameShip(id)->getDisplayName(), renamed);
        db.updateGameShipName(id, "");
        EXPECT_EQ(scalar("SELECT displayName IS NOT NULL AND displayName = '' FROM GameShip WHERE _id = " +
                         std::to_string(id) + ";"),
                  1)
            << "an empty name is stored as an empty text";
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'GameShip';"), 1);
}

TEST_F(ShipsTest, InsertIgnoresTheObjectsOwnIdAndReadsOfNoRowGiveMinusOne)
{
    KVEGameShipModel* ship = KVEGameShipModel::create();
    ship->setId(99);
    const int id = db.insertGameShip(ship);
    EXPECT_NE(id, 99);
    EXPECT_EQ(ship->getId(), 99) << "the object is not changed";
    EXPECT_EQ(db.readGameShip(id)->getId(), id);

    KVEGameShipModel* none = db.readGameShip(id + 100);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getDisplayName(), "");
    EXPECT_EQ(none->getHull(), 0);
    EXPECT_EQ(db.readGameShipActive()->getId(), -1) << "no ship is active yet";

    exec("UPDATE GameShip SET facingDir = NULL, displayName = NULL WHERE _id = " + std::to_string(id) + ";");
    EXPECT_EQ(db.readGameShip(id)->getFacingDir(), -1);
    EXPECT_EQ(db.readGameShip(id)->getDisplayName(), "");
}

TEST_F(ShipsTest, ZoneAndFleetListsAndCounts)
{
    const int a = insertShip("A", 7, -1);
    const int b = insertShip("B", 7, 12);
    const int c = insertShip("C", 8, -1);
    auto ids = [](sg::SGArray* ships) {
        std::vector<int> out;
        for (unsigned i = 0; i < ships->count(); ++i) {
            out.push_back(static_cast<KVEGameShipModel*>(ships->objectAtIndex(i))->getId());
        }
        return out;
    };
    EXPECT_EQ(ids(db.readGameShips(7)), (std::vector<int>{a, b}));
    EXPECT_EQ(db.countGameShip(7), 2);
    EXPECT_EQ(ids(db.readGameShipsPlayer()), (std::vector<int>{a, c}));
    EXPECT_EQ(db.countGameShipPlayer(), 2);
    EXPECT_EQ(db.readGameShips(99)->count(), 0u);
    EXPECT_EQ(db.countGameShip(99), 0);

    db.updateGameShipZone(b, 8);
    db.updateShipMapZone(a, 9);
    EXPECT_EQ(ids(db.readGameShips(8)), (std::vector<int>{b, c}));
    EXPECT_EQ(db.countGameShip(9), 1);
}

TEST_F(ShipsTest, UpdatesWriteOnlyTheirColumns)
{
    const int id = insertShip("Mover", 7, -1);
    const std::string columns = "SELECT destTileX, destTileY, shipPlayerId, tileX, tileY, facingDir, hull, fuel, "
                                "readyTurn, mapZoneId FROM GameShip WHERE _id = " +
                                std::to_string(id) + ";";
    const struct {
        const char* name;
        std::function<void()> update;
        std::vector<int> row;
    } cases[] = {
        {"destination", [&] { db.updateShipDestination(id, 11, 12); }, {11, 12, -1, 4, 5, 0, 40, 90, 0, 7}},
        {"position", [&] { db.updateShipPosition(id, 6, 7, 3, 55); }, {11, 12, -1, 6, 7, 3, 40, 55, 0, 7}},
        {"combat",
         [&] {
             KVEGameShipModel* ship = db.readGameShip(id);
             ship->setHull(12);
             ship->setFuel(20);
             ship->setTileX(99);
             db.updateGameShipCombat(ship);
         },
         {11, 12, -1, 6, 7, 3, 12, 20, 0, 7}},
        {"build",
         [&] {
             KVEGameShipModel* ship = db.readGameShip(id);
             ship->setShipPlayerId(-1);
             ship->setTileX(1);
             ship->setTileY(2);
             ship->setHull(40);
             ship->setFuel(100);
             ship->setReadyTurn(60);
             ship->setMapZoneId(1);
             db.updateGameShipBuild(ship);
         },
         {11, 12, -1, 1, 2, 3, 40, 100, 60, 7}},
    };
    for (const auto& c : cases) {
        c.update();
        EXPECT_EQ(intRows(columns), (std::vector<std::vector<int>>{c.row})) << c.name;
    }
}

TEST_F(ShipsTest, ExactlyOneShipIsActive)
{
    const int three = insertShip("Three", 1, -1, 1);
    const int seven = insertShip("Seven", 1, -1, 0);
    EXPECT_EQ(db.readGameShipActive()->getId(), three);
    db.updateShipActive(seven);
    EXPECT_EQ(db.readGameShipActive()->getId(), seven);
    EXPECT_EQ(intRows("SELECT _id, active FROM GameShip ORDER BY _id;"),
              (std::vector<std::vector<int>>{{three, 0}, {seven, 1}}));
    db.updateShipActive(seven + 50);
    EXPECT_EQ(db.readGameShipActive()->getId(), -1) << "an id with no row leaves no ship active";
}

TEST_F(ShipsTest, ShipTypeOfTheShippedDataWithoutItsLongTexts)
{
    KVEShipTypeModel* kestrel = db.readShipType(1);
    EXPECT_EQ(kestrel->getId(), 1);
    EXPECT_EQ(kestrel->getShipTypeName(), "Kestrel");
    EXPECT_EQ(kestrel->getShipTypeTagline(), "") << "the data holds one; the save's read leaves it";
    EXPECT_EQ(kestrel->getShipTypeDesc(), "");
    EXPECT_EQ(kestrel->getHullPoints(), 40);
    EXPECT_EQ(kestrel->getUnlockId(), -1);
    EXPECT_FALSE(kestrel->getAvailable());
    EXPECT_EQ(kestrel->getSummary(), nullptr);
    EXPECT_EQ(db.readShipType(999)->getId(), -1);
}

}  // namespace
