// The orbital cards that find one item in the debris for the ship's stores:
// armour, specialist gear or a weapon from a group of the item tables.

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

namespace {

constexpr const char* kItemCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kItemCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kItemCardPackage = "icon_prop_mission_package.png";
constexpr const char* kItemCardStash = "icon_prop_stash.png";
constexpr const char* kDebrisFind = "The drifting orbital debris contain an unexpected and valuable find.";
constexpr const char* kCombatantFind =
    "Our new find has been added to our inventory and can be equipped by any trained combatant.";
constexpr const char* kNothingFound = "The find crumbles to dust as our team brings it aboard.";
// Counted once for a successful find, whichever kind of item it was.
constexpr int kItemFindScore = 42;
constexpr int kFallbackGearGroup = 103;

}  // namespace

namespace orbitresolve {

// Works only from its arguments: the caller makes the rolls and passes them in, so equal inputs
// give equal picks. The result is a gear group and the highest level allowed from it.
GearPick gearPick(int card, int turn, int rumorType, int d100, bool coin)
{
    // The rumour of the world picks the richer groups: a military orbital,
    // then a medical station.
    auto group = [rumorType](int military, int medical, int plain) {
        return rumorType == 10 ? military : rumorType == 9 ? medical : plain;
    };
    // Integer division raises the cap by one every 1024 turns: turn 0 gives 1, turn 1023 still
    // gives 1, turn 1560 gives 2 and turn 2048 gives 3.
    const int base = turn / 1024 + 1;
    switch (card) {
    case 73:
        // A roll of 76 or more raises the cap by two and moves rumour worlds to a different group;
        // without either rumour the group stays 103. At turn 1560 a roll of 80 allows level 4, a
        // roll of 75 only level 2.
        if (d100 > 75) {
            return {group(108, 106, 103), base + 2};
        }
        return {group(107, 105, 103), base};
    case 109:
        // The better pick needs both the later turn and a false coin. Its cap is at least 4: turn
        // 1560 has base 2 and is lifted to 4, while turn 4096 has base 5 and keeps it.
        if (turn >= 1560 && !coin) {
            return {group(108, 106, 104), std::max(base, 4)};
        }
        return {group(107, 105, 103), std::max(base, 1)};
    default: return {group(107, 105, 103), base};
    }
}

}  // namespace orbitresolve

// Prints an opening line, then draws from the armour, weapon or gear tables according to the card.
// Each branch that finds nothing prints its own line and returns, so the experience mark and the
// score at the end are reached only when an item has been stored.
void KVOrbitResolution::itemCard(int card)
{
    const bool armour = card == 71;
    const bool weapon = card == 74 || card == 75;
    line(armour ? "Hunting among the orbital wreckage and debris, our salvage team uncovers an unexpected but valuable "
                  "find."
                : kDebrisFind,
         kItemCardPackage, kItemCardItalic);
    if (armour) {
        sg::SGArray* group = m_data->readArmorsByGroup(coinFlip() ? 102 : 103);
        // The single null test below covers a missing group, a null draw and an object of another
        // type, because dynamic_cast gives null for the last two.
        auto* found = group != nullptr ? dynamic_cast<KVEArmorModel*>(group->randomObject()) : nullptr;
        if (found == nullptr) {
            line(kNothingFound, kItemCardStash, kItemCardGold);
            return;
        }
        line(orbitresolve::cardText("We have recovered a Level %d protective armor, a %s.", found->getGearLevel(),
                          found->getArmorName().c_str()),
             "icon_prop_icon_contact_service_armor.png", kItemCardItalic);
        // The stored row refers to the table entry by its id and holds one piece. Character id 0
        // is used because the find goes to the ship's stores and not to a crew member.
        KVEGameArmorModel* owned = KVEGameArmorModel::create();
        owned->setItemId(found->getId());
        owned->setItemQty(1);
        owned->setGameCharacterId(0);
        owned->setOptionId(0);
        m_db->insertGameArmor(owned);
        line(kCombatantFind, kItemCardStash, kItemCardGold);
    } else if (weapon) {
        // Unlike armour, the weapon group is fixed by the card: 74 draws from 102 and 75 from 103,
        // with no coin.
        sg::SGArray* group = m_data->readWeaponsByGroup(card == 74 ? 102 : 103);
        auto* found = group != nullptr ? dynamic_cast<KVEWeaponModel*>(group->randomObject()) : nullptr;
        if (found == nullptr) {
            line(kNothingFound, kItemCardStash, kItemCardGold);
            return;
        }
        line(orbitresolve::cardText("We have recovered a Level %d weapon, a %s.", found->getLevel(),
                          found->getWeaponName().c_str()),
             "icon_prop_icon_contact_service_weapon.png", kItemCardItalic);
        KVEGameWeaponModel* owned = KVEGameWeaponModel::create();
        owned->setItemId(found->getId());
        owned->setItemQty(1);
        owned->setGameCharacterId(0);
        owned->setOptionId(0);
        m_db->insertGameWeapon(owned);
        line(kCombatantFind, kItemCardStash, kItemCardGold);
    } else {
        // gearPick reads the roll only for card 73, so the 0 given for other cards has no effect
        // on the pick.
        const int d100 = card == 73 ? rollDie(100) : 0;
        // The coin is tossed only where gearPick will look at it. The turn limit of 1560 is
        // repeated there, so both must change together; otherwise the default of true would keep
        // card 109 on its plain pick.
        const bool coin = card == 109 && turn() >= 1560 ? coinFlip() : true;
        const orbitresolve::GearPick pick = orbitresolve::gearPick(card, turn(), planetRumourType(), d100, coin);
        // Matches are gathered into a new array, which leaves the group's own array as it was
        // read. A missing group simply leaves this one empty and leads to the fallback.
        sg::SGArray* capped = sg::SGArray::create();
        if (sg::SGArray* gear = m_data->readGearsByGroup(pick.group)) {
            for (unsigned i = 0; i < gear->count(); ++i) {
                auto* g = dynamic_cast<KVEGearModel*>(gear->objectAtIndex(i));
                // The cap is inclusive: with a cap of 2, gear of levels 1 and 2 stays in the draw
                // and level 3 is left out.
                if (g != nullptr && g->getLevel() <= pick.levelCap) {
                    capped->addObject(g);
                }
            }
        }
        // When nothing fits under the cap, the draw uses the whole fallback group with no level
        // filter, so this find may exceed the cap. The read may also give null, which is why the
        // pointer is tested again before the draw.
        if (capped->count() == 0) {
            capped = m_data->readGearsByGroup(kFallbackGearGroup);
        }
        auto* found = capped != nullptr ? dynamic_cast<KVEGearModel*>(capped->randomObject()) : nullptr;
        if (found == nullptr) {
            line(kNothingFound, kItemCardStash, kItemCardGold);
            return;
        }
        line(orbitresolve::cardText("We have recovered a Level %d piece of specialist gear, a %s.", found->getLevel(),
                          found->getGearName().c_str()),
             "icon_prop_icon_contact_service_gear.png", kItemCardItalic);
        KVEGameGearModel* owned = KVEGameGearModel::create();
        owned->setItemId(found->getId());
        owned->setItemQty(1);
        owned->setGameCharacterId(0);
        owned->setOptionId(0);
        m_db->insertGameGear(owned);
        line("Our new find has been added to our inventory and can be equipped by any officer or the captain.",
             kItemCardStash, kItemCardGold);
    }
    m_state.crewExperienceMark = true;
    m_turns->countScore(kItemFindScore);
}
