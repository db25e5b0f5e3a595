/*
 * Shows a hover box beside the pointer when it rests on a registered trigger node. Triggers and
 * boxes sit in two parallel lists, where equal indexes form a pair, so changes must keep both in
 * step. A touch looks for the first trigger drawn under the point, places its box and remembers it
 * in shownHover until the touch ends. A trigger that is a menu item is also lent its box, and that
 * loan must be taken back before the box is dropped or replaced.
 */
#include "ui/KV2HoverLayer.h"

#include "base/SGArray.h"
#include "base/SGArrayHelpers.h"
#include "director/SGDirector.h"
#include "extensions/SGScrollView.h"
#include "input/SGTouchDispatcher.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "platform/SGTouch.h"
#include "ui/KVHover.h"

using sg::SGPoint;

KV2HoverLayer::~KV2HoverLayer()
{
    // An item outliving the layer must not keep a box that goes with it.
    for (unsigned int i = 0; triggers != nullptr && hovers != nullptr && i < triggers->count() && i < hovers->count();
         ++i) {
        takeBack(dynamic_cast<sg::SGNode*>(triggers->objectAtIndex(i)),
                 dynamic_cast<sg::SGNode*>(hovers->objectAtIndex(i)));
    }
    if (hovers != nullptr) {
        hovers->release();
    }
    if (triggers != nullptr) {
        triggers->release();
    }
}

KV2HoverLayer* KV2HoverLayer::create()
{
    auto* layer = new KV2HoverLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool KV2HoverLayer::init()
{
    if (!SGLayer::init()) {
        return false;
    }
    setTriggers(sg::SGArray::create());
    setHovers(sg::SGArray::create());
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    winWidth = static_cast<int>(win.width);
    winHeight = static_cast<int>(win.height);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    return true;
}

void KV2HoverLayer::setHovers(sg::SGArray* list)
{
    // Retaining the new list before releasing the old one keeps it alive when the same list is set
    // again.
    if (list != nullptr) {
        list->retain();
    }
    if (hovers != nullptr) {
        hovers->release();
    }
    hovers = list;
}

void KV2HoverLayer::setTriggers(sg::SGArray* list)
{
    if (list != nullptr) {
        list->retain();
    }
    if (triggers != nullptr) {
        triggers->release();
    }
    triggers = list;
}

void KV2HoverLayer::registerWithTouchDispatcher()
{
    sg::SGDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority() + 1, false);
}

void KV2HoverLayer::onEnterTransitionDidFinish()
{
    SGLayer::onEnterTransitionDidFinish();
    // sgTouchBegan refuses touches while the layer is invisible, so visibility doubles as the
    // switch that keeps boxes from appearing during scene transitions.
    setVisible(true);
}

void KV2HoverLayer::onExitTransitionDidStart()
{
    setVisible(false);
    SGLayer::onExitTransitionDidStart();
}

// Registers a pair, or gives a known trigger a new box. Registering the same pair twice changes
// nothing, and the trigger is returned in every case, even when it is null.
sg::SGNode* KV2HoverLayer::addHover(sg::SGNode* trigger, sg::SGNode* hover)
{
    // The lists hold no nulls, and must stay of one length.
    if (trigger == nullptr || hover == nullptr) {
        return trigger;
    }
    const unsigned int known = triggers->indexOfObject(trigger);
    if (known == sg::SG_INVALID_INDEX || known >= hovers->count()) {
        triggers->addObject(trigger);
        hovers->addObject(hover);
        addChild(hover, 0);
        lend(trigger, hover);
        return trigger;
    }
    auto* old = dynamic_cast<sg::SGNode*>(hovers->objectAtIndex(known));
    if (old == hover) {
        return trigger;
    }
    // The loan ends first, since takeBack recognises it by the item still holding the old box. The
    // list keeps the old box alive through both calls, until the replacement below.
    takeBack(trigger, old);
    letBoxGo(old);
    hovers->replaceObjectAtIndex(known, hover);
    addChild(hover, 0);
    lend(trigger, hover);
    return trigger;
}

// Triggers that are not menu items need no loan, as the layer shows their boxes itself. An item
// that already has a hover node keeps it.
void KV2HoverLayer::lend(sg::SGNode* trigger, sg::SGNode* box)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(trigger);
    if (item == nullptr || box == nullptr || item->getHoverNode() != nullptr) {
        return;
    }
    item->setHoverNode(box);
    item->setHasHover(true);
}

// Acts just when the item still holds this very box, so a hover node set by someone else is not
// cleared.
void KV2HoverLayer::takeBack(sg::SGNode* trigger, sg::SGNode* box)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(trigger);
    if (item == nullptr || box == nullptr || item->getHoverNode() != box) {
        return;
    }
    // Forgetting the held item here stops releaseLentBox from later switching hover back on for an
    // item without a box.
    if (item == heldItem) {
        heldItem = nullptr;
    }
    // A menu showing the box would otherwise wait for a hover end on an
    // item with a box, and take every rest until then.
    if (box->isVisible()) {
        box->setVisible(false);
        if (auto* menu = dynamic_cast<sg::SGMenu*>(item->getParent())) {
            menu->setHoverShown(false);
        }
    }
    item->setHoverNode(nullptr);
    item->setHasHover(false);
}

