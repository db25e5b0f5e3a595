/*
 * Builds a crew member's equipment sheet as up to five slot rows and turns their buttons into
 * changes of the saved character. Init finds out about the second gear slot first, because that
 * fixes the layout, and then builds the rows through buildSlotRow. A button either opens a list
 * through showList or runs a change through writeChange, which saves the character under a
 * savepoint. Both ways report to onChildResult, where a positive code is the number of the row to
 * rebuild. The retained character is shared with the open list, so a choice made there is what the
 * rebuilt row reads.
 */
#include "crew/KVStatusCrewEquip.h"

#include <exception>
#include <functional>
#include <string>

#include "base/SGArray.h"
#include "crew/KVStatusCrewDetailDelegate.h"
#include "crew/KVStatusCrewItemList.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Stores.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVEquipmentLists.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "panels/KVPanels.h"
#include "rules/KVRuleTables.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "input/SGTouchDispatcher.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

namespace {

// Weapons and armour whose group is 100 or higher go back into the stores as a piece when taken
// off; group 99 or lower leaves no piece behind.
constexpr int kEquipBoughtGroup = 100;
// Members of this crew type need free gear allowance to change their first gear, and their change
// button for the second gear slot is disabled.
constexpr int kEquipCrewType = 3;
// These kinds stay within the sheet: showList turns them into KVEquipmentLists::Kind, and a value
// that is neither weapons nor armour ends up as gear.
constexpr int kEquipListKindWeapons = 0;
constexpr int kEquipListKindArmor = 1;
constexpr int kEquipListKindGear = 2;

// Switches touch delivery at the shared dispatcher, not just for this layer, so a call with false
// needs a call with true on each way out.
void equipDispatch(bool on)
{
    if (sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher()) {
        touches->setDispatchEvents(on);
    }
}

}  // namespace

KVStatusCrewEquip* KVStatusCrewEquip::create(KVEGameCharacterModel* character, KVRegionMap* regionMap)
{
    auto* screen = new KVStatusCrewEquip();
    // Autorelease comes after a successful init, so a screen that failed has no release pending
    // and can be deleted directly.
    if (!screen->initWithCharacter(character, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Storing null through retainMember gives up the reference that setCharacter took.
KVStatusCrewEquip::~KVStatusCrewEquip() { retainMember(character, static_cast<KVEGameCharacterModel*>(nullptr)); }

void KVStatusCrewEquip::setCharacter(KVEGameCharacterModel* value) { retainMember(character, value); }

// Fails on a null member or map before anything is built. The order below matters: the borrowed
// map data, the character, the hover layer and the trait flag are all used by buildSlotRow.
bool KVStatusCrewEquip::initWithCharacter(KVEGameCharacterModel* member, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || member == nullptr || map == nullptr) {
        return false;
    }
    const sg::SGSize size = getContentSize();
    layerHeight = static_cast<int>(size.height);
    layerWidth = static_cast<int>(size.width);
    borrowFrom(map, map->getStaticData());
    // The rows read character without a null check, isLocked among them, so it has to be in place
    // before the first buildSlotRow.
    setCharacter(member);
    // buildSlotRow clears and fills this layer, so it must exist before the rows. Depth 1000 keeps
    // the hovers above the rows, which sit at -1 to -5, and above an open list at 1.
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);
    hasDeviceFreak = false;
    // The save holds what the crew member knows of itself; a model loaded
    // without its traits must not hide the second gear slot.
    CCGGameDb* db = getGameDb();
    sg::SGArray* traits = db != nullptr ? gamedb::readGameCharacterTraits(*db, member->getGameCharacterId()) : nullptr;
    if (traits == nullptr || traits->count() == 0) {
        traits = member->getTraits();
    }
    // Both sources may have given null, which simply leaves the flag false.
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        // Having the trait is not enough: the second gear slot opens when the character also knows
        // of it, marked by the value 1.
        if (trait != nullptr && trait->getTraitId() == kDeviceFreakTrait && trait->getCharacterKnows() == 1) {
            hasDeviceFreak = true;
        }
    }
    // hasDeviceFreak has to be settled by now, since it moves rows 3 and 4 and decides whether row
    // 5 exists at all.
    for (int row = 1; row <= 5; ++row) {
        buildSlotRow(row);
    }
    setKeypadEnabled(true);
    return true;
}

