#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "base/SGAutoreleasePool.h"
#include "base/SGObject.h"
#include "base/SGRandom.h"

namespace sgtest {

// An object that counts its destructions and copies itself with its tag.
class Probe : public sg::SGObject {
public:
    explicit Probe(int tag = 0, int* destroyed = nullptr) : tag(tag), destroyed(destroyed) {}
    ~Probe() override
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
    sg::SGObject* copyWithZone(sg::SGZone*) override { return new Probe(tag, destroyed); }

    static Probe* create(int tag = 0, int* destroyed = nullptr)
    {
        auto* p = new Probe(tag, destroyed);
        p->autorelease();
        return p;
    }

    int tag;
    int* destroyed;
};

// Every test starts with one fresh pool and ends by tearing the manager down,
// so that nothing autoreleased outlives the test.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override
    {
        sg::SGPoolManager::sharedPoolManager()->pop();
        sg::SGPoolManager::purgePoolManager();
    }
    static void drain() { sg::SGPoolManager::sharedPoolManager()->pop(); }
    static unsigned int pooled() { return sg::SGPoolManager::sharedPoolManager()->getCurReleasePool()->count(); }
};

// A seed after which the engine generator's next draw is the given value.
inline uint32_t seedForDraw(int value)
{
    for (uint32_t seed = 0;; ++seed) {
        uint32_t next = seed * 214013u + 2531011u;
        if (static_cast<int>((next >> 16) & 0x7fffu) == value) {
            return seed;
        }
    }
}

}  // namespace sgtest
