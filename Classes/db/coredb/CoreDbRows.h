#pragma once

// Filling the profile's row models from query rows, from the classes' column
// lists. NULL reads as -1 or "" unless a reader says otherwise.

#include "db/gamedb/GameDbRows.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVECoreGameModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/profile/KVEUnlock2Model.h"

namespace coredb {

inline void fillMap(const CppSQLite3Query& row, KVEMapModelBase* m)
{
    KVE_MAP_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
}

inline void fillTemplate(const CppSQLite3Query& row, KVETemplateModelBase* m)
{
    KVE_TEMPLATE_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
}

inline void fillOption(const CppSQLite3Query& row, KVEOptionModelBase* m)
{
    KVE_OPTION_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
}

inline void fillUnlock(const CppSQLite3Query& row, KVEUnlock2ModelBase* m)
{
    KVE_UNLOCK2_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
}

// A game slot: its integers read NULL as 0, its texts as "" (_id as -1).
#define COREDB_FILL_INT_OR_ZERO(Name, member, column) m->set##Name(row.getIntField(column, 0));
inline void fillCoreGame(const CppSQLite3Query& row, KVECoreGameModel* m)
{
    KVE_CORE_GAME_COLUMNS(COREDB_FILL_INT_OR_ZERO, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
    m->setId(gamedb::readInt(row, "_id"));
}

// A career: its CoreData row with the Games and Map rows joined in. The
// joined integers read NULL as 0 and a missing seed as "--"; by name, "_id"
// and "turn" are the Games row's (the first of each name). The save lists
// read playDate, the active career does not.
inline void fillCareer(const CppSQLite3Query& row, KVECoreDataModel* m, bool withPlayDate)
{
    KVE_CORE_DATA_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
    const std::string playDate = m->getPlayDate();
    KVE_CORE_DATA_JOINED_COLUMNS(COREDB_FILL_INT_OR_ZERO, GAMEDB_FILL_TEXT, GAMEDB_FILL_REAL)
    if (!withPlayDate) {
        m->setPlayDate(playDate);
    }
    m->setMapSeed(row.getStringField("mapSeed", "--"));
}
#undef COREDB_FILL_INT_OR_ZERO

}  // namespace coredb
