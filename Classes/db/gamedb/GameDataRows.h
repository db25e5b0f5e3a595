#pragma once

#include "db/gamedb/GameDbRows.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEGameDataModel.h"

namespace gamedb {

// The game record as the save holds it.
inline void fillGameDataModel(const CppSQLite3Query& row, KVEGameDataModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setRegionId(readInt(row, "regionId"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
    m->setMoney(readInt(row, "money"));
    m->setDifficult(readInt(row, "difficult"));
    m->setGameTitle(readText(row, "gameTitle"));
    m->setCharacterId(readInt(row, "characterId"));
    m->setCurrentCharacterId(readInt(row, "currentCharacterId"));
    m->setTurn(readInt(row, "turn"));
    m->setGoldScale(readReal(row, "goldScale"));
    m->setXpScale(readReal(row, "xpScale"));
    m->setLvlScale(readReal(row, "lvlScale"));
    m->setLvlOffset(readInt(row, "lvlOffset"));
    m->setRestoreRegionId(readInt(row, "restoreRegionId"));
    m->setRestoreTileX(readInt(row, "restoreTileX"));
    m->setRestoreTileY(readInt(row, "restoreTileY"));
}

// The game record joined with its configuration, as both the save and the
// save-slot reader query it. "_id" finds the first column of that name,
// which is GameData's.
inline void fillGameDataModel2(const CppSQLite3Query& row, KV2GameDataModel* m)
{
    fillGameDataModel(row, m);
    m->setBaseDeathChance(readInt(row, "baseDeathChance"));
    m->setDefeatMode(readInt(row, "defeatMode"));
    m->setHostileIndex(readReal(row, "hostileIndex"));
    m->setCombatScale(readReal(row, "combatScale"));
    m->setCrewCombatScale(readReal(row, "crewCombatScale"));
    m->setEventCode(readInt(row, "eventCode"));
    m->setExt1(readInt(row, "ext1"));
    m->setExt2(readInt(row, "ext2"));
    m->setExt3(readInt(row, "ext3"));
}

// The record and configuration of one game; callers format it with the id.
constexpr const char* kReadGameDataModel2Sql =
    "SELECT * FROM GameData INNER JOIN GameConfig ON GameData._id = GameConfig._id WHERE GameData._id = %d LIMIT 1;";

}  // namespace gamedb
