#pragma once

#include <string>

#include "db/KVEBaseDb.h"
#include "db/mapdb/CCGMapDbStatements.h"
#include "db/sqlite/CppSQLite3Statement.h"

namespace sg {
class SGArray;
class SGDictionary;
}  // namespace sg
class KVEMapGateModel;
class KVEMapPlanetModel;
class KVEMapQuadrantModel;
class KVEMapResourceQuadrantModel;
class KVEMapRouteDistanceModel;
class KVEMapZoneModel;
class KVERegionMapDataModel;

// One galaxy map: "map_<id>.db" in the writable folder, encrypted under the
// map key, with the static data database attached as "data". A new map file
// is a copy of a shipped file: the complete default maps "map_1.mp3" and
// "map_2.mp3" for ids 1 and 2, otherwise the galaxy generator's template
// ("datamap.mp3" or "datamap_v2.mp3"), which the generator then completes.
//
// The file's user_version tells whether its galaxy exists: 1 once it does, 0
// while it is empty or holds only a template. A default map is complete as
// copied; a template copy stays at 0 until the generator has written the
// galaxy and called markGalaxyWritten() inside its transaction, so that a
// generation that fails leaves a file the next open fills afresh.
//
// Operations run only while the object is open; every database failure
// raises CppSQLite3Exception. Readers never return null: lists come empty and
// single-row readers give a model whose _id is -1 when nothing matches.
class CCGMapDb : public KVEBaseDb {
public:
    CCGMapDb();
    ~CCGMapDb() override;

    // Finalizes the statements, then closes; harmless when not open.
    void closeDatabase() override;
    // Opens the map of the id, filling a new (or still empty) file from the
    // shipped map or from the template of the generator version (1 or 2),
    // attaches data.db and prepares the statements. A map id below 1, or a new
    // file with neither a default map nor a template of that version, is
    // refused before any file is made. A file whose galaxy exists is never
    // copied over. On failure the object is left closed.
    virtual void openDatabase(int mapId, int templateVersion);
    virtual void prepareStatements();
    virtual void finalizeStatements();

    // Full path of the map file of the id.
    // Why the map file of the id cannot be played on; empty when it can. A
    // missing file, anything but a file in its place (a link included), or a
    // file that does not open under the map key or fails its check; not
    // what stands at its journal's name, which the open in play names.
    // Other failures (a busy file) raise.
    static std::string damageOfMapFile(int mapId);
    static std::string mapDatabasePath(int mapId);
    // Marks the galaxy as written (user_version 1). The generator calls it
    // after its last write and before it commits, in the same transaction.
    void markGalaxyWritten();
    // True while every kept statement is compiled.
    bool statementsPrepared() const;

    // ---- Quadrants, gates, routes and factions -------------------------------
    KVEMapQuadrantModel* readMapQuadrant(int quadrantId);
    // Makes the quadrant part of the galaxy with its region, faction and name; rows changed.
    int activateMapQuadrant(int quadrantId, int regionId, int factionId, const std::string& name);
    sg::SGArray* readMapQuadrantsByActive(int active);
    // The quadrants across the quadrant's active gates: first those at the
    // quadrant1_id end of gates that end in it, then those at the quadrant2_id
    // end of gates that start from it. One entry per gate.
    sg::SGArray* readMapQuadrantsConnectedTo(int quadrantId);
    int countMapQuadrantsOfFaction(int factionId);
    // The first active quadrant of the faction in a safe region.
    KVEMapQuadrantModel* readMapQuadrantSafeByFaction(int factionId);
    // Active quadrants keyed by _id.
    sg::SGDictionary* readMapQuadrantsActive();
    sg::SGArray* readMapGatesInactiveOfQuadrant(int quadrantId);
    // Active gates keyed by _id.
    sg::SGDictionary* readMapGatesActive();
    KVEMapGateModel* readMapGate(int gateId);
    // Runs stmtActivateGate; rows changed.
    int activateMapGate(int gateId);
    // The factions 1 to 9.
    sg::SGArray* readMapFactionsUpTo();
    // The new row's id.
    int insertMapRouteDistance(const KVEMapRouteDistanceModel* route);
    // Jumps from one quadrant to the other: 0 for the same quadrant, -1 when
    // no route row holds the ordered pair.
    int readJumpCount(int fromQuadrantId, int toQuadrantId);
    KVEMapResourceQuadrantModel* readMapResourceQuadrant(int quadrantId);
    // Runs stmtInsertResourceQuadrant; the new row's id.
    int insertMapResourceQuadrant(int quadrantId, int resourceId);

    // ---- Planets and zones ------------------------------------------------------
    int insertMapPlanet(const KVEMapPlanetModel* planet);
    // Sets the planet's faction to 0; rows changed.
    int clearMapPlanetFaction(int planetId);
    int updateMapPlanetTypeName(int planetId, int type, const std::string& name);
    int updateMapPlanetName(int planetId, const std::string& name);
    int insertMapZone(const KVEMapZoneModel* zone);
    int updateMapZoneStory(int zoneId, int storyId, const std::string& name);
    // At most two wilderness zones (type 9) on planets of the region.
    sg::SGArray* readMapZonesInRegionByType(int regionId);
    // At most one wilderness zone on a planet of a quadrant the faction holds.
    sg::SGArray* readMapZonesByFactionAndType(int factionId);
    // The first limit wilderness zones on planets of quadrants the faction holds.
    sg::SGArray* readMapZonesByFactionAndType(int factionId, int limit);
    // The faction's richest ordinary zone in its own quadrants; _id -1 when none.
    KVEMapZoneModel* readMapZoneBestForFaction(int factionId);
    int countMapPlanetsOfFaction(int factionId);
    int countMapZonesOfFaction(int factionId);
    sg::SGArray* readMapPlanetsByRegion(int regionId);
    // KVEMapPlanetModelAlt rows: the planets of quadrants whose route to the
    // quadrant takes at most 5 jumps, then the planets of the region (jump
    // count 0). Empty when no route reaches the quadrant at all.
    sg::SGArray* readMapPlanetsWithRoute(int quadrantId, int regionId);
    // The planet's zones with its quadrant (quadId, quadName).
    sg::SGArray* readMapZonesOfPlanetWithQuadrant(int planetId);

    // ---- Static data through the attachment -------------------------------------
    // KVERegionMapWorldModel rows: the worlds of the region of every active
    // quadrant, with that quadrant's faction (NULL reads 0).
    sg::SGArray* readRegionMapWorldsOfActiveQuadrants();
    KVERegionMapDataModel* readRegionMapData(int regionId);
    // KVEResourcesByResourceModel rows, each with its economy weight for the zone type.
    sg::SGArray* readResourcesByResource(int zoneType);

    // The kept statements. The galaxy generator may run stmtActivateGate and
    // stmtInsertResourceQuadrant itself: bind, run, reset.
#define CCG_MAP_DB_DECLARE_STATEMENT(member, sql) CppSQLite3Statement member;
    CCG_MAP_DB_STATEMENTS(CCG_MAP_DB_DECLARE_STATEMENT)
#undef CCG_MAP_DB_DECLARE_STATEMENT

private:
    // Replaces the map file with the shipped file, stamped for what it holds,
    // through a file beside it renamed into place.
    void copyShippedFile(const std::string& shippedName, const std::string& mapPath, bool complete);
    void openKeyed(const std::string& path);
};
