#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SGToolImage.h"
#include "ToolsTestSupport.h"
#include "sheetgen/ArtBook.h"
#include "sheetgen/ArtPainter.h"
#include "sheetgen/SheetGenerator.h"
#include "skelgen/FigurePainter.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;

using sgtooltest::readFile;
using sgtooltest::scratchFolder;
using sgtooltest::writeFile;

const fs::path kResources = fs::path(sgtest::sourceDir()) / ".." / "Resources";

sgtool::ArtBook bookOf(const std::string& text)
{
    sgtool::ArtBook book;
    std::string error;
    EXPECT_TRUE(book.parse(text, error)) << error;
    return book;
}

TEST(ArtBookTest, FindsAFramesOwnLineThenItsButtonBaseThenTheLongestPattern)
{
    const sgtool::ArtBook book = bookOf(
        "btn_yes                  button  green  Yes\n"
        "btn_yes_disabled.png     button  grey   Not now\n"
        "icon_*                   icon    auto   circle\n"
        "icon_prop_*              icon    blue   info-circle\n"
        "icon_prop_fuel.png       icon    amber  tint\n"
        "icon_event_skill_*_fail.png icon red    times\n"
        "icon_event_skill_*       icon    green  check\n");
    const struct {
        const char* frame;
        const char* text;  // null: no entry
    } cases[] = {
        {"btn_yes_normal.png", "Yes"},
        {"btn_yes_pressed.png", "Yes"},
        {"btn_yes_selected.png", "Yes"},
        {"btn_yes_disabled.png", "Not now"},
        {"btn_yes", "Yes"},
        {"icon_prop_fuel.png", "tint"},
        {"icon_prop_hull.png", "info-circle"},
        {"icon_award.png", "circle"},
        {"icon_event_skill_pilot.png", "check"},
        {"icon_event_skill_pilot_fail.png", "times"},
        {"btn_no_normal.png", nullptr},
        {"ui_table1.png", nullptr},
    };
    for (const auto& c : cases) {
        const sgtool::ArtEntry* entry = book.find(c.frame);
        if (c.text == nullptr) {
            EXPECT_EQ(entry, nullptr) << c.frame;
        } else {
            ASSERT_NE(entry, nullptr) << c.frame;
            EXPECT_EQ(entry->text, c.text) << c.frame;
        }
    }
}

TEST(ArtBookTest, ReadsKindsColoursCaptionsAndCardIcons)
{
    const sgtool::ArtBook book = bookOf(
        "# comment\n"
        "btn_newgame   button  green    New   Game\n"
        "card_gear.png card    #102030  wrench  Gear Kit\n"
        "banner_*      banner  auto     flag\n");
    ASSERT_EQ(book.entries().size(), 3u);
    const sgtool::ArtEntry& button = book.entries()[0];
    EXPECT_EQ(button.kind, sgtool::ArtKind::Button);
    EXPECT_EQ(button.text, "New Game");
    EXPECT_EQ(button.line, 2);
    const sgtool::ArtEntry& card = book.entries()[1];
    EXPECT_EQ(card.kind, sgtool::ArtKind::Card);
    EXPECT_EQ(card.icon, "wrench");
    EXPECT_EQ(card.text, "Gear Kit");
    EXPECT_EQ(card.colour.r, 0x10);
    EXPECT_EQ(card.colour.g, 0x20);
    EXPECT_EQ(card.colour.b, 0x30);
    EXPECT_TRUE(book.entries()[2].colour.fromName);
    EXPECT_EQ(book.entries()[2].icon, "flag");
}

TEST(ArtBookTest, MalformedLinesFailNamingTheLine)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"btn_yes button\n", "line 1"},
        {"a.png panel grey\nbtn_yes knob green Yes\n", "unknown kind"},
        {"btn_yes button mauve Yes\n", "unknown colour"},
        {"btn_yes button #12345 Yes\n", "unknown colour"},
        {"btn_yes button green\n", "needs its caption"},
        {"icon_a.png icon green\n", "needs its caption"},
        {"a.png panel grey\na.png panel blue\n", "listed twice"},
        {"kinds parts\n", "expected kinds <list> <pattern>"},
        {"kinds parts part_*\nkinds parts piece_*\n", "listed twice"},
        {"generic\n", "expected generic <glyph>"},
    };
    for (const auto& c : cases) {
        sgtool::ArtBook book;
        std::string error;
        EXPECT_FALSE(book.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ArtBookTest, IconNamesComeFromTheStylesheetAliasesIncluded)
{
    const auto names = sgtool::parseIconNames(
        ".fa-glass:before {\n  content: \"\\f000\";\n}\n"
        ".fa-warning:before,\n.fa-exclamation-triangle:before {\n  content: \"\\f071\";\n}\n"
        ".fa-spin {\n  animation: fa-spin 2s infinite linear;\n}\n"
        ".fa-lg {\n  font-size: 1.33em;\n}\n"
        ".fa-music:before {\n  content: \"\\f001\";\n}\n");
    const std::map<std::string, char32_t, std::less<>> expected = {
        {"glass", 0xf000}, {"warning", 0xf071}, {"exclamation-triangle", 0xf071}, {"music", 0xf001}};
    EXPECT_EQ(names, expected);
}

// Draws with the shipped faces; the fonts are build dependencies.
class ArtPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(fonts.open(SG_ART_TEXT_FACE, SG_ART_ICON_FACE, SG_ART_ICON_NAMES, error)) << error;
    }

    sgtool::RgbaImage paint(const sgtool::ArtBook& book, const std::string& name, int w, int h, bool debug = false)
    {
        sgtool::ArtOptions options;
        options.book = &book;
        options.fonts = &fonts;
        options.debugNames = debug;
        sgtool::RgbaImage image;
        std::string error;
        EXPECT_TRUE(sgtool::paintFrame(name, w, h, options, image, error)) << name << ": " << error;
        return image;
    }

    sgtool::ArtFonts fonts;
};

// Pixels much brighter than a panel's fill: caption or icon ink.
int inkPixels(const sgtool::RgbaImage& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.at(x, y);
            if (p[3] > 200 && p[0] + p[1] + p[2] > 3 * 170) {
                ++count;
            }
        }
    }
    return count;
}

double meanBrightness(const sgtool::RgbaImage& image, int x0, int y0, int x1, int y1)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.at(x, y);
            sum += (p[0] + p[1] + p[2]) * (p[3] / 255.0);
        }
    }
    return sum / ((x1 - x0) * (y1 - y0));
}

// The commonest colour of the opaque pixels in a box.
std::array<int, 3> dominantColour(const sgtool::RgbaImage& image, int x0, int y0, int x1, int y1)
{
    std::map<std::array<int, 3>, int> counts;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.at(x, y);
            if (p[3] == 255) {
                ++counts[{p[0], p[1], p[2]}];
            }
        }
    }
    std::array<int, 3> best{-1, -1, -1};
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            best = colour;
            most = count;
        }
    }
    return best;
}

TEST_F(ArtPaintTest, NamesArePrintedOnlyInTheDebugBuild)
{
    // Two frames of one entry look alike unless their names are printed.
    const sgtool::ArtBook book = bookOf("textarea_bg* panel grey\n");
    const sgtool::RgbaImage one = paint(book, "textarea_bg1.png", 64, 64);
    const sgtool::RgbaImage two = paint(book, "textarea_bg2.png", 64, 64);
    EXPECT_EQ(one.pixels, two.pixels);
    EXPECT_EQ(inkPixels(one, 2, 2, 62, 62), 0);
    const sgtool::RgbaImage debugOne = paint(book, "textarea_bg1.png", 64, 64, true);
    const sgtool::RgbaImage debugTwo = paint(book, "textarea_bg2.png", 64, 64, true);
    EXPECT_NE(debugOne.pixels, debugTwo.pixels);
    EXPECT_NE(debugOne.pixels, one.pixels);
}

