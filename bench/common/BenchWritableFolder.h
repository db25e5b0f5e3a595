#pragma once

// A fresh, empty folder that the game writes into for the benchmark's run
// (its saves and settings), never a player's own: under the test runner's
// scratch folder, else under the system's temporary folder.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/SGFileUtils.h"

namespace sgbench {

inline std::string freshWritableFolder(const char* name)
{
    // Under the test runner each program has a scratch folder of its own;
    // run by hand, the process id keeps two runs on one machine apart.
    const char* scratch = std::getenv("SG_TEST_SCRATCH");
    const std::filesystem::path base =
        scratch != nullptr && *scratch != '\0' ? std::filesystem::path(scratch) : std::filesystem::temp_directory_path();
    const std::string folder = (base / (std::string(name) + "-" + std::to_string(getpid()))).string() + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("SG_WRITABLE_DIR", folder.c_str(), 1);
    sg::SGFileUtils::purgeFileUtils();
    return folder;
}

}  // namespace sgbench
