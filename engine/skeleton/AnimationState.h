#pragma once
// Plays animations on numbered tracks. Setting an animation replaces what a
// track plays; adding one queues it to start when the entry before it has
// played once through, plus a delay. Mix times from the state data blend
// the change of one animation into the next. The state runs on plain time
// steps and needs nothing of the renderer.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace spine {

class Animation;
class Skeleton;

// Mix times between pairs of animations of one skeleton data.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

    const std::shared_ptr<const SkeletonData>& skeletonData() const { return m_data; }

    float defaultMix = 0;
    // False when either name is not an animation of the data.
    bool setMix(const std::string& from, const std::string& to, float duration);
    void setMix(const Animation* from, const Animation* to, float duration);
    float getMix(const Animation* from, const Animation* to) const;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::map<std::pair<const Animation*, const Animation*>, float> m_mixes;
};

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    // For a queued entry: the time of the entry before it at which it starts.
    float delay = 0;
    float time = 0;
    float lastTime = -1;
    float timeScale = 1;
    float mixTime = 0;
    float mixDuration = 0;
    // Being mixed out, or (for a queued change) finishing its last stretch.
    std::unique_ptr<TrackEntry> previous;
    // The previous entry still raises the events of its last stretch: true
    // when a queued entry took over, false when it was replaced.
    bool previousRaisesEvents = false;
    std::unique_ptr<TrackEntry> next;      // queued

    // True once a non-looping entry has played to its end.
    bool isComplete() const;
};

// An event with the track that raised it.
struct TrackEvent {
    int trackIndex = 0;
    Event event;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationStateData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationStateData& data() const { return *m_data; }

    // Null when the animation is null or the track is negative.
    TrackEntry* setAnimation(int trackIndex, const Animation* animation, bool loop);
    TrackEntry* addAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
    void clearTrack(int trackIndex);
    void clearTracks();
    TrackEntry* getCurrent(int trackIndex) const;
    size_t trackCount() const { return m_tracks.size(); }

    // Advances every track by delta seconds (times the time scale) and
    // starts queued entries that are due.
    void update(float delta);
    // Poses the skeleton from every track, lower tracks first, and appends
    // the events that fired since the last apply.
    void apply(Skeleton& skeleton, std::vector<TrackEvent>* events);

    float timeScale = 1;

private:
    void startEntry(int trackIndex, std::unique_ptr<TrackEntry> entry, bool queued);

    std::shared_ptr<const AnimationStateData> m_data;
    std::vector<std::unique_ptr<TrackEntry>> m_tracks;
};

}  // namespace spine
