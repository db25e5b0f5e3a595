/*
 * Looks a frame up in the shared cache before building a sprite from it, and falls back to an
 * empty sprite when the lookup or the creation fails.
 */
#include "ui/KVFrameOrBlank.h"

#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"

namespace {

// Whether a loaded sheet holds the frame; the log names one that none holds.
bool frameLoaded(const char* frameName)
{
    // The null test comes first, so a missing name never reaches the cache; the log then prints a
    // fixed text, as a null must not be passed for %s.
    if (frameName != nullptr && sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName) != nullptr) {
        return true;
    }
    sg::SGLog("No sprite sheet loaded holds the frame %s", frameName != nullptr ? frameName : "(no name)");
    return false;
}

}  // namespace

sg::SGSprite* spriteOrBlank(const char* frameName)
{
    if (frameLoaded(frameName)) {
        // A frame found in the cache can still fail to become a sprite, so the result is tested as
        // well.
        if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frameName)) {
            return sprite;
        }
    }
    return sg::SGSprite::create();
}

sg::extension::SGScale9Sprite* nineSliceOrBlank(const char* frameName)
{
    if (frameLoaded(frameName)) {
        if (auto* slice = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frameName)) {
            return slice;
        }
    }
    return sg::extension::SGScale9Sprite::create();
}

sg::extension::SGScale9Sprite* nineSliceOrBlank(const char* frameName, const sg::SGRect& capInsets)
{
    if (frameLoaded(frameName)) {
        if (auto* slice = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frameName, capInsets)) {
            return slice;
        }
    }
    // The blank takes no cap insets, having no picture to divide.
    return sg::extension::SGScale9Sprite::create();
}
