/*
 * Builds the result card for an orbital card id, joining fixed texts and art with texts worked out
 * from the game's current state. cardForId starts from a complete error face, fills it from the
 * art tables and the fixed row when the id is known, then lets a switch replace what depends on
 * the context. The finished face goes to KVEExplorerResultModel::createCard. Lookup maps are built
 * from the constant tables on first use and then only read. The small helpers give the list of
 * valid ids and the percentages and profits that the texts quote.
 */
#include "orbitops/KVOrbitCardTable.h"

#include <array>
#include <initializer_list>
#include <map>

#include "models/crew/KVEExplorerResultModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"

namespace {

// Rows are filled by position, and title, effect and description are all plain strings, so
// swapping two of them would still compile. The pointers refer to string literals, which last as
// long as the program.
struct OrbitCardRow {
    int id;
    const char* title;
    // Handed on to the created card unchanged. The fixed rows run from -6 to 5, with 0 for the
    // "Empty" card.
    int value;
    const char* effect;
    const char* description;
};

// The fixed faces, by id; the computed ones (5, 7, 8, 16, 39, 43, 44, 45,
// 46, 88, 105, 123) are built below and only hold a place here.
const OrbitCardRow kOrbitCardRows[] = {
    {0, "Empty", 0, "Nothing here", "Flavor Desc"},
    {1, "Uncover Rumor", 2, "Learn New Rumor", "Discover traces of a rumor concerning a nearby system"},
    {2, "Uncover Contact", 3, "New Contact Introduction", "Learn identity of a Contact operating nearby"},
    {3, "Ship Encounter", -1, "Unexpected Ship", "Could be a pirate, a merchant or the local marines"},
    {4, "Ship Encounter", -4, "Powerful and unexpected Ship",
     "Our scanners failed to pick up the incoming ship until it was very close"},
    {6, "Wreck in Space", 3, "Recover Fuel, Repair Hull", "A drifting wreck still holds fuel and usable plating"},
    {9, "Distress Signal", -3, "Varied Results", "A weak distress call repeats on an old emergency band"},
    {10, "Crew Danger", -1, "10-20 Dmg to up to 5 Crew",
     "A mistake in working the complicated machinery of a Velmorran vessel injures crew"},
    {11, "Crew Danger", -2, "15-30 Dmg to up to 8 Crew", "A coolant burst sweeps through a crowded work deck"},
    {12, "Crew Danger", -4, "20-40 Dmg to up to 15 Crew", "A reactor flare scorches the crew on duty"},
    {13, "Ship Danger", -1, "10-20% Dmg to 2 Ship Components", "Micro-debris peppers the hull on a close pass"},
    {14, "Ship Danger", -3, "15-30% Dmg to 2 Ship Components", "A tumbling hulk clips the ship during the sweep"},
    {15, "Ship Danger", -5, "20-40% Dmg to 2 Ship Components", "A mine field left from an old war wakes around us"},
    {17, "Time Lost", -1, "10+ Fuel and Turns", "Traffic control holds us in a slow orbit"},
    {18, "Smugglers", 2, "+3-6 Rep and face Smuggler", "A smuggler runs dark through the patrol lanes"},
    {19, "Raiding Pirate", 3, "+3-6 Rep and face Pirate", "A pirate preys on the local shipping"},
    {20, "Ship: Explorer", 2, "Explorer ship", "An explorer ship returns from the deep systems"},
    {21, "Bounty Hunters", -1, "Bounty Hunter Ship", "Depending on your Reputation, your patrolling may be appreciated"},
    {22, "Naval Patrol", 1, "Military Ship", "Depending on your Reputation, your patrolling may be appreciated"},
    {23, "Ship: Merchants", 1, "Merchant Ship", "A merchant convoy asks for an escort"},
    {24, "Intel Leak", 1, "2-5 Intel Records", "A careless operator leaks a few records"},
    {25, "Intel Capture", 2, "4-8 Intel Records", "We catch a courier's burst transmission"},
    {26, "Intel Trove", 4, "6-12 Intel Records", "A whole archive crosses an unguarded relay"},
    {27, "Ship: Smuggler", 1, "Smuggler Ship", "A smuggler slips out of the shipping lanes"},
    {28, "Ship: Merchants", -1, "Merchant Ship", "A nervous merchant crosses our path"},
    {29, "Pirate Attack", -3, "Hostile Pirate Ship", "Pirates have marked us as prey"},
    {30, "Ship: Explorer", -1, "Encounter Explorer ship", "An explorer ship drifts too close to our sweep"},
    {31, "Ship: Bounty Hunter", -3, "Hostile Bounty Hunter", "A bounty hunter has taken a contract on us"},
    {32, "Military Patrol", -5, "Hostile Military Patrol", "The local navy hunts for spies in orbit"},
    {33, "Ship: Smuggler", 2, "Smuggler Ship", "A smuggler heavy with cargo tries to run the lanes"},
    {34, "Competitive Pirates", -2, "Hostile Pirates", "Other pirates want these lanes for themselves"},
    {35, "Ship: Explorer", -1, "Encounter Explorer", "An explorer ship wanders into the blockade"},
    {36, "Ship: Bounty Hunter", -3, "Hostile Bounty Hunter", "A bounty hunter answers the navy's call"},
    {37, "Ship: Military", -3, "Military Ship", "The navy sends a warship against the blockade"},
    {38, "Lootable Merchants", 5, "Merchant Ship", "A fat merchant hauler lumbers into the lanes"},
    {40, "Meteor Storm", -5, "Ship Dmg, 16 Crew take 20-40 Dmg", "A meteor storm sweeps the orbit"},
    {41, "Radiation Storm", -5, "20-50% Dmg to 4 Ship Components", "A radiation front burns through the shields"},
    {42, "Xeno Hive Ship", -5, "Xeno Ship Combat", "A xeno hive ship rises from the planet's shadow"},
    {47, "Distress Signal", -3, "Varied Results", "A distress call comes from the far side of the world"},
    {49, "Distress Signal", -3, "Varied Results", "A ship cries for help in the blockaded lanes"},
    {50, "Scavengers!", -2, "Crew Combat", "Scavengers claim the salvage site as theirs"},
    {51, "Reusable Parts", 3, "Repairs 20-60% on 2 Components", "The debris holds parts our engineers can use"},
    {52, "Pirate Ambush", -3, "Ship Combat", "Pirates lie in wait behind the debris"},
    {53, "Boarding Pirates", -2, "Crew Combat", "Pirates board us while we work the site"},
    {54, "Boarding Xeno", -5, "Crew Combat", "Xeno creatures crawl out of the wreck and into our airlock"},
    {55, "Running Battle", -5, "2x Crew Combat",
     "Double-stacked Crew combat against Pirates, salvage team is caught deep in enemy territory"},
    {56, "Conflict Intel", 1, "3-6 Intel Records", "The wreck's data cores hold war records"},
    {57, "Conflict Intel", 2, "4-8 Intel Records", "A fallen warship's logs survive the blast"},
    {58, "Salvage", 2, "5-10K Credits", "The site yields a fair haul of scrap"},
    {59, "Valuable Salvage", 3, "10-30K Credits", "Precious alloys glint among the debris"},
    {60, "Rich Salvage", 5, "25-50K Credits", "An untouched cargo section drifts free"},
    {61, "Unavoidable Fatality", -5, "Death among Crew", "Salvage accident causes an immediate and unavoidable fatality"},
    {62, "Spacewalking Danger", -1, "20-30 Dmg to up to 6 Crew", "A tether snaps during a spacewalk"},
    {63, "Spacewalking Danger", -3, "30-40 Dmg to up to 6 Crew", "Sharp debris tears through the suits"},
    {64, "Spacewalking Danger", -5, "40-60 Dmg to up to 8 Crew", "A hull section collapses on the work team"},
    {65, "Orbital Delays", -3, "30+ Fuel and Turns", "The site drifts and must be chased for days"},
    {66, "Xeno Assault", -5, "2x Crew Combat",
     "Double-stacked crew combat against Xeno, salvage team can recover artifact stash"},
    {67, "Rare Goods Stash", 5, "6-14 Rare Trade Goods", "A hidden hold full of rare trade goods"},
    {68, "Rich Pirates", -1, "Ship Combat", "Pirates loaded with loot turn to fight"},
    {69, "Hunted", -3, "Ship Combat", "A hunter has followed our drive trail"},
    {70, "Military Patrol", -2, "Ship Combat", "The navy takes our salvage for looting"},
    {71, "Relic Armor", 5, "Crew Armor", "An armoured suit survives in a sealed locker"},
    {72, "Gear Recovery", 3, "Crew Gear", "Useful gear floats in a burst storeroom"},
    {73, "Relic Gear", 4, "Crew Gear", "Old gear of fine make lies in the wreck"},
    {74, "Weapon Recovered", 3, "Crew Weapon", "A weapon rack survived the blast"},
    {75, "Antique Weapon", 4, "Crew Weapon", "A finely made antique weapon is found"},
    {76, "Weaken Quarantine", 5, "Reduce Rumor Length", "Our patrol keeps plague ships from the world"},
    {77, "Break Quarantine", 5, "End Quarantine Rumor", "Our patrol ends the quarantine's worst dangers"},
    {78, "Foreign Contact", 4, "New Contact Introduction", "Learn identity of a Contact from another faction"},
    {79, "Cached Records", 4, "26-36 Refined Resources", "A supply cache floats in a sealed bay"},
    {80, "Astounding Discovery", 4, "+24-50 XP for 10 Crew", "The site teaches the crew more than they hoped"},
    {81, "Difficult Passage", -3, "Burn Extra Fuel and Time", "The way into the site is long and tangled"},
    {82, "Devious Spies", -4, "20-40 Rep Lost", "Faction Spies damage Contact Influence in the Quadrant"},
    {83, "Assassins", -5, "Contact Killed", "Faction assassins plot to kill a Contact in the Quadrant"},
    {84, "Orbital Raiders!", -5, "Fight to defend cargo hold", "Raiders board us for our hold"},
    {85, "Pirate Hoard", -3, "Cargo Stash", "Pirates guard a hoard in the wreck"},
    {86, "Reduced Duration", -1, "Advances Orbital Rumor", "Orbital event draws closer to completion"},
    {87, "Xeno Infection", -5, "Negative Crew Trait", "A xeno spore takes hold in a crew member"},
    {89, "Trait Repair", 5, "Possible Trait Repair", "May recondition a negative Trait from one character"},
    {90, "Zozovir Medical Bays", 5, "6-14 Zozovir Medical Bays", "Intact medical bays wait to be carried off"},
    {91, "Advanced Medical Cache", 4, "24-40 Medical Supplies", "A cache of advanced medical supplies"},
    {92, "Infected Scavengers", -5, "Crew Trait", "Scavengers carry an infection aboard"},
    {93, "Infectious Exposure", -5, "Negative Plague Trait", "Exposed crew member gains Plague Trait"},
    {94, "Conflict Intel", 5, "5-12 Intel Records", "A military orbital's archive is still readable"},
    {95, "Shipyard Parts", 4, "Cargo Stash", "Shipyard parts fill a forgotten depot"},
    {96, "Military Sweepers", -5, "Crew Combat", "Marines sweep the orbital for intruders"},
    {97, "Pirate Hideout", -4, "Crew Combat", "Pirates have made the wreck their den"},
    {98, "Contact Rescue", 5, "New  Contact", "Create new Contact with strong starting Reputation"},
    {99, "High-Yield Delivery", 4, "Cargo Mission Offered", "The builders need a fast delivery"},
    {100, "Emergency Refueling", -1, "Spend Fuel to Gain 20-30 Rep", "Avoiding major Reputation loss requires fuel reserves"},
    {101, "Tragic Event", -5, "Negative Trait Mutation", "A disaster leaves its mark on a crew member"},
    {102, "Debris Field", -5, "40-60% Dmg to 3 Ship Components", "The ship drifts into a dense debris field"},
    {103, "Influence Boosted", 4, "10-20 Influence Gained", "Our help wins the favour of local contacts"},
    {104, "Local Favor", 4, "20-40 Rep Gained", "The faction notices our help"},
    {106, "Unjust Accusations", -5, "30-60 Rep Lost", "We are blamed for the disaster"},
    {107, "Fuel Harvest", 3, "Water-Fuel", "Frozen water fills the tanks"},
    {108, "Impactful Expedition", 4, "Possible New Trait", "The salvage changes one of the crew"},
    {109, "Ancient Gear", 5, "Rare Crew Gear", "Ancient gear lies sealed in a vault"},
    {110, "Disaster Relief", 4, "Cargo Mission Offered", "The stricken world needs supplies"},
    {111, "Spy War Leak", 4, "10-20K Credits", "Cracking a critical commercial transmission exposes a major score"},
    {112, "Trade Ban Coercion", 3, "8-16K Credits", "Merchants pay to pass the trade ban"},
    {113, "Trade War Bribery", 4, "10-20K Credits", "Both sides of the trade war pay for our silence"},
    {114, "Rare Trade Loot", 3, "4-8 Rare Trade Goods", "A hidden hold full of rare trade goods"},
    {115, "Voveruzi Pirate", 3, "+4-8 Rep and face Pirate", "A Voveruzi raider stalks the lanes"},
    {116, "Bombed Salvage", 5, "20-40K Credits", "Targeted bombing creates valuable salvage"},
    {117, "Ship: Zealot", -3, "Hostile Zealot", "A zealot's ship comes to punish the blockade"},
    {118, "Coalition Patrol", 1, "Coalition Military Ship", "A coalition warship joins the patrol"},
    {119, "Coalition Patrol", -3, "Coalition Military Ship", "A coalition warship hunts intruders"},
    {120, "Stolen Cargo", 3, "15-30 Cargo", "A hauler gives up part of its cargo"},
    {121, "Corsair's Haul", 4, "25-50 Cargo", "A hauler gives up most of its cargo"},
    {122, "Rare Goods Heist", 5, "8-16 Rare Goods", "A luxury hauler's vault is ours"},
    {200, "Duvori Predator", -5, "Duvori Ship Combat", "A Duvori predator ship closes in"},
    {201, "Duvori Juggernaut", -6, "Duvori Ship Combat", "A Duvori juggernaut blots out the stars"},
    {202, "Duvori Debris Field", 4, "10-30K Credits", "Wreckage of a Duvori battle drifts in orbit"},
    {203, "Duvori Ambush", -5, "Duvori Crew Combat!", "Duvori spawn wait inside the wreck"},
    {204, "Duvori Brood", -5, "Duvori Crew Combat!",
     "An active Duvori spore pod forces a fight but the salvage team can recover artifact stash"},
    {205, "Duvori Artifact Stash", 5, "6-14 Duvori Artifacts", "Duvori artifacts lie in a broken pod"},
    {206, "Major Score", 5, "10-100K Credits", "A fortune changes hands in the dark"},
    {207, "Riches Untold", 5, "100-200K Credits", "A treasure ship's remains"},
    {208, "Spice Memories", 5, "+200-400 XP for 2 Crew", "A spice vision opens two minds"},
    {209, "Enviable Breakthrough", 5, "+100-200 XP for 2 Crew", "Two of the crew learn much in a day"},
    {210, "Horrific Storm", -5, "60-100% Dmg to 4 Ship Components", "A storm of terrible force sweeps the orbit"},
    {211, "Web of Conspiracy", 5, "Learn 4-6 Linked Rumors", "Discover traces of a conspiracy linking several Rumors"},
    {212, "Thesis Traces", 4, "4-8 Scientific Intel", "Research notes survive in a data core"},
    {213, "Scientific Lead", 5, "5-12 Scientific Intel", "A research station's findings are ours"},
    {214, "Classified Research", 5, "8-16 Scientific Intel", "Classified research falls into our hands"},
};

// One name shared by many card ids, which keeps the tables short; orbitArtIndex turns them round
// for lookup by id. The id arrays behind the lists live as long as the table entries themselves.
// Copying an entry copies only a reference to its array, so the tables should be passed by
// pointer, as they are here.
struct OrbitCardArt {
    const char* name;
    std::initializer_list<int> ids;
};

// Card 46 has no entry, because its case in cardForId uses a faction banner. Cards 7, 8, 16, 44,
// 45, 88, 105 and 123 have entries, but their cases set the image again, so a change made only
// here would not show on them.
const OrbitCardArt kOrbitCardImages[] = {
    {"icon_explorer_crewdmg_1.png", {0, 5, 43, 76, 77}},
    {"icon_explorer_crewdmg_2.png", {40, 41, 82, 89, 98}},
    {"icon_explorer_crewdmg_3.png", {61, 83, 87, 92, 93, 102, 210}},
    {"card_rumor.png", {1}},
    {"card_contact.png", {2, 78}},
    {"card_ship_random.png", {3, 4}},
    {"card_fuel.png", {6, 107}},
    {"card_reputation.png", {7, 104}},
    {"card_reputation_bad.png", {100, 106, 123}},
    {"card_extort.png", {8, 112, 113}},
    {"card_distress.png", {9, 47, 49}},
    {"card_crew_danger1.png", {10, 62}},
    {"card_crew_danger2.png", {11, 63}},
    {"card_crew_danger3.png", {12, 64}},
    {"card_ship_danger1.png", {13}},
    {"card_ship_danger2.png", {14}},
    {"card_ship_danger3.png", {15}},
    {"card_death.png", {16, 88}},
    {"card_time.png", {17, 65, 81, 86}},
    {"card_smuggler.png", {18, 27, 33}},
    {"card_smuggler_story.png", {4220}},
    {"card_pirate.png", {19, 29, 34, 52, 115}},
    {"card_explorer.png", {20, 30, 35}},
    {"card_bountyhunter.png", {21, 31, 36, 69}},
    {"card_milofficer.png", {22, 32, 37, 70, 118, 119}},
    {"card_merchant.png", {23, 28, 38}},
    {"card_zealot.png", {117}},
    {"card_xeno_ship.png", {42}},
    {"card_xeno_2_ship.png", {200, 201}},
    {"card_pirate_crew.png", {50, 53, 68, 84, 85, 97}},
    {"card_pirate_crew2.png", {55}},
    {"card_xeno.png", {54, 66}},
    {"card_xeno_2.png", {203, 204}},
    {"card_fdf_crew.png", {96}},
    {"card_intel.png", {24, 25, 26, 56, 57, 94}},
    {"card_intel_science.png", {212, 213, 214}},
    {"card_mission_orbital.png", {39}},
    {"icon_explorer_mission.png", {99, 110}},
    {"card_credits.png", {44, 45, 58, 59, 60, 111, 116, 202, 206, 207}},
    {"icon_explorer_refined.png", {51, 95, 205, 211}},
    {"card_crates_rtg.png", {67, 114, 122}},
    {"card_crates_cache.png", {79, 120, 121}},
    {"card_rtg_zozovir.png", {90}},
    {"icon_explorer_raw_3.png", {91, 208, 209}},
    {"card_armor.png", {71}},
    {"card_gear.png", {72, 73, 109}},
    {"card_weapon.png", {74, 75}},
    {"card_experience.png", {80}},
    {"card_trait.png", {108}},
    {"card_trait_bad.png", {101}},
    {"card_influence.png", {103}},
    {"card_influence_bad.png", {105}},
};

// Cards 16 and 88 are absent because their icon depends on the life saving talents and is chosen
// in cardForId. For 7, 8, 44, 45, 46, 105 and 123 the case in cardForId writes the icon itself, so
// an edit to their entries here has no effect on the card.
const OrbitCardArt kOrbitCardIcons[] = {
    {"icon_prop_duration.png", {0, 1, 2, 5, 6, 7, 9, 17, 43, 46, 47, 49, 55, 65, 76, 78, 83, 98, 109, 123, 211}},
    {"icon_prop_shipdanger.png", {3,  4,  13, 14, 15, 18, 19, 20, 21, 22, 23, 27, 28, 29,  30,  31,  32,
                                  33, 34, 35, 36, 37, 38, 40, 41, 69, 70, 102, 115, 117, 118, 119, 210}},
    {"icon_prop_danger.png", {10, 11, 12, 42, 50, 52, 53, 62, 63, 64, 200, 201}},
    {"icon_prop_battle.png", {66, 68, 84, 96, 97, 203, 204}},
    {"icon_prop_officer_danger.png", {54}},
    {"icon_prop_checkmark.png", {61}},
    {"icon_prop_credits.png", {8, 44, 45, 58, 59, 60, 111, 112, 113, 116, 120, 121, 122}},
    {"icon_prop_trade.png", {67, 114, 205, 206, 207}},
    {"icon_prop_stash.png", {79, 85, 90, 91, 95}},
    {"icon_prop_icon_contact_utr.png", {202}},
    {"icon_prop_intel.png", {24, 25, 26, 56, 57, 94}},
    {"icon_prop_intel_science.png", {212, 213, 214}},
    {"icon_prop_missions.png", {39, 99, 110}},
    {"icon_prop_repair.png", {51}},
    {"icon_prop_fuel.png", {81, 100, 107}},
    {"icon_prop_icon_contact_service_armor.png", {71}},
    {"icon_prop_icon_contact_service_gear.png", {72, 73}},
    {"icon_prop_icon_contact_service_weapon.png", {74, 75}},
    {"icon_prop_rumor.png", {77, 86}},
    {"icon_prop_xp.png", {80}},
    {"icon_prop_health.png", {208, 209}},
    {"icon_prop_rep.png", {104}},
    {"icon_prop_rep_bad.png", {82, 106}},
    {"icon_prop_influence.png", {103}},
    {"icon_prop_influence_bad.png", {105}},
    {"icon_prop_trait.png", {87, 89, 101, 108}},
    {"icon_prop_pox.png", {92, 93}},
    {"icon_prop_icon_contact_story.png", {4220}},
};

// Uses the same type as the art tables, with `name` holding the note's text instead of an image
// file. An id that is not listed gets an empty note.
const OrbitCardArt kOrbitCardNotes[] = {
    {"Increased by Salvage Bay Component", {6, 58, 59, 60}},
    {"Increased by Salvage Bay Component, causes Rep Loss", {116}},
    {"Reduced by Crew Protection Components", {10, 11, 12, 62, 63, 64}},
    {"Reduced by Ship Defense Modules", {13, 14, 15}},
    {"Improved by Signal Array Modules", {24, 25, 26, 56, 57, 94, 212, 213, 214}},
    {"No Talent can prevent this death", {61}},
};

// Serves twice: as the image of the error face, and as the fallback for a known card without an
// entry in the image table.
constexpr const char* kOrbitErrorImage = "icon_explorer_crewdmg_1.png";
// The fallback for a card without an icon entry, and also the icon that several computed faces
// name directly.
constexpr const char* kOrbitDurationIcon = "icon_prop_duration.png";

// Turns a table of name-to-ids into a map of id-to-name. Assignment is used, so if an id were
// listed under two names, the later entry in the table would win without any warning. The map
// stores the tables' pointers and does not copy the text.
std::map<int, const char*> orbitArtIndex(const OrbitCardArt* begin, const OrbitCardArt* end)
{
    std::map<int, const char*> index;
    for (const OrbitCardArt* art = begin; art != end; ++art) {
        for (int id : art->ids) {
            index[id] = art->name;
        }
    }
    return index;
}

// Uses find because the index is const, and because an unlisted id must yield the fallback and not
// a null pointer that would later be made into a string.
const char* orbitArtOf(const std::map<int, const char*>& index, int id, const char* fallback)
{
    const auto it = index.find(id);
    return it != index.end() ? it->second : fallback;
}

// Returns null for an id without a fixed row, such as 5 or 7, so the caller has to test the
// result. The pointer refers into the constant table and stays valid; nobody has to free it.
const OrbitCardRow* orbitRowOf(int id)
{
    // Built by the lambda on the first call and kept for later ones, so the table is walked once.
    // The language guarantees that this first setup runs once even if several threads call at the
    // same time.
    static const std::map<int, const OrbitCardRow*> rows = [] {
        std::map<int, const OrbitCardRow*> byId;
        for (const OrbitCardRow& row : kOrbitCardRows) {
            byId[row.id] = &row;
        }
        return byId;
    }();
    const auto it = rows.find(id);
    return it != rows.end() ? it->second : nullptr;
}

// The working copy of a card while it is being put together. It holds strings, not pointers,
// because many texts are formatted on the spot. The order of the fields is the order of the braced
// lists in cardForId, where image, icon, note and description are neighbours of the same type: a
// swapped pair compiles and shows up only on screen.
struct OrbitFace {
    int id;
    std::string title;
    int value;
    std::string effect;
    std::string image;
    std::string icon;
    std::string note;
    std::string description;
};

}  // namespace

