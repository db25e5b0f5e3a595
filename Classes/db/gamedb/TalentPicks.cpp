// How many talents and jobs a ship's crew holds, and the ready talent a game
// action may use.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVETalentModel.h"

namespace {

// The Talent columns of the joined row, with the GameTalent row's id (under
// its alias) and owner. _id is the GameTalent row's too: GameTalent stands
// first in every FROM clause here.
void fillPickedTalent(const CppSQLite3Query& row, KVETalentModel* m)
{
    KVE_TALENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    m->setGameTalentId(gamedb::readIntOr(row, "gameTalentId", 0));
    m->setGameCharacterId(gamedb::readIntOr(row, "gameCharacterId", 0));
}

}  // namespace

int CCGGameDb::countGameJobByType(int jobType, int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db,
                              "SELECT COUNT(GameJob._id) FROM GameJob \t\t\t   INNER JOIN GameCharacter ON "
                              "GameJob.gameCharacterId = GameCharacter._id \t\t\t   WHERE GameJob.jobType = %d AND "
                              "GameCharacter.gameShipId = %d",
                              jobType, gameShipId);
}

int CCGGameDb::countGameTalentByTalentType(int talentType, int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedCount(stmtCountShipTalentOfType, talentType, gameShipId);
}

int CCGGameDb::countGameTalentByGameAction(int actionType, int gameShipId)
{
    CCG_COUNT_CALL();
    // The Talent row of the talent's own level: joined on the type alone, a
    // talent would count once per level its type has.
    return gamedb::queryCount(*m_db,
                              "SELECT COUNT(GameTalent._id) FROM GameTalent \t\t\t   INNER JOIN GameCharacter ON "
                              "GameTalent.gameCharacterId = GameCharacter._id \t\t\t   INNER JOIN data.Talent ON "
                              "data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "
                              "GameTalent.talentLevel \t\t\t   WHERE data.Talent.actionType = %d AND "
                              "GameCharacter.gameShipId = %d",
                              actionType, gameShipId);
}

int CCGGameDb::countGameTalentByTypeCooldown(int actionType, int gameShipId, int turn)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db,
                              "SELECT COUNT(GameTalent._id) FROM GameTalent \t\t\t   INNER JOIN data.Talent ON "
                              "data.Talent.talentType = GameTalent.talentType \t\t\t   AND data.Talent.talentLevel = "
                              "GameTalent.talentLevel \t\t\t   INNER JOIN GameCharacter ON GameTalent.gameCharacterId "
                              "= GameCharacter._id \t\t\t   WHERE GameCharacter.gameShipId = %d AND "
                              "GameTalent.talentUsedTurn <= %d - data.Talent.cooldown AND data.Talent.actionType = %d",
                              gameShipId, turn, actionType);
}

KVETalentModel* CCGGameDb::readShipTalentRandomByAction(int turn, int actionType, int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedOne<KVETalentModel>(stmtReadShipTalentRandomByAction, fillPickedTalent, gameShipId, turn,
                                               actionType);
}

sg::SGArray* CCGGameDb::readShipTalentsRandomByAction(int turn, int actionType, int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadShipTalentsRandomByAction, fillPickedTalent, gameShipId,
                                                turn, actionType);
}

sg::SGArray* CCGGameDb::readTalentProcCombat(int turn, int actionType, int characterPlayerId,
                                             int gameCombatPendingId)
{
    CCG_COUNT_CALL();
    // Only the fighters of this fight: a character may stand in the line-up
    // of another pending fight too.
    return gamedb::queryList<KVETalentModel>(
        *m_db, fillPickedTalent,
        "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent \t\t\t   INNER JOIN "
        "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "
        "GameTalent.talentLevel\t\t\t   INNER JOIN GameCombatCharacter ON GameTalent.gameCharacterId = "
        "GameCombatCharacter.gameCharacterId \t\t\t   WHERE GameCombatCharacter.characterPlayerId = %d AND "
        "GameCombatCharacter.gameCombatPendingId = %d AND GameTalent.talentUsedTurn <= %d - data.Talent.cooldown "
        "\t\t\t   AND data.Talent.actionType = %d ORDER BY RANDOM();",
        characterPlayerId, gameCombatPendingId, turn, actionType);
}

KVETalentModel* CCGGameDb::readTalent(int gameTalentId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVETalentModel>(
        *m_db, fillPickedTalent,
        "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent \t\t\t   INNER JOIN "
        "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "
        "GameTalent.talentLevel\t\t\t   WHERE GameTalent._id = %d LIMIT 1;",
        gameTalentId);
}
