#pragma once

#include <string>

class KVEWeightedRoller;

// The weighted decks of the surface expedition: what shapes them (the zone,
// the planet, the rumours, the story, the captain and the crew), the base
// values the odds lines show, and the decks themselves.
namespace exploredecks {

struct Factors {
    int richness = 0;
    int danger = 0;
    int planetDanger = 0;
    int planetType = 0;
    int planetSize = 0;
    int atmosphere = 0;
    int zoneRumor = 0;      // 0 none
    int planetRumor = 0;    // 0 none
    int quadrantRumor = 0;  // 0 none
    bool story31 = false;        // a story state 31 row exists
    int story23 = 0;             // status of story state 23, 0 when absent
    bool ruinsUntold = false;    // no story state 4201 and the turn above 5200
    int wisdom = 0;
    bool overkeen = false;  // trait 166
    bool trait216 = false;
    int jobTactics = 0;
    int jobExplore = 0;
    int ownTactics = 0;
    int ownExplore = 0;
};

struct RewardBase {
    int common = 0;
    int good = 0;
    int rare = 0;
    int rarest = 0;
};
struct RiskBase {
    int low = 0;
    int medium = 0;
    int max = 0;
};

RewardBase rewardBase(const Factors& f);
RiskBase riskBase(const Factors& f);
// Fills an empty roller with the deck's card ids and weights.
void fillRewardDeck(KVEWeightedRoller* deck, const Factors& f);
void fillRiskDeck(KVEWeightedRoller* deck, const Factors& f);
// " 70% Common / 20% Good / 10% Rare Reward"; every share 0 when the total is.
std::string rewardOddsLine(const RewardBase& b);
// "70% Low / 20% Medium / 10% Max Risk"; every share 0 when the total is.
std::string riskOddsLine(const RiskBase& b);
// Weights of the hand's fifth card: a risk card (id 1) or a reward (id 0).
int fifthRiskWeight(const Factors& f);
int fifthRewardWeight(const Factors& f);

}  // namespace exploredecks
