/*
 * Starts an armour row with its list state and turns its numbers into the texts the equipment
 * lists show.
 */
#include "models/crew/KVEArmorModel.h"

#include <cstdlib>

#include "models/crew/KVECrewText.h"

bool KVEArmorModel::init()
{
    if (!KVEArmorModelBase::init()) {
        return false;
    }
    // The base has reset the columns by now; these three belong to the lists.
    m_disabled = false;
    m_forSale = false;
    m_ownedCount = 1;
    return true;
}

std::string KVEArmorModel::getItemName() const { return m_armorName; }

std::string KVEArmorModel::getDeflectionText() const
{
    return m_id == -1 ? "" : crewText("%d%% Deflection", m_hardness);
}

std::string KVEArmorModel::getDodgeText() const
{
    if (m_id == -1) {
        return "";
    }
    // The sign only picks the wording: -3 reads "+3 Stealth Dodge".
    return m_dodge >= 0 ? crewText("+%d Dodge", m_dodge)
                        : crewText("+%d Stealth Dodge\n (reqs Skill)", std::abs(m_dodge));
}

std::string KVEArmorModel::getBallisticSoakText() const
{
    // Integer halving: a protection of 25 reads "Soaks 12-25% Ballistic Dmg".
    return m_id == -1 ? "" : crewText("Soaks %d-%d%% Ballistic Dmg", m_protection / 2, m_protection);
}

std::string KVEArmorModel::getMeleeSoakText() const
{
    return m_id == -1 ? "" : crewText("Soaks %d-%d%% Melee Dmg", m_absorption / 2, m_absorption);
}
