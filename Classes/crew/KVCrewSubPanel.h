#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "extensions/SGScale9Sprite.h"
#include "base/SGArray.h"
#include "db/gamedb/Compartments.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "state/KVMapShipSprite.h"

// What the character sheet's sub-panels (the job list, the talent list)
// share: their title box and the ship whose crew they serve.
namespace crewsubpanel {

constexpr int kTitleTag = 14300;
constexpr int kTitleBoxTag = 14301;

// Writes the title and widens its box to it (never narrower than 273).
inline void refreshTitle(sg::SGNode* panelLayer, const std::string& title)
{
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(panelLayer->getChildByTag(kTitleTag));
    if (label == nullptr) {
        return;
    }
    label->setString(title.c_str());
    if (auto* box = dynamic_cast<sg::extension::SGScale9Sprite*>(panelLayer->getChildByTag(kTitleBoxTag))) {
        box->setContentSize(
            sg::SGSize(std::max(label->getContentSize().width + 100, 273.0f), box->getContentSize().height));
    }
}

// The ship figure's ship, else the member's own.
inline int shipId(KVRegionMap* regionMap, KVEGameCharacterModel* character)
{
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : character->getGameShipId();
}

// The locker groups of the ship's weapon lockers (compartments of component
// type 10), in the save's order; a ship without lockers still issues group 0.
inline std::vector<int> lockerGroups(CCGGameDb* db, KVRegionMap* map)
{
    constexpr int kLockerComponent = 10;
    std::vector<int> groups;
    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    const int shipId = ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
    sg::SGArray* lockers = db != nullptr ? gamedb::readShipCompartmentsByType(*db, shipId, kLockerComponent) : nullptr;
    for (unsigned i = 0; lockers != nullptr && i < lockers->count(); ++i) {
        groups.push_back(static_cast<KVEShipDeckCompartmentModel*>(lockers->objectAtIndex(i))->getShipWeaponId());
    }
    if (groups.empty()) {
        groups.push_back(0);
    }
    return groups;
}

// The group the automatic choice draws from: the highest locker group, 0
// without lockers or when none is above 0.
inline int automaticLockerGroup(CCGGameDb* db, KVRegionMap* map)
{
    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    const int shipId = ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
    return db != nullptr ? gamedb::automaticLockerGroup(*db, shipId) : 0;
}

}  // namespace crewsubpanel
