// The generator's own tables against the shipped static data: every
// component the upgrade table names and every story character's ship type
// is a row of the data, so no upgrade is silently dropped and no story fight
// fails to set up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "combat/KVEnemyGeneration.h"
#include "combat/KVEnemyOutfit.h"
#include "combat/KVEnemyShipGenerator.h"
#include "combat/KVOutfitRequest.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "rules/KVRules.h"

using namespace gamedbtest;

namespace {

class ShippedOutfitTablesTest : public ShippedSaveTest {
protected:
    // The component's kind, or -1 when the data has no such row.
    int kindOf(int componentId)
    {
        return scalar("SELECT COALESCE((SELECT componentType FROM data.ShipComponent WHERE _id = " +
                      std::to_string(componentId) + "), -1);");
    }
};

TEST_F(ShippedOutfitTablesTest, EveryComponentTheUpgradeTableNamesIsShipped)
{
    const std::vector<int> keys = componentAlternativeKeys();
    ASSERT_EQ(keys.size(), 118u);
    for (int key : keys) {
        EXPECT_NE(kindOf(key), -1) << "default " << key;
        for (int style : {0, 1, 2}) {
            for (const KVComponentAlternative& alt : componentAlternatives(key, style)) {
                EXPECT_NE(kindOf(alt.componentId), -1) << "alternative " << alt.componentId << " of " << key;
            }
        }
    }
}

// A compartment's upgrade is of its default's kind: rolled for every default
// of the table at a level where the default itself weighs nothing, the
// compartment never gets a component of another kind, and every default that
// lists an alternative of its own kind is upgraded at least once.
TEST_F(ShippedOutfitTablesTest, EveryDefaultIsUpgradedOnlyWithinItsKind)
{
    KVEShipDeckCompartmentModel* compartment = KVEShipDeckCompartmentModel::create();
    KVEShipDataCompartmentModel* data = KVEShipDataCompartmentModel::create();
    for (int key : componentAlternativeKeys()) {
        const int kind = kindOf(key);
        data->setDefaultComponent(key);
        data->setComponentType(kind);
        for (int style : {0, 1, 2}) {
            bool listsOwnKind = false;
            for (const KVComponentAlternative& alt : componentAlternatives(key, style)) {
                listsOwnKind = listsOwnKind || kindOf(alt.componentId) == kind;
            }
            std::set<int> fitted;
            for (unsigned seed = 1; seed <= 12; ++seed) {
                setRandomState(seed);
                KVEShipConfigurationModel* request = outfit::makeRequest(35);
                outfit::setFittingStyle(request, style);
                rollCompartmentComponent(db, compartment, data, request);
                fitted.insert(compartment->getShipComponentId());
            }
            for (int component : fitted) {
                EXPECT_EQ(kindOf(component), kind) << "default " << key << " style " << style << " got " << component;
            }
            if (listsOwnKind) {
                EXPECT_TRUE(fitted.size() > 1 || !fitted.count(key)) << "default " << key << " style " << style;
            }
        }
    }
}

// Every story character flies the ship type of its row: the type is shipped
// with a deck, and the fight's ship is written with every compartment of it.
TEST_F(ShippedOutfitTablesTest, EveryStoryCharactersShipIsShippedAndGenerated)
{
    const std::vector<KVEnemyShipGenerator::StoryShip> stories = KVEnemyShipGenerator::storyShips();
    ASSERT_FALSE(stories.empty());
    for (const KVEnemyShipGenerator::StoryShip& story : stories) {
        SCOPED_TRACE("story character " + std::to_string(story.storyCharacterId));
        // The coin flip between the two Duvori forms is the generator's.
        const std::set<int> types =
            story.storyCharacterId == 19997 ? std::set<int>{76, 77} : std::set<int>{story.shipTypeId};
        for (int type : types) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM data.ShipType WHERE _id = " + std::to_string(type) + ";"), 1)
                << "type " << type;
            EXPECT_GT(scalar("SELECT COUNT(*) FROM data.ShipDataCompartment WHERE shipId = " + std::to_string(type) +
                             ";"),
                      0)
                << "type " << type;
        }
        setRandomState(7);
        std::srand(7);
        int ship = -1;
        ASSERT_NO_THROW(ship = createCombatShip(db, 3, 4, 20, false, story.storyCharacterId, "", ""));
        const std::string s = std::to_string(ship);
        const int type = scalar("SELECT shipTypeId FROM GameShip WHERE _id = " + s + ";");
        EXPECT_TRUE(types.count(type)) << type;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";"),
                  scalar("SELECT COUNT(*) FROM data.ShipDataCompartment WHERE shipId = " + std::to_string(type) + ";"));
    }
}

// A weapon mount stands under the list of its weapon's kind, so the shop
// never shows a flak battery as a plasma cannon under Autocannons; and
// mounts that carry the same weapon are priced alike for their level, so no
// mount costs many times another that fires the same shots.
TEST_F(ShippedOutfitTablesTest, WeaponMountsAgreeWithTheirWeaponsKindAndPrice)
{
    // The component list of each ship weapon kind.
    const std::map<int, int> listOfKind = {{1, 8}, {2, 10}, {3, 12}, {4, 13}, {5, 9}, {6, 11}, {7, 6}, {8, 6}};
    const std::set<int> weaponLists = {6, 8, 9, 10, 11, 12, 13};
    const std::vector<std::vector<int>> mounts = intRows(
        "SELECT c._id, c.subType, w.weaponType, c.shipWeaponId, c.installCost, c.componentLevel FROM "
        "data.ShipComponent c JOIN data.ShipWeapon w ON w._id = c.shipWeaponId WHERE c.componentType = 4;");
    ASSERT_FALSE(mounts.empty());
    std::map<int, double> cheapestPerLevel;
    for (const std::vector<int>& m : mounts) {
        if (weaponLists.count(m[1]) != 0) {
            const auto kind = listOfKind.find(m[2]);
            EXPECT_TRUE(kind != listOfKind.end() && kind->second == m[1])
                << "mount " << m[0] << " under list " << m[1] << " carries a weapon of kind " << m[2];
        }
        const double perLevel = static_cast<double>(m[4]) / std::max(1, m[5]);
        const auto found = cheapestPerLevel.find(m[3]);
        cheapestPerLevel[m[3]] = found == cheapestPerLevel.end() ? perLevel : std::min(found->second, perLevel);
    }
    for (const std::vector<int>& m : mounts) {
        const double perLevel = static_cast<double>(m[4]) / std::max(1, m[5]);
        EXPECT_LE(perLevel, 3.0 * cheapestPerLevel[m[3]])
            << "mount " << m[0] << " costs " << m[4] << " at level " << m[5] << " for weapon " << m[3];
    }
}

}  // namespace
