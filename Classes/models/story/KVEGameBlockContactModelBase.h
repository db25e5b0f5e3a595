#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameBlockContact row of the save: blockId is due with the contact
// gameContactId from turn on.
#define KVE_GAME_BLOCK_CONTACT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameContactId, m_gameContactId, "gameContactId") \
    INT(BlockId, m_blockId, "blockId") \
    INT(Turn, m_turn, "turn")

class KVEGameBlockContactModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameBlockContactModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_BLOCK_CONTACT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
