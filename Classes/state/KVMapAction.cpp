/*
 * A binary heap in a vector, where the children of index i sit at 2i + 1 and 2i + 2. Adding and
 * removing both finish in siftUp, which settles the entry's final place.
 */
#include "state/KVMapAction.h"

void KVMapActionQueue::push(const MapAction& action)
{
    m_heap.push_back(action);
    siftUp(m_heap.size() - 1);
}

void KVMapActionQueue::siftUp(std::size_t index)
{
    // The entry is copied out first because the parents moving down overwrite its slot.
    const MapAction moving = m_heap[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!(m_heap[parent].priority < moving.priority)) {
            break;
        }
        m_heap[index] = m_heap[parent];
        index = parent;
    }
    m_heap[index] = moving;
}

MapAction KVMapActionQueue::pop()
{
    const MapAction result = m_heap.front();
    const MapAction last = m_heap.back();
    m_heap.pop_back();
    // With the only entry gone there is no hole left to fill.
    if (m_heap.empty()) {
        return result;
    }
    // The hole walks down to a leaf along the higher children first.
    std::size_t hole = 0;
    const std::size_t n = m_heap.size();
    for (;;) {
        const std::size_t left = 2 * hole + 1;
        const std::size_t right = left + 1;
        if (right < n) {
            const std::size_t child = m_heap[right].priority < m_heap[left].priority ? left : right;
            m_heap[hole] = m_heap[child];
            hole = child;
        } else if (left < n) {
            m_heap[hole] = m_heap[left];
            hole = left;
        } else {
            break;
        }
    }
    m_heap[hole] = last;
    // The last entry may outrank parents on the path the hole took, so it has to climb back.
    // Priorities 9, 5, 7, 1 become 7, 5, 1 after a pop.
    siftUp(hole);
    return result;
}
