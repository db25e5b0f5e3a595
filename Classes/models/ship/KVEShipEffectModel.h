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
    // The GameShipEffect row the effect lies in, when read for a ship (the
    // id that removes that one row); 0 otherwise.
    KVE_MODEL_INT(GameShipEffectId, m_gameShipEffectId)

public:
    // effectName, marked "(Crew)" for effect type 1 and "(Ship)" for type 2.
    std::string getDisplayName() const;
    // Whether the effect keeps small craft from launching.
    bool blocksCraftLaunch() const;
    // Adds the other effect's bonuses (boardingBonus to explorer) to this
    // one's, keeping cloakBonus at most 25, jumpTime within -50 to 50 and
    // engineSafety at most 6. Identity, kind, texts and turns stay.
    // Returns this object.
    KVEShipEffectModel* addEffect(const KVEShipEffectModel* other);
    // "+1 Reactor Pts, +10% Accuracy for 2 Turns" and the like: every bonus
    // the effect gives, signed, then its remaining turns. Empty for _id -1.
    std::string getDescription() const;
};
