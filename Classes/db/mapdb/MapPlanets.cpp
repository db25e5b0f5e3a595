// Planets and landing zones of a galaxy map.
#include "base/SGArray.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/mapdb/MapDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"

namespace {

// The story's fixed places are put in wilderness zones.
constexpr int kWildernessZoneType = 9;
// Bound as the third parameter of stmtZonesByRegionAndType. Callers can't change it, unlike the
// faction lookup below, which has an overload that takes the number.
constexpr int kZonesPerRegion = 2;
// What the one-argument readMapZonesByFactionAndType passes on as its limit.
constexpr int kZonesPerFaction = 1;

// Runs a statement whose parameters the caller has already bound. No row gives 0, so the caller
// can't tell that from a counted 0. The query object ends with this function, before the caller's
// statement scope does.
int countOf(CppSQLite3Statement& statement)
{
    CppSQLite3Query row = statement.execQuery();
    return row.eof() ? 0 : row.getIntField(0, 0);
}

}  // namespace

int CCGMapDb::insertMapPlanet(const KVEMapPlanetModel* planet)
{
    KVEStatementScope scope(stmtInsertPlanet);
    stmtInsertPlanet.bind(1, planet->getRegionId());
    stmtInsertPlanet.bind(2, planet->getWorldId());
    stmtInsertPlanet.bind(3, planet->getName());
    stmtInsertPlanet.bind(4, planet->getType());
    stmtInsertPlanet.bind(5, planet->getSize());
    stmtInsertPlanet.bind(6, planet->getAtmosphere());
    stmtInsertPlanet.bind(7, planet->getDanger());
    stmtInsertPlanet.bind(8, planet->getFactionId());
    stmtInsertPlanet.execDML();
    // SQLite keeps one last row id for each connection, so it has to be read before anything else
    // is inserted through m_db. The 64-bit id is narrowed to int.
    return static_cast<int>(m_db->lastRowId());
}

// Writes faction 0 over the planet's faction; the row itself stays.
int CCGMapDb::clearMapPlanetFaction(int planetId)
{
    KVEStatementScope scope(stmtPlanetFaction);
    stmtPlanetFaction.bind(1, 0);
    stmtPlanetFaction.bind(2, planetId);
    return stmtPlanetFaction.execDML();
}

int CCGMapDb::updateMapPlanetTypeName(int planetId, int type, const std::string& name)
{
    KVEStatementScope scope(stmtPlanetTypeName);
    stmtPlanetTypeName.bind(1, type);
    stmtPlanetTypeName.bind(2, name);
    // The id is the last parameter, after the new values, although it is the first argument.
    stmtPlanetTypeName.bind(3, planetId);
    return stmtPlanetTypeName.execDML();
}

int CCGMapDb::updateMapPlanetName(int planetId, const std::string& name)
{
    KVEStatementScope scope(stmtPlanetName);
    stmtPlanetName.bind(1, name);
    stmtPlanetName.bind(2, planetId);
    return stmtPlanetName.execDML();
}

int CCGMapDb::insertMapZone(const KVEMapZoneModel* zone)
{
    KVEStatementScope scope(stmtInsertZone);
    // The order here is the order of the statement's parameters: the 17 values go to parameters 2
    // to 18, so the planet id is 2, the faction id 17 and the story id 18. They are all ints, so
    // swapping two still compiles and stores each in the other's place.
    const int values[] = {
        zone->getPlanetId(),         zone->getZoneType(),       zone->getEconRating(),    zone->getStarportRating(),
        zone->getMilitaryRating(),   zone->getGovRating(),      zone->getSpiceRating(),   zone->getLawType(),
        zone->getTechType(),         zone->getPopulationRating(), zone->getExplorerRating(), zone->getGatherRating(),
        zone->getCacheRating(),      zone->getRichnessRating(), zone->getDangerRating(),  zone->getFactionId(),
        zone->getZoneStoryId(),
    };
    stmtInsertZone.bind(1, zone->getName());
    // Parameter 1 is the name, the one text value, which can't go through the int array.
    int parameter = 2;
    for (const int value : values) {
        stmtInsertZone.bind(parameter++, value);
    }
    stmtInsertZone.execDML();
    return static_cast<int>(m_db->lastRowId());
}

