/*
 * Exercises the window-independent half of the view: fitting a design resolution into a frame, and
 * turning reported touches into sets for a delegate. A stub view supplies the window-bound methods
 * with empty bodies, and the fixture connects it to a recorder that copies what each delivered set
 * contained. Tests then drive the view with frame sizes, policies and raw touch reports, and
 * compare scales, viewport, director size and recorded touches. The touch table and the director
 * are shared beyond one view, so the fixture must lift all touches after each test, and tests that
 * read the director's size set it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGSet.h"
#include "director/SGDirector.h"
#include "platform/GLTouchDelegate.h"
#include "platform/SGGLViewProtocol.h"
#include "platform/SGTouch.h"

using namespace sg;

namespace {

// The protocol without a window.
class HeadlessView : public SGGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// What one touch looked like when a set was delivered.
struct Seen {
    std::string phase;
    int slot;
    float x, y;
    bool right, hover;
};

class SetRecorder : public GLTouchDelegate {
public:
    void touchesBegan(SGSet* s, SGEvent*) override { record("began", s); }
    void touchesMoved(SGSet* s, SGEvent*) override { record("moved", s); }
    void touchesEnded(SGSet* s, SGEvent*) override { record("ended", s); }
    void touchesCancelled(SGSet* s, SGEvent*) override { record("cancelled", s); }

    // One entry per delegate call, so a call with an empty set shows up here though it adds
    // nothing to `seen`.
    std::vector<int> setSizes;
    std::vector<Seen> seen;
    // Touches the receiver decided to keep beyond the call.
    std::vector<SGTouch*> kept;
    bool keepTouches = false;

private:
    void record(const char* phase, SGSet* s)
    {
        setSizes.push_back(s->count());
        for (SGObject* object : *s) {
            auto* t = static_cast<SGTouch*>(object);
            seen.push_back({phase, t->getID(), t->getLocationInView().x, t->getLocationInView().y, t->isRightButton(),
                            t->isHover()});
            if (keepTouches) {
                // Each delivery takes its own reference, so one touch seen three times is listed
                // and retained three times; TearDown releases once per entry.
                t->retain();
                kept.push_back(t);
            }
        }
    }
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Setting the frame also makes the design size 1600 by 900, so tests that choose no design
        // resolution get touch coordinates equal to window pixels.
        view.setFrameSize(1600, 900);
        view.setTouchDelegate(&recorder);
    }

    void TearDown() override
    {
        // The touch table is shared by all views: leave no touch down.
        for (int id = 0; id < 64; ++id) {
            const float zero = 0;
            view.handleTouchesCancel(1, &id, &zero, &zero);
        }
        // This must follow the cancels: they are delivered to the recorder too, and while it keeps
        // touches it can add entries to `kept`.
        for (SGTouch* t : recorder.kept) {
            t->release();
        }
    }

    // These wrap a single touch as a report of length one, passing the addresses of the parameters
    // as the arrays.
    void begin(int id, float x, float y, int kind = kSGTouchKindLeft) { view.handleTouchesBegin(1, &id, &x, &y, kind); }
    void move(int id, float x, float y) { view.handleTouchesMove(1, &id, &x, &y); }
    void end(int id, float x, float y, int kind = kSGTouchKindLeft) { view.handleTouchesEnd(1, &id, &x, &y, kind); }

    HeadlessView view;
    SetRecorder recorder;
};

// One policy with the results expected for a requested design of 1024 by 768; `design` is the size
// after the policy has adjusted it.
struct PolicyCase {
    const char* name;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    SGSize design;
    SGRect viewport;
    SGSize visibleSize;
    SGPoint visibleOrigin;
};

TEST_F(ViewTest, DesignResolutionPoliciesOnA1600By900Frame)
{
    // The raw scales are 1600 / 1024 = 1.5625 and 900 / 768 = 1.171875. No border takes the
    // larger: the height becomes 768 * 1.5625 = 1200, so the viewport starts at (900 - 1200) / 2 =
    // -150 and 900 / 1.5625 = 576 points stay visible, from (768 - 576) / 2 = 96. Show all takes
    // the smaller: the width is 1200, leaving bars of 200. Fixed height widens the design to 1600
    // / 1.171875 = 1365.33, rounded up to 1366, which makes the viewport 0.78125 pixels too wide,
    // half of it on each side.
    const PolicyCase cases[] = {
        {"exact fit", kSGResolutionExactFit, 1.5625f, 1.171875f, SGSize(1024, 768), SGRect(0, 0, 1600, 900),
         SGSize(1024, 768), SGPoint(0, 0)},
        {"no border", kSGResolutionNoBorder, 1.5625f, 1.5625f, SGSize(1024, 768), SGRect(0, -150, 1600, 1200),
         SGSize(1024, 576), SGPoint(0, 96)},
        {"show all", kSGResolutionShowAll, 1.171875f, 1.171875f, SGSize(1024, 768), SGRect(200, 0, 1200, 900),
         SGSize(1024, 768), SGPoint(0, 0)},
        {"fixed height", kSGResolutionFixedHeight, 1.171875f, 1.171875f, SGSize(1366, 768),
         SGRect(-0.390625f, 0, 1600.78125f, 900), SGSize(1366, 768), SGPoint(0, 0)},
        {"fixed width", kSGResolutionFixedWidth, 1.5625f, 1.5625f, SGSize(1024, 576), SGRect(0, 0, 1600, 900),
         SGSize(1024, 576), SGPoint(0, 0)},
        {"unknown keeps both scales", kSGResolutionUnKnown, 1.5625f, 1.171875f, SGSize(1024, 768),
         SGRect(0, 0, 1600, 900), SGSize(1024, 768), SGPoint(0, 0)},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Also resets the design size, so an adjustment made by the previous policy cannot carry
        // over.
        view.setFrameSize(1600, 900);
        view.setDesignResolutionSize(1024, 768, c.policy);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, c.design.width);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, c.design.height);
        const SGRect& vp = view.getViewPortRect();
        EXPECT_FLOAT_EQ(vp.origin.x, c.viewport.origin.x);
        EXPECT_FLOAT_EQ(vp.origin.y, c.viewport.origin.y);
        EXPECT_FLOAT_EQ(vp.size.width, c.viewport.size.width);
        EXPECT_FLOAT_EQ(vp.size.height, c.viewport.size.height);
        EXPECT_FLOAT_EQ(view.getVisibleSize().width, c.visibleSize.width);
        EXPECT_FLOAT_EQ(view.getVisibleSize().height, c.visibleSize.height);
        EXPECT_FLOAT_EQ(view.getVisibleOrigin().x, c.visibleOrigin.x);
        EXPECT_FLOAT_EQ(view.getVisibleOrigin().y, c.visibleOrigin.y);
        EXPECT_EQ(view.getResolutionPolicy(), c.policy);
        // The director lays out in the (possibly adjusted) design size.
        EXPECT_FLOAT_EQ(SGDirector::sharedDirector()->getWinSize().width, c.design.width);
        EXPECT_FLOAT_EQ(SGDirector::sharedDirector()->getWinSize().height, c.design.height);
    }
}

TEST_F(ViewTest, ZeroDesignDimensionChangesNothing)
{
    view.setDesignResolutionSize(1024, 768, kSGResolutionShowAll);
    // Had either call been accepted, the policy would have changed and the viewport would start at
    // 0 instead of 200.
    view.setDesignResolutionSize(0, 768, kSGResolutionNoBorder);
    view.setDesignResolutionSize(1024, 0, kSGResolutionNoBorder);
    EXPECT_EQ(view.getResolutionPolicy(), kSGResolutionShowAll);
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.171875f);
    EXPECT_FLOAT_EQ(view.getViewPortRect().origin.x, 200);
}

TEST_F(ViewTest, FrameSizeSetsTheDesignSizeToo)
{
    view.setFrameSize(800, 600);
    EXPECT_FLOAT_EQ(view.getFrameSize().width, 800);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, 600);
}

TEST_F(ViewTest, AResizedFrameGetsItsDesignResolutionAgain)
{
    struct Case {
        const char* name;
        ResolutionPolicy policy;
        SGSize frame;
        SGSize design;  // expected after the resize
        float scale;
    };
    // Full screen: the scale is 1080 / 768 = 1.40625 and the width 1920 / 1.40625 = 1365.33,
    // rounded up to 1366. Show all at 800 by 900 takes the smaller of 0.78125 and 1.171875.
    const Case cases[] = {
        // The design height stays, the width follows the window's shape.
        {"fixed height, narrower window", kSGResolutionFixedHeight, SGSize(1200, 900), SGSize(1024, 768), 1.171875f},
        {"fixed height, full screen", kSGResolutionFixedHeight, SGSize(1920, 1080), SGSize(1366, 768), 1.40625f},
        {"show all keeps the design", kSGResolutionShowAll, SGSize(800, 900), SGSize(1024, 768), 0.78125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same frame, since the previous one left its resized frame
        // behind.
        view.setFrameSize(1600, 900);
        view.setDesignResolutionSize(1024, 768, c.policy);
        view.frameResized(c.frame.width, c.frame.height);
        EXPECT_FLOAT_EQ(view.getFrameSize().width, c.frame.width);
        EXPECT_FLOAT_EQ(view.getFrameSize().height, c.frame.height);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, c.design.width);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, c.design.height);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(SGDirector::sharedDirector()->getWinSize().width, c.design.width);
        EXPECT_FLOAT_EQ(SGDirector::sharedDirector()->getWinSize().height, c.design.height);
        // The viewport covers the new window.
        EXPECT_LE(view.getViewPortRect().size.width, c.frame.width + 1.0f);
        // The pixel of slack is for the rounded-up design: 1366 * 1.40625 is 1920.94 in a frame
        // 1920 wide.
        EXPECT_LE(view.getViewPortRect().size.height, c.frame.height + 1.0f);
    }
}

TEST_F(ViewTest, TheDesignHookChoosesForTheResizedFrameAndEmptyAreasAreIgnored)
{
    std::vector<SGSize> asked;
    // The hook runs after the new frame size is stored, so it can derive the design from
    // getFrameSize(). Here it picks half the frame, 640 by 360.
    view.setDesignHook([&asked](SGGLViewProtocol& v) {
        asked.push_back(v.getFrameSize());
        v.setDesignResolutionSize(v.getFrameSize().width / 2, v.getFrameSize().height / 2, kSGResolutionShowAll);
    });
    view.frameResized(1280, 720);
    view.frameResized(1280, 720);  // the size it has: nothing to do
    view.frameResized(0, 0);       // minimised
    view.frameResized(1280, -3);
    // One call for four reports: the repeated size and the areas without a positive width and
    // height never reach the hook.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(asked[0].width, 1280);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 640);
    EXPECT_FLOAT_EQ(SGDirector::sharedDirector()->getWinSize().height, 360);
    // The ignored reports leave the stored frame alone as well.
    EXPECT_FLOAT_EQ(view.getFrameSize().width, 1280);
}

TEST_F(ViewTest, ViewNameIgnoresEmptyAndKeeps49Bytes)
{
    view.setViewName("Velmorrans");
    view.setViewName(nullptr);
    view.setViewName("");
    EXPECT_STREQ(view.getViewName(), "Velmorrans");
    const std::string longName(80, 'n');
    view.setViewName(longName.c_str());
    EXPECT_EQ(std::string(view.getViewName()), longName.substr(0, 49));
}

TEST_F(ViewTest, WindowPixelsBecomeDesignPointsThroughTheViewport)
{
    view.setDesignResolutionSize(1024, 768, kSGResolutionShowAll);
    // The viewport starts at x = 200 with scale 1.171875, so (800, 450) becomes (512, 384) and
    // (1400, 900) becomes (1024, 768). The press at (100, 30) lies in the left bar and is still
    // delivered, with x = -85.33.
    const struct {
        float x, y;
    } presses[] = {{200, 0}, {800, 450}, {1400, 900}, {100, 30}};
    for (const auto& p : presses) {
        recorder.seen.clear();
        begin(0, p.x, p.y);
        // The end lies elsewhere than the press, which shows that an end carries its own position
        // through the same conversion.
        end(0, p.x + 12, p.y + 6);
        ASSERT_EQ(recorder.seen.size(), 2u);
        EXPECT_FLOAT_EQ(recorder.seen[0].x, (p.x - 200) / 1.171875f);
        EXPECT_FLOAT_EQ(recorder.seen[0].y, p.y / 1.171875f);
        EXPECT_FLOAT_EQ(recorder.seen[1].x, (p.x + 12 - 200) / 1.171875f);
        EXPECT_FLOAT_EQ(recorder.seen[1].y, (p.y + 6) / 1.171875f);
    }

    view.setDesignResolutionSize(1024, 768, kSGResolutionNoBorder);
    recorder.seen.clear();
    begin(0, 0, 0);
    EXPECT_FLOAT_EQ(recorder.seen[0].x, 0);
    // The viewport begins 150 pixels outside the frame, so the window's corner is at y = 96 in the
    // design, the visible origin of this policy.
    EXPECT_FLOAT_EQ(recorder.seen[0].y, 150 / 1.5625f);
}

TEST_F(ViewTest, FiveSlotsAreHandedOutLowestFirstAndReused)
{
    // Ids 10 to 14 take slots 0 to 4; 15 finds the table full.
    for (int id = 10; id < 16; ++id) {
        begin(id, 0, 0);
    }
    ASSERT_EQ(recorder.seen.size(), 5u) << "a sixth touch gets no slot and no dispatch";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(recorder.seen[i].slot, i);
    }
    recorder.seen.clear();
    move(15, 1, 1);
    end(15, 1, 1);
    EXPECT_EQ(recorder.seen.size(), 0u) << "the ignored touch stays ignored";

    // Id 12 came third and so held slot 2; the others stay down, which leaves 2 as the one slot
    // for id 20.
    end(12, 3, 3);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].slot, 2);
    begin(20, 4, 4);
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[1].slot, 2) << "the freed slot is the lowest free one";
}

TEST_F(ViewTest, SeveralTouchesInOneReportTravelInOneSet)
{
    const int ids[] = {7, 8, 7};
    const float xs[] = {1, 2, 3};
    const float ys[] = {1, 2, 3};
    view.handleTouchesBegin(3, ids, xs, ys, kSGTouchKindLeft);
    view.handleTouchesMove(3, ids, xs, ys);
    // The count of 2 leaves out the repeated id, so 7 and 8 are each ended once.
    view.handleTouchesEnd(2, ids, xs, ys, kSGTouchKindLeft);
    EXPECT_EQ(recorder.setSizes, (std::vector<int>{2, 2, 2})) << "a repeated id is down only once";
}

TEST_F(ViewTest, BeginOfATouchAlreadyDownChangesNothing)
{
    begin(3, 10, 10);
    begin(3, 50, 50);
    move(3, 20, 20);
    // Two records for three calls: the second begin was not delivered, and the touch kept its
    // slot.
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[1].phase, "moved");
    EXPECT_EQ(recorder.seen[1].slot, 0);
}

TEST_F(ViewTest, StrayMovesAreSkippedButStrayEndsStillReport)
{
    move(0, 1, 1);
    end(0, 1, 1);
    const float zero = 0;
    int id = 4;
    view.handleTouchesCancel(1, &id, &zero, &zero);
    // The move made no call at all, or there would be three entries. Receivers must therefore cope
    // with an empty set on end and cancel.
    EXPECT_EQ(recorder.setSizes, (std::vector<int>{0, 0})) << "ended and cancelled with empty sets";
}

TEST_F(ViewTest, KindFlagsFollowEveryUpdate)
{
    const struct {
        const char* name;
        int kind;
        bool right, hover;
    } kinds[] = {{"left", kSGTouchKindLeft, false, false},
                 {"right", kSGTouchKindRight, true, false},
                 {"hover", kSGTouchKindHover, false, true}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        recorder.seen.clear();
        begin(0, 5, 5, k.kind);
        // Moves are reported without a kind, so a right or hover touch loses its flag here and
        // gets it back from the kind passed to the end.
        move(0, 6, 6);
        end(0, 7, 7, k.kind);
        ASSERT_EQ(recorder.seen.size(), 3u);
        EXPECT_EQ(recorder.seen[0].right, k.right);
        EXPECT_EQ(recorder.seen[0].hover, k.hover);
        EXPECT_FALSE(recorder.seen[1].right) << "a move reports the left kind";
        EXPECT_FALSE(recorder.seen[1].hover);
        EXPECT_EQ(recorder.seen[2].right, k.right);
        EXPECT_EQ(recorder.seen[2].hover, k.hover);
    }
}

TEST_F(ViewTest, EndedTouchLivesOnOnlyWhereAReceiverKeptIt)
{
    recorder.keepTouches = true;
    begin(0, 10, 20);
    move(0, 30, 40);
    end(0, 50, 60);
    // One entry each for began, moved and ended, all for the same object.
    ASSERT_EQ(recorder.kept.size(), 3u);
    SGTouch* touch = recorder.kept[0];
    EXPECT_EQ(recorder.kept[2], touch) << "one object from begin to end";
    EXPECT_EQ(touch->retainCount(), 3u) << "only the receiver's references remain";
    EXPECT_FLOAT_EQ(touch->getStartLocationInView().x, 10);
    // The previous location is that of the move, one update before the end.
    EXPECT_FLOAT_EQ(touch->getPreviousLocationInView().x, 30);
    EXPECT_FLOAT_EQ(touch->getLocationInView().y, 60);

    begin(0, 1, 1);
    ASSERT_EQ(recorder.kept.size(), 4u);
    // Comparing addresses is meaningful because the old touch is still held; a freed one could
    // have its address used again.
    EXPECT_NE(recorder.kept[3], touch) << "every begin makes a new touch";
    EXPECT_FLOAT_EQ(recorder.kept[3]->getStartLocationInView().x, 1);
}

TEST_F(ViewTest, WithoutADelegateTouchesAreNotTracked)
{
    view.setTouchDelegate(nullptr);
    // No slot is taken without a delegate, so after the delegate returns the move belongs to an
    // unknown id and is skipped.
    begin(0, 1, 1);
    view.setTouchDelegate(&recorder);
    move(0, 2, 2);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(SGTouch, GLLocationFlipsTheYAxisOfTheWindowSize)
{
    // The director is shared and other tests change its size, so the height the flip relies on is
    // set here: 900 - 100 = 800.
    SGDirector::sharedDirector()->setWinSize(SGSize(1600, 900));
    auto* touch = new SGTouch();
    touch->setTouchInfo(0, 100, 100, kSGTouchKindLeft);
    EXPECT_FLOAT_EQ(touch->getLocation().x, 100);
    EXPECT_FLOAT_EQ(touch->getLocation().y, 800);
    touch->release();
}

}  // namespace
