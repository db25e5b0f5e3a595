#include "actions/SGActionManager.h"

#include <memory>
#include <vector>

#include <uthash.h>

#include "actions/SGAction.h"
#include "base/SGArrayHelpers.h"
#include "base/SGCallbackFailure.h"
#include "director/SGLog.h"
#include "nodes/SGNode.h"

namespace sg {

// One per target that has actions.
struct tHashElement {
    sgArray* actions;  // in the order added; holds a reference to each
    SGObject* target;  // retained; the hash key
    uint32_t actionIndex;
    SGAction* currentAction;
    bool currentActionSalvaged;  // removed during its own step; holds an extra reference
    bool paused;
    UT_hash_handle hh;
};

namespace {

tHashElement* findRecord(tHashElement* table, const SGObject* target)
{
    tHashElement* found = nullptr;
    const void* key = target;
    HASH_FIND_PTR(table, &key, found);
    return found;
}

SGAction* actionAt(const sgArray* actions, uint32_t index)
{
    return static_cast<SGAction*>(actions->elements[index]);
}

const SGObject* startTargetOf(const SGAction* action)
{
    return action->getStartTarget();
}

}  // namespace

SGActionManager::SGActionManager() = default;

SGActionManager::~SGActionManager()
{
    removeAllActions();
}

void SGActionManager::deleteHashElement(tHashElement* element)
{
    SGObject* target = element->target;
    HASH_DEL(m_targets, element);
    sgArrayFree(element->actions);
    std::unique_ptr<tHashElement> owned(element);
    owned.reset();
    // Last, so that whatever the target's destruction triggers sees a
    // consistent table.
    target->release();
}

void SGActionManager::addAction(SGAction* action, SGNode* target, bool paused)
{
    if (action == nullptr || target == nullptr) {
        SGLog("SGActionManager::addAction: null %s ignored", action == nullptr ? "action" : "target");
        return;
    }
    SGObject* key = target;
    tHashElement* element = findRecord(m_targets, key);
    if (element == nullptr) {
        auto record = std::make_unique<tHashElement>();
        record->target = key;
        record->paused = paused;
        key->retain();
        element = record.release();
        HASH_ADD_PTR(m_targets, target, element);
    }

    if (element->actions == nullptr) {
        element->actions = sgArrayNew(4);
    } else {
        if (sgArrayContainsObject(element->actions, action)) {
            // A second entry would step it twice a frame and leave a stale
            // entry behind once the first is removed.
            SGLog("SGActionManager::addAction: action already runs on this target");
            return;
        }
        if (element->actions->count == element->actions->capacity) {
            sgArrayDoubleCapacity(element->actions);
        }
    }
    sgArrayAppendObject(element->actions, action);
    action->startWithTarget(target);
}

void SGActionManager::removeActionAtIndex(uint32_t index, tHashElement* element)
{
    SGAction* action = actionAt(element->actions, index);
    // An action removed during its own step finishes that step first.
    if (action == element->currentAction && !element->currentActionSalvaged) {
        action->retain();
        element->currentActionSalvaged = true;
    }
    sgArrayRemoveObjectAtIndex(element->actions, index, true);
    // Unsigned wrap is intended: the stepping loop adds one again, so the
    // action that moved into the freed slot is stepped next.
    if (element->actionIndex >= index) {
        --element->actionIndex;
    }
    if (element->actions->count == 0) {
        if (m_currentTarget == element) {
            m_currentTargetSalvaged = true;
        } else {
            deleteHashElement(element);
        }
    }
}

void SGActionManager::removeAction(SGAction* action)
{
    if (action == nullptr) {
        return;
    }
    tHashElement* element = findRecord(m_targets, startTargetOf(action));
    if (element == nullptr) {
        return;
    }
    const uint32_t index = sgArrayGetIndexOfObject(element->actions, action);
    if (index != SG_INVALID_INDEX) {
        removeActionAtIndex(index, element);
    }
}

void SGActionManager::removeActionByTag(int32_t tag, SGObject* target)
{
    tHashElement* element = findRecord(m_targets, target);
    if (element == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < element->actions->count; ++i) {
        const SGAction* action = actionAt(element->actions, i);
        if (action->getTag() == tag && startTargetOf(action) == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

void SGActionManager::removeAllActionsFromTarget(SGObject* target)
{
    if (target == nullptr) {
        return;
    }
    tHashElement* element = findRecord(m_targets, target);
    if (element == nullptr) {
        return;
    }
    if (element->currentAction != nullptr && !element->currentActionSalvaged &&
        sgArrayContainsObject(element->actions, element->currentAction)) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    sgArrayRemoveAllObjects(element->actions);
    if (m_currentTarget == element) {
        m_currentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
}

void SGActionManager::removeAllActions()
{
    // Releasing a target may run code that changes the table, so the walk
    // works on the keys taken beforehand.
    std::vector<SGObject*> keys;
    for (tHashElement* element = m_targets; element != nullptr;
         element = static_cast<tHashElement*>(element->hh.next)) {
        keys.push_back(element->target);
    }
    for (SGObject* key : keys) {
        if (findRecord(m_targets, key) != nullptr) {
            removeAllActionsFromTarget(key);
        }
    }
}

SGAction* SGActionManager::getActionByTag(int32_t tag, SGObject* target) const
{
    const tHashElement* element = findRecord(m_targets, target);
    if (element == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < element->actions->count; ++i) {
        SGAction* action = actionAt(element->actions, i);
        if (action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

uint32_t SGActionManager::numberOfRunningActionsInTarget(SGObject* target) const
{
    const tHashElement* element = findRecord(m_targets, target);
    return element != nullptr ? element->actions->count : 0;
}

void SGActionManager::pauseTarget(SGObject* target)
{
    if (tHashElement* element = findRecord(m_targets, target)) {
        element->paused = true;
    }
}

void SGActionManager::resumeTarget(SGObject* target)
{
    if (tHashElement* element = findRecord(m_targets, target)) {
        element->paused = false;
    }
}

bool SGActionManager::isTargetPaused(SGObject* target) const
{
    const tHashElement* element = findRecord(m_targets, target);
    return element != nullptr && element->paused;
}

void SGActionManager::update(float dt)
{
    for (tHashElement* element = m_targets; element != nullptr;) {
        m_currentTarget = element;
        m_currentTargetSalvaged = false;

        if (!element->paused) {
            // The count is read again before each action: a step may add or
            // remove actions of this very target.
            for (element->actionIndex = 0; element->actionIndex < element->actions->count;
                 ++element->actionIndex) {
                element->currentAction = actionAt(element->actions, element->actionIndex);
                if (element->currentAction == nullptr) {
                    continue;
                }
                element->currentActionSalvaged = false;
                SGGuardedCallback([&] { element->currentAction->step(dt); });

                SGAction* action = element->currentAction;
                if (element->currentActionSalvaged) {
                    // Removed during its step: drop the reference that kept it alive.
                    action->release();
                } else if (action->isDone()) {
                    action->stop();
                    if (element->currentActionSalvaged) {
                        // Its stop removed it already.
                        action->release();
                    } else {
                        element->currentAction = nullptr;
                        removeAction(action);
                    }
                }
                element->currentAction = nullptr;
            }
        }

        tHashElement* next = nullptr;
        if (m_currentTargetSalvaged && element->actions->count == 0) {
            // Release the target while the record is still linked and current:
            // code run by its destruction then finds a record it may only flag,
            // and any record it removes is gone before the next one is read.
            element->target->release();
            next = static_cast<tHashElement*>(element->hh.next);
            HASH_DEL(m_targets, element);
            sgArrayFree(element->actions);
            std::unique_ptr<tHashElement> owned(element);
        } else {
            next = static_cast<tHashElement*>(element->hh.next);
        }
        element = next;
    }
    m_currentTarget = nullptr;
}

}  // namespace sg
