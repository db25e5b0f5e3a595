#pragma once

class KVEGameCharacterModel;

// The rules of a crew fight that need no screen: initiative order and
// spending, the gear levels handed to the combatants' loadouts, figure
// scales and the stun level a figure shows.

// Initiative points an action may overspend before the next roll is capped.
constexpr int kInitiativePenaltyDepth = -10;

// a acts before b: more initiative points, then the higher effective
// Resilience. Equal in both is no order.
bool compareCombatInitiative(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b);

// Spends the points: down to -10 or below the score becomes 0 with the next
// roll capped, any other overspend 0 with the cap cleared. Returns the cost.
int spendCombatInitiative(KVEGameCharacterModel* combatant, int cost);

// The running game's challenge: max(1, ceil(turn / (500 / hostileIndex))).
int crewCombatChallengeLevel(int turn, double hostileIndex);

// The gear level of the enemy: without an enemy ship min(6, challenge /
// 2.25); with one the best weapon id of its weapons lockers, at least 1.
int enemyCrewGearLevel(bool hasEnemyShip, int challengeLevel, int bestLockerWeaponId);
// The player's: the best weapon id of the ship's weapons lockers, at least 0.
int playerCrewGearLevel(int bestLockerWeaponId);

// The scale of a combatant's figure by its kind and skin.
float crewFigureFactor(int characterKind, int crewSkinId);

// The stun level a figure shows for a stun total: 0, 25, 50, 75 or 100.
int crewStunLevel(int stunned);

// A morale check of a combatant below 40 spirit breaks on a 1..100 draw
// below 65 - spirit.
bool crewMoraleBreaks(int spirit, int draw);
