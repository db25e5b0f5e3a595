// Dealing one surface-expedition hand: the fifth card's two-way roll, four
// reward and risk decks built from the zone's factors and rolled, and the
// two odds lines written, as a new hand does.
#include <benchmark/benchmark.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "zone/explore/KVExploreDecks.h"

namespace {

// The factors are constant, so every iteration builds its decks from the same input and only the
// rolls differ.
void dealExplorationHand(benchmark::State& state)
{
    exploredecks::Factors f;
    f.richness = 6;
    f.danger = 5;
    f.planetDanger = 4;
    f.planetType = 10;
    f.planetSize = 5;
    f.atmosphere = 2;
    f.zoneRumor = 13;
    f.planetRumor = 4;
    f.quadrantRumor = 6;
    f.story31 = true;
    f.wisdom = 12;
    f.overkeen = true;
    f.jobTactics = 24;
    f.jobExplore = 31;
    f.ownTactics = 6;
    f.ownExplore = 8;
    // Seeded once, outside the loop: the sequence of hands repeats from run to run, while
    // successive iterations still deal different hands.
    setRandomState(4242);
    sg::SGPoolManager* pools = sg::SGPoolManager::sharedPoolManager();
    pools->push();
    for (auto _ : state) {
        KVEWeightedRoller* fifth = KVEWeightedRoller::create();
        // Outcome 1 stands for a risk card and 0 for a reward card; the test on the roll below
        // relies on this.
        fifth->setWeight(1, exploredecks::fifthRiskWeight(f));
        fifth->setWeight(0, exploredecks::fifthRewardWeight(f));
        const bool risky = fifth->roll() == 1;
        int hand[5] = {};
        std::string rewardLine;
        std::string riskLine;
        for (int i = 0; i < 5; ++i) {
            // Cards 0 and 1 are rewards, 2 and 3 are risks, and card 4 follows the roll. A hand
            // thus has three rewards and two risks, or the reverse.
            const bool reward = i < 2 || (i == 4 && !risky);
            KVEWeightedRoller* deck = KVEWeightedRoller::create();
            if (reward) {
                exploredecks::fillRewardDeck(deck, f);
                // The odds line is written again for each card of its kind, so a hand pays for
                // five lines in all and keeps the last of each kind.
                rewardLine = exploredecks::rewardOddsLine(exploredecks::rewardBase(f));
            } else {
                exploredecks::fillRiskDeck(deck, f);
                riskLine = exploredecks::riskOddsLine(exploredecks::riskBase(f));
            }
            hand[i] = deck->roll();
        }
        // The results are not used otherwise, and without these calls the compiler could drop work
        // that leads to them.
        benchmark::DoNotOptimize(hand);
        benchmark::DoNotOptimize(rewardLine);
        benchmark::DoNotOptimize(riskLine);
        pools->pop();
    }
    sg::SGPoolManager::purgePoolManager();
}
BENCHMARK(dealExplorationHand)->Unit(benchmark::kMicrosecond);

}  // namespace
