#pragma once

#include "base/SGObject.h"

namespace sg {

// A double boxed so that it can live in the engine's containers.
class SGDouble : public SGObject {
public:
    explicit SGDouble(double v) : m_value(v) {}

    static SGDouble* create(double v);

    double getValue() const { return m_value; }

    void acceptVisitor(SGDataVisitor& visitor) override;

private:
    double m_value;
};

}  // namespace sg
