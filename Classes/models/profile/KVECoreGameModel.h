#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Games columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_CORE_GAME_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    INT(Difficult, m_difficult, "difficult") \
    TEXT(Game_title, m_game_title, "game_title") \
    INT(Character_id, m_character_id, "character_id") \
    INT(RUsed, m_rUsed, "rUsed") \
    INT(RHash, m_rHash, "rHash") \
    TEXT(Game_setup1, m_game_setup1, "game_setup1") \
    TEXT(Game_setup2, m_game_setup2, "game_setup2") \
    INT(Region_id, m_region_id, "region_id") \
    INT(Turn, m_turn, "turn")

// One Games row of the profile: a career slot. The table's active flag and
// play date have no member; the career lists read them joined.
class KVECoreGameModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECoreGameModel)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_CORE_GAME_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
