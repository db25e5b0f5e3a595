#pragma once

#include <cstdint>

namespace sg {

// The engine's own pseudo-random generator: 15-bit output (0..SG_RAND_MAX),
// never seeded by the engine, so its sequence is the same at every start.
// Used wherever the engine draws "random" objects, particle variances and
// the shaders' random uniform. The game has a separate generator.
constexpr int SG_RAND_MAX = 32767;

int sgRand();
void sgSrand(uint32_t seed);

}  // namespace sg
