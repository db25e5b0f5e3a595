#pragma once

#include <utility>
#include <vector>

#include "combat/KVCombatCraftSprite.h"
#include "combat/KVStepClock.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "state/KVMapShipSprite.h"

// One queued step of a ship fight. The fields keep the meaning of the
// twelve words of the classic record (acting ship, other ship, acting craft,
// craft, talent, weapon, two values, two flags, key, type), with the objects
// held by reference rather than packed into words.
struct CombatShipStep {
    KVRetained<KVMapShipSprite> actingShip;        // word 0
    KVRetained<KVMapShipSprite> otherShip;         // word 1
    KVRetained<KVCombatCraftSprite> actingCraft;   // word 2
    KVRetained<KVCombatCraftSprite> craft;         // word 3
    KVRetained<KVETalentModel> talent;             // word 4
    KVRetained<KVEShipWeaponModel> weapon;         // word 5
    int firstValue = -1;                           // word 6
    int secondValue = -1;                          // word 7
    int orderFlag = -1;                            // word 8 (the fire animation's impact y)
    int repeatFlag = -1;                           // word 9 (the fire animation's impact x)
    int key = 0;                                   // word 10: the larger is served first
    int type = 0;                                  // word 11: the step type, 1 to 46
};

// The step types.
enum CombatShipStepType {
    ORDERS_SUBMITTED = 2,
    TURN_START = 3,
    QUEUE_TURN_ORDERS = 4,
    RESOLVE_MOVEMENT = 5,
    TURN_END_DAMAGE = 6,
    SHIP_FIRE_AT_CRAFT = 8,
    CRAFT_HIT_BY_SHIP = 9,
    DOGFIGHT = 10,
    DOGFIGHT_HIT = 11,
    ATTACK_RUN = 12,
    ATTACK_RUN_HIT = 13,
    CRAFT_DESTROYED = 14,
    CRAFT_LOSS = 15,
    BOARDING_RUN = 16,
    BOARDING_RUN_EFFECT = 17,
    CRAFT_LAUNCH = 18,
    CRAFT_LAUNCHED = 19,
    CRAFT_LANDING = 20,
    CRAFT_LANDED = 21,
    CRAFT_CLOSE_IN = 22,
    CRAFT_CLOSE_IN_SAVE = 23,
    CRAFT_FALL_BACK = 24,
    CRAFT_FALL_BACK_SAVE = 25,
    TALENT_BUFF = 26,
    TALENT_BUFF_APPLY = 27,
    TALENT_DEBUFF = 28,
    TALENT_DEBUFF_APPLY = 29,
    SHIP_WEAPON_FIRE = 32,
    SHIP_WEAPON_HIT = 33,
    BOARDING_SUCCESS = 34,
    TALENT_SUPPORT = 35,
    TALENT_SUPPORT_APPLY = 36,
    TALENT_CRIPPLE = 37,
    TALENT_CRIPPLE_APPLY = 38,
    VICTORY_NOTICE = 39,
    DEFEAT_NOTICE = 40,
    DRAW_NOTICE = 41,
    VICTORY_SCREEN = 42,
    DEFEAT_SCREEN = 43,
    DRAW_SCREEN = 44,
    ENEMY_ORDERS = 46,
};

// A max-heap of steps by key, laid out exactly as a standard priority queue
// with a less-than comparator lays it out, so that steps of equal keys come
// out in that queue's order (not the order they were pushed in).
class KVCombatStepHeap {
public:
    void push(CombatShipStep step);
    // The top step, taken out; the heap must not be empty.
    CombatShipStep pop();
    const CombatShipStep& top() const { return m_steps.front(); }
    bool empty() const { return m_steps.empty(); }
    size_t size() const { return m_steps.size(); }
    void clear() { m_steps.clear(); }

private:
    void siftUp(size_t hole, CombatShipStep step);
    std::vector<CombatShipStep> m_steps;
};

// The ship fight takes at most one step every 0.22 s.
class KVCombatStepClock : public KVStepClock {
public:
    static constexpr float kStepInterval = 0.22f;
    KVCombatStepClock() : KVStepClock(kStepInterval) {}
};
