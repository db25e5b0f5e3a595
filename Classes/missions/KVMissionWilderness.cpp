// The wilderness surveys and retrievals: expeditions into unowned wild zones
// to survey them, find a crash site or a buried stash, or gather samples of
// rare flora and fauna, most bringing the find home or to the rival.
#include "missions/KVMissionFactory.h"

#include <algorithm>
#include <cctype>

#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Planets.h"
#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVZoneTexts.h"

namespace {

// Takes its argument by value, so the caller keeps the lower-case word for use inside sentences.
// An empty word comes back empty.
std::string capitalised(std::string word)
{
    if (!word.empty()) {
        // The cast to unsigned char matters: toupper has undefined behaviour for a negative char,
        // which a non-ASCII letter can be.
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    return word;
}

// Stops count from 1, so stop 3 reads kOrdinals[2], "Third". Numbers outside 1 to 5 give "Next"
// instead of reading past the table.
const char* stopOrdinal(int stop)
{
    static const char* const kOrdinals[] = {"First", "Second", "Third", "Fourth", "Fifth"};
    return stop >= 1 && stop <= 5 ? kOrdinals[stop - 1] : "Next";
}

}  // namespace

// Builds one survey or retrieval mission, chosen by type. The cases share a pattern: draw the
// random words, add a leg, then write the texts and steps that mention that leg's planet. Words
// are kept in locals because title, description and steps must all speak of the same find.
void KVMissionFactory::buildWildernessMission(int type)
{
    m_mission->setMissionType(type);
    const std::string full = m_contact->getFullName();
    const std::string display = m_contact->getDisplayName();
    const std::string rival = factionName(m_againstFactionId);
    const auto f = [](const std::string& format, const std::vector<std::string>& values) {
        return fillMissionText(format, values);
    };
    // The first argument takes a faction id, as the delivery to the rival in case 404 shows; 0
    // stands in its place for the unowned wild zones.
    const auto wild = [this]() { requireLeg(addPickedZoneToRoute(0, 9)); };
    const auto home = [this]() { requireLeg(addStartZoneToRoute()); };
    // Looks up the end of the route on each call, so the same expression names a different planet
    // after every wild() or home(). Text about a stop has to be built before the next leg is
    // added.
    const auto planetName = [this]() { return lastRouteZone()->getPlanetName(); };
    // The type comes from the planet's record in the game database, found through the last zone on
    // the route, so a leg must have been added first.
    const auto planetType = [this]() {
        return gamedb::readMapPlanetById(*getGameDb(), lastRouteZone()->getPlanetId())->getType();
    };
    // Opens a segment and gives it one step, in that order, since the step belongs to the segment
    // just opened. The callers pass withheld as true for searches that end in a find, and false
    // for plain surveys and deliveries.
    const auto step = [this](int segmentType, const std::string& segmentTitle, const std::string& segmentDesc,
                             int action, int knows, bool withheld, const std::string& stepTitle,
                             const std::string& stepDesc) {
        addSegment(segmentType, 0, segmentTitle, segmentDesc);
        addStep(action, knows, withheld, -1, stepTitle, stepDesc);
    };

    switch (type) {
    case 400: {
        const std::string intel = pickWord(5, 0, 0);
        m_mission->setMissionTitle(f("Recover %s", {intel}));
        wild();
        // Written after wild(), unlike the title, because it names the planet where the shuttle
        // crashed.
        m_mission->setMissionDesc(f("An informant's shuttle went down over the untamed surface of %s, carrying "
                                    "information valuable to %s. Explore the surface until you find the wreckage and "
                                    "recover the %s.",
                                    {planetName(), rival, intel}));
        step(2, "Crashed Shuttle", intel, 17, 2, true, "We must survey and scan the surface until we find the crash site.",
             "While surveying the surface, discover the crash site");
        home();
        step(3, f("Reunite with %s", {m_contact->getTitle()}), intel, 104, 1, false,
             f("Whatever was on the lost shuttle, %s eagerly awaits its return.", {full}), "");
        break;
    }
    case 401: {
        const std::string container = pickWord(2, 0, 0);
        m_mission->setMissionTitle("Quiet Reclamation");
        // The coin settles the lost operative's pronoun for the description; the later texts avoid
        // one.
        const std::string he = coinFlip() ? "she" : "he";
        wild();
        m_mission->setMissionDesc(f("An operative was lost while operating in the hinterlands on the surface of %s. "
                                    "Explore the surface until you locate the %s %s was carrying.",
                                    {planetName(), container, he}));
        step(2, "Downed Spy Shuttle", container, 17, 2, true,
             f("We must explore the surface of %s until we find clues to the lost spy's crash site.", {planetName()}),
             "While surveying the surface, we discover the spy's crash site");
        home();
        // home() has already run, so the faction read from the last zone is that of the start
        // zone, whose own authorities would seize the container.
        step(3, "Sneaky Reunion", container, 105, 1, false,
             f("The %s has demanded that everything be done quietly and under the table. Possession of the %s is "
               "illegal and even %s's own %s authorities would confiscate it.",
               {m_contact->getTitle(), container, display, factionName(lastRouteZone()->getFactionId())}),
             "");
        break;
    }
    case 404: {
        const std::string container = pickWord(2, 0, 0);
        m_mission->setMissionTitle(f("%s Unearthed", {container}));
        wild();
        m_mission->setMissionDesc(f("In the long political game of retribution justice, %s has waited to use the "
                                    "contents of a hidden %s against %s for a long time. The day has arrived.",
                                    {full, container, rival}));
        step(2, "Six Feet Under", container, 17, 2, true,
             f("The %s was buried long ago on %s, so our expedition must survey the target area of wilderness to "
               "ferret out the ancient stash.",
               {container, planetName()}),
             f("Narrow search of a the target area turns up the %s's stash", {container}));
        // This mission ends on a world of the rival instead of going home. The burial text above
        // had to be built first, because planetName() changes its answer here.
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        step(3, f("%s Dump", {container}), container, 107, 1, false,
             f("Agents are waiting eagerly on the %s world of %s. Once the %s is in their hands, the next step of %s's "
               "plan will be ready.",
               {rival, planetName(), container, full}),
             "");
        break;
    }
    case 405: {
        m_mission->setMissionTitle("Extensive Survey");
        wild();
        m_mission->setMissionDesc(f("%s is interested in the untamed wilderness of %s for some unspoken purpose. We "
                                    "must conduct an extensive survey of the wild zone.",
                                    {full, planetName()}));
        addSegment(8, 0, "Survey Passes", "");
        // A roll of 1 asks for two passes and a roll of 2 for three, so one pass is never enough.
        // The same number goes into the text and into the segment's counter.
        const int passes = rollDie(2) + 1;
        // The "%d" is filled from a string, because fillMissionText treats it just like "%s";
        // numbers have to go through std::to_string first.
        addStep(17, 2, false, -1,
                f("To complete the comprehensive survey of %s, we must execute %d successful exploration passes.",
                  {planetName(), std::to_string(passes)}),
                "Our surveying expedition finishes a major swath of territory");
        // The counter runs from 0 up to passes. Both values are set on the segment object after it
        // was added, so the update call is needed to write them to the game database.
        m_segment->setCounterMax(passes);
        m_segment->setCounter(0);
        gamedb::updateGameMissionSegment(*getGameDb(), m_segment);
        break;
    }
    // Two missions share one route builder and differ in their title and wording alone. Any change
    // to the number or order of stops affects both types.
    case 406:
    case 410: {
        m_mission->setMissionTitle(type == 406 ? "Forgotten Secrets" : "Survey Tour");
        // The tier caps the roll before 1 is added: tier 2 with a roll of 3 gives min(2, 3) + 1 =
        // 3 stops. A roll of at most 4 means at most five stops, which matches the five words in
        // stopOrdinal.
        const int stops = std::min(m_missionTier, rollDie(4)) + 1;
        if (type == 406) {
            static const char* const kTheories[] = {
                "Perhaps, history would reveal a great xeno migration.",
                "Maybe, humans once occupied the planets orbiting these stars.",
                "Perhaps, a bioforming world could be discovered, like the original Templar homeworld of Mal Direx.",
                "History might reveal the birth of the xeno on these worlds.",
                "Perhaps, the origin of the Narvidians could be known.",
                "Maybe, records of an ancient xeno cult would shed light on the creatures.",
            };
            // The theory is passed as a value and not joined to the format, so its text is never
            // searched for conversions. The bound of randomBelow has to equal the number of
            // entries in kTheories.
            m_mission->setMissionDesc(f("%s is convinced that there are lost signs and secrets scattered across the "
                                        "desolate wildernesses of the Quadrants. %s",
                                        {full, kTheories[randomBelow(6)]}));
        } else {
            // The number of stops is promised to the player here, so it must be rolled before the
            // description and stay the same for the loop below.
            m_mission->setMissionDesc(f("Areas too dangerous or too desolate for human habitation are used by many as "
                                        "staging points for operations, places to bury loot or secrets, or simply "
                                        "places to hide. %s is ordering a survey of %d of the nearby wild zones.",
                                        {full, std::to_string(stops)}));
        }
        // Each round adds a leg before reading the zone and planet names, so every stop describes
        // its own zone. No leg home follows: the tour ends at the last wild zone.
        for (int stop = 1; stop <= stops; ++stop) {
            wild();
            const std::string zoneName = lastRouteZone()->getName();
            if (type == 406) {
                step(1, f("%s Stop", {stopOrdinal(stop)}), "", 17, 2, false,
                     f("We will explore the wilderness of the %s on %s in hopes of discovering some evidence "
                       "supporting %s's theory.",
                       {zoneName, planetName(), display}),
                     "Our expedition turns up inconclusive evidence");
            } else {
                step(1, f("%s Stop", {stopOrdinal(stop)}), "", 17, 2, false,
                     f("We will explore the wilderness of the %s on %s and complete a comprehensive survey of its "
                       "dangerous wilderness.",
                       {zoneName, planetName()}),
                     "Our surveying expedition finishes with this world");
            }
        }
        break;
    }
    case 411: {
        const std::string flora = pickWord(18, 0, 0);
        const std::string rarity = pickWord(17, 0, 0);
        // The leg comes before the terrain word, because that word is picked by the type of the
        // planet reached.
        wild();
        // Kept in a local because both the terrain word and the planet type's name in the
        // description need it, which saves a second database read.
        const int kind = planetType();
        const std::string terrain = pickWord(20, kind, 0);
        const std::string sample = f("%s %s", {terrain, flora});
        // Only the title takes the capitalised form; the sample's name and the sentences keep the
        // terrain as it was drawn.
        m_mission->setMissionTitle(f("%s Flora Hunt", {capitalised(terrain)}));
        m_mission->setMissionDesc(f("%s is interested in studying the properties of a rare type of flora known to live "
                                    "in the %s of the %s of %s. We must explore the wilderness until we find enough of "
                                    "the %s %s to satisfy %s's need.",
                                    {full, terrain, planetTypeName(kind), planetName(), rarity, flora, display}));
        step(2, "Living Sample", sample, 17, 2, true,
             f("We must painstakingly survey the surface, focusing our efforts on the %s until we gather enough "
               "samples of the %s.",
               {terrain, flora}),
             f("While surveying the surface, we discover %s", {flora}));
        home();
        step(3, "Organic Delivery", sample, 104, 1, false,
             f("Whatever the purpose of study into the mysterious and %s %s, %s eagerly awaits our return with the "
               "samples.",
               {rarity, flora, full}),
             "");
        break;
    }
    // As the default branch, this also builds the mission for any type that has no case above. It
    // makes two wilderness stops, one for a plant and one for a creature, before the samples go
    // home.
    default: {  // 412
        // The pronoun follows the contact's portrait, not a coin, because the contact is an
        // existing character the player can see.
        const std::string his = m_contact->isMalePortrait() ? "his" : "her";
        const std::string flora = pickWord(18, 0, 0);
        const std::string rarity1 = pickWord(17, 0, 0);
        wild();
        const std::string terrain1 = pickWord(20, planetType(), 0);
        // With terrain "marsh" and flora "fern" this gives "Marsh fern", used both as the
        // segment's title and as its description.
        const std::string plant = f("%s %s", {capitalised(terrain1), flora});
        m_mission->setMissionTitle("Clues to a Cure");
        m_mission->setMissionDesc(f("%s is researching an unnamed new disease that has been isolated on some %s "
                                    "colonies across the galaxy. The hope is to synthesize a cure before the disease "
                                    "becomes a threat.",
                                    {full, factionShortName(m_contact->getFactionId())}));
        step(2, plant, plant, 17, 2, true,
             f("We must explore the wilderness in order to gather samples of the rare %s from the %s of %s. Hopefully, "
               "compounds synthesized within the flora will help lead to a vaccine or cure.",
               {flora, terrain1, planetName()}),
             f("While surveying, find the %s %s", {rarity1, flora}));
        const std::string fauna = pickWord(19, 0, 0);
        const std::string rarity2 = pickWord(17, 0, 0);
        // The second leg moves the end of the route, so the creature's terrain is picked for its
        // own planet. The plant's step is already written by now and keeps the first planet's
        // name.
        wild();
        const std::string terrain2 = pickWord(20, planetType(), 0);
        const std::string creature = f("%s %s", {capitalised(terrain2), fauna});
        // In the closing "%ss", the first "s" belongs to the conversion and the second is plain
        // text, so the fauna "lizard" is printed as "lizards".
        step(2, f("Creature of the %s", {capitalised(terrain2)}), creature, 17, 1, true,
             f("We must also retrieve samples of the %s %s living in the %s of %s. The %s will be difficult to trap, "
               "but %s is convinced living samples may be helpful in %s research.",
               {rarity2, fauna, terrain2, planetName(), fauna, display, his}),
             f("Our hunt is successful, netting multiple %ss", {fauna}));
        home();
        // The delivery covers both finds, so it carries a general label instead of the plant's or
        // the creature's name.
        step(3, "Research Resumed", "Biological Samples", 100, 1, false,
             f("%s waits impatiently for the samples we have promised to gather to continue %s research. When a "
               "disease begins to cross between systems, it can become an epidemic rapidly.",
               {full, his}),
             "");
        break;
    }
    }
}
