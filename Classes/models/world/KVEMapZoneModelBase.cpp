/*
 * Puts a landing zone's identity, ratings, faction and story at 0 or empty. Zero is also the
 * lowest value clampRatings leaves, so fresh ratings are already in range.
 */
#include "models/world/KVEMapZoneModelBase.h"

bool KVEMapZoneModelBase::init()
{
    m_id = 0;
    m_name = "";
    m_planetId = 0;
    m_zoneType = 0;
    m_econRating = 0;
    m_starportRating = 0;
    m_militaryRating = 0;
    m_govRating = 0;
    m_spiceRating = 0;
    m_lawType = 0;
    m_techType = 0;
    m_populationRating = 0;
    m_explorerRating = 0;
    m_gatherRating = 0;
    m_cacheRating = 0;
    m_richnessRating = 0;
    m_dangerRating = 0;
    m_factionId = 0;
    m_zoneStoryId = 0;
    return true;
}
