/*
 * Maps a crew skill id to its bonus column; an id without a case, such as 10, gives 0.
 */
#include "models/ship/KVEShipComponentModel.h"

int KVEShipComponentModel::getSkillBonus(int skillId) const
{
    switch (skillId) {
    case 7:
        return m_skPilot;
    case 8:
        return m_skShipOps;
    case 9:
        return m_skGunnery;
    case 11:
        return m_skElectronics;
    case 12:
        return m_skNavigation;
    default:
        return 0;
    }
}
