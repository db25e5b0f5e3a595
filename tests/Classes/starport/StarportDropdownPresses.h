#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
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

// A filter's (or a sort's) button pressed where it is drawn, its drop-down
// first opened by its toggle, and the other drop-down shut by its own, as a
// player opens one to reach the button.
inline ::testing::AssertionResult pressOption(KVStarportListScreen* screen, bool filter, int value,
                                              const std::function<void()>& frame)
{
    const sgtest::PressWay way{sg::kSGTouchKindLeft, frame};
    sg::SGMenuItemSprite* button = filter ? screen->filterOption(value) : screen->sortOption(value);
    if (button == nullptr) {
        return ::testing::AssertionFailure() << "no " << (filter ? "filter " : "sort ") << value;
    }
    const struct {
        CCGDropdownWidget* dropdown;
        const char* toggle;
        bool open;
    } steps[] = {
        {filter ? screen->getSortDropdown() : screen->getFilterDropdown(),
         filter ? "btn_sort_normal.png" : "btn_filter_normal.png", false},
        {filter ? screen->getFilterDropdown() : screen->getSortDropdown(),
         filter ? "btn_filter_normal.png" : "btn_sort_normal.png", true},
    };
    for (const auto& step : steps) {
        if (step.dropdown->isVisible() != step.open) {
            ::testing::AssertionResult toggled = sgtest::pressIcon(screen, step.toggle, way);
            if (!toggled) {
                return toggled;
            }
            frame();
        }
    }
    ::testing::AssertionResult pressed =
        sgtest::pressDrawn(button, std::string(filter ? "filter " : "sort ") + std::to_string(value), way);
    frame();
    return pressed;
}

// The filter drop-down, left open for more choices, shut by its toggle.
inline ::testing::AssertionResult closeFilters(KVStarportListScreen* screen, const std::function<void()>& frame)
{
    if (!screen->getFilterDropdown()->isVisible()) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult closed =
        sgtest::pressIcon(screen, "btn_filter_normal.png", sgtest::PressWay{sg::kSGTouchKindLeft, frame});
    frame();
    return closed;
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
