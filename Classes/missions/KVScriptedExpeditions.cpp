// Expeditions and errands of the later story: the hidden lab, the Coalition's
// envoys, the arbiter's couriers, the augur's guidance, two hasty
// relocations, a pirate hunt, lost crews, a smuggler's stockpiles and the
// lost Templar warship Duridozo.
#include <algorithm>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionText.h"
#include "missions/KVScriptedRows.h"
#include "missions/KVScriptedStory.h"
#include "missions/KVScriptedTemplates.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"

namespace scriptedexpeditions {

using scripted::drawnFaction;
using scripted::kDrawn;
using scripted::kMission;
using scripted::kOpposing;
using scripted::Leg;
using scripted::Row;

// The name is also written out in full in one description of kLabAssault, so a change here has to
// be repeated there. Elsewhere the rows reach it as value {0} of the run.
constexpr const char* kExpeditionScientist = "Elias Farrow";
constexpr const char* kExpeditionMercenary = "Garrick Thorne";
constexpr const char* kExpeditionXenologist = "Xenologist Ottavio Brisk";

// The story zones the expeditions travel to.
constexpr int kTemplarStation = 13023;
// This is a zone id, although it equals the faction number passed beside it in vidudGuidance,
// addStoryZoneToRoute(kAugurCourt, 9). Changing one of the two does not call for changing the
// other.
constexpr int kAugurCourt = 9;
constexpr int kXenologistRefuge = 6104;
constexpr int kDuridozoPatrol = 13015;
constexpr int kDuridozoBackwater = 13017;
// The blocks the hidden lab schedules on its system and planet.
constexpr int kLabZoneBlock = 5427;
// These two ids appear in no row table, so expeditionStoryRows adds them by hand. A further block
// scheduled from code rather than from a row needs the same treatment.
constexpr int kLabPlanetBlock = 5414;
// The smuggler's goods: capital ship, weapon and small craft components.
constexpr int kExpeditionStockpileGoods[] = {45, 38, 42};

// The type stored on the mission need not be the template that was asked for: template 5404 also
// stores 5403 here. Code that has to tell such variants apart must read getTemplateId() instead.
void expeditionBegin(KVMissionFactory& factory, int missionType, const char* title)
{
    factory.getMission()->setMissionType(missionType);
    factory.getMission()->setMissionTitle(title);
}

// The deadline depends only on the current story turn, so this may be called before any leg is on
// the route. With a span of 1560 and a story turn of 400 the mission ends on turn 1960.
void expeditionFixedEnd(KVMissionFactory& factory, int span)
{
    factory.getMission()->setEndTurn(storyTurn(factory) + span);
}

// The factory works out the deadline by itself, without a span from the caller. Each user in this
// file calls it after its rows have run or its steps have been added, so keep it behind the last
// leg when a mission is changed.
void expeditionComputedEnd(KVMissionFactory& factory)
{
    factory.getMission()->setEndTurn(factory.computeEndTurn());
}

// ---- The hidden lab: 5403 and 5404 ----

constexpr Row kLabSearch[] = {
    {.segmentType = 1, .segmentTitle = "Encrypted Channel", .action = 11, .knows = 2,
     .text = "Spy over {P} to send the contact's promise to the informant over the secret channel, in the hope of "
             "learning where the lab lies.",
     .desc = "Make sense of Greywater's cryptic message", .win = 5416},
};
// No row here names a leg, so undisclosedLocation has to put the wilderness zone on the route just
// before running the table. The search, the pinpointing and the assault then share that one zone.
constexpr Row kLabAssault[] = {
    {.segmentType = 1, .segmentTitle = "Sweeping Expedition", .action = 17, .knows = 0, .pooled = true,
     .text = "Only the system of the hidden facility is known. Explore the world's surface until the lab is found.",
     .desc = "Discover clues of lab", .win = 5418},
    {.segmentType = 9, .segmentTitle = "Pinpoint Location", .action = 17, .knows = 0, .pooled = true,
     .text = "The search narrows to the polar regions. The lab must have a landing zone.",
     .desc = "Pinpoint Elias Farrow's laboratory"},
    {.segmentType = 1, .segmentTitle = "Lab Assault", .segmentDesc = "{0}", .action = 5406, .knows = 0,
     .pooled = true,
     .text = "A ground assault on the well-defended lab. Expect a battle fought in several stages.", .win = 5449,
     .pre = 5419},
};
// The meeting names no leg because the caller picks the zone itself: it needs the zone's id for
// game state 5453 before this row runs.
constexpr Row kLabMeeting[] = {
    {.segmentType = 1, .segmentTitle = "Brilliance Still Burns", .action = 5415, .knows = 0,
     .text = "It is too risky to take the scientist to his people's homeworld. A meeting with the contact on {Z} "
             "decides his fate.",
     .win = 5423},
};
// Unlike kLabMeeting this row brings its own leg, to a story contact, so the caller adds no zone
// for it. Its extra 100000 is part of the row and is paid for template 5403 as well as 5404.
constexpr Row kLabDoubleCross[] = {
    {.leg = Leg::StoryContact, .legFaction = kMission, .legArg = 5001, .segmentType = 5,
     .segmentTitle = "Double Agent", .action = 5416, .knows = 0,
     .text = "A lord waits at his court on {Z} for the scientist, to turn the contact back to his side. She will not "
             "be pleased by the betrayal.",
     .win = 5442, .payAdd = 100000},
};

// Serves templates 5403 and 5404, which differ only in the description and in the fee of the final
// meeting. The route grows between the runs: start zone, remembered zone, wilderness zone, then
// either the double cross or the meeting. Each table without a leg of its own works on the zone
// added last, so the order of the addZone calls and run calls must stay as it is.
void undisclosedLocation(KVMissionFactory& factory)
{
    CCGGameDb* db = factory.getGameDb();
    // Taken from the template id because the next call stores mission type 5403 for both variants,
    // after which the mission's own type no longer tells them apart.
    const bool higherFee = factory.getTemplateId() == 5404;
    expeditionBegin(factory, 5403, "Undisclosed Location");
    scripted::applyCourtFactions(factory, "Undisclosed Location");
    expeditionFixedEnd(factory, 1560);
    requireLeg(factory.addStartZoneToRoute());
    requireLeg(scripted::appendRememberedZone(factory, 5030, factory.getAgainstFactionId()));
    // Read at once, while the remembered zone is still the last one on the route. After the
    // wilderness pick below, lastRouteZone() would return a different zone and the blocks would be
    // scheduled in the wrong place.
    KVEMapZoneModel* lab = factory.lastRouteZone();
    KVEGameBlockZoneModel* zoneBlock = KVEGameBlockZoneModel::create();
    zoneBlock->setMapZoneId(lab->getId());
    zoneBlock->setBlockId(kLabZoneBlock);
    zoneBlock->setTurn(-1);
    gamedb::insertGameBlockZone(*db, zoneBlock);
    // The same zone supplies both keys: its own id for the zone block above and the id of its
    // planet for this one.
    KVEGameBlockPlanetModel* planetBlock = KVEGameBlockPlanetModel::create();
    planetBlock->setMapPlanetId(lab->getPlanetId());
    planetBlock->setBlockId(kLabPlanetBlock);
    planetBlock->setTurn(-1);
    gamedb::insertGameBlockPlanet(*db, planetBlock);
    std::string desc =
        "A technologist risks everything to break two scientists' hold over a woman he thinks of as a daughter. Her "
        "secret lab must be found, in the hope that the chief scientist is there.";
    if (higherFee) {
        desc += " By holding out on letting the chief scientist live, we negotiated a fee $100,000 higher.";
    }
    factory.getMission()->setMissionDesc(desc);

    // One run object serves all the tables of this mission, so {0} stands for the scientist in
    // whichever of them is used.
    scripted::KVScriptedRun run(factory, {kExpeditionScientist});
    run.run(kLabSearch);
    // The assault rows need a new wilderness zone. Without this pick they would be played in the
    // remembered zone where the search step took place.
    requireLeg(factory.addPickedZoneToRoute(0, 9));
    // Keeps the id of the wilderness zone under state 5448. It has to be stored before another leg
    // is added, since lastRouteZone() moves on with the route.
    db->insertGameState(5448, factory.lastRouteZone()->getId());
    run.run(kLabAssault);
    // State 5413 decides how the story ends. When it is set, the double cross replaces the meeting
    // and the early return skips the rest: no meeting zone is picked, state 5453 is not written
    // and the higher fee of template 5404 is not added, as kLabDoubleCross has its own bonus.
    if (hasGameState(factory, 5413)) {
        run.run(kLabDoubleCross);
        return;
    }
    requireLeg(factory.addPickedZoneToRoute(factory.getForFactionId(), -9));
    db->insertGameState(5453, factory.lastRouteZone()->getId());
    run.run(kLabMeeting);
    if (higherFee) {
        // The meeting was the last row to run, so the factory's current step is the meeting step.
        // The fee is added to what the step already pays, for example 80000 becomes 180000, and
        // the changed model is then written back to the database.
        KVEGameMissionStepModel* step = factory.getStep();
        step->setPayment(step->getPayment() + 100000);
        gamedb::updateGameMissionStep(*db, step);
    }
}

// ---- The Coalition's envoys: 6020, 6021, 10023, 10022, 10021 ----

// The envoy of a tour: values 0 the role word, 1 the name, 2 the start zone,
// 3 the contact's title, 4 the possessive and 5 the object pronoun.
struct ExpeditionEnvoy {
    std::string role;
    std::string name;
    // Chooses the pronouns and the item argument in coalitionTour. It stays false for a
    // negotiator, where nothing reads it: negotiatorTour uses only the role and the name.
    bool female = false;
};

// Draws a new envoy at random on each call, so a caller must call it once and keep the result, or
// the description, the rows and the story item would name different people. The template id
// selects the role and the way the name is built, and the xeno part of the name follows the
// contact's faction.
ExpeditionEnvoy expeditionEnvoy(KVMissionFactory& factory, int templateId)
{
    const int faction = factory.getContact()->getFactionId();
    ExpeditionEnvoy envoy;
    if (templateId == 6020) {
        envoy.role = "Emissary";
        // The two parts are drawn in separate statements, which fixes the order of the random
        // draws; as arguments of one call their order could vary. The text then puts the given
        // name in front of the family name.
        const std::string family = randomXenoName(faction);
        const std::string given = randomHumanName(1);
        envoy.name = fillMissionText("%s %s", {given, family});
        envoy.female = coinFlip();
        // A woman gets a completely new name, family part included, with 0 instead of 1 passed for
        // the given name. The first name is simply overwritten, so this path makes two more name
        // draws than the other.
        if (envoy.female) {
            const std::string herFamily = randomXenoName(faction);
            const std::string herGiven = randomHumanName(0);
            envoy.name = fillMissionText("%s %s", {herGiven, herFamily});
        }
    } else if (templateId == 6021 || templateId == 10023) {
        envoy.role = templateId == 6021 ? "Military Adviser" : "Military Commander";
        const std::string family = randomXenoName(faction);
        const std::string given = randomHumanName(0);
        envoy.name = fillMissionText("%s %s", {given, family});
        envoy.female = coinFlip();
    } else {
        // Reached by the templates not named above, which for the callers here are 10021 and
        // 10022. A negotiator has a single xeno name without a given name.
        envoy.role = "Negotiator";
        envoy.name = randomXenoName(faction);
    }
    return envoy;
}

// Distinct noble factions for the courts of a tour, each equally likely.
std::vector<int> expeditionTourFactions(int count)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (int faction = 1; faction <= 9; ++faction) {
        // Only the ratio of the weights matters, so nine equal tens give each faction one chance
        // in nine on the first roll.
        roller->setWeight(faction, 10);
    }
    std::vector<int> factions;
    for (int i = 0; i < count; ++i) {
        const int faction = roller->roll();
        // A weight of zero takes the drawn faction out of the later rolls, which is what keeps the
        // courts distinct: the fourth court of a tour is chosen from the six factions left. The
        // count must not exceed nine, since then no weight would remain to roll on. The tours ask
        // for three or four.
        roller->setWeight(faction, 0);
        factions.push_back(faction);
    }
    return factions;
}

