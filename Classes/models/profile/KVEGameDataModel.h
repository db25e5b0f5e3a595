#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The GameData columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_GAME_DATA_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    INT(RegionId, m_regionId, "regionId") \
    INT(TileX, m_tileX, "tileX") \
    INT(TileY, m_tileY, "tileY") \
    INT(Money, m_money, "money") \
    INT(Difficult, m_difficult, "difficult") \
    TEXT(GameTitle, m_gameTitle, "gameTitle") \
    INT(CharacterId, m_characterId, "characterId") \
    INT(CurrentCharacterId, m_currentCharacterId, "currentCharacterId") \
    INT(Turn, m_turn, "turn") \
    REAL(GoldScale, m_goldScale, "goldScale") \
    REAL(XpScale, m_xpScale, "xpScale") \
    REAL(LvlScale, m_lvlScale, "lvlScale") \
    INT(LvlOffset, m_lvlOffset, "lvlOffset") \
    INT(RestoreRegionId, m_restoreRegionId, "restoreRegionId") \
    INT(RestoreTileX, m_restoreTileX, "restoreTileX") \
    INT(RestoreTileY, m_restoreTileY, "restoreTileY")

// One GameData row of the save: the game record (position, money, difficulty,
// turn counter and difficulty scales). A save holds one.
class KVEGameDataModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameDataModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_DATA_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