namespace orbitcards {

// The ranges leave out 48 and 124 to 199, so those ids end up as the error card. The computed
// cards count as cards although they have no fixed row. An id added to the tables must also fall
// within these ranges, or cardForId will never look it up.
bool isCard(int cardId)
{
    return (cardId >= 0 && cardId <= 47) || (cardId >= 49 && cardId <= 123) || (cardId >= 200 && cardId <= 214) ||
           cardId == kPinnedSmuggler;
}

// Gives the ids in rising order from the ranges, 48 + 75 + 15 of them, and the pinned smuggler
// last.
std::vector<int> allCardIds()
{
    std::vector<int> ids;
    // The bound repeats the end of the last range in isCard. If that range grows, this has to grow
    // with it, or the new cards will be missing from the list.
    for (int id = 0; id <= 214; ++id) {
        if (isCard(id)) {
            ids.push_back(id);
        }
    }
    // Added by name, just as isCard tests it apart from the ranges.
    ids.push_back(kPinnedSmuggler);
    return ids;
}

// A step value of 0 gives 20 percent, 50 gives 60 and 100 gives 100. The fraction is cut off, so
// 33 gives 46 and not 46.4. Nothing is clamped here: the result stays within 20 to 100 only for
// step values from 0 to 100.
int missionSuccessPercent(int missionStepValue)
{
    return static_cast<int>(0.8f * static_cast<float>(missionStepValue) + 20.0f);
}

// The multiplier is the economy plus one, but at least 5, so economies up to 4 all pay the same.
// With 250 per point, economy 2 gives 250 * 5 = 1250 and economy 7 gives 250 * 8 = 2000.
int creditProfit(int perPoint, int zoneEcon) { return perPoint * (zoneEcon + 1 > 5 ? zoneEcon + 1 : 5); }

// Later steps overwrite earlier ones: error face, then art and note, then fixed row, then the case
// for the id. An unknown id is not refused but comes back as the error card, so a card is
// requested from createCard on every path. `position` is passed through untouched.
KVEExplorerResultModel* cardForId(int cardId, int position, const CardContext& c)
{
    // The three maps are built on the first call and shared by later ones; the tables they come
    // from are constant, so they never need rebuilding.
    static const std::map<int, const char*> images =
        orbitArtIndex(std::begin(kOrbitCardImages), std::end(kOrbitCardImages));
    static const std::map<int, const char*> icons = orbitArtIndex(std::begin(kOrbitCardIcons), std::end(kOrbitCardIcons));
    static const std::map<int, const char*> notes = orbitArtIndex(std::begin(kOrbitCardNotes), std::end(kOrbitCardNotes));

    // Every field has a value from the start, so an id that matches nothing below can go straight
    // to createCard.
    OrbitFace face{kErrorCardId, "Error Result", 0, "", kOrbitErrorImage, kOrbitDurationIcon, "", "Flavor Desc"};
    int id = isCard(cardId) ? cardId : kErrorCardId;
    // A raider of a conflict type without raiders is the bounty hunters' card.
    if (id == 46 && !(c.conflictType >= 1 && c.conflictType <= 4)) {
        // The swap happens before the lookups, so the card takes its title, image, icon and id
        // from 21 as a whole. It also guards the arrays in the case for 46, which are indexed by
        // the conflict type and have four entries.
        id = 21;
    }
    // Skipped for the error card, which would otherwise be looked up in the tables like any other
    // id.
    if (id != kErrorCardId) {
        face.id = id;
        face.image = orbitArtOf(images, id, kOrbitErrorImage);
        face.icon = orbitArtOf(icons, id, kOrbitDurationIcon);
        face.note = orbitArtOf(notes, id, "");
        // Computed cards have no row and still carry "Error Result" at this point. Their case in
        // the switch must therefore set title, value, effect and description itself.
        if (const OrbitCardRow* row = orbitRowOf(id)) {
            face.title = row->title;
            face.value = row->value;
            face.effect = row->effect;
            face.description = row->description;
        }
    }
    // Both the planet and its zone must have a faction. If either id is 0, the world counts as
    // independent and cards 7 and 123 show that no reputation changes hands.
    const bool factionWorld = c.planetFactionId != 0 && c.zoneFactionId != 0;
    switch (id) {
    case 5:
    case 43:
        face.title = "Influence Conflict";
        face.value = 2;
        face.effect = "Strike a Blow in a Conflict";
        // The two cards differ only in this sentence. Each format has exactly one %s for the
        // planet's faction, and a new wording has to keep that.
        face.description = formatText(id == 5 ? "Take sides in an active conflict, acting against %s"
                                               : "Take %s's side in an active Conflict",
                                       factionName(c.planetFactionId));
        break;
    case 7:
        // Both branches replace the whole face, so the neutral version also drops the value from 3
        // to 0 and does not keep a promise of reputation in its effect.
        if (factionWorld) {
            face = {7, "Reputation Bonus", 3, formatText("+6-12 %s Rep", factionName(c.zoneFactionId)),
                    "card_reputation.png", kOrbitDurationIcon, "",
                    "Prowling the system's orbit for faction enemies increases our standing"};
        } else {
            face = {7, "No Reputation", 0, "No Rep Gain", "card_reputation.png", kOrbitDurationIcon, "",
                    "We cannot gain Reputation for patrolling indie Worlds"};
        }
        break;
    case 123:
        // The counterpart of card 7: same test, but a value of -3 and a loss in the text. On an
        // independent world the value is 0.
        if (factionWorld) {
            face = {123, "Reputation Loss", -3, formatText("-6-12 %s Rep", factionName(c.zoneFactionId)),
                    "card_reputation_bad.png", kOrbitDurationIcon, "", "Local faction has become aware of our prowling."};
        } else {
            face = {123, "No Reputation", 0, "No Rep Loss", "card_reputation_bad.png", kOrbitDurationIcon, "",
                    "We cannot loose Reputation over indie Worlds"};
        }
        break;
    case 8:
    case 44:
    case 45: {
        // Holds what differs between the three profit cards, so that they can share one way of
        // building the face.
        struct Profit {
            int id;
            const char* title;
            int perPoint;
            int value;
            const char* image;
            const char* description;
        };
        static const Profit profits[] = {
            {8, "Extort Bribes", 250, 2, "card_extort.png", "Coerce faction tariffs from ships in the shipping lanes"},
            {44, "Credits Skim", 150, 2, "card_credits.png",
             "Intercepting local commerce transmissions can make quick Credits"},
            {45, "Credits Score", 350, 4, "card_credits.png",
             "Breaking encryption on a major commercial transmission exposes a large sum"},
        };
        // The rows carry the same three ids as the case labels. A fourth profit card would need
        // both a label and a row: with a label alone, no row would match and the face would keep
        // the texts it had before the switch.
        for (const Profit& p : profits) {
            if (p.id == id) {
                // The sum shown depends on the zone's economy. For card 8 and economy 6 it is 250
                // * 7 = 1750, which is then formatted as money.
                face = {id, p.title, p.value,
                        formatText("Up to %s Profit", formatMoney(creditProfit(p.perPoint, c.zoneEcon))), p.image,
                        "icon_prop_credits.png", "", p.description};
            }
        }
        break;
    }
    case 16:
        face.title = "Deadly Accident";
        face.value = -5;
        face.image = "card_death.png";
        face.description = "A fatal accident onboard claims a life of a spacer";
        // One ready talent is enough here. The count decides effect, note and icon together, so
        // the card's three signs of the outcome agree.
        if (c.lifeSavingTalents > 0) {
            face.effect = "Near Death among Crew";
            // The talent's name goes in as an argument and not as part of the format, so a percent
            // sign in it is printed as it stands.
            face.note = formatText("%s Talent will prevent death", c.lifeSavingTalentName.c_str());
            face.icon = "icon_prop_checkmark.png";
        } else {
            face.effect = "Death among Crew";
            face.note = "No Life Saving Talent Ready!";
            face.icon = "icon_prop_dmg.png";
        }
        break;
    case 88:
        face.title = "Double Fatality";
        face.value = -5;
        face.image = "card_death.png";
        face.description = "A catastrophe in the salvage site threatens the lives of multiple crew";
        // Two deaths threaten, so the number of talents matters and not just whether there is one:
        // two or more prevent both, one leaves one death, and none leaves two. The test for two
        // has to come first only in the sense that each count reaches exactly one branch.
        if (c.lifeSavingTalents >= 2) {
            face.effect = "Near Deaths among Crew";
            face.note = "2 Life Saving Talents will prevent deaths";
            face.icon = "icon_prop_checkmark.png";
        } else if (c.lifeSavingTalents == 1) {
            face.effect = "One Death among Crew";
            face.note = "Life Saving Talent Ready, still one Death";
            face.icon = "icon_prop_officer_danger.png";
        } else {
            face.effect = "2X Deaths among Crew";
            face.note = "No Life Saving Talents Ready, two deaths";
            face.icon = "icon_prop_officer_danger.png";
        }
        break;
    case 39:
        // When a mission step is due, the title and description come from the context, so the
        // caller must have filled in segmentTitle and stepDescription. Otherwise fixed wording is
        // used and those two fields are not read.
        if (c.missionStepDue) {
            face.title = c.segmentTitle;
            face.effect = "Mission Success!";
            face.description = c.stepDescription;
        } else {
            face.title = "Mission Success";
            face.effect = "Orbital op yields results toward your assigned mission";
            face.description = "Mission Success!";
        }
        // Applies to both branches above. The percentage is worked out from the step value: 50
        // shows "60% Success".
        face.note = std::to_string(missionSuccessPercent(c.missionStepValue)) + "% Success";
        face.value = 5;
        break;
    case 46: {
        // The arrays run in parallel, one entry for each conflict type from 1 to 4. Allowing
        // another type in the check near the top of the function means adding an entry to each of
        // them.
        static const char* const titles[] = {"Enemy Pirate", "Enemy Pirate", "Enemy Spy", "Enemy Military"};
        static const char* const effects[] = {"Marauding Pirate", "Marauding Pirate", "Marauding Military Ship",
                                              "Marauding Military Ship"};
        // Each text takes two names in the same order, first the enemy faction and then the
        // conflict, because one call below formats whichever is chosen.
        static const char* const texts[] = {"%s pirates are blockading in the ongoing %s",
                                            "%s pirates are blockading in the ongoing %s",
                                            "%s spies are prowling in the ongoing %s",
                                            "%s military officers are raiding in the ongoing %s"};
        // Types count from 1 and the arrays from 0, so type 3 reads index 2, the spy. The check
        // before the switch has already turned other types into card 21, which keeps the index
        // between 0 and 3.
        const int k = c.conflictType - 1;
        face = {46, titles[k], -2, effects[k], factionBannerImage(c.enemyFactionId), kOrbitDurationIcon, "",
                formatText(texts[k], factionShortName(c.enemyFactionId), conflictName(c.conflictType))};
        break;
    }
    case 105:
        // Written out in full because this card has no fixed row; only the faction's name in the
        // description varies.
        face = {105, "Major Setback", -5, "30-50 Influence Lost", "card_influence_bad.png", "icon_prop_influence_bad.png",
                "", formatText("Construction delayed, %s Contacts suffer losses", factionShortName(c.planetFactionId))};
        break;
    case kPinnedSmuggler:
        // Sets just the texts and the value. Image, icon and note remain as the table lookups
        // above left them.
        face.title = "Pinned Smuggler";
        face.value = 3;
        face.effect = "Hunted Smuggler Begs Help";
        face.description = "With the navy close behind, a fully loaded Smuggler seeks help";
        break;
    // Cards described fully by their fixed row, and the error card, need no more work and keep the
    // face they have.
    default:
        break;
    }
    // The arguments follow a different order from the fields of OrbitFace: image comes before
    // effect, and icon is last. The id passed is the face's and not the one asked for, so a
    // request for 46 without a fitting conflict returns a card with id 21, and an unknown id
    // returns one with kErrorCardId.
    return KVEExplorerResultModel::createCard(face.id, position, face.title, face.image, face.effect, face.note,
                                              face.value, face.description, face.icon);
}

}  // namespace orbitcards
