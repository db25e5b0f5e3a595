#include "models/ship/KVEGameShipModel.h"

void KVEGameShipModel::reduceFuel(int amount)
{
    // Widened so that a large amount cannot overflow into a full tank.
    const long long left = static_cast<long long>(m_fuel) - amount;
    m_fuel = left < 0 ? 0 : static_cast<int>(left);
}
