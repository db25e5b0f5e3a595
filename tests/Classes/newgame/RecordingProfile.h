#pragma once

#include <string>
#include <vector>

#include "newgame/KVNewGameProfileDelegate.h"

namespace newgametest {

// Records what the map screens ask of the captain profile screen.
class RecordingProfile : public KVNewGameProfileDelegate {
public:
    void mapChosen(int mapId) override { calls.push_back("chosen " + std::to_string(mapId)); }
    void closeMapList() override { calls.push_back("close list"); }
    void openMapList() override { calls.push_back("open list"); }
    std::vector<std::string> calls;
};

}  // namespace newgametest
