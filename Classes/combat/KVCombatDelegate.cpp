/*
 * Keeps the pending combat row retained, and a list of our fighters that belongs to one fight at a
 * time.
 */
#include "combat/KVCombatDelegate.h"

#include <algorithm>

#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVERetainedMember.h"

KVCombatDelegate::~KVCombatDelegate() { setCombatPending(nullptr); }

void KVCombatDelegate::setCombatPending(KVEGameCombatPendingModel* pending)
{
    retainMember(m_combatPending, pending);
}

void KVCombatDelegate::addOurFighter(int combatPendingId, int gameCharacterId)
{
    if (combatPendingId != m_fightersOf) {
        m_fightersOf = combatPendingId;
        m_ourFighters.clear();
    }
    // A fighter added twice keeps its first place, so the set-up order holds.
    if (std::find(m_ourFighters.begin(), m_ourFighters.end(), gameCharacterId) == m_ourFighters.end()) {
        m_ourFighters.push_back(gameCharacterId);
    }
}

std::vector<int> KVCombatDelegate::ourFightersOf(int combatPendingId) const
{
    // Asking for another fight gives an empty list.
    return combatPendingId == m_fightersOf ? m_ourFighters : std::vector<int>();
}
