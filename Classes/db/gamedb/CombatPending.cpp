// The pending-combat rows: the one hand-over point between whatever starts a
// fight, the combat router and the result screens.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameCombatPendingModel.h"

namespace {

// Stores each waiting fight as one GameCombatPending row and lets the screens record their
// progress on it. A fight is inserted with its fixed facts, then updated in separate groups of
// columns: the running fight, the victory result and the settled extras, each taken from a model,
// plus single marks set by id alone. Result lines sit in their own table, keyed by the fight's
// _id, and the mark that consequences were written is a GameState row. The two readers of whole
// rows share the filler below, so they give the same fields.
void fillCombatPendingRow(const CppSQLite3Query& row, KVEGameCombatPendingModel* m)
{
    KVE_GAME_COMBAT_PENDING_COLUMNS(GAMEDB_FILL_INT)
}

}  // namespace

// The query has no ORDER BY, so the order of the list is not promised. To find the current fight,
// compare ids or use readMaxGameCombatPendingId instead of taking the last element.
sg::SGArray* gamedb::readGameCombatPendings(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameCombatPendingModel>(*db.getDb(), fillCombatPendingRow,
                                                        "SELECT * FROM GameCombatPending;");
}

KVEGameCombatPendingModel* gamedb::readGameCombatPendingById(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVEGameCombatPendingModel>(db.stmtReadCombatPending, fillCombatPendingRow, pendingId);
}

// The column list, the placeholders and the getters must keep the same order, and all values are
// ints, so a swap would go unnoticed by the compiler. Note that resAltTypeId2 comes last, away
// from resAltTypeId. Columns not listed, such as crewXpGained, blockPlayed and contactApplied,
// start at the table's defaults and are written by the functions further down.
int gamedb::insertGameCombatPending(CCGGameDb& db, KVEGameCombatPendingModel* p)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(
        *db.getDb(),
        "INSERT INTO GameCombatPending (combatType, combatShipId, missionStepId, combatTurn, combatState, "
        "compartmentId, combatRange, combatFactionId, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, "
        "lossBlockId, drawBlockId, preBlockId, combatVisualId, resAltTypeId2) VALUES (%d, %d, %d, %d, %d, %d, %d, "
        "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d);",
        p->getCombatType(), p->getCombatShipId(), p->getMissionStepId(), p->getCombatTurn(), p->getCombatState(),
        p->getCompartmentId(), p->getCombatRange(), p->getCombatFactionId(), p->getHostilityIndex(), p->getAiType(),
        p->getResTypeId(), p->getResAltTypeId(), p->getWinBlockId(), p->getLossBlockId(), p->getDrawBlockId(),
        p->getPreBlockId(), p->getCombatVisualId(), p->getResAltTypeId2());
}

int gamedb::updateGameCombatPending(CCGGameDb& db, KVEGameCombatPendingModel* p)
{
    CCG_COUNT_CALL_ON(db);
    // What the fight is about (type, ships, step, place, faction, blocks)
    // never changes after the insert.
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameCombatPending set combatTurn=%d, combatState=%d, combatRange=%d, "
                             "hostilityIndex=%d, resTypeId=%d, resAltTypeId=%d, resAltTypeId2=%d WHERE _id = %d ;",
                             p->getCombatTurn(), p->getCombatState(), p->getCombatRange(), p->getHostilityIndex(),
                             p->getResTypeId(), p->getResAltTypeId(), p->getResAltTypeId2(), p->getId());
}

// Shares resTypeId and resAltTypeId with updateGameCombatPending, so whichever of the two runs
// last decides them. Every listed column is overwritten from the model: one read before an earlier
// victory update would put the old totals back. resAltTypeId2 is not written here.
int gamedb::updateGameCombatPendingVictory(CCGGameDb& db, KVEGameCombatPendingModel* p)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameCombatPending set resTypeId=%d, resAltTypeId=%d, crewXpGained=%d, "
                             "ransomPaid=%d, spoilsClaimed=%d, repLostTotal=%d, bonusPercent=%d, "
                             "supportBonusPercent=%d, smugglerSearchCount=%d, intelTaken=%d, shipBombed=%d, "
                             "lootPenaltyTaken=%d, lootLeft=%d WHERE _id = %d ;",
                             p->getResTypeId(), p->getResAltTypeId(), p->getCrewXpGained(), p->getRansomPaid(),
                             p->getSpoilsClaimed(), p->getRepLostTotal(), p->getBonusPercent(),
                             p->getSupportBonusPercent(), p->getSmugglerSearchCount(), p->getIntelTaken(),
                             p->getShipBombed(), p->getLootPenaltyTaken(), p->getLootLeft(), p->getId());
}

