#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/missionrun/MissionRunFixture.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "sprites/SGSpriteFrameCache.h"

namespace {

using missionruntest::MissionStepsTest;

// Every line names a frame the sheets hold (or none) and a font of the game.
void expectDrawableLines(KVZoneMissionRun* run)
{
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    const std::vector<std::string> fonts = {KVZoneMissionRun::kNarrationFont, KVZoneMissionRun::kGainFont,
                                            KVZoneMissionRun::kLossFont, KVZoneMissionRun::kAsideFont,
                                            KVZoneMissionRun::kInfluenceFont};
    for (const auto& line : run->resultLines()) {
        if (!line.icon.empty()) {
            EXPECT_NE(frames->spriteFrameByName(line.icon.c_str()), nullptr) << line.icon;
        }
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), line.font), fonts.end()) << line.font;
    }
}

// Meetings, checkpoints and wilderness searches at a fixed seed, passed with
// a strong captain and failed against an overwhelming opposition, read
// through their lines, the step, the mission, the log and the fights.
TEST_F(MissionStepsTest, MeetingsCheckpointsAndSearchesWriteTheirRows)
{
    struct Case {
        const char* what;
        int action;
        int segmentType;
        int military, danger, law;
        bool strong;  // a strong captain in a quiet galaxy, or a weak one in a long war
        std::vector<const char*> lines;
        bool stepDone;
        bool missionLost;
        int fights;
        const char* log;
        int minTurns, maxTurns;  // the working state's turns; 0 0: not checked
    };
    const std::vector<Case> cases = {
        {"spice hall hosts", 51, 1, 0, 0, 0, true,
         {"Our allies at the Spice Hall were more than friendly at the meeting."}, true, false, 0, "", 0, 0},
        {"spice hall sneak passes", 63, 6, 0, 0, 0, true,
         {"No one noticed the extra 'crew member' who returned with us to our ship."}, true, false, 0, "", 0, 0},
        {"spice hall sneak caught in friendly territory", 63, 2, 0, 0, 0, false,
         {"While we tried our best to concealed the crate of spice we picked up in the Spice Hall",
          "Because we are in friendly territory, our mission has not failed"},
         true, false, 0, "", 0, 0},
        {"demands at the checkpoint", 202, 2, 0, 0, 0, true, {"your strident demands to be allowed to return"}, true,
         false, 0, "", 0, 0},
        {"demands that fail", 202, 2, 60, 0, 0, false, {"The package is confiscated."}, true, true, 0,
         "Failed to cow checkpoint forces during mission|Mission Test: Intimidate Skill and Charisma", 0, 0},
        {"a controlled brawl", 203, 2, 0, 0, 0, true,
         {"A controlled brawl starts in the Spice Hall", "fails to notice the hand-off."}, true, false, 0, "", 0, 0},
        {"a brawl out of control", 203, 2, 0, 0, 60, false,
         {"The brawl in the Spice Hall rapidly spirals out of control.", "but you know your gambit worked."}, false,
         false, 1, "", 0, 0},
        {"forged papers pass", 206, 6, 0, 0, 0, true, {"Well-doctored paperwork and a calm attitude"}, true, false, 0,
         "", 0, 0},
        {"forged papers caught", 206, 6, 0, 0, 0, false, {"Something odd about the forged manifest"}, true, true, 0,
         "Forgery attempt caught during mission|Mission Test: Command and Charisma", 0, 0},
        {"stash found at once", 100, 1, 0, 0, 0, true, {"You made swift work of locating the hidden stash"}, true,
         false, 0, "", 16, 20},
        {"stash found late", 100, 1, 0, 60, 0, false, {"The shifting terrain of the wilderness"}, true, false, 0, "",
         21, 29},
        {"agents found at once", 101, 1, 0, 0, 0, true, {"Your mastery of the wilderness made it easy"}, true, false,
         0, "", 16, 20},
        {"agents found late", 101, 1, 0, 60, 0, false, {"Some mistakes in the surveying of the wilderness"}, true,
         false, 0, "", 21, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM GameCombatPending;");
        setTurn(300);
        setZone(c.strong ? 0 : 60, 5, 5, c.law, c.military, c.danger);
        setMoney(500);
        setStanding(10);
        cargoMission(40, 1000, 900, false, 3, c.segmentType);
        addItem(c.segmentType == 6 ? 2 : 1, "Dr. Oska");
        ASSERT_NE(openOwnMap(), nullptr);
        map->getGameData()->setTurn(c.strong ? 300 : 200000);
        map->getGameData()->setHostileIndex(c.strong ? 1.0 : 50.0);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        setCaptain(c.strong ? 60 : 0);
        watchLog();
        setRandomState(777);
        const int failedBefore = failedMissions();
        run->resolveOption(c.action);
        for (const char* line : c.lines) {
            EXPECT_TRUE(hasLine(run, line)) << line << "\n" << allLines(run);
        }
        expectDrawableLines(run);
        EXPECT_EQ(stepAlive() == 0, c.stepDone) << allLines(run);
        EXPECT_EQ(failedMissions() > failedBefore, c.missionLost);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), c.fights);
        if (c.fights > 0) {
            EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) +
                          ";"),
                      8);
        }
        if (*c.log != 0) {
            EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
        } else {
            EXPECT_EQ(logText().find("Mission Test"), std::string::npos) << logText();
        }
        if (c.maxTurns > 0) {
            EXPECT_GE(run->getStepTurns(), c.minTurns);
            EXPECT_LE(run->getStepTurns(), c.maxTurns);
        }
        if (c.action == 63 && !c.strong) {
            EXPECT_EQ(run->getRepChangeFor(), 0) << "no gain with the faction we serve";
        }
        if (c.stepDone && !c.missionLost) {
            // A weak captain's long war makes the mission late: a quarter of the pay.
            EXPECT_EQ(money(), c.strong ? 1500 : 750) << "the step pays";
        }
        run->removeFromParentAndCleanup(true);
    }
}

