#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The difficulty settings a new captain chooses: the level, six multipliers,
// the death save and the death mode, and whole-percent copies of the
// multipliers that the customising steppers work on.
class KVNewGameDifficultyModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVNewGameDifficultyModel)

    // Level, multipliers, death save and death mode start at 0; the percent
    // copies are filled by whoever customises the settings.
    virtual bool init();

    KVE_MODEL_INT(Difficult, m_difficult)
    KVE_MODEL_REAL(GoldScale, m_goldScale)
    KVE_MODEL_REAL(XpScale, m_xpScale)
    KVE_MODEL_REAL(LvlScale, m_lvlScale)
    KVE_MODEL_REAL(HostileIndex, m_hostileIndex)
    KVE_MODEL_REAL(CombatScale, m_combatScale)
    KVE_MODEL_REAL(CrewCombatScale, m_crewCombatScale)
    KVE_MODEL_INT(BaseDeathChance, m_baseDeathChance)
    KVE_MODEL_INT(DefeatMode, m_defeatMode)
    KVE_MODEL_INT(GoldPercent, m_goldPercent)
    KVE_MODEL_INT(XpPercent, m_xpPercent)
    KVE_MODEL_INT(LvlPercent, m_lvlPercent)
    KVE_MODEL_INT(HostilePercent, m_hostilePercent)
    KVE_MODEL_INT(CombatPercent, m_combatPercent)
    KVE_MODEL_INT(CrewCombatPercent, m_crewCombatPercent)

public:
    // A new model filled with the preset of the level (0 Custom .. 7).
    static KVNewGameDifficultyModel* createForLevel(int level);
    // Forces every multiplier, the death save, the death mode and the six
    // percent copies into their ranges; the level is left alone.
    void clampValues();
};

// A new autoreleased settings object of the level, filled with its preset
// for levels 0..7 (other levels keep the object's start values).
KVNewGameDifficultyModel* difficultyPreset(int level);
