/*
 * Turns fixed tables and the game's random draws into the outfit of generated enemies: which
 * components may replace a ship's default one, and which skills and talents a character tends to
 * get. For a ship, the default component and fitting style select a list of alternatives, the
 * challenge level scales each by its tier, and rollCompartmentComponent filters and rolls the
 * resulting weights. For a character, the job type adjusts a common set of skill weights, from
 * which up to two skills are rolled straight onto the model, so the job must be set beforehand.
 * Talent preferences are only proposed here; pickJobTalents matches them against what the
 * character is offered.
 */
#include "combat/KVEnemyOutfit.h"

#include <cstring>
#include <sstream>
#include <string>

#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRules.h"

namespace {

// Any fitting style not listed on its own for the key.
constexpr int kOtherFittingStyles = -1;

// One default component under one fitting style. A default may have several rows, but they must
// stand next to each other, because componentAlternativeKeys only compares neighbours. An empty
// list is a real entry: it says that this style has no alternatives.
struct AlternativeRow {
    int defaultId;
    int fittingStyle;
    const char* alternatives;  // "component class tier" words, e.g. "300y1 301y2"
};

// clang-format off
const AlternativeRow kAlternativeRows[] = {
    {1, kOtherFittingStyles, "300y1 301y2 302y3"},
    {2, kOtherFittingStyles, "9z1 39z2 481z3"},
    {3, kOtherFittingStyles, "10z1 356z1"},
    {4, kOtherFittingStyles, "107x2 109x3 110x3 111x4 151x4"},
    {5, kOtherFittingStyles, "288y3 289y4 390y1 391y4 12y1"},
    {7, kOtherFittingStyles, "354z1"},
    {8, kOtherFittingStyles, "14y1 429y3"},
    {9, kOtherFittingStyles, "39z1 481z3"},
    {11, kOtherFittingStyles, "127x1 128x2 130x3"},
    {12, kOtherFittingStyles, "288y2 289y4 390y1 391y4"},
    {13, kOtherFittingStyles, "451z2"},
    {15, kOtherFittingStyles, "6z2 13z3"},
    {18, 1, "27y1 260y2 261y3 386x2 387x3"},
    {18, kOtherFittingStyles, ""},
    {19, 1, ""},
    {19, 2, "28y1 263y2 264y3 265y4"},
    {19, kOtherFittingStyles, ""},
    {20, kOtherFittingStyles, "496z1 497z1"},
    {21, kOtherFittingStyles, "230x1 232x2 234x4"},
    {22, kOtherFittingStyles, "267y1 268y3 269y4 265y4 263y2"},
    {23, kOtherFittingStyles, "273y1 274y3 275y4"},
    {24, kOtherFittingStyles, "309z2"},
    {25, kOtherFittingStyles, "321z2 322z3 323z4"},
    {27, kOtherFittingStyles, "260y1 262y4 394y4 391y4 261y2"},
    {28, kOtherFittingStyles, "264y3 265y4 394y4 391y4 388y4"},
    {29, kOtherFittingStyles, "251x2 253x3 255y2 256y3"},
    {30, kOtherFittingStyles, "63x1 64x2 65x3 378x4 623x4"},
    {32, kOtherFittingStyles, "521z2 522z3"},
    {33, kOtherFittingStyles, "294z1 295z2 296z3"},
    {35, kOtherFittingStyles, "285y1 286y3 287y4"},
    {37, kOtherFittingStyles, "303y1 304y2 305y3"},
    {38, kOtherFittingStyles, "129x2 131x3"},
    {39, kOtherFittingStyles, "481z2"},
    {40, kOtherFittingStyles, "270y1 271y3 272y4"},
    {41, kOtherFittingStyles, "306y1 307y2 308y3"},
    {43, kOtherFittingStyles, "310z1"},
    {44, kOtherFittingStyles, "42z1 45z1"},
    {47, kOtherFittingStyles, "48z1 357z1"},
    {50, kOtherFittingStyles, "358z1 359z1"},
    {53, kOtherFittingStyles, "51z1 360z1"},
    {54, kOtherFittingStyles, "362z1 363z1"},
    {63, kOtherFittingStyles, "64x2 65x3 378x4 623x4"},
    {65, kOtherFittingStyles, "378x4 623x4"},
    {70, kOtherFittingStyles, "230x1 232x2 234x4"},
    {74, kOtherFittingStyles, "4x1 107x3 110x3 111x4 151x4"},
    {90, kOtherFittingStyles, "147x1 149x3 151x4"},
    {91, kOtherFittingStyles, "210x1 212x2 420x2 422x3 424x4"},
    {92, kOtherFittingStyles, "168x1 169x2 170x2 171x3 172x4"},
    {94, kOtherFittingStyles, "421x1 423x2 425x3 170x3 152x4"},
    {95, kOtherFittingStyles, "231x2 233x3 93x3 152x4 172x3"},
    {96, kOtherFittingStyles, "98y1 430y3"},
    {99, kOtherFittingStyles, "100y1 431y3"},
    {101, kOtherFittingStyles, "102y1 432y3"},
    {103, kOtherFittingStyles, "104y1 433y3"},
    {105, kOtherFittingStyles, "276y1 277y2 278y3"},
    {106, kOtherFittingStyles, "367z2"},
    {147, kOtherFittingStyles, "149x2 151x3"},
    {209, kOtherFittingStyles, "210x1 211x1 212x2 213x3 214x4"},
    {252, kOtherFittingStyles, "389y1 390y3 391y4"},
    {254, kOtherFittingStyles, "580x2 581x3"},
    {257, kOtherFittingStyles, "279y1 280y2 281y3"},
    {258, kOtherFittingStyles, "282y1 283y2 284y3"},
    {259, kOtherFittingStyles, "379z2 440z3"},
    {260, kOtherFittingStyles, "262y1 394y4 391y4 261y4 262y2"},
    {263, kOtherFittingStyles, "264y3 265y4 394y4 391y4 388y4"},
    {285, kOtherFittingStyles, "286y1 287y3"},
    {291, kOtherFittingStyles, "292z1 293z2 288z3 289z4"},
    {301, kOtherFittingStyles, "302y3 478y4"},
    {311, 1, "312y1 492y1 369y2 349y2 350y3"},
    {311, kOtherFittingStyles, "491z1 492y1"},
    {316, kOtherFittingStyles, "317y1 434y3"},
    {318, kOtherFittingStyles, "380z2"},
    {330, kOtherFittingStyles, "402z2"},
    {331, kOtherFittingStyles, "403z1 517z3"},
    {332, kOtherFittingStyles, "404z1"},
    {333, kOtherFittingStyles, "405z1 514z4"},
    {334, kOtherFittingStyles, "406x1 504x3"},
    {335, kOtherFittingStyles, "345z1 407z2 417z4 452z3"},
    {336, kOtherFittingStyles, "408x1 516x4"},
    {337, kOtherFittingStyles, "412z1 507z1"},
    {338, kOtherFittingStyles, "410x1 505x3"},
    {339, kOtherFittingStyles, "411z1 506z4"},
    {340, kOtherFittingStyles, "409z1 507z3"},
    {341, kOtherFittingStyles, "413x1 508x4"},
    {342, kOtherFittingStyles, "414x1 509x3"},
    {343, kOtherFittingStyles, "415z1"},
    {344, kOtherFittingStyles, "416z1 511z3"},
    {345, kOtherFittingStyles, "407z2 417z3 452z3 512z4"},
    {346, kOtherFittingStyles, "418x1 515x3"},
    {347, kOtherFittingStyles, "419z1 513z4"},
    {348, kOtherFittingStyles, "349y2 350y3"},
    {349, kOtherFittingStyles, "350y3"},
    {351, kOtherFittingStyles, "352y1 353y3"},
    {371, 1, "493y1 93x2 270y2 271y3 370z2"},
    {371, kOtherFittingStyles, ""},
    {375, kOtherFittingStyles, "374z1 373z1"},
    {376, kOtherFittingStyles, "377y1 435y3"},
    {381, kOtherFittingStyles, "481z2"},
    {382, kOtherFittingStyles, "383y1 384y3 385y4"},
    {383, kOtherFittingStyles, "384y1 385y3 394y4"},
    {403, kOtherFittingStyles, "517z3"},
    {405, kOtherFittingStyles, "514z3"},
    {406, kOtherFittingStyles, "504x3"},
    {407, kOtherFittingStyles, "417z3 452z3 512z3"},
    {408, kOtherFittingStyles, "516x3"},
    {409, kOtherFittingStyles, "507z3"},
    {410, kOtherFittingStyles, "505x3"},
    {411, kOtherFittingStyles, "506z3"},
    {412, kOtherFittingStyles, "507z1"},
    {413, kOtherFittingStyles, "508x3"},
    {414, kOtherFittingStyles, "509x3"},
    {416, kOtherFittingStyles, "511z3"},
    {417, kOtherFittingStyles, "452z3 512z3"},
    {418, kOtherFittingStyles, "515x3"},
    {419, kOtherFittingStyles, "513z3"},
    {426, kOtherFittingStyles, "427z1"},
    {447, kOtherFittingStyles, "448z1 449z3 450z4"},
    {472, kOtherFittingStyles, "500z3"},
    {473, kOtherFittingStyles, "474x1 475x1 476x1 477x3"},
    {478, kOtherFittingStyles, "537y2 579y3"},
    {494, kOtherFittingStyles, "498z1 499z1"},
    {535, kOtherFittingStyles, "536y2 570y3 571y4"},
    {558, kOtherFittingStyles, "559x1 560x1 561x1 562x3"},
};
// clang-format on

std::vector<KVComponentAlternative> parseAlternatives(const char* text)
{
    // Splits the text at blanks and each word at its class letter, so "300y1" becomes component
    // 300, class y, tier 1. Each word needs digits on both sides of an x, y or z, since nothing
    // here checks for a missing letter and std::stoi throws when it finds no number. An empty text
    // gives an empty list.
    std::vector<KVComponentAlternative> out;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::size_t at = word.find_first_of("xyz");
        out.push_back({std::stoi(word.substr(0, at)), word[at], std::stoi(word.substr(at + 1))});
    }
    return out;
}

}  // namespace

