/*
 * Works out one hyperwarp jump from plain inputs, leaving changes to ship, crew and log to the
 * host it calls along the way. The Navigation test comes first; a failure looks for a saving
 * talent and otherwise suffers two random strikes. An emergency then adds its own toll, while a
 * normal jump that passed may become cheaper through a second talent. Fuel and duration are
 * settled last, because the earlier steps feed them.
 */
#include "map/KVHyperwarpJump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"

namespace {

constexpr int kJumpSaveTalent = 4;
constexpr int kJumpPrecisionTalent = 35;

// One remainder of the game's generator; the divisor is at least 1.
int jumpDraw(int divisor) { return nextRandomValue() % std::max(divisor, 1); }

}  // namespace

std::string jumpFailureLine(int extraTime, int extraFuel, int componentDamage)
{
    // "an additional no time" would not read: a jump that lost no time says so.
    const std::string time =
        extraTime > 0 ? std::string("an additional ") + formatDuration(extraTime, false) : "no additional time";
    return panelText("Failed Hyperwarp Navigation Skill test. The shredding powers of the hyperwarp have damaged our "
                     "ship and crew. Our travel has taken %s, cost %d Fuel and our ship components "
                     "have suffered %d%% damage.",
                     time.c_str(), extraFuel, componentDamage);
}

int jumpGateStandardDice(const KVJumpInputs& in) { return in.threatLevel + in.gateDanger + in.gateLength; }

int jumpGateStrongDice(const KVJumpInputs& in)
{
    int d = in.gateDanger + 2 * in.regionMinLevel;
    // The long-gate surcharge goes in before the storm, so the storm multiplies it too. Danger 3,
    // minimum level 2 and length 12 give 7, then 10; a storm makes that 56, and a hostile index of
    // 1.5 makes it 84.
    if (in.gateLength > 10) {
        d += in.gateDanger;
    }
    if (in.radiationStorm) {
        d = 4 * d + 16;
    }
    return static_cast<int>(in.hostileIndex * d);
}

int jumpDurationTurns(int jumpTimePercent, int gateLength, int extraTime)
{
    // With -25 percent, length 10 and 3 extra, 0.75 x 13 = 9.75 becomes 9 turns.
    const float factor = static_cast<float>(jumpTimePercent) / 100.0f + 1.0f;
    return static_cast<int>(factor * static_cast<float>(gateLength + extraTime));
}

KVJumpOutcome resolveHyperwarpJump(const KVJumpInputs& in, KVHyperwarpJumpHost& host)
{
    KVJumpOutcome out;
    const int L = in.gateLength;
    const int G = in.gateDanger;
    const bool normal = !in.emergency;

    const bool passed = skillSaveSucceeds(in.crewNavigation, in.captainResilience / 2, jumpGateStrongDice(in),
                                          jumpGateStandardDice(in));
    if (passed) {
        out.passed = true;
        out.lines.push_back({KVJumpLine::Kind::Good, "Hyperwarp Navigation safe and successful!", ""});
        host.traitDrift(true);
    } else {
        KVJumpTalent save = host.readyTalent(kJumpSaveTalent);
        if (save.gameTalentId != -1) {
            // passed stays false here, so a jump rescued by this talent does not go on to the
            // precision talent below.
            out.talentSaved = true;
            host.logTalent(save, "Unstable hyperwarp jump nearly vented hull");
            out.lines.push_back({KVJumpLine::Kind::Talent,
                                 panelText("%s's %s Talent prevented a Navigation Skill test failure.",
                                           save.holderName.c_str(), save.talentName.c_str()),
                                 save.iconName});
            host.markTalentUsed(save);
        } else {
            if (in.hostileIndex > 1.0) {
                out.extraTime = rollDie(4 * L);
                out.extraFuel = rollDie(G);
            }
            // Each strike draws its own kind, so both may land on the same one; fuel and time add
            // to whatever the hostile index already put there.
            for (int strike = 0; strike < 2; ++strike) {
                switch (nextRandomValue() % 3) {
                case 0:
                    // The range is at least 24 wide: length 10 and danger 3 give 16, raised to 24,
                    // so the damage is 1 to 24.
                    out.componentDamage = 1 + jumpDraw(std::max(L + 2 * G, 24));
                    host.damageRandomCompartment(out.componentDamage);
                    break;
                case 1:
                    out.extraFuel += jumpDraw(2 * G) + L / 2;
                    break;
                default:
                    out.extraTime += jumpDraw(4 * L) + G / 2;
                    break;
                }
                host.traitDrift(false);
            }
            // Composed before an emergency adds its 5 * L, so the time told here is that of the
            // failure alone.
            out.lines.push_back(
                {KVJumpLine::Kind::Bad, jumpFailureLine(out.extraTime, out.extraFuel, out.componentDamage), ""});
        }
    }

    if (in.emergency) {
        out.extraTime += 5 * L;
        const int D = 1 + nextRandomValue() % 15 + L + G;
        const int F = 2 * in.jumpCost;
        const int S = 11 + nextRandomValue() % 10;
        const int I = 9 + nextRandomValue() % 6;
        // The four hits add up to the 2 * (D + F) told below: D 20 and a jump cost of 6 give 20,
        // 20, 12 and 12, together 64.
        for (int hit : {D, D, F, F}) {
            host.damageRandomCompartment(hit);
        }
        host.drainCrewSpirit(S, 5);
        host.injureCrew(I, 5, true);
        out.lines.push_back({KVJumpLine::Kind::Bad,
                             panelText("Ship took %d component damage while crew suffered %d Damage and lost %d "
                                       "Morale.",
                                       2 * (D + F), 5 * I, 5 * S),
                             ""});
    } else if (normal && passed) {
        KVJumpTalent precision = host.readyTalent(kJumpPrecisionTalent);
        if (precision.gameTalentId != -1) {
            out.precisionUsed = true;
            const int reduction = precision.resultType == 1   ? precision.skill + 2
                                  : precision.resultType == 8 ? precision.skill + 4
                                                              : 0;
            const int cost = in.jumpCost + out.extraFuel;
            // A reduction that would reach the whole cost is cut so that 1 fuel is still charged.
            // At cost 10, a reduction of 6 gives -6 and a charge of 4, while 12 gives -9 and a
            // charge of 1.
            out.fuelDelta = cost > reduction ? -reduction : 1 - cost;
            const int shown = std::abs(out.fuelDelta);
            host.logTalent(precision, panelText("Precision jump reduced fuel cost by %d", shown));
            host.markTalentUsed(precision);
            out.lines.push_back({KVJumpLine::Kind::Talent,
                                 panelText("%s's %s Talent reduced fuel cost by %d", precision.holderName.c_str(),
                                           precision.talentName.c_str(), shown),
                                 precision.iconName});
        }
    }

    // The bill is charged once, from the fuel the ship had: it never takes the
    // tank below empty and never pays the ship back.
    out.fuelCharged = std::max(in.jumpCost + out.fuelDelta + out.extraFuel, 0);
    const int fuelBefore = std::max(in.fuel, 0);
    out.fuelAfter = std::max(fuelBefore - out.fuelCharged, 0);
    // With 5 fuel and a charge of 8, the tank ends at 0 and 5 is shown as used.
    out.fuelUsed = std::min(out.fuelCharged, fuelBefore);
    out.turns = jumpDurationTurns(in.jumpTimePercent, L, out.extraTime);
    return out;
}
