#pragma once

#include <cstddef>
#include <string>

#include <cstdint>
#include <functional>

#include "platform/SGApplicationProtocol.h"
#include "platform/SGFramePacer.h"

namespace sg {

// The application object: the game's delegate derives from it. `run` owns the
// process until the window is gone: it empties the event queue, then runs one
// director frame whenever more than one animation interval has passed since
// the previous frame started, and sleeps 1 ms otherwise.
class SGApplication : public SGApplicationProtocol {
public:
    // Registers this as the one application of the process.
    SGApplication();
    ~SGApplication() override;
    SGApplication(const SGApplication&) = delete;
    SGApplication& operator=(const SGApplication&) = delete;

    // The registered application, null before construction and after
    // destruction.
    static SGApplication* sharedApplication();

    // Stores the interval as performance-counter ticks.
    void setAnimationInterval(double interval) override;
    sgLanguageType getCurrentLanguage() override;
    int getTargetPlatform() override;

    // The loop. Answers the exit code posted with the quit message, or 0 when
    // the launch hook answers false (the window is then never shown). While
    // it runs, SIGTERM and SIGHUP close the window as its close button does,
    // and a lost display ends the process after the last-chance hook
    // (SGDisplayLossScope).
    virtual int run();

    int64_t getAnimationIntervalTicks() const { return m_pacer.getInterval(); }

    // What one frame is: the director's main loop unless replaced (tests run
    // the loop without a director).
    using FrameHandler = std::function<void()>;
    void setFrameHandler(FrameHandler handler);

    // Asks the loop to leave on its next pass with this exit code; the window
    // posts 0 when it is destroyed.
    static void postQuitMessage(int exitCode);

    // The engine's language for a locale's ISO 639 language code ("en",
    // "pt_BR"...); unknown languages are English.
    static sgLanguageType languageFromCode(const char* code);

    // Shows the text in a box of the desktop's own, without a window of the
    // program's: for what stops the program before its window exists.
    // Returns at once where no display can be opened.
    static void showBoxWithoutWindow(const char* text, const char* title);
    // The text broken at spaces into lines of at most `columns` characters
    // (a longer word stands alone): the desktop's box draws one line as it
    // comes, past the screen's edges.
    static std::string boxLines(const std::string& text, std::size_t columns);

private:
    void runFrame();

    SGFramePacer m_pacer;
    FrameHandler m_frameHandler;
};

}  // namespace sg
