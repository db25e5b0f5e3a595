#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVETalentModel;

// How many talents and jobs a ship's crew holds, and the ready talent a game
// action may use.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A talent is ready at a turn when its talentUsedTurn is at most the turn
// less its cooldown. The talent reads set the Talent columns, _id and
// gameTalentId (both the GameTalent row's) and gameCharacterId; their
// talentUsedTurn stays 0. Single reads give _id -1 for nothing.
// Holders of the job among the ship's crew.
int countGameJobByType(CCGGameDb& db, int jobType, int gameShipId);
// The crew's talents of the type, at any level.
int countGameTalentByTalentType(CCGGameDb& db, int talentType, int gameShipId);
// The crew's talents of the action type, ready or not.
int countGameTalentByGameAction(CCGGameDb& db, int actionType, int gameShipId);
// The crew's talents of the action type ready at the turn.
int countGameTalentByTypeCooldown(CCGGameDb& db, int actionType, int gameShipId, int turn);
// One ready talent of the action type among the ship's crew, drawn by
// SQLite (each ready row equally likely).
KVETalentModel* readShipTalentRandomByAction(CCGGameDb& db, int turn, int actionType, int gameShipId);
// Every ready talent of the action type among the crew, shuffled.
sg::SGArray* readShipTalentsRandomByAction(CCGGameDb& db, int turn, int actionType, int gameShipId);
// The ready talents of the action type of one side's fighters in one
// pending combat, shuffled.
sg::SGArray* readTalentProcCombat(CCGGameDb& db, int turn, int actionType, int characterPlayerId,
                                  int gameCombatPendingId);
// The talent of one GameTalent row; _id -1 when the row or its Talent
// row is missing.
KVETalentModel* readTalent(CCGGameDb& db, int gameTalentId);

}  // namespace gamedb
