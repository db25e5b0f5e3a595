// The outcomes of the legwork steps: picking up a person's trail and
// gathering intel in the zone's underworld, by bribes, threats, records,
// sneaking or tapped wires. A failure costs days, standing and sometimes a
// fight, and is written to the ship's log.
#include <algorithm>
#include <string>

#include "missionrun/KVZoneMissionRun.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"

namespace {

// Resolves a legwork step from a table. Each kLegwork row ties an action id to its skill roll, its
// texts and its cost on success, and runTrailOutcome finds the row, makes one skill roll and
// leaves the result in the run's fields: result lines, money, reputation, turns and combat setup.
// The table does not hold everything. The penalties for failure and the choice of names for the
// success line are keyed on action ids inside runTrailOutcome, so a new row also needs attention
// there.
constexpr const char* kTrailBody = KVZoneMissionRun::kNarrationFont;

// Gives 0 to n - 1 as long as the random value is not negative; n must not be zero.
int trailDraw(int n) { return nextRandomValue() % n; }
// The draw is 0 or 1, so the sum is 3 or 4.
int trailThreeOrFour() { return (trailDraw(2) + 1) + 2; }
// The draw is 0 to 3, so the sum runs from 5 to 8.
int trailFiveToEight() { return (trailDraw(4) + 1) + 4; }

// Names the zone rating that competes with the government rating for the difficulty of the roll.
enum class Rating { Spice, Military, Law };

// One row per action. The number of %s in passLine differs between rows (none for 723 and 725, one
// for 720 and 722, two for 721 and 724) and must agree with the arguments chosen in
// runTrailOutcome.
struct Legwork {
    int actionId;
    int skillId;
    int attributeId;
    Rating second;
    int workers;                // 0: no worker drawn; 4 or 5: the list drawn from
    const char* passLine;       // %s: the worker and/or the person followed
    const char* learnedLine;    // %s: what was learned
    // A selector and not an amount: 4 and 8 pick a random range, and other values cost nothing. It
    // covers success only.
    int passRepLoss;            // 0 none, 4 three or four, 8 five to eight
    const char* failLine;       // %s: the person followed, where there is one
    const char* logTitle;
    const char* logText;        // %s: the person followed, where there is one
};

// Rows are found by action id, so their order is free, but the values inside a row are positional
// and must follow the field order of Legwork.
const Legwork kLegwork[] = {
    {720, 15, 5, Rating::Spice, 4,
     "Credits make the world go round in a spice hall. We bought a few spice plates and then dropped a hefty bribe to "
     "get a %s talking and we learned what we needed to know.",
     "Between loose lips at the spice hall, we've learned %s.", 4,
     "Our attempted bribe earned us a few sharp looks and some curt warnings but nothing more. Mouths locked shut "
     "whenever we asked about %s. We've lost the trail permanently.",
     "Mission Test: Negotiate Skill and Charisma", "Failed attempt to pick up %s's trail"},
    {721, 16, 1, Rating::Military, 5,
     "Our strong-arm approach cowed a %s into talking. It turns out %s did not stay long here.",
     "Between busted heads and a few black eyes, we've learned %s.", 8,
     "Our use of bruising force did not get any answers. Instead it backfired and the entire spice hall has clammed "
     "up. Local security has started tailing us and our hopes of finding %s's trail have dried up permanently.",
     "Mission Test: Intimidate Skill and Strength", "Failed attempt to pick up %s's trail"},
    {722, 11, 4, Rating::Military, 0,
     "Infiltrating the records system from a terminal in the starport, we dug up what we needed about %s's movements "
     "before security swept through.",
     "Between traveler manifests, surveillance data and dockmaster notes on each ship that recently landed, we've "
     "learned %s.",
     4,
     "The security on the starport's terminals has recently been upgraded and our attempt to crack through them "
     "bounced like stronkium -- badly.",
     "Mission Test: Electronics Skill and Wisdom", "Failed attempt to pick up %s's trail"},
    {723, 6, 2, Rating::Spice, 0,
     "Sliding through the underworld like a specter, we gather the intel we need from an overheard conversation and a "
     "stolen record scroll.",
     "Between gang chatter, smuggler back channels and illegal records, we've learned %s.", 0,
     "Caught red handed inside a local criminal safehouse, we have no choice but to blast our way out and retreat to "
     "the ship.",
     "Mission Test: Stealth Skill and Quickness", "Failed attempt to gain intel"},
    {724, 16, 3, Rating::Law, 5,
     "Secrets have a way of spilling out when things start breaking. Our strong-arm approach cowed a %s into talking "
     "and we learned what we needed to know about %s quickly and with an acceptable amount of pain.",
     "Between busted heads and a few black eyes, we've learned %s.", 8,
     "Secrets have a way of getting locked up when things start breaking. Our plan backfired and the entire spice "
     "hall has clammed up. Local security has started tailing us and our hopes of learning about %s have dried up "
     "permanently.",
     "Mission Test: Intimidate Skill and Fortitude", "Failed attempt to gain intel"},
    {725, 11, 4, Rating::Spice, 0,
     "Tapping into the underworld comms channels through a compromised terminal, we picked up enough to obtain the "
     "intel we needed before the thugs swept through.",
     "Between gang chatter, smuggler back channels and illegal surveillance data, we've learned %s.", 0,
     "The local criminal elements are using tighter encryption and security protocols than expected and our attempt "
     "to crack them fell flat.",
     "Mission Test: Electronics Skill and Wisdom", "Failed attempt to gain intel"},
};

// Every value but 4 draws from the list of five, so the caller filters out 0 first. The die counts
// from 1, hence the - 1 for the array index. The returned names are literals and stay valid after
// the call.
const char* hallWorker(int workers)
{
    if (workers == 4) {
        static const char* const four[] = {"starport mech", "dockmaster", "entertainer", "cargo hauler"};
        return four[rollDie(4) - 1];
    }
    static const char* const five[] = {"starport mech", "spice tender", "entertainer", "performer", "dockmaster"};
    return five[rollDie(5) - 1];
}

}  // namespace