// The rows use drawnFaction(0) to drawnFaction(3), so the tour entry must ask for four courts.
// With four courts coalitionTour supplies just one faction name, that of the last court, as {6}; a
// {7} or {8} in these texts would have no value behind it.
constexpr Row kSeatingAnEmissary[] = {
    {.leg = Leg::Picked, .legFaction = drawnFaction(0), .legArg = -9, .segmentType = 11,
     .segmentTitle = "Coalition Summit", .segmentDesc = "{0} {1}", .action = 302, .knows = 2,
     .text = "A diplomatic summit at the palace on {P} begins the {0}'s tour. Escort {1} there; the local faction "
             "will not like it."},
    {.leg = Leg::Picked, .legFaction = drawnFaction(1), .legArg = -9, .segmentType = 11,
     .segmentTitle = "Tightening Grip", .segmentDesc = "{0} {1}", .action = 302, .knows = 1,
     .text = "A second summit at the palace on {P} extends the {0}'s reach. Assist {1} in negotiation to the {3}'s "
             "advantage."},
    {.leg = Leg::Picked, .legFaction = drawnFaction(2), .legArg = -9, .segmentType = 11,
     .segmentTitle = "Spreading Network", .segmentDesc = "{0} {1}", .action = 302, .knows = 1,
     .text = "A third and final summit at the palace on {P} spreads the {0}'s network. Assist {1} in negotiation to "
             "the {3}'s advantage."},
    {.leg = Leg::Picked, .legFaction = drawnFaction(3), .legArg = -9, .segmentType = 7,
     .segmentTitle = "Permanent Installment", .segmentDesc = "{0} {1}", .action = 6022, .knows = 1, .against = 12,
     .text = "Protect {0} {1} during {4} diplomatic tour and install {5} permanently at the palace on {P}. {1}'s "
             "installment raises {6} prestige.",
     .win = 6078, .payAdd = 100000},
};
// Needs three drawn courts. Here {6}, {7} and {8} are the short names of the first, second and
// last court, and each row uses the one that belongs to its own leg, so moving a row means
// changing its placeholder too.
constexpr Row kUnitedDefenseForce[] = {
    {.leg = Leg::Picked, .legFaction = drawnFaction(0), .legArg = -9, .segmentType = 11,
     .segmentTitle = "Ranking Commanders", .segmentDesc = "{0} {1}", .action = 303, .knows = 2, .against = 12,
     .text = "A military summit at the defense force headquarters on {P} lets the {0} network with the {6} "
             "commanders."},
    {.leg = Leg::Picked, .legFaction = drawnFaction(1), .legArg = -9, .segmentType = 11,
     .segmentTitle = "All the Brass", .segmentDesc = "{0} {1}", .action = 303, .knows = 1, .against = 12,
     .text = "High-ranking {7} officials meet the {0} at the military headquarters on {P}."},
    {.leg = Leg::Picked, .legFaction = drawnFaction(2), .legArg = -9, .segmentType = 7,
     .segmentTitle = "Permanent Position", .segmentDesc = "{0} {1}", .action = 6022, .knows = 1, .against = 12,
     .text = "Accompany {0} {1} through {4} tour of duty and install {5} permanently at the military base on {P}. "
             "{1}'s installment raises {8} prestige with the local brass.",
     .win = 6079, .payAdd = 100000},
};
// Uses the same three courts and the same values as kUnitedDefenseForce. The altId of 21 on the
// first row goes with the recruitment drive promised in its text, and kDrivingRecruitment uses the
// same number for the same promise.
constexpr Row kRankingCommander[] = {
    {.leg = Leg::Picked, .legFaction = drawnFaction(0), .legArg = -9, .segmentType = 11,
     .segmentTitle = "Urging Recruitment", .segmentDesc = "{0} {1}", .action = 305, .knows = 2, .against = 12,
     .text = "{0} {1} holds a military council on {P} and urges the {6} to commit to a recruitment drive. Success "
             "starts a UDF Recruitment Drive.",
     .altId = 21},
    {.leg = Leg::Picked, .legFaction = drawnFaction(1), .legArg = -9, .segmentType = 11,
     .segmentTitle = "Garrison Arrangements", .segmentDesc = "{0} {1}", .action = 303, .knows = 1, .against = 12,
     .text = "High-ranking {7} officials meet the {0} at the military headquarters on {P} about garrisons and "
             "supplies."},
    {.leg = Leg::Picked, .legFaction = drawnFaction(2), .legArg = -9, .segmentType = 7,
     .segmentTitle = "Permanent Command", .segmentDesc = "{0} {1}", .action = 6022, .knows = 1, .against = 12,
     .text = "Accompany {0} {1} through {4} tour of duty and install {5} permanently at the military base on {P}. "
             "{1}'s installment raises {8} prestige with the local brass.",
     .win = 6079, .payAdd = 100000},
};

