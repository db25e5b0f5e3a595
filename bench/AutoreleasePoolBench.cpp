/*
 * Measures what it costs to autorelease objects and drain the pool, once with objects that die in
 * the drain and once with objects that a holder keeps alive. Both benchmarks fill and pop the
 * shared manager's pool in each iteration and purge the manager at the end, so that no pool is
 * handed on to the next benchmark.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "base/SGAutoreleasePool.h"
#include "base/SGObject.h"

namespace {

// One frame's worth of factory objects: autorelease 100,000 objects, then
// drain the pool, which destroys them all.
void BM_FillAndDrainPool(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    sg::SGPoolManager* manager = sg::SGPoolManager::sharedPoolManager();
    manager->push();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            (new sg::SGObject())->autorelease();
        }
        manager->pop();
    }
    // Gives a rate per object: 3 iterations of 100,000 objects count as 300,000 items.
    state.SetItemsProcessed(state.iterations() * n);
    sg::SGPoolManager::purgePoolManager();
}
BENCHMARK(BM_FillAndDrainPool)->Arg(100000)->Unit(benchmark::kMillisecond);

// Objects that survive the drain because a holder retained them.
void BM_DrainRetainedObjects(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    sg::SGPoolManager* manager = sg::SGPoolManager::sharedPoolManager();
    manager->push();
    std::vector<sg::SGObject*> held(static_cast<size_t>(n));
    for (auto& p : held) {
        p = new sg::SGObject();
    }
    for (auto _ : state) {
        for (sg::SGObject* p : held) {
            // This extra reference is the one the drain takes back: the count goes from 1 to 2 and
            // returns to 1, so the same objects serve the next iteration.
            p->retain();
            p->autorelease();
        }
        manager->pop();
    }
    for (sg::SGObject* p : held) {
        p->release();
    }
    state.SetItemsProcessed(state.iterations() * n);
    sg::SGPoolManager::purgePoolManager();
}
BENCHMARK(BM_DrainRetainedObjects)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
