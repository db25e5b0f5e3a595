/*
 * Checks the navigation controls a screen draws: the row of status, map, orbit and back buttons
 * with its panel, and the floating back button. The fixture puts a fresh screen into the running
 * scene, and the tests then add controls to it and read the resulting nodes back by tag, child
 * order or type. The tests of leaving go further: they call for the way back or press a button,
 * advance time, and compare the director's running scene and its input switch before and after the
 * change of scene.
 */
#include <gtest/gtest.h>

#include "base/SGArray.h"
#include "input/SGTouchDispatcher.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGScene.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGScreenHarness.h"

#include "UiTestScreens.h"

using uitest::RecordingScreen;

namespace {

class KVLayerNavigationTest : public sgtest::ScreenTest {
protected:
    // The base fixture runs first because it provides the scene and may skip the test. After a
    // skip, screen stays null and is not touched.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        screen = RecordingScreen::create();
        scene->addChild(screen);
    }

    // Buttons come back in child order, which the tests rely on as status, map, orbit, back.
    // Without a trio the result is empty, so a size check fails instead of a null menu being read.
    std::vector<sg::SGMenuItemSprite*> trioButtons()
    {
        std::vector<sg::SGMenuItemSprite*> buttons;
        sg::SGNode* menu = screen->getChildByTag(KVLayer::kTrioMenuTag);
        for (unsigned int i = 0; menu != nullptr && i < menu->getChildren()->count(); ++i) {
            buttons.push_back(static_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(i)));
        }
        return buttons;
    }

    // The flags go map, back, orbit, while the buttons stand status, map, orbit, back.
    void addTrio(bool map, bool back, bool orbit)
    {
        screen->addKitTrio(map, back, orbit);
    }

    RecordingScreen* screen = nullptr;
};

TEST_F(KVLayerNavigationTest, ButtonsFollowTheFlags)
{
    struct Case {
        bool map;
        bool back;
        bool orbit;
        std::vector<bool> enabled;  // status, map, orbit, back
    };
    // Status has no flag and stays on. Orbit needs the map as well: the second row asks for orbit
    // without the map and expects it off.
    const Case cases[] = {
        {true, true, true, {true, true, true, true}},
        {false, true, true, {true, false, false, true}},
        {true, false, false, {true, true, false, false}},
        {false, false, false, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map << c.back << c.orbit);
        // Both parts of the previous round's trio go first, since a lookup by tag could otherwise
        // return the old menu.
        screen->removeChildByTag(KVLayer::kTrioMenuTag, true);
        screen->removeChildByTag(KVLayer::kTrioImageTag, true);
        addTrio(c.map, c.back, c.orbit);
        const std::vector<sg::SGMenuItemSprite*> buttons = trioButtons();
        // Fatal, because the loop below indexes four buttons.
        ASSERT_EQ(buttons.size(), 4u);
        const char* const bases[] = {"btn_main_status", "btn_main_map", "btn_main_orbit", "btn_main_back"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(buttons[i]->isEnabled(), c.enabled[i]) << i;
            // A button built off shows its disabled face; one built on keeps
            // its normal face when a screen turns it off later.
            auto* disabled = dynamic_cast<sg::SGSprite*>(buttons[i]->getDisabledImage());
            ASSERT_NE(disabled, nullptr) << i;
            // In the second case the orbit button (i = 2) is built off, so its expected face is
            // btn_main_orbit_disabled.png; the back button (i = 3) is on and expects
            // btn_main_back_normal.png.
            const std::string face = std::string(bases[i]) + (c.enabled[i] ? "_normal.png" : "_disabled.png");
            EXPECT_TRUE(disabled->isFrameDisplayed(
                sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(face.c_str())))
                << face;
            if (!c.enabled[i]) {
                EXPECT_TRUE(disabled->isVisible()) << bases[i];
                EXPECT_FALSE(buttons[i]->getNormalImage()->isVisible()) << bases[i];
            }
        }
        EXPECT_EQ(screen->getOrbitButton(), buttons[2]);
        if (c.enabled[2]) {
            screen->getOrbitButton()->setEnabled(false);
            EXPECT_TRUE(buttons[2]->getDisabledImage()->isVisible());
            EXPECT_TRUE(static_cast<sg::SGSprite*>(buttons[2]->getDisabledImage())
                            ->isFrameDisplayed(sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                                "btn_main_orbit_normal.png")))
                << "the orbit button turned off later keeps its normal face";
        }
    }
    // The trio of the last case is still on the screen, so the placement is read from one whose
    // flags are all off.
    auto* menu = static_cast<sg::SGMenu*>(screen->getChildByTag(KVLayer::kTrioMenuTag));
    EXPECT_EQ(menu->getTouchPriority(), -2048);
    EXPECT_EQ(menu->getZOrder(), 99);
    EXPECT_POINT_EQ(menu->getPosition(), sg::SGPoint(1280 - 128, 42));
    sg::SGNode* panel = screen->getChildByTag(KVLayer::kTrioImageTag);
    ASSERT_NE(panel, nullptr);
    // With its anchor at the bottom right, the panel at (1280, 0) fills the window's lower right
    // corner.
    EXPECT_POINT_EQ(panel->getAnchorPoint(), sg::SGPoint(1, 0));
    EXPECT_POINT_EQ(panel->getPosition(), sg::SGPoint(1280, 0));
}

