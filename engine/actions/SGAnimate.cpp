/*
 * Turns an animation's delay units into start fractions once, at init, then walks them during
 * playback. startWithTarget resets the position and may save the sprite's current picture, update
 * shows the frames that have come due, and stop puts the saved picture back. The next-frame index
 * and the loop counter carry the position from one update to the next, so each run has to begin
 * with startWithTarget.
 */
#include "actions/SGAnimate.h"

#include <algorithm>
#include <cmath>

#include "base/SGArray.h"
#include "base/SGMacros.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGAnimationFrame.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"

namespace sg {

SGAnimate::~SGAnimate()
{
    SG_SAFE_RELEASE(m_animation);
    SG_SAFE_RELEASE(m_origFrame);
}

SGAnimate* SGAnimate::create(SGAnimation* animation)
{
    auto* action = new SGAnimate();
    if (!action->initWithAnimation(animation)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool SGAnimate::initWithAnimation(SGAnimation* animation)
{
    if (animation == nullptr) {
        return false;
    }
    const float singleDuration = animation->getDuration();
    // The action's time covers all loops: 0.5 seconds for one loop and 4 loops give a duration of
    // 2 seconds.
    initWithDuration(singleDuration * static_cast<float>(animation->getLoops()));
    m_nextFrame = 0;
    setAnimation(animation);
    SG_SAFE_RELEASE_NULL(m_origFrame);
    m_executedLoops = 0;

    // A frame's split time is the share of the delay units before it. Taken
    // from the units alone it stays defined when the delay per unit is 0; an
    // animation without any units shows all its frames at once.
    const float totalUnits = animation->getTotalDelayUnits();
    m_splitTimes.clear();
    float accumulatedUnits = 0.0f;
    if (SGArray* frames = animation->getFrames()) {
        m_splitTimes.reserve(frames->count());
        for (SGObject* object : *frames) {
            // The share is stored before the frame's own units are added, so units 1, 1, 2 give 0,
            // 0.25, 0.5. An object that is not an animation frame still gets an entry, which keeps
            // the indices in step with the frame array.
            m_splitTimes.push_back(totalUnits > 0.0f ? accumulatedUnits / totalUnits : 0.0f);
            if (auto* frame = dynamic_cast<SGAnimationFrame*>(object)) {
                accumulatedUnits += frame->getDelayUnits();
            }
        }
    }
    return true;
}

void SGAnimate::setAnimation(SGAnimation* animation)
{
    // Retaining first keeps the animation alive when the one already held is set again.
    SG_SAFE_RETAIN(animation);
    SG_SAFE_RELEASE(m_animation);
    m_animation = animation;
}

SGObject* SGAnimate::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGAnimate();
    fillCopy(copy);
    return copy;
}

void SGAnimate::fillCopy(SGAnimate* into) const
{
    SGActionInterval::fillCopy(into);
    if (m_animation == nullptr) {
        return;
    }
    SGObject* animation = m_animation->copy();
    // Init rebuilds the split times and retains the copied animation, so the reference from copy()
    // is given up afterwards. The copy starts without a saved picture or any playback progress.
    into->initWithAnimation(static_cast<SGAnimation*>(animation));
    SG_SAFE_RELEASE(animation);
}

void SGAnimate::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    SG_SAFE_RELEASE_NULL(m_origFrame);
    auto* sprite = dynamic_cast<SGSprite*>(target);
    if (sprite != nullptr && m_animation != nullptr && m_animation->getRestoreOriginalFrame()) {
        m_origFrame = sprite->displayFrame();
        SG_SAFE_RETAIN(m_origFrame);
    }
    m_nextFrame = 0;
    m_executedLoops = 0;
}

void SGAnimate::stop()
{
    // The picture is restored ahead of the base class stop, since the restore depends on m_target.
    if (m_animation != nullptr && m_animation->getRestoreOriginalFrame() && m_target != nullptr &&
        m_origFrame != nullptr) {
        if (auto* sprite = dynamic_cast<SGSprite*>(m_target)) {
            sprite->setDisplayFrame(m_origFrame);
        }
    }
    SGActionInterval::stop();
}

void SGAnimate::update(float t)
{
    if (m_animation == nullptr) {
        return;
    }
    // With 3 loops, t = 0.5 becomes 1.5: loop 1, half way through. A final t of 1 skips this step,
    // because the remainder would be 0 and the last frames would not come due.
    if (t < 1.0f) {
        t *= static_cast<float>(m_animation->getLoops());
        // A new loop begins: play its frames from the first again.
        const auto loopNumber = static_cast<uint32_t>(t);
        if (loopNumber > m_executedLoops) {
            m_nextFrame = 0;
            ++m_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }

    auto* sprite = dynamic_cast<SGSprite*>(m_target);
    SGArray* frames = m_animation->getFrames();
    if (frames == nullptr) {
        return;
    }
    // setAnimation does not rebuild the split times, so the shorter of the two lists sets the
    // limit.
    const auto frameCount = static_cast<int32_t>(std::min<size_t>(frames->count(), m_splitTimes.size()));
    for (int32_t i = m_nextFrame; i < frameCount; ++i) {
        if (m_splitTimes[static_cast<size_t>(i)] > t) {
            break;
        }
        auto* frame = dynamic_cast<SGAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(i)));
        if (sprite != nullptr && frame != nullptr) {
            sprite->setDisplayFrame(frame->getSpriteFrame());
        }
        // One long step can pass several frames; the last one due stays on the sprite, and the
        // index keeps earlier ones from being set again in this loop.
        m_nextFrame = i + 1;
    }
}

SGFiniteTimeAction* SGAnimate::reverse()
{
    if (m_animation == nullptr) {
        return nullptr;
    }
    SGArray* reversed = SGArray::create();
    if (SGArray* frames = m_animation->getFrames()) {
        // The test comes before the decrement takes effect, so the unsigned index visits 2, 1, 0
        // for three frames and nothing for an empty array.
        for (unsigned int i = frames->count(); i-- > 0;) {
            SGObject* frame = frames->objectAtIndex(i)->copy();
            if (frame != nullptr) {
                reversed->addObject(frame);
                frame->release();
            }
        }
    }
    SGAnimation* animation =
        SGAnimation::create(reversed, m_animation->getDelayPerUnit(), m_animation->getLoops());
    animation->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return SGAnimate::create(animation);
}

}  // namespace sg
