/*
 * Blanks a gate row; KVEMapGateModel::init runs this before setting its tile to -1.
 */
#include "models/world/KVEMapGateModelBase.h"

bool KVEMapGateModelBase::init()
{
    m_id = 0;
    m_name = "";
    m_quadrant1_id = 0;
    m_quadrant2_id = 0;
    m_length = 0;
    m_danger = 0;
    m_active = 0;
    m_quadrant1_dir = 0;
    m_quadrant2_dir = 0;
    return true;
}
