/*
 * Builds a galaxy in the map database from a seed: it opens quadrants along the template's gates,
 * fills them with planets and zones, stores the path lengths between quadrants and finally names
 * the story places. The stages run in that order because each reads back rows the earlier ones
 * wrote, while the placed regions and the faction list travel in members. The random draws share
 * one sequence, so adding, removing or reordering a draw changes the galaxies that existing seeds
 * give. Data that cannot support the requested size ends the run with a KVGalaxyGenerationError.
 */
#include "newgame/KVGalaxyGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "base/SGArray.h"
#include "db/mapdb/CCGMapDb.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapRouteDistanceModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERegionModel.h"
#include "newgame/KVFactionZoneBonus.h"
#include "state/KVQuadrantHopSearch.h"
#include "rules/KVRules.h"

namespace {

// Region 44 goes to the first quadrant and 46 to the last one placed, while 45 stands in the pool
// right behind the shuffled respawn-1 regions. The three also have their own type tables and fixed
// worlds.
constexpr int kFirstRegion = 44;
constexpr int kCoreRegion = 45;
constexpr int kLastRegion = 46;
// Zones of this type hold no population and use the explorer, gather, cache, richness and danger
// ratings instead of the settlement ones.
constexpr int kWilderness = 9;
constexpr int kStation = 10;
// A walk that takes this many steps without placing a quadrant has run out of
// gates to follow (the template's network is smaller than the galaxy).
constexpr long kWalkStepsWithoutPlacing = 20000;

// The shared generator is reseeded from the clock however the run ends, so
// that play afterwards cannot be foretold from the seed.
struct ClockReseed {
    // Being a destructor, this also runs when a stage throws, so an aborted run does not leave the
    // seeded sequence in use.
    ~ClockReseed() { seedRandomFromClock(); }
};

// Overrides for one generated planet, matched by region and world id. They are applied after the
// ordinary rolls, so a listed world uses up the same draws as others before its values are
// replaced.
struct FixedWorld {
    int region;
    int worldId;
    int type;  // 0: re-rolled from the region's type table
    const char* name;  // null: the generated name stays
    int faction;  // -1: the drawn faction stays
    int danger;  // -1: the computed danger stays
};

// A row such as {45, 6, 0, nullptr, -1, -1} is not empty in effect: it keeps name, faction and
// danger but rolls the type again from the table of region 45.
const FixedWorld kFixedWorlds[] = {
    {44, 1, 0, "Syndicate Coreworld", 1, -1}, {44, 2, 0, "Dazed Pavonis", 2, -1},
    {44, 3, 0, "Gamma-Zivaz", 5, -1},         {44, 4, 0, "Ursae-Zazure", 4, -1},
    {44, 5, 0, "Xi", 6, -1},                  {44, 6, 0, "Rinze", 0, -1},
    {44, 7, 11, "Tennath", 3, -1},            {44, 8, 0, "Zadorud Iroze", 1, -1},
    {44, 9, 0, "Chalicstine", 3, -1},         {44, 10, 10, "Gloomhorn", 0, -1},
    {44, 11, 0, "Galaria", 2, -1},            {44, 12, 0, "Traneldor", 4, -1},
    {45, 1, 0, "Gallor", 9, -1},              {45, 2, 0, "Alzean V", 10, -1},
    {45, 3, 0, "Tombworld", 10, -1},          {45, 4, 0, "Zaraef", 10, -1},
    {45, 5, 0, nullptr, 0, 8},                {45, 6, 0, nullptr, -1, -1},
    {45, 7, 0, nullptr, -1, -1},              {46, 1, 0, "Galantia Cross", 3, -1},
    {46, 2, 0, "Cirm Prime", 3, -1},          {46, 3, 0, "Rycha Principus", 3, -1},
    {46, 4, 0, nullptr, 0, 8},                {46, 5, 11, "Mouk Ilk-Prime", 0, 10},
    {46, 6, 0, nullptr, -1, -1},              {46, 7, 0, nullptr, -1, -1},
};

// Settlements list econ, starport, military, gov, spice, law, population;
// wilderness explorer, gather, cache, richness, danger.
struct FixedZone {
    int region;
    int worldId;
    int storyId;
    const char* name;
    int faction;
    int type;
    // The type decides how the numbers are read. Wilderness rows give five values; the remaining
    // two are zero by aggregate initialisation and are not read.
    int r[7];
};

// A world may have several rows, and each becomes a zone, inserted in table order: world 6 of
// region 44 gets 13007 and then 13008. A world that makePlanets treats as fixed needs at least one
// row here, or its planet ends up without zones.
const FixedZone kFixedZones[] = {
    {44, 1, 13001, "Syndicate Capital", 1, 7, {26, 9, 9, 10, 6, 7, 9}},
    {44, 1, 13002, "Marquiss Landing", 1, 7, {18, 8, 6, 8, 6, 6, 8}},
    {44, 2, 13003, "Pavonis Hold", 2, 7, {19, 8, 10, 7, 7, 7, 8}},
    {44, 3, 13004, "Gamma Capital", 5, 6, {25, 7, 6, 6, 7, 5, 8}},
    {44, 4, 13005, "Ursae Prime", 4, 8, {24, 9, 8, 7, 7, 7, 8}},
    {44, 5, 13006, "Corelloth", 6, 6, {17, 9, 9, 5, 8, 8, 9}},
    {44, 6, 13007, "Rinze Mining Camp", 0, 3, {7, 5, 3, 2, 3, 3, 4}},
    {44, 6, 13008, "Hills of Ghactllli", 0, 9, {4, 6, 1, 2, 9}},
    {44, 7, 13009, "Tennath Outpost", 3, 10, {8, 4, 4, 3, 3, 3, 4}},
    {44, 7, 13010, "Tennath Wastes", 0, 9, {4, 2, 2, 3, 10}},
    {44, 8, 6000, "Ryeline", 1, 6, {20, 10, 10, 10, 6, 6, 7}},
    {44, 9, 13026, "Chalicstine", 3, 5, {18, 8, 7, 8, 6, 7, 9}},
    {44, 10, 13027, "Temple of Refuge", 0, 10, {6, 5, 3, 4, 5, 2, 5}},
    {44, 10, 13028, "Ihaca Basin", 0, 9, {6, 4, 5, 2, 8}},
    {44, 11, 13029, "Galarian Gate", 2, 6, {11, 7, 6, 5, 4, 6, 8}},
    {44, 11, 13030, "Ninth Kingdom", 0, 9, {2, 8, 4, 6, 10}},
    {44, 12, 13031, "Traneldor", 4, 4, {12, 8, 8, 7, 7, 9, 6}},
    {44, 12, 13032, "Dire Necropolis", 0, 9, {8, 1, 1, 1, 10}},
    {45, 1, 6104, "Gallor Hive", 9, 7, {12, 7, 7, 7, 7, 9, 10}},
    {45, 2, 13012, "Alzean Fortress", 10, 1, {7, 5, 10, 3, 4, 8, 4}},
    {45, 2, 13013, "Alzean Wastes", 0, 9, {7, 6, 3, 3, 10}},
    {45, 3, 13014, "Port of Souls", 10, 1, {5, 6, 8, 6, 5, 8, 7}},
    {45, 4, 13015, "Gate of Zaraef", 10, 1, {4, 5, 8, 6, 7, 8, 4}},
    {45, 5, 13016, "Munaitti", 0, 1, {3, 5, 2, 2, 4, 5, 4}},
    {45, 5, 13017, "Necrotis Swamps", 0, 9, {4, 8, 8, 5, 9}},
    {46, 1, 13018, "Galantia Hold", 3, 1, {21, 8, 7, 6, 8, 8, 8}},
    {46, 1, 13019, "Galantia Wastes", 0, 9, {8, 1, 1, 2, 9}},
    {46, 2, 13020, "Cirm Prime", 3, 3, {17, 5, 4, 6, 7, 5, 5}},
    {46, 3, 13021, "Talfra Hold", 3, 7, {12, 8, 7, 4, 7, 8, 5}},
    {46, 3, 13022, "Illgard Temple", 0, 1, {3, 4, 2, 2, 1, 7, 3}},
    {46, 4, 13023, "Righteous Fallen", 10, 10, {3, 0, 8, 5, 2, 10, 2}},
    {46, 4, 13024, "Klava Synchro", 0, 9, {7, 6, 3, 3, 8}},
    {46, 5, 13025, "Sayek Pits", 0, 9, {2, 8, 1, 8, 7}},
};

// The named places of the story: a faction's best zone (or, for faction -5,
// the first wilderness of faction 5, then 1 to 9) renamed and its planet retyped.
struct StoryPlace {
    // Only the sign of -5 is tested. The order of factions for the wilderness search is written
    // out in makeCapitalsAndStoryPlaces, so another negative number would behave the same.
    int faction;
    int storyId;
    const char* zoneName;
    int planetType;
    const char* planetName;
};

const StoryPlace kStoryPlaces[] = {
    {9, 6102, "Xaderis", 1, "Xaderis"},
    {9, 6104, "Gallor Hive", 8, "Gallor"},
    {2, 6202, "Cadonya", 4, "Cadonya"},
    {8, 6301, "Mantleforge", 6, "Mantleforge"},
    {6, 6401, "Steel Fortress", 12, "Xetoch"},
    {3, 6501, "Antuoch Cross", 2, "Antuoch"},
    {7, 6601, "Hydra Tri-C", 7, "Hydra Tri-C"},
    {5, 6701, "Ottrusca Holding", 4, "Ottrusca"},
    {-5, 6702, "Kambrian Ruins", 9, "Kambria"},
    {4, 6801, "Bellix Prime", 5, "Bellix-Thulon"},
    {1, 6901, "De Gajha Prime", 4, "De Gajhe"},
};

using Entries = std::vector<std::pair<int, int>>;

// Removes one occurrence only, which matters for the faction cycle, where an id can stand several
// times. A value that is not in the list changes nothing.
void removeFirst(std::vector<int>& list, int value)
{
    auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

// Returns pairs of id and weight. The weights need not add up to 100: those of the size table
// total 59. Version 2 has its own numbers for some tables, other versions share the second set,
// and an unknown table gives an empty list.
std::vector<std::pair<int, int>> galaxyTableEntries(int version, int table)
{
    const bool v2 = version == 2;
    switch (table) {
    case kTableAtmosphere:
        return {{1, 10}, {2, 12}, {3, 15}, {4, 20}, {5, 25}, {6, 25}, {7, 20}, {8, 15}, {9, 12}, {10, 10}};
    case kTablePlanetType:
        return {{1, 10}, {2, 10}, {3, 15}, {4, 20}, {5, 25}, {6, 25}, {7, 20}, {8, 15}, {9, 10}, {10, 10}, {11, 10},
                {12, 10}};
    case kTableRegion45Type:
        return v2 ? Entries{{1, 25}, {10, 10}, {11, 10}, {8, 5}, {9, 5}} : Entries{{1, 10}, {6, 15}, {7, 15}};
    case kTableRegion46Type:
        return v2 ? Entries{{2, 25}, {3, 25}, {12, 5}, {10, 10}, {11, 10}} : Entries{{2, 15}, {3, 15}};
    case kTableRegion44Type:
        return {{1, 10}, {2, 10}, {3, 15}, {4, 20}, {6, 25}, {8, 15}, {10, 10}, {11, 10}};
    case kTableSize:
        return {{1, 10}, {2, 12}, {3, 15}, {4, 12}, {5, 10}};
    case kTableDefaultZone:
        return v2 ? Entries{{1, 8}, {2, 12}, {3, 12}, {4, 15}, {5, 15}, {6, 14}, {7, 10}, {8, 15}, {9, 8}, {10, 5}}
                  : Entries{{1, 12}, {2, 12}, {3, 12}, {4, 15}, {5, 15}, {6, 14}, {7, 15}, {8, 5}, {9, 8}, {10, 5}};
    case kTableProfile7:
        return v2 ? Entries{{6, 25}, {7, 15}, {8, 15}, {4, 15}} : Entries{{6, 15}, {7, 15}, {8, 15}, {4, 15}};
    case kTableProfile1:
        return {{1, 25}, {2, 15}, {5, 15}, {7, 20}};
    case kTableProfile2:
        return {{2, 20}, {3, 20}, {4, 15}, {5, 15}};
    case kTableProfile3:
        return {{1, 15}, {5, 15}, {6, 15}, {4, 25}, {8, 15}};
    case kTableProfile4:
        return v2 ? Entries{{1, 10}, {2, 20}, {4, 20}, {5, 10}, {6, 5}} : Entries{{1, 15}, {2, 25}, {4, 20}, {5, 10}};
    case kTableProfile6:
        return v2 ? Entries{{3, 10}, {4, 10}, {9, 35}, {10, 15}} : Entries{{3, 10}, {4, 10}, {9, 30}, {10, 15}};
    case kTableProfile5:
        return v2 ? Entries{{2, 10}, {8, 10}, {9, 35}, {10, 15}} : Entries{{2, 10}, {1, 10}, {9, 30}, {10, 15}};
    case kTableSecondZone:
        return v2 ? Entries{{1, 5}, {2, 10}, {3, 10}, {4, 10}, {5, 5}, {6, 5}, {8, 10}, {9, 25}, {10, 10}}
                  : Entries{{1, 15}, {2, 5}, {3, 10}, {4, 10}, {5, 5}, {6, 5}, {8, 10}, {9, 25}, {10, 10}};
    default:
        return {};
    }
}

// In version 2 a planet with atmosphere 1 or 2 cannot keep types 4 to 9: a rolled 8 with
// atmosphere 2 becomes 2. Types 1 to 3 and 10 to 12 pass unchanged. Worlds in kFixedWorlds get
// their type later, so this mapping does not hold for them.
int airlessPlanetType(int version, int atmosphere, int type)
{
    if (version != 2 || (atmosphere != 1 && atmosphere != 2)) {
        return type;
    }
    switch (type) {
    case 6:
    case 7:
        return 1;
    case 5:
    case 8:
        return 2;
    case 4:
    case 9:
        return 3;
    default:
        return type;
    }
}

// The regions array is retained at once, so it must not be null. Holding it until the destructor
// also keeps the region pointers in m_placed usable after placement.
KVGalaxyGenerator::KVGalaxyGenerator(CCGMapDb& mapDb, sg::SGArray* regions) : m_db(mapDb), m_regions(regions)
{
    m_regions->retain();
}

KVGalaxyGenerator::~KVGalaxyGenerator()
{
    // Balances the retain that buildTables makes for each roller.
    for (KVEWeightedRoller* roller : m_tables) {
        roller->release();
    }
    m_regions->release();
}

void KVGalaxyGenerator::phase(const char* name)
{
    if (m_phaseHook) {
        m_phaseHook(name);
    }
}

// A linear search that returns null for an unknown id; checkData relies on that to detect a
// lacking story region.
const KVERegionModel* KVGalaxyGenerator::regionById(int id) const
{
    for (sg::SGObject* object : *m_regions) {
        const auto* region = static_cast<const KVERegionModel*>(object);
        if (region->getId() == id) {
            return region;
        }
    }
    return nullptr;
}

void KVGalaxyGenerator::generate(int version, int quadrantCount, int density, int seedNumber)
{
    // Declared before anything that can throw, so its destructor covers failures of checkData as
    // well as those of the stages.
    ClockReseed reseed;
    // Each version other than 2 is treated as 1, so later code needs to test only for 2.
    m_version = version == 2 ? 2 : 1;
    m_quadrantCount = quadrantCount;
    m_density = density;
    // The placement results are emptied so that one generator object can run again without regions
    // of the previous galaxy.
    m_activeQuadrants.clear();
    m_placedOrder.clear();
    m_placed.clear();
    // The cast wraps a negative seed instead of rejecting it, so -1 seeds with 4294967295. The
    // state is set before the first draw of placement; checkData draws nothing.
    setRandomState(static_cast<uint32_t>(seedNumber));

    checkData(quadrantCount);
    phase("placement");
    placeQuadrants();
    phase("planets");
    // The tables are built per run because their weights depend on the version, and they must be
    // ready before makePlanets rolls on them.
    buildTables();
    makePlanets();
    phase("routes");
    writeRoutes();
    phase("story");
    makeCapitalsAndStoryPlaces();
}

// Runs before the first quadrant is opened, so data found unusable here stops the run before any
// of the stages writes to the map.
void KVGalaxyGenerator::checkData(int quadrantCount)
{
    if (quadrantCount < 2) {
        throw KVGalaxyGenerationError("A galaxy needs at least two quadrants.");
    }
    for (int id : {kFirstRegion, kCoreRegion, kLastRegion}) {
        if (regionById(id) == nullptr) {
            throw KVGalaxyGenerationError("The region data lacks story region " + std::to_string(id) + ".");
        }
    }
    // The first and last quadrants take regions 44 and 46, so the pool has to cover the rest. A
    // galaxy of 20 quadrants needs 18 pool regions: 17 counted here and region 45.
    int pool = 0;
    for (sg::SGObject* object : *m_regions) {
        const auto* region = static_cast<const KVERegionModel*>(object);
        const int id = region->getId();
        if (id != kFirstRegion && id != kCoreRegion && id != kLastRegion && region->getRespawn() != 2) {
            ++pool;
        }
    }
    // Region 45 joins the pool whatever its respawn value.
    if (pool + 1 < quadrantCount - 2) {
        throw KVGalaxyGenerationError("The region data holds too few regions for " + std::to_string(quadrantCount) +
                                      " quadrants.");
    }
    sg::SGArray* factions = m_db.readMapFactionsUpTo();
    // Placement gives the first faction to the first quadrant and takes remainders by the faction
    // count, so an empty list would break both.
    if (factions->count() == 0) {
        throw KVGalaxyGenerationError("The map template holds no factions.");
    }
    // The purge value is a position in the faction list counted from one, with 0 for none. With 9
    // factions 9 is the last usable value, because placeQuadrants subtracts one before indexing.
    for (sg::SGObject* object : *m_regions) {
        const int purge = static_cast<const KVERegionModel*>(object)->getRestorePurge();
        if (purge < 0 || purge > static_cast<int>(factions->count())) {
            throw KVGalaxyGenerationError("A region names a faction position the map template lacks.");
        }
    }
    // The value -1 selects the quadrants not yet active, and each quadrant of the galaxy uses up
    // one of them.
    if (static_cast<int>(m_db.readMapQuadrantsByActive(-1)->count()) < quadrantCount) {
        throw KVGalaxyGenerationError("The map template holds too few quadrants for " +
                                      std::to_string(quadrantCount) + " quadrants.");
    }
}

// Opens quadrants by a random walk over the template's gates. The walk starts in a random
// quadrant, follows inactive gates and gives each newly reached quadrant the next region of the
// pool, a faction and a name. It ends when the requested number is active.
void KVGalaxyGenerator::placeQuadrants()
{
    std::vector<const KVERegionModel*> regionList;
    for (sg::SGObject* object : *m_regions) {
        regionList.push_back(static_cast<const KVERegionModel*>(object));
    }
    // This list stays complete and serves later stages too, whereas factionsB below is a working
    // copy that shrinks as factions are handed out.
    m_factionsA.clear();
    for (sg::SGObject* object : *m_db.readMapFactionsUpTo()) {
        m_factionsA.push_back(static_cast<KVEMapFactionModel*>(object)->getId());
    }
    std::vector<int> factionsB;
    for (sg::SGObject* object : *m_db.readMapFactionsUpTo()) {
        factionsB.push_back(static_cast<KVEMapFactionModel*>(object)->getId());
    }
    std::vector<int> inactive;
    for (sg::SGObject* object : *m_db.readMapQuadrantsByActive(-1)) {
        inactive.push_back(static_cast<KVEMapQuadrantModel*>(object)->getId());
    }

    // The respawn-1 regions are shuffled to the head of the pool.
    std::vector<const KVERegionModel*> headRegions;
    const KVERegionModel* region45 = nullptr;
    const KVERegionModel* region46 = nullptr;
    const KVERegionModel* region44 = nullptr;
    // Walks backwards so that erasing an entry does not shift those still to be visited. The test
    // decrements after comparing, which lets the unsigned index visit 0 and then stop. The story
    // regions are noted before the erasing, so they are found even with a respawn value of 2.
    for (auto it = regionList.size(); it-- > 0;) {
        const KVERegionModel* region = regionList[it];
        if (region->getId() == kFirstRegion) {
            region44 = region;
        } else if (region->getId() == kCoreRegion) {
            region45 = region;
        } else if (region->getId() == kLastRegion) {
            region46 = region;
        }
        if (region->getRespawn() == 1) {
            headRegions.push_back(region);
            regionList.erase(regionList.begin() + static_cast<long>(it));
        } else if (region->getRespawn() == 2) {
            regionList.erase(regionList.begin() + static_cast<long>(it));
        }
    }
    std::vector<const KVERegionModel*> pool;
    // Shuffles by drawing without replacement: a random entry moves to the pool and leaves the
    // source, so each region is moved once.
    while (!headRegions.empty()) {
        const auto i = static_cast<std::size_t>(randomBelow(static_cast<int>(headRegions.size())));
        pool.push_back(headRegions[i]);
        headRegions.erase(headRegions.begin() + static_cast<long>(i));
    }
    // Remembers the slot of region 45. The filter below needs the position because the same
    // pointer may also stand elsewhere in the pool.
    const std::size_t coreAt = pool.size();
    pool.push_back(region45);
    while (!regionList.empty()) {
        const auto i = static_cast<std::size_t>(randomBelow(static_cast<int>(regionList.size())));
        pool.push_back(regionList[i]);
        regionList.erase(regionList.begin() + static_cast<long>(i));
    }
    // Story regions whose respawn value is not 2 would enter the pool a second
    // time: each holds one quadrant only, so only the entry of region 45 stays.
    std::vector<const KVERegionModel*> kept;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const KVERegionModel* r = pool[i];
        if (i == coreAt || (r != region44 && r != region45 && r != region46)) {
            kept.push_back(r);
        }
    }
    pool.swap(kept);
    if (static_cast<int>(pool.size()) < m_quadrantCount - 2) {
        throw KVGalaxyGenerationError("The region pool holds too few regions for the galaxy.");
    }

    // Names are taken in sequence from a random start. The index also moves on when a step ends in
    // a quadrant that is already active, so the names in a finished galaxy can have gaps in the
    // sequence.
    int nameIndex = randomBelow(228);
    auto nextName = [&]() {
        const char* name =
            m_version == 2 ? makeGeneratedQuadrantNameV2(nameIndex) : makeGeneratedQuadrantName(nameIndex);
        ++nameIndex;
        return std::string(name);
    };

    // The start is drawn from all inactive quadrants and gets region 44, the first faction and a
    // fixed name. It is recorded by hand because the walk below records only quadrants it reaches
    // through a gate.
    const auto first = static_cast<std::size_t>(randomBelow(static_cast<int>(inactive.size())));
    const int firstQuadrant = inactive[first];
    inactive.erase(inactive.begin() + static_cast<long>(first));
    m_activeQuadrants.push_back(firstQuadrant);
    m_placed[kFirstRegion] = region44;
    m_placedOrder.push_back(kFirstRegion);
    m_db.activateMapQuadrant(firstQuadrant, kFirstRegion, m_factionsA[0], "Farfallen Rim");

    // The reserve of factions for when factionsB is used up. It starts at the second faction, as
    // the first already holds the starting quadrant: factions A, B, C and five quadrants give B,
    // C, A, B, C.
    std::vector<int> factionCycle;
    for (int i = 0; i < m_quadrantCount; ++i) {
        factionCycle.push_back(m_factionsA[static_cast<std::size_t>(i + 1) % m_factionsA.size()]);
    }

    int current = firstQuadrant;
    int steps = 0;
    long walked = 0;
    while (static_cast<int>(m_activeQuadrants.size()) < m_quadrantCount) {
        // Counts jumps as well as gates followed and returns to 0 with each placed quadrant, so
        // only a long stretch without progress ends the run.
        if (++walked > kWalkStepsWithoutPlacing) {
            throw KVGalaxyGenerationError("The map template's gates do not reach " + std::to_string(m_quadrantCount) +
                                          " quadrants.");
        }
        sg::SGArray* gates = m_db.readMapGatesInactiveOfQuadrant(current);
        // After as many gates as the density allows, or at a dead end, the walk resumes from a
        // random active quadrant. With a density of 3 it follows three gates and then jumps, so a
        // low density branches often and a high one draws longer chains.
        if (gates->count() == 0 || steps >= m_density) {
            const int pick = randomBelow(static_cast<int>(m_activeQuadrants.size()));
            current = m_activeQuadrants[static_cast<std::size_t>(pick)];
            steps = 0;
            continue;
        }
        ++steps;
        auto* gate = static_cast<KVEMapGateModel*>(gates->objectAtIndex(
            static_cast<unsigned int>(randomBelow(static_cast<int>(gates->count())))));
        // The gate opens even if it leads to a quadrant that is already active, which adds a loop
        // to the network. Once active it should not be offered again, as the walk asks for
        // inactive gates only.
        m_db.activateMapGate(gate->getId());

        // The last quadrant takes region 46 from outside the pool. Evaluating the pool's front
        // only for the others keeps this valid when the pool has been emptied just before the end.
        const bool last = static_cast<int>(m_activeQuadrants.size()) + 1 == m_quadrantCount;
        const KVERegionModel* region = last ? region46 : pool.front();

        // Notes which list the faction came from, so that it is removed only if the quadrant is
        // really placed.
        enum class Source { None, B, Cycle } source = Source::None;
        int faction = 0;
        // A region's own faction position comes first, then a faction not handed out yet, then the
        // cycle. A position of 3 means index 2 of the full list.
        if (region->getRestorePurge() != 0) {
            faction = m_factionsA[static_cast<std::size_t>(region->getRestorePurge() - 1)];
        } else if (!factionsB.empty()) {
            faction = factionsB[static_cast<std::size_t>(randomBelow(static_cast<int>(factionsB.size())))];
            source = Source::B;
        } else {
            faction = factionCycle.empty()
                          ? 0
                          : factionCycle[static_cast<std::size_t>(randomBelow(static_cast<int>(factionCycle.size())))];
            source = Source::Cycle;
        }
        // Id 0 stands for no faction, so a quadrant that drew it gets a random one from the full
        // list. Clearing the source keeps both working lists as they are.
        if (faction == 0) {
            faction = m_factionsA[static_cast<std::size_t>(randomBelow(static_cast<int>(m_factionsA.size())))];
            source = Source::None;
        }

        std::string name;
        if (region->getId() == kCoreRegion) {
            name = "Alzean Core";
        } else if (region->getId() == kLastRegion) {
            name = "Cirm Sector";
        } else {
            name = nextName();
        }

        // A gate lists its two ends in either order, so the far end is whichever differs from the
        // current quadrant.
        const int other = gate->getQuadrant1_id() == current ? gate->getQuadrant2_id() : gate->getQuadrant1_id();
        // Everything a placement uses up is settled inside this block. If the far end is active
        // already, the region stays at the front of the pool and the faction stays in its list for
        // the next step.
        if (m_db.readMapQuadrant(other)->getActive() == -1) {
            m_db.activateMapQuadrant(other, region->getId(), faction, name);
            m_activeQuadrants.push_back(other);
            walked = 0;
            removeFirst(inactive, other);
            if (region->getTrapRating() > 0) {
                m_db.insertMapResourceQuadrant(other, region->getTrapRating());
            }
            // The insertion fails for a region id that is already recorded, which keeps
            // m_placedOrder free of duplicates and in order of first placement.
            if (m_placed.emplace(region->getId(), region).second) {
                m_placedOrder.push_back(region->getId());
            }
            // The last quadrant did not take its region from the pool, so there is no entry to
            // drop.
            if (!last) {
                pool.erase(pool.begin());
            }
            if (source == Source::B) {
                removeFirst(factionsB, faction);
            } else if (source == Source::Cycle) {
                removeFirst(factionCycle, faction);
            }
        }
        // The walk moves on through the gate whether or not a quadrant was placed, so it can cross
        // known ground to reach new gates.
        current = other;
    }
}

void KVGalaxyGenerator::buildTables()
{
    for (KVEWeightedRoller* roller : m_tables) {
        roller->release();
    }
    m_tables.clear();
    // Rollers are appended in the order of the table constants, so the roller of table t stands at
    // index t. Each is retained here and released by the next build or the destructor.
    for (int t = 0; t < kGalaxyTableCount; ++t) {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        roller->retain();
        for (const auto& [id, weight] : galaxyTableEntries(m_version, t)) {
            roller->setWeight(id, weight);
        }
        m_tables.push_back(roller);
    }
}

// Creates one planet per world of the active quadrants, then its zones. General rolls come first,
// fixed-world overrides next and the insert last, because the zones need the id the insert
// returns.
void KVGalaxyGenerator::makePlanets()
{
    m_zoneNameIndex = randomBelow(227);
    m_planetNameIndex = randomBelow(371);
    sg::SGArray* worlds = m_db.readRegionMapWorldsOfActiveQuadrants();
    // Held for the whole loop, as the body keeps calling the database. The small guard gives it
    // back on a throw as well.
    worlds->retain();
    struct Release {
        sg::SGArray* a;
        ~Release() { a->release(); }
    } keep{worlds};

    for (sg::SGObject* object : *worlds) {
        const auto* world = static_cast<KVERegionMapWorldModel*>(object);
        KVEMapPlanetModel* planet = KVEMapPlanetModel::create();
        planet->setWorldId(world->getWorldId());
        planet->setRegionId(world->getRegionId());
        planet->setName(m_version == 2 ? makeGeneratedPlanetNameV2(m_planetNameIndex)
                                       : makeGeneratedPlanetName(m_planetNameIndex));
        ++m_planetNameIndex;
        planet->setSize(table(kTableSize)->roll());
        planet->setAtmosphere(table(kTableAtmosphere)->roll());
        const int rolledType = table(kTablePlanetType)->roll();
        planet->setType(airlessPlanetType(m_version, planet->getAtmosphere(), rolledType));
        // Uses the rolled type, not the one after the airless mapping. Atmosphere 2 with a rolled
        // type of 8 gives 4 + 3 plus 0 to 2, so 7 to 9, although version 2 stores that planet as
        // type 2. The cap of 10 keeps the population formula of the generated zones at 2 or more.
        int danger = std::min(10, std::abs(6 - planet->getAtmosphere()) + randomBelow(3) + std::abs(5 - rolledType));
        int faction = world->getFactionId();
        // Drawn for each world, also where it cannot matter, so the sequence does not depend on
        // the world id. A value of 6 to 10 replaces the faction, but worlds 1 and 2 keep the one
        // their row gives.
        const int d = randomBelow(10) + 1;
        if (d >= 6 && world->getWorldId() > 2) {
            faction = m_factionsA[static_cast<std::size_t>(randomBelow(static_cast<int>(m_factionsA.size())))];
        }
        const int regionId = world->getRegionId();
        for (const FixedWorld& fixed : kFixedWorlds) {
            if (fixed.region != regionId || fixed.worldId != world->getWorldId()) {
                continue;
            }
            if (fixed.type == 0) {
                // The final branch means region 46 because kFixedWorlds lists only these three
                // regions. Adding rows for another region would send it to that table too.
                const int typeTable = regionId == kFirstRegion  ? kTableRegion44Type
                                      : regionId == kCoreRegion ? kTableRegion45Type
                                                                : kTableRegion46Type;
                planet->setType(table(typeTable)->roll());
            } else {
                planet->setType(fixed.type);
            }
            if (fixed.name != nullptr) {
                planet->setName(fixed.name);
            }
            if (fixed.faction >= 0) {
                faction = fixed.faction;
            }
            if (fixed.danger >= 0) {
                danger = fixed.danger;
            }
        }
        planet->setDanger(danger);
        planet->setFactionId(faction);
        const int planetId = m_db.insertMapPlanet(planet);

        const int worldId = world->getWorldId();
        // The ranges match the worlds that have rows in kFixedZones. The remaining worlds of
        // regions 45 and 46 get generated zones even though kFixedWorlds lists some of them.
        const bool fixedZones = (regionId == kFirstRegion && worldId >= 1 && worldId <= 12) ||
                                ((regionId == kCoreRegion || regionId == kLastRegion) && worldId >= 1 && worldId <= 5);
        if (fixedZones) {
            makeFixedZones(regionId, worldId, planetId);
        } else {
            makeGeneratedZones(planet, planetId);
        }
    }
}

void KVGalaxyGenerator::makeFixedZones(int regionId, int worldId, int planetId)
{
    for (const FixedZone& fixed : kFixedZones) {
        if (fixed.region != regionId || fixed.worldId != worldId) {
            continue;
        }
        KVEMapZoneModel* z = KVEMapZoneModel::create();
        z->setPlanetId(planetId);
        z->setZoneStoryId(fixed.storyId);
        z->setName(fixed.name);
        z->setFactionId(fixed.faction);
        z->setZoneType(fixed.type);
        // The rating arrays of both kinds share one field, so this branch has to agree with the
        // layout described at FixedZone.
        if (fixed.type == kWilderness) {
            z->setExplorerRating(fixed.r[0]);
            z->setGatherRating(fixed.r[1]);
            z->setCacheRating(fixed.r[2]);
            z->setRichnessRating(fixed.r[3]);
            z->setDangerRating(fixed.r[4]);
        } else {
            z->setEconRating(fixed.r[0]);
            z->setStarportRating(fixed.r[1]);
            z->setMilitaryRating(fixed.r[2]);
            z->setGovRating(fixed.r[3]);
            z->setSpiceRating(fixed.r[4]);
            z->setLawType(fixed.r[5]);
            z->setPopulationRating(fixed.r[6]);
        }
        // Only settlement rows set a population, so the faction bonus is meant for them.
        // "Righteous Fallen" with faction 10 goes from starport 0 to the floor of 6 and from law
        // 10 to 11, and clampRatings then has the final word.
        if (z->getPopulationRating() > 0) {
            applyFactionZoneBonus(z);
        }
        z->clampRatings();
        m_db.insertMapZone(z);
    }
}

int KVGalaxyGenerator::rollFirstZoneType(int profile)
{
    static const int kProfileTables[] = {kTableProfile1, kTableProfile2, kTableProfile3, kTableProfile4,
                                         kTableProfile5, kTableProfile6, kTableProfile7};
    // The die is rolled even if the region has no usable profile. A roll of 3 or less takes the
    // default table; a higher one takes the table of profile 1 to 7.
    const int t = rollDie(10);
    if (t > 3 && profile >= 1 && profile <= 7) {
        return table(kProfileTables[profile - 1])->roll();
    }
    return table(kTableDefaultZone)->roll();
}

// Wilderness and stations have their own name makers, and the other types count as settlements
// named after a faction. One index serves all three kinds and advances with each zone, and a null
// name becomes an empty string.
std::string KVGalaxyGenerator::zoneName(int zoneType, int planetType, int factionId)
{
    const char* name = nullptr;
    if (zoneType == kWilderness) {
        name = makeGeneratedZoneName(m_zoneNameIndex, planetType);
    } else if (zoneType == kStation) {
        name = makeGeneratedStationName(m_zoneNameIndex);
    } else {
        name = makeGeneratedSettlementName(m_zoneNameIndex, factionId);
    }
    ++m_zoneNameIndex;
    return name != nullptr ? std::string(name) : std::string();
}

// Completes the first zone of a planet for its population. For settlements it sets law, military
// and government, and leaves the economy and spice chosen by the caller. Population 0 clears all
// settlement ratings and the faction and makes the zone a wilderness.
void KVGalaxyGenerator::fillFirstZoneRatings(KVEMapZoneModel* z, int pop, int danger)
{
    switch (std::min(pop, 10)) {
    case 0:
        z->setStarportRating(0);
        z->setLawType(0);
        z->setMilitaryRating(0);
        z->setGovRating(0);
        z->setEconRating(0);
        z->setSpiceRating(0);
        z->setFactionId(0);
        // Danger lowers what a wilderness yields, with 1 as the least: a roll of 4 at danger 10
        // gives -6 and is stored as 1.
        z->setCacheRating(std::max(1, rollDie(18) - danger));
        z->setGatherRating(std::max(1, rollDie(18) - danger));
        z->setExplorerRating(std::max(1, rollDie(18) - danger));
        z->setRichnessRating(std::max(1, rollDie(18) - danger));
        z->setDangerRating(std::max(1, rollDie(danger + 10)));
        z->setZoneType(kWilderness);
        break;
    case 1:
        z->setStarportRating(1);
        z->setLawType(rollDie(3));
        z->setMilitaryRating(rollDie(3));
        z->setGovRating(rollDie(3));
        break;
    case 2:
        z->setLawType(rollDie(4));
        z->setMilitaryRating(rollDie(3) + 1);
        z->setGovRating(rollDie(3) + 1);
        break;
    case 3:
        z->setLawType(rollDie(4) + 2);
        z->setMilitaryRating(rollDie(4) + 1);
        z->setGovRating(rollDie(4) + 1);
        break;
    case 4:
        z->setLawType(rollDie(4) + 3);
        z->setMilitaryRating(rollDie(4) + 2);
        z->setGovRating(rollDie(4) + 3);
        break;
    case 5:
        z->setLawType(rollDie(4) + 4);
        z->setMilitaryRating(rollDie(4) + 3);
        z->setGovRating(rollDie(4) + 3);
        break;
    case 6:
        z->setLawType(rollDie(4) + 5);
        z->setMilitaryRating(rollDie(4) + 4);
        z->setGovRating(rollDie(4) + 4);
        break;
    case 7:
        z->setLawType(rollDie(5) + 5);
        z->setMilitaryRating(rollDie(4) + 5);
        z->setGovRating(rollDie(5) + 4);
        break;
    case 8:
        z->setLawType(rollDie(5) + 5);
        z->setMilitaryRating(rollDie(5) + 5);
        z->setGovRating(rollDie(6) + 4);
        break;
    case 9:
        z->setLawType(rollDie(5) + 5);
        z->setMilitaryRating(rollDie(4) + 6);
        z->setGovRating(rollDie(6) + 4);
        break;
    default:
        z->setLawType(rollDie(5) + 5);
        z->setMilitaryRating(rollDie(4) + 6);
        z->setGovRating(rollDie(5) + 5);
        break;
    }
}

// The counterpart for the second zone, driven by a table instead of cases. It sets all six
// settlement ratings, and a population of 0 or less turns the zone into a wilderness whatever type
// the caller gave it.
void KVGalaxyGenerator::fillSecondZoneRatings(KVEMapZoneModel* z, int pop, int danger)
{
    // law, military, gov, econ, spice, starport: die and bonus per column.
    struct Row {
        // Marks the populations of 1 to 4, whose zone loses its faction.
        int faction0;
        // Six columns of die size and bonus, in the order in which the results are assigned below
        // the loop.
        int dice[6][2];
    };
    static const Row kRows[] = {
        {1, {{3, 0}, {3, 0}, {3, 0}, {4, 1}, {4, 0}, {2, 1}}},  // pop 1
        {1, {{4, 0}, {3, 1}, {3, 1}, {6, 1}, {6, 1}, {3, 1}}},
        {1, {{4, 2}, {4, 1}, {4, 1}, {6, 2}, {6, 2}, {3, 1}}},
        {1, {{4, 3}, {4, 2}, {4, 3}, {6, 2}, {6, 2}, {3, 2}}},
        {0, {{4, 4}, {4, 3}, {4, 3}, {5, 2}, {4, 1}, {6, 2}}},
        {0, {{4, 4}, {4, 3}, {4, 4}, {5, 2}, {4, 1}, {6, 2}}},
        {0, {{4, 4}, {4, 4}, {4, 5}, {6, 2}, {5, 1}, {6, 2}}},
        {0, {{4, 5}, {4, 4}, {5, 5}, {7, 2}, {5, 2}, {6, 2}}},
        {0, {{4, 5}, {5, 4}, {5, 5}, {7, 3}, {6, 2}, {6, 3}}},
        {0, {{4, 5}, {5, 5}, {5, 5}, {6, 4}, {6, 4}, {6, 3}}},  // pop 10 and above
    };
    if (pop <= 0) {
        z->setFactionId(0);
        z->setLawType(0);
        z->setMilitaryRating(0);
        z->setGovRating(0);
        z->setEconRating(0);
        z->setSpiceRating(0);
        z->setStarportRating(0);
        // Danger does not exceed 10 on the planets made here, so the die keeps at least 8 sides.
        z->setCacheRating(rollDie(18 - danger));
        z->setGatherRating(rollDie(18 - danger));
        z->setExplorerRating(rollDie(18 - danger));
        z->setRichnessRating(rollDie(18 - danger));
        z->setDangerRating(rollDie(danger + 10));
        z->setZoneType(kWilderness);
        return;
    }
    // Row 0 stands for population 1, hence the subtraction. Population 3 reads row 2, whose law
    // column {4, 2} means a roll of a four-sided die plus 2.
    const Row& row = kRows[std::min(pop, 10) - 1];
    if (row.faction0 != 0) {
        z->setFactionId(0);
    }
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = rollDie(row.dice[i][0]) + row.dice[i][1];
    }
    z->setLawType(v[0]);
    z->setMilitaryRating(v[1]);
    z->setGovRating(v[2]);
    z->setEconRating(v[3]);
    z->setSpiceRating(v[4]);
    z->setStarportRating(v[5]);
}

