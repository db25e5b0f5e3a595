#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "nodes/SGNode.h"
#include "ui/CCGInterfaceBuilder.h"

namespace sg {
class SGLabelBMFont;
}

// Types a caption one character (byte) at a time with a flashing underscore
// ahead of it, then, unless told to keep it, fades it and removes itself.
// The whole sequence runs on the widget's own actions.
class CCGTextWriterWidget : public sg::SGNode, public CCGInterfaceBuilder {
public:
    static constexpr double kMaxInterval = 0.1;
    static constexpr float kLingerSeconds = 1.4f;
    static constexpr float kFadeSeconds = 0.5f;

    CCGTextWriterWidget() = default;
    ~CCGTextWriterWidget() override = default;

    // Autoreleased; null when init fails. The point is not used: callers
    // place the widget themselves.
    static CCGTextWriterWidget* create(sg::SGPoint point, int style);

    virtual bool initWithStyle(sg::SGPoint point, int style);
    virtual bool isInitialised() { return initialised; }
    virtual void setInitialised(bool value) { initialised = value; }
    virtual double getDuration() { return duration; }
    virtual void setDuration(double seconds) { duration = seconds; }
    virtual bool isRemovedWhenDone() { return removedWhenDone; }
    virtual void setRemovedWhenDone(bool value) { removedWhenDone = value; }
    virtual std::string getText() { return text; }
    virtual void setText(std::string value) { text = std::move(value); }
    virtual int getShownCount() { return shownCount; }
    virtual void setShownCount(int count) { shownCount = count; }
    virtual double getInterval() { return interval; }
    virtual void setInterval(double seconds) { interval = seconds; }
    virtual sg::SGLabelBMFont* getTextLabel() { return textLabel; }
    virtual void setTextLabel(sg::SGLabelBMFont* label) { textLabel = label; }
    virtual sg::SGLabelBMFont* getCursorLabel() { return cursorLabel; }
    virtual void setCursorLabel(sg::SGLabelBMFont* label) { cursorLabel = label; }

    void writeText(std::string value);
    void typeNextCharacter();

    // The font of a style.
    static const char* fontForStyle(int style);
    // The time per character for a text length and a duration.
    static double intervalFor(double duration, size_t length);

private:
    void flashCursor();
    void scheduleNextStep();

    bool initialised = false;
    double duration = 1.3;
    bool removedWhenDone = true;
    std::string text;
    int shownCount = 0;
    double interval = 0.16;
    // Children of the widget, owned by its node tree.
    sg::SGLabelBMFont* textLabel = nullptr;
    sg::SGLabelBMFont* cursorLabel = nullptr;
};
