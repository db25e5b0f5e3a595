/*
 * Works out what a mission pays once its deadline has passed. The turns late give a whole percent
 * lost, that gives a factor, and the factor scales the payment, so screens and payout agree as
 * long as they go through the same steps.
 */
#include "models/story/KVEGameMissionModel.h"

#include <algorithm>

#include "rules/KVMoneyTexts.h"

namespace {

constexpr int kLastOrdinaryType = 1000;
// Caps the further loss at 25 points: ordinary missions lose at most 75 percent, story missions at
// most 50.
constexpr int kMostLateSteps = 25;

}  // namespace

bool KVEGameMissionModel::init()
{
    if (!KVEGameMissionModelBase::init()) {
        return false;
    }
    m_name = "";
    m_worldId = 0;
    m_planetName = "";
    m_quadId = 0;
    m_quadName = "";
    m_routeValue1 = 0;
    m_routeValue2 = 0;
    m_totalPayment = 0;
    m_firstStepZoneId = 0;
    return true;
}

int KVEGameMissionModel::scaledPayment(int amount, double factor)
{
    // The cast drops the fraction: 101 at a factor of 0.5 pays 50.
    return static_cast<int>(static_cast<double>(amount) * factor);
}

int KVEGameMissionModel::paymentAt(int amount, int currentTurn) const
{
    return scaledPayment(amount, getOverdueFactor(currentTurn));
}

bool KVEGameMissionModel::isOverdue(int endTurn, int currentTurn)
{
    // Widened so that extreme turns cannot overflow the difference.
    return static_cast<long long>(currentTurn) - endTurn > 0;
}

std::string KVEGameMissionModel::timeLeftText(int endTurn, int currentTurn)
{
    const long long left = static_cast<long long>(endTurn) - currentTurn;
    // The clamp keeps the narrowing to int in range and turns any overdue time into -1, so 10
    // turns late reads the same as 1.
    return formatDuration(static_cast<int>(std::clamp<long long>(left, -1, 1LL << 30)), true);
}

int KVEGameMissionModel::getOverduePercentLost(int currentTurn) const
{
    if (!isOverdue(getEndTurn(), currentTurn)) {
        return 0;
    }
    const long long late = static_cast<long long>(currentTurn) - getEndTurn();
    // Story missions (above type 1000) lose less at once and more slowly.
    const bool story = getMissionType() > kLastOrdinaryType;
    const long long stretch = story ? 25 : 10;
    const int base = story ? 25 : 50;
    // Whole stretches only: an ordinary mission 30 turns late loses 50 + 30 / 10 = 53 percent, a
    // story mission 25 + 30 / 25 = 26.
    return base + static_cast<int>(std::min<long long>(late / stretch, kMostLateSteps));
}

float KVEGameMissionModel::getOverdueFactor(int currentTurn) const
{
    const int lost = getOverduePercentLost(currentTurn);
    return lost == 0 ? 1.0f : 1.0f - static_cast<float>(lost) / 100.0f;
}
