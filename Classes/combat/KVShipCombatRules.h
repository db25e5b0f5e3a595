#pragma once

#include <functional>

class KVEGameCharacterModel;

// The numbers of a ship fight that need no scene: ratings, bonuses, soak,
// the range a turn's movement leaves, and the outcome a fight's end writes.

// A ship's rating in a skill from its crew's job sum J, its crew's skill sum
// S and its components' value V: J + S while the crew is below its
// components, V + S once it reaches them.
int shipSkillRating(int jobSum, int skillSum, int componentValue);

// a / b as a float ratio; a b of 0 against a positive a counts as far above
// every step, 0 against 0 as even.
float shipEngineRatio(int a, int b);
// Percent bonuses of the engines' ratio for the attacker and the defender.
int shipAttackEngineBonus(float ratio);
int shipDefenceEngineBonus(float ratio);
// Percent bonuses of a weapon's band against the combat range.
int shipAttackRangeBonus(int weaponRange, int combatRange);
int shipDefenceRangeBonus(int weaponRange, int combatRange);

// The share soaked: x·k / (|x|·k + 1), at most 0.6, plus the effects' bonus
// / 100, at most 0.75 in all; no lower limit, so a negative total raises
// the damage. Single precision, as the damage rules round it.
float shipSoakShare(int total, float factor, int effectBonus);
constexpr float kShipArmorFactor = 0.06f;
constexpr float kShipDeflectionFactor = 0.03f;
// truncate(raw x (1 - soak)).
int shipDamageAfterSoak(int raw, float soak);
// The component damage multiplier of a critical hit by the weapon's cost.
float shipCriticalMultiplier(int ap);

// Radiation or void damage D against a flat resistance and a deflection:
// a draw 1..D raised to 30 % of D, less half the deflection, a draw up to
// that half and the resistance; never below 0. Draws D first, then the half.
int rollShipWeaponDamage(int damage, int flatReduction, int deflection);

int clampCombatRange(int range);
int clampHostility(int hostility);

// What a launched craft does next by its pilot's flight-plan talent type and
// its action points left.
enum KVFlightPlanAction {
    kFlightNothing = -1,
    kFlightSpent = 0,      // below 0 points
    kFlightLand = 1,       // no points left
    kFlightCloseIn = 2,
    kFlightFallBackAndLand = 3,
    kFlightAttackRun = 4,
    kFlightBoardingRun = 6,
    kFlightDogfight = 8,
};
// Boarding plans close in at 3 points, board at 2 and fall back to land at
// 1; strike plans the same with an attack run at 2; dogfight plans dogfight
// at any positive amount; every other talent or amount does nothing.
int flightPlanAction(int talentType, int actionPoints);

// ---- movement orders of one ship for one turn ----

// What an order operation did; the scene turns it into its toast.
enum class KVMoveOrderResult {
    Ordered,
    NotEnoughPoints,
    TooFewCrew,
    Cancelled,
};

// One ship's movement and boarding orders with its Reactor Points: every
// order costs the engine's move cost, a standing order is refunded before a
// new one is charged, so a switch never needs more than one cost.
struct KVMoveOrders {
    int moveOrder = 0;          // -1 close, 0 none, +1 withdraw
    int boardingAttempted = 0;  // 1 a boarding assault ordered
    int reactorPoints = 0;

    static constexpr int kBoardingCrew = 8;

    // Returns whether a standing order was refunded.
    bool refundStanding(int moveCost);
    KVMoveOrderResult orderBoarding(int moveCost, int crewCount);
    KVMoveOrderResult orderCloseRange(int moveCost);
    KVMoveOrderResult orderWithdraw(int moveCost);
    KVMoveOrderResult orderMaintainRange(int moveCost);
};

// ---- range resolution ----

struct KVRangeTurn {
    int startRange = 5;        // the range when the step starts
    int hostility = 0;
    int playerMove = 0;        // the player's moveOrder
    int enemyMove = 0;
    int closingBonus = 0;      // 0..2 from closing talents
    bool playerBoarded = false;  // a boarding of the player's has already succeeded
    bool enemyBoarded = false;
};

struct KVRangeOutcome {
    int range = 5;
    int hostility = 0;
    int drawReason = 0;  // 7 the player escaped, 8 the enemy, 9 both; 0 none
    bool playerContested = false;
    bool enemyContested = false;
    bool escapePrevented = false;  // a withdrawal from 5 failed
};

// The movement contest of one ship against the other; true when the first
// wins. `playerFirst` says which ship rolls as the first; `range` is the
// range as the turn's movement has left it so far, the one the contest is
// fought at.
using KVMoveContest = std::function<bool(bool playerFirst, int range)>;

// The range and hostility a turn's movement orders leave, with the contests
// rolled through the callback in the player's, then the enemy's order.
KVRangeOutcome resolveRangeTurn(const KVRangeTurn& turn, const KVMoveContest& contest);

// ---- the end of a fight ----

// The kind of outcome a victory writes.
int victoryResType(int enemyHull);

struct KVWinBlockOutcome {
    int resTypeId = 0;
    int resAltTypeId = 0;
    bool destroyShip = false;  // the enemy's destruction plays
};
// What a win block with its post codes makes of a victory's outcome
// (555 in the first code sets the kind, 556 in the second the reason).
KVWinBlockOutcome applyWinBlockCodes(int resTypeId, int resAltTypeId, int postCode1, int postCodeArg1,
                                     int postCode2, int postCodeArg2);

// The kind of outcome a defeat writes.
int defeatResType(int captainHealth, int playerHull, int aiType, int factionRep);
// The kind of outcome a draw writes.
int drawResType(int hostility);

const char* victoryReasonLine(int reason);
const char* defeatReasonLine(int reason);
const char* drawReasonLine(int reason);

// The crew ordering of ship combat's heals: the most wounded first (a member
// with no maximum health counts as fully wounded; ties go by id so that the
// order is strict).
bool mostWoundedFirst(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b);
// The order boarding defenders are mustered in: the lower preferred crew
// combat slot first (as worked out by computePreferredPosition).
bool crewCombatSlotOrder(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b);