// Gives a planet its first zone and, depending on its size, perhaps a second. The types and
// populations are settled before the ratings, because the ratings, names and bonuses build on
// them. A planet none of whose zones has a faction loses its own.
void KVGalaxyGenerator::makeGeneratedZones(const KVEMapPlanetModel* planet, int planetId)
{
    const int danger = planet->getDanger();
    const int atmosphere = planet->getAtmosphere();
    const int type = planet->getType();
    const auto placed = m_placed.find(planet->getRegionId());
    // The profile comes from the region recorded during placement; 0 makes rollFirstZoneType use
    // the default table.
    const int profile = placed != m_placed.end() && placed->second != nullptr ? placed->second->getRespawnDice() : 0;
    const bool v2 = m_version == 2;

    KVEMapZoneModel* z = KVEMapZoneModel::create();
    z->setPlanetId(planetId);
    z->setFactionId(planet->getFactionId());
    // With danger between 0 and 10 this lies between 2 and 12. Danger 3 gives a population of 9
    // and an economy of 9 plus a roll of a nine-sided die.
    int pop = 12 - danger;
    int econ = rollDie(pop) + pop;
    if ((atmosphere >= 5 && atmosphere <= 7) || (v2 && pop > 8)) {
        econ += rollDie(5);
    }
    z->setEconRating(econ);
    // The cap follows the economy roll on purpose of order: a version 2 planet with danger 1 still
    // computes its economy from 11 before its population becomes 10.
    if (v2 && pop > 10) {
        pop = 10;
    }
    z->setZoneType(rollFirstZoneType(profile));
    // Planets of types 11 and 12 carry stations with a population of their own, independent of
    // danger. Version 2 lets a rolled wilderness stand, while version 1 replaces it as well.
    if (type == 11 || type == 12) {
        if (!v2) {
            z->setZoneType(kStation);
            pop = rollDie(4) + 3;
        } else if (z->getZoneType() != kWilderness) {
            z->setZoneType(kStation);
            pop = rollDie(7) + 3;
        }
    }
    if (v2) {
        if (type == 1 && z->getZoneType() == 2) {
            z->setZoneType(3);
        } else if (type == 8 && z->getZoneType() == 3) {
            z->setZoneType(2);
        }
    }
    // Uses the population after the station change. Population 9 with an economy of 14 gives spice
    // 9 and starport 10; from 3 to 7 both would be 7.
    if (pop > 7) {
        z->setSpiceRating(std::min(econ / 2 + 2, 10));
        z->setStarportRating(std::min(econ / 2 + 3, 10));
    } else if (pop > 2) {
        z->setSpiceRating(std::min(econ / 2, 10));
        z->setStarportRating(std::min(econ / 2, 10));
    }
    // Has to precede fillFirstZoneRatings, which takes population 0 as the sign to clear the
    // settlement ratings and roll the wilderness ones.
    if (z->getZoneType() == kWilderness) {
        pop = 0;
    }
    z->setPopulationRating(pop);
    fillFirstZoneRatings(z, pop, danger);
    // Zones of type 8 are limited to law 3 first, so the following reroll for high spice combined
    // with high law cannot touch them. The faction bonus comes later and can still raise the law
    // again.
    if (z->getZoneType() == 8) {
        z->setLawType(std::min(z->getLawType(), 3));
    }
    if (z->getSpiceRating() > 7 && z->getLawType() > 7) {
        z->setLawType(rollDie(3) + 4);
    }
    z->setName(zoneName(z->getZoneType(), type, z->getFactionId()));
    if (pop > 0) {
        applyFactionZoneBonus(z);
    }
    z->clampRatings();
    // Type 7 needs a population of at least 5 and a faction; otherwise the zone becomes type 1.
    // The name made earlier still fits, since both types are named as settlements.
    if (z->getZoneType() == 7 && (pop < 5 || z->getFactionId() == 0)) {
        z->setZoneType(1);
    }
    m_db.insertMapZone(z);
    // Taken after all corrections, so the second zone is compared with the type and faction that
    // were actually stored.
    const int firstType = z->getZoneType();
    const int firstFaction = z->getFactionId();

    const int t = rollDie(10);
    static const int kSecondZoneThreshold[] = {0, 0, 4, 5, 6, 10};
    const int size = planet->getSize();
    // A second zone appears only for a roll below the threshold. In version 2 sizes 1 and 2 have 0
    // and so get none, and size 5 has 10, which fails only on a 10. In version 1 size 3 has a
    // threshold of 5.
    const int threshold = v2 ? (size >= 1 && size <= 5 ? kSecondZoneThreshold[size] : 0) : size + 2;
    if (t >= threshold) {
        if (firstFaction == 0) {
            m_db.clearMapPlanetFaction(planetId);
        }
        return;
    }
    KVEMapZoneModel* z2 = KVEMapZoneModel::create();
    z2->setPlanetId(planetId);
    z2->setFactionId(planet->getFactionId());
    // Danger eats into the roll: 10 at danger 8 leaves 2, and a result below 0 counts as 0.
    int pop2 = std::max(0, rollDie(12) - danger);
    z2->setEconRating(atmosphere == 5 || atmosphere == 6 ? 2 * pop2 : pop2);
    int type2 = table(kTableSecondZone)->roll();
    if (v2) {
        // Version 2 wants two different types. The table holds nine of them, so a redraw can
        // succeed for each first type.
        while (type2 == firstType) {
            type2 = table(kTableSecondZone)->roll();
        }
        if ((firstType == 4 && type2 == 3) || (firstType == 3 && type2 == 4)) {
            type2 = kWilderness;
        } else if (firstType == 1 && type2 == 7) {
            type2 = 8;
        } else if (firstType == 7 && type2 == 1) {
            type2 = kStation;
        }
        // Comes after the pair rules so that it overrides them: from planet type 10 upwards the
        // second zone is a wilderness. Version 1 applies this to types 11 and 12 only.
        if (type >= 10) {
            type2 = kWilderness;
        }
    } else {
        // Version 1 has no redraw and merges the pair instead: a first zone of type 4 with a drawn
        // 3 gives a second zone of type 4.
        if (firstType == 4 && type2 == 3) {
            type2 = 4;
        } else if (firstType == 3 && type2 == 4) {
            type2 = 3;
        } else if (firstType == 1 && type2 == 1) {
            type2 = 8;
        } else if (firstType == 7 && type2 == 7) {
            type2 = kStation;
        }
        if (type == 11 || type == 12) {
            type2 = kWilderness;
        }
    }
    z2->setZoneType(type2);
    // The type now sets the population: none for a wilderness, and a fresh roll plus 3 for a
    // station, whatever danger left of the earlier roll.
    if (type2 == kWilderness) {
        pop2 = 0;
    } else if (type2 == kStation) {
        pop2 = rollDie(4) + 3;
    }
    z2->setPopulationRating(pop2);
    z2->setSpiceRating(pop2 / 2);
    z2->setStarportRating(z2->getEconRating() / 2);
    // A settlement type whose population fell to 0 also becomes a wilderness here. That is why the
    // later steps read the type from the zone and not from type2, and why the name is made last.
    fillSecondZoneRatings(z2, pop2, danger);
    if (z2->getZoneType() == 8) {
        z2->setLawType(std::min(z2->getLawType(), 3));
    }
    if (z2->getZoneType() == 7 && (pop2 < 5 || z2->getFactionId() == 0)) {
        z2->setZoneType(1);
    }
    if (pop2 > 0) {
        applyFactionZoneBonus(z2);
    }
    z2->clampRatings();
    z2->setName(zoneName(z2->getZoneType(), type, firstFaction));
    m_db.insertMapZone(z2);
    // The planet keeps its faction as long as one of its two zones has one.
    if (z2->getFactionId() == 0 && firstFaction == 0) {
        m_db.clearMapPlanetFaction(planetId);
    }
}

