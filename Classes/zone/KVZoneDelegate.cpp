/*
 * Holds counted references to the zone, planet, rumor, rank, state and economy models behind a
 * zone. The setters share one helper, which swaps the reference counts and stores the pointer,
 * null included. The destructor empties the slots through those setters, so references taken here
 * are given back.
 */
#include "zone/KVZoneDelegate.h"

#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"

namespace {

template <class T>
void retainInto(T*& slot, T* value)
{
    // Retain comes before release: setting the same object again goes from a count of 1 to 2 and
    // back to 1, where releasing first could destroy it.
    if (value != nullptr) {
        value->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

}  // namespace

KVZoneDelegate::~KVZoneDelegate()
{
    setMapZone(nullptr);
    setMapPlanet(nullptr);
    setZoneRumor(nullptr);
    setPlanetRumor(nullptr);
    setQuadrantRumor(nullptr);
    setFactionRank(nullptr);
    setZoneState(nullptr);
    setZoneEcon(nullptr);
}

void KVZoneDelegate::setMapZone(KVEMapZoneModel* zone) { retainInto(m_zone, zone); }
void KVZoneDelegate::setMapPlanet(KVEMapPlanetModel* planet) { retainInto(m_planet, planet); }
void KVZoneDelegate::setZoneRumor(KVERumorZoneModel* rumor) { retainInto(m_zoneRumor, rumor); }
void KVZoneDelegate::setPlanetRumor(KVERumorPlanetModel* rumor) { retainInto(m_planetRumor, rumor); }
void KVZoneDelegate::setQuadrantRumor(KVERumorQuadrantModel* rumor) { retainInto(m_quadrantRumor, rumor); }
void KVZoneDelegate::setFactionRank(KVECharacterRankModel* rank) { retainInto(m_factionRank, rank); }
void KVZoneDelegate::setZoneState(KVEGameZoneStateModel* state) { retainInto(m_zoneState, state); }
void KVZoneDelegate::setZoneEcon(KVEGameZoneEconModel* econ) { retainInto(m_zoneEcon, econ); }
