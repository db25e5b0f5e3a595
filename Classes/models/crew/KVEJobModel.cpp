#include "models/crew/KVEJobModel.h"

bool KVEJobModel::init()
{
    if (!KVEJobModelBase::init()) {
        return false;
    }
    m_gameCharacterId = -1;
    m_jobExtra = 0;
    return true;
}

int KVEJobModel::getSkill(int skill) const
{
    // Skill numbers follow the crew's skill list, which orders gunnery after
    // pilot and ship operations, unlike the table's columns.
    switch (skill) {
    case 1: return getSkLightFirearms();
    case 2: return getSkHeavyFirearms();
    case 3: return getSkMelee();
    case 4: return getSkEvasion();
    case 5: return getSkTactics();
    case 6: return getSkStealth();
    case 7: return getSkPilot();
    case 8: return getSkShipOps();
    case 9: return getSkGunnery();
    case 10: return getSkRepair();
    case 11: return getSkElectronics();
    case 12: return getSkNavigation();
    case 13: return getSkDoctor();
    case 14: return getSkCommand();
    case 15: return getSkNegotiate();
    case 16: return getSkIntimidate();
    case 17: return getSkExplorer();
    default: return 0;
    }
}
