/*
 * Turns the fixed ratings of a zone into the ones in force under the current rumours, and prices
 * water-fuel from the same facts. The functions keep no state and work on copies, so the zone
 * itself is never changed. Rumour types are read through activeType, and the same number means
 * different things for a zone, a planet and a quadrant.
 */
#include "rules/KVZoneRatings.h"

#include <algorithm>

namespace {
// A missing rumour, or one without an id, changes nothing: its type reads 0.
int activeType(const KVRumorSlot& rumor)
{
    return rumor.isPresent() ? rumor.rumorType : 0;
}
}  // namespace

// Applies the zone, quadrant and planet rumours in turn to a running value that may leave 1..10 on
// the way; only the end result is clamped. Law 10 with Heavy Patrols and an Ion Storm goes 11,
// then 8; a clamp between the steps would give 7.
int adjustRatingByRumors(KVZoneFacts zone, KVRumorSlot quadrantRumor, KVRumorSlot planetRumor,
                         KVRumorSlot zoneRumor)
{
    int law = zone.lawType;
    switch (activeType(zoneRumor)) {
        case 3:  // Embargo
            // Five steps up, held at 10: law 3 becomes 8, law 7 becomes 10.
            law = law < 6 ? law + 5 : 10;
            break;
        case 7:   // Civil Unrest
        case 20:  // Anti-Coalition Riots
            law = law < 6 ? 1 : law - 5;
            break;
        case 15:  // First Infections
        case 16:  // Crimson Pox Outbreak
            if (law == 10) {
                law = 9;
            }
            break;
        case 18:  // Spice Festival
            law = std::max(law - 4, 1);
            break;
        default:
            break;
    }
    switch (activeType(quadrantRumor)) {
        case 2:  // Heavy Patrols
            law += 1;
            break;
        case 4:  // Merchant Fleet
            law -= 1;
            break;
        default:
            break;
    }
    switch (activeType(planetRumor)) {
        case 1:  // Trade Blockade
            law += 1;
            break;
        case 2:  // Meteor Storm
        case 6:  // Ion Storm
            law -= 3;
            break;
        case 3:  // Pirates
            law -= 1;
            break;
        case 7:  // Plague Blockade
            if (law == 10) {
                law = 9;
            }
            break;
        default:
            break;
    }
    return std::clamp(law, 1, 10);
}

int ratingWithRumorMinimum(KVZoneFacts zone, KVRumorSlot zoneRumor)
{
    const int starport = zone.starportRating;
    if (activeType(zoneRumor) == 9 && starport < 6) {
        return 6;
    }
    return starport;
}

int ratingWithRumorBonus(KVZoneFacts zone, KVRumorSlot zoneRumor)
{
    const int spice = zone.spiceRating;
    switch (activeType(zoneRumor)) {
        case 18:  // Spice Festival
            return spice < 7 ? 7 : spice;
        case 19:  // Academy Graduation
            return std::min(spice + 2, 10);
        default:
            return spice;
    }
}

// Adds up a score from a base of 15, floors it, then scales it by the hostile index. Starport 5,
// economy 7 and law 5, with nothing else set and no rumours, give 16 - 1 - 1 + 3 = 17, and 25
// credits at an index of 1.5.
int waterFuelPrice(KVGameFacts gameData, KVZoneFacts zone, KVPlanetFacts planet,
                   KVRumorSlot quadrantRumor, KVRumorSlot planetRumor, KVRumorSlot zoneRumor)
{
    int score = 15;
    switch (zone.starportRating) {
        case 2: score = 20; break;
        case 3: score = 19; break;
        case 4: score = 17; break;
        case 5: score = 16; break;
        case 8: score = 13; break;
        case 9: score = 11; break;
        case 10: score = 9; break;
        default: break;
    }
    if (zone.econRating > 6) {
        score -= 1;
    }
    if (planet.danger > 6) {
        score += 2;
    }
    const int atmosphere = planet.atmosphere;
    if (atmosphere >= 5 && atmosphere <= 7) {
        score -= 1;
    }
    if (zone.militaryRating > 5) {
        score -= 2;
    }
    const int law = zone.lawType;
    if (law >= 4 && law <= 6) {
        score -= 1;
    }
    // Any quadrant or planet rumour costs 2 more, whatever its type.
    if (quadrantRumor.isPresent()) {
        score += 2;
    }
    if (planetRumor.isPresent()) {
        score += 2;
    }
    switch (activeType(zoneRumor)) {
        case 2:  // Surplus
        case 8:  // Mercenaries
        case 9:  // Starport Boom
            score -= 3;
            break;
        case 20:  // Anti-Coalition Riots
            score += 6;
            break;
        default:
            // Also taken when there is no zone rumour, so a Surplus makes fuel 6 points cheaper
            // than a quiet zone, not 3.
            score += 3;
            break;
    }
    switch (zone.zoneType) {
        case 2: score += 4; break;
        case 4: score -= 4; break;
        case 6: score -= 2; break;
        case 7: score += 2; break;
        case 8: score += 5; break;
        case 10: score -= 5; break;
        default: break;
    }
    if (zone.factionId == 5) {
        // A tenth off, rounded down but at least 1: a score of 25 loses 2, a score of 8 loses 1.
        score -= std::max(1, static_cast<int>(score * 0.1));
    }
    // The deductions can take the score below zero. The floor comes before the hostile index, so
    // an index under 1 can still bring the price below 3.
    if (score < 3) {
        score = 3;
    }
    return static_cast<int>(gameData.hostileIndex * score);
}
