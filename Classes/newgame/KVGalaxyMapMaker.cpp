#include "newgame/KVGalaxyMapMaker.h"

#include "base/SGArray.h"
#include "db/DbFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVGalaxyGenerator.h"
#include "newgame/KVGalaxySeed.h"
#include "rules/KVRules.h"

KVRegionReader regionReaderOf(CCGDataBaseDb& data)
{
    return [&data](int version) { return version == 2 ? data.readRegions() : data.readRegionsUpTo46(); };
}

KVEMapModel* galaxyMapModel(const KVGalaxyMapRequest& request)
{
    KVEMapModel* map = KVEMapModel::create();
    map->setName(request.name);
    map->setDesc(std::to_string(request.quadrantCount) + " Quadrants with " + galaxyDensityName(request.density) +
                 " density");
    map->setMapSeed(formatGalaxySeed(request.version, request.quadrantCount, request.density, request.seedNumber));
    return map;
}

void writeGalaxyMapFile(int mapId, const KVGalaxyMapRequest& request, sg::SGArray* regions,
                        const std::function<void(const char*)>& phaseHook)
{
    const std::string path = CCGMapDb::mapDatabasePath(mapId);
    // A file under this id belongs to an earlier map: the new one starts afresh.
    dbfiles::removeQuietly(path);
    CCGMapDb map;
    try {
        map.openDatabase(mapId, request.version);
        map.getDb()->execDML("begin transaction;");
        KVGalaxyGenerator generator(map, regions);
        generator.setPhaseHook(phaseHook);
        generator.generate(request.version, request.quadrantCount, request.density, request.seedNumber);
        map.markGalaxyWritten();
        map.commitTransaction();
        map.closeDatabase();
    } catch (...) {
        try {
            map.closeDatabase();
        } catch (...) {
        }
        dbfiles::removeQuietly(path);
        throw;
    }
}

KVGalaxyMapMaker::KVGalaxyMapMaker(KV2CoreDb& core, KVRegionReader regions)
    : m_core(core), m_regions(std::move(regions))
{
}

int KVGalaxyMapMaker::make(const KVGalaxyMapRequest& request)
{
    CppSQLite3DB* db = m_core.getDb();
    // The row's id names the file, so it is taken first, but kept uncommitted
    // until the galaxy is.
    db->execDML("SAVEPOINT new_galaxy_map;");
    try {
        const int mapId = m_core.insertMap(galaxyMapModel(request));
        writeGalaxyMapFile(mapId, request, m_regions(request.version), m_phaseHook);
        db->execDML("RELEASE new_galaxy_map;");
        return mapId;
    } catch (...) {
        try {
            db->execDML("ROLLBACK TO new_galaxy_map;");
            db->execDML("RELEASE new_galaxy_map;");
        } catch (...) {
        }
        throw;
    }
}
