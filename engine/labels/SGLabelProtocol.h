#pragma once

namespace sg {

// Anything that shows a text its owner may change.
class SGLabelProtocol {
public:
    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;

protected:
    // Never deleted through the interface: the node part owns the lifetime.
    ~SGLabelProtocol() = default;
};

}  // namespace sg
