#pragma once

namespace sg {
class SGLabelBMFont;
}

// Keeps a one-line label within room points of width: a longer text is drawn
// smaller, never past its column or over the line beneath. A label that fits
// is drawn at full size again (rows are reused for other texts).
void fitLabelToWidth(sg::SGLabelBMFont* label, float room);
