#pragma once

#include <string>
#include <vector>

// Prices, times and pay rules of the landed services (repair, doctor, spice
// leave, wages), without a screen or a save: the hub reads the save into
// these inputs, shows what they answer and charges exactly that.

// A contact's and a talent's discounts together, held to 0..100 percent.
int zoneClampDiscount(int percent);
// What a service costs after its discounts: never below 0 and never above
// the full price. The status shows and the action charges this one figure.
int zoneDiscountedPrice(int total, int discountPercent);
// The healing and spice leave bills after their discounts: the full price
// times the share left, (100 - discount) / 100, in floats and truncated, so a
// few bills come one credit below the exact share. Never below 0 and never
// above the full price.
int zoneHealingPrice(int total, int discountPercent);

// ---- Repair ----
// The hull's damage in percent of its maximum (truncated); 0 for a hull
// without a maximum. A small craft's hull reads by it too: its maximum less
// the damage it took.
int zoneHullDamagePercent(int hull, int hullMax);
// A hull or compartment item: install cost x damage / 1000.
int zoneRepairItemCost(int installCost, int damagePercent);
// A small craft: its maintenance points at their price, plus its damage at
// the repair price but never more than the craft itself costs.
int zoneCraftRepairCost(int maintenance, int maintCost, int damage, int repairCost, int craftCost);
enum class KVRepairItemKind { Hull, Compartment, Craft };
// Turns an item takes at a starport of the effective rating (below 1 counts
// as 1): the hull cost / (S x 16), a compartment / (S x 8), both at most 355;
// a craft / (S x 100), at most 255.
int zoneRepairItemTime(KVRepairItemKind kind, int cost, int starportRating);

// The price of buying fuel: the full price less the contact's and the
// talent's discounts together, never below 0 and never more than the full
// price.
int zoneFuelCost(int unitPrice, int amount, int discountPercent);
// The units an explicit request may buy: at most the free tank space, and
// -1 asks for all of it; never below 0.
int zoneFuelAmount(int requested, int fuel, int fuelMax);
// The index 0..10 of the price gauge for a fuel unit price.
int zoneFuelGaugeIndex(int unitPrice);

// House Zazure's starports (faction 4) mend in 80 % of the time.
bool zoneRepairsAtZazureSpeed(int factionId);
// One repair's figures, for the status and the bay that quote it and the
// action that does it: the items counted, their full and discounted price,
// and the turns the longest takes (each item held to its own kind's cap, 80 %
// of the longest in a zone of faction 4). A craft without a price is left
// out. The quote is of the items offered; the bill, the time spent and the
// log are of the items the action mended, by this same function.
struct KVRepairQuoteItem {
    KVRepairItemKind kind = KVRepairItemKind::Compartment;
    int cost = 0;
};
struct KVRepairQuote {
    int count = 0;
    int total = 0;
    int price = 0;
    int duration = 0;
};
KVRepairQuote zoneRepairQuote(const std::vector<KVRepairQuoteItem>& items, int discountPercent, int starportRating,
                              bool zazure);
// Whether the techs take an item on with the money in hand: the purse must be
// above what the item is charged, its price after the discount.
bool zoneRepairItemFits(int cost, int discountPercent, int money);

// ---- Doctor ----
// Credits per missing health point: 5 (10 under First Infections), 1 less
// in a populous zone (6 or more), 1 less again in a zone of faction 1 or 9.
int zoneDoctorPointPrice(bool firstInfections, int populationRating, int factionId);
// What healing a member's missing health costs at the point price: twice
// for a member who insists on the full treatment (trait 195). The rows show
// it and the bill sums it.
int zoneDoctorMemberCost(int missingHealth, int pointPrice, bool doubled);
// One wounded member as the ward sees her.
struct KVDoctorPatient {
    int health = 0;
    int maxHealth = 0;
    // Trait 195: the full treatment, at twice the price.
    bool fullTreatment = false;
};
// The order in which the ward takes the wounded: the most wounded first,
// equal health in the order given; the first as many as the supplies are
// the ones treated. Indices into the list.
std::vector<int> zoneDoctorOrder(const std::vector<KVDoctorPatient>& wounded);
// One heal of the members treated, for every screen that quotes it and the
// action that charges it: each member's share, their sum, the price after
// the discount, and the turns the heal takes (the largest missing health / 3,
// and at least one once anybody is treated).
struct KVDoctorBill {
    std::vector<int> shares;
    int count = 0;
    int total = 0;
    int price = 0;
    int turns = 0;
};
KVDoctorBill zoneDoctorBill(const std::vector<KVDoctorPatient>& treated, int pointPrice, int discountPercent);

