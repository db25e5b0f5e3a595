#pragma once

#include <string>

class KVEExplorerResultModel;
class KVEWeightedRoller;

// The black-market deck (cards 0 to 26) and its weighted decks: what a
// contact's service level guarantees, the four trading houses, the card
// faces and the weights that the zone, its rumours, the captain and the
// crew give each card.
namespace marketcards {

constexpr int kEmptyCard = 0;
constexpr int kDeadlyEncounterCard = 15;
constexpr int kLastCard = 26;
constexpr int kErrorCard = -1;

// What the sponsoring contact's service level 1..5 brings; any other level
// counts as 1.
struct ServiceTerms {
    int minimumTier = 1;
    int reducedRisk = 0;
    int improvedAccess = 0;
};
ServiceTerms serviceTerms(int serviceLevel);

// The trading houses of tier 1..4 (Spice, Free, Full, Principal), with the
// tier raised to the contact's guaranteed one; "Trading House" beyond 4.
std::string tradingHouseName(int tier, int minimumTier);
std::string permitEquivalentText(int tier, int minimumTier);
std::string arrivalText(int tier, int minimumTier);

// True for the ids of the deck (0..26).
bool isCard(int cardId);
// A stored hand can be shown again only when every place names a card of
// the deck and at least one is not empty.
bool handIsPlayable(const int (&ids)[5]);

// The life-saving talent ready for the Deadly Encounter card, when there is
// one: its name changes the card's face.
struct LifeSaver {
    bool ready = false;
    std::string talentName;
};

// The card record of an id for a hand position: the error card (id -1) for
// an id outside the deck.
KVEExplorerResultModel* makeCard(int cardId, int handSlot, int minimumTier, const LifeSaver& saver);

// What shapes the two decks, read afresh each time they are built.
struct Factors {
    int intimidate = 0;  // the crew's job bonus and own Intimidate
    int stealth = 0;     // the crew's job bonus and own Stealth
    int jobStealth = 0;  // the job bonus part of Stealth alone
    int charisma = 0;
    int government = 0;
    int military = 0;
    int danger = 0;
    int richness = 0;
    int tradeLaw = 0;
    int zoneRumor = 0;      // 0 none
    int planetRumor = 0;    // 0 none
    int quadrantRumor = 0;  // 0 none
    int serviceLevel = 1;
    int reducedRisk = 0;
    int improvedAccess = 0;
};

struct RewardClasses {
    int good = 0;
    int rare = 0;
    int common = 0;
};
struct RiskClasses {
    int low = 0;
    int medium = 0;
    int max = 0;
};

RewardClasses rewardClasses(const Factors& f);
RiskClasses riskClasses(const Factors& f);
// Fill an empty roller with the deck's card ids and weights, in the order
// a roll walks them.
void fillRewardDeck(KVEWeightedRoller* deck, const Factors& f);
void fillRiskDeck(KVEWeightedRoller* deck, const Factors& f);
// " 60% Common / 30% Good / 10% Rare Reward" and "50% Low / 30% Medium /
// 20% Max Risk", from the class weights.
std::string rewardOddsLine(const RewardClasses& c);
std::string riskOddsLine(const RiskClasses& c);
// The weights of the hand's fifth card: a risk card or a reward card.
int fifthRiskWeight(const Factors& f);
int fifthRewardWeight(const Factors& f);
// Ironclad Access (level 5) turns a risk fifth card into a reward card when
// a draw 0..99 is above 25.
bool fifthStaysRisk(bool rolledRisk, int serviceLevel, int draw);
// One roll of a filled deck; card 0 when every weight was left out.
int rollDeck(KVEWeightedRoller* deck);

}  // namespace marketcards
