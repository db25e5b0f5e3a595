// The difficulty presets with their summaries and death rules, and the
// custom editor's steps, which never leave their ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "newgame/KVDifficultySettings.h"
#include "models/profile/KVNewGameDifficultyModel.h"
#include "rules/KVRules.h"

namespace {

using Setting = KVDifficultySetting;

// One row per level, with both the numbers the model works with and the texts the player reads.
// The summary texts are empty for level 0, and deathRuleStart holds only the beginning of the rule
// text.
struct PresetCase {
    int level;
    const char* name;
    int percents[6];  // gold, xp, lvl, hostile, combat, crew combat
    int defeatMode;
    int deathChance;
    const char* enemies;
    const char* combat;
    const char* xp;
    const char* saveSlots;
    const char* deathRuleStart;
};

TEST(DifficultyPresets, EveryLevelWithItsWorkingPercentsSummaryAndDeathRules)
{
    const char* open = "Up to 4 Save Slots";
    const char* limited = "Save Slots for first 12 weeks, otherwise disabled by Captain Permadeath";
    // Percents are the multipliers times 100, cut to an integer. A combat percent below 100 is a
    // boost, so Basic's 75 reads as +25%, while its xp percent of 140 reads as +40%. Challenging
    // works with 114 but its summary says +15%, so the summary cannot be computed from the working
    // percent.
    const PresetCase cases[] = {
        {0, "Custom", {100, 100, 100, 100, 80, 80}, 2, 50, "", "", "", "", "Custom Difficulty."},
        {1, "Basic", {125, 140, 60, 80, 75, 75}, 0, 80, "Enemies at 60%", "+25% Combat Boost (Ship and Crew)",
         "+40% Bonus XP", open, "Captain and Officers never die. Crew get a Death Save (80%"},
        {2, "Normal", {120, 125, 80, 90, 80, 80}, 0, 70, "Enemies at 80%", "+20% Combat Boost (Ship and Crew)",
         "+25% Bonus XP", open, "Captain and Officers never die. Crew get a Death Save (70%"},
        // 1.15 x 100 lies just below 115.
        {3, "Challenging", {114, 114, 80, 100, 85, 85}, 1, 60, "Enemies at 80%",
         "+15% Combat Boost (Ship and Crew)", "+15% Bonus XP", open, "Captain never dies. Officer and Crew get a "
                                                                     "Death Save (60%"},
        {4, "Demanding", {110, 110, 100, 110, 85, 85}, 1, 50, "Enemies at 100%",
         "+15% Combat Boost (Ship and Crew)", "+10% Bonus XP", open, "Captain never dies. Officer and Crew get a "
                                                                     "Death Save (50%"},
        {5, "Hard", {105, 105, 110, 114, 90, 90}, 2, 40, "Enemies at 110%", "+10% Combat Boost (Ship and Crew)",
         "+5% Bonus XP", limited, "Captain can permanently die. All characters get a Death Save (40%"},
        {6, "Brutal", {100, 100, 120, 120, 90, 90}, 2, 30, "Enemies at 120%", "+10% Combat Boost (Ship and Crew)",
         "+0% Bonus XP", limited, "Captain can permanently die. All characters get a Death Save (30%"},
        {7, "Impossible", {100, 100, 140, 130, 100, 100}, 2, 20, "Enemies at 140%",
         "+0% Combat Boost (Ship and Crew)", "+0% Bonus XP", limited, "Captain can permanently die. All characters "
                                                                      "get a Death Save (20%"},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        KVNewGameDifficultyModel* model = difficultyPreset(c.level);
        // A preset comes with its multipliers only; the percents compared below are filled by this
        // call.
        setDifficultyWorkingPercents(model);
        EXPECT_STREQ(difficultyName(c.level), c.name);
        const int percents[6] = {model->getGoldPercent(),    model->getXpPercent(),     model->getLvlPercent(),
                                 model->getHostilePercent(), model->getCombatPercent(), model->getCrewCombatPercent()};
        // Vectors are compared by content, whereas the bare arrays would decay to pointers and
        // compare by address.
        EXPECT_EQ(std::vector<int>(percents, percents + 6), std::vector<int>(c.percents, c.percents + 6));
        EXPECT_EQ(model->getDefeatMode(), c.defeatMode);
        EXPECT_EQ(model->getBaseDeathChance(), c.deathChance);
        const KVDifficultySummary summary = difficultySummary(c.level);
        EXPECT_EQ(summary.enemies, c.enemies);
        EXPECT_EQ(summary.combat, c.combat);
        EXPECT_EQ(summary.xp, c.xp);
        EXPECT_EQ(summary.saveSlots, c.saveSlots);
        // A backward search from position 0 can match only at 0, so this tests whether the rule
        // text starts with the expected words.
        EXPECT_EQ(std::string(difficultyDeathRuleText(c.level)).rfind(c.deathRuleStart, 0), 0u)
            << difficultyDeathRuleText(c.level);
        // Custom is left out because its summary has no save-slot text, while its death mode 2
        // would give the same limited line as Hard.
        if (c.level > 0) {
            // The save-slot line follows the preset's death mode.
            EXPECT_STREQ(difficultySaveSlotLine(model->getDefeatMode()), c.saveSlots);
        }
    }
}

// Builds a model as the custom editor would hold it: the preset's values under level 0, with the
// percents filled in. The percents matter because each step computes the multipliers from them.
KVNewGameDifficultyModel* customisedFrom(int level)
{
    KVNewGameDifficultyModel* model = difficultyPreset(level);
    model->setDifficult(0);
    setDifficultyWorkingPercents(model);
    return model;
}

TEST(DifficultyEditor, AFreshCustomModelShowsItsDefaults)
{
    KVNewGameDifficultyModel* model = customisedFrom(0);
    // Three ways of showing a percent meet here. Ship and crew boosts show 100 less the percent,
    // so 80 reads as 20%; xp and profit show the percent less 100, so 100 reads as 0%; enemy
    // levels and risks show it unchanged.
    const std::pair<Setting, const char*> shown[] = {
        {Setting::DeathMode, "Captain Permadeath"}, {Setting::DeathSave, "50% + Resilience"},
        {Setting::ShipBoost, "20%"},                {Setting::CrewBoost, "20%"},
        {Setting::EnemyLevels, "100%"},             {Setting::Risks, "100%"},
        {Setting::XpBoost, "0%"},                   {Setting::ProfitBoost, "0%"},
    };
    for (const auto& [setting, text] : shown) {
        EXPECT_EQ(difficultySettingText(model, setting), text);
    }
}

// The length of shownAfterEachStep is also the number of steps taken. Where the last text repeats,
// the extra step was pressed against a bound and must change nothing.
struct StepCase {
    const char* name;
    int fromLevel;
    Setting setting;
    bool increase;
    std::vector<std::string> shownAfterEachStep;
};

TEST(DifficultyEditor, StepsMoveByTheirAmountAndStopAtTheBounds)
{
    // Percent steps are ten points wide and the last one is shortened at the bound. Basic's profit
    // boost starts at 25%, shows 35% and 45%, and then stops at 50% instead of 55%. Enemy levels
    // run from 50% to 200%, and the xp boost ends at 80%.
    const StepCase cases[] = {
        {"ship boost from Basic", 1, Setting::ShipBoost, true, {"35%", "44%", "50%", "50%"}},
        // 0.55 x 100 - 100 lies just above -45 and truncates to -44.
        {"ship boost from Challenging", 3, Setting::ShipBoost, true, {"25%", "35%", "44%", "50%", "50%"}},
        {"ship boost down to none", 2, Setting::ShipBoost, false, {"10%", "0%", "0%"}},
        {"crew boost from Demanding", 4, Setting::CrewBoost, true, {"25%", "35%", "44%", "50%"}},
        {"profit boost at its top", 1, Setting::ProfitBoost, true, {"35%", "45%", "50%", "50%"}},
        {"profit boost down", 2, Setting::ProfitBoost, false, {"10%", "0%", "0%"}},
        {"xp boost to its top", 1, Setting::XpBoost, true, {"50%", "60%", "70%", "80%", "80%"}},
        {"enemy levels down", 1, Setting::EnemyLevels, false, {"50%", "50%"}},
        {"enemy levels up", 7, Setting::EnemyLevels, true, {"150%", "160%", "170%", "180%", "190%", "200%", "200%"}},
        {"risks down", 1, Setting::Risks, false, {"70%", "60%", "50%", "50%"}},
        {"death mode down", 1, Setting::DeathMode, false, {"Crew Permadeath", "Crew Permadeath"}},
        {"death mode up", 3, Setting::DeathMode, true, {"Captain Permadeath", "Captain Permadeath"}},
        {"death save up", 2, Setting::DeathSave, true, {"80% + Resilience", "90% + Resilience", "100% + Resilience",
                                                        "100% + Resilience"}},
        {"death save down", 7, Setting::DeathSave, false, {"10% + Resilience", "0% + Resilience",
                                                           "0% + Resilience"}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new model, so steps from one case cannot carry over into
        // another.
        KVNewGameDifficultyModel* model = customisedFrom(c.fromLevel);
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < c.shownAfterEachStep.size(); ++i) {
            // The text is read after every single step, so a wrong value halfway is caught even if
            // the final bound is right.
            stepDifficultySetting(model, c.setting, c.increase);
            shown.push_back(difficultySettingText(model, c.setting));
        }
        EXPECT_EQ(shown, c.shownAfterEachStep);
        EXPECT_EQ(model->getDifficult(), 0) << "a step keeps the level";
    }
}

TEST(DifficultyEditor, APercentStepDerivesEveryMultiplierFromItsPercentage)
{
    KVNewGameDifficultyModel* basic = customisedFrom(1);
    stepDifficultySetting(basic, Setting::ShipBoost, true);
    // Basic's combat percent goes from 75 to 65, which becomes the multiplier 0.65. The gold
    // multiplier is derived again from 125 and stays at 1.25.
    EXPECT_DOUBLE_EQ(basic->getCombatScale(), 0.65);
    EXPECT_DOUBLE_EQ(basic->getGoldScale(), 1.25);

    KVNewGameDifficultyModel* challenging = customisedFrom(3);
    EXPECT_EQ(difficultySettingText(challenging, Setting::ProfitBoost), "14%");
    stepDifficultySetting(challenging, Setting::Risks, true);
    // Only the risks were stepped, yet gold and xp change as well: every multiplier is rewritten
    // from its percent, so the preset's 1.15, held as 114, becomes 1.14. The stepped value goes
    // from 100 to 110 and gives 1.1.
    EXPECT_DOUBLE_EQ(challenging->getGoldScale(), 1.14);
    EXPECT_DOUBLE_EQ(challenging->getXpScale(), 1.14);
    EXPECT_DOUBLE_EQ(challenging->getHostileIndex(), 1.1);
}

TEST(DifficultyEditor, AModelFromElsewhereIsBroughtWithinTheEditorsRanges)
{
    // Percentages never filled would otherwise turn every multiplier into
    // its lowest bound at the first step.
    KVNewGameDifficultyModel* unfilled = difficultyPreset(1);
    unfilled->setDifficult(0);
    // Fills the percents from the multipliers, so gold at 1.25 becomes 125. The step below then
    // adds ten points for 1.35, and xp keeps its 1.4.
    prepareCustomDifficulty(unfilled);
    EXPECT_EQ(unfilled->getGoldPercent(), 125);
    stepDifficultySetting(unfilled, Setting::ProfitBoost, true);
    EXPECT_DOUBLE_EQ(unfilled->getGoldScale(), 1.35);
    EXPECT_DOUBLE_EQ(unfilled->getXpScale(), 1.4);

    KVNewGameDifficultyModel* wild = KVNewGameDifficultyModel::create();
    // Each value set here lies beyond one of the editor's bounds: the combat multiplier, mode and
    // chance are out of range on purpose, and gold at 3.0 is far above the 50% profit limit.
    wild->setCombatScale(0.2);
    wild->setCombatPercent(20);
    wild->setGoldScale(3.0);
    wild->setDefeatMode(7);
    wild->setBaseDeathChance(-30);
    // Values are moved to the nearest bound and not reset to defaults. A combat multiplier of 0.2
    // gives the largest boost, 50%, mode 7 becomes the highest mode, and a chance of -30 becomes
    // 0.
    prepareCustomDifficulty(wild);
    EXPECT_EQ(difficultySettingText(wild, Setting::ShipBoost), "50%");
    EXPECT_EQ(difficultySettingText(wild, Setting::ProfitBoost), "50%");
    EXPECT_EQ(difficultySettingText(wild, Setting::DeathMode), "Captain Permadeath");
    EXPECT_EQ(difficultySettingText(wild, Setting::DeathSave), "0% + Resilience");
    for (Setting s : {Setting::ShipBoost, Setting::CrewBoost, Setting::EnemyLevels, Setting::Risks,
                      Setting::XpBoost, Setting::ProfitBoost}) {
        for (int i = 0; i < 25; ++i) {
            // Of the 25 steps, the 9 at multiples of three go down and 16 go up, so each setting
            // changes direction many times and drifts upward by as much as seven steps unless a
            // bound stops it.
            stepDifficultySetting(wild, s, i % 3 != 0);
        }
    }
    // The clamp is applied to a copy, so the stepped model stays as it was for comparison. If
    // clamping changes nothing in the values compared, stepping had already kept them inside the
    // model's ranges.
    KVNewGameDifficultyModel* copy = KVNewGameDifficultyModel::create();
    copy->setGoldScale(wild->getGoldScale());
    copy->setXpScale(wild->getXpScale());
    copy->setLvlScale(wild->getLvlScale());
    copy->setHostileIndex(wild->getHostileIndex());
    copy->setCombatScale(wild->getCombatScale());
    copy->setCrewCombatScale(wild->getCrewCombatScale());
    copy->clampValues();
    EXPECT_DOUBLE_EQ(copy->getGoldScale(), wild->getGoldScale()) << "stepping stays within the ranges";
    EXPECT_DOUBLE_EQ(copy->getCombatScale(), wild->getCombatScale());
    EXPECT_DOUBLE_EQ(copy->getLvlScale(), wild->getLvlScale());
}

}  // namespace
