// The crew weapon panel of the crew equipment screen, the weapon lists and
// the combat team selection.

#include <string>

#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEWeaponModel.h"
#include "panels/KVItemPanelFrame.h"
#include "panels/KVPanels.h"
#include "ui/CCGInterfaceBuilder.h"

using sg::SGPoint;

namespace {

// These tags are how a later call finds the labels again to rewrite them, so each one has to stay
// distinct among the children of one parent, including those tagged by itempanel.
constexpr int kWeaponAttackTag = 202;
constexpr int kWeaponDamageTag = 203;
constexpr int kWeaponPiercingTag = 204;
constexpr int kWeaponAccuracyTag = 205;
constexpr int kWeaponParryTag = 206;
constexpr int kWeaponRestrictionTag = 209;
// The base of a run of eight tags: cell n carries kRangeCellTag + n, so 801 to 808 are taken.
constexpr int kRangeCellTag = 801;

// Types without a restriction give an empty string, not null. A refresh writes that empty text
// too, which clears the line a previously shown weapon may have left.
const char* weaponRestriction(int weaponType)
{
    switch (weaponType) {
    case 4: return "Cannot AoE Attack";
    case 6: return "Requires Blade Skill";
    default: return "";
    }
}

// Which crew-combat positions a weapon type reaches: the own depths it attacks
// from, the deepest enemy depth it hits, and a cell it cannot use at all.
struct WeaponReach {
    // Depths count from the front, 0 being the front position, and both ends of ownFrom..ownTo are
    // included. The crossedCell value is a cell index from 0 to 7 instead of a depth, and -1
    // matches no cell.
    int ownFrom, ownTo, enemyTo, crossedCell;
};

// Type 4, for example, attacks from own depths 2 and 3, hits enemy depths 0 to 3 and has cell 3,
// the own front, crossed out. Type 5 crosses out cell 0, the own rear. Type numbers without a case
// get the short default reach.
WeaponReach weaponReach(int weaponType)
{
    switch (weaponType) {
    case 2: return {2, 3, 2, -1};
    case 3: return {0, 2, 2, -1};
    case 4: return {2, 3, 3, 3};
    case 5: return {0, 1, 2, 0};
    default: return {0, 1, 1, -1};
    }
}

// Cells 0..3 are the own side (rear to front), 4..7 the enemy's (front to rear).
const char* rangeCellFrame(int cell, const WeaponReach& reach)
{
    // This test has to come first: for type 4, cell 3 has depth 0, which lies outside 2..3 and
    // would otherwise come out gray.
    if (cell == reach.crossedCell) {
        return "ui_combat_rangefinder_crew_x.png";
    }
    if (cell < 4) {
        // Own cells run from rear to front, so the index is mirrored: cell 0 is depth 3 and cell 3
        // is depth 0. For type 2, with depths 2..3, cells 0 and 1 are blue and cells 2 and 3 gray.
        const int depth = 3 - cell;
        return depth < reach.ownFrom || depth > reach.ownTo ? "ui_combat_rangefinder_gray.png"
                                                            : "ui_combat_rangefinder_blue.png";
    }
    // Enemy cells already run from the front, so subtracting 4 gives the depth. With enemyTo 2,
    // cells 4 to 6 are red and cell 7 is gray.
    return cell - 4 > reach.enemyTo ? "ui_combat_rangefinder_gray.png" : "ui_combat_rangefinder_red.png";
}

std::string weaponImage(const KVEWeaponModel* weapon)
{
    return "equip_" + weapon->getPngPath() + ".png";
}

}  // namespace

// The variant without hover texts: it passes no layer and tag -1 on to the full version.
void addWeaponPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEWeaponModel* weapon, int mode)
{
    addWeaponPanel(kit, parent, weapon, mode, nullptr, -1);
}

