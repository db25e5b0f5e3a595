// The storytellers' tales of a spice leave: the line the leave's log entry
// shows, and for the named legends a paragraph of lore.
#include <cstdio>
#include <string>

#include "rules/KVZoneServiceRules.h"

namespace {

// One row of the tale table, holding pointers to string literals, so a row owns nothing and stays
// valid for the whole run. Both pointers have to be set in each row, because the two lookup
// functions build a std::string straight from them or from the text formatted with them, and
// neither tests for null. An initializer list shorter than the declared 37 rows would still
// compile and leave the trailing rows with null pointers.
struct Tale {
    // Used directly as the format string of snprintf with a single int argument, so a second
    // conversion, or one of another type, would be undefined behaviour. A literal percent sign in
    // the wording has to be written as %%. The plus sign is part of the text, not produced by the
    // conversion.
    const char* line;    // holds one %d: the morale figure
    // Copied out as it stands and never used as a format, so a percent sign here needs no
    // doubling. Rows 0 to 7 hold the empty string and rows 8 to 36 hold a paragraph;
    // zoneTaleLegend relies on that split, so a new plain tale placed among the first rows would
    // shift its lower bound.
    const char* legend;  // empty for the plain tales
};

// Index by draw; 10 and 11 tell the same tale.
const Tale kTales[37] = {
    {"Lurid stories add extra +%d Morale", ""},
    {"Epic stories add extra +%d Morale", ""},
    {"War stories add extra +%d Morale", ""},
    {"Guild War stories add extra +%d Morale", ""},
    {"Exodus stories add extra +%d Morale", ""},
    {"Tales of Orrin Vasthelm add extra +%d Morale", ""},
    {"Kaelis Dunmarrow's saga adds extra +%d Morale", ""},
    {"Daring pirate tales add extra +%d Morale", ""},
    {"Legends of One-Hand Meravet add extra +%d Morale",
     "Captain Meravet lost her right hand holding a hatch shut while a crippled Templar warship pulled free of a "
     "xeno hive. The Order still sends her a cask of wine every year."},
    {"Riotous tales of Silvertongue Jasko add extra +%d Morale",
     "Jasko was caught by three navies and two syndicates and never spent a night in a cell; every time, he simply "
     "talked until the guards opened the door for him."},
    {"Legends of Old Bredd the Remade add extra +%d Morale",
     "Bredd the explorer died eleven times on the frontier, and eleven times his crew carried what was left of him "
     "to a vat and grew him back, a little more stubborn each time."},
    {"Legends of Old Bredd the Remade add extra +%d Morale",
     "Bredd the explorer died eleven times on the frontier, and eleven times his crew carried what was left of him "
     "to a vat and grew him back, a little more stubborn each time."},
    {"Fighting stories of Captain Hal Ostrevan add extra +%d Morale",
     "Ostrevan never fired a shot he could trade for a boarding action, and he went through every breach first, "
     "longsword in hand, shouting the name of his home moon."},
    {"Whispers of the ghost ship Pale Meridian add extra +%d Morale",
     "The Pale Meridian lost her captain three centuries ago, yet pilots still sight her running lights in the "
     "outer lanes, always heading home and never arriving."},
    {"Accounts of the bounty hunter Sorrel Kade add extra +%d Morale",
     "Kade took every contract she was offered and finished every one. Those who tried to cheat her of her fee "
     "are remembered only through her stories."},
    {"Accounts of the fall of Exalted Vane add extra +%d Morale",
     "Vane opened three new quadrants to settlement and was hailed as the pioneer of the age, until his own "
     "colonists learned what he had traded away to find them."},
    {"Legends of Ysmera the Cartographer add extra +%d Morale",
     "Half the charts of known space still carry Ysmera's marks. She charted a new system for every year of her "
     "life and named the last one after her ship's cook."},
    {"Fighting stories of Captain Rook Thalen add extra +%d Morale",
     "Thalen could never stay on his bridge once the shooting started; his officers learned to fly the ship "
     "themselves while he fought in the corridors below."},
    {"Riotous tales of Captain Dobbe Marlin add extra +%d Morale",
     "Marlin explored more spice halls than star systems, yet somehow stumbled on four habitable worlds between "
     "celebrations."},
    {"Legends of the warship Iron Verdict add extra +%d Morale",
     "The Iron Verdict and her captain held a gate alone for nine days while the fleet regrouped behind them, and "
     "the gate still bears their name."},
    {"Accounts of the pirate Cassia Rend add extra +%d Morale",
     "Rend rose from a stowaway to the terror of four quadrants in six years, and fell in a single night when her "
     "own crew sold her for the bounty."},
    {"Tense tales of xeno hunting add extra +%d Morale",
     "Some captains, after one too many encounters, turn their ships about and hunt the xeno craft that hunted "
     "them. Few of them come home, and those who do never speak of it sober."},
    {"Accounts of a famous colony rescue add extra +%d Morale",
     "When the colony of Harrow's Rest lost its air plant, a lone trader emptied her holds of cargo, filled them "
     "with oxygen tanks, and ran the blockade three times in one week."},
    {"Whispers of the ghost ship Lantern add extra +%d Morale",
     "The Lantern drifts with her crew long gone, yet a bounty hunter is said to walk her decks still, waiting "
     "for the one mark who escaped him."},
    {"Legends of Lady Corvina Ashgrove add extra +%d Morale",
     "Born to one of the richest houses, Ashgrove spent her fortune on expeditions no sane crew would join; four "
     "in five never came back, and she led every one."},
    {"Accounts of the pirate Black Oduya add extra +%d Morale",
     "Oduya ruled the star lanes for twenty years. Merchants paid his toll gladly, for he was the only thing more "
     "dangerous than the pirates he kept away."},
    {"Legends of the martyr Tesh Arrundel add extra +%d Morale",
     "Arrundel raised the first banner of the rebellion and died on the steps of the governor's hall; the rebels "
     "still open every council with his last words."},
    {"Fighting stories of Three-Eyed Morv add extra +%d Morale",
     "Morv's third eye, they say, saw every blow a turn before it came. He fought in a hundred arenas and left "
     "each one on his own feet."},
    {"Riotous tales of Captain Gullen Brask add extra +%d Morale",
     "Brask once drank a Zazure admiral under the table to settle a boundary dispute, and the border still runs "
     "where the admiral fell."},
    {"Whispers of the spy called Quiet Ness add extra +%d Morale",
     "No one knows which faction Quiet Ness truly served. Every court she left found its secrets in the hands of "
     "its rivals, and every rival thought she was theirs."},
    {"Accounts of Captain Mirel Stavro add extra +%d Morale",
     "Stavro escorted merchant convoys for no pay but their thanks, and the pirates of three quadrants learned to "
     "leave alone any ship flying her pennant."},
    {"Legends of the house of Dace the Righteous add extra +%d Morale",
     "Dace robbed only those who robbed others, and his descendants still keep the rule. Their ships are hunted "
     "by every navy and sheltered by every colony."},
    {"Fighting stories of Hunter Velka Strand add extra +%d Morale",
     "Strand has burned more xeno nests than any fleet, and will not share a spice hall with anyone who speaks of "
     "peace with the hives."},
    {"Riotous tales of Captain Fenwick Harle add extra +%d Morale",
     "Harle has a story for every scar and a scar for every story, and no two tellings of either have ever "
     "matched."},
    {"Accounts of General Idris Kolm add extra +%d Morale",
     "Kolm's speeches to his troops are still read to cadets: plain tales of duty, mercy and the price of both, "
     "told by a man who paid it."},
    {"Legends of the finder of the Long Sleep add extra +%d Morale",
     "In the days of the Exodus a lone scout found the colony ship Long Sleep drifting with forty thousand "
     "sleepers aboard, and towed her home over four years."},
    {"Accounts of the smuggler Pell Varrow add extra +%d Morale",
     "Varrow ran medicine past every blockade to communities the factions had left to die, and asked nothing in "
     "return but that they remember his name."},
};

}  // namespace

