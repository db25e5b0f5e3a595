#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/KVRefusalNotices.h"

namespace {

class KVRefusalNoticesTest : public ::testing::Test {
protected:
    void SetUp() override { refusalnotices::forgetAll(); }
    void TearDown() override { refusalnotices::forgetAll(); }

    // What waits for the game, taken out in the order it is told.
    static std::vector<std::string> takeAllFor(int gameId)
    {
        std::vector<std::string> told;
        while (std::optional<refusalnotices::Notice> notice = refusalnotices::takeNextFor(gameId)) {
            told.push_back(notice->text);
        }
        return told;
    }
};

// Two captains' games keep their own refusals: each is told only by the game
// it is about, first met first, and the same words kept for both games are
// kept for each.
TEST_F(KVRefusalNoticesTest, EachGameTellsOnlyItsOwnFirstMetFirst)
{
    refusalnotices::keep(1, {"Not listed", "first of one"});
    refusalnotices::keep(2, {"Not listed", "first of two"});
    refusalnotices::keep(1, {"Not listed", "second of one"});
    refusalnotices::keep(2, {"Not listed", "the same words"});
    refusalnotices::keep(1, {"Not listed", "the same words"});
    refusalnotices::keep(1, {"Not listed", "first of one"});

    EXPECT_FALSE(refusalnotices::waitFor(3));
    EXPECT_FALSE(refusalnotices::takeNextFor(3).has_value()) << "a game with none takes none of another's";
    EXPECT_TRUE(refusalnotices::waitFor(2));
    EXPECT_EQ(takeAllFor(2), (std::vector<std::string>{"first of two", "the same words"}));
    EXPECT_FALSE(refusalnotices::waitFor(2));
    EXPECT_TRUE(refusalnotices::waitFor(1)) << "the other game's wait on";
    EXPECT_EQ(takeAllFor(1), (std::vector<std::string>{"first of one", "second of one", "the same words"}));
}

// The main menu tells what any game left untold, in the order it was met.
TEST_F(KVRefusalNoticesTest, TheMenuTakesWhatAnyGameLeftInTheOrderMet)
{
    refusalnotices::keep(2, {"Not listed", "of two"});
    refusalnotices::keep(1, {"Not listed", "of one"});
    std::vector<std::string> told;
    while (std::optional<refusalnotices::Notice> notice = refusalnotices::takeNext()) {
        told.push_back(notice->text);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"of two", "of one"}));
    EXPECT_FALSE(refusalnotices::waitFor(1));
    EXPECT_FALSE(refusalnotices::waitFor(2));
}

}  // namespace
