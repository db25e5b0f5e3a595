// The bar chart of a ship's weapon ranges, and the plain text-area panel
// that stands beside it on the same screens.

#include <algorithm>
#include <array>

#include "base/SGArray.h"
#include "panels/KVPanels.h"
#include "state/KVMapShipSprite.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "panels/KVPanelNodes.h"
#include "ui/CCGInterfaceBuilder.h"

using sg::SGPoint;
using sg::SGSize;

// Draws a bar chart of how many of a ship's weapons have each range, and separately an empty
// text-area background. The chart first tallies the weapons of the ship's compartments by range,
// keeping the largest tally, then draws five bars from range 5 on the left to range 1 on the
// right. Bar heights are relative to the largest tally, so counting must finish before drawing
// starts. A null ship or compartment list still gives a full chart of disabled bars. The text-area
// function shares no state with the chart.
void addShipRangeChart(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship, KV2HoverLayer* /*hoverLayer*/,
                                            int /*hoverTag*/)
{
    if (parent == nullptr) {
        return;
    }
    sg::SGSprite* frame = panelnodes::sprite("shiprange_group.png");
    panelnodes::place(frame, SGPoint(0, 0), SGPoint(0, 0));
    parent->addChild(frame);

    // Indexed directly by range, 0 to 5, and zeroed by the braces. The range check in the loop
    // below keeps the index inside the array.
    std::array<int, 6> counts{};
    int largest = 0;
    sg::SGArray* compartments = ship != nullptr ? ship->getCompartments() : nullptr;
    for (unsigned int i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (compartment == nullptr) {
            break;
        }
        // A counted compartment whose weapon row was never linked adds nothing.
        if (compartment->getShipWeaponId() == 0 || compartment->getComponentType() == 10 ||
            compartment->getShipWeapon() == nullptr) {
            continue;
        }
        const int range = compartment->getShipWeapon()->getRange();
        if (range < 0 || range > 5) {
            continue;
        }
        counts[static_cast<size_t>(range)] += 1;
        largest = std::max(largest, counts[static_cast<size_t>(range)]);
    }

    // Range 5 lands at x 26 and each lower range 34 further right, which puts range 1 at 162.
    for (int range = 5; range >= 1; --range) {
        const float x = 26.0f + 34.0f * static_cast<float>(5 - range);
        const int count = counts[static_cast<size_t>(range)];
        sg::SGNode* bar = nullptr;
        // An empty range takes the disabled image, which also keeps the division below away from
        // zero: a count above 0 means that largest is at least 1.
        if (count == 0) {
            bar = panelnodes::sprite("shiprange_disabled.png");
        } else {
            auto* enabled = sg::extension::SGScale9Sprite::createWithSpriteFrameName("shiprange_enabled.png");
            if (enabled == nullptr) {
                // A missing frame yields an empty sprite, so the size calls below have an object
                // to work on.
                enabled = sg::extension::SGScale9Sprite::create();
            }
            // The fullest range gets 90 and the others their share of it: with a largest count of
            // 4, a count of 2 gives a bar of 45.
            const float height = static_cast<float>(count) / static_cast<float>(largest) * 90.0f;
            enabled->setContentSize(SGSize(enabled->getContentSize().width, height));
            bar = enabled;
        }
        panelnodes::place(bar, SGPoint(0, 0), SGPoint(x, 60));
        parent->addChild(bar);
    }
    parent->setAnchorPoint(SGPoint(0, 0));
    parent->setContentSize(SGSize(215, 150));
}

// Adds only the background, 250 by 270 with its top edge at y 265. The parent's content size is
// left as it was, unlike in the chart above.
void addTextAreaPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* /*ship*/,
                                           KV2HoverLayer* /*hoverLayer*/, int /*hoverTag*/)
{
    if (parent == nullptr) {
        return;
    }
    auto* background = panelnodes::nineSlice("textarea_bg1.png", SGSize(250, 270));
    panelnodes::place(background, SGPoint(0, 1), SGPoint(0, 265));
    parent->addChild(background);
}
