/*
 * Turns lines of a font list into bitmap fonts or char-map strips, drawing through FreeType.
 * parseFontList checks the text and fills FontSpec records; generate then opens the face, sets its
 * size and hands it to one of two writers. For a bitmap font the glyphs are rendered, thickened,
 * ringed, padded, packed and painted into one page, and a text file then describes that page. For
 * a char map each glyph goes straight into its fixed cell. The helpers pass RenderedGlyph records
 * along and change them in place, so the order of those steps matters. Failures come back as false
 * with a message in the caller's error string.
 */
#include "FontGenerator.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>

#include "SGToolText.h"

namespace sgtool {

namespace {

// Empty pixels between glyphs: the engine samples the page with linear
// filtering, and a neighbour's edge must never bleed into a glyph.
constexpr int kGlyphSpacing = 2;
// Bounds the sizes a list line may ask for as well as the search for a bitmap font's page. The
// search doubles from 64, so it lands on this value exactly and tries it last.
constexpr int kMaxPageSize = 4096;
// The rim of an outlined face: the blue-black of the panels, nearly opaque,
// so a letter reads against whatever lies behind it.
constexpr std::uint8_t kRimRed = 8;
constexpr std::uint8_t kRimGreen = 10;
constexpr std::uint8_t kRimBlue = 16;
constexpr int kRimOpacityPercent = 90;

// Owns an open face for the length of a scope, so each return path closes it. A null face is left
// alone, which lets the holder exist before the face is opened.
struct FaceCloser {
    FT_Face face = nullptr;
    ~FaceCloser()
    {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

// One glyph on its way from the face to the page. Coverage holds exactly width * height bytes, and
// a non-empty rim has the same size, so a step that grows the picture must replace the buffers,
// the size, left and top together.
struct RenderedGlyph {
    char32_t code = 0;
    FT_UInt index = 0;
    int width = 0;
    int height = 0;
    int left = 0;     // pen to the bitmap's left edge
    int top = 0;      // baseline up to the bitmap's top edge
    int advance = 0;  // whole pixels
    std::vector<std::uint8_t> coverage;  // width * height
    std::vector<std::uint8_t> rim;       // width * height in an outlined face, else empty
    int x = 0;        // place in the page
    int y = 0;
};

// Reads text such as "512x256". The test for 'x' comes first because the later operands build on
// its position. Zero, negative and oversized values are refused, so later code can divide by the
// results.
bool parseSize(std::string_view text, int& w, int& h)
{
    const size_t x = text.find('x');
    return x != std::string_view::npos && parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= kMaxPageSize && h <= kMaxPageSize;
}

bool parseColour(std::string_view text, FontSpec& spec)
{
    if (text.size() != 6) {
        return false;
    }
    // The end pointer is checked as well as the error code, because from_chars stops quietly at
    // the first character that is no hex digit: "12345g" parses five digits and would pass
    // otherwise.
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + 6, value, 16);
    if (ec != std::errc() || ptr != text.data() + 6) {
        return false;
    }
    // The narrowing casts keep the low eight bits of each shift: ff8000 gives 255, then 0xff80 cut
    // down to 128, then 0.
    spec.red = static_cast<std::uint8_t>(value >> 16);
    spec.green = static_cast<std::uint8_t>(value >> 8);
    spec.blue = static_cast<std::uint8_t>(value);
    return true;
}

// A name that could climb out of the output folder is refused: the list is
// ours, but a slip there must not write elsewhere.
bool isSafeRelativePath(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // The loop also runs when start equals the length, so that a trailing slash is caught:
    // "fonts/" leaves an empty last part and is refused, as is the doubled slash in "a//b".
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            slash = name.size();
        }
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

// A bare file name has no parent and needs no folder. A folder that already exists is no error, so
// this may be called for every output.
bool makeParentFolder(const std::string& path, std::string& error)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            error = "cannot create the folder " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// A glyph whose ink stands in a single strong row (a hyphen, a dot) grows a
// texel above and below, one in a single column or on a single stem (a
// colon, an l, an Î in a narrow face) a texel on each side. Scaled to a
// third, a stroke one texel thick falls between the pixels that sample the
// page and leaves no ink.
void boldenThinStrokes(RenderedGlyph& glyph)
{
    if (glyph.width == 0 || glyph.height == 0) {
        return;
    }
    constexpr std::uint8_t kStrong = 160;
    // Reads outside the bitmap give 0, which lets the spreading loops below look past the old
    // edges without tests of their own.
    const auto at = [&glyph](int x, int y) {
        return x < 0 || y < 0 || x >= glyph.width || y >= glyph.height
                   ? std::uint8_t{0}
                   : glyph.coverage[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)];
    };
    int strongColumns = 0;
    // Columns that hold a stem: three strong texels or more one above another.
    int stemColumns = 0;
    for (int x = 0; x < glyph.width; ++x) {
        bool strong = false;
        int run = 0;
        // The scan may stop at the third strong texel in a row, since by then both answers for
        // this column are settled: it is strong, and it holds a stem.
        for (int y = 0; y < glyph.height && run < 3; ++y) {
            strong = strong || at(x, y) >= kStrong;
            run = at(x, y) >= kStrong ? run + 1 : 0;
        }
        strongColumns += strong ? 1 : 0;
        stemColumns += run >= 3 ? 1 : 0;
    }
    int strongRows = 0;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (at(x, y) >= kStrong) {
                ++strongRows;
                break;
            }
        }
    }
    // A hyphen five texels wide and one high has five strong columns, no stem and one strong row,
    // so it grows only up and down. An l of one column and nine rows has one stem and grows only
    // sideways. A glyph with no strong texel at all counts as thin both ways.
    const int dx = strongColumns <= 1 || (stemColumns == 1 && strongColumns <= 3) ? 1 : 0;
    const int dy = strongRows <= 1 ? 1 : 0;
    if (dx == 0 && dy == 0) {
        return;
    }
    // A dot (a colon's, a full stop) is copied whole to every side; a line
    // (a hyphen) or a stem lends its neighbours a faint share, so it reads
    // as the same line at full size.
    const bool dot = strongColumns <= 1 && stemColumns == 0;
    const int spreadPercent = dot ? 100 : 35;
    const int width = glyph.width + 2 * dx;
    const int height = glyph.height + 2 * dy;
    std::vector<std::uint8_t> bold(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The strongest contribution wins and nothing is summed, so a texel never passes 255
            // and existing ink never gets fainter. Beside a line of full ink the neighbour
            // receives 255 * 35 / 100 = 89.
            int value = 0;
            for (int oy = -dy; oy <= dy; ++oy) {
                for (int ox = -dx; ox <= dx; ++ox) {
                    const int share = ox != 0 || oy != 0 ? spreadPercent : 100;
                    value = std::max(value, at(x - dx + ox, y - dy + oy) * share / 100);
                }
            }
            bold[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<std::uint8_t>(value);
        }
    }
    glyph.coverage = std::move(bold);
    glyph.width = width;
    glyph.height = height;
    // Moving the left and top edges outwards by the growth keeps the original ink where it stood
    // against the pen and the baseline. The advance is left alone, so the spacing of text does not
    // change.
    glyph.left -= dx;
    glyph.top += dy;
}

