// The outcomes of the common steps' rows: meetings, palace audiences and
// negotiations, security checkpoints, goods moved into caches or unloaded,
// wilderness searches, fights and their results, assignments and intel.
// Outcomes only record money, turns and reputation in the working state;
// goods, segments, rumours and log entries are written where they happen.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "missionrun/KVZoneMissionRun.h"
#include "missions/KVMissionStepRules.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// The attribute stands on its own declaration because GCC does not accept it in this position on a
// definition. It has the compiler check the arguments from the second one on against the format,
// so a std::string has to be passed through c_str(), as the callers below do.
std::string outcomeFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string outcomeFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The text is built completely into its own string while the argument list is still open.
    // After va_end the list may no longer be read, so formatTextV has to come before it.
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// The outcomes' draws, each one step of the game's generator.
int outcomeDraw(int n) { return nextRandomValue() % n; }
// A draw of 0 or 1 becomes 3 or 4. This is the ordinary size of a reputation change in these
// outcomes. The ranges of all four helpers rest on nextRandomValue being non-negative, because %
// keeps the sign of its left operand.
int outcomeThreeOrFour() { return (outcomeDraw(2) + 1) + 2; }
// A draw of 0 to 3 becomes 5 to 8. This is the larger reputation step, used where blood is shed:
// brawls and shoot-outs at a checkpoint, and fights that were won.
int outcomeFiveToEight() { return (outcomeDraw(4) + 1) + 4; }
// A draw of 0 to 4 becomes 5 to 9. Callers use it for turns, some with a fixed addition: with 2
// added it gives 7 to 11, and with 6 added 11 to 15.
int outcomeFiveToNine() { return outcomeDraw(5) + 5; }
// A draw of 0 to 4 becomes 16 to 20, the long waits and searches, counted in turns.
int outcomeSixteenToTwenty() { return (outcomeDraw(5) + 1) + 5 + 10; }

std::string outcomeDuration(int turns) { return formatDuration(turns, false); }

constexpr const char* kOutcomeBody = KVZoneMissionRun::kNarrationFont;
constexpr const char* kOutcomeGold = KVZoneMissionRun::kGainFont;
constexpr const char* kOutcomeRed = KVZoneMissionRun::kLossFont;

}  // namespace

// ---- Meetings, palace audiences and negotiations ----

int KVZoneMissionRun::walkCrewForSpirit(int cap, int gain, bool zoneFavours)
{
    // The result is the number of members raised, which the callers print in their own lines.
    // Without a ship figure or a crew dictionary the list stays empty and 0 comes back, the same
    // answer as for a crew in which nobody qualified.
    KVMapShipSprite* figure = shipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    // The members are collected first and changed afterwards. gainCrewSpirit is therefore not
    // called while the dictionary's linked elements are being walked, and the loop does not depend
    // on what that call does to the crew.
    std::vector<KVEGameCharacterModel*> members;
    for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr; e = e->next()) {
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
            members.push_back(member);
        }
    }
    int n = 0;
    for (KVEGameCharacterModel* member : members) {
        const int spirit = member->getSpirit();
        // A favouring zone raises each member below 90, whatever the cap. Otherwise a member must
        // be below 80, and the raising stops once cap members have been counted. Take cap 3 and
        // spirits 85, 70, 70, 75, 60: without favour 85 is skipped, the next three are raised and
        // 60 comes too late, so the result is 3. With favour all five are raised. The order of the
        // crew dictionary thus decides who benefits from a small cap.
        if ((zoneFavours && spirit < 90) || (spirit < 80 && n < cap)) {
            regionMap->gainCrewSpirit(member->getGameCharacterId(), gain, false);
            ++n;
        }
    }
    return n;
}