// While the layer shows the box, the item reports no hover, so that its menu does not handle the
// same box as well. The item is remembered so that releaseLentBox can undo this.
void KV2HoverLayer::holdLentBox(sg::SGNode* trigger, sg::SGNode* box)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(trigger);
    if (item != nullptr && item->getHoverNode() == box && item->hasHover()) {
        item->setHasHover(false);
        heldItem = item;
    }
}

void KV2HoverLayer::releaseLentBox()
{
    // Hover is switched back on just if the item still has a node to show.
    if (heldItem != nullptr && heldItem->getHoverNode() != nullptr) {
        heldItem->setHasHover(true);
    }
    heldItem = nullptr;
}

// Moves a box to a new trigger at the same index, so the pairing and the search order stay as they
// were. An unknown old trigger, a null new one or the same node changes nothing.
void KV2HoverLayer::replaceTrigger(sg::SGNode* old, sg::SGNode* made)
{
    const unsigned int known = old != nullptr ? triggers->indexOfObject(old) : sg::SG_INVALID_INDEX;
    if (made == nullptr || made == old || known == sg::SG_INVALID_INDEX) {
        return;
    }
    auto* box = known < hovers->count() ? dynamic_cast<sg::SGNode*>(hovers->objectAtIndex(known)) : nullptr;
    // This also hides the box if it was showing, so the new trigger starts with it closed.
    takeBack(old, box);
    triggers->replaceObjectAtIndex(known, made);
    lend(made, box);
}

void KV2HoverLayer::removeHoversUnder(sg::SGNode* root)
{
    if (root == nullptr) {
        return;
    }
    // Going backwards keeps unvisited indexes valid. Dropping pair 3 of 0 to 4 moves pair 4 into
    // its place, but that one was already checked.
    for (int i = static_cast<int>(triggers->count()) - 1; i >= 0; --i) {
        // The walk starts at the trigger itself, so a trigger that is the root loses its pair too.
        for (auto* node = dynamic_cast<sg::SGNode*>(triggers->objectAtIndex(static_cast<unsigned int>(i)));
             node != nullptr; node = node->getParent()) {
            if (node == root) {
                dropPair(static_cast<unsigned int>(i));
                break;
            }
        }
    }
}

void KV2HoverLayer::dropPair(unsigned int index)
{
    // The loan is settled while both lists still hold the pair, before anything is removed.
    if (index < hovers->count() && index < triggers->count()) {
        takeBack(dynamic_cast<sg::SGNode*>(triggers->objectAtIndex(index)),
                 dynamic_cast<sg::SGNode*>(hovers->objectAtIndex(index)));
    }
    if (index < hovers->count()) {
        letBoxGo(dynamic_cast<sg::SGNode*>(hovers->objectAtIndex(index)));
        hovers->removeObjectAtIndex(index);
    }
    if (index < triggers->count()) {
        triggers->removeObjectAtIndex(index);
    }
}

void KV2HoverLayer::letBoxGo(sg::SGNode* box)
{
    if (box == nullptr) {
        return;
    }
    // Hiding first clears shownHover, so it does not keep pointing at a box that has left.
    if (box == shownHover) {
        hideShownHover();
    }
    if (box->getParent() == this) {
        removeChild(box, true);
    }
}

// True when the trigger and its ancestors are visible, no clipping scroll view above it cuts the
// point off, and its topmost ancestor is the one this layer has.
bool KV2HoverLayer::isDrawnAt(sg::SGNode* trigger, const SGPoint& point)
{
    sg::SGNode* ownScene = this;
    while (ownScene->getParent() != nullptr) {
        ownScene = ownScene->getParent();
    }
    sg::SGNode* top = trigger;
    for (sg::SGNode* node = trigger; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        // The trigger itself is excluded, so a scroll view used as a trigger is not tested against
        // its own clipping here.
        auto* view = node != trigger ? dynamic_cast<sg::extension::SGScrollView*>(node) : nullptr;
        if (view != nullptr && view->isClippingToBounds() && !view->getViewRect().containsPoint(point)) {
            return false;
        }
        top = node;
    }
    // A trigger taken off the scene (its row recycled, its panel removed)
    // still has a place in its old parent's space, but nothing of it shows.
    return top == ownScene;
}

