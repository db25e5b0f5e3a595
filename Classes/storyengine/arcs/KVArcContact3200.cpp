// Story contact 3200, the judge, who knows one of the ship's story
// crew; the withdrawals of her missions and her leaving; and the two
// endings that each bring a hostile agent of faction 4 into the game as if
// he had been there three years already.
#include "base/SGArray.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KVCrewLookup.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Serves as the story id that lookups find her by and also as her face id. Code 3200 and quest
// state 3200 share the number but are separate things.
constexpr int kJudgeContact = 3200;
constexpr int kJudgeContactBlock = 3201;
constexpr int kJudgeQuestState = 3200;
// The story crew member the judge thinks well of.
constexpr int kJudgeFriend = 202;
// Used in three places: the zone pick for an agent, the agent's own faction, and the standing lost
// under code 3212.
constexpr int kJudgeHostileFaction = 4;
// The agents were placed three years before they enter the game.
constexpr int kJudgeAgentAge = 1560;

// The two agents of the endings: the same kind of contact, each its own.
struct JudgeAgent {
    // Keys the duplicate check in judgeAgentArrives, so an agent already in the game is not
    // created again.
    int storyContactId;
    const char* name;
    // Kept apart from the story id because the two can differ: 3210 uses its own number, 3212 uses
    // face 57.
    int faceId;
};
// runArcContact3200 picks by index, entry 0 for code 3211 and entry 1 for code 3212, so the order
// of the rows matters.
constexpr JudgeAgent kJudgeAgents[] = {
    {3210, "Corvin Ashe", 3210},
    {3212, "Liss Ambergate", 57},
};

// characterKnows 1 when a draw of three gives 1 or 2.
int judgeKnownTwoInThree() { return randomBelow(3) >= 1 ? 1 : 0; }

