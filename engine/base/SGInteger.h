#pragma once

#include "base/SGObject.h"

namespace sg {

// An int boxed so that it can live in the engine's containers.
class SGInteger : public SGObject {
public:
    explicit SGInteger(int v) : m_value(v) {}

    static SGInteger* create(int v);

    int getValue() const { return m_value; }

    void acceptVisitor(SGDataVisitor& visitor) override;

private:
    int m_value;
};

}  // namespace sg