// A clear texel on every side of a glyph's own picture: drawn scaled and
// filtered, its outer strokes then blend into clear texels of its own rect
// rather than stop short at the rect's edge. The pen and advance stay.
void padGlyph(RenderedGlyph& glyph)
{
    if (glyph.width == 0 || glyph.height == 0) {
        return;
    }
    const int width = glyph.width + 2;
    const int height = glyph.height + 2;
    // The lambda reads the old glyph size and writes rows of the new one, shifted one texel right
    // and down. The glyph's size may therefore change only after both buffers have been padded.
    const auto pad = [&](std::vector<std::uint8_t>& texels) {
        std::vector<std::uint8_t> padded(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        for (int y = 0; y < glyph.height; ++y) {
            std::copy_n(texels.begin() + static_cast<ptrdiff_t>(y) * glyph.width, glyph.width,
                        padded.begin() + static_cast<ptrdiff_t>(y + 1) * width + 1);
        }
        texels = std::move(padded);
    };
    pad(glyph.coverage);
    // An empty rim must stay empty, because the painting step takes that as the sign of a glyph
    // without an outline.
    if (!glyph.rim.empty()) {
        pad(glyph.rim);
    }
    glyph.width = width;
    glyph.height = height;
    glyph.left -= 1;
    glyph.top += 1;
}

// An outlined face's rim: each texel takes the strongest ink within the
// rim's width of it, the last half pixel fading, so the rim follows the
// strokes' own soft edge. The glyph's picture grows by the rim on every
// side; its pen and advance stay.
void ringGlyph(RenderedGlyph& glyph, int pixels)
{
    // Without an outline, or for a glyph without a picture such as a space, the rim stays empty
    // and the size unchanged.
    if (pixels <= 0 || glyph.width == 0 || glyph.height == 0) {
        return;
    }
    const int width = glyph.width + 2 * pixels;
    const int height = glyph.height + 2 * pixels;
    // The ink is first copied into the middle of the enlarged picture, so coverage and rim end up
    // the same size and one index serves both.
    std::vector<std::uint8_t> fill(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        std::copy_n(glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width, glyph.width,
                    fill.begin() + static_cast<ptrdiff_t>(y + pixels) * width + pixels);
    }
    const auto ink = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0.0f;
        }
        return static_cast<float>(fill[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
    };
    // With a rim of 2 the reach is 2.5: ink at distance 1 counts fully, at distance 2 by half, and
    // at the diagonal (2, 2), about 2.83 away, not at all. This rounds the rim's corners although
    // the search window is square.
    const float reach = static_cast<float>(pixels) + 0.5f;
    std::vector<std::uint8_t> rim(fill.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float strongest = 0.0f;
            for (int oy = -pixels; oy <= pixels; ++oy) {
                for (int ox = -pixels; ox <= pixels; ++ox) {
                    const float distance = std::sqrt(static_cast<float>(ox * ox + oy * oy));
                    const float weight = std::clamp(reach - distance, 0.0f, 1.0f);
                    strongest = std::max(strongest, ink(x + ox, y + oy) * weight);
                }
            }
            // Half-covered ink at a stroke's soft edge rings as firmly as its
            // core, so the rim is as wide on every side of a stroke.
            const float solid = std::min(255.0f, 2.0f * strongest);
            rim[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(solid * kRimOpacityPercent / 100.0f));
        }
    }
    glyph.coverage = std::move(fill);
    glyph.rim = std::move(rim);
    glyph.width = width;
    glyph.height = height;
    glyph.left -= pixels;
    glyph.top += pixels;
}

