#pragma once

// What a player, or a fault, may leave at the name of a file the game keeps
// in its folder, each with the words the game names it by: the cases of a
// table that puts each in turn where the file goes.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SGOutsideTheFolder.h"

namespace sgtest {

struct NotAFile {
    const char* name;
    std::function<void(const std::string& at)> put;
    // As the game says it: "... is a pipe, put where ...".
    const char* standing;
};

// A folder, a pipe, a link to a device and a link to nothing, the last
// leading to nowhere, a name the case keeps free to see that nothing is
// made there.
inline std::vector<NotAFile> notAFileKinds(const std::string& nowhere)
{
    namespace fs = std::filesystem;
    return {
        {"a folder", [](const std::string& at) { fs::create_directory(at); }, "a folder"},
        {"a pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at; }, "a pipe"},
        {"a link to a device", [](const std::string& at) { fs::create_symlink("/dev/null", at); }, "a link"},
        {"a link to nothing", [nowhere](const std::string& at) { fs::create_symlink(nowhere, at); }, "a link"},
    };
}

// The same, the links leading outside the game's folder, and a link to the
// player's own file there: a look that follows links finds a file at that
// name, and what it then reads, writes or removes is the player's
// (outside.untouched() tells).
inline std::vector<NotAFile> notAFileKinds(const OutsideTheFolder& outside)
{
    std::vector<NotAFile> kinds = notAFileKinds(outside.nothing());
    const std::string file = outside.file();
    kinds.push_back({"a link to a file outside the folder",
                     [file](const std::string& at) { std::filesystem::create_symlink(file, at); }, "a link"});
    return kinds;
}

}  // namespace sgtest
