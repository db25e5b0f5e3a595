#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/SGFooterPlate.h"
#include "support/SGPressDrawn.h"
#include "support/SGRowTextWalk.h"
#include "StatusScreenFixture.h"
#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "sprites/SGSprite.h"
#include "rules/KVCareerTexts.h"
#include "status/KVStatusAwardList.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusScoreList.h"

namespace statustest {
namespace {

class StatusScoresTest : public StatusScreenTest {
protected:
    // The game's own window, where the Ship Status tabs stand clear of the HUD's trays.
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
    void score(int type, int value)
    {
        exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (" + std::to_string(type) + ", " +
             std::to_string(value) + ");");
    }
    // The Ship Status, its captain's log and the log's scores tab, as a
    // player goes there.
    KVStatusScoreList* openScores()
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
        KVStatusCaptainsLog* log = waitFor<KVStatusCaptainsLog>(40);
        if (log == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        if (::testing::AssertionResult pressed = sgtest::pressMatching(
                log, "Scores", sgtest::itemWithIcon("ui_table6_tab_scores_normal.png"), pressWay());
            !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return waitFor<KVStatusScoreList>(40);
    }
    static std::string text(sg::SGNode* cell, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell != nullptr ? cell->getChildByTag(tag) : nullptr);
        return label != nullptr ? label->getString() : "(none)";
    }
    static bool visible(sg::SGNode* cell, int tag)
    {
        sg::SGNode* node = cell != nullptr ? cell->getChildByTag(tag) : nullptr;
        return node != nullptr && node->isVisible();
    }

    KVStatusMain* status = nullptr;
};

// The ten categories with their statistics: each statistic's sentence with
// its count (0 without a row, a negative count with its sign); a header row
// shows its title and icon, a statistic row neither; a cell recycled from
// one kind of row to the other shows the new kind only.
TEST_F(StatusScoresTest, TheCareerIsListedByCategoryWithItsCounts)
{
    exec("DELETE FROM GameScore;");
    score(1, 12);
    score(17, -3);
    KVStatusScoreList* scores = openScores();
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->getStatusDelegate(), status);
    ASSERT_EQ(scores->getItemCount(), 57);
    std::vector<std::string> headers;
    for (unsigned i = 0; i < scores->getItems()->count(); ++i) {
        auto* item = static_cast<KVEGenericTableItem*>(scores->getItems()->objectAtIndex(i));
        if (item->getValue2() == -1) {
            headers.push_back(item->getText1());
        }
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"Traveling Far", "Commanding my Crew", "Naval Battles",
                                                 "Crew Battles", "Missions", "Trading", "In Salvage Operations",
                                                 "In the Shipping Lanes", "Espionage", "Against the Xeno"}));
    struct Case {
        unsigned row;
        bool header;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, true, "Traveling Far"},
        {1, false, careerRecordSentence(1, 12)},
        {2, false, careerRecordSentence(10, 0)},
        {23, false, careerRecordSentence(17, -3)},
        {48, true, "Against the Xeno"},
        {56, false, careerRecordSentence(49, 0)},
        {0, true, "Traveling Far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        sg::SGNode* cell = scores->tableCellAtIndex(scores->getTableView(), c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(visible(cell, KVStatusScoreList::kTitleTag), c.header);
        EXPECT_EQ(visible(cell, KVStatusScoreList::kStripTag), c.header);
        EXPECT_EQ(visible(cell, KVStatusScoreList::kIconTag), c.header);
        EXPECT_EQ(visible(cell, KVStatusScoreList::kSentenceTag), !c.header);
        EXPECT_EQ(text(cell, c.header ? KVStatusScoreList::kTitleTag : KVStatusScoreList::kSentenceTag), c.text);
    }
    // A category's strip is its frame at the frame's own size, behind the title.
    sg::SGSprite* frame = sg::SGSprite::createWithSpriteFrameName("ui_table7_headerrow.png");
    ASSERT_NE(frame, nullptr);
    auto* strip = dynamic_cast<sg::SGSprite*>(
        scores->tableCellAtIndex(scores->getTableView(), 0)->getChildByTag(KVStatusScoreList::kStripTag));
    ASSERT_NE(strip, nullptr) << "the strip is the frame's sprite";
    EXPECT_EQ(strip->getContentSize().width, frame->getContentSize().width);
    EXPECT_EQ(strip->getContentSize().height, frame->getContentSize().height);
    EXPECT_NE(careerRecordSentence(17, -3), std::string(careerRecordSentence(17, 3)));
    EXPECT_NE(std::string(careerRecordSentence(17, -3)).find("-3"), std::string::npos);
    // A statistic without a sentence shows its count.
    EXPECT_EQ(KVStatusScoreList::statisticText(47, 5), "5");
}

