#include "combat/KVCombatRatio.h"

int combatRatioBonus(int a, int b, int c)
{
    const bool close = c <= 3;
    // Against nothing, any value outclasses it fully and none does not at all.
    if (b <= 0) {
        return a > 0 ? (close ? 35 : 25) : 0;
    }
    const float ratio = static_cast<float>(a) / static_cast<float>(b);
    if (ratio >= 3.0f) {
        return close ? 35 : 25;
    }
    if (ratio >= 2.5f) {
        return close ? 30 : 20;
    }
    if (ratio >= 2.0f) {
        return close ? 22 : 14;
    }
    if (ratio >= 1.5f) {
        return close ? 15 : 12;
    }
    if (ratio > 1.0f) {
        return close ? 10 : 8;
    }
    return 0;
}
