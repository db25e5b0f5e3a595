// The weighted ship types an opponent may fly, for the enemy-ship roll.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/EnemyShipTypes.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/ShipRows.h"

// A row fits when its minimum challenge level is 0 or strictly below the
// fight's, and its faction is 0 or the enemy's. Only the ship type, weight and
// pattern are read.
sg::SGArray* gamedb::readShipTypeAiRollers(CCGGameDb& db, int aiTypeId, int challengeLevel, int factionId)
{
    return gamedb::preparedList<KVEShipTypeAiRollerModel>(db.stmtReadShipTypeAiRoller, gamedb::fillShipTypeAiRoller,
                                                          aiTypeId, challengeLevel, factionId);
}
