// A stored black-market hand as the save may hold it after an edit: five
// card ids and a contact's guaranteed tier, as 32-bit little-endian numbers.
// Whatever they are, a hand is either playable (every id a card of the
// deck, not all empty) or dealt again, every id yields a face with a title,
// and the draw of a playable hand lands on a card that is still there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "base/SGAutoreleasePool.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "rules/KVRandom.h"
#include "cards/KVCardDraw.h"
#include "zone/market/KVMarketCards.h"

namespace {

int32_t fuzzMarketNumber(const uint8_t* data, size_t size, size_t index)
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
        ids[i] = fuzzMarketNumber(data, size, i);
        hand[i] = ids[i];
    }
    const int minimumTier = fuzzMarketNumber(data, size, 5);
    const bool playable = marketcards::handIsPlayable(ids);
    // The cards are autoreleased: each input drains its own pool, or a long
    // run keeps every card it ever made.
    sg::SGPoolManager::sharedPoolManager()->push();
    marketcards::LifeSaver saver;
    saver.ready = (size & 1) != 0;
    saver.talentName = "Field Surgery";
    for (int slot = 1; slot <= 5; ++slot) {
        const int id = ids[slot - 1];
        KVEExplorerResultModel* card = marketcards::makeCard(id, slot, minimumTier, saver);
        if (card == nullptr || card->getTitle().empty() || card->getHandSlot() != slot) {
            std::abort();
        }
        if (playable && card->getId() != id) {
            std::abort();
        }
    }
    if (playable) {
        setRandomState(static_cast<uint32_t>(size));
        const int position = carddraw::pickDrawPosition(hand, false, 0, -1);
        if (position < 1 || position > 5 || hand[static_cast<size_t>(position - 1)] == 0) {
            std::abort();
        }
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
    return 0;
}
