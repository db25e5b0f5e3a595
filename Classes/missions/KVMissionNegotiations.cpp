// The negotiation and envoy missions: deals struck at one or two worlds,
// collateral and ransomed prisoners brought home, negotiators and envoys
// escorted to summits, palaces and the United Coalition's seat.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSteps.h"
#include "director/SGLog.h"
#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

namespace {

// Turns a type from 500 to 508 into a mission made of route legs, segments and steps: bargaining
// at rival worlds, fetching a prisoner or collateral, or escorting a negotiator or envoy and
// returning. Small lambdas do the repeated work, and every case strings them together in travel
// order. They share m_mission, m_step, the route and the rival faction, and several read the
// route's last zone at the moment of the call. A text must therefore be built after the leg it
// describes and before the next one.
constexpr int kCoalitionSeat = 6000;
// Compared with the contact's id in case 507, where it changes the title and description but not
// the route or the pay.
constexpr int kHighPrinceType = 33;

}  // namespace

// Names and pronouns of the contact are fetched once for all cases. The stored mission type is not
// always the argument: 504 is stored as 503, and 508 as 507, so later code cannot tell those pairs
// apart by the mission type.
void KVMissionFactory::buildNegotiationMission(int type)
{
    const int ownId = m_contact->getFactionId();
    const std::string full = m_contact->getFullName();
    const std::string display = m_contact->getDisplayName();
    const bool male = m_contact->isMalePortrait();
    const std::string contactHis = male ? "his" : "her";
    const std::string contactHe = male ? "he" : "she";
    // Short form of fillMissionText; its vector parameter lets the calls below pass braced lists,
    // whose values fill the placeholders from left to right.
    const auto f = [](const std::string& format, const std::vector<std::string>& values) {
        return fillMissionText(format, values);
    };
    // Looks the zone up anew at each call. The same expression names a different world once
    // another leg has been added.
    const auto last = [this]() { return lastRouteZone(); };
    // Names the faction of the zone just reached, read from the zone itself rather than from
    // m_againstFactionId.
    const auto lastFaction = [this]() { return std::string(factionName(lastRouteZone()->getFactionId())); };
    // Reads m_againstFactionId when called, so a change of rival affects the picks made after it.
    const auto pick = [this]() { requireLeg(addPickedZoneToRoute(m_againstFactionId, -9)); };
    const auto home = [this]() { requireLeg(addStartZoneToRoute()); };
    const auto describe = [this](const std::string& title, const std::string& desc) {
        m_mission->setMissionTitle(title);
        m_mission->setMissionDesc(desc);
    };
    // One segment with one step, its faction argument fixed at -1. In every case the first step
    // passes 2 for knows and the later ones pass 1.
    const auto step = [this](int segmentType, const std::string& segmentTitle, const std::string& segmentDesc,
                             int action, int knows, const std::string& stepTitle) {
        addSegment(segmentType, 0, segmentTitle, segmentDesc);
        addStep(action, knows, false, -1, stepTitle, "");
    };
    // Adds the escorted person as a mission item. The name passed in is the same string that
    // describes the escort segments, which keeps item and segments matching. It uses a random
    // number, so moving the call shifts the rolls that follow.
    const auto diplomat = [this](const std::string& name, const std::string& desc) {
        insertMissionItem(this, 2, 4 + randomBelow(4), name, desc);
    };
    // Raises the pay of whatever step m_step currently holds by a quarter, 1000 becoming 1250,
    // with fractions dropped. It has to come straight after the summit's step, before the
    // homecoming step is added.
    const auto summitPayment = [this]() {
        m_step->setPayment(static_cast<int>(static_cast<float>(m_step->getPayment()) * 1.25f));
        gamedb::updateGameMissionStep(*getGameDb(), m_step);
    };
    // A palace the map lacks is replaced by a zone of the contact's faction;
    // the build says so once.
    bool missingLogged = false;
    // Recognises a replacement by comparing the story id of the zone actually added with the one
    // requested. The flag is captured by reference, so case 507, which may check two palaces, logs
    // one line at most.
    const auto palaceMissing = [this, &missingLogged](int storyZoneId) {
        if (!missingLogged && lastRouteZone()->getZoneStoryId() != storyZoneId) {
            missingLogged = true;
            sg::SGLog("Story zone %d is not on the map; the envoy goes to zone %d instead", storyZoneId,
                      lastRouteZone()->getId());
        }
    };

    switch (type) {
    case 500:
        m_mission->setMissionType(500);
        // The leg goes first because the description already names the picked world and its
        // faction.
        pick();
        describe("Deal Broker", f("%s requires an independent negotiator to argue for %s interests on the %s world "
                                  "of %s.",
                                  {full, contactHis, lastFaction(), last()->getPlanetName()}));
        step(1, "Assertive Deliberations", "", 301, 2,
             f("We must meet with %s dignitaries and obtain a beneficial deal for %s.", {lastFaction(), display}));
        break;
    case 501:
        m_mission->setMissionType(501);
        pick();
        describe("Tangled Business", f("%s's interests have become exposed across a number of %s worlds. The %s needs "
                                       "us to visit two separate worlds and help cut advantageous deals on both.",
                                       {full, lastFaction(), m_contact->getTitle()}));
        step(1, "Opening Arbitration", "", 301, 2,
             f("Our first stop will be to sit down with %s dignitaries at %s.",
               {lastFaction(), last()->getPlanetName()}));
        // The opening step's text is complete by now, so this second leg can move last() on to the
        // closing world without changing it.
        pick();
        step(1, "Closing Arguments", "", 301, 1,
             f("With the first deal airtight, our second stop will be to meet with merchants and dignitaries on the "
               "%s world of %s.",
               {lastFaction(), last()->getPlanetName()}));
        break;
    case 503: {
        m_mission->setMissionType(503);
        pick();
        // The negotiator's name comes from the contact's own faction, while the worlds visited are
        // picked for the rival.
        const std::string name = randomFamilyName(ownId);
        const std::string traveller = f("%s %s", {"Negotiator", name});
        describe("Expert Negotiator", f("The ongoing tensions with %s across the galaxy are eroding %s's influence. We "
                                        "must escort %s %s to a hot spot to help de-escalate the conflict.",
                                        {factionName(m_againstFactionId), full, "Negotiator", name}));
        // Moves last() to another rival zone, and the summit's text names this one. The zone
        // picked before it has no step of its own.
        pick();
        step(11, "Diplomatic Summit", traveller, 302, 2,
             f("While %s %s will take the lead on %s, we will have the option to join in on the arbitration if we "
               "think we can help.",
               {"Negotiator", name, last()->getPlanetName()}));
        home();
        step(7, "Homecoming", traveller, 124, 1,
             f("Once the negotiations are complete, we must return %s %s safely to %s.",
               {"Negotiator", name, startZone()->getPlanetName()}));
        // The start zone supplies the home side's name here, independent of where the route
        // currently ends.
        diplomat(traveller, f("A diplomat charged with negotiation to de-escalate the tensions between %s and %s.",
                              {factionName(startZone()->getFactionId()), factionName(m_againstFactionId)}));
        break;
    }
    case 504: {
        m_mission->setMissionType(503);
        pick();
        const std::string name = randomFamilyName(ownId);
        // Rolled for this tour because its texts refer back to the negotiator by pronoun; case 503
        // repeats the name instead and makes no such roll.
        const std::string he = coinFlip() ? "she" : "he";
        const std::string traveller = f("%s %s", {"Negotiator", name});
        const std::string rival = factionName(m_againstFactionId);
        describe("Mediation Tour", f("The wider one's net of influence, the harder it is to hold together. We are "
                                     "charged to escort the %s %s to multiple %s worlds where %s will help repair "
                                     "%s's standing.",
                                     {"Negotiator", name, rival, he, full}));
        step(11, "First Mediation", traveller, 302, 2,
             f("The %s %s will do all %s can in the %s's interest on the %s world of %s. We will have the option to "
               "join in the negotiation and assist.",
               {"Negotiator", name, he, m_contact->getTitle(), rival, last()->getPlanetName()}));
        // Starts the second half of the tour. The order pick, step, pick, step gives each
        // mediation its own world, and both carry the same traveller as segment description.
        pick();
        step(11, "Second Mediation", traveller, 302, 1,
             f("%s %s will do everything %s can to hold together %s's wide-flung network of business and political "
               "interests on %s in our second visit.",
               {"Negotiator", name, he, full, last()->getPlanetName()}));
        home();
        step(7, "Homecoming", traveller, 124, 1,
             f("Once the diplomatic tour is complete, we must return %s %s safely to %s.",
               {"Negotiator", name, startZone()->getPlanetName()}));
        diplomat(traveller, f("A diplomat charged with negotiation to de-escalate the tensions between %s and %s.",
                              {factionName(startZone()->getFactionId()), rival}));
        break;
    }
    case 505: {
        m_mission->setMissionType(505);
        // Rank and name are drawn before the leg is picked; keep that order if the sequence of
        // random draws is to stay as it is. Both are reused in every text below, so the person
        // ransomed is the person brought home.
        const std::string rank = pickWord(11, 0, 0);
        const std::string name = randomFamilyName(ownId);
        const std::string traveller = f("%s %s", {rank, name});
        pick();
        describe("Ransom Transport", f("We must travel to %s, and negotiate for the release of %s %s, a prisoner "
                                       "being held there. If we are successful, we must then take the former "
                                       "prisoner home.",
                                       {last()->getPlanetName(), rank, name}));
        step(6, "Hefty Payment", traveller, 301, 2,
             f("We are charged to go to %s and negotiate for the release of the prisoner, %s %s. If we are "
               "successful, they will hand the %s over and %s will pay the agreed upon ransom.",
               {last()->getPlanetName(), rank, name, rank, full}));
        // The journey back reuses segment type 7 and action 124, as the negotiator missions do.
        // The prisoner is described by the segments alone; no mission item is inserted in this
        // case.
        home();
        step(7, "Home at Last", traveller, 124, 1, f("We will bring the freed prisoner, %s %s, home at last.", {rank, name}));
        break;
    }
    case 506: {
        m_mission->setMissionType(506);
        // Drawn once and used as the description of both segments, so what is picked up is what
        // gets delivered.
        const std::string collateral = pickWord(1, 0, 0);
        pick();
        describe("Settlement Collateral",
                 f("%s is on the eve of completing an extended negotiation with %s. We must attend the final "
                   "arbitration on %s and retrieve a critical piece of collateral that will seal the deal.",
                   {full, factionName(m_againstFactionId), last()->getPlanetName()}));
        step(2, "Collateral Pickup", collateral, 301, 2,
             f("We will visit with %s dignitaries on %s and negotiate on %s's behalf. If we are successful, they will "
               "hand over the collateral as security for the pact between the two parties.",
               {lastFaction(), last()->getPlanetName(), full}));
        home();
        // Delivery has its own segment type and action, 3 and 104, in place of the 7 and 124 used
        // for bringing a person home.
        step(3, "Insurance Delivery", collateral, 104, 1,
             f("To conclude the negotiation and the pact, we must quickly and safely return the %s to %s, or the "
               "entire deal will be in jeopardy.",
               {collateral, full}));
        break;
    }
    case 507: {
        m_mission->setMissionType(507);
        // The envoy deals with the contact's own side, so that faction also takes the rival's
        // place in the mission.
        setAgainstFactionId(ownId);
        // For factions 1 to 9 the palace's story zone id equals the faction id; for any other
        // faction the Coalition seat stands in.
        int palace = ownId >= 1 && ownId <= 9 ? ownId : kCoalitionSeat;
        home();
        // Taken while the start zone is the last on the route, to find out below whether the
        // palace is the very place the mission starts from.
        const int startStoryId = last()->getZoneStoryId();
        requireLeg(addStoryZoneToRoute(palace, ownId));
        palaceMissing(palace);
        // A journey to where the envoy already is would be pointless, so a neighbouring palace is
        // chosen by coin flip. The numbers wrap round within 1 to 9: up from 9 gives 1, and down
        // from 1 gives 9.
        if (last()->getZoneStoryId() == startStoryId) {
            if (coinFlip()) {
                palace = palace + 1 > 9 ? 1 : palace + 1;
            } else {
                palace = palace - 1 <= 0 ? 9 : palace - 1;
            }
            requireLeg(addStoryZoneToRoute(palace, ownId));
            // The second request may be missing from the map as well, so it gets the same check.
            palaceMissing(palace);
        }
        // Read from the zone reached, after any swap or replacement, so the texts name the real
        // destination rather than the palace first asked for.
        const std::string palaceName = last()->getName();
        const std::string name = randomFamilyName(ownId);
        const std::string traveller = f("%s %s", {"Envoy", name});
        if (m_contact->getContactId() == kHighPrinceType) {
            describe("Prime Concord", f("%s is interested in increasing %s influence at the palace on %s. A diplomatic "
                                        "envoy can help improve the ties between the two great factions.",
                                        {full, contactHis, palaceName}));
        } else {
            describe("Prime Intercession", f("%s is concerned about %s influence at the palace on %s. It always pays "
                                             "to be attentive to your High Prince or Princess.",
                                             {full, contactHis, palaceName}));
        }
        step(11, "Fruitful Summit", traveller, 303, 2,
             f("In the halls of the palace on %s, %s %s aims to meet with dignitaries in the court and secure and "
               "advance %s' positions. We will have the option to join in if we think we can help.",
               {palaceName, "Envoy", name, display}));
        // Placed before home() and the return step, so the raise goes to the summit and the way
        // back keeps its ordinary pay.
        summitPayment();
        home();
        step(7, "Rightful Return", traveller, 124, 1,
             f("With the time in the hallowed halls on %s having ended, we must return %s %s safely to %s.",
               {palaceName, "Envoy", name, startZone()->getPlanetName()}));
        diplomat(traveller, f("A diplomat charged with furthering %s aims at the %s seat of power.",
                              {full, factionName(startZone()->getFactionId())}));
        break;
    }
    // Also catches any type without a case above. Unlike case 507 it does not put the start zone
    // on the route first, so the seat is the first leg added here.
    default: {  // 508
        m_mission->setMissionType(507);
        requireLeg(addStoryZoneToRoute(kCoalitionSeat, ownId));
        palaceMissing(kCoalitionSeat);
        setAgainstFactionId(ownId);
        // Taken from the zone itself: if the seat is not on the map, the texts name the zone that
        // replaced it.
        const std::string seat = last()->getName();
        const std::string name = randomFamilyName(ownId);
        const std::string traveller = f("%s %s", {"Envoy", name});
        describe("Coalition Pilgrimage", f("%s wants to strengthen ties with the United Coalition to see what economic "
                                           "or political gains %s may be able to make.",
                                           {full, contactHe}));
        step(11, "Cooperation Talks", traveller, 303, 2,
             f("In the halls of the United Coalitions headquarters on %s, %s %s aims to impress the new central "
               "governments emissaries of what value %s can bring to the table and what %s may expect in return.",
               {seat, "Envoy", name, display, contactHe}));
        // Same raise as for a palace summit, and under the same condition that m_step still holds
        // the summit's step.
        summitPayment();
        home();
        step(7, "Welcome Return", traveller, 124, 1,
             f("%s is a busy place, and with the visit there concluded we must return %s %s safely to %s.",
               {seat, "Envoy", name, startZone()->getPlanetName()}));
        diplomat(traveller,
                 f("A diplomat charged with securing %s influence or contracts with the United Coalition.", {full}));
        break;
    }
    }
}
