/*
 * Supplies names, titles, icons and sentences for rumors about zones, planets and quadrants and
 * for conflicts between factions. Each public function picks its table and hands it with the type
 * number to rowOf, which returns the matching row or null. Names and icons come straight from the
 * row, while titles and texts are templates that are first filled in with the place or faction
 * names passed by the caller. An unknown type never fails: each function has a fallback string of
 * its own. The tables are constant, so calls do not affect one another.
 */
#include "rules/KVRumorTexts.h"

#include <cstddef>

#include "base/SGString.h"

namespace {

// Shared by the zone and quadrant tables. The name is shown as it stands, while the text is a
// printf template, so a literal percent sign in a text would have to be written twice.
struct NameText {
    const char* name;
    const char* text;
};

// Planet rumors need a title apart from the name because the system's name can stand anywhere in
// it: type 5 is named "Quarantined" but titled "%s is Quarantined". Title and text are both
// templates, each with one "%s".
struct NameTitleText {
    const char* name;
    const char* title;
    const char* text;
};

// The icon is a complete file name and is returned unchanged. The text differs from those of the
// rumor rows in taking two names, so it must not be passed to formatWithName, which supplies just
// one.
struct ConflictRow {
    const char* name;
    const char* icon;
    const char* text;
};

// Each text holds one "%s" for the place's name.
const NameText kZoneRumors[] = {
    {"Shortage", "Insatiable demand has caused a spike in profits for traders bringing much needed goods to the markets at %s."},
    {"Surplus", "Increased production has flooded the markets at %s with supply, pushing prices down to near breaking point."},
    {"Embargo", "The local military at %s is on high alert over suspected trafficking and smuggling of dangerous or illegal goods. The officers of trade law are working overtime to enforce the local embargo."},
    {"Tariffs", "In a greedy money-grab, the prince at %s has slapped tariffs on all goods bought through the Velmorrans' exchange, jacking the price of everything through the roof."},
    {"Starport Closed", "Following an attempted attack by Radev operatives at %s, the starport is closed while the local military forces track down the culprits and re-secure the facility."},
    {"Trade Suspended", "With political tensions running high, the Prince at %s has closed the Velmorrans' exchange and all markets are shuttered."},
    {"Civil Unrest", "Strikes, riots, and an unhappy populace has disrupted the economy and rule of law at %s."},
    {"Mercenaries", "A gathering of mercenaries at %s promises the presence of skilled men and women willing to sign on with a Velmorran."},
    {"Starport Boom", "An influx of building materials and available planetary labor have created a boom around %s's starport, increasing production of ship hulls and components."},
    {"Resource Rush", "A sudden and surprising abundance of raw resources has been discovered in the %s. Planetary miners and explorers are returning with holds full of rich finds from the surface."},
    {"Treasure Hunters", "Sustained expeditions by a group of dedicating explorers have picked the %s clean of resources or new discoveries. "},
    {"Surface Storm", "The %s is a bleak and terrible place and the planetary atmosphere and environment is in a particularly dangerous part of its natural cycle. Any visit the surface will be fraught with danger."},
    {"Discovery", "Whispers abound in the spice halls, a well-equipped group of explorers went seeking the mother lode of artifacts in the %s, but never returned."},
    {"Xeno Infestation", "Jumbled and terrified reports of xeno infestation are coming back from the %s. Only the very brave or the very foolish will venture there now."},
    {"First Infections", "Rumors and whispers are running amok in the habs of %s as fear of the crimson pox is on the rise. The medical clinics and hospitals are trying to quietly handle the first cases without stoking anxiety."},
    {"Crimson Pox Outbreak", "Medical wards and hospitals are overflowing with sick and dying as the crimson pox is racing through the population of %s."},
    {"Medical Shortage", "Roaring demand for medical supplies has tapped out the production on %s."},
    {"Spice Festival", "A roaring celebration has descended upon %s's spice halls. Celebration of a local astronomical event gives the populace excuse for many weeks of festivities and the utter collapse of Trade Law."},
    {"Academy Graduation", "An especially large and especially well-trained class is all graduating from %s's academies over the next few terms. The starport and spice halls are flush with highly qualified candidates."},
    {"Anti-Coalition Riots", "Angered by the growing power of the United Coalition and calling it the New Guild, the dissidents of %s have risen up in riots that have disrupted the entire zone."},
    {"UDF Recruitment Drive", "The local faction at %s is hosting a massive United Defense Force recruitment to build a battalion that will join the Coalition's forces, drawing thousands of recruits, ranging from untrained grunts to highly trained specialists."},
    {"Duvori Brood", "Jumbled and terrified reports of duvori spores releasing broods have come in from the %s. Only the very brave or the very foolish will venture there now."},
    {"Razed", "The landing zone at %s has been decimated by a duvori swarm. It may take years if not decades before the indies will recamp here."},
};

// Types count from 1 in row order: 1 is Trade Blockade and 13 is Duvori Spores. New rows belong at
// the end, since a row put in between would change the meaning of the type numbers after it.
const NameTitleText kPlanetRumors[] = {
    {"Trade Blockade", "Trade Blockade over %s", "The %s system is under heavy blockade by naval forces which are attempting to prevent any landing on any planet."},
    {"Meteor Storm", "Meteor Storm over %s", "A band of meteors is passing through the %s system, making any space operations or landing dangerous."},
    {"Pirates", "Pirates swarming %s", "A roving band of space pirates have taken up residence in the %s system and are constantly appearing to raid the local shipping lanes."},
    {"Xeno Spores", "Xeno Spores falling on %s", "An abomination of a xeno hive has passed through the %s system recently, spewing dangerous xeno spores and pods into the atmosphere of all worlds."},
    {"Quarantined", "%s is Quarantined", "By its own volition, the military and governmental forces of the %s system are preventing all landings."},
    {"Ion Storm", "Ion Storm over %s", "The entire %s system is trapped in a massive ion radiation storm, making any orbital operations or landing risky."},
    {"Plague Blockade", "Plague Blockade over %s", "Due to fears of the crimson pox spreading, the %s system is under heavy blockade by naval forces which are attempting to prevent anyone from landing on or leaving the system."},
    {"Derelict Space Hive", "Abandoned Orbital over %s", "Discovered hanging in orbit of one of the planets of the %s system, a derelict space hive from an ancient era is drawing the attention of scavengers and pirates alike."},
    {"Abandoned Medical Station", "Abandoned Medical Station over %s", "Discovered drifting through the orbit of one of the planets of the %s system, an abandoned medical station from an earlier era is drawing the attention of scavengers and pirates alike."},
    {"Abandoned Military Orbital", "Abandoned Military Orbital over %s", "Towed by the military into orbit of one of the planets of the %s system, this decommissioned military station has been mostly picked over but its good bones are drawing the attention of scavengers and pirates alike."},
    {"Orbital Disaster", "Terrible Orbital Disaster over %s", "A major orbital disaster has occurred in orbit of %s, leaving the station unstable and dangerous to occupy. The faction and occupants are in desperate need of aid."},
    {"Orbital Construction", "New Orbital Construction over %s", "A major engineering project to rebuild parts of the orbital over %s is underway. The space around the station is busy with Faction ships and Velmorrans looking for opportunities."},
    {"Duvori Spores", "Duvori Spores falling on %s", "Somewhere in the %s system a horrifying duvori brood has awoken, launching spores deep into the void, which are now reaching the atmosphere of all worlds."},
};

// Numbered like the tables above, from 1 (Pirate Fleet) to 9 (Duvori Sightings). Some sentences
// add the word "quadrant" after the "%s" and others do not, so the wording has to be checked
// against the bare name when a text is changed.
const NameText kQuadrantRumors[] = {
    {"Pirate Fleet", "A fleet of pirates have inundated the %s and are raiding every shipping lane and system orbit."},
    {"Heavy Patrols", "Due to heightened threat levels, the %s military fleets are on high alert and flooding space with patrols."},
    {"Xeno Fleet", "Velmorran Captains have reported dramatic increases in xeno sightings across the entire %s quadrant."},
    {"Merchant Fleet", "Merchants are swarming the %s quadrant, taking advantage of advantageous trading conditions to purchase resources for their homeworlds."},
    {"Artifact Find", "Rumors and tales abound, somewhere in the %s quadrant a major cache of artifacts or illegal goods is being sold onto the black markets."},
    {"Radiation Storm", "The entirety of %s has been engulfed by a massive radiation storm several hundred AU across."},
    {"Zarnfleet Returns", "Zarna Velk, the pirate queen of the Zarnfleet, has returned to the %s with her corsairs and raids every shipping lane and system orbit."},
    {"Duvori Brood Awakening", "Duvori xeno have poured forth from spawning spores across the %s quadrant and haunt every jump gate, system and wilderness zone."},
    {"Duvori Sightings", "Duvori xeno spawning spores have been confirmed in the %s quadrant and there is fear that another brood may be awakening."},
};

// Each text holds two "%s" for the two factions' names.
const ConflictRow kConflicts[] = {
    {"Trade Ban", "icon_conflict_tradeban.png", "%s and %s are wrestling for economic dominance by using Trade Bans against each other."},
    {"Trade War", "icon_conflict_tradewar.png", "%s and %s are locked in a costly and painful Trade War that is wreaking havoc across the Exchanges of many systems."},
    {"Spy War", "icon_conflict_info.png", "The spies and covert operatives of %s and %s are locked in a Spy War, battling in the shadows over secrets."},
    {"Solar War", "icon_conflict_solarwar.png", "The navy and sworn Velmorrans of %s and %s are at each others' throats in a bloody and destructive Solar War."},
    {"Alliance", "icon_conflict_alliance.png", "%s and %s are supporting each others' moves and aims through an Alliance for the time being."},
    {"Trade Alliance", "icon_conflict_tradealliance.png", "%s and %s are joined in a lucrative Trade Alliance, combining their economic might for the time being."},
    {"Duel of Assassins", "icon_conflict_assassins.png", "%s and %s are locked in a bloody Duel of Assassins, with death warrants issued and casualties on both sides."},
};

// One lookup serves all four tables, whatever their row type. The array is taken by reference so
// that the compiler deduces its length N; a row added to a table is then accepted without a limit
// to update here. Passing a plain pointer would lose that length and would not compile.
template <class Row, size_t N>
const Row* rowOf(const Row (&table)[N], int type)
{
    // Type 1 is row 0. For the zone table N is 23, so type 23 gives the last row, Razed, while 0,
    // 24 and negative types give null. The cast makes the comparison signed on both sides.
    return type >= 1 && type <= static_cast<int>(N) ? &table[type - 1] : nullptr;
}

// The name is an argument, never part of the format.
const char* formatWithName(const char* format, const std::string& name)
{
    // The format must hold exactly one "%s", as printf-style formatting cannot check the template
    // against its arguments. Because the name is passed as an argument, a percent sign within it
    // is printed as an ordinary character. c_str() is needed since a std::string object cannot
    // itself be passed for "%s".
    return sg::SGString::createWithFormat(format, name.c_str())->getCString();
}

}  // namespace

