/*
 * Turns the zone, planet, rumours, story and crew held in Factors into card weights for the two
 * expedition decks. Each deck starts from four or three base values, looked up by richness or
 * danger and then scaled step by step, and its fill function spreads those over card ids before
 * rumours, story and traits override single cards. The odds lines are built from the same base
 * values, so they show the base mix and not the later overrides. Nothing is kept between calls:
 * the result depends on the factors alone.
 */
#include "zone/explore/KVExploreDecks.h"

#include <algorithm>
#include <array>

#include "rules/KVEWeightedRoller.h"

namespace exploredecks {

namespace {

// value x factor in double precision, truncated.
int timesOf(int value, double factor) { return static_cast<int>(value * factor); }
// Truncates after the addition, so small bonuses can vanish: 16 + 0.12 * 5 = 16.6 gives 16. Two
// such steps in a row still give 16, while one step with 10 would give 17, so merging steps
// changes the weights.
int plusOf(int value, double factor, int other) { return static_cast<int>(value + factor * other); }
// The trait multipliers run in single precision.
int timesSingle(int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); }

// 0 for a part of a zero total, so that a line never divides by it.
int percentOf(int part, int total)
{
    // Truncation means the shares of one line may add up to less than 100: three equal parts show
    // as 33, 33 and 33.
    return total > 0 ? static_cast<int>(static_cast<float>(part) / static_cast<float>(total) * 100.0f) : 0;
}

// Builds on the weight the deck holds at that moment, so it has to run after the base weights are
// set.
void addTo(KVEWeightedRoller* deck, int id, int amount) { deck->setWeight(id, deck->getWeight(id) + amount); }

}  // namespace

// Applies the planet type first, then the crew, then wisdom and planet danger, and the zone rumour
// last. The order counts because every scaled step truncates. With richness 5 and planet type 8,
// good goes 30 to 36 and rare 15 to 16 (16.5 cut); a jobTactics of 10 then makes them 37 and 17.
RewardBase rewardBase(const Factors& f)
{
    // Indexed by richness 0 to 9. A row need not add up to 100 (the last one gives 101), since the
    // odds line divides by the actual sum.
    static const std::array<RewardBase, 10> kRows{{{70, 20, 5, 5},
                                                   {70, 20, 5, 5},
                                                   {65, 22, 8, 5},
                                                   {60, 24, 11, 5},
                                                   {55, 27, 13, 5},
                                                   {50, 30, 15, 5},
                                                   {45, 32, 17, 5},
                                                   {40, 32, 18, 6},
                                                   {40, 36, 19, 8},
                                                   {35, 37, 20, 9}}};
    // The range check guards the unchecked array index; a negative richness gets the same fallback
    // row as one above 9.
    RewardBase b = f.richness >= 0 && f.richness <= 9 ? kRows[static_cast<std::size_t>(f.richness)]
                                                      : RewardBase{35, 38, 21, 10};
    if (f.planetType == 8 || f.planetType == 9) {
        b.good = timesOf(b.good, 1.2);
        b.rare = timesOf(b.rare, 1.1);
    } else if (f.planetType >= 10 && f.planetType <= 12) {
        b.good = timesOf(b.good, 1.3);
        b.rare = timesOf(b.rare, 1.3);
    }
    b.good = plusOf(b.good, 0.1, f.jobTactics);
    b.rare = plusOf(b.rare, 0.12, f.jobTactics);
    b.good = plusOf(b.good, 0.2, f.ownTactics);
    b.rare = plusOf(b.rare, 0.25, f.ownTactics);
    b.good = plusOf(b.good, 0.08, f.jobExplore);
    b.rare = plusOf(b.rare, 0.12, f.jobExplore);
    b.rarest = plusOf(b.rarest, 0.2, f.ownExplore);
    b.rare = plusOf(b.rare, 0.25, f.ownExplore);
    // Integer division: a wisdom of 8 adds 2.
    b.rarest += f.wisdom / 3;
    b.rare += f.planetDanger / 2;
    // Placed after the additions so that rumour 11 wipes out what crew and planet gave, leaving
    // common as the one large value, and rumour 10 doubles the finished good and rare values.
    // Common and rarest are not doubled.
    if (f.zoneRumor == 11) {
        b.good = 1;
        b.rare = 1;
        b.rarest = 1;
    } else if (f.zoneRumor == 10) {
        b.good *= 2;
        b.rare *= 2;
    }
    return b;
}

