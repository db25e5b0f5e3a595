/*
 * Steps two separate linear congruential states modulo 2^32, so draws from one do not move the
 * other.
 */
#include "base/SGRandom.h"

namespace sg {

namespace {
uint32_t g_randState = 1;
uint32_t g_visualState = 1;
}

int sgRand()
{
    g_randState = g_randState * 214013u + 2531011u;
    // From state 1 the step gives 2745024, whose bits 16 to 30 are 41.
    return static_cast<int>((g_randState >> 16) & 0x7fffu);
}

void sgSrand(uint32_t seed)
{
    g_randState = seed;
}

int sgVisualRand()
{
    g_visualState = g_visualState * 214013u + 2531011u;
    return static_cast<int>((g_visualState >> 16) & 0x7fffu);
}

void sgVisualSrand(uint32_t seed)
{
    g_visualState = seed;
}

}  // namespace sg
