#include "extensions/SGScrollView.h"

#include <algorithm>
#include <cmath>

#include "actions/SGCallFuncN.h"
#include "actions/SGMoveTo.h"
#include "actions/SGSequence.h"
#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "extensions/SGScrollViewDelegate.h"
#include "input/SGTouchDispatcher.h"
#include "platform/SGDevice.h"
#include "platform/SGGL.h"
#include "platform/SGGLViewProtocol.h"
#include "platform/SGTouch.h"
#include "render/kmGLMatrixStack.h"

namespace sg::extension {

namespace {

constexpr float kAnimatedMoveDuration = 0.15f;
constexpr float kCoastingFactor = 0.95f;
constexpr float kCoastingStopDistance = 1.0f;
constexpr float kInsetRatio = 0.2f;
// How far a drag must go, in inches, before it moves the content: small
// jitters of a click must not scroll.
constexpr float kFirstMoveInches = 7.0f / 160.0f;
constexpr float kDefaultViewSide = 200.0f;
constexpr unsigned int kMaxTrackedTouches = 2;

SGTouch* touchAt(SGArray* touches, unsigned int index)
{
    return static_cast<SGTouch*>(touches->objectAtIndex(index));
}

// A distance in design points measured in inches on the screen.
float pointsToInches(float points)
{
    float scale = 1.0f;
    if (SGGLViewProtocol* view = SGDirector::sharedDirector()->getOpenGLView()) {
        scale = (view->getScaleX() + view->getScaleY()) / 2.0f;
    }
    return points * scale / static_cast<float>(SGDevice::getDPI());
}

}  // namespace

SGScrollView::SGScrollView() = default;

SGScrollView::~SGScrollView()
{
    SG_SAFE_RELEASE(m_touches);
}

SGScrollView* SGScrollView::create(const SGSize& viewSize, SGNode* container)
{
    auto* view = new SGScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

SGScrollView* SGScrollView::create()
{
    auto* view = new SGScrollView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool SGScrollView::init()
{
    return initWithViewSize(SGSize(kDefaultViewSide, kDefaultViewSide), nullptr);
}

bool SGScrollView::initWithViewSize(const SGSize& viewSize, SGNode* container)
{
    if (!SGLayer::init()) {
        return false;
    }
    m_container = container;
    if (m_container == nullptr) {
        SGLayer* layer = SGLayer::create();
        layer->ignoreAnchorPointForPosition(false);
        layer->setAnchorPoint(SGPoint(0.0f, 0.0f));
        m_container = layer;
    }
    m_viewSize = viewSize;
    SGNode::setContentSize(viewSize);

    setTouchEnabled(true);
    if (m_touches == nullptr) {
        m_touches = new SGArray();
    }
    m_delegate = nullptr;
    m_bounceable = true;
    m_clippingToBounds = true;
    m_direction = kSGScrollViewDirectionBoth;
    m_container->setPosition(SGPoint(0.0f, 0.0f));
    m_touchLength = 0.0f;

    addChild(m_container);
    m_minScale = m_maxScale = 1.0f;
    return true;
}

// ---------------------------------------------------------------------------
// Properties

void SGScrollView::setViewSize(const SGSize& size)
{
    m_viewSize = size;
    SGNode::setContentSize(size);
}

void SGScrollView::setDirection(SGScrollViewDirection direction)
{
    m_direction = direction;
}

float SGScrollView::getZoomScale()
{
    return m_container->getScale();
}

// ---------------------------------------------------------------------------
// Offsets

SGPoint SGScrollView::getContentOffset()
{
    return m_container->getPosition();
}

SGPoint SGScrollView::minContainerOffset()
{
    const SGSize& content = m_container->getContentSize();
    return SGPoint(m_viewSize.width - content.width * m_container->getScaleX(),
                   m_viewSize.height - content.height * m_container->getScaleY());
}

SGPoint SGScrollView::maxContainerOffset()
{
    return SGPoint(0.0f, 0.0f);
}

void SGScrollView::setContentOffset(const SGPoint& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedMoveDuration);
        return;
    }
    SGPoint target = offset;
    if (!m_bounceable) {
        const SGPoint minOffset = minContainerOffset();
        const SGPoint maxOffset = maxContainerOffset();
        target.x = std::max(minOffset.x, std::min(maxOffset.x, target.x));
        target.y = std::max(minOffset.y, std::min(maxOffset.y, target.y));
    }
    m_container->setPosition(target);
    if (m_delegate != nullptr) {
        m_delegate->scrollViewDidScroll(this);
    }
}

void SGScrollView::setContentOffsetInDuration(const SGPoint& offset, float duration)
{
    SGFiniteTimeAction* move = SGMoveTo::create(duration, offset);
    SGFiniteTimeAction* done = SGCallFuncN::create(this, callfuncN_selector(SGScrollView::stoppedAnimatedScroll));
    m_container->runAction(SGSequence::createWithTwoActions(move, done));
    schedule(schedule_selector(SGScrollView::performedAnimatedScroll));
}

void SGScrollView::relocateContainer(bool animated)
{
    const SGPoint minOffset = minContainerOffset();
    const SGPoint maxOffset = maxContainerOffset();
    const SGPoint oldPoint = m_container->getPosition();
    SGPoint newPoint = oldPoint;

    if (m_direction == kSGScrollViewDirectionBoth || m_direction == kSGScrollViewDirectionHorizontal) {
        newPoint.x = std::min(std::max(newPoint.x, minOffset.x), maxOffset.x);
    }
    // The lower limit wins here, so content shorter than the view is held
    // against the view's top edge.
    if (m_direction == kSGScrollViewDirectionBoth || m_direction == kSGScrollViewDirectionVertical) {
        newPoint.y = std::max(std::min(newPoint.y, maxOffset.y), minOffset.y);
    }
    if (newPoint.x != oldPoint.x || newPoint.y != oldPoint.y) {
        setContentOffset(newPoint, animated);
    }
}

// ---------------------------------------------------------------------------
// Size and children

void SGScrollView::setContentSize(const SGSize& size)
{
    if (m_container == nullptr) {
        return;
    }
    m_container->setContentSize(size);
    updateInset();
}

const SGSize& SGScrollView::getContentSize()
{
    if (m_container == nullptr) {
        return m_contentSize;
    }
    return m_container->getContentSize();
}

void SGScrollView::updateInset()
{
    if (m_container == nullptr) {
        return;
    }
    const SGPoint margin(m_viewSize.width * kInsetRatio, m_viewSize.height * kInsetRatio);
    m_maxInset = maxContainerOffset() + margin;
    m_minInset = minContainerOffset() - margin;
}

void SGScrollView::addChild(SGNode* child, int zOrder, int tag)
{
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(SGPoint(0.0f, 0.0f));
    if (m_container != child) {
        m_container->addChild(child, zOrder, tag);
    } else {
        SGLayer::addChild(child, zOrder, tag);
    }
}

void SGScrollView::addChild(SGNode* child, int zOrder)
{
    addChild(child, zOrder, child->getTag());
}

void SGScrollView::addChild(SGNode* child)
{
    addChild(child, child->getZOrder(), child->getTag());
}

// ---------------------------------------------------------------------------
// Zoom

void SGScrollView::setZoomScale(float scale)
{
    if (m_container->getScale() == scale) {
        return;
    }
    SGPoint centre = m_touchLength == 0.0f ? SGPoint(m_viewSize.width * 0.5f, m_viewSize.height * 0.5f)
                                           : m_touchPoint;
    centre = convertToWorldSpace(centre);

    const SGPoint oldPoint = m_container->convertToNodeSpace(centre);
    m_container->setScale(std::max(m_minScale, std::min(m_maxScale, scale)));
    const SGPoint newPoint = m_container->convertToWorldSpace(oldPoint);
    const SGPoint delta = centre - newPoint;

    if (m_delegate != nullptr) {
        m_delegate->scrollViewDidZoom(this);
    }
    setContentOffset(m_container->getPosition() + delta, false);
}

// ---------------------------------------------------------------------------
// Touch

void SGScrollView::registerWithTouchDispatcher()
{
    SGDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void SGScrollView::setTouchEnabled(bool enabled)
{
    SGLayer::setTouchEnabled(enabled);
    if (!enabled) {
        releaseTrackedTouches();
    }
}

void SGScrollView::setVisible(bool visible)
{
    SGLayer::setVisible(visible);
    // A hidden view ignores the end of its touches; keeping them would leave
    // a moved drag behind that refuses every later touch.
    if (!visible) {
        releaseTrackedTouches();
    }
}

void SGScrollView::onExit()
{
    // Off stage the dispatcher drops the view, so no end will come.
    releaseTrackedTouches();
    SGLayer::onExit();
}

void SGScrollView::releaseTrackedTouches()
{
    m_dragging = false;
    m_touchMoved = false;
    if (m_touches != nullptr) {
        m_touches->removeAllObjects();
    }
}

bool SGScrollView::sgTouchBegan(SGTouch* touch, SGEvent* event)
{
    if (!isVisible()) {
        return false;
    }
    const SGRect frame = getViewRect();
    if (m_touches->count() > kMaxTrackedTouches || m_touchMoved || !frame.containsPoint(touch->getLocation())) {
        return false;
    }
    if (!m_touches->containsObject(touch)) {
        m_touches->addObject(touch);
    }

    if (m_touches->count() == 1) {
        m_touchPoint = convertTouchToNodeSpace(touch);
        m_touchMoved = false;
        m_dragging = true;
        m_scrollDistance = SGPoint(0.0f, 0.0f);
        m_touchLength = 0.0f;
    } else if (m_touches->count() == 2) {
        SGTouch* first = touchAt(m_touches, 0);
        SGTouch* second = touchAt(m_touches, 1);
        m_touchPoint = (convertTouchToNodeSpace(second) + convertTouchToNodeSpace(first)) / 2.0f;
        m_touchLength = sgpDistance(m_container->convertTouchToNodeSpace(first),
                                    m_container->convertTouchToNodeSpace(second));
        m_dragging = false;
    }
    return true;
}

void SGScrollView::sgTouchMoved(SGTouch* touch, SGEvent* event)
{
    if (!isVisible() || !m_touches->containsObject(touch)) {
        return;
    }

    if (m_touches->count() == 1 && m_dragging) {
        const SGPoint newPoint = convertTouchToNodeSpace(touchAt(m_touches, 0));
        SGPoint move = newPoint - m_touchPoint;

        float distance = 0.0f;
        if (m_direction == kSGScrollViewDirectionVertical) {
            distance = move.y;
        } else if (m_direction == kSGScrollViewDirectionHorizontal) {
            distance = move.x;
        } else {
            distance = std::sqrt(move.x * move.x + move.y * move.y);
        }

        if (!m_touchMoved) {
            if (std::fabs(pointsToInches(distance)) < kFirstMoveInches) {
                return;
            }
            // The content starts following from here; it does not jump by
            // the distance the threshold swallowed.
            move = SGPoint(0.0f, 0.0f);
        }

        m_touchPoint = newPoint;
        m_touchMoved = true;

        if (getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
            switch (m_direction) {
            case kSGScrollViewDirectionVertical:
                move = SGPoint(0.0f, move.y);
                break;
            case kSGScrollViewDirectionHorizontal:
                move = SGPoint(move.x, 0.0f);
                break;
            case kSGScrollViewDirectionBoth:
                break;
            default:
                move = SGPoint(0.0f, 0.0f);
                break;
            }
            m_scrollDistance = move;
            setContentOffset(m_container->getPosition() + move, false);
        }
    } else if (m_touches->count() == 2 && !m_dragging) {
        const float length = sgpDistance(m_container->convertTouchToNodeSpace(touchAt(m_touches, 0)),
                                         m_container->convertTouchToNodeSpace(touchAt(m_touches, 1)));
        // Two touches that began on one spot give no reference length.
        if (m_touchLength > 0.0f) {
            setZoomScale(m_container->getScale() * length / m_touchLength);
        }
    }
}

void SGScrollView::sgTouchEnded(SGTouch* touch, SGEvent* event)
{
    if (!isVisible()) {
        return;
    }
    if (m_touches->containsObject(touch)) {
        if (m_touches->count() == 1 && m_touchMoved) {
            schedule(schedule_selector(SGScrollView::deaccelerateScrolling));
        }
        m_touches->removeObject(touch);
    }
    if (m_touches->count() == 0) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void SGScrollView::sgTouchCancelled(SGTouch* touch, SGEvent* event)
{
    if (!isVisible()) {
        return;
    }
    m_touches->removeObject(touch);
    if (m_touches->count() == 0) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

// ---------------------------------------------------------------------------
// Per-frame callbacks

void SGScrollView::deaccelerateScrolling(float dt)
{
    if (m_dragging) {
        unschedule(schedule_selector(SGScrollView::deaccelerateScrolling));
        return;
    }

    m_container->setPosition(m_container->getPosition() + m_scrollDistance);

    SGPoint maxLimit;
    SGPoint minLimit;
    if (m_bounceable) {
        maxLimit = m_maxInset;
        minLimit = m_minInset;
    } else {
        maxLimit = maxContainerOffset();
        minLimit = minContainerOffset();
    }

    const float newX = m_container->getPositionX();
    const float newY = m_container->getPositionY();

    m_scrollDistance = m_scrollDistance * kCoastingFactor;
    setContentOffset(SGPoint(newX, newY), false);

    const bool slow = std::fabs(m_scrollDistance.x) <= kCoastingStopDistance &&
                      std::fabs(m_scrollDistance.y) <= kCoastingStopDistance;
    const bool outside = newY > maxLimit.y || newY < minLimit.y || newX > maxLimit.x || newX < minLimit.x;
    const bool onEdge = newX == maxLimit.x || newX == minLimit.x || newY == maxLimit.y || newY == minLimit.y;
    if (slow || outside || onEdge) {
        unschedule(schedule_selector(SGScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

void SGScrollView::performedAnimatedScroll(float dt)
{
    if (m_dragging) {
        unschedule(schedule_selector(SGScrollView::performedAnimatedScroll));
        return;
    }
    if (m_delegate != nullptr) {
        m_delegate->scrollViewDidScroll(this);
    }
}

void SGScrollView::stoppedAnimatedScroll(SGNode* node)
{
    unschedule(schedule_selector(SGScrollView::performedAnimatedScroll));
    if (m_delegate != nullptr) {
        m_delegate->scrollViewDidScroll(this);
    }
}

// ---------------------------------------------------------------------------
// Drawing

SGRect SGScrollView::getViewRect()
{
    SGPoint origin = convertToWorldSpace(SGPoint(0.0f, 0.0f));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (SGNode* node = getParent(); node != nullptr; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    // A mirrored view extends to the other side of its origin.
    if (scaleX < 0.0f) {
        origin.x += m_viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += m_viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return SGRect(origin.x, origin.y, m_viewSize.width * scaleX, m_viewSize.height * scaleY);
}

void SGScrollView::beforeDraw()
{
    if (!m_clippingToBounds) {
        return;
    }
    m_scissorRestored = false;
    SGGLViewProtocol* view = SGDirector::sharedDirector()->getOpenGLView();
    if (view == nullptr) {
        return;
    }
    const SGRect frame = getViewRect();
    if (view->isScissorEnabled()) {
        m_scissorRestored = true;
        m_parentScissorRect = view->getScissorRect();
        if (frame.intersectsRect(m_parentScissorRect)) {
            const float x = std::max(frame.getMinX(), m_parentScissorRect.getMinX());
            const float y = std::max(frame.getMinY(), m_parentScissorRect.getMinY());
            const float right = std::min(frame.getMaxX(), m_parentScissorRect.getMaxX());
            const float top = std::min(frame.getMaxY(), m_parentScissorRect.getMaxY());
            view->setScissorInPoints(x, y, right - x, top - y);
        }
    } else {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
}

void SGScrollView::afterDraw()
{
    if (!m_clippingToBounds) {
        return;
    }
    SGGLViewProtocol* view = SGDirector::sharedDirector()->getOpenGLView();
    if (view == nullptr) {
        return;
    }
    if (m_scissorRestored) {
        view->setScissorInPoints(m_parentScissorRect.origin.x, m_parentScissorRect.origin.y,
                                 m_parentScissorRect.size.width, m_parentScissorRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void SGScrollView::visit()
{
    if (!isVisible()) {
        return;
    }
    kmGLPushMatrix();
    transform();
    beforeDraw();

    // The children are drawn in list order without re-sorting.
    unsigned int i = 0;
    const auto count = [this] { return m_children != nullptr ? m_children->count() : 0u; };
    for (; i < count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr || child->getZOrder() >= 0) {
            break;
        }
        child->visit();
    }
    draw();
    for (; i < count(); ++i) {
        if (SGNode* child = childAt(i)) {
            child->visit();
        }
    }

    afterDraw();
    kmGLPopMatrix();
}

}  // namespace sg::extension
