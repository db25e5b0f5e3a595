/*
 * Swaps the turn's held talent and clears a ship's per-turn orders, pools and flags; the talent
 * and effectIconCount pass through the reset unchanged.
 */
#include "combat/KVShipCombatTurn.h"

#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"

void KVShipCombatTurn::setTurnTalent(KVETalentModel* talent) { retainMember(m_turnTalent, talent); }

void KVShipCombatTurn::resetForTurn()
{
    orders.moveOrder = 0;
    orders.boardingAttempted = 0;
    boardingSucceeded = false;
    boardingByTalent = false;
    craftBoarded = false;
    componentDamagePool = 0;
    criticalHitsTaken = 0;
    weaponHitThisTurn = false;
}
