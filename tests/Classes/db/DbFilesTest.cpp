#include "db/DbFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "DbTestFiles.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"

#include <sqlite3.h>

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

// A write that finds its folder taking no writes is told as such: made
// read-only, or gone under the open file so that the journal cannot be
// made. Other failures are not.
TEST(DbFilesTest, AFolderThatTakesNoWritesIsToldFromOtherFailures) {
    struct Case {
        const char* name;
        int code;
        bool unwritable;
    };
    const Case cases[] = {
        {"read-only", SQLITE_READONLY, true},
        {"read-only folder", SQLITE_READONLY_DIRECTORY, true},
        {"journal cannot be opened", SQLITE_CANTOPEN, true},
        {"journal folder gone", SQLITE_CANTOPEN_NOTEMPDIR, true},
        {"disk full", SQLITE_FULL, false},
        {"write error", SQLITE_IOERR_WRITE, false},
        {"damaged", SQLITE_CORRUPT, false},
        {"busy", SQLITE_BUSY, false},
        {"the wrapper's own", CPPSQLITE_ERROR, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbfiles::isFolderUnwritable(CppSQLite3Exception(c.code, "test")), c.unwritable) << c.name;
    }

    // The folder of an open save renamed in play: the next write's journal
    // cannot be made where the save was.
    namespace fs = std::filesystem;
    const fs::path folder = dbtest::scratchDir() + "unwritable_folder";
    const fs::path moved = dbtest::scratchDir() + "unwritable_folder_moved";
    fs::remove_all(folder);
    fs::remove_all(moved);
    fs::create_directory(folder);
    const std::string path = (folder / "game_3.db").string();
    CppSQLite3DB db;
    db.open(path.c_str());
    db.execDML("CREATE TABLE GameData (turn INTEGER);");
    fs::rename(folder, moved);
    try {
        db.execDML("INSERT INTO GameData VALUES (1);");
        ADD_FAILURE() << "the write went through";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_TRUE(dbfiles::isFolderUnwritable(e)) << e.errorMessage();
        EXPECT_FALSE(dbfiles::isDiskFull(e)) << e.errorMessage();
    }
    EXPECT_EQ(dbfiles::unwritableFolderNotice(path),
              "The folder " + folder.string() + " is gone (deleted or renamed): put it back and start the game again.");
    db.close();
    fs::remove_all(moved);
}

}  // namespace
