#include "db/CaptainHold.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "support/SGNotAFile.h"

namespace {

using captainhold::CaptainHold;
using captainhold::Take;

class CaptainHoldTest : public gamedbtest::SaveFolderTest {
protected:
    // A second copy of the program: a child process that holds the captain
    // until the parent closes its end of the pipe, or is killed.
    void holdInChild(int gameId)
    {
        int ready[2];
        int finish[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(finish), 0);
        m_child = ::fork();
        ASSERT_GE(m_child, 0);
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(finish[1]);
            CaptainHold hold;
            const char taken = hold.take(gameId) == Take::Taken ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            char ignored = 0;
            (void)!::read(finish[0], &ignored, 1);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(finish[0]);
        m_finish = finish[1];
        char taken = 0;
        ASSERT_EQ(::read(ready[0], &taken, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(taken, 'y');
    }

    // Ends the child, by its own end or killed; its exit status.
    int endChild(bool kill)
    {
        if (kill) {
            ::kill(m_child, SIGKILL);
        }
        ::close(m_finish);
        int status = 0;
        EXPECT_EQ(::waitpid(m_child, &status, 0), m_child);
        return status;
    }

    pid_t m_child = -1;
    int m_finish = -1;
};

TEST_F(CaptainHoldTest, ACaptainAnotherCopyPlaysIsRefusedUntilThatCopyEndsHoweverItEnds)
{
    for (const bool killed : {false, true}) {
        holdInChild(4);
        EXPECT_TRUE(captainhold::heldElsewhere(4));
        EXPECT_FALSE(captainhold::heldElsewhere(5)) << "the other captains stay free";
        EXPECT_EQ(captainhold::holdCaptainInPlay(4), Take::HeldElsewhere);
        EXPECT_EQ(captainhold::captainInPlay(), 0);
        CaptainHold other;
        EXPECT_EQ(other.take(5), Take::Taken);

        const int status = endChild(killed);
        EXPECT_EQ(killed, WIFSIGNALED(status)) << status;
        EXPECT_FALSE(captainhold::heldElsewhere(4)) << (killed ? "killed" : "ended");
        EXPECT_EQ(captainhold::holdCaptainInPlay(4), Take::Taken);
        EXPECT_EQ(captainhold::captainInPlay(), 4);
        captainhold::releaseCaptainInPlay();
    }
}

TEST_F(CaptainHoldTest, TwoHoldsInOneProgramConflictAndThePlayIsNotElsewhereToItself)
{
    CaptainHold first;
    ASSERT_EQ(first.take(3), Take::Taken);
    CaptainHold second;
    EXPECT_EQ(second.take(3), Take::HeldElsewhere);
    EXPECT_EQ(second.gameId(), 0);
    EXPECT_EQ(captainhold::holdCaptainInPlay(3), Take::HeldElsewhere);
    first.release();

    ASSERT_EQ(captainhold::holdCaptainInPlay(3), Take::Taken);
    EXPECT_FALSE(captainhold::heldElsewhere(3)) << "this program's own play";
    EXPECT_EQ(second.take(3), Take::HeldElsewhere);
    // Taking another captain for the play lets the first go.
    ASSERT_EQ(captainhold::holdCaptainInPlay(6), Take::Taken);
    EXPECT_EQ(second.take(3), Take::Taken);
    captainhold::releaseCaptainInPlay();
    EXPECT_EQ(captainhold::captainInPlay(), 0);
}

// Something other than a file at the lock's name (a folder, a pipe, a link
// to a device, to nothing or to a file elsewhere) holds nothing and is named
// with what stands there; no link is followed, so nothing is made or locked
// where one leads (a link to nothing made an empty file there, and a link to
// a file held the captains in it).
TEST_F(CaptainHoldTest, SomethingButAFileAtTheLocksNameHoldsNothingAndIsNamed)
{
    namespace fs = std::filesystem;
    const std::string lock = m_folder + "captains.lock";
    const std::string outside = m_folder + "outside/";
    const std::string elsewhere = outside + "elsewhere.lock";
    fs::create_directories(outside);
    std::ofstream(elsewhere) << "keep";
    std::vector<sgtest::NotAFile> kinds = sgtest::notAFileKinds(outside + "nothing");
    kinds.push_back({"a link to a file elsewhere",
                     [&](const std::string& at) { fs::create_symlink(elsewhere, at); }, "a link"});
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        fs::remove_all(lock);
        EXPECT_EQ(captainhold::lockFileTrouble(), "") << "no lock file yet";
        k.put(lock);
        const std::string trouble =
            "The file " + lock + " is " + k.standing + ", put where the game keeps a file of its own: take it away.";
        CaptainHold hold;
        EXPECT_EQ(hold.take(2), Take::NoLock);
        EXPECT_EQ(hold.trouble(), trouble);
        EXPECT_EQ(captainhold::lockFileTrouble(), trouble);
        EXPECT_FALSE(captainhold::heldElsewhere(2)) << "no other program has the save";
        EXPECT_EQ(captainhold::holdCaptainInPlay(2), Take::NoLock);
        EXPECT_EQ(captainhold::playHoldTrouble(), trouble);
        EXPECT_EQ(captainhold::captainInPlay(), 2) << "in play, though not held";
        captainhold::releaseCaptainInPlay();
        EXPECT_EQ(captainhold::captainInPlay(), 0);
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(lock))) << "what stood there stays";
        EXPECT_EQ(dbtest::readFile(elsewhere), "keep");
        EXPECT_FALSE(fs::exists(outside + "nothing")) << "nothing made where a link leads";
    }
    fs::remove_all(lock);
    CaptainHold hold;
    EXPECT_EQ(hold.take(2), Take::Taken) << "the lock file made anew";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
}

}  // namespace
