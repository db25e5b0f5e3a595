#pragma once

#include <array>
#include <functional>

// The hand's five slots as they stood before a card was played, put back
// when its unit of the save is undone. The game's figures need no keeping:
// the savepoint's undo has the running game read them again from the save.
class KVCardUndo {
public:
    template <class Hand>
    explicit KVCardUndo(Hand* hand)
    {
        std::array<int, 5> slots{};
        for (int slot = 1; slot <= 5; ++slot) {
            slots[static_cast<std::size_t>(slot - 1)] = hand->slotId(slot);
        }
        m_hand = [hand, slots]() {
            for (int slot = 1; slot <= 5; ++slot) {
                hand->setSlotId(slot, slots[static_cast<std::size_t>(slot - 1)]);
            }
        };
    }

    // Puts the slots back.
    void restore() const
    {
        if (m_hand) {
            m_hand();
        }
    }

private:
    std::function<void()> m_hand;
};
