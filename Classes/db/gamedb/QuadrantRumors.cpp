// Rumours of whole quadrants (fleets, patrols, storms), named by the
// quadrant's region id and read with the quadrant's name.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/QuadrantRumors.h"
#include "models/world/KVEMapPlanetModelBase.h"
#include "models/world/KVERumorQuadrantModel.h"

using gamedb::readText;

// Ends in a space so that a WHERE clause can follow as the next string literal. Both tables have
// an _id column, so a clause on the rumour's id has to name the table, or SQLite rejects the
// statement as ambiguous.
#define CCG_RUMOR_QUADRANT_HEAD                                                                              \
    "SELECT RumorQuadrant.*, map.MapQuadrant.name FROM RumorQuadrant INNER JOIN map.MapQuadrant ON "         \
    "map.MapQuadrant.regionId = RumorQuadrant.regionId "

namespace {

// The column list is handed GAMEDB_FILL_INT alone, so the row and the model reach it through the
// parameter names row and m; renaming either breaks the expansion. The name is set apart because
// it is text and comes from the joined quadrant.
void fillRumorQuadrant(const CppSQLite3Query& row, KVERumorQuadrantModel* m)
{
    KVE_RUMOR_QUADRANT_COLUMNS(GAMEDB_FILL_INT)
    m->setName(readText(row, "name"));
}

}  // namespace

KVERumorQuadrantModel* gamedb::readRumorQuadrant(CCGGameDb& db, int rumorId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVERumorQuadrantModel>(*db.getDb(), fillRumorQuadrant,
                                                   CCG_RUMOR_QUADRANT_HEAD "WHERE RumorQuadrant._id = %d;", rumorId);
}

// The statement is kept prepared on the db object, and its result must carry the same columns as
// CCG_RUMOR_QUADRANT_HEAD, the name included, because the same filler reads it.
KVERumorQuadrantModel* gamedb::readRumorQuadrantByRegion(CCGGameDb& db, int regionId)
{
    return gamedb::preparedOne<KVERumorQuadrantModel>(db.stmtReadRumorQuadrantByRegion, fillRumorQuadrant, regionId);
}

KVERumorQuadrantModel* gamedb::readRumorQuadrantOfPlanet(CCGGameDb& db, const KVEMapPlanetModelBase& planet)
{
    return readRumorQuadrantByRegion(db, planet.getRegionId());
}

KVERumorQuadrantModel* gamedb::readRumorQuadrantByType(CCGGameDb& db, int rumorType)
{
    return gamedb::preparedOne<KVERumorQuadrantModel>(db.stmtReadRumorQuadrantByType, fillRumorQuadrant, rumorType);
}

KVERumorQuadrantModel* gamedb::readRumorQuadrantRandom(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // SQLite gives each matching row a random number and sorts by it, so each rumour still unknown
    // has the same chance. The join applies here but not in countRumorQuadrantUnknown, so a count
    // above zero does not promise that a rumour is drawn.
    return gamedb::queryOne<KVERumorQuadrantModel>(*db.getDb(), fillRumorQuadrant,
                                                   CCG_RUMOR_QUADRANT_HEAD
                                                   "WHERE RumorQuadrant.characterKnows = 0 ORDER BY RANDOM() LIMIT 1;");
}

KVERumorQuadrantModel* gamedb::readRumorQuadrantRandomExpired(CCGGameDb& db, int turn)
{
    return gamedb::preparedOne<KVERumorQuadrantModel>(db.stmtReadRumorQuadrantEndingRandom, fillRumorQuadrant, turn);
}

sg::SGArray* gamedb::readRumorQuadrantsKnown(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // There is no ORDER BY, so callers can't rely on the order of the list.
    return gamedb::queryList<KVERumorQuadrantModel>(*db.getDb(), fillRumorQuadrant,
                                                    CCG_RUMOR_QUADRANT_HEAD "WHERE characterKnows = 1;");
}

int gamedb::countRumorQuadrant(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM RumorQuadrant WHERE RumorQuadrant.regionId = %d;",
                              regionId);
}

int gamedb::countRumorQuadrantAll(CCGGameDb& db)
{
    return gamedb::preparedCount(db.stmtCountRumorQuadrants);
}

int gamedb::countRumorQuadrantUnknown(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM RumorQuadrant where characterKnows=0;");
}

// The model's id and name are not written: the id comes from the insert, and the name belongs to
// the map. All seven values are plain integers, so a swap, say of turnStarted and turnEnding,
// would go unnoticed; keep the getters in the order of the columns.
int gamedb::insertRumorQuadrant(CCGGameDb& db, KVERumorQuadrantModel* rumor)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, "
                             "characterKnows, characterIgnored, gameContactId) VALUES (%d, %d, %d, %d, %d, %d, %d);",
                             rumor->getRegionId(), rumor->getRumorType(), rumor->getTurnStarted(),
                             rumor->getTurnEnding(), rumor->getCharacterKnows(), rumor->getCharacterIgnored(),
                             rumor->getGameContactId());
}

// Only rows still at 0 are touched, so the result counts the rumours that became known by this
// call. With three rumours in region 7, one of them known, the first call gives 2 and a second
// gives 0.
int gamedb::updateRumorQuadrantToKnown(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(), "UPDATE RumorQuadrant set characterKnows=1 WHERE regionId = %d AND characterKnows=0;", regionId);
}

int gamedb::deleteRumorQuadrant(CCGGameDb& db, int rumorId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM RumorQuadrant WHERE _id = %d;", rumorId);
}
