// The awards the captain has earned, each with the turn it was earned.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVECharacterAwardModel.h"

namespace {

void fillAward(const CppSQLite3Query& row, KVECharacterAwardModel* m) { KVE_CHARACTER_AWARD_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

int CCGGameDb::insertCharacterAward(KVECharacterAwardModel* award)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db, "INSERT INTO CharacterAward (award_type_id,turnCreated  ) VALUES (%d,%d);",
                             award->getAward_type_id(), award->getTurnCreated());
}

sg::SGDictionary* CCGGameDb::readCharacterAwardsDict()
{
    CCG_COUNT_CALL();
    return gamedb::queryDict<KVECharacterAwardModel>(*m_db, fillAward, &KVECharacterAwardModel::getAward_type_id,
                                                     "SELECT * FROM CharacterAward;");
}

sg::SGArray* CCGGameDb::readCharacterAwards()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVECharacterAwardModel>(*m_db, fillAward, "SELECT * FROM CharacterAward;");
}
