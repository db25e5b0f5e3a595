#pragma once

#include "db/gamedb/GameDbRows.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEGameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEQuestStateModel.h"

namespace gamedb {

// The game record as the save holds it.
inline void fillGameDataModel(const CppSQLite3Query& row, KVEGameDataModel* m)
{
    KVE_GAME_DATA_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
}

// The game record joined with its configuration, as both the save and the
// save-slot reader query it. "_id" finds the first column of that name,
// which is GameData's.
inline void fillGameDataModel2(const CppSQLite3Query& row, KV2GameDataModel* m)
{
    fillGameDataModel(row, m);
    KVE_GAME_CONFIG_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_REAL)
}

// A story state as its reader takes it: the row and the state's value (the
// state asked for is known to the caller).
inline void fillGameState(const CppSQLite3Query& row, KVEGameStateModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setStateStatus(readInt(row, "stateStatus"));
}

inline void fillQuestState(const CppSQLite3Query& row, KVEQuestStateModel* m)
{
    KVE_QUEST_STATE_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
}

// The record and configuration of one game; callers format it with the id.
constexpr const char* kReadGameDataModel2Sql =
    "SELECT * FROM GameData INNER JOIN GameConfig ON GameData._id = GameConfig._id WHERE GameData._id = %d LIMIT 1;";

}  // namespace gamedb
