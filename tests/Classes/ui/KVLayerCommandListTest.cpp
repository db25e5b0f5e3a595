#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVETalentModel.h"
#include "sprites/SGSprite.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"
#include "ui/KV2HoverLayer.h"
#include "models/KVEGenericTableItem.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVLayerCommandList.h"
#include "ui/SGScrollViewHover.h"

namespace {

using sg::SGPoint;

KVEGenericTableItem* commandRow(int command, const std::string& title, const std::string& icon, int disabled,
                                int marker = 0, int count = 0)
{
    KVEGenericTableItem* row = KVEGenericTableItem::create();
    row->setValue1(command);
    row->setValue2(1);
    row->setTitle(title);
    row->setBody("Text of " + title);
    row->setDetail("note");
    row->setIcon(icon);
    row->setStyle(disabled);
    row->setTalentMark(marker);
    row->setCount(count);
    return row;
}

KVEGenericTableItem* tabItem(int id, const std::string& title, const std::string& frameBase)
{
    KVEGenericTableItem* item = KVEGenericTableItem::create();
    item->setValue2(id);
    item->setTitle(title);
    item->setBody("About " + title);
    item->setIcon(frameBase);
    return item;
}

// A decision screen with a row list the test sets, recording what it is
// asked to do. Command 9 leaves the screen as the real screens do.
class RecordingCommands : public KVLayerCommandList {
public:
    static RecordingCommands* create(std::vector<KVEGenericTableItem*> commands, bool withTabs)
    {
        auto* screen = new RecordingCommands();
        screen->commands = std::move(commands);
        if (!screen->initScreen(withTabs)) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }

    bool initScreen(bool withTabs)
    {
        if (!sg::SGLayer::init()) {
            return false;
        }
        setTalents(sg::SGArray::create());
        sg::SGArray* tabs = sg::SGArray::create();
        if (withTabs) {
            tabs->addObject(tabItem(1, "Give Orders", "btn_tab_orders"));
            tabs->addObject(tabItem(3, "Mutineers", "btn_tab_mutineers"));
            tabs->addObject(tabItem(2, "Loyal Crew", "btn_tab_loyalcrew"));
        }
        setTabItems(tabs);
        initCommandList("MUTINY ON BOARD, CAPTAIN!");
        buildOptionList();
        return true;
    }

    void buildOptionList() override
    {
        rows->removeAllObjects();
        for (KVEGenericTableItem* row : commands) {
            rows->addObject(row);
        }
        rowCount = static_cast<int>(rows->count());
        tableView->reloadData();
        tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    }

    void showTab(int tab) override
    {
        shownTabs.push_back(tab);
        if (tab == kOrdersTab) {
            ordersPage->setVisible(true);
            hoverLayer->setVisible(true);
            return;
        }
        KVELinearLayer* page = KVELinearLayer::create();
        for (int i = 0; i < 40; ++i) {
            page->addNode(createLabel(("Line " + std::to_string(i)).c_str(), 300, -1, kBodyFont));
        }
        showPageInScrollView(page);
    }

    void useTalent(int rowIndex, KVETalentModel* talent) override { usedTalents.push_back(rowIndex); }

    void runCommand(int rowIndex) override
    {
        ran.push_back(rowIndex);
        if (commands[static_cast<size_t>(rowIndex)]->getValue1() == 9) {
            sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
        }
    }

    SGScrollViewHover* pageScrollView() { return scrollView; }

    std::vector<KVEGenericTableItem*> commands;
    std::vector<int> ran;
    std::vector<int> usedTalents;
    std::vector<int> shownTabs;
};

class KVLayerCommandListTest : public sgtest::ScreenTest {
protected:
    // Pushes the screen as a scene of its own over the harness's scene.
    RecordingCommands* open(std::vector<KVEGenericTableItem*> commands, bool withTabs = true)
    {
        RecordingCommands* screen = RecordingCommands::create(std::move(commands), withTabs);
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(screen);
        director->pushScene(own);
        frame();
        frame();
        return screen;
    }

    // A row pressed where the table draws it, scrolled into view first.
    void touchRow(RecordingCommands* screen, unsigned int index)
    {
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<int>(index), pressWay()));
    }

    static bool inputOn() { return sg::SGDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }

    std::vector<KVEGenericTableItem*> mutinyRows()
    {
        return {commandRow(3, "Pay Reparations", "clist_result_tribute.png", 0),
                commandRow(2, "Outnumbered!", "clist_result_warning.png", 1),
                commandRow(9, "Leave", "btn_tab_orders", 0, -1, 2)};
    }
};

class KVLayerCommandListWideTest : public KVLayerCommandListTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1700, 900); }
};

class KVLayerCommandListSmallTest : public KVLayerCommandListTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(600, 500); }
};

