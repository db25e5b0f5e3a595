/*
 * Supplies the weapon, armour and gear versions of the crew equipment list, plus the maker that
 * picks one for a request. Each version fills the base panel's item array from the database,
 * answers its questions about an item through a cast to its own model, and draws the row. When a
 * crew member takes an item, equipRefusal says whether it may be worn, then putOn returns the
 * replaced piece to the stores where it belongs there, writes the new id on the character and
 * gives the slot's report code. Those codes run from 1 to 5, between the base's closing code 0 and
 * its purchase code 6. For a dealer's stock the maker sets the dealer's level first and loads the
 * stock after it.
 */
#include "crew/KVStatusCrewItemLists.h"

#include <climits>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "crew/KVCrewSubPanel.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGLog.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "panels/KVPanels.h"
#include "state/KVMapShipSprite.h"

namespace {

// Lowest group id that counts as bought. The test is "at least", so a piece of group 100 goes back
// to the stores when replaced and one of group 99 does not.
constexpr int kBoughtGroup = 100;

// Finishes the create methods. The caller has already run initList, and its result arrives as ok:
// a list that failed is deleted here and null comes back, while a good one is autoreleased, so
// whoever receives it must retain it or add it to a parent to keep it.
template <class T>
T* crewListCreate(T* list, bool ok)
{
    if (!ok) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Adds the rows in their order behind whatever the target already holds, so several queries can be
// joined into one list. A null result from a query counts as no rows; the target itself must
// exist.
void crewListAppend(sg::SGArray* into, sg::SGArray* rows)
{
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        into->addObject(rows->objectAtIndex(i));
    }
}

// Gives 0 when there is no character or no skill model, so the refusal checks treat missing data
// as an untrained crew member and not as permission.
int crewListJobSkill(KVEGameCharacterModel* character, int skill)
{
    KVEJobModel* skills = character != nullptr ? character->getJobSkills() : nullptr;
    return skills != nullptr ? skills->getSkill(skill) : 0;
}

}  // namespace

// ============================== weapons ==============================

KVStatusCrewWeaponList* KVStatusCrewWeaponList::create(int characterId, int mode, int group, KVRegionMap* map)
{
    auto* list = new KVStatusCrewWeaponList();
    return crewListCreate(list, list->initList(mode, characterId, group, map));
}

std::string KVStatusCrewWeaponList::titleOf(int listMode) const
{
    switch (listMode) {
    case kModeEquipFirst: return "Equip Primary Weapon";
    case kModeEquipSecond: return "Equip Secondary Weapon";
    case kModeBuy: return "Buy Weapons";
    case kModeSell: return "Sell Weapons";
    default: return "Weapon List";
    }
}

std::string KVStatusCrewWeaponList::emptyText() const
{
    return mode == kModeSell ? "We have no crew weaponry to sell." : "";
}

// The two places take the item's name and then its price, both as text. A changed wording must
// keep both, in this order.
std::string KVStatusCrewWeaponList::purchaseText() const
{
    return "We can purchase a single %s for %s. Once purchased, anyone will be able to equip it for battle. ";
}

// Turns stored pieces into catalogue models: the stores give only an item id and a quantity, and
// the rest is read from the data by that id. The quantity is then copied onto the model so that
// the row can show it.
void KVStatusCrewWeaponList::readOwned(sg::SGArray* into, bool forSlot)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    // Both databases are tested before the query, so the loop below can use the data pointer
    // without a test of its own; with either one absent the list gains nothing.
    sg::SGArray* pieces = db != nullptr && data != nullptr ? db->readGameWeapons() : nullptr;
    for (unsigned i = 0; pieces != nullptr && i < pieces->count(); ++i) {
        auto* piece = static_cast<KVEGameWeaponModel*>(pieces->objectAtIndex(i));
        KVEWeaponModel* weapon = data->readWeapon(piece->getItemId());
        // An id of -1 marks a model for which no data row was found. Such a piece is logged and
        // left out, so one unknown id does not stop the rest of the list.
        if (weapon == nullptr || weapon->getId() == -1) {
            sg::SGLog("The stores hold weapon %d, which the data does not know", piece->getItemId());
            continue;
        }
        // The mode doubles as the slot number here: 1 is the first hand and 2 the second. The sell
        // list passes forSlot as false when it wants pieces for both hands.
        if (forSlot && !weapon->fitsWeaponSlot(mode)) {
            continue;
        }
        weapon->setOwnedCount(piece->getItemQty());
        into->addObject(weapon);
    }
}

