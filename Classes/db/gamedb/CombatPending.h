#pragma once

#include <string>
#include <vector>

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameCombatPendingModel;

// The pending-combat rows: the one hand-over point between whatever starts a
// fight, the combat router and the result screens.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Whether a result screen has written the consequences of the row's
// fight, so that reopening it after a commit does not write them again.
// The mark is a GameState row of kCombatResultAppliedState whose status
// is the row's _id; it goes with the row.
constexpr int kCombatResultAppliedState = 2400;

// A fight waiting to be fought, or whose outcome waits to be shown. The
// row with the highest _id is the current one. NULL columns read -1.
sg::SGArray* readGameCombatPendings(CCGGameDb& db);
// _id -1 (every other field 0) when no row has the id.
KVEGameCombatPendingModel* readGameCombatPendingById(CCGGameDb& db, int pendingId);
// Writes every column but _id; returns the new _id.
int insertGameCombatPending(CCGGameDb& db, KVEGameCombatPendingModel* pending);
// Writes combatTurn, combatState, combatRange, hostilityIndex, resTypeId,
// resAltTypeId and resAltTypeId2 alone; the rows changed.
int updateGameCombatPending(CCGGameDb& db, KVEGameCombatPendingModel* pending);
// What a won ship fight's result has done so far: resTypeId, resAltTypeId
// and the columns from crewXpGained on; the rows changed.
int updateGameCombatPendingVictory(CCGGameDb& db, KVEGameCombatPendingModel* pending);
// What a result screen has settled beyond its consequences: blockPlayed,
// ordersUsed, sabotageDone, panicDone, rampageUsed and careerEnded; the rows
// changed.
int updateGameCombatPendingSettled(CCGGameDb& db, KVEGameCombatPendingModel* pending);
// The fight's pre-block has been played (by the encounter or the crew
// fight): a screen made again from the save plays it no more.
int markGameCombatPreBlockPlayed(CCGGameDb& db, int pendingId);
// What the fight's outcome block's codes gave when they were tested (1 they
// held, 2 they did not): a result screen made again from the save asks them
// no more.
int markGameCombatBlockTested(CCGGameDb& db, int pendingId, int verdict);
// The same of the fight's pre-block, whichever screen (the encounter or the
// crew fight) tested it.
int markGameCombatPreBlockTested(CCGGameDb& db, int pendingId, int answer);
int countGameCombatPending(CCGGameDb& db);
// 0 when there is none.
int readMaxGameCombatPendingId(CCGGameDb& db);
// The row, with the result lines told of its fight.
int deleteGameCombatPending(CCGGameDb& db, int pendingId);

// A line a fight's result screen told (a title, a text and an icon), kept
// with the fight's row so that the screen made again tells it again.
struct CombatResultLine {
    std::string title;
    std::string text;
    std::string icon;
};
int insertGameCombatResultLine(CCGGameDb& db, int pendingId, const CombatResultLine& line);
// In the order they were told.
std::vector<CombatResultLine> readGameCombatResultLines(CCGGameDb& db, int pendingId);
// The mark that the effects of meeting the row's ship (crew morale, the
// talents that answer it) have been applied, so that reopening the
// encounter does not apply them again; it goes with the row.
int markGameCombatContactApplied(CCGGameDb& db, int pendingId);
bool isGameCombatContactApplied(CCGGameDb& db, int pendingId);
int markCombatResultApplied(CCGGameDb& db, int pendingId);
bool isCombatResultApplied(CCGGameDb& db, int pendingId);
int clearCombatResultApplied(CCGGameDb& db, int pendingId);

}  // namespace gamedb
