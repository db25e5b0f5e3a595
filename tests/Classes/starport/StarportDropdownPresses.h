#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "menus/SGMenuItemSprite.h"
#include "starport/KVStarportListScreen.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "ui/CCGDropdownWidget.h"

namespace starporttest {

// A press on a drop-down's button, opened by its toggle, and what holds after.
struct DropdownPress {
    const char* toggle;
    const char* button;
    std::function<bool()> holds;
};

// Each case as a player makes it: the toggle pressed where it is drawn, then
// the button inside the open drop-down, then the toggle again when the
// filters stay open for more choices; both drop-downs end closed.
inline void pressThroughDropdowns(KVStarportListScreen* screen, std::initializer_list<DropdownPress> cases,
                                  const std::function<void()>& frame)
{
    for (const DropdownPress& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(sgtest::pressIcon(screen, c.toggle));
        frame();
        ASSERT_TRUE(sgtest::pressIcon(screen, c.button));
        frame();
        EXPECT_TRUE(c.holds());
        if (screen->getFilterDropdown()->isVisible()) {
            ASSERT_TRUE(sgtest::pressIcon(screen, c.toggle));
            frame();
        }
        EXPECT_FALSE(screen->getFilterDropdown()->isVisible());
        EXPECT_FALSE(screen->getSortDropdown()->isVisible());
    }
}

// Where each filter button's mark is drawn, in window points; without the
// marks, where its picture is.
inline std::vector<sg::SGRect> filterMarks(sg::SGNode* content, bool marks = true)
{
    std::vector<sg::SGRect> rects;
    sgtest::findNode(content, [&](sg::SGNode* n) {
        auto* button = dynamic_cast<sg::SGMenuItemSprite*>(n);
        sg::SGNode* mark = button != nullptr ? button->getNormalImage()->getChildByTag(100) : nullptr;
        if (mark != nullptr) {
            sg::SGNode* drawn = marks ? mark : button->getNormalImage();
            const sg::SGPoint from = drawn->convertToWorldSpace(sg::SGPoint(0, 0));
            const sg::SGSize size = drawn->getContentSize();
            rects.push_back(sg::SGRect(from.x, from.y, size.width, size.height));
        }
        return false;
    });
    return rects;
}

// Every rectangle between left and right, clear of the others.
inline void expectMarksApartBetween(const std::vector<sg::SGRect>& marks, float left, float right)
{
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_GE(marks[i].getMinX(), left) << "button " << i;
        EXPECT_LE(marks[i].getMaxX(), right) << "button " << i;
        for (size_t j = i + 1; j < marks.size(); ++j) {
            EXPECT_FALSE(marks[i].intersectsRect(marks[j])) << "buttons " << i << " and " << j;
        }
    }
}

}  // namespace starporttest
