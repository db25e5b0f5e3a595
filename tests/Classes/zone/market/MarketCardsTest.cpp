#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "models/crew/KVEExplorerResultModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "zone/market/KVMarketCards.h"

namespace {

using marketcards::Factors;

std::map<int, int> marketWeights(const Factors& f, bool reward)
{
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    if (reward) {
        marketcards::fillRewardDeck(deck, f);
    } else {
        marketcards::fillRiskDeck(deck, f);
    }
    std::map<int, int> weights;
    for (int i = 0; i < deck->count(); ++i) {
        weights[deck->idAt(i)] = deck->getWeight(deck->idAt(i));
    }
    return weights;
}

// A zone of the middle ratings, with nothing moving the decks.
Factors middleZone()
{
    Factors f;
    f.richness = 5;
    f.tradeLaw = 5;
    f.danger = 2;
    f.military = 5;
    f.government = 4;
    f.charisma = 12;
    f.stealth = 9;
    f.intimidate = 9;
    return f;
}

}  // namespace

// The contact's service level sets its guaranteed tier, the risk it takes
// off and the access it adds; any other level counts as the first.
TEST(MarketCards, ServiceLevelsSetTheContactsTerms)
{
    struct Case {
        int level;
        int minimumTier;
        int reducedRisk;
        int improvedAccess;
    };
    const Case cases[] = {{1, 1, 0, 0},  {2, 2, 5, 0},  {3, 2, 5, 5}, {4, 3, 15, 5},
                          {5, 4, 15, 15}, {0, 1, 0, 0}, {6, 1, 0, 0}, {-3, 1, 0, 0}};
    for (const Case& c : cases) {
        const marketcards::ServiceTerms t = marketcards::serviceTerms(c.level);
        EXPECT_EQ(t.minimumTier, c.minimumTier) << c.level;
        EXPECT_EQ(t.reducedRisk, c.reducedRisk) << c.level;
        EXPECT_EQ(t.improvedAccess, c.improvedAccess) << c.level;
    }
}

// The four trading houses, floored by the contact's guarantee.
TEST(MarketCards, TradingHousesAreRaisedToTheGuaranteedTier)
{
    struct Case {
        int tier;
        int minimumTier;
        const char* house;
        const char* permit;
        const char* arrivalStart;
    };
    const Case cases[] = {
        {1, 1, "Spice Trading House", "As if Spice Trader Permit", "Dodging patrols"},
        {2, 1, "Free Trading House", "As if Free Trader Permit", "With support a network"},
        {3, 1, "Full Trading House", "As if Full Trader Permit", "Behind layers"},
        {4, 1, "Principal Trading House", "As if Principal Trader Permit", "We gain access"},
        {1, 4, "Principal Trading House", "As if Principal Trader Permit", "We gain access"},
        {2, 3, "Full Trading House", "As if Full Trader Permit", "Behind layers"},
        {5, 1, "Trading House", "Trading House", "Dodging patrols"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marketcards::tradingHouseName(c.tier, c.minimumTier), c.house) << c.tier << "/" << c.minimumTier;
        EXPECT_EQ(marketcards::permitEquivalentText(c.tier, c.minimumTier), c.permit);
        EXPECT_EQ(marketcards::arrivalText(c.tier, c.minimumTier).rfind(c.arrivalStart, 0), 0u);
    }
    EXPECT_NE(marketcards::arrivalText(4, 1).find("only principal smugglers"), std::string::npos);
}

