/*
 * Checks when a ship's weapons also fire at the other side's small craft, and what such a shot
 * does. The tests build weapons and craft by hand, turn the weapons into orders and let
 * queueTurnOrders() make the steps, which queue() then sorts into shots at the ship and shots at
 * craft. The last test goes on to serve a queued shot with runStep(), through the hit step that it
 * puts into the priority queue, down to the craft's damage in the database.
 */
#include "ShipFightFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "support/SGOwnRows.h"

namespace {

constexpr int kAutocannon = 1;
constexpr int kLance = 2;
constexpr int kRailgun = 4;
constexpr int kGravityDriver = 5;

// Ship weapons turned on the other side's small craft as a turn's orders
// are queued, on a fight at range 3.
class CraftFireTest : public ShipFightTest {
protected:
    // Keeps just the two kinds of fire step; other steps that the turn queues are dropped. Within
    // each list the order is that of the heap, highest key first.
    struct Queued {
        std::vector<CombatShipStep> shipShots;   // fire at the other ship
        std::vector<CombatShipStep> craftShots;  // fire at its craft
    };

    // Type, range and the to-hit value against craft decide whether a weapon may shoot at craft.
    // Damage is not set here, so a test that needs it sets it itself.
    static KVEShipWeaponModel* weapon(int id, int type, int range, int toHitCraft)
    {
        KVEShipWeaponModel* w = KVEShipWeaponModel::create();
        w->setId(id);
        w->setWeaponType(type);
        w->setRange(range);
        w->setBaseToHitCraft(toHitCraft);
        w->setWeaponName("Test Gun");
        w->setPngPath("weapons/test");
        w->setAp(1);
        return w;
    }

    // A ship may have no effect totals yet, so they are created before the bonus is written.
    // Existing totals keep their other values.
    static void setInitBonus(KVMapShipSprite* ship, int bonus)
    {
        if (ship->getEffectTotals() == nullptr) {
            ship->setShipEffect(KVEShipEffectModel::create());
        }
        ship->getEffectTotals()->setInitBonus(bonus);
    }

    // Queues one side's orders for these weapons, nothing else ordered, and
    // sorts the fire steps out of the queue.
    static Queued queue(KVCombatShip* combat, bool enemyFires, const std::vector<KVEShipWeaponModel*>& weapons)
    {
        KVMapShipSprite* own = enemyFires ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        KVMapShipSprite* other = enemyFires ? combat->getPlayerShipSprite() : combat->getEnemyShipSprite();
        // Both sides' orders are cleared, not just those of the side that fires, so nothing from
        // an earlier case reaches the queue.
        combat->getPlayerWeaponOrders().clear();
        combat->getEnemyWeaponOrders().clear();
        for (KVEShipWeaponModel* w : weapons) {
            CombatShipStep order;
            order.type = SHIP_WEAPON_FIRE;
            order.actingShip = own;
            order.otherShip = other;
            order.weapon = w;
            order.orderFlag = 1;
            (enemyFires ? combat->getEnemyWeaponOrders() : combat->getPlayerWeaponOrders()).push_back(order);
        }
        combat->getPlayerShipSprite()->combatTurn().setTurnTalent(nullptr);
        combat->getEnemyShipSprite()->combatTurn().setTurnTalent(nullptr);
        // Both queues are emptied just before the call, so the steps popped below come from this
        // turn's orders.
        combat->getStepQueue().clear();
        combat->getPriorityStepQueue().clear();
        sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->queueTurnOrders(); });
        Queued queued;
        while (!combat->getStepQueue().empty()) {
            CombatShipStep step = combat->getStepQueue().pop();
            if (step.type == SHIP_WEAPON_FIRE) {
                queued.shipShots.push_back(step);
            } else if (step.type == SHIP_FIRE_AT_CRAFT) {
                queued.craftShots.push_back(step);
            }
        }
        return queued;
    }
};

