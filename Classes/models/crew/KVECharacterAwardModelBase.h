#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_CHARACTER_AWARD_COLUMNS(INT) expands
// INT(Name, member, "column") once per column.
#define KVE_CHARACTER_AWARD_COLUMNS(INT) \
    INT(Id, m_id, "_id") \
    INT(Award_type_id, m_award_type_id, "award_type_id") \
    INT(TurnCreated, m_turnCreated, "turnCreated") \
    INT(UnlockEarned, m_unlockEarned, "unlockEarned")

// One CharacterAward row of the save: an award (1 to 79) earned in the
// running game, the turn it was earned and whether it met the conditions of
// the unlock it may earn then (1, else 0; -1 for an award of a save older
// than that record).
class KVECharacterAwardModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterAwardModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_CHARACTER_AWARD_COLUMNS(KVE_MODEL_INT)
};
