#pragma once

// The order in which a scene draws its nodes, as the node's visit does it:
// children below zero, the node, then the rest, each list by z order with
// ties in order of arrival. Hidden nodes and everything below them are left out.

#include <vector>

namespace sg {
class SGNode;
}

namespace sgtest {

// A node's children in the order its visit draws them.
std::vector<sg::SGNode*> childrenInDrawOrder(sg::SGNode* node);

// Appends every shown node below (and including) node in drawing order.
void drawOrder(sg::SGNode* node, std::vector<sg::SGNode*>& order);

}  // namespace sgtest
