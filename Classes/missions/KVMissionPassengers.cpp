// The passenger missions: one person carried to a world, openly or in
// secret.
#include "missions/KVMissionFactory.h"

#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

// Builds a mission to carry one person, in one of two shapes. Types 20, 22 and 26 have a single
// leg: the passenger is added as a mission item and dropped at the zone picked. The others have a
// pick-up segment at the first zone, then a second leg and a drop-off segment there. Role, name
// and pronouns are drawn before the first leg and shared by all texts. Since texts find zones by
// their position on the route, each leg has to be added before the step that mentions it.
void KVMissionFactory::buildPassengerMission(int type)
{
    m_mission->setMissionType(type);
    // Number of the word list the role is drawn from. List 4 serves types 20 and 21 and would also
    // serve a type not named here.
    int roleList = 4;
    if (type == 22 || type == 23 || type == 25) {
        roleList = 6;
    } else if (type == 24) {
        roleList = 7;
    } else if (type == 26 || type == 27) {
        roleList = 8;
    }
    const std::string role = pickWord(roleList, 0, 0);
    const std::string name = randomFamilyName(m_contact->getFactionId());
    // The coin is flipped for every type, even for 20, 21 and 22, whose texts use no pronoun, so
    // the draws made up to this point do not vary in number with the type.
    const KVMissionPronouns g = missionPronouns(coinFlip());
    // Describes every segment and names the mission item, which ties them to the same person.
    const std::string segmentDesc = fillMissionText("%s %s", {role, name});
    // The faction the mission is set against. The zoneFaction lambda below reads the faction of an
    // actual zone on the route instead, and the texts use one or the other.
    const std::string rival = factionName(m_againstFactionId);
    const int contactFaction = m_contact->getFactionId();
    // Positions count from zero in the order legs were added: 0 is the zone picked just below, and
    // 1 exists once a case has added its second leg.
    const auto z = [this](int index) { return routeZoneAt(this, index); };
    const auto zoneFaction = [&](int index) { return std::string(factionName(z(index)->getFactionId())); };
    const auto text = [](const std::string& format, const std::vector<std::string>& values) {
        return fillMissionText(format, values);
    };
    // All segments here go through this lambda. A mission's opening step passes 2 for knows, the
    // closing step of a two-leg mission passes 1.
    const auto segmentAndStep = [&](int segmentType, const std::string& title, int action, int knows,
                                    const std::string& stepTitle) {
        addSegment(segmentType, 0, title, segmentDesc);
        addStep(action, knows, false, -1, stepTitle, "");
    };
    // Used by the three single-leg types, which have no pick-up segment. The legal value is a
    // fixed base plus a random offset, with the lowest base, 2, for the covert type 22.
    const auto passenger = [&](int legal, const std::string& desc) {
        insertMissionItem(this, 2, legal, segmentDesc, desc);
    };

    // Decides whose world comes first. Types 22, 23 and 26 begin at a rival zone; the rest begin
    // at a zone of the contact's faction, and for 25 and 27 the rival zone follows as the second
    // leg.
    const bool rivalFirst = type == 22 || type == 23 || type == 26;
    requireLeg(addPickedZoneToRoute(rivalFirst ? m_againstFactionId : contactFaction, -9));
    switch (type) {
    case 20:
        m_mission->setMissionTitle(text("%s Escort", {role}));
        m_mission->setMissionDesc(text("The venerable %s %s needs safe transport to the %s world of %s.",
                                       {role, name, zoneFaction(0), z(0)->getPlanetName()}));
        segmentAndStep(7, "Parting Ways", 124, 2,
                       text("%s dignitaries are waiting with open arms to welcome the %s.", {zoneFaction(0), role}));
        passenger(4 + randomBelow(4), text("An ally and friend of %s %s, the good %s is bound for %s.",
                                           {m_contact->getTitle(), m_contact->getDisplayName(), role,
                                            z(0)->getPlanetName()}));
        break;
    case 21:
        m_mission->setMissionTitle("Short Jumper");
        m_mission->setMissionDesc(text("The venerable %s %s needs transport from %s to %s.",
                                       {role, name, z(0)->getPlanetName(), startZone()->getPlanetName()}));
        segmentAndStep(6, "Welcome Aboard", 120, 2,
                       text("Once aboard, we must safeguard the good %s to %s.", {role, startZone()->getPlanetName()}));
        // The way home uses the start zone itself, while types 23 and 24 end at a newly picked
        // zone of the contact's faction. The texts can name it earlier through startZone(), which
        // does not depend on the route.
        requireLeg(addStartZoneToRoute());
        segmentAndStep(7, "Homecoming", 124, 1,
                       text("%s is waiting with open arms to welcome the %s.", {m_contact->getFullName(), role}));
        break;
    case 22:
        m_mission->setMissionTitle(text("%s Injection", {role}));
        m_mission->setMissionDesc(
            text("Under a strict order of stealth, we must slip %s %s onto the hostile %s world of %s.",
                 {role, name, zoneFaction(0), z(0)->getPlanetName()}));
        // Action 127 marks the secret drop-off, shared with type 25, where the open arrival of
        // type 20 uses 124.
        segmentAndStep(7, "Quiet Parting", 127, 2,
                       text("Once on the surface, we must help %s escape the Velmorrans' district without detection. "
                            "If caught, the %s will be arrested and summarily executed by %s.",
                            {name, role, zoneFaction(0)}));
        passenger(2 + randomBelow(3), text("A %s working for %s, %s is bound for %s.",
                                           {role, m_contact->getFullName(), name, z(0)->getPlanetName()}));
        break;
    case 23:
        m_mission->setMissionTitle("Artful Jumper");
        m_mission->setMissionDesc(
            text("With %s assignment complete, %s %s needs a quiet lift off the hostile %s world of %s.",
                 {g.his, role, name, rival, z(0)->getPlanetName()}));
        segmentAndStep(6, "Sneak Aboard", 123, 2,
                       text("If %s discovers %s, they will immediately arrest and execute the %s.", {rival, name, role}));
        // Adds position 1 to the route, which the homecoming text reads; moving this below that
        // text would ask for a zone not yet there.
        requireLeg(addPickedZoneToRoute(contactFaction, -9));
        segmentAndStep(7, "Homecoming", 124, 1,
                       text("Back on friendly ground, %s %s will be free to go once we touch down on %s.",
                            {role, name, z(1)->getPlanetName()}));
        break;
    case 24:
        m_mission->setMissionTitle("Family Secret");
        m_mission->setMissionDesc(text("%s needs our help to discreetly bury a secret. %s %s %s knows too much and "
                                       "we will help him go to ground.",
                                       {m_contact->getFullName(), g.His, role, name}));
        // The covert pick-up happens on one of the contact's own worlds, and the second leg leads
        // to another pick for the same faction, so no rival zone is involved.
        segmentAndStep(6, "Under Cover of Night", 121, 2,
                       text("Getting the %s out of %s will not be easy, especially since it must be done covertly.",
                            {role, z(0)->getPlanetName()}));
        requireLeg(addPickedZoneToRoute(contactFaction, -9));
        segmentAndStep(7, "Quiet Arrival", 125, 1,
                       text("No one will be waiting for %s on %s, but the %s is being well paid to disappear into "
                            "the planet's population.",
                            {name, z(1)->getPlanetName(), role}));
        break;
    case 25:
        m_mission->setMissionTitle("Dusk Op");
        m_mission->setMissionDesc(
            text("We are on the hook to pick up the %s %s and then help sneak %s into a %s zone.",
                 {role, name, g.him, rival}));
        segmentAndStep(6, "Suit Up", 128, 2,
                       text("Once on board, we must keep the %s's identity quiet on our way to %s.",
                            {role, z(0)->getPlanetName()}));
        // Reverses type 23: the passenger boards at a zone of the contact's faction and is dropped
        // at a rival one.
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        segmentAndStep(7, "Dusk Drop", 127, 1,
                       text("The %s must reach the area beyond the tightly-controlled Velmorrans' district in %s.",
                            {role, z(1)->getName()}));
        break;
    case 26:
        m_mission->setMissionTitle(text("%s's Risk", {role}));
        m_mission->setMissionDesc(
            text("We must safeguard the life of %s %s, who has work to do on the hostile %s world of %s.",
                 {role, name, zoneFaction(0), z(0)->getPlanetName()}));
        // The zone's faction fills two placeholders, once as protector and once as the party bound
        // by the promise, and so is passed twice in a row.
        segmentAndStep(7, "Tight Security", 126, 2,
                       text("A public exchange will place the %s officially under %s's protection. %s will keep %s "
                            "safe from that point on, else they risk punishment for violating Oravin law.",
                            {role, zoneFaction(0), zoneFaction(0), g.him}));
        passenger(4 + randomBelow(3), text("A %s working for %s, %s is bound for %s.",
                                           {role, m_contact->getFullName(), name, z(0)->getPlanetName()}));
        break;
    // Takes type 27 and any type without a case. Such a type keeps its own number as the mission
    // type but gets the wording and route of 27.
    default:  // 27
        m_mission->setMissionTitle("Disputed Judgment");
        m_mission->setMissionDesc(
            text("We will safeguard %s %s's travel to a %s world where %s will oversee an ongoing legal dispute.",
                 {role, name, rival, g.he}));
        segmentAndStep(6, "Under our Protection", 120, 2,
                       text("Once %s is on board, we must keep the %s safe. There are many who would rather that %s "
                            "never arrive.",
                            {g.he, role, name}));
        // The second leg leads to the rival, which receives the passenger in public, so the
        // closing step uses the same action 126 as the single-leg type 26.
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        segmentAndStep(7, "Bodyguard Escort", 126, 1,
                       text("We must publicly deliver %s %s into the waiting hands of %s. Once officially under their "
                            "protection, they will not harm %s.",
                            {role, name, rival, g.him}));
        break;
    }
}
