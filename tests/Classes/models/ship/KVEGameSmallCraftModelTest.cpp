/*
 * Checks three derived values of the craft and cargo models: the price a used craft sells for, the
 * image paths built from the stored picture name, and the key that groups cargo. The models are
 * filled through their setters and the getters work out the result, so the tables hold the inputs
 * next to the expected output.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVESmallCraftModel.h"

namespace {

class KVEGameSmallCraftModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEGameSmallCraftModelTest, SellValueFallsWithWearAndDamagePastNothing)
{
    // The values fit cost * rate * remaining hull share. The rate is 0.3 up to three maintenance
    // points and loses 0.1 for each point beyond: at 4 points, 1000 * 0.2 * 0.5 = 100. The -1199
    // row, where exact arithmetic gives -1200, shows that the product is inexact and truncated
    // toward zero.
    const struct {
        int maxHull;
        int damage;
        int cost;
        int maintenance;
        int value;
    } cases[] = {
        {100, 50, 1000, 0, 150}, {100, 50, 1000, 3, 150}, {100, 50, 1000, 4, 100}, {100, 50, 1000, 5, 50},
        {100, 50, 1000, 6, 0},   {100, 0, 4000, 0, 1200},
        // Past six points the rate turns negative, and a hull damaged past
        // its maximum scales below zero: both are a cost to be rid of.
        {100, 50, 1000, 9, -150}, {100, 0, 6000, 8, -1199}, {100, 150, 1000, 0, -150},
        // No hull to scale by: nothing rather than a division by zero.
        {0, 0, 1000, 0, 0},      {-1, 0, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setMaxHull(c.maxHull);
        craft->setCraftDamage(c.damage);
        craft->setCost(c.cost);
        craft->setCraftMaintenance(c.maintenance);
        EXPECT_EQ(craft->getSellValue(), c.value)
            << c.maxHull << "/" << c.damage << "/" << c.cost << "/" << c.maintenance;
    }
}

TEST_F(KVEGameSmallCraftModelTest, ImagePathsComeFromThePngPath)
{
    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    craft->setPngPath("craft/wasp");
    // The side view gets the ships/ folder in front but the top view does not, and this holds for
    // the owned craft and the craft type alike.
    EXPECT_EQ(craft->getImagePath(), "ships/craft/wasp.png");
    EXPECT_EQ(craft->getTopImagePath(), "craft/wasp_top.png");
    KVESmallCraftModel* type = KVESmallCraftModel::create();
    type->setPngPath("bee");
    EXPECT_EQ(type->getImagePath(), "ships/bee.png");
    EXPECT_EQ(type->getTopImagePath(), "bee_top.png");
}

// The key must depend on both the resource and the faction, otherwise cargo of different factions
// would fall into one batch. The instance getter has to agree with the static function.
TEST_F(KVEGameSmallCraftModelTest, CargoBatchKeysTellFactionsOfOneResourceApart)
{
    EXPECT_NE(KVEShipCargoModel::batchKey(5, 0), KVEShipCargoModel::batchKey(5, 3));
    EXPECT_NE(KVEShipCargoModel::batchKey(5, 3), KVEShipCargoModel::batchKey(6, 3));
    KVEShipCargoModel* cargo = KVEShipCargoModel::create();
    cargo->setCargoTypeId(61);
    cargo->setCargoFactionId(51);
    EXPECT_EQ(cargo->getBatchKey(), KVEShipCargoModel::batchKey(61, 51));
}

}  // namespace
