// The generator's own tables against the shipped static data: every
// component the upgrade table names and every story character's ship type
// is a row of the data, so no upgrade is silently dropped and no story fight
// fails to set up.
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
