// A stored expedition hand as the save may hold it after an edit: five card
// ids and a planet type, as 32-bit little-endian numbers. Whatever they are,
// a hand is either playable (every id a card of the deck, not all empty) or
// dealt again, every id yields a face with its texts, and the draw of a
// playable hand lands on a card that is still there.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "rules/KVRandom.h"
#include "cards/KVCardDraw.h"
#include "zone/explore/KVExploreCardTable.h"

namespace {

int32_t fuzzHandNumber(const uint8_t* data, size_t size, size_t index)
{
    uint8_t bytes[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = index * 4 + i;
        bytes[i] = at < size ? data[at] : 0;
    }
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    int ids[5];
    carddraw::HandIds hand{};
    for (size_t i = 0; i < 5; ++i) {
        ids[i] = fuzzHandNumber(data, size, i);
        hand[i] = ids[i];
    }
    const int planetType = fuzzHandNumber(data, size, 5);
    const bool playable = explorecards::handIsPlayable(ids);
    for (int id : ids) {
        const explorecards::Face face = explorecards::face(id, planetType);
        if (face.title == nullptr || face.flavor == nullptr || face.image == nullptr || face.title[0] == '\0') {
            std::abort();
        }
        if (playable && face.cardId != id) {
            std::abort();
        }
    }
    if (playable) {
        setRandomState(static_cast<uint32_t>(size));
        const int position = carddraw::pickDrawPosition(hand, false, 0, explorecards::kMissionCard);
        if (position < 1 || position > 5 || hand[static_cast<size_t>(position - 1)] == 0) {
            std::abort();
        }
    }
    return 0;
}
