#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/SGGeometry.h"
#include "labels/SGTextAlignment.h"

namespace sg {

class SGBMFontConfiguration;

// One glyph as the layout places it.
struct SGBMGlyphPlacement {
    unsigned int index = 0;  // of its character in the text
    SGRect rect;             // points: its picture in the page image, image offset included
    SGPoint centre;          // points, in the label's space
};

// A text laid out in one font: the glyphs in text order and the size they take.
struct SGBMTextLayout {
    std::vector<SGBMGlyphPlacement> glyphs;
    SGSize contentSize;  // points
};

// Where a character's glyph lies across the line; characters without a
// visible glyph (line feeds, codes the font lacks) have none.
struct SGBMGlyphSpan {
    bool present = false;
    float left = 0.0f;
    float right = 0.0f;
};

// The text maths of the bitmap-font label, free of nodes and textures:
// decoding, placing glyphs, wrapping and aligning lines. Texts are UTF-16
// code units; a character outside the basic plane arrives as two surrogate
// units, which no font has glyphs for.
class SGBMFontLayout {
public:
    // Decodes UTF-8. Ill-formed input never empties the text: each maximal
    // ill-formed subsequence becomes one U+FFFD and decoding goes on.
    static std::u16string utf8ToUtf16(std::string_view text);

    // The characters wrapping breaks lines at.
    static bool isWhitespace(char16_t c);
    // Removes the trailing run of whitespace, across line feeds: the line
    // feeds in the run stay, the spaces before and between them go.
    static void trimTrailingWhitespace(std::u16string& text);

    // Places every character the font has a glyph for with the font's
    // offsets, advances, kerning and line height; line feeds start a new
    // line; a tab moves on to the next tab stop (every four spaces' advance,
    // or half the line height a space in a font without one); other
    // characters without a glyph take no room. contentScale is the
    // number of font pixels to a point. A null configuration places nothing.
    static SGBMTextLayout layoutGlyphs(const std::u16string& text, const SGBMFontConfiguration* configuration,
                                       float contentScale, const SGPoint& imageOffset);

    // The text with line feeds inserted (and the whitespace before each
    // inserted break trimmed) so that no line is wider than width, measured
    // on spans (one per character). Lines break at whitespace, moving the word
    // in progress to the next line; with lineBreakWithoutSpace they break at
    // the glyph that crosses the width, and a glyph wider than the width
    // stands alone on its line. A width of 0 or less leaves the text as it is.
    static std::u16string wrapText(const std::u16string& text, const std::vector<SGBMGlyphSpan>& spans, float width,
                                   bool lineBreakWithoutSpace);

    // For each character, how far alignment moves its glyph to the right.
    // A line's width ends at the right edge of its last visible glyph; lines
    // without one stay where they are.
    static std::vector<float> alignmentShifts(const std::u16string& text, const std::vector<SGBMGlyphSpan>& spans,
                                              float contentWidth, SGTextAlignment alignment);
};

}  // namespace sg
