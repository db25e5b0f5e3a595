/*
 * Checks how a hyperwarp jump is settled. resolveHyperwarpJump takes plain inputs and a host
 * interface; a recording host stands in for the game, and the tests compare the returned outcome
 * with what the host was asked to do. Dice and damage come from one shared random state, so a test
 * seeds it before each jump it resolves. Most inputs are tilted so far to one side that the seed
 * decides the amounts but not whether the jump passes. The remaining tests call the dice, duration
 * and failure text helpers directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "map/KVHyperwarpJump.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"

namespace {

// Records what the jump asks of the game; hands out the talents it is given.
class RecordingJumpHost : public KVHyperwarpJumpHost {
public:
    // Keyed by the action number the jump asks for. The tests fill 4, which rescues a failed jump,
    // and 35, which lowers the fuel cost; an action without an entry gets a default talent, which
    // must count as none ready.
    std::map<int, KVJumpTalent> talents;
    std::vector<int> talentsUsed;
    std::vector<std::string> logs;
    std::vector<bool> drifts;
    std::vector<int> hits;
    // Spirit and injury values are overwritten by each call, unlike the vectors above, which keep
    // every call in order.
    int spiritAmount = 0, spiritCount = 0, injuries = 0, injuryAmount = 0;

    KVJumpTalent readyTalent(int action) override
    {
        auto found = talents.find(action);
        return found != talents.end() ? found->second : KVJumpTalent{};
    }
    void markTalentUsed(const KVJumpTalent& t) override { talentsUsed.push_back(t.gameTalentId); }
    void logTalent(const KVJumpTalent&, const std::string& text) override { logs.push_back(text); }
    void traitDrift(bool positive) override { drifts.push_back(positive); }
    void damageRandomCompartment(int amount) override { hits.push_back(amount); }
    void drainCrewSpirit(int amount, int count) override
    {
        spiritAmount = amount;
        spiritCount = count;
    }
    void injureCrew(int count, int amount, bool) override
    {
        injuries = count;
        injuryAmount = amount;
    }
};

// The id is what markTalentUsed records, and the two names appear in the outcome's text as
// "Vessa's Star Reader Talent".
KVJumpTalent jumpTalent(int id, int resultType, int skill)
{
    KVJumpTalent t;
    t.gameTalentId = id;
    t.gameCharacterId = 2;
    t.resultType = resultType;
    t.skill = skill;
    t.holderName = "Vessa";
    t.talentName = "Star Reader";
    return t;
}

// Sure to pass: many strong dice against none. Sure to fail: none against many.
KVJumpInputs sureJump(bool pass)
{
    KVJumpInputs in;
    in.gateLength = 10;
    in.gateDanger = 2;
    in.jumpCost = 6;
    in.fuel = 20;
    in.crewNavigation = pass ? 60 : 0;
    in.captainResilience = 0;
    in.threatLevel = 0;
    in.regionMinLevel = pass ? 0 : 30;
    // The gate's strong dice are multiplied by the hostile index, so 0.0 leaves it none whatever
    // the other inputs are. Its standard dice remain, which is why a passing crew needs as many as
    // 60 navigation.
    in.hostileIndex = pass ? 0.0 : 1.0;
    if (pass) {
        in.gateDanger = 0;
        in.gateLength = 10;
    }
    return in;
}

// One row of the table below: the inputs, the talents the host offers, then the expected results.
// The precision result type and skill matter only when precisionTalent is set.
struct JumpCase {
    const char* name;
    KVJumpInputs in;
    bool saveTalent, precisionTalent;
    int precisionResult, precisionSkill;
    // Expected.
    bool passed, talentSaved, precisionUsed;
    // fuelCharged is the full price and fuelUsed what really left the tank. With 3 fuel and a cost
    // of 7 the jump charges 7, uses 3 and ends at 0.
    int fuelCharged, fuelAfter, fuelUsed, turns, compartmentHits;
    int positiveDrifts, negativeDrifts;
};

TEST(HyperwarpJump, OutcomesAndCostsByCase)
{
    KVJumpInputs tie;  // no dice on either side: 0 successes each
    tie.gateLength = 0;
    tie.jumpCost = 3;
    tie.fuel = 10;
    tie.hostileIndex = 0.0;

    // At skill 3, result type 1 takes 5 off the cost and type 8 takes 7, so 9 becomes 4 or 2. The
    // same 5 off a cost of 5 would leave nothing, so the cost stops at 1 and the real reduction is
    // 4.
    KVJumpInputs precisionCost9 = sureJump(true);
    precisionCost9.jumpCost = 9;
    KVJumpInputs precisionCost5 = sureJump(true);
    precisionCost5.jumpCost = 5;
    // An emergency adds five gate lengths of travel, 10 + 5 x 10 = 60 turns, and four compartment
    // hits even when the test is passed. The precision talent on offer must stay unused.
    KVJumpInputs emergencyPass = sureJump(true);
    emergencyPass.emergency = true;
    KVJumpInputs shortJump = sureJump(true);
    shortJump.jumpTimePercent = -20;
    KVJumpInputs empty = sureJump(true);
    empty.fuel = 3;
    empty.jumpCost = 7;

    const JumpCase cases[] = {
        {"pass", sureJump(true), false, false, 0, 0, true, false, false, 6, 14, 6, 10, 0, 1, 0},
        {"a tie passes", tie, false, false, 0, 0, true, false, false, 3, 7, 3, 0, 0, 1, 0},
        {"failure saved by a talent", sureJump(false), true, false, 0, 0, false, true, false, 6, 14, 6, 10, 0, 0, 0},
        {"precision lowers 9 to 4", precisionCost9, false, true, 1, 3, true, false, true, 4, 16, 4, 10, 0, 1, 0},
        {"precision keeps a cost of 1", precisionCost5, false, true, 1, 3, true, false, true, 1, 19, 1, 10, 0, 1, 0},
        {"precision type 8 adds 4", precisionCost9, false, true, 8, 3, true, false, true, 2, 18, 2, 10, 0, 1, 0},
        {"precision of another type", precisionCost9, false, true, 5, 3, true, false, true, 9, 11, 9, 10, 0, 1, 0},
        {"emergency pays without precision", emergencyPass, false, true, 1, 3, true, false, false, 6, 14, 6, 60, 4, 1,
         0},
        {"jump time -20%", shortJump, false, false, 0, 0, true, false, false, 6, 14, 6, 8, 0, 1, 0},
        {"fuel never below zero", empty, false, false, 0, 0, true, false, false, 7, 0, 3, 10, 0, 1, 0},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding inside the loop keeps a row's dice independent of the rows before it, so rows
        // can be added or moved freely.
        setRandomState(20240607u);
        RecordingJumpHost host;
        // The rescue works with result type 0 and skill 0. A rescued jump still has passed ==
        // false, but it pays just the normal fuel and time, takes no hits and causes no trait
        // drift either way.
        if (c.saveTalent) {
            host.talents[4] = jumpTalent(11, 0, 0);
        }
        if (c.precisionTalent) {
            host.talents[35] = jumpTalent(12, c.precisionResult, c.precisionSkill);
        }
        const KVJumpOutcome out = resolveHyperwarpJump(c.in, host);
        EXPECT_EQ(out.passed, c.passed);
        EXPECT_EQ(out.talentSaved, c.talentSaved);
        EXPECT_EQ(out.precisionUsed, c.precisionUsed);
        EXPECT_EQ(out.fuelCharged, c.fuelCharged);
        EXPECT_EQ(out.fuelAfter, c.fuelAfter);
        EXPECT_EQ(out.fuelUsed, c.fuelUsed);
        EXPECT_EQ(out.turns, c.turns);
        EXPECT_EQ(static_cast<int>(host.hits.size()), c.compartmentHits);
        EXPECT_EQ(std::count(host.drifts.begin(), host.drifts.end(), true), c.positiveDrifts);
        EXPECT_EQ(std::count(host.drifts.begin(), host.drifts.end(), false), c.negativeDrifts);
        // Using a talent and gaining from it are separate: precision with result type 5 leaves the
        // cost at 9, yet it is still marked and logged. An offered talent that goes unused, as in
        // the emergency row, must be neither.
        const int talentsUsed = (c.talentSaved ? 1 : 0) + (c.precisionUsed ? 1 : 0);
        EXPECT_EQ(static_cast<int>(host.talentsUsed.size()), talentsUsed) << "a used talent is marked once";
        EXPECT_EQ(static_cast<int>(host.logs.size()), talentsUsed);
    }
}

// Cost 5 is chosen because the floor of 1 cuts the reduction short. Both texts must give the 4
// that was really saved, not the 5 the talent could have taken off. The host's log and the
// outcome's second line word it differently.
TEST(HyperwarpJump, PrecisionTextsReportTheReduction)
{
    KVJumpInputs in = sureJump(true);
    in.jumpCost = 5;
    RecordingJumpHost host;
    host.talents[35] = jumpTalent(12, 1, 3);
    setRandomState(7u);
    const KVJumpOutcome out = resolveHyperwarpJump(in, host);
    ASSERT_EQ(host.logs.size(), 1u);
    EXPECT_EQ(host.logs[0], "Precision jump reduced fuel cost by 4");
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[1].text, "Vessa's Star Reader Talent reduced fuel cost by 4");
}

// The drawn amounts are not pinned, since they depend on the generator. The test checks how they
// relate instead, for example that the fuel charged is the jump cost plus the extra fuel, and then
// that a second run repeats them.
TEST(HyperwarpJump, FailureWithAFixedSeed)
{
    // Hostile index 2.0: the failure first draws extra time 1..4L and extra
    // fuel 1..G, then strikes twice.
    KVJumpInputs in = sureJump(false);
    in.hostileIndex = 2.0;
    setRandomState(99u);
    RecordingJumpHost host;
    const KVJumpOutcome out = resolveHyperwarpJump(in, host);
    ASSERT_FALSE(out.passed);
    EXPECT_FALSE(out.talentSaved);
    EXPECT_EQ(host.drifts, (std::vector<bool>{false, false})) << "one drift after each strike";
    EXPECT_GE(out.extraTime, 1);
    EXPECT_GE(out.extraFuel, 1);
    EXPECT_EQ(out.fuelCharged, in.jumpCost + out.extraFuel) << "the failure's fuel is charged once";
    EXPECT_EQ(out.fuelAfter, std::max(in.fuel - out.fuelCharged, 0));
    EXPECT_EQ(out.turns, in.gateLength + out.extraTime);
    // A strike may cost something other than hull, so there may be no hit at all, and back() on an
    // empty vector is undefined.
    if (!host.hits.empty()) {
        EXPECT_EQ(out.componentDamage, host.hits.back()) << "the text shows the last hit";
    }
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].kind, KVJumpLine::Kind::Bad);
    EXPECT_NE(out.lines[0].text.find("Failed Hyperwarp Navigation Skill test."), std::string::npos);

    // The same seed gives the same jump.
    setRandomState(99u);
    // A new host is needed because hits accumulate; reusing the first would compare both runs
    // together with one.
    RecordingJumpHost again;
    const KVJumpOutcome repeat = resolveHyperwarpJump(in, again);
    EXPECT_EQ(repeat.extraTime, out.extraTime);
    EXPECT_EQ(repeat.extraFuel, out.extraFuel);
    EXPECT_EQ(again.hits, host.hits);

    // At hostile index 1.0 the failure draws no extra time or fuel before its
    // strikes: only strikes of kind 1 and 2 add them.
    in.hostileIndex = 1.0;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        setRandomState(seed);
        RecordingJumpHost h;
        const KVJumpOutcome o = resolveHyperwarpJump(in, h);
        ASSERT_FALSE(o.passed);
        const int strikesOnHull = static_cast<int>(h.hits.size());
        // Two hull hits leave no strike that could have added time or fuel, so both extras must
        // still be 0. Other seeds are checked for the failure alone.
        if (strikesOnHull == 2) {
            EXPECT_EQ(o.extraTime, 0);
            EXPECT_EQ(o.extraFuel, 0);
        }
    }
}

// The failure's line is one sentence with the extra time, the fuel and the
// damage, each told even when the strikes cost none of it ("no additional
// time" for none), and "cost" said once.
TEST(HyperwarpJump, FailureLineTellsTheTimeFuelAndDamageInOneSentence)
{
    const std::string head = "Failed Hyperwarp Navigation Skill test. The shredding powers of the hyperwarp have "
                             "damaged our ship and crew. Our travel has taken ";
    // Built with formatDuration so that the expected sentence follows that helper's wording for
    // seven turns instead of repeating it.
    const std::string days = std::string("an additional ") + formatDuration(7, false);
    const struct {
        int time, fuel, damage;
        std::string tail;
    } cases[] = {
        {7, 3, 12, days + ", cost 3 Fuel and our ship components have suffered 12% damage."},
        {0, 3, 12, "no additional time, cost 3 Fuel and our ship components have suffered 12% damage."},
        {7, 0, 12, days + ", cost 0 Fuel and our ship components have suffered 12% damage."},
        {7, 3, 0, days + ", cost 3 Fuel and our ship components have suffered 0% damage."},
        {0, 0, 0, "no additional time, cost 0 Fuel and our ship components have suffered 0% damage."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " " + std::to_string(c.fuel) + " " + std::to_string(c.damage));
        EXPECT_EQ(jumpFailureLine(c.time, c.fuel, c.damage), head + c.tail);
    }
}

// A failed jump shows that line for the time, fuel and damage it charged,
// whether its strikes cost time or not.
TEST(HyperwarpJump, FailureTextTellsTheExtraTimeFuelAndDamage)
{
    KVJumpInputs in = sureJump(false);
    in.hostileIndex = 1.0;
    bool sawNoTime = false;
    bool sawTime = false;
    // Tries seeds until both kinds of failure have turned up, at most 40. The two checks after the
    // loop stop the test from passing when one kind never came up.
    for (uint32_t seed = 1; seed <= 40 && !(sawNoTime && sawTime); ++seed) {
        setRandomState(seed);
        RecordingJumpHost host;
        const KVJumpOutcome out = resolveHyperwarpJump(in, host);
        ASSERT_FALSE(out.passed);
        ASSERT_FALSE(out.lines.empty());
        (out.extraTime == 0 ? sawNoTime : sawTime) = true;
        EXPECT_EQ(out.lines[0].text, jumpFailureLine(out.extraTime, out.extraFuel, out.componentDamage))
            << "seed " << seed;
    }
    EXPECT_TRUE(sawNoTime) << "no seed gave a failure without extra time";
    EXPECT_TRUE(sawTime) << "no seed gave a failure with extra time";
}

TEST(HyperwarpJump, FailedEmergencyPaysTheFailureThenTheEmergency)
{
    KVJumpInputs in = sureJump(false);
    in.emergency = true;
    setRandomState(4242u);
    RecordingJumpHost host;
    const KVJumpOutcome out = resolveHyperwarpJump(in, host);
    ASSERT_FALSE(out.passed);
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_NE(out.lines[0].text.find("Failed Hyperwarp"), std::string::npos) << "failure text above";
    EXPECT_NE(out.lines[1].text.find("Ship took"), std::string::npos);
    EXPECT_EQ(host.spiritCount, 5);
    EXPECT_GE(host.spiritAmount, 11);
    EXPECT_LE(host.spiritAmount, 20);
    EXPECT_GE(host.injuries, 9);
    EXPECT_LE(host.injuries, 14);
    EXPECT_EQ(host.injuryAmount, 5);
    // The emergency's four hits come after the failure's own.
    ASSERT_GE(host.hits.size(), 4u);
    // Counted from the end because the number of hits from the failure varies. The last two are
    // twice the jump cost, 2 x 6 = 12; the two before them share one amount.
    const size_t n = host.hits.size();
    EXPECT_EQ(host.hits[n - 1], 2 * in.jumpCost);
    EXPECT_EQ(host.hits[n - 2], 2 * in.jumpCost);
    EXPECT_EQ(host.hits[n - 3], host.hits[n - 4]);
    EXPECT_GE(out.extraTime, 5 * in.gateLength);
}

TEST(HyperwarpJump, GateDiceAndDuration)
{
    KVJumpInputs in;
    in.gateDanger = 3;
    in.gateLength = 12;
    in.regionMinLevel = 2;
    in.threatLevel = 4;
    in.hostileIndex = 1.5;
    // Threat 4, danger 3 and length 12 give 19 standard dice. The strong dice are scaled by the
    // hostile index: 1.5 x 10 = 15, and 1.5 x 56 = 84 in a radiation storm.
    EXPECT_EQ(jumpGateStandardDice(in), 4 + 3 + 12);
    EXPECT_EQ(jumpGateStrongDice(in), static_cast<int>(1.5 * (3 + 4 + 3)));
    in.radiationStorm = true;
    EXPECT_EQ(jumpGateStrongDice(in), static_cast<int>(1.5 * (4 * 10 + 16)));
    // The arguments are the percent change, the gate length and the extra turns. 25% on 10 gives
    // 12.5, and with 2 extra the result is 15, so the half turn is not dropped.
    EXPECT_EQ(jumpDurationTurns(-20, 10, 0), 8);
    EXPECT_EQ(jumpDurationTurns(0, 10, 50), 60);
    EXPECT_EQ(jumpDurationTurns(25, 10, 2), 15);
}

}  // namespace
