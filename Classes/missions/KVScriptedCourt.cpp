// The court arc's missions around Prince Rado's family: his diplomacy with
// the high princes, the evidence for his daughter's case, the Radev
// Collective's errands and the conspiracy behind the bombing of Haldane
// Orbital.
#include <stdexcept>

#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Quadrants.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionText.h"
#include "missions/KVScriptedRows.h"
#include "missions/KVScriptedStory.h"
#include "missions/KVScriptedTemplates.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"

namespace scriptedcourt {

using scripted::kDrawn;
using scripted::kMission;
using scripted::kOpposing;
using scripted::Leg;
using scripted::Row;

// These names are filled into descriptions, item texts and values, but the row tables below also
// spell out "Duke Marek Rado" and "Princess Varenne" in their texts. A renaming has to change both
// places.
constexpr const char* kCourtSponsor = "Duke Marek Rado";
constexpr const char* kCourtRival = "Princess Varenne";
constexpr const char* kCourtAdvocate = "Tobin Halloway";
constexpr const char* kCourtWarlordAgent = "Nyssa Vell";
constexpr const char* kCourtDaughterCollateral = "Isolde's Collateral";

// A buy-and-stash errand for the collective: so many units of a good,
// procured at the exchanges and hidden in an unaligned wilderness.
struct CourtErrand {
    // Selects the mission this errand belongs to; courtErrands compares it with the template id it
    // is given.
    int templateId;
    const char* title;
    int resource;
    // The amount to procure is a roll made from half, with plus added as a flat number.
    int half;
    int plus;
    // A fixed sum paid on top of the step's own payment and the bonus for the goods.
    int extraPay;
    int knows;
    // Story blocks set on the step as its win and pre blocks; 0 stands for none, and
    // courtStoryRows leaves zeros out.
    int win;
    int pre;
    const char* preamble;
};

// Errands of the same template are added in table order, so the order here is the order of the
// steps in the mission. The two for 5110 carry no story blocks and no extra pay.
constexpr CourtErrand kCourtErrands[] = {
    {5110, "Intent Validation", 33, 12, 10, 0, 0, 0, 0,
     "The warlord's agents want proof that the daughter's offer is meant."},
    {5110, "Unfair Advantage", 26, 10, 10, 0, 0, 0, 0,
     "The warlord has new demands before he will show his face."},
    {5201, "Pure Runner", 37, 10, 6, 15000, 2, 5237, 0,
     "The collective also stockpiles water purifiers for its friends in the independent colonies."},
    {5201, "Remote Monitoring", 40, 6, 6, 15000, 1, 5239, 5238,
     "A collective lieutenant has handed Lady Isolde a shopping list of listening and surveillance gear."},
};

// Adds one errand to the mission as a route leg, a segment and a step, then completes the step
// with values that addStep does not take. The mission's factions must be set beforehand, since the
// stash's opponent is compared with them.
void courtErrand(KVMissionFactory& factory, const CourtErrand& errand)
{
    CCGGameDb* db = factory.getGameDb();
    const int units = rollHalfToFull(errand.half) + errand.plus;
    const std::string good = resourceName(errand.resource);
    // The bonus is 95 percent of the goods' base value, cut down to whole credits: 15 units at a
    // base price of 33 are worth 495, and 470.25 becomes 470.
    const int bonus = static_cast<int>(static_cast<float>(units * resourceBasePrice(errand.resource)) * 0.95f);
    const std::string supplier = missionSupplierText(db, errand.resource);
    // The stash is read back as the route's last zone, so the leg has to be added and checked
    // first.
    requireLeg(factory.addPickedZoneToRoute(0, 9));
    KVEMapZoneModel* stash = factory.lastRouteZone();
    // The opponent is whoever holds the quadrant around the stash, not the owner of the zone
    // itself. If that is the faction the mission is for, the step gets 0 instead, so it is not set
    // against its own side.
    int against = gamedb::readMapQuadrant(*db, stash->getQuadId())->getFactionId();
    if (against == factory.getForFactionId()) {
        against = 0;
    }
    // The segment is opened before its step, and the good's name serves as its description.
    factory.addSegment(8, 0, errand.title, good);
    // The supplier's line ends its own sentence.
    factory.addStep(9, errand.knows, false, against,
                    fillMissionText("%s Procure %d units of %s, %s Then travel to the secret stockpile and stash the "
                                    "cargo in %s.",
                                    {errand.preamble, std::to_string(units), good, supplier, stash->getName()}),
                    "");
    factory.countSegment(units);
    // This is the step just added, so nothing may add another one in between.
    KVEGameMissionStepModel* step = factory.getStep();
    step->setAltId(errand.resource);
    // Adds to the payment addStep gave the step rather than replacing it. With 15000 extra and a
    // bonus of 470, the step pays 15470 more than before.
    step->setPayment(step->getPayment() + errand.extraPay + bonus);
    step->setWinBlockId(errand.win);
    step->setPreBlockId(errand.pre);
    // The good, payment and blocks were set after addStep, so the step is written again to store
    // them.
    gamedb::updateGameMissionStep(*db, step);
}

// Adds all errands of one template in table order. A template id with no errands adds nothing and
// reports nothing.
void courtErrands(KVMissionFactory& factory, int templateId)
{
    for (const CourtErrand& errand : kCourtErrands) {
        if (errand.templateId == templateId) {
            courtErrand(factory, errand);
        }
    }
}

// The high prince of a noble faction, made with his peers when missing.
KVEGameContactModel* courtHighPrince(KVMissionFactory& factory, int faction)
{
    CCGGameDb* db = factory.getGameDb();
    // Princes exist for factions 1 to 9 alone. Other factions stop the mission here instead of
    // leaving it with an envoy who has no name.
    if (faction < 1 || faction > 9) {
        throw std::runtime_error("no noble house of faction " + std::to_string(faction) + " has a high prince");
    }
    int id = gamedb::lookupGameContactByStoryId(*db, faction);
    // The call creates all the missing princes at once, so a later request for another house finds
    // its prince already there.
    if (id == 0) {
        id = factory.createHighPrinceContacts(faction);
    }
    KVEGameContactModel* prince = gamedb::readGameContact(*db, id);
    // Covers both a failed creation and a contact id whose row cannot be read; callers can
    // therefore use the returned prince without checking it.
    if (prince->getId() == -1) {
        throw std::runtime_error("no high prince for faction " + std::to_string(faction));
    }
    return prince;
}

// Sets a fixed deadline counted from the story's turn: at story turn 500 a span of 1560 ends the
// mission on turn 2060. It does not depend on the route, so it can be called before any leg
// exists.
void courtEndTurn(KVMissionFactory& factory, int span)
{
    factory.getMission()->setEndTurn(storyTurn(factory) + span);
}

// The type given here must be the id under which kCourtTemplates lists the calling function.
void courtBegin(KVMissionFactory& factory, int templateId, const char* title)
{
    factory.getMission()->setMissionType(templateId);
    factory.getMission()->setMissionTitle(title);
}

// 5110: values 0 the warlord.
constexpr Row kCrimsonSummitOpening[] = {
    {.leg = Leg::Picked, .legFaction = kDrawn, .legArg = -9, .segmentType = 1, .segmentTitle = "In the Network",
     .segmentDesc = "Gene-Locked Case", .action = 107, .knows = 2, .against = kDrawn,
     .text = "As an offer of truce Lady Isolde sends a sealed case to a collective agent on {P}. What it holds must "
             "stay hidden from the authorities.",
     .win = 5180, .loss = 5184},
};
// Kept apart from the opening rows because the errands for the warlord come between the two.
constexpr Row kCrimsonSummitMeeting[] = {
    {.leg = Leg::Picked, .legFaction = 0, .legArg = 9, .segmentType = 1, .segmentTitle = "Meeting in the Wilds",
     .action = 17, .knows = 0, .against = kDrawn, .text = "Meet {0} face to face in the wilderness on {P}.",
     .desc = "We wait at the agreed spot for the warlord.", .win = 5181},
};

// Builds the mission in playing order: the sealed case, the two errands from kCourtErrands, then
// the meeting with the warlord. Both factions are the collective, 11, so a stash in a quadrant
// held by 11 gets opponent 0 in courtErrand.
void crimsonSummit(KVMissionFactory& factory)
{
    factory.setForFactionId(11);
    factory.setAgainstFactionId(11);
    courtEndTurn(factory, 1560);
    courtBegin(factory, 5110, "Crimson Summit");
    factory.getMission()->setMissionDesc(
        "The Radev Collective knows a secret Lady Isolde needs: whether a traitor sits at her father's court. Only "
        "its warlord may have the answer.");
    scripted::KVScriptedRun run(factory, {"Warlord Krask Oderin"});
    // Rows of both tables refer to kDrawn, so the faction is rolled once before the first run, and
    // the same run object is used again for the meeting.
    run.setDrawn({rollDie(9)});
    run.run(kCrimsonSummitOpening);
    courtErrands(factory, 5110);
    run.run(kCrimsonSummitMeeting);
    // The item stands for the case carried in the opening row. It is made from the contact's
    // faction and the mission's opponent, so both must be settled by now.
    insertStoryItem(factory, 1, 2, kCourtDaughterCollateral,
                              fillMissionText("Secured with gene-coded locks, bound for Agent %s.", {kCourtWarlordAgent}),
                              factory.getContact()->getFactionId(), factory.getAgainstFactionId());
}

// This mission has no row table: it consists of the start zone and the two 5201 errands, the water
// purifiers before the surveillance gear.
void runningGuns(KVMissionFactory& factory)
{
    factory.setForFactionId(11);
    factory.setAgainstFactionId(11);
    courtEndTurn(factory, 1024);
    courtBegin(factory, 5201, "Running Guns");
    factory.getMission()->setMissionDesc(
        "At Lady Isolde's request we gather weapons and electronics for the Radev Collective at the legal exchanges "
        "and stash them in the wilderness for its operatives.");
    // The start zone goes on the route first, so that the errands' stashes follow it as later
    // legs.
    requireLeg(factory.addStartZoneToRoute());
    courtErrands(factory, 5201);
}

// 5112: values 0 the envoy's full name, 1 the envoy's title, 2 the opposing
// faction's short name, 3 the seat's zone (remembered after the first row).
constexpr Row kPilgrimageAudience[] = {
    {.segmentType = 11, .segmentTitle = "{1}", .action = 301, .knows = 2, .against = kOpposing,
     .text = "Prince Rado sends us directly to {P} to petition {0} for him and his daughter.", .win = 5085,
     .loss = 5091},
};
// A separate table because {3}, the name of the seat's zone, is added to the values after the
// audience row has run.
constexpr Row kPilgrimageReturn[] = {
    {.leg = Leg::Start, .segmentType = 11, .segmentTitle = "Homecoming", .action = 2, .knows = 1,
     .against = kOpposing, .text = "Bring the details of the negotiations on {3} back to Prince Rado.",
     .win = 5092, .loss = 5091},
};

// Petitions the high prince of the faction the mission is for and then returns home. The factions
// have to be applied first, as the envoy, the seat and the texts are all chosen from them.
void primePilgrimage(KVMissionFactory& factory)
{
    courtBegin(factory, 5112, "Prime Pilgrimage");
    scripted::applyCourtFactions(factory, "Prime Pilgrimage");
    const int own = factory.getForFactionId();
    KVEGameContactModel* envoy = courtHighPrince(factory, own);
    // The audience row names no leg of its own, so the seat must already be the route's last zone.
    // The description, which mentions {P}, is filled after this for the same reason.
    requireLeg(factory.addStoryZoneToRoute(own, own));
    scripted::KVScriptedRun run(factory, {envoy->getFullName(), envoy->getTitle(),
                                          factionShortName(factory.getAgainstFactionId())});
    factory.getMission()->setMissionDesc(run.fill(
        "On Prince Rado's behalf we travel to {P} to negotiate with the {0}. The prince hopes to convince the {1} "
        "to press the {2}, so that the bombing does not lead to a feud of assassins."));
    run.run(kPilgrimageAudience);
    // Becomes value {3}. It must be read before the return row runs, because that row adds the
    // start zone and the last zone would then no longer be the seat.
    run.values().push_back(factory.lastRouteZone()->getName());
    run.run(kPilgrimageReturn);
    // Computed once all legs are on the route, with 1024 turns added as slack.
    factory.getMission()->setEndTurn(factory.computeEndTurn() + 1024);
}

// 5113: values 0 the opposing short name, 1 the envoy's title, 2 the envoy's
// full name, 3 the word "Negotiator", 4 the negotiator's name, 5 the label.
constexpr Row kInternalPressure[] = {
    {.segmentType = 11, .segmentTitle = "{1}", .segmentDesc = "{5}", .action = 302, .knows = 2,
     .against = kOpposing,
     .text = "Guide {3} {4} into the enemy's territory. On {P}, meet the dignitaries of {2} to head off the feud.",
     .win = 5086, .loss = 5091},
    {.leg = Leg::Start, .segmentType = 7, .segmentTitle = "Negotiator Homecoming", .segmentDesc = "{5}",
     .action = 2, .knows = 1, .against = kOpposing,
     .text = "Return {3} {4} safely to the family's court on {Z}.", .win = 5093, .loss = 5091},
};

// Takes a negotiator to the high prince of the opposing faction, where primePilgrimage visits the
// prince of its own side. The negotiator is both a value in the texts and an item that travels
// with the mission.
void internalPressure(KVMissionFactory& factory)
{
    courtBegin(factory, 5113, "Internal Pressure");
    scripted::applyCourtFactions(factory, "Internal Pressure");
    const int rival = factory.getAgainstFactionId();
    KVEGameContactModel* envoy = courtHighPrince(factory, rival);
    requireLeg(factory.addStoryZoneToRoute(rival, rival));
    // Read while the seat is still the last zone; the homecoming row later adds the start zone.
    // The item's description needs the faction of the seat.
    const int seatFaction = factory.lastRouteZone()->getFactionId();
    // Values 0 to 2 are enough for the description. The negotiator's three values are appended
    // further down, before the rows that use them run.
    scripted::KVScriptedRun run(factory, {factionShortName(rival), envoy->getTitle(), envoy->getFullName()});
    factory.getMission()->setMissionDesc(run.fill(
        "The best hope of stopping Princess Varenne's feud is pressure from within her own faction. Escort Prince "
        "Rado's negotiator to the {0} {1}."));
    const std::string name = randomXenoName(factory.getContact()->getFactionId());
    const std::string label = fillMissionText("%s %s", {"Negotiator", name});
    // Appended in this order they become {3}, {4} and {5}; the row texts depend on those
    // positions.
    run.values().insert(run.values().end(), {"Negotiator", name, label});
    // The item's label is the same string as {5}, the description of both segments, so the
    // passenger has one name throughout.
    insertStoryItem(
        factory, 2, 4 + randomBelow(4), label,
        fillMissionText("A diplomat charged with negotiation to de-escalate the tensions between %s and %s.",
                        {factionName(seatFaction), factionName(rival)}),
        factory.getContact()->getFactionId(), rival);
    run.run(kInternalPressure);
    factory.getMission()->setEndTurn(factory.computeEndTurn() + 1024);
}

// 5115: values 0 the opposing short name, 1 "Negotiator", 2 the name, 3 the label.
constexpr Row kMountingPressure[] = {
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .segmentType = 11,
     .segmentTitle = "Arguing Constraint", .segmentDesc = "{3}", .action = 302, .knows = 2,
     .text = "The tour opens at the palace on {P}. Escort {2} there to argue for restraint.", .win = 5089,
     .loss = 5091},
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .segmentType = 11,
     .segmentTitle = "Asserting Stability", .segmentDesc = "{3}", .action = 302, .knows = 1,
     .text = "A possible visit at the palace on {P}: assist {1} {2} in showing the benefits of stability."},
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .action = 302, .knows = 1,
     .text = "A second possible visit at the palace on {P}: assist {1} {2} in arguing against the retribution."},
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .segmentType = 11,
     .segmentTitle = "Disputing Evidence", .segmentDesc = "{3}", .action = 302, .knows = 1,
     .text = "The tour closes with a visit to the {F} world of {P}, where evidence against Princess Varenne's "
             "account will be presented."},
    {.leg = Leg::Start, .segmentType = 7, .segmentTitle = "Tour Unwinding", .segmentDesc = "{3}", .action = 124,
     .knows = 1, .text = "{1} {2} is in our care until he is home at the family's court on {P}.", .win = 5090,
     .loss = 5091},
};

