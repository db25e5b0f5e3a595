/*
 * Zeroes a trade good's row; with weights of 0, no zone kind counts as a supplier.
 */
#include "models/world/KVEResourcesByResourceModelBase.h"

bool KVEResourcesByResourceModelBase::init()
{
    m_id = 0;
    m_popEcon = 0;
    m_farmEcon = 0;
    m_mineEcon = 0;
    m_refineEcon = 0;
    m_industEcon = 0;
    m_orbitalEcon = 0;
    m_luxEcon = 0;
    m_SmuggEcon = 0;
    m_legal = 0;
    m_permit = 0;
    return true;
}