// Formats the log line for draw d with the morale figure filled in. With d = 0 and figure = 5 the
// result is "Lurid stories add extra +5 Morale". The figure is neither checked nor clamped: 0
// prints as +0, and a negative value would show both signs, as in +-3.
std::string zoneTaleLine(int d, int figure)
{
    // The draw is a signed int, so both ends are tested before it is used as an index. 36 is the
    // last row of the 37; if the table changes size, this bound and the one in zoneTaleLegend have
    // to move with it. An empty string tells the caller that no tale matches.
    if (d < 0 || d > 36) {
        return std::string();
    }
    // Room for the longest line in the table, which is under 70 characters, plus the widest int,
    // which takes 11 with its sign.
    char text[160];
    // The size passed here makes snprintf cut an overlong line short and still end it with a null,
    // so longer wording would lose its tail rather than run past the buffer.
    std::snprintf(text, sizeof text, kTales[d].line, figure);
    // The return type turns the local buffer into a std::string, copying the characters before the
    // array goes out of scope.
    return text;
}

// Looks up the lore paragraph for the same draw number that zoneTaleLine takes, so passing one d
// to both keeps line and legend together. Draws 10 and 11 are separate rows with equal text, and a
// change to one has to be repeated in the other.
std::string zoneTaleLegend(int d)
{
    // Plain tales and draws outside the table leave by the same path, so an empty result alone
    // does not tell them apart: d = 7 is a valid tale without lore, d = 37 is no tale at all, and
    // both give an empty string. The first draw with a legend is 8, Captain Meravet's.
    if (d < 8 || d > 36) {
        return std::string();
    }
    // Builds a fresh std::string from the literal, so the caller can alter its copy without
    // touching the table.
    return kTales[d].legend;
}
