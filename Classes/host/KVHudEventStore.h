#pragma once

#include "base/SGArray.h"

// The turn's events as every screen's event list shows them: the numbering,
// the recent events (newest first) and the log (oldest first, at most
// kLogLimit). The region map holds the one store, so that the orbit and zone
// screens' lists, which come and go, show the same events as the map's.
class KVHudEventStore {
public:
    static constexpr int kLogLimit = 50;
    static constexpr int kLastEventId = 1000;

    KVHudEventStore() { reset(); }
    ~KVHudEventStore()
    {
        holdArray(m_recent, nullptr);
        holdArray(m_log, nullptr);
    }
    KVHudEventStore(const KVHudEventStore&) = delete;
    KVHudEventStore& operator=(const KVHudEventStore&) = delete;

    int nextEventId = 0;

    sg::SGArray* recentEvents() const { return m_recent; }
    sg::SGArray* eventLog() const { return m_log; }
    // New empty arrays for both lists; the numbering goes on.
    void reset()
    {
        holdArray(m_recent, sg::SGArray::create());
        holdArray(m_log, sg::SGArray::create());
    }
    // The next event id: after kLastEventId the numbering starts again at 0.
    int takeEventId()
    {
        if (nextEventId > kLastEventId) {
            nextEventId = 0;
        }
        return nextEventId++;
    }

private:
    static void holdArray(sg::SGArray*& field, sg::SGArray* value)
    {
        if (value != nullptr) {
            value->retain();
        }
        if (field != nullptr) {
            field->release();
        }
        field = value;
    }

    sg::SGArray* m_recent = nullptr;
    sg::SGArray* m_log = nullptr;
};
