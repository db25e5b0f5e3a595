/*
 * Poses a skeleton from keyed values: an animation maps the play time into its own length, then
 * runs its timelines in the order they were added, and each writes to the bone or slot it holds by
 * index. Sampled values are blended from the pose already in the skeleton, so the order of applied
 * animations matters when alpha is below 1. No play position is kept here; the caller passes the
 * last and the current time on each call.
 */
#include "skeleton/SkeletonAnimationData.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace spine {

namespace {

// Index of the last key at or before time; -1 before the first key.
int keyBefore(const std::vector<float>& times, float time)
{
    // Needs times in ascending order. With keys at 0, 1 and 2, time 1 finds the key after it at
    // index 2 and so returns 1; of keys with equal times the last one counts.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

// Interpolated value component at time; keys hold stride values each.
float sampleKeys(const std::vector<float>& times, const std::vector<float>& values, size_t stride, size_t component,
                 float time, bool stepped)
{
    const int k = keyBefore(times, time);
    // Before the first key its value is held, so values must not be empty; the callers return
    // early when there are no times.
    if (k < 0) {
        return values[component];
    }
    const size_t key = static_cast<size_t>(k);
    if (key + 1 >= times.size() || stepped) {
        return values[key * stride + component];
    }
    const float span = times[key + 1] - times[key];
    // With keys 10 at time 0 and 30 at time 2, time 0.5 gives t = 0.25 and the result 15.
    const float t = span > 0 ? (time - times[key]) / span : 1.0f;
    const float from = values[key * stride + component];
    const float to = values[(key + 1) * stride + component];
    return from + (to - from) * t;
}

// The shortest turn from one angle to another, in degrees.
float wrapDegrees(float degrees)
{
    // fmod keeps the sign, so the remainder lies between -360 and 360 and one correction is
    // enough: 350 becomes -10 and -190 becomes 170.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) {
        degrees -= 360;
    } else if (degrees < -180) {
        degrees += 360;
    }
    return degrees;
}

}  // namespace

void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const
{
    if (times.empty() || boneIndex < 0 || static_cast<size_t>(boneIndex) >= skeleton.bones().size()) {
        return;
    }
    Bone& bone = *skeleton.bones()[static_cast<size_t>(boneIndex)];
    const BoneData& setup = bone.data();
    switch (property) {
    case BoneProperty::Rotate: {
        const float target = setup.rotation + sampleKeys(times, values, 1, 0, time, stepped);
        // Turns the short way round: from 20 towards 360 the difference 340 wraps to -20, so alpha
        // 0.5 gives 10 and not 190.
        bone.rotation += wrapDegrees(target - bone.rotation) * alpha;
        break;
    }
    case BoneProperty::Translate: {
        const float tx = setup.x + sampleKeys(times, values, 2, 0, time, stepped);
        const float ty = setup.y + sampleKeys(times, values, 2, 1, time, stepped);
        bone.x += (tx - bone.x) * alpha;
        bone.y += (ty - bone.y) * alpha;
        break;
    }
    case BoneProperty::Scale: {
        // Scale keys multiply the setup scale where the other bone keys add to it, so a key of 1
        // means the setup scale.
        const float sx = setup.scaleX * sampleKeys(times, values, 2, 0, time, stepped);
        const float sy = setup.scaleY * sampleKeys(times, values, 2, 1, time, stepped);
        bone.scaleX += (sx - bone.scaleX) * alpha;
        bone.scaleY += (sy - bone.scaleY) * alpha;
        break;
    }
    }
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float) const
{
    if (times.empty() || slotIndex < 0 || static_cast<size_t>(slotIndex) >= skeleton.slots().size()) {
        return;
    }
    const int k = keyBefore(times, time);
    // Before the first key the slot keeps what it shows, unlike the sampled timelines, which hold
    // their first value. Alpha is ignored, as an attachment cannot be partly switched.
    if (k < 0) {
        return;
    }
    const std::string& name = names[static_cast<size_t>(k)];
    Slot& slot = *skeleton.slots()[static_cast<size_t>(slotIndex)];
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(slotIndex, name));
}

void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const
{
    if (times.empty() || slotIndex < 0 || static_cast<size_t>(slotIndex) >= skeleton.slots().size()) {
        return;
    }
    Slot& slot = *skeleton.slots()[static_cast<size_t>(slotIndex)];
    float* channels[4] = {&slot.r, &slot.g, &slot.b, &slot.a};
    for (size_t c = 0; c < 4; ++c) {
        // Colour keys are absolute, not relative to the setup colour.
        const float target = sampleKeys(times, values, 4, c, time, stepped);
        *channels[c] += (target - *channels[c]) * alpha;
    }
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<Event>* events, float) const
{
    if (events == nullptr) {
        return;
    }
    for (const Event& frame : frames) {
        // Open at the start and closed at the end, so an event at 0.5 is raised by the step from
        // 0.4 to 0.5 and not again by the next one. An event at time 0 needs a negative lastTime.
        if (frame.time > lastTime && frame.time <= time) {
            events->push_back(frame);
        }
    }
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events,
                      float alpha) const
{
    if (loop && m_duration > 0) {
        const float wrappedTime = std::fmod(time, m_duration);
        const float passes = std::floor(time / m_duration);
        const float lastPasses = lastTime < 0 ? 0 : std::floor(lastTime / m_duration);
        // A negative lastTime is passed on unwrapped, so that keys at time 0 fire when the play
        // starts.
        float wrappedLast = lastTime < 0 ? lastTime : std::fmod(lastTime, m_duration);
        // With duration 2, a step from 1.5 to 2.5 covers 1.5 to 2 and then 0 to 0.5. Without an
        // event list the split is skipped and the pose is taken directly at the wrapped time.
        if (events != nullptr && passes > lastPasses) {
            // The play crossed the loop seam: the rest of the last pass first.
            for (const auto& timeline : m_timelines) {
                timeline->apply(skeleton, wrappedLast, m_duration, events, alpha);
            }
            wrappedLast = -1;  // keys at time 0 of the new pass fire too
            std::vector<Event> later;
            for (const auto& timeline : m_timelines) {
                timeline->apply(skeleton, wrappedLast, wrappedTime, &later, alpha);
            }
            events->insert(events->end(), later.begin(), later.end());
            return;
        }
        for (const auto& timeline : m_timelines) {
            timeline->apply(skeleton, wrappedLast, wrappedTime, events, alpha);
        }
        return;
    }
    // A looping animation of zero duration also ends up here, which keeps the division and fmod
    // above from seeing a zero.
    const float clamped = std::min(time, m_duration);
    const float clampedLast = std::min(lastTime, m_duration);
    for (const auto& timeline : m_timelines) {
        // Past the end a non-looping play raises nothing more.
        timeline->apply(skeleton, clampedLast, clamped, clampedLast < clamped ? events : nullptr, alpha);
    }
}

}  // namespace spine