// A row for the exact style wins over the catch-all row, wherever the two stand in the table.
// Default 311 with style 1 gets the five components of its own row, while style 2 gets 491 and 492
// from the catch-all. A default without a row has no alternatives.
std::vector<KVComponentAlternative> componentAlternatives(int defaultComponentId, int fittingStyle)
{
    const AlternativeRow* other = nullptr;
    for (const AlternativeRow& row : kAlternativeRows) {
        if (row.defaultId != defaultComponentId) {
            continue;
        }
        // Returning at once matters even when the list is empty: default 19 with style 1 must end
        // with nothing.
        if (row.fittingStyle == fittingStyle) {
            return parseAlternatives(row.alternatives);
        }
        // Only remembered, as a later row of the same default may still match the style exactly.
        if (row.fittingStyle == kOtherFittingStyles) {
            other = &row;
        }
    }
    return other != nullptr ? parseAlternatives(other->alternatives) : std::vector<KVComponentAlternative>{};
}

// Gives each default component once, in table order, by skipping a row whose default equals the
// last one added. This works only while the rows of a default are adjacent.
std::vector<int> componentAlternativeKeys()
{
    std::vector<int> keys;
    for (const AlternativeRow& row : kAlternativeRows) {
        if (keys.empty() || keys.back() != row.defaultId) {
            keys.push_back(row.defaultId);
        }
    }
    return keys;
}

