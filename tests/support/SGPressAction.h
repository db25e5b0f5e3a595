#pragma once

// A button known by what it does (its action) and not by a caption or icon
// of its own, pressed as pressDrawn presses a control at hand: scrolled into
// its scroll view as a player scrolls to it, then checked as drawn and
// pressed where it stands.

#include <string>
#include <vector>

#include "menus/SGMenuItem.h"
#include "nodes/SGNode.h"
#include "support/SGPressDrawn.h"

namespace sgtest {

namespace pressaction {

inline void collect(sg::SGNode* node, sg::SEL_MenuHandler action, std::vector<sg::SGNode*>& out)
{
    if (node == nullptr) {
        return;
    }
    if (itemWithAction(action)(node)) {
        out.push_back(node);
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        collect(static_cast<sg::SGNode*>(children->objectAtIndex(i)), action, out);
    }
}

inline bool shownUpTo(sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace pressaction

// The button below root whose action is that handler (the first shown, when
// several are made), pressed; `what` names it in messages.
inline ::testing::AssertionResult pressAction(sg::SGNode* root, const std::string& what, sg::SEL_MenuHandler action,
                                              const PressWay& way = {})
{
    std::vector<sg::SGNode*> found;
    pressaction::collect(root, action, found);
    if (found.empty()) {
        return ::testing::AssertionFailure() << "no button below " << describeNode(root) << " is " << what;
    }
    sg::SGNode* button = found.front();
    for (sg::SGNode* n : found) {
        if (pressaction::shownUpTo(n)) {
            button = n;
            break;
        }
    }
    return pressDrawn(button, what, way);
}

// Whether a player can press the control: it is drawn, plainly there, and
// switched on. A case that presses it where he can and reaches its command
// behind it where he cannot (a page past the last, a move out of the last
// slot) asks this, then presses or goes through callBehindUnpressable.
inline bool canPress(sg::SGNode* control, const std::string& what)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(control);
    DrawnControl found;
    return control != nullptr && (item == nullptr || item->isEnabled()) && findDrawn(control, what, &found);
}

}  // namespace sgtest
