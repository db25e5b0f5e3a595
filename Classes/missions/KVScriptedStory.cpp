/*
 * Gives story templates small operations on the mission under construction: changing its latest
 * step, extending its route, and writing states, scheduled blocks, contacts and items to the game
 * database. They work on the factory's current step, route and mission, so the order of calls
 * matters: changeStep needs a step already added, and the last route zone decides what hereZone
 * and its siblings return. Several lookups answer a missing row with a default or an empty model,
 * while a missing step or a leg without any zone throws.
 */
#include "missions/KVScriptedStory.h"

#include <stdexcept>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "missions/KVMissionFactory.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"

// A block id of 0 means no change, so a block already set cannot be cleared this way. The step is
// written even when no field differs.
void changeStep(KVMissionFactory& factory, const KVStepChange& change)
{
    KVEGameMissionStepModel* step = factory.getStep();
    if (step == nullptr) {
        throw std::runtime_error("a story step change without a step");
    }
    if (change.preBlock != 0) {
        step->setPreBlockId(change.preBlock);
    }
    if (change.winBlock != 0) {
        step->setWinBlockId(change.winBlock);
    }
    if (change.lossBlock != 0) {
        step->setLossBlockId(change.lossBlock);
    }
    if (change.altId != -1) {
        step->setAltId(change.altId);
    }
    if (change.altCount != -1) {
        step->setAltCount(change.altCount);
    }
    // A payment of 100 with payTimes 1.5 and payPlus 20 becomes 150, then 170; a payIs of 90 would
    // replace that result. Since a payTimes of 0 means no scaling, a payment of nothing needs
    // payIs 0.
    if (change.payTimes != 0.0f) {
        step->setPayment(scaledPayment(step->getPayment(), change.payTimes));
    }
    step->setPayment(step->getPayment() + change.payPlus);
    if (change.payIs != -1) {
        step->setPayment(change.payIs);
    }
    gamedb::updateGameMissionStep(*factory.getGameDb(), step);
}

// 15 times 1.5 is 22.5 and gives 22. A float holds every whole number exactly only up to 16777216,
// so a larger payment can shift slightly even with factor 1.
int scaledPayment(int payment, float factor)
{
    return static_cast<int>(static_cast<float>(payment) * factor);
}

int storyTurn(KVMissionFactory& factory)
{
    return factory.getGameData() != nullptr ? factory.getGameData()->getTurn() : 0;
}

std::string personLabel(const std::string& title, const std::string& name) { return title + " " + name; }

// These three read the route afresh on each call, so the leg they describe has to be appended
// first, and a later leg changes the answer.
std::string hereZone(KVMissionFactory& factory) { return factory.lastRouteZone()->getName(); }
std::string herePlanet(KVMissionFactory& factory) { return factory.lastRouteZone()->getPlanetName(); }
std::string hereQuadrant(KVMissionFactory& factory) { return factory.lastRouteZone()->getQuadName(); }

// Throws where scripted::appendRememberedZone returns false, so the caller has no result to check.
void appendZoneOrPick(KVMissionFactory& factory, int mapZoneId, int fallbackFaction)
{
    KVEMapZoneModel* zone = gamedb::readMapZone(*factory.getGameDb(), mapZoneId);
    if (zone == nullptr || zone->getId() == -1) {
        zone = factory.pickZone(fallbackFaction, -9);
        if (zone->getId() == -1) {
            throw std::runtime_error("no zone for a story leg, and none of faction " +
                                     std::to_string(fallbackFaction) + " to stand in");
        }
    } else {
        factory.fillZonePlace(zone);
    }
    factory.getRouteZones()->addObject(zone);
}

int rememberedZoneId(KVMissionFactory& factory, int stateType)
{
    KVEGameStateModel* state = factory.getGameDb()->readGameState(stateType);
    return state != nullptr && state->getId() != -1 ? state->getStateStatus() : -1;
}

