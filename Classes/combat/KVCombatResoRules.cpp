/*
 * Works out what follows a fight: the next mission step, trait drifts, craft wear, standing
 * changes, prison time, the texts of a draw and the brood score. The functions keep no state
 * between calls; results come back as values or through reference parameters, and only
 * drawVictoryRepAmount draws random numbers itself. A victory goes through victoryRepChanges
 * first, and each change it lists can then be given to drawVictoryRepAmount for its size.
 */
#include "combat/KVCombatResoRules.h"

#include <algorithm>
#include <cstdio>

#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"

namespace {

constexpr int kShipBattleStep = 7;
constexpr int kCrewBattleStep = 8;
constexpr int kXenoA = 50;
constexpr int kXenoB = 51;

}  // namespace

int missionActionAfterFight(int missionActionId, bool won)
{
    if (missionActionId == kShipBattleStep) {
        return won ? 13 : 15;
    }
    if (missionActionId == kCrewBattleStep) {
        return won ? 14 : 16;
    }
    // Any other step passes through unchanged, won or lost.
    return missionActionId;
}

std::vector<KVFinishDrift> finishTraitDrifts(int combatState)
{
    switch (combatState) {
    case 1:
    case 4: return {{89, false}};
    // State 2 is the only one with two drifts, both for 90 but with opposite flags.
    case 2: return {{90, true}, {90, false}};
    case 3: return {{64, false}};
    default: return {};
    }
}

int wornCraftMaintenance(int maintenance, bool hasPilot, int maintPointAvoid, int draw)
{
    // With an avoid value of 30, draws of 0 to 29 spare a piloted craft and 30 wears it. A craft
    // without a pilot wears whatever the draw.
    if (hasPilot && draw < maintPointAvoid) {
        return maintenance;
    }
    return maintenance + 1 > 100 ? 100 : maintenance + 1;
}

bool isStandingExempt(int factionId) { return factionId == 0 || factionId == kXenoA || factionId == kXenoB; }

std::vector<KVVictoryRepChange> victoryRepChanges(int aiType, int enemyFactionId, int quadrantFactionId)
{
    if (enemyFactionId == kXenoA || enemyFactionId == kXenoB) {
        return {};
    }
    if (enemyFactionId == quadrantFactionId) {
        struct Row {
            const char* reason;
            int roll;
        };
        static const Row rows[] = {
            {"For interfering with a lawful hunter of the quadrant's dominant faction", 10},
            {"For damaging the illicit traders supporting the quadrant's dominant faction", 6},
            {"For hampering a pirate who raided the enemies of the quadrant's dominant faction", 6},
            {"For attacking the military of the quadrant's dominant faction", 12},
            {"For attacking the trading lanes of the quadrant's dominant faction", 12},
            {"For assailing an explorer traveling under the banner of the quadrant's dominant faction", 8},
            {"For interfering with a spy of the banner of the quadrant's dominant faction", 8},
            {"For refusing to yield to an overbearing zealot of the quadrant's dominant faction", 10},
        };
        // This check must come before the lookup, since types 1 to 8 map to rows 0 to 7; type 4,
        // for example, reads rows[3] with a roll of 12.
        if (aiType < 1 || aiType > 8) {
            return {};
        }
        const Row& row = rows[aiType - 1];
        return {{false, false, row.reason, row.roll, true}};
    }
    // Reached only when the enemy is not the quadrant's faction. Types 2 and 3 give two changes
    // here, the others at most one.
    switch (aiType) {
    case 1: return {{false, false, "For interfering with a lawful hunter of the faction", 6, true}};
    case 2:
        return {{false, false, "For damaging the illicit traders supporting the faction", 3, false},
                {true, true, "For persecuting a foreign Smuggler who was running illegal cargo", 3, false}};
    case 3:
        return {{false, false, "For hampering a pirate who raided the enemies of the faction", 3, false},
                {true, true, "For defeating a foreign Pirate who was raiding local shipping lanes", 4, false}};
    case 4: return {{false, false, "For attacking the military of the faction", 6, true}};
    case 5: return {{false, false, "For attacking the trading lanes of the faction", 6, true}};
    case 6: return {{false, false, "For assailing an explorer traveling under the banner of the faction", 4, true}};
    case 7: return {{false, false, "For interfering with a spy of the banner of the faction", 4, true}};
    case 8: return {{false, false, "For refusing to yield to an overbearing zealot of the faction", 6, true}};
    default: return {};
    }
}

