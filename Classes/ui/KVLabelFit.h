#pragma once

namespace sg {
class SGLabelBMFont;
}

// Keeps a one-line label within room points of width: a longer text is drawn
// smaller, never past its column or over the line beneath. A label that fits
// is drawn at full size again (rows are reused for other texts).
void fitLabelToWidth(sg::SGLabelBMFont* label, float room);

// Keeps a name within room points of width on at most two lines: a longer
// name is drawn smaller down to `smallest` of its size, and past that wraps
// at that size onto a second line. A name that would still not fit (a word
// wider than the room, or three lines) is drawn on one line as small as it
// needs. Reused rows get their full size and one line back first.
void fitLabelToTwoLines(sg::SGLabelBMFont* label, float room, float smallest);
