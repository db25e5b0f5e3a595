#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "extensions/SGScale9Sprite.h"
#include "sprites/SGSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVFrameOrBlank.h"
#include "ui/KVHover.h"

// Small node makers shared by the description panels. A frame that the
// sheets lack gives an empty sprite rather than none, so that a panel keeps
// its tags and places whatever art is installed.
namespace panelnodes {

inline sg::SGSprite* sprite(const std::string& frame) { return spriteOrBlank(frame.c_str()); }

inline sg::extension::SGScale9Sprite* nineSlice(const char* frame, const sg::SGSize& size)
{
    sg::extension::SGScale9Sprite* slice = nineSliceOrBlank(frame);
    slice->setContentSize(size);
    return slice;
}

inline void place(sg::SGNode* node, sg::SGPoint anchor, sg::SGPoint position)
{
    node->setAnchorPoint(anchor);
    node->setPosition(position);
}

// A plain hover box with a title and a body, registered for the trigger in
// the order the hover layer keeps its pairs.
inline void addTextHover(KV2HoverLayer* layer, sg::SGNode* trigger, int hoverTag, const std::string& title,
                         const std::string& body)
{
    if (layer == nullptr || trigger == nullptr) {
        return;
    }
    if (KVHover* box = KVHover::create(hoverTag, title, body, "", "")) {
        layer->addHover(trigger, box);
    }
}

}  // namespace panelnodes
