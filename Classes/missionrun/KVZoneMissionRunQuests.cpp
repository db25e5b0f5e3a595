// The outcomes of the story quests' own ways: the prince's bounty bargained
// away or the friend betrayed, the raids on the pirates, the tunnel and the
// headquarters, the palace denunciation, the fights in the xeno ruins; the
// arbiter's escort, the trails of the spacer and the smuggler, the secret
// meeting, the enclave and the death warrant.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Zones.h"
#include "missionrun/KVZoneMissionRun.h"
#include "missions/KVMissionStepRules.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryProcessor.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "base/SGDictionary.h"

namespace {

// Aliases of the class's own fonts, so the report lines here follow any change made there:
// narration for what happened, gain for what the player wins or should do next. Setbacks use
// kLossFont directly.
constexpr const char* kQuestBody = KVZoneMissionRun::kNarrationFont;
constexpr const char* kQuestGold = KVZoneMissionRun::kGainFont;
// Used twice in way 1101: as the sum the player must hold before bargaining starts, and as the
// price from which the final cost is worked out.
constexpr int kPrinceBounty = 50000;
constexpr int kBountyLiftedBlock = 118;
constexpr int kBetrayalBlock = 119;
constexpr int kHunterShip = 4;
constexpr const char* kPirateLeader = "Vorrek the Flayer";
constexpr int kArbiterContact = 5004;
// A game state type, not a row of a block table: way 5108 writes it with the value 1 when the
// secret meeting is overheard.
constexpr int kMeetingOverheard = 5127;
constexpr int kWarrantShip = 17;
constexpr int kWarrantShipOfTheHeir = 18;
// A row of Block2, set as the step's win block when the witness dies without a fight. It has the
// same number as action 5323 in the switch below, but the two are separate ids and need not change
// together.
constexpr int kLastWitnessBlock = 5323;
// Key into the table of queued fights. Ways 5320, 5322 and 5323 have no entry of their own there
// and borrow the one of 5321, so a change to that entry alters the fight of all four ways.
constexpr int kWitnessFightWay = 5321;
// The lab's two crew fights are queued straight from raidTheLab and not through the table of quest
// fights, which is why storyDataReferences has to name both rows itself.
constexpr int kLabAlerted = 14;
constexpr int kLabSurprised = 15;
// Game state written when the jamming or the stealthy approach fails. The direct assault, 5409,
// does not write it.
constexpr int kLabAlarmRaised = 5422;
constexpr int kRadevShip = 5;
constexpr int kRadevFlagship = 6;
constexpr int kDuvoriEraEvent = 9036;
constexpr const char* kSpacerTrailLost = "Failed attempt to pick up the spacer's trail";

// A trail of the second block of quests: the test, its lines and the way of
// the next segment it closes.
struct QuestTrail {
    int actionId;
    int skillId;
    int attributeId;
    bool againstSpice;  // the difficulty's second rating: the Spice Hall's, or the military's
    // Charges a quarter of the step's payment before the save is rolled, so the money is gone on a
    // pass and on a failure alike.
    bool bribe;
    const char* passFirst;
    const char* passSecond;
    // A code and not an amount. Any value other than 8 or 2 is read as three or four; with 2 the
    // halving is in whole numbers, so a roll of 3 costs 1 and a roll of 4 costs 2.
    int passRepLoss;  // 4: three or four; 8: five to eight; 2: half of three or four
    const char* failLine;
    bool failTurns;  // five turns on a failure
    // Read like the pass loss but with two outcomes only: 8 means five to eight, anything else
    // three or four.
    int failRepLoss;
    const char* logText;
    const char* logTitle;
    // The action id of the step to delete from the next segment, compared with getMissionActionId
    // and not with the step's own id.
    int pruned;
};

constexpr const char* kSpacerWent =
    "He took passage to a nearby system, and we know the boarding house where he means to stay.";
constexpr const char* kSmugglerStays =
    "She is likely to operating on this system for a while, and we will have a chance to catch her on her ship.";

// Each action id may stand here once, since the lookup keeps the last match. The log titles spell
// out the skill and attribute tested, so a change to the two numbers in a row needs its title
// changed as well: 15 and 5 read "Negotiate Skill and Charisma", 11 and 4 "Electronics Skill and
// Wisdom".
const QuestTrail kQuestTrails[] = {
    {5103, 15, 5, true, true,
     "A few well-greased palms can go a long way. With credits on the table, one spice tender and a starport "
     "dockmaster got talking.",
     kSpacerWent, 4,
     "Our bribes earned us a few sharp looks and nothing more. We have lost the spacer's trail permanently.", false, 4,
     kSpacerTrailLost, "Mission Test: Negotiate Skill and Charisma", 12},
    {5104, 16, 6, false, false,
     "Our strong-arm approach cowed some of the spice tenders and entertainers in the hall to talk. It turns out he "
     "did not stay long here.",
     kSpacerWent, 8,
     "Forcing the issue backfired: local security is tailing us and the spacer's trail has gone cold for good.", true,
     8, kSpacerTrailLost, "Mission Test: Intimidate Skill and Resilience", 12},
    {5105, 11, 4, false, false,
     "From a terminal in the starport, we dug up the spacer's movements and his destination.",
     "He quickly took passage on a merchant ship heading to a nearby system. Luckily, he was forced to write down a "
     "destination address by the dockmaster on duty so we also know the name of the boarding house where we might "
     "find the spacer.",
     4,
     "The record systems were harder to infiltrate than we expected. After a close call with security, the spacer's "
     "trail is lost.",
     true, 4, kSpacerTrailLost, "Mission Test: Electronics Skill and Wisdom", 12},
    {5107, 15, 5, true, true,
     "The smuggler knew we were coming and got away through the starport, but we have her ship's signature.",
     kSmugglerStays, 4, "Our clumsy bribes warned the smuggler, and her trail is lost.", false, 4,
     "Failed attempt to bribe our way to the smuggler", "Mission Test: Negotiate Skill and Charisma", 8},
    {5106, 6, 2, false, false,
     "We were careful and quick, but the smuggler was forewarned and escaped us. We have her ship's signature.",
     kSmugglerStays, 2, "Our movements were too slow and obvious. The smuggler escaped, and her trail is lost.", false,
     4, "Failed attempt to catch the smuggler", "Mission Test: Stealth Skill and Quickness", 8},
};

// The remainder is 0 or 1, so the sum is 0 + 1 + 2 = 3 or 1 + 1 + 2 = 4.
int questThreeOrFour() { return (nextRandomValue() % 2 + 1) + 2; }
// The remainder runs from 0 to 3: 0 gives 0 + 1 + 4 = 5 and 3 gives 3 + 1 + 4 = 8.
int questFiveToEight() { return (nextRandomValue() % 4 + 1) + 4; }

// The crew fights a quest's way queues, in order: the row, whether the
// screen leaves with it, whether its result comes back to the step.
struct QueuedFight {
    int row;
    bool leave;
    bool link;
};

struct QuestFights {
    int actionId;
    std::vector<QueuedFight> fights;
};

// The list is built on the first call and kept for the life of the program, so the references
// handed out from it stay valid. Both the queueing and storyDataReferences read it, which keeps
// the declared rows in step with the rows really fought.
const std::vector<QuestFights>& questFights()
{
    static const std::vector<QuestFights> fights = {
        {1302, {{7, false, true}, {6, false, false}, {5, true, false}}},
        {2002, {{12, false, true}, {11, true, false}}},
        {4202, {{30, true, true}}},
        {4203, {{29, true, true}}},
        {4204, {{31, true, true}}},
        {4205, {{32, true, true}}},
        // The blitz, the enemy base in two waves and the ambush.
        {3105, {{38, true, true}}},
        {3214, {{42, true, true}, {43, false, false}}},
        {3213, {{44, true, true}}},
        // The witness's assassins, the prisoner's ambushes, the spore hive.
        {5321, {{13, false, true}}},
        {8021, {{18, false, true}}},
        {8023, {{18, false, true}}},
        {9033, {{45, false, true}, {46, false, false}, {41, true, false}}},
        // The informant's escape, and his fight.
        {2030, {{39, false, false}}},
        {2037, {{39, false, false}}},
        {2038, {{40, false, false}}},
    };
    return fights;
}

// An action without an entry gets a shared empty list instead of an error, so queueing its fights
// does nothing. The list is static because the function returns a reference.
const std::vector<QueuedFight>& fightsOf(int actionId)
{
    static const std::vector<QueuedFight> none;
    for (const QuestFights& q : questFights()) {
        if (q.actionId == actionId) {
            return q.fights;
        }
    }
    return none;
}

}  // namespace

