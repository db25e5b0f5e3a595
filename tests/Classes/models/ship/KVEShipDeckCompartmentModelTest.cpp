/*
 * Covers what a ship compartment derives from its stored fields: resale value, damage limits,
 * locking, bonus percentages, the description text and repair prices. Most tests are tables that
 * fill a fresh compartment per row and compare one getter, with the inputs in the failure message.
 * The last test also covers the two factory functions that turn a ship's hull or a small craft
 * into a row of the same type, so that a repair list can show them beside real components. One
 * test counts references, since a compartment shares ownership of the weapon attached to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"

namespace {

// The pool is pushed before each test and popped after it, so objects autoreleased inside a test
// stay valid until its last check.
class KVEShipDeckCompartmentModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // Gives a compartment with only its damage set; the other fields keep their initial values.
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
    // The values fit install value * (0.35 - damage / 100), never below zero: 1000 at 10 damage
    // gives 1000 * 0.25 = 250, and from 35 damage on nothing is left. Because of the truncation,
    // 34 damage gives 9 where exact arithmetic gives 10. Computing in double or rounding could
    // change these prices.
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
    // Adding damage is capped at 100 (90 + 30 gives 100), but there is no floor on this path: 10
    // with -20 added becomes -10.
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
    // The return value is the damage really removed, not the amount asked for. With 20 damage and
    // a repair of 30 it is 20 and leaves 0; with a repair of 5 it is 5 and leaves 15.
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
    // Component types 1, 3 and 9 are locked whatever the stored flag says; types 2 and 4 follow
    // the flag. Since -1 must read as unlocked, the flag cannot be tested simply for being
    // non-zero.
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

TEST_F(KVEShipDeckCompartmentModelTest, BonusPercentFollowsTheCurveUpToSixtyPercent)
{
    // The results fit x / (1 + x) with x = bonus * k, truncated to a whole percent and capped at
    // 60. For bonus 10 and k 0.06, x is 0.6 and 0.6 / 1.6 = 0.375, so 37. Bonus 400 would reach 96
    // without the cap. Each further point therefore adds less than the one before.
    const struct {
        int bonus;
        float k;
        int percent;
    } cases[] = {{10, 0.06f, 37}, {25, 0.06f, 60}, {400, 0.06f, 60}, {1, 0.06f, 5},
                 {10, 0.03f, 23}, {50, 0.03f, 60}, {1, 0.03f, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(KVEShipDeckCompartmentModel::bonusPercent(c.bonus, c.k), c.percent) << c.bonus << " at " << c.k;
    }
}

TEST_F(KVEShipDeckCompartmentModelTest, DescriptionSaysWhatTheComponentDoes)
{
    // Each row sets just the fields its sentence needs, so a part that appears uninvited fails the
    // comparison. The texts are compared whole, including the order of the parts, their separators
    // and the singular and plural forms.
    const struct {
        const char* name;
        std::function<void(KVEShipDeckCompartmentModel*)> set;
        const char* text;
    } cases[] = {
        {"nothing to say", [](KVEShipDeckCompartmentModel*) {}, ""},
        {"cargo hold", [](KVEShipDeckCompartmentModel* m) { m->setHoldsCargo(40); }, "Stores 40 Cargo"},
        {"bridge",
         [](KVEShipDeckCompartmentModel* m) {
             // Type 1 changes the wording for an officer: the same count of 1 reads as Captain's
             // Quarters here and as Quarters for 1 Officer in the next row.
             m->setComponentType(1);
             m->setHoldsOfficer(1);
             m->setHoldsCrew(4);
         },
         "Ship's Command Center; includes Captain's Quarters, Quarters for 4 Crew"},
        {"one officer elsewhere", [](KVEShipDeckCompartmentModel* m) { m->setHoldsOfficer(1); },
         "Quarters for 1 Officer"},
        {"officers", [](KVEShipDeckCompartmentModel* m) { m->setHoldsOfficer(3); }, "Quarters for 3 Officers"},
        {"lux cabins",
         [](KVEShipDeckCompartmentModel* m) {
             // The explorer skill serves as a quality mark for rooms: with guests it adds the lux
             // wording, and with a prisoner it turns the cell into an interrogation cell.
             m->setHoldsGuest(2);
             m->setSkExplorer(2);
         },
         "Houses 2 Passengers in Lux Cabins"},
        {"plain cabins", [](KVEShipDeckCompartmentModel* m) { m->setHoldsGuest(2); }, "Houses 2 Passengers"},
        {"one interrogation cell",
         [](KVEShipDeckCompartmentModel* m) {
             m->setHoldsPrisoner(1);
             m->setSkExplorer(1);
         },
         "Detains 1 Prisoner in an Interrogation Cell"},
        {"hyperwarp drive",
         [](KVEShipDeckCompartmentModel* m) {
             // With a drive mass the jump cost is the fuel used per jump. Without one, as in the
             // two rows below, it is a signed change to the jump cost.
             m->setDriveMass(300);
             m->setJumpCost(5);
         },
         "Enables Hyperwarp Jump of a 300 Mass Ship for 5 Fuel"},
        {"jump cost down", [](KVEShipDeckCompartmentModel* m) { m->setJumpCost(-2); }, "-2 Jump Cost"},
        {"jump cost up", [](KVEShipDeckCompartmentModel* m) { m->setJumpCost(3); }, "+3 Jump Cost"},
        {"armour, shields and mass",
         [](KVEShipDeckCompartmentModel* m) {
             // Equal bonuses of 10 read differently because armor follows the steeper curve (k
             // 0.06, 37%) and shielding the flatter one (k 0.03, 23%).
             m->setArmorBonus(10);
             m->setDeflectionBonus(10);
             m->setMass(-4);
         },
         "+37% Armor, +23% Shielding, Reduces Mass to allow for other Components"},
        {"launch bay with hangar and medical",
         [](KVEShipDeckCompartmentModel* m) {
             m->setComponentType(7);
             m->setHoldsCraft(2);
             m->setFuelBonus(20);
             m->setMedicalRating(3);
         },
         "Launches Craft, Adds 20 Fuel Capacity, Adds 2 Craft Hangar, 3 Medical Rating"},
        {"engine",
         [](KVEShipDeckCompartmentModel* m) {
             // The engine id and the engine object are both set, as are the weapon's in the row
             // after; the figures in the text come from the attached object.
             KVEShipEngineModel* engine = KVEShipEngineModel::create();
             engine->setMapFuelCost(2);
             engine->setSafetyRating(50);
             engine->setCombatFuelCost(1);
             m->setShipEngineId(2);
             m->setShipEngine(engine);
         },
         "Burns 2 Fuel per AU at 50 Safety Rating; Burns 1 Fuel per Encounter"},
        {"weapon mount",
         [](KVEShipDeckCompartmentModel* m) {
             KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
             weapon->setLevel(2);
             weapon->setWeaponType(6);
             weapon->setAccuracy(1);
             weapon->setRange(4);
             weapon->setCritChance(8);
             weapon->setEffectChance(10);
             m->setComponentType(4);
             m->setShipWeaponId(6);
             m->setShipWeapon(weapon);
             m->setMass(-2);
         },
         "Lvl 2 Missile System; +1 Accuracy at Optimal Range of 4; Strikes with 8% Critical and 10% Crippling "
         "Chance, Reduces Mass to allow for other Components"},
        {"engine without combat cost",
         [](KVEShipDeckCompartmentModel* m) {
             // No combat fuel cost is set, so it stays 0 and the per Encounter part drops out
             // together with its semicolon.
             KVEShipEngineModel* engine = KVEShipEngineModel::create();
             engine->setMapFuelCost(1);
             engine->setSafetyRating(60);
             m->setShipEngineId(1);
             m->setShipEngine(engine);
             m->setMass(-1);
         },
         "Burns 1 Fuel per AU at 60 Safety Rating, Reduces Mass to allow for other Components"},
    };
    for (const auto& c : cases) {
        KVEShipDeckCompartmentModel* m = KVEShipDeckCompartmentModel::create();
        c.set(m);
        EXPECT_EQ(m->getDescription(), c.text) << c.name;
    }
}

TEST_F(KVEShipDeckCompartmentModelTest, AttachedObjectsAreRetainedWhileHeld)
{
    KVEShipDeckCompartmentModel* m = KVEShipDeckCompartmentModel::create();
    KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
    // The count is read first and compared relatively, so the test does not depend on how many
    // references a new object starts with.
    const unsigned before = weapon->retainCount();
    m->setShipWeapon(weapon);
    EXPECT_EQ(weapon->retainCount(), before + 1);
    // Setting the held object again must leave the count alone. A setter that released first and
    // retained afterwards could destroy an object that had no other owner.
    m->setShipWeapon(weapon);
    EXPECT_EQ(weapon->retainCount(), before + 1) << "the same object again changes nothing";
    m->setShipWeapon(nullptr);
    EXPECT_EQ(weapon->retainCount(), before);
    EXPECT_EQ(m->getShipWeapon(), nullptr);
}

TEST_F(KVEShipDeckCompartmentModelTest, RepairRowsPriceTheHullTheCraftAndDamagedComponents)
{
    // The price fits install cost * damage / 1000: 2000 * 30 / 1000 = 60. With the largest int and
    // 100 damage the product needs more than 32 bits, although the result fits in an int again.
    KVEShipDeckCompartmentModel* damaged = compartment(30);
    damaged->setInstallCost(2000);
    EXPECT_EQ(damaged->getDamageRepairPrice(), 60);
    damaged->setInstallCost(2147483647);
    damaged->setComponentDamage(100);
    EXPECT_EQ(damaged->getDamageRepairPrice(), 214748364) << "no overflow on the way";

    // Damage is the missing share of the hull in percent, and each percent costs 120 whatever the
    // hull size: 72 of 120 is 40 percent missing, so 4800. A maximum of zero or less, or a hull
    // above its maximum, gives no damage and no price.
    const struct {
        int hull;
        int hullMax;
        int damage;
        int price;
    } hulls[] = {{30, 40, 25, 3000}, {0, 40, 100, 12000}, {40, 40, 0, 0}, {10, 0, 0, 0}, {10, -1, 0, 0},
                 {50, 40, 0, 0}, {72, 120, 40, 4800}};
    for (const auto& h : hulls) {
        KVEGameShipModel* ship = KVEGameShipModel::create();
        ship->setId(4);
        ship->setHull(h.hull);
        ship->setHullMax(h.hullMax);
        KVEShipDeckCompartmentModel* row = KVEShipDeckCompartmentModel::createHullRepairRow(ship);
        // The negative id marks a row that stands for the hull, not a stored component; craft rows
        // use -11, so the two kinds can be told apart.
        EXPECT_EQ(row->getId(), -10);
        EXPECT_EQ(row->getComponentType(), -10);
        EXPECT_EQ(row->getGameShipId(), 4);
        EXPECT_EQ(row->getComponentName(), "Hull");
        EXPECT_TRUE(row->getSelected());
        EXPECT_EQ(row->getComponentDamage(), h.damage) << h.hull << "/" << h.hullMax;
        EXPECT_EQ(row->getRepairPrice(), h.price) << h.hull << "/" << h.hullMax;
    }

    // The price is the upkeep owed at its price and the damage at the repair
    // price, the damage never dearer than the craft itself.
    const struct {
        // The percent is for display and stops at 100, while the price counts damage points: 12
        // points on a hull of 10 cost 12 * 200 = 2400. For 30 points the 6000 is limited to the
        // craft's cost of 4000, and one upkeep point adds 50 on top, giving 4050. With no valid
        // maximum hull the percent is 0, but the points are still charged.
        int damage;
        int maxHull;
        int maintenance;
        int percent;
        int price;
    } crafts[] = {{3, 10, 0, 30, 600}, {0, 10, 0, 0, 0}, {5, 0, 0, 0, 1000}, {5, -1, 0, 0, 1000},
                  {0, 10, 2, 0, 100}, {30, 40, 1, 75, 4050}, {53, 100, 0, 53, 4000}, {48, 120, 0, 40, 4000},
                  {12, 10, 0, 100, 2400}};
    for (const auto& c : crafts) {
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setCraftName("Wasp");
        craft->setCraftDamage(c.damage);
        craft->setMaxHull(c.maxHull);
        craft->setRepairCost(200);
        craft->setMaintCost(50);
        craft->setCraftMaintenance(c.maintenance);
        craft->setCost(4000);
        KVEShipDeckCompartmentModel* row = KVEShipDeckCompartmentModel::createCraftRepairRow(craft);
        EXPECT_EQ(row->getId(), -11);
        EXPECT_EQ(row->getComponentName(), "Wasp");
        EXPECT_EQ(row->getSmallCraft(), craft);
        EXPECT_EQ(row->getDamagePercent(), c.percent) << c.damage << "/" << c.maxHull;
        EXPECT_EQ(row->getCostPerDamage(), 200);
        EXPECT_EQ(row->getRepairPrice(), c.price) << c.damage << " damage, " << c.maintenance << " upkeep";
    }
}

}  // namespace