// Fills the glyph from the face at whatever size is set now. False means the face lacks the
// character, or it could not be drawn as 8-bit grey. The rim and the place in the page are not
// reset, so drawing again into the same record has to come before the ring step.
bool renderGlyph(FT_Face face, char32_t code, RenderedGlyph& glyph)
{
    // Index 0 is FreeType's missing-glyph picture; accepting it would put a placeholder box into
    // the font.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) {
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    // The face has a single glyph slot that the next load overwrites, so the picture is copied out
    // here and not kept by pointer.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.code = code;
    glyph.index = index;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Advances come in 64ths of a pixel; adding 32 before the shift rounds to the nearest whole
    // one. An advance of 7.5 pixels is 480, and (480 + 32) >> 6 gives 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    // Rows may be stored wider than the picture, so they are copied one by one, stepping by the
    // pitch and taking only the glyph's width.
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int y = 0; y < glyph.height; ++y) {
        // A negative pitch stores the rows bottom-up.
        const int row = bitmap.pitch < 0 ? glyph.height - 1 - y : y;
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * pitch;
        std::copy(src, src + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
    }
    return true;
}

// Shelf packing, tallest glyphs first; returns the used height or -1 when a
// glyph is wider than the page.
int packShelves(std::vector<RenderedGlyph*>& order, int pageWidth)
{
    int x = kGlyphSpacing / 2;
    int y = kGlyphSpacing / 2;
    int shelfHeight = 0;
    for (RenderedGlyph* glyph : order) {
        // A glyph without a picture takes no room in the page, but it stays in the font for its
        // advance.
        if (glyph->width == 0 || glyph->height == 0) {
            glyph->x = 0;
            glyph->y = 0;
            continue;
        }
        if (glyph->width + kGlyphSpacing > pageWidth) {
            return -1;
        }
        // On a page 64 wide, glyphs 30 wide go to x = 1 and x = 33; the second ends at 63 and its
        // margin just fits. The third would start at 65, so it opens a new shelf below the tallest
        // glyph of this one.
        if (x + glyph->width + kGlyphSpacing / 2 > pageWidth) {
            x = kGlyphSpacing / 2;
            y += shelfHeight + kGlyphSpacing;
            shelfHeight = 0;
        }
        glyph->x = x;
        glyph->y = y;
        x += glyph->width + kGlyphSpacing;
        shelfHeight = std::max(shelfHeight, glyph->height);
    }
    return y + shelfHeight + kGlyphSpacing / 2;
}

// The characters "figures=" narrows: what a count or a percentage is made of.
bool isFigure(char32_t code) { return (code >= U'0' && code <= U'9') || code == U'%'; }

