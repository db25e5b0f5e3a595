/*
 * Works out what a zone's services cost, how long they take and what they do: repairs, fuel, the
 * doctor, spice halls, wages, raises, desertion and contagion. The functions take plain numbers
 * and hand back results without changing any game state; the caller pays and applies them. Repair
 * and doctor bills are built item by item, summed in 64 bits, capped at INT_MAX and only then
 * discounted. Fractions of a credit are dropped.
 */
#include "rules/KVZoneServiceRules.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "rules/KVRandom.h"

int zoneClampDiscount(int percent) { return std::clamp(percent, 0, 100); }

// Takes the discount off and drops the fraction: 250 at 15 % is 212.5, so 212.
int zoneDiscountedPrice(int total, int discountPercent)
{
    if (total <= 0) {
        return 0;
    }
    const int d = zoneClampDiscount(discountPercent);
    // The product in integers, the cut in floats, as the price list has it.
    const long long product = static_cast<long long>(total) * d;
    const int price = static_cast<int>(static_cast<float>(total) - static_cast<float>(product) / 100.0f);
    // A float cannot hold every large int: 16777219 turns into 16777220. The clamp keeps such
    // rounding from charging more than the total.
    return std::clamp(price, 0, total);
}

int zoneHealingPrice(int total, int discountPercent)
{
    if (total <= 0) {
        return 0;
    }
    const int d = zoneClampDiscount(discountPercent);
    // Without a discount the total skips the float step and comes back exact.
    if (d == 0) {
        return total;
    }
    const float share = static_cast<float>(100 - d) / 100.0f;
    return std::clamp(static_cast<int>(share * static_cast<float>(total)), 0, total);
}

// Rounds down, so 1 point lost of 300 reads 0. A hull below 0 counts as 0, which keeps the result
// at 100 or less.
int zoneHullDamagePercent(int hull, int hullMax)
{
    if (hullMax <= 0 || hull >= hullMax) {
        return 0;
    }
    // In whole numbers: a share worked in floats reads a point low for some
    // hulls (48 of 120 lost as 39 %).
    const long long lost = static_cast<long long>(hullMax) - std::max(hull, 0);
    return static_cast<int>(lost * 100 / hullMax);
}

// Full damage costs a tenth of the install cost, and less damage its share of that: 5000 at 40 %
// is 200. Small jobs can come out at 0.
int zoneRepairItemCost(int installCost, int damagePercent)
{
    if (installCost <= 0 || damagePercent <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<long long>(installCost) * damagePercent / 1000);
}

// The cap at craftCost holds for the mending alone; upkeep is added on top. With 3 points of
// upkeep at 20, 50 damage at 30 and a craft worth 1000, the bill is 60 + 1000 = 1060.
int zoneCraftRepairCost(int maintenance, int maintCost, int damage, int repairCost, int craftCost)
{
    // Products of prices and points stay within the int range.
    const long long upkeep = static_cast<long long>(std::max(maintenance, 0)) * std::max(maintCost, 0);
    const long long mend = std::min(static_cast<long long>(std::max(damage, 0)) * std::max(repairCost, 0),
                                    static_cast<long long>(std::max(craftCost, 0)));
    return static_cast<int>(std::min<long long>(upkeep + mend, INT_MAX));
}

// A better starport works faster. Cost 3200 at rating 5 takes 40 for a hull, 80 for a compartment
// and 6 for a craft. A rating below 1 counts as 1, which also avoids a division by zero.
int zoneRepairItemTime(KVRepairItemKind kind, int cost, int starportRating)
{
    const int s = std::max(starportRating, 1);
    switch (kind) {
    case KVRepairItemKind::Hull: return std::min(cost / (s * 16), 355);
    case KVRepairItemKind::Compartment: return std::min(cost / (s * 8), 355);
    case KVRepairItemKind::Craft: return std::min(cost / (s * 100), 255);
    }
    return 0;
}

int zoneFuelCost(int unitPrice, int amount, int discountPercent)
{
    const int full = std::max(0, unitPrice) * std::max(0, amount);
    const int discount = std::clamp(discountPercent, 0, 100);
    const int cost = static_cast<int>(static_cast<float>(full) -
                                      static_cast<float>(full) * static_cast<float>(discount) / 100.0f);
    return std::clamp(cost, 0, full);
}

// A negative request means fill the tank. Other requests are cut to the free room, which is 0 for
// a full tank.
int zoneFuelAmount(int requested, int fuel, int fuelMax)
{
    const int free = std::max(0, fuelMax - fuel);
    if (requested < 0) {
        return free;
    }
    return std::min(requested, free);
}

