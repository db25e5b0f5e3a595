#pragma once

#include "nodes/SGLayer.h"

namespace sg {
class SGArray;
class SGMenuItem;
}

// Shows hover boxes for nodes that are not menu items. A screen registers
// pairs of a trigger node and its box; while the pointer rests on a trigger
// drawn under it the layer shows that trigger's box beside the pointer, on
// the side towards the middle of the window, and hides it when the pointer
// moves on. It never swallows a touch. Boxes are children of the layer.
// A trigger holds one box: a row filled again for what it now shows gives
// its triggers their new boxes in place of the old ones.
// A menu item registered here is served by its menu, which takes a resting
// pointer before this layer and keeps it from every handler after it: such
// an item is given its box as its own hover node for as long as the pair
// stands, so the menu shows it (an item with a box of its own keeps that).
class KV2HoverLayer : public sg::SGLayer {
public:
    static constexpr int kDefaultTouchPriority = -129;

    KV2HoverLayer() = default;
    ~KV2HoverLayer() override;

    // Autoreleased; null when init fails.
    static KV2HoverLayer* create();

    bool init() override;
    void registerWithTouchDispatcher() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    bool sgTouchBegan(sg::SGTouch* touch, sg::SGEvent* event) override;
    void sgTouchMoved(sg::SGTouch* touch, sg::SGEvent* event) override {}
    void sgTouchEnded(sg::SGTouch* touch, sg::SGEvent* event) override;
    void sgTouchCancelled(sg::SGTouch* touch, sg::SGEvent* event) override {}

    virtual sg::SGArray* getHovers() { return hovers; }
    virtual void setHovers(sg::SGArray* list);
    virtual sg::SGArray* getTriggers() { return triggers; }
    virtual void setTriggers(sg::SGArray* list);
    virtual sg::SGNode* getShownHover() { return shownHover; }
    virtual void setShownHover(sg::SGNode* hover) { shownHover = hover; }
    virtual bool isHoverShown() { return hoverShown; }
    virtual void setHoverShown(bool shown) { hoverShown = shown; }
    virtual int getWinWidth() { return winWidth; }
    virtual void setWinWidth(int width) { winWidth = width; }
    virtual int getWinHeight() { return winHeight; }
    virtual void setWinHeight(int height) { winHeight = height; }
    virtual bool isPressEnabled() { return pressEnabled; }
    virtual void setPressEnabled(bool enabled) { pressEnabled = enabled; }

    // Hides the box being shown, if any.
    void hideShownHover();
    // Registers the pair, adds the box as a child and returns the trigger. A
    // trigger registered before keeps its place in the order and takes the
    // new box; its old box leaves the layer.
    sg::SGNode* addHover(sg::SGNode* trigger, sg::SGNode* hover);
    // A node made in place of a registered trigger (a label written anew in
    // another face) becomes the trigger of its box, in its place in the order.
    void replaceTrigger(sg::SGNode* old, sg::SGNode* made);
    // Drops every pair whose trigger is the node or lies below it, for a row
    // that is about to be built again from nothing.
    void removeHoversUnder(sg::SGNode* root);
    // Drops every pair whose box is a KVHover of that hover tag. Registered
    // boxes of other tags are put back as children; children the layer did
    // not register are left alone.
    void removeHoversWithTag(int tag);

private:
    // Whether the trigger is drawn at the point: it and every node above it
    // visible up to this layer's own scene, and the point inside every
    // clipping scroll view above it.
    bool isDrawnAt(sg::SGNode* trigger, const sg::SGPoint& point);
    // Takes the pair at the index out of both lists; its box leaves the layer.
    void dropPair(unsigned int index);
    // A box no longer registered leaves the layer, hidden first when shown.
    void letBoxGo(sg::SGNode* box);
    // A menu item registered as the trigger takes the box as its hover
    // node, unless it has one of its own.
    static void lend(sg::SGNode* trigger, sg::SGNode* box);
    // The item gives back the box lent to it (hidden first when its menu
    // shows it), as the pair leaves.
    void takeBack(sg::SGNode* trigger, sg::SGNode* box);
    // While this layer shows a box it lent (it took the rest before the
    // item's menu), the item does not offer it to the menu, which would
    // place it again.
    void holdLentBox(sg::SGNode* trigger, sg::SGNode* box);
    void releaseLentBox();

    sg::SGArray* hovers = nullptr;
    sg::SGArray* triggers = nullptr;
    sg::SGNode* shownHover = nullptr;  // a child of this layer while shown
    sg::SGMenuItem* heldItem = nullptr;  // a trigger, so retained by triggers
    bool hoverShown = false;
    int winWidth = 0;
    int winHeight = 0;
    bool pressEnabled = false;
};