// The political snub and the official visit turn on a coin: each seed takes
// one branch, and both branches write what they say.
TEST_F(MissionStepsTest, ThePermitsTurnOnACoin)
{
    struct Branch {
        const char* line;
        int fights;
        bool repBothWays;  // lost with the opposing faction, gained with ours
    };
    struct Case {
        int action;
        std::vector<Branch> branches;
    };
    const std::vector<Case> cases = {
        {58,
         {{"After waiting", 0, true}, {"we finally obtained the valid permit.", 0, true}}},
        {60,
         {{"a bristling band of local rogues appeared", 1, false},
          {"Our choices safeguarded Dr. Oska, but cost us", 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::vector<bool> seen(c.branches.size(), false);
        for (int seed = 1; seed <= 12; ++seed) {
            exec("DELETE FROM GameCombatPending;");
            setTurn(300);
            setZone(0, 5, 5);
            cargoMission(40, 1000, 900, false, 3, 4);
            addItem(3, "Dr. Oska");
            ASSERT_NE(openOwnMap(), nullptr);
            KVZoneMissionRun* run = screenFor(firstStep);
            ASSERT_NE(run, nullptr);
            setCaptain(60);
            setRandomState(seed);
            run->resolveOption(c.action);
            expectDrawableLines(run);
            const int taken = takenBranch(run, c.branches);
            ASSERT_GE(taken, 0) << allLines(run);
            seen[static_cast<size_t>(taken)] = true;
            const Branch& branch = c.branches[static_cast<size_t>(taken)];
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), branch.fights) << seed;
            EXPECT_LE(run->getRepChangeAgainst(), -2) << "the high hall never lets us off";
            if (branch.repBothWays) {
                EXPECT_TRUE(hasLine(run, "Rep with")) << allLines(run);
                EXPECT_GT(run->getRepChangeFor(), 0);
            }
            EXPECT_GE(run->getStepTurns(), 5 + 7) << "the permit's days come on top";
            run->removeFromParentAndCleanup(true);
        }
        for (size_t b = 0; b < seen.size(); ++b) {
            EXPECT_TRUE(seen[b]) << c.branches[b].line;
        }
    }
}

// What the common steps name in the shipped data: every good a cargo or
// stash mission can carry has a name, a price and an icon; the intel
// deliveries draw their icons; a mission row that gives a fighting step a
// prepared combat names a combat of the right kind that exists.
TEST_F(MissionStepsTest, TheShippedDataHoldsWhatTheStepsName)
{
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    const int goods = sql("SELECT COUNT(*) FROM data.ResourcesByResource;");
    ASSERT_GT(goods, 0);
    for (int id = 1; id <= goods; ++id) {
        ASSERT_EQ(sql("SELECT COUNT(*) FROM data.ResourcesByResource WHERE _id = " + std::to_string(id) + ";"), 1)
            << id;
        EXPECT_EQ(std::string(resourceName(id)).find("ERROR"), std::string::npos) << id;
        EXPECT_GT(resourceBasePrice(id), 0) << id;
        EXPECT_NE(frames->spriteFrameByName(resourceIcon(id)), nullptr) << resourceIcon(id);
    }
    EXPECT_NE(frames->spriteFrameByName(resourceIcon(-1)), nullptr);
    for (const char* icon : {"icon_prop_intel.png", "icon_prop_intel_science.png", "icon_prop_stash.png",
                             "icon_prop_mission_package.png", "icon_prop_explorer.png", "icon_prop_shipdanger.png"}) {
        EXPECT_NE(frames->spriteFrameByName(icon), nullptr) << icon;
    }
    // The mission rows in their order: a step row (kind 5) names its way, a
    // combat row (kind 13) after it names the step's prepared fight.
    CppSQLite3Query q = databases().save->getDb()->execQuery(
        "SELECT option1, option2, option3 FROM data.MissionConfig ORDER BY groupId, _id;");
    int action = 0;
    for (; !q.eof(); q.nextRow()) {
        const int kind = q.getIntField(0, 0);
        if (kind == 5) {
            action = q.getIntField(1, 0);
        } else if (kind == 13 && q.getIntField(2, 0) > 0) {
            const std::string id = std::to_string(q.getIntField(2, 0));
            if (action == 7 || action == 33 || action == 500) {
                EXPECT_EQ(sql("SELECT COUNT(*) FROM data.BlockShipCombat WHERE _id = " + id + ";"), 1) << id;
            } else if (action == 8) {
                EXPECT_EQ(sql("SELECT COUNT(*) FROM data.BlockCrewCombat WHERE _id = " + id + ";"), 1) << id;
            }
        }
    }
    // Prepared fights name an enemy of their own.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM data.BlockCrewCombat WHERE crewTypeId <= 0;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM data.BlockShipCombat WHERE shipAiType <= 0;"), 0);
}

}  // namespace
