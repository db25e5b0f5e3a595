#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The CharacterType columns in table order: KVE_CHARACTER_TYPE_COLUMNS(INT, REAL, TEXT) expands
// INT(Name, member, "column") or REAL(Name, member, "column") or TEXT(Name, member, "column") once per column.
#define KVE_CHARACTER_TYPE_COLUMNS(INT, REAL, TEXT) \
    INT(Id, m_id, "_id") \
    INT(Tech, m_tech, "tech") \
    TEXT(Name, m_name, "name") \
    REAL(HPFactor, m_HPFactor, "HPFactor") \
    REAL(HPFactor2, m_HPFactor2, "HPFactor2") \
    REAL(MPFactor, m_MPFactor, "MPFactor") \
    REAL(MPFactor2, m_MPFactor2, "MPFactor2") \
    REAL(ResistanceFactor, m_resistanceFactor, "resistanceFactor") \
    REAL(ToughnessFactor, m_toughnessFactor, "toughnessFactor") \
    REAL(DodgeFactor, m_dodgeFactor, "dodgeFactor") \
    INT(Enabled, m_enabled, "enabled") \
    INT(Sku, m_sku, "sku") \
    TEXT(ShortDesc, m_shortDesc, "shortDesc") \
    TEXT(LongDesc, m_longDesc, "longDesc")

// One CharacterType row of the static data: a kind of crew member with the
// factors of its maximum health and spirit and its defences.
class KVECharacterTypeModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterTypeModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_CHARACTER_TYPE_COLUMNS(KVE_MODEL_INT, KVE_MODEL_REAL, KVE_MODEL_TEXT)
};
