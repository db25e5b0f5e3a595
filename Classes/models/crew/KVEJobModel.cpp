/*
 * Gives a job's skill bonuses by number and as one line of text. getSkillBonusText asks getSkill
 * for each number in turn, so its table of text pieces and the switch in getSkill must keep the
 * same order.
 */
#include "models/crew/KVEJobModel.h"

#include "models/crew/KVECrewText.h"

bool KVEJobModel::init()
{
    if (!KVEJobModelBase::init()) {
        return false;
    }
    // The base init resets only its own columns, so these two need their own start values; -1
    // means no crew member is joined in.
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

std::string KVEJobModel::getSkillBonusText() const
{
    // The piece for a skill number sits one index lower: number 9, gunnery, takes entry 8.
    static const char* const kPieces[] = {
        "+%d Pistols, ",  "+%d Rifles, ",      "+%d Blades, ",     "+%d Evasion, ",    "+%d Tactics, ",
        "+%d Stealth, ",  "+%d Pilot, ",       "+%d Ship Ops, ",   "+%d Gunnery, ",    "+%d Repair, ",
        "+%d Electronics, ", "+%d Navigation, ", "+%d Doctor, ",   "+%d Command, ",    "+%d Negotiate, ",
        "+%d Intimidate, ", "+%d Explore, ",
    };
    std::string text;
    for (int skill = 1; skill <= 17; ++skill) {
        const int bonus = getSkill(skill);
        // Zero and negative bonuses are left out of the text.
        if (bonus > 0) {
            text += crewText(kPieces[skill - 1], bonus);
        }
    }
    // Each piece ends in a comma and a space, so the last pair has to go.
    dropLastSeparator(text);
    return text;
}
