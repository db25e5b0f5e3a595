/*
 * Writes small property lists to scratch folders, feeds them to the sprite frame cache and checks
 * the geometry, names, textures and file records that come out. The first tests need no GL context
 * and pass no texture or a fake one; the later ones use image files and compare plain reading with
 * sheets that are preloaded, put off or uploaded in part. The order in which sheets arrive matters
 * throughout, because the first sheet to bring a name keeps it. The frame cache and the texture
 * cache are shared objects, so tests that repeat a scenario purge them between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SpritesTestSupport.h"
#include "base/SGDictionary.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestWants.h"

using namespace sg;
using namespace sg::spritestest;

namespace {

using SpriteFrameCacheTest = SpritesFixture;

// One frame as a sheet of a given format describes it, with the geometry expected from it.
struct FrameCase {
    const char* label;
    int format;  // or kNoMetadata
    // Values are XML fragments, so a row can also give a key the wrong type, such as a dictionary
    // in place of text.
    std::vector<PlistEntry> frame;
    SGRect rectInPixels;
    bool rotated;
    SGPoint offsetInPixels;
    // The size of the picture before trimming, which can be larger than the rectangle it takes up
    // on the page.
    SGSize untrimmedInPixels;
};

// Each component is compared on its own, so a failure shows which one is off, and within float
// rounding.
void expectRect(const SGRect& actual, const SGRect& expected)
{
    EXPECT_FLOAT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_FLOAT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
    EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

// Reads the text as a sheet into a fresh cache, with no texture.
SGSpriteFrameCache* cacheWithSheet(const std::string& path, const std::string& document)
{
    // The text goes through a file because the dictionary is read from a path.
    sgtest::writeText(path, document);
    SGDictionary* sheet = SGDictionary::createWithContentsOfFile(path.c_str());
    EXPECT_NE(sheet, nullptr) << document;
    // This is the shared cache, so it is empty only if it was purged or not yet used; a caller
    // that loops has to purge it.
    SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithDictionary(sheet, nullptr);
    return cache;
}

}  // namespace

TEST_F(SpriteFrameCacheTest, FrameGeometryOfEveryFormat)
{
    // The rows differ by format. Format 0 takes separate numbers and drops the sign of the
    // original size, so -40 becomes 40. Format 1 takes texts but no rotation, format 2 adds the
    // rotation flag, and format 3 uses other keys. There the size comes from spriteSize, so
    // {{10,20},{99,99}} with {30,40} gives 10, 20, 30, 40. A missing or unreadable value counts as
    // zero or as not rotated.
    const std::vector<FrameCase> cases{
        {"format 0, negative original width",
         0,
         {{"x", "<real>10</real>"}, {"y", "<real>20</real>"}, {"width", "<real>30</real>"},
          {"height", "<real>40</real>"}, {"offsetX", "<real>1.5</real>"}, {"offsetY", "<real>-2</real>"},
          {"originalWidth", "<integer>-40</integer>"}, {"originalHeight", "<integer>50</integer>"}},
         {10, 20, 30, 40}, false, {1.5f, -2}, {40, 50}},
        {"no metadata reads as format 0",
         kNoMetadata,
         {{"x", "<integer>1</integer>"}, {"y", "<integer>2</integer>"}, {"width", "<integer>3</integer>"},
          {"height", "<integer>4</integer>"}, {"originalWidth", "<integer>5</integer>"},
          {"originalHeight", "<integer>-6</integer>"}},
         {1, 2, 3, 4}, false, {0, 0}, {5, 6}},
        {"format 1 ignores rotated",
         1,
         {{"frame", plistString("{{1,2},{3,4}}")}, {"offset", plistString("{5,-6}")},
          {"sourceSize", plistString("{7,8}")}, {"rotated", "<true/>"}},
         {1, 2, 3, 4}, false, {5, -6}, {7, 8}},
        {"format 2 rotated true",
         2,
         {{"frame", plistString("{{64,0},{16,32}}")}, {"offset", plistString("{0,0}")},
          {"sourceSize", plistString("{20,40}")}, {"rotated", "<true/>"}},
         {64, 0, 16, 32}, true, {0, 0}, {20, 40}},
        {"format 2 rotated as text 1",
         2,
         {{"frame", plistString("{{0,0},{1,1}}")}, {"rotated", plistString("1")}},
         {0, 0, 1, 1}, true, {0, 0}, {0, 0}},
        {"format 2 rotated as text false",
         2,
         {{"frame", plistString("{{0,0},{1,1}}")}, {"rotated", plistString("false")}},
         {0, 0, 1, 1}, false, {0, 0}, {0, 0}},
        {"format 2 without rotated key",
         2,
         {{"frame", plistString("{{0,0},{1,1}}")}},
         {0, 0, 1, 1}, false, {0, 0}, {0, 0}},
        {"format 2 with damaged texts",
         2,
         {{"frame", plistString("{{a,b}")}, {"offset", plistString("nonsense")}, {"sourceSize", "<dict/>"}},
         {0, 0, 0, 0}, false, {0, 0}, {0, 0}},
        {"format 3 takes the size from spriteSize",
         3,
         {{"textureRect", plistString("{{10,20},{99,99}}")}, {"spriteSize", plistString("{30,40}")},
          {"spriteOffset", plistString("{-3,2}")}, {"spriteSourceSize", plistString("{36,44}")},
          {"textureRotated", "<true/>"}},
         {10, 20, 30, 40}, true, {-3, 2}, {36, 44}},
        {"format 3 not rotated",
         3,
         {{"textureRect", plistString("{{1,1},{0,0}}")}, {"spriteSize", plistString("{2,3}")},
          {"textureRotated", "<false/>"}},
         {1, 1, 2, 3}, false, {0, 0}, {0, 0}},
    };
    const std::string folder = sgtest::freshScratchFolder("frame-formats");
    int n = 0;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The counter gives each case its own file name, so no case can read the text of an
        // earlier one.
        SGSpriteFrameCache* cache = cacheWithSheet(folder + "/sheet" + std::to_string(n++) + ".plist",
                                                   sheetDocument({{"pic.png", plistDict(c.frame)}}, c.format));
        SGSpriteFrame* frame = cache->spriteFrameByName("pic.png");
        ASSERT_NE(frame, nullptr);
        expectRect(frame->getRectInPixels(), c.rectInPixels);
        // No content scale is set in this test, and points and pixels are expected to be the same.
        expectRect(frame->getRect(), c.rectInPixels);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_FLOAT_EQ(frame->getOffsetInPixels().x, c.offsetInPixels.x);
        EXPECT_FLOAT_EQ(frame->getOffsetInPixels().y, c.offsetInPixels.y);
        EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().width, c.untrimmedInPixels.width);
        EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().height, c.untrimmedInPixels.height);
        // The sheet was added with no texture, and the frame must exist all the same.
        EXPECT_EQ(frame->getTexture(), nullptr);
        // All cases use the name pic.png. Without the purge the frame of the first case would keep
        // that name and answer for the later ones.
        SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
}

TEST_F(SpriteFrameCacheTest, PointValuesFollowTheContentScaleFactor)
{
    // Set before the sheet is read. Sheets give pixels, and points are pixels divided by the
    // factor: {64,32} becomes 32 x 16, offset {4,-2} becomes (2, -1) and {70,40} becomes 35 x 20.
    director->setContentScaleFactor(2.0f);
    const std::string folder = sgtest::freshScratchFolder("scale");
    SGSpriteFrameCache* cache = cacheWithSheet(
        folder + "/sheet.plist",
        sheetDocument({{"a", plistDict({{"frame", plistString("{{0,0},{64,32}}")},
                                        {"offset", plistString("{4,-2}")},
                                        {"sourceSize", plistString("{70,40}")}})}},
                      2));
    SGSpriteFrame* frame = cache->spriteFrameByName("a");
    ASSERT_NE(frame, nullptr);
    expectRect(frame->getRect(), {0, 0, 32, 16});
    expectRect(frame->getRectInPixels(), {0, 0, 64, 32});
    EXPECT_FLOAT_EQ(frame->getOffset().x, 2);
    EXPECT_FLOAT_EQ(frame->getOffset().y, -1);
    EXPECT_FLOAT_EQ(frame->getOriginalSize().width, 35);
    EXPECT_FLOAT_EQ(frame->getOriginalSize().height, 20);
}

TEST_F(SpriteFrameCacheTest, AliasesFindTheFrameButDoNotCountAsFrames)
{
    const std::string folder = sgtest::freshScratchFolder("aliases");
    // Both frames carry a list of aliases and differ in their rectangle.
    const auto frame = [](const char* rect, const std::string& aliases) {
        return plistDict({{"textureRect", plistString(rect)}, {"spriteSize", plistString("{1,1}")},
                          {"aliases", aliases}});
    };
    // Both frames claim the alias "shared", so the look-up below shows which of them wins.
    SGSpriteFrameCache* cache = cacheWithSheet(
        folder + "/sheet.plist",
        sheetDocument({{"hero", frame("{{1,0},{1,1}}", "<array><string>h1</string><string>shared</string></array>")},
                       {"ship", frame("{{2,0},{1,1}}", "<array><string>shared</string></array>")}},
                      3));
    EXPECT_TRUE(cache->hasSpriteFrame("hero"));
    // Presence is asked of real frame names only, although a look-up by the alias finds the frame.
    EXPECT_FALSE(cache->hasSpriteFrame("h1"));
    EXPECT_EQ(cache->spriteFrameByName("h1"), cache->spriteFrameByName("hero"));
    // A later alias of the same name replaces the earlier one.
    EXPECT_EQ(cache->spriteFrameByName("shared"), cache->spriteFrameByName("ship"));
    EXPECT_EQ(cache->spriteFrameByName("nobody"), nullptr);
    // An unknown name gives no sprite at all, not an empty one.
    EXPECT_EQ(SGSprite::createWithSpriteFrameName("nobody"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TheFirstSheetKeepsAName)
{
    const std::string folder = sgtest::freshScratchFolder("first-wins");
    SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    // Each sheet holds the contested name and one frame of its own, named after the file. The
    // second frame shows that a sheet was taken in even where it lost the shared name.
    const auto sheet = [&folder](const char* file, const char* rect) {
        const std::string path = folder + "/" + file;
        sgtest::writeText(path, sheetDocument({{"same", plistDict({{"frame", plistString(rect)}})},
                                               {std::string("only-") + file, plistDict({})}},
                                              2));
        return SGDictionary::createWithContentsOfFile(path.c_str());
    };
    // Two separate textures tell which sheet a frame came from.
    FakeTexture* first = FakeTexture::create(8, 8, 1);
    FakeTexture* second = FakeTexture::create(8, 8, 2);
    cache->addSpriteFramesWithDictionary(sheet("a.plist", "{{1,1},{2,2}}"), first);
    cache->addSpriteFramesWithDictionary(sheet("b.plist", "{{5,5},{3,3}}"), second);
    SGSpriteFrame* frame = cache->spriteFrameByName("same");
    ASSERT_NE(frame, nullptr);
    // Texture and rectangle both come from the first sheet, so the frame was kept whole and not
    // mixed with the second.
    EXPECT_EQ(frame->getTexture(), first);
    expectRect(frame->getRectInPixels(), {1, 1, 2, 2});
    // Losing one name does not stop the rest of the sheet: its other frame is added with its own
    // texture.
    EXPECT_TRUE(cache->hasSpriteFrame("only-b.plist"));
    EXPECT_EQ(cache->spriteFrameByName("only-b.plist")->getTexture(), second);
}

TEST_F(SpriteFrameCacheTest, DamagedSheetsAddNothingAndDoNotFail)
{
    const std::string folder = sgtest::freshScratchFolder("damaged");
    struct Damaged {
        const char* label;
        std::string text;
    };
    // The damage ranges from text that is no XML, through well-formed lists with missing or
    // mistyped parts, to format numbers outside the 0 to 3 of the geometry test. The one cut short
    // keeps 120 characters, so the document never closes.
    const std::vector<Damaged> cases{
        {"not XML", "this is no property list"},
        {"cut short", sheetDocument({{"x", plistDict({{"frame", plistString("{{0,0},{1,1}}")}})}}, 2).substr(0, 120)},
        {"frames is a string", plistDocument(plistDict({{"frames", plistString("x")}}))},
        {"no frames", plistDocument(plistDict({{"metadata", plistDict({{"format", "<integer>2</integer>"}})}}))},
        {"frame is not a dictionary", sheetDocument({{"x", plistString("{{0,0},{1,1}}")}}, 2)},
        {"unknown format", sheetDocument({{"x", plistDict({{"frame", plistString("{{0,0},{1,1}}")}})}}, 7)},
        {"negative format", sheetDocument({{"x", plistDict({{"frame", plistString("{{0,0},{1,1}}")}})}}, -3)},
    };
    // One cache serves all cases without a purge: none may add anything, so a frame left by one
    // case would also fail the next.
    SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    int n = 0;
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = folder + "/sheet" + std::to_string(n++) + ".plist";
        sgtest::writeText(path, c.text);
        // Whatever the reader returns for damaged text is passed on unchecked, so the cache itself
        // has to cope with it.
        cache->addSpriteFramesWithDictionary(SGDictionary::createWithContentsOfFile(path.c_str()), nullptr);
        // The same file again through the path, which is the second way into the cache.
        cache->addSpriteFramesWithFile(path.c_str());
        EXPECT_EQ(cache->spriteFrameByName("x"), nullptr);
        EXPECT_FALSE(cache->hasSpriteFrame("x"));
    }
}

TEST_F(SpriteFrameCacheTest, ASheetWithoutItsTextureIsNotRecordedAsLoaded)
{
    const std::string folder = sgtest::freshScratchFolder("no-texture");
    const std::string path = folder + "/lonely.plist";
    // The sheet itself is sound, but nothing writes a lonely.png beside it, so only the texture is
    // lacking.
    sgtest::writeText(path, sheetDocument({{"x", plistDict({{"frame", plistString("{{0,0},{1,1}}")}})}}, 2));
    SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(path.c_str());
    EXPECT_FALSE(cache->hasSpriteFrame("x"));
    // A recorded sheet is not read a second time, so recording this one would bar a later attempt
    // once its texture is there.
    EXPECT_TRUE(cache->getLoadedFileNames().empty());
    cache->addSpriteFramesWithFile((folder + "/missing.plist").c_str());
    EXPECT_TRUE(cache->getLoadedFileNames().empty());
}

TEST_F(SpriteFrameCacheTest, CopyAndCreateKeepTheGeometryAndShareTheTexture)
{
    FakeTexture* texture = FakeTexture::create(64, 64);
    // The numbers 1 to 8 are all different and the frame is rotated, so a field that was swapped
    // or left out of the copy shows up.
    SGSpriteFrame* frame = SGSpriteFrame::createWithTexture(texture, SGRect(1, 2, 3, 4), true, SGPoint(5, 6),
                                                            SGSize(7, 8));
    const uint32_t before = texture->retainCount();
    auto* copy = static_cast<SGSpriteFrame*>(frame->copy());
    // The copy takes one more reference to the same texture and does not duplicate it.
    EXPECT_EQ(texture->retainCount(), before + 1);
    EXPECT_EQ(copy->getTexture(), texture);
    expectRect(copy->getRectInPixels(), {1, 2, 3, 4});
    EXPECT_TRUE(copy->isRotated());
    EXPECT_FLOAT_EQ(copy->getOffsetInPixels().y, 6);
    EXPECT_FLOAT_EQ(copy->getOriginalSizeInPixels().width, 7);
    copy->release();
    // The copy returned its reference when it was released, so the count is back where it began.
    EXPECT_EQ(texture->retainCount(), before);
}

// ---------------------------------------------------------------------------
// With textures (a GL context)

namespace {

class SpriteFrameCacheGLTest : public SpritesFixture {
protected:
    void SetUp() override
    {
        SpritesFixture::SetUp();
        // The tests of this fixture make real textures, which need a context, so without one they
        // are skipped and do not fail.
        if (sgtest::SGTestGLContext::shared() == nullptr) {
            SG_SKIP_FOR_WANT_OF("no display: GL context unavailable");
        }
    }
};

}  // namespace

TEST_F(SpriteFrameCacheGLTest, ASheetIsReadOnceWithTheTextureBesideIt)
{
    const std::string folder = sgtest::freshScratchFolder("sheet-once");
    // The sheet below names no texture, so the image is looked for under the sheet's own name:
    // pics.png for pics.plist.
    sgtest::writeBytes(folder + "/pics.png", solidPng(4, 4, 255, 0, 0));
    const std::string plist = folder + "/pics.plist";
    sgtest::writeText(plist, sheetDocument({{"p", plistDict({{"frame", plistString("{{0,0},{2,2}}")}})}}, 2));

    SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(plist.c_str());
    SGSpriteFrame* frame = cache->spriteFrameByName("p");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getTexture(), nullptr);
    // Asking for the same path again returns the cached texture, so equal pointers show that the
    // frame uses that one.
    EXPECT_EQ(frame->getTexture(), SGTextureCache::sharedTextureCache()->addImage((folder + "/pics.png").c_str()));
    // The record holds the path as it was passed in, and that path is what a repeated call is
    // recognised by.
    EXPECT_EQ(cache->getLoadedFileNames().count(plist), 1u);

    // A second read would add the new frame; a sheet is read once.
    sgtest::writeText(plist, sheetDocument({{"q", plistDict({{"frame", plistString("{{0,0},{2,2}}")}})}}, 2));
    // With the texture cache emptied, a second read would also give itself away by loading the
    // image again.
    SGTextureCache::sharedTextureCache()->removeAllTextures();
    cache->addSpriteFramesWithFile(plist.c_str());
    EXPECT_FALSE(cache->hasSpriteFrame("q"));
    // Recognising the sheet comes before any work on its texture, so nothing was loaded.
    EXPECT_EQ(SGTextureCache::sharedTextureCache()->count(), 0u);
}

TEST_F(SpriteFrameCacheGLTest, TextureFileNameIsRelativeToTheSheet)
{
    const std::string folder = sgtest::freshScratchFolder("sheet-named-texture");
    // The image is deliberately not called atlas.png; only the name inside the sheet leads to it,
    // joined to the sheet's folder.
    sgtest::writeBytes(folder + "/page.png", solidPng(4, 4, 0, 255, 0));
    const std::string plist = folder + "/atlas.plist";
    sgtest::writeText(plist,
                      sheetDocument({{"p", plistDict({{"frame", plistString("{{0,0},{2,2}}")}})}}, 2, "page.png"));
    SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(plist.c_str());
    SGSpriteFrame* frame = cache->spriteFrameByName("p");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), SGTextureCache::sharedTextureCache()->addImage((folder + "/page.png").c_str()));

    // The texture outlives the cache in the sprite that shows it.
    SGSprite* sprite = SGSprite::createWithSpriteFrameName("p");
    ASSERT_NE(sprite, nullptr);
    SGTexture2D* texture = sprite->getTexture();
    // Both caches give up their references here, so from now on the texture lives by the sprite's
    // own.
    SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    SGTextureCache::sharedTextureCache()->removeAllTextures();
    // The count is read through the bare pointer, which is valid only because the sprite still
    // holds the texture.
    EXPECT_GE(texture->retainCount(), 1u);
    EXPECT_EQ(sprite->getTexture(), texture);
}

// Sheets started ahead, their textures decoded side by side, give the
// frames, and the log lines, that reading them one after another gives.
TEST_F(SpriteFrameCacheGLTest, PreloadedSheetsGiveTheFramesOfSheetsReadInTurn)
{
    const std::string folder = sgtest::freshScratchFolder("sheets-together");
    // A format 2 frame with nothing but a rectangle; no rotation, offset or source size is needed
    // here.
    const auto frame = [](const char* rect) { return plistDict({{"frame", plistString(rect)}}); };
    sgtest::writeBytes(folder + "/red.png", solidPng(8, 4, 255, 0, 0));
    // This sheet and the green one both hold "shared" with different rectangles, so the result
    // depends on red being added first.
    sgtest::writeText(folder + "/red.plist",
                      sheetDocument({{"shared", frame("{{0,0},{2,2}}")}, {"red", frame("{{2,0},{4,4}}")}}, 2));
    sgtest::writeBytes(folder + "/page.png", solidPng(4, 4, 0, 255, 0));
    sgtest::writeText(folder + "/green.plist",
                      sheetDocument({{"shared", frame("{{1,1},{1,1}}")}, {"green", frame("{{0,1},{3,3}}")}}, 2,
                                    "page.png"));
    // A sheet whose texture is missing, and one that is missing itself.
    sgtest::writeText(folder + "/bare.plist", sheetDocument({{"bare", frame("{{0,0},{1,1}}")}}, 2));
    // Images named as those lists are that no list names (a preload may
    // start on them before the lists are read): no texture is made of them.
    sgtest::writeBytes(folder + "/green.png", solidPng(2, 2, 9, 9, 9));
    // The list gone.plist is never written; only this image of the same name exists.
    sgtest::writeBytes(folder + "/gone.png", solidPng(2, 2, 9, 9, 9));
    // ... and a list that names a texture with no image named as it is
    // (nothing to tell of a file nobody asked for).
    sgtest::writeText(folder + "/other.plist",
                      sheetDocument({{"other", frame("{{0,0},{1,1}}")}}, 2, "page.png"));
    // The order counts, and red appears twice to show that a repeated sheet changes nothing.
    const std::vector<std::string> sheets{folder + "/red.plist", folder + "/green.plist", folder + "/bare.plist",
                                          folder + "/gone.plist", folder + "/red.plist", folder + "/other.plist"};

    // What a look-up gave, kept as plain text and numbers so it can be compared after the caches
    // and their objects are gone.
    struct Seen {
        std::string texture;  // the file it shows, or "" for none
        SGRect rect;
    };
    // Looks up the same five names in a fixed order, so results of two runs can be compared by
    // position; "shared" is at 0 and "bare" at 3.
    const auto framesOf = [&](SGSpriteFrameCache* cache) {
        std::vector<Seen> seen;
        for (const char* name : {"shared", "red", "green", "bare", "other"}) {
            Seen s;
            // A name that is not found keeps the default entry, with an empty texture name.
            if (SGSpriteFrame* f = cache->spriteFrameByName(name)) {
                for (const char* png : {"/red.png", "/page.png"}) {
                    // A frame does not tell its file, so its texture is compared with the cached
                    // ones under the known paths.
                    if (f->getTexture() == SGTextureCache::sharedTextureCache()->textureForKey((folder + png).c_str())) {
                        s.texture = png;
                    }
                }
                s.rect = f->getRectInPixels();
                // A frame that was found must show one of the two pages; an empty name here means
                // a texture of some other origin.
                EXPECT_FALSE(s.texture.empty()) << name;
            }
            seen.push_back(s);
        }
        return seen;
    };

    // Textures decoded side by side may log in any order, so lines are compared as a multiset,
    // which ignores order but still counts repeats.
    const auto sortedLog = [](const std::string& text) {
        std::multiset<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            // The last line may lack a newline; find() then gives npos, which is cut to the
            // length. For "a\nb" the ends are 1 and 3, and the start of 4 ends the loop.
            const size_t end = std::min(text.find('\n', start), text.size());
            lines.insert(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    };

    SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    // Captures standard output for this run only, to set its lines against those of the second
    // run.
    testing::internal::CaptureStdout();
    for (const std::string& sheet : sheets) {
        cache->addSpriteFramesWithFile(sheet.c_str());
    }
    const std::string logInTurn = testing::internal::GetCapturedStdout();
    const std::vector<Seen> inTurn = framesOf(cache);
    // A copy, because the cache that owns the set is purged in the next step.
    const std::set<std::string> loadedInTurn = cache->getLoadedFileNames();
    SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    // Both caches go, so the second run starts as empty as the first; a texture left over would
    // hide what preloading does.
    SGTextureCache::purgeSharedTextureCache();

    cache = SGSpriteFrameCache::sharedSpriteFrameCache();
    testing::internal::CaptureStdout();
    // As the game starts: the textures made together, then the frames added.
    cache->preloadSpriteFramesWithFiles(sheets);
    // Preloading ends before the decoded images are turned into textures, and all of that comes
    // before the first sheet is added.
    cache->finishPreloading();
    SGTextureCache::sharedTextureCache()->addPreloadedImages();
    // These are red.png and page.png. Two sheets name page.png, but it makes one texture, and
    // images no sheet asks for make none.
    EXPECT_EQ(SGTextureCache::sharedTextureCache()->count(), 2u);
    // The same calls in the same order as in the first run, so any difference comes from the
    // preloading.
    for (const std::string& sheet : sheets) {
        cache->addSpriteFramesWithFile(sheet.c_str());
    }
    const std::string logTogether = testing::internal::GetCapturedStdout();
    const std::vector<Seen> together = framesOf(cache);
    EXPECT_EQ(sortedLog(logTogether), sortedLog(logInTurn));
    // Equal logs could both be empty, so this makes sure that the missing sheet was in fact
    // reported.
    EXPECT_NE(logTogether.find("cannot read sprite sheet \"" + folder + "/gone.plist\""), std::string::npos)
        << logTogether;
    EXPECT_EQ(cache->getLoadedFileNames(), loadedInTurn);
    // The bare sheet found no texture and the gone one does not exist, so neither is recorded.
    EXPECT_EQ(loadedInTurn,
              (std::set<std::string>{folder + "/red.plist", folder + "/green.plist", folder + "/other.plist"}));
    // Fatal, because the loop indexes both vectors by the size of one.
    ASSERT_EQ(together.size(), inTurn.size());
    for (size_t i = 0; i < together.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(together[i].texture, inTurn[i].texture);
        expectRect(together[i].rect, inTurn[i].rect);
    }
    // The first sheet keeps the shared name; a sheet without its texture adds nothing.
    EXPECT_EQ(together[0].texture, "/red.png");
    EXPECT_TRUE(together[3].texture.empty());
    // Adding the sheets made no textures beyond those of the preload.
    EXPECT_EQ(SGTextureCache::sharedTextureCache()->count(), 2u);
    for (const char* unnamed : {"/green.png", "/gone.png"}) {
        EXPECT_EQ(SGTextureCache::sharedTextureCache()->textureForKey((folder + unnamed).c_str()), nullptr)
            << unnamed;
    }

    // A sheet already read is not read again; one started and never added
    // goes with the cache.
    SGTexture2D* red = SGTextureCache::sharedTextureCache()->textureForKey((folder + "/red.png").c_str());
    // A new sheet with an image of its own, which will be preloaded but never added.
    sgtest::writeBytes(folder + "/blue.png", solidPng(2, 2, 0, 0, 255));
    sgtest::writeText(folder + "/blue.plist", sheetDocument({{"blue", frame("{{0,0},{1,1}}")}}, 2));
    // The first of these is already loaded and the second is new to the cache.
    cache->preloadSpriteFramesWithFiles({folder + "/red.plist", folder + "/blue.plist"});
    cache->addSpriteFramesWithFile((folder + "/red.plist").c_str());
    // The same texture as before, so preloading a sheet that was read already did not load its
    // page again.
    EXPECT_EQ(cache->spriteFrameByName("red")->getTexture(), red);
    // Preloading alone makes no frames known; only adding the sheet does.
    EXPECT_FALSE(cache->hasSpriteFrame("blue"));
    // The blue sheet is still pending at this point, so the purge also has to deal with a preload
    // nobody collected.
    SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    SGTextureCache::purgeSharedTextureCache();
}

// A sheet put off makes no texture until something might need its frames;
// whatever reaches them first, every look-up after answers as if the sheets
// had been read in turn (the sheet put off before any added after it).
TEST_F(SpriteFrameCacheGLTest, ASheetPutOffAnswersAsIfReadInTurn)
{
    const std::string folder = sgtest::freshScratchFolder("sheets-put-off");
    const auto frame = [](const char* rect) { return plistDict({{"frame", plistString(rect)}}); };
    sgtest::writeBytes(folder + "/first.png", solidPng(4, 4, 255, 0, 0));
    // This sheet is added normally in each round and stands for frames that are known from the
    // start.
    sgtest::writeText(folder + "/first.plist", sheetDocument({{"menu", frame("{{0,0},{2,2}}")}}, 2));
    sgtest::writeBytes(folder + "/later.png", solidPng(4, 4, 0, 255, 0));
    // The sheet to be put off. It shares a name with the extra sheet, which shows whose frames
    // were added first.
    sgtest::writeText(folder + "/later.plist",
                      sheetDocument({{"later", frame("{{1,1},{2,2}}")}, {"shared", frame("{{0,0},{1,1}}")}}, 2));
    sgtest::writeBytes(folder + "/extra.png", solidPng(4, 4, 0, 0, 255));
    sgtest::writeText(folder + "/extra.plist",
                      sheetDocument({{"shared", frame("{{2,2},{2,2}}")}, {"extra", frame("{{0,2},{1,1}}")}}, 2));
    const std::string first = folder + "/first.plist";
    const std::string later = folder + "/later.plist";
    const std::string extra = folder + "/extra.plist";
    // Not const, because each round purges the texture cache and has to fetch the new one; pageOf
    // sees the change as it captures by reference.
    SGTextureCache* textures = SGTextureCache::sharedTextureCache();
    // Names the page a frame shows, "" for no frame and "?" for an unexpected texture, so a
    // failure tells these apart. Its look-up can itself bring in a sheet that was put off.
    const auto pageOf = [&](const char* name) -> std::string {
        SGSpriteFrame* found = SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        if (found == nullptr) {
            return "";
        }
        for (const char* png : {"/first.png", "/later.png", "/extra.png"}) {
            if (found->getTexture() == textures->textureForKey((folder + png).c_str())) {
                return png;
            }
        }
        return "?";
    };

    // One way of reaching frames that must bring in the sheet put off.
    struct Reach {
        const char* label;
        // A plain function pointer, so the lambdas capture nothing and get the cache and the path
        // as arguments.
        void (*reach)(SGSpriteFrameCache* cache, const std::string& extra);
    };
    // Even a name no sheet holds counts: the cache can only answer that it is absent after reading
    // what was put off. Adding another sheet counts too, because the one put off must come first.
    const Reach reaches[] = {
        {"a frame of the sheet asked for",
         [](SGSpriteFrameCache* cache, const std::string&) { EXPECT_NE(cache->spriteFrameByName("later"), nullptr); }},
        {"a name no sheet holds",
         [](SGSpriteFrameCache* cache, const std::string&) { EXPECT_EQ(cache->spriteFrameByName("nobody"), nullptr); }},
        {"the frame's presence asked",
         [](SGSpriteFrameCache* cache, const std::string&) { EXPECT_TRUE(cache->hasSpriteFrame("later")); }},
        {"another sheet added",
         [](SGSpriteFrameCache* cache, const std::string& sheet) { cache->addSpriteFramesWithFile(sheet.c_str()); }},
        {"the sheets put off added",
         [](SGSpriteFrameCache* cache, const std::string&) { cache->addDeferredSpriteFrames(); }},
    };
    for (const Reach& r : reaches) {
        SCOPED_TRACE(r.label);
        SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
        cache->addSpriteFramesWithFile(first.c_str());
        // The list repeats one sheet and names one already read; neither may lead to a second
        // read.
        cache->deferSpriteFramesWithFiles({later, first, later});
        // A frame already known is answered without the sheet put off.
        EXPECT_EQ(pageOf("menu"), "/first.png");
        // Only the first page exists, so the look-up of "menu" left the other sheet alone.
        EXPECT_EQ(textures->count(), 1u);
        EXPECT_TRUE(textures->textureForKey((folder + "/later.png").c_str()) == nullptr);

        r.reach(cache, extra);
        // Checked right after the one step under test, before the calls below could load the sheet
        // themselves.
        EXPECT_EQ(cache->getLoadedFileNames().count(later), 1u);
        // In the round that adds another sheet this file is already in, and the call changes
        // nothing; the other rounds add it here, so all end in the same state.
        cache->addSpriteFramesWithFile(extra.c_str());
        // Nothing should be waiting any more, and asking again must do no harm.
        cache->addDeferredSpriteFrames();
        EXPECT_EQ(pageOf("menu"), "/first.png");
        EXPECT_EQ(pageOf("later"), "/later.png");
        EXPECT_EQ(pageOf("shared"), "/later.png") << "the sheet put off comes before the one added after it";
        EXPECT_EQ(pageOf("extra"), "/extra.png");
        // Three distinct sheets are recorded, although two of them were also in the list put off
        // more than once or after being read.
        EXPECT_EQ(cache->getLoadedFileNames(), (std::set<std::string>{first, later, extra}));
        // One texture for each page, so no image was loaded twice under another key.
        EXPECT_EQ(textures->count(), 3u);
        SGSpriteFrameCache::purgeSharedSpriteFrameCache();
        SGTextureCache::purgeSharedTextureCache();
        // The old pointer is dead after the purge, and pageOf needs the cache of the coming round.
        textures = SGTextureCache::sharedTextureCache();
    }
}

// A list of some of a sheet's frames, where they lie on its plain page, comes
// before the sheet: its frames draw from the sheet's own texture with only
// their rectangles uploaded, and once the sheet is added, however that comes
// about, the same texture holds the whole page and the frames stay the ones
// the list gave.
TEST_F(SpriteFrameCacheGLTest, APartOfASheetComesFirstInTheSheetsOwnTexture)
{
    const std::string folder = sgtest::freshScratchFolder("sheet-part");
    const auto frame = [](const char* rect) { return plistDict({{"frame", plistString(rect)}}); };
    sgtest::Bytes page = {'P', 'V', 'R', 3, 2, 0, 0, 0, 'r', 'g', 'b', 'a', 8, 8, 8, 8};
    // Each field is appended as four bytes, lowest first: 4 becomes 4, 0, 0, 0.
    for (const uint32_t field : {0u, 0u, 4u, 4u, 1u, 1u, 1u, 1u, 0u}) {
        for (int shift = 0; shift < 32; shift += 8) {
            page.push_back(static_cast<unsigned char>(field >> shift));
        }
    }
    // Adds 4 * 4 * 4 = 64 equal bytes, four for each pixel of the 4 x 4 page that the rectangles
    // below divide up.
    page.insert(page.end(), 4 * 4 * 4, 200);
    sgtest::writeBytes(folder + "/page.pvr", page);
    const std::string whole = folder + "/whole.plist";
    const std::string part = folder + "/whole_first.plist";
    // The three rectangles cover the page: two 2 x 2 squares side by side and a 4 x 2 strip for
    // "later".
    sgtest::writeText(whole, sheetDocument({{"menu", frame("{{0,0},{2,2}}")},
                                            {"button", frame("{{2,0},{2,2}}")},
                                            {"later", frame("{{0,2},{4,2}}")}},
                                           2, "page.pvr"));
    // Repeats two frames of the whole sheet with the same rectangles and names the same page, so
    // both lists lead to one texture key.
    sgtest::writeText(part, sheetDocument({{"menu", frame("{{0,0},{2,2}}")}, {"button", frame("{{2,0},{2,2}}")}}, 2,
                                          "page.pvr"));
    // An unrelated sheet with its own image, for the round in which adding another sheet brings in
    // the one put off.
    sgtest::writeBytes(folder + "/extra.png", solidPng(2, 2, 0, 0, 255));
    const std::string extra = folder + "/extra.plist";
    sgtest::writeText(extra, sheetDocument({{"extra", frame("{{0,0},{2,2}}")}}, 2));
    const std::string pagePath = folder + "/page.pvr";

    // One way of bringing in the whole sheet after its part.
    struct Reach {
        const char* label;
        void (*reach)(SGSpriteFrameCache* cache, const std::string& extra);
    };
    // Frames the part holds are not among these, since they are answered without the whole sheet;
    // "later" is only in that sheet.
    const Reach reaches[] = {
        {"a name only the sheet holds",
         [](SGSpriteFrameCache* cache, const std::string&) { EXPECT_NE(cache->spriteFrameByName("later"), nullptr); }},
        {"another sheet added",
         [](SGSpriteFrameCache* cache, const std::string& sheet) { cache->addSpriteFramesWithFile(sheet.c_str()); }},
        {"the sheets put off added",
         [](SGSpriteFrameCache* cache, const std::string&) { cache->addDeferredSpriteFrames(); }},
    };
    for (const Reach& r : reaches) {
        SCOPED_TRACE(r.label);
        SGSpriteFrameCache* cache = SGSpriteFrameCache::sharedSpriteFrameCache();
        SGTextureCache* textures = SGTextureCache::sharedTextureCache();
        // The part goes first, so its frames keep their names when the whole sheet arrives.
        cache->addSpriteFramesUploadingOnlyTheirs(part.c_str());
        cache->deferSpriteFramesWithFiles({whole});
        SGSpriteFrame* menu = cache->spriteFrameByName("menu");
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(cache->hasSpriteFrame("button"));
        // Both look-ups above are answered by the part, so the sheet put off must still be unread.
        EXPECT_EQ(cache->getLoadedFileNames(), (std::set<std::string>{part})) << "the part answers without the sheet";
        // Kept for comparison: completing the page has to fill this same object, because frames
        // already handed out point to it.
        SGTexture2D* texture = menu->getTexture();
        EXPECT_EQ(texture, textures->textureForKey(pagePath.c_str()));
        // Only the rectangles of the part's frames are in the texture so far, which the texture
        // cache keeps track of.
        EXPECT_TRUE(textures->isUploadedInPart(pagePath.c_str()));
        EXPECT_EQ(menu->getRectInPixels().origin.x, 0.0f);

        r.reach(cache, extra);
        // If the step above already brought in the sheet, this has nothing left to add.
        cache->addDeferredSpriteFrames();
        EXPECT_EQ(cache->getLoadedFileNames().count(whole), 1u);
        // The page is now complete, which "later" needs, as its strip was not among the rectangles
        // uploaded first.
        EXPECT_FALSE(textures->isUploadedInPart(pagePath.c_str()));
        // The same pointer as before: the whole sheet also lists "menu" but does not replace the
        // frame.
        EXPECT_EQ(cache->spriteFrameByName("menu"), menu) << "the part's frame stays";
        ASSERT_NE(cache->spriteFrameByName("later"), nullptr);
        EXPECT_EQ(cache->spriteFrameByName("later")->getTexture(), texture);
        // Only the round that adds another sheet loads the extra image, giving two textures;
        // otherwise the page is the only one. The label becomes a std::string so that text is
        // compared, not addresses.
        EXPECT_EQ(textures->count(), std::string(r.label) == "another sheet added" ? 2u : 1u);
        // Both caches are emptied, so the next round again starts with the part alone.
        SGSpriteFrameCache::purgeSharedSpriteFrameCache();
        SGTextureCache::purgeSharedTextureCache();
    }
}