// The name is written between double quotes in the font's info line, so a quote inside it would
// end the value early and is swapped for an apostrophe.
std::string faceLabel(FT_Face face)
{
    std::string name = face->family_name != nullptr ? face->family_name : "Unknown";
    std::replace(name.begin(), name.end(), '"', '\'');
    return name;
}

}  // namespace

// Stops at the first bad line; specs then holds the entries accepted before it, so a caller has to
// look at the result before using them. The error string is written only on failure.
bool parseFontList(std::string_view text, std::vector<FontSpec>& specs, std::string& error)
{
    specs.clear();
    std::set<std::string> names;
    ListLines lines(text);
    std::vector<std::string_view> words;
    while (lines.next(words)) {
        const int lineNumber = lines.lineNumber();
        // Returns false itself, so each check can set the message and leave the function in one
        // statement.
        auto fail = [&](const std::string& why) {
            error = "font list line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (words.size() < 4) {
            return fail("expected <name> <face> <pixel size> <rrggbb>");
        }
        FontSpec spec;
        spec.line = lineNumber;
        spec.name = std::string(words[0]);
        spec.face = std::string(words[1]);
        if (!isSafeRelativePath(spec.name)) {
            return fail("the output name \"" + spec.name + "\" is not a plain relative path");
        }
        if (spec.face.find('/') != std::string::npos || spec.face.find('\\') != std::string::npos) {
            return fail("the face \"" + spec.face + "\" must be a file name in the face folder");
        }
        if (!parseInt(words[2], spec.pixelSize) || spec.pixelSize < 4 || spec.pixelSize > 256) {
            return fail("the pixel size must be a whole number from 4 to 256");
        }
        if (!parseColour(words[3], spec)) {
            return fail("the colour must be six hex digits (rrggbb)");
        }
        bool hasPage = false;
        // Options may come in any order, so rules that involve more than one of them wait until
        // the loop is done. When an option is repeated, the last value stands.
        for (size_t i = 4; i < words.size(); ++i) {
            const std::string_view option = words[i];
            if (option.starts_with("cells=")) {
                if (!parseSize(option.substr(6), spec.cellWidth, spec.cellHeight)) {
                    return fail("cells= wants WxH");
                }
                spec.charMap = true;
            } else if (option.starts_with("page=")) {
                if (!parseSize(option.substr(5), spec.pageWidth, spec.pageHeight)) {
                    return fail("page= wants WxH");
                }
                hasPage = true;
            } else if (option.starts_with("width=")) {
                if (!parseInt(option.substr(6), spec.widthPercent) || spec.widthPercent < 50 ||
                    spec.widthPercent > 100) {
                    return fail("width= wants a whole percentage from 50 to 100");
                }
            } else if (option.starts_with("figures=")) {
                if (!parseInt(option.substr(8), spec.figuresPercent) || spec.figuresPercent < 50 ||
                    spec.figuresPercent > 100) {
                    return fail("figures= wants a whole percentage from 50 to 100");
                }
            } else if (option.starts_with("outline=")) {
                if (!parseInt(option.substr(8), spec.outlinePixels) || spec.outlinePixels < 1 ||
                    spec.outlinePixels > 8) {
                    return fail("outline= wants a whole number of pixels from 1 to 8");
                }
            } else if (option.starts_with("foot=")) {
                if (!parseInt(option.substr(5), spec.footPixels) || spec.footPixels < 1 || spec.footPixels > 16) {
                    return fail("foot= wants a whole number of pixels from 1 to 16");
                }
            } else if (option.starts_with("chars=")) {
                spec.charMapChars = std::string(option.substr(6));
            } else {
                return fail("unknown option \"" + std::string(option) + "\"");
            }
        }
        if (spec.charMap) {
            if (!hasPage || spec.charMapChars.empty()) {
                return fail("a char map needs cells=, page= and chars=");
            }
            if (spec.pageWidth < spec.cellWidth || spec.pageHeight < spec.cellHeight) {
                return fail("the page is smaller than one cell");
            }
            // Cells are counted from the first listed character, which must therefore be the
            // lowest. With 16x16 cells on a 64x64 page there are 16 cells: from '0', the character
            // '9' is number 9 and fits, while 'A' is number 17 and is refused.
            const unsigned first = static_cast<unsigned char>(spec.charMapChars.front());
            const int perRow = spec.pageWidth / spec.cellWidth;
            const int cells = perRow * (spec.pageHeight / spec.cellHeight);
            for (unsigned char c : spec.charMapChars) {
                if (c < first || static_cast<int>(c - first) >= cells) {
                    return fail(std::string("the character '") + static_cast<char>(c) + "' has no cell in the page");
                }
            }
        } else if (hasPage || !spec.charMapChars.empty()) {
            return fail("page= and chars= belong to a char map (cells=)");
        }
        // Two entries with one name would write to the same files, and the later would silently
        // replace the earlier.
        if (!names.insert(spec.name).second) {
            return fail("the output name \"" + spec.name + "\" is listed twice");
        }
        specs.push_back(std::move(spec));
    }
    return true;
}