// Builds the panel on the first call for a parent and only rewrites its contents on later calls,
// so one parent can show one weapon after another. The hover arguments matter only while building;
// a refresh ignores them.
void addWeaponPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEWeaponModel* weapon, int mode,
                                         KV2HoverLayer* hoverLayer, int hoverTag)
{
    // A null weapon does not clear a panel that is already there; it goes on showing the previous
    // weapon.
    if (parent == nullptr || weapon == nullptr) {
        return;
    }
    const std::string source = itempanel::sourceLine(weapon->getCost(), weapon->getOwnedCount(), mode);
    const WeaponReach reach = weaponReach(weapon->getWeaponType());

    // The level label serves as the sign that this parent already holds a panel. Any other child
    // with that tag would send the call down the refresh path.
    if (parent->getChildByTag(itempanel::kLevelTag) != nullptr) {
        itempanel::setText(parent, itempanel::kLevelTag, panelText("Lvl %d", weapon->getLevel()));
        itempanel::setText(parent, itempanel::kNameTag, weapon->getWeaponName());
        itempanel::setText(parent, kWeaponAttackTag, weapon->getUseText());
        itempanel::setText(parent, kWeaponDamageTag, weapon->getDamageText());
        itempanel::setText(parent, kWeaponPiercingTag, weapon->getPiercingText());
        itempanel::setText(parent, kWeaponAccuracyTag, weapon->getAccuracyText());
        itempanel::setText(parent, kWeaponParryTag, weapon->getParryText());
        itempanel::setText(parent, itempanel::kSourceTag, source);
        itempanel::setText(parent, kWeaponRestrictionTag, weaponRestriction(weapon->getWeaponType()));
        itempanel::setImage(kit, parent, itempanel::kImageTag, weaponImage(weapon));
        itempanel::refreshUnavailable(parent, mode, weapon->getForSale());
        // All eight cells are set again, because the weapon shown before may have had a different
        // reach.
        for (int cell = 0; cell < 8; ++cell) {
            itempanel::setImage(kit, parent, kRangeCellTag + cell,
                     cell < 4 ? "ui_combat_rangefinder_blue.png" : "ui_combat_rangefinder_red.png");
            itempanel::setImage(kit, parent, kRangeCellTag + cell, rangeCellFrame(cell, reach));
        }
        // Returning here keeps a second set of children from being stacked on the first. Fixed
        // parts such as the property icons and the "Default Attack" label need no refresh.
        return;
    }

    // From here on the panel is built. Whatever depends on the weapon needs a tag here and a
    // matching update in the refresh branch above, or it would keep the first weapon's value.
    itempanel::addFrame(parent, itempanel::kBandUnderBackground);
    // The temporary string from weaponImage lives until the end of this statement, so the pointer
    // from c_str() must not be kept beyond the call.
    itempanel::addIcon(parent, weaponImage(weapon).c_str(), SGPoint(0.5f, 0), SGPoint(329, 15), itempanel::kImageTag);
    itempanel::addName(kit, parent, weapon->getWeaponName());
    itempanel::addLevel(kit, parent, weapon->getLevel());
    // The returned pointer is kept, like those of the icons and the source label below, because
    // the hover texts at the end are attached to these nodes.
    sg::SGLabelBMFont* attack = itempanel::addLabel(kit, parent, weapon->getUseText(), CCGInterfaceBuilder::kOptionTitleFont, 658,
                                         kWeaponAttackTag, SGPoint(329, 158), SGPoint(0.5f, 1));
    itempanel::addUnavailable(kit, parent, mode, weapon->getForSale());
    sg::SGSprite* damageIcon = itempanel::addIcon(parent, "icon_prop_dmg.png", SGPoint(0.5f, 0.5f), SGPoint(30, 110));
    itempanel::addLabel(kit, parent, weapon->getDamageText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kWeaponDamageTag, SGPoint(57, 100),
             SGPoint(0, 0));
    sg::SGSprite* piercingIcon = itempanel::addIcon(parent, "icon_prop_pierce.png", SGPoint(0.5f, 0.5f), SGPoint(30, 70));
    itempanel::addLabel(kit, parent, weapon->getPiercingText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kWeaponPiercingTag, SGPoint(57, 60),
             SGPoint(0, 0));
    sg::SGSprite* accuracyIcon = itempanel::addIcon(parent, "icon_prop_acc.png", SGPoint(1, 0.5f), SGPoint(646, 110));
    itempanel::addLabel(kit, parent, weapon->getAccuracyText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kWeaponAccuracyTag, SGPoint(606, 100),
             SGPoint(1, 0));
    sg::SGSprite* parryIcon = itempanel::addIcon(parent, "icon_prop_defense.png", SGPoint(1, 0.5f), SGPoint(646, 70));
    itempanel::addLabel(kit, parent, weapon->getParryText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kWeaponParryTag, SGPoint(606, 60),
             SGPoint(1, 0));
    sg::SGLabelBMFont* sourceLabel =
        itempanel::addLabel(kit, parent, source, CCGInterfaceBuilder::kYellowFont, 658, itempanel::kSourceTag, SGPoint(646, 15), SGPoint(1, 0));
    itempanel::addLabel(kit, parent, weaponRestriction(weapon->getWeaponType()), CCGInterfaceBuilder::kYellowFont, 658, kWeaponRestrictionTag,
             SGPoint(12, 15), SGPoint(0, 0));
    for (int cell = 0; cell < 8; ++cell) {
        // Cells are 10 apart, with 12 more between the two sides: cell 3 sits at x 315, cell 4 at
        // 337 and cell 7 at 367.
        const float x = 285.0f + 10.0f * static_cast<float>(cell) + (cell >= 4 ? 12.0f : 0.0f);
        itempanel::addIcon(parent, rangeCellFrame(cell, reach), SGPoint(0, 0), SGPoint(x, 8), kRangeCellTag + cell);
    }
    // This text is the same for every weapon, so it gets -1 in place of a tag of its own.
    itempanel::addLabel(kit, parent, "Default Attack", CCGInterfaceBuilder::kSmallWhiteFont, 0, -1, SGPoint(329, 22), SGPoint(0.5f, 0), 0.75f);

    itempanel::addHover(hoverLayer, attack, hoverTag, "Attack Dice",
             "Attacks made with a weapon use one Attribute and one Skill in combination to determine the number of "
             "dice rolled.");
    itempanel::addHover(hoverLayer, damageIcon, hoverTag, "Weapon Damage",
             "Damage range which represents the minimum and maximum damage (before Armor) this weapon can do.");
    itempanel::addHover(hoverLayer, piercingIcon, hoverTag, "Piercing",
             "Piercing score which represents this weapon's ability to punch through heavier armor. Subtracted from "
             "the target's Armor Deflection, the remaining Deflection is the % chance to avoid a devastating "
             "Piercing hit");
    itempanel::addHover(hoverLayer, accuracyIcon, hoverTag, "Weapon Accuracy",
             "Bonus Strong Dice rolled when attacking with this weapon.");
    itempanel::addHover(hoverLayer, parryIcon, hoverTag, "Weapon Parry",
             "Bonus Strong Dice rolled when defending against melee attacks while using this weapon.");
    itempanel::addHover(hoverLayer, sourceLabel, hoverTag, "Weapon Type",
             "Weapons that come from the Ship's Weapon Locker can be upgraded by replacing the component. Individual "
             "weapon upgrades may be purchased from Contacts.");
}
