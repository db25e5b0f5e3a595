// A ship's compartments read, refitted, damaged and summed; the catalogue of
// components for a compartment; the weapons a ship mounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/NewGame.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipWeaponModel.h"

namespace {

// Components of the shipped data that the Kestrel (type 1) is built with.
constexpr int kBridge = 1;
constexpr int kCargoHold = 2;
constexpr int kPulseLaser = 4;
constexpr int kCrewQuarters = 5;
constexpr int kHyperwarpDrive = 9;

// Works on a copy of the shipped data, where a ship is a set of ShipDeckCompartment rows that each
// point to a component. Tests build a Kestrel, find a compartment through the component in it, and
// then damage, refit or sum it. Two kinds of id run side by side here, the compartment's and the
// component's, and which one getId returns depends on the read that filled the model.
class CompartmentsTest : public gamedbtest::ShippedSaveTest {
protected:
    int buildKestrel() { return gamedb::createShipDatabase(db, 1, 3, 4, "Kestrel"); }

    // The compartment of the ship that holds the component.
    int compartmentOf(int ship, int component)
    {
        // Meant for a component the ship carries once. With two compartments holding the same
        // component, the query cannot tell them apart.
        return scalar("SELECT _id FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) +
                      " AND shipComponentId = " + std::to_string(component) + ";");
    }

    // Exactly one row has to change, so damage that misses its compartment fails here and not
    // later in some sum.
    void damage(int ship, int component, int amount)
    {
        EXPECT_EQ(gamedb::updateShipDeckCompartmentDamage(db, compartmentOf(ship, component), amount), 1);
    }

    // The cast is unchecked, so Model must be the type the list really holds.
    template <class Model>
    static std::vector<int> ids(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<Model*>(list->objectAtIndex(i))->getId());
        }
        return out;
    }

    // Lists what is fitted, where ids gives the rows themselves. Order checks use this one, since
    // component ids are known beforehand and compartment ids are not.
    static std::vector<int> componentIds(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<KVEShipDeckCompartmentModel*>(list->objectAtIndex(i))->getShipComponentId());
        }
        return out;
    }
};

TEST_F(CompartmentsTest, ShipIsBuiltFromItsTypesPlanAndListedBySortPriority)
{
    const int ship = buildKestrel();
    sg::SGArray* plan = gamedb::readShipDataCompartments(db, 1);
    // The plan of type 1 has six compartments, and the built ship must show one row for each.
    ASSERT_EQ(plan->count(), 6u);
    sg::SGArray* deck = gamedb::readShipDeckCompartments(db, ship);
    EXPECT_EQ(componentIds(deck),
              (std::vector<int>{kBridge, kCargoHold, 3, kPulseLaser, kCrewQuarters, kHyperwarpDrive}));
    auto* hold = static_cast<KVEShipDeckCompartmentModel*>(deck->objectAtIndex(1));
    EXPECT_EQ(hold->getGameShipId(), ship);
    EXPECT_EQ(hold->getComponentName(), "Cargo Hold");
    EXPECT_EQ(hold->getHoldsCargo(), 20);
    EXPECT_EQ(hold->getTypeLocked(), 0) << "built rows hold 0 even where the plan locks";
    EXPECT_EQ(hold->getId(), compartmentOf(ship, kCargoHold)) << "the compartment's _id, not the component's";
    EXPECT_EQ(hold->getUnlockId(), 0) << "not read by compartment reads";

    // Equal priority: the heavier first.
    exec("UPDATE data.ShipComponent SET sortPriority = 2 WHERE _id IN (2, 5);");
    // The hold weighs 15 and the crew quarters 12, so at equal priority component 2 comes before
    // 5. The quarters also move ahead of component 3.
    EXPECT_EQ(componentIds(gamedb::readShipDeckCompartments(db, ship)),
              (std::vector<int>{kBridge, kCargoHold, kCrewQuarters, 3, kPulseLaser, kHyperwarpDrive}));
}