// True means that the action id belongs to this group, not that the step went well; a failed step
// is told by stepFailed. An unknown id falls through to the default and gives false without
// touching the state. Zone, mission item, segment and contact may be missing and are replaced by 0
// or an empty text, but several cases read step directly, so it has to be set before the call.
bool KVZoneMissionRun::runMeetingOutcome(int actionId)
{
    const int govRating = zone != nullptr ? zone->getGovRating() : 0;
    const int zoneFaction = zone != nullptr ? zone->getFactionId() : 0;
    const std::string item = missionItem != nullptr ? missionItem->getItemName() : std::string();
    switch (actionId) {
        case 1: addResultLine("We met with the contact at the Spice Hall.", "", kOutcomeBody); return true;
        case 50:
            addResultLine("The meeting at the Spice Hall went smoothly and we accomplished our business without trouble.",
                          "", kOutcomeBody);
            return true;
        case 53:
            addResultLine("The meeting in the spice district was brisk and brief, but we accomplished our business "
                          "without trouble.",
                          "", kOutcomeBody);
            return true;
        case 55:
        case 56:
            // The wait offered where the standing is negative is the same wait.
            addResultLine("While it feels unnatural to do business on the very doorstep of our ship, our local contacts "
                          "kept their end of the bargain and our business was completed without trouble.",
                          "", kOutcomeBody);
            return true;
        case 61: {
            // The figure is drawn once and kept, because the line quotes the same number that is
            // added to repChangeFor. A second draw for the sum could make the text and the books
            // differ. The other cases that print a reputation figure follow the same pattern.
            const int v = outcomeThreeOrFour();
            addResultLine(outcomeFormat("The power and security of the headquarters deters anyone who might try to stop "
                                        "us. We are welcomed into a meeting with ranking military officials and "
                                        "complete our business with the gravity that it deserves. We gain an additional "
                                        "+%d Rep.",
                                        v),
                          "", kOutcomeBody);
            repChangeFor += v;
            return true;
        }
        // The two extra turns are charged before the roll, so they are paid either way. A lost
        // save does not fail the step here: the business is done, and the price is 3 or 4 points
        // with the opposing side instead of a gain with the side served.
        case 2:
            stepTurns += 2;
            usedNegotiate = true;
            if (rollSkillSave(14, 5, govRating, 0)) {
                repChangeFor += outcomeThreeOrFour();
                addResultLine("The diplomatic meeting at the Palace was arranged and executed flawlessly.", "", kOutcomeBody);
            } else {
                addResultLine("The diplomatic meeting at the Palace was tense and disagreeable. However, we were still "
                              "able to force a resolution.",
                              "", kOutcomeBody);
                repChangeAgainst -= outcomeThreeOrFour();
            }
            return true;
        // The stealthy counterpart saves two turns whatever the roll says, and its success earns
        // no extra reputation. Failure costs 3 or 4 points against, and the step still goes
        // through.
        case 64:
            stepTurns -= 2;
            usedStealth = true;
            if (rollSkillSave(6, 5, govRating, 0)) {
                addResultLine("A palace is a sprawling place, and we used that to our advantage. Once we were on the "
                              "premises, we slipped away for a short moment to execute our task quickly and quietly.",
                              "", kOutcomeBody);
            } else {
                addResultLine("Our arrangements at the palace did not go unnoticed and our attempt to slip away was "
                              "unsuccessful. We agitated more than a few people before we were able to get a "
                              "closed-door meeting.",
                              "", kOutcomeBody);
                repChangeAgainst -= outcomeThreeOrFour();
            }
            return true;
        // The save uses the same numbers as the diplomatic meeting of case 2, but a success brings
        // no reputation and none of the approach flags is set.
        case 65:
            stepTurns += 2;
            if (rollSkillSave(14, 5, govRating, 0)) {
                addResultLine("Stern glances and our icy demeanor were enough to quickly put things into motion without "
                              "a lot of fuss. Our business was executed quietly.",
                              "", kOutcomeBody);
            } else {
                addResultLine("Our arrangements at the palace did not go unnoticed and we ruffled a few feathers by "
                              "closing the door on our meeting.",
                              "", kOutcomeBody);
                repChangeAgainst -= outcomeThreeOrFour();
            }
            return true;
        // Four approaches share one body. Unlike the palace visits above, a lost save here does
        // fail the step, and no result line is written in either case, so whatever the player
        // reads about it has to come from elsewhere.
        case 3:
        case 4:
        case 5:
        case 6: {
            // The starting values are those of the negotiated approach, and the other branches
            // overwrite just what differs: the stealth branch, for example, keeps attribute 5. The
            // checkpoint log texts further down give names to some of these numbers: skill 15 is
            // Negotiate, 16 Intimidate and 6 Stealth, while attribute 5 is Charisma. The
            // difficulty is the government rating for action 3, the military rating for 4 and 6,
            // and the danger rating for 5.
            int skill = 15, attribute = 5, difficulty = govRating;
            if (actionId == 3) {
                stepTurns += 2;
                usedNegotiate = true;
            } else if (actionId == 4) {
                usedIntimidate = true;
                skill = 16;
                attribute = 6;
                difficulty = zone != nullptr ? zone->getMilitaryRating() : 0;
            } else if (actionId == 5) {
                skill = 17;
                attribute = 4;
                difficulty = zone != nullptr ? zone->getDangerRating() : 0;
            } else {
                usedStealth = true;
                skill = 6;
                difficulty = zone != nullptr ? zone->getMilitaryRating() : 0;
            }
            if (rollSkillSave(skill, attribute, difficulty, 0)) {
                repChangeFor += outcomeThreeOrFour();
            } else {
                stepFailed = true;
                repChangeAgainst -= outcomeThreeOrFour();
            }
            return true;
        }
        // No save is made here: the visit succeeds and pays 3 or 4 points. The price is time, 5 to
        // 9 turns on top of those already counted.
        case 52: {
            usedNegotiate = true;
            addResultLine(outcomeFormat("%s's local agents graciously welcomed us at the Palace and we accomplished our "
                                        "business with the ceremony and spectacle it deserved.",
                                        contact != nullptr ? contact->getFullName().c_str() : ""),
                          "", kOutcomeBody);
            const int v = outcomeThreeOrFour();
            addResultLine(outcomeFormat("We gained an additional +%d Rep for the fuss, even if it took a little longer.",
                                        v),
                          "", kOutcomeBody);
            stepTurns += outcomeFiveToNine();
            repChangeFor += v;
            return true;
        }
        case 57: {
            usedNegotiate = true;
            // The extra turns, 7 to 11, are drawn before the reputation figure although they are
            // added later. Each draw moves the generator on, so changing the order of the two
            // would give different results from the same generator state.
            const int extra = outcomeFiveToNine() + 2;
            addResultLine(outcomeFormat("While it took %s, we were able to gain the required permit to visit the palace. "
                                        "The meeting was quick and relatively quiet, but still visible at such a high "
                                        "hall.",
                                        outcomeDuration(stepTurns).c_str()),
                          "", kOutcomeBody);
            const int v = outcomeThreeOrFour();
            addResultLine(outcomeFormat("We gained an additional +%d Rep for the fuss, even if it took a little longer.",
                                        v),
                          "", kOutcomeBody);
            // The turns are added after the first line has quoted stepTurns, so that line gives
            // the time before the extra wait, and the second line speaks of it taking a little
            // longer. Moving this up would change the quoted duration.
            stepTurns += extra;
            repChangeFor += v;
            return true;
        }
        case 59: {
            usedNegotiate = true;
            const int extra = outcomeFiveToNine() + 2;
            addResultLine(outcomeFormat("While it took %s, we were able to gain the required permit to visit the palace "
                                        "due to our positive Reputation with %s. Still, no one in the high hall was "
                                        "happy to see us.",
                                        outcomeDuration(stepTurns).c_str(), factionName(zoneFaction)),
                          "", kOutcomeBody);
            const int v = outcomeThreeOrFour();
            addResultLine(outcomeFormat("Our choices safeguarded %s, but cost us an extra %d Rep in the end.",
                                        item.c_str(), v),
                          "", kOutcomeBody);
            stepTurns += extra;
            // The upper limit of -2 makes sure that the visit costs something even where the step
            // had a gain on this side. With a change of 5 and v = 4 the difference is 1, and -2 is
            // stored. With a change of 0 and v = 3 the result is -3 and the limit does nothing.
            repChangeAgainst = std::min(-2, repChangeAgainst - v);
            return true;
        }
        case 60: {
            const int extra = outcomeFiveToNine() + 2;
            addResultLine(outcomeFormat("While it took %s, we were able to gain the required permit to visit the palace. "
                                        "No one in the high hall was happy to see us or to deliver %s into our hands.",
                                        outcomeDuration(stepTurns).c_str(), item.c_str()),
                          "", kOutcomeBody);
            const int v = outcomeThreeOrFour();
            // Turns and reputation are charged ahead of the coin, so the ambushed and the
            // undisturbed return both pay them. The ambush comes on top.
            stepTurns += extra;
            repChangeAgainst = std::min(-2, repChangeAgainst - v);
            if (coinFlip()) {
                addResultLine(outcomeFormat("Our extra caution bought %s no additional protection. As we approached our "
                                            "ship in the starport, a bristling band of local rogues appeared out of the "
                                            "smoke and equipment, brandishing weapons!",
                                            item.c_str()),
                              "", kOutcomeBody);
                // The fight is merely requested here: the flag, the kind and the enemy are
                // recorded, and nothing is queued. The outcomes that queue a fight themselves also
                // set combatAlreadyQueued, which this one leaves alone. Without a zone the enemy
                // faction is 0.
                crewCombatStarted = true;
                combatCrewKind = 2;
                combatEnemyFaction = zoneFaction;
            } else {
                addResultLine(outcomeFormat("Our choices safeguarded %s, but cost us +%d Rep in the end.", item.c_str(),
                                            v),
                              "", kOutcomeBody);
            }
            return true;
        }
        case 58: {
            usedIntimidate = true;
            const int extra = outcomeFiveToNine() + 6;
            // Both names are copied into strings before they are used, so neither line depends on
            // a pointer from the first factionName call surviving the second.
            const std::string against = factionName(step->getAgainstFactionId());
            const std::string forName = factionName(step->getForFactionId());
            // The three endings share this format. Its arguments come as the loss, the name of the
            // side against, the gain and the name of the side served, so the larger number of the
            // lost argument belongs first.
            const char* repLine = "We lost %d Rep with %s, but gained %d Rep with %s.";
            // The coin decides whether a hostile diplomat appears at all, and the save is rolled
            // just in that half. A quiet visit and a won argument cost the same: 11 to 15 turns
            // and an equal loss and gain of 3 or 4. None of the three endings fails the step.
            if (coinFlip()) {
                if (rollSkillSave(15, 5, govRating, 0)) {
                    addResultLine(outcomeFormat("After waiting %s for a permit, we were confronted by a hostile diplomat "
                                                "in the halls of the palace. She was clearly sent to defame our good "
                                                "name, but she backed down after a loud and public argument. We "
                                                "successfully defended our rights and shut her down on the finer points "
                                                "of the law.",
                                                outcomeDuration(stepTurns).c_str()),
                                  "", kOutcomeBody);
                    const int v = outcomeThreeOrFour();
                    addResultLine(outcomeFormat(repLine, v, against.c_str(), v, forName.c_str()), "icon_prop_rep.png",
                                  kOutcomeBody);
                    stepTurns += extra;
                    repChangeAgainst -= v;
                    repChangeFor += v;
                } else {
                    addResultLine(outcomeFormat("After waiting %s for a permit, we were confronted by a hostile diplomat "
                                                "in the halls of the palace. She was clearly sent to defame our good "
                                                "name, and did so loudly for all to hear.",
                                                outcomeDuration(stepTurns).c_str()),
                                  "", kOutcomeBody);
                    const int a = outcomeThreeOrFour();
                    // Loss and gain are two separate draws here, unlike in the other two endings.
                    // The loss can be 9 or 12, nothing between, because the draw of 3 or 4 is
                    // tripled as a whole. With draws of 3 and 4 the line reads 12 lost and 3
                    // gained.
                    const int b = 3 * outcomeThreeOrFour();
                    addResultLine(outcomeFormat(repLine, b, against.c_str(), a, forName.c_str()), "icon_prop_rep.png",
                                  kOutcomeBody);
                    stepTurns += extra;
                    repChangeAgainst -= b;
                    repChangeFor += a;
                }
            } else {
                addResultLine(outcomeFormat("After %s, we finally obtained the valid permit. A hundredweight of pressure "
                                            "seemed to hang in the room as we concluded our business.",
                                            outcomeDuration(stepTurns).c_str()),
                              "", kOutcomeBody);
                const int v = outcomeThreeOrFour();
                addResultLine(outcomeFormat(repLine, v, against.c_str(), v, forName.c_str()), "icon_prop_rep.png", kOutcomeBody);
                stepTurns += extra;
                repChangeAgainst -= v;
                repChangeFor += v;
            }
            return true;
        }
        case 54:
            // The coin is drawn once and stored as the flag itself, which the branch below then
            // reads. Kind and enemy are filled in on both sides of the coin, so crewCombatStarted
            // alone tells whether there is a fight.
            crewCombatStarted = coinFlip();
            combatCrewKind = 2;
            combatEnemyFaction = zoneFaction;
            if (crewCombatStarted) {
                addResultLine("The thugs in the street outside the arranged meeting waste no time on pleasantries, "
                              "drawing illegal weapons and attacking immediately!",
                              "icon_prop_battle.png", kOutcomeBody);
                addResultLine("If we can cut down the resistance, we can still achieve our mission.", "", kOutcomeBody);
            } else {
                addResultLine("Going to and from the meeting, it felt like we had crosshairs on our back the whole way. "
                              "But, no one tried to intervene.",
                              "", kOutcomeBody);
            }
            return true;
        case 62:
            // The difficulty is 0, so no rating of the zone makes this meeting harder. Losing the
            // save does not fail the step; it brings a fight, and the enemy is the step's opposing
            // faction and not the one that holds the zone.
            if (rollSkillSave(5, 4, 0, 0)) {
                addResultLine("The officers on duty at the security checkpoint react promptly and call in reinforcements "
                              "as we arrive. The terse meeting is to the point, but our business is completed.",
                              "icon_prop_shipdanger.png", kOutcomeBody);
            } else {
                // The segment type picks the wording alone. Type 4 tells of a prisoner taken over
                // on the spot, type 5 of one led away from the ship, and the rest, including a
                // missing segment counted as 0, get the general text.
                const int type = segment != nullptr ? segment->getSegmentTypeId() : 0;
                const char* ambush =
                    type == 4 ? "As soon as we have the prisoner in custody, we can feel the crosshairs on our back. "
                                "Suddenly, coming from nowhere an armed band of assassins pour out of an alleyway, "
                                "slashing and firing."
                    : type == 5
                        ? "As soon as we get out of sight of our ship with the prisoner in tow, we can feel the "
                          "crosshairs on our back. Suddenly, coming from nowhere an armed band of assassins pour out of "
                          "an alleyway, slashing and firing."
                        : "As soon as we exit our ship, we can feel the crosshairs on our back. Suddenly, coming from "
                          "nowhere an armed band of assassins pour out of an alleyway, slashing and firing.";
                addResultLine(ambush, "", kOutcomeBody);
                combatCrewKind = 2;
                combatEnemyFaction = step->getAgainstFactionId();
                crewCombatStarted = true;
            }
            return true;
        case 63: {
            usedStealth = true;
            // For type 6 the cargo is a person and is told as an extra crew member. The other
            // types name the segment's description, which is empty when there is no segment.
            const bool passenger = segment != nullptr && segment->getSegmentTypeId() == 6;
            const std::string desc = segment != nullptr ? segment->getSegmentDesc() : std::string();
            if (rollSkillSave(6, 5, govRating, 0)) {
                addResultLine(passenger ? std::string("Calmly and without any extra fuss, we visited the Spice Hall and "
                                                      "went about our business. No one noticed the extra 'crew member' "
                                                      "who returned with us to our ship.")
                                        : outcomeFormat("Calmly and without any extra fuss, we visited the Spice Hall "
                                                        "and went about our business. No one noticed the %s tucked "
                                                        "among our belongings.",
                                                        desc.c_str()),
                              "", kOutcomeBody);
            } else {
                addResultLine(passenger ? std::string("While we tried our best to concealed the extra 'crew member' who "
                                                      "joined our party in the Spice Hall, enemy agents caught wind of "
                                                      "our deceit.")
                                        : outcomeFormat("While we tried our best to concealed the %s we picked up in "
                                                        "the Spice Hall, enemy agents caught wind of our intent.",
                                                        desc.c_str()),
                              "", kOutcomeBody);
                addResultLine(outcomeFormat("Because we are in friendly territory, our mission has not failed but we "
                                            "have gained less Rep with %s.",
                                            factionName(step->getForFactionId())),
                              "", kOutcomeBody);
                // The gain is wiped and not reduced, so anything repChangeFor held before this
                // point is gone too. The step itself still succeeds, and the opposing side's
                // change is left as it was.
                repChangeFor = 0;
            }
            return true;
        }
        case 66: {
            stepTurns -= 2;
            addResultLine("Our allies at the Spice Hall were more than friendly at the meeting. We accomplished our "
                          "business easily.",
                          "", kOutcomeBody);
            // This walk cannot go through walkCrewForSpirit: it has no cap, and the limit is each
            // member's own maximum, not a fixed 80 or 90. As there, the members are gathered
            // before any of them is changed.
            KVMapShipSprite* figure = shipFigure();
            sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
            std::vector<KVEGameCharacterModel*> members;
            for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr; e = e->next()) {
                if (auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
                    members.push_back(member);
                }
            }
            int n = 0;
            for (KVEGameCharacterModel* member : members) {
                // Members who are already at their maximum are not counted, so n stays 0 for a
                // fully rested crew. The text below relies on that to tell the plural, the single
                // and the nothing-to-recover case apart.
                if (member->getSpirit() < member->getMaxSpirit()) {
                    regionMap->gainCrewSpirit(member->getGameCharacterId(), 100, false);
                    ++n;
                }
            }
            const std::string line =
                n > 1 ? outcomeFormat("Our hosts threw a generous celebration in our honor. Spice and spice-beer flowed "
                                      "and %d crew have recovered full Morale on their generosity.",
                                      n)
                : n == 1 ? std::string("Our hosts threw a generous celebration in our honor. Spice and spice-beer flowed "
                                       "and 1 crew has recovered full Morale on their generosity.")
                         : std::string("While our hosts were liberal with the Spice, our crew is already at maximum "
                                       "Morale.");
            addResultLine(line, "icon_prop_spice.png", kOutcomeGold);
            return true;
        }
        case 51: {
            addResultLine("Our allies at the Spice Hall were more than friendly at the meeting. We accomplished our "
                          "business easily.",
                          "", kOutcomeBody);
            stepTurns -= 2;
            // Cap and gain are drawn once each, so every member raised gets the same amount and
            // the line can quote it. Die results of 3 and 4 give a cap of 4 members and a gain of
            // 9. In a zone of faction 3 the cap does not matter, because the walk then raises
            // everyone below 90.
            const int cap = rollDie(5) + 1;
            const int gain = rollDie(5) + 5;
            const int n = walkCrewForSpirit(cap, gain, zoneFaction == 3);
            const std::string line =
                n > 1    ? outcomeFormat("Our hosts were liberal with the Spice and %d crew have gained +%d Morale on "
                                         "their generosity.",
                                         n, gain)
                : n == 1 ? outcomeFormat("Our hosts were liberal with the Spice and 1 crew has gained +%d Morale on "
                                         "their generosity.",
                                         gain)
                         : std::string("While our hosts were liberal with the Spice, our crew is already at maximum "
                                       "Morale.");
            addResultLine(line, "icon_prop_spice.png", kOutcomeGold);
            return true;
        }
        case 300: {
            usedNegotiate = true;
            // The 16 to 20 turns are added before the save, so both endings quote the total time
            // including them. This is the other way round from the permit cases above.
            stepTurns += outcomeSixteenToTwenty();
            // The id stored in the step can differ from the actionId passed in: several actions
            // are settled through case 300, and the stored 303 or 305 decides on the special terms
            // below.
            const int own = step->getMissionActionId();
            if (rollSkillSave(15, 5, govRating, 0)) {
                addResultLine(outcomeFormat("The diplomatic process ground on for %s, but our assistance proved "
                                            "invaluable.",
                                            outcomeDuration(stepTurns).c_str()),
                              "", kOutcomeBody);
                // The next line prints moneyChange, so the bonus has to be applied before that
                // line is composed.
                addCreditBonus(0.15f);
                addResultLine(outcomeFormat("We received a %s credit bonus from %s for our involvement.",
                                            formatMoney(moneyChange), item.c_str()),
                              "icon_prop_credits.png", kOutcomeGold);
                // Action 303 never costs standing with the opposing side: its change is cleared
                // here and again in the failed branch.
                if (own == 303) {
                    repChangeAgainst = 0;
                }
                // Action 305 passes the step's alternative id to the rumour replacement, and just
                // after a won save. An id of 0 or less means there is nothing to replace.
                if (own == 305 && step->getAltId() > 0) {
                    replaceZoneRumor(step->getAltId());
                }
            } else {
                addResultLine(outcomeFormat("Even with our best efforts, the shifting political terrain turned against "
                                            "%s. We wasted an additional %s.",
                                            item.c_str(), outcomeDuration(stepTurns).c_str()),
                              "", kOutcomeBody);
                const std::string forName = factionName(step->getForFactionId());
                addResultLine(outcomeFormat("The outcome has not done much to help our Reputation with either %s or %s.",
                                            forName.c_str(), factionName(step->getAgainstFactionId())),
                              "", kOutcomeRed);
                // Even a lost save leaves action 303 with a fixed gain of 1 and no loss. The other
                // actions lose 3 or 4 points on both sides, drawn separately, so the two losses
                // may differ. The step is not marked as failed in either case.
                if (own == 303) {
                    repChangeFor = 1;
                    repChangeAgainst = 0;
                } else {
                    repChangeAgainst -= outcomeThreeOrFour();
                    repChangeFor -= outcomeThreeOrFour();
                }
            }
            return true;
        }
        default: return false;
    }
}

