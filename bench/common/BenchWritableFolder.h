#pragma once

// A fresh, empty folder under the system's temporary folder that the game
// writes into for the benchmark's run (its saves and settings), never a
// player's own.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/SGFileUtils.h"

namespace sgbench {

inline std::string freshWritableFolder(const char* name)
{
    const std::string folder = (std::filesystem::temp_directory_path() / name).string() + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("SG_WRITABLE_DIR", folder.c_str(), 1);
    sg::SGFileUtils::purgeFileUtils();
    return folder;
}

}  // namespace sgbench