// Locker items come straight from the data by group and are not pieces in the stores, so no owned
// count is put on them here. The second hand is offered only the type six weapons of the same
// groups.
void KVStatusCrewWeaponList::readLockerItems(sg::SGArray* into)
{
    CCGDataDb* data = getDataDb();
    if (data == nullptr) {
        return;
    }
    for (int group : crewsubpanel::lockerGroups(getGameDb(), regionMap)) {
        crewListAppend(into, mode == kModeEquipSecond ? data->readWeaponsByGroupOfTypeSix(group)
                                                      : data->readWeaponsByGroup(group));
    }
}

// A dealer sells for both hands, so the stock joins the two queries that the locker list chooses
// between, with the type six weapons at the end.
void KVStatusCrewWeaponList::readStock(sg::SGArray* into)
{
    if (CCGDataDb* data = getDataDb()) {
        crewListAppend(into, data->readWeaponsByGroup(dealerGroup));
        crewListAppend(into, data->readWeaponsByGroupOfTypeSix(dealerGroup));
    }
}

// This cast and those in the accessors below are unchecked. They hold because the read methods of
// this class put only KVEWeaponModel objects into the array; adding another type there would break
// them all.
int KVStatusCrewWeaponList::idOf(sg::SGObject* item) const { return static_cast<KVEWeaponModel*>(item)->getId(); }
int KVStatusCrewWeaponList::costOf(sg::SGObject* item) const
{
    return static_cast<KVEWeaponModel*>(item)->getCost();
}
int KVStatusCrewWeaponList::levelOf(sg::SGObject* item) const
{
    return static_cast<KVEWeaponModel*>(item)->getLevel();
}
std::string KVStatusCrewWeaponList::nameOf(sg::SGObject* item) const
{
    return static_cast<KVEWeaponModel*>(item)->getWeaponName();
}
int KVStatusCrewWeaponList::ownedOf(sg::SGObject* item) const
{
    return static_cast<KVEWeaponModel*>(item)->getOwnedCount();
}
void KVStatusCrewWeaponList::setOwned(sg::SGObject* item, int value)
{
    static_cast<KVEWeaponModel*>(item)->setOwnedCount(value);
}
bool KVStatusCrewWeaponList::availableOf(sg::SGObject* item) const
{
    return static_cast<KVEWeaponModel*>(item)->getForSale();
}
// The model's for-sale flag carries the list's own mark of whether the dealer's level reaches the
// item. Setting it replaces whatever value the model held before, in memory only.
void KVStatusCrewWeaponList::setAvailable(sg::SGObject* item, bool value)
{
    static_cast<KVEWeaponModel*>(item)->setForSale(value);
}

// Equip and sell rows share one panel style and only buying uses the other. The index must name an
// existing row.
void KVStatusCrewWeaponList::drawRow(sg::SGNode* cell, int index)
{
    addWeaponPanel(*this, cell, static_cast<KVEWeaponModel*>(itemAt(index)), mode == kModeBuy ? 3 : 5);
}

// Writes a new stored piece with quantity 1 and character id 0, meaning nobody wears it. Both a
// purchase and a replaced weapon need exactly this form, so giveBack uses it too.
int KVStatusCrewWeaponList::insertPiece(int itemId)
{
    KVEGameWeaponModel* piece = KVEGameWeaponModel::create();
    piece->setItemId(itemId);
    piece->setItemQty(1);
    piece->setGameCharacterId(0);
    piece->setOptionId(0);
    return getGameDb()->insertGameWeapon(piece);
}

// The database's result is passed on unchanged, because a sale pays only when exactly one piece
// has left the stores.
int KVStatusCrewWeaponList::deletePieces(int itemId, int pieces) { return getGameDb()->deleteGameWeapons(itemId, pieces); }
int KVStatusCrewWeaponList::countPieces(int itemId) { return getGameDb()->countGameWeapon(itemId); }

// The hand is checked first, so a weapon for the wrong hand gets that message even when the skill
// is missing too. The rifle rule applies to the first slot alone and asks for any non-zero value
// in skill 2.
std::string KVStatusCrewWeaponList::equipRefusal(sg::SGObject* item)
{
    auto* weapon = static_cast<KVEWeaponModel*>(item);
    if (!weapon->fitsWeaponSlot(mode)) {
        return "That weapon does not fit this hand.";
    }
    if (mode == kModeEquipFirst && weapon->getWeaponType() == kSniperRifle && crewListJobSkill(character, 2) == 0) {
        return "Sniper Rifle requires Job with Rifle Skill";
    }
    return "";
}

