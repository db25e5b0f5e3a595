// The opposing crew of a crew fight, made by the enemy crew generator.
#include "combat/KVEnemyCrewGenerator.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"

int CCGGameDb::createCombatCrew(CCGDataDb* dataDb, int enemyCrewType, int factionId, int level, int pendingId,
                                int storyId, bool leaderIsMale, std::string leaderName)
{
    CCG_COUNT_CALL();
    KVEnemyCrewGenerator(*this, *dataDb)
        .generate(enemyCrewType, factionId, level, pendingId, storyId, leaderIsMale, std::move(leaderName));
    return 1;
}
