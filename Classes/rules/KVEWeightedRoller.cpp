#include "rules/KVEWeightedRoller.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "rules/KVRandom.h"

KVEWeightedRoller* KVEWeightedRoller::create()
{
    auto* roller = new (std::nothrow) KVEWeightedRoller();
    if (roller != nullptr) {
        roller->autorelease();
    }
    return roller;
}

void KVEWeightedRoller::setWeight(int id, int weight)
{
    if (weight < 0) {
        weight = 0;
    }
    if (m_index.count(id) == 0) {
        if (weight > 0) {
            m_index.insert(id);
            m_ids.push_back(id);
            m_weights.push_back(weight);
        }
        return;
    }
    const auto place = std::find(m_ids.begin(), m_ids.end(), id) - m_ids.begin();
    if (weight == 0) {
        m_index.erase(id);
        m_ids.erase(m_ids.begin() + place);
        m_weights.erase(m_weights.begin() + place);
    } else {
        m_weights[static_cast<size_t>(place)] = weight;
    }
}

int KVEWeightedRoller::getWeight(int id) const
{
    if (m_index.count(id) == 0) {
        return -1;
    }
    const auto place = std::find(m_ids.begin(), m_ids.end(), id) - m_ids.begin();
    return m_weights[static_cast<size_t>(place)];
}

namespace {
// One generator step covers totals up to 32768, the range of one draw, and
// keeps seeded results as they always were. A larger total would leave its
// tail entries unreachable, so it takes further 15-bit steps until the drawn
// number spans the total.
int64_t drawBelowTotal(int64_t total)
{
    if (total <= 32768) {
        return randomBelow(static_cast<int>(total));
    }
    int64_t value = 0;
    int64_t range = 1;
    while (range < total) {
        value = value * 32768 + nextRandomValue();
        range *= 32768;
    }
    return value % total;
}
}  // namespace

int KVEWeightedRoller::roll() const
{
    if (m_ids.empty()) {
        return 0;
    }
    int64_t total = 0;
    for (int weight : m_weights) {
        total += weight;
    }
    const int64_t r = drawBelowTotal(total);
    int64_t running = 0;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        running += m_weights[i];
        if (running > r) {
            return m_ids[i];
        }
    }
    return m_ids.back();
}
