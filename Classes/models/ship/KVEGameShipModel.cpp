/*
 * Changes a ship's fuel and hull in memory, working in 64 bits and clamping before the result is
 * narrowed to int.
 */
#include "models/ship/KVEGameShipModel.h"

void KVEGameShipModel::reduceFuel(int amount)
{
    // Widened so that a large amount cannot overflow into a full tank.
    const long long left = static_cast<long long>(m_fuel) - amount;
    m_fuel = left < 0 ? 0 : static_cast<int>(left);
}

void KVEGameShipModel::reduceHull(int amount)
{
    const long long left = static_cast<long long>(m_hull) - amount;
    m_hull = left < 0 ? 0 : static_cast<int>(left);
}

void KVEGameShipModel::addHull(int amount)
{
    if (amount <= 0 || m_hull >= m_hullMax) {
        return;
    }
    // With hull 90 of 100, a repair of 25 gives 115 and is cut to 100.
    const long long raised = static_cast<long long>(m_hull) + amount;
    m_hull = raised > m_hullMax ? m_hullMax : static_cast<int>(raised);
}
