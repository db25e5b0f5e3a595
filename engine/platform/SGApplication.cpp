#include "platform/SGApplication.h"

#include <algorithm>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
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

// The end signals the loop has turned into a close of the window: each one
// that comes closes it on the loop's next pass, so the game ends as if its
// window had been closed; one that came before the loop began closes it on
// its first.
unsigned s_endSignalsTaken = 0;

// Wide enough for a sentence, narrow enough for the smallest screen.
constexpr std::size_t kBoxColumns = 72;

void showSDLBox(const std::string& lines, const char* title)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, lines.c_str(), nullptr);
}

// Reaps every process of the box's group that is this program's child.
void reapBox(pid_t box)
{
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(-box, &status, 0);
        if (reaped < 0 && errno != EINTR) {
            return;
        }
    }
}

// The desktop's box holds its caller until it is answered. With no window
// (before the window, or where none could be made) it is shown by a process
// of its own, in a process group of its own, so that an end signal takes it
// away with the program: shown by the program's own call, it stayed on the
// screen after the end, its process alive. The program is the reaper of what
// the box's process leaves meanwhile, so that every process the box is made
// of is gone before it goes on. With a window up the box is the window's
// (its process shares the window's display connection) and shown here.
void presentWithSDL(const char* text, const char* title)
{
    const std::string lines = SGApplication::boxLines(text != nullptr ? text : "", kBoxColumns);
    if (sgEndAsked()) {
        return;
    }
    int alive[2];
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || ::pipe2(alive, O_CLOEXEC) != 0) {
        showSDLBox(lines, title);
        return;
    }
    int wasReaper = 0;
    (void)::prctl(PR_GET_CHILD_SUBREAPER, &wasReaper);
    (void)::prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::fflush(nullptr);
    const pid_t program = ::getpid();
    const pid_t box = ::fork();
    if (box == 0) {
        ::setpgid(0, 0);
        ::close(alive[0]);
        for (const int signal : SGEndSignals::kSignals) {
            std::signal(signal, SIG_DFL);
        }
        // Gone with the program, however it ends.
        (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program) {
            ::_exit(0);
        }
        showSDLBox(lines, title);
        ::_exit(0);
    }
    ::close(alive[1]);
    if (box < 0) {
        (void)::prctl(PR_SET_CHILD_SUBREAPER, wasReaper);
        ::close(alive[0]);
        showSDLBox(lines, title);
        return;
    }
    ::setpgid(box, box);
    // Until the box is answered (its every process gone, the pipe's far end
    // with them) or the end is asked.
    for (;;) {
        if (sgEndAsked()) {
            ::kill(-box, SIGKILL);
            break;
        }
        pollfd waits[2] = {{alive[0], POLLIN, 0}, {sgEndAskedDescriptor(), POLLIN, 0}};
        const int ready = ::poll(waits, waits[1].fd >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready > 0 && waits[0].revents != 0) {
            break;
        }
    }
    ::close(alive[0]);
    reapBox(box);
    (void)::prctl(PR_SET_CHILD_SUBREAPER, wasReaper);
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

    const SGEndSignals endSignals;
    // Set once the window holds its display connection, so that no handler
    // of the video system's start-up replaces it.
    const SGDisplayLossScope displayLoss;
    for (;;) {
        if (s_quitPosted) {
            break;
        }
        if (sgEndSignalCount() != s_endSignalsTaken) {
            s_endSignalsTaken = sgEndSignalCount();
            if (SGGLView* current = SGGLView::sharedOpenGLViewIfAny()) {
                current->endSignalled();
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
