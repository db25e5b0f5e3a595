/*
 * Pins down the combat numbers a ship figure derives, and how it finds crew, drive and cargo
 * changes. Tests fill a figure with plain models: the summary gives skill requirements, the crew
 * and bonus models give skills, the engine gives speed and agility, and the effect totals give
 * bonuses. Then applyStatCaps turns these into pairs of strong and standard dice pools for long or
 * short range, and the estimates weigh the pools. So applyStatCaps has to run before a pool or
 * estimate is read, and again after an input changes. Expected pools are written as sums to show
 * which inputs feed them.
 */
#include <gtest/gtest.h>

#include "state/KVMapShipSprite.h"
#include "models/crew/KVEJobModel.h"

namespace {

// A figure with crew, officers, an engine and effects at plain values.
class ShipFigureDiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ship = KVMapShipSprite::create();
        // The extra reference keeps the figure alive until TearDown gives it back; a test that
        // released it early would leave TearDown touching a dead object.
        ship->retain();
        KVEShipComponentModel* summary = KVEShipComponentModel::create();
        // Skills in the summary act as ceilings on the crew's. Pilot counts min(4, 6) = 4 and
        // navigation min(3, 2) = 2, so the fixture covers both a surplus and a shortfall.
        summary->setSkPilot(4);
        summary->setSkNavigation(3);
        summary->setSkElectronics(5);
        summary->setSkGunnery(2);
        ship->setShipSummary(summary);
        ship->setCrewJobSkills(KVEJobModel::create());
        ship->setBonusJobSkills(KVEJobModel::create());
        KVEJobModel* crew = ship->getCrewJobSkills();
        crew->setSkPilot(6);
        crew->setSkNavigation(2);
        crew->setSkElectronics(5);
        crew->setSkGunnery(2);
        crew->setSkTactics(1);
        crew->setSkCommand(2);
        // Bonus skills are added to the crew's without a ceiling: tactics 1 + 2 = 3, command 2 + 1
        // = 3.
        ship->getBonusJobSkills()->setSkTactics(2);
        ship->getBonusJobSkills()->setSkCommand(1);
        KVEShipEngineModel* engine = KVEShipEngineModel::create();
        // Long range uses the speed and short range the agility; the two differ so that a mix-up
        // shows in the strong pools.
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
    // Strong and standard values alternate, in the order of the getters below. Strong accuracy is
    // navigation 2 + speed 6, standard accuracy gunnery 2 + tactics 3. Strong escape is move bonus
    // 1 + navigation 2 + speed 6 + escape bonus 2 = 11. Strong boarding is navigation 2 + move
    // bonus 1 + boarding bonus 3 + speed 6 = 12.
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
    // At short range agility 2 replaces speed 6, and the pilot's 4 replaces navigation in strong
    // accuracy, so the pool falls from 8 to 6. Escape swaps just the engine part and falls from 11
    // to 7.
    EXPECT_EQ(ship->getAccuracyStrongDice(), 4 + 2);
    EXPECT_EQ(ship->getEscapeStrongDice(), 1 + 2 + 2 + 2) << "escape always steers by nav";

    // Crew gunnery below the requirement: standard accuracy is gunnery alone.
    ship->getCrewJobSkills()->setSkGunnery(1);
    // The pools have to be worked out again after the skill change. Gunnery 1 is under the
    // required 2, so tactics 3 is dropped and the pool is 1 instead of 4.
    ship->applyStatCaps(true);
    EXPECT_EQ(ship->getAccuracyStandardDice(), 1);
}

