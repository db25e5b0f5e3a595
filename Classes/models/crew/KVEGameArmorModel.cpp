/*
 * Zeroes the ids and quantity of an armor row.
 */
#include "models/crew/KVEGameArmorModel.h"

bool KVEGameArmorModel::init()
{
    m_id = 0;
    m_itemId = 0;
    m_itemQty = 0;
    m_optionId = 0;
    m_gameCharacterId = 0;
    return true;
}
