#pragma once

#include <cstdint>

#include "actions/SGTimer.h"
#include "base/SGObject.h"

namespace sg {

// The lowest priority: an update entry at this priority runs before all others.
constexpr int32_t kSGPrioritySystem = INT32_MIN;

struct tListEntry;
struct tHashUpdateEntry;
struct tHashTimerEntry;

// The engine's clock. Keeps per-frame update entries ordered by priority and
// timers per target, and runs both once per frame. Any registration may be
// changed from inside an update or a timer callback: removals made while the
// frame runs are deferred until they are safe.
class SGScheduler : public SGObject {
public:
    SGScheduler();
    ~SGScheduler() override;

    // The frame delta is multiplied by the time scale when it is not 1.
    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float timeScale) { m_timeScale = timeScale; }

    // The frame step: update entries by ascending priority (negative, zero,
    // positive), then the timers in the order their targets were first scheduled.
    void update(float dt) override;

    // Adds a timer, or changes only the interval of the target's timer with
    // the same selector. repeat counts the calls after the first.
    void scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval,
                          uint32_t repeat, float delay, bool paused);
    // A timer without end and without delay.
    void scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, SGObject* target);

    // Calls target->update(dt) every frame. A target has at most one entry:
    // scheduling it again only sets its paused flag.
    void scheduleUpdateForTarget(SGObject* target, int32_t priority, bool paused);
    void unscheduleUpdateForTarget(const SGObject* target);

    // The target's timers and its update entry.
    void unscheduleAllForTarget(SGObject* target);
    // Every timer, and the update entries with priority >= minPriority (plus
    // those of every target that had a timer).
    void unscheduleAllWithMinPriority(int32_t minPriority);
    void unscheduleAll();

    void pauseTarget(SGObject* target);
    void resumeTarget(SGObject* target);
    // True when the target's timers or its update entry are paused.
    bool isTargetPaused(SGObject* target) const;

    // Whether the target has a timer with the selector / a live update entry.
    bool isScheduled(SEL_SCHEDULE selector, const SGObject* target) const;
    bool hasUpdateForTarget(const SGObject* target) const;

private:
    void appendIn(tListEntry** list, SGObject* target, bool paused);
    void priorityIn(tListEntry** list, SGObject* target, int32_t priority, bool paused);
    void removeUpdateFromHash(tListEntry* entry);
    void removeTimerRecord(tHashTimerEntry* element);
    void unscheduleAllTimersOf(tHashTimerEntry* element);
    void freeMarkedEntries(tListEntry* list);
    void runTimers(float dt);
    void callUpdates(tListEntry* list, float dt);

    float m_timeScale = 1.0f;
    tListEntry* m_updatesNegList = nullptr;
    tListEntry* m_updates0List = nullptr;
    tListEntry* m_updatesPosList = nullptr;
    tHashUpdateEntry* m_hashForUpdates = nullptr;
    tHashTimerEntry* m_hashForTimers = nullptr;
    tHashTimerEntry* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    bool m_updateHashLocked = false;
};

}  // namespace sg
