/*
 * Checks the rules behind an expedition's cards: how a zone's factors become base values, how
 * those values fill the reward and risk decks, and what face a card shows. The deck tests go
 * through two helpers that fill a fresh roller and flatten it into a map from card id to weight,
 * so that a card left out can be told from one that is held. The card tests call the table
 * directly, over its whole id range and just beyond it. Tests that roll set the game's generator
 * first, which makes their draws repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "models/crew/KVEExplorerResultModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "zone/explore/KVExploreCardTable.h"
#include "zone/explore/KVExploreDecks.h"

namespace {

using exploredecks::Factors;

// Fills a new reward deck from the factors and copies it into a map from card id to weight, so
// that a test can ask for a card without knowing its place in the deck.
std::map<int, int> rewardWeights(const Factors& f)
{
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    exploredecks::fillRewardDeck(deck, f);
    std::map<int, int> weights;
    for (int i = 0; i < deck->count(); ++i) {
        // getWeight takes a card id, not a place, so the id at the place is looked up first.
        weights[deck->idAt(i)] = deck->getWeight(deck->idAt(i));
    }
    return weights;
}

// Does for the risk deck what rewardWeights does for the reward deck. A card that a factor shuts
// out has no entry in the map.
std::map<int, int> riskWeights(const Factors& f)
{
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    exploredecks::fillRiskDeck(deck, f);
    std::map<int, int> weights;
    for (int i = 0; i < deck->count(); ++i) {
        weights[deck->idAt(i)] = deck->getWeight(deck->idAt(i));
    }
    return weights;
}

// Gives the weight of a card, or -1 when the deck does not hold it. A default of 0 would hide the
// difference between a card left out and one held without weight.
int weightOf(const std::map<int, int>& deck, int id)
{
    auto found = deck.find(id);
    return found != deck.end() ? found->second : -1;
}

// The reward base values, one case per shaping factor.
TEST(ExploreDecksTest, RewardBaseByFactor)
{
    // Each row builds its factors in a lambda called on the spot, so whatever the row does not set
    // keeps its default. From the jungle world on, the rows use richness 5 and the common value
    // stays 50; only the other three values move with the factor that the row names.
    struct Case {
        const char* name;
        Factors f;
        exploredecks::RewardBase base;
    } cases[] = {
        {"richness 0", [] { Factors f; f.richness = 0; return f; }(), {70, 20, 5, 5}},
        {"richness 1 as 0", [] { Factors f; f.richness = 1; return f; }(), {70, 20, 5, 5}},
        {"richness 9", [] { Factors f; f.richness = 9; return f; }(), {35, 37, 20, 9}},
        {"richness 12: the last row", [] { Factors f; f.richness = 12; return f; }(), {35, 38, 21, 10}},
        {"richness -1: the last row", [] { Factors f; f.richness = -1; return f; }(), {35, 38, 21, 10}},
        {"jungle world", [] { Factors f; f.richness = 5; f.planetType = 8; return f; }(), {50, 36, 16, 5}},
        {"molten world", [] { Factors f; f.richness = 5; f.planetType = 12; return f; }(), {50, 39, 19, 5}},
        {"crew tactics and explore",
         [] {
             Factors f;
             f.richness = 5;
             f.jobTactics = 10;
             f.ownTactics = 10;
             f.jobExplore = 25;
             f.ownExplore = 10;
             return f;
         }(),
         {50, 35, 23, 7}},
        {"captain's wisdom and planet danger",
         [] {
             Factors f;
             f.richness = 5;
             f.wisdom = 10;
             f.planetDanger = 7;
             return f;
         }(),
         {50, 30, 18, 8}},
        {"treasure hunters", [] { Factors f; f.richness = 5; f.zoneRumor = 11; return f; }(), {50, 1, 1, 1}},
        {"resource rush", [] { Factors f; f.richness = 5; f.zoneRumor = 10; return f; }(), {50, 60, 30, 5}},
    };
    for (const Case& c : cases) {
        // Puts the row's name into the failure messages, since the checks below share their lines
        // between all rows.
        SCOPED_TRACE(c.name);
        const exploredecks::RewardBase b = exploredecks::rewardBase(c.f);
        EXPECT_EQ(b.common, c.base.common);
        EXPECT_EQ(b.good, c.base.good);
        EXPECT_EQ(b.rare, c.base.rare);
        EXPECT_EQ(b.rarest, c.base.rarest);
    }
}

TEST(ExploreDecksTest, RiskBaseByFactor)
{
    // Danger beyond the last row gives zeros, unlike richness, where 12 and -1 both fall to the
    // last row. The rows from the radiation world on keep danger 4, where low is 30, and change
    // one factor, which may raise medium or max but leaves low alone.
    struct Case {
        const char* name;
        Factors f;
        exploredecks::RiskBase base;
    } cases[] = {
        {"danger 0", [] { Factors f; f.danger = 0; return f; }(), {70, 20, 10}},
        {"danger 10", [] { Factors f; f.danger = 10; return f; }(), {10, 70, 50}},
        {"danger 11: nothing", [] { Factors f; f.danger = 11; return f; }(), {0, 0, 0}},
        {"radiation world", [] { Factors f; f.danger = 4; f.planetType = 10; return f; }(), {30, 49, 32}},
        {"hard vacuum", [] { Factors f; f.danger = 4; f.atmosphere = 1; return f; }(), {30, 58, 32}},
        {"huge planet", [] { Factors f; f.danger = 4; f.planetSize = 5; return f; }(), {30, 45, 30}},
        {"large planet", [] { Factors f; f.danger = 4; f.planetSize = 4; return f; }(), {30, 45, 27}},
        {"ion storm", [] { Factors f; f.danger = 4; f.planetRumor = 6; return f; }(), {30, 45, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const exploredecks::RiskBase b = exploredecks::riskBase(c.f);
        EXPECT_EQ(b.low, c.base.low);
        EXPECT_EQ(b.medium, c.base.medium);
        EXPECT_EQ(b.max, c.base.max);
    }
}

// What the rumours, the story and the captain's traits do to single cards.
TEST(ExploreDecksTest, DeckAdjustmentsByFactor)
{
    // The yardstick for the blocks below: each copies these factors and changes a rumour, a flag
    // or the danger, so a different weight comes from that change.
    Factors plain;
    plain.richness = 5;
    plain.danger = 4;
    EXPECT_EQ(weightOf(rewardWeights(plain), 1), 60);
    // Cards 41 and 40 are not in a plain deck at all; the story flag and the ruins bring them in
    // further down.
    EXPECT_EQ(weightOf(rewardWeights(plain), 41), -1);
    EXPECT_EQ(weightOf(rewardWeights(plain), 40), -1);

    Factors story = plain;
    // One flag reaches both decks: card 41 joins the rewards with weight 5, and card 49 weighs 25
    // among the risks.
    story.story31 = true;
    EXPECT_EQ(weightOf(rewardWeights(story), 41), 5);
    EXPECT_EQ(weightOf(riskWeights(story), 49), 25);

    Factors hunters = plain;
    hunters.zoneRumor = 11;
    const auto barren = rewardWeights(hunters);
    // Under this rumour the good, rare and rarest values are all 1. In whole numbers 1 / 3 and 1 /
    // 2 are 0, and a card of weight 0 is left out of the deck instead of being held with no
    // chance.
    EXPECT_EQ(weightOf(barren, 31), -1) << "B/3 of 1 drops out";
    EXPECT_EQ(weightOf(barren, 26), -1) << "Rr/2 of 1 drops out";
    EXPECT_EQ(weightOf(riskWeights(hunters), 6), 25);

    Factors ruins = plain;
    ruins.quadrantRumor = 5;
    // The quadrant's rumour alone does not bring the card in; ruinsUntold has to be set as well.
    EXPECT_EQ(weightOf(rewardWeights(ruins), 40), -1) << "the ruins wait for their turn";
    ruins.ruinsUntold = true;
    EXPECT_EQ(weightOf(rewardWeights(ruins), 40), 5);

    Factors spores = plain;
    spores.planetRumor = 4;
    // The rumour adds to the weight a card already has: half of the rarest value 5, cut to 2, plus
    // 5 for the reward, and 25 plus 30 for the risk.
    EXPECT_EQ(weightOf(rewardWeights(spores), 26), 2 + 5);
    EXPECT_EQ(weightOf(riskWeights(spores), 5), 25 + 30);

    Factors overkeen = plain;
    overkeen.overkeen = true;
    const auto keen = rewardWeights(overkeen);
    EXPECT_EQ(weightOf(keen, 24), 30);
    EXPECT_EQ(weightOf(keen, 25), 8);
    // Card 26 keeps the 2 it has without the trait.
    EXPECT_EQ(weightOf(keen, 26), 2);

    Factors voveruzi = plain;
    voveruzi.quadrantRumor = 7;
    const auto base = riskWeights(voveruzi);
    // Under this rumour the deck holds none of 6, 28 and 38, and card 39 stands in it with weight
    // 45.
    EXPECT_EQ(weightOf(base, 6), -1);
    EXPECT_EQ(weightOf(base, 28), -1);
    EXPECT_EQ(weightOf(base, 38), -1);
    EXPECT_EQ(weightOf(base, 39), 45);

    Factors outOfRange = plain;
    // Beyond danger 10 the base gives nothing, so the cards that depend on it drop out. Cards 8
    // and 9 keep weights of 20 and 10, which leaves a deck that can still be rolled.
    outOfRange.danger = 12;
    const auto bare = riskWeights(outOfRange);
    EXPECT_EQ(weightOf(bare, 8), 20);
    EXPECT_EQ(weightOf(bare, 9), 10);
    EXPECT_EQ(bare.size(), 2u);
}

TEST(ExploreDecksTest, OddsLines)
{
    // Rare and rarest are shown as one share: 5 and 5 of 100 make the 10%. The reward line opens
    // with a blank, the risk line does not.
    EXPECT_EQ(exploredecks::rewardOddsLine({70, 20, 5, 5}), " 70% Common / 20% Good / 10% Rare Reward");
    // Shares are cut to whole percents, not rounded. Of 53 in all, 50 is 94.3, 1 is 1.88 and 2 is
    // 3.77, shown as 94, 1 and 3, so a line need not add up to 100.
    EXPECT_EQ(exploredecks::rewardOddsLine({50, 1, 1, 1}), " 94% Common / 1% Good / 3% Rare Reward");
    EXPECT_EQ(exploredecks::riskOddsLine({30, 45, 25}), "30% Low / 45% Medium / 25% Max Risk");
    // An empty base has a total of 0, which must give zeros and not a division by it.
    EXPECT_EQ(exploredecks::riskOddsLine({0, 0, 0}), "0% Low / 0% Medium / 0% Max Risk");
    EXPECT_EQ(exploredecks::rewardOddsLine({0, 0, 0, 0}), " 0% Common / 0% Good / 0% Rare Reward");
    // A negative value counts as 0 in the total too: 10 of 20 is 50%, where a total of 15 would
    // have given 66%.
    EXPECT_EQ(exploredecks::riskOddsLine({-5, 10, 10}), "0% Low / 50% Medium / 50% Max Risk");
}

// The deck rolls only cards it holds, in proportion to their weights.
TEST(ExploreDecksTest, DrawsWithAFixedSeedKeepToTheDeck)
{
    Factors f;
    f.richness = 5;
    f.danger = 4;
    const auto rewards = rewardWeights(f);
    const auto risks = riskWeights(f);
    // From here on the rolls follow a fixed sequence, so a failure comes back with the same draws.
    setRandomState(2024);
    KVEWeightedRoller* reward = KVEWeightedRoller::create();
    exploredecks::fillRewardDeck(reward, f);
    KVEWeightedRoller* risk = KVEWeightedRoller::create();
    exploredecks::fillRiskDeck(risk, f);
    for (int i = 0; i < 300; ++i) {
        const int r = reward->roll();
        EXPECT_GT(weightOf(rewards, r), 0) << r;
        // The reward deck may deal only cards that the table rates above 0, which keeps the empty
        // card and the harmful ones out of it.
        EXPECT_GT(explorecards::face(r, 1).rating, 0) << r;
        const int k = risk->roll();
        EXPECT_GT(weightOf(risks, k), 0) << k;
    }
    // The factors are changed only after the rolls, and the decks above keep the weights they were
    // filled with. Danger 4 gives 40; danger 9 with wisdom 12 gives 78 and leaves the reward's
    // weight at 60, which jobExplore 45 then lifts to 90.
    EXPECT_EQ(exploredecks::fifthRiskWeight(f), 40);
    f.danger = 9;
    f.wisdom = 12;
    EXPECT_EQ(exploredecks::fifthRiskWeight(f), 78);
    EXPECT_EQ(exploredecks::fifthRewardWeight(f), 60);
    f.jobExplore = 45;
    EXPECT_EQ(exploredecks::fifthRewardWeight(f), 90);
}

// Every card of the deck as the hand shows it.
TEST(ExploreCardTableTest, EveryCardsTexts)
{
    // Besides ordinary cards the rows cover titles that follow the planet type (card 13 is a Sand
    // Wall on type 3 and a Volcanic Eruption on 12), a type with only a general title (card 8 on
    // type 0), and the ids 51 and -3 past either end, which give the error face.
    struct Case {
        int id;
        int planetType;
        const char* title;
        int rating;
        const char* outcome;
        const char* note;
        const char* image;
        const char* icon;
    } cases[] = {
        {0, 1, "Empty", 0, "Nothing", "", "icon_explorer_crewdmg_1.png", "icon_prop_danger.png"},
        {1, 1, "Raw Resources", 1, "6-12 Raw Resources", "Improved by Mining Ship Components",
         "icon_explorer_raw_1.png", "icon_prop_danger.png"},
        {5, 1, "Xeno!", -6, "Xeno Combat!", "", "card_xeno.png", "icon_prop_danger.png"},
        {8, 1, "Hail Storm", -1, "10-20 Dmg to up to 5 Crew", "Reduced by Crew Protection Components",
         "icon_explorer_crewdmg_1.png", "icon_prop_danger.png"},
        {8, 0, "Crew Danger", -1, "10-20 Dmg to up to 5 Crew", "Reduced by Crew Protection Components",
         "icon_explorer_crewdmg_1.png", "icon_prop_danger.png"},
        {13, 3, "Sand Wall", -5, "20-40% Dmg on 2 Ship Components", "Reduced by Defensive Ship Components",
         "icon_explorer_crewdmg_3.png", "icon_prop_shipdanger.png"},
        {13, 12, "Volcanic Eruption", -5, "20-40% Dmg on 2 Ship Components", "Reduced by Defensive Ship Components",
         "icon_explorer_crewdmg_3.png", "icon_prop_shipdanger.png"},
        {10, 9, "Parasitic Worms", -4, "20-40 Dmg to up to 15 Crew", "Reduced by Crew Protection Components",
         "icon_explorer_crewdmg_3.png", "icon_prop_danger.png"},
        {19, 1, "Mission Success", 5, "Mission Success!", "", "icon_explorer_mission.png", "icon_prop_missions.png"},
        {26, 1, "Artifact Trove", 8, "6-16 Rideze Artifacts", "Improved by Mining Ship Components",
         "icon_explorer_refined.png", "icon_prop_danger.png"},
        {33, 1, "Smuggler's Cache", 5, "40-58 Mixed Resources ", "", "card_crates_cache.png", "icon_prop_danger.png"},
        {40, 1, "Xeno Ruins", 5, "Pirates Guarding Rideze Ruins", "", "card_pirate_crew_story.png",
         "icon_prop_icon_contact_story.png"},
        {50, 1, "Abandoned Lab", 4, "4-12 Scientific Intel", "Improved by Surface Scanner Components",
         "card_intel_science.png", "icon_prop_intel_science.png"},
        {51, 1, "Error Result", 0, "", "", "icon_explorer_crewdmg_1.png", "icon_prop_danger.png"},
        {-3, 1, "Error Result", 0, "", "", "icon_explorer_crewdmg_1.png", "icon_prop_danger.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " on type " + std::to_string(c.planetType));
        const explorecards::Face f = explorecards::face(c.id, c.planetType);
        // An id outside the deck comes back as -1, so the face of a wrong id cannot pass for a
        // card.
        EXPECT_EQ(f.cardId, explorecards::isCard(c.id) ? c.id : -1);
        // The face's texts are compared character by character; EXPECT_EQ on C strings would
        // compare their addresses.
        EXPECT_STREQ(f.title, c.title);
        EXPECT_EQ(f.rating, c.rating);
        EXPECT_STREQ(f.outcome, c.outcome);
        EXPECT_STREQ(f.note, c.note);
        EXPECT_STREQ(f.image, c.image);
        EXPECT_STREQ(f.icon, c.icon);
        KVEExplorerResultModel* card = explorecards::makeCard(f, 2);
        EXPECT_EQ(card->getHandSlot(), 2);
        EXPECT_EQ(card->getSubtitle(), c.outcome);
        EXPECT_EQ(card->getNote(), c.note);
    }
    // Every card has its texts, and the deck's extremes are 8 and -6.
    int highest = -100;
    // Both extremes start outside the range of ratings, so the first card replaces them.
    int lowest = 100;
    for (int id = 0; id <= 50; ++id) {
        for (int type = 0; type <= 13; ++type) {
            const explorecards::Face f = explorecards::face(id, type);
            EXPECT_GT(std::string(f.title).size(), 0u) << id;
            EXPECT_GT(std::string(f.flavor).size(), 0u) << id;
            EXPECT_GT(std::string(f.image).size(), 0u) << id;
        }
        // Texts are read on all types from 0 to 13, the ratings on type 1 alone.
        highest = std::max(highest, explorecards::face(id, 1).rating);
        lowest = std::min(lowest, explorecards::face(id, 1).rating);
    }
    EXPECT_EQ(highest, 8);
    EXPECT_EQ(lowest, -6);
    // The four points fit 20 plus four fifths of c: 13 gives 30.4, shown as 30, and 50 gives 60,
    // so the chance runs from 20% to 100%.
    struct Chance {
        int c;
        int shown;
    } chances[] = {{0, 20}, {13, 30}, {100, 100}, {50, 60}};
    for (const Chance& ch : chances) {
        EXPECT_EQ(explorecards::missionSuccessPercent(ch.c), ch.shown) << ch.c;
    }
}

TEST(ExploreCardTableTest, PlayableHands)
{
    // A hand is playable when all five ids are cards and at least one of them is not the empty
    // card 0. One 19 among zeros is enough, five zeros are not, a single 51 or -1 spoils the hand,
    // and repeats are allowed.
    struct Case {
        int ids[5];
        bool playable;
    } cases[] = {
        {{1, 2, 3, 4, 5}, true},     {{0, 0, 19, 0, 0}, true},   {{0, 0, 0, 0, 0}, false},
        {{1, 2, 51, 4, 5}, false},   {{-1, 2, 3, 4, 5}, false},  {{50, 50, 50, 50, 50}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(explorecards::handIsPlayable(c.ids), c.playable)
            << c.ids[0] << " " << c.ids[1] << " " << c.ids[2] << " " << c.ids[3] << " " << c.ids[4];
    }
}

}  // namespace

// The ambushes of an expedition (the surface combats 5, 6 and 7, the guarded
// finds 28, 29 and 38, and the rumours' 39 and 42 to 44) come from the risk
// deck as often as their weights say: over many seeded draws, 121 of 447 in
// a zone of danger 3, and 166 of 492 under a Pirate Fleet; the reward deck of
// a zone without rumours deals none.
TEST(ExploreDecksTest, AmbushesAreDrawnAsOftenAsTheirWeightsSay)
{
    const std::set<int> ambushes = {5, 6, 7, 28, 29, 38, 39, 42, 43, 44};
    struct Case {
        int quadrantRumor;
        double share;
    };
    for (const Case& c : {Case{0, 121.0 / 447.0}, Case{1, 166.0 / 492.0}}) {
        SCOPED_TRACE("quadrant rumour " + std::to_string(c.quadrantRumor));
        Factors f;
        f.danger = 3;
        f.richness = 4;
        f.planetType = 2;
        f.planetSize = 3;
        f.atmosphere = 5;
        f.quadrantRumor = c.quadrantRumor;
        KVEWeightedRoller* risk = KVEWeightedRoller::create();
        exploredecks::fillRiskDeck(risk, f);
        KVEWeightedRoller* reward = KVEWeightedRoller::create();
        exploredecks::fillRewardDeck(reward, f);
        // Seeded after both decks are filled. They then roll in turn from one sequence, so a roll
        // added to the loop below would change the counts.
        setRandomState(131);
        constexpr int kDraws = 6000;
        int fromRisk = 0;
        int fromReward = 0;
        for (int i = 0; i < kDraws; ++i) {
            fromRisk += ambushes.count(risk->roll()) > 0 ? 1 : 0;
            fromReward += ambushes.count(reward->roll()) > 0 ? 1 : 0;
        }
        const double expected = c.share * kDraws;
        // The band is four standard deviations of a binomial count. For 121 of 447 that means
        // about 1624 expected draws and 138 either way, which tolerates the luck of a seed but not
        // a share that is clearly off.
        EXPECT_NEAR(fromRisk, expected, 4.0 * std::sqrt(expected * (1.0 - c.share)));
        EXPECT_EQ(fromReward, 0);
    }
}
