#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameData row of the save: the game record (position, money, difficulty,
// turn counter and difficulty scales). A save holds one.
class KVEGameDataModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameDataModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(RegionId, m_regionId)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    KVE_MODEL_INT(Money, m_money)
    KVE_MODEL_INT(Difficult, m_difficult)
    KVE_MODEL_TEXT(GameTitle, m_gameTitle)
    KVE_MODEL_INT(CharacterId, m_characterId)
    KVE_MODEL_INT(CurrentCharacterId, m_currentCharacterId)
    KVE_MODEL_INT(Turn, m_turn)
    KVE_MODEL_REAL(GoldScale, m_goldScale)
    KVE_MODEL_REAL(XpScale, m_xpScale)
    KVE_MODEL_REAL(LvlScale, m_lvlScale)
    KVE_MODEL_INT(LvlOffset, m_lvlOffset)
    KVE_MODEL_INT(RestoreRegionId, m_restoreRegionId)
    KVE_MODEL_INT(RestoreTileX, m_restoreTileX)
    KVE_MODEL_INT(RestoreTileY, m_restoreTileY)
};
