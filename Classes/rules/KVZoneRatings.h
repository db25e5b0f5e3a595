#pragma once

#include <cstddef>

#include "rules/KVZoneFacts.h"

// The current rumour of a zone, planet or quadrant as the rating rules read
// it: present when its id is above 0. Built from any rumour row with
// getId() and getRumorType(), or empty for no rumour.
struct KVRumorSlot {
    int id = 0;
    int rumorType = 0;

    KVRumorSlot() = default;
    KVRumorSlot(std::nullptr_t) {}
    KVRumorSlot(int rumorId, int type) : id(rumorId), rumorType(type) {}
    template <class Rumor>
    KVRumorSlot(const Rumor* rumor)
    {
        if (rumor != nullptr) {
            id = rumor->getId();
            rumorType = rumor->getRumorType();
        }
    }

    bool isPresent() const { return id > 0; }
};

// Effective trade law 1..10 under the active rumours.
int adjustRatingByRumors(KVZoneFacts zone, KVRumorSlot quadrantRumor, KVRumorSlot planetRumor,
                         KVRumorSlot zoneRumor);
// Effective starport rating: a Starport Boom lifts it to at least 6.
int ratingWithRumorMinimum(KVZoneFacts zone, KVRumorSlot zoneRumor);
// Effective spice rating under a Spice Festival or an Academy Graduation.
int ratingWithRumorBonus(KVZoneFacts zone, KVRumorSlot zoneRumor);
// Price in credits of one unit of water-fuel at the zone.
int waterFuelPrice(KVGameFacts gameData, KVZoneFacts zone, KVPlanetFacts planet,
                   KVRumorSlot quadrantRumor, KVRumorSlot planetRumor, KVRumorSlot zoneRumor);
