/*
 * Drives a slider with simulated pointer input and checks the value it stores, the events it sends
 * and the way its three sprites are laid out. The fixture puts the slider above a layer that
 * counts the touches it gets, so a test can tell whether the slider claimed a press or let it
 * through. A recorder registered on the slider notes its value at each value-changed event. With a
 * 200-point track for the range 0 to 100, half the distance in points from the left end is the
 * value.
 */
#include "extensions/SGControlSlider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/extensions/WidgetsTestSupport.h"
#include "nodes/SGLayer.h"

namespace sg::widgettest {
namespace {

using namespace extension;
using sgtest::TouchDriver;

// Records the slider's value at every value-changed event.
class ValueRecorder : public SGObject {
public:
    void onValueChanged(SGObject* sender, SGControlEvent event)
    {
        EXPECT_EQ(event, kSGControlEventValueChanged);
        values.push_back(static_cast<SGControlSlider*>(sender)->getValue());
    }
    std::vector<float> values;
};

// Claims whatever reaches it, to show what the slider left.
class FloorLayer : public SGLayer {
public:
    // Returning true claims the touch, and the counter goes up by one for each press the slider
    // did not take.
    bool sgTouchBegan(SGTouch*, SGEvent*) override
    {
        ++claimed;
        return true;
    }
    int claimed = 0;
};

// A slider built as the game's widget factory builds one: a 200-point track
// and progress bar, a 20 x 30 thumb, range 0..100, centred at (400, 300),
// so that x 300 of the window is the left end of the track.
class SliderTest : public WidgetFixture {
protected:
    static constexpr float kLeft = 300.0f;
    static constexpr float kY = 300.0f;

    void SetUp() override
    {
        WidgetFixture::SetUp();
        floor = new FloorLayer();
        floor->init();
        floor->setTouchMode(kSGTouchesOneByOne);
        floor->setTouchEnabled(true);
        floor->autorelease();
        scene->addChild(floor, -1);

        background = sprite(200, 20);
        progress = sprite(200, 20);
        thumb = sprite(20, 30);
        slider = SGControlSlider::create(background, progress, thumb);
        ASSERT_NE(slider, nullptr);
        // A new slider has the range 0 to 1 and an allowed maximum of 0. The allowed maximum has
        // to be raised along with the range, or dragging would stay stuck at 0.
        slider->setMaximumValue(100);
        slider->setMinimumValue(0);
        slider->setMaximumAllowedValue(100);
        slider->setMinimumAllowedValue(0);
        // Setting a value sends an event even when nothing changes, so this comes before the
        // recorder is registered and leaves its list empty.
        slider->setValue(0);
        // The lower number is asked first, which puts the slider ahead of the floor layer.
        slider->setTouchPriority(-128);
        slider->setPosition(SGPoint(400, 300));
        // The control does not retain its targets. The recorder is a member of the fixture and so
        // outlives the test body.
        slider->addTargetWithActionForControlEvents(&recorder, sgcontrol_selector(ValueRecorder::onValueChanged),
                                                    kSGControlEventValueChanged);
        scene->addChild(slider);
        frame();
    }

