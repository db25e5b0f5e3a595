/*
 * Pins down how a ship's fuel and hull behave at their limits. Each table row builds a fresh ship,
 * makes one change and reads the value back, so no row depends on the one before it. Fuel has a
 * floor but no ceiling, a repair stops at the hull maximum, and damage stops at zero.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEGameShipModel.h"

namespace {

class KVEGameShipModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEGameShipModelTest, NewShipStartsAtZero)
{
    KVEGameShipModel* ship = KVEGameShipModel::create();
    EXPECT_EQ(ship->getId(), 0);
    EXPECT_EQ(ship->getDisplayName(), "");
    EXPECT_EQ(ship->getFuel(), 0);
    EXPECT_EQ(ship->getShipMaintenance(), 0);
}

TEST_F(KVEGameShipModelTest, ReduceFuelStopsAtEmpty)
{
    // The last field is the fuel expected afterwards, so 3 less 5 gives 0 and not -2. The row
    // starting at INT_MIN + 1 would leave the int range if 5 were simply subtracted, so the floor
    // has to hold without relying on that result.
    struct Case {
        int fuel;
        int amount;
        int left;
    };
    const Case cases[] = {
        {3, 5, 0},     {3, 0, 3}, {10, 4, 6}, {10, 10, 0},
        {10, -5, 15},  // a negative amount refuels, with no cap
        {5, INT_MAX, 0}, {INT_MIN + 1, 5, 0},
    };
    for (const Case& c : cases) {
        KVEGameShipModel* ship = KVEGameShipModel::create();
        ship->setFuelMax(10);
        ship->setFuel(c.fuel);
        ship->reduceFuel(c.amount);
        EXPECT_EQ(ship->getFuel(), c.left) << c.fuel << " - " << c.amount;
    }
}

// Repairs raise the hull up to its maximum and never lower it.
TEST(KVEGameShipModelHull, StopsAtTheMaximum)
{
    struct Case {
        int hull;
        int amount;
        int after;
    };
    // A hull already above the maximum keeps its value (45 stays 45) instead of being cut to 40,
    // and a negative repair does nothing. In the last row 30 + 2147483647 does not fit in an int,
    // yet the result must still be 40.
    for (const Case& c : {Case{30, 5, 35}, Case{30, 50, 40}, Case{40, 3, 40}, Case{45, 3, 45}, Case{30, -4, 30},
                          Case{30, 2147483647, 40}}) {
        KVEGameShipModel* ship = KVEGameShipModel::create();
        ship->setHullMax(40);
        ship->setHull(c.hull);
        ship->addHull(c.amount);
        EXPECT_EQ(ship->getHull(), c.after) << c.hull << " + " << c.amount;
    }
}

// Damage takes the hull down to 0 and no further.
TEST(KVEGameShipModelHull, DamageStopsAtZero)
{
    struct Case {
        int hull;
        int amount;
        int after;
    };
    for (const Case& c : {Case{30, 5, 25}, Case{30, 30, 0}, Case{30, 31, 0}, Case{30, 0, 30}, Case{5, 2147483647, 0}}) {
        KVEGameShipModel* ship = KVEGameShipModel::create();
        ship->setHullMax(40);
        ship->setHull(c.hull);
        ship->reduceHull(c.amount);
        EXPECT_EQ(ship->getHull(), c.after) << c.hull << " - " << c.amount;
    }
}

}  // namespace
