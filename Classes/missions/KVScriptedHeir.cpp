// The heir's case against the rival heir: Judge Helena Marsh persuaded to
// reopen it, the witnesses carried to the court, the death warrant and the
// hunt that serves it.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "director/SGLog.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionText.h"
#include "missions/KVScriptedRows.h"
#include "missions/KVScriptedStory.h"
#include "missions/KVScriptedTemplates.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "storyengine/KVTurnStoryHost.h"

namespace scriptedheir {

using scripted::kMission;
using scripted::kOpposing;
using scripted::Leg;
using scripted::Row;

// These names feed the labels and value lists built at run time, while many row texts and
// descriptions spell the same names out as literals. Renaming a character means changing the
// constant and those texts together, or one mission would show two names.
constexpr const char* kHeirRivalHeir = "Lord Dorian Ashcombe";
constexpr const char* kHeirJudge = "Helena Marsh";
constexpr const char* kHeirFirstAgent = "Ilse Varga";
constexpr const char* kHeirSecondAgent = "Bram Kettering";
constexpr const char* kHeirQuartermaster = "Mira Kostas";
constexpr const char* kHeirOfficer = "Aurel Dane";

// The judge's contact type, story id and face, and her traits besides the
// one of the rival's faction.
constexpr int kHeirJudgeType = 24;
// One number serves as both the judge's story id and her face id, so changing it changes both.
constexpr int kHeirJudgeStoryId = 5302;
// The fixed part of her traits. heirCreateJudge copies it and may append one more, and
// heirStoryRows reports the same array, so an edit here reaches both places.
constexpr int kHeirJudgeTraits[] = {15, 20, 33};
// This block and the pickup block below are scheduled by code and stand in no row's win, loss or
// pre field, which is why heirStoryRows adds them by hand.
constexpr int kHeirJudgeBlock = 5312;
constexpr int kHeirPickupBlock = 5318;

// Every heir builder calls this, directly or through warrantHunt, before it adds a leg. The order
// matters to the callers: they read the supporting and opposing factions right afterwards to pick
// zones and fill texts, so the court factions must be applied by then.
void heirBegin(KVMissionFactory& factory, int templateId, const char* title)
{
    KVEGameMissionModel* mission = factory.getMission();
    mission->setMissionType(templateId);
    mission->setMissionTitle(title);
    scripted::applyCourtFactions(factory, title);
    // A fixed allowance, not a length worked out from the route: a mission built on story turn 200
    // ends on turn 1760, however many legs it gets.
    mission->setEndTurn(storyTurn(factory) + 1560);
}

// Gives "Ilse Varga and Bram Kettering". Builders pass it as value 1 of a run, so that rows can
// write {1} in a title or description.
std::string heirAgentsLabel()
{
    return fillMissionText("%s and %s", {kHeirFirstAgent, kHeirSecondAgent});
}

// Adds one story item for each agent. Both belong to the faction of the mission's contact; the
// caller chooses the faction they are set against, which is the opposing one for the insertion
// (5311) and 0 for the disappearance (5316).
void heirAgentItems(KVMissionFactory& factory, int againstFaction)
{
    const int own = factory.getContact()->getFactionId();
    insertStoryItem(factory, 2, 2, fillMissionText("Agent %s", {kHeirFirstAgent}),
                              "A woman of few words who has never missed her mark.", own, againstFaction);
    insertStoryItem(factory, 2, 2, fillMissionText("Agent %s", {kHeirSecondAgent}),
                              "A hardened killer who has outlived three employers.", own, againstFaction);
}

// The judge of the reopened case, a new contact in the current location,
// tied into the contact network and set against the rival princess.
void heirCreateJudge(KVMissionFactory& factory, KVEGameContactModel* rival)
{
    // The judge is placed in the last zone of the route, so the caller must have added a leg
    // before this runs. Rows are written in dependency order: the contact first, then the traits,
    // block and links that refer to her id.
    CCGGameDb* db = factory.getGameDb();
    KVEGameContactModel* judge = KVEGameContactModel::create();
    judge->setContactId(kHeirJudgeType);
    judge->setCreatedTurn(1);
    judge->setContactRep(5);
    judge->setCharacterKnows(1);
    judge->addInfluence(62);
    judge->setDisplayName(kHeirJudge);
    judge->setStoryContactId(kHeirJudgeStoryId);
    judge->setFaceId(kHeirJudgeStoryId);
    judge->setFactionId(factory.getForFactionId());
    judge->setMapZoneId(factory.lastRouteZone()->getId());
    // The insert returns the new row's id, and it has to be put back on the model at once: the
    // traits, the block and both grudge links below take it from judge->getId().
    judge->setId(gamedb::insertGameContact(*db, judge));

    std::vector<int> traits(std::begin(kHeirJudgeTraits), std::end(kHeirJudgeTraits));
    const int rivalFaction = factory.getAgainstFactionId();
    // A faction id doubles as a trait id here. With opposing faction 4 she gets traits 15, 20, 33
    // and 4; with a faction of 0 or below she keeps just the fixed three.
    if (rivalFaction > 0) {
        traits.push_back(rivalFaction);
    }
    for (int traitId : traits) {
        KVEGameContactTraitModel* trait = KVEGameContactTraitModel::create();
        trait->setGameContactId(judge->getId());
        trait->setTraitId(traitId);
        // Of the three possible draws 0, 1 and 2, one makes the trait known to the player from the
        // start, so about a third of her traits are revealed. Each trait draws for itself.
        trait->setCharacterKnows(randomBelow(3) == 2 ? 1 : 0);
        gamedb::insertGameContactTrait(*db, trait);
    }

    KVEGameBlockContactModel* block = KVEGameBlockContactModel::create();
    block->setBlockId(kHeirJudgeBlock);
    block->setGameContactId(judge->getId());
    block->setTurn(-1);
    gamedb::insertGameBlockContact(*db, block);

    // The random links are made before the grudge below. That way a random link which happens to
    // join the judge and the rival is replaced by the grudge and does not survive next to it.
    factory.getHost()->linkRandomContacts(judge, factory.getForFactionId());

    // An id of -1 marks a rival who was not found. The judge, her traits, her block and her random
    // links are already stored by now, so the mission can still be played; just the grudge is left
    // out.
    if (rival->getId() == -1) {
        sg::SGLog("Delayed Settlement: story contact 5004 is missing; the judge bears no grudge against anyone");
        return;
    }
    // Links have a direction, so the grudge is written twice, once from the judge to the rival and
    // once back. Each direction rolls its own score, and the two usually differ.
    for (const auto& [from, to] : {std::pair{judge->getId(), rival->getId()}, std::pair{rival->getId(), judge->getId()}}) {
        KVEGameContactLinkModel* link = KVEGameContactLinkModel::create();
        link->setGameContactId1(from);
        link->setGameContactId2(to);
        link->setCharacterKnows(1);
        link->setLinkTypeId(1);
        link->setCreatedTurn(1);
        // The score runs from -30 (draw 0) to -59 (draw 29), so it is hostile whatever the draw.
        link->setLinkScore(-30 - randomBelow(30));
        // Clearing the pair first keeps a single link per direction, even if the two contacts were
        // linked before.
        gamedb::deleteGameContactLinkPair(*db, from, to);
        gamedb::insertGameContactLink(*db, link);
    }
}

// Kept apart from kSettlementCourt because the builder adds the court's zone to the route between
// the two runs. Merged into one table, this visit and the court hearing would share a zone.
constexpr Row kSettlementJudge[] = {
    {.segmentType = 1, .segmentTitle = "Painful Truth", .action = 2, .knows = 2,
     .text = "Visit Judge Helena Marsh on {P} and persuade her to extend the case.", .win = 5313},
};
// The first row names no leg of its own and so plays at the zone the builder has just added. The
// second asks for the start leg itself.
constexpr Row kSettlementCourt[] = {
    {.segmentType = 1, .segmentTitle = "Declaring Evidence", .action = 2, .knows = 0,
     .text = "The court on {P} must hear of the judge's decision to present new evidence.", .win = 5314},
    {.leg = Leg::Start, .segmentType = 1, .segmentTitle = "Return to Council", .action = 2, .knows = 0,
     .text = "Lord Caspian Rado wants to hear all that happened. Return to {P}.", .win = 5315},
};

// Builds 5310 and sets up what later heir missions lean on: the judge as a stored contact and the
// court's zone as game state 5305. The judge's zone is added first, then the judge, then her row,
// then the court's zone and its rows.
void delayedSettlement(KVMissionFactory& factory)
{
    heirBegin(factory, 5310, "Delayed Settlement");
    CCGGameDb* db = factory.getGameDb();
    KVEGameContactModel* rival = gamedb::readGameContact(*db, gamedb::lookupGameContactByStoryId(*db, 5004));
    requireLeg(factory.addPickedZoneToRoute(factory.getForFactionId(), -9));
    heirCreateJudge(factory, rival);
    scripted::KVScriptedRun run(factory);
    // Filled while the judge's zone is still the last of the route, so that {P} sends the player
    // to her and not to the court added further down.
    factory.getMission()->setMissionDesc(run.fill(
        "Judge Helena Marsh is about to accept a final settlement for the killing of her son Tomas by Lord Dorian "
        "Ashcombe. New evidence has come to light: go to {P} and persuade her to delay it."));
    run.run(kSettlementJudge);
    // From here on the last route zone is the court, in the opposing faction's space. Its id is
    // what gets stored under 5305, and rows with Leg::Remembered and legArg 5305 come back to it.
    requireLeg(factory.addPickedZoneToRoute(factory.getAgainstFactionId(), -9));
    // The court that hears the case, for the witness missions that follow.
    db->insertGameState(5305, factory.lastRouteZone()->getId());
    run.run(kSettlementCourt);
}

// 5311 and 5316: values 0 the opposing faction's name, 1 the agents' label.
constexpr Row kMoreThanMeetsTheEye[] = {
    {.segmentType = 7, .segmentTitle = "{1}", .segmentDesc = "{1}", .action = 127, .knows = 2,
     .text = "The agents' movements must stay secret under the noses of the hostile {0} authorities on {P}.",
     .win = 5316, .loss = 5317},
};

// The start zone goes on the route before the target, so the agents are taken along from where the
// mission begins. The single row then plays at the opposing faction's zone.
void moreThanMeetsTheEye(KVMissionFactory& factory)
{
    heirBegin(factory, 5311, "More Than Meets the Eye");
    requireLeg(factory.addStartZoneToRoute());
    requireLeg(factory.addPickedZoneToRoute(factory.getAgainstFactionId(), -9));
    scripted::KVScriptedRun run(factory, {factionName(factory.getAgainstFactionId()), heirAgentsLabel()});
    factory.getMission()->setMissionDesc(
        run.fill("Lord Caspian Rado needs two of his best stealth agents inserted into the {0} system of {P}. "
                 "How this bears on the case, he does not say."));
    run.run(kMoreThanMeetsTheEye);
    factory.getMission()->setRequiresGuest(2);
    heirAgentItems(factory, factory.getAgainstFactionId());
}

// Uses value 1 alone, yet the builder still passes the faction name as value 0, so that {1} means
// the agents here just as it does in kMoreThanMeetsTheEye.
constexpr Row kVanishingAct[] = {
    {.segmentType = 7, .segmentTitle = "{1}", .segmentDesc = "{1}", .action = 129, .knows = 2,
     .text = "Help the agents slip out of the loosely held district and vanish into the independent zone of {P}.",
     .win = 5331, .loss = 5332},
};

void vanishingAct(KVMissionFactory& factory)
{
    heirBegin(factory, 5316, "Vanishing Act");
    requireLeg(factory.addStartZoneToRoute());
    // Faction 0 asks for an independent zone, which is what the row's text promises. The agents'
    // items are accordingly set against faction 0 as well.
    requireLeg(factory.addPickedZoneToRoute(0, -9));
    // Stored without a fill, since the sentence has no placeholder. Adding {P} or {0} here would
    // need run.fill, and the run would have to be created first.
    factory.getMission()->setMissionDesc(
        "Their work done, Lord Caspian Rado's two assassins leave his service and disappear for a time.");
    scripted::KVScriptedRun run(factory, {factionName(factory.getAgainstFactionId()), heirAgentsLabel()});
    run.run(kVanishingAct);
    heirAgentItems(factory, 0);
}

// 5312: values 0 the opposing faction's name, 1 the quartermaster.
constexpr Row kWitnessProtection[] = {
    {.segmentType = 6, .segmentTitle = "Quartermaster", .segmentDesc = "{1}", .action = 5317, .knows = 2,
     .text = "The quartermaster of the Steadfast Lark, the first ship Lord Dorian Ashcombe interdicted, waits to be "
             "picked up on {P}.",
     .paySet = 12400},
    {.leg = Leg::Remembered, .legFaction = kOpposing, .legArg = 5305, .segmentType = 7,
     .segmentTitle = "Quartermaster Delivered", .segmentDesc = "{1}", .action = 5317, .knows = 1,
     .text = "Escort the quartermaster to the {0} court on {P} and hand her to the court's security. She testifies "
             "first."},
};

// Builds 5312. The pickup zone comes from the supporting faction and is added here, whereas the
// delivery row finds the court by itself through state 5305, which has to be stored by an earlier
// mission.
void witnessProtection(KVMissionFactory& factory)
{
    heirBegin(factory, 5312, "Witness Protection");
    CCGGameDb* db = factory.getGameDb();
    requireLeg(factory.addPickedZoneToRoute(factory.getForFactionId(), -9));
    KVEGameBlockZoneModel* block = KVEGameBlockZoneModel::create();
    block->setBlockId(kHeirPickupBlock);
    block->setTurn(-1);
    // Ties the pickup block to the zone just routed, so this has to follow the leg above and
    // precede the rows, whose second leg moves on to the court.
    block->setMapZoneId(factory.lastRouteZone()->getId());
    gamedb::insertGameBlockZone(*db, block);
    // State 5342 changes the wording of the description and nothing else: the rows, pay and route
    // are the same whether or not the first witness has died.
    const bool firstDead = hasGameState(factory, 5342);
    scripted::KVScriptedRun run(factory, {factionName(factory.getAgainstFactionId()), kHeirQuartermaster});
    factory.getMission()->setMissionDesc(run.fill(
        firstDead ? "One key witness is already dead. We must hurry to pick up and protect the second, the "
                    "quartermaster, and bring her to the {0} court, where her statements will build the case against "
                    "Lord Dorian Ashcombe."
                  : "Lord Caspian Rado trusts us to move his first witness, the quartermaster, to the {0} court, "
                    "where her statements will build the case against Lord Dorian Ashcombe."));
    run.run(kWitnessProtection);
}

// 5313: values 0 the opposing faction's name, 1 the officer.
constexpr Row kUnderGuardPickup[] = {
    {.segmentType = 6, .segmentTitle = "Officer's Tale", .segmentDesc = "{1}", .action = 120, .knows = 2,
     .text = "Aurel Dane, once an officer and navigator of the Steadfast Lark, waits under heavy guard to be picked "
             "up on {P}. Escort him to the {0} court to testify.",
     .win = 5319},
};
// The counterpart of kUnderGuardDelivery; one mission runs one of the two. They share leg, action
// and pre block and differ in title and text, so a change to those shared fields belongs in both.
constexpr Row kUnderGuardAmbush[] = {
    {.leg = Leg::Remembered, .legFaction = kOpposing, .legArg = 5305, .segmentType = 10,
     .segmentTitle = "Into the Waiting Jaws", .segmentDesc = "{1}", .action = 5318, .knows = 1,
     .text = "Take the officer to {P}, where the {0} security and the two agents wait. Assassins strike at the "
             "hand-over; if we beat them off, the agents kill the witness before he can testify.",
     .pre = 5320},
};
constexpr Row kUnderGuardDelivery[] = {
    {.leg = Leg::Remembered, .legFaction = kOpposing, .legArg = 5305, .segmentType = 10,
     .segmentTitle = "Safe Delivery", .segmentDesc = "{1}", .action = 5318, .knows = 1,
     .text = "Guard the officer until the {0} security takes charge of him.", .pre = 5320},
};

// Builds 5313 in two variants chosen by state 5308. The flag picks both the description and the
// second table, so the story told at the start matches the hand-over at the end; the pickup is
// common to both.
void underGuard(KVMissionFactory& factory)
{
    const bool secondDead = hasGameState(factory, 5308);
    heirBegin(factory, 5313, "Under Guard");
    requireLeg(factory.addPickedZoneToRoute(factory.getForFactionId(), -9));
    factory.getMission()->setMissionDesc(
        secondDead ? fillMissionText("Lord Caspian Rado has had the two other witnesses quietly murdered and has "
                                     "one target left: the last witness, to be delivered to the %s court only to "
                                     "die at its door.",
                                     {factionShortName(factory.getAgainstFactionId())})
                   : "With witnesses dying and the heir's evidence drying up, the last remaining witness must reach "
                     "the court alive.");
    scripted::KVScriptedRun run(factory, {factionName(factory.getAgainstFactionId()), kHeirOfficer});
    run.run(kUnderGuardPickup);
    // Wrapping both arms as spans gives them one type, so either table can gain a row without a
    // change to this line.
    run.run(secondDead ? std::span<const Row>(kUnderGuardAmbush) : std::span<const Row>(kUnderGuardDelivery));
}

// 5314: values 0 the opposing faction's name, 1 the warrant.
constexpr Row kDeathCourtPetition[] = {
    {.leg = Leg::Remembered, .legFaction = kOpposing, .legArg = 5305, .segmentType = 2,
     .segmentTitle = "Demand Retribution", .segmentDesc = "{1}", .action = 5319, .knows = 2,
     .text = "Go before the death court set up for the case and demand a death warrant for Lord Dorian Ashcombe."},
    {.leg = Leg::Start, .segmentType = 3, .segmentTitle = "Death in Hand", .segmentDesc = "{1}", .action = 104,
     .knows = 0,
     .text = "The quartermaster of the Steadfast Lark, the first ship Lord Dorian Ashcombe interdicted, waits to be "
             "picked up on {P} and escorted to the {0} court."},
};

// Builds 5314. No zone is added here: the first row goes to the remembered court and the second
// asks for the start leg, so the route comes wholly from the table. The description names no place
// and can be set before the run exists.
void deathCourtPetition(KVMissionFactory& factory)
{
    heirBegin(factory, 5314, "Death Court Petition");
    factory.getMission()->setMissionDesc(
        "Every witness has died under suspicious circumstances. Lord Caspian Rado and Judge Helena Marsh accuse "
        "Lord Dorian Ashcombe of killing the crew of the Steadfast Lark to hide his crime.");
    scripted::KVScriptedRun run(factory, {factionName(factory.getAgainstFactionId()),
                                          fillMissionText("Death Warrant for %s", {kHeirRivalHeir})});
    run.run(kDeathCourtPetition);
}

// 5315 and 5317: values 0 the rival heir, 1 the agents' label.
constexpr Row kBloodForBlood[] = {
    {.segmentType = 1, .segmentTitle = "Warrant Watch", .action = 11, .knows = 2, .pooled = true,
     .text = "Spy in orbit above {P} for communications that betray {0}'s movements before he leaves {Z}.",
     .desc = "{1} surface with word of him", .win = 5326},
    {.segmentType = 9, .segmentTitle = "Waiting Snare", .action = 12, .knows = 1, .pooled = true,
     .text = "Blockade {P} and catch him while he is vulnerable.", .desc = "{0}'s ship rises from the surface"},
    {.segmentType = 1, .segmentTitle = "Warrant Served", .segmentDesc = "{0}", .action = 5131, .knows = 1,
     .text = "With his ship in our sights, strike at once or wait for another blockade.", .desc = "{0}", .pre = 5330,
     .altCount = 4, .payAdd = 100000},
    {.leg = Leg::Start, .segmentType = 1, .segmentTitle = "Revenge in Blood", .action = 5324, .knows = 0,
     .text = "Lord Caspian Rado waits to welcome us home to the family's court with the rival's blood on our "
             "hands.",
     .win = 5372, .payAdd = 10000},
};
// The same four stages as kBloodForBlood with other settings: the watch has no win block, the
// strike has pre block 5370 in place of 5330, and the return adds no pay. Both hunts end on win
// block 5372.
constexpr Row kRelentlessHunt[] = {
    {.segmentType = 1, .segmentTitle = "Warrant Watch", .action = 11, .knows = 2,
     .text = "Spy in orbit above {P} for communications that betray {0}'s movements before he leaves {Z}."},
    {.segmentType = 9, .segmentTitle = "Waiting Snare", .action = 12, .knows = 1, .pooled = true,
     .text = "Blockade {P} and catch him while he is vulnerable.", .desc = "{0}'s ship rises from the surface"},
    {.segmentType = 1, .segmentTitle = "Warrant Served", .segmentDesc = "{0}", .action = 5131, .knows = 1,
     .pooled = true, .text = "With his ship in our sights, strike at once or wait for another blockade.",
     .desc = "{0}", .pre = 5370, .altCount = 4, .payAdd = 100000},
    {.leg = Leg::Start, .segmentType = 1, .segmentTitle = "Revenge in Blood", .action = 5324, .knows = 0,
     .pooled = true,
     .text = "Lord Caspian Rado waits to welcome us home to the family's court with the rival's blood on our "
             "hands.",
     .win = 5372},
};

// Shared body of the two hunts, which differ in id, title, description and rows. The leg is added
// before the description is filled because both descriptions name the hiding place through {P}.
void warrantHunt(KVMissionFactory& factory, int templateId, const char* title, const char* desc,
                 std::span<const Row> rows)
{
    heirBegin(factory, templateId, title);
    requireLeg(factory.addPickedZoneToRoute(factory.getAgainstFactionId(), -9));
    scripted::KVScriptedRun run(factory, {kHeirRivalHeir, heirAgentsLabel()});
    factory.getMission()->setMissionDesc(run.fill(desc));
    run.run(rows);
}

void bloodForBlood(KVMissionFactory& factory)
{
    warrantHunt(factory, 5315, "Blood for Blood",
                "Lord Dorian Ashcombe lies low on {P} to escape the family's assassins. With the death warrant in "
                "hand we wait in space until he is flushed out.",
                kBloodForBlood);
}

void relentlessHunt(KVMissionFactory& factory)
{
    warrantHunt(factory, 5317, "Relentless Hunt",
                "Lord Dorian Ashcombe has fled to {P} after the attempt on his life, and the two agents are flushing "
                "him out again.",
                kRelentlessHunt);
}

// Pairs each template id with its builder. The builder also hands its id to heirBegin as the
// mission type, so renumbering a template means changing both places.
constexpr KVScriptedTemplate kHeirTemplates[] = {
    {5310, delayedSettlement}, {5311, moreThanMeetsTheEye}, {5312, witnessProtection}, {5313, underGuard},
    {5314, deathCourtPetition}, {5315, bloodForBlood},      {5316, vanishingAct},      {5317, relentlessHunt},
};

}  // namespace scriptedheir