// ---- Security checkpoints ----

void KVZoneMissionRun::checkpointLog(const char* text, const char* second)
{
    // The callers pass what happened as the first text and the skill and attribute that were
    // tested as the second. If no entry can be created the log is left alone, and the outcome
    // itself is not affected.
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(currentTurn(), 2, text, second);
    if (entry != nullptr) {
        regionMap->addLogEntry(entry, true);
    }
}

void KVZoneMissionRun::payBribe(float fraction)
{
    // The base is read once, so the sum in the line and the sum charged start from the same
    // figure. There is no test here whether the captain can pay; the caller has to make it with
    // affordsBribeAt before the save is rolled.
    const int base = getBribeBase();
    addResultLine(outcomeFormat("We paid %s credits as a bribe.", formatMoney(missionsteps::bribeAt(base, fraction))),
                  "icon_prop_credits.png", kOutcomeGold);
    // The cast cuts off the fraction of the whole new total, not of the bribe alone. With
    // moneyChange 0, a base of 1005 and a fraction of 0.25, the total of -251.25 becomes -251.
    moneyChange = static_cast<int>(static_cast<float>(moneyChange) - static_cast<float>(base) * fraction);
}

bool KVZoneMissionRun::runCheckpointOutcome(int actionId)
{
    // The range test lets foreign ids leave before anything is read. A new checkpoint action
    // outside 200 to 209 has to be admitted here as well as in the switch, or its case is never
    // reached.
    if (actionId < 200 || actionId > 209) {
        return false;
    }
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    const std::string desc = segment != nullptr ? segment->getSegmentDesc() : std::string();
    const std::string item = missionItem != nullptr ? missionItem->getItemName() : std::string();
    const int itemType = missionItem != nullptr ? missionItem->getItemType() : 0;
    const int govRating = zone != nullptr ? zone->getGovRating() : 0;
    const int lawType = zone != nullptr ? zone->getLawType() : 0;
    const int zoneFaction = zone != nullptr ? zone->getFactionId() : 0;
    // Segment types 6 and 7 move a passenger, and 4 and 5 a prisoner. These two flags choose the
    // wording in most cases below; they do not change the difficulty or the price.
    const bool passengerSegment = segmentType == 6 || segmentType == 7;
    const bool prisonerSegment = segmentType == 4 || segmentType == 5;
    switch (actionId) {
        case 200:
            usedStealth = true;
            // Slipping through unseen costs nothing when it works. Being caught shows the usual
            // price at a checkpoint: the step fails, 3 or 4 points are lost with the opposing
            // side, and the log names the test, here skill 6 as Stealth and attribute 2 as
            // Quickness.
            if (rollSkillSave(6, 2, govRating, 0)) {
                addResultLine(passengerSegment
                                  ? std::string("Some idle chatter and a calm attitude moves us through the security "
                                                "checkpoint without any trouble. No one noticed the extra crew member "
                                                "who returned with us to our ship.")
                                  : outcomeFormat("Some idle chatter and a calm attitude moves us through the security "
                                                  "checkpoint without any trouble, even with the %s tucked among our "
                                                  "belongings.",
                                                  desc.c_str()),
                              "", kOutcomeBody);
            } else {
                addResultLine(outcomeFormat("Caught red-handed at the checkpoint, there is nowhere to run as the "
                                            "security forces have you surrounded. The %s is confiscated.",
                                            desc.c_str()),
                              "", kOutcomeBody);
                stepFailed = true;
                repChangeAgainst -= outcomeThreeOrFour();
                checkpointLog("Spotted at checkpoint during mission", "Mission Test: Stealth Skill and Quickness");
            }
            return true;
        case 201:
        case 208:
        case 209: {
            usedIntimidate = true;
            // The three bribes are one action at different prices. With a bribe base of 2000 the
            // sums are 200, 500 and 1000.
            const float fraction = actionId == 201 ? 0.1f : actionId == 208 ? 0.25f : 0.5f;
            // The money is tested again with the sum the row quoted: a bribe
            // the captain cannot pay is not offered, and the step stays open.
            if (!missionsteps::affordsBribeAt(playerMoney(), getBribeBase(), fraction)) {
                addResultLine(outcomeFormat("We lack the %s credits the bribe needs, so we offered none.",
                                            formatMoney(missionsteps::bribeAt(getBribeBase(), fraction))),
                              "icon_event_warning.png", kOutcomeRed);
                // The return comes before the save, so nothing is rolled, paid or lost. The result
                // is still true, because the action was recognised and has written its line;
                // outcomeApplies is what tells that it did not take effect.
                outcomeApplies = false;
                return true;
            }
            // The largest bribe is also the hardest to place: it is tested against twice the law
            // type. With a law type of 3, actions 201 and 208 face a difficulty of 3 and action
            // 209 one of 6.
            if (rollSkillSave(15, 5, actionId == 209 ? 2 * lawType : lawType, 0)) {
                const char* passengerLine = "Credits are quickly and smoothly exchanged with the security officer "
                                            "running the checkpoint, and she lets your passenger through.";
                const std::string chainedLine = outcomeFormat("Credits are quickly and smoothly exchanged with the "
                                                              "security officer running the checkpoint and they look "
                                                              "aside as you walk the chained %s through.",
                                                              item.c_str());
                const char* prisonerLine = "Credits are quickly and smoothly exchanged with the security officer running "
                                           "the checkpoint, and she lets the prisoner through.";
                // Who or what is being led through is judged in two ways. Actions 201 and 208 go
                // by the segment type, while 209 goes by the item type, where 2 is a passenger and
                // 3 a prisoner. In 208 and 209 whatever is neither gets the line about the chained
                // item.
                if (actionId == 201) {
                    addResultLine(passengerSegment ? std::string(passengerLine)
                                  : prisonerSegment
                                      ? std::string("Credits are quickly and smoothly exchanged with the security "
                                                    "officer running the checkpoint, and she lets your prisoner "
                                                    "through.")
                                      : outcomeFormat("Credits are quickly and smoothly exchanged with the security "
                                                      "officer running the checkpoint and you slide through with the %s "
                                                      "without any trouble.",
                                                      desc.c_str()),
                                  "", kOutcomeBody);
                } else if (actionId == 208) {
                    addResultLine(passengerSegment  ? std::string(passengerLine)
                                  : prisonerSegment ? std::string(prisonerLine)
                                                    : chainedLine,
                                  "", kOutcomeBody);
                } else {
                    // A prisoner let through is told as its twin tells it.
                    addResultLine(itemType == 2   ? std::string(passengerLine)
                                  : itemType == 3 ? std::string(prisonerLine)
                                                  : chainedLine,
                                  "", kOutcomeBody);
                }
                // Credits change hands just when the save is won. A refused bribe costs no money,
                // but it fails the step and costs reputation.
                payBribe(fraction);
            } else {
                // The same split as in the won branch: item type for action 209, segment type for
                // the other two. Both flags have to be settled before the texts below, which share
                // their wording between the three actions.
                const bool passenger = actionId == 209 ? itemType == 2 : passengerSegment;
                const bool prisoner = actionId == 209 ? itemType == 3 : prisonerSegment;
                const std::string named = actionId == 201 ? desc : item;
                // For action 201 passengers and prisoners share the first text. For 208 and 209
                // that text is for passengers, and prisoners get the second. Action 208 with
                // segment type 5 therefore skips the first branch and lands in the second, while
                // action 201 with the same type stops at the first. Anything else is a parcel that
                // gets confiscated.
                if (actionId == 201 ? (passengerSegment || prisonerSegment) : passenger) {
                    addResultLine(outcomeFormat("The bribe is too heavy-handed and the security team descends upon you, "
                                                "quickly separating %s from your crew.",
                                                named.c_str()),
                                  "", kOutcomeBody);
                } else if (actionId != 201 && prisoner) {
                    addResultLine(outcomeFormat("The prisoner in chains simply is too much. The officer cannot look "
                                                "away, regardless of the sum of money. The security team descends with "
                                                "reinforcements piling in, and %s is separated from you and disappears "
                                                "into their ranks.",
                                                item.c_str()),
                                  "", kOutcomeBody);
                } else {
                    addResultLine(outcomeFormat("The security officer at the checkpoint rankles at your offered bribe, "
                                                "and the security team closes in. The %s is confiscated.",
                                                named.c_str()),
                                  "", kOutcomeBody);
                }
                stepFailed = true;
                repChangeAgainst -= outcomeThreeOrFour();
                checkpointLog("Bribe fails to impress during mission", "Mission Test: Negotiate Skill and Charisma");
            }
            return true;
        }
        case 202:
            usedIntimidate = true;
            // Shouting one's way through is tested against the military rating, and it leaves a
            // mark even when it works: 1 point is lost on success, 3 or 4 on failure. The failure
            // also ends the step and is logged.
            if (rollSkillSave(16, 5, zone != nullptr ? zone->getMilitaryRating() : 0, 0)) {
                addResultLine("While there is a tense moment, your strident demands to be allowed to return to your "
                              "Velmorran vessel force the security personnel to back down without a search.",
                              "", kOutcomeBody);
                repChangeAgainst -= 1;
            } else {
                addResultLine("Your increasingly angry demands to be allowed to return to your ship draw the wrong kind "
                              "of attention. As more security forces close in, you're unable to force your way through. "
                              "The package is confiscated.",
                              "", kOutcomeBody);
                stepFailed = true;
                repChangeAgainst -= outcomeThreeOrFour();
                checkpointLog("Failed to cow checkpoint forces during mission",
                              "Mission Test: Intimidate Skill and Charisma");
            }
            return true;
        case 203:
            // The brawl is a diversion that works either way, so neither branch fails the step.
            // The save settles the price: 3 or 4 points for a controlled brawl, or 5 to 8 points
            // and a fight.
            if (rollSkillSave(5, 1, lawType, 0)) {
                addResultLine("A controlled brawl starts in the Spice Hall, but you are able to wrap it up before it "
                              "turns too violent or the security forces resort to drawing their weapons. For a few "
                              "minutes, the entire district is looking your way.",
                              "", kOutcomeBody);
                // The wording follows what is being covered up: a passenger for types 6 and 7, a
                // hand-off for types 2 and 3, and nothing in particular for the rest.
                addResultLine(passengerSegment ? "Unhappy with your conduct, the security officer chews your ear off but "
                                                 "fails to notice our new crew member."
                              : segmentType == 2 || segmentType == 3
                                  ? "Unhappy with your conduct, the security officer chews your ear off but fails to "
                                    "notice the hand-off."
                                  : "Unhappy with your conduct, the security officer chews your ear off but fails to "
                                    "notice anything but his own blandishments.",
                              "", kOutcomeBody);
                repChangeAgainst -= outcomeThreeOrFour();
            } else {
                addResultLine("The brawl in the Spice Hall rapidly spirals out of control. The local crowd surges and "
                              "joins in and then its a swirling, deadly melee.",
                              "", kOutcomeBody);
                addResultLine("Security forces descending from everywhere, but you know your gambit worked.", "", kOutcomeBody);
                repChangeAgainst -= outcomeFiveToEight();
                crewCombatStarted = true;
                combatCrewKind = 1;
                combatEnemyFaction = zoneFaction;
                // The fight begins as kind 1, and half the time the coin turns it into kind 2. The
                // enemy stays the zone's faction in both cases.
                if (coinFlip()) {
                    combatCrewKind = 2;
                }
            }
            return true;
        case 204: {
            // An id of -1 is handled like a missing contact. The action then counts as dealt with
            // but leaves no line, cost or failure behind. Everything below may rely on a real
            // contact.
            if (stepContact == nullptr || stepContact->getId() == -1) {
                return true;
            }
            usedNegotiate = true;
            const std::string name = stepContact->getFullName();
            // This save rests on the contact and not on a crew skill: -1 stands in the skill's
            // place, and the contact's influence is passed as the fourth argument, which is 0 in
            // the other saves here. The log text names the same pair, influence and Charisma.
            if (rollSkillSave(-1, 5, govRating, stepContact->getInfluenceScore())) {
                addResultLine(outcomeFormat("%s is well respected here and the security detail backs off and lets you "
                                            "through without the regular checks.",
                                            name.c_str()),
                              "", kOutcomeBody);
                addResultLine(outcomeFormat("The %s bids you to visit again.", stepContact->getTitle().c_str()), "",
                              kOutcomeBody);
            } else {
                // Things are confiscated and people are arrested. Segment type 2 or item type 1
                // means a thing, named by the segment's description for type 2 and by the item's
                // name otherwise. Any other combination is told as a person.
                if (segmentType == 2 || itemType == 1) {
                    addResultLine(outcomeFormat("The security officer is less impressed than you had hoped by %s. "
                                                "Demanding a full check, they uncover the %s and immediately "
                                                "confiscate it.",
                                                name.c_str(), segmentType == 2 ? desc.c_str() : item.c_str()),
                                  "", kOutcomeBody);
                } else {
                    addResultLine(outcomeFormat("The security officer is less impressed than you had hoped by %s. A "
                                                "thorough check of your party reveals %s, who is arrested immediately.",
                                                name.c_str(), item.c_str()),
                                  "", kOutcomeBody);
                }
                // Failing on a contact's word ends the step and is logged, but it takes no
                // reputation, unlike the other failed attempts to talk or sneak past the
                // checkpoint.
                stepFailed = true;
                checkpointLog("Negotiation at checkpoint failed during mission",
                              "Mission Test: Contact's Influence and Charisma");
            }
            return true;
        }
        case 206:
            // The log text below names this pair as Command and Charisma. A success with forged
            // papers costs neither money nor standing.
            if (rollSkillSave(11, 5, govRating, 0)) {
                addResultLine(outcomeFormat("Well-doctored paperwork and a calm attitude moves us through the security "
                                            "checkpoint without any questions, even with %s hidden among our crew.",
                                            desc.c_str()),
                              "", kOutcomeBody);
            } else {
                addResultLine(outcomeFormat("Something odd about the forged manifest catches the security officer's eye "
                                            "and the papers are reviewed in detail. As the security forces surround "
                                            "you, %s is taken from among your crew.",
                                            desc.c_str()),
                              "", kOutcomeBody);
                stepFailed = true;
                repChangeAgainst -= outcomeThreeOrFour();
                checkpointLog("Forgery attempt caught during mission", "Mission Test: Command and Charisma");
            }
            return true;
        case 207:
            addResultLine(outcomeFormat("Spoiling for a fight by the we reach the %s checkpoint, weapons are drawn "
                                        "without delay. A deadly close-quarters combat begins!",
                                        factionName(zoneFaction)),
                          "", kOutcomeBody);
            addResultLine(outcomeFormat("%s makes ready to run for it.", desc.c_str()), "", kOutcomeBody);
            // There is no save: choosing this action means fighting the zone's faction, at a price
            // of 5 to 8 points before the first shot. The step is not failed here.
            repChangeAgainst -= outcomeFiveToEight();
            crewCombatStarted = true;
            combatCrewKind = 1;
            combatEnemyFaction = zoneFaction;
            // The turns are set and not added to, so whatever the step had gathered so far is
            // replaced by a single turn.
            stepTurns = 1;
            return true;
        case 205: {
            // Waiting needs no save and cannot fail. It costs 16 to 20 turns and 5 percent of the
            // bribe base, and the zone's spice rating decides whether the crew gains or loses
            // spirit meanwhile.
            const int base = getBribeBase();
            if (zone != nullptr && zone->getSpiceRating() > 2) {
                addResultLine("Your crew and officers enjoy the extra time in the Spice Hall while waiting. In the end, "
                              "the local agents come through.",
                              "", kOutcomeBody);
                // With a spice district the wait replaces the turns counted so far, while the
                // branch without one adds the wait to them. A step that stood at 6 turns and draws
                // 18 ends at 18 here and at 24 there.
                stepTurns = outcomeSixteenToTwenty();
                // The waiting fee is taken straight from moneyChange without a line of its own.
                // With a base of 1000 and no money moved so far, the total becomes -50.
                moneyChange = static_cast<int>(static_cast<float>(moneyChange) - static_cast<float>(base) * 0.05f);
                const int cap = rollDie(3) + 1;
                const int gain = rollDie(5) + 5;
                const int n = walkCrewForSpirit(cap, gain, zoneFaction == 3);
                // When nobody qualified for a raise the line is left out, so a crew in high
                // spirits is not told of a gain for 0 members.
                if (n > 0) {
                    addResultLine(outcomeFormat("The extra time on planet-leave added +%d Morale among %d of the crew.",
                                                gain, n),
                                  "icon_prop_duration.png", kOutcomeGold);
                }
            } else {
                addResultLine("Uncomfortable hours are spent stewing on the ship, but eventually the local agents appear "
                              "out of the steam and clang of the Starport.",
                              "", kOutcomeBody);
                stepTurns += outcomeSixteenToTwenty();
                moneyChange = static_cast<int>(static_cast<float>(moneyChange) - static_cast<float>(base) * 0.05f);
                // k is the number of crew and loss the points each is to lose. The turn processor
                // takes them in the other order, amount first, while the line below prints the
                // number of crew first.
                const int k = rollDie(5) + 1;
                const int loss = rollDie(5) + 5;
                if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
                    turns->lowerSpiritOfCrewMembers(loss, k);
                }
                addResultLine(outcomeFormat("Cramped on the ship and without a spice district for entertainment, %d "
                                            "crew lost %d Morale.",
                                            k, loss),
                              "icon_prop_spice.png", kOutcomeGold);
            }
            return true;
        }
        default: return false;
    }
}