// Returns a reference to the field itself, so that buildSlotRow can clear and replace the stored
// node through it. A number outside 1 to 4 lands on gearRow2, so callers check the range first.
sg::SGNode*& KVStatusCrewEquip::rowSlot(int row)
{
    switch (row) {
    case 1: return primaryRow;
    case 2: return secondaryRow;
    case 3: return armorRow;
    case 4: return gearRow1;
    default: return gearRow2;
    }
}

sg::SGNode* KVStatusCrewEquip::getRow(int row) const
{
    // A row number out of range is read as row 5. The const_cast lets this reader share rowSlot,
    // and nothing is written through the reference here.
    return const_cast<KVStatusCrewEquip*>(this)->rowSlot(row < 1 || row > 5 ? 5 : row);
}

// A character without a type counts as unlocked. On a locked one the change and remove buttons are
// drawn disabled and the automatic ones are left out.
bool KVStatusCrewEquip::isLocked() const
{
    return character->getCharacterType() != nullptr && character->getCharacterType()->getId() == kLockedCharacterType;
}

// Follows the map's ship to its captain and asks the rules for the limit at that level. Without a
// map, ship or captain the level counts as 0.
int KVStatusCrewEquip::gearAllowance()
{
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    KVEGameCharacterModel* captain = ship != nullptr ? ship->getCaptain() : nullptr;
    return specialistGearCrewLimit(captain != nullptr ? captain->getLevel() : 0);
}

// Counts the ship's members of the limited crew type that use gear, read from the save at each
// call, so a change just saved is already included. Without a ship the count is asked for ship id
// 0, and without a save it is 0.
int KVStatusCrewEquip::gearAllowanceUsed()
{
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    const int shipId = ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
    CCGGameDb* db = getGameDb();
    return db != nullptr ? gamedb::countGameCharacterCrewByGear(*db, shipId, kEquipCrewType) : 0;
}