TEST_F(KVLayerNavigationTest, EachPanelRaisesTheLayoutValue)
{
    EXPECT_EQ(screen->getLayoutValue1(), 100);
    // Neither trio is removed, so the value climbs from 100 by 300 over the two calls, 150 for
    // each.
    addTrio(true, true, true);
    addTrio(true, true, true);
    EXPECT_EQ(screen->getLayoutValue1(), 400);
}

TEST_F(KVLayerNavigationTest, HideAndShowTakeTheCreditTrayAlong)
{
    addTrio(true, true, true);
    sg::SGNode* other = sg::SGNode::create();
    screen->addChild(other, 0, 27002);  // no tray: its first part is missing
    // Tag 27002 alone does not count as a tray, so hiding the trio leaves that node visible.
    screen->hideMainMenuTrio();
    EXPECT_FALSE(screen->getChildByTag(KVLayer::kTrioMenuTag)->isVisible());
    EXPECT_FALSE(screen->getChildByTag(KVLayer::kTrioImageTag)->isVisible());
    EXPECT_TRUE(other->isVisible());

    // Adds the remaining tags around 27002, which completes the tray; the next hide must then take
    // all four parts.
    for (int tag : {27001, 27003, 27004}) {
        screen->addChild(sg::SGNode::create(), 0, tag);
    }
    screen->hideMainMenuTrio();
    for (int tag = 27001; tag <= 27004; ++tag) {
        EXPECT_FALSE(screen->getChildByTag(tag)->isVisible()) << tag;
    }
    screen->showMainMenuTrio();
    for (int tag : {KVLayer::kTrioMenuTag, KVLayer::kTrioImageTag, 27001, 27002, 27003, 27004}) {
        EXPECT_TRUE(screen->getChildByTag(tag)->isVisible()) << tag;
    }
}

TEST_F(KVLayerNavigationTest, BackPopsOneSceneThroughAFade)
{
    sg::SGScene* below = scene;
    sg::SGScene* above = sg::SGScene::create();
    RecordingScreen* top = RecordingScreen::create();
    top->addKitTrio(false, true, false);
    above->addChild(top);
    director->pushScene(above);
    // A pushed scene becomes the running one only when the director next draws a frame.
    frame();
    ASSERT_EQ(director->getRunningScene(), above);
    sg::SGTouchDispatcher* touches = director->getTouchDispatcher();

    // Drops earlier sounds so that the list holds just the one from this press.
    clearPlayedEffects();
    ASSERT_TRUE(pressIcon(top, "btn_main_back_normal.png"));
    EXPECT_FALSE(touches->isDispatchEvents()) << "input off while leaving";
    EXPECT_EQ(playedEffects(), std::vector<int>{1});
    // Long enough for the fade to finish; only then are the running scene and the input switch
    // compared.
    tick(0.4f);
    EXPECT_EQ(director->getRunningScene(), below);
    EXPECT_TRUE(touches->isDispatchEvents()) << "the fade switches input on again";
}

TEST_F(KVLayerNavigationTest, ImmediateBackLeavesInputAlone)
{
    sg::SGScene* above = sg::SGScene::create();
    RecordingScreen* top = RecordingScreen::create();
    top->addKitTrio(false, true, false);
    above->addChild(top);
    director->pushScene(above);
    frame();
    // With true the scene is popped without a fade, so a single frame is enough and input stays
    // on.
    top->navigateBack(true);
    frame();
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(KVLayerNavigationTest, FloatingBackButtonAtTheTopRight)
{
    screen->addFloatingBackButton();
    sg::SGMenu* menu = nullptr;
    for (unsigned int i = 0; i < screen->getChildren()->count(); ++i) {
        // Keeps the first menu found among the children, as the button's menu is not looked up by
        // a tag.
        menu = menu != nullptr ? menu : dynamic_cast<sg::SGMenu*>(screen->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_POINT_EQ(menu->getPosition(), sg::SGPoint(1280 - 120, 720 - 36));
    // It leaves for a new main menu: the click, input off, the scene replaced.
    clearPlayedEffects();
    ASSERT_TRUE(pressIcon(menu, "btn_floating_back_normal.png"));
    EXPECT_EQ(playedEffects(), std::vector<int>{1});
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents()) << "input off while leaving";
    tick(0.4f);
    // Only the old scene's absence is checked, as the new one is made by the button's handler.
    EXPECT_NE(director->getRunningScene(), scene) << "the screen's scene is replaced";
}

}  // namespace
