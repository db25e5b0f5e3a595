#pragma once

#include "combat/KVShipCombatRules.h"

class KVETalentModel;

// What one ship carries through a combat turn besides its rows: its
// movement orders, its chosen talent, the damage the turn's hits pooled for
// the turn's end, and the flags the turn's steps leave for each other. The
// turn start clears it.
class KVShipCombatTurn {
public:
    KVShipCombatTurn() = default;
    ~KVShipCombatTurn() { setTurnTalent(nullptr); }
    KVShipCombatTurn(const KVShipCombatTurn&) = delete;
    KVShipCombatTurn& operator=(const KVShipCombatTurn&) = delete;

    KVMoveOrders orders;               // moveOrder, boardingAttempted (Reactor Points live on the ship)
    bool boardingSucceeded = false;    // a craft of this ship boarded the other this turn
    bool boardingByTalent = false;     // a boarding talent is carried out this turn
    bool craftBoarded = false;
    int componentDamagePool = 0;
    int criticalHitsTaken = 0;
    bool weaponHitThisTurn = false;
    int effectIconCount = 0;

    // The talent chosen for this turn, retained while held.
    KVETalentModel* getTurnTalent() const { return m_turnTalent; }
    void setTurnTalent(KVETalentModel* talent);

    // The start of a turn: no orders, nothing pooled (the talent is the
    // acting ship's to clear).
    void resetForTurn();

private:
    KVETalentModel* m_turnTalent = nullptr;
};