// Ids of 0 or below mean an empty hand and an id unknown to the data is dropped, so calling this
// for a bare hand does nothing. Locker weapons must not be stored: they are offered from the data
// anyway, and a stored copy could be sold.
void KVStatusCrewWeaponList::giveBack(int weaponId)
{
    KVEWeaponModel* old = weaponId > 0 && getDataDb() != nullptr ? getDataDb()->readWeapon(weaponId) : nullptr;
    if (old != nullptr && old->getId() != -1 && old->getGroupId() >= kBoughtGroup) {
        insertPiece(weaponId);
    }
}

// Changes the character model and stores the replaced weapons; it neither saves the character nor
// takes the new piece out of the stores. A character must be set. The old id has to be given back
// before the new one overwrites it, or the replaced weapon would be lost.
int KVStatusCrewWeaponList::putOn(sg::SGObject* item)
{
    auto* weapon = static_cast<KVEWeaponModel*>(item);
    if (mode == kModeEquipFirst) {
        giveBack(character->getWeapon1Id());
        // The second hand counts as full if either its id or its loaded model says so. With id 0
        // but a model still present, giveBack(0) stores nothing, yet the hand is cleared all the
        // same.
        const bool holdsSecond = character->getWeapon2Id() > 0 ||
                                 (character->getWeapon2() != nullptr && character->getWeapon2()->getId() != -1);
        // Only a pistol leaves the other hand free for the off-hand blade.
        if (holdsSecond && weapon->getWeaponType() != KVEWeaponModel::kPistol) {
            giveBack(character->getWeapon2Id());
            character->setWeapon2Id(0);
            if (getDataDb() != nullptr) {
                // Clearing the id alone would leave the old weapon's model on the character.
                // Reading id -1 puts the empty model in its place, which the test above takes as a
                // free hand.
                character->setWeapon2(getDataDb()->readWeapon(-1));
            }
        }
        character->setWeapon1Id(weapon->getId());
        return 1;
    }
    giveBack(character->getWeapon2Id());
    character->setWeapon2Id(weapon->getId());
    return 2;
}

// ============================== armour ==============================

KVStatusCrewArmorList* KVStatusCrewArmorList::create(int characterId, int mode, int group, KVRegionMap* map)
{
    auto* list = new KVStatusCrewArmorList();
    return crewListCreate(list, list->initList(mode, characterId, group, map));
}

// Only the first equip mode and the sell mode have titles of their own; the other modes fall
// through to the general one.
std::string KVStatusCrewArmorList::titleOf(int listMode) const
{
    switch (listMode) {
    case kModeEquipFirst: return "Equip Armor";
    case kModeSell: return "Sell Armor";
    default: return "Armor List";
    }
}

std::string KVStatusCrewArmorList::emptyText() const
{
    return mode == kModeSell ? "We have no crew armor to sell." : "";
}

std::string KVStatusCrewArmorList::purchaseText() const
{
    return "We can purchase a single %s for %s. Once purchased, anyone will be able to equip it for battle. ";
}

// Armour has a single slot, so a request for slot pieces in any mode but the first equip mode adds
// nothing.
void KVStatusCrewArmorList::readOwned(sg::SGArray* into, bool forSlot)
{
    if (forSlot && mode != kModeEquipFirst) {
        return;
    }
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    sg::SGArray* pieces = db != nullptr && data != nullptr ? db->readGameArmors() : nullptr;
    for (unsigned i = 0; pieces != nullptr && i < pieces->count(); ++i) {
        auto* piece = static_cast<KVEGameArmorModel*>(pieces->objectAtIndex(i));
        KVEArmorModel* armor = data->readArmor(piece->getItemId());
        if (armor == nullptr || armor->getId() == -1) {
            sg::SGLog("The stores hold armor %d, which the data does not know", piece->getItemId());
            continue;
        }
        armor->setOwnedCount(piece->getItemQty());
        // The equip list shows the owned armour newest kind first.
        if (forSlot) {
            // Inserting at the front reverses the reading order: pieces read as 4, 7, 9 end up as
            // 9, 7, 4. Anything already in the array moves behind them.
            into->insertObject(armor, 0);
        } else {
            into->addObject(armor);
        }
    }
}

