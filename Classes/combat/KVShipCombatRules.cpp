/*
 * Turns the values of a ship fight into ratings, damage, ranges and result codes, keeping no state
 * between calls. An engine ratio feeds the two engine bonuses, and a soak share feeds the damage
 * left after soak. KVMoveOrders is the one type that changes itself: each ordering method first
 * undoes the standing order, then tests and charges the new one. The resulting moveOrder values
 * enter resolveRangeTurn, which calls back for contests and may end in a draw reason that
 * drawReasonLine words. The result types and the win block codes then settle what the fight's end
 * is recorded as.
 */
#include "combat/KVShipCombatRules.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>

#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"

// The crew's skill sum counts towards reaching the components' value and is then added on top of
// it, so the rating jumps at the threshold: against a value of 10 with skill 3, a job sum of 6
// gives 9 and a job sum of 7 gives 13.
int shipSkillRating(int jobSum, int skillSum, int componentValue)
{
    if (jobSum + skillSum < componentValue) {
        return jobSum + skillSum;
    }
    return componentValue + skillSum;
}

float shipEngineRatio(int a, int b)
{
    // Catches the zero divisor; the largest float still passes the 3.0 step of both engine
    // bonuses.
    if (b <= 0) {
        return a > 0 ? std::numeric_limits<float>::max() : 1.0f;
    }
    return static_cast<float>(a) / static_cast<float>(b);
}

// The map's engine tables with one more step: three times the enemy's
// engines or better.
int shipAttackEngineBonus(float ratio) { return ratio >= 3.0f ? 35 : engineRatioAccuracyBonus(ratio); }

int shipDefenceEngineBonus(float ratio) { return ratio >= 3.0f ? 35 : engineRatioDefenseBonus(ratio); }

int shipAttackRangeBonus(int weaponRange, int combatRange)
{
    // Equality is tested before the band limit, so a weapon of range 5 still gets 25 at combat
    // range 5 but 0 at any other.
    if (weaponRange == combatRange) {
        return 25;
    }
    if (weaponRange > 3) {
        return 0;
    }
    return combatRange > weaponRange ? 10 : 5;
}

int shipDefenceRangeBonus(int weaponRange, int combatRange)
{
    if (weaponRange == combatRange) {
        return 0;
    }
    return combatRange > weaponRange ? 15 : 10;
}

float shipSoakShare(int total, float factor, int effectBonus)
{
    const float x = static_cast<float>(total);
    // The absolute value keeps the divisor at 1 or more for negative totals. With factor 0.06 a
    // total of 10 gives 0.6 / 1.6 = 0.375, and the 0.6 cap is met at 25. The cap comes before the
    // effect bonus, so effects can still lift a capped soak to 0.75.
    float soak = (x * factor) / (std::fabs(x) * factor + 1.0f);
    soak = std::min(soak, 0.6f);
    return std::min(static_cast<float>(effectBonus) / 100.0f + soak, 0.75f);
}

int shipDamageAfterSoak(int raw, float soak) { return static_cast<int>(static_cast<float>(raw) * (1.0f - soak)); }

float shipCriticalMultiplier(int ap)
{
    if (ap >= 4) {
        return 2.75f;
    }
    return ap == 3 ? 2.0f : 1.5f;
}

int rollShipWeaponDamage(int damage, int flatReduction, int deflection)
{
    // The damage draw must stay ahead of the deflection draw, or a seeded generator gives other
    // results. Damage 20 has a floor of 6; deflection 9 halves to 4, so with a flat reduction of 2
    // the total taken off is 7 to 10.
    int d = rollDie(damage);
    d = std::max(d, static_cast<int>(0.3f * static_cast<float>(damage)));
    const int half = deflection / 2;
    const int reduction = half + rollDie(half) + flatReduction;
    return std::max(d - reduction, 0);
}

int clampCombatRange(int range) { return std::clamp(range, 1, 6); }

int clampHostility(int hostility) { return std::clamp(hostility, -5, 5); }

int flightPlanAction(int talentType, int actionPoints)
{
    // The points are tested before the talent, so a craft with any talent lands at 0 and is spent
    // below 0.
    if (actionPoints == 0) {
        return kFlightLand;
    }
    if (actionPoints < 0) {
        return kFlightSpent;
    }
    auto among = [talentType](std::initializer_list<int> types) {
        return std::find(types.begin(), types.end(), talentType) != types.end();
    };
    const bool boarding = among({447, 454, 670, 671});
    const bool strike = among({458, 459, 464, 465, 470, 472, 476, 481});
    if (among({471, 477, 482})) {
        return kFlightDogfight;
    }
    if (!boarding && !strike) {
        return kFlightNothing;
    }
    switch (actionPoints) {
    case 3: return kFlightCloseIn;
    case 2: return boarding ? kFlightBoardingRun : kFlightAttackRun;
    case 1: return kFlightFallBackAndLand;
    default: return kFlightNothing;
    }
}

