#pragma once

#include "nodes/SGLayer.h"

namespace sg {
class SGArray;
}

// Stacks nodes downward in one column with a fixed spacing. Nodes are queued
// by addNode and placed only when the layer first enters the running scene;
// the total height already counts every queued node, so screens size their
// containers before the stack is shown. The layer's position is the top-left
// corner of the stack (anchor (0, 1)); nodes extend into negative y.
class KVELinearLayer : public sg::SGLayer {
public:
    KVELinearLayer() = default;
    ~KVELinearLayer() override;

    // Autoreleased; null when init fails.
    static KVELinearLayer* create();

    bool init() override;
    void onEnter() override;
    // Also stops the actions and schedules of the nodes still queued, so a
    // stack closed before it was ever shown lets go of them.
    void cleanup() override;

    virtual int getNextZOrder() { return nextZOrder; }
    virtual void setNextZOrder(int z) { nextZOrder = z; }
    virtual int getSpacing() { return spacing; }
    virtual void setSpacing(int value) { spacing = value; }
    virtual int getCursor() { return cursor; }
    virtual void setCursor(int value) { cursor = value; }
    virtual int getLayoutWidth() { return layoutWidth; }
    virtual void setLayoutWidth(int value) { layoutWidth = value; }
    virtual int getLayoutHeight() { return layoutHeight; }
    virtual void setLayoutHeight(int value) { layoutHeight = value; }
    virtual int getTotalHeight() { return totalHeight; }
    virtual void setTotalHeight(int value) { totalHeight = value; }
    virtual sg::SGArray* getNodes() { return nodes; }
    virtual void setNodes(sg::SGArray* list);
    virtual void addNode(sg::SGNode* node);
    virtual void addSpace(int amount);
    // Gives each node still queued now the anchor and position its placing
    // will give it, without adding it, so that what the stack will show can
    // be measured in the stack's own points before it is shown.
    void standQueuedNodes();

protected:
    void placeNode(sg::SGNode* node);
    void updateContentSize();

    int nextZOrder = 0;
    int spacing = 10;
    int cursor = 0;
    int layoutWidth = 0;
    int layoutHeight = 0;
    int totalHeight = 0;
    sg::SGArray* nodes = nullptr;
};
