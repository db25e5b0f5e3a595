/*
 * Copies the current row of a query into a model the caller has already created. The fill
 * functions take the query as const and do not step it, so the caller tests eof() first and moves
 * on with nextRow(); readDictionary does both for results that are wanted by id. A field without a
 * setter call here keeps what the model held before, so extras such as a zone's quadId and
 * quadName are left to the reader that selects them.
 */
#pragma once

// Filling the map database's row models from a result row. Columns are found
// by name (the first of that name); NULL reads -1 or "" unless noted.

#include "base/SGDictionary.h"
#include "db/gamedb/GameDbRows.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModelBase.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapDataModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVEResourcesByResourceModel.h"

namespace mapdb {

using gamedb::readInt;
using gamedb::readText;

// Also serves the joins with MapGate and data.Region, whose rows repeat names such as _id. The
// first column of a name wins, so MapQuadrant has to stay the first table of those SELECT *
// statements; with MapGate first, the quadrant would get the gate's id.
inline void fillQuadrant(const CppSQLite3Query& row, KVEMapQuadrantModel* quadrant)
{
    quadrant->setId(readInt(row, "_id"));
    quadrant->setName(readText(row, "name"));
    quadrant->setRegionId(readInt(row, "regionId"));
    quadrant->setActive(readInt(row, "active"));
    quadrant->setFactionId(readInt(row, "factionId"));
}

inline void fillGate(const CppSQLite3Query& row, KVEMapGateModel* gate)
{
    gate->setId(readInt(row, "_id"));
    gate->setName(readText(row, "name"));
    gate->setQuadrant1_id(readInt(row, "quadrant1_id"));
    gate->setQuadrant2_id(readInt(row, "quadrant2_id"));
    gate->setLength(readInt(row, "length"));
    gate->setDanger(readInt(row, "danger"));
    // Inactive gates are stored as -1, so a NULL looks inactive in the model too, although the SQL
    // test active = -1 does not match NULL.
    gate->setActive(readInt(row, "active"));
    gate->setQuadrant1_dir(readInt(row, "quadrant1_dir"));
    gate->setQuadrant2_dir(readInt(row, "quadrant2_dir"));
}

inline void fillFaction(const CppSQLite3Query& row, KVEMapFactionModel* faction)
{
    faction->setId(readInt(row, "_id"));
    faction->setFactionName(readText(row, "factionName"));
    faction->setFactionType(readInt(row, "factionType"));
}

inline void fillResourceQuadrant(const CppSQLite3Query& row, KVEMapResourceQuadrantModel* resource)
{
    resource->setId(readInt(row, "_id"));
    resource->setQuadrantId(readInt(row, "quadrantId"));
    resource->setResourceId(readInt(row, "resourceId"));
}

// The nine planet columns the readers fill (planetStoryId is left alone).
inline void fillPlanet(const CppSQLite3Query& row, KVEMapPlanetModelBase* planet)
{
    planet->setId(readInt(row, "_id"));
    planet->setRegionId(readInt(row, "regionId"));
    planet->setWorldId(readInt(row, "worldId"));
    planet->setName(readText(row, "name"));
    planet->setType(readInt(row, "type"));
    planet->setSize(readInt(row, "size"));
    planet->setAtmosphere(readInt(row, "atmosphere"));
    planet->setDanger(readInt(row, "danger"));
    // 0 is the value of a planet whose faction was cleared, while NULL gives -1; a test for "no
    // faction" has to tell the two apart.
    planet->setFactionId(readInt(row, "factionId"));
}

inline void fillZone(const CppSQLite3Query& row, KVEMapZoneModel* zone)
{
    zone->setId(readInt(row, "_id"));
    zone->setName(readText(row, "name"));
    zone->setPlanetId(readInt(row, "planetId"));
    zone->setZoneType(readInt(row, "zoneType"));
    zone->setEconRating(readInt(row, "econRating"));
    zone->setStarportRating(readInt(row, "starportRating"));
    zone->setMilitaryRating(readInt(row, "militaryRating"));
    zone->setGovRating(readInt(row, "govRating"));
    zone->setSpiceRating(readInt(row, "spiceRating"));
    zone->setLawType(readInt(row, "lawType"));
    zone->setTechType(readInt(row, "techType"));
    zone->setPopulationRating(readInt(row, "populationRating"));
    zone->setExplorerRating(readInt(row, "explorerRating"));
    zone->setGatherRating(readInt(row, "gatherRating"));
    zone->setCacheRating(readInt(row, "cacheRating"));
    zone->setRichnessRating(readInt(row, "richnessRating"));
    zone->setDangerRating(readInt(row, "dangerRating"));
    zone->setFactionId(readInt(row, "factionId"));
    // 0 marks a zone that belongs to no story; NULL arrives as -1 and so does not compare equal to
    // it.
    zone->setZoneStoryId(readInt(row, "zoneStoryId"));
}

// The world's own columns, then the joined quadrant's faction; the region and
// the faction come from the quadrant join, so NULL reads 0 for them.
inline void fillWorldOfQuadrant(const CppSQLite3Query& row, KVERegionMapWorldModel* world)
{
    // Not unique in the result: if two active quadrants share a region, each world of that region
    // comes twice with the same _id, once per quadrant's faction. Keying these rows by _id would
    // lose one of them.
    world->setId(readInt(row, "_id"));
    world->setRegionId(row.getIntField("regionId", 0));
    world->setWorldId(readInt(row, "worldId"));
    world->setTileX(readInt(row, "tileX"));
    world->setTileY(readInt(row, "tileY"));
    world->setFactionId(row.getIntField("factionId", 0));
}

inline void fillRegionMapData(const CppSQLite3Query& row, KVERegionMapDataModel* data)
{
    data->setId(readInt(row, "_id"));
    data->setHeight(readInt(row, "height"));
    data->setWidth(readInt(row, "width"));
}

inline void fillResources(const CppSQLite3Query& row, KVEResourcesByResourceModel* resource)
{
    resource->setId(readInt(row, "_id"));
    resource->setPopEcon(readInt(row, "popEcon"));
    resource->setFarmEcon(readInt(row, "farmEcon"));
    resource->setMineEcon(readInt(row, "mineEcon"));
    resource->setRefineEcon(readInt(row, "refineEcon"));
    resource->setIndustEcon(readInt(row, "industEcon"));
    resource->setOrbitalEcon(readInt(row, "orbitalEcon"));
    resource->setLuxEcon(readInt(row, "luxEcon"));
    // Spelled with a capital S, unlike its neighbours; the lookup goes by name, so keep it matched
    // to the column.
    resource->setSmuggEcon(readInt(row, "SmuggEcon"));
    resource->setLegal(readInt(row, "legal"));
    resource->setPermit(readInt(row, "permit"));
}

// One model per row keyed by its _id; a later row replaces an earlier one of the same id.
template <class Model, class Fill>
sg::SGDictionary* readDictionary(CppSQLite3Query rows, Fill&& fill)
{
    sg::SGDictionary* dictionary = sg::SGDictionary::create();
    // The query already stands on its first row on entry, so eof() is tested before any step; an
    // empty result gives an empty dictionary, not null.
    for (; !rows.eof(); rows.nextRow()) {
        Model* model = Model::create();
        // Has to run before setObject, because the key is the id that fill sets.
        fill(rows, model);
        dictionary->setObject(model, model->getId());
    }
    return dictionary;
}

}  // namespace mapdb
