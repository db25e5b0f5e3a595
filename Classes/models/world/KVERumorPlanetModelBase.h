#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_RUMOR_PLANET_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_RUMOR_PLANET_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(MapPlanetId, m_mapPlanetId) \
    INT(RumorType, m_rumorType) \
    INT(TurnStarted, m_turnStarted) \
    INT(TurnEnding, m_turnEnding) \
    INT(CharacterKnows, m_characterKnows) \
    INT(CharacterIgnored, m_characterIgnored) \
    INT(GameContactId, m_gameContactId)

// One RumorPlanet row of the save: a rumour about one star system.
class KVERumorPlanetModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVERumorPlanetModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_RUMOR_PLANET_COLUMNS(KVE_MODEL_INT)
};
