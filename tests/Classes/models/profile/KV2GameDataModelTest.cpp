/*
 * Checks the start values of the game record and its configuration, and the limits on changing
 * money and turns. addMoney and addTurns both store a clamped result and return false when the
 * lower limit cut the change short; reaching the upper end of int still returns true. Models are
 * made inside the autorelease pool that the fixture pushes and pops around each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/SGAutoreleasePool.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEGameConfigModel.h"

namespace {

class KV2GameDataModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KV2GameDataModelTest, FreshRecordAndConfigurationStartAtZero)
{
    KV2GameDataModel* game = KV2GameDataModel::create();
    EXPECT_EQ(game->getId(), 0);
    EXPECT_EQ(game->getGameTitle(), "");
    EXPECT_DOUBLE_EQ(game->getGoldScale(), 0.0);
    EXPECT_EQ(game->getBaseDeathChance(), 0);
    EXPECT_DOUBLE_EQ(game->getCombatScale(), 0.0);
    EXPECT_DOUBLE_EQ(game->getCrewCombatScale(), 0.0);
    EXPECT_EQ(game->getEventCode(), 0);
    EXPECT_EQ(game->getExt3(), 0);

    KVEGameConfigModel* config = KVEGameConfigModel::create();
    EXPECT_EQ(config->getId(), 0);
    EXPECT_DOUBLE_EQ(config->getHostileIndex(), 0.0);
    EXPECT_EQ(config->getExt3(), 0);
}

TEST_F(KV2GameDataModelTest, MoneyNeverGoesBelowZero)
{
    struct Case {
        int money;
        int amount;
        int left;
        bool result;
    };
    // Spending exactly what is there succeeds: 30 - 30 leaves 0 and returns true, while 30 - 50
    // also leaves 0 but returns false. A debt already in the record is lifted to 0 as well, even
    // where the sum itself would fall below INT_MIN.
    const Case cases[] = {
        {30, -50, 0, false}, {30, -30, 0, true},  {30, 100, 130, true}, {0, 0, 0, true},
        {INT_MAX, 10, INT_MAX, true},  // no wrap into debt
        {INT_MIN + 5, -10, 0, false},
    };
    for (const Case& c : cases) {
        KV2GameDataModel* game = KV2GameDataModel::create();
        game->setMoney(c.money);
        EXPECT_EQ(game->addMoney(c.amount), c.result) << c.money << " + " << c.amount;
        EXPECT_EQ(game->getMoney(), c.left) << c.money << " + " << c.amount;
    }
}

TEST_F(KV2GameDataModelTest, TurnsNeverGoBackBeforeTheFirstTurn)
{
    struct Case {
        int turn;
        int turns;
        int left;
        bool result;
    };
    // The first turn is 35. Going back from 40 by 10 would give 30, so the turn stops at 35 and
    // the result is false; 30 + 5 lands on 35 exactly and counts as success.
    const Case cases[] = {
        {40, -10, 35, false}, {30, 5, 35, true}, {35, 0, 35, true}, {35, 1, 36, true},
        {INT_MAX, 1, INT_MAX, true},
    };
    for (const Case& c : cases) {
        KV2GameDataModel* game = KV2GameDataModel::create();
        game->setTurn(c.turn);
        EXPECT_EQ(game->addTurns(c.turns), c.result) << c.turn << " + " << c.turns;
        EXPECT_EQ(game->getTurn(), c.left) << c.turn << " + " << c.turns;
    }
}

}  // namespace