// The delete goes by type and so has to come first; in the other order it would take the new row
// as well.
void replaceGameState(KVMissionFactory& factory, int stateType, int status)
{
    factory.getGameDb()->deleteGameState(stateType);
    factory.getGameDb()->insertGameState(stateType, status);
}

// Tests for the row and not its status, so a state stored with status -1 still counts here, while
// rememberedZoneId cannot tell it from a missing one.
bool hasGameState(KVMissionFactory& factory, int stateType)
{
    KVEGameStateModel* state = factory.getGameDb()->readGameState(stateType);
    return state != nullptr && state->getId() != -1;
}

int captainFaction(KVMissionFactory& factory)
{
    KVMapShipSprite* ship = factory.getHost()->getShipSprite();
    return ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getFactionId() : 0;
}

// The turn is a turn number and not a delay: at turn 12, a block due three turns later is passed
// as 15.
void scheduleZoneBlock(KVMissionFactory& factory, int mapZoneId, int blockId, int turn)
{
    KVEGameBlockZoneModel* block = KVEGameBlockZoneModel::create();
    block->setMapZoneId(mapZoneId);
    block->setBlockId(blockId);
    block->setTurn(turn);
    gamedb::insertGameBlockZone(*factory.getGameDb(), block);
}

void schedulePlanetBlock(KVMissionFactory& factory, int mapPlanetId, int blockId, int turn)
{
    KVEGameBlockPlanetModel* block = KVEGameBlockPlanetModel::create();
    block->setMapPlanetId(mapPlanetId);
    block->setBlockId(blockId);
    block->setTurn(turn);
    gamedb::insertGameBlockPlanet(*factory.getGameDb(), block);
}

void scheduleContactBlock(KVMissionFactory& factory, int gameContactId, int blockId, int turn)
{
    KVEGameBlockContactModel* block = KVEGameBlockContactModel::create();
    block->setGameContactId(gameContactId);
    block->setBlockId(blockId);
    block->setTurn(turn);
    gamedb::insertGameBlockContact(*factory.getGameDb(), block);
}

int insertStoryContact(KVMissionFactory& factory, KVEGameContactModel* contact, std::initializer_list<int> traits,
                       int linkFaction)
{
    CCGGameDb* db = factory.getGameDb();
    const int id = gamedb::insertGameContact(*db, contact);
    // The model needs its new id before the linking below, which receives the model and not the
    // id.
    contact->setId(id);
    for (int traitId : traits) {
        KVEGameContactTraitModel* trait = KVEGameContactTraitModel::create();
        trait->setGameContactId(id);
        trait->setTraitId(traitId);
        // Of the results 0, 1 and 2, the last two make the trait known.
        trait->setCharacterKnows(randomBelow(3) >= 1 ? 1 : 0);
        gamedb::insertGameContactTrait(*db, trait);
    }
    factory.getHost()->linkRandomContacts(contact, linkFaction);
    return id;
}

// An id of 0 is logged but still read, so the caller gets a model to ask for a faction instead of
// having to branch.
KVEGameContactModel* storyContactOrEmpty(KVMissionFactory& factory, int storyContactId, const char* purpose)
{
    CCGGameDb* db = factory.getGameDb();
    const int id = gamedb::lookupGameContactByStoryId(*db, storyContactId);
    if (id == 0) {
        sg::SGLog("Story contact %d is not in the game; %s goes on without it", storyContactId, purpose);
    }
    return gamedb::readGameContact(*db, id);
}

// The item is tied to its mission by id, so the mission must have its id before this call.
void insertStoryItem(KVMissionFactory& factory, int itemType, int legal, const std::string& name,
                     const std::string& desc, int factionId, int againstFactionId)
{
    KVEGameMissionItemModel* item = KVEGameMissionItemModel::create();
    item->setMissionId(factory.getMission()->getId());
    item->setItemType(itemType);
    item->setItemName(name);
    item->setItemDesc(desc);
    item->setLegal(legal);
    item->setFactionId(factionId);
    item->setAgainstFactionId(againstFactionId);
    gamedb::insertGameMissionItem(*factory.getGameDb(), item);
}
