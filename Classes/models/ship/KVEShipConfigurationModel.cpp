/*
 * Resets the generator's working values one by one, as no column list covers them.
 */
#include "models/ship/KVEShipConfigurationModel.h"

bool KVEShipConfigurationModel::init()
{
    m_id = -1;
    m_setting1 = 0;
    m_setting2 = 0;
    m_setting3 = 0;
    m_setting4 = 0;
    m_setting5 = 0;
    m_factor1 = 0.0;
    m_factor2 = 0.0;
    m_factor3 = 0.0;
    return true;
}
