/*
 * Draws the trait ids of a new character from weighted tables held here as data. Tables go through
 * apply, which feeds a KVEWeightedRoller and leaves out the entries barred to a new captain.
 * rollFactionTrait rolls once on the faction's table and a common tail; rollTraitIds takes that as
 * its first id, then fills a second roller from the zone's ratings and type and rolls it twice. An
 * id already drawn is given weight 0 before the next roll, so the order of filling, zeroing and
 * rolling matters.
 */
#include "rules/KVTraitTables.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "rules/KVEWeightedRoller.h"

namespace {

// One setWeight call; entries marked notForCaptain are skipped for a new
// captain.
struct TraitWeight {
    int id;
    int weight;
    // Bars this entry alone, not the trait id. Faction 7 lists trait 4 as {4, 15, true} and again
    // as {4, 5}, so a new captain skips the first and still gets the second.
    bool notForCaptain = false;
};

struct FactionTable {
    int factionId;
    std::vector<TraitWeight> entries;
};

// Built on the first call and kept for the rest of the run, so the reference stays valid. A row is
// found by its factionId, not by its position: the ids jump from 9 to 12.
const std::vector<FactionTable>& factionTables()
{
    static const std::vector<FactionTable> tables = {
        {0, {{1, 15}, {16, 15}, {53, 15}, {74, 5}, {77, 5}, {59, 5}, {62, 5}, {70, 5}, {48, 5}, {142, 5}, {42, 1, true}, {97, 2, true}, {150, 5}, {184, 10}, {185, 10}, {195, 1, true}, {200, 3}, {208, 15}, {213, 5}, {206, 5}, {205, 5, true}}},
        {1, {{8, 15}, {5, 15}, {4, 15, true}, {37, 10}, {37, 5}, {90, 5}, {104, 5}, {87, 5, true}, {69, 5}, {107, 1, true}, {90, 2, true}, {147, 5}, {209, 5}, {203, 5}, {206, 5}, {195, 1, true}}},
        {2, {{19, 15}, {35, 15}, {81, 15}, {102, 15}, {20, 5}, {58, 5}, {38, 5}, {2, 5}, {154, 5}, {200, 3}, {213, 4}, {207, 6}, {47, 4, true}, {42, 1, true}, {101, 2, true}}},
        {3, {{27, 15}, {45, 8, true}, {52, 15}, {54, 15}, {87, 5, true}, {63, 5}, {64, 5}, {61, 5}, {51, 5}, {10, 5}, {47, 4, true}, {77, 5}, {97, 2}, {25, 2}, {148, 5}, {153, 5}, {27, 10, true}, {185, 10}, {196, 2, true}, {206, 5}, {209, 5}}},
        {4, {{7, 15}, {5, 15}, {8, 15}, {38, 15}, {101, 5}, {58, 15}, {43, 5}, {76, 5}, {104, 5}, {37, 5}, {141, 5}, {154, 5}, {203, 5}, {209, 3}, {45, 5, true}, {47, 4, true}}},
        {5, {{57, 15}, {65, 15}, {38, 15}, {52, 5}, {43, 5}, {32, 5}, {74, 5}, {70, 5}, {48, 5}, {2, 5}, {142, 5}, {149, 5}, {107, 1, true}, {97, 2, true}, {185, 10}, {204, 15}, {207, 5}, {183, 5}}},
        {6, {{77, 15}, {73, 15}, {60, 15}, {84, 15}, {83, 5}, {59, 5}, {69, 5}, {78, 5, true}, {90, 2, true}, {79, 5, true}, {88, 5}, {107, 1, true}, {42, 1, true}, {149, 5}, {141, 5}, {77, 5}, {196, 2, true}, {194, 3}, {200, 3}, {210, 2, true}, {213, 3}, {212, 3}}},
        {7, {{10, 15}, {8, 15}, {4, 15, true}, {23, 5}, {4, 5}, {14, 5}, {101, 5}, {106, 5}, {9, 5}, {47, 4, true}, {25, 2, true}, {143, 5}, {148, 5}, {203, 5}, {205, 5, true}}},
        {8, {{24, 15}, {67, 15}, {9, 15}, {28, 2, true}, {12, 5}, {27, 5}, {20, 5}, {4, 5}, {107, 3, true}, {144, 8}, {143, 8}, {153, 8}, {184, 10}, {185, 10}, {212, 4}, {213, 4}, {211, 8}, {205, 4, true}}},
        {9, {{75, 15, true}, {100, 15}, {22, 15}, {44, 15}, {38, 15}, {43, 5}, {52, 5}, {57, 5}, {74, 5}, {72, 5}, {151, 5}, {107, 1, true}, {42, 1, true}, {194, 3}, {200, 3}, {204, 5}, {203, 5}}},
        {12, {{24, 15}, {67, 15}, {9, 15}, {28, 2, true}, {12, 5}, {58, 5}, {38, 5}, {2, 5}, {154, 5}, {107, 3, true}, {144, 8}, {143, 8}, {153, 8}, {203, 5}, {206, 5}, {148, 5}, {142, 5}, {211, 8}, {205, 4, true}}},
    };
    return tables;
}

// Sends the entries on in table order, which counts where an id comes up again: faction 3 passes
// trait 27 with 15 and then with 10, the second only when newCaptain is false. A skipped entry
// makes no call, so a weight that an earlier table set for the id is left as it was.
void apply(KVEWeightedRoller* roller, const std::vector<TraitWeight>& entries, bool newCaptain)
{
    for (const TraitWeight& entry : entries) {
        if (!(entry.notForCaptain && newCaptain)) {
            roller->setWeight(entry.id, entry.weight);
        }
    }
}

// Follows the faction's table in rollFactionTrait, and stands alone for a faction without one, so
// that such a roll still has entries to draw from.
const std::vector<TraitWeight> kCommonTail = {{15, 10}, {23, 10}, {43, 10}, {49, 10}, {72, 10}, {85, 10, true}};

// Goes into the second roller for every zone, ahead of the rating tables, which may pass new
// weights for its ids: trait 66 has 2 here and 10 in kPoorEconomy. Trait 89 is barred to a new
// captain here but open to one in kPoorEconomy.
const std::vector<TraitWeight> kBase = {{3, 10}, {30, 10, true}, {37, 10}, {50, 3}, {36, 5, true},
                                        {27, 2}, {73, 10},       {66, 2},  {89, 10, true}};
const std::vector<TraitWeight> kPoorEconomy = {{3, 15},  {89, 15}, {15, 15}, {24, 15},  {86, 10}, {137, 5},
                                               {66, 10}, {77, 5},  {27, 3},  {185, 10}, {208, 5}};
// The 0 for trait 3 is meant for the 10 that kBase gives it, so this table has to be applied after
// kBase.
const std::vector<TraitWeight> kRichEconomy = {{3, 0},  {5, 15},   {104, 15}, {110, 15},     {30, 15, true},
                                               {71, 15}, {87, 15}, {206, 5},  {45, 5, true}};
const std::vector<TraitWeight> kVeryRichEconomy = {{105, 5, true}};
const std::vector<TraitWeight> kSafe = {{43, 15}, {103, 15, true}, {45, 5, true}, {36, 2}};
const std::vector<TraitWeight> kDangerous = {{20, 15}, {79, 15}, {88, 15}, {26, 15},  {2, 15},   {143, 10},
                                             {40, 6},  {78, 5, true}, {27, 3}, {184, 10}, {200, 4}, {207, 4}};
const std::vector<TraitWeight> kWeakMilitary = {{62, 15}, {53, 15}, {45, 10, true}};
const std::vector<TraitWeight> kStrongMilitary = {{99, 15},  {72, 15}, {74, 15}, {81, 15},      {102, 15},
                                                  {141, 10}, {100, 5}, {78, 5, true}, {200, 4}, {210, 5, true}};
const std::vector<TraitWeight> kWeakGovernment = {{1, 15}, {62, 15}, {14, 10}, {185, 10}, {208, 5}};

// The row number is the zone type, so row 0 stays as an empty filler and a new type goes at the
// end, together with a higher bound in the check below. Types outside 1..10 get the empty list and
// add nothing.
const std::vector<TraitWeight>& zoneTypeEntries(int zoneType)
{
    static const std::vector<std::vector<TraitWeight>> byType = {
        {},
        {{43, 15}, {47, 15, true}, {184, 5}},
        {{20, 15}, {32, 15}, {204, 8}},
        {{21, 15}, {20, 15}, {194, 3}, {204, 5}},
        {{17, 15}, {88, 15}},
        {{16, 15}, {19, 15}, {66, 10}},
        {{65, 15}, {71, 15}, {54, 15}, {142, 10}, {185, 10}, {213, 10, true}, {196, 2, true}},
        {{4, 15, true}, {5, 15}, {36, 5}, {47, 5, true}},
        {{70, 15}, {62, 15}, {194, 3}},
        {{26, 25}, {23, 25}, {70, 15}, {143, 10}, {40, 10}, {185, 10}},
        {{28, 15, true}, {23, 25}, {144, 10}, {27, 3}, {184, 10}, {212, 6, true}, {213, 6, true}},
    };
    static const std::vector<TraitWeight> none;
    return zoneType >= 1 && zoneType <= 10 ? byType[static_cast<size_t>(zoneType)] : none;
}

}  // namespace