// Like the owned armour, locker armour is offered only for the one armour slot, and the mode is
// checked here again because this method gets no slot flag.
void KVStatusCrewArmorList::readLockerItems(sg::SGArray* into)
{
    CCGDataDb* data = getDataDb();
    if (data == nullptr || mode != kModeEquipFirst) {
        return;
    }
    for (int group : crewsubpanel::lockerGroups(getGameDb(), regionMap)) {
        crewListAppend(into, data->readArmorsByGroup(group));
    }
}

void KVStatusCrewArmorList::readStock(sg::SGArray* into)
{
    if (CCGDataDb* data = getDataDb()) {
        crewListAppend(into, data->readArmorsByGroup(dealerGroup));
    }
}

int KVStatusCrewArmorList::idOf(sg::SGObject* item) const { return static_cast<KVEArmorModel*>(item)->getId(); }
int KVStatusCrewArmorList::costOf(sg::SGObject* item) const { return static_cast<KVEArmorModel*>(item)->getCost(); }
// Armour keeps its level under a different getter than weapons and gear do; this is the value the
// dealer's level is held against.
int KVStatusCrewArmorList::levelOf(sg::SGObject* item) const
{
    return static_cast<KVEArmorModel*>(item)->getGearLevel();
}
std::string KVStatusCrewArmorList::nameOf(sg::SGObject* item) const
{
    return static_cast<KVEArmorModel*>(item)->getArmorName();
}
int KVStatusCrewArmorList::ownedOf(sg::SGObject* item) const
{
    return static_cast<KVEArmorModel*>(item)->getOwnedCount();
}
void KVStatusCrewArmorList::setOwned(sg::SGObject* item, int value)
{
    static_cast<KVEArmorModel*>(item)->setOwnedCount(value);
}
bool KVStatusCrewArmorList::availableOf(sg::SGObject* item) const
{
    return static_cast<KVEArmorModel*>(item)->getForSale();
}
void KVStatusCrewArmorList::setAvailable(sg::SGObject* item, bool value)
{
    static_cast<KVEArmorModel*>(item)->setForSale(value);
}

void KVStatusCrewArmorList::drawRow(sg::SGNode* cell, int index)
{
    addArmorPanel(*this, cell, static_cast<KVEArmorModel*>(itemAt(index)), mode == kModeBuy ? 3 : 5);
}

int KVStatusCrewArmorList::insertPiece(int itemId)
{
    KVEGameArmorModel* piece = KVEGameArmorModel::create();
    piece->setItemId(itemId);
    piece->setItemQty(1);
    piece->setGameCharacterId(0);
    piece->setOptionId(0);
    return getGameDb()->insertGameArmor(piece);
}

int KVStatusCrewArmorList::deletePieces(int itemId, int pieces) { return getGameDb()->deleteGameArmors(itemId, pieces); }
int KVStatusCrewArmorList::countPieces(int itemId) { return getGameDb()->countGameArmor(itemId); }

// The armour list's box ends at the list's left edge.
void KVStatusCrewArmorList::showRefusal(const std::string& text)
{
    showNotice(text);
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kNoticeTag));
    if (label == nullptr) {
        return;
    }
    // Half the text width plus 40 of margin, taken to the left of zero. A label 260 wide gives
    // -(260 + 40) / 2 = -150, so a centred box 300 wide runs from -300 to 0. The frame gets the
    // same point to stay around the text.
    const sg::SGPoint at(-(label->getContentSize().width + 40.0f) / 2.0f, 154.0f);
    label->setPosition(at);
    if (sg::SGNode* frame = getChildByTag(kNoticeFrameTag)) {
        frame->setPosition(at);
    }
}

// One of the three skills is enough: with skills 3 and 2 at 0 and skill 1 at 1, heavy armour is
// allowed. It is refused only when all three are 0, which includes a character without skill data.
// Other armour types are not restricted.
std::string KVStatusCrewArmorList::equipRefusal(sg::SGObject* item)
{
    auto* armor = static_cast<KVEArmorModel*>(item);
    if (armor->getArmorType() == kHeavyArmor && crewListJobSkill(character, 3) == 0 &&
        crewListJobSkill(character, 1) == 0 && crewListJobSkill(character, 2) == 0) {
        return "Heavy Armor requires combat Job training";
    }
    return "";
}

// Follows the weapons' rule for a single slot: the old id is read and, if it was bought, stored
// again before the new id replaces it. The character must be set.
int KVStatusCrewArmorList::putOn(sg::SGObject* item)
{
    const int old = character->getArmorId();
    KVEArmorModel* worn = old > 0 && getDataDb() != nullptr ? getDataDb()->readArmor(old) : nullptr;
    if (worn != nullptr && worn->getId() != -1 && worn->getGroupId() >= kBoughtGroup) {
        insertPiece(old);
    }
    character->setArmorId(static_cast<KVEArmorModel*>(item)->getId());
    return 3;
}