// Names each block row that the outcomes in this file can set or queue, as pairs of table and row.
// Rows of the quest fights are gathered by the loop, but a row held in a constant has to be added
// to the list by hand.
std::vector<std::pair<std::string, int>> KVZoneMissionRun::storyDataReferences()
{
    std::vector<std::pair<std::string, int>> references = {
        {"Block2", kBountyLiftedBlock},     {"Block2", kBetrayalBlock},         {"BlockShipCombat", kHunterShip},
        {"BlockShipCombat", kWarrantShip}, {"BlockShipCombat", kWarrantShipOfTheHeir},
        {"BlockShipCombat", kRadevShip},   {"BlockShipCombat", kRadevFlagship},
        {"Block2", kLastWitnessBlock},     {"BlockCrewCombat", kLabAlerted},
        {"BlockCrewCombat", kLabSurprised}};
    for (const QuestFights& q : questFights()) {
        for (const QueuedFight& f : q.fights) {
            // Repeats are kept: row 18 serves both 8021 and 8023, and row 39 both 2030 and 2037,
            // so each comes out twice. A caller that needs distinct rows must filter them.
            references.emplace_back("BlockCrewCombat", f.row);
        }
    }
    return references;
}

// Goes through the action's fights in table order, which matters when there are several. For 1302,
// row 7 is queued first and linked to the step, row 6 is inserted after it, and row 5 comes last
// and takes the screen away.
void KVZoneMissionRun::queueStoryFights(int actionId)
{
    for (const QueuedFight& f : fightsOf(actionId)) {
        // A fight that neither leaves nor answers to the step follows the
        // others, or stands on its own beside the step.
        if (f.leave || f.link) {
            queueBlockCrewCombat(f.row, f.leave, f.link);
        } else {
            insertBlockCrewFight(f.row, false);
        }
    }
}

