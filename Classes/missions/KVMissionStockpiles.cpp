// Secret stockpiles: a trade good bought cheaply wherever it is sold and
// stashed at one or two hidden sites in the independent wilderness.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MissionSteps.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"

// Builds the whole mission for one type: the switch picks goods, amount and pay terms, then the
// zones are added and each site gets its own segment and step. Types 602 and 608 use two sites and
// return early; the others use one.
void KVMissionFactory::buildStockpileMission(int type)
{
    m_mission->setMissionType(type);
    const int contactFaction = m_contact->getFactionId();
    const std::string fullName = m_contact->getFullName();
    const std::string possessive = m_contact->isMalePortrait() ? "his" : "her";

    int count = 0;
    int resource = 0;
    // Scales the goods' base price into the part of the pay that covers them. At a base price of
    // 100, 12 units add 1140 with the default 0.95 and 2400 with 2.0.
    float factor = 0.95f;
    int bonus = 0;
    const char* title = "";
    const char* segmentTitle = "";
    switch (type) {
    case 600: count = 10 + rollHalfToFull(10); resource = 38; title = "Weapons Stockpile"; segmentTitle = "Bag it, Tag it"; break;
    case 601: count = 10 + rollHalfToFull(10); resource = 41; title = "Explosives Reserve"; segmentTitle = "Volatile Payload"; break;
    case 603: count = 15 + rollHalfToFull(15); resource = 21; title = "Drinkable Reserve"; segmentTitle = "Distilled Payload"; break;
    case 609:
        // Much larger loads raise both the factor and the flat bonus, which `stash` adds on top of
        // the step's own pay.
        count = 60 + rollHalfToFull(60); resource = 21; factor = 2.0f; bonus = 10000;
        title = "Distilled Trove"; segmentTitle = "Case upon Case";
        break;
    case 607: count = 15 + rollHalfToFull(15); resource = 17; title = "Spice Stockpile"; segmentTitle = "Crystalline Payload"; break;
    case 610:
        count = 60 + rollHalfToFull(60); resource = 17; factor = 2.0f; bonus = 10000;
        title = "Spice Hoard"; segmentTitle = "Crystal upon Crystal";
        break;
    case 606: count = 10 + rollHalfToFull(10); resource = 17; title = "Spice Flow"; segmentTitle = "Smuggler Payload"; break;
    case 604:
        count = 20 + rollHalfToFull(20);
        resource = coinFlip() ? 40 : 26;
        if (resource == 40) {
            rollHalfToFull(10);
        }
        title = "Intelligence Build Out"; segmentTitle = "Covert Equipment";
        break;
    case 611:
        count = 20 + rollHalfToFull(20); resource = 51; factor = 3.75f; bonus = 25000;
        title = "Mysterious Research"; segmentTitle = "Xenobiology";
        break;
    case 602:
        count = 20 + rollHalfToFull(20);
        // The first flip settles on 13 or goes on; only then does a second one choose between 25
        // and 22, so 13 comes up more often than either.
        resource = coinFlip() ? 13 : (coinFlip() ? 25 : 22);
        title = "Base Prep"; segmentTitle = "First Payload";
        break;
    case 608:
        count = 6 + randomBelow(6);
        resource = coinFlip() ? 46 : 37;
        title = "Base Life Support"; segmentTitle = "Protective Delivery";
        break;
    // Returning here keeps an unlisted type from going on with no goods and a count of 0.
    default:
        buildSecretMessage();
        return;
    }
    const std::string goods = resourceName(resource);
    // The price of the first stockpile's units; a second stockpile is paid
    // the same.
    const int price = static_cast<int>(static_cast<float>(resourceBasePrice(resource) * count) * factor);
    // Type 611 gets no supplier sentence, because its step text is replaced below by one that
    // tells where else to look.
    const std::string supplier = type == 611 ? "" : missionSupplierText(getGameDb(), resource);
    // Has to come before the rival's name is read from m_againstFactionId below.
    if (type == 602) {
        setAgainstFactionId(m_forFactionId);
    }
    // Words are drawn only for the types whose texts use them; for the rest these strings stay
    // empty.
    const bool words = type == 602 || type == 604 || type == 608 || type == 611;
    const std::string base = words ? pickWord(13, 0, 0) : "";
    const std::string team = type == 604 || type == 608 ? pickWord(14, 0, 0) : "";
    const std::string operation = type == 602 || type == 604 || type == 608 ? pickWord(15, 0, 0) : "";
    const std::string rival = factionName(m_againstFactionId);

    // One stockpile at the route's last zone: its segment and step, then its
    // count and pay.
    const auto stash = [&](const char* segment, int knows, int against, int units, const std::string& stepTitle) {
        // The segment starts with a count of 0 and gets its units after addStep. Passing 20 units
        // here instead would add 40 to m_routeLength and push the deadline far out.
        addSegment(8, 0, segment, goods);
        addStep(9, knows, false, against, stepTitle, "");
        countSegment(units);
        m_step->setAltId(resource);
        // Added after addStep has worked out the pay, so the goods' price and the bonus are not
        // scaled by the contact's factors or the jump distance. The row is already stored, hence
        // the update that follows.
        m_step->setPayment(m_step->getPayment() + price + bonus);
        gamedb::updateGameMissionStep(*getGameDb(), m_step);
    };
    // Joins `ending` to the shared opening before filling, so `values` must start with units,
    // goods and supplier, followed by whatever the ending asks for. The supplier text runs
    // straight into the next sentence and has to bring its own full stop.
    const auto procure = [&](const std::string& ending, const std::vector<std::string>& values) {
        return fillMissionText("We must procure the %d units of %s, which are %s We must find them at a low price to "
                               "best profit from this mission. Then, we must travel to the coordinates of the " + ending,
                               values);
    };

    m_mission->setMissionTitle(title);
    // These descriptions name no zone, so they can be written before any leg is added.
    if (type == 602 || type == 608) {
        if (type == 602) {
            describeMission("In preparation for %s, %s needs us to stock %s with %s at a number of distant locations.",
                 {operation, fullName, base, goods});
        } else {
            describeMission("%s is preparing for %s that will force %s %s to live in or at the edge of contaminated territory. "
                 "We must stock these %ss with %s in preparation for their arrival.",
                 {fullName, operation, possessive, team, base, goods});
        }
        // Each leg is added right before its own stash, because both addStep and the step text
        // take the last zone of the route. Adding both legs first would put both stockpiles at the
        // second site.
        requireLeg(addPickedZoneToRoute(0, 9));
        // Passing the contact's faction overrides the choice addStep would make from the zone.
        stash(segmentTitle, 2, contactFaction, count,
              procure("first %s and stash the cargo in the %s.",
                      {std::to_string(count), goods, supplier, base, lastRouteZone()->getName()}));
        // The second amount is rolled afresh, in the same way as the first for that type, so the
        // two sites can ask for different numbers of units.
        const int second = type == 602 ? 20 + rollHalfToFull(20) : 6 + randomBelow(6);
        // The second step's distance is measured from the first site, now the zone before last.
        requireLeg(addPickedZoneToRoute(0, 9));
        stash(type == 602 ? "Ready to Stash" : "Second Payload", 1, contactFaction, second,
              procure("second %s and stash the cargo in the %s.",
                      {std::to_string(second), goods, supplier, base, lastRouteZone()->getName()}));
        return;
    }

    // The zone comes first here, since the descriptions below name it.
    requireLeg(addPickedZoneToRoute(0, 9));
    const std::string z = lastRouteZone()->getName();
    const std::string units = std::to_string(count);
    // The default step text; types 604 and 611 replace it in the switch because they also name the
    // hiding place.
    std::string stepTitle =
        procure("secret stockpile and stash the cargo in the %s.", {units, goods, supplier, z});
    switch (type) {
    case 600:
        describeMission("In preparation for an unspoken battle or confrontation, %s needs us to stockpile %s in the %s, right "
             "under the noses of %s.",
             {fullName, goods, z, rival});
        break;
    case 601:
        // Values fill the placeholders strictly in order, so a word used twice is passed twice, as
        // `goods` is here.
        describeMission("While their exact purpose is not an open topic of discussion, it is clear these %s have a destination. "
             "%s needs us to stockpile %s in the %s, right under the noses of %s.",
             {goods, fullName, goods, z, rival});
        break;
    case 603:
        describeMission("Transporting %s through the back channels allows %s to keep product on the move, changing hands and out "
             "of the hands of %s. We must stockpile %s in the %s from where it will be taken to a black market.",
             {goods, fullName, rival, goods, z});
        break;
    case 609:
        // The rival comes first in this text, unlike its neighbours, and the list follows that
        // order.
        describeMission("In preparation for a major market dump against %s, we must help %s build up a massive reserve of %s. The "
             "hoard will be stashed in the wilderness on %s, from where it will be taken to black markets across the "
             "quadrant.",
             {rival, fullName, goods, z});
        break;
    case 607:
        describeMission("Bought cheap and raw, spice is then refined illegally and smuggled into worlds through black markets. %s "
             "needs us to stockpile %s in the %s, right under the noses of %s.",
             {fullName, goods, z, rival});
        break;
    case 610:
        describeMission("Bought cheap and raw, %s is working to choke out local markets while illegally refining spice for a "
             "future cash out through black markets. We must stockpile %s in the %s, right under the noses of %s.",
             {fullName, goods, z, rival});
        break;
    case 606:
        // Uses the same portrait test as `possessive`, so both pronouns agree.
        describeMission("%s needs us to help liberate %s from one less tightly controlled world so that %s can turn around and "
             "smuggle it into %s black markets, all right under their nose.",
             {fullName, goods, m_contact->isMalePortrait() ? "he" : "she", rival});
        break;
    case 604:
        describeMission("%s needs us to deliver %s to %s team working in the %s. The %s are %s to spy on %s activities and need a "
             "constant influx of new equipment.",
             {fullName, goods, possessive, z, team, operation, rival});
        // The ending opens with the base's name, so `base` goes between the supplier and the zone.
        stepTitle = procure("%s and stash the cargo in the %s.", {units, goods, supplier, base, z});
        break;
    // Only 611 can arrive here: 602 and 608 have returned, and unlisted types left at the first
    // switch.
    default:  // 611
        describeMission("%s has asked us very cautiously to help gather %s for %s team working in the %s. The team is working "
             "secretly on some type of illegal research and need a clandestine source xeno artifacts.",
             {fullName, goods, possessive, z});
        // Built without `procure`, as these goods are not described as bought from a supplier.
        stepTitle = fillMissionText("We must find a way to procure the %d %s. Our best options are Exploring, "
                                    "Salvaging or a direct confrontation with Rideze Xeno in the void. Then, we must "
                                    "travel to the coordinates of the %s and stash the cargo in the %s.",
                                    {units, goods, base, z});
        break;
    }
    // Comes after the switch so that a replaced step text is the one stored. The -1 lets addStep
    // choose: in a zone of faction 0 and type 9 it records m_againstFactionId, otherwise the
    // zone's own faction.
    stash(segmentTitle, 2, -1, count, stepTitle);
}
