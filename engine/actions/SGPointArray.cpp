#include "actions/SGPointArray.h"

namespace sg {

SGPointArray* SGPointArray::create(unsigned int capacity)
{
    auto* array = new SGPointArray();
    if (!array->initWithCapacity(capacity)) {
        delete array;
        return nullptr;
    }
    array->autorelease();
    return array;
}

bool SGPointArray::initWithCapacity(unsigned int /*capacity*/)
{
    // Point lists stay short; reserving the hinted room would only waste it
    // for the many arrays made with a generous capacity.
    m_controlPoints.clear();
    return true;
}

void SGPointArray::addControlPoint(const SGPoint& controlPoint)
{
    m_controlPoints.push_back(controlPoint);
}

void SGPointArray::insertControlPoint(const SGPoint& controlPoint, unsigned int index)
{
    // Inserting past the end would write outside the list: append instead.
    if (index >= m_controlPoints.size()) {
        m_controlPoints.push_back(controlPoint);
        return;
    }
    m_controlPoints.insert(m_controlPoints.begin() + index, controlPoint);
}

unsigned int SGPointArray::count() const
{
    return static_cast<unsigned int>(m_controlPoints.size());
}

SGPoint SGPointArray::getControlPointAtIndex(unsigned int index) const
{
    if (m_controlPoints.empty()) {
        return SGPoint();
    }
    const size_t last = m_controlPoints.size() - 1;
    return m_controlPoints[index < last ? index : last];
}

void SGPointArray::setControlPoints(const std::vector<SGPoint>& controlPoints)
{
    m_controlPoints = controlPoints;
}

SGObject* SGPointArray::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGPointArray();
    copy->m_controlPoints = m_controlPoints;
    return copy;
}

}  // namespace sg
