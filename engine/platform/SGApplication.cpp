#include "platform/SGApplication.h"

#include <algorithm>

#include <SDL.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <iterator>

#include "base/SGCallbackFailure.h"
#include "base/SGEndAsked.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "director/SGMessageBox.h"
#include "platform/SGClock.h"
#include "platform/SGDisplayLoss.h"
#include "platform/SGGLView.h"

namespace sg {

namespace {

SGApplication* s_sharedApplication = nullptr;

// The quit message: process-wide, like the thread's message queue it stands
// for.
bool s_quitPosted = false;
int s_quitCode = 0;

// The signals that ask a program to end normally: the system's shutdown and
// the closed terminal. Each is turned into a close of the window on the
// loop's next pass, so the game ends as if its window had been closed.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
volatile std::sig_atomic_t s_endSignal = 0;

void onEndSignal(int signal)
{
    s_endSignal = signal;
    sgNoteEndAsked();
}

// Installs the end-signal handlers for the life of the loop and puts the
// previous ones back after it.
class EndSignalScope {
public:
    EndSignalScope()
    {
        s_endSignal = 0;
        sgClearEndAsked();
        struct sigaction action {};
        action.sa_handler = &onEndSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
            sigaction(kEndSignals[i], &action, &m_previous[i]);
        }
    }
    ~EndSignalScope()
    {
        for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
            sigaction(kEndSignals[i], &m_previous[i], nullptr);
        }
    }
    EndSignalScope(const EndSignalScope&) = delete;
    EndSignalScope& operator=(const EndSignalScope&) = delete;

private:
    struct sigaction m_previous[std::size(kEndSignals)] {};
};

// Wide enough for a sentence, narrow enough for the smallest screen.
constexpr std::size_t kBoxColumns = 72;

void presentWithSDL(const char* text, const char* title)
{
    const std::string lines = SGApplication::boxLines(text != nullptr ? text : "", kBoxColumns);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, lines.c_str(), nullptr);
}

}  // namespace

SGApplication::SGApplication()
{
    s_sharedApplication = this;
    // GL start-up failures are shown to the user, not only logged.
    SGSetMessageBoxPresenter(&presentWithSDL);
}

SGApplication::~SGApplication()
{
    if (s_sharedApplication == this) {
        s_sharedApplication = nullptr;
        SGSetMessageBoxPresenter(nullptr);
    }
}

SGApplication* SGApplication::sharedApplication()
{
    return s_sharedApplication;
}

void SGApplication::setAnimationInterval(double interval)
{
    m_pacer.setInterval(SGClock::ticksForSeconds(interval, SGClock::frequency()));
}

int SGApplication::getTargetPlatform()
{
    return kSGTargetDesktop;
}

void SGApplication::setFrameHandler(FrameHandler handler)
{
    m_frameHandler = std::move(handler);
}

void SGApplication::postQuitMessage(int exitCode)
{
    s_quitPosted = true;
    s_quitCode = exitCode;
}

void SGApplication::runFrame()
{
    if (m_frameHandler) {
        m_frameHandler();
    } else {
        SGDirector::sharedDirector()->mainLoop();
    }
}

