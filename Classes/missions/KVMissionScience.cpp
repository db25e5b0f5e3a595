// Research missions: Scientific Intel gathered for the contact, sized by the
// captain's level, with a guest to carry for two of them.
#include "missions/KVMissionFactory.h"

#include <algorithm>

#include "db/gamedb/MissionSteps.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

// Sets up a gathering task at the start zone, rolls how much must be gathered and raises that
// step's payment to match. The type first selects the title and description, and after the shared
// gathering step it selects the further legs: 704 fetches a guest and returns to the start, 701
// carries one from the contact's faction to the opposing one, and the rest stop after gathering.
// The order of calls matters, because the texts read the last route zone and the payment change
// applies to the current step.
void KVMissionFactory::buildScienceIntelMission(int type)
{
    m_mission->setMissionType(type);
    requireLeg(addStartZoneToRoute());
    const std::string startName = lastRouteZone()->getName();
    const int level = captainLevel();
    // One statement per roll: their order is part of the rule.
    int amount = rollDie(level / 3);
    // At level 25 the dice are 8, 5 and 6; rolls of 4, 3 and 3 give 4 + 3 + 5 + 3 = 15. The level
    // bounds are strict: level 10 gets no extra die, level 20 still the 4, level 30 still the 6.
    amount += rollDie(5) + 5;
    if (level > 30) {
        amount += rollDie(8);
    } else if (level > 20) {
        amount += rollDie(6);
    } else if (level > 10) {
        amount += rollDie(4);
    }
    // Follows the contact's portrait. The scientist of type 701 gets a separate coin flip further
    // down, so the two can differ.
    const std::string pronoun = m_contact->isMalePortrait() ? "his" : "her";
    const std::string fullName = m_contact->getFullName();
    const std::string rival = factionShortName(m_againstFactionId);
    const std::string own = factionShortName(m_forFactionId);
    switch (type) {
    case 701:
        m_mission->setMissionTitle("Inquiry to Sabotage");
        describeMission("%s has discovered that grav %s scientists are researching new military technology that may be a threat "
             "to %s. In order to foil their project, we must first gather a wealth of Scientific Intel which will "
             "gain a saboteur a position in the %s research lab.",
             {fullName, rival, own, rival});
        break;
    case 704:
        m_mission->setMissionTitle("Data Honeytrap");
        describeMission("%s believes that %s is making technological inroads that may threaten the %s position. We must gather "
             "enough Scientific Intel for the %s to be able to invite a famed and xenologist to come and work at %s "
             "research facilities. As is said at the academy, technology is power.",
             {fullName, rival, pronoun, m_contact->getTitle(), pronoun});
        break;
    case 706:
        m_mission->setMissionTitle("Quest for Knowledge");
        describeMission("In a search for new avenues of research and technological advancement, %s needs us to delve deep into "
             "the mysteries of the xeno and the void and gather Scientific Intel.",
             {fullName});
        // Must come before the shared step below, which passes m_againstFactionId: for this type
        // the step then carries the mission's own faction.
        setAgainstFactionId(m_forFactionId);
        break;
    default:
        m_mission->setMissionTitle("Competitive Research Inquiry");
        describeMission("%s believes that %s is making technological inroads that may threaten the %s position. We must gather "
             "Scientific Intel to help ensure %s dominance. As is said at the academy, technology is power.",
             {fullName, rival, pronoun, pronoun});
        break;
    }
    addSegment(8, 0, "Theoretical Possibilities", "");
    addStep(704, 2, false, m_againstFactionId,
            fillMissionText("We must obtain %d Scientific Intel by any means necessary. Our most direct route will be "
                            "Salvaging or Exploration. The %s's agents will be waiting here on %s to receive the data "
                            "transmission.",
                            {std::to_string(amount), fullName, startName}),
            "");
    countSegment(amount);
    // An amount of 15 gives a factor of 6, so a payment of 100 becomes 600; the cast drops any
    // fraction. The lower bound of 1 keeps a small amount from cutting the payment.
    const float factor = std::max(1.0f, static_cast<float>(amount) / 2.5f);
    m_step->setPayment(static_cast<int>(static_cast<float>(m_step->getPayment()) * factor));
    // Writes the raised payment to the step's row. This has to happen before the next addStep,
    // while m_step is still the gathering step, so the guest steps keep their own payments.
    gamedb::updateGameMissionStep(*getGameDb(), m_step);

    if (type == 704) {
        const std::string name = randomFamilyName(m_contact->getFactionId());
        const std::string guest = fillMissionText("%s %s", {"Xenologist", name});
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        addSegment(6, 0, "Knowledgeable Guest", guest);
        // The return leg is not on the route yet and lastRouteZone would give the pickup zone, so
        // the destination comes from startZone.
        addStep(120, 1, false, -1,
                fillMissionText("The new trove of Scientific Intel will %s the clout to invite the well-known "
                                "researcher and %s %s to come and study the data. We must shuttle %s safely across the "
                                "void to %s.",
                                {fullName, "Xenologist", name, "Xenologist", startZone()->getPlanetName()}),
                "");
        requireLeg(addStartZoneToRoute());
        addSegment(7, 0, "Waiting Data", guest);
        addStep(124, 1, false, -1,
                fillMissionText("%s will be waiting with open arms to welcome the %s to the waiting research lab and "
                                "data set we gathered. What they may discover can only be dreamed.",
                                {fullName, "Xenologist"}),
                "");
    } else if (type == 701) {
        const std::string name = randomFamilyName(m_contact->getFactionId());
        const std::string reflexive = coinFlip() ? "herself" : "himself";
        const std::string guest = fillMissionText("%s %s", {"Scientist", name});
        // Two picks in a row: this one finds a zone of the contact's faction, and the next
        // measures its reach from there to one of the opposing faction. The -9 keeps type 9 out of
        // both.
        requireLeg(addPickedZoneToRoute(m_contact->getFactionId(), -9));
        addSegment(6, 0, "Infiltrator Pickup", guest);
        addStep(128, 1, false, -1,
                fillMissionText("Having gathered the necessary Scientific Intel, we are ready to take the "
                                "scientist-saboteur onto our ship. Once on board, we must keep the %s's identity quiet "
                                "on our way to %s.",
                                {"Scientist", lastRouteZone()->getPlanetName()}),
                "");
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        addSegment(7, 0, "Project to Sabotage", guest);
        // Built after the second leg was added, so lastRouteZone is the zone where the scientist
        // is dropped off. No return leg follows, and the route ends there.
        addStep(127, 1, false, -1,
                fillMissionText("The %s must reach the area beyond the tightly-controlled Velmorrans' district in %s. "
                                "From there, it will be up to the saboteur to ingratiate %s to the targeted research "
                                "labs and use the Scientific Intel we gathered to gain a position within the project.",
                                {"Scientist", lastRouteZone()->getName(), reflexive}),
                "");
    }
}
