/*
 * Adds a function that receives the running node, plus a type id, to the plain call action.
 */
#pragma once

#include <cstdint>

#include "actions/SGCallFunc.h"
#include "support/SGTypeInfo.h"

namespace sg {

// Calls a member function with the node that runs the action.
class SGCallFuncN : public SGCallFunc, public TypeInfo {
public:
    SGCallFuncN() = default;
    ~SGCallFuncN() override = default;

    static SGCallFuncN* create(SGObject* selectorTarget, SEL_CallFuncN selector);

    SGObject* copyWithZone(SGZone* pZone) override;
    void execute() override;
    uint32_t getClassTypeInfo() override;

    using SGCallFunc::initWithTarget;
    // Overloads the one-argument version instead of overriding it; the using line keeps that one
    // visible here.
    virtual bool initWithTarget(SGObject* selectorTarget, SEL_CallFuncN selector);

protected:
    void fillCopy(SGCallFuncN* into) const;

    SEL_CallFuncN m_callFuncN = nullptr;
};

}  // namespace sg
