#pragma once

#include "models/crew/KVEGameCombatPendingModelBase.h"

class KVECharacterRankModel;
class KVEGameConflictModel;
class KVERumorQuadrantModel;

// A pending fight, with the hostility of the captain the player has met.
class KVEGameCombatPendingModel : public KVEGameCombatPendingModelBase {
public:
    SG_CREATE_FUNC(KVEGameCombatPendingModel)

    // The encountered captain's hostility, -5 (most hostile) to 5, from the
    // row's hostilityIndex and aiType, the player's standing with the ship's
    // faction and with the quadrant's ruler, the quadrant's rumour, the
    // conflicts between the factions (empty records when none) and the
    // captain's trait (169 "Lawful", else -1). Changes nothing.
    int computeHostility(const KVECharacterRankModel* shipFactionRank, const KVECharacterRankModel* quadrantFactionRank,
                         const KVERumorQuadrantModel* quadrantRumor, const KVEGameConflictModel* shipFactionConflict,
                         const KVEGameConflictModel* quadrantFactionConflict, int captainTraitId) const;

    static constexpr int kLawfulTrait = 169;
};
