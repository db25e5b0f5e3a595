#pragma once

#include "models/crew/KVEGameOrbitalPendingModelBase.h"

// One GameOrbitalPending row, with its five hand positions by number.
class KVEGameOrbitalPendingModel : public KVEGameOrbitalPendingModelBase {
public:
    SG_CREATE_FUNC(KVEGameOrbitalPendingModel)

    // The card id at hand position 1..5; -1 for any other position.
    int slotId(int position) const
    {
        switch (position) {
        case 1: return getSlot1Id();
        case 2: return getSlot2Id();
        case 3: return getSlot3Id();
        case 4: return getSlot4Id();
        case 5: return getSlot5Id();
        default: return -1;
        }
    }
    // Stores the card id at hand position 1..5; other positions are ignored.
    void setSlotId(int position, int cardId)
    {
        switch (position) {
        case 1: setSlot1Id(cardId); break;
        case 2: setSlot2Id(cardId); break;
        case 3: setSlot3Id(cardId); break;
        case 4: setSlot4Id(cardId); break;
        case 5: setSlot5Id(cardId); break;
        default: break;
        }
    }
};