TEST_F(ShipFigureDiceTest, EngineRatioBonusesAndEstimates)
{
    struct Case {
        float ratio;
        int accuracy, defense;
    };
    // The two bonuses have tables of their own, which meet at 35 for ratio 3.0 and at 0 from 1.0
    // down. A ratio of 1.01 already earns 5 and 8, while equal engines earn nothing and slower
    // ones lose nothing.
    const Case cases[] = {{3.0f, 35, 35}, {2.5f, 25, 30}, {2.0f, 15, 22}, {1.5f, 10, 15},
                          {1.01f, 5, 8},  {1.0f, 0, 0},   {0.5f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(KVMapShipSprite::accuracyRatioBonus(c.ratio), c.accuracy);
        EXPECT_EQ(KVMapShipSprite::defenseRatioBonus(c.ratio), c.defense);
    }
    // An opponent move of 0 cannot be a divisor, so the ratio is a fixed 3.0, which the table
    // above turns into 35.
    EXPECT_EQ(KVMapShipSprite::engineRatio(4, 0), 3.0f) << "no opponent move: the top step";

    ship->applyStatCaps(true);
    // Accuracy 8 strong, 5 standard at ratio 6 / 2 = 3: (0 + 35) / 100 + 1 times 4.2.
    EXPECT_EQ(ship->estimateCombatValue1(true, 2), 5);  // 1.35 x 4.2
    // Escape 11 strong, 8 standard; combat ratio class 5 at long range gives 25.
    EXPECT_EQ(ship->estimateCombatValue5(true, 2), 7);  // 1.25 x 6.0
}

TEST(ShipFigure, CargoChangesMoveTheStampAndCrewIsFoundById)
{
    KVMapShipSprite* ship = KVMapShipSprite::create();
    EXPECT_EQ(ship->getShipId(), -1);
    EXPECT_EQ(ship->getCargoChangeStamp(), 0);
    // The tally is a net amount while the stamp counts the calls, so a reader comparing stamps
    // notices a change that the tally alone would hide.
    ship->addToTally(5);
    ship->addToTally(-5);
    EXPECT_EQ(ship->getHoldTally(), 0);
    EXPECT_EQ(ship->getCargoChangeStamp(), 2) << "two changes, even if the tally is back where it was";
    KVEGameCharacterModel* mate = KVEGameCharacterModel::create();
    // The dictionary key is the member's id. Looking up an id that is not in it yields null, so
    // callers have to check the result.
    ship->getCrewMembers()->setObject(mate, 7);
    EXPECT_EQ(ship->getCrewMember(7), mate);
    EXPECT_EQ(ship->getCrewMember(8), nullptr);
    EXPECT_EQ(ship->getCappedValueA(), 0) << "no summary and no type";
}

}  // namespace