// Throws away the row's old node and hovers and builds new ones from the character as it is now,
// so it can be called again after any change. The steps are position, panel and button list by
// slot, then the shared background, button plate and menu.
sg::SGNode* KVStatusCrewEquip::buildSlotRow(int row)
{
    if (row < 1 || row > 5) {
        return nullptr;
    }
    // The panels below are handed the row number along with the hover layer, and the same number
    // clears their old hovers here. Left in place, these would pile up with each rebuild.
    hoverLayer->removeHoversWithTag(row);
    sg::SGNode*& slot = rowSlot(row);
    // The field is cleared along with the node, because row 5 may return just below and must not
    // leave a pointer to a removed node.
    if (slot != nullptr) {
        slot->removeFromParentAndCleanup(true);
        slot = nullptr;
    }
    if (row == 5 && !hasDeviceFreak) {
        return nullptr;
    }
    const int W = layerWidth;
    const int H = layerHeight;
    sg::SGNode* node = sg::SGNode::create();
    node->setContentSize(sg::SGSize(kRowWidth, kRowHeight));
    // Weapons stand at the right edge and armour and gear at the left. The anchors make rows 1 and
    // 3 grow up and rows 2, 4 and 5 grow down from the given height. With H = 1080, row 1 starts
    // at 620 and row 2 ends its top at 460, which leaves 160 between them for row 1's buttons.
    switch (row) {
    case 1:
        node->setAnchorPoint(sg::SGPoint(1, 0));
        node->setPosition(sg::SGPoint(W - 10, H / 2 + 80));
        break;
    case 2:
        node->setAnchorPoint(sg::SGPoint(1, 1));
        node->setPosition(sg::SGPoint(W - 10, H / 2 - 80));
        break;
    case 3:
        node->setAnchorPoint(sg::SGPoint(0, 0));
        // With a second gear slot three rows share the left column, so armour and first gear move
        // up. With H = 1080 armour spans 730 to 980, first gear 430 to 680 and second gear 180 to
        // 430.
        node->setPosition(sg::SGPoint(10, hasDeviceFreak ? H / 2 + 190 : H / 2 + 80));
        break;
    case 4:
        node->setAnchorPoint(sg::SGPoint(0, 1));
        node->setPosition(sg::SGPoint(10, hasDeviceFreak ? H / 2 + 140 : H / 2 - 80));
        break;
    default:
        node->setAnchorPoint(sg::SGPoint(0, 1));
        node->setPosition(sg::SGPoint(10, H / 2 - 110));
        break;
    }

    const bool locked = isLocked();
    // A null hoverTitle means that the button gets no hover, whatever its body says.
    struct Button {
        const char* base;
        sg::SEL_MenuHandler action;
        bool enabled;
        const char* hoverTitle;
        const char* hoverBody;
    };
    // The buttons are gathered before anything is drawn, since the width of the plate behind them
    // depends on how many there are.
    std::vector<Button> buttons;
    const Button autoWeapons = {"btn_auto", menu_selector(KVStatusCrewEquip::autoEquipWeapons), true,
                                "Auto Equip Weapons",
                                "Reset equipment choice to automatic from weapon locker, selected by best Skills and "
                                "Talents."};
    switch (row) {
    case 1: {
        // A stored id other than 0 is a chosen item and gives source 2; id 0 means the automatic
        // choice from the lockers and gives source 1. The automatic button below appears just for
        // a chosen item, as there is nothing to reset otherwise.
        addWeaponPanel(*this, node, character->getWeapon1(), character->getWeapon1Id() != 0 ? 2 : 1, hoverLayer, 1);
        buttons.push_back({"btn_equip", menu_selector(KVStatusCrewEquip::openPrimaryWeaponList), !locked,
                           "Change Weapon",
                           "Swap the primary weapon. Select out of the weapon's locker or from weapons on hand."});
        if (character->getWeapon1Id() != 0 && !locked) {
            buttons.push_back(autoWeapons);
        }
        break;
    }
    case 2: {
        KVEWeaponModel* second = character->getWeapon2();
        // An empty slot can show up as null or as a model with id -1, so both are tested here and
        // in the gear rows.
        const bool holds = second != nullptr && second->getId() != -1;
        if (holds) {
            addWeaponPanel(*this, node, second, character->getWeapon2Id() != 0 ? 2 : 1, hoverLayer, 2);
            buttons.push_back({"btn_equip", menu_selector(KVStatusCrewEquip::openSecondaryWeaponList), !locked,
                               "Change Weapon",
                               "Swap the secondary weapon. Select out of the weapons locker or from weapons in the "
                               "inventory."});
        } else {
            addSlotTitlePanel(*this, node, "Off-hand Blade", "Matches with Pistol, requires Blade Skill");
            // An off-hand weapon can be added when the primary is a pistol, the character has at
            // least one point in skill 3 and is not locked. This dependence on the primary is why
            // onChildResult rebuilds row 2 along with row 1.
            KVEWeaponModel* first = character->getWeapon1();
            const bool allowed = first != nullptr && first->getWeaponType() == KVEWeaponModel::kPistol &&
                                 character->getSkill(3) > 0 && !locked;
            buttons.push_back({"btn_equip", menu_selector(KVStatusCrewEquip::openSecondaryWeaponList), allowed,
                               allowed ? "Equip Weapon" : nullptr,
                               "Equip a secondary weapon. Select from the weapons locker of from inventory."});
        }
        if (character->getWeapon2Id() != 0 && !locked) {
            buttons.push_back(autoWeapons);
        }
        buttons.push_back({"btn_equip_remove", menu_selector(KVStatusCrewEquip::removeSecondaryWeapon),
                           holds && !locked, "Remove",
                           holds ? "Remove this weapon, returning it to the locker or inventory."
                                 : "Remove this off-hand blade, returning it to the locker or inventory."});
        break;
    }
    case 3:
        addArmorPanel(*this, node, character->getArmor(), character->getArmorId() != 0 ? 2 : 1, hoverLayer, 3);
        buttons.push_back({"btn_equip", menu_selector(KVStatusCrewEquip::openArmorList), !locked, "Change Armor",
                           "Swap the character's armor. Select out of the weapon locker or from armor in the "
                           "inventory."});
        if (character->getArmorId() != 0 && !locked) {
            buttons.push_back({"btn_auto", menu_selector(KVStatusCrewEquip::autoEquipArmor), true, "Auto Equip Armor",
                               "Reset equipment choice to automatic from weapon locker, selected by best Skills."});
        }
        break;
    case 4: {
        const int allowance = gearAllowance();
        const int used = gearAllowanceUsed();
        KVEGearModel* gear = character->getGear1();
        bool present = gear != nullptr && gear->getId() != -1;
        if (present) {
            // Without a data database the panel is still built, with a null effect.
            KVEEffectModel* effect = getDataDb() != nullptr ? getDataDb()->readEffect(gear->getEffectId()) : nullptr;
            addGearPanel(*this, node, gear, effect, 1, hoverLayer, 4);
        } else {
            addSlotTitlePanel(*this, node, "Specialist Gear",
                              formatText("Available for purchase from Contacts for Officers and up to %d Crew (%d "
                                            "total based on Captain's level)",
                                            allowance - used, allowance));
        }
        // The allowance binds just the limited crew type. With an allowance of 4 and 4 used, such
        // a member's change button is disabled, while a member of another crew type can still
        // change gear.
        bool canChange = character->getCrewTypeId() != kEquipCrewType || allowance > used;
        // Clearing present here affects the remove button alone, since the panel has already been
        // chosen from the real contents.
        if (locked) {
            canChange = present = false;
        }
        buttons.push_back({"btn_equip", menu_selector(KVStatusCrewEquip::openFirstGearList), canChange,
                           canChange ? "Change Gear" : nullptr,
                           "Swap the character's first piece of gear. Select gear from the inventory of specialist "
                           "equipment purchased from Contacts."});
        buttons.push_back({"btn_equip_remove", menu_selector(KVStatusCrewEquip::removeFirstGear), present,
                           present ? "Remove" : nullptr,
                           "Remove this gear, returning it to the weapon locker or inventory."});
        break;
    }
    default: {
        KVEGearModel* gear = character->getGear2();
        bool present = gear != nullptr && gear->getId() != -1;
        if (present) {
            KVEEffectModel* effect = getDataDb() != nullptr ? getDataDb()->readEffect(gear->getEffectId()) : nullptr;
            addGearPanel(*this, node, gear, effect, 2, hoverLayer, 5);
        } else {
            addSlotTitlePanel(*this, node, "Specialist Gear (Slot 2)", "Granted by Device Freak Trait, Officers only");
        }
        // The allowance plays no part in this slot: the crew type alone decides, and the limited
        // type is shut out.
        bool canChange = character->getCrewTypeId() != kEquipCrewType;
        if (locked) {
            canChange = present = false;
        }
        buttons.push_back({"btn_equip", menu_selector(KVStatusCrewEquip::openSecondGearList), canChange,
                           canChange ? "Change Gear" : nullptr,
                           "Swap the character's first piece of gear. Select gear from the inventory of specialist "
                           "equipment purchased from Contacts."});
        buttons.push_back({"btn_equip_remove", menu_selector(KVStatusCrewEquip::removeSecondGear), present,
                           present ? "Remove" : nullptr, "Remove this gear, returning it to the locker or inventory."});
        break;
    }
    }

    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png")) {
        back->setAnchorPoint(sg::SGPoint(0, 0));
        back->setContentSize(sg::SGSize(kRowWidth, kRowHeight));
        node->addChild(back, -1);
    }
    if (auto* under = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table_10_under.png")) {
        under->setAnchorPoint(sg::SGPoint(0.5f, 1));
        under->setPosition(sg::SGPoint(kRowWidth / 2.0f, 6));
        // The plate grows by 150 for each button after the first, so three buttons add 300. The
        // test for an empty list keeps the unsigned size from wrapping round at 0 - 1.
        const float extra = 150.0f * static_cast<float>(buttons.size() > 0 ? buttons.size() - 1 : 0);
        under->setContentSize(sg::SGSize(under->getContentSize().width + extra, under->getContentSize().height));
        node->addChild(under, -1);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (const Button& b : buttons) {
        // A button that could not be created is skipped, and the others close up because the menu
        // is aligned after the loop.
        sg::SGMenuItemSprite* item = createButton(b.base, this, b.action, -1, b.enabled);
        if (item == nullptr) {
            continue;
        }
        if (b.hoverTitle != nullptr) {
            item->attachHover(createHover(b.hoverTitle, b.hoverBody, ""), this);
        }
        menu->addChild(item);
    }
    // Aligning has to wait until the items are in the menu. The menu's height of -18 puts it below
    // the row's lower edge.
    menu->alignItemsHorizontallyWithPadding(0);
    menu->setPosition(sg::SGPoint(kRowWidth / 2.0f - 1, -18));
    node->addChild(menu, 2, kButtonMenuTag);
    // A row's buttons hang below it, over the top of the row beneath it in
    // its column (a Device Freak's first gear over the second): each row is
    // drawn over the rows below it, whichever was built last.
    addChild(node, -row);
    slot = node;
    return node;
}

