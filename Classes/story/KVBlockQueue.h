#pragma once

#include <cstdint>
#include <vector>

// One entry of the block player's queues.
struct KVBlockEntry {
    static constexpr int kRunBlock = 0;
    static constexpr int kShowDialog = 1;
    static constexpr int kFinish = 2;

    int groupId = -1;  // the dialogue group of a dialogue entry
    int blockId = -1;  // the block of a block entry
    int priority = 0;  // higher first
    int kind = kRunBlock;
};

// The block player's queue: higher priorities first, and entries of one
// priority in the order they came, so that a block group's members run in
// their column order.
class KVBlockQueue {
public:
    void push(const KVBlockEntry& entry);
    // The top entry, taken off the queue; the queue must not be empty.
    KVBlockEntry pop();
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

private:
    struct Slot {
        KVBlockEntry entry;
        std::uint64_t arrival;
    };
    std::vector<Slot> m_entries;
    std::uint64_t m_arrivals = 0;
};
