#pragma once

// The eight difficulty levels (0 Custom, 1 Basic .. 7 Impossible) with their
// preset settings and texts, and the words of a few game-setting screens.

// The preset settings of a level (KVNewGameDifficultyModel's difficultyPreset
// fills a settings object from them); null for levels outside 0..7.
struct KVDifficultyPreset {
    double goldScale;
    double xpScale;
    double lvlScale;
    double hostileIndex;
    double combatScale;
    double crewCombatScale;
    int baseDeathChance;
    int defeatMode;
};
const KVDifficultyPreset* findDifficultyPreset(int level);
// "*ERROR*" for an unknown level.
const char* difficultyName(int level);
const char* difficultyTagline(int level);
// The death rules; the custom-level sentence for any level outside 1..7.
const char* difficultyDeathRuleText(int level);
// Empty for levels outside 1..7.
const char* difficultyBonusText(int level);
const char* difficultyEnemyText(int level);

// Words of the galaxy density (2..14); empty otherwise.
const char* galaxyDensityName(int density);
// Region kinds of the quadrant map and their map marks; empty otherwise.
const char* regionKindName(int kind);
const char* regionKindMapMark(int kind);
// Window sizes of the options list; "1600x900" for an unknown index.
const char* windowSizeText(int index);