TEST_F(CompartmentsTest, SingleReadsByIdAndByTypeAndTheTypesDefaults)
{
    const int ship = buildKestrel();
    // An unknown id gives a model with id -1, zero numbers and an empty name, not a null pointer.
    KVEShipDeckCompartmentModel* none = gamedb::readShipDeckCompartment(db, 12345);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getComponentSize(), 0);
    EXPECT_EQ(none->getComponentName(), "");

    // The overload that takes a ship fills less than the read by compartment id: the row is found,
    // yet the component name stays empty. Code that needs the name has to read by id.
    KVEShipDeckCompartmentModel* drive = gamedb::readShipDeckCompartment(db, ship, 9);
    EXPECT_EQ(drive->getId(), compartmentOf(ship, kHyperwarpDrive));
    EXPECT_EQ(drive->getShipComponentId(), kHyperwarpDrive);
    EXPECT_EQ(drive->getComponentName(), "") << "the compartment columns only";
    EXPECT_EQ(gamedb::readShipDeckCompartment(db, ship, 25)->getId(), -1);

    // Defaults come from the plan of a ship type, not from a ship. Ship, map object, fitted
    // component and damage are therefore all -1, while name, lock and id are filled.
    sg::SGArray* defaults = gamedb::readShipDeckCompartmentDefaults(db, 1);
    ASSERT_EQ(defaults->count(), 6u);
    for (unsigned i = 0; i < defaults->count(); ++i) {
        auto* d = static_cast<KVEShipDeckCompartmentModel*>(defaults->objectAtIndex(i));
        EXPECT_EQ(d->getGameShipId(), -1);
        EXPECT_EQ(d->getTmxObjectId(), -1);
        EXPECT_EQ(d->getShipComponentId(), -1);
        EXPECT_EQ(d->getComponentDamage(), -1);
        EXPECT_NE(d->getComponentName(), "");
    }
    auto* bridge = static_cast<KVEShipDeckCompartmentModel*>(defaults->objectAtIndex(0));
    EXPECT_EQ(bridge->getTypeLocked(), 1) << "from the plan";
    EXPECT_EQ(bridge->getId(), 1) << "the plan compartment's _id";

    EXPECT_EQ(gamedb::countShipCompartmentsByType(db, ship, 2), 1);
    EXPECT_EQ(gamedb::countShipCompartmentsByType(db, ship, 10), 0);
}

TEST_F(CompartmentsTest, RefitAndDamageWriteOnlyComponentAndDamage)
{
    const int ship = buildKestrel();
    KVEShipDeckCompartmentModel* hold = gamedb::readShipDeckCompartment(db, compartmentOf(ship, kCargoHold));
    // Three fields of the model change, but only component and damage reach the row. The map
    // object id reads back as 2, not 77.
    hold->setShipComponentId(11);
    hold->addDamage(30);
    hold->setTmxObjectId(77);
    EXPECT_EQ(gamedb::updateShipDeckCompartment(db, hold), 1);
    KVEShipDeckCompartmentModel* refitted = gamedb::readShipDeckCompartment(db, hold->getId());
    EXPECT_EQ(refitted->getShipComponentId(), 11);
    EXPECT_EQ(refitted->getComponentName(), "Fuel Booster");
    EXPECT_EQ(refitted->getComponentDamage(), 30);
    EXPECT_EQ(refitted->getTmxObjectId(), 2);

    KVEShipDeckCompartmentModel* stray = KVEShipDeckCompartmentModel::create();
    // Id -1 is what a failed read returns. Writing such a model back matches no row and returns 0.
    stray->setId(-1);
    EXPECT_EQ(gamedb::updateShipDeckCompartment(db, stray), 0);
    EXPECT_EQ(gamedb::updateShipDeckCompartmentDamage(db, 12345, 10), 0);

    KVEShipDeckCompartmentModel* added = KVEShipDeckCompartmentModel::create();
    added->setGameShipId(ship);
    added->setShipComponentId(14);
    // The same model is inserted twice and gives two rows with rising ids, so an insert takes no
    // account of a row written from the model before.
    const int first = gamedb::insertShipDeckCompartment(db, added);
    const int second = gamedb::insertShipDeckCompartment(db, added);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    sg::SGArray* lockers = gamedb::readShipCompartmentsByType(db, ship, 10);
    EXPECT_EQ(ids<KVEShipDeckCompartmentModel>(lockers), (std::vector<int>{first, second}));

    // A row from before the upgrade that added typeLocked reads -1 and is
    // locked only by its component's type.
    exec("UPDATE ShipDeckCompartment SET typeLocked = NULL WHERE gameShipId = " + std::to_string(ship) + ";");
    // With the column NULL in every row of this ship, the hold is not locked and the bridge still
    // is. The -1 itself must not count as a lock.
    KVEShipDeckCompartmentModel* old = gamedb::readShipDeckCompartment(db, hold->getId());
    EXPECT_EQ(old->getTypeLocked(), -1);
    EXPECT_FALSE(old->isLocked());
    EXPECT_TRUE(gamedb::readShipDeckCompartment(db, compartmentOf(ship, kBridge))->isLocked());
    // The column is NULL here as well, so a read by id would give -1. This list read does not
    // fetch it and leaves the model's 0.
    EXPECT_EQ(
        static_cast<KVEShipDeckCompartmentModel*>(gamedb::readShipCompartmentsByType(db, ship, 10)->objectAtIndex(0))
            ->getTypeLocked(),
        0)
        << "the locker read leaves typeLocked unread";
}

