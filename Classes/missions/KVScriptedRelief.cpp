// Relief deliveries to an orbital operation's zone, the crimson pox story of
// the Zodavaz doctor, the duvori hunts and the defence of shipping against
// the Voveruzi pirates.
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionText.h"
#include "missions/KVScriptedStory.h"
#include "missions/KVScriptedTemplates.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVZoneTexts.h"
#include "storyengine/KVTurnStoryHost.h"

namespace scriptedrelief {

// The Zodavaz doctor of the crimson pox story.
constexpr int kDoctor = 8007;
// Used once, when the contact is created. Mission texts read the name back from the stored contact
// through doctorName, so a change here does not rename a doctor who already exists in a game.
constexpr const char* kDoctorName = "Orrin Hask";
constexpr int kDoctorKind = 19;
// Stored on the new contact as a mission goal id, together with goal type 4.
constexpr int kDoctorGoal = 8014;
// The doctor gets these three plus one trait derived from the contact's faction. reliefStoryRefs
// lists them by index, so a fourth entry would have to be added there and in meetDoctor too.
constexpr int kDoctorTraits[] = {35, 33, 50};
// Scheduled on the doctor as a contact, whereas kBlockPoxWord is scheduled on the doctor's home
// zone. Both happen once, at the first meeting.
constexpr int kBlockDoctorMet = 8025;
constexpr int kBlockPoxWord = 8054;
// Set as the win block of the last step in 643, 644, 645 and 650, the missions that end with a
// delivery to the doctor.
constexpr int kBlockDoctorThanks = 8034;
// Rumours: the first infections and the outbreak of a zone, the Voveruzi
// raids of a quadrant.
constexpr int kRumorFirstInfections = 15;
// Second choice in build651, tried when no zone with the first infections can be routed.
constexpr int kRumorOutbreak = 16;
constexpr int kRumorVoveruzi = 7;
// Serves as a faction id: the hunts pass it to setAgainstFactionId and to their fighting steps.
constexpr int kDuvori = 51;

std::string fullName(KVMissionFactory& f) { return f.getContact()->getFullName(); }
int contactFaction(KVMissionFactory& f) { return f.getContact()->getFactionId(); }

// Expects the doctor to be stored already, as the result is used directly. build650 meets that
// condition by calling meetDoctor first.
std::string doctorName(KVMissionFactory& f)
{
    return gamedb::readGameContactByStoryId(*f.getGameDb(), kDoctor)->getDisplayName();
}

// ---- 630, 631: deliveries to the zone an orbital operation chose ----

// One amount: a half-to-full roll and a die roll, in the order given, plus 10.
struct AmountDraw {
    // Decides which kind of roll comes first, not just how the numbers are read. With {false, 20,
    // 10} the die of 20 is rolled first and the half-to-full roll of 10 second.
    bool halfFirst;
    int first;
    int second;
};

// A delivery mission as data. goods and amounts are parallel: one index picks the good and the
// rolls for its quantity, so the two lists must be edited together.
struct ReliefDelivery {
    int goods[5];
    AmountDraw amounts[5];
    const char* segment;
    // True puts the mission's opposing faction on the step, which buildReliefDelivery has set to
    // the contact's faction; false puts -1 there.
    bool againstOpposing;
    int fee;
    const char* desc;
    // The end of the step's last sentence. It is joined to the format string before the values are
    // filled in, so a percent sign here would be read as a placeholder.
    const char* arrival;
};

// buildReliefDelivery recognises this plan by its address when it picks the title. It has to be
// passed by reference; a copy would be titled "Disaster Relief".
const ReliefDelivery kHighYield = {
    {40, 18, 24, 44, 46},
    {{true, 10, 10}, {true, 40, 10}, {true, 30, 10}, {true, 8, 6}, {true, 8, 6}},
    "Construction Needs",
    true,
    100000,
    "The construction under way at %s devours every shipment that reaches it. %s hopes to win the favour of the "
    "local faction by replenishing its stock of %s, and pays handsomely for the service.",
    "the much-needed delivery.",
};

const ReliefDelivery kDisasterRelief = {
    {22, 21, 27, 37, 43},
    {{true, 30, 10}, {true, 30, 10}, {true, 30, 10}, {true, 10, 10}, {false, 20, 10}},
    "Life-Saving Delivery",
    false,
    80000,
    "Disaster has left %s short of everything. %s hopes to win the favour of the local faction with a critical "
    "delivery of %s before the survivors run out of time.",
    "the scheduled delivery.",
};

// The two rolls stand in separate statements because C++ does not fix the order in which the
// operands of a sum are evaluated, and the order decides which roll takes which random number. For
// {true, 40, 10} the result lies between 20 + 10 + 1 = 31 and 40 + 10 + 10 = 60.
int drawAmount(const AmountDraw& draw)
{
    const int first = draw.halfFirst ? rollHalfToFull(draw.first) : rollDie(draw.first);
    const int second = draw.halfFirst ? rollDie(draw.second) : rollHalfToFull(draw.second);
    return first + 10 + second;
}

// Shared body of 630 and 631. It fixes the zone, draws a good with its amount, prices the load and
// writes a single procurement step. Both templates store mission type 630; the plan supplies the
// differences in title, text, goods and fee.
void buildReliefDelivery(KVMissionFactory& f, const ReliefDelivery& plan)
{
    f.getMission()->setMissionType(630);
    f.setAgainstFactionId(contactFaction(f));
    // Uses the target zone already set on the factory and falls back on a picked one, so the texts
    // below have a place to name.
    appendZoneOrPick(f, f.getTargetZoneId(), f.getForFactionId());
    // rollDie counts from 1, hence the minus one: a roll of 5 becomes index 4, the last good. The
    // same index has to be used for the amounts.
    const int roll = rollDie(5) - 1;
    const int good = plan.goods[roll];
    const int amount = drawAmount(plan.amounts[roll]);
    // The load's base value, unit price times units, is what gets scaled by 2.5. With a unit price
    // of 100 and 40 units, 4000 goes into scaledPayment.
    const int bonus = scaledPayment(resourceBasePrice(good) * amount, 2.5f);
    const std::string supplier = missionSupplierText(f.getGameDb(), good);
    const std::string goods = resourceName(good);
    f.getMission()->setMissionTitle(&plan == &kHighYield ? "High-Yield Delivery" : "Disaster Relief");
    f.describeMission(plan.desc, {hereZone(f), fullName(f), goods});
    f.addSegment(8, 0, plan.segment, goods);
    // The amount is passed as text although its placeholder is %d, since the value list holds
    // strings. The supplier phrase is followed directly by a new sentence, so the phrase has to
    // bring its own full stop.
    f.addStep(31, 2, false, plan.againstOpposing ? f.getAgainstFactionId() : -1,
              fillMissionText(std::string("We must procure the %d units of %s, which are %s We must find them at a "
                                          "reasonable price to best profit from this mission. %s's agents will be "
                                          "waiting here on %s to receive ") +
                                  plan.arrival,
                              {std::to_string(amount), goods, supplier, fullName(f), hereZone(f)}),
              "");
    f.countSegment(amount);
    // changeStep names no step, so it belongs right after the addStep it adjusts. The pay is the
    // plan's fixed fee plus the bonus for the load: a bonus of 9000 on disaster relief adds 89000.
    changeStep(f, {.altId = good, .payPlus = plan.fee + bonus});
    f.getMission()->setEndTurn(f.computeEndTurn());
}

void build630(KVMissionFactory& f) { buildReliefDelivery(f, kHighYield); }
void build631(KVMissionFactory& f) { buildReliefDelivery(f, kDisasterRelief); }

// ---- 643 to 651: the crimson pox ----

KVEMapZoneModel* doctorHome(KVMissionFactory& f, int faction)
{
    // Looks for a home in widening circles: first a zone of the contact's faction within distance
    // 4, then up to 40 tries with a random faction from 1 to 9 within distance 6. Both a null zone
    // and one with id -1 count as not found.
    CCGGameDb* db = f.getGameDb();
    KVEMapQuadrantModel* quadrant = f.getHost()->getCurrentQuadrant();
    // Without a current quadrant the search still runs, with -1 in place of an id.
    const int quadrantId = quadrant != nullptr ? quadrant->getId() : -1;
    KVEMapZoneModel* zone = gamedb::readMapZoneRandomByFactionDistance(*db, quadrantId, faction, 4, -9);
    // Any faction of the nine will do once the contact's own has no zone near.
    for (int tries = 0; (zone == nullptr || zone->getId() == -1) && tries < 40; ++tries) {
        zone = gamedb::readMapZoneRandomByFactionDistance(*db, quadrantId, rollDie(9), 6, -9);
    }
    // Ends the build when all tries fail. meetDoctor calls this before it inserts the contact, so
    // no doctor without a home is left in the database.
    if (zone == nullptr || zone->getId() == -1) {
        throw std::runtime_error("no zone near the ship for the Zodavaz doctor");
    }
    return zone;
}

// Creates the doctor once per game. A lookup result other than 0 means the contact exists, and the
// function returns without touching home, traits or blocks, so it can be called at the start of
// every build.
void meetDoctor(KVMissionFactory& f)
{
    if (gamedb::lookupGameContactByStoryId(*f.getGameDb(), kDoctor) != 0) {
        return;
    }
    const int faction = contactFaction(f);
    KVEGameContactModel* doctor = KVEGameContactModel::create();
    doctor->setContactId(kDoctorKind);
    doctor->setCreatedTurn(storyTurn(f));
    doctor->setContactRep(2);
    doctor->setCharacterKnows(1);
    doctor->addInfluence(60);
    doctor->setFactionId(faction);
    doctor->setDisplayName(kDoctorName);
    doctor->setFaceId(kDoctor);
    doctor->setStoryContactId(kDoctor);
    doctor->setMissionGoalId(kDoctorGoal);
    doctor->setMissionGoalType(4);
    // The home is found before anything is inserted, because the search can throw.
    KVEMapZoneModel* home = doctorHome(f, faction);
    doctor->setMapZoneId(home->getId());
    // The trait is the faction's number plus one, wrapped at nine: faction 3 gives trait 4,
    // faction 9 gives 10 and so falls back to 1. Anything above 9 ends at 1 too. This is why
    // reliefStoryRefs lists all of 1 to 9 for template 650.
    const int factionTrait = faction + 1 > 9 ? 1 : faction + 1;
    const int id = insertStoryContact(f, doctor, {kDoctorTraits[0], kDoctorTraits[1], kDoctorTraits[2], factionTrait},
                                      factionTrait);
    // Needs the id returned by the insert, so the scheduling cannot move up. The second block goes
    // to the home zone rather than to the doctor.
    scheduleContactBlock(f, id, kBlockDoctorMet, -1);
    scheduleZoneBlock(f, home->getId(), kBlockPoxWord, -1);
}

// Builds 650, the mission that brings the doctor into the story. meetDoctor must run before
// doctorName and before the route to the doctor's zone, since both look the contact up by its
// story id.
void build650(KVMissionFactory& f)
{
    meetDoctor(f);
    const std::string doctor = doctorName(f);
    f.setAgainstFactionId(f.getForFactionId());
    f.getMission()->setMissionType(650);
    const std::string title = f.pickWord(12, 0, 0);
    const std::string prisoner = randomXenoName(contactFaction(f));
    const char* him = coinFlip() ? "her" : "him";
    const std::string who = personLabel(title, prisoner);
    // The prison camp's zone has to be on the route before the description and the first step are
    // written, as both name it through hereZone.
    requireLeg(f.addPickedZoneToRoute(contactFaction(f), -9));
    f.getMission()->setMissionTitle("Ironic Immunity");
    f.describeMission("Word has come from the prison camp at %s: %s, a killer of some renown, caught the crimson pox "
                      "and lived. Dr. %s believes the survivor's blood holds the key to the Zodavaz effort and wants "
                      "the prisoner delivered to the labs.",
                      {hereZone(f), prisoner, doctor});
    f.addSegment(4, 0, "Criminal Extradition", who);
    f.addStep(8019, 2, false, -1,
              fillMissionText("The convicted Radev revolutionary is held in isolated confinement at %s. We must carry "
                              "%s in chains to our ship's cells.",
                              {hereZone(f), him}),
              "");
    // Moves the route on to the doctor. Steps added before this line belong to the prison, those
    // after it to the labs.
    requireLeg(f.addStoryContactZoneToRoute(kDoctor, contactFaction(f)));
    f.addSegment(5, 0, "Revolutionary Patient", who);
    f.addStep(8020, 1, false, -1,
              fillMissionText("However valuable to medicine, %s is a liability and must be delivered in chains to "
                              "Dr. %s. Radev compatriots may well try a rescue along the way.",
                              {prisoner, doctor}),
              "");
    changeStep(f, {.winBlock = kBlockDoctorThanks});
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// Who or what the doctor's courier carries.
struct PoxCargo {
    std::string segmentDesc;
    std::vector<std::string> descValues;
    std::vector<std::string> pickupValues;
    std::vector<std::string> deliveryValues;
};

// A courier run as data: one pickup and one delivery. The texts hold bare %s placeholders that
// buildPoxCourier fills by position, so rewording a text with its names in another order means
// reordering the matching value list there.
struct PoxCourier {
    int templateId;
    const char* title;
    // Chooses whose zone the pickup is in: true takes the faction the mission is for, false the
    // contact's own. The plague corpse alone uses true.
    bool pickupForMission;
    const char* desc;
    int pickupSegment;
    const char* pickupTitle;
    int pickupAction;
    bool pickupPooled;
    const char* pickupText;
    int deliverySegment;
    const char* deliveryTitle;
    int deliveryAction;
    const char* deliveryText;
};

// build643, build644 and build645 take their plans by position 0, 1 and 2, so the order of the
// entries must stay as it is.
constexpr PoxCourier kPoxCouriers[] = {
    {643, "Prison Immunity", false,
     "%s must secure medical transport for a dangerous prisoner: %s survived the crimson pox behind bars, and the "
     "Zodavaz doctors want to learn how.",
     4, "Careful Extradition", 204, false,
     "The %s %s is held in isolated confinement on %s. We must carry %s in chains to our ship's cells.", 5,
     "Survivor in Chains", 200,
     "Even as a valuable medical specimen, %s is still dangerous and must be delivered to Dr. %s's labs in chains."},
    {644, "Pox Jumper", false,
     "The venerable %s %s survived the crimson pox without any treatment, through %s rounds of fever. %s has agreed "
     "to travel to the Zodavaz hospitals so the doctors may study the recovery.",
     6, "Infected On Board", 120, false,
     "The good %s is still contagious and needs to be moved quickly onto the facilities on our ship.", 7,
     "For Science", 124, "%s is waiting eagerly to meet the %s and begin the biological research."},
    {645, "Plague Corpse", true,
     "%s has arranged the transport of a %s that may hold clues to the origin of the crimson pox. Local %s security "
     "would destroy it on sight, so it must leave %s unseen.",
     2, "Silent Retrieval", 101, true,
     "An academic doctor holds the %s on %s. We must sneak it past %s security and onto our ship.", 3, "Pox'd Box",
     104, "Once we land on %s, we carry the %s straight to Dr. %s's lab. Local security there will not intervene."},
};

// Shared body of 643, 644 and 645. It works in three passes: draw the person or package, write the
// pickup at the first zone, then route to the doctor and write the delivery. Each pass branches on
// the template id, with the last branch standing for 645.
void buildPoxCourier(KVMissionFactory& f, const PoxCourier& plan)
{
    f.getMission()->setMissionType(plan.templateId);
    f.setAgainstFactionId(f.getForFactionId());
    std::string person;
    std::string title;
    std::string package;
    std::string rounds;
    std::string doctor;
    const char* him = "him";
    // Draws just what the chosen plan needs and leaves the other strings empty. That emptiness is
    // used below to tell a person from a package.
    if (plan.templateId == 643) {
        title = f.pickWord(12, 0, 0);
        person = randomXenoName(contactFaction(f));
        him = coinFlip() ? "her" : "him";
    } else if (plan.templateId == 644) {
        title = f.pickWord(4, 0, 0);
        person = randomXenoName(contactFaction(f));
        static const char* const kRounds[] = {"two", "four", "seven"};
        // The die gives 1 to 3, so a roll of 2 reads entry 1, "four". Changing the list's length
        // means changing the die as well.
        rounds = kRounds[rollDie(3) - 1];
    } else {
        static const char* const kPackages[] = {"Sealed Remains", "Biorepository Sample", "Sealed Tissue Sample",
                                                "Sealed Coffin"};
        package = kPackages[rollDie(4) - 1];
        doctor = doctorName(f);
    }
    // An empty package means a living passenger, labelled by title and name. The same label goes
    // on the pickup and the delivery, so both segments speak of one cargo.
    const std::string segmentDesc = package.empty() ? personLabel(title, person) : package;
    requireLeg(f.addPickedZoneToRoute(plan.pickupForMission ? f.getForFactionId() : contactFaction(f), -9));
    f.getMission()->setMissionTitle(plan.title);
    std::vector<std::string> descValues;
    std::vector<std::string> pickupValues;
    if (plan.templateId == 643) {
        // Values follow the placeholders of the plan's text from left to right. They are gathered
        // after the pickup leg has been added because some of them name the planet.
        descValues = {fullName(f), person};
        pickupValues = {title, person, herePlanet(f), him};
    } else if (plan.templateId == 644) {
        // The name stands twice because the description mentions the patient twice, with the
        // rounds of fever in between.
        descValues = {title, person, rounds, person};
        pickupValues = {title};
    } else {
        descValues = {fullName(f), package, factionName(contactFaction(f)), herePlanet(f)};
        pickupValues = {package, herePlanet(f), factionName(f.getForFactionId())};
    }
    f.describeMission(plan.desc, descValues);
    f.addSegment(plan.pickupSegment, 0, plan.pickupTitle, segmentDesc);
    f.addStep(plan.pickupAction, 2, plan.pickupPooled, -1, fillMissionText(plan.pickupText, pickupValues), "");
    // From here hereZone and herePlanet speak of the doctor's location. The pickup texts are
    // already filled by now, and the delivery values are deliberately gathered after this line.
    requireLeg(f.addStoryContactZoneToRoute(kDoctor, contactFaction(f)));
    std::vector<std::string> deliveryValues;
    if (plan.templateId == 643) {
        deliveryValues = {person, doctorName(f)};
    } else if (plan.templateId == 644) {
        deliveryValues = {fullName(f), title};
    } else {
        deliveryValues = {hereZone(f), package, doctor};
    }
    f.addSegment(plan.deliverySegment, 0, plan.deliveryTitle, segmentDesc);
    f.addStep(plan.deliveryAction, 1, false, -1, fillMissionText(plan.deliveryText, deliveryValues), "");
    changeStep(f, {.winBlock = kBlockDoctorThanks});
    f.getMission()->setEndTurn(f.computeEndTurn());
}

void build643(KVMissionFactory& f) { buildPoxCourier(f, kPoxCouriers[0]); }
void build644(KVMissionFactory& f) { buildPoxCourier(f, kPoxCouriers[1]); }
void build645(KVMissionFactory& f) { buildPoxCourier(f, kPoxCouriers[2]); }

// Builds 646, a survey in the wilds and a return trip. The order is driven by the words: the zone
// gives the planet, the planet's type gives the terrain, and the terrain goes into title,
// description and steps.
void build646(KVMissionFactory& f)
{
    f.getMission()->setMissionType(646);
    f.setAgainstFactionId(f.getForFactionId());
    const std::string flora = f.pickWord(18, 0, 0);
    const std::string rarity = f.pickWord(17, 0, 0);
    requireLeg(f.addPickedZoneToRoute(0, 9));
    // Reads the planet of the zone just added, so the leg must come first. The type selects both
    // the terrain word and the planet's description in the text.
    const int planetType = gamedb::readMapPlanetById(*f.getGameDb(), f.lastRouteZone()->getPlanetId())->getType();
    const std::string terrain = f.pickWord(20, planetType, 0);
    std::string capital = terrain;
    // Guards against an empty word, which has no first letter to change. A terrain of "marsh"
    // gives the title "Seeking the Marsh Flora", while the running text keeps the lower-case form.
    if (!capital.empty()) {
        // toupper is defined for unsigned char values and EOF alone, so a letter outside ASCII
        // held in a signed char must be converted before the call.
        capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    }
    const std::string habitat = personLabel(terrain, flora);
    f.getMission()->setMissionTitle(fillMissionText("Seeking the %s Flora", {capital}));
    f.describeMission("%s has heard of a flora in the %s of the %s %s: %s %s that may slow the spread of the "
                      "crimson pox. We must explore the wilderness until we have gathered enough of it for %s's "
                      "experiments.",
                      {fullName(f), terrain, planetTypeName(planetType), herePlanet(f), rarity, flora,
                       f.getContact()->getDisplayName()});
    f.addSegment(2, 0, "Experimental Sample", habitat);
    f.addStep(17, 2, true, -1,
              fillMissionText("We must painstakingly survey the surface, focusing our efforts on the %s until we "
                              "gather enough samples of the %s.",
                              {terrain, flora}),
              fillMissionText("While surveying the surface, we discover %s", {flora}));
    // The samples go back to where the mission began, not to the doctor's zone; the delivery text
    // accordingly names the contact.
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(3, 0, "Hopefully Delivery", habitat);
    f.addStep(104, 1, false, -1,
              fillMissionText("The samples of %s %s will not keep for long. We must deliver them to %s without delay.",
                              {rarity, flora, fullName(f)}),
              "");
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// Builds 647, a patrol followed by a confrontation in the same zone. Both segments carry the
// pirate's label, and no second leg is added between them.
void build647(KVMissionFactory& f)
{
    f.getMission()->setMissionType(647);
    f.setAgainstFactionId(0);
    const std::string pirate = randomXenoName(0);
    const std::string who = personLabel(missionProfessionName(2), pirate);
    const char* him = coinFlip() ? "her" : "him";
    // Two flips in a row give uneven odds: with a fair coin, half the missions take place in the
    // contact's space, a quarter at the doctor's home and a quarter at the start zone. Each way
    // must yield a leg, since the description names the place.
    if (coinFlip()) {
        requireLeg(f.addPickedZoneToRoute(contactFaction(f), -9));
    } else if (coinFlip()) {
        requireLeg(f.addStoryContactZoneToRoute(kDoctor, contactFaction(f)));
    } else {
        requireLeg(f.addStartZoneToRoute());
    }
    f.getMission()->setMissionTitle("Medical Marauder");
    f.describeMission("The medical traffic into %s has drawn a predator. The pirate %s preys on the ships bound for "
                      "%s and profits from the plague. We must persuade %s to hunt elsewhere, or destroy the pirate.",
                      {hereZone(f), pirate, herePlanet(f), him});
    f.addSegment(9, 0, "Zealous Patrol", who);
    f.addStep(10, 2, true, 0,
              fillMissionText("We will patrol the shipping lanes near %s until the pirate makes a mistake.",
                              {herePlanet(f)}),
              fillMissionText("Pirate %s is spotted chasing a merchant and we can strike", {pirate}));
    f.addSegment(1, 0, "Limited Options", who);
    f.addStep(300, 1, false, 0,
              fillMissionText("Once %s is in hailing range, we may yet convince the marauder to raid elsewhere, by "
                              "words or by violence.",
                              {pirate}),
              fillMissionText("Pirate %s", {pirate}));
    // Applies to the hailing step just added, not to the patrol before it.
    changeStep(f, {.altCount = 3});
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// The fate of the doctor's lost expedition, by the draw of randomBelow(3).
struct ExpeditionFate {
    // Title of the segment that ends the mission back at the start zone. Its text takes one value,
    // the contact's full name.
    const char* closingTitle;
    const char* closingText;
};

// Builds 648. The opening search and the closing report are common to all outcomes; one draw
// decides the middle part and which closing is told. The middle segments add no leg, so they stay
// in the wilderness zone of the camp.
void build648(KVMissionFactory& f)
{
    f.getMission()->setMissionType(648);
    f.setAgainstFactionId(f.getForFactionId());
    const std::string apprentice = randomXenoName(f.getForFactionId());
    // The pronoun belongs to the contact and follows the portrait, unlike the coin flips used for
    // invented persons.
    const char* his = f.getContact()->isMalePortrait() ? "his" : "her";
    f.getMission()->setMissionTitle("Expedition Astray");
    requireLeg(f.addPickedZoneToRoute(0, 9));
    f.describeMission("%s sent %s apprentice %s on an expedition into the wilds of %s to gather samples. %s never "
                      "returned. We must learn the expedition's fate and make the area safe.",
                      {fullName(f), his, apprentice, hereZone(f), apprentice});
    f.addSegment(1, 0, "Zodavaz Camp", "");
    f.addStep(17, 2, true, -1,
              fillMissionText("The %s has records of where the expedition's basecamp was to be established. We must "
                              "explore the surface until we can locate it.",
                              {f.getContact()->getTitle()}),
              "Searching the wilderness, discover the empty base camp");
    // Indexed by the fate drawn below, so the order must match the branches: 0 the pox, 1 the
    // Radev raiders, 2 the xeno spore. Swapping entries would report a different end from the one
    // played.
    static const ExpeditionFate kFates[] = {
        {"Unforgiving News", "We must bring %s the news: the crimson pox took the expedition, every last one."},
        {"Bloodstained Return", "The loss of the expedition to Radev raiders who attacked seeking medical supplies "
                                "will be difficult for %s to accept."},
        {"Bloodstained Return", "The expedition's slaughter will be difficult for %s to accept, but our fierce and "
                                "swift reprisal will assuage some of the loss."},
    };
    const int fate = randomBelow(3);
    // Fates 2 and 1 each add a hunt and a fight, with an altCount of 4 and 6. Fate 0 adds a single
    // tracking step without a fight, so that mission is one segment shorter.
    if (fate == 2) {
        f.addSegment(9, 0, "Shadow of the Xeno", "");
        f.addStep(17, 0, true, 0,
                  "The expedition was slaughtered after stumbling upon a xeno spore. We must hunt down the "
                  "xenoforms before they spread.",
                  "Our expedition hones in on the xeno spore");
        f.addSegment(1, 0, "Against the Xeno Terror", "");
        f.addStep(8, 0, false, -1,
                  "The xenoforms are entrenched around a spore lodged below the surface. We go in with fire.", "");
        changeStep(f, {.altCount = 4});
    } else if (fate == 1) {
        f.addSegment(9, 0, "Radev Reprisal", "");
        f.addStep(17, 0, true, 0,
                  "The expedition was murdered by Radev raiders after its medical supplies. We must track them down.",
                  "Cornering the Radev who wiped out the expedition");
        f.addSegment(1, 0, "Just Vengeance", "");
        f.addStep(8, 0, false, -1, "The raiders are caught outside their hideout. They will answer for the dead.", "");
        changeStep(f, {.altCount = 6});
    } else {
        f.addSegment(1, 0, "Cursed Crimson", "");
        f.addStep(17, 0, true, -1,
                  "The camp is littered with victims of the crimson pox. Some set off on foot and must be tracked.",
                  "Tracking expedition, we discover their final resting place");
    }
    // The route returns to the start before the closing segment is written, because the report is
    // made there and not at the camp.
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(1, 0, kFates[fate].closingTitle, "");
    f.addStep(1, 0, false, -1, fillMissionText(kFates[fate].closingText, {fullName(f)}), "");
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// Builds 649, an escort through one to three systems and back. The doctor here is a newly invented
// person from the contact's faction, not the stored story contact, so none of the doctor lookups
// are needed.
void build649(KVMissionFactory& f)
{
    f.getMission()->setMissionType(649);
    f.setAgainstFactionId(f.getForFactionId());
    const std::string doctor = randomXenoName(contactFaction(f));
    // One flip sets both pronouns, so "she" and "her" cannot be mixed with "him" in the same
    // mission.
    const bool female = coinFlip();
    const char* he = female ? "she" : "he";
    const char* him = female ? "her" : "him";
    const std::string who = personLabel("Doctor", doctor);
    f.getMission()->setMissionTitle("Hunting Strains");
    f.describeMission("The crimson pox is mutating, and %s needs samples of the new strains from across the galaxy. "
                      "We are to escort %s %s to a series of systems where the sickness runs hot.",
                      {f.getContact()->getDisplayName(), "Doctor", doctor});
    const int legs = rollDie(3);
    for (int leg = 0; leg < legs; ++leg) {
        // Each stop draws a faction of its own from 1 to 9, so the stops can lie in different
        // realms or repeat one. The leg comes first in the loop because the step's text names its
        // planet.
        requireLeg(f.addPickedZoneToRoute(rollDie(9), -9));
        // The first two stops are titled "Plague Seeker" and a third one "Haunting the Wards". A
        // draw of 2 therefore shows the first title twice and the other not at all.
        f.addSegment(11, 0, leg < 2 ? "Plague Seeker" : "Haunting the Wards", who);
        f.addStep(304, 2, false, -1,
                  fillMissionText("From the spice halls to the hab slums of %s, Doctor %s seeks out the infected. We "
                                  "must keep %s safe while the samples are taken.",
                                  {herePlanet(f), doctor, him}),
                  "");
    }
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(7, 0, "Dark News", who);
    f.addStep(124, 0, false, -1,
              fillMissionText("We bring the %s %s home from %s. The news is grim: %s has found the pox mutating faster "
                              "than anyone feared, and the %s must report it at once.",
                              {"Doctor", doctor, herePlanet(f), he, "Doctor"}),
              "");
    // Adds the doctor as an item under the same label the segments use, belonging to the contact's
    // faction and with -1 for the faction it is set against.
    insertStoryItem(f, 2, 10, who, "A Zodavaz Doctor seeking new samples of the latest crimson pox strains",
                    contactFaction(f), -1);
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// Builds 651, a delivery of medicine to a zone with a pox rumour. The load and its bonus are
// settled first, then the zone is sought, then a supplier, and the step is written last, at
// whichever zone ended the route.
void build651(KVMissionFactory& f)
{
    f.getMission()->setMissionType(651);
    // Set at the outset with the fixed allowance of 1560 turns; unlike the other pox builders,
    // this one does not compute an end turn from its finished route.
    f.getMission()->setEndTurn(storyTurn(f) + 1560);
    requireLeg(f.addStartZoneToRoute());
    int good = 27;
    int amount = rollHalfToFull(20) + 20;
    int supply = 1;
    // With draws from 0 to 99, the values 0 to 29 switch to the dearer good 43, about three
    // missions in ten. The supply factor rises with it and lifts the bonus below.
    if (randomBelow(100) < 30) {
        good = 43;
        supply = 2;
    }
    const float hold = f.scaleAmountToHold(amount, 1.2f);
    // The load's base value times 3.25 is multiplied by the hold factor plus 0.15 for each supply
    // point. With supply 2, a hold factor of 1, a unit price of 100 and 30 units that is 1.3 times
    // 9750, about 12675. The cast drops the fraction.
    const int bonus = static_cast<int>((0.15f * static_cast<float>(supply) + hold) *
                                       (static_cast<float>(resourceBasePrice(good) * amount) * 3.25f));
    // The second search runs just when the first finds nothing, so a zone with first infections is
    // preferred to one with an outbreak, and no more than one rumour zone joins the route.
    if (!f.addRumorZoneToRoute(kRumorFirstInfections) && !f.addRumorZoneToRoute(kRumorOutbreak)) {
        // No outbreak to relieve: the doctor asks for a sample run instead.
        f.setTemplateId(645);
        // Builds again under the new template id, and the return right after it matters: the rest
        // of this function would otherwise add a medicine delivery on top of the sample run.
        f.buildScriptedMission();
        return;
    }
    KVEResourcesByResourceModel* medicine = gamedb::readResourcesByResource(*f.getGameDb(), good);
    std::string supplier;
    // A value of 0 or less at the rumour zone settles the matter at once: the supplier phrase is
    // taken and the route stays as it is. Otherwise the loop below looks for a zone that passes
    // the same test.
    if (KVMissionFactory::goodEconomy(medicine, f.lastRouteZone()->getZoneType()) <= 0) {
        supplier = KVMissionFactory::supplierPhrase(medicine);
    } else {
        bool found = false;
        // At most ten passes, each picking a zone of the contact's faction and testing it. The
        // pick's result is not required to succeed, as a pass that adds nothing is followed by a
        // wider one.
        for (int pass = 0; pass < 10 && !found; ++pass) {
            f.addPickedZoneToRoute(contactFaction(f), -9);
            found = KVMissionFactory::goodEconomy(medicine, f.lastRouteZone()->getZoneType()) <= 0;
            if (found) {
                supplier = KVMissionFactory::supplierPhrase(medicine);
            }
            // Widens the search by one jump after every pass, the successful one included: a zone
            // found on the third pass leaves the reach three jumps higher.
            f.setSearchJumps(f.getSearchJumps() + 1);
        }
        if (!found) {
            // Falls back on the start zone, which must be available, so the step still has
            // somewhere to take place.
            requireLeg(f.addStartZoneToRoute());
        }
    }
    const std::string goods = resourceName(good);
    // Title and description both hang on good 43, so they always tell of the same strain as the
    // load.
    f.getMission()->setMissionTitle(good == 43 ? "Advanced Medical Drop" : "Medical Drop Zone");
    f.describeMission(good == 43 ? "The death toll mounts on %s as a virulent strain of the crimson pox spreads. %s "
                                   "asks us to bring an expensive stock of %s before it is too late."
                                 : "The hospitals of %s overflow with the sick. %s asks us for a large delivery of %s "
                                   "to keep the wards running.",
                      {herePlanet(f), fullName(f), goods});
    f.addSegment(8, 0, "Rushed Delivery", goods);
    f.addStep(31, 2, false, -1,
              fillMissionText("We must procure the %d units of %s, which are %s The sick and dying on %s are in "
                              "desperate need of the scheduled delivery.",
                              {std::to_string(amount), goods, supplier, hereZone(f)}),
              "");
    f.countSegment(amount);
    changeStep(f, {.altId = good, .payPlus = bonus});
}

// ---- 701 to 706: the duvori ----

constexpr const char* kBroodText =
    "The spore has hatched its first brood of void-slugs, and they defend it with mindless ferocity. We burn them "
    "all.";

// A hunt as data: a search segment and a fight segment in one zone. Each description takes the
// planet and then the contact's name, and each search text takes one place name, so new entries
// must keep to that pattern.
struct DuvoriHunt {
    int templateId;
    const char* title;
    // Governs two things: whether the zone is picked in the wilderness or from a random faction,
    // and whether the search text names the zone or the planet.
    bool wilderness;
    const char* desc;
    const char* searchTitle;
    int searchAction;
    // The faction set on the search step: -1 for the hunts that must first find their quarry, the
    // duvori themselves for the carrier that attacks in the open.
    int searchAgainst;
    const char* searchText;
    const char* searchDesc;
    const char* fightTitle;
    int fightAction;
    const char* fightText;
    int altCount;
};

// The builders for 701, 703 and 704 use positions 0, 1 and 2. Template 702 has a longer course of
// its own and is built separately.
constexpr DuvoriHunt kDuvoriHunts[] = {
    {701, "Spore Hunt", true,
     "Scouts saw a duvori spore fall onto %s. %s offers a high reward to torch it before it broods.", "Terror Hunt", 17,
     -1, "Finding the landing site in %s will take careful exploration of the surface.",
     "The spore is already beginning to awake...", "With Fire", 8, kBroodText, 10},
    {703, "Haunting the Void", false,
     "Three merchants have vanished on the routes around %s amid sightings of a duvori ship. %s rewards any captain "
     "who flushes the xeno out.",
     "Duvori Hunt", 10, -1, "A few sweeps of the %s system will turn up the duvori.",
     "A duvori ship comes blaring into arc scanner range", "To Battle!", 7,
     "The void-slugs must be destroyed entirely, down to the last craft.", 51},
    {704, "Hulking Carrier", false,
     "A duvori capital ship and its craft terrorise the lanes over %s. %s rewards the captain who destroys it.",
     "Swift Hunt", 10, kDuvori, "The carrier is easy to find: it attacks the traders around %s in the open.",
     "The duvori ship shows itself", "To the Death", 7,
     "No quarter will be given by either side. The carrier dies, or we do.", 51},
};

// Shared body of three hunts. It sets both factions itself, overriding what the factory held: the
// duvori as opponent and the contact's own faction as the one served.
void buildDuvoriHunt(KVMissionFactory& f, const DuvoriHunt& plan)
{
    f.getMission()->setMissionType(plan.templateId);
    f.setAgainstFactionId(kDuvori);
    f.setForFactionId(contactFaction(f));
    // Both arms must produce a leg. The faction is rolled just for the non-wilderness hunts, so a
    // wilderness hunt uses up no die roll here.
    requireLeg(plan.wilderness ? f.addPickedZoneToRoute(0, 9) : f.addPickedZoneToRoute(rollDie(9), -9));
    f.getMission()->setMissionTitle(plan.title);
    f.describeMission(plan.desc, {herePlanet(f), fullName(f)});
    f.addSegment(9, 0, plan.searchTitle, "");
    f.addStep(plan.searchAction, 2, true, plan.searchAgainst,
              fillMissionText(plan.searchText, {plan.wilderness ? hereZone(f) : herePlanet(f)}), plan.searchDesc);
    f.addSegment(1, 0, plan.fightTitle, "");
    f.addStep(plan.fightAction, 0, false, kDuvori, plan.fightText, "");
    // The altCount and the tripled pay go to the fight, the step added last; the search keeps its
    // normal pay.
    changeStep(f, {.altCount = plan.altCount, .payTimes = 3.0f});
    f.getMission()->setEndTurn(f.computeEndTurn());
}

void build701(KVMissionFactory& f) { buildDuvoriHunt(f, kDuvoriHunts[0]); }
void build703(KVMissionFactory& f) { buildDuvoriHunt(f, kDuvoriHunts[1]); }
void build704(KVMissionFactory& f) { buildDuvoriHunt(f, kDuvoriHunts[2]); }

// Builds 702, three rounds of search and fight over two wilderness zones. The first round has a
// zone to itself; the second and third share the other one, as the ship is caught above it and its
// spores lie below.
void build702(KVMissionFactory& f)
{
    f.getMission()->setMissionType(702);
    f.setAgainstFactionId(kDuvori);
    f.setForFactionId(contactFaction(f));
    f.getMission()->setMissionTitle("Extermination Sweep");
    f.describeMission("Duvori ships were seen leaving the %s quadrant, dropping spores on wilderness systems as they "
                      "went. %s wants every brood burned before it spreads.",
                      {hereQuadrant(f), fullName(f)});
    // Bundles segment, step and adjustment so that each of the three fights gets the triple pay.
    // It captures the factory by reference and is used inside this function alone, so the
    // reference stays valid.
    const auto fight = [&](const char* title, int action, int knows, const std::string& text, int altCount) {
        f.addSegment(1, 0, title, "");
        f.addStep(action, knows, false, kDuvori, text, "");
        changeStep(f, {.altCount = altCount, .payTimes = 3.0f});
    };
    requireLeg(f.addPickedZoneToRoute(0, 9));
    f.addSegment(9, 0, "Recent Sporing", "");
    f.addStep(17, 2, true, -1,
              fillMissionText("A duvori ship was seen over %s. Its spores fell somewhere in %s, and we must find them.",
                              {herePlanet(f), hereZone(f)}),
              "Duvori spores waste no time starting to brood ...");
    fight("With Fire", 8, 0, kBroodText, 10);
    // Moves on to the second zone. From here herePlanet and hereZone name the new place in all
    // remaining texts.
    requireLeg(f.addPickedZoneToRoute(0, 9));
    f.addSegment(9, 0, "Backwater Void", "");
    f.addStep(10, 0, true, -1,
              fillMissionText("Rumour has a duvori ship plying the %s system. We must catch it in the act.",
                              {herePlanet(f)}),
              "A Duvori Predator is spotted coming out of atmo");
    fight("Stemming the Tide", 7, 1,
          fillMissionText("The ship has surely dropped spores on %s already, but it must be destroyed all the same.",
                          {herePlanet(f)}),
          51);
    // No leg is added before this segment on purpose: its text speaks of spores dropped by the
    // ship just fought, so it has to stay in the same zone.
    f.addSegment(9, 0, "Cleaning Up Close", "");
    f.addStep(17, 0, true, -1,
              fillMissionText("Having caught the duvori in the act, we can triangulate where its spores fell in %s.",
                              {hereZone(f)}),
              "The spore is already beginning to awake...");
    fight("Purge", 8, 0, kBroodText, 10);
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// Builds 705, a chase from the start zone through two zones of the opposing faction to a
// wilderness hideout and back. The opposing faction is taken as the factory holds it, and it
// supplies both persons' names and the zones searched.
void build705(KVMissionFactory& f)
{
    f.getMission()->setMissionType(705);
    const int opposing = f.getAgainstFactionId();
    const std::string informant = randomXenoName(opposing);
    const std::string smuggler = randomXenoName(opposing);
    const std::string who = personLabel("Smuggler", smuggler);
    // Refers to the informant, whose partner is being hunted. The texts about the smuggler use the
    // name instead of a pronoun.
    const char* his = coinFlip() ? "her" : "his";
    requireLeg(f.addStartZoneToRoute());
    f.getMission()->setMissionTitle("Wilds Hideaway");
    f.describeMission("A smuggler in custody, %s, admitted that %s partner moves live duvori artifacts out of the %s "
                      "quadrant. We must hunt the partner down before the trade spreads the xeno further.",
                      {informant, his, hereQuadrant(f)});
    requireLeg(f.addPickedZoneToRoute(opposing, -9));
    f.addSegment(1, 0, "Spice Hall Shadows", who);
    // The last argument is a noun phrase, "the destination of the ship ...", where the survey
    // steps with action 17 use whole clauses. The steps with actions 700 and 702 share this form,
    // so a new one should read the same way.
    f.addStep(702, 2, false, -1,
              fillMissionText("%s gave away %s smuggler mate hiding in the spice halls of %s. %s has likely fled "
                              "already, but the trail starts here.",
                              {informant, his, hereZone(f), smuggler}),
              fillMissionText("the destination of the ship %s left on", {smuggler}));
    requireLeg(f.addPickedZoneToRoute(opposing, -9));
    f.addSegment(1, 0, "Grim Hunt", who);
    f.addStep(700, 0, false, -1,
              fillMissionText("%s fled to %s but has likely moved on. Someone there will know where %s went.",
                              {smuggler, herePlanet(f), smuggler}),
              "the exact location of the smuggler's hideout from a jilted customer");
    requireLeg(f.addPickedZoneToRoute(0, 9));
    f.addSegment(1, 0, "Smuggler Hunt", who);
    f.addStep(17, 0, false, -1,
              fillMissionText("%s is sprawling wilderness. Only a careful survey will pinpoint where %s hides.",
                              {hereZone(f), smuggler}),
              fillMissionText("Uncover %s's smuggler's base", {smuggler}));
    // Follows the survey without a new leg, so the raid takes place in the wilderness zone where
    // the hideout was found.
    f.addSegment(4, 0, "Deck Raid", who);
    f.addStep(8, 0, false, opposing,
              fillMissionText("The %s %s hired independent muscle. Out here, this ends in blood.", {"Smuggler", smuggler}),
              "");
    // Brings the prisoner back to the start zone, where the informant's confession set the mission
    // off. The final text names both of them.
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(5, 0, "Returned for Interrogation", who);
    f.addStep(200, 1, false, opposing,
              fillMissionText("%s will be dragged back for interrogation, and will talk just as %s did.",
                              {smuggler, informant}),
              "");
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// Builds 706, a search and a massacre in one zone of the opposing faction. The cultist's name
// comes from that faction, while both steps are set against faction 0.
void build706(KVMissionFactory& f)
{
    f.getMission()->setMissionType(706);
    const int opposing = f.getAgainstFactionId();
    const std::string cultist = randomXenoName(opposing);
    const std::string who = personLabel("Cultist", cultist);
    f.getMission()->setMissionTitle("Uncover the Cell");
    // Written before the leg is added, unlike in most builders. The place named is therefore where
    // the word arrived, not the zone where the cell hides; moving the leg above this call would
    // change the meaning.
    f.describeMission("A Shelgeroth cult cell hiding in a %s holding seeks to buy live duvori spores. Word reached %s, "
                      "and %s wants the cell found and destroyed before the purchase is made.",
                      {factionShortName(opposing), hereZone(f), fullName(f)});
    requireLeg(f.addPickedZoneToRoute(opposing, -9));
    f.addSegment(1, 0, "Below the Slums", who);
    f.addStep(700, 2, true, 0,
              fillMissionText("A tip on the operative %s brings us to the slums below the hab stacks of %s.",
                              {cultist, herePlanet(f)}),
              "the name of the disreputable boarding house the cultists have occupied");
    f.addSegment(1, 0, "Kill Them All", who);
    f.addStep(8, 0, false, 0,
              "There is no time to involve local security. The cell must be destroyed before it scatters.", "");
    f.getMission()->setEndTurn(f.computeEndTurn());
}

// ---- 661, 665, 666: the Voveruzi pirates ----

// The region of the pirate rumour: the factory's own, else the first one of
// the map; none ends the build.
int pirateRegion(KVMissionFactory& f)
{
    // The factory's own rumour wins, so a mission started from a certain rumour stays in that
    // region. Null and an id of -1 are both treated as no rumour, here and after the database
    // lookup.
    KVERumorQuadrantModel* rumor = f.getQuadrantRumor();
    if (rumor == nullptr || rumor->getId() == -1) {
        rumor = gamedb::readRumorQuadrantByType(*f.getGameDb(), kRumorVoveruzi);
    }
    if (rumor == nullptr || rumor->getId() == -1) {
        // Stops the build, since without a region there is no place from which to choose a
        // faction.
        throw std::runtime_error("no rumour of the Voveruzi pirates on the map");
    }
    return rumor->getRegionId();
}

// The faction whose shipping we defend: the contact's noble faction, else one
// holding zones in the pirates' region.
int defendedFaction(KVMissionFactory& f)
{
    // Factions 1 to 9 are returned straight away, without looking at the region. A contact of
    // faction 0 or 51, for example, falls through to a random pick among the factions of the
    // pirates' region.
    const int own = contactFaction(f);
    if (own >= 1 && own <= 9) {
        return own;
    }
    sg::SGArray* factions = gamedb::readMapFactionsByRegion(*f.getGameDb(), pirateRegion(f));
    // Must come before the draw: with an empty list there would be no valid index to pick.
    if (factions == nullptr || factions->count() == 0) {
        throw std::runtime_error("no faction holds a zone in the Voveruzi pirates' region");
    }
    // The array holds its faction ids as SGInteger objects, hence the cast. The draw runs from 0
    // to count minus one, so each index is valid.
    auto* pick = static_cast<sg::SGInteger*>(
        factions->objectAtIndex(static_cast<unsigned int>(randomBelow(static_cast<int>(factions->count())))));
    return pick->getValue();
}

// The first pirate leg must find a zone: a step needs somewhere to stand.
void firstPirateLeg(KVMissionFactory& f, int defended)
{
    // Takes a zone of the defended faction touched by the pirate rumour and ends the build if
    // there is none. All three pirate missions start their route this way.
    requireLeg(f.addQuadrantRumorZoneToRoute(defended, kRumorVoveruzi, -9));
}

// Builds 661, one patrol over one zone. The defended faction is settled first because it decides
// the zone, the faction served and the name in the description.
void build661(KVMissionFactory& f)
{
    f.getMission()->setMissionType(661);
    f.setAgainstFactionId(0);
    const int defended = defendedFaction(f);
    f.setForFactionId(defended);
    firstPirateLeg(f, defended);
    f.getMission()->setMissionTitle("Orbital Watchdog");
    f.describeMission("The Voveruzi pirates strike wherever the lanes are weak, and the local navies are cracking "
                      "under the strain. Captains are needed at %s to protect the shipping of the %s.",
                      {herePlanet(f), factionName(defended)});
    f.addSegment(8, 0, "Shipping Defender", "");
    f.addStep(10, 2, false, 0,
              fillMissionText("Our defensive presence over the lanes of %s keeps the Voveruzi away.", {herePlanet(f)}),
              "");
    // Counts the segment just added as two, in the same way the deliveries count theirs by the
    // number of units.
    f.countSegment(2);
    f.getMission()->setEndTurn(f.resolveEndTurn(0));
}

// Builds 665, three patrols told as three segments. There are always three, even when fewer zones
// are found, because a segment is added on each pass whether or not the route grew.
void build665(KVMissionFactory& f)
{
    f.getMission()->setMissionType(665);
    f.setAgainstFactionId(0);
    const int defended = defendedFaction(f);
    f.setForFactionId(defended);
    const char* his = f.getContact()->isMalePortrait() ? "his" : "her";
    f.getMission()->setMissionTitle("Mobile Defender");
    f.describeMission("The Voveruzi press on every interest of the %s. We are needed at three systems, at different "
                      "times, to protect %s interests.",
                      {factionName(defended), his});
    struct Leg {
        const char* title;
        int knows;
        const char* text;
        // Says which value the text names first. With true, the planet fills the first placeholder
        // and the contact the second; with false it is the other way round. A reworded text must
        // keep its flag in step.
        bool planetFirst;
    };
    static const Leg kLegs[] = {
        {"Critical Shipment", 2,
         "We watch over the merchant lanes at %s so that the shipments of %s come in safely.", true},
        {"Important Guest", 1,
         "%s expects an important passenger on %s. Voveruzi interference now could spell disaster.", false},
        {"Faction Defender", 1,
         "The whole quadrant is under pressure, but %s is most concerned about %s. Our presence in orbit takes the "
         "bite out of the Voveruzi.",
         false},
    };
    for (int i = 0; i < 3; ++i) {
        // The first patrol insists on a zone, so the later ones have a place to fall back on.
        if (i == 0) {
            firstPirateLeg(f, defended);
        } else {
            // A later leg without a zone stands where the last one did.
            f.addQuadrantRumorZoneToRoute(defended, kRumorVoveruzi, -9);
        }
        f.addSegment(1, 0, kLegs[i].title, "");
        // Filled anew on each pass, after the route step, so each patrol names its own planet.
        const std::vector<std::string> values = kLegs[i].planetFirst
                                                    ? std::vector<std::string>{herePlanet(f), fullName(f)}
                                                    : std::vector<std::string>{fullName(f), herePlanet(f)};
        f.addStep(10, kLegs[i].knows, false, 0, fillMissionText(kLegs[i].text, values), "");
    }
    f.getMission()->setEndTurn(f.resolveEndTurn(0));
}

// Builds 666, a blockade, a capture and a delivery in chains. The defended faction is used here to
// choose the zone; the final text names the contact's faction instead.
void build666(KVMissionFactory& f)
{
    f.getMission()->setMissionType(666);
    f.setAgainstFactionId(0);
    const int defended = defendedFaction(f);
    const std::string pirate = randomXenoName(0);
    const std::string who = personLabel("Pirate", pirate);
    const bool female = coinFlip();
    const char* him = female ? "her" : "him";
    const char* he = female ? "she" : "he";
    firstPirateLeg(f, defended);
    f.getMission()->setMissionTitle("Corsair Champion");
    // Values follow the sentence from left to right. The faction named as the pirate's victim is
    // the owner of the zone just routed, so the leg has to come before this call.
    f.describeMission("The Voveruzi are dangerous by their numbers alone, but the %s %s who haunts %s is infamous for "
                      "the blows dealt to the economy of the %s. We must defeat and capture %s, and bring %s in chains "
                      "to the justice %s deserves.",
                      {"Pirate", pirate, herePlanet(f), factionName(f.lastRouteZone()->getFactionId()), pirate, him,
                       he});
    f.addSegment(9, 0, "Orbital Haunt", who);
    f.addStep(12, 2, true, 0,
              fillMissionText("We blockade the lanes of %s until the ship of the %s %s is spotted.",
                              {herePlanet(f), "Pirate", pirate}),
              fillMissionText("%s pursues a vulnerable merchant and we strike", {pirate}));
    f.addSegment(4, 0, "Captured Pirate", who);
    f.addStep(7, 1, true, 0,
              fillMissionText("The %s %s is famous for defeating naval vessels. We have one good try at capturing %s.",
                              {"Pirate", pirate, him}),
              "");
    // Applies to the capture attempt, the step added last, and must stay ahead of the delivery
    // step below.
    changeStep(f, {.altCount = 3});
    // The blockade and the capture share the pirate's zone; this leg takes the prisoner to the
    // start zone, which the last text names as the place of execution.
    requireLeg(f.addStartZoneToRoute());
    f.addSegment(5, 0, "Deliver to Execution", who);
    f.addStep(200, 1, false, 0,
              fillMissionText("%s heads to swift judgment and execution at %s, a victory the %s needs against the "
                              "Voveruzi.",
                              {pirate, hereZone(f), factionName(contactFaction(f))}),
              "");
    f.getMission()->setEndTurn(f.resolveEndTurn(0));
}

// The short templates have no content in the game's story: they write their
// type only, and a mission without a step is no mission.
void buildShort(KVMissionFactory& f)
{
    // One function stands in for several template ids, so the type is read from the factory
    // instead of being written as a number.
    f.getMission()->setMissionType(f.getTemplateId());
    sg::SGLog("Scripted mission %d has no story content", f.getTemplateId());
}

// Maps each template id to its builder. The ids that share buildShort are listed one by one, so
// giving one of them content means replacing its entry here.
const KVScriptedTemplate kTemplates[] = {
    {630, build630}, {631, build631}, {643, build643}, {644, build644}, {645, build645}, {646, build646},
    {647, build647}, {648, build648}, {649, build649}, {650, build650}, {651, build651}, {660, buildShort},
    {661, build661}, {662, buildShort}, {663, buildShort}, {664, buildShort}, {665, build665}, {666, build666},
    {667, buildShort}, {668, buildShort}, {669, buildShort}, {670, buildShort}, {671, buildShort},
    {701, build701}, {702, build702}, {703, build703}, {704, build704}, {705, build705}, {706, build706},
};

}  // namespace scriptedrelief

// Points at a constant array with static lifetime, so the span stays valid after the call.
std::span<const KVScriptedTemplate> reliefTemplates()
{
    return scriptedrelief::kTemplates;
}

// Lists, per template, the story ids its builder relies on: blocks, contacts, rumours, contact
// kind and traits. Templates whose builders use none of these constants have no entry. A builder
// that starts using one needs its entry extended here.
std::span<const KVScriptedStoryRefs> reliefStoryRefs()
{
    using namespace scriptedrelief;
    // Static because the function returns a span: a local vector would be gone by the time the
    // caller read it. The values are matched by position, so the empty braces hold places and
    // cannot be dropped; the zone rumours of 651 and the quadrant rumour of 661 sit in different
    // slots.
    static const std::vector<KVScriptedStoryRefs> refs = {
        {650, {kBlockDoctorMet, kBlockPoxWord, kBlockDoctorThanks}, {kDoctor}, {}, {}, {}, {}, {kDoctorKind},
         {kDoctorTraits[0], kDoctorTraits[1], kDoctorTraits[2], 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {643, {kBlockDoctorThanks}, {kDoctor}},
        {644, {kBlockDoctorThanks}, {kDoctor}},
        {645, {kBlockDoctorThanks}, {kDoctor}},
        {647, {}, {kDoctor}},
        {651, {}, {}, {}, {kRumorFirstInfections, kRumorOutbreak}},
        {661, {}, {}, {}, {}, {kRumorVoveruzi}},
        {665, {}, {}, {}, {}, {kRumorVoveruzi}},
        {666, {}, {}, {}, {}, {kRumorVoveruzi}},
    };
    return refs;
}
