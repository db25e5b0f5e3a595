/*
 * Puts a region row at 0 and empty text. The class derives straight from SGObject, so there is no
 * base row to reset first.
 */
#include "models/world/KVERegionModel.h"

bool KVERegionModel::init()
{
    m_id = 0;
    m_nameStr = "";
    m_zoneId = 0;
    m_tmxPath = "";
    m_pngPath = "";
    m_minLevel = 0;
    m_maxLevel = 0;
    m_battleMusicId = 0;
    m_musicId = 0;
    m_safeRegion = 0;
    m_respawn = 0;
    m_respawnDice = 0;
    m_restorePurge = 0;
    m_lockRating = 0;
    m_trapRating = 0;
    m_mapPngPath = "";
    m_mapX = 0;
    m_mapY = 0;
    m_productId = 0;
    return true;
}
