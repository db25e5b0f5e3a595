// Static tables read through the map database's "data" attachment.
#include "base/SGArray.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/mapdb/MapDbRows.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

// The supply weight of a resource in zones of the zone type. Orbital stations
// (10) share the high-tech column; wilderness (9) trades nothing.
double economyWeightFor(const KVEResourcesByResourceModel* resource, int zoneType)
{
    switch (zoneType) {
    case 1:
        return resource->getPopEcon();
    case 2:
        return resource->getFarmEcon();
    case 3:
        return resource->getMineEcon();
    case 4:
        return resource->getRefineEcon();
    case 5:
        return resource->getIndustEcon();
    case 6:
    case 10:
        return resource->getOrbitalEcon();
    case 7:
        return resource->getLuxEcon();
    case 8:
        return resource->getSmuggEcon();
    // Catches wilderness and also any type without a case, so a newly added zone type weighs 0 for
    // every resource until it gets one here.
    default:
        return 0.0;
    }
}

}  // namespace

sg::SGArray* CCGMapDb::readRegionMapWorldsOfActiveQuadrants()
{
    KVEStatementScope scope(stmtWorldsOfActiveQuadrants);
    return gamedb::readList<KVERegionMapWorldModel>(stmtWorldsOfActiveQuadrants.execQuery(),
                                                    mapdb::fillWorldOfQuadrant);
}

KVERegionMapDataModel* CCGMapDb::readRegionMapData(int regionId)
{
    CppSQLite3Buffer sql;
    // The "data." prefix names the attached database; without that attachment the query doesn't
    // compile and execQuery throws.
    sql.format("SELECT * FROM data.RegionMapData WHERE _id = %d LIMIT 1;", regionId);
    return gamedb::readOne<KVERegionMapDataModel>([&] { return m_db->execQuery(sql); }, mapdb::fillRegionMapData);
}

// Returns every resource, not just those the zone trades: for type 9 the full list comes back with
// each weight 0.
sg::SGArray* CCGMapDb::readResourcesByResource(int zoneType)
{
    return gamedb::readList<KVEResourcesByResourceModel>(
        m_db->execQuery("SELECT * FROM data.ResourcesByResource;"),
        [zoneType](const CppSQLite3Query& row, KVEResourcesByResourceModel* resource) {
            // Has to come first: economyWeightFor reads the economy fields that this call fills
            // from the row, so the other order would weigh an unfilled resource.
            mapdb::fillResources(row, resource);
            resource->setEconWeight(economyWeightFor(resource, zoneType));
        });
}
