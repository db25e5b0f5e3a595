#pragma once

#include "models/profile/KVECoreDataModelBase.h"

// The columns that the career reads join in from the Games and Map rows,
// in their order: INT(Name, member, "column"), TEXT(...) or REAL(...).
#define KVE_CORE_DATA_JOINED_COLUMNS(INT, TEXT, REAL) \
    INT(Difficult, m_difficult, "difficult") \
    TEXT(Game_title, m_game_title, "game_title") \
    INT(Character_id, m_character_id, "character_id") \
    TEXT(Game_setup1, m_game_setup1, "game_setup1") \
    TEXT(Game_setup2, m_game_setup2, "game_setup2") \
    INT(Region_id, m_region_id, "region_id") \
    TEXT(PlayDate, m_playDate, "playDate") \
    TEXT(Name, m_name, "name") \
    TEXT(MapSeed, m_mapSeed, "mapSeed")

// A career as the career lists show it: the CoreData row joined with its
// Games row and the Map row of its galaxy.
class KVECoreDataModel : public KVECoreDataModelBase {
public:
    SG_CREATE_FUNC(KVECoreDataModel)

    // The base's columns, then the joined ones, at 0 or "".
    bool init() override;
    // Every column, the joined ones too, as another read of the career
    // holds it: the row a screen shows becomes what the profile read gives.
    void takeColumnsOf(const KVECoreDataModel& read);

    KVE_CORE_DATA_JOINED_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
