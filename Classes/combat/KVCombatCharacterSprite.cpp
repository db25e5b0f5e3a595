#include "combat/KVCombatCharacterSprite.h"

KVCombatCharacterSprite* KVCombatCharacterSprite::create()
{
    auto* sprite = new KVCombatCharacterSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

KVCombatCharacterSprite::~KVCombatCharacterSprite() { setCharacter(nullptr); }
