#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "starport/KVStarportListScreen.h"
#include "support/SGPressDrawn.h"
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

}  // namespace starporttest
