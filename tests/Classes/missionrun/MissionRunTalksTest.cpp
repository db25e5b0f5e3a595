#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/missionrun/MissionRunFixture.h"
#include "rules/KVRandom.h"

namespace {

using missionruntest::MissionStepsTest;

// A strong captain in a quiet galaxy passes every test; a weak one in a
// long war against the zone's highest ratings fails them.
class MissionTalksTest : public MissionStepsTest {};

// Negotiations at the palace or the Spice Hall: a pass says so and costs
// standing with the other side (302 nothing more, 305 pays a bonus); a
// failure fails the step with its log entry (305 in exactly five days).
TEST_F(MissionTalksTest, NegotiationsWriteTheirRows)
{
    struct Case {
        int action;
        bool strong;
        const char* line;
        const char* log;
    };
    const Case cases[] = {
        {302, true, "Our status as a known friend of", ""},
        {302, false, "The negotiation falls apart.", "Negotiations fall apart and fail in mission|Mission Test: Negotiate Skill and Wisdom"},
        {303, true, "Our forceful and direct demands are bolstered", ""},
        {303, false, "leads to a logjam of competing demands", "Commanding presence fails in mission|Mission Test: Command Skill Charisma"},
        {304, true, "dignitaries was tense, but we were able to reach compromises", ""},
        {304, false, "The negotiation falls apart over a round of spice beers.",
         "Negotiates fall apart and fail during mission|Mission Test: Negotiate Skill and Wisdom"},
        {305, true, "Our strong-arm approach cowed the", ""},
        {305, false, "Our riskier plan to strong-arm the negotiations blows up",
         "Commanding presence fails during mission|Command Skill and Charisma"},
        {306, true, "through dogged perseverance we achieved an advantageous result", ""},
        {306, false, "The negotiation falls apart.", "Commanding presence failed in mission|Mission Test: Command Skill and Charisma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.strong ? " pass" : " fail"));
        prepare(301, 1000, c.strong, 1);
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(99);
        run->resolveOption(c.action);
        EXPECT_TRUE(hasLine(run, c.line)) << allLines(run);
        EXPECT_EQ(run->isSaveSucceeded(), c.strong) << allLines(run);
        if (c.strong) {
            EXPECT_EQ(stepAlive(), 0);
            EXPECT_EQ(logText().find("Mission Test"), std::string::npos) << logText();
            if (c.action == 305) {
                EXPECT_TRUE(hasLine(run, "Ilsa Vane for achieving such advantageous terms.")) << allLines(run);
                EXPECT_GE(run->getMoneyChange(), 100) << "a tenth of the base and up to 399 more";
                EXPECT_LT(run->getMoneyChange(), 500);
                EXPECT_EQ(money(), 500 + 1000 + run->getMoneyChange());
            } else {
                EXPECT_EQ(money(), 1500);
            }
        } else {
            EXPECT_EQ(missionAlive(), 0) << "the failed step fails the mission";
            EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
            EXPECT_EQ(money(), 500);
            if (c.action == 305) {
                EXPECT_EQ(run->getStepTurns(), 5);
            }
        }
        run->removeFromParentAndCleanup(true);
    }
}

// Escorts and the medical errand: the escort of a summit negotiator cuts the
// pay to three quarters, the other summit's escort spreads its news, the
// doctor's assistant earns a bonus or catches the pox without failing.
TEST_F(MissionTalksTest, EscortsAndTheMedicalErrand)
{
    struct Case {
        const char* what;
        int kind;
        int action;
        int altId;
        bool strong;
        const char* line;
        int moneyAfter;  // -1: the bonus, checked apart
        int rumors;
    };
    const Case cases[] = {
        {"summit negotiator", 303, 301, 0, true, "We escorted Envoy Sarn to and from the meeting location", 500 + 750, 0},
        {"summit with news", 305, 301, 3, true, "We escorted Envoy Sarn to and from", 1500, 1},
        {"summit without news", 305, 301, 0, true, "We escorted Envoy Sarn to and from", 1500, 0},
        {"hostile negotiator", 302, 301, 3, true, "We escorted Envoy Sarn to and from", 1500, 0},
        {"at a distance", 309, 308, 0, true, "daily medical ward and clinic visits", 500 + 750, 0},
        {"the doctor helped", 309, 309, 0, true, "our hands-on assistance quickly proved invaluable. Envoy Sarn", -1, 0},
        // Late in a long war: a quarter of the pay.
        {"the doctor struggled", 309, 309, 0, false, "Envoy Sarn struggled to get the needed samples", 750, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.kind, 1000, c.strong, 1);
        setStepColumns("altId = " + std::to_string(c.altId));
        addItem(2, "Envoy Sarn");
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(12);
        run->resolveOption(c.action);
        EXPECT_TRUE(hasLine(run, c.line)) << allLines(run);
        EXPECT_EQ(stepAlive(), 0) << "done, even when the doctor struggled";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM RumorZone WHERE mapZoneId = " + std::to_string(zone) + ";"), c.rumors);
        if (c.moneyAfter >= 0) {
            EXPECT_EQ(money(), c.moneyAfter);
        } else {
            EXPECT_TRUE(hasLine(run, "credit bonus from Envoy Sarn for our good work."));
            EXPECT_GE(run->getMoneyChange(), 150);
            EXPECT_LT(run->getMoneyChange(), 550);
            EXPECT_EQ(money(), 1500 + run->getMoneyChange());
        }
        if (c.kind == 303 || c.action == 308) {
            EXPECT_EQ(run->getRepChangeAgainst(), 0);
        }
        if (c.action == 309 && !c.strong) {
            EXPECT_EQ(run->getRepChangeFor(), 1);
            EXPECT_FALSE(run->isStepFailed());
            EXPECT_TRUE(hasLine(run, "has caught the crimson pox."));
        }
        run->removeFromParentAndCleanup(true);
    }
}

// A confronted captain: a strike queues the fight and leaves at once; a
// threat or a bribe meets a loyalist (a fight, no test), works, or fails
// into the fight; the bribe is the sum the row quoted and is never made
// without the money.
TEST_F(MissionTalksTest, ConfrontationsQueueTheirFights)
{
    for (const int altId : {0, 5}) {
        SCOPED_TRACE(altId);
        prepare(300, 1000, true, 1);
        setStepColumns("altId = " + std::to_string(altId));
        ASSERT_TRUE(KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f));
        KVZoneMissionRun* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        setRandomState(3);
        run->resolveOption(500);
        for (int i = 0; i < 20 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(director->getSceneStackCount(), 1u) << "the screen has gone";
        EXPECT_EQ(stepAction(), 7);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE combatRange = 5 AND missionStepId = " +
                      std::to_string(firstStep) + ";"),
                  1);
        // The prepared fight brings its own ship; otherwise one is drawn.
        const int aiType = sql("SELECT aiType FROM GameCombatPending;");
        if (altId == 5) {
            EXPECT_EQ(aiType, sql("SELECT shipAiType FROM data.BlockShipCombat WHERE _id = 5;"));
        } else {
            EXPECT_TRUE(aiType == 1 || aiType == 3 || aiType == 4 || aiType == 8) << aiType;
        }
    }

