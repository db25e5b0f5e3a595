#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_CONFLICT_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_GAME_CONFLICT_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(FactionId, m_factionId) \
    INT(FactionId2, m_factionId2) \
    INT(TurnStarted, m_turnStarted) \
    INT(TurnEnding, m_turnEnding) \
    INT(ConflictType, m_conflictType) \
    INT(FactionScore, m_factionScore) \
    INT(FactionScore2, m_factionScore2) \
    INT(RegionId, m_regionId) \
    INT(GameContactId, m_gameContactId) \
    INT(FactionScorePlayer, m_factionScorePlayer) \
    INT(FactionScore2Player, m_factionScore2Player) \
    INT(BlockId, m_blockId)

// One GameConflict row of the save: a conflict or alliance between two
// factions (types 5 and 6 are alliances), with the points of both sides.
class KVEGameConflictModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameConflictModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_CONFLICT_COLUMNS(KVE_MODEL_INT)
};