// ---- Spice leave ----
// The spice line under which crew want leave: E x 15.
int zoneSpiceLine(int spiceRating);
// The line one member's leave can raise her to: the hall's line, or her own
// Morale maximum when that is lower. Only a member below it can gain, so only
// she is listed and spends a spice.
int zoneSpiceMemberLine(int spiceRating, int maxSpirit);
// The order in which the hall takes those wanting leave: the lowest Morale
// first, equal Morale in the order given; the first as many as the spice
// rounds are the ones who go. Indices into the list.
std::vector<int> zoneSpiceOrder(const std::vector<int>& spirits);
// The hall fee per head: 3 above 8, 2 above 5, else 1.
int zoneSpiceHallFee(int spiceRating);
// A member's leave fee: 10 when its morale is under the comfort line (80,
// or 90 in a zone of faction 3 unless its morale code is 59), plus 25 below
// 60 without the Spice Addict trait.
int zoneSpiceLeaveFee(int spirit, bool razizadZone, bool moraleCode59, bool spiceAddict);
// The base morale gain of a leave before bonuses: s = E + 1; 1 when s is 1
// or less, else (int)(s x 0.5 + d) with d drawn 1..(int)(s x 0.5).
int zoneSpiceBaseGain(int spiceRating);
// The least and the most that draw can give, as the hall tells it.
struct KVSpiceGainRange {
    int low = 1;
    int high = 1;
};
KVSpiceGainRange zoneSpiceGainRange(int spiceRating);

// ---- Wages ----
// Turns after the last payday before a member is due.
constexpr int kZonePayPeriod = 40;
// The wage of elapsed turns at the rate: payRate x (elapsed / 40) in single
// precision, truncated; 0 when not yet due.
int zoneWageDue(int payRate, int elapsedTurns);
// The pay rate after a level-up for a raise value of the member's pay
// traits (-3 the captain: 0; -2: +1 when roll0to99 is below 20; -1 and 1:
// +1; 0: +1 when roll0to99 is even; 2 and 3: + the value).
// Only the chance raises (-2 and 0) roll; the others are fixed and must not
// take a draw from the shared generator.
bool zoneRaiseRolls(int raiseValue);
int zoneRaisedPayRate(int raiseValue, int payRate, int roll0to99);
// The skill number and cap that a trait's action type trains on a level-up
// (skill 0 when the type trains none), and the log text's skill name.
struct KVSkillBonus {
    int skill = 0;
    int cap = 0;
    const char* name = "";
};
KVSkillBonus zoneLevelUpSkillBonus(int traitActionType);
// Levels a captain's log row marks: 20, 30 and 40.
bool zoneLevelIsMilestone(int level);
// "Captain", "Officer" or "Crew" by crew type, "ERROR" otherwise.
const char* zoneCrewTypeWord(int crewTypeId);

// ---- Storyteller tales ----
// The line of tale d (0..36) with its morale figure, and the legend paragraph
// that tales from 8 on carry (empty below).
std::string zoneTaleLine(int d, int figure);
std::string zoneTaleLegend(int d);

// ---- Landing effects ----
// The chance in 100 that a crew member at risk deserts: 100 - the game's
// base death chance held to 25..60, +50 in the member's own faction's zone,
// -25 under another list of military titles, and less for long service
// (served turns / 170, at most 35, after 1040 turns).
int zoneDesertionChance(int baseDeathChance, bool ownFaction, bool otherTitles, int servedTurns);
// The odds in 100 that a new arrival catches the zone's infection: 8 under
// a pox outbreak outside the wilderness, 4 under first infections, else 0.
int zoneContagionOdds(bool wilderness, int zoneRumorType);
