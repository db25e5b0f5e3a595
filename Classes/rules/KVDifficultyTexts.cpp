/*
 * Gives the settings and texts of the difficulty levels, plus the words of some setting and map
 * screens, from constant tables and switches. isPresetLevel guards the arrays that start at level
 * 0, isRatedLevel those that start at level 1 and are read at level - 1. Each public function
 * checks its own input and returns a pointer into constant data or a fixed fallback, so a result
 * must not be freed and calls may come in any order.
 */
#include "rules/KVDifficultyTexts.h"


namespace {

// The index is the level, and two levels stand on each source line, starting with 0 and 1. The
// texts below repeat these figures by hand: level 1 has 1.25, 1.4 and 80, shown as 25% Bonus
// Profits, 40% Bonus XP and an 80% Death Save. A number changed here has to be changed in the text
// as well.
const KVDifficultyPreset kPresets[8] = {
    {1.0, 1.0, 1.0, 1.0, 0.8, 0.8, 50, 2},       {1.25, 1.4, 0.6, 0.8, 0.75, 0.75, 80, 0},
    {1.2, 1.25, 0.8, 0.9, 0.8, 0.8, 70, 0},      {1.15, 1.15, 0.8, 1.0, 0.85, 0.85, 60, 1},
    {1.1, 1.1, 1.0, 1.1, 0.85, 0.85, 50, 1},     {1.05, 1.05, 1.1, 1.15, 0.9, 0.9, 40, 2},
    {1.0, 1.0, 1.2, 1.2, 0.9, 0.9, 30, 2},       {1.0, 1.0, 1.4, 1.3, 1.0, 1.0, 20, 2},
};

const char* const kNames[8] = {"Custom", "Basic", "Normal", "Challenging",
                               "Demanding", "Hard", "Brutal", "Impossible"};
const char* const kTaglines[8] = {"Exactly as you please", "Rich life among the stars", "Live to tell about it",
                                  "Fight the good fight", "Uphill battle", "Welcome permadeath",
                                  "Death around every star", "Ironman to the end"};

// Index = level - 1.
const char* const kDeathRules[7] = {
    "Captain and Officers never die. Crew get a Death Save (80% + Resilience Attribute) chance to survive a "
    "fatality. No Achievements can be unlocked at this level.",
    "Captain and Officers never die. Crew get a Death Save (70% + Resilience Attribute) chance to survive a "
    "fatality. Some Achievements can be unlocked at this level.",
    "Captain never dies. Officer and Crew get a Death Save (60% + Resilience Attribute) chance to survive a "
    "fatality Some Achievements can be unlocked at this level.",
    "Captain never dies. Officer and Crew get a Death Save (50% + Resilience Attribute) chance to survive a "
    "fatality Some Achievements can be unlocked at this level.",
    "Captain can permanently die. All characters get a Death Save (40% + Resilience Attribute) chance to survive "
    "a fatality. All Achievements can be unlocked at this level.",
    "Captain can permanently die. All characters get a Death Save (30% + Resilience Attribute) chance to survive "
    "a fatality. All Achievements can be unlocked at this level.",
    "Captain can permanently die. All characters get a Death Save (20% + Resilience Attribute) chance to survive "
    "a fatality. All Achievements can be unlocked at this level.",
};
// Offset by one like kDeathRules: entry 0 belongs to level 1, because Custom has no bonus text.
const char* const kBonusTexts[7] = {
    "25% Bonus Profits + 40% Bonus XP", "20% Bonus Profits + 25% Bonus XP", "15% Bonus Profits + 15% Bonus XP",
    "10% Bonus Profits + 10% Bonus XP", "5% Bonus Profits + 5% Bonus XP",   "0% Bonus Profits + 0% Bonus XP",
    "0% Bonus Profits + 0% Bonus XP",
};
const char* const kEnemyTexts[7] = {
    "Enemies at 60% + Challenge 80% + 25% Combat Boost",   "Enemies at 80% + Challenge 90% + 20% Combat Boost",
    "Enemies at 80% + Challenge 100% + 15% Combat Boost",  "Enemies at 100% + Challenge 110% + 10% Combat Boost",
    "Enemies at 110% + Challenge 115% + 10% Combat Boost", "Enemies at 120% + Challenge 120% + No Combat Boost",
    "Enemies at 140% + Challenge 130% + No Combat Boost",
};

// The order is not by size, and an index means a position, so a size inserted in the middle
// changes what later indexes show. windowSizeText repeats the 12 as its limit.
const char* const kWindowSizes[12] = {"1920x1080", "1600x900",  "1440x900",  "1280x720",
                                      "1600x1200", "1920x1200", "3840x2160", "2000x1125",
                                      "2208x1242", "1900x1050", "2560x1440", "2560x1080"};

bool isPresetLevel(int level)
{
    return level >= 0 && level <= 7;
}

// Leaves out level 0, for which level - 1 would be -1 and read before the array.
bool isRatedLevel(int level)
{
    return level >= 1 && level <= 7;
}

}  // namespace

const KVDifficultyPreset* findDifficultyPreset(int level)
{
    return isPresetLevel(level) ? &kPresets[level] : nullptr;
}

const char* difficultyName(int level)
{
    return isPresetLevel(level) ? kNames[level] : "*ERROR*";
}

const char* difficultyTagline(int level)
{
    return isPresetLevel(level) ? kTaglines[level] : "*ERROR*";
}

// An unknown level does not stand out here: 9 gets the same sentence as Custom, while
// difficultyName(9) gives "*ERROR*".
const char* difficultyDeathRuleText(int level)
{
    if (isRatedLevel(level)) {
        return kDeathRules[level - 1];
    }
    return "Custom Difficulty. Achievements can be unlocked at this custom level if it is strictly harder than "
           "Normal or Hard.";
}

const char* difficultyBonusText(int level)
{
    return isRatedLevel(level) ? kBonusTexts[level - 1] : "";
}

const char* difficultyEnemyText(int level)
{
    return isRatedLevel(level) ? kEnemyTexts[level - 1] : "";
}

// The scale runs downwards, from 2 as the densest to 14 as the thinnest. From 3 on, two numbers
// share a word, so the word cannot be turned back into the number.
const char* galaxyDensityName(int density)
{
    switch (density) {
        case 2: return "Maximum";
        case 3:
        case 4: return "Packed";
        case 5:
        case 6: return "Standard";
        case 7:
        case 8: return "Scattered";
        case 9:
        case 10: return "Sparse";
        case 11:
        case 12: return "Very Sparse";
        case 13:
        case 14: return "Minimum";
        default: return "";
    }
}

// Kinds 3 and 7 have the same name but different map marks, so tell them apart by the kind or the
// mark.
const char* regionKindName(int kind)
{
    switch (kind) {
        case 1: return "Population";
        case 2: return "Mining";
        case 3: return "Industrial";
        case 4: return "Farming";
        case 5:
        case 6: return "Wasteland";
        case 7: return "Industrial";
        default: return "";
    }
}

const char* regionKindMapMark(int kind)
{
    switch (kind) {
        case 1: return "mapmark_zone_pop.png";
        case 2: return "mapmark_zone_mining.png";
        case 3: return "mapmark_zone_industrial.png";
        case 4: return "mapmark_zone_farming.png";
        case 5:
        case 6: return "mapmark_zone_wild.png";
        case 7: return "mapmark_zone_hightech.png";
        default: return "";
    }
}

// The fallback equals entry 1, so the text does not show whether the index was valid.
const char* windowSizeText(int index)
{
    return index >= 0 && index < 12 ? kWindowSizes[index] : "1600x900";
}
