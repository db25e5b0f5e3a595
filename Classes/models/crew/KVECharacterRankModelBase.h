#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_CHARACTER_RANK_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_CHARACTER_RANK_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(FactionId, m_factionId) \
    INT(Rep, m_rep) \
    INT(Rank, m_rank) \
    INT(Permit, m_permit) \
    INT(Edict, m_edict) \
    INT(Wanted, m_wanted)

// One CharacterRank row of the save: the captain's reputation, rank, Trade
// Permit and Edict grades and wanted value with one faction.
class KVECharacterRankModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterRankModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_CHARACTER_RANK_COLUMNS(KVE_MODEL_INT)
};
