#pragma once

class KVEGameCombatPendingModel;

// The combat router as the screens it opens for a pending combat see it: the
// pending combat they settle.
class KVCombatPendingDelegate {
public:
    virtual ~KVCombatPendingDelegate() = default;
    virtual KVEGameCombatPendingModel* getPendingCombat() = 0;
};
