#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatusScreenFixture.h"
#include "support/SGPressDrawn.h"
#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "models/story/KVECaptainsLogModel.h"
#include "rules/KVLogTexts.h"
#include "rules/KVMoneyTexts.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusRecordsTabs.h"

namespace statustest {
namespace {

class StatusLogTest : public StatusScreenTest {
protected:
    // The game's own window, where the Ship Status tabs stand clear of the HUD's trays.
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
    void addEntry(int turn, const std::string& text, int type)
    {
        exec("INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (" + std::to_string(turn) +
             ", '" + text + "', " + std::to_string(type) + ", 1);");
    }
    // The Ship Status with the log pushed over it by its log tab.
    KVStatusCaptainsLog* openLog()
    {
        KVRegionMapScene* map = openMapWithKeys();
        if (map == nullptr) {
            return nullptr;
        }
        status = pressStatusKey();
        if (status == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        if (::testing::AssertionResult pressed = sgtest::pressMatching(
                status, "Captain's Log", sgtest::itemWithIcon("ui_table6_tab_clog_normal.png"), pressWay());
            !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return waitFor<KVStatusCaptainsLog>(40);
    }
    static std::string text(sg::SGNode* cell, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell != nullptr ? cell->getChildByTag(tag) : nullptr);
        return label != nullptr ? label->getString() : "(none)";
    }

    KVStatusMain* status = nullptr;
};

// Entries come newest first, each with its date and text; a turn below 1
// has no date.
TEST_F(StatusLogTest, TheLogListsTheEntriesNewestFirstWithTheirDates)
{
    exec("DELETE FROM CaptainsLog;");
    addEntry(120, "Signed on a new gunner.", 3);
    addEntry(400, "Docked at the Spire.", 1);
    addEntry(0, "The voyage begins.", 99);
    addEntry(250, "Sold the cargo.", 2);
    addEntry(250, "Paid the crew.", 2);
    KVStatusCaptainsLog* log = openLog();
    ASSERT_NE(log, nullptr) << "the log tab pushes the captain's log";
    EXPECT_EQ(log->getStatusDelegate(), status);
    ASSERT_EQ(log->getEntryCount(), 5);
    // The entries of one turn in the order they were written.
    const std::vector<int> turns = {400, 250, 250, 120, 0};
    const std::vector<std::string> texts = {"Docked at the Spire.", "Sold the cargo.", "Paid the crew.",
                                            "Signed on a new gunner.", "The voyage begins."};
    for (int i = 0; i < 5; ++i) {
        auto* entry = static_cast<KVECaptainsLogModel*>(log->getEntries()->objectAtIndex(static_cast<unsigned>(i)));
        EXPECT_EQ(entry->getGameTurn(), turns[static_cast<size_t>(i)]);
        EXPECT_EQ(entry->getLogEntry(), texts[static_cast<size_t>(i)]);
        sg::extension::SGTableViewCell* cell = log->tableCellAtIndex(log->getTableView(), static_cast<unsigned>(i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(text(cell, KVStatusCaptainsLog::kTextTag), entry->getLogEntry());
        EXPECT_EQ(text(cell, KVStatusCaptainsLog::kDateTag), formatGameDate(entry->getGameTurn()));
    }
    EXPECT_EQ(text(log->tableCellAtIndex(log->getTableView(), 4), KVStatusCaptainsLog::kDateTag), "");
    EXPECT_EQ(log->getChildByTag(KVStatusCaptainsLog::kEmptyTag), nullptr);
    pressBack();
    EXPECT_EQ(waitFor<KVStatusMain>(40), status) << "Back returns to the Ship Status";
}

// The table fills the window from the footer up to the title: the newest
// entry is drawn right under the title band, and a long log shows as many
// rows as the window holds.
TEST_F(StatusLogTest, TheNewestEntryStandsRightUnderTheTitle)
{
    exec("DELETE FROM CaptainsLog;");
    for (int turn = 1; turn <= 30; ++turn) {
        addEntry(turn * 10, "Entry of turn " + std::to_string(turn * 10) + ".", 1);
    }
    KVStatusCaptainsLog* log = openLog();
    ASSERT_NE(log, nullptr);
    tick(0.5f);
    const float height = log->getContentSize().height;
    sgtest::DrawnControl newest;
    ASSERT_TRUE(sgtest::findDrawnCaption(log, "Entry of turn 300.", &newest));
    EXPECT_GT(newest.point.y, height - 58 - 60) << "the first row lies in the band under the title";
    EXPECT_LT(newest.point.y, height - 58);
}

TEST_F(StatusLogTest, AnEmptyLogSaysSoAndATabWithoutItsScreenRefuses)
{
    exec("DELETE FROM CaptainsLog;");
    KVStatusCaptainsLog* log = openLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->getEntryCount(), 0);
    auto* empty = dynamic_cast<sg::SGLabelBMFont*>(log->getChildByTag(KVStatusCaptainsLog::kEmptyTag));
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->getString(), KVStatusCaptainsLog::kEmptyText);
    sg::SGScene* running = director->getRunningScene();
    // A screen that could not be made is refused, not added to a scene.
    KVStatusRecordsTabs::switchTo(log, nullptr, KVStatusRecordsTabs::kScoresMissing);
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), running) << "nothing replaced";
    EXPECT_TRUE(log->isKeyboardEnabled()) << "the log stays usable";
    EXPECT_TRUE(hasLabel(director->getRunningScene(), KVStatusRecordsTabs::kScoresMissing));
}

}  // namespace
}  // namespace statustest
