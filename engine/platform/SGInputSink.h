#pragma once

namespace sg {

// Where the input translator sends everything that is not a touch: keys to
// the keyboard and keypad dispatchers, typed text to the text-input
// dispatcher, mouse capture to the window, and the window's life events to
// the application and the director. The window implements it; tests record.
class SGInputSink {
public:
    virtual ~SGInputSink() = default;

    // A key code (virtual-key numbering, plus 287/288 for the wheel).
    virtual void dispatchKey(int keyCode, bool pressed) = 0;
    // The keypad's back message.
    virtual void dispatchBack() = 0;
    virtual void insertText(const char* text, int length) = 0;
    virtual void deleteBackward() = 0;

    // Keep pointer events coming while a button touch is held, even outside
    // the window.
    virtual void setMouseCapture(bool captured) = 0;

    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // The user asked to close the window.
    virtual void closeRequested() = 0;
    // The window's client area changed to width x height pixels.
    virtual void windowResized(int width, int height) = 0;
};

}  // namespace sg