int rollFactionTrait(int factionId, bool newCaptain)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // No match is not an error: the loop then applies nothing and the common tail decides the
    // roll.
    for (const FactionTable& table : factionTables()) {
        if (table.factionId == factionId) {
            apply(roller, table.entries, newCaptain);
        }
    }
    apply(roller, kCommonTail, newCaptain);
    return roller->roll();
}

std::vector<int> rollTraitIds(KVZoneFacts zone, bool newCaptain, int jobType)
{
    const int first = rollFactionTrait(zone.factionId, newCaptain);

    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    apply(roller, kBase, newCaptain);
    const int economy = zone.econRating;
    // Ratings 4 to 6 are the middle band and add no table; the other three ratings are split the
    // same way. Economy 9 takes both kRichEconomy and kVeryRichEconomy, economy 7 only the first.
    if (economy < 4) {
        apply(roller, kPoorEconomy, newCaptain);
    } else if (economy > 6) {
        apply(roller, kRichEconomy, newCaptain);
        if (economy > 8) {
            apply(roller, kVeryRichEconomy, newCaptain);
        }
    }
    const int danger = zone.dangerRating;
    if (danger < 4) {
        apply(roller, kSafe, newCaptain);
    } else if (danger > 6) {
        apply(roller, kDangerous, newCaptain);
    }
    const int military = zone.militaryRating;
    if (military < 4) {
        apply(roller, kWeakMilitary, newCaptain);
    } else if (military > 6) {
        apply(roller, kStrongMilitary, newCaptain);
    }
    const int government = zone.govRating;
    if (government < 4) {
        apply(roller, kWeakGovernment, newCaptain);
    } else if (government > 6) {
        // Put together on each call because one entry hangs on jobType. A caller that passes -1
        // for an unknown job gets trait 98 in the list.
        std::vector<TraitWeight> strong = {{47, 15, true}};
        if (jobType != 27) {
            strong.push_back({98, 15});
        }
        for (const TraitWeight& entry : std::initializer_list<TraitWeight>{{101, 15}, {100, 5}, {206, 5}, {45, 5, true}}) {
            strong.push_back(entry);
        }
        apply(roller, strong, newCaptain);
    }
    apply(roller, zoneTypeEntries(zone.zoneType), newCaptain);

    // The zone tables share ids with the faction tables (43 is in both kCommonTail and kSafe), so
    // the first trait has to be ruled out here. This must come after the last apply, which could
    // give the id a weight again.
    roller->setWeight(first, 0);
    const int second = roller->roll();
    roller->setWeight(second, 0);
    const int third = roller->roll();
    return {first, second, third};
}
