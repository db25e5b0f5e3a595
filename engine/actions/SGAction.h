#pragma once

#include <cstdint>

#include "base/SGObject.h"

namespace sg {

class SGNode;

// Tag of an action nobody has tagged.
constexpr int32_t kSGActionTagInvalid = -1;

// Something that changes a node over time: started on a node, stepped once
// per frame with the frame delta, asked whether it is done, and stopped.
// The action holds no reference to its node: the action manager's record
// keeps both alive while the action runs.
class SGAction : public SGObject {
public:
    SGAction() = default;
    ~SGAction() override = default;

    // With no zone (the only case in the engine): a new action of the same
    // class, owned by the caller, carrying the parameters but no target or
    // running state.
    SGObject* copyWithZone(SGZone* pZone) override;

    // Applies the action at fraction t of its course (0..1).
    void update(float t) override;
    virtual bool isDone() const;
    virtual void startWithTarget(SGNode* target);
    // Clears the target; the start target stays so the action can still be
    // found by the node it ran on.
    virtual void stop();
    // One frame: dt is the frame delta in seconds.
    virtual void step(float dt);

    SGNode* getTarget() const { return m_target; }
    void setTarget(SGNode* target) { m_target = target; }
    SGNode* getStartTarget() const { return m_startTarget; }
    void setStartTarget(SGNode* startTarget) { m_startTarget = startTarget; }
    int32_t getTag() const { return m_tag; }
    void setTag(int32_t tag) { m_tag = tag; }

protected:
    // Copies this class's parameters into a fresh copy. Each class fills its
    // base's part first.
    void fillCopy(SGAction* into) const;

    SGNode* m_startTarget = nullptr;  // not retained
    SGNode* m_target = nullptr;       // not retained
    int32_t m_tag = kSGActionTagInvalid;
};

}  // namespace sg
