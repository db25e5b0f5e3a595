#pragma once

// What the region map asks of ship combat: route a pending combat, or, when
// none is left, empty the map's combat log and records.
class KVCombatRouting {
public:
    virtual ~KVCombatRouting() = default;
    virtual void routePendingCombat() = 0;
};
