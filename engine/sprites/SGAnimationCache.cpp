/*
 * Keeps one dictionary of animations by name, made on first use and shared through a static
 * pointer. init creates the dictionary and must run before names are stored, looked up or removed,
 * as sharedAnimationCache sees to.
 */
#include "sprites/SGAnimationCache.h"

#include "base/SGDictionary.h"
#include "base/SGMacros.h"
#include "sprites/SGAnimation.h"

namespace sg {

namespace {

SGAnimationCache* s_sharedAnimationCache = nullptr;

}  // namespace

SGAnimationCache* SGAnimationCache::sharedAnimationCache()
{
    if (s_sharedAnimationCache == nullptr) {
        s_sharedAnimationCache = new SGAnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void SGAnimationCache::purgeSharedAnimationCache()
{
    // Gives up the static reference and nulls the pointer, so the next sharedAnimationCache call
    // starts with an empty cache.
    SG_SAFE_RELEASE_NULL(s_sharedAnimationCache);
}

SGAnimationCache::~SGAnimationCache()
{
    SG_SAFE_RELEASE(m_animations);
}

bool SGAnimationCache::init()
{
    SG_SAFE_RELEASE(m_animations);
    // new already gives the reference that the destructor releases, so no retain follows.
    m_animations = new SGDictionary();
    return true;
}

void SGAnimationCache::addAnimation(SGAnimation* animation, std::string_view name)
{
    if (animation == nullptr || name.empty()) {
        return;
    }
    m_animations->setObject(animation, name);
}

void SGAnimationCache::removeAnimationByName(std::string_view name)
{
    if (name.empty()) {
        return;
    }
    m_animations->removeObjectForKey(name);
}

SGAnimation* SGAnimationCache::animationByName(std::string_view name) const
{
    if (name.empty()) {
        return nullptr;
    }
    return dynamic_cast<SGAnimation*>(m_animations->objectForKey(name));
}

}  // namespace sg