// Works in layers: base weights, then story and rumours, then the two traits. Most overrides
// replace a weight, so where two touch the same card the later one stands. Card 41, for example,
// can be set by story31, planet rumour 13, zone rumour 22 and story23, and the last that applies
// wins.
void fillRewardDeck(KVEWeightedRoller* deck, const Factors& f)
{
    const RewardBase b = rewardBase(f);
    const int Cm = b.common, G = b.good, B = b.rare, Rr = b.rarest;
    // Pairs of card id and weight. The divisions are integer ones, so a rare value of 3 gives
    // cards 47 and 48 a weight of 0.
    const std::array<std::pair<int, int>, 23> base{{{1, Cm + 10}, {21, G},     {2, B},      {3, Cm + 5},  {22, B},
                                                    {4, B},       {14, Cm},    {15, G},     {16, G},      {23, G},
                                                    {31, B / 3},  {30, B / 2}, {27, B / 2}, {47, B / 4},  {48, B / 4},
                                                    {17, G},      {18, B},     {24, B},     {25, Rr},     {26, Rr / 2},
                                                    {32, Rr},     {33, B / 2}, {37, B / 2}}};
    for (const auto& [id, weight] : base) {
        deck->setWeight(id, weight);
    }
    if (f.story31) {
        deck->setWeight(41, Rr);
    }
    if (f.quadrantRumor == 4) {
        deck->setWeight(17, G + 15);
    }
    if (f.quadrantRumor == 5) {
        deck->setWeight(4, Cm + 15);
        deck->setWeight(30, B);
        deck->setWeight(33, Rr);
        if (f.ruinsUntold) {
            deck->setWeight(40, Rr);
        }
    }
    if (f.planetRumor == 4) {
        addTo(deck, 26, 5);
    }
    if (f.planetRumor == 6) {
        addTo(deck, 25, 5);
    }
    if (f.planetRumor == 13) {
        deck->setWeight(45, B);
        deck->setWeight(41, 2 * B);
        deck->setWeight(42, B);
    }
    // The good and rare values used here were already doubled by rewardBase under this same
    // rumour. With base values of 30 and 15, card 4 rises from 30 to 60. This also replaces the
    // weight that quadrant rumour 5 may have given it.
    if (f.zoneRumor == 10) {
        deck->setWeight(4, G);
        deck->setWeight(26, Rr);
        deck->setWeight(30, G);
        deck->setWeight(33, Rr);
        deck->setWeight(32, B);
        deck->setWeight(37, B);
    }
    if (f.zoneRumor == 12) {
        deck->setWeight(10, Cm + 10);
    }
    if (f.zoneRumor == 13) {
        addTo(deck, 25, 5);
        addTo(deck, 26, 5);
        if (f.ruinsUntold) {
            deck->setWeight(40, Rr);
        }
    }
    if (f.zoneRumor == 14) {
        deck->setWeight(5, Cm + 10);
        deck->setWeight(29, B);
        deck->setWeight(26, Rr);
    }
    if (f.zoneRumor == 22) {
        deck->setWeight(30, B);
        deck->setWeight(33, Rr);
        deck->setWeight(32, B);
        deck->setWeight(37, B);
        deck->setWeight(41, 2 * B);
        deck->setWeight(45, B);
        deck->setWeight(42, Rr);
    }
    if (f.story23 == 4) {
        deck->setWeight(41, G);
        deck->setWeight(45, B);
        deck->setWeight(42, Rr);
    }
    // The traits multiply whatever the blocks above left, so they must stay last. A weight of 15
    // on card 24 becomes 30, while 2 on card 26 stays 2, as 2.4 is truncated.
    if (f.overkeen) {
        deck->setWeight(24, deck->getWeight(24) * 2);
        deck->setWeight(25, timesSingle(deck->getWeight(25), 1.6f));
        deck->setWeight(26, timesSingle(deck->getWeight(26), 1.2f));
    }
    // Includes the bonus of quadrant rumour 4: with a good value of 30, card 17 went to 45 there
    // and reaches 90 here.
    if (f.trait216) {
        deck->setWeight(17, deck->getWeight(17) * 2);
        deck->setWeight(18, timesSingle(deck->getWeight(18), 1.75f));
    }
}

