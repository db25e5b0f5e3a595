#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Games row of the profile: a career slot. The table's active flag and
// play date have no member; the career lists read them joined.
class KVECoreGameModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECoreGameModel)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Difficult, m_difficult)
    KVE_MODEL_TEXT(Game_title, m_game_title)
    KVE_MODEL_INT(Character_id, m_character_id)
    KVE_MODEL_INT(RUsed, m_rUsed)
    KVE_MODEL_INT(RHash, m_rHash)
    KVE_MODEL_TEXT(Game_setup1, m_game_setup1)
    KVE_MODEL_TEXT(Game_setup2, m_game_setup2)
    KVE_MODEL_INT(Region_id, m_region_id)
    KVE_MODEL_INT(Turn, m_turn)
};
