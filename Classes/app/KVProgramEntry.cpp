#include "app/KVProgramEntry.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/KVStartFilesAhead.h"
#include "map/KVSaveFailureTaker.h"
#include "services/KVAchievements.h"
#include "services/KVCrashReporter.h"
#include "services/KVLocalStats.h"
#include "services/NativeInterface.h"
#include "base/SGEndAsked.h"
#include "db/DbFiles.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGMessageBox.h"
#include "director/SGLog.h"
#include "director/SGUserDefault.h"
#include "platform/SGApplication.h"
#include "platform/SGDisplayLoss.h"
#include "platform/SGGLView.h"
#include "render/SGImage.h"
#include "support/SGFileUtils.h"

namespace {

// Decoded pictures and the GL driver's textures (with a software renderer,
// buffers of the heap too) run to megabytes each. Fresh memory is what the
// start pays most for (a page fault and the kernel clearing each page on
// first touch), so every thread takes them from one heap (one arena, below
// the mapping threshold, not trimmed): a buffer freed after its upload leaves
// pages that the next texture or decode takes again instead of new ones. And
// the heap's top is grown at once by a stretch asked to be backed by huge
// pages, where the system allows them: a texture made there faults its
// memory in two megabytes at a time instead of four kilobytes, which made
// most of what a texture of tens of megabytes cost. Nothing of the stretch is
// touched here: it takes memory only as it is used.
void useOneHeapForLargeBuffers()
{
    constexpr int kLargestFromTheHeap = 32 << 20;
    constexpr size_t kHugePageStretch = size_t{96} << 20;
    constexpr int kFreeKeptAtTheTop = 160 << 20;
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kLargestFromTheHeap);
    mallopt(M_TRIM_THRESHOLD, kFreeKeptAtTheTop);
    // One block that the heap must grow for, the stretch asked beyond it as
    // padding: the heap writes only the block's head and the top's.
    mallopt(M_TOP_PAD, static_cast<int>(kHugePageStretch));
    void* block = std::malloc(kLargestFromTheHeap - 4096);
    mallopt(M_TOP_PAD, 128 << 10);
    if (block == nullptr) {
        return;
    }
    const auto from = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<uintptr_t>(sbrk(0))) & ~(kHugePage - 1);
    if (to > from) {
        (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
    std::free(block);
}

constexpr const char* kAppName = "Velmorrans 2";
constexpr const char* kWindowTitle = "Velmorrans: Drennvale";

struct TableSize {
    float width;
    float height;
};

constexpr TableSize kWindowSizes[] = {
    {1920, 1080}, {1600, 900}, {1440, 900}, {1280, 720},  {1600, 1200}, {1920, 1200},
    {3840, 2160}, {2000, 1125}, {2208, 1242}, {1900, 1050}, {2560, 1440}, {2560, 1080},
};

// A fatal end: the message on standard error and in the report, then the
// reporter's handler writes the report as the process aborts.
[[noreturn]] void endWithReport(const char* code, const std::string& message)
{
    if (code != nullptr) {
        KVCrashReporter::addProperty("ERROR_CODE", code);
        KVCrashReporter::addProperty("ERROR_MESSAGE", message);
    } else {
        KVCrashReporter::addProperty("UNKNOWN_EXCEPTION", message);
    }
    std::fprintf(stderr, "Fatal error: %s%s%s\n", code != nullptr ? code : "", code != nullptr ? ": " : "",
                 message.c_str());
    std::fflush(stderr);
    std::abort();
}

// The display the environment names, X or Wayland; null for none.
const char* namedDisplay()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return nullptr;
}

// Said before any window exists: on standard error, and in a box of the
// desktop's own where there is a display to show it on.
void tellBeforeTheWindow(const std::string& text, const char* title)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    sg::SGMessageBoxPresenter present = sg::SGGetMessageBoxPresenter();
    if (present != nullptr) {
        present(text.c_str(), title);
    } else if (namedDisplay() != nullptr) {
        sg::SGApplication::showBoxWithoutWindow(text.c_str(), title);
    }
}