// Gives back one cost however the order was made, as the ordering methods clear both fields before
// setting one. The caller must pass the cost that was charged, or the points drift.
bool KVMoveOrders::refundStanding(int moveCost)
{
    if (boardingAttempted == 0 && moveOrder == 0) {
        return false;
    }
    boardingAttempted = 0;
    moveOrder = 0;
    reactorPoints += moveCost;
    return true;
}

KVMoveOrderResult KVMoveOrders::orderBoarding(int moveCost, int crewCount)
{
    // The refund comes before both tests, so a refused order leaves no earlier order standing,
    // though its points are back. With 1 point left after a cost of 3, a switch sees 4 and ends at
    // 1 again.
    refundStanding(moveCost);
    if (reactorPoints < moveCost) {
        return KVMoveOrderResult::NotEnoughPoints;
    }
    if (crewCount < kBoardingCrew) {
        return KVMoveOrderResult::TooFewCrew;
    }
    boardingAttempted = 1;
    reactorPoints -= moveCost;
    return KVMoveOrderResult::Ordered;
}

KVMoveOrderResult KVMoveOrders::orderCloseRange(int moveCost)
{
    refundStanding(moveCost);
    if (reactorPoints < moveCost) {
        return KVMoveOrderResult::NotEnoughPoints;
    }
    moveOrder = -1;
    reactorPoints -= moveCost;
    return KVMoveOrderResult::Ordered;
}

KVMoveOrderResult KVMoveOrders::orderWithdraw(int moveCost)
{
    refundStanding(moveCost);
    if (reactorPoints < moveCost) {
        return KVMoveOrderResult::NotEnoughPoints;
    }
    moveOrder = 1;
    reactorPoints -= moveCost;
    return KVMoveOrderResult::Ordered;
}

KVMoveOrderResult KVMoveOrders::orderMaintainRange(int moveCost)
{
    // The cancel buttons stand only while an order does; a stray call
    // without one refunds nothing.
    if (!refundStanding(moveCost)) {
        return KVMoveOrderResult::Cancelled;
    }
    return KVMoveOrderResult::Cancelled;
}

KVRangeOutcome resolveRangeTurn(const KVRangeTurn& turn, const KVMoveContest& contest)
{
    KVRangeOutcome out;
    const int r0 = turn.startRange;
    const int pm = turn.playerMove;
    const int em = turn.enemyMove;
    int range = r0;
    int hostility = turn.hostility;
    auto moveBy = [&range](int change) { range = clampCombatRange(range + change); };
    auto changeHostility = [&hostility](int change) { hostility = clampHostility(hostility + change); };
    bool contests = false;
    if (!turn.playerBoarded && !turn.enemyBoarded && pm > 0 && em > 0) {
        moveBy(1);
    } else if (turn.closingBonus == 0) {
        // Without a closing bonus, two closing ships approach one step uncontested; any other
        // pairing is contested.
        if (pm < 0 && em < 0) {
            moveBy(-1);
        } else {
            contests = true;
        }
    } else if (pm < 0 || em < 0) {
        // With a bonus, one closing ship is enough and nobody rolls. From range 5 with a bonus of
        // 2 the range becomes 3, and hostility drops by 1 here and by 1 again below for the
        // shorter range.
        moveBy(-turn.closingBonus);
        changeHostility(-1);
    } else {
        contests = true;
    }
    if (contests) {
        if (pm != 0) {
            // A ship boarded this turn rolls no escape.
            if (!(turn.enemyBoarded && pm > 0 && r0 == 5)) {
                out.playerContested = true;
                if (contest(true, range)) {
                    moveBy(pm);
                }
            }
            // Charged for any player move that gets this far, whether the contest was won, lost or
            // not rolled.
            changeHostility(-2);
        }
        if (em != 0) {
            if (!(turn.playerBoarded && em > 0 && r0 == 5)) {
                out.enemyContested = true;
                // Sees the range after the player's move, so swapping the two contests would
                // change the results.
                if (contest(false, range)) {
                    moveBy(em);
                }
            }
        }
    }
    if (range == 6) {
        out.drawReason = (pm > 0 && em > 0) ? 9 : (pm > 0 ? 7 : (em > 0 ? 8 : 0));
    } else if (r0 == 5 && (pm > 0 || em > 0)) {
        out.escapePrevented = true;
    }
    if (range < r0) {
        changeHostility(-1);
    }
    out.range = range;
    out.hostility = hostility;
    return out;
}

