/*
 * Checks achievements and leaderboard scores from the game's singleton, through a client, down to
 * a local statistics service that keeps them in a file. Requests are queued and their answers
 * arrive only when callbacks run, so most tests issue a request, pump, and then look at the state.
 * Nothing counts as achieved until statistics have arrived, which also holds after a restart. The
 * last tests plant damaged files or links at the file's place and check what is read, what is set
 * aside and what is written anew.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "services/KVAchievements.h"
#include "services/KVLocalStats.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"

namespace {

// A client over the statistics file of the test's writable folder, handed to
// the singleton as the program entry does; a restart is a new service and a
// new client over the same file.
class AchievementsTest : public ::testing::Test {
protected:
    // The file is deleted between dropping the old service and starting the new one, so that a
    // test does not inherit the unlocks of the one before.
    void SetUp() override
    {
        KVLocalStats::resetShared();
        std::filesystem::remove(sg::SGFileUtils::sharedFileUtils()->getWritablePath() + KVLocalStats::kFileName);
        start();
    }
    void TearDown() override
    {
        stop();
        KVLocalStats::resetShared();
    }

    // The order matters: the client is built on the new service, and the singleton gets the client
    // last. m_stats has to be fetched again, since resetShared ends the old service.
    void start()
    {
        KVLocalStats::resetShared();
        m_stats = &KVLocalStats::shared();
        m_client = std::make_unique<CSteamAchievements>(*m_stats);
        singleton()->reset();
        singleton()->setSteamAchievements(m_client.get());
    }
    // The singleton holds a plain pointer to the client, so it is reset before the client is
    // destroyed. The client in turn must go before the service it was built on.
    void stop()
    {
        singleton()->reset();
        m_client.reset();
    }
    void restart()
    {
        stop();
        start();
    }
    // Delivers the queued answers. Until it is called, a request has been made but its result is
    // not visible.
    void pump() { m_stats->runCallbacks(); }
    static AchievementsSingleton* singleton() { return AchievementsSingleton::getInstance(); }

    KVLocalStats* m_stats = nullptr;
    std::unique_ptr<CSteamAchievements> m_client;
};

TEST_F(AchievementsTest, KeysAndLeaderboardNames)
{
    // Keys exist for ids 0 to 33 and leaderboards for difficulties 1 to 7. Outside these the
    // result is null, not an error text, so callers must test it before use.
    EXPECT_STREQ(achievementKey(0), "UNLOCK_KEY_RAPID_PRIVATEER");
    EXPECT_STREQ(achievementKey(29), "VMR_UNLOCK_KEY_SALVAGE");
    EXPECT_STREQ(achievementKey(33), "UNLOCK_KEY_STORY_OMMARA");
    EXPECT_EQ(achievementKey(34), nullptr);
    EXPECT_EQ(achievementKey(-1), nullptr);
    EXPECT_STREQ(leaderboardName(1), "Basic Difficulty");
    EXPECT_STREQ(leaderboardName(7), "Impossible Difficulty");
    EXPECT_EQ(leaderboardName(0), nullptr);
    EXPECT_EQ(leaderboardName(8), nullptr);
}

TEST_F(AchievementsTest, NothingBeforeTheStatisticsArrive)
{
    // The request of the client is still queued: unlocks and tests fail.
    EXPECT_FALSE(m_client->statsReceived());
    EXPECT_FALSE(m_client->setAchievement("UNLOCK_KEY_XENO1"));
    EXPECT_FALSE(m_client->isAchieved(25));
    pump();
    EXPECT_TRUE(m_client->statsReceived());
}

TEST_F(AchievementsTest, UnlocksOutlastARestart)
{
    // Without this pump the unlock would be refused, as the test above shows.
    pump();
    EXPECT_TRUE(unlockAchievement(33));
    EXPECT_FALSE(singleton()->isAchieved(33)) << "achieved once the statistics say so, not on the request";
    EXPECT_TRUE(singleton()->requestStats());
    pump();
    EXPECT_TRUE(singleton()->isAchieved(33));
    // Ids without a key are refused even though the statistics are there.
    EXPECT_FALSE(unlockAchievement(34));
    EXPECT_FALSE(unlockAchievement(-1));
    EXPECT_FALSE(singleton()->isAchieved(0));

    restart();
    EXPECT_FALSE(m_client->isAchieved(33)) << "nothing is known before the statistics arrive";
    pump();
    EXPECT_TRUE(singleton()->isAchieved(33));
    EXPECT_STREQ(m_client->record(33).name, "UNLOCK_KEY_STORY_OMMARA");
    EXPECT_FALSE(singleton()->isAchieved(32));
}

TEST_F(AchievementsTest, WithoutAClientEverythingFails)
{
    // The client still exists, but the singleton no longer knows it; each call must report failure
    // and not touch a null client.
    singleton()->reset();
    EXPECT_FALSE(singleton()->isAvailable());
    EXPECT_FALSE(singleton()->unlockAchievement(1));
    EXPECT_FALSE(singleton()->isAchieved(1));
    EXPECT_FALSE(singleton()->findLeaderboard(2));
    EXPECT_FALSE(singleton()->uploadScore(2, 100));
    EXPECT_FALSE(singleton()->resetAllStats());
    EXPECT_FALSE(singleton()->requestStats());
}

TEST_F(AchievementsTest, ScoresGoToTheLeaderboardOfTheLookedUpDifficulty)
{
    pump();
    EXPECT_FALSE(singleton()->findLeaderboard(0));
    EXPECT_FALSE(singleton()->findLeaderboard(8));

    m_client->findLeaderboard("Challenging Difficulty");
    EXPECT_FALSE(m_client->uploadScore(10)) << "the lookup's answer has not arrived";

    // Before the lookup's answer the singleton takes the score of its
    // difficulty and uploads nothing.
    EXPECT_TRUE(singleton()->findLeaderboard(3));
    // This lookup goes straight to the client and its answer is then discarded. The client is left
    // without a board, while the singleton still remembers difficulty 3 and accepts the score.
    m_client->findLeaderboard("Challenging Difficulty");
    m_stats->discardPending();
    EXPECT_TRUE(uploadAchievementScore(3, 500));
    pump();
    EXPECT_EQ(m_stats->bestScore("Challenging Difficulty"), 0);

    EXPECT_TRUE(singleton()->findLeaderboard(4));
    EXPECT_EQ(singleton()->getLeaderboardDifficulty(), 4);
    EXPECT_FALSE(uploadAchievementScore(3, 900)) << "another difficulty";
    EXPECT_TRUE(uploadAchievementScore(4, 900));
    // A lower score is accepted as a request but does not replace the 900.
    EXPECT_TRUE(uploadAchievementScore(4, 700));
    pump();
    EXPECT_EQ(m_stats->bestScore("Demanding Difficulty"), 900) << "the best score stays";
    EXPECT_EQ(m_stats->bestScore("Challenging Difficulty"), 0);

    restart();
    // No pump is needed here: the service is asked directly and has the score from its file.
    EXPECT_EQ(m_stats->bestScore("Demanding Difficulty"), 900);
}

TEST_F(AchievementsTest, StatisticsOfAnotherProgramAreIgnored)
{
    // The answer to the client's own request is dropped, so the foreign statistics are the only
    // ones that can arrive. The client must not take them for its own, and a new request still
    // works afterwards.
    m_stats->discardPending();
    m_stats->queueForeignStats(12345);
    pump();
    EXPECT_FALSE(m_client->statsReceived());
    EXPECT_TRUE(singleton()->requestStats());
    pump();
    EXPECT_TRUE(m_client->statsReceived());
}

TEST_F(AchievementsTest, ResetClearsAchievementsAndScores)
{
    pump();
    ASSERT_TRUE(unlockAchievement(5));
    ASSERT_TRUE(singleton()->findLeaderboard(1));
    ASSERT_TRUE(uploadAchievementScore(1, 40));
    pump();
    EXPECT_TRUE(singleton()->resetAllStats());
    // The restart shows that the reset reached the file and not just memory. The pump after it
    // matters, because before the statistics arrive isAchieved is false in any case.
    restart();
    pump();
    EXPECT_FALSE(singleton()->isAchieved(5));
    EXPECT_EQ(m_stats->bestScore("Basic Difficulty"), 0);
}

// A statistics file a player or a fault damaged: the game starts with empty
// statistics without crashing (deep nesting once overflowed the stack), and
// the first store keeps the old file aside instead of overwriting it.
TEST_F(AchievementsTest, DamagedFilesStartEmptyAndAreKeptAside)
{
    const std::string path = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + KVLocalStats::kFileName;
    // The key belongs to achievement 33. If any of this content were accepted, isAchieved(33)
    // would turn true, so false proves that the file was rejected.
    const std::string valid = R"({"achievements":{"UNLOCK_KEY_STORY_OMMARA":true}})";
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"a megabyte of open brackets", std::string(KVLocalStats::kMaxFileBytes, '[')},
        {"deep objects", std::string(200000, '{')},
        {"deep arrays inside a valid start", R"({"achievements":)" + std::string(100000, '[')},
        {"valid but over the size cap", valid + std::string(KVLocalStats::kMaxFileBytes, ' ')},
        {"cut mid-write", valid.substr(0, 30)},
        {"not an object", "[true]"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers from the previous case would hide whether this one set its file aside.
        for (const char* suffix : {".bad", ".bad-2"}) {
            std::filesystem::remove(path + suffix);
        }
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the restart.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;
        restart();
        pump();
        EXPECT_FALSE(singleton()->isAchieved(33));

        ASSERT_TRUE(unlockAchievement(5));
        pump();
        std::ifstream kept(path + ".bad", std::ios::binary);
        ASSERT_TRUE(kept.good()) << "the damaged file is kept";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to a megabyte of
        // brackets.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()) ==
                    c.contents);
        // A second kept file would mean that the fresh, valid file had been set aside too.
        EXPECT_FALSE(std::filesystem::exists(path + ".bad-2"));

        restart();
        pump();
        EXPECT_TRUE(singleton()->isAchieved(5)) << "the fresh file reads back";
    }
}

// A link at achievements.json, to a file of achievements outside the
// folder, to a device or to nothing, is not followed: play starts with no
// achievements, the link is kept aside as a link when they are first
// stored, and the file it led to is left as it was (it was read as the
// game's own, its achievements won).
TEST_F(AchievementsTest, ALinkAtTheFileIsNotFollowed)
{
    namespace fs = std::filesystem;
    const std::string path = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + KVLocalStats::kFileName;
    const std::string outside = path + ".outside";
    const std::string won = R"({"achievements":{"UNLOCK_KEY_STORY_OMMARA":true}})";
    // The outside file holds a won achievement, so following the link would show. /dev/zero never
    // ends, so reading it to its end would hang, and the last target does not exist.
    const struct {
        const char* name;
        std::string target;
    } cases[] = {
        {"a link to a file outside", outside},
        {"a link to a device", "/dev/zero"},
        {"a link to nothing", path + ".nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(outside, std::ios::binary | std::ios::trunc) << won;
        // Removing a link deletes the link and not its target. It has to go first, since
        // create_symlink throws if the name is taken.
        fs::remove(path);
        fs::remove(path + ".bad");
        fs::create_symlink(c.target, path);
        restart();
        pump();
        EXPECT_FALSE(singleton()->isAchieved(33)) << "nothing read where the link leads";
        ASSERT_TRUE(unlockAchievement(5));
        pump();
        EXPECT_TRUE(fs::is_symlink(path + ".bad")) << "the link is kept aside as a link";
        EXPECT_FALSE(fs::is_symlink(path)) << "the game's own file is written at its name";
        // Reads the target directly: a store that wrote through the link would have changed it.
        std::ifstream led(outside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(led), std::istreambuf_iterator<char>()), won);
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(fs::exists(path + ".nothing"));
    }
    // SetUp deletes only the statistics file, so these two are removed here.
    fs::remove(outside);
    fs::remove(path + ".bad");
}

}  // namespace
