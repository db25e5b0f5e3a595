#pragma once

class CCGGameDb;
class KVEGameCharacterModel;
class KVEGameCombatCharacterModel;

// The fighters of a pending crew fight: side, slot in the line-up,
// initiative and the experience the fight's result gave them.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Writes the row as it stands (nothing is checked first); the new _id.
int insertGameCombatCharacter(CCGGameDb& db, KVEGameCombatCharacterModel* combatant);
// Writes slot and initScore of the crew-combat character (by its
// gameCharacterId) in the one pending combat only; the rows changed.
int updateGameCombatCharacterSlot(CCGGameDb& db, KVEGameCharacterModel* combatant, int gameCombatPendingId);
// The fighters of one side (-1 the player's, 1 the enemy) of a combat.
int countGameCombatCharacter(CCGGameDb& db, int gameCombatPendingId, int characterPlayerId);
int deleteGameCombatCharacterAll(CCGGameDb& db, int gameCombatPendingId);
// Records the experience the fight's result gave the fighter (by its
// gameCharacterId) in the one pending combat; the rows changed.
int setGameCombatCharacterExperience(CCGGameDb& db, int gameCombatPendingId, int gameCharacterId, int experience);
// What setGameCombatCharacterExperience recorded for the fighter; -1 when
// nothing was (no such fighter, or a result not yet given).
int readGameCombatCharacterExperience(CCGGameDb& db, int gameCombatPendingId, int gameCharacterId);
// The character's rows in every pending combat.
int deleteGameCombatCharacter(CCGGameDb& db, int gameCharacterId);
// The character's row in one pending combat only.
int deleteGameCombatCharacterOfCombat(CCGGameDb& db, int gameCombatPendingId, int gameCharacterId);

}  // namespace gamedb
