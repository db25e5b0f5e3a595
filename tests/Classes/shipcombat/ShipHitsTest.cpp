#include "ShipFightFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "support/SGOwnRows.h"

namespace {

// What a hit does beyond the hull on a real save: the crippling effect it
// lays with its log line and notice, the engine's sputter a moment after an
// engine hit, and the craft talents that change action points as the turn
// is queued.
class ShipHitsTest : public ShipFightTest {
protected:
    bool hasLabel(sg::SGNode* node, const std::string& text)
    {
        std::vector<std::string> labels;
        if (node != nullptr) {
            collectLabels(node, labels);
        }
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    }

    std::vector<int> shipEffects(int shipId)
    {
        std::vector<int> rows;
        for (CppSQLite3Query q = db->getDb()->execQuery(
                 ("SELECT effectType FROM GameShipEffect WHERE gameShipId = " + std::to_string(shipId) + " ORDER BY _id;")
                     .c_str());
             !q.eof(); q.nextRow()) {
            rows.push_back(q.getIntField(0));
        }
        return rows;
    }

    void expectEngineHit(int combatTurn, bool burns);
};

TEST_F(ShipHitsTest, ACripplingHitLogsTheEffectsOwnLineAndNamesItInTheNotice)
{
    struct Case {
        const char* name;
        std::vector<int> carried;  // effects the target already carries
        int laid;
        const char* line;
        const char* notice;
    };
    // A weapon of attack type 1 cripples with 24, then 131, then 16.
    const std::vector<Case> cases = {
        {"second base effect", {24}, 131, "> Shredding fire breaches hull and RUPTURES BULKHEADS.",
         "Crippling Hit debuffs enemy with Ruptured Bulkheads!"},
        {"first base effect", {131}, 24, "> Piercing hits breach hull and compartments begin VENTING.",
         "Crippling Hit debuffs enemy with Venting Hull!"},
        {"prime effect", {24, 131}, 16, "> Major impact to hull causes CREW PANIC.",
         "Crippling Hit debuffs enemy with Crew Panic!"},
    };
    KVCombatShip* combat = open(0, 3, 0, 41);
    ASSERT_NE(combat, nullptr);
    // The turn's orders queued: the notices have their anchors over the
    // ships until the next turn starts.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->queueTurnOrders(); });
    KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
    weapon->setWeaponName("Breacher");
    weapon->setAttackType(1);
    weapon->setDamage(20);
    weapon->setDamageDice(2);
    weapon->setAp(1);
    weapon->setEffectChance(101);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM GameShipEffect;");
        player->setEffects(sg::SGArray::create());
        for (int effect : c.carried) {
            sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->addShipEffect(effect, 5, player); });
        }
        player->getGameShip()->setHull(1000);
        host->combatLog.clear();
        CombatShipStep hit;
        hit.type = SHIP_WEAPON_HIT;
        hit.actingShip = combat->getEnemyShipSprite();
        hit.otherShip = player;
        hit.weapon = weapon;
        hit.firstValue = 0;
        hit.secondValue = 0;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(hit); });
        std::vector<int> expected = c.carried;
        expected.push_back(c.laid);
        EXPECT_EQ(shipEffects(playerShipId), expected);
        ASSERT_FALSE(host->combatLog.empty());
        EXPECT_EQ(host->combatLog.back(), c.line);
        EXPECT_TRUE(hasLabel(combat->getChildByTag(KVCombatShip::kRightTextAnchorTag), c.notice))
            << "the notice stands over the firing ship";
    }
}

