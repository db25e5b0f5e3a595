#ifndef SG_NODES_SGNODE_H
#define SG_NODES_SGNODE_H

#include <cstdint>
#include <memory>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAffineTransform.h"
#include "base/SGArray.h"
#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

class SGAction;
class SGActionManager;
class SGCamera;
class SGComponent;
class SGComponentContainer;
class SGGLProgram;
class SGTouch;

// No tag set on a node.
constexpr int kSGNodeTagInvalid = -1;

// The element of the scene graph. Children are kept in z-order, then in order
// of arrival; the node-to-parent transform and its inverse are cached behind
// dirty flags. The virtual operations are declared in a fixed order that
// subclasses of the game rely on: keep new ones at the end.
class SGNode : public SGObject {
public:
    SGNode();
    ~SGNode() override;

    static SGNode* create();

    // Told of each node as it is destroyed, before any of it is let go: what
    // keeps plain pointers to nodes forgets them there. One watcher at a
    // time; null stops the telling.
    using DestroyWatcher = void (*)(SGNode* node);
    static void setDestroyWatcher(DestroyWatcher watcher);

    void update(float dt) override;

    virtual bool init();

    virtual void setZOrder(int zOrder);
    virtual void _setZOrder(int zOrder);
    virtual int getZOrder();
    virtual void setVertexZ(float vertexZ);
    virtual float getVertexZ();
    virtual void setScaleX(float scaleX);
    virtual float getScaleX();
    virtual void setScaleY(float scaleY);
    virtual float getScaleY();
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScale(float scale);
    virtual float getScale();
    virtual void setPosition(float x, float y);
    virtual void setPosition(const SGPoint& position);
    virtual void getPosition(float* x, float* y);
    virtual const SGPoint& getPosition();
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();
    virtual void setSkewX(float skewX);
    virtual float getSkewX();
    virtual void setSkewY(float skewY);
    virtual float getSkewY();
    virtual void setAnchorPoint(const SGPoint& anchorPoint);
    virtual const SGPoint& getAnchorPoint();
    virtual const SGPoint& getAnchorPointInPoints();
    virtual void setContentSize(const SGSize& contentSize);
    virtual const SGSize& getContentSize();
    virtual void setVisible(bool visible);
    virtual bool isVisible();
    virtual void setRotation(float degrees);
    virtual float getRotation();
    virtual void setRotationX(float degrees);
    virtual float getRotationX();
    virtual void setRotationY(float degrees);
    virtual float getRotationY();
    virtual void setOrderOfArrival(unsigned int orderOfArrival);
    virtual unsigned int getOrderOfArrival();
    virtual void setGLServerState(int state);
    virtual int getGLServerState();
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition();

    virtual void addChild(SGNode* child, int zOrder, int tag);
    virtual void addChild(SGNode* child, int zOrder);
    virtual void addChild(SGNode* child);
    virtual SGNode* getChildByTag(int tag);
    virtual SGArray* getChildren();
    virtual unsigned int getChildrenCount() const;
    virtual void setParent(SGNode* parent);
    virtual SGNode* getParent();
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(SGNode* child, bool cleanup);
    virtual void removeChild(SGNode* child);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(SGNode* child, int zOrder);
    virtual void sortAllChildren();

    // No grid effect exists; the slot keeps a retained object that stays null.
    virtual SGObject* getGrid();
    virtual void setGrid(SGObject* grid);
    virtual int getTag() const;
    virtual void setTag(int tag);
    virtual void* getUserData();
    virtual void setUserData(void* userData);
    virtual SGObject* getUserObject();
    virtual void setUserObject(SGObject* userObject);
    virtual SGGLProgram* getShaderProgram();
    virtual void setShaderProgram(SGGLProgram* program);
    virtual SGCamera* getCamera();
    virtual bool isRunning();
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    // The window's design size changed from before to after while this node
    // stood in a scene laid out for before: by default the node keeps its
    // layout, scaled evenly and centred so that what lay inside the old
    // window lies inside the new one. A screen that can lay itself out again
    // overrides it.
    virtual void fitToWindow(const SGSize& before, const SGSize& after);
    virtual void draw();
    virtual void visit();
    virtual SGRect boundingBox();

    virtual void setActionManager(SGActionManager* actionManager);
    virtual SGActionManager* getActionManager();
    virtual void setScheduler(SGScheduler* scheduler);
    virtual SGScheduler* getScheduler();

    virtual void updateTransform();
    virtual SGAffineTransform nodeToParentTransform();
    virtual SGAffineTransform parentToNodeTransform();
    virtual SGAffineTransform nodeToWorldTransform();
    virtual SGAffineTransform worldToNodeTransform();

    virtual bool addComponent(SGComponent* component);
    virtual bool removeComponent(SGComponent* component);
    virtual bool removeComponent(const std::string& name);
    virtual void removeAllComponents();

    // Actions.
    SGAction* runAction(SGAction* action);
    void stopAllActions();
    void stopActionByTag(int tag);

    // Timers and the per-frame update.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();

    // Coordinate conversions.
    SGPoint convertToNodeSpace(const SGPoint& worldPoint);
    SGPoint convertToWorldSpace(const SGPoint& nodePoint);
    // The touch's location in GL coordinates, in this node's space.
    SGPoint convertTouchToNodeSpace(SGTouch* touch);

    // Drawing transform on the model-view matrix stack.
    void transform();
    void transformAncestors();

    int getScriptHandler() const { return m_scriptHandler; }
    int getUpdateScriptHandler() const { return m_updateScriptHandler; }
    SGComponentContainer* getComponentContainer() { return m_componentContainer.get(); }

protected:
    void markTransformDirty();
    void updateAnchorPointInPoints();
    // Stamps the next value of the process-wide arrival counter.
    void stampOrderOfArrival(SGNode* child);
    // The children array holds SGNode objects only.
    SGNode* childAt(unsigned int index) const;
    // The notices and the cleanup of a child that leaves this node.
    void detachChild(SGNode* child, bool cleanup);

    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_vertexZ = 0.0f;
    SGPoint m_position;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    SGPoint m_anchorPointInPoints;
    SGPoint m_anchorPoint;
    SGSize m_contentSize;
    SGAffineTransform m_additionalTransform;
    SGAffineTransform m_transform;
    SGAffineTransform m_inverse;
    SGCamera* m_camera = nullptr;
    SGObject* m_grid = nullptr;
    int m_zOrder = 0;
    SGArray* m_children = nullptr;
    SGNode* m_parent = nullptr;
    int m_tag = kSGNodeTagInvalid;
    void* m_userData = nullptr;
    SGObject* m_userObject = nullptr;
    SGGLProgram* m_shaderProgram = nullptr;
    int m_glServerState = 0;
    unsigned int m_orderOfArrival = 0;
    SGScheduler* m_scheduler = nullptr;
    SGActionManager* m_actionManager = nullptr;
    bool m_running = false;
    bool m_transformDirty = true;
    bool m_inverseDirty = true;
    bool m_additionalTransformDirty = false;
    bool m_visible = true;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_reorderChildDirty = false;
    int m_scriptHandler = 0;
    int m_updateScriptHandler = 0;
    int m_scriptType = 0;
    std::unique_ptr<SGComponentContainer> m_componentContainer;

private:
    // The window size the node was laid out for (empty until its first fit)
    // and the even fit of that size into the window it stands in now.
    struct WindowFit {
        SGSize laidOutFor;
        float scale = 1.0f;
        SGPoint offset;
    };
    WindowFit m_windowFit;
};

}  // namespace sg

#endif  // SG_NODES_SGNODE_H
