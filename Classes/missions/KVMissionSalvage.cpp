// Salvage missions at the orbital site of a planet rumour: stripping the
// wreck, finding what was lost there and clearing out whoever holds it.
#include "missions/KVMissionFactory.h"

#include <stdexcept>

#include "db/gamedb/CCGGameDb.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"

// Turns a planet rumour into a complete mission: it puts the rumoured site on the route, prepares
// the words the texts share, then lets the type choose the description, segments and steps. Types
// 442, 445 and 446 also add the start zone as a closing leg, while the other salvage types end at
// the site. Within a case the calls build on one another: a leg is added before the segment that
// uses it, a segment before its step, and counts come after the step they belong to. The mission
// and contact must be set beforehand, and for 443 and 445 the opposing faction as well.
void KVMissionFactory::buildSalvageMission(int type)
{
    static const char* const kTitles[] = {"Competitive Scavs", "Salvage Run",  "Salvage Seekers",
                                          "Undercover Military Interference", "Pirate Clan", "Outlaw Wreckage",
                                          "Extended Salvage"};
    // A salvage mission stands at its site: without the rumour or a zone on
    // its planet there is no mission to offer.
    if (m_planetRumor == nullptr || m_planetRumor->getId() == -1) {
        throw std::runtime_error("a salvage mission needs a planet rumour");
    }
    m_mission->setMissionType(type);
    // The title is looked up before the switch runs, so type has to lie between 440 and 446. Type
    // 444 reads index 4, "Pirate Clan".
    m_mission->setMissionTitle(kTitles[type - 440]);
    // By now the mission already carries its type and title, so a caller that catches this throw
    // holds a partly filled mission. The check on the rumour above throws before anything is
    // written.
    if (!addPlanetRumorZoneToRoute(m_planetRumor)) {
        throw std::runtime_error("the salvage site's planet has no zone");
    }
    const int rumorType = m_planetRumor->getRumorType();
    const int rumorId = m_planetRumor->getId();
    const std::string site = pickWord(21, rumorType, rumorId);
    // A lambda, so the word is fetched only where a case asks for it. Type 441 never does; the
    // others call it once, and those that need it next to other picks store it first.
    const auto state = [&]() { return pickWord(22, rumorType, rumorId); };
    const std::string rumorName = planetRumorName(rumorType);
    // Copied while the site is still the last zone of the route. Once a return leg is appended,
    // lastRouteZone gives the start zone, and texts about the site must keep using this string.
    const std::string sitePlanet = lastRouteZone()->getPlanetName();
    const std::string fullName = m_contact->getFullName();
    const std::string shortName = m_contact->getDisplayName();
    const std::string title = m_contact->getTitle();

    switch (type) {
    case 441:
        // The list fills the placeholders from left to right, so its order and length must follow
        // the sentence: five here. A word used twice in a text has to be listed twice.
        describeMission("Hanging in orbit over %s, the %s is a tempting target for scavengers and pirates alike. %s's curiosity "
             "is piqued and now the %s needs to know what a salvage expedition might find at the %s.",
             {sitePlanet, site, shortName, title, rumorName});
        addSegment(8, 0, "Picking the Remains", "");
        // The number in the text is passed as a string even for %d, and it must agree with the
        // count given to countSegment below: 2 in both places. Counted runs pass false as the
        // third argument, where the searches of the other types pass true.
        addStep(22, 2, false, -1,
                fillMissionText("We must complete %d salvage runs at the %s before the opportunity passes. %s is "
                                "curious what we might find but has no specific target in mind. Anything of value we "
                                "recover is ours to keep.",
                                {"2", site, fullName}),
                "Our salvage team unearths some value");
        // The runs are counted after the step, so they add no jumps.
        countSegment(2);
        break;
    case 446: {
        const std::string condition = state();
        describeMission("Time is of the essence to pick over the %s that is %s in the orbit of %s. %s wants us to make multiple "
             "extended salvage expeditions onto the %s, so we must not waste valuable time.",
             {site, condition, sitePlanet, fullName, rumorName});
        // Rolled once and kept, because the step text and countSegment must show the same number.
        // A roll of 1 makes 3 runs and a roll of 2 makes 4.
        const int count = rollDie(2) + 2;
        addSegment(8, 0, "Longhaul Salvage", "");
        addStep(22, 2, false, -1,
                fillMissionText("We must complete %d salvage runs at the %s before the opportunity passes. Anything of "
                                "value we recover is ours to keep, the %s only wants the salvage data and analysis.",
                                {std::to_string(count), site, title}),
                "Successful expedition yields data");
        countSegment(count);
        // The leg goes in before the step text is built, since that text takes the planet to
        // return to from lastRouteZone. With the two swapped, it would name the salvage site. If
        // no start zone is found, requireLeg receives false.
        requireLeg(addStartZoneToRoute());
        addSegment(1, 0, "Salvage Distilled", "Salvage Datacore");
        addStep(1, 1, false, -1,
                fillMissionText("Once we've gathered all of the expedition data we can from the %s, we bring the "
                                "distilled knowledge back to %s on %s.",
                                {site, shortName, lastRouteZone()->getPlanetName()}),
                "");
        break;
    }
    case 442: {
        const std::string condition = state();
        describeMission("Whatever happened at the %s which is %s in orbit of the system %s, %s is closed-lipped about it. "
             "However, the %s needs us to recover a gene-coded case that is somewhere on the %s.",
             {site, condition, sitePlanet, shortName, title, rumorName});
        // The search and the return segment name the same case, so a change to the wording here
        // has to be made in both.
        addSegment(2, 0, "Seeking What is Lost", "Damaged Gene-coded Case");
        addStep(22, 2, true, -1,
                fillMissionText("We must pick over the %s using the tracking key %s gave us until we find the lost case.",
                                {site, fullName}),
                "Our salvage team unearths the lost gene-coded case");
        // On a route that began empty, this is the first leg with a length: the site alone adds
        // nothing, and a start zone 3 jumps away adds 2.
        requireLeg(addStartZoneToRoute());
        addSegment(3, 0, "What is Found", "Damaged Gene-coded Case");
        addStep(105, 1, false, -1,
                fillMissionText("Once we've recovered the strange case, we must return it quickly back to %s on %s. "
                                "Whatever it is, the %s needs us to sneak it past the local security out of the "
                                "controlled district.",
                                {shortName, lastRouteZone()->getPlanetName(), title}),
                "");
        break;
    }
    case 440:
        describeMission("A band of scavengers and armed pirates are preventing %s's salvage teams from safely picking over the %s "
             "that is %s in orbit of %s. We're the hired blades sent to put them down.",
             {fullName, site, state(), sitePlanet});
        addSegment(9, 0, "Blood Amongst the Wreck", "");
        // Hunt and fight come as a pair: a step 22 to find the enemy, whose last text reports the
        // find, then a step 8 to fight, which leaves that text empty. Types 443 and 444 use the
        // pair twice.
        addStep(22, 2, true, -1,
                "We must seek out and corner the scavenger and pirate band. Likely, they will know we are hunting them.",
                "Our salvage team locates the enemy position");
        addSegment(1, 0, "Hired Blades", "");
        addStep(8, 1, false, -1,
                "The pirates and scavengers have dug into the salvage wreck and are ready to fight. We must wipe out "
                "their band by any means necessary.",
                "");
        // Names no step, so it has to follow directly on the addStep it is meant for.
        setStepAltCount(3);
        break;
    case 444:
        // Replaces whatever opposing faction the mission had. The four steps below pass the same
        // 11 themselves, so both must change together.
        setAgainstFactionId(11);
        describeMission("A ragtag but highly motivated band of Radev pirates have taken up residence in the %s that is %s in "
             "orbit of %s. They are forcing %s to take a loss on all salvage operations and must be exterminated.",
             {site, state(), sitePlanet, fullName});
        addSegment(9, 0, "Radev Hunt", "");
        addStep(22, 2, true, 11,
                fillMissionText("The Radev are crawling all over the %s. We have to find their kernel of leadership "
                                "to strike them down.",
                                {site}),
                "Our expedition catches a Radev officer");
        addSegment(1, 0, "Fighting for Life", "");
        addStep(8, 1, false, 11,
                "The Radev are dangerous, tricky fighters. They won't give up easily especially as they know we've "
                "come seeking their leader. We must wipe out their band by any means necessary.",
                "");
        // The first fight gets 6 and the final one 5, each set right after its own step 8. Moving
        // this call below the next addStep would put the number on the second hunt instead.
        setStepAltCount(6);
        addSegment(9, 0, "Rebel Leadership", "");
        addStep(22, 0, true, 11,
                "The intel we gained from the Radev officer was vague but valuable. Our expedition still has hunting "
                "to do, but we are close to cornering the Radev leader.",
                "Our salvage team finally corner the Radev");
        addSegment(1, 0, "Final Confrontation", "");
        addStep(8, 0, false, 11,
                "The Radev pirates are driven by a small leadership team and this is our chance to wipe them out. To "
                "kill a snake, you must cut off its head.",
                "");
        setStepAltCount(5);
        break;
    case 445: {
        const std::string label = pickWord(12, 0, 0);
        const std::string name = randomFamilyName(m_againstFactionId);
        // One flip settles both pronouns, so "him" goes with "his" through all the texts. The
        // generated name is a family name only and does not depend on the flip.
        const bool male = coinFlip();
        const std::string object = male ? "him" : "her";
        const std::string possessive = male ? "his" : "her";
        const std::string condition = state();
        // Label and name are joined once, so that the fight segment and the escort segment carry
        // the same person.
        const std::string person = fillMissionText("%s %s", {label, name});
        describeMission("The infamous %s %s is known to be hiding in the %s that is %s in orbit of the system %s. With a capture "
             "warrant in hand, %s is sending us to bring %s back in chains.",
             {label, name, site, condition, sitePlanet, fullName, object});
        addSegment(9, 0, "Fugitive Sweep", "");
        addStep(22, 2, true, -1,
                fillMissionText("We must pick over the %s, checking every bolthole and hideaway until we find the %s.",
                                {site, label}),
                fillMissionText("Our salvage team picks up %s's trail", {name}));
        addSegment(4, 0, "Bodyguard Slay", person);
        addStep(8, 0, false, -1,
                fillMissionText("%s %s is smart enough not to go to ground without serious protection. A band of "
                                "deadly assassins and fighters are surrounding %s and there is only one way to bring "
                                "criminal in.",
                                {label, name, object}),
                "");
        setStepAltCount(5);
        // Moves the end of the route from the site to the start zone, which makes lastRouteZone in
        // the last step name the planet where the captive is handed over.
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Long Gallows Walk", person);
        // Six placeholders, six words: the authorities are those of the contact's own faction, not
        // of m_againstFactionId, which only shaped the fugitive's name.
        addStep(200, 0, false, -1,
                fillMissionText("The %s can only look forward to an execution on %s. %s will turn %s over to the %s "
                                "authorities who will be very pleased with the chance to enact vengeance for %s "
                                "crimes. ",
                                {label, lastRouteZone()->getPlanetName(), fullName, name,
                                 factionShortName(m_contact->getFactionId()), possessive}),
                "");
        break;
    }
    case 443: {
        // Read from the opposing faction as it stood before the call; unlike 444, this type does
        // not set one itself. The description and the second hunt share the string.
        const std::string rival = factionShortName(m_againstFactionId);
        describeMission("A unit of highly trained %s military operatives are up to something on the %s that is %s in orbit of %s. "
             "Whatever their black ops game, %s has hired us to end their operation.",
             {rival, site, state(), sitePlanet, fullName});
        addSegment(9, 0, "Sentry Strike", "");
        addStep(22, 2, true, -1,
                "We must seek out and get the drop on the military unit's outer sentries before we can hope to "
                "confront the main force.",
                "Our salvage team catches the sentries flatfooted");
        addSegment(1, 0, "Outer Perimeter", "");
        addStep(8, 1, false, -1,
                "The military operatives outer perimeter security is tight. There is only one way we are going to "
                "break through, with blades and hexshell.",
                "");
        setStepAltCount(1);
        // The second hunt and fight happen at the same site, so no leg is added and the route
        // length stays as it was.
        addSegment(9, 0, "Direct Assault", "");
        addStep(22, 0, true, -1,
                fillMissionText("After our successful hit on their sentries, the %s covert soldiers have shifted "
                                "positions and dug in We must relocate a viable approach.",
                                {rival}),
                "Our salvage team lines up a direct attack vector");
        addSegment(1, 0, "Pitched Battle", "");
        addStep(8, 0, false, -1,
                "Coming face to face with highly-trained spec ops soldiers is a fight or flight situation. If we go in "
                "fight, only one team can emerge alive.",
                "");
        setStepAltCount(5);
        break;
    }
    default:
        buildSecretMessage();
        break;
    }
}
