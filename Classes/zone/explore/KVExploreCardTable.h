#pragma once

#include <string>

class KVEExplorerResultModel;

// The faces of the surface expedition's deck, cards 0 to 50: card 0 is an
// emptied hand position, any other id the error card (id -1). Cards 8 to 13
// take their title and flavour from the planet's type, the mission card 19
// from the waiting mission step.
namespace explorecards {

constexpr int kEmptyCard = 0;
constexpr int kMissionCard = 19;
constexpr int kLastCard = 50;
constexpr int kErrorCard = -1;

struct Face {
    int cardId;
    const char* title;
    int rating;
    const char* outcome;  // the white line of the face
    const char* note;     // the bottom band; empty for none
    const char* image;
    const char* icon;
    const char* flavor;  // the blue sentence
};

// True for the ids of the deck (0..50).
bool isCard(int cardId);
// A stored hand can be shown again only when every position names a card
// of the deck and at least one is not empty.
bool handIsPlayable(const int (&ids)[5]);
// The face of a card on a planet of the type; the mission card's title and
// flavour here are the ones shown when no step waits.
Face face(int cardId, int planetType);
// The mission card's shown chance for the screen's chance c: 0.8 c + 20,
// truncated.
int missionSuccessPercent(int missionChance);
// A card record for hand position `slot`, of the face; the mission card
// takes the given title and flavour when not empty.
KVEExplorerResultModel* makeCard(const Face& face, int slot);

}  // namespace explorecards