TEST_F(KVLayerCommandListWideTest, PanelNeverGrowsWiderThan1520)
{
    RecordingCommands* screen = open(mutinyRows());
    EXPECT_POINT_EQ(screen->getPanelSize(), SGPoint(1520, 820));
    EXPECT_POINT_EQ(screen->getTableSize(), SGPoint(1464, 629));
    EXPECT_POINT_EQ(screen->getPanelLayer()->getPosition(), SGPoint(90, 34));
    // The rows are as wide as the table view that shows them.
    EXPECT_EQ(screen->getRowWidth(), 1454);
    EXPECT_SIZE_EQ(screen->getTableView()->getViewSize(), sg::SGSize(1454, 457));
    EXPECT_EQ(screen->getOrdersTabButton(), screen->getTabMenu()->getChildByTag(1));
}

TEST_F(KVLayerCommandListSmallTest, PanelNeverLowerThan620)
{
    RecordingCommands* screen = open(mutinyRows(), false);
    EXPECT_POINT_EQ(screen->getPanelSize(), SGPoint(530, 620));
    EXPECT_LT(screen->getPanelLayer()->getPosition().y, 0.0f);
    EXPECT_EQ(screen->getTabMenu()->getChildrenCount(), 0u);
    EXPECT_EQ(screen->getOrdersTabButton(), nullptr);
}

TEST_F(KVLayerCommandListTest, DisabledRowPlaysItsRefusalAndRunsNothing)
{
    RecordingCommands* screen = open(mutinyRows());
    clearPlayedEffects();
    touchRow(screen, 1);
    EXPECT_EQ(playedEffects(), std::vector<int>{24});
    EXPECT_TRUE(screen->ran.empty());
    EXPECT_TRUE(inputOn());

    touchRow(screen, 0);
    EXPECT_EQ(playedEffects(), (std::vector<int>{24, 1}));
    EXPECT_EQ(screen->ran, std::vector<int>{0});
    EXPECT_TRUE(inputOn()) << "a command that stays on the screen gives input back";
}

TEST_F(KVLayerCommandListTest, CommandThatLeavesKeepsInputOffThroughTheFade)
{
    sg::SGScene* below = scene;
    RecordingCommands* screen = open(mutinyRows());
    touchRow(screen, 2);
    EXPECT_EQ(screen->ran, std::vector<int>{2});
    EXPECT_FALSE(inputOn()) << "no touch may reach the screen while it fades out";
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), below);
}

TEST_F(KVLayerCommandListTest, TalentRowsUseTheirTalent)
{
    std::vector<KVEGenericTableItem*> rows = mutinyRows();
    KVEGenericTableItem* talentRow = commandRow(0, "Inspire", "clist_result_warning.png", 0);
    talentRow->setValue2(2);
    talentRow->setValue3(0);
    KVEGenericTableItem* missing = commandRow(0, "Gone", "clist_result_warning.png", 0);
    missing->setValue2(2);
    missing->setValue3(5);
    rows.push_back(talentRow);
    rows.push_back(missing);
    RecordingCommands* screen = open(rows);
    screen->getTalents()->addObject(KVETalentModel::create());
    touchRow(screen, 3);
    touchRow(screen, 4);
    EXPECT_EQ(screen->usedTalents, std::vector<int>{3});
    EXPECT_TRUE(screen->ran.empty());
}

TEST_F(KVLayerCommandListTest, BackOnAPageReturnsToOrdersThenLeavesWithAFade)
{
    sg::SGScene* below = scene;
    RecordingCommands* screen = open(mutinyRows());
    screen->switchTab(screen->getTabMenu()->getChildByTag(3));
    EXPECT_EQ(screen->getCurrentTab(), 3);
    EXPECT_FALSE(screen->getOrdersPage()->isVisible());
    EXPECT_FALSE(screen->getHoverLayer()->isVisible());
    EXPECT_TRUE(screen->pageScrollView()->isVisible());

    // The wheel moves the page by 25 points and stops at both ends.
    const float top = screen->pageScrollView()->getContentOffset().y;
    releaseKey(288);
    EXPECT_FLOAT_EQ(screen->pageScrollView()->getContentOffset().y, top + 25);
    releaseKey(287);
    releaseKey(287);
    EXPECT_FLOAT_EQ(screen->pageScrollView()->getContentOffset().y, top);

    pressBack();
    EXPECT_EQ(screen->getCurrentTab(), 1);
    EXPECT_FALSE(screen->pageScrollView()->isVisible());
    EXPECT_TRUE(screen->getOrdersPage()->isVisible());
    EXPECT_EQ(screen->shownTabs, (std::vector<int>{3, 1}));
    EXPECT_EQ(director->getRunningScene(), screen->getParent());

    pressBack();
    EXPECT_FALSE(inputOn());
    tick(0.1f);
    EXPECT_NE(director->getRunningScene(), below) << "still fading";
    tick(0.2f);
    EXPECT_EQ(director->getRunningScene(), below);
}

TEST_F(KVLayerCommandListTest, BackWithoutTabsStillLeaves)
{
    sg::SGScene* below = scene;
    open(mutinyRows(), false);
    pressBack();
    tick(0.3f);
    EXPECT_EQ(director->getRunningScene(), below);
}

