/*
 * Sorts touches by their hover flag before the base view sees them: a hover touch is turned down
 * at its start and ignored in the later phases, while the rest goes to SGScrollView unchanged.
 */
#include "ui/SGScrollViewHover.h"

#include "platform/SGTouch.h"

SGScrollViewHover* SGScrollViewHover::create(sg::SGSize viewSize, sg::SGNode* container)
{
    auto* view = new SGScrollViewHover();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool SGScrollViewHover::sgTouchBegan(sg::SGTouch* touch, sg::SGEvent* event)
{
    // Returning false leaves the touch unclaimed, and the base view never begins a drag from it.
    if (touch->isHover()) {
        return false;
    }
    return SGScrollView::sgTouchBegan(touch, event);
}

void SGScrollViewHover::sgTouchMoved(sg::SGTouch* touch, sg::SGEvent* event)
{
    if (!touch->isHover()) {
        SGScrollView::sgTouchMoved(touch, event);
    }
}

void SGScrollViewHover::sgTouchEnded(sg::SGTouch* touch, sg::SGEvent* event)
{
    if (!touch->isHover()) {
        SGScrollView::sgTouchEnded(touch, event);
    }
}

void SGScrollViewHover::sgTouchCancelled(sg::SGTouch* touch, sg::SGEvent* event)
{
    if (!touch->isHover()) {
        SGScrollView::sgTouchCancelled(touch, event);
    }
}
