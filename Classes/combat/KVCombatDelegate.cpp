#include "combat/KVCombatDelegate.h"

#include "models/crew/KVEGameCombatPendingModel.h"

KVCombatDelegate::~KVCombatDelegate() { setCombatPending(nullptr); }

void KVCombatDelegate::setCombatPending(KVEGameCombatPendingModel* pending)
{
    if (pending == m_combatPending) {
        return;
    }
    if (pending != nullptr) {
        pending->retain();
    }
    if (m_combatPending != nullptr) {
        m_combatPending->release();
    }
    m_combatPending = pending;
}