namespace {

// One row of the table: requirements, crew skills, bonuses, engine and effects, then the expected
// pools. Rows are filled by position, so a field moved or inserted here shifts the values of the
// rows below without a compile error.
struct DicePoolCase {
    const char* name;
    int reqPilot, reqNav, reqElec, reqGun;
    int crewPilot, crewNav, crewElec, crewGun, crewTactics, crewCommand;
    int bonusTactics, bonusCommand;
    int speed, agile, moveBonus, escapeBonus, boardingBonus;
    bool longRange;
    // accuracy strong/standard, defense, range change, escape, boarding.
    int pools[10];
};

// Builds a figure that has every model set, even for a row of zeros. "No crew at all" therefore
// means a crew model with zero skills, not a missing one. The caller still has to call
// applyStatCaps.
KVMapShipSprite* figureForDiceCase(const DicePoolCase& c)
{
    KVMapShipSprite* ship = KVMapShipSprite::create();
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    summary->setSkPilot(c.reqPilot);
    summary->setSkNavigation(c.reqNav);
    summary->setSkElectronics(c.reqElec);
    summary->setSkGunnery(c.reqGun);
    ship->setShipSummary(summary);
    KVEJobModel* crew = KVEJobModel::create();
    crew->setSkPilot(c.crewPilot);
    crew->setSkNavigation(c.crewNav);
    crew->setSkElectronics(c.crewElec);
    crew->setSkGunnery(c.crewGun);
    crew->setSkTactics(c.crewTactics);
    crew->setSkCommand(c.crewCommand);
    ship->setCrewJobSkills(crew);
    KVEJobModel* bonus = KVEJobModel::create();
    bonus->setSkTactics(c.bonusTactics);
    bonus->setSkCommand(c.bonusCommand);
    ship->setBonusJobSkills(bonus);
    KVEShipEngineModel* engine = KVEShipEngineModel::create();
    engine->setShipSpeed(c.speed);
    engine->setShipAgile(c.agile);
    ship->setEngine(engine);
    KVEShipEffectModel* totals = KVEShipEffectModel::create();
    totals->setMoveBonus(c.moveBonus);
    totals->setEscapeBonus(c.escapeBonus);
    totals->setBoardingBonus(c.boardingBonus);
    ship->setShipEffect(totals);
    return ship;
}

TEST(ShipFigureDicePools, TableOfPools)
{
    // In the short gunnery row, standard accuracy is 3 and not 3 + 4, yet tactics 4 still counts
    // in full for standard range change (2 + 4) and boarding (4). Without crew skills the strong
    // pools keep the engine's speed 2 and the standard pools are 0.
    const DicePoolCase cases[] = {
        // Required pilot 4 and crew pilot 6: pilot counts 4 (short range steers by pilot).
        {"pilot capped by the requirement", 4, 3, 2, 5, 6, 3, 2, 5, 1, 1, 0, 0, 7, 3, 0, 0, 0, false,
         {4 + 3, 5 + 1, 4 + 3, 2 + 1, 4 + 3, 2 + 1, 3 + 3, 2 + 1, 4 + 3, 1 + 1}},
        // Required gunnery 5, crew gunnery 3: standard accuracy is 3 and no tactics.
        {"short gunnery drops tactics", 2, 2, 2, 5, 2, 2, 2, 3, 4, 0, 0, 0, 1, 1, 0, 0, 0, false,
         {2 + 1, 3, 2 + 1, 2, 2 + 1, 2 + 4, 1 + 2, 2, 2 + 1, 4}},
        // Long range: navigation and speed; officers' tactics and command add.
        {"long range with officers and effects", 5, 4, 3, 2, 5, 6, 1, 2, 1, 2, 2, 3, 8, 1, 1, 2, 3, true,
         {4 + 8, 2 + 3, 5 + 8, 1 + 5, 1 + 4 + 8, 1 + 3, 2 + 1 + 8 + 4, 1 + 5, 3 + 4 + 1 + 8, 3 + 5}},
        {"no crew at all", 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 0, 0, 0, true,
         {2, 0, 2, 0, 2, 0, 2, 0, 2, 0}},
    };
    for (const DicePoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        KVMapShipSprite* ship = figureForDiceCase(c);
        ship->applyStatCaps(c.longRange);
        const int got[10] = {ship->getAccuracyStrongDice(),    ship->getAccuracyStandardDice(),
                             ship->getDefenseStrongDice(),     ship->getDefenseStandardDice(),
                             ship->getRangeChangeStrongDice(), ship->getRangeChangeStandardDice(),
                             ship->getEscapeStrongDice(),      ship->getEscapeStandardDice(),
                             ship->getBoardingStrongDice(),    ship->getBoardingStandardDice()};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(got[i], c.pools[i]) << "pool " << i;
        }
    }
}

TEST(ShipFigureDicePools, EstimateTruncatesTheWeightedPools)
{
    // Effect 10, bonus 15 (ratio 2.0), strong 7 and standard 4: 1.25 x 3.6 = 4.5, truncated.
    const DicePoolCase c{"estimate", 9, 9, 9, 9, 3, 3, 9, 4, 0, 0, 0, 0, 4, 4, 0, 0, 0, true,
                         {}};
    // Navigation 3 + speed 4 gives the strong 7. Gunnery 4 is under the required 9, so it stands
    // alone as the standard 4. The asserts below stop the test if these inputs are off, since the
    // estimates would then mean nothing.
    KVMapShipSprite* ship = figureForDiceCase(c);
    ship->getEffectTotals()->setRangedAttackBonus(10);
    ship->applyStatCaps(true);
    ASSERT_EQ(ship->getAccuracyStrongDice(), 7);
    ASSERT_EQ(ship->getAccuracyStandardDice(), 4);
    EXPECT_EQ(ship->estimateCombatValue1(true, 2), 4);
    EXPECT_EQ(ship->estimateCombatValue1(true, 4), 3) << "ratio 1.0 earns nothing: 3.6 x 1.1";
    // The factor becomes -150 / 100 + 1 = -0.5, and -0.5 x 3.6 = -1.8, so callers have to expect
    // estimates below zero.
    ship->getEffectTotals()->setRangedAttackBonus(-150);
    EXPECT_LE(ship->estimateCombatValue1(true, 4), 0) << "a negative effect is not clamped";
}