// Holds what differs between the Coalition tours, so that coalitionTour can build all three. The
// description goes through the run and may use the numbered values, while the item description is
// passed on unchanged and must not contain placeholders.
struct ExpeditionTour {
    int templateId;
    const char* title;
    // Has to match the highest drawnFaction index in the rows plus one: rows that use indexes 0 to
    // 3 need 4 here. The value also decides which court names are added to the values of the run.
    int courts;
    const char* desc;
    std::span<const Row> rows;
    const char* itemDesc;
};

// The functions behind the templates pick their entry by position, 0, 1 and 2, not by template id.
// Reordering the entries would start the wrong tour, so add new ones at the end.
const ExpeditionTour kExpeditionTours[] = {
    {6020, "Seating an Emissary", 4,
     "The Coalition is ratified, but its powers are untested. An arbiter has assigned {0} {1} to be permanently "
     "placed at {2} to lobby for the Coalition.",
     kSeatingAnEmissary,
     "A United Coalition Emissary charged with helping maintain support and good will for the new Coalition."},
    {6021, "United Defense Force", 3,
     "The Coalition is ratified, but its right to gather a unified military force is unproven. An arbiter has "
     "assigned {0} {1} to be permanently placed at {2} to champion a standing navy.",
     kUnitedDefenseForce,
     "A United Coalition Military Adviser charged with advocating for a united military under the Coalition flag."},
    {10023, "Ranking Commander", 3,
     "The United Defense Force is approved, and its commanders are being installed where its fleets will be "
     "stationed. {0} {1} is to be permanently placed at {2}.",
     kRankingCommander, "A United Coalition Commander charged overseeing the growth of the UDF under the Coalition flag."},
};

// Builds any of the three tours from its table entry. The envoy and the courts are drawn first,
// the values and drawn factions are then handed to the run, and only after that are the
// description filled and the rows run, because both depend on them. The story item and the
// deadline come last.
void coalitionTour(KVMissionFactory& factory, const ExpeditionTour& tour)
{
    // Both sides of the mission are faction 12. The courts visited are not taken from these two
    // fields but from the factions drawn below, through the drawnFaction legs of the rows.
    factory.setForFactionId(12);
    factory.setAgainstFactionId(12);
    expeditionBegin(factory, tour.templateId, tour.title);
    const ExpeditionEnvoy envoy = expeditionEnvoy(factory, tour.templateId);
    const std::vector<int> courts = expeditionTourFactions(tour.courts);
    // 6: the short name of the first court, 7 of the second, 8 of the last.
    scripted::KVScriptedRun run(factory, {envoy.role, envoy.name, factory.startZone()->getName(),
                                          factory.getContact()->getTitle(), envoy.female ? "her" : "his",
                                          envoy.female ? "her" : "him"});
    // The values already hold indexes 0 to 5, so the first name added becomes {6}. With four
    // courts {4, 7, 2, 9} only the name of faction 9 is added, as {6}. With three courts {4, 7, 2}
    // the names become {6}, {7} and {8} in that order.
    if (tour.courts == 4) {
        run.values().push_back(factionShortName(courts[3]));
    } else {
        for (int court : courts) {
            run.values().push_back(factionShortName(court));
        }
    }
    // Must come before the rows run, since their legs refer to the drawn courts by index and have
    // no other source for the faction.
    run.setDrawn(courts);
    factory.getMission()->setMissionDesc(run.fill(tour.desc));
    run.run(tour.rows);
    // The item carries the same name and gender as the envoy of the texts, and belongs to the
    // contact's faction rather than to faction 12.
    insertStoryItem(factory, 2, envoy.female ? 7 : 8, envoy.name, tour.itemDesc,
                              factory.getContact()->getFactionId(), 0);
    expeditionComputedEnd(factory);
}

