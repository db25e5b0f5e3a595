#pragma once

#include <array>

class KVEMapZoneModel;
class KVERumorZoneModel;

// The four service slots of a settled zone on the region map, in the order
// refuel, repair, doctor, spice: the service's mark when the zone offers it
// and the faction there serves the captain, its denied mark when the
// captain's standing is too low, the empty mark when it is not offered.
struct KVServiceMarks {
    std::array<const char*, 4> frames{};
};
KVServiceMarks serviceMarkFrames(const KVEMapZoneModel* zone, const KVERumorZoneModel* rumor, int rep);

// Offsets of the four slots from the world's point, for the first zone (the
// right-hand arc); later zones mirror x.
struct KVServiceSlotOffset {
    float dx;
    float dy;
};
constexpr std::array<KVServiceSlotOffset, 4> kServiceSlotOffsets{{{62.0f, 56.0f}, {82.0f, 20.0f},
                                                                  {82.0f, -20.0f}, {62.0f, -56.0f}}};
