// The planets where the captain has made world-fall, with the turn of the
// latest arrival.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameKnownPlanetModel.h"

using gamedb::readInt;

namespace {

void fillKnownPlanet(const CppSQLite3Query& row, KVEGameKnownPlanetModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setPlanetId(readInt(row, "planetId"));
    m->setTurnCreated(readInt(row, "turnCreated"));
}

}  // namespace

int CCGGameDb::insertGameKnownPlanet(KVEGameKnownPlanetModel* known)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db, "INSERT INTO GameKnownPlanet (planetId,turnCreated) VALUES (%d,%d);",
                             known->getPlanetId(), known->getTurnCreated());
}

int CCGGameDb::updateGameKnownPlanet(KVEGameKnownPlanetModel* known)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE GameKnownPlanet set turnCreated=%d WHERE planetId=%d;",
                             known->getTurnCreated(), known->getPlanetId());
}

KVEGameKnownPlanetModel* CCGGameDb::readGameKnownPlanet(int planetId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameKnownPlanetModel>(
        *m_db, fillKnownPlanet, "SELECT * FROM GameKnownPlanet WHERE planetId = %d LIMIT 1;", planetId);
}

int CCGGameDb::countGameKnownPlanet(int planetId) { return gamedb::preparedCount(stmtCountKnownPlanet, planetId); }

std::set<int> CCGGameDb::readKnownPlanetIds()
{
    CCG_COUNT_CALL();
    std::set<int> known;
    for (CppSQLite3Query rows = m_db->execQuery("SELECT DISTINCT planetId FROM GameKnownPlanet;"); !rows.eof();
         rows.nextRow()) {
        known.insert(rows.getIntField(0, -1));
    }
    return known;
}
