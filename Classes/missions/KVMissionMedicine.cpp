// Medicines against the crimson pox: stashed in the wilderness or delivered
// where the local economy does not make them.
#include "missions/KVMissionFactory.h"

#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSteps.h"
#include "missions/KVMissionText.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"

// Builds a one-segment mission to procure a quantity of one of two medicines, then either hide it
// in the wilds (type 640) or deliver it to a zone (641, 642). Amount, good and bonus pay are
// settled first, because both branches put them into their texts. A delivery starts from the
// contact's zone and searches elsewhere if that zone makes the good itself. Both branches leave
// their new step in m_step, and the shared tail adds quantity, good and pay to it before the
// database update.
void KVMissionFactory::buildMedicineMission(int type)
{
    m_mission->setMissionType(type);
    const int amount = 20 + rollHalfToFull(20);
    // Type 642 is fixed on resource 43 and 641 on resource 27. Short-circuiting means the coin is
    // flipped for type 640 alone.
    const bool advanced = type == 642 || (type == 640 && coinFlip());
    const int resource = advanced ? 43 : 27;
    if (advanced) {
        rollHalfToFull(8);
    }
    const std::string goods = resourceName(resource);
    const float factor = type == 640 ? 2.95f : 2.25f;
    // Quantity times price is an integer product, scaled and then truncated: 30 units at a base
    // price of 10 with factor 2.25 add 675.
    const int extraPay = static_cast<int>(static_cast<float>(amount * resourceBasePrice(resource)) * factor);
    // Dropped into the step text right before a new sentence with no full stop between, so this
    // string has to bring its own closing punctuation.
    const std::string supplier = missionSupplierText(getGameDb(), resource);
    const std::string fullName = m_contact->getFullName();

    if (type == 640) {
        const std::string site = pickWord(13, 0, 0);
        requireLeg(addPickedZoneToRoute(0, 9));
        const std::string wilds = lastRouteZone()->getName();
        m_mission->setMissionTitle("Secretive Cache");
        m_mission->setMissionDesc(fillMissionText(
            "In preparation for further outbreaks, %s wants to secretly stockpile %s in the %s. No one knows where the "
            "crimson pox will spread next, and medicines are always in high demand somewhere.",
            {fullName, goods, wilds}));
        addSegment(8, 0, "Stashed Supplies", goods);
        addStep(9, 2, false, -1,
                fillMissionText("We must procure the %d units of %s, which are %s We must find them at a low price to "
                                "best profit from this mission. Then, we must travel to the coordinates of the %s and "
                                "stash the cargo in the %s.",
                                {std::to_string(amount), goods, supplier, site, wilds}),
                "");
    } else {
        requireLeg(addStartZoneToRoute());
        KVEResourcesByResourceModel* good = gamedb::readResourcesByResource(*getGameDb(), resource);
        if (goodEconomy(good, lastRouteZone()->getZoneType()) > 0) {
            // The delivery goes where the good is not made: each pass looks
            // one jump farther among the contact's own zones.
            bool found = false;
            // At most ten passes. m_searchJumps goes up after each one, the successful one
            // included, so a zone found on the third pass leaves it three higher.
            for (int pass = 0; pass < 10 && !found; ++pass) {
                addPickedZoneToRoute(m_contact->getFactionId(), -9);
                found = goodEconomy(good, lastRouteZone()->getZoneType()) <= 0;
                ++m_searchJumps;
            }
            // With no suitable zone found, the delivery falls back to the start zone even though
            // the good is made there.
            if (!found) {
                requireLeg(addStartZoneToRoute());
            }
        }
        // Read after the search has settled, so that the texts name the final destination.
        const std::string place = lastRouteZone()->getName();
        m_mission->setMissionTitle(type == 641 ? "Treatment Transport" : "Intensive Treatments");
        m_mission->setMissionDesc(fillMissionText(
            type == 641 ? "With the threat of the crimson pox looming over every system, basic medical stockpiles are "
                          "running low. %s needs us to replenish the stock of %s in %s."
                        : "Fear of the crimson pox loom in every shadow. While basic medicines might help, %s is "
                          "requesting expensive stockpiles of %s be delivered to %s.",
            {fullName, goods, place}));
        addSegment(8, 0, "Promised Delivery", goods);
        addStep(31, 2, false, -1,
                fillMissionText("We must procure the %d units of %s, which are %s We must find them at a low price to "
                                "best profit from this mission. %s's agents will be waiting here on %s to receive the "
                                "scheduled delivery.",
                                {std::to_string(amount), goods, supplier, fullName, place}),
                "");
    }
    countSegment(amount);
    m_step->setAltId(resource);
    // The bonus is added to the pay the step already has, not multiplied into it. Setting it here,
    // after either branch, keeps the two kinds of mission in step.
    m_step->setPayment(m_step->getPayment() + extraPay);
    gamedb::updateGameMissionStep(*getGameDb(), m_step);
}