// ---- the lists ----

void KVStatusCrewEquip::showList(int kind, int mode, float x)
{
    // Closes a list that is still open, so that two lists do not stand over the sheet at once.
    onChildResult(-1, 0);
    // Touches are held back while the list is being built; both the failure branch and the normal
    // end turn them on again.
    equipDispatch(false);
    KVEquipmentLists::Request request;
    request.kind = kind == kEquipListKindWeapons ? KVEquipmentLists::Kind::Weapons
                   : kind == kEquipListKindArmor ? KVEquipmentLists::Kind::Armor
                                                 : KVEquipmentLists::Kind::Gear;
    request.characterId = character->getId();
    request.mode = mode;
    request.shopKind = 0;
    request.messageTarget = this;
    sg::SGNode* list = KVEquipmentLists::create(request, regionMap);
    if (list == nullptr) {
        equipDispatch(true);
        showNotice(KVEquipmentLists::kListMissing);
        return;
    }
    // The character, delegate and parent are handed over before the list is added, so it can
    // report back from its first touch. Another kind of node is shown without them.
    if (auto* items = dynamic_cast<KVStatusCrewItemList*>(list)) {
        // The list changes the very model the sheet shows.
        items->setCharacter(character);
        items->setDelegate(delegate);
        items->setParentScreen(this);
    }
    list->setPosition(sg::SGPoint(x, 40));
    // Both fields are set together, because onChildResult removes a list just when the flag is set
    // and the pointer is not null.
    listOpen = true;
    openListNode = list;
    addChild(list, 1);
    equipDispatch(true);
}

