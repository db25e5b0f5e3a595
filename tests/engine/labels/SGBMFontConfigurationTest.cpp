/*
 * Feeds small font descriptions to the bitmap-font parser and checks the metrics, glyphs, kerning
 * pairs and page name that come out. Most tests write a text into a scratch folder and parse it
 * directly, with tables that pair damaged input with its expected outcome. An unreadable glyph
 * field becomes 0, while a line without a usable code or pair is dropped, and neither makes the
 * parse fail. The last tests turn to the cache, which is keyed by file name and holds its own
 * references, so it is emptied after each test.
 */
#include "labels/SGBMFontConfiguration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "support/SGFileUtils.h"
#include "support/SGTestImages.h"

using sg::FNTConfigLoadFile;
using sg::FNTConfigRemoveCache;
using sg::SGBMFontConfiguration;

namespace {

// The four paddings differ from one another so that swapped sides are noticed. The glyph lines
// separate their fields with runs of blanks, and one offset is negative.
constexpr const char* kFullFont =
    "info face=\"Arial\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=1,2,3,4 spacing=1,1\n"
    "common lineHeight=20 base=26 scaleW=256 scaleH=256 pages=1 packed=0\n"
    "page id=0 file=\"font.png\"\n"
    "chars count=2\n"
    "char id=65   x=10    y=20    width=8     height=12    xoffset=-1    yoffset=3     xadvance=9     page=0  chnl=15\n"
    "char id=86   x=30    y=0     width=7     height=11    xoffset=0     yoffset=2     xadvance=8     page=0  chnl=15\n"
    "kernings count=1\n"
    "kerning first=65  second=86  amount=-2";  // no line feed after the last line

// Every test starts from an empty cache and a fresh pool, and leaves none.
class SGBMFontConfigurationTest : public testing::Test {
protected:
    void SetUp() override
    {
        sg::SGPoolManager::sharedPoolManager()->push();
        _folder = sgtest::freshScratchFolder("fonts");
    }
    void TearDown() override
    {
        // The cache and the pool can both hold configurations, so both are emptied. Purging the
        // manager afterwards lets the next SetUp begin with a new one.
        FNTConfigRemoveCache();
        sg::SGPoolManager::sharedPoolManager()->pop();
        sg::SGPoolManager::purgePoolManager();
    }

    // Writing a name a second time replaces the text, which the cache test uses to change a font
    // behind the cache's back.
    std::string writeFont(const std::string& name, const std::string& text)
    {
        const std::string path = _folder + name;
        sgtest::writeText(path, text);
        return path;
    }

    // Parses a font whose body is the given lines; the log is swallowed.
    SGBMFontConfiguration* parse(const std::string& text)
    {
        // The counter gives each call its own file, so several parses in one test do not overwrite
        // one another.
        const std::string path = writeFont("case" + std::to_string(++_cases) + ".fnt", text);
        testing::internal::CaptureStdout();
        SGBMFontConfiguration* config = SGBMFontConfiguration::create(path.c_str());
        // Kept for the header cases, which search it for the message about a missing page image.
        _log = testing::internal::GetCapturedStdout();
        return config;
    }

    std::string _folder;
    std::string _log;
    int _cases = 0;
};

TEST_F(SGBMFontConfigurationTest, ReadsEveryKindOfLine)
{
    SGBMFontConfiguration* config = parse(std::string(kFullFont));
    ASSERT_NE(config, nullptr);

    EXPECT_EQ(config->getCommonHeight(), 20);
    // The file lists padding as top, right, bottom, left, so 1,2,3,4 ends with left = 4.
    EXPECT_EQ(config->getPadding().top, 1);
    EXPECT_EQ(config->getPadding().right, 2);
    EXPECT_EQ(config->getPadding().bottom, 3);
    EXPECT_EQ(config->getPadding().left, 4);
    // The page name is stored with the folder of the font in front of it.
    EXPECT_EQ(std::string(config->getAtlasName()), _folder + "font.png");
    EXPECT_EQ(*config->getCharacterSet(), (std::set<unsigned int>{65, 86}));
    EXPECT_EQ(HASH_COUNT(config->getFontDefDictionary()), 2u);

    const sg::sgBMFontDef* a = config->fontDefForCode(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->charID, 65u);
    EXPECT_TRUE(a->rect.equals(sg::SGRect(10, 20, 8, 12)));
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 3);
    EXPECT_EQ(a->xAdvance, 9);
    // A code without a char line gives null, not an empty glyph, so callers have to check.
    EXPECT_EQ(config->fontDefForCode(66), nullptr);

