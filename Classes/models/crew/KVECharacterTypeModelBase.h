#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One CharacterType row of the static data: a kind of crew member with the
// factors of its maximum health and spirit and its defences.
class KVECharacterTypeModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterTypeModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Tech, m_tech)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_REAL(HPFactor, m_HPFactor)
    KVE_MODEL_REAL(HPFactor2, m_HPFactor2)
    KVE_MODEL_REAL(MPFactor, m_MPFactor)
    KVE_MODEL_REAL(MPFactor2, m_MPFactor2)
    KVE_MODEL_REAL(ResistanceFactor, m_resistanceFactor)
    KVE_MODEL_REAL(ToughnessFactor, m_toughnessFactor)
    KVE_MODEL_REAL(DodgeFactor, m_dodgeFactor)
    KVE_MODEL_INT(Enabled, m_enabled)
    KVE_MODEL_INT(Sku, m_sku)
    KVE_MODEL_TEXT(ShortDesc, m_shortDesc)
    KVE_MODEL_TEXT(LongDesc, m_longDesc)
};
