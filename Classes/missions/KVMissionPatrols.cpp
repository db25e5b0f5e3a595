// The patrol and hunt missions: the captain patrols a world until a rival's
// pirate, spy, smuggler or bounty hunter shows, deals with the target and,
// for some, brings the prisoner or the seized cargo home.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSteps.h"
#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

namespace {

struct Patrol {
    int type;
    int storedType;
    const char* title;
    int profession;
    int encounterSegment;
    int encounterAction;
    bool encounterWithheld;
    int altCount;
    int deliverySegment;  // 0: no delivery
    int deliveryAction;
};
constexpr Patrol kPatrols[] = {
    {100, 100, "Corsair Hunt", 2, 1, 7, false, 3, 0, 0},
    {101, 101, "Pirate Persuasion", 2, 1, 300, false, 3, 0, 0},
    {102, 102, "Pirate in Irons", 2, 4, 7, true, 3, 5, 200},
    {103, 100, "Spy Chase", 6, 1, 7, false, 7, 0, 0},
    {104, 104, "Smuggler Snatch", 1, 2, 7, true, 2, 3, 104},
    {105, 105, "Lurking Hunter", 0, 1, 300, false, 1, 0, 0},
    {106, 106, "Forceful Inquiry", 6, 4, 7, true, 7, 5, 201},
};

// The texts of one type: mission description, then title and description
// of the patrol, encounter and delivery segments and steps.
struct PatrolTexts {
    std::string desc;
    std::string patrolSegment, patrolSegmentDesc, patrolStep, patrolStepDesc;
    std::string encounterSegment, encounterSegmentDesc, encounterStep, encounterStepDesc;
    std::string deliverySegment, deliverySegmentDesc;
};

}  // namespace

