// The Diplomatic Tour: a negotiator of the contact's house escorted around
// the rival faction's palaces and brought home.
#include "missions/KVMissionFactory.h"

#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

// Visits four zones picked with the rival's faction id, then returns to the start zone. Each leg
// is added before its text is built, because the texts name the planet at the current end of the
// route.
void KVMissionFactory::buildDiplomaticTour()
{
    const int rivalId = m_againstFactionId;
    const int ownId = m_contact->getFactionId();
    m_mission->setMissionType(124);
    const std::string family = randomFamilyName(ownId);
    // The family name is drawn once and kept apart from the label, so some texts can say "Vale"
    // and others "Negotiator Vale" about the same person.
    const std::string negotiator = fillMissionText("%s %s", {"Negotiator", family});
    const std::string title = m_contact->getTitle();
    m_mission->setMissionTitle("Diplomatic Tour");
    m_mission->setMissionDesc(fillMissionText(
        "The ongoing conflicts across the galaxy are eroding %s %s's influence. We have been charged with escorting "
        "the %s %s to a series of %s worlds to bolster the %s's influence.",
        {title, m_contact->getDisplayName(), "Negotiator", family, factionName(rivalId), title}));
    // The values are filled in when visit is called, so planet() in an argument list gives the
    // stop just added.
    const auto visit = [&](const std::string& format, const std::vector<std::string>& values, int knows) {
        addStep(302, knows, false, -1, fillMissionText(format, values), "");
    };
    const auto planet = [this]() { return lastRouteZone()->getPlanetName(); };

    requireLeg(addPickedZoneToRoute(rivalId, -9));
    addSegment(11, 0, "Opening Negotiation", negotiator);
    visit("The opening negotiations in the tour will begin at the palace on %s. We will escort %s there, and assist "
          "if we can.",
          {planet(), family}, 2);
    requireLeg(addPickedZoneToRoute(rivalId, -9));
    addSegment(11, 0, "Further Negotiation", negotiator);
    visit("One possible diplomatic visit would be at the palace on %s. There, we could assist %s %s in negotiation to "
          "the %s's advantage.",
          {planet(), "Negotiator", family, title}, 1);
    requireLeg(addPickedZoneToRoute(rivalId, -9));
    // This stop opens no segment of its own: its step follows the one for "Further Negotiation",
    // and the two texts offer themselves as alternative visits.
    visit("Another possible diplomatic visit would be at the palace on %s. There, we would assist %s %s as best as we "
          "can.",
          {planet(), "Negotiator", family}, 1);
    requireLeg(addPickedZoneToRoute(rivalId, -9));
    addSegment(11, 0, "Final Stop", negotiator);
    // The world's faction is read from the zone itself here, not from rivalId.
    visit("A diplomatic visit to the %s world of %s will be the capstone for the round of negotiations, hopefully "
          "helping to resolve the situation in %s's benefit.",
          {factionName(lastRouteZone()->getFactionId()), planet(), factionName(ownId)}, 1);
    // From here planet() names the home world, which the closing text relies on.
    requireLeg(addStartZoneToRoute());
    addSegment(7, 0, "Return Home", negotiator);
    addStep(124, 1, false, -1,
            fillMissionText("We bear the responsibility for not only protecting %s %s through the diplomatic tour, but "
                            "also in bringing him home again to the Palace on %s.",
                            {"Negotiator", family, planet()}),
            "");
    // randomBelow(4) gives 0 to 3, so this argument lies between 4 and 7.
    insertMissionItem(this, 2, 4 + randomBelow(4), negotiator,
                      fillMissionText("A diplomat charged with negotiation to de-escalate the conflict between %s and %s.",
                                      {factionName(ownId), factionName(rivalId)}));
}
