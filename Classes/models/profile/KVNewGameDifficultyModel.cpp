/*
 * Builds the difficulty settings of a new game and keeps them in range. difficultyPreset creates a
 * zeroed model and copies a preset from the rules into it; clampValues is a separate step to call
 * after values are customised.
 */
#include "models/profile/KVNewGameDifficultyModel.h"

#include <algorithm>

#include "rules/KVRules.h"

KVNewGameDifficultyModel* difficultyPreset(int level)
{
    KVNewGameDifficultyModel* model = KVNewGameDifficultyModel::create();
    if (model == nullptr) {
        return nullptr;
    }
    // The level is set even when no preset matches; the scales then stay 0. The percent copies
    // stay 0 either way, as a preset does not fill them.
    model->setDifficult(level);
    if (const KVDifficultyPreset* preset = findDifficultyPreset(level)) {
        model->setGoldScale(preset->goldScale);
        model->setXpScale(preset->xpScale);
        model->setLvlScale(preset->lvlScale);
        model->setHostileIndex(preset->hostileIndex);
        model->setCombatScale(preset->combatScale);
        model->setCrewCombatScale(preset->crewCombatScale);
        model->setBaseDeathChance(preset->baseDeathChance);
        model->setDefeatMode(preset->defeatMode);
    }
    return model;
}

bool KVNewGameDifficultyModel::init()
{
    m_difficult = 0;
    m_goldScale = 0.0;
    m_xpScale = 0.0;
    m_lvlScale = 0.0;
    m_hostileIndex = 0.0;
    m_combatScale = 0.0;
    m_crewCombatScale = 0.0;
    m_baseDeathChance = 0;
    m_defeatMode = 0;
    // Not meaningful until a customising step fills them; zero rather than
    // indeterminate.
    m_goldPercent = 0;
    m_xpPercent = 0;
    m_lvlPercent = 0;
    m_hostilePercent = 0;
    m_combatPercent = 0;
    m_crewCombatPercent = 0;
    return true;
}

KVNewGameDifficultyModel* KVNewGameDifficultyModel::createForLevel(int level) { return difficultyPreset(level); }

void KVNewGameDifficultyModel::clampValues()
{
    // Scales and percents are clamped separately and never derived from each other. Each percent
    // range is its scale's range times 100, so both must change together. Percents not yet filled
    // rise from 0 to their minimum: goldPercent becomes 100 even if goldScale is 1.3.
    m_goldScale = std::clamp(m_goldScale, 1.0, 1.5);
    m_xpScale = std::clamp(m_xpScale, 1.0, 1.8);
    m_lvlScale = std::clamp(m_lvlScale, 0.5, 2.0);
    m_hostileIndex = std::clamp(m_hostileIndex, 0.5, 2.0);
    m_combatScale = std::clamp(m_combatScale, 0.5, 1.0);
    m_crewCombatScale = std::clamp(m_crewCombatScale, 0.5, 1.0);
    m_baseDeathChance = std::clamp(m_baseDeathChance, 0, 100);
    m_defeatMode = std::clamp(m_defeatMode, 0, 2);
    m_goldPercent = std::clamp(m_goldPercent, 100, 150);
    m_xpPercent = std::clamp(m_xpPercent, 100, 180);
    m_lvlPercent = std::clamp(m_lvlPercent, 50, 200);
    m_hostilePercent = std::clamp(m_hostilePercent, 50, 200);
    m_combatPercent = std::clamp(m_combatPercent, 50, 100);
    m_crewCombatPercent = std::clamp(m_crewCombatPercent, 50, 100);
}
