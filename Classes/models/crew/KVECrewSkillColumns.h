#pragma once

#include "models/KVEModelColumns.h"

// The seventeen crew skill columns, in table order, of the rows that carry
// one figure per skill (a crew member's skills, a job level's bonuses):
// KVE_CREW_SKILL_COLUMNS(INT) expands INT(Name, member, "column") once per skill.
#define KVE_CREW_SKILL_COLUMNS(INT) \
    INT(SkLightFirearms, m_skLightFirearms, "skLightFirearms") \
    INT(SkHeavyFirearms, m_skHeavyFirearms, "skHeavyFirearms") \
    INT(SkMelee, m_skMelee, "skMelee") \
    INT(SkEvasion, m_skEvasion, "skEvasion") \
    INT(SkTactics, m_skTactics, "skTactics") \
    INT(SkStealth, m_skStealth, "skStealth") \
    INT(SkGunnery, m_skGunnery, "skGunnery") \
    INT(SkPilot, m_skPilot, "skPilot") \
    INT(SkShipOps, m_skShipOps, "skShipOps") \
    INT(SkRepair, m_skRepair, "skRepair") \
    INT(SkElectronics, m_skElectronics, "skElectronics") \
    INT(SkNavigation, m_skNavigation, "skNavigation") \
    INT(SkDoctor, m_skDoctor, "skDoctor") \
    INT(SkCommand, m_skCommand, "skCommand") \
    INT(SkNegotiate, m_skNegotiate, "skNegotiate") \
    INT(SkIntimidate, m_skIntimidate, "skIntimidate") \
    INT(SkExplorer, m_skExplorer, "skExplorer")