// Plays the outcome of one story action, mostly by filling in the pending changes of the run
// (money, reputation, turns, failure) and adding report lines. The result is false for the ways
// that queue a ship fight and for those that commit the save here, and true for all others,
// including an action this switch does not know.
bool KVZoneMissionRun::runQuestOutcome(int actionId, bool& handled)
{
    // Assumed true at the start and taken back only by the default case, so a new case needs no
    // line of its own for it.
    handled = true;
    switch (actionId) {
        case 1101: {
            // Only with the money on the table: the row is not offered without it.
            if (!missionsteps::affordsSum(playerMoney(), kPrinceBounty)) {
                addResultLine(panelText("We lack the %s credits the Prince demands, so we offered none.",
                                        formatMoney(kPrinceBounty)),
                              "icon_event_warning.png", kLossFont);
                // The refusal still counts as handled, but it returns before the roll, so no
                // money, reputation or win block changes.
                outcomeApplies = false;
                return true;
            }
            usedNegotiate = true;
            const int difficulty = rollHalfToFull(20);
            // The full price stands unless the save is passed. The roll decides the price only:
            // the bounty is lifted either way, since the win block is set after the test.
            int cost = kPrinceBounty;
            if (rollSkillSave(15, 5, difficulty, 0)) {
                KVMapShipSprite* figure = shipFigure();
                KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
                const int charisma = captain != nullptr ? captain->getAttribute(5) : 0;
                cost = static_cast<int>(static_cast<float>(kPrinceBounty) -
                                        (1.0f - static_cast<float>(charisma) / 100.0f) * 5000.0f);
            }
            addResultLine(panelText("The Prince cut a hard bargain, but his coffers need the credits. The final cost of "
                                    "the bribe was %s. He has called off his bounty hunter and dropped the death warrant "
                                    "against our friend.",
                                    formatMoney(cost)),
                          "icon_prop_credits.png", kQuestBody);
            addResultLine("We should return to our friend and his sister with the good news.", "icon_event_good.png",
                          kQuestGold);
            // Set and not added, so it replaces any amount the step had pending. A cost of 48,000
            // becomes a change of -48,000.
            moneyChange = -cost;
            repChangeAgainst -= rollHalfToFull(10);
            step->setWinBlockId(kBountyLiftedBlock);
            return true;
        }
        case 1102:
            addResultLine("The Prince is pleased with our pragmatism. We are to bring our friend aboard and hand him to "
                          "the bounty hunter waiting in orbit, for a pay of $30,000.",
                          "icon_prop_credits.png", kQuestBody);
            addResultLine("We should return and work on tricking our friend into coming aboard.", "icon_event_good.png",
                          kQuestGold);
            step->setWinBlockId(kBetrayalBlock);
            // Assigned where most ways add or subtract, so whatever was pending on this side is
            // dropped. The value is positive: the Prince's side gains from the betrayal.
            repChangeAgainst = rollHalfToFull(12);
            return true;
        case 1103: queueBlockShipCombat(kHunterShip, true, 0); return false;
        // No fight is queued by row here. The way fills in the fight's kind, leader and enemy
        // faction and asks for the scene to be popped. Without a zone the enemy faction is 0.
        case 1203:
            addResultLine("Exploiting the pirates' lax security, our strike teams are near the main compound before the "
                          "fighting starts.",
                          "", kQuestBody);
            repChangeAgainst -= questFiveToEight();
            crewCombatStarted = true;
            combatCrewKind = 2;
            combatLeaderName = kPirateLeader;
            combatEnemyFaction = zone != nullptr ? zone->getFactionId() : 0;
            popSceneNow = true;
            stepTurns = 1;
            return true;
        // The fights are kept with the save before the screen goes.
        case 1302:
        case 2002:
            queueStoryFights(actionId);
            // Must come after the queueing, so that the save already holds the fights when the
            // false result is returned.
            commitSave();
            return false;
        case 4054: {
            // The harder of the zone's two ratings counts: government 3 and military 6 give a
            // difficulty of 6. Without a zone both are 0.
            const int difficulty = std::max(zone != nullptr ? zone->getGovRating() : 0,
                                            zone != nullptr ? zone->getMilitaryRating() : 0);
            if (rollSkillSave(14, 4, difficulty, 0)) {
                addResultLine("Our public condemnation of the merchant draws a crowd, and the attention of his many "
                              "enemies.",
                              "", kQuestBody);
                addResultLine("The trade minister promises us that the merchant will soon lose his titles and his "
                              "wealth.",
                              "", kQuestBody);
                stepTurns = 3;
            } else {
                stepTurns = 5;
                addResultLine("Officials and a large security detail usher us out of the palace. The merchant's "
                              "influence is greater than we thought.",
                              "", kQuestBody);
                // Marks the step as failed; the lost reputation and the log entry belong to this
                // branch only. A pass takes 3 turns, a failure 5.
                stepFailed = true;
                repChangeAgainst -= questThreeOrFour();
                checkpointLog("Failed attempt to pick up the merchant's trail", "Mission Test: Command Skill and Wisdom");
            }
            return true;
        }
        case 4202:
        case 4203:
        case 4204:
        // Each of these four has a single fight in the table, which both takes the screen away and
        // reports back to the step.
        case 4205: queueStoryFights(actionId); return true;
        case 5003:
        case 5004: escortArbiter(actionId); return true;
        case 5006:
            addResultLine("As promised, we returned the arbiter safely to her home court.", "icon_prop_rep.png",
                          kQuestBody);
            repChangeFor += 4;
            return true;
        case 5103:
        case 5104:
        case 5105:
        case 5106:
        case 5107: followQuestTrail(actionId); return true;
        case 5108:
            // Set before the roll, so the attempt counts as stealth even when the guards notice
            // it.
            usedStealth = true;
            if (rollSkillSave(6, 5,
                              std::max(zone != nullptr ? zone->getGovRating() : 0,
                                       zone != nullptr ? zone->getMilitaryRating() : 0),
                              0)) {
                addResultLine("We met the noblewoman in secret in a side wing of the palace, though her escort never "
                              "strayed far.",
                              "", kQuestBody);
            } else {
                addResultLine("Her father's guard thwarted our attempts at secrecy. The walls of the palace had ears.",
                              "", kQuestBody);
                // Being overheard does not fail the step. It leaves a game state behind and the
                // outcome is otherwise the same as that of a quiet meeting.
                getGameDb()->insertGameState(kMeetingOverheard, 1);
            }
            return true;
        case 5122:
        case 5123:
        case 5124: infiltrateEnclave(actionId); return true;
        case 5131:
            // The mission type picks the opponent: 5317 meets the heir's ship, row 18, and any
            // other type, or no mission at all, meets row 17.
            queueBlockShipCombat(mission != nullptr && mission->getMissionType() == 5317 ? kWarrantShipOfTheHeir
                                                                                         : kWarrantShip,
                                 true, 0);
            return false;
        case 5320:
        case 5321:
        case 5322:
        case 5323:
        case 5324: handOverWitness(actionId); return true;
        case 5405:
            addResultLine("The indie spice tender quickly arranges a room.", "icon_event_good.png", kQuestBody);
            return true;
        case 5407:
        case 5408:
        case 5409: raidTheLab(actionId); return true;
        case 5415:
        case 5416:
            addResultLine(actionId == 5415 ? "The transfer to the Academy's medical facility is rough on the patient's "
                                             "health, but his will to live holds."
                                           : "The transfer to the grav medical facility is rough on the patient's "
                                             "health, but his will to live holds.",
                          "icon_event_good.png", kQuestBody);
            return true;
        case 6022: installOfficial(); return true;
        case 6027:
            addResultLine("Our manifest, crew, cargo and passenger name have all been handed over to the dockmaster.",
                          "icon_prop_missions.png", kQuestGold);
            return true;
        case 6603:
        case 6604: queueBlockShipCombat(actionId == 6603 ? kRadevShip : kRadevFlagship, true, 0); return false;
        case 8021:
        case 8023: {
            const bool lab = actionId == 8023;
            // Starts as true so that a failed save leads straight to the ambush. A passed save
            // shows the officers' help first and then leaves the ambush to a coin flip, so good
            // work lowers the risk without removing it.
            bool ambush = true;
            if (rollSkillSave(5, 4, 0, 0)) {
                addResultLine(lab ? "The officers on duty at the lab's entrance quickly call for reinforcements when "
                                    "they realize who we are escorting."
                                  : "The officers on duty at the security checkpoint react promptly and call in "
                                    "reinforcements as we arrive. The terse meeting is to the point, but our business "
                                    "is completed.",
                              "icon_prop_shipdanger.png", kQuestBody);
                ambush = coinFlip();
            }
            if (ambush) {
                addResultLine(lab ? "In the scarce moments as we prepare to hand off the prisoner, the Radev strike. "
                                    "The armed band of revolutionaries pile out of an alleyway, slashing and firing."
                                  : "As soon as we have the prisoner in custody, we can feel the crosshairs on our back. "
                                    "Suddenly, coming from nowhere an armed band of Radev pour out of an alleyway, "
                                    "slashing and firing.",
                              "", kQuestBody);
                crewCombatStarted = true;
                queueStoryFights(actionId);
            }
            return true;
        }
        case 9033:
            // The cast gives null when the turn processor is of another kind, and the era event is
            // then skipped while the fights go ahead. The event is applied before commitSave at
            // the end of this case, so it comes ahead of the save along with the queued fights.
            if (auto* story = dynamic_cast<KVTurnStoryProcessor*>(regionMap->getTurnProcessor())) {
                story->applyPostCode(kDuvoriEraEvent, 0);
            }
            crewCombatStarted = true;
            queueStoryFights(actionId);
            // Tells the rest of the run that the fights are in the queue already. The raids on the
            // lab set the same flag after queueing by themselves.
            combatAlreadyQueued = true;
            commitSave();
            return false;
        default: handled = false; return true;
    }
}