// Built once on first use and shared afterwards. The list has 95 + 96 + 4 = 195 codes, leaving out
// the control codes between the two ranges, and its order is the order of the glyph lines in the
// font file.
const std::vector<char32_t>& fontCharacterSet()
{
    static const std::vector<char32_t> codes = [] {
        std::vector<char32_t> list;
        for (char32_t c = 0x20; c <= 0x7E; ++c) {
            list.push_back(c);
        }
        for (char32_t c = 0xA0; c <= 0xFF; ++c) {
            list.push_back(c);
        }
        for (char32_t c : {U'\u2013', U'\u2014', U'\u2022', U'\u2026'}) {
            list.push_back(c);
        }
        return list;
    }();
    return codes;
}

// A constructor cannot return a failure, so a null library stands for it; isReady reports it and
// generate refuses to run.
FontGenerator::FontGenerator()
{
    if (FT_Init_FreeType(&_library) != 0) {
        _library = nullptr;
    }
}

FontGenerator::~FontGenerator()
{
    // Closing the library also ends the faces opened from it, so no face may outlive this object.
    // Inside generate the face holder is a local, which keeps to that order.
    if (_library != nullptr) {
        FT_Done_FreeType(_library);
    }
}

bool FontGenerator::openFace(const FontSpec& spec, const std::string& faceDir, FT_Face& face, std::string& error)
{
    const std::string path = (std::filesystem::path(faceDir) / spec.face).string();
    if (FT_New_Face(_library, path.c_str(), 0, &face) != 0) {
        // The caller's holder closes whatever stands here, so a failed open must leave null. If
        // only the sizing below fails, the face stays open and the holder closes it.
        face = nullptr;
        error = "cannot open the face " + path;
        return false;
    }
    // A narrower width than height scales the outlines, the advances and
    // the kerning alike, and the hinter still fits the stems to whole pixels.
    // At 72 dots an inch a point is a pixel; sizes in 64ths of one.
    if (!setFaceWidth(face, spec, spec.widthPercent)) {
        error = "the face " + path + " cannot be set to " + std::to_string(spec.pixelSize) + " pixels";
        return false;
    }
    return true;
}

bool FontGenerator::setFaceWidth(FT_Face face, const FontSpec& spec, int widthPercent)
{
    // A pixel size of 20 gives a height of 1280; at 90 percent the width is 1152, which is 18
    // pixels. The size belongs to the face and lasts until the next call, so it also governs later
    // renders and kerning lookups.
    const FT_F26Dot6 height = static_cast<FT_F26Dot6>(spec.pixelSize) * 64;
    const FT_F26Dot6 width = height * widthPercent / 100;
    return FT_Set_Char_Size(face, width, height, 72, 72) == 0;
}

bool FontGenerator::generate(const FontSpec& spec, const std::string& faceDir, const std::string& outDir,
                             std::string& error)
{
    if (_library == nullptr) {
        error = "FreeType could not be initialised";
        return false;
    }
    // Repeated here because a spec can be filled in without going through parseFontList, and the
    // name becomes part of a path that gets written.
    if (!isSafeRelativePath(spec.name)) {
        error = "the output name \"" + spec.name + "\" is not a plain relative path";
        return false;
    }
    FaceCloser holder;
    if (!openFace(spec, faceDir, holder.face, error)) {
        return false;
    }
    return spec.charMap ? generateCharMap(spec, holder.face, outDir, error)
                        : generateBitmapFont(spec, holder.face, outDir, error);
}

// The rows of the line, from its top, that the letters and figures ink (a
// quarter opaque or more, the rim counted): [first, last).
struct InkRows {
    int first = 0;
    int last = 0;
};

