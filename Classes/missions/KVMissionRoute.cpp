// The mission's route: its start zone, the destination pickers and the legs
// whose jumps set the deadline and the step payments.
#include "missions/KVMissionFactory.h"

#include <algorithm>
#include <cstdlib>

#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGString.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "missions/KVMissionSource.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KVTurnStoryHost.h"

namespace {

// Builds the mission's list of zones one leg at a time and keeps a running jump total beside it.
// The add methods obtain a zone by drawing, by story id or by rumour, and hand a real one to
// appendZone, which stores it in m_routeZones and updates m_routeLength. A search that finds
// nothing returns a zone with id -1, and the add methods turn that into false without changing the
// route. Order matters: a pick measures its reach from the last zone added, so a leg has to be
// appended before the next one is picked.
KVEMapZoneModel* noZone()
{
    KVEMapZoneModel* zone = KVEMapZoneModel::create();
    zone->setId(-1);
    return zone;
}

// Null and id -1 both count as a miss: pickZone sets a refused draw to null, while noZone returns
// an object with id -1.
bool isReal(const KVEMapZoneModel* zone) { return zone != nullptr && zone->getId() != -1; }

// kMaxDraws limits the passes of the loop in pickZone; the other three are compared with its
// reach. Their rising order, 8, 20, 50, makes the search give up the type first, then try the
// region's planets, then accept repeats.
constexpr int kMaxDraws = 400;
constexpr int kAnyTypeReach = 8;
constexpr int kFallbackReach = 20;
constexpr int kRepeatReach = 50;

}  // namespace

// One number carries the filter: 0 admits any type, a positive code demands that type and a
// negative one excludes it. Type 3 passes codes 0, 3 and -9, but fails 9 and -3.
bool KVMissionFactory::zoneAllowed(KVEMapZoneModel* zone, int code) const
{
    if (code == 0) {
        return true;
    }
    return code > 0 ? zone->getZoneType() == code : zone->getZoneType() != -code;
}

// Follows zone to planet to region to quadrant for the names the mission texts use. The quad id is
// left as it was, so a zone needs it before appendZone measures its distance.
void KVMissionFactory::fillZonePlace(KVEMapZoneModel* zone)
{
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*db, planet->getRegionId());
    zone->setWorldId(planet->getWorldId());
    zone->setPlanetName(planet->getName());
    zone->setQuadName(quadrant->getName());
}

// Tries the landed zone, then the contact's zone, then a random zone of the current quadrant's
// region. The last source draws again on each call and is the only one that writes the start id
// into the mission.
KVEMapZoneModel* KVMissionFactory::startZone()
{
    CCGGameDb* db = getGameDb();
    KVEMapQuadrantModel* quadrant = m_host->getCurrentQuadrant();
    if (m_zoneDelegate != nullptr) {
        KVEMapZoneModel* zone = m_zoneDelegate->missionSourceZone();
        zone->setPlanetName(m_zoneDelegate->missionSourcePlanet()->getName());
        zone->setQuadName(quadrant != nullptr ? quadrant->getName() : "");
        return zone;
    }
    if (m_contact != nullptr && m_contact->getId() >= 0) {
        KVEMapZoneModel* zone = gamedb::readMapZone(*db, m_contact->getMapZoneId());
        zone->setPlanetName(m_contact->getPlanetName());
        zone->setQuadName(m_contact->getQuadName());
        return zone;
    }
    if (quadrant == nullptr) {
        return noZone();
    }
    KVEMapZoneModel* zone = gamedb::readMapZoneByNotTypeRandomInRegion(*db, 9, quadrant->getRegionId());
    if (isReal(zone)) {
        zone->setPlanetName(gamedb::readMapPlanetById(*db, zone->getPlanetId())->getName());
        zone->setQuadName(quadrant->getName());
        // lastRouteZone can return this zone, and both the reach in pickZone and the distance in
        // appendZone are measured from its quad id.
        zone->setQuadId(quadrant->getId());
    }
    if (m_mission != nullptr) {
        m_mission->setMapZoneStartId(zone->getId());
    }
    return zone;
}

KVEMapZoneModel* KVMissionFactory::lastRouteZone()
{
    if (m_routeZones != nullptr && m_routeZones->count() > 0) {
        return static_cast<KVEMapZoneModel*>(m_routeZones->lastObject());
    }
    return startZone();
}

