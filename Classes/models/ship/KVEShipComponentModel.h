#pragma once

#include "models/ship/KVEShipComponentModelBase.h"

// A ship component of the static data, or the sums over a ship's components
// (then its componentName is "SUMMARY").
class KVEShipComponentModel : public KVEShipComponentModelBase {
public:
    SG_CREATE_FUNC(KVEShipComponentModel)

    // The bonus to a crew skill: 7 Pilot, 8 Ship Ops, 9 Gunnery,
    // 11 Electronics, 12 Navigation; every other skill gets 0.
    int getSkillBonus(int skillId) const;
};