TEST_F(ArtPaintTest, PanelsAreDarkAndOpaqueWithALightBorder)
{
    const sgtool::ArtBook book = bookOf("ui_table1.png panel grey\n");
    const sgtool::RgbaImage panel = paint(book, "ui_table1.png", 64, 48);
    const std::uint8_t* centre = panel.at(32, 24);
    const std::uint8_t* edge = panel.at(32, 0);
    EXPECT_LT(centre[0] + centre[1] + centre[2], 3 * 70) << "dark fill";
    EXPECT_EQ(centre[3], 255) << "opaque fill: nothing behind a panel reads through it";
    EXPECT_GT(edge[0] + edge[1] + edge[2], centre[0] + centre[1] + centre[2] + 150) << "light border";
    // The border's straight runs hide what lies behind as the fill does:
    // where two pieces of a frame meet, nothing under them reads through.
    for (const auto& [x, y] : {std::pair{32, 0}, std::pair{32, 1}, std::pair{32, 47}, std::pair{0, 24},
                              std::pair{63, 24}}) {
        EXPECT_EQ(panel.at(x, y)[3], 255) << "border at " << x << "," << y;
    }
    // The nine-slice sprite stretches the middle third: it must be one flat
    // colour across, or stretching would smear a pattern.
    for (int x = 22; x < 42; ++x) {
        EXPECT_EQ(panel.at(x, 24)[0], centre[0]);
        EXPECT_EQ(panel.at(x, 24)[3], centre[3]);
    }
}

// A field a name is written on lets what lies under it read through its
// middle, lights its lower edge, and carries its glyph at its right end only;
// pressed it is lit, disabled it is grey.
TEST_F(ArtPaintTest, FieldsAreSeeThroughWithTheirGlyphAtTheRightEnd)
{
    const sgtool::ArtBook book = bookOf("btn_rename field blue pencil\n");
    const sgtool::RgbaImage field = paint(book, "btn_rename_normal.png", 320, 56);
    EXPECT_LT(field.at(160, 28)[3], 128) << "see-through middle";
    EXPECT_GT(field.at(160, 53)[3], 128) << "lit lower edge";
    EXPECT_GT(inkPixels(field, 320 - 30, 10, 320 - 2, 46), 20) << "the glyph at the right end";
    EXPECT_EQ(inkPixels(field, 10, 10, 250, 46), 0) << "nothing else on the face";
    const sgtool::RgbaImage pressed = paint(book, "btn_rename_pressed.png", 320, 56);
    EXPECT_GT(pressed.at(160, 28)[3], field.at(160, 28)[3]) << "pressed, the face is lit";
    const sgtool::RgbaImage disabled = paint(book, "btn_rename_disabled.png", 320, 56);
    EXPECT_NE(disabled.pixels, field.pixels);
}

// The shipped rename field carries its glyph small in its lower right
// corner, under the line of the name written across it: from the field's
// middle up its right end holds nothing, so a name of any length runs over
// it and leaves the glyph in sight.
TEST_F(ArtPaintTest, TheRenameFieldsGlyphStandsUnderTheLineOfTheName)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const sgtool::RgbaImage field = paint(book, "btn_rename_normal.png", 362, 56);
    EXPECT_GT(inkPixels(field, 362 - 20, 38, 362 - 4, 52), 10) << "the glyph in the lower corner";
    EXPECT_EQ(inkPixels(field, 362 - 40, 4, 362 - 4, 38), 0) << "nothing where the name's line runs";
    EXPECT_EQ(inkPixels(field, 10, 10, 362 - 40, 52), 0) << "nothing else on the face";
}

// The text entry's frame stands on its text's foot and reaches well above the
// line: the shipped picture is clear inside its border and above it, its
// border lying in the part a nine-slice sprite keeps whole (the outer third).
TEST_F(ArtPaintTest, TheTextEntrysFrameIsClearInsideAndAboveItsBorder)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const sgtool::RgbaImage frame = paint(book, "ui_text_activate.png", 120, 60);
    const struct {
        int y;
        bool border;
        const char* what;
    } rows[] = {
        {0, false, "clear along its top"},
        {12, false, "clear above its border"},
        {30, false, "the typed text shows through the middle"},
        {59, true, "a border along its foot"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.border) {
            EXPECT_GT(frame.at(60, row.y)[3], 128);
        } else {
            EXPECT_LT(frame.at(60, row.y)[3], 40);
        }
    }
    int top = -1;
    for (int y = 0; y < 60 && top < 0; ++y) {
        top = frame.at(60, y)[3] > 128 ? y : -1;
    }
    EXPECT_GT(top, 12) << "its top border below the clear band";
    EXPECT_LT(top, 20) << "its top border inside the kept upper third";
}

// The header strip is laid over row titles (and mirrored under others), and
// the titles cross it at every height: it is a see-through tint that shows,
// with no line in it (no row stands out from the rows beside it), the same
// either way up and all along the part a nine-slice sprite stretches.
TEST_F(ArtPaintTest, TheHeaderStripIsASeeThroughTintWithNoLineInIt)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const sgtool::RgbaImage strip = paint(book, "ui_table7_headerrow.png", 64, 26);
    EXPECT_GT(strip.at(32, 13)[3], 40) << "the band shows";
    for (int y = 0; y < 26; ++y) {
        EXPECT_LT(strip.at(32, y)[3], 100) << "the title reads through at row " << y;
        EXPECT_NEAR(strip.at(32, y)[3], strip.at(32, 25 - y)[3], 1) << "mirrored, row " << y;
        if (y > 0) {
            EXPECT_LE(std::abs(strip.at(32, y)[3] - strip.at(32, y - 1)[3]), 20) << "a line at row " << y;
        }
        for (int x = 20; x < 44; ++x) {
            EXPECT_EQ(strip.at(x, y)[3], strip.at(32, y)[3]) << x << ", " << y;
        }
    }
}

// The screens lay the header band over three kinds of ground: the lists'
// dark panels, where it must show; a chosen row's lit ground (the dry dock's
// ship), whose texts it must not wash out; and a title's light letters (the
// item panels lay it over theirs), which must keep their brightness. The
// band's middle, laid over each, leaves each as the table says.
TEST_F(ArtPaintTest, TheHeaderBandShowsOnADarkPanelAndLeavesLitRowsAndLettersAsTheyRead)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const sgtool::RgbaImage strip = paint(book, "ui_table7_headerrow.png", 64, 26);
    const std::uint8_t* band = strip.at(32, 13);
    const double alpha = band[3] / 255.0;
    const auto lightness = [](const std::array<double, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; };
    const auto under = [&](const std::array<double, 3>& ground) {
        std::array<double, 3> out{};
        for (int i = 0; i < 3; ++i) {
            out[i] = ground[i] * (1.0 - alpha) + band[i] / 255.0 * alpha;
        }
        return out;
    };
    const struct {
        const char* ground;
        std::array<double, 3> colour;
        double leastChange;  // the band shows by at least this much
        double mostChange;   // and changes it by at most this much
    } grounds[] = {
        {"a list's dark panel", {0.055, 0.078, 0.133}, 0.07, 1.0},
        {"a chosen row's lit ground", {0.17, 0.29, 0.45}, 0.0, 0.035},
        {"a title's light letters", {0.957, 0.925, 0.847}, 0.0, 0.15 * 0.927},
    };
    for (const auto& g : grounds) {
        const double change = std::abs(lightness(under(g.colour)) - lightness(g.colour));
        EXPECT_GE(change, g.leastChange) << "the band on " << g.ground;
        EXPECT_LE(change, g.mostChange) << "the band on " << g.ground;
    }
}

