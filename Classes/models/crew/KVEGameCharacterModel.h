#pragma once

#include "models/crew/KVEGameCharacterModelBase.h"

// A crew member as the save's readers give it: the GameCharacter row joined
// with its Character row (health, spirit, experience, equipment, level,
// position). preferredPosition has no column: crew combat works it out.
class KVEGameCharacterModel : public KVEGameCharacterModelBase {
public:
    SG_CREATE_FUNC(KVEGameCharacterModel)

    // Starts the columns at 0 or "" and preferredPosition at -1 (none yet).
    bool init() override;

    KVE_MODEL_INT(CharacterId, m_characterId)
    KVE_MODEL_INT(Health, m_health)
    KVE_MODEL_INT(Spirit, m_spirit)
    KVE_MODEL_INT(Experience, m_experience)
    KVE_MODEL_INT(ArmorId, m_armorId)
    KVE_MODEL_INT(Weapon1Id, m_weapon1Id)
    KVE_MODEL_INT(Weapon2Id, m_weapon2Id)
    KVE_MODEL_INT(PreferredPosition, m_preferredPosition)
    KVE_MODEL_INT(Move1Id, m_move1Id)
    KVE_MODEL_INT(Move2Id, m_move2Id)
    KVE_MODEL_INT(Move3Id, m_move3Id)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(Status, m_status)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    KVE_MODEL_INT(FacingDir, m_facingDir)

public:
    // Faces up to 100 are male, above 100 female.
    bool isMale() const { return m_faceId <= kLastMaleFace; }

    static constexpr int kLastMaleFace = 100;
};
