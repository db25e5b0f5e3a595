#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"
#include "models/ship/KVEShipComponentColumns.h"

// The columns of one ShipComponent row of the static data: a component that
// a compartment can hold. A ship summary is one of these holding sums.
class KVEShipComponentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipComponentModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_SHIP_COMPONENT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