int CCGMapDb::updateMapZoneStory(int zoneId, int storyId, const std::string& name)
{
    KVEStatementScope scope(stmtZoneStory);
    stmtZoneStory.bind(1, storyId);
    stmtZoneStory.bind(2, name);
    stmtZoneStory.bind(3, zoneId);
    return stmtZoneStory.execDML();
}

// Only the region is chosen by the caller: the type is fixed to wilderness and the third parameter
// to kZonesPerRegion.
sg::SGArray* CCGMapDb::readMapZonesInRegionByType(int regionId)
{
    KVEStatementScope scope(stmtZonesByRegionAndType);
    stmtZonesByRegionAndType.bind(1, regionId);
    stmtZonesByRegionAndType.bind(2, kWildernessZoneType);
    stmtZonesByRegionAndType.bind(3, kZonesPerRegion);
    return gamedb::readList<KVEMapZoneModel>(stmtZonesByRegionAndType.execQuery(), mapdb::fillZone);
}

sg::SGArray* CCGMapDb::readMapZonesByFactionAndType(int factionId)
{
    return readMapZonesByFactionAndType(factionId, kZonesPerFaction);
}

// Despite the name, the type is no argument: the statement is given the wilderness type at each
// call.
sg::SGArray* CCGMapDb::readMapZonesByFactionAndType(int factionId, int limit)
{
    KVEStatementScope scope(stmtZonesByFactionAndType);
    stmtZonesByFactionAndType.bind(1, factionId);
    stmtZonesByFactionAndType.bind(2, kWildernessZoneType);
    stmtZonesByFactionAndType.bind(3, limit);
    return gamedb::readList<KVEMapZoneModel>(stmtZonesByFactionAndType.execQuery(), mapdb::fillZone);
}

// Finds the zone where a faction is strongest. The zone and the quadrant around its planet must
// both belong to the faction, and the zone must have no story yet and be of neither type 9 nor 10.
// Population plus economy decides, then the starport: ratings 3 + 4 beat 6 + 0 whatever the
// starports, while 3 + 4 and 5 + 2 tie at 7 and the higher starport wins.
KVEMapZoneModel* CCGMapDb::readMapZoneBestForFaction(int factionId)
{
    CppSQLite3Buffer sql;
    // Only mz.* is selected, which keeps the planet's and quadrant's own _id and factionId out of
    // the row that fillZone reads. The faction is passed twice, once for the zone and once for the
    // quadrant.
    sql.format("SELECT mz.* FROM MapZone mz\t\t\t\t   INNER JOIN MapPlanet on mz.planetid = MapPlanet._id \t\t\t\t   "
               "INNER JOIN MapQuadrant on MapPlanet.regionid = MapQuadrant.regionId \t\t\t\t   WHERE mz.factionId = "
               "%d AND MapQuadrant.factionId = %d and mz.zoneStoryId = 0 and mz.zoneType != 10 and mz.zoneType != 9 "
               "\t\t\t\t   ORDER BY (mz.populationRating + mz.econRating) DESC, mz.starportRating DESC LIMIT 1;",
               factionId, factionId);
    return gamedb::readOne<KVEMapZoneModel>([&] { return m_db->execQuery(sql); }, mapdb::fillZone);
}

int CCGMapDb::countMapPlanetsOfFaction(int factionId)
{
    KVEStatementScope scope(stmtCountPlanetsOfFaction);
    stmtCountPlanetsOfFaction.bind(1, factionId);
    return countOf(stmtCountPlanetsOfFaction);
}

int CCGMapDb::countMapZonesOfFaction(int factionId)
{
    KVEStatementScope scope(stmtCountZonesOfFaction);
    stmtCountZonesOfFaction.bind(1, factionId);
    return countOf(stmtCountZonesOfFaction);
}

sg::SGArray* CCGMapDb::readMapPlanetsByRegion(int regionId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM MapPlanet WHERE regionId = %d;", regionId);
    return gamedb::readList<KVEMapPlanetModel>(m_db->execQuery(sql), mapdb::fillPlanet);
}

