#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "base/SGObject.h"

// Picks one id at random, each with a chance proportional to its weight.
// Entries keep the order in which they were first added; the draw is a step
// of the game's generator, so a roller filled and rolled in the same order
// picks the same id from the same generator state.
class KVEWeightedRoller : public sg::SGObject {
public:
    // A new empty roller, autoreleased.
    static KVEWeightedRoller* create();

    // Adds (weight above 0), changes (the entry keeps its place) or removes
    // (weight 0 or below) the entry of an id.
    void setWeight(int id, int weight);
    // The id's weight, or -1 when the id is not in the roller.
    int getWeight(int id) const;
    // The picked id, or 0 without a draw when the roller is empty.
    int roll() const;

    // Number of entries and the entry at an index, in insertion order.
    int count() const { return static_cast<int>(m_ids.size()); }
    int idAt(int index) const { return m_ids[static_cast<std::size_t>(index)]; }

private:
    std::set<int> m_index;
    std::vector<int> m_ids;
    std::vector<int> m_weights;
};
