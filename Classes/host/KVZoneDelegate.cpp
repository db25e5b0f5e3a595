/*
 * Stores the landed zone's rows, each setter handing its member to retainMember. The destructor
 * clears them through the same setters, so a newly added row needs a line there too.
 */
#include "host/KVZoneDelegate.h"

#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"

KVZoneDelegate::~KVZoneDelegate()
{
    // During destruction these virtual calls resolve to this class's own setters, so an override
    // in a host does not run.
    setMapZone(nullptr);
    setMapPlanet(nullptr);
    setZoneRumor(nullptr);
    setPlanetRumor(nullptr);
    setQuadrantRumor(nullptr);
    setFactionRank(nullptr);
    setZoneState(nullptr);
    setZoneEcon(nullptr);
}

void KVZoneDelegate::setMapZone(KVEMapZoneModel* zone) { retainMember(m_zone, zone); }
void KVZoneDelegate::setMapPlanet(KVEMapPlanetModel* planet) { retainMember(m_planet, planet); }
void KVZoneDelegate::setZoneRumor(KVERumorZoneModel* rumor) { retainMember(m_zoneRumor, rumor); }
void KVZoneDelegate::setPlanetRumor(KVERumorPlanetModel* rumor) { retainMember(m_planetRumor, rumor); }
void KVZoneDelegate::setQuadrantRumor(KVERumorQuadrantModel* rumor) { retainMember(m_quadrantRumor, rumor); }
void KVZoneDelegate::setFactionRank(KVECharacterRankModel* rank) { retainMember(m_factionRank, rank); }
void KVZoneDelegate::setZoneState(KVEGameZoneStateModel* state) { retainMember(m_zoneState, state); }
// refreshZoneEconomy calls this before checking the row's age and again after a rebuild, so fetch
// the row anew after a refresh.
void KVZoneDelegate::setZoneEcon(KVEGameZoneEconModel* econ) { retainMember(m_zoneEcon, econ); }
