/*
 * Builds the event entries the screens list and words their texts. Each factory gets a blank entry
 * from newEntry, which resets the added members and stamps turn and type, and then fills in what
 * its source object offers; a null source still yields an entry, only a barer one. Skill test
 * entries take a second step: once type and skill are set, fillSkillTestEntry writes the headline
 * and draws a log line from the lists in flavourLines. The meaning of the subject fields depends
 * on the entry type, so readers have to look at the type first.
 */
#include "models/story/KVEShipsLogModel.h"

#include <array>
#include <vector>

#include "models/crew/KVECharacterAwardModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "models/world/KVEGameConflictModel.h"
#include "rules/KVRules.h"
#include "models/KVEGenericTableItem.h"
#include "rules/KVTextFormat.h"

namespace {

constexpr int kTalentEntry = 8;
// Only compared against, to choose the trait icon; the type of a trait entry comes from the
// caller.
constexpr int kBeneficialTrait = 16;
constexpr int kRumourEntry = 18;
constexpr int kConflictEntry = 36;
// Stamped by both createAwardEntry and createUnlockEntry, so the type alone does not tell an award
// from an unlock.
constexpr int kAwardEntry = 37;

using Lines = std::vector<const char*>;

// Skill test entry types: passed (22 with a headline, 23), failed (24), a
// landing passed (25 with a headline, 26) or failed (27), a radiation storm
// weathered (30) or suffered (32).
bool testPassed(int type) { return type == 22 || type == 23; }

// The flavour lines a skill test entry draws from, or null for a skill
// without them.
const Lines* flavourLines(int skillId, int type)
{
    // The lists are static, so they are built once, on the first call, and the pointers returned
    // below stay valid after the function ends. As plain locals they would be destroyed on return
    // and leave the caller with a dangling pointer.
    static const Lines pilotLandingPassed = {
        "Smooth ride down to landing zone", "Avoided orbital debris", "Bypassed gravitational turbulence",
        "Routed around ionized atmo", "Avoided orbital meteoroid", "Dodged atmospheric disturbance"};
    static const Lines pilotLandingFailed = {
        "Rough turbulence shook crew and battered ship", "Ionized atmo rattled crew and battered ship",
        "Ship struck by micro-meteorites", "Gravitational disturbance rattled ship", "Collision with orbital wreckage",
        "Orbital debris struck ship"};
    static const Lines pilotFailed = {"Ship clipped by icy debris", "Ship struck by rocky debris",
                                      "Ship collided with meteoroid", "Ionized particles battered ship",
                                      "Meteoroids strike ship", "Ship scorched by radiation"};
    static const Lines pilotPassed = {"Dodged interstellar meteoroids", "Avoided icy debris",
                                      "Dodged interstellar debris", "Avoided comet coma debris",
                                      "Evaded stellar meteoroids", "Dodged rocky debris"};
    static const Lines navigationFailed = {"Navigated through asteroid belt", "Navigated into comet swarm",
                                           "Course too close to radiation wave", "Plotted course into asteroid belt",
                                           "Course too close to swarm of meteoroids", "Navigated into radiation cloud"};
    static const Lines navigationPassed = {
        "Avoided asteroids in deep space", "Avoided asteroid belt in deep space", "Avoided comet swarm in deep space",
        "Plotted course past asteroid swarm", "Navigated around radiation cloud", "Avoided radiation cloud in deep space"};
    // The lists differ in length, seven lines here against six in pilotFailed, so the draw has to
    // take its bound from the chosen list and not from a fixed number.
    static const Lines shipOpsFailed = {"Electrical fire during ship maintenance", "Airlock accident",
                                        "Accident with a power-loader", "Accident in Void Engine vent field",
                                        "Life support malfunction", "Dangerous ice build up damaged airlock",
                                        "Loss of artificial atmosphere"};
    static const Lines shipOpsPassed = {"Avoided airlock accident", "Extinguished fire in compartment",
                                        "Safe and efficient work shift", "Void Reactor containment field maintained",
                                        "Compartment seals repaired", "Reactor field refuel successful",
                                        "Sealed compartment leak"};
    static const Lines stormWeathered = {
        "Ship shield held up through radiation storm", "Dodged deadly radiation wave",
        "Early detection of radiation wave prevented damage", "Skillful shielding protected ship",
        "Skillful sensory work protected ship", "Avoided worst ravages of radiation storm"};
    static const Lines stormSuffered = {"Waves of radiation brutalize ship", "Merciless radiation ravages ship",
                                        "Radiation scourges ship compartments", "Radiation storm decimates ship",
                                        "Radiation waves overwhelm shielding", "Radiation storm overpowers ship shielding"};
    static const Lines electronicsFailed = {"Short-circuit caused fire", "Void Engine containment failed",
                                            "Power overload caused compartment fire", "Ice build up caused explosion",
                                            "Void Engine protection circuits overloaded", "Overload array caused explosion"};
    static const Lines electronicsPassed = {
        "Prevented short-circuit and ship damage", "Emergency power reroute averted explosion",
        "Engine containment prevents radiation leak", "Ice cleared from reactor field generator",
        "Ice cleared from engine field vent", "Circuit isolation avoided danger"};
    static const Lines repairFailed = {"Overloaded component exploded", "Poorly maintained component detonated",
                                       "Bulkhead failure vents compartment", "Dangerous airlock failure",
                                       "Static discharge triggers explosion", "Incorrectly connected component exploded"};
    static const Lines repairPassed = {"Uncovered and fixed faulty component", "Averted explosion by repairing component",
                                       "Void Engine maintenance successful", "Hyperwarp Drive fault repaired",
                                       "Detected and addressed faulty airlock", "Successful retrofit prevents fault"};
    static const Lines tacticsFailed = {"Failed crew drills result in accident",
                                        "Combat readiness exercise ended in injuries",
                                        "Poorly planned crew drills caused a fire", "Improperly trained crew misused airlock",
                                        "Material safety failure caused spill", "Accident during crew shift change"};
    static const Lines tacticsPassed = {
        "Operational drills corrected major risk", "Successful battle readiness drills",
        "Drilled crew avoided airlock accident", "Operational drills uncovered major training issue",
        "Well-trained crew avoided compartment fire", "Crew drills uncover training deficiencies"};
    // One line stands twice, so it comes up twice as often.
    static const Lines doctorFailed = {"Space parasite ravaged crew before caught", "Mysterious illness sickened crew",
                                       "Failed to treat flesh-eating viral agent",
                                       "Crew infected with a parasitic space worm",
                                       "Failed to treat crew injured in accident",
                                       "Unable to treat crew injured in airlock", "Mysterious illness sickened crew"};
    static const Lines doctorPassed = {"Medication and spice averted illness", "Discovered and purged space parasite",
                                       "Treated crew for fuel poisoning", "Treated crew for radiation sickness",
                                       "Treated bacterial infection among crew", "Treated crew injured in airlock accident",
                                       "Treated crew injured in explosion", "Early treatment purges viral agent"};
    static const Lines commandFailed = {"Lax safety protocols cause airlock accident", "Mysterious crew injuries",
                                        "Unexplained string of thefts ended in fight",
                                        "Poorly supervised crew cause explosion", "Unexplained chemical leak",
                                        "Mysterious fuel poisoning among crew", "Violence during crew shift change"};
    static const Lines commandPassed = {"Officers prevented fight in the mess", "Officers prevented dangerous crew dispute",
                                        "Officers prevented airlock accident", "Bridge Officers detected crew mistake",
                                        "Bridge Officers corrected crew mistake", "Crew discipline maintained"};
    static const Lines intimidateFailed = {"Crew discipline fails during fuel transfer", "Compartment damaged during a fight",
                                           "Unexplained compartment damage", "Sudden violence during shift change",
                                           "Unexpected violence among crew", "Gambling argument ended in fight"};
    // "Crew discipline maintained" also stands in commandPassed, so a log line does not by itself
    // identify the skill that was tested.
    static const Lines intimidatePassed = {"Avoided fight during gambling dispute",
                                           "Prevented trouble during a shift change", "Stopped theft among jealous crew",
                                           "Stopped violence among angry crew", "Avoided violence among angry crew",
                                           "Crew discipline maintained"};

    // True for types 22 and 23 only. Landing and storm types count as not passed here, which is
    // why skills 7 and 11 pick theirs off before they use this value.
    const bool passed = testPassed(type);
    switch (skillId) {
    case 5:
        return passed ? &tacticsPassed : &tacticsFailed;
    case 7:
        // Has to come before the general choice: testPassed is false for 25 and 26, so without
        // this branch a good landing would draw from pilotFailed.
        if (type == 25 || type == 26) {
            return &pilotLandingPassed;
        }
        // A failed landing has its own lines about the descent; type 24 falls through to
        // pilotFailed, whose lines are about flight in space.
        if (type == 27) {
            return &pilotLandingFailed;
        }
        return passed ? &pilotPassed : &pilotFailed;
    case 8:
        return passed ? &shipOpsPassed : &shipOpsFailed;
    case 10:
        return passed ? &repairPassed : &repairFailed;
    case 11:
        // Same order as for landings: testPassed(30) is false, so a weathered storm would
        // otherwise report an electrical failure.
        if (type == 30) {
            return &stormWeathered;
        }
        if (type == 32) {
            return &stormSuffered;
        }
        return passed ? &electronicsPassed : &electronicsFailed;
    case 12:
        return passed ? &navigationPassed : &navigationFailed;
    case 13:
        return passed ? &doctorPassed : &doctorFailed;
    case 14:
        return passed ? &commandPassed : &commandFailed;
    case 16:
        return passed ? &intimidatePassed : &intimidateFailed;
    // Null tells fillSkillTestEntry to leave the log line as the caller set it. A new skill with
    // flavour lines needs both its lists above and a case here.
    default:
        return nullptr;
    }
}

// Goal sentences of awards 1 to 79, by award type.
constexpr std::array<const char*, 79> kAwardGoals = {
    "Successfully visited 10 new Planets",
    "Successfully visited 100 new Planets",
    "Successfully visited 200 new Planets",
    "Achieved victory in 10 ship battles",
    "Achieved victory in 25 ship battles",
    "Achieved victory in 50 ship battles",
    "Looted 10 cargo items from enemy ships",
    "Looted 25 cargo items from enemy ships",
    "Looted 50 cargo items from enemy ships",
    "Adventurously led 10 Exploration expeditions",
    "Adventurously led 50 Exploration expeditions",
    "Adventurously led 100 Exploration expeditions",
    "Conscripted 10 enemy crew into service on our ship",
    "Conscripted 20 enemy crew into service on our ship",
    "Conscripted 40 enemy crew into service on our ship",
    "Survived 10 ship battles",
    "Survived 25 ship battles",
    "Survived 50 ship battles",
    "Achieved victory in 10 crew battles",
    "Achieved victory in 20 crew battles",
    "Achieved victory in 50 crew battles",
    "Survived 10 crew battles",
    "Survived 20 crew battles",
    "Survived 50 crew battles",
    "Completed 10 Missions",
    "Completed 25 Missions",
    "Completed 50 Missions",
    "Successfully made 20 Hyperwarp Jumps",
    "Successfully made 60 Hyperwarp Jumps",
    "Successfully made 100 Hyperwarp Jumps",
    "Executed 25 profitable trades in the Exchange",
    "Executed 100 profitable trades in the Exchange",
    "Executed 200 profitable trades in the Exchange",
    "Successfully met 16 Contacts",
    "Successfully met 32 Contacts",
    "Successfully met 64 Contacts",
    "Executed 25 profitable trades in the Black Market",
    "Executed 50 profitable trades in the Black Market",
    "Executed 100 profitable trades in the Black Market",
    "Executed 15 profitable trades of Rare Resources",
    "Executed 30 profitable trades of Rare Resources",
    "Executed 60 profitable trades of Rare Resources",
    "Completed 25 Spying Runs",
    "Completed 50 Spying Runs",
    "Completed 100 Spying Runs",
    "Completed 25 Patrols",
    "Completed 50 Patrols",
    "Completed 100 Patrols",
    "Completed 25 Blockades",
    "Completed 50 Blockades",
    "Completed 100 Blockades",
    "Scored 10 Artifact Finds",
    "Scored 30 Artifact Finds",
    "Scored 60 Artifact Finds",
    "Defeat the unnatural monstrosity",
    "Defeat Ixhault in ship battle",
    "Defeat Ixhault in ship battle twice",
    "Serve a princely death warrant",
    "Escort and protect the Rado heir",
    "Recover the lost Hollisk legacy",
    "Answer the call of the strong",
    "Free the stranded merchant",
    "Slay the wrathful corsair",
    "Complete the crowning plan",
    "Win 5 xeno crew battles",
    "Won 20 xeno crew battles",
    "Help cure the pox",
    "Help the unionist cause",
    "Completed 25 Orbital Salvages",
    "Completed 50 Orbital Salvages",
    "Completed 100 Orbital Salvages",
    "Completed 10 Relic Finds",
    "Completed 20 Relic Finds",
    "Completed 30 Relic Finds",
    "Completed 15 Rare Resources Finds",
    "Completed 30 Rare Resources Finds",
    "Completed 50 Rare Resources Finds",
    "Won pit fighting championship",
    "Defeated the duvori brood",
};

}  // namespace

