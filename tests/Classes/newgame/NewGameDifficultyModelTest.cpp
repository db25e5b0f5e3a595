// The difficulty settings' clamp rule, field by field at, inside and beyond
// each bound, and the level presets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "models/profile/KVNewGameDifficultyModel.h"

namespace {

using Model = KVNewGameDifficultyModel;

// Exercises clampValues on KVNewGameDifficultyModel by setting one field, clamping, and reading
// the field back through its getter. Tables of member pointers let one loop run the same boundary
// cases over the integer fields and another over the multipliers. The remaining tests cover a new
// model, the level, which clamping leaves alone, and the presets. The fixture pushes an
// autorelease pool before each test and pops it afterwards, so models made with create() need no
// delete and must not be kept beyond their test.
class NewGameDifficultyModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(NewGameDifficultyModelTest, AFreshModelClampsToTheLowerBounds)
{
    Model* model = Model::create();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getDifficult(), 0);
    // The scales start at zero, below their lower bounds, so a new model holds values out of range
    // until clampValues has run.
    EXPECT_EQ(model->getGoldScale(), 0.0);
    EXPECT_EQ(model->getCrewCombatScale(), 0.0);
    model->clampValues();
    EXPECT_EQ(model->getGoldScale(), 1.0);
    EXPECT_EQ(model->getXpScale(), 1.0);
    EXPECT_EQ(model->getLvlScale(), 0.5);
    EXPECT_EQ(model->getHostileIndex(), 0.5);
    EXPECT_EQ(model->getCombatScale(), 0.5);
    EXPECT_EQ(model->getCrewCombatScale(), 0.5);
    EXPECT_EQ(model->getBaseDeathChance(), 0);
    EXPECT_EQ(model->getDefeatMode(), 0);
}

// One row of the table: the setter and getter of the same field with its inclusive bounds. The
// name is there for the failure text, since a member pointer prints nothing useful.
struct IntField {
    const char* name;
    void (Model::*set)(int);
    int (Model::*get)() const;
    int lower;
    int upper;
};

TEST_F(NewGameDifficultyModelTest, IntegerFieldsStayWithinTheirBounds)
{
    const std::vector<IntField> fields = {
        {"baseDeathChance", &Model::setBaseDeathChance, &Model::getBaseDeathChance, 0, 100},
        {"defeatMode", &Model::setDefeatMode, &Model::getDefeatMode, 0, 2},
        {"goldPercent", &Model::setGoldPercent, &Model::getGoldPercent, 100, 150},
        {"xpPercent", &Model::setXpPercent, &Model::getXpPercent, 100, 180},
        {"lvlPercent", &Model::setLvlPercent, &Model::getLvlPercent, 50, 200},
        {"hostilePercent", &Model::setHostilePercent, &Model::getHostilePercent, 50, 200},
        {"combatPercent", &Model::setCombatPercent, &Model::getCombatPercent, 50, 100},
        {"crewCombatPercent", &Model::setCrewCombatPercent, &Model::getCrewCombatPercent, 50, 100},
    };
    for (const IntField& f : fields) {
        // For goldPercent, bounded by 100 and 150, the inputs 90, 99, 100, 101, 150, 151 and 160
        // must give 100, 100, 100, 101, 150, 150 and 150. The narrowest range, 0 to 2, still has
        // lower + 1 inside it.
        const std::vector<std::pair<int, int>> cases = {
            {f.lower - 10, f.lower}, {f.lower - 1, f.lower}, {f.lower, f.lower}, {f.lower + 1, f.lower + 1},
            {f.upper, f.upper},      {f.upper + 1, f.upper}, {f.upper + 10, f.upper}};
        for (const auto& [given, expected] : cases) {
            // A new model for each case keeps an earlier value from hiding a setter that did
            // nothing.
            Model* model = Model::create();
            (model->*f.set)(given);
            model->clampValues();
            EXPECT_EQ((model->*f.get)(), expected) << f.name << " " << given;
        }
    }
}

struct RealField {
    const char* name;
    void (Model::*set)(double);
    double (Model::*get)() const;
    double lower;
    double upper;
};

TEST_F(NewGameDifficultyModelTest, MultipliersStayWithinTheirBounds)
{
    const std::vector<RealField> fields = {
        {"goldScale", &Model::setGoldScale, &Model::getGoldScale, 1.0, 1.5},
        {"xpScale", &Model::setXpScale, &Model::getXpScale, 1.0, 1.8},
        {"lvlScale", &Model::setLvlScale, &Model::getLvlScale, 0.5, 2.0},
        {"hostileIndex", &Model::setHostileIndex, &Model::getHostileIndex, 0.5, 2.0},
        {"combatScale", &Model::setCombatScale, &Model::getCombatScale, 0.5, 1.0},
        {"crewCombatScale", &Model::setCrewCombatScale, &Model::getCrewCombatScale, 0.5, 1.0},
    };
    for (const RealField& f : fields) {
        // The midpoint, 1.25 for goldScale, must come back unchanged. Exact comparison of doubles
        // works here because clamping yields either the given value or the bound itself, with no
        // arithmetic on it.
        const double inside = (f.lower + f.upper) / 2;
        const std::vector<std::pair<double, double>> cases = {
            {f.lower - 0.01, f.lower}, {f.lower, f.lower}, {inside, inside}, {f.upper, f.upper}, {f.upper + 0.01, f.upper}};
        for (const auto& [given, expected] : cases) {
            Model* model = Model::create();
            (model->*f.set)(given);
            model->clampValues();
            EXPECT_EQ((model->*f.get)(), expected) << f.name << " " << given;
        }
    }
}

TEST_F(NewGameDifficultyModelTest, TheLevelIsNeverClamped)
{
    Model* model = Model::create();
    // 9 lies above the highest preset level tested, 7, and still survives the clamp.
    model->setDifficult(9);
    model->clampValues();
    EXPECT_EQ(model->getDifficult(), 9);
}

TEST_F(NewGameDifficultyModelTest, PresetsCarryTheirLevelAndStayInRange)
{
    for (int level = 1; level <= 7; ++level) {
        Model* preset = Model::createForLevel(level);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->getDifficult(), level);
        // Both values are read before clamping; if they are equal afterwards, the preset was
        // already within 1.0 to 1.5 for gold and 0.5 to 2.0 for hostile.
        const double gold = preset->getGoldScale();
        const double hostile = preset->getHostileIndex();
        preset->clampValues();
        EXPECT_EQ(preset->getGoldScale(), gold) << level;
        EXPECT_EQ(preset->getHostileIndex(), hostile) << level;
    }
}

}  // namespace
