#pragma once

#include <string>

class CCGGameDb;
class KVEShipConfigurationModel;
class KVEShipDataCompartmentModel;
class KVEShipDeckCompartmentModel;

// What the enemy ship and enemy crew generators write into the save: a
// compartment's component, a generated character's job talents and the
// opposing ship of a ship combat. (A new character's skills are rolled by
// rollGeneratedSkills of combat/KVEnemyOutfit.h.)

// Chooses the component of a generated ship's compartment from the static
// compartment's default and the outfit request; each component other than
// the default uses up one of the request's upgrade budget.
void rollCompartmentComponent(CCGGameDb& db, KVEShipDeckCompartmentModel* compartment,
                              KVEShipDataCompartmentModel* dataCompartment, KVEShipConfigurationModel* request);

// Writes the talents a generated character gets from his jobs: first the
// types his job prefers, then random ones, until talentCount are written.
void pickJobTalents(CCGGameDb& db, int gameCharacterId, int jobType, int talentCount, int memberIndex);

// The opposing ship of a ship combat with its compartments, cargo, captain,
// officers, small craft with pilots and crew; returns the new GameShip _id
// for the pending row. factionId -5004 stands for the faction of story
// contact 5004. Raises, writing nothing, when the ship type it comes to has
// no static row.
int createCombatShip(CCGGameDb& db, int aiType, int factionId, int challengeLevel, bool richHold, int storyCharacterId,
                     std::string shipName, std::string captainName);
