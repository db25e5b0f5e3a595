#pragma once

#include <string_view>

#include "base/SGObject.h"

namespace sg {

class SGAnimation;
class SGDictionary;

// Named animations, shared by the whole program until the director's purge.
class SGAnimationCache : public SGObject {
public:
    static SGAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    SGAnimationCache() = default;
    ~SGAnimationCache() override;
    SGAnimationCache(const SGAnimationCache&) = delete;
    SGAnimationCache& operator=(const SGAnimationCache&) = delete;

    bool init();

    // Stores (retains) the animation under the name, replacing any animation
    // stored there before. Null animations and empty names are ignored.
    void addAnimation(SGAnimation* animation, std::string_view name);
    void removeAnimationByName(std::string_view name);
    // The animation stored under the name, or null.
    SGAnimation* animationByName(std::string_view name) const;

private:
    SGDictionary* m_animations = nullptr;  // retained
};

}  // namespace sg
