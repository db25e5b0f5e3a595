#pragma once

// A folder beside the game's own, where the links a test puts at the game's
// names lead: a file of the player's there, and a name with nothing at it.
// The game must neither write the file nor make anything at the other name
// (nor a journal beside either); the folder goes with the holder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sgtest {

class OutsideTheFolder {
public:
    static constexpr const char* kPlayersBytes = "the player's own file, not the game's";

    // beside: the game's folder, with or without its closing slash.
    explicit OutsideTheFolder(std::string beside)
    {
        while (beside.size() > 1 && beside.back() == '/') {
            beside.pop_back();
        }
        m_folder = beside + "-outside";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directory(m_folder);
        std::ofstream(file()) << kPlayersBytes;
    }
    ~OutsideTheFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    OutsideTheFolder(const OutsideTheFolder&) = delete;
    OutsideTheFolder& operator=(const OutsideTheFolder&) = delete;

    std::string path(const std::string& name) const { return m_folder + "/" + name; }
    // The player's file, and the name with nothing at it.
    std::string file() const { return path("a_file"); }
    std::string nothing() const { return path("nothing"); }

    // Whether the player's file holds its bytes still and nothing was made
    // where the links lead.
    ::testing::AssertionResult untouched() const
    {
        std::ifstream in(file(), std::ios::binary);
        const std::string held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (held != kPlayersBytes) {
            return ::testing::AssertionFailure() << file() << " was written where a link leads: \"" << held << "\"";
        }
        for (const std::string& made : {nothing(), nothing() + "-journal", file() + "-journal"}) {
            if (std::filesystem::exists(std::filesystem::symlink_status(made))) {
                return ::testing::AssertionFailure() << made << " was made where a link leads";
            }
        }
        return ::testing::AssertionSuccess();
    }

private:
    std::string m_folder;
};

}  // namespace sgtest