// Needs no place name, because the name column holds no placeholder; use zoneRumorText for the
// full sentence. Type 3 gives "Embargo", and type 0 gives "ERROR".
const char* zoneRumorName(int type)
{
    const NameText* row = rowOf(kZoneRumors, type);
    return row != nullptr ? row->name : "ERROR";
}

// Returns the short label without the system, for example "Meteor Storm" for type 2, where
// planetRumorTitle would give "Meteor Storm over" followed by the system's name.
const char* planetRumorName(int type)
{
    const NameTitleText* row = rowOf(kPlanetRumors, type);
    return row != nullptr ? row->name : "ERROR";
}

// The same number means different things in different tables: type 1 is "Pirate Fleet" here,
// "Trade Blockade" for planets and "Shortage" for zones. The caller must know which kind of rumor
// it holds.
const char* quadrantRumorName(int type)
{
    const NameText* row = rowOf(kQuadrantRumors, type);
    return row != nullptr ? row->name : "ERROR";
}

const char* conflictName(int type)
{
    const ConflictRow* row = rowOf(kConflicts, type);
    return row != nullptr ? row->name : "ERROR";
}

// An unknown type still gets an existing table icon and not an error text, so the result can be
// used as a file name in either case. It is the icon of type 7, Duel of Assassins, so the icon
// alone does not show whether the type was known; conflictName does.
const char* conflictIcon(int type)
{
    const ConflictRow* row = rowOf(kConflicts, type);
    return row != nullptr ? row->icon : "icon_conflict_assassins.png";
}

