#pragma once

// What a player reads under a node: the visible bitmap-font labels of its
// tree, depth first, each followed by a space, their line breaks read as
// spaces, so that a test can look for a sentence however the box wrapped it.
// Empty for a null node (no box shown).

#include <algorithm>
#include <string>
#include <vector>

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

// Every label's text under the node, hidden ones too, depth first: for a
// case that looks for the line a screen begins with a given head.
inline std::vector<std::string> labelTexts(sg::SGNode* root)
{
    std::vector<std::string> texts;
    findNode(root, [&texts](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            texts.emplace_back(label->getString());
        }
        return false;
    });
    return texts;
}

// The first of the texts that begins with the head, or a text naming the
// head that none began with.
inline std::string textStartingWith(const std::vector<std::string>& texts, const std::string& head)
{
    for (const std::string& t : texts) {
        if (t.rfind(head, 0) == 0) {
            return t;
        }
    }
    return std::string("<none starting ") + head + ">";
}

}  // namespace sgtest
