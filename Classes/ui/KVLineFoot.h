#pragma once

#include <vector>

#include "base/SGGeometry.h"

namespace sg {
class SGNode;
}
class KVELinearLayer;

// Where a scroll view's foot rests so that, at rest, it cuts no line of its
// content through its letters: a view that holds more than it shows ends
// between two lines, not across one.

// The boxes of what a stack shows, its texts and its pictures (a text's
// letters counted as the text's box), in the stack's own points (its top at
// 0, its rows in negative y) as they stand once it is shown, whether it has
// placed its nodes yet or not. Hidden nodes are left out.
std::vector<sg::SGRect> stackLineBoxes(KVELinearLayer* stack);

// The foot nearest below `foot`, and not below `lowest`, that no box stands
// across; where there is none, the nearest above it. A foot that cuts
// nothing stays.
float footClearOfBoxes(const std::vector<sg::SGRect>& boxes, float foot, float lowest);

// How far a view `height` tall that shows the top of the stack reaches past
// its foot (less than 0: how far it stops short of it) so that its foot rests
// clear of every line, reaching `room` further at most; 0 when the whole
// stack stands in the view.
float viewGrowthClearOfLines(KVELinearLayer* stack, float height, float room);
