#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Job row of the static data: one level of one job and the skill
// bonuses that the level grants.
class KVEJobModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEJobModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(JobName, m_jobName)
    KVE_MODEL_INT(JobType, m_jobType)
    KVE_MODEL_INT(JobLevel, m_jobLevel)
    KVE_MODEL_INT(SkLightFirearms, m_skLightFirearms)
    KVE_MODEL_INT(SkHeavyFirearms, m_skHeavyFirearms)
    KVE_MODEL_INT(SkMelee, m_skMelee)
    KVE_MODEL_INT(SkEvasion, m_skEvasion)
    KVE_MODEL_INT(SkTactics, m_skTactics)
    KVE_MODEL_INT(SkStealth, m_skStealth)
    KVE_MODEL_INT(SkGunnery, m_skGunnery)
    KVE_MODEL_INT(SkPilot, m_skPilot)
    KVE_MODEL_INT(SkShipOps, m_skShipOps)
    KVE_MODEL_INT(SkRepair, m_skRepair)
    KVE_MODEL_INT(SkElectronics, m_skElectronics)
    KVE_MODEL_INT(SkNavigation, m_skNavigation)
    KVE_MODEL_INT(SkDoctor, m_skDoctor)
    KVE_MODEL_INT(SkCommand, m_skCommand)
    KVE_MODEL_INT(SkNegotiate, m_skNegotiate)
    KVE_MODEL_INT(SkIntimidate, m_skIntimidate)
    KVE_MODEL_INT(SkExplorer, m_skExplorer)
    KVE_MODEL_INT(Enabled, m_enabled)
    KVE_MODEL_INT(SortBy, m_sortBy)
};
