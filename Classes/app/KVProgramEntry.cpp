#include "app/KVProgramEntry.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/AppDelegate.h"
#include "services/KVAchievements.h"
#include "services/KVCrashReporter.h"
#include "services/KVLocalStats.h"
#include "services/NativeInterface.h"
#include "db/DbFiles.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGUserDefault.h"
#include "platform/SGGLView.h"
#include "support/SGFileUtils.h"

namespace {

// Decoded sheets are buffers of 5 to 16 MB, made on worker threads and copied
// into the GL driver's textures; with a software renderer the textures are
// such buffers too. Fresh memory is what the start pays most for (a page
// fault and the kernel clearing each page on first touch), so every thread
// takes them from one heap (one arena, below the mapping threshold, not
// trimmed): a buffer freed after its upload leaves pages that the next
// texture or decode takes again instead of new ones.
void useOneHeapForLargeBuffers()
{
    constexpr int kLargestFromTheHeap = 32 << 20;
    constexpr int kFreeKeptAtTheTop = 64 << 20;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kLargestFromTheHeap);
    mallopt(M_TRIM_THRESHOLD, kFreeKeptAtTheTop);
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

int runProgram(int argc, char** argv)
{
    useOneHeapForLargeBuffers();
    const std::vector<std::string> args(argv, argv + argc);
    const std::string writable = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    if (writable.empty()) {
        std::fprintf(stderr, "Fatal error: no writable folder for the settings and saved games\n");
        return 1;
    }
    // A write killed part-way leaves its temporary file beside the real one;
    // nothing else is writing yet, so every such file is a leftover.
    dbfiles::removeLeftovers(writable);

    // Without the reporter the game still runs; a crash then leaves no report.
    if (!KVCrashReporter::install(kAppName, NativeInterface::kVersion, writable + "crashreports")) {
        std::fprintf(stderr, "%s\nCrash reports are off for this run.\n", KVCrashReporter::lastError().c_str());
    }

    // The start's sheets decode on worker threads while the window and its
    // GL context are made.
    AppDelegate::preloadStartSheets();
    auto delegate = std::make_unique<AppDelegate>();
    sg::SGGLView* view = sg::SGGLView::sharedOpenGLView();
    if (view == nullptr) {
        endWithReport("NO_WINDOW", "The window or its OpenGL context could not be made");
    }
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    const bool storedFullscreen = settings != nullptr ? settings->getBoolForKey("option_fullscreen", true) : true;
    const int storedSize = settings != nullptr ? settings->getIntegerForKey("option_windowsize", 6) : 6;
    view->setViewName(kWindowTitle);

    const WindowChoice window = chooseWindow(commandTextOf(args), args, storedFullscreen, storedSize,
                                             sg::SGGLView::getScreenWidth(), sg::SGGLView::getScreenHeight());
    view->setFrameSize(window.width, window.height);
    if (window.fullscreen) {
        view->enterFullscreen(0, 0);
    }

    auto achievements = std::make_unique<CSteamAchievements>(KVLocalStats::shared());
    AchievementsSingleton::getInstance()->setSteamAchievements(achievements.get());
    KVLocalStats::shared().runCallbacks();

    const int code = runGuarded([&] { return delegate->run(); });

    delegate.reset();
    AchievementsSingleton::getInstance()->setSteamAchievements(nullptr);
    achievements.reset();
    KVCrashReporter::uninstall();
    return code;
}