// Takes a negotiator through several palaces of the opposing faction and home again. Each row
// brings its own leg, so no zone is put on the route beforehand, and the deadline is a fixed span
// instead of one computed from the route.
void mountingPressure(KVMissionFactory& factory)
{
    const std::string name = randomXenoName(factory.getContact()->getFactionId());
    const std::string label = fillMissionText("%s %s", {"Negotiator", name});
    courtBegin(factory, 5115, "Mounting Pressure");
    scripted::applyCourtFactions(factory, "Mounting Pressure");
    courtEndTurn(factory, 1560);
    const int rival = factory.getAgainstFactionId();
    // All four values are known from the start, since the description already introduces the
    // negotiator by name.
    scripted::KVScriptedRun run(factory, {factionShortName(rival), "Negotiator", name, label});
    factory.getMission()->setMissionDesc(
        run.fill("Princess Varenne's coming retribution sends ripples into the {0} sphere. We escort the {1} {2} to "
                 "build pressure within her own faction."));
    run.run(kMountingPressure);
    // The item is made from the contact's faction, the same one the negotiator's name was drawn
    // for, and directed at the rival.
    const int own = factory.getContact()->getFactionId();
    insertStoryItem(
        factory, 2, 4 + randomBelow(4), label,
        fillMissionText("A diplomat charged with negotiation to de-escalate the conflict between %s and %s.",
                        {factionName(own), factionName(rival)}),
        own, rival);
}

