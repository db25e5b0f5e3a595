#include "db/CaptainHold.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "Classes/db/gamedb/GameDbFixtures.h"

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

}  // namespace
