#ifndef SG_NODES_SGSCENE_H
#define SG_NODES_SGSCENE_H

#include "nodes/SGNode.h"

namespace sg {

// The root node of one screen; the director runs one scene at a time. It is
// sized to the window and placed by its lower-left corner.
class SGScene : public SGNode {
public:
    SGScene();
    ~SGScene() override;

    static SGScene* create();

    bool init() override;
    // The scene takes the new window's size; its children fit themselves.
    void fitToWindow(const SGSize& before, const SGSize& after) override;
};

}  // namespace sg

#endif  // SG_NODES_SGSCENE_H
