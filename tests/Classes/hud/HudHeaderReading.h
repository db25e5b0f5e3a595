#pragma once

// What a screen's HUD header shows of the captain's standing: the figure
// beside the banner, and the factions the banner's hover tells of.

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "support/SGScreenHarness.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverLateBindFaction.h"

namespace hudtest {

struct HeaderStanding {
    std::string reputation = "(no header)";
    std::vector<int> bannerFactions;
};

// The first HUD bar under the screen; the map's own header when the screen
// is the map's HUD.
inline HeaderStanding headerStanding(sg::SGNode* screen)
{
    HeaderStanding shown;
    auto* bar = dynamic_cast<KVRegionMapHudEverywhere*>(
        sgtest::findNode(screen, [](sg::SGNode* n) { return dynamic_cast<KVRegionMapHudEverywhere*>(n) != nullptr; }));
    sg::SGNode* root = bar != nullptr ? static_cast<sg::SGNode*>(bar) : screen;
    if (auto* rep = dynamic_cast<sg::SGLabelBMFont*>(sgtest::findNode(root, [](sg::SGNode* n) {
            return n->getTag() == KVRegionMapHudEverywhere::kHeaderReputationTag &&
                   dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr;
        }))) {
        shown.reputation = rep->getString();
    }
    KV2HoverLayer* hovers = bar != nullptr ? bar->getHoverLayer() : nullptr;
    sg::SGArray* list = hovers != nullptr ? hovers->getHovers() : nullptr;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        if (auto* banner = dynamic_cast<KVHoverLateBindFaction*>(list->objectAtIndex(i))) {
            shown.bannerFactions.push_back(banner->getFactionId());
        }
    }
    return shown;
}

// A landed zone of a faction other than its world's owner's (faction 2,
// standing +40 in these cases): the Indies, who never have a standing row,
// or another house with a standing of its own.
struct ZoneOnAnotherFactionsWorld {
    const char* name;
    int zoneFaction;
    int zoneRep;
};
inline constexpr int kWorldOwner = 2;
inline constexpr int kWorldOwnerRep = 40;
inline constexpr ZoneOnAnotherFactionsWorld kZonesOnAnotherFactionsWorld[] = {
    {"an Indies zone on a house's world", 0, 0},
    {"a house's zone on another house's world", 3, -40},
};

}  // namespace hudtest
