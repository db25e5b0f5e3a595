/*
 * Sends key codes to scroll views and checks the vertical offset each view ends at, through two
 * routes: a controller holding a list and a detail, and a builder that is told the view, its
 * lowest offset and the step. Offset 0 is the highest a page taller than its view can reach, and
 * scrolling on makes the offset more negative. The controller's mode picks the view that answers:
 * 0 the list, 1 the detail. The later tests let a hover box set that mode, and rely on the
 * controller and the box keeping alive what they point at.
 */
#include <gtest/gtest.h>

#include "extensions/SGScrollView.h"
#include "support/SGScreenHarness.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverScroll.h"
#include "ui/KVScrollController.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScrollView;

namespace {

// Adds nothing of its own; it gives the test an object on which to call scrollByKey.
class ScrollBuilder : public CCGInterfaceBuilder {};

// A page 300 wide in a view of 300 x 200 whose content is given; the lowest
// offset is 200 minus the content height.
class ScrollingTest : public sgtest::ScreenTest {
protected:
    // Every view starts at (100, 100) and so covers x 100 to 400 and y 100 to 300; views made by
    // one test lie on top of each other unless moved.
    SGScrollView* makeView(float contentHeight)
    {
        sg::SGNode* page = sg::SGNode::create();
        page->setContentSize(SGSize(300, contentHeight));
        SGScrollView* view = SGScrollView::create(SGSize(300, 200), page);
        view->setDirection(sg::extension::kSGScrollViewDirectionVertical);
        view->setPosition(SGPoint(100, 100));
        scene->addChild(view);
        return view;
    }
    static float offset(SGScrollView* view) { return view->getContentOffset().y; }
    // Unanimated, because the tests send a key and read the offset straight away, with no tick
    // between.
    static void place(SGScrollView* view, float y) { view->setContentOffset(SGPoint(0, y), false); }
};

TEST_F(ScrollingTest, ControllerStepsAndClampsByMode)
{
    SGScrollView* list = makeView(720);  // lowest -520
    SGScrollView* detail = makeView(1000);
    KVScrollController* controller = KVScrollController::create();
    scene->addChild(controller);
    controller->setListView(list);
    controller->setDetailView(detail);

    struct Case {
        int mode;
        float start;
        int key;
        float listEnd;
        float detailEnd;
    };
    // In mode 0 a key moves the list by 100, held between -520 and 0: -500 - 100 would be -600 and
    // stops at -520, -60 + 100 stops at 0. In mode 1 the detail moves by 25, so -400 becomes -425
    // or -375. Key 13 and mode 2 move neither view.
    const Case cases[] = {
        {0, -500, 287, -520, -400}, {0, -60, 288, 0, -400},   {0, -300, 33, -400, -400}, {0, -300, 34, -200, -400},
        {0, -300, 13, -300, -400},  {1, -300, 287, -300, -425}, {1, -300, 288, -300, -375}, {2, -300, 287, -300, -400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " key " + std::to_string(c.key));
        place(list, c.start);
        place(detail, -400);
        controller->setMode(c.mode);
        controller->handleKey(c.key);
        EXPECT_FLOAT_EQ(offset(list), c.listEnd);
        EXPECT_FLOAT_EQ(offset(detail), c.detailEnd);
    }

    // A list or a detail shorter than its view stays at its top, in either
    // mode and at every key.
    for (const int mode : {0, 1}) {
        // The lowest offset is 200 - 150 = +50, above 0, so a plain clamp to the range up to 0
        // would pull the page 50 points off its top.
        SGScrollView* fits = makeView(150);  // lowest +50
        place(fits, 50);
        mode == 0 ? controller->setListView(fits) : controller->setDetailView(fits);
        controller->setMode(mode);
        for (const int key : {288, 34, 287, 33}) {
            SCOPED_TRACE("a short view in mode " + std::to_string(mode) + " key " + std::to_string(key));
            controller->handleKey(key);
            EXPECT_FLOAT_EQ(offset(fits), 50);
        }
    }
    // The loop left short views in both slots; the checks below need the first two back.
    controller->setListView(list);
    controller->setDetailView(detail);

    list->setVisible(false);
    controller->setMode(0);
    place(list, -300);
    controller->handleKey(287);
    EXPECT_FLOAT_EQ(offset(list), -300) << "a hidden list does not scroll";

    // The detail still stands at the -400 set by the last table case, since the keys sent since
    // then went to other views.
    controller->setDetailView(nullptr);
    controller->setMode(1);
    controller->handleKey(287);
    EXPECT_FLOAT_EQ(offset(detail), -400) << "no detail view, no scrolling";
}

TEST_F(ScrollingTest, ControllerKeepsItsViewsAliveAfterTheScreenDropsThem)
{
    SGScrollView* list = makeView(720);
    KVScrollController* controller = KVScrollController::create();
    scene->addChild(controller);
    controller->setListView(list);
    place(list, -300);
    list->removeFromParentAndCleanup(true);
    // Until the pool drains, its own reference could keep the view alive and hide a controller
    // that holds none.
    tick(0.1f);  // the frame's pool drains
    controller->handleKey(287);
    EXPECT_FLOAT_EQ(offset(list), -400) << "the view still lives and answers";
    // Gives up the controller's hold, so list must not be used after this.
    controller->setListView(nullptr);
}

TEST_F(ScrollingTest, ScrollByKeyUsesTheCallersLowestOffset)
{
    ScrollBuilder builder;
    SGScrollView* view = makeView(1000);
    struct Case {
        float start;
        int key;
        int lowest;
        int step;
        float end;
    };
    // A step of -1 stands for the default, 190 in this view: -400 becomes -590, and -700 stops at
    // the given -800. The third case passes -750 though the page itself could go to -800, which
    // shows that the caller's limit counts. With a lowest of 30, above the top, the offset stays
    // 0. Keys 33 and 34 do nothing here, unlike in the controller.
    const Case cases[] = {
        {-400, 287, -800, -1, -590}, {-700, 287, -800, -1, -800}, {-700, 287, -750, 100, -750},
        {-100, 288, -800, -1, 0},    {-300, 288, -800, 50, -250}, {0, 287, 30, -1, 0},
        {-300, 33, -800, -1, -300},  {-300, 34, -800, -1, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " key " + std::to_string(c.key));
        place(view, c.start);
        builder.scrollByKey(c.key, view, c.lowest, c.step);
        EXPECT_FLOAT_EQ(offset(view), c.end);
    }
    SGScrollView* shortPage = makeView(100);  // lowest +100: content shorter than the view
    place(shortPage, 50);
    builder.scrollByKey(288, shortPage, 0, -1);
    EXPECT_FLOAT_EQ(offset(shortPage), 50) << "a short page is left as it is";
}

TEST_F(ScrollingTest, RestingOnTheDetailHandsTheKeysToIt)
{
    SGScrollView* list = makeView(720);
    SGScrollView* detail = makeView(1000);
    // Moved clear of the list, so that the point (700, 200) lies over the detail alone.
    detail->setPosition(SGPoint(600, 100));
    KVScrollController* controller = KVScrollController::create();
    scene->addChild(controller);
    controller->setListView(list);
    controller->setDetailView(detail);
    KV2HoverLayer* hovers = KV2HoverLayer::create();
    scene->addChild(hovers, 1000);
    KVHoverScroll* scroll = KVHoverScroll::create(controller);
    EXPECT_EQ(scroll->getHoverTag(), 1);
    hovers->addHover(detail, scroll);

    place(detail, -400);
    restAt(SGPoint(700, 200));
    EXPECT_EQ(controller->getMode(), 1);
    moveOn();
    EXPECT_EQ(controller->getMode(), 1) << "hiding leaves the detail mode in place";
    // The hover box has nothing to draw; being shown serves only to switch the mode.
    EXPECT_EQ(scroll->getChildrenCount(), 0u);
    controller->handleKey(287);
    EXPECT_FLOAT_EQ(offset(detail), -425);

    hovers->removeHoversWithTag(1);
    EXPECT_EQ(hovers->getHovers()->count(), 0u);
}

TEST_F(ScrollingTest, ScrollHoverLeftRegisteredAfterItsTargetWentStillWorks)
{
    KVScrollController* controller = KVScrollController::create();
    scene->addChild(controller);
    SGScrollView* detail = makeView(1000);
    KV2HoverLayer* hovers = KV2HoverLayer::create();
    scene->addChild(hovers, 1000);
    hovers->addHover(detail, KVHoverScroll::create(controller));
    controller->removeFromParentAndCleanup(true);
    // With the scene's and the pool's references gone, only the hover box can still keep the
    // controller alive.
    tick(0.1f);  // the frame's pool drains
    restAt(SGPoint(200, 200));
    moveOn();
    EXPECT_EQ(controller->getMode(), 1) << "the controller the box holds is still alive";
}

TEST_F(ScrollingTest, ScrollHoverRenewsALayersTouchModeOnce)
{
    sg::SGLayer* target = sg::SGLayer::create();
    target->setContentSize(SGSize(200, 200));
    scene->addChild(target);
    ASSERT_EQ(target->getTouchMode(), sg::kSGTouchesAllAtOnce);
    KVHoverScroll* scroll = KVHoverScroll::create(target);
    const bool visibleBefore = scroll->isVisible();
    // Asks for the opposite of the present state, so that a visibility that did change would be
    // noticed.
    scroll->setVisible(!visibleBefore);
    EXPECT_EQ(target->getTouchMode(), sg::kSGTouchesOneByOne);
    EXPECT_EQ(scroll->isVisible(), visibleBefore) << "its own visibility never changes";
    scroll->setVisible(false);
    EXPECT_EQ(target->getTouchMode(), sg::kSGTouchesOneByOne);

    // The cast says that the missing target is a layer, which a bare nullptr would leave open.
    KVHoverScroll* none = KVHoverScroll::create(static_cast<sg::SGLayer*>(nullptr));
    none->setVisible(true);  // no target, nothing happens
}

}  // namespace
