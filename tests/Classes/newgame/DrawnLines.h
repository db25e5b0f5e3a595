#pragma once

// How a line of the wizard's panels is drawn: the frame of the text area it
// stands on, and the room between two lines.

#include <string>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"

namespace newgametest {

inline sg::SGNode* lineLabel(sg::SGNode* root, const std::string& text)
{
    return sgtest::findNode(root, [&text](sg::SGNode* node) {
        return dynamic_cast<sg::SGLabelBMFont*>(node) != nullptr && sgtest::captionMatches(node, text);
    });
}

// Whether the line with this text stands on a framed text area showing the
// named frame (the area's frame is the nine-slice beside the label).
inline ::testing::AssertionResult standsOnTextArea(sg::SGNode* root, const std::string& text, const char* frameName)
{
    sg::SGNode* label = lineLabel(root, text);
    if (label == nullptr) {
        return ::testing::AssertionFailure() << "no line \"" << text << "\"";
    }
    sg::SGSpriteFrame* wanted = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (wanted == nullptr) {
        return ::testing::AssertionFailure() << frameName << " is no loaded frame";
    }
    sg::SGArray* siblings = label->getParent()->getChildren();
    for (unsigned i = 0; siblings != nullptr && i < siblings->count(); ++i) {
        auto* frame = dynamic_cast<sg::extension::SGScale9Sprite*>(siblings->objectAtIndex(i));
        sg::SGSprite* corner = frame != nullptr ? frame->getPart(sg::extension::kSGScale9TopLeft) : nullptr;
        if (corner != nullptr && corner->getTexture() == wanted->getTexture() &&
            corner->getTextureRect().origin.equals(wanted->getRect().origin)) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "\"" << text << "\" stands on no " << frameName;
}

// The window-space bottom and top of a node.
inline float bottomOf(sg::SGNode* node) { return node->convertToWorldSpace(sg::SGPoint(0, 0)).y; }
inline float topOf(sg::SGNode* node)
{
    return node->convertToWorldSpace(sg::SGPoint(0, node->getContentSize().height)).y;
}

// The room between the line with the first text and the line under it with
// the second.
inline float roomBetween(sg::SGNode* root, const std::string& upper, const std::string& lower)
{
    sg::SGNode* above = lineLabel(root, upper);
    sg::SGNode* below = lineLabel(root, lower);
    if (above == nullptr || below == nullptr) {
        ADD_FAILURE() << "no line \"" << (above == nullptr ? upper : lower) << "\"";
        return 0;
    }
    return bottomOf(above) - topOf(below);
}

}  // namespace newgametest
