#pragma once

#include "base/SGArray.h"
#include "base/SGGeometry.h"
#include "nodes/SGLayer.h"

namespace sg::extension {

class SGScrollViewDelegate;

// Axes along which dragging moves the content.
enum SGScrollViewDirection : int {
    kSGScrollViewDirectionNone = -1,
    kSGScrollViewDirectionHorizontal = 0,
    kSGScrollViewDirectionVertical = 1,
    kSGScrollViewDirectionBoth = 2,
};

// A fixed window (the view) onto a larger node (the container). One touch
// drags the container, a release after a drag coasts it with a per-frame
// velocity, a bounceable view may go past its ends by an elastic margin and
// is pulled back afterwards, and two touches pinch-zoom. Drawing is clipped
// to the view rectangle.
class SGScrollView : public SGLayer {
public:
    SGScrollView();
    ~SGScrollView() override;

    // A new autoreleased view; a null container gets an empty layer.
    static SGScrollView* create(const SGSize& viewSize, SGNode* container = nullptr);
    static SGScrollView* create();

    bool init() override;
    bool initWithViewSize(const SGSize& viewSize, SGNode* container = nullptr);

    // The scrollable extent: the container's content size.
    void setContentSize(const SGSize& size) override;
    const SGSize& getContentSize() override;

    // Children other than the container go into the container.
    void addChild(SGNode* child, int zOrder, int tag) override;
    void addChild(SGNode* child, int zOrder) override;
    void addChild(SGNode* child) override;

    void setVisible(bool visible) override;
    void onExit() override;
    void visit() override;

    void registerWithTouchDispatcher() override;
    void setTouchEnabled(bool enabled) override;

    bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;
    void sgTouchMoved(SGTouch* touch, SGEvent* event) override;
    void sgTouchEnded(SGTouch* touch, SGEvent* event) override;
    void sgTouchCancelled(SGTouch* touch, SGEvent* event) override;

    virtual void setDirection(SGScrollViewDirection direction);
    SGScrollViewDirection getDirection() const { return m_direction; }

    // Offsets.
    SGPoint getContentOffset();
    void setContentOffset(const SGPoint& offset, bool animated = false);
    void setContentOffsetInDuration(const SGPoint& offset, float duration);
    SGPoint minContainerOffset();
    SGPoint maxContainerOffset();
    // Pulls a container that is out of range back in, animated or at once.
    void relocateContainer(bool animated);

    // Zoom, within the scale bounds.
    void setZoomScale(float scale);
    float getZoomScale();
    float getMinScale() const { return m_minScale; }
    void setMinScale(float scale) { m_minScale = scale; }
    float getMaxScale() const { return m_maxScale; }
    void setMaxScale(float scale) { m_maxScale = scale; }

    const SGSize& getViewSize() const { return m_viewSize; }
    void setViewSize(const SGSize& size);
    SGNode* getContainer() const { return m_container; }
    SGScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(SGScrollViewDelegate* delegate) { m_delegate = delegate; }
    bool isBounceable() const { return m_bounceable; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // The touches being tracked, in the order they began.
    SGArray* getTouches() const { return m_touches; }

    // The view's window in world points.
    SGRect getViewRect();

    // Per-frame callbacks; they ignore the frame time.
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(SGNode* node);

protected:
    void updateInset();
    void beforeDraw();
    void afterDraw();
    // Forgets every tracked touch and the drag; used whenever the view can no
    // longer receive the end of its touches (touch off, hidden, off stage).
    virtual void releaseTrackedTouches();

    SGScrollViewDelegate* m_delegate = nullptr;
    SGScrollViewDirection m_direction = kSGScrollViewDirectionBoth;
    bool m_dragging = false;
    SGNode* m_container = nullptr;
    bool m_touchMoved = false;
    SGPoint m_maxInset;
    SGPoint m_minInset;
    bool m_bounceable = false;
    bool m_clippingToBounds = false;
    SGPoint m_scrollDistance;
    SGPoint m_touchPoint;
    float m_touchLength = 0.0f;
    SGArray* m_touches = nullptr;
    SGSize m_viewSize;
    float m_minScale = 0.0f;
    float m_maxScale = 0.0f;
    SGRect m_parentScissorRect;
    bool m_scissorRestored = false;
};

}  // namespace sg::extension
