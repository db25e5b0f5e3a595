/*
 * Checks how the hover scroll view shares touches with what lies behind it. The fixture stacks a
 * scrolled view over a layer that claims and counts touches, so the count tells whether a touch
 * was passed on or kept. A resting pointer must pass through, button drags must scroll, and
 * cancelled touches must leave no drag behind.
 */
#include <gtest/gtest.h>

#include "nodes/SGLayer.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestTouchDriver.h"
#include "ui/SGScrollViewHover.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// A layer behind the view that claims whatever reaches it.
class CatchingLayer : public sg::SGLayer {
public:
    static CatchingLayer* create()
    {
        auto* layer = new CatchingLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchMode(sg::kSGTouchesOneByOne);
        // Puts the layer after the view in the order of touch handlers, so began rises only for
        // touches the view has let through.
        layer->setTouchPriority(10);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool sgTouchBegan(sg::SGTouch*, sg::SGEvent*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class SGScrollViewHoverTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        behind = CatchingLayer::create();
        scene->addChild(behind);
        page = sg::SGNode::create();
        page->setContentSize(SGSize(300, 900));
        view = SGScrollViewHover::create(SGSize(300, 300), page);
        view->setDirection(sg::extension::kSGScrollViewDirectionVertical);
        view->setPosition(SGPoint(100, 100));
        // The page is 900 high and the view 300, so 300 - 900 = -600 is the lowest offset and
        // shows the top of the page. A drag upwards then has the whole range to move through.
        view->setContentOffset(SGPoint(0, -600), false);
        scene->addChild(view);
    }

    CatchingLayer* behind = nullptr;
    sg::SGNode* page = nullptr;
    SGScrollViewHover* view = nullptr;
};

TEST_F(SGScrollViewHoverTest, RestingPointerPassesToTheHandlersBehind)
{
    // The point lies inside the view, which covers 100 to 400 both ways.
    restAt(SGPoint(250, 250));
    tick(0.2f);
    moveOn();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -600);
    EXPECT_EQ(behind->began, 1) << "the hover touch went on to the next handler";
}

TEST_F(SGScrollViewHoverTest, ButtonDragsOfBothKindsScroll)
{
    for (int kind : {sg::kSGTouchKindLeft, sg::kSGTouchKindRight}) {
        SCOPED_TRACE(kind);
        // Puts the view back for the second kind, which would otherwise start from where the first
        // drag ended.
        view->setContentOffset(SGPoint(0, -600), false);
        sgtest::TouchDriver pointer(kind, 5);
        pointer.begin(200, 150);
        // Ten steps of 10 points, from 150 up to 250, act as a real drag and not as one jump.
        for (int y = 160; y <= 250; y += 10) {
            pointer.moveTo(200, static_cast<float>(y));
        }
        pointer.end();
        EXPECT_GT(view->getContentOffset().y, -600.0f);
        EXPECT_EQ(behind->began, 0);
    }
}

TEST_F(SGScrollViewHoverTest, CancellingTheLastTouchEndsTheDrag)
{
    sgtest::TouchDriver first(sg::kSGTouchKindLeft, 6);
    sgtest::TouchDriver second(sg::kSGTouchKindLeft, 7);
    first.begin(150, 150);
    second.begin(250, 250);
    ASSERT_EQ(view->getTouches()->count(), 2u);
    // The state with two touches is recorded, not assumed; the first cancel just has to leave it
    // as it was.
    const bool draggingWithTwo = view->isDragging();
    view->sgTouchCancelled(first.touch(), nullptr);
    EXPECT_EQ(view->isDragging(), draggingWithTwo) << "one touch is still down";
    view->sgTouchCancelled(second.touch(), nullptr);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());

    // Cancelling a hover touch after the drag must leave the set of touches empty too.
    sgtest::TouchDriver rest(sg::kSGTouchKindHover, 8);
    rest.begin(150, 150);
    view->sgTouchCancelled(rest.touch(), nullptr);
    EXPECT_EQ(view->getTouches()->count(), 0u);
}

}  // namespace