// A shot's outcome on a real save: the combat scale weighs only on the
// enemy's roll, whichever side fires; a missile or torpedo that would hit is
// stopped by the first craft of the target's side on a dogfight order that
// has not intercepted yet, once per craft; a miss is never intercepted.
TEST_F(ShipHitsTest, TheScaleWeighsOnTheEnemyAndADogfighterInterceptsOnce)
{
    constexpr int kMissiles = 6;
    constexpr int kTorpedo = 7;
    constexpr int kLaser = 1;
    constexpr int kDogfight = 8;
    struct Case {
        const char* name;
        bool enemyFires;
        int weaponType;
        double scale;
        int flightOrder;  // of the target side's one craft
        bool intercepted; // the craft already stopped a shot this turn
        int outcome;
    };
    const Case cases[] = {
        {"scale 0: the player's shot meets no defence", false, kLaser, 0.0, 0, false, 1},
        {"scale 0: the enemy's shot has no attack", true, kLaser, 0.0, 0, false, -1},
        {"missile stopped by a dogfighter", true, kMissiles, 50.0, kDogfight, false, -2},
        {"torpedo stopped by a dogfighter", true, kTorpedo, 50.0, kDogfight, false, -2},
        {"the player's missile stopped by the enemy's dogfighter", false, kMissiles, 0.0, kDogfight, false, -2},
        {"a craft intercepts once a turn", true, kMissiles, 50.0, kDogfight, true, 1},
        {"a craft on another order does not", true, kTorpedo, 50.0, 2, false, 1},
        {"a laser is never intercepted", true, kLaser, 50.0, kDogfight, false, 1},
        {"a miss is never intercepted", true, kMissiles, 0.0, kDogfight, false, -1},
    };
    KVCombatShip* combat = open(0, 3, 0, 43);
    ASSERT_NE(combat, nullptr);
    KVCombatCraftSprite* ours = addCraftMarker(combat, 991, KVCombatShip::kPlayerSide, -1, 0, false);
    KVCombatCraftSprite* theirs = addCraftMarker(combat, 992, 1, 1, 0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameData->setCombatScale(c.scale);
        KVCombatCraftSprite* guard = c.enemyFires ? ours : theirs;
        for (KVCombatCraftSprite* craft : {ours, theirs}) {
            craft->setFlightOrder(craft == guard ? c.flightOrder : 0);
            craft->setHasIntercepted(craft == guard && c.intercepted);
        }
        KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
        weapon->setWeaponName("Hornet");
        weapon->setPngPath("weapons/test");
        weapon->setWeaponType(c.weaponType);
        weapon->setAccuracy(60);
        weapon->setRange(3);
        weapon->setDamage(1);
        weapon->setDamageDice(1);
        weapon->setAp(1);
        host->combatLog.clear();
        CombatShipStep shot;
        shot.type = SHIP_WEAPON_FIRE;
        shot.actingShip = c.enemyFires ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        shot.otherShip = c.enemyFires ? combat->getPlayerShipSprite() : combat->getEnemyShipSprite();
        shot.weapon = weapon;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(shot); });
        EXPECT_EQ(shot.firstValue, c.outcome);
        EXPECT_EQ(guard->getHasIntercepted(), c.intercepted || c.outcome == -2);
        ASSERT_FALSE(host->combatLog.empty());
        EXPECT_EQ(host->combatLog.back().find("but was intercepted by Wasp") != std::string::npos, c.outcome == -2)
            << host->combatLog.back();
        combat->getPriorityStepQueue().clear();
    }
}

// An engine hit on the enemy, whose one compartment is its engine: a
// sputter a quarter second later on the enemy's figure only, with the
// burning engine when the hit took the engine past 30%.
void ShipHitsTest::expectEngineHit(int combatTurn, bool burns)
{
    KVCombatShip* combat = open(combatTurn, 3, 0, 42);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    KVEShipDeckCompartmentModel* engine = KVEShipDeckCompartmentModel::create();
    engine->setId(990001);
    engine->setComponentName("Drive");
    engine->setComponentType(3);
    engine->setComponentSize(1);
    engine->setMass(1);
    sg::SGArray* compartments = sg::SGArray::create();
    compartments->addObject(engine);
    enemy->setCompartments(compartments);
    sg::SGNode* hitFigure = enemy->getFigure();
    sg::SGNode* otherFigure = combat->getPlayerShipSprite()->getFigure();
    ASSERT_NE(hitFigure, nullptr);
    ASSERT_NE(otherFigure, nullptr);
    const unsigned before = hitFigure->getChildrenCount();
    const unsigned otherBefore = otherFigure->getChildrenCount();
    sg::SGNode* flare = hitFigure->getChildByTag(KVCombatShip::kEngineEffectTag);

    sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->applyComponentDamage(enemy, 5000); });
    EXPECT_EQ(engine->getComponentDamage() > 30, burns);
    EXPECT_EQ(hitFigure->getChildrenCount(), before) << "nothing shows at the hit itself";
    tick(0.2f);
    EXPECT_EQ(hitFigure->getChildrenCount(), before) << "still nothing within the quarter second";
    EXPECT_EQ(hitFigure->getChildByTag(KVCombatShip::kEngineEffectTag), flare);
    tick(0.1f);
    EXPECT_GT(hitFigure->getChildrenCount(), before) << "the sputter shows after the quarter second";
    EXPECT_EQ(hitFigure->getChildByTag(KVCombatShip::kEngineEffectTag) != flare, burns)
        << "a burn replaces the engine's flare";
    EXPECT_EQ(otherFigure->getChildrenCount(), otherBefore) << "the other ship's engines are untouched";
}

