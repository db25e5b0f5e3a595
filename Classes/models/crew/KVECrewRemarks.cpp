/*
 * Picks what a crew member says about the quadrant, a planet or a zone, and words the crew
 * description and natural attack name. The planet and zone talks draw a starting subject and move
 * on to later ones when it has nothing to say: rumour, place tables, traits, then general or
 * faction lines. The place tables report through TableResult whether they answered, pass to the
 * next table or leave the word to the traits. Traits come from the speaker's pickTraitId, which
 * may be unset or yield none. Lines are drawn at random, so the same facts can give different
 * lines.
 */
#include "models/crew/KVECrewRemarks.h"
#include "models/KVEValueTests.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "rules/KVRules.h"
#include "rules/KVTextFormat.h"

namespace {

using Lines = std::vector<const char*>;

// Job type of the speakers who talk as pilots, in the remark on the thickest atmosphere and in
// trait 67.
constexpr int kPilotJob = 24;
// For this zone type the economy, law, spice and forces tables read the cache, explorer and danger
// ratings in place of the figures they use elsewhere.
constexpr int kWildZone = 9;
// This zone type is worded as a station. It reads the same ratings as a settled zone, except that
// the forces table goes straight to the starport rating without a coin flip.
constexpr int kOrbitalStation = 10;

// One draw among the lines.
std::string drawLine(const Lines& lines) { return lines[static_cast<size_t>(randomBelow(static_cast<int>(lines.size())))]; }

// True picks the first line; one step of the generator.
std::string flipLine(const char* whenTrue, const char* whenFalse) { return coinFlip() ? whenTrue : whenFalse; }

// A line in captain, officer and crew wording; fallback (may be null) for
// any other speaker.
std::string byRank(int crewTypeId, const char* captain, const char* officer, const char* crew,
                   const char* fallback = nullptr)
{
    // A null line stands for no wording at this rank and comes out as an empty string, since
    // building a std::string from null is undefined. A crew type outside 1 to 3 without a fallback
    // therefore gets an empty text, and it is up to the caller whether that is replaced.
    const char* line = fallback;
    if (crewTypeId == 1) {
        line = captain;
    } else if (crewTypeId == 2) {
        line = officer;
    } else if (crewTypeId == 3) {
        line = crew;
    }
    return line != nullptr ? line : "";
}

using kve::oneOf;

// Fills the first %s alone. A pattern without one comes back unchanged, and a second one would
// stay in the text as written. The pattern never goes through printf, so a percent sign in it
// needs no doubling.
std::string format(const char* pattern, const std::string& word)
{
    const std::string text = pattern;
    const size_t at = text.find("%s");
    if (at == std::string::npos) {
        return text;
    }
    std::string filled = text.substr(0, at);
    // The helper gets the sentence so far together with the word, because a pattern such as "A %s
    // means work for a ship like ours." has an article right before the gap. The 2 below skips the
    // two characters of the placeholder.
    appendAfterArticle(filled, word);
    return filled + text.substr(at + 2);
}

// ---- Trait lines ----------------------------------------------------------

// Fixed lines of traits 1 to 145; null where the trait has no fixed line
// (no line at all, or a line chosen below).
const char* fixedTraitLine(int traitId)
{
    // Built once, on the first call, and shared after that. The array has 146 entries so that a
    // trait id is its own index, with entry 0 unused. The empty braces set every entry to null, so
    // an id that is not assigned, such as 13, stays null. A trait above 145 needs a larger array
    // first, as its index would lie past the end.
    static const std::array<const char*, 146> kLines = [] {
        std::array<const char*, 146> lines{};
        lines[1] = "People claim to dislike gossip but everybody likes it.";
        lines[2] = "A sharp eye sees the trouble before it starts.";
        lines[3] = "Nothing beats a quiet shift and a full mess.";
        lines[4] = "I keep my blade clean and my temper cleaner.";
        lines[5] = "Trust is earned one job at a time.";
        lines[6] = "Someday I'll have a ship of my own.";
        lines[7] = "Every port has a story if you listen.";
        lines[8] = "I sleep better with a pistol under the bunk.";
        lines[9] = "Luck is just preparation with a grin.";
        lines[10] = "I don't waste words. Or rations.";
        lines[11] = "The stars don't care who you were.";
        lines[12] = "Give me a wrench and a reason.";
        lines[14] = "I've seen worse. Much worse.";
        lines[15] = "Fortune favours the ones who show up.";
        lines[16] = "Credits first, questions later.";
        lines[17] = "A good fight clears the head.";
        lines[18] = "Keep your voice down, the walls have ears.";
        lines[19] = "I pray before every jump.";
        lines[21] = "Some days I miss solid ground.";
        lines[22] = "Never bet against a Velmorran at cards.";
        lines[23] = "I like to know where the exits are.";
        lines[29] = "My hands are steady. My nerves, less so.";
        lines[31] = "I read the manuals. Somebody has to.";
        lines[32] = "Every scar is a lesson I didn't forget.";
        lines[33] = "Don't touch my things.";
        lines[35] = "I could eat a whole grazer right now.";
        lines[38] = "There's always another angle.";
        lines[39] = "I don't like strangers aboard.";
        lines[40] = "Spice helps me think. Mostly.";
        lines[41] = "I keep a list of everyone who wronged me.";
        lines[42] = "Quiet is good. Quiet means nobody's shooting.";
        lines[43] = "A clean ship is a happy ship.";
        lines[44] = "I was a grav once. Never again.";
        lines[45] = "The old songs keep me going.";
        lines[46] = "I trust machines more than people.";
        lines[47] = "Orders are orders.";
        lines[48] = "I'd follow a good captain into the void itself.";
        lines[49] = "You owe me a drink, you know.";
        lines[50] = "I hear voices in the engine hum.";
        lines[51] = "The Void takes the careless first.";
        lines[52] = "Never volunteer for anything.";
        lines[53] = "I'm not afraid. I'm cautious.";
        lines[54] = "Let me handle the talking.";
        lines[55] = "My old crew would never believe where I ended up.";
        lines[56] = "Honour still means something out here.";
        lines[57] = "I can fix anything with enough tape.";
        lines[58] = "The quiet ones are the dangerous ones.";
        lines[59] = "I don't do mornings. Or shifts.";
        lines[60] = "A deal is a deal.";
        lines[61] = "I can smell a trap a mile off.";
        lines[62] = "Keep the coffee coming and nobody gets hurt.";
        lines[63] = "There's no shame in running to fight another day.";
        lines[64] = "I never forget a face.";
        lines[65] = "Rules are for people without ships.";
        lines[66] = "I've got a bad feeling about this.";
        lines[68] = "Count the crates twice, pay once.";
        lines[69] = "I learned to shoot before I learned to read.";
        lines[70] = "Smile, it confuses the enemy.";
        lines[71] = "This crew is my family now.";
        lines[72] = "I keep my own counsel.";
        lines[73] = "A full hold is a beautiful thing.";
        lines[74] = "I don't like the look of those clouds.";
        lines[76] = "Let them come. I'm ready.";
        lines[77] = "I always pay my debts.";
        lines[79] = "Nobody ever thanks the medic.";
        lines[81] = "I can go three days without sleep.";
        lines[82] = "One more run and I'm retiring. Again.";
        lines[83] = "There's beauty in a well-made weapon.";
        lines[84] = "The stars whisper if you're quiet enough.";
        lines[85] = "I'd rather be lucky than good.";
        lines[88] = "Patience wins more fights than fury.";
        lines[89] = "When do I get paid?";
        lines[90] = "I don't trust anyone who doesn't drink.";
        lines[91] = "Hard work never killed anyone. Almost.";
        lines[92] = "Another day, another credit.";
        lines[93] = "Keep your friends close and your blaster closer.";
        lines[96] = "I've got a cousin on every station.";
        lines[97] = "Spacers look after their own.";
        lines[98] = "I'm just here for the food.";
        lines[99] = "Fear keeps you alive.";
        lines[102] = "Don't ask about my past.";
        lines[103] = "I need open sky under my feet.";
        lines[104] = "Nothing is free out here.";
        lines[105] = "I can hear trouble coming.";
        lines[106] = "A crew is only as strong as its weakest hand.";
        lines[107] = "I never miss twice.";
        lines[108] = "Keep calm and check the seals.";
        lines[109] = "I'm saving up for a farm on a quiet world.";
        lines[112] = "My word is my bond.";
        lines[113] = "Somebody's always watching.";
        lines[114] = "I was born in the dark between the stars.";
        lines[130] = "Old wounds ache before a storm.";
        lines[138] = "I don't need luck. I've got skill.";
        lines[139] = "This Captain is useless.";
        lines[145] = "The xeno are just another kind of people. Mostly.";
        return lines;
    }();
    // Ids outside 1 to 145 have to be turned away before the cast, which would make a huge index
    // of -1. The upper bound follows the array's size, so it moves along when the array grows.
    if (traitId < 1 || traitId >= static_cast<int>(kLines.size())) {
        return nullptr;
    }
    return kLines[static_cast<size_t>(traitId)];
}


// ---- Planet remarks -------------------------------------------------------

// What a remark table gives: a line (possibly empty), nothing for this key
// (the next table is asked), or straight on to the trait remarks.
struct TableResult {
    // Line ends the search with a text, HandOn asks the next table, and ToTraits skips all the
    // tables that are left.
    enum Kind { Line, HandOn, ToTraits } kind;
    // Has a meaning for Line alone; the two constants below leave it empty. Whether a table
    // answered is told by the kind and not by this text, because byRank can answer with an empty
    // string.
    std::string line;
};

// Takes the text by value and moves it into the result, which spares a second copy of a freshly
// built line.
TableResult lineResult(std::string line) { return {TableResult::Line, std::move(line)}; }
const TableResult kHandOn{TableResult::HandOn, ""};
const TableResult kToTraits{TableResult::ToTraits, ""};

using kve::inRange;

// Eleven steps from none to the most, for remarks keyed by a 0..10 rating.
const char* const kAmount[11] = {"nothing",   "almost nothing", "very little", "little",  "a little",
                                 "a fair bit", "plenty",        "a lot",       "a great deal", "a huge amount",
                                 "more than I have ever seen"};

std::string planetFactionLine(const KVECrewSpeaker& speaker, int factionId, bool& found)
{
    // The range test stands before the name lookups, so those below are made with 0 to 9 alone.
    // found tells the caller that a faction has no lines, which the empty text by itself would not
    // say clearly.
    found = inRange(factionId, 0, 9);
    if (!found) {
        return "";
    }
    const std::string shortName = factionShortName(factionId);
    // The speaker's own faction draws among three lines that speak of home, any other among four
    // that look at it from outside.
    if (factionId == speaker.factionId) {
        switch (randomBelow(3)) {
        case 0:
            return format("%s banners fly over this world, and it shows.", shortName);
        case 1:
            return format("Home again. %s space always feels safe.", shortName);
        default:
            // Faction 0 has a sentence of its own in place of the family word. It is reached on
            // the third draw only; the first two still use the faction's short name.
            if (factionId == 0) {
                return "My people live free, finding our own ways.";
            }
            return format("My %s looks after its own.", factionFamilyWord(factionId));
        }
    }
    switch (randomBelow(4)) {
    case 0:
        return format("This world answers to the %s.", factionName(factionId));
    case 1:
        return format("As they say here: %s.", factionMotto(factionId));
    case 2:
        return format("I wonder what the %s charge for air down there.", shortName);
    default:
        return format("Never turn your back on the %s.", shortName);
    }
}

TableResult planetTypeRemark(const KVECrewSpeaker& speaker, int type)
{
    // Types 1 to 4 flip between two lines whatever the speaker's rank, 5 to 8 and 12 are worded by
    // rank, and 9 to 11 have a single line.
    const int rank = speaker.crewTypeId;
    switch (type) {
    case 1:
        return lineResult(flipLine("Cold enough to freeze your breath in your helmet.", "Nothing but ice down there."));
    case 2:
        return lineResult(flipLine("Sand in every seal for a month, you'll see.", "Dry as a spacer's throat."));
    case 3:
        return lineResult(flipLine("Deserts hide more than you'd think.", "I can feel the heat from orbit."));
    case 4:
        return lineResult(flipLine("A garden world. Fresh food, at last.", "Green as far as the eye can see."));
    case 5:
        return lineResult(byRank(rank, "A fine world to settle one day.", "Keep the crew from wandering off down there.",
                                 "I could live on a world like this."));
    case 6:
        return lineResult(byRank(rank, "Oceans. Mind the landing pads.", "Salt air is murder on the hull.",
                                 "I never learned to swim."));
    case 7:
        return lineResult(byRank(rank, "Water worlds always pay for their trade goods.", "The storms here can be brutal.",
                                 "Waves as high as a frigate, they say."));
    case 8:
        return lineResult(byRank(rank, "Keep the crew close in that jungle.", "Things down there bite.",
                                 "I hate jungles. Everything sweats."));
    case 9:
        return lineResult("The jungle swallows whole expeditions.");
    case 10:
        return lineResult("Radiation world. Check your suit seals twice.");
    case 11:
        return lineResult("Nobody stays long on a world that glows.");
    case 12:
        // The fourth text speaks for a crew type outside 1 to 3. On types 5 to 8 such a speaker
        // gets an empty line, which planetTalkLine replaces with a general one.
        return lineResult(byRank(rank, "Molten rock and fools looking for ore.", "Not a place to lose a shuttle.",
                                 "Lava everywhere. Lovely.", "The Captain doesn't expect anyone to leave the ship, I hope."));
    // A type without a line ends the tables at once, whereas a size, atmosphere or danger without
    // one hands on to the next table.
    default:
        return kToTraits;
    }
}

TableResult planetSizeRemark(const KVECrewSpeaker& speaker, int size)
{
    switch (size) {
    case 1:
        // Crew types 1 and 2 ask whether they checked the charts themselves; every other speaker
        // asks after the Captain.
        return lineResult(speaker.crewTypeId == 1 || speaker.crewTypeId == 2
                              ? "That little thing is a planet? Did we check the charts?"
                              : "That little thing is a planet? Did the Captain check the charts?");
    case 2:
        return lineResult("A small world, easy to get around.");
    case 3:
        return lineResult("An ordinary world, as worlds go.");
    case 4:
        return lineResult("A big world. Heavy gravity, heavy feet.");
    case 5:
        return lineResult("A huge world. I feel heavier just looking at it.");
    default:
        return kHandOn;
    }
}

TableResult planetAtmosphereRemark(const KVECrewSpeaker& speaker, int atmosphere)
{
    // Thin air (1 to 3) and thick air (8 to 10) have lines. The values between them, and 0, hand
    // on, so an ordinary atmosphere leaves the word to the danger table.
    switch (atmosphere) {
    case 1:
        return lineResult("Hard vacuum down there. Suits on, everyone.");
    case 2:
        return lineResult("Hardly any air at all.");
    case 3:
        return lineResult("The air is thin down there. Take it slow.");
    case 8:
        return lineResult("Thick air. Hard to breathe, harder to fly.");
    case 9:
        return lineResult("That atmosphere could crush a shuttle.");
    case 10:
        return lineResult(speaker.jobType == kPilotJob
                              ? "I am a Pilot and I know trying to land through this type of atmo is madness."
                              : "Landing through that atmosphere is madness.");
    default:
        return kHandOn;
    }
}

TableResult planetDangerRemark(int danger)
{
    // The ends of the scale have lines, 0 to 2 and 8 to 10. A danger of 3 to 7 hands on to the
    // faction table.
    switch (danger) {
    case 0:
        return lineResult("A peaceful world, for once.");
    case 1:
        return lineResult("Safe enough down there.");
    case 2:
        return lineResult("Mostly safe, they say.");
    case 8:
        return lineResult("Dangerous world. Keep your weapons handy.");
    case 9:
        return lineResult("Many have died down there.");
    case 10:
        return lineResult("Only the mad land on a world like that.");
    default:
        return kHandOn;
    }
}

// The planet remark tables, from a randomly chosen one on.
TableResult planetRemark(const KVECrewSpeaker& speaker, const KVEPlanetFacts& planet)
{
    // Starts at a random table and moves forward only, never back to the ones before it. With a
    // draw of 2, atmosphere 5 and danger 4, tables 2 and 3 hand on and the faction table decides.
    // The type table is heard only on a draw of 0, so the order of the cases also sets how often
    // each one speaks.
    for (int table = randomBelow(5); table < 5; ++table) {
        TableResult result = kHandOn;
        switch (table) {
        case 0:
            result = planetTypeRemark(speaker, planet.type);
            break;
        case 1:
            result = planetSizeRemark(speaker, planet.size);
            break;
        case 2:
            result = planetAtmosphereRemark(speaker, planet.atmosphere);
            break;
        case 3:
            result = planetDangerRemark(planet.danger);
            break;
        // The last table never hands on: a faction without lines becomes ToTraits, so the search
        // ends here at the latest. A table added after this one would not be reached unless that
        // changes and the loop's limit and the draw grow with it.
        default: {
            bool found = false;
            std::string line = planetFactionLine(speaker, planet.factionId, found);
            result = found ? lineResult(std::move(line)) : kToTraits;
            break;
        }
        }
        if (result.kind != TableResult::HandOn) {
            return result;
        }
    }
    // The last table always returns from inside the loop; this return closes the path the loop
    // leaves open on paper.
    return kToTraits;
}

// The planet remark of a random trait; "" lets the general lines speak,
// except where the remark is final even when empty.
std::string planetTraitRemark(const KVECrewSpeaker& speaker, const KVEPlanetFacts& planet, bool& final)
{
    // Cleared before the first return, so that planetTalkLine reads a set value on every path.
    // Trait 72 is the one that raises it.
    final = false;
    // The callback is tested before it is called, so a speaker without one is treated just like a
    // speaker who yields no trait.
    const std::optional<int> traitId = speaker.pickTraitId ? speaker.pickTraitId() : std::nullopt;
    if (!traitId) {
        return "";
    }
    switch (*traitId) {
    case 23:
        // A planetValue above 0 is worded as a place the crew has been to before, here and for
        // trait 26.
        return planet.planetValue > 0 ? "I remember the way to the exits here." : "New place. Where are the exits?";
    case 26:
        return planet.planetValue > 0 ? "We've been here already. Let's not linger."
                                      : "New star ports, new people. This is what life is all about!";
    case 30:
        return flipLine("A new world to explore!", "I wonder what's down there.");
    case 53:
        return flipLine("Let's be careful down there.", "I'd rather stay aboard for this one.");
    case 28:
        // The two ends of the size scale, 5 and 1, have their own wording; sizes 2 to 4 share the
        // last line.
        if (planet.size == 5) {
            return "A world that size needs a lot of preparation.";
        }
        return planet.size == 1 ? "A world that small won't take much planning." : "I've packed for this one.";
    case 29:
        // Types 10 and 11 are the radiation worlds of planetTypeRemark. On any other type the text
        // is empty and planetTalkLine draws a general line.
        return planet.type == 10 || planet.type == 11 ? "My hands shake just thinking about that radiation." : "";
    case 32:
        // The type numbers match the lines of planetTypeRemark: 1 is the ice world, 6 and 7 are
        // the water worlds.
        if (planet.type == 1) {
            return "The cold gets into old scars.";
        }
        return planet.type == 6 || planet.type == 7 ? "Salt water stings old wounds." : "Another world, another scar.";
    case 72:
        // The order of these tests matters. Atmosphere 0 has to come before the test for 3 and
        // below, which would take it too, and faction 0 gets its line only from atmosphere 4 up.
        if (planet.atmosphere == 0) {
            return "No air, no talk. Suits me.";
        }
        if (planet.atmosphere <= 3) {
            return "Thin air keeps folk quiet.";
        }
        if (planet.factionId == 0) {
            return "Independents mind their own business. I like that.";
        }
        // This trait's own line stands, even an empty one.
        final = true;
        return kvecrewremarks::traitTalkLine(speaker);
    case 103:
        // Size wins over air: a world of size 5 with atmosphere 2 still gets the line about room.
        // On a smaller world atmospheres 4 to 7 give an empty text, and so a general line.
        if (planet.size > 4) {
            return "Now that's a world with room to breathe.";
        }
        return planet.atmosphere <= 3 || planet.atmosphere > 7 ? "Not much sky worth standing under down there." : "";
    default:
        return kvecrewremarks::traitTalkLine(speaker);
    }
}

// ---- Zone remarks ---------------------------------------------------------

// Band of an economy rating (0 to 28) on the 0..10 scale of the remarks.
int econBand(int econRating) { return econRating <= 0 ? 0 : std::min(10, (econRating + 2) / 3); }

TableResult zoneEconomyRemark(const KVEZoneFacts& zone)
{
    // The wilds are judged by how well cargo can be hidden there. The branch returns on each path,
    // so the economy rating of a wild zone is never looked at.
    if (zone.zoneType == kWildZone) {
        if (!inRange(zone.cacheRating, 1, 10)) {
            return kHandOn;
        }
        static const char* const kStash[10] = {
            "Nothing hidden here stays hidden long.", "A stash here would be found in a week.",
            "I wouldn't leave cargo here.",           "A stash might last here, with luck.",
            "Fair place to hide a crate or two.",      "A decent spot for a stash.",
            "Good hiding ground out here.",           "A stash here would keep a while.",
            "Nobody would find a stash out here.",    "Safest hiding place I've seen."};
        // Rating 1 is entry 0 and rating 10 is entry 9; the range test above keeps the index
        // within the ten lines.
        return lineResult(kStash[zone.cacheRating - 1]);
    }
    if (zone.econRating < 0) {
        return kHandOn;
    }
    // The band rounds up in steps of three: ratings 1 to 3 make band 1, 14 makes 5 and 28 makes
    // 10. With negatives turned away above, 0 is the one rating that makes band 0. Ratings over 28
    // stay at 10, the last entry of kAmount.
    const int band = econBand(zone.econRating);
    // Stations return before the two special bands are tested, so a station at band 0 says that
    // its exchange holds nothing worth buying, and one at band 10 uses the same pattern.
    if (zone.zoneType == kOrbitalStation) {
        return lineResult(format("The station exchange holds %s worth buying.", kAmount[band]));
    }
    if (band == 0) {
        return lineResult("Can't even buy dirt.");
    }
    if (band == 10) {
        return lineResult("The trade halls here must go on forever. I can see no end to them.");
    }
    return lineResult(format("The exchange down here holds %s worth buying.", kAmount[band]));
}

TableResult zoneLawRemark(const KVEZoneFacts& zone)
{
    if (zone.zoneType == kWildZone) {
        if (!inRange(zone.explorerRating, 1, 10)) {
            return kHandOn;
        }
        // A rating of 1 has its own sentence, so the pattern below runs from entry 2, "very
        // little", to entry 10.
        if (zone.explorerRating == 1) {
            return lineResult("Empty, as far as the eye can see.");
        }
        return lineResult(format("There is %s to explore out here.", kAmount[zone.explorerRating]));
    }
    if (!inRange(zone.lawType, 0, 10)) {
        return kHandOn;
    }
    // The stricter the law, the less it allows, hence the reversed index: law 0 takes the top
    // entry, law 7 takes entry 3, "little", and law 10 takes entry 0, "nothing". The range test
    // above keeps the difference within 0 to 10.
    return lineResult(format(zone.zoneType == kOrbitalStation ? "Station trade law allows %s." : "Trade law down here allows %s.",
                             kAmount[10 - zone.lawType]));
}

TableResult zoneSpiceRemark(const KVEZoneFacts& zone)
{
    // In the wilds the explorer rating answers for prospecting, the same rating that zoneLawRemark
    // uses there. A 0 hands on in that case, while in other zones a spice rating of 0 is a proper
    // answer and reads "nothing".
    if (zone.zoneType == kWildZone) {
        if (!inRange(zone.explorerRating, 1, 10)) {
            return kHandOn;
        }
        return lineResult(format("Prospecting here should turn up %s.", kAmount[zone.explorerRating]));
    }
    if (!inRange(zone.spiceRating, 0, 10)) {
        return kHandOn;
    }
    return lineResult(format(zone.zoneType == kOrbitalStation ? "The station's Spice Hall offers %s." : "The Spice Hall down here offers %s.",
                             kAmount[zone.spiceRating]));
}

TableResult starportRemark(const KVEZoneFacts& zone)
{
    // Serves stations always and settled zones on one side of the flip in zoneForcesRemark. An
    // out-of-range rating hands on, and from the forces table that leads to the people table.
    if (!inRange(zone.starportRating, 0, 10)) {
        return kHandOn;
    }
    return lineResult(format(zone.zoneType == kOrbitalStation ? "The station's yards can do %s for a ship." : "The starport can do %s for a ship.",
                             kAmount[zone.starportRating]));
}

TableResult zoneForcesRemark(const KVEZoneFacts& zone)
{
    // The wilds are tested first and stations second, so the flip below is made for settled zones
    // alone and the other two use no random draw here.
    if (zone.zoneType == kWildZone) {
        if (!inRange(zone.dangerRating, 1, 10)) {
            return kHandOn;
        }
        return lineResult(format("Out here the wilds hold %s of danger.", kAmount[zone.dangerRating]));
    }
    if (zone.zoneType == kOrbitalStation) {
        return starportRemark(zone);
    }
    // The flip comes before the rating is checked. A military rating out of range therefore hands
    // on to the people table and does not turn to the starport instead.
    if (coinFlip()) {
        if (!inRange(zone.militaryRating, 0, 10)) {
            return kHandOn;
        }
        return lineResult(format("I count %s in the way of soldiers here.", kAmount[zone.militaryRating]));
    }
    return starportRemark(zone);
}

TableResult zonePeopleRemark(const KVECrewSpeaker& speaker, const KVEZoneFacts& zone)
{
    const int rank = speaker.crewTypeId;
    // Each side of the flip has its own set of lines for zone types 1 to 9. Neither side ever
    // hands on, which the loop in zoneRemark relies on, as this is its last table.
    if (coinFlip()) {
        switch (zone.zoneType) {
        case 1:
            return lineResult(byRank(rank, "So many people. So many customers.", "Crowds. Keep the crew together.", "So many people!"));
        case 2:
            return lineResult(byRank(rank, "Farmers feed the stars.", "Good honest folk, farmers.", "Smells like fresh food."));
        case 3:
            return lineResult(byRank(rank, "Miners pay in ore and grudges.", "Miners are a hard crowd.", "I worked a mine once. Never again."));
        case 4:
            return lineResult(byRank(rank, "Refineries burn day and night.", "The fumes here are something.", "My eyes are watering."));
        case 5:
            return lineResult(byRank(rank, "Industry means contracts.", "Everyone here works shifts.", "Factories as far as I can see."));
        case 6:
            // The one zone type in this set that names the zone's faction; the others go by the
            // speaker's rank and give an empty line to a crew type outside 1 to 3.
            return lineResult(format("All of %s's marvelous technology is on display all around me.",
                                     factionShortName(zone.factionId)));
        case 7:
            return lineResult(byRank(rank, "The rich pay well and complain more.", "Mind your manners here.", "Look at those clothes!"));
        case 8:
            return lineResult(byRank(rank, "Every trader in the sector passes through here.", "Busy lanes, busy people.", "So many ships!"));
        case 9:
            return lineResult(byRank(rank, "Wild country. Keep the crew close.", "Nobody lives out here for a reason.", "Nothing out here but us."));
        case 10:
            return lineResult(byRank(rank, "Stations never sleep.", "Recycled air again.", "I like stations. Everything's close."));
        // Zone type 0 ends up here, because its lines are in the second set. Zone type 10 is the
        // reverse case, with lines in this set and none in the second.
        default:
            return kToTraits;
        }
    }
    switch (zone.zoneType) {
    case 0:
        return lineResult(byRank(rank, "Strange place.", "Keep alert here.", "Where are we?"));
    case 1:
        return lineResult(byRank(rank, "Big crowds hide many deals.", "Watch for pickpockets.", "Everyone's in a hurry here."));
    case 2:
        return lineResult(byRank(rank, "Farm worlds always need ships.", "Quiet folk, farmers.", "I miss fresh bread."));
    case 3:
        return lineResult(byRank(rank, "Ore buys ships.", "The mines run deep here.", "Dust everywhere."));
    case 4:
        return lineResult(byRank(rank, "Fuel is cheap where it's made.", "Don't light anything here.", "It stinks of fuel."));
    case 5:
        return lineResult(byRank(rank, "Factories need parts and parts need ships.", "Hard workers here.", "Noisy place."));
    case 6:
        return lineResult(byRank(rank, "High tech, high prices.", "Their tech is years ahead of ours.", "Shiny gadgets everywhere."));
    case 7:
        return lineResult(byRank(rank, "Wealth breeds opportunity.", "The rich have long memories.", "I'll never afford anything here."));
    case 8:
        return lineResult(byRank(rank, "A crossroads for trade.", "Every face here is a stranger.", "Lots of ships, lots of work."));
    case 9:
        return lineResult(byRank(rank, "The wilds reward the bold.", "Keep your weapons ready.", "It's so quiet out here."));
    default:
        return kToTraits;
    }
}

// The zone remark tables, from a randomly chosen one on.
TableResult zoneRemark(const KVECrewSpeaker& speaker, const KVEZoneFacts& zone)
{
    // Moves forward from a random table, as planetRemark does. In a wild zone with cache and
    // explorer ratings of 0 and a danger of 4, a draw of 0 passes the economy, law and spice
    // tables, and the forces table answers with entry 4 of kAmount.
    for (int table = randomBelow(5); table < 5; ++table) {
        TableResult result = kHandOn;
        switch (table) {
        case 0:
            result = zoneEconomyRemark(zone);
            break;
        case 1:
            result = zoneLawRemark(zone);
            break;
        case 2:
            result = zoneSpiceRemark(zone);
            break;
        case 3:
            result = zoneForcesRemark(zone);
            break;
        default:
            result = zonePeopleRemark(speaker, zone);
            break;
        }
        if (result.kind != TableResult::HandOn) {
            return result;
        }
    }
    return kToTraits;
}

// The zone remark of traits that have one; null for other traits.
std::optional<std::string> zoneTraitRemark(int traitId, const KVECrewSpeaker& speaker, const KVEZoneFacts& zone)
{
    const int rank = speaker.crewTypeId;
    const bool wild = zone.zoneType == kWildZone;
    // Most of these split a rating near its middle: spice, explorer, starport and danger above 5,
    // law above 6, and the economy, which runs to 28, above 14. A rating that equals the limit
    // takes the second wording.
    switch (traitId) {
    case 1:
        return zone.spiceRating > 5 ? "The Spice Hall here will be full of gossip."
                                    : byRank(rank, "Let's hear what the locals are saying.", "I'll ask around.", "I'll find out the news.");
    case 3:
        return zone.econRating > 14 ? "Good food in a rich zone, I hope." : "I hope the mess has something better than this place.";
    case 5:
        return zone.factionId == speaker.factionId ? "Among my own people, I know who to trust." : "I'll trust these folk when they earn it.";
    case 11:
        return wild ? "Out here nobody cares who you were." : "Plenty of people here running from something.";
    case 26:
        return byRank(rank, "Keep the ship ready, we may leave in a hurry.", "I'll check on the ship while we're here.",
                      "I'd rather be aboard.");
    case 30:
        return zone.explorerRating > 5 ? "So much to explore here!" : "Not much to see, but let's look anyway.";
    case 71:
        return byRank(rank, "Let's get the crew some shore leave.", "The crew could use a rest here.", "Shore leave, I hope?");
    case 72:
        return zone.lawType > 6 ? "Keep quiet here, the law listens." : "Nobody asks questions here. Good.";
    case 97:
        return zone.starportRating > 5 ? "Spacers are welcome in a port like this." : "A poor port for spacers.";
    case 105:
        return zone.dangerRating > 5 ? "I hear trouble out there." : "Quiet here. Too quiet.";
    case 145:
        // Factions 50 and 51 are worded as xeno. They lie outside the 0 to 9 that
        // zoneFactionRemark has lines for.
        return zone.factionId == 50 || zone.factionId == 51 ? "The xeno here are just trying to survive, like us."
                                                            : "I wonder if any xeno live around here.";
    default:
        // Null, and not an empty text, says that the trait has no zone remark. zoneTalkLine
        // returns any remark that holds a value, even the empty one that byRank gives a crew type
        // outside 1 to 3, and turns to traitTalkLine on null alone.
        return std::nullopt;
    }
}

std::string zoneFactionRemark(const KVECrewSpeaker& speaker, const KVEZoneFacts& zone)
{
    const int factionId = zone.factionId;
    // This is the last resort of zoneTalkLine and nothing stands behind it. For a faction outside
    // 0 to 9 the empty text goes all the way out, so a caller has to be ready for a crew member
    // with nothing to say.
    if (!inRange(factionId, 0, 9)) {
        return "";
    }
    const std::string shortName = factionShortName(factionId);
    const bool wild = zone.zoneType == kWildZone;
    if (factionId == speaker.factionId) {
        // The first and last of these have a second wording for the wilds, where landing pads
        // would be out of place. The two between them fit any zone.
        switch (randomBelow(4)) {
        case 0:
            return format(wild ? "Even out here, this is %s land." : "Good to see %s colours on the landing pads.", shortName);
        case 1:
            return format("The %s take care of their zones.", shortName);
        case 2:
            return format("%s, as we say at home.", factionMotto(factionId));
        default:
            return format(wild ? "My %s once walked these wilds." : "I have %s somewhere in this zone.",
                          factionFamilyWord(factionId));
        }
    }
    // Another faction's zone has only one line that changes with the wilds, the first.
    switch (randomBelow(4)) {
    case 0:
        return format(wild ? "Even the wilds here answer to the %s." : "Keep your heads down, this is a %s zone.", shortName);
    case 1:
        return format("The %s run a tight port.", shortName);
    case 2:
        return format("Don't haggle with the %s, they never forget.", shortName);
    default:
        return format("%s credits spend the same as anyone's.", shortName);
    }
}

}  // namespace

