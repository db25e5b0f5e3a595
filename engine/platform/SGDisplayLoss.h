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

    // From the program's first connection to its display on: a lost display
    // ends the process as above for the rest of its life, scopes or not,
    // whether the program first reads the close or writes to the closed
    // connection (broken pipes are ignored from then on: a write to one fails).
    // Called again, it only makes sure the handler is still in place (the
    // video system's start-up may have put its own there).
    static void watchFromNowOn();

private:
    // Xlib's handler before this scope, put back after it.
    int (*m_previous)(_XDisplay*);
};

// For the window's creation, while the display may go away under the GL
// driver: its calls on a dead connection may take bad replies for good ones
// and fault. A memory fault (SIGSEGV, SIGBUS) inside the scope while the
// display the process reached no longer takes connections is the display's loss, told and ended
// with kDisplayLostExitCode as above; any other fault goes on to the handler
// in place before the scope (the crash report).
class SGDisplayStartScope {
public:
    SGDisplayStartScope();
    ~SGDisplayStartScope();
    SGDisplayStartScope(const SGDisplayStartScope&) = delete;
    SGDisplayStartScope& operator=(const SGDisplayStartScope&) = delete;

    // Whether the X display named by the DISPLAY variable (a local one) no
    // longer takes connections though this process connected to it; false
    // when it does, when the process never reached it (no server there, or
    // one gone before the first connection: not a loss), or when it cannot
    // be told (a display over the network, none named).
    static bool displayIsGone();
    // This process's connection to its X display came up (the video system
    // started on it): from now on a display that takes no connections was lost.
    // With the connection's descriptor (known once a window exists), the loss
    // is told by that connection closing instead.
    static void noteDisplayAnswered(int connection = -1);
    // Ends the process as a lost display does, with the message naming the
    // display the DISPLAY variable names.
    [[noreturn]] static void endForLostDisplay();
};

}  // namespace sg
