#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameTalentModel;

// A character's and a crew's learned talents, the talents jobs offer, and
// the talent writes.
// Each operation runs on the open save database it is given.
namespace gamedb {

// ---- Talents
// Learned talents joined with their static row; a talent whose row is
// missing is in no list. Every reader gives the GameTalent row's id in
// gameTalentId (and _id) and its used turn (NULL reads 0), which a use
// is written through and readiness shown by. A talent is ready at turn t
// when talentUsedTurn <= t - cooldown.
// By the talent's job level, job type and name; jobLevelData is set.
sg::SGArray* readGameCharacterTalents(CCGGameDb& db, int gameCharacterId);
// Every crew member's talents aboard the ship, by job level and type.
sg::SGArray* readShipTalents(CCGGameDb& db, int gameShipId);
// The character's crew-combat talents (action type -1).
sg::SGArray* readTalentsCombat(CCGGameDb& db, int gameCharacterId);
// The character's talents of the action type ready at the turn.
sg::SGArray* readSingleGameCharacterTalentsByAction(CCGGameDb& db, int turn, int gameCharacterId, int actionType);
// The crew's talents of the action type ready at the turn.
sg::SGArray* readShipTalentsByAction(CCGGameDb& db, int turn, int actionType, int gameShipId);

// ---- Job talents and talent writes
// What jobs offer, as static talent rows with gameCharacterId -1 and
// talentUsedTurn -1000. Every talent of the job up to the level.
sg::SGArray* readTalentsByJob(CCGGameDb& db, int jobType, int jobLevel);
// The talents the character's jobs offer up to the levels held, leaving
// out every talent type he has learned. _id, jobType and jobLevel are
// the GameJob row's; jobLevelData is the talent's own job level.
sg::SGArray* readJobTalents(CCGGameDb& db, int gameCharacterId);
// The same at any level of the jobs held.
sg::SGArray* readJobTalentsNotLearned(CCGGameDb& db, int gameCharacterId);
// The rows of readJobTalents with only _id, talentType, talentLevel and
// gameCharacterId (-1) set.
sg::SGArray* readJobTalentTypes(CCGGameDb& db, int gameCharacterId);
int countGameCharacterTalents(CCGGameDb& db, int gameCharacterId);
// A new, unused talent (talentUsedTurn -1000, whatever the model holds);
// returns the new _id.
int insertGameTalent(CCGGameDb& db, KVEGameTalentModel* talent);
// Marks a learned talent (its GameTalent _id) used in the turn; the rows
// changed.
int updateGameTalentUsedTurn(CCGGameDb& db, int usedTurn, int gameTalentId);

}  // namespace gamedb