// ---- Goods ----

int KVZoneMissionRun::takeGoodsFromStash(int resource, int remaining)
{
    // The result is how many units are still missing after this zone's stashes, so the caller can
    // hand it straight on to the hold. Rows are used up in the order they are read. With 10 units
    // wanted and matching rows of 4 and 9, the first gives 4, the second 6, and 0 is returned.
    CCGGameDb* db = getGameDb();
    sg::SGArray* rows = gamedb::readStashCargos(*db, zone != nullptr ? zone->getId() : -1);
    for (unsigned i = 0; rows != nullptr && i < rows->count() && remaining > 0; ++i) {
        auto* row = dynamic_cast<KVEStashCargoModel*>(rows->objectAtIndex(i));
        if (row == nullptr || row->getCargoTypeId() != resource) {
            continue;
        }
        // The units are those the row holds now: never more are taken.
        const missionsteps::RowTake take = missionsteps::takeFromRow(row->getCargoCount(), row->getCargoCost(), remaining);
        // A used-up row is removed from the database. Otherwise the new count and cost have to be
        // set on the model before the update, which is given the row itself to store.
        if (take.deleteRow) {
            gamedb::deleteStashCargo(*db, row->getId());
        } else {
            row->setCargoCount(take.countLeft);
            row->setCargoCost(take.costLeft);
            gamedb::updateStashCargo(*db, row);
        }
        remaining -= take.taken;
    }
    return remaining;
}

