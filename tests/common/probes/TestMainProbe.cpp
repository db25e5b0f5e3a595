// A test program built on the programs' own main, whose cases do as their
// names say; the main's tests choose among them with --gtest_filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/SGTestWants.h"

namespace {

TEST(Probe, Passes) { SUCCEED(); }

TEST(Probe, Fails) { ADD_FAILURE() << "the probe fails as it was asked to"; }

TEST(Probe, Skips) { GTEST_SKIP() << "the probe skips as it was asked to"; }

TEST(Probe, WantsADisplay) { SG_SKIP_FOR_WANT_OF("no display: the probe asks for one"); }

// Ends as a program stopped in the middle of a case does: no return to the
// main.
TEST(Probe, EndsMidCase)
{
    std::fflush(nullptr);
    std::_Exit(3);
}

}  // namespace