// Settles the five ways of giving up the witness. Four of them can end in the same assassins'
// fight, and the game states record which way things went; 5324 is the patron's celebration and
// falls to the default case. The caller must therefore pass only 5320 to 5324, as any other id
// would be treated as the celebration.
void KVZoneMissionRun::handOverWitness(int actionId)
{
    CCGGameDb* db = getGameDb();
    const char* melee = "Melee erupts at the edge of the security team in the middle of the hand-off, and trained "
                        "killers lunge for the witness.";
    const char* charge = "The rival's operatives charge straight at us.";
    const char* regardless = "Whatever comes of this fight, the mission succeeds: the rival's position in the legal "
                             "battle is damaged.";
    // Starts the shared fight under the key 5321 whichever way was taken, because the other ways
    // have no entry in the table and would queue nothing under their own id.
    const auto fight = [this]() {
        crewCombatStarted = true;
        queueStoryFights(kWitnessFightWay);
    };
    const auto state = [db](int type) { db->insertGameState(type, 1); };
    const int difficulty = std::max(zone != nullptr ? zone->getMilitaryRating() : 0,
                                    zone != nullptr ? zone->getGovRating() : 0);
    switch (actionId) {
        case 5320:
            addResultLine("We push the nervous witness into the care of the smaller starport security team.", "",
                          kQuestBody);
            state(5349);
            // Half the time the killers strike during the hand-off and the player fights.
            // Otherwise the witness dies out of sight: no fight is queued, both sides' reputation
            // drops and the win block is set here.
            if (coinFlip()) {
                addResultLine(melee, "", kQuestBody);
                state(5351);
                fight();
            } else {
                addResultLine("The final witness and his bodyguard leave for the security checkpoint. Before we make it "
                              "back to our ship, ringing shots and screams of battle can be heard.",
                              "", kQuestBody);
                addResultLine("Word comes that the security team was ambushed and wiped out. The witness is dead.", "",
                              kQuestBody);
                addResultLine("Our refusal to deliver him to the designated checkpoint has damaged our patron's case.",
                              "", kAsideFont);
                repChangeAgainst -= rollHalfToFull(10);
                repChangeFor -= rollHalfToFull(8);
                step->setWinBlockId(kLastWitnessBlock);
            }
            return;
        case 5321:
            addResultLine("We marched the witness to the designated checkpoint, and every step of the way felt like a "
                          "betrayal.",
                          "", kQuestBody);
            addResultLine(melee, "", kQuestBody);
            state(5348);
            state(5351);
            fight();
            return;
        case 5322: {
            usedIntimidate = true;
            const bool passed = rollSkillSave(16, 6, difficulty, 0);
            repChangeAgainst += rollHalfToFull(4);
            // The save changes only how much the patron's side gains, from a roll on 8 or on 4.
            // The fight and the two game states follow in either case.
            repChangeFor += passed ? rollHalfToFull(8) : rollHalfToFull(4);
            addResultLine("We marched the witness to the checkpoint, and the assassins struck in the middle of the "
                          "hand-off.",
                          "", kQuestBody);
            addResultLine("Regardless of whether we win or lose this fight, the mission will be a success. In the best "
                          "case, we defeat the assassins and protect our own.",
                          "", kAsideFont);
            state(5348);
            state(5351);
            fight();
            return;
        }
        case 5323:
            if (rollSkillSave(5, 4, difficulty, 0)) {
                addResultLine("We made a show of defending the witness while we fell back, and he was cut down.", "",
                              kQuestBody);
                repChangeAgainst -= rollHalfToFull(8);
                state(5350);
                // Reached only after a passed save. Values 0 to 29 bring the rival's charge, about
                // three times in ten; from 30 up the matter ends without a fight and the win block
                // is set directly.
                if (randomBelow(100) < 30) {
                    addResultLine(charge, "", kQuestBody);
                    addResultLine(regardless, "", kAsideFont);
                    state(5349);
                    fight();
                } else {
                    addResultLine("The last witness lays dead.", "", kQuestBody);
                    step->setWinBlockId(kLastWitnessBlock);
                }
            } else {
                addResultLine("We fell back into a defensive formation and dropped the witness, who was cut down.", "",
                              kQuestBody);
                addResultLine(charge, "", kQuestBody);
                addResultLine(regardless, "", kAsideFont);
                fight();
                state(5349);
                state(5350);
                repChangeAgainst -= rollHalfToFull(8);
                // Only the failed save costs reputation with the patron too. The passed one, a
                // convincing show of defence, takes it from the other side alone.
                repChangeFor -= rollHalfToFull(8);
            }
            return;
        default: {
            // Added to the turns the step already has, unlike the ways that set a fixed number.
            stepTurns += 6;
            // Both sides move by 20 plus a small roll, drawn separately, so the loss on one side
            // and the gain on the other need not match.
            repChangeAgainst -= 20 + randomBelow(5);
            repChangeFor += 20 + randomBelow(5);
            addResultLine("Our patron held a raucous celebration for our officers and crew, and the days passed in a "
                          "haze of spice.",
                          "", kQuestBody);
            // Limit and amount are rolled once before the loop, so each member raised gets the
            // same gain and the report line can quote it for all of them.
            const int limit = rollDie(5) + 15;
            const int amount = rollDie(5) + 5;
            KVMapShipSprite* figure = shipFigure();
            sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
            int count = 0;
            // Stops at the end of the crew or once the limit is reached. Without a ship figure or
            // a crew list the loop does not run.
            for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr && count < limit;
                 e = e->next()) {
                auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject());
                // Members already at full spirit are passed over without being counted, so they
                // use up none of the limit. With a limit of 17 and 10 full members met on the way,
                // 17 others can still be raised.
                if (member != nullptr && member->getSpirit() < member->getMaxSpirit()) {
                    regionMap->gainCrewSpirit(member->getGameCharacterId(), amount, false);
                    ++count;
                }
            }
            addResultLine(count > 0 ? panelText("%d crew gained +%d Morale on our patron's generosity.", count, amount)
                                    : std::string("Our crew is already at maximum Morale."),
                          "icon_prop_spice.png", kQuestGold);
            return;
        }
    }
}

