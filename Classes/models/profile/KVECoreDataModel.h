#pragma once

#include "models/profile/KVECoreDataModelBase.h"

// A career as the career lists show it: the CoreData row joined with its
// Games row and the Map row of its galaxy.
class KVECoreDataModel : public KVECoreDataModelBase {
public:
    SG_CREATE_FUNC(KVECoreDataModel)

    // The base's columns, then the joined ones, at 0 or "".
    bool init() override;

    KVE_MODEL_INT(Difficult, m_difficult)
    KVE_MODEL_TEXT(Game_title, m_game_title)
    KVE_MODEL_INT(Character_id, m_character_id)
    KVE_MODEL_TEXT(Game_setup1, m_game_setup1)
    KVE_MODEL_TEXT(Game_setup2, m_game_setup2)
    KVE_MODEL_INT(Region_id, m_region_id)
    KVE_MODEL_TEXT(PlayDate, m_playDate)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_TEXT(MapSeed, m_mapSeed)
};