// Counts defaults, not rows: 18, 311 and 371 have two rows each and 19 has three, yet each counts
// once.
int componentAlternativeKeyCount() { return static_cast<int>(componentAlternativeKeys().size()); }

// Shifts the odds from the default and the low tiers towards the high tiers as the challenge level
// rises. The first number scales the default component, the four in braces scale tiers 1 to 4. The
// divisions are done in float, since whole numbers would truncate most of these factors to 0.
KVComponentTierFactors componentTierFactors(int challengeLevel)
{
    const float level = static_cast<float>(challengeLevel);
    // Below level 10 the default keeps its full factor and tiers 3 and 4 are out of reach. Tier 2
    // grows with the level, reaching 0.6 at level 9.
    if (challengeLevel < 10) {
        return {1.0f, {1.0f, level / 15.0f, 0.0f, 0.0f}};
    }
    // The default starts to give way, from 0.75 at level 10 to 0.525 at level 19, and tiers 3 and
    // 4 come in at 0.4 and about 0.33.
    if (challengeLevel < 20) {
        return {1.0f - (level / 20.0f) * 0.5f, {1.0f, level / 15.0f, level / 25.0f, level / 30.0f}};
    }
    // From level 20 the default has no weight of its own. Tier 1 shrinks as well, from 0.6 at
    // level 20 to 0.42 at level 29.
    if (challengeLevel < 30) {
        return {0.0f, {1.0f - (level / 25.0f) * 0.5f, 1.0f, level / 25.0f, level / 30.0f}};
    }
    // The upper tiers have no ceiling here: at level 60 tier 3 stands at 2.4 and tier 4 at 2.0,
    // against 0.5 for tier 1.
    return {0.0f, {0.5f, 0.75f, level / 25.0f, level / 30.0f}};
}