TEST_F(CraftFireTest, WeaponOrdersShootAtTheOtherSidesCraftByTheirKind)
{
    struct Case {
        const char* name;
        bool enemyFires;
        int weaponType;
        int range;              // the fight is at range 3
        int toHitCraft;
        std::vector<int> craft; // the half each of the other side's craft flies in
        int target;             // index of the craft shot at, -1 for none
        bool shipShot;          // the order at the other ship stays
    };
    // An autocannon needs no craft to-hit value and prefers a craft in its own half, falling back
    // on one in the other. The lance and the railgun need a value above zero and pick a craft in
    // the other ship's half. The autocannon's shot at the ship is dropped when the weapon is two
    // bands out and a craft flies in its own half: range 5 at distance 3 loses it, range 4 keeps
    // it.
    const std::vector<Case> cases = {
        {"autocannon: a craft in the own half first", false, kAutocannon, 3, 0, {1, -1}, 1, true},
        {"autocannon: else one over the enemy", false, kAutocannon, 3, 0, {1}, 0, true},
        {"autocannon without craft out", false, kAutocannon, 3, 0, {}, -1, true},
        {"autocannon two bands out, craft in the own half", false, kAutocannon, 5, 0, {-1}, 0, false},
        {"autocannon one band out, craft in the own half", false, kAutocannon, 4, 0, {-1}, 0, true},
        {"autocannon two bands out, craft only over the enemy", false, kAutocannon, 1, 0, {1}, 0, true},
        {"gravity driver never fires at craft", false, kGravityDriver, 3, 80, {1, -1}, -1, true},
        {"lance with a craft to-hit: a craft over the enemy", false, kLance, 3, 30, {-1, 1}, 1, true},
        {"lance with a craft to-hit, craft only in the own half", false, kLance, 3, 30, {-1}, -1, true},
        {"lance without a craft to-hit", false, kLance, 3, 0, {1}, -1, true},
        {"enemy autocannon: a craft in its own half first", true, kAutocannon, 3, 0, {-1, 1}, 1, true},
        {"enemy autocannon: else one over the player", true, kAutocannon, 3, 0, {-1}, 0, true},
        {"enemy autocannon two bands out, craft in its half", true, kAutocannon, 5, 0, {1}, 0, false},
        {"enemy railgun: a craft over the player", true, kRailgun, 3, 20, {1, -1}, 1, true},
        {"enemy railgun, craft only in its own half", true, kRailgun, 3, 20, {1}, -1, true},
    };
    KVCombatShip* combat = open(0, 3, -3, 61);
    ASSERT_NE(combat, nullptr);
    // The bonuses differ so that the keys tell the ships apart: the player's lie between 21 and
    // 30, the enemy's between 41 and 50.
    setInitBonus(combat->getPlayerShipSprite(), 20);
    setInitBonus(combat->getEnemyShipSprite(), 40);
    int id = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVMapShipSprite* own = c.enemyFires ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        KVMapShipSprite* other = c.enemyFires ? combat->getPlayerShipSprite() : combat->getEnemyShipSprite();
        combat->getPlayerCraft()->removeAllObjects();
        combat->getEnemyCraft()->removeAllObjects();
        std::vector<KVCombatCraftSprite*> craft;
        for (size_t i = 0; i < c.craft.size(); ++i) {
            // The craft belong to the side that is not firing. They take positions 1, 2 and so on
            // in list order, while the case gives the half in which each one flies.
            craft.push_back(addCraftMarker(combat, ++id,
                                           c.enemyFires ? KVCombatShip::kPlayerSide : KVCombatShip::kEnemySide,
                                           c.craft[i], static_cast<int>(i) + 1, false));
        }
        KVEShipWeaponModel* w = weapon(++id, c.weaponType, c.range, c.toHitCraft);
        const Queued queued = queue(combat, c.enemyFires, {w});
        const int bonus = c.enemyFires ? 40 : 20;

        // The shot at a craft is normally an extra step beside the shot at the ship, so one order
        // can give two steps.
        ASSERT_EQ(queued.shipShots.size(), c.shipShot ? 1u : 0u);
        if (c.shipShot) {
            EXPECT_EQ(queued.shipShots[0].weapon.get(), w);
            EXPECT_EQ(queued.shipShots[0].otherShip.get(), other);
            EXPECT_GE(queued.shipShots[0].key, bonus + 1);
            EXPECT_LE(queued.shipShots[0].key, bonus + 10);
        }
        EXPECT_EQ(combat->getLastTurnWeaponOrders(),
                  c.shipShot && !c.enemyFires ? std::vector<int>{w->getId()} : std::vector<int>{})
            << "only the player's weapons that fired at the ship are repeated";

        ASSERT_EQ(queued.craftShots.size(), c.target >= 0 ? 1u : 0u);
        if (c.target < 0) {
            continue;
        }
        const CombatShipStep& shot = queued.craftShots[0];
        KVCombatCraftSprite* target = craft[static_cast<size_t>(c.target)];
        EXPECT_EQ(shot.actingShip.get(), own);
        EXPECT_EQ(shot.otherShip.get(), other);
        EXPECT_EQ(shot.craft.get(), target);
        EXPECT_EQ(shot.weapon.get(), w);
        // The craft is named twice in the step, by its marker and by the id in firstValue.
        EXPECT_EQ(shot.firstValue, target->getCraftModel()->getId());
        EXPECT_EQ(shot.secondValue, -1);
        // The order carried the flag 1, while the shot made from it carries -1, which tells the
        // extra step from the order.
        EXPECT_EQ(shot.orderFlag, -1);
        EXPECT_GE(shot.key, bonus + 1) << "the shot at the craft draws its own initiative";
        EXPECT_LE(shot.key, bonus + 10);
        // The marker is new in each case, so its count starts from zero.
        EXPECT_EQ(target->getTimesTargeted(), 1);
    }
}

