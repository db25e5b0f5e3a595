// The outcomes of the spice festival's arena, of the story's assaults on
// enemy positions and of the court case against a corrupt official.
#include <algorithm>
#include <string>

#include "missionrun/KVZoneMissionRun.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"

namespace {

// Gives this file's narration one name for its font, so the ordinary outcome lines change
// together. The storming of the commander's rooms is the exception and uses kLossFont.
constexpr const char* kFestivalBody = KVZoneMissionRun::kNarrationFont;

// The remainder of 0 or 1 is shifted to 3 or 4: an even non-negative draw gives 0 + 1 + 2 = 3, an
// odd one 1 + 1 + 2 = 4. Each call takes a new draw, so two failures need not cost the same.
int festivalThreeOrFour() { return (nextRandomValue() % 2 + 1) + 2; }

}  // namespace

// Plays one outcome by writing its results into the run's fields and result lines. True means the
// id belongs here, even if the attempt failed or nothing could be done; failure itself is reported
// through stepFailed, which a success leaves untouched.
bool KVZoneMissionRun::runFestivalOutcome(int actionId)
{
    const int govRating = zone != nullptr ? zone->getGovRating() : 0;
    const int militaryRating = zone != nullptr ? zone->getMilitaryRating() : 0;
    // The stricter of the two ratings sets the difficulty: government 3 and military 5 give 5. A
    // missing zone gives 0.
    const int harder = std::max(govRating, militaryRating);
    const char* arenaFailure = "And then as we approach the arena, security forces descend on the location.";
    // Shared ending of a failed try at the arena. The opening line differs by method and the
    // second is common to all. The penalty is subtracted from whatever repChangeAgainst already
    // holds, so earlier changes survive.
    const auto failArena = [&](const char* first, const char* logText, const char* logSecond) {
        stepFailed = true;
        repChangeAgainst -= festivalThreeOrFour();
        addResultLine(first, "", kFestivalBody);
        addResultLine(arenaFailure, "", kFestivalBody);
        checkpointLog(logText, logSecond);
    };
    switch (actionId) {
        case 2215: {
            // An id of -1 counts as no contact, just like a null pointer. The action is still
            // reported as handled, but no roll is made, no line is added and the step is not
            // failed.
            if (stepContact == nullptr || stepContact->getId() == -1) {
                return true;
            }
            usedNegotiate = true;
            // Here the contact's influence goes in as the last argument, where the other rolls
            // pass 0, and -1 stands where they name a skill. Only the military rating opposes it.
            if (rollSkillSave(-1, 5, militaryRating, stepContact->getInfluenceScore())) {
                addResultLine(panelText("%s is well respected here and the security detail backs off and lets you "
                                        "through without the regular checks.",
                                        stepContact->getFullName().c_str()),
                              "", kFestivalBody);
                addResultLine(panelText("The %s bids you to visit again.", stepContact->getTitle().c_str()), "",
                              kFestivalBody);
            } else {
                failArena("At first it seems our contact's Influence shook the security team ...",
                          "Negotiation at checkpoint failed during mission",
                          "Mission Test: Contact's Influence and Charisma");
            }
            return true;
        }
        case 2216:
            usedStealth = true;
            if (rollSkillSave(6, 2, harder, 0)) {
                addResultLine("Revelry has a way of catching the eye and not letting it go. The security forces are too "
                              "busy watching the carnival atmosphere of the spice festival to spot our movements.",
                              "", kFestivalBody);
            } else {
                failArena("At first it seems we slipped past the security team ...",
                          "Failed attempt to reach pit fighting arena", "Mission Test: Stealth Skill and Quickness");
            }
            return true;
        case 2217: {
            usedNegotiate = true;
            // The bribe is paid whatever it buys, and whatever we hold: the
            // money stops at nothing.
            const bool passed = rollSkillSave(15, 5, harder / 2, 0);
            // Assigned rather than added, so it replaces any money change already noted. The roll
            // above faces only half the harder rating, rounded down: 5 becomes 2.
            moneyChange = -kFestivalBribe;
            if (passed) {
                addResultLine("The security detail is eager for credits to spend during the raging spice festival and "
                              "were more than happy to take our lucrative bribe.",
                              "", kFestivalBody);
            } else {
                failArena("At first the bribe attempt seems to work ...", "Failed attempt to reach pit fighting arena",
                          "Mission Test: Negotiate Skill and Charisma");
            }
            return true;
        }
        case 2218:
            usedIntimidate = true;
            if (rollSkillSave(16, 1, harder, 0)) {
                addResultLine("One sudden outburst of violence can shut down a large section of the spice hall for the "
                              "day and ruin the festivities. Eager to avoid the mess on his hands, the security officer "
                              "backs down and lets us pass.",
                              "", kFestivalBody);
            } else {
                failArena("At first it seems we cowed the security officer ...",
                          "Failed attempt to reach pit fighting arena", "Mission Test: Intimidate Skill and Strength");
            }
            return true;
        case 3105:
            addResultLine("Weapons hot, our combat team storms the private rooms where the security commander takes his "
                          "spice. His bodyguards are on high alert.",
                          "icon_event_warning.png", kLossFont);
            // No roll decides this case, so stepFailed stays as it was; the fights are queued
            // under this same action id. The flag for queued combat must go with that call, as in
            // the other two combat cases.
            crewCombatStarted = true;
            queueStoryFights(actionId);
            combatAlreadyQueued = true;
            stepTurns = 1;
            repChangeAgainst -= 10;
            return true;
        case 3214:
            // The second wave follows the first, on its own.
            queueStoryFights(actionId);
            crewCombatStarted = true;
            combatAlreadyQueued = true;
            stepTurns = 1;
            return true;
        case 3213:
            // Sets the same combat fields as the second wave, with no text and no reputation loss.
            queueStoryFights(actionId);
            crewCombatStarted = true;
            combatAlreadyQueued = true;
            stepTurns = 1;
            return true;
        case 4053:
            usedNegotiate = true;
            // The court weighs government against economy and leaves the military out: government
            // 2 and economy 6 give 6.
            if (rollSkillSave(15, 5, std::max(govRating, zone != nullptr ? zone->getEconRating() : 0), 0)) {
                addResultLine("Our portfolio of evidence is unassailable proof of the official's guilt. The few "
                              "ministers who try to slow the proceedings cannot stop them without showing that they are "
                              "in his pay.",
                              "", kFestivalBody);
                addResultLine("The trade minister promises us a case that will strip the official of his titles and his "
                              "wealth.",
                              "", kFestivalBody);
                stepTurns = 3;
            } else {
                // A lost case takes five turns against three for a won one. The penalty is the
                // same 3 or 4 as at the arena, but failArena is not used because its second line
                // speaks of the arena.
                stepTurns = 5;
                addResultLine("Sharing our evidence proves a misstep. The ministers brush it aside and question the "
                              "legality and intention of our actions; the official's influence runs deeper than we "
                              "expected.",
                              "", kFestivalBody);
                stepFailed = true;
                repChangeAgainst -= festivalThreeOrFour();
                checkpointLog("Failed attempt to lead a case against a corrupt official",
                              "Mission Test: Negotiate Skill and Charisma");
            }
            return true;
        // False tells the caller that the id is not one of these; no field of the run has been
        // changed by then.
        default: return false;
    }
}
