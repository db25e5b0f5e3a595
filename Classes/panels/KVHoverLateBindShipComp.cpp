/*
 * Two hover boxes, for a ship compartment and for a small craft, that put off filling themselves
 * until they are first shown. Each holds its model retained and a `built` flag: the first show
 * builds the content, and later shows only give it the box's present anchor. The setters don't
 * clear the flag, so a model exchanged after the first show leaves the content as it was. Settings
 * that the build reads, such as `compact` and the data source, have to be in place before that
 * show, and create sees to it.
 */
#include "panels/KVHoverLateBindShipComp.h"

#include <algorithm>
#include <array>

#include "db/datadb/CCGDataDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVKindIcons.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVLabelOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Finishes a new box after its init. On failure the box is deleted and null comes back, so callers
// test the result before they set anything on it; on success the autorelease pool owns it.
template <class Box>
Box* createBox(Box* box, bool ok)
{
    if (!ok) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

// Swaps a retained row.
template <class Row>
void keep(Row*& held, Row* row)
{
    if (row == held) {
        return;
    }
    // The new row is retained before the old one is released, in case the old one holds the last
    // reference to it.
    if (row != nullptr) {
        row->retain();
    }
    if (held != nullptr) {
        held->release();
    }
    held = row;
}

}  // namespace

// The cast tells the template its row type, which can't be deduced from a bare nullptr. Keeping
// null releases the held row.
KVHoverLateBindShipComp::~KVHoverLateBindShipComp() { keep(compartment, static_cast<KVEShipDeckCompartmentModel*>(nullptr)); }

KVHoverLateBindShipComp* KVHoverLateBindShipComp::create(KVEShipDeckCompartmentModel* compartment, bool compact,
                                                         int hoverTag, CCGDataDb* dataDb)
{
    auto* box = new KVHoverLateBindShipComp();
    box = createBox(box, box->initWithCompartment(compartment));
    if (box != nullptr) {
        box->setHoverTag(hoverTag);
        box->setCompact(compact);
        box->setDataDb(dataDb);
    }
    return box;
}

bool KVHoverLateBindShipComp::initWithCompartment(KVEShipDeckCompartmentModel* row)
{
    if (!SGNode::init()) {
        return false;
    }
    setCompartment(row);
    built = false;
    setNodeVisible(false);
    // The upper left corner is only the default; a caller may change the anchor before any show,
    // and the content follows it.
    setAnchorPoint(SGPoint(0, 1));
    return true;
}

void KVHoverLateBindShipComp::setCompartment(KVEShipDeckCompartmentModel* row) { keep(compartment, row); }

void KVHoverLateBindShipComp::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    if (!built) {
        build();
    } else if (sg::SGNode* content = getChildByTag(kContentTag)) {
        content->setAnchorPoint(getAnchorPoint());
    }
}