// Expects glyphs that are already ringed and padded, since it reads their final size and top. Row
// y of a glyph lies at base - top + y in the line, which is negative for ink that rises above it.
// Without any letter or figure the result is the empty range 0 to 0.
InkRows letterInkRows(const std::vector<RenderedGlyph>& glyphs, int base)
{
    constexpr int kSeen = 64;
    // Starting from reversed extremes lets the first inked row set both ends, and leaves first
    // above last when nothing was found.
    InkRows rows{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const RenderedGlyph& glyph : glyphs) {
        const char32_t c = glyph.code;
        if (!((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'))) {
            continue;
        }
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const size_t at = static_cast<size_t>(y * glyph.width + x);
                const int ink = glyph.coverage[at];
                const int rim = glyph.rim.empty() ? 0 : glyph.rim[at];
                // Opacity of the ink laid over the rim, in whole numbers: ink 40 with rim 30 gives
                // 40 + 30 * 215 / 255 = 65, which just counts as seen.
                if (ink + rim * (255 - ink) / 255 >= kSeen) {
                    rows.first = std::min(rows.first, base - glyph.top + y);
                    rows.last = std::max(rows.last, base - glyph.top + y + 1);
                    break;
                }
            }
        }
    }
    return rows.first <= rows.last ? rows : InkRows{};
}