int KVZoneMissionRun::takeGoodsFromHold(int resource, int remaining)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    // Without a figure or a ship the id stays -1 and no rows are read, so the whole amount is
    // returned as still missing. It also means that the loop body runs only when figure is set,
    // which is why it can be used there without another test.
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    sg::SGArray* rows = shipId != -1 ? gamedb::readShipCargos(*db, shipId) : nullptr;
    for (unsigned i = 0; rows != nullptr && i < rows->count() && remaining > 0; ++i) {
        auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(i));
        if (row == nullptr || row->getCargoTypeId() != resource) {
            continue;
        }
        const missionsteps::RowTake take = missionsteps::takeFromRow(row->getCargoCount(), row->getCargoCost(), remaining);
        if (take.deleteRow) {
            gamedb::deleteShipCargo(*db, row->getId());
        } else {
            row->setCargoCount(take.countLeft);
            row->setCargoCost(take.costLeft);
            gamedb::updateShipCargo(*db, row);
        }
        if (take.taken > 0) {
            // Besides the cargo rows, the ship figure keeps a tally of its own. It has to be
            // lowered by the same amount, or it would go on counting goods that have left the
            // hold.
            figure->addToTally(-take.taken);
        }
        remaining -= take.taken;
    }
    return remaining;
}

bool KVZoneMissionRun::runGoodsOutcome(int actionId)
{
    // The resource id for the goods cases is the step's alternative id, so step must be set. As in
    // the other groups, true means that the action id was known, and false leaves the state as it
    // was.
    CCGGameDb* db = getGameDb();
    const int resource = step->getAltId();
    const std::string name = resourceName(resource);
    const int dangerRating = zone != nullptr ? zone->getDangerRating() : 0;
    switch (actionId) {
        case 9:
        case 31: {
            if (segment == nullptr || segment->getId() == -1) {
                return true;
            }
            if (actionId == 31 && mission != nullptr && mission->getMissionType() == 651) {
                repChangeAgainst = rollHalfToFull(12) + 2;
            }
            segmentCounterSet = true;
            stepTurns += rollHalfToFull(4);
            // What is owed is the segment's maximum less what earlier visits delivered, so a
            // delivery can be made in several parts. With a maximum of 20 and a counter of 12, 8
            // units are wanted. If 5 are found, 3 remain, and the counter is stored as 17 for the
            // next visit.
            int remaining = segment->getCounterMax() - segment->getCounter();
            // Moving goods into a cache may draw on the stashes in this zone, and these are used
            // before the hold is touched. Unloading with action 31 takes from the hold alone.
            if (remaining > 0 && actionId == 9) {
                remaining = takeGoodsFromStash(resource, remaining);
            }
            if (remaining > 0) {
                remaining = takeGoodsFromHold(resource, remaining);
            }
            // A counter above its maximum would make the rest negative. Both takes are skipped
            // then, and the clamp lets the case end as complete, with the counter brought back to
            // the maximum.
            remaining = std::max(0, remaining);
            if (remaining == 0) {
                segment->setCounter(segment->getCounterMax());
                gamedb::updateGameMissionSegment(*db, segment);
                if (actionId == 9) {
                    addResultLine(outcomeFormat("We have successfully moved %d units of %s into a secret cache on the "
                                                "surface of this world.",
                                                segment->getCounterMax(), name.c_str()),
                                  resourceIcon(resource), kOutcomeGold);
                    // The draw stands first in the condition, so the generator moves on for every
                    // completed move, even where the mission's type rules an ambush out. Putting
                    // the mission test in front would shift the draws that follow. A partial move
                    // does not reach this point and cannot be ambushed here.
                    if (randomBelow(100) < 20 && mission != nullptr && mission->getMissionType() < 1000) {
                        addResultLine("As our cargo crew exits the hidden stash, we can feel the crosshairs on our "
                                      "back. Suddenly, coming from nowhere an armed band of pirates spring their ambush, "
                                      "slashing and firing!",
                                      "", kOutcomeRed);
                        combatCrewKind = 2;
                        combatEnemyFaction = 0;
                        crewCombatStarted = true;
                    }
                } else {
                    addResultLine(outcomeFormat("We have successfully unloaded %d units of %s to fulfill our promised "
                                                "delivery.",
                                                segment->getCounterMax(), name.c_str()),
                                  resourceIcon(resource), kOutcomeGold);
                    // These two mission types earn extra when the delivery is complete. A draw of
                    // 2 gives 4 + 2 = 6 points of reputation, and the contact's influence change
                    // grows by a fixed 4.
                    if (mission != nullptr && (mission->getMissionType() == 630 || mission->getMissionType() == 631)) {
                        addResultLine("This much-needed delivery to the orbital has increased both our Reputation gains "
                                      "and the Influence gains of our Contact.",
                                      "icon_prop_rumor.png", kOutcomeGold);
                        repChangeFor += 4 + randomBelow(4);
                        influenceChange += 4;
                    }
                }
            } else {
                // Some units are still missing, so the outcome does not apply yet. What was found
                // has already left the hold or the stash, and the counter is saved with it. It has
                // to be set before the line is written, because the line quotes the total
                // delivered so far and not this visit's share.
                outcomeApplies = false;
                segment->setCounter(segment->getCounterMax() - remaining);
                gamedb::updateGameMissionSegment(*db, segment);
                addResultLine(actionId == 9
                                  ? outcomeFormat("In total, we have moved %d units of %s into a secret cache on the "
                                                  "surface of this world.",
                                                  segment->getCounter(), name.c_str())
                                  : outcomeFormat("In total, we have unloaded %d units of %s into the waiting hands of "
                                                  "our allies in order to partially complete this delivery.",
                                                  segment->getCounter(), name.c_str()),
                              resourceIcon(resource), kOutcomeGold);
            }
            return true;
        }
        case 32: {
            const int expected = segment != nullptr ? segment->getCounterMax() : 0;
            // The save decides whether pirates turn up, and nothing else. The stash is claimed in
            // both cases, and its size is drawn separately below.
            if (rollSkillSave(17, 4, 0, 0)) {
                addResultLine("Careful navigation of the wilderness and a stealthy approach to the stash site has kept "
                              "prying eyes off of our recovery operation.",
                              "icon_prop_explorer.png", kOutcomeBody);
            } else {
                addResultLine("Despite our best efforts, a local pirate band has spotted our recovery operation. We make "
                              "quick work of claiming the stash but can't avoid their band swooping in.",
                              "icon_prop_explorer.png", kOutcomeBody);
                combatCrewKind = 2;
                combatEnemyFaction = 0;
                crewCombatStarted = true;
            }
            // The surplus die has a fifth of the expected count as its sides, the shrinkage die a
            // tenth, so a surplus can be larger than a loss. With 50 expected the dice have 10 and
            // 5 sides: results of 7 and 3 give 4 more, 4 and 4 leave it exact, and 1 and 2 give 1
            // less.
            const int more = rollDie(static_cast<int>(static_cast<float>(expected) * 0.2f));
            int delta = more - rollDie(static_cast<int>(static_cast<float>(expected) * 0.1f));
            if (delta > 0) {
                // The smallest difference told is 2, here and in the branch for a loss, so a
                // difference of 1 is widened. The changed figure also goes into the count that is
                // stored: 50 expected and 1 less by the dice becomes a stash of 48.
                delta = std::max(2, delta);
                addResultLine(outcomeFormat("There are %d more units of %s than expected, but everything is in order "
                                            "within the sealed stashed enclosure.",
                                            delta, name.c_str()),
                              "icon_prop_stash.png", kOutcomeBody);
            } else if (delta == 0) {
                addResultLine(outcomeFormat("Everything is exactly as promised -- there are %d units of %s hidden within "
                                            "the sealed stash enclosure.",
                                            expected, name.c_str()),
                              "icon_prop_stash.png", kOutcomeBody);
            } else {
                delta = std::min(-2, delta);
                addResultLine(outcomeFormat("Someone else has been here -- there are %d less units of %s than promised "
                                            "in a recently disturbed stash enclosure.",
                                            -delta, name.c_str()),
                              "icon_prop_stash.png", kOutcomeBody);
            }
            // A stash never holds fewer than no units.
            const int found = std::max(0, expected + delta);
            addResultLine(outcomeFormat("%d units of %s have been added to a local stash.", found, name.c_str()),
                          "icon_prop_mission_package.png", kOutcomeBody);
            // A row is created just for a positive count, so no empty stash is left in the zone's
            // list. The units are entered at a cost of 0 under the mission's faction.
            if (found > 0) {
                KVEStashCargoModel* stash = KVEStashCargoModel::create();
                stash->setMapZoneId(zone != nullptr ? zone->getId() : -1);
                stash->setCargoTypeId(resource);
                stash->setCargoFactionId(mission != nullptr ? mission->getFactionId() : 0);
                stash->setCargoCount(found);
                stash->setCargoCost(0);
                stash->setCreatedTurn(currentTurn());
                gamedb::insertStashCargo(*db, stash);
            }
            return true;
        }
        case 100:
        case 101:
            // The search time is set and not added, so it replaces the turns counted before. A
            // lost save adds 5 to 9 more, which makes 21 to 29 in all. The place is found in the
            // end either way, so the step does not fail.
            stepTurns = outcomeSixteenToTwenty();
            if (rollSkillSave(17, 4, dangerRating, 0)) {
                addResultLine(actionId == 100 ? "You made swift work of locating the hidden stash within the sprawling "
                                                "wilderness."
                                              : "Your mastery of the wilderness made it easy to locate the agents "
                                                "waiting for your contact.",
                              "", kOutcomeBody);
            } else {
                stepTurns += outcomeFiveToNine();
                addResultLine(actionId == 100 ? "The shifting terrain of the wilderness made it difficult to find the "
                                                "buried stash. Missed in your first survey, it took time to discover its "
                                                "position."
                                              : "Some mistakes in the surveying of the wilderness made it difficult to "
                                                "locate the agents who were waiting for your contact.",
                              "", kOutcomeBody);
            }
            return true;
        default: return false;
    }
}

