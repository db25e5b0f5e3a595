#pragma once

#include "models/KVEModelColumns.h"

// The seventeen crew skill columns, in table order, of the rows that carry
// one figure per skill (a crew member's skills, a job level's bonuses):
// KVE_CREW_SKILL_COLUMNS(INT) expands INT(Name, member) once per skill.
#define KVE_CREW_SKILL_COLUMNS(INT) \
    INT(SkLightFirearms, m_skLightFirearms) \
    INT(SkHeavyFirearms, m_skHeavyFirearms) \
    INT(SkMelee, m_skMelee) \
    INT(SkEvasion, m_skEvasion) \
    INT(SkTactics, m_skTactics) \
    INT(SkStealth, m_skStealth) \
    INT(SkGunnery, m_skGunnery) \
    INT(SkPilot, m_skPilot) \
    INT(SkShipOps, m_skShipOps) \
    INT(SkRepair, m_skRepair) \
    INT(SkElectronics, m_skElectronics) \
    INT(SkNavigation, m_skNavigation) \
    INT(SkDoctor, m_skDoctor) \
    INT(SkCommand, m_skCommand) \
    INT(SkNegotiate, m_skNegotiate) \
    INT(SkIntimidate, m_skIntimidate) \
    INT(SkExplorer, m_skExplorer)
