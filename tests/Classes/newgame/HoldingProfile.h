#pragma once

#include <string>
#include <vector>

#include "models/profile/KVNewGameDifficultyModel.h"
#include "newgame/KVNewGameProfileDelegate.h"

namespace newgametest {

// A captain profile screen reduced to what its pickers see: it keeps the
// difficulty it is handed as its current one, as the real screen does, and
// records every call in order.
class HoldingProfile : public KVNewGameProfileDelegate {
public:
    void factionChosen(int factionId) override { calls.push_back("faction " + std::to_string(factionId)); }
    void mapChosen(int mapId) override { calls.push_back("map " + std::to_string(mapId)); }
    void difficultyChosen(KVNewGameDifficultyModel* model) override
    {
        setDifficultyModel(model);
        calls.push_back("difficulty " + std::to_string(model->getDifficult()));
    }
    void closePicker() override { calls.push_back("close"); }
    void openMapList() override { calls.push_back("open list"); }
    std::vector<std::string> calls;
};

}  // namespace newgametest
