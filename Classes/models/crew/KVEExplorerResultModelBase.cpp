/*
 * Gives a card its starting identity, not yet dealt into a hand.
 */
#include "models/crew/KVEExplorerResultModelBase.h"

bool KVEExplorerResultModelBase::init()
{
    m_id = 0;
    m_title = "";
    m_handSlot = -1;
    m_number = 0;
    return true;
}
