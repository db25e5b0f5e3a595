/*
 * Builds the weighted card decks for four orbit operations: patrol, spying, blockade and salvage.
 * The two fill functions pick a routine by operation type; it looks up a base row from the
 * planet's ratings, adjusts it and writes weights by id into the caller's KVEWeightedRoller. Base
 * weights go in first and the rumor, conflict and story steps overwrite them, so the last write to
 * an id wins and the order of steps decides the result. The returned Deck holds three band
 * weights, which the odds text functions turn into percentages without reading the roller. The
 * rest are small lookups and formulas that need no roller.
 */
#include "orbitops/KVOrbitDraws.h"

#include <algorithm>
#include <cstdio>

#include "rules/KVEWeightedRoller.h"

namespace {

using orbitdraws::Deck;
using orbitdraws::Inputs;

// Drops the fraction toward zero. The reward formulas call it after each added bonus, so fractions
// never add up across stages: 28.7 becomes 28, plus 4.6 becomes 32, plus 1.6 becomes 33, where one
// sum cut at the end would give 34. Merging the stages would shift weights.
int orbitTrunc(double value) { return static_cast<int>(value); }

// Sets one entry; a weight of 0 or below takes the id out.
void orbitSet(KVEWeightedRoller* r, int id, int weight) { r->setWeight(id, weight); }

// Twice the id's weight; an absent id stays absent.
void orbitDouble(KVEWeightedRoller* r, int id)
{
    // Reads the weight as it stands now, so the result depends on every earlier write, and two
    // calls in one fill multiply the weight by four.
    const int weight = r->getWeight(id);
    if (weight > 0) {
        r->setWeight(id, 2 * weight);
    }
}

// Starting values for the two computed reward bands, before population, planet size and skills are
// applied.
struct OrbitRewardRow {
    int good;
    int rare;
};

OrbitRewardRow orbitRewardRow(int level)
{
    // Both ends of each range are inclusive, and the ranges meet without gaps from 1 to 17.
    if (level >= 1 && level <= 3) return {20, 10};
    if (level >= 4 && level <= 7) return {30, 10};
    if (level >= 8 && level <= 10) return {34, 14};
    if (level >= 11 && level <= 13) return {40, 16};
    if (level >= 14 && level <= 15) return {40, 18};
    if (level >= 16 && level <= 17) return {44, 20};
    // Catches everything outside 1 to 17, so zero and negative levels get this row as well as
    // levels of 18 and more.
    return {44, 22};
}

// Starting weights for the low, medium and max risk bands. In orbitRiskRow, b and c climb with the
// level while a holds at 40 and then falls to 35 and 30, so the odds lean toward the harsher
// bands.
struct OrbitRiskRow {
    int a;
    int b;
    int c;
};

OrbitRiskRow orbitRiskRow(int level)
{
    if (level >= 1 && level <= 3) return {40, 20, 10};
    if (level >= 4 && level <= 7) return {40, 25, 15};
    if (level >= 8 && level <= 10) return {40, 30, 20};
    if (level >= 11 && level <= 13) return {40, 35, 25};
    if (level >= 14 && level <= 15) return {40, 40, 30};
    if (level >= 16 && level <= 17) return {35, 45, 35};
    // As with the reward rows, a level of zero or less lands here together with 18 and above.
    return {30, 50, 40};
}

// The spying and blockade risk rows, chosen by the level itself.
OrbitRiskRow orbitLawRiskRow(int level, bool blockade)
{
    // Each row serves two neighbouring levels: 0 and 1 use the first, 16 and 17 the ninth. The
    // tenth is for levels outside that span.
    static const OrbitRiskRow spy[] = {{80, 30, 10}, {70, 40, 20}, {60, 50, 30}, {55, 55, 30}, {52, 53, 35},
                                       {50, 50, 40}, {45, 48, 45}, {40, 45, 50}, {38, 40, 55}, {35, 40, 60}};
    static const OrbitRiskRow block[] = {{90, 30, 10}, {70, 40, 20}, {60, 50, 30}, {55, 55, 30}, {52, 53, 35},
                                         {50, 50, 40}, {47, 48, 45}, {45, 45, 50}, {45, 40, 55}, {40, 40, 60}};
    const OrbitRiskRow* rows = blockade ? block : spy;
    // Keeps the index below inside the ten rows; negative levels take the last row too.
    if (level < 0 || level >= 18) {
        return rows[9];
    }
    if (blockade && level <= 1) {
        return rows[0];
    }
    // Integer division pairs the levels: level 9 gives index 4, which is {52, 53, 35} in both
    // tables.
    return rows[level / 2];
}

// Id 4220 needs both conditions: its story flag still unset and the turn strictly past 5200, so
// turn 5200 itself does not qualify.
bool orbitPinnedSmugglerOpen(const Inputs& in) { return !in.story4220 && in.turn > 5200; }

// Computes a good weight G and a rare weight R, lays the base cards, then applies the planet
// rumor, the quadrant rumor and the conflict in that order. The other fills take the quadrant
// rumor before the planet rumor, so the switches can't be reordered to match without changing
// results.
Deck orbitPatrolReward(const Inputs& in, KVEWeightedRoller* r)
{
    const OrbitRewardRow row = orbitRewardRow((in.starport + in.atmosphere + in.law) / 2);
    const int G = orbitTrunc(orbitTrunc(orbitTrunc(row.good + in.population + 0.1 * in.jobTactics) +
                                        0.2 * in.skillCommand) +
                             0.08 * in.skillNavigation);
    // Planet size counts double against rare cards, and the floor of 1 keeps R positive on large
    // planets. Shares of R can still reach zero: with R at 1, R / 2 is 0 and id 2 leaves the deck.
    const int R = std::max(orbitTrunc(orbitTrunc(orbitTrunc(row.rare - 2 * in.size + 0.12 * in.jobTactics) +
                                                 0.25 * in.skillCommand) +
                                      0.12 * in.skillNavigation) +
                               in.charisma / 3,
                           1);
    orbitSet(r, 18, G);
    orbitSet(r, 19, G);
    orbitSet(r, 20, R);
    orbitSet(r, 22, 40);
    // Id 118 is paired with id 22: each time 22 is set in this fill, 118 gets the same weight, but
    // only while story99 is set.
    if (in.story99) {
        orbitSet(r, 118, 40);
    }
    orbitSet(r, 23, 40);
    orbitSet(r, 1, G);
    orbitSet(r, 2, R / 2);
    orbitSet(r, 6, 40);
    orbitSet(r, 7, 40);
    orbitSet(r, 9, R);
    orbitSet(r, 47, R);
    switch (in.planetRumor) {
    case 1:
    case 7:
        orbitSet(r, 22, 80);
        if (in.story99) {
            orbitSet(r, 118, 80);
        }
        orbitSet(r, 7, 80);
        if (orbitPinnedSmugglerOpen(in)) {
            orbitSet(r, 4220, 2 * R);
        }
        break;
    case 2:
    case 6:
        orbitSet(r, 6, 80);
        orbitSet(r, 47, 2 * R);
        break;
    case 3:
        // Doubles the G laid above. If the quadrant rumor is 1 as well, it is doubled again: with
        // G at 33, id 19 goes to 66 and then to 132.
        orbitDouble(r, 19);
        orbitSet(r, 18, R);
        orbitSet(r, 23, R);
        break;
    case 4: orbitSet(r, 7, 80); break;
    case 5:
        orbitSet(r, 22, 80);
        if (in.story99) {
            orbitSet(r, 118, 80);
        }
        break;
    case 13:
        orbitSet(r, 7, 80);
        orbitSet(r, 202, R);
        break;
    default: break;
    }
    switch (in.quadrantRumor) {
    case 1: orbitDouble(r, 19); break;
    case 3:
    case 6:
        orbitSet(r, 209, R / 3);
        orbitSet(r, 211, R / 3);
        break;
    case 4: orbitSet(r, 23, 50); break;
    case 7:
        // Removes id 19 even if the planet rumor has just doubled it, which works only because
        // this switch runs second. Id 115 comes in at a fixed 80.
        orbitSet(r, 19, 0);
        orbitSet(r, 115, 80);
        break;
    case 8: orbitSet(r, 202, R / 2); break;
    case 9: orbitSet(r, 202, R / 4); break;
    default: break;
    }
    // Id 43 has no base weight in this fill; a conflict is what brings it in.
    switch (in.conflictType) {
    case 1:
    case 2: orbitSet(r, 43, G); break;
    case 3:
        orbitSet(r, 43, 2 * G);
        orbitSet(r, 211, R);
        break;
    case 4:
    case 7: orbitSet(r, 43, 2 * G); break;
    default: break;
    }
    // The first band is a fixed 40 for patrol, spying and salvage; only the blockade computes its
    // own.
    return {40, G, R};
}

// Follows the patrol pattern, with electronics skills driving the bonuses and the level taken from
// gov plus spice without halving.
Deck orbitSpyReward(const Inputs& in, KVEWeightedRoller* r)
{
    const OrbitRewardRow row = orbitRewardRow(in.gov + in.spice);
    const int G = orbitTrunc(orbitTrunc(orbitTrunc(row.good + in.population + 0.1 * in.jobElectronics) +
                                        0.2 * in.skillElectronics) +
                             0.08 * in.skillNavigation) +
                  in.resilience / 4;
    // R has no floor here. A big planet can push it to zero or below, and then the entries
    // weighted by R drop out of the deck while the odds text counts the band as 0.
    const int R = orbitTrunc(orbitTrunc(orbitTrunc(row.rare - 2 * in.size + 0.12 * in.jobElectronics) +
                                        0.25 * in.skillElectronics) +
                             0.12 * in.skillNavigation) +
                  in.wisdom / 4;
    // Pairs of id and weight. Small shares vanish through integer division: with R at 4, R / 5 is
    // 0 and id 211 stays out unless a later step sets it.
    const int fixed[][2] = {{44, 55}, {24, 55}, {25, G + 5}, {45, G}, {26, R}, {28, G}, {27, G},
                            {30, R},  {1, 40},  {2, G / 2},  {6, R},  {9, G},  {211, R / 5}};
    for (const auto& entry : fixed) {
        orbitSet(r, entry[0], entry[1]);
    }
    // Id 211 shows the layering: R / 5 from the base table, R / 3 if this rumor applies, and the
    // full R if conflict type 3 follows.
    switch (in.quadrantRumor) {
    case 3:
    case 6:
        orbitSet(r, 206, R / 3);
        orbitSet(r, 209, R / 3);
        orbitSet(r, 211, R / 3);
        break;
    case 8: orbitSet(r, 202, R / 4); break;
    case 9: orbitSet(r, 202, R / 6); break;
    default: break;
    }
    switch (in.planetRumor) {
    case 1:
    case 7:
        orbitSet(r, 27, G);
        orbitSet(r, 45, 2 * G);
        break;
    case 2:
        orbitSet(r, 6, 2 * G);
        orbitSet(r, 9, G);
        break;
    case 3:
        orbitSet(r, 28, R);
        orbitSet(r, 27, R);
        orbitSet(r, 44, 80);
        break;
    case 5:
        orbitSet(r, 44, 160);
        orbitSet(r, 24, 70);
        break;
    case 6:
        orbitSet(r, 6, G);
        orbitSet(r, 9, 2 * G);
        break;
    default: break;
    }
    switch (in.conflictType) {
    case 1:
    case 4:
    case 7: orbitSet(r, 5, G); break;
    case 2:
        orbitSet(r, 5, G);
        orbitSet(r, 111, G);
        break;
    // Runs after both rumor switches, so its weights win: id 24 ends at 80 here even if planet
    // rumor 5 had just set it to 70.
    case 3:
        orbitSet(r, 5, 2 * G);
        orbitSet(r, 24, 80);
        orbitSet(r, 25, 2 * G);
        orbitSet(r, 26, 2 * R);
        orbitSet(r, 211, R);
        break;
    default: break;
    }
    return {40, G, R};
}

// Unlike the other reward fills, all three bands come from one table row, picked by a traffic-like
// score V instead of a level.
Deck orbitBlockadeReward(const Inputs& in, KVEWeightedRoller* r)
{
    // The floor of 1 keeps the row index from going negative when size and atmosphere outweigh
    // starport and econ.
    const int V = std::max(in.starport - in.size - in.atmosphere + in.econ, 1);
    struct Row {
        int x, good, rare;
    };
    // Rows by V / 5; 15 to 19 share the row of 65 and more.
    static const Row rows[] = {{90, 40, 20}, {90, 40, 20}, {90, 40, 20}, {50, 35, 35}, {80, 50, 20},
                               {80, 50, 20}, {75, 52, 23}, {75, 52, 23}, {68, 57, 25}, {68, 57, 25},
                               {65, 30, 25}, {60, 30, 30}, {55, 35, 30}, {50, 35, 35}};
    // Each row spans five points and the cap sends 65 and above to the last one. For example, V at
    // 47 gives index 9 and the row {68, 57, 25}.
    const Row row = rows[std::min(V / 5, 13)];
    const int X = row.x;
    const int G = orbitTrunc(orbitTrunc(orbitTrunc(row.good + in.population + 0.1 * in.jobPilot) +
                                        0.2 * in.skillIntimidate) +
                             0.08 * in.jobIntimidate) +
                  in.charisma / 3;
    const int R = orbitTrunc(orbitTrunc(orbitTrunc(row.rare - 2 * in.size + 0.12 * in.jobPilot) +
                                        0.23 * in.skillIntimidate) +
                             0.1 * in.jobIntimidate) +
                  in.resilience / 3;
    // Guards every write to ids 120, 121 and 122 in this fill, so they are never laid with cargo
    // room of 10 or less. A new write to these ids needs the same guard.
    const bool room = in.cargoRoom > 10;
    // Id 8 takes the larger of X and G, so it is never weighted below either band. R has no floor
    // here either, so its entries can drop out.
    const int fixed[][2] = {{33, X}, {35, R}, {38, G}, {8, std::max(X, G)}, {1, R}, {78, R / 6}, {6, G}, {9, G}, {49, G}};
    for (const auto& entry : fixed) {
        orbitSet(r, entry[0], entry[1]);
    }
    if (room) {
        orbitSet(r, 120, G / 2);
        orbitSet(r, 121, R);
        orbitSet(r, 122, R / 2);
    }
    switch (in.quadrantRumor) {
    case 3:
    case 6:
        orbitSet(r, 209, R / 3);
        orbitSet(r, 211, R / 3);
        break;
    case 4:
        orbitSet(r, 38, G + 20);
        if (room) {
            orbitSet(r, 120, G);
            orbitSet(r, 121, R);
            orbitSet(r, 122, R);
        }
        break;
    case 8:
        orbitSet(r, 202, R / 4);
        if (room) {
            orbitSet(r, 122, R);
        }
        break;
    case 9: orbitSet(r, 202, R / 6); break;
    default: break;
    }
    switch (in.planetRumor) {
    case 1:
    case 7:
        orbitSet(r, 33, 2 * X);
        if (orbitPinnedSmugglerOpen(in)) {
            orbitSet(r, 4220, 2 * R);
        }
        if (room) {
            orbitSet(r, 121, R);
        }
        break;
    case 2:
    case 6:
        orbitSet(r, 6, 2 * X);
        orbitSet(r, 49, 2 * R);
        break;
    case 4:
    case 13: orbitSet(r, 6, 2 * X); break;
    default: break;
    }
    switch (in.conflictType) {
    case 1:
    case 2:
        orbitSet(r, 5, G);
        // The first two conflict types share everything here except this one id: 112 for type 1,
        // 113 for type 2.
        orbitSet(r, in.conflictType == 1 ? 112 : 113, G);
        if (room) {
            orbitSet(r, 120, G);
            // The half is cut off: R at 25 gives 37.
            orbitSet(r, 121, orbitTrunc(1.5 * R));
            orbitSet(r, 122, R);
        }
        break;
    case 3:
        orbitSet(r, 5, G);
        orbitSet(r, 211, R);
        break;
    case 4:
    case 7: orbitSet(r, 5, G); break;
    default: break;
    }
    // X is the row's own value as looked up, so doubling id 33 for a planet rumor does not show in
    // the odds text.
    return {X, G, R};
}

// Lays the base cards in two tables, with the faction card between them, then applies quadrant
// rumor, planet rumor and conflict, and last of all the cerebralSeeker doubling.
Deck orbitSalvageReward(const Inputs& in, KVEWeightedRoller* r)
{
    // The sum is halved before law and military are taken off in full. Starport 3, region levels 4
    // and 9, danger 5 and atmosphere 2 give 26 / 2 = 13; law 3 and military 4 leave 6, the row
    // {30, 10}. The floor of 1 matters because orbitRewardRow answers zero or less with its
    // richest row.
    const int level = std::max((2 * in.starport + in.regionMinLevel + in.regionMaxLevel + in.danger + in.atmosphere) / 2 -
                                   in.law - in.military,
                               1);
    const OrbitRewardRow row = orbitRewardRow(level);
    const int G = orbitTrunc(orbitTrunc(orbitTrunc(row.good + in.population + 0.1 * in.jobRepair) +
                                        0.2 * in.skillPilot) +
                             0.08 * in.skillExplorer);
    const int R = std::max(orbitTrunc(orbitTrunc(orbitTrunc(row.rare - 2 * in.size + 0.12 * in.jobRepair) +
                                                 0.25 * in.skillPilot) +
                                      0.12 * in.skillExplorer) +
                               in.wisdom / 3,
                           1);
    const int first[][2] = {{58, G}, {59, 20}, {60, R / 2}, {51, R}, {79, R}, {57, R}, {56, R}, {109, R}, {80, R}};
    for (const auto& entry : first) {
        orbitSet(r, entry[0], entry[1]);
    }
    // Id 104 needs a faction on the planet itself; zoneFaction does not count here, unlike in the
    // risk decks. Planet rumor 12 repeats the same test before raising the weight.
    if (in.planetFaction != 0) {
        orbitSet(r, 104, R / 2);
    }
    const int third[][2] = {{107, G},     {2, R / 2},    {6, R},   {1, 10},  {108, R}, {207, R / 5},
                            {208, R / 10}, {100, R / 2}, {74, R}, {72, R}, {86, R}};
    for (const auto& entry : third) {
        orbitSet(r, entry[0], entry[1]);
    }
    switch (in.quadrantRumor) {
    case 3:
    case 6:
        orbitSet(r, 207, R / 3);
        orbitSet(r, 208, R / 5);
        orbitSet(r, 206, R / 3);
        orbitSet(r, 208, R / 3);
        break;
    case 8:
        orbitSet(r, 202, R / 2);
        orbitSet(r, 205, 2 * R);
        break;
    case 9:
        orbitSet(r, 202, R / 4);
        orbitSet(r, 205, R);
        break;
    default: break;
    }
    // Rumors 8 to 12 each bring in their own set of finds. In the first four, one of them gets a
    // fixed 40 instead of a share of G or R.
    switch (in.planetRumor) {
    case 8: {
        const int e[][2] = {{213, R}, {212, G}, {71, R}, {73, R}, {72, 40}, {67, R}};
        for (const auto& entry : e) orbitSet(r, entry[0], entry[1]);
        break;
    }
    case 9: {
        const int e[][2] = {{214, R}, {212, R}, {213, R}, {91, R}, {90, R}, {89, 40}};
        for (const auto& entry : e) orbitSet(r, entry[0], entry[1]);
        break;
    }
    case 10: {
        const int e[][2] = {{213, R}, {212, R}, {75, R}, {74, 40}, {71, R / 3}, {95, R}, {94, R}};
        for (const auto& entry : e) orbitSet(r, entry[0], entry[1]);
        break;
    }
    case 11: {
        const int e[][2] = {{212, R}, {110, R}, {98, R}, {67, 40}};
        for (const auto& entry : e) orbitSet(r, entry[0], entry[1]);
        break;
    }
    case 12:
        if (in.planetFaction != 0) {
            orbitSet(r, 104, R);
        }
        orbitSet(r, 103, R);
        orbitSet(r, 99, 40);
        break;
    default: break;
    }
    switch (in.conflictType) {
    case 1:
        orbitSet(r, 5, G);
        orbitSet(r, 112, G);
        break;
    case 2:
        orbitSet(r, 5, G);
        orbitSet(r, 113, G);
        break;
    case 3:
    case 4:
    case 7: orbitSet(r, 5, G); break;
    default: break;
    }
    // Has to stay after the switches, since it doubles what they laid. In this fill ids 212, 213
    // and 214 come only from planet rumors 8 to 11; rumor 8, for example, ends with 213 at 2 * R
    // and 212 at 2 * G, while an absent 214 stays absent.
    if (in.cerebralSeeker) {
        orbitDouble(r, 213);
        orbitDouble(r, 212);
        orbitDouble(r, 214);
    }
    return {40, G, R};
}

// The base of every risk deck: the crew, ship and time dangers.
void orbitCommonRisks(KVEWeightedRoller* r, int a, int b, int c)
{
    // The callers run this before their rumor switches, which then raise single ids such as 12 or
    // 15. Calling it later would wipe those changes.
    const int e[][2] = {{3, a}, {4, b}, {10, a}, {11, b}, {12, c}, {13, a + 20}, {14, b}, {15, c}, {16, c}, {17, b}};
    for (const auto& entry : e) {
        orbitSet(r, entry[0], entry[1]);
    }
}

// The bands b and c are working values: rumors raise them as the fill goes on. Cards laid earlier
// keep the old numbers, while later cards and the returned Deck use the new ones.
Deck orbitPatrolRisk(const Inputs& in, KVEWeightedRoller* r)
{
    const OrbitRiskRow row = orbitRiskRow((in.starport + in.atmosphere + in.military) / 2);
    const int a = row.a + 2 * in.size;
    int b = row.b + in.population;
    int c = row.c;
    orbitSet(r, 21, b);
    orbitCommonRisks(r, a, b, c);
    // Base chance of ids 200 and 201, present only in era4. The quadrant rumors 8 and 9 and planet
    // rumor 13 set both ids whether or not era4 holds.
    if (in.era4) {
        orbitSet(r, 200, c / 6);
        orbitSet(r, 201, c / 4);
    }
    // Most cases add 10 to c after their own writes, and the planet switch then works with the
    // higher value. Starting at c = 15, quadrant rumor 6 makes it 25, planet rumor 2 sets id 15 to
    // 50 and makes c 35, and 35 is what the Deck returns.
    switch (in.quadrantRumor) {
    case 1:
        orbitSet(r, 19, b + 10);
        c += 10;
        break;
    case 3:
        orbitSet(r, 42, b + 10);
        orbitSet(r, 15, b + 10);
        c += 10;
        break;
    case 6:
        orbitSet(r, 41, b + 10);
        orbitSet(r, 210, b);
        c += 10;
        break;
    case 7:
        orbitSet(r, 19, 0);
        orbitSet(r, 115, 2 * a);
        c += 10;
        break;
    case 8:
        orbitSet(r, 200, 2 * c);
        orbitSet(r, 201, c);
        break;
    case 9:
        orbitSet(r, 200, c);
        orbitSet(r, 201, c / 2);
        break;
    default: break;
    }
    switch (in.planetRumor) {
    case 1:
    case 5:
    // Lays no card of its own; the extra 10 reaches the conflict and story cards below and the
    // medium band.
    case 7: b += 10; break;
    case 2:
        orbitSet(r, 40, b);
        orbitSet(r, 15, 2 * c);
        c += 10;
        break;
    case 4:
        orbitSet(r, 42, 3 * b);
        orbitSet(r, 15, 2 * b);
        b += 10;
        break;
    case 6:
        orbitSet(r, 41, b);
        orbitSet(r, 210, b / 2);
        orbitSet(r, 12, 2 * c);
        c += 10;
        break;
    case 13:
        orbitSet(r, 200, 2 * c);
        orbitSet(r, 201, c);
        orbitSet(r, 15, 2 * b);
        b += 10;
        break;
    default: break;
    }
    switch (in.conflictType) {
    case 1:
    case 2:
    case 3: orbitSet(r, 46, b); break;
    case 4: orbitSet(r, 46, 2 * b); break;
    case 7: orbitSet(r, 21, 2 * b); break;
    default: break;
    }
    // Comes last so that id 93 gets b with any planet rumor bonus included.
    if (in.story23 == 3 || in.story23 == 8) {
        orbitSet(r, 93, b);
    }
    return {a, b, c};
}

// The planet's faction wins and the zone's is the fallback; a result of 0 means neither has one.
int orbitFaction(const Inputs& in) { return in.planetFaction != 0 ? in.planetFaction : in.zoneFaction; }

// Only b can change during this fill, and only through planet rumor 13; a and c stay as first
// computed.
Deck orbitSpyRisk(const Inputs& in, KVEWeightedRoller* r)
{
    // Military and law are added without halving, since orbitLawRiskRow pairs the levels itself.
    // Military 5 and law 4 give level 9 and the row {52, 53, 35}; an atmosphere of 6 then lifts c
    // to 41.
    const OrbitRiskRow row = orbitLawRiskRow(in.military + in.law, false);
    const int a = row.a;
    int b = row.b;
    const int c = row.c + in.atmosphere;
    orbitSet(r, 29, a);
    orbitSet(r, 32, b);
    // Id 123 needs a faction to belong to, whether the planet's or the zone's.
    if (orbitFaction(in) != 0) {
        orbitSet(r, 123, b);
    }
    orbitSet(r, 31, c);
    if (in.story99) {
        orbitSet(r, 119, b);
    }
    orbitCommonRisks(r, a, b, c);
    if (in.era4) {
        orbitSet(r, 200, c / 6);
        orbitSet(r, 201, c / 4);
    }
    switch (in.quadrantRumor) {
    case 2:
        orbitSet(r, 32, b + 10);
        if (in.story99) {
            orbitSet(r, 119, b + 10);
        }
        break;
    case 6:
        orbitSet(r, 210, b);
        orbitSet(r, 41, b + 10);
        break;
    case 8:
        orbitSet(r, 200, 2 * c);
        orbitSet(r, 201, c);
        break;
    case 9:
        orbitSet(r, 200, c);
        orbitSet(r, 201, c / 2);
        break;
    default: break;
    }
    switch (in.planetRumor) {
    case 1:
    case 7:
        orbitSet(r, 32, 2 * b);
        if (in.story99) {
            orbitSet(r, 119, 2 * b);
        }
        break;
    case 2:
        orbitSet(r, 40, 2 * b);
        orbitSet(r, 15, 2 * b);
        break;
    case 3:
        orbitSet(r, 29, 2 * b);
        orbitSet(r, 27, a);
        break;
    case 4:
        orbitSet(r, 42, 2 * b);
        orbitSet(r, 15, 2 * b);
        break;
    case 5: orbitSet(r, 32, 2 * b); break;
    case 6:
        orbitSet(r, 41, 2 * b);
        orbitSet(r, 12, 2 * b);
        orbitSet(r, 210, b);
        break;
    case 13:
        orbitSet(r, 200, 2 * c);
        orbitSet(r, 201, c);
        orbitSet(r, 15, 2 * b);
        // Added after id 15 is set, so that card uses the old b. With b at 53, id 15 gets 106,
        // while a story23 of 10 sets id 115 from the raised 63, giving 126.
        b += 10;
        break;
    default: break;
    }
    switch (in.conflictType) {
    case 1: orbitSet(r, 27, 2 * b); break;
    case 2:
    case 3:
        orbitSet(r, 32, 2 * b);
        if (in.story99) {
            orbitSet(r, 119, 2 * b);
        }
        break;
    case 4: orbitSet(r, 32, 2 * b); break;
    case 7: orbitSet(r, 31, 2 * b); break;
    default: break;
    }
    if (in.story23 == 3 || in.story23 == 8) {
        orbitSet(r, 93, b);
    } else if (in.story23 == 10) {
        orbitSet(r, 115, 2 * b);
    }
    return {a, b, c};
}

// Uses the blockade rows with no planet bonus on any band, so before the rumors the three weights
// are exactly those of the table.
Deck orbitBlockadeRisk(const Inputs& in, KVEWeightedRoller* r)
{
    // Gov and military are averaged, rounding down, and the result is held at 1 or more.
    const OrbitRiskRow row = orbitLawRiskRow(std::max((in.gov + in.military) / 2, 1), true);
    const int a = row.a;
    int b = row.b;
    const int c = row.c;
    orbitSet(r, 34, b);
    orbitSet(r, 36, b);
    if (orbitFaction(in) != 0) {
        orbitSet(r, 123, b);
    }
    orbitSet(r, 37, a);
    if (in.story99) {
        orbitSet(r, 119, a);
    }
    orbitSet(r, 117, b);
    orbitCommonRisks(r, a, b, c);
    if (in.era4) {
        orbitSet(r, 200, c / 6);
        orbitSet(r, 201, c / 4);
    }
    // Sets id 37 and, under story99, gives id 119 the same weight, so a step that calls this keeps
    // the two level.
    const auto military = [&](int weight) {
        orbitSet(r, 37, weight);
        if (in.story99) {
            orbitSet(r, 119, weight);
        }
    };
    switch (in.quadrantRumor) {
    case 1: orbitSet(r, 34, b + 15); break;
    case 2:
        military(a + 10);
        orbitSet(r, 117, b + 10);
        break;
    case 3:
        orbitSet(r, 42, b + 10);
        orbitSet(r, 15, b + 10);
        break;
    case 6:
        orbitSet(r, 41, b + 10);
        orbitSet(r, 210, b);
        break;
    case 7:
        // Takes id 34 out, but only for now: planet rumor 3 comes later and puts it back at 2 * b.
        orbitSet(r, 34, 0);
        orbitSet(r, 115, 2 * a);
        military(a / 2);
        orbitSet(r, 117, a / 2);
        break;
    case 8:
        orbitSet(r, 200, 2 * c);
        orbitSet(r, 201, c / 2);
        break;
    case 9:
        orbitSet(r, 200, c / 2);
        orbitSet(r, 201, c / 4);
        break;
    default: break;
    }
    switch (in.planetRumor) {
    case 1:
    case 7:
        military(b);
        orbitSet(r, 117, b + 10);
        break;
    case 2:
        orbitSet(r, 40, b);
        orbitSet(r, 15, 2 * c);
        break;
    case 3: orbitSet(r, 34, 2 * b); break;
    case 4:
        orbitSet(r, 42, 3 * b);
        orbitSet(r, 15, 2 * b);
        break;
    case 5:
        military(a + 20);
        orbitSet(r, 117, b + 20);
        break;
    case 6:
        orbitSet(r, 41, b + 10);
        orbitSet(r, 12, 2 * c);
        orbitSet(r, 210, b);
        break;
    case 13:
        orbitSet(r, 200, 2 * c);
        orbitSet(r, 201, c);
        orbitSet(r, 15, 2 * b);
        // Too late for id 15 just above, but in time for the conflict and story cards and the
        // returned medium band.
        b += 10;
        break;
    default: break;
    }
    switch (in.conflictType) {
    case 1:
    case 2: military(2 * b); break;
    case 3:
    case 7: orbitSet(r, 36, 2 * b); break;
    case 4: orbitSet(r, 37, 2 * b); break;
    default: break;
    }
    if (in.story23 == 3 || in.story23 == 8) {
        orbitSet(r, 93, b);
    }
    return {a, b, c};
}

// All three bands are fixed once computed, so no rumor moves the odds text for salvage; rumors
// change only single cards.
Deck orbitSalvageRisk(const Inputs& in, KVEWeightedRoller* r)
{
    const OrbitRiskRow row = orbitRiskRow((2 * in.size + in.law + in.military) / 2);
    const int a = row.a + 2 * in.atmosphere;
    const int b = row.b + 2 * in.econ;
    const int c = row.c;
    // Stands in for orbitCommonRisks, which this fill does not call: ids 13 to 17 get the same
    // weights as there, while 3, 4, 10, 11 and 12 are left out.
    const int first[][2] = {{65, a},  {82, b},  {62, a + 10}, {63, b}, {64, c}, {13, a + 20}, {14, b},
                            {15, c},  {16, c},  {17, b},      {9, a + 10}, {83, a}, {81, a}, {52, a},
                            {68, b},  {70, a},  {69, a},      {42, a}, {54, a}, {50, a}, {53, a},
                            {55, a},  {66, a},  {84, a},      {85, a}, {41, b}, {61, b}, {105, a}};
    for (const auto& entry : first) {
        orbitSet(r, entry[0], entry[1]);
    }
    // Salvage adds ids 203 and 204 to the era4 pair. With c at 20, the weights are 3, 5, 3 and 5.
    if (in.era4) {
        orbitSet(r, 200, c / 6);
        orbitSet(r, 201, c / 4);
        orbitSet(r, 203, c / 6);
        orbitSet(r, 204, c / 4);
    }
    switch (in.quadrantRumor) {
    case 1:
        orbitSet(r, 19, b + 10);
        orbitSet(r, 64, b + 10);
        break;
    case 3:
        orbitSet(r, 42, b + 10);
        orbitSet(r, 15, b + 10);
        orbitSet(r, 41, b + 10);
        break;
    case 6:
        orbitSet(r, 41, 2 * b);
        orbitSet(r, 210, b);
        orbitSet(r, 16, 2 * c);
        break;
    case 7:
        orbitSet(r, 19, 0);
        orbitSet(r, 115, c);
        break;
    // With c at 20 this lifts ids 200, 201, 203 and 204 to 40, 20, 80 and 40, so the two salvage
    // ids rise twice as far as the others.
    case 8:
        orbitSet(r, 200, 2 * c);
        orbitSet(r, 201, c);
        orbitSet(r, 203, 4 * c);
        orbitSet(r, 204, 2 * c);
        break;
    case 9:
        orbitSet(r, 200, c);
        orbitSet(r, 201, c / 2);
        orbitSet(r, 203, 2 * c);
        orbitSet(r, 204, c);
        break;
    default: break;
    }
    switch (in.planetRumor) {
    case 8:
        orbitSet(r, 86, b);
        orbitSet(r, 87, b);
        orbitSet(r, 88, b);
        break;
    case 9:
        orbitSet(r, 86, b);
        orbitSet(r, 92, b);
        // Id 93 depends on story8019 here, whereas the other three risk decks tie it to story23.
        if (in.story8019) {
            orbitSet(r, 93, b);
        }
        break;
    case 10:
        orbitSet(r, 86, b);
        orbitSet(r, 97, b);
        orbitSet(r, 96, b);
        break;
    case 11:
        orbitSet(r, 101, b);
        orbitSet(r, 102, b);
        orbitSet(r, 87, b);
        break;
    case 12:
        orbitSet(r, 86, b);
        orbitSet(r, 106, b);
        orbitSet(r, 105, b);
        break;
    default: break;
    }
    switch (in.conflictType) {
    case 1:
    case 2: orbitSet(r, 46, b); break;
    case 3:
    case 4: orbitSet(r, 46, c); break;
    case 7: orbitSet(r, 21, b); break;
    default: break;
    }
    return {a, b, c};
}

// Turns the three bands into percentages. They describe the bands returned by a fill, not the
// chance of drawing a given card, because single card weights are never read. The format must
// consume exactly three ints.
std::string orbitOddsText(const char* format, const Deck& d)
{
    // A band can be negative, as when R has no floor; counted as it is, it would shrink the total
    // and push the other shares too high.
    const int x = std::max(d.first, 0);
    const int y = std::max(d.second, 0);
    const int z = std::max(d.third, 0);
    const int total = x + y + z;
    const auto share = [total](int v) {
        // Each share is cut down on its own, so the three may add up to less than 100: bands 40,
        // 33 and 17 give 44, 36 and 18. A total of zero yields three zeros instead of a division
        // by zero.
        return total > 0 ? static_cast<int>(static_cast<float>(v) / static_cast<float>(total) * 100.0f) : 0;
    };
    // Holds both formats used here with room to spare, and snprintf would cut a longer text rather
    // than overrun the buffer.
    char text[128];
    std::snprintf(text, sizeof text, format, share(x), share(y), share(z));
    return text;
}

}  // namespace

