// The effects lying on ships, read with their turns and purged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "db/gamedb/ShipEffects.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameSmallCraftEffectModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVESmallCraftModel.h"

namespace {

class ShipEffectsTest : public gamedbtest::ShippedSaveTest {};

TEST_F(ShipEffectsTest, EffectsAreWrittenReadWithTheirTurnsAndPurged)
{
    KVEGameShipEffectModel* onShip = KVEGameShipEffectModel::create();
    onShip->setGameShipId(7);
    onShip->setEffectType(2);
    onShip->setActiveTurns(3);
    onShip->setExt3(9);
    const int first = gamedb::insertGameShipEffect(db, onShip);
    // The same model object is inserted again: only type and turns change, so ship 7 and ext3 9
    // carry over, and the insert adds a second row with a higher _id.
    onShip->setEffectType(3);
    onShip->setActiveTurns(1);
    EXPECT_GT(gamedb::insertGameShipEffect(db, onShip), first);
    EXPECT_EQ(intRows("SELECT gameShipId, effectType, activeTurns, ext3 FROM GameShipEffect ORDER BY _id;"),
              (std::vector<std::vector<int>>{{7, 2, 3, 9}, {7, 3, 1, 9}}));

    sg::SGArray* effects = gamedb::readShipEffects(db, 7);
    ASSERT_EQ(effects->count(), 2u);
    auto* mask = static_cast<KVEShipEffectModel*>(effects->objectAtIndex(0));
    // Effect type 2 leads to the ShipEffect row with _id 2, so the id is that of the effect's
    // definition, while the active turns are those stored for ship 7.
    EXPECT_EQ(mask->getId(), 2) << "the ShipEffect row's _id";
    EXPECT_EQ(mask->getEffectName(), "Sensor Mask");
    EXPECT_EQ(mask->getActiveTurns(), 3);
    EXPECT_EQ(mask->getDescription(), "Reduces Ship Encounters by 2% (25% max) for 3 Turns");

    // The count is of changes: two rows lowered (3 to 2, 1 to 0) plus one row deleted make 3, so a
    // row that runs out counts twice.
    EXPECT_EQ(gamedb::purgeShipEffects(db), 3) << "two counted down, and the effect of one turn runs out";
    EXPECT_EQ(intRows("SELECT effectType, activeTurns FROM GameShipEffect;"), (std::vector<std::vector<int>>{{2, 2}}));
}

}  // namespace
