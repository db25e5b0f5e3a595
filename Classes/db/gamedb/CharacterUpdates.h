#pragma once

class CCGGameDb;
class KVECharacterLevelModel;
class KVEGameCharacterModel;

// Single-field writes on a crew member's two rows, moving a crew, removing a
// character with everything that hangs on him, and the static level rows.
// Each operation runs on the open save database it is given.
namespace gamedb {

// ---- Character updates and removal
// A crew member's Character and GameCharacter rows share one _id, which
// every id argument here is.
void updateCharacterHealth(CCGGameDb& db, int id, int health);
void updateCharacterSpirit(CCGGameDb& db, int id, int spirit);
// The Character row of the model's gameCharacterId.
void updateCharacterHealthSpirit(CCGGameDb& db, KVEGameCharacterModel* model);
void updateCharacterPayTurn(CCGGameDb& db, int id, int payTurn);
void updateCharacterStatus(CCGGameDb& db, int id, int status);
void updateCharacterLevel(CCGGameDb& db, int id, int level);
void updateCharacterPayRate(CCGGameDb& db, int id, int payRate);
void updateCharacterStarred(CCGGameDb& db, int id, int isStarred);
void updateCharacterCrewType(CCGGameDb& db, int id, int crewTypeId);
void updateCharacterGameShip(CCGGameDb& db, int id, int gameShipId, int createdTurn);
void updateGameCharacterHomeZone(CCGGameDb& db, int id, int homeMapZoneId);
// Moves every crew member of one ship to another.
void updateAllShipCrew(CCGGameDb& db, int currentShipId, int newShipId);
void deleteGameCharacterTalents(CCGGameDb& db, int id);
void deleteGameCharacterJobs(CCGGameDb& db, int id);
// Removes the character with everything that hangs on him: both rows,
// traits, effects, jobs, talents, combatant rows and the pieces he
// carries; a craft he piloted stays without pilot. All or nothing.
void deleteGameCharacter(CCGGameDb& db, int id);

// ---- Character levels
// The static row of a level and level type (the crew type); _id -1 and
// the rest 0 when there is none.
KVECharacterLevelModel* readCharacterLevel(CCGGameDb& db, int level, int levelType);

}  // namespace gamedb
