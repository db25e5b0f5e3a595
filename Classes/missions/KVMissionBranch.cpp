/*
 * Shared steps for the mission builders: turning a leg that could not be added into an exception,
 * reading zones back from the route, storing a mission item, and choosing wording.
 */
#include "missions/KVMissionBranch.h"

#include <stdexcept>

#include "db/gamedb/MissionSegments.h"
#include "missions/KVMissionFactory.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "rules/KVEnumTexts.h"

void requireLeg(bool appended)
{
    if (!appended) {
        throw std::runtime_error("no destination zone for a leg of the route");
    }
}

KVEMapZoneModel* routeZoneAt(KVMissionFactory* factory, int index)
{
    // The cast is unchecked, and a negative index would turn into a huge unsigned one, so ask only
    // for legs already added.
    return static_cast<KVEMapZoneModel*>(factory->getRouteZones()->objectAtIndex(static_cast<unsigned int>(index)));
}

void insertMissionItem(KVMissionFactory* factory, int itemType, int legal, const std::string& name,
                       const std::string& desc)
{
    KVEGameMissionItemModel* item = KVEGameMissionItemModel::create();
    // The id is copied now, so the mission must have received its id before items are written.
    item->setMissionId(factory->getMission()->getId());
    item->setItemType(itemType);
    item->setAgainstFactionId(factory->getAgainstFactionId());
    item->setFactionId(factory->getContact()->getFactionId());
    item->setLegal(legal);
    item->setItemName(name);
    item->setItemDesc(desc);
    gamedb::insertGameMissionItem(*factory->getGameDb(), item);
}

const char* missionProfessionName(int index)
{
    // Index 0 asks for profession 1.
    return professionName(index + 1);
}

KVMissionPronouns missionPronouns(bool female)
{
    if (female) {
        // Positional, in the struct's order: him, he, his, His, himself.
        return {"her", "she", "her", "Her", "herself"};
    }
    return {"him", "he", "his", "His", "himself"};
}
