#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameContactTrait row of the save: a trait (ContactTrait _id) of a
// contact, and whether the captain knows it (1).
#define KVE_GAME_CONTACT_TRAIT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameContactId, m_gameContactId, "gameContactId") \
    INT(TraitId, m_traitId, "traitId") \
    INT(CharacterKnows, m_characterKnows, "characterKnows")

class KVEGameContactTraitModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameContactTraitModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_CONTACT_TRAIT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