// ============================== gear ==============================

KVStatusCrewGearList* KVStatusCrewGearList::create(int first, int mode, KVRegionMap* map)
{
    auto* list = new KVStatusCrewGearList();
    const bool ok = list->initList(mode, first, first, map);
    if (ok && mode == kModeBuy) {
        list->loadStock();
    }
    return crewListCreate(list, ok);
}

std::string KVStatusCrewGearList::titleOf(int listMode) const
{
    switch (listMode) {
    case kModeEquipFirst:
    case kModeEquipSecond: return "Equip Gear";
    case kModeBuy: return "Buy Gear";
    case kModeSell: return "Sell Gear";
    default: return "Gear List";
    }
}

// Unlike weapons and armour, gear has a message for the equip modes as well.
std::string KVStatusCrewGearList::emptyText() const
{
    if (mode == kModeSell) {
        return "We have no crew gear to sell.";
    }
    if (mode == kModeBuy) {
        return "";
    }
    return "We have no crew gear to equip. We need to seek out Contacts who deal in specialist gear.";
}

std::string KVStatusCrewGearList::purchaseText() const
{
    return "We can purchase a single %s for %s. Once purchased, either myself or one of my officers will be able to "
           "equip it.";
}

// The slot flag is ignored because a piece of gear may go into either slot. What the other slot
// holds is checked only when the player picks a row, in equipRefusal.
void KVStatusCrewGearList::readOwned(sg::SGArray* into, bool)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    sg::SGArray* pieces = db != nullptr && data != nullptr ? db->readGameGears() : nullptr;
    for (unsigned i = 0; pieces != nullptr && i < pieces->count(); ++i) {
        auto* piece = static_cast<KVEGameGearModel*>(pieces->objectAtIndex(i));
        KVEGearModel* gear = data->readGear(piece->getItemId());
        if (gear == nullptr || gear->getId() == -1) {
            sg::SGLog("The stores hold gear %d, which the data does not know", piece->getItemId());
            continue;
        }
        gear->setOwnedCount(piece->getItemQty());
        into->addObject(gear);
    }
}

void KVStatusCrewGearList::readStock(sg::SGArray* into)
{
    if (CCGDataDb* data = getDataDb()) {
        crewListAppend(into, data->readGearsByGroup(dealerGroup));
    }
}

int KVStatusCrewGearList::idOf(sg::SGObject* item) const { return static_cast<KVEGearModel*>(item)->getId(); }
int KVStatusCrewGearList::costOf(sg::SGObject* item) const { return static_cast<KVEGearModel*>(item)->getCost(); }
int KVStatusCrewGearList::levelOf(sg::SGObject* item) const { return static_cast<KVEGearModel*>(item)->getLevel(); }
std::string KVStatusCrewGearList::nameOf(sg::SGObject* item) const
{
    return static_cast<KVEGearModel*>(item)->getGearName();
}
int KVStatusCrewGearList::ownedOf(sg::SGObject* item) const
{
    return static_cast<KVEGearModel*>(item)->getOwnedCount();
}
void KVStatusCrewGearList::setOwned(sg::SGObject* item, int value)
{
    static_cast<KVEGearModel*>(item)->setOwnedCount(value);
}
bool KVStatusCrewGearList::availableOf(sg::SGObject* item) const
{
    return static_cast<KVEGearModel*>(item)->getForSale();
}
void KVStatusCrewGearList::setAvailable(sg::SGObject* item, bool value)
{
    static_cast<KVEGearModel*>(item)->setForSale(value);
}

void KVStatusCrewGearList::drawRow(sg::SGNode* cell, int index)
{
    auto* gear = static_cast<KVEGearModel*>(itemAt(index));
    // The effect belongs to the gear through its effect id and is read again for each row drawn.
    // It is null without a data database, so the panel receives a null effect in that case.
    KVEEffectModel* effect = getDataDb() != nullptr ? getDataDb()->readEffect(gear->getEffectId()) : nullptr;
    addGearPanel(*this, cell, gear, effect, mode);
}

