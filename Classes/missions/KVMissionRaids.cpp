// The raid, capture and rescue missions against the mission's rival:
// commerce raids, captured officers, merchants and spies, a smuggler run
// down for the cargo and an officer freed from a prison transport.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

namespace {

const char* const kBlowText = "Disrupting local commerce, we deal a significant blow to the economy";

}  // namespace

void KVMissionFactory::buildRaidMission(int type)
{
    m_mission->setMissionType(type);
    const int rivalId = m_againstFactionId;
    const int ownId = m_contact->getFactionId();
    const std::string rival = factionName(rivalId);
    const std::string own = factionName(ownId);
    const std::string display = m_contact->getDisplayName();
    const std::string full = m_contact->getFullName();
    const auto f = [](const std::string& format, const std::vector<std::string>& values) {
        return fillMissionText(format, values);
    };
    const auto lastPlanet = [this]() { return lastRouteZone()->getPlanetName(); };
    const auto pick = [&](int faction) { requireLeg(addPickedZoneToRoute(faction, -9)); };
    const auto describe = [&](const char* title, const std::string& desc) {
        m_mission->setMissionTitle(title);
        m_mission->setMissionDesc(desc);
    };
    const auto alternatives = [this](int count) {
        m_step->setAltCount(count);
        gamedb::updateGameMissionStep(*getGameDb(), m_step);
    };

    if (type == 301) {
        const int blows = rollDie(2) + 1;
        pick(rivalId);
        describe("Economic Squeeze", f("We will sail under the %s as a privateer as we raid and loot %s merchants at "
                                       "either of two key locations.",
                                       {factionName(m_forFactionId), rival}));
        addSegment(8, 0, "Dread Pirate", "");
        m_segment->setCounterMax(blows);
        m_segment->setCounter(0);
        gamedb::updateGameMissionSegment(*getGameDb(), m_segment);
        addStep(12, 2, false, rivalId,
                f("We could blockade %s until we have scored %d blows against the %s economy there.",
                  {lastPlanet(), std::to_string(blows), rival}),
                kBlowText);
        pick(rivalId);
        addStep(12, 2, false, rivalId,
                f("Alternatively, our blockade could target %s until we have scored %d blows against the %s economy.",
                  {lastPlanet(), std::to_string(blows), rival}),
                kBlowText);
        return;
    }
    if (type == 305) {
        pick(rivalId);
        describe("Roving Corsair", f("%s desires to see %s pay for past transgressions. We are to roam %s worlds and "
                                     "raid their commercial shipping lanes.",
                                     {full, rival, rival}));
        for (int stop = 1; stop <= 3; ++stop) {
            if (stop > 1) {
                pick(rivalId);
            }
            addSegment(1, 0, f("Blockade %s", {lastPlanet()}), "");
            std::string title;
            if (stop == 1) {
                title = f("Our first stop will be %s, where we can loot merchants and wreak havoc.", {lastPlanet()});
            } else if (stop == 2) {
                title = f("Our second stop will be %s, where we will inflict further wounds upon %s commerce.",
                          {lastPlanet(), rival});
            } else {
                title = f("Our third and final stop will be %s, where we will terrorize %s merchants a final time.",
                          {lastPlanet(), rival});
            }
            addStep(12, stop == 1 ? 2 : 1, false, rivalId, title, kBlowText);
        }
        return;
    }

    // The capture pattern: hunt the target at Z1, seize it, bring it home.
    const std::string cargo = type == 306 ? pickWord(2, 0, 0) : "";
    std::string rank = "Commander";
    switch (type) {
    case 303: rank = missionProfessionName(4); break;
    case 304: rank = missionProfessionName(6); break;
    case 306: rank = missionProfessionName(1); break;
    case 307: rank = missionProfessionName(0); break;
    default: break;
    }
    const std::string name = randomFamilyName(rivalId);
    const std::string officer = type == 307 ? randomFamilyName(ownId) : "";
    const KVMissionPronouns g = missionPronouns(coinFlip());
    const std::string target = f("%s %s", {rank, name});
    const int zoneFaction = -1;
    pick(rivalId);
    const std::string z1 = lastPlanet();

    switch (type) {
    case 302:
        describe("Prisoner of War", f("The staunch support of %s %s is empowering %s and creating a seat of Faction "
                                      "power at %s. We must capture %s and bring %s back to %s.",
                                      {rank, name, rival, z1, name, g.him, display}));
        addSegment(9, 0, "Orbital Challenger", target);
        addStep(12, 2, true, rivalId,
                f("We will blockade %s's shipping lanes until %s %s's ship is spotted.", {z1, rank, name}),
                f("%s attempts to protect a vulnerable merchant and we go for the throat", {name}));
        addSegment(4, 0, "Captured Officer", target);
        addStep(7, 1, true, rivalId,
                f("%s %s will not run from a fight, so we will have one good try at capturing %s by any means "
                  "necessary.",
                  {rank, name, g.him}),
                target);
        alternatives(4);
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Deliver for Ransom", target);
        addStep(200, 1, false, rivalId,
                f("Bringing the captive %s to %s will provide a useful bargaining chip in the ongoing back and forth "
                  "of retribution justice between %s and %s.",
                  {name, display, own, rival}),
                "");
        break;
    case 303:
        describe("Trader in Chains", f("%s %s's continued cooperation with %s interests at %s is amplifying the "
                                       "economic power there. %s needs us to remove the %s from the equation.",
                                       {rank, name, factionShortName(rivalId), z1, full, rank}));
        addSegment(9, 0, "Dragnet", target);
        addStep(12, 2, true, rivalId,
                f("We will blockade %s's shipping lanes until we locate %s %s's ship.", {z1, rank, name}),
                f("%s %s comes and goes from %s and we catch %s in orbit", {rank, name, z1, g.him}));
        addSegment(4, 0, "Captured Coin", target);
        addStep(7, 1, true, rivalId,
                f("Once the %s realizes our aim, %s will attempt to escape. We must pursue and capture.", {rank, g.he}),
                target);
        alternatives(5);
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Political Captive", target);
        addStep(200, 1, false, rivalId,
                f("Delivering the captive %s to %s will play a part in the larger dance of retribution justice "
                  "between %s and %s.",
                  {name, display, own, rival}),
                "");
        break;
    case 304:
        describe("Unexpected Counteragent",
                 f("The %s %s %s has made a name for %s stealing secrets from %s. %s has ordered an end to %s "
                   "illustrious career. But first, %s wants to have a 'talk' with the %s.",
                   {rival, rank, name, g.himself, own, full, g.his, display, rank}));
        addSegment(9, 0, "Surprise Visit", target);
        addStep(12, 2, true, zoneFaction,
                f("If we are relentless in our blockade over %s, we are sure to eventually spot the %s's ship.",
                  {z1, rank}),
                f("Coming and going from %s, the %s does not expect our strike", {z1, rank}));
        addSegment(4, 0, "Captured Spy", target);
        addStep(7, 1, true, zoneFaction,
                f("Once spotted, we must pursue with vigor, as %s is sure to flee. We must capture the %s by any means "
                  "necessary.",
                  {name, rank}),
                target);
        alternatives(7);
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Discreet 'Talk'", target);
        addStep(201, 1, false, zoneFaction,
                f("Before %s hands the prisoner over to the %s authorities, the %s wants a private interrogation. If "
                  "the local security forces catches wind of what is going on, they will snatch up %s %s for their "
                  "own purposes.",
                  {display, own, m_contact->getTitle(), rank, name}),
                "");
        break;
    case 306:
        describe("Snagging a Blockade Runner",
                 f("It is known that the %s %s is moving cargo and vital information through the blockade. If it "
                   "were to come into %s's hands, he could make use of it.",
                   {rank, name, full}));
        addSegment(9, 0, "Blockade Trap", target);
        addStep(12, 2, true, zoneFaction,
                f("The %s smuggler is comfortable on %s own turf, and will eventually fly into our blockade.",
                  {rival, g.his}),
                f("Run down the %s %s as %s tries to flee to the planet's surface", {rank, name, g.he}));
        addSegment(2, 0, f("Illicit %s", {cargo}), cargo);
        addStep(7, 1, true, zoneFaction,
                f("Once the %s is cornered, we must fight our way to victory by any means necessary. Our true mission "
                  "is to retrieve the %s that is on board.",
                  {rank, cargo}),
                target);
        alternatives(2);
        requireLeg(addStartZoneToRoute());
        addSegment(3, 0, "Return Shipper", cargo);
        addStep(104, 1, false, rivalId,
                f("With the ruined %s left behind us, we will earn our keep by delivering the %s to %s.",
                  {name, cargo, display}),
                "");
        break;
    default: {  // 307
        const std::string officerDesc = f("Officer %s", {officer});
        describe("Between Prison Worlds",
                 f("%s owes Officer %s a great debt for %s loyal service. That very loyalty has landed Officer %s in a "
                   "%s prison. %s has learned that the prisoner is about to be moved from %s to a high-security "
                   "prison planet soon. This provides an opportunity for the execution of a daring, but completely "
                   "illegal rescue mission.",
                   {full, officer, g.his, officer, factionShortName(rivalId), display, z1}));
        addSegment(9, 0, "Transport Intercept", target);
        addStep(12, 2, true, zoneFaction,
                f("The Bounty Hunter assigned to move the prisoner %s will take off from %s soon. We will blockade the "
                  "world and wait.",
                  {officer, z1}),
                "The Bounty Hunter's prison transport is spotted and we swoop in for the rescue");
        addSegment(6, 0, "Liberation", officerDesc);
        addStep(7, 1, true, zoneFaction,
                f("The Bounty Hunter is sure to put up a fight, but we must win by any means necessary and free %s.",
                  {officer}),
                target);
        alternatives(1);
        pick(ownId);
        addSegment(7, 0, "Disappearing Act", officerDesc);
        addStep(124, 1, false, zoneFaction,
                f("%s thinks it would be best if Officer %s simply disappears for a while, until the inevitable "
                  "political furor over %s escape dies down. We will help deliver %s to the friendly world of %s.",
                  {full, officer, g.his, g.him, lastPlanet()}),
                "");
        break;
    }
    }
}
