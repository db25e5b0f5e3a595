/*
 * Moves a difficulty model between two forms of the same six settings, the multipliers and the
 * whole percentages that an editor steps, and supplies the texts that describe them. One table
 * pairs each multiplier with its percentage, and loops over it do the conversion in both
 * directions. The percentages have to be filled from the multipliers before the first step,
 * because a percent step rewrites all six multipliers from the percentages. The shown numbers are
 * read back from the multipliers, so they reflect a step only once that rewrite has run.
 */
#include "newgame/KVDifficultySettings.h"

#include <cmath>
#include <cstdlib>

#include "models/profile/KVNewGameDifficultyModel.h"

namespace {

// A multiplier and its working percentage with the range of the percentage.
struct DifficultyPercentPair {
    // Members are reached through pointers so that one loop can serve all six pairs; a new percent
    // setting needs a table row here as well as its case in the step and display switches.
    double (KVNewGameDifficultyModel::*getScale)() const;
    void (KVNewGameDifficultyModel::*setScale)(double);
    int (KVNewGameDifficultyModel::*getPercent)() const;
    void (KVNewGameDifficultyModel::*setPercent)(int);
    // Both bounds are inclusive. They only decide whether prepareCustomDifficulty keeps a
    // percentage; stepping leaves the limits to clampValues.
    int lowest;
    int highest;
};

const DifficultyPercentPair kDifficultyPercentPairs[] = {
    {&KVNewGameDifficultyModel::getGoldScale, &KVNewGameDifficultyModel::setGoldScale,
     &KVNewGameDifficultyModel::getGoldPercent, &KVNewGameDifficultyModel::setGoldPercent, 100, 150},
    {&KVNewGameDifficultyModel::getXpScale, &KVNewGameDifficultyModel::setXpScale,
     &KVNewGameDifficultyModel::getXpPercent, &KVNewGameDifficultyModel::setXpPercent, 100, 180},
    {&KVNewGameDifficultyModel::getLvlScale, &KVNewGameDifficultyModel::setLvlScale,
     &KVNewGameDifficultyModel::getLvlPercent, &KVNewGameDifficultyModel::setLvlPercent, 50, 200},
    {&KVNewGameDifficultyModel::getHostileIndex, &KVNewGameDifficultyModel::setHostileIndex,
     &KVNewGameDifficultyModel::getHostilePercent, &KVNewGameDifficultyModel::setHostilePercent, 50, 200},
    {&KVNewGameDifficultyModel::getCombatScale, &KVNewGameDifficultyModel::setCombatScale,
     &KVNewGameDifficultyModel::getCombatPercent, &KVNewGameDifficultyModel::setCombatPercent, 50, 100},
    {&KVNewGameDifficultyModel::getCrewCombatScale, &KVNewGameDifficultyModel::setCrewCombatScale,
     &KVNewGameDifficultyModel::getCrewCombatPercent, &KVNewGameDifficultyModel::setCrewCombatPercent, 50, 100},
};

// The cast drops the fraction instead of rounding, so a product that lands just under a whole
// number loses one: 0.57 * 100.0 is slightly below 57 and gives 56.
int difficultyTruncatedPercent(double scale)
{
    return static_cast<int>(scale * 100.0);
}

const char* const kDifficultySaveSlotsOpen = "Up to 4 Save Slots";
const char* const kDifficultySaveSlotsLimited =
    "Save Slots for first 12 weeks, otherwise disabled by Captain Permadeath";

// Index = level - 1: enemies, risks, combat, XP, profits.
const char* const kDifficultySummaryLines[7][5] = {
    {"Enemies at 60%", "Risks at 80%", "+25% Combat Boost (Ship and Crew)", "+40% Bonus XP", "+25% Bonus Profits"},
    {"Enemies at 80%", "Risks at 90%", "+20% Combat Boost (Ship and Crew)", "+25% Bonus XP", "+20% Bonus Profits"},
    {"Enemies at 80%", "Risks at 100%", "+15% Combat Boost (Ship and Crew)", "+15% Bonus XP", "+15% Bonus Profits"},
    {"Enemies at 100%", "Risks at 110%", "+15% Combat Boost (Ship and Crew)", "+10% Bonus XP", "+10% Bonus Profits"},
    {"Enemies at 110%", "Risks at 115%", "+10% Combat Boost (Ship and Crew)", "+5% Bonus XP", "+5% Bonus Profits"},
    {"Enemies at 120%", "Risks at 120%", "+10% Combat Boost (Ship and Crew)", "+0% Bonus XP", "+0% Bonus Profits"},
    {"Enemies at 140%", "Risks at 130%", "+0% Combat Boost (Ship and Crew)", "+0% Bonus XP", "+0% Bonus Profits"},
};

}  // namespace

