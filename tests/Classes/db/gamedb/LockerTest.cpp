// The ship's locker grouped by item, single pieces by item id, and the pieces
// the crew of the player's ship carries in its slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/CrewSaveFixture.h"
#include "db/gamedb/Stores.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"

using namespace gamedbtest;

namespace {

// The small data file knows weapons 10 to 12, armour 20 and 21 and gear 30
// to 32.
class LockerTest : public CrewSaveTest {};

TEST_F(LockerTest, LockerListsEachItemOnceWithItsUnassignedUnits)
{
    // Gear 31: three in the locker and one carried; rows 0 and below and an
    // item without its static row are never listed.
    exec("INSERT INTO GameGear (_id, itemId, itemQty, gameCharacterId) VALUES (0, 30, 1, 0), (-4, 30, 1, 0);");
    // Gear 31 has three rows without an owner and one with owner 7, so it is listed with 3. Gear
    // 32 is a single row with quantity 5 and is listed with 1. Gear 99 has no static row and drops
    // out.
    exec("INSERT INTO GameGear (itemId, itemQty, gameCharacterId) VALUES (31, 1, 0), (31, 1, 0), (31, 1, 7), "
         "(31, 1, 0), (99, 1, 0), (32, 5, 0);");
    sg::SGArray* gears = db.readGameGears();
    EXPECT_EQ((column<KVEGameGearModel>(gears, &KVEGameGearModel::getItemId)), (std::vector<int>{32, 31}))
        << "by gear type, then level";
    EXPECT_EQ((column<KVEGameGearModel>(gears, &KVEGameGearModel::getItemQty)), (std::vector<int>{1, 3}))
        << "units are rows, whatever itemQty a row holds";
    // A grouped entry stands for several rows but still carries a real row id, with owner and
    // option 0.
    auto* first = static_cast<KVEGameGearModel*>(gears->objectAtIndex(1));
    EXPECT_GT(first->getId(), 0);
    EXPECT_EQ(first->getGameCharacterId(), 0);
    EXPECT_EQ(first->getOptionId(), 0);

    EXPECT_EQ(db.readGameWeapons()->count(), 0u);
    EXPECT_EQ(db.readGameArmors()->count(), 0u);
}

// The argument is an item id here, whereas the base class's readGameWeapon takes a row id. The
// lookup ignores the owner, so it finds a piece that the locker list leaves out.
TEST_F(LockerTest, ASinglePieceIsTheFirstOfItsItemAssignedOrNot)
{
    exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (11, 1, 6, 3);");
    KVEGameWeaponModel* carried = db.readGameWeapon(11);
    EXPECT_GT(carried->getId(), 0);
    EXPECT_EQ(carried->getGameCharacterId(), 6);
    EXPECT_EQ(carried->getOptionId(), 3);
    EXPECT_EQ(db.readGameWeapons()->count(), 0u) << "carried, so not in the locker";

    // A piece that exists with NULL columns reads them as -1, while an item with no piece at all
    // gives id -1 and leaves the other fields at 0.
    exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (12, NULL, 0, NULL);");
    KVEGameWeaponModel* bare = db.readGameWeapon(12);
    EXPECT_EQ(bare->getItemQty(), -1);
    EXPECT_EQ(bare->getOptionId(), -1);
    KVEGameWeaponModel* none = db.readGameWeapon(10);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getItemId(), 0);
}

// Holders are counted, not pieces. For weapon 10 the first member has it in both hands and the
// second in one, which makes 2 and not 3. The enemy crew, the crew without a ship and the lone
// Character row add nothing.
TEST_F(LockerTest, HoldersCountOnceOnThePlayersShipOnly)
{
    const int ours = addShip(1);
    const int enemyShip = addShip(0);
    // This member has gear 30 in the third slot only and so is no holder of it. The 2 expected for
    // gear 30 comes from the next member's second slot and from the third member, whose two slots
    // count once.
    addMember({.ship = ours, .weapon1 = 10, .weapon2 = 10, .armor = 20, .move3 = 30});
    addMember({.ship = ours, .weapon1 = 11, .weapon2 = 10, .move2 = 30});
    addMember({.ship = ours, .move1 = 30, .move2 = 30, .move3 = 31});
    // Generated enemies: a ship's crew and a crew of no ship, and a lone
    // Character row without a crew row.
    addMember({.ship = enemyShip, .weapon1 = 10, .armor = 20, .move1 = 30});
    addMember({.ship = -1, .weapon1 = 10, .armor = 20, .move1 = 30});
    exec("INSERT INTO Character (characterId, weapon1Id, armorId, move1Id) VALUES (2, 10, 20, 30);");

    struct Case {
        const char* name;
        // The weapon, armour and gear counters share this signature, so one loop can run them all.
        int (*count)(CCGGameDb&, int);
        int itemId;
        int expected;
    };
    const Case cases[] = {
        {"a weapon in both hands counts its holder once", &gamedb::countGameCharacterByWeapon, 10, 2},
        {"the other hand", &gamedb::countGameCharacterByWeapon, 11, 1},
        {"armour", &gamedb::countGameCharacterByArmor, 20, 1},
        {"gear in the first two slots, each holder once", &gamedb::countGameCharacterByGear, 30, 2},
        {"gear only in a third slot", &gamedb::countGameCharacterByGear, 31, 0},
        {"an item nobody carries", &gamedb::countGameCharacterByWeapon, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.count(db, c.itemId), c.expected);
    }

    // The crew rows stay as they are. Clearing the active flag alone brings the count from 2 to 0.
    exec("UPDATE GameShip SET active = 0;");
    EXPECT_EQ(gamedb::countGameCharacterByWeapon(db, 10), 0) << "no ship commanded, no crew";
}

// Ship 1 has three members of crew type 3. Two have gear in the first slot, one with 30 and one
// with 31, and the third has gear in the second slot only, so the count is 2. The arguments are
// the ship first, then the crew type.
TEST_F(LockerTest, SpecialistGearIsCountedInTheFirstSlotPerShipAndCrewType)
{
    addMember({.ship = 1, .crewType = 3, .move1 = 30});
    addMember({.ship = 1, .crewType = 3, .move1 = 31, .move2 = 30});
    addMember({.ship = 1, .crewType = 3, .move2 = 30});
    addMember({.ship = 1, .crewType = 2, .move1 = 30});
    addMember({.ship = 2, .crewType = 3, .move1 = 30});
    EXPECT_EQ(gamedb::countGameCharacterCrewByGear(db, 1, 3), 2);
    EXPECT_EQ(gamedb::countGameCharacterCrewByGear(db, 1, 2), 1);
    EXPECT_EQ(gamedb::countGameCharacterCrewByGear(db, 2, 3), 1);
    EXPECT_EQ(gamedb::countGameCharacterCrewByGear(db, 3, 3), 0);
}

}  // namespace