    // The last line has no line feed and is still read.
    EXPECT_EQ(config->kerningAmount(65, 86), -2);
    // A pair has a direction: the reverse order has no entry and counts as 0.
    EXPECT_EQ(config->kerningAmount(86, 65), 0);
    sg::sgKerningHashElement* kerning = config->getKerningDictionary();
    ASSERT_NE(kerning, nullptr);
    // The first code fills the upper 16 bits and the second the lower: 65 is 0x41 and 86 is 0x56,
    // which gives 0x00410056.
    EXPECT_EQ(kerning->key, 0x00410056u);
    EXPECT_EQ(kerning->amount, -2);
    EXPECT_EQ(HASH_COUNT(kerning), 1u);
}

TEST_F(SGBMFontConfigurationTest, CarriageReturnsChangeNoValue)
{
    std::string text;
    // Each line feed becomes a carriage return and a line feed. A return left at the end of a line
    // would stick to its last value, such as the amount of the kerning pair.
    for (char c : std::string(kFullFont)) {
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    SGBMFontConfiguration* config = parse(text + "\r\n");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 20);
    EXPECT_EQ(config->getPadding().left, 4);
    EXPECT_EQ(std::string(config->getAtlasName()), _folder + "font.png");
    EXPECT_EQ(config->fontDefForCode(86)->xAdvance, 8);
    EXPECT_EQ(config->kerningAmount(65, 86), -2);
}

struct GlyphCase {
    const char* line;
    std::optional<sg::sgBMFontDef> expected;  // none: no glyph is made
};

TEST_F(SGBMFontConfigurationTest, GlyphLinesWithMissingOrDamagedFields)
{
    // Takes the values in the order of the fields in a char line, so a row can be compared with
    // its text from left to right.
    auto def = [](unsigned id, float x, float y, float w, float h, short xo, short yo, short xa) {
        sg::sgBMFontDef d;
        d.charID = id;
        d.rect = sg::SGRect(x, y, w, h);
        d.xOffset = xo;
        d.yOffset = yo;
        d.xAdvance = xa;
        return std::optional<sg::sgBMFontDef>(d);
    };
    // Each field is read on its own. For 68, the values abc, nothing, nan, 7x and 99999 become 0,
    // the last because it does not fit a short, while the width of -3 stays. For 69, -40000 is
    // also outside a short, +4 reads as 4, and x is 4 because maxx is not taken for x. A tab
    // separates fields as a blank does.
    const std::vector<GlyphCase> cases = {
        {"char id=65 x=10 y=20 width=8 height=12 xoffset=-1 yoffset=3 xadvance=9 page=0 chnl=15",
         def(65, 10, 20, 8, 12, -1, 3, 9)},
        {"char id=66 x=1.5 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7", def(66, 1.5f, 2, 3, 4, 5, 6, 7)},
        {"char id=67 x=1 y=2", def(67, 1, 2, 0, 0, 0, 0, 0)},
        {"char id=68 x=abc y= width=-3 height=nan xoffset=7x xadvance=99999", def(68, 0, 0, -3, 0, 7, 0, 0)},
        {"char id=69 yoffset=-40000 xoffset=+4 maxx=9 x=4", def(69, 4, 0, 0, 0, 4, 0, 0)},
        {"char id=70\tx=1", def(70, 1, 0, 0, 0, 0, 0, 0)},
        {"char id=1114111 x=1", def(1114111, 1, 0, 0, 0, 0, 0, 0)},
        {"char x=1 y=2 width=3", std::nullopt},
        {"char id= x=1", std::nullopt},
        {"char id=-5 x=1", std::nullopt},
        {"char id=4294967296 x=1", std::nullopt},
        {"char id=zz x=1", std::nullopt},
        {"char", std::nullopt},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.line);
        SGBMFontConfiguration* config = parse(std::string("page id=0 file=\"f.png\"\n") + c.line + "\n");
        ASSERT_NE(config, nullptr);
        // Without a readable id in range the whole line is dropped. 4294967296 is one more than an
        // unsigned 32-bit value can hold; cutting it down would turn it into glyph 0.
        if (!c.expected) {
            // An empty uthash table is a null pointer, whereas the character set exists from the
            // start and is merely empty.
            EXPECT_EQ(config->getFontDefDictionary(), nullptr);
            EXPECT_TRUE(config->getCharacterSet()->empty());
            continue;
        }
        const sg::sgBMFontDef* got = config->fontDefForCode(c.expected->charID);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->charID, c.expected->charID);
        EXPECT_TRUE(got->rect.equals(c.expected->rect)) << got->rect.origin.x << "," << got->rect.origin.y << ","
                                                        << got->rect.size.width << "," << got->rect.size.height;
        EXPECT_EQ(got->xOffset, c.expected->xOffset);
        EXPECT_EQ(got->yOffset, c.expected->yOffset);
        EXPECT_EQ(got->xAdvance, c.expected->xAdvance);
        EXPECT_EQ(*config->getCharacterSet(), std::set<unsigned int>{c.expected->charID});
    }
}

