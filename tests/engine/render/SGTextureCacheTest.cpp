/*
 * Checks the shared texture cache against small image files written to a scratch folder: which
 * loads are refused, which names meet in one entry, who owns what the cache hands out, and whether
 * preloading or uploading in part ends in the pixels of a plain load. The fixtures put the folder
 * on the search path before a test and purge the singletons after it, so tests share no textures.
 * Failures are tested without GL; the other tests first require a GL context. The later ones copy
 * textures into plain values, so that results can be compared after the textures are gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGGLStateCache.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "support/SGFileUtils.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"

using namespace sg;

namespace {

sgtest::Bytes tinyPng(unsigned char red)
{
    sgtest::PngSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.colorType = 6;  // RGBA
    for (int i = 0; i < 4; ++i) {
        spec.rows.insert(spec.rows.end(), {red, 20, 30, 255});
    }
    return sgtest::encodePng(spec);
}

// Writes the files that the tests name and drops the singletons that loading them fills. It makes
// no GL call itself, so both kinds of test can build on it.
class SGTextureCacheTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = sgtest::freshScratchFolder("texture-cache");
        for (const char* sub : {"ships", "dialogs", "odd.pvr"}) {
            std::filesystem::create_directories(m_folder + sub);
        }
        sgtest::writeBytes(m_folder + "ships/hull.png", tinyPng(10));
        sgtest::writeBytes(m_folder + "ships/wing.png", tinyPng(20));
        sgtest::writeBytes(m_folder + "dialogs/box.png", tinyPng(30));
        sgtest::writeBytes(m_folder + "odd.pvr/picture.png", tinyPng(40));
        // Forty equal bytes carry no image signature, so this file can be opened but not decoded,
        // unlike one that is not there.
        sgtest::writeBytes(m_folder + "broken.png", sgtest::Bytes(40, 0x11));
        SGFileUtils::sharedFileUtils()->addSearchPath(m_folder.c_str());
    }

    void TearDown() override
    {
        // The textures go while whatever else they were made with still stands; the file utilities
        // go next, and this test's search path with them.
        SGTextureCache::purgeSharedTextureCache();
        SGFileUtils::purgeFileUtils();
    }

    // Asked for anew at each use, because a purge in mid-test deletes the object: a pointer kept
    // from before would dangle, while the next call here gives a fresh cache.
    static SGTextureCache* cache() { return SGTextureCache::sharedTextureCache(); }

    std::string m_folder;
};

class SGTextureCacheHeadless : public SGTextureCacheTestBase {};

class SGTextureCacheGLTest : public SGTextureCacheTestBase {
protected:
    // The check comes before any file is written, and stands in the override itself because a
    // macro can leave only the function it is written in. gtest runs TearDown even when SetUp
    // gives up, so the teardown has to cope with an empty m_folder and with singletons that were
    // not made.
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        SGTextureCacheTestBase::SetUp();
    }

    void TearDown() override
    {
        // Textures are deleted before the shader cache and the director go. The state cache is
        // reset last: it remembers GL state, and after the deletions above what it remembers may
        // no longer match GL, so a bind in the next test could be left out as already done.
        SGTextureCacheTestBase::TearDown();
        SGShaderCache::purgeSharedShaderCache();
        SGDirector::sharedDirector()->purgeDirector();
        sgGLInvalidateStateCache();
    }
};

}  // namespace

TEST_F(SGTextureCacheHeadless, FailuresStoreNothing)
{
    EXPECT_EQ(cache()->addImage("ships/missing.png"), nullptr);
    EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache()->addImage(nullptr), nullptr);
    EXPECT_EQ(cache()->addETCImage("ships/hull.pkm"), nullptr);
    EXPECT_EQ(cache()->addImage("ships/hull.pkm"), nullptr);
    EXPECT_EQ(cache()->addPVRImage("ships/missing.pvr"), nullptr);
    EXPECT_EQ(cache()->addUIImage(nullptr, "key"), nullptr);
    EXPECT_EQ(cache()->count(), 0u);

    cache()->removeTextureForKey("never/loaded.png");
    cache()->removeTextureForKey(nullptr);
    cache()->removeTexturesContaining(nullptr);
    EXPECT_EQ(cache()->textureForKey("never/loaded.png"), nullptr);
    EXPECT_EQ(cache()->count(), 0u);
}

TEST_F(SGTextureCacheGLTest, SameFileGivesTheSameTexture)
{
    SGTexture2D* first = cache()->addImage("ships/hull.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache()->addImage("ships/hull.png"), first);
    // Another name of the same full path.
    EXPECT_EQ(cache()->addImage((m_folder + "ships/hull.png").c_str()), first);
    EXPECT_EQ(cache()->textureForKey("ships/hull.png"), first);
    EXPECT_EQ(cache()->count(), 1u);
    // addImage does not retain for its caller: three requests still leave one reference. Code that
    // keeps the texture past a removal must retain it.
    EXPECT_EQ(first->retainCount(), 1u);  // the cache's only
    EXPECT_TRUE(first->hasPremultipliedAlpha());
}

TEST_F(SGTextureCacheGLTest, FolderNamedPvrLoadsAsPVR)
{
    // The file is a PNG, but ".pvr" in its path sends it to the PVR reader.
    EXPECT_EQ(cache()->addImage("odd.pvr/picture.png"), nullptr);
    EXPECT_EQ(cache()->count(), 0u);
    // A PNG in a folder without ".pvr" in its name still loads, so the refusal above comes from
    // the path and not from the setup.
    EXPECT_NE(cache()->addImage("dialogs/box.png"), nullptr);
}

TEST_F(SGTextureCacheGLTest, RemovingDropsOnlyTheCachesReference)
{
    SGTexture2D* hull = cache()->addImage("ships/hull.png");
    SGTexture2D* wing = cache()->addImage("ships/wing.png");
    SGTexture2D* box = cache()->addImage("dialogs/box.png");
    ASSERT_NE(hull, nullptr);
    ASSERT_NE(wing, nullptr);
    ASSERT_NE(box, nullptr);

    // Takes hull to two references, so the removal below leaves it one, while wing falls to none
    // and is destroyed. From then on the wing pointer must not be used; the test asks for it by
    // key only.
    hull->retain();  // as a sprite showing it would
    cache()->removeTexturesContaining("ships/");
    EXPECT_EQ(cache()->count(), 1u);
    EXPECT_EQ(cache()->textureForKey("ships/hull.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("ships/wing.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("dialogs/box.png"), box);

    // The retained one is still a live GL texture; loading again makes a copy.
    EXPECT_EQ(hull->retainCount(), 1u);
    // glIsTexture is true only for a name that has been bound and not yet deleted, so the removal
    // did not delete the GL texture under its holder.
    EXPECT_TRUE(glIsTexture(hull->getName()));
    // The cache no longer knows hull and reads the file anew. Since hull is still held, neither
    // its address nor its GL name can be reused, so both comparisons below are dependable.
    SGTexture2D* second = cache()->addImage("ships/hull.png");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, hull);
    EXPECT_NE(second->getName(), hull->getName());
    hull->release();

    cache()->removeTextureForKey("dialogs/box.png");
    EXPECT_EQ(cache()->textureForKey("dialogs/box.png"), nullptr);
    EXPECT_EQ(cache()->count(), 1u);
}

TEST_F(SGTextureCacheGLTest, UnusedTexturesAreRemoved)
{
    SGTexture2D* hull = cache()->addImage("ships/hull.png");
    ASSERT_NE(cache()->addImage("ships/wing.png"), nullptr);
    // Unused means that the cache holds the only reference: hull has two here and stays, wing has
    // one and goes.
    hull->retain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->count(), 1u);
    EXPECT_EQ(cache()->textureForKey("ships/hull.png"), hull);
    hull->release();
}

TEST_F(SGTextureCacheGLTest, UIImagesAreStoredUnderTheirKey)
{
    auto* image = new SGImage();
    const unsigned char pixels[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    ASSERT_TRUE(image->initWithImageData(pixels, 8, SGImage::kFmtRawData, 2, 1));

    SGTexture2D* stored = cache()->addUIImage(image, "sg_fps_images");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(cache()->addUIImage(image, "sg_fps_images"), stored);
    EXPECT_EQ(cache()->textureForKey("sg_fps_images"), stored);

    // With a null key there is nothing to find the texture by, so it is not stored and the count
    // stays at one. Its single reference belongs to the caller, who must release it, unlike a
    // texture stored under a key.
    SGTexture2D* owned = cache()->addUIImage(image, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(owned, stored);
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_EQ(cache()->count(), 1u);
    owned->release();
    image->release();
}

TEST_F(SGTextureCacheGLTest, UIImageThatCannotBecomeATextureGivesNull)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The image has to be valid for SGImage and too wide for GL alone. Where SGImage would refuse
    // a side of maxSize + 1, the assertion on initWithImageData would fail before the cache was
    // reached.
    if (maxSize + 1 > static_cast<GLint>(SGImage::kMaxImageSide)) {
        GTEST_SKIP() << "maximum texture size beyond the image limit";
    }
    // One row is enough to pass the limit and keeps the buffer small: for a limit of 8192 it takes
    // 8193 x 4 = 32772 bytes.
    const std::vector<unsigned char> pixels(static_cast<size_t>(maxSize + 1) * 4, 255);
    auto* image = new SGImage();
    ASSERT_TRUE(image->initWithImageData(pixels.data(), static_cast<long>(pixels.size()), SGImage::kFmtRawData,
                                         maxSize + 1, 1));
    EXPECT_EQ(cache()->addUIImage(image, "too_wide"), nullptr);
    EXPECT_EQ(cache()->textureForKey("too_wide"), nullptr);
    EXPECT_EQ(cache()->addUIImage(image, nullptr), nullptr);
    EXPECT_EQ(cache()->count(), 0u);
    image->release();
}

namespace {

// What a texture shows: its size, format, premultiplication and pixels.
struct Loaded {
    // These defaults are what describe returns for a null texture, so two failed loads compare
    // equal and a failed one differs from any that was made.
    bool made = false;
    unsigned width = 0;
    unsigned height = 0;
    int format = -1;
    bool premultiplied = false;
    std::vector<unsigned char> pixels;

    bool operator==(const Loaded&) const = default;
};

Loaded describe(SGTexture2D* texture)
{
    Loaded loaded;
    if (texture == nullptr) {
        return loaded;
    }
    loaded.made = true;
    loaded.width = texture->getPixelsWide();
    loaded.height = texture->getPixelsHigh();
    loaded.format = static_cast<int>(texture->getPixelFormat());
    loaded.premultiplied = texture->hasPremultipliedAlpha();
    loaded.pixels.resize(static_cast<size_t>(loaded.width) * loaded.height * 4);
    // Binding through the state cache keeps its record in step with GL; a direct glBindTexture
    // would leave it wrong for the engine's next bind.
    sgGLBindTexture2D(texture->getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, loaded.pixels.data());
    return loaded;
}

// Splits at newlines and sorts, keeping repeated lines. A final newline adds no empty line, and a
// last line without one still counts: "b", newline, "a", newline gives "a" and "b".
std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

// Decoded side by side on worker threads, the images become the textures,
// and the failures the log lines, that loading them one by one gives.
TEST_F(SGTextureCacheGLTest, PreloadedImagesGiveWhatLoadingAloneGives)
{
    sgtest::PngSpec rows;
    rows.width = 3;
    rows.height = 4;
    rows.colorType = 6;  // RGBA
    // Alpha runs from 0 to 11 x 21 = 231 under a red of 255, so premultiplying changes every pixel
    // and no two are alike: swapped rows or a skipped multiplication would show.
    for (unsigned i = 0; i < rows.width * rows.height; ++i) {
        const auto v = static_cast<unsigned char>(i * 21);
        rows.rows.insert(rows.rows.end(), {255, v, static_cast<unsigned char>(255 - v), v});
    }
    sgtest::writeBytes(m_folder + "ships/rows.png", sgtest::encodePng(rows));
    sgtest::PngSpec opaque{2, 2, 2, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}};  // RGB
    sgtest::writeBytes(m_folder + "dialogs/opaque.png", sgtest::encodePng(opaque));
    sgtest::writeBytes(m_folder + "dialogs/photo.jpg",
                       sgtest::encodeJpeg(sgtest::JpegKind::YCbCr, 2, 2, sgtest::Bytes(12, 77)));
    // A plain texture of 2 x 2 premultiplied pixels, which a worker maps.
    sgtest::Bytes plain = {'P', 'V', 'R', 3, 2, 0, 0, 0, 'r', 'g', 'b', 'a', 8, 8, 8, 8};
    // Colour space, channel type, height, width, depth, surfaces, faces, levels and metadata
    // length, each low byte first. With the 16 bytes before them they make up the 52-byte header.
    for (const uint32_t field : {0u, 0u, 2u, 2u, 1u, 1u, 1u, 1u, 0u}) {
        for (int shift = 0; shift < 32; shift += 8) {
            plain.push_back(static_cast<unsigned char>(field >> shift));
        }
    }
    plain.insert(plain.end(), {40, 80, 120, 200, 0, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 40});
    sgtest::writeBytes(m_folder + "dialogs/page.pvr", plain);
    sgtest::writeBytes(m_folder + "dialogs/later.pvr", plain);

    // Five of these nine load; broken.png, the two names that are not on disk and the PNG under
    // odd.pvr fail. The checks at the end pick entries by position, so the order matters.
    const std::vector<std::string> names{"ships/rows.png",   "ships/hull.png", "dialogs/opaque.png",
                                         "dialogs/photo.jpg", "broken.png",     "ships/missing.png",
                                         "odd.pvr/picture.png", "dialogs/page.pvr", "dialogs/missing.pvr"};
    std::vector<std::string> asked(names);
    // The same files again, by the same and by another name.
    asked.push_back("ships/rows.png");
    asked.push_back(m_folder + "ships/hull.png");

    enum class Start { Alone, Preload, PreloadAndMakeAll };
    const auto load = [&](Start start, std::string* log) {
        std::vector<Loaded> loaded;
        testing::internal::CaptureStdout();
        if (start != Start::Alone) {
            cache()->preloadImages(asked);
        }
        if (start == Start::PreloadAndMakeAll) {
            // Every decode becomes its texture at once, the largest first,
            // after a block of the heap was held for the first (and for pages
            // to come, one there and one not); addImage then finds them made,
            // or tells of the failures.
            cache()->prepareHeapForPreloadedImages({"dialogs/later.pvr", "dialogs/never.pvr"});
            cache()->addPreloadedImages();
        }
        for (const std::string& name : asked) {
            loaded.push_back(describe(cache()->addImage(name.c_str())));
        }
        *log = testing::internal::GetCapturedStdout();
        // Nine names less four failures; the two repeated names add nothing. The capture has ended
        // by now, so a failing check prints to the real output and not into the log.
        EXPECT_EQ(cache()->count(), 5u);
        EXPECT_EQ(cache()->addImage("ships/rows.png"), cache()->addImage((m_folder + "ships/rows.png").c_str()));
        SGTextureCache::purgeSharedTextureCache();
        return loaded;
    };
    std::string aloneLog;
    std::string preloadedLog;
    std::string madeAllLog;
    const std::vector<Loaded> alone = load(Start::Alone, &aloneLog);
    const std::vector<Loaded> preloaded = load(Start::Preload, &preloadedLog);
    const std::vector<Loaded> madeAll = load(Start::PreloadAndMakeAll, &madeAllLog);

    ASSERT_EQ(preloaded.size(), asked.size());
    ASSERT_EQ(madeAll.size(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(asked[i]);
        EXPECT_EQ(preloaded[i], alone[i]);
        EXPECT_EQ(madeAll[i], alone[i]);
    }
    EXPECT_EQ(sortedLines(madeAllLog), sortedLines(aloneLog));
    // Equal results could also be equal failures, so some are checked outright: 0 is rows.png, 4
    // is broken.png, 7 is page.pvr and 8 is the page that is not on disk.
    EXPECT_TRUE(alone[0].made && alone[0].premultiplied);
    EXPECT_FALSE(alone[4].made);
    EXPECT_TRUE(alone[7].made && alone[7].premultiplied);
    // The page's pixels arrive byte for byte. Multiplying them by alpha a second time would turn
    // the first red from 40 into about 40 x 200 / 255 = 31.
    EXPECT_EQ(alone[7].pixels, sgtest::Bytes(plain.end() - 16, plain.end()));
    EXPECT_FALSE(alone[8].made);
    // The workers' lines come in their own order; the lines are the same.
    EXPECT_EQ(sortedLines(preloadedLog), sortedLines(aloneLog));
    EXPECT_NE(preloadedLog.find("cannot decode " + m_folder + "broken.png"), std::string::npos) << preloadedLog;
    EXPECT_NE(preloadedLog.find("could not load the image " + m_folder + "broken.png"), std::string::npos)
        << preloadedLog;
}

TEST_F(SGTextureCacheGLTest, PreloadKeepsWhatIsCachedAndDropsUntakenDecodesWithTheCache)
{
    SGTexture2D* hull = cache()->addImage("ships/hull.png");
    ASSERT_NE(hull, nullptr);
    cache()->preloadImages({"ships/hull.png", "ships/wing.png", "dialogs/box.png"});
    // The heap's block goes with the cache too (the leak check at exit).
    cache()->prepareHeapForPreloadedImages();
    EXPECT_EQ(cache()->addImage("ships/hull.png"), hull);
    EXPECT_NE(cache()->addImage("ships/wing.png"), nullptr);
    // Only textures count: the box, decoded but not yet asked for, does not.
    EXPECT_EQ(cache()->count(), 2u);
    // The box was never asked for: its decode goes with the cache.
    SGTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(cache()->count(), 0u);
    EXPECT_NE(cache()->addImage("dialogs/box.png"), nullptr);
}

TEST_F(SGTextureCacheGLTest, PurgeReleasesTexturesNobodyElseHolds)
{
    SGTexture2D* kept = cache()->addImage("ships/hull.png");
    ASSERT_NE(cache()->addImage("ships/wing.png"), nullptr);
    kept->retain();
    SGTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(cache()->count(), 0u);  // a fresh cache
    kept->release();
}

namespace {

// A plain texture page (PVR version 3, RGBA 8888, premultiplied, one level)
// of the size, each pixel told apart by its place.
sgtest::Bytes plainPage(uint32_t width, uint32_t height, uint32_t levels = 1)
{
    sgtest::Bytes page = {'P', 'V', 'R', 3, 2, 0, 0, 0, 'r', 'g', 'b', 'a', 8, 8, 8, 8};
    for (const uint32_t field : {0u, 0u, height, width, 1u, 1u, 1u, levels, 0u}) {
        for (int shift = 0; shift < 32; shift += 8) {
            page.push_back(static_cast<unsigned char>(field >> shift));
        }
    }
    uint32_t w = width;
    uint32_t h = height;
    for (uint32_t level = 0; level < levels; ++level) {
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) {
                // Red and green are odd even where the cast wraps, and blue counts from 1, so no
                // channel of these pages is 0. A pixel that was not uploaded reads as 0 and cannot
                // pass for one that was. Pixel (2, 1) of the first level is 21, 11, 1, 255.
                page.insert(page.end(), {static_cast<unsigned char>(x * 10 + 1),
                                         static_cast<unsigned char>(y * 10 + 1), static_cast<unsigned char>(level + 1),
                                         255});
            }
        }
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    return page;
}

}  // namespace

// A page uploaded in part holds its rectangles' pixels (cut to the page) and
// nothing else until it is asked for whole: then the same texture holds the
// whole page. A page that cannot be uploaded in part, and any other image, is
// what addImage gives; a texture removed takes its part with it.
TEST_F(SGTextureCacheGLTest, APageUploadedInPartHoldsItsRectanglesUntilAskedForWhole)
{
    constexpr uint32_t kWidth = 8;
    constexpr uint32_t kHeight = 6;
    const sgtest::Bytes page = plainPage(kWidth, kHeight);
    sgtest::writeBytes(m_folder + "dialogs/page.pvr", page);
    sgtest::writeBytes(m_folder + "dialogs/levels.pvr", plainPage(4, 4, 3));
    const std::vector<unsigned char> whole(page.end() - kWidth * kHeight * 4, page.end());
    // The second rectangle reaches past the page: only x 5 to 7 and y 4 to 5 of it exist.
    const std::vector<SGRect> regions{SGRect(1, 0, 2, 3), SGRect(5, 4, 9, 9)};
    const auto inRegions = [&](uint32_t x, uint32_t y) {
        return std::any_of(regions.begin(), regions.end(), [&](const SGRect& r) {
            return static_cast<float>(x) >= r.getMinX() && static_cast<float>(x) < r.getMaxX() &&
                   static_cast<float>(y) >= r.getMinY() && static_cast<float>(y) < r.getMaxY();
        });
    };

    enum class Then { AskedWhole, AskedInPartAgain, Removed };
    for (const Then then : {Then::AskedWhole, Then::AskedInPartAgain, Then::Removed}) {
        SCOPED_TRACE(static_cast<int>(then));
        SGTexture2D* part = cache()->addImageUploadingOnly("dialogs/page.pvr", regions);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(cache()->isUploadedInPart("dialogs/page.pvr"));
        EXPECT_EQ(cache()->textureForKey("dialogs/page.pvr"), part);
        const Loaded early = describe(part);
        EXPECT_EQ(early.width, kWidth);
        EXPECT_EQ(early.height, kHeight);
        EXPECT_TRUE(early.premultiplied);
        // Wrong bytes are counted rather than checked one by one, so a bad upload gives one
        // failure and not up to 8 x 6 x 4 = 192.
        size_t wrong = 0;
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                const size_t at = (y * kWidth + x) * 4;
                const bool shown = inRegions(x, y);
                for (size_t c = 0; c < 4; ++c) {
                    // Outside the rectangles each byte must be 0: pixel (0, 0) reads 0, 0, 0, 0,
                    // while (1, 0) reads 11, 1, 1, 255.
                    wrong += early.pixels[at + c] != (shown ? whole[at + c] : 0) ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(wrong, 0u);
        if (then == Then::Removed) {
            // The cache held the only reference, so part dangles from here on and the round ends
            // without using it.
            cache()->removeTextureForKey("dialogs/page.pvr");
            EXPECT_FALSE(cache()->isUploadedInPart("dialogs/page.pvr"));
            EXPECT_EQ(cache()->textureForKey("dialogs/page.pvr"), nullptr);
            continue;
        }
        // Once made, the page asked for in part again is what addImage gives.
        EXPECT_EQ(then == Then::AskedWhole ? cache()->addImage("dialogs/page.pvr")
                                           : cache()->addImageUploadingOnly("dialogs/page.pvr", regions),
                  part);
        EXPECT_FALSE(cache()->isUploadedInPart("dialogs/page.pvr"));
        EXPECT_EQ(describe(part).pixels, whole);
        cache()->removeTextureForKey("dialogs/page.pvr");
    }

    // A PNG, a page of three levels, a page that is not on disk and an undecodable file: each must
    // end as a plain load does, in success or in failure.
    for (const char* other : {"ships/hull.png", "dialogs/levels.pvr", "dialogs/missing.pvr", "broken.png"}) {
        SCOPED_TRACE(other);
        const Loaded inPart = describe(cache()->addImageUploadingOnly(other, regions));
        EXPECT_FALSE(cache()->isUploadedInPart(other));
        // Without this, addImage would find the entry made just above and the texture would be
        // compared with itself.
        cache()->removeAllTextures();
        EXPECT_EQ(inPart, describe(cache()->addImage(other)));
        cache()->removeAllTextures();
    }
}
