// Prisoner transports: a prisoner carried in chains from the contact to a
// prison or an exchange, or brought back from where it is held.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSegments.h"
#include "missions/KVMissionText.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"

void KVMissionFactory::buildPrisonerMission(int type)
{
    if (type != 553) {
        m_mission->setRequiresEdict(1);
    }
    m_mission->setMissionType(type);
    const int contactFaction = m_contact->getFactionId();
    const std::string word = type == 552 ? "Political Prisoner" : pickWord(12, 0, 0);
    const std::string name = randomFamilyName(contactFaction);
    std::string possessive = "his";
    std::string object = "him";
    if (type == 551 || type == 553) {
        const bool female = coinFlip();
        possessive = female ? "her" : "his";
        object = female ? "her" : "him";
    }
    requireLeg(addPickedZoneToRoute(type == 550 || type == 551 ? contactFaction : m_againstFactionId, -9));
    KVEMapZoneModel* first = lastRouteZone();
    const std::string planet = first->getPlanetName();
    const std::string holder = factionName(first->getFactionId());
    const std::string fullName = m_contact->getFullName();
    const std::string shortName = m_contact->getDisplayName();
    const std::string prisoner = fillMissionText("%s %s", {word, name});
    const auto step = [this](int action, int knows, const std::string& title) {
        addStep(action, knows, false, -1, title, "");
    };
    const auto item = [&](int legal, const char* itemDesc) {
        KVEGameMissionItemModel* captive = KVEGameMissionItemModel::create();
        captive->setMissionId(m_mission->getId());
        captive->setItemType(3);
        captive->setAgainstFactionId(m_againstFactionId);
        captive->setFactionId(contactFaction);
        captive->setLegal(legal);
        captive->setItemName(prisoner);
        captive->setItemDesc(fillMissionText(itemDesc, {planet}));
        gamedb::insertGameMissionItem(*getGameDb(), captive);
    };

    switch (type) {
    case 550:
        m_mission->setMissionTitle(fillMissionText("%s Transport", {word}));
        describeMission("%s needs a guarantee of secure penal transport for the %s %s from to a prison on the %s world of %s.",
             {fullName, word, name, holder, planet});
        addSegment(5, 0, "In Chains", prisoner);
        step(200, 2,
             fillMissionText("%s security forces are waiting to drag the %s to an on world prison for a very long time.",
                             {holder, word}));
        item(4 + randomBelow(4), "A dangerous prisoner bound for %s.");
        break;
    case 551:
        m_mission->setMissionTitle("Prison Shipment");
        describeMission("%s needs a guarantee of secure penal transport for the dangerous %s %s from %s to a local prison camp.",
             {fullName, word, name, planet});
        addSegment(4, 0, "Extradite", prisoner);
        step(204, 2,
             fillMissionText("Transferred from the prison system on %s, the %s is 'waiting patiently' for %s transport.",
                             {planet, word, possessive}));
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Clamped", prisoner);
        step(200, 1,
             fillMissionText("Delivered to %s, the %s will serve %s sentence for crimes against the %s.",
                             {fullName, word, possessive, factionShortName(contactFaction)}));
        break;
    case 552:
        m_mission->setMissionTitle("Prisoner Exchange");
        describeMission("%s has arranged for the return of the %s %s to %s in exchange for dropping a pending legal case against "
             "%s.",
             {fullName, word, name, holder, factionName(contactFaction)});
        addSegment(5, 0, "Shackled March", prisoner);
        step(202, 2,
             fillMissionText("%s security forces are waiting to receive the %s on %s. While a deal has been cut, %s "
                             "has warned us that there are elements within %s that are seeking to prevent this "
                             "exchange.",
                             {holder, word, first->getName(), shortName, holder}));
        item(2 + randomBelow(6), "A prisoner bound for %s in return for dropping a legal case.");
        break;
    case 553:
        m_mission->setMissionTitle(fillMissionText("Fettered %s", {word}));
        describeMission("%s's covert agents working at %s have captured a %s %s who was snooping around their operation. In a cat "
             "and mouse dance, %s wants us to sneak the captive %s out of the controlled district and drag %s back in "
             "chains.",
             {fullName, planet, holder, word, shortName, word, object});
        addSegment(4, 0, "Cat or Mouse?", prisoner);
        step(207, 2,
             fillMissionText("Spies outside of the controlled district are holding %s %s and will be ready to attempt "
                             "a hand off of the prisoner. %s security may be on alert looking for the missing operative "
                             "and will not make this easy.",
                             {word, name, holder}));
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Hushed Return", prisoner);
        step(201, 1,
             fillMissionText("Cloaked in secrecy, the affair must end as it started. %s needs the %s snuck out of the "
                             "controlled district in complete secrecy.",
                             {shortName, word}));
        break;
    default:
        buildSecretMessage();
        break;
    }
}
