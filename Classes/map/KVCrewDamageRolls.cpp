/*
 * Integer damage rolls for crew combat, built on a draw that yields 1 to k, or 0 without touching
 * the generator when k is not positive.
 */
#include "map/KVCrewDamageRolls.h"

#include <algorithm>

#include "rules/KVRandom.h"

namespace {

// One draw below k, plus one; no draw (0) when k is not positive.
int drawBelowPlusOne(int k) { return k > 0 ? nextRandomValue() % k + 1 : 0; }

}  // namespace

int rollCrewDamageReduction(int base, int amount, int percent, bool halved)
{
    const float scaled = (static_cast<float>(percent) / 100.0f + 1.0f) * static_cast<float>(amount);
    // With amount 20 and percent 50, n is 30 and h 15: a base of 10 gives 26 to 32, or 6 to 20
    // when halved.
    const int n = static_cast<int>(scaled);
    const int h = n / 2;
    if (halved) {
        return h < 1 ? base / 2 : base / 2 + drawBelowPlusOne(h);
    }
    const int r = drawBelowPlusOne(h);
    const int q = n / 4;
    return base + h + std::min(r, q);
}

int rollCrewElementDamage(int amount, int reduction1, int reduction2)
{
    const int d = rollHalfToFull(amount);
    const int a = drawBelowPlusOne(reduction1 / 2);
    const int b = drawBelowPlusOne(reduction2 / 2);
    return std::max(0, d - (reduction2 / 2 + b + a));
}
