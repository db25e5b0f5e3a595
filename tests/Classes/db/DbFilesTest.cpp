#include "db/DbFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "DbTestFiles.h"

namespace {

// The player is asked for whole megabytes, never fewer than the write needs:
// a part of a megabyte asks for one more, and nothing known asks for one.
TEST(DbFilesTest, TheFullDiskNoticeAsksForTheRoomInWholeMegabytesRoundedUp) {
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    struct Case {
        std::uintmax_t bytes;
        int megabytes;
    };
    const Case cases[] = {
        {0, 1},
        {1, 1},
        {kMegabyte, 1},
        {kMegabyte + 1, 2},
        {kMegabyte + kMegabyte / 5, 2},  // 1.2 MB
        {5 * kMegabyte - 1, 5},
        {5 * kMegabyte, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbfiles::diskFullNotice("/saves/game_4.db", c.bytes),
                  "The disk holding /saves/game_4.db is full: free at least " + std::to_string(c.megabytes) +
                      " MB on it and try again.")
            << c.bytes << " bytes";
    }

    // A file to be written whole again asks for its own size.
    const std::string path = dbtest::freshPath("notice_size.db");
    dbtest::writeBytes(path, {});
    std::filesystem::resize_file(path, 2 * kMegabyte + 300);
    EXPECT_EQ(dbfiles::diskFullNotice(path),
              "The disk holding " + path + " is full: free at least 3 MB on it and try again.");
    std::filesystem::remove(path);
    EXPECT_EQ(dbfiles::diskFullNotice(path),
              "The disk holding " + path + " is full: free at least 1 MB on it and try again.")
        << "a file that cannot be read asks for one";
}

}  // namespace