// Three approaches to one fight. The direct assault rolls no skill, while jamming and stealth do,
// and their result decides whether the crew meets the surprised or the alerted defenders. The
// fight is queued on each path, so the caller has nothing left to queue.
void KVZoneMissionRun::raidTheLab(int actionId)
{
    if (actionId == 5409) {
        // The roll picks the report line only: 26 to 99 gives the good one, 0 to 25 the bad one.
        // Both lead to the same alerted defenders.
        if (randomBelow(100) > 25) {
            addResultLine("With weapons hot, our combat team charges the landing field and catches their defenses off "
                          "guard. No one will escape the lab today! ",
                          "icon_event_good.png", kQuestGold);
        } else {
            addResultLine("With weapons hot, our combat team charges the landing field. An unseen spotter must have "
                          "given away our approach because they are ready for us!",
                          "icon_event_warning.png", kLossFont);
        }
        crewCombatStarted = true;
        queueBlockCrewCombat(kLabAlerted, false, false);
        combatAlreadyQueued = true;
        return;
    }
    const bool jamming = actionId == 5407;
    // Keeps a flag that was set earlier and adds to it for the stealthy approach; jamming does not
    // count as stealth.
    usedStealth = usedStealth || !jamming;
    crewCombatStarted = true;
    combatAlreadyQueued = true;
    const int difficulty = rollHalfToFull(10);
    // Jamming tests skill 11 with attribute 2, the infiltration skill 6 with attribute 4, both
    // against the same rolled difficulty.
    if (rollSkillSave(jamming ? 11 : 6, jamming ? 2 : 4, difficulty, 0)) {
        repChangeAgainst -= rollHalfToFull(8);
        addResultLine(jamming ? "Heavy jamming knocked out their outer sensors and allowed our team to reach the landing "
                                "field before being spotted. No one will escape the lab now."
                              : "Intermittent patrols allowed our small team to slip through the perimeter and onto the "
                                "landing field before being spotted. No one will escape the lab now.",
                      "icon_event_good.png", kQuestGold);
        queueBlockCrewCombat(kLabSurprised, false, false);
    } else {
        addResultLine(jamming ? "Whoever is running the sensory network at the lab caught on to our interference "
                                "immediately. As warning klaxons break the silence the landing field is a flurry of "
                                "activity. Our best chance is a direct assault!"
                              : "Our infiltration team nearly reached the landing field, but an unseen spotter gave away "
                                "our approach. As warning klaxons break the silence the landing field is a flurry of "
                                "activity. Our best chance is a direct assault!",
                      "icon_event_warning.png", kLossFont);
        // The raised alarm outlasts this step as a game state. It goes with the harder fight, so
        // the two lines belong together.
        getGameDb()->insertGameState(kLabAlarmRaised, 1);
        queueBlockCrewCombat(kLabAlerted, false, false);
    }
}

