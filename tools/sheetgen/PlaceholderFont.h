#pragma once
// A 3 x 5 pixel font, enough to write a frame's name across its placeholder
// picture so that a screen built from placeholder art stays readable.

#include <cstdint>
#include <string_view>

#include "SGToolImage.h"

namespace sgtool {

class PlaceholderFont {
public:
    static constexpr int kGlyphWidth = 3;
    static constexpr int kGlyphHeight = 5;
    static constexpr int kAdvance = 4;      // one empty column between letters
    static constexpr int kLineAdvance = 6;  // one empty row between lines

    // Draws text with its top-left corner at (x, y); letters are case-folded
    // and characters without a glyph show as '?'. Pixels outside the clip
    // rectangle (x0, y0) to (x1, y1), exclusive, are left untouched.
    static void drawText(RgbaImage& image, std::string_view text, int x, int y, const std::uint8_t colour[4], int clipX0,
                         int clipY0, int clipX1, int clipY1);
};

}  // namespace sgtool
