#ifndef SG_NODES_SGLAYER_H
#define SG_NODES_SGLAYER_H

#include "input/SGAccelerometerDelegate.h"
#include "input/SGKeyboardDelegate.h"
#include "input/SGKeypadDelegate.h"
#include "input/SGTouchDelegate.h"
#include "nodes/SGNode.h"

namespace sg {

class SGTouchScriptHandlerEntry;

// How a layer takes touches: as whole sets (standard delegate) or one touch
// at a time with claiming and swallowing (targeted delegate).
enum SGTouchesMode : int {
    kSGTouchesAllAtOnce = 0,
    kSGTouchesOneByOne = 1,
};

// The node that takes input. While an input is enabled and the layer is in
// the running tree it is registered with that input's dispatcher; the
// registrations are made on enter and dropped on exit, so a layer that leaves
// the stage is never kept alive by a dispatcher.
class SGLayer : public SGNode,
                public SGTouchDelegate,
                public SGAccelerometerDelegate,
                public SGKeypadDelegate,
                public SGKeyboardDelegate {
public:
    SGLayer();
    ~SGLayer() override;

    static SGLayer* create();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    virtual void registerWithTouchDispatcher();
    virtual void registerScriptTouchHandler(int handler, bool isMultiTouches = false, int priority = 0,
                                            bool swallowsTouches = false);
    virtual void unregisterScriptTouchHandler();
    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool enabled);
    virtual void setTouchMode(int mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();
    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool enabled);
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeyboardEnabled();
    virtual void setKeyboardEnabled(bool enabled);
    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool enabled);

    // The base layer claims every touch offered to it one by one and ignores
    // everything else; game layers override what they use.
    bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;
    void sgTouchMoved(SGTouch* touch, SGEvent* event) override;
    void sgTouchEnded(SGTouch* touch, SGEvent* event) override;
    void sgTouchCancelled(SGTouch* touch, SGEvent* event) override;
    void sgTouchesBegan(SGSet* touches, SGEvent* event) override;
    void sgTouchesMoved(SGSet* touches, SGEvent* event) override;
    void sgTouchesEnded(SGSet* touches, SGEvent* event) override;
    void sgTouchesCancelled(SGSet* touches, SGEvent* event) override;
    void didAccelerate(SGAcceleration* accelerationValue) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void keyPressed(int keyCode) override;
    void keyReleased(int keyCode) override;

    SGTouchScriptHandlerEntry* getScriptTouchHandlerEntry() const { return m_scriptTouchHandlerEntry; }

protected:
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keyboardEnabled = false;
    bool m_keypadEnabled = false;
    SGTouchScriptHandlerEntry* m_scriptTouchHandlerEntry = nullptr;
    int m_touchPriority = 0;
    int m_touchMode = kSGTouchesAllAtOnce;
};

}  // namespace sg

#endif  // SG_NODES_SGLAYER_H
