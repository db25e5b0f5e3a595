#pragma once

#include <cstdint>

// The game rules' one pseudo-random generator. Every rule that draws goes
// through these functions, in the order its text names its draws, so that a
// state set from a galaxy seed always yields the same galaxy. The engine's
// own random effects use the engine generator instead.

// The shared state: galaxy generators set it to the seed number and read it
// back only in tests.
void setRandomState(uint32_t state);
uint32_t getRandomState();

// One step: state = state * 1103515245 + 12345 (mod 2^32); yields bits 16..30
// of the new state, 0..32767.
int nextRandomValue();

// Sets the state from the calendar clock, in whole seconds.
void seedRandomFromClock();
// The clock that seedRandomFromClock() reads; null restores the calendar
// clock. A run that must replay the same way (a scripted test) sets its own.
using KVRandomSeedClock = uint32_t (*)();
void setRandomSeedClock(KVRandomSeedClock clock);

// 0 .. n-1 (an n below 1 counts as 1); always one step.
int randomBelow(int n);
// 1 .. n with one step; 0 and no step for n below 1.
int rollDie(int n);
// True when the drawn value is even; one step.
bool coinFlip();

// Ten-sided dice rolled one after another: faces of 7 or more count for
// strong dice, 9 or more for standard dice. No step for n below 1.
int countStrongDiceSuccesses(int n);
int countStandardDiceSuccesses(int n);

// Rolls our standard, our strong, their standard, their strong dice in that
// order; true when our successes are at least theirs (a tie goes to us).
bool skillSaveSucceeds(int ourStrong, int ourStandard, int theirStrong, int theirStandard);

// An actual amount between half and all of a nominal one: h + 1 + (v mod h)
// with h = n / 2; 1 without a step for n below 2.
int rollHalfToFull(int n);
// The same for counts, at most 45: 1 for n below 1, n itself for 1 and 2
// (no step in either case).
int rollHalfToFullMax45(int n);
