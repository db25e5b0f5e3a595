/*
 * Scores how an encountered captain feels about the player. computeHostility starts from the
 * stored index, adds adjustments for the kind of captain, then standing with one or two factions,
 * then the results of three lookup helpers for the rumour and the two conflicts. The sum is
 * limited only at the end, so early gains and losses can cancel out. Nothing is stored, so equal
 * inputs give equal results.
 */
#include "models/crew/KVEGameCombatPendingModel.h"

#include <algorithm>

#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVERumorQuadrantModel.h"

namespace {

// Kinds of captain (aiType).
constexpr int kBountyHunter = 1;
constexpr int kSmuggler = 2;
constexpr int kPirate = 3;
constexpr int kMilitary = 4;
constexpr int kMerchant = 5;
constexpr int kExplorer = 6;
constexpr int kSpy = 7;
constexpr int kZealot = 8;

// Conflict types.
constexpr int kTradeBan = 1;
constexpr int kTradeWar = 2;
constexpr int kSpyWar = 3;
constexpr int kSolarWar = 4;
constexpr int kAlliance = 5;
constexpr int kDuelOfAssassins = 7;

int rumorChange(int rumorType, int aiType)
{
    switch (rumorType) {
    case 1: return aiType == kPirate || aiType == kSpy ? -1 : 0;          // Pirate Fleet
    case 2: return aiType == kMilitary ? -1 : 0;                          // Heavy Patrols
    case 3: return -1;                                                    // Xeno Fleet
    case 4: return aiType == kMerchant ? -1 : 0;                          // Merchant Fleet
    case 5: return aiType == kSmuggler || aiType == kMilitary ? -1 : 0;   // Artifact Find
    case 6: return 1;                                                     // Radiation Storm
    case 8:                                                               // Duvori Brood Awakening
    case 9: {                                                             // Duvori Sightings
        // Smugglers and pirates get -1 and other kinds 1, from which a merchant loses 1 again and
        // ends at 0.
        int change = aiType == kSmuggler || aiType == kPirate ? -1 : 1;
        if (aiType == kMerchant) {
            change -= 1;
        }
        return change;
    }
    default: return 0;
    }
}

// Judged for the ship's faction. A trade ban changes nothing here, unlike in the quadrant table
// below.
int shipConflictChange(int conflictType, int aiType)
{
    switch (conflictType) {
    case kTradeWar: return aiType == kMerchant || aiType == kSmuggler ? -1 : 0;
    case kSpyWar: return aiType == kSpy ? -1 : 0;
    case kSolarWar: return -1;
    case kAlliance: return 1;
    case kDuelOfAssassins: return -1;
    default: return 0;
    }
}

// Alliances and duels fall to the default here. A solar war counts in both tables, so one on each
// side costs 2 in total.
int quadrantConflictChange(int conflictType, int aiType)
{
    switch (conflictType) {
    case kTradeBan: return aiType == kMilitary ? -1 : 0;
    case kTradeWar: return aiType == kMerchant || aiType == kSmuggler ? -1 : 0;
    case kSpyWar: return aiType == kSpy ? -1 : 0;
    case kSolarWar: return -1;
    default: return 0;
    }
}

}  // namespace

// All five records are read without a null check, so a caller with no rumour or conflict must pass
// an empty record; its type 0 then adds nothing.
int KVEGameCombatPendingModel::computeHostility(const KVECharacterRankModel* shipFactionRank,
                                                const KVECharacterRankModel* quadrantFactionRank,
                                                const KVERumorQuadrantModel* quadrantRumor,
                                                const KVEGameConflictModel* shipFactionConflict,
                                                const KVEGameConflictModel* quadrantFactionConflict,
                                                int captainTraitId) const
{
    const int ai = m_aiType;
    const bool lawful = captainTraitId == kLawfulTrait;
    const int rank = shipFactionRank->getRank();
    const int permit = shipFactionRank->getPermit();
    const int edict = shipFactionRank->getEdict();

    int h = m_hostilityIndex;
    // A ship of faction 0 brings in the quadrant's standing by default. Smugglers, spies and
    // zealots keep this choice, while the cases that assign useQuadrant replace it.
    bool useQuadrant = shipFactionRank->getFactionId() == 0;
    // The divisor says how much reputation makes one point, so a smaller d makes a captain react
    // sooner.
    int d = 10;
    switch (ai) {
    case kBountyHunter:
        d = 25;
        useQuadrant = true;
        // The edict steps add up: an edict of 2 gives 1, an edict of 4 gives 2, and a lawful
        // captain adds 1 more.
        h += (edict >= 1 ? 1 : 0) + (edict > 3 ? 1 : 0) + (lawful ? 1 : 0);
        break;
    case kSmuggler: d = 20; break;
    case kPirate:
        d = 10;
        useQuadrant = true;
        h += permit > 0 ? 1 : 0;
        break;
    case kMilitary:
        d = 15;
        // This replaces the faction 0 default too: from rank 3 up the quadrant's standing is left
        // out.
        useQuadrant = rank < 3;
        if (permit > 1 || rank >= 1) {
            h += 1 + (rank > 4 ? 1 : 0);
        }
        h += lawful ? 1 : 0;
        break;
    case kMerchant:
        d = 15;
        useQuadrant = true;
        h += (permit > 1 ? 1 : 0) + (lawful ? 1 : 0);
        break;
    case kExplorer:
        d = 20;
        useQuadrant = true;
        break;
    case kSpy: d = 10; break;
    case kZealot:
        d = 5;
        h += lawful ? 1 : 0;
        break;
    default: break;
    }

    // Good standing is capped at 2 but bad standing is not: with d 15, a rep of 45 gives 2 and a
    // rep of -45 gives -3. Division truncates toward zero, so -14 gives 0.
    h += std::min(shipFactionRank->getRep() / d, 2);
    // When both ranks belong to the same faction its standing has already been counted above, so
    // it is not added twice.
    if (useQuadrant && shipFactionRank->getFactionId() != quadrantFactionRank->getFactionId()) {
        h += std::clamp(quadrantFactionRank->getRep() / d, -1, 1);
    }
    h += rumorChange(quadrantRumor->getRumorType(), ai);
    h += shipConflictChange(shipFactionConflict->getConflictType(), ai);
    h += quadrantConflictChange(quadrantFactionConflict->getConflictType(), ai);

    // Merchants and explorers never go below -1: a sum of -4 returns -1 for them and stays -4 for
    // a pirate. Their upper limit is still the 5 below.
    if (h < -1 && (ai == kMerchant || ai == kExplorer)) {
        return -1;
    }
    return std::clamp(h, -5, 5);
}
