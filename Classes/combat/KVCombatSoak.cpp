/*
 * Turns a total into a capped soak percentage: 10 at factor 0.06 gives 0.6 / 1.6 = 0.375, cut to
 * 37.
 */
#include "combat/KVCombatSoak.h"

#include <cmath>

int soakPercent(int total, float factor, int effectBonus)
{
    const float n = static_cast<float>(total);
    float soak = (factor * n) / (1.0f + factor * std::fabs(n));
    if (soak > 0.6f) {
        soak = 0.6f;
    }
    float withEffects = static_cast<float>(effectBonus) / 100.0f + soak;
    if (withEffects > 0.75f) {
        withEffects = 0.75f;
    }
    return static_cast<int>(withEffects * 100.0f);
}
