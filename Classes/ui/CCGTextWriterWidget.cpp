/*
 * Reveals a string byte by byte in one label while a second label beneath it flashes the next
 * character and an underscore. writeText resets the state and starts a chain in which
 * scheduleNextStep waits one interval and typeNextCharacter reveals one more byte, then schedules
 * again until the text is out. The steps share text, shownCount and interval, so writeText sets
 * these before it starts the chain.
 */
#include "ui/CCGTextWriterWidget.h"

#include <algorithm>

#include "actions/SGActionInterval.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "labels/SGLabelBMFont.h"

using sg::SGPoint;

CCGTextWriterWidget* CCGTextWriterWidget::create(SGPoint point, int style)
{
    auto* widget = new CCGTextWriterWidget();
    if (!widget->initWithStyle(point, style)) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

const char* CCGTextWriterWidget::fontForStyle(int style)
{
    if (style == 28) {
        return "fonts/font_kv2_table4_title.fnt";
    }
    if (style == 3) {
        return "fonts/kv2_body_small_blue.fnt";
    }
    return "fonts/font_kv2_modal_title.fnt";
}

double CCGTextWriterWidget::intervalFor(double seconds, size_t length)
{
    // Guards the division. An empty text still gets one step, which goes straight to the ending.
    if (length == 0) {
        return kMaxInterval;
    }
    // With 1.3 seconds, 26 bytes take 0.05 each. Ten bytes would take 0.13 each, so the cap of 0.1
    // applies and the text finishes early.
    return std::min(seconds / static_cast<double>(length), kMaxInterval);
}

bool CCGTextWriterWidget::initWithStyle(SGPoint /*point*/, int style)
{
    if (!SGNode::init()) {
        return false;
    }
    initialised = true;
    const char* font = fontForStyle(style);
    textLabel = createLabel("", 0.0f, -1, font);
    cursorLabel = createLabel("", 0.0f, -1, font);
    if (textLabel == nullptr || cursorLabel == nullptr) {
        return false;
    }
    // Both labels share font, anchor and position, so the typed text covers the same characters in
    // the cursor label and just the part ahead shows.
    textLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    textLabel->setPosition(SGPoint(0.0f, 0.0f));
    cursorLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    cursorLabel->setPosition(SGPoint(0.0f, 0.0f));
    addChild(textLabel, 11);
    addChild(cursorLabel, 10);
    setContentSize(textLabel->getContentSize());
    return true;
}

void CCGTextWriterWidget::scheduleNextStep()
{
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(static_cast<float>(interval)),
                                     sg::SGCallFunc::create(this, callfunc_selector(CCGTextWriterWidget::typeNextCharacter)),
                                     nullptr));
}

void CCGTextWriterWidget::flashCursor()
{
    // For "abc" with nothing shown yet this gives "a_". Past the end substr stops at the last
    // byte.
    cursorLabel->setString((text.substr(0, static_cast<size_t>(shownCount) + 1) + "_").c_str());
    // The two fades take 0.8 of an interval together, so a flash ends before the next step starts
    // another.
    const float half = static_cast<float>(0.4 * interval);
    cursorLabel->runAction(sg::SGSequence::create(sg::SGFadeIn::create(half), sg::SGFadeOut::create(half), nullptr));
}

void CCGTextWriterWidget::writeText(std::string value)
{
    textLabel->setString("");
    cursorLabel->setString("");
    cursorLabel->setOpacity(0);
    text = std::move(value);
    shownCount = 0;
    interval = intervalFor(duration, text.size());
    scheduleNextStep();
    flashCursor();
}

void CCGTextWriterWidget::typeNextCharacter()
{
    ++shownCount;
    textLabel->setString(text.substr(0, static_cast<size_t>(shownCount)).c_str());
    setContentSize(textLabel->getContentSize());
    if (static_cast<size_t>(shownCount) < text.size()) {
        flashCursor();
        scheduleNextStep();
        return;
    }
    cursorLabel->runAction(
        sg::SGSequence::create(sg::SGDelayTime::create(kLingerSeconds), sg::SGFadeOut::create(kFadeSeconds), nullptr));
    if (removedWhenDone) {
        textLabel->runAction(sg::SGSequence::create(sg::SGDelayTime::create(kLingerSeconds),
                                                    sg::SGFadeOut::create(kFadeSeconds), nullptr));
        // The widget waits 1.9 seconds, the linger plus the fade, so it leaves the tree when its
        // text has faded out.
        runAction(sg::SGSequence::create(sg::SGDelayTime::create(kLingerSeconds + kFadeSeconds),
                                         sg::SGRemoveSelf::create(true), nullptr));
    }
}
