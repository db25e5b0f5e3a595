#pragma once

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVEGameCharacterTraitModel;

// The traits characters carry: their rows joined with the static definitions,
// counts, and the writes.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Trait rows joined with their static definition (a trait without one is
// counted but never read); a NULL name or description reads "ERROR".
// The ship readers list every crew member aboard. Nothing is limited or
// kept unique here: callers test the counts first.
// Known traits of the fixed lists the reconditioning services remove.
sg::SGArray* readShipCrewTraitsInList(CCGGameDb& db, int gameShipId);
sg::SGArray* readKnownShipTraitsSetA(CCGGameDb& db, int gameShipId);
sg::SGArray* readKnownShipTraitsSetB(CCGGameDb& db, int gameShipId);
// _id -1 when there is none (or its character has no crew row).
KVEGameCharacterTraitModel* readGameCharacterTrait(CCGGameDb& db, int traitRowId);
// Hidden and known alike.
sg::SGArray* readGameCharacterTraits(CCGGameDb& db, int gameCharacterId);
// Appends each crew member's traits to his model's trait array (the
// dictionary as readGameCharactersByShipDict gives it); members not in
// the dictionary are passed over.
void populateGameCharacterTraits(CCGGameDb& db, sg::SGDictionary* crew, int gameShipId);
sg::SGArray* readShipCrewTraitsByAction(CCGGameDb& db, int actionType, int gameShipId);
sg::SGArray* readSingleGameCharacterTraitsByAction(CCGGameDb& db, int actionType, int gameCharacterId);
// One random hidden trait: _id, gameCharacterId, traitId, characterKnows
// and the two texts set; _id -1 when he has none.
KVEGameCharacterTraitModel* readGameCharacterTraitRandom(CCGGameDb& db, int gameCharacterId);
int countGameCharacterTraits(CCGGameDb& db, int gameCharacterId);
int countGameCharacterTraits(CCGGameDb& db, int gameCharacterId, int traitId);
// Returns the new _id; the model is left as it was.
int insertGameCharacterTrait(CCGGameDb& db, KVEGameCharacterTraitModel* trait);
void deleteGameCharacterTrait(CCGGameDb& db, int traitRowId);
// Writes characterKnows and optionId of the model's row.
void updateGameCharacterTrait(CCGGameDb& db, KVEGameCharacterTraitModel* trait);

}  // namespace gamedb