// 5114: values 0 the opposing short name, 1 "Advocate", 2 the name, 3 the label.
constexpr Row kAdmissibleEvidence[] = {
    {.leg = Leg::Picked, .legFaction = kMission, .legArg = -9, .segmentType = 2, .segmentTitle = "Opening Exhibit",
     .segmentDesc = "Data Cube", .action = 100, .knows = 2,
     .text = "Pick up on {Z} the evidence that Princess Varenne and Prince Rado long negotiated a technology "
             "partnership."},
    {.leg = Leg::StoryContact, .legFaction = kOpposing, .legArg = 5004, .segmentType = 3,
     .segmentTitle = "First Delivery", .segmentDesc = "Data Cube", .action = 106, .knows = 1,
     .text = "The court and the judge on {Z} wait for the evidence. After the deadline the judge goes on without it.",
     .win = 5087, .loss = 5094},
    {.leg = Leg::Picked, .legFaction = kMission, .legArg = -9, .segmentType = 6,
     .segmentTitle = "Advocate Safeguard", .segmentDesc = "{3}", .action = 120, .knows = 0,
     .text = "Prince Rado has engaged a famous advocate to argue for his daughter at the {0} court. Pick {1} {2} "
             "up at {Z} and keep him safe."},
    {.leg = Leg::StoryContact, .legFaction = kOpposing, .legArg = 5004, .segmentType = 7,
     .segmentTitle = "Daily Court", .segmentDesc = "{3}", .action = 126, .knows = 0,
     .text = "Once {1} {2} is on the grounds of the court at {Z}, Princess Varenne's people protect him to avoid a "
             "mistrial.",
     .win = 5088, .loss = 5094},
};

