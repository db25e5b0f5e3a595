#pragma once

#include "base/SGArray.h"
#include "models/KVEModelColumns.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "nodes/SGNode.h"

// A ship as the map and the ship panels know it: the rows loaded for it (its
// GameShip row, type, component summary, captain, compartments, small craft,
// engine and combined effects) and a few counts. Whoever loads the ship fills
// what its screens read; every row is retained while held.
class KVMapShipSprite : public sg::SGNode {
public:
    // Autoreleased, with an empty small-craft list and the counts at 0; null
    // when init fails.
    static KVMapShipSprite* create();

    ~KVMapShipSprite() override;
    bool init() override;

    KVE_MODEL_RETAINED(KVEGameShipModel, GameShip, m_gameShip)
    KVE_MODEL_RETAINED(KVEShipTypeModel, ShipType, m_shipType)
    KVE_MODEL_RETAINED(KVEShipComponentModel, ShipSummary, m_shipSummary)
    KVE_MODEL_RETAINED(KVEGameCharacterModel, Captain, m_captain)
    KVE_MODEL_RETAINED(sg::SGArray, Compartments, m_compartments)
    KVE_MODEL_RETAINED(sg::SGArray, SmallCrafts, m_smallCrafts)
    KVE_MODEL_RETAINED(KVEShipEngineModel, Engine, m_engine)
    KVE_MODEL_RETAINED(KVEShipEffectModel, ShipEffect, m_shipEffect)
    KVE_MODEL_INT(PassengerCount, m_passengerCount)
    KVE_MODEL_INT(PrisonerCount, m_prisonerCount)
    KVE_MODEL_INT(LaunchBayCount, m_launchBayCount)

public:
    KVEGameShipModel* getShip() const { return m_gameShip; }

    // Caps the ship's hull and fuel by its type's hull points and its fuel
    // capacity (type base fuel plus the components' fuel bonus), lowering
    // the current values that exceed them. Needs the row, type and summary.
    void updateShipLimits();
};