// The hub's service panel lays its frame's foot under the HUD's strip at the
// window's foot, and the HUD's button rows' frames stand higher than the rows:
// the panel ends above a clear band at its foot, the rows' frame runs below a
// clear band at its head, each with its border all along the rest; a
// contact's offer marker, its foot laid past the list's side, keeps a band
// clear at both its head and its foot.
TEST_F(ArtPaintTest, FramesLaidUnderOrAboveAStripKeepThatBandClear)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const struct {
        const char* frame;
        int width;
        int height;
        int clearFrom;  // the clear band's rows
        int clearTo;
        int border;  // a row of the border's long edge
    } frames[] = {{"ui_service_container.png", 256, 310, 272, 310, 271},
                  {"ui_hud_permabtn_container.png", 264, 52, 0, 13, 13},
                  {"ui_frame_offer_marker.png", 48, 48, 0, 12, 12},
                  {"ui_frame_offer_marker.png", 48, 48, 38, 48, 37}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        const sgtool::RgbaImage image = paint(book, f.frame, f.width, f.height);
        int inked = 0;
        for (int y = f.clearFrom; y < f.clearTo; ++y) {
            for (int x = 0; x < f.width; ++x) {
                inked += image.at(x, y)[3] > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(inked, 0) << "nothing drawn in the band";
        EXPECT_GT(image.at(f.width / 2, f.border)[3], 128) << "the border along the band";
        EXPECT_GT(image.at(0, (f.clearFrom == 0 ? f.clearTo + f.height : f.clearFrom) / 2)[3], 128)
            << "the border's side beside it";
    }
    // Without a band a panel fills its picture to its foot.
    const sgtool::RgbaImage plain = paint(bookOf("ui_service_container_min.png panel blue\n"),
                                          "ui_service_container_min.png", 224, 128);
    EXPECT_GT(plain.at(112, 127)[3], 128);
}

// A list's selection is laid 8 points beyond its row on every side: its
// picture is clear in that ring and draws its border on the row's edge, so
// the list that cuts off what lies past its rows leaves all four in view.
TEST_F(ArtPaintTest, ASelectionLaidBeyondItsRowIsClearThereAndRingsTheRow)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    for (const char* frame : {"table_row_split_60_highlight.png", "ui_table8_highlight.png"}) {
        SCOPED_TRACE(frame);
        const sgtool::RgbaImage image = paint(book, frame, 74, 74);
        int inked = 0;
        for (int y = 0; y < 74; ++y) {
            for (int x = 0; x < 74; ++x) {
                const bool ring = x < 8 || y < 8 || x >= 66 || y >= 66;
                inked += ring && image.at(x, y)[3] > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(inked, 0) << "nothing drawn beyond the row";
        for (const auto& [x, y] : {std::pair{8, 37}, std::pair{65, 37}, std::pair{37, 8}, std::pair{37, 65}}) {
            EXPECT_GT(image.at(x, y)[3], 128) << "the border on the row's edge at (" << x << ", " << y << ")";
        }
    }
}

// A weapon's picture on its panel carries the "Default Attack" caption and
// the range finder along its foot: the card ends above a clear band for
// them, its glyph on the card above, so the caption's letters never cross
// the glyph. A card without a band fills its picture to its foot.
TEST_F(ArtPaintTest, AWeaponsCardLeavesItsFootClearForTheCaptionWrittenThere)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const sgtool::RgbaImage card = paint(book, "equip_weapons/w_1.png.png", 96, 64);
    int band = 0;
    for (int y = 40; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            band += card.at(x, y)[3] > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(band, 0) << "nothing drawn in the lowest 24 rows";
    EXPECT_GT(card.at(48, 1)[3], 128) << "the card's border above the band";
    EXPECT_GT(card.at(48, 38)[3], 128) << "the card's lower border above the band";
    int glyph = 0;
    for (int y = 6; y < 34; ++y) {
        for (int x = 8; x < 88; ++x) {
            const std::uint8_t* p = card.at(x, y);
            glyph += p[3] > 200 && p[0] > 150 && p[0] > p[2] + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(glyph, 20) << "the glyph in red on the card";
    const sgtool::RgbaImage plain = paint(book, "armor/a_1.png", 96, 48);
    EXPECT_GT(plain.at(48, 47)[3], 128);
}

// The contacts' purchase plate names the four figures a purchase dialog
// writes across it (the credits, the Personal Reputation burned, the
// Reputation and the Influence required) under their columns, and leaves the
// line they are written on clear.
TEST_F(ArtPaintTest, ThePurchasePlateNamesTheFiguresWrittenOnIt)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const sgtool::RgbaImage plate = paint(book, "ui_contact_purchase_offer.png", 640, 120);
    // The dialog writes the figures' middle 118 points above its foot, the
    // plate's foot standing 40 above it: 42 rows under the plate's top.
    for (int column : {86, 252, 386, 540}) {
        SCOPED_TRACE(column);
        EXPECT_GT(inkPixels(plate, column - 50, 56, column + 50, 80), 20) << "a name under the figure";
        EXPECT_EQ(inkPixels(plate, column - 30, 30, column + 30, 54), 0) << "the figure's own line stays clear";
    }
    // The dialog's button stands centred 17 points below the plate's foot,
    // its face reaching 40 points up: the plate ends 24 rows above its foot,
    // clear of the button's face, and is whole above that.
    for (int x : {10, 320, 630}) {
        EXPECT_EQ(plate.at(x, 119)[3], 0) << "clear at the foot, " << x;
        EXPECT_EQ(plate.at(x, 96)[3], 0) << "clear at the top of the band, " << x;
        EXPECT_EQ(plate.at(x, 90)[3], 255) << "the plate above the band, " << x;
    }
}

// The credit tray of the screens without the map's HUD (the combat results,
// the black market) is two trays: the credits are written across the left
// one, the cargo across the right one, which keeps its crate below the count
// as the map's own cargo tray does.
TEST_F(ArtPaintTest, TheCreditTrayKeepsTheCargoCrateBelowTheCargoCount)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const sgtool::RgbaImage tray = paint(book, "main_hud_credit_tray.png", 252, 90);
    // The counts' middles stand 53 points above the foot, at x 64 and 190.
    EXPECT_GT(inkPixels(tray, 160, 58, 220, 88), 40) << "the crate under the cargo count";
    EXPECT_EQ(inkPixels(tray, 150, 26, 230, 46), 0) << "the cargo count's line stays clear";
    EXPECT_EQ(inkPixels(tray, 20, 26, 108, 88), 0) << "nothing under the credits";
}

// The kit sets its bar buttons 6 points under the middle of their 58-point
// bar (the lists' course buttons, a panel's Continue), the cinemas their Skip
// All on the bar's middle: each blank face stands within the bar either way
// (rows 11 to 63 of its 80-point frame), clear of what the bar leaves, and
// fills most of it, so that nothing of the button hangs above or below.
TEST_F(ArtPaintTest, AButtonSetInABarStandsWithinTheBar)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const struct {
        const char* base;
        int width;
    } faces[] = {{"btn_minigameblue", 296}, {"btn_minigameblue2", 296}, {"btn_minigameblue2_left", 296},
                 {"btn_minigameblue2_right", 144}};
    for (const auto& f : faces) {
        for (const char* state : {"_normal.png", "_pressed.png"}) {
            const std::string frame = std::string(f.base) + state;
            SCOPED_TRACE(frame);
            const sgtool::RgbaImage button = paint(book, frame, f.width, 80);
            int first = 80;
            int last = -1;
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < f.width; ++x) {
                    if (button.at(x, y)[3] > 0) {
                        first = std::min(first, y);
                        last = std::max(last, y);
                    }
                }
            }
            EXPECT_GE(first, 11) << "the face reaches above the cinemas' bar";
            EXPECT_LE(last, 63) << "the face hangs below the kit's bar";
            EXPECT_LE(first, 15) << "the face leaves the bar's upper part bare";
            EXPECT_GE(last, 58) << "the face leaves the bar's lower part bare";
            EXPECT_GT(button.at(f.width / 2, 37)[3], 128) << "the face across its middle";
        }
    }
}

// A faction's banner wears one colour wherever it stands (the full banner
// of the encounter and defeat screens, the small one of a patrol's result
// and the lists, the intro's court), and no other faction's banner comes
// near it: the colour follows the faction's number, not the picture's name.
TEST_F(ArtPaintTest, EachFactionsBannersWearItsOwnColourAtEverySize)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    // The pennant's colour just under its top edge, clear of its rim and glyph.
    const auto pennant = [&](const std::string& frame, int w, int h) {
        const sgtool::RgbaImage banner = paint(book, frame, w, h);
        const std::uint8_t* p = banner.at(static_cast<int>(w * 0.22f), static_cast<int>(h * 0.12f));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const int factions[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 50, 51};
    std::map<int, std::array<int, 3>> worn;
    for (int faction : factions) {
        SCOPED_TRACE(faction);
        const std::string n = std::to_string(faction);
        const std::array<int, 3> full = pennant("banner_" + n + ".png", 64, 96);
        std::vector<std::pair<std::string, std::array<int, 3>>> others = {
            {"small_banner_" + n + ".png", pennant("small_banner_" + n + ".png", 32, 48)}};
        if (faction >= 1 && faction <= 9) {
            others.emplace_back("planets/banner_" + n + "_intro.png",
                                pennant("planets/banner_" + n + "_intro.png", 96, 240));
        }
        for (const auto& [frame, colour] : others) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(colour[c], full[c], 12) << frame << " against banner_" << n << ".png, channel " << c;
            }
        }
        worn[faction] = full;
    }
    for (auto a = worn.begin(); a != worn.end(); ++a) {
        for (auto b = std::next(a); b != worn.end(); ++b) {
            const double d = std::hypot(a->second[0] - b->second[0], a->second[1] - b->second[1],
                                        a->second[2] - b->second[2]);
            EXPECT_GE(d, 50.0) << "the banners of factions " << a->first << " and " << b->first << " look alike";
        }
    }
}