void setDifficultyWorkingPercents(KVNewGameDifficultyModel* model)
{
    if (model == nullptr) {
        return;
    }
    // Overwrites all six percentages without looking at what they held, unlike
    // prepareCustomDifficulty, which keeps those already in range.
    for (const DifficultyPercentPair& pair : kDifficultyPercentPairs) {
        (model->*pair.setPercent)(difficultyTruncatedPercent((model->*pair.getScale)()));
    }
}

void prepareCustomDifficulty(KVNewGameDifficultyModel* model)
{
    if (model == nullptr) {
        return;
    }
    for (const DifficultyPercentPair& pair : kDifficultyPercentPairs) {
        // A percentage inside its range is kept even if it disagrees with the multiplier. A gold
        // percentage of 0 is below 100, so with a multiplier of 1.25 it becomes 125.
        const int percent = (model->*pair.getPercent)();
        if (percent < pair.lowest || percent > pair.highest) {
            (model->*pair.setPercent)(difficultyTruncatedPercent((model->*pair.getScale)()));
        }
    }
    // Runs after the loop because a percentage taken from its multiplier can itself be out of
    // range: a gold multiplier of 2.0 gives 200, above the limit of 150.
    model->clampValues();
}

void stepDifficultySetting(KVNewGameDifficultyModel* model, KVDifficultySetting setting, bool increase)
{
    if (model == nullptr) {
        return;
    }
    const int sign = increase ? 1 : -1;
    switch (setting) {
    // Death Mode and Death Save have no multiplier, so both cases clamp and return before the loop
    // that rewrites the six multipliers.
    case KVDifficultySetting::DeathMode:
        model->setDefeatMode(model->getDefeatMode() + sign);
        model->clampValues();
        return;
    case KVDifficultySetting::DeathSave:
        model->setBaseDeathChance(model->getBaseDeathChance() + 10 * sign);
        model->clampValues();
        return;
    // Raising the boost from a percentage of 90 gives 80, the loop below stores 0.8, and the
    // setting then shows 20.
    case KVDifficultySetting::ShipBoost:
        // A higher boost is a smaller combat factor.
        model->setCombatPercent(model->getCombatPercent() - 10 * sign);
        break;
    case KVDifficultySetting::CrewBoost:
        model->setCrewCombatPercent(model->getCrewCombatPercent() - 10 * sign);
        break;
    case KVDifficultySetting::EnemyLevels:
        model->setLvlPercent(model->getLvlPercent() + 10 * sign);
        break;
    case KVDifficultySetting::Risks:
        model->setHostilePercent(model->getHostilePercent() + 10 * sign);
        break;
    case KVDifficultySetting::XpBoost:
        model->setXpPercent(model->getXpPercent() + 10 * sign);
        break;
    case KVDifficultySetting::ProfitBoost:
        model->setGoldPercent(model->getGoldPercent() + 10 * sign);
        break;
    }
    // Rewrites the five multipliers that were not stepped too. A percentage truncated to 114 from
    // 1.15 turns its multiplier into 1.14 on the first percent step of another setting, and a
    // percentage left at 0 would turn its multiplier into 0.
    for (const DifficultyPercentPair& pair : kDifficultyPercentPairs) {
        (model->*pair.setScale)(static_cast<double>((model->*pair.getPercent)()) / 100.0);
    }
    model->clampValues();
}

