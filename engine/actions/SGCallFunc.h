#pragma once

#include "actions/SGActionInstant.h"

namespace sg {

class SGNode;

// Member functions of engine objects that call-function actions run.
using SEL_CallFunc = void (SGObject::*)();
using SEL_CallFuncN = void (SGObject::*)(SGNode*);
using SEL_CallFuncND = void (SGObject::*)(SGNode*, void*);

#define callfunc_selector(_SELECTOR) static_cast<sg::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<sg::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<sg::SEL_CallFuncND>(&_SELECTOR)

// Calls a member function of an engine object (as a rule the screen) when
// applied. The object is retained from creation until the action is
// destroyed, so a screen that queues a call to itself stays alive until the
// call has run or been removed.
class SGCallFunc : public SGActionInstant {
public:
    SGCallFunc() = default;
    ~SGCallFunc() override;

    // Null only if initialisation fails, which it does not.
    static SGCallFunc* create(SGObject* selectorTarget, SEL_CallFunc selector);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;

    // Retains the new selector target before releasing the old one.
    virtual bool initWithTarget(SGObject* selectorTarget);
    // Calls the function, when there is one and an object to call it on.
    virtual void execute();

    SGObject* getTargetCallback() const { return m_selectorTarget; }

protected:
    void fillCopy(SGCallFunc* into) const;

    SGObject* m_selectorTarget = nullptr;  // retained
    SEL_CallFunc m_callFunc = nullptr;
};

}  // namespace sg
