#pragma once

#include <functional>
#include <string>

class CCGDataBaseDb;
class KV2CoreDb;
class KVEMapModel;

namespace sg {
class SGArray;
}

// What a new stored galaxy is made from.
struct KVGalaxyMapRequest {
    std::string name;
    int version = 1;
    int quadrantCount = 0;
    int density = 0;
    int seedNumber = 0;
};

// The Region rows a generator version reads, in productId order.
using KVRegionReader = std::function<sg::SGArray*(int version)>;
KVRegionReader regionReaderOf(CCGDataBaseDb& data);

// The Map row a request stores: its name, "%d Quadrants with %s density" and
// its normalised seed.
KVEMapModel* galaxyMapModel(const KVGalaxyMapRequest& request);

// Makes a stored galaxy: a Map row in the profile and its map file, written
// whole or not at all. The map file is made from a fresh template copy (a file
// an earlier map of the same id left behind is removed first), written in one
// transaction, and the Map row is committed only after it; on any failure the
// file is removed, the row rolled back and the error passed on.
class KVGalaxyMapMaker {
public:
    KVGalaxyMapMaker(KV2CoreDb& core, KVRegionReader regions);

    // The new map's id.
    int make(const KVGalaxyMapRequest& request);

    // Passed to the generator: called at the start of each of its phases.
    void setPhaseHook(std::function<void(const char*)> hook) { m_phaseHook = std::move(hook); }

private:
    KV2CoreDb& m_core;
    KVRegionReader m_regions;
    std::function<void(const char*)> m_phaseHook;
};

// Writes a galaxy into the map file of the id, from a fresh copy of the
// version's template; the file is removed again when anything fails.
void writeGalaxyMapFile(int mapId, const KVGalaxyMapRequest& request, sg::SGArray* regions,
                        const std::function<void(const char*)>& phaseHook = {});

// What the launch of a captain found of its galaxy's map file.
struct KVMapFileRepair {
    bool repaired = false;  // the file was damaged or missing, and is whole again
    std::string message;    // for the player, when repaired
    std::string failure;    // for the player: the file cannot be made again; empty otherwise
};

// Checks the map file of the id before a save attaches it. A damaged file is
// kept aside under a ".bad" name (never overwritten) and made again: a
// shipped galaxy (maps 1 and 2) from its shipped file, a generated one from
// its seed, the generators being deterministic. Never raises.
KVMapFileRepair repairMapFile(int mapId, const std::string& mapSeed, CCGDataBaseDb& data);
