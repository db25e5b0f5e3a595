#pragma once

#include "base/SGGeometry.h"
#include "base/SGRetained.h"
#include "nodes/SGNodeRGBA.h"

namespace sg {

// The member function a menu item calls on its target when activated; the
// sender is the item.
using SEL_MenuHandler = void (SGObject::*)(SGObject*);

#define menu_selector(_SELECTOR) static_cast<sg::SEL_MenuHandler>(&_SELECTOR)

// Z-order of a hover node inside the parent it is attached to: above the
// ordinary children of a screen layer.
constexpr int kSGMenuItemHoverZOrder = 105;

// A node that a menu activates: it calls its selector on its target with
// itself as the sender. It may carry a hover node, a pop-up that the menu
// shows at the pointer while the pointer rests on the item.
//
// The target is not retained: it must outlive the item (screens own their
// menus). The hover node is drawn by the parent it was attached to but kept
// by the item, so a parent emptied by a rebuild cannot free it under the
// menu; when the item goes, it takes its hover out of that parent.
class SGMenuItem : public SGNodeRGBA {
public:
    SGMenuItem() = default;
    ~SGMenuItem() override;
    SGMenuItem(const SGMenuItem&) = delete;
    SGMenuItem& operator=(const SGMenuItem&) = delete;

    void onEnter() override;

    // Calls the selector on the target when the item is enabled and both are set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    // The id is stored only; nothing in the engine calls script handlers.
    virtual void registerScriptTapHandler(int handler);
    virtual void unregisterScriptTapHandler();
    virtual bool isEnabled();
    virtual void setEnabled(bool enabled);
    virtual bool isSelected();
    virtual bool hasHover();
    virtual void setHasHover(bool hasHover);
    virtual SGNode* getHoverNode();
    virtual void setHoverNode(SGNode* hoverNode);

    // Gives the item its hover node and adds that node, invisible, to parent
    // (the screen layer holding the menu) at z-order kSGMenuItemHoverZOrder.
    // Ignored (logged) when either node is missing.
    void attachHover(SGNode* hoverNode, SGNode* parent);

    // The item's box in its parent's space.
    SGRect rect();

    SGObject* getTarget() const { return m_target; }
    SEL_MenuHandler getSelector() const { return m_selector; }
    int getScriptTapHandler() const { return m_scriptTapHandler; }

protected:
    // What every kind of item sets up: anchor at the centre, target and
    // selector stored, enabled and not selected, no hover node.
    void initItem(SGObject* target, SEL_MenuHandler selector);

    bool m_selected = false;
    bool m_enabled = false;
    bool m_hasHover = false;
    SGRetained<SGNode> m_hoverNode;
    SGObject* m_target = nullptr;   // weak
    SEL_MenuHandler m_selector = nullptr;
    int m_scriptTapHandler = 0;
};

}  // namespace sg
