#pragma once

#include <array>
#include <vector>

// A ship weapon's shot and hit as plain values: the dice pools of the
// firing and the targeted ship, the combat scale, the hit, the interceptor
// that stops a missile, the critical roll and the damage a hit deals. The
// fight screen reads the ships' rows into these and shows what they answer.

constexpr int kShipWeaponMissileSystem = 6;
constexpr int kShipWeaponTorpedo = 7;

// What the firing ship brings to a shot: its ratings, its crew's gunnery
// and tactics split into job and officers' sums, the gunnery of its
// components, its engine (speed beyond range 3, agility within) and its
// effects' ranged attack bonus.
struct ShipShotAttacker {
    int pilot = 0;
    int navigation = 0;
    int gunneryJob = 0;
    int gunneryBonus = 0;
    int gunneryComponents = 0;
    int tacticsJob = 0;
    int tacticsBonus = 0;
    int engine = 0;
    int attackBonus = 0;
};

// What the targeted ship brings: its ratings, its crew's command (job and
// officers), its engine and its effects' defensive bonus.
struct ShipShotDefender {
    int pilot = 0;
    int electronics = 0;
    int commandJob = 0;
    int commandBonus = 0;
    int engine = 0;
    int defensiveBonus = 0;
};

// The weapon's figures a shot reads and the combat range.
struct ShipShotWeapon {
    int range = 0;
    int accuracy = 0;
    bool winTies = false;
};

// The strong and standard dice of one side.
struct ShipDicePool {
    int strong = 0;
    int standard = 0;
};

// The attacker's dice: piloting (navigation beyond range 3), the weapon's
// accuracy and the engine as strong dice; gunnery and tactics as standard
// dice, tactics only once the crew's gunnery reaches the components'; both
// raised by the effects', engines' and range's bonus percent.
ShipDicePool shipAttackPool(const ShipShotAttacker& attacker, int defenderEngine, const ShipShotWeapon& weapon,
                            int combatRange);
// The defender's dice: the better of piloting and electronics with the
// engine as strong dice, the lesser with command as standard dice, raised
// by the effects', engines' and range's bonus percent.
ShipDicePool shipDefencePool(const ShipShotDefender& defender, int attackerEngine, const ShipShotWeapon& weapon,
                             int combatRange);
// The successes of a pool: its strong dice first, then its standard dice.
int rollShipPool(const ShipDicePool& pool);

// The successes of both sides after the combat scale, which weighs on the
// enemy's: on the defence when the player fires, else on the attack.
struct ShipShotTally {
    int attack = 0;
    int defence = 0;
};
ShipShotTally scaleShipShot(ShipShotTally tally, double combatScale, bool playerFires);
// A shot hits with more successes, or as many with a weapon that wins ties.
bool shipShotHits(const ShipShotTally& tally, bool winTies);

// Missile systems and torpedoes can be intercepted by dogfighting craft.
bool shipWeaponInterceptable(int weaponType);
// A launched craft of the targeted ship as the interception sees it.
struct ShipInterceptorCandidate {
    int flightOrder = 0;
    bool hasIntercepted = false;
};
// The first craft on a dogfight order that has not intercepted yet this
// fight; -1 when none.
int pickShipInterceptor(const std::vector<ShipInterceptorCandidate>& craft);

// A shot is critical on a 1..100 draw below the effects' and the weapon's
// critical chances.
bool shipShotCritical(int percentDraw, int critBonus, int critChance);

// A weapon's base damage: its damage and a die of its damage dice, both
// raised by the multiplier; one draw.
int rollShipWeaponBase(int damage, int damageDice, float multiplier);

// What a hit meets: the raw damage rolled, the target's armour (its type's
// and its components') with its effects' armour bonus, its deflection in
// all, the radiation and void damage of the weapon and the firing ship's
// effects against the target's resistances, the critical roll and the
// weapon's cost.
struct ShipHitInput {
    int raw = 0;
    int armor = 0;
    int armorEffectBonus = 0;
    int deflection = 0;
    int radDamage = 0;
    int radResistance = 0;
    int voidDamage = 0;
    int voidResistance = 0;
    bool critical = false;
    int ap = 0;
};
// The hull damage after armour, then with radiation and void added, the damage
// pooled for the components at the turn's end, and the armour's share
// soaked. Draws the radiation, then the void damage.
struct ShipHitDamage {
    int afterArmor = 0;  // the hull damage before radiation and void
    int hull = 0;
    int component = 0;
    float soak = 0.0f;
};
ShipHitDamage rollShipHitDamage(const ShipHitInput& in);

// The crippling effect a hit lays among the weapon's three: the first two
// by a coin when neither is active, else the one of them that is not,
// else the third when it is not, else any of the three by a draw.
int pickCripplingEffect(const std::array<int, 3>& candidates, const std::array<bool, 3>& active);