    ValueRecorder recorder;
    FloorLayer* floor = nullptr;
    SGSprite* background = nullptr;
    SGSprite* progress = nullptr;
    SGSprite* thumb = nullptr;
    SGControlSlider* slider = nullptr;
};

TEST_F(SliderTest, BuiltFromThreeSpritesAroundTheTrack)
{
    // The size takes the larger of each dimension: the track's width of 200 and the thumb's height
    // of 30. Half that height is the 15 at which the three sprites are centred.
    EXPECT_TRUE(slider->getContentSize().equals(SGSize(200, 30)));
    EXPECT_FALSE(slider->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(background->getPosition().equals(SGPoint(100, 15)));
    // Anchored at its left edge, the progress bar can grow to the right from the start of the
    // track.
    EXPECT_TRUE(progress->getAnchorPoint().equals(SGPoint(0, 0.5f)));
    EXPECT_TRUE(progress->getPosition().equals(SGPoint(0, 15)));
    EXPECT_TRUE(thumb->getPosition().equals(SGPoint(0, 15)));
    EXPECT_EQ(thumb->getParent(), slider);
    EXPECT_EQ(slider->getThumbSprite(), thumb);
    EXPECT_FLOAT_EQ(slider->getMaximumAllowedValue(), 100);
    EXPECT_EQ(SGControlSlider::create(background, nullptr, thumb), nullptr);
}

TEST_F(SliderTest, DraggingMapsTheTrackOntoTheRange)
{
    // Positions are relative to the left end of the track. In the third case the press at 100
    // gives 50, the moves to 250 and -40 are held at 100 and 0, the move to 150 gives 75, and the
    // release sends 75 once more.
    struct Case {
        const char* name;
        float pressX;
        std::vector<float> moves;
        std::vector<float> expected;  // value at each event: press, moves, release
    };
    const Case cases[] = {
        {"press a quarter along", 50, {}, {25, 25}},
        {"press on the left edge of the widened box", -10, {}, {0, 0}},
        {"drag past both ends", 100, {250, -40, 150}, {50, 100, 0, 75, 75}},
        {"press at the right end", 200, {}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slider and recorder are shared by all cases, so events of the case before are
        // dropped first.
        recorder.values.clear();
        TouchDriver mouse;
        mouse.begin(kLeft + c.pressX, kY);
        EXPECT_TRUE(slider->isSelected());
        EXPECT_EQ(thumb->getColor().r, 166) << "the held thumb is grey";
        for (float x : c.moves) {
            mouse.moveTo(kLeft + x, kY + 40);  // leaving the track vertically does not matter
            frame();
        }
        mouse.end();
        EXPECT_FALSE(slider->isSelected());
        EXPECT_EQ(thumb->getColor().r, 255);
        // The vectors are compared with exact float equality. The cases keep to quarters of the
        // track, whose values have no rounding error.
        EXPECT_EQ(recorder.values, c.expected);
        EXPECT_EQ(floor->claimed, 0);
    }
}

TEST_F(SliderTest, AllowedRangeLimitsDraggingButNotSetValue)
{
    slider->setMinimumAllowedValue(10);
    slider->setMaximumAllowedValue(90);
    TouchDriver mouse;
    mouse.begin(kLeft + 100, kY);
    // This point stands for -25 on the track and is raised to the allowed minimum of 10. The later
    // move to 300 stands for 150 and is cut to 90.
    mouse.moveTo(kLeft - 50, kY);
    EXPECT_FLOAT_EQ(slider->getValue(), 10);
    mouse.moveTo(kLeft + 300, kY);
    EXPECT_FLOAT_EQ(slider->getValue(), 90);
    mouse.end();
    slider->setValue(0);
    EXPECT_FLOAT_EQ(slider->getValue(), 0);

    // An inverted allowed range: the allowed minimum wins.
    slider->setMinimumAllowedValue(60);
    slider->setMaximumAllowedValue(40);
    // A press at 10 stands for 5, which lies below both limits, so the result of 60 comes from the
    // allowed minimum and not from the maximum of 40.
    mouse.click(kLeft + 10, kY);
    EXPECT_FLOAT_EQ(slider->getValue(), 60);
}

TEST_F(SliderTest, FreshSliderOnlyDragsToZero)
{
    SGControlSlider* fresh = SGControlSlider::create(sprite(100, 10), sprite(100, 10), sprite(10, 10));
    fresh->setPosition(SGPoint(400, 100));
    scene->addChild(fresh);
    EXPECT_FLOAT_EQ(fresh->getMinimumValue(), 0);
    EXPECT_FLOAT_EQ(fresh->getMaximumValue(), 1);
    EXPECT_FLOAT_EQ(fresh->getMaximumAllowedValue(), 0);
    TouchDriver mouse;
    // The track runs from 350 to 450, so this press stands for 0.9 and the move for 1. Both are
    // cut to the allowed maximum of 0, while setValue below is bound by the range alone.
    mouse.begin(440, 100);
    mouse.moveTo(450, 100);
    EXPECT_FLOAT_EQ(fresh->getValue(), 0);
    mouse.end();
    fresh->setValue(0.5f);
    EXPECT_FLOAT_EQ(fresh->getValue(), 0.5f);
}

TEST_F(SliderTest, RangeSettersKeepTheRangeOpenAndReclampTheValue)
{
    // A setter that would close the range moves the other end by 1. In the first case the maximum
    // of 5 pulls the value from 30 to 5, then the minimum of 5 pushes the maximum to 6. In the
    // second the maximum of 0 meets the minimum and pushes it to -1.
    struct Case {
        const char* name;
        float minimum, maximum;  // applied in this order through the setters
        bool minimumFirst;
        float expectMin, expectMax, expectValue;
    };
    const Case cases[] = {
        {"minimum onto the maximum", 5, 5, false, 5, 6, 5},
        {"maximum onto the minimum", 0, 0, true, -1, 0, 0},
        {"range above the value", 40, 60, true, 40, 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order also works from what an earlier case left behind. After the range -1 to 0, a
        // minimum of 0 first pushes the maximum to 1, and the next call then opens it to 100.
        slider->setMinimumValue(0);
        slider->setMaximumValue(100);
        slider->setValue(30);
        if (c.minimumFirst) {
            slider->setMinimumValue(c.minimum);
            slider->setMaximumValue(c.maximum);
        } else {
            slider->setMaximumValue(c.maximum);
            slider->setMinimumValue(c.minimum);
        }
        EXPECT_FLOAT_EQ(slider->getMinimumValue(), c.expectMin);
        EXPECT_FLOAT_EQ(slider->getMaximumValue(), c.expectMax);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expectValue);
    }
}

TEST_F(SliderTest, SetValueClampsLaysOutAndAlwaysSendsTheEvent)
{
    struct Case {
        float value;
        float stored;
        float thumbX;
    };
    // The second case stores the 100 that the first one already left, which shows that an
    // unchanged value still sends its event. For 37.5 the thumb stands at 37.5 / 100 * 200 = 75.
    const Case cases[] = {{150, 100, 200}, {100, 100, 200}, {-5, 0, 0}, {37.5f, 37.5f, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        recorder.values.clear();
        slider->setValue(c.value);
        EXPECT_FLOAT_EQ(slider->getValue(), c.stored);
        EXPECT_EQ(recorder.values, std::vector<float>{c.stored});
        EXPECT_FLOAT_EQ(thumb->getPositionX(), c.thumbX);
        EXPECT_FLOAT_EQ(thumb->getPositionY(), 15);
        // The texture rectangle shrinks together with the content size, so the bar is cropped at
        // the thumb and not squeezed.
        EXPECT_FLOAT_EQ(progress->getTextureRect().size.width, c.thumbX);
        EXPECT_FLOAT_EQ(progress->getContentSize().width, c.thumbX);
    }
}

TEST_F(SliderTest, DisabledSliderIsDimmedAndClaimsNothing)
{
    slider->setEnabled(false);
    EXPECT_EQ(thumb->getOpacity(), 128);
    EXPECT_EQ(slider->getState(), kSGControlStateDisabled);
    TouchDriver mouse;
    mouse.click(kLeft + 100, kY);
    // The press fell through to the layer below, which is the proof that the disabled slider did
    // not claim it.
    EXPECT_EQ(floor->claimed, 1);
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
    slider->setEnabled(true);
    EXPECT_EQ(thumb->getOpacity(), 255);
}

TEST_F(SliderTest, HoverAndTouchesOffTheSliderLeaveIt)
{
    recorder.values.clear();
    TouchDriver hover(kSGTouchKindHover);
    hover.click(kLeft + 100, kY);
    TouchDriver mouse;
    // The slider is 30 high around its centre, so it ends 15 points above it.
    mouse.click(kLeft + 100, kY + 16);   // just above the thumb's height
    // The touch area reaches half a thumb, 10 points, beyond the left end. A press at -10 still
    // counts, as the dragging cases show, and one at -11 does not.
    mouse.click(kLeft - 11, kY);         // left of the widened box
    slider->setVisible(false);
    mouse.click(kLeft + 100, kY);
    EXPECT_TRUE(recorder.values.empty());
    // One for the hover click, one above, one to the left and one on the hidden slider.
    EXPECT_EQ(floor->claimed, 4);
}

TEST_F(SliderTest, RightButtonDragsLikeTheLeft)
{
    TouchDriver right(kSGTouchKindRight);
    right.begin(kLeft + 20, kY);
    right.moveTo(kLeft + 180, kY);
    right.end();
    EXPECT_FLOAT_EQ(slider->getValue(), 90);
}

TEST_F(SliderTest, CancelledTouchLeavesTheSliderHeldUntilALaterRelease)
{
    TouchDriver mouse;
    mouse.begin(kLeft + 60, kY);
    // Cancelling does not clear the held state, so the thumb stays grey until a release comes
    // through.
    mouse.cancel();
    EXPECT_TRUE(slider->isSelected());
    EXPECT_EQ(thumb->getColor().r, 166);
    // The new press is accepted although the slider is still marked as held, and its release
    // clears the mark. The value follows the press: 120 / 200 * 100 = 60.
    mouse.click(kLeft + 120, kY);
    EXPECT_FALSE(slider->isSelected());
    EXPECT_FLOAT_EQ(slider->getValue(), 60);
}

TEST_F(SliderTest, RemovedHandlerHearsNoMore)
{
    slider->removeTargetWithActionForControlEvents(&recorder, sgcontrol_selector(ValueRecorder::onValueChanged),
                                                   kSGControlEventValueChanged);
    recorder.values.clear();
    TouchDriver mouse;
    mouse.click(kLeft + 100, kY);
    EXPECT_FLOAT_EQ(slider->getValue(), 50);
    EXPECT_TRUE(recorder.values.empty());
}

}  // namespace
}  // namespace sg::widgettest