int drawVictoryRepAmount(const KVVictoryRepChange& change)
{
    // The added 1 keeps a draw of 0 from giving no change at all.
    return change.halfToFull ? rollHalfToFull(change.roll) : 1 + randomBelow(change.roll);
}

// Grants as much as the allowance still covers and lowers it by that. With 10 left, 4 units are
// granted and 6 remain; with 3 left, a request for 5 gets 3 and leaves 0. A negative allowance
// grants nothing and is reset to 0.
int takeFromAllowance(int& allowance, int units)
{
    if (allowance >= units) {
        allowance -= units;
        return units;
    }
    const int granted = allowance > 0 ? allowance : 0;
    allowance = 0;
    return granted;
}

int prisonSentenceTurns(int dieRoll) { return 520 + dieRoll; }

// One update for each 50 turns begun: 500 turns give 10, and 520 give 11.
int prisonGalaxyUpdates(int turns) { return turns <= 0 ? 0 : (turns + 49) / 50; }

void applyWinBlockPostCodes(int postCode1, int postCodeArg1, int postCode2, int postCodeArg2, int& resTypeId,
                            int& resAltTypeId)
{
    if (postCode1 == 555) {
        resTypeId = postCodeArg1;
        // A second code of 556 sets the alternative type itself further down, so it is not preset
        // here.
        if (postCodeArg1 == 1 && postCode2 != 556) {
            resAltTypeId = 1;
        }
    }
    if (postCode2 != 556 && postCode2 != 5335) {
        return;
    }
    // Without 555 the resource type is still the caller's. If that is 1, an argument of 6 changes
    // nothing; otherwise only the alternative becomes 6.
    if (postCode1 != 555 && postCodeArg2 == 6) {
        if (resTypeId != 1) {
            resAltTypeId = 6;
        }
        return;
    }
    resAltTypeId = postCodeArg2;
    // This overrides the type set by 555: codes 555 with 3 and 556 with 10 end with type 1 and
    // alternative 10.
    if (postCodeArg2 == 1 || postCodeArg2 == 10) {
        resTypeId = 1;
    }
}

// Indexes outside -5 to 5 give None. The enemy's type matters only from -3 upwards, and
// flyingTheirColours only at index 1 for types other than 2 and 5.
KVDrawParting drawPartingFor(int hostilityIndex, int aiType, bool flyingTheirColours)
{
    const bool trader = aiType == 2 || aiType == 5;
    switch (hostilityIndex) {
    case -5:
    case -4: return KVDrawParting::Alliance;
    case -3: return trader ? KVDrawParting::Alliance : KVDrawParting::Hostile;
    case -2: return KVDrawParting::Hostile;
    case -1:
        return aiType == 1 || aiType == 4 || aiType == 7 || aiType == 8 ? KVDrawParting::Hostile
                                                                        : KVDrawParting::Neutral;
    case 0: return aiType == 4 || aiType == 7 ? KVDrawParting::Hostile : KVDrawParting::Neutral;
    case 1:
        if (trader) {
            return KVDrawParting::Neutral;
        }
        return flyingTheirColours ? KVDrawParting::Friendly : KVDrawParting::Neutral;
    case 2:
    case 3:
    case 4:
    case 5: return trader ? KVDrawParting::Neutral : KVDrawParting::Friendly;
    default: return KVDrawParting::None;
    }
}

const char* drawTitle(int drawKind)
{
    switch (drawKind) {
    case 9: return "ENCOUNTER OVER, CAPTAIN!";
    case 12: return "ALLY ACKNOWLEDGED";
    default: return "BATTLE CONCLUDED, CAPTAIN!";
    }
}

// Turns two talent codes into draw kinds that drawNarrative has texts for; other kinds stay as
// they are.
int drawKindAfterTalent(int drawKind)
{
    if (drawKind == 215) {
        return 7;
    }
    if (drawKind == 373) {
        return 9;
    }
    return drawKind;
}

