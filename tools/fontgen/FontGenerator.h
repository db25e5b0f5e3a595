#pragma once
// Renders the game's bitmap fonts (".fnt" text plus one page image) and
// char-map strips from TrueType faces. We have none of the original art, so
// every font the game names by file is made here at build time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SGToolImage.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace sgtool {

// One line of the font list:
//   <output name> <face file> <pixel size> <rrggbb> [width=PERCENT] [figures=PERCENT]
//   [outline=PIXELS] [foot=PIXELS] [cells=WxH page=WxH chars=TEXT]
// "width=" draws the face that much narrower than its own proportions (its
// glyphs, advances and kerning), the height unchanged. "figures=" draws the
// digits and the percent sign that much narrower again than the rest, for a
// font whose numbers must fit a tight place. "outline=" rings every glyph
// with a dark rim that many pixels wide, for a text that may be drawn over
// a light or busy picture (or over another text); the pen, the advances and
// the line stay those of the face. "foot=" leaves that many pixels of the
// line clear under the lowest ink of its letters and figures (descenders
// and rim), for a text that a frame or a rule runs under along its line's
// foot: the letters rise into the room above them first, and the line
// grows by what that room lacks. The output name is a path below the output folder without extension
// ("fonts/font_kv2_white"). With "cells=" the line asks for a char-map strip:
// one glyph per cell, cell n holding the character chars[0] + n.
struct FontSpec {
    std::string name;
    std::string face;
    int pixelSize = 0;
    int widthPercent = 100;
    int figuresPercent = 100;  // of widthPercent, for '0' to '9' and '%'
    int outlinePixels = 0;
    int footPixels = 0;
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    bool charMap = false;
    int cellWidth = 0;
    int cellHeight = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    std::string charMapChars;
    int line = 0;  // of the list, for messages
};

// Blank lines and lines starting with '#' are skipped. False with a message
// naming the line on the first malformed entry or a repeated output name.
bool parseFontList(std::string_view text, std::vector<FontSpec>& specs, std::string& error);

// The code points every bitmap font carries: printable ASCII, printable
// Latin-1, and the en dash, em dash, bullet and ellipsis that the texts use.
const std::vector<char32_t>& fontCharacterSet();

class FontGenerator {
public:
    FontGenerator();
    ~FontGenerator();
    FontGenerator(const FontGenerator&) = delete;
    FontGenerator& operator=(const FontGenerator&) = delete;

    bool isReady() const { return _library != nullptr; }

    // Writes <outDir>/<name>.fnt and <outDir>/<name>.png (a char map writes
    // only the image), creating missing folders. The face is read from
    // faceDir. Output depends only on the inputs: the same face and list give
    // the same bytes.
    bool generate(const FontSpec& spec, const std::string& faceDir, const std::string& outDir, std::string& error);

private:
    bool openFace(const FontSpec& spec, const std::string& faceDir, FT_Face& face, std::string& error);
    static bool setFaceWidth(FT_Face face, const FontSpec& spec, int widthPercent);
    bool generateBitmapFont(const FontSpec& spec, FT_Face face, const std::string& outDir, std::string& error);
    bool generateCharMap(const FontSpec& spec, FT_Face face, const std::string& outDir, std::string& error);

    FT_Library _library = nullptr;
};

}  // namespace sgtool