int SGApplication::run()
{
    // The emulator control window and the system timer resolution of other
    // desktops have no counterpart here: SDL_Delay(1) already sleeps about a
    // millisecond.
    // A quit posted before this loop began (a window ended earlier) is not
    // this loop's.
    s_quitPosted = false;
    m_pacer.reset(static_cast<int64_t>(SGClock::counter()));

    if (!applicationDidFinishLaunching()) {
        return 0;
    }

    SGGLView* view = SGGLView::sharedOpenGLView();
    if (view == nullptr) {
        SGLog("No window could be opened: %s", SDL_GetError());
        return 1;
    }
    view->centerWindow();
    view->show();

    const EndSignalScope endSignals;
    // Set once the window holds its display connection, so that no handler
    // of the video system's start-up replaces it.
    const SGDisplayLossScope displayLoss;
    for (;;) {
        if (s_quitPosted) {
            break;
        }
        if (s_endSignal != 0) {
            s_endSignal = 0;
            if (SGGLView* current = SGGLView::sharedOpenGLViewIfAny()) {
                current->closeRequested();
            }
        }
        // Input first: a frame runs only once the queue is empty.
        SDL_Event event;
        // A failure the program recovers from, met by an event or a frame
        // outside the callbacks the engine guards, is offered to the
        // program's handlers here: taken, the loop goes on with the next.
        if (SDL_PollEvent(&event) != 0) {
            if (SGGLView* current = SGGLView::sharedOpenGLViewIfAny()) {
                SGGuardedCallback([current, &event] { current->handleEvent(event); });
            }
            continue;
        }
        if (SGGLView* current = SGGLView::sharedOpenGLViewIfAny()) {
            SGGuardedCallback([current] { current->updateInput(); });
        }
        if (m_pacer.shouldRunFrame(static_cast<int64_t>(SGClock::counter()))) {
            SGGuardedCallback([this] { runFrame(); });
        } else {
            SDL_Delay(1);
        }
    }

    s_quitPosted = false;
    return s_quitCode;
}

// ---------------------------------------------------------------------------
// Language

void SGApplication::showBoxWithoutWindow(const char* text, const char* title)
{
    presentWithSDL(text != nullptr ? text : "", title != nullptr ? title : "");
}

std::string SGApplication::boxLines(const std::string& text, std::size_t columns)
{
    std::string out;
    std::size_t lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            out += '\n';
            lineLength = 0;
            ++at;
            continue;
        }
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        std::size_t word = end - at;
        if (word > columns && columns > 0) {
            // A word wider than the box (a long path) is broken after its
            // last slash that fits, else at the box's width, never inside a
            // character.
            if (lineLength > 0) {
                out += '\n';
            }
            while (word > columns) {
                const std::size_t slash = text.rfind('/', at + columns - 1);
                std::size_t cut = slash != std::string::npos && slash > at ? slash + 1 - at : columns;
                while (cut > 1 && (static_cast<unsigned char>(text[at + cut]) & 0xC0) == 0x80) {
                    --cut;
                }
                out.append(text, at, cut);
                out += '\n';
                at += cut;
                word -= cut;
            }
            out.append(text, at, word);
            lineLength = word;
            at = end;
            continue;
        }
        if (lineLength > 0 && lineLength + 1 + word > columns) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out.append(text, at, word);
        lineLength += word;
        at = end;
    }
    return out;
}

sgLanguageType SGApplication::languageFromCode(const char* code)
{
    if (code == nullptr) {
        return kSGLanguageEnglish;
    }
    // The language is the code's first two letters ("pt" of "pt_BR").
    char language[3] = {};
    for (int i = 0; i < 2; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (!std::isalpha(c)) {
            return kSGLanguageEnglish;
        }
        language[i] = static_cast<char>(std::tolower(c));
    }
    if (std::isalpha(static_cast<unsigned char>(code[2]))) {
        return kSGLanguageEnglish;  // a three-letter code is none of ours
    }
    static const struct {
        const char* code;
        sgLanguageType language;
    } kLanguages[] = {
        {"en", kSGLanguageEnglish}, {"zh", kSGLanguageChinese},   {"fr", kSGLanguageFrench},
        {"it", kSGLanguageItalian}, {"de", kSGLanguageGerman},    {"es", kSGLanguageSpanish},
        {"nl", kSGLanguageDutch},   {"ru", kSGLanguageRussian},   {"ko", kSGLanguageKorean},
        {"ja", kSGLanguageJapanese}, {"hu", kSGLanguageHungarian}, {"pt", kSGLanguagePortuguese},
        {"ar", kSGLanguageArabic},
    };
    for (const auto& entry : kLanguages) {
        if (std::strcmp(entry.code, language) == 0) {
            return entry.language;
        }
    }
    return kSGLanguageEnglish;
}

sgLanguageType SGApplication::getCurrentLanguage()
{
    // The user's first preferred locale.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return kSGLanguageEnglish;
    }
    const sgLanguageType language = languageFromCode(locales[0].language);
    SDL_free(locales);
    return language;
}

}  // namespace sg