// Returns a format string, not finished text. Kinds 8 and 9 take two strings, kind 7 takes three
// and kind 12 none, so the caller must match its arguments to the kind and expect null for any
// other.
const char* drawNarrative(int drawKind, int combatTurn)
{
    // Turns up to 2 pick the first wording, 3 to 10 the second and 11 onwards the third.
    const int length = combatTurn > 10 ? 2 : combatTurn > 2 ? 1 : 0;
    static const char* const kWithdrew[] = {
        "Both our ship and the %s %s gave orders to depart.",
        "After short skirmish, our ship and the %s %s gave orders to depart.",
        "After an extensive battle, the Captain on our ship and the %s %s gave orders to depart."};
    static const char* const kEnemyFled[] = {"The %s %s has left the area.",
                                             "After a brief engagement, the %s %s has fled.",
                                             "After a long battle, the %s %s has escaped."};
    static const char* const kWeEscaped[] = {"Our %s has escaped from the %s %s.",
                                             "After a brief skirmish, our %s has escaped from the %s %s.",
                                             "After an extensive engagement, our %s has escaped from the %s %s."};
    switch (drawKind) {
    case 9: return kWithdrew[length];
    case 12:
        return "Our ships slow to share the latest intel about travel conditions, other spotted ships and the latest "
               "grav news before moving on.";
    case 8: return kEnemyFled[length];
    case 7: return kWeEscaped[length];
    default: return nullptr;
    }
}

int friendlyConflictEffect(int conflictType, int aiType)
{
    switch (conflictType) {
    case 4: return -1;
    case 6: return aiType == 5 ? 1 : 0;
    case 5: return aiType == 4 ? 1 : 0;
    case 3: return aiType == 7 || aiType == 8 ? -1 : 0;
    case 7: return aiType == 1 || aiType == 7 ? -1 : 0;
    case 2: return aiType == 5 || aiType == 2 ? -1 : 0;
    default: return 0;
    }
}

KVRepLossSplit splitHiddenIdentityLoss(int loss, int skill)
{
    // At least one point of a positive loss remains: a loss of 5 with skill 9 splits into 4
    // prevented and 1 suffered, and with skill 2 into 2 and 3. A loss of 0 would give -1, which is
    // raised to 0.
    int prevented = skill < loss - 1 ? skill : loss - 1;
    if (prevented < 0) {
        prevented = 0;
    }
    return {prevented, loss - prevented};
}

// Progress counts up while the score shown counts down, as 100 less progress.
KVBroodOutcome broodOutcome(int progress, int reduction, const KVBroodGates& gates)
{
    constexpr const char* stymied = "Our efforts to help against the duvori are stymied -- we must return to the "
                                    "command center to receive new orders. The duvori brood score has been reduced "
                                    "by %d to %d/100.";
    constexpr const char* payingOff = "Our efforts to help stem the tide of duvori are paying off. The duvori brood "
                                      "score has been reduced by %d to %d/100.";
    KVBroodOutcome out;
    if (gates.templar && !gates.end) {
        out.progress = 99;
        char buffer[256];
        std::snprintf(buffer, sizeof buffer,
                      "All eyes are now turned to the fate of the lost Templar ship, the Duridozo. The duvori brood "
                      "score is %d/100.",
                      1);
        out.text = buffer;
        out.logEntry = formatText(payingOff, reduction, 100 - out.progress);
        return out;
    }
    // The brood cannot be pushed past its end: the score stops at 0/100.
    const int next = std::min(progress + reduction, 100);
    // The gates are tried from the lowest up, so the first unset one that is reached holds
    // progress at its mark. From 20 with a reduction of 40, next is 60: without quarter it stops
    // at 25 and shows 75, and with quarter but not half it stops at 50.
    if (next >= 25 && !gates.quarter) {
        out.progress = 25;
        out.text = formatText(stymied, reduction, 75);
    } else if (next >= 50 && !gates.half) {
        out.progress = 50;
        out.text = formatText(stymied, reduction, 50);
        out.questState = 9004;
    } else if (next >= 75 && !gates.threeQuarters) {
        out.progress = 75;
        out.text = formatText(stymied, reduction, 25);
    } else if (next >= 99 && !gates.end) {
        // Progress of 100 can be reached only once the end gate is set.
        out.progress = 99;
        out.text = formatText(stymied, reduction, 1);
        out.questState = 9005;
    } else {
        out.progress = next;
        out.text = formatText(payingOff, reduction, 100 - next);
        // Success is reported only when no gate held the progress back.
        out.success = true;
    }
    // The log entry uses the progress after any hold, so its score agrees with the one in the
    // text.
    out.logEntry = formatText(payingOff, reduction, 100 - out.progress);
    return out;
}
