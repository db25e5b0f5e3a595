/*
 * Holds the rows of the map list and answers what may be shown or done for each of them. reload
 * builds the rows from the profile, and the other methods address them by list index, where 0 is
 * the create entry and the stored maps follow. Deleting goes through captainCount, then the
 * profile row, then the galaxy file, and ends in a fresh reload. factionLines reads the galaxy
 * file of the chosen map instead of the profile.
 */
#include "newgame/KVMapListModel.h"

#include <exception>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "db/DbFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGLog.h"
#include "db/mapdb/CCGMapDb.h"
#include "models/profile/KVEMapModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVTextFormat.h"

// Reads the profile at once, so constructing the model raises when the maps cannot be read.
KVMapListModel::KVMapListModel(KV2CoreDb& core) : m_core(core) { reload(); }

void KVMapListModel::reload(const char* createDescription)
{
    // The rows are replaced only once every map is read: a profile that
    // cannot be read leaves the list as it was.
    std::vector<KVMapListRow> rows;
    // This entry must come first: the other methods take index 0 as the create entry and indexes 1
    // and 2 as the default maps.
    rows.push_back({-1, "Create New Map", createDescription, ""});
    for (sg::SGObject* object : *m_core.readMaps()) {
        const auto* map = static_cast<KVEMapModel*>(object);
        rows.push_back({map->getId(), map->getName(), map->getDesc(), map->getMapSeed()});
    }
    m_rows = std::move(rows);
}

std::string KVMapListModel::subtitle(int index) const
{
    if (index == 0) {
        return "New Map";
    }
    if (index == 1) {
        return "42 Quadrants";
    }
    if (index == 2) {
        return "32 Quadrants";
    }
    // Relies on the description galaxyMapModel writes and on counts having two digits, 12 to 70:
    // "40 Quadrants with ..." becomes "40 Quadrants".
    return m_rows[static_cast<std::size_t>(index)].desc.substr(0, 2) + " Quadrants";
}

std::string KVMapListModel::seedLine(int index) const
{
    const KVMapListRow& row = m_rows[static_cast<std::size_t>(index)];
    if (!row.seed.empty()) {
        return "Map Seed: \"" + row.seed + "\"";
    }
    return index == 0 ? "A new map will generate a new map seed" : "Default map has no seed";
}

int KVMapListModel::captainCount(int index) const
{
    const KVMapListRow& row = m_rows[static_cast<std::size_t>(index)];
    // -1 and 0 must stay apart: offersDelete allows deletion at exactly 0, so a map ruled out here
    // can never be offered. The id is tested besides the index, which keeps maps 1 and 2 out
    // wherever they stand in the list.
    if (row.seed.empty() || index < 2 || row.id <= 2) {
        return -1;
    }
    try {
        return m_core.countGamesOnMap(row.id);
    } catch (const std::exception& failure) {
        // Unknown, the map is not offered for deletion.
        sg::SGLog("The captains on map %d could not be counted: %s", row.id, failure.what());
        return -1;
    }
}

std::string KVMapListModel::captainsLine(int index) const
{
    const int n = captainCount(index);
    if (n < 0) {
        return "";
    }
    if (n == 0) {
        return "0 Captains are using this map. You may delete it.";
    }
    if (n == 1) {
        return "1 Captain is using this map and therefore it cannot be deleted.";
    }
    return std::to_string(n) + " Captains are using this map and therefore it cannot be deleted.";
}

bool KVMapListModel::deleteMap(int index, std::string* refused)
{
    // The id is copied out before reload replaces the rows; an index outside the list, or the
    // create entry, gives -1 and is turned down below.
    const int mapId = index > 0 && index < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(index)].id
                                                                            : -1;
    try {
        // Asked again at the press: a captain may have started on it since the panel was drawn.
        if (mapId < 0 || !offersDelete(index)) {
            return false;
        }
        KVESavepoint step(*m_core.getDb(), "delete_map");
        m_core.deleteMap(mapId);
        step.release();
    } catch (const std::exception& failure) {
        // The reason is written only when the profile raised an error; a map that may not be
        // deleted returns false with refused untouched.
        if (refused != nullptr) {
            *refused = KVESaveRollbackWatch::reasonOf(failure);
        }
        // The list as the profile holds it; the map's file is kept with its
        // row.
        try {
            reload();
        } catch (const std::exception& again) {
            sg::SGLog("The maps could not be read again from the profile: %s", again.what());
        }
        return false;
    }
    // The file goes only once no row names it.
    dbfiles::removeQuietly(CCGMapDb::mapDatabasePath(mapId));
    reload(kCreateDescriptionAfterDelete);
    return true;
}

std::vector<KVMapFactionLine> KVMapListModel::factionLines(int index, CCGDataBaseDb& data) const
{
    std::vector<KVMapFactionLine> lines;
    const KVMapListRow& row = m_rows[static_cast<std::size_t>(index)];
    if (index <= 0) {
        return lines;
    }
    CCGMapDb map;
    try {
        // Template version 0: a stored map's file is opened as it is, never filled from a template.
        map.openDatabase(row.id, 0);
    } catch (const CppSQLite3Exception&) {
        return lines;
    }
    for (sg::SGObject* object : *map.readMapFactionsUpTo()) {
        const auto* faction = static_cast<KVEMapFactionModel*>(object);
        const int id = faction->getId();
        // The faction's safe quadrant is where its captains start. The danger shown is the sum of
        // that region's two levels, so levels 2 and 5 read "7 Danger".
        KVEMapQuadrantModel* start = map.readMapQuadrantSafeByFaction(id);
        KVERegionModel* region = data.readRegion(start->getRegionId());
        lines.push_back({id, formatText("%s captains start in %s (%d Danger) while the faction controls %d Quadrants "
                                        "and %d landing zones across %d systems.",
                                        faction->getFactionName().c_str(), start->getName().c_str(),
                                        region->getMinLevel() + region->getMaxLevel(),
                                        map.countMapQuadrantsOfFaction(id), map.countMapZonesOfFaction(id),
                                        map.countMapPlanetsOfFaction(id))});
    }
    map.closeDatabase();
    return lines;
}
