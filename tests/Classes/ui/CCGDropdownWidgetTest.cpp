/*
 * Checks where a drop-down puts its arrow, title and content for each tested arrow style, and who
 * receives a click while it is open. Layout is tested on a widget outside the scene; clicks go
 * through a real scene with one button in the panel and another underneath. Title and content have
 * to be set before layoutPanel, which places them. While visible, a backdrop over the screen takes
 * clicks beside the panel and hides the drop-down.
 */
#include <gtest/gtest.h>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"
#include "ui/CCGDropdownWidget.h"

#include "UiTestScreens.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

class CCGDropdownWidgetTest : public sgtest::ScreenTest {
protected:
    struct Choices : sg::SGObject {
        // Both buttons count here, so an unchanged number proves that neither heard the click.
        int chosen = 0;
        void choose(sg::SGObject*) { ++chosen; }
    };
};

TEST_F(CCGDropdownWidgetTest, PanelLayoutByArrowStyle)
{
    struct Case {
        int style;
        int width, height;
        SGPoint arrow;
        float rotation;
        // How far the panel is raised, to make room for an arrow below it.
        float lift;
    };
    // Styles 1 to 3 have the arrow on top, at the left, centre and right: x is 17, 200 / 2 = 100
    // and 200 - 17 = 183. Styles 5 to 7 repeat this along the bottom of a 260 panel, turned by 180
    // and with the panel lifted 19. Styles 4 and 9 sit at the right and left side, halfway up: 108
    // / 2 = 54.
    const Case cases[] = {
        {1, 200, 108, SGPoint(17, 89), 0, 0},    {2, 200, 108, SGPoint(100, 103), 0, 0},
        {3, 200, 108, SGPoint(183, 89), 0, 0},   {4, 200, 108, SGPoint(181, 54), 90, 0},
        {5, 260, 108, SGPoint(17, 36), 180, 19}, {6, 260, 108, SGPoint(130, 36), 180, 19},
        {7, 260, 108, SGPoint(243, 36), 180, 19}, {9, 200, 108, SGPoint(15, 54), 270, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto* widget = new CCGDropdownWidget();
        ASSERT_TRUE(widget->initWithSize(SGSize(1280, 720), c.style));
        widget->autorelease();
        widget->setTitle("Sort by:");
        widget->setContent(sg::SGNode::create());
        widget->layoutPanel(c.width, c.height);
        EXPECT_POINT_EQ(widget->getArrow()->getPosition(), c.arrow);
        EXPECT_FLOAT_EQ(widget->getArrow()->getRotation(), c.rotation);
        EXPECT_POINT_EQ(widget->getPanel()->getPosition(), SGPoint(0, c.lift));
        EXPECT_SIZE_EQ(widget->getPanel()->getContentSize(), SGSize(c.width, c.height));
        // Title and content follow the lift: at height 108 the title stands at 66 and the content
        // at 38, with a lift of 19 at 85 and 57.
        EXPECT_POINT_EQ(widget->getTitleLabel()->getPosition(), SGPoint(c.width / 2, c.height + c.lift - 42));
        EXPECT_POINT_EQ(widget->getContent()->getPosition(), SGPoint(c.width / 2, c.height / 2 + c.lift - 16));
    }
}

TEST_F(CCGDropdownWidgetTest, ClickBesideClosesAndAChoiceReachesItsButton)
{
    uitest::RecordingScreen* screen = uitest::RecordingScreen::create();
    scene->addChild(screen);
    Choices choices;
    sg::SGMenuItemSprite* item =
        screen->createButton("btn_continue", &choices, static_cast<sg::SEL_MenuHandler>(&Choices::choose));
    sg::SGMenu* content = sg::SGMenu::create(item, nullptr);
    // A lower number is asked first, which puts the choices ahead of the backdrop; otherwise it
    // could take the clicks meant for them.
    content->setTouchPriority(-1024);
    content->setContentSize(SGSize(220, 56));

    // Something under the panel that must not hear the click beside it.
    sg::SGMenuItemSprite* under =
        screen->createButton("btn_cancel", &choices, static_cast<sg::SEL_MenuHandler>(&Choices::choose));
    sg::SGMenu* underMenu = sg::SGMenu::create(under, nullptr);
    // Well away from the panel, so a click here counts as one beside it.
    underMenu->setPosition(SGPoint(1000, 600));
    screen->addChild(underMenu);

    CCGDropdownWidget* dropdown = CCGDropdownWidget::create(SGSize(1280, 720));
    ASSERT_NE(dropdown, nullptr);
    EXPECT_FALSE(dropdown->isVisible());
    dropdown->setTitle("Sort by:");
    screen->addChild(dropdown, 100);
    dropdown->setContent(content);
    dropdown->layoutPanel(260, 96);
    dropdown->showAt(300, 200);
    // The backdrop is a child of the drop-down and moves with it, so its position is the screen
    // centre less that of the drop-down: 640 - 300 = 340 and 360 - 200 = 160. It therefore still
    // covers the screen.
    EXPECT_POINT_EQ(dropdown->getBackdropMenu()->getPosition(), SGPoint(340, 160));
    EXPECT_POINT_EQ(dropdown->getPosition(), SGPoint(300, 200));
    dropdown->setVisible(true);

    clickNode(item);
    EXPECT_EQ(choices.chosen, 1);
    EXPECT_TRUE(dropdown->isVisible()) << "a choice is the screen's business";

    clickNode(under);
    EXPECT_EQ(choices.chosen, 1) << "the backdrop takes the click";
    EXPECT_FALSE(dropdown->isVisible());

    // The very click that was swallowed before now gets through, so hiding must also stop the
    // backdrop from listening.
    clickNode(under);
    EXPECT_EQ(choices.chosen, 2) << "a hidden drop-down lets everything through";
}

}  // namespace
