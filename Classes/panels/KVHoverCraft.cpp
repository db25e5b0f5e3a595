/*
 * Fills a hover box with a craft's detail panel and, below it on a background, the list of effects
 * now on the craft. create leaves the box hidden and empty; setVisible(true) throws away the old
 * content and builds anew from the figure. What is shown is therefore the state at the last show,
 * and a change while the box is open appears only on the next one. The figure is held through
 * setCraftFigure, which the destructor calls with null to let it go.
 */
#include "panels/KVHoverCraft.h"

#include <algorithm>

#include "combat/KVCombatCraftSprite.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVERetainedMember.h"
#include "models/ship/KVEShipEffectModel.h"
#include "panels/KVPanels.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "rules/KVKindIcons.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// A wrap of 0 or less means automatic width, so callers may pass a panel width minus a margin
// without checking it. The anchor is the lower left corner, which the row positions in build count
// on.
sg::SGLabelBMFont* craftHoverLabel(const std::string& text, const char* font, int wrap)
{
    sg::SGLabelBMFont* label =
        labelOrBlank(text.c_str(), font, wrap > 0 ? static_cast<float>(wrap) : sg::kSGLabelAutomaticWidth);
    label->setAnchorPoint(SGPoint(0.0f, 0.0f));
    return label;
}

}  // namespace

KVHoverCraft::~KVHoverCraft() { setCraftFigure(nullptr); }

KVHoverCraft* KVHoverCraft::create(KVCombatCraftSprite* figure, int hoverTag)
{
    auto* box = new KVHoverCraft();
    // A failed box is deleted directly, as it is not in the autorelease pool yet; once
    // autoreleased it must not be deleted by hand.
    if (!box->initWithCraft(figure)) {
        delete box;
        return nullptr;
    }
    box->setHoverTag(hoverTag);
    box->autorelease();
    return box;
}

bool KVHoverCraft::initWithCraft(KVCombatCraftSprite* figure)
{
    if (!SGNode::init()) {
        return false;
    }
    setCraftFigure(figure);
    // This calls the override below, but hiding never builds, so the content waits for the first
    // show.
    setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

void KVHoverCraft::setCraftFigure(KVCombatCraftSprite* figure) { retainMember(craftFigure, figure); }

void KVHoverCraft::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (visible && craftFigure != nullptr) {
        build();
    }
}

void KVHoverCraft::build()
{
    // Without this each show would stack another panel on the last.
    removeAllChildrenWithCleanup(true);
    sg::SGNode* panel = sg::SGNode::create();
    panel->setTag(kPanelTag);
    if (craftFigure->getCraftModel() != nullptr) {
        fillSmallCraftDetail(*this, panel, craftFigure->getCraftModel(), false, 0, 1.0f, -1, -1, -1, -1, nullptr, -1);
    }
    // The width is known only after the detail is filled in. Without a craft model nothing sets it
    // here, and a width of 0 lets the labels below run unwrapped.
    const int w = static_cast<int>(panel->getContentSize().width);
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(5);
    sg::SGArray* effects = craftFigure->getCraftEffectList();
    if (effects == nullptr || effects->count() == 0) {
        layout->addNode(craftHoverLabel("No Buffing or Crippling Effects active", kTitleFont, w));
    } else {
        layout->addNode(createLabel("Ship Effects", 0.0f, -1, kTitleFont));
        for (unsigned int i = 0; i < effects->count(); ++i) {
            auto* effect = dynamic_cast<KVEShipEffectModel*>(effects->objectAtIndex(i));
            if (effect == nullptr) {
                continue;
            }
            sg::SGNode* row = sg::SGNode::create();
            sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(shipEffectIcon(effect->getId()).c_str());
            // An empty sprite stands in for a missing picture, so the row can be laid out without
            // further checks.
            if (icon == nullptr) {
                icon = sg::SGSprite::create();
            }
            // The first 60 points of a row belong to the icon: in a panel 400 wide the texts start
            // at 60 and wrap at 340.
            sg::SGLabelBMFont* name = craftHoverLabel(effect->getDisplayName(), kSmallWhiteFont, w - 60);
            sg::SGLabelBMFont* description = craftHoverLabel(effect->getDescription(), kSmallBlueFont, w - 60);
            const float nameH = name->getContentSize().height;
            const float descH = description->getContentSize().height;
            // The name stands on the description with a gap of 5, and the icon is centred on both.
            // With heights of 20 and 40 the name sits at 45, the icon's middle at 32.5, and the
            // row is 65 high; shorter texts still get 60.
            icon->setPosition(SGPoint(5.0f, (descH + 5.0f + nameH) * 0.5f));
            icon->setAnchorPoint(SGPoint(0.0f, 0.5f));
            name->setPosition(SGPoint(60.0f, descH + 5.0f));
            description->setPosition(SGPoint(60.0f, 2.0f));
            row->addChild(icon, 0);
            row->addChild(name);
            row->addChild(description);
            row->setContentSize(SGSize(static_cast<float>(w), std::max(descH + 5.0f + nameH, 60.0f)));
            layout->addNode(row);
        }
    }
    // Must come after the last row, since the background and the panel are sized from this total.
    const int layoutHeight = layout->getTotalHeight();
    const SGSize panelSize = panel->getContentSize();
    auto* background = nineSliceOrBlank("textarea_bg5.png");
    // The background hangs down from the panel's zero line and is 40 points taller than the list,
    // which lies over it through its higher z-order.
    background->setContentSize(SGSize(panelSize.width, static_cast<float>(layoutHeight + 40)));
    background->setAnchorPoint(SGPoint(0.0f, 1.0f));
    background->setPosition(SGPoint(0.0f, 0.0f));
    panel->addChild(background, 1);
    layout->setPosition(SGPoint(20.0f, -10.0f));
    panel->addChild(layout, 5);
    // Uses the detail's size saved above: a detail of 100 and a list of 50 give 100 + 50 + 40 =
    // 190, and anything smaller than 160 is raised to that.
    panel->setContentSize(SGSize(static_cast<float>(w),
                                 static_cast<float>(std::max(
                                     static_cast<int>(panelSize.height + static_cast<float>(layoutHeight) + 40.0f), 160))));
    panel->setPosition(SGPoint(0.0f, 0.0f));
    // The panel takes over the box's anchor, so it spreads from the box's position in the
    // direction the box was set to.
    panel->setAnchorPoint(getAnchorPoint());
    addChild(panel);
}
