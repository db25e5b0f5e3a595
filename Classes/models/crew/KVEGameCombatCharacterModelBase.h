#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_COMBAT_CHARACTER_COLUMNS(INT) expands
// INT(Name, member, "column") once per column.
#define KVE_GAME_COMBAT_CHARACTER_COLUMNS(INT) \
    INT(Id, m_id, "_id") \
    INT(GameCombatPendingId, m_gameCombatPendingId, "gameCombatPendingId") \
    INT(CombatType, m_combatType, "combatType") \
    INT(GameCharacterId, m_gameCharacterId, "gameCharacterId") \
    INT(Slot, m_slot, "slot") \
    INT(CharacterPlayerId, m_characterPlayerId, "characterPlayerId") \
    INT(FromCombatShipId, m_fromCombatShipId, "fromCombatShipId") \
    INT(InitScore, m_initScore, "initScore") \
    INT(ExperienceGained, m_experienceGained, "experienceGained")

// One GameCombatCharacter row of the save: a combatant of a pending crew
// fight, its side (-1 the player's), slot, initiative (-1 until rolled) and
// the experience a won fight's result gave it.
class KVEGameCombatCharacterModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameCombatCharacterModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_COMBAT_CHARACTER_COLUMNS(KVE_MODEL_INT)
};