void KVHoverLateBindShipComp::build()
{
    removeAllChildrenWithCleanup(true);
    // Set before the check for null, so a box without a compartment stays empty and is not tried
    // again at each show.
    built = true;
    if (compartment == nullptr) {
        return;
    }
    sg::SGNode* panel = sg::SGNode::create();
    panel->setTag(kContentTag);
    fillComponentDetail(*this, panel, compartment, compact, 0, 1.0f, -1, -1, -1, nullptr, -1, false);
    // Read after the fill, since the detail decides the width that the effect rows and the
    // background share.
    const float w = panel->getContentSize().width;
    KVEShipWeaponModel* weapon = compartment->getShipWeapon();
    // Only the full view of a type 4 component with a weapon goes on to the effects. In all other
    // cases the detail panel is itself the tagged content.
    if (compartment->getComponentType() != 4 || compact || weapon == nullptr) {
        panel->setAnchorPoint(getAnchorPoint());
        addChild(panel);
        return;
    }

    // From here the detail panel becomes the first entry of a column, with the effects below it.
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->addNode(panel);
    layout->setSpacing(5);
    layout->addNode(createLabel(panelText(" %s Crippling Effects", shipWeaponTypeName(weapon->getWeaponType())).c_str(),
                                0, -1, kTitleFont));
    const std::array<int, 3> ids = weapon->getCripplingEffects();
    // The first two ids are the base effects and the third the prime one, so the captions go
    // before index 0 and 2. They are added before the id is checked: ids 3, 0 and 7 give both
    // captions but only two rows.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i == 0) {
            layout->addNode(createLabel(
                "  When a Crippling Hit is scored, one of the two base Crippling Effects is applied.", 0, -1,
                kSmallGoldFont));
        } else if (i == 2) {
            layout->addNode(createLabel(
                "  If both base Crippling Effects are already present, the prime Crippling Effect is applied.", 0,
                -1, kSmallGoldFont));
        }
        // An attack type without crippling effects, or an id without a row,
        // shows no effect row.
        KVEShipEffectModel* effect =
            (dataDb != nullptr && ids[i] > 0) ? dataDb->readShipEffect(ids[i]) : nullptr;
        // A model with id -1 stands for a row that was not found, and is skipped like a null one.
        if (effect == nullptr || effect->getId() == -1) {
            continue;
        }
        sg::SGNode* row = sg::SGNode::create();
        sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(shipEffectIcon(effect->getId()).c_str());
        if (icon == nullptr) {
            icon = sg::SGSprite::create();
        }
        icon->setAnchorPoint(SGPoint(0, 0));
        icon->setPosition(SGPoint(15, 5));
        // Leaves 60 points of the width to the icon, 340 of 400. A panel of 60 or less would give
        // no usable wrap, so the label then sizes itself.
        const float wrap = w - 60 > 0 ? w - 60 : sg::kSGLabelAutomaticWidth;
        sg::SGLabelBMFont* name = labelOrBlank(effect->getDisplayName().c_str(), kSmallWhiteFont, wrap);
        name->setAnchorPoint(SGPoint(0, 0));
        // The name is anchored at its bottom and the description at its top, both at height 30, so
        // one grows up and the other down from that line.
        name->setPosition(SGPoint(70, 30));
        sg::SGLabelBMFont* description = labelOrBlank(effect->getDescription().c_str(), kSmallBlueFont, wrap);
        description->setAnchorPoint(SGPoint(0, 1));
        description->setPosition(SGPoint(60, 30));
        row->addChild(icon);
        row->addChild(name);
        row->addChild(description);
        // A description 50 high makes the row 50 + 30 = 80; one of 20 still gets the minimum of
        // 60, which leaves room for the icon.
        row->setContentSize(SGSize(w, std::max(description->getContentSize().height + 30, 60.0f)));
        layout->addNode(row);
    }
    // Taken after the last row is in, because frame and background both use it.
    const float h = static_cast<float>(layout->getTotalHeight());
    sg::SGNode* frame = sg::SGNode::create();
    // The frame carries the content tag because it is the box's own child here; later shows look
    // for that tag to renew the anchor.
    frame->setTag(kContentTag);
    frame->setContentSize(SGSize(w, h));
    frame->setPosition(SGPoint(0, h));
    frame->setAnchorPoint(getAnchorPoint());
    frame->addChild(layout, 2);
    auto* background = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg5.png");
    // Without the background picture the texts are still shown. When present, it has the lower
    // z-order and so lies behind them.
    if (background != nullptr) {
        background->setContentSize(SGSize(w, h));
        background->setAnchorPoint(SGPoint(0, 1));
        background->setPosition(SGPoint(0, -20));
        frame->addChild(background, 1);
    }
    addChild(frame);
}

KVHoverLateBindShipCompCraft::~KVHoverLateBindShipCompCraft() { keep(craft, static_cast<KVEGameSmallCraftModel*>(nullptr)); }

// This box takes no hover tag from its caller and uses 0.
KVHoverLateBindShipCompCraft* KVHoverLateBindShipCompCraft::create(KVEGameSmallCraftModel* craft, bool compact)
{
    auto* box = new KVHoverLateBindShipCompCraft();
    box = createBox(box, box->initWithCraft(craft));
    if (box != nullptr) {
        box->setHoverTag(0);
        box->setCompact(compact);
    }
    return box;
}

bool KVHoverLateBindShipCompCraft::initWithCraft(KVEGameSmallCraftModel* row)
{
    if (!SGNode::init()) {
        return false;
    }
    built = false;
    setNodeVisible(false);
    setAnchorPoint(SGPoint(0, 1));
    setCraft(row);
    return true;
}

void KVHoverLateBindShipCompCraft::setCraft(KVEGameSmallCraftModel* row) { keep(craft, row); }

void KVHoverLateBindShipCompCraft::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    // The anchor is the one thing brought up to date on a later show, as the box may have been
    // given another since.
    if (built) {
        if (sg::SGNode* content = getChildByTag(kContentTag)) {
            content->setAnchorPoint(getAnchorPoint());
        }
        return;
    }
    removeAllChildrenWithCleanup(true);
    // As with the compartment, the flag is set even when there is no craft, which leaves an empty
    // box.
    built = true;
    if (craft == nullptr) {
        return;
    }
    sg::SGNode* panel = sg::SGNode::create();
    panel->setAnchorPoint(getAnchorPoint());
    fillSmallCraftDetail(*this, panel, craft, compact, 0, 1.0f, -1, -1, -1, -1, nullptr, -1);
    addChild(panel);
    // Without this tag a later show would not find the panel, and it would keep the anchor of the
    // first one.
    panel->setTag(kContentTag);
}
