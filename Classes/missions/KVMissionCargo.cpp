// The cargo shipping missions and the two small default missions: the
// Secret Message and the Wilderness Conspiracy.
#include "missions/KVMissionFactory.h"

#include "missions/KVMissionBranch.h"
#include "db/gamedb/CCGGameDb.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"

// Builds the mission for types 7 to 14, and falls back to the Secret Message for any other type.
// Each case adds a zone to the route, then a segment, then the segment's step, and repeats this
// where there is a second leg. Texts that name a zone can only be filled once its leg exists,
// which fixes the order of calls within a case. The mission, the contact and both faction ids must
// be set beforehand. A leg that cannot be added throws out of the build, leaving the mission
// partly filled.
void KVMissionFactory::buildCargoMission(int type)
{
    m_mission->setMissionType(type);
    // These four types draw the cargo's name from word list 2, the others from list 1.
    const bool lockedCase = type == 7 || type == 10 || type == 11 || type == 12;
    // Drawn once and reused in titles, segments, steps and the item, so the whole mission speaks
    // of the same cargo.
    const std::string word = pickWord(lockedCase ? 2 : 1, 0, 0);
    const std::string fullName = m_contact->getFullName();
    const std::string ownFaction = factionName(m_forFactionId);
    const std::string rival = factionName(m_againstFactionId);
    // A lambda and not a stored pointer, because the route's first leg is only added inside the
    // cases. Call it after the first requireLeg.
    const auto zone1 = [this]() { return static_cast<KVEMapZoneModel*>(m_routeZones->objectAtIndex(0)); };
    // Valid only after the second requireLeg, so the one-leg types 8, 12 and 13 must not use it.
    const auto zone2 = [this]() { return static_cast<KVEMapZoneModel*>(m_routeZones->objectAtIndex(1)); };
    const auto title = [this](const std::string& text) { m_mission->setMissionTitle(text); };
    // The values fill the placeholders from left to right, so their order and number must follow
    // the format.
    const auto desc = [this](const std::string& format, const std::vector<std::string>& values) {
        m_mission->setMissionDesc(fillMissionText(format, values));
    };
    // Fixes the two arguments that no cargo step varies. In the cases below, knows is 2 on the
    // first step and 1 on the second, and withheld is true just for the pickup that opens a
    // two-leg mission.
    const auto step = [this](int action, int knows, bool withheld, const std::string& format,
                             const std::vector<std::string>& values) {
        addStep(action, knows, withheld, -1, fillMissionText(format, values), "");
    };
    // Used by the one-leg types, which have no pickup step. The legal value is the base plus a
    // random part below 3, so a base of 6 gives 6 to 8. The description names the destination, so
    // the leg must be on the route first.
    const auto item = [&](int legalBase) {
        insertMissionItem(this, 1, legalBase + randomBelow(3), word,
                          fillMissionText("Secured with gene-coded locks, bound for %s.", {zone1()->getPlanetName()}));
    };

    switch (type) {
    // Pickup on a zone of our own side, then delivery to the rival's. The description names no
    // zone, so it can be set last.
    case 7:
        title("Smuggling Run");
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        addSegment(2, 0, "Quiet Pickup", word);
        step(101, 2, true,
             "%s's agent is waiting for us on %s. We have to sneak the %s past friendly %s security onto our ship.",
             {fullName, zone1()->getPlanetName(), word, ownFaction});
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        addSegment(3, 0, "Secret Hand Off", word);
        step(107, 1, false,
             "Spies await our arrival on %s. Given the current climate, %s security forces will be on high alert.",
             {zone2()->getPlanetName(), rival});
        desc("Whatever is in the %s, %s wants this completely off the books. We're sneaking this thing under the "
             "noses of %s and %s both. Everything must be done under the table or by stealth.",
             {word, fullName, rival, ownFaction});
        break;
    case 8:
        // The leg comes before the description here, since the description reads the faction and
        // planet of the zone that was picked.
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        title("One-Way Shipper");
        desc("We must carry this %s safely and securely to the %s world of %s.",
             {word, factionName(zone1()->getFactionId()), zone1()->getPlanetName()});
        addSegment(3, 0, "Crate Run", word);
        step(104, 2, false, "Well-connected allies of %s are waiting for us on %s.",
             {fullName, zone1()->getPlanetName()});
        item(6);
        break;
    case 9:
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        title("Return Shipping");
        desc("We're headed out to pick up a %s from a friendly %s system of %s and return it safely to %s.",
             {word, factionName(zone1()->getFactionId()), zone1()->getPlanetName(), fullName});
        addSegment(2, 0, "Pickup", word);
        step(100, 2, true, "%s dignitaries are waiting for us on %s with the %s.",
             {factionName(zone1()->getFactionId()), zone1()->getPlanetName(), word});
        // The second leg goes back to the start zone and not to a newly picked one. Its step names
        // only the contact and has no need of zone2.
        requireLeg(addStartZoneToRoute());
        addSegment(3, 0, "Return", word);
        step(104, 1, false, "%s eagerly awaits our return.", {fullName});
        break;
    case 10:
        title(fillMissionText("%s Breakout", {word}));
        // The reverse of type 7: the cargo is fetched from a rival zone first and then delivered
        // to one on our own side.
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        desc("%s is having a hard time getting a confidential %s off the %s world of %s. That is where we come in.",
             {fullName, word, rival, zone1()->getPlanetName()});
        addSegment(2, 0, "Jailbreak", word);
        step(103, 2, true,
             "The %s is hidden in a stash just outside of the Velmorran's district. We will need to retrieve it and "
             "sneak it back to our ship.",
             {word});
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        addSegment(3, 0, "Delivery", word);
        step(104, 1, false, "The %s's agents are waiting for us on %s.",
             {m_contact->getTitle(), zone2()->getPlanetName()});
        break;
    case 11:
        title("Clandestine Switch");
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        addSegment(2, 0, "Quiet Pickup", word);
        step(101, 2, true, "Agents are waiting on %s. We have to sneak the %s past friendly %s security to our ship.",
             {zone1()->getPlanetName(), word, ownFaction});
        // Both legs ask for a zone of our own side. The hand-off text takes the security's faction
        // from the second zone itself.
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        addSegment(3, 0, "Secret Hand Off", word);
        step(105, 1, false,
             "Once we touch down on %s, we will need to deceive friendly %s security to reach %s's waiting agents.",
             {zone2()->getPlanetName(), factionName(zone2()->getFactionId()), fullName});
        desc("%s has asked us to privately move something from one %s system to another. Whatever is in the %s, it "
             "must be kept secret, even from %s's own faction.",
             {fullName, factionName(m_contact->getFactionId()), word, m_contact->getDisplayName()});
        break;
    case 12:
        // A single leg straight to a rival zone.
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        title("Opposed Transport");
        desc("We are to transport this %s safely past hostile %s security on %s.",
             {word, factionName(zone1()->getFactionId()), zone1()->getPlanetName()});
        addSegment(3, 0, "Delivery Run", word);
        step(107, 2, false, "%s security will be tight, but we must get the %s to waiting agents on %s.",
             {rival, word, zone1()->getPlanetName()});
        // Legal value from 2 to 4, the lowest range of the three one-leg types.
        item(2);
        break;
    case 13:
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        title("Bold Transport");
        desc("We are sanctioned to transport this legitimate cargo to some not-so-pleased recipients on the %s "
             "world of %s.",
             {factionName(zone1()->getFactionId()), zone1()->getPlanetName()});
        addSegment(3, 0, "Delivery Date", word);
        step(106, 2, false, "By lawful order, we will deliver the %s to %s dignitaries on %s, whether they like it "
                            "or not.",
             {word, rival, zone1()->getPlanetName()});
        // Legal value from 4 to 6, between those of types 12 and 8.
        item(4);
        break;
    // The braces are needed: matter is initialized inside this case, and without its own scope the
    // jump to default would cross that initialization and not compile.
    case 14: {
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        title("Polarizing Delivery");
        // A second draw, from list 3, names the affair that the evidence belongs to; word remains
        // the object being carried.
        const std::string matter = pickWord(3, 0, 0);
        desc("We're picking up a %s from %s to deliver it to %s. This hand-off of evidence in a %s is a blatant "
             "political snub.",
             {word, ownFaction, rival, matter});
        addSegment(2, 0, "Pickup", word);
        step(100, 2, true, "%s dignitaries are waiting for us on %s with the %s.",
             {factionName(zone1()->getFactionId()), zone1()->getPlanetName(), word});
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        addSegment(3, 0, "Snubbing Drop", word);
        step(106, 1, false, "No one on %s is going to be happy to receive the damaging evidence in the %s.",
             {zone2()->getPlanetName(), word});
        break;
    }
    default:
        // Replaces the type stored at the top with 1, so an unknown number does not stay on the
        // mission.
        buildSecretMessage();
        break;
    }
}

