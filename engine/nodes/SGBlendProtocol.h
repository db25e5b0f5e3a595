#ifndef SG_NODES_SGBLENDPROTOCOL_H
#define SG_NODES_SGBLENDPROTOCOL_H

#include "render/SGTypes.h"

namespace sg {

// Anything drawn with a blend function that its owner may change.
class SGBlendProtocol {
public:
    virtual void setBlendFunc(sgBlendFunc blendFunc) = 0;
    virtual sgBlendFunc getBlendFunc() = 0;

protected:
    ~SGBlendProtocol() = default;
};

}  // namespace sg

#endif  // SG_NODES_SGBLENDPROTOCOL_H