// Stores the path length for each pair of active quadrants, once in each direction. It runs after
// placement because it needs the final set of open gates.
void KVGalaxyGenerator::writeRoutes()
{
    struct Quadrant {
        int id;
        int faction;
    };
    std::vector<Quadrant> active;
    for (sg::SGObject* object : *m_db.readMapQuadrantsByActive(1)) {
        const auto* q = static_cast<KVEMapQuadrantModel*>(object);
        active.push_back({q->getId(), q->getFactionId()});
    }
    // The gates no longer change: each quadrant's neighbours are read once.
    std::map<int, std::vector<int>> neighbourCache;
    const QuadrantNeighbours fromDb = mapDbNeighbours(m_db);
    const QuadrantNeighbours cached = [&](int id) -> std::vector<int> {
        auto found = neighbourCache.find(id);
        if (found == neighbourCache.end()) {
            found = neighbourCache.emplace(id, fromDb(id)).first;
        }
        return found->second;
    };
    // One breadth-first search from each quadrant gives its hops to every
    // other: the same counts as a search per pair, at a fraction of the cost.
    // Past the search's depth limit the search per pair decides.
    constexpr int kSearchedDepth = 99;
    std::map<int, std::map<int, int>> hops;
    // Searches once per starting quadrant and keeps the result. The returned reference stays valid
    // while other starts are added, because a std::map does not move its elements.
    auto hopsFrom = [&](int start) -> const std::map<int, int>& {
        auto found = hops.find(start);
        if (found != hops.end()) {
            return found->second;
        }
        std::map<int, int>& reached = hops[start];
        reached[start] = 0;
        std::vector<int> frontier{start};
        for (int depth = 1; !frontier.empty() && depth <= kSearchedDepth; ++depth) {
            std::vector<int> next;
            for (const int id : frontier) {
                for (const int neighbour : cached(id)) {
                    // Insertion succeeds only on the first visit, so a quadrant keeps its smallest
                    // depth and is expanded once, which also ends the search on loops.
                    if (reached.emplace(neighbour, depth).second) {
                        next.push_back(neighbour);
                    }
                }
            }
            frontier.swap(next);
        }
        return reached;
    };
    // The result counts the quadrants on the path, not the gates: direct neighbours are one hop
    // apart and give 2. A target that was not reached, or only at the depth limit, goes to
    // quadrantPathLength.
    auto pathLength = [&](int target, int start) {
        const std::map<int, int>& reached = hopsFrom(start);
        const auto found = reached.find(target);
        if (found != reached.end() && found->second < kSearchedDepth) {
            return found->second + 1;
        }
        return quadrantPathLength(target, start, cached);
    };
    std::set<long> done;
    // One object is refilled for each row. The second insert of a pair changes only the ends and
    // their factions, so the jump count and cost carry over from the first.
    KVEMapRouteDistanceModel* route = KVEMapRouteDistanceModel::create();
    for (const Quadrant& a : active) {
        for (const Quadrant& b : active) {
            if (a.id == b.id) {
                continue;
            }
            const Quadrant& lo = a.id < b.id ? a : b;
            const Quadrant& hi = a.id < b.id ? b : a;
            // The nested loops meet each pair twice, and this key lets the second meeting be
            // skipped. Quadrants 12 and 45 give 12045 in either order; keys stay distinct as long
            // as ids are below 1000.
            const long key = static_cast<long>(lo.id) * 1000 + hi.id;
            if (!done.insert(key).second) {
                continue;
            }
            const int jumps = pathLength(lo.id, hi.id);
            route->setJumpCount(jumps);
            route->setJumpCost(0);
            route->setQuadrant1_id(lo.id);
            route->setQuadrant2_id(hi.id);
            route->setFaction1_id(lo.faction);
            route->setFaction2_id(hi.faction);
            m_db.insertMapRouteDistance(route);
            route->setQuadrant1_id(hi.id);
            route->setQuadrant2_id(lo.id);
            route->setFaction1_id(hi.faction);
            route->setFaction2_id(lo.faction);
            m_db.insertMapRouteDistance(route);
        }
    }
}

