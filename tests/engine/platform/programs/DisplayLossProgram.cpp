// A program on the platform loop with a game open, for the display-loss test:
//
//   display_loss_program SAVE READY_FD
//
// It opens the SQLite file SAVE, begins a transaction and writes a row in it
// (the game played since its last checkpoint), opens its window on $DISPLAY
// and runs the loop, clearing and swapping the window every frame. After its
// third frame it writes one byte to READY_FD. Its last-chance hook commits
// the transaction, as the game's commits the running game. The loop never
// ends on its own: only the display's loss (or a signal) ends the program.
//
//   display_loss_program SAVE READY_FD STEP GO_FD
//
// The same, but the start stops at the named step of the window's creation
// ("start", "video", "window", "context"): it writes a line "s" to READY_FD there and waits
// for one byte on GO_FD (sent once the test has stopped the display) before
// it goes on. With "+fault" after the step's name ("window+fault") it then
// faults on a bad pointer there, as the GL driver may on a dead connection.
// The step "frame" stops in the frame after the third instead; once let go
// it writes a NoOperation request straight onto the display connection
// before it draws. That is the display library's own write when the server
// closes the connection between the library's look at it and its write: the
// write meets a closed socket before any read has seen the close.
#include <SDL_syswm.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/SGApplication.h"
#include "platform/SGGL.h"
#include "platform/SGGLView.h"

namespace {

class SavingApplication : public sg::SGApplication {
public:
    explicit SavingApplication(sqlite3* save) : m_save(save) {}

    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationWillTerminate() override
    {
        char* error = nullptr;
        if (sqlite3_exec(m_save, "COMMIT;", nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "commit failed: %s\n", error != nullptr ? error : "?");
            sqlite3_free(error);
        }
    }

private:
    sqlite3* m_save;
};

bool run(sqlite3* save, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(save, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error != nullptr ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

int s_readyFd = -1;
int s_goFd = -1;
const char* s_stopStep = nullptr;

void stopAtStep(const char* step)
{
    const size_t length = std::strlen(step);
    if (s_stopStep == nullptr || std::strncmp(step, s_stopStep, length) != 0 ||
        (s_stopStep[length] != '\0' && std::strcmp(s_stopStep + length, "+fault") != 0)) {
        return;
    }
    // A whole line: the test reads up to its end.
    const char stopped[] = "s\n";
    if (::write(s_readyFd, stopped, 2) != 2) {
        std::perror("stopped");
    }
    char go = 0;
    while (::read(s_goFd, &go, 1) < 0 && errno == EINTR) {
    }
    if (s_stopStep[length] != '\0') {
        // Not null itself, which the sanitizers would report before the fault.
        volatile int* nowhere = reinterpret_cast<volatile int*>(sizeof(int) * 4);
        *nowhere = 1;
    }
}

void writeStraightToTheDisplay(sg::SGGLView* view)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(view->getWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "no X connection to write to\n");
        return;
    }
    const unsigned char noOperation[4] = {127, 0, 1, 0};
    if (::write(ConnectionNumber(info.info.x11.display), noOperation, sizeof noOperation) < 0) {
        std::perror("display write");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s SAVE READY_FD [STEP GO_FD]\n", argv[0]);
        return 2;
    }
    const int readyFd = std::atoi(argv[2]);
    if (argc == 5) {
        s_readyFd = readyFd;
        s_stopStep = argv[3];
        s_goFd = std::atoi(argv[4]);
        if (std::strcmp(s_stopStep, "frame") != 0) {
            sg::SGGLView::setStartStepObserver(&stopAtStep);
        }
    }
    sqlite3* save = nullptr;
    if (sqlite3_open(argv[1], &save) != SQLITE_OK || !run(save, "CREATE TABLE IF NOT EXISTS Saved(turn INTEGER);") ||
        !run(save, "BEGIN;") || !run(save, "INSERT INTO Saved VALUES (12);")) {
        return 2;
    }

    SavingApplication application(save);
    sg::SGGLView* view = sg::SGGLView::sharedOpenGLView();
    if (view == nullptr) {
        std::fprintf(stderr, "no window\n");
        return 2;
    }
    view->setFrameSize(320, 240);
    int frames = 0;
    application.setFrameHandler([&] {
        if (frames == 3 && s_stopStep != nullptr) {
            stopAtStep("frame");
            writeStraightToTheDisplay(view);
        }
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        view->swapBuffers();
        if (++frames == 3 && s_stopStep == nullptr) {
            const char ready = 'r';
            if (::write(readyFd, &ready, 1) != 1) {
                std::perror("ready");
            }
            ::close(readyFd);
        }
    });
    application.run();
    // Reached only when the loop ended some other way.
    return 4;
}
