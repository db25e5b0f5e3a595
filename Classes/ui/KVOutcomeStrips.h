#pragma once

namespace sg {
class SGNode;
}

// The two banner strips that announce a fight's outcome: the first sweeps in
// from the left to the middle and on past the right edge in 2 s, the second,
// smaller and a little slower, the other way in 2.4 s; both fade in, hold
// and fade out on the way and remove themselves. Added to the parent at
// z-order 98.
void addOutcomeStrips(sg::SGNode* parent, const char* frame, float width, float firstY, float secondY);
