#pragma once

#include "nodes/SGLayerRGBA.h"

namespace sg {

class SGArray;
class SGMenuItem;

// Touch priority of a menu: ahead of ordinary layers.
constexpr int kSGMenuHandlerPriority = -128;
// Padding of the alignment operations without an explicit one.
constexpr float kSGDefaultMenuPadding = 5.0f;

// What a menu is doing with the button touches.
enum SGMenuState : int {
    kSGMenuStateWaiting = 0,
    kSGMenuStateTrackingTouch = 1,
};

// A layer of menu items. It claims the presses that land on an enabled,
// visible item, tracks one press at a time and activates the item under the
// pointer when the press ends. Hover touches show the hover node of the item
// under the resting pointer, on the side of the pointer that faces the
// window's centre. Right-button presses are taken only when accepted.
class SGMenu : public SGLayerRGBA {
public:
    // Items ending with a null pointer; no items when the first is null.
    static SGMenu* create(SGMenuItem* item, ...);
    // Null on failure; the array may be null (no items).
    static SGMenu* createWithArray(SGArray* items);

    SGMenu() = default;
    ~SGMenu() override = default;
    SGMenu(const SGMenu&) = delete;
    SGMenu& operator=(const SGMenu&) = delete;

    bool init() override;
    // Items are added in array order with z-order = index; a null entry ends them.
    bool initWithArray(SGArray* items);

    using SGNode::addChild;
    void addChild(SGNode* child, int zOrder, int tag) override;
    using SGNode::removeChild;
    void removeChild(SGNode* child, bool cleanup) override;
    // Forgets the tracked item too, so that a press ending after the menu was
    // emptied touches no destroyed item.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;
    void sgTouchMoved(SGTouch* touch, SGEvent* event) override;
    void sgTouchEnded(SGTouch* touch, SGEvent* event) override;
    void sgTouchCancelled(SGTouch* touch, SGEvent* event) override;

    virtual bool isEnabled();
    virtual void setEnabled(bool enabled);
    virtual bool isRightButtonAccepted();
    virtual void setRightButtonAccepted(bool accepted);
    virtual bool isHoverShown();
    virtual void setHoverShown(bool shown);
    virtual bool isHoverSwallowed();
    virtual void setHoverSwallowed(bool swallowed);
    virtual bool isExtraFlag();
    virtual void setExtraFlag(bool flag);

    // Rows and columns centred on the menu's origin, in child order (a
    // column runs top to bottom).
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);

    int getState() const { return m_state; }
    SGMenuItem* getSelectedItem() const { return m_selectedItem; }

protected:
    // The first visible, enabled item whose box holds the touch; null.
    SGMenuItem* itemForTouch(SGTouch* touch);
    // Right-button touches are passed over while they are not accepted.
    bool ignoresTouch(SGTouch* touch) const;

    bool m_enabled = false;
    bool m_rightButtonAccepted = false;
    bool m_hoverShown = false;
    bool m_hoverSwallowed = false;
    bool m_extraFlag = false;
    int m_state = kSGMenuStateWaiting;
    SGMenuItem* m_selectedItem = nullptr;  // weak: a child of this menu
};

}  // namespace sg