// Two pickups with a delivery each: first the evidence, then the advocate, both bound for story
// contact 5004 of the opposing faction. The pickups carry no story blocks; the deliveries have one
// for success and share 5094 for failure.
void admissibleEvidence(KVMissionFactory& factory)
{
    courtBegin(factory, 5114, "Admissible Evidence");
    scripted::applyCourtFactions(factory, "Admissible Evidence");
    factory.getMission()->setMissionDesc(
        "For a time we act as Prince Rado's court couriers, moving evidence, documents and counsellors to and "
        "from his daughter's case.");
    // The last value joins the word and the name into "Advocate Tobin Halloway", which {3} uses as
    // the segment description for his pickup and his arrival.
    scripted::KVScriptedRun run(factory, {factionShortName(factory.getAgainstFactionId()), "Advocate",
                                          kCourtAdvocate, fillMissionText("%s %s", {"Advocate", kCourtAdvocate})});
    run.run(kAdmissibleEvidence);
    factory.getMission()->setEndTurn(factory.computeEndTurn() + 1024);
}

// The second and third rows name no leg, so they stay at the remembered zone 5030 that the first
// row adds. The later rows move on to a picked zone and to story contact 5001.
constexpr Row kConspiracyInMotion[] = {
    {.leg = Leg::Remembered, .legFaction = kOpposing, .legArg = 5030, .legAfterSegment = true, .segmentType = 1,
     .segmentTitle = "Spying at the Wreck", .action = 11, .knows = 2,
     .text = "The best hope of a thread is over {P}, where Haldane Orbital was destroyed. Spy in orbit for a clue.",
     .desc = "Old routing satellite gives a lead", .win = 5139},
    {.segmentType = 1, .segmentTitle = "Saint Ondine Enclave", .action = 11, .knows = 0,
     .text = "A merchant ship landed on {P}'s surface with seven wounded survivors whose records were struck. Spy in "
             "orbit of {P} on the hospital's communications.",
     .desc = "An uncensored report gives a lead", .win = 5140},
    {.segmentType = 1, .segmentTitle = "Up Close", .action = 5121, .knows = 0,
     .text = "The seventh survivor vanished into the Saint Ondine Enclave. Identify the missing man and learn his "
             "fate.",
     .win = 5141, .loss = 5145},
    {.leg = Leg::Picked, .legFaction = kOpposing, .legArg = -9, .action = 12, .knows = 0,
     .text = "The Marigold Venture trades off {P}. Blockade there, intercept her and make her captain talk.",
     .win = 5144},
    {.leg = Leg::StoryContact, .legFaction = kMission, .legArg = 5001, .legAfterSegment = true, .segmentType = 1,
     .segmentTitle = "Conspiracy Confirmed", .action = 400, .knows = 0,
     .text = "Share the findings with Duke Marek Rado.", .win = 5146},
};

