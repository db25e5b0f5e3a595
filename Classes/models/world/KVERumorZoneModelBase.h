#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_RUMOR_ZONE_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_RUMOR_ZONE_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(MapZoneId, m_mapZoneId) \
    INT(RumorType, m_rumorType) \
    INT(TurnStarted, m_turnStarted) \
    INT(TurnEnding, m_turnEnding) \
    INT(CharacterKnows, m_characterKnows) \
    INT(CharacterIgnored, m_characterIgnored) \
    INT(AltId, m_altId) \
    INT(AltCount, m_altCount) \
    INT(GameContactId, m_gameContactId)

// One RumorZone row of the save: a rumour about one landing zone.
class KVERumorZoneModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVERumorZoneModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_RUMOR_ZONE_COLUMNS(KVE_MODEL_INT)
};
