/*
 * Picks a hand position, counted from 1 with 0 for an empty hand, and repeats a card draw until it
 * differs from the current card or the tries run out.
 */
#include "zone/KVCardDraw.h"

#include "rules/KVRandom.h"

namespace carddraw {

namespace {
constexpr int kCardRedrawAttempts = 32;
}

int pickDrawPosition(const HandIds& ids, bool missionWaiting, int missionChance, int missionCardId)
{
    if (missionWaiting && rollDie(100) < missionChance) {
        // A waiting mission card that is not in the hand falls through to the ordinary pick.
        for (int i = 4; i >= 0; --i) {
            if (ids[static_cast<std::size_t>(i)] == missionCardId) {
                return i + 1;
            }
        }
    }
    int filled = 0;
    for (int id : ids) {
        filled += id != 0 ? 1 : 0;
    }
    if (filled == 0) {
        return 0;
    }
    // With ids 7, 0, 9, 0, 4 three slots are filled, and a roll of 2 gives position 3.
    int pick = rollDie(filled);
    for (int i = 0; i < 5; ++i) {
        if (ids[static_cast<std::size_t>(i)] != 0 && --pick == 0) {
            return i + 1;
        }
    }
    return 0;
}

int redrawDifferent(int current, const std::function<int()>& draw)
{
    for (int attempt = 0; attempt < kCardRedrawAttempts; ++attempt) {
        const int id = draw();
        if (id != current) {
            return id;
        }
    }
    return current;
}

}  // namespace carddraw
