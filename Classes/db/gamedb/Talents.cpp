// A character's and a crew's learned talents, the talents jobs offer, and
// the talent writes.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Talents.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVETalentModel.h"

namespace {

// A new talent never used: ready at once whatever its cooldown.
constexpr int kTalentNeverUsedTurn = -1000;

// The static talent columns; in a join the first column of a name wins.
void fillTalentColumns(const CppSQLite3Query& row, KVETalentModel* m)
{
    // The column list is expanded with one filler for integers and one for text. Neither filler is
    // handed the row or the model, so the expansion finds them by the parameter names row and m;
    // renaming either parameter breaks the build.
    KVE_TALENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// The used turn, for the lists that show readiness; the id through which a
// use is written, for the lists of ready talents. Each reader sets only its
// own: the others keep the model's 0.
void fillUsedTurn(const CppSQLite3Query& row, KVETalentModel* m)
{
    // A NULL used turn becomes 0, so such a talent looks as if it was used on turn 0, not as if it
    // was never used (-1000).
    m->setTalentUsedTurn(gamedb::readIntOr(row, "talentUsedTurn", 0));
}

// Only for queries that select GameTalent._id under the alias gameTalentId. A plain SELECT * has
// no column of that name.
void fillGameTalentId(const CppSQLite3Query& row, KVETalentModel* m)
{
    m->setGameTalentId(gamedb::readInt(row, "gameTalentId"));
}

// A talent that a job offers: held by nobody yet, never used.
void fillOfferedTalent(const CppSQLite3Query& row, KVETalentModel* m)
{
    fillTalentColumns(row, m);
    // -1 marks the talent as having no owner, so it can't be mistaken for a learned one.
    m->setGameCharacterId(-1);
    // The readiness test is used turn <= turn - cooldown. With a cooldown of 20 on turn 1 the
    // limit is -19, and -1000 passes it; a 0 here would make the talent look as if it were still
    // cooling down.
    m->setTalentUsedTurn(kTalentNeverUsedTurn);
}

void fillOfferedJobTalent(const CppSQLite3Query& row, KVETalentModel* m)
{
    fillOfferedTalent(row, m);
    m->setJobLevelData(gamedb::readInt(row, "jobLevelData"));
}

// Fills only what is needed to tell one talent type from another. Unlike fillOfferedTalent it
// leaves the used turn at the model's own value, so these models must not be used to judge
// readiness.
void fillOfferedTalentType(const CppSQLite3Query& row, KVETalentModel* m)
{
    m->setId(gamedb::readInt(row, "_id"));
    m->setTalentType(gamedb::readInt(row, "talentType"));
    m->setTalentLevel(gamedb::readInt(row, "talentLevel"));
    m->setGameCharacterId(-1);
}

}  // namespace

sg::SGArray* gamedb::readGameCharacterTalents(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    // The owner comes from the argument, not from the row, because every row of this statement
    // belongs to the character it is bound to.
    return gamedb::preparedList<KVETalentModel>(
        db.stmtReadCharacterTalents,
        [gameCharacterId](const CppSQLite3Query& row, KVETalentModel* m) {
            fillTalentColumns(row, m);
            m->setJobLevelData(gamedb::readInt(row, "jobLevelData"));
            fillUsedTurn(row, m);
            m->setGameCharacterId(gameCharacterId);
        },
        gameCharacterId);
}

sg::SGArray* gamedb::readShipTalents(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVETalentModel>(
        db.stmtReadShipTalents,
        [](const CppSQLite3Query& row, KVETalentModel* m) {
            fillTalentColumns(row, m);
            // The crew's rows mix several owners, so here the owner must be read from each row.
            m->setGameCharacterId(gamedb::readInt(row, "gameCharacterId"));
            fillUsedTurn(row, m);
        },
        gameShipId);
}

sg::SGArray* gamedb::readTalentsCombat(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    // The join needs both type and level to match, so each learned talent meets the static row of
    // its own level. The used turn is not filled in, and readiness plays no part in the choice.
    return gamedb::queryList<KVETalentModel>(
        *db.getDb(),
        [gameCharacterId](const CppSQLite3Query& row, KVETalentModel* m) {
            fillTalentColumns(row, m);
            m->setGameCharacterId(gameCharacterId);
        },
        "SELECT * FROM GameTalent INNER JOIN data.Talent ON data.Talent.talentType = GameTalent.talentType AND "
        "data.Talent.talentLevel = GameTalent.talentLevel WHERE GameTalent.gameCharacterId = %d AND "
        "data.Talent.actionType = -1;",
        gameCharacterId);
}

sg::SGArray* gamedb::readSingleGameCharacterTalentsByAction(CCGGameDb& db, int turn, int gameCharacterId,
                                                            int actionType)
{
    CCG_COUNT_CALL_ON(db);
    // On turn 30 a talent with cooldown 5 is listed when it was last used on turn 25 or earlier;
    // one used on turn 26 is left out. A NULL used turn fails the comparison and is left out too.
    // The values follow the order of the placeholders (character, action, turn), not that of the
    // parameters; all are integers, so a swap would compile and give wrong rows.
    return gamedb::queryList<KVETalentModel>(
        *db.getDb(),
        [gameCharacterId](const CppSQLite3Query& row, KVETalentModel* m) {
            fillTalentColumns(row, m);
            fillGameTalentId(row, m);
            m->setGameCharacterId(gameCharacterId);
        },
        "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent INNER JOIN data.Talent "
        "ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = GameTalent.talentLevel WHERE "
        "GameTalent.gameCharacterId = %d AND data.Talent.actionType = %d AND GameTalent.talentUsedTurn <= %d - "
        "data.Talent.cooldown;",
        gameCharacterId, actionType, turn);
}

sg::SGArray* gamedb::readShipTalentsByAction(CCGGameDb& db, int turn, int actionType, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    // The values are bound as ship, turn, action type, which again differs from the order of the
    // parameters.
    return gamedb::preparedList<KVETalentModel>(
        db.stmtReadShipTalentsByAction,
        [](const CppSQLite3Query& row, KVETalentModel* m) {
            fillTalentColumns(row, m);
            fillGameTalentId(row, m);
            m->setGameCharacterId(gamedb::readInt(row, "gameCharacterId"));
        },
        gameShipId, turn, actionType);
}

sg::SGArray* gamedb::readTalentsByJob(CCGGameDb& db, int jobType, int jobLevel)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVETalentModel>(db.stmtReadTalentsOfJobUpToLevel, fillOfferedTalent, jobType, jobLevel);
}

