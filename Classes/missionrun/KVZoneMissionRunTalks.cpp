// The outcomes of talks and escorts, of ship confrontations and of the
// starport hand-overs: negotiations at the palace or the Spice Hall, escorts
// of negotiators and doctors, threats and bribes to a ship's captain, the
// wait for the authorities and the hidden crate.
#include <algorithm>
#include <string>

#include "db/gamedb/Markets.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/ZoneRumors.h"
#include "host/KVRegionMap.h"
#include "missionrun/KVZoneMissionRun.h"
#include "missions/KVMissionStepRules.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "state/KVMapShipSprite.h"

namespace {

// Shorthand for the run's own fonts. Most lines below use the body font, failures included; gold
// marks credit bonuses and the bribe of action 600, and red is kept for the pox warning.
constexpr const char* kTalkBody = KVZoneMissionRun::kNarrationFont;
constexpr const char* kTalkGold = KVZoneMissionRun::kGainFont;
constexpr const char* kTalkRed = KVZoneMissionRun::kLossFont;

// The draws of the outcomes, each one step of the game's generator.
int talkDraw(int n) { return nextRandomValue() % n; }
int talkThreeOrFour() { return (talkDraw(2) + 1) + 2; }
// A draw of 0 gives 5 and a draw of 3 gives 8.
int talkFiveToEight() { return (talkDraw(4) + 1) + 4; }
int talkFiveToNine() { return talkDraw(5) + 5; }
// The draw of 0 to 4 becomes 1 to 5, and the fixed 15 on top makes it 16 to 20.
int talkSixteenToTwenty() { return (talkDraw(5) + 1) + 5 + 10; }

// One negotiation at the palace or the Spice Hall: its test and its lines.
struct Negotiation {
    // Matched against the action passed to runNegotiationOutcome. The first match decides and
    // returns, so an id may stand in one row only, and an id that has a row here never reaches the
    // switch after the loop.
    int actionId;
    int skillId;
    int attributeId;
    // Handed to rollSkillSave as its last argument: 6 for the two rows that lean on a known
    // friendship, 0 for the rest.
    int bonus;
    bool againstMilitary;  // the second rating of the difficulty: military, or the Spice Hall's
    const char* passLine;  // the zone's faction in place of %s
    // The faction name is passed to panelText for every row, but only the row of 306 has a place
    // for it.
    const char* failLine;  // %s, when there is one, the zone's faction
    // This and logSecond go to checkpointLog after a failed roll; a passed one writes no log.
    const char* logText;
    const char* logSecond;
};

// Rows 302 and 304 make the same test, as do 303 and 306; within each pair the bonus and the texts
// differ. Row 305 has a test of its own and also gets special rewards and penalties in
// runNegotiationOutcome, so those depend on the id and not on this table.
const Negotiation kNegotiations[] = {
    {302, 15, 4, 6, false,
     "Our status as a known friend of %s assists us in concluding a successful and swift negotiation.",
     "The demands on the table from both sides are simply too disparate to be stitched together into a workable "
     "deal. The negotiation falls apart.",
     "Negotiations fall apart and fail in mission", "Mission Test: Negotiate Skill and Wisdom"},
    {303, 14, 5, 6, true,
     "Our forceful and direct demands are bolstered by our status as a known friend of %s, and we are able to "
     "achieve a swift and advantageous result.",
     "Our forceful approach to the negotiation leads to a logjam of competing demands and the negotiation falls "
     "apart.",
     "Commanding presence fails in mission", "Mission Test: Command Skill Charisma"},
    {304, 15, 4, 0, false,
     "The meeting with the %s dignitaries was tense, but we were able to reach compromises on the competing "
     "requirements and reach an agreement.",
     "The demands on the table from both sides are simply too disparate to be stitched together into a workable "
     "deal. The negotiation falls apart over a round of spice beers.",
     "Negotiates fall apart and fail during mission", "Mission Test: Negotiate Skill and Wisdom"},
    {305, 16, 6, 0, true, "Our strong-arm approach cowed the %s dignitaries into giving in to our demands.",
     "Our riskier plan to strong-arm the negotiations blows up in our face and things fall apart almost immediately.",
     "Commanding presence fails during mission", "Command Skill and Charisma"},
    {306, 14, 5, 0, true,
     "Our forceful and direct demands were met with resistance, but through dogged perseverance we achieved an "
     "advantageous result from %s.",
     "Our forceful approach goes nowhere fast, and the %s dignitary becomes stone-faced, willing to drink spice "
     "beer but refusing to budge or compromise. The negotiation falls apart.",
     "Commanding presence failed in mission", "Mission Test: Command Skill and Charisma"},
};

}  // namespace

