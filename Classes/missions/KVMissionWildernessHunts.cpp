// Hunts and rescues in an untamed wilderness zone: outlaw bands, fugitives,
// corsairs, sleeper agents, lost expeditions and escorted scientists.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSegments.h"
#include "missions/KVMissionText.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

// Builds one hunt or rescue, chosen by type. Each case sets up its person if it has one, adds a
// leg, then writes the texts for that leg, because both the person's words and the planet's name
// are read at the moment a text is filled.
void KVMissionFactory::buildWildernessHuntMission(int type)
{
    m_mission->setMissionType(type);
    const std::string fullName = m_contact->getFullName();
    const std::string rival = factionName(m_againstFactionId);
    // The wanted or protected person: label, name and one coin for every
    // gendered word of the mission.
    std::string label;
    // Empty until person() has run. Cases without a wanted or protected person, such as 408 and
    // 413, never call it and must not use these words.
    std::string name;
    std::string object = "him";
    std::string subject = "he";
    std::string possessive = "his";
    // Writes through references to the locals above, so it has to run before any text that uses
    // them. One toss changes all three pronouns together, so a mission can't mix "him" with "she".
    // The male forms are the defaults and stay when the coin fails.
    const auto person = [&](const std::string& personLabel) {
        label = personLabel;
        name = randomFamilyName(m_contact->getFactionId());
        if (coinFlip()) {
            object = "her";
            subject = "she";
            possessive = "her";
        }
    };
    // Joins label and name on each call, for example "Pirate" and "Vale" to "Pirate Vale". Calling
    // it before person() would give just a space.
    const auto personText = [&]() { return fillMissionText("%s %s", {label, name}); };
    // Follows the end of the route, so after a leg home or to the rival it no longer names the
    // wilderness planet.
    const auto planet = [this]() { return lastRouteZone()->getPlanetName(); };

    switch (type) {
    // Search and fight both happen on the one wild zone, so a single leg serves two segments and
    // the mission ends there.
    case 408:
        m_mission->setMissionTitle("Wilderness Hunt");
        requireLeg(addPickedZoneToRoute(0, 9));
        describeMission("A band of outlaws, scavengers and pirates has gathered on %s and is threatening to become a problem in "
             "the area. We must snuff them out.",
             {planet()});
        addSegment(9, 0, "Trouble in the Wilds", "");
        addStep(17, 2, true, -1, "We must search the surface, ready for battle once we encounter the criminal band.",
             "Our expedition locates the criminal's camp");
        addSegment(1, 0, "Lights Out", "");
        addStep(8, 1, false, -1,
             "The outlaws and scavengers are sure to put up a fight, but we must wipe out their band by any means "
             "necessary.",
             "");
        break;
    case 403:
        m_mission->setMissionTitle("Run to Ground");
        person("Fugitive");
        requireLeg(addPickedZoneToRoute(0, 9));
        // Needs both calls above it: person() for label and name, and the leg for planet().
        describeMission("Through %s's intel network, news has come that the %s %s is hiding in the wilderness of %s. This wanted "
             "outlaw must be brought to justice.",
             {fullName, label, name, planet()});
        addSegment(9, 0, "Hunting Grounds", personText());
        addStep(17, 2, true, -1,
             fillMissionText("Our exploration expedition must sweep the surface until we expose %s's hideaway.", {name}),
             fillMissionText("Our expedition corners %s near %s camp", {name, possessive}));
        addSegment(4, 0, "Righteous Justice", personText());
        addStep(8, 1, false, -1,
             fillMissionText("The %s is protected by %s and is sure to have well-armed guards.", {label, rival}), "");
        // The capture is complete on the wild planet; the leg home has to come before the last
        // text, which names the zone the prisoner is brought to.
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Long Sweep of the Law", personText());
        addStep(200, 1, false, -1,
             fillMissionText("Returning %s to %s in chains will strengthen faith in Oravin Law and set a good example "
                             "for others who might be tempted to follow in %s footsteps.",
                             {name, lastRouteZone()->getName(), possessive}),
             "");
        break;
    case 407:
        m_mission->setMissionTitle("Stubborn Corsair");
        person("Pirate");
        requireLeg(addPickedZoneToRoute(0, 9));
        // Each conversion uses up one value, so label is listed twice: the text mentions the
        // pirate by label at the start and again before "secret base".
        describeMission("The %s %s has been striking at merchants from the unexplored wilderness in %s. We must discover the %s's "
             "secret base and flush %s out.",
             {label, name, planet(), label, object});
        addSegment(9, 0, "Under Every Rock", "");
        addStep(17, 2, true, -1,
             fillMissionText("We must explore the surface of %s until we find clues to the %s's secret landing zone.",
                             {planet(), label}),
             "Our expedition uncovers signs of a hidden landing site");
        addSegment(1, 0, "Chase to Space", personText());
        // Passes the rival's faction id where the other steps of this method pass -1 or 0. The
        // mission has no leg home and ends with this chase.
        addStep(7, 1, false, m_againstFactionId,
             fillMissionText("Once %s %s realizes %s landing location has been discovered, %s is sure to flee to "
                             "space. We must pursue and do battle.",
                             {label, name, possessive, subject}),
             personText());
        // The call names no step, so its place right after the addStep of the chase matters.
        setStepAltCount(3);
        break;
    case 409:
        m_mission->setMissionTitle("Wake the Cell");
        // The label is a drawn word here, not a fixed one. person() stores it, so the later texts
        // repeat the same word without drawing again.
        person(pickWord(6, 0, 0));
        requireLeg(addPickedZoneToRoute(0, 9));
        describeMission("%s controls an inactive agent who has been secretly living on the untamed surface of %s. It is time to "
             "reactivate the %s %s and plant %s on an enemy %s world.",
             {fullName, planet(), label, name, object, rival});
        addSegment(6, 0, "Sleeper Cell", personText());
        addStep(17, 2, true, -1,
             fillMissionText("Our expedition must survey the wilderness of %s to locate %s %s's hidden dwelling.",
                             {planet(), label, name}),
             "Our expedition uncovers the sleeper cell's camp");
        // Moves the end of the route to a world of the rival, which the re-injection text names
        // through planet(). The search text above was filled while the wild planet was still last.
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        addSegment(7, 0, "Re-injection", personText());
        addStep(127, 1, false, -1,
             fillMissionText("%s's long wait has come to an end. We must travel to %s and then help the %s sneak out "
                             "of the Velmorrans' district.",
                             {name, planet(), label}),
             "");
        break;
    case 402:
        // Comes before the title, unlike in the other cases, because the title contains the label
        // that person() draws.
        person(pickWord(6, 0, 0));
        m_mission->setMissionTitle(fillMissionText("%s Search and Return", {label}));
        requireLeg(addPickedZoneToRoute(0, 9));
        describeMission("%s's %s has been hiding in wait on the untamed surface of %s. We need to locate the sleeper and bring %s "
             "home.",
             {fullName, label, planet(), object});
        addSegment(6, 0, "Hidden Cell", personText());
        addStep(17, 2, true, -1,
             fillMissionText("We must survey and scan the surface until we find where %s %s has been living.",
                             {label, name}),
             fillMissionText("While surveying the surface, discover %s's camp", {name}));
        // The mirror of case 409: the agent is found in the same way but brought back to the start
        // zone, not planted on a rival world.
        requireLeg(addStartZoneToRoute());
        addSegment(7, 0, "End of Tour", personText());
        addStep(124, 1, false, -1,
             fillMissionText("%s's long tour of duty has come to an end, and we are bringing %s home with honors.",
                             {name, object}),
             "");
        break;
    case 414: {
        m_mission->setMissionTitle("Research Protection");
        person("Scientist");
        requireLeg(addPickedZoneToRoute(0, 9));
        // Saved now because the passenger's description is written after the leg home, when
        // planet() would name the home world instead.
        const std::string wildPlanet = planet();
        describeMission("%s is sponsoring the up-and-coming %s %s to conduct %s research on the surface of %s. We must take the "
             "%s aboard as a passenger and then travel to the %s and explore until %s research is complete.",
             {fullName, label, name, possessive, wildPlanet, label, lastRouteZone()->getName(), possessive});
        // A roll of 1 gives two expeditions and a roll of 2 gives three. The same number sets the
        // segment's count and appears in the step's text, so the two agree.
        const int expeditions = rollDie(2) + 1;
        addSegment(8, 0, "Boots on the Surface", personText());
        // The expeditions count into the route length: the segment holds
        // its count before its step is added.
        countSegment(expeditions);
        addStep(17, 2, true, -1,
             fillMissionText("We must assist and protect %s %s wherever %s research leads in the wilderness. We must "
                             "complete %d successful exploration expeditions with %s in tow.",
                             {label, name, possessive, std::to_string(expeditions), name}),
             fillMissionText("%s turns up a major research victory", {name}));
        requireLeg(addStartZoneToRoute());
        addSegment(7, 0, "Return Tour", personText());
        addStep(124, 1, false, -1,
             fillMissionText("With the research tour completed, %s %s is ready to return home to report %s findings "
                             "to %s.",
                             {label, name, possessive, fullName}),
             "");
        // The scientist also travels as a mission item. Its fields are filled in first and written
        // by the single insert at the end, so a new field has to be set before that call.
        KVEGameMissionItemModel* passenger = KVEGameMissionItemModel::create();
        passenger->setMissionId(m_mission->getId());
        passenger->setItemType(2);
        passenger->setAgainstFactionId(m_againstFactionId);
        passenger->setFactionId(m_contact->getFactionId());
        // randomBelow(3) gives 0 to 2, so the value lies between 7 and 9.
        passenger->setLegal(7 + randomBelow(3));
        passenger->setItemName(personText());
        passenger->setItemDesc(
            fillMissionText("A %s sponsored by %s, %s is set to explore %s.", {label, fullName, name, wildPlanet}));
        gamedb::insertGameMissionItem(*getGameDb(), passenger);
        break;
    }
    case 413: {
        m_mission->setMissionTitle("Lost Expedition");
        requireLeg(addPickedZoneToRoute(0, 9));
        describeMission("%s sponsored an exploration expedition to the wilderness on %s -- but they never returned. We must "
             "explore the surface until we find traces of their fate. If some violent fate befell them, we are on the "
             "hook to make the area safe for future expeditions by force.",
             {fullName, planet()});
        // The camp search is the same for all outcomes; the fate drawn below decides what follows
        // it. Everything up to the return takes place on this one wild zone, so no further leg is
        // added until then.
        addSegment(1, 0, "Base Camp", "");
        addStep(17, 2, true, -1,
             fillMissionText("The %s has records of where the expedition should have set their camp and we will "
                             "explore the surface until we locate it.",
                             {m_contact->getTitle()}),
             "Searching the wilderness, discover the empty base camp");
        // Gives 0, 1 or 2: starvation, pirates or xenos. Each branch adds its own segments and
        // must set report, which starts empty and is used after the branches.
        const int fate = randomBelow(3);
        std::string reportTitle = "Bloodstained Return";
        std::string report;
        if (fate == 0) {
            addSegment(1, 0, "Starvation", "");
            addStep(17, 0, true, -1,
                 "Having discovered the base camp abandoned, we must track down the expedition. From what we have "
                 "seen, a mechanical failure deprived them of supplies and left them starving and without recourse.",
                 "Tracking expedition, we discover their final resting place");
            // Replaces the default title, which speaks of blood and suits the two violent endings.
            // This branch has no fight, just the search for the remains.
            reportTitle = "Unfortunate News";
            report = "It is a difficult report to make, but %s will want to hear every sad detail of how the "
                     "expedition starved to death on the world's surface. Hopefully, the loss will help prevent such "
                     "failure in the future.";
        } else if (fate == 1) {
            // The violent endings take two segments, first a search and then a fight, so they make
            // the mission one segment longer than starvation does.
            addSegment(9, 0, "Pirate Reprisal", "");
            addStep(17, 0, true, 0,
                 "Having discovered that the lost expedition was murdered at the hands of an indie pirate band, we "
                 "must track them down and snuff them out so that the region will be safe again.",
                 "Cornering the pirates who wiped out the expedition");
            addSegment(1, 0, "Just Vengeance", "");
            addStep(8, 0, false, -1,
                 "Caught outside of their hideout, the pirates are exposed. We have a chance to destroy their band "
                 "and make this wilderness safer for future explorers.",
                 "");
            setStepAltCount(2);
            report = "The loss of the expedition to piracy will be difficult for %s to accept, but our fierce and "
                     "swift reprisal will assuage some of the pain.";
        } else {
            // Built like the pirate branch, with its own texts and a different count after the
            // fight step.
            addSegment(9, 0, "Xeno Infestation", "");
            addStep(17, 0, true, 0,
                 "Having discovered that the lost expedition was slaughtered after they stumbled upon a xeno spore, "
                 "we must hunt the xenoforms and destroy them once and for all.",
                 "Our expedition hones in on the xeno spore");
            addSegment(1, 0, "Against the Xeno Terror", "");
            addStep(8, 0, false, -1,
                 "Centered around a xeno spore lodged below the planet's surface, the xenoforms are entrenched to "
                 "defend their site. We have a chance to exterminate them and make this wilderness safer for future "
                 "explorers.",
                 "");
            setStepAltCount(4);
            report = "The expedition's slaughter will be difficult for %s to accept, but our fierce and swift "
                     "reprisal will assuage some of the loss.";
        }
        requireLeg(addStartZoneToRoute());
        addSegment(1, 0, reportTitle, "");
        // The report is a format chosen by the branch, filled here with a single value. Each of
        // the three texts has exactly one "%s"; a second one in a new text would come out empty.
        addStep(1, 0, false, -1, fillMissionText(report, {fullName}), "");
        break;
    }
    // Types without a case above are handed to another builder. The mission type has already been
    // set to the requested number by then, but no leg or step has been added here.
    default:
        buildSecretMessage();
        break;
    }
}
