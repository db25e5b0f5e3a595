/*
 * Holds sgRand to a known sequence for seed 1 and to its range, then reseeds so later draws start
 * from a known state.
 */
#include <gtest/gtest.h>

#include "base/SGRandom.h"

namespace {

TEST(SGRandom, FirstDrawsFollowTheClassicSequenceAndStayIn15Bits)
{
    sg::sgSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) {
        EXPECT_EQ(sg::sgRand(), value);
    }
    for (int i = 0; i < 10000; ++i) {
        int r = sg::sgRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, sg::SG_RAND_MAX);
    }
    sg::sgSrand(1);
}

}  // namespace