// Builds one list in two passes: first the planets of quadrants with a route of at most 5 jumps to
// quadrantId, then those of regionId itself at 0 jumps. The caller must pass the region that
// belongs to the quadrant, since the second pass labels its planets with quadrantId without
// comparing the two.
sg::SGArray* CCGMapDb::readMapPlanetsWithRoute(int quadrantId, int regionId)
{
    sg::SGArray* planets = sg::SGArray::create();
    CppSQLite3Buffer sql;
    // The planet's quadrant is the route's first end and the asked one its second. mquad._id needs
    // the alias mapQuadId because mp.* brings an _id too. A jumpcount of 5 is still listed, 6 is
    // not.
    sql.format("SELECT mp.*, mrd.jumpcount as jumpcount, mquad._id as mapQuadId, rmw.tileX as tileX, rmw.tileY as "
               "tileY FROM MapPlanet mp \t\t\t\t   INNER JOIN data.RegionMapWorld rmw ON (mp.regionId = rmw.regionId "
               "AND mp.worldId = rmw.worldId) \t\t\t\t   INNER JOIN MapQuadrant mquad on mp.regionid = "
               "mquad.regionId \t\t\t\t   INNER JOIN MapRouteDistance mrd on mquad._id=quadrant1_id \t\t\t\t   "
               "WHERE mrd.jumpcount <= 5 AND mrd.quadrant2_id = %d;",
               quadrantId);
    {
        // The inner block ends this query before the second one is compiled.
        CppSQLite3Query rows = m_db->execQuery(sql);
        // A quadrant no route reaches lists nothing, not even its own planets.
        if (rows.eof()) {
            return planets;
        }
        // execQuery has already stepped to the first row, so each row is read before nextRow moves
        // on.
        for (; !rows.eof(); rows.nextRow()) {
            KVEMapPlanetModelAlt* planet = KVEMapPlanetModelAlt::create();
            mapdb::fillPlanet(rows, planet);
            planet->setJumpcount(gamedb::readInt(rows, "jumpcount"));
            planet->setMapQuadId(gamedb::readInt(rows, "mapQuadId"));
            planet->setTileX(gamedb::readInt(rows, "tileX"));
            planet->setTileY(gamedb::readInt(rows, "tileY"));
            planets->addObject(planet);
        }
    }
    sql.format("SELECT * FROM MapPlanet INNER JOIN data.RegionMapWorld ON (MapPlanet.regionId = "
               "data.RegionMapWorld.regionId AND MapPlanet.worldId = data.RegionMapWorld.worldId) WHERE "
               "MapPlanet.regionId = %d;",
               regionId);
    for (CppSQLite3Query rows = m_db->execQuery(sql); !rows.eof(); rows.nextRow()) {
        KVEMapPlanetModelAlt* planet = KVEMapPlanetModelAlt::create();
        mapdb::fillPlanet(rows, planet);
        // This query joins no route and no quadrant, so both values are set here instead of being
        // read from the row.
        planet->setJumpcount(0);
        planet->setMapQuadId(quadrantId);
        planet->setTileX(gamedb::readInt(rows, "tileX"));
        planet->setTileY(gamedb::readInt(rows, "tileY"));
        planets->addObject(planet);
    }
    return planets;
}

// The inner joins decide what is listed: if no quadrant has the planet's region, the list is empty
// even when the planet has zones, and if two quadrants shared the region, each zone would come
// twice.
sg::SGArray* CCGMapDb::readMapZonesOfPlanetWithQuadrant(int planetId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT mz.*, MapQuadrant._id as quadId, MapQuadrant.name as quadName FROM MapZone mz INNER JOIN "
               "MapPlanet on mz.planetid = MapPlanet._id INNER JOIN MapQuadrant on MapPlanet.regionid = "
               "MapQuadrant.regionId WHERE mz.planetId = %d;",
               planetId);
    // fillZone reads the zone's own columns; the two aliased quadrant columns exist only in this
    // query, so they are added here.
    return gamedb::readList<KVEMapZoneModel>(m_db->execQuery(sql), [](const CppSQLite3Query& row,
                                                                        KVEMapZoneModel* zone) {
        mapdb::fillZone(row, zone);
        zone->setQuadId(gamedb::readInt(row, "quadId"));
        zone->setQuadName(gamedb::readText(row, "quadName"));
    });
}
