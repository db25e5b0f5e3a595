#include "menus/SGMenu.h"

#include <cstdarg>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "menus/SGMenuItem.h"
#include "platform/SGTouch.h"

namespace sg {

// ---------------------------------------------------------------------------
// Creation

SGMenu* SGMenu::create(SGMenuItem* item, ...)
{
    if (item == nullptr) {
        return createWithArray(nullptr);
    }
    SGArray* items = SGArray::create();
    items->addObject(item);
    va_list args;
    va_start(args, item);
    for (SGMenuItem* next = va_arg(args, SGMenuItem*); next != nullptr; next = va_arg(args, SGMenuItem*)) {
        items->addObject(next);
    }
    va_end(args);
    return createWithArray(items);
}

SGMenu* SGMenu::createWithArray(SGArray* items)
{
    auto* menu = new SGMenu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool SGMenu::init()
{
    return initWithArray(nullptr);
}

bool SGMenu::initWithArray(SGArray* items)
{
    if (!SGLayerRGBA::init()) {
        return false;
    }
    setTouchPriority(kSGMenuHandlerPriority);
    setTouchMode(kSGTouchesOneByOne);
    setTouchEnabled(true);

    m_enabled = true;
    m_rightButtonAccepted = false;
    m_hoverShown = false;
    m_hoverSwallowed = true;
    m_extraFlag = false;

    // The origin of the menu is its position, at first the window's centre:
    // items at (0, 0) sit in the middle of the screen.
    const SGSize winSize = SGDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(SGPoint(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(SGPoint(winSize.width / 2.0f, winSize.height / 2.0f));

    if (items != nullptr) {
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<SGNode*>(items->objectAtIndex(i));
            if (item == nullptr) {
                break;
            }
            addChild(item, static_cast<int>(i));
        }
    }

    m_selectedItem = nullptr;
    m_state = kSGMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// ---------------------------------------------------------------------------
// Children and lifecycle

void SGMenu::addChild(SGNode* child, int zOrder, int tag)
{
    SGLayerRGBA::addChild(child, zOrder, tag);
}

void SGMenu::removeChild(SGNode* child, bool cleanup)
{
    if (child != nullptr && child == m_selectedItem) {
        m_selectedItem = nullptr;
    }
    SGLayerRGBA::removeChild(child, cleanup);
}

void SGMenu::removeAllChildrenWithCleanup(bool cleanup)
{
    m_selectedItem = nullptr;
    SGLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void SGMenu::onEnter()
{
    SGLayerRGBA::onEnter();
    m_hoverShown = false;
}

void SGMenu::onExit()
{
    if (m_state == kSGMenuStateTrackingTouch) {
        if (m_selectedItem != nullptr) {
            m_selectedItem->unselected();
        }
        m_selectedItem = nullptr;
        m_state = kSGMenuStateWaiting;
    }
    SGLayerRGBA::onExit();
}

void SGMenu::registerWithTouchDispatcher()
{
    SGDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// ---------------------------------------------------------------------------
// Flags

bool SGMenu::isEnabled()
{
    return m_enabled;
}

void SGMenu::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool SGMenu::isRightButtonAccepted()
{
    return m_rightButtonAccepted;
}

void SGMenu::setRightButtonAccepted(bool accepted)
{
    m_rightButtonAccepted = accepted;
}

bool SGMenu::isHoverShown()
{
    return m_hoverShown;
}

void SGMenu::setHoverShown(bool shown)
{
    m_hoverShown = shown;
}

bool SGMenu::isHoverSwallowed()
{
    return m_hoverSwallowed;
}

void SGMenu::setHoverSwallowed(bool swallowed)
{
    m_hoverSwallowed = swallowed;
}

bool SGMenu::isExtraFlag()
{
    return m_extraFlag;
}

void SGMenu::setExtraFlag(bool flag)
{
    m_extraFlag = flag;
}

// ---------------------------------------------------------------------------
// Touches

bool SGMenu::ignoresTouch(SGTouch* touch) const
{
    return touch->isRightButton() && !m_rightButtonAccepted;
}

SGMenuItem* SGMenu::itemForTouch(SGTouch* touch)
{
    if (m_children == nullptr) {
        return nullptr;
    }
    const SGPoint location = touch->getLocation();
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        SGObject* child = m_children->objectAtIndex(i);
        if (child == nullptr) {
            break;
        }
        auto* item = dynamic_cast<SGMenuItem*>(child);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        const SGPoint local = item->convertToNodeSpace(location);
        const SGSize& size = item->getContentSize();
        if (SGRect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool SGMenu::sgTouchBegan(SGTouch* touch, SGEvent* /*event*/)
{
    if (ignoresTouch(touch)) {
        return false;
    }
    if (m_state != kSGMenuStateWaiting || !m_visible || !m_enabled) {
        return false;
    }
    for (SGNode* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }

    if (touch->isHover()) {
        if (m_hoverShown) {
            return true;
        }
        SGMenuItem* item = itemForTouch(touch);
        if (item == nullptr) {
            return false;
        }
        SGNode* hoverNode = item->getHoverNode();
        if (item->hasHover() && hoverNode != nullptr) {
            // Hover nodes live on full-window layers at the origin, so the
            // GL location is already their parent's space.
            const SGPoint location = touch->getLocation();
            const SGSize winSize = SGDirector::sharedDirector()->getWinSize();
            hoverNode->setPosition(location);
            hoverNode->setAnchorPoint(SGPoint(location.x > winSize.width / 2.0f ? 1.0f : 0.0f,
                                              location.y > winSize.height / 2.0f ? 1.0f : 0.0f));
            hoverNode->setVisible(true);
            m_hoverShown = true;
            return true;
        }
        return m_hoverSwallowed;
    }

    m_selectedItem = itemForTouch(touch);
    if (m_selectedItem == nullptr) {
        return false;
    }
    m_state = kSGMenuStateTrackingTouch;
    m_selectedItem->selected();
    return true;
}

void SGMenu::sgTouchMoved(SGTouch* touch, SGEvent* /*event*/)
{
    if (touch->isHover() || ignoresTouch(touch)) {
        return;
    }
    SGMenuItem* item = itemForTouch(touch);
    if (item == m_selectedItem) {
        return;
    }
    if (m_selectedItem != nullptr) {
        m_selectedItem->unselected();
    }
    m_selectedItem = item;
    if (m_selectedItem != nullptr) {
        m_selectedItem->selected();
    }
}

void SGMenu::sgTouchEnded(SGTouch* touch, SGEvent* /*event*/)
{
    if (touch->isHover()) {
        if (!m_hoverShown) {
            return;
        }
        SGMenuItem* item = itemForTouch(touch);
        if (item != nullptr && item->hasHover() && item->getHoverNode() != nullptr) {
            item->getHoverNode()->setVisible(false);
            m_hoverShown = false;
        }
        return;
    }
    if (ignoresTouch(touch)) {
        return;
    }
    // The callback may close the screen: the menu and the item stay alive
    // until it returns, and the menu is waiting again before it runs.
    m_state = kSGMenuStateWaiting;
    SGMenuItem* item = m_selectedItem;
    if (item == nullptr) {
        return;
    }
    const SGHeld menu(this);
    const SGHeld held(item);
    item->unselected();
    item->activate();
}

void SGMenu::sgTouchCancelled(SGTouch* touch, SGEvent* /*event*/)
{
    if (touch->isHover() || ignoresTouch(touch)) {
        return;
    }
    if (m_selectedItem != nullptr) {
        m_selectedItem->unselected();
    }
    m_state = kSGMenuStateWaiting;
}

// ---------------------------------------------------------------------------
// Alignment

void SGMenu::alignItemsHorizontally()
{
    alignItemsHorizontallyWithPadding(kSGDefaultMenuPadding);
}

void SGMenu::alignItemsHorizontallyWithPadding(float padding)
{
    if (m_children == nullptr) {
        return;
    }
    float width = -padding;
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2.0f;
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        const float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(SGPoint(x + childWidth / 2.0f, 0.0f));
        x += childWidth + padding;
    }
}

void SGMenu::alignItemsVertically()
{
    alignItemsVerticallyWithPadding(kSGDefaultMenuPadding);
}

void SGMenu::alignItemsVerticallyWithPadding(float padding)
{
    if (m_children == nullptr) {
        return;
    }
    float height = -padding;
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        const float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(SGPoint(0.0f, y - childHeight / 2.0f));
        y -= childHeight + padding;
    }
}

}  // namespace sg
