#include "cards/KVCardDraw.h"

#include "rules/KVRandom.h"

namespace carddraw {

namespace {
constexpr int kCardRedrawAttempts = 32;
}

int pickDrawPosition(const HandIds& ids, bool missionWaiting, int missionChance, int missionCardId)
{
    bool anyCard = false;
    for (int id : ids) {
        anyCard = anyCard || id != 0;
    }
    if (!anyCard) {
        return 0;
    }
    // A first position is drawn before the mission roll; an emptied one is
    // drawn again until it holds a card.
    int position = rollDie(5);
    if (missionWaiting && rollDie(100) < missionChance) {
        for (int i = 4; i >= 0; --i) {
            if (ids[static_cast<std::size_t>(i)] == missionCardId) {
                position = i + 1;
                break;
            }
        }
    }
    while (ids[static_cast<std::size_t>(position - 1)] == 0) {
        position = rollDie(5);
    }
    return position;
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
