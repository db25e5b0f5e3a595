#include "support/SGAtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path freshFolder()
{
    const char* env = std::getenv("SG_TEST_SCRATCH");
    const fs::path folder = fs::path(env != nullptr && env[0] != '\0' ? env : "/tmp/sg-support-scratch") / "atomic";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// The replacement keeps what the owner allowed on the file it replaces; a
// new file gets the usual permissions.
TEST(SGAtomicFileTest, ReplacementKeepsThePermissionsOfTheReplacedFile)
{
    const fs::path folder = freshFolder();
    for (const mode_t mode : {0600, 0640, 0444, 0664}) {
        SCOPED_TRACE(mode);
        const fs::path path = folder / ("kept_" + std::to_string(mode));
        ASSERT_TRUE(sg::sgWriteFileAtomically(path.string(), "old", 3));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(sg::sgWriteFileAtomically(path.string(), "new text", 8));
        EXPECT_EQ(contents(path), "new text");
        EXPECT_EQ(modeOf(path), mode);
    }
    const fs::path fresh = folder / "fresh";
    ASSERT_TRUE(sg::sgWriteFileAtomically(fresh.string(), "x", 1));
    EXPECT_EQ(modeOf(fresh), 0644u);
    // No temporary file is left beside the real ones.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
        ++files;
    }
    EXPECT_EQ(files, 5);

    // A link at the name is no file being replaced, wherever it leads: the
    // file written takes the usual permissions, not those of the player's
    // file where the link leads, which stays as it was.
    const fs::path outside = folder.string() + "-outside";
    fs::remove_all(outside);
    fs::create_directories(outside);
    const fs::path players = outside / "players";
    std::ofstream(players) << "the player's";
    ASSERT_EQ(::chmod(players.c_str(), 0600), 0);
    const fs::path linked = folder / "linked";
    fs::create_symlink(players, linked);
    ASSERT_TRUE(sg::sgWriteFileAtomically(linked.string(), "x", 1));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(linked)));
    EXPECT_EQ(modeOf(linked), 0644u);
    EXPECT_EQ(contents(players), "the player's");
    EXPECT_EQ(modeOf(players), 0600u);
    fs::remove_all(outside);
}

}  // namespace

