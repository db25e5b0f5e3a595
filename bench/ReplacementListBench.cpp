// CPU time of rebuilding the starport's replacement list: filters of every
// kind marked and each of the seven sorts, in the progression view and the
// full list, over a component table far longer than the shipped one.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "rules/KVReplacementRules.h"

namespace {

// Each value follows from the row's index alone, so every run works on the same rows.
std::vector<replacement::Candidate> replacementBenchTable(int count)
{
    std::vector<replacement::Candidate> all;
    for (int i = 0; i < count; ++i) {
        replacement::Candidate c;
        c.id = i + 1;
        c.componentType = 1 + i % 27;
        c.subType = 1 + i % 59;
        c.componentLevel = i % 5;
        // The multiplication scatters the costs over 1000 to 20999 instead of leaving them sorted:
        // row 3 gives 23757 % 20000 = 3757, so a cost of 4757 and a value of 3805.
        c.installCost = 1000 + (i * 7919) % 20000;
        c.installValue = c.installCost * 4 / 5;
        // Masses run from -10 to 69. The int product fits up to i = 20505, which bounds the count.
        c.mass = -10 + (i * 104729) % 80;
        c.factionId = i % 7 == 0 ? i % 10 : 0;
        c.minEcon = i % 6;
        c.minMil = i % 5;
        c.minZuza = i % 7;
        c.holdsOfficer = i % 11 == 0 ? 1 : 0;
        c.holdsCraft = i % 13 == 0 ? 1 : 0;
        c.weaponRange = c.componentType == 4 ? 1 + i % 5 : 0;
        // 7919 and 1000 share no factor, so names stay distinct for the first 1000 rows, and they
        // come out of order: 0, 919, 838.
        c.name = "Component " + std::to_string((i * 7919) % 1000);
        c.progressionName = "Line " + std::to_string(c.subType);
        all.push_back(std::move(c));
    }
    return all;
}

void ReplacementListRebuild(benchmark::State& state)
{
    const std::vector<replacement::Candidate> all = replacementBenchTable(600);
    const std::set<int> filters = {13, 2, 3, 4, 5, 6, 7, 33, 37, 38, 39, 8, 9, 10, 11, 12, 20, 21, 22};
    replacement::ListContext context;
    context.zoneFactionId = 2;
    context.econRating = 5;
    context.militaryRating = 4;
    context.starportRating = 6;
    context.replacedType = 2;
    context.progressionView = state.range(1) != 0;
    const int mode = static_cast<int>(state.range(0));
    // The table is const, so every iteration starts from the same unsorted order.
    for (auto _ : state) {
        std::vector<int> shown = replacement::shownCandidates(all, filters, context, mode);
        benchmark::DoNotOptimize(shown.data());
    }
}

// The first list is the sort mode and the second the progression view, off or on, giving 14 cases.
BENCHMARK(ReplacementListRebuild)
    ->ArgsProduct({{1, 2, 3, 4, 5, 7, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void ReplacementListRebuildUnfiltered(benchmark::State& state)
{
    const std::vector<replacement::Candidate> all = replacementBenchTable(600);
    replacement::ListContext context;
    // These ratings exceed every minimum in the table, whose highest are 5, 4 and 6.
    context.econRating = 10;
    context.militaryRating = 10;
    context.starportRating = 10;
    context.progressionView = false;
    for (auto _ : state) {
        // The filter set is built from its braces in every iteration, so that cost is timed too.
        std::vector<int> shown = replacement::shownCandidates(all, {13, 20}, context, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(shown.data());
    }
}

BENCHMARK(ReplacementListRebuildUnfiltered)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
