/*
 * Takes the tools' text descriptions through to what the runtime sees: a skeleton description
 * becomes JSON that spine::SkeletonJson reads, and an image list becomes a packed, drawn page with
 * an atlas that spine::Atlas parses. The first tests feed small inline texts and check the
 * grammar, its refusals and the drawing of parts; the later ones read the committed descriptions,
 * lists and ship table under Resources. The tests of ships and dial join both halves, turning a
 * bone's position or rotation into a pixel of the drawn page and judging its alpha or colour.
 * Frames must be packed into a layout before they are drawn, and hull rows must be read before a
 * ship atlas is made. The generated files go to scratch folders with a different name in each test
 * that needs one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "skelgen/FigurePainter.h"
#include "skelgen/SkeletonGenerator.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonSkin.h"
#include "support/SGTestPaths.h"

namespace fs = std::filesystem;

namespace {

TEST(SkeletonGeneratorTest, WordsKeepQuotedSpaces)
{
    std::vector<std::string> words;
    // Quotes may open in the middle of a word: bone="Arm Right" gives the single word bone=Arm
    // Right, with the quotes gone and the space kept. Option values with spaces in the
    // descriptions below depend on this.
    ASSERT_TRUE(sgtool::splitSkeletonWords(R"(slot "Arm Right" bone="Arm Right" x=1)", words));
    EXPECT_EQ(words, (std::vector<std::string>{"slot", "Arm Right", "bone=Arm Right", "x=1"}));
    // A quote that is never closed makes the whole line fail, rather than letting the rest of the
    // line pass as the last word.
    EXPECT_FALSE(sgtool::splitSkeletonWords(R"(slot "Arm)", words));
}

TEST(SkeletonGeneratorTest, RangesRepeatTheLineInStep)
{
    std::vector<std::pair<int, std::string>> lines;
    std::string error;
    // Two equal ranges on one line advance together and do not multiply: {1..3} twice gives three
    // lines, 1 with 1 up to 3 with 3, not nine. With the plain line a in front that makes the four
    // lines expected.
    ASSERT_TRUE(sgtool::expandRanges("a\nhand_{1..3}_x {1..3}x4\n", lines, error)) << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].second, "hand_1_x 1x4");
    EXPECT_EQ(lines[3].second, "hand_3_x 3x4");
    // Each copy keeps the number of the line it was written on, counted from 1. The fourth result
    // still says 2, so a number names a place in the text and not a position in the expanded list.
    EXPECT_EQ(lines[3].first, 2);
    // Refused in turn: a range that runs backwards, one without an end, two ranges on a line with
    // different bounds even though both have two values, and a range with far too many values.
    for (const char* bad : {"x{3..1}", "x{1..}", "x{1..2}{3..4}", "x{1..100000}"}) {
        EXPECT_FALSE(sgtool::expandRanges(bad, lines, error)) << bad;
    }
}

TEST(SkeletonGeneratorTest, DescriptionBecomesASkeletonTheRuntimeReads)
{
    // The raw string begins with a line break, so this also shows that an empty line is accepted.
    // Names with spaces are quoted both as a word of their own and as an option's value.
    const char* description = R"(
bone root
bone "Upper Arm" parent=root x=5 rotation=90 length=10
slot Arm bone="Upper Arm" attachment=Arm
skin "Unity Skin"
region Arm Arm image=arm width=10 height=4
mesh Arm Sleeve image=sleeve bones=root,"Upper Arm" width=8 height=8
linkedmesh Arm Cuff parent=Sleeve parentSkin="Unity Skin"
event "Setup Complete" int=2 string=done
animation "Setup {1..2}" duration=1
rotate "Upper Arm" 0:0 1:45
fire 0.5 "Setup Complete"
animation Wave
attach Arm 0:Sleeve 0.5:-
translate root 0:0,0 2:4,-2
)";
    std::string json;
    std::string error;
    ASSERT_TRUE(sgtool::skeletonJsonFromDescription(description, ".", json, error)) << error;
    // No picture is needed at this stage: arm and sleeve are not made anywhere in this test, and
    // the reader is given a null pointer, yet the attachments must still come out.
    spine::SkeletonJson reader(nullptr);
    auto data = reader.readSkeletonData(json);
    ASSERT_NE(data, nullptr) << reader.error() << "\n" << json;
    // The parent is held as an index into the bones, and root is the first bone, hence 0.
    EXPECT_EQ(data->findBone("Upper Arm")->parent, 0);
    EXPECT_FLOAT_EQ(data->findBone("Upper Arm")->rotation, 90);
    ASSERT_NE(data->findSkin("Unity Skin"), nullptr);
    // The region, the mesh and the linked mesh share the slot Arm but have names of their own, so
    // the skin counts three entries: Arm, Sleeve and Cuff.
    EXPECT_EQ(data->findSkin("Unity Skin")->entryCount(), 3u);
    // The range sits inside a quoted name, so expansion has to come before the words are split up
    // into a name and its options; the one line yields two animations.
    EXPECT_NE(data->findAnimation("Setup 1"), nullptr);
    EXPECT_NE(data->findAnimation("Setup 2"), nullptr);
    // Wave gives no duration of its own, so it lasts until its latest key: the attach line ends at
    // 0.5 and the translate line at 2, which makes 2.
    EXPECT_FLOAT_EQ(data->findAnimation("Wave")->duration(), 2.0f);
    EXPECT_EQ(data->findEvent("Setup Complete")->intValue, 2);
}

// A region with a negative x scale shows its picture mirrored: the image's
// left edge lies on the bone's right.
TEST(SkeletonGeneratorTest, ARegionWithANegativeScaleIsMirrored)
{
    const char* description = R"(
bone root
slot Hull bone=root attachment=Plain
skin default
region Hull Plain width=10 height=4
region Hull Mirrored width=10 height=4 scaleX=-1
)";
    std::string json;
    std::string error;
    ASSERT_TRUE(sgtool::skeletonJsonFromDescription(description, ".", json, error)) << error;
    spine::SkeletonJson reader(nullptr);
    auto data = reader.readSkeletonData(json);
    ASSERT_NE(data, nullptr) << reader.error() << "\n" << json;
    const std::shared_ptr<spine::Skin> skin = data->findSkin("default");
    ASSERT_NE(skin, nullptr);
    // A skin files an attachment under its slot's index together with its name, so the index is
    // looked up once and used for both pictures.
    const int slot = data->findSlotIndex("Hull");
    // The width of 10 is centred on the bone, so the plain left edge lies at -5. A scaleX of -1
    // turns that into 5, and the right edge goes from 5 to -5.
    for (const auto& [name, left] : {std::pair{"Plain", -5.0f}, std::pair{"Mirrored", 5.0f}}) {
        SCOPED_TRACE(name);
        auto* region = dynamic_cast<spine::RegionAttachment*>(skin->getAttachment(slot, name));
        ASSERT_NE(region, nullptr);
        // Corner 0 is the image's bottom left, corner 2 its top right.
        EXPECT_FLOAT_EQ(region->offsets[0], left);
        // The offsets are x and y pairs, corner by corner, so index 4 is the x of corner 2 and
        // index 1 the y of corner 0. That y stays at -2, half the height of 4, because the
        // mirroring touches x alone.
        EXPECT_FLOAT_EQ(region->offsets[4], -left);
        EXPECT_FLOAT_EQ(region->offsets[1], -2.0f);
    }
}

TEST(SkeletonGeneratorTest, RefusesBrokenDescriptions)
{
    // Order counts as much as names do. A parent has to stand above its child, so "parent later"
    // fails although bone b does follow; an attachment needs a skin line before it and a key an
    // animation line; and key times may not fall, as 1 followed by 0.5 does.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no bone", "slot a bone=b\n"},
        {"parent later", "bone a parent=b\nbone b\n"},
        {"slot on missing bone", "bone a\nslot s bone=b\n"},
        {"attachment before skin", "bone a\nslot s bone=a\nregion s s\n"},
        {"mesh without bones", "bone a\nslot s bone=a\nskin k\nmesh s m\n"},
        {"linked mesh without parent mesh", "bone a\nslot s bone=a\nskin k\nlinkedmesh s l parent=m\n"},
        {"bad number", "bone a x=one\n"},
        {"unknown option", "bone a colour=red\n"},
        {"key before animation", "bone a\nrotate a 0:1\n"},
        {"keys going back", "bone a\nanimation x\nrotate a 1:0 0.5:1\n"},
        {"missing event", "bone a\nanimation x\nfire 0 boom\n"},
        {"include missing", "include nothing.inc\n"},
        {"unknown line", "bone a\nwobble a\n"},
        {"scaled mesh", "bone a\nslot s bone=a\nskin k\nmesh s m bones=a scaleX=-1\n"},
    };
    // Both strings are made anew for each case. If they were shared, a message left by one refusal
    // would satisfy the check for the next one, even if that one gave no reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json;
        std::string error;
        EXPECT_FALSE(sgtool::skeletonJsonFromDescription(c.text, ".", json, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SkeletonGeneratorTest, ImageListBecomesAnAtlasOfItsImages)
{
    const fs::path dir = sgtooltest::scratchFolder("skelgen_atlas");
    sgtooltest::writeFile(dir / "parts.inc", "shared 8x8\n");
    // The list mixes what a list may hold: a remark, an include found beside the list itself, a
    // range, and an image marked clear.
    sgtooltest::writeFile(dir / "figure.atlas", "# parts\ninclude parts.inc\nhand_{1..3} 4x6\ngap 4x4 clear\n");
    std::string error;
    // The output is named without an extension, and the generator puts .txt and .png after it.
    // Nothing here makes the folder out, so the generator has to create it.
    ASSERT_TRUE(sgtool::generateAtlas((dir / "figure.atlas").string(), (dir / "out" / "figure").string(), error))
        << error;
    auto atlas = spine::Atlas::parse(sgtooltest::readFile(dir / "out" / "figure.txt"), "", &error);
    ASSERT_NE(atlas, nullptr) << error;
    // The atlas names its page by bare file name, without the scratch folder, so the pair can be
    // moved together.
    EXPECT_EQ(atlas->pages()[0].imagePath, "figure.png");
    // One included image, three hands and the gap make five: a clear image has nothing drawn in it
    // but still gets its region.
    EXPECT_EQ(atlas->regions().size(), 5u);
    ASSERT_NE(atlas->findRegion("hand_3"), nullptr);
    EXPECT_EQ(atlas->findRegion("hand_3")->height, 6);
    EXPECT_TRUE(fs::exists(dir / "out" / "figure.png"));

    // Regions are looked up by name, so a second image of the same name is refused, even at the
    // same size.
    sgtooltest::writeFile(dir / "twice.atlas", "a 4x4\na 4x4\n");
    EXPECT_FALSE(sgtool::generateAtlas((dir / "twice.atlas").string(), (dir / "out" / "twice").string(), error));
}

TEST(SkeletonGeneratorTest, CommittedDescriptionsAllMakeReadableSkeletons)
{
    const fs::path root = fs::path(sgtest::sourceDir()) / ".." / "Resources" / "skeletons";
    int skeletons = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Files with other extensions, such as atlas lists, are passed over here; a piece that a
        // description includes is read through that description.
        if (entry.path().extension() != ".skel") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::string json;
        std::string error;
        // The description's own folder is passed along so that its includes are found beside it. A
        // description that fails to convert ends the test at once, while JSON that cannot be read
        // is reported and the walk goes on.
        ASSERT_TRUE(sgtool::skeletonJsonFromDescription(sgtooltest::readFile(entry.path()),
                                                        entry.path().parent_path().string(), json, error))
            << error;
        spine::SkeletonJson reader(nullptr);
        EXPECT_NE(reader.readSkeletonData(json), nullptr) << reader.error();
        ++skeletons;
    }
    // Without this count a folder holding no descriptions would let the test pass with nothing
    // checked.
    EXPECT_GT(skeletons, 0);
}

}  // namespace

namespace {

// The colour at the middle of a frame of a drawn page.
std::array<int, 4> middleOf(const sgtool::RgbaImage& page, const sgtool::SheetLayout& layout,
                            const std::vector<sgtool::FrameSpec>& frames, size_t i)
{
    // Places and frames run in parallel, so the layout must come from packing this same list. A
    // 32x48 frame placed at (10, 20) is sampled at (26, 44).
    const std::uint8_t* p =
        page.at(layout.places[i].x + frames[i].width / 2, layout.places[i].y + frames[i].height / 2);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(SkeletonGeneratorTest, EveryFigureImageIsDrawnAsThePartItsNameSays)
{
    using sgtool::FigurePart;
    // The examples pin down where names could be confused: placeholder_head is a person's head but
    // templar_head a creature's, a folder and an extension do not hide a weapon, endings such as
    // _under or _alt keep the part, and a name that fits nothing is Other.
    const struct {
        const char* name;
        FigurePart part;
    } cases[] = {
        {"outfit_face12", FigurePart::Head},         {"placeholder_head", FigurePart::Head},
        {"hand_3_left_thumb", FigurePart::Hand},     {"outfit_7_torso", FigurePart::Torso},
        {"outfit_7_overchest", FigurePart::Torso},   {"outfit_7_forearm_right", FigurePart::Arm},
        {"outfit_7_legs", FigurePart::Legs},         {"weapons/w_12.png", FigurePart::Weapon},
        {"weapon_blade_sabre", FigurePart::Weapon},  {"acc_4_hat_under", FigurePart::Hat},
        {"acc_4_eyewear_alt", FigurePart::Eyewear},  {"acc_4_armband", FigurePart::Band},
        {"templar_head", FigurePart::CreatureHead},  {"jy_slug_body", FigurePart::CreatureBody},
        {"carrier_default", FigurePart::Craft},      {"selector_waypoint", FigurePart::Marker},
        {"rangefinder_dial", FigurePart::Dial},      {"something_else", FigurePart::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sgtool::figurePartOf(c.name), c.part) << c.name;
    }

    // Drawn: a face is skin with clear corners, two outfits differ in colour,
    // a clear image stays clear, an unknown image keeps the panel.
    std::vector<sgtool::FrameSpec> frames;
    // The checks below go by position in this list: 0 is the face, 1 and 2 the outfits, 3 the
    // unknown image and 4 the clear one. Keep the order when adding to it.
    for (const auto& [name, w, h] : {std::tuple{"outfit_face3", 24, 24}, std::tuple{"outfit_1_torso", 32, 48},
                                     std::tuple{"outfit_2_torso", 32, 48}, std::tuple{"something_else", 24, 24},
                                     std::tuple{"placeholder_clear", 8, 8}}) {
        sgtool::FrameSpec frame;
        frame.name = name;
        frame.width = w;
        frame.height = h;
        frames.push_back(frame);
    }
    // These frames are built by hand and not read from an image list, so the clear fill has to be
    // set here, before the pages are drawn.
    frames[4].fill = sgtool::FrameSpec::Fill::Clear;
    sgtool::SheetLayout layout;
    std::string error;
    ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
    const sgtool::RgbaImage page = sgtool::drawFigureSheet(frames, layout);
    // The plain panels are drawn with the same frames and layout, so the same coordinates can be
    // compared on both pages.
    const sgtool::RgbaImage panels = sgtool::drawSheet(frames, layout);

    const auto face = middleOf(page, layout, frames, 0);
    EXPECT_EQ(face[3], 255);
    // Channel 0 is red and channel 2 blue; warm means more red than blue, whatever the exact skin
    // colour is.
    EXPECT_GT(face[0], face[2]) << "skin is warm";
    EXPECT_EQ(page.at(layout.places[0].x, layout.places[0].y)[3], 0) << "a round head leaves its corners clear";
    const auto first = middleOf(page, layout, frames, 1);
    const auto second = middleOf(page, layout, frames, 2);
    // The last channel is left out of both sides, so the outfits must differ in colour itself; a
    // difference in alpha would not count.
    EXPECT_NE(std::vector<int>(first.begin(), first.end() - 1), std::vector<int>(second.begin(), second.end() - 1));
    EXPECT_EQ(middleOf(page, layout, frames, 3), middleOf(panels, layout, frames, 3));
    EXPECT_EQ(middleOf(page, layout, frames, 4)[3], 0);
    // The same list always draws the same page.
    EXPECT_EQ(sgtool::drawFigureSheet(frames, layout).pixels, page.pixels);
}

// A hand is drawn in pieces (palm, thumb, trigger finger, fingers) that the
// figure puts together: every piece of one hand set, on either hand, is the
// same skin.
TEST(SkeletonGeneratorTest, EveryPieceOfAHandSetIsOneSkin)
{
    for (const int set : {1, 3, 5, 7}) {
        SCOPED_TRACE("hand set " + std::to_string(set));
        std::vector<sgtool::FrameSpec> frames;
        // The palm comes first because it is what the others are measured against, and it is
        // larger than they are: 36 pixels to a side against 16. The list holds pieces of both
        // hands, so the right hand is compared with the left palm too.
        for (const auto& [piece, side] : {std::pair{"left_main", 36}, std::pair{"left_thumb", 16},
                                          std::pair{"left_trigger", 16}, std::pair{"left_fingers", 16},
                                          std::pair{"right_main", 36}, std::pair{"right_trigger", 16},
                                          std::pair{"right_under", 16}}) {
            sgtool::FrameSpec frame;
            frame.name = "hand_" + std::to_string(set) + "_" + piece;
            frame.width = side;
            frame.height = side;
            frames.push_back(frame);
        }
        sgtool::SheetLayout layout;
        std::string error;
        ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
        const sgtool::RgbaImage page = sgtool::drawFigureSheet(frames, layout);
        const auto palm = middleOf(page, layout, frames, 0);
        for (size_t i = 1; i < frames.size(); ++i) {
            const auto piece = middleOf(page, layout, frames, i);
            for (int channel = 0; channel < 3; ++channel) {
                // Halfway down, the light on a small piece and a large one differs by a shade.
                EXPECT_NEAR(piece[channel], palm[channel], 2) << frames[i].name << ", channel " << channel;
            }
        }
    }
}

// A ship type's combat atlas draws its "ship_hull" from that type's row, and
// the map's "carrier_<skin>" images from the row of their skin.
TEST(SkeletonGeneratorTest, ShipHullsAreDrawnFromTheirShipTypesRows)
{
    // The generator takes these rows as an optional last argument. Ids 1 and 2 exist and 9 does
    // not, which the refusal at the end relies on.
    std::vector<sgtool::HullRow> rows;
    std::string error;
    ASSERT_TRUE(sgtool::readHullRows("_id\tskinName\thullPoints\tbaseMass\tsmallSlots\tmediumSlots\tlargeSlots\n"
                                     "1\tcourier\t40\t220\t4\t2\t0\n"
                                     "2\tbattleship\t260\t84000\t4\t4\t2\n",
                                     rows, error))
        << error;
    const fs::path dir = sgtooltest::scratchFolder("skel_hulls");
    sgtooltest::writeFile(dir / "ship_1.atlas", "ship_hull 180x64\n");
    sgtooltest::writeFile(dir / "ship_2.atlas", "ship_hull 180x64\n");
    sgtooltest::writeFile(dir / "ship_9.atlas", "ship_hull 180x64\n");
    sgtooltest::writeFile(dir / "carrier.atlas", "carrier_battleship 180x64\n");
    // The row is chosen in two ways: for ship_hull by the number in the list's file name, so
    // ship_2.atlas uses id 2, and for carrier_battleship by the skin name after the underscore.
    for (const char* name : {"ship_1", "ship_2", "carrier"}) {
        ASSERT_TRUE(sgtool::generateAtlas((dir / (std::string(name) + ".atlas")).string(),
                                          (dir / "out" / name).string(), error, &rows))
            << name << ": " << error;
    }
    // Whole PNG files are compared byte for byte. That works because each list holds a single
    // image of 180x64, so equal hulls pack and encode to equal files; another image in one of the
    // lists would break the comparison.
    const std::string courier = sgtooltest::readFile(dir / "out" / "ship_1.png");
    const std::string battleship = sgtooltest::readFile(dir / "out" / "ship_2.png");
    EXPECT_NE(courier, battleship) << "two ship types, two hulls";
    EXPECT_EQ(sgtooltest::readFile(dir / "out" / "carrier.png"), battleship) << "one row, one hull, map and combat";
    // An id without a row is an error that names the id, not a fallback to some default hull.
    EXPECT_FALSE(sgtool::generateAtlas((dir / "ship_9.atlas").string(), (dir / "out" / "ship_9").string(), error,
                                       &rows));
    EXPECT_NE(error.find("no ship type 9"), std::string::npos) << error;
}

namespace {

// The images an image list names, with their sizes: its own lines and those
// of the files it includes.
std::map<std::string, std::pair<int, int>> imageSizes(const fs::path& list)
{
    std::map<std::string, std::pair<int, int>> sizes;
    std::vector<std::pair<int, std::string>> lines;
    std::string error;
    EXPECT_TRUE(sgtool::expandRanges(sgtooltest::readFile(list), lines, error)) << error;
    for (const auto& [number, line] : lines) {
        std::vector<std::string> words;
        // Lines that give no image are skipped without a failure: those with an open quote, those
        // with fewer than two words, and remarks.
        if (!sgtool::splitSkeletonWords(line, words) || words.size() < 2 || words[0].starts_with("#")) {
            continue;
        }
        if (words[0] == "include") {
            // The included list is resolved from the folder of the list that names it, at each
            // level. Merging adds just the names not yet present, so an image given as 4x4 above
            // the include keeps that size even if the included list says 8x8.
            sizes.merge(imageSizes(list.parent_path() / words[1]));
            continue;
        }
        const size_t x = words[1].find('x');
        if (x != std::string::npos) {
            // The first conversion stops at the x and the second starts just after it: 36x48 gives
            // 36 and 48. Words after the size, such as clear, are not looked at.
            sizes[words[0]] = {std::atoi(words[1].c_str()), std::atoi(words[1].c_str() + x + 1)};
        }
    }
    return sizes;
}

}  // namespace

// The new captain's preview shows the human figure at 3/4 of the screen's
// height for 670 of its units: at 1600 x 900 each image of the figure holds
// about as many pixels as it covers there, so the captain stands smooth, not
// in blocks.
TEST(SkeletonGeneratorTest, HumanFigureImagesHoldThePixelsThePreviewShows)
{
    const fs::path folder = fs::path(sgtest::sourceDir()) / ".." / "Resources" / "skeletons" / "charactersprites";
    for (const char* figure : {"kv2_char_male", "kv2_char_female"}) {
        SCOPED_TRACE(figure);
        std::string json;
        std::string error;
        ASSERT_TRUE(sgtool::skeletonJsonFromDescription(
            sgtooltest::readFile(folder / (std::string(figure) + ".skel")), folder.string(), json, error))
            << error;
        spine::SkeletonJson reader(nullptr);
        std::shared_ptr<spine::SkeletonData> data = reader.readSkeletonData(json);
        ASSERT_NE(data, nullptr) << reader.error();
        ASSERT_NE(data->findBone("root"), nullptr);
        // Screen pixels per unit of the skeleton: 900 * 0.75 is 675 pixels for 670 units, about
        // 1.007, multiplied by the root bone's scale because that scale enlarges whatever hangs
        // from it.
        const float shown = data->findBone("root")->scaleX * 900.0f * 0.75f / 670.0f;
        const auto sizes = imageSizes(folder / (std::string(figure) + "_1.atlas"));
        std::shared_ptr<spine::Skin> base = data->findSkin("Unity Skin");
        ASSERT_NE(base, nullptr);
        const bool male = std::string(figure) == "kv2_char_male";
        // Pairs a slot with the image that fills it in the base skin. The woman's outfit and face
        // numbers are the man's plus 100, as 7 and 107 or 12 and 112; the hand and the accessories
        // are shared by both.
        const struct {
            const char* slot;
            std::string image;
        } parts[] = {
            {"Torso", male ? "outfit_7_torso" : "outfit_107_torso"},
            {"Legs", male ? "outfit_7_legs" : "outfit_107_legs"},
            {"Arm Right", male ? "outfit_7_arm_right" : "outfit_107_arm_right"},
            {"Arm Right Forearm", male ? "outfit_7_forearm_right" : "outfit_107_forearm_right"},
            {"Arm Left", male ? "outfit_7_arm_left" : "outfit_107_arm_left"},
            {"Head", male ? "outfit_face12" : "outfit_face112"},
            {"RH Main", "hand_3_right_main"},
            {"Torso Over", male ? "outfit_7_overchest" : "outfit_107_overchest"},
            {"Acc - Armband", "acc_4_armband"},
            {"Acc - Hat", "acc_4_hat"},
            {"Acc - Hat Large", "acc_4_hat"},
            {"Acc - Hat Under", "acc_4_hat_under"},
            {"Acc - Eyewear", "acc_4_eyewear"},
        };
        for (const auto& part : parts) {
            SCOPED_TRACE(part.slot);
            // In this skin the attachment carries the same name as its slot, so one string serves
            // for both lookups.
            const spine::Attachment* attachment = base->getAttachment(data->findSlotIndex(part.slot), part.slot);
            ASSERT_NE(attachment, nullptr);
            float width = 0.0f;
            float height = 0.0f;
            // A region holds its size itself, while a weighted mesh holds it in its geometry.
            // Another kind of attachment would leave both sizes at zero and fail at the check
            // below, instead of passing with nothing to cover.
            if (const auto* region = dynamic_cast<const spine::RegionAttachment*>(attachment)) {
                width = region->width;
                height = region->height;
            } else if (const auto* mesh = dynamic_cast<const spine::WeightedMeshAttachment*>(attachment)) {
                ASSERT_NE(mesh->geometry(), nullptr);
                width = mesh->geometry()->width;
                height = mesh->geometry()->height;
            }
            ASSERT_GT(width * height, 0.0f);
            const auto image = sizes.find(part.image);
            ASSERT_NE(image, sizes.end()) << part.image;
            // Five per cent is allowed for rounding. With a root scale of 1, a part 100 units wide
            // covers about 100.7 pixels, and 0.95 of that is 95.7, so its image needs at least 96
            // columns.
            EXPECT_GE(image->second.first, 0.95f * width * shown) << part.image;
            EXPECT_GE(image->second.second, 0.95f * height * shown) << part.image;
        }
    }
}

// Each bone of the ship combat's figure that its shots and flares leave
// from stands on the part that every ship type's hull draws there: the
// engines at the stern, the guns and torpedo tubes towards the nose, the hit
// points on the hull.
TEST(SkeletonGeneratorTest, ShipCombatBonesStandOnThePartsEachHullDraws)
{
    const fs::path resources = fs::path(sgtest::sourceDir()) / ".." / "Resources";
    const fs::path ships = resources / "skeletons" / "ships";
    std::string json;
    std::string error;
    // The bones come from the skeleton of ship 1 alone and are held against the hulls of all rows,
    // so moving a bone there has to suit each ship type.
    ASSERT_TRUE(sgtool::skeletonJsonFromDescription(sgtooltest::readFile(ships / "ship_1.skel"), ships.string(),
                                                    json, error))
        << error;
    spine::SkeletonJson reader(nullptr);
    std::shared_ptr<spine::SkeletonData> data = reader.readSkeletonData(json);
    ASSERT_NE(data, nullptr) << reader.error();
    std::vector<sgtool::HullRow> rows;
    ASSERT_TRUE(sgtool::readHullRows(
        sgtooltest::readFile(resources / "data" / "data" / "tables" / "ShipType.tsv"), rows, error))
        << error;
    // An empty table would skip the loop below and leave the bones unchecked.
    ASSERT_FALSE(rows.empty());
    // The hull attachment mirrors its picture (the bow to the left): a bone
    // at x stands over the picture's column at mirror * x.
    ASSERT_NE(data->defaultSkin, nullptr);
    auto* hullAttachment = dynamic_cast<spine::RegionAttachment*>(
        data->defaultSkin->getAttachment(data->findSlotIndex("Hull"), "Hull"));
    ASSERT_NE(hullAttachment, nullptr);
    const float mirror = hullAttachment->scaleX < 0.0f ? -1.0f : 1.0f;
    EXPECT_EQ(mirror, -1.0f) << "the combat hull faces to the left";
    const fs::path out = sgtooltest::scratchFolder("skel_combat_hulls");
    for (const sgtool::HullRow& row : rows) {
        SCOPED_TRACE(row.skin);
        // The row's id picks the image list, so a new row in the ship table needs a
        // ship_<id>.atlas beside the others or this test fails.
        const std::string name = "ship_" + std::to_string(row.id);
        ASSERT_TRUE(sgtool::generateAtlas((ships / (name + ".atlas")).string(), (out / name).string(), error, &rows))
            << error;
        sgtool::RgbaImage hull;
        // The page is read back from the PNG on disk, so the pixels judged are the ones that were
        // written out.
        ASSERT_TRUE(sgtool::readPng((out / (name + ".png")).string(), hull, &error)) << error;
        auto atlas = spine::Atlas::parse(sgtooltest::readFile(out / (name + ".txt")), "", &error);
        ASSERT_NE(atlas, nullptr) << error;
        const spine::AtlasRegion* region = atlas->findRegion("ship_hull");
        ASSERT_NE(region, nullptr);
        // A bone's point in the image (the hull's region centred on its
        // bone, the image's y downwards), and whether the hull is drawn there.
        auto onHull = [&](const char* bone) {
            // A lambda that returns a value cannot use the ASSERT macros, so a missing bone is
            // reported with EXPECT and then left by hand before it is dereferenced.
            const spine::BoneData* b = data->findBone(bone);
            EXPECT_NE(b, nullptr) << bone;
            if (b == nullptr) {
                return false;
            }
            // One unit counts as one pixel here, and the bone's own setup position is used without
            // its parents' transforms. With a 180x64 region at (0, 0) and mirror -1, a bone at
            // (40, 10) gives column 90 - 40 = 50 and row 32 - 10 = 22.
            const int x = region->x + region->width / 2 + static_cast<int>(std::lround(mirror * b->x));
            const int y = region->y + region->height / 2 - static_cast<int>(std::lround(b->y));
            // Alpha must exceed 200 of 255, so a faint pixel at the hull's soft edge does not
            // count as standing on it.
            return hull.at(x, y)[3] > 200;
        };
        for (const char* bone : {"Engine", "Engine 2", "Gun1", "Gun2", "Torp1", "Torp2", "Hit1", "Hit2", "Hit3", "Hit4"}) {
            EXPECT_TRUE(onHull(bone)) << bone;
        }
        // In the picture, nose to the right: the stern on its left.
        EXPECT_LT(mirror * data->findBone("Engine")->x, mirror * data->findBone("Torp1")->x)
            << "the stern is on the picture's left";
        // Together with the check before it this gives the order engine, torpedo, gun from left to
        // right in the picture. Since mirror is -1, the bones' own x values run the other way,
        // with the engine's the largest.
        EXPECT_LT(mirror * data->findBone("Torp1")->x, mirror * data->findBone("Gun1")->x)
            << "the guns towards the nose";
        // Nothing of the hull lies behind its engines.
        const int sternX =
            region->x + region->width / 2 + static_cast<int>(mirror * data->findBone("Engine")->x) - 4;
        // The limit is four pixels left of the engine's column. For a 180 wide region at 0, mirror
        // -1 and an engine at x 70 it is 90 - 70 - 4 = 16, so columns 0 to 15 must be empty. Here
        // even the faintest alpha counts as hull.
        int behind = 0;
        for (int y = region->y; y < region->y + region->height; ++y) {
            for (int x = region->x; x < sternX; ++x) {
                behind += hull.at(x, y)[3] > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(behind, 0);
    }
}

// The ship of the region map and the approaching ship carry their engines,
// guns and torpedo tubes on the hull each of their skins draws, so the
// engine flames burn at the stern rather than in the space behind it.
TEST(SkeletonGeneratorTest, MapAndApproachShipBonesStandOnEachSkinsHull)
{
    const fs::path resources = fs::path(sgtest::sourceDir()) / ".." / "Resources";
    const fs::path sprites = resources / "skeletons" / "sprites";
    std::vector<sgtool::HullRow> rows;
    std::string error;
    ASSERT_TRUE(sgtool::readHullRows(
        sgtooltest::readFile(resources / "data" / "data" / "tables" / "ShipType.tsv"), rows, error))
        << error;
    const fs::path out = sgtooltest::scratchFolder("skel_map_hulls");
    for (const char* name : {"ship_carrier", "ship_approach"}) {
        SCOPED_TRACE(name);
        std::string json;
        ASSERT_TRUE(sgtool::skeletonJsonFromDescription(sgtooltest::readFile(sprites / (std::string(name) + ".skel")),
                                                        sprites.string(), json, error))
            << error;
        spine::SkeletonJson reader(nullptr);
        std::shared_ptr<spine::SkeletonData> data = reader.readSkeletonData(json);
        ASSERT_NE(data, nullptr) << reader.error();
        // The hull rows are needed here as well, because the list's images are drawn from the ship
        // types and the skins then pick among them.
        ASSERT_TRUE(sgtool::generateAtlas((sprites / (std::string(name) + ".atlas")).string(),
                                          (out / name).string(), error, &rows))
            << error;
        sgtool::RgbaImage page;
        ASSERT_TRUE(sgtool::readPng((out / (std::string(name) + ".png")).string(), page, &error)) << error;
        auto atlas = spine::Atlas::parse(sgtooltest::readFile(out / (std::string(name) + ".txt")), "", &error);
        ASSERT_NE(atlas, nullptr) << error;
        const int slot = data->findSlotIndex("Hull");
        int skins = 0;
        // Skins without a hull region of their own are passed over, and the count of the rest is
        // checked after the loop.
        for (const std::shared_ptr<spine::Skin>& skin : data->skins) {
            auto* hull = dynamic_cast<spine::RegionAttachment*>(skin->getAttachment(slot, "Hull"));
            if (hull == nullptr) {
                continue;
            }
            SCOPED_TRACE(skin->name());
            ++skins;
            // An attachment without a path of its own is drawn from the region that bears its
            // name.
            const spine::AtlasRegion* region = atlas->findRegion(hull->path.empty() ? "Hull" : hull->path);
            ASSERT_NE(region, nullptr) << hull->path;
            // A bone's pixel in the picture (the picture spread over the
            // attachment's box, centred on the hull bone) and whether the
            // hull is drawn there.
            auto onHull = [&](const char* bone) {
                const spine::BoneData* b = data->findBone(bone);
                EXPECT_NE(b, nullptr) << bone;
                if (b == nullptr) {
                    return false;
                }
                // Pixels per unit, since the picture may be drawn larger or smaller than its own
                // size. A region 180 wide on a box of 90 units gives 2, so a bone at x -40 falls
                // on column 90 - 80 = 10.
                const float px = region->width / hull->width;
                const float py = region->height / hull->height;
                // Rounding down matters just outside the left or top edge: -0.5 becomes -1 and is
                // turned away by the range check, while a plain cast would make it 0 and count it
                // as inside.
                const int x = static_cast<int>(std::floor(region->width / 2.0f + b->x * px));
                const int y = static_cast<int>(std::floor(region->height / 2.0f - b->y * py));
                // The page holds other images too, so a point outside this region could land on a
                // neighbour's pixels and pass by mistake.
                if (x < 0 || y < 0 || x >= region->width || y >= region->height) {
                    return false;
                }
                return page.at(region->x + x, region->y + y)[3] > 200;
            };
            for (const char* bone : {"Engine", "Engine 2", "Gun1", "Gun2", "Torp1", "Torp2"}) {
                EXPECT_TRUE(onHull(bone)) << bone;
            }
        }
        // At least two skins must have been checked; a single hull would say little about bones
        // that several hulls share.
        EXPECT_GT(skins, 1);
        // No mirroring is applied in this test, so the bones' own x values are compared directly,
        // with the stern at the smaller x.
        EXPECT_LT(data->findBone("Engine")->x, data->findBone("Torp1")->x) << "the engines astern";
        EXPECT_LT(data->findBone("Torp1")->x, data->findBone("Gun1")->x) << "the guns towards the nose";
    }
}

// The ship fight's range finder is read at a glance: its needle stops, for
// each range of the fight, on that range's digit of the dial drawn beneath
// it (1, the boarding range, in red), and the dial between two digits is
// its dark face.
TEST(SkeletonGeneratorTest, TheRangeFindersNeedleStopsOnTheDigitOfEachRange)
{
    const fs::path source = fs::path(sgtest::sourceDir()) / ".." / "Resources" / "skeletons" / "sprites";
    const auto sizes = imageSizes(source / "combat_rangefinder.atlas");
    ASSERT_EQ(sizes.count("rangefinder_dial"), 1u) << "the range finder has a dial";
    sgtool::FrameSpec frame;
    frame.name = "rangefinder_dial";
    frame.width = sizes.at("rangefinder_dial").first;
    frame.height = sizes.at("rangefinder_dial").second;
    // The dial is packed and drawn alone at the size its list gives, without the rest of the
    // atlas, so the page holds nothing else that the samples could hit.
    const std::vector<sgtool::FrameSpec> frames{frame};
    sgtool::SheetLayout layout;
    std::string error;
    ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << error;
    const sgtool::RgbaImage page = sgtool::drawFigureSheet(frames, layout);
    struct {
        float x, y, width, height;
    } dial{static_cast<float>(layout.places[0].x), static_cast<float>(layout.places[0].y),
           static_cast<float>(frame.width), static_cast<float>(frame.height)};

    std::string json;
    ASSERT_TRUE(sgtool::skeletonJsonFromDescription(sgtooltest::readFile(source / "combat_rangefinder.skel"),
                                                    source.string(), json, error))
        << error;
    spine::SkeletonJson reader(nullptr);
    std::shared_ptr<spine::SkeletonData> data = reader.readSkeletonData(json);
    ASSERT_NE(data, nullptr) << reader.error();
    ASSERT_NE(data->findSlot("Dial"), nullptr);
    ASSERT_NE(data->findSlot("Needle"), nullptr);
    EXPECT_LT(data->findSlotIndex("Dial"), data->findSlotIndex("Needle")) << "the needle is drawn over the dial";
    std::shared_ptr<spine::Skin> skin = data->findSkin("Range");
    ASSERT_NE(skin, nullptr);
    const auto* face = dynamic_cast<const spine::RegionAttachment*>(skin->getAttachment(data->findSlotIndex("Dial"), "Dial"));
    ASSERT_NE(face, nullptr);
    // The dial stands with its pivot on the needle's: its middle above the
    // root by half its height less the pivot's margin.
    EXPECT_FLOAT_EQ(face->x, 0.0f);
    // The pivot lies a tenth of the height above the lower edge and the middle at half of it, so
    // the middle is 0.5 - 0.1 = 0.4 of the height above the pivot: 40 units for a dial 100 high.
    EXPECT_NEAR(face->y, 0.4f * face->height, 0.5f);
    // Equal sizes mean one pixel per unit, unstretched, so angles measured on the drawn page are
    // the angles the needle shows.
    EXPECT_FLOAT_EQ(face->width, dial.width);
    EXPECT_FLOAT_EQ(face->height, dial.height);

    // The dial's pivot and scale, as its frame is drawn.
    const float px = dial.x + dial.width / 2.0f;
    const float py = dial.y + dial.height - 0.1f * dial.height;
    // The smaller of the room to the side and the room above the pivot. A dial of 200x100 has 100
    // to the side and 90 above, so its radius is 90.
    const float radius = std::min(dial.width / 2.0f, 0.9f * dial.height);
    // Angles run counter-clockwise from the right, as bone rotations do, and the image's y runs
    // down, hence the minus before the sine. Reach is a share of the radius.
    auto colourAt = [&](float degrees, float reach) {
        const float a = degrees * 3.14159265f / 180.0f;
        const std::uint8_t* p = page.at(static_cast<int>(px + reach * radius * std::cos(a)),
                                        static_cast<int>(py - reach * radius * std::sin(a)));
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Some ink of the digit within its box around the point.
    auto digitInk = [&](float degrees) {
        // A digit's strokes need not cross the exact point, so the brightest pixel of a small box
        // stands for its ink. With a radius of 90 the box is centred 72 pixels from the pivot and
        // reaches 9 to each side.
        std::array<int, 4> brightest{0, 0, 0, 0};
        const float a = degrees * 3.14159265f / 180.0f;
        const int cx = static_cast<int>(px + 0.8f * radius * std::cos(a));
        const int cy = static_cast<int>(py - 0.8f * radius * std::sin(a));
        const int half = static_cast<int>(0.1f * radius);
        for (int y = cy - half; y <= cy + half; ++y) {
            for (int x = cx - half; x <= cx + half; ++x) {
                const std::uint8_t* p = page.at(x, y);
                if (p[0] + p[1] + p[2] > brightest[0] + brightest[1] + brightest[2]) {
                    brightest = {p[0], p[1], p[2], p[3]};
                }
            }
        }
        return brightest;
    };
    for (int range = 1; range <= 5; ++range) {
        SCOPED_TRACE("range " + std::to_string(range));
        const spine::Animation* animation = data->findAnimation("R" + std::to_string(range));
        ASSERT_NE(animation, nullptr);
        // A new skeleton for each range starts from the setup pose, so a needle turned by the
        // range before cannot hide an animation that sets nothing.
        spine::Skeleton skeleton(data);
        // Applied at its full duration, the animation gives the pose in which the needle comes to
        // rest. Looping has to be off, because the end time would otherwise wrap round to the
        // start.
        animation->apply(skeleton, 0.0f, animation->duration(), false, nullptr);
        // The world rotation read next is worked out from the local pose by this call; without it
        // the animation's turn would not show in it.
        skeleton.updateWorldTransform();
        const float stop = skeleton.findBone("Needle")->worldRotation();
        const std::array<int, 4> ink = digitInk(stop);
        EXPECT_EQ(ink[3], 255);
        if (range == 1) {
            // Red has to be strong and blue weak, which a light digit could not satisfy; the other
            // ranges instead need a sum above 600 of the possible 765.
            EXPECT_GT(ink[0], 200);
            EXPECT_LT(ink[2], 120) << "the boarding range in red";
        } else {
            EXPECT_GT(ink[0] + ink[1] + ink[2], 600) << "a light digit";
        }
        // Sampled 15 degrees past the digit at the same distance from the pivot. The alpha check
        // matters because a clear pixel may hold zeros and would pass for dark.
        const std::array<int, 4> face = colourAt(stop + 15.0f, 0.8f);
        EXPECT_EQ(face[3], 255);
        EXPECT_LT(face[0] + face[1] + face[2], 150) << "the dark face between two digits";
    }
}