// Collects the zones that pass the code on this faction's planets in the host's region, then draws
// one. Zones of the route and the start zone are left out here because pickZone does not check
// this method's result for repeats.
KVEMapZoneModel* KVMissionFactory::pickZoneOnFactionPlanet(int faction, int code)
{
    KVEMapZoneModel* start = startZone();
    sg::SGArray* candidates = sg::SGArray::create();
    sg::SGDictionary* planets = m_host->getRegionPlanets();
    sg::SGArray* keys = planets != nullptr ? planets->allKeys() : nullptr;
    for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
        sg::SGObject* key = keys->objectAtIndex(i);
        sg::SGObject* value = nullptr;
        // The dictionary may be keyed by text or by number, and each kind needs its own lookup. A
        // key of another kind leaves value null and is skipped below.
        if (auto* text = dynamic_cast<sg::SGString*>(key)) {
            value = planets->objectForKey(text->getCString());
        } else if (auto* number = dynamic_cast<sg::SGInteger*>(key)) {
            value = planets->objectForKey(number->getValue());
        }
        auto* planet = dynamic_cast<KVEMapPlanetModel*>(value);
        if (planet == nullptr || planet->getFactionId() != faction) {
            continue;
        }
        sg::SGArray* zones = gamedb::readMapZonesByPlanet(*getGameDb(), planet->getId());
        for (unsigned int z = 0; zones != nullptr && z < zones->count(); ++z) {
            auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(z));
            bool onRoute = false;
            for (unsigned int r = 0; r < m_routeZones->count(); ++r) {
                onRoute = onRoute || static_cast<KVEMapZoneModel*>(m_routeZones->objectAtIndex(r))->getId() ==
                                         zone->getId();
            }
            if (!onRoute && zone->getId() != start->getId() && zoneAllowed(zone, code)) {
                candidates->addObject(zone);
            }
        }
    }
    // The array's own pick: the route's other legs come from the database's
    // random rows anyway, so a game draw here would fix nothing and would
    // shift every later one.
    if (candidates->count() == 0) {
        return noZone();
    }
    return static_cast<KVEMapZoneModel*>(candidates->randomObject());
}

KVEMapZoneModel* KVMissionFactory::pickZone(int faction, int code)
{
    CCGGameDb* db = getGameDb();
    // Faction 11 is searched as 0, and 12 becomes one faction from 1 to 9: a random value of 13
    // gives 13 % 9 + 1 = 5. The roll is made once, before the loop, so the search keeps to that
    // faction as it widens.
    if (faction == 11) {
        faction = 0;
    } else if (faction == 12) {
        faction = nextRandomValue() % 9 + 1;
    }
    const int first = m_searchJumps + 1;
    int reach = first;
    KVEMapZoneModel* zone = nullptr;
    // With m_searchJumps at 0 the search begins on the region's own faction planets, and a miss
    // there moves it to reach 2. With 3 it begins with a database draw at reach 4.
    if (reach == 1) {
        zone = pickZoneOnFactionPlanet(faction, code);
        if (!isReal(zone)) {
            reach = 2;
        }
    } else {
        zone = gamedb::readMapZoneRandomByFactionDistance(*db, lastRouteZone()->getQuadId(), faction, reach, code);
    }
    bool fallbackTried = false;
    KVEMapZoneModel* sourceZone = m_zoneDelegate != nullptr ? m_zoneDelegate->missionSourceZone() : nullptr;
    // The search widens as it misses: unaligned wilds for a faction's
    // wilds, a longer reach, past 8 jumps any zone but wilderness for a
    // demanded type, past 20 a zone on a faction planet of the region, from
    // 50 on a re-draw may repeat a zone of the route. Draws refused for the
    // source's planet re-draw at the same reach; the count of draws bounds a
    // map that holds no zone the search can take.
    for (int draws = 0; draws < kMaxDraws; ++draws) {
        // A zone drawn at the bottom of one pass is judged here at the top of the next.
        if (isReal(zone) && (sourceZone == nullptr || zone->getPlanetId() != sourceZone->getPlanetId())) {
            fillZonePlace(zone);
            return zone;
        }
        zone = gamedb::readMapZoneRandomByFactionDistance(*db, lastRouteZone()->getQuadId(), faction, reach, code);
        if (isReal(zone) && reach < kRepeatReach) {
            bool repeated = zone->getId() == startZone()->getId();
            for (unsigned int r = 0; r < m_routeZones->count() && !repeated; ++r) {
                repeated = static_cast<KVEMapZoneModel*>(m_routeZones->objectAtIndex(r))->getId() == zone->getId();
            }
            // A repeat becomes a miss and so widens the search, unlike a zone on the source's
            // planet, which is redrawn at the same reach.
            if (repeated) {
                zone = nullptr;
            }
        }
        if (isReal(zone)) {
            continue;
        }
        // Runs at most once, since faction is 0 afterwards. The reach starts over so that near
        // unaligned zones are tried before far ones.
        if (code == 9 && faction != 0) {
            faction = 0;
            reach = first;
            continue;
        }
        ++reach;
        if (reach > kFallbackReach && !fallbackTried) {
            fallbackTried = true;
            zone = pickZoneOnFactionPlanet(faction, code);
        }
        // For code 5, a miss at reach 8 raises reach to 9 and turns the code into -9, so the next
        // draw takes any type but 9. A miss at reach 20 then makes 21 and triggers the single
        // planet fallback.
        if (code > 0 && code != 9 && reach > kAnyTypeReach) {
            code = -9;
        }
    }
    return noZone();
}

