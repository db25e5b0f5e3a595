#pragma once

// A case that checks that a command refuses by itself, behind a control no
// player can press (hidden, disabled or not drawn where a press would land),
// reaches the command's handler only through these: each first requires
// that the control cannot be pressed, then makes the call. Everywhere else a
// test presses what is drawn (SGPressDrawn.h); tools/check-presses fails a
// test source that calls a control's or a box's handler outside them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sg {
class SGNode;
}

namespace sgtest {

// `control` is the button, cell or control a player would press; `what`
// names it in messages. A null control counts as not drawn.
::testing::AssertionResult callBehindUnpressable(sg::SGNode* control, const std::string& what,
                                                 const std::function<void()>& call);
// The same for a control known by its caption below root: no button or
// control showing that caption is drawn and enabled.
::testing::AssertionResult callBehindUnpressableCaption(sg::SGNode* root, const std::string& caption,
                                                        const std::function<void()>& call);

}  // namespace sgtest