// Lists the default first and then its alternatives, each with a whole-number weight. For default
// 1 at level 15 with all class factors 1, the default gets 0.625 * 20 = 12.5, cut to 12, and
// components 300, 301 and 302 get 10, 10 and 6.
std::vector<std::pair<int, int>> componentRollWeights(int defaultComponentId, int fittingStyle, int challengeLevel,
                                                      double factorX, double factorY, double factorZ)
{
    const KVComponentTierFactors factors = componentTierFactors(challengeLevel);
    std::vector<std::pair<int, int>> weights;
    // The default stays in the list even at weight 0, from level 20 on. rollCompartmentComponent
    // still falls back on it when its roller returns 0.
    weights.emplace_back(defaultComponentId, static_cast<int>(static_cast<double>(factors.defaultFactor) * 20.0));
    for (const KVComponentAlternative& alt : componentAlternatives(defaultComponentId, fittingStyle)) {
        // Any class other than x or y takes factorZ. The tier in the table must be 1 to 4, because
        // tier - 1 indexes the four factors below without a check.
        const double classFactor = alt.weightClass == 'x' ? factorX : alt.weightClass == 'y' ? factorY : factorZ;
        // Double precision on the single-precision tier factor: 21 / 30 is
        // just below 0.7 and must weigh 6, not 7.
        const double weight = classFactor * 10.0 * static_cast<double>(factors.tier[alt.tier - 1]);
        // The cast drops the fraction, so a small product becomes 0: with a class factor of 1,
        // tier 2 weighs 2 at level 4 but 0 at level 1. Such entries are still returned.
        weights.emplace_back(alt.componentId, static_cast<int>(weight));
    }
    return weights;
}

// Skills are numbered from 1 by their position in KVE_CREW_SKILL_COLUMNS, so reordering that list
// would change what each number in the weight tables below means. A number outside the list gives
// 0, the same as a skill whose value is 0.
int characterSkill(const KVEGameCharacterModel* character, int skill)
{
    int number = 0;
#define KVE_SKILL_GET(Name, member, column)                                                                       \
    if (++number == skill) {                                                                                      \
        return character->get##Name();                                                                            \
    }
    // Expands to one comparison per column; the counter goes up with each until it equals the
    // wanted number.
    KVE_CREW_SKILL_COLUMNS(KVE_SKILL_GET)
#undef KVE_SKILL_GET
    return 0;
}

// Uses the same numbering as characterSkill. A number outside the list changes nothing and gives
// no sign of it.
void setCharacterSkill(KVEGameCharacterModel* character, int skill, int value)
{
    int number = 0;
#define KVE_SKILL_SET(Name, member, column)                                                                       \
    if (++number == skill) {                                                                                      \
        character->set##Name(value);                                                                              \
        return;                                                                                                   \
    }
    KVE_CREW_SKILL_COLUMNS(KVE_SKILL_SET)
#undef KVE_SKILL_SET
}

