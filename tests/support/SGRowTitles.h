#pragma once

// The titles of a table's rows against the table's column rules: each row's
// title (a label of the given tag) drawn whole at its full size, its last
// letter short of the rule after the first column. The rules are the
// screen's own children showing "ui_table5_column.png" (as a picture or a
// stretched nine-patch).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGGlyphInk.h"
#include "support/SGPressDrawn.h"

namespace sgtest {

// Where the screen's column rules stand, left to right, in window points.
inline std::vector<float> columnRuleXs(sg::SGNode* screen)
{
    sg::SGSpriteFrame* rule = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_table5_column.png");
    const auto stretchedRule = [rule](sg::SGNode* node) {
        auto* panel = dynamic_cast<sg::extension::SGScale9Sprite*>(node);
        sg::SGSpriteBatchNode* batch = panel != nullptr ? panel->getBatchNode() : nullptr;
        return rule != nullptr && batch != nullptr && rule->getTexture() == batch->getTexture() &&
               rule->getRect().equals(panel->getSpriteRect());
    };
    std::vector<float> xs;
    sg::SGArray* children = screen->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
        if (showsFrame(child, "ui_table5_column.png") || stretchedRule(child)) {
            xs.push_back(child->convertToWorldSpace(sg::SGPoint(0, 0)).x);
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Rows 0 to rows - 1 of the table; texts must all be among their titles.
inline ::testing::AssertionResult titlesStandBeforeTheSecondRule(sg::SGNode* screen, sg::extension::SGTableView* table,
                                                                 int rows, int titleTag,
                                                                 const std::vector<std::string>& texts)
{
    const std::vector<float> rules = columnRuleXs(screen);
    if (rules.size() < 2) {
        return ::testing::AssertionFailure() << "the screen has " << rules.size() << " column rules";
    }
    std::vector<std::string> seen;
    for (int i = 0; i < rows; ++i) {
        sg::extension::SGTableViewCell* cell = table->cellAtIndex(static_cast<unsigned>(i));
        auto* title = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(titleTag)) : nullptr;
        if (title == nullptr) {
            return ::testing::AssertionFailure() << "row " << i << " shows no title";
        }
        const std::string text = title->getString();
        seen.push_back(text);
        if (title->getScaleX() != 1.0f) {
            return ::testing::AssertionFailure() << "\"" << text << "\" is drawn at " << title->getScaleX()
                                                 << " of its size";
        }
        const float right = glyphInk(title).getMaxX();
        if (right >= rules[1]) {
            return ::testing::AssertionFailure() << "\"" << text << "\" ends at x " << right << ", past the rule at "
                                                 << rules[1];
        }
    }
    for (const std::string& text : texts) {
        if (std::find(seen.begin(), seen.end(), text) == seen.end()) {
            return ::testing::AssertionFailure() << "no row titled \"" << text << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sgtest