TEST_F(CompartmentsTest, SummaryCountsWorkingComponentsAndEveryCrewBerth)
{
    const int ship = buildKestrel();
    // These figures are for the undamaged ship and are the base for the sums below. The result is
    // no real component, which its id of -1 shows.
    KVEShipComponentModel* whole = gamedb::readShipSummary(db, ship);
    EXPECT_EQ(whole->getComponentName(), "SUMMARY");
    EXPECT_EQ(whole->getId(), -1);
    EXPECT_EQ(whole->getHoldsCargo(), 20);
    EXPECT_EQ(whole->getHoldsCrew(), 9);
    EXPECT_EQ(whole->getHoldsOfficer(), 3) << "the captain's quarters on the bridge and the quarters' two cabins";
    EXPECT_EQ(whole->getMass(), 110);
    EXPECT_EQ(whole->getInstallValue(), 720);
    EXPECT_EQ(whole->getSignature(), 7);
    EXPECT_EQ(whole->getShipEngineId(), 1);
    EXPECT_EQ(whole->getJumpCost(), 2);
    EXPECT_EQ(whole->getSkillBonus(7), 10) << "the bridge pilots the ship";
    EXPECT_EQ(whole->getSkillBonus(9), 1);
    EXPECT_EQ(whole->getInstallTime(), 0) << "summed but not taken";

    damage(ship, kCargoHold, 59);
    EXPECT_EQ(gamedb::readShipSummary(db, ship)->getHoldsCargo(), 20) << "59 still works";
    damage(ship, kCargoHold, 60);
    EXPECT_EQ(gamedb::readShipSummary(db, ship)->getHoldsCargo(), 0) << "60 does not";
    // The whole ship weighs 110 and the hold 15, so 95 is left once the hold stops counting.
    EXPECT_EQ(gamedb::readShipSummary(db, ship)->getMass(), 95) << "not even its mass";
    // Damage of 100 is far past the limit of 60, yet the quarters still count. The limit does not
    // apply to crew berths.
    damage(ship, kCrewQuarters, 100);
    EXPECT_EQ(gamedb::readShipSummary(db, ship)->getHoldsCrew(), 9) << "crew berths always count";
    EXPECT_EQ(gamedb::readShipSummary(db, ship)->getHoldsGuest(), 1) << "with everything else they hold";

    // Everything broken but the berths: the sums of the berths alone.
    for (int component : {kBridge, 3, kPulseLaser, kHyperwarpDrive}) {
        damage(ship, component, 100);
    }
    // The hold is already at 60 from above, so with these four at 100 only the quarters remain.
    // Their mass is 12, and without a working drive the engine id is 0.
    KVEShipComponentModel* berths = gamedb::readShipSummary(db, ship);
    EXPECT_EQ(berths->getMass(), 12);
    EXPECT_EQ(berths->getShipEngineId(), 0);

    // Nothing counted at all: 0 everywhere, never -1.
    exec("DELETE FROM ShipDeckCompartment WHERE shipComponentId = " + std::to_string(kCrewQuarters) + ";");
    // A sum over no rows is NULL in SQL, and the usual reading of NULL as -1 would put negative
    // cargo and mass into the ship's totals. The summary has to return 0 instead.
    KVEShipComponentModel* broken = gamedb::readShipSummary(db, ship);
    for (int value : {broken->getHoldsCargo(), broken->getHoldsCrew(), broken->getMass(), broken->getSkPilot(),
                      broken->getShipEngineId(), broken->getDriveMass(), broken->getInstallValue()}) {
        EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(broken->getComponentName(), "SUMMARY");
    // A ship that does not exist gives the same zeros, so the summary alone cannot tell it from a
    // wreck.
    EXPECT_EQ(gamedb::readShipSummary(db, 12345)->getHoldsCargo(), 0);

    // Two drives: the larger engine id and drive mass, not their sums.
    const int other = buildKestrel();
    KVEShipDeckCompartmentModel* second = KVEShipDeckCompartmentModel::create();
    second->setGameShipId(other);
    second->setShipComponentId(12);
    gamedb::insertShipDeckCompartment(db, second);
    // The Kestrel's own drive gives engine 1 and component 12 gives engine 2. The larger is 2,
    // where a sum would give 3, an id belonging to neither.
    EXPECT_EQ(gamedb::readShipSummary(db, other)->getShipEngineId(), 2);
    EXPECT_EQ(gamedb::readShipSummary(db, other)->getDriveMass(), 700);
}

TEST_F(CompartmentsTest, ExplorerReadsPickTheBestWorkingModule)
{
    // Two modules of type 15 differ in skExplorer, 3 against 5, so the better one is known. The
    // two of type 13 differ in whom they hold, guests or prisoners.
    exec("INSERT INTO data.ShipComponent (_id, componentSize, componentType, componentName, skExplorer, holdsGuest, "
         "holdsPrisoner, factionId, mass) VALUES (901, 1, 15, 'Drill A', 3, 0, 0, 1, 1), (902, 1, 15, 'Drill B', 5, "
         "0, 0, 1, 1), (903, 1, 13, 'Cabins', 2, 2, 0, 4, 1), (904, 1, 13, 'Cells', 1, 0, 1, 5, 1);");
    const int ship = buildKestrel();
    for (int component : {901, 902, 903, 904}) {
        KVEShipDeckCompartmentModel* c = KVEShipDeckCompartmentModel::create();
        c->setGameShipId(ship);
        c->setShipComponentId(component);
        gamedb::insertShipDeckCompartment(db, c);
    }
    // The 60 is the damage at which a module stops counting, and 15 is the component type. Among
    // working modules the higher skExplorer wins, here 5 over 3.
    KVEShipComponentModel* best = gamedb::readShipComponentForExplorer(db, ship, 60, 15);
    EXPECT_EQ(best->getComponentName(), "Drill B");
    EXPECT_EQ(best->getSkExplorer(), 5);
    // The id is the compartment's, not 902, so the result can be used to damage or refit that very
    // module. The type is not filled in and stays -1.
    EXPECT_EQ(best->getId(), compartmentOf(ship, 902));
    EXPECT_EQ(best->getComponentType(), -1);

    // Damage equal to the limit already rules a module out, the same edge as in the summary. The
    // next best, with skill 3, takes its place.
    damage(ship, 902, 60);
    EXPECT_EQ(gamedb::readShipComponentForExplorer(db, ship, 60, 15)->getComponentName(), "Drill A")
        << "a broken module does not count however good";
    // No module of the type is aboard, so the model comes back with id -1.
    EXPECT_EQ(gamedb::readShipComponentForExplorer(db, ship, 60, 17)->getId(), -1);

    // The list version returns both matching modules rather than the best one, with the guest,
    // prisoner and faction values filled in.
    sg::SGArray* cargo = gamedb::readShipComponentsForExplorer(db, ship, 60, 13);
    ASSERT_EQ(cargo->count(), 2u);
    auto* cabins = static_cast<KVEShipComponentModel*>(cargo->objectAtIndex(0));
    EXPECT_EQ(cabins->getComponentName(), "Cabins");
    EXPECT_EQ(cabins->getHoldsGuest(), 2);
    EXPECT_EQ(cabins->getFactionId(), 4);
    EXPECT_EQ(static_cast<KVEShipComponentModel*>(cargo->objectAtIndex(1))->getHoldsPrisoner(), 1);
}

TEST_F(CompartmentsTest, CatalogueListsFittableObtainableComponentsHeaviestFirst)
{
    // A catalogue entry is not fitted anywhere, so getId gives the component's own id here.
    auto catalogue = [](sg::SGArray* list) { return ids<KVEShipDeckCompartmentModel>(list); };
    EXPECT_EQ(catalogue(gamedb::readShipComponentsBySize(db, 1)),
              (std::vector<int>{1807, 1806, 1809, 4,  1803, 1802, 5,  442,  6,  8,  255, 1805, 1804, 10,  318,
                                11,   236,  14,   15, 16,   97,   19, 2400, 90, 89, 92,  1811, 209,  148, 1810}))
        << "no bridge, engine or drive among the shipped small components";
    // No component has size 9, which gives an empty list and not a null one.
    EXPECT_EQ(catalogue(gamedb::readShipComponentsBySize(db, 9)), (std::vector<int>{}));
    EXPECT_EQ(catalogue(gamedb::readShipComponentsBySizeType(db, 1, 1)), (std::vector<int>{1814, 1}))
        << "asked for by type, a bridge is listed";
    // The shipped passenger and prison compartments, guest suites and
    // interrogation cells among them, each described by what it holds.
    sg::SGArray* missionCargo = gamedb::readShipComponentsBySizeType(db, 2, 13);
    std::vector<std::string> held;
    for (unsigned i = 0; i < missionCargo->count(); ++i) {
        held.push_back(static_cast<KVEShipDeckCompartmentModel*>(missionCargo->objectAtIndex(i))->getDescription());
    }
    std::vector<int> listed = catalogue(missionCargo);
    // Sorting first makes this a check of which components are listed, whatever order they came
    // in.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{20, 21, 4600, 4601}));
    EXPECT_EQ(std::count(held.begin(), held.end(), "Houses 2 Passengers in Lux Cabins"), 2);
    // A match at position 0 means the text begins with these words, so the rest of each
    // description may differ.
    EXPECT_EQ(std::count_if(held.begin(), held.end(),
                            [](const std::string& d) { return d.rfind("Detains 2 Prisoners", 0) == 0; }),
              2)
        << ::testing::PrintToString(held);

    // All four share size, type and priority. Two of them should be dropped, 952 for its unlockId
    // of -1 and 953 for its faction 13. The other two differ in mass, 9 against 5, so 951 comes
    // before 950.
    exec("INSERT INTO data.ShipComponent (_id, componentSize, componentType, componentName, mass, sortPriority, "
         "factionId, unlockId) VALUES (950, 2, 12, 'Light', 5, 40, 0, 0), (951, 2, 12, 'Heavy', 9, 40, 0, 0), "
         "(952, 2, 12, 'Locked away', 9, 40, 0, -1), (953, 2, 12, 'Xeno', 9, 40, 13, 0);");
    EXPECT_EQ(catalogue(gamedb::readShipComponentsBySizeType(db, 2, 12)), (std::vector<int>{951, 950}));
    sg::SGArray* medium = gamedb::readShipComponentsBySize(db, 2);
    const std::vector<int> all = catalogue(medium);
    // Only the last two entries are compared, which leaves the shipped components before them out
    // of the check. The list must have at least two entries for end() - 2 to be valid.
    EXPECT_EQ(std::vector<int>(all.end() - 2, all.end()), (std::vector<int>{951, 950}));
    auto* entry = static_cast<KVEShipDeckCompartmentModel*>(medium->objectAtIndex(medium->count() - 1));
    EXPECT_EQ(entry->getComponentName(), "Light");
    EXPECT_EQ(entry->getGameShipId(), 0) << "a catalogue entry belongs to no ship";
    EXPECT_EQ(entry->getUnlockId(), 0) << "read, unlike a compartment read";
}

TEST_F(CompartmentsTest, WeaponsOfAShipCarryTheirCompartmentsIdAndDamage)
{
    const int ship = buildKestrel();
    // The damage is written to the compartment, and the weapon read below has to bring it along.
    damage(ship, kPulseLaser, 40);
    sg::SGArray* weapons = gamedb::readShipWeapons(db, ship);
    ASSERT_EQ(weapons->count(), 1u);
    auto* laser = static_cast<KVEShipWeaponModel*>(weapons->objectAtIndex(0));
    // The id names the mounting place, not the weapon, so damage can be written back to the right
    // compartment. Name and range describe the weapon itself.
    EXPECT_EQ(laser->getId(), compartmentOf(ship, kPulseLaser));
    EXPECT_EQ(laser->getComponentDamage(), 40);
    EXPECT_EQ(laser->getWeaponName(), "Pulse Laser");
    EXPECT_EQ(laser->getRange(), 3);
    EXPECT_EQ(gamedb::readShipWeapons(db, 12345)->count(), 0u);

    // This read takes the weapon's own id and returns it in getId, unlike the list above. No
    // compartment is involved, so damage is 0. Ids from the two reads must not be mixed.
    KVEShipWeaponModel* one = gamedb::readShipWeapon(db, 2);
    EXPECT_EQ(one->getId(), 2);
    EXPECT_EQ(one->getWeaponName(), "Mass Cannon");
    EXPECT_EQ(one->getComponentDamage(), 0);
    // An unknown weapon gives id -1 and an empty name.
    KVEShipWeaponModel* none = gamedb::readShipWeapon(db, 999);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getWeaponName(), "");
}

}  // namespace
