// The five-card hand dealt for an orbital operation at a planet, kept until
// it is played or expires.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/OrbitalHands.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"

using gamedb::readInt;

namespace {

// The key columns are read by hand; KVE_PENDING_HAND_COLUMNS applies GAMEDB_FILL_INT to the
// columns it lists, so those are read as integers from this row.
void fillHand(const CppSQLite3Query& row, KVEGameOrbitalPendingModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setPlanetId(readInt(row, "planetId"));
    KVE_PENDING_HAND_COLUMNS(GAMEDB_FILL_INT)
}

}  // namespace

// turnExpires is not tested: a hand whose turn has passed is returned like any other, and judging
// it is left to the caller.
KVEGameOrbitalPendingModel* gamedb::readGameOrbitalPending(CCGGameDb& db, int planetId, int pendingType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameOrbitalPendingModel>(
        *db.getDb(), fillHand, "SELECT * FROM GameOrbitalPending WHERE planetId = %d AND pendingType = %d LIMIT 1;",
        planetId, pendingType);
}

// Does not look for a hand already stored under the same planet and type. With two such rows the
// reader returns just one of them, so an old hand should be deleted before a new one is dealt.
int gamedb::insertGameOrbitalPending(CCGGameDb& db, KVEGameOrbitalPendingModel* hand)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameOrbitalPending (planetId,pendingType,turnExpires,slot1Id,slot2Id,"
                             "slot3Id,slot4Id,slot5Id  ) VALUES (%d,%d,%d,%d,%d,%d,%d,%d);",
                             hand->getPlanetId(), hand->getPendingType(), hand->getTurnExpires(), hand->getSlot1Id(),
                             hand->getSlot2Id(), hand->getSlot3Id(), hand->getSlot4Id(), hand->getSlot5Id());
}

int gamedb::deleteGameOrbitalPending(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameOrbitalPending WHERE _id = %d;", pendingId);
}

// Removes every hand under the key, so the result can be above 1; the overload with pendingId
// removes at most one.
int gamedb::deleteGameOrbitalPending(CCGGameDb& db, int planetId, int pendingType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameOrbitalPending WHERE planetId = %d AND pendingType = %d;",
                             planetId, pendingType);
}