// The strikes a turn's hits buy: the hull's design mass in proportion to the
// soaked damage against what is left of the hull, each compartment struck
// costing its own mass. An 8-point hit on a 480-mass hull down to 112 buys
// 30: a 10-mass bridge takes three full strikes and is wrecked past 60,
// while a 40-mass bridge takes one share of a strike and still works.
TEST_F(ShipHitsTest, AHitBuysStrikesByTheHullsMassAgainstWhatIsLeftOfTheHull)
{
    const struct {
        int bridgeMass;
        int fullStrikes;
        int partStrikes;
        int atLeast, atMost;
    } cases[] = {{10, 3, 0, 93, 100}, {40, 0, 1, 23, 30}};
    KVCombatShip* combat = open(2, 3, 0, 42);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bridgeMass);
        enemy->getShipType()->setBaseMass(480);
        enemy->getShipType()->setBaseDeflection(1);
        enemy->getGameShip()->setHull(112);
        KVEShipDeckCompartmentModel* bridge = KVEShipDeckCompartmentModel::create();
        bridge->setId(990002);
        bridge->setComponentName("Bridge");
        bridge->setComponentType(1);
        bridge->setComponentSize(1);
        bridge->setMass(c.bridgeMass);
        sg::SGArray* compartments = sg::SGArray::create();
        compartments->addObject(bridge);
        enemy->setCompartments(compartments);
        host->combatLog.clear();

        sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->applyComponentDamage(enemy, 8); });
        int full = 0, part = 0;
        for (const std::string& line : host->combatLog) {
            full += line.find("Bridge component suffered") != std::string::npos;
            part += line.find("Bridge component took") != std::string::npos;
        }
        EXPECT_EQ(full, c.fullStrikes);
        EXPECT_EQ(part, c.partStrikes);
        EXPECT_GE(bridge->getComponentDamage(), c.atLeast);
        EXPECT_LE(bridge->getComponentDamage(), c.atMost);
    }
}

// The first turns cap an engine hit below the burn.
TEST_F(ShipHitsTest, AnEarlyEngineHitSputtersAQuarterSecondLaterOnTheHitShipAlone) { expectEngineHit(1, false); }

TEST_F(ShipHitsTest, ALaterEngineHitAlsoSetsTheEngineBurning) { expectEngineHit(6, true); }

TEST_F(ShipHitsTest, CraftTalentsRefuelRecallOrDrainActionPointsAsTheTurnIsQueued)
{
    struct Craft {
        bool enemy;
        bool launchTalent;  // flies on a launch talent
        bool launching;     // ordered to launch this turn
        int points;
    };
    struct Case {
        const char* name;
        bool enemyTalent;  // whose talent it is
        int talentId;
        std::vector<int> after;  // each craft's action points, in order
    };
    const std::vector<Craft> craft = {
        {false, true, false, 2}, {false, true, false, 4}, {false, false, false, 2}, {false, false, true, 3},
        {true, true, false, 1},  {true, false, false, 3},
    };
    constexpr int kHotRefuel = 7602;
    constexpr int kRecall = 7603;
    constexpr int kJamming = 7604;
    constexpr int kSquadronDrill = 7100;
    const std::vector<Case> cases = {
        {"refuel: launch-talent craft gain two, up to five", false, kHotRefuel, {4, 5, 2, 3, 1, 3}},
        {"recall: every craft not launching loses ten", false, kRecall, {-8, -6, -8, 3, 1, 3}},
        {"the enemy's refuel works on its own craft", true, kHotRefuel, {2, 4, 2, 3, 3, 3}},
        {"other buffs leave the points alone", false, kSquadronDrill, {2, 4, 2, 3, 1, 3}},
    };
    KVCombatShip* combat = open(0, 3, 0, 43);
    ASSERT_NE(combat, nullptr);
    KVETalentModel* launchTalent = KVETalentModel::create();
    launchTalent->setResultType(36);
    std::vector<KVCombatCraftSprite*> figures;
    for (size_t i = 0; i < craft.size(); ++i) {
        const Craft& k = craft[i];
        KVCombatCraftSprite* figure = addCraftMarker(combat, 800 + static_cast<int>(i),
                                                     k.enemy ? KVCombatShip::kEnemySide : KVCombatShip::kPlayerSide,
                                                     k.enemy ? 1 : -1, static_cast<int>(i % 4) + 1, false);
        figure->setCombatTalent(k.launchTalent ? launchTalent : nullptr);
        figures.push_back(figure);
    }
    auto play = [&](bool enemyTalent, int talentId) {
        for (size_t i = 0; i < craft.size(); ++i) {
            figures[i]->getCraftModel()->setActionPoints(craft[i].points);
            figures[i]->setLaunchOrdered(craft[i].launching);
        }
        KVETalentModel* talent = data->readTalent(talentId);
        KVMapShipSprite* own = enemyTalent ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        KVMapShipSprite* other = enemyTalent ? combat->getPlayerShipSprite() : combat->getEnemyShipSprite();
        own->combatTurn().setTurnTalent(talent);
        other->combatTurn().setTurnTalent(nullptr);
        sgtest::inCallersStep(*db->getDb(), [&] { combat->queueTurnOrders(); });
        own->combatTurn().setTurnTalent(nullptr);
        std::vector<int> points;
        for (KVCombatCraftSprite* figure : figures) {
            points.push_back(figure->getCraftModel()->getActionPoints());
        }
        return points;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.enemyTalent, c.talentId), c.after);
    }
    // A drain takes ten from exactly one craft of the other side.
    const std::vector<int> drained = play(false, kJamming);
    EXPECT_EQ(std::vector<int>(drained.begin(), drained.begin() + 4), (std::vector<int>{2, 4, 2, 3}));
    EXPECT_TRUE((drained[4] == -9 && drained[5] == 3) || (drained[4] == 1 && drained[5] == -7))
        << drained[4] << " " << drained[5];
}

}  // namespace