// The cheaper the fuel, the higher the index. The bands shift q by a different step, so the index
// jumps in the middle: price 12 gives 7, 13 to 15 give 5, and 16 gives 3. From 28 up, q - 1 falls
// to -1 and the clamp makes it 0.
int zoneFuelGaugeIndex(int unitPrice)
{
    const int q = (30 - std::min(unitPrice, 30)) / 3;
    int index = 0;
    if (unitPrice <= 3) {
        index = 10;
    } else if (unitPrice <= 12) {
        index = q + 1;
    } else if (unitPrice <= 15) {
        index = q;
    } else {
        index = q - 1;
    }
    return std::clamp(index, 0, 10);
}

bool zoneRepairsAtZazureSpeed(int factionId) { return factionId == 4; }

KVRepairQuote zoneRepairQuote(const std::vector<KVRepairQuoteItem>& items, int discountPercent, int starportRating,
                              bool zazure)
{
    KVRepairQuote quote;
    long long total = 0;
    for (const KVRepairQuoteItem& item : items) {
        // Only a craft is dropped for having no cost; a hull or compartment that costs 0 still
        // counts as a job.
        if (item.kind == KVRepairItemKind::Craft && item.cost <= 0) {
            continue;
        }
        ++quote.count;
        const int cost = std::max(0, item.cost);
        total += cost;
        // The jobs run side by side: the longest sets the time, each job held
        // to its own kind's cap.
        quote.duration = std::max(quote.duration, zoneRepairItemTime(item.kind, cost, starportRating));
    }
    quote.total = static_cast<int>(std::min<long long>(total, INT_MAX));
    quote.price = zoneDiscountedPrice(quote.total, discountPercent);
    // Shortens the longest job after its cap, so a capped 355 becomes 284.
    if (zazure) {
        quote.duration = static_cast<int>(static_cast<float>(quote.duration) * 0.8f);
    }
    return quote;
}

// The price must be below the money, not equal to it: a job of 100 at 10 % off needs 91 credits.
bool zoneRepairItemFits(int cost, int discountPercent, int money)
{
    return zoneDiscountedPrice(cost, discountPercent) < money;
}

// Ranges from 3 to 10 credits a point, since both reductions can apply together.
int zoneDoctorPointPrice(bool firstInfections, int populationRating, int factionId)
{
    int p = firstInfections ? 10 : 5;
    if (populationRating >= 6) {
        --p;
    }
    if (factionId == 1 || factionId == 9) {
        --p;
    }
    return p;
}

int zoneDoctorMemberCost(int missingHealth, int pointPrice, bool doubled)
{
    if (missingHealth <= 0 || pointPrice <= 0) {
        return 0;
    }
    return missingHealth * pointPrice * (doubled ? 2 : 1);
}

// Returns positions in wounded, weakest first. The stable sort keeps ties in their given order:
// healths 7, 3, 7 give 1, 0, 2.
std::vector<int> zoneDoctorOrder(const std::vector<KVDoctorPatient>& wounded)
{
    std::vector<int> order(wounded.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&wounded](int a, int b) { return wounded[a].health < wounded[b].health; });
    return order;
}

KVDoctorBill zoneDoctorBill(const std::vector<KVDoctorPatient>& treated, int pointPrice, int discountPercent)
{
    KVDoctorBill bill;
    long long total = 0;
    for (const KVDoctorPatient& p : treated) {
        const int missing = std::max(0, p.maxHealth - p.health);
        const int share = zoneDoctorMemberCost(missing, pointPrice, p.fullTreatment);
        // Pushed before the check for missing health, so shares has one entry per patient, in the
        // order of treated, with 0 for the healthy. The shares are before the discount, which is
        // taken once from the total.
        bill.shares.push_back(share);
        if (missing <= 0) {
            continue;
        }
        ++bill.count;
        total += share;
        // Patients are treated side by side, so the worst one sets the stay: 10 points missing
        // take 3 turns.
        bill.turns = std::max(bill.turns, missing / 3);
    }
    // A visit to the ward is never shorter than the turn it is made in.
    if (bill.count > 0) {
        bill.turns = std::max(bill.turns, 1);
    }
    bill.total = static_cast<int>(std::min<long long>(total, INT_MAX));
    bill.price = zoneHealingPrice(bill.total, discountPercent);
    return bill;
}

int zoneSpiceLine(int spiceRating) { return spiceRating * 15; }

int zoneSpiceMemberLine(int spiceRating, int maxSpirit) { return std::min(zoneSpiceLine(spiceRating), maxSpirit); }

std::vector<int> zoneSpiceOrder(const std::vector<int>& spirits)
{
    std::vector<int> order(spirits.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&spirits](int a, int b) { return spirits[a] < spirits[b]; });
    return order;
}

int zoneSpiceHallFee(int spiceRating)
{
    if (spiceRating > 8) {
        return 3;
    }
    return spiceRating > 5 ? 2 : 1;
}

