/*
 * Checks the director's statistics display: three labels for frame rate, seconds per frame and
 * draw calls, drawn from one texture of digits. Tests of the texts advance the clock by hand, so
 * the expected numbers can be worked out beforehand, and a view that reads pixels just before the
 * swap shows where the digits land. Labels exist only while statistics are switched on and a view
 * is attached, and a new design size or scale factor rebuilds them, so their pointers have to be
 * fetched again after such a change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "director/SGDirector.h"
#include "labels/SGLabelAtlas.h"
#include "nodes/SGScene.h"
#include "platform/SGGL.h"
#include "render/SGTextureCache.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestWants.h"

using namespace sg;
using sgtest::SGTestGLContext;
using sgtest::SGTestGLView;

namespace {

// Counts the lit pixels of two regions of the finished frame, just before
// the swap leaves the back buffer undefined.
class ReadbackView : public SGTestGLView {
public:
    explicit ReadbackView(SGTestGLContext* context) : SGTestGLView(context) {}

    // Reading has to come before the base class swaps. Both counts describe the last finished
    // frame, and -1 means that no frame has been swapped yet.
    void swapBuffers() override
    {
        cornerLit = litPixels(0, 0, 64, 72);
        elsewhereLit = litPixels(200, 100, 100, 100);
        SGTestGLView::swapBuffers();
    }

    int cornerLit = -1;
    int elsewhereLit = -1;

private:
    static int litPixels(int x, int y, int w, int h)
    {
        // Four bytes per pixel keep every row a multiple of four, so GL's default row alignment
        // adds no padding and this size is exact. The cast makes the product a size_t from the
        // first factor on.
        std::vector<GLubyte> rgba(static_cast<size_t>(w) * h * 4);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int lit = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // Alpha is left out, because the cleared background is opaque too and would count as
            // lit.
            if (rgba[i] > 64 || rgba[i + 1] > 64 || rgba[i + 2] > 64) {
                ++lit;
            }
        }
        return lit;
    }
};

// A scene whose drawing takes the given time on the test clock and issues
// the given number of draw calls.
class WorkScene : public SGScene {
public:
    static WorkScene* create(std::function<void()> work)
    {
        auto* scene = new WorkScene();
        scene->m_work = std::move(work);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void draw() override { m_work(); }

private:
    std::function<void()> m_work;
};

class DirectorStatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        director = SGDirector::sharedDirector();
        director->setTimeSource([this] { return now; });
        view = new ReadbackView(SGTestGLContext::shared());
        director->setDisplayStats(true);
        director->setOpenGLView(view);
        director->setProjection(kSGDirectorProjection2D);
        if (director->getFPSLabel() == nullptr) {
            SG_SKIP_FOR_WANT_OF("fps_images.png not generated in this build");
        }
    }

    void TearDown() override
    {
        // Asks first, so that a test skipped before it had a director does not create one just to
        // purge it.
        if (SGDirector::hasSharedDirector()) {
            SGDirector::sharedDirector()->purgeDirector();
        }
    }

    void advance(int microseconds)
    {
        // Goes through a single count of microseconds so that the carry comes out right: {100,
        // 950000} plus 100000 is 101050000, which splits into {101, 50000}. In 32 bits the product
        // would overflow after about 2147 seconds.
        const int64_t total = static_cast<int64_t>(now.seconds) * 1000000 + now.microseconds + microseconds;
        now.seconds = static_cast<int32_t>(total / 1000000);
        now.microseconds = static_cast<int32_t>(total % 1000000);
    }

    std::vector<std::string> texts() const
    {
        // The strings are copied, so a result stays valid when the labels change. All three labels
        // must exist when this is called.
        return {director->getFPSLabel()->getString(), director->getSPFLabel()->getString(),
                director->getDrawsLabel()->getString()};
    }

    SGDirector* director = nullptr;
    ReadbackView* view = nullptr;
    SGTimeValue now{100, 0};
};

}  // namespace

TEST_F(DirectorStatsTest, StatisticsDrawTheDigitsInTheLowerLeftCorner)
{
    director->runWithScene(SGScene::create());
    // The second hidden round shows that switching off removes digits that were already on screen.
    for (bool shown : {false, true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        director->setDisplayStats(shown);
        advance(16667);
        director->mainLoop();
        if (shown) {
            EXPECT_GT(view->cornerLit, 100) << "the digits light the corner";
        } else {
            EXPECT_EQ(view->cornerLit, 0);
        }
        EXPECT_EQ(view->elsewhereLit, 0) << "nothing outside the corner";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DirectorStatsTest, TextsChangeTwiceASecondAndDrawsAreCountedPerFrame)
{
    director->setDisplayStats(true);
    int drawsThisFrame = 3;
    // Drawing takes 4 ms, and the next frame starts 100 ms after it.
    director->runWithScene(WorkScene::create([&] {
        advance(4000);
        director->incrementDrawCount(static_cast<unsigned int>(drawsThisFrame));
    }));
    const std::vector<std::string> initial{"00.0", "0.000", "000"};
    EXPECT_EQ(texts(), initial);

    struct Step {
        int frame;
        std::vector<std::string> texts;
    };
    // Delta times 0.100, then 0.104 each: the accumulated time first passes
    // 0.5 s in frame 5 (5 frames in 0.516 s), then again in frame 10
    // (5 frames in 0.520 s). Seconds per frame is that of the frame before.
    const Step steps[] = {
        {1, initial},
        {4, initial},
        {5, {"9.7", "0.004", "   3"}},
        {9, {"9.7", "0.004", "   3"}},
        {10, {"9.6", "0.004", "  12"}},
    };
    // The expected rates follow from the times above: 5 / 0.516 = 9.69 is shown as 9.7, and 5 /
    // 0.520 = 9.62 as 9.6. Frames 4 and 9 lie just before a change and show that the texts hold
    // still until then.
    int frame = 0;
    for (const Step& step : steps) {
        while (frame < step.frame) {
            ++frame;
            // Only frame 10 makes 12 draws. The text "  12" therefore shows the count of the very
            // frame in which the text changes, not a sum or an average over the five frames.
            drawsThisFrame = frame == 10 ? 12 : 3;
            advance(100000);
            director->mainLoop();
            EXPECT_EQ(director->getDrawCount(), 0u) << "restarted every frame, labels' own draws included";
        }
        EXPECT_EQ(texts(), step.texts) << "after frame " << frame;
    }
}

TEST_F(DirectorStatsTest, LabelsFollowTheDesignResolutionAndTheScaleFactor)
{
    const SGLabelAtlas* first = director->getFPSLabel();
    EXPECT_FLOAT_EQ(director->getFPSLabel()->getScale(), 1.0f) << "a window 320 points high";
    EXPECT_EQ(director->getFPSLabel()->getMapStartChar(), static_cast<uint32_t>('.'));
    EXPECT_TRUE(director->getFPSLabel()->isIgnoreContentScaleFactor());

    view->setDesignResolutionSize(960, 640, kSGResolutionExactFit);
    ASSERT_NE(director->getFPSLabel(), nullptr);
    EXPECT_NE(director->getFPSLabel(), first) << "rebuilt for the new size";
    struct Expected {
        SGLabelAtlas* label;
        float y;
    };
    // Twice the size, 17 points apart at 320 points high.
    for (const Expected& e : {Expected{director->getFPSLabel(), 0.0f}, Expected{director->getSPFLabel(), 34.0f},
                              Expected{director->getDrawsLabel(), 68.0f}}) {
        // The scale is the design height over 320, so 640 / 320 = 2. The offsets grow with it: 17
        // x 2 = 34 and 34 x 2 = 68.
        EXPECT_FLOAT_EQ(e.label->getScale(), 2.0f);
        EXPECT_FLOAT_EQ(e.label->getPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(e.label->getPosition().y, e.y);
    }

    // A new factor rebuilds them; the strip stays one texture in the cache.
    const SGLabelAtlas* beforeFactor = director->getFPSLabel();
    director->setContentScaleFactor(2.0f);
    EXPECT_NE(director->getFPSLabel(), beforeFactor);
    EXPECT_EQ(director->getFPSLabel()->getTexture(),
              SGTextureCache::sharedTextureCache()->textureForKey("sg_fps_images"));
    EXPECT_STREQ(director->getDrawsLabel()->getString(), "000");

    // Without a view there is nothing to draw them into.
    director->setOpenGLView(nullptr);
    // Detaching the view takes the labels away and also drops the digit texture from the cache,
    // although statistics are still switched on.
    EXPECT_EQ(director->getFPSLabel(), nullptr);
    EXPECT_EQ(SGTextureCache::sharedTextureCache()->textureForKey("sg_fps_images"), nullptr);
}

// Hidden, the statistics cost nothing: no strip is read or uploaded and no
// label made until they are shown, at the size they are shown at.
TEST(DirectorStatsHiddenTest, TheStripIsMadeOnlyOnceStatisticsAreShown)
{
    SG_REQUIRE_GL_CONTEXT();
    SGDirector* director = SGDirector::sharedDirector();
    director->setDisplayStats(false);
    auto* view = new ReadbackView(SGTestGLContext::shared());
    director->setOpenGLView(view);
    director->setProjection(kSGDirectorProjection2D);
    SGTextureCache* textures = SGTextureCache::sharedTextureCache();
    EXPECT_EQ(director->getFPSLabel(), nullptr);
    EXPECT_EQ(textures->textureForKey("sg_fps_images"), nullptr) << "the strip is not read while hidden";
    view->setDesignResolutionSize(960, 640, kSGResolutionExactFit);
    EXPECT_EQ(director->getFPSLabel(), nullptr) << "a new size makes nothing while hidden";

    director->setDisplayStats(true);
    if (director->getFPSLabel() == nullptr) {
        // There is no fixture to clean up here, so the director is purged by hand before the skip
        // leaves the test.
        director->purgeDirector();
        SG_SKIP_FOR_WANT_OF("fps_images.png not generated in this build");
    }
    EXPECT_NE(textures->textureForKey("sg_fps_images"), nullptr);
    EXPECT_FLOAT_EQ(director->getFPSLabel()->getScale(), 2.0f) << "made for the size shown";
    EXPECT_NE(director->getSPFLabel(), nullptr);
    EXPECT_NE(director->getDrawsLabel(), nullptr);

    // Hidden again, a new size lets the old labels go; shown, they come back
    // at that size.
    director->setDisplayStats(false);
    view->setDesignResolutionSize(480, 320, kSGResolutionExactFit);
    EXPECT_EQ(director->getFPSLabel(), nullptr);
    director->setDisplayStats(true);
    ASSERT_NE(director->getFPSLabel(), nullptr);
    EXPECT_FLOAT_EQ(director->getFPSLabel()->getScale(), 1.0f);
    director->purgeDirector();
}

TEST(DirectorStatsHeadlessTest, WithoutLabelsTheDrawCountStillRestartsEveryFrame)
{
    SGDirector* director = SGDirector::sharedDirector();
    SGTimeValue now{100, 0};
    // The clock is a local captured by reference, so the purge at the end has to come before it
    // goes out of scope.
    director->setTimeSource([&now] { return now; });
    director->setDisplayStats(true);
    director->runWithScene(SGScene::create());
    // A full second is more than the half second after which the texts would change, so this frame
    // also passes that point with no labels to write to. The five draws counted before the frame
    // must be gone after it.
    now.seconds += 1;
    director->incrementDrawCount(5);
    director->mainLoop();
    EXPECT_EQ(director->getFPSLabel(), nullptr);
    EXPECT_EQ(director->getDrawCount(), 0u);
    director->purgeDirector();
}
