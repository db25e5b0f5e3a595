#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_COMBAT_PENDING_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_GAME_COMBAT_PENDING_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(CombatType, m_combatType) \
    INT(CombatShipId, m_combatShipId) \
    INT(MissionStepId, m_missionStepId) \
    INT(CombatTurn, m_combatTurn) \
    INT(CombatState, m_combatState) \
    INT(CompartmentId, m_compartmentId) \
    INT(CombatRange, m_combatRange) \
    INT(CombatFactionId, m_combatFactionId) \
    INT(HostilityIndex, m_hostilityIndex) \
    INT(AiType, m_aiType) \
    INT(ResTypeId, m_resTypeId) \
    INT(ResAltTypeId, m_resAltTypeId) \
    INT(WinBlockId, m_winBlockId) \
    INT(LossBlockId, m_lossBlockId) \
    INT(DrawBlockId, m_drawBlockId) \
    INT(PreBlockId, m_preBlockId) \
    INT(CombatVisualId, m_combatVisualId) \
    INT(ResAltTypeId2, m_resAltTypeId2)

// One GameCombatPending row of the save: a fight waiting to be fought or
// whose outcome waits to be shown. The newest row is the one served.
class KVEGameCombatPendingModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameCombatPendingModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_COMBAT_PENDING_COLUMNS(KVE_MODEL_INT)
};