void KVStatusCrewEquip::openArmorList(sg::SGObject*)
{
    // The list panel is 704 wide, so this x puts its right edge at the layer's edge: 576 on a
    // layer 1280 wide. Armour and gear rows stand on the left, so their list opens on the right,
    // while the weapon lists open at 8 on the left.
    showList(kEquipListKindArmor, KVEquipmentLists::kModeEquipPrimary, static_cast<float>(layerWidth - 704));
}

void KVStatusCrewEquip::openPrimaryWeaponList(sg::SGObject*)
{
    showList(kEquipListKindWeapons, KVEquipmentLists::kModeEquipPrimary, 8);
}

void KVStatusCrewEquip::openSecondaryWeaponList(sg::SGObject*)
{
    // The mode, not the kind, tells the list which of the two weapon slots to fill.
    showList(kEquipListKindWeapons, KVEquipmentLists::kModeEquipSecondary, 8);
}

void KVStatusCrewEquip::openFirstGearList(sg::SGObject*)
{
    showList(kEquipListKindGear, KVEquipmentLists::kModeEquipPrimary, static_cast<float>(layerWidth - 704));
}

void KVStatusCrewEquip::openSecondGearList(sg::SGObject*)
{
    showList(kEquipListKindGear, KVEquipmentLists::kModeEquipSecondary, static_cast<float>(layerWidth - 704));
}

// ---- removing and resetting ----

void KVStatusCrewEquip::returnWeapon(int weaponId)
{
    // Needs both databases to be present, which writeChange checks before it runs a change. An id
    // of 0 is the automatic choice and has nothing to return.
    KVEWeaponModel* weapon = weaponId > 0 ? getDataDb()->readWeapon(weaponId) : nullptr;
    if (weapon != nullptr && weapon->getId() != -1 && weapon->getGroupId() >= kEquipBoughtGroup) {
        // The returned weapon becomes a new piece of quantity 1 with character id 0, so it is not
        // tied to a crew member.
        KVEGameWeaponModel* piece = KVEGameWeaponModel::create();
        piece->setItemId(weaponId);
        piece->setItemQty(1);
        piece->setGameCharacterId(0);
        piece->setOptionId(0);
        getGameDb()->insertGameWeapon(piece);
    }
}

void KVStatusCrewEquip::returnArmor(int armorId)
{
    // Same rule as for weapons: armour from group 100 up becomes a piece again, anything else just
    // leaves the character.
    KVEArmorModel* armor = armorId > 0 ? getDataDb()->readArmor(armorId) : nullptr;
    if (armor != nullptr && armor->getId() != -1 && armor->getGroupId() >= kEquipBoughtGroup) {
        KVEGameArmorModel* piece = KVEGameArmorModel::create();
        piece->setItemId(armorId);
        piece->setItemQty(1);
        piece->setGameCharacterId(0);
        piece->setOptionId(0);
        getGameDb()->insertGameArmor(piece);
    }
}

void KVStatusCrewEquip::returnGear(int gearId)
{
    // Gear has no group test, so any gear with a positive id goes back into the stores.
    if (gearId > 0) {
        KVEGameGearModel* piece = KVEGameGearModel::create();
        piece->setItemId(gearId);
        piece->setItemQty(1);
        piece->setGameCharacterId(0);
        piece->setOptionId(0);
        getGameDb()->insertGameGear(piece);
    }
}