// Builds one leg to a rival zone and, on half of the draws, a second leg back to the start. It
// sets its own type and title, so it does not depend on what the caller stored before.
void KVMissionFactory::buildSecretMessage()
{
    const std::string fullName = m_contact->getFullName();
    m_mission->setMissionType(1);
    m_mission->setMissionTitle("Secret Message");
    m_mission->setMissionDesc(fillMissionText(
        "We must transport a small, easy to carry data scroll to one of %s's agents across the stars. While we could "
        "hide the message against search and seizure, it is time sensitive.",
        {fullName}));
    // Must come before the step, whose text reads the planet from the last zone on the route.
    requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
    addSegment(1, 0, "Deliver Scroll", "");
    addStep(1, 2, false, -1,
            fillMissionText("Agents will be waiting for us in the spice hall on %s.", {lastRouteZone()->getPlanetName()}),
            "");
    // An even random value adds the reply trip; an odd one ends the mission at the first delivery.
    if (nextRandomValue() % 2 == 0) {
        requireLeg(addStartZoneToRoute());
        addSegment(1, 0, "Return Missive", "");
        // By now lastRouteZone is the start zone just added, so the same call that named the
        // rival's planet above names the home planet here.
        addStep(1, 1, false, -1,
                fillMissionText("After a quick exchange of messages, we must return to %s and meet with %s's agents "
                                "to complete the private correspondence.",
                                {lastRouteZone()->getPlanetName(), fullName}),
                "");
    }
}

// Builds a mission with one leg and one step: a search on the surface of the picked zone for signs
// of the rival faction.
void KVMissionFactory::buildWildernessConspiracy()
{
    m_mission->setMissionType(40);
    m_mission->setMissionTitle("Wilderness Conspiracy");
    // The zone is asked for with faction 0 and not with either side of the mission, and with 9
    // where the other missions pass -9.
    requireLeg(addPickedZoneToRoute(0, 9));
    // Kept in a variable because the description and the step both name this planet, and no later
    // leg changes which zone is last.
    KVEMapZoneModel* wilds = lastRouteZone();
    m_mission->setMissionDesc(fillMissionText("We must land on the surface of %s and search for signs of %s activity.",
                                              {wilds->getPlanetName(), factionName(m_againstFactionId)}));
    addSegment(1, 0, "Uncover Traces", "");
    // Unlike the other steps built here, this one passes a text as its last argument instead of an
    // empty string.
    addStep(17, 2, false, -1,
            fillMissionText("%s's enemies have been to %s, and we must explore the surface where they met to see if it "
                            "can provide clues about where they are now and what they are plotting.",
                            {m_contact->getDisplayName(), wilds->getPlanetName()}),
            "While scouring the surface, uncover traces of an enemy conspiracy");
}
