// Story contact 3100, the archivist: her arrival, the two scripted missions
// she offers and the codes that withdraw them, the quest states that pace
// her thread, and the blocks that follow its close.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

constexpr int kArchivistContact = 3100;
constexpr int kArchivistContactBlock = 3102;
// The block whose zone row times quest state 3101; cancelled when the arc closes.
constexpr int kArchivistTimingBlock = 3105;
constexpr int kArchivistYear = 520;

// What each of the arc's smaller codes does: quest states dropped, a mission
// type withdrawn, a quest state set a year ahead (0 for none).
struct ArchivistStep {
    int code;
    bool dropsQuestStates;
    int missionType;
    int questStateAYearAhead;
};
constexpr ArchivistStep kArchivistSteps[] = {
    {3107, true, 3103, 0}, {3109, false, 3103, 0}, {3110, false, 3102, 0},
    {3111, false, 0, 3102}, {3112, false, 0, 3103}, {3113, true, 3102, 0},
};

void archivistDropQuestStates(KVStorySteps& steps)
{
    steps.dropQuestState(3100);
    steps.dropQuestState(3101);
}

void archivistArrive(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int zoneId = arcs.host().currentZoneId();
    if (gamedb::lookupGameContactByStoryId(db, kArchivistContact) != 0 || zoneId <= 0) {
        return;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(db, zoneId);
    if (zone->getId() == -1) {
        sg::SGLog("Story: zone %d is not on the map; contact %d does not arrive.", zoneId, kArchivistContact);
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(71);
    contact->setDisplayName("Idris Marrow");
    contact->setCharacterKnows(1);
    contact->setContactRep(0);
    contact->setInfluenceScore(72);
    contact->setInfluenceScoreMax(72);
    contact->setFactionId(zone->getFactionId());
    contact->setStoryContactId(kArchivistContact);
    contact->setFaceId(kArchivistContact);
    contact->setMapZoneId(zoneId);
    const int contactId = steps.createStoryContact(contact);
    for (int traitId : {1, 12, 52, 31}) {
        steps.addContactTrait(contactId, traitId, 0);
    }
    steps.scheduleContactBlock(kArchivistContactBlock, contactId, -1);
    arcs.host().linkRandomContacts(contact, -1);
}

// The mission is left as generated: the player accepts it at the contact.
// Without the archivist it is still made, for row id 0, which the mission
// factory takes as a contact of no row.
void archivistOffer(KVStoryArcs& arcs, int templateId)
{
    const int contactId = gamedb::lookupGameContactByStoryId(arcs.steps().db(), kArchivistContact);
    arcs.host().generateScriptedMission(templateId, contactId);
}

void archivistClose(KVStorySteps& steps)
{
    archivistDropQuestStates(steps);
    steps.cancelBlock(kArchivistTimingBlock);
    steps.scheduleZoneBlock(3133, -1, steps.turn() + kArchivistYear);
    steps.scheduleZoneBlock(3134, -1, steps.turn() + 2520);
}

void archivistFollowTimingBlock(KVStorySteps& steps)
{
    KVEGameBlockZoneModel* row = gamedb::readGameBlockZoneByBlockId(steps.db(), kArchivistTimingBlock);
    if (row->getId() != -1) {
        steps.markQuestState(3101, row->getTurn());
    } else {
        // Open: no turn, beside any older row of the type.
        steps.db().insertQuestState(3101);
    }
}

}  // namespace

bool runArcContact3100(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    KVStorySteps& steps = arcs.steps();
    for (const ArchivistStep& step : kArchivistSteps) {
        if (step.code != code) {
            continue;
        }
        if (step.dropsQuestStates) {
            archivistDropQuestStates(steps);
        }
        if (step.missionType != 0) {
            gamedb::deleteGameMissionByType(steps.db(), step.missionType);
        }
        if (step.questStateAYearAhead != 0) {
            steps.markQuestState(step.questStateAYearAhead, steps.turn() + kArchivistYear);
        }
        return true;
    }
    switch (code) {
    case 3101:
        archivistArrive(arcs);
        return true;
    case 3103:
        archivistOffer(arcs, 3103);
        return true;
    case 3104:
        archivistOffer(arcs, 3102);
        return true;
    case 3106:
        archivistClose(steps);
        return true;
    case 3108:
        archivistFollowTimingBlock(steps);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcContact3100()
{
    KVArcReferences references = {{"Contact", 71}};
    for (int blockId : {kArchivistContactBlock, kArchivistTimingBlock, 3133, 3134}) {
        references.emplace_back("Block2", blockId);
    }
    for (int traitId : {1, 12, 52, 31}) {
        references.emplace_back("ContactTrait", traitId);
    }
    for (int questState : {3100, 3101, 3102, 3103}) {
        references.emplace_back("QuestLog2", questState);
    }
    return references;
}
