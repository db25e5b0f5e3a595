#pragma once

#include <functional>

#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

class KV2HoverLayer;
class KVEGameCharacterModel;
class KVRegionMap;
class KVStatusCrewDetailDelegate;

// One crew member's equipment: a row per slot (primary and off-hand weapon,
// armour, specialist gear and, for a Device Freak, a second gear slot) with
// what the slot holds and its source, and buttons that open the matching
// equipment list, put an item back into the stores or return the slot to
// the automatic choice from the weapon lockers.
class KVStatusCrewEquip : public KVLayer, public KVMapGameActivity {
public:
    static constexpr int kDeviceFreakTrait = 71;
    static constexpr int kLockedCharacterType = 7;
    static constexpr int kRowWidth = 658;
    static constexpr int kRowHeight = 250;
    // The menu of a row's buttons.
    static constexpr int kButtonMenuTag = 31;

    static KVStatusCrewEquip* create(KVEGameCharacterModel* character, KVRegionMap* regionMap);
    ~KVStatusCrewEquip() override;

    virtual bool initWithCharacter(KVEGameCharacterModel* character, KVRegionMap* regionMap);

    KVStatusCrewDetailDelegate* getDelegate() const { return delegate; }
    void setDelegate(KVStatusCrewDetailDelegate* value) { delegate = value; }
    KVEGameCharacterModel* getCharacter() const { return character; }
    void setCharacter(KVEGameCharacterModel* value);
    bool getHasDeviceFreak() const { return hasDeviceFreak; }
    bool getListOpen() const { return listOpen; }
    sg::SGNode* getOpenList() const { return openListNode; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    // Rows 1 primary, 2 secondary, 3 armour, 4 gear, 5 second gear; null
    // when not built.
    sg::SGNode* getRow(int row) const;

    // Builds (or rebuilds) one slot row; null for a row that is not shown.
    virtual sg::SGNode* buildSlotRow(int row);

    // What an open list or a button reports: a row above 0 changed, -1
    // closes the open list, anything else says the list went.
    virtual void onChildResult(int code, int value);
    void screenHook(int code, int value) override { onChildResult(code, value); }
    void keyBackClicked() override;

    // The gear allowance of the captain's level and how much of it the crew
    // already uses.
    int gearAllowance();
    int gearAllowanceUsed();

private:
    void openArmorList(sg::SGObject* sender);
    void openPrimaryWeaponList(sg::SGObject* sender);
    void openSecondaryWeaponList(sg::SGObject* sender);
    void removeSecondaryWeapon(sg::SGObject* sender);
    void openFirstGearList(sg::SGObject* sender);
    void openSecondGearList(sg::SGObject* sender);
    void removeFirstGear(sg::SGObject* sender);
    void removeSecondGear(sg::SGObject* sender);
    void autoEquipArmor(sg::SGObject* sender);
    void autoEquipWeapons(sg::SGObject* sender);

    bool isLocked() const;
    void showList(int kind, int mode, float x);
    // Puts a bought weapon or armour back into the stores (locker issue
    // just goes); writes the six ids; false when the save refused.
    bool writeChange(const char* name, int rowCode, const std::function<void()>& change);
    void returnWeapon(int weaponId);
    void returnArmor(int armorId);
    void returnGear(int gearId);
    sg::SGNode*& rowSlot(int row);

    KVStatusCrewDetailDelegate* delegate = nullptr;
    KVEGameCharacterModel* character = nullptr;  // retained
    bool hasDeviceFreak = false;
    bool listOpen = false;
    sg::SGNode* openListNode = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    sg::SGNode* armorRow = nullptr;
    sg::SGNode* primaryRow = nullptr;
    sg::SGNode* secondaryRow = nullptr;
    sg::SGNode* gearRow1 = nullptr;
    sg::SGNode* gearRow2 = nullptr;
};
