/*
 * Turns ratios, ratings, levels and ids into single rule values, mostly through descending
 * thresholds or small constant tables. The functions are independent of each other apart from two
 * pairs: armor and shields share one absorption curve, and the component mapping asks the faction
 * test first. Results depend on the arguments alone; startingContactType is the exception in form,
 * as it writes its answer into the caller's roller.
 */
#include "rules/KVRuleTables.h"

#include <cmath>
#include <limits>

#include "rules/KVEWeightedRoller.h"

// The tests run from the highest threshold down, so the first match wins and their order matters.
// A ratio of exactly 1.0 earns nothing, and neither does NaN, which fails each comparison.
int engineRatioAccuracyBonus(float ratio)
{
    if (ratio >= 2.5f) {
        return 25;
    }
    if (ratio >= 2.0f) {
        return 15;
    }
    if (ratio >= 1.5f) {
        return 10;
    }
    return ratio > 1.0f ? 5 : 0;
}

int engineRatioDefenseBonus(float ratio)
{
    if (ratio >= 2.5f) {
        return 30;
    }
    if (ratio >= 2.0f) {
        return 22;
    }
    if (ratio >= 1.5f) {
        return 15;
    }
    return ratio > 1.0f ? 8 : 0;
}

// For a = 4 and b = 10 the ratio is 2.5, which gives 12 at tier 3 and 8 at tier 4.
int craftAttackRatioModifier(int a, int b, int tier)
{
    // A zero a gives an infinite ratio (or none for 0 / 0) without dividing.
    float ratio = std::numeric_limits<float>::quiet_NaN();
    if (a != 0) {
        ratio = static_cast<float>(b) / static_cast<float>(a);
    } else if (b != 0) {
        ratio = b > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    const bool low = tier <= 3;
    if (ratio >= 3.0f) {
        return low ? 15 : 10;
    }
    if (ratio >= 2.5f) {
        return low ? 12 : 8;
    }
    if (ratio >= 2.0f) {
        return low ? 10 : 6;
    }
    if (ratio >= 1.5f) {
        return 4;
    }
    if (ratio >= 1.0f) {
        return 0;
    }
    if (ratio >= 0.5f) {
        return low ? -4 : -2;
    }
    // Not a plain else: NaN fails this test as well as those above and so reaches the final
    // return.
    if (ratio < 0.5f) {
        return low ? -10 : -6;
    }
    // 0 / 0: no ratio, no modifier.
    return 0;
}

int craftDodgeRatioModifier(float ratio)
{
    if (std::isnan(ratio)) {
        return 0;
    }
    if (ratio >= 2.5f) {
        return 12;
    }
    if (ratio >= 2.0f) {
        return 10;
    }
    if (ratio >= 1.5f) {
        return 6;
    }
    if (ratio > 1.0f) {
        return 2;
    }
    if (ratio == 1.0f) {
        return 0;
    }
    return ratio >= 0.5f ? -2 : -8;
}

namespace {
// The curve p / (1 + |p|), with p = perPoint * rating, gives each further point less effect. Armor
// 10 has p = 0.6 and absorbs 0.6 / 1.6 = 0.375; a 10 percent bonus makes that 0.475. The curve
// stops at 0.6, reached near armor 25 or shield 50, and the sum with the bonus stops at 0.75.
float absorbedFraction(float perPoint, int rating, int bonusPercent)
{
    const float a = static_cast<float>(rating);
    // The absolute value keeps the divisor at 1 or more, so a negative rating cannot cause a
    // division by zero.
    float x = perPoint * a / (1.0f + perPoint * std::fabs(a));
    if (x > 0.6f) {
        x = 0.6f;
    }
    const float result = static_cast<float>(bonusPercent) / 100.0f + x;
    return result > 0.75f ? 0.75f : result;
}
}  // namespace

float craftArmorFraction(int armorRating, int bonusPercent)
{
    return absorbedFraction(0.06f, armorRating, bonusPercent);
}

float craftShieldFraction(int shieldRating, int bonusPercent)
{
    return absorbedFraction(0.03f, shieldRating, bonusPercent);
}

int smallCraftSpriteValue(int craftId, int value)
{
    if (value == 0) {
        return 1;
    }
    if (value < 0) {
        return 0;
    }
    switch (craftId) {
        case 447:
        case 454:
        case 670:
        case 671:
            return value == 1 ? 3 : value == 2 ? 6 : value == 3 ? 2 : -1;
        case 458:
        case 459:
        case 464:
        case 465:
        case 470:
        case 472:
        case 476:
        case 481:
            return value == 1 ? 3 : value == 2 ? 4 : value == 3 ? 2 : -1;
        case 471:
        case 477:
        case 482:
            return 8;
        default:
            return -1;
    }
}

int crewCombatExperience(int value)
{
    static const int kExperience[] = {35, 33, 31, 29, 25, 21, 19, 13, 9};
    return value >= 1 && value <= 9 ? kExperience[value - 1] : 5;
}

int specialistGearCrewLimit(int captainLevel)
{
    if (captainLevel >= 38) {
        return 6;
    }
    if (captainLevel >= 32) {
        return 5;
    }
    if (captainLevel >= 16) {
        return 4;
    }
    if (captainLevel >= 12) {
        return 3;
    }
    if (captainLevel >= 8) {
        return 2;
    }
    return captainLevel >= 5 ? 1 : 0;
}

int talentRetrainCost(int difficulty, int characterLevel)
{
    static const int kBase[] = {3000, 2500, 2500, 2500, 2750, 3000, 5000, 7500};
    const int base = difficulty >= 0 && difficulty <= 7 ? kBase[difficulty] : 2500;
    // The surcharge starts with a step: at difficulty 0, level 8 pays 3000 and level 9 pays 3000 +
    // 600 * 2 = 4200.
    return characterLevel >= 9 ? base + 600 * (characterLevel - 7) : base;
}

int scaleByPercentModifier(KVChallengeBonus block, int level)
{
    const float percent = static_cast<float>(block.percent);
    // The fraction is dropped: 50 percent on level 5 gives 7.5, so 7.
    return static_cast<int>((percent / 100.0f + 1.0f) * static_cast<float>(level));
}

bool isXenoFaction(int factionId)
{
    return factionId == 50 || factionId == 51;
}

int xenoVariantForFaction(int componentId, int factionId)
{
    struct Variant {
        int componentId;
        int rideze;
        int duvori;
    };
    static const Variant kVariants[] = {
        {1, 1006, 2006},  {3, 1007, 2007},  {4, 1005, 2005},  {5, 5, 2013},     {6, 1012, 2011},
        {7, 5, 2013},     {8, 1013, 2010},  {11, 1012, 2011}, {16, 1009, 2008}, {24, 1010, 2009},
    };
    if (!isXenoFaction(factionId)) {
        return componentId;
    }
    for (const Variant& variant : kVariants) {
        if (variant.componentId == componentId) {
            return factionId == 50 ? variant.rideze : variant.duvori;
        }
    }
    return componentId;
}

// Writes all nine weights on each call, so a choice left from an earlier call is cleared. Choice 3
// gives type 44 the weight 20, but with restriction 1 all nine end at 0.
void startingContactType(KVEWeightedRoller* roller, int choice, int restriction)
{
    static const int kContactTypes[] = {63, 62, 44, 61, 60, 22, 59, 26, 31};
    for (int k = 1; k <= 9; ++k) {
        bool excluded = false;
        if (restriction == 1 && (k == 2 || k == 3 || k == 6 || k == 8 || k == 9)) {
            excluded = true;
        }
        if (restriction != 0 && k == 2) {
            excluded = true;
        }
        roller->setWeight(kContactTypes[k - 1], k == choice && !excluded ? 20 : 0);
    }
}
