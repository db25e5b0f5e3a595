/*
 * Turns a card id and a planet type into everything an expedition card shows, and turns that face
 * into a record for a hand position. One constant table holds a row for each card and is indexed
 * directly by id; a second supplies the planet-dependent title and flavour for cards 8 to 13. The
 * id check guards the first lookup and also decides whether a stored hand can be used. A typical
 * path runs from face() to makeCard(), which copies the face's fields into the record. Nothing
 * here changes shared state, so the functions can be called in any order.
 */
#include "zone/explore/KVExploreCardTable.h"

#include <array>

#include "models/crew/KVEExplorerResultModel.h"

namespace explorecards {

namespace {

// The position in the array is the card id: face() indexes it without searching, so row n must
// carry cardId n, and a row inserted in the middle would shift every later card. The size is
// kLastCard + 1; with fewer rows the code would still compile, but the remaining faces would hold
// null pointers. Cards 8 to 13 and 19 have blank titles and flavours because face() fills them in.
// The amounts in the outcome texts are display strings that nothing here reads as numbers.
const std::array<Face, 51> kFaces{{
    {0, "Empty", 0, "Nothing", "", "icon_explorer_crewdmg_1.png", "icon_prop_danger.png", "Impossible card"},
    {1, "Raw Resources", 1, "6-12 Raw Resources", "Improved by Mining Ship Components", "icon_explorer_raw_1.png", "icon_prop_danger.png", "Discover and scrape clean a surface-level seam of raw resources"},
    {2, "Raw Resources", 3, "26-36 Raw Resources", "Improved by Mining Ship Components", "icon_explorer_raw_3.png", "icon_prop_danger.png", "Hit the mother lode, a massive excavation unearths raw treasures"},
    {3, "Refined Resource", 2, "6-12 Refined Resources", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_danger.png", "A scan picks up a small cache, perhaps used by smugglers or indies"},
    {4, "Refined Resource", 4, "26-36 Refined Resources", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_danger.png", "A surface scan uncovers a massive cache, part of a smuggling operation for sure"},
    {5, "Xeno!", -6, "Xeno Combat!", "", "card_xeno.png", "icon_prop_danger.png", "Our expedition comes face to face with a roaming pack of Rideze xeno"},
    {6, "Pirates!", -2, "Pirate Combat!", "", "card_pirate_crew.png", "icon_prop_danger.png", "Our expedition encounters pirates using these wilderlands to hide out"},
    {7, "Scavengers!", -1, "Scavenger Combat!", "", "card_pirate_crew.png", "icon_prop_danger.png", "Our expedition is ambushed by indie scavengers on the prowl"},
    {8, "", -1, "10-20 Dmg to up to 5 Crew", "Reduced by Crew Protection Components", "icon_explorer_crewdmg_1.png", "icon_prop_danger.png", ""},
    {9, "", -2, "10-30 Dmg to up to 8 Crew", "Reduced by Crew Protection Components", "icon_explorer_crewdmg_2.png", "icon_prop_danger.png", ""},
    {10, "", -4, "20-40 Dmg to up to 15 Crew", "Reduced by Crew Protection Components", "icon_explorer_crewdmg_3.png", "icon_prop_danger.png", ""},
    {11, "", -1, "5-20% Dmg to 2 Components", "Reduced by Defensive Ship Components", "icon_explorer_crewdmg_1.png", "icon_prop_shipdanger.png", ""},
    {12, "", -3, "10-30% Dmg on 2 Ship Components", "Reduced by Defensive Ship Components", "icon_explorer_crewdmg_2.png", "icon_prop_shipdanger.png", ""},
    {13, "", -5, "20-40% Dmg on 2 Ship Components", "Reduced by Defensive Ship Components", "icon_explorer_crewdmg_3.png", "icon_prop_shipdanger.png", ""},
    {14, "Uncover Rumor", 2, "Learn Rumor", "", "card_rumor.png", "icon_prop_danger.png", "Discover traces of a rumor concerning a nearby system"},
    {15, "Uncover Contact", 3, "New Contact Introduction", "", "card_contact.png", "icon_prop_danger.png", "Learn the identity of a Contact operating nearby"},
    {16, "Discover Crash Site", 3, "Repair Ship and Siphon Fuel", "", "card_fuel.png", "icon_prop_fuel.png", "An old crash site gives an opportunity for salvage"},
    {17, "Intel Find", 1, "1-5 Intel Records", "Improved by Surface Scanner Components", "card_intel.png", "icon_prop_intel.png", "Discover clues and traces of spy, operative or pirate activity on the surface"},
    {18, "Intel Find", 4, "4-12 Intel Records", "Improved by Surface Scanner Components", "card_intel.png", "icon_prop_intel.png", "Discover a deserted base on the surface"},
    {19, "", 5, "Mission Success!", "", "icon_explorer_mission.png", "icon_prop_missions.png", ""},
    {20, "Lost", -1, "Weeks Lost", "", "card_time.png", "icon_prop_duration.png", "Our expedition becomes lost, trapped and gravely delayed"},
    {21, "Raw Resources", 2, "12-22 Raw Resources", "Improved by Mining Ship Components", "icon_explorer_raw_2.png", "icon_prop_danger.png", "Discover and excavate a deep seam of raw resources"},
    {22, "Refined Resource", 3, "12-22 Refined Resources", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_danger.png", "A surface scan hits an underground cache location, once owned by pirates or smugglers"},
    {23, "Fuel Depot", 2, "Refills Fuel Tanks", "", "icon_explorer_refined.png", "icon_prop_fuel.png", "Discover and loot a hidden fuel depot"},
    {24, "Artifact Find", 3, "2-4 Rideze Artifacts", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_danger.png", "Our excavation turns up deceased xeno bodies and a few artifacts"},
    {25, "Artifact Discovery", 5, "4-8 Rideze Artifacts", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_danger.png", "In the bowels of an abandoned Rideze spore hive, we unearth many artifacts"},
    {26, "Artifact Trove", 8, "6-16 Rideze Artifacts", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_danger.png", "Uncovering a xeno colony, we discover invaluable artifacts "},
    {27, "Unforeseen Discovery", 5, "+12-24 XP for 12 Crew", "", "card_experience.png", "icon_prop_xp.png", "Scientific revelation increases knowledge and wilderness expertise"},
    {28, "Pirate Treasure!", -2, "Stolen riches and Pirate Combat!", "", "card_pirate_crew.png", "icon_prop_credits.png", "Our expedition loots a pirate's hidden treasure before encountering its owners"},
    {29, "Xeno Spore!", -4, "10-16 Artifacts and Xeno Combat!", "Improved by Mining Ship Components", "card_xeno.png", "icon_prop_danger.png", "A living xeno spore provides rich harvest of artifacts but great risk as well"},
    {30, "Offworld Stash", 4, "30-50 Refined Resources", "", "card_crates_cache.png", "icon_prop_danger.png", "Our expedition uncovers hidden clues to a large stash on a remote system"},
    {31, "Remote Seam", 2, "20-40 Raw Resources", "", "card_crates_cache.png", "icon_prop_danger.png", "Our expedition uncovers a lost survey record of a seam of raw resources"},
    {32, "Gear Recovery", 3, "Gain 1 piece of Specialist Gear", "", "icon_explorer_refined.png", "icon_prop_danger.png", "In the wreck of an old scout ship, we discover a working piece of gear"},
    {33, "Smuggler's Cache", 5, "40-58 Mixed Resources ", "", "card_crates_cache.png", "icon_prop_danger.png", "A large and well preserved cache of goods clearly used by a local smuggler"},
    {34, "Pathogen Clue", 5, "Gain a clue about the plague's origins", "", "icon_explorer_crewdmg_2.png", "icon_prop_danger.png", "Our expedition makes an unexpected discovery related to the plox"},
    {35, "Ship Repairs", 2, "Repairs Hull and 20-60% to 2 Components", "", "icon_explorer_crewdmg_1.png", "icon_prop_repair.png", "Abandoned ground base is dismantled for quick ship repairs"},
    {36, "Scrappy Healing", 2, "Heals 10 crew up to 20 Health", "", "icon_explorer_crewdmg_1.png", "icon_prop_health.png", "Resourceful use of local flora helps expedition recover"},
    {37, "Rare Discovery", 5, "8-16 Rare Trade Goods", "", "card_crates_rtg.png", "icon_prop_trade.png", "Uncovers harvest-ready rare trade goods"},
    {38, "Contraband Loot!", -2, "8-16 Rare Cargo and Pirates!", "", "card_pirate_crew.png", "icon_prop_trade.png", "Our expedition discovers a stash of rare trade goods and its owners"},
    {39, "Voveruzi Base!", -2, "10-20 Cargo and Pirate Combat", "", "card_pirate_crew.png", "icon_prop_trade.png", "A wilderness base for the Voveruzi crawls with pirates"},
    {40, "Xeno Ruins", 5, "Pirates Guarding Rideze Ruins", "", "card_pirate_crew_story.png", "icon_prop_icon_contact_story.png", "Expedition scouts uncover a well-armed pirate crew excavating sprawling xeno ruins"},
    {41, "Duvori Spore", 4, "4-8 Duvori Artifacts", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_xeno.png", "Uncovering an abandoned and lifeless Duvori spore yields rich artifact mining"},
    {42, "Brooding Duvori Spore", -4, "4-10 Duvori Artifacts and Combat!", "", "card_xeno_2.png", "icon_prop_danger.png", "Interrupted while brooding, Duvori attack ferociously but might yield rich harvest"},
    {43, "Duvori Rush!", -5, "Duvori Combat!", "", "card_xeno_2.png", "icon_prop_battle.png", "Powerful and deadly Duvori brood strike the expedition with deadly force"},
    {44, "Duvori Rippers!", -3, "Duvori Ripper Combat!", "", "card_xeno_2_rippers.png", "icon_prop_battle.png", "Smaller and not fully grown pack of Duvori catch the expedition off guard"},
    {45, "Dead Duvori Spore", 4, "6-14 Duvori Artifacts", "Improved by Mining Ship Components", "icon_explorer_refined.png", "icon_prop_xeno.png", "Uncovering an expired spore that fully spawned a Duvori brood yields rich artifact mining"},
    {46, "Time Dilation", -5, "Months Lost", "", "card_time.png", "icon_prop_duration.png", "Our expedition becomes trapped in a rift in space and time"},
    {47, "Wild Revelations", 5, "+36-72 XP for 12 Crew", "", "card_experience.png", "icon_prop_xp.png", "Spiritual revelations in the wilderness increases crew skill and expertise"},
    {48, "Vidud Revelations", 5, "Full Morale for all Crew", "", "card_morale.png", "icon_prop_health.png", "Powerful Vidud revelations in the wilderness awaken the crew"},
    {49, "Xenoform Traces", 1, "1-5 Scientific Intel", "Improved by Surface Scanner Components", "card_intel_science.png", "icon_prop_intel_science.png", "Discovery of preserved xenoform life grant flashes of insight into scientific mysteries"},
    {50, "Abandoned Lab", 4, "4-12 Scientific Intel", "Improved by Surface Scanner Components", "card_intel_science.png", "icon_prop_intel_science.png", "Discovery of an abandoned research lab yields fascinating results"},
}};

// Titles and flavours of cards 8 to 13, eight rows each: planet types 1,
// 2-3, 4-5, 6-7, 8-9, 10-11, 12, any other.
struct EnvironmentText {
    // Replaces the blank title from kFaces. Both members point to string literals, which live as
    // long as the program, so a Face can keep the pointers after face() returns.
    const char* title;
    // Replaces the blank flavour from kFaces, always together with the title of the same row, so
    // the two have to describe the same event.
    const char* flavor;
};
// Six cards times eight rows make 48. Card 8 owns entries 0 to 7, card 9 entries 8 to 15, and so
// on up to card 13 with 40 to 47. The last row of each group is the general text for planet types
// outside 1 to 12. The row order must match environmentRow, and a ninth row per card would change
// the size, the factor 8 in face() and the fallback row together.
const std::array<EnvironmentText, 48> kEnvironmentTexts{{
    {"Hail Storm", "Pelting hail rains from the sky and hammers the expedition"},
    {"Heat Wave", "Broiling temperatures bake the expedition and threaten to cause heat stroke"},
    {"Predators", "Local fauna - large, furred, and possessing sharp teeth - stalk the expedition"},
    {"Ocean Storm", "A ferocious storm sweeps over the open ocean"},
    {"Falling Tree", "An ancient jungle tree comes crashing down upon our expedition"},
    {"Ionic Ghosting", "Apparitions and strange movements appear in the radioactive haze causing migraines"},
    {"Ash Glass", "Our expedition stumbles onto a plain of ash glass which shatters into a million knifelike shards"},
    {"Crew Danger", "Weak environmental forces threaten our crew"},
    {"White Out", "A howling blizzard engulfs the expedition in snow, ice and frigid temperatures"},
    {"Desert Vipers", "Our expedition stumbles into a nest of poisonous native fauna"},
    {"Plague", "A debilitating sickness, mutated in the warm and wet, assaults the expedition"},
    {"Salt-water Predators", "The local fauna - huge, toothy and aquatic - take predatory interest in the crew"},
    {"Mudslide", "In the driving rain, the sodden ground gives way in a rush of mud and trees"},
    {"Debris Storm", "A wailing storm rains down radioactive chunks of rock"},
    {"Lava Spray", "A new stream of lava erupts from the ground, charring and burning nearby crew"},
    {"Crew Danger", "Strong environmental forces threaten our crew"},
    {"Avalanche", "Suddenly, a mountain of snow comes rushing down upon the expedition"},
    {"Sandstorm", "Shredding sand and howling winds pin the expedition down for days"},
    {"Hurricane", "Warm temperatures drive an oceanic storm into a frenzy and it barrels onto land"},
    {"Cyclone", "A towering waterspout lifts into the sky, threatening to suck in the expedition"},
    {"Parasitic Worms", "Flesh-eating invertebrates burrow into the expedition's suits at night"},
    {"Atmospheric Storm", "Currents in the atmosphere drop deadly ionic radiation on the expedition"},
    {"Earthquake", "Unstable tectonic plates shift, releasing molten lava, plumes of ash and man-sized boulders"},
    {"Crew Danger", "Environmental disaster threatens to kill our crew"},
    {"Unstable Ice", "Cracking and buckling, the ice under the ship shifts dangerously"},
    {"Shifting Sands", "Constantly moving and shifting on the wind, our solid landing site tilts dangerously"},
    {"Sinkhole", "Shifting groundwater opens a depression under the ship's landing site"},
    {"Ocean Storm", "Roaring wind gusts pound the ship and hurl ocean debris with devastating force"},
    {"Fierce Growth", "Creeping vines rapidly attempt to climb, strangle, and grow up the ship"},
    {"Seismic Shift", "An unstable rocky crust contorts and then fractures under the ship's weight"},
    {"Heat Plume", "Super-heated gases force their way up to the surface under the ship's landing site"},
    {"Ship Danger", "Environmental dangers threaten our ship"},
    {"Hard Freeze", "A severe temperature drop strains many of the ship's systems and life support"},
    {"Heat Wave", "Severe and sudden spike in temperature strains many of the ship's systems and life support"},
    {"Insect Swarm", "Millions of insects arrive in an unstoppable swarm, clogging ship intakes"},
    {"Leviathan", "An unimaginably large sea creature beaches itself in an attempt to devour the ship"},
    {"Monsoon", "The sky opens and releases a torrent of water, washing away our landing site"},
    {"Acid Rain", "Corrosive water pours down from the sky, eating at the very metal of the ship"},
    {"Lava Flow", "Bubbling to the surface, a new lava flow threatens our landing site"},
    {"Ship Danger", "Major environmental dangers threaten our ship"},
    {"Freezing Deluge", "Warm weather releases a torrent of freezing rain upon the ship"},
    {"Sand Wall", "A violent and oppressive wind brings a wave of sand and dirt that washes over the ship"},
    {"Fungal Plague", "A caustic, airborne exofungal mold spreads throughout ship's internal systems"},
    {"Tsunami", "A sub-aquatic earthquake hurls a towering tidal wave at our landing site"},
    {"Ship Parasites", "Tiny parasitic fauna chewed through the ship's outer protections"},
    {"Radiation Storm", "Waves of radiation roll over the landing site"},
    {"Volcanic Eruption", "A landscape-shattering eruption threatens to engulf the ship"},
    {"Ship Danger", "Extreme environmental dangers threaten our ship"},
}};

// Gives the row within a card's group of eight, from 0 to 7. Neighbouring types share a row
// through integer division: 4 / 2 and 5 / 2 are both 2, 10 / 2 and 11 / 2 are both 5.
int environmentRow(int planetType)
{
    // Types outside the range, such as 0, -4 or 13, are caught before the division. Without this,
    // type 16 would give row 8, which belongs to the next card, and for card 13 that would be
    // entry 48, one past the end of the table.
    if (planetType < 1 || planetType > 12) {
        return 7;
    }
    // Types 1 and 12 have a row of their own, the first and the last before the fallback. Halving
    // would also give 0 and 6 for them; the types between go in pairs from 2 and 3 up to 10 and
    // 11.
    return planetType == 1 ? 0 : planetType == 12 ? 6 : planetType / 2;
}

}  // namespace

// Both ends are included, so the empty card 0 passes, while kErrorCard (-1) and 51 do not. face()
// relies on this test before it indexes kFaces, so kLastCard and the size of that table have to
// change together.
bool isCard(int cardId) { return cardId >= 0 && cardId <= kLastCard; }

// The parameter is a reference to an array of exactly five ints, so a pointer or an array of
// another length does not compile, and the loop cannot run past the hand.
bool handIsPlayable(const int (&ids)[5])
{
    bool anyCard = false;
    for (int id : ids) {
        // One unknown id rejects the whole hand at once, whatever the other positions hold: {3, 0,
        // 0, 0, 51} is refused although card 3 is valid.
        if (!isCard(id)) {
            return false;
        }
        // Once true, the flag stays true, so empty positions after a real card do not undo it.
        anyCard = anyCard || id != kEmptyCard;
    }
    // Five empty positions pass the id check but leave the flag false, so {0, 0, 0, 0, 0} is not
    // playable, while {0, 0, 7, 0, 0} is.
    return anyCard;
}

// Starts from the card's row in kFaces and overwrites title and flavour for the cards whose row
// leaves them blank. For the other cards the planet type has no effect. The face is returned by
// value, so a caller may change its copy without touching the table.
Face face(int cardId, int planetType)
{
    // Has to come before the lookup: a negative id cast to size_t becomes a huge index, and
    // std::array's operator[] is not required to check bounds.
    if (!isCard(cardId)) {
        // The error face carries kErrorCard instead of the id that was asked for, so a caller can
        // recognise it by cardId, but cannot learn from it which id was wrong.
        return {kErrorCard, "Error Result", 0, "", "", "icon_explorer_crewdmg_1.png", "icon_prop_danger.png",
                "Error Flavor"};
    }
    // A copy, not a reference, because the table is constant and the title and flavour may be
    // replaced below.
    Face f = kFaces[static_cast<std::size_t>(cardId)];
    // These bounds match the six groups of kEnvironmentTexts. Widening them without adding eight
    // entries for each new card would read outside that table.
    if (cardId >= 8 && cardId <= 13) {
        // Card 10 on planet type 5 gives (10 - 8) * 8 + 2 = 18, the "Hurricane" entry. The highest
        // index is card 13 with an unknown type: 5 * 8 + 7 = 47, the last entry.
        const EnvironmentText& t =
            kEnvironmentTexts[static_cast<std::size_t>((cardId - 8) * 8 + environmentRow(planetType))];
        // Just the title and flavour vary with the planet; rating, outcome, note and both pictures
        // stay as they are in kFaces, so a card's stated damage is the same everywhere.
        f.title = t.title;
        f.flavor = t.flavor;
    } else if (cardId == kMissionCard) {
        // The table row of the mission card has neither title nor flavour, so without these two
        // lines it would be shown blank. The planet type plays no part here.
        f.title = "Mission Success";
        f.flavor = "Discovery on the surface works toward mission completion";
    }
    return f;
}

// A straight line that lifts low chances most: 0 becomes 20, 50 becomes 60 and 100 stays 100. The
// result is not clamped, so an input of 110 gives 108, and inputs far enough below zero give a
// negative number.
int missionSuccessPercent(int missionChance)
{
    // The cast drops the fraction instead of rounding: a chance of 37 gives 49.6 and is shown as
    // 49.
    return static_cast<int>(0.8f * static_cast<float>(missionChance) + 20.0f);
}

// The id comes from the face, so an error face yields a record with id -1. The slot is passed on
// as given, without a range check.
KVEExplorerResultModel* makeCard(const Face& f, int slot)
{
    // The argument order differs from the member order of Face: the image comes before the
    // outcome, and the rating stands between note and flavour. The texts and picture names are all
    // const char* in Face, so two swapped ones could compile unnoticed and show up in the wrong
    // place on the card.
    return KVEExplorerResultModel::createCard(f.cardId, slot, f.title, f.image, f.outcome, f.note, f.rating,
                                              f.flavor, f.icon);
}

}  // namespace explorecards