// The eleven price grades read apart: each fills its gauge further than the
// grade below it (they were one picture, eleven times).
TEST_F(ArtPaintTest, EachPriceGradeFillsItsGaugeFurtherThanTheOneBelow)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const int w = 32;
    const int h = 32;
    int below = -1;
    for (int grade = 0; grade <= 10; ++grade) {
        SCOPED_TRACE(grade);
        const sgtool::RgbaImage icon = paint(book, "icon_exchange_price" + std::to_string(grade) + ".png", w, h);
        int lit = 0;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* p = icon.at(w - 3, y);
            lit += std::max(p[0], p[1]) > 100 ? 1 : 0;
        }
        EXPECT_GT(lit, below) << "grade " << grade << " fills no more of its gauge than the grade below";
        below = lit;
    }
    EXPECT_GE(below, h * 3 / 4) << "the top grade fills its gauge";
}

// A tray keeps its glyph in the lower part of its face, so that a count
// written across the upper half reads on a clear face.
TEST_F(ArtPaintTest, TraysKeepTheirGlyphBelowTheCountsHalf)
{
    const sgtool::ArtBook book = bookOf("main_hud_cargo_tray tray gold cubes\n");
    const sgtool::RgbaImage tray = paint(book, "main_hud_cargo_tray_normal.png", 120, 90);
    EXPECT_EQ(inkPixels(tray, 8, 6, 112, 48), 0) << "the upper half is left for the count";
    EXPECT_GT(inkPixels(tray, 8, 50, 112, 86), 20) << "the glyph below it";
    EXPECT_NE(paint(book, "main_hud_cargo_tray_pressed.png", 120, 90).pixels, tray.pixels);
}

// A bar fills its frame; a rule is a thin line along the middle of a clear
// frame, the same all along the part a nine-slice sprite stretches.
TEST_F(ArtPaintTest, BarsFillTheirFrameAndRulesRunThinAlongItsMiddle)
{
    const sgtool::ArtBook book = bookOf(
        "map_bar_blue.png bar blue\n"
        "qmap_line.png bar cyan rule\n");
    const sgtool::RgbaImage bar = paint(book, "map_bar_blue.png", 50, 20);
    const sgtool::RgbaImage rule = paint(book, "qmap_line.png", 50, 20);
    EXPECT_EQ(bar.at(25, 1)[3], 255) << "a bar is drawn to its edge";
    int drawnRows = 0;
    for (int y = 0; y < 20; ++y) {
        const std::uint8_t* middle = rule.at(25, y);
        drawnRows += middle[3] > 128 ? 1 : 0;
        for (int x = 15; x < 35; ++x) {
            EXPECT_EQ(rule.at(x, y)[3], middle[3]) << x << ", " << y;
        }
    }
    EXPECT_GE(drawnRows, 2);
    EXPECT_LE(drawnRows, 6) << "a rule is thin";
    for (int y : {0, 1, 2, 17, 18, 19}) {
        EXPECT_EQ(rule.at(25, y)[3], 0) << "row " << y << " of a rule's frame is clear";
    }
    EXPECT_GT(rule.at(25, 10)[3], 200) << "the rule runs through the middle";
}

TEST_F(ArtPaintTest, ButtonsCarryTheirCaptionInThreeDistinctStates)
{
    const sgtool::ArtBook book = bookOf(
        "btn_newgame button green New Game\n"
        "btn_minigameblue button blue -\n");
    const sgtool::RgbaImage normal = paint(book, "btn_newgame_normal.png", 220, 56);
    const sgtool::RgbaImage pressed = paint(book, "btn_newgame_pressed.png", 220, 56);
    const sgtool::RgbaImage disabled = paint(book, "btn_newgame_disabled.png", 220, 56);
    const sgtool::RgbaImage blank = paint(book, "btn_minigameblue_normal.png", 220, 56);
    EXPECT_GT(inkPixels(normal, 8, 8, 212, 48), 150) << "the caption is written";
    EXPECT_GT(inkPixels(pressed, 8, 8, 212, 48), 150);
    EXPECT_EQ(inkPixels(disabled, 8, 8, 212, 48), 0) << "a disabled caption is dimmed";
    EXPECT_EQ(inkPixels(blank, 8, 8, 212, 48), 0) << "a blank face has no caption";
    EXPECT_GT(meanBrightness(pressed, 4, 4, 216, 52), meanBrightness(normal, 4, 4, 216, 52) + 20);
    EXPECT_LT(meanBrightness(disabled, 4, 4, 216, 52), meanBrightness(normal, 4, 4, 216, 52));
    // The caption sits inside the face, centred.
    int left = 220, right = 0;
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 220; ++x) {
            if (inkPixels(normal, x, y, x + 1, y + 1) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(left, 20);
    EXPECT_LT(right, 200);
    EXPECT_NEAR((left + right) / 2.0, 110.0, 6.0);
}

TEST_F(ArtPaintTest, LongCaptionsShrinkOrWrapToStayInsideTheFace)
{
    const sgtool::ArtBook book = bookOf("btn_text_emergencyjump label white Emergency Jump Immediately\n");
    const sgtool::RgbaImage label = paint(book, "btn_text_emergencyjump_normal.png", 120, 30);
    EXPECT_GT(inkPixels(label, 0, 0, 120, 30), 60);
    EXPECT_EQ(inkPixels(label, 0, 0, 2, 30), 0);
    EXPECT_EQ(inkPixels(label, 118, 0, 120, 30), 0);
}

// An icon button set aside keeps a square face at its right end and is
// clear to its left; a plain one fills its frame.
TEST_F(ArtPaintTest, AnIconButtonSetAsideIsClearLeftOfItsSquareFace)
{
    const sgtool::ArtBook book = bookOf(
        "btn_aside iconbutton blue chevron-left aside\n"
        "btn_whole iconbutton blue chevron-left\n");
    const sgtool::RgbaImage aside = paint(book, "btn_aside_normal.png", 60, 36);
    const sgtool::RgbaImage whole = paint(book, "btn_whole_normal.png", 60, 36);
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 24; ++x) {
            ASSERT_EQ(aside.at(x, y)[3], 0) << "clear at (" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(aside.at(42, 18)[3], 200) << "the face at the right end";
    EXPECT_GT(inkPixels(aside, 24, 2, 58, 34), 20) << "its glyph on the face";
    EXPECT_GT(whole.at(12, 18)[3], 200) << "a plain one's face fills its frame";
}

// A low icon button keeps its face in its lower half, from the frame's
// middle row down, and leaves the upper half clear in every state.
TEST_F(ArtPaintTest, ALowIconButtonIsClearAboveItsMiddle)
{
    const sgtool::ArtBook book = bookOf("btn_low iconbutton blue files-o low\n");
    for (const char* frame : {"btn_low_normal.png", "btn_low_pressed.png", "btn_low_disabled.png"}) {
        SCOPED_TRACE(frame);
        const sgtool::RgbaImage low = paint(book, frame, 40, 40);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(low.at(x, y)[3], 0) << "clear at (" << x << ", " << y << ")";
            }
        }
        EXPECT_GT(low.at(20, 20)[3], 200) << "the face's top edge lies on the middle row";
        EXPECT_GT(low.at(4, 30)[3], 200) << "the face spans the lower half";
    }
    EXPECT_GT(inkPixels(paint(book, "btn_low_normal.png", 40, 40), 10, 21, 30, 39), 10) << "its glyph on the face";
}

TEST_F(ArtPaintTest, IconsAreGlyphsOfTheIconFontInTheirColour)
{
    const sgtool::ArtBook book = bookOf(
        "icon_prop_fuel.png icon #ff0000 tint\n"
        "icon_prop_hull.png icon #ff0000 space-shuttle\n");
    const sgtool::RgbaImage fuel = paint(book, "icon_prop_fuel.png", 32, 32);
    const sgtool::RgbaImage hull = paint(book, "icon_prop_hull.png", 32, 32);
    EXPECT_NE(fuel.pixels, hull.pixels) << "different glyphs";
    int red = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t* p = fuel.at(x, y);
            red += (p[3] == 255 && p[0] > 200 && p[1] < 40) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 40);
    EXPECT_EQ(fuel.at(0, 0)[3], 0) << "clear ground";
}

