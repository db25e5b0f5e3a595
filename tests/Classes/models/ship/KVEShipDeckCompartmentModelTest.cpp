#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"

namespace {

class KVEShipDeckCompartmentModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    static KVEShipDeckCompartmentModel* compartment(int damage)
    {
        KVEShipDeckCompartmentModel* c = KVEShipDeckCompartmentModel::create();
        c->setComponentDamage(damage);
        return c;
    }
};

TEST_F(KVEShipDeckCompartmentModelTest, FreshCompartmentStartsEmpty)
{
    KVEShipDeckCompartmentModel* c = KVEShipDeckCompartmentModel::create();
    EXPECT_EQ(c->getId(), 0);
    EXPECT_EQ(c->getTypeLocked(), 0);
    EXPECT_EQ(c->getComponentLevel(), 0);
    EXPECT_EQ(c->getUnlockId(), 0);
    EXPECT_EQ(c->getComponentName(), "");
    EXPECT_EQ(c->getComponentPng(), "");
    EXPECT_FALSE(c->getSelected());
    EXPECT_EQ(c->getRepairPrice(), 0);
}

TEST_F(KVEShipDeckCompartmentModelTest, SellValueFallsWithDamageInSinglePrecision)
{
    struct Case {
        int installValue;
        int damage;
        int value;
    };
    const Case cases[] = {
        {1000, 0, 350}, {1000, 10, 250}, {1000, 34, 9}, {1000, 35, 0}, {1000, 100, 0},
        {20000, 5, 5999},  // not 6000: the float product truncates
    };
    for (const Case& c : cases) {
        KVEShipDeckCompartmentModel* m = compartment(c.damage);
        m->setInstallValue(c.installValue);
        EXPECT_EQ(m->getSellValue(), c.value) << c.installValue << " at " << c.damage;
    }
}

TEST_F(KVEShipDeckCompartmentModelTest, DamageStaysWithinItsBounds)
{
    struct Case {
        int damage;
        int amount;
        int left;
    };
    const Case added[] = {{90, 30, 100}, {10, -20, -10}, {0, 100, 100}, {50, 0, 50}};
    for (const Case& c : added) {
        KVEShipDeckCompartmentModel* m = compartment(c.damage);
        m->addDamage(c.amount);
        EXPECT_EQ(m->getComponentDamage(), c.left) << c.damage << " + " << c.amount;
    }

    struct Repair {
        int damage;
        int amount;
        int repaired;
        int left;
    };
    const Repair repairs[] = {{20, 30, 20, 0}, {20, 5, 5, 15}, {0, 10, 0, 0}, {20, 20, 20, 0}};
    for (const Repair& r : repairs) {
        KVEShipDeckCompartmentModel* m = compartment(r.damage);
        EXPECT_EQ(m->repairDamage(r.amount), r.repaired) << r.damage << " - " << r.amount;
        EXPECT_EQ(m->getComponentDamage(), r.left) << r.damage << " - " << r.amount;
    }
}

TEST_F(KVEShipDeckCompartmentModelTest, BridgeEngineAndDriveAreAlwaysLocked)
{
    struct Case {
        int componentType;
        int typeLocked;
        bool locked;
    };
    const Case cases[] = {
        {1, 0, true}, {3, 0, true}, {9, 0, true},  {2, 0, false}, {4, 0, false},
        {2, 1, true}, {4, 1, true}, {2, -1, false},  // NULL of an older save reads -1
    };
    for (const Case& c : cases) {
        KVEShipDeckCompartmentModel* m = KVEShipDeckCompartmentModel::create();
        m->setComponentType(c.componentType);
        m->setTypeLocked(c.typeLocked);
        EXPECT_EQ(m->isLocked(), c.locked) << c.componentType << "/" << c.typeLocked;
    }
}

}  // namespace
