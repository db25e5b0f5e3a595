// Missions that end in a fight or a hidden delivery: the commander strike,
// the two xeno hunts and the supply runs for the Radev rebels.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "director/SGLog.h"
#include "missions/KVMissionText.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"

// Builds one of the fights, or hands over to buildRebelSupply. Each fight is two segments at the
// same zone, a search and then the combat, so the search's withheld pay can be carried by the
// combat step. finishStep then adjusts the last step, so it must follow the second addStep.
void KVMissionFactory::buildStrikeMission(int type)
{
    const std::string fullName = m_contact->getFullName();
    // Rewrites the last step with its fight's options and its bonus pay.
    const auto finishStep = [this](int altCount, int bonus) {
        // Acts on whatever m_step holds, which is the step added last.
        m_step->setAltCount(altCount);
        // The bonus is added to pay that has already been scaled, so it reaches the step
        // unchanged.
        m_step->setPayment(m_step->getPayment() + bonus);
        gamedb::updateGameMissionStep(*getGameDb(), m_step);
    };

    switch (type) {
    case 300: {
        m_mission->setMissionType(300);
        const std::string role = "Commander";
        // Rolled once and reused, so the description, both segments and the step texts speak of
        // the same officer.
        const std::string name = randomFamilyName(m_againstFactionId);
        const std::string possessive = coinFlip() ? "her" : "his";
        // Must precede both addStep calls, which refuse to work without a zone on the route.
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        const std::string rival = factionName(m_againstFactionId);
        const std::string person = fillMissionText("%s %s", {role, name});
        m_mission->setMissionTitle("Targeted Officer");
        describeMission("A rising star in the %s military, %s %s is endangering %s's interests. We are to draw %s out by "
             "blockading a %s world from orbit and cut short %s career.",
             {rival, role, name, fullName, name, rival, possessive});
        addSegment(9, 0, "Orbital Taunts", person);
        // Withheld, so this step is stored with a pay of 0 and its amount goes to the fight below.
        // Opening with action 12 makes the segment count 2 towards the route length; the fight's
        // segment adds 1.
        addStep(12, 2, true, m_againstFactionId,
                fillMissionText("We will blockade %s, waiting and watching until the %s comes to his planet's defense.",
                                {lastRouteZone()->getPlanetName(), role}),
                fillMissionText("Spotting Commander %s's incoming ship, we move in for the kill", {name}));
        addSegment(1, 0, "Straight Fight", person);
        // Not withheld, and in a different segment from the pool, so its pay starts from 12000
        // plus the search's amount. The leg is the same one, so its jumps are paid for here again.
        addStep(7, 1, false, m_againstFactionId,
                fillMissionText("Commander %s will be gunning for a fight, and we will get a clean shot at making our "
                                "kill.",
                                {name}),
                name);
        // No bonus here: the pay stays as addStep left it, and only the alternative count changes.
        finishStep(4, 0);
        break;
    }
    case 340:
        m_mission->setMissionType(340);
        m_mission->setMissionTitle("Hunting Death Itself");
        setAgainstFactionId(50);
        requireLeg(addPickedZoneToRoute(0, 9));
        describeMission("An unlucky exploration team accidentally unearthed a xeno spore in the wilderness of %s. There were no "
             "survivors. Someone has to destroy the spore.",
             {lastRouteZone()->getPlanetName()});
        addSegment(9, 0, "Isolated Spore", "");
        // The 50 is passed explicitly so the step's opponent does not depend on who holds the
        // zone.
        addStep(17, 2, true, 50, "We must carefully sweep the wilderness in search of the xeno spore that has been "
                                 "excavated.",
                "Our survey team pinpoints the downed spore");
        addSegment(1, 0, "Infestation", "");
        // Also withheld, so the step stands at 0 when finishStep runs and its stored pay is just
        // the bonus of 35000 plus the roll.
        addStep(8, 1, true, 50, "There is only one way to end the xeno infestation and make this system safe again.",
                "");
        finishStep(4, 35000 + rollDie(25000));
        break;
    case 341:
        m_mission->setMissionType(341);
        // Picked from the contact's own faction. With -1, addStep could record that faction as the
        // opponent, which is why both steps below name 50.
        requireLeg(addPickedZoneToRoute(m_contact->getFactionId(), -9));
        setAgainstFactionId(50);
        m_mission->setMissionTitle("Lurking Terrors");
        describeMission("Multiple ships have gone missing in the %s system. From what garbled communications can be salvaged, "
             "they have been attacked by a relentless xenocraft. To protect %s interests, someone has to destroy the "
             "xeno ship.",
             {lastRouteZone()->getPlanetName(), factionName(m_forFactionId)});
        addSegment(9, 0, "Wary Patrol", "");
        addStep(10, 2, true, 50, "We will patrol the dark corners of the void until the xeno strikes.",
                "The xeno is spotted in pursuit of a merchant");
        addSegment(1, 0, "By Fiery Death", "");
        // Unlike the combat step of mission 340 this one keeps its pay, the patrol's included, and
        // the bonus below comes on top.
        addStep(7, 1, false, 50,
                "We have the xeno craft in our sights and it is within striking distance. Currently, it is chasing "
                "down a slower craft and has not spotted us. We still have the option to attack or retreat.",
                "");
        finishStep(50, 125000 + rollDie(50000));
        break;
    case 320:
        buildRebelSupply();
        break;
    default:
        buildSecretMessage();
        break;
    }
}