// The span points at a constant array with static lifetime, so a caller may keep it.
std::span<const KVScriptedTemplate> heirTemplates()
{
    using namespace scriptedheir;
    return kHeirTemplates;
}

// Gathers the story ids the heir missions depend on: the blocks named in their rows, the two
// scheduled by code, and the judge's contact type and fixed traits. A new row table has to be
// added to the list below, or its blocks go unreported. Repeated ids are kept as they come.
scripted::StoryRows scripted::heirStoryRows()
{
    using namespace scriptedheir;
    StoryRows rows;
    for (std::span<const Row> table :
         {std::span<const Row>(kSettlementJudge), std::span<const Row>(kSettlementCourt),
          std::span<const Row>(kMoreThanMeetsTheEye), std::span<const Row>(kVanishingAct),
          std::span<const Row>(kWitnessProtection), std::span<const Row>(kUnderGuardPickup),
          std::span<const Row>(kUnderGuardAmbush), std::span<const Row>(kUnderGuardDelivery),
          std::span<const Row>(kDeathCourtPetition), std::span<const Row>(kBloodForBlood),
          std::span<const Row>(kRelentlessHunt)}) {
        for (int block : rowBlocks(table)) {
            rows.blocks.push_back(block);
        }
    }
    rows.blocks.push_back(kHeirJudgeBlock);
    rows.blocks.push_back(kHeirPickupBlock);
    rows.contactTypes.push_back(kHeirJudgeType);
    rows.traits.assign(std::begin(kHeirJudgeTraits), std::end(kHeirJudgeTraits));
    return rows;
}
