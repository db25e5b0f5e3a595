// Compiled into every test program: registers the makers of the shell's
// screens that the lower floors open by name, as the program does at
// start-up, so a screen under test reaches them as it does in play.
#include "app/KVShellScreens.h"

namespace {

const bool g_shellScreensReady = [] {
    registerShellScreens();
    return true;
}();

}  // namespace
