/*
 * Puts a job-level row into its blank state, with each skill bonus at 0.
 */
#include "models/KVEJobModelBase.h"

// Running it again wipes a filled row; a column added to the header needs its own line here.
bool KVEJobModelBase::init()
{
    m_id = 0;
    m_jobName = "";
    m_jobType = 0;
    m_jobLevel = 0;
    m_skLightFirearms = 0;
    m_skHeavyFirearms = 0;
    m_skMelee = 0;
    m_skEvasion = 0;
    m_skTactics = 0;
    m_skStealth = 0;
    m_skGunnery = 0;
    m_skPilot = 0;
    m_skShipOps = 0;
    m_skRepair = 0;
    m_skElectronics = 0;
    m_skNavigation = 0;
    m_skDoctor = 0;
    m_skCommand = 0;
    m_skNegotiate = 0;
    m_skIntimidate = 0;
    m_skExplorer = 0;
    m_enabled = 0;
    m_sortBy = 0;
    return true;
}
