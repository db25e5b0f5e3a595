#pragma once

#include <cstdint>

#include "actions/SGCallFuncN.h"

namespace sg {

// Calls a member function with the node that runs the action and a data
// pointer, which the action does not own.
class SGCallFuncND : public SGCallFuncN {
public:
    SGCallFuncND() = default;
    ~SGCallFuncND() override = default;

    static SGCallFuncND* create(SGObject* selectorTarget, SEL_CallFuncND selector, void* data);

    SGObject* copyWithZone(SGZone* pZone) override;
    void execute() override;
    uint32_t getClassTypeInfo() override;

    using SGCallFuncN::initWithTarget;
    virtual bool initWithTarget(SGObject* selectorTarget, SEL_CallFuncND selector, void* data);

    void* getData() const { return m_data; }

protected:
    void fillCopy(SGCallFuncND* into) const;

    SEL_CallFuncND m_callFuncND = nullptr;
    void* m_data = nullptr;  // not owned
};

}  // namespace sg
