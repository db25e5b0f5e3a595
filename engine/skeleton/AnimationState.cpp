/*
 * Keeps a chain of entries per track: update advances the clocks and promotes queued entries, then
 * apply poses the skeleton and collects events. A playing entry owns the queue behind it through
 * next and the entry it took over from through previous, so replacing it frees its queue. A
 * finished blend is released and lastTime moved forward in apply, so the two calls belong together
 * in a frame. The raw pointers handed out last only as long as the entry stays in its track.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>

#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimationData.h"

namespace spine {

namespace {
// Tracks beyond this are refused, so that a bad track number cannot grow
// the track list without bound.
constexpr int kMaxTracks = 64;
}  // namespace

bool AnimationStateData::setMix(const std::string& from, const std::string& to, float duration)
{
    const Animation* a = m_data->findAnimation(from);
    const Animation* b = m_data->findAnimation(to);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    setMix(a, b, duration);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float duration)
{
    if (from == nullptr || to == nullptr) {
        return;
    }
    // The pair is ordered: a mix from A to B says nothing about B to A. Setting a pair again
    // overwrites its duration.
    m_mixes[{from, to}] = duration;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const
{
    // Pairs match by pointer. A stored 0 is returned as it is and does not fall back to
    // defaultMix.
    const auto it = m_mixes.find({from, to});
    return it != m_mixes.end() ? it->second : defaultMix;
}

bool TrackEntry::isComplete() const
{
    return !loop && animation != nullptr && time >= animation->duration();
}

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : m_data(std::move(data)) {}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::getCurrent(int trackIndex) const
{
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= m_tracks.size()) {
        return nullptr;
    }
    return m_tracks[static_cast<size_t>(trackIndex)].get();
}

// trackIndex must already be checked as non-negative, since the cast would turn -1 into a huge
// size. Growing the list moves only the owning pointers, so entries handed out earlier stay where
// they are.
void AnimationState::startEntry(int trackIndex, std::unique_ptr<TrackEntry> entry, bool queued)
{
    if (static_cast<size_t>(trackIndex) >= m_tracks.size()) {
        m_tracks.resize(static_cast<size_t>(trackIndex) + 1);
    }
    std::unique_ptr<TrackEntry>& slot = m_tracks[static_cast<size_t>(trackIndex)];
    // An entry with negative time is still waiting out its delay and has posed nothing, so it is
    // replaced without a blend.
    if (slot != nullptr && slot->animation != nullptr && slot->time >= 0) {
        entry->mixDuration = m_data->getMix(slot->animation, entry->animation);
        // A queued change keeps the old entry even without a mix time, because apply still has to
        // play its last stretch. With mixDuration 0 it is dropped after that one apply.
        if (entry->mixDuration > 0 || queued) {
            // Only the entry being left is kept, not its own earlier blends
            // or its queue.
            slot->previous.reset();
            slot->next.reset();
            entry->previous = std::move(slot);
            entry->previousRaisesEvents = queued;
        }
    }
    slot = std::move(entry);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop)
{
    if (animation == nullptr || trackIndex < 0 || trackIndex >= kMaxTracks) {
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    TrackEntry* raw = entry.get();
    startEntry(trackIndex, std::move(entry), false);
    return raw;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay)
{
    if (animation == nullptr || trackIndex < 0 || trackIndex >= kMaxTracks) {
        return nullptr;
    }
    TrackEntry* last = getCurrent(trackIndex);
    if (last == nullptr) {
        // Nothing plays on the track: the delay is counted from now.
        auto entry = std::make_unique<TrackEntry>();
        entry->animation = animation;
        entry->loop = loop;
        // A delay of 2 starts the entry at time -2, and apply skips it until update brings the
        // time to 0. A negative delay counts as 0.
        entry->time = -std::max(delay, 0.0f);
        entry->lastTime = entry->time - 1;
        TrackEntry* raw = entry.get();
        startEntry(trackIndex, std::move(entry), false);
        return raw;
    }
    while (last->next != nullptr) {
        last = last->next.get();
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    // The delay is measured on the clock of the entry before: a duration of 1.5 and a delay of 0.5
    // start this one when that clock reaches 2. A looping entry therefore gives way too.
    entry->delay = last->animation->duration() + std::max(delay, 0.0f);
    last->next = std::move(entry);
    return last->next.get();
}

void AnimationState::clearTrack(int trackIndex)
{
    if (trackIndex >= 0 && static_cast<size_t>(trackIndex) < m_tracks.size()) {
        m_tracks[static_cast<size_t>(trackIndex)].reset();
    }
}

void AnimationState::clearTracks()
{
    m_tracks.clear();
}

void AnimationState::update(float delta)
{
    delta *= timeScale;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        TrackEntry* current = m_tracks[i].get();
        if (current == nullptr) {
            continue;
        }
        // The outgoing entry advances by this same step, so the current entry's timeScale drives
        // both sides of a blend.
        const float step = delta * current->timeScale;
        current->time += step;
        if (current->previous != nullptr) {
            current->previous->time += step;
            current->mixTime += step;
        }
        // Start queued entries whose time has come; a large step may pass
        // over several of them.
        while (m_tracks[i] != nullptr && m_tracks[i]->next != nullptr &&
               m_tracks[i]->time >= m_tracks[i]->next->delay) {
            TrackEntry* playing = m_tracks[i].get();
            // The successor is taken out first because startEntry clears the queue of the entry it
            // leaves. Its own queue travels with it.
            std::unique_ptr<TrackEntry> next = std::move(playing->next);
            // The overshoot carries over: a time of 2.3 against a delay of 2 starts the next entry
            // at 0.3. This has to be read before the playing time is clamped.
            next->time = playing->time - next->delay;
            next->lastTime = -1;
            // The entry ending gets its last stretch applied up to its end.
            playing->time = std::min(playing->time, playing->animation->duration());
            startEntry(static_cast<int>(i), std::move(next), true);
        }
    }
}

void AnimationState::apply(Skeleton& skeleton, std::vector<TrackEvent>* events)
{
    std::vector<Event> fired;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        TrackEntry* current = m_tracks[i].get();
        if (current == nullptr) {
            continue;
        }
        if (current->time < 0) {
            // Still waiting out the delay it was added with.
            continue;
        }
        fired.clear();
        float alpha = 1;
        if (current->previous != nullptr) {
            TrackEntry& previous = *current->previous;
            previous.animation->apply(skeleton, previous.lastTime, previous.time, previous.loop,
                                      current->previousRaisesEvents ? &fired : nullptr);
            previous.lastTime = previous.time;
            // The flag serves one apply only; while the blend goes on, the outgoing entry poses
            // without raising events.
            current->previousRaisesEvents = false;
            // The outgoing pose goes on first and the current one is laid over it with this
            // weight: a mixTime of 0.1 out of 0.4 gives 0.25.
            alpha = current->mixDuration > 0 ? std::min(1.0f, current->mixTime / current->mixDuration) : 1.0f;
            if (alpha >= 1) {
                current->previous.reset();
            }
        }
        current->animation->apply(skeleton, current->lastTime, current->time, current->loop, &fired, alpha);
        // lastTime moves on even when events is null, so events of this stretch are discarded, not
        // kept for a later call.
        current->lastTime = current->time;
        if (events != nullptr) {
            for (Event& event : fired) {
                events->push_back(TrackEvent{static_cast<int>(i), std::move(event)});
            }
        }
    }
}

}  // namespace spine
