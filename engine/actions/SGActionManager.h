#pragma once

#include <cstdint>

#include "base/SGObject.h"

namespace sg {

class SGAction;
class SGNode;
struct tHashElement;

// Runs the actions of every node: one step per frame for each action, in
// the order their nodes got their first action and, per node, in the order
// the actions were added. Actions that report done are stopped and removed.
// Any action may add or remove actions, its own included, during its step.
class SGActionManager : public SGObject {
public:
    SGActionManager();
    ~SGActionManager() override;

    // Appends the action to the target's list and starts it at once. A new
    // target record takes the paused flag; an existing one keeps its own.
    void addAction(SGAction* action, SGNode* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(SGObject* target);
    // Finds the action through the node it was last started on.
    void removeAction(SGAction* action);
    // The first action, in the order added, with the tag that runs on the target.
    void removeActionByTag(int32_t tag, SGObject* target);

    SGAction* getActionByTag(int32_t tag, SGObject* target) const;
    uint32_t numberOfRunningActionsInTarget(SGObject* target) const;

    void pauseTarget(SGObject* target);
    void resumeTarget(SGObject* target);
    bool isTargetPaused(SGObject* target) const;

    // The frame step, called by the scheduler.
    void update(float dt) override;

protected:
    void removeActionAtIndex(uint32_t index, tHashElement* element);

private:
    void deleteHashElement(tHashElement* element);

    tHashElement* m_targets = nullptr;
    tHashElement* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
};

}  // namespace sg
