#pragma once

#include <vector>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

// A reference-counted, ordered list of points. The array keeps its own copy
// of every point it is given, so later changes to the caller's points never
// reach it.
class SGPointArray : public SGObject {
public:
    // An empty autoreleased array; the capacity is only a hint.
    static SGPointArray* create(unsigned int capacity);

    SGPointArray() = default;
    ~SGPointArray() override = default;

    bool initWithCapacity(unsigned int capacity);

    void addControlPoint(const SGPoint& controlPoint);
    // Inserts before the point at index; an index at or past the count
    // appends.
    void insertControlPoint(const SGPoint& controlPoint, unsigned int index);
    unsigned int count() const;
    // The point at index, or the last point for an index past the end; the
    // zero point for an empty array.
    SGPoint getControlPointAtIndex(unsigned int index) const;
    void setControlPoints(const std::vector<SGPoint>& controlPoints);
    const std::vector<SGPoint>& getControlPoints() const { return m_controlPoints; }

    // A new array (owned by the caller) holding copies of all points in order.
    SGObject* copyWithZone(SGZone* pZone) override;

private:
    std::vector<SGPoint> m_controlPoints;
};

}  // namespace sg
