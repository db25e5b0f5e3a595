#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/SGCallbackFailure.h"

namespace {

struct DiskFull : std::runtime_error {
    DiskFull() : std::runtime_error("disk full") {}
};

bool isDiskFull(const std::exception& failure) { return dynamic_cast<const DiskFull*>(&failure) != nullptr; }

// Who is asked about a failure, in order, and who takes it: the latest
// handler first, an owner's second handler in place of its first, a removed
// one never, and one that throws takes nothing.
TEST(CallbackFailureTest, TheLatestHandlerIsAskedFirstAndOnlyATakenFailureEndsAtTheCallback)
{
    std::vector<std::string> asked;
    const int first = 0;
    const int second = 0;
    const int third = 0;
    sg::SGAddCallbackFailureHandler(&first, [&](const std::exception& failure) {
        asked.push_back("first");
        return isDiskFull(failure);
    });
    sg::SGAddCallbackFailureHandler(&second, [&](const std::exception&) {
        asked.push_back("second");
        return false;
    });
    sg::SGAddCallbackFailureHandler(&third, [&](const std::exception&) -> bool {
        asked.push_back("third");
        throw std::logic_error("a handler's own fault");
    });

    EXPECT_FALSE(sg::SGGuardedCallback([] { throw DiskFull(); }));
    EXPECT_EQ(asked, (std::vector<std::string>{"third", "second", "first"}));
    asked.clear();
    EXPECT_TRUE(sg::SGGuardedCallback([] {}));
    EXPECT_TRUE(asked.empty()) << "nobody is asked about a call that ended well";

    EXPECT_THROW(sg::SGGuardedCallback([] { throw std::logic_error("a fault"); }), std::logic_error)
        << "a failure nobody takes goes on";
    asked.clear();

    // The first owner's handler replaced: it takes nothing now.
    sg::SGAddCallbackFailureHandler(&first, [&](const std::exception&) {
        asked.push_back("first again");
        return false;
    });
    sg::SGRemoveCallbackFailureHandler(&third);
    EXPECT_THROW(sg::SGGuardedCallback([] { throw DiskFull(); }), DiskFull);
    EXPECT_EQ(asked, (std::vector<std::string>{"first again", "second"}));

    sg::SGRemoveCallbackFailureHandler(&first);
    sg::SGRemoveCallbackFailureHandler(&second);
    asked.clear();
    EXPECT_THROW(sg::SGGuardedCallback([] { throw DiskFull(); }), DiskFull);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