// The row is tested before formatting, so an unknown type returns the bare "ERROR" and the zone's
// name is not used. An empty name is accepted and simply leaves a gap in the sentence.
const char* zoneRumorText(int type, std::string zoneName)
{
    const NameText* row = rowOf(kZoneRumors, type);
    return row != nullptr ? formatWithName(row->text, zoneName) : "ERROR";
}

// Fills the title column, not the text. Type 2 with "Abc" gives "Meteor Storm over Abc", and type
// 5 gives "Abc is Quarantined".
const char* planetRumorTitle(int type, std::string systemName)
{
    const NameTitleText* row = rowOf(kPlanetRumors, type);
    return row != nullptr ? formatWithName(row->title, systemName) : "ERROR";
}

// Uses the same row as planetRumorTitle for the same type, so heading and sentence belong together
// as long as both calls get the same type and system name.
const char* planetRumorText(int type, std::string systemName)
{
    const NameTitleText* row = rowOf(kPlanetRumors, type);
    return row != nullptr ? formatWithName(row->text, systemName) : "ERROR";
}

// Type 6 with "Abc" begins "The entirety of Abc has been engulfed". The name goes in exactly as
// given, with no article or ending added.
const char* quadrantRumorText(int type, std::string quadrantName)
{
    const NameText* row = rowOf(kQuadrantRumors, type);
    return row != nullptr ? formatWithName(row->text, quadrantName) : "ERROR";
}

// The names fill the two placeholders in argument order, so swapping the arguments swaps the
// factions in the sentence. Type 5 with "A" and "B" begins "A and B are supporting each others'
// moves".
const char* conflictText(int type, std::string firstFaction, std::string secondFaction)
{
    const ConflictRow* row = rowOf(kConflicts, type);
    if (row == nullptr) {
        // This fallback differs from the "ERROR" of the other text functions, so a comparison with
        // "ERROR" does not detect an unknown conflict type here.
        return "Unknown conflict type...";
    }
    // Formats directly because two names are needed. Each row's text must keep exactly two "%s": a
    // third would read an argument that was never passed.
    return sg::SGString::createWithFormat(row->text, firstFaction.c_str(), secondFaction.c_str())->getCString();
}