// Writes the log entry first and then makes the official a contact. The two are not tied together:
// when the contact cannot be made, the entry in the captain's log stays.
void KVZoneMissionRun::installOfficial()
{
    CCGGameDb* db = getGameDb();
    usedNegotiate = true;
    const std::string name = missionItem != nullptr ? missionItem->getItemName() : std::string();
    const int type = mission != nullptr ? mission->getMissionType() : 0;
    // Only 6020 and 6021 carry a title; any other mission type leaves it empty. The contact type
    // beside it splits differently: 6021 gets 55 and all the rest 56.
    const char* title = type == 6020 ? "Emissary" : type == 6021 ? "Commander" : "";
    const int contactType = type == 6021 ? 55 : 56;
    const int nameKind = missionItem != nullptr && missionItem->getLegal() == 7 ? 0 : 1;
    KVEMapZoneModel* place = gamedb::readMapZone(*db, regionMap->getCurrentZoneId());
    // A missing zone shows as null or as a model with id -1. Both must be ruled out here, as the
    // log text and the new contact use the zone's name and id.
    if (place == nullptr || place->getId() == -1) {
        sg::SGLog("The official's zone %d is missing: no contact made", regionMap->getCurrentZoneId());
        return;
    }
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setGameTurn(currentTurn());
    entry->setEntryTypeId(21);
    entry->setLogEntry(panelText("We have helped install %s %s at %s to support the United Coalitions aims.", title,
                                 name.c_str(), place->getName().c_str()));
    gamedb::insertCaptainsLog(*db, entry);
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    // Without a turn processor the id stays -1, and the test for a positive id below then sends
    // this down the same path as a contact that failed to be made.
    const int made = turns != nullptr ? turns->createContact(contactType, 12, place->getId(), name, nameKind) : -1;
    KVEGameContactModel* official = made > 0 ? gamedb::readGameContact(*db, made) : nullptr;
    if (official == nullptr || official->getId() == -1) {
        sg::SGLog("The official %s could not be made a contact", name.c_str());
        return;
    }
    // The new contact is read back, given its starting values and written again. Without the
    // update that follows, these three values would exist only in memory.
    official->setCharacterKnows(1);
    official->setInfluenceScore(40);
    official->setContactRep(12);
    gamedb::updateGameContact(*db, official);
}

