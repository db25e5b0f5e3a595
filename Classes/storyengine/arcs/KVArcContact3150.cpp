// Story contact 3150, the exile: her arrival with her blocks and a quest
// state ten years ahead, the codes that push her thread's timing 800 turns
// on, the configured mission she offers, the withdrawals of her missions, and
// her rival, story contact 3165.
#include <algorithm>

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/static/KVEMissionConfigModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEQuestLog2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

constexpr int kExileContact = 3150;
constexpr int kExileRival = 3165;
constexpr int kExileContactBlock = 3146;
constexpr int kExileZoneBlock = 3187;
// The block and quest state that time the thread, and how far a push moves them.
constexpr int kExileTimingBlock = 3150;
constexpr int kExileTimingQuestState = 3151;
constexpr int kExileQuestState = 3150;
constexpr int kExilePush = 800;
constexpr int kExileMissionGroup = 3161;

// Mission types withdrawn and whether the thread's quest states go with them.
struct ExileWithdrawal {
    int code;
    int missionTypes[4];
    bool dropsQuestStates;
};
constexpr ExileWithdrawal kExileWithdrawals[] = {
    {3152, {3153, 3155, 3156, 3161}, true},
    {3160, {3156, 3161}, false},
    {3162, {3156, 3161}, true},
    {3163, {3161}, false},
    {3164, {3156}, false},
};

// The turn a quest state was logged at; -1 without a log entry or state.
int exileLoggedTurn(CCGGameDb& db, int questState)
{
    KVEQuestLog2Model* entry = gamedb::readQuestLog2(db, questState);
    return entry->getId() != -1 ? entry->getGameTurn() : -1;
}

// Moves the timing block and quest state to the turn, as one row each.
void exileRetime(KVStorySteps& steps, int turn)
{
    steps.dropQuestState(kExileTimingQuestState);
    steps.markQuestState(kExileTimingQuestState, turn);
    steps.scheduleZoneBlock(kExileTimingBlock, -1, turn);
}

void exileArrive(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int zoneId = arcs.host().currentZoneId();
    if (gamedb::lookupGameContactByStoryId(db, kExileContact) != 0 || zoneId <= 0) {
        return;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(db, zoneId);
    if (zone->getId() == -1) {
        sg::SGLog("Story: zone %d is not on the map; contact %d does not arrive.", zoneId, kExileContact);
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(72);
    contact->setDisplayName("Yuna Castell");
    contact->setCharacterKnows(1);
    contact->setContactRep(0);
    contact->setInfluenceScore(32);
    contact->setInfluenceScoreMax(72);
    contact->setFactionId(zone->getFactionId());
    contact->setStoryContactId(kExileContact);
    contact->setFaceId(kExileContact);
    contact->setMapZoneId(zoneId);
    const int contactId = steps.createStoryContact(contact);
    for (int traitId : {6, 48, 25, 58}) {
        steps.addContactTrait(contactId, traitId, 0);
    }
    steps.scheduleContactBlock(kExileContactBlock, contactId, -1);
    arcs.host().linkRandomContacts(contact, -1);
    steps.markQuestState(kExileQuestState, steps.turn() + 5200);
    steps.scheduleZoneBlock(kExileZoneBlock, contact->getMapZoneId(), -1);
}

void exileRivalArrives(KVStoryArcs& arcs, int contactKind)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    if (gamedb::lookupGameContactByStoryId(db, kExileRival) != 0 || arcs.host().currentZoneId() <= 0) {
        return;
    }
    KVEMapZoneModel* zone = KVZonePicker(arcs.host()).pickRandomZone(2, -9, 2, contactKind);
    if (zone == nullptr || zone->getId() <= 0) {
        sg::SGLog("Story: no zone found for contact %d; it does not arrive.", kExileRival);
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(79);
    contact->setDisplayName("Veric Sol");
    contact->setCharacterKnows(0);
    contact->setContactRep(-800);
    contact->setInfluenceScore(87);
    contact->setInfluenceScoreMax(100);
    contact->setFactionId(2);
    contact->setStoryContactId(kExileRival);
    contact->setFaceId(15);
    contact->setMapZoneId(zone->getId());
    const int contactId = steps.createStoryContact(contact);
    for (int traitId : {6, 36, 22, 68}) {
        steps.addContactTrait(contactId, traitId, 0);
    }
    arcs.host().linkRandomContacts(contact, -1);
}

// From the logged turn of the thread's own quest state; without one (-1) the
// timing lands on turn 799.
void exilePushFromQuest(KVStorySteps& steps)
{
    steps.cancelBlock(kExileTimingBlock);
    const int logged = exileLoggedTurn(steps.db(), kExileQuestState);
    exileRetime(steps, logged + kExilePush);
}

// From the later of the timing block (0 without a row) and the timing quest
// state (-1 without one); with neither the timing lands on turn 800.
void exilePushFromLater(KVStorySteps& steps)
{
    KVEGameBlockZoneModel* row = gamedb::readGameBlockZoneByBlockId(steps.db(), kExileTimingBlock);
    const int blockTurn = row->getId() != -1 ? row->getTurn() : 0;
    const int questTurn = exileLoggedTurn(steps.db(), kExileTimingQuestState);
    const int later = std::max(blockTurn, questTurn);
    steps.cancelBlock(kExileTimingBlock);
    exileRetime(steps, later + kExilePush);
}

void exileOfferMission(KVStoryArcs& arcs)
{
    KVEMissionConfigModel* config = arcs.host().getDataDb()->readMissionConfigByGroupAndOption(kExileMissionGroup, 1);
    if (config->getId() == -1) {
        return;
    }
    // A contact that is not in the game gives row id 0; the mission is made
    // for it all the same, as the mission factory takes a contact of no row.
    const int contactId = gamedb::lookupGameContactByStoryId(arcs.steps().db(), config->getOption2());
    arcs.host().generateConfiguredMission(kExileMissionGroup, contactId);
}

}  // namespace

bool runArcContact3150(KVStoryArcs& arcs, int code, int codeArg)
{
    KVStorySteps& steps = arcs.steps();
    for (const ExileWithdrawal& withdrawal : kExileWithdrawals) {
        if (withdrawal.code != code) {
            continue;
        }
        for (int missionType : withdrawal.missionTypes) {
            if (missionType != 0) {
                gamedb::deleteGameMissionByType(steps.db(), missionType);
            }
        }
        if (withdrawal.dropsQuestStates) {
            steps.dropQuestState(kExileQuestState);
            steps.dropQuestState(kExileTimingQuestState);
        }
        return true;
    }
    switch (code) {
    case 3150:
        exileArrive(arcs);
        return true;
    case 3154:
        exilePushFromLater(steps);
        return true;
    case 3159:
        exilePushFromQuest(steps);
        return true;
    case 3161:
        exileOfferMission(arcs);
        return true;
    case 3165:
        exileRivalArrives(arcs, codeArg);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcContact3150()
{
    KVArcReferences references = {{"Contact", 72}, {"Contact", 79}};
    for (int blockId : {kExileContactBlock, kExileZoneBlock, kExileTimingBlock}) {
        references.emplace_back("Block2", blockId);
    }
    for (int traitId : {6, 48, 25, 58, 36, 22, 68}) {
        references.emplace_back("ContactTrait", traitId);
    }
    for (int questState : {kExileQuestState, kExileTimingQuestState}) {
        references.emplace_back("QuestLog2", questState);
    }
    return references;
}