namespace {

int refusedOpen(const char*, int, int)
{
    errno = EACCES;
    return -1;
}
ssize_t refusedWrite(int, const void*, size_t)
{
    errno = ENOSPC;
    return -1;
}
ssize_t writesNothing(int, const void*, size_t) { return 0; }
int refusedSync(int)
{
    errno = EIO;
    return -1;
}
int refusedRename(const char*, const char*)
{
    errno = EBUSY;
    return -1;
}
int refusedChmod(int, mode_t)
{
    errno = EPERM;
    return -1;
}

// A file replaced through calls that refuse one step (the temporary file's
// open, a write, a write that writes nothing, the sync, the rename), or
// whose bytes' source raises: the old file stays as it was, no temporary
// file is left, and the refusing call's errno is answered (what was raised
// is passed on). A file system that keeps no permissions still takes the
// file, as private as it was made.
TEST(SGAtomicFileTest, ARefusedStepLeavesTheOldFileAndNoTemporary)
{
    const fs::path folder = freshFolder();
    const std::string path = (folder / "kept.xml").string();
    ASSERT_TRUE(sg::sgWriteFileAtomically(path, "old", 3));
    const struct {
        const char* name;
        std::function<void(sg::SGFileCalls&)> refuse;
        bool raises;
        int error;
    } cases[] = {
        {"the temporary file's open", [](sg::SGFileCalls& c) { c.open = &refusedOpen; }, false, EACCES},
        {"a write", [](sg::SGFileCalls& c) { c.write = &refusedWrite; }, false, ENOSPC},
        {"a write that writes nothing", [](sg::SGFileCalls& c) { c.write = &writesNothing; }, false, EIO},
        {"the sync", [](sg::SGFileCalls& c) { c.fsync = &refusedSync; }, false, EIO},
        {"the rename", [](sg::SGFileCalls& c) { c.rename = &refusedRename; }, false, EBUSY},
        {"the bytes' source", [](sg::SGFileCalls&) {}, true, 0},
        {"the permissions", [](sg::SGFileCalls& c) { c.fchmod = &refusedChmod; }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGAtomicWrite how;
        how.calls = sg::SGFileCalls::system();
        c.refuse(how.calls);
        int error = -1;
        bool written = false;
        bool raised = false;
        try {
            written = sg::sgWriteFileAtomically(
                path,
                [&c](const sg::SGFileWrite& write) {
                    if (c.raises) {
                        throw std::runtime_error("the source failed");
                    }
                    const int first = write("new ", 4);
                    return first != 0 ? first : write("text", 4);
                },
                how, &error);
        } catch (const std::runtime_error&) {
            raised = true;
        }
        EXPECT_EQ(raised, c.raises);
        if (!c.raises) {
            EXPECT_EQ(written, c.error == 0);
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(contents(path), c.error == 0 && !c.raises ? "new text" : "old");
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_FALSE(sg::sgIsAtomicWriteTemporary(entry.path().filename().string())) << entry.path();
        }
    }
    EXPECT_EQ(modeOf(path), 0600u) << "as private as it was made";
}

}  // namespace

namespace {

// A kill during an atomic write leaves its temporary file; the start removes
// exactly those and nothing that merely looks alike.
TEST(SGAtomicFileTest, StaleTemporariesOfInterruptedWritesAreRemoved)
{
    const fs::path folder = freshFolder();
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"UserDefault.xml.tmp-a1B2c3", true},
        {"template_3.json.tmp-XyZ789", true},
        {"achievements.json.tmp-000000", true},
        {"shaders.cache.tmp-Qw3rT9", true},
        {"UserDefault.xml", false},
        {"shaders.cache", false},
        {"UserDefault.xml.bad", false},
        {"notes.tmp-abc", false},          // too short to be ours
        {"notes.tmp-abcdefg", false},      // too long
        {"notes.tmp-ab.cde", false},       // not letters and digits
        {"game_1.db.tmp-abcdef.txt", false},
        {"core.db-journal", false},
    };
    for (const auto& file : files) {
        std::ofstream(folder / file.name) << "bytes";
    }
    // A folder of that name is no leftover of ours.
    fs::create_directories(folder / "saves.tmp-q1w2e3");

    EXPECT_EQ(sg::sgRemoveStaleTemporaries(folder.string()), 4);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(fs::exists(folder / file.name), !file.removed);
    }
    EXPECT_TRUE(fs::is_directory(folder / "saves.tmp-q1w2e3"));
    EXPECT_EQ(sg::sgRemoveStaleTemporaries((folder / "missing").string()), 0);
}

// Damaged copies are kept under the first free name, each under a name of
// its own, and none is ever overwritten (the fourth copy was overwritten by
// each later one, untold).
TEST(SGAtomicFileTest, DamagedCopiesKeepTheOlderOnes)
{
    const fs::path folder = freshFolder();
    const std::string path = (folder / "settings.xml").string();
    const std::string expected[] = {path + ".bad",   path + ".bad-2", path + ".bad-3",
                                    path + ".bad-4", path + ".bad-5", path + ".bad-6"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        std::ofstream(path) << "damaged " << i;
        EXPECT_EQ(sg::sgKeepDamagedCopy(path), expected[i]);
        EXPECT_FALSE(fs::exists(path));
    }
    // No copy kept is overwritten (the fourth gave way to each later one).
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(contents(expected[i]), "damaged " + std::to_string(i));
    }
    // Nor anything else standing at a copy's name: a folder there is passed by.
    fs::remove(path + ".bad-3");
    fs::create_directory(path + ".bad-3");
    std::ofstream(path) << "damaged 6";
    EXPECT_EQ(sg::sgKeepDamagedCopy(path), path + ".bad-7");
    EXPECT_TRUE(fs::is_directory(path + ".bad-3"));
    EXPECT_EQ(contents(path + ".bad-7"), "damaged 6");
    EXPECT_EQ(sg::sgKeepDamagedCopy((folder / "missing").string()), "");
}

}  // namespace
