/*
 * Assembles a hover box from texts and a list of items, once, on the first show. The creator
 * stores the content through setters, and setVisible() calls the build when the box is shown for
 * the first time. Later shows only copy the box's current anchor to the existing frame, which they
 * find by its tag. Content set after the first show therefore does not reach the screen.
 */
#include "ui/KVHoverLateBindGenericArray.h"

#include <algorithm>

#include "base/SGArray.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "rules/KVEGenericListItem.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

KVHoverLateBindGenericArray::~KVHoverLateBindGenericArray()
{
    if (items != nullptr) {
        items->release();
    }
}

KVHoverLateBindGenericArray* KVHoverLateBindGenericArray::create(sg::SGArray* list, int hoverTag,
                                                                 const std::string& title,
                                                                 const std::string& subtitle,
                                                                 const std::string& text)
{
    auto* box = new KVHoverLateBindGenericArray();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setItems(list);
    box->setTitle(title);
    box->setSubtitle(subtitle);
    box->setText(text);
    box->setHoverTag(hoverTag);
    return box;
}

bool KVHoverLateBindGenericArray::init()
{
    if (!SGNode::init()) {
        return false;
    }
    built = false;
    setNodeVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

// The new list is retained before the old one is released, so passing the list already held cannot
// free it halfway. Null drops the list.
void KVHoverLateBindGenericArray::setItems(sg::SGArray* list)
{
    if (list != nullptr) {
        list->retain();
    }
    if (items != nullptr) {
        items->release();
    }
    items = list;
}

void KVHoverLateBindGenericArray::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    if (!built) {
        build();
    } else if (sg::SGNode* frame = getChildByTag(kFrameTag)) {
        frame->setAnchorPoint(getAnchorPoint());
    }
}

void KVHoverLateBindGenericArray::build()
{
    built = true;
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(2);
    layout->addNode(createTextLabel(ownTitle, 720.0f, -1, "fonts/font_kv2_modal_title.fnt"));
    if (!subtitle.empty()) {
        layout->addNode(createTextLabel(subtitle, 720.0f, -1, "fonts/kv2_body_small_blue.fnt"));
    }
    if (!text.empty()) {
        layout->addNode(createTextLabel(text, 720.0f, -1, "fonts/kv2_body_small_white.fnt"));
    }
    if (items != nullptr) {
        // Entries of another type are skipped, so a mixed list still builds.
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = dynamic_cast<KVEGenericListItem*>(items->objectAtIndex(i));
            if (item == nullptr) {
                continue;
            }
            layout->addNode(createTextArea(item->getText(), 720.0f, -1, "fonts/kv2_body_small_white.fnt", 3,
                                           item->getIcon()));
        }
    }
    sg::extension::SGScale9Sprite* frame = nineSliceOrBlank("ui_hoverbox_3.png");
    frame->setAnchorPoint(getAnchorPoint());
    frame->setTag(kFrameTag);
    const int height = layout->getTotalHeight();
    // Both maxima keep the layout 20 below the frame's top edge: a height of 100 gives 140 in a
    // frame of 160, a height of 200 gives 220 in one of 240.
    layout->setPosition(SGPoint(20.0f, static_cast<float>(std::max(height + 20, 140))));
    frame->addChild(layout, 5);
    frame->setContentSize(SGSize(780.0f, static_cast<float>(std::max(height + 40, 160))));
    frame->setPosition(SGPoint(0.0f, 0.0f));
    addChild(frame);
}
