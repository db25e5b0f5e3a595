#include "models/ship/KVEShipDeckCompartmentModel.h"

#include <algorithm>
#include <climits>

int KVEShipDeckCompartmentModel::getSellValue() const
{
    // Single precision keeps the prices players know: 20000 at 5% damage
    // sells for 5999, not 6000.
    const float factor = 0.35f - static_cast<float>(m_componentDamage) / 100.0f;
    if (factor <= 0.0f) {
        return 0;
    }
    return static_cast<int>(static_cast<float>(m_installValue) * factor);
}

void KVEShipDeckCompartmentModel::addDamage(int amount)
{
    const long long sum = static_cast<long long>(m_componentDamage) + amount;
    m_componentDamage = static_cast<int>(std::min<long long>(std::max<long long>(sum, INT_MIN), 100));
}

int KVEShipDeckCompartmentModel::repairDamage(int amount)
{
    const int repaired = std::min(amount, m_componentDamage);
    const long long left = static_cast<long long>(m_componentDamage) - amount;
    m_componentDamage = static_cast<int>(std::min<long long>(std::max<long long>(left, 0), INT_MAX));
    return repaired;
}

bool KVEShipDeckCompartmentModel::isLocked() const
{
    return m_typeLocked == 1 || m_componentType == kTypeBridge || m_componentType == kTypeEngine ||
           m_componentType == kTypeHyperwarpDrive;
}
