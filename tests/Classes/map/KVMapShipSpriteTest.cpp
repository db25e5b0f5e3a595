/*
 * Checks how a ship figure on the map turns its crew, officers, engine and effect bonuses into
 * dice pools and combat estimates. applyStatCaps runs first and takes the range as a flag, true
 * for long; the pool getters and estimates are read after it. A last test covers a bare figure:
 * its cargo stamp, its crew lookup and its value without ship data.
 */
#include <gtest/gtest.h>

#include "map/KVMapShipSprite.h"
#include "models/crew/KVEJobModel.h"

namespace {

// A figure with crew, officers, an engine and effects at plain values.
class ShipFigureDiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ship = KVMapShipSprite::create();
        // Paired with the release in TearDown, so the figure outlives SetUp and lasts through the
        // test body.
        ship->retain();
        KVEShipComponentModel* summary = KVEShipComponentModel::create();
        summary->setSkPilot(4);
        summary->setSkNavigation(3);
        summary->setSkElectronics(5);
        summary->setSkGunnery(2);
        ship->setShipSummary(summary);
        // The summary and the crew differ on purpose. The capped skill is the lower of the two:
        // pilot 4 of 4 and 6, navigation 2 of 3 and 2. Tactics and command add crew and officers:
        // 1 + 2 and 2 + 1.
        KVEJobModel* crew = ship->getCrewTally();
        crew->setSkPilot(6);
        crew->setSkNavigation(2);
        crew->setSkElectronics(5);
        crew->setSkGunnery(2);
        crew->setSkTactics(1);
        crew->setSkCommand(2);
        ship->getOfficerTally()->setSkTactics(2);
        ship->getOfficerTally()->setSkCommand(1);
        KVEShipEngineModel* engine = KVEShipEngineModel::create();
        engine->setShipSpeed(6);
        engine->setShipAgile(2);
        ship->setEngine(engine);
        KVEShipEffectModel* totals = KVEShipEffectModel::create();
        totals->setMoveBonus(1);
        totals->setEscapeBonus(2);
        totals->setBoardingBonus(3);
        ship->setShipEffect(totals);
    }
    void TearDown() override { ship->release(); }

    KVMapShipSprite* ship = nullptr;
};

TEST_F(ShipFigureDiceTest, DicePoolsByRange)
{
    // pilot 4, nav 2, electronics 5, gunnery 2, tactics 3, command 3.
    ship->applyStatCaps(true);
    // Strong and standard dice alternate, in the order of the getters below. Long range adds the
    // engine's speed of 6.
    const int longRange[10] = {2 + 6, 2 + 3, 5 + 6, 4 + 3, 1 + 2 + 6, 5 + 3, 1 + 2 + 6 + 2, 5 + 3, 2 + 1 + 3 + 6, 6};
    const int got[10] = {ship->getAccuracyStrongDice(),    ship->getAccuracyStandardDice(),
                         ship->getDefenseStrongDice(),     ship->getDefenseStandardDice(),
                         ship->getRangeChangeStrongDice(), ship->getRangeChangeStandardDice(),
                         ship->getEscapeStrongDice(),      ship->getEscapeStandardDice(),
                         ship->getBoardingStrongDice(),    ship->getBoardingStandardDice()};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(got[i], longRange[i]) << "pool value " << i;
    }
    ship->applyStatCaps(false);
    // At close range the pilot's 4 replaces navigation and the engine's agility of 2 replaces its
    // speed.
    EXPECT_EQ(ship->getAccuracyStrongDice(), 4 + 2);
    EXPECT_EQ(ship->getEscapeStrongDice(), 1 + 2 + 2 + 2) << "escape always steers by nav";

    // Crew gunnery below the requirement: standard accuracy is gunnery alone.
    ship->getCrewTally()->setSkGunnery(1);
    ship->applyStatCaps(true);
    // The pool drops from 2 + 3 to 1, because the added 3 is lost together with the point of
    // gunnery.
    EXPECT_EQ(ship->getAccuracyStandardDice(), 1);
}

TEST_F(ShipFigureDiceTest, EngineRatioBonusesAndEstimates)
{
    struct Case {
        float ratio;
        int accuracy, defense;
    };
    const Case cases[] = {{3.0f, 35, 35}, {2.5f, 25, 30}, {2.0f, 15, 22}, {1.5f, 10, 15},
                          {1.01f, 5, 8},  {1.0f, 0, 0},   {0.5f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(KVMapShipSprite::accuracyRatioBonus(c.ratio), c.accuracy);
        EXPECT_EQ(KVMapShipSprite::defenseRatioBonus(c.ratio), c.defense);
    }
    EXPECT_EQ(KVMapShipSprite::engineRatio(4, 0), 3.0f) << "no opponent move: the top step";

    ship->applyStatCaps(true);
    // Accuracy 8 strong, 5 standard at ratio 6 / 2 = 3: (0 + 35) / 100 + 1 times 4.2.
    EXPECT_EQ(ship->estimateCombatValue1(true, 2), 5);  // 1.35 x 4.2
    // Escape 11 strong, 8 standard; combat ratio class 5 at long range gives 25.
    EXPECT_EQ(ship->estimateCombatValue5(true, 2), 7);  // 1.25 x 6.0
}

// The stamp counts changes and does not follow the tally, so a reader that compares stamps notices
// cargo that went out and came back.
TEST(ShipFigure, CargoChangesMoveTheStampAndCrewIsFoundById)
{
    KVMapShipSprite* ship = KVMapShipSprite::create();
    EXPECT_EQ(ship->getShipId(), -1);
    EXPECT_EQ(ship->getCargoChangeStamp(), 0);
    ship->addToTally(5);
    ship->addToTally(-5);
    EXPECT_EQ(ship->getHoldTally(), 0);
    EXPECT_EQ(ship->getCargoChangeStamp(), 2) << "two changes, even if the tally is back where it was";
    KVEGameCharacterModel* mate = KVEGameCharacterModel::create();
    ship->getCrewMembers()->setObject(mate, 7);
    EXPECT_EQ(ship->getCrewMember(7), mate);
    EXPECT_EQ(ship->getCrewMember(8), nullptr);
    EXPECT_EQ(ship->getCappedValueA(), 0) << "no summary and no type";
}

}  // namespace
