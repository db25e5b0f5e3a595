/*
 * Keeps a tree of nodes, tells it when it enters or leaves the running scene, and draws it.
 * Setters store a property and mark the cached transform stale; nodeToParentTransform() rebuilds
 * it on the next request, and visit() multiplies it onto the matrix stack around the drawing of
 * the node and its children. Adding or reordering a child marks the order stale, and the sort
 * waits until visit(). Timers and actions go through a held scheduler and action manager, which
 * start them paused unless the node is running; onEnter() resumes them and onExit() pauses them.
 */
#include "nodes/SGNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>

#include "actions/SGAction.h"
#include "actions/SGActionManager.h"
#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "nodes/SGCamera.h"
#include "nodes/SGComponent.h"
#include "nodes/SGComponentContainer.h"
#include "platform/SGTouch.h"
#include "render/SGGLProgram.h"
#include "render/kmGLMatrixStack.h"
#include "render/kmMat4.h"

namespace sg {

namespace {

// Turns degrees into the radians that the standard trigonometric functions take: 90 degrees gives
// about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

// Stamps the order in which children arrive; never reset, so stamps are
// distinct and increasing across all nodes.
unsigned int s_globalOrderOfArrival = 1;

}  // namespace

SGNode::SGNode()
    : m_additionalTransform(SGAffineTransformIdentity)
    , m_transform(SGAffineTransformIdentity)
    , m_inverse(SGAffineTransformIdentity)
{
    SGDirector* director = SGDirector::sharedDirector();
    // Both managers are held for the node's whole life, because the destructor and the timer and
    // action calls use them without a null check.
    m_scheduler = director->getScheduler();
    SG_SAFE_RETAIN(m_scheduler);
    m_actionManager = director->getActionManager();
    SG_SAFE_RETAIN(m_actionManager);
    m_componentContainer = std::make_unique<SGComponentContainer>(this);
}

namespace {
SGNode::DestroyWatcher s_destroyWatcher = nullptr;
}  // namespace

void SGNode::setDestroyWatcher(DestroyWatcher watcher) { s_destroyWatcher = watcher; }

SGNode::~SGNode()
{
    // The watcher runs first, while the members of SGNode are still intact. The derived parts are
    // already destroyed by then, so virtual calls made on the node reach the SGNode versions.
    if (s_destroyWatcher != nullptr) {
        s_destroyWatcher(this);
    }
    unregisterScriptHandler();
    // Removing components unschedules this node's update, so it must happen
    // while the scheduler is still held.
    m_componentContainer->removeAll();
    m_componentContainer.reset();
    SG_SAFE_RELEASE(m_actionManager);
    SG_SAFE_RELEASE(m_scheduler);
    SG_SAFE_RELEASE(m_camera);
    SG_SAFE_RELEASE(m_grid);
    SG_SAFE_RELEASE(m_userObject);
    SG_SAFE_RELEASE(m_shaderProgram);
    if (m_children != nullptr) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            SGNode* child = childAt(i);
            if (child == nullptr) {
                break;
            }
            // A child held elsewhere can outlive this node, and m_parent is a plain pointer that
            // is not retained; clearing it keeps the child from following a dangling parent.
            child->setParent(nullptr);
        }
    }
    SG_SAFE_RELEASE(m_children);
}