// Card faces: the access cards by tier and guarantee, the shared flavour of
// the Influence cards, the life-saving talent on card 15, the error card.
TEST(MarketCards, CardFacesFollowTheTableAndTheGuarantee)
{
    const marketcards::LifeSaver none;
    for (int id = 1; id <= 4; ++id) {
        KVEExplorerResultModel* plain = marketcards::makeCard(id, id, 1, none);
        EXPECT_EQ(plain->getTitle(), marketcards::tradingHouseName(id, 1));
        EXPECT_EQ(plain->getDescription(), marketcards::arrivalText(id, 1));
        EXPECT_EQ(plain->getNumber(), id + 1);
        KVEExplorerResultModel* ironclad = marketcards::makeCard(id, id, 4, none);
        EXPECT_EQ(ironclad->getTitle(), "Principal Trading House");
        EXPECT_EQ(ironclad->getSubtitle(), "As if Principal Trader Permit");
        EXPECT_EQ(ironclad->getDescription(), marketcards::arrivalText(4, 1));
    }
    for (int id : {5, 24, 25, 26}) {
        EXPECT_EQ(marketcards::makeCard(id, 1, 4, none)->getTitle(), "Principal Trading House") << id;
    }
    KVEExplorerResultModel* five = marketcards::makeCard(5, 2, 1, none);
    KVEExplorerResultModel* twentyFour = marketcards::makeCard(24, 2, 1, none);
    EXPECT_EQ(five->getDescription(), twentyFour->getDescription());
    EXPECT_EQ(five->getTitle(), "Spice Trading House");
    EXPECT_EQ(twentyFour->getTitle(), "Free Trading House");
    // The cards' icons: the data record its intel icon, the others the
    // danger icon.
    const struct {
        int id;
        const char* icon;
    } icons[] = {{8, "icon_prop_intel.png"}, {6, "icon_prop_danger.png"}, {19, "icon_prop_danger.png"},
                 {3, "icon_prop_danger.png"}, {23, "icon_prop_danger.png"}};
    for (const auto& c : icons) {
        EXPECT_EQ(marketcards::makeCard(c.id, 1, 1, none)->getIcon(), c.icon) << c.id;
    }
    KVEExplorerResultModel* two = marketcards::makeCard(2, 1, 3, none);
    EXPECT_EQ(two->getTitle(), "Full Trading House");
    EXPECT_EQ(two->getNumber(), 3);

    marketcards::LifeSaver saver;
    saver.ready = true;
    saver.talentName = "Field Surgery";
    KVEExplorerResultModel* saved = marketcards::makeCard(15, 4, 1, saver);
    EXPECT_EQ(saved->getSubtitle(), "Near Death among Crew");
    EXPECT_EQ(saved->getNote(), "Field Surgery Talent will prevent death");
    EXPECT_EQ(saved->getIcon(), "icon_prop_checkmark.png");
    KVEExplorerResultModel* lost = marketcards::makeCard(15, 4, 1, none);
    EXPECT_EQ(lost->getSubtitle(), "Death among Crew");
    EXPECT_EQ(lost->getNote(), "No Life Saving Talent Ready!");
    EXPECT_EQ(lost->getNumber(), -5);

    for (int id : {27, -1, 1000}) {
        KVEExplorerResultModel* error = marketcards::makeCard(id, 3, 1, none);
        EXPECT_EQ(error->getId(), -1) << id;
        EXPECT_EQ(error->getHandSlot(), 3);
        EXPECT_EQ(error->getTitle(), "Error Result");
    }
    // Every id of the deck has its own face, and its id and position.
    for (int id = 0; id <= marketcards::kLastCard; ++id) {
        KVEExplorerResultModel* card = marketcards::makeCard(id, 2, 1, none);
        EXPECT_EQ(card->getId(), id);
        EXPECT_EQ(card->getHandSlot(), 2);
        EXPECT_NE(card->getTitle(), "Error Result") << id;
    }
}

// The risk odds line, from the zone's Military, Government, the captain's
// Charisma, the crew's Stealth and the contact's reduction.
TEST(MarketCards, RiskOddsFollowTheZoneAndTheCrew)
{
    struct Case {
        int military;
        int government;
        int charisma;
        int stealth;
        int reducedRisk;
        const char* line;
    };
    const Case cases[] = {
        {2, 9, 30, 40, 15, "72% Low / 18% Medium / 9% Max Risk"},
        {5, 4, 12, 9, 0, "51% Low / 37% Medium / 10% Max Risk"},
        {10, 4, 12, 9, 0, "18% Low / 37% Medium / 43% Max Risk"},
        // A reduction below zero leaves a class out of the line.
        {5, 0, 40, 0, 15, "85% Low / 14% Medium / 0% Max Risk"},
    };
    for (const Case& c : cases) {
        Factors f = middleZone();
        f.military = c.military;
        f.government = c.government;
        f.charisma = c.charisma;
        f.stealth = c.stealth;
        f.reducedRisk = c.reducedRisk;
        EXPECT_EQ(marketcards::riskOddsLine(marketcards::riskClasses(f)), c.line) << c.military;
    }
    // Max risk at or below 0 drops cards 15 and 23 from the deck; card 21
    // keeps its extra ten.
    Factors f = middleZone();
    f.charisma = 40;
    f.reducedRisk = 15;
    const std::map<int, int> risk = marketWeights(f, false);
    EXPECT_EQ(risk.count(15), 0u);
    EXPECT_EQ(risk.count(23), 0u);
    EXPECT_EQ(risk.at(21), risk.at(22) + 10);
}

