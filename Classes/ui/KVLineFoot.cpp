#include "ui/KVLineFoot.h"

#include <algorithm>

#include "base/SGAffineTransform.h"
#include "base/SGArray.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

// A box less than this deep into the foot is not cut by it: the foot lies
// on its edge.
constexpr float kTouching = 0.5f;

void collectBoxes(sg::SGNode* node, sg::SGNode* stack, std::vector<sg::SGRect>& boxes)
{
    if (node == nullptr || !node->isVisible()) {
        return;
    }
    // A text is one line, whose letters are its own sprites.
    const bool text = dynamic_cast<sg::SGLabelBMFont*>(node) != nullptr;
    if (text || dynamic_cast<sg::SGSprite*>(node) != nullptr) {
        const sg::SGSize size = node->getContentSize();
        sg::SGRect box(0, 0, size.width, size.height);
        for (sg::SGNode* n = node; n != nullptr && n != stack; n = n->getParent()) {
            box = sg::SGRectApplyAffineTransform(box, n->nodeToParentTransform());
        }
        if (box.size.height > 0) {
            boxes.push_back(box);
        }
    }
    if (text) {
        return;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        collectBoxes(static_cast<sg::SGNode*>(children->objectAtIndex(i)), stack, boxes);
    }
}

bool cuts(const sg::SGRect& box, float foot)
{
    return box.getMinY() < foot - kTouching && box.getMaxY() > foot + kTouching;
}

}  // namespace

std::vector<sg::SGRect> stackLineBoxes(KVELinearLayer* stack)
{
    std::vector<sg::SGRect> boxes;
    if (stack == nullptr || stack->getNodes() == nullptr) {
        return boxes;
    }
    stack->standQueuedNodes();
    sg::SGArray* nodes = stack->getNodes();
    for (unsigned i = 0; i < nodes->count(); ++i) {
        collectBoxes(static_cast<sg::SGNode*>(nodes->objectAtIndex(i)), stack, boxes);
    }
    return boxes;
}

float footClearOfBoxes(const std::vector<sg::SGRect>& boxes, float foot, float lowest)
{
    // Each step clears every box the foot cuts; a box met on the way is
    // cleared in turn, so the steps end on a foot that cuts none.
    const auto moved = [&](bool down) {
        float at = foot;
        for (;;) {
            bool cut = false;
            float next = at;
            for (const sg::SGRect& box : boxes) {
                if (cuts(box, at)) {
                    cut = true;
                    next = down ? std::min(next, box.getMinY()) : std::max(next, box.getMaxY());
                }
            }
            if (!cut) {
                return at;
            }
            at = next;
        }
    };
    const float lowered = moved(true);
    return lowered >= lowest ? lowered : moved(false);
}

float viewGrowthClearOfLines(KVELinearLayer* stack, float height, float room)
{
    if (stack == nullptr || static_cast<float>(stack->getTotalHeight()) <= height) {
        return 0;
    }
    return -footClearOfBoxes(stackLineBoxes(stack), -height, -(height + room)) - height;
}
