/*
 * Checks the sheet generator stage by stage: a text list becomes frame specs, the specs become
 * places on a page, and page and property list are written to disk and read back. The list and
 * packing tests work in memory and feed packFrames with what parseFrameList gave, so a place
 * belongs to the frame at the same index. The file tests share a fixture, each works in a scratch
 * folder of its own, and they read results through the engine's dictionary and image classes,
 * readPng, libjpeg or as raw bytes. Refusals are checked by a false return and a fragment of the
 * error text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "SGToolImage.h"
#include "base/SGDictionary.h"
#include "base/SGGeometry.h"
#include "base/SGString.h"
#include "render/SGImage.h"
#include "sheetgen/SheetGenerator.h"
#include "support/SGDictMaker.h"
#include "support/SGFileUtils.h"

namespace {

namespace fs = std::filesystem;

using sgtooltest::scratchFolder;
using sgtooltest::readFile;
using sgtooltest::writeFile;

// For lists that should be valid. A refusal is reported with the parser's message but does not
// stop the caller, because gtest's fatal ASSERT macros cannot be used in a function that returns a
// value. A caller that indexes the result has to check its size first.
std::vector<sgtool::FrameSpec> parse(const std::string& text)
{
    std::vector<sgtool::FrameSpec> frames;
    std::string error;
    EXPECT_TRUE(sgtool::parseFrameList(text, frames, error)) << error;
    return frames;
}

// Each frame covers its left and top edge but not its right and bottom one, so frames that merely
// share an edge do not overlap: with a at x 0 and 10 wide and b at x 10, the test 10 < 0 + 10 is
// false. Both axes must intersect for a true result.
bool overlaps(const sgtool::FrameSpec& a, const sgtool::PlacedFrame& pa, const sgtool::FrameSpec& b,
              const sgtool::PlacedFrame& pb)
{
    return pa.x < pb.x + b.width && pb.x < pa.x + a.width && pa.y < pb.y + b.height && pb.y < pa.y + a.height;
}

// The frame's string value of a key as the engine's property-list reader
// gives it (every scalar, booleans included, arrives as a string).
std::string stringOf(sg::SGDictionary* dict, const char* key)
{
    // A null dictionary, an absent key and a value that is no string all end as "<missing>", so a
    // failed lookup shows up in the comparison's message instead of crashing the test.
    auto* value = dynamic_cast<sg::SGString*>(dict != nullptr ? dict->objectForKey(key) : nullptr);
    return value != nullptr ? value->getCString() : std::string("<missing>");
}

// Base of the tests that write files and read them back, so that what one test leaves in the
// shared file utilities does not reach the next.
class SheetFileTest : public ::testing::Test {
protected:
    // gtest runs this after a failed ASSERT as well, so the purge does not depend on the test body
    // reaching its end.
    void TearDown() override { sg::SGFileUtils::purgeFileUtils(); }
};

// One list holds the layout variations a hand-edited file may have: a comment, a blank line, a run
// of spaces, a carriage return before the newline, tabs as separators and a last line without a
// newline.
TEST(FrameListTest, ReadsFramesWithSizesAndFills)
{
    const auto frames = parse(
        "# comment\n"
        "\n"
        "btn_yes_normal.png   220x56\r\n"
        "clear.png 8x8 clear\n"
        "block.png\t16x16\twhite\n"
        "dot.png 32x32 soft\n"
        "veil.png 16x16 veil");
    // Fatal, since the lines below index up to frames[4].
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].name, "btn_yes_normal.png");
    EXPECT_EQ(frames[0].width, 220);
    EXPECT_EQ(frames[0].height, 56);
    EXPECT_EQ(frames[0].fill, sgtool::FrameSpec::Fill::Placeholder);
    // Comments and blank lines are not frames but still count as lines: the first frame stands
    // after one of each, so its line is 3. Error messages can then point at the line an editor
    // shows.
    EXPECT_EQ(frames[0].line, 3);
    EXPECT_EQ(frames[1].fill, sgtool::FrameSpec::Fill::Clear);
    EXPECT_EQ(frames[2].fill, sgtool::FrameSpec::Fill::White);
    EXPECT_EQ(frames[3].fill, sgtool::FrameSpec::Fill::Soft);
    EXPECT_EQ(frames[4].fill, sgtool::FrameSpec::Fill::Veil);
}

TEST(FrameListTest, RefusesMalformedLinesNamingTheLine)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a.png", "expected"},
        {"a.png 10x10 clear extra", "expected"},
        {"a.png 10", "size"},
        {"a.png 10x", "size"},
        {"a.png x10", "size"},
        {"a.png 0x10", "size"},
        {"a.png -4x10", "size"},
        {"a.png 10x4097", "size"},
        {"a.png 10x10q", "size"},
        {"a.png 10x10 shiny", "unknown flag"},
        {"a.png 10x10\nb.png 4x4\na.png 8x8", "line 3"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so neither frames nor a message from an earlier line can influence
        // this one.
        std::vector<sgtool::FrameSpec> frames;
        std::string error;
        EXPECT_FALSE(sgtool::parseFrameList(c.text, frames, error)) << c.text;
        // Only a fragment is looked for, which leaves the rest of the message free to change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(FramePackingTest, FramesLieInsideAPageEndingUnderTheLowestApartFromEachOther)
{
    // Mixed sizes, including one wider than the first page tried.
    std::string text;
    // The multipliers share no factor with their moduli, so the 60 widths all differ, and so do
    // the 60 heights, while every run gets the same list. Widths stay within 8 to 97 and heights
    // within 6 to 75; i = 2 gives 8 + 74 = 82 by 6 + 106 % 70 = 42.
    for (int i = 0; i < 60; ++i) {
        text += "f" + std::to_string(i) + ".png " + std::to_string(8 + (i * 37) % 90) + "x" +
                std::to_string(6 + (i * 53) % 70) + "\n";
    }
    text += "wide.png 300x20\n";
    const auto frames = parse(text);
    sgtool::SheetLayout layout;
    std::string error;
    ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
    ASSERT_EQ(layout.places.size(), frames.size());
    // A power of two has a single bit set, so clearing its lowest set bit leaves zero: 512 & 511
    // is 0, while 300 & 299 is not. As the widest frame takes 300 pixels, the page has to be at
    // least 512 wide.
    EXPECT_EQ(layout.width & (layout.width - 1), 0);
    EXPECT_LE(layout.height, layout.width);
    // The height need not be a power of two, only a multiple of four no greater than the width.
    EXPECT_EQ(layout.height % 4, 0);
    int lowest = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        lowest = std::max(lowest, layout.places[i].y + frames[i].height);
    }
    // Together with the multiple of four and the check below that every frame ends inside the
    // page, this fixes the height as the lowest edge rounded up to four. With a lowest edge of 201
    // only 204 passes; with 200 only 200 does, as 204 < 204 is false.
    EXPECT_LT(layout.height, lowest + 4) << "no empty band under the lowest frame";
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& p = layout.places[i];
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + frames[i].width, layout.width) << frames[i].name;
        EXPECT_LE(p.y + frames[i].height, layout.height) << frames[i].name;
        // Overlap is symmetric, so starting at i + 1 tests each pair once.
        for (size_t j = i + 1; j < frames.size(); ++j) {
            // Grown by one pixel, no two frames touch: filtering never mixes them.
            sgtool::FrameSpec grown = frames[i];
            // Two more in size here and one less in the origin below add one pixel on every side.
            // A frame at x 10 and 20 wide then covers 9 up to 31: a neighbour at x 30 counts as
            // touching, one at x 31 leaves an empty column between them and passes. Frames that
            // meet only at a corner are caught too.
            grown.width += 2;
            grown.height += 2;
            EXPECT_FALSE(overlaps(grown, {p.x - 1, p.y - 1}, frames[j], layout.places[j]))
                << frames[i].name << " touches " << frames[j].name;
        }
    }
}

TEST(FramePackingTest, PlacementDoesNotDependOnTheListOrder)
{
    // a.png, b.png and e.png have the same size, so ordering by size alone would leave their
    // places to the list order. They are what makes this test sensitive to how ties are broken.
    std::vector<sgtool::FrameSpec> frames =
        parse("a.png 32x32\nb.png 32x32\nc.png 64x16\nd.png 10x40\ne.png 32x32\nf.png 5x5\n");
    sgtool::SheetLayout layout;
    std::string error;
    ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
    std::vector<std::pair<std::string, std::pair<int, int>>> expected;
    // Places follow the order of the list they were packed from, so each is stored with its
    // frame's name. Sorting by name afterwards makes results from differently ordered lists
    // comparable.
    for (size_t i = 0; i < frames.size(); ++i) {
        expected.push_back({frames[i].name, {layout.places[i].x, layout.places[i].y}});
    }
    std::sort(expected.begin(), expected.end());

    // The fixed seed repeats the same orders on every run with the same standard library, so a
    // failure can be reproduced. Each round shuffles the order the previous one left.
    std::mt19937 shuffler(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(frames.begin(), frames.end(), shuffler);
        sgtool::SheetLayout again;
        ASSERT_TRUE(sgtool::packFrames(frames, again, error)) << error;
        // The page size must agree too, as equal places alone would not show that the page stayed
        // the same.
        EXPECT_EQ(again.width, layout.width);
        EXPECT_EQ(again.height, layout.height);
        std::vector<std::pair<std::string, std::pair<int, int>>> got;
        for (size_t i = 0; i < frames.size(); ++i) {
            got.push_back({frames[i].name, {again.places[i].x, again.places[i].y}});
        }
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

TEST(FramePackingTest, EmptyOrOversizedSheetsAreRefused)
{
    sgtool::SheetLayout layout;
    std::string error;
    // An empty list is an error with a message, not a page of size zero.
    EXPECT_FALSE(sgtool::packFrames({}, layout, error));
    EXPECT_FALSE(error.empty());

    std::string text;
    // Each line is valid by itself, at the largest side a sheet's frame may have, so the refusal
    // has to come from packing. The 20 frames need 83,886,080 pixels, more than even a page of
    // 8192x8192 with its 67,108,864.
    for (int i = 0; i < 20; ++i) {
        text += "big" + std::to_string(i) + ".png 2048x2048\n";
    }
    EXPECT_FALSE(sgtool::packFrames(parse(text), layout, error));
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
}

// Follows one sheet with every kind of fill through the engine's property-list reader and readPng.
// The name a&b<c>.png holds characters that have a meaning in XML, so it is found again under its
// own name only if the writer escapes them.
TEST_F(SheetFileTest, PropertyListListsEveryFrameInsideThePageUnrotated)
{
    const fs::path dir = scratchFolder("sheet_basic");
    const std::string list =
        "btn_yes_normal.png 120x40\n"
        "icon_prop_fuel.png 32x32\n"
        "textarea_bg3.png 64x64\n"
        "a&b<c>.png 20x10\n"
        "clear.png 8x8 clear\n"
        "block.png 6x6 white\n"
        "shade.png 6x6 black\n"
        "veil.png 6x6 veil\n"
        "dot.png 32x32 soft\n";
    writeFile(dir / "tiny.txt", list);
    std::string error;
    ASSERT_TRUE(sgtool::generateSheet((dir / "tiny.txt").string(), (dir / "out").string(), error)) << error;

    sg::SGDictMaker maker;
    sg::SGDictionary* root = maker.dictionaryWithContentsOfFile((dir / "out/tiny.plist").string().c_str());
    ASSERT_NE(root, nullptr);
    auto* frames = dynamic_cast<sg::SGDictionary*>(root->objectForKey("frames"));
    auto* metadata = dynamic_cast<sg::SGDictionary*>(root->objectForKey("metadata"));
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(stringOf(metadata, "format"), "2");
    EXPECT_EQ(stringOf(metadata, "textureFileName"), "tiny.png");
    const sg::SGSize pageSize = sg::SGSizeFromString(stringOf(metadata, "size").c_str());

    sgtool::RgbaImage page;
    ASSERT_TRUE(sgtool::readPng((dir / "out/tiny.png").string(), page, &error)) << error;
    // The size in the metadata must be that of the picture itself, because the frame rectangles
    // below are checked against the metadata but used to read pixels from the picture.
    EXPECT_EQ(page.width, static_cast<int>(pageSize.width));
    EXPECT_EQ(page.height, static_cast<int>(pageSize.height));

    const auto specs = parse(list);
    // The loop below finds every listed frame by name; the equal count rules out extra entries it
    // would not notice.
    EXPECT_EQ(frames->count(), specs.size());
    // Holds the rectangles of the frames already visited, so each new one is compared with all
    // before it and every pair is met once. Edges may touch here; the empty pixel between frames
    // is checked by the packing test.
    std::vector<sg::SGRect> rects;
    for (const auto& spec : specs) {
        auto* frame = dynamic_cast<sg::SGDictionary*>(frames->objectForKey(spec.name));
        ASSERT_NE(frame, nullptr) << spec.name;
        const sg::SGRect rect = sg::SGRectFromString(stringOf(frame, "frame").c_str());
        EXPECT_EQ(rect.size.width, spec.width) << spec.name;
        EXPECT_EQ(rect.size.height, spec.height) << spec.name;
        EXPECT_GE(rect.origin.x, 0);
        EXPECT_GE(rect.origin.y, 0);
        EXPECT_LE(rect.origin.x + rect.size.width, pageSize.width) << spec.name;
        EXPECT_LE(rect.origin.y + rect.size.height, pageSize.height) << spec.name;
        // The reader delivers a boolean as a string, so false is compared as "0".
        EXPECT_EQ(stringOf(frame, "rotated"), "0") << spec.name;
        EXPECT_EQ(stringOf(frame, "offset"), "{0,0}");
        // No trimming takes place: the source size is the listed size, clear borders included, and
        // so the offset is zero.
        EXPECT_EQ(stringOf(frame, "sourceSize"),
                  "{" + std::to_string(spec.width) + "," + std::to_string(spec.height) + "}");
        for (const sg::SGRect& other : rects) {
            EXPECT_FALSE(rect.origin.x < other.origin.x + other.size.width &&
                         other.origin.x < rect.origin.x + rect.size.width &&
                         rect.origin.y < other.origin.y + other.size.height &&
                         other.origin.y < rect.origin.y + rect.size.height)
                << spec.name << " overlaps another frame";
        }
        rects.push_back(rect);

        // The pixels of the frame follow its fill.
        const int x0 = static_cast<int>(rect.origin.x);
        const int y0 = static_cast<int>(rect.origin.y);
        const std::uint8_t* corner = page.at(x0, y0);
        // A sample from the upper part of the frame, not its exact middle: 6x6 gives (3, 2) and
        // 120x40 gives (60, 11). The added 1 keeps it off the top row, which the placeholder case
        // reads as the border.
        const std::uint8_t* centre = page.at(x0 + spec.width / 2, y0 + 1 + spec.height / 4);
        switch (spec.fill) {
        case sgtool::FrameSpec::Fill::Clear:
            // A clear frame is checked pixel by pixel, as two samples would miss a stray mark.
            // Only alpha counts, whatever the colour bytes hold.
            for (int y = 0; y < spec.height; ++y) {
                for (int x = 0; x < spec.width; ++x) {
                    EXPECT_EQ(page.at(x0 + x, y0 + y)[3], 0) << spec.name;
                }
            }
            break;
        case sgtool::FrameSpec::Fill::White:
            // A channel is at most 255, so the sum reaches 1020 only when all four are full:
            // opaque white.
            EXPECT_EQ(corner[0] + corner[1] + corner[2] + corner[3], 4 * 255);
            EXPECT_EQ(centre[0] + centre[1] + centre[2] + centre[3], 4 * 255);
            break;
        case sgtool::FrameSpec::Fill::Soft: {
            // A round white dot: opaque in the middle, fading outwards, clear
            // in the corners and on the rim, never a square block.
            auto at = [&](int x, int y) { return page.at(x0 + x, y0 + y); };
            const std::uint8_t* middle = at(spec.width / 2, spec.height / 2);
            EXPECT_EQ(middle[0] + middle[1] + middle[2], 3 * 255);
            EXPECT_GT(middle[3], 240);
            EXPECT_EQ(corner[3], 0);
            EXPECT_EQ(at(0, spec.height / 2)[3], 0) << "the rim";
            EXPECT_EQ(at(spec.width / 2, spec.height - 1)[3], 0) << "the rim";
            // Above any alpha, so the first pixel passes. From the middle to the right edge, x 16
            // to 31 in the 32 pixel dot, each alpha may equal the one before it but not exceed it.
            int last = 256;
            for (int x = spec.width / 2; x < spec.width; ++x) {
                const int alpha = at(x, spec.height / 2)[3];
                EXPECT_LE(alpha, last) << "fades outwards at " << x;
                last = alpha;
            }
            // Falling alpha alone would also fit a dot one pixel wide. At 32 * 5 / 8 = 20, four
            // pixels right of the middle, there must still be clearly visible white.
            EXPECT_GT(at(spec.width * 5 / 8, spec.height / 2)[3], 60) << "soft, not a pin point";
            break;
        }
        case sgtool::FrameSpec::Fill::Black:
            EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
            EXPECT_EQ(corner[3], 255);
            EXPECT_EQ(centre[0] + centre[1] + centre[2], 0);
            EXPECT_EQ(centre[3], 255);
            break;
        case sgtool::FrameSpec::Fill::Veil:
            // A faint black: it tints what it is drawn over (a box and its
            // buttons), never hides it.
            for (const std::uint8_t* pixel : {corner, centre}) {
                EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << spec.name;
                EXPECT_GT(pixel[3], 0) << spec.name;
                // The alpha must lie from 1 to 51: above zero so that the veil shows at all, and
                // at most a fifth of full cover.
                EXPECT_LE(pixel[3], 255 / 5) << spec.name;
            }
            break;
        case sgtool::FrameSpec::Fill::Placeholder: {
            // Without an art table: a plain panel, dark and opaque, its
            // border lighter than the fill it frames.
            EXPECT_EQ(centre[3], 255) << spec.name;
            // The middle of the top row. Comparing sums of the colour channels tests that the
            // border is lighter without tying the test to particular colours.
            const std::uint8_t* border = page.at(x0 + spec.width / 2, y0);
            EXPECT_GT(border[0] + border[1] + border[2], centre[0] + centre[1] + centre[2]) << spec.name;
            break;
        }
        }
    }
    // The dictionary read from the file is the caller's to release. The frames and metadata taken
    // out of it are not released separately, so they are used only before this line.
    root->release();
}

// The two runs write to different folders, so the files can match only if neither the output path
// nor anything else that changes from run to run gets into them.
TEST_F(SheetFileTest, RerunningGivesByteIdenticalFiles)
{
    const fs::path dir = scratchFolder("sheet_repeat");
    writeFile(dir / "again.txt", "one.png 40x20\ntwo.png 33x17\nthree.png 64x64\nspacer.png 10x10 clear\n");
    std::string error;
    ASSERT_TRUE(sgtool::generateSheet((dir / "again.txt").string(), (dir / "a").string(), error)) << error;
    ASSERT_TRUE(sgtool::generateSheet((dir / "again.txt").string(), (dir / "b").string(), error)) << error;
    for (const char* file : {"again.plist", "again.png"}) {
        const std::string first = readFile(dir / "a" / file);
        // Two empty strings would compare equal and prove nothing, so the first must hold
        // something.
        ASSERT_FALSE(first.empty()) << file;
        EXPECT_EQ(first, readFile(dir / "b" / file)) << file;
    }
}

// A sheet kept as a plain texture is the same sheet: the property list but
// for its page's name, and a page whose pixels are those the engine's PNG
// reader gives for the PNG page (colours premultiplied by alpha), behind a
// header that says so. A page of the other container left in the folder by an
// earlier run goes.
TEST_F(SheetFileTest, APlainTexturePageHoldsThePixelsThePngPageDecodesTo)
{
    const fs::path dir = scratchFolder("sheet_plain");
    // Every kind of fill: opaque panels, clear spacers, the faint veil and the
    // soft dot's every alpha from clear to opaque.
    writeFile(dir / "start.txt",
              "btn_yes_normal.png 120x40\nspacer.png 10x10 clear\nveil.png 6x6 veil\n"
              "dot.png 32x32 soft\nblock.png 6x6 white\n");
    std::string error;
    ASSERT_TRUE(sgtool::generateSheet((dir / "start.txt").string(), (dir / "png").string(), error)) << error;
    ASSERT_TRUE(sgtool::generateSheet((dir / "start.txt").string(), (dir / "plain").string(), error, {},
                                      sgtool::PageContainer::PlainTexture))
        << error;
    // A plain sheet comes without a PNG page beside it.
    EXPECT_FALSE(fs::exists(dir / "plain/start.png"));

    std::string pngList = readFile(dir / "png/start.plist");
    // Turns the PNG sheet's list into the one expected for the plain sheet, so the rest of the
    // text is compared byte for byte. Both names are 9 characters long, and the replacement does
    // not contain the searched name, so searching again from the same position moves on and ends.
    for (size_t at = pngList.find("start.png"); at != std::string::npos; at = pngList.find("start.png", at)) {
        pngList.replace(at, 9, "start.pvr");
    }
    EXPECT_EQ(readFile(dir / "plain/start.plist"), pngList);

    auto* image = new sg::SGImage();
    ASSERT_TRUE(image->initWithImageFile((dir / "png/start.png").string().c_str(), sg::SGImage::kFmtPng));
    // The comparison below is only meaningful if the reader has multiplied the colours by alpha,
    // as the plain page stores them that way.
    ASSERT_TRUE(image->isPremultipliedAlpha());
    const std::string plain = readFile(dir / "plain/start.pvr");
    // The fixed length of a PVR version 3 header. With no metadata after it, the pixels start at
    // this offset.
    constexpr size_t kHeader = 52;
    // Fatal, because the header reads and the byte loop below index into the file without checks
    // of their own.
    ASSERT_EQ(plain.size(), kHeader + static_cast<size_t>(image->getDataLen()));
    // Reads four bytes with the lowest first, so 02 00 00 00 gives 2. Going through unsigned char
    // matters where char is signed: a byte of 0x80 would otherwise widen to 0xFFFFFF80 and spoil
    // the bytes above it.
    const auto word = [&plain](size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(plain[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(plain[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(plain[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(plain[at + 3])) << 24;
    };
    EXPECT_EQ(plain.substr(0, 4), std::string("PVR\x03", 4));
    EXPECT_EQ(word(4), 0x02u) << "premultiplied";
    // The pixel format field names the channels in their order in memory, then gives the bits of
    // each: four channels of eight bits.
    EXPECT_EQ(plain.substr(8, 8), std::string("rgba\x08\x08\x08\x08", 8));
    // The header stores height before width, so these two offsets are not to be swapped.
    EXPECT_EQ(word(24), static_cast<std::uint32_t>(image->getHeight()));
    EXPECT_EQ(word(28), static_cast<std::uint32_t>(image->getWidth()));
    EXPECT_EQ(word(44), 1u) << "one level";
    EXPECT_EQ(word(48), 0u) << "no metadata";
    const std::string decoded(reinterpret_cast<const char*>(image->getData()), image->getDataLen());
    // Counting gives one short failure line; comparing the two strings directly would print whole
    // pages of binary data.
    size_t differing = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        differing += plain[kHeader + i] != decoded[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "of " << decoded.size() << " bytes";
    image->release();

    // Drawn again as a PNG, the sheet's plain page goes.
    ASSERT_TRUE(sgtool::generateSheet((dir / "start.txt").string(), (dir / "plain").string(), error)) << error;
    EXPECT_FALSE(fs::exists(dir / "plain/start.pvr"));
    EXPECT_TRUE(fs::exists(dir / "plain/start.png"));
}

TEST_F(SheetFileTest, BadListsFailWithoutWritingASheet)
{
    // The broken list starts with a valid frame, so the test also shows that a good beginning does
    // not lead to a partial sheet. The other lists hold only a comment or do not exist.
    const fs::path dir = scratchFolder("sheet_bad");
    writeFile(dir / "broken.txt", "ok.png 10x10\nbroken.png tenbyten\n");
    writeFile(dir / "empty.txt", "# nothing here\n");
    const struct {
        const char* list;
        const char* expected;
    } cases[] = {
        {"broken.txt", "line 2"},
        {"empty.txt", "no frames"},
        {"missing.txt", "cannot read"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sgtool::generateSheet((dir / c.list).string(), (dir / "out").string(), error)) << c.list;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.list << " -> " << error;
    }
    // All cases share one output folder, so a single check at the end covers them: not even the
    // folder may have been created.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// A sheet's part names the picked frames alone, each where it lies on the
// sheet's own page and as the sheet's list gives it, so that a reader may take
// them before the rest; the sheet itself is written as without a part.
TEST_F(SheetFileTest, APartListsItsFramesWhereTheyLieOnTheSheetsOwnPage)
{
    const fs::path dir = scratchFolder("sheet_part");
    writeFile(dir / "start.txt",
              "btn_yes_normal.png 120x40\nveil.png 6x6 veil\nleft_out.png 30x30\ndot.png 32x32 soft\n"
              "block.png 6x6 white\n");
    // The part has a comment, a blank line and an order other than the sheet's, none of which may
    // change where a frame lies.
    writeFile(dir / "start.first", "# the menu's\n\ndot.png\nbtn_yes_normal.png\nveil.png\n");
    std::string error;
    ASSERT_TRUE(sgtool::generateSheet((dir / "start.txt").string(), (dir / "whole").string(), error, {},
                                      sgtool::PageContainer::PlainTexture))
        << error;
    ASSERT_TRUE(sgtool::generateSheet((dir / "start.txt").string(), (dir / "parted").string(), error, {},
                                      sgtool::PageContainer::PlainTexture, (dir / "start.first").string()))
        << error;
    // Asking for a part must not alter the sheet itself, so both files are compared byte for byte
    // with those of the run without one.
    for (const char* file : {"start.plist", "start.pvr"}) {
        EXPECT_EQ(readFile(dir / "parted" / file), readFile(dir / "whole" / file)) << file;
    }
    // Without a part given, no list for one is written.
    EXPECT_FALSE(fs::exists(dir / "whole/start_first.plist"));

    sg::SGDictMaker maker;
    sg::SGDictionary* whole = maker.dictionaryWithContentsOfFile((dir / "parted/start.plist").string().c_str());
    sg::SGDictionary* part = maker.dictionaryWithContentsOfFile((dir / "parted/start_first.plist").string().c_str());
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(part, nullptr);
    auto* wholeFrames = dynamic_cast<sg::SGDictionary*>(whole->objectForKey("frames"));
    auto* partFrames = dynamic_cast<sg::SGDictionary*>(part->objectForKey("frames"));
    ASSERT_NE(wholeFrames, nullptr);
    ASSERT_NE(partFrames, nullptr);
    // Three entries, each found by name below, together mean exactly the picked frames.
    EXPECT_EQ(partFrames->count(), 3u);
    for (const char* name : {"dot.png", "btn_yes_normal.png", "veil.png"}) {
        auto* mine = dynamic_cast<sg::SGDictionary*>(partFrames->objectForKey(name));
        auto* theirs = dynamic_cast<sg::SGDictionary*>(wholeFrames->objectForKey(name));
        ASSERT_NE(mine, nullptr) << name;
        ASSERT_NE(theirs, nullptr) << name;
        // Compared as text with the sheet's own entry, so a part frame carries the same rectangle
        // on the shared page and is not packed anew.
        for (const char* key : {"frame", "offset", "rotated", "sourceSize"}) {
            EXPECT_EQ(stringOf(mine, key), stringOf(theirs, key)) << name << " " << key;
        }
    }
    EXPECT_EQ(partFrames->objectForKey("left_out.png"), nullptr);
    auto* wholeMetadata = dynamic_cast<sg::SGDictionary*>(whole->objectForKey("metadata"));
    auto* partMetadata = dynamic_cast<sg::SGDictionary*>(part->objectForKey("metadata"));
    ASSERT_NE(partMetadata, nullptr);
    // The size is that of the whole page, not of the area the picked frames cover, since the part
    // refers to the sheet's texture.
    for (const char* key : {"format", "textureFileName", "size"}) {
        EXPECT_EQ(stringOf(partMetadata, key), stringOf(wholeMetadata, key)) << key;
    }
    // Compared with the literal name, which shows that the value is present and is the sheet's
    // page and not a texture of the part's own.
    EXPECT_EQ(stringOf(partMetadata, "textureFileName"), "start.pvr");
    whole->release();
    part->release();
}

// The sheet's list is valid here, so each failure stems from the part: a name the sheet lacks, a
// name picked twice, two names on one line, no name at all, or a file that is not there.
TEST_F(SheetFileTest, BadPartsFailWithoutWritingASheet)
{
    const fs::path dir = scratchFolder("sheet_bad_part");
    writeFile(dir / "start.txt", "one.png 10x10\ntwo.png 12x12\n");
    writeFile(dir / "unknown.first", "one.png\nnobody.png\n");
    writeFile(dir / "twice.first", "one.png\ntwo.png\none.png\n");
    writeFile(dir / "words.first", "one.png two.png\n");
    writeFile(dir / "empty.first", "# none\n");
    const struct {
        const char* part;
        const char* expected;
    } cases[] = {
        {"unknown.first", "unknown.first: line 2: the sheet has no frame \"nobody.png\""},
        {"twice.first", "twice.first: line 3: the frame \"one.png\" is picked twice"},
        {"words.first", "words.first: line 1: expected one frame name"},
        {"empty.first", "empty.first: no frame is picked"},
        {"missing.first", "cannot read"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sgtool::generateSheet((dir / "start.txt").string(), (dir / "out").string(), error, {},
                                           sgtool::PageContainer::PlainTexture, (dir / c.part).string()))
            << c.part;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.part << " -> " << error;
    }
    // The sheet would have been fine without the part, yet nothing of it is written: a bad part
    // has to be found before the first output.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// Width and height from a JPEG file's header; (0, 0) when it is none.
std::pair<int, int> jpegSize(const fs::path& path)
{
    const std::string bytes = readFile(path);
    // Every JPEG begins with the bytes FF D8. Other files are turned away before libjpeg sees
    // them, because the standard error handler installed below ends the whole process on a fatal
    // error and would take the other tests with it.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return {0, 0};
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the decompressor is created, since creating it
    // can already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this memory without copying it, so bytes must live until the
    // decompressor is destroyed.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // Reading the header is enough to fill in the size; no pixels are decoded.
    jpeg_read_header(&info, TRUE);
    const std::pair<int, int> size(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    jpeg_destroy_decompress(&info);
    return size;
}

// Unlike a sheet, each line of the list gives a file of its own, in subfolders made as its path
// asks. The last extension decides the format, so wasp.png.png is a PNG and keeps its whole name.
TEST_F(SheetFileTest, PicturesAreFilesOfTheirOwnAtTheirPaths)
{
    const fs::path dir = scratchFolder("pictures");
    writeFile(dir / "pictures.txt",
              "unlocks/unlock_a.png 30x20\nships/craft/wasp.png.png 40x10\ntiles/space.jpg 48x24\n");
    std::string error;
    ASSERT_TRUE(sgtool::generatePictures((dir / "pictures.txt").string(), (dir / "out").string(), error)) << error;
    const struct {
        const char* path;
        int width;
        int height;
    } made[] = {{"out/unlocks/unlock_a.png", 30, 20}, {"out/ships/craft/wasp.png.png", 40, 10}};
    for (const auto& m : made) {
        SCOPED_TRACE(m.path);
        sgtool::RgbaImage picture;
        ASSERT_TRUE(sgtool::readPng((dir / m.path).string(), picture, &error)) << error;
        EXPECT_EQ(picture.width, m.width);
        EXPECT_EQ(picture.height, m.height);
    }
    // A .jpg name gives a JPEG file of the size listed.
    EXPECT_EQ(jpegSize(dir / "out/tiles/space.jpg"), std::make_pair(48, 24));

    // Paths may not leave the output folder or name anything but a PNG or a JPEG.
    for (const char* bad : {"../escape.png 8x8\n", "/tmp/abs.png 8x8\n", "unlocks/a.gif 8x8\n", "../b.jpg 8x8\n"}) {
        SCOPED_TRACE(bad);
        writeFile(dir / "bad.txt", bad);
        // Cleared so that a message left by the previous path cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(sgtool::generatePictures((dir / "bad.txt").string(), (dir / "bad_out").string(), error));
        EXPECT_NE(error.find("relative .png or .jpg path"), std::string::npos) << error;
    }
    // Where ../escape.png would land when taken from the bad_out folder.
    EXPECT_FALSE(fs::exists(dir / "escape.png"));
    EXPECT_FALSE(fs::exists(dir / "bad_out"));

    // A picture of its own may be larger than a sheet's frame, up to 4096 on
    // a side (a backdrop drawn at its own size over a whole map).
    writeFile(dir / "wide.txt", "tiles/wide.jpg 4096x8\n");
    ASSERT_TRUE(sgtool::generatePictures((dir / "wide.txt").string(), (dir / "out").string(), error)) << error;
    EXPECT_EQ(jpegSize(dir / "out/tiles/wide.jpg"), std::make_pair(4096, 8));
    // The width was tried at the limit of 4096 above; here the height goes one past it, so both
    // sides are covered.
    writeFile(dir / "wider.txt", "tiles/wider.jpg 8x4097\n");
    error.clear();
    EXPECT_FALSE(sgtool::generatePictures((dir / "wider.txt").string(), (dir / "out").string(), error));
    EXPECT_NE(error.find("1 to 4096"), std::string::npos) << error;
    std::vector<sgtool::FrameSpec> frames;
    // The same list syntax has a lower limit for frames that share a page: 2049 would be allowed
    // for a picture of its own but is refused here.
    EXPECT_FALSE(sgtool::parseFrameList("a.png 2049x8", frames, error)) << "a sheet's frame stays within 2048";
}

}  // namespace