std::string rewardOddsLine(const RewardBase& b)
{
    const int common = std::max(b.common, 0);
    const int good = std::max(b.good, 0);
    // The two rare values share one figure and are clamped after they are added, so a negative one
    // lowers the other first.
    const int rare = std::max(b.rarest + b.rare, 0);
    const int total = rare + good + common;
    return " " + std::to_string(percentOf(common, total)) + "% Common / " + std::to_string(percentOf(good, total)) +
           "% Good / " + std::to_string(percentOf(rare, total)) + "% Rare Reward";
}

// Scales medium and max in turn by planet type, atmosphere, size and rumour; low keeps its table
// value. Danger 4 on planet type 10 with atmosphere 1, size 4 and planet rumour 2 takes max from
// 25 to 32, 41, 45 and 67, truncating at each step.
RiskBase riskBase(const Factors& f)
{
    static const std::array<RiskBase, 11> kRows{{{70, 20, 10},
                                                 {60, 25, 15},
                                                 {50, 30, 20},
                                                 {40, 40, 20},
                                                 {30, 45, 25},
                                                 {30, 50, 25},
                                                 {20, 55, 30},
                                                 {20, 60, 30},
                                                 {20, 70, 35},
                                                 {20, 70, 40},
                                                 {10, 70, 50}}};
    // A danger outside 0 to 10 starts from zeros, which no factor below can raise, so the odds
    // line then shows 0 for each share.
    RiskBase b = f.danger >= 0 && f.danger <= 10 ? kRows[static_cast<std::size_t>(f.danger)] : RiskBase{0, 0, 0};
    if (f.planetType == 8 || f.planetType == 9) {
        b.medium = timesOf(b.medium, 1.1);
        b.max = timesOf(b.max, 1.1);
    } else if (f.planetType >= 10 && f.planetType <= 12) {
        b.medium = timesOf(b.medium, 1.1);
        b.max = timesOf(b.max, 1.3);
    }
    switch (f.atmosphere) {
    case 1:
    case 10:
        b.medium = timesOf(b.medium, 1.3);
        b.max = timesOf(b.max, 1.3);
        break;
    case 2:
        b.medium = timesOf(b.medium, 1.3);
        b.max = timesOf(b.max, 1.2);
        break;
    case 3:
    case 9:
        b.medium = timesOf(b.medium, 1.2);
        b.max = timesOf(b.max, 1.2);
        break;
    case 8:
        b.medium = timesOf(b.medium, 1.2);
        b.max = timesOf(b.max, 1.1);
        break;
    default:
        break;
    }
    if (f.planetSize == 1 || f.planetSize == 5) {
        b.max = timesOf(b.max, 1.2);
    } else if (f.planetSize == 4) {
        b.max = timesOf(b.max, 1.1);
    }
    if (f.planetRumor == 2 || f.planetRumor == 6) {
        b.max = timesOf(b.max, 1.5);
    }
    return b;
}

