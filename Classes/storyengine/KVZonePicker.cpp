/*
 * Finds a random zone of a faction, starting close to the ship and widening the jump radius until
 * one fits. A distance of 0 first searches the loaded planets of the region; other distances, and
 * a failed region search, go to random database draws. Story zones and zones already holding the
 * given kind of contact are turned down on both paths. A zone that passes gets its planet and
 * quadrant details before it is returned, and failure is a model with id -1, not null.
 */
#include "storyengine/KVZonePicker.h"

#include <algorithm>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGString.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/TurnStory.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/Zones.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "storyengine/KVTurnStoryHost.h"

// Serves the region search only; the database draws receive zoneType themselves. For example, -9
// accepts every type but 9.
bool KVZonePicker::passesType(const KVEMapZoneModel* zone, int zoneType) const
{
    if (zoneType > 0) {
        return zone->getZoneType() == zoneType;
    }
    if (zoneType < 0) {
        return zone->getZoneType() != -zoneType;
    }
    return true;
}

bool KVZonePicker::holdsContactOfKind(const KVEMapZoneModel* zone, int contactKind) const
{
    // The -1 test comes first so that no query runs when contacts do not matter.
    return contactKind != -1 &&
           gamedb::countGameContactsByZoneByType(*m_host.getGameDb(), zone->getId(), contactKind) > 0;
}

// Gathers every fitting zone before picking one at random. Unlike pickRandomZone it answers null
// when nothing fits.
KVEMapZoneModel* KVZonePicker::searchRegion(int factionId, int zoneType, int contactKind)
{
    sg::SGDictionary* planets = m_host.getRegionPlanets();
    sg::SGArray* keys = planets != nullptr ? planets->allKeys() : nullptr;
    sg::SGArray* candidates = sg::SGArray::create();
    for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
        sg::SGObject* key = keys->objectAtIndex(i);
        sg::SGObject* value = nullptr;
        // The dictionary may be keyed by text or by number, and each needs its own lookup. Any
        // other key leaves value null, and the planet test below skips it.
        if (auto* text = dynamic_cast<sg::SGString*>(key)) {
            value = planets->objectForKey(text->getCString());
        } else if (auto* number = dynamic_cast<sg::SGInteger*>(key)) {
            value = planets->objectForKey(number->getValue());
        }
        auto* planet = dynamic_cast<KVEMapPlanetModel*>(value);
        if (planet == nullptr || planet->getFactionId() != factionId) {
            continue;
        }
        sg::SGArray* zones = gamedb::readMapZonesByPlanet(*m_host.getGameDb(), planet->getId());
        for (unsigned int z = 0; zones != nullptr && z < zones->count(); ++z) {
            auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(z));
            // The contact test runs a query per zone, so it stands last, after the two cheap
            // tests.
            if (zone->getZoneStoryId() == 0 && passesType(zone, zoneType) && !holdsContactOfKind(zone, contactKind)) {
                candidates->addObject(zone);
            }
        }
    }
    return candidates->count() > 0 ? static_cast<KVEMapZoneModel*>(candidates->randomObject()) : nullptr;
}

KVEMapZoneModel* KVZonePicker::pickRandomZone(int factionId, int zoneType, int distance, int contactKind)
{
    CCGGameDb* db = m_host.getGameDb();
    KVEMapQuadrantModel* quadrant = m_host.getCurrentQuadrant();
    const int quadrantId = quadrant != nullptr ? quadrant->getId() : -1;
    const int start = distance + 1;
    // No radius beyond the widest jump of the galaxy can find anything new.
    const int widest = std::max(start, gamedb::readMapRouteDistanceMax(*db) + 1);
    int radius = start;
    int faction = factionId;
    KVEMapZoneModel* zone = nullptr;

    if (radius == 1) {
        zone = searchRegion(faction, zoneType, contactKind);
        if (zone != nullptr) {
            return complete(zone);
        }
        // The zone is null here, so the loop below takes over at radius 2.
        radius = 2;
    } else {
        zone = gamedb::readMapZoneRandomByFactionDistance(*db, quadrantId, faction, radius, zoneType);
        // Only a contact clash is turned into null here; a missing or story zone is caught by the
        // loop's own condition.
        if (zone->getId() != -1 && zone->getZoneStoryId() == 0 && holdsContactOfKind(zone, contactKind)) {
            zone = nullptr;
        }
    }

    int retries = 0;
    int widestTries = 0;
    while (zone == nullptr || zone->getId() == -1 || zone->getZoneStoryId() != 0) {
        // A failed search at the widest radius steps one past it and lands here, is counted, and
        // is set back. The 33rd arrival ends the search, which keeps the loop finite.
        if (radius > widest) {
            // The whole galaxy is in reach: draw again a few times (a story
            // zone may have come up by chance), then give up.
            if (++widestTries > kWidestRetries) {
                KVEMapZoneModel* none = KVEMapZoneModel::create();
                none->setId(-1);
                return none;
            }
            radius = widest;
        }
        zone = gamedb::readMapZoneRandomByFactionDistance(*db, quadrantId, faction, radius, zoneType);
        if (zone->getId() == -1 || zone->getZoneStoryId() != 0) {
            // Happens at the first miss and cannot repeat, since the faction is then 0. With
            // distance 2, a miss at radius 3 leads to faction 0 at 3, then 4. The region search is
            // not run again, even when start is 1.
            if (zoneType == 9 && faction != 0) {
                faction = 0;
                radius = start;
            } else {
                ++radius;
            }
            retries = 0;
            continue;
        }
        // The draw is random, so the same radius may still offer a free zone. The eighth clash in
        // a row widens it, and null keeps the loop running.
        if (holdsContactOfKind(zone, contactKind)) {
            zone = nullptr;
            if (++retries >= kContactRetries) {
                retries = 0;
                ++radius;
            }
        }
    }
    return complete(zone);
}

// A planet or quadrant that cannot be read leaves its fields as they were, and the zone is still
// returned.
KVEMapZoneModel* KVZonePicker::complete(KVEMapZoneModel* zone)
{
    CCGGameDb* db = m_host.getGameDb();
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    if (planet != nullptr && planet->getId() != -1) {
        zone->setWorldId(planet->getWorldId());
        zone->setPlanetName(planet->getName());
        KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*db, planet->getRegionId());
        if (quadrant != nullptr && quadrant->getId() != -1) {
            zone->setQuadName(quadrant->getName());
        }
    }
    return zone;
}
