#pragma once

#include <gtest/gtest.h>

namespace sgtest {

// Whether this run promises everything a test may want from the machine (a
// display with a GL that draws, the tools and the data the build makes):
// tools/run-tests.sh says so by setting SG_TESTS_SKIP_NOTHING.
bool runSkipsNothing();

// Ends the program at once, naming what the running test wanted: in a run
// that promised it, a test must fail rather than skip. (Its fixture's SetUp
// may still go on after a failure where a skip returns, so the program stops
// here instead.)
[[noreturn]] void endForWant(const char* what);

}  // namespace sgtest

// Skips the running test for want of something a machine may lack: a
// display, a GL context or what it draws, a tool, data the build generates.
// In a run that promised them all, the program ends there instead.
#define SG_SKIP_FOR_WANT_OF(what)                                            \
    do {                                                                     \
        if (::sgtest::runSkipsNothing()) {                                   \
            ::sgtest::endForWant(what);                                      \
        }                                                                    \
        GTEST_SKIP() << (what);                                              \
    } while (0)
