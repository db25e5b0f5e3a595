#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_COMBAT_PENDING_COLUMNS(INT) expands
// INT(Name, member, "column") once per column.
#define KVE_GAME_COMBAT_PENDING_COLUMNS(INT) \
    INT(Id, m_id, "_id") \
    INT(CombatType, m_combatType, "combatType") \
    INT(CombatShipId, m_combatShipId, "combatShipId") \
    INT(MissionStepId, m_missionStepId, "missionStepId") \
    INT(CombatTurn, m_combatTurn, "combatTurn") \
    INT(CombatState, m_combatState, "combatState") \
    INT(CompartmentId, m_compartmentId, "compartmentId") \
    INT(CombatRange, m_combatRange, "combatRange") \
    INT(CombatFactionId, m_combatFactionId, "combatFactionId") \
    INT(HostilityIndex, m_hostilityIndex, "hostilityIndex") \
    INT(AiType, m_aiType, "aiType") \
    INT(ResTypeId, m_resTypeId, "resTypeId") \
    INT(ResAltTypeId, m_resAltTypeId, "resAltTypeId") \
    INT(WinBlockId, m_winBlockId, "winBlockId") \
    INT(LossBlockId, m_lossBlockId, "lossBlockId") \
    INT(DrawBlockId, m_drawBlockId, "drawBlockId") \
    INT(PreBlockId, m_preBlockId, "preBlockId") \
    INT(CombatVisualId, m_combatVisualId, "combatVisualId") \
    INT(ResAltTypeId2, m_resAltTypeId2, "resAltTypeId2") \
    INT(ContactApplied, m_contactApplied, "contactApplied") \
    INT(CrewXpGained, m_crewXpGained, "crewXpGained") \
    INT(RansomPaid, m_ransomPaid, "ransomPaid") \
    INT(SpoilsClaimed, m_spoilsClaimed, "spoilsClaimed") \
    INT(RepLostTotal, m_repLostTotal, "repLostTotal") \
    INT(BonusPercent, m_bonusPercent, "bonusPercent") \
    INT(SupportBonusPercent, m_supportBonusPercent, "supportBonusPercent") \
    INT(SmugglerSearchCount, m_smugglerSearchCount, "smugglerSearchCount") \
    INT(IntelTaken, m_intelTaken, "intelTaken") \
    INT(ShipBombed, m_shipBombed, "shipBombed") \
    INT(LootPenaltyTaken, m_lootPenaltyTaken, "lootPenaltyTaken") \
    INT(LootLeft, m_lootLeft, "lootLeft") \
    INT(BlockPlayed, m_blockPlayed, "blockPlayed") \
    INT(OrdersUsed, m_ordersUsed, "ordersUsed") \
    INT(SabotageDone, m_sabotageDone, "sabotageDone") \
    INT(PanicDone, m_panicDone, "panicDone") \
    INT(RampageUsed, m_rampageUsed, "rampageUsed") \
    INT(CareerEnded, m_careerEnded, "careerEnded") \
    INT(PreBlockPlayed, m_preBlockPlayed, "preBlockPlayed") \
    INT(BlockTested, m_blockTested, "blockTested") \
    INT(PreBlockTested, m_preBlockTested, "preBlockTested")

// One GameCombatPending row of the save: a fight waiting to be fought or
// whose outcome waits to be shown. The newest row is the one served. The
// columns from crewXpGained on keep what a won ship fight's result screen
// has done so far (experience granted, ransom paid, spoils claimed, standing
// lost, talent bonuses, searches, the looting penalty and the cargo left to
// loot), so that the screen made again from the save offers nothing twice.
// The columns from blockPlayed on keep what any result screen has settled
// beyond its consequences: its outcome block played, a crew victory's
// follow-up blows (how many, sabotage, panic, the rampage's extra one), the
// career a defeat ended, and the fight's pre-block played before it.
// blockTested keeps what the outcome block's codes gave at their one test (1
// they held, 2 they did not, 0 not tested yet), preBlockTested the same of
// the pre-block; the block's bounds are judged again at each ask. A 2 kept
// by an older version, which kept the whole test's answer, reads as codes
// refused: the block stays refused, as it was shown.
class KVEGameCombatPendingModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameCombatPendingModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_COMBAT_PENDING_COLUMNS(KVE_MODEL_INT)
};