    struct Branch {
        const char* line;
        bool rolled;
        int fights;
    };
    struct Case {
        int action;
        bool strong;
        std::vector<Branch> branches;
    };
    const std::vector<Case> cases = {
        // A strong captain still fails now and then against a hard captain.
        {501, true,
         {{"is a loyalist and even the slightest threat", false, 1},
          {"Threats of righteous retribution hit home", true, 0},
          {"Despite threats to total retribution", true, 1}}},
        {501, false, {{"is a loyalist and even the slightest threat", false, 1}, {"Despite threats to total retribution", true, 1}}},
        {503, true,
         {{"even the slightest offer of a bribe", false, 1},
          {"The final cost of the bribe was $1,000.", true, 0},
          {"Infuriated by our smooth talk", true, 1}}},
        {503, false, {{"even the slightest offer of a bribe", false, 1}, {"Infuriated by our smooth talk", true, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.strong ? " strong" : " weak"));
        std::vector<bool> seen(c.branches.size(), false);
        for (int seed = 1; seed <= 16; ++seed) {
            prepare(300, 2000, c.strong, 1);
            setStepColumns("altCount = 0");
            setMoney(1500);
            KVZoneMissionRun* run = ready(c.strong);
            ASSERT_NE(run, nullptr);
            setRandomState(seed);
            run->resolveOption(c.action);
            const int taken = takenBranch(run, c.branches);
            ASSERT_GE(taken, 0) << allLines(run);
            seen[static_cast<size_t>(taken)] = true;
            const Branch& b = c.branches[static_cast<size_t>(taken)];
            EXPECT_EQ(run->isSaveRolled(), b.rolled);
            EXPECT_EQ(fights(), b.fights);
            EXPECT_FALSE(run->isStepFailed());
            if (b.fights > 0) {
                EXPECT_EQ(stepAction(), 7) << "the step resumes with the ship fight";
                EXPECT_EQ(money(), 1500) << "no bribe before a fight";
                if (!c.strong || taken == 0) {
                    EXPECT_TRUE(hasLine(run, "Captain")) << "an unnamed profession is the Captain";
                }
            } else {
                EXPECT_EQ(stepAlive(), 0);
                EXPECT_EQ(money(), c.action == 503 ? 1500 - 1000 + 2000 : 1500 + 2000);
            }
            run->removeFromParentAndCleanup(true);
        }
        // The loyalist and the way the captain's strength leads to.
        for (size_t b = 0; b < 2; ++b) {
            EXPECT_TRUE(seen[b]) << c.branches[b].line;
        }
    }

    // The bribe quoted for a step that pays nothing is offered whatever the
    // captain holds: the captain is either bought off or fights.
    for (const int cash : {0, 5599, 5600}) {
        SCOPED_TRACE(cash);
        prepare(300, 1, true, 1);
        setMoney(cash);
        KVZoneMissionRun* run = ready(true);
        ASSERT_NE(run, nullptr);
        setRandomState(4);
        run->resolveOption(503);
        EXPECT_FALSE(hasLine(run, "We lack the")) << allLines(run);
        EXPECT_TRUE(run->isSaveRolled() || fights() == 1) << allLines(run);
        run->removeFromParentAndCleanup(true);
    }

    // A captain bought off takes half the step's pay, not the sum the row
    // quoted: for a step that pays 1 credit, nothing.
    bool bought = false;
    for (int seed = 1; seed <= 16 && !bought; ++seed) {
        prepare(300, 1, true, 1);
        setMoney(10000);
        KVZoneMissionRun* run = ready(true);
        ASSERT_NE(run, nullptr);
        setRandomState(seed);
        run->resolveOption(503);
        if (fights() == 0) {
            bought = true;
            EXPECT_TRUE(hasLine(run, "The final cost of the bribe was $0.")) << allLines(run);
            EXPECT_EQ(run->getMoneyChange(), 0);
            EXPECT_EQ(money(), 10000 + 1);
        }
        run->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(bought) << "no seed bought the captain off";
}

// Waiting in the starport always works, takes ten to eighteen more days and
// costs three or four Rep, told by the item carried; the hidden crate pays a
// tenth of the base in bribes or is found and fails the step.
TEST_F(MissionTalksTest, StarportHandOvers)
{
    struct Case {
        const char* what;
        int action;
        int itemType;
        int segmentType;
        bool strong;
        std::vector<const char*> lines;
        int moneyAfter;
        const char* log;
    };
    const Case cases[] = {
        {"passenger waits", 401, 2, 6, true,
         {"security detail to legally take Oska into their protection.", "This delay was safest for Oska, but cost us -"},
         1500, ""},
        {"prisoner in chains", 401, 3, 4, true, {"to deliver Oska to us in chains."}, 1500, ""},
        {"prisoner into custody", 401, 3, 5, true, {"to transfer Oska into our custody."}, 1500, ""},
        {"package", 401, 1, 2, true,
         {"to legally accept the delivery of the Oska.", "Without plausible deniability, the Oska cannot be 'lost' now"},
         1500, ""},
        {"crate with a passenger", 600, 2, 6, true, {"the cramped but safe passenger emerges.", "We paid $100 credits in bribes"},
         500 - 100 + 1000, ""},
        {"crate with goods", 600, 1, 2, true, {"the false bottom is removed and the crate of spice is extracted."}, 1400,
         ""},
        {"crate of a passenger found", 600, 2, 6, false,
         {"quickly confiscating the crate and the trapped Oska."}, 500,
         "Bribe fails to impress during mission|Mission Test: Negotiate Skill and Resilience"},
        {"crate of goods found", 600, 1, 2, false, {"the hidden compartment is revealed, and the crate of spice confiscated."},
         500, "Bribe fails to impress during mission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(122, 1000, c.strong, c.segmentType);
        addItem(c.itemType, "Oska");
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(8);
        run->resolveOption(c.action);
        for (const char* line : c.lines) {
            EXPECT_TRUE(hasLine(run, line)) << line << "\n" << allLines(run);
        }
        EXPECT_EQ(money(), c.moneyAfter);
        if (c.action == 401) {
            EXPECT_FALSE(run->isSaveRolled());
            EXPECT_GE(run->getStepTurns(), 5 + 10);
            EXPECT_LE(run->getStepTurns(), 9 + 18);
        }
        if (*c.log != 0) {
            EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
            EXPECT_EQ(missionAlive(), 0);
        } else {
            EXPECT_EQ(stepAlive(), 0);
        }
        run->removeFromParentAndCleanup(true);
    }
}

// The legwork of a trail or of intel: the bribe of a kickback is a quarter
// of the pay, made whatever the test gives and whatever we hold; a failure costs five days, fails
// the step with one log entry and, for some ways, a fight.
TEST_F(MissionTalksTest, LegworkFollowsTheTrail)
{
    struct Case {
        int action;
        bool strong;
        std::vector<const char*> lines;
        int moneyAfter;  // -1: not checked
        const char* log;
        std::vector<int> fights;  // the counts a failure may end with
    };
    const std::vector<Case> cases = {
        {720, true, {"dropped a hefty bribe to get a", "Between loose lips at the spice hall, we've learned the truth."},
         1000 - 250 + 1002, "", {0}},
        {720, false, {"Mouths locked shut whenever we asked about Dax Morrow."}, 1000 - 250,
         "Failed attempt to pick up Dax Morrow's trail|Mission Test: Negotiate Skill and Charisma", {0}},
        {721, true, {"It turns out Dax Morrow did not stay long here."}, 1000 + 1002, "", {0}},
        {721, false, {"our hopes of finding Dax Morrow's trail have dried up"}, 1000,
         "|Mission Test: Intimidate Skill and Strength", {0}},
        {722, true, {"about Dax Morrow's movements before security"}, 1000 + 1002, "", {0}},
        {722, false, {"bounced like stronkium -- badly."}, -1, "|Mission Test: Electronics Skill and Wisdom", {0, 1}},
        {723, true, {"Sliding through the underworld like a specter"}, 1000 + 1002, "", {0}},
        {723, false, {"Caught red handed inside a local criminal safehouse"}, -1,
         "Failed attempt to gain intel|Mission Test: Stealth Skill and Quickness", {1}},
        {724, true, {"about Dax Morrow quickly and with an acceptable amount of pain."}, 1000 + 1002, "", {0}},
        {724, false, {"our hopes of learning about Dax Morrow have dried up"}, 1000,
         "Failed attempt to gain intel|Mission Test: Intimidate Skill and Fortitude", {0}},
        {725, true, {"Tapping into the underworld comms channels"}, 1000 + 1002, "", {0}},
        {725, false, {"fell flat."}, -1, "Failed attempt to gain intel|Mission Test: Electronics Skill and Wisdom", {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.strong ? " pass" : " fail"));
        prepare(702, 1002, c.strong, 1);
        exec("UPDATE GameMissionSegment SET segmentDesc = 'Dax Morrow' WHERE missionId = " + std::to_string(mission) +
             ";");
        setStepColumns("stepDesc = 'the truth'");
        setMoney(1000);
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(21);
        run->resolveOption(c.action);
        for (const char* line : c.lines) {
            EXPECT_TRUE(hasLine(run, line)) << line << "\n" << allLines(run);
        }
        if (c.moneyAfter >= 0) {
            EXPECT_EQ(money(), c.moneyAfter);
        }
        const int fought = fights();
        EXPECT_NE(std::find(c.fights.begin(), c.fights.end(), fought), c.fights.end()) << fought;
        if (c.strong) {
            EXPECT_EQ(stepAlive(), 0);
            EXPECT_EQ(logText().find("Mission Test"), std::string::npos);
        } else {
            EXPECT_EQ(missionAlive(), 0);
            const std::string log = logText();
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
            EXPECT_EQ(log.find("Mission Test"), log.rfind("Mission Test")) << "one entry";
            EXPECT_GE(run->getStepTurns(), 5 + 5);
            if (c.action == 725 && fought == 0) {
                EXPECT_TRUE(hasLine(run, "A close call with a roving band of thugs"));
            }
        }
        run->removeFromParentAndCleanup(true);
    }

    // The kickback is paid whatever we hold: a failed one with less than
    // its price leaves us nothing, and the step fails as any other.
    prepare(702, 1002, false, 1);
    setMoney(100);
    KVZoneMissionRun* run = ready(false);
    ASSERT_NE(run, nullptr);
    setRandomState(21);
    run->resolveOption(720);
    EXPECT_TRUE(run->isSaveRolled());
    EXPECT_TRUE(hasLine(run, "Mouths locked shut whenever we asked about")) << allLines(run);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(missionAlive(), 0);
}

}  // namespace