int victoryResType(int enemyHull) { return enemyHull > 0 ? 2 : 1; }

KVWinBlockOutcome applyWinBlockCodes(int resTypeId, int resAltTypeId, int postCode1, int postCodeArg1,
                                     int postCode2, int postCodeArg2)
{
    KVWinBlockOutcome out{resTypeId, resAltTypeId, false};
    bool exploded = false;
    if (postCode1 == 555) {
        out.resTypeId = postCodeArg1;
        if (postCodeArg1 == 1 && postCode2 != 556) {
            if (out.resAltTypeId != 1) {
                out.destroyShip = true;
                exploded = true;
            }
            out.resAltTypeId = 1;
        }
    }
    if (postCode2 == 556) {
        // Tests the reason as it came in, so this must run before the argument replaces it.
        if (!exploded && out.resAltTypeId != 1 && out.resAltTypeId != 10) {
            out.destroyShip = true;
        }
        out.resAltTypeId = postCodeArg2;
        if (postCodeArg2 == 1 || postCodeArg2 == 10) {
            out.resTypeId = 1;
        }
    }
    return out;
}

int defeatResType(int captainHealth, int playerHull, int aiType, int factionRep)
{
    // The captain's death outranks a lost hull, and both outrank the faction standing.
    if (captainHealth <= 0) {
        return 5;
    }
    if (playerHull <= 0) {
        return 7;
    }
    switch (aiType) {
    case 1:
    case 4:
    case 7:
    case 8:
        // The limits are strict and run from the worst standing up: -46 gives 4, -45 gives 3, -35
        // gives 6 and -20 gives 2.
        if (factionRep < -45) {
            return 4;
        }
        if (factionRep < -35) {
            return 3;
        }
        return factionRep < -20 ? 6 : 2;
    case 2:
    case 5:
    case 6:
        return factionRep < -20 ? 6 : 8;
    case 50:
    case 51:
        return 5;
    default:
        return 1;
    }
}

int drawResType(int hostility) { return hostility >= 1 ? 1 : 3; }

const char* victoryReasonLine(int reason)
{
    switch (reason) {
    case 1:
        return "Their hull has ruptured and their ship is collapsing!";
    case 2:
        return "Crippling hit has knocked out their engines!";
    case 3:
        return "Enemy is immobilized as piloting systems fail (Pilot)";
    case 4:
        return "Enemy is disabled after mass component damage (Ship Ops)";
    case 5:
        return "Not enough surviving crew to man their battle stations!";
    case 6:
        return "Enemy Captain has suffered a fatal wound!";
    case 11:
        return "Demoralized crew surrenders!";
    default:
        return "";
    }
}

const char* defeatReasonLine(int reason)
{
    switch (reason) {
    case 1:
        return "The hull has ruptured and our ship is collapsing!";
    case 2:
        return "Crippling hit has knocked out our engines!";
    case 3:
        return "Destroyed piloting systems immobilizes our ship (Pilot)";
    case 4:
        return "Total system failure disables our ship (Ship Ops)";
    case 5:
        return "Not enough surviving crew to man the battle stations!";
    case 6:
        return "Captain has suffered a fatal wound!";
    case 11:
        return "Demoralized crew surrenders!";
    default:
        return "";
    }
}

const char* drawReasonLine(int reason)
{
    switch (reason) {
    case 7:
        return "We have escaped the enemy's range!";
    case 8:
        return "Enemy has escaped our range!";
    case 9:
        return "Both ships withdrew from battle range!";
    default:
        return "";
    }
}

namespace {

float healthFraction(const KVEGameCharacterModel* member)
{
    // The character type is checked before the maximum is asked for; without one the member counts
    // as 0.
    const int maxHealth = member->getCharacterType() != nullptr ? member->getMaxHealth() : 0;
    if (maxHealth <= 0) {
        return 0.0f;
    }
    return static_cast<float>(member->getHealth()) / static_cast<float>(maxHealth);
}

}  // namespace

bool mostWoundedFirst(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    const float fa = healthFraction(a);
    const float fb = healthFraction(b);
    // Compares shares, not points: 10 of 40 comes before 5 of 10.
    if (fa != fb) {
        return fa < fb;
    }
    return a->getGameCharacterId() < b->getGameCharacterId();
}

bool crewCombatSlotOrder(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    // Members with equal slots compare as equivalent, so this alone does not fix their order.
    return a->getPreferredPosition() < b->getPreferredPosition();
}