// Writes all six columns at once, so set one flag on a model that holds the current values of the
// other five. The tested and pre-block marks are left out and have their own functions.
int gamedb::updateGameCombatPendingSettled(CCGGameDb& db, KVEGameCombatPendingModel* p)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameCombatPending set blockPlayed=%d, ordersUsed=%d, sabotageDone=%d, "
                             "panicDone=%d, rampageUsed=%d, careerEnded=%d WHERE _id = %d ;",
                             p->getBlockPlayed(), p->getOrdersUsed(), p->getSabotageDone(), p->getPanicDone(),
                             p->getRampageUsed(), p->getCareerEnded(), p->getId());
}

// Needs only the id. The model-based updates above do not list preBlockPlayed, so saving an older
// model afterwards does not clear the mark.
int gamedb::markGameCombatPreBlockPlayed(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameCombatPending SET preBlockPlayed = 1 WHERE _id = %d;", pendingId);
}

// The verdict is stored as passed. It has a column apart from preBlockTested, so a fight keeps one
// answer for its outcome block and another for its pre-block.
int gamedb::markGameCombatBlockTested(CCGGameDb& db, int pendingId, int verdict)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameCombatPending SET blockTested = %d WHERE _id = %d;", verdict,
                             pendingId);
}

int gamedb::markGameCombatPreBlockTested(CCGGameDb& db, int pendingId, int answer)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameCombatPending SET preBlockTested = %d WHERE _id = %d;", answer,
                             pendingId);
}

int gamedb::countGameCombatPending(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    return gamedb::preparedCount(db.stmtCountCombatPending);
}

// The result can go straight to readGameCombatPendingById to load the current fight; with no
// fights, the 0 finds no row and yields a model with _id -1.
int gamedb::readMaxGameCombatPendingId(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    return gamedb::preparedCount(db.stmtMaxCombatPendingId);
}

// The lines go first, while their fight still exists. Only the second count is returned: a fight
// with three lines gives 1, not 4.
int gamedb::deleteGameCombatPending(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "DELETE FROM GameCombatResultLine WHERE gameCombatPendingId = %d;", pendingId);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameCombatPending WHERE _id = %d;", pendingId);
}

// %Q puts the quotes around each text and doubles any apostrophe inside, so the title Captain's
// prize is sent as 'Captain''s prize'. With %s the apostrophe would end the literal early. An
// empty string is stored as empty text, not as NULL.
int gamedb::insertGameCombatResultLine(CCGGameDb& db, int pendingId, const CombatResultLine& line)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameCombatResultLine (gameCombatPendingId, lineTitle, lineText, lineIcon) "
                             "VALUES (%d, %Q, %Q, %Q);",
                             pendingId, line.title.c_str(), line.text.c_str(), line.icon.c_str());
}

std::vector<gamedb::CombatResultLine> gamedb::readGameCombatResultLines(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    std::vector<CombatResultLine> lines;
    CppSQLite3Buffer text;
    // Ordering by _id returns the lines as they were inserted, since nothing else in the row
    // records their sequence.
    CppSQLite3Query row = db.getDb()->execQuery(
        text.format("SELECT lineTitle, lineText, lineIcon FROM GameCombatResultLine WHERE gameCombatPendingId = %d "
                    "ORDER BY _id;",
                    pendingId));
    for (; !row.eof(); row.nextRow()) {
        // The fields are copied into strings before nextRow, because SQLite's text pointers do not
        // outlast the step to the next row. A NULL column becomes an empty string, which
        // std::string can be built from.
        lines.push_back({row.getStringField(0, ""), row.getStringField(1, ""), row.getStringField(2, "")});
    }
    return lines;
}

int gamedb::markGameCombatContactApplied(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameCombatPending SET contactApplied = 1 WHERE _id = %d;", pendingId);
}

// The flag is tested inside the WHERE clause, so an unset flag, a NULL and a missing row all count
// 0 and read as false.
bool gamedb::isGameCombatContactApplied(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    CppSQLite3Buffer text;
    return db.getDb()->execScalar(
               text.format("SELECT COUNT(*) FROM GameCombatPending WHERE _id = %d AND contactApplied = 1;", pendingId),
               0) > 0;
}

// For fight 7 this adds the GameState row (2400, 7). It is a plain insert, so marking twice adds a
// second row unless the table forbids it; the test below asks for more than 0 and gives the same
// answer either way.
int gamedb::markCombatResultApplied(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "INSERT INTO GameState (stateType, stateStatus) VALUES (%d, %d);",
                             kCombatResultAppliedState, pendingId);
}

bool gamedb::isCombatResultApplied(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    CppSQLite3Buffer text;
    return db.getDb()->execScalar(
               text.format("SELECT COUNT(*) FROM GameState WHERE stateType = %d AND stateStatus = %d;",
                           kCombatResultAppliedState, pendingId),
               0) > 0;
}

// Deletes by type and status together, so it takes away repeated marks of this fight but leaves
// those of other fights and other kinds of state.
int gamedb::clearCombatResultApplied(CCGGameDb& db, int pendingId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameState WHERE stateType = %d AND stateStatus = %d;",
                             kCombatResultAppliedState, pendingId);
}
