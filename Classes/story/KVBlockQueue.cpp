#include "story/KVBlockQueue.h"

#include <algorithm>

namespace {

// The heap keeps the entry that must leave first at its top.
struct LeavesLater {
    template <class Slot>
    bool operator()(const Slot& a, const Slot& b) const
    {
        if (a.entry.priority != b.entry.priority) {
            return a.entry.priority < b.entry.priority;
        }
        return a.arrival > b.arrival;
    }
};

}  // namespace

void KVBlockQueue::push(const KVBlockEntry& entry)
{
    m_entries.push_back({entry, m_arrivals++});
    std::push_heap(m_entries.begin(), m_entries.end(), LeavesLater());
}

KVBlockEntry KVBlockQueue::pop()
{
    std::pop_heap(m_entries.begin(), m_entries.end(), LeavesLater());
    KVBlockEntry top = m_entries.back().entry;
    m_entries.pop_back();
    return top;
}
