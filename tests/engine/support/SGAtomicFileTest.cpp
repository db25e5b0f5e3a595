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
