#include <gtest/gtest.h>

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
        sgtest::writeBytes(m_folder + "broken.png", sgtest::Bytes(40, 0x11));
        SGFileUtils::sharedFileUtils()->addSearchPath(m_folder.c_str());
    }

    void TearDown() override
    {
        SGTextureCache::purgeSharedTextureCache();
        SGFileUtils::purgeFileUtils();
    }

    static SGTextureCache* cache() { return SGTextureCache::sharedTextureCache(); }

    std::string m_folder;
};

class SGTextureCacheHeadless : public SGTextureCacheTestBase {};

class SGTextureCacheGLTest : public SGTextureCacheTestBase {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        SGTextureCacheTestBase::SetUp();
    }

    void TearDown() override
    {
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
    EXPECT_EQ(first->retainCount(), 1u);  // the cache's only
    EXPECT_TRUE(first->hasPremultipliedAlpha());
}

TEST_F(SGTextureCacheGLTest, FolderNamedPvrLoadsAsPVR)
{
    // The file is a PNG, but ".pvr" in its path sends it to the PVR reader.
    EXPECT_EQ(cache()->addImage("odd.pvr/picture.png"), nullptr);
    EXPECT_EQ(cache()->count(), 0u);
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

    hull->retain();  // as a sprite showing it would
    cache()->removeTexturesContaining("ships/");
    EXPECT_EQ(cache()->count(), 1u);
    EXPECT_EQ(cache()->textureForKey("ships/hull.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("ships/wing.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("dialogs/box.png"), box);

    // The retained one is still a live GL texture; loading again makes a copy.
    EXPECT_EQ(hull->retainCount(), 1u);
    EXPECT_TRUE(glIsTexture(hull->getName()));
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
    if (maxSize + 1 > static_cast<GLint>(SGImage::kMaxImageSide)) {
        GTEST_SKIP() << "maximum texture size beyond the image limit";
    }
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