bool FontGenerator::generateBitmapFont(const FontSpec& spec, FT_Face face, const std::string& outDir,
                                       std::string& error)
{
    const FT_Size_Metrics& metrics = face->size->metrics;
    // Ascender and line height are rounded up, so a fraction of a pixel never cuts the line short:
    // 1165 / 64 is about 18.2 and becomes 19. They are copied now, because the metrics follow the
    // face when its width changes below.
    int base = static_cast<int>((metrics.ascender + 63) >> 6);
    int lineHeight = static_cast<int>((metrics.height + 63) >> 6);

    std::vector<RenderedGlyph> glyphs;
    for (char32_t code : fontCharacterSet()) {
        RenderedGlyph glyph;
        // A character the face lacks is left out of the font and is no error; only a face with
        // none of them fails below.
        if (renderGlyph(face, code, glyph)) {
            glyphs.push_back(std::move(glyph));
        }
    }
    // Narrower figures: drawn again at their own width; the line's metrics
    // and the kerning stay those of the face's width.
    if (spec.figuresPercent != 100) {
        // The percentages multiply: width 90 with figures 80 draws the digits at 72 percent of the
        // face's own width.
        const int figuresWidth = spec.widthPercent * spec.figuresPercent / 100;
        if (!setFaceWidth(face, spec, figuresWidth)) {
            error = "the face " + spec.face + " cannot be set to figures of " + std::to_string(figuresWidth) + "%";
            return false;
        }
        for (RenderedGlyph& glyph : glyphs) {
            if (isFigure(glyph.code) && !renderGlyph(face, glyph.code, glyph)) {
                error = "the face " + spec.face + " cannot draw its narrower figures";
                return false;
            }
        }
        // The kerning lookups further down use the size set at that moment, so the face must be
        // back at its normal width before them.
        if (!setFaceWidth(face, spec, spec.widthPercent)) {
            error = "the face " + spec.face + " cannot be set back to its width";
            return false;
        }
    }
    if (glyphs.empty()) {
        error = "the face " + spec.face + " has none of the font's characters";
        return false;
    }
    // The order matters. Thickening knows nothing of a rim, so it comes first and the rim then
    // follows the thicker strokes; the clear border comes last so that it lies outside both.
    for (RenderedGlyph& glyph : glyphs) {
        boldenThinStrokes(glyph);
        ringGlyph(glyph, spec.outlinePixels);
        padGlyph(glyph);
    }
    if (spec.footPixels > 0) {
        const InkRows ink = letterInkRows(glyphs, base);
        // Say the line is 24 high, the ink covers rows 3 to 24 and the foot is 5: 5 rows are
        // lacking. The baseline rises by the 3 free rows on top and the line grows by the other 2,
        // to 26; the ink now ends at 21, with 5 clear rows under it.
        const int lacking = ink.last + spec.footPixels - lineHeight;
        if (lacking > 0) {
            const int lift = std::clamp(ink.first, 0, lacking);
            base -= lift;
            lineHeight += lacking - lift;
        }
    }

    // These pointers refer into the glyph vector, so it must not grow or be reordered from here
    // on. Places set through them are the ones the painting and the text file read.
    std::vector<RenderedGlyph*> order;
    for (RenderedGlyph& glyph : glyphs) {
        order.push_back(&glyph);
    }
    std::stable_sort(order.begin(), order.end(), [](const RenderedGlyph* a, const RenderedGlyph* b) {
        if (a->height != b->height) {
            return a->height > b->height;
        }
        // Equal heights are ordered by code, so the packing has one definite order and the same
        // input gives the same page.
        return a->code < b->code;
    });
    // The narrowest square-ish power-of-two page that holds every glyph.
    int pageWidth = 64;
    int pageHeight = 0;
    for (; pageWidth <= kMaxPageSize; pageWidth *= 2) {
        // If a width of 64 needs 150 rows, the height of 256 exceeds the width and 128 is tried;
        // if that needs 70 rows, the page becomes 128 by 128. A glyph too wide for the page
        // returns -1 and also moves on to the next width. The glyphs keep the places of the last
        // call.
        const int used = packShelves(order, pageWidth);
        if (used > 0 && nextPowerOfTwo(used) <= pageWidth) {
            pageHeight = nextPowerOfTwo(used);
            break;
        }
    }
    if (pageHeight == 0) {
        error = "the glyphs of " + spec.name + " do not fit a " + std::to_string(kMaxPageSize) + " pixel page";
        return false;
    }

    // Clear texels carry the colour that borders them, so that filtering
    // blends a glyph's edge towards its own colour: the ink's, or the rim's.
    const bool outlined = spec.outlinePixels > 0;
    RgbaImage page(pageWidth, pageHeight);
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            if (outlined) {
                page.set(x, y, kRimRed, kRimGreen, kRimBlue, 0);
            } else {
                page.set(x, y, spec.red, spec.green, spec.blue, 0);
            }
        }
    }
    for (const RenderedGlyph& glyph : glyphs) {
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const size_t at = static_cast<size_t>(y * glyph.width + x);
                // The page already has the ink's colour everywhere, so a glyph without a rim only
                // needs its opacity written.
                if (glyph.rim.empty()) {
                    page.at(glyph.x + x, glyph.y + y)[3] = glyph.coverage[at];
                    continue;
                }
                // The ink laid over its rim.
                const float ink = static_cast<float>(glyph.coverage[at]) / 255.0f;
                const float rim = static_cast<float>(glyph.rim[at]) / 255.0f * (1.0f - ink);
                const float alpha = ink + rim;
                // Skips a division by zero and leaves the clear texel with the rim colour it was
                // given above.
                if (alpha <= 0.0f) {
                    continue;
                }
                // The page stores colour apart from opacity, so the weighted sum is divided by
                // alpha. Ink 128 over rim 230 gives an alpha of about 0.951, stored as 243, and a
                // red of 255 mixes with the rim's 8 to 138.
                const auto mix = [&](std::uint8_t inkChannel, std::uint8_t rimChannel) {
                    return static_cast<std::uint8_t>(
                        std::lround((static_cast<float>(inkChannel) * ink + static_cast<float>(rimChannel) * rim) /
                                    alpha));
                };
                page.set(glyph.x + x, glyph.y + y, mix(spec.red, kRimRed), mix(spec.green, kRimGreen),
                         mix(spec.blue, kRimBlue), static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
            }
        }
    }

    // The font file names its image without a folder, because the two are written side by side:
    // "fonts/font_kv2_white" refers to "font_kv2_white.png".
    const std::string imageName = std::filesystem::path(spec.name).filename().string() + ".png";
    std::ostringstream fnt;
    fnt << "info face=\"" << faceLabel(face) << "\" size=" << spec.pixelSize
        << " bold=" << ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 1 : 0)
        << " italic=" << ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 1 : 0)
        << " charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kGlyphSpacing << ","
        << kGlyphSpacing << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth << " scaleH=" << pageHeight
        << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << imageName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    // With a base of 19, a glyph whose picture reaches 15 above the baseline gets a yoffset of 4.
    // The offsets already include the growth from thickening, rim and border, while xadvance is
    // still the rendered one.
    for (const RenderedGlyph& glyph : glyphs) {
        // The label measures the glyph's top from the line's top.
        fnt << "char id=" << static_cast<unsigned>(glyph.code) << " x=" << glyph.x << " y=" << glyph.y
            << " width=" << glyph.width << " height=" << glyph.height << " xoffset=" << glyph.left
            << " yoffset=" << (base - glyph.top) << " xadvance=" << glyph.advance << " page=0 chnl=15\n";
    }
    // Collected first, because the count has to stand before the lines themselves.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        for (const RenderedGlyph& first : glyphs) {
            for (const RenderedGlyph& second : glyphs) {
                FT_Vector delta{};
                if (FT_Get_Kerning(face, first.index, second.index, FT_KERNING_DEFAULT, &delta) != 0) {
                    continue;
                }
                // Both signs round alike, with halves going away from zero: 32 gives 1 and -32
                // gives -1. A plain shift would turn -32 into 0 and make kerning lopsided.
                const long amount = delta.x >= 0 ? (delta.x + 32) >> 6 : -((-delta.x + 32) >> 6);
                if (amount != 0) {
                    kernings.push_back("kerning first=" + std::to_string(static_cast<unsigned>(first.code)) +
                                       " second=" + std::to_string(static_cast<unsigned>(second.code)) +
                                       " amount=" + std::to_string(amount) + "\n");
                }
            }
        }
    }
    fnt << "kernings count=" << kernings.size() << "\n";
    for (const std::string& line : kernings) {
        fnt << line;
    }

    const std::string fntPath = (std::filesystem::path(outDir) / (spec.name + ".fnt")).string();
    const std::string pngPath = (std::filesystem::path(outDir) / (spec.name + ".png")).string();
    // The folder comes first and serves both files. The text is written last, so a failed image
    // leaves no new font file that points to it.
    if (!makeParentFolder(fntPath, error) || !writePng(pngPath, page, &error)) {
        return false;
    }
    return writeTextFile(fntPath, fnt.str(), error);
}

