#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace spine {
class SkeletonAnimation;
}

// One combatant on the crew-combat field. Not a node: it holds the
// combatant's skeletal figure (every animation, position and status child is
// on that node) beside the two rows that describe the combatant, and the few
// display facts the scene must remember between steps. The rules read side,
// slot, initiative, health, spirit, talents and effects through the
// character model, which is the crew member the rest of the game holds for
// the player's side.
class KVCombatCharacterSprite : public sg::SGObject {
public:
    // Autoreleased, empty; null when init fails.
    static KVCombatCharacterSprite* create();

    ~KVCombatCharacterSprite() override;
    virtual bool init() { return true; }

    KVE_MODEL_RETAINED(KVEGameCharacterModel, CharacterModel, m_characterModel)
    KVE_MODEL_RETAINED(KVECharacterTypeModel, CharacterTypeModel, m_characterTypeModel)

public:
    spine::SkeletonAnimation* getSpineNode() const { return m_spineNode; }
    // Retains the new node and releases the old.
    void setSpineNode(spine::SkeletonAnimation* node);
    // The node's position on the field; the origin without a node.
    sg::SGPoint getNodePosition() const;

    // The figure waits for the player to pick the slot it moves to.
    bool isMoveMode() const { return m_moveMode; }
    void setMoveMode(bool moveMode) { m_moveMode = moveMode; }

    // "Blades", "MG" or "Pistol" by the first weapon's kind; empty for any
    // other kind and for a combatant without a first weapon.
    std::string getWeaponStance() const;
    // Whether the combatant's effect list holds an effect of that id. The
    // walk stops at a null entry and skips entries that are not effects.
    bool hasEffect(int effectId) const;

    bool isTurnMarked() const { return m_turnMarked; }
    void setTurnMarked(bool marked) { m_turnMarked = marked; }
    int getEffectIconCount() const { return m_effectIconCount; }
    void setEffectIconCount(int count) { m_effectIconCount = count; }
    bool isPinnedShown() const { return m_pinnedShown; }
    void setPinnedShown(bool shown) { m_pinnedShown = shown; }
    bool isBleedShown() const { return m_bleedShown; }
    void setBleedShown(bool shown) { m_bleedShown = shown; }
    bool isStealthShown() const { return m_stealthShown; }
    void setStealthShown(bool shown) { m_stealthShown = shown; }
    bool isPoisonShown() const { return m_poisonShown; }
    void setPoisonShown(bool shown) { m_poisonShown = shown; }
    // 0, 25, 50, 75 or 100.
    int getStunLevelShown() const { return m_stunLevelShown; }
    void setStunLevelShown(int level) { m_stunLevelShown = level; }

    const char* getClassName() const { return "CCGCharacterSprite"; }

private:
    spine::SkeletonAnimation* m_spineNode = nullptr;
    bool m_moveMode = false;
    bool m_turnMarked = false;
    int m_effectIconCount = 0;
    bool m_pinnedShown = false;
    bool m_bleedShown = false;
    bool m_stealthShown = false;
    bool m_poisonShown = false;
    int m_stunLevelShown = 0;
};