void KVMissionFactory::buildPatrolMission(int type)
{
    const Patrol& row = kPatrols[type - 100];
    m_mission->setMissionType(row.storedType);
    const std::string cargo = type == 104 ? pickWord(2, 0, 0) : "";
    const std::string p = missionProfessionName(row.profession);
    const std::string t = type == 103 ? pickWord(9, 0, 0) : std::string(randomFamilyName(m_againstFactionId));
    const KVMissionPronouns g = missionPronouns(coinFlip());
    requireLeg(addPickedZoneToRoute(m_contact->getFactionId(), -9));
    const std::string planet = routeZoneAt(this, 0)->getPlanetName();
    const std::string rival = factionName(m_againstFactionId);
    const std::string own = factionName(m_contact->getFactionId());
    const std::string contact = m_contact->getDisplayName();
    const std::string pt = fillMissionText("%s %s", {p, t});
    const auto f = [](const std::string& format, const std::vector<std::string>& values) {
        return fillMissionText(format, values);
    };
    const std::string shows = "We will patrol the shipping lanes near %s until the pirate captain shows %s.";

    PatrolTexts x;
    x.patrolSegmentDesc = pt;
    x.encounterSegmentDesc = pt;
    x.deliverySegmentDesc = pt;
    switch (type) {
    case 100:
        x.desc = f("The %s Pirate %s is becoming known as the terror of the skies over %s. We must end this pirate's "
                   "reign.",
                   {rival, t, planet});
        x.patrolSegment = "Hunt the Hunter";
        x.patrolStep = f(shows, {planet, g.himself});
        x.patrolStepDesc = f("Captain %s is spotted attacking a merchant and we have our chance to strike", {t});
        x.encounterSegment = "Swoop In";
        x.encounterStep = f("Once Captain %s is spotted, we must strike and go for the kill.", {t});
        x.encounterStepDesc = f("Pirate %s", {t});
        break;
    case 101:
        x.desc = f("Clearly paid by %s, the pirate Captain %s is raiding the %s shipping lanes with surprising "
                   "success. To protect %s's interests, we must convince this pirate to find another target, one way "
                   "or another.",
                   {rival, t, planet, contact});
        x.patrolSegment = "Tireless Patrol";
        x.patrolStep = f(shows, {planet, g.himself});
        x.patrolStepDesc = f("Captain %s is spotted stalking a merchant and we have our chance", {t});
        x.encounterSegment = "One Way or Another";
        x.encounterStep = f("Once Captain %s is in hailing range, we have a chance to convince the pirate to find "
                            "another world to raid either with words or violence.",
                            {t});
        x.encounterStepDesc = f("Pirate %s", {t});
        break;
    case 102:
        x.desc = f("The %s pirate Captain %s has become a real problem for %s. We must capture and bring this outlaw "
                   "to justice, who is currently operating near %s.",
                   {rival, t, own, planet});
        x.patrolSegment = "Long Arm of the Law";
        x.patrolStep = f(shows, {planet, g.himself});
        x.patrolStepDesc = f("Captain %s makes the mistake of attacking a merchant and we strike", {t});
        x.encounterSegment = "Capture Prisoner";
        x.encounterSegmentDesc = f("Pirate %s", {t});
        x.encounterStep = f("Once spotted, we must defeat %s ship by any means necessary and capture Captain %s.",
                            {g.his, t});
        x.encounterStepDesc = f("Pirate %s", {t});
        x.deliverySegment = "Deliver to Justice";
        x.deliverySegmentDesc = f("Pirate %s", {t});
        break;
    case 103:
        x.desc = f("A dangerous %s espionage agent known only as %s is doing significant damage to %s in orbit of %s. "
                   "Too many encoded messages have fallen into %s's hands.",
                   {rival, t, own, planet, t});
        x.patrolSegment = "Watchful Skies";
        x.patrolStep = f("We will patrol %s, waiting and watching to catch %s in the act.", {planet, t});
        x.patrolStepDesc = f("Spy %s's ship is detected and we have a chance to strike", {t});
        x.encounterSegment = "One Shot";
        x.encounterStep = f("Once %s is in range, we will likely only get one good pass at making a kill.", {t});
        x.encounterStepDesc = t;
        break;
    case 104:
        x.desc = f("One way or another, the %s %s is making a joke of %s security on %s and bringing all sorts of "
                   "illicit cargo onto the world, which is harming the %s's business interests at large.",
                   {p, t, factionName(m_forFactionId), planet, m_contact->getTitle()});
        x.patrolSegment = "Interrupted Delivery";
        x.patrolStep = f("We will establish a tight net of security by patrolling %s. The %s will eventually slip up "
                         "and we will be waiting.",
                         {planet, p});
        x.patrolStepDesc = f("Spotting the %s %s as %s tries to reach the planet surface, we strike", {p, t, g.he});
        x.encounterSegment = "Illicit Freight";
        x.encounterSegmentDesc = cargo;
        x.encounterStep = f("Once the smuggler is cornered, we must close in for the kill. Most importantly, %s has "
                            "demanded that we acquire the %s that is sure to be on board.",
                            {contact, cargo});
        x.encounterStepDesc = pt;
        x.deliverySegment = "Return Haul";
        x.deliverySegmentDesc = cargo;
        break;
    case 105:
        x.desc = f("Employed by enemies among %s, the Bounty Hunter %s is lurking in wait over %s in hopes of "
                   "capturing political enemies. To protect %s's interests, we must convince this Bounty Hunter to "
                   "drop this contract, through bribery or force.",
                   {rival, t, planet, contact});
        x.patrolSegment = "Hunt the Hunter";
        x.patrolStep = f("We will patrol %s until we manage to track down the Bounty Hunter.", {planet});
        x.patrolStepDesc = f("Spotting the Bounty Hunter %s, we close to within hailing distance", {t});
        x.encounterSegment = "Money or Blood";
        x.encounterStep = f("Once the Bounty Hunter is in hailing range, we must force %s to abandon %s %s contract "
                            "with bribery, threats, or violence.",
                            {g.him, g.his, rival});
        x.encounterStepDesc = f("Hunter %s", {t});
        break;
    default:  // 106
        x.desc = f("The %s Spy %s is known to be operating over %s. The %s has great interest in 'speaking with' the "
                   "Spy at length. We must capture the agent and quietly bring %s in for questioning.",
                   {rival, t, planet, m_contact->getTitle(), g.him});
        x.patrolSegment = "Patient Trap";
        x.patrolStep = f("Our persistent military patrol over %s will discover the spy captain eventually.", {planet});
        x.patrolStepDesc = f("Spy %s comes out of hiding to try to snag a transmission", {t});
        x.encounterSegment = "Capture Prisoner";
        x.encounterStep = f("Once spotted, we must defeat %s ship by any means necessary to capture Spy %s.",
                            {g.his, t});
        x.encounterStepDesc = f("Spy %s", {t});
        x.deliverySegment = "Hushed Interrogation";
        break;
    }

    m_mission->setMissionTitle(row.title);
    m_mission->setMissionDesc(x.desc);
    addSegment(9, 0, x.patrolSegment, x.patrolSegmentDesc);
    addStep(10, 2, true, type == 104 ? -1 : m_againstFactionId, x.patrolStep, x.patrolStepDesc);
    addSegment(row.encounterSegment, 0, x.encounterSegment, x.encounterSegmentDesc);
    addStep(row.encounterAction, 1, row.encounterWithheld, m_againstFactionId, x.encounterStep, x.encounterStepDesc);
    m_step->setAltCount(row.altCount);
    gamedb::updateGameMissionStep(*getGameDb(), m_step);
    if (row.deliverySegment == 0) {
        return;
    }
    requireLeg(addStartZoneToRoute());
    std::string deliveryStep;
    if (type == 102) {
        deliveryStep = f("It will be of great political benefit to %s to deliver Captain %s to justice in the %s "
                         "courts, demonstrating the %s's long reach of influence.",
                         {contact, t, startZone()->getName(), m_contact->getTitle()});
    } else if (type == 104) {
        deliveryStep = f("Having crushed the competition, we will slake %s's curiosity by delivering the %s to %s.",
                         {contact, cargo, startZone()->getName()});
    } else {
        deliveryStep = f("%s wants the prisoner delivered in secret. If the local %s authorities catch wind of our "
                         "action, they will confiscate the %s %s for their own purposes.",
                         {contact, own, p, t});
    }
    addSegment(row.deliverySegment, 0, x.deliverySegment, x.deliverySegmentDesc);
    addStep(row.deliveryAction, 1, false, type == 106 ? -1 : m_againstFactionId, deliveryStep, "");
}
