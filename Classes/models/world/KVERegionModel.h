#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Region row of the static data: a region of the galaxy with its tile
// map, images, level range, music and the numbers the map and the galaxy
// generator use.
class KVERegionModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVERegionModel)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(NameStr, m_nameStr)
    KVE_MODEL_INT(ZoneId, m_zoneId)
    KVE_MODEL_TEXT(TmxPath, m_tmxPath)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_INT(MinLevel, m_minLevel)
    KVE_MODEL_INT(MaxLevel, m_maxLevel)
    KVE_MODEL_INT(BattleMusicId, m_battleMusicId)
    KVE_MODEL_INT(MusicId, m_musicId)
    KVE_MODEL_INT(SafeRegion, m_safeRegion)
    KVE_MODEL_INT(Respawn, m_respawn)
    KVE_MODEL_INT(RespawnDice, m_respawnDice)
    KVE_MODEL_INT(RestorePurge, m_restorePurge)
    KVE_MODEL_INT(LockRating, m_lockRating)
    KVE_MODEL_INT(TrapRating, m_trapRating)
    KVE_MODEL_TEXT(MapPngPath, m_mapPngPath)
    KVE_MODEL_INT(MapX, m_mapX)
    KVE_MODEL_INT(MapY, m_mapY)
    KVE_MODEL_INT(ProductId, m_productId)
};
