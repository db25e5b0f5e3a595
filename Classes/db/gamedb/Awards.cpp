// The awards the captain has earned, each with the turn it was earned.
#include "db/gamedb/Awards.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVECharacterAwardModel.h"

namespace {

// The body is nothing but the model's column list expanded with the integer filler. Both readers
// below pass this function on, so a dictionary entry and a list entry are filled alike.
void fillAward(const CppSQLite3Query& row, KVECharacterAwardModel* m) { KVE_CHARACTER_AWARD_COLUMNS(GAMEDB_FILL_INT) }

}  // namespace

// No _id is named, so SQLite assigns one. The three %d take their values by position and must stay
// in the order of the column list.
int gamedb::insertCharacterAward(CCGGameDb& db, KVECharacterAwardModel* award)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO CharacterAward (award_type_id,turnCreated,unlockEarned) VALUES (%d,%d,%d);",
                             award->getAward_type_id(), award->getTurnCreated(), award->getUnlockEarned());
}

// The query has no ORDER BY, so which of two rows of one type comes later is up to SQLite's scan.
sg::SGDictionary* gamedb::readCharacterAwardsDict(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryDict<KVECharacterAwardModel>(*db.getDb(), fillAward, &KVECharacterAwardModel::getAward_type_id,
                                                     "SELECT * FROM CharacterAward;");
}

sg::SGArray* gamedb::readCharacterAwards(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVECharacterAwardModel>(*db.getDb(), fillAward, "SELECT * FROM CharacterAward;");
}
