#pragma once

#include "nodes/SGNode.h"

namespace windowspace {

// Adds a screen made for the window as it is now over a host: a host laid
// out for an earlier window is fitted to this one as a whole (scaled evenly
// and centred), and a screen added inside it would be drawn at that fit,
// smaller than the window and off its middle. The screen is given the
// inverse of its host's fit, so that it covers the window as it was laid
// out to; over a host never fitted nothing changes.
void addOverHost(sg::SGNode* host, sg::SGNode* screen, int zOrder, int tag = sg::kSGNodeTagInvalid);

}  // namespace windowspace
