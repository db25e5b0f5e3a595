/*
 * Turns card ids into display records, and zone, crew and rumour factors into the weights of a
 * reward deck and a risk deck. Nothing is remembered between calls: tiers, factors and rollers
 * arrive as arguments, and the tables are constant. The class weights sit in the middle, since
 * rewardClasses() and riskClasses() feed the decks, and their results are also what the odds lines
 * take. Texts for a trading house pass through marketTier(), so a contact's guarantee shows in the
 * title, permit and arrival text alike.
 */
#include "zone/market/KVMarketCards.h"

#include <algorithm>
#include <array>

#include "models/crew/KVEExplorerResultModel.h"
#include "rules/KVEWeightedRoller.h"
#include "zone/explore/KVExploreDecks.h"

namespace marketcards {

namespace {

constexpr const char* kMarketCardArt = "icon_explorer_crewdmg_1.png";
constexpr const char* kMarketDangerIcon = "icon_prop_danger.png";
constexpr const char* kMarketInfluenceFlavor =
    "A well-played entrance to the illegal trading house increases our Contact's Influence";

// Lifts a tier to the guaranteed one and never lowers it: tier 1 with a minimum of 3 gives 3, tier
// 4 with a minimum of 2 stays 4.
int marketTier(int tier, int minimumTier) { return std::max(tier, minimumTier); }

// The rows fill these fields by position, so a new field belongs at the end with a default, as
// icon has. A row that stops after flavor gets the danger icon.
struct MarketFace {
    int cardId;
    const char* title;
    int rating;
    const char* outcome;
    const char* image;
    const char* flavor;
    // The card's icon; the danger icon unless the card names its own.
    const char* icon = kMarketDangerIcon;
};

// The cards whose texts do not come from a trading house or a talent.
constexpr std::array<MarketFace, 17> kMarketFaces{{
    {0, "Empty", 0, "Nothing here", kMarketCardArt, "Empty"},
    {6, "Learn Rumor", 1, "Learn Rumor", kMarketCardArt, "Whispers through the criminal underground carry secrets"},
    {7, "Meet Contact", 1, "New Contact Introduction", kMarketCardArt,
     "We pick up the identity of a Contact through illicit channels"},
    {8, "Data Record", 1, "1-3 Intel Records", "card_intel.png",
     "Many use the underground for their operations, leaving behind clues and secrets", "icon_prop_intel.png"},
    {9, "Rep Loss", -1, "2-4 Rep Loss", kMarketCardArt,
     "Being caught in illegal activity threatens our relationship with the local Faction"},
    {10, "Influence Loss", -2, "Contact loses Influence", kMarketCardArt,
     "Failure to reach the trading house costs our Contact credibility and clout"},
    {11, "Fast Talk", 1, "Negotiation Test", kMarketCardArt,
     "We will have a chance to negotiate our way into an illegal trading house"},
    {12, "Sneak Past", 1, "Stealth Test", kMarketCardArt,
     "Our only viable option will be to sneak past patrols and gangs into an illegal trading house"},
    {13, "Threatening Entry", 1, "Intimidation Test", kMarketCardArt,
     "Local criminal elements will try to stop us from reaching an illegal trading house"},
    {14, "Tactical Challenge", 1, "Tactics Test", kMarketCardArt,
     "Only a well-coordinated effort will allow us to reach an illegal trading house"},
    {16, "Captain Injury", -1, "20-40 Dmg to Captain", kMarketCardArt,
     "Especially at risk in the lead position, the Captain gets caught in a sudden crossfire"},
    {17, "Failure", -1, "10-20 Morale Loss to 2 Crew", kMarketCardArt,
     "In the underworld network, we failed to make our connection"},
    {18, "Lost Time", -2, "5-10 Morale Loss to up to 10 Crew", kMarketCardArt,
     "Our team becomes lost, trapped, delayed or hampered by local criminals"},
    {19, "Security Forces", -3, "Hostile security patrol attacks", "card_fdf_crew.png",
     "Bursting out of the shadows, a security team leads a swift ambush"},
    {20, "Contact Rep Loss", -2, "2-4 Rep Lost", kMarketCardArt,
     "Caught in a sting operation by local security forces we suffer Reputation loss"},
    {21, "Fail: Cargo Lost", -3, "Confiscate 1 Illegal Type", kMarketCardArt,
     "Local authorities will search and attempt to confiscate any illegal cargo"},
    {22, "Fail: Cargo Lost", -4, "Confiscate 2 Illegal Types", kMarketCardArt,
     "Local authorities catch us offguard and will attempt to confiscate any illegal cargo"},
}};

// The access cards: the tier they name, their rating and, for the cards
// that raise the contact's Influence, their own flavour.
struct MarketAccessCard {
    int cardId;
    int tier;
    // The cards with an Influence flavour rate one above the plain card of the same tier: card 2
    // has 3, card 24 has 4.
    int rating;
    const char* flavor;  // null: the tier's arrival text
};
// Keep the declared size equal to the number of rows. A spare slot would be zero-filled with id 0,
// and because makeCard() searches this table first, the empty card would then show a trading
// house.
constexpr std::array<MarketAccessCard, 8> kMarketAccessCards{{
    {1, 1, 2, nullptr},
    {2, 2, 3, nullptr},
    {3, 3, 4, nullptr},
    {4, 4, 5, nullptr},
    {5, 1, 3, kMarketInfluenceFlavor},
    {24, 2, 4, kMarketInfluenceFlavor},
    {25, 3, 5, "A stellar arrival to the illegal trading house increases our Contact's Influence"},
    {26, 4, 6, "A star-studded entrance to the illegal trading house increases our Contact's Influence"},
}};

}  // namespace

// The values stand in the order minimum tier, reduced risk, improved access. Level 4 thus
// guarantees tier 3, takes 15 off risk weights and adds 5 to access; level 0 or 6 falls to the
// terms of level 1.
ServiceTerms serviceTerms(int serviceLevel)
{
    switch (serviceLevel) {
    case 2: return {2, 5, 0};
    case 3: return {2, 5, 5};
    case 4: return {3, 15, 5};
    case 5: return {4, 15, 15};
    default: return {1, 0, 0};
    }
}

std::string tradingHouseName(int tier, int minimumTier)
{
    switch (marketTier(tier, minimumTier)) {
    case 1: return "Spice Trading House";
    case 2: return "Free Trading House";
    case 3: return "Full Trading House";
    case 4: return "Principal Trading House";
    default: return "Trading House";
    }
}

std::string permitEquivalentText(int tier, int minimumTier)
{
    switch (marketTier(tier, minimumTier)) {
    case 1: return "As if Spice Trader Permit";
    case 2: return "As if Free Trader Permit";
    case 3: return "As if Full Trader Permit";
    case 4: return "As if Principal Trader Permit";
    default: return "Trading House";
    }
}

// Tier 1 has no case of its own here: it shares the default text with any tier outside 2..4,
// unlike the two functions above, whose default is a neutral name.
std::string arrivalText(int tier, int minimumTier)
{
    switch (marketTier(tier, minimumTier)) {
    case 2: return "With support a network of underworld agents, we reach an illegal free trading house";
    case 3: return "Behind layers of misdirection, we reach a bustling illegal full trading house";
    // Two blanks before "principal", as the card has always read.
    case 4: return "We gain access to an illegal trading house reserved for only principal smugglers";
    default: return "Dodging patrols and following a smuggler's tip, we find a minor illegal trading house";
    }
}

bool isCard(int cardId) { return cardId >= kEmptyCard && cardId <= kLastCard; }

// The reference to an array of five lets the compiler refuse a hand of another length. A single
// foreign id spoils the hand, and five empty cards do too: {0, 0, 7, 0, 0} is playable, {0, 0, 27,
// 0, 0} and {0, 0, 0, 0, 0} are not.
bool handIsPlayable(const int (&ids)[5])
{
    bool anyCard = false;
    for (int id : ids) {
        if (!isCard(id)) {
            return false;
        }
        anyCard = anyCard || id != kEmptyCard;
    }
    return anyCard;
}

// Looks in the access table, then the face table, then at the two cards written out below, and
// ends with the error card, so every id yields a record. The minimum tier changes only the texts
// of access cards: card 1 with a minimum of 3 reads "Full Trading House" but keeps its rating of
// 2.
KVEExplorerResultModel* makeCard(int cardId, int handSlot, int minimumTier, const LifeSaver& saver)
{
    for (const MarketAccessCard& a : kMarketAccessCards) {
        if (a.cardId == cardId) {
            return KVEExplorerResultModel::createCard(
                cardId, handSlot, tradingHouseName(a.tier, minimumTier), kMarketCardArt,
                permitEquivalentText(a.tier, minimumTier), "", a.rating,
                a.flavor != nullptr ? std::string(a.flavor) : arrivalText(a.tier, minimumTier), kMarketDangerIcon);
        }
    }
    for (const MarketFace& f : kMarketFaces) {
        if (f.cardId == cardId) {
            return KVEExplorerResultModel::createCard(cardId, handSlot, f.title, f.image, f.outcome, "", f.rating,
                                                      f.flavor, f.icon);
        }
    }
    // The id and the rating of -5 are the same with or without a life saver; only outcome, detail
    // and icon differ. The talent's name is read only when ready is set.
    if (cardId == kDeadlyEncounterCard) {
        return KVEExplorerResultModel::createCard(
            cardId, handSlot, "Deadly Encounter", kMarketCardArt,
            saver.ready ? "Near Death among Crew" : "Death among Crew",
            saver.ready ? saver.talentName + " Talent will prevent death" : "No Life Saving Talent Ready!", -5,
            "A sudden and unpredictable turn to violence costs us a life among the crew",
            saver.ready ? "icon_prop_checkmark.png" : kMarketDangerIcon);
    }
    if (cardId == 23) {
        return KVEExplorerResultModel::createCard(cardId, handSlot, "Fail: Cargo Lost", kMarketCardArt,
                                                  "All Illegal Cargo", "", -5,
                                                  "Completely surrounded by security forces, all of our illegal "
                                                  "cargo is forfeit",
                                                  kMarketDangerIcon);
    }
    // The record carries -1 and not the id that was asked for, so a caller that needs the bad id
    // must keep it.
    return KVEExplorerResultModel::createCard(kErrorCard, handSlot, "Error Result", kMarketCardArt, "", "", 0, "Error",
                                              kMarketDangerIcon);
}

// ---- Decks ----

RewardClasses rewardClasses(const Factors& f)
{
    // Integer division drops the remainder: Intimidate 11 adds 3. On the next line, Charisma 10
    // with improved access 15 gives 3 + 7 = 10.
    const int i3 = f.intimidate / 3;
    const int c3 = f.charisma / 3 + f.improvedAccess / 2;
    RewardClasses c;
    // Each row is good, rare, common. Richness 5 with Intimidate 12, Charisma 9 and no improved
    // access gives {14, 3, 30}. A richness outside 1..10 uses the default row, where neither
    // Intimidate nor Charisma counts.
    switch (f.richness) {
    case 1:
    case 2:
    case 3: c = {i3 + 5, 1, 30}; break;
    case 4:
    case 5:
    case 6: c = {i3 + 10, c3, 30}; break;
    case 7:
    case 8: c = {i3 + 15, c3 + 10, 25}; break;
    case 9: c = {i3 + 20, c3 + 15, 20}; break;
    case 10: c = {i3 + 25, c3 + 20, 20}; break;
    default: c = {f.improvedAccess + 10, 0, 30}; break;
    }
    const int d = f.danger;
    // Subtracting a negative danger would raise a weight, so the deductions use a value that stops
    // at 0.
    const int dPlus = std::max(d, 0);
    // The stricter the trade law, the more danger moves weight from common towards good and rare.
    // With {14, 3, 30} and danger 3, law 2 gives good 11 and rare -3: nothing is clamped here. A
    // law outside 0..10 leaves the classes as they are.
    if (f.tradeLaw >= 0 && f.tradeLaw <= 3) {
        c.good -= dPlus;
        c.rare -= std::max(2 * d, 0);
    } else if (f.tradeLaw >= 4 && f.tradeLaw <= 6) {
        c.common -= dPlus;
        c.rare -= dPlus;
    } else if (f.tradeLaw == 7 || f.tradeLaw == 8) {
        c.common -= dPlus;
        // These additions take the signed danger, so a negative one lowers good and rare. The
        // halves round towards zero: danger 5 adds 2.
        c.good += d / 2;
        c.rare += d / 2;
    } else if (f.tradeLaw == 9 || f.tradeLaw == 10) {
        c.common -= std::max(2 * d, 0);
        c.good += d;
        c.rare += d / 2;
    }
    return c;
}

RiskClasses riskClasses(const Factors& f)
{
    // This formula stands for military 4 to 6 and for ratings outside 0..10. Stealth 9, government
    // 5, Charisma 8 and reduced risk 5 give low 33, medium 20 and max 8 - 5 = 3. The floor of 4
    // applies before reduced risk is taken off, so max can end below it.
    RiskClasses c{f.stealth / 3 + 30, f.government + 20 - f.reducedRisk,
                  std::max(10 - f.charisma / 4, 4) - f.reducedRisk};
    // A listed rating replaces all three classes with fixed numbers, and the crew's and the
    // contact's factors then have no part in them.
    switch (f.military) {
    case 0:
    case 1:
    case 2:
    case 3: c = {40, 10, 5}; break;
    case 7:
    case 8: c = {20, 30, 20}; break;
    case 9: c = {20, 35, 25}; break;
    case 10: c = {15, 30, 35}; break;
    default: break;
    }
    return c;
}

void fillRewardDeck(KVEWeightedRoller* deck, const Factors& f)
{
    const RewardClasses c = rewardClasses(f);
    deck->setWeight(1, c.good);
    deck->setWeight(2, c.good);
    deck->setWeight(3, c.rare);
    // The top tier is kept 5 below the other rare cards; card 26 follows the same rule.
    deck->setWeight(4, c.rare - 5);
    deck->setWeight(5, c.common);
    deck->setWeight(24, c.good);
    deck->setWeight(25, c.rare);
    deck->setWeight(26, c.rare - 5);
    deck->setWeight(6, c.common);
    deck->setWeight(7, c.rare);
    deck->setWeight(8, c.good);
    // Each rumour sets the weights it names; a later rule wins.
    if (f.quadrantRumor == 1 || f.quadrantRumor == 5) {
        deck->setWeight(5, c.common + 10);
        deck->setWeight(24, c.good + 10);
        deck->setWeight(25, c.rare + 10);
        deck->setWeight(26, c.rare + 5);
    }
    if (f.quadrantRumor == 4) {
        deck->setWeight(8, c.good + 15);
    }
    if (f.planetRumor == 6) {
        deck->setWeight(5, c.common + 15);
        deck->setWeight(24, c.good + 15);
        deck->setWeight(25, c.rare + 15);
        deck->setWeight(26, c.rare + 10);
    }
    // Rumour weights start from the class again and do not add up: quadrant rumour 1 together with
    // zone rumour 7 leaves card 25 at rare + 30, not rare + 40. The order of these blocks
    // therefore decides which rumour counts.
    if (f.zoneRumor == 7) {
        deck->setWeight(5, c.common + 20);
        deck->setWeight(24, c.good + 20);
        deck->setWeight(25, c.rare + 30);
        deck->setWeight(26, c.rare + 15);
    }
}

void fillRiskDeck(KVEWeightedRoller* deck, const Factors& f)
{
    const RiskClasses c = riskClasses(f);
    deck->setWeight(18, c.medium);
    deck->setWeight(17, c.medium);
    deck->setWeight(10, c.low);
    deck->setWeight(16, c.medium);
    deck->setWeight(15, c.max);
    // Losing one illegal cargo type weighs 10 more than the other medium cards, which makes it the
    // likelier form of confiscation.
    deck->setWeight(21, c.medium + 10);
    deck->setWeight(22, c.medium);
    deck->setWeight(23, c.max);
    deck->setWeight(20, c.low);
    deck->setWeight(19, c.medium);
}

std::string rewardOddsLine(const RewardClasses& c)
{
    // The expedition's line, with its rare share taken by the one rare class.
    exploredecks::RewardBase b;
    b.common = c.common;
    b.good = c.good;
    // rewardClasses() can return a negative rare weight, which has no place as a share in a line
    // of percentages.
    b.rare = std::max(c.rare, 0);
    b.rarest = 0;
    return exploredecks::rewardOddsLine(b);
}

std::string riskOddsLine(const RiskClasses& c)
{
    exploredecks::RiskBase b;
    b.low = c.low;
    b.medium = c.medium;
    b.max = c.max;
    return exploredecks::riskOddsLine(b);
}

// Military 6, Charisma 20 and reduced risk 5 give 40 - 5 = 35. Military 2 with Charisma 10 meets
// the floor of 30 first and ends at 25.
int fifthRiskWeight(const Factors& f) { return std::max(10 * f.military - f.charisma, 30) - f.reducedRisk; }

// Job Stealth counts as at least 30, so without improved access the weight is never under 60. Job
// Stealth 40 with access 15 gives 95.
int fifthRewardWeight(const Factors& f) { return 2 * std::max(f.jobStealth, 30) + f.improvedAccess; }

// At level 5 a draw of 25 keeps the risk card and 26 turns it, so 26 of the 100 draws keep it. A
// fifth card rolled as a reward is never turned into a risk.
bool fifthStaysRisk(bool rolledRisk, int serviceLevel, int draw)
{
    return rolledRisk && !(serviceLevel == 5 && draw > 25);
}

// A missing or empty roller is not an error: the empty card it gives passes isCard(), and
// handIsPlayable() still accepts the hand if another place is filled.
int rollDeck(KVEWeightedRoller* deck) { return deck != nullptr && deck->count() > 0 ? deck->roll() : kEmptyCard; }

}  // namespace marketcards