// Sets the members this class adds; turn, type and log line belong to the base class and are not
// touched by the reset.
KVEShipsLogModel::KVEShipsLogModel() { resetEventMembers(); }

// The one list of start values, used by the constructor and by newEntry. A member added to this
// class needs its line here as well, or it is left out of both.
void KVEShipsLogModel::resetEventMembers()
{
    // References start at -1, meaning nothing is referred to, while amounts start at 0, meaning
    // nothing happened.
    m_refId = -1;
    m_crewHits = 0;
    m_crewHitDamage = 0;
    m_moraleHits = 0;
    m_moraleHitLoss = 0;
    // The sign carries the meaning, so 0 is the neutral start: neither damage nor repair.
    m_componentDamage = 0;
    m_extraFuelCost = 0;
    m_crewGainedXp = 0;
    m_skillId = -1;
    m_characterId = -1;
    // Starts at 0 and not at -1, so a value of 0 does not show whether a factory filled it in; a
    // trait score of 0 looks the same.
    m_subjectValue = 0;
    m_savingTalents = -1;
    m_subjectKind = -1;
    m_flag = false;
    m_headline = "";
    m_detailText = "";
    m_flavourText = "";
    // Left empty unless a factory names an icon, which hands the choice to the event list.
    m_iconName = "";
}

