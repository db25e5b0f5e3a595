#include "combat/KVCombatDelegate.h"

#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVERetainedMember.h"

KVCombatDelegate::~KVCombatDelegate() { setCombatPending(nullptr); }

void KVCombatDelegate::setCombatPending(KVEGameCombatPendingModel* pending)
{
    retainMember(m_combatPending, pending);
}
