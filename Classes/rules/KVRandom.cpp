/*
 * Keeps two independent generators that use the same step but separate states, one for the game
 * rules and one for visual draws. Visual draws therefore never shift the sequence of the rules.
 * The dice, coin and range functions all end in a single-step function, so the number of steps
 * they take is part of their result.
 */
#include "rules/KVRandom.h"
#include "rules/KVVisualRandom.h"

#include <ctime>

namespace {
uint32_t g_randomState = 0;
uint32_t g_visualState = 0;
KVRandomSeedClock g_seedClock = nullptr;
}

void setRandomState(uint32_t state)
{
    g_randomState = state;
}

uint32_t getRandomState()
{
    return g_randomState;
}

int nextRandomValue()
{
    // Unsigned arithmetic wraps at 2^32, which the sequence relies on. From state 0 the new state
    // is 12345, and the value returned is 0.
    g_randomState = g_randomState * 1103515245u + 12345u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFFu);
}

void setVisualRandomState(uint32_t state)
{
    g_visualState = state;
}

uint32_t getVisualRandomState()
{
    return g_visualState;
}

int nextVisualRandomValue()
{
    g_visualState = g_visualState * 1103515245u + 12345u;
    return static_cast<int>((g_visualState >> 16) & 0x7FFFu);
}

int visualRandomBelow(int n)
{
    if (n < 1) {
        n = 1;
    }
    return nextVisualRandomValue() % n;
}

bool visualCoinFlip()
{
    return (nextVisualRandomValue() & 1) == 0;
}

void seedRandomFromClock()
{
    g_randomState = g_seedClock != nullptr ? g_seedClock() : static_cast<uint32_t>(std::time(nullptr));
}

void setRandomSeedClock(KVRandomSeedClock clock)
{
    g_seedClock = clock;
}

int randomBelow(int n)
{
    if (n < 1) {
        n = 1;
    }
    return nextRandomValue() % n;
}

int rollDie(int n)
{
    if (n < 1) {
        return 0;
    }
    return nextRandomValue() % n + 1;
}

bool coinFlip()
{
    return (nextRandomValue() & 1) == 0;
}

namespace {
int countDiceAtLeast(int n, int face)
{
    int successes = 0;
    for (int i = 0; i < n; ++i) {
        // Every die takes its own step, so n dice advance the state n times whatever they show.
        if (rollDie(10) >= face) {
            ++successes;
        }
    }
    return successes;
}
}  // namespace

int countStrongDiceSuccesses(int n)
{
    return countDiceAtLeast(n, 7);
}

int countStandardDiceSuccesses(int n)
{
    return countDiceAtLeast(n, 9);
}

bool skillSaveSucceeds(int ourStrong, int ourStandard, int theirStrong, int theirStandard)
{
    // Separate statements: the order of the rolls is part of the rule.
    const int ourStandardHits = countStandardDiceSuccesses(ourStandard);
    const int ourStrongHits = countStrongDiceSuccesses(ourStrong);
    const int theirStandardHits = countStandardDiceSuccesses(theirStandard);
    const int theirStrongHits = countStrongDiceSuccesses(theirStrong);
    return theirStandardHits + theirStrongHits <= ourStandardHits + ourStrongHits;
}

int rollHalfToFull(int n)
{
    if (n <= 1) {
        return 1;
    }
    const int half = n / 2;
    // For n = 10 half is 5 and the result is 6..10; for n = 9 half is 4 and the result is 5..8.
    // The guard above keeps half at 1 or more, so the modulo never divides by zero.
    return half + 1 + nextRandomValue() % half;
}

int rollHalfToFullMax45(int n)
{
    if (n <= 0) {
        return 1;
    }
    if (n <= 2) {
        return n;
    }
    const int half = n / 2;
    const int result = half + 1 + nextRandomValue() % half;
    // The cap is applied after the draw, so it costs a step even when, as for n = 100, each
    // outcome ends at 45.
    return result > 45 ? 45 : result;
}
