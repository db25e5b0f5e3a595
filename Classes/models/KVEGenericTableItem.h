#pragma once

#include <string>

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The texts and numbers of one list row. The command-list rows read the
// talent mark, style, title, body, detail, count and icon; the other fields
// mean what the screen that fills the record makes of them.
class KVEGenericTableItem : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGenericTableItem)

    // Numbers 0 and style 1, texts empty.
    virtual bool init();

    KVE_MODEL_INT(Value1, m_value1)
    KVE_MODEL_INT(Value2, m_value2)
    KVE_MODEL_INT(Value3, m_value3)
    // 0 hides the row's saving-talent icon, -1 dims it, other values show it.
    KVE_MODEL_INT(TalentMark, m_talentMark)
    // 0: title in the modal title font and body in the body font; other
    // values: table title font and italic body.
    KVE_MODEL_INT(Style, m_style)
    KVE_MODEL_TEXT(Title, m_title)
    KVE_MODEL_TEXT(Body, m_body)
    KVE_MODEL_TEXT(Detail, m_detail)
    KVE_MODEL_TEXT(ExtraText, m_extraText)
    // Shown as "x%d" when above 0.
    KVE_MODEL_INT(Count, m_count)
    // A frame base name (to which "_normal.png" is added) or a ".png" name.
    KVE_MODEL_TEXT(Icon, m_icon)
    KVE_MODEL_TEXT(Text1, m_text1)
    KVE_MODEL_TEXT(Text2, m_text2)
    KVE_MODEL_TEXT(Text3, m_text3)
    KVE_MODEL_TEXT(Text4, m_text4)
    KVE_MODEL_TEXT(Text5, m_text5)
    KVE_MODEL_INT(Value4, m_value4)
    KVE_MODEL_INT(Value5, m_value5)
    KVE_MODEL_INT(Value6, m_value6)
    KVE_MODEL_INT(Value7, m_value7)
    KVE_MODEL_INT(Value8, m_value8)
    KVE_MODEL_INT(Value9, m_value9)
    KVE_MODEL_INT(Value10, m_value10)
};
