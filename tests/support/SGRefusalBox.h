#pragma once

// The box in which a screen tells a refusal or a failure of the game's files
// (KVLayer::showRefusalBox): what a player reads in it, and its Continue
// pressed where it is drawn, once it has faded in far enough to be seen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "labels/SGLabelBMFont.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "ui/KVLayer.h"

namespace sgtest {

// What a player reads in the refusal's box open on the screen, top line
// first: its title, then its words, each label followed by a space; empty
// when the screen shows none.
inline std::string refusalBoxOn(KVLayer* screen)
{
    if (screen == nullptr || screen->getModalTag() != KVLayer::kRefusalBoxTag) {
        return std::string();
    }
    std::vector<std::pair<float, std::string>> lines;
    findNode(screen->getModalLayer(), [&lines](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && label->isVisible()) {
            const sg::SGSize size = label->getContentSize();
            const float top = label->convertToWorldSpace(sg::SGPoint(0.0f, size.height)).y;
            lines.emplace_back(top, shownText(label));
        }
        return false;
    });
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string text;
    for (const auto& line : lines) {
        text += line.second;
    }
    return text;
}

// The box's Continue pressed where it is drawn; frame steps the clock while
// the box fades in.
inline ::testing::AssertionResult closeRefusalBox(KVLayer* screen, const std::function<void()>& frame)
{
    if (screen == nullptr || screen->getModalTag() != KVLayer::kRefusalBoxTag || screen->getModalLayer() == nullptr) {
        return ::testing::AssertionFailure() << "no refusal's box is open";
    }
    const auto button = itemWithIcon("btn_continue_normal.png");
    ::testing::AssertionResult pressed = pressMatching(screen->getModalLayer(), "the box's Continue", button);
    for (int i = 0; i < 60 && !pressed; ++i) {
        frame();
        pressed = pressMatching(screen->getModalLayer(), "the box's Continue", button);
    }
    return pressed;
}

}  // namespace sgtest
