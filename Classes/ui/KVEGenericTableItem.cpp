#include "ui/KVEGenericTableItem.h"

bool KVEGenericTableItem::init()
{
    KVE_GENERIC_TABLE_ITEM_FIELDS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    // Rows of the command lists are disabled until a screen enables them.
    m_int5 = 1;
    return true;
}