// Does nothing when she is already in the game or the ship is at no zone, so repeating the code
// while she is present adds no second contact. The contact has to be written before its traits and
// block, because both need the row id that createStoryContact returns.
void judgeArrive(KVStoryArcs& arcs)
{
    KVTurnStoryHost& host = arcs.host();
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int zoneId = host.currentZoneId();
    if (gamedb::lookupGameContactByStoryId(db, kJudgeContact) != 0 || zoneId <= 0) {
        return;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(db, zoneId);
    if (zone->getId() == -1) {
        sg::SGLog("Story: zone %d is not on the map; contact %d does not arrive.", zoneId, kJudgeContact);
        return;
    }
    // The friend changes nothing but her starting standing: 32 when crew member 202 is found on
    // the ship, 2 otherwise.
    const bool friendAboard = turnCrewMemberByStoryId(host.getShipSprite(), kJudgeFriend) != nullptr;
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(75);
    contact->setDisplayName("Hale Durrand");
    contact->setCharacterKnows(1);
    contact->setContactRep(friendAboard ? 32 : 2);
    contact->setInfluenceScore(52);
    contact->setInfluenceScoreMax(72);
    contact->setFactionId(zone->getFactionId());
    contact->setStoryContactId(kJudgeContact);
    contact->setFaceId(kJudgeContact);
    contact->setMapZoneId(zoneId);
    const int contactId = steps.createStoryContact(contact);
    for (int traitId : {6, 12, 61, 20}) {
        steps.addContactTrait(contactId, traitId, 0);
    }
    steps.scheduleContactBlock(kJudgeContactBlock, contactId, -1);
    // Five years of 520 turns ahead: an arrival on turn 1000 sets the state to turn 3600.
    steps.markQuestState(kJudgeQuestState, steps.turn() + 2600);
    host.linkRandomContacts(contact, -1);
}

// Absence shows in two ways, a lookup result of 0 and a model with id -1, and the removal runs
// only once both are ruled out.
void judgeLeaves(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    const int contactId = gamedb::lookupGameContactByStoryId(db, kJudgeContact);
    if (contactId == 0) {
        return;
    }
    KVEGameContactModel* contact = gamedb::readGameContact(db, contactId);
    if (contact->getId() != -1) {
        arcs.host().removeContact(contact);
    }
}

// The duplicate check and the zone pick both come before the contact is created, so stopping early
// leaves no half-made agent. What the calling code did beforehand still stands.
void judgeAgentArrives(KVStoryArcs& arcs, const JudgeAgent& agent)
{
    KVStorySteps& steps = arcs.steps();
    if (gamedb::lookupGameContactByStoryId(steps.db(), agent.storyContactId) != 0) {
        return;
    }
    KVEMapZoneModel* zone = KVZonePicker(arcs.host()).pickRandomZone(kJudgeHostileFaction, -9, 2, 5);
    if (zone == nullptr || zone->getId() <= 0) {
        sg::SGLog("Story: no zone found for contact %d; it does not arrive.", agent.storyContactId);
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(5);
    // Backdated so the row looks three years old: an agent arriving on turn 2000 is stamped with
    // turn 440.
    contact->setCreatedTurn(steps.turn() - kJudgeAgentAge);
    contact->setContactRep(-142);
    contact->setCharacterKnows(1);
    contact->addInfluence(66);
    contact->setDisplayName(agent.name);
    contact->setStoryContactId(agent.storyContactId);
    contact->setFaceId(agent.faceId);
    contact->setFactionId(kJudgeHostileFaction);
    contact->setMapZoneId(zone->getId());
    const int contactId = steps.createStoryContact(contact);
    for (int traitId : {53, 45, 24, 2}) {
        // Drawn anew for each trait, so one agent can arrive with some traits known and others
        // hidden.
        steps.addContactTrait(contactId, traitId, judgeKnownTwoInThree());
    }
    arcs.host().linkRandomContacts(contact, 2);
}

// Every pending combat goes, whatever its kind or whoever set it up.
void judgeClearPendingCombats(CCGGameDb& db)
{
    sg::SGArray* pendings = gamedb::readGameCombatPendings(db);
    for (unsigned int i = 0; i < pendings->count(); ++i) {
        auto* pending = static_cast<KVEGameCombatPendingModel*>(pendings->objectAtIndex(i));
        gamedb::deleteGameCombatPending(db, pending->getId());
    }
}

}  // namespace

// True means the code belongs to this arc, even if its step found nothing to do; false is returned
// just for codes it does not know.
bool runArcContact3200(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    switch (code) {
    case 3200:
        judgeArrive(arcs);
        return true;
    case 3206:
        gamedb::deleteGameMissionByType(db, 3201);
        gamedb::deleteGameMissionByType(db, 3202);
        return true;
    case 3207:
        gamedb::deleteGameMissionByType(db, 3201);
        judgeLeaves(arcs);
        return true;
    case 3208:
        gamedb::deleteGameMissionByType(db, 3201);
        return true;
    case 3211:
        // The clean-up does not depend on the agent: the block, the missions and the pending
        // combats go even when no zone is found for the arrival.
        steps.cancelBlock(3247);
        gamedb::deleteGameMissionByType(db, 3203);
        judgeClearPendingCombats(db);
        judgeAgentArrives(arcs, kJudgeAgents[0]);
        return true;
    case 3212:
        // The loss of 150 applies on each run of this code, whether or not the agent then arrives.
        steps.changeFactionRep(kJudgeHostileFaction, -150);
        judgeAgentArrives(arcs, kJudgeAgents[1]);
        return true;
    default:
        return false;
    }
}

// Contact 75 is the judge's kind and 5 the agents', the values given to setContactId rather than
// story ids. The traits repeat the lists in judgeArrive and judgeAgentArrives, so a change there
// has to be made here too.
KVArcReferences referencesOfArcContact3200()
{
    KVArcReferences references = {{"Contact", 75}, {"Contact", 5}, {"Block2", kJudgeContactBlock},
                                  {"Block2", 3247}, {"QuestLog2", kJudgeQuestState}};
    for (int traitId : {6, 12, 61, 20, 53, 45, 24, 2}) {
        references.emplace_back("ContactTrait", traitId);
    }
    return references;
}
