#pragma once

#include <string>
#include <vector>

class KVEExplorerResultModel;

// The cards of the orbital operations: every id a hand can hold becomes its
// face (title, art, value and texts). Most faces are fixed; a dozen read the
// world, its zones, its faction's conflict, the due mission step or the
// crew's life-saving talents at the moment they are built.
namespace orbitcards {

constexpr int kEmptyCard = 0;
constexpr int kMissionCard = 39;
constexpr int kPinnedSmuggler = 4220;
constexpr int kErrorCardId = -1;

// What the computed faces read.
struct CardContext {
    int planetFactionId = 0;
    // The first faction met among the world's zones, else the world's.
    int zoneFactionId = 0;
    // Summed over the world's zones.
    int zoneEcon = 0;
    // The conflict of the world's faction (type 0 when none) and the side
    // facing the zones' faction.
    int conflictType = 0;
    int enemyFactionId = 0;
    // A mission step of the operation due at the world.
    bool missionStepDue = false;
    std::string segmentTitle;
    std::string stepDescription;
    // The due step's chance, never below 0.
    int missionStepValue = 0;
    // Ready life-saving talents of the crew and the name of one of them.
    int lifeSavingTalents = 0;
    std::string lifeSavingTalentName;
};

// True for the ids the table knows (0 to 47, 49 to 123, 200 to 214, 4220).
bool isCard(int cardId);
// Every id the table knows, in ascending order.
std::vector<int> allCardIds();

// A new autoreleased card at hand position 1..5 (the caller's value); an id
// outside the table gives the error card, id -1.
KVEExplorerResultModel* cardForId(int cardId, int position, const CardContext& context);

// The note of the mission card: 0.8 x value + 20, in single precision.
int missionSuccessPercent(int missionStepValue);
// The profit shown on the bribe and skim cards: k x max(econ + 1, 5).
int creditProfit(int perPoint, int zoneEcon);

}  // namespace orbitcards