// The rows use zone placeholders but no numbered ones, so the run is started without values. The
// description is filled directly from the two name constants and needs no route.
void conspiracyInMotion(KVMissionFactory& factory)
{
    courtBegin(factory, 5120, "Conspiracy in Motion");
    scripted::applyCourtFactions(factory, "Conspiracy in Motion");
    courtEndTurn(factory, 1560);
    factory.getMission()->setMissionDesc(fillMissionText(
        "%s believes that %s bombed Haldane Orbital herself, to hide its research or her chief scientist.",
        {kCourtSponsor, kCourtRival}));
    scripted::KVScriptedRun run(factory);
    run.run(kConspiracyInMotion);
}

// The first two rows name no leg and play at the zone pullingTheThread puts on the route
// beforehand. The final row gives 5415 for both win and loss, so the story continues with the same
// block either way.
constexpr Row kPullingTheThread[] = {
    {.segmentType = 1, .segmentTitle = "Monitoring Chatter", .action = 11, .knows = 2,
     .text = "Spy over {P} with the equipment trained on his channel. The first exchange establishes identity and "
             "trust.",
     .desc = "Intercept the messages on Greywater's channel", .win = 5410},
    {.segmentType = 1, .segmentTitle = "Encrypted Channel", .action = 11, .knows = 0,
     .text = "His messages are vague at best. Keep monitoring to piece their meaning together.",
     .desc = "Secretly arrange a meeting", .win = 5411},
    {.leg = Leg::Picked, .legFaction = 0, .legArg = -9, .segmentType = 11, .segmentTitle = "Across the Spice Plate",
     .action = 5405, .knows = 0,
     .text = "The turncoat has arranged an innocent-looking trip to {Z}. Meet him casually in the spice hall of the "
             "independent world.",
     .win = 5412, .pre = 5413},
    {.leg = Leg::StoryContact, .legFaction = kMission, .legArg = 5001, .legAfterSegment = true, .segmentType = 1,
     .segmentTitle = "Weighty Bargain", .action = 400, .knows = 0,
     .text = "Much to share with Duke Marek Rado: a xeno go-between promises the intelligence, at a price "
             "perhaps too high.",
     .win = 5415, .loss = 5415},
};

