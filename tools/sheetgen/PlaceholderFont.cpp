/*
 * Writes text straight into an image from a table of small bitmaps, with no font file or library.
 * drawText walks the string, asks glyphFor for each character's rows of bits and sets one pixel
 * per lit bit. Unlit bits are skipped, so whatever the image already holds shows through between
 * the strokes. No state is kept between calls, and a line break in the text is not handled: it is
 * drawn as '?'.
 */
#include "PlaceholderFont.h"

#include <cctype>

namespace sgtool {

namespace {

struct Glyph {
    char c;
    std::uint8_t rows[5];  // three bits per row, the high bit leftmost
};

// Letters are keyed in lower case because glyphFor folds before it compares; a capital key would
// not be found. In '1' the second row, 0b110, lights the left and middle columns. The '?' entry
// must stay last, since glyphFor falls back to it by position.
constexpr Glyph kGlyphs[] = {
    {'0', {0b111, 0b101, 0b101, 0b101, 0b111}}, {'1', {0b010, 0b110, 0b010, 0b010, 0b111}},
    {'2', {0b111, 0b001, 0b111, 0b100, 0b111}}, {'3', {0b111, 0b001, 0b111, 0b001, 0b111}},
    {'4', {0b101, 0b101, 0b111, 0b001, 0b001}}, {'5', {0b111, 0b100, 0b111, 0b001, 0b111}},
    {'6', {0b111, 0b100, 0b111, 0b101, 0b111}}, {'7', {0b111, 0b001, 0b001, 0b010, 0b010}},
    {'8', {0b111, 0b101, 0b111, 0b101, 0b111}}, {'9', {0b111, 0b101, 0b111, 0b001, 0b111}},
    {'a', {0b010, 0b101, 0b111, 0b101, 0b101}}, {'b', {0b110, 0b101, 0b110, 0b101, 0b110}},
    {'c', {0b011, 0b100, 0b100, 0b100, 0b011}}, {'d', {0b110, 0b101, 0b101, 0b101, 0b110}},
    {'e', {0b111, 0b100, 0b110, 0b100, 0b111}}, {'f', {0b111, 0b100, 0b110, 0b100, 0b100}},
    {'g', {0b011, 0b100, 0b101, 0b101, 0b011}}, {'h', {0b101, 0b101, 0b111, 0b101, 0b101}},
    {'i', {0b111, 0b010, 0b010, 0b010, 0b111}}, {'j', {0b001, 0b001, 0b001, 0b101, 0b010}},
    {'k', {0b101, 0b101, 0b110, 0b101, 0b101}}, {'l', {0b100, 0b100, 0b100, 0b100, 0b111}},
    {'m', {0b101, 0b111, 0b111, 0b101, 0b101}}, {'n', {0b110, 0b101, 0b101, 0b101, 0b101}},
    {'o', {0b010, 0b101, 0b101, 0b101, 0b010}}, {'p', {0b110, 0b101, 0b110, 0b100, 0b100}},
    {'q', {0b010, 0b101, 0b101, 0b110, 0b011}}, {'r', {0b110, 0b101, 0b110, 0b101, 0b101}},
    {'s', {0b011, 0b100, 0b010, 0b001, 0b110}}, {'t', {0b111, 0b010, 0b010, 0b010, 0b010}},
    {'u', {0b101, 0b101, 0b101, 0b101, 0b111}}, {'v', {0b101, 0b101, 0b101, 0b101, 0b010}},
    {'w', {0b101, 0b101, 0b111, 0b111, 0b101}}, {'x', {0b101, 0b101, 0b010, 0b101, 0b101}},
    {'y', {0b101, 0b101, 0b010, 0b010, 0b010}}, {'z', {0b111, 0b001, 0b010, 0b100, 0b111}},
    {'_', {0b000, 0b000, 0b000, 0b000, 0b111}}, {'-', {0b000, 0b000, 0b111, 0b000, 0b000}},
    {'.', {0b000, 0b000, 0b000, 0b000, 0b010}}, {'%', {0b101, 0b001, 0b010, 0b100, 0b101}},
    {'/', {0b001, 0b001, 0b010, 0b100, 0b100}}, {'(', {0b010, 0b100, 0b100, 0b100, 0b010}},
    {')', {0b010, 0b001, 0b001, 0b001, 0b010}}, {'+', {0b000, 0b010, 0b111, 0b010, 0b000}},
    {' ', {0b000, 0b000, 0b000, 0b000, 0b000}}, {'?', {0b111, 0b001, 0b010, 0b000, 0b010}},
};

const Glyph& glyphFor(char c)
{
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char for bytes above 127.
    const char folded = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.c == folded) {
            return glyph;
        }
    }
    // A character outside ASCII encoded as UTF-8 gives one '?' per byte, as the text is read byte
    // by byte.
    return kGlyphs[sizeof kGlyphs / sizeof kGlyphs[0] - 1];
}

}  // namespace

void PlaceholderFont::drawText(RgbaImage& image, std::string_view text, int x, int y, const std::uint8_t colour[4],
                               int clipX0, int clipY0, int clipX1, int clipY1)
{
    for (char c : text) {
        const Glyph& glyph = glyphFor(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                // Column 0 tests the bit 0b100 and column 2 tests 0b001, so the bits read left to
                // right as written in the table.
                if ((glyph.rows[row] & (0b100 >> col)) == 0) {
                    continue;
                }
                const int px = x + col;
                const int py = y + row;
                if (px < clipX0 || py < clipY0 || px >= clipX1 || py >= clipY1) {
                    continue;
                }
                image.set(px, py, colour[0], colour[1], colour[2], colour[3]);
            }
        }
        // The advance happens for clipped letters too, so text that starts left of the clip keeps
        // its spacing where it enters.
        x += kAdvance;
    }
}

}  // namespace sgtool