// Runs one change of the character as a unit with its save. The change is expected to set the new
// ids on the character, because updateCharacterGear writes from that model afterwards.
bool KVStatusCrewEquip::writeChange(const char* name, int rowCode, const std::function<void()>& change)
{
    CCGGameDb* db = getGameDb();
    // The return methods use both databases without checking them, so the change must not start if
    // either is absent.
    if (db == nullptr || getDataDb() == nullptr) {
        return false;
    }
    try {
        // The savepoint is released after the piece has been returned and the character written.
        // If either throws, the release is skipped, so a piece in the stores and the same item on
        // the character are not accepted as a finished change.
        KVESavepoint savepoint(*db->getDb(), name);
        change();
        gamedb::updateCharacterGear(*db, character);
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The equipment of crew member %d could not be changed: %s", character->getId(), e.what());
        tellRefusal("The equipment could not be changed.", e);
        return false;
    }
    // Reached after a successful save, so the sheet and its delegate are not told of a change that
    // was refused.
    onChildResult(rowCode, 0);
    return true;
}

void KVStatusCrewEquip::removeSecondaryWeapon(sg::SGObject*)
{
    writeChange("equip_remove_second", 2, [this] {
        // The id is read before it is set to 0. The other way round, returnWeapon would get 0 and
        // the bought weapon would be lost.
        returnWeapon(character->getWeapon2Id());
        character->setWeapon2Id(0);
    });
}

void KVStatusCrewEquip::removeFirstGear(sg::SGObject*)
{
    writeChange("equip_remove_gear1", 4, [this] {
        // The first gear piece is stored under the move 1 id and the second under move 2, and
        // removal works on these ids.
        returnGear(character->getMove1Id());
        character->setMove1Id(0);
    });
}

void KVStatusCrewEquip::removeSecondGear(sg::SGObject*)
{
    writeChange("equip_remove_gear2", 5, [this] {
        returnGear(character->getMove2Id());
        character->setMove2Id(0);
    });
}

void KVStatusCrewEquip::autoEquipArmor(sg::SGObject*)
{
    writeChange("equip_auto_armor", 3, [this] {
        // Id 0 hands the slot back to the automatic choice, so resetting armour is the same as
        // taking the chosen piece off.
        returnArmor(character->getArmorId());
        character->setArmorId(0);
    });
}

void KVStatusCrewEquip::autoEquipWeapons(sg::SGObject*)
{
    // Both weapons are reset in one savepoint, so a failure on the second does not let the first
    // through alone. Success reports row 1 from within writeChange and row 2 here.
    if (writeChange("equip_auto_weapons", 1, [this] {
            returnWeapon(character->getWeapon1Id());
            character->setWeapon1Id(0);
            returnWeapon(character->getWeapon2Id());
            character->setWeapon2Id(0);
        })) {
        onChildResult(2, 0);
    }
}

// ---- reports ----

void KVStatusCrewEquip::onChildResult(int code, int)
{
    // A change was made: the delegate hears of it first, then the row is rebuilt from the
    // character.
    if (code > 0) {
        if (delegate != nullptr) {
            delegate->equipmentChanged();
            delegate->appearanceChanged();
        }
        buildSlotRow(code);
        // A new primary weapon can allow or forbid the off-hand blade, so row 2 has to be drawn
        // again too.
        if (code == 1) {
            buildSlotRow(2);
        }
        // The list is forgotten here but not removed: after equipping, an item list takes itself
        // off the screen. Keeping the pointer would leave it pointing at a node that is gone.
        openListNode = nullptr;
        listOpen = false;
    } else if (code == -1) {
        // Here the sheet itself removes the list, then drops the pointer so that a second close
        // does nothing.
        if (listOpen && openListNode != nullptr) {
            openListNode->removeFromParentAndCleanup(true);
        }
        openListNode = nullptr;
        listOpen = false;
    } else {
        // The list says that it is going by itself, so the sheet just forgets it.
        openListNode = nullptr;
        listOpen = false;
    }
}

void KVStatusCrewEquip::keyBackClicked()
{
    // The first press closes an open list and keeps the sheet; with no list open, the delegate is
    // set to panel mode 1 and the sheet goes.
    if (listOpen) {
        onChildResult(-1, 0);
        return;
    }
    if (delegate != nullptr) {
        delegate->setPanelMode(1);
    }
    removeFromParentAndCleanup(true);
}