sg::SGArray* gamedb::readJobTalents(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    // The character's id is bound twice because the statement takes it in two places; both must
    // name the same character.
    return gamedb::preparedList<KVETalentModel>(db.stmtReadJobTalentsAvailable, fillOfferedJobTalent, gameCharacterId,
                                                gameCharacterId);
}

sg::SGArray* gamedb::readJobTalentsNotLearned(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVETalentModel>(db.stmtReadJobTalentsNotLearned, fillOfferedJobTalent, gameCharacterId,
                                                gameCharacterId);
}

sg::SGArray* gamedb::readJobTalentTypes(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    // Runs the same statement as readJobTalents with a narrower filler, so a change to that
    // statement changes both lists together.
    return gamedb::preparedList<KVETalentModel>(db.stmtReadJobTalentsAvailable, fillOfferedTalentType, gameCharacterId,
                                                gameCharacterId);
}

int gamedb::countGameCharacterTalents(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    // The open check must come before the prepared statement is touched.
    db.requireOpen();
    return gamedb::preparedCount(db.stmtCountCharacterTalents, gameCharacterId);
}

int gamedb::insertGameTalent(CCGGameDb& db, KVEGameTalentModel* talent)
{
    CCG_COUNT_CALL_ON(db);
    // The used turn is the constant, not the model's value. The model is only read, so a caller
    // that needs the new id must keep the returned one.
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertGameTalent, talent->getGameCharacterId(),
                                  talent->getTalentType(), talent->getTalentLevel(), kTalentNeverUsedTurn,
                                  talent->getExt1(), talent->getExt2(), talent->getExt3());
}

int gamedb::updateGameTalentUsedTurn(CCGGameDb& db, int usedTurn, int gameTalentId)
{
    CCG_COUNT_CALL_ON(db);
    // The id is that of the learned row, as the two ByAction readers give it in gameTalentId, not
    // a static talent's id. A talent with cooldown 5 marked on turn 30 is ready again on turn 35,
    // since 30 <= 35 - 5. An id that matches no row changes nothing and gives 0.
    return gamedb::preparedChange(db.stmtUpdateTalentUsedTurn, usedTurn, gameTalentId);
}
