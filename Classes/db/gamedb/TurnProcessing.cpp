// Writes of the turn processing that no other area makes.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"

int CCGGameDb::addCharacterExperience(int gameCharacterId, int amount)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE Character SET experience = experience + %d WHERE _id = %d;", amount,
                             gameCharacterId);
}
