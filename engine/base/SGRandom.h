#pragma once

#include <cstdint>

namespace sg {

// The engine's own pseudo-random generator: 15-bit output (0..SG_RAND_MAX),
// never seeded by the engine, so its sequence is the same at every start.
// Used wherever the engine draws "random" objects. The game has a separate
// generator.
constexpr int SG_RAND_MAX = 32767;

int sgRand();
void sgSrand(uint32_t seed);

// The generator of what is drawn only for show: particle variances, shakes,
// the shaders' random uniform. These draw every frame, so their number
// follows the frame rate; on a generator of their own they leave sgRand's
// sequence (the random objects a game rule picks) the same at any rate.
int sgVisualRand();
void sgVisualSrand(uint32_t seed);

}  // namespace sg
