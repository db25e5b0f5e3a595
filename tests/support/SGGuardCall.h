#pragma once

// A case that checks that a command refuses by itself, behind a control no
// player can press, makes that control act through this guard alone: it
// takes the control itself, as the screen made it (never a handler by name),
// requires that a press cannot reach it (hidden, switched off, or covered
// where a press would land), then fires the control's own action as a touch
// on it would. Only a refusal is looked for behind it: what a player can do,
// a test does by pressing what is drawn (SGPressDrawn.h). tools/check-presses
// fails a test source that makes a control act any other way.

#include <gtest/gtest.h>

#include <string>

namespace sg {
class SGNode;
}

namespace sgtest {

// `control` is the button a player would press (a menu item); `what` names
// it in messages. A null control, one with no action, or one a press reaches
// fails, and nothing is fired.
::testing::AssertionResult callBehindUnpressable(sg::SGNode* control, const std::string& what);

}  // namespace sgtest
