#pragma once

#include <cstdint>

#include "base/SGObject.h"

namespace sg {

class SGArray;
class SGSpriteFrame;

// A list of animation frames played in order. Each frame lasts its delay
// units times the delay per unit (seconds); one play of the animate action
// runs through the list `loops` times.
class SGAnimation : public SGObject {
public:
    // No frames, delay per unit 0, one loop, no restore; autoreleased.
    static SGAnimation* create();
    // The frames (SGAnimationFrame) are shared, not copied; autoreleased.
    static SGAnimation* create(SGArray* animationFrames, float delayPerUnit, uint32_t loops = 1);

    SGAnimation() = default;
    ~SGAnimation() override;
    SGAnimation(const SGAnimation&) = delete;
    SGAnimation& operator=(const SGAnimation&) = delete;

    bool init();
    bool initWithAnimationFrames(SGArray* animationFrames, float delayPerUnit, uint32_t loops);

    // Appends the picture for one delay unit. Null is ignored.
    void addSpriteFrame(SGSpriteFrame* spriteFrame);

    // A new animation owned by the caller, sharing the frame objects.
    SGObject* copyWithZone(SGZone* pZone) override;

    virtual float getTotalDelayUnits() const { return m_totalDelayUnits; }
    virtual float getDelayPerUnit() const { return m_delayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_delayPerUnit = delayPerUnit; }
    // Seconds for one pass through the frames.
    virtual float getDuration() const { return m_totalDelayUnits * m_delayPerUnit; }
    virtual SGArray* getFrames() const { return m_frames; }
    // Takes the list as it is; the total delay units follow its frames.
    virtual void setFrames(SGArray* frames);
    virtual bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    virtual uint32_t getLoops() const { return m_loops; }
    virtual void setLoops(uint32_t loops) { m_loops = loops; }

private:
    static float sumOfDelayUnits(const SGArray* frames);

    float m_totalDelayUnits = 0.0f;
    float m_delayPerUnit = 0.0f;
    SGArray* m_frames = nullptr;  // retained
    bool m_restoreOriginalFrame = false;
    uint32_t m_loops = 1;
};

}  // namespace sg
