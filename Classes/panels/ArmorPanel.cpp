// The crew armor panel of the crew equipment screen, the armor lists and the
// combat team selection.

#include <cstdlib>
#include <string>

#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEArmorModel.h"
#include "panels/KVItemPanelFrame.h"
#include "panels/KVPanels.h"
#include "ui/CCGInterfaceBuilder.h"

using sg::SGPoint;

namespace {

// These tags tie the two halves of addArmorPanel together: the first call gives them to the nodes,
// later calls find the nodes by them. They must differ from each other and from the shared
// itempanel tags used on the same parent.
constexpr int kArmorDodgeIconTag = 101;
constexpr int kArmorBallisticTag = 203;
constexpr int kArmorMeleeTag = 204;
constexpr int kArmorDeflectionTag = 205;
constexpr int kArmorDodgeTag = 206;
constexpr int kArmorInitIconTag = 301;
constexpr int kArmorInitTag = 302;

std::string armorInitiativeLine(int initScore)
{
    // Only a gain needs its sign added, as a negative number brings its own: 3 reads "+3
    // Initiative" and -2 reads "-2 Initiative". For 0 the text is made too, but the panel hides
    // that line.
    return initScore > 0 ? panelText("+%d Initiative", initScore) : panelText("%d Initiative", initScore);
}

// A negative dodge is a stealth dodge of that size.
const char* armorDodgeIcon(int dodge)
{
    // A dodge of 0 counts as ordinary dodge and gets the defense icon.
    return dodge < 0 ? "icon_prop_stealth.png" : "icon_prop_defense.png";
}

}  // namespace

// The form without hover texts: it passes no hover layer and the tag -1, and otherwise builds and
// refreshes exactly as the full form does.
void addArmorPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEArmorModel* armor, int mode)
{
    addArmorPanel(kit, parent, armor, mode, nullptr, -1);
}