// Settles both escorts, the full entourage of 5003 and the light one of 5004. The princess's
// personal displeasure comes with either and after a passed save too; the save mainly changes how
// much the arbiter's side gains.
void KVZoneMissionRun::escortArbiter(int actionId)
{
    CCGGameDb* db = getGameDb();
    const bool full = actionId == 5003;
    usedNegotiate = usedNegotiate || full;
    const int contactId = gamedb::lookupGameContactByStoryId(*db, kArbiterContact);
    // A lookup that finds no contact leaves this null. The escort still plays out in full, and
    // only the personal loss is skipped and noted in the log.
    KVEGameContactModel* princess = contactId > 0 ? gamedb::readGameContact(*db, contactId) : nullptr;
    const int difficulty = rollHalfToFull(20);
    // The full entourage negotiates with skill 15 and attribute 5, the light escort commands with
    // skill 14 and attribute 4.
    const bool passed = full ? rollSkillSave(15, 5, difficulty, 0) : rollSkillSave(14, 4, difficulty, 0);
    addResultLine(full ? (passed ? "In full entourage we stood behind the arbiter at every meeting with the princess, "
                                   "and our open support carried the day."
                                 : "In full entourage we stood behind the arbiter, but our efforts did not help her "
                                   "case with the princess.")
                       : (passed ? "Our light escort kept the arbiter safe to the letter of the contract, and her "
                                   "meetings with the princess went smoothly."
                                 : "Our light escort kept the arbiter safe, but we trod upon a few toes at the "
                                   "princess's court."),
                  "icon_prop_rep.png", kQuestBody);
    // For the full entourage the save does not matter: a roll of 5 costs 5 + 4 = 9. The light
    // escort loses its roll plus 1 after a pass and a flat 3 after a failure.
    const int loss = full ? rollHalfToFull(6) + 4 : passed ? rollHalfToFull(2) + 1 : 3;
    // Both texts hold exactly one number, filled by the same argument, so a reworded version has
    // to keep its single %d.
    addResultLine(panelText(full ? "The princess was not impressed, and we lost %d Reputation with her personally."
                                 : "The princess found even our light presence inimical, and we lost %d Reputation "
                                   "with her personally.",
                            loss),
                  "icon_prop_rep_bad.png", kQuestBody);
    repChangeFor += full ? (passed ? rollHalfToFull(10) : rollHalfToFull(4)) : (passed ? rollHalfToFull(4)
                                                                                       : rollHalfToFull(2));
    // The size of the escort sets this loss, not the result of the save.
    repChangeAgainst -= full ? rollHalfToFull(10) : rollHalfToFull(4);
    if (princess != nullptr && princess->getId() != -1) {
        princess->reduceContactRep(loss);
        gamedb::updateGameContact(*db, princess);
    } else {
        sg::SGLog("The story contact %d is missing: no personal reputation lost", kArbiterContact);
    }
    stepTurns = 10;
}

