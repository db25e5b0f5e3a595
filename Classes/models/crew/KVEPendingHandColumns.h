#pragma once

#include "models/KVEModelColumns.h"

// The columns that the two card-hand tables (GameExplorerPending for a
// landing zone, GameOrbitalPending for a star system) share after their
// place column, in table order: KVE_PENDING_HAND_COLUMNS(INT) expands
// INT(Name, member) once per column. _id is -1 in a hand dealt but not
// stored; turnExpires is the last turn the hand is offered.
#define KVE_PENDING_HAND_COLUMNS(INT) \
    INT(PendingType, m_pendingType) \
    INT(TurnExpires, m_turnExpires) \
    INT(Slot1Id, m_slot1Id) \
    INT(Slot2Id, m_slot2Id) \
    INT(Slot3Id, m_slot3Id) \
    INT(Slot4Id, m_slot4Id) \
    INT(Slot5Id, m_slot5Id)
