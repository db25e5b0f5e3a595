/*
 * Checks the rules that settle a fight once it is over: mission steps, crew drifts, craft wear,
 * reputation, loot, prison time and result codes, then the parting after a draw and the brood
 * score. Most tests walk a table of inputs and expected results through one free function. Some
 * rules change their arguments in place, so those tests compare the caller's variables after the
 * call. Only the reputation amounts are random, and they are checked as ranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/KVCombatResoRules.h"
#include "rules/KVRandom.h"

namespace {

TEST(CombatResoRulesTest, AFightTurnsItsMissionStepByOutcome)
{
    struct Case {
        int action;
        bool won;
        int expected;
    };
    // Only steps 7 and 8 depend on the outcome: a win adds 6 and a loss adds 8, so 7 becomes 13 or
    // 15. The other steps listed come back unchanged, including 13, which is itself the result of
    // a won step 7.
    const Case cases[] = {{7, true, 13}, {7, false, 15}, {8, true, 14}, {8, false, 16}, {9, true, 9}, {9, false, 9},
                          {13, false, 13}, {0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.won ? " won" : " lost"));
        EXPECT_EQ(missionActionAfterFight(c.action, c.won), c.expected);
    }
}

TEST(CombatResoRulesTest, TheCrewDriftsByTheFightsEnd)
{
    struct Case {
        int state;
        std::vector<std::pair<int, bool>> drifts;
    };
    // State 2 yields two drifts with the same reason, first with the flag set and then without.
    // The vectors are compared whole, so their order matters too. States 0 and 7 give an empty
    // list.
    const Case cases[] = {{1, {{89, false}}},
                          {4, {{89, false}}},
                          {2, {{90, true}, {90, false}}},
                          {3, {{64, false}}},
                          {0, {}},
                          {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        std::vector<std::pair<int, bool>> got;
        for (const KVFinishDrift& d : finishTraitDrifts(c.state)) {
            got.emplace_back(d.reason, d.flag);
        }
        EXPECT_EQ(got, c.drifts);
    }
}

TEST(CombatResoRulesTest, LaunchedCraftWearUnlessTheirPilotAvoidsIt)
{
    struct Case {
        const char* name;
        int maintenance;
        bool pilot;
        int avoid;
        int draw;
        int expected;
    };
    // Wear adds 1 and stops at 100. A pilot prevents it only when the avoidance is strictly above
    // the draw: 51 against 50 keeps 10, while 20 against 20 gives 11. Without a pilot the
    // avoidance is ignored, even at 99.
    const Case cases[] = {
        {"no pilot always wears", 10, false, 99, 1, 11},
        {"no pilot stops at 100", 100, false, 0, 1, 100},
        {"an avoidance above the draw keeps it", 10, true, 51, 50, 10},
        {"an avoidance of the draw wears", 10, true, 20, 20, 11},
        {"an avoidance of 1 never keeps it", 10, true, 1, 1, 11},
        {"a pilot's craft at 100 stays", 100, true, 0, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wornCraftMaintenance(c.maintenance, c.pilot, c.avoid, c.draw), c.expected);
    }
}

// Every victory's reputation change as a table of the captain's kind and
// whether his faction rules the quadrant: which side, loss or gain, the
// range drawn.
TEST(CombatResoRulesTest, AVictoryCostsOrEarnsReputationByTheCaptainsKindAndFaction)
{
    // One expected change: its direction, whether it concerns the quadrant's faction, and the
    // inclusive bounds of its amount.
    struct Change {
        bool gain;
        bool withQuadrant;
        int low;
        int high;
    };
    struct Case {
        const char* name;
        int aiType;
        int enemyFaction;
        int quadrantFaction;
        std::vector<Change> changes;
    };
    // A captain whose faction rules the quadrant costs one loss. A foreign one costs a smaller
    // loss, and kinds 2 and 3 also earn a gain with the quadrant's faction, listed after the loss.
    // Factions 50 and 51 change nothing, even when 51 rules the quadrant, and neither do kinds
    // outside the table such as 0 and 9.
    const Case cases[] = {
        {"a hunter of the ruler", 1, 3, 3, {{false, false, 6, 10}}},
        {"a smuggler of the ruler", 2, 3, 3, {{false, false, 4, 6}}},
        {"a pirate of the ruler", 3, 3, 3, {{false, false, 4, 6}}},
        {"an officer of the ruler", 4, 3, 3, {{false, false, 7, 12}}},
        {"a merchant of the ruler", 5, 3, 3, {{false, false, 7, 12}}},
        {"an explorer of the ruler", 6, 3, 3, {{false, false, 5, 8}}},
        {"a spy of the ruler", 7, 3, 3, {{false, false, 5, 8}}},
        {"a zealot of the ruler", 8, 3, 3, {{false, false, 6, 10}}},
        {"a foreign hunter", 1, 4, 3, {{false, false, 4, 6}}},
        {"a foreign smuggler", 2, 4, 3, {{false, false, 1, 3}, {true, true, 1, 3}}},
        {"a foreign pirate", 3, 4, 3, {{false, false, 1, 3}, {true, true, 1, 4}}},
        {"a foreign officer", 4, 4, 3, {{false, false, 4, 6}}},
        {"a foreign explorer", 6, 4, 3, {{false, false, 3, 4}}},
        {"a foreign zealot", 8, 4, 3, {{false, false, 4, 6}}},
        {"a xeno ship", 3, 50, 3, {}},
        {"the other xeno", 1, 51, 51, {}},
        {"an unknown kind of the ruler", 9, 3, 3, {}},
        {"an unknown foreign kind", 0, 4, 3, {}},
    };
    setRandomState(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KVVictoryRepChange> changes = victoryRepChanges(c.aiType, c.enemyFaction, c.quadrantFaction);
        // Stops this test on a size mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(changes.size(), c.changes.size());
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].gain, c.changes[i].gain);
            EXPECT_EQ(changes[i].withQuadrant, c.changes[i].withQuadrant);
            EXPECT_NE(std::string(changes[i].reason), "");
            // The amount is drawn anew on each call, so the range is sampled 60 times. This shows
            // that no sampled amount leaves the bounds, not that both ends are reached.
            for (int draw = 0; draw < 60; ++draw) {
                const int amount = drawVictoryRepAmount(changes[i]);
                EXPECT_GE(amount, c.changes[i].low);
                EXPECT_LE(amount, c.changes[i].high);
            }
        }
    }
}

TEST(CombatResoRulesTest, OnlyRealFactionsHaveAStandingToChange)
{
    // Factions 50 and 51 are the same two that give no reputation change after a victory. Faction
    // 0 is exempt as well.
    for (int faction : {0, 50, 51}) {
        EXPECT_TRUE(isStandingExempt(faction)) << faction;
    }
    for (int faction : {1, 3, 9, 10, 11, 12}) {
        EXPECT_FALSE(isStandingExempt(faction)) << faction;
    }
}

TEST(CombatResoRulesTest, LootCountsAsStolenOnlyWithinTheAllowance)
{
    // The allowance is passed by reference and shrinks by what is returned, so successive calls
    // share one budget. From 10, taking 4 leaves 6; asking for 9 then yields only the remaining 6,
    // and the next request yields 0.
    int allowance = 10;
    EXPECT_EQ(takeFromAllowance(allowance, 4), 4);
    EXPECT_EQ(allowance, 6);
    EXPECT_EQ(takeFromAllowance(allowance, 9), 6);
    EXPECT_EQ(allowance, 0);
    EXPECT_EQ(takeFromAllowance(allowance, 3), 0);
    EXPECT_EQ(allowance, 0);
    allowance = 3;
    EXPECT_EQ(takeFromAllowance(allowance, 5), 3);
    EXPECT_EQ(allowance, 0);
}

TEST(CombatResoRulesTest, APrisonSentenceRunsAGalaxyUpdateForEveryFiftyTurns)
{
    // An argument of 0 still gives a sentence of 520 turns.
    EXPECT_EQ(prisonSentenceTurns(0), 520);
    // A started block of fifty counts as a whole one: 520 / 50 is 10.4 and gives 11, 550 is
    // exactly 11, and one more turn makes it 12.
    EXPECT_EQ(prisonGalaxyUpdates(520), 11);
    EXPECT_EQ(prisonGalaxyUpdates(550), 11);
    EXPECT_EQ(prisonGalaxyUpdates(551), 12);
    EXPECT_EQ(prisonGalaxyUpdates(820), 17);
}

TEST(CombatResoRulesTest, AWinBlocksPostCodesSetTheResultAndItsCause)
{
    struct Case {
        const char* name;
        // Two code and argument pairs, as the rule takes them. In these rows 555 comes in the
        // first pair, while 5335 and 556 come in the second.
        int code1, arg1, code2, arg2;
        int resType, resAlt;  // before
        int wantType, wantAlt;
    };
    // The second pair is applied after the first, so 556 with 4 replaces the cause 1 that 555 had
    // set. Code 5335 looks at the result type first: type 1 keeps its cause 2, while type 2 has
    // its cause changed to 6. For 556 the argument 10 also sets the type to 1, whereas 3 changes
    // the cause alone.
    const Case cases[] = {
        {"555 with 1 destroys with a ruptured hull", 555, 1, 0, 0, 2, 3, 1, 1},
        {"555 with 1 and 556 takes the cause from 556", 555, 1, 556, 4, 2, 3, 1, 4},
        {"555 sets another result and keeps the cause", 555, 5, 0, 0, 2, 3, 5, 3},
        {"5335 with 6 leaves a destroyed ship's cause", 0, 0, 5335, 6, 1, 2, 1, 2},
        {"5335 with 6 incapacitates any other ship's captain", 0, 0, 5335, 6, 2, 2, 2, 6},
        {"556 with 10 destroys the ship", 0, 0, 556, 10, 2, 3, 1, 10},
        {"556 with 3 names the cause only", 0, 0, 556, 3, 2, 1, 2, 3},
        {"no codes change nothing", 0, 0, 0, 0, 2, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule reads and overwrites these two, so each case starts from its own copies and the
        // table stays constant.
        int type = c.resType;
        int alt = c.resAlt;
        applyWinBlockPostCodes(c.code1, c.arg1, c.code2, c.arg2, type, alt);
        EXPECT_EQ(type, c.wantType);
        EXPECT_EQ(alt, c.wantAlt);
    }
}

}  // namespace

namespace {

// The parting of a draw over the whole attitude range, for each kind of
// captain.
TEST(DrawPartingTest, AttitudeAndProfessionChooseTheParting)
{
    using P = KVDrawParting;
    struct Case {
        int hostility;
        int aiType;
        bool theirColours;
        P parting;
    };
    // Attitudes run from -5 to 5, and one step beyond either end gives None. Within the range the
    // captain's kind can decide: at -3 kinds 2 and 5 part as allies but kind 4 is hostile. The
    // colours matter for kind 4 at attitude 1, Friendly with them and Neutral without, while kinds
    // 2 and 5 stay Neutral there even with them.
    const Case cases[] = {
        {-5, 3, false, P::Alliance}, {-4, 5, false, P::Alliance}, {-3, 2, false, P::Alliance},
        {-3, 5, false, P::Alliance}, {-3, 4, false, P::Hostile},  {-2, 5, false, P::Hostile},
        {-1, 1, false, P::Hostile},  {-1, 4, false, P::Hostile},  {-1, 7, false, P::Hostile},
        {-1, 8, false, P::Hostile},  {-1, 3, false, P::Neutral},  {-1, 6, false, P::Neutral},
        {0, 4, false, P::Hostile},   {0, 7, false, P::Hostile},   {0, 1, false, P::Neutral},
        {1, 2, true, P::Neutral},    {1, 5, true, P::Neutral},    {1, 4, true, P::Friendly},
        {1, 4, false, P::Neutral},   {2, 5, true, P::Neutral},    {5, 2, false, P::Neutral},
        {3, 4, false, P::Friendly},  {5, 50, false, P::Friendly}, {-6, 4, false, P::None},
        {6, 4, true, P::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawPartingFor(c.hostility, c.aiType, c.theirColours), c.parting)
            << "attitude " << c.hostility << ", kind " << c.aiType;
    }
}

TEST(DrawPartingTest, TitlesSentencesAndTalentKinds)
{
    EXPECT_STREQ(drawTitle(9), "ENCOUNTER OVER, CAPTAIN!");
    EXPECT_STREQ(drawTitle(12), "ALLY ACKNOWLEDGED");
    // Kinds without a title of their own share the general one, including the talent kinds 215 and
    // 373 before they are mapped.
    for (int kind : {7, 8, 215, 373, 0}) {
        EXPECT_STREQ(drawTitle(kind), "BATTLE CONCLUDED, CAPTAIN!") << kind;
    }
    // The talent kinds fold into ordinary ones, 215 into 7 and 373 into 9. Any kind that needs no
    // mapping must pass through, as 8 does.
    EXPECT_EQ(drawKindAfterTalent(215), 7);
    EXPECT_EQ(drawKindAfterTalent(373), 9);
    EXPECT_EQ(drawKindAfterTalent(8), 8);
    // The plain form up to 2 turns, the short one to 10, the long one after.
    struct Case {
        int turns;
        const char* start;
    };
    const Case lengths[] = {{2, "The %s"}, {3, "After a brief"}, {10, "After a brief"}, {11, "After a long"}};
    for (const Case& c : lengths) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(std::string(drawNarrative(8, c.turns)).rfind(c.start, 0), 0u) << c.turns;
    }
    // A kind without a narrative gives a null pointer, so a caller has to test the result before
    // using it as a string.
    EXPECT_EQ(drawNarrative(5, 3), nullptr);
    EXPECT_NE(drawNarrative(12, 30), nullptr);
}

TEST(DrawPartingTest, FriendlyConflictsAndHiddenIdentity)
{
    struct Case {
        int conflictType;
        int aiType;
        int effect;
    };
    // The sign depends on both values: kind 5 gives 1 in conflict 6, 0 in conflict 5 and -1 in
    // conflict 2. Pairs without an effect give 0.
    const Case cases[] = {{4, 6, -1}, {6, 5, 1}, {6, 2, 0}, {5, 4, 1}, {5, 5, 0}, {3, 7, -1}, {3, 8, -1},
                          {3, 4, 0},  {7, 1, -1}, {7, 7, -1}, {2, 5, -1}, {2, 2, -1}, {2, 4, 0}, {1, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(friendlyConflictEffect(c.conflictType, c.aiType), c.effect)
            << "conflict " << c.conflictType << ", kind " << c.aiType;
    }
    struct Split {
        int loss, skill, prevented, rest;
    };
    // The skill prevents one point of loss each but must leave at least 1. A loss of 6 with skill
    // 9 therefore splits into 5 and 1, and a loss of 2 with skill 30 into 1 and 1. The two parts
    // add up to the loss.
    const Split splits[] = {{6, 9, 5, 1}, {6, 2, 2, 4}, {2, 0, 0, 2}, {2, 30, 1, 1}};
    for (const Split& s : splits) {
        const KVRepLossSplit got = splitHiddenIdentityLoss(s.loss, s.skill);
        EXPECT_EQ(got.prevented, s.prevented);
        EXPECT_EQ(got.rest, s.rest);
    }
}

// The brood rules alone: the gates, the quest steps they reopen, the end.
TEST(BroodOutcomeTest, GatesHoldTheProgressAndTheEndIsAHundred)
{
    // The progress counts up to 100 while the texts show what is left, 100 less the progress, so a
    // progress of 62 reads as 38/100.
    struct Case {
        int progress, reduction;
        KVBroodGates gates;
        int after;
        bool success;
        int quest;
        const char* shownEnd;
        // The captain's log tells every counted victory as paying off, with
        // the score the progress reached.
        const char* loggedEnd;
    };
    // The cases rely on a newly built set of gates being closed; the sets below open only the ones
    // they name.
    KVBroodGates none;
    KVBroodGates all;
    all.quarter = all.half = all.threeQuarters = all.end = true;
    KVBroodGates toHalf;
    toHalf.quarter = true;
    KVBroodGates toEnd;
    toEnd.quarter = toEnd.half = toEnd.threeQuarters = true;
    KVBroodGates templar = none;
    templar.templar = true;
    // A closed gate holds the progress at its mark: 24 plus 2 stops at 25, and 98 plus 2 stops at
    // 99. Stopping at 50 or 99 also names a quest state, 9004 or 9005, while 25 names none. With
    // every gate open the sum stands, capped at 100, and counts as a success even at 62. The
    // templar flag puts the progress at 99 directly, with its own shown text but the usual log
    // entry.
    const Case cases[] = {
        {24, 2, none, 25, false, 0, "reduced by 2 to 75/100.", "reduced by 2 to 75/100."},
        {49, 1, toHalf, 50, false, 9004, "reduced by 1 to 50/100.", "reduced by 1 to 50/100."},
        {98, 2, toEnd, 99, false, 9005, "reduced by 2 to 1/100.", "reduced by 2 to 1/100."},
        {60, 2, all, 62, true, 0, "reduced by 2 to 38/100.", "reduced by 2 to 38/100."},
        {99, 2, all, 100, true, 0, "reduced by 2 to 0/100.", "reduced by 2 to 0/100."},
        {100, 1, all, 100, true, 0, "reduced by 1 to 0/100.", "reduced by 1 to 0/100."},
        {10, 1, templar, 99, false, 0, "The duvori brood score is 1/100.", "reduced by 1 to 1/100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " by " + std::to_string(c.reduction));
        const KVBroodOutcome out = broodOutcome(c.progress, c.reduction, c.gates);
        EXPECT_EQ(out.progress, c.after);
        EXPECT_EQ(out.success, c.success);
        EXPECT_EQ(out.questState, c.quest);
        const std::string end = c.shownEnd;
        // Without this check a text shorter than the expected ending would make the subtraction
        // below wrap around, and substr would throw.
        ASSERT_GE(out.text.size(), end.size());
        EXPECT_EQ(out.text.substr(out.text.size() - end.size()), end);
        EXPECT_EQ(out.logEntry, std::string("Our efforts to help stem the tide of duvori are paying off. The duvori "
                                            "brood score has been ") +
                                    c.loggedEnd);
    }
}

}  // namespace
