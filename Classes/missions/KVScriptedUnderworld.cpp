// The underworld's story missions: the orchestrated shortages (bribes, a
// rival's murder, stockpiles), the bounty hunter and the death warrant, the
// relic pirates and the explorer family's heritage, the shadow prisons and
// their freed prisoners, the rabble rouser, the evidence prisoner's deal and
// the pit-fighting championship of the spice festivals.
#include <string>
#include <vector>

#include "db/gamedb/Markets.h"
#include "db/gamedb/QuestState.h"
#include "db/gamedb/ZoneRumors.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionText.h"
#include "missions/KVScriptedStory.h"
#include "missions/KVScriptedTemplates.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "storyengine/KVTurnStoryHost.h"

namespace scriptedunderworld {

// Needs a contact in the factory, since the pointer is used as it comes. The name is read at the
// moment of the call, so a text keeps the wording the contact had when the mission was built.
std::string fullName(KVMissionFactory& f) { return f.getContact()->getFullName(); }
std::string displayName(KVMissionFactory& f) { return f.getContact()->getDisplayName(); }
int contactFaction(KVMissionFactory& f) { return f.getContact()->getFactionId(); }
// Answers for the zone last put on the route, so the result changes with every leg added. Call it
// after the leg a text speaks of and before the next one; on an empty route there is no zone to
// read.
std::string hereFaction(KVMissionFactory& f) { return factionName(f.lastRouteZone()->getFactionId()); }

// The story's fixed people.
constexpr const char* kBountyHunter = "Vedrik Sorn";
constexpr const char* kRelicPirate = "Harrow Quill";
constexpr const char* kExplorerFamily = "The Castellan Legacy";
constexpr const char* kConsul = "Aurin Salvade";
constexpr const char* kShockTrooper = "Brannoc Vey";
constexpr const char* kSpyJudge = "Imrith Sallow";
constexpr const char* kRabbleRouser = "Garro Maddox";
constexpr const char* kEvidencePrisoner = "Dace Morrow";
constexpr const char* kCacheOwner = "Ysolde Karr";

// Story anchors.
constexpr int kEconomicBlock = 2089;
// Win block of the vudka stockpile alone. The bribes, the rival's murder and the spice stockpile
// share the economic block above, so a change to that one reaches three templates.
constexpr int kVudkaBlock = 2090;
constexpr int kWarrantPrince = 101;
constexpr int kShadowWarden = 302;
// A story contact's id. The same number is also a template id and a quest state key in build2022,
// so a search for 2022 finds three unrelated uses.
constexpr int kEvidenceAdvocate = 2022;
constexpr int kArbiterContact = 6000;
constexpr int kRelicZone = 200;
constexpr int kHeritageZone = 201;
constexpr int kConsulHome = 6102;
constexpr int kFestivalRumor = 18;
// Unlike the other blocks this one is not hung on a step. buildBout schedules it for the turn the
// festival ends, which is why the story refs add it to every bout.
constexpr int kFestivalEndBlock = 2204;

// Both fights against the hunter's lackeys use the one loss block, so its text must fit either
// opponent. The duel with the hunter himself has a block before it but none for a win or a loss.
struct HunterBlocks {
    int lackeyLoss;
    int finalPre;
};
constexpr HunterBlocks kHunterBlocks = {122, 123};
constexpr int kSettlementPre = 124;

// The sweep's block belongs to the first segment of 1200 and the three others to its last. The
// search for the active base between them runs no block.
struct RelicBlocks {
    int sweepWin;
    int confrontPre;
    int confrontLoss;
    int confrontWin;
};
// Filled by position, and here the loss stands before the win: 234 is the lost confrontation and
// 235 the won one. The heritage and fight structs put the win first, so check the member order
// before changing a number.
constexpr RelicBlocks kRelicBlocks = {231, 240, 234, 235};

struct HeritageBlocks {
    int expeditionWin;
    int infestationPre;
    int infestationWin;
    int infestationLoss;
};
constexpr HeritageBlocks kHeritageBlocks = {236, 237, 238, 239};

constexpr int kConsulHomeWin = 369;
// Shared by 1306 and 1307: however the shock trooper got free, both missions end in the same
// networking block.
constexpr int kNetworkingWin = 357;
// The blocks a fight runs before it, on a win and on a loss.
struct FightBlocks {
    int pre;
    int win;
    int loss;
};
constexpr FightBlocks kTunnelBlocks = {354, 355, 356};
constexpr FightBlocks kRouserBlocks = {2014, 2012, 2013};
// One win block for each of the three legs of build2022, in route order: the pickup at the camp,
// the delivery to the new cell and the report back to the contact.
struct PleaBlocks {
    int pact;
    int bargain;
    int halfBargain;
};
constexpr PleaBlocks kPleaBlocks = {2096, 2100, 2104};
// Key under which build2022 stores the id of the zone with the prisoner's new cell. buildCacheRun
// reads it back to route 2023 and 2024 there, so writer and reader must keep using the same key.
constexpr int kPrisonState = 2032;
// Key for the zone that hides the bunker. buildCacheRun replaces its value with the zone picked
// for the run being built.
constexpr int kBunkerState = 2117;
constexpr int kEvidencePublicWin = 2144;
constexpr int kEvidenceDestroyedWin = 2141;

// ---- 900, 901, 902, 2082: the orchestrated shortages ----

void build900(KVMissionFactory& f)
{
    f.getMission()->setMissionType(900);
    f.getMission()->setEndTurn(storyTurn(f) + 1560);
    f.setSearchJumps(2);
    const char* purse = "Bribe Purse";
    // Adds the leg first and composes the text after it, because the text names the planet just
    // reached. Both pickups look for a zone of the faction the mission is for.
    const auto pickup = [&](const char* title, int knows, const char* text) {
        requireLeg(f.addPickedZoneToRoute(f.getForFactionId(), -9));
        f.addSegment(2, 0, title, purse);
        f.addStep(101, knows, false, -1,
                  fillMissionText(text, {herePlanet(f), purse, factionName(f.getForFactionId())}), "");
    };
    // The counterpart of pickup, for a zone of the opposing faction. It captures the factory by
    // reference, so hereFaction sees the leg added one line earlier. A winBlock of 0 stands for no
    // block, the same convention the tables below use.
    const auto payoff = [&](const char* title, const char* text, int winBlock) {
        requireLeg(f.addPickedZoneToRoute(f.getAgainstFactionId(), -9));
        f.addSegment(3, 0, title, purse);
        f.addStep(107, 1, false, -1, fillMissionText(text, {herePlanet(f), hereFaction(f), fullName(f)}), "");
        changeStep(f, {.winBlock = winBlock, .payPlus = 10000});
    };
    // The calls build the route in order: pickup, pay-off, pickup, pay-off. Each pay-off adds
    // 10000, so the mission gains 20000 in all, and only the last one carries the economic block,
    // since the shortage story may move on only after both bribes have arrived.
    pickup("Rich Pickup", 2,
           "Agents are waiting on %s. We have to sneak the %s past friendly %s security to our ship.");
    payoff("Lucrative Pay-off",
           "Once we touch down on %s, we will need to deceive %s security to reach %s's waiting agents who will "
           "deliver the bribe to local economic officials.",
           0);
    pickup("Golden Lift", 1,
           "We will find a second bribe prepared and waiting on %s. We have to sneak the %s past friendly %s security "
           "to our ship.");
    payoff("Greased Palm",
           "Once we touch down on %s, we must avoid %s security to reach %s's waiting agents who will deliver the "
           "bribe to local economic officials.",
           kEconomicBlock);
    f.getMission()->setMissionTitle("Economic Orchestration");
    f.describeMission("%s is arranging massive shortages across the sector, and the economic officials of key faction "
                      "holdings must look the other way. We are to deliver %s's bribes in secret.",
                      {fullName(f), displayName(f)});
}

void build901(KVMissionFactory& f)
{
    f.getMission()->setMissionType(900);
    f.getMission()->setEndTurn(storyTurn(f) + 1560);
    f.setSearchJumps(2);
    static const char* const kProfessions[] = {"Smuggler", "Fixer", "Spice Runner", "Weapons Smuggler"};
    // The die counts from 1 and the array from 0, hence the minus one: a roll of 4 picks "Weapons
    // Smuggler". The 4 must follow the length of the array when a profession is added or removed.
    const std::string profession = kProfessions[rollDie(4) - 1];
    const std::string name = randomXenoName(f.getAgainstFactionId());
    // One flip fixes the rival's gender, and the pronouns for every text below come from it. The
    // name is drawn separately and takes no account of the flip.
    const bool male = coinFlip();
    const char* his = male ? "his" : "her";
    const char* him = male ? "him" : "her";
    const std::string target = personLabel(profession, name);
    f.getMission()->setMissionTitle("Rival Snuff");
    f.describeMission("The plan of %s needs the competition put into shallow graves. We must track down the %s %s and "
                      "end the rivalry for good.",
                      {fullName(f), profession, name});
    // The chase runs over three legs: one zone of the faction the mission is for, then two of the
    // opposing faction. Each text is composed right after its own leg, so the planet it names is
    // the one just added.
    requireLeg(f.addPickedZoneToRoute(f.getForFactionId(), -9));
    f.addSegment(1, 0, "Underworld Lair", target);
    f.addStep(700, 2, false, -1,
              fillMissionText("Arriving on %s, we need to locate the %s's hideout in preparation for the assassination "
                              "while avoiding %s thugs and security.",
                              {herePlanet(f), profession, his}),
              fillMissionText("that %s fled before we arrived, clearly forewarned that we were coming", {name}));
    requireLeg(f.addPickedZoneToRoute(f.getAgainstFactionId(), -9));
    f.addSegment(1, 0, "Gone to Ground", target);
    f.addStep(702, 0, false, -1,
              fillMissionText("Clearly tipped off about the threat to %s life, %s has fled to %s. We must follow %s "
                              "trail while it is still fresh, all the while avoiding %s attention.",
                              {his, name, herePlanet(f), his, hereFaction(f)}),
              fillMissionText("the name of the system where %s %s was heading next", {profession, name}));
    requireLeg(f.addPickedZoneToRoute(f.getAgainstFactionId(), -9));
    f.addSegment(1, 0, "Cornered at Last", target);
    f.addStep(700, 0, false, -1,
              fillMissionText("Having tracked %s down to %s, we have to find %s new lair all while avoiding %s security.",
                              {name, herePlanet(f), his, hereFaction(f)}),
              fillMissionText("the location where %s %s is hiding in this faction holding", {profession, name}));
    // No leg is added before this segment, so the kill takes place in the zone where the hideout
    // was found.
    f.addSegment(1, 0, "Killing Blow", target);
    f.addStep(8, 0, false, -1,
              fillMissionText("%s %s has tried to run and hide but we have caught up to %s at last. A quick and bloody "
                              "strike will put an end to this game of cat and mouse.",
                              {profession, name, him}),
              target);
    // Only the kill changes the pay and runs the economic block. The three tracking steps keep
    // whatever addStep gave them.
    changeStep(f, {.winBlock = kEconomicBlock, .altCount = 2, .payPlus = 20000});
}

// One row describes a whole stockpile mission. The fee is a flat sum paid on top of the share
// worked out from the goods, and extraLegs is added to the factory's route length, not used in
// place of it.
struct Stockpile {
    int templateId;
    const char* title;
    int turns;
    int good;
    const char* segment;
    int fee;
    int winBlock;
    int extraLegs;
    const char* desc;
};

// build902 and build2082 pick their rows by index, so new rows belong at the end. In desc the
// placeholders stand for the contact, the goods and the hiding zone, in that order.
constexpr Stockpile kStockpiles[] = {
    {902, "Mountain of Spice", 1560, 17, "One Crystal at a Time", 20000, kEconomicBlock, 7,
     "%s buys %s cheap and raw, and refinery contacts are already waiting. It must be stockpiled in %s for the coming "
     "wave of orchestrated shortages."},
    {2082, "Ocean of Vudka", 2500, 21, "One Drop at a Time", 50000, kVudkaBlock, 5,
     "%s must build a massive reserve of %s for an orchestrated wave of shortages. It will lie hidden in %s until "
     "the bribes are ready."},
};

// Shared body of 902 and 2082. It adds a single leg, the hiding place, and leaves the buying to
// the player: the text only tells where the goods are supplied.
void buildStockpile(KVMissionFactory& f, const Stockpile& plan)
{
    f.getMission()->setMissionType(plan.templateId);
    f.getMission()->setEndTurn(storyTurn(f) + plan.turns);
    f.setSearchJumps(2);
    const int amount = 60 + rollHalfToFull(60);
    // The bonus grows with the amount rolled above: at a base price of 10 and 100 units,
    // scaledPayment gets 1000 and the factor 2.25. The flat fee joins it later, so a small roll
    // still earns at least the fee on top.
    const int bonus = scaledPayment(resourceBasePrice(plan.good) * amount, 2.25f);
    const std::string supplier = missionSupplierText(f.getGameDb(), plan.good);
    const std::string goods = resourceName(plan.good);
    // Has to come before the description and the step text, as both name the zone through
    // hereZone.
    requireLeg(f.addPickedZoneToRoute(0, 9));
    f.getMission()->setMissionTitle(plan.title);
    f.describeMission(plan.desc, {fullName(f), goods, hereZone(f)});
    f.addSegment(8, 0, plan.segment, goods);
    // The supplier phrase is followed directly by "We must" without a full stop, so
    // missionSupplierText has to close its own sentence.
    f.addStep(9, 2, false, -1,
              fillMissionText("We must procure the %d units of %s, which are %s We must find them at a low price to "
                              "best profit from this mission. Then, we must travel to the coordinates of the secret "
                              "stockpile and stash the cargo in the %s.",
                              {std::to_string(amount), goods, supplier, hereZone(f)}),
              "");
    // The segment is counted in units of cargo, so the count must be the same amount that the text
    // names and the bonus was worked out from.
    f.countSegment(amount);
    // altId tells the step which resource it is about; the count above says only how much. The
    // initialisers have to keep the order in which the struct declares its members, or the call
    // does not compile.
    changeStep(f, {.winBlock = plan.winBlock, .altId = plan.good, .payPlus = bonus + plan.fee});
    // Adds to the length the factory holds now, so it comes after the leg: a length of 1 would
    // become 8 for the spice and 6 for the vudka.
    f.setRouteLength(f.getRouteLength() + plan.extraLegs);
}

void build902(KVMissionFactory& f) { buildStockpile(f, kStockpiles[0]); }
void build2082(KVMissionFactory& f) { buildStockpile(f, kStockpiles[1]); }

// ---- 1100, 1101: the bounty hunter and the death warrant ----

void build1100(KVMissionFactory& f)
{
    f.getMission()->setMissionType(1100);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(3);
    // One profession serves both lackeys, while each gets a name of his own. The labels are built
    // once so that a patrol segment and the fight after it show the same person.
    const std::string profession = missionProfessionName(0);
    const std::string first = randomXenoName(3);
    const std::string second = randomXenoName(3);
    const std::string firstLabel = personLabel(profession, first);
    const std::string secondLabel = personLabel(profession, second);
    requireLeg(f.addStartZoneToRoute());
    f.getMission()->setMissionTitle(kBountyHunter);
    // The hunter's name is written into the text as it stands.
    f.describeMission("While the hunters of Vedrik Sorn haunt %s, a framed man stays trapped in his compound. Beating "
                      "the hunter in ship combat buys him breathing room, and keeps a Razizad prince from legally "
                      "demanding reparations.",
                      {herePlanet(f)});
    // Read back after setAgainstFactionId(3) and handed to all six steps, so one change of faction
    // above reaches every patrol and fight. The two names are drawn with a literal 3 and would
    // have to be changed along with it.
    const int against = f.getAgainstFactionId();
    // The mission alternates patrol and fight three times in a single zone: the first lackey, the
    // second in command, the hunter. No leg is added in between, so every herePlanet below gives
    // the planet of the starting zone.
    f.addSegment(9, 0, "First Patrol", firstLabel);
    f.addStep(10, 2, true, against,
              fillMissionText("We patrol %s until the hunter or one of his hunters shows.", {herePlanet(f)}),
              "A lackey intervenes as we close on the hunter");
    f.addSegment(1, 0, "Whittle Away", firstLabel);
    f.addStep(300, 1, true, against,
              fillMissionText("The %s %s is a junior captain who will always stand in the way. We must convince him to "
                              "abandon his mission and his master.",
                              {profession, first}),
              firstLabel);
    // Losing to a lackey runs a story block, but beating him runs none: the mission simply goes on
    // to the next patrol.
    changeStep(f, {.lossBlock = kHunterBlocks.lackeyLoss, .altCount = 1});
    f.addSegment(9, 0, "Second Patrol", secondLabel);
    f.addStep(10, 1, true, against,
              fillMissionText("With one hunter down, we patrol %s until we get a direct shot at the hunter.",
                              {herePlanet(f)}),
              fillMissionText("%s, the hunter's second in command, intervenes", {second}));
    f.addSegment(1, 0, "Second in Command", secondLabel);
    f.addStep(7, 1, true, against,
              fillMissionText("%s is the hunter's second in command. Once he is beaten, the hunter is vulnerable.",
                              {second}),
              secondLabel);
    changeStep(f, {.lossBlock = kHunterBlocks.lackeyLoss, .altCount = 1});
    f.addSegment(9, 0, "Face to Face", kBountyHunter);
    f.addStep(10, 1, true, against,
              fillMissionText("Stripped of his lackeys, Vedrik Sorn must face us once we catch him on patrol over %s.",
                              {herePlanet(f)}),
              "The hunter has no choice left but to fight");
    f.addSegment(1, 0, "Final Confrontation", kBountyHunter);
    // The name is part of the sentence here and in the patrol text above. Changing kBountyHunter
    // alone would alter the title and segment labels and leave these sentences behind.
    f.addStep(1103, 1, true, against,
              "Once Vedrik Sorn is in hailing range, we must destroy him in ship combat.",
              kBountyHunter);
    changeStep(f, {.preBlock = kHunterBlocks.finalPre, .altCount = 1});
}

void build1101(KVMissionFactory& f)
{
    f.getMission()->setMissionType(1101);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(3);
    // The event brings the prince into play when the game has none yet.
    f.getHost()->applyArcPostCode(100, 0);
    // Routes to the prince's own zone, so the event above has to run first: without a prince in
    // play there would be no zone to find.
    requireLeg(f.addStoryContactZoneToRoute(kWarrantPrince, 3));
    f.getMission()->setMissionTitle("Life Bargain");
    f.describeMission("A framed man faces a death warrant, granted by a Razizad judge for the damage done to a prince's "
                      "reputation and prosperity. Only the prince can lift it.",
                      {});
    f.addSegment(1, 0, "Settlement", "");
    f.addStep(1101, 2, true, f.getAgainstFactionId(),
              "We must sit down with the prince and convince the noble to drop this retribution. Since the collapse "
              "of the vudka treaty the prince's fortunes are in a slump, and a barter may be welcome.",
              "");
    // The only block hangs before the step. Neither outcome of the talks has a block in this
    // mission.
    changeStep(f, {.preBlock = kSettlementPre});
}

// ---- 1200, 1201: the relic pirates and the explorer family's heritage ----

void build1200(KVMissionFactory& f)
{
    f.getMission()->setMissionType(1200);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(0);
    f.getMission()->setMissionTitle("Pirate Hunt");
    f.describeMission("An Independent pirate, Harrow Quill, and his band have stolen the last relics of a Castellan "
                      "explorer, his combat blade among them. The pirates must be hunted down for the blade.",
                      {});
    // The search starts in a fixed story zone, and underworldStoryRefs lists the same constant for
    // 1200. A new anchor zone must therefore go through kRelicZone, not a literal here.
    requireLeg(f.addStoryZoneToRoute(kRelicZone, 0));
    f.addSegment(8, 0, "Thorough Sweep", "");
    f.addStep(17, 2, true, -1,
              fillMissionText("The pirates keep a hidden base somewhere on the surface of %s. We must range out and "
                              "explore until we find it.",
                              {herePlanet(f)}),
              "We discover an abandoned pirate hideout");
    // The sweep has to succeed twice before the segment is done. The count is set while the sweep
    // is still the current segment, before the active base opens the next one.
    f.countSegment(2);
    changeStep(f, {.winBlock = kRelicBlocks.sweepWin});
    // The second base lies in a zone picked at build time, unlike the fixed zone of the first. The
    // confrontation adds no leg and so is fought here as well.
    requireLeg(f.addPickedZoneToRoute(0, 9));
    f.addSegment(9, 0, "Active Base", "");
    f.addStep(17, 0, true, -1,
              fillMissionText("The evidence shows the pirates operate from the surface of %s. We must pinpoint their "
                              "base.",
                              {herePlanet(f)}),
              "From a hidden vantage point, we pinpoint the pirate base");
    f.addSegment(1, 0, "Confrontation", "");
    f.addStep(1202, 0, true, -1,
              "With the hideout in our sights, we can strike at once on foot, or bide our time and face the pirate in "
              "a space battle.",
              kRelicPirate);
    // The choice between attack on foot and space battle belongs to one step, so its blocks must
    // read well for both kinds of fight.
    changeStep(f, {.preBlock = kRelicBlocks.confrontPre,
                   .winBlock = kRelicBlocks.confrontWin,
                   .lossBlock = kRelicBlocks.confrontLoss,
                   .altCount = 3});
}

void build1201(KVMissionFactory& f)
{
    f.getMission()->setMissionType(1201);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(0);
    // Comes ahead of the title and description because the description names the planet, and
    // herePlanet needs the leg in place.
    requireLeg(f.addStoryZoneToRoute(kHeritageZone, 0));
    f.getMission()->setMissionTitle(kExplorerFamily);
    f.describeMission("More of the Castellan family's heritage may lie in the wilderness of %s, another way to "
                      "appease the family's retired explorer.",
                      {herePlanet(f)});
    f.addSegment(8, 0, "Dangerous Expedition", "");
    f.addStep(17, 2, true, -1,
              fillMissionText("Seeking out the forgotten base will take multiple, risky expeditions to the surface of "
                              "%s.",
                              {herePlanet(f)}),
              "Trace clues lead us toward the Castellan base");
    // Three expeditions are asked for, against two sweeps in 1200. The win block below sits on the
    // expedition step, and the way into the tunnel is a segment of its own.
    f.countSegment(3);
    changeStep(f, {.winBlock = kHeritageBlocks.expeditionWin});
    f.addSegment(1, 0, "Infestation", "");
    f.addStep(8, 0, true, -1,
              "The collapsed tunnel into the base is excavated at last. Xeno nest down there, and the base can only "
              "be taken with guns blazing.",
              "");
    // Taking the base is the one step here with a loss block. The expedition above runs a block on
    // success only.
    changeStep(f, {.preBlock = kHeritageBlocks.infestationPre,
                   .winBlock = kHeritageBlocks.infestationWin,
                   .lossBlock = kHeritageBlocks.infestationLoss,
                   .altCount = 4});
}

// ---- 1300, 1301, 1305: shadow-prison transfers ----

// A step's blocks and its payment added.
struct BlockedPay {
    // Filled by position in the transfer table. A 0 in one of the three block fields means that no
    // block runs at that point; underworldStoryRefs strips those zeros before it reports the
    // blocks.
    int pre;
    int win;
    int loss;
    int payPlus;
};

// A transfer is always two steps: take the prisoner aboard in the starting zone, then deliver him
// to a zone of the contact's faction. The first step's action is fixed in the builder, while the
// second step's action comes from the row.
struct ShadowTransfer {
    int templateId;
    const char* title;
    int against;
    const char* prisonerTitle;
    const char* prisoner;
    const char* desc;
    const char* firstSegment;
    const char* firstText;
    BlockedPay first;
    const char* secondSegment;
    int secondAction;
    int secondKnows;
    const char* secondText;
    BlockedPay second;
};

// The rows share a layout but not a placeholder order, so a text can only be reworded together
// with the value lists in buildShadowTransfer. In each row both steps name the same loss block,
// for example 331 for 1300, since losing the prisoner ends the story alike on either leg. Pay is
// added per step: 1305 gains 25000 and then 35000, 60000 in all.
constexpr ShadowTransfer kShadowTransfers[] = {
    {1300, "Shadow Transport", 9, "Consul", kConsul,
     "%s has one more prisoner to lose: the %s %s will die publicly in an accident, and vanish into a shadow prison "
     "for interrogation.",
     "Fiery Disappearance",
     "While the %s %s's death is faked, we sneak the prisoner aboard. The %s will see that a burnt body takes the "
     "prisoner's place.",
     {329, 330, 331, 15000}, "Under Cover of Smog", 1303, 1,
     "Somewhere in the industrial underbelly of %s lies the shadow prison that awaits the %s %s. Even local security "
     "must not know.",
     {0, 332, 331, 15000}},
    {1301, "Shadow Inmate", 2, "Shock Trooper", kShockTrooper,
     "Years of legal interrogation have not broken the %s %s. Orders have come to move %s to the shadow prison, and "
     "to the end of the %s's road.",
     "Catch or Release?",
     "We sneak %s aboard while the %s stages an accident to cover the disappearance of the %s.",
     {334, 335, 336, 75000}, "Under Smoke Stacks", 201, 1,
     "Below the industrial towers of %s the shadow prison waits for %s. Local %s security must not know.",
     {0, 337, 336, 75000}},
    {1305, "Cloaked Transport", 3, "Judge", kSpyJudge,
     "The warden needs another high-profile prisoner to disappear, this time a Razizad spy.", "Lethal Disappearance",
     "A body from the morgue and an orchestrated accident will cover the disappearance of the %s %s. The %s has "
     "arranged everything; we only need to get the prisoner aboard.",
     {0, 0, 375, 25000}, "Industrial Haze", 201, 0,
     "In the old abandoned warehouses of %s awaits the shadow prison of the %s %s. Local security must not know.",
     {0, 374, 375, 35000}},
};

// Spells out the field names once, so the pre, win, loss and pay columns of a row cannot get
// swapped on their way into changeStep.
void applyBlockedPay(KVMissionFactory& f, const BlockedPay& change)
{
    changeStep(f, {.preBlock = change.pre, .winBlock = change.win, .lossBlock = change.loss,
                   .payPlus = change.payPlus});
}

// Shared body of 1300, 1301 and 1305. The warden is the mission's contact, so his title and the
// faction of the second leg come from the contact, while the opposing faction and the prisoner
// come from the row.
void buildShadowTransfer(KVMissionFactory& f, const ShadowTransfer& plan)
{
    f.getMission()->setMissionType(plan.templateId);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.getMission()->setRequiresEdict(1);
    f.setAgainstFactionId(plan.against);
    const std::string title = plan.prisonerTitle;
    const std::string name = plan.prisoner;
    const std::string who = personLabel(title, name);
    const std::string wardenTitle = f.getContact()->getTitle();
    f.getMission()->setMissionTitle(plan.title);
    std::vector<std::string> descValues;
    std::vector<std::string> firstValues;
    // The value lists must match the placeholders of each row one by one. For 1301 the description
    // reads title, name, name, title, so the name appears where 1300 would put a title. A new row
    // falls into the last branch unless it gets its own.
    if (plan.templateId == 1300) {
        descValues = {fullName(f), title, name};
        firstValues = {title, name, wardenTitle};
    } else if (plan.templateId == 1301) {
        descValues = {title, name, name, title};
        firstValues = {name, wardenTitle, title};
    } else {
        // The description of 1305 has no placeholders, so its value list stays empty and only the
        // pickup text is filled.
        firstValues = {title, name, wardenTitle};
    }
    f.describeMission(plan.desc, descValues);
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(4, 0, plan.firstSegment, who);
    f.addStep(205, 2, false, -1, fillMissionText(plan.firstText, firstValues), "");
    applyBlockedPay(f, plan.first);
    // The second leg is added only after the pickup is complete, because hereZone in the values
    // below has to name the prison's zone and not the start.
    requireLeg(f.addPickedZoneToRoute(contactFaction(f), 5));
    f.addSegment(5, 0, plan.secondSegment, who);
    // 1301 names the prisoner without a title and adds the faction whose security must not know.
    // The other two rows need zone, title and name.
    const std::vector<std::string> secondValues =
        plan.templateId == 1301 ? std::vector<std::string>{hereZone(f), name, factionName(contactFaction(f))}
                                : std::vector<std::string>{hereZone(f), title, name};
    f.addStep(plan.secondAction, plan.secondKnows, false, -1, fillMissionText(plan.secondText, secondValues), "");
    applyBlockedPay(f, plan.second);
}

void build1300(KVMissionFactory& f) { buildShadowTransfer(f, kShadowTransfers[0]); }
void build1301(KVMissionFactory& f) { buildShadowTransfer(f, kShadowTransfers[1]); }
void build1305(KVMissionFactory& f) { buildShadowTransfer(f, kShadowTransfers[2]); }

// ---- 1304, 1306, 1307: freed prisoners ----

constexpr const char* kNetworkingText =
    "He wants to reach a system where he knows an underworld Dazed contact. He can never return to the Dazed "
    "officially, but he wants back into their support network.";

// Rolled afresh for each item: randomBelow(4) giving 0 makes it 4, and giving 3 makes it 7.
int freedLegal() { return 4 + randomBelow(4); }

void build1304(KVMissionFactory& f)
{
    f.getMission()->setMissionType(1304);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(6);
    f.setForFactionId(9);
    // One sentence serves as the mission's description and as the item's text, so the two cannot
    // drift apart.
    const char* line = "Freed from a death sentence in a secret torture prison, the consul is ready to go home at last.";
    const std::string who = personLabel("Consul", kConsul);
    f.getMission()->setMissionTitle("Caught and Released");
    f.describeMission(line, {});
    // The last two values repeat the factions set above, 9 for and 6 against. They are literals,
    // so a change of faction has to be made in both places. The label is the one the segment below
    // shows.
    insertStoryItem(f, 2, freedLegal(), who, line, 9, 6);
    // The warden's zone comes first on the route but gets no segment: the only work is in the
    // consul's home zone, the second leg. The story refs list both anchors.
    requireLeg(f.addStoryContactZoneToRoute(kShadowWarden, 6));
    requireLeg(f.addStoryZoneToRoute(kConsulHome, 9));
    f.addSegment(7, 0, "Under Sunshine", who);
    f.addStep(124, 2, false, f.getAgainstFactionId(),
              "The consul comes home under sunshine instead of dying at the shadow prison's hands. It is a political "
              "blow to Steel Song, and likely to bring a major legal case against them.",
              "");
    changeStep(f, {.winBlock = kConsulHomeWin, .payPlus = 25000});
}

void build1306(KVMissionFactory& f)
{
    f.getMission()->setMissionType(1306);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(6);
    const std::string who = personLabel("Shock Trooper", kShockTrooper);
    f.getMission()->setMissionTitle("Freed Man");
    f.describeMission("The freed man must reconnect with Dazed agents to find his footing in the galaxy again.", {});
    // The mission leaves the factory's own for-faction as it is, so the soldier's faction, 2, is
    // given to the item alone.
    insertStoryItem(f, 2, freedLegal(), who,
                    "Freed from a death sentence, the Elite 303 soldier is looking for a new start.", 2, 6);
    requireLeg(f.addPickedZoneToRoute(0, -9));
    f.addSegment(7, 0, "Underworld Networking", who);
    f.addStep(128, 2, false, -1, kNetworkingText, "");
    // Networking sets the pay to 0 where the consul's return adds 25000 to it: payIs replaces the
    // amount, payPlus raises it.
    changeStep(f, {.winBlock = kNetworkingWin, .payIs = 0});
}

void build1307(KVMissionFactory& f)
{
    f.getMission()->setMissionType(1307);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(6);
    f.setForFactionId(2);
    f.getMission()->setMissionTitle("Bloody Secrets");
    f.describeMission("The location of a secret access tunnel into the warden's prison is known. There is a short "
                      "chance to strike and free the prisoner by blade and bullet.",
                      {});
    // The assault is fought in the warden's own zone. The networking leg is added only after the
    // fight's segment is finished, so the tunnel stays tied to this zone.
    requireLeg(f.addStoryContactZoneToRoute(kShadowWarden, 6));
    f.addSegment(1, 0, "Tunnel Assault", kShockTrooper);
    f.addStep(1302, 2, false, 6,
              "A pitched battle of several back-to-back ground engagements: into the prison through the tunnel, and "
              "out again to our ship.",
              "");
    // A win and a loss have separate blocks, and the fight itself pays nothing. The networking
    // step below is set to 0 too, so this rescue brings no money from either step.
    changeStep(f, {.preBlock = kTunnelBlocks.pre, .winBlock = kTunnelBlocks.win, .lossBlock = kTunnelBlocks.loss,
                   .payIs = 0});
    requireLeg(f.addPickedZoneToRoute(0, -9));
    f.addSegment(7, 0, "Underworld Networking", kShockTrooper);
    f.addStep(124, 0, false, 6, kNetworkingText, "");
    changeStep(f, {.winBlock = kNetworkingWin, .payIs = 0});
    // The rescued prisoner travels as a guest without needing a cabin kept free.
    f.getMission()->setRequiresGuest(0);
}

// ---- 2001: the rabble rouser ----

void build2001(KVMissionFactory& f)
{
    f.getMission()->setMissionType(2001);
    f.getMission()->setEndTurn(storyTurn(f) + 260);
    f.setAgainstFactionId(11);
    // The only leg, added before the description because that names the planet. The strike happens
    // where the mission starts.
    requireLeg(f.addStartZoneToRoute());
    f.getMission()->setMissionTitle("Rabble Crusher");
    f.describeMission("The rabble rouser Garro Maddox has become a danger to %s and to the stability of %s. "
                      "Anti-coalition anger may turn into violent unrest unless he is silenced.",
                      {fullName(f), herePlanet(f)});
    f.addSegment(1, 0, "Headquarters Strike", kRabbleRouser);
    f.addStep(2002, 2, false, -1,
              fillMissionText("With the help of %s's security we get into the rouser's headquarters. His thugs will "
                              "resist, and we go in firing.",
                              {displayName(f)}),
              "");
    // payIs fixes the reward at 26000, whatever addStep worked out for the step.
    changeStep(f, {.preBlock = kRouserBlocks.pre, .winBlock = kRouserBlocks.win, .lossBlock = kRouserBlocks.loss,
                   .payIs = 26000});
}

// ---- 2022, 2023, 2024: the evidence prisoner ----

void build2022(KVMissionFactory& f)
{
    f.getMission()->setMissionType(2022);
    // The opponent is the faction the mission is for: the prisoner is moved between zones of one
    // side, and no second faction takes part.
    f.setAgainstFactionId(f.getForFactionId());
    // Written under the mission's own number with a turn 2560 after the present one. This is
    // separate from the mission's end turn, which is computed at the bottom.
    gamedb::setQuestState(*f.getGameDb(), 2022, storyTurn(f) + 2560);
    const std::string who = personLabel("Prisoner", kEvidencePrisoner);
    requireLeg(f.addPickedZoneToRoute(contactFaction(f), -9));
    f.getMission()->setMissionTitle("Prison Camp Plea");
    f.describeMission("%s has cut a deal with %s: he will reveal his evidence against the arbiter if the %s commutes "
                      "his death sentence and moves him out of the brutal prison camp at %s.",
                      {kEvidencePrisoner, displayName(f), f.getContact()->getTitle(), hereZone(f)});
    f.addSegment(4, 0, "Criminal Pact", who);
    f.addStep(204, 2, false, -1,
              fillMissionText("The camp on %s is notorious, yet %s has survived it for decades. We keep him under "
                              "maximum security.",
                              {herePlanet(f), kEvidencePrisoner}),
              "");
    changeStep(f, {.winBlock = kPleaBlocks.pact});
    requireLeg(f.addPickedZoneToRoute(contactFaction(f), -9));
    // Must stand between the second leg and the third: lastRouteZone is the new cell only here.
    // Moved up it would store the camp, moved below the return leg it would store the starting
    // zone, and 2023 and 2024 would look for the prisoner there.
    replaceGameState(f, kPrisonState, f.lastRouteZone()->getId());
    f.addSegment(5, 0, "Second Half of the Bargain", who);
    f.addStep(200, 1, false, -1,
              fillMissionText("Once delivered to his cushier cell on %s, %s will divulge where the hidden evidence "
                              "cache lies.",
                              {herePlanet(f), kEvidencePrisoner}),
              "");
    // Doubles the pay of the delivery, and the report to the contact is doubled as well. The
    // pickup at the camp keeps its plain amount.
    changeStep(f, {.winBlock = kPleaBlocks.bargain, .payTimes = 2.0f});
    // The route closes where it began, as the half-kept bargain has to be reported to the contact
    // in person.
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(1, 0, "Half a Bargain", "");
    f.addStep(2, 0, false, -1,
              fillMissionText("%s has given up some intel, but insists the evidence cannot be retrieved safely without "
                              "him. We must check with %s.",
                              {kEvidencePrisoner, fullName(f)}),
              "");
    changeStep(f, {.winBlock = kPleaBlocks.halfBargain, .payTimes = 2.0f});
    // Kept last so that the factory works it out with all three legs and steps in place. The other
    // bodies that set a fixed number of turns can do so at the top.
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// One step of the evidence run: its segment and its changes.
struct CacheStep {
    // Unlike in the transfers, the segment type, action and the two step flags all vary by row. An
    // empty text is allowed where the builder composes the sentence itself, as it does for the
    // perimeter and the vault.
    int segmentType;
    const char* segmentTitle;
    int action;
    int knows;
    bool pooled;
    const char* text;
    const char* desc;
    int pre;
    int win;
};

// The four steps run in this order, and blocksOf walks them the same way. The two endings, public
// evidence or destruction, are the same for both runs and so are not part of the row.
struct CacheRun {
    int templateId;
    const char* title;
    const char* desc;
    CacheStep prisoner;
    CacheStep search;
    CacheStep perimeter;
    CacheStep vault;
};

constexpr const char* kPerimeterText =
    "Deadly overlapping traps guard an open door. Going around would put the evidence at risk, so we risk the front "
    "door ";
constexpr const char* kVaultText =
    "The bunker's interior is sparse and less hardened than its approach. We can take our time with the vault";

// The first row is the run after a broken promise, with the prisoner left behind under
// interrogation; in the second he comes along. The perimeter and vault texts are empty because
// buildCacheRun puts them together from the shared sentences. A pre of 0 means no block before the
// step.
const CacheRun kCacheRuns[] = {
    {2023, "Bad Blood",
     "%s has broken his promise, and his lies will cost him. %s's interrogation team will get the answers.",
     {1, "Interrogation Watch", 2026, 2, false,
      "The contact's people will get the truth out of him, however long it takes.", "", 2145, 2109},
     {8, "Bunker Seek", 17, 0, true,
      "The bunker is hidden somewhere in %s on %s. The prisoner never gave exact coordinates, so we must search "
      "thoroughly.",
      "Clues point us to the cache", 0, 2129},
     {1, "Outer Perimeter", 2028, 0, true, "", "", 2136, 2134},
     {2, "Inner Defenses", 2030, 0, false, "", "", 2139, 2140}},
    {2024, "Ends Over Means",
     "%s holds the leverage for now. %s's deal stands: we escort him as a prisoner to the cache, where the %s "
     "expects him to help disable its security.",
     {4, "Prisoner Shuttle", 204, 2, false,
      "Only the prisoner knows where we go once we pick him up on %s. Keep him under heavy guard.", "", 0, 2108},
     {1, "Close Enough?", 17, 0, false,
      "The prisoner was last in %s years ago. With his help we land near the bunker, but finding the entrance needs "
      "survey work.",
      "The survey team finds the entrance", 0, 2128},
     {1, "Outer Perimeter", 2027, 0, true, "", "", 2135, 2133},
     {2, "Inner Defenses", 2029, 0, true, "", "", 2142, 2143}},
};

// The segment must be added first, since the step goes into the current segment and changeStep
// then alters the current step. The caller passes text already filled, because the placeholders
// differ from step to step.
void addCacheStep(KVMissionFactory& f, const CacheStep& plan, const std::string& segmentDesc, const std::string& text)
{
    f.addSegment(plan.segmentType, 0, plan.segmentTitle, segmentDesc);
    f.addStep(plan.action, plan.knows, plan.pooled, -1, text, plan.desc);
    changeStep(f, {.preBlock = plan.pre, .winBlock = plan.win});
}

void buildCacheRun(KVMissionFactory& f, const CacheRun& plan)
{
    // Every difference between the two runs that the table cannot hold hangs on this flag: the
    // value lists, the search count, the ending of two sentences and the factions of the final
    // step.
    const bool broken = plan.templateId == 2023;
    f.getMission()->setMissionType(plan.templateId);
    f.getMission()->setEndTurn(storyTurn(f) + 1040);
    f.setAgainstFactionId(f.getForFactionId());
    const std::string who = personLabel("Prisoner", kEvidencePrisoner);
    // Names the item in the vault and in the ending. From the vault on the segments show the cube,
    // before that the prisoner.
    const std::string cube = std::string(kCacheOwner) + "'s data cube";
    requireLeg(f.addPickedZoneToRoute(contactFaction(f), -9));
    f.getMission()->setMissionTitle(plan.title);
    f.describeMission(plan.desc, broken ? std::vector<std::string>{kEvidencePrisoner, displayName(f)}
                                        : std::vector<std::string>{kEvidencePrisoner, displayName(f),
                                                                   f.getContact()->getTitle()});
    // Leads to the cell that build2022 stored. The faction goes along for the case where no
    // remembered zone can be used and one has to be picked.
    appendZoneOrPick(f, rememberedZoneId(f, kPrisonState), f.getAgainstFactionId());
    // The interrogation text has no placeholder and is used as it stands. The shuttle text names
    // the planet, which is why the prison leg must already be on the route.
    addCacheStep(f, plan.prisoner, who,
                 broken ? plan.prisoner.text : fillMissionText(plan.prisoner.text, {herePlanet(f)}));
    // Search, perimeter and vault all take place in this one zone; no further leg is added until
    // the cube is taken.
    requireLeg(f.addPickedZoneToRoute(0, 9));
    // Stored before any other leg is added, while lastRouteZone is still the bunker's zone.
    replaceGameState(f, kBunkerState, f.lastRouteZone()->getId());
    addCacheStep(f, plan.search, who,
                 broken ? fillMissionText(plan.search.text, {hereZone(f), herePlanet(f)})
                        : fillMissionText(plan.search.text, {hereZone(f)}));
    // Without the prisoner's help the search has to succeed three times. The count applies to the
    // current segment, so it must be set before the perimeter opens the next one.
    if (broken) {
        f.countSegment(3);
    }
    // The shared sentence ends in a space so that either half can be joined to it. The vault text
    // ends without a full stop, and the joined part brings it: "." alone or the clause about the
    // prisoner.
    addCacheStep(f, plan.perimeter, who,
                 std::string(kPerimeterText) +
                     (broken ? "with the prisoner's intel alone." : "trusting the prisoner we brought."));
    addCacheStep(f, plan.vault, cube, std::string(kVaultText) + (broken ? "." : ", with the prisoner's guidance."));
    // A single segment holds both endings. Each is a step behind a leg of its own, so the player
    // can take the cube to the advocate or to the arbiter.
    f.addSegment(3, 0, "Demon in a Bottle", cube);
    requireLeg(f.addStoryContactZoneToRoute(kEvidenceAdvocate, 4));
    f.addStep(2040, 0, false, -1,
              "The evidence is conclusive. It must be made public to protect the coalition and every trader of the "
              "galaxy.",
              "");
    // Going public adds 150000 to the step's pay. Handing the cube over for destruction below
    // changes the block but not the pay.
    changeStep(f, {.winBlock = kEvidencePublicWin, .payPlus = 150000});
    requireLeg(f.addStoryContactZoneToRoute(kArbiterContact, 1));
    // After the broken promise this step is set against faction 4, the one the advocate's leg was
    // asked for. In the other run it gets -1, like the steps before it.
    f.addStep(2039, 0, false, broken ? 4 : -1,
              "Or the cube goes to the arbiter for destruction: in other hands it would end the arbiter's career.", "");
    if (broken) {
        // getStep gives the step just added, so this has to happen before anything else is added.
        f.getStep()->setForFactionId(12);
    }
    changeStep(f, {.winBlock = kEvidenceDestroyedWin});
}

void build2023(KVMissionFactory& f) { buildCacheRun(f, kCacheRuns[0]); }
void build2024(KVMissionFactory& f) { buildCacheRun(f, kCacheRuns[1]); }

// ---- 2210 to 2213: the pit-fighting championship ----

struct Bout {
    // A bout is two steps: the fight in the arena and the return for the purse. The prize belongs
    // to the return, so winning in the pit pays nothing until the team is back.
    int templateId;
    const char* title;
    const char* desc;
    const char* arenaSegment;
    const char* arenaText;
    int arenaPre;
    int arenaWin;
    int arenaLoss;
    const char* returnSegment;
    int returnAction;
    const char* returnText;
    int prize;
    int returnWin;
};

constexpr const char* kArenaRule =
    "Pit fighting is an illegal underground sport even during a festival: %s security must not learn of our combat "
    "team's trip to the arena. Once there, we fight.";

// Template ids, blocks and actions are separate kinds of number that overlap here: 2210 is the
// first bout and also the block for winning it, and 2231 is the return action of three rows and
// the last row's block. The arena texts start with a space because they are joined to kArenaRule.
// Prizes climb from 65000 to 160000, and only the opening bout has a block before the fight.
constexpr Bout kBouts[] = {
    {2210, "First Blood",
     "A raucous festival has begun at %s. %s sent word that we fight for her in the pits.", "Real Savagery",
     " The pits of %s draw the worst and the best of the underworld.", 2223, 2210, 2211, "Prize Fighter Returns", 2231,
     "%s is eager for the grisly details, and riskier bouts are still to come.", 65000, 2218},
    {2211, "Second Blooding", "A roaring festival has kicked off at %s. We are known as %s's combat team now.",
     "Blood in the Arena", " The second bout of the championship awaits.", 0, 2212, 2213, "Returning Champions", 2231,
     "%s is holding our prize purse after the second win.", 80000, 2219},
    {2212, "Semi-Finals Bout",
     "The festival has taken over the spice halls of %s. A blooded arena awaits us as %s's chosen combatants.",
     "High Stakes Pit", " The semi-finals are the bloodiest bout yet.", 0, 2214, 2215, "Champions Rising", 2231,
     "%s waits with the prize purse before the final.", 110000, 2220},
    {2213, "Bloodsport Champions",
     "The immense festival at %s is a fitting end to the championship. One final fight for %s, as the combat team "
     "now famous for three victories.",
     "Final Blood", " The final of the championship is ours to win.", 0, 2216, 2217, "Badge of Honor", 2232,
     "We return to our patron as true champions, with a badge of honor in the underworld.", 160000, 2231},
};

// Builds the mission and also changes the world at once: it writes a festival, removes the zone's
// economy rows and schedules a block. Building a bout is therefore not a dry run. These writes
// come after both legs have been required.
void buildBout(KVMissionFactory& f, const Bout& plan)
{
    f.getMission()->setMissionType(plan.templateId);
    f.setAgainstFactionId(f.getForFactionId());
    // The die chooses which of nine factions hosts the arena, so successive bouts usually move
    // between factions.
    requireLeg(f.addPickedZoneToRoute(rollDie(9), -9));
    // Kept in a variable because the return leg changes what lastRouteZone gives. The festival
    // written further down must land on the arena, not on the starting zone.
    KVEMapZoneModel* arena = f.lastRouteZone();
    const std::string arenaFaction = factionShortName(arena->getFactionId());
    f.getMission()->setMissionTitle(plan.title);
    f.describeMission(plan.desc, {arena->getName(), displayName(f)});
    f.addSegment(1, 0, plan.arenaSegment, "");
    // The values follow the joined text: the faction for the rule's placeholder, then the planet
    // for the bout's own sentence. Only the first bout's sentence has a place for the planet.
    f.addStep(2214, 2, false, -1,
              fillMissionText(std::string(kArenaRule) + plan.arenaText, {arenaFaction, arena->getPlanetName()}), "");
    changeStep(f, {.preBlock = plan.arenaPre, .winBlock = plan.arenaWin, .lossBlock = plan.arenaLoss, .payIs = 0});
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(1, 0, plan.returnSegment, "");
    // The final's text has no placeholder for the patron and is taken as it is; the other three
    // name the contact.
    f.addStep(plan.returnAction, 0, false, -1,
              plan.templateId == 2213 ? std::string(plan.returnText) : fillMissionText(plan.returnText, {fullName(f)}),
              "");
    changeStep(f, {.winBlock = plan.returnWin, .payIs = plan.prize});

    CCGGameDb* db = f.getGameDb();
    const int turn = storyTurn(f);
    // An earlier rumor on the zone is removed first, so the festival does not stand beside it. The
    // lookup can answer with null or with a model whose id is -1, and both mean there is nothing
    // to delete.
    KVERumorZoneModel* old = gamedb::readRumorZoneByZone(*db, arena->getId());
    if (old != nullptr && old->getId() != -1) {
        gamedb::deleteRumorZone(*db, old->getId());
    }
    KVERumorZoneModel* festival = KVERumorZoneModel::create();
    festival->setMapZoneId(arena->getId());
    festival->setRumorType(kFestivalRumor);
    festival->setTurnStarted(turn);
    // The festival lasts 2080 turns plus the die: a roll of 1 gives 2081 and a roll of 800 gives
    // 2880. The model keeps the result, and the lines below read it from there instead of rolling
    // again.
    festival->setTurnEnding(turn + 2080 + rollDie(800));
    festival->setCharacterKnows(1);
    gamedb::insertRumorZone(*db, festival);
    // Drops the economy rows of the arena's zone, so prices from before the festival do not carry
    // on into it.
    gamedb::deleteGameZoneEconByMapZone(*db, arena->getId());
    // The end block and the mission's end turn both use the festival's last turn. They have to
    // stay equal, or the mission could outlive the festival it is set in.
    scheduleZoneBlock(f, -1, kFestivalEndBlock, festival->getTurnEnding());
    f.getMission()->setEndTurn(festival->getTurnEnding());
}

void build2210(KVMissionFactory& f) { buildBout(f, kBouts[0]); }
void build2211(KVMissionFactory& f) { buildBout(f, kBouts[1]); }
void build2212(KVMissionFactory& f) { buildBout(f, kBouts[2]); }
void build2213(KVMissionFactory& f) { buildBout(f, kBouts[3]); }

// Every id here also needs an entry in underworldStoryRefs, either in its written list or through
// one of the plan tables. The two lists are kept by hand and cover the same 22 ids.
const KVScriptedTemplate kTemplates[] = {
    {900, build900},   {901, build901},   {902, build902},   {1100, build1100}, {1101, build1101},
    {1200, build1200}, {1201, build1201}, {1300, build1300}, {1301, build1301}, {1304, build1304},
    {1305, build1305}, {1306, build1306}, {1307, build1307}, {2001, build2001}, {2022, build2022},
    {2023, build2023}, {2024, build2024}, {2082, build2082}, {2210, build2210}, {2211, build2211},
    {2212, build2212}, {2213, build2213},
};

// Copies the six block numbers as they are, zeros and repeats included: 1305 gives 0, 0, 375, 0,
// 374, 375. The caller removes the zeros, while the repeated loss block stays.
std::vector<int> blocksOf(const BlockedPay& first, const BlockedPay& second)
{
    return {first.pre, first.win, first.loss, second.pre, second.win, second.loss};
}

// Takes the before and win blocks of the four steps, then the two endings that buildCacheRun adds
// outside the table. Cache steps have no loss block, so there is none to collect.
std::vector<int> blocksOf(const CacheRun& run)
{
    std::vector<int> blocks;
    for (const CacheStep* step : {&run.prisoner, &run.search, &run.perimeter, &run.vault}) {
        blocks.push_back(step->pre);
        blocks.push_back(step->win);
    }
    blocks.push_back(kEvidencePublicWin);
    blocks.push_back(kEvidenceDestroyedWin);
    return blocks;
}

}  // namespace scriptedunderworld

// The span points into a table with static storage, so callers may hold on to it for the whole run
// of the program.
std::span<const KVScriptedTemplate> underworldTemplates()
{
    return scriptedunderworld::kTemplates;
}

// Tells which story rows the templates rely on, by kind: blocks first, then contacts, zones and
// rumors. It uses the same constants and tables as the bodies, so a changed number shows up here
// by itself, but a block newly added to a body does not.
std::span<const KVScriptedStoryRefs> underworldStoryRefs()
{
    using namespace scriptedunderworld;
    // Built on the first call and kept from then on. The span returned below refers to this
    // vector, so it must stay static; a local one would leave callers with a dangling view.
    static const std::vector<KVScriptedStoryRefs> refs = [] {
        std::vector<KVScriptedStoryRefs> all = {
            {900, {kEconomicBlock}},
            {901, {kEconomicBlock}},
            {1100, {kHunterBlocks.lackeyLoss, kHunterBlocks.finalPre}},
            {1101, {kSettlementPre}, {kWarrantPrince}},
            {1200, {kRelicBlocks.sweepWin, kRelicBlocks.confrontPre, kRelicBlocks.confrontLoss,
                    kRelicBlocks.confrontWin},
             {}, {kRelicZone}},
            {1201, {kHeritageBlocks.expeditionWin, kHeritageBlocks.infestationPre, kHeritageBlocks.infestationWin,
                    kHeritageBlocks.infestationLoss},
             {}, {kHeritageZone}},
            {1304, {kConsulHomeWin}, {kShadowWarden}, {kConsulHome}},
            {1306, {kNetworkingWin}},
            {1307, {kTunnelBlocks.pre, kTunnelBlocks.win, kTunnelBlocks.loss, kNetworkingWin}, {kShadowWarden}},
            {2001, {kRouserBlocks.pre, kRouserBlocks.win, kRouserBlocks.loss}},
            {2022, {kPleaBlocks.pact, kPleaBlocks.bargain, kPleaBlocks.halfBargain}},
        };
        // The plan tables are walked here instead of being written out again, so a new stockpile,
        // transfer, cache run or bout is reported without touching this function.
        for (const Stockpile& plan : kStockpiles) {
            all.push_back({plan.templateId, {plan.winBlock}});
        }
        for (const ShadowTransfer& plan : kShadowTransfers) {
            all.push_back({plan.templateId, blocksOf(plan.first, plan.second)});
        }
        for (const CacheRun& run : kCacheRuns) {
            all.push_back({run.templateId, blocksOf(run), {kEvidenceAdvocate, kArbiterContact}});
        }
        // The end-of-festival block and the rumor type come from buildBout and are in no row, so
        // they are added by hand. The two empty braces skip contacts and zones to reach the
        // rumors.
        for (const Bout& bout : kBouts) {
            all.push_back({bout.templateId, {bout.arenaPre, bout.arenaWin, bout.arenaLoss, bout.returnWin,
                                             kFestivalEndBlock},
                           {}, {}, {kFestivalRumor}});
        }
        // Steps without a block of their kind leave 0 in the tables.
        for (KVScriptedStoryRefs& entry : all) {
            // Without this a 0 would be reported as a block the story needs, for instance the
            // missing arena block of 2211. The loop takes the entries by reference so that the
            // stored lists themselves are trimmed.
            std::erase(entry.blocks, 0);
        }
        return all;
    }();
    return refs;
}
