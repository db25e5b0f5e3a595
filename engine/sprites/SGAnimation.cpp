/*
 * Builds a frame animation as a reference-counted list of SGAnimationFrame objects and keeps the
 * total delay in step with it. Both factories end in initWithAnimationFrames, which fills a new
 * list with the caller's frames and hands it to setFrames, where the total is counted afresh.
 * addSpriteFrame adjusts the total itself, so a frame appended directly to the list from getFrames
 * goes uncounted.
 */
#include "sprites/SGAnimation.h"

#include "base/SGArray.h"
#include "base/SGMacros.h"
#include "sprites/SGAnimationFrame.h"
#include "sprites/SGSpriteFrame.h"

namespace sg {

SGAnimation* SGAnimation::create()
{
    auto* animation = new SGAnimation();
    if (!animation->init()) {
        animation->release();
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

SGAnimation* SGAnimation::create(SGArray* animationFrames, float delayPerUnit, uint32_t loops)
{
    auto* animation = new SGAnimation();
    if (!animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops)) {
        animation->release();
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

SGAnimation::~SGAnimation()
{
    SG_SAFE_RELEASE(m_frames);
}

bool SGAnimation::init()
{
    return initWithAnimationFrames(nullptr, 0.0f, 1);
}

bool SGAnimation::initWithAnimationFrames(SGArray* animationFrames, float delayPerUnit, uint32_t loops)
{
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    // A list of its own, so that later additions do not change the caller's.
    SGArray* frames = SGArray::create();
    if (animationFrames != nullptr) {
        frames->addObjectsFromArray(animationFrames);
    }
    setFrames(frames);
    return true;
}

// Other objects in the list and a null list add nothing. Frames of 1, 2 and 0.5 units give 3.5, so
// at 0.1 seconds per unit getDuration returns 0.35.
float SGAnimation::sumOfDelayUnits(const SGArray* frames)
{
    float total = 0.0f;
    if (frames == nullptr) {
        return total;
    }
    for (SGObject* object : *frames) {
        if (auto* frame = dynamic_cast<SGAnimationFrame*>(object)) {
            total += frame->getDelayUnits();
        }
    }
    return total;
}

void SGAnimation::setFrames(SGArray* frames)
{
    // Retaining first keeps the list alive when it is already the stored one.
    SG_SAFE_RETAIN(frames);
    SG_SAFE_RELEASE(m_frames);
    m_frames = frames;
    // A stale total would time the new frames by the old ones.
    m_totalDelayUnits = sumOfDelayUnits(m_frames);
}

void SGAnimation::addSpriteFrame(SGSpriteFrame* spriteFrame)
{
    SGAnimationFrame* frame = SGAnimationFrame::create(spriteFrame, 1.0f, nullptr);
    if (frame == nullptr) {
        return;
    }
    // There is no list yet on an object built without init, or after setFrames(nullptr).
    if (m_frames == nullptr) {
        setFrames(SGArray::create());
    }
    m_frames->addObject(frame);
    // Matches the 1.0f given to the frame above; the two must change together.
    m_totalDelayUnits += 1.0f;
}

SGObject* SGAnimation::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGAnimation();
    copy->initWithAnimationFrames(m_frames, m_delayPerUnit, m_loops);
    copy->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return copy;
}

}  // namespace sg
