// How many talents and jobs a ship's crew holds, and the ready talent a game
// action may use.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/TalentPicks.h"
#include "models/crew/KVETalentModel.h"

namespace {

// The Talent columns of the joined row, with the GameTalent row's id (under
// its alias) and owner. _id is the GameTalent row's too: GameTalent stands
// first in every FROM clause here.
void fillPickedTalent(const CppSQLite3Query& row, KVETalentModel* m)
{
    KVE_TALENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    m->setGameTalentId(gamedb::readIntOr(row, "gameTalentId", 0));
    // In readTalentProcCombat both GameTalent and GameCombatCharacter supply a gameCharacterId,
    // but the join makes them equal, so it does not matter which of the two is read.
    m->setGameCharacterId(gamedb::readIntOr(row, "gameCharacterId", 0));
}

}  // namespace

// The owner id in GameJob and GameTalent is GameCharacter._id. It is not
// GameCharacter.gameCharacterId, which leads to the Character row, and joining on that one would
// match the wrong crew.
int gamedb::countGameJobByType(CCGGameDb& db, int jobType, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameJob._id) FROM GameJob \t\t\t   INNER JOIN GameCharacter ON "
                              "GameJob.gameCharacterId = GameCharacter._id \t\t\t   WHERE GameJob.jobType = %d AND "
                              "GameCharacter.gameShipId = %d",
                              jobType, gameShipId);
}

int gamedb::countGameTalentByTalentType(CCGGameDb& db, int talentType, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedCount(db.stmtCountShipTalentOfType, talentType, gameShipId);
}

int gamedb::countGameTalentByGameAction(CCGGameDb& db, int actionType, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    // The Talent row of the talent's own level: joined on the type alone, a
    // talent would count once per level its type has.
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameTalent._id) FROM GameTalent \t\t\t   INNER JOIN GameCharacter ON "
                              "GameTalent.gameCharacterId = GameCharacter._id \t\t\t   INNER JOIN data.Talent ON "
                              "data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "
                              "GameTalent.talentLevel \t\t\t   WHERE data.Talent.actionType = %d AND "
                              "GameCharacter.gameShipId = %d",
                              actionType, gameShipId);
}

// A talent last used on turn 10 with a cooldown of 5 is not ready on turn 14 (10 <= 9 fails) but
// is on turn 15 (10 <= 10). A talentUsedTurn of 0 gets no special treatment: with a cooldown of 8
// the talent is first ready on turn 8.
int gamedb::countGameTalentByTypeCooldown(CCGGameDb& db, int actionType, int gameShipId, int turn)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameTalent._id) FROM GameTalent \t\t\t   INNER JOIN data.Talent ON "
                              "data.Talent.talentType = GameTalent.talentType \t\t\t   AND data.Talent.talentLevel = "
                              "GameTalent.talentLevel \t\t\t   INNER JOIN GameCharacter ON GameTalent.gameCharacterId "
                              "= GameCharacter._id \t\t\t   WHERE GameCharacter.gameShipId = %d AND "
                              "GameTalent.talentUsedTurn <= %d - data.Talent.cooldown AND data.Talent.actionType = %d",
                              gameShipId, turn, actionType);
}

// Only reads: the talent is not marked as used, so until its talentUsedTurn is written a second
// call on the same turn may draw it again. The parameter order differs from
// countGameTalentByTypeCooldown, where turn comes last.
KVETalentModel* gamedb::readShipTalentRandomByAction(CCGGameDb& db, int turn, int actionType, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVETalentModel>(db.stmtReadShipTalentRandomByAction, fillPickedTalent, gameShipId, turn,
                                               actionType);
}

// Suits a caller that needs several different talents: walking the list from the front gives
// random picks without repeats, which repeated calls of the single read do not promise.
sg::SGArray* gamedb::readShipTalentsRandomByAction(CCGGameDb& db, int turn, int actionType, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVETalentModel>(db.stmtReadShipTalentsRandomByAction, fillPickedTalent, gameShipId,
                                                turn, actionType);
}

// Finds talents through the line-up in GameCombatCharacter and not through a ship, so the
// fighters' ship plays no part. characterPlayerId selects the side, and the cooldown test is the
// one used in countGameTalentByTypeCooldown.
sg::SGArray* gamedb::readTalentProcCombat(CCGGameDb& db, int turn, int actionType, int characterPlayerId,
                                          int gameCombatPendingId)
{
    CCG_COUNT_CALL_ON(db);
    // Only the fighters of this fight: a character may stand in the line-up
    // of another pending fight too.
    return gamedb::queryList<KVETalentModel>(
        *db.getDb(), fillPickedTalent,
        "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent \t\t\t   INNER JOIN "
        "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "
        "GameTalent.talentLevel\t\t\t   INNER JOIN GameCombatCharacter ON GameTalent.gameCharacterId = "
        "GameCombatCharacter.gameCharacterId \t\t\t   WHERE GameCombatCharacter.characterPlayerId = %d AND "
        "GameCombatCharacter.gameCombatPendingId = %d AND GameTalent.talentUsedTurn <= %d - data.Talent.cooldown "
        "\t\t\t   AND data.Talent.actionType = %d ORDER BY RANDOM();",
        characterPlayerId, gameCombatPendingId, turn, actionType);
}

// Takes the gameTalentId that the other reads set and does not test the cooldown, so a talent
// still cooling down is returned too. The Talent columns are those of the level now stored: once
// the row's talentLevel is raised, the same id gives the values of the new level.
KVETalentModel* gamedb::readTalent(CCGGameDb& db, int gameTalentId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVETalentModel>(
        *db.getDb(), fillPickedTalent,
        "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent \t\t\t   INNER JOIN "
        "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "
        "GameTalent.talentLevel\t\t\t   WHERE GameTalent._id = %d LIMIT 1;",
        gameTalentId);
}
