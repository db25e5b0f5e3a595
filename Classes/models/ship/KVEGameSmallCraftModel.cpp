#include "models/ship/KVEGameSmallCraftModel.h"

#include <algorithm>
#include <climits>

KVEGameSmallCraftModel::~KVEGameSmallCraftModel()
{
    if (m_attachedObject != nullptr) {
        m_attachedObject->release();
    }
}

std::string KVEGameSmallCraftModel::getImagePath() const { return "ships/" + m_pngPath + ".png"; }

std::string KVEGameSmallCraftModel::getTopImagePath() const { return m_pngPath + "_top.png"; }

int KVEGameSmallCraftModel::getSellValue() const
{
    if (m_maxHull <= 0) {
        return 0;
    }
    // Single precision, in this order, keeps the prices players know.
    const float rate = 0.6f - 0.1f * static_cast<float>(m_craftMaintenance);
    const float factor = std::min(rate, 0.3f);
    const float hullLeft =
        (static_cast<float>(m_maxHull) - static_cast<float>(m_craftDamage)) / static_cast<float>(m_maxHull);
    const float value = hullLeft * (static_cast<float>(m_cost) * factor);
    // Past six maintenance points, or past its whole hull in damage, a craft
    // costs its owner to be rid of: the value turns negative.
    if (value >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    return value <= static_cast<float>(INT_MIN) ? INT_MIN : static_cast<int>(value);
}