// One kerning line and its outcome; key and amount are looked at only when stored is true.
struct KerningCase {
    const char* line;
    bool stored;
    unsigned int key;
    int amount;
};

TEST_F(SGBMFontConfigurationTest, KerningLinesWithMissingOrDamagedFields)
{
    const std::vector<KerningCase> cases = {
        {"kerning first=65 second=86 amount=-2", true, 0x00410056u, -2},
        {"kerning first=0 second=65535 amount=3", true, 0x0000FFFFu, 3},
        {"kerning first=65535 second=1 amount=1", true, 0xFFFF0001u, 1},
        {"kerning first=65 second=86", false, 0, 0},
        {"kerning first=65 amount=1", false, 0, 0},
        {"kerning second=86 amount=1", false, 0, 0},
        // Codes beyond 16 bits would collide with others in the key.
        {"kerning first=65601 second=86 amount=1", false, 0, 0},
        {"kerning first=65 second=65622 amount=1", false, 0, 0},
        {"kerning first=-1 second=86 amount=1", false, 0, 0},
        {"kerning first=65 second=86 amount=x", false, 0, 0},
        {"kernings count=1", false, 0, 0},
    };
    // 65535 is the largest code that fits its half of the key. 65601 is 65536 + 65, so its low 16
    // bits equal 65, and storing it would overwrite the pair of the real 65. The "kernings" row
    // checks that the longer word is not read as a pair.
    for (const KerningCase& c : cases) {
        SCOPED_TRACE(c.line);
        SGBMFontConfiguration* config = parse(std::string(c.line) + "\n");
        ASSERT_NE(config, nullptr);
        sg::sgKerningHashElement* table = config->getKerningDictionary();
        if (!c.stored) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(HASH_COUNT(table), 1u);
        EXPECT_EQ(table->key, c.key);
        EXPECT_EQ(table->amount, c.amount);
        // Splits the key again, so 0xFFFF0001 is looked up as 65535 and 1 and must lead back to
        // the same entry.
        EXPECT_EQ(config->kerningAmount(c.key >> 16, c.key & 0xFFFF), c.amount);
    }
}

// One header text and the values it must leave; 0 and "" stand for what a missing or unreadable
// field gives.
struct HeaderCase {
    const char* text;
    int lineHeight;
    sg::sgBMFontPadding padding;  // left, top, right, bottom
    std::string atlasName;        // relative to the scratch folder; "" for none
};