void seatingAnEmissary(KVMissionFactory& factory) { coalitionTour(factory, kExpeditionTours[0]); }
void unitedDefenseForce(KVMissionFactory& factory) { coalitionTour(factory, kExpeditionTours[1]); }
void rankingCommander(KVMissionFactory& factory) { coalitionTour(factory, kExpeditionTours[2]); }

// 10022 and 10021: values 0 the contact's title, 1 the contact's name, 2 the
// role word, 3 the envoy's name, 4 the opposing faction's name.
constexpr Row kBirthOfAFleet[] = {
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .segmentType = 11,
     .segmentTitle = "Keel Negotiation", .segmentDesc = "{2} {3}", .action = 305, .knows = 2,
     .text = "One option is the starport and palace on {P}, where {2} {3} offers to build Coalition naval vessels. "
             "Success starts a Starport Boom.",
     .altId = 9},
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .action = 305, .knows = 2,
     .text = "Another option is the starport on {P}, where {2} {3} can offer the same contracts. Success starts a "
             "Starport Boom.",
     .altId = 9},
    {.leg = Leg::Start, .segmentType = 7, .segmentTitle = "Return Home", .segmentDesc = "{2} {3}", .action = 124,
     .knows = 1, .text = "Protect {2} {3} through the tour and bring the envoy home to {P}."},
};
// The second and third rows offer two stops for the same negotiation, both with altId 21. The
// third gives no segment title or type of its own and so has to stay directly behind the row it is
// an alternative to. The last row closes the route at the start zone.
constexpr Row kDrivingRecruitment[] = {
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .segmentType = 11,
     .segmentTitle = "Initial Pressure", .segmentDesc = "{2} {3}", .action = 303, .knows = 2,
     .text = "The first diplomatic pressure starts at the palace on {P}. Escort {3} there."},
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .segmentType = 11,
     .segmentTitle = "Recruitment Negotiation", .segmentDesc = "{2} {3}", .action = 305, .knows = 1,
     .text = "One possible stop is the palace on {P}, where {2} {3} calls for recruitment. Success starts a UDF "
             "Recruitment Drive.",
     .altId = 21},
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .action = 305, .knows = 1,
     .text = "Another possible stop is the palace on {P}, where {2} {3} can press the same demand. Success starts a "
             "UDF Recruitment Drive.",
     .altId = 21},
    {.leg = Leg::Start, .segmentType = 7, .segmentTitle = "Return Home", .segmentDesc = "{2} {3}", .action = 124,
     .knows = 1, .text = "Protect {2} {3} through the recruitment tour and bring the envoy home to {P}."},
};

// Shared by the two negotiator tours. It does not set the factions of the mission itself: it reads
// the opposing faction for the texts and the item, and the kOpposing legs of the rows rely on it
// too, so that faction has to be set on the factory before this is called.
void negotiatorTour(KVMissionFactory& factory, int templateId, const char* title, const char* desc,
                    std::span<const Row> rows)
{
    expeditionBegin(factory, templateId, title);
    const ExpeditionEnvoy envoy = expeditionEnvoy(factory, templateId);
    KVEGameContactModel* contact = factory.getContact();
    // The order of the values differs from coalitionTour: here {0} and {1} are the contact and {2}
    // and {3} the envoy, while there the envoy comes first. Row tables can therefore not be moved
    // between the two functions without renumbering their placeholders.
    scripted::KVScriptedRun run(factory, {contact->getTitle(), contact->getDisplayName(), envoy.role, envoy.name,
                                          factionName(factory.getAgainstFactionId())});
    factory.getMission()->setMissionDesc(run.fill(desc));
    run.run(rows);
    // The item name joins role and name, unlike the Coalition tours, which give the name alone.
    // The item is tied to both the contact's faction and the opposing one.
    insertStoryItem(factory, 2, 4 + randomBelow(4), fillMissionText("%s %s", {envoy.role, envoy.name}),
                              "A diplomat charged with drumming up UDF recruitment commitments.",
                              contact->getFactionId(), factory.getAgainstFactionId());
    expeditionComputedEnd(factory);
}

void birthOfAFleet(KVMissionFactory& factory)
{
    negotiatorTour(factory, 10022, "Birth of a Fleet",
                   "The new Coalition navy needs thousands of ships, and {0} {1} wants every faction to share in the "
                   "boom. {2} {3} travels to negotiate shipbuilding deals at the starports of the {4}.",
                   kBirthOfAFleet);
}

void drivingRecruitment(KVMissionFactory& factory)
{
    negotiatorTour(factory, 10021, "Driving Recruitment",
                   "{0} {1} wants to push the factions to recruit for the new United Defense Force. {2} {3} travels "
                   "to press the leaders of the {4} for battalions.",
                   kDrivingRecruitment);
}

// ---- The arbiter's couriers: 6025 and 6026 ----

constexpr Row kTemplarMissive[] = {
    {.leg = Leg::StoryZone, .legFaction = 7, .legArg = kTemplarStation, .segmentType = 3,
     .segmentTitle = "Overshadowed Delivery", .segmentDesc = "Data Scroll", .action = 104, .knows = 2,
     .against = 12,
     .text = "The paladin is a war hero, and with the arbiter's seal on the scroll nobody will stand in our way.",
     .win = 10024, .payAdd = 100000},
};

// Delivers a sealed scroll along the single story leg of kTemplarMissive. Faction 12 is set
// directly on the mission here, and the factory's own two sides are left as they were.
void templarMissive(KVMissionFactory& factory)
{
    expeditionBegin(factory, 6025, "Templar Missive");
    factory.getMission()->setMissionDesc(
        "On the arbiter's behalf we carry a sealed data scroll to a Templar paladin aboard the Righteous Fallen.");
    factory.getMission()->setFactionId(12);
    scripted::KVScriptedRun run(factory);
    run.run(kTemplarMissive);
    expeditionComputedEnd(factory);
    // The item text names the destination planet, so it can only be made after the row has put the
    // story zone on the route. Placed before the run, it would name the planet of whichever zone
    // was last on the route until then.
    insertStoryItem(
        factory, 1, 8, "Data Scroll",
        fillMissionText("Secured with gene-coded locks, bound for %s.", {factory.lastRouteZone()->getPlanetName()}),
        factory.getContact()->getFactionId(), 12);
}