// No window could be made. A display the program was started on that went
// away meanwhile ends it as a lost display does (status 3); one still there,
// or none at all, is told plainly and the program ends with
// kNoDisplayExitCode (returned by the caller).
void endForNoWindow()
{
    // A server that is stopping takes connections for a moment after it
    // stopped answering them: it is given a little time to go.
    constexpr int kChecks = 20;
    constexpr auto kBetweenChecks = std::chrono::milliseconds(50);
    const char* x = std::getenv("DISPLAY");
    for (int i = 0; x != nullptr && x[0] != '\0' && i < kChecks && !sg::sgEndAsked(); ++i) {
        if (sg::SGDisplayStartScope::displayIsGone()) {
            sg::SGDisplayStartScope::endForLostDisplay();
        }
        std::this_thread::sleep_for(kBetweenChecks);
    }
    const char* display = namedDisplay();
    const std::string reason = sg::SGGLView::lastCreateFailure();
    if (display == nullptr) {
        std::fprintf(stderr,
                     "The game needs a display and none is named (neither DISPLAY nor WAYLAND_DISPLAY is set): start "
                     "it in a desktop session, or under xvfb-run for a virtual one.\n");
    } else {
        std::fprintf(stderr, "The game's window could not be opened on the display %s%s%s.\n", display,
                     reason.empty() ? "" : ": ", reason.c_str());
    }
    std::fflush(stderr);
}

}  // namespace

void windowSizeForOption(int option, float* width, float* height)
{
    const bool inTable = option >= 0 && option < static_cast<int>(sizeof kWindowSizes / sizeof kWindowSizes[0]);
    const TableSize size = inTable ? kWindowSizes[option] : TableSize{1600, 900};
    *width = size.width;
    *height = size.height;
}

void tableWindowSize(int option, int screenWidth, int screenHeight, float* width, float* height)
{
    windowSizeForOption(option, width, height);
    if (*width > static_cast<float>(screenWidth)) {
        *width = static_cast<float>(screenWidth - 10);
    }
    if (*height > static_cast<float>(screenHeight)) {
        *height = static_cast<float>(screenHeight) * 0.9f;
    }
}

std::string commandTextOf(const std::vector<std::string>& args)
{
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) {
        text += (i > 1 ? " " : "") + args[i];
    }
    return text;
}

WindowChoice chooseWindow(const std::string& commandText, const std::vector<std::string>& args,
                          bool storedFullscreen, int storedWindowSize, int screenWidth, int screenHeight)
{
    WindowChoice choice;
    if ((commandText.empty() && storedFullscreen) || commandText == "fullscreen") {
        choice.fullscreen = true;
        choice.width = static_cast<float>(screenWidth);
        choice.height = static_cast<float>(screenHeight);
        return choice;
    }
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasNext = i + 1 < args.size();
        if (args[i] == "winheight" && hasNext) {
            height = std::atoi(args[i + 1].c_str());
        } else if (args[i] == "winwidth" && hasNext) {
            width = std::atoi(args[i + 1].c_str());
        }
    }
    const float screenW = static_cast<float>(screenWidth);
    const float screenH = static_cast<float>(screenHeight);
    if (width >= 1 && height >= 1 && width > 1280) {
        choice.width = static_cast<float>(width);
        choice.height = static_cast<float>(height);
        if (choice.width > screenW) {
            choice.width = screenW;
        }
        if (choice.height > screenH) {
            choice.height = screenH;
        }
        return choice;
    }
    tableWindowSize(storedWindowSize, screenWidth, screenHeight, &choice.width, &choice.height);
    return choice;
}

WindowChoice chooseStartWindow(const std::vector<std::string>& args, sg::SGUserDefault* settings, int screenWidth,
                               int screenHeight)
{
    const bool storedFullscreen = settings != nullptr ? settings->getBoolForKey("option_fullscreen", true) : true;
    const int storedSize = settings != nullptr ? settings->getIntegerForKey("option_windowsize", 6) : 6;
    return chooseWindow(commandTextOf(args), args, storedFullscreen, storedSize, screenWidth, screenHeight);
}

int runGuarded(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const CppSQLite3Exception& e) {
        endWithReport(CppSQLite3Exception::errorCodeAsString(e.errorCode()), e.errorMessage());
    } catch (const std::runtime_error& e) {
        endWithReport("Runtime Error", e.what());
    } catch (const std::exception& e) {
        endWithReport("std::Exception", e.what());
    } catch (...) {
        endWithReport(nullptr, "fatal error thrown");
    }
}