TEST_F(SGBMFontConfigurationTest, HeaderLinesWithMissingOrDamagedFields)
{
    // Padding is read up to the first bad number: 5,6 sets top and right and leaves the others 0,
    // while x,6,7,8 sets nothing. A line height too large for an int counts as 0. Of two page
    // lines the last one wins, and a page name without both quotes is ignored. Keywords must start
    // the line and are lower case.
    const std::vector<HeaderCase> cases = {
        {"info face=\"a\" padding=1,2,3,4\ncommon lineHeight=31 scaleW=99999 pages=2\npage id=0 file=\"p.png\"\n",
         31,
         {4, 1, 2, 3},
         "p.png"},
        {"info face=\"a\" padding=5,6\n", 0, {0, 5, 6, 0}, ""},
        {"info face=\"a\" padding=x,6,7,8\n", 0, {0, 0, 0, 0}, ""},
        {"info face=\"a\"\ncommon lineHeight=\ncommon lineHeight=abc base=3\n", 0, {0, 0, 0, 0}, ""},
        {"common lineHeight=99999999999\n", 0, {0, 0, 0, 0}, ""},
        {"page id=0 file=\"sub/p.png\"\n", 0, {0, 0, 0, 0}, "sub/p.png"},
        {"page id=0 file=\"first.png\"\npage id=1 file=\"second.png\"\n", 0, {0, 0, 0, 0}, "second.png"},
        {"page id=0 file=p.png\n", 0, {0, 0, 0, 0}, ""},
        {"page id=0 file=\"p.png\n", 0, {0, 0, 0, 0}, ""},
        {"page id=0 file=\"\"\n", 0, {0, 0, 0, 0}, ""},
        {" common lineHeight=5\nCOMMON lineHeight=6\n", 0, {0, 0, 0, 0}, ""},
        {"", 0, {0, 0, 0, 0}, ""},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.text);
        SGBMFontConfiguration* config = parse(c.text);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->getCommonHeight(), c.lineHeight);
        EXPECT_EQ(config->getPadding().left, c.padding.left);
        EXPECT_EQ(config->getPadding().top, c.padding.top);
        EXPECT_EQ(config->getPadding().right, c.padding.right);
        EXPECT_EQ(config->getPadding().bottom, c.padding.bottom);
        // Without a page image the name must be empty, not the bare folder.
        EXPECT_EQ(std::string(config->getAtlasName()), c.atlasName.empty() ? "" : _folder + c.atlasName);
        if (c.atlasName.empty()) {
            EXPECT_NE(_log.find("names no page image"), std::string::npos) << _log;
        }
    }
}

TEST_F(SGBMFontConfigurationTest, SpacingIsReadWholeOrNotAtAll)
{
    // Both numbers must be present, readable and within range, otherwise both stay 0: "4" alone,
    // "2,x", "-2,2" and "999,2" all give 0 and 0. Padding differs, as it keeps the numbers read
    // before a bad one. The letterspacing row checks that the end of a longer word is not taken
    // for the field.
    const struct {
        const char* info;
        int horizontal;
        int vertical;
    } cases[] = {
        {"info face=\"a\" padding=0,0,0,0 spacing=2,2\n", 2, 2},
        {"info face=\"a\" spacing=1,3 size=17\n", 1, 3},
        {"info face=\"a\" spacing=4\n", 0, 0},
        {"info face=\"a\" spacing=-2,2\n", 0, 0},
        {"info face=\"a\" spacing=2,x\n", 0, 0},
        {"info face=\"a\" spacing=999,2\n", 0, 0},
        {"info face=\"a\" letterspacing=2,2\n", 0, 0},
        {"info face=\"a\"\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        SGBMFontConfiguration* config = parse(std::string(c.info) + "page id=0 file=\"p.png\"\n");
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->getSpacing().horizontal, c.horizontal);
        EXPECT_EQ(config->getSpacing().vertical, c.vertical);
    }
}

TEST_F(SGBMFontConfigurationTest, ARepeatedGlyphOrPairKeepsTheLastLine)
{
    // The later line replaces the value under the same key, so the table does not grow. The text
    // has neither header nor page line and still gives a configuration.
    SGBMFontConfiguration* config = parse(
        "char id=65 x=1 xadvance=5\n"
        "char id=65 x=2 xadvance=6\n"
        "kerning first=65 second=65 amount=1\n"
        "kerning first=65 second=65 amount=-7\n");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->fontDefForCode(65)->rect.origin.x, 2.0f);
    EXPECT_EQ(config->fontDefForCode(65)->xAdvance, 6);
    EXPECT_EQ(config->kerningAmount(65, 65), -7);
    EXPECT_EQ(config->getCharacterSet()->size(), 1u);
}