// Five hops that each add 50000, so the whole chase adds 250000. Only the first and the last hop
// have a win block, 10025 and 10026, which frame the trail, so a new hop belongs between them.
constexpr Row kFalseTrailHops[] = {
    {.leg = Leg::Picked, .legFaction = kDrawn, .legArg = -9, .segmentType = 1, .segmentTitle = "First Hop",
     .action = 6027, .knows = 2, .against = 12,
     .text = "We criss-cross the void to leave a false trail, with another stop at a starport.", .win = 10025,
     .payAdd = 50000},
    {.leg = Leg::Picked, .legFaction = kDrawn, .legArg = -9, .segmentType = 1, .segmentTitle = "Sidestep",
     .action = 6027, .knows = 2, .against = 12,
     .text = "We criss-cross the void to leave a false trail, with another stop at a starport.", .payAdd = 50000},
    {.leg = Leg::Picked, .legFaction = kDrawn, .legArg = -9, .segmentType = 1, .segmentTitle = "Backtrack",
     .action = 6027, .knows = 2, .against = 12,
     .text = "We criss-cross the void to leave a false trail, with another stop at a starport.", .payAdd = 50000},
    {.leg = Leg::Picked, .legFaction = kDrawn, .legArg = -9, .segmentType = 1, .segmentTitle = "Feint",
     .action = 6027, .knows = 2, .against = 12,
     .text = "We criss-cross the void to leave a false trail, with another stop at a starport.", .payAdd = 50000},
    {.leg = Leg::Picked, .legFaction = kDrawn, .legArg = -9, .segmentType = 1, .segmentTitle = "Doubleback",
     .action = 6027, .knows = 2, .against = 12,
     .text = "We criss-cross the void to leave a false trail, with another stop at a starport.", .win = 10026,
     .payAdd = 50000},
};

void falseTrail(KVMissionFactory& factory)
{
    expeditionBegin(factory, 6026, "False Trail");
    factory.getMission()->setMissionDesc(
        "The arbiter has six captains leave at the same time, each logging the same woman as a passenger, so that "
        "anyone hunting her must chase all six ships. We are paid to run a merry chase.");
    factory.getMission()->setFactionId(12);
    scripted::KVScriptedRun run(factory);
    // The hops are run one at a time so that each gets its own faction. Running the whole table at
    // once would leave a single draw for all five kDrawn legs. The draws are independent, so the
    // same faction can come up twice, in contrast to the courts of a Coalition tour.
    for (const Row& hop : kFalseTrailHops) {
        run.setDrawn({rollDie(9)});
        // Wraps one row as a span of length 1. The loop variable has to stay a reference: with a
        // copy the span would point at a local variable instead of the static table.
        run.run(std::span<const Row>(&hop, 1));
    }
    expeditionComputedEnd(factory);
}

// ---- Guidance: 6105 ----

constexpr Row kVidudGuidance[] = {
    {.segmentType = 2, .segmentTitle = "Face to Face", .segmentDesc = "Data Cube", .action = 2, .knows = 2,
     .text = "The augur resides on {P} at a high prince's court. She must not be lied to.", .win = 6116},
    {.leg = Leg::Start, .segmentType = 3, .segmentTitle = "Return to Council", .segmentDesc = "Data Cube",
     .action = 2, .knows = 0, .text = "The prince waits on {P} for word of the meeting.", .win = 6117},
};

// The trip goes to the augur and back to the start zone. Both sides of the mission are faction 9,
// the same faction that is passed along with the story zone.
void vidudGuidance(KVMissionFactory& factory)
{
    expeditionBegin(factory, 6105, "Vidud Guidance");
    factory.setForFactionId(9);
    factory.setAgainstFactionId(9);
    // Added by hand because the first row names no leg and the description mentions {P}. The zone
    // must be on the route before either of them is processed.
    requireLeg(factory.addStoryZoneToRoute(kAugurCourt, 9));
    expeditionFixedEnd(factory, 1560);
    scripted::KVScriptedRun run(factory);
    // Filled before the rows run, while the augur's court is the last zone of the route. The
    // second row leads back to the start, after which {P} would stand for the prince's world
    // instead.
    factory.getMission()->setMissionDesc(
        run.fill("A prince asks us to travel to {P} and ask a famous augur whether he should support the Coalition. "
                 "His support rests on her answer."));
    run.run(kVidudGuidance);
}

// ---- Hasty relocations: 8009 and 9004 ----

constexpr Row kSuddenDeparture[] = {
    {.leg = Leg::Picked, .legFaction = kMission, .legArg = -9, .segmentType = 1, .segmentTitle = "A New Home",
     .segmentDesc = "{0}", .action = 124, .knows = 2,
     .text = "{0} has left everything behind and will start again on {P}.", .win = 8016, .paySet = 120000},
};

// Moves the passenger to another holding of the faction that owns the zone where the host is now.
// That faction is put on both sides of the mission, and the kMission leg of the row picks the
// destination from it, so the sides must be set before the row runs.
void suddenDeparture(KVMissionFactory& factory)
{
    expeditionBegin(factory, 8009, "Sudden Departure");
    expeditionFixedEnd(factory, 1560);
    // Limits the search before the destination is picked, which is what makes the new home a
    // nearby one, as the description promises.
    factory.setSearchJumps(2);
    const int hostZone = factory.getHost()->currentZoneId();
    // A zone id above zero is looked up for its faction. With no current zone there is nothing to
    // look up, so one of the nine factions is rolled and the mission can still be built. For
    // example, a host in a zone held by faction 4 gets a destination of faction 4.
    const int faction = hostZone > 0 ? gamedb::readMapZone(*factory.getGameDb(), hostZone)->getFactionId() : rollDie(9);
    factory.setAgainstFactionId(faction);
    factory.setForFactionId(faction);
    factory.getMission()->setMissionDesc(
        fillMissionText("An ex-mercenary who senses trouble in his home zone hires us to carry him to a nearby %s "
                        "holding.",
                        {factionName(faction)}));
    scripted::KVScriptedRun run(factory, {kExpeditionMercenary});
    run.run(kSuddenDeparture);
    insertStoryItem(factory, 2, 4 + randomBelow(4), kExpeditionMercenary,
                              "An Ex-Mercenary fleeing his home to avoid a mysterious pox.", faction, faction);
}

// Values 0 the xenologist, 1 the mission faction's name.
constexpr Row kHastyExit[] = {
    {.segmentType = 1, .segmentTitle = "New Laboratory", .segmentDesc = "{0}", .action = 124, .knows = 2,
     .text = "He will start again with the support of the {1} on {P}.", .win = 9013, .paySet = 160000},
};

// Carries the passenger to a fixed story zone of faction 9. The opposing side is 0, and the story
// item likewise carries 0 for both of its factions.
void hastyExit(KVMissionFactory& factory)
{
    expeditionBegin(factory, 9004, "Hasty Exit");
    factory.setAgainstFactionId(0);
    factory.setForFactionId(9);
    // The only row of kHastyExit has no leg and the description uses {Z}, so the refuge must
    // already be on the route when they are processed.
    requireLeg(factory.addStoryZoneToRoute(kXenologistRefuge, 9));
    // Value 1 is the name of faction 9, which matches the side set above. If the refuge ever
    // changes hands, the side, the story zone call and this name have to change together.
    scripted::KVScriptedRun run(factory, {kExpeditionXenologist, factionName(9)});
    factory.getMission()->setMissionDesc(
        run.fill("With a mob ready to execute him, a xenologist hires us to carry him to the {1} faction's holding "
                 "of {Z}."));
    run.run(kHastyExit);
    insertStoryItem(factory, 2, 4 + randomBelow(4), kExpeditionXenologist,
                              "A self-proclaimed 'xenologist' and researcher of the xeno.", 0, 0);
    expeditionComputedEnd(factory);
}

