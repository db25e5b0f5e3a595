#pragma once

#include "base/SGObject.h"

namespace sg {

// A bool boxed so that it can live in the engine's containers.
class SGBool : public SGObject {
public:
    explicit SGBool(bool v) : m_value(v) {}

    static SGBool* create(bool v);

    bool getValue() const { return m_value; }

    void acceptVisitor(SGDataVisitor& visitor) override;

private:
    bool m_value;
};

}  // namespace sg
