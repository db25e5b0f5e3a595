/*
 * Works the order out from the node tree alone: each level's children are copied and sorted, then
 * walked recursively around their parent.
 */
#include "support/SGDrawOrder.h"

#include <algorithm>

#include "base/SGArray.h"
#include "nodes/SGNode.h"

namespace sgtest {

std::vector<sg::SGNode*> childrenInDrawOrder(sg::SGNode* node)
{
    std::vector<sg::SGNode*> children;
    if (sg::SGArray* array = node->getChildren()) {
        for (unsigned i = 0; i < array->count(); ++i) {
            children.push_back(static_cast<sg::SGNode*>(array->objectAtIndex(i)));
        }
    }
    // Only the copied pointers move; the node's own array keeps its order.
    std::stable_sort(children.begin(), children.end(), [](sg::SGNode* a, sg::SGNode* b) {
        if (a->getZOrder() != b->getZOrder()) {
            return a->getZOrder() < b->getZOrder();
        }
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return children;
}

void drawOrder(sg::SGNode* node, std::vector<sg::SGNode*>& order)
{
    if (!node->isVisible()) {
        return;
    }
    const std::vector<sg::SGNode*> children = childrenInDrawOrder(node);
    size_t i = 0;
    // Sorting put negatives first, so this stops at the first child at zero or above: z orders -2,
    // 0, 3 leave i at 1, where the later loop resumes.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        drawOrder(children[i], order);
    }
    order.push_back(node);
    for (; i < children.size(); ++i) {
        drawOrder(children[i], order);
    }
}

}  // namespace sgtest