// The 60 line lies below both comfort lines, so the 25 always comes on top of the 10: spirit 50
// pays 35, or 10 for an addict. Spirit 85 pays only where comfort is 90.
int zoneSpiceLeaveFee(int spirit, bool razizadZone, bool moraleCode59, bool spiceAddict)
{
    const int comfort = razizadZone && !moraleCode59 ? 90 : 80;
    int fee = spirit < comfort ? 10 : 0;
    if (spirit < 60 && !spiceAddict) {
        fee += 25;
    }
    return fee;
}

// Half of the rating plus one, and a die of that half on top; the fraction is cut after adding.
// Rating 6 gives 3.5 plus a die of 3. Rating 0 or less gives 1 without drawing from the generator.
int zoneSpiceBaseGain(int spiceRating)
{
    const int s = spiceRating + 1;
    if (s <= 1) {
        return 1;
    }
    const int h = static_cast<int>(s * 0.5f);
    const int d = h > 0 ? rollDie(h) : 0;
    return static_cast<int>(s * 0.5f + d);
}

// The span of zoneSpiceBaseGain for a die of 1 to h, found without a roll: rating 6 gives 4 to 6.
// The two formulas have to change together.
KVSpiceGainRange zoneSpiceGainRange(int spiceRating)
{
    const int s = spiceRating + 1;
    if (s <= 1) {
        return {};
    }
    const int h = static_cast<int>(s * 0.5f);
    return {static_cast<int>(s * 0.5f + 1), static_cast<int>(s * 0.5f + h)};
}

// Nothing is due up to and including one full pay period. After that the whole elapsed time is
// paid, not just the excess: a rate of 10 over one and a half periods gives 15.
int zoneWageDue(int payRate, int elapsedTurns)
{
    if (elapsedTurns <= kZonePayPeriod || payRate <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<float>(payRate) *
                            (static_cast<float>(elapsedTurns) / static_cast<float>(kZonePayPeriod)));
}

// Names the raise values for which zoneRaisedPayRate looks at its roll, so the two have to stay in
// step.
bool zoneRaiseRolls(int raiseValue)
{
    return raiseValue == -2 || raiseValue == 0;
}

// The raise value is a code, not always an amount: -3 stops the pay, -2 adds 1 on rolls 0 to 19,
// and 0 adds 1 on an even roll. Only 1, 2 and 3 add themselves.
int zoneRaisedPayRate(int raiseValue, int payRate, int roll0to99)
{
    switch (raiseValue) {
    case -3: return 0;
    case -2: return roll0to99 < 20 ? payRate + 1 : payRate;
    case -1:
    case 1: return payRate + 1;
    case 0: return roll0to99 % 2 == 0 ? payRate + 1 : payRate;
    case 2:
    case 3: return payRate + raiseValue;
    default: return payRate;
    }
}

KVSkillBonus zoneLevelUpSkillBonus(int traitActionType)
{
    // Skill numbers: 4 evasion, 5 tactics, 6 stealth, 7 pilot, 9 gunnery,
    // 10 repair, 11 electronics, 12 navigation, 13 doctor, 14 command,
    // 15 negotiate, 16 intimidate, 17 explorer.
    switch (traitActionType) {
    case 2: return {7, 12, "Pilot"};
    case 3: return {11, 12, "Electronics"};
    case 4: return {12, 12, "Navigation"};
    case 5: return {5, 12, "Tactics"};
    case 6: return {10, 12, "Repair"};
    case 7: return {14, 12, "Command"};
    case 8: return {13, 12, "Doctor"};
    case 9: return {16, 12, "Intimidate"};
    case 24: return {15, 12, "Negotiate"};
    case 25: return {6, 12, "Stealth"};
    case 26: return {17, 12, "Explore"};
    case 98: return {4, 8, "Evasion"};
    case 115: return {9, 12, "Gunnery"};
    default: return {};
    }
}

bool zoneLevelIsMilestone(int level) { return level == 20 || level == 30 || level == 40; }

const char* zoneCrewTypeWord(int crewTypeId)
{
    switch (crewTypeId) {
    case 1: return "Captain";
    case 2: return "Officer";
    case 3: return "Crew";
    default: return "ERROR";
    }
}

// The clamp holds the base chance alone, so the result can run from -35 to 110. A base death
// chance of 30 gives 60, own faction makes it 110, and 1700 turns served take off 10.
int zoneDesertionChance(int baseDeathChance, bool ownFaction, bool otherTitles, int servedTurns)
{
    int chance = std::clamp(100 - baseDeathChance, 25, 60);
    if (ownFaction) {
        chance += 50;
    }
    if (otherTitles) {
        chance -= 25;
    }
    if (servedTurns > 1040) {
        chance -= std::min(servedTurns / 170, 35);
    }
    return chance;
}

// Wilderness shields only from the Crimson Pox Outbreak (16); First Infections (15) give 4 there
// as well.
int zoneContagionOdds(bool wilderness, int zoneRumorType)
{
    if (zoneRumorType == 16) {
        return wilderness ? 0 : 8;
    }
    return zoneRumorType == 15 ? 4 : 0;
}