TEST_F(CraftFireTest, ACraftIsShotAtNoMoreThanFourTimesATurn)
{
    KVCombatShip* combat = open(0, 3, -3, 62);
    ASSERT_NE(combat, nullptr);
    combat->getEnemyCraft()->removeAllObjects();
    KVCombatCraftSprite* raider = addCraftMarker(combat, 950, KVCombatShip::kEnemySide, 1, 1, false);
    std::vector<KVEShipWeaponModel*> weapons;
    for (int i = 0; i < 5; ++i) {
        // The to-hit values rise with the ids, 10 for weapon 960 up to 14 for weapon 964, so the
        // one left over at the limit of four is the weakest, 960.
        weapons.push_back(weapon(960 + i, kLance, 3, 10 + i));
    }
    const Queued queued = queue(combat, false, weapons);
    EXPECT_EQ(queued.shipShots.size(), 5u) << "every lance still fires at the ship";
    ASSERT_EQ(queued.craftShots.size(), 4u);
    std::vector<int> picked;
    for (const CombatShipStep& shot : queued.craftShots) {
        EXPECT_EQ(shot.craft.get(), raider);
        picked.push_back(shot.weapon->getId());
    }
    // The steps were popped by their random keys, not in the order of choice, so the ids are
    // sorted before they are compared.
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<int>{961, 962, 963, 964})) << "the best against craft pick first";
    EXPECT_EQ(raider->getTimesTargeted(), 4);
}

TEST_F(CraftFireTest, AQueuedShotAtACraftIsServedAndDamagesItsRow)
{
    KVCombatShip* combat = open(0, 3, -3, 63);
    ASSERT_NE(combat, nullptr);
    Flown raider = addPilot(combat, true, 3, "Raider Pilot");
    KVCombatCraftSprite* target = launch(combat, true, raider.craft);
    ASSERT_TRUE(combat->getEnemyCraft()->containsObject(target));
    // The very low dodge value and the lance's to-hit of 500 put the chance far above any roll.
    // Without armour the full 12 points count, and a hull of 100 survives them, so the damage can
    // be read afterwards.
    raider.craft->setBaseToDodgeHit(-500);
    raider.craft->setCraftArmor(0);
    raider.craft->setMaxHull(100);
    KVEShipWeaponModel* lance = weapon(970, kLance, 3, 500);
    lance->setDamage(12);
    // Cleared so that the first line found at the end belongs to this shot.
    host->combatLog.clear();

    const Queued queued = queue(combat, false, {lance});
    ASSERT_EQ(queued.craftShots.size(), 1u);
    CombatShipStep shot = queued.craftShots[0];
    // Serving the shot decides hit or miss but does not yet carry out the damage: the result waits
    // as a step of its own in the priority queue.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(shot); });
    ASSERT_FALSE(combat->getPriorityStepQueue().empty());
    CombatShipStep hit = combat->getPriorityStepQueue().pop();
    EXPECT_EQ(hit.type, CRAFT_HIT_BY_SHIP);
    EXPECT_EQ(hit.craft.get(), target) << "the queued target is still in play";
    EXPECT_EQ(hit.firstValue, 1);
    // This second step applies the damage, to the model in memory and to the stored row alike, and
    // both are compared with 12.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(hit); });

    EXPECT_EQ(raider.craft->getCraftDamage(), 12);
    EXPECT_EQ(scalar("SELECT craftDamage FROM GameSmallCraft WHERE _id = " + std::to_string(raider.craft->getId()) +
                     ";"),
              12);
    ASSERT_FALSE(host->combatLog.empty());
    EXPECT_EQ(host->combatLog.front(), "> Kestrel attacks Wasp Craft (500%) and hits!");
}

}  // namespace