// Returns whether the action belongs to this table, not whether it succeeded: a failed roll also
// returns true and is reported through stepFailed. An unknown id returns false before any field is
// touched. The step must be set, since its payment, description and rival faction are read without
// a null check.
bool KVZoneMissionRun::runTrailOutcome(int actionId)
{
    const Legwork* found = nullptr;
    for (const Legwork& l : kLegwork) {
        if (l.actionId == actionId) {
            found = &l;
        }
    }
    if (found == nullptr) {
        return false;
    }
    const Legwork& l = *found;
    // Both flags are assigned before the roll, so they hold for success and failure alike, and a
    // value left by an earlier action is overwritten.
    usedIntimidate = actionId == 720 || actionId == 721 || actionId == 724;
    usedStealth = actionId == 723;
    // Without a segment the name is empty and the texts are still built.
    const std::string person = segment != nullptr ? segment->getSegmentDesc() : std::string();
    // The worker is drawn before the roll, so a failed attempt uses up a draw too, though only the
    // success lines show the name.
    const std::string worker = l.workers > 0 ? hallWorker(l.workers) : std::string();
    // The bribe, a quarter of the step's pay, is paid whatever it buys and
    // whatever we hold.
    if (actionId == 720) {
        // Worked in float and then cut toward zero: with a payment of 150 and no earlier change, 0
        // - 37.5 becomes -37.
        moneyChange = static_cast<int>(static_cast<float>(moneyChange) - static_cast<float>(step->getPayment()) * 0.25f);
    }
    // With no zone both ratings are 0, and the roll is made against 0.
    const int govRating = zone != nullptr ? zone->getGovRating() : 0;
    const int second = zone == nullptr                 ? 0
                       : l.second == Rating::Spice    ? zone->getSpiceRating()
                       : l.second == Rating::Military ? zone->getMilitaryRating()
                                                      : zone->getLawType();
    // Only the higher of the two ratings counts. For action 722, a government rating of 3 and a
    // military rating of 6 give 6.
    if (rollSkillSave(l.skillId, l.attributeId, std::max(govRating, second), 0)) {
        // The lines name the worker, the person followed, or both, in that order.
        const bool twoNames = actionId == 721 || actionId == 724;
        addResultLine(twoNames           ? panelText(l.passLine, worker.c_str(), person.c_str())
                      : actionId == 720 ? panelText(l.passLine, worker.c_str())
                      : actionId == 722 ? panelText(l.passLine, person.c_str())
                                        : std::string(l.passLine),
                      "", kTrailBody);
        // What was learned is the step's own description, set into the row's sentence.
        addResultLine(panelText(l.learnedLine, step->getStepDesc().c_str()), "", kTrailBody);
        // Success can still cost standing: bribes and the records break-in lose 3 or 4, the two
        // strong-arm actions 5 to 8, and 723 and 725 nothing.
        if (l.passRepLoss == 4) {
            repChangeAgainst -= trailThreeOrFour();
        } else if (l.passRepLoss == 8) {
            repChangeAgainst -= trailFiveToEight();
        }
        return true;
    }
    // Added to the turns already counted, whichever action failed.
    stepTurns += 5;
    // The person is passed for every row, including those whose failure line has no place for a
    // name.
    addResultLine(panelText(l.failLine, person.c_str()), "", kTrailBody);
    stepFailed = true;
    // Only records the fight: the kind of crew, the step's rival faction as the enemy, and the
    // flag that a combat has started. The cases below pass kind 1 for the starport security team
    // and kind 3 for criminals and thugs.
    const auto fight = [this](int kind) {
        combatCrewKind = kind;
        combatEnemyFaction = step->getAgainstFactionId();
        crewCombatStarted = true;
    };
    switch (actionId) {
        case 720: repChangeAgainst -= trailThreeOrFour(); break;
        case 721:
        case 724: repChangeAgainst -= trailFiveToEight(); break;
        case 722:
            // An even chance between a close call that costs 3 or 4 and a fight that costs 5 to 8.
            if (coinFlip()) {
                addResultLine("A close call with a security team at a starport put a permanent end to our attempts.", "",
                              kTrailBody);
                repChangeAgainst -= trailThreeOrFour();
            } else {
                fight(1);
                addResultLine("Out of the shadows of the starport, a security team suddenly has us surrounded and has "
                              "not interest in explanations!",
                              "", kTrailBody);
                repChangeAgainst -= trailFiveToEight();
            }
            break;
        // The one action whose failure leads to a fight without a coin flip.
        case 723:
            fight(3);
            repChangeAgainst -= trailThreeOrFour();
            break;
        // Only 725 gets here, because ids outside the table have already returned. The lucky half
        // of the flip costs no standing at all; the other half brings a fight and a loss of 3 or
        // 4.
        default:
            if (coinFlip()) {
                addResultLine("A close call with a roving band of thugs put a permanent end to our attempts.", "",
                              kTrailBody);
            } else {
                fight(3);
                addResultLine("Unexpectedly, a band of local thugs materialized around the compromised terminal we "
                              "were using. They are not in the mood for an explanation!",
                              "", kTrailBody);
                repChangeAgainst -= trailThreeOrFour();
            }
            break;
    }
    // Reached by failures alone, after the penalties and any combat fields are set.
    checkpointLog(panelText(l.logText, person.c_str()).c_str(), l.logTitle);
    return true;
}
