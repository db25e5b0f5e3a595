/*
 * Reads from the environment whether a run may skip tests, and ends the program where it may not.
 */
#include "support/SGTestWants.h"

#include <cstdio>
#include <cstdlib>

namespace sgtest {

bool runSkipsNothing()
{
    const char* promised = std::getenv("SG_TESTS_SKIP_NOTHING");
    // Only the first character counts: unset, empty, 0 and 01 mean no, while 1 and yes mean yes.
    return promised != nullptr && promised[0] != '\0' && promised[0] != '0';
}

void endForWant(const char* what)
{
    const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
    // _Exit need not flush stdio, so both streams are flushed by hand.
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s%s: %s, in a run that promised it (SG_TESTS_SKIP_NOTHING); ending the program\n",
                 running != nullptr ? running->test_suite_name() : "", running != nullptr ? "." : "",
                 running != nullptr ? running->name() : "a test", what);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace sgtest
