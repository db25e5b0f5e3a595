/*
 * Presses, moves and releases simulated fingers on a scroll view and checks the content offset,
 * zoom and delegate notices that result. The fixture hangs one vertical view in a scene and gives
 * it a recording delegate, so a test can read both where the content stands and how often the view
 * reported it. Finger moves take effect at once, while animated moves, coasting and pull-back
 * advance with frame(). Tests that check motion over time therefore step frames and compare the
 * offsets they collect. The expected numbers follow from the fixture's 400 x 300 window at (100,
 * 100) and its content height of 1000.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScrollTestSupport.h"
#include "extensions/SGScrollView.h"
#include "extensions/SGScrollViewDelegate.h"
#include "nodes/SGScene.h"

using namespace sg;
using namespace sg::extension;
using namespace sg::scrolltest;

namespace {

// Records every notice with the offset it saw.
class RecordingDelegate : public SGScrollViewDelegate {
public:
    void scrollViewDidScroll(SGScrollView* view) override { scrolls.push_back(view->getContentOffset().y); }
    void scrollViewDidZoom(SGScrollView* view) override { ++zooms; }

    // One y offset per scroll notice, in order of arrival. The size doubles as the notice count,
    // so a test clears it before the part it wants to count.
    std::vector<float> scrolls;
    int zooms = 0;
};

// A vertical view of 400 x 300 at (100, 100) on a 1000-point-high content:
// allowed offsets -700 .. 0, coasting limits with bounce -760 .. 60.
class ScrollViewTest : public SceneFixture {
protected:
    void SetUp() override
    {
        // Has to come first, because the view is added to the scene further down.
        SceneFixture::SetUp();
        view = SGScrollView::create(SGSize(400, 300));
        view->setPosition(100, 100);
        view->setDirection(kSGScrollViewDirectionVertical);
        view->setContentSize(SGSize(400, 1000));
        view->setDelegate(&delegate);
        scene->addChild(view);
    }

    float offsetY() { return view->getContentOffset().y; }

    // Drags up from near the bottom of the view: past the threshold first
    // (which moves nothing), then by the given steps.
    void dragBy(Finger& finger, const std::vector<float>& steps)
    {
        // Starts 10 points above the view's lower edge at y = 100, which leaves room for upward
        // steps before the finger passes the upper edge at 400, where moves stop scrolling. The
        // finger is left pressed, so the caller decides when to release it.
        finger.press(300, 110);
        // Spending the threshold here in a single move means the offset afterwards changes by
        // exactly the sum of the steps.
        finger.moveBy(0, thresholdPoints() + 1);
        for (float step : steps) {
            finger.moveBy(0, step);
        }
    }

    // Offsets of the frames until the offset has not changed for several
    // frames (or a limit), leading unchanged frames dropped.
    std::vector<float> runUntilStill(int limit = 400)
    {
        // From a start at 0, frames at 0, 0, 5, 9 and then 9 five more times give {5, 9}: the two
        // leading zeros are skipped, the fifth repeat ends the loop and the trailing repeats are
        // trimmed. An empty result means that nothing moved before five still frames had passed.
        std::vector<float> timeline;
        float last = offsetY();
        int still = 0;
        for (int i = 0; i < limit && still < 5; ++i) {
            frame();
            const float now = offsetY();
            // Once movement has begun, unchanged frames are recorded too, so a short pause in the
            // middle stays visible in the timeline.
            if (now != last || !timeline.empty()) {
                timeline.push_back(now);
            }
            still = now == last ? still + 1 : 0;
            last = now;
        }
        // The first frame at the final offset is kept, so back() is the resting place and the size
        // counts the frames up to it. The size check keeps the index size() - 2 valid.
        while (!timeline.empty() && timeline.size() > 1 && timeline.back() == timeline[timeline.size() - 2]) {
            timeline.pop_back();
        }
        return timeline;
    }

    SGScrollView* view = nullptr;
    RecordingDelegate delegate;
};

}  // namespace

TEST_F(ScrollViewTest, InitialStateAndOffsetLimits)
{
    SGScrollView* fresh = SGScrollView::create();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FLOAT_EQ(fresh->getViewSize().width, 200);
    EXPECT_TRUE(fresh->isBounceable());
    EXPECT_TRUE(fresh->isClippingToBounds());
    EXPECT_TRUE(fresh->isTouchEnabled());
    EXPECT_EQ(fresh->getDirection(), kSGScrollViewDirectionBoth);
    EXPECT_FLOAT_EQ(fresh->getMinScale(), 1.0f);
    EXPECT_FLOAT_EQ(fresh->getMaxScale(), 1.0f);
    EXPECT_EQ(fresh->getContainer()->getParent(), fresh);

    // The lower limit is the window's size less the content's: 300 - 1000 = -700 for y and 400 -
    // 400 = 0 for x.
    EXPECT_FLOAT_EQ(view->minContainerOffset().y, -700);
    EXPECT_FLOAT_EQ(view->minContainerOffset().x, 0);
    EXPECT_FLOAT_EQ(view->getContentSize().height, 1000) << "the content size is the container's";
    EXPECT_FLOAT_EQ(view->boundingBox().size.height, 300) << "the node itself is the window";

    // Other children go into the container, anchored at their corner.
    SGNode* child = SGNode::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_FLOAT_EQ(child->getAnchorPoint().x, 0);
}

TEST_F(ScrollViewTest, SetContentOffsetClampsOnlyWithoutBounceAndAlwaysTellsTheDelegate)
{
    struct Case {
        bool bounceable;
        float target;
        float expected;
    };
    // Without bounce the target is held to -700 .. 0. With bounce even -900 is accepted, although
    // it lies beyond the coasting limit of -760, so that limit does not apply to offsets set
    // directly.
    const Case cases[] = {
        {false, -900, -700}, {false, 50, 0}, {false, -300, -300}, {true, -900, -900}, {true, 50, 50},
    };
    for (const Case& c : cases) {
        view->setBounceable(c.bounceable);
        delegate.scrolls.clear();
        view->setContentOffset(SGPoint(0, c.target), false);
        EXPECT_FLOAT_EQ(offsetY(), c.expected) << c.target;
        ASSERT_EQ(delegate.scrolls.size(), 1u);
        view->setContentOffset(SGPoint(0, c.expected), false);
        EXPECT_EQ(delegate.scrolls.size(), 2u) << "told even when nothing moved";
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesOverAFewFramesWithoutClamping)
{
    // With bounce off, the same call without animation would stop at -700, so reaching -900 can
    // only come from the animated path.
    view->setBounceable(false);
    view->setContentOffset(SGPoint(0, -900), true);
    EXPECT_FLOAT_EQ(offsetY(), 0) << "nothing moves before the next frame";
    EXPECT_TRUE(delegate.scrolls.empty());

    std::vector<float> timeline;
    for (int i = 0; i < 20; ++i) {
        frame();
        timeline.push_back(offsetY());
    }
    EXPECT_FLOAT_EQ(timeline.back(), -900) << "the target of an animated move is not clamped";
    for (size_t i = 1; i < timeline.size(); ++i) {
        EXPECT_LE(timeline[i], timeline[i - 1]) << "frame " << i;
    }
    // 0.15 s at 60 frames a second: the move ends within about ten frames.
    const auto firstAtTarget = std::find(timeline.begin(), timeline.end(), -900.0f) - timeline.begin();
    // The index counts from zero, so 8 is the ninth frame, and 0.15 x 60 = 9. The search wants
    // exactly -900; if no frame hit it, the index would be 20 and fail the upper bound.
    EXPECT_GE(firstAtTarget, 8);
    EXPECT_LE(firstAtTarget, 12);
    // A notice per frame of the move plus one at its end, then silence.
    ASSERT_GE(delegate.scrolls.size(), 8u);
    EXPECT_FLOAT_EQ(delegate.scrolls.back(), -900);
    const size_t notices = delegate.scrolls.size();
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ(delegate.scrolls.size(), notices);
}

TEST_F(ScrollViewTest, DragStartsPastTheThresholdAndFollowsTheViewAxisOnly)
{
    // Near the middle of the range, so that neither the upward nor the downward steps below run
    // into an end.
    view->setContentOffset(SGPoint(0, -350), false);
    Finger finger;
    finger.press(300, 250);
    // A press alone counts as dragging; isTouchMoved() turns true later, once the threshold is
    // passed.
    EXPECT_TRUE(view->isDragging());

    // Neither this move nor the next passes the threshold alone; together they make 1.1 times it.
    finger.moveBy(0, thresholdPoints() * 0.9f);
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_FLOAT_EQ(offsetY(), -350);

    // Short moves add up until they pass the threshold; that move itself is
    // not applied.
    finger.moveBy(0, thresholdPoints() * 0.2f);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_FLOAT_EQ(offsetY(), -350);

    finger.moveBy(40, 25);
    EXPECT_FLOAT_EQ(offsetY(), -325);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0) << "a vertical view ignores x";

    // Outside the view the touch point follows but the content does not.
    finger.moveTo(finger.x(), 500);
    EXPECT_FLOAT_EQ(offsetY(), -325);
    finger.moveBy(0, -10);
    EXPECT_FLOAT_EQ(offsetY(), -325);
    finger.moveTo(finger.x(), 250);
    // The step is measured from the last point the finger had outside the view, 490, and not from
    // where it left: 250 - 490 = -240, which gives -565.
    EXPECT_FLOAT_EQ(offsetY(), -325 - 240) << "the step back into the view is applied whole";
}

TEST_F(ScrollViewTest, DragBeyondTheEndsOnlyWhenBounceable)
{
    for (bool bounceable : {true, false}) {
        view->setBounceable(bounceable);
        view->setContentOffset(SGPoint(0, -50), false);
        Finger finger;
        dragBy(finger, {100, 100});
        // From -50, two steps of 100 reach 150 with bounce. Without it the first step would reach
        // 50 and is held at 0, and the second changes nothing.
        EXPECT_FLOAT_EQ(offsetY(), bounceable ? 150 : 0);
        finger.release();
        const std::vector<float> timeline = runUntilStill();
        // A bounceable view is pulled back to the top; the other never left it.
        EXPECT_EQ(timeline.empty(), !bounceable);
        EXPECT_FLOAT_EQ(offsetY(), 0) << "bounceable=" << bounceable;
    }
}

TEST_F(ScrollViewTest, CoastingSlowsByAFixedFactorPerFrame)
{
    // Low enough that the coast ends near -279, well short of the top, so no pull-back adds frames
    // to the count.
    view->setContentOffset(SGPoint(0, -680), false);
    Finger finger;
    dragBy(finger, {20});
    ASSERT_FLOAT_EQ(offsetY(), -660);
    finger.release();

    const std::vector<float> timeline = runUntilStill();
    // Each frame moves by the last step, then the step shrinks by 0.95, until
    // it is 1 point or less.
    const float expectedStart[] = {-640.0f, -621.0f, -602.95f, -585.8025f};
    ASSERT_GE(timeline.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(timeline[i], expectedStart[i], 1e-3) << "frame " << i;
    }
    // 20 x 0.95^k stays above 1 for k < 59: 59 moving frames in all.
    const int movingFrames = 59;
    // Holds because runUntilStill trims the repeated offsets at the end, leaving one entry per
    // moving frame.
    EXPECT_EQ(timeline.size(), static_cast<size_t>(movingFrames));
    // Sum of the 59 shrinking steps as a geometric series: 20 x (1 - 0.95^59) / (1 - 0.95), about
    // 380.6 points.
    const float travelled = 20.0f * (1.0f - std::pow(0.95f, movingFrames)) / 0.05f;
    EXPECT_NEAR(timeline.back(), -660 + travelled, 0.05);
}

TEST_F(ScrollViewTest, CoastingPastTheInsetStopsAndBouncesBack)
{
    view->setContentOffset(SGPoint(0, -40), false);
    Finger finger;
    dragBy(finger, {30});
    finger.release();
    ASSERT_FLOAT_EQ(offsetY(), -10);

    // The drag's last step was 30, so coasting adds 30, then 28.5, then 27.075 to the offset of
    // -10.
    const std::vector<float> timeline = runUntilStill();
    ASSERT_GE(timeline.size(), 5u);
    // Coasting: 20, 48.5 (both inside the 60 inset), 75.58 (past it: stop).
    EXPECT_NEAR(timeline[0], 20.0f, 1e-3);
    EXPECT_NEAR(timeline[1], 48.5f, 1e-3);
    EXPECT_NEAR(timeline[2], 75.575f, 1e-3);
    // Then a 0.15 s pull-back to the top, monotonic and exact at the end.
    for (size_t i = 3; i < timeline.size(); ++i) {
        EXPECT_LE(timeline[i], timeline[i - 1]) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(timeline.back(), 0);
    // Three coasting frames plus the pull-back, which takes about nine frames at 60 a second;
    // twelve leaves some slack.
    EXPECT_LE(timeline.size(), 3u + 12u);
}

TEST_F(ScrollViewTest, ReleaseWithoutAMoveNeitherCoastsNorPullsBack)
{
    // Beyond both the top at 0 and the inset at 60, and accepted because the view bounces by
    // default. Any pull-back on release would therefore show up as movement.
    view->setContentOffset(SGPoint(0, 120), false);
    Finger finger;
    finger.press(300, 250);
    finger.moveBy(0, thresholdPoints() * 0.5f);
    finger.release();
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(runUntilStill(30).empty());
    EXPECT_FLOAT_EQ(offsetY(), 120);
}

TEST_F(ScrollViewTest, RelocateHoldsShortContentAgainstTheTop)
{
    view->setContentSize(SGSize(400, 200));
    // Content shorter than the window turns the limit positive: 300 - 200 = 100, which puts the
    // content's upper edge at the window's.
    EXPECT_FLOAT_EQ(view->minContainerOffset().y, 100);
    view->setContentOffset(SGPoint(0, 0), false);
    view->relocateContainer(true);
    for (int i = 0; i < 15; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(offsetY(), 100);

    // In range: no move and no notice.
    delegate.scrolls.clear();
    view->relocateContainer(true);
    frame();
    EXPECT_TRUE(delegate.scrolls.empty());
}

TEST_F(ScrollViewTest, TouchesOutsideOrBeyondTheThirdAreRefused)
{
    // The view spans x from 100 to 500, so a press at x = 50 misses it.
    Finger outside;
    outside.press(50, 250);
    EXPECT_EQ(view->getTouches()->count(), 0u);

    Finger first(kSGTouchKindLeft, 0);
    Finger second(kSGTouchKindLeft, 1);
    Finger third(kSGTouchKindLeft, 2);
    Finger fourth(kSGTouchKindLeft, 3);
    first.press(150, 150);
    EXPECT_TRUE(view->isDragging());
    second.press(250, 250);
    EXPECT_FALSE(view->isDragging()) << "two touches pinch";
    third.press(300, 300);
    fourth.press(350, 350);
    EXPECT_EQ(view->getTouches()->count(), 3u);

    third.moveBy(0, 50);
    EXPECT_FLOAT_EQ(offsetY(), 0) << "a third touch is tracked but never moves anything";
    // The fourth finger was refused on press, so its release must also pass without disturbing the
    // tracked touches.
    for (Finger* f : {&first, &second, &third, &fourth}) {
        f->release();
    }
    EXPECT_EQ(view->getTouches()->count(), 0u);
}

TEST_F(ScrollViewTest, ZoomKeepsItsCentreInPlaceWithinTheScaleBounds)
{
    view->setDirection(kSGScrollViewDirectionBoth);
    // Both bounds start at 1, which would pin the zoom at 1 until they are widened.
    view->setMinScale(0.5f);
    view->setMaxScale(2.0f);

    // Without a pinch the view's centre stays put.
    const SGPoint viewCentre = view->convertToWorldSpace(SGPoint(200, 150));
    // Remembers which content point lies under the centre. Mapping the same point back to world
    // space after the zoom shows whether it stayed there.
    const SGPoint under = view->getContainer()->convertToNodeSpace(viewCentre);
    view->setZoomScale(0.25f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    EXPECT_EQ(delegate.zooms, 1);
    const SGPoint back = view->getContainer()->convertToWorldSpace(under);
    EXPECT_NEAR(back.x, viewCentre.x, 1e-3);
    EXPECT_NEAR(back.y, viewCentre.y, 1e-3);
    // Back to 1, so that the ratio of the finger distances below reads directly as the new scale.
    view->setZoomScale(1.0f);

    // A pinch zooms around the middle of its two touches.
    Finger first(kSGTouchKindLeft, 0);
    Finger second(kSGTouchKindLeft, 1);
    first.press(200, 250);
    second.press(300, 250);
    const SGPoint pinchCentre(250, 250);
    const SGPoint contentUnderPinch = view->getContainer()->convertToNodeSpace(pinchCentre);
    second.moveTo(350, 250);  // 100 apart becomes 150 apart
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    // The fingers' middle has moved on to x = 275 by now, yet the content stays fixed at 250: the
    // zoom is centred on the middle the pinch had when its second touch landed.
    const SGPoint after = view->getContainer()->convertToWorldSpace(contentUnderPinch);
    EXPECT_NEAR(after.x, pinchCentre.x, 1e-3);
    EXPECT_NEAR(after.y, pinchCentre.y, 1e-3);

    second.moveTo(700, 250);  // would be 5 x: held at the maximum
    // The finger is now right of the view, whose edge is at x = 500. Unlike a drag, a pinch keeps
    // working out there.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    first.release();
    second.release();
}

TEST_F(ScrollViewTest, ViewRectFollowsTheAncestorsScale)
{
    SGNode* parent = SGNode::create();
    parent->setScale(0.5f);
    SGScrollView* inner = SGScrollView::create(SGSize(400, 300));
    inner->setPosition(100, 100);
    parent->addChild(inner);
    scene->addChild(parent);
    // The rectangle includes the parent's scale of 0.5: 100 becomes 50, 400 becomes 200 and 300
    // becomes 150.
    SGRect rect = inner->getViewRect();
    EXPECT_FLOAT_EQ(rect.origin.x, 50);
    EXPECT_FLOAT_EQ(rect.size.width, 200);
    EXPECT_FLOAT_EQ(rect.size.height, 150);

    // Mirrored around its centre, the window covers the same span.
    inner->setScaleX(-1.0f);
    // Mirroring swaps the edges at 50 and 250. The rectangle must still start at the smaller one
    // and keep a positive width, not become 250 with a width of -200.
    rect = inner->getViewRect();
    EXPECT_FLOAT_EQ(rect.origin.x, 50);
    EXPECT_FLOAT_EQ(rect.size.width, 200);
}

TEST_F(ScrollViewTest, HiddenInTheMiddleOfADragTakesLaterTouches)
{
    Finger finger;
    dragBy(finger, {30});
    ASSERT_TRUE(view->isTouchMoved());
    view->setVisible(false);
    // The finger lifts while the view is hidden, so the view has to drop that touch without
    // relying on being visible.
    finger.release();
    view->setVisible(true);

    Finger next;
    next.press(300, 250);
    EXPECT_TRUE(view->isDragging()) << "the view takes touches again";
    // A touch left over from the hidden drag would make this two, and the press would count as a
    // pinch.
    ASSERT_EQ(view->getTouches()->count(), 1u);
    EXPECT_EQ(view->getTouches()->objectAtIndex(0), next.touch());
    // The new touch has to pass the threshold afresh, so only the 15 points after it show in the
    // offset. No frame runs in this test, so coasting cannot add to it.
    const float before = offsetY();
    next.moveBy(0, thresholdPoints() + 1);
    next.moveBy(0, 15);
    EXPECT_FLOAT_EQ(offsetY(), before + 15);
    next.release();
}

TEST_F(ScrollViewTest, LeavingTheStageOrTurningTouchOffForgetsTheDrag)
{
    // Keeps the view alive between its removal from the scene and its return; released again once
    // the scene holds it.
    view->retain();
    Finger finger;
    dragBy(finger, {30});
    view->removeFromParentAndCleanup(false);
    EXPECT_EQ(view->getTouches()->count(), 0u);
    EXPECT_FALSE(view->isTouchMoved());
    finger.release();
    scene->addChild(view);
    view->release();

    Finger next;
    next.press(300, 250);
    EXPECT_TRUE(view->isDragging());
    // Passes the threshold, so that touch is switched off during a real drag and not just after a
    // press.
    next.moveBy(0, thresholdPoints() + 1);
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getTouches()->count(), 0u);
    // The finger is still down, but its later moves and its release must no longer reach the
    // content.
    const float before = offsetY();
    next.moveBy(0, 20);
    next.release();
    EXPECT_FLOAT_EQ(offsetY(), before);
}