// ---- Fights, their results and assignments ----

void KVZoneMissionRun::flashCharge()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    // The damage is drawn before anything is looked up, so the generator moves on by this die even
    // when there is no ship figure to damage.
    const int damage = rollDie(10) + 5;
    if (figure != nullptr) {
        if (KVEShipDeckCompartmentModel* drive = figure->getHyperwarpDrive()) {
            // Damage stops at 100: a drive at 92 that takes 11 ends at 100. The model is changed
            // first, and the database is then given the value read back from it, so the two agree.
            drive->setComponentDamage(std::min(100, drive->getComponentDamage() + damage));
            gamedb::updateShipDeckCompartmentDamage(*db, drive->getId(), drive->getComponentDamage());
        }
        KVEGameShipModel* ship = figure->getShip();
        KVEShipComponentModel* summary = figure->getShipSummary();
        if (ship != nullptr) {
            // The charge burns a quarter of the jump cost, cut down to whole units, and never more
            // than the tank holds. A jump cost of 30 gives 7, and with 5 units left it burns 5.
            // Without a ship summary the cost counts as 0 and no fuel is used.
            const int quarter = static_cast<int>(0.25 * (summary != nullptr ? summary->getJumpCost() : 0));
            const int fuel = std::max(0, std::min(quarter, ship->getFuel()));
            ship->reduceFuel(fuel);
            gamedb::updateGameShipCombat(*db, ship);
        }
        const int shipId = ship != nullptr ? ship->getId() : -1;
        sg::SGArray* talents = gamedb::readShipTalentsByAction(*db, currentTurn(), 70, shipId);
        for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
            auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
            // The talent is marked as used in this turn. The loop stops at the first match, so if
            // several crew members have the talent, one of them spends it and the others keep
            // theirs.
            if (talent != nullptr && talent->getTalentType() == 399) {
                gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
                break;
            }
        }
    }
    // The step is turned into the plain ship combat of action 7 and saved before the fight is
    // queued. If the stored step is run again, it goes to queueStepShipCombat, and the damage, the
    // fuel and the talent are not charged a second time.
    step->setMissionActionId(7);
    gamedb::updateGameMissionStep(*db, step);
    // The fights are queued as in queueStepShipCombat, but with a last argument of -1 or -2 where
    // that method passes 0. Without an alternative id the die picks -2 on 3 or less and -1
    // otherwise; a fight with an alternative id gets -1.
    if (step->getAltId() > 0) {
        queueBlockShipCombat(step->getAltId(), true, -1);
        crewCombatStarted = true;
        combatAlreadyQueued = true;
        stepTurns = 1;
    } else {
        queueShipCombat(true, rollDie(10) <= 3 ? -2 : -1);
    }
}

