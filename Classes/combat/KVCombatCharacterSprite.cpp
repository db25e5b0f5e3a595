/*
 * Holds one combatant's figure and rows, and answers questions about its position, first weapon
 * and effects. A sprite starts empty, the setters fill it, and the destructor gives back what it
 * still holds. The queries accept a missing figure or character and fall back to the origin, an
 * empty string or false.
 */
#include "combat/KVCombatCharacterSprite.h"

#include "base/SGArray.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVEWeaponModel.h"
#include "skeleton/SkeletonAnimation.h"

KVCombatCharacterSprite* KVCombatCharacterSprite::create()
{
    auto* sprite = new KVCombatCharacterSprite();
    if (!sprite->init()) {
        // Not autoreleased yet at this point, so a failed sprite is deleted directly.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

KVCombatCharacterSprite::~KVCombatCharacterSprite()
{
    // Setting null releases the row held, so no reference outlives the sprite.
    setCharacterTypeModel(nullptr);
    setCharacterModel(nullptr);
    retainMember(m_spineNode, static_cast<spine::SkeletonAnimation*>(nullptr));
}

void KVCombatCharacterSprite::setSpineNode(spine::SkeletonAnimation* node) { retainMember(m_spineNode, node); }

sg::SGPoint KVCombatCharacterSprite::getNodePosition() const
{
    return m_spineNode != nullptr ? m_spineNode->getPosition() : sg::SGPoint(0.0f, 0.0f);
}

std::string KVCombatCharacterSprite::getWeaponStance() const
{
    const KVEWeaponModel* weapon = m_characterModel != nullptr ? m_characterModel->getWeapon1() : nullptr;
    if (weapon == nullptr) {
        return std::string();
    }
    switch (weapon->getWeaponType()) {
    case 1: return "Blades";
    case 2: return "MG";
    case 3: return "Pistol";
    default: return std::string();
    }
}

bool KVCombatCharacterSprite::hasEffect(int effectId) const
{
    sg::SGArray* effects = m_characterModel != nullptr ? m_characterModel->getEffects() : nullptr;
    if (effects == nullptr) {
        return false;
    }
    for (unsigned i = 0; i < effects->count(); ++i) {
        sg::SGObject* entry = effects->objectAtIndex(i);
        // With entries 5, null, 7 a search for 7 ends here with false, while a search for 5 has
        // already succeeded.
        if (entry == nullptr) {
            return false;
        }
        auto* effect = dynamic_cast<KVEEffectModel*>(entry);
        if (effect != nullptr && effect->getId() == effectId) {
            return true;
        }
    }
    return false;
}
