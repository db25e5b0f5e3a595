#pragma once

#include <string>

namespace sg {
class SGLabelBMFont;
}

// Keeps a one-line label within room points of width: a longer text is drawn
// smaller, never past its column or over the line beneath. A label that fits
// is drawn at full size again (rows are reused for other texts).
void fitLabelToWidth(sg::SGLabelBMFont* label, float room);

// A label whose face follows its text (a long name takes a narrower face,
// services/KVTextFit): the label shown is written over while it keeps its
// face, and made again in the new face where it stood (its wrap, tag, anchor,
// place, scale, order, colour, opacity and visibility) when the face
// changes, the old one taken away. Answers the label now shown: the same one,
// the new one, or, when the face cannot be loaded, the old one written over.
sg::SGLabelBMFont* rewriteInFace(sg::SGLabelBMFont* shown, const std::string& text, const char* font);