// A leg adds its distance less one, so quadrants 4 jumps apart add 3. The first zone has no
// predecessor and adds nothing.
void KVMissionFactory::appendZone(KVEMapZoneModel* zone, bool countLeg)
{
    m_routeZones->addObject(zone);
    const unsigned int count = m_routeZones->count();
    if (countLeg && count >= 2) {
        auto* previous = static_cast<KVEMapZoneModel*>(m_routeZones->objectAtIndex(count - 2));
        const int distance = gamedb::readMapRouteDistance(*getGameDb(), zone->getQuadId(), previous->getQuadId());
        // A pair without a distance row reads -1 and lowers the count by 2.
        m_routeLength += distance - 1;
    }
}

// Serves for the departure and for the way back: only picks refuse repeats, so the start zone can
// be appended a second time.
bool KVMissionFactory::addStartZoneToRoute()
{
    KVEMapZoneModel* zone = startZone();
    if (!isReal(zone)) {
        return false;
    }
    appendZone(zone, true);
    return true;
}

bool KVMissionFactory::addPickedZoneToRoute(int faction, int code)
{
    KVEMapZoneModel* zone = pickZone(faction, code);
    if (!isReal(zone)) {
        return false;
    }
    appendZone(zone, true);
    return true;
}

// A story id without a real zone does not fail the leg; a random zone of the given faction, of any
// type but 9, takes its place.
bool KVMissionFactory::addStoryZoneToRoute(int storyZoneId, int faction)
{
    KVEMapZoneModel* zone =
        gamedb::readMapZone(*getGameDb(), gamedb::lookupMapZoneByStoryId(*getGameDb(), storyZoneId));
    if (isReal(zone)) {
        fillZonePlace(zone);
        appendZone(zone, true);
        return true;
    }
    return addPickedZoneToRoute(faction, -9);
}

bool KVMissionFactory::addStoryContactZoneToRoute(int storyContactId, int faction)
{
    CCGGameDb* db = getGameDb();
    KVEGameContactModel* contact =
        gamedb::readGameContact(*db, gamedb::lookupGameContactByStoryId(*db, storyContactId));
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, contact->getMapZoneId());
    if (isReal(zone)) {
        fillZonePlace(zone);
        appendZone(zone, true);
        return true;
    }
    return addPickedZoneToRoute(faction, -9);
}

bool KVMissionFactory::addRumorZoneToRoute(int rumorType)
{
    CCGGameDb* db = getGameDb();
    KVERumorZoneModel* rumor = gamedb::readRumorZoneRandomByType(*db, rumorType);
    if (rumor == nullptr || rumor->getId() == -1) {
        return false;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, rumor->getMapZoneId());
    if (!isReal(zone)) {
        return false;
    }
    // Marked only once its zone has proved real, so a rumour that yields no leg keeps its state.
    gamedb::updateRumorZoneToKnown(*db, rumor->getMapZoneId());
    zone->setPlanetName(gamedb::readMapPlanetById(*db, zone->getPlanetId())->getName());
    if (KVEMapQuadrantModel* quadrant = m_host->getCurrentQuadrant()) {
        zone->setQuadName(quadrant->getName());
        zone->setQuadId(quadrant->getId());
    }
    appendZone(zone, true);
    return true;
}

bool KVMissionFactory::addQuadrantRumorZoneToRoute(int faction, int rumorType, int code)
{
    CCGGameDb* db = getGameDb();
    int regionId = 0;
    if (m_quadrantRumor != nullptr) {
        // A held rumour is the one used, even a read that found none: it has
        // no region, so no zone.
        if (m_quadrantRumor->getId() == -1) {
            return false;
        }
        regionId = m_quadrantRumor->getRegionId();
    } else {
        KVERumorQuadrantModel* rumor = gamedb::readRumorQuadrantByType(*db, rumorType);
        if (rumor == nullptr || rumor->getId() == -1) {
            return false;
        }
        regionId = rumor->getRegionId();
    }
    // Faction -1 asks for whichever faction holds the rumoured quadrant.
    if (faction == -1) {
        faction = gamedb::readMapQuadrantByRegion(*db, regionId)->getFactionId();
    }
    // The sign of the code is dropped, because this query takes the type to leave out: -9 excludes
    // type 9.
    KVEMapZoneModel* zone = gamedb::readMapZoneByNotTypeRandomInRegion(*db, std::abs(code), regionId, faction);
    if (!isReal(zone)) {
        return false;
    }
    fillZonePlace(zone);
    appendZone(zone, true);
    return true;
}

bool KVMissionFactory::addPlanetRumorZoneToRoute(KVERumorPlanetModel* planetRumor)
{
    if (planetRumor == nullptr) {
        return false;
    }
    sg::SGArray* zones = gamedb::readMapZonesByPlanet(*getGameDb(), planetRumor->getMapPlanetId());
    KVEMapZoneModel* chosen = nullptr;
    for (unsigned int i = 0; zones != nullptr && i < zones->count(); ++i) {
        auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (!isReal(zone)) {
            continue;
        }
        fillZonePlace(zone);
        // The first real zone is only a default; a later one held by a faction replaces it, and
        // the last such zone wins. Factions 0, 3, 0, 5 give the fourth zone, while 0, 0 give the
        // first.
        if (chosen == nullptr || zone->getFactionId() != 0) {
            chosen = zone;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    appendZone(chosen, true);
    return true;
}
