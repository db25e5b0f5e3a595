#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One ContactTrait row of the static data: a trait a contact can have, drawn
// at random from its traitGroupId.
#define KVE_CONTACT_TRAIT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    TEXT(Name, m_name, "name") \
    TEXT(TraitDesc, m_traitDesc, "traitDesc") \
    TEXT(TraitIcon, m_traitIcon, "traitIcon") \
    INT(TraitGroupId, m_traitGroupId, "traitGroupId") \
    INT(TraitScore, m_traitScore, "traitScore")

class KVEContactTraitModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEContactTraitModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_CONTACT_TRAIT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
