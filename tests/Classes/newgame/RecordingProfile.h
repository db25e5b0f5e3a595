/*
 * Turns each delegate call into one line of text, such as "faction 3", in one shared list, so a
 * test can compare the calls and their order together.
 */
#pragma once

#include <string>
#include <vector>

#include "models/profile/KVNewGameDifficultyModel.h"
#include "newgame/KVNewGameProfileDelegate.h"

namespace newgametest {

// Records what the pickers ask of the captain profile screen.
class RecordingProfile : public KVNewGameProfileDelegate {
public:
    void factionChosen(int factionId) override { calls.push_back("faction " + std::to_string(factionId)); }
    void mapChosen(int mapId) override { calls.push_back("chosen " + std::to_string(mapId)); }
    void difficultyChosen(KVNewGameDifficultyModel* model) override
    {
        // Reads the model during the call, so it must not be null; only its number is kept.
        calls.push_back("difficulty " + std::to_string(model->getDifficult()));
    }
    void closePicker() override { calls.push_back("close list"); }
    void openMapList() override { calls.push_back("open list"); }
    std::vector<std::string> calls;
};

}  // namespace newgametest
