#pragma once

#include <array>
#include <functional>

// The draws of a card-draw screen that every kind of hand shares.
namespace carddraw {

// The hand's card ids by position 1..5 (index 0..4); 0 is an emptied card.
using HandIds = std::array<int, 5>;

// The position (1..5) of the card that Draw Card plays: a draw of 1..5; while
// a mission step waits, a roll of 1..100 below the mission chance takes the
// last mission card of the hand instead; an empty position is drawn again
// until one holds a card. 0 when every position is empty: nothing can be
// drawn.
int pickDrawPosition(const HandIds& ids, bool missionWaiting, int missionChance, int missionCardId);

// Draws until the id differs from `current`, a bounded number of times;
// `current` itself when the draws never give another (a deck of one card).
int redrawDifferent(int current, const std::function<int()>& draw);

// Empties every position of a pending hand but the drawn one.
template <class Hand>
void keepOnlyDrawn(Hand* hand, int drawnPosition)
{
    for (int slot = 1; slot <= 5; ++slot) {
        if (slot != drawnPosition) {
            hand->setSlotId(slot, 0);
        }
    }
}

}  // namespace carddraw
