#include "story/KVBlockQueue.h"

void KVBlockQueue::siftUp(std::size_t hole, const KVBlockEntry& entry)
{
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (m_entries[parent].priority >= entry.priority) {
            break;
        }
        m_entries[hole] = m_entries[parent];
        hole = parent;
    }
    m_entries[hole] = entry;
}

void KVBlockQueue::push(const KVBlockEntry& entry)
{
    m_entries.push_back(entry);
    siftUp(m_entries.size() - 1, entry);
}

KVBlockEntry KVBlockQueue::pop()
{
    const KVBlockEntry top = m_entries.front();
    const KVBlockEntry last = m_entries.back();
    m_entries.pop_back();
    const std::size_t count = m_entries.size();
    if (count == 0) {
        return top;
    }
    // The hole left by the top goes down to the bottom, lifting the child of
    // higher priority (the right one when both are equal); the last entry
    // then fills it and moves up as in a push.
    std::size_t hole = 0;
    while (2 * hole + 2 < count) {
        const std::size_t left = 2 * hole + 1;
        const std::size_t right = left + 1;
        const std::size_t child = m_entries[left].priority > m_entries[right].priority ? left : right;
        m_entries[hole] = m_entries[child];
        hole = child;
    }
    if (2 * hole + 1 < count) {
        m_entries[hole] = m_entries[2 * hole + 1];
        hole = 2 * hole + 1;
    }
    siftUp(hole, last);
    return top;
}
