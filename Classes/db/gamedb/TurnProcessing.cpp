// Writes of the turn processing that no other area makes.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/TurnProcessing.h"

int gamedb::addCharacterExperience(CCGGameDb& db, int gameCharacterId, int amount)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE Character SET experience = experience + %d WHERE _id = %d;", amount,
                             gameCharacterId);
}