// Runs one row of the trail table: charges the bribe, rolls the save, reports, and then removes
// the step this trail closes. A failure marks the step as failed but does not stop the removal.
void KVZoneMissionRun::followQuestTrail(int actionId)
{
    const QuestTrail* found = nullptr;
    for (const QuestTrail& t : kQuestTrails) {
        if (t.actionId == actionId) {
            found = &t;
        }
    }
    // Relies on the lookup having found a row. That holds because the switch sends only 5103 to
    // 5107 here and each of them stands in the table.
    const QuestTrail& t = *found;
    usedIntimidate = usedIntimidate || t.bribe || actionId == 5104;
    usedStealth = usedStealth || actionId == 5106;
    if (t.bribe) {
        // Adds to the money change already pending instead of replacing it. With nothing pending
        // and a payment of 12,000 the change is 0 - 3,000 = -3,000; the cast then drops any
        // fraction.
        moneyChange = static_cast<int>(static_cast<float>(moneyChange) - static_cast<float>(step->getPayment()) * 0.25f);
    }
    // The row chooses which rating competes with the government's, and the higher one becomes the
    // difficulty. Government 3 and spice 7 give 7 for a trail against the Spice Hall.
    const int second = zone == nullptr ? 0 : t.againstSpice ? zone->getSpiceRating() : zone->getMilitaryRating();
    if (rollSkillSave(t.skillId, t.attributeId, std::max(zone != nullptr ? zone->getGovRating() : 0, second), 0)) {
        addResultLine(t.passFirst, "", kQuestBody);
        addResultLine(t.passSecond, "", kQuestBody);
        repChangeAgainst -= t.passRepLoss == 8 ? questFiveToEight()
                            : t.passRepLoss == 2 ? questThreeOrFour() / 2
                                                 : questThreeOrFour();
    } else {
        if (t.failTurns) {
            // Rows without this flag leave the step's turns as they were.
            stepTurns = 5;
        }
        addResultLine(t.failLine, "", kQuestBody);
        stepFailed = true;
        repChangeAgainst -= t.failRepLoss == 8 ? questFiveToEight() : questThreeOrFour();
        checkpointLog(t.logText, t.logTitle);
    }
    // The way of the next segment this trail closes, whatever it gave.
    CCGGameDb* db = getGameDb();
    // Looks one segment ahead of the current step within the same mission. A null list is allowed
    // and ends the loop at once, so a trail with nothing after it prunes nothing.
    sg::SGArray* next = gamedb::readGameMissionStepSegment(*db, step->getMissionId(), step->getMissionSegmentId() + 1);
    for (unsigned i = 0; next != nullptr && i < next->count(); ++i) {
        auto* other = dynamic_cast<KVEGameMissionStepModel*>(next->objectAtIndex(i));
        // Removes the first step with the matching action and stops, so a second step with the
        // same action would survive. Leaving the loop also avoids going on through a list whose
        // step has just been deleted.
        if (other != nullptr && other->getMissionActionId() == t.pruned) {
            gamedb::deleteGameMissionStep(*db, other->getId());
            break;
        }
    }
}

// A passed save has two endings: a clean exit that returns early, or an ambush. A failed save
// leads only to the ambush, and both ambushes share the closing lines that turn the step into a
// fight.
void KVZoneMissionRun::infiltrateEnclave(int actionId)
{
    // Chosen before the roll because the passed and the failed branch both open with it: the team
    // gets in either way, and the save bears on getting out.
    const char* text =
        actionId == 5122 ? "Security patrols were tight, but our small team slipped past them and infiltrated the "
                           "Dazirur Enclave. Late at night, we luckily did not encounter any Zudurid Irizaridarads."
        : actionId == 5123 ? "A faulty access terminal at a power station on the north side of the Dazirur Enclave "
                             "proved a weak spot. From there, we were able to access some of the hospital records "
                             "transmissions."
                           : "Asking around to find a staffer took some time, but once we cornered him, he was too "
                             "terrified to hold out against our line of questioning.";
    usedStealth = usedStealth || actionId == 5122;
    if (actionId == 5124) {
        usedIntimidate = true;
        stepTurns += 5;
    }
    // The pairs tested are 6 and 2 for the patrols, 11 and 4 for the terminal, 16 and 1 for the
    // questioning. Skill and attribute are chosen on separate lines and must be kept matched.
    const int skill = actionId == 5122 ? 6 : actionId == 5123 ? 11 : 16;
    const int attribute = actionId == 5122 ? 2 : actionId == 5123 ? 4 : 1;
    const int difficulty = rollHalfToFull(10);
    const std::string guards = factionShortName(zone != nullptr ? zone->getFactionId() : 0);
    if (rollSkillSave(skill, attribute, difficulty, 0)) {
        repChangeAgainst -= rollHalfToFull(8);
        addResultLine(text, "icon_event_good.png", kQuestGold);
        // Values 40 to 99 end it here with no fight, about six passes in ten. The rest go on to
        // the ambush.
        if (randomBelow(100) >= 40) {
            return;
        }
        addResultLine(panelText("We were so close to getting out ... but the ambush by the %s team is sudden and "
                                "violent. They come in shooting.",
                                guards.c_str()),
                      "icon_event_warning.png", kQuestGold);
    } else {
        addResultLine(text, "icon_event_good.png", kQuestGold);
        addResultLine(panelText("The ambush by the %s team is sudden and violent. They come in shooting.",
                                guards.c_str()),
                      "icon_event_warning.png", kQuestGold);
    }
    // The step itself is changed to action 8 and stored, so reading it from the database later
    // gives that action and not the infiltration it began as.
    step->setMissionActionId(8);
    gamedb::updateGameMissionStep(*getGameDb(), step);
    crewCombatStarted = true;
    combatCrewKind = 5;
    // Comes on top of what a passed save has already taken. If the roll on 8 gave 5 and this one
    // gives 12, an ambushed pass costs 17 in all, while a failed save pays only this second part.
    repChangeAgainst -= rollHalfToFull(16);
}
