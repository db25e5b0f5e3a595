#pragma once

#include <cstdint>
#include <vector>

// One entry of the block player's queues.
struct KVBlockEntry {
    static constexpr int kRunBlock = 0;
    static constexpr int kShowDialog = 1;
    static constexpr int kFinish = 2;
    // Offers again the choice its due row keeps open.
    static constexpr int kOfferChoice = 3;
    // Shows again the court its due row keeps open.
    static constexpr int kShowCourt = 4;
    // Lets go a block whose bounds refused it as the player was made.
    static constexpr int kLetGo = 5;

    int groupId = -1;  // the dialogue group of a dialogue entry
    int blockId = -1;  // the block of a block entry
    int priority = 0;  // higher first
    int kind = kRunBlock;
    // The save's row that keeps a block a chain queued due until it plays
    // (0: none, the block the player was made for), or the choice offered
    // again.
    int dueId = 0;
};

// The block player's queue: a max-heap on the priority, kept as a complete
// tree in an array. Entries of one priority do not keep their arrival order:
// four equal entries pushed as a, b, c, d behind a lower one leave as
// a, b, d, c, and the story scripts are written for that order.
class KVBlockQueue {
public:
    void push(const KVBlockEntry& entry);
    // The top entry, taken off the queue; the queue must not be empty.
    KVBlockEntry pop();
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

private:
    // Moves the entry at the hole up past parents of strictly lower priority.
    void siftUp(std::size_t hole, const KVBlockEntry& entry);

    std::vector<KVBlockEntry> m_entries;
};
