#pragma once

#include <string>

#include "crew/KVStatusCrewItemList.h"
#include "host/KVEquipmentLists.h"

class KVEWeaponModel;

// Crew weapons: the primary slot takes every kind but the off-hand blade,
// the secondary slot only that; the lockers issue their group's weapons.
class KVStatusCrewWeaponList : public KVStatusCrewItemList {
public:
    static constexpr int kSniperRifle = 4;
    // characterId: the equipped crew member (modes 1, 2); group: the dealer's
    // stock (mode 3).
    static KVStatusCrewWeaponList* create(int characterId, int mode, int group, KVRegionMap* map);

protected:
    std::string titleOf(int listMode) const override;
    std::string emptyText() const override;
    std::string purchaseText() const override;
    void readOwned(sg::SGArray* into, bool forSlot) override;
    void readLockerItems(sg::SGArray* into) override;
    void readStock(sg::SGArray* into) override;
    int idOf(sg::SGObject* item) const override;
    int costOf(sg::SGObject* item) const override;
    int levelOf(sg::SGObject* item) const override;
    std::string nameOf(sg::SGObject* item) const override;
    int ownedOf(sg::SGObject* item) const override;
    void setOwned(sg::SGObject* item, int value) override;
    bool availableOf(sg::SGObject* item) const override;
    void setAvailable(sg::SGObject* item, bool value) override;
    void drawRow(sg::SGNode* cell, int index) override;
    int insertPiece(int itemId) override;
    int deletePieces(int itemId, int pieces) override;
    int countPieces(int itemId) override;
    std::string equipRefusal(sg::SGObject* item) override;
    int putOn(sg::SGObject* item) override;

private:
    void giveBack(int weaponId);
};

// Crew armour: one slot; heavy armour needs a combat job.
class KVStatusCrewArmorList : public KVStatusCrewItemList {
public:
    static constexpr int kHeavyArmor = 2;
    static KVStatusCrewArmorList* create(int characterId, int mode, int group, KVRegionMap* map);

protected:
    std::string titleOf(int listMode) const override;
    std::string emptyText() const override;
    std::string purchaseText() const override;
    void readOwned(sg::SGArray* into, bool forSlot) override;
    void readLockerItems(sg::SGArray* into) override;
    void readStock(sg::SGArray* into) override;
    int idOf(sg::SGObject* item) const override;
    int costOf(sg::SGObject* item) const override;
    int levelOf(sg::SGObject* item) const override;
    std::string nameOf(sg::SGObject* item) const override;
    int ownedOf(sg::SGObject* item) const override;
    void setOwned(sg::SGObject* item, int value) override;
    bool availableOf(sg::SGObject* item) const override;
    void setAvailable(sg::SGObject* item, bool value) override;
    void drawRow(sg::SGNode* cell, int index) override;
    int insertPiece(int itemId) override;
    int deletePieces(int itemId, int pieces) override;
    int countPieces(int itemId) override;
    std::string equipRefusal(sg::SGObject* item) override;
    void showRefusal(const std::string& text) override;
    int tableTouchPriority() const override { return -1024; }
    int tableDepth() const override { return 2; }
    int putOn(sg::SGObject* item) override;
};

// Crew gear: bought only, two slots that never hold two of one kind.
class KVStatusCrewGearList : public KVStatusCrewItemList {
public:
    // first: the crew member (modes 1, 2) or the dealer's group (mode 3).
    static KVStatusCrewGearList* create(int first, int mode, KVRegionMap* map);
    // The gear dealer's rows are read with the list; this marks which the
    // dealer's level reaches.
    void refreshStock() { loadStock(); }

protected:
    std::string titleOf(int listMode) const override;
    std::string emptyText() const override;
    std::string purchaseText() const override;
    void readOwned(sg::SGArray* into, bool forSlot) override;
    void readStock(sg::SGArray* into) override;
    int idOf(sg::SGObject* item) const override;
    int costOf(sg::SGObject* item) const override;
    int levelOf(sg::SGObject* item) const override;
    std::string nameOf(sg::SGObject* item) const override;
    int ownedOf(sg::SGObject* item) const override;
    void setOwned(sg::SGObject* item, int value) override;
    bool availableOf(sg::SGObject* item) const override;
    void setAvailable(sg::SGObject* item, bool value) override;
    void drawRow(sg::SGNode* cell, int index) override;
    int insertPiece(int itemId) override;
    int deletePieces(int itemId, int pieces) override;
    int countPieces(int itemId) override;
    std::string equipRefusal(sg::SGObject* item) override;
    void showRefusal(const std::string& text) override;
    int tableTouchPriority() const override { return -1024; }
    int tableDepth() const override { return 2; }
    int putOn(sg::SGObject* item) override;
};

// The lists as other folders reach them: registered with the shared maker.
namespace crewlists {
sg::SGNode* makeEquipmentList(const KVEquipmentLists::Request& request, KVRegionMap* map);
void registerEquipmentLists();
}  // namespace crewlists
