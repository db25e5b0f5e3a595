#pragma once

#include <queue>
#include <vector>

#include "combat/KVCombatCharacterSprite.h"
#include "combat/KVStepClock.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"

// One queued step of a crew fight: the nine words of the record (actor,
// target, talent, mode, cost, slot, side, priority, type), with the figures
// and the talent held by reference so that a queued step keeps them alive.
struct CombatCrewStep {
    KVRetained<KVCombatCharacterSprite> actor;   // word 0
    KVRetained<KVCombatCharacterSprite> target;  // word 1
    KVRetained<KVETalentModel> talent;           // word 2
    int mode = -1;                               // word 3: a parameter of the type (a story block id)
    int cost = -1;                               // word 4: -99 costs no initiative
    int slot = -1;                               // word 5: a destination slot
    int side = -1;                               // word 6: -1 the player, 1 the enemy
    int priority = 0;                            // word 7: the larger is served first
    int type = 0;                                // word 8: the step type, 1 to 20
};

enum CombatCrewStepType {
    STEP_MOVE = 1,
    STEP_MOVE_DONE = 2,
    STEP_ATTACK_BEGIN = 5,
    STEP_ATTACK = 6,
    STEP_HEAL_BEGIN = 7,
    STEP_HEAL = 8,
    STEP_MORALE_DAMAGE_BEGIN = 9,
    STEP_MORALE_DAMAGE = 10,
    STEP_REMOVE_FIGURE = 11,
    STEP_NEXT_ACTOR = 12,
    STEP_START_TURN = 13,
    STEP_CHECK_DEATHS = 14,
    STEP_ENEMY_TURN = 15,
    STEP_VICTORY = 16,
    STEP_DEFEAT = 17,
    STEP_SHOW_VICTORY = 18,
    STEP_SHOW_DEFEAT = 19,
    STEP_STORY_BLOCK = 20,
};

// Orders a queue by priority alone: the larger priority is on top.
struct CombatCrewStepLess {
    bool operator()(const CombatCrewStep& a, const CombatCrewStep& b) const { return a.priority < b.priority; }
};

// A queue of steps as the standard library's heap keeps it, so that steps of
// equal priority come out in heap order (s1, s3, s2, s4 for four), not in
// the order they were pushed.
using KVCrewStepQueue = std::priority_queue<CombatCrewStep, std::vector<CombatCrewStep>, CombatCrewStepLess>;

// The crew fight serves a step once the timer has reached 0.2 s.
class KVCrewStepClock : public KVStepClock {
public:
    static constexpr float kStepInterval = 0.2f;
    KVCrewStepClock() : KVStepClock(kStepInterval) {}
};