// Turned by the wheel to the end of the career and back, every row drawn,
// a category's title or a statistic, reads at every notch what it read when
// first drawn, in a recycled cell as in a new one.
TEST_F(StatusScoresTest, EveryRowReadsAtEveryNotchAsItFirstRead)
{
    score(1, 12);
    KVStatusScoreList* scores = openScores();
    ASSERT_NE(scores, nullptr);
    tick(0.5f);
    sg::extension::SGTableView* table = scores->getTableView();
    sgtest::RowTextWalk walk(table, [this] { frame(); });
    walk.turnByTheWheelAndBack();
    EXPECT_GT(walk.recycled(), 0) << "no recycled row came to show another row";
    EXPECT_EQ(sgtest::drawnText(table->cellAtIndex(0)), "Traveling Far ");
}

// The tabs lead to the awards and back to the log; back from the scores
// returns to the Ship Status.
// Return to Quadrant, and with it Return to Orbit, waits while a fight is
// pending.
TEST_F(StatusScoresTest, ReturnToQuadrantWaitsWhileAFightIsPending)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "a fight pending" : "no fight pending");
        if (pending) {
            exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId) VALUES (1, 0, 0);");
        }
        KVStatusScoreList* screen = KVStatusScoreList::create(map);
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        sg::SGNode* trio = screen->getChildByTag(KVLayer::kTrioMenuTag);
        ASSERT_NE(trio, nullptr);
        auto* toQuadrant = static_cast<sg::SGMenuItem*>(trio->getChildren()->objectAtIndex(1));
        EXPECT_EQ(toQuadrant->isEnabled(), !pending);
        screen->removeFromParentAndCleanup(true);
    }
    exec("DELETE FROM GameCombatPending;");
}

// Each records screen lays out its own tab bar: the awards screen and the
// captain's log read awards, scores, log from left to right; the scores
// screen reads log, scores, awards. Every tab stands whole under the credit
// tray, clear of its footer plate.
TEST_F(StatusScoresTest, EachRecordsScreenLaysOutItsTabBarInItsOwnOrder)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    const std::vector<std::string> awardsFirst = {"ui_table6_tab_awards_normal.png", "ui_table6_tab_scores_normal.png",
                                                  "ui_table6_tab_clog_normal.png"};
    const std::vector<std::string> logFirst = {"ui_table6_tab_clog_normal.png", "ui_table6_tab_scores_normal.png",
                                               "ui_table6_tab_awards_normal.png"};
    struct Case {
        const char* name;
        std::function<KVLayer*()> make;
        const std::vector<std::string>& order;
    } cases[] = {
        {"awards", [map] { return KVStatusAwardList::create(map); }, awardsFirst},
        {"captain's log", [map] { return KVStatusCaptainsLog::create(map); }, awardsFirst},
        {"scores", [map] { return KVStatusScoreList::create(map); }, logFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVLayer* screen = c.make();
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        tick(0.1f);
        float left = -1.0f;
        for (const std::string& frame : c.order) {
            sgtest::DrawnControl tab;
            ASSERT_TRUE(sgtest::findDrawnIcon(screen, frame, &tab));
            EXPECT_GT(tab.point.x, left) << frame << " stands right of the tab before it";
            EXPECT_TRUE(sgtest::liesUnderFooterPlateClearOfIt(screen, tab.node)) << frame;
            left = tab.point.x;
        }
        screen->removeFromParentAndCleanup(true);
    }
}

TEST_F(StatusScoresTest, TabsLeadToTheSiblingsAndBackReturnsToTheShipStatus)
{
    KVStatusScoreList* scores = openScores();
    ASSERT_NE(scores, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(scores, "ui_table6_tab_awards_normal.png"));
    KVStatusAwardList* awards = waitFor<KVStatusAwardList>(40);
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->getStatusDelegate(), status);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(awards, "ui_table6_tab_scores_normal.png"));
    scores = waitFor<KVStatusScoreList>(40);
    ASSERT_NE(scores, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(scores, "ui_table6_tab_clog_normal.png"));
    KVStatusCaptainsLog* log = waitFor<KVStatusCaptainsLog>(40);
    ASSERT_NE(log, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(log, "ui_table6_tab_scores_normal.png"));
    scores = waitFor<KVStatusScoreList>(40);
    ASSERT_NE(scores, nullptr);
    tick(0.5f);
    pressBack();
    EXPECT_EQ(waitFor<KVStatusMain>(40), status) << "Back returns to the Ship Status";
}

}  // namespace
}  // namespace statustest
