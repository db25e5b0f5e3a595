// A character's and a crew's learned talents, the talents jobs offer, and
// the talent writes.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVETalentModel.h"

namespace {

// A new talent never used: ready at once whatever its cooldown.
constexpr int kTalentNeverUsedTurn = -1000;

// The static talent columns; in a join the first column of a name wins.
void fillTalentColumns(const CppSQLite3Query& row, KVETalentModel* m)
{
    KVE_TALENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// The learned row's own id and used turn. Every reader of learned talents
// sets both: a caller marks a use through gameTalentId and shows readiness
// from the used turn.
void fillLearnedTalent(const CppSQLite3Query& row, KVETalentModel* m, const char* idColumn)
{
    fillTalentColumns(row, m);
    m->setGameTalentId(gamedb::readInt(row, idColumn));
    m->setTalentUsedTurn(gamedb::readIntOr(row, "talentUsedTurn", 0));
}

auto learnedTalentOfCharacter(int gameCharacterId, bool withJobLevel)
{
    return [gameCharacterId, withJobLevel](const CppSQLite3Query& row, KVETalentModel* m) {
        fillLearnedTalent(row, m, "_id");
        if (withJobLevel) {
            m->setJobLevelData(gamedb::readInt(row, "jobLevelData"));
        }
        m->setGameCharacterId(gameCharacterId);
    };
}

void fillLearnedTalentOfShip(const CppSQLite3Query& row, KVETalentModel* m)
{
    fillLearnedTalent(row, m, "gameTalentId");
    m->setGameCharacterId(gamedb::readInt(row, "gameCharacterId"));
}

// A talent that a job offers: held by nobody yet, never used.
void fillOfferedTalent(const CppSQLite3Query& row, KVETalentModel* m)
{
    fillTalentColumns(row, m);
    m->setGameCharacterId(-1);
    m->setTalentUsedTurn(kTalentNeverUsedTurn);
}

void fillOfferedJobTalent(const CppSQLite3Query& row, KVETalentModel* m)
{
    fillOfferedTalent(row, m);
    m->setJobLevelData(gamedb::readInt(row, "jobLevelData"));
}

void fillOfferedTalentType(const CppSQLite3Query& row, KVETalentModel* m)
{
    m->setId(gamedb::readInt(row, "_id"));
    m->setTalentType(gamedb::readInt(row, "talentType"));
    m->setTalentLevel(gamedb::readInt(row, "talentLevel"));
    m->setGameCharacterId(-1);
}

}  // namespace

sg::SGArray* CCGGameDb::readGameCharacterTalents(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadCharacterTalents,
                                                learnedTalentOfCharacter(gameCharacterId, true), gameCharacterId);
}

sg::SGArray* CCGGameDb::readShipTalents(int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadShipTalents, fillLearnedTalentOfShip, gameShipId);
}

sg::SGArray* CCGGameDb::readTalentsCombat(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVETalentModel>(
        *m_db, learnedTalentOfCharacter(gameCharacterId, false),
        "SELECT * FROM GameTalent INNER JOIN data.Talent ON data.Talent.talentType = GameTalent.talentType AND "
        "data.Talent.talentLevel = GameTalent.talentLevel WHERE GameTalent.gameCharacterId = %d AND "
        "data.Talent.actionType = -1;",
        gameCharacterId);
}

sg::SGArray* CCGGameDb::readSingleGameCharacterTalentsByAction(int turn, int gameCharacterId, int actionType)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVETalentModel>(
        *m_db,
        [gameCharacterId](const CppSQLite3Query& row, KVETalentModel* m) {
            fillLearnedTalent(row, m, "gameTalentId");
            m->setGameCharacterId(gameCharacterId);
        },
        "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent INNER JOIN data.Talent "
        "ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = GameTalent.talentLevel WHERE "
        "GameTalent.gameCharacterId = %d AND data.Talent.actionType = %d AND GameTalent.talentUsedTurn <= %d - "
        "data.Talent.cooldown;",
        gameCharacterId, actionType, turn);
}

sg::SGArray* CCGGameDb::readShipTalentsByAction(int turn, int actionType, int gameShipId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadShipTalentsByAction, fillLearnedTalentOfShip, gameShipId,
                                                turn, actionType);
}

sg::SGArray* CCGGameDb::readTalentsByJob(int jobType, int jobLevel)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadTalentsOfJobUpToLevel, fillOfferedTalent, jobType, jobLevel);
}

sg::SGArray* CCGGameDb::readJobTalents(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadJobTalentsAvailable, fillOfferedJobTalent, gameCharacterId,
                                                gameCharacterId);
}

sg::SGArray* CCGGameDb::readJobTalentsNotLearned(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadJobTalentsNotLearned, fillOfferedJobTalent, gameCharacterId,
                                                gameCharacterId);
}

sg::SGArray* CCGGameDb::readJobTalentTypes(int gameCharacterId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedList<KVETalentModel>(stmtReadJobTalentsAvailable, fillOfferedTalentType, gameCharacterId,
                                                gameCharacterId);
}

int CCGGameDb::countGameCharacterTalents(int gameCharacterId)
{
    CCG_COUNT_CALL();
    requireOpen();
    return gamedb::preparedCount(stmtCountCharacterTalents, gameCharacterId);
}

int CCGGameDb::insertGameTalent(KVEGameTalentModel* talent)
{
    CCG_COUNT_CALL();
    return gamedb::preparedInsert(*m_db, stmtInsertGameTalent, talent->getGameCharacterId(), talent->getTalentType(),
                                  talent->getTalentLevel(), kTalentNeverUsedTurn, talent->getExt1(),
                                  talent->getExt2(), talent->getExt3());
}

int CCGGameDb::updateGameTalentUsedTurn(int usedTurn, int gameTalentId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedChange(stmtUpdateTalentUsedTurn, usedTurn, gameTalentId);
}