// Prepares the route itself, start zone first and remembered zone second, before any text is
// filled or row is run.
void pullingTheThread(KVMissionFactory& factory)
{
    courtBegin(factory, 5402, "Pulling the Thread");
    scripted::applyCourtFactions(factory, "Pulling the Thread");
    courtEndTurn(factory, 1560);
    requireLeg(factory.addStartZoneToRoute());
    // This is the zone 5030 that conspiracyInMotion also visits, looked up for the opposing
    // faction, so applyCourtFactions has to come first.
    requireLeg(scripted::appendRememberedZone(factory, 5030, factory.getAgainstFactionId()));
    scripted::KVScriptedRun run(factory);
    // Filled after the remembered zone was added, because {P} in the description means that zone
    // and not the start.
    factory.getMission()->setMissionDesc(
        run.fill("Duke Marek Rado's intelligence stems from a mysterious source on {P}. Arrange a meeting with "
                 "this turncoat, known only as Greywater, to learn where the chief scientist is, and beware of a "
                 "trap."));
    run.run(kPullingTheThread);
}

// Pairs each template id with the function that builds it. The id is repeated in that function's
// courtBegin call and, for 5110 and 5201, in kCourtErrands, so a changed id must be changed in all
// of them.
constexpr KVScriptedTemplate kCourtTemplates[] = {
    {5110, crimsonSummit},      {5112, primePilgrimage},   {5113, internalPressure},
    {5114, admissibleEvidence}, {5115, mountingPressure},  {5120, conspiracyInMotion},
    {5201, runningGuns},        {5402, pullingTheThread},
};

}  // namespace scriptedcourt

