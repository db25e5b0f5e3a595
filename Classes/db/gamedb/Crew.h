#pragma once

#include <string>

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVEGameCharacterModel;
class KVEGameJobModel;
class KVEJobModel;

// Crew members (GameCharacter joined with Character), their counts, jobs and
// the summed skill bonuses of their jobs.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A crew member is a Character row and a GameCharacter row under the same
// _id. The model's gameCharacterId must name the Character row written
// just before (insertCharacter's result); the GameCharacter row is given
// that _id explicitly, and the call raises when the id names no Character
// row or already has its crew row. Returns the new _id (equal to it).
int insertGameCharacter(CCGGameDb& db, KVEGameCharacterModel* model);
// The crew of one type aboard a ship, by crew type then experience
// (highest first). Wages are marked due.
sg::SGArray* readGameCharactersByShip(CCGGameDb& db, int gameShipId, int crewTypeId);
// The whole crew of a ship keyed by gameCharacterId, inserted in the
// order crew type, then experience (highest first). Wages marked due.
sg::SGDictionary* readGameCharactersByShipDict(CCGGameDb& db, int gameShipId);
void updateGameCharacterName(CCGGameDb& db, int gameCharacterId, std::string displayName);
// Writes all seventeen skill columns.
void updateGameCharacterSkills(CCGGameDb& db, KVEGameCharacterModel* model);
// Writes armour, both weapons and the three gear ids.
void updateCharacterGear(CCGGameDb& db, KVEGameCharacterModel* model);
// Writes outfit, accessory and face.
void updateCharacterSkinFields(CCGGameDb& db, KVEGameCharacterModel* model);
// The combatants of a pending fight, both sides, by side and then slot,
// with their side, slot and initiative. Wages are marked due.
sg::SGArray* readGameCharactersByCombat(CCGGameDb& db, int gameCombatPendingId);
// The crew of a ship whose spirit is strictly below the limit, by type.
sg::SGArray* readShipCrewWithSpiritBelow(CCGGameDb& db, int gameShipId, int spiritLimit);
// One crew member by _id; _id -1 when there is none. Never null.
KVEGameCharacterModel* readGameCharacter(CCGGameDb& db, int id);

// Crew (type 3) aboard a ship.
int countGameCharacterCrewType3ByShip(CCGGameDb& db, int gameShipId);
// Officers aboard a ship: every type up to 2, the captain included.
int countGameCharacterOfficersByShip(CCGGameDb& db, int gameShipId);
// Crew members of any ship standing for the story character.
int countGameCharacterByStoryId(CCGGameDb& db, int storyCharacterId);
// The GameContact _id of a story contact; 0 when it has no row.
int lookupGameContactByStoryId(CCGGameDb& db, int storyContactId);
// Writes the job's gameCharacterId, jobType, jobLevel and experience as
// a new GameJob row; returns its _id (the model's own is left alone).
int insertGameJob(CCGGameDb& db, KVEGameJobModel* job);
// The skill bonuses of the crew member's jobs (each job at its level),
// summed per skill; 0 in every skill for a member without jobs. _id,
// jobType and jobLevel read -1, jobName "". Never null.
KVEJobModel* sumGameCharacterJobSkills(CCGGameDb& db, int gameCharacterId);

}  // namespace gamedb
