// The crew gear panel and the empty slot title panel of the crew equipment
// screen and the gear lists.

#include <string>

#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGearModel.h"
#include "panels/KVItemPanelFrame.h"
#include "panels/KVPanels.h"
#include "ui/CCGInterfaceBuilder.h"

using sg::SGPoint;

namespace {

// The slot subtitle uses the same number, 202, in its own panel. Both panels also take a child
// with kNameTag as the sign that they are already built, so one parent node should hold only one
// of the two kinds.
constexpr int kGearKindTag = 202;
constexpr int kGearEffectTag = 203;
constexpr int kSlotSubtitleTag = 202;

// Gear prices show in plain digits, unlike the weapon and armor panels.
std::string gearPriceLine(int cost, int quantity, int mode)
{
    // Only modes 1 to 4 show a price: cost 1500 and quantity 2 in mode 3 give "$1500 x 2", while
    // mode 0 or 5 gives an empty line.
    return mode >= 1 && mode <= 4 ? panelText("$%d x %d", cost, quantity) : std::string();
}

std::string gearEffectText(const KVEEffectModel* effect)
{
    // A null effect gives an empty text, so a refresh for gear without an effect wipes the
    // previous gear's description.
    return effect != nullptr ? effect->getDescription(false) : std::string();
}

}  // namespace

void addGearPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEGearModel* gear, KVEEffectModel* effect, int mode)
{
    // The full form ignores its last two arguments, so the null layer and the -1 change nothing on
    // the panel.
    addGearPanel(kit, parent, gear, effect, mode, nullptr, -1);
}

// Fills an existing panel in place or builds a new one, so callers can use the same call for both.
// A null parent or null gear leaves everything as it was.
void addGearPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEGearModel* gear, KVEEffectModel* effect, int mode,
                                       KV2HoverLayer* /*hoverLayer*/, int /*hoverTag*/)
{
    if (parent == nullptr || gear == nullptr) {
        return;
    }
    // Worked out before the branch so that a built and a refreshed panel show the same line for
    // the same mode.
    const std::string price = gearPriceLine(gear->getCost(), gear->getOwnedCount(), mode);

    // The name label marks a finished panel. Without this early path a second call would add
    // another set of children under the same tags.
    if (parent->getChildByTag(itempanel::kNameTag) != nullptr) {
        itempanel::setText(parent, itempanel::kNameTag, gear->getGearName());
        itempanel::setText(parent, itempanel::kLevelTag, panelText("Lvl %d", gear->getLevel()));
        itempanel::setText(parent, kGearEffectTag, gearEffectText(effect));
        itempanel::setText(parent, itempanel::kSourceTag, price);
        itempanel::setText(parent, kGearKindTag, gear->getGearTypeName());
        itempanel::setImage(kit, parent, itempanel::kImageTag, gear->getPngPath());
        itempanel::refreshUnavailable(parent, mode, gear->getForSale());
        return;
    }

    itempanel::addFrame(parent, itempanel::kBandOverTitles);
    itempanel::addIcon(parent, gear->getPngPath().c_str(), SGPoint(0.5f, 0), SGPoint(75, 10), itempanel::kImageTag);
    itempanel::addName(kit, parent, gear->getGearName());
    itempanel::addLevel(kit, parent, gear->getLevel());
    // addLabel takes the position before the anchor, whereas addIcon above takes the anchor first.
    itempanel::addLabel(kit, parent, gear->getGearTypeName(), CCGInterfaceBuilder::kSmallBlueFont, 508, kGearKindTag, SGPoint(379, 158),
             SGPoint(0.5f, 1));
    itempanel::addUnavailable(kit, parent, mode, gear->getForSale());
    itempanel::addLabel(kit, parent, gearEffectText(effect), CCGInterfaceBuilder::kOptionTitleFont, 408, kGearEffectTag, SGPoint(160, 100),
             SGPoint(0, 0.5f));
    itempanel::addLabel(kit, parent, price, CCGInterfaceBuilder::kYellowFont, 658, itempanel::kSourceTag, SGPoint(646, 15), SGPoint(1, 0));
}

// Works like addGearPanel: the first call on a parent builds the frame and two labels, and later
// calls only replace the texts.
void addSlotTitlePanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, std::string title, std::string subtitle)
{
    if (parent == nullptr) {
        return;
    }
    if (parent->getChildByTag(itempanel::kNameTag) != nullptr) {
        itempanel::setText(parent, itempanel::kNameTag, title);
        itempanel::setText(parent, kSlotSubtitleTag, subtitle);
        return;
    }
    itempanel::addFrame(parent, itempanel::kBandOverTitles);
    itempanel::addName(kit, parent, title);
    itempanel::addLabel(kit, parent, subtitle, CCGInterfaceBuilder::kOptionTitleFont, 638, kSlotSubtitleTag, SGPoint(329, 158), SGPoint(0.5f, 1));
}
