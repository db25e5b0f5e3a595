#pragma once

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class CCGMapDb;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVERegionModel;
class KVEWeightedRoller;
class KVERegionMapWorldModel;

namespace sg {
class SGArray;
}

// A generation that cannot go on: thin template or region data, or a walk
// that finds no way forward.
class KVGalaxyGenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a galaxy into an open map database that still holds its template:
// quadrants and gates switched on by a random walk, planets and landing
// zones, route distances, faction capitals and story places. Every random
// choice comes from the game's shared generator, set to the seed number, so
// one seed, template and static data always give the same galaxy. The caller
// owns the transaction and the map file.
class KVGalaxyGenerator {
public:
    // regions: the Region rows the version reads, in productId order (the
    // generator keeps them while it lives).
    KVGalaxyGenerator(CCGMapDb& mapDb, sg::SGArray* regions);
    ~KVGalaxyGenerator();
    KVGalaxyGenerator(const KVGalaxyGenerator&) = delete;
    KVGalaxyGenerator& operator=(const KVGalaxyGenerator&) = delete;

    // The zone story ids a galaxy can carry: the capitals of the nine
    // factions (their ids), the two wilds of the hidden pair, the fixed
    // zones and the named places of the story.
    static std::set<int> storyZoneIds();

    // Runs every phase for generator version 1 or 2. The shared generator is
    // reseeded from the clock on the way out, whether the run ends or fails.
    // Raises KVGalaxyGenerationError before the first write when the template
    // or region data cannot hold the galaxy, and passes database errors on.
    void generate(int version, int quadrantCount, int density, int seedNumber);

    // Called at the start of each phase ("placement", "planets", "routes",
    // "story"), so that a failure can be injected part-way.
    void setPhaseHook(std::function<void(const char* phase)> hook) { m_phaseHook = std::move(hook); }

    // Ids of the quadrants in activation order and of the regions in
    // placement order, for the caller's checks.
    const std::vector<int>& activatedQuadrants() const { return m_activeQuadrants; }
    const std::vector<int>& placedRegions() const { return m_placedOrder; }

private:
    void phase(const char* name);
    void checkData(int quadrantCount);
    void placeQuadrants();
    void buildTables();
    void makePlanets();
    void makeFixedZones(int regionId, int worldId, int planetId);
    void makeGeneratedZones(const KVEMapPlanetModel* planet, int planetId);
    int rollFirstZoneType(int profile);
    void fillFirstZoneRatings(KVEMapZoneModel* z, int pop, int planetDanger);
    void fillSecondZoneRatings(KVEMapZoneModel* z, int pop, int planetDanger);
    std::string zoneName(int zoneType, int planetType, int factionId);
    void writeRoutes();
    void makeCapitalsAndStoryPlaces();
    KVEWeightedRoller* table(int index) const { return m_tables[static_cast<std::size_t>(index)]; }
    const KVERegionModel* regionById(int id) const;

    CCGMapDb& m_db;
    sg::SGArray* m_regions;
    std::function<void(const char*)> m_phaseHook;

    int m_version = 1;
    int m_quadrantCount = 0;
    int m_density = 0;
    std::vector<int> m_factionsA;
    std::vector<int> m_activeQuadrants;
    std::vector<int> m_placedOrder;
    std::map<int, const KVERegionModel*> m_placed;
    std::vector<KVEWeightedRoller*> m_tables;
    int m_zoneNameIndex = 0;
    int m_planetNameIndex = 0;
};

// Weighted tables: the order of their entries is part of the data.
enum KVGalaxyTable {
    kTableAtmosphere = 0,
    kTablePlanetType,
    kTableRegion45Type,
    kTableRegion46Type,
    kTableRegion44Type,
    kTableSize,
    kTableDefaultZone,
    kTableProfile7,
    kTableProfile1,
    kTableProfile2,
    kTableProfile3,
    kTableProfile4,
    kTableProfile6,
    kTableProfile5,
    kTableSecondZone,
    kGalaxyTableCount
};

// The id:weight entries of a table for a generator version.
std::vector<std::pair<int, int>> galaxyTableEntries(int version, int table);

// The planet type a version-2 airless world keeps (atmosphere 1 or 2 turns
// types 4 to 9 into ice or desert worlds).
int airlessPlanetType(int version, int atmosphere, int type);
