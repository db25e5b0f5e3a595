#pragma once

// A faction of a shipped map whose captain can start a career: one with a
// safe starting quadrant, found through a scratch save that is removed again.

#include <filesystem>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Quadrants.h"
#include "db/mapdb/CCGMapDb.h"
#include "models/world/KVEMapQuadrantModel.h"

namespace newgametest {

inline int playableFaction(int mapId)
{
    constexpr int kProbeSlot = 90;
    CCGMapDb galaxy;
    galaxy.openDatabase(mapId, 1);
    galaxy.closeDatabase();
    CCGGameDb probe;
    probe.openGameDatabase(kProbeSlot, mapId);
    int found = 0;
    for (int faction = 1; faction <= 9 && found == 0; ++faction) {
        KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantStarter(probe, faction);
        if (quadrant != nullptr && quadrant->getId() > 0) {
            found = faction;
        }
    }
    probe.closeDatabase();
    std::filesystem::remove(CCGGameDb::gameDatabasePath(kProbeSlot));
    return found;
}

}  // namespace newgametest