namespace kvecrewremarks {

std::string traitLine(int traitId, int crewTypeId, int jobType)
{
    // Traits whose line depends on rank, job or chance are handled here and have no entry in the
    // fixed table. The switch is asked first, so an entry added to the table for one of these ids
    // would never be read. An id known to neither gives an empty text.
    switch (traitId) {
    case 13:
        return byRank(crewTypeId, "Do what I say, not what I do.", "The Captain knows best, so listen up.",
                      "We should just do what the officers tell us.", "We should just do what the officers tell us.");
    case 24:
        // No fallback is given, so a crew type outside 1 to 3 stays silent on this trait, where
        // trait 13 above still answers it.
        return byRank(crewTypeId, "I set the course and I answer for it.", "I keep this crew in line.",
                      "I do my job and keep my head down.");
    case 25:
        return byRank(crewTypeId, "A captain never shows fear.", "Officers go first. That's the job.",
                      "I'll go where I'm sent.", "I'll go where I'm sent.");
    case 26:
        return byRank(crewTypeId, "This ship is my home and my charge.", "I'd give my life for this ship.",
                      "This old ship grows on you.");
    case 75:
        return byRank(crewTypeId, "I listen to my crew. Most of the time.", "The crew talks to me before the Captain.",
                      "The officers never listen to us.", "Nobody listens to me.");
    case 78:
        return byRank(crewTypeId, "One day they'll write songs about this ship.", "Glory waits for the bold.",
                      "I'll make a name for myself yet.");
    case 80:
        return byRank(crewTypeId, "Every credit spent is a credit I earned.", "Someone has to watch the books.",
                      "I'm owed back pay, I'm sure of it.", "Someone has to watch the credits.");
    case 100:
        // Officers flip between two lines and return at once. That is why the officer's place in
        // the call below is null: no officer gets that far.
        if (crewTypeId == 2) {
            return flipLine("The Captain can count on me.", "I serve the ship, not the Captain.");
        }
        return byRank(crewTypeId, "My officers are the best in the sector.", nullptr, "I'd like to be an officer one day.");
    case 101:
        return byRank(crewTypeId, "I command by example.", "I lead from the front.", "I follow good leaders.",
                      "I follow good leaders.");
    case 110:
        return byRank(crewTypeId, "The weight of command is heavy tonight.", "Command is a lonely business.",
                      "Glad I'm not the one giving orders.");
    case 20:
        return flipLine("Let's get this job done.", "No time to waste.");
    case 27:
        return flipLine("I'd rather be in the Spice Hall.", "Wake me when we land.");
    case 28:
        return flipLine("I always check my gear twice.", "Preparation is everything.");
    case 30:
        return flipLine("Adventure is out there!", "Let's see what's over the next horizon.");
    case 34:
        return flipLine("Everything has a price.", "Let me know when there's profit in it.");
    case 36:
        return flipLine("What the customs officer doesn't know won't hurt him.", "Hidden compartments pay for themselves.");
    case 37:
        return flipLine("I never take sides.", "All factions look the same from orbit.");
    case 86:
        return flipLine("I hate waiting.", "Are we there yet?");
    case 87:
        return flipLine("A good meal fixes most problems.", "Food's better on a station.");
    case 94:
        // drawLine needs at least one line to choose from; the number of choices follows the list,
        // so lines can be added or removed freely.
        return drawLine({"Fight fair? Never.", "There are no rules in a knife fight.", "I fight to win."});
    case 95:
        return drawLine({"The void is beautiful tonight.", "I could stare at the stars for hours.",
                         "Every star is a world waiting."});
    case 137:
        return drawLine({"I've walked away from worse.", "Still breathing.", "They can't kill me."});
    case 140:
        return drawLine({"I don't have good luck, I have great luck.", "I was just born lucky.", "Just lucky."});
    case 67:
        return jobType == kPilotJob ? "I was born to fly!" : "I know I'd make a great Pilot if I had the chance.";
    default: {
        const char* line = fixedTraitLine(traitId);
        // Null means that the trait has no line. It has to become an empty string before the
        // return, as a std::string cannot be built from it.
        return line != nullptr ? line : "";
    }
    }
}

std::string traitTalkLine(const KVECrewSpeaker& speaker)
{
    // An empty answer can mean no callback, no trait or a trait without a line, and the caller
    // cannot tell these apart. quadrantTalkLine fills all three with a general line.
    const std::optional<int> traitId = speaker.pickTraitId ? speaker.pickTraitId() : std::nullopt;
    if (!traitId) {
        return "";
    }
    return traitLine(*traitId, speaker.crewTypeId, speaker.jobType);
}

std::string quadrantTalkLine(const KVECrewSpeaker& speaker, const KVERumorFacts& rumor)
{
    // Indexed by rumour type, so an empty entry 0 keeps type 1 at index 1. drawLine must never be
    // given that entry, since it has no line to index; the test for 1 to 6 before the draw keeps
    // it out. New types have to be added in order, with that test widened to match.
    static const std::vector<Lines> kRumorLines = {
        {},
        {"This quadrant is crawling with pirates and privateers, all looking for a fight.",
         "A pirate fleet has descended on this quadrant and is hunting merchants and smugglers.",
         "I hope our navigators chart a safe course, we could be in for a rough time with all the pirates.",
         "Many a pirate scum has gathered in this quadrant at once.",
         "Local trade here is crumbling under recent pirate onslaught."},
        {"This quadrant is crawling with faction military, all looking for a fight.",
         "We must stay alert, this quadrant is heavily patrolled by faction military ships.",
         "Tensions are running hot, the local military is on high alert."},
        {"Our scans are picking up xeno sign, debris and radiation bands. This quadrant is infested.",
         "There is xeno sign everywhere on our scanners, along with bands of contaminated debris.",
         "I hope our navigators manage a safe course through this xeno infested quadrant.",
         "A plague of xeno is terrorizing both the gravs and spacers of this quadrant.",
         "If we stay here long, there will be no avoiding battle with the xeno."},
        {"Merchant ships will be abundant in this quadrant with all the economic activity.",
         "Scans and broadcasts in this quadrant indicate merchant activity far above average levels.",
         "These trade lanes are packed, busy with ships and far more merchants than normal.",
         "Many merchants have come here to reap profits and will fight dearly to protect themselves.",
         "You can almost hear the clink of credits in the void."},
        {"Cargo holds will be packed across this quadrant as it is busy with overloaded merchants.",
         "Our scans are picking up heavily loaded merchant ships throughout the quadrant.",
         "The quadrant is bustling with traders and credits.",
         "Everywhere we look -- we'll find smugglers, spies and merchants.",
         "A rush of illegal trading brings everyone, including the military, out to play."},
        {"Void readings are off the charts -- this radiation storm is severe and is sure to damage the ship and crew.",
         "This entire quadrant is wracked by a terrible radiation storm that could easily kill members of the crew.",
         "This radiation storm is massive, covering the entire quadrant and putting all ships in danger.",
         "In this radiation storm we must rely on our skill and resolve more than ever.",
         "It is as if the void itself is trying to tear us apart.",
         "We are in the eye of the storm, have to move quickly or suffer consequences."},
    };
    static const Lines kDuvoriLines = {
        "Our scans are picking up Duvori sign, both radiation trails and anomalies detected.",
        "These xeno have lain dormant for ages, waiting to swarm.",
        "I hope our navigators manage a safe course through this xeno infested quadrant.",
        "When the Duvori awaken, they fill a Quadrant with their plague.",
        "Debris from the Duvori brood are all around us. We must fly cautiously."};
    static const Lines kGeneralLines = {
        "Always credits to be made in the exchange.",
        "Almost every important grav has something they will pay a Velmorran to do.",
        "The void has no mercy.",
        "A review of the log can be useful, from time to time.",
        "Divudo be praised.",
        "A life among the stars, they said.",
        "The song of death sings to all who stalk the Void.",
        "Faith. Fury. Redemption. That is what Divudo taught us.",
        "Much of the history of the human race is lost or distorted."};

    // A rumour counts when it is present and its id is not -1. One of type 7, or any other type
    // without lines, still falls through to the speaker's traits, as if there were no rumour.
    if (rumor.present && rumor.id != -1) {
        const int type = rumor.rumorType;
        if (type >= 1 && type <= 6) {
            return drawLine(kRumorLines[static_cast<size_t>(type)]);
        }
        if (type == 8 || type == 9) {
            return drawLine(kDuvoriLines);
        }
    }
    std::string line = traitTalkLine(speaker);
    // None of the general lines is empty, so a quadrant talk always ends with something to say.
    if (line.empty()) {
        line = drawLine(kGeneralLines);
    }
    return line;
}

std::string planetTalkLine(const KVECrewSpeaker& speaker, const KVEPlanetFacts& planet, const KVERumorFacts& rumor)
{
    std::string text;
    // The starting subject: 0 the rumour, 1 the planet tables, 2 the traits. step only ever rises,
    // and the blocks below are separate ifs rather than a chain of else, so that a block which
    // raises step is followed by the next one in the same call.
    int step = randomBelow(3);
    if (step == 0) {
        // The listed types are the ones passed to planetRumorName. A rumour of type 4 or 9, for
        // example, raises step to 1 and the planet tables speak instead.
        if (rumor.present && rumor.id != -1 && oneOf(rumor.rumorType, {1, 2, 3, 5, 6, 7, 8, 13})) {
            const std::string name = planetRumorName(rumor.rumorType);
            switch (randomBelow(3)) {
            case 0:
                return format("Everyone in the system is talking about the %s.", name);
            case 1:
                return format("This %s will make our visit interesting.", name);
            default:
                return format("Keep an eye out, the %s changes everything here.", name);
            }
        }
        step = 1;
    }
    if (step == 1) {
        const TableResult result = planetRemark(speaker, planet);
        // A Line ends the search even when its text is empty. For crew type 4 on planet type 5,
        // byRank gives an empty string: step stays 1, the trait is not asked, and the text is
        // filled by the general lines below.
        if (result.kind == TableResult::Line) {
            text = result.line;
        } else {
            step = 2;
        }
    }
    bool final = false;
    if (step == 2) {
        text = planetTraitRemark(speaker, planet, final);
    }
    // final is raised by a trait remark alone, so an empty text from the tables is always
    // replaced, while an empty one from trait 72 can go out as it is.
    if (text.empty() && !final) {
        text = drawLine({"Getting space fever up here.", "It's almost payday.", "The Void has no mercy.",
                         "Most gravs can only dream of a life among the stars", "Can't wait to get down to the Spice Hall.",
                         "A life among the stars ... "});
    }
    return text;
}

std::string zoneTalkLine(const KVECrewSpeaker& speaker, const KVEZoneFacts& zone, const KVERumorFacts& rumor)
{
    // There is one more start than in planetTalkLine: a draw of 3 matches none of the blocks below
    // and goes straight to the faction remark at the end.
    int step = randomBelow(4);
    if (step == 0) {
        const int type = rumor.rumorType;
        // Zone rumours have lines for types 1 to 9, 20 and 21. Any other type, or a rumour that is
        // absent or has the id -1, moves on to the zone tables.
        if (rumor.present && rumor.id != -1 && (inRange(type, 1, 9) || type == 20 || type == 21)) {
            const std::string name = zoneRumorName(type);
            // Limits the draw to the sentences that suit the type. Most types stop after case 2;
            // types 3, 7, 20 and 21 can also draw case 3, and type 9 alone can reach the default.
            // A draw of 3 gives type 7 a sentence without the rumour's name, type 3 the advice to
            // keep away, and type 9 the one about work.
            int count = 3;
            if (type == 3 || type == 7 || type == 20 || type == 21) {
                count = 4;
            } else if (type == 9) {
                count = 5;
            }
            switch (randomBelow(count)) {
            case 0:
                return format("Everyone here is talking about the %s.", name);
            case 1:
                return format("Word of the %s is all over the zone.", name);
            case 2:
                return format("This %s could change everything here.", name);
            case 3:
                if (type == 7 || type == 20) {
                    return "Trouble like this never stays in one zone.";
                }
                return format(type == 9 ? "A %s means work for a ship like ours." : "Best we keep our distance from this %s.",
                              name);
            default:
                return format("A %s means opportunity, if we're quick.", name);
            }
        }
        step = 1;
    }
    if (step == 1) {
        const TableResult result = zoneRemark(speaker, zone);
        // zoneRemark returns either a line or ToTraits. The line goes out as it is, even when
        // empty; general lines like those of planetTalkLine do not exist here.
        if (result.kind == TableResult::Line) {
            return result.line;
        }
        step = 2;
    }
    if (step == 2) {
        const std::optional<int> traitId = speaker.pickTraitId ? speaker.pickTraitId() : std::nullopt;
        // A speaker with a trait always returns inside this block. One without drops through to
        // the faction remark, the same end that a first draw of 3 leads to.
        if (traitId) {
            if (std::optional<std::string> remark = zoneTraitRemark(*traitId, speaker, zone)) {
                return *remark;
            }
            return traitTalkLine(speaker);
        }
    }
    return zoneFactionRemark(speaker, zone);
}

std::string crewDescription(int characterId, int crewTypeId, int level, int jobType, int jobType2, int jobType3,
                            const std::function<std::string(int)>& jobName)
{
    // Character ids 3 to 6 are named outright, whatever their job, rank or level, and jobName is
    // not called for them. For every other id it must hold a function, because calling an empty
    // std::function throws.
    switch (characterId) {
    case 4:
        return "Vat-grown abomination";
    case 5:
        return "Autonomous Machine";
    case 3:
        return "Rideze Xeno";
    case 6:
        return "Duvori Xeno";
    default:
        break;
    }
    // The main job is looked up even when it is 0; only the two extra jobs treat 0 as none.
    const std::string job = jobName(jobType);
    std::string text;
    if (crewTypeId == 1) {
        text = "Captain: " + job;
    } else if (crewTypeId == 2) {
        // An officer of level 10 is still "Officer: " and one of level 11 is "Sr. Officer: ". For
        // crew the step lies between levels 6 and 7. The last branch takes every crew type other
        // than 1 and 2, not just 3.
        text = (level < 11 ? "Officer: " : "Sr. Officer: ") + job;
    } else {
        text = (level < 7 ? "Jr. Crew: " : "Crew: ") + job;
    }
    // Extra jobs follow in their own order and a 0 is skipped without leaving a gap. If jobName
    // gives Gunner and Medic, an officer of level 12 with those as first and third job and 0 as
    // second reads "Sr. Officer: Gunner, Medic".
    for (const int extra : {jobType2, jobType3}) {
        if (extra != 0) {
            text += ", " + jobName(extra);
        }
    }
    return text;
}

std::string naturalAttackName(int characterId, int jobType)
{
    // Only the two xeno kinds of crewDescription, 3 and 6, fight with a natural attack. For anyone
    // else the name is empty, whatever the job type.
    if (characterId != 3 && characterId != 6) {
        return "";
    }
    if (oneOf(jobType, {1005, 1010, 1013})) {
        return "Raking Claws";
    }
    if (oneOf(jobType, {1006, 1009, 1012})) {
        return "Slavering Jaws";
    }
    if (oneOf(jobType, {1007, 1011})) {
        return "Deadly Barbs";
    }
    // Every job type not listed above ends here, so a xeno always has a named attack.
    return "Shredding Claws";
}

}  // namespace kvecrewremarks
