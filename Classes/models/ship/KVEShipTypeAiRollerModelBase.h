#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipTypeAiRoller columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_TYPE_AI_ROLLER_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(AiTypeId, m_aiTypeId, "aiTypeId") \
    INT(ShipTypeId, m_shipTypeId, "shipTypeId") \
    INT(MinChallengeLevel, m_minChallengeLevel, "minChallengeLevel") \
    INT(RollerWeight, m_rollerWeight, "rollerWeight") \
    INT(FactionId, m_factionId, "factionId") \
    INT(PatternTypeId, m_patternTypeId, "patternTypeId")

// The columns of one ShipTypeAiRoller row of the static data: a ship type
// that the enemy generator may draw, with its weight. aiTypeId,
// minChallengeLevel and factionId only select rows in the query.
class KVEShipTypeAiRollerModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipTypeAiRollerModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_SHIP_TYPE_AI_ROLLER_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
