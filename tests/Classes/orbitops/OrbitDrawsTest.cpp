/*
 * Checks the rules that weigh the patrol draw: the names and ids tied to each operation type, the
 * odds texts, the weights of the fifth card and the contents of the reward and risk decks. Inputs
 * describes the world, story and crew; a fill function puts weighted card ids into a roller and
 * returns the three class weights as a Deck. The tests look at both results, the classes directly
 * and single cards through weightOf. Many rows come in pairs on the two sides of a threshold, so
 * they fail when a limit moves by one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbitops/KVOrbitDraws.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"

namespace {

using orbitdraws::Deck;
using orbitdraws::Inputs;

// Fills a new roller on each call, so weights from one deck cannot add to those of the next. The
// tests take a weight above 0 as the sign that the card is offered.
int weightOf(bool reward, int type, const Inputs& in, int id)
{
    KVEWeightedRoller* r = KVEWeightedRoller::create();
    if (reward) {
        orbitdraws::fillRewardDeck(type, in, r);
    } else {
        orbitdraws::fillRiskDeck(type, in, r);
    }
    return r->getWeight(id);
}

}  // namespace

// Types 4, 5 and 0 have no operation and get the name UNKNOWN and -1 for both mission actions. The
// talent action has no such marker: these types get 55, the same as type 1, so it cannot be used
// to tell whether a type is known.
TEST(OrbitDraws, OperationTable)
{
    struct Case {
        int type;
        const char* name;
        const char* lower;
        int first;
        int second;
        int talent;
    };
    const Case cases[] = {
        {1, "Patrolling", "patrolling", 10, 19, 55}, {2, "Spying", "spying", 11, 21, 53},
        {3, "Blockading", "blockading", 12, 20, 57}, {6, "Salvaging", "salvaging", 22, 23, 101},
        {4, "UNKNOWN", "UNKNOWN", -1, -1, 55},       {5, "UNKNOWN", "UNKNOWN", -1, -1, 55},
        {0, "UNKNOWN", "UNKNOWN", -1, -1, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(orbitdraws::operationName(c.type), c.name);
        EXPECT_STREQ(orbitdraws::operationNameLower(c.type), c.lower);
        EXPECT_EQ(orbitdraws::firstMissionActionId(c.type), c.first);
        EXPECT_EQ(orbitdraws::secondMissionActionId(c.type), c.second);
        EXPECT_EQ(orbitdraws::talentAction(c.type), c.talent);
    }
}

TEST(OrbitDraws, OddsTexts)
{
    // Each share is cut down to a whole percent of the sum. For 40, 60 and 20 the sum is 120,
    // which gives 33, 50 and 16, so the shown numbers may add up to 99. The reward text starts
    // with a space and the risk text does not.
    EXPECT_EQ(orbitdraws::rewardOddsText({40, 60, 20}), " 33% Common / 50% Good / 16% Rare Reward");
    EXPECT_EQ(orbitdraws::riskOddsText({40, 20, 20}), "50% Low / 25% Medium / 25% Max Risk");
    // Negative classes count as nothing; no class at all shows zeros.
    EXPECT_EQ(orbitdraws::rewardOddsText({40, -5, 40}), " 50% Common / 0% Good / 50% Rare Reward");
    // The sum is 0 here, so the shares cannot be had by dividing by it.
    EXPECT_EQ(orbitdraws::riskOddsText({0, 0, 0}), "0% Low / 0% Medium / 0% Max Risk");
}

// The weighted fifth card: risk against reward by operation.
TEST(OrbitDraws, FifthCardWeights)
{
    struct Case {
        const char* name;
        int type;
        Inputs in;
        int risk;
        int reward;
    };
    // Fields that are not set keep their defaults, so each input names just what its row is about.
    // The patrol with tactics 50 stands 60 above the lawful one on both sides, 100 to 40 and 150
    // to 90.
    Inputs lawful;
    lawful.law = 12;
    // These three values lift the blockade's risk from 40 to 117 and leave its reward at 90, as
    // the row with default inputs shows.
    Inputs blockade;
    blockade.military = 12;
    blockade.gov = 5;
    blockade.resilience = 8;
    Inputs tactics;
    tactics.jobTactics = 50;
    Inputs salvage;
    salvage.jobTactics = 10;
    salvage.jobElectronics = 20;
    const Case cases[] = {
        {"patrol over a lawful world", 1, lawful, 40, 90},
        {"patrol with tactics 50", 1, tactics, 100, 150},
        {"blockade of a navy world", 3, blockade, 117, 90},
        {"blockade without navy", 3, Inputs{}, 40, 90},
        {"salvage", 6, salvage, 50, 70},
        {"unknown", 4, Inputs{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orbitdraws::fifthRiskWeight(c.type, c.in), c.risk);
        EXPECT_EQ(orbitdraws::fifthRewardWeight(c.type, c.in), c.reward);
    }
}

// The classes of each operation's decks at chosen levels.
TEST(OrbitDraws, DeckClassesFollowTheirRows)
{
    struct Case {
        const char* name;
        bool reward;
        int type;
        Inputs in;
        Deck classes;
    };
    // Starport 2 puts the patrol's risk on its first row (40, 20, 10).
    Inputs pirateFleet;
    // The quadrant's rumor adds 10 to the third class, so 40, 20, 10 becomes 40, 20, 20. The
    // planet's rumor in the blockaded case below adds its 10 to the second class and gives 40, 30,
    // 10.
    pirateFleet.quadrantRumor = 1;
    pirateFleet.starport = 2;
    // The blockade's reward does not simply grow with the starport: the first class is 90 at 14,
    // 50 at 17 and 80 at 20. The values therefore stand for separate rows and cannot be worked out
    // from each other.
    Inputs blockade17;
    blockade17.starport = 17;
    Inputs blockade14;
    blockade14.starport = 14;
    Inputs blockade20;
    blockade20.starport = 20;
    // Military 17 and 18 with the same atmosphere differ in the first and third class, 38 and 57
    // against 35 and 62, while the second stays at 40.
    Inputs spy18;
    spy18.military = 18;
    spy18.atmosphere = 2;
    Inputs spy17;
    spy17.military = 17;
    spy17.atmosphere = 2;
    // The blockade's risk row is picked by gov, which is the field set here despite the names.
    // Between 3 and 4 the classes change from 90, 30, 10 to 70, 40, 20.
    Inputs law3;
    law3.gov = 3;
    Inputs law4;
    law4.gov = 4;
    Inputs blockaded;
    blockaded.planetRumor = 1;
    blockaded.starport = 2;
    const Case cases[] = {
        {"patrol risk with a pirate fleet", false, 1, pirateFleet, {40, 20, 20}},
        {"patrol risk of a blockaded world", false, 1, blockaded, {40, 30, 10}},
        {"blockade reward at V 17", true, 3, blockade17, {50, 35, 35}},
        {"blockade reward at V 14", true, 3, blockade14, {90, 40, 20}},
        {"blockade reward at V 20", true, 3, blockade20, {80, 50, 20}},
        {"spy risk at 18", false, 2, spy18, {35, 40, 62}},
        {"spy risk at 17", false, 2, spy17, {38, 40, 57}},
        {"blockade risk at 3", false, 3, law3, {90, 30, 10}},
        {"blockade risk at 4", false, 3, law4, {70, 40, 20}},
        {"spy reward at 0", true, 2, Inputs{}, {40, 44, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEWeightedRoller* r = KVEWeightedRoller::create();
        const Deck d = c.reward ? orbitdraws::fillRewardDeck(c.type, c.in, r) : orbitdraws::fillRiskDeck(c.type, c.in, r);
        EXPECT_EQ(d.first, c.classes.first);
        EXPECT_EQ(d.second, c.classes.second);
        EXPECT_EQ(d.third, c.classes.third);
        // The returned classes could be right while no card was put into the roller, so the
        // entries are checked as well.
        EXPECT_GT(r->count(), 0);
    }
    // A raised b reaches the conflict step, not the base entries.
    Inputs raised = blockaded;
    raised.conflictType = 1;
    // The row's second class is 20 and the planet's rumor raises it to 30. Card 4 keeps the 20,
    // while card 46, which comes with the conflict, gets the 30.
    EXPECT_EQ(weightOf(false, 1, raised, 4), 20);
    EXPECT_EQ(weightOf(false, 1, raised, 46), 30);
}

// Cards that only some worlds, stories and crews offer.
TEST(OrbitDraws, ConditionalCards)
{
    struct Case {
        const char* name;
        bool reward;
        int type;
        Inputs in;
        int card;
        bool offered;
    };
    Inputs late;
    // Turn 5201 is the first that offers card 4220 and turn 5200 the last that does not. The
    // copies below change one field each, so a differing result can be put down to that field
    // alone.
    late.planetRumor = 1;
    late.turn = 5201;
    Inputs early = late;
    early.turn = 5200;
    Inputs played = late;
    played.story4220 = true;
    Inputs conflict;
    conflict.conflictType = 2;
    Inputs medical;
    medical.planetRumor = 9;
    Inputs medical8019 = medical;
    medical8019.story8019 = true;
    Inputs coalition;
    coalition.story99 = true;
    Inputs voveruzi;
    // This rumor swaps one card for another: 19 leaves the patrol's reward deck and 115 enters it.
    // Both halves have a row, since adding 115 without removing 19 would pass a single check.
    voveruzi.quadrantRumor = 7;
    Inputs seeker;
    // The seeker alone does not bring card 212 into the salvage deck. It also takes a planet rumor
    // such as 8, the hive.
    seeker.cerebralSeeker = true;
    Inputs seekerHive = seeker;
    seekerHive.planetRumor = 8;
    Inputs story10;
    story10.story23 = 10;
    const Case cases[] = {
        {"pinned smuggler after turn 5200", true, 1, late, 4220, true},
        {"no pinned smuggler at turn 5200", true, 1, early, 4220, false},
        {"no pinned smuggler once played", true, 1, played, 4220, false},
        {"pinned smuggler in a blockade", true, 3, late, 4220, true},
        {"held conflict: patrol's blow", true, 1, conflict, 43, true},
        {"held conflict: spy's blow", true, 2, conflict, 5, true},
        {"no conflict: no blow", true, 1, Inputs{}, 43, false},
        {"medical station without plague lists", false, 6, medical, 93, false},
        {"medical station with plague lists", false, 6, medical8019, 93, true},
        {"coalition patrol needs the story", false, 2, Inputs{}, 119, false},
        {"coalition patrol with the story", false, 2, coalition, 119, true},
        {"voveruzi take the raider's place", true, 1, voveruzi, 19, false},
        {"voveruzi raider", true, 1, voveruzi, 115, true},
        {"seeker without research sites", true, 6, seeker, 212, false},
        {"seeker over a hive", true, 6, seekerHive, 212, true},
        {"story 10 sends voveruzi spies", false, 2, story10, 115, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the presence of the card is compared, so the weights can be tuned without touching
        // this table.
        EXPECT_EQ(weightOf(c.reward, c.type, c.in, c.card) > 0, c.offered);
    }
    // The seeker doubles what the hive offers.
    Inputs hive;
    hive.planetRumor = 8;
    EXPECT_EQ(weightOf(true, 6, seekerHive, 213), 2 * weightOf(true, 6, hive, 213));
}

// Each deck's draw is one step of the game's generator and lands in its deck.
TEST(OrbitDraws, DrawsLandInTheirDecks)
{
    // Types 4 and 5 are left out, as they name no operation.
    for (int type : {1, 2, 3, 6}) {
        for (bool reward : {true, false}) {
            SCOPED_TRACE(std::to_string(type) + (reward ? " reward" : " risk"));
            Inputs in;
            in.starport = 4;
            in.population = 3;
            KVEWeightedRoller* r = KVEWeightedRoller::create();
            reward ? orbitdraws::fillRewardDeck(type, in, r) : orbitdraws::fillRiskDeck(type, in, r);
            // Seeding after the deck is filled fixes the roll, so a failure can be repeated with
            // the same card.
            setRandomState(99);
            const int drawn = r->roll();
            EXPECT_GT(r->getWeight(drawn), 0);
        }
    }
    // With 1000 as the second argument the choice changes between 1259, which gives card 77, and
    // 1260, which gives card 76.
    EXPECT_EQ(orbitdraws::quarantineCard(1260, 1000), 76);
    EXPECT_EQ(orbitdraws::quarantineCard(1259, 1000), 77);
}
