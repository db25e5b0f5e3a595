// Small craft read with their type from the shipped data, the craft on
// offer, and the effects lying on ships and craft with their turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameSmallCraftEffectModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVESmallCraftModel.h"

namespace {

class SmallCraftTest : public gamedbtest::ShippedSaveTest {};

TEST_F(SmallCraftTest, CraftAreReadWithTheirTypeByShipIdAndPilot)
{
    exec("INSERT INTO GameSmallCraft (_id, shipCompartmentId, smallCraftTypeId, craftDamage, gameShipId, "
         "gameCharacterId, craftMaintenance) VALUES (5, 40, 1, 3, 7, 0, 2), (6, 41, 1, 0, 7, 21, 0), (8, 42, 1, 0, 9, "
         "0, 0);");
    sg::SGArray* crafts = db.readGameSmallCrafts(7);
    ASSERT_EQ(crafts->count(), 2u);
    auto* wasp = static_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(0));
    EXPECT_EQ(wasp->getId(), 5) << "the owned craft's _id, not its type's";
    EXPECT_EQ(wasp->getCraftName(), "Wasp");
    EXPECT_EQ(wasp->getMaxHull(), 10);
    EXPECT_EQ(wasp->getCost(), 4000);
    EXPECT_EQ(wasp->getCraftDamage(), 3);
    EXPECT_EQ(wasp->getShipCompartmentId(), 40);
    EXPECT_EQ(wasp->getStateValue(), -1);
    EXPECT_EQ(wasp->getSellValue(), 840) << "30% of 4000 for the 7 of 10 hull points left";

    EXPECT_EQ(db.readGameSmallCraft(8)->getGameShipId(), 9);
    EXPECT_EQ(db.readGameSmallCraft(99)->getId(), -1);
    EXPECT_EQ(db.readGameSmallCraftByPilot(21)->getId(), 6);
    EXPECT_EQ(db.readGameSmallCraftByPilot(22)->getId(), -1);
    EXPECT_EQ(db.readGameSmallCrafts(99)->count(), 0u);
}

TEST_F(SmallCraftTest, CraftOnOfferNeedTheirGameState)
{
    exec("INSERT INTO data.SmallCraft (_id, maxHull, cost, gameState, craftName) VALUES (90, 5, 100, 7, 'Secret');");
    auto names = [this] {
        std::vector<std::string> out;
        sg::SGArray* crafts = db.readSmallCrafts();
        for (unsigned i = 0; i < crafts->count(); ++i) {
            out.push_back(static_cast<KVESmallCraftModel*>(crafts->objectAtIndex(i))->getCraftName());
        }
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Wasp"}));
    db.insertGameState(7, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Wasp", "Secret"}));
}

TEST_F(SmallCraftTest, EffectsAreWrittenReadWithTheirTurnsAndPurged)
{
    KVEGameShipEffectModel* onShip = KVEGameShipEffectModel::create();
    onShip->setGameShipId(7);
    onShip->setEffectType(2);
    onShip->setActiveTurns(3);
    onShip->setExt3(9);
    const int first = db.insertGameShipEffect(onShip);
    onShip->setEffectType(3);
    onShip->setActiveTurns(1);
    EXPECT_GT(db.insertGameShipEffect(onShip), first);
    KVEGameSmallCraftEffectModel* onCraft = KVEGameSmallCraftEffectModel::create();
    onCraft->setGameSmallCraftId(5);
    onCraft->setEffectType(1);
    onCraft->setActiveTurns(2);
    db.insertGameSmallCraftEffect(onCraft);
    EXPECT_EQ(intRows("SELECT gameShipId, effectType, activeTurns, ext3 FROM GameShipEffect ORDER BY _id;"),
              (std::vector<std::vector<int>>{{7, 2, 3, 9}, {7, 3, 1, 9}}));

    sg::SGArray* effects = db.readShipEffects(7);
    ASSERT_EQ(effects->count(), 2u);
    auto* mask = static_cast<KVEShipEffectModel*>(effects->objectAtIndex(0));
    EXPECT_EQ(mask->getId(), 2) << "the ShipEffect row's _id";
    EXPECT_EQ(mask->getEffectName(), "Sensor Mask");
    EXPECT_EQ(mask->getActiveTurns(), 3);
    EXPECT_EQ(mask->getDescription(), "Reduces Ship Encounters by 2% (25% max) for 3 Turns");
    auto* craftEffect = static_cast<KVEShipEffectModel*>(db.readSmallCraftEffects(5)->objectAtIndex(0));
    EXPECT_EQ(craftEffect->getEffectName(), "Reinforced Hull");
    EXPECT_EQ(craftEffect->getActiveTurns(), 2);

    EXPECT_EQ(db.purgeShipEffects(1), 1) << "the effect of one turn runs out";
    EXPECT_EQ(intRows("SELECT effectType, activeTurns FROM GameShipEffect;"), (std::vector<std::vector<int>>{{2, 2}}));
    EXPECT_EQ(db.purgeSmallCraftEffects(5), 1);
    EXPECT_EQ(db.readSmallCraftEffects(5)->count(), 0u);
}

}  // namespace
