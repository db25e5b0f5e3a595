#include "host/KVCombatLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fight's log keeps its 61 newest lines: up to 61 a new line only adds,
// past them each new line pushes the oldest out.
TEST(CombatLogTest, TheLogKeepsItsSixtyOneNewestLines)
{
    struct Case {
        int held;        // lines already in the log, "1" the oldest
        int size;        // lines after one more
        std::string oldest;
    };
    const Case cases[] = {
        {0, 1, "new"},
        {1, 2, "1"},
        {59, 60, "1"},
        {60, 61, "1"},
        {61, 61, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " lines held");
        std::vector<std::string> log;
        for (int i = 1; i <= c.held; ++i) {
            log.push_back(std::to_string(i));
        }
        appendCombatLogLine(log, "new");
        ASSERT_EQ(static_cast<int>(log.size()), c.size);
        EXPECT_EQ(log.front(), c.oldest);
        EXPECT_EQ(log.back(), "new");
    }
}

}  // namespace