// A positive alternative id names a particular fight, which is queued at once. combatAlreadyQueued
// records this, so that the raised crewCombatStarted is not taken for a fight still to be set up.
// Without such an id the general ship combat is queued, and neither flag nor the turns are touched
// here.
void KVZoneMissionRun::queueStepShipCombat()
{
    if (step->getAltId() > 0) {
        queueBlockShipCombat(step->getAltId(), true, 0);
        crewCombatStarted = true;
        combatAlreadyQueued = true;
        stepTurns = 1;
    } else {
        queueShipCombat(true, 0);
    }
}

// There are two answers. handled tells whether the action id belongs to this group and has to be
// looked at first, because an unknown id also returns true. For a known id, false is returned by
// the two actions that start a ship combat, 7 and 33, and true by the others.
bool KVZoneMissionRun::runCombatOutcome(int actionId, bool& handled)
{
    handled = true;
    switch (actionId) {
        case 7: queueStepShipCombat(); return false;
        case 33: flashCharge(); return false;
        case 8:
            if (step->getAltId() > 0) {
                queueBlockCrewCombat(step->getAltId(), true, true);
                crewCombatStarted = true;
                combatAlreadyQueued = true;
                stepTurns = 1;
            } else {
                crewCombatStarted = true;
                popSceneNow = true;
                // The step's alternative count names the kind of crew fight, and 0 or less means
                // the ordinary kind 2. Kinds 4 and 10 bring their own enemy factions, 50 and 51;
                // any other kind fights the step's opposing faction. A step with a count of 4
                // therefore ignores its opposing faction.
                combatCrewKind = step->getAltCount() > 0 ? step->getAltCount() : 2;
                combatEnemyFaction = combatCrewKind == 4    ? 50
                                     : combatCrewKind == 10 ? 51
                                                            : step->getAgainstFactionId();
            }
            return true;
        case 13:
        case 14:
            addResultLine(actionId == 13 ? "We have been victorious in a risky ship-on-ship battle!"
                                         : "We have been victorious in a risky crew combat!",
                          "icon_prop_shipdanger.png", kOutcomeGold);
            // A victory of either kind sets the step to one turn and earns 5 to 8 points with the
            // side served. Defeats are set to 5 to 9 turns and take no reputation here.
            stepTurns = 1;
            repChangeFor += outcomeFiveToEight();
            return true;
        case 15:
            addResultLine("In the merciless twist of the void, we have lost a risky ship-on-ship battle!",
                          "icon_prop_shipdanger.png", kOutcomeRed);
            stepFailed = true;
            stepTurns = outcomeFiveToNine();
            return true;
        case 16:
            addResultLine("In the flash of seconds and steel, we have lost a deadly crew combat!",
                          "icon_prop_shipdanger.png", kOutcomeRed);
            stepTurns = outcomeFiveToNine();
            // A lost crew combat fails the step, except in missions of type 5313. With no mission
            // at all it counts as failed. The flag is assigned and not just raised, so for that
            // type a failure noted earlier would be cleared.
            stepFailed = mission == nullptr || mission->getMissionType() != 5313;
            return true;
        case 18:
            addResultLine("We have successfully completed our task of exploring the surface of this world.",
                          "icon_prop_explorer.png", kOutcomeGold);
            // The turns are set to 0, so reporting the finished exploration takes no time of its
            // own. The completed assignments below do the same.
            stepTurns = 0;
            return true;
        case 19:
        case 20:
        case 21:
        case 23: {
            const char* line =
                actionId == 19 ? "We have completed our Patrol assignment. Our vigilance has guarded its shipping lanes "
                                 "and protected its commercial traffic."
                : actionId == 20 ? "We have completed our Blockade assignment. Our persistent siege of this system has "
                                   "hindered the local forces significantly."
                : actionId == 21 ? "We have completed our Spy assignment. Our careful and secretive surveillance of this "
                                   "system has uncovered the intel we sought."
                                 : "We have completed our Salvage assignment. We've picked over the wreck until we found "
                                   "exactly what we were seeking.";
            addResultLine(line, "icon_prop_checkmark.png", kOutcomeGold);
            stepTurns = 0;
            return true;
        }
        // The returned true carries no meaning for an unknown id; handled is what sends the caller
        // on to another group.
        default: handled = false; return true;
    }
}

