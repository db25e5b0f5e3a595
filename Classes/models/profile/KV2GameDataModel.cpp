/*
 * Resets the joined game record and changes its money and turn counter within their lower limits.
 */
#include "models/profile/KV2GameDataModel.h"

#include <climits>

namespace {

// Sums past the int range stay at its end rather than wrapping round.
int clampedSum(int a, int b)
{
    // Adding in the wider type keeps the sum exact until it is clamped.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) {
        return INT_MAX;
    }
    if (sum < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(sum);
}

}  // namespace

bool KV2GameDataModel::init()
{
    if (!KVEGameDataModel::init()) {
        return false;
    }
    KVE_GAME_CONFIG_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET)
    return true;
}

bool KV2GameDataModel::addMoney(int amount)
{
    const int sum = clampedSum(m_money, amount);
    if (sum < 0) {
        // The balance is emptied even on failure: 50 with -80 added leaves 0.
        m_money = 0;
        return false;
    }
    m_money = sum;
    return true;
}

bool KV2GameDataModel::addTurns(int turns)
{
    const int sum = clampedSum(m_turn, turns);
    // Turn 40 with -10 added gives 30, so the counter stops at 35.
    if (sum < kFirstTurn) {
        m_turn = kFirstTurn;
        return false;
    }
    m_turn = sum;
    return true;
}