// ---- The pirate hunt: 6602 ----

constexpr Row kPiratesBehindEveryZuza[] = {
    {.leg = Leg::Picked, .legFaction = 7, .legArg = -9, .segmentType = 9, .segmentTitle = "Protective Patrol",
     .action = 10, .knows = 2, .pooled = true,
     .text = "The pirates were last reported over {P}. Patrol until they are caught in the act.",
     .desc = "Catching the Radev in the act, we swoop in to strike"},
    {.segmentType = 10, .segmentTitle = "First Strike", .action = 6603, .knows = 1, .against = 11,
     .text = "The cornered pirates must fight in the void above {P}.", .altCount = 3},
    {.leg = Leg::Picked, .legFaction = 7, .legArg = -9, .segmentType = 9, .segmentTitle = "Guard Duty",
     .action = 10, .knows = 1, .pooled = true,
     .text = "The second ship haunts the lanes near {P}. Patrol until it is pinned down.",
     .desc = "Cornering the second Radev ship, we strike!"},
    {.segmentType = 10, .segmentTitle = "Fleet Defeat", .action = 6604, .knows = 1, .against = 11,
     .text = "Destroy the second ship to end the attacks on the trade network.", .pre = 6620, .altCount = 3},
    {.leg = Leg::Picked, .legFaction = 7, .legArg = 9, .segmentType = 9, .segmentTitle = "Ground Hunt",
     .action = 17, .knows = 0, .pooled = true, .text = "The pirates' secret base lies somewhere on {P}. Find it.",
     .desc = "Discovering the Radev base, we strike!"},
    {.segmentType = 1, .segmentTitle = "Descending Judgment", .action = 8, .knows = 0, .against = 11,
     .text = "A ground assault on the base found on {P}.", .win = 6622, .loss = 6623, .pre = 6621, .altCount = 5,
     .paySet = 0},
    {.leg = Leg::Picked, .legFaction = 7, .legArg = 9, .segmentType = 9, .segmentTitle = "Chase to Ground",
     .action = 17, .knows = 0, .pooled = true,
     .text = "The first raid revealed a second base on {P}, and hints of a faction behind the pirates.",
     .desc = "Discover the corsair's hidden base", .pre = 6631},
    {.segmentType = 1, .segmentTitle = "Final Assault", .action = 8, .knows = 0, .against = 3,
     .text = "Agents of a rival syndicate posing as the pirates fight to the death.", .win = 6625, .loss = 6626,
     .pre = 6624, .altCount = 5, .paySet = 0},
};

// The table is built in pairs: a patrol or ground search picks a zone of faction 7, and the fight
// after it names no leg and so takes place in that same zone. Separating a pair, or putting
// another leg between its rows, would move the fight elsewhere. The deadline is fixed and does not
// grow with the number of legs.
void piratesBehindEveryZuza(KVMissionFactory& factory)
{
    expeditionBegin(factory, 6602, "Pirates Behind Every Zuza");
    factory.setForFactionId(7);
    // Faction 11 is the enemy of the mission as a whole. The fights name their opponent in their
    // rows as well, and the last one names 3 instead, for the syndicate posing as the pirates.
    factory.setAgainstFactionId(11);
    expeditionFixedEnd(factory, 1560);
    KVEGameContactModel* contact = factory.getContact();
    scripted::KVScriptedRun run(factory, {contact->getDisplayName(), contact->getTitle()});
    // Filled while no leg of the hunt has been added yet, so {P} refers to the base of the trade
    // network and not to a world on the pirates' trail.
    factory.getMission()->setMissionDesc(
        run.fill("A band of Radev pirates disrupts the trade network based off {P}. They target {0}'s operations, "
                 "and the {1} wants their leadership killed, starting with their two raiding ships."));
    // Has to precede the run, as the four picked legs of the table are searched for while the rows
    // are processed.
    factory.setSearchJumps(2);
    run.run(kPiratesBehindEveryZuza);
}

// ---- Lost crews and expeditions: 9013 and 9010 ----

constexpr Row kLostMiningCrew[] = {
    {.segmentType = 9, .segmentTitle = "Experienced Diggers", .action = 17, .knows = 2, .pooled = true,
     .text = "No exact surface location is known. Search the wilderness on {P} thoroughly.",
     .desc = "Rigorous surveying discovers the crevasse"},
    {.segmentType = 1, .segmentTitle = "Xeno Pour Forth!", .action = 8, .knows = 0, .against = 51,
     .text = "Unknown xenoforms boil out of the crevasse. There is no ore, only death.", .win = 9025, .loss = 9024,
     .pre = 9023, .altCount = 10, .payFloor = 150000, .payFloorDie = 10000},
    {.leg = Leg::Start, .segmentType = 1, .segmentTitle = "False Trail", .action = 1, .knows = 0, .pooled = true,
     .text = "Return to the prospector on {P} with the truth, and keep quiet about the xeno artifacts found at the "
             "site.",
     .payFloor = 150000, .payFloorDie = 10000},
};
// Ends with the fight at the hive. Unlike kLostMiningCrew it has no row that returns to the start
// zone, so the last pay comes from the fight itself.
constexpr Row kExpeditionDiscovery[] = {
    {.segmentType = 9, .segmentTitle = "Spore Hunt", .action = 17, .knows = 2, .pooled = true,
     .text = "The camp's last reported surface location was on {P}.",
     .desc = "After locating the camp, we find the spore dig"},
    {.segmentType = 1, .segmentTitle = "Not So Empty Spores", .action = 8, .knows = 0, .against = 51,
     .text = "Unknown xenoforms boil out of the spore hive the expedition disturbed.", .win = 9020, .loss = 9019,
     .pre = 9018, .altCount = 10, .payFloor = 300000, .payFloorDie = 30000},
};

// Shared by the two lost crew missions. It works for the contact's faction with 0 on the opposing
// side, and the xenoforms come in only through the .against of the fight rows. The row tables must
// begin without a leg, since the search zone is added here.
void expeditionWildernessSearch(KVMissionFactory& factory, int templateId, const char* title, const char* desc,
                      std::span<const Row> rows)
{
    expeditionBegin(factory, templateId, title);
    factory.setAgainstFactionId(0);
    factory.setForFactionId(factory.getContact()->getFactionId());
    // One wilderness zone serves both the search and the fight. It is picked before the
    // description is filled because the text names it through {Z}.
    requireLeg(factory.addPickedZoneToRoute(0, 9));
    scripted::KVScriptedRun run(factory);
    factory.getMission()->setMissionDesc(run.fill(desc));
    run.run(rows);
    expeditionComputedEnd(factory);
}

void lostMiningCrew(KVMissionFactory& factory)
{
    expeditionWildernessSearch(factory, 9013, "Lost Mining Crew",
                     "A prospector has lost contact with a veteran mining crew that followed a seam of rare ore. "
                     "Search {Z} for their fate.",
                     kLostMiningCrew);
}

