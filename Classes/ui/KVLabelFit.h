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

// Whether a rename field's name is typed into where it stands, or only shown
// there (the crew sheet's, whose field opens the studio to type in).
enum class NameOnField { Typed, Shown };

// The face of a name written centred across a rename field at the scale it
// is drawn at, in a label wrapped at wrapWidth: the title face where the name,
// on one line, ends before the field's pencil; the narrower name face, in
// which a name as long as a rename takes in the widest letters ends there,
// for a longer one; a name typed into, each as a typed field writes it, its
// letters clear of the line's foot where the entry's frame runs. Every screen
// that writes a name on its rename field asks this.
const char* renameFieldNameFont(const std::string& name, float wrapWidth, float scale,
                                NameOnField kind = NameOnField::Typed);

// The name written over on the label that stands across a rename field, in
// the face the field takes for it at the label's own wrap and scale
// (rewriteInFace); answers the label now shown, to which an entry open on
// the old one moves (KVELayer::moveTextFieldTo).
sg::SGLabelBMFont* rewriteOnRenameField(sg::SGLabelBMFont* shown, const std::string& name,
                                        NameOnField kind = NameOnField::Typed);
