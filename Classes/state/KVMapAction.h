#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// One consequence waiting on the region map: six identifiers whose meaning
// depends on the type, an ordering key (larger runs first) and the type.
struct MapAction {
    int32_t firstId = -1;
    int32_t secondId = -1;
    int32_t thirdId = -1;
    int32_t fourthId = -1;
    int32_t fifthId = -1;
    int32_t sixthId = -1;
    int32_t priority = 0;
    int32_t type = 0;

    static MapAction ofType(int32_t type, int32_t priority = 0)
    {
        MapAction action;
        action.type = type;
        action.priority = priority;
        return action;
    }
};

// Action types the map serves.
namespace maptype {
constexpr int kStoryEvent = 2;
constexpr int kShipStatus = 3;
constexpr int kGalacticMap = 4;
constexpr int kAtlas = 5;
constexpr int kFactions = 6;
constexpr int kCrewManifest = 7;
constexpr int kArrival = 8;
constexpr int kGateJump = 9;
constexpr int kEventListRefresh = 10;
constexpr int kDateRefresh = 11;
constexpr int kMutiny = 12;
constexpr int kPendingCombat = 13;
constexpr int kShipContact = 14;
constexpr int kTravelStep = 15;
constexpr int kGameOver = 16;
constexpr int kCompartmentDamage = 17;
constexpr int kInjuries = 18;
constexpr int kCrewExperience = 19;
constexpr int kSpiritLoss = 20;
constexpr int kZoneRoll = 21;
constexpr int kGalaxyUpdate = 22;
constexpr int kBanner = 23;
// A story block the save holds due (a screen settled it and the game was
// made again before it played): the map plays it.
constexpr int kDueBlock = 24;
}  // namespace maptype

// Max-heap of map actions by priority alone. The sift rules are fixed (an
// equal parent stops a rising entry; on removal the hole goes to the
// higher child, to the right one on a tie), so entries of equal priority come
// out in the heap's own order, which the game's sequence depends on.
class KVMapActionQueue {
public:
    void push(const MapAction& action);
    // The top entry, taken out; the queue must not be empty.
    MapAction pop();
    const MapAction& top() const { return m_heap.front(); }
    bool empty() const { return m_heap.empty(); }
    int size() const { return static_cast<int>(m_heap.size()); }
    // Whether an action of the type waits (with that third id, unless -1).
    bool holds(int32_t type, int32_t thirdId = -1) const
    {
        return std::any_of(m_heap.begin(), m_heap.end(), [type, thirdId](const MapAction& a) {
            return a.type == type && (thirdId == -1 || a.thirdId == thirdId);
        });
    }
    void clear() { m_heap.clear(); }

private:
    void siftUp(std::size_t index);
    std::vector<MapAction> m_heap;
};
