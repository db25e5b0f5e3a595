/*
 * Resets a library page row member by member; with no column list here, a new column needs its own
 * line.
 */
#include "models/static/KVELibraryPageModelBase.h"

bool KVELibraryPageModelBase::init()
{
    m_id = 0;
    m_type = 0;
    m_level = 0;
    m_tech = 0;
    m_indent = 0;
    m_ref1 = 0;
    m_ref2 = 0;
    m_pngPath = "";
    m_description = "";
    m_description2 = "";
    m_name = "";
    return true;
}