int KVStatusCrewGearList::insertPiece(int itemId)
{
    KVEGameGearModel* piece = KVEGameGearModel::create();
    piece->setItemId(itemId);
    piece->setItemQty(1);
    piece->setGameCharacterId(0);
    piece->setOptionId(0);
    return getGameDb()->insertGameGear(piece);
}

int KVStatusCrewGearList::deletePieces(int itemId, int pieces) { return getGameDb()->deleteGameGears(itemId, pieces); }
int KVStatusCrewGearList::countPieces(int itemId) { return getGameDb()->countGameGear(itemId); }

// Gear shows its refusal as a flash text at a fixed point instead of the notice box that weapons
// and armour use.
void KVStatusCrewGearList::showRefusal(const std::string& text)
{
    showFlashText(text, sg::SGPoint(500.0f, 100.0f), kRedFont);
}

// Compares the item with the opposite slot only, since the piece in the slot being filled is about
// to leave. With a type 4 piece in the first slot, another of type 4 is refused for the second
// slot but may replace the first. An empty or unknown opposite slot refuses nothing.
std::string KVStatusCrewGearList::equipRefusal(sg::SGObject* item)
{
    const int otherId = mode == kModeEquipFirst ? character->getMove2Id() : character->getMove1Id();
    KVEGearModel* other = otherId != 0 && getDataDb() != nullptr ? getDataDb()->readGear(otherId) : nullptr;
    if (other != nullptr && other->getId() != -1 &&
        other->getGearType() == static_cast<KVEGearModel*>(item)->getGearType()) {
        return "Cannot equip two Gear of the same type.";
    }
    return "";
}

// The old id is taken from the slot the mode names and stored again before the new id is written.
// Codes 4 and 5 tell the opener which of the two gear slots changed.
int KVStatusCrewGearList::putOn(sg::SGObject* item)
{
    const int id = static_cast<KVEGearModel*>(item)->getId();
    const int old = mode == kModeEquipFirst ? character->getMove1Id() : character->getMove2Id();
    // Gear is always bought, so the replaced piece always goes back.
    if (old > 0) {
        insertPiece(old);
    }
    if (mode == kModeEquipFirst) {
        character->setMove1Id(id);
        return 4;
    }
    character->setMove2Id(id);
    return 5;
}

// ============================== the maker ==============================

namespace crewlists {

// Builds the list a request asks for, or gives null when the kind is unknown or the list could not
// be set up. The request's mode is passed on as it is, so the mode numbers of KVEquipmentLists and
// KVStatusCrewItemList must stay equal.
sg::SGNode* makeEquipmentList(const KVEquipmentLists::Request& request, KVRegionMap* map)
{
    KVStatusCrewItemList* list = nullptr;
    const bool dealer = request.mode == KVEquipmentLists::kModeBuy || request.mode == KVEquipmentLists::kModeSell;
    // Used by the gear list alone, which takes one number for both meanings; weapons and armour
    // receive the character id and the shop kind separately.
    const int first = dealer ? request.shopKind : request.characterId;
    switch (request.kind) {
    case KVEquipmentLists::Kind::Weapons:
        list = KVStatusCrewWeaponList::create(request.characterId, request.mode, request.shopKind, map);
        break;
    case KVEquipmentLists::Kind::Armor:
        list = KVStatusCrewArmorList::create(request.characterId, request.mode, request.shopKind, map);
        break;
    case KVEquipmentLists::Kind::Gear:
        // Selling reads the stores and needs neither a crew member nor a dealer group, so -1
        // stands in for both.
        list = KVStatusCrewGearList::create(request.mode == KVEquipmentLists::kModeSell ? -1 : first,
                                            request.mode, map);
        break;
    }
    if (list == nullptr) {
        return nullptr;
    }
    // A message target that is not a KVLayer becomes a null parent screen.
    list->setParentScreen(dynamic_cast<KVLayer*>(request.messageTarget));
    if (request.mode == KVEquipmentLists::kModeBuy) {
        // A negative level means no limit: -1 becomes INT_MAX, while 0 stays a real limit of 0. It
        // must be set before loadStock, which marks the rows within the dealer's reach by this
        // level.
        list->setDealerLevel(request.maxItemLevel < 0 ? INT_MAX : request.maxItemLevel);
        list->loadStock();
    }
    if (dealer) {
        list->setPosition(sg::SGPoint(0, 40));
    }
    return list;
}

// Must run before the first list is requested, because KVEquipmentLists reaches these classes only
// through the maker set here.
void registerEquipmentLists() { KVEquipmentLists::setMaker(makeEquipmentList); }

}  // namespace crewlists
