// The planets where the captain has made world-fall, with the turn of the
// latest arrival.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KnownPlanets.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameKnownPlanetModel.h"

using gamedb::readInt;

namespace {

// Copies a GameKnownPlanet row into a model for readGameKnownPlanet. Columns are fetched by name,
// so the SELECT * there may return them in any order.
void fillKnownPlanet(const CppSQLite3Query& row, KVEGameKnownPlanetModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setPlanetId(readInt(row, "planetId"));
    m->setTurnCreated(readInt(row, "turnCreated"));
}

}  // namespace

int gamedb::insertGameKnownPlanet(CCGGameDb& db, KVEGameKnownPlanetModel* known)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(), "INSERT INTO GameKnownPlanet (planetId,turnCreated) VALUES (%d,%d);",
                             known->getPlanetId(), known->getTurnCreated());
}

// The row is found by planetId, not by the model's own id, so a model built by hand with just a
// planet and a turn is enough. A planet without a row gains none here: the first landing has to go
// through insertGameKnownPlanet.
int gamedb::updateGameKnownPlanet(CCGGameDb& db, KVEGameKnownPlanetModel* known)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameKnownPlanet set turnCreated=%d WHERE planetId=%d;",
                             known->getTurnCreated(), known->getPlanetId());
}

KVEGameKnownPlanetModel* gamedb::readGameKnownPlanet(CCGGameDb& db, int planetId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameKnownPlanetModel>(
        *db.getDb(), fillKnownPlanet, "SELECT * FROM GameKnownPlanet WHERE planetId = %d LIMIT 1;", planetId);
}

int gamedb::countGameKnownPlanet(CCGGameDb& db, int planetId)
{
    // Runs on a statement kept in db, so the save must have been opened through openGameDatabase,
    // which prepares it.
    return gamedb::preparedCount(db.stmtCountKnownPlanet, planetId);
}

std::set<int> gamedb::readKnownPlanetIds(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    std::set<int> known;
    for (CppSQLite3Query rows = db.getDb()->execQuery("SELECT DISTINCT planetId FROM GameKnownPlanet;"); !rows.eof();
         rows.nextRow()) {
        // A NULL planetId would enter the set as -1.
        known.insert(rows.getIntField(0, -1));
    }
    return known;
}

int gamedb::readArrivalHazardsWorld(CCGGameDb& db)
{
    KVEGameStateModel* state = db.readGameState(kArrivalHazardsState);
    // The world id travels in the row's state status: after markArrivalHazards(db, 57) this gives
    // 57. A null state and one without a positive id both count as no row.
    return state != nullptr && state->getId() > 0 ? state->getStateStatus() : 0;
}

void gamedb::markArrivalHazards(CCGGameDb& db, int worldId)
{
    // The old row goes first, so the type keeps a single row: marking 12 and then 57 leaves 57
    // alone to be read.
    db.deleteGameState(kArrivalHazardsState);
    db.insertGameState(kArrivalHazardsState, worldId);
}

void gamedb::clearArrivalHazards(CCGGameDb& db) { db.deleteGameState(kArrivalHazardsState); }
