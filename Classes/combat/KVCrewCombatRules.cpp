#include "combat/KVCrewCombatRules.h"

#include <algorithm>
#include <cmath>

#include "models/crew/KVEGameCharacterModel.h"

bool compareCombatInitiative(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    if (a->getInitScore() != b->getInitScore()) {
        return a->getInitScore() > b->getInitScore();
    }
    return a->getAttResilience() > b->getAttResilience();
}

int spendCombatInitiative(KVEGameCharacterModel* combatant, int cost)
{
    const int left = combatant->getInitScore() - cost;
    if (left <= kInitiativePenaltyDepth) {
        combatant->setInitScore(0);
        combatant->setInitiativeCapped(true);
    } else if (left < 0) {
        combatant->setInitScore(0);
        combatant->setInitiativeCapped(false);
    } else {
        combatant->setInitScore(left);
    }
    return cost;
}

int crewCombatChallengeLevel(int turn, double hostileIndex)
{
    if (hostileIndex <= 0.0) {
        return 1;
    }
    const double span = 500.0 / hostileIndex;
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(turn) / span)));
}

int enemyCrewGearLevel(bool hasEnemyShip, int challengeLevel, int bestLockerWeaponId)
{
    if (!hasEnemyShip) {
        return std::min(6, static_cast<int>(challengeLevel / 2.25));
    }
    return std::max(1, bestLockerWeaponId);
}

int playerCrewGearLevel(int bestLockerWeaponId) { return std::max(0, bestLockerWeaponId); }

float crewFigureFactor(int characterKind, int crewSkinId)
{
    if (characterKind == 3 || characterKind == 4 || characterKind == 7) {
        return 0.32f;
    }
    if (characterKind == KVEGameCharacterModel::kMachine) {
        return 0.42f;
    }
    return crewSkinId % 1000 > 100 ? 0.46f : 0.5f;
}

int crewStunLevel(int stunned)
{
    if (stunned <= 0) {
        return 0;
    }
    if (stunned >= 100) {
        return 100;
    }
    if (stunned >= 75) {
        return 75;
    }
    return stunned >= 50 ? 50 : 25;
}

bool crewMoraleBreaks(int spirit, int draw) { return spirit < 40 && draw < 65 - spirit; }
