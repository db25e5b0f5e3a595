// Fugitive hunts: a criminal hiding among the rival faction, captured and
// brought back or executed where found.
#include "missions/KVMissionFactory.h"

#include <stdexcept>

#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

// Builds the hunt for one criminal of the rival faction, as a route of zones with one segment and
// one step per stage. A coin flip decides between capture and execution; it picks the title, the
// description and the ending, and only a capture adds a final leg back to the start zone. Type 580
// plays out in a single rival zone, while 581 follows a trail through two rival zones into the
// wilderness. Legs, segments and steps are written in play order, since the texts name whichever
// zone is last on the route. The mission, the contact and the rival faction must be set before the
// call.
void KVMissionFactory::buildFugitiveMission(int type)
{
    m_mission->setMissionType(type);
    m_mission->setRequiresEdict(1);
    // The check comes before the first leg, segment or step, so a refused type such as 582 fails
    // before this method has put anything on the route.
    if (type != 580 && type != 581) {
        // These hunts are written by their configuration groups only; a
        // bare type is no mission to offer.
        throw std::runtime_error("fugitive type " + std::to_string(type) + " has no configuration group");
    }
    // Decided once and read again at every branch below, so title, description and ending agree:
    // true means captured and brought back, false means killed on the spot.
    const bool alive = coinFlip();
    const std::string label = pickWord(16, 0, 0);
    const std::string name = randomFamilyName(m_againstFactionId);
    const bool female = coinFlip();
    // Three forms are kept because the object and possessive differ for a man: she/her/her against
    // he/him/his.
    const std::string subject = female ? "she" : "he";
    const std::string object = female ? "her" : "him";
    const std::string possessive = female ? "her" : "his";
    // Both types need this first rival zone before any text is made, because the descriptions name
    // it.
    requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
    const std::string rivalShort = factionShortName(m_againstFactionId);
    const std::string ownShort = factionShortName(m_contact->getFactionId());
    // Label and name joined; this serves as the description of every segment in the hunt.
    const std::string fugitive = fillMissionText("%s %s", {label, name});
    // These two lambdas look up the last route zone each time they are called, not once here. The
    // same zoneName() therefore gives the first rival zone in the description and the wilderness
    // zone after the third leg of a 581. Moving a call across a leg changes the place it names.
    const auto zoneName = [this]() { return lastRouteZone()->getName(); };
    const auto planet = [this]() { return lastRouteZone()->getPlanetName(); };
    // Shared ending of both capture variants. The start zone goes on the route first, then the
    // segment, then the step, because a step needs both a segment and a zone. It captures locals
    // by reference, so it must not outlive this call.
    const auto returned = [&]() {
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Returned to Justice", fugitive);
        addStep(200, 1, false, m_againstFactionId,
                fillMissionText("%s will learn the full reach of retribution justice as %s is brought back to %s in "
                                "chains to face %s justice. Retribution justice knows little mercy.",
                                {name, subject, m_contact->getFullName(), ownShort}),
                "");
    };

    if (type == 580) {
        m_mission->setMissionTitle(alive ? "Urban Catch" : "Urban Tombstone");
        if (alive) {
            describeMission("The known %s %s has been spotted hiding in and around the spice hall in the %s faction holding of "
                 "%s. We must apprehend the criminal and bring %s back to face justice.",
                 {label, name, rivalShort, zoneName(), object});
        } else {
            // Values are listed in the order of the %s marks, so a name used twice is passed
            // twice: six marks here, six values, with the name second and fifth.
            describeMission("The known %s %s has been spotted hiding in and around the spice hall in the %s faction holding of "
                 "%s. The death warrant is signed and we must put %s in an early grave to show the strength of %s "
                 "justice.",
                 {label, name, rivalShort, zoneName(), name, ownShort});
        }
        addSegment(1, 0, "Among the Habs", fugitive);
        addStep(700, 2, false, -1,
                fillMissionText("Clearly out of options, %s is lurking among the shadows of the spice hall and hab "
                                "stacks on %s. We need to pinpoint %s location without tipping our hand.",
                                {name, planet(), possessive}),
                fillMissionText("the name of the disreputable boarding house where %s is camping", {name}));
        if (alive) {
            // No leg is added between search and fight, so both happen in the same zone. Capture
            // and killing use the same step action, 8; they differ in segment type, 4 against 1,
            // and in the return that follows a capture. A 580 thus has three steps when alive and
            // two when not.
            addSegment(4, 0, "Chains Descending", fugitive);
            addStep(8, 0, false, m_againstFactionId,
                    fillMissionText("%s %s has managed to hire some local muscle for protection. Such scum are not "
                                    "likely to blink when shown an Edict and warrant, but we have every right to gun "
                                    "them down if they stand in our way. ",
                                    {label, name}),
                    "");
            returned();
        } else {
            addSegment(1, 0, "Death Comes to Call", fugitive);
            addStep(8, 0, false, m_againstFactionId,
                    fillMissionText("%s %s has managed to hire some local muscle for protection. Edict and death "
                                    "warrant in hand, we are within our rights to go in shooting. Killing %s and %s "
                                    "bodyguards will set the best example.",
                                    {label, name, name, possessive}),
                    "");
        }
        // Ends the 580 here; everything below belongs to 581 alone.
        return;
    }

    m_mission->setMissionTitle(alive ? "Wilds Bolthole" : "Wilderness Tombstone");
    if (alive) {
        // Has to be written before the next leg is added, as it names the first rival zone, where
        // the trail starts.
        describeMission("The wanted %s %s has gone to ground and disappeared somewhere into the wilderness. But a trace of a "
             "trail has been reported in the %s faction holding of %s. We must relentlessly hunt down the criminal and "
             "bring %s back to face justice.",
             {label, name, rivalShort, zoneName(), object});
    } else {
        describeMission("The wanted %s %s has gone to ground and disappeared somewhere into the wilderness. But a trace of a "
             "trail has been reported in the %s faction holding of %s. We must relentlessly hunt down the criminal and "
             "carry out a merciless execution to show the strength of %s justice.",
             {label, name, rivalShort, zoneName(), ownShort});
    }
    addSegment(1, 0, "Nose to the Ground", fugitive);
    addStep(702, 2, false, -1,
            fillMissionText("%s spent some time hiding in the shadows of the spice hall on %s. We need to pick up %s "
                            "trail from the faction holding's underbelly.",
                            {name, planet(), possessive}),
            fillMissionText("the destination of the smuggler ship %s left on", {name}));
    // From here planet() means this second rival zone, the smuggler ship's destination that the
    // previous step set out to learn.
    requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
    addSegment(1, 0, "Grim Hunt", fugitive);
    addStep(700, 0, false, -1,
            fillMissionText("%s headed to %s aboard a smuggler's ship. We have picked %s trail and now need to follow "
                            "it to completion. Someone in the spice hall, starport or criminal underground can reveal "
                            "%s' next destination.",
                            {name, planet(), possessive, name}),
            fillMissionText("the tell-tale wilderness charts %s bought before leaving port", {name}));
    // The wilderness leg asks for faction 0 and code 9 instead of the rival and -9, so the hunt
    // leaves the rival's holdings. The search and the fight both take place in this zone.
    requireLeg(addPickedZoneToRoute(0, 9));
    addSegment(1, 0, "Wilderness Seek", fugitive);
    addStep(17, 0, false, -1,
            fillMissionText("%s are sprawling wilderness. It will take time to survey the area to pinpoint %s's "
                            "location, but %s will not escape our search.",
                            {zoneName(), name, subject}),
            fillMissionText("Uncover %s's wilderness haunt", {name}));
    // A capture makes five steps over four legs, the last one home; an execution stops at four
    // steps over three legs.
    if (alive) {
        addSegment(4, 0, "Binding", fugitive);
        addStep(8, 0, false, m_againstFactionId,
                fillMissionText("%s %s has hired some indie muscle for protection. Out here in the wilds, an edict and "
                                "capture warrant are meaningless, so this will come to a bloody conclusion.",
                                {label, name}),
                "");
        returned();
    } else {
        addSegment(1, 0, "Feral Killing", fugitive);
        addStep(8, 0, false, m_againstFactionId,
                fillMissionText("%s %s has hired some indie muscle for protection. Out here in the wilds, an edict and "
                                "death warrant may be meaningless, but have the right to kill %s and %s bodyguards to "
                                "set the best example.",
                                {label, name, name, possessive}),
                "");
    }
}
