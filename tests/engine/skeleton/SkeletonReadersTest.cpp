/*
 * Feeds the atlas and skeleton readers with text, both well-formed and damaged. Good input is
 * checked through the values that reach the parsed objects. Damaged input must give a null result,
 * and the tables also demand an error message. The skeleton tests partly use the arm data and
 * partly small JSON snippets written next to the check they aim at.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkeletonTestData.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonSkin.h"

using namespace spine;

namespace {

TEST(SkeletonAtlasTest, ReadsPagesAndRegionsWithTheirTextureCoordinates)
{
    std::string error;
    // A region belongs to the nearest page line above it, a line starting with # is skipped, and
    // quotes allow a space in a name. The prefix "sprites/" is put in front of the image names.
    auto atlas = Atlas::parse(
        "# comment\n"
        "page first.png 64 32\n"
        "region a 0 0 16 16\n"
        "region \"with space\" 16 8 8 8 1 2 10 12\n"
        "page second.png 32 32\n"
        "region turned 0 0 8 16 0 0 8 16 rotated\n",
        "sprites/", &error);
    ASSERT_NE(atlas, nullptr) << error;
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].imagePath, "sprites/first.png");
    const AtlasRegion* spaced = atlas->findRegion("with space");
    ASSERT_NE(spaced, nullptr);
    // Pixel edges are divided by the page size: 16/64 and 8/32 for the near corner, 24/64 and
    // 16/32 for the far one.
    EXPECT_FLOAT_EQ(spaced->u, 0.25f);
    EXPECT_FLOAT_EQ(spaced->v, 0.25f);
    EXPECT_FLOAT_EQ(spaced->u2, 0.375f);
    EXPECT_FLOAT_EQ(spaced->v2, 0.5f);
    EXPECT_FLOAT_EQ(spaced->offsetY, 2.0f);
    EXPECT_EQ(spaced->originalHeight, 12);
    const AtlasRegion* turned = atlas->findRegion("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->page, 1);
    EXPECT_TRUE(turned->rotated);
    // Stored turned: 16 across and 8 down in the page.
    EXPECT_FLOAT_EQ(turned->u2, 0.5f);
    EXPECT_FLOAT_EQ(turned->v2, 0.25f);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(SkeletonAtlasTest, RefusesDamagedAtlases)
{
    // Corners must lie within the page: 10 + 8 = 18 is past 16. In the last row 2147483647 + 4
    // does not fit a 32-bit int, so the range check must not rely on a sum that can wrap. "16x"
    // shows that a number has to use up its whole word.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"region before page", "region a 0 0 4 4\n"},
        {"region outside page", "page p.png 16 16\nregion a 10 10 8 8\n"},
        {"negative corner", "page p.png 16 16\nregion a -1 0 4 4\n"},
        {"zero size", "page p.png 16 16\nregion a 0 0 0 4\n"},
        {"huge page", "page p.png 100000 16\n"},
        {"number with junk", "page p.png 16x 16\n"},
        {"unterminated quote", "page p.png 16 16\nregion \"a 0 0 4 4\n"},
        {"unknown line", "page p.png 16 16\nframe a\n"},
        {"bad flag", "page p.png 16 16\nregion a 0 0 4 4 0 0 4 4 flipped\n"},
        {"rotated outside", "page p.png 16 8\nregion a 0 0 4 12 0 0 4 12 rotated\n"},
        {"overflowing numbers", "page p.png 16 16\nregion a 2147483647 0 4 4\n"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the line number is the same for each row.
        SCOPED_TRACE(c.name);
        // A fresh string per row, so that a message left by an earlier row cannot satisfy the
        // check below.
        std::string error;
        EXPECT_EQ(Atlas::parse(c.text, "", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(SkeletonJsonTest, ReadsBonesSlotsSkinsEventsAndAnimations)
{
    auto data = skeletontest::armData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones.size(), 4u);
    // Bones are numbered in file order: the hand is 2 and its parent, the arm, is 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->findSlotIndex("hand"), 1);
    ASSERT_NE(data->defaultSkin, nullptr);
    // The default skin is counted in this list as well.
    EXPECT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->findEvent("shout")->stringValue, "hey");
    ASSERT_NE(data->findAnimation("swing"), nullptr);
    // Without a given duration the last key, at 1 s, sets the length.
    EXPECT_FLOAT_EQ(data->findAnimation("swing")->duration(), 1.0f);
    // A given duration longer than the keys stands.
    EXPECT_FLOAT_EQ(data->findAnimation("wave")->duration(), 0.5f);
    // The file's first entry of a skin is found first.
    EXPECT_EQ(data->defaultSkin->head()->name, "body");
}

TEST(SkeletonJsonTest, WithoutAnAtlasAttachmentsHaveNoImage)
{
    // A missing atlas is no error: the attachments are still created, with a null region.
    SkeletonJson reader(nullptr);
    auto data = reader.readSkeletonData(skeletontest::kArmSkeleton);
    ASSERT_NE(data, nullptr) << reader.error();
    EXPECT_EQ(data->defaultSkin->getAttachment(0, "body")->region(), nullptr);
}

TEST(SkeletonJsonTest, ScaleAppliesToPositionsAndSizes)
{
    SkeletonJson reader(skeletontest::armAtlas());
    // Has to be set before reading, because the values are scaled as they are read. Positions
    // shrink from 10 to 5, while angles such as the 90 degrees stay as they are.
    reader.scale = 0.5f;
    auto data = reader.readSkeletonData(skeletontest::kArmSkeleton);
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->findBone("arm")->x, 5.0f);
    EXPECT_FLOAT_EQ(data->findBone("arm")->rotation, 90.0f);
}

TEST(SkeletonJsonTest, RefusesDamagedSkeletons)
{
    // The rows show what a skeleton must keep to. Names are unique, a parent is listed before its
    // child, and a reference names something that exists. Numbers must fit a float, which 1e300
    // does not. A mesh has one uv pair per vertex, and with one vertex the triangle index 1 is
    // already out of range. A linked mesh needs a mesh as its parent, not a region. Key times must
    // not go back, and a translate key holds time, x and y.
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"not JSON", "{\"bones\": ["},
        {"not an object", "[1, 2]"},
        {"bones not an array", R"({"bones": {}})"},
        {"bone without name", R"({"bones": [{"x": 1}]})"},
        {"bone named twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"number as text", R"({"bones": [{"name": "a", "x": "1"}]})"},
        {"huge number", R"({"bones": [{"name": "a", "x": 1e300}]})"},
        {"slot on missing bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})"},
        {"attachment on missing slot",
         R"({"bones": [{"name": "a"}], "skins": [{"name": "k", "attachments": [{"slot": "s", "name": "n"}]}]})"},
        {"unknown attachment type",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": [{"slot": "s", "name": "n", "type": "path"}]}]})"},
        {"triangle past the vertices",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": [{"slot": "s", "name": "n", "type": "mesh",
               "uvs": [0, 0], "vertices": [["a", 0, 0, 1]], "triangles": [0, 0, 1]}]}]})"},
        {"vertex on missing bone",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": [{"slot": "s", "name": "n", "type": "mesh",
               "uvs": [0, 0], "vertices": [["z", 0, 0, 1]], "triangles": []}]}]})"},
        {"vertex count differs from uvs",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": [{"slot": "s", "name": "n", "type": "mesh",
               "uvs": [0, 0, 1, 1], "vertices": [["a", 0, 0, 1]], "triangles": []}]}]})"},
        {"linked mesh without parent",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": [{"slot": "s", "name": "n", "type": "linkedmesh",
               "parent": "p"}]}]})"},
        {"linked mesh to a region",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "p"},
               {"slot": "s", "name": "n", "type": "linkedmesh", "parent": "p"}]}]})"},
        {"key times going back",
         R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": [{"bone": "a",
               "rotate": [[1, 0], [0.5, 1]]}]}]})"},
        {"key of wrong width",
         R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": [{"bone": "a",
               "translate": [[1, 0]]}]}]})"},
        {"animation on missing bone",
         R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "bones": [{"bone": "q", "rotate": []}]}]})"},
        {"missing event",
         R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "events": [{"time": 0, "name": "e"}]}]})"},
        {"negative event time",
         R"({"bones": [{"name": "a"}], "events": [{"name": "e"}],
             "animations": [{"name": "x", "events": [{"time": -1, "name": "e"}]}]})"},
        {"animation named twice", R"({"bones": [{"name": "a"}], "animations": [{"name": "x"}, {"name": "x"}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading without an atlas is allowed, so the null here is not what makes a row fail. A
        // new reader per row also starts without an old error.
        SkeletonJson reader(nullptr);
        EXPECT_EQ(reader.readSkeletonData(c.json), nullptr);
        EXPECT_FALSE(reader.error().empty());
    }
}

TEST(SkeletonJsonTest, DeeplyNestedInputIsRefusedWithoutExhaustingTheStack)
{
    // A parser that calls itself once per bracket would nest 200000 calls deep, so the depth has
    // to be limited before the stack runs out.
    std::string deep(200000, '[');
    SkeletonJson reader(nullptr);
    EXPECT_EQ(reader.readSkeletonData(deep), nullptr);
}

TEST(SkeletonJsonTest, MissingFileLeavesTheReadError)
{
    SkeletonJson reader(nullptr);
    EXPECT_EQ(reader.readSkeletonDataFile("no/such/skeleton.json"), nullptr);
    // The message must name the failed read and its path, not a parse error from text that was
    // never loaded.
    EXPECT_EQ(reader.error(), "Unable to read skeleton file: no/such/skeleton.json");
}

}  // namespace
