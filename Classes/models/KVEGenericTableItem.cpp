/*
 * Puts a list-row record into its blank state.
 */
#include "models/KVEGenericTableItem.h"

bool KVEGenericTableItem::init()
{
    m_value1 = m_value2 = m_value3 = 0;
    m_talentMark = 0;
    // The member's own default is 0, so style 1 comes from this line, not from the declaration.
    m_style = 1;
    m_title.clear();
    m_body.clear();
    m_detail.clear();
    m_extraText.clear();
    m_count = 0;
    m_icon.clear();
    m_text1.clear();
    m_text2.clear();
    m_text3.clear();
    m_text4.clear();
    m_text5.clear();
    m_value4 = m_value5 = m_value6 = m_value7 = m_value8 = m_value9 = m_value10 = 0;
    return true;
}