// Relies on what parseFontList has checked: the text is not empty, the cell sizes are above zero
// and each character has a cell in the page. Glyphs go in as rendered, without thickening, rim or
// border.
bool FontGenerator::generateCharMap(const FontSpec& spec, FT_Face face, const std::string& outDir, std::string& error)
{
    const unsigned char first = static_cast<unsigned char>(spec.charMapChars.front());
    const int perRow = spec.pageWidth / spec.cellWidth;

    // One baseline for every cell, chosen so that the digits sit centred.
    int digitTop = 0;
    RenderedGlyph zero;
    // The height of '0' stands for all the digits. A face without it falls back to the ascender,
    // rounded up, so the strip can still be laid out.
    if (renderGlyph(face, U'0', zero)) {
        digitTop = zero.top;
    } else {
        digitTop = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    }

    RgbaImage page(spec.pageWidth, spec.pageHeight);
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            page.set(x, y, spec.red, spec.green, spec.blue, 0);
        }
    }
    for (unsigned char c : spec.charMapChars) {
        RenderedGlyph glyph;
        // Unlike in a bitmap font, a missing glyph is an error here, since the list asked for that
        // character by name. Nothing has been written to disk at this point.
        if (!renderGlyph(face, c, glyph)) {
            error = std::string("the face ") + spec.face + " has no glyph for '" + static_cast<char>(c) + "'";
            return false;
        }
        // With characters from '0' and four cells to a row, '6' is cell 6: column 2 of row 1, so
        // in 16x16 cells its corner is at (32, 16).
        const int cell = c - first;
        const int cellX = (cell % perRow) * spec.cellWidth;
        const int cellY = (cell / perRow) * spec.cellHeight;
        // For a cell 32 high and digits 20 high the baseline lies 26 below the cell's top, which
        // leaves 6 rows above the digits and 6 below. Letters with other heights share that
        // baseline and are not centred on their own.
        const int baseline = cellY + (spec.cellHeight + digitTop) / 2;
        // The picture is centred by its width, not by its advance. A glyph larger than the cell
        // starts outside it, and the test in the loop cuts off what sticks out.
        const int originX = cellX + (spec.cellWidth - glyph.width) / 2;
        const int originY = baseline - glyph.top;
        // The label leaves half a texel out at each cell edge; the glyph keeps
        // one pixel clear of it so neighbours never show.
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const int px = originX + x;
                const int py = originY + y;
                // A 16 pixel cell at 0 keeps columns and rows 1 to 14. This also holds every write
                // inside the page, since the cell itself lies within it.
                if (px <= cellX || px >= cellX + spec.cellWidth - 1 || py <= cellY ||
                    py >= cellY + spec.cellHeight - 1) {
                    continue;
                }
                page.at(px, py)[3] = glyph.coverage[static_cast<size_t>(y * glyph.width + x)];
            }
        }
    }
    const std::string pngPath = (std::filesystem::path(outDir) / (spec.name + ".png")).string();
    return makeParentFolder(pngPath, error) && writePng(pngPath, page, &error);
}

}  // namespace sgtool
