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
    setCraft(nullptr);
    setEffects(nullptr);
}

bool KVCombatCraftSprite::init()
{
    if (!sg::SGNode::init()) {
        return false;
    }
    setEffects(sg::SGArray::create());
    return true;
}
