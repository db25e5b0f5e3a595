#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The first members of a card of a card-draw screen (no table): its id in
// the deck, title, the hand position it was dealt into (-1 none) and its
// signed number (above 0 a reward, else a risk; 5 or more either way puts it
// on the gold face).
class KVEExplorerResultModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEExplorerResultModelBase)

    // Starts the members at 0 or "", handSlot at -1.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(Title, m_title)
    KVE_MODEL_INT(HandSlot, m_handSlot)
    KVE_MODEL_INT(Number, m_number)
};
