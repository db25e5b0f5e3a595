#pragma once

#include "models/KVEModelColumns.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "nodes/SGNode.h"

// A combatant of crew combat as the kit reads it: the character row with its
// combat columns (player id, slot, initiative), retained while held. The
// crew-combat scene fills and draws it.
class KVCombatCharacterSprite : public sg::SGNode {
public:
    // Autoreleased, without a character; null when init fails.
    static KVCombatCharacterSprite* create();

    ~KVCombatCharacterSprite() override;

    KVE_MODEL_RETAINED(KVEGameCharacterModel, Character, m_character)
};