// Collects the story ids this generator hands out: 200 and 201 for the pair of wildernesses, 1 to
// 9 for faction capitals, and those of both tables. An id in both, such as 6104, is held once. A
// story id assigned elsewhere in the generator has to be added here by hand.
std::set<int> KVGalaxyGenerator::storyZoneIds()
{
    std::set<int> ids{200, 201};
    for (int faction = 1; faction <= 9; ++faction) {
        ids.insert(faction);
    }
    for (const FixedZone& fixed : kFixedZones) {
        ids.insert(fixed.storyId);
    }
    for (const StoryPlace& place : kStoryPlaces) {
        ids.insert(place.storyId);
    }
    return ids;
}

// Works in three passes: capitals, a pair of wildernesses, then the story places. The order
// matters because the second pass accepts only zones without a story id, and the third may rename
// a zone or planet that the first has named.
void KVGalaxyGenerator::makeCapitalsAndStoryPlaces()
{
    for (int faction : m_factionsA) {
        KVEMapZoneModel* zone = m_db.readMapZoneBestForFaction(faction);
        // An id of 0 or less means the faction has no zone, so it gets no capital.
        if (zone->getId() <= 0) {
            continue;
        }
        const char* shortName = factionShortName(zone->getFactionId());
        const std::string name = std::string(shortName != nullptr ? shortName : "") +
                                 (zone->getFactionId() == 6 ? " Prima" : " Prime");
        // The capital's story id is the faction's own id, and its planet takes the same name.
        m_db.updateMapZoneStory(zone->getId(), faction, name);
        m_db.updateMapPlanetName(zone->getPlanetId(), name);
    }

    // Regions are tried in the order they were placed, and the first with exactly two
    // wildernesses, both without a story, supplies ids 200 and 201. The break keeps the pair
    // unique; if no region qualifies, neither id is given out.
    for (int regionId : m_placedOrder) {
        sg::SGArray* wilds = m_db.readMapZonesInRegionByType(regionId);
        if (wilds->count() != 2) {
            continue;
        }
        auto* first = static_cast<KVEMapZoneModel*>(wilds->objectAtIndex(0));
        auto* second = static_cast<KVEMapZoneModel*>(wilds->objectAtIndex(1));
        if (first->getZoneStoryId() != 0 || second->getZoneStoryId() != 0) {
            continue;
        }
        m_db.updateMapZoneStory(first->getId(), 200, first->getName());
        m_db.updateMapZoneStory(second->getId(), 201, second->getName());
        break;
    }

    // Every place is made, even where the same story id stands on a fixed
    // zone already: the story finds either.
    for (const StoryPlace& place : kStoryPlaces) {
        KVEMapZoneModel* zone = nullptr;
        if (place.faction > 0) {
            zone = m_db.readMapZoneBestForFaction(place.faction);
        } else {
            // The first wilderness of the first faction that has one, whatever
            // story it carries already.
            for (int faction : {5, 1, 2, 3, 4, 6, 7, 8, 9}) {
                sg::SGArray* wilds = m_db.readMapZonesByFactionAndType(faction, 1000000);
                if (wilds != nullptr && wilds->count() > 0) {
                    zone = static_cast<KVEMapZoneModel*>(wilds->objectAtIndex(0));
                    break;
                }
            }
        }
        // A place whose faction holds no suitable zone is left out, and the run continues with the
        // next one.
        if (zone == nullptr || zone->getId() <= 0) {
            continue;
        }
        m_db.updateMapZoneStory(zone->getId(), place.storyId, place.zoneName);
        m_db.updateMapPlanetTypeName(zone->getPlanetId(), place.planetType, place.planetName);
    }
}