std::span<const KVScriptedTemplate> courtTemplates()
{
    using namespace scriptedcourt;
    // The span points into a constant array that lives as long as the program, so callers may keep
    // it.
    return kCourtTemplates;
}

// Collects the story blocks, goods, zones and contact type that the court missions refer to, taken
// from the same tables that build them.
scripted::StoryRows scripted::courtStoryRows()
{
    using namespace scriptedcourt;
    StoryRows rows;
    // A new row table must be added to this list by hand, or its blocks will be missing from the
    // result. The explicit spans give tables of different lengths one common type, which the
    // loop's list requires.
    for (std::span<const Row> table :
         {std::span<const Row>(kCrimsonSummitOpening), std::span<const Row>(kCrimsonSummitMeeting),
          std::span<const Row>(kPilgrimageAudience), std::span<const Row>(kPilgrimageReturn),
          std::span<const Row>(kInternalPressure), std::span<const Row>(kMountingPressure),
          std::span<const Row>(kAdmissibleEvidence), std::span<const Row>(kConspiracyInMotion),
          std::span<const Row>(kPullingTheThread)}) {
        for (int block : rowBlocks(table)) {
            // Blocks are added as they come, so the list can hold repeats: 5091, for instance, is
            // the loss block in four of these tables.
            rows.blocks.push_back(block);
        }
    }
    // The errands are not rows, so their blocks and goods are collected separately.
    for (const CourtErrand& errand : kCourtErrands) {
        for (int block : {errand.win, errand.pre}) {
            // Skips the zeros that stand for no block: the 5110 errands add none, while the 5201
            // errands add 5237, 5239 and 5238.
            if (block > 0) {
                rows.blocks.push_back(block);
            }
        }
        rows.resources.push_back(errand.resource);
    }
    // The seats of the noble factions hold their high princes.
    for (int faction = 1; faction <= 9; ++faction) {
        // The story id of a seat equals its faction number, which is why the missions pass the
        // same number twice to addStoryZoneToRoute.
        rows.storyZones.push_back(faction);
    }
    // The contact type createHighPrinceContacts gives to the princes it makes; the two must stay
    // the same.
    rows.contactTypes.push_back(33);
    return rows;
}