TEST_F(SGBMFontConfigurationTest, GarbageIsReadWithoutHarm)
{
    std::string garbage;
    for (int i = 0; i < 4000; ++i) {
        // 37 and 255 share no factor, so this runs through all byte values from 1 to 255 and
        // repeats; the added 1 keeps zero bytes out. Line feeds turn up among them too.
        garbage += static_cast<char>(1 + (i * 37) % 255);
        if (i % 97 == 0) {
            // The keywords come in at different intervals, so garbage also lands right behind line
            // starts that the parser recognises.
            garbage += "\nchar id=";
        }
        if (i % 89 == 0) {
            garbage += "\nkerning first=";
        }
        if (i % 83 == 0) {
            garbage += "\npage id=\"";
        }
    }
    // One very long line, then a last line that breaks off at "padding=", where the reader has to
    // stop at the end of the text.
    garbage += std::string(100000, 'x') + "\ninfo face padding=";
    EXPECT_NE(parse(garbage), nullptr);
}

TEST_F(SGBMFontConfigurationTest, AnUnreadableFileGivesNullAndIsNotCached)
{
    const std::string path = _folder + "later.fnt";
    EXPECT_EQ(SGBMFontConfiguration::create(path.c_str()), nullptr);
    EXPECT_EQ(SGBMFontConfiguration::create(nullptr), nullptr);
    EXPECT_EQ(FNTConfigLoadFile(path.c_str()), nullptr);
    EXPECT_EQ(FNTConfigLoadFile(nullptr), nullptr);

    // The file appears only after the failed loads. Had the cache remembered the failure, the same
    // path would still give null.
    writeFont("later.fnt", kFullFont);
    SGBMFontConfiguration* config = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 20);
}

TEST_F(SGBMFontConfigurationTest, TheCacheKeepsOneConfigurationPerNameUntilPurged)
{
    const std::string path = writeFont("cached.fnt", "common lineHeight=20\n");
    SGBMFontConfiguration* first = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(first, nullptr);

    // The file is read once: a change on disk is not seen through the cache.
    writeFont("cached.fnt", "common lineHeight=30\n");
    EXPECT_EQ(FNTConfigLoadFile(path.c_str()), first);
    EXPECT_EQ(first->getCommonHeight(), 20);

    // Another spelling of the same file is another entry.
    const std::string otherSpelling = _folder + "./cached.fnt";
    SGBMFontConfiguration* second = FNTConfigLoadFile(otherSpelling.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The second spelling made the parser read the file again, so it shows the 30 written
    // meanwhile while the first entry still holds 20.
    EXPECT_EQ(second->getCommonHeight(), 30);

    // A holder keeps its configuration through a purge; the cache forgets it.
    first->retain();
    // The pool drops its pending releases and the purge drops the reference of the cache, which
    // leaves the retain above as the only one.
    sg::SGPoolManager::sharedPoolManager()->pop();
    FNTConfigRemoveCache();
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(first->getCommonHeight(), 20);
    // The first object is still alive but no longer known to the cache, so the file is read again
    // and gives 30.
    SGBMFontConfiguration* reloaded = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->getCommonHeight(), 30);
    first->release();

    FNTConfigRemoveCache();
    FNTConfigRemoveCache();  // a second purge finds nothing to do
}

TEST_F(SGBMFontConfigurationTest, FontsAreFoundThroughTheSearchPaths)
{
    writeFont("searched.fnt", "common lineHeight=12\npage id=0 file=\"searched.png\"\n");
    sg::SGFileUtils* fileUtils = sg::SGFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = fileUtils->getSearchPaths();
    fileUtils->addSearchPath(_folder.c_str());
    SGBMFontConfiguration* config = FNTConfigLoadFile("searched.fnt");
    // The search paths belong to a shared object and would affect later tests, so they are put
    // back before the first assertion that can leave the test.
    fileUtils->setSearchPaths(saved);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 12);
    // The page image is placed beside the font that was found, although the name passed in had no
    // folder.
    EXPECT_EQ(std::string(config->getAtlasName()), _folder + "searched.png");
}

}  // namespace