std::string noWritableFolderMessage(const std::string& folder, const std::string& problem)
{
    const std::string where = folder.empty() ? std::string("any folder") : folder;
    return "The game cannot keep its saved games and settings in " + where + ": " + problem +
           ". Make that folder one you may write to, or name another in the SG_WRITABLE_DIR setting of the "
           "environment, and start the game again.";
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool windowIconPixels(const std::string& picture, std::vector<unsigned char>& rgba, int& width, int& height)
{
    const std::string path = sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(picture.c_str());
    auto image = std::make_unique<sg::SGImage>();
    if (!image->initWithImageFile(path.c_str()) || image->getData() == nullptr || image->getBitsPerComponent() != 8) {
        return false;
    }
    width = image->getWidth();
    height = image->getHeight();
    const unsigned char* pixels = image->getData();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The window takes straight RGBA: a picture without alpha is made
    // opaque, a premultiplied one is divided back.
    rgba.assign(count * 4, 0);
    for (size_t i = 0; i < count; ++i) {
        if (image->hasAlpha()) {
            const unsigned char a = pixels[i * 4 + 3];
            for (size_t c = 0; c < 3; ++c) {
                const unsigned v = pixels[i * 4 + c];
                rgba[i * 4 + c] = image->isPremultipliedAlpha() && a != 0
                                      ? static_cast<unsigned char>(std::min(255u, v * 255u / a))
                                      : static_cast<unsigned char>(v);
            }
            rgba[i * 4 + 3] = a;
        } else {
            for (size_t c = 0; c < 3; ++c) {
                rgba[i * 4 + c] = pixels[i * 3 + c];
            }
            rgba[i * 4 + 3] = 255;
        }
    }
    return width > 0 && height > 0;
}

bool setWindowIconFromPicture(sg::SGGLView* view, const std::string& picture)
{
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    return view != nullptr && windowIconPixels(picture, rgba, width, height) &&
           view->setWindowIcon(rgba.data(), width, height);
}

int runProgram(int argc, char** argv)
{
    // First thing: an end signal ends every state the program is in from
    // here, a box shown before the window among them, and no wait outlives it.
    const sg::SGEndSignals endSignals;
    useOneHeapForLargeBuffers();
    ignoreFileSizeSignal();
    const std::vector<std::string> args(argv, argv + argc);
    // Nothing is written anywhere before the folder is known to take files:
    // never the program's own folder in its place.
    sg::SGFileUtils::WritableFolderCheck folder = sg::SGFileUtils::sharedFileUtils()->checkWritableFolder();
    if (folder.problem.empty()) {
        // Past it, every database there would read as missing or damaged.
        folder.problem = dbfiles::folderPathTooLong(folder.folder);
    }
    if (!folder.problem.empty()) {
        tellBeforeTheWindow(noWritableFolderMessage(folder.folder, folder.problem), "No folder for the saved games");
        return kNoWritableFolderExitCode;
    }
    const std::string writable = folder.folder;
    // A write killed part-way leaves its temporary file beside the real one;
    // nothing else is writing yet, so every such file is a leftover.
    dbfiles::removeLeftovers(writable);

    // Without its reporter the game does not start: the reporter says why,
    // where a player launching the game sees it, and the status says so.
    if (!KVCrashReporter::install(kAppName, NativeInterface::kVersion, writable + "crashreports")) {
        tellBeforeTheWindow("The game cannot start. " + KVCrashReporter::lastError(), "Cannot start");
        return kNoCrashReporterExitCode;
    }

    // The start's sheets decode on worker threads while the window and its
    // GL context are made.
    AppDelegate::preloadStartSheets();
    // So does the first main menu's check of the static data; the program
    // waits for it before it ends, with or without a menu.
    KVStartFilesAhead startFiles;
    auto delegate = std::make_unique<AppDelegate>();
    sg::SGGLView* view = sg::SGGLView::sharedOpenGLView();
    if (view == nullptr) {
        // Not the program's fault: no report, no abort.
        endForNoWindow();
        // Never run, it has nothing to tear down.
        (void)delegate.release();
        startFiles.join();
        KVCrashReporter::uninstall();
        return kNoDisplayExitCode;
    }
    view->setViewName(kWindowTitle);

    const WindowChoice window = chooseStartWindow(args, sg::SGUserDefault::sharedUserDefault(),
                                                  sg::SGGLView::getScreenWidth(), sg::SGGLView::getScreenHeight());
    view->setFrameSize(window.width, window.height);
    if (window.fullscreen) {
        view->enterFullscreen(0, 0);
    }
    if (!setWindowIconFromPicture(view, kWindowIconPicture)) {
        sg::SGLog("The window keeps the system's icon: %s could not be read", kWindowIconPicture);
    }

    auto achievements = std::make_unique<CSteamAchievements>(KVLocalStats::shared());
    AchievementsSingleton::getInstance()->setSteamAchievements(achievements.get());
    KVLocalStats::shared().runCallbacks();

    // A failure of the save or the profile that no screen took is the
    // loop's to take, never the end of the program; the guard below ends
    // it only for a fault of the program itself.
    savefailures::installAtLoop();
    const int code = runGuarded([&] { return delegate->run(); });

    delegate.reset();
    AchievementsSingleton::getInstance()->setSteamAchievements(nullptr);
    achievements.reset();
    startFiles.join();
    KVCrashReporter::uninstall();
    return code;
}
