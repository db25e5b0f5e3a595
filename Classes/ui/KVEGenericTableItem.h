#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The generic row record of the list screens: numbered integers and texts
// in a fixed order (five integers, four texts, one integer, six texts, seven
// integers), each list giving the fields its own meaning. A new item holds
// 0 in every integer but the fifth, which starts at 1, and empty texts.
#define KVE_GENERIC_TABLE_ITEM_FIELDS(INT, TEXT) \
    INT(Int1, m_int1) \
    INT(Int2, m_int2) \
    INT(Int3, m_int3) \
    INT(Int4, m_int4) \
    INT(Int5, m_int5) \
    TEXT(Text1, m_text1) \
    TEXT(Text2, m_text2) \
    TEXT(Text3, m_text3) \
    TEXT(Text4, m_text4) \
    INT(Int6, m_int6) \
    TEXT(Text5, m_text5) \
    TEXT(Text6, m_text6) \
    TEXT(Text7, m_text7) \
    TEXT(Text8, m_text8) \
    TEXT(Text9, m_text9) \
    TEXT(Text10, m_text10) \
    INT(Int7, m_int7) \
    INT(Int8, m_int8) \
    INT(Int9, m_int9) \
    INT(Int10, m_int10) \
    INT(Int11, m_int11) \
    INT(Int12, m_int12) \
    INT(Int13, m_int13)

class KVEGenericTableItem : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGenericTableItem)

    virtual bool init();

    KVE_GENERIC_TABLE_ITEM_FIELDS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
