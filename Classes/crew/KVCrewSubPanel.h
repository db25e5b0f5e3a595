#pragma once

#include <algorithm>
#include <string>

#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCharacterModel.h"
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

}  // namespace crewsubpanel