TEST_F(KVLayerCommandListTest, TabButtonsShowTheirOverlay)
{
    RecordingCommands* screen = open(mutinyRows());
    auto overlay = [&](int tab) {
        auto* button = dynamic_cast<sg::SGMenuItemSprite*>(screen->getTabMenu()->getChildByTag(tab));
        return button->getNormalImage()->getChildByTag(KVLayerCommandList::kTabOverlayTag)->isVisible();
    };
    EXPECT_TRUE(overlay(1));
    EXPECT_FALSE(overlay(2));
    screen->switchTab(screen->getTabMenu()->getChildByTag(2));
    EXPECT_FALSE(overlay(1));
    EXPECT_TRUE(overlay(2));
    // The tab already shown is built again.
    screen->switchTab(screen->getTabMenu()->getChildByTag(2));
    EXPECT_EQ(screen->shownTabs, (std::vector<int>{2, 2}));
    EXPECT_EQ(playedEffects().back(), 1);
}

TEST_F(KVLayerCommandListTest, CellsShowTheirRowAndRecycledCellsMatchNewOnes)
{
    RecordingCommands* screen = open(mutinyRows());
    sg::extension::SGTableViewCell* disabled = screen->getTableView()->cellAtIndex(1);
    EXPECT_FALSE(disabled->getChildByTag(201)->isVisible());
    EXPECT_TRUE(disabled->getChildByTag(301)->isVisible());
    EXPECT_TRUE(disabled->getChildByTag(302)->isVisible());
    EXPECT_FALSE(disabled->getChildByTag(303)->isVisible()) << "a disabled row hides its note";
    EXPECT_FALSE(disabled->getChildByTag(125)->isVisible());
    EXPECT_FALSE(disabled->getChildByTag(401)->isVisible()) << "no count of 0";

    sg::extension::SGTableViewCell* dimmed = screen->getTableView()->cellAtIndex(2);
    auto* marker = dynamic_cast<sg::SGSprite*>(dimmed->getChildByTag(125));
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->getOpacity(), 92);
    EXPECT_EQ(dynamic_cast<sg::SGLabelBMFont*>(dimmed->getChildByTag(401))->getString(), std::string("x2"));

    // The same cell drawn again for a row with a lit marker.
    std::vector<KVEGenericTableItem*> lit = {commandRow(1, "One", "clist_result_warning.png", 0, 1),
                                             commandRow(2, "Two", "clist_result_warning.png", 1, 1),
                                             commandRow(3, "Three", "clist_result_tribute.png", 0, 1)};
    screen->commands = lit;
    screen->buildOptionList();
    sg::extension::SGTableViewCell* again = screen->getTableView()->cellAtIndex(2);
    EXPECT_EQ(again, dimmed) << "the table reuses its cells";
    EXPECT_EQ(dynamic_cast<sg::SGSprite*>(again->getChildByTag(125))->getOpacity(), 255);
    EXPECT_EQ(dynamic_cast<sg::SGLabelBMFont*>(again->getChildByTag(201))->getString(), std::string("Three"));
    EXPECT_TRUE(again->getChildByTag(303)->isVisible());
    EXPECT_FALSE(again->getChildByTag(401)->isVisible());
}

TEST(KVLayerCommandListIcons, FrameNamesFromIconStrings)
{
    EXPECT_EQ(KVLayerCommandList::iconFrameName("clist_result_warning.png"), "clist_result_warning.png");
    EXPECT_EQ(KVLayerCommandList::iconFrameName("btn_tab_orders"), "btn_tab_orders_normal.png");
    EXPECT_EQ(KVLayerCommandList::iconFrameName("ab"), "ab_normal.png");
}

TEST(KVLayerCommandListTalents, SortIsAStrictTotalOrder)
{
    struct T {
        int id, result, type;
    };
    std::vector<KVETalentModel*> talents;
    for (const T& t : {T{1, 2, 5}, T{2, 1, 3}, T{3, 1, 7}, T{4, 2, 5}, T{5, 1, 7}}) {
        KVETalentModel* m = KVETalentModel::create();
        m->setId(t.id);
        m->setResultType(t.result);
        m->setTalentType(t.type);
        talents.push_back(m);
    }
    for (KVETalentModel* a : talents) {
        EXPECT_FALSE(KVLayerCommandList::compareTalents(a, a)) << "irreflexive";
        for (KVETalentModel* b : talents) {
            if (a != b) {
                EXPECT_NE(KVLayerCommandList::compareTalents(a, b), KVLayerCommandList::compareTalents(b, a))
                    << "distinct rows are always ordered: " << a->getId() << " " << b->getId();
            }
        }
    }
    std::vector<KVETalentModel*> sorted = talents;
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), KVLayerCommandList::compareTalents);
    std::vector<int> ids;
    for (KVETalentModel* m : sorted) {
        ids.push_back(m->getId());
    }
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 2, 1, 4})) << "resultType up, talentType down, then id";
}

}  // namespace
