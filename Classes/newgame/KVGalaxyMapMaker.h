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
