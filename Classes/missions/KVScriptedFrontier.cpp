// The frontier's story missions: the hidden lab and its researcher, a dead
// spy's trail and the weapons orbital, the lost colony of the explorer's
// patron, a smuggler's flight, the corsair's vendetta told from both sides, a
// pirate dig, and the arbiter's escorts and the hunt for the bomber.
//
// Most templates are written as rows: where the route goes, the segment the
// step opens, the step, its text and what changes on it afterwards.
#include <span>
#include <string>
#include <vector>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/PlanetRumors.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionText.h"
#include "missions/KVScriptedStory.h"
#include "missions/KVScriptedTemplates.h"
#include "models/world/KVERumorPlanetModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

namespace scriptedfrontier {


// Factions a row names by role, resolved when the row runs.
constexpr int kOpposing = -100;
// The role codes sit far below zero so that they cannot be mistaken for the plain faction numbers
// the rows also use, such as 0, 1, 6 or 11, nor for the -1 of kBuilder.
constexpr int kMission = -101;
constexpr int kOwn = -102;
// Stands for no named opponent: runRow hands addStep a plain -1 for such a row, whatever opposing
// faction the mission has.
constexpr int kBuilder = -1;

// Where a row's step stands.
enum class Leg { Here, Start, Picked, StoryZone, StoryContact, Remembered };
// The two numbers change meaning with the leg, so a place must be read leg first. In
// {Leg::StoryZone, kRivalHomeZone, 1} the first 1 is a story zone id and the second a fallback
// faction, while in {Leg::Picked, 1, -9} the 1 is the faction itself.
struct Place {
    // An empty place {} therefore adds nothing to the route, and the row plays out wherever the
    // row before it, or the builder, left the route.
    Leg leg = Leg::Here;
    int first = 0;   // Picked: faction; StoryZone, StoryContact: story id; Remembered: game state
    // Passed through as it stands for Picked, but run through resolveFaction for the other legs,
    // so role codes work here only as fallback factions.
    int second = 0;  // Picked: zone-type code; the others: fallback faction
};

// One step of a template. A row without a segment title joins the segment of
// the row before. Fills name the values of a text in order: p planet, z
// zone, q quadrant, n the contact's display name, t the contact's title, and
// 0 to 9 the template's own values. A segment description is filled with the
// template's value 0.
struct Row {
    // The members from here to the step change are filled by position in the tables. Inserting or
    // reordering one shifts the values of every row below.
    Place place;
    int segmentType;
    // Null means that no segment is opened, and then the type, the description and countBefore of
    // the row are not looked at.
    const char* segmentTitle;
    const char* segmentDesc;
    int action;
    int knows;
    bool pooled;
    int against;
    const char* text;
    const char* fills;
    const char* desc;
    const char* descFills;
    KVStepChange then;
    // The -1 leaves the setting alone. Zero is a real value, because runRow tests for zero and
    // above.
    int reach = -1;          // the route reach set before the row's place is added
    int rememberAs = 0;      // a game state that remembers the row's zone
    // Takes effect only in a row that has a segment title, since it is applied right after the
    // segment is opened.
    int countBefore = 0;     // the segment's count, set before its step
    // Unlike countBefore this is applied with or without a title. The two neighbours are easy to
    // swap: "-1, kLabState, 0, 2" sets this one to 2, while "-1, kRelayState, 2" sets countBefore
    // to 2.
    int countAfter = 0;      // the segment's count, set after its step
    int planetBlock = 0;     // a story block scheduled on the row's planet
};

// Turns a role code into the faction it stands for at this moment, so a builder has to set the
// mission's factions before it runs a row that names kOpposing or kMission. Other numbers come
// back unchanged, which lets a table mix roles with fixed factions.
int resolveFaction(KVMissionFactory& f, int faction)
{
    switch (faction) {
    case kOpposing: return f.getAgainstFactionId();
    case kMission: return f.getForFactionId();
    case kOwn: return f.getContact()->getFactionId();
    default: return faction;
    }
}

// Collects one value per letter of the fills and hands them to fillMissionText in that order, so
// the letters must follow the placeholders of the text. For the fills "zppp" the list is the zone
// once and the planet three times. A repeated value needs its letter repeated.
std::string fill(KVMissionFactory& f, const char* text, const char* fills, const std::vector<std::string>& own)
{
    // A row without a description passes null, which becomes an empty string for addStep.
    if (text == nullptr) {
        return "";
    }
    std::vector<std::string> values;
    // Null fills count as an empty list, which suits the fixed descriptions that carry no
    // placeholder.
    for (const char* c = fills != nullptr ? fills : ""; *c != '\0'; ++c) {
        switch (*c) {
        case 'p': values.push_back(herePlanet(f)); break;
        case 'z': values.push_back(hereZone(f)); break;
        case 'q': values.push_back(hereQuadrant(f)); break;
        case 'n': values.push_back(f.getContact()->getDisplayName()); break;
        case 't': values.push_back(f.getContact()->getTitle()); break;
        // A character that is not one of the letters above is taken as a digit: '1' minus '0'
        // gives index 1. The bounds-checked at throws for an index the template did not supply,
        // and also for a mistyped letter, whose index is far too large.
        default: values.push_back(own.at(static_cast<std::size_t>(*c - '0'))); break;
        }
    }
    return fillMissionText(text, values);
}

// Extends the route by the zone the place describes, or leaves it alone for Here. It has to run
// before the row's texts are filled and before lastRouteZone is read, as both depend on where the
// route now ends.
void addPlace(KVMissionFactory& f, const Place& place)
{
    switch (place.leg) {
    case Leg::Here:
        return;
    case Leg::Start:
        requireLeg(f.addStartZoneToRoute());
        return;
    case Leg::Picked:
        requireLeg(f.addPickedZoneToRoute(resolveFaction(f, place.first), place.second));
        return;
    case Leg::StoryZone:
        requireLeg(f.addStoryZoneToRoute(place.first, resolveFaction(f, place.second)));
        return;
    case Leg::StoryContact:
        requireLeg(f.addStoryContactZoneToRoute(place.first, resolveFaction(f, place.second)));
        return;
    case Leg::Remembered:
        // A remembered zone was stored by an earlier row, possibly in another mission, so this leg
        // also passes a faction to pick from. It is the one leg that does not go through
        // requireLeg here.
        appendZoneOrPick(f, rememberedZoneId(f, place.first), resolveFaction(f, place.second));
        return;
    }
}

// Builds one step in a fixed order: reach, place, remembered zone, segment, step, changes to the
// step, count, planet block. The order matters because each part works on what was added last: the
// texts read the new zone, the step joins the newest segment, and changeStep alters the newest
// step.
void runRow(KVMissionFactory& f, const Row& row, const std::vector<std::string>& own = {})
{
    if (row.reach >= 0) {
        f.setSearchJumps(row.reach);
    }
    addPlace(f, row.place);
    // This is how missions share a location. The second row of Rat in the Tech stores its zone id
    // under 3101, and the Remembered rows of Loved Ones Lost and Security Compromised look up the
    // same number to return to the lab. Replacing the state keeps an older lab from lingering
    // under that key.
    if (row.rememberAs != 0) {
        replaceGameState(f, row.rememberAs, f.lastRouteZone()->getId());
    }
    if (row.segmentTitle != nullptr) {
        // The description can use the template's first value only. Without own values the fill
        // list must be empty, since "0" would make fill index an empty vector and throw.
        f.addSegment(row.segmentType, 0, row.segmentTitle, fill(f, row.segmentDesc, own.empty() ? "" : "0", own));
        if (row.countBefore > 0) {
            f.countSegment(row.countBefore);
        }
    }
    // Both texts are filled here, after the place was added, so a p or z in them names the zone
    // this row travels to rather than the one before it.
    f.addStep(row.action, row.knows, row.pooled, row.against == kBuilder ? -1 : resolveFaction(f, row.against),
              fill(f, row.text, row.fills, own), fill(f, row.desc, row.descFills, own));
    changeStep(f, row.then);
    if (row.countAfter > 0) {
        f.countSegment(row.countAfter);
    }
    // The block is tied to the planet of the route's last zone. For a row that stays Here that is
    // the planet of an earlier row.
    if (row.planetBlock != 0) {
        schedulePlanetBlock(f, f.lastRouteZone()->getPlanetId(), row.planetBlock, -1);
    }
}

// Runs the rows strictly in table order, as a Here row or a row without a title builds on its
// predecessor. The same own values serve all the rows, so a digit means the same thing throughout
// a table.
void runRows(KVMissionFactory& f, std::span<const Row> rows, const std::vector<std::string>& own = {})
{
    for (const Row& row : rows) {
        runRow(f, row, own);
    }
}

// Called first by the builders, so the mission carries its template id as its type before route,
// segments and steps are added.
void begin(KVMissionFactory& f, int templateId, const char* title)
{
    f.getMission()->setMissionType(templateId);
    f.getMission()->setMissionTitle(title);
}

// The story's fixed people.
constexpr const char* kResearcher = "Dr. Maren Calloway";
// Shown as the step description of the capture row, where the other fixed names mostly serve as
// segment descriptions.
constexpr const char* kEscortOfficer = "Commander Ulric Haske";
constexpr const char* kTurncoat = "Lisbet Corran";
constexpr const char* kSecurityHead = "Chief Dovan Reise";
constexpr const char* kExplorer = "Explorer Tamsin Reeve";
constexpr const char* kSmuggler = "Nyra Falk";
constexpr const char* kCorsair = "Captain Jorrak Vey";
constexpr const char* kArbiter = "Arbiter Tamsyrel";
constexpr const char* kArbiterDesc = "An ancient and mysterious Vidud, the Arbiter has a sharp tongue and steely "
                                     "demeanor.";

// Story anchors.
constexpr int kLabState = 3101;
constexpr int kRelayState = 3131;
// Only its presence matters: build4041 tests for it and never reads a value.
constexpr int kSurchargeState = 4045;
constexpr int kPrincessState = 4047;
// Keeps the final payment of Vengeful Corsair, surcharge included, as a number and not as a flag.
constexpr int kCorsairPayState = 4050;
constexpr int kWreckState = 5030;
// An id for StoryZone places, not a faction, although it has the same value as the faction used
// beside it.
constexpr int kRivalHomeZone = 1;
// This and the two ids below name story contacts. StoryContact places, storyContactOrEmpty and the
// story refs at the end of the file must agree on them.
constexpr int kMerchant = 4042;
constexpr int kPrince = 5001;
constexpr int kPrincess = 5004;
constexpr int kOrbitalRumor = 10;
// Scheduled by build3156 itself and not by a row, so refsOf cannot find it and it is handed over
// separately in frontierStoryRefs.
constexpr int kOrbitalDeadlineBlock = 3183;

// ---- Lab intrigue: 3101, 3102, 3103 ----

constexpr Row kRatInTheTech[] = {
    {{Leg::Picked, 1, -9}, 3, "Bribe Sum", "Shipping Container", 107, 2, false, kBuilder,
     "The informant waits on %s for the bribe. Once paid, the informant will reveal where the lab is hidden.", "p",
     nullptr, nullptr, {.winBlock = 3108, .lossBlock = 3109, .payPlus = 25000}},
    {{Leg::Picked, 1, -9}, 8, "Preliminary Sweep", nullptr, 11, 0, false, kBuilder,
     "The lab is hidden on %s. A first sweep of the system will show us what it guards.", "p",
     "A lab of such magnitude cannot help but leak intel", nullptr, {.winBlock = 3110, .payPlus = 25000},
     -1, kLabState, 0, 2},
    {{Leg::Start}, 1, "Intel Return", nullptr, 1, 0, false, kBuilder,
     "We return and report everything we learned to the contact.", "", nullptr, nullptr, {.winBlock = 3111}},
};

// The opposing faction is set to 1 to match the faction that the first two rows pick their zones
// from. The second row also stores the lab's location, which the two later lab missions depend on.
void build3101(KVMissionFactory& f)
{
    begin(f, 3101, "Rat in the Tech");
    f.setForFactionId(f.getContact()->getFactionId());
    f.setAgainstFactionId(1);
    f.describeMission("The contact has paid off a researcher who walked away from a rival faction's secret spying "
                      "project. The bribe will buy the location of the lab where the researchers work.",
                      {});
    runRows(f, kRatInTheTech);
    insertStoryItem(f, 1, 10, "Shipping Container", "Heavy locked container full of bribe money ",
                    f.getContact()->getFactionId(), 1);
    // The end turn is computed after the rows have run, when the route already holds all its legs,
    // the return to the start included.
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// The second row moves the route to the remembered lab, and the next two rows stay there, so the
// trap and the capture happen over the same planet as the false message. The payPlus amounts add
// up to 275000, with more than half of it on the final delivery.
constexpr Row kLovedOnesLost[] = {
    {{Leg::StoryZone, kRivalHomeZone, 1}, 1, "Originating Signal", kResearcher, 11, 2, false, kOpposing,
     "We must intercept the security codes of her family's messages at the rival faction's home world.", "",
     "Her family's security codes are ours", nullptr, {.winBlock = 3120, .payPlus = 25000}},
    {{Leg::Remembered, kLabState, kOpposing}, 1, "Lies in the Stars", kResearcher, 11, 1, false, kOpposing,
     "We inject a false message into her communications over %s. Two spying runs are needed to make it stick.", "p",
     "Perfectly crafted message carries a poisoned lie", nullptr, {.winBlock = 3121, .payPlus = 25000}},
    {{}, 9, "Cold-Blooded Trap", kResearcher, 12, 1, true, kOpposing,
     "She will flee %s at the news. We wait for her ship in orbit.", "p",
     "We confront the officer who carries her", nullptr, {.altCount = 4}},
    {{}, 4, "Cold-Blooded Capture", kResearcher, 7, 1, false, kOpposing,
     "We must defeat the officer charged with her transport and take her aboard.", "", kEscortOfficer, nullptr,
     {.winBlock = 3123, .lossBlock = 3125, .payPlus = 75000}},
    {{Leg::Start}, 5, "Scientist Bound", kResearcher, 205, 1, false, kOpposing,
     "The contact waits on %s for the captive.", "p", nullptr, nullptr,
     {.winBlock = 3124, .lossBlock = 3126, .payPlus = 150000}},
};

// The patrol row takes two different values, the planet for the lanes and the zone for the
// landing. The murder row has an empty place and so happens at the same remembered lab.
constexpr Row kSecurityCompromised[] = {
    {{Leg::Picked, 1, -9}, 6, "Down on Her Luck", kTurncoat, 120, 2, true, kOpposing,
     "We pick up a turncoat citizen on %s, nominally as a passenger.", "p", nullptr, nullptr, {.winBlock = 3128}},
    {{Leg::Remembered, kLabState, kOpposing}, 8, "Smuggler Watch", nullptr, 10, 1, true, kOpposing,
     "We patrol %s for the officer's spice smuggler, and strike when the smuggler touches down on %s.", "pz",
     "A spice runner is spotted on approach", nullptr, {.winBlock = 3127}},
    {{}, 1, "Spice Hall Murder", kSecurityHead, 3105, 1, false, kOpposing,
     "The smuggler has left the spice hall. We strike now.", "", nullptr, nullptr,
     {.preBlock = 3129, .winBlock = 3130, .lossBlock = 3131, .payPlus = 25000}},
    {{Leg::Start}, 7, "Razizad's Once Again", kTurncoat, 124, 1, false, kOpposing,
     "The contact waits on %s for the stolen data.", "p", nullptr, nullptr,
     {.winBlock = 3132, .payPlus = 75000}},
};

// Shared frame of the two missions that go back to the lab. The factions are set before the rows
// run, because the tables resolve kOpposing both for their steps and as the fallback when the lab
// must be picked anew.
void buildLabReturn(KVMissionFactory& f, int templateId, const char* title, const char* desc,
                    std::span<const Row> rows)
{
    begin(f, templateId, title);
    f.setForFactionId(f.getContact()->getFactionId());
    f.setAgainstFactionId(1);
    // Filled before a row has extended the route, so the zone named is the one the mission starts
    // from. Both callers' texts carry exactly one placeholder for it.
    f.describeMission(desc, {hereZone(f)});
    runRows(f, rows);
    // Adds 520 turns to the computed end, a margin the first lab mission does not have.
    f.getMission()->setEndTurn(f.computeEndTurn() + 520);
}

void build3102(KVMissionFactory& f)
{
    buildLabReturn(f, 3102, "Loved Ones Lost",
                   "From %s the plan goes out: lure the lab's chief researcher off her world by deception, capture "
                   "her, and hand her over to the contact's people.",
                   kLovedOnesLost);
}

void build3103(KVMissionFactory& f)
{
    buildLabReturn(f, 3103, "Security Compromised",
                   "The lab's head of security has a spice habit, fed in %s. We use it to take his security "
                   "clearance.",
                   kSecurityCompromised);
}

// ---- Spy trail: 3153, 3156 ----

constexpr Row kLastWords[] = {
    {{Leg::Picked, 6, -9}, 8, "Death's Thread", nullptr, 11, 2, false, kBuilder,
     "A princess holds court at %s on %s, and the relays over %s carry the traitor's messages. We must spy twice "
     "over %s to break them.",
     "zppp", "Once the relay was compromised, it is a matter of time", nullptr,
     {.winBlock = 3153, .payTimes = 1.25f}, -1, kRelayState, 2},
    {{Leg::Picked, 2, -9}, 11, "Turned Inward", nullptr, 11, 0, false, kBuilder,
     "We snoop around %s, with little harm to our standing with the Dazed Syndicate.", "z",
     "An ally's military codes paid off", nullptr, {.winBlock = 3154, .payTimes = 1.25f}},
    {{Leg::Start}, 13, "Death Tempered", nullptr, 400, 0, false, kBuilder,
     "We return to %s and share what the dead spy's trail gave up.", "z", nullptr, nullptr,
     {.winBlock = 3155, .payTimes = 1.5f}},
};

// The first row sets its segment's count to 2 before adding its step, in line with the text that
// asks for two spying runs. The second row picks from faction 2 instead of the opposing 6, and
// none of the three rows names an opponent.
void build3153(KVMissionFactory& f)
{
    begin(f, 3153, "Last Words");
    f.setAgainstFactionId(6);
    f.describeMission("A dead spy's last message tells of a secret channel between two factions, and of a traitor who "
                      "uses it.",
                      {});
    runRows(f, kLastWords);
    f.getMission()->setEndTurn(f.computeEndTurn());
}

constexpr Row kUltrawraithOrbital[] = {
    {{Leg::Picked, 0, 9}, 9, "Cover of the Giant", nullptr, 22, 2, false, kBuilder,
     "We salvage the drifting orbital under cover of the gas giant's atmosphere.", "",
     "Intercept a Steel Song cutter", nullptr, {.preBlock = 3176}, 2},
    {{}, 1, "Thieves Intercepted!", nullptr, 7, 0, false, 6,
     "A rival ship approaches the orbital to extract its secrets.", "", nullptr, nullptr,
     {.winBlock = 3177, .lossBlock = 3182, .altCount = 4}},
    {{}, 9, "Final Grab", nullptr, 22, 0, false, kBuilder,
     "We must stop the boarding salvage crews before the orbital breaks up.", "",
     "Catch a Song salvage away team in the act", nullptr, {}},
    {{}, 1, "Death and Deterioration", nullptr, 8, 0, false, 6,
     "The final battle with the away team, aboard the dying orbital.", "", nullptr, nullptr,
     {.preBlock = 3178, .altId = 47}},
    {{Leg::Start}, 13, "Return Tour", nullptr, 1, 0, false, kBuilder,
     "We return to our hidden ally, and see whether he still lives.", "", nullptr, nullptr, {.winBlock = 3181}},
};

// Besides the route, this builder leaves a rumor on the orbital's planet and a block for the
// deadline. Mission, rumor and block all use the same end turn, so they run out together.
void build3156(KVMissionFactory& f)
{
    begin(f, 3156, "Ultrawraith Orbital");
    f.setAgainstFactionId(6);
    f.describeMission("%s has learned that a secret weapons orbital is being decommissioned, and that Steel Song "
                      "agents will try to steal its technology before it breaks up.",
                      {f.getContact()->getFullName()});
    // Run apart from the others so that the orbital's planet can be read while its zone is still
    // the last on the route. After the final row lastRouteZone would give the return leg instead.
    runRow(f, kUltrawraithOrbital[0]);
    const int planetId = f.lastRouteZone()->getPlanetId();
    runRows(f, std::span<const Row>(kUltrawraithOrbital).subspan(1));
    // Kept in a variable because three things below must carry the identical turn.
    const int endTurn = f.computeEndTurn();
    f.getMission()->setEndTurn(endTurn);

    CCGGameDb* db = f.getGameDb();
    // A rumor already on this planet is removed before the new one goes in, so the mission's rumor
    // takes its place. Null and an id of -1 both count as no rumor, and then there is nothing to
    // delete.
    KVERumorPlanetModel* old = gamedb::readRumorPlanetByPlanet(*db, planetId);
    if (old != nullptr && old->getId() != -1) {
        gamedb::deleteRumorPlanet(*db, old->getId());
    }
    KVERumorPlanetModel* rumor = KVERumorPlanetModel::create();
    rumor->setMapPlanetId(planetId);
    rumor->setRumorType(kOrbitalRumor);
    // The rumor is current from the story's present turn until the mission's end turn, not from
    // the moment the player reaches the orbital.
    rumor->setTurnStarted(storyTurn(f));
    rumor->setTurnEnding(endTurn);
    rumor->setCharacterKnows(1);
    gamedb::insertRumorPlanet(*db, rumor);
    scheduleZoneBlock(f, -1, kOrbitalDeadlineBlock, endTurn);
}

// ---- The lost colony: 3201, 3202, 3203 ----

constexpr const char* kExplorerDesc = "One of the patron's closest lieutenants, a veteran of the deep survey fleets.";

// A single row and not part of the table below, because build3201 has to add the ruins' zone and
// write the mission description between the two.
constexpr Row kColonyPickup = {
    {Leg::Picked, 2, -9}, 6, "Indirection", kExplorer, 128, 2, false, kBuilder,
    "We must discreetly pick the explorer up from %s.", "z", nullptr, nullptr,
    {.winBlock = 3207, .payTimes = 1.25f}};

// The first row stays Here and relies on build3201 having put the colony's zone at the end of the
// route. The second digs at the same place, and only the third moves on.
constexpr Row kColonyRuins[] = {
    {{Leg::Here}, 1, "Lost Colony Hive", kExplorer, 17, 0, false, kBuilder,
     "We comb the wilderness for the colony's remnants.", "", "Discover ancient and crumbling foundations", nullptr,
     {.winBlock = 3208, .payTimes = 1.5f}},
    {{}, 1, "Lengthy Excavation", kExplorer, 17, 0, false, kBuilder,
     "We search for the record pods that the hive jettisoned as it fell.", "",
     "Under half a mile of debris, an Exodus pod", nullptr, {.winBlock = 3209, .payTimes = 1.5f}},
    {{Leg::Start}, 7, "Expedition Returns", kExplorer, 124, 0, false, kBuilder,
     "We bring the pod and the explorer to the patron on %s.", "z", nullptr, nullptr,
     {.winBlock = 3210, .payTimes = 1.5f}},
};

// The order is pickup, ruins zone, description, remaining rows. The description names the ruins'
// planet, so it has to wait until that zone is on the route, and the pickup has to come first
// because the explorer is collected before the survey.
void build3201(KVMissionFactory& f)
{
    begin(f, 3201, "Colony Ruins");
    f.setAgainstFactionId(0);
    runRow(f, kColonyPickup);
    requireLeg(f.addPickedZoneToRoute(0, 9));
    f.describeMission("A patron's records place a lost colony hive on the %s system. We must locate, survey and "
                      "excavate it for clues to a lost battlecruiser.",
                      {herePlanet(f)});
    runRows(f, kColonyRuins);
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// The three surveys form one segment: the first row opens it with a count of 3 and the next two
// have no title. They share win block 3211, and their pay factor climbs from 1.25 over 1.5 to
// 1.75.
constexpr Row kGalacticSweep[] = {
    {{Leg::Picked, 0, 9}, 12, "Galactic Sweep", kExplorer, 17, 2, false, kBuilder,
     "With the explorer as our passenger, we search %s thoroughly for any sign of the lost ship.", "z",
     "Survey for the Spirit is complete", nullptr, {.winBlock = 3211, .payTimes = 1.25f}, -1, 0, 3},
    {{Leg::Picked, 0, 9}, 0, nullptr, nullptr, 17, 2, false, kBuilder,
     "Only an extended sweep of %s will tell whether the ship ended its run there.", "z",
     "Survey for the Spirit is complete", nullptr, {.winBlock = 3211, .payTimes = 1.5f}},
    {{Leg::Picked, 0, 9}, 0, nullptr, nullptr, 17, 2, false, kBuilder,
     "%s lies well within the possible navigation arc. We survey it last.", "z",
     "Survey for the Spirit is complete", nullptr, {.winBlock = 3211, .payTimes = 1.75f}},
    {{Leg::Start}, 7, "Expedition Returns", kExplorer, 124, 0, false, kBuilder,
     "With no results, we return the explorer to the patron on %s.", "z", nullptr, nullptr, {.winBlock = 3232}},
};

// The description names no place, so it can be written before the rows pick the three survey
// sites.
void build3202(KVMissionFactory& f)
{
    begin(f, 3202, "Tracking the Spirit");
    f.setAgainstFactionId(0);
    f.describeMission("The patron's parties are searching every quadrant the lost ship might have reached. Three "
                      "survey sites are ours to cover.",
                      {});
    runRows(f, kGalacticSweep);
    insertStoryItem(f, 2, 8, kExplorer, kExplorerDesc, 2, 4);
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// The numbers after the step change are the reach and, four places on, the planet block. The camp
// is searched for with a reach of 5 and schedules 3258 on its planet, while the raiders' base uses
// a reach of 1 and schedules 3247. The ambush stays at the camp.
constexpr Row kExpeditionInterrupted[] = {
    {{Leg::Picked, 0, 9}, 9, "Lost Team", kExplorer, 17, 2, false, kBuilder,
     "We scour %s for the missing team or its camp.", "z", "Discover a ransacked expedition camp", nullptr,
     {.payTimes = 1.5f}, 5, 0, 0, 0, 3258},
    {{}, 1, "Zazure Ambush!", kExplorer, 3213, 0, false, 4,
     "Zazure assassins spring their trap at the ruined camp.", "", nullptr, nullptr,
     {.preBlock = 3238, .winBlock = 3256, .lossBlock = 3257, .altCount = 5}},
    {{Leg::Picked, 0, 9}, 1, "Descending Vengeance", nullptr, 3214, 0, false, 4,
     "The loot they left exposed the raiders' wilderness base. We strike before they are ready.", "", nullptr,
     nullptr, {.preBlock = 3249, .altCount = 5}, 1, 0, 0, 0, 3247},
    {{Leg::Start}, 7, "Spirit Remains", kExplorer, 124, 0, false, kBuilder,
     "The patron waits on %s for what we found.", "z", nullptr, nullptr, {.winBlock = 3253, .payPlus = 100000}},
};

// Opens the first segment by hand and then runs the first row without its title, so that the
// search step still lands in that segment.
void build3203(KVMissionFactory& f)
{
    begin(f, 3203, "Expedition Interrupted");
    f.setAgainstFactionId(0);
    f.describeMission("The patron's most promising expedition has gone silent. We must take the explorer to its last "
                      "known camp.",
                      {});
    // The first segment opens before its zone is known.
    f.addSegment(9, 0, kExpeditionInterrupted[0].segmentTitle, kExplorer);
    // The table is constant, so the row is copied before it is changed. With the title left in,
    // runRow would open a second "Lost Team" segment and leave the first one without a step.
    Row first = kExpeditionInterrupted[0];
    first.segmentTitle = nullptr;
    runRow(f, first);
    runRows(f, std::span<const Row>(kExpeditionInterrupted).subspan(1));
    insertStoryItem(f, 2, 8, kExplorer, kExplorerDesc, 2, 4);
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// ---- Smuggler's flight: 4036 ----

void build4036(KVMissionFactory& f)
{
    begin(f, 4036, "Smuggler's Flight");
    // A fixed span of 1560 turns from now, set before the route exists, in place of the
    // computeEndTurn used by the missions above.
    f.getMission()->setEndTurn(storyTurn(f) + 1560);
    // Must precede the pick below, as the reach applies to the search for a zone.
    f.setSearchJumps(2);
    requireLeg(f.addPickedZoneToRoute(0, -9));
    f.describeMission("A smuggler asks to be carried to a nearby independent zone, where a friend will pay her "
                      "passage.",
                      {});
    f.addSegment(7, 0, "Favor Redeemed", kSmuggler);
    f.addStep(129, 2, false, -1,
              "The smuggler's connection pays the fare, and once she is away no trouble is expected.", "");
    // The pay is set to a fixed sum here, where the rows above mostly add to it or multiply it.
    changeStep(f, {.winBlock = 4036, .payIs = 25000});
    insertStoryItem(f, 2, 4 + randomBelow(4), kSmuggler, "A smuggler on the run from the law, on her way to a friend.",
                    0, 0);
}

// ---- The corsair's vendetta and the pirate dig: 4041, 4045, 4200 ----

constexpr const char* kStalkingDesc = "Captain %s is spotted stalking a merchant and we have our chance";

// Value 0 is the pirate's profession with the name and value 1 the bare name. The texts that
// already say "Captain" or "Pirate" take value 1, as value 0 would put two titles in front of the
// name.
constexpr Row kVengefulCorsair[] = {
    {{Leg::Here}, 9, "Unlucky Second", "%s", 10, 2, true, kOpposing,
     "We patrol the shipping lanes near %s to catch the corsair's second captain.", "p", kStalkingDesc, "1", {}},
    {{}, 1, "Guns Blazing", "%s", 7, 1, false, kOpposing,
     "We kill our way up the corsair's chain of command.", "", "Pirate %s", "1",
     {.winBlock = 4050, .lossBlock = 4049, .altCount = 3}},
    {{Leg::StoryContact, kMerchant, 0}, 1, "Homeworld Defense", kCorsair, 10, 1, true, kOpposing,
     "We defend the lanes over %s's homeworld until the corsair shows himself, as the %s said he would.", "nt",
     kStalkingDesc, "1", {.payIs = 224000}},
};

// Builds the route's first zone itself, since the first row stays Here, then runs the rows one at
// a time so that a surcharge can be laid over the pay of the fights.
void build4041(KVMissionFactory& f)
{
    begin(f, 4041, "Vengeful Corsair");
    f.getMission()->setEndTurn(storyTurn(f) + 1560);
    // Rolled once and reused, so that the same pirate is named in all the rows. A second roll
    // could give the second captain another name halfway through the mission.
    const std::string pirate = randomXenoName(f.getAgainstFactionId());
    const std::string second = std::string(missionProfessionName(2)) + " " + pirate;
    const char* his = f.getContact()->isMalePortrait() ? "his" : "hers";
    f.setSearchJumps(3);
    requireLeg(f.addPickedZoneToRoute(f.getContact()->getFactionId(), -9));
    // Read once, so that the sentence in the description and the raised pay below cannot disagree.
    const bool surcharge = hasGameState(f, kSurchargeState);
    // The fourth placeholder receives either the surcharge sentence or an empty string, which lets
    // one text serve both cases.
    f.describeMission("A corsair harasses the shipping of %s, and the trade that is %s to protect. The %s wants the "
                      "corsair's chain of command cut down, link by link.%s",
                      {f.getContact()->getDisplayName(), his, f.getContact()->getTitle(),
                       surcharge ? " A payment 25% higher was demanded for the risk, and it is included in the offer."
                                 : ""});
    const std::vector<std::string> own = {second, pirate};
    for (std::size_t i = 0; i < std::size(kVengefulCorsair); ++i) {
        // The row's own change is applied inside this call, ahead of the surcharge. For the last
        // row the fixed 224000 is set first and then raised by 1.25 to 280000; in the reverse
        // order the fixed amount would overwrite the increase.
        runRow(f, kVengefulCorsair[i], own);
        // The surcharge raises the fights' pay, the final one after its fixed amount.
        if (surcharge && i >= 1) {
            changeStep(f, {.payTimes = 1.25f});
        }
    }
    // The current step is still the last fight, so the stored sum is its final pay, with the
    // surcharge if there was one. Moving this into or above the loop would record a different
    // step.
    f.getGameDb()->insertGameState(kCorsairPayState, f.getStep()->getPayment());
}

// Three different factions' zones are not guaranteed here: kOwn is the corsair contact's faction,
// and kOpposing is the merchant's, set by the builder. The second and fourth rows both go to the
// merchant's zone. The digit 0 stands for the word prince or princess.
constexpr Row kVengeanceBait[] = {
    {{Leg::Picked, kOwn, -9}, 1, "Smuggler Observation", nullptr, 11, 2, true, kBuilder,
     "We spy over %s to record one of the merchant's smuggling captains at work.", "p",
     "Evidence of the merchant's smugglers is gathered", nullptr, {}},
    {{Leg::StoryContact, kMerchant, kOpposing}, 1, "Homeworld Sins", nullptr, 11, 1, true, kBuilder,
     "We spy over the merchant's homeworld %s to show how he cheats his faction and his %s.", "p0",
     "More evidence is captured", nullptr, {}},
    {{Leg::Picked, kOpposing, -9}, 1, "Final Proof", nullptr, 11, 1, true, kBuilder,
     "A last spying run over %s will seal the case.", "p", "The decisive evidence is captured", nullptr, {}},
    {{Leg::StoryContact, kMerchant, kOpposing}, 1, "Nails in the Coffin", nullptr, 4052, 0, false, kOpposing,
     "We present the evidence to the economic ministers on %s. The merchant may lose his trade empire to his %s.",
     "p0", nullptr, nullptr, {.winBlock = 4054, .lossBlock = 4055, .payIs = 40000}},
};

// The mission's pay and deadline are fixed, but its factions come from the merchant, who has to be
// looked up before the rows can resolve kOpposing.
void build4045(KVMissionFactory& f)
{
    begin(f, 4045, "Vengeance Bait");
    f.getMission()->setEndTurn(storyTurn(f) + 1560);
    f.setSearchJumps(3);
    KVEGameContactModel* merchant = storyContactOrEmpty(f, kMerchant, "the corsair's evidence run");
    f.setAgainstFactionId(merchant->getFactionId());
    // The merchant's faction is on both sides of this mission: the evidence is gathered against
    // him and presented to his own people.
    f.setForFactionId(merchant->getFactionId());
    // Chosen by whether the state exists. The word becomes value 0 of the table, so the texts read
    // "his princess" or "his prince".
    const std::string royal = hasGameState(f, kPrincessState) ? "princess" : "prince";
    f.describeMission("The corsair, avenging a slain brother, wants to destroy %s by exposing the merchant's "
                      "corruption to his own faction.",
                      {merchant->getFullName()});
    runRows(f, kVengeanceBait, {royal});
}

// Both steps take place in the start zone, the only one on the route. They are written out here
// instead of in a table, and each gets its own segment with a blank title and text.
void build4200(KVMissionFactory& f)
{
    begin(f, 4200, "Pirate Dig");
    f.setAgainstFactionId(0);
    f.describeMission("Pirates have found a half-buried xeno structure in the wilderness near %s, and a trove of "
                      "artifacts is being dug out.",
                      {hereZone(f)});
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(1, 0, "", "");
    f.addStep(4201, 2, false, -1, "The pirate band is alert and will spot the expedition, but there is a chance to "
                                  "parley.",
              "");
    // Sets a fixed pay of 0 and gives the step a block ahead of it, but no win or loss block. The
    // second step is treated alike.
    changeStep(f, {.preBlock = 4202, .payIs = 0});
    f.addSegment(1, 0, "", "");
    f.addStep(4206, 0, false, -1, "We descend into the opened structure to face the xeno below.", "");
    changeStep(f, {.preBlock = 4211, .payIs = 0});
    f.getMission()->setEndTurn(storyTurn(f) + 740);
}

// ---- The arbiter: 5000, 5001, 5101 ----

void build5000(KVMissionFactory& f)
{
    begin(f, 5000, "Arbiter Escort");
    // The captain's own faction serves as both sides, so the step below, which reads the opposing
    // faction, also carries the captain's.
    const int captain = captainFaction(f);
    f.setForFactionId(captain);
    f.setAgainstFactionId(captain);
    f.getMission()->setEndTurn(storyTurn(f) + 400);
    // The prince's zone must be on the route before the description and the step text are written,
    // since both name its planet.
    requireLeg(f.addStoryContactZoneToRoute(kPrince, captain));
    f.describeMission("An arbiter has business on the world of %s, and pays well for direct passage.", {herePlanet(f)});
    f.addSegment(7, 0, "At the Prince's Court", kArbiter);
    f.addStep(124, 2, true, f.getAgainstFactionId(),
              fillMissionText("We deliver the arbiter to the waiting court of the prince on %s.", {herePlanet(f)}), "");
    changeStep(f, {.payIs = 10000});
    insertStoryItem(f, 2, 11, kArbiter, kArbiterDesc, 10, 0);
}

// The third row has no title and no place, so it joins the segment of the second and plays in the
// same system as an alternative to it: 6000 for fetching the princess's records, 10000 for
// gathering the evidence by spying. The last row is set against kMission, unlike the rest.
constexpr Row kArbiterNeutrality[] = {
    {{Leg::Here}, 1, "Letter of the Law", kArbiter, 5002, 2, true, kOpposing,
     "The first stop is the %s world of %s, where the arbiter meets the princess and the judge of the case.", "0p",
     nullptr, nullptr, {.preBlock = 5045, .winBlock = 5046, .payIs = 6000}},
    {{Leg::Remembered, kWreckState, kOpposing}, 1, "Orbital Wreckage", kArbiter, 5005, 0, true, kOpposing,
     "The princess keeps the evidence records on %s, the system of the destroyed installation.", "p", nullptr,
     nullptr, {.winBlock = 5047, .payIs = 6000}},
    {{}, 0, nullptr, nullptr, 11, 0, true, kOpposing,
     "Or, for extra pay, we spy over %s and gather the evidence ourselves, at the risk of pirates and resistance.",
     "p", "Uncovered evidence by sifting through wreckage and intercepting transmissions", nullptr,
     {.winBlock = 5048, .payIs = 10000}},
    {{Leg::Start}, 7, "Return to the Rado Court", kArbiter, 5006, 1, true, kMission,
     "We return the arbiter to the court at %s.", "p", nullptr, nullptr, {.winBlock = 5049, .payIs = 12000}},
};

// The princess supplies the opposing faction, which the table uses for its steps and as the
// fallback for the wreck's zone. Her own zone is added here, ahead of the description that names
// its quadrant, so the first row can stay Here.
void build5001(KVMissionFactory& f)
{
    begin(f, 5001, "Arbiter Neutrality");
    f.setForFactionId(captainFaction(f));
    KVEGameContactModel* princess = storyContactOrEmpty(f, kPrincess, "the arbiter's visit");
    f.setAgainstFactionId(princess->getFactionId());
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    requireLeg(f.addStoryContactZoneToRoute(kPrincess, princess->getFactionId()));
    f.describeMission("The prince needs the arbiter escorted to the neighbouring %s quadrant, so that she may rule in "
                      "his daughter's favour over the bombing.",
                      {hereQuadrant(f)});
    // The faction's name is value 0, used by the first row in "the %s world of %s" with the fills
    // "0p".
    runRows(f, kArbiterNeutrality, {factionName(f.getAgainstFactionId())});
    insertStoryItem(f, 2, 11, kArbiter, kArbiterDesc, f.getForFactionId(), princess->getFactionId());
}

// The first two rows are two leads to the traitor and sit in a segment that the builder opens. The
// blockade stays at the smuggler's planet. The boarding house row has no title and so belongs to
// "On the Hunt", and its place is replaced by build5101 before it runs.
constexpr Row kChasingSuspicion[] = {
    {{Leg::Picked, kMission, -9}, 0, nullptr, nullptr, 5101, 2, false, kOpposing,
     "The traitor was last seen entering the spice hall on %s.", "p", nullptr, nullptr,
     {.winBlock = 5120, .lossBlock = 5118}},
    {{Leg::Picked, 0, -9}, 0, nullptr, nullptr, 5102, 2, false, kOpposing,
     "A smuggler who once employed him operates on %s.", "p", nullptr, nullptr,
     {.winBlock = 5121, .lossBlock = 5118}},
    {{}, 1, "On the Hunt", nullptr, 12, 0, false, kOpposing,
     "The smuggler fled but still works the lanes of %s. We blockade the system.", "p",
     "The smuggler is trapped aboard her ship", nullptr, {.winBlock = 5123}},
    {{Leg::Picked, 0, -9}, 0, nullptr, nullptr, 8, 0, false, kOpposing,
     "The traitor booked passage to %s, and lodges at a boarding house there.", "z", nullptr, nullptr,
     {.preBlock = 5127, .winBlock = 5122, .lossBlock = 5118}},
    {{Leg::Picked, 0, 9}, 9, "Descending Predator", nullptr, 17, 0, false, kOpposing,
     "His hideaway on the surface of %s is exposed.", "p", "Our expedition descends on his hideaway", nullptr, {}},
    {{}, 1, "Pitched Battle", nullptr, 8, 0, false, kOpposing,
     "Cornered on %s, his companions fight to the last.", "p", nullptr, nullptr,
     {.winBlock = 5124, .lossBlock = 5126}},
    {{Leg::Start}, 1, "Questionable Intel", nullptr, 5108, 0, false, kOpposing,
     "The prince's daughter waits on %s for the intel.", "p", nullptr, nullptr, {.winBlock = 5125}},
};

void build5101(KVMissionFactory& f)
{
    begin(f, 5101, "Chasing Suspicion");
    f.setForFactionId(captainFaction(f));
    f.setAgainstFactionId(11);
    f.getMission()->setEndTurn(storyTurn(f) + 1560);
    f.describeMission("The prince's daughter suspects a Radev operative who served aboard her ship of the bombing. The "
                      "search for the traitor starts where he jumped ship, or with a former employer.",
                      {});
    // Opened by hand because neither of the two rows that follow has a title of its own.
    f.addSegment(1, 0, "Picking up a Trail", "");
    runRow(f, kChasingSuspicion[0]);
    runRow(f, kChasingSuspicion[1]);
    runRow(f, kChasingSuspicion[2]);
    // The boarding house lies in a holding of any of the nine.
    Row lodging = kChasingSuspicion[3];
    // Overrides the copy's faction 0 with a rolled one and keeps the zone type of the table. The
    // table itself is constant and shared by all missions, so the roll must not be written there.
    lodging.place = {Leg::Picked, rollDie(9), -9};
    runRow(f, lodging);
    runRows(f, std::span<const Row>(kChasingSuspicion).subspan(4));
}

// Pairs a template id with its builder. A new template needs an entry here and one in
// frontierStoryRefs, where the ids stand in the same order.
const KVScriptedTemplate kTemplates[] = {
    {3101, build3101}, {3102, build3102}, {3103, build3103}, {3153, build3153}, {3156, build3156},
    {3201, build3201}, {3202, build3202}, {3203, build3203}, {4036, build4036}, {4041, build4041},
    {4045, build4045}, {4200, build4200}, {5000, build5000}, {5001, build5001}, {5101, build5101},
};

// The story blocks and anchors of a template's rows.
KVScriptedStoryRefs refsOf(int templateId, std::span<const Row> rows, std::vector<int> blocks = {})
{
    // Starts from the blocks handed in, which covers those that no row mentions and lets the
    // result for one table be extended by a second.
    KVScriptedStoryRefs refs{templateId, std::move(blocks)};
    for (const Row& row : rows) {
        // These four fields are the places where a row can name a block; 0 means unset. Repeats
        // are kept, so Tracking the Spirit lists 3211 three times.
        for (int block : {row.then.preBlock, row.then.winBlock, row.then.lossBlock, row.planetBlock}) {
            if (block != 0) {
                refs.blocks.push_back(block);
            }
        }
        // Only story zones and story contacts are anchors. The other legs have no fixed id to
        // report, since their first number is a faction or a game state.
        if (row.place.leg == Leg::StoryZone) {
            refs.storyZones.push_back(row.place.first);
        } else if (row.place.leg == Leg::StoryContact) {
            refs.storyContacts.push_back(row.place.first);
        }
    }
    return refs;
}

}  // namespace scriptedfrontier

// The span points at an array with static lifetime, so callers may hold on to it.
std::span<const KVScriptedTemplate> frontierTemplates()
{
    return scriptedfrontier::kTemplates;
}

std::span<const KVScriptedStoryRefs> frontierStoryRefs()
{
    using namespace scriptedfrontier;
    // Built once, on the first call, and kept for the life of the program, which is why a span
    // over it can be returned. Templates without a table write their blocks out by hand, and those
    // entries must follow any change in their builder.
    static const std::vector<KVScriptedStoryRefs> refs = [] {
        std::vector<KVScriptedStoryRefs> all = {
            refsOf(3101, kRatInTheTech),
            refsOf(3102, kLovedOnesLost),
            refsOf(3103, kSecurityCompromised),
            refsOf(3153, kLastWords),
            refsOf(3156, kUltrawraithOrbital, {kOrbitalDeadlineBlock}),
            refsOf(3201, std::span<const Row>(&kColonyPickup, 1)),
            refsOf(3202, kGalacticSweep),
            refsOf(3203, kExpeditionInterrupted),
            {4036, {4036}},
            refsOf(4041, kVengefulCorsair),
            refsOf(4045, kVengeanceBait),
            {4200, {4202, 4211}},
            {5000, {}, {kPrince}},
            refsOf(5001, kArbiterNeutrality),
            refsOf(5101, kChasingSuspicion),
        };
        // Index 5 is mission 3201, whose rows are split in two. The entry already holds the
        // pickup's 3207, which is passed in as the starting list, giving 3207, 3208, 3209, 3210.
        // These fixed indexes break if an entry is inserted above them.
        all[5] = refsOf(3201, kColonyRuins, all[5].blocks);
        // Index 13 is mission 5001. Its builder adds the princess's zone directly and the first
        // row stays Here, so refsOf sees no trace of her.
        all[13].storyContacts.push_back(kPrincess);
        // Index 4 is mission 3156, whose rumor is created in the builder and appears in no row.
        all[4].planetRumors = {kOrbitalRumor};
        return all;
    }();
    return refs;
}