// Works in two ways on the same parent. The first call builds all the nodes; a later call finds
// them by tag and only changes their texts, images and visibility, so one panel can show one armor
// after another. Anything added to the build that depends on the armor therefore needs its
// counterpart in the refresh.
void addArmorPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEArmorModel* armor, int mode,
                                        KV2HoverLayer* hoverLayer, int hoverTag)
{
    if (parent == nullptr || armor == nullptr) {
        return;
    }
    // The source line and the initiative flag are worked out before the two ways part, so that
    // building and refreshing cannot disagree on them.
    const std::string source = itempanel::sourceLine(armor->getCost(), armor->getOwnedCount(), mode);
    const bool showsInitiative = armor->getInitScore() != 0;

    // The level label serves as the sign that the panel has been built. A parent that already
    // holds some other child with this tag would be taken for a finished panel and never get its
    // frame, icons and labels.
    if (parent->getChildByTag(itempanel::kLevelTag) != nullptr) {
        itempanel::setText(parent, itempanel::kNameTag, armor->getItemName());
        itempanel::setText(parent, itempanel::kLevelTag, panelText("Lvl %d", armor->getGearLevel()));
        itempanel::setText(parent, kArmorBallisticTag, armor->getBallisticSoakText());
        itempanel::setText(parent, kArmorMeleeTag, armor->getMeleeSoakText());
        itempanel::setText(parent, kArmorDeflectionTag, armor->getDeflectionText());
        itempanel::setText(parent, kArmorDodgeTag, armor->getDodgeText());
        itempanel::setText(parent, itempanel::kSourceTag, source);
        itempanel::setText(parent, kArmorInitTag, armorInitiativeLine(armor->getInitScore()));
        itempanel::setImage(kit, parent, itempanel::kImageTag, armor->getPngPath());
        // The icon must follow the dodge on each refresh, because the next armor may have stealth
        // where the last had ordinary dodge.
        itempanel::setImage(kit, parent, kArmorDodgeIconTag, armorDodgeIcon(armor->getDodge()));
        itempanel::refreshUnavailable(parent, mode, armor->getForSale());
        // Visibility is set in both directions: an armor without initiative hides the icon and
        // line, and the next armor with initiative must bring them back.
        for (int tag : {kArmorInitIconTag, kArmorInitTag}) {
            if (sg::SGNode* node = parent->getChildByTag(tag)) {
                node->setVisible(showsInitiative);
            }
        }
        return;
    }

    itempanel::addFrame(parent, itempanel::kBandOverTitles);
    itempanel::addIcon(parent, armor->getPngPath().c_str(), SGPoint(0.5f, 0), SGPoint(361.9f, 10), itempanel::kImageTag);
    itempanel::addName(kit, parent, armor->getItemName());
    itempanel::addLevel(kit, parent, armor->getGearLevel());
    itempanel::addUnavailable(kit, parent, mode, armor->getForSale());
    // The ballistic and melee labels are anchored at their left edge and grow to the right of
    // their icons. Deflection, initiative and dodge are anchored at the right edge and grow
    // inward, so a longer value never runs into its icon.
    sg::SGSprite* ballisticIcon = itempanel::addIcon(parent, "icon_prop_armor.png", SGPoint(0.5f, 0.5f), SGPoint(30, 110));
    itempanel::addLabel(kit, parent, armor->getBallisticSoakText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kArmorBallisticTag, SGPoint(57, 100),
             SGPoint(0, 0));
    sg::SGSprite* meleeIcon = itempanel::addIcon(parent, "icon_prop_shield.png", SGPoint(0.5f, 0.5f), SGPoint(30, 70));
    itempanel::addLabel(kit, parent, armor->getMeleeSoakText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kArmorMeleeTag, SGPoint(57, 60),
             SGPoint(0, 0));
    sg::SGSprite* deflectionIcon = itempanel::addIcon(parent, "icon_prop_deflect.png", SGPoint(1, 0.5f), SGPoint(646, 110));
    itempanel::addLabel(kit, parent, armor->getDeflectionText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kArmorDeflectionTag, SGPoint(606, 100),
             SGPoint(1, 0));
    // The initiative icon and line are made even when the value is 0 and are then hidden. If they
    // were left out, a refresh with another armor would find no nodes to show.
    sg::SGSprite* initIcon =
        itempanel::addIcon(parent, "icon_prop_init.png", SGPoint(1, 0.5f), SGPoint(646, 30), kArmorInitIconTag);
    sg::SGLabelBMFont* initLine = itempanel::addLabel(kit, parent, armorInitiativeLine(armor->getInitScore()), CCGInterfaceBuilder::kSmallBlueFont,
                                           0, kArmorInitTag, SGPoint(606, 30), SGPoint(1, 0.5f));
    initIcon->setVisible(showsInitiative);
    initLine->setVisible(showsInitiative);
    sg::SGSprite* dodgeIcon =
        itempanel::addIcon(parent, armorDodgeIcon(armor->getDodge()), SGPoint(1, 0.5f), SGPoint(646, 70), kArmorDodgeIconTag);
    // Stealth is kept as a negative dodge, so the text needs its size without the sign: a dodge of
    // -3 reads "up to 3 maximum". Zero and above take the ordinary dodge text.
    if (armor->getDodge() < 0) {
        itempanel::addHover(hoverLayer, dodgeIcon, hoverTag, "Stealth Bonus",
                 panelText("This armor grants bonus Strong Dice for ranged defense. You only gain a bonus dice for "
                           "each point of Stealth Skill the wearer has, up to %d maximum.",
                           std::abs(armor->getDodge())));
    } else {
        itempanel::addHover(hoverLayer, dodgeIcon, hoverTag, "Dodge Bonus",
                 "Armor with Dodge grants bonus Strong Dice for ranged defense.");
    }
    itempanel::addLabel(kit, parent, armor->getDodgeText(), CCGInterfaceBuilder::kSmallBlueFont, 0, kArmorDodgeTag, SGPoint(606, 70),
             SGPoint(1, 0.5f));
    sg::SGLabelBMFont* sourceLabel =
        itempanel::addLabel(kit, parent, source, CCGInterfaceBuilder::kYellowFont, 658, itempanel::kSourceTag, SGPoint(12, 15), SGPoint(0, 0));

    itempanel::addHover(hoverLayer, ballisticIcon, hoverTag, "Ballistic",
             "Armor has the ability to absorb a percentage of ballistic damage which is caused by firearms and "
             "piercing weapons.");
    itempanel::addHover(hoverLayer, meleeIcon, hoverTag, "Melee",
             "Armor has the ability to absorb a percentage of melee damage which is caused by swords, clubs and "
             "claws.");
    // This text does not go through panelText, so its percent sign is written once; in a panelText
    // format it would have to be doubled.
    itempanel::addHover(hoverLayer, deflectionIcon, hoverTag, "Deflection",
             "Weapons with high Piercing can punch through armor and cause devastating hits. Deflection is your "
             "Armor's ability to prevent Piercing hits. Armor's Deflection is reduced by the weapon's Piercing and "
             "the remaining Deflection is the % chance to avoid a devastating Piercing hit.");
    itempanel::addHover(hoverLayer, sourceLabel, hoverTag, "Armor Type",
             "Armor that comes from the Ship's Weapon Locker can be upgraded by replacing the component. Individual "
             "armor upgrades may be purchased from Contacts.");
    // This hover hangs on the text line and not on the icon beside it, unlike those of the other
    // armor values.
    itempanel::addHover(hoverLayer, initLine, hoverTag, "Initiative Penalty",
             "Heavy Armor has a penalty that reduces the wearer's initiative rolls in Crew Combat.");
}