TEST(ShipFigureParts, CapsDriveAndCrewLookups)
{
    KVMapShipSprite* ship = KVMapShipSprite::create();
    EXPECT_EQ(ship->getHyperwarpDrive(), nullptr);
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    summary->setHoldsOfficer(6);
    summary->setFuelBonus(12);
    ship->setShipSummary(summary);
    KVEShipTypeModel* type = KVEShipTypeModel::create();
    type->setMaxOfficer(4);
    type->setBaseFuel(30);
    type->setMaxCraftDefense(5);
    ship->setShipType(type);
    ship->setShipEffect(KVEShipEffectModel::create());
    ship->getEffectTotals()->setCraftDefenseBonus(9);
    // Three ways of joining summary or effects with the type: the smaller of 6 and 4, the sum 12 +
    // 30, and a bonus of 9 held at the type's maximum of 5.
    EXPECT_EQ(ship->getCappedValueB(), 4);
    EXPECT_EQ(ship->getMaxFuel(), 42);
    EXPECT_EQ(ship->getCraftDefense(), 5);

    sg::SGArray* compartments = sg::SGArray::create();
    // Component type 9 is the drive. The leading 4 has to be passed over, and the second 9 shows
    // that the search stops at the first match, index 1.
    for (int type9 : {4, 9, 9}) {
        KVEShipDeckCompartmentModel* c = KVEShipDeckCompartmentModel::create();
        c->setComponentType(type9);
        compartments->addObject(c);
    }
    ship->setCompartments(compartments);
    EXPECT_EQ(ship->getHyperwarpDrive(), compartments->objectAtIndex(1)) << "the first drive in order";

    struct Member {
        int id, crewType, storyId;
    };
    // Members 2 and 5 share story id 40, and the lookup has to settle on the earlier one. Crew
    // types 1 and 2 both count as officers here.
    for (const Member& m : {Member{1, 1, 0}, Member{2, 2, 40}, Member{5, 2, 40}}) {
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setCrewTypeId(m.crewType);
        member->setStoryCharacterId(m.storyId);
        ship->getCrew()->setObject(member, m.id);
    }
    EXPECT_EQ(ship->getCrewMemberByStoryId(40), ship->getCrewMember(2));
    EXPECT_EQ(ship->getCrewMemberByStoryId(41), nullptr);
    // Officers only: after the draws the first officer in order.
    KVEGameCharacterModel* start = ship->getCrewMember(5);
    // The expected member is read by walking the dictionary itself, so the test follows its real
    // order and does not assume one from the ids.
    KVEGameCharacterModel* first = nullptr;
    SGDICT_FOREACH(ship->getCrew(), element)
    {
        first = static_cast<KVEGameCharacterModel*>(element->getObject());
        break;
    }
    EXPECT_EQ(ship->getRandomCrewMember(start), first);
    // The result is random, so it is drawn repeatedly; member 1, of crew type 1, is aboard and
    // would show up if type 2 were not preferred.
    for (int i = 0; i < 20; ++i) {
        KVEGameCharacterModel* rolled = ship->rollRandomCrewMember();
        ASSERT_NE(rolled, nullptr);
        EXPECT_EQ(rolled->getCrewTypeId(), 2) << "crew type 2 officers are preferred";
    }
    KVEGameCharacterModel* hand = KVEGameCharacterModel::create();
    hand->setCrewTypeId(3);
    ship->getCrew()->setObject(hand, 9);
    // The hand is both the start member and the sole member of crew type 3, so the result is
    // certain despite the draws.
    EXPECT_EQ(ship->getRandomCrewMember(hand), hand);

    KVMapShipSprite* empty = KVMapShipSprite::create();
    EXPECT_EQ(empty->getRandomCrewMember(start), start) << "no crew: the start member";
    EXPECT_EQ(empty->rollRandomCrewMember(), nullptr);
}

}  // namespace