std::vector<std::pair<int, int>> skillRollWeights(int jobType)
{
    // The ship skills 7, 8, 9, 11 and 12 are never among them.
    std::vector<std::pair<int, int>> weights;
    // Twelve skills start out equal at 10 each, 120 in all, before the job shifts them.
    for (int skill : {14, 16, 15, 13, 6, 4, 1, 2, 3, 5, 17, 10}) {
        weights.emplace_back(skill, 10);
    }
    // Replaces a skill's weight, or takes the skill out when the weight is 0 or less. The erase is
    // followed at once by the return, as the iterator is no longer valid after it.
    auto set = [&weights](int skill, int weight) {
        for (auto it = weights.begin(); it != weights.end(); ++it) {
            if (it->first == skill) {
                if (weight <= 0) {
                    weights.erase(it);
                } else {
                    it->second = weight;
                }
                return;
            }
        }
        if (weight > 0) {
            weights.emplace_back(skill, weight);
        }
    };
    // Jobs not listed keep the equal weights. The first two groups keep a single weapon skill and
    // double it along with skill 4: job 5 drops 1 and 3, leaving 2 and 4 at 20 and eight others at
    // 10, so each of the two has 20 chances in 120. Job 14 drops nothing but raises skill 4 to 50
    // out of 170.
    switch (jobType) {
    case 5: case 7: case 18: case 20: case 29: case 39:
        set(1, 0), set(3, 0), set(2, 20), set(4, 20);
        break;
    case 6: case 11: case 19: case 30: case 32:
        set(2, 0), set(3, 0), set(1, 20), set(4, 20);
        break;
    case 8: case 10: case 15:
        set(2, 0), set(1, 0), set(4, 30), set(6, 20);
        break;
    case 9: case 38:
        set(2, 0);
        break;
    case 14:
        set(4, 50), set(6, 20);
        break;
    case 1012: case 1013:
        set(2, 0), set(1, 0), set(4, 20), set(6, 10), set(5, 20);
        break;
    default:
        break;
    }
    return weights;
}

// Rolls one or two different skills and gives each a random value, overwriting what the model held
// for them. All other skills stay as they were.
void rollGeneratedSkills(KVEGameCharacterModel* character)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (const auto& [skill, weight] : skillRollWeights(character->getJobType())) {
        roller->setWeight(skill, weight);
    }
    for (int pick = 0; pick < 2; ++pick) {
        const int skill = roller->roll();
        // A roll of 0 means that no skill was drawn, so there is nothing to set.
        if (skill == 0) {
            return;
        }
        // Keeps the second pick from landing on the same skill and overwriting its value.
        roller->setWeight(skill, 0);
        if (skill >= 1 && skill <= 3) {
            // One weapon skill at most.
            roller->setWeight(1, 0);
            roller->setWeight(2, 0);
            roller->setWeight(3, 0);
        }
        // Decides whether this pick is the last one, and is drawn before the value. On the second
        // pick the result no longer matters, but the draw still advances the generator, so
        // dropping or moving it would change what a seeded run produces afterwards.
        const bool last = rollDie(100) < 35;
        setCharacterSkill(character, skill, randomBelow(7));
        if (last) {
            return;
        }
    }
}

// The lists are read from the back: pickJobTalents tries the last type first, so {233, 216, 324}
// means 324, then 216, then 233, until enough talents are granted. A type that is not offered is
// passed over, and one offered at several levels is granted at all of them. The call comes before
// the talent count is checked, so jobs 5, 6, 8 and 10 use up a draw even when no talents are
// wanted.
std::vector<int> preferredTalentTypes(int jobType, int memberIndex)
{
    switch (jobType) {
    case 5:
        // Members with index 0 or 1 choose from a different group of lists than the rest of the
        // crew.
        if (memberIndex <= 1) {
            switch (randomBelow(3)) {
            case 0: return {233, 216, 324};
            case 1: return {233, 216, 315};
            default: return {216, 315, 233};
            }
        }
        switch (randomBelow(3)) {
        case 0: return {220, 216, 219};
        case 1: return {216, 222, 218, 217};
        default: return {220, 218, 222, 219};
        }
    case 6:
        switch (randomBelow(4)) {
        case 0: return {227, 226};
        case 1: return {234, 227, 231, 225};
        case 2: return {229, 227, 230};
        default: return {232, 227, 226, 230};
        }
    case 8:
        switch (randomBelow(4)) {
        case 0: return {235, 236, 237, 238};
        case 1: return {235, 237, 332};
        case 2: return {237, 236, 238};
        default: return {237, 236, 239, 242};
        }
    case 10:
        switch (randomBelow(5)) {
        case 0: return {350, 356, 348};
        case 1: return {349, 351, 348};
        case 2: return {350, 358, 348};
        case 3: return {350, 354, 348};
        default: return {348, 353, 349, 351};
        }
    // No preference leaves the choice to the random picks of pickJobTalents, apart from the types
    // it takes by itself for jobs 7 and 32.
    default:
        return {};
    }
}
