#pragma once

#include <set>
#include <string>
#include <vector>

// The starport's component replacement without a screen: which candidates
// the list shows and in which order, what a replacement costs, whether the
// ship stays sound with it, and what an installation does to the turn, the
// upgrade queue and the crew's lockers. The screen reads the save into these
// values, shows what they answer, and its installation asks them again.
namespace replacement {

// ---- The list ----

// Filter values of the list; categories, ranges and factions have their own
// value ranges (see passes).
constexpr int kFilterClear = 0;
constexpr int kFilterExactMatch = 1;
constexpr int kFilterIgnoreMinimums = 13;
constexpr int kFilterAnyFaction = 20;
constexpr int kFilterProgression = 47;
// Marked while the list is drilled into one progression (no button).
constexpr int kFilterDrill = 48;

// Sort modes.
constexpr int kSortType = 1;
constexpr int kSortNameAZ = 2;
constexpr int kSortNameZA = 3;
constexpr int kSortPrice = 4;
constexpr int kSortMass = 5;
constexpr int kSortFaction = 7;
constexpr int kSortRange = 8;

// One candidate as the list rules see it.
struct Candidate {
    int id = 0;
    int componentType = 0;
    int subType = 0;
    int componentLevel = 0;
    int installCost = 0;
    int installValue = 0;
    int mass = 0;
    int factionId = 0;
    int minEcon = 0;
    int minMil = 0;
    int minZuza = 0;
    int holdsOfficer = 0;
    int holdsCraft = 0;
    // The mounted weapon's optimal range; 0 for a component without one.
    int weaponRange = 0;
    std::string name;
    // The display name of the candidate's progression (its subType).
    std::string progressionName;
    int listPrice() const { return installCost + installValue; }
};

struct ListContext {
    int zoneFactionId = 0;
    int econRating = 0;
    int militaryRating = 0;
    // The effective starport rating (a Starport Boom raises it).
    int starportRating = 0;
    int replacedType = 0;
    bool progressionView = true;
    int drillSubType = -1;
};

// Components that head a progression although their level is above 1, and
// those never shown as a head.
bool isExtraProgressionHead(int componentId);
bool isHiddenProgressionHead(int componentId);
// Whether a category filter value (2..7, 33, 37..39) lets the candidate
// through; false for a value that is no category.
bool isCategoryFilter(int value);
bool categoryMatches(int value, const Candidate& c);

// Whether the marked filters let the candidate through: the zone's rating
// minimums (unless 13), the progression heads in the progression view,
// Exact Match and the drill-down; categories, ranges and factions each
// combine by "or" among themselves and by "and" with the rest. A component
// of another faction than the zone's shows only under a faction filter that
// admits it.
bool passes(const Candidate& c, const std::set<int>& filters, const ListContext& context);
// Whether a comes before b in the mode. Names compare byte by byte, a
// prefix before the longer name (after it from Z to A), and every order
// ends on the id, so that it is strict; a mode without an order keeps the
// list as it stands.
bool comesBefore(const Candidate& a, const Candidate& b, int mode, bool progressionView);
// The shown list: the indices of the candidates the filters pass, in the
// mode's order.
std::vector<int> shownCandidates(const std::vector<Candidate>& all, const std::set<int>& filters,
                                 const ListContext& context, int mode);

// ---- Prices ----

// The percent an upgrade talent grants: the holder's skill + 10.
int talentPercent(int skill);
// The factor on every list price: 1 less the ally's, the Edict's and the
// talent's percents, each at least 0 and together never past 100, in single
// precision.
float priceFactor(int allyPercent, int edictPercent, int talentPercent);
// A list price at the factor, truncated, as a row shows it; never below 0.
int priceAt(int listPrice, float factor);
// What the replaced component trades for: its value x (0.35 - damage / 100)
// in single precision, truncated; 0 from 35 damage on.
int tradeInValue(int installValue, int damagePercent);
// The net price of a replacement: the list price at the factor less the
// trade-in, truncated, and never below the minimum labour of 2500.
constexpr int kMinimumLabour = 2500;
struct NetPrice {
    int price = kMinimumLabour;
    // The computed price was below the minimum.
    bool minimumLabour = true;
};
NetPrice netPrice(int listPrice, float factor, int tradeIn);
// The installation time at an Alta Mesa starport: 85 %, truncated.
int altaMesaInstallTime(int installTime);
// "5 Starport, 3 Military": the ratings the zone lacks for the candidate,
// in the order starport, economy, military; empty when none.
std::string lackingRatings(int minZuza, int minEcon, int minMil, int starportRating, int econRating,
                           int militaryRating);

// ---- The detail's rules ----

// The capacities of one component, or of the ship's sum of components.
struct Holds {
    int cargo = 0;
    int crew = 0;
    int officer = 0;
    int guest = 0;
    int prisoner = 0;
    int craft = 0;
};

struct DetailInput {
    // The old component.
    int oldType = 0;
    int oldMass = 0;
    bool oldLinkedByType = false;
    Holds oldHolds;
    // A craft docked in the old component's hangar, with its texts.
    bool dockedCraft = false;
    std::string dockedCraftName;
    std::string dockedCraftTypeName;
    // The candidate.
    int newType = 0;
    int newMass = 0;
    int newFactionId = 0;
    int minZuza = 0;
    int minEcon = 0;
    int minMil = 0;
    int installTime = 0;
    Holds newHolds;
    // The zone.
    int zoneFactionId = 0;
    int starportRating = 0;
    int econRating = 0;
    int militaryRating = 0;
    // Money and the price.
    int money = 0;
    int listPrice = 0;
    float factor = 1.0f;
    int tradeIn = 0;
    // The refitted ship: its free Mass with the old component removed, its
    // summed capacities, its type's limits and what it carries.
    int freeMass = 0;
    Holds summary;
    int cargoHolds = 0;
    int cargoAboard = 0;
    int launchBays = 0;
    int lockers = 0;
    int maxCraft = 0;
    int maxLifeSupport = 0;
    int maxOfficer = 0;
    bool isActiveShip = true;
    bool parkedInZone = false;
    int passengers = 0;
    int prisoners = 0;
    int crew = 0;
    int officers = 0;
};

// One line of the candidate's part of the detail.
enum class LineStyle { WhiteLabel, WhiteBlock, BlueBlock, RedBlock };
struct DetailLine {
    std::string text;
    LineStyle style = LineStyle::WhiteBlock;
    std::string icon;
};

struct Verdict {
    NetPrice price;
    bool allowed = true;
    std::string notice;
    bool noticeIsWarning = false;
    // The lines between the header and the purchase box, in order.
    std::vector<DetailLine> lines;
};

// The whole chain of the detail for one candidate: price, ratings, faction,
// funds, Mass, the rules that keep a ship flyable, passengers, craft, and
// the consequences of the change. The panel shows the lines and the
// purchase follows "allowed"; the installation asks again before it writes.
Verdict judgeReplacement(const DetailInput& in);

// ---- Installation ----

// The first turn of a game.
constexpr int kFirstTurn = 35;
// The ready turn of a dry-docked ship after a queued job: the job starts
// when the running queue ends (or now when idle).
int queuedReadyTurn(int readyTurn, int turn, int installTime);
// The turn after an installation done at once, never before the first.
int turnAfterInstall(int turn, int installTime);

// A weapons locker of the ship: its compartment and the weapon group it arms.
struct Locker {
    int compartmentId = 0;
    int group = 0;
};
// The weapon group the crew draw from after the replacement: the new
// locker's group (when the new component is one) or 0, raised by every other
// locker the ship keeps (the replaced compartment left out by its id).
int lockerGroupAfter(int replacedCompartmentId, bool newIsLocker, int newGroup, const std::vector<Locker>& lockers);

}  // namespace replacement
