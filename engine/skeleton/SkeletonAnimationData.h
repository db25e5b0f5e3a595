#pragma once
// An animation: timelines of keyed values over time. Bone timelines rotate,
// move and scale bones relative to their setup pose; slot timelines change
// what a slot shows and its colour; the event timeline raises events.
// Between two keys values are interpolated linearly, or held when the
// timeline is stepped.

#include <memory>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace spine {

class Skeleton;

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at time, mixed into the current pose by alpha
    // (1 replaces it). Events raised in (lastTime, time] are appended.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
                       float alpha) const = 0;
};

enum class BoneProperty { Rotate, Translate, Scale };

// Keys: time and one value (rotate) or two (translate, scale).
class BoneTimeline : public Timeline {
public:
    BoneTimeline(BoneProperty property, int boneIndex) : property(property), boneIndex(boneIndex) {}
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
               float alpha) const override;

    BoneProperty property;
    int boneIndex;
    bool stepped = false;
    std::vector<float> times;
    std::vector<float> values;  // 1 or 2 per key
};

class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slotIndex) : slotIndex(slotIndex) {}
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
               float alpha) const override;

    int slotIndex;
    std::vector<float> times;
    std::vector<std::string> names;  // empty: the slot shows nothing
};

class ColorTimeline : public Timeline {
public:
    explicit ColorTimeline(int slotIndex) : slotIndex(slotIndex) {}
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
               float alpha) const override;

    int slotIndex;
    bool stepped = false;
    std::vector<float> times;
    std::vector<float> values;  // r, g, b, a per key
};

class EventTimeline : public Timeline {
public:
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
               float alpha) const override;

    std::vector<Event> frames;  // by time
};

class Animation {
public:
    Animation(std::string name, float duration) : m_name(std::move(name)), m_duration(duration) {}

    const std::string& name() const { return m_name; }
    float duration() const { return m_duration; }
    void addTimeline(std::unique_ptr<Timeline> timeline) { m_timelines.push_back(std::move(timeline)); }

    // Poses the skeleton at time (wrapped when looping, held at the end
    // otherwise). Events between lastTime and time are appended, across the
    // loop seam when the play wrapped.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events,
               float alpha = 1) const;

private:
    std::string m_name;
    float m_duration;
    std::vector<std::unique_ptr<Timeline>> m_timelines;
};

}  // namespace spine