// The reward deck: the class weights by richness and trade law, the cards
// they drop when at or below 0, and the rumours, the later one winning.
TEST(MarketCards, RewardDeckFollowsRichnessLawAndRumours)
{
    Factors poor = middleZone();
    poor.richness = 2;
    poor.tradeLaw = 2;
    poor.danger = 3;
    const marketcards::RewardClasses c = marketcards::rewardClasses(poor);
    EXPECT_EQ(c.rare, 1 - 6);
    EXPECT_EQ(c.good, poor.intimidate / 3 + 2);
    const std::map<int, int> deck = marketWeights(poor, true);
    for (int dropped : {3, 4, 7, 25, 26}) {
        EXPECT_EQ(deck.count(dropped), 0u) << dropped;
    }
    for (int kept : {1, 2, 5, 6, 8, 24}) {
        EXPECT_EQ(deck.count(kept), 1u) << kept;
    }

    Factors rumours = middleZone();
    rumours.zoneRumor = 7;
    rumours.planetRumor = 6;
    rumours.quadrantRumor = 4;
    const marketcards::RewardClasses r = marketcards::rewardClasses(rumours);
    const std::map<int, int> moved = marketWeights(rumours, true);
    EXPECT_EQ(moved.at(25), r.rare + 30);
    EXPECT_EQ(moved.at(26), r.rare + 15);
    EXPECT_EQ(moved.at(5), r.common + 20);
    EXPECT_EQ(moved.at(8), r.good + 15);
    // The line shows the classes, not the cards the rumours moved.
    EXPECT_EQ(marketcards::rewardOddsLine(r), marketcards::rewardOddsLine(marketcards::rewardClasses(middleZone())));

    // Every card either deck can deal is a card of the table.
    for (const auto& [id, weight] : moved) {
        EXPECT_TRUE(marketcards::isCard(id)) << id;
    }
    for (const auto& [id, weight] : marketWeights(middleZone(), false)) {
        EXPECT_TRUE(marketcards::isCard(id)) << id;
    }
    // A deck with every weight left out yields the empty card.
    EXPECT_EQ(marketcards::rollDeck(KVEWeightedRoller::create()), marketcards::kEmptyCard);
}

// Ironclad Access turns a risk fifth card into a reward card above a draw
// of 25; the other levels keep what the roll gave.
TEST(MarketCards, IroncladAccessMostlyTurnsTheFifthCard)
{
    struct Case {
        bool rolledRisk;
        int level;
        int draw;
        bool staysRisk;
    };
    const Case cases[] = {{true, 5, 0, true},   {true, 5, 25, true},  {true, 5, 26, false}, {true, 5, 99, false},
                          {false, 5, 0, false}, {true, 4, 99, true},  {true, 1, 50, true},  {false, 1, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(marketcards::fifthStaysRisk(c.rolledRisk, c.level, c.draw), c.staysRisk)
            << c.rolledRisk << " " << c.level << " " << c.draw;
    }
    Factors f = middleZone();
    f.military = 8;
    f.charisma = 20;
    f.reducedRisk = 15;
    f.jobStealth = 40;
    f.improvedAccess = 15;
    EXPECT_EQ(marketcards::fifthRiskWeight(f), 80 - 20 - 15);
    EXPECT_EQ(marketcards::fifthRewardWeight(f), 95);
}

// A stored hand is shown again only when every place names a card of the
// deck and one is not empty.
TEST(MarketCards, StoredHandsArePlayableOnlyWhenWhole)
{
    struct Case {
        int ids[5];
        bool playable;
    };
    const Case cases[] = {
        {{1, 2, 17, 19, 25}, true},  {{0, 0, 0, 0, 15}, true},   {{0, 0, 0, 0, 0}, false},
        {{1, 2, 27, 19, 25}, false}, {{-1, 2, 3, 4, 5}, false},  {{26, 26, 26, 26, 26}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marketcards::handIsPlayable(c.ids), c.playable) << c.ids[0] << "," << c.ids[2];
    }
}

// The one fight the black market deals, the security patrol of card 19,
// comes from the risk deck with the medium weight: over many seeded draws
// 10 of 160 in a quiet zone (military 2) and 30 of 270 in a guarded one
// (military 8); the reward deck never deals it.
TEST(MarketCards, TheSecurityPatrolIsDrawnAsOftenAsItsWeightSays)
{
    struct Case {
        int military;
        double share;
    };
    for (const Case& c : {Case{2, 10.0 / 160.0}, Case{8, 30.0 / 270.0}}) {
        SCOPED_TRACE("military " + std::to_string(c.military));
        Factors f = middleZone();
        f.military = c.military;
        KVEWeightedRoller* risk = KVEWeightedRoller::create();
        marketcards::fillRiskDeck(risk, f);
        KVEWeightedRoller* reward = KVEWeightedRoller::create();
        marketcards::fillRewardDeck(reward, f);
        setRandomState(131);
        constexpr int kDraws = 6000;
        int fromRisk = 0;
        int fromReward = 0;
        for (int i = 0; i < kDraws; ++i) {
            fromRisk += marketcards::rollDeck(risk) == 19 ? 1 : 0;
            fromReward += marketcards::rollDeck(reward) == 19 ? 1 : 0;
        }
        const double expected = c.share * kDraws;
        EXPECT_NEAR(fromRisk, expected, 4.0 * std::sqrt(expected * (1.0 - c.share)));
        EXPECT_EQ(fromReward, 0);
    }
}
