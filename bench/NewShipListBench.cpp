// CPU time of rebuilding the starport's new ship list: every filter kind
// active and each of the six sorts, over a list far longer than a starport
// offers.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "models/ship/KVEShipTypeModel.h"
#include "starport/KVNewShipList.h"

namespace {

// Builds count made-up ship types whose fields are arithmetic on the index, so each run sorts and
// filters the same data. The returned vector holds bare pointers; keep is the array the caller
// retains and releases around their use.
std::vector<KVEShipTypeModel*> newShipBenchTypes(sg::SGArray* keep, int count)
{
    const int masses[] = {2400, 3400, 5000, 6000, 7000, 8000, 9000};
    std::vector<KVEShipTypeModel*> all;
    for (int i = 0; i < count; ++i) {
        KVEShipTypeModel* t = KVEShipTypeModel::create();
        t->setId(i + 1);
        // Multiplying by 7919 scatters the names, so the list does not arrive in name order: i = 1
        // gives "Hull 919", i = 2 "Hull 838". As 7919 and 1000 share no factor, the first 1000
        // names are all different.
        t->setShipTypeName("Hull " + std::to_string((i * 7919) % 1000));
        t->setFactionId(i % 10);
        t->setBaseMass(masses[i % 7]);
        // Costs run from 20000 to 219999; i = 2 gives 209458 % 200000 + 20000 = 29458. With 500
        // types the largest product is 52259771, which fits an int.
        t->setShipCost(20000 + (i * 104729) % 200000);
        t->setMaxCraft(i % 3);
        t->setMaxOfficer(3 + i % 4);
        t->setMaxLifeSupport(9 + i % 12);
        keep->addObject(t);
        all.push_back(t);
    }
    return all;
}

void NewShipListRebuild(benchmark::State& state)
{
    sg::SGArray* keep = sg::SGArray::create();
    keep->retain();
    const std::vector<KVEShipTypeModel*> all = newShipBenchTypes(keep, 500);
    const std::set<int> filters = {20, 21, 22, 33, 41, 42, 47};
    const newshiplist::Context context{2, 4, 12};
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The result is built and destroyed inside the loop, so its allocation counts in the time.
        std::vector<KVEShipTypeModel*> shown = newshiplist::shownTypes(all, filters, mode, context);
        benchmark::DoNotOptimize(shown.data());
    }
    // Comes after the last use of the pointers in all.
    keep->release();
}

BENCHMARK(NewShipListRebuild)->Arg(10)->Arg(5)->Arg(4)->Arg(2)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

void NewShipListRebuildUnfiltered(benchmark::State& state)
{
    sg::SGArray* keep = sg::SGArray::create();
    keep->retain();
    const std::vector<KVEShipTypeModel*> all = newShipBenchTypes(keep, 500);
    const newshiplist::Context context{2, 4, 12};
    for (auto _ : state) {
        // The one-element filter set is built on each pass here, whereas the filtered benchmark
        // builds its set once before timing.
        std::vector<KVEShipTypeModel*> shown = newshiplist::shownTypes(all, {20}, static_cast<int>(state.range(0)), context);
        benchmark::DoNotOptimize(shown.data());
    }
    keep->release();
}

BENCHMARK(NewShipListRebuildUnfiltered)->Arg(10)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
