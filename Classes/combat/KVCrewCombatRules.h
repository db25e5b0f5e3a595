#pragma once

#include <string>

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

// ---- attacks ----

class KVEEffectModel;
class KVETalentModel;
class KVEWeaponModel;

// A talent's slot range [lo, hi] clipped to a side of `count` combatants:
// the rearmost combatant stands in for every empty rear slot, so hi falls
// to 3 - (4 - count) and lo to at most hi.
struct CrewSlotRange {
    int lo;
    int hi;
    bool contains(int slot) const { return slot >= lo && slot <= hi; }
};
CrewSlotRange crewClippedRange(int lo, int hi, int count);

// The soak percentage of a crew-combat hit (one draw when the armour's
// half share is above 0): base is half the target's Fortitude, amount the
// armour's protection (or absorption against blades), percent the target's
// armour bonus; a hit that pierced halves the base.
int rollCrewDamageReduction(int base, int amount, int percent, bool halved);

// Elemental damage after the target's resilience and its resistance to the
// kind: half to all of the amount, less a roll under each half.
int rollCrewElementDamage(int amount, int resilience, int resistance);

// The d100 roll at or above which a hit pierces the armour: deflection less
// pierce, 25 harder again when the deflection is more than twice the pierce.
int crewPierceThreshold(int deflection, int pierce);

// "x[NN%]" for a bonus percentage other than 0 (the multiplier in whole
// percent, two digits at least), "" for 0.
std::string crewBonusText(int bonus);

// The dice of one opposed attack roll: strong and standard pools of each
// side with their bonus percentages.
struct CrewAttackPools {
    int attackStrong = 0;
    int attackStandard = 0;
    int attackBonus = 0;
    int defendStrong = 0;
    int defendStandard = 0;
    int defendBonus = 0;
};
// Pools of a weapon (or grenade) attack: the blade's pools when the weapon
// is not ranged, the gun's otherwise. The attack effect is the talent's own
// effect with its weapon's; either may be null.
CrewAttackPools crewAttackPools(const KVEGameCharacterModel* attacker, const KVETalentModel* talent,
                                const KVEWeaponModel* weapon, const KVEEffectModel* attackEffect,
                                const KVEGameCharacterModel* defender);
// Successes of one side: standard dice times the multiplier plus the
// strong dice times it (strong dice rolled first), cut to whole numbers.
int crewRollSuccesses(int strong, int standard, int bonus);

// ---- the ends of a fight ----

// The chance in percent that the enemy kills each of the crew who lay down
// their weapons: always for the xeno factions (50, 51); else by the
// captain's standing with the faction: 75 or 100 below 0 reputation (100
// from -45 down), else 50 with a rank or an edict and 75 without.
int crewSurrenderCasualtyChance(int factionId, int rep, int rank, int edict);

// A fallen crew member survives without a death roll: the captain while the
// defeat mode is 1 or less, officers while it is 0 or less.
bool crewSparedDeathRoll(int defeatMode, int crewTypeId);
