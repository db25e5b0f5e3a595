/*
 * Turns a score type and a count into one sentence of a captain's career, taken from a constant
 * table that holds a record wording and, for many types, a separate summary wording. Both public
 * functions take the same path: careerSentenceOf finds the row or answers null, the function picks
 * the wording, and withCount fills in the number. When there is no row, "ERROR" is returned before
 * any formatting, so a null sentence does not reach the formatter.
 */
#include "rules/KVCareerTexts.h"

#include <string>

#include "base/SGString.h"
#include "rules/KVTextFormat.h"

namespace {

// The score type is not stored in the row; the row's place in the table is its key. Rows can be
// appended at the end, but one inserted or removed earlier shifts the sentences of the types after
// it. With the first row gone, type 10 would tell of expeditions instead of Contacts.
struct CareerSentence {
    // Null here makes the whole row count as having no sentence, because careerSentenceOf tests
    // this field alone. A row with just a summary would read "ERROR" from both public functions.
    const char* record;   // present perfect
    // Left null by types 19 to 21, 26, 32, 44, 45 and 50, whose record wording serves for both
    // texts. careerSummarySentence makes that substitution, so code that reads this field directly
    // has to test it first.
    const char* summary;  // past; null: as the record
};

// Index = score type - 1; types without a sentence are null.
const CareerSentence kCareerSentences[] = {
    {"In my galactic travels, I have visited %d new planets.", "In my galactic travels, I visited %d new planets."},
    {"I have made %d Hyperwarp Jumps as my ship criss-crossed the Quadrants.",
     "I made %d Hyperwarp Jumps as my ship criss-crossed the Quadrants."},
    {"From among the ranks of our crew, I have promoted %d Officers to positions of command.",
     "During my career, I promoted %d Officers to positions of command."},
    {"From the Spice Halls across the Quadrants, I have recruited %d new crew members.",
     "From the Spice Halls across the Quadrants, I recruited %d new crew members."},
    {"During my tenure as a Velmorran, %d crew have died under my command.",
     "Before my death, %d crew died under my command."},
    {"I have had the honor of owning %d Velmorran Ships.", "As a Captain, I owned %d Velmorran Ships."},
    {"On behalf of my esteemed Contacts, I have accepted %d Missions.",
     "On behalf of my Contacts, I accepted %d Missions."},
    {"In accordance with my promises, I have successfully completed %d Missions.",
     "In accordance with my promises, I successfully completed %d Missions."},
    {"I have failed to meet my contractual obligations on %d Missions.",
     "I failed to meet my contractual obligations on %d Missions."},
    {"Across the Syndicates, Great Houses and the Independents, I have met %d Contacts.",
     "Across the Syndicates, Great Houses and the Independents, I knew %d Contacts."},
    {"As an intrepid adventurer, I have led %d expeditions onto the surface of inhospitable worlds.",
     "As an intrepid adventurer, I led %d expeditions onto the surface of inhospitable worlds."},
    {"In defense of my allies, I have conducted %d Patrols of orbital shipping lanes.",
     "In defense of the Factions, I conducted %d Patrols of orbital shipping lanes."},
    {"From a listening post in system orbit, I have conducted %d Spying runs to gather Intel Records.",
     "From listening posts in system orbit, I conducted %d Spying runs."},
    {"As the terror of the shipping lanes, I have conducted %d Blockades of enemy planets.",
     "As the terror of the shipping lanes, I conducted %d Blockades of enemy planets."},
    {"I have commanded from the bridge during %d encounters with other ships in the void.",
     "I commanded from the bridge during %d encounters with other ships in the void."},
    {"%d of the naval battles I have engaged in have ended in a draw.",
     "%d of the naval battles I engaged in ended in a draw."},
    {"I have tasted the bitter pill of defeat in naval combat %d times.",
     "I tasted the bitter pill of defeat in naval combat %d times."},
    {"My enemies have suffered crushing defeat in naval combat %d times.",
     "My enemies suffered crushing defeat in naval combat %d times."},
    {"On my orders, the crew has clashed with enemy forces in %d personnel combats.", nullptr},
    {"My crew has crushed the enemy soldiers in %d crew battles.", nullptr},
    {"My crew has suffered bloody defeat in %d crew battles.", nullptr},
    {"Victorious in naval combat, I have looted %d units of cargo from defeated ships.",
     "Victorious in naval combat, I looted %d units of cargo from defeated ships."},
    {"Victorious in naval combat, I have conscripted %d crew from enemy vessels to join my crew.",
     "Victorious in naval combat, I conscripted %d crew from enemy vessels to join my crew."},
    {"I have knowingly canceled and voided the contract on %d Missions.",
     "I knowingly canceled and voided the contract on %d Missions."},
    {"As a merchant and a trader, I have made %d profitable trades.",
     "As a merchant and a trader, I made %d profitable trades."},
    {"My crew has risen up against me in mutiny %d times during my command.", nullptr},
    {"With the sponsorship of my Contact, I have successfully accessed %d Black Market trading houses.",
     "With the sponsorship of my Contact, I successfully accessed %d Black Market trading houses."},
    {"I have sold %d Intel containing espionage intelligence to my Contacts.",
     "I sold %d Intel containing espionage intelligence to my Contacts."},
    {"As a smuggler, I have made %d profitable trades in illegal trade houses.",
     "As a smuggler, I made %d profitable trades in illegal trade houses."},
    {"As a merchant trader, I have sold the rarest trade goods %d times.",
     "As a merchant trader, I sold the rarest trade goods %d times."},
    {"At close range and blade to claw, we have faced the terror of the xeno in crew combat %d times.",
     "In close hand to hand melee, our combat team faced the xeno in crew combat %d times."},
    {"My exploration of faraway worlds has uncovered the rarest artifacts %d times.", nullptr},
    {"During my cycles as Captain, members of the Crew have quit %d times.",
     "During my cycles as Captain, members of the Crew quit %d times."},
    {"In the void, we have faced xeno craft %d times.", "In the void, we faced xeno craft %d times."},
    {"Under my command, we killed %d enemy crew in ship combat or in melee.",
     "Under my command, we have slain %d enemy crew in ship combat or in melee."},
    {"We have sent %d salvage expeditions aboard an abandoned or wrecked orbital.",
     "Under my command, we sent %d salvage expeditions aboard an abandoned or wrecked orbital."},
    {"By the strength of our resolve, hexshell and blades, we have defeated xeno in crew combat %d times.",
     "By the strength of our resolve, hexshell and blades, we defeated xeno in crew combat %d times."},
    {"Faced with the indomitable strength of the xeno, %d crew combat teams have died under xeno onslaught.",
     "Faced with the indomitable strength of the xeno, %d crew combat teams died under xeno onslaught."},
    {"We have been victorious over %d xeno craft in ship battle, striking a blow against their kind.",
     "We were victorious over %d xeno craft in ship battle."},
    {"Unable to defeat the horrors of the void, we have lost %d battles to xeno in ship combat.",
     "Unable to defeat the horrors of the void, we lost %d battles to xeno in ship combat."},
    {"We have escaped %d xeno craft in the void, managing to avoid deadly confrontations.",
     "We escaped %d xeno craft in the void, managing to avoid deadly confrontations."},
    {"During our expeditions into derelict orbitals we have recovered %d salvaged relics.",
     "During expeditions into derelict orbitals we recovered %d salvaged relics."},
    {"Our expeditions into derelict orbitals we have recovered %d stashes of Rare Trade Goods.",
     "Our expeditions into derelict orbitals we recovered %d stashes of Rare Trade Goods."},
    {"During my command, the Crew have gained %d positive Traits while working aboard the ship.", nullptr},
    {"During my command, the Crew have gained %d negative Traits while working aboard the ship.", nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"I have sold %d Scientific Intel containing xeno secrets to my Contacts.",
     "I sold %d Scientific Intel containing xeno secrets to my Contacts."},
    {"On my orders, our exploring expedition has clashed with enemy forces in %d ground combats.", nullptr},
};

// Null stands for two cases: a number outside the table and a row kept as a gap. A row that is
// returned has a non-null record, which is why careerRecordSentence uses it untested and
// careerSummarySentence can fall back on it. The pointer leads into the constant table, so it
// stays valid and is not to be freed.
const CareerSentence* careerSentenceOf(int scoreType)
{
    // The upper limit comes from the table's size, so an appended row is accepted without a change
    // here. With 50 rows, type 50 passes and 51 is refused, while 0 and negative numbers fail the
    // first test. The cast keeps the comparison between signed numbers.
    if (scoreType < 1 || scoreType > static_cast<int>(sizeof kCareerSentences / sizeof kCareerSentences[0])) {
        return nullptr;
    }
    // Types count from 1 and rows from 0: type 6 reads row 5, the one about owning ships. The
    // subtraction stays inside the table because of the range check before it.
    const CareerSentence* row = &kCareerSentences[scoreType - 1];
    // Types 46 to 48 have rows of two nulls, which hold types 49 and 50 at rows 48 and 49. Turning
    // them into a null result spares both callers a second test.
    return row->record != nullptr ? row : nullptr;
}

// Each sentence of the table holds one %d, filled through the game's
// formatter so that the thing counted agrees with the count ("1 Contact").
const char* withCount(const char* sentence, int count)
{
    // The returned characters belong to the string object created here, so a caller that needs the
    // text after the pool is drained must copy it. The sentence acts as the format and gets a
    // single int, so a table text with a second placeholder would ask for an argument that is not
    // passed.
    return sg::SGString::create(formatText(sentence, count))->getCString();
}

}  // namespace

const char* careerRecordSentence(int scoreType, int count)
{
    const CareerSentence* row = careerSentenceOf(scoreType);
    return row != nullptr ? withCount(row->record, count) : "ERROR";
}

// Uses the same lookup as careerRecordSentence, so a type without a sentence there has none here
// either.
const char* careerSummarySentence(int scoreType, int count)
{
    const CareerSentence* row = careerSentenceOf(scoreType);
    if (row == nullptr) {
        return "ERROR";
    }
    // Type 6 has a summary of its own and uses it. Type 20 has none, so a count of 4 gives the
    // record text, "My crew has crushed the enemy soldiers in 4 crew battles."
    return withCount(row->summary != nullptr ? row->summary : row->record, count);
}
