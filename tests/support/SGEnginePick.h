#pragma once

#include <cstdint>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "base/SGRandom.h"

namespace sgtest {

// The indexes the engine's random picks (an array's or a dictionary's
// randomObject), made one after another, land on among `count` entries when
// its generator starts at `seed`. The generator is seeded again afterwards,
// so the code under test draws the same picks next.
inline std::vector<int> enginePickIndexes(uint32_t seed, unsigned count, int picks)
{
    sg::SGArray* entries = sg::SGArray::createWithCapacity(count);
    for (unsigned i = 0; i < count; ++i) {
        entries->addObject(sg::SGInteger::create(static_cast<int>(i)));
    }
    std::vector<int> out;
    sg::sgSrand(seed);
    for (int n = 0; n < picks; ++n) {
        auto* picked = static_cast<sg::SGInteger*>(entries->randomObject());
        out.push_back(picked != nullptr ? picked->getValue() : -1);
    }
    sg::sgSrand(seed);
    return out;
}

inline int enginePickIndex(uint32_t seed, unsigned count)
{
    return enginePickIndexes(seed, count, 1).front();
}

}  // namespace sgtest