void expeditionDiscovery(KVMissionFactory& factory)
{
    expeditionWildernessSearch(factory, 9010, "Expedition Discovery",
                     "A retired explorer has lost track of his expedition. The empty xeno spores it found in {Z} were "
                     "not empty: their killers must die and the artifacts come back.",
                     kExpeditionDiscovery);
}

// ---- The smuggler's stockpiles: 9008 ----

constexpr const char* kExpeditionStockpileDeliveries[] = {"Spoils of War", "Spoils of War", "Blood Money", "Rich Profits"};

// Picks the good for one round with uneven odds. The third flip alone gives 45 in half of the
// cases; otherwise the second gives 38 in a quarter; what is left is split by the first between 42
// and 45. In total 45 comes up five times in eight, 38 twice and 42 once. All three flips are made
// in any case, so each call uses the same number of random draws.
int expeditionStockpileGood()
{
    const bool first = coinFlip();
    const bool second = coinFlip();
    const bool third = coinFlip();
    if (third) {
        return kExpeditionStockpileGoods[0];
    }
    if (second) {
        return kExpeditionStockpileGoods[1];
    }
    return first ? kExpeditionStockpileGoods[2] : kExpeditionStockpileGoods[0];
}

// The pay for delivering the units: the hold may carry more than the stash
// holds, up to 1.75 times the units, and the merchants pay for that much.
int expeditionStockpileBonus(KVMissionFactory& factory, int good, int units)
{
    KVMapShipSprite* ship = factory.getHost()->getShipSprite();
    // Without a ship sprite or a ship summary the hold counts as 0. The pay is then based on the
    // plain number of units and the mission can still be made.
    const int hold = ship != nullptr && ship->getShipSummary() != nullptr ? ship->getShipSummary()->getHoldsCargo() : 0;
    int priced = units;
    if (hold > units) {
        // Only nine tenths of the hold count. With 32 units and a hold of 48 the factor is 1.35,
        // and 43.2 is cut to 43 priced units. With 25 units and a hold of 50 the factor would be
        // 1.8, is capped at 1.75, and gives 43.
        const float factor = std::min(static_cast<float>(hold) / static_cast<float>(units) * 0.9f, 1.75f);
        // A hold only slightly larger than the stash would give a factor below 1 and reduce the
        // pay. With 40 units and a hold of 42 it is 0.945, so the price stays at 40 units.
        if (factor > 1.0f) {
            priced = static_cast<int>(static_cast<float>(units) * factor);
        }
    }
    // The two factors amount to 0.625 of the base value, cut to a whole number: 43 priced units at
    // a base price of 1000 give 43000 and a bonus of 26875.
    return static_cast<int>(static_cast<float>(resourceBasePrice(good) * priced) * 1.25f * 0.5f);
}

// Builds its steps directly instead of from a row table, because the good, the amount and the pay
// are worked out anew in each of the four rounds. A round is a pickup in a wilderness zone
// followed by a delivery, and both count the same number of units.
void stockpiledForRiches(KVMissionFactory& factory)
{
    CCGGameDb* db = factory.getGameDb();
    expeditionBegin(factory, 9008, "Stockpiled for Riches");
    factory.setAgainstFactionId(51);
    factory.setForFactionId(factory.getContact()->getFactionId());
    // The quadrant has to be set before the first rumour zone is asked for. Those calls are not
    // wrapped in requireLeg, so a quadrant without a fitting zone does not stop the mission,
    // whereas the stashes are required.
    factory.setQuadrantRumor(gamedb::readRumorQuadrantByType(*db, 8));
    // Without a zone in the rumour's quadrant the route starts at the first stash.
    factory.addQuadrantRumorZoneToRoute(-1, 9, -9);
    // Set again after each rumour zone, here and inside the loop, so that the next stash is looked
    // for within three jumps whichever round it is.
    factory.setSearchJumps(3);
    factory.getMission()->setMissionDesc(
        "A smuggler stockpiled weapons and capital ship components ahead of a coming xeno brood. Now she offers her "
        "stashes for delivery, at a high profit.");
    // The round also indexes kExpeditionStockpileDeliveries, which has four titles. More rounds
    // need more titles, or the index runs past the end of the array.
    for (int round = 0; round < 4; ++round) {
        const int good = expeditionStockpileGood();
        const std::string goodName = resourceName(good);
        requireLeg(factory.addPickedZoneToRoute(0, 9));
        // Gives 21 to 40 units. The amount is fixed here once and then used for the pickup text,
        // the bonus and both segment counts, which must agree.
        const int units = 20 + rollDie(20);
        // The bonus is worked out while the mission is being made, from the hold of the host's
        // ship at that moment. A ship changed later does not alter the pay.
        const int bonus = expeditionStockpileBonus(factory, good, units);

        factory.addSegment(11, 0, fillMissionText("%s Pickup", {goodName}), goodName);
        factory.addStep(32, round == 0 ? 2 : 0, false, -1,
                        fillMissionText("The smuggler has revealed her stash of %d %s on %s and demands prompt "
                                        "delivery.",
                                        {std::to_string(units), goodName, factory.lastRouteZone()->getName()}),
                        "");
        factory.countSegment(units);
        // Fetched right after addStep, so that it is the pickup step; once the delivery has been
        // added, getStep() refers to that one. The pickup keeps half of its normal pay, for
        // example 20000 becomes 10000, and the bonus goes to the delivery alone.
        KVEGameMissionStepModel* pickup = factory.getStep();
        pickup->setAltId(good);
        pickup->setPayment(pickup->getPayment() / 2);
        gamedb::updateGameMissionStep(*db, pickup);

        // A delivery without a zone in the rumour's quadrant is made at the stash.
        factory.addQuadrantRumorZoneToRoute(-1, 9, 6);
        factory.setSearchJumps(3);
        factory.addSegment(11, 0, kExpeditionStockpileDeliveries[round], goodName);
        // Read after the attempt to add a rumour zone, so it is the market when one was found and
        // otherwise the stash. The text below takes both the faction and the zone name from it and
        // therefore fits either case.
        KVEMapZoneModel* market = factory.lastRouteZone();
        factory.addStep(31, round == 0 ? 1 : 0, false, -1,
                        fillMissionText("The load of %s is promised to merchants on %s %s.",
                                        {goodName, factionShortName(market->getFactionId()), market->getName()}),
                        "");
        KVEGameMissionStepModel* delivery = factory.getStep();
        // The same good is stored on the pickup and on the delivery. The two have to match, as the
        // cargo taken on in the first is what the second hands over.
        delivery->setAltId(good);
        // The bonus comes on top of the step's own pay, and the step is then saved again, since it
        // was changed after being added.
        delivery->setPayment(delivery->getPayment() + bonus);
        gamedb::updateGameMissionStep(*db, delivery);
        factory.countSegment(units);
    }
    expeditionComputedEnd(factory);
}

// ---- The lost warship: 9031 ----

