/*
 * Checks how a text writer widget types its text over time. A widget is put on the harness scene
 * and given a text, the clock is advanced with tick, and the labels, opacities and parent are read
 * between steps. The ticks within a test add up, so each expectation depends on the total time
 * since writeText and not on the last step alone. The end of a run is seen either as the widget
 * leaving its parent or, when removal is turned off, as the text staying put.
 */
#include <gtest/gtest.h>

#include <string>

#include "labels/SGLabelBMFont.h"
#include "support/SGScreenHarness.h"
#include "ui/CCGTextWriterWidget.h"

namespace {

// The typing as a timeline: the director is stepped in fixed frames of 1/60 s
// and the labels are read at chosen moments.
class CCGTextWriterWidgetTest : public sgtest::ScreenTest {
protected:
    CCGTextWriterWidget* writer(int style = 0)
    {
        CCGTextWriterWidget* widget = CCGTextWriterWidget::create(sg::SGPoint(0, 0), style);
        scene->addChild(widget);
        return widget;
    }

    static std::string shown(CCGTextWriterWidget* widget) { return widget->getTextLabel()->getString(); }
};

TEST_F(CCGTextWriterWidgetTest, IntervalIsTheDurationSpreadOverTheTextCappedAtATenth)
{
    // 1.3 s over 26 characters gives 0.05 s each. Over 10 it would be 0.13 s, so the cap of 0.1 s
    // applies, and a length of 0 also yields the cap.
    EXPECT_DOUBLE_EQ(CCGTextWriterWidget::intervalFor(1.3, 26), 0.05);
    EXPECT_DOUBLE_EQ(CCGTextWriterWidget::intervalFor(1.3, 10), 0.1);
    EXPECT_DOUBLE_EQ(CCGTextWriterWidget::intervalFor(1.3, 0), 0.1);
    EXPECT_STREQ(CCGTextWriterWidget::fontForStyle(28), "fonts/font_kv2_table4_title.fnt");
    EXPECT_STREQ(CCGTextWriterWidget::fontForStyle(3), "fonts/kv2_body_small_blue.fnt");
    EXPECT_STREQ(CCGTextWriterWidget::fontForStyle(0), "fonts/font_kv2_modal_title.fnt");
    EXPECT_STREQ(CCGTextWriterWidget::fontForStyle(7), "fonts/font_kv2_modal_title.fnt");
}

TEST_F(CCGTextWriterWidgetTest, TypesOneCharacterPerIntervalThenFadesAndGoes)
{
    CCGTextWriterWidget* widget = writer();
    // The widget takes itself off the scene at the end, so this extra reference keeps it valid for
    // the last getParent check. The release at the end of the test balances it.
    widget->retain();
    widget->writeText("Velmora Gate");  // 12 characters at the 0.1 s cap
    EXPECT_DOUBLE_EQ(widget->getInterval(), 0.1);
    EXPECT_EQ(shown(widget), "");
    // The cursor label runs one character ahead of the text label: it holds the typed part, the
    // next character and an underscore.
    EXPECT_STREQ(widget->getCursorLabel()->getString(), "V_");
    tick(0.05f);
    EXPECT_GT(widget->getCursorLabel()->getOpacity(), 0) << "the cursor flashes during the first step";
    EXPECT_EQ(shown(widget), "");
    // 0.12 s in total, just past the first step at 0.1 s. The next tick makes 0.42 s, which is
    // four steps and so "Velm".
    tick(0.07f);
    EXPECT_EQ(shown(widget), "V");
    tick(0.3f);
    EXPECT_EQ(shown(widget), "Velm");
    EXPECT_STREQ(widget->getCursorLabel()->getString(), "Velmo_");
    EXPECT_FLOAT_EQ(widget->getContentSize().width, widget->getTextLabel()->getContentSize().width);
    tick(0.85f);  // 1.27 s: every character typed at 1.2 s
    EXPECT_EQ(shown(widget), "Velmora Gate");
    EXPECT_EQ(widget->getShownCount(), 12);
    EXPECT_NE(widget->getParent(), nullptr);
    // 2.67 s in total, about 1.47 s after the last character: the fade has begun but the widget
    // still has its parent.
    tick(1.4f);
    EXPECT_LT(widget->getTextLabel()->getOpacity(), 255) << "fading after 1.4 s";
    EXPECT_NE(widget->getParent(), nullptr);
    tick(0.6f);  // past 1.9 s after the last character
    EXPECT_EQ(widget->getParent(), nullptr);
    widget->release();
}

TEST_F(CCGTextWriterWidgetTest, ALongTextTakesExactlyTheDurationAndCanStay)
{
    CCGTextWriterWidget* widget = writer(28);
    widget->setDuration(1.3);
    widget->setRemovedWhenDone(false);
    const std::string text(26, 'x');
    widget->writeText(text);
    EXPECT_DOUBLE_EQ(widget->getInterval(), 0.05);
    // 1.2 s at 0.05 s a character is about 24 of the 26. The next tick brings the total to 1.35 s,
    // past the full 1.3 s.
    tick(1.2f);
    EXPECT_LT(widget->getShownCount(), 26);
    tick(0.15f);
    EXPECT_EQ(shown(widget), text);
    tick(3.0f);
    EXPECT_EQ(widget->getParent(), scene);
    EXPECT_EQ(shown(widget), text);
    EXPECT_EQ(widget->getTextLabel()->getOpacity(), 255);
    EXPECT_EQ(widget->getCursorLabel()->getOpacity(), 0);
}

TEST_F(CCGTextWriterWidgetTest, AnEmptyTextFlashesTheCursorOnceAndFinishes)
{
    CCGTextWriterWidget* widget = writer();
    widget->retain();
    widget->writeText("");
    EXPECT_STREQ(widget->getCursorLabel()->getString(), "_");
    tick(0.12f);
    // The count goes up for the single cursor step although there is no character to show, so here
    // it is 1 while the text stays empty.
    EXPECT_EQ(widget->getShownCount(), 1);
    EXPECT_EQ(shown(widget), "");
    tick(2.0f);
    EXPECT_EQ(widget->getParent(), nullptr);
    widget->release();
}

}  // namespace
