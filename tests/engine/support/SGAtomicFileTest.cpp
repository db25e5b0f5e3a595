#include "support/SGAtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Each damaged copy keeps its own name; once the few names are taken, only
// the newest copy gives way.
TEST(SGAtomicFileTest, DamagedCopiesKeepTheOlderOnes)
{
    const fs::path folder = freshFolder();
    const std::string path = (folder / "settings.xml").string();
    const std::string expected[] = {path + ".bad", path + ".bad-2", path + ".bad-3", path + ".bad-4",
                                    path + ".bad-4", path + ".bad-4"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        std::ofstream(path) << "damaged " << i;
        EXPECT_EQ(sg::sgKeepDamagedCopy(path), expected[i]);
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(contents(path + ".bad"), "damaged 0");
    EXPECT_EQ(contents(path + ".bad-2"), "damaged 1");
    EXPECT_EQ(contents(path + ".bad-3"), "damaged 2");
    EXPECT_EQ(contents(path + ".bad-4"), "damaged 5");
    EXPECT_EQ(sg::sgKeepDamagedCopy((folder / "missing").string()), "");
}

}  // namespace
