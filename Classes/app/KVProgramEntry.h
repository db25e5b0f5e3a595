#pragma once

#include <functional>
#include <string>
#include <vector>

// The program from its entry to its exit: crash reporter, achievements,
// window (full screen or at the stored or commanded size), the application
// loop, and the shutdown in order.

namespace sg {
class SGUserDefault;
}

struct WindowChoice {
    bool fullscreen = false;
    float width = 0.0f;
    float height = 0.0f;
};

// Row of the window-size table ("option_windowsize"); any other row gives
// 1600 x 900.
void windowSizeForOption(int option, float* width, float* height);
// The window a row of the table gives on a screen of that size: a width
// beyond the screen's becomes the screen's less 10 pixels, a height beyond
// it nine tenths of the screen's.
void tableWindowSize(int option, int screenWidth, int screenHeight, float* width, float* height);

// commandText: the command line after the program's name; args: the
// argument vector, element 0 the program.
WindowChoice chooseWindow(const std::string& commandText, const std::vector<std::string>& args,
                          bool storedFullscreen, int storedWindowSize, int screenWidth, int screenHeight);

// The window a start with these arguments opens: chooseWindow with the
// choices stored in the settings file ("option_fullscreen", missing means
// full screen; "option_windowsize", missing means row 6); no settings file
// reads as nothing stored.
WindowChoice chooseStartWindow(const std::vector<std::string>& args, sg::SGUserDefault* settings, int screenWidth,
                               int screenHeight);

// The arguments after the program's name, joined by blanks.
std::string commandTextOf(const std::vector<std::string>& args);

// Runs the body; an exception that escapes it ends the process: its code
// and message go to standard error and into the crash report
// ("ERROR_CODE", "ERROR_MESSAGE"; "UNKNOWN_EXCEPTION" for anything that is
// not a standard exception), then the process aborts.
int runGuarded(const std::function<int()>& body);

// The exit codes of a program that could not start. None is an abort:
// nothing went wrong inside the program, and no crash report is written.
// (A display lost during the start or in play ends it with 3.)
constexpr int kNoWritableFolderExitCode = 1;
constexpr int kNoDisplayExitCode = 2;
// The crash reporter could not be installed (its folder in the writable
// folder is not a folder, or cannot be made).
constexpr int kNoCrashReporterExitCode = 4;

// What the player is told when nothing can be kept in the writable folder:
// the folder (or that none is named), why, and what to do.
std::string noWritableFolderMessage(const std::string& folder, const std::string& problem);

// A write past the process's limit of file sizes (ulimit -f, prlimit
// --fsize) fails with EFBIG, as a full disk fails, instead of the system
// ending the program by SIGXFSZ with the play since the checkpoint lost.
// The first thing runProgram does.
void ignoreFileSizeSignal();

namespace sg {
class SGGLView;
}
// The picture the game's window shows as its icon.
constexpr const char* kWindowIconPicture = "icons/window_icon.png";
// The picture (a resource name) as the straight RGBA pixels a window icon
// takes; false when it cannot be read.
bool windowIconPixels(const std::string& picture, std::vector<unsigned char>& rgba, int& width, int& height);
// Gives the view's window the picture as its icon; false when the picture
// cannot be read or the view has no window.
bool setWindowIconFromPicture(sg::SGGLView* view, const std::string& picture);

// Runs the program; the process's exit code. Before anything is written it
// makes sure the writable folder takes files; it ends with
// kNoWritableFolderExitCode when it does not, with kNoCrashReporterExitCode
// before any window when its crash reporter cannot be installed, and with
// kNoDisplayExitCode when no window can be opened on a display that is still
// there (or on none); each says why on standard error and, where a display
// exists, in a box on it.
int runProgram(int argc, char** argv);