TEST_F(ArtPaintTest, MissingEntriesAndUnknownIconsFailNamingTheFrame)
{
    const sgtool::ArtBook book = bookOf("icon_prop_fuel.png icon amber no-such-glyph\n");
    sgtool::ArtOptions options{&book, &fonts, false};
    sgtool::RgbaImage image;
    std::string error;
    EXPECT_FALSE(sgtool::paintFrame("ui_table1.png", 8, 8, options, image, error));
    EXPECT_NE(error.find("no entry for the frame \"ui_table1.png\""), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(sgtool::paintFrame("icon_prop_fuel.png", 8, 8, options, image, error));
    EXPECT_NE(error.find("no-such-glyph"), std::string::npos) << error;
    EXPECT_FALSE(sgtool::checkArtBook(book, fonts, error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;

    // And through the generator: no sheet is written.
    const fs::path dir = scratchFolder("art_missing");
    writeFile(dir / "sheet.txt", "ui_table1.png 16x16\nicon_other.png 8x8\n");
    const sgtool::ArtBook partial = bookOf("ui_table1.png panel grey\n");
    options.book = &partial;
    EXPECT_FALSE(sgtool::generateSheet((dir / "sheet.txt").string(), (dir / "out").string(), error, options));
    EXPECT_NE(error.find("icon_other.png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "out" / "sheet.png"));
}

// The kinds of one list (component kinds, talent families, cards...) each
// draw a glyph of their own; two names of one glyph count as one.
TEST_F(ArtPaintTest, KindsOfOneListEachDrawAGlyphOfTheirOwn)
{
    const struct {
        const char* text;
        const char* expected;  // null: the table passes
    } cases[] = {
        {"kinds parts part_*\npart_a.png card blue rocket\npart_b.png icon red wrench\n", nullptr},
        {"kinds parts part_*\npart_a.png card blue rocket\npart_b.png icon red rocket\n",
         "\"part_b.png\" draws the glyph \"rocket\" of \"part_a.png\" (line 2)"},
        {"kinds parts part_*\npart_a.png badge blue bolt\npart_b.png badge red flash\n", "\"part_b.png\" draws"},
        {"kinds parts part_* piece_*\npart_a.png icon blue bolt\npiece_b.png icon red bolt\n", "\"piece_b.png\" draws"},
        // Other lists and frames outside every list may share a glyph.
        {"kinds parts part_*\nkinds cards card_*\npart_a.png icon blue bolt\ncard_b.png card red bolt\n"
         "other.png icon red bolt\n",
         nullptr},
        // The family's fallback pattern is no kind of its own.
        {"kinds parts part_*\npart_* card grey bolt\npart_a.png card blue bolt\n", nullptr},
        {"kinds parts part_*\npart_a.png panel blue\n", "\"part_a.png\" of the kinds \"parts\" draws no icon"},
        {"kinds parts part_*\nother.png icon red bolt\n", "the kinds \"parts\" match no line"},
    };
    for (const auto& c : cases) {
        const sgtool::ArtBook book = bookOf(c.text);
        std::string error;
        const bool passed = sgtool::checkArtBook(book, fonts, error);
        if (c.expected == nullptr) {
            EXPECT_TRUE(passed) << c.text << " -> " << error;
        } else {
            EXPECT_FALSE(passed) << c.text;
            EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        }
    }
}

// A generic glyph marks a stand-in: a frame reaching it through a pattern
// stops the build, and no sheet is written; a line of its own may use it.
TEST_F(ArtPaintTest, NoFrameFallsBackToAGenericGlyph)
{
    const sgtool::ArtBook book = bookOf(
        "generic picture-o cog\n"
        "card_* card auto picture-o\n"
        "card_fuel.png card amber tint Fuel\n"
        "card_gear.png card blue cog Gear\n"
        "icon_* icon grey wrench\n");
    sgtool::ArtOptions options{&book, &fonts, false};
    sgtool::RgbaImage image;
    std::string error;
    EXPECT_FALSE(sgtool::paintFrame("card_rumor.png", 64, 64, options, image, error));
    EXPECT_NE(error.find("\"card_rumor.png\" falls back to the generic glyph \"picture-o\" of art table line 2"),
              std::string::npos)
        << error;
    for (const char* drawn : {"card_fuel.png", "card_gear.png", "icon_other.png"}) {
        EXPECT_TRUE(sgtool::paintFrame(drawn, 64, 64, options, image, error)) << drawn << ": " << error;
    }

    const fs::path dir = scratchFolder("art_generic");
    writeFile(dir / "sheet.txt", "card_fuel.png 64x64\ncard_rumor.png 64x64\n");
    EXPECT_FALSE(sgtool::generateSheet((dir / "sheet.txt").string(), (dir / "out").string(), error, options));
    EXPECT_NE(error.find("card_rumor.png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "out" / "sheet.png"));
}

TEST_F(ArtPaintTest, ShipsAreSizedByClassAndPlanetsShadedFromTheUpperLeft)
{
    const sgtool::ArtBook book = bookOf(
        "ship_small.png ship white fighter\n"
        "ship_big.png ship white capital\n"
        "planet_a.png planet blue rock\n");
    auto width = [](const sgtool::RgbaImage& image) {
        int left = image.width, right = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y)[3] > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    };
    const int fighter = width(paint(book, "ship_small.png", 200, 100));
    const int capital = width(paint(book, "ship_big.png", 200, 100));
    EXPECT_GT(capital, fighter * 3 / 2);
    const sgtool::RgbaImage planet = paint(book, "planet_a.png", 64, 64);
    EXPECT_GT(meanBrightness(planet, 16, 16, 24, 24), meanBrightness(planet, 40, 40, 48, 48) + 30);
    EXPECT_EQ(planet.at(1, 1)[3], 0) << "round: the corners stay clear";
}

// A backdrop larger than a window fades to black space at its edges, so that
// a window reaching past it meets no seam; a plain nebula fills its frame.
TEST_F(ArtPaintTest, AFadingNebulaIsBlackAtItsEdgesAndLitInside)
{
    const sgtool::ArtBook book = bookOf(
        "galaxy_fading.jpg nebula violet fading\n"
        "galaxy_plain.jpg nebula violet\n");
    const sgtool::RgbaImage fading = paint(book, "galaxy_fading.jpg", 320, 180);
    const sgtool::RgbaImage plain = paint(book, "galaxy_plain.jpg", 320, 180);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 90}, std::pair{160, 0}, std::pair{160, 179}}) {
        const std::uint8_t* p = fading.at(x, y);
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << "at " << x << "," << y;
        EXPECT_EQ(p[3], 255) << "opaque at " << x << "," << y;
    }
    EXPECT_GT(meanBrightness(plain, 0, 0, 320, 4), 5.0) << "the plain nebula runs to its edge";
    EXPECT_GT(meanBrightness(fading, 120, 60, 200, 120), 30.0) << "the middle is lit";
}

// A figure (the wizard's captain) stands head to boots over the frame's
// height on a clear ground, its chest broad and opaque where a badge sits.
TEST_F(ArtPaintTest, AFigureStandsHeadToBootsOnAClearGround)
{
    const sgtool::ArtBook book = bookOf("captain.png figure teal\n");
    const sgtool::RgbaImage figure = paint(book, "captain.png", 150, 300);
    int top = figure.height, bottom = -1;
    for (int y = 0; y < figure.height; ++y) {
        for (int x = 0; x < figure.width; ++x) {
            if (figure.at(x, y)[3] > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GT(bottom - top, figure.height * 9 / 10);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{149, 0}, std::pair{0, 299}, std::pair{149, 299}}) {
        EXPECT_EQ(figure.at(x, y)[3], 0) << x << ", " << y;
    }
    // The chest from side to side of the badge (a third of the way down).
    for (int x = 60; x <= 90; x += 5) {
        EXPECT_EQ(figure.at(x, 96)[3], 255) << x;
    }
}

// Each ship type's hull is drawn from its row: more hull points make a longer
// ship, large slots more engines, and every type of the shipped table looks
// its own.
TEST_F(ArtPaintTest, HullsAreDrawnFromTheirShipTypesRow)
{
    std::vector<sgtool::HullRow> rows;
    std::string error;
    ASSERT_TRUE(sgtool::readHullRows("_id\tskinName\thullPoints\tbaseMass\tsmallSlots\tmediumSlots\tlargeSlots\n"
                                     "1\tcourier\t40\t220\t4\t2\t0\n"
                                     "2\thauler\t120\t480\t4\t4\t2\n"
                                     "3\tbattleship\t260\t84000\t4\t4\t2\n",
                                     rows, error))
        << error;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].skin, "hauler");
    EXPECT_EQ(sgtool::hullEngineCount(rows[0]), 1);
    EXPECT_EQ(sgtool::hullEngineCount(rows[1]), 3);
    EXPECT_EQ(sgtool::hullRowForFrame(rows, "ships/hauler_top.png"), &rows[1]);
    EXPECT_EQ(sgtool::hullRowForFrame(rows, "ships/hauler.png"), &rows[1]);
    EXPECT_EQ(sgtool::hullRowForFrame(rows, "carrier_battleship"), &rows[2]);
    EXPECT_EQ(sgtool::hullRowForFrame(rows, "ships/default.png"), nullptr);
    EXPECT_FALSE(sgtool::readHullRows("_id\tskinName\n1\tcourier\n", rows, error));
    EXPECT_NE(error.find("hullPoints"), std::string::npos) << error;
    ASSERT_TRUE(sgtool::readHullRows("_id\tskinName\thullPoints\tbaseMass\tsmallSlots\tmediumSlots\tlargeSlots\n"
                                     "1\tcourier\t40\t220\t4\t2\t0\n"
                                     "2\thauler\t120\t480\t4\t4\t2\n"
                                     "3\tbattleship\t260\t84000\t4\t4\t2\n",
                                     rows, error));

    const sgtool::ArtBook book = bookOf("ships/*.png ship #9fb4d0 hull\n");
    sgtool::ArtOptions options{&book, &fonts, false};
    options.hulls = &rows;
    auto hull = [&](const char* frame) {
        sgtool::RgbaImage image;
        EXPECT_TRUE(sgtool::paintFrame(frame, 200, 100, options, image, error)) << frame << ": " << error;
        return image;
    };
    auto length = [](const sgtool::RgbaImage& image) {
        int left = image.width, right = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y)[3] > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    };
    const sgtool::RgbaImage courier = hull("ships/courier.png");
    const sgtool::RgbaImage battleship = hull("ships/battleship.png");
    EXPECT_GT(length(battleship), length(courier) * 3 / 2);
    EXPECT_EQ(hull("ships/courier_top.png").pixels, courier.pixels) << "top and side views show one hull";
    // A side view marked "foot" keeps its ink off the lowest quarter, where
    // the rows write their caption, and shows the same hull above it.
    const sgtool::ArtBook footed = bookOf("ships/*.png ship #9fb4d0 hull foot\n");
    sgtool::ArtOptions footOptions = options;
    footOptions.book = &footed;
    sgtool::RgbaImage standing;
    ASSERT_TRUE(sgtool::paintFrame("ships/battleship.png", 200, 100, footOptions, standing, error)) << error;
    int lowestInk = -1;
    for (int y = 0; y < standing.height; ++y) {
        for (int x = 0; x < standing.width; ++x) {
            if (standing.at(x, y)[3] > 0) {
                lowestInk = y;
            }
        }
    }
    EXPECT_GE(lowestInk, 50) << "the hull is drawn";
    EXPECT_LT(lowestInk, 75) << "ink in the clear band at the foot";
    EXPECT_GT(length(standing), length(courier) * 3 / 2) << "still the battleship's length";
    sgtool::RgbaImage image;
    EXPECT_FALSE(sgtool::paintFrame("ships/unknown.png", 200, 100, options, image, error));
    EXPECT_NE(error.find("no ship type has the skin"), std::string::npos) << error;

    // The shipped types: no two hulls alike.
    std::vector<sgtool::HullRow> shipped;
    ASSERT_TRUE(sgtool::readHullRows(readFile(kResources / "data" / "data" / "tables" / "ShipType.tsv"), shipped, error))
        << error;
    options.hulls = &shipped;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> drawn;
    for (const sgtool::HullRow& row : shipped) {
        const sgtool::RgbaImage picture = hull(("ships/" + row.skin + ".png").c_str());
        for (const auto& [skin, pixels] : drawn) {
            EXPECT_NE(pixels, picture.pixels) << row.skin << " is drawn as " << skin;
        }
        drawn.emplace_back(row.skin, picture.pixels);
    }
}

// A portrait from behind keeps its figure to the left edge, up from the foot,
// and leaves the rest clear: the lines written beside it and a ship flying
// above read in full. A portrait from the front fills its panel.
TEST_F(ArtPaintTest, APortraitFromBehindKeepsToItsLeftEdge)
{
    const sgtool::ArtBook book = bookOf("behind.png portrait blue back\nfront.png portrait blue\n");
    constexpr int kWidth = 320;
    constexpr int kHeight = 400;
    const auto drawnIn = [](const sgtool::RgbaImage& image, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += image.at(x, y)[3] != 0 ? 1 : 0;
            }
        }
        return count;
    };
    const sgtool::RgbaImage behind = paint(book, "behind.png", kWidth, kHeight);
    EXPECT_EQ(drawnIn(behind, kWidth * 2 / 5, 0, kWidth, kHeight), 0) << "right of the figure";
    EXPECT_EQ(drawnIn(behind, 0, 0, kWidth, kHeight / 3), 0) << "above the figure";
    EXPECT_GT(drawnIn(behind, 0, kHeight / 2, kWidth / 3, kHeight), kWidth * kHeight / 10) << "the figure";
    const sgtool::RgbaImage front = paint(book, "front.png", kWidth, kHeight);
    EXPECT_GT(drawnIn(front, 0, 0, kWidth, kHeight), kWidth * kHeight * 99 / 100) << "a front portrait fills its panel";
}

