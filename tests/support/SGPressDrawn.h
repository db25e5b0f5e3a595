#pragma once

// Presses a control as a player does: only where it is drawn. The control is
// found by what a player sees of it (its caption, or the icon of a button
// that has none) among the running scene's nodes, and pressed at its centre
// through the touch dispatcher only once it is plainly there:
//   - it and every node above it are visible, and it is not faded out;
//   - its centre lies inside the window (and inside every clipping scroll
//     view above it);
//   - no node drawn after it (a picture, a panel, a colour layer or a line of
//     text) stands over that point; pictures count as they are drawn, their
//     node's opacity through their frame's alpha, and faint ones (veils,
//     clear catchers) that together stay faint let it show;
//   - no menu item or scroll view drawn over it is asked for the touch
//     first: a catcher takes the press however little of it shows (a
//     picture or line that belongs to no button or cell is held to this
//     only when it is pressed, not when it is only looked for);
//   - the frame drawn with it differs, in its rectangle, from the same frame
//     drawn with it hidden.
// A cell of a table or a grid is found among the cells the table draws; one
// scrolled out of view is scrolled in as a player would (a drag in the
// table, or the wheel) before it is pressed. A control at hand (pressDrawn)
// inside a scroll view is scrolled into its view the same way.
// Each refusal says what was looked for and why it cannot be pressed; with
// SG_PRESS_DUMP set to a path prefix it also writes the window as drawn to
// <prefix>-refused.png (and, refused for a cover, drawn with and without the
// cover to <prefix>-with.png and <prefix>-without.png).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/SGGeometry.h"
#include "base/SGInteger.h"
#include "menus/SGMenuItem.h"
#include "platform/SGTouch.h"

namespace sg {
class SGNode;
namespace extension {
class SGScrollView;
}
}  // namespace sg

namespace sgtest {

// How a press is made.
struct PressWay {
    // The pointer's button (sg::kSGTouchKindLeft or sg::kSGTouchKindRight).
    int kind = sg::kSGTouchKindLeft;
    // One frame of the game's clock, stepped while a dragged table settles;
    // without it a cell outside the table's view cannot be scrolled in.
    std::function<void()> frame;
};

// A control found drawn: the node a player knows it by and where a press
// lands on it (window points, y up).
struct DrawnControl {
    sg::SGNode* node = nullptr;
    sg::SGPoint point;
};

// A node's caption matches when it reads the same, case and surrounding
// blanks aside.
bool captionMatches(sg::SGNode* node, const std::string& caption);
// A sprite that shows the frame of that name.
bool showsFrame(sg::SGNode* node, const std::string& frameName);
// A nine-slice sprite cut from the frame of that name.
bool showsNineSlice(sg::SGNode* node, const std::string& frameName);

// Looks for the control among the nodes below root (of the running scene);
// on success `found` says where to press it.
::testing::AssertionResult findDrawnCaption(sg::SGNode* root, const std::string& caption, DrawnControl* found);
::testing::AssertionResult findDrawnIcon(sg::SGNode* root, const std::string& frameName, DrawnControl* found);
// Checks a node already at hand the same way; `what` names it in messages.
::testing::AssertionResult findDrawn(sg::SGNode* node, const std::string& what, DrawnControl* found);

// The same, then a press and release at the control's point.
::testing::AssertionResult pressCaption(sg::SGNode* root, const std::string& caption, const PressWay& way = {});
::testing::AssertionResult pressIcon(sg::SGNode* root, const std::string& frameName, const PressWay& way = {});
::testing::AssertionResult pressDrawn(sg::SGNode* node, const std::string& what, const PressWay& way = {});

// The first of the nodes below root that pass `match` (a button known by
// its icon, a caption within a row) that is drawn and plainly there, pressed;
// `what` names it in messages.
::testing::AssertionResult pressMatching(sg::SGNode* root, const std::string& what,
                                         const std::function<bool(sg::SGNode*)>& match, const PressWay& way = {});
// A match for pressMatching and findNode: a button that shows no caption of
// its own, known as a player knows it, by its icon: the frame its picture
// shows while it is up ("btn_sell_normal.png"), whether or not it is drawn,
// switched on or pressed now. Buttons of one icon are told apart by where
// they stand (the row, box or panel given as root), or, in a column of them
// whose items carry a whole number as their user object (a row's index, an
// id), by that number.
std::function<bool(sg::SGNode*)> itemWithIcon(const std::string& frameName);
std::function<bool(sg::SGNode*)> itemWithIcon(const std::string& frameName, int userInteger);
// A button that shows nothing to tell it from its neighbours but that the
// screen numbers it by its tag (a mission card by its kind).
std::function<bool(sg::SGNode*)> itemWithTag(int tag);
// A button whose face carries its word as a picture ("btn_text_jump_normal.png"
// on the jump's button), as a player reads it.
std::function<bool(sg::SGNode*)> itemWithWord(const std::string& frameName);
// A button showing any one of the faces it takes by its state (a tab with a
// plus while points wait, a box ticked or not).
std::function<bool(sg::SGNode*)> itemWithAnyIcon(const std::vector<std::string>& frameNames);
// A cell of a table or grid, found by a node below it that passes `match`
// (a caption, an icon), scrolled into the table's view if need be, checked
// and pressed at that node's centre.
::testing::AssertionResult pressCell(sg::extension::SGScrollView* table, const std::string& what,
                                     const std::function<bool(sg::SGNode*)>& match, const PressWay& way);
::testing::AssertionResult pressCellCaption(sg::extension::SGScrollView* table, const std::string& caption,
                                            const PressWay& way);
::testing::AssertionResult pressCellIcon(sg::extension::SGScrollView* table, const std::string& frameName,
                                         const PressWay& way);

// A node inside a clipping scroll view that stands out of its view is
// dragged (or wheeled) towards the view's middle, as a player scrolls to it,
// until its centre shows (or, when whole is set, all of it); nothing happens
// when it shows already or the view does not move.
void scrollIntoView(sg::SGNode* node, const PressWay& way, bool whole = false);

// A short description of a node for messages: its class, text or tag, and
// where it stands.
std::string describeNode(sg::SGNode* node);

}  // namespace sgtest
