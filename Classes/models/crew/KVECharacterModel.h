#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Character row of the save: the crew-combat side of a person (health,
// spirit, equipment carried, level and position). Shares its _id with the
// person's GameCharacter row.
class KVECharacterModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(CharacterId, m_characterId)
    KVE_MODEL_INT(Health, m_health)
    KVE_MODEL_INT(Spirit, m_spirit)
    KVE_MODEL_INT(Experience, m_experience)
    KVE_MODEL_INT(ArmorId, m_armorId)
    KVE_MODEL_INT(Weapon1Id, m_weapon1Id)
    KVE_MODEL_INT(Weapon2Id, m_weapon2Id)
    KVE_MODEL_INT(Move1Id, m_move1Id)
    KVE_MODEL_INT(Move2Id, m_move2Id)
    KVE_MODEL_INT(Move3Id, m_move3Id)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(Status, m_status)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    KVE_MODEL_INT(FacingDir, m_facingDir)
};
