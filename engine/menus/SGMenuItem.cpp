#include "menus/SGMenuItem.h"

#include "director/SGLog.h"

namespace sg {

SGMenuItem::~SGMenuItem()
{
    unregisterScriptTapHandler();
    // A parent being destroyed has already let go of its children, so a
    // parent still set is alive and would otherwise keep an orphaned box.
    if (m_hoverNode && m_hoverNode->getParent() != nullptr) {
        m_hoverNode->removeFromParentAndCleanup(true);
    }
}

void SGMenuItem::initItem(SGObject* target, SEL_MenuHandler selector)
{
    setAnchorPoint(SGPoint(0.5f, 0.5f));
    m_target = target;
    m_selector = selector;
    m_selected = false;
    m_enabled = true;
    m_hoverNode.reset();
}

void SGMenuItem::onEnter()
{
    // A pop-up left showing when the screen was left must not greet the
    // player on return.
    if (m_hoverNode) {
        m_hoverNode->setVisible(false);
    }
    SGNodeRGBA::onEnter();
}

void SGMenuItem::activate()
{
    if (m_enabled && m_target != nullptr && m_selector != nullptr) {
        (m_target->*m_selector)(this);
    }
}

void SGMenuItem::selected()
{
    m_selected = true;
}

void SGMenuItem::unselected()
{
    m_selected = false;
}

void SGMenuItem::registerScriptTapHandler(int handler)
{
    unregisterScriptTapHandler();
    m_scriptTapHandler = handler;
}

void SGMenuItem::unregisterScriptTapHandler()
{
    m_scriptTapHandler = 0;
}

bool SGMenuItem::isEnabled()
{
    return m_enabled;
}

void SGMenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool SGMenuItem::isSelected()
{
    return m_selected;
}

bool SGMenuItem::hasHover()
{
    return m_hasHover;
}

void SGMenuItem::setHasHover(bool hasHover)
{
    m_hasHover = hasHover;
}

SGNode* SGMenuItem::getHoverNode()
{
    return m_hoverNode.get();
}

void SGMenuItem::setHoverNode(SGNode* hoverNode)
{
    m_hoverNode = hoverNode;
}

void SGMenuItem::attachHover(SGNode* hoverNode, SGNode* parent)
{
    // Without a parent nothing would own the node and the item would keep a
    // pointer to an object the next pool drain destroys.
    if (hoverNode == nullptr || parent == nullptr) {
        SGLog("SGMenuItem::attachHover: a hover node and a parent to hold it are both needed");
        return;
    }
    setHoverNode(hoverNode);
    setHasHover(true);
    hoverNode->setVisible(false);
    parent->addChild(hoverNode, kSGMenuItemHoverZOrder);
}

SGRect SGMenuItem::rect()
{
    const SGPoint& anchor = getAnchorPoint();
    const SGSize& size = getContentSize();
    return SGRect(m_position.x - size.width * anchor.x, m_position.y - size.height * anchor.y, size.width,
                  size.height);
}

}  // namespace sg
