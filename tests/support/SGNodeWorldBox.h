#pragma once

// A node's own box (its content size from its origin) in world points, as
// drawn through every transform above it.

#include <algorithm>
#include <cmath>

#include "base/SGGeometry.h"
#include "nodes/SGNode.h"

namespace sgtest {

inline sg::SGRect nodeWorldBox(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    const sg::SGPoint low = node->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint high = node->convertToWorldSpace(sg::SGPoint(size.width, size.height));
    return sg::SGRect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                      std::abs(high.y - low.y));
}

}  // namespace sgtest
