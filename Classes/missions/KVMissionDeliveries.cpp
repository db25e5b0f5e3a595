// The commodity deliveries: a trade good bought where it is cheap and
// brought to the contact's agents, the order sized to the captain's hold.
#include "missions/KVMissionFactory.h"

#include <algorithm>
#include <stdexcept>

#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "missions/KVMissionBranch.h"
#include "missions/KVMissionText.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"

namespace {

struct DeliveryGrade {
    float bonus;
    const char* title;
};
// The index is the grade, 0 to 4, so the order of the entries must match the grades computed in
// buildDeliveryMission.
constexpr DeliveryGrade kDeliveryGrades[] = {
    {1.2f, "Commodity Delivery"}, {1.25f, "Ranked Delivery"},    {1.3f, "Free Trader Transport"},
    {1.35f, "Full Trader Haul"},  {1.4f, "Principle Delivery"},
};

// The rolled amount of a grade, its draws in this order.
int rollDeliveryAmount(int grade)
{
    // Each first draw is kept in a local because C++ does not fix the order in which the operands
    // of + are evaluated; a single expression could swap the draws and change what a given random
    // sequence yields.
    switch (grade) {
    case 0: {
        const int die = rollDie(20);
        return die + rollHalfToFull(10) + 10;
    }
    case 1: {
        const int half = rollHalfToFull(10);
        return half + rollDie(10) + 10;
    }
    case 2: {
        const int half = rollHalfToFull(10);
        return half + rollDie(10) + 6;
    }
    default:
        return rollHalfToFull(6) + 10;
    }
}

}  // namespace

// Enlarges the order to suit the hold and returns the factor the pay is based on. An amount of 20
// with 60 holds and a bonus of 1.2 gives 60 / 20 * 0.9 = 2.7, capped at 2.5, so the amount becomes
// 50 and the result is 2.5 * 1.2 * 0.95 = 2.85.
float KVMissionFactory::scaleAmountToHold(int& amount, float bonus)
{
    KVMapShipSprite* ship = m_host->getShipSprite();
    const int holds = ship != nullptr && ship->getShipSummary() != nullptr ? ship->getShipSummary()->getHoldsCargo() : 0;
    // A missing ship counts as 0 holds and ends here, as does an amount of 0, which would
    // otherwise be divided by.
    if (amount <= 0 || holds <= amount) {
        return 0.95f;
    }
    const float ratio = std::min(static_cast<float>(holds) / static_cast<float>(amount) * 0.9f, 2.5f);
    // A hold barely larger than the order does not change it: 22 holds for 20 units give about
    // 0.99. Past this point the order fills at most nine tenths of the hold.
    if (ratio <= 1.0f) {
        return 0.95f;
    }
    amount = static_cast<int>(static_cast<float>(amount) * ratio);
    return ratio * bonus * 0.95f;
}

std::string KVMissionFactory::supplierPhrase(KVEResourcesByResourceModel* good)
{
    std::string supplier = good->getSupplierText();
    if (!supplier.empty()) {
        // The first letter is overwritten, not lowercased, so the phrase reads right only for
        // supplier texts that begin with S.
        supplier[0] = 's';
    }
    return supplier;
}

void KVMissionFactory::buildDeliveryMission(int type)
{
    const bool toStart = type <= 624;
    // Types 620 to 624 and the five after them share the same grades: 627 is grade 2, is stored as
    // 622 and goes to a picked zone instead of the start zone. The leg is chosen from the original
    // argument, since the stored type no longer tells the two apart.
    const int grade = (type - 620) % 5;
    m_mission->setMissionType(620 + grade);
    requireLeg(toStart ? addStartZoneToRoute() : addPickedZoneToRoute(m_contact->getFactionId(), -9));
    KVEResourcesByResourceModel* good = pickMissionResource(grade);
    // generateMission catches this, logs it and returns -1, so the mission row written earlier
    // does not stay.
    if (good == nullptr) {
        throw std::runtime_error("no trade good for a delivery of grade " + std::to_string(grade));
    }
    int amount = rollDeliveryAmount(grade);
    // Changes amount in place, so it must run before the goods value, the step text and the
    // segment counter use it.
    const float multiplier = scaleAmountToHold(amount, kDeliveryGrades[grade].bonus);
    const int goodsValue = resourceBasePrice(good->getId()) * amount;
    // Each grade adds 0.15 to the factor: with a multiplier of 0.95, grade 0 pays 0.95 times the
    // goods value and grade 4 pays 1.55 times.
    const int extraPay =
        static_cast<int>((multiplier + 0.15f * static_cast<float>(grade)) * static_cast<float>(goodsValue));
    const std::string goodName = resourceName(good->getId());
    const std::string fullName = m_contact->getFullName();
    const std::string zoneName = lastRouteZone()->getName();

    m_mission->setMissionTitle(kDeliveryGrades[grade].title);
    m_mission->setMissionDesc(fillMissionText(
        coinFlip() ? "In preparation for a future project, %s needs us to increase the stock of %s in %s."
                   : "In order to backfill lagging trade agreements, %s needs us to increase the stock of %s in %s.",
        {fullName, goodName, zoneName}));
    addSegment(8, 0, "Promised Transport", goodName);
    addStep(31, 2, false, -1,
            fillMissionText("We must procure the %d units of %s, which are %s We must find them at a low price to best "
                            "profit from this mission. %s's agents will be waiting here on %s to receive the scheduled "
                            "delivery.",
                            {std::to_string(amount), goodName, supplierPhrase(good), fullName, zoneName}),
            "");
    // The counter is set after addSegment, so the update below is what stores it. The same holds
    // for the step's good and payment.
    m_segment->setCounterMax(amount);
    m_segment->setCounter(0);
    gamedb::updateGameMissionSegment(*getGameDb(), m_segment);
    m_step->setAltId(good->getId());
    // Added to the payment addStep left on the step, not put in its place.
    m_step->setPayment(m_step->getPayment() + extraPay);
    gamedb::updateGameMissionStep(*getGameDb(), m_step);
}
