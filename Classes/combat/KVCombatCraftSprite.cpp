#include "combat/KVCombatCraftSprite.h"

KVCombatCraftSprite* KVCombatCraftSprite::create()
{
    auto* sprite = new KVCombatCraftSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

KVCombatCraftSprite::~KVCombatCraftSprite()
{
    setCraftModel(nullptr);
    setCraftEffectList(nullptr);
    setCraftEffects(nullptr);
    setCraftWeapon(nullptr);
    setCombatTalent(nullptr);
}

bool KVCombatCraftSprite::init()
{
    if (!sg::SGNode::init()) {
        return false;
    }
    setCraftEffectList(sg::SGArray::create());
    return true;
}
