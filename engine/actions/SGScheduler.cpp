#include "actions/SGScheduler.h"

#include <memory>
#include <vector>

#include <uthash.h>
#include <utlist.h>

#include "base/SGArrayHelpers.h"
#include "base/SGCallbackFailure.h"

namespace sg {

// One per target with an update entry, linked into the list of its priority band.
struct tListEntry {
    tListEntry* prev;
    tListEntry* next;
    SGObject* target;  // kept alive by the entry's hash record
    int32_t priority;  // not used in the zero list
    bool paused;
    bool markedForDeletion;  // skipped, and freed at the end of the running update
};

struct tHashUpdateEntry {
    tListEntry** list;  // the band that holds the entry
    tListEntry* entry;
    SGObject* target;  // retained; the hash key
    UT_hash_handle hh;
};

// One per target with at least one timer.
struct tHashTimerEntry {
    sgArray* timers;
    SGObject* target;  // retained when not null; the hash key
    uint32_t timerIndex;
    SGTimer* currentTimer;
    bool currentTimerSalvaged;
    bool paused;
    UT_hash_handle hh;
};

namespace {

tHashTimerEntry* findTimerRecord(tHashTimerEntry* table, const SGObject* target)
{
    tHashTimerEntry* found = nullptr;
    const void* key = target;
    HASH_FIND_PTR(table, &key, found);
    return found;
}

tHashUpdateEntry* findUpdateRecord(tHashUpdateEntry* table, const SGObject* target)
{
    tHashUpdateEntry* found = nullptr;
    const void* key = target;
    HASH_FIND_PTR(table, &key, found);
    return found;
}

SGTimer* timerAt(const sgArray* timers, uint32_t index)
{
    return static_cast<SGTimer*>(timers->elements[index]);
}

}  // namespace

SGScheduler::SGScheduler() = default;

SGScheduler::~SGScheduler()
{
    unscheduleAll();
}

// ---------------------------------------------------------------------------
// Timers

void SGScheduler::scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval,
                                   bool paused)
{
    scheduleSelector(selector, target, interval, kSGRepeatForever, 0.0f, paused);
}