int difficultySettingShownValue(const KVNewGameDifficultyModel* model, KVDifficultySetting setting)
{
    if (model == nullptr) {
        return 0;
    }
    switch (setting) {
    case KVDifficultySetting::DeathMode: return model->getDefeatMode();
    case KVDifficultySetting::DeathSave: return model->getBaseDeathChance();
    // The boosts are the distance of the combat factor below 100 percent, so the difference is
    // negative and abs makes it readable: 0.8 gives -20, shown as 20.
    case KVDifficultySetting::ShipBoost:
        return std::abs(static_cast<int>(model->getCombatScale() * 100.0 - 100.0));
    case KVDifficultySetting::CrewBoost:
        return std::abs(static_cast<int>(model->getCrewCombatScale() * 100.0 - 100.0));
    // Enemy levels and risks show the whole factor, while the XP and profit boosts show only the
    // part above 100: a factor of 1.5 reads 150 here and 50 there.
    case KVDifficultySetting::EnemyLevels: return static_cast<int>(model->getLvlScale() * 100.0);
    case KVDifficultySetting::Risks: return static_cast<int>(model->getHostileIndex() * 100.0);
    case KVDifficultySetting::XpBoost: return static_cast<int>(model->getXpScale() * 100.0 - 100.0);
    case KVDifficultySetting::ProfitBoost: return static_cast<int>(model->getGoldScale() * 100.0 - 100.0);
    }
    // Each enumerator returns above, so this answers only a value cast from outside the
    // enumeration.
    return 0;
}

std::string difficultySettingText(const KVNewGameDifficultyModel* model, KVDifficultySetting setting)
{
    if (model == nullptr) {
        return "";
    }
    if (setting == KVDifficultySetting::DeathMode) {
        return difficultyDeathModeName(model->getDefeatMode());
    }
    const int value = difficultySettingShownValue(model, setting);
    // Only Death Save gets the suffix, so a chance of 30 reads "30% + Resilience" and a percent
    // setting of 30 reads "30%".
    if (setting == KVDifficultySetting::DeathSave) {
        return std::to_string(value) + "% + Resilience";
    }
    return std::to_string(value) + "%";
}

const char* difficultyDeathModeName(int defeatMode)
{
    switch (defeatMode) {
    case 0: return "Crew Permadeath";
    case 1: return "Officer Permadeath";
    case 2: return "Captain Permadeath";
    default: return "";
    }
}

const char* difficultySaveSlotLine(int defeatMode)
{
    if (defeatMode == 0 || defeatMode == 1) {
        return kDifficultySaveSlotsOpen;
    }
    return defeatMode == 2 ? kDifficultySaveSlotsLimited : "";
}

KVDifficultySummary difficultySummary(int level)
{
    KVDifficultySummary summary;
    // Must come before the lookup: level 0 would index row -1 and level 8 would index row 7 of a
    // table whose last row is 6.
    if (level < 1 || level > 7) {
        return summary;
    }
    const auto& lines = kDifficultySummaryLines[level - 1];
    summary.enemies = lines[0];
    summary.risks = lines[1];
    summary.combat = lines[2];
    summary.xp = lines[3];
    summary.profits = lines[4];
    // Levels 1 to 4 carry the open save-slot line and 5 to 7 the limited one. The split is made
    // here by level, not through difficultySaveSlotLine, so a change of the rule touches both
    // places.
    summary.saveSlots = level <= 4 ? kDifficultySaveSlotsOpen : kDifficultySaveSlotsLimited;
    return summary;
}
