// The espionage missions: spying on a rival world from orbit, then an
// extraction, a raid on a hidden site, an arrest or the intelligence carried
// home.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSegments.h"
#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

// Builds one of eight fixed stories, types 200 to 207. The words, names and pronouns are drawn
// first, then the branch of the type lays out its route and steps in travel order. In these
// branches a segment of type 2, 4 or 6 takes something or someone aboard, and the later one of
// type 3, 5 or 7 brings it home under the same description, so the two texts must be kept equal.
void KVMissionFactory::buildEspionageMission(int type)
{
    const int rivalId = m_againstFactionId;
    const int ownId = m_contact->getFactionId();
    // Type 207 is stored as 204, so the saved mission does not tell them apart. The code below
    // must keep switching on the argument, not on the mission's type.
    m_mission->setMissionType(type == 207 ? 204 : type);
    if (type == 205) {
        m_mission->setRequiresEdict(1);
    }
    // 0 means the story needs no drawn word, and then no word is picked. Types 201, 203 and 205
    // leave w empty and do not use it in their texts.
    int wordList = 0;
    switch (type) {
    case 200: wordList = 10; break;
    case 202: wordList = 4; break;
    case 204: wordList = 6; break;
    case 206: case 207: wordList = 2; break;
    default: break;
    }
    const std::string w = wordList != 0 ? pickWord(wordList, 0, 0) : "";
    // The role that goes before the name in types 201, 205 and 207; the other types leave it empty
    // and must not use it.
    const std::string r = type == 201 ? "Codebreaker" : type == 205 ? "Outlaw" : type == 207 ? "traitor" : "";
    std::string n;
    // The person belongs to the contact's own faction, except in 205, where the outlaw gets a
    // family name of the rival faction. Types 200, 203 and 206 have no named person, so n stays
    // empty.
    if (type == 201 || type == 202 || type == 204 || type == 207) {
        n = randomFamilyName(ownId);
    } else if (type == 205) {
        n = randomFamilyName(rivalId);
    }
    // The default stands for types 200, 206 and 207, whose texts use no pronoun. A new text there
    // that needs one must also get a case below, or it will ignore the person's sex.
    KVMissionPronouns g = missionPronouns(false);
    if (type == 201 || type == 202 || type == 204 || type == 205) {
        g = missionPronouns(coinFlip());
    } else if (type == 203) {
        // In 203 the pronoun means the contact, so it follows the portrait instead of a coin flip.
        g = missionPronouns(!m_contact->isMalePortrait());
    }

    const std::string rival = factionName(rivalId);
    const std::string own = factionName(ownId);
    const std::string display = m_contact->getDisplayName();
    const std::string full = m_contact->getFullName();
    const std::string title = m_contact->getTitle();
    const auto f = [](const std::string& format, const std::vector<std::string>& values) {
        return fillMissionText(format, values);
    };
    // Reads the route as it stands at the moment of the call. planet(0) needs one leg added and
    // planet(1) needs two, so each text must be formatted after the leg it mentions.
    const auto planet = [this](int index) { return routeZoneAt(this, index)->getPlanetName(); };
    const auto zoneFaction = [this](int index) {
        return std::string(factionName(routeZoneAt(this, index)->getFactionId()));
    };
    const auto leg = [&](int faction, int code) { requireLeg(addPickedZoneToRoute(faction, code)); };
    const auto home = [&]() { requireLeg(addStartZoneToRoute()); };
    // Opens a new segment for each step, so every segment in these missions holds exactly one
    // step. The segment comes first because addStep takes no segment argument and works on the
    // current one.
    const auto step = [&](int segmentType, const std::string& segmentTitle, const std::string& segmentDesc,
                          int action, int knows, bool withheld, const std::string& stepTitle,
                          const std::string& stepDesc, int against) {
        addSegment(segmentType, 0, segmentTitle, segmentDesc);
        addStep(action, knows, withheld, against, stepTitle, stepDesc);
    };
    // Both are formatted for every type, but they make sense only where the role or word is set:
    // rn in 201, 205 and 207, wn in 202 and 204.
    const std::string rn = f("%s %s", {r, n});
    const std::string wn = f("%s %s", {w, n});
    // Used once the first leg exists, since most descriptions name planet(0). Type 201 sets its
    // title and description separately because its description needs the second leg.
    const auto describe = [&](const char* missionTitle, const std::string& desc) {
        m_mission->setMissionTitle(missionTitle);
        m_mission->setMissionDesc(desc);
    };

    switch (type) {
    case 200:
        leg(rivalId, -9);
        describe("Data Scoop", f("Undercover agents on %s have tipped off %s that critical segments of a %s will be "
                                 "transmitted back and forth between %s ships and the planet's surface.",
                                 {planet(0), full, w, rival}));
        // Every spying step in this function passes action 11, with segment type 1, 2 or 8.
        step(2, "Espionage Edge", w, 11, 2, true,
             f("Over %s, we will catch snippets of the transmission until we can assemble enough intel for the %s's "
               "needs.",
               {planet(0), title}),
             f("Intercepting transmissions, we assemble the %s", {w}), rivalId);
        home();
        step(3, "Intel Yield", w, 104, 1, false,
             f("We must safeguard the %s on our return to %s, where %s will be waiting with open arms.",
               {w, startZone()->getPlanetName(), full}),
             "", rivalId);
        break;
    case 201: {
        m_mission->setMissionTitle("Codebreaker Escort");
        // The only story whose first stop is a world of the contact's own faction, where the
        // passenger boards. The rival world is therefore route index 1 here, not 0.
        leg(ownId, -9);
        step(6, "Convert Boarding", rn, 128, 2, false,
             f("Our %s is waiting on %s. We will bring %s on board while attracting as little notice as possible.",
               {r, planet(0), g.him}),
             "", rivalId);
        leg(rivalId, 0);
        // Set only now because the text names planet(1), which exists once the rival leg has been
        // added.
        m_mission->setMissionDesc(f("For %s, the data flowing in and out of the %s world of %s is of great interest. "
                                    "We are to escort the professional %s %s into %s's orbit and spy there until %s "
                                    "has finished %s magic.",
                                    {display, zoneFaction(1), planet(1), r, n, planet(1), n, g.his}));
        const int passes = rollDie(2);
        step(8, "Decrypt from Above", rn, 11, 1, true,
             f("With the %s on board, we must run spying passes over %s until we have stolen what data we need.",
               {r, planet(1)}),
             f("%s %s hits pay dirt and decrypts a valuable transmission", {r, n}), rivalId);
        // m_segment is still the segment the step above opened. This must stay ahead of the next
        // step call, which opens another segment and would receive the counter instead. The update
        // stores it.
        m_segment->setCounterMax(passes);
        m_segment->setCounter(0);
        gamedb::updateGameMissionSegment(*getGameDb(), m_segment);
        home();
        step(7, "Intel Haul", rn, 124, 1, false,
             f("With %s work complete, the %s must return to %s to report on %s findings.", {g.his, r, display, g.his}),
             "", rivalId);
        break;
    }
    case 202:
        leg(rivalId, -9);
        describe("Mysterious Abduction",
                 f("In a blatantly illegal act, %s %s has been abducted from %s home. %s is convinced %s is being "
                   "held in secret by %s agents.",
                   {w, n, g.his, display, n, rival}));
        step(1, "Spying a Trail", "", 11, 2, true,
             f("The last clues in the investigation point to %s. By maintaining a listening post over the %s world, "
               "we are sure to eventually catch wind of where %s is being held.",
               {planet(0), zoneFaction(0), n}),
             f("A stolen data snippet reveals a %s's location", {n}), rivalId);
        // The hiding place is a leg of its own, added after the spying step, so the spying step
        // belongs to route index 0 and the rescue to index 1.
        leg(0, 9);
        step(6, "Surprise Escape", wn, 8, 0, true,
             f("Even though the prisoner is isolated in the %s, %s is sure to be tightly guarded in the hidden bunker.",
               {routeZoneAt(this, 1)->getName(), n}),
             "", rivalId);
        home();
        step(7, "Homecoming", wn, 124, 1, false,
             f("Bringing %s back to %s will be a victory and sure to be the beginning of another cycle of retribution "
               "justice between %s and %s.",
               {n, startZone()->getPlanetName(), own, rival}),
             "", rivalId);
        break;
    // Three legs to worlds of the rival, each followed at once by its step, so planet(0),
    // planet(1) and planet(2) each name the newest stop. This is the only story here without a leg
    // home: it ends at the third world.
    case 203: {
        leg(rivalId, -9);
        describe("Espionage Tour", f("%s knows that elements within %s are plotting against %s. We must spy on three "
                                     "%s worlds to uncover specifics about the vague threat.",
                                     {full, rival, g.him, rival}));
        // One text shared by all three steps. Only the first step passes 2 for knows; the later
        // two pass 0.
        const std::string intel = f("Intercepting %s transmissions, we gain valuable Intel", {rival});
        step(1, "Spying Pass", "", 11, 2, false,
             f("Our first stop will be %s, where the %s believes the plot has originated.", {planet(0), title}), intel,
             rivalId);
        leg(rivalId, -9);
        step(1, "Intel Sweep", "", 11, 0, false,
             f("The trail leads us to %s, where we will gather more clues as to the nature of the threat.", {planet(1)}),
             intel, rivalId);
        leg(rivalId, -9);
        step(1, "Final Pass", "", 11, 0, false,
             f("Our third and final stop will be %s, where we we believe %s agents are planning their strike against "
               "the %s now.",
               {planet(2), rival, title}),
             intel, rivalId);
        break;
    }
    case 204:
        leg(rivalId, -9);
        describe("Timed Snatch", f("The %s %s is playing a dangerous game to stay undercover. Soon, %s will steal a "
                                   "crucial piece of intelligence from %s and need immediate extraction off the "
                                   "surface of %s.",
                                   {w, n, g.he, rival, planet(0)}));
        step(1, "Spying for Signal", wn, 11, 2, true,
             f("Holding to our listening post over %s, we will wait for the %s's encoded signal to go in for "
               "extraction.",
               {planet(0), w}),
             f("%s signals us to move in for extraction", {n}), rivalId);
        // No leg comes between the spying and the extraction, so both steps happen at route index
        // 0. Adding one would part the step from the planet its text names.
        step(6, "Immediate Extraction", wn, 123, 1, false,
             f("Every day on %s will increase the risk. We must get %s onto our ship secretly and quickly, with the "
               "intelligence in hand.",
               {planet(0), n}),
             "", rivalId);
        home();
        step(7, "Quick Retreat", wn, 124, 1, false,
             f("We must waste no time bringing %s %s back to %s, where the intelligence can be placed in the right "
               "hands.",
               {w, n, display}),
             "", rivalId);
        break;
    case 205:
        leg(rivalId, -9);
        describe("Outlaw's Web", f("The %s %s has disappeared somewhere near %s and it is clear that %s agents are "
                                   "supporting %s and keeping %s hidden. We must bring %s back to %s justice.",
                                   {r, n, planet(0), rival, n, g.him, g.him, own}));
        step(1, "Dragnet", "", 11, 2, true,
             f("By spying over %s, we will eventually snatch a transmission that will expose %s's location.",
               {planet(0), n}),
             f("A stolen data snippet reveals a %s's location", {n}), rivalId);
        // Same shape as 202: spy from orbit, go to the hidden site, then return. The difference is
        // in the segment types, 4 and 5 instead of 6 and 7, and in the last action, 200 instead of
        // 124.
        leg(0, 9);
        step(4, "Descending Justice", rn, 8, 0, true,
             f("With %s's location in hand, we will descend upon %s as the long arm of %s justice. The %s is sure to "
               "have armed guards.",
               {n, g.him, own, r}),
             "", rivalId);
        home();
        step(5, "Gallows' Call", rn, 200, 0, false,
             f("We will deliver the prisoner %s to justice on %s, under the watchful eye of %s.",
               {n, startZone()->getPlanetName(), display}),
             "", rivalId);
        break;
    case 206:
        leg(rivalId, -9);
        describe("Exposed Cache", f("%s is using a network of agents to move illicit cargo through %s. We will ferret "
                                    "out one of their nearby hiding places, and then raid it to recover a %s for %s.",
                                    {rival, planet(0), w, display}));
        // This step and the raid pass -1 where the other stories pass the rival's id; only the
        // delivery at the end names the rival.
        step(1, "Spy Net", "", 11, 2, true,
             f("We must go to %s and spy on the planet from orbit to reveal their cache locations.", {planet(0)}),
             "Intercepting a transmission which reveals a cache's location", -1);
        leg(0, 9);
        step(2, "Hidden Cache", w, 8, 1, true,
             f("With a location of one of the drop sites in hand, we have the opportunity to steal directly from the "
               "%s agents. %s demands that we specifically recover a %s.",
               {rival, full, w}),
             "", -1);
        home();
        step(3, "Dusk Shipper", w, 105, 1, false,
             f("Once we have plundered the hidden cache, we must return the %s to %s with full secrecy. Whatever is "
               "contained within the %s must be kept under wraps.",
               {w, display, w}),
             "", rivalId);
        break;
    // Any type without a case of its own also lands here. For one outside 200 to 207 the word,
    // role and name would all be empty and the texts would have gaps, so callers must keep to that
    // range.
    default:  // 207
        leg(rivalId, -9);
        describe("Timed Export", f("A %s within %s is working quietly with %s, trading valuable intelligence for large "
                                   "credit sums. We must help sneak a critical %s off the %s world of %s.",
                                   {r, rival, full, w, zoneFaction(0), planet(0)}));
        step(1, "Spying in Wait", rn, 11, 2, true,
             f("We must complete spying runs over %s, waiting for %s %s's encoded signal that it is time for our "
               "extraction.",
               {planet(0), r, n}),
             f("Receive the signal from %s, cues the extraction", {n}), rivalId);
        // Like 204, this happens at the world just spied on, with no leg between. The segment
        // title is built from the drawn word, so it varies from mission to mission.
        step(2, f("%s Breakout", {w}), w, 103, 1, false,
             f("Once the %s is in %s's hands, every day will only increase the risk of exposure. We must get the %s "
               "offworld immediately.",
               {w, n, w}),
             "", rivalId);
        home();
        step(3, "Hasty Return", w, 104, 1, false,
             f("As soon as we have the %s in hand, we must return to %s and hand over the intelligence, while %s %s "
               "stays in place undercover.",
               {w, display, r, n}),
             "", rivalId);
        break;
    }
}
