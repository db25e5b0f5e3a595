#pragma once

// Files for the generator tests: scratch folders to generate into, and
// whole-file reads and writes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sgtooltest {

// An empty folder of that name below $SG_TEST_SCRATCH (below the system's
// temporary folder when that is not set).
inline std::filesystem::path scratchFolder(const std::string& name)
{
    const char* env = std::getenv("SG_TEST_SCRATCH");
    std::filesystem::path dir = env != nullptr && *env != '\0'
                                    ? std::filesystem::path(env)
                                    : std::filesystem::temp_directory_path() / "sg_test_tools";
    dir /= name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole file; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace sgtooltest
