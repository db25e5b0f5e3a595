#pragma once

#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCharacterModel.h"

// The ship figure's crew in the dictionary's own order (as saved).
inline std::vector<KVEGameCharacterModel*> turnCrewMembers(KVMapShipSprite* ship)
{
    std::vector<KVEGameCharacterModel*> members;
    sg::SGDictionary* crew = ship != nullptr ? ship->getCrew() : nullptr;
    sg::SGArray* keys = crew != nullptr ? crew->allKeys() : nullptr;
    for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
        auto* key = dynamic_cast<sg::SGInteger*>(keys->objectAtIndex(i));
        if (key == nullptr) {
            continue;
        }
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(crew->objectForKey(key->getValue()))) {
            members.push_back(member);
        }
    }
    return members;
}

// The crew member playing the story character; null when none is aboard.
inline KVEGameCharacterModel* turnCrewMemberByStoryId(KVMapShipSprite* ship, int storyCharacterId)
{
    for (KVEGameCharacterModel* member : turnCrewMembers(ship)) {
        if (member->getStoryCharacterId() == storyCharacterId) {
            return member;
        }
    }
    return nullptr;
}