// ---- Intel ----

void KVZoneMissionRun::deliverIntel(int actionId)
{
    using missionsteps::IntelKind;
    CCGGameDb* db = getGameDb();
    // The action id is cast straight to the kind, so the values of IntelKind have to stay equal to
    // the action ids of the intel steps. Renumbering one without the other would deliver the wrong
    // kind.
    const IntelKind kind = static_cast<IntelKind>(actionId);
    // The flag and the turns are set before the segment is checked, so they stand even when there
    // is no segment and nothing can be delivered.
    segmentCounterSet = true;
    stepTurns += rollHalfToFull(4);
    if (segment == nullptr || segment->getId() == -1) {
        return;
    }
    const int owed = segment->getCounterMax() - segment->getCounter();
    // The rows are copied into plain records, so the planning works on values and does not touch
    // the models or the database. The rows are kept, because the models are needed again below to
    // store reduced counts.
    std::vector<missionsteps::IntelRecord> records;
    sg::SGArray* rows = gamedb::readGameRecordsByType(*db, kind == IntelKind::Science);
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        if (auto* r = dynamic_cast<KVEGameRecordModel*>(rows->objectAtIndex(i))) {
            records.push_back({r->getId(), r->getFactionId(), r->getConflictId(), r->getRecordCount(),
                               r->getTurnCreated()});
        }
    }
    // planIntelDelivery answers in two ways: the list says what each record has left afterwards,
    // and shortfall receives what could not be covered. It starts at the full amount owed, which
    // is also the right answer if nothing is planned.
    int shortfall = owed;
    const std::vector<missionsteps::IntelUse> uses = missionsteps::planIntelDelivery(
        records, kind, step->getAltId(), mission != nullptr ? mission->getCreatedTurn() : 0, owed, shortfall);
    for (const missionsteps::IntelUse& use : uses) {
        // A record with something left is reduced, and the others are deleted. The plan knows
        // records by id alone, while the update needs the model, so the matching row is searched
        // for; deleting needs just the id.
        if (use.countLeft > 0) {
            for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
                auto* r = dynamic_cast<KVEGameRecordModel*>(rows->objectAtIndex(i));
                if (r != nullptr && r->getId() == use.recordId) {
                    r->setRecordCount(use.countLeft);
                    gamedb::updateGameRecord(*db, r);
                }
            }
        } else {
            gamedb::deleteGameRecord(*db, use.recordId);
        }
    }
    shortfall = std::max(0, shortfall);
    // The phrase brings its own leading space, because the lines below attach it directly to the
    // word Intel. It stays empty for other kinds and for faction intel with an alternative id of
    // -1, and the sentence then closes up without a gap.
    std::string phrase;
    if (kind == IntelKind::Faction && step->getAltId() != -1) {
        phrase = outcomeFormat(" from %s", factionShortName(step->getAltId()));
    } else if (kind == IntelKind::Conflict) {
        KVEGameConflictModel* conflict = gamedb::readGameConflict(*db, step->getAltId());
        const int type = conflict != nullptr && conflict->getId() != -1 ? conflict->getConflictType() : 0;
        // The first name is copied before the second factionShortName call, so the line does not
        // depend on the first pointer outliving that call.
        const std::string forName = factionShortName(step->getForFactionId());
        phrase = outcomeFormat(" about the %s between %s and %s", conflictName(type), forName.c_str(),
                               factionShortName(step->getAgainstFactionId()));
    }
    const bool science = kind == IntelKind::Science;
    const char* icon = science ? "icon_prop_intel_science.png" : "icon_prop_intel.png";
    if (shortfall == 0) {
        segment->setCounter(segment->getCounterMax());
        gamedb::updateGameMissionSegment(*db, segment);
        addResultLine(science ? outcomeFormat("We have successfully delivered %d Scientific Intel to fulfill our "
                                              "promised transmission.",
                                              segment->getCounterMax())
                              : outcomeFormat("We have successfully delivered %d Intel%s to fulfill our promised "
                                              "transmission.",
                                              segment->getCounterMax(), phrase.c_str()),
                      icon, kOutcomeGold);
        // Handing over scientific intel offends nobody. The other kinds cost 3 or 4 points with
        // the opposing side, charged when the promise is fulfilled, so partial deliveries do not
        // add to it.
        if (!science) {
            repChangeAgainst -= outcomeThreeOrFour();
        }
        return;
    }
    // A partial delivery keeps the step open, and the records used for it are already gone, so the
    // counter has to be saved. With a maximum of 10, a counter of 4 and a shortfall of 2, the
    // counter becomes 8. The line then speaks of 8 delivered in total, not of the 4 handed over
    // this time.
    outcomeApplies = false;
    segment->setCounter(segment->getCounterMax() - shortfall);
    gamedb::updateGameMissionSegment(*db, segment);
    addResultLine(science ? outcomeFormat("In total, we have delivered %d Scientific Intel into the waiting hands of our "
                                          "allies in order to partially complete this transmission.",
                                          segment->getCounter())
                          : outcomeFormat("In total, we have delivered %d Intel%s into the waiting hands of our allies "
                                          "in order to partially complete this transmission.",
                                          segment->getCounter(), phrase.c_str()),
                  icon, kOutcomeGold);
}
