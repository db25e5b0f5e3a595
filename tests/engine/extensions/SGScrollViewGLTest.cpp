#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "director/SGDirector.h"
#include "extensions/SGScrollView.h"
#include "nodes/SGScene.h"
#include "platform/SGGL.h"
#include "platform/SGGLViewProtocol.h"
#include "render/SGShaderCache.h"
#include "support/SGTestGLContext.h"

using namespace sg;
using namespace sg::extension;
using sgtest::SGTestGLContext;
using sgtest::SGTestGLView;

namespace {

// What the scissor looked like while the content drew.
struct ScissorSeen {
    bool drawn = false;
    bool enabled = false;
    SGRect rect;
    GLint pixels[4] = {};  // the box in window pixels: x, y, width, height
};

class ProbeNode : public SGNode {
public:
    static ProbeNode* create(ScissorSeen* seen)
    {
        auto* node = new ProbeNode();
        node->m_seen = seen;
        node->init();
        node->autorelease();
        return node;
    }
    void draw() override
    {
        SGGLViewProtocol* view = SGDirector::sharedDirector()->getOpenGLView();
        m_seen->drawn = true;
        m_seen->enabled = view->isScissorEnabled();
        m_seen->rect = view->getScissorRect();
        glGetIntegerv(GL_SCISSOR_BOX, m_seen->pixels);
    }

private:
    ScissorSeen* m_seen = nullptr;
};

void expectRect(const SGRect& rect, float x, float y, float w, float h)
{
    EXPECT_NEAR(rect.origin.x, x, 0.5f);
    EXPECT_NEAR(rect.origin.y, y, 0.5f);
    EXPECT_NEAR(rect.size.width, w, 0.5f);
    EXPECT_NEAR(rect.size.height, h, 0.5f);
}

class ScrollViewGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        director = SGDirector::sharedDirector();
        glView = new SGTestGLView(SGTestGLContext::shared());
        director->setOpenGLView(glView);
        scene = SGScene::create();
        scene->retain();
        view = SGScrollView::create(SGSize(200, 100));
        view->setPosition(40, 30);
        view->addChild(ProbeNode::create(&seen));
        scene->addChild(view);
    }

    void TearDown() override
    {
        if (scene != nullptr) {
            scene->release();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        glDisable(GL_SCISSOR_TEST);
        SGDirector::sharedDirector()->setOpenGLView(nullptr);
        SGDirector::sharedDirector()->purgeDirector();
        SGShaderCache::purgeSharedShaderCache();
    }

    SGDirector* director = nullptr;
    SGTestGLView* glView = nullptr;
    SGScene* scene = nullptr;
    SGScrollView* view = nullptr;
    ScissorSeen seen;
};

}  // namespace

TEST_F(ScrollViewGLTest, ClipsToTheViewAndSwitchesTheScissorOffAfterwards)
{
    glDisable(GL_SCISSOR_TEST);
    scene->visit();
    ASSERT_TRUE(seen.drawn);
    EXPECT_TRUE(seen.enabled);
    expectRect(seen.rect, 40, 30, 200, 100);
    EXPECT_FALSE(glView->isScissorEnabled());
}

TEST_F(ScrollViewGLTest, ClipsToTheParentsScissorAndRestoresIt)
{
    struct Case {
        SGRect parent;
        SGRect expectedInside;
    };
    const Case cases[] = {
        // Overlapping: the intersection.
        {SGRect(100, 0, 300, 80), SGRect(100, 30, 140, 50)},
        // Apart: the parent's rectangle alone.
        {SGRect(300, 200, 50, 50), SGRect(300, 200, 50, 50)},
    };
    for (const Case& c : cases) {
        glEnable(GL_SCISSOR_TEST);
        glView->setScissorInPoints(c.parent.origin.x, c.parent.origin.y, c.parent.size.width, c.parent.size.height);
        seen = ScissorSeen();
        scene->visit();
        ASSERT_TRUE(seen.drawn);
        EXPECT_TRUE(seen.enabled);
        expectRect(seen.rect, c.expectedInside.origin.x, c.expectedInside.origin.y, c.expectedInside.size.width,
                   c.expectedInside.size.height);
        EXPECT_TRUE(glView->isScissorEnabled());
        expectRect(glView->getScissorRect(), c.parent.origin.x, c.parent.origin.y, c.parent.size.width,
                   c.parent.size.height);
    }
}

TEST_F(ScrollViewGLTest, NoClippingLeavesTheScissorAlone)
{
    view->setClippingToBounds(false);
    glDisable(GL_SCISSOR_TEST);
    scene->visit();
    ASSERT_TRUE(seen.drawn);
    EXPECT_FALSE(seen.enabled);
}

namespace {

// The pixels a picture laid over a span of pixel positions fills: those
// whose middles lie in it, [first, end).
std::pair<int, int> filledPixels(float from, float to)
{
    int first = 0;
    while (first + 0.5f < from) {
        ++first;
    }
    int end = first;
    while (end + 0.5f < to) {
        ++end;
    }
    return {first, end};
}

}  // namespace

// At a window smaller than the design, the view's clip keeps every pixel a
// picture as large as the view fills, so a row or a frame as wide as its
// list keeps its right and top borders wherever the view falls on the
// pixels.
TEST_F(ScrollViewGLTest, AtAScaleBelowOneTheClipKeepsEveryPixelAPictureOverTheViewFills)
{
    // A 1600 x 900 window shows the 1742 x 980 design, as the game lays
    // it out.
    glView->setFrameSize(1600, 900);
    glView->setDesignResolutionSize(1742, 980, kSGResolutionShowAll);
    const float scale = glView->getScaleX();
    const SGPoint origin = glView->getViewPortRect().origin;
    const struct {
        SGPoint at;
        SGSize size;
    } cases[] = {
        {SGPoint(57, 66), SGSize(320, 555)},      // a list's rows at its left
        {SGPoint(40, 30), SGSize(200, 100)},
        {SGPoint(421.5f, 97), SGSize(1141, 786)},  // a detail beside its list
        {SGPoint(670, 140), SGSize(972, 760)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.size.width << " x " << c.size.height << " view at (" << c.at.x
                                        << ", " << c.at.y << ")");
        view->setPosition(c.at);
        view->setViewSize(c.size);
        glDisable(GL_SCISSOR_TEST);
        seen = ScissorSeen();
        scene->visit();
        ASSERT_TRUE(seen.drawn);
        const auto [left, right] =
            filledPixels(c.at.x * scale + origin.x, (c.at.x + c.size.width) * scale + origin.x);
        const auto [bottom, top] =
            filledPixels(c.at.y * scale + origin.y, (c.at.y + c.size.height) * scale + origin.y);
        EXPECT_EQ(seen.pixels[0], left);
        EXPECT_EQ(seen.pixels[0] + seen.pixels[2], right) << "the right edge";
        EXPECT_EQ(seen.pixels[1], bottom);
        EXPECT_EQ(seen.pixels[1] + seen.pixels[3], top) << "the top edge";
    }
}