constexpr Row kDuridozoDown[] = {
    {.leg = Leg::StoryZone, .legFaction = 0, .legArg = kDuridozoPatrol, .segmentType = 1,
     .segmentTitle = "Cold Alzean Void", .action = 10, .knows = 2, .against = 51,
     .text = "The Duridozo was last seen patrolling the {P} system, hunting a xeno warship. Patrol there.",
     .desc = "Navigation beacons point to a nearby system", .win = 9086},
    {.leg = Leg::StoryZone, .legFaction = 0, .legArg = kDuridozoBackwater, .segmentType = 1,
     .segmentTitle = "Alzean Backwater", .action = 10, .knows = 0, .pooled = true, .against = 51,
     .text = "The Duridozo left for {P} chasing a xeno carrier. Patrol over {P}.",
     .desc = "Orbital debris fields point at a crash site", .win = 9075},
    {.segmentType = 1, .segmentTitle = "Securing the Crash Site", .action = 8, .knows = 0, .pooled = true,
     .against = 51,
     .text = "The Duridozo went down over {Z}, a total loss. Land, secure the wreck and search for survivors.",
     .win = 9076, .loss = 9077, .pre = 9087, .altCount = 10},
    {.segmentType = 9, .segmentTitle = "Militant March", .action = 17, .knows = 0, .pooled = true, .against = 51,
     .text = "The surviving mechs marched off into a cave system with some terrible purpose.",
     .desc = "The trail descends into a duvori spore hive"},
    {.segmentType = 11, .segmentTitle = "Final Stand", .action = 9033, .knows = 0, .pooled = true, .against = 51,
     .text = "A single wounded mech emerges from the caverns, carrying a containment case.", .pre = 9078},
    {.leg = Leg::Start, .segmentType = 1, .segmentTitle = "Tale of Death and Heroism", .action = 13024, .knows = 0,
     .text = "Return to the Templars on {P} with a tale of death and loss.", .win = 9088, .paySet = 0},
    {.action = 13025, .knows = 0,
     .text = "Return to the Templars on {P} with a tale of heroism: all twelve Templars died killing the creature.",
     .win = 9089, .paySet = 0},
    {.action = 13026, .knows = 0, .against = 51,
     .text = "Return to the Templars on {P} with a tale of heroism: one Templar survived to kill the creature.",
     .win = 9081, .paySet = 1240800},
};

// Follows the warship over two fixed story zones and back to the start. The landing, the cave
// march and the final stand name no leg, so they stay at the second zone. The last three rows are
// different reports given at the start zone, each with its own action and win block; the first of
// them adds the leg for all three and has to come first.
void duridozoDown(KVMissionFactory& factory)
{
    expeditionBegin(factory, 9031, "Duridozo Down");
    factory.setSearchJumps(2);
    factory.setAgainstFactionId(51);
    factory.setForFactionId(factory.getContact()->getFactionId());
    factory.getMission()->setMissionDesc(
        fillMissionText("The Templar warship Duridozo has not returned from patrol with its twelve mechs and crew, "
                        "and %s wants a search and rescue mission.",
                        {factory.getContact()->getFullName()}));
    // No values are passed, so the row texts may use {P} and {Z} but no numbered placeholders. The
    // description gets the contact's name through fillMissionText instead.
    scripted::KVScriptedRun run(factory);
    run.run(kDuridozoDown);
    expeditionComputedEnd(factory);
}

// Links each template id to the function that builds its mission. 5403 and 5404 share one
// function, which tells them apart by the factory's template id. A new expedition needs an entry
// here, and its row table must also be listed in expeditionStoryRows.
constexpr KVScriptedTemplate kExpeditionTemplates[] = {
    {5403, undisclosedLocation},   {5404, undisclosedLocation},  {6020, seatingAnEmissary},
    {6021, unitedDefenseForce},    {6025, templarMissive},       {6026, falseTrail},
    {6105, vidudGuidance},         {6602, piratesBehindEveryZuza}, {8009, suddenDeparture},
    {9004, hastyExit},             {9008, stockpiledForRiches},  {9010, expeditionDiscovery},
    {9013, lostMiningCrew},        {9031, duridozoDown},         {10021, drivingRecruitment},
    {10022, birthOfAFleet},        {10023, rankingCommander},
};

}  // namespace scriptedexpeditions

// The span points into a constexpr table at namespace scope, so it stays valid for the whole run
// of the program and the caller has nothing to free.
std::span<const KVScriptedTemplate> expeditionTemplates()
{
    using namespace scriptedexpeditions;
    return kExpeditionTemplates;
}

// Gathers what the expeditions refer to: the blocks of the row tables, the blocks scheduled from
// code, the story zones and the resources. Only the blocks from rows are collected by rowBlocks;
// the other entries are listed by hand and have to be kept in step with the constants at the top.
scripted::StoryRows scripted::expeditionStoryRows()
{
    using namespace scriptedexpeditions;
    StoryRows rows;
    // The tables are named one by one, so a new table is left out of the result until it is added
    // to this list. They differ in length, and wrapping each in a span gives them the common type
    // the loop needs.
    for (std::span<const Row> table :
         {std::span<const Row>(kLabSearch), std::span<const Row>(kLabAssault), std::span<const Row>(kLabMeeting),
          std::span<const Row>(kLabDoubleCross), std::span<const Row>(kSeatingAnEmissary),
          std::span<const Row>(kUnitedDefenseForce), std::span<const Row>(kRankingCommander),
          std::span<const Row>(kBirthOfAFleet), std::span<const Row>(kDrivingRecruitment),
          std::span<const Row>(kTemplarMissive), std::span<const Row>(kFalseTrailHops),
          std::span<const Row>(kVidudGuidance), std::span<const Row>(kSuddenDeparture),
          std::span<const Row>(kHastyExit), std::span<const Row>(kPiratesBehindEveryZuza),
          std::span<const Row>(kLostMiningCrew), std::span<const Row>(kExpeditionDiscovery),
          std::span<const Row>(kDuridozoDown)}) {
        // Blocks are appended without a check for repeats, so an id that rowBlocks reports for two
        // tables is listed twice. A user of the list should not count on unique entries.
        for (int block : rowBlocks(table)) {
            rows.blocks.push_back(block);
        }
    }
    // The lab's two blocks are set in undisclosedLocation and not in a row, so the loop above does
    // not find them.
    rows.blocks.push_back(kLabZoneBlock);
    rows.blocks.push_back(kLabPlanetBlock);
    // All five zones are listed here, whether a row's legArg names them or a function adds them to
    // the route itself, as happens with the augur's court and the xenologist's refuge.
    rows.storyZones = {kTemplarStation, kAugurCourt, kXenologistRefuge, kDuridozoPatrol, kDuridozoBackwater};
    // Copies the goods from the same array that expeditionStockpileGood draws from, so a good
    // changed there is reported here without a second edit.
    rows.resources.assign(std::begin(kExpeditionStockpileGoods), std::end(kExpeditionStockpileGoods));
    return rows;
}
