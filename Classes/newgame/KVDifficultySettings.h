#pragma once

#include <string>

class KVNewGameDifficultyModel;

// The eight settings of a custom difficulty as the editor steps and shows
// them, and the fixed summary lines of the seven preset levels.
enum class KVDifficultySetting {
    DeathMode,
    DeathSave,
    ShipBoost,
    CrewBoost,
    EnemyLevels,
    Risks,
    XpBoost,
    ProfitBoost,
};

// Each working percentage becomes its multiplier x 100, truncated toward
// zero (1.15 gives 114).
void setDifficultyWorkingPercents(KVNewGameDifficultyModel* model);

// Readies a model for editing: a working percentage outside its range (one
// never filled, or filled from another source) is taken again from its
// multiplier, then every value is forced into its range. The editor then
// shows only values its steppers can reach.
void prepareCustomDifficulty(KVNewGameDifficultyModel* model);

// One step of a setting: percent settings move their working percentage by
// 10 and re-derive all six multipliers from the percentages; Death Mode moves
// by 1 and Death Save by 10. The model is clamped afterwards, so a step past
// a bound leaves the value at the bound.
void stepDifficultySetting(KVNewGameDifficultyModel* model, KVDifficultySetting setting, bool increase);

// The number a percent setting shows (Ship Boost 20 for a factor of 0.8);
// Death Save shows the chance, Death Mode the mode.
int difficultySettingShownValue(const KVNewGameDifficultyModel* model, KVDifficultySetting setting);
// The value text of the Death Mode and Death Save steppers.
std::string difficultySettingText(const KVNewGameDifficultyModel* model, KVDifficultySetting setting);

// "Crew Permadeath", "Officer Permadeath" or "Captain Permadeath"; empty for
// any other mode.
const char* difficultyDeathModeName(int defeatMode);
// The save-slot rule of a death mode; empty for an unknown mode.
const char* difficultySaveSlotLine(int defeatMode);

// The summary lines of a preset level 1..7; all empty for any other level.
struct KVDifficultySummary {
    std::string enemies;
    std::string risks;
    std::string combat;
    std::string xp;
    std::string profits;
    std::string saveSlots;
};
KVDifficultySummary difficultySummary(int level);