// The story's props and frames draw what the scenes show them as, not the
// backdrop their folder's pattern gives: the charter handed over at court is a
// document, the captain's picture a portrait, the shutter a panel, the
// ground behind a speaker's portrait a plain panel rather than another face,
// and the speech arrow points at the speaker.
TEST(ArtBookTest, StoryPropsDrawWhatTheyAre)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    const struct {
        const char* frame;
        sgtool::ArtKind kind;
        const char* icon;      // empty: any
        const char* text = "";  // the glyph an icon draws; empty: any
    } cases[] = {
        {"planets/intro_charter.png", sgtool::ArtKind::Card, "file-text"},
        // Seen from behind: no face that is not the player's captain's.
        {"planets/intro_captain.png", sgtool::ArtKind::Portrait, "", "back"},
        {"planets/intro_corners.png", sgtool::ArtKind::Panel, ""},
        {"ui_blockplayer_dialogbg.png", sgtool::ArtKind::Panel, ""},
        {"ui_blockplayer_dialogbox.png", sgtool::ArtKind::Outline, ""},
        // Drawn pointing left, at the speaker on the left; mirrored, at one
        // on the right.
        {"ui_blockplayer_arrow1.png", sgtool::ArtKind::Icon, "", "caret-left"},
        {"ui_blockplayer_arrow1_left.png", sgtool::ArtKind::Icon, "", "caret-left"},
        // A choice's icon shows the letter whose key chooses it.
        {"btn_priority1_normal.png", sgtool::ArtKind::Button, "", "A"},
        {"btn_priority6_normal.png", sgtool::ArtKind::Button, "", "F"},
        {"btn_priority8_normal.png", sgtool::ArtKind::Button, "", "H"},
    };
    for (const auto& c : cases) {
        const sgtool::ArtEntry* entry = book.find(c.frame);
        ASSERT_NE(entry, nullptr) << c.frame;
        EXPECT_EQ(entry->kind, c.kind) << c.frame << " (line " << entry->line << ")";
        if (*c.icon != '\0') {
            EXPECT_EQ(entry->icon, c.icon) << c.frame;
        }
        if (*c.text != '\0') {
            EXPECT_EQ(entry->text, c.text) << c.frame;
        }
    }
}