// Layered like the reward deck: base weights, story, the quadrant rumour, then zone and planet
// rumours, with the later setting replacing the earlier.
void fillRiskDeck(KVEWeightedRoller* deck, const Factors& f)
{
    const RiskBase b = riskBase(f);
    const int L = b.low, M = b.medium, X = b.max;
    const std::array<std::pair<int, int>, 16> base{{{20, M},
                                                    {46, X},
                                                    {5, X - 4},
                                                    {29, X / 2},
                                                    {6, M},
                                                    {28, X / 2},
                                                    {38, X / 4},
                                                    {7, L},
                                                    {8, L + 20},
                                                    {9, M + 10},
                                                    {10, M},
                                                    {11, L},
                                                    {12, M},
                                                    {13, X},
                                                    {49, X / 2},
                                                    {50, X / 3}}};
    for (const auto& [id, weight] : base) {
        deck->setWeight(id, weight);
    }
    // Covers types 10 and 11 and leaves out 12, although riskBase scales all three alike.
    const bool irradiated = f.planetType == 10 || f.planetType == 11;
    if (f.story31) {
        deck->setWeight(42, X / 4);
        deck->setWeight(43, X / 6);
        deck->setWeight(44, X / 2);
        deck->setWeight(49, X);
        deck->setWeight(50, X / 2);
    }
    // Comes after the story block, so where both set cards 42 to 44, 49 or 50 the quadrant's
    // weights hold.
    switch (f.quadrantRumor) {
    case 1:
        deck->setWeight(6, X + 10);
        deck->setWeight(28, M + 10);
        deck->setWeight(38, X);
        break;
    case 3:
        if (irradiated) {
            deck->setWeight(5, 3 * X);
            deck->setWeight(29, 3 * X);
        } else {
            deck->setWeight(5, X + 10);
            deck->setWeight(29, X + 5);
            deck->setWeight(49, 2 * X);
            deck->setWeight(50, X);
        }
        break;
    case 6:
        deck->setWeight(49, 2 * X);
        deck->setWeight(50, X);
        if (irradiated) {
            deck->setWeight(13, 5 * L);
            deck->setWeight(10, 4 * L);
            deck->setWeight(29, 3 * X);
        } else {
            deck->setWeight(13, X + 10);
            deck->setWeight(10, X + 5);
        }
        break;
    // Zeroes cards 6, 28 and 38 and brings in 39 instead. Zone rumour 11 or planet rumour 3,
    // handled further down, gives card 6 a weight again.
    case 7:
        deck->setWeight(6, 0);
        deck->setWeight(28, 0);
        deck->setWeight(38, 0);
        deck->setWeight(39, M);
        break;
    case 8:
        deck->setWeight(42, M);
        deck->setWeight(43, X);
        deck->setWeight(44, 2 * X);
        deck->setWeight(49, 2 * X);
        deck->setWeight(50, X);
        break;
    case 9:
        deck->setWeight(42, X);
        deck->setWeight(43, X / 2);
        deck->setWeight(44, X);
        deck->setWeight(49, 2 * X);
        deck->setWeight(50, X);
        break;
    default:
        break;
    }
    if (f.zoneRumor == 11) {
        deck->setWeight(6, X);
    }
    if (f.zoneRumor == 13) {
        deck->setWeight(5, X);
    }
    if (f.planetRumor == 3) {
        deck->setWeight(6, X + 20);
    }
    if (f.planetRumor == 4) {
        deck->setWeight(5, X + 30);
    }
    if (f.planetRumor == 6) {
        deck->setWeight(13, 2 * X);
    }
    if (f.planetRumor == 13) {
        deck->setWeight(42, 2 * X);
        deck->setWeight(43, X);
        deck->setWeight(44, 2 * X);
    }
}

std::string riskOddsLine(const RiskBase& b)
{
    const int low = std::max(b.low, 0);
    const int medium = std::max(b.medium, 0);
    const int max = std::max(b.max, 0);
    const int total = low + max + medium;
    return std::to_string(percentOf(low, total)) + "% Low / " + std::to_string(percentOf(medium, total)) +
           "% Medium / " + std::to_string(percentOf(max, total)) + "% Max Risk";
}

// Never below 30: danger 5 with wisdom 8 gives 42, danger 2 with wisdom 5 would give 15 and
// becomes 30.
int fifthRiskWeight(const Factors& f) { return std::max(10 * f.danger - f.wisdom, 30); }
// The floor applies before doubling, so the result is at least 60; a jobExplore of 45 gives 90.
int fifthRewardWeight(const Factors& f) { return 2 * std::max(f.jobExplore, 30); }

}  // namespace exploredecks
