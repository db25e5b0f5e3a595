#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameContactLink row of the save: a link from one contact to another.
#define KVE_GAME_CONTACT_LINK_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameContactId1, m_gameContactId1, "gameContactId1") \
    INT(GameContactId2, m_gameContactId2, "gameContactId2") \
    INT(LinkTypeId, m_linkTypeId, "linkTypeId") \
    INT(CharacterKnows, m_characterKnows, "characterKnows") \
    INT(CreatedTurn, m_createdTurn, "createdTurn") \
    INT(LinkScore, m_linkScore, "linkScore")

class KVEGameContactLinkModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameContactLinkModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_CONTACT_LINK_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
