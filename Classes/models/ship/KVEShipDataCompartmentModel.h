#pragma once

#include "models/ship/KVEShipDataCompartmentModelBase.h"

// One compartment of a ship type's deck plan; adds nothing to the row.
class KVEShipDataCompartmentModel : public KVEShipDataCompartmentModelBase {
public:
    SG_CREATE_FUNC(KVEShipDataCompartmentModel)
};
