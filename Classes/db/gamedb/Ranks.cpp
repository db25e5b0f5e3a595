// The captain's standing with each faction of the galaxy: reputation, rank,
// trade permit and edict grades.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Ranks.h"
#include "models/crew/KVECharacterRankModel.h"

using gamedb::readInt;
using gamedb::readText;

// Both tables carry an _id; the rank row's comes first and is the one read.
#define CCG_RANKS_SQL                                                                                           \
    "SELECT * FROM CharacterRank \t\t\t   INNER JOIN map.MapFaction on CharacterRank.factionId = "          \
    "map.MapFaction._id \t\t\t   WHERE map.MapFaction._id > 0\t\t\t   ORDER BY CharacterRank.rep DESC;"

namespace {

// Fills the rank's own integer columns from the list macro, then the two values that come from the
// joined MapFaction row, which the insert and update below never write back.
void fillRank(const CppSQLite3Query& row, KVECharacterRankModel* m)
{
    KVE_CHARACTER_RANK_COLUMNS(GAMEDB_FILL_INT)
    m->setFactionName(readText(row, "factionName"));
    m->setFactionType(readInt(row, "factionType"));
}

}  // namespace

sg::SGArray* gamedb::readCharacterRanks(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVECharacterRankModel>(*db.getDb(), fillRank, CCG_RANKS_SQL);
}

sg::SGDictionary* gamedb::readCharacterRanksDict(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // Relies on the ORDER BY in CCG_RANKS_SQL to settle duplicates: rows of one faction with rep
    // 40 and rep 10 arrive in that order, and the 10 replaces the 40 under the same key.
    return gamedb::queryDict<KVECharacterRankModel>(*db.getDb(), fillRank, &KVECharacterRankModel::getFactionId,
                                                    CCG_RANKS_SQL);
}

// The row is found by factionId and the model's own id is ignored, so a model that was just
// inserted can be updated without reading it back. A faction without a row changes nothing and
// gives 0; no row is created.
int gamedb::updateCharacterRank(CCGGameDb& db, KVECharacterRankModel* rank)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(), "UPDATE CharacterRank SET rep = %d,rank = %d,permit = %d,edict = %d WHERE factionId = %d;",
        rank->getRep(), rank->getRank(), rank->getPermit(), rank->getEdict(), rank->getFactionId());
}

int gamedb::insertCharacterRank(CCGGameDb& db, KVECharacterRankModel* rank)
{
    // The independents have no standing to keep.
    if (rank->getFactionId() == 0) {
        // Leaves before the database is touched.
        return -1;
    }
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(
        *db.getDb(), "INSERT INTO CharacterRank (factionId,rep,rank,permit,edict  ) VALUES (%d,%d,%d,%d,%d);",
        rank->getFactionId(), rank->getRep(), rank->getRank(), rank->getPermit(), rank->getEdict());
}
