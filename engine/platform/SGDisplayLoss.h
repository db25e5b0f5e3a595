#pragma once

struct _XDisplay;

namespace sg {

// What the program does when its X display goes away under it (the session
// closed, the X server stopped): Xlib's own answer is to call exit, whose
// handlers then tear the window down through the dead connection and wait
// on it for ever. While a scope lives, losing the display instead writes a
// line to standard error, runs the application's last-chance hook (the
// running game is committed as on a normal quit) and ends the process at once
// with kDisplayLostExitCode, without another call on the display. The hook
// runs once: a second loss inside it ends the process straight away.
// Nothing happens on displays other than X (the handler is never called).
class SGDisplayLossScope {
public:
    static constexpr int kDisplayLostExitCode = 3;

    SGDisplayLossScope();
    ~SGDisplayLossScope();
    SGDisplayLossScope(const SGDisplayLossScope&) = delete;
    SGDisplayLossScope& operator=(const SGDisplayLossScope&) = delete;

private:
    // Xlib's handler before this scope, put back after it.
    int (*m_previous)(_XDisplay*);
};

}  // namespace sg
