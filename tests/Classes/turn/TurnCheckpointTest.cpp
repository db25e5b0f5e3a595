#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "Classes/turn/TurnFixture.h"
#include "db/gamedb/NewGame.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGOwnRows.h"

namespace {

class TurnCheckpointTest : public turntest::TurnTest {
protected:
    // Everything the fixture wrote made permanent, the save closed, and a
    // child process that plays on the same save: it opens it as the map does,
    // moves the turn on, runs the checkpoint when asked and is then killed
    // at once. The parent then opens the save again.
    void playInChildAndKill(int newTurn, bool checkpoint)
    {
        turns->commitSaveTransaction();
        exec("COMMIT;");
        db.closeDatabase();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            db.openGameDatabase(1, 3);
            sgtest::ownSql(*db.getDb(), "begin transaction");
            gameData = gamedb::readGameDataModel2(db, 1);
            turns = std::make_unique<KVTurnProcessor>(*this);
            gameData->setTurn(newTurn);
            if (checkpoint) {
                static_cast<void>(turns->runTurnCheckpoint());
            } else {
                db.updateGameData(gameData);
            }
            ::kill(::getpid(), SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child is killed, not ended";
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        db.openGameDatabase(1, 3);
    }
    KV2CoreDb* turnCoreDb() override { return onDisk != nullptr ? onDisk : &profile; }

    // The profile file itself, when a case plays on it rather than on the fake.
    KV2CoreDb* onDisk = nullptr;

    std::string integrity()
    {
        CppSQLite3Query q = db.getDb()->execQuery("PRAGMA integrity_check;");
        return q.getStringField(0, "");
    }
};

TEST_F(TurnCheckpointTest, ACheckpointSurvivesAKillRightAfterIt)
{
    playInChildAndKill(321, true);
    EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 321);
    EXPECT_EQ(integrity(), "ok");
}

TEST_F(TurnCheckpointTest, AKillBeforeTheCheckpointLeavesThePreviousTurn)
{
    playInChildAndKill(322, false);
    EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 200);
    EXPECT_EQ(integrity(), "ok");
    exec("BEGIN;");
}

TEST_F(TurnCheckpointTest, TheProfileMirrorsTheTurnOnlyAfterTheCommit)
{
    gameData->setTurn(240);
    profile.failMirror = true;
    // A profile that fails takes nothing from the committed game: the
    // checkpoint stands, and the host is told what the list missed.
    EXPECT_TRUE(turns->runTurnCheckpoint());
    EXPECT_EQ(notListed, (std::vector<std::string>{std::string(KVTurnProcessor::kTurnNotListedText) +
                                                   "profile unavailable"}));
    EXPECT_TRUE(profile.mirroredTurns.empty());
    // The save was committed before the profile was asked.
    exec("ROLLBACK;");
    EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 240);
    exec("BEGIN;");

    profile.failMirror = false;
    gameData->setTurn(241);
    EXPECT_TRUE(turns->runTurnCheckpoint());
    EXPECT_TRUE(turns->runTurnCheckpoint());
    EXPECT_EQ(profile.mirroredTurns, (std::vector<int>{241, 241})) << "two checkpoints keep the same turn";
    EXPECT_EQ(notListed.size(), 1u) << "a profile that takes the turn is no news";
    EXPECT_EQ(trackedTurns, (std::vector<int>{240, 241, 241}));
    // Captain level 7, difficulty 3, ship type 1, turn 241.
    const std::array<int, 4> first{7, 3, 1, 240};
    const std::array<int, 4> hit{7, 3, 1, 241};
    EXPECT_EQ(trackedHits, (std::vector<std::array<int, 4>>{first, hit, hit}));
    EXPECT_FALSE(db.getDb()->isAutoCommit()) << "a transaction is open after every checkpoint";
}

TEST_F(TurnCheckpointTest, ASaveThatLostItsTransactionIsReloadedNotTreatedAsSaved)
{
    // A failed statement that ends the transaction leaves the connection in
    // autocommit: SQLite has rolled the turn back.
    exec("COMMIT;");
    gameData->setTurn(260);
    EXPECT_FALSE(turns->runTurnCheckpoint()) << "the play may not go on";
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_TRUE(profile.mirroredTurns.empty()) << "a lost turn is not mirrored as if saved";
    EXPECT_TRUE(trackedTurns.empty());
    EXPECT_EQ(scalar("SELECT turn FROM GameData WHERE _id = 1;"), 200);
    exec("BEGIN;");
    EXPECT_TRUE(turns->runTurnCheckpoint());
    EXPECT_EQ(reloads.size(), 1u);
    EXPECT_FALSE(turns->hasPendingCombat());
}

TEST_F(TurnCheckpointTest, TheTurnLandsInThePlayedCaptainsRowWhateverAnotherCopyMadeActive)
{
    // This game plays the save of career 1; a second copy of the program on
    // the same folder launches career 2, which makes that one active.
    KV2CoreDb mine;
    mine.openDatabase();
    ASSERT_EQ(db.getSlotNumber(), 1);
    const int theirs = 2;
    sgtest::ownSql(*mine.getDb(),
                   "INSERT INTO Games (_id, game_title, active, turn) VALUES (1, 'Vey', 1, 35), "
                   "(2, 'Other', 0, 35);");
    KV2CoreDb secondCopy;
    secondCopy.openDatabase();
    ASSERT_TRUE(secondCopy.activateGame(theirs));
    secondCopy.closeDatabase();

    onDisk = &mine;
    gameData->setTurn(250);
    EXPECT_TRUE(turns->runTurnCheckpoint());
    onDisk = nullptr;
    std::vector<std::vector<int>> turnsByCareer;
    for (CppSQLite3Query rows = mine.getDb()->execQuery("SELECT _id, turn FROM Games ORDER BY _id;"); !rows.eof();
         rows.nextRow()) {
        turnsByCareer.push_back({rows.getIntField(0, -1), rows.getIntField(1, -1)});
    }
    EXPECT_EQ(turnsByCareer, (std::vector<std::vector<int>>{{1, 250}, {theirs, 35}}));
    mine.closeDatabase();
}

}  // namespace
