/*
 * Holds the orbit's three objects through retainMember, which setters and destructor share; the
 * destructor passes null for each.
 */
#include "host/KVWorldOrbitDelegate.h"

#include "base/SGArray.h"
#include "models/crew/KVERetainedMember.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVERumorPlanetModel.h"

KVWorldOrbitDelegate::~KVWorldOrbitDelegate()
{
    // Goes straight to the members, since virtual calls made here would not reach a subclass's
    // override anyway.
    retainMember(m_world, static_cast<KVEMapPlanetModel*>(nullptr));
    retainMember(m_planetRumor, static_cast<KVERumorPlanetModel*>(nullptr));
    retainMember(m_worldZones, static_cast<sg::SGArray*>(nullptr));
}

void KVWorldOrbitDelegate::setWorld(KVEMapPlanetModel* world) { retainMember(m_world, world); }

void KVWorldOrbitDelegate::setPlanetRumor(KVERumorPlanetModel* rumor) { retainMember(m_planetRumor, rumor); }

void KVWorldOrbitDelegate::setWorldZones(sg::SGArray* zones) { retainMember(m_worldZones, zones); }
