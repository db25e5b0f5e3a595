#pragma once

// What a player reads under a node: the visible bitmap-font labels of its
// tree, depth first, each followed by a space, their line breaks read as
// spaces, so that a test can look for a sentence however the box wrapped it.
// Empty for a null node (no box shown).

#include <algorithm>
#include <string>

#include "labels/SGLabelBMFont.h"
#include "support/SGScreenHarness.h"

namespace sgtest {

inline std::string shownText(sg::SGNode* root)
{
    std::string text;
    findNode(root, [&text](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && label->isVisible()) {
            text += std::string(label->getString()) + " ";
        }
        return false;
    });
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace sgtest
