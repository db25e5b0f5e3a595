#pragma once

#include "nodes/SGBlendProtocol.h"

namespace sg {

class SGTexture2D;

// Anything drawn with one texture that its owner may swap.
class SGTextureProtocol : public SGBlendProtocol {
public:
    virtual SGTexture2D* getTexture() = 0;
    virtual void setTexture(SGTexture2D* texture) = 0;

protected:
    ~SGTextureProtocol() = default;
};

}  // namespace sg
