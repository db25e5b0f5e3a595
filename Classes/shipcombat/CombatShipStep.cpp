/*
 * Keeps steps in a binary heap inside a vector, the parent of index i at (i - 1) / 2 and the
 * largest key at index 0. Push, and pop unless it empties the heap, finish in siftUp, which
 * carries a step up from an open place.
 */
#include "shipcombat/CombatShipStep.h"

void KVCombatStepHeap::siftUp(size_t hole, CombatShipStep step)
{
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(m_steps[parent].key < step.key)) {
            break;
        }
        m_steps[hole] = std::move(m_steps[parent]);
        hole = parent;
    }
    m_steps[hole] = std::move(step);
}

void KVCombatStepHeap::push(CombatShipStep step)
{
    m_steps.emplace_back();
    siftUp(m_steps.size() - 1, std::move(step));
}

CombatShipStep KVCombatStepHeap::pop()
{
    CombatShipStep taken = std::move(m_steps.front());
    CombatShipStep last = std::move(m_steps.back());
    m_steps.pop_back();
    const size_t length = m_steps.size();
    if (length == 0) {
        return taken;
    }
    // The larger child moves up into the hole (the right one unless it is
    // smaller than the left), down to a hole without two children.
    size_t hole = 0;
    size_t child = 0;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (m_steps[child].key < m_steps[child - 1].key) {
            --child;
        }
        m_steps[hole] = std::move(m_steps[child]);
        hole = child;
    }
    // With an even length the last parent has a left child only. Keys 9, 5, 7: pop takes 9, lifts
    // 5 to the top here, and siftUp then puts 7 above it.
    if ((length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1);
        m_steps[hole] = std::move(m_steps[child - 1]);
        hole = child - 1;
    }
    siftUp(hole, std::move(last));
    return taken;
}
