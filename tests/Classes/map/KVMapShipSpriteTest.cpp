#include <gtest/gtest.h>

#include "map/KVMapShipSprite.h"

namespace {

TEST(KVMapShipSpriteTest, StartsEmptyAndCapsHullAndFuel)
{
    KVMapShipSprite* ship = KVMapShipSprite::create();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->getSmallCrafts(), nullptr);
    EXPECT_EQ(ship->getSmallCrafts()->count(), 0u);
    EXPECT_EQ(ship->getPassengerCount(), 0);
    EXPECT_EQ(ship->getPrisonerCount(), 0);
    EXPECT_EQ(ship->getLaunchBayCount(), 0);
    ship->updateShipLimits();  // nothing loaded: nothing to cap

    struct Case {
        int hull, fuel, hullPoints, baseFuel, fuelBonus;
        int hullAfter, fuelAfter;
    };
    const Case cases[] = {{90, 50, 80, 30, 10, 80, 40}, {20, 10, 80, 30, 10, 20, 10}, {5, 5, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hull);
        KVEGameShipModel* row = KVEGameShipModel::create();
        row->setHull(c.hull);
        row->setFuel(c.fuel);
        KVEShipTypeModel* type = KVEShipTypeModel::create();
        type->setHullPoints(c.hullPoints);
        type->setBaseFuel(c.baseFuel);
        KVEShipComponentModel* summary = KVEShipComponentModel::create();
        summary->setFuelBonus(c.fuelBonus);
        ship->setGameShip(row);
        ship->setShipType(type);
        ship->setShipSummary(summary);
        ship->updateShipLimits();
        EXPECT_EQ(row->getHullMax(), c.hullPoints);
        EXPECT_EQ(row->getFuelMax(), c.baseFuel + c.fuelBonus);
        EXPECT_EQ(row->getHull(), c.hullAfter);
        EXPECT_EQ(row->getFuel(), c.fuelAfter);
        EXPECT_EQ(ship->getShip(), row);
    }
}

}  // namespace
