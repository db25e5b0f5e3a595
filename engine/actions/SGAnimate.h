#pragma once

#include <cstdint>
#include <vector>

#include "actions/SGActionInterval.h"

namespace sg {

class SGAnimation;
class SGSpriteFrame;

// Plays a frame animation on the sprite that runs it: each frame is shown
// when the fraction of the current loop reaches the share of the delay units
// before it. With the animation's restore flag the sprite gets back, when
// the action stops, the picture it showed when the action started. Run on a
// node that is not a sprite it changes nothing.
class SGAnimate : public SGActionInterval {
public:
    SGAnimate() = default;
    ~SGAnimate() override;

    // Null when the animation is null.
    static SGAnimate* create(SGAnimation* animation);
    bool initWithAnimation(SGAnimation* animation);

    // An animate action of a copy of the animation.
    SGObject* copyWithZone(SGZone* pZone) override;
    void startWithTarget(SGNode* target) override;
    void stop() override;
    void update(float t) override;
    // Plays copies of the frames in reverse order.
    SGFiniteTimeAction* reverse() override;

    virtual SGAnimation* getAnimation() const { return m_animation; }
    virtual void setAnimation(SGAnimation* animation);

    // For each frame, the fraction of one loop at which it is shown.
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }
    int32_t getNextFrame() const { return m_nextFrame; }
    uint32_t getExecutedLoops() const { return m_executedLoops; }

protected:
    void fillCopy(SGAnimate* into) const;

    SGAnimation* m_animation = nullptr;  // retained
    std::vector<float> m_splitTimes;
    int32_t m_nextFrame = 0;
    SGSpriteFrame* m_origFrame = nullptr;  // retained while kept for restoring
    uint32_t m_executedLoops = 0;
};

}  // namespace sg
