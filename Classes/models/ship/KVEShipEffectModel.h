#pragma once

#include <string>

#include "models/ship/KVEShipEffectModelBase.h"

// A ship effect of the static data; when read for a ship or a craft it also
// carries the turns the effect has left there.
class KVEShipEffectModel : public KVEShipEffectModelBase {
public:
    SG_CREATE_FUNC(KVEShipEffectModel)

    bool init() override;

    KVE_MODEL_INT(ActiveTurns, m_activeTurns)

public:
    // effectName, marked "(Crew)" for effect type 1 and "(Ship)" for type 2.
    std::string getDisplayName() const;
    // Whether the effect keeps small craft from launching.
    bool blocksCraftLaunch() const;
};
