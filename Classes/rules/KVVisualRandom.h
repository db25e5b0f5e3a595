#pragma once

#include <cstdint>

// The visuals' own generator: the same step as the rules' generator
// (rules/KVRandom.h) on a state of its own. What a screen draws only for show
// (where a shot lands on a hull, when a spark flares, a star's path) draws
// here, so that the rules' draws come out the same however the frames fall.
// A fight seeds it from the rules' state as it starts, without a step of the
// rules' generator.

void setVisualRandomState(uint32_t state);
uint32_t getVisualRandomState();
// One step; yields bits 16..30 of the new state, 0..32767.
int nextVisualRandomValue();
// 0 .. n-1 (an n below 1 counts as 1); one step.
int visualRandomBelow(int n);
// True when the drawn value is even; one step.
bool visualCoinFlip();
