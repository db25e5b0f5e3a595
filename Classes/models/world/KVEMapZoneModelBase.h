#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one MapZone row: a landing zone on a planet.
class KVEMapZoneModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapZoneModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_INT(PlanetId, m_planetId)
    KVE_MODEL_INT(ZoneType, m_zoneType)
    KVE_MODEL_INT(EconRating, m_econRating)
    KVE_MODEL_INT(StarportRating, m_starportRating)
    KVE_MODEL_INT(MilitaryRating, m_militaryRating)
    KVE_MODEL_INT(GovRating, m_govRating)
    KVE_MODEL_INT(SpiceRating, m_spiceRating)
    KVE_MODEL_INT(LawType, m_lawType)
    KVE_MODEL_INT(TechType, m_techType)
    KVE_MODEL_INT(PopulationRating, m_populationRating)
    KVE_MODEL_INT(ExplorerRating, m_explorerRating)
    KVE_MODEL_INT(GatherRating, m_gatherRating)
    KVE_MODEL_INT(CacheRating, m_cacheRating)
    KVE_MODEL_INT(RichnessRating, m_richnessRating)
    KVE_MODEL_INT(DangerRating, m_dangerRating)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(ZoneStoryId, m_zoneStoryId)
};