// Swaps the zone's rumor for a new one of the given type, known to the player's character from the
// start. The old row is deleted before the new one is inserted, so the lookup by zone does not
// find the outdated rumor. Without a zone nothing is changed and no line is shown.
void KVZoneMissionRun::replaceZoneRumor(int rumorType)
{
    if (zone == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    const int zoneId = zone->getId();
    KVERumorZoneModel* old = gamedb::readRumorZoneByZone(*db, zoneId);
    // A model with id -1 counts as no rumor found, just like a null pointer, so neither leads to a
    // delete.
    if (old != nullptr && old->getId() != -1) {
        gamedb::deleteRumorZone(*db, old->getId());
    }
    const int turn = currentTurn();
    KVERumorZoneModel* rumor = KVERumorZoneModel::create();
    rumor->setMapZoneId(zoneId);
    rumor->setRumorType(rumorType);
    rumor->setTurnStarted(turn);
    // Drawn into a local first because C++ does not fix the order in which the operands of a sum
    // are evaluated. With both draws in one expression, the two dice could take their generator
    // values in either order.
    const int first = rollDie(500);
    // The rumor lasts a fixed 500 turns plus both dice: draws of 250 and 100 at turn 1000 let it
    // end at turn 1850.
    rumor->setTurnEnding(turn + first + 500 + rollDie(200));
    rumor->setCharacterKnows(1);
    gamedb::insertRumorZone(*db, rumor);
    // The zone's economy rows are dropped on every replacement, whether or not an earlier rumor
    // existed.
    gamedb::deleteGameZoneEconByMapZone(*db, zoneId);
    addResultLine(zoneRumorText(rumorType, zone->getName()), "icon_prop_rumor.png", kTalkBody);
}

// Adds a share of the bribe base and a random extra to moneyChange, keeping what was already
// there. With a base of 2000, a fraction of 0.1, a draw of 150 and moneyChange at 0, the result is
// 350. The sum is made in float and the cast drops any fraction of a credit. Callers print
// moneyChange right afterwards, so they must call this first.
void KVZoneMissionRun::addCreditBonus(float fraction)
{
    moneyChange = static_cast<int>(fraction * static_cast<float>(getBribeBase()) +
                                   static_cast<float>(randomBelow(400)) + static_cast<float>(moneyChange));
}

// ---- Talks, escorts and the medical errand ----

bool KVZoneMissionRun::runNegotiationOutcome(int actionId)
{
    // A missing zone counts as rating 0 here and in the tests below, so the roll still takes
    // place, at difficulty 0.
    const int govRating = zone != nullptr ? zone->getGovRating() : 0;
    const std::string zoneFaction = factionName(zone != nullptr ? zone->getFactionId() : 0);
    const std::string person = missionItem != nullptr ? missionItem->getItemName() : std::string();
    for (const Negotiation& n : kNegotiations) {
        if (n.actionId != actionId) {
            continue;
        }
        // Set before the roll, so the approach is recorded for passed and failed talks alike.
        // Action 305 sets both flags, while 303 and 306 set neither.
        usedNegotiate = actionId == 302 || actionId == 304 || actionId == 305;
        usedIntimidate = actionId == 305;
        // The second rating follows the row: military for the forceful approaches, spice for the
        // others.
        const int second = zone == nullptr                ? 0
                           : n.againstMilitary ? zone->getMilitaryRating()
                                               : zone->getSpiceRating();
        // The higher of the two ratings is the difficulty: government 3 against military 5 is
        // rolled at 5, so a weak government does not ease talks where the other side is strong.
        if (rollSkillSave(n.skillId, n.attributeId, std::max(govRating, second), n.bonus)) {
            addResultLine(panelText(n.passLine, zoneFaction.c_str()), "", kTalkBody);
            if (actionId == 305) {
                addCreditBonus(0.1f);
                addResultLine(panelText("We received a %s credit bonus from %s for achieving such advantageous terms.",
                                        formatMoney(moneyChange),
                                        contact != nullptr ? contact->getFullName().c_str() : ""),
                              "icon_prop_credits.png", kTalkGold);
                // Action 305 moves the standing by 5 to 8 even when it succeeds, on top of paying
                // the credit bonus.
                repChangeAgainst -= talkFiveToEight();
            } else if (actionId != 302) {
                // Integer division turns the draw of 3 or 4 into 1 or 2. Action 302 is left out,
                // so its success leaves repChangeAgainst as it was.
                repChangeAgainst -= talkThreeOrFour() / 2;
            }
            return true;
        }
        if (actionId == 305) {
            // Overwrites the turns gathered so far instead of adding to them; the other failed
            // talks keep their stepTurns.
            stepTurns = 5;
        }
        addResultLine(panelText(n.failLine, zoneFaction.c_str()), "", kTalkBody);
        // The failure is reported through this flag. The return value stays true, because it only
        // tells that the action id was handled; false is kept for ids found neither in the table
        // nor in the switch.
        stepFailed = true;
        repChangeAgainst -= actionId == 305 ? talkFiveToEight() : talkThreeOrFour();
        checkpointLog(n.logText, n.logSecond);
        return true;
    }
    switch (actionId) {
        // Escorting needs no roll and cannot fail. The actionId is what was chosen, while the kind
        // read below is the action stored in the step itself, and that one decides the
        // consequences.
        case 301: {
            usedNegotiate = true;
            addResultLine(panelText(govRating > 3 ? "We escorted %s to and from the Palace daily during negotiations, "
                                                    "providing a safe haven on our ship."
                                                  : "We escorted %s to and from the meeting location daily during "
                                                    "negotiations, providing a safe haven on our ship each night.",
                                    person.c_str()),
                          "", kTalkBody);
            const int kind = step->getMissionActionId();
            // Escorting in place of a step of kind 303 clears the loss of standing but costs a
            // quarter of the pay: 1001 becomes 750, as the cast drops the fraction.
            if (kind == 303) {
                repChangeAgainst = 0;
                step->setPayment(static_cast<int>(static_cast<float>(step->getPayment()) * 0.75f));
            } else if (kind == 305 && step->getAltId() > 0) {
                replaceZoneRumor(step->getAltId());
            }
            return true;
        }
        // The same trade as above, reduced pay for no loss of standing, but applied whatever kind
        // the step has.
        case 308:
            addResultLine(panelText("We escorted %s to and from the daily medical ward and clinic visits, providing a "
                                    "safe haven on our ship each night.",
                                    person.c_str()),
                          "", kTalkBody);
            repChangeAgainst = 0;
            step->setPayment(static_cast<int>(static_cast<float>(step->getPayment()) * 0.75f));
            return true;
        case 309:
            // Added before the roll, so the 16 to 20 turns are spent on either outcome, and both
            // texts print the total that stepTurns then holds.
            stepTurns += talkSixteenToTwenty();
            if (rollSkillSave(13, 4, zone != nullptr ? zone->getPopulationRating() : 0, 0)) {
                addResultLine(panelText("We visited medical wards and clinics daily, and our hands-on assistance "
                                        "quickly proved invaluable. %s was able to get the needed samples in only %s.",
                                        person.c_str(), formatDuration(stepTurns, false)),
                              "", kTalkBody);
                // Must come before the result line, which prints the moneyChange computed here.
                addCreditBonus(0.15f);
                addResultLine(panelText("We received a %s credit bonus from %s for our good work.",
                                        formatMoney(moneyChange), person.c_str()),
                              "icon_prop_credits.png", kTalkGold);
                repChangeAgainst = 0;
            } else {
                addResultLine(panelText("The medical wards and clinics here are under-staffed and operating with "
                                        "limited resources. Even with our best efforts, %s struggled to get the needed "
                                        "samples and we wasted an additional %s.",
                                        person.c_str(), formatDuration(stepTurns, false)),
                              "", kTalkBody);
                // A failed roll does not set stepFailed: the errand still counts as done, and the
                // price is the lost time, these fixed standing values and the illness.
                repChangeFor = 1;
                repChangeAgainst = 0;
                addResultLine("Our people came too close to the sick and dying. It is guaranteed someone among our crew "
                              "has caught the crimson pox.",
                              "icon_prop_pox.png", kTalkRed);
                // The pointer serves only as a test: the trait is given only when shipFigure()
                // returns a figure.
                if (KVMapShipSprite* figure = shipFigure()) {
                    regionMap->gainNewTrait(nullptr, 100, false);
                }
            }
            return true;
        default: return false;
    }
}

// ---- Ship confrontations ----

void KVZoneMissionRun::queueConfrontationFight()
{
    // Changes the step's action to 7 and saves it before the combat is queued, so the stored step
    // already matches the fight. Shared by the outcomes of 501 and 503 in which the captain
    // attacks.
    step->setMissionActionId(7);
    gamedb::updateGameMissionStep(*getGameDb(), step);
    queueShipCombat(false, 0);
    blockCombatStarted = true;
}

// Resolves a meeting with a ship by fighting (500), threatening (501) or bribing (503). In the
// last two a coin flip comes first, and a captain who turns out to be a loyalist attacks without
// any skill roll. Only 500 returns false; every other id returns true, unknown ones included.
bool KVZoneMissionRun::runConfrontationOutcome(int actionId)
{
    const std::string ship = segment != nullptr ? segment->getSegmentDesc() : std::string();
    const int profession = step->getAltCount();
    // The step's alt count holds the captain's profession plus one, so that zero can mean none: 1
    // reads profession 0, 51 reads profession 50, and 0 or less falls back to the plain title. The
    // upper bound keeps larger values away from professionName.
    const std::string title = profession <= 0 ? std::string("Captain")
                              : profession <= 51 ? std::string(professionName(profession - 1))
                                                 : std::string("ERROR");
    switch (actionId) {
        // Uses queueStepShipCombat instead of the shared helper, shows no line and does not set
        // blockCombatStarted here.
        case 500:
            step->setMissionActionId(7);
            gamedb::updateGameMissionStep(*getGameDb(), step);
            queueStepShipCombat();
            return false;
        case 501:
            usedIntimidate = true;
            if (coinFlip()) {
                addResultLine(panelText("%s is a loyalist and even the slightest threat brought the call for 'battle "
                                        "stations.' No amount of intimidating would have run this %s off.",
                                        ship.c_str(), title.c_str()),
                              "icon_prop_shipdanger.png", kTalkBody);
                queueConfrontationFight();
            } else if (rollSkillSave(16, 6, rollHalfToFull(30), 0)) {
                addResultLine(panelText("Threats of righteous retribution hit home and leave %s cowed. After playing "
                                        "out the ploy and closing to combat range, the %s finally backs down.",
                                        ship.c_str(), title.c_str()),
                              "icon_prop_intimidate.png", kTalkBody);
            } else {
                addResultLine(panelText("Despite threats to total retribution, %s refused to waver. Angered by our "
                                        "tactic, it was only a matter of time before %s gave the order to attack.",
                                        ship.c_str(), title.c_str()),
                              "icon_prop_shipdanger.png", kTalkBody);
                queueConfrontationFight();
            }
            return true;
        case 503: {
            usedIntimidate = true;
            // Half the step's pay, whatever the money in hand: a step that pays
            // 0 or 1 credit costs nothing, though its row quotes the floor sum.
            const int bribe = step->getPayment() / 2;
            if (coinFlip()) {
                addResultLine(panelText("%s is a loyalist and even the slightest offer of a bribe brought the call for "
                                        "'battle stations.' No amount of Credits would have bought this %s off.",
                                        ship.c_str(), title.c_str()),
                              "icon_prop_shipdanger.png", kTalkBody);
                queueConfrontationFight();
            } else if (rollSkillSave(15, 5, rollHalfToFull(20), 0)) {
                addResultLine(panelText("After a tense exchange, we came to an agreement with %s.  The final cost of "
                                        "the bribe was %s.",
                                        ship.c_str(), formatMoney(bribe)),
                              "icon_prop_credits.png", kTalkBody);
                // Paid only when the captain accepts; a refused offer costs no credits but brings
                // the fight. This replaces any earlier moneyChange: a payment of 75 gives a bribe
                // of 37 and a change of -37.
                moneyChange = -bribe;
            } else {
                addResultLine(panelText("Despite our best efforts, %s refused to budge. Infuriated by our smooth talk, "
                                        "it was only a matter of time before the %s gave the order to attack.",
                                        ship.c_str(), title.c_str()),
                              "icon_prop_shipdanger.png", kTalkBody);
                queueConfrontationFight();
            }
            return true;
        }
        default: return true;
    }
}

// ---- Starport hand-overs ----

bool KVZoneMissionRun::runHandOverOutcome(int actionId)
{
    // Without a mission item the type is 0, which selects the wording for goods in both actions;
    // types 2 and 3 get the wording for passengers and prisoners.
    const int itemType = missionItem != nullptr ? missionItem->getItemType() : 0;
    const std::string item = missionItem != nullptr ? missionItem->getItemName() : std::string();
    const std::string desc = segment != nullptr ? segment->getSegmentDesc() : std::string();
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    switch (actionId) {
        case 401: {
            // Doubling the draw gives an even number of extra turns from 10 to 18. It is added
            // before the duration is formatted, so the text shows the full wait.
            stepTurns += 2 * talkFiveToNine();
            // Already negative, -3 or -4. The text prints it with its sign, and it is therefore
            // added to repChangeAgainst below, which moves the value the same way as the
            // subtractions in the other outcomes.
            const int cost = -talkThreeOrFour();
            const std::string waited = formatDuration(stepTurns, false);
            // The test for type 3 with segment type 4 has to stand before the plain type 3, which
            // would otherwise catch it and lose the line about chains. All four texts take the
            // duration first and the item second.
            const char* first =
                itemType == 2 ? "Turtled on our ship, we waited for %s before the local authorities deigned to send a "
                                "security detail to legally take %s into their protection."
                : itemType == 3 && segmentType == 4
                    ? "Turtled on our ship, we waited for %s before the local authorities deigned to send a security "
                      "detail to deliver %s to us in chains."
                : itemType == 3 ? "Turtled on our ship, we waited for %s before the local authorities deigned to send a "
                                  "security detail to transfer %s into our custody."
                                : "Turtled on our ship, we waited for %s before the local authorities deigned to send a "
                                  "security detail to legally accept the delivery of the %s.";
            addResultLine(panelText(first, waited.c_str(), item.c_str()), "", kTalkBody);
            addResultLine(panelText(itemType == 2 || itemType == 3
                                        ? "This delay was safest for %s, but cost us %d Rep in the end."
                                        : "Without plausible deniability, the %s cannot be 'lost' now, but cost us %d "
                                          "Rep in the end.",
                                    item.c_str(), cost),
                          "", kTalkBody);
            repChangeAgainst += cost;
            return true;
        }
        case 600:
            usedIntimidate = true;
            // The zone's law type is the difficulty here. There is no flat bonus, and a missing
            // zone again counts as 0.
            if (rollSkillSave(15, 6, zone != nullptr ? zone->getLawType() : 0, 0)) {
                addResultLine(itemType == 2 ? std::string("Credits are quickly and smoothly exchanged with the merchant "
                                                          "and security and the special crate moves without trouble. "
                                                          "At the right moment, the cramped but safe passenger "
                                                          "emerges.")
                              : itemType == 3
                                  ? std::string("Credits are quickly and smoothly exchanged with the merchant and "
                                                "security and the special crate moves without trouble. At the right "
                                                "moment, the cramped but safe prisoner is dragged out of the box.")
                                  : panelText("Credits are quickly and smoothly exchanged with the merchant and "
                                              "security and the special crate moves without trouble. At the right "
                                              "moment, the false bottom is removed and the %s is extracted.",
                                              desc.c_str()),
                              "", kTalkBody);
                // The sum shown comes from bribeAt and the sum charged is computed separately
                // below. Both use the bribe base and 0.1, so a change to the fraction has to be
                // made in both places.
                addResultLine(panelText("We paid %s credits in bribes along the way.",
                                        formatMoney(missionsteps::bribeAt(getBribeBase(), 0.1f))),
                              "icon_prop_credits.png", kTalkGold);
                // Subtracts from moneyChange instead of replacing it, so earlier amounts survive.
                // With a base of 2000 and nothing gathered before, the result is -200.
                moneyChange = static_cast<int>(static_cast<float>(moneyChange) -
                                               static_cast<float>(getBribeBase()) * 0.1f);
            } else {
                addResultLine(itemType == 2 ? panelText("The bribe is too heavy-handed and the security team descends "
                                                        "upon you, quickly confiscating the crate and the trapped %s.",
                                                        item.c_str())
                              : itemType == 3
                                  ? std::string("Something catches a superior's eye as you pass through the security "
                                                "checkpoint. The security team descends upon you and quickly "
                                                "confiscates the crate and the trapped prisoner.")
                                  : panelText("Something catches a superior's eye at the checkpoint and the security "
                                              "team closes in. The crate is re-scanned and the hidden compartment is "
                                              "revealed, and the %s confiscated.",
                                              desc.c_str()),
                              "", kTalkBody);
                // A failed bribe fails the step and moves the standing by 3 or 4, but takes no
                // credits, since the charge belongs to the passed roll.
                stepFailed = true;
                repChangeAgainst -= talkThreeOrFour();
                checkpointLog("Bribe fails to impress during mission", "Mission Test: Negotiate Skill and Resilience");
            }
            return true;
        default: return false;
    }
}