// Common first step of the factories. It returns null when create() does, so each factory checks
// the result before writing to it.
KVEShipsLogModel* KVEShipsLogModel::newEntry(int turn, int entryTypeId)
{
    KVEShipsLogModel* entry = create();
    if (entry == nullptr) {
        return nullptr;
    }
    // The reset has to run before a factory fills the entry; run afterwards it would wipe the
    // headline, icon and subject just set.
    entry->resetEventMembers();
    entry->setGameTurn(turn);
    entry->setEntryTypeId(entryTypeId);
    return entry;
}

// Leaves the icon name empty and the amounts at their start values, for the caller to fill in when
// the event has any. Both strings are taken by value and moved on, so a caller that passes
// temporaries pays for no extra copy.
KVEShipsLogModel* KVEShipsLogModel::createEntry(int turn, int entryTypeId, std::string logEntry, std::string headline)
{
    KVEShipsLogModel* entry = newEntry(turn, entryTypeId);
    if (entry != nullptr) {
        entry->setLogEntry(std::move(logEntry));
        entry->setHeadline(std::move(headline));
    }
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createTraitEntry(int turn, KVEGameCharacterTraitModel* trait, int entryTypeId,
                                                     std::string logEntry)
{
    KVEShipsLogModel* entry = newEntry(turn, entryTypeId);
    if (entry == nullptr) {
        return nullptr;
    }
    // Log line and icon need no trait, so they are set before the null check; with a null trait
    // the headline stays empty and the subject value 0.
    entry->setLogEntry(std::move(logEntry));
    entry->setIconName(entryTypeId == kBeneficialTrait ? "icon_event_trait.png" : "icon_event_trait_bad.png");
    if (trait != nullptr) {
        entry->setHeadline("Trait: " + trait->getTraitName());
        // For a trait entry the subject value is the trait's score.
        entry->setSubjectValue(trait->getTraitScore());
    }
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createConflictEntry(int turn, KVEGameConflictModel* conflict)
{
    KVEShipsLogModel* entry = newEntry(turn, kConflictEntry);
    // One return covers both cases: null when no entry could be made, and a bare type 36 entry
    // without texts or icon when there is no conflict.
    if (entry == nullptr || conflict == nullptr) {
        return entry;
    }
    const int type = conflict->getConflictType();
    const std::string name = conflictName(type);
    // The side with more points is named first; a tie names the second faction first.
    const bool firstLeads = conflict->getFactionScore() > conflict->getFactionScore2();
    // All four picks hang on firstLeads, which keeps each name with its own score. With scores 3
    // and 5 it is false, so the second faction leads with 5 and the first follows with 3. Changing
    // the comparison for one pick alone would print a faction with its rival's points.
    const std::string leader = factionShortName(firstLeads ? conflict->getFactionId() : conflict->getFactionId2());
    const std::string other = factionShortName(firstLeads ? conflict->getFactionId2() : conflict->getFactionId());
    const int leaderScore = firstLeads ? conflict->getFactionScore() : conflict->getFactionScore2();
    const int otherScore = firstLeads ? conflict->getFactionScore2() : conflict->getFactionScore();
    // Types 5 and 6 are worded as alliances, one side emerging stronger or a bond being formed;
    // the other types are worded as a fight.
    const bool alliance = type == 5 || type == 6;
    const int ending = conflict->getTurnEnding();
    // An ending of -1 means no end is set, and it must be ruled out first, since any turn from 0
    // up is at or past -1. The ending turn itself counts as over: with an ending of 120, turn 119
    // still gives the "begun" texts and turn 120 the result.
    if (ending != -1 && turn >= ending) {
        entry->setLogEntry(name + " Conflict has ended");
        entry->setHeadline(alliance ? leader + " emerged stronger than " + other : leader + " defeated " + other);
        // Because the leader comes first, the larger score does too, as in 5 versus 3; equal
        // scores print the same number twice.
        entry->setDetailText(leader + " scored " + std::to_string(leaderScore) + " versus " + other + "'s " +
                             std::to_string(otherScore));
    } else {
        entry->setLogEntry(alliance ? "A beneficial " + name + " has been formed"
                                    : formatText("A %s Conflict has begun", name.c_str()));
        // The names still follow the current score, so at equal points the second faction comes
        // first. The detail text stays empty in this branch; scores are shown only for a conflict
        // that has ended.
        entry->setHeadline(leader + " and " + other);
    }
    // The icon depends on the type alone, so beginning and end of the same conflict share it.
    entry->setIconName(conflictIcon(type));
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createAwardEntry(int turn, KVECharacterAwardModel* award)
{
    KVEShipsLogModel* entry = newEntry(turn, kAwardEntry);
    // A null award leaves the entry with its turn and type but no texts and no icon name.
    if (entry != nullptr && award != nullptr) {
        const int type = award->getAward_type_id();
        entry->setLogEntry(awardName(type));
        entry->setHeadline("Award Achieved");
        entry->setIconName("icon_event_award.png");
        // An award type outside the goal table does not stop the entry; its detail text then reads
        // "ERROR".
        entry->setDetailText(awardGoalText(type));
    }
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createTalentEntry(int turn, KVETalentModel* talent, std::string logEntry,
                                                      std::string actorName)
{
    KVEShipsLogModel* entry = newEntry(turn, kTalentEntry);
    if (entry == nullptr) {
        return nullptr;
    }
    // Set before the null check so that the event keeps its log line even without a talent;
    // actorName is then unused.
    entry->setLogEntry(std::move(logEntry));
    if (talent != nullptr) {
        // The name comes from the caller, while the talent gives only the crew member's id, stored
        // below. An actorName of "Vex" gives "Vex Talent: " followed by the talent's name.
        entry->setHeadline(actorName + " Talent: " + talent->getTalentName());
        entry->setIconName(talent->getButtonImageName());
        entry->setCharacterId(talent->getGameCharacterId());
        // Here the subject value is the talent's action type, not a score as in a trait entry, so
        // it can be read only together with the entry type.
        entry->setSubjectValue(talent->getActionType());
    }
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createEntryFromModel(int turn, KVEGenericTableItem* item)
{
    KVEShipsLogModel* entry = newEntry(turn, kRumourEntry);
    // Without a row the subject kind stays at -1, which is none of the kinds 1 to 3, and the texts
    // stay empty.
    if (entry != nullptr && item != nullptr) {
        // The row's first three texts and first two numbers.
        entry->setLogEntry(item->getTitle());
        entry->setHeadline(item->getBody());
        entry->setDetailText(item->getDetail());
        // The order of the two numbers matters: a row holding 2 and 40 gives a subject of kind 2,
        // a system, with the value 40. Swapped, 40 would land in the kind and match nothing.
        entry->setSubjectKind(item->getValue1());
        entry->setSubjectValue(item->getValue2());
    }
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createUnlockEntry(int turn, KVEUnlock2Model* unlock)
{
    KVEShipsLogModel* entry = newEntry(turn, kAwardEntry);
    if (entry != nullptr && unlock != nullptr) {
        // Name, icon, goal and time limit are all looked up by this one id, so they describe the
        // same achievement.
        const int lockId = unlock->getLockId();
        const std::string name = achievementName(lockId);
        entry->setLogEntry("Achieved " + name);
        entry->setHeadline("UNLOCKED " + name);
        entry->setIconName(unlockKeyImage(lockId));
        // The detail is one sentence put together from two lookups: the goal, " on ", then the
        // time limit text.
        entry->setDetailText(std::string(achievementGoal(lockId)) + " on " + achievementTimeLimitText(lockId));
    }
    return entry;
}

// Works from the entry type and skill already on the entry, so both must be set before the call.
// It may replace the headline and log line, so texts the caller wants to keep for sure have to be
// set afterwards.
void KVEShipsLogModel::fillSkillTestEntry()
{
    const int type = getEntryTypeId();
    // Types 23 and 26 match neither branch, as passes without a headline, and keep whatever
    // headline the caller gave. They still draw a flavour line below.
    if (type == 24 || type == 27 || type == 32) {
        setHeadline("Failed " + std::string(skillName(m_skillId)) + " Test");
    } else if (type == 22 || type == 25 || type == 30) {
        setHeadline(std::string(skillName(m_skillId)) + " Success");
    }
    // The line goes into the log entry, not into the flavour text member. For a skill without
    // lists, or one still at its start value of -1, nothing is drawn and the old log line stays.
    if (const Lines* lines = flavourLines(m_skillId, type)) {
        // The draw is bounded by the list's size, so the index must run from 0 to size minus 1: 0
        // to 5 for a list of six. An empty list would leave no valid index, so each list needs at
        // least one line.
        setLogEntry((*lines)[static_cast<size_t>(randomBelow(static_cast<int>(lines->size())))]);
    }
}

std::string KVEShipsLogModel::awardGoalText(int awardTypeId)
{
    // Award types count from 1, so 0 and 80 both give "ERROR" while 1 and 79 are the outermost
    // valid ones. The check has to come before the cast below: type 0 would become -1 and, as a
    // size_t, a huge index.
    if (awardTypeId < 1 || awardTypeId > static_cast<int>(kAwardGoals.size())) {
        return "ERROR";
    }
    // Type 1 reads index 0 and type 79 index 78, so position in the table is the award type and
    // inserting a goal in the middle would shift the later ones. The array's size is written out
    // as 79: a goal added at the end needs a larger size, and a size raised without a goal leaves
    // a null pointer that must not be turned into a string here.
    return kAwardGoals[static_cast<size_t>(awardTypeId - 1)];
}