TEST_F(ArtPaintTest, SmallCraftAreDrawnFromTheirRows)
{
    const char* header = "_id\tmaxHull\tcraftTypeId\tcraftAgile\tpngPath\tcraftName\n";
    std::vector<sgtool::CraftRow> rows;
    std::string error;
    ASSERT_TRUE(sgtool::readCraftRows(std::string(header) +
                                          "1\t8\t1\t3\tcraft/gnat.png\tGnat\n"
                                          "2\t16\t1\t3\tcraft/brute.png\tBrute\n"
                                          "3\t8\t3\t3\tcraft/ferry.png\tFerry\n",
                                      rows, error))
        << error;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "Brute");
    EXPECT_EQ(rows[1].hull, 16);
    EXPECT_EQ(rows[2].role, 3);
    const struct {
        const char* frame;
        int row;  // -1: no craft's
    } frames[] = {
        {"ships/craft/brute.png.png", 1}, {"craft/brute.png_top.png", 1}, {"craft/brute.png_spine", 1},
        {"craft/ferry.png", 2},           {"ships/craft/none.png.png", -1}, {"ships/kestrel.png", -1},
    };
    for (const auto& f : frames) {
        EXPECT_EQ(sgtool::craftRowForFrame(rows, f.frame), f.row < 0 ? nullptr : &rows[static_cast<size_t>(f.row)])
            << f.frame;
    }
    EXPECT_FALSE(sgtool::readCraftRows("_id\tmaxHull\n1\t8\n", rows, error));
    EXPECT_NE(error.find("no column \"craftName\""), std::string::npos) << error;
    ASSERT_TRUE(sgtool::readCraftRows(std::string(header) +
                                          "1\t8\t1\t3\tcraft/gnat.png\tGnat\n"
                                          "2\t16\t1\t3\tcraft/brute.png\tBrute\n"
                                          "3\t8\t3\t3\tcraft/ferry.png\tFerry\n",
                                      rows, error));

    const sgtool::ArtBook book = bookOf("ships/craft/* ship #9fb4d0 craft\n");
    sgtool::ArtOptions options{&book, &fonts, false};
    options.crafts = &rows;
    auto craft = [&](const std::string& frame) {
        sgtool::RgbaImage image;
        EXPECT_TRUE(sgtool::paintFrame(frame, 256, 96, options, image, error)) << frame << ": " << error;
        return image;
    };
    auto extent = [](const sgtool::RgbaImage& image) {
        int left = image.width, right = -1, covered = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y)[3] > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    ++covered;
                }
            }
        }
        return std::pair{right - left + 1, covered};
    };
    const auto gnat = extent(craft("ships/craft/gnat.png.png"));
    const auto brute = extent(craft("ships/craft/brute.png.png"));
    const sgtool::RgbaImage ferry = craft("ships/craft/ferry.png.png");
    EXPECT_GT(gnat.first, 0);
    EXPECT_GT(brute.first, gnat.first * 5 / 4) << "a bigger hull makes a longer craft";
    EXPECT_NE(craft("ships/craft/gnat.png.png").pixels, ferry.pixels) << "a shuttle is no interceptor";
    sgtool::RgbaImage image;
    EXPECT_FALSE(sgtool::paintFrame("ships/craft/none.png.png", 256, 96, options, image, error));
    EXPECT_NE(error.find("no small craft has the image"), std::string::npos) << error;

    // The shipped craft: each type its own image, and no two drawn alike.
    std::vector<sgtool::CraftRow> shipped;
    ASSERT_TRUE(
        sgtool::readCraftRows(readFile(kResources / "data" / "data" / "tables" / "SmallCraft.tsv"), shipped, error))
        << error;
    ASSERT_GT(shipped.size(), 1u);
    options.crafts = &shipped;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> drawn;
    std::set<std::string> images;
    for (const sgtool::CraftRow& row : shipped) {
        EXPECT_TRUE(images.insert(row.image).second) << row.name << " shares the image " << row.image;
        const sgtool::RgbaImage picture = craft("ships/" + row.image + ".png");
        for (const auto& [name, pixels] : drawn) {
            EXPECT_NE(pixels, picture.pixels) << row.name << " is drawn as " << name;
        }
        drawn.emplace_back(row.name, picture.pixels);
    }
}

// An event row's badge shows the effects the event had as icons, one a
// letter of its frame's name (H crew hurt, S ship damaged, R repaired, M
// morale lost, F extra fuel, X experience), each letter the same icon in every
// frame; a letter drawn as such reads as a stray character beside the row's
// text.
TEST_F(ArtPaintTest, EventBadgesDrawAnIconForEachEffect)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    std::map<char, std::string> glyphOfLetter;
    std::set<std::string> glyphs;
    int badges = 0;
    for (const sgtool::ArtEntry& entry : book.entries()) {
        const std::string& name = entry.pattern;
        const std::string prefix = "icon_event_";
        if (!name.starts_with(prefix) || !name.ends_with(".png")) {
            continue;
        }
        const std::string letters = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (letters.empty() || letters.find_first_not_of("HSRMFX") != std::string::npos) {
            continue;
        }
        ++badges;
        EXPECT_EQ(entry.kind, sgtool::ArtKind::Icons) << name << " (line " << entry.line << ")";
        std::vector<std::string> words;
        std::stringstream in(entry.text);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        ASSERT_EQ(words.size(), letters.size()) << name << ": " << entry.text;
        for (size_t i = 0; i < letters.size(); ++i) {
            const auto [at, fresh] = glyphOfLetter.emplace(letters[i], words[i]);
            EXPECT_EQ(at->second, words[i]) << name << ": the letter " << letters[i];
            if (fresh) {
                EXPECT_TRUE(glyphs.insert(words[i]).second) << name << ": " << words[i] << " stands for two effects";
            }
        }
    }
    EXPECT_GE(badges, 6) << "a badge frame of each effect";

    // A row of glyphs stands against the frame's right edge, a square slot
    // each, and draws each glyph whole.
    const sgtool::ArtBook row = bookOf(
        "two.png icons #ff0000 tint wrench\n"
        "tint.png icons #ff0000 tint\n"
        "bad.png icons #ff0000 tint no-such-glyph\n");
    const sgtool::RgbaImage two = paint(row, "two.png", 48, 16);
    const sgtool::RgbaImage one = paint(row, "tint.png", 48, 16);
    const auto inked = [](const sgtool::RgbaImage& image, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += image.at(x, y)[3] > 128 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(inked(two, 0, 15), 0);
    EXPECT_GT(inked(two, 17, 31), 20);
    EXPECT_GT(inked(two, 33, 48), 20);
    EXPECT_EQ(inked(one, 0, 31), 0);
    EXPECT_GT(inked(one, 33, 48), 20);
    EXPECT_FALSE(sgtool::checkArtBook(row, fonts, error));
    EXPECT_NE(error.find("no-such-glyph"), std::string::npos) << error;
}

// The build draws every frame of the shipped lists through the shipped table;
// this is the same check, with a readable failure.
TEST_F(ArtPaintTest, ShippedTableCoversEveryListedFrameWithIconsTheFontHas)
{
    sgtool::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.load((kResources / "art" / "frames.txt").string(), error)) << error;
    EXPECT_TRUE(sgtool::checkArtBook(book, fonts, error)) << error;
    std::vector<fs::path> lists;
    for (const char* folder : {"sheets", "tiles", "pictures"}) {
        for (const auto& file : fs::directory_iterator(kResources / folder)) {
            if (file.path().extension() == ".txt") {
                lists.push_back(file.path());
            }
        }
    }
    ASSERT_FALSE(lists.empty());
    for (const fs::path& list : lists) {
        std::vector<sgtool::FrameSpec> frames;
        // A picture of its own may be larger than a sheet's frame.
        const int maxSide = list.parent_path().filename() == "pictures" ? sgtool::kMaxPictureSide
                                                                         : sgtool::kMaxSheetFrameSide;
        ASSERT_TRUE(sgtool::parseFrameList(readFile(list), frames, error, maxSide)) << list << ": " << error;
        for (const auto& frame : frames) {
            if (frame.fill == sgtool::FrameSpec::Fill::Placeholder) {
                EXPECT_NE(book.find(frame.name), nullptr) << frame.name << " of " << list.filename();
            }
        }
    }
}

}  // namespace

// A crew member's portrait and figure stand side by side: the outfit on the
// portrait's shoulders is the colour of the figure's torso, for male and
// female outfits alike.
TEST_F(ArtPaintTest, AnOutfitsPortraitWearsTheColourOfItsFigure)
{
    const sgtool::ArtBook book = bookOf("characters/crew_outfit_* bust auto\n");
    for (const int outfit : {1, 2, 7, 101, 107}) {
        const std::string id = std::to_string(outfit);
        const sgtool::RgbaImage bust = paint(book, "characters/crew_outfit_" + id + ".png", 340, 410);
        const auto worn = dominantColour(bust, 60, 370, 280, 405);

        std::vector<sgtool::FrameSpec> frames(1);
        frames[0].name = "outfit_" + id + "_torso";
        frames[0].width = 32;
        frames[0].height = 48;
        sgtool::SheetLayout layout;
        std::string error;
        ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
        const sgtool::RgbaImage page = sgtool::drawFigureSheet(frames, layout);
        // Halfway down a part's light falls evenly; a quarter across, clear of the seam.
        const std::uint8_t* torso = page.at(layout.places[0].x + 8, layout.places[0].y + 23);

        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(worn[channel], torso[channel], 2) << "outfit " << outfit << ", channel " << channel;
        }
    }
}