// Builds a single delivery to a camp. Who the rebels oppose follows from where the camp lies:
// zone, planet, region, then the quadrant holding that region. Both factions must be set before
// addStep, which copies them into the step.
void KVMissionFactory::buildRebelSupply()
{
    m_mission->setMissionType(320);
    requireLeg(addPickedZoneToRoute(0, 9));
    KVEMapZoneModel* camp = lastRouteZone();
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*getGameDb(), camp->getPlanetId());
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*getGameDb(), planet->getRegionId());
    // An id of -1 means no quadrant was found. That is only logged, and building goes on with the
    // faction the returned model holds.
    if (quadrant->getId() == -1) {
        sg::SGLog("Radev supply mission %d: no quadrant holds region %d, the rebels' enemy is taken as independent",
                  m_mission->getId(), planet->getRegionId());
    }
    // Read again below for the rival's name, so the texts and the step agree on the opponent.
    setAgainstFactionId(quadrant->getFactionId());
    setForFactionId(11);

    struct Variant {
        const char* title;
        int resource;
        float factor;
        const char* desc;
    };
    static const char* const kWebDesc =
        "A Radev band is moving across %s space and setting up listening posts and communications arrays wherever "
        "they go. They need a smuggler to drop a large load of electronics equipment at their current base camp on "
        "%s to finish their mission.";
    // The position in this table is the roll `v`, and the switch below relies on it for amounts
    // and fillers. A new or moved entry needs the same change in the switch and in the roll's
    // limit of 8.
    static const Variant kVariants[] = {
        {"Arming the Rebels", 38, 1.75f,
         "In preparation for a raid against %s, the Radev are gathering arms and ammunition on %s. Unable to get high "
         "quality weaponry through the normal channels, they need smugglers to help them build up their stockpile."},
        {"Secretive Mining", 47, 2.5f,
         "The underground industry of the Radev is in desperate need of high quality mining equipment. What ores they "
         "are able to mine, they will sell into indie worlds or funnel into their own hidden industrial plants."},
        {"Survival Supplies", 27, 1.5f,
         "After a clash with the %s military, a Radev war camp hiding on %s is in desperate need of medical supplies "
         "to patch up the wounded and ill."},
        {"Even Rebels Must Eat", 22, 1.5f,
         "A Radev cell gathering and preparing for its next strike in the wilderness on %s has run short of rations. "
         "We must help %s resupply their camp with enough food to keep them going without alerting %s to their "
         "presence."},
        {"Fatalist Thirst", 21, 2.5f,
         "Those brave souls who join the Radev are famous for their bravery ... and short life expectancy. Many take "
         "to drink to weather their hard existence, and the Radev camp on %s is low on vudka supplies. We must "
         "deliver a large shipment without %s taking notice."},
        {"Communications Web", 26, 2.0f, kWebDesc},
        {"Communications Web", 26, 2.0f, kWebDesc},
        {"Frontier Power", 44, 4.0f,
         "A Radev camp on %s is driving some kind of hidden industrial production that the Radev are relying on in "
         "their battle against the %s. While they are tight-lipped about the exact purpose, they need high-scale "
         "power generation on site."},
    };
    // Shared starting amount, which the switch shifts by variant. If the roll gives 7, the base is
    // 17: arms ask for 11 units, mining gear for 9, medical supplies for 27 and power equipment
    // for 7.
    const int base = 10 + rollHalfToFull(10);
    const int v = randomBelow(8);
    const Variant& variant = kVariants[v];
    const std::string rival = factionShortName(m_againstFactionId);
    const std::string campName = camp->getName();
    int count = base;
    std::vector<std::string> fillers;
    // The fillers must match the order of the placeholders in the variant's description. Entry 1
    // has no placeholders and so gets none.
    switch (v) {
    case 0: count = base - 6; fillers = {rival, campName}; break;
    case 1: count = base - 8; break;
    case 2: count = base + 10; fillers = {rival, campName}; break;
    case 3: count = base + 10 + rollHalfToFull(10); fillers = {campName, m_contact->getFullName(), rival}; break;
    case 4: count = base + 10 + rollHalfToFull(10); fillers = {campName, rival}; break;
    case 5: count = base + rollHalfToFull(10); fillers = {rival, campName}; break;
    // Entries 5 and 6 share a title and text, which doubles their chance; they differ only in
    // amount, as this one keeps the plain base.
    case 6: fillers = {rival, campName}; break;
    // Only 7 is left here, and taking 10 off the base leaves just the roll.
    default: count = base - 10; fillers = {campName, rival}; break;
    }
    const std::string goods = resourceName(variant.resource);
    // Covers the goods at 95% of their base price: 12 units at 100 give 1140.
    const int price = static_cast<int>(static_cast<float>(resourceBasePrice(variant.resource) * count) * 0.95f);
    const std::string supplier = missionSupplierText(getGameDb(), variant.resource);
    m_mission->setMissionTitle(variant.title);
    m_mission->setMissionDesc(fillMissionText(variant.desc, fillers));
    addSegment(8, 0, "Secretive Delivery", goods);
    // The -1 lets addStep fall back on m_againstFactionId, set above from the quadrant, when the
    // camp is in a zone of faction 0 and type 9.
    addStep(9, 2, false, -1,
            fillMissionText("We must procure the %d units of %s, which are %s We must find them at a low price to best "
                            "profit from this mission. Then, we deliver the goods to the Radev stockpile in the %s.",
                            {std::to_string(count), goods, supplier, campName}),
            "");
    // Set after addStep, so the number of units does not stretch the route length.
    countSegment(count);
    m_step->setAltId(variant.resource);
    // The factor multiplies the goods, the flat 7500 and the step's own pay together, not just the
    // goods. A price of 1140 and a step pay of 12000 at factor 1.75 make 20640 * 1.75 = 36120.
    m_step->setPayment(static_cast<int>(static_cast<float>(price + 7500 + m_step->getPayment()) * variant.factor));
    // addStep stored the row before the resource and the final pay were known, so it has to be
    // written again.
    gamedb::updateGameMissionStep(*getGameDb(), m_step);
}