namespace orbitdraws {

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* operationName(int type)
{
    switch (type) {
    case kPatrol: return "Patrolling";
    case kSpy: return "Spying";
    case kBlockade: return "Blockading";
    case kSalvage: return "Salvaging";
    default: return "UNKNOWN";
    }
}

const char* operationNameLower(int type)
{
    switch (type) {
    case kPatrol: return "patrolling";
    case kSpy: return "spying";
    case kBlockade: return "blockading";
    case kSalvage: return "salvaging";
    default: return "UNKNOWN";
    }
}

// An unknown type gives -1, so callers must test for it before using the result as an id;
// secondMissionActionId does the same.
int firstMissionActionId(int type)
{
    switch (type) {
    case kPatrol: return 10;
    case kSpy: return 11;
    case kBlockade: return 12;
    case kSalvage: return 22;
    default: return -1;
    }
}

int secondMissionActionId(int type)
{
    switch (type) {
    case kPatrol: return 19;
    case kSpy: return 21;
    case kBlockade: return 20;
    case kSalvage: return 23;
    default: return -1;
    }
}

// There is no failure value here: patrol has no case of its own and shares 55 with any unknown
// type.
int talentAction(int type)
{
    switch (type) {
    case kSpy: return 53;
    case kBlockade: return 57;
    case kSalvage: return 101;
    default: return 55;
    }
}

// Blockade is the default, so an unknown type gets its topic as well; drawCaption falls back the
// same way.
int barkTopic(int type)
{
    switch (type) {
    case kPatrol: return 11;
    case kSpy: return 9;
    case kSalvage: return 14;
    default: return 10;
    }
}

const char* drawCaption(int type)
{
    switch (type) {
    case kPatrol: return "btn_text_patrol";
    case kSpy: return "btn_text_spy";
    case kSalvage: return "btn_text_salvage";
    default: return "btn_text_blockade";
    }
}

// The roller stays the caller's and must be a valid pointer for the four known types. Nothing here
// empties it, so ids it already held and this fill does not set remain in the deck.
Deck fillRewardDeck(int type, const Inputs& in, KVEWeightedRoller* roller)
{
    switch (type) {
    case kPatrol: return orbitPatrolReward(in, roller);
    case kSpy: return orbitSpyReward(in, roller);
    case kBlockade: return orbitBlockadeReward(in, roller);
    case kSalvage: return orbitSalvageReward(in, roller);
    default: return {};
    }
}

Deck fillRiskDeck(int type, const Inputs& in, KVEWeightedRoller* roller)
{
    switch (type) {
    case kPatrol: return orbitPatrolRisk(in, roller);
    case kSpy: return orbitSpyRisk(in, roller);
    case kBlockade: return orbitBlockadeRisk(in, roller);
    case kSalvage: return orbitSalvageRisk(in, roller);
    // An unknown type leaves the roller untouched.
    default: return {};
    }
}

// Each doubled percent sign prints as one; the three plain %d slots take first, second and third
// in that order.
std::string rewardOddsText(const Deck& deck) { return orbitOddsText(" %d%% Common / %d%% Good / %d%% Rare Reward", deck); }

std::string riskOddsText(const Deck& deck) { return orbitOddsText("%d%% Low / %d%% Medium / %d%% Max Risk", deck); }

// Weight of an extra risk card, from planet ratings less a player attribute where one applies. The
// floor keeps the card in play however strong that attribute is.
int fifthRiskWeight(int type, const Inputs& in)
{
    switch (type) {
    // Lax law raises the patrol risk, while strict law raises it for spying. Starport 3, law 2 and
    // charisma 20 give 5 * 19 - 20 = 75; starport 2 with law 10 gives at most 10 and is lifted to
    // 40.
    case kPatrol: return std::max(5 * (in.starport + 2 * (10 - in.law)) - in.charisma, 40);
    case kSpy: return std::max(5 * (in.military + 2 * in.law) - in.wisdom, 40);
    case kBlockade: return std::max(10 * in.military - in.resilience + in.gov, 40);
    // No player attribute lowers this one, and its floor is 50 instead of 40.
    case kSalvage: return std::max(5 * (in.atmosphere + 2 * in.danger), 50);
    default: return 0;
    }
}

// The floor of 30 applies to the job skill before multiplying, so the first three operations never
// go below 90; a skill of 45 gives 135.
int fifthRewardWeight(int type, const Inputs& in)
{
    switch (type) {
    case kPatrol: return 3 * std::max(in.jobTactics, 30);
    case kSpy: return 3 * std::max(in.jobElectronics, 30);
    case kBlockade: return 3 * std::max(in.jobIntimidate, 30);
    // Blends two skills, and only the electronics part has a floor: tactics 12 and electronics 20
    // give 12 + 60 = 72.
    case kSalvage: return in.jobTactics + 2 * std::max(in.jobElectronics, 30);
    default: return 0;
    }
}

// Picks 76 when the rumor has at least 260 turns left, and 77 when it ends sooner or is already
// over. At turn 1000, an ending of 1260 gives 76 and 1259 gives 77.
int quarantineCard(int rumorTurnEnding, int turn) { return rumorTurnEnding >= turn + 260 ? 76 : 77; }

}  // namespace orbitdraws