// A crew member's face is one face wherever it is shown: the figure's head,
// the portrait's face layer and that layer's hat variant, all named by the
// number the game keeps for the character, wear the same skin and hair, and a
// woman's hair falls long in both pictures. Different faces look different.
TEST_F(ArtPaintTest, AFacesFigureHeadAndPortraitShareItsSkinAndHair)
{
    const sgtool::ArtBook book = bookOf("characters/crew_face* face auto\ncharacters/crew_fem_face_* face auto\n");
    const struct {
        int face;
        std::string portrait;  // the plain layer; "<portrait>_hat.png" when the face has a hat variant
        bool hatVariant;
    } cases[] = {
        {3, "characters/crew_face3", true},         {12, "characters/crew_face12", false},
        {45, "characters/crew_face45", true},       {112, "characters/crew_fem_face_112", false},
        {137, "characters/crew_fem_face_137", true}, {150, "characters/crew_fem_face_150", false},
    };

    // Every figure head in one sheet, each the size the figure's atlas gives it.
    std::vector<sgtool::FrameSpec> frames;
    for (const auto& c : cases) {
        sgtool::FrameSpec frame;
        frame.name = "outfit_face" + std::to_string(c.face);
        frame.width = 86;
        frame.height = 100;
        frames.push_back(frame);
    }
    sgtool::SheetLayout layout;
    std::string error;
    ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
    const sgtool::RgbaImage page = sgtool::drawFigureSheet(frames, layout);

    using Colour = std::array<int, 4>;
    const auto pixel = [](const sgtool::RgbaImage& image, int x, int y) {
        const std::uint8_t* p = image.at(x, y);
        return Colour{p[0], p[1], p[2], p[3]};
    };
    // The figure's parts are lit from above, a few hundredths brighter at the
    // top than at the bottom; the palette's colours lie much further apart.
    const auto sameColour = [](const Colour& figure, const Colour& portrait, const std::string& what) {
        EXPECT_EQ(figure[3], 255) << what;
        EXPECT_EQ(portrait[3], 255) << what;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(figure[channel], portrait[channel], 0.09 * portrait[channel] + 3) << what << ", channel "
                                                                                           << channel;
        }
    };

    std::set<std::pair<Colour, Colour>> looks;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("face " + std::to_string(c.face));
        const int fx = layout.places[i].x;
        const int fy = layout.places[i].y;
        const Colour headSkin = pixel(page, fx + 43, fy + 60);  // below the eyes, above the mouth
        const Colour headHair = pixel(page, fx + 43, fy + 10);  // the crown
        const Colour headSide = pixel(page, fx + 8, fy + 70);   // beside the cheek

        const sgtool::RgbaImage face = paint(book, c.portrait + ".png", 340, 410);
        const Colour skin = pixel(face, 170, 184);  // between the eyes
        const Colour hair = pixel(face, 170, 110);  // the crown
        const Colour side = pixel(face, 92, 225);   // beside the cheek
        sameColour(headSkin, skin, "skin");
        sameColour(headHair, hair, "hair");
        if (c.face > 100) {
            sameColour(headSide, hair, "long hair in the figure");
            sameColour(side, hair, "long hair in the portrait");
        } else {
            EXPECT_EQ(headSide[3], 0) << "short hair leaves the figure's side clear";
            EXPECT_EQ(side[3], 0) << "short hair leaves the portrait's side clear";
        }
        if (c.hatVariant) {
            const sgtool::RgbaImage underHat = paint(book, c.portrait + "_hat.png", 340, 410);
            EXPECT_EQ(pixel(underHat, 170, 184), skin) << "the hat variant's skin";
            EXPECT_EQ(pixel(underHat, 170, 153), hair) << "the hat variant's hair below the brim";
        }
        looks.insert({skin, hair});
    }
    EXPECT_GT(looks.size(), 1u) << "every face looks alike";
}

// A hat or a pair of glasses is one thing wherever a crew member wears it:
// the card's layer and the figure's part of the same number are drawn in the
// same colour, a man's and a woman's alike; a large hat's back brim takes its
// hat's colour in shade, and the glasses' frames and lenses match.
TEST_F(ArtPaintTest, AnAccessoryIsOneColourOnTheCardAndOnTheFigure)
{
    const sgtool::ArtBook book = bookOf("characters/crew_acc_* hat auto\ncharacters/crew_fem_acc_*_hat* hat auto\n"
                                        "characters/crew_male_acc_* eyewear auto\n"
                                        "characters/crew_fem_acc_*_eyewear* eyewear auto\n");
    using Colour = std::array<int, 3>;
    const auto colourAt = [](const sgtool::RgbaImage& image, int x, int y) {
        const std::uint8_t* p = image.at(x, y);
        EXPECT_GT(p[3], 200) << "at " << x << ", " << y;
        return Colour{p[0], p[1], p[2]};
    };
    // The figure's parts are lit from above, a few hundredths brighter at
    // the top; the hues of two numbers lie much further apart.
    const auto near = [](const Colour& figure, const Colour& card) {
        for (int channel = 0; channel < 3; ++channel) {
            if (std::abs(figure[channel] - card[channel]) > 0.09 * card[channel] + 3) {
                return false;
            }
        }
        return true;
    };
    const struct {
        const char* what;
        std::string card;
        int cardX, cardY;
        std::string figure;
        int figureW, figureH, figureX, figureY;
    } cases[] = {
        {"a man's hat's crown", "characters/crew_acc_10_hat.png", 170, 100, "acc_10_hat", 120, 54, 60, 20},
        {"a woman's hat's crown", "characters/crew_fem_acc_10_hat.png", 170, 100, "acc_10_hat", 120, 54, 60, 20},
        {"another hat's crown", "characters/crew_acc_3_hat.png", 170, 100, "acc_3_hat", 120, 54, 60, 20},
        {"a large hat's back brim", "characters/crew_acc_10_hat_under.png", 170, 139, "acc_10_hat_under", 136, 28,
         68, 14},
        {"the glasses' bridge", "characters/crew_male_acc_2_eyewear.png", 170, 192, "acc_2_eyewear", 60, 20, 30, 9},
        {"the glasses' lens", "characters/crew_male_acc_2_eyewear.png", 143, 193, "acc_2_eyewear", 60, 20, 15, 10},
        {"a woman's other glasses' lens", "characters/crew_fem_acc_2_eyewear_alt.png", 143, 193,
         "acc_2_eyewear_alt", 60, 20, 15, 10},
    };
    std::vector<sgtool::FrameSpec> frames;
    for (const auto& c : cases) {
        sgtool::FrameSpec frame;
        frame.name = c.figure;
        frame.width = c.figureW;
        frame.height = c.figureH;
        if (std::none_of(frames.begin(), frames.end(), [&](const sgtool::FrameSpec& f) { return f.name == c.figure; })) {
            frames.push_back(frame);
        }
    }
    sgtool::SheetLayout layout;
    std::string error;
    ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
    const sgtool::RgbaImage page = sgtool::drawFigureSheet(frames, layout);
    std::set<Colour> worn;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frame = std::find_if(frames.begin(), frames.end(),
                                        [&](const sgtool::FrameSpec& f) { return f.name == c.figure; });
        const sgtool::PlacedFrame& place = layout.places[static_cast<size_t>(frame - frames.begin())];
        const Colour figure = colourAt(page, place.x + c.figureX, place.y + c.figureY);
        const Colour card = colourAt(paint(book, c.card, 340, 410), c.cardX, c.cardY);
        EXPECT_TRUE(near(figure, card)) << "the figure's (" << figure[0] << ", " << figure[1] << ", " << figure[2]
                                        << ") against the card's (" << card[0] << ", " << card[1] << ", " << card[2]
                                        << ")";
        worn.insert(card);
    }
    EXPECT_GT(worn.size(), 3u) << "every accessory is drawn alike";
}
