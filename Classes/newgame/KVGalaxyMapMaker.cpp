/*
 * Generates stored galaxies and restores their map files. A new map goes through make, which
 * inserts the Map row, lets writeGalaxyMapFile fill the file named after the row's id, and
 * releases the savepoint only then. repairMapFile runs the same writer at launch for a generated
 * map, with the request rebuilt from the stored seed. Both ways therefore need the generator to
 * give the same galaxy for the same seed.
 */
#include "newgame/KVGalaxyMapMaker.h"

#include "base/SGArray.h"
#include "db/DbFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVGalaxyGenerator.h"
#include "newgame/KVGalaxySeed.h"
#include "rules/KVRules.h"
#include "director/SGLog.h"
#include "support/SGAtomicFile.h"

#include <filesystem>
#include <system_error>

// The reader holds data by reference, so the database must outlive it. Version 2 reads all
// regions, any other version the set up to 46; a changed set would change what an old seed
// generates.
KVRegionReader regionReaderOf(CCGDataBaseDb& data)
{
    return [&data](int version) { return version == 2 ? data.readRegions() : data.readRegionsUpTo46(); };
}

KVEMapModel* galaxyMapModel(const KVGalaxyMapRequest& request)
{
    KVEMapModel* map = KVEMapModel::create();
    map->setName(request.name);
    // The count must stay in front: KVMapListModel::subtitle cuts its number from the first two
    // characters, so "40 Quadrants with ..." is listed as "40 Quadrants".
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
    // Declared outside the try so that the handler can still close it before the file is removed.
    CCGMapDb map;
    try {
        map.openDatabase(mapId, request.version);
        map.getDb()->execDML("begin transaction;");
        KVGalaxyGenerator generator(map, regions);
        generator.setPhaseHook(phaseHook);
        generator.generate(request.version, request.quadrantCount, request.density, request.seedNumber);
        // Marked before the commit, so the mark and the galaxy reach the file together or not at
        // all.
        map.markGalaxyWritten();
        map.commitTransaction();
        map.closeDatabase();
    } catch (...) {
        // A failing close is swallowed here so that the rethrow below passes on the first error,
        // the one that tells why the galaxy was not written.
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
    KVESavepoint savepoint(*db, "new_galaxy_map");
    const int mapId = m_core.insertMap(galaxyMapModel(request));
    writeGalaxyMapFile(mapId, request, m_regions(request.version), m_phaseHook);
    savepoint.release();
    return mapId;
}

// A result with repaired false and failure empty means there is nothing to tell: the file is
// sound, or a shipped galaxy was just put in place.
KVMapFileRepair repairMapFile(int mapId, const std::string& mapSeed, CCGDataBaseDb& data)
{
    KVMapFileRepair repair;
    const std::string path = CCGMapDb::mapDatabasePath(mapId);
    std::string damage;
    try {
        damage = CCGMapDb::damageOfMapFile(mapId);
    } catch (const CppSQLite3Exception& e) {
        repair.failure = "The galaxy map file " + path + " could not be read (" + e.errorMessage() + ").";
        return repair;
    }
    if (damage.empty()) {
        return repair;
    }
    const bool shipped = mapId == 1 || mapId == 2;
    KVGalaxySeed seed;
    const bool seeded = checkGalaxySeed(mapSeed, seed) == KVSeedCheck::Valid;
    std::string keptAs;
    std::error_code ec;
    // symlink_status looks at the name itself, so a link whose target is gone counts as present
    // and is moved aside, not reported as missing.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        // Decided before anything is moved: without a usable seed the damaged file stays under its
        // own name.
        if (!shipped && !seeded) {
            repair.failure = "The galaxy map file " + path + " is damaged (" + damage +
                             ") and cannot be made again: its seed \"" + mapSeed + "\" is not a galaxy seed.";
            return repair;
        }
        std::string notKept;
        keptAs = sg::sgKeepDamagedCopy(path, &notKept);
        if (keptAs.empty()) {
            repair.failure = "The galaxy map file " + path + " is damaged (" + damage + ") and cannot be moved aside (" +
                             notKept + ").";
            return repair;
        }
        // A journal of the damaged file is no journal of the new one.
        if (std::filesystem::exists(path + "-journal", ec)) {
            // SQLite finds a rollback journal by the database's name and could play it back into
            // the new file. A failed rename is only noted in ec and does not stop the repair.
            std::filesystem::rename(path + "-journal", keptAs + "-journal", ec);
        }
    } else if (!shipped && !seeded) {
        repair.failure = "The galaxy map file " + path + " is missing and cannot be made again: its seed \"" +
                         mapSeed + "\" is not a galaxy seed.";
        return repair;
    }
    try {
        if (shipped) {
            CCGMapDb map;
            map.openDatabase(mapId, 1);
            map.closeDatabase();
        } else {
            KVGalaxyMapRequest request;
            request.version = seed.version;
            request.quadrantCount = seed.quadrantCount;
            request.density = seed.density;
            request.seedNumber = seed.number;
            // The request's name stays empty, as the writer reads just the version, counts and
            // seed number; the Map row is not touched.
            writeGalaxyMapFile(mapId, request, regionReaderOf(data)(seed.version));
        }
    } catch (const std::exception& e) {
        repair.failure = "The galaxy map file " + path + " is " + (keptAs.empty() ? "missing" : "damaged") + " (" +
                         damage + ") and could not be made again: " + e.what() +
                         (keptAs.empty() ? std::string() : " The damaged file was kept as " + keptAs + ".");
        return repair;
    }
    if (keptAs.empty() && shipped) {
        // A shipped galaxy not yet installed is no damage: it is put in place
        // as on its first use.
        return repair;
    }
    sg::SGLog("The galaxy map file %s was damaged (%s); kept as %s and made again", path.c_str(), damage.c_str(),
              keptAs.empty() ? "(missing)" : keptAs.c_str());
    repair.repaired = true;
    repair.message = keptAs.empty()
                         ? "The galaxy map file " + path + " was missing. It was made again from " +
                               (shipped ? std::string("the shipped galaxy.") : "its seed " + mapSeed + ".")
                         : "The galaxy map file " + path + " was damaged (" + damage + "). It was kept as " + keptAs +
                               " and made again from " +
                               (shipped ? std::string("the shipped galaxy.") : "its seed " + mapSeed + ".");
    return repair;
}