void SGScheduler::scheduleSelector(SEL_SCHEDULE selector, SGObject* target, float interval,
                                   uint32_t repeat, float delay, bool paused)
{
    tHashTimerEntry* element = findTimerRecord(m_hashForTimers, target);
    if (element == nullptr) {
        auto record = std::make_unique<tHashTimerEntry>();
        record->target = target;
        record->paused = paused;
        if (target != nullptr) {
            target->retain();
        }
        element = record.release();
        HASH_ADD_PTR(m_hashForTimers, target, element);
    }

    if (element->timers == nullptr) {
        element->timers = sgArrayNew(10);
    } else {
        for (uint32_t i = 0; i < element->timers->count; ++i) {
            SGTimer* timer = timerAt(element->timers, i);
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
        sgArrayEnsureExtraCapacity(element->timers, 1);
    }

    auto* timer = new SGTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    timer->setScheduler(this);
    sgArrayAppendObject(element->timers, timer);
    timer->release();
}

void SGScheduler::unscheduleSelector(SEL_SCHEDULE selector, SGObject* target)
{
    if (target == nullptr || selector == nullptr) {
        return;
    }
    tHashTimerEntry* element = findTimerRecord(m_hashForTimers, target);
    if (element == nullptr || element->timers == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < element->timers->count; ++i) {
        SGTimer* timer = timerAt(element->timers, i);
        if (timer->getSelector() != selector) {
            continue;
        }
        // The running timer must outlive its own call.
        if (timer == element->currentTimer && !element->currentTimerSalvaged) {
            timer->retain();
            element->currentTimerSalvaged = true;
        }
        sgArrayRemoveObjectAtIndex(element->timers, i, true);
        // Unsigned wrap is intended: the timer loop adds one again, so the
        // timer that moved into the freed slot runs next.
        if (element->timerIndex >= i) {
            --element->timerIndex;
        }
        if (element->timers->count == 0) {
            if (m_currentTarget == element) {
                m_currentTargetSalvaged = true;
            } else {
                removeTimerRecord(element);
            }
        }
        return;
    }
}

void SGScheduler::removeTimerRecord(tHashTimerEntry* element)
{
    SGObject* target = element->target;
    HASH_DEL(m_hashForTimers, element);
    sgArrayFree(element->timers);
    std::unique_ptr<tHashTimerEntry> owned(element);
    owned.reset();
    // Last, so that whatever the target's destruction triggers sees a
    // consistent table.
    if (target != nullptr) {
        target->release();
    }
}

void SGScheduler::unscheduleAllTimersOf(tHashTimerEntry* element)
{
    if (element->timers != nullptr) {
        if (element->currentTimer != nullptr && !element->currentTimerSalvaged &&
            sgArrayContainsObject(element->timers, element->currentTimer)) {
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        sgArrayRemoveAllObjects(element->timers);
    }
    if (m_currentTarget == element) {
        m_currentTargetSalvaged = true;
    } else {
        removeTimerRecord(element);
    }
}

// ---------------------------------------------------------------------------
// Update entries

void SGScheduler::appendIn(tListEntry** list, SGObject* target, bool paused)
{
    auto entry = std::make_unique<tListEntry>();
    entry->target = target;
    entry->paused = paused;

    auto record = std::make_unique<tHashUpdateEntry>();
    record->list = list;
    record->entry = entry.get();
    record->target = target;
    target->retain();

    tListEntry* linked = entry.release();
    DL_APPEND(*list, linked);
    tHashUpdateEntry* added = record.release();
    HASH_ADD_PTR(m_hashForUpdates, target, added);
}

void SGScheduler::priorityIn(tListEntry** list, SGObject* target, int32_t priority, bool paused)
{
    auto entry = std::make_unique<tListEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    auto record = std::make_unique<tHashUpdateEntry>();
    record->list = list;
    record->entry = entry.get();
    record->target = target;
    target->retain();

    tListEntry* linked = entry.release();
    // Before the first entry of strictly greater priority: equal priorities
    // keep the order in which they were scheduled.
    tListEntry* before = *list;
    while (before != nullptr && before->priority <= priority) {
        before = before->next;
    }
    if (before == nullptr) {
        DL_APPEND(*list, linked);
    } else {
        DL_PREPEND_ELEM(*list, before, linked);
    }
    tHashUpdateEntry* added = record.release();
    HASH_ADD_PTR(m_hashForUpdates, target, added);
}

void SGScheduler::scheduleUpdateForTarget(SGObject* target, int32_t priority, bool paused)
{
    if (target == nullptr) {
        return;
    }
    if (tHashUpdateEntry* existing = findUpdateRecord(m_hashForUpdates, target)) {
        // Keeps its band and place; a removal asked for earlier in this frame is undone.
        existing->entry->paused = paused;
        existing->entry->markedForDeletion = false;
        return;
    }
    if (priority == 0) {
        appendIn(&m_updates0List, target, paused);
    } else if (priority < 0) {
        priorityIn(&m_updatesNegList, target, priority, paused);
    } else {
        priorityIn(&m_updatesPosList, target, priority, paused);
    }
}

void SGScheduler::removeUpdateFromHash(tListEntry* entry)
{
    tHashUpdateEntry* element = findUpdateRecord(m_hashForUpdates, entry->target);
    if (element == nullptr) {
        return;
    }
    SGObject* target = element->target;
    DL_DELETE(*element->list, element->entry);
    std::unique_ptr<tListEntry> ownedEntry(element->entry);
    HASH_DEL(m_hashForUpdates, element);
    std::unique_ptr<tHashUpdateEntry> ownedRecord(element);
    ownedEntry.reset();
    ownedRecord.reset();
    target->release();
}

void SGScheduler::unscheduleUpdateForTarget(const SGObject* target)
{
    if (target == nullptr) {
        return;
    }
    tHashUpdateEntry* element = findUpdateRecord(m_hashForUpdates, target);
    if (element == nullptr) {
        return;
    }
    if (m_updateHashLocked) {
        element->entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(element->entry);
    }
}

// ---------------------------------------------------------------------------
// Removal in bulk, pausing

void SGScheduler::unscheduleAllForTarget(SGObject* target)
{
    if (target == nullptr) {
        return;
    }
    if (tHashTimerEntry* element = findTimerRecord(m_hashForTimers, target)) {
        unscheduleAllTimersOf(element);
    }
    // The target may be gone by now: it is only used as a key from here on.
    unscheduleUpdateForTarget(target);
}

void SGScheduler::unscheduleAll()
{
    unscheduleAllWithMinPriority(kSGPrioritySystem);
}

void SGScheduler::unscheduleAllWithMinPriority(int32_t minPriority)
{
    // Releasing a target may run code that changes the tables, so the walks
    // work on the keys taken beforehand and look each one up again.
    std::vector<const SGObject*> keys;
    for (tHashTimerEntry* element = m_hashForTimers; element != nullptr;
         element = static_cast<tHashTimerEntry*>(element->hh.next)) {
        keys.push_back(element->target);
    }
    for (const SGObject* key : keys) {
        if (tHashTimerEntry* element = findTimerRecord(m_hashForTimers, key)) {
            unscheduleAllTimersOf(element);
        }
        unscheduleUpdateForTarget(key);
    }

    keys.clear();
    if (minPriority < 0) {
        for (tListEntry* entry = m_updatesNegList; entry != nullptr; entry = entry->next) {
            if (entry->priority >= minPriority) {
                keys.push_back(entry->target);
            }
        }
    }
    if (minPriority <= 0) {
        for (tListEntry* entry = m_updates0List; entry != nullptr; entry = entry->next) {
            keys.push_back(entry->target);
        }
    }
    for (tListEntry* entry = m_updatesPosList; entry != nullptr; entry = entry->next) {
        if (entry->priority >= minPriority) {
            keys.push_back(entry->target);
        }
    }
    for (const SGObject* key : keys) {
        unscheduleUpdateForTarget(key);
    }
}

void SGScheduler::pauseTarget(SGObject* target)
{
    if (target == nullptr) {
        return;
    }
    if (tHashTimerEntry* element = findTimerRecord(m_hashForTimers, target)) {
        element->paused = true;
    }
    if (tHashUpdateEntry* element = findUpdateRecord(m_hashForUpdates, target)) {
        element->entry->paused = true;
    }
}

void SGScheduler::resumeTarget(SGObject* target)
{
    if (target == nullptr) {
        return;
    }
    if (tHashTimerEntry* element = findTimerRecord(m_hashForTimers, target)) {
        element->paused = false;
    }
    if (tHashUpdateEntry* element = findUpdateRecord(m_hashForUpdates, target)) {
        element->entry->paused = false;
    }
}

bool SGScheduler::isTargetPaused(SGObject* target) const
{
    if (const tHashTimerEntry* element = findTimerRecord(m_hashForTimers, target)) {
        return element->paused;
    }
    if (const tHashUpdateEntry* element = findUpdateRecord(m_hashForUpdates, target)) {
        return element->entry->paused;
    }
    return false;
}

bool SGScheduler::isScheduled(SEL_SCHEDULE selector, const SGObject* target) const
{
    const tHashTimerEntry* element = findTimerRecord(m_hashForTimers, target);
    if (element == nullptr || element->timers == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < element->timers->count; ++i) {
        if (timerAt(element->timers, i)->getSelector() == selector) {
            return true;
        }
    }
    return false;
}

bool SGScheduler::hasUpdateForTarget(const SGObject* target) const
{
    const tHashUpdateEntry* element = findUpdateRecord(m_hashForUpdates, target);
    return element != nullptr && !element->entry->markedForDeletion;
}

// ---------------------------------------------------------------------------
// The frame step

void SGScheduler::callUpdates(tListEntry* list, float dt)
{
    for (tListEntry* entry = list; entry != nullptr;) {
        // Read first: the call may link new entries behind this one.
        tListEntry* next = entry->next;
        if (!entry->paused && !entry->markedForDeletion) {
            SGGuardedCallback([&] { entry->target->update(dt); });
        }
        entry = next;
    }
}

void SGScheduler::runTimers(float dt)
{
    for (tHashTimerEntry* element = m_hashForTimers; element != nullptr;) {
        m_currentTarget = element;
        m_currentTargetSalvaged = false;

        if (!element->paused) {
            // The count is read again before each timer: a callback may add
            // or remove timers of this very target.
            for (element->timerIndex = 0; element->timerIndex < element->timers->count;
                 ++element->timerIndex) {
                element->currentTimer = timerAt(element->timers, element->timerIndex);
                element->currentTimerSalvaged = false;
                SGGuardedCallback([&] { element->currentTimer->update(dt); });
                if (element->currentTimerSalvaged) {
                    // Drop the reference that kept it alive through its call.
                    element->currentTimer->release();
                }
                element->currentTimer = nullptr;
            }
        }

        tHashTimerEntry* next = nullptr;
        if (m_currentTargetSalvaged && element->timers->count == 0) {
            // Release the target while the record is still linked and current:
            // code run by its destruction then finds a record it may only flag,
            // and any record it removes is gone before the next one is read.
            if (element->target != nullptr) {
                element->target->release();
            }
            next = static_cast<tHashTimerEntry*>(element->hh.next);
            HASH_DEL(m_hashForTimers, element);
            sgArrayFree(element->timers);
            std::unique_ptr<tHashTimerEntry> owned(element);
        } else {
            next = static_cast<tHashTimerEntry*>(element->hh.next);
        }
        element = next;
    }
    m_currentTarget = nullptr;
}

void SGScheduler::freeMarkedEntries(tListEntry* list)
{
    for (tListEntry* entry = list; entry != nullptr;) {
        tListEntry* next = entry->next;
        if (entry->markedForDeletion) {
            removeUpdateFromHash(entry);
        }
        entry = next;
    }
}

void SGScheduler::update(float dt)
{
    m_updateHashLocked = true;

    if (m_timeScale != 1.0f) {
        dt *= m_timeScale;
    }

    callUpdates(m_updatesNegList, dt);
    callUpdates(m_updates0List, dt);
    callUpdates(m_updatesPosList, dt);

    runTimers(dt);

    freeMarkedEntries(m_updatesNegList);
    freeMarkedEntries(m_updates0List);
    freeMarkedEntries(m_updatesPosList);

    m_currentTarget = nullptr;
    m_updateHashLocked = false;
}

}  // namespace sg
