#include "support/SGGuardCall.h"

#include "extensions/SGControl.h"
#include "menus/SGMenuItem.h"
#include "nodes/SGNode.h"
#include "support/SGPressDrawn.h"

namespace sgtest {

namespace {

// The node or a button or control above it is switched off.
bool switchedOff(sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (auto* item = dynamic_cast<sg::SGMenuItem*>(n); item != nullptr && !item->isEnabled()) {
            return true;
        }
        if (auto* control = dynamic_cast<sg::extension::SGControl*>(n); control != nullptr && !control->isEnabled()) {
            return true;
        }
    }
    return false;
}

}  // namespace

::testing::AssertionResult callBehindUnpressable(sg::SGNode* control, const std::string& what)
{
    if (control == nullptr) {
        return ::testing::AssertionFailure() << what << " does not exist: a guard fires a control the screen made";
    }
    auto* item = dynamic_cast<sg::SGMenuItem*>(control);
    if (item == nullptr) {
        return ::testing::AssertionFailure() << what << " is no button (" << describeNode(control) << ")";
    }
    if (item->getTarget() == nullptr || item->getSelector() == nullptr) {
        return ::testing::AssertionFailure() << what << " has no action (" << describeNode(control) << ")";
    }
    DrawnControl found;
    if (!switchedOff(control) && findDrawn(control, what, &found)) {
        return ::testing::AssertionFailure() << what << " is drawn and enabled (" << describeNode(control)
                                             << "): press it as a player does";
    }
    // The item's own action, with the item as its sender, as the menu calls it on a touch.
    (item->getTarget()->*item->getSelector())(item);
    return ::testing::AssertionSuccess();
}

}  // namespace sgtest