bool KV2HoverLayer::sgTouchBegan(sg::SGTouch* touch, sg::SGEvent* /*event*/)
{
    if (!isRunning() || !isVisible()) {
        return false;
    }
    // Ordinary presses count just when pressEnabled is set; sgTouchEnded applies the same test.
    if (!touch->isHover() && !pressEnabled) {
        return false;
    }
    const SGPoint p = touch->getLocation();
    const auto under = [this, p](sg::SGObject* object) {
        auto* trigger = dynamic_cast<sg::SGNode*>(object);
        if (trigger == nullptr || trigger->getParent() == nullptr || !isDrawnAt(trigger, p)) {
            return false;
        }
        // boundingBox is in the parent's space, so the point is converted there rather than into
        // the trigger's own space. Points on the edges count as inside.
        const SGPoint local = trigger->getParent()->convertToNodeSpace(p);
        const sg::SGRect box = trigger->boundingBox();
        return local.x >= box.getMinX() && local.x <= box.getMaxX() && local.y >= box.getMinY()
               && local.y <= box.getMaxY();
    };
    unsigned int index = 0;
    bool found = false;
    // Where triggers overlap, the one registered first wins.
    for (; index < triggers->count(); ++index) {
        if (under(triggers->objectAtIndex(index))) {
            found = true;
            break;
        }
    }
    if (!found) {
        return false;
    }
    auto* hover = dynamic_cast<sg::SGNode*>(index < hovers->count() ? hovers->objectAtIndex(index) : nullptr);
    if (hover == nullptr) {
        return true;
    }
    // A box shown before stays: each hover touch ends (the pointer moves)
    // before the next begins.
    const SGPoint q = convertToNodeSpace(p);
    hover->setScale(1.0f);
    const float h = static_cast<float>(winHeight);
    float anchorY = 0.0f;
    float offsetY = 6.0f;
    // The box opens towards the middle of the window. At height 640 a point at y 300 centres it
    // vertically, y 500 hangs it 6 points below the pointer and y 100 stands it 6 above. These
    // tests use the window point p, while the position uses q in the layer's space.
    if (p.y > h * 0.33f && p.y < h * 0.66f) {
        anchorY = 0.5f;
        offsetY = 0.0f;
    } else if (p.y > static_cast<float>(winHeight / 2)) {
        anchorY = 1.0f;
        offsetY = -6.0f;
    }
    float anchorX = 0.0f;
    float offsetX = 6.0f;
    // In the right half the box extends to the left of the pointer, otherwise to the right. At
    // width 960 the change comes above x 480.
    if (p.x > static_cast<float>(winWidth / 2)) {
        anchorX = 1.0f;
        offsetX = -6.0f;
    }
    hover->setAnchorPoint(SGPoint(anchorX, anchorY));
    hover->setPosition(SGPoint(q.x + offsetX, q.y + offsetY));
    hover->setVisible(true);
    // The previous item must get its hover back first: holdLentBox skips an item whose hover is
    // off, and heldItem has room for just one.
    releaseLentBox();
    holdLentBox(dynamic_cast<sg::SGNode*>(triggers->objectAtIndex(index)), hover);
    shownHover = hover;
    hoverShown = true;
    return true;
}

void KV2HoverLayer::sgTouchEnded(sg::SGTouch* touch, sg::SGEvent* /*event*/)
{
    if (touch->isHover() || pressEnabled) {
        hideShownHover();
    }
}

// Can be called with nothing showing; it then just clears the state.
void KV2HoverLayer::hideShownHover()
{
    releaseLentBox();
    if (hoverShown && shownHover != nullptr) {
        shownHover->setVisible(false);
    }
    hoverShown = false;
    shownHover = nullptr;
}

void KV2HoverLayer::removeHoversWithTag(int tag)
{
    if (hoverShown && shownHover != nullptr) {
        shownHover->setVisible(false);
        hoverShown = false;
        shownHover = nullptr;
    }
    // Only the registered boxes leave: other children (the hover boxes of
    // menu items that a screen hangs here) belong to their items.
    for (unsigned int i = 0; i < hovers->count(); ++i) {
        auto* box = dynamic_cast<sg::SGNode*>(hovers->objectAtIndex(i));
        if (box != nullptr && box->getParent() == this) {
            removeChild(box, true);
        }
    }
    // Backwards again, because matching pairs are removed from both lists during the loop.
    for (int i = static_cast<int>(hovers->count()) - 1; i >= 0; --i) {
        auto* box = dynamic_cast<KVHover*>(hovers->objectAtIndex(static_cast<unsigned int>(i)));
        if (box == nullptr) {
            continue;
        }
        if (box->getHoverTag() == tag) {
            if (static_cast<unsigned int>(i) < triggers->count()) {
                // The item must give the box up before the lists let go of the pair.
                takeBack(dynamic_cast<sg::SGNode*>(triggers->objectAtIndex(static_cast<unsigned int>(i))), box);
            }
            hovers->removeObjectAtIndex(static_cast<unsigned int>(i));
            triggers->removeObjectAtIndex(static_cast<unsigned int>(i));
        } else {
            // A box with another tag stays registered and becomes a child of the layer again.
            addChild(box, 0);
        }
    }
}