SGNode* SGNode::create()
{
    SGNode* node = new SGNode();
    if (node->init()) {
        // The caller gets an autoreleased node and must retain it, or add it to a parent, to keep
        // it. A node whose init() fails was never autoreleased, so it is deleted directly.
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void SGNode::update(float dt)
{
    // Components are driven from here, so a subclass that overrides update() has to call this
    // version to keep its components updated.
    if (!m_componentContainer->isEmpty()) {
        m_componentContainer->visit(dt);
    }
}

bool SGNode::init()
{
    return true;
}

// ---------------------------------------------------------------------------
// Properties

void SGNode::setZOrder(int zOrder)
{
    // The value is stored even without a parent. With one, reorderChild() also gives the node a
    // new arrival stamp, so setting the same z-order again moves it in front of its siblings of
    // that z-order.
    _setZOrder(zOrder);
    if (m_parent != nullptr) {
        m_parent->reorderChild(this, zOrder);
    }
}

void SGNode::_setZOrder(int zOrder)
{
    m_zOrder = zOrder;
}

int SGNode::getZOrder()
{
    return m_zOrder;
}

void SGNode::setVertexZ(float vertexZ)
{
    // The transform is not marked dirty, because transform() writes this value into the matrix on
    // each draw and the cached affine transform has no z.
    m_vertexZ = vertexZ;
}

float SGNode::getVertexZ()
{
    return m_vertexZ;
}

void SGNode::setScaleX(float scaleX)
{
    m_scaleX = scaleX;
    markTransformDirty();
}

float SGNode::getScaleX()
{
    return m_scaleX;
}

void SGNode::setScaleY(float scaleY)
{
    m_scaleY = scaleY;
    markTransformDirty();
}

float SGNode::getScaleY()
{
    return m_scaleY;
}

void SGNode::setScale(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void SGNode::setScale(float scale)
{
    m_scaleX = m_scaleY = scale;
    markTransformDirty();
}

float SGNode::getScale()
{
    // Stands for both axes only while they are equal: after setScale(2, 3) this returns 2.
    return m_scaleX;
}

void SGNode::setPosition(float x, float y)
{
    setPosition(SGPoint(x, y));
}

void SGNode::setPosition(const SGPoint& position)
{
    m_position = position;
    markTransformDirty();
}

void SGNode::getPosition(float* x, float* y)
{
    *x = m_position.x;
    *y = m_position.y;
}

const SGPoint& SGNode::getPosition()
{
    return m_position;
}

void SGNode::setPositionX(float x)
{
    setPosition(SGPoint(x, m_position.y));
}

float SGNode::getPositionX()
{
    return m_position.x;
}

void SGNode::setPositionY(float y)
{
    setPosition(SGPoint(m_position.x, y));
}

float SGNode::getPositionY()
{
    return m_position.y;
}

void SGNode::setSkewX(float skewX)
{
    m_skewX = skewX;
    markTransformDirty();
}

float SGNode::getSkewX()
{
    return m_skewX;
}

void SGNode::setSkewY(float skewY)
{
    m_skewY = skewY;
    markTransformDirty();
}

float SGNode::getSkewY()
{
    return m_skewY;
}

void SGNode::setAnchorPoint(const SGPoint& anchorPoint)
{
    // Equal values return early and keep the cached transform. Otherwise the anchor in points has
    // to be recomputed too, since the transform reads that and not the fraction.
    if (anchorPoint.equals(m_anchorPoint)) {
        return;
    }
    m_anchorPoint = anchorPoint;
    updateAnchorPointInPoints();
    markTransformDirty();
}

const SGPoint& SGNode::getAnchorPoint()
{
    return m_anchorPoint;
}

const SGPoint& SGNode::getAnchorPointInPoints()
{
    return m_anchorPointInPoints;
}

void SGNode::setContentSize(const SGSize& contentSize)
{
    if (contentSize.equals(m_contentSize)) {
        return;
    }
    m_contentSize = contentSize;
    // The anchor is a fraction of the size, so its position in points moves with the size: an
    // anchor of (0.5, 0.5) on a size of 100 by 50 lies at (50, 25).
    updateAnchorPointInPoints();
    markTransformDirty();
}

const SGSize& SGNode::getContentSize()
{
    return m_contentSize;
}

void SGNode::setVisible(bool visible)
{
    m_visible = visible;
}

bool SGNode::isVisible()
{
    return m_visible;
}

void SGNode::setRotation(float degrees)
{
    m_rotationX = m_rotationY = degrees;
    markTransformDirty();
}

float SGNode::getRotation()
{
    // setRotation() gives both axes the same angle; once they are set apart, this reports the x
    // angle alone.
    return m_rotationX;
}

void SGNode::setRotationX(float degrees)
{
    m_rotationX = degrees;
    markTransformDirty();
}

float SGNode::getRotationX()
{
    return m_rotationX;
}

void SGNode::setRotationY(float degrees)
{
    m_rotationY = degrees;
    markTransformDirty();
}

float SGNode::getRotationY()
{
    return m_rotationY;
}

void SGNode::setOrderOfArrival(unsigned int orderOfArrival)
{
    m_orderOfArrival = orderOfArrival;
}

unsigned int SGNode::getOrderOfArrival()
{
    return m_orderOfArrival;
}

void SGNode::setGLServerState(int state)
{
    m_glServerState = state;
}

int SGNode::getGLServerState()
{
    return m_glServerState;
}

void SGNode::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore == m_ignoreAnchorPointForPosition) {
        return;
    }
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

bool SGNode::isIgnoreAnchorPointForPosition()
{
    return m_ignoreAnchorPointForPosition;
}

void SGNode::markTransformDirty()
{
    // The flags are set together but cleared apart, each when its own matrix is next asked for.
    // Descendants need no marking: their cached transforms are relative to their parent, and world
    // transforms are composed anew on each call.
    m_transformDirty = true;
    m_inverseDirty = true;
}

void SGNode::updateAnchorPointInPoints()
{
    m_anchorPointInPoints = SGPoint(m_contentSize.width * m_anchorPoint.x,
                                    m_contentSize.height * m_anchorPoint.y);
}

// ---------------------------------------------------------------------------
// Children

SGNode* SGNode::childAt(unsigned int index) const
{
    // Callers make sure that m_children is not null. The cast is unchecked, so anything other than
    // an SGNode in the array would be undefined behaviour.
    return static_cast<SGNode*>(m_children->objectAtIndex(index));
}

void SGNode::stampOrderOfArrival(SGNode* child)
{
    // Later arrivals get larger stamps and so sort after, and draw over, siblings of the same
    // z-order.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
}

void SGNode::addChild(SGNode* child, int zOrder, int tag)
{
    if (child == nullptr) {
        return;
    }
    // The array is created with the first child, so m_children is null on a node that never had
    // one; code that walks the children has to test for that.
    if (m_children == nullptr) {
        m_children = new SGArray(4);
    }
    m_reorderChildDirty = true;
    m_children->addObject(child);
    // _setZOrder() is used instead of setZOrder() because the latter would go through the parent's
    // reorderChild(), and the parent is not set yet.
    child->_setZOrder(zOrder);
    child->m_tag = tag;
    child->setParent(this);
    stampOrderOfArrival(child);
    // A child that joins a running node has missed the scene's own notices, so it gets both here,
    // after its parent, tag and order are in place. Otherwise it is told when this node enters.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void SGNode::addChild(SGNode* child, int zOrder)
{
    if (child == nullptr) {
        return;
    }
    addChild(child, zOrder, child->m_tag);
}

void SGNode::addChild(SGNode* child)
{
    if (child == nullptr) {
        return;
    }
    addChild(child, child->m_zOrder, child->m_tag);
}

SGNode* SGNode::getChildByTag(int tag)
{
    if (m_children == nullptr) {
        return nullptr;
    }
    // Searches direct children, not grandchildren, and returns the first match in array order.
    // Tags need not be unique, and kSGNodeTagInvalid matches a child that was never given a tag.
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

SGArray* SGNode::getChildren()
{
    return m_children;
}

unsigned int SGNode::getChildrenCount() const
{
    return m_children != nullptr ? m_children->count() : 0;
}

void SGNode::setParent(SGNode* parent)
{
    m_parent = parent;
}

SGNode* SGNode::getParent()
{
    return m_parent;
}

void SGNode::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void SGNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent != nullptr) {
        m_parent->removeChild(this, cleanup);
    }
}

void SGNode::detachChild(SGNode* child, bool cleanup)
{
    // The notices mirror those of addChild() and are sent only if this node runs. They come before
    // the cleanup and before the parent is cleared, so a child's exit code can still reach its
    // parent.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's actions and timers are kept, paused if it has exited, and
    // resume when it enters again. That suits a child about to be moved to another parent.
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
}

void SGNode::removeChild(SGNode* child, bool cleanup)
{
    // A node that is not a direct child here is ignored, so another parent's child is neither told
    // to exit nor cut off from that parent.
    if (m_children == nullptr || child == nullptr || !m_children->containsObject(child)) {
        return;
    }
    // Detaching comes first because letting go of the array's entry may drop the last reference to
    // the child.
    detachChild(child, cleanup);
    m_children->removeObject(child);
}

void SGNode::removeChild(SGNode* child)
{
    removeChild(child, true);
}

void SGNode::removeChildByTag(int tag, bool cleanup)
{
    if (SGNode* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void SGNode::removeChildByTag(int tag)
{
    removeChildByTag(tag, true);
}

void SGNode::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void SGNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (m_children == nullptr || m_children->count() == 0) {
        return;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        // The array stays whole while the children are told, so the index remains valid; it is
        // emptied in one step afterwards.
        detachChild(child, cleanup);
    }
    m_children->removeAllObjects();
}

void SGNode::reorderChild(SGNode* child, int zOrder)
{
    if (child == nullptr) {
        return;
    }
    // The array is not rearranged here: several changes within one frame share a single sort in
    // the next visit(). The new stamp puts the child last among siblings of equal z-order.
    m_reorderChildDirty = true;
    stampOrderOfArrival(child);
    child->_setZOrder(zOrder);
}

void SGNode::sortAllChildren()
{
    if (!m_reorderChildDirty || m_children == nullptr) {
        return;
    }
    // Insertion sort: the arrays that frames produce are nearly sorted, and
    // equal keys keep their relative order.
    SGObject** elements = m_children->data()->elements;
    // The entries are moved in place through the raw array. The set of children stays the same, so
    // no reference counts need to change.
    const unsigned int count = m_children->count();
    for (unsigned int i = 1; i < count; ++i) {
        SGNode* moving = static_cast<SGNode*>(elements[i]);
        unsigned int j = i;
        // Larger entries shift one place right until the gap fits. With z-orders 0, 2, 1, the last
        // child moves 2 to the right, stops at 0 and lands between them.
        while (j > 0) {
            SGNode* before = static_cast<SGNode*>(elements[j - 1]);
            const bool movingFirst = moving->m_zOrder < before->m_zOrder
                || (moving->m_zOrder == before->m_zOrder
                    && moving->m_orderOfArrival < before->m_orderOfArrival);
            if (!movingFirst) {
                break;
            }
            elements[j] = before;
            --j;
        }
        elements[j] = moving;
    }
    m_reorderChildDirty = false;
}

// ---------------------------------------------------------------------------
// Held objects

SGObject* SGNode::getGrid()
{
    return m_grid;
}

void SGNode::setGrid(SGObject* grid)
{
    // The new object is retained before the old one is released, so that passing the object
    // already held cannot destroy it in between. The other setters of held objects keep the same
    // order.
    SG_SAFE_RETAIN(grid);
    SG_SAFE_RELEASE(m_grid);
    m_grid = grid;
}

int SGNode::getTag() const
{
    return m_tag;
}

void SGNode::setTag(int tag)
{
    m_tag = tag;
}

void* SGNode::getUserData()
{
    return m_userData;
}

void SGNode::setUserData(void* userData)
{
    // Stored as a plain pointer: the node neither retains nor frees it, so its owner has to keep
    // it alive for as long as it is used.
    m_userData = userData;
}

SGObject* SGNode::getUserObject()
{
    return m_userObject;
}

void SGNode::setUserObject(SGObject* userObject)
{
    SG_SAFE_RETAIN(userObject);
    SG_SAFE_RELEASE(m_userObject);
    m_userObject = userObject;
}

SGGLProgram* SGNode::getShaderProgram()
{
    return m_shaderProgram;
}

void SGNode::setShaderProgram(SGGLProgram* program)
{
    SG_SAFE_RETAIN(program);
    SG_SAFE_RELEASE(m_shaderProgram);
    m_shaderProgram = program;
}

SGCamera* SGNode::getCamera()
{
    // The first request creates the camera, and from then on transform() applies it on each draw.
    // Code that merely wants to know whether there is a camera should not ask here.
    if (m_camera == nullptr) {
        m_camera = new SGCamera();
    }
    return m_camera;
}

bool SGNode::isRunning()
{
    return m_running;
}

void SGNode::registerScriptHandler(int handler)
{
    unregisterScriptHandler();
    m_scriptHandler = handler;
}

void SGNode::unregisterScriptHandler()
{
    // Zero stands for no handler.
    m_scriptHandler = 0;
}

// ---------------------------------------------------------------------------
// Life in the running scene

void SGNode::fitToWindow(const SGSize& before, const SGSize& after)
{
    // An empty size on either side, such as that of a minimised window, is skipped; it would lead
    // to a division by zero or a scale of zero that no later fit could undo.
    if (before.width <= 0.0f || before.height <= 0.0f || after.width <= 0.0f || after.height <= 0.0f) {
        return;
    }
    // Every fit is taken from the size the node was laid out for, not from
    // the window it was last fitted to: fits through windows of other shapes
    // (a window shrunk to a sliver and restored) would otherwise compound,
    // and the node would come back smaller each time.
    if (m_windowFit.laidOutFor.width <= 0.0f || m_windowFit.laidOutFor.height <= 0.0f) {
        // Set at the first fit only, so the before of later calls serves the check above and
        // nothing else.
        m_windowFit = WindowFit{before, 1.0f, SGPoint(0.0f, 0.0f)};
    }
    const SGSize& laidOut = m_windowFit.laidOutFor;
    // An even scale keeps shapes; the new window's margins split evenly.
    const float scale = std::min(after.width / laidOut.width, after.height / laidOut.height);
    const SGPoint offset((after.width - laidOut.width * scale) * 0.5f, (after.height - laidOut.height * scale) * 0.5f);
    // The node already carries the previous fit, so only the ratio between the two scales is
    // applied to its position and scale.
    const float change = scale / m_windowFit.scale;
    // A node placed by its lower-left corner still scales about its anchor.
    const SGPoint position = getPosition();
    const SGPoint pivot = isIgnoreAnchorPointForPosition() ? getAnchorPointInPoints() : SGPoint(0.0f, 0.0f);
    // Takes off the old margin, rescales, then adds the new one. Laid out for 100 by 100 and
    // placed at (10, 10), a node moves to (60, 10) in a 200 by 100 window: scale 1, margin 50. In
    // a 400 by 200 window it then goes to ((60 - 50) * 2 + 100, 10 * 2), or (120, 20).
    setPosition(SGPoint((position.x + pivot.x - m_windowFit.offset.x) * change + offset.x - pivot.x,
                        (position.y + pivot.y - m_windowFit.offset.y) * change + offset.y - pivot.y));
    setScaleX(getScaleX() * change);
    setScaleY(getScaleY() * change);
    m_windowFit.scale = scale;
    m_windowFit.offset = offset;
}

namespace {

// A failure of one child's entering or leaving ends that child's call
// alone: its siblings after it are still told, so that no part of a tree
// that runs is left standing out of it (a node added to such a part later
// would never enter: a box with no words, whose buttons take no touch).
// The first failure is raised again once every child has been told.
class FirstFailure {
public:
    // Takes any callable and swallows whatever it throws, so the caller's loop goes on; raise()
    // must follow, or the failure is lost.
    template <class Call>
    void run(Call call)
    {
        try {
            call();
        } catch (...) {
            if (!m_first) {
                m_first = std::current_exception();
            }
        }
    }
    void raise() const
    {
        if (m_first) {
            // Rethrows the original exception with its own type, so callers further up can still
            // catch it by that type.
            std::rethrow_exception(m_first);
        }
    }

private:
    std::exception_ptr m_first;
};

}  // namespace

void SGNode::onEnter()
{
    // Set before the loop, so that a child added by another child's onEnter() is entered by
    // addChild() at once. The isRunning() test below then keeps it from being entered twice.
    m_running = true;
    FirstFailure failure;
    for (unsigned int i = 0; m_children != nullptr && i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        if (!child->isRunning()) {
            failure.run([child] { child->onEnter(); });
        }
    }
    // Resumed before the failure is raised, so a child that throws does not leave this node marked
    // as running with its timers and actions paused.
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
    failure.raise();
}

void SGNode::onEnterTransitionDidFinish()
{
    FirstFailure failure;
    for (unsigned int i = 0; m_children != nullptr && i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        failure.run([child] { child->onEnterTransitionDidFinish(); });
    }
    failure.raise();
}

void SGNode::onExit()
{
    // The node stops before its children are told, the reverse of onEnter(). With m_running
    // already false, a child added by an exit handler is not entered into a scene that is being
    // left.
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
    m_running = false;
    FirstFailure failure;
    for (unsigned int i = 0; m_children != nullptr && i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        failure.run([child] { child->onExit(); });
    }
    failure.raise();
}

void SGNode::onExitTransitionDidStart()
{
    FirstFailure failure;
    for (unsigned int i = 0; m_children != nullptr && i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        failure.run([child] { child->onExitTransitionDidStart(); });
    }
    failure.raise();
}

void SGNode::cleanup()
{
    // Removes the actions and timers for good, where onExit() only pauses them, and then does the
    // same down the whole subtree.
    stopAllActions();
    unscheduleAllSelectors();
    for (unsigned int i = 0; m_children != nullptr && i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        child->cleanup();
    }
}

// ---------------------------------------------------------------------------
// Drawing

void SGNode::draw()
{
}

void SGNode::visit()
{
    // Returning here skips the whole subtree, so the children of a hidden node are not drawn
    // whatever their own flag says.
    if (!m_visible) {
        return;
    }
    // The push and the pop at the end confine this node's transform to itself and its children;
    // without the pair it would leak into the siblings drawn next.
    kmGLPushMatrix();
    transform();
    if (m_children != nullptr && m_children->count() > 0) {
        // The split below needs sorted children, since the first loop stops at the first z-order
        // that is not negative. With -1, 0 and 3, the order is -1, the node, 0, 3.
        sortAllChildren();
        unsigned int i = 0;
        // Children behind the node (negative z) first, then the node itself.
        for (; i < m_children->count(); ++i) {
            SGNode* child = childAt(i);
            if (child == nullptr || child->m_zOrder >= 0) {
                break;
            }
            child->visit();
        }
        draw();
        for (; i < m_children->count(); ++i) {
            if (SGNode* child = childAt(i)) {
                child->visit();
            }
        }
    } else {
        draw();
    }
    // Once drawn, the order is held by the array itself: siblings with equal keys keep their
    // places in the stable sort, and a child stamped later has a larger number and goes after
    // them.
    m_orderOfArrival = 0;
    kmGLPopMatrix();
}

void SGNode::transform()
{
    kmMat4 transform4x4;
    CGAffineToGL(nodeToParentTransform(), transform4x4.mat);
    // The affine transform is flat, so depth goes separately into element 14, the z translation of
    // a column-major matrix.
    transform4x4.mat[14] = m_vertexZ;
    kmGLMultMatrix(&transform4x4);

    if (m_camera != nullptr) {
        // Moving to the anchor and back makes the camera's view turn about the anchor point
        // instead of the lower-left corner. With the anchor at the origin both moves would do
        // nothing.
        const bool translate = !m_anchorPointInPoints.equals(SGPointZero);
        if (translate) {
            kmGLTranslatef(m_anchorPointInPoints.x, m_anchorPointInPoints.y, 0.0f);
        }
        m_camera->locate();
        if (translate) {
            kmGLTranslatef(-m_anchorPointInPoints.x, -m_anchorPointInPoints.y, 0.0f);
        }
    }
}

void SGNode::transformAncestors()
{
    if (m_parent != nullptr) {
        // Recursion reaches the root first, so the matrices multiply from the outermost ancestor
        // inwards. The node's own transform is not included; a caller that needs it adds
        // transform() afterwards.
        m_parent->transformAncestors();
        m_parent->transform();
    }
}

SGRect SGNode::boundingBox()
{
    const SGRect rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height);
    // The result is in the parent's space and covers the node's own content size, not its
    // children. A 100 by 50 node turned by 90 degrees gives a box 50 wide and 100 high.
    return SGRectApplyAffineTransform(rect, nodeToParentTransform());
}

// ---------------------------------------------------------------------------
// Scheduler and actions

void SGNode::setActionManager(SGActionManager* actionManager)
{
    if (actionManager == m_actionManager) {
        return;
    }
    // Actions belong to the manager they were added to, so they are stopped there before the
    // switch; they are not carried over. setScheduler() treats timers the same way.
    stopAllActions();
    SG_SAFE_RETAIN(actionManager);
    SG_SAFE_RELEASE(m_actionManager);
    m_actionManager = actionManager;
}

SGActionManager* SGNode::getActionManager()
{
    return m_actionManager;
}

void SGNode::setScheduler(SGScheduler* scheduler)
{
    if (scheduler == m_scheduler) {
        return;
    }
    unscheduleAllSelectors();
    SG_SAFE_RETAIN(scheduler);
    SG_SAFE_RELEASE(m_scheduler);
    m_scheduler = scheduler;
}

SGScheduler* SGNode::getScheduler()
{
    return m_scheduler;
}

SGAction* SGNode::runAction(SGAction* action)
{
    if (action == nullptr) {
        return nullptr;
    }
    // Added paused if the node is not running, so an action given to a node before it joins the
    // scene starts from its beginning when onEnter() resumes it.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void SGNode::stopAllActions()
{
    m_actionManager->removeAllActionsFromTarget(this);
}

void SGNode::stopActionByTag(int tag)
{
    m_actionManager->removeActionByTag(tag, this);
}

void SGNode::schedule(SEL_SCHEDULE selector)
{
    schedule(selector, 0.0f);
}

void SGNode::schedule(SEL_SCHEDULE selector, float interval)
{
    // The last argument starts the timer paused outside a running scene, as with actions.
    m_scheduler->scheduleSelector(selector, this, interval, kSGRepeatForever, 0.0f, !m_running);
}

void SGNode::unschedule(SEL_SCHEDULE selector)
{
    if (selector != nullptr) {
        m_scheduler->unscheduleSelector(selector, this);
    }
}

void SGNode::unscheduleAllSelectors()
{
    m_scheduler->unscheduleAllForTarget(this);
}

void SGNode::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void SGNode::scheduleUpdateWithPriority(int priority)
{
    m_scheduler->scheduleUpdateForTarget(this, priority, !m_running);
}

void SGNode::unscheduleUpdate()
{
    m_scheduler->unscheduleUpdateForTarget(this);
    m_updateScriptHandler = 0;
}

// ---------------------------------------------------------------------------
// Transforms

void SGNode::updateTransform()
{
    // The base version computes nothing itself and merely passes the call down, so that an
    // overriding descendant is reached through plain nodes.
    for (unsigned int i = 0; m_children != nullptr && i < m_children->count(); ++i) {
        SGNode* child = childAt(i);
        if (child == nullptr) {
            break;
        }
        child->updateTransform();
    }
}

SGAffineTransform SGNode::nodeToParentTransform()
{
    if (!m_transformDirty) {
        return m_transform;
    }

    float x = m_position.x;
    float y = m_position.y;
    // The position now means the lower-left corner. Adding the anchor here cancels its later
    // subtraction for an unrotated, unscaled node, while rotation and scale still work about the
    // anchor.
    if (m_ignoreAnchorPointForPosition) {
        x += m_anchorPointInPoints.x;
        y += m_anchorPointInPoints.y;
    }

    float cx = 1.0f;
    float sx = 0.0f;
    float cy = 1.0f;
    float sy = 0.0f;
    if (m_rotationX != 0.0f || m_rotationY != 0.0f) {
        // Rotation is clockwise, hence the negated angles.
        const float radiansX = -(m_rotationX * kDegreesToRadians);
        const float radiansY = -(m_rotationY * kDegreesToRadians);
        // The y angle turns the node's x axis and the x angle its y axis; equal angles give a
        // plain rotation. At 90 degrees the x axis points to (0, -1), which is clockwise.
        cx = std::cos(radiansX);
        sx = std::sin(radiansX);
        cy = std::cos(radiansY);
        sy = std::sin(radiansY);
    }

    const bool needsSkew = m_skewX != 0.0f || m_skewY != 0.0f;
    const float ax = m_anchorPointInPoints.x;
    const float ay = m_anchorPointInPoints.y;
    const bool hasAnchor = !m_anchorPointInPoints.equals(SGPointZero);

    // Without skew the anchor offset folds into the translation directly.
    if (!needsSkew && hasAnchor) {
        // Subtracts the rotated and scaled anchor, so that the anchor lands on the position. At
        // scale 2 without rotation, an anchor of (50, 25) and a position of (200, 100) give a
        // translation of (100, 50), and 100 + 2 * 50 is 200 again.
        x += -ax * cy * m_scaleX + ay * sx * m_scaleY;
        y += -ax * sy * m_scaleX - ay * cx * m_scaleY;
    }

    m_transform = SGAffineTransformMake(cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY, x, y);

    if (needsSkew) {
        const SGAffineTransform skewMatrix = SGAffineTransformMake(
            1.0f, std::tan(m_skewY * kDegreesToRadians), std::tan(m_skewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
        // The skew acts first, then scale and rotation. The anchor is therefore taken off last in
        // code, which makes it the first step applied to a point; folding it in earlier would
        // ignore the skew.
        m_transform = SGAffineTransformConcat(skewMatrix, m_transform);
        if (hasAnchor) {
            m_transform = SGAffineTransformTranslate(m_transform, -ax, -ay);
        }
    }

    if (m_additionalTransformDirty) {
        m_transform = SGAffineTransformConcat(m_transform, m_additionalTransform);
        m_additionalTransformDirty = false;
    }

    m_transformDirty = false;
    return m_transform;
}

SGAffineTransform SGNode::parentToNodeTransform()
{
    if (m_inverseDirty) {
        // Going through nodeToParentTransform() refreshes a stale forward matrix before it is
        // inverted.
        m_inverse = SGAffineTransformInvert(nodeToParentTransform());
        m_inverseDirty = false;
    }
    return m_inverse;
}

SGAffineTransform SGNode::nodeToWorldTransform()
{
    SGAffineTransform t = nodeToParentTransform();
    for (SGNode* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->getParent()) {
        // Each step applies the next ancestor after what has been gathered so far, from the node
        // outwards to the root; the reverse order would give a different result.
        t = SGAffineTransformConcat(t, ancestor->nodeToParentTransform());
    }
    return t;
}

SGAffineTransform SGNode::worldToNodeTransform()
{
    // Not cached, because a change in an ancestor marks only that ancestor's flags and this node
    // could not tell that its value is stale. Code converting many points can fetch the matrix
    // once.
    return SGAffineTransformInvert(nodeToWorldTransform());
}

SGPoint SGNode::convertToNodeSpace(const SGPoint& worldPoint)
{
    return SGPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

SGPoint SGNode::convertToWorldSpace(const SGPoint& nodePoint)
{
    return SGPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

SGPoint SGNode::convertTouchToNodeSpace(SGTouch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}

// ---------------------------------------------------------------------------
// Components

bool SGNode::addComponent(SGComponent* component)
{
    // The container exists from construction until the destructor, so the component calls need no
    // null check.
    return m_componentContainer->add(component);
}

bool SGNode::removeComponent(SGComponent* component)
{
    return m_componentContainer->remove(component);
}

bool SGNode::removeComponent(const std::string& name)
{
    return m_componentContainer->remove(name);
}

void SGNode::removeAllComponents()
{
    m_componentContainer->removeAll();
}

}  // namespace sg
