#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVECharacterEffectModel;

// Effects lying on crew members for a number of crew-combat turns, and the
// effects their traits bring.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The readers' models carry the Effect row (its _id and kind), never the
// CharacterEffect row. Effects on the crew member, each with its turns.
sg::SGArray* readCharacterEffects(CCGGameDb& db, int gameCharacterId);
// The effects of his traits, hidden ones included; of his known traits.
sg::SGArray* readCharacterTraitEffects(CCGGameDb& db, int gameCharacterId);
sg::SGArray* readCharacterKnownTraitEffects(CCGGameDb& db, int gameCharacterId);
// Lays the effect on the crew member, replacing a row of the same effect
// (its turns are not added to): 1 when one was replaced, else -1.
int insertCharacterEffect(CCGGameDb& db, KVECharacterEffectModel* effect);
// His effects whose Effect row is of the kind; the rows removed.
int deleteCharacterEffectsOfKind(CCGGameDb& db, int gameCharacterId, int effectKind);
int deleteCharacterEffectByEffectId(CCGGameDb& db, int gameCharacterId, int effectId);
// One crew-combat turn passes for every character effect of the save:
// each loses a turn and those left below 1 go. The rows counted down
// plus the rows removed.
int purgeCharacterEffects(CCGGameDb& db);
// Every character effect of the save (a crew fight has ended).
int deleteCharacterEffect(CCGGameDb& db);

}  // namespace gamedb
