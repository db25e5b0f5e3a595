// BlockShipCombat and BlockCrewCombat: the fights that story blocks start.
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/story/KVEBlockCrewCombatModel.h"
#include "models/story/KVEBlockShipCombatModel.h"

namespace {

// Unlike a story block's own columns, a NULL block id here reads -1, and so
// reaches the pending combat as "no block".
void fillBlockShipCombat(const CppSQLite3Query& row, KVEBlockShipCombatModel* combat)
{
    // Fields are matched by column name, so the order in which SELECT * yields the columns does
    // not matter.
    combat->setId(gamedb::readInt(row, "_id"));
    combat->setShipAiType(gamedb::readInt(row, "shipAiType"));
    combat->setFactionId(gamedb::readInt(row, "factionId"));
    combat->setChallengeLevelBonus(gamedb::readInt(row, "challengeLevelBonus"));
    combat->setPreBlockId(gamedb::readInt(row, "preBlockId"));
    combat->setWinBlockId(gamedb::readInt(row, "winBlockId"));
    combat->setLossBlockId(gamedb::readInt(row, "lossBlockId"));
    combat->setDrawBlockId(gamedb::readInt(row, "drawBlockId"));
    combat->setStoryId(gamedb::readInt(row, "storyId"));
    combat->setImmediateCombat(gamedb::readInt(row, "immediateCombat"));
    combat->setCaptainGender(gamedb::readInt(row, "captainGender"));
    combat->setShipName(gamedb::readText(row, "shipName"));
    combat->setCaptainName(gamedb::readText(row, "captainName"));
}

// A crew fight has a win and a loss block but no draw block, and no captain, ship name or
// immediateCombat, so only these eight columns are read.
void fillBlockCrewCombat(const CppSQLite3Query& row, KVEBlockCrewCombatModel* combat)
{
    combat->setId(gamedb::readInt(row, "_id"));
    combat->setCrewTypeId(gamedb::readInt(row, "crewTypeId"));
    combat->setFactionId(gamedb::readInt(row, "factionId"));
    combat->setChallengeLevelBonus(gamedb::readInt(row, "challengeLevelBonus"));
    combat->setPreBlockId(gamedb::readInt(row, "preBlockId"));
    combat->setWinBlockId(gamedb::readInt(row, "winBlockId"));
    combat->setLossBlockId(gamedb::readInt(row, "lossBlockId"));
    combat->setStoryId(gamedb::readInt(row, "storyId"));
}

}  // namespace

KVEBlockShipCombatModel* CCGDataDb::readBlockShipCombat(int id)
{
    CppSQLite3Buffer sql;
    // The id goes in as %d from an int, so the text needs no quoting. The buffer is a local of
    // this method and the lambda refers to it, which holds because readOne runs the lambda before
    // the method returns.
    sql.format("SELECT * FROM BlockShipCombat WHERE _id = %d LIMIT 1;", id);
    return gamedb::readOne<KVEBlockShipCombatModel>([&] { return m_db->execQuery(sql); }, fillBlockShipCombat);
}

KVEBlockCrewCombatModel* CCGDataDb::readBlockCrewCombat(int id)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM BlockCrewCombat WHERE _id = %d LIMIT 1;", id);
    // Takes the same path as the ship fight: the lambda runs the query, and fillBlockCrewCombat
    // copies the row when there is one. No id is treated specially, so -1 for "no block" also runs
    // a query and, with no such row, comes back as a model with _id -1.
    return gamedb::readOne<KVEBlockCrewCombatModel>([&] { return m_db->execQuery(sql); }, fillBlockCrewCombat);
}
