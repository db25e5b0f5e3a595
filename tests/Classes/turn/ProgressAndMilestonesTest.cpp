#include <gtest/gtest.h>

#include <stdexcept>

#include "Classes/turn/TurnFixture.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/world/KVEGameScoreModel.h"

namespace {

class ProgressTest : public turntest::TurnTest {
protected:
    void setCustom(int death, int defeat, double hostile, double crewCombat, double combat, double lvl, double xp,
                   double gold)
    {
        gameData->setDifficult(0);
        gameData->setBaseDeathChance(death);
        gameData->setDefeatMode(defeat);
        gameData->setHostileIndex(hostile);
        gameData->setCrewCombatScale(crewCombat);
        gameData->setCombatScale(combat);
        gameData->setLvlScale(lvl);
        gameData->setXpScale(xp);
        gameData->setGoldScale(gold);
    }
    void setScore(int type, int value)
    {
        exec("DELETE FROM GameScore WHERE scoreType = " + std::to_string(type) + ";");
        exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (" + std::to_string(type) + ", " +
             std::to_string(value) + ");");
    }
    // Each award: its type, the turn it was won, and whether it met its
    // unlock's conditions then.
    std::vector<std::vector<int>> awards()
    {
        return intRows("SELECT award_type_id, turnCreated, unlockEarned FROM CharacterAward ORDER BY _id;");
    }
};

TEST_F(ProgressTest, StoryPhaseAndProgress)
{
    EXPECT_EQ(turns->getStoryPhase(), 0);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (23, 4), (24, 0), (25, 0), (27, 0);");
    EXPECT_EQ(turns->getStoryPhase(), 4);
    EXPECT_TRUE(turns->hasReachedStoryPhase(9));
    EXPECT_FALSE(turns->hasReachedStoryPhase(3));
    EXPECT_FALSE(turns->hasReachedStoryPhase(5)) << "a phase without a mark";
    EXPECT_EQ(turns->getStoryProgress(), 4);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (28, 0), (31, 0), (93, 0), (95, 0);");
    EXPECT_EQ(turns->getStoryProgress(), 10);
}

TEST_F(ProgressTest, DifficultyAndCombatLevel)
{
    gameData->setDifficult(3);
    EXPECT_TRUE(turns->isDifficultyAtLeast(2));
    EXPECT_FALSE(turns->isDifficultyAtLeast(5));
    setCustom(40, 2, 1.15, 0.9, 0.9, 1.1, 1.05, 1.05);
    EXPECT_TRUE(turns->isDifficultyAtLeast(5));
    setCustom(40, 2, 1.15, 0.9, 0.9, 1.1, 1.05, 1.06);
    EXPECT_FALSE(turns->isDifficultyAtLeast(5));
    EXPECT_TRUE(turns->isDifficultyAtLeast(2));
    EXPECT_FALSE(turns->isDifficultyAtLeast(3)) << "custom settings meet only levels 2 and 5";
    gameData->setLvlScale(1.5);
    EXPECT_EQ(turns->combatBaseLevel(), 10) << "a captain of level 7";
}

TEST_F(ProgressTest, UnlockStatus)
{
    gameData->setDifficult(5);
    gameData->setTurn(555);
    EXPECT_EQ(turns->getUnlockStatus(1), 2);
    gameData->setTurn(556);
    EXPECT_EQ(turns->getUnlockStatus(1), 3);
    setScore(9, 1);
    EXPECT_EQ(turns->getUnlockStatus(3), 5);
    profile.unlocked.push_back(3);
    EXPECT_EQ(turns->getUnlockStatus(3), 1);
    gameData->setDifficult(1);
    EXPECT_EQ(turns->getUnlockStatus(17), 4);
    EXPECT_EQ(turns->getUnlockStatus(29), -1);
}

TEST_F(ProgressTest, MilestoneThresholdsGrantAwardsUnlocksAndAchievements)
{
    struct Case {
        const char* name;
        int difficulty;
        int turn;
        int scoreType;
        int value;
        bool returns;
        int award;  // 0: none
        int lock;   // -1: none recorded
    };
    const Case cases[] = {
        {"planets 10: award 1 and lock 1", 5, 300, 1, 10, true, 1, 1},
        {"planets 11: nothing", 5, 300, 1, 11, false, 0, -1},
        {"planets 10 at difficulty 1: the award alone", 1, 300, 1, 10, true, 1, -1},
        {"planets 10 too late for lock 1", 5, 555, 1, 10, true, 1, -1},
        {"battles won 10 on turn 1075 exactly: lock 0", 5, 1075, 18, 10, true, 4, 0},
        {"missions 10 on turn 1075: no lock 2", 5, 1075, 8, 10, true, 25, -1},
        {"missions 25 late, score 9 still 0: lock 3", 2, 9000, 8, 25, true, 26, 3},
        {"story score 116 at 1", 5, 300, 116, 1, false, 56, 16},
        {"story score 116 at 3", 5, 300, 116, 3, false, 57, 17},
        {"story score 116 at 0", 5, 300, 116, 0, false, 0, -1},
        {"jumps 20: no unlock", 5, 300, 2, 20, true, 28, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CharacterAward;");
        profile.unlocked.clear();
        profile.insertedLocks.clear();
        shown.clear();
        sounds.clear();
        gameData->setDifficult(c.difficulty);
        gameData->setTurn(c.turn);
        KVEGameScoreModel* score = KVEGameScoreModel::create();
        score->setScoreType(c.scoreType);
        score->setScoreValue(c.value);
        EXPECT_EQ(turns->scoreDidChange(score), c.returns);
        turns->commitSaveTransaction();
        if (c.award == 0) {
            EXPECT_TRUE(awards().empty());
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(awards(), (std::vector<std::vector<int>>{{c.award, c.turn, c.lock >= 0 ? 1 : 0}}))
                << "the award, and whether it earned its unlock as it was won";
            EXPECT_EQ(sounds, std::vector<int>{15});
            EXPECT_EQ(shown.size(), 1u);
        }
        EXPECT_EQ(profile.insertedLocks, c.lock < 0 ? std::vector<int>{} : std::vector<int>{c.lock});
    }
}

// The profile's unlock is earned by a step the save keeps: counted inside a
// step that is undone (a sale, a jump the save refused) nothing reaches the
// profile; counted in a step that stands, it waits for the save's commit,
// and play the save loses before then (its transaction rolled back, a quit
// before the checkpoint) earns nothing; the same count committed earns it
// once.
TEST_F(ProgressTest, AnUnlockWaitsForTheSaveToKeepItsStep)
{
    gameData->setDifficult(5);
    gameData->setTurn(300);
    setScore(1, 9);
    turns->commitSaveTransaction();
    try {
        gamedb::runUnderSavepoint(*db.getDb(), "sale", [&] {
            turns->countScore(1);
            EXPECT_TRUE(profile.insertedLocks.empty()) << "not before the step stands";
            throw std::runtime_error("refused");
        });
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(profile.insertedLocks.empty()) << "an undone step earns nothing";
    EXPECT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 1;"), 9);

    gamedb::runUnderSavepoint(*db.getDb(), "sale", [&] { turns->countScore(1); });
    EXPECT_TRUE(profile.insertedLocks.empty()) << "not before the save commits the step";
    db.getDb()->execDML("rollback transaction");
    db.getDb()->execDML("begin transaction");
    turns->commitSaveTransaction();
    EXPECT_TRUE(profile.insertedLocks.empty()) << "play the save lost earns nothing";
    EXPECT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 1;"), 9);

    gamedb::runUnderSavepoint(*db.getDb(), "sale", [&] { turns->countScore(1); });
    turns->commitSaveTransaction();
    EXPECT_EQ(profile.insertedLocks, std::vector<int>{1}) << "the step the save kept earns it once";
    EXPECT_EQ(awards().size(), 1u);
    turns->commitSaveTransaction();
    EXPECT_EQ(profile.insertedLocks, std::vector<int>{1});
}

// The ship's log tells the award in the step that wins it, before any
// commit: the unlock's line when the award earns an unlock the profile does
// not hold, else the award's own; the profile records the unlock only once
// the save has committed the step, and a refusal is told then. Nothing of
// it is told again at the commit (the unlock's line went out only after the
// commit, in the transaction after it).
TEST_F(ProgressTest, TheShipsLogTellsTheAwardInTheStepThatWinsIt)
{
    struct Case {
        const char* name;
        int difficulty;
        std::vector<int> held;
        bool refused;
        bool unlockLine;
        std::vector<int> recorded;
        size_t refusalsTold;
    };
    const Case cases[] = {
        {"the profile takes the unlock", 5, {}, false, true, {1}, 0},
        {"the profile refuses it", 5, {}, true, true, {}, 1},
        {"the profile holds it already", 5, {1}, false, false, {}, 0},
        {"below the unlock's difficulty", 1, {}, false, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CharacterAward;");
        gameData->setDifficult(c.difficulty);
        gameData->setTurn(300);
        setScore(1, 9);
        turns->commitSaveTransaction();
        profile.unlocked = c.held;
        profile.insertedLocks.clear();
        profile.refuseUnlocks = c.refused;
        shown.clear();
        achievements.clear();
        notListed.clear();
        gamedb::runUnderSavepoint(*db.getDb(), "sale", [&] { turns->countScore(1); });
        ASSERT_EQ(shown.size(), 1u) << "the line is told in the award's step";
        EXPECT_EQ(shown[0].rfind("Achieved ", 0) == 0, c.unlockLine) << shown[0];
        EXPECT_TRUE(profile.insertedLocks.empty()) << "not before the save commits the step";
        turns->commitSaveTransaction();
        EXPECT_EQ(shown.size(), 1u) << "and not again at the commit";
        EXPECT_EQ(profile.insertedLocks, c.recorded);
        EXPECT_EQ(achievements, c.recorded);
        EXPECT_EQ(notListed.size(), c.refusalsTold);
        if (c.refusalsTold > 0) {
            EXPECT_NE(notListed[0].find("could not record the unlock it earns: attempt to write a readonly database"),
                      std::string::npos)
                << notListed[0];
        }
    }
}

TEST_F(ProgressTest, AnUnlockAlreadyEarnedElsewhereStillGrantsTheAward)
{
    gameData->setDifficult(5);
    profile.unlocked.push_back(1);
    setScore(1, 9);
    turns->countScore(1);
    EXPECT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 1;"), 10);
    EXPECT_EQ(awards().size(), 1u);
    EXPECT_TRUE(profile.insertedLocks.empty());
    turns->countScore(1);
    EXPECT_EQ(awards().size(), 1u) << "a score past its threshold grants nothing more";
}

// An unlock the profile refused when its award was won is caught up from the
// save at a checkpoint: the awards the save holds earn what their milestones
// unlock as the save recorded it when each was won (the scores may have
// moved since: a mission lost after the award no longer takes its unlock);
// an award of an older save, which kept no such record, on the game's
// difficulty and within the limits the save shows. Each unlock caught up is
// reported as its achievement; one the profile holds already is left (the
// checkpoint caught up nothing but the turn).
TEST_F(ProgressTest, TheCheckpointRecordsTheUnlocksTheSavesAwardsEarned)
{
    constexpr int kNoRecord = -1;
    struct Case {
        const char* name;
        int difficulty;
        std::vector<std::vector<int>> awards;  // award, turn earned, unlock earned as recorded
        int missionsWithoutCasualties;         // score 9
        std::vector<int> held;
        std::vector<int> recorded;
    };
    const Case cases[] = {
        {"missions 25 earned, score 9 grown since", 2, {{26, 9000, 1}}, 2, {}, {3}},
        {"missions 25 won with score 9 grown, at nought now", 2, {{26, 9000, 0}}, 0, {}, {}},
        {"planets 10 earned in time, read past its limit", 5, {{1, 9000, 1}}, 0, {}, {1}},
        {"planets 10 won too late", 5, {{1, 300, 0}}, 0, {}, {}},
        {"an older save: planets 10 within its limit", 5, {{1, 300, kNoRecord}}, 0, {}, {1}},
        {"an older save: planets 10 on its limit turn", 5, {{1, 555, kNoRecord}}, 0, {}, {}},
        {"an older save: below the milestone's difficulty", 1, {{1, 300, kNoRecord}}, 0, {}, {}},
        {"an older save: battles won 10 on turn 1075 exactly", 5, {{4, 1075, kNoRecord}}, 0, {}, {0}},
        {"an award that unlocks nothing", 5, {{2, 300, 0}}, 0, {}, {}},
        {"an older save: missions 25 with score 9 at nought", 2, {{26, 9000, kNoRecord}}, 0, {}, {3}},
        {"an older save: missions 25 with score 9 grown", 2, {{26, 9000, kNoRecord}}, 2, {}, {}},
        {"a story award, without limit", 5, {{55, 9000, 1}}, 0, {}, {15}},
        {"the rival captains twice: once", 5, {{57, 300, 1}, {57, 400, 1}}, 0, {}, {17}},
        {"held already", 5, {{1, 300, 1}, {55, 400, 1}}, 0, {1}, {15}},
        {"none", 5, {}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CharacterAward;");
        for (const std::vector<int>& award : c.awards) {
            exec("INSERT INTO CharacterAward (award_type_id, turnCreated, unlockEarned) VALUES (" +
                 std::to_string(award[0]) + ", " + std::to_string(award[1]) + ", " +
                 (award[2] == kNoRecord ? std::string("NULL") : std::to_string(award[2])) + ");");
        }
        setScore(9, c.missionsWithoutCasualties);
        profile.unlocked = c.held;
        profile.insertedLocks.clear();
        achievements.clear();
        notListed.clear();
        gameData->setDifficult(c.difficulty);
        ASSERT_TRUE(turns->runTurnCheckpoint());
        EXPECT_EQ(profile.insertedLocks, c.recorded);
        EXPECT_EQ(achievements, c.recorded);
        EXPECT_TRUE(notListed.empty());
    }
}

// The unlock of missions 25, earned while no mission had cost a life (score
// 9 at nought) and refused by the profile then, is recorded by the next
// checkpoint the profile takes, though a mission has cost a life since (the
// checkpoint judged the unlock by score 9 as it stood then, and never
// recorded it).
TEST_F(ProgressTest, AnUnlockRefusedAsItWasEarnedIsCaughtUpAfterItsScoreMoved)
{
    gameData->setDifficult(2);
    gameData->setTurn(300);
    setScore(8, 24);
    setScore(9, 0);
    turns->commitSaveTransaction();
    profile.refuseUnlocks = true;
    gamedb::runUnderSavepoint(*db.getDb(), "mission_done", [&] { turns->countScore(8); });
    turns->commitSaveTransaction();
    ASSERT_EQ(notListed.size(), 1u) << "the profile's refusal is told";
    ASSERT_TRUE(profile.insertedLocks.empty());

    gamedb::runUnderSavepoint(*db.getDb(), "mission_done", [&] { turns->countScore(9); });
    ASSERT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 9;"), 1) << "a mission cost a life";
    profile.refuseUnlocks = false;
    ASSERT_TRUE(turns->runTurnCheckpoint());
    EXPECT_EQ(profile.insertedLocks, std::vector<int>{3}) << "the unlock the award earned is recorded";
    EXPECT_EQ(achievements, std::vector<int>{3});
}

}  // namespace
