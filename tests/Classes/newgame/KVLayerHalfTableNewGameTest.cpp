// A half-screen list shown while no game runs, over the screens of the
// new-game wizard: its action drop-down may offer the in-game course
// actions, but outside a game they do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVMapOverlayDelegate.h"
#include "menus/SGMenu.h"
#include "newgame/KVLayerHalfTableNewGame.h"
#include "nodes/SGScene.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"

namespace {

class RecordingHost : public KVMapOverlayDelegate {
public:
    void overlayDidClose() override { ++closes; }
    void showPoint(sg::SGPoint, int) override { ++pointsShown; }
    int closes = 0;
    int pointsShown = 0;
};

// Two plain rows and the action drop-down of the in-game lists.
class TwoRows : public KVLayerHalfTableNewGame {
public:
    static TwoRows* create()
    {
        auto* list = new TwoRows();
        if (!list->initList()) {
            delete list;
            return nullptr;
        }
        list->autorelease();
        return list;
    }

    bool initList()
    {
        if (!KVLayer::init()) {
            return false;
        }
        listWidth = 560;
        rowHeight = 160;
        setRows(sg::SGArray::create());
        setUpHalfTable("Two Rows", "No rows.");
        buildSearchBox();
        sg::SGMenu* filters = sg::SGMenu::createWithArray(sg::SGArray::create());
        filters->setContentSize(sg::SGSize(100, 60));
        sg::SGMenu* sorts = sg::SGMenu::createWithArray(sg::SGArray::create());
        sorts->setContentSize(sg::SGSize(100, 60));
        setDropdownContents(createActionMenu(true), filters, sorts);
        refreshTable(false, true);
        return true;
    }

    void refreshTable(bool keepOffset, bool autoSelect) override
    {
        rows->removeAllObjects();
        rows->addObject(sg::SGInteger::create(1));
        rows->addObject(sg::SGInteger::create(2));
        rowCount = 2;
        selectedIndex = -1;
        KVLayerHalfTableNewGame::refreshTable(keepOffset, autoSelect);
    }
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int) override
    {
        sg::extension::SGTableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = KVLayerHalfTableNewGameCell::create();
            cell->addChild(createSimpleRowBackground(listWidth, rowHeight, true));
        }
        return cell;
    }
    sg::SGNode* buildDetailPanel(int index) override
    {
        KVELinearLayer* page = KVELinearLayer::create();
        page->addNode(createLabel(("Row " + std::to_string(index + 1)).c_str(), 300, -1, kBodyFont));
        return page;
    }
    void pinnedRowChosen(int index) override { pinnedChoices.push_back(index); }

    std::vector<int> pinnedChoices;
};

class KVLayerHalfTableNewGameTest : public sgtest::ScreenTest {};

// Over two wizard screens a player opens the actions and presses Plot
// Course, then Plot and Navigate Now: the list and the screens below stay.
TEST_F(KVLayerHalfTableNewGameTest, TheCourseActionsDoNothingOutsideAGame)
{
    director->pushScene(sg::SGScene::create());
    frame();
    sg::SGScene* preview = sg::SGScene::create();
    director->pushScene(preview);
    frame();
    TwoRows* list = TwoRows::create();
    ASSERT_NE(list, nullptr);
    // Held by the test too, so that a screen popped beneath it cannot end it.
    list->retain();
    RecordingHost host;
    list->setOverlayDelegate(&host);
    preview->addChild(list, 1000);
    tick(0.1f);
    const unsigned stack = director->getSceneStackCount();
    ASSERT_EQ(list->getSelectedIndex(), 0);

    for (const char* action : {"btn_table9_waypoint_normal.png", "btn_table9_navnow_normal.png"}) {
        SCOPED_TRACE(action);
        ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
        tick(0.3f);
        ASSERT_TRUE(pressIcon(list, action));
        tick(0.5f);
        EXPECT_EQ(host.closes, 0);
        EXPECT_EQ(host.pointsShown, 0);
        EXPECT_EQ(director->getSceneStackCount(), stack) << "no screen is left";
        if (director->getRunningScene() != preview || list->getParent() != preview) {
            ADD_FAILURE() << "the list and its screen are gone";
            break;
        }
    }
    EXPECT_TRUE(list->pinnedChoices.empty());
    list->release();
}

// Outside a game the pin button answers: pressed, it pins the list.
TEST_F(KVLayerHalfTableNewGameTest, ThePinButtonPinsOutsideAGame)
{
    TwoRows* list = TwoRows::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list, 1000);
    tick(0.1f);
    ASSERT_FALSE(list->getPinned());
    ASSERT_NE(list->getPinButton(), nullptr);
    EXPECT_TRUE(list->getPinButton()->isEnabled());
    ASSERT_TRUE(pressIcon(list, "btn_pinmodal_normal.png"));
    tick(0.5f);
    EXPECT_TRUE(list->getPinned());
}

}  // namespace
