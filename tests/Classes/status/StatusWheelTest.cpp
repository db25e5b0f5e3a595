#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StatusScreenFixture.h"
#include "extensions/SGScrollView.h"
#include "input/SGKeyboardDelegate.h"
#include "platform/SGKeyMap.h"
#include "status/KVStatusAwardList.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusMain.h"
#include "status/KVStatusScoreList.h"
#include "support/SGPressDrawn.h"

namespace statustest {
namespace {

// The wheel as SDL reports it, on the records screens the Ship Status
// opens, and as a key a player bound.
class StatusWheelTest : public StatusScreenTest {
protected:
    static constexpr int kLogAction = 6012;
    static constexpr int kLogKey = sg::kSGKeyA + ('L' - 'A');

    // The Ship Status opened by its key from the map, the wheel bound to its
    // log key when asked.
    KVStatusMain* openStatus(bool wheelOpensLog)
    {
        if (map == nullptr) {
            map = openMapWithKeys();
        }
        if (map == nullptr) {
            return nullptr;
        }
        if (wheelOpensLog) {
            map->keyBindings[sg::kSGKeyWheelDown] = kLogAction;
        }
        KVStatusMain* status = pressStatusKey();
        tick(0.5f);
        return status;
    }
    // The captain's log, by its key on the Ship Status (at this design width,
    // narrower than any window gives, the HUD's menu panel covers the middle
    // of the log tab).
    KVStatusCaptainsLog* openLog()
    {
        KVStatusMain* status = openStatus(false);
        if (status == nullptr) {
            ADD_FAILURE() << "no Ship Status";
            return nullptr;
        }
        map->keyBindings[kLogKey] = kLogAction;
        EXPECT_TRUE(strikeKey(kLogKey));
        KVStatusCaptainsLog* log = waitFor<KVStatusCaptainsLog>(40);
        tick(0.5f);
        return log;
    }
    template <class Screen>
    Screen* openTab(const std::string& tabFrame)
    {
        KVStatusCaptainsLog* log = openLog();
        if (log == nullptr) {
            ADD_FAILURE() << "no log";
            return nullptr;
        }
        if (const auto pressed = pressIcon(log, tabFrame); !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        Screen* screen = waitFor<Screen>(40);
        tick(0.5f);
        return screen;
    }

    KVRegionMapScene* map = nullptr;
};

// Each records list moves a page at a notch down and comes back at a notch
// up; the wheel never reached them while they took it on a press.
TEST_F(StatusWheelTest, TheWheelPagesEveryRecordsList)
{
    for (int turn = 1; turn <= 40; ++turn) {
        exec("INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (" + std::to_string(turn) +
             ", 'Entry " + std::to_string(turn) + "', 1, 1);");
    }
    struct Case {
        const char* screen;
        std::function<sg::extension::SGScrollView*()> open;
    };
    const Case cases[] = {
        {"Scores and Stats",
         [&]() -> sg::extension::SGScrollView* {
             auto* scores = openTab<KVStatusScoreList>("ui_table6_tab_scores_normal.png");
             return scores != nullptr ? scores->getTableView() : nullptr;
         }},
        {"awards",
         [&]() -> sg::extension::SGScrollView* {
             auto* awards = openTab<KVStatusAwardList>("ui_table6_tab_awards_normal.png");
             return awards != nullptr ? awards->getGridView() : nullptr;
         }},
        {"captain's log",
         [&]() -> sg::extension::SGScrollView* {
             KVStatusCaptainsLog* log = openLog();
             return log != nullptr ? log->getTableView() : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        sg::extension::SGScrollView* list = c.open();
        ASSERT_NE(list, nullptr);
        const float top = list->getContentOffset().y;
        ASSERT_LT(top, -190.0f) << "the list is longer than its view by more than a page";
        wheelDown();
        tick(0.1f);
        EXPECT_FLOAT_EQ(list->getContentOffset().y, top + 190.0f) << "a notch down shows the next page";
        wheelUp();
        tick(0.1f);
        EXPECT_FLOAT_EQ(list->getContentOffset().y, top) << "a notch up shows the first rows again";
        director->popToRootScene();
        tick(0.5f);
    }
}

// At a window wide enough that the HUD's warning strip leaves the list's
// toggle uncovered.
class StatusWheelWideTest : public StatusWheelTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
};

// The compartment list, switched to by its drawn toggle, moves at a notch
// down and comes back at a notch up; the deck grid it replaces leaves the
// wheel to the keys.
TEST_F(StatusWheelWideTest, TheWheelPagesTheCompartmentList)
{
    KVStatusMain* status = openStatus(false);
    ASSERT_NE(status, nullptr);
    sg::extension::SGTableView* list = status->getListTable();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->isVisible()) << "the deck grid shows first";
    ASSERT_TRUE(pressIcon(status, "ui_hexmenu_shiplist_grid.png"));
    tick(0.2f);
    ASSERT_TRUE(list->isVisible()) << "the toggle shows the compartment list";
    const float top = list->getContentOffset().y;
    ASSERT_LT(top, list->minContainerOffset().y + 1.0f) << "the list starts at its first rows";
    ASSERT_LT(list->minContainerOffset().y, -1.0f) << "the ship's compartments run past the list's view";
    wheelDown();
    tick(0.1f);
    const float paged = list->getContentOffset().y;
    EXPECT_GT(paged, top) << "a notch down shows later rows";
    wheelUp();
    tick(0.1f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top) << "a notch up shows the first rows again";
}

// A key bound to the wheel works on the Ship Status as any bound key: here
// the log key opens the captain's log.
TEST_F(StatusWheelTest, AWheelBoundToTheLogKeyOpensTheLog)
{
    KVStatusMain* status = openStatus(true);
    ASSERT_NE(status, nullptr);
    wheelDown();
    EXPECT_NE(waitFor<KVStatusCaptainsLog>(40), nullptr);
}

}  // namespace
}  // namespace statustest
