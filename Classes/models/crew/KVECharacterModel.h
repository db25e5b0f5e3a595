#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Character columns in table order: KVE_CHARACTER_COLUMNS(INT) expands
// INT(Name, member, "column") once per column.
#define KVE_CHARACTER_COLUMNS(INT) \
    INT(Id, m_id, "_id") \
    INT(CharacterId, m_characterId, "characterId") \
    INT(Health, m_health, "health") \
    INT(Spirit, m_spirit, "spirit") \
    INT(Experience, m_experience, "experience") \
    INT(ArmorId, m_armorId, "armorId") \
    INT(Weapon1Id, m_weapon1Id, "weapon1Id") \
    INT(Weapon2Id, m_weapon2Id, "weapon2Id") \
    INT(Move1Id, m_move1Id, "move1Id") \
    INT(Move2Id, m_move2Id, "move2Id") \
    INT(Move3Id, m_move3Id, "move3Id") \
    INT(Level, m_level, "level") \
    INT(Status, m_status, "status") \
    INT(TileX, m_tileX, "tileX") \
    INT(TileY, m_tileY, "tileY") \
    INT(FacingDir, m_facingDir, "facingDir")

// One Character row of the save: the crew-combat side of a person (health,
// spirit, equipment carried, level and position). Shares its _id with the
// person's GameCharacter row.
class KVECharacterModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_CHARACTER_COLUMNS(KVE_MODEL_INT)
};
