#pragma once

#include "base/SGObject.h"

namespace sg {

// A float boxed so that it can live in the engine's containers.
class SGFloat : public SGObject {
public:
    explicit SGFloat(float v) : m_value(v) {}

    static SGFloat* create(float v);

    float getValue() const { return m_value; }

    void acceptVisitor(SGDataVisitor& visitor) override;

private:
    float m_value;
};

}  // namespace sg
