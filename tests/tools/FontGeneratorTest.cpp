/*
 * Tests the font generator from the list that describes the fonts to the files it writes.
 * specFromLine turns one list line into a FontSpec, generate makes a .fnt description and a .png
 * page from it, and parseFnt and readPng read both back, so the checks look at the files and not
 * at the generator's inner state. Many tests write two fonts that differ in one option and compare
 * them glyph by glyph, which shows what the option changes and what it must leave alone. A
 * character map is the exception: it has a page and no .fnt. Tests that draw need the DejaVu faces
 * installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "SGToolImage.h"
#include "fontgen/FontGenerator.h"
#include "support/SGTestWants.h"

namespace {

namespace fs = std::filesystem;

using sgtooltest::scratchFolder;
using sgtooltest::readFile;

const char* kFaceDir = "/usr/share/fonts/truetype/dejavu";

// Reads one key of a line the way the engine's font reader does: the value
// runs from the key's first occurrence to the next space.
bool readKey(const std::string& line, const std::string& key, long& value)
{
    // The first match counts even inside a longer key: "W=" would be found in "scaleW=". Callers
    // therefore pass keys that match nothing earlier in their line.
    const size_t at = line.find(key);
    if (at == std::string::npos) {
        return false;
    }
    const size_t end = line.find(' ', at);
    // In "char id=65 x=10 y=4" the key "x=" is found at 11 and the next space at 15, so 15 - 11 -
    // 2 = 2 characters are taken: "10". The last key of a line has no space after it and takes the
    // rest.
    const std::string text = line.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    char* stop = nullptr;
    value = std::strtol(text.c_str(), &stop, 10);
    // Refuses a value without digits, where strtol does not move, and one with something after the
    // number, such as "12px". value has been overwritten by then; only a missing key leaves it as
    // it was.
    return stop != text.c_str() && *stop == '\0';
}

// One char line: x, y, width and height are the picture's rectangle in the page, xoffset and
// yoffset its place in the line, with yoffset counted down from the line's top, and xadvance the
// step to the next character.
struct Glyph {
    long x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

struct ParsedFont {
    std::vector<std::string> lines;
    long lineHeight = 0;
    long scaleW = 0;
    long scaleH = 0;
    std::string pageFile;
    // The counts start at -1 so that a missing line differs from a count of 0. A font without
    // kerning must still say "kernings count=0".
    long charsCount = -1;
    long kerningsCount = -1;
    // Keyed by character code, so glyphs.at('A') finds id 65 and at() throws for a character the
    // font lacks.
    std::map<long, Glyph> glyphs;
    std::map<std::pair<long, long>, long> kernings;
};

// Sorts the lines by how they begin and passes over the others; lines keeps them all, so that a
// test can check their order. Bad glyph and kerning lines are recorded as test failures, and the
// parsing goes on.
ParsedFont parseFnt(const std::string& text)
{
    ParsedFont font;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        font.lines.push_back(line);
        // rfind with position 0 can match only at the start of the line, which makes it a
        // starts-with test.
        if (line.rfind("common lineHeight", 0) == 0) {
            readKey(line, "lineHeight=", font.lineHeight);
            readKey(line, "scaleW=", font.scaleW);
            readKey(line, "scaleH=", font.scaleH);
        } else if (line.rfind("page id", 0) == 0) {
            const size_t q1 = line.find('"');
            const size_t q2 = line.find('"', q1 + 1);
            // With no quote in the line q1 + 1 wraps round to 0 and the second search fails as
            // well, so pageFile stays empty.
            if (q1 != std::string::npos && q2 != std::string::npos) {
                font.pageFile = line.substr(q1 + 1, q2 - q1 - 1);
            }
        } else if (line.rfind("chars c", 0) == 0) {
            readKey(line, "count=", font.charsCount);
        } else if (line.rfind("char ", 0) == 0) {
            long id = -1;
            Glyph g;
            // The && stops at the first key that is missing or malformed; the keys after it keep
            // their zeros, and the whole line is printed.
            EXPECT_TRUE(readKey(line, "id=", id) && readKey(line, "x=", g.x) && readKey(line, "y=", g.y) &&
                        readKey(line, "width=", g.width) && readKey(line, "height=", g.height) &&
                        readKey(line, "xoffset=", g.xoffset) && readKey(line, "yoffset=", g.yoffset) &&
                        readKey(line, "xadvance=", g.xadvance))
                << line;
            // emplace does not replace an entry, so for an id listed twice the first glyph stays
            // and second is false.
            EXPECT_TRUE(font.glyphs.emplace(id, g).second) << "glyph " << id << " listed twice";
        } else if (line.rfind("kernings count", 0) == 0) {
            readKey(line, "count=", font.kerningsCount);
        } else if (line.rfind("kerning first", 0) == 0) {
            long first = 0, second = 0, amount = 0;
            EXPECT_TRUE(readKey(line, "first=", first) && readKey(line, "second=", second) &&
                        readKey(line, "amount=", amount))
                << line;
            // A pair listed twice takes one place in the map, so kernings.size() would fall below
            // the written count, which the basic test compares.
            font.kernings[{first, second}] = amount;
        }
    }
    return font;
}

// For a line that ought to parse. A failure is recorded here with the parser's message, and the
// caller goes on with a default FontSpec, because front() on an empty vector is undefined.
sgtool::FontSpec specFromLine(const std::string& line)
{
    std::vector<sgtool::FontSpec> specs;
    std::string error;
    EXPECT_TRUE(sgtool::parseFontList(line, specs, error)) << error;
    return specs.empty() ? sgtool::FontSpec{} : specs.front();
}

TEST(FontListTest, ReadsEntriesAndSkipsCommentsAndBlankLines)
{
    // The text mixes what a list may hold: a comment, an empty line, runs of spaces, a Windows
    // line end, and a last line without any line end.
    const std::string text =
        "# a comment\n"
        "\n"
        "fonts/body   DejaVuSans.ttf  17  8cc8ff\r\n"
        "fps_images DejaVuSansMono-Bold.ttf 19 ffffff cells=12x32 page=256x32 chars=./0123456789";
    std::vector<sgtool::FontSpec> specs;
    std::string error;
    ASSERT_TRUE(sgtool::parseFontList(text, specs, error)) << error;
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(specs[0].name, "fonts/body");
    EXPECT_EQ(specs[0].face, "DejaVuSans.ttf");
    EXPECT_EQ(specs[0].pixelSize, 17);
    // The colour is read as three pairs of hex digits: 8cc8ff gives 8c, c8 and ff.
    EXPECT_EQ(specs[0].red, 0x8c);
    EXPECT_EQ(specs[0].green, 0xc8);
    EXPECT_EQ(specs[0].blue, 0xff);
    EXPECT_FALSE(specs[0].charMap);
    // The comment and the empty line are counted, so the number is the one an editor shows.
    EXPECT_EQ(specs[0].line, 3);
    EXPECT_TRUE(specs[1].charMap);
    EXPECT_EQ(specs[1].cellWidth, 12);
    EXPECT_EQ(specs[1].cellHeight, 32);
    EXPECT_EQ(specs[1].pageWidth, 256);
    EXPECT_EQ(specs[1].pageHeight, 32);
    EXPECT_EQ(specs[1].charMapChars, "./0123456789");
    // Without the option the width is the full 100 percent; the figures have the same default.
    EXPECT_EQ(specs[0].widthPercent, 100);
    EXPECT_EQ(specFromLine("fonts/narrow DejaVuSans-Bold.ttf 24 ffffff width=85").widthPercent, 85);
    EXPECT_EQ(specs[0].figuresPercent, 100);
    EXPECT_EQ(specFromLine("fonts/narrow DejaVuSans.ttf 17 ffffff figures=85").figuresPercent, 85);
}

TEST(FontListTest, RefusesMalformedEntriesNamingTheLine)
{
    const struct {
        const char* text;
        const char* expected;  // part of the message
    } cases[] = {
        {"fonts/a DejaVuSans.ttf 17", "expected"},
        {"fonts/a DejaVuSans.ttf big ffffff", "pixel size"},
        {"fonts/a DejaVuSans.ttf 2 ffffff", "pixel size"},
        {"fonts/a DejaVuSans.ttf 17 fffff", "colour"},
        {"fonts/a DejaVuSans.ttf 17 gggggg", "colour"},
        {"../a DejaVuSans.ttf 17 ffffff", "relative path"},
        {"/tmp/a DejaVuSans.ttf 17 ffffff", "relative path"},
        {"fonts//a DejaVuSans.ttf 17 ffffff", "relative path"},
        {"fonts/a ../DejaVuSans.ttf 17 ffffff", "face"},
        {"fonts/a DejaVuSans.ttf 17 ffffff bold", "unknown option"},
        {"fonts/a DejaVuSans.ttf 17 ffffff page=64x64", "char map"},
        {"fonts/a DejaVuSans.ttf 17 ffffff width=49", "width="},
        {"fonts/a DejaVuSans.ttf 17 ffffff width=101", "width="},
        {"fonts/a DejaVuSans.ttf 17 ffffff width=85%", "width="},
        {"fonts/a DejaVuSans.ttf 17 ffffff figures=49", "figures="},
        {"fonts/a DejaVuSans.ttf 17 ffffff figures=101", "figures="},
        {"fonts/a DejaVuSans.ttf 17 ffffff outline=0", "outline="},
        {"fonts/a DejaVuSans.ttf 17 ffffff outline=9", "outline="},
        {"fonts/a DejaVuSans.ttf 17 ffffff outline=2px", "outline="},
        {"fonts/a DejaVuSans.ttf 17 ffffff foot=0", "foot="},
        {"fonts/a DejaVuSans.ttf 17 ffffff foot=17", "foot="},
        {"fonts/a DejaVuSans.ttf 17 ffffff foot=3px", "foot="},
        {"m DejaVuSans.ttf 17 ffffff cells=12x32 chars=01", "needs"},
        {"m DejaVuSans.ttf 17 ffffff cells=12x32 page=8x8 chars=01", "smaller"},
        {"m DejaVuSans.ttf 17 ffffff cells=12x32 page=24x32 chars=012", "has no cell"},
        {"m DejaVuSans.ttf 17 ffffff cells=12x32 page=24x32 chars=10", "has no cell"},
        {"fonts/a DejaVuSans.ttf 17 ffffff\n# note\nfonts/a DejaVuSans.ttf 18 ffffff", "line 3"},
    };
    for (const auto& c : cases) {
        std::vector<sgtool::FontSpec> specs;
        std::string error;
        EXPECT_FALSE(sgtool::parseFontList(c.text, specs, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(FontCharacterSetTest, HoldsPrintableAsciiLatin1AndTypographicMarks)
{
    const std::vector<char32_t>& codes = sgtool::fontCharacterSet();
    // 95 codes from space to tilde, 96 from U+00A0 to U+00FF, and the four marks U+2013, U+2014,
    // U+2022 and U+2026.
    EXPECT_EQ(codes.size(), 95u + 96u + 4u);
    for (char32_t c : {U' ', U'A', U'~', U'\u00a0', U'\u00e9', U'\u00ff', U'\u2013', U'\u2014', U'\u2022', U'\u2026'}) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), c), codes.end()) << static_cast<unsigned>(c);
    }
    // Control codes from both gaps: below the space, and from U+007F up to U+009F.
    for (char32_t c : {U'\t', U'\n', U'\x7f', U'\u0080', U'\u009f'}) {
        EXPECT_EQ(std::find(codes.begin(), codes.end(), c), codes.end()) << static_cast<unsigned>(c);
    }
}

class FontGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(fs::path(kFaceDir) / "DejaVuSans.ttf")) {
            SG_SKIP_FOR_WANT_OF("the DejaVu faces (fonts-dejavu-core) are not installed");
        }
        // A fatal failure in SetUp keeps the test's body from running, so no test calls generate
        // on a generator that is not ready.
        ASSERT_TRUE(generator.isReady());
    }

    // googletest builds a new fixture for each test, so no generator is carried from one test to
    // another.
    sgtool::FontGenerator generator;
};

TEST_F(FontGeneratorTest, WritesAFontWhoseGlyphsLieInsideThePageAndHaveInk)
{
    const fs::path out = scratchFolder("font_basic");
    const sgtool::FontSpec spec = specFromLine("fonts/test_body DejaVuSans.ttf 17 ff8000");
    std::string error;
    ASSERT_TRUE(generator.generate(spec, kFaceDir, out.string(), error)) << error;

    const ParsedFont font = parseFnt(readFile(out / "fonts/test_body.fnt"));
    // Fatal, because the next checks index the first lines directly.
    ASSERT_GE(font.lines.size(), 5u);
    // The space after 17 belongs to the check: without it a size of 170 would match too.
    EXPECT_EQ(font.lines[0].rfind("info face=\"DejaVu Sans\" size=17 ", 0), 0u) << font.lines[0];
    EXPECT_EQ(font.lines[1].rfind("common lineHeight=", 0), 0u);
    EXPECT_EQ(font.lines[2].rfind("page id=0 file=", 0), 0u);
    EXPECT_EQ(font.lines[3].rfind("chars count=", 0), 0u);
    // The page is named without its folder, although the font's name is fonts/test_body; both
    // files lie side by side.
    EXPECT_EQ(font.pageFile, "test_body.png");
    EXPECT_GT(font.lineHeight, 17);
    EXPECT_EQ(font.charsCount, static_cast<long>(font.glyphs.size()));
    EXPECT_EQ(font.glyphs.size(), sgtool::fontCharacterSet().size());
    EXPECT_EQ(font.kerningsCount, static_cast<long>(font.kernings.size()));

    sgtool::RgbaImage page;
    ASSERT_TRUE(sgtool::readPng((out / "fonts/test_body.png").string(), page, &error)) << error;
    EXPECT_EQ(page.width, font.scaleW);
    EXPECT_EQ(page.height, font.scaleH);
    // A power of two has a single bit set, so 256 & 255 is 0, while 192 & 191 leaves 128.
    EXPECT_EQ(page.width & (page.width - 1), 0) << "page sizes are powers of two";
    EXPECT_EQ(page.height & (page.height - 1), 0);

    // One flag for each texel, row by row. Filling it finds glyphs that overlap; afterwards it
    // tells which texels belong to no glyph and must be clear.
    std::vector<bool> covered(static_cast<size_t>(page.width * page.height), false);
    for (const auto& [id, g] : font.glyphs) {
        EXPECT_GE(g.x, 0) << id;
        EXPECT_GE(g.y, 0) << id;
        EXPECT_LE(g.x + g.width, page.width) << id;
        EXPECT_LE(g.y + g.height, page.height) << id;
        EXPECT_GT(g.xadvance, 0) << id;
        // Allows a picture to reach two pixels below the line.
        EXPECT_LE(g.yoffset + g.height, font.lineHeight + 2) << id;
        // A failed EXPECT does not end the test, so the loops also stop at the page's right and
        // bottom edge, or a glyph that reaches past it would index beyond covered.
        for (long y = g.y; y < g.y + g.height && y < page.height; ++y) {
            for (long x = g.x; x < g.x + g.width && x < page.width; ++x) {
                const size_t index = static_cast<size_t>(y * page.width + x);
                EXPECT_FALSE(covered[index]) << "glyph " << id << " overlaps another at " << x << "," << y;
                covered[index] = true;
            }
        }
    }
    // Visible glyphs carry ink in their box; nothing is drawn outside boxes,
    // and every pixel has the font's colour.
    for (long id : {long{'A'}, long{'g'}, long{'0'}, 0xe9L, 0x2014L}) {
        const Glyph& g = font.glyphs.at(id);
        ASSERT_GT(g.width * g.height, 0) << id;
        int ink = 0;
        for (long y = g.y; y < g.y + g.height; ++y) {
            for (long x = g.x; x < g.x + g.width; ++x) {
                // The fourth byte is the alpha; only texels more than half opaque count as ink, so
                // a faint smear does not pass for a letter.
                ink += page.at(static_cast<int>(x), static_cast<int>(y))[3] > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "glyph " << id << " is empty";
    }
    // A space has no picture but still moves the pen on.
    EXPECT_EQ(font.glyphs.at(' ').width, 0);
    EXPECT_GT(font.glyphs.at(' ').xadvance, 0);
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            // The colour is checked on clear texels too. Filtering blends neighbours, and another
            // colour under a clear texel would show as a fringe round the letters.
            const std::uint8_t* p = page.at(x, y);
            ASSERT_EQ(p[0], 0xff);
            ASSERT_EQ(p[1], 0x80);
            ASSERT_EQ(p[2], 0x00);
            if (!covered[static_cast<size_t>(y * page.width + x)]) {
                ASSERT_EQ(p[3], 0) << "ink outside every glyph at " << x << "," << y;
            }
        }
    }

    // The face's kerning reaches the file: A then V moves closer.
    ASSERT_TRUE(font.kernings.count({'A', 'V'}));
    EXPECT_LT(font.kernings.at({'A', 'V'}), 0);
    // A pair with 0 would have no effect, and a pair with a character the font lacks could never
    // be used.
    for (const auto& [pair, amount] : font.kernings) {
        EXPECT_NE(amount, 0);
        EXPECT_TRUE(font.glyphs.count(pair.first) && font.glyphs.count(pair.second));
    }
}

// Every glyph's picture keeps a clear texel on each side inside its own
// rect, so a filtered, scaled glyph never loses its outer strokes at the
// rect's edge; a glyph of one thin stroke (the hyphen, the dot, the I of a
// narrow face) is at least three texels thick across it.
TEST_F(FontGeneratorTest, GlyphsKeepAClearBorderAndThinStrokesAreBolder)
{
    const fs::path out = scratchFolder("font_border");
    std::string error;
    ASSERT_TRUE(generator.generate(specFromLine("fonts/test_narrow DejaVuSansCondensed.ttf 16 ffffff width=70"),
                                   kFaceDir, out.string(), error))
        << error;
    const ParsedFont font = parseFnt(readFile(out / "fonts/test_narrow.fnt"));
    sgtool::RgbaImage page;
    ASSERT_TRUE(sgtool::readPng((out / "fonts/test_narrow.png").string(), page, &error)) << error;
    const auto alpha = [&page](long x, long y) { return page.at(static_cast<int>(x), static_cast<int>(y))[3]; };
    for (const auto& [id, g] : font.glyphs) {
        // Characters without a picture, such as the space, have no border to check.
        if (g.width == 0 || g.height == 0) {
            continue;
        }
        // Two clear columns and one with ink need a width of 3, and the same holds for the rows.
        ASSERT_GE(g.width, 3) << id;
        ASSERT_GE(g.height, 3) << id;
        for (long x = g.x; x < g.x + g.width; ++x) {
            EXPECT_EQ(alpha(x, g.y), 0) << "glyph " << id << "'s top row";
            EXPECT_EQ(alpha(x, g.y + g.height - 1), 0) << "glyph " << id << "'s bottom row";
        }
        for (long y = g.y; y < g.y + g.height; ++y) {
            EXPECT_EQ(alpha(g.x, y), 0) << "glyph " << id << "'s left column";
            EXPECT_EQ(alpha(g.x + g.width - 1, y), 0) << "glyph " << id << "'s right column";
        }
    }
    struct Thin {
        long id;
        bool across;  // the stroke is thin across the glyph (a hyphen), else up it (an I)
    };
    for (const Thin& thin : {Thin{'-', true}, Thin{0xb7, true}, Thin{'I', false}, Thin{0xce, false}}) {
        const Glyph& g = font.glyphs.at(thin.id);
        int thickest = 0;
        for (long a = 0; a < (thin.across ? g.width : g.height); ++a) {
            int strong = 0;
            for (long b = 0; b < (thin.across ? g.height : g.width); ++b) {
                const long x = g.x + (thin.across ? a : b);
                const long y = g.y + (thin.across ? b : a);
                // 40 of 255 is a low bar on purpose of the count: the soft texels at a stroke's
                // edge belong to its thickness.
                strong += alpha(x, y) >= 40 ? 1 : 0;
            }
            // The thickest place decides, because the clear border and the stroke's ends give
            // lines with little or no ink.
            thickest = std::max(thickest, strong);
        }
        EXPECT_GE(thickest, 3) << "glyph " << thin.id;
    }
}

TEST_F(FontGeneratorTest, SameListGivesByteIdenticalOutput)
{
    const fs::path first = scratchFolder("font_repeat_1");
    const fs::path second = scratchFolder("font_repeat_2");
    const sgtool::FontSpec spec = specFromLine("fonts/title DejaVuSans-Bold.ttf 24 f4ecd8");
    std::string error;
    ASSERT_TRUE(generator.generate(spec, kFaceDir, first.string(), error)) << error;
    ASSERT_TRUE(generator.generate(spec, kFaceDir, second.string(), error)) << error;
    // A second generator instance, as a later build would have.
    sgtool::FontGenerator again;
    // Writes over the files in second, so the comparison below sets this instance's files against
    // those of the fixture's generator.
    ASSERT_TRUE(again.generate(spec, kFaceDir, second.string(), error)) << error;
    for (const char* file : {"fonts/title.fnt", "fonts/title.png"}) {
        const std::string a = readFile(first / file);
        // Two empty files would be equal as well, so one of them must be shown to hold something.
        ASSERT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, readFile(second / file)) << file;
    }
}

// Sum of the advances and kerning of a line of text, as a label lays it out.
long textWidth(const ParsedFont& font, const std::string& text)
{
    long width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The char itself is the key, so the text has to be ASCII; at() throws for a character
        // without a glyph.
        width += font.glyphs.at(text[i]).xadvance;
        if (i > 0) {
            // A pair is looked up as previous and current character: "AV" is the advance of A,
            // plus that of V, plus the amount for {A, V}. A pair that is not listed adds 0.
            const auto kern = font.kernings.find({text[i - 1], text[i]});
            width += kern != font.kernings.end() ? kern->second : 0;
        }
    }
    return width;
}

TEST_F(FontGeneratorTest, ANarrowerWidthKeepsTheHeightAndShortensTheLine)
{
    const fs::path out = scratchFolder("font_narrow");
    std::string error;
    ASSERT_TRUE(generator.generate(specFromLine("fonts/full DejaVuSans-Bold.ttf 24 ffffff"), kFaceDir, out.string(),
                                   error))
        << error;
    ASSERT_TRUE(generator.generate(specFromLine("fonts/narrow DejaVuSans-Bold.ttf 24 ffffff width=75"), kFaceDir,
                                   out.string(), error))
        << error;
    const ParsedFont full = parseFnt(readFile(out / "fonts/full.fnt"));
    const ParsedFont narrow = parseFnt(readFile(out / "fonts/narrow.fnt"));
    EXPECT_EQ(narrow.lineHeight, full.lineHeight);
    EXPECT_EQ(narrow.glyphs.size(), full.glyphs.size());
    const std::string line = "Pick the component you wish to upgrade: AVATAR 12/12";
    // width=75 should bring the line to about 0.75 of its length. Advances are whole pixels, so
    // rounding at each letter shifts the sum, and the bounds leave a tenth on either side.
    const double ratio = static_cast<double>(textWidth(narrow, line)) / static_cast<double>(textWidth(full, line));
    EXPECT_GT(ratio, 0.65) << textWidth(narrow, line) << " against " << textWidth(full, line);
    EXPECT_LT(ratio, 0.85) << textWidth(narrow, line) << " against " << textWidth(full, line);
    for (long id : {long{'H'}, long{'g'}, long{'0'}}) {
        // Letters as tall, on the same baseline, drawn narrower.
        EXPECT_NEAR(narrow.glyphs.at(id).height, full.glyphs.at(id).height, 1) << id;
        // One pixel of play for a height or an offset, but the width must really shrink.
        EXPECT_NEAR(narrow.glyphs.at(id).yoffset, full.glyphs.at(id).yoffset, 1) << id;
        EXPECT_LT(narrow.glyphs.at(id).width, full.glyphs.at(id).width) << id;
    }
    ASSERT_TRUE(narrow.kernings.count({'A', 'V'}));
    EXPECT_LT(narrow.kernings.at({'A', 'V'}), 0);
    // Kerning is negative here, so "greater or equal" means that the narrow face pulls the pair
    // together by no more than the full one does.
    EXPECT_GE(narrow.kernings.at({'A', 'V'}), full.kernings.at({'A', 'V'}));
}

TEST_F(FontGeneratorTest, NarrowerFiguresLeaveTheLettersAndTheLineAsTheyWere)
{
    const fs::path out = scratchFolder("font_figures");
    std::string error;
    ASSERT_TRUE(generator.generate(specFromLine("fonts/full DejaVuSans.ttf 17 ffffff"), kFaceDir, out.string(), error))
        << error;
    ASSERT_TRUE(generator.generate(specFromLine("fonts/figures DejaVuSans.ttf 17 ffffff figures=85"), kFaceDir,
                                   out.string(), error))
        << error;
    const ParsedFont full = parseFnt(readFile(out / "fonts/full.fnt"));
    const ParsedFont figures = parseFnt(readFile(out / "fonts/figures.fnt"));
    EXPECT_EQ(figures.lineHeight, full.lineHeight);
    // Made up of figures and the percent sign alone, which the option also narrows.
    EXPECT_LT(textWidth(figures, "1800%"), textWidth(full, "1800%"));
    // Letters, brackets and the space must be untouched, so the two widths are equal to the pixel.
    EXPECT_EQ(textWidth(figures, "Officers (Crew)"), textWidth(full, "Officers (Crew)"));
    for (long id : {long{'0'}, long{'8'}, long{'%'}}) {
        // As tall, on the same baseline, drawn narrower.
        EXPECT_EQ(figures.glyphs.at(id).height, full.glyphs.at(id).height) << id;
        // Exact, unlike the check for width=, which allows a pixel: here the height and baseline
        // of a figure may not move at all.
        EXPECT_EQ(figures.glyphs.at(id).yoffset, full.glyphs.at(id).yoffset) << id;
        EXPECT_LT(figures.glyphs.at(id).xadvance, full.glyphs.at(id).xadvance) << id;
    }
}

// An outlined face rings each glyph with a dark rim: the texels beside a
// stroke are dark and nearly opaque, the stroke keeps the face's colour, and
// the line is laid out as the plain face lays it: the same advances,
// kerning and line height, each picture grown by the rim on every side.
TEST_F(FontGeneratorTest, AnOutlinedFaceRingsItsStrokesAndKeepsItsLine)
{
    const fs::path out = scratchFolder("font_outline");
    std::string error;
    // Both fonts carry width=85, so the outline is the only difference between them.
    ASSERT_TRUE(generator.generate(specFromLine("fonts/plain DejaVuSansCondensed-Bold.ttf 24 f4ecd8 width=85"),
                                   kFaceDir, out.string(), error))
        << error;
    ASSERT_TRUE(generator.generate(
        specFromLine("fonts/ringed DejaVuSansCondensed-Bold.ttf 24 f4ecd8 width=85 outline=2"), kFaceDir,
        out.string(), error))
        << error;
    const ParsedFont plain = parseFnt(readFile(out / "fonts/plain.fnt"));
    const ParsedFont ringed = parseFnt(readFile(out / "fonts/ringed.fnt"));
    EXPECT_EQ(ringed.lineHeight, plain.lineHeight);
    EXPECT_EQ(ringed.kernings, plain.kernings);
    ASSERT_EQ(ringed.glyphs.size(), plain.glyphs.size());
    for (const auto& [id, g] : plain.glyphs) {
        const Glyph& r = ringed.glyphs.at(id);
        EXPECT_EQ(r.xadvance, g.xadvance) << id;
        // A glyph without a picture has no stroke to ring; its advance has been compared already.
        if (g.width == 0) {
            continue;
        }
        // outline=2 adds two texels on each side, so the width grows by 4 and the offset falls by
        // 2. A picture at offset 1 and 5 wide becomes one at -1 and 9 wide, and its stroke still
        // begins at -1 + 2 = 1.
        EXPECT_EQ(r.width, g.width + 4) << id;
        EXPECT_EQ(r.height, g.height + 4) << id;
        EXPECT_EQ(r.xoffset, g.xoffset - 2) << id;
        EXPECT_EQ(r.yoffset, g.yoffset - 2) << id;
    }
    sgtool::RgbaImage page;
    ASSERT_TRUE(sgtool::readPng((out / "fonts/ringed.png").string(), page, &error)) << error;
    // Along the middle row of an I: clear at the picture's edges, and
    // between them the dark rim, the stroke in the face's colour and the rim
    // again (the rim's outer edge and the stroke's soft edge between).
    const Glyph& i = ringed.glyphs.at('I');
    const int row = static_cast<int>(i.y + i.height / 2);
    std::string seen;
    for (long x = i.x; x < i.x + i.width; ++x) {
        const std::uint8_t* texel = page.at(static_cast<int>(x), row);
        // Sorts a texel by alpha and colour: '.' is nearly clear, 'r' dark and nearly opaque, 'I'
        // close to the face's f4ecd8 (244, 236, 216), and '~' whatever lies between. The order
        // matters, since alpha is asked first and a clear texel's colour says nothing.
        const char kind = texel[3] < 40                                     ? '.'
                          : texel[3] >= 200 && texel[0] < 60 && texel[2] < 70 ? 'r'
                          : texel[3] >= 240 && texel[0] > 220 && texel[1] > 210 && texel[2] > 190 ? 'I'
                                                                                                 : '~';
        // Only a change of kind is noted, so the row becomes a short pattern such as ".~r~I~r~."
        // whatever the thickness of the rim and the stroke.
        if (seen.empty() || seen.back() != kind) {
            seen += kind;
        }
    }
    // Fatal, because the position checks below compare with the place of the I, which must exist.
    ASSERT_NE(seen.find('I'), std::string::npos) << seen;
    EXPECT_EQ(seen.front(), '.') << seen;
    EXPECT_EQ(seen.back(), '.') << seen;
    // If there were no rim, find would give npos, the largest value, and the check would fail.
    EXPECT_LT(seen.find('r'), seen.find('I')) << seen;
    EXPECT_GT(seen.rfind('r'), seen.rfind('I')) << seen;
}

// A face with a foot keeps its letters clear of the line's foot, descenders
// and rim too: they rise into the room above them, and the line grows by
// what that room lacks. The pictures, advances and kerning stay the face's.
TEST_F(FontGeneratorTest, AFootLeavesTheLettersClearOfTheLinesFoot)
{
    // grows tells whether the line must get taller: the first face has enough free rows above its
    // letters to lift them, the second has not.
    const struct {
        const char* name;
        const char* face;
        bool grows;
    } cases[] = {
        {"room enough above the letters", "DejaVuSansCondensed-Bold.ttf 24 f4ecd8 width=85 outline=1", false},
        {"too little room above the letters", "DejaVuSansCondensed-Bold.ttf 18 f4ecd8 width=55 outline=1", true},
    };
    const fs::path out = scratchFolder("font_foot");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(generator.generate(specFromLine(std::string("fonts/plain ") + c.face), kFaceDir, out.string(),
                                       error))
            << error;
        ASSERT_TRUE(generator.generate(specFromLine(std::string("fonts/footed ") + c.face + " foot=3"), kFaceDir,
                                       out.string(), error))
            << error;
        const ParsedFont plain = parseFnt(readFile(out / "fonts/plain.fnt"));
        const ParsedFont footed = parseFnt(readFile(out / "fonts/footed.fnt"));
        sgtool::RgbaImage page;
        ASSERT_TRUE(sgtool::readPng((out / "fonts/footed.png").string(), page, &error)) << error;
        // The rows of the line the letters and figures ink a quarter or more.
        long first = footed.lineHeight;
        // first starts at the line's height and last at 0, so the first inked row that is found
        // replaces both.
        long last = 0;
        for (const char* set : {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"}) {
            for (const char* p = set; *p != '\0'; ++p) {
                const Glyph& g = footed.glyphs.at(*p);
                for (long y = 0; y < g.height; ++y) {
                    for (long x = 0; x < g.width; ++x) {
                        // 64 is a quarter of the alpha's range. yoffset + y turns a row of the
                        // picture into a row of the line, and last is kept one past the lowest
                        // inked row.
                        if (page.at(static_cast<int>(g.x + x), static_cast<int>(g.y + y))[3] >= 64) {
                            first = std::min(first, g.yoffset + y);
                            last = std::max(last, g.yoffset + y + 1);
                            // One such texel is enough for the row, so the rest of it is skipped.
                            break;
                        }
                    }
                }
            }
        }
        // last is also the number of rows down to the lowest ink. In a line of 22 rows it may be
        // 19 at most, which leaves rows 19, 20 and 21 clear.
        EXPECT_LE(last + 3, footed.lineHeight) << "3 pixels clear under the lowest ink";
        // Compares two truth values, so a line that grows without need fails just like one that
        // does not grow when it must.
        EXPECT_EQ(footed.lineHeight > plain.lineHeight, c.grows);
        if (c.grows) {
            EXPECT_EQ(first, 0) << "the letters rose as far as the line let them first";
        }
        EXPECT_EQ(footed.kernings, plain.kernings);
        ASSERT_EQ(footed.glyphs.size(), plain.glyphs.size());
        // Offsets count down from the top, so a letter that rises has a smaller one. The H gives
        // the lift, and the loop below holds all other glyphs to it.
        const long lift = plain.glyphs.at('H').yoffset - footed.glyphs.at('H').yoffset;
        EXPECT_GT(lift, 0);
        for (const auto& [id, g] : plain.glyphs) {
            const Glyph& f = footed.glyphs.at(id);
            EXPECT_EQ(f.width, g.width) << id;
            EXPECT_EQ(f.height, g.height) << id;
            EXPECT_EQ(f.xoffset, g.xoffset) << id;
            EXPECT_EQ(f.xadvance, g.xadvance) << id;
            EXPECT_EQ(f.yoffset, g.yoffset - lift) << id << ": every glyph rises alike";
        }
    }
}

TEST_F(FontGeneratorTest, FaceWithoutKerningWritesAnEmptyKerningBlock)
{
    const fs::path out = scratchFolder("font_mono");
    std::string error;
    ASSERT_TRUE(generator.generate(specFromLine("mono DejaVuSansMono.ttf 14 ffffff"), kFaceDir, out.string(), error))
        << error;
    const ParsedFont font = parseFnt(readFile(out / "mono.fnt"));
    // 0 and not -1: the count line is there even with no pairs to follow.
    EXPECT_EQ(font.kerningsCount, 0);
    EXPECT_TRUE(font.kernings.empty());
    // In a face of fixed width the narrow i and the wide W take the same step.
    EXPECT_EQ(font.glyphs.at('i').xadvance, font.glyphs.at('W').xadvance);
}

TEST_F(FontGeneratorTest, MissingFaceIsAnErrorAndWritesNothing)
{
    const fs::path out = scratchFolder("font_missing");
    std::string error;
    EXPECT_FALSE(generator.generate(specFromLine("fonts/x NoSuchFace.ttf 17 ffffff"), kFaceDir, out.string(), error));
    // The message must name the face, so that a wrong entry in a long list can be found.
    EXPECT_NE(error.find("NoSuchFace.ttf"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out / "fonts/x.fnt"));
    EXPECT_FALSE(fs::exists(out / "fonts/x.png"));

    // A file that is not a face at all.
    const fs::path bogusDir = scratchFolder("font_bogus_face");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before generate opens the file.
    std::ofstream(bogusDir / "Bogus.ttf") << "not a font";
    EXPECT_FALSE(generator.generate(specFromLine("fonts/x Bogus.ttf 17 ffffff"), bogusDir.string(), out.string(), error));
    EXPECT_FALSE(fs::exists(out / "fonts/x.fnt"));
}

TEST_F(FontGeneratorTest, CharMapPutsEachCharacterInItsCell)
{
    const fs::path out = scratchFolder("font_charmap");
    // The cells follow the character codes from the first one, '.' (46). So '1' (49) is in cell 3
    // and '8' (56) in cell 10, the two whose ink is compared at the end to show that the
    // characters are not shuffled.
    const sgtool::FontSpec spec =
        specFromLine("fps_images DejaVuSansMono-Bold.ttf 19 ffffff cells=12x32 page=256x32 chars=./0123456789");
    std::string error;
    ASSERT_TRUE(generator.generate(spec, kFaceDir, out.string(), error)) << error;
    // A map needs no description: the place of each character follows from its code and the cell
    // size.
    EXPECT_FALSE(fs::exists(out / "fps_images.fnt"));
    sgtool::RgbaImage page;
    ASSERT_TRUE(sgtool::readPng((out / "fps_images.png").string(), page, &error)) << error;
    ASSERT_EQ(page.width, 256);
    ASSERT_EQ(page.height, 32);

    // Counts the texels of a cell that are not fully clear, or with edgesOnly just those on its
    // outermost ring. Cell 2 covers the columns 24 to 35.
    auto cellInk = [&page](int cell, bool edgesOnly) {
        int ink = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = cell * 12; x < cell * 12 + 12; ++x) {
                const bool edge = x == cell * 12 || x == cell * 12 + 11 || y == 0 || y == 31;
                if ((!edgesOnly || edge) && page.at(x, y)[3] != 0) {
                    ++ink;
                }
            }
        }
        return ink;
    };
    // '.' is cell 0, '/' cell 1, the digits cells 2 to 11; the rest is empty.
    for (int cell = 0; cell < 21; ++cell) {
        // The page is 256 wide and so has 21 whole cells of 12. The list names 12 characters,
        // which leaves cells 12 to 20 empty.
        if (cell < 12) {
            EXPECT_GT(cellInk(cell, false), 0) << "cell " << cell;
        } else {
            EXPECT_EQ(cellInk(cell, false), 0) << "cell " << cell;
        }
        // Ink on the ring would touch the next cell and could show at the edge of its character.
        EXPECT_EQ(cellInk(cell, true), 0) << "cell " << cell << " touches its edge";
    }
    // The eight has more ink than the one.
    EXPECT_GT(cellInk(10, false), cellInk(3, false));
}

}  // namespace
