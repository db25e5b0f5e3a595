/*
 * Checks, on a real OpenGL context, what the director does to GL state, to the kazmath matrix
 * stacks and to its view. The fixture hands a new view to the shared director; a test then acts
 * through the director or the view and compares the outcome with what GL, the stacks or the view
 * report. Drawing is checked by a scene that runs test code inside the frame and reads pixels
 * back. The director owns an attached view, so no test deletes one, and clean-up detaches the view
 * before it purges the director.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "director/SGConfiguration.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "nodes/SGScene.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "render/kmMat4.h"
#include "support/SGTestGLContext.h"

using namespace sg;
using sgtest::SGTestGLContext;
using sgtest::SGTestGLView;

namespace {

using Pixel = std::array<int, 4>;

// Coordinates count from the lower left, as glReadPixels does. The channels are widened from bytes
// to int so that a failed comparison prints numbers and not characters.
Pixel readPixel(int x, int y)
{
    GLubyte rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Window point through projection x model-view into clip space.
kmVec3 toClip(float x, float y)
{
    kmMat4 projection;
    kmMat4 modelView;
    kmMat4 transform;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmMat4Multiply(&transform, &projection, &modelView);
    kmVec3 in;
    kmVec3Fill(&in, x, y, 0);
    kmVec3 out;
    // This call also divides by w, so the result can be compared with -1 and 1 at the window's
    // edges even under a perspective. A plain matrix product would leave x and y scaled by the
    // distance from the eye.
    kmVec3TransformCoord(&out, &in, &transform);
    return out;
}

// Reports its own deletion through a flag owned by the test. The destructor writes to that flag,
// so the flag must outlive the view.
class CountingView : public SGTestGLView {
public:
    CountingView(SGTestGLContext* context, bool* destroyed) : SGTestGLView(context), m_destroyed(destroyed) {}
    ~CountingView() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

// A scene whose draw runs a probe inside the frame, between the clearing and
// the buffer swap.
class ProbeScene : public SGScene {
public:
    // The reference from new is handed to the autorelease pool, so the caller has to give the
    // scene to the director before the pool is next emptied. The probe must be callable, since
    // draw invokes it unchecked.
    static ProbeScene* create(std::function<void()> probe)
    {
        auto* scene = new ProbeScene();
        scene->m_probe = std::move(probe);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void draw() override { m_probe(); }

private:
    std::function<void()> m_probe;
};

class DirectorGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        context = SGTestGLContext::shared();
        director = SGDirector::sharedDirector();
        view = new SGTestGLView(context);
        director->setOpenGLView(view);
    }

    void TearDown() override
    {
        // googletest runs TearDown after a skipped SetUp too, and context is still null then. The
        // error flag is read before the clean-up, whose own GL calls could otherwise be blamed on
        // the test.
        if (context != nullptr) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        // Asks for the shared director again instead of using the field, because a test may have
        // purged the one the field points to. In that case a new director is made here only to be
        // purged.
        SGDirector::sharedDirector()->setOpenGLView(nullptr);
        SGDirector::sharedDirector()->purgeDirector();
        SGShaderCache::purgeSharedShaderCache();
    }

    SGTestGLContext* context = nullptr;
    SGDirector* director = nullptr;
    SGTestGLView* view = nullptr;
};

TEST_F(DirectorGLTest, AttachingAViewAppliesTheGLDefaultsAndWiresTouches)
{
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_FLOAT_EQ(director->getWinSize().width, static_cast<float>(context->width()));
    EXPECT_FLOAT_EQ(director->getWinSize().height, static_cast<float>(context->height()));
    EXPECT_EQ(view->getTouchDelegate(), static_cast<GLTouchDelegate*>(director->getTouchDispatcher()));
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    EXPECT_NE(SGConfiguration::sharedConfiguration()->getCString("gl.vendor", nullptr), nullptr)
        << "the driver's capabilities are gathered";

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    GLint dst = 0;
    // These factors suit colours already multiplied by their alpha: result = source + destination
    // x (1 - alpha). Half-transparent red, stored as (0.5, 0, 0, 0.5), gives (1, 0.5, 0.5) over
    // white.
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_ONE) << "premultiplied alpha";
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ((std::array<float, 4>{clear[0], clear[1], clear[2], clear[3]}), (std::array<float, 4>{0, 0, 0, 1}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::array<int, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<int, 4>{0, 0, context->width(), context->height()}));
}

TEST_F(DirectorGLTest, ReplacingTheViewDeletesThePreviousOne)
{
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    director->setOpenGLView(new CountingView(context, &firstDestroyed));
    EXPECT_FALSE(firstDestroyed);
    director->setOpenGLView(new CountingView(context, &secondDestroyed));
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);
    // Detaching deletes the view as well. It has to happen inside the test, because a view left
    // for TearDown would write to secondDestroyed after that local is gone.
    director->setOpenGLView(nullptr);
    EXPECT_TRUE(secondDestroyed);
}

TEST_F(DirectorGLTest, ProjectionsShowTheWindowAtScaleOne)
{
    const float w = director->getWinSize().width;
    const float h = director->getWinSize().height;
    struct Case {
        SGDirectorProjection projection;
        float tolerance;
    };
    // The 3D eye distance is rounded, so the window edges land near, not on,
    // the clip edges.
    const Case cases[] = {{kSGDirectorProjection2D, 1e-6f}, {kSGDirectorProjection3D, 5e-3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection);
        // A deliberately wrong viewport, so that the check below passes only if setProjection sets
        // the viewport itself.
        glViewport(0, 0, 1, 1);
        director->setProjection(c.projection);
        EXPECT_EQ(director->getProjection(), c.projection);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], static_cast<GLint>(w));
        EXPECT_EQ(viewport[3], static_cast<GLint>(h));

        struct Corner {
            float x, y, clipX, clipY;
        };
        // In 2D, clip x is 2x / w - 1: x = 0 gives -1, w / 2 gives 0 and w gives 1, and y works
        // the same way with h. The last corner has different signs on its axes, which catches
        // swapped ones.
        for (const Corner& k : {Corner{0, 0, -1, -1}, Corner{w, h, 1, 1}, Corner{w / 2, h / 2, 0, 0}, Corner{w, 0, 1, -1}}) {
            const kmVec3 clip = toClip(k.x, k.y);
            EXPECT_NEAR(clip.x, k.clipX, c.tolerance) << k.x << "," << k.y;
            EXPECT_NEAR(clip.y, k.clipY, c.tolerance) << k.x << "," << k.y;
        }
    }

    // The two-dimensional projection is the plain orthographic one.
    director->setProjection(kSGDirectorProjection2D);
    kmMat4 projection;
    kmMat4 modelView;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    // Matrices are stored by columns, so 0, 5 and 10 are the x, y and z scales. The orthographic z
    // scale is -2 / (far - near), so -1/1024 stands for a range 2048 deep.
    EXPECT_FLOAT_EQ(projection.mat[0], 2 / w);
    EXPECT_FLOAT_EQ(projection.mat[5], 2 / h);
    EXPECT_FLOAT_EQ(projection.mat[10], -1.0f / 1024);
    EXPECT_FLOAT_EQ(projection.mat[15], 1);
    kmMat4 identity;
    kmMat4Identity(&identity);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(modelView.mat[i], identity.mat[i]) << i;
    }

    // The three-dimensional one is a perspective seen from the window's centre.
    director->setProjection(kSGDirectorProjection3D);
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    // With -1 here and 0 in element 15, w becomes the distance in front of the eye, and dividing
    // by it shrinks far points. The orthographic matrix has 0 and 1 in these places.
    EXPECT_FLOAT_EQ(projection.mat[11], -1);
    EXPECT_FLOAT_EQ(projection.mat[15], 0);
    kmVec3 eye;
    kmVec3Fill(&eye, w / 2, h / 2, h / 1.1566f);
    kmVec3 eyeInView;
    kmVec3TransformCoord(&eyeInView, &eye, &modelView);
    EXPECT_NEAR(eyeInView.x, 0, 1e-3);
    EXPECT_NEAR(eyeInView.y, 0, 1e-3);
    EXPECT_NEAR(eyeInView.z, 0, 1e-3);

    // A custom projection leaves the matrices to the caller.
    kmGLMatrixMode(KM_GL_PROJECTION);
    // Moves the projection away from what the director loaded. If the custom case loaded a matrix
    // again, this shift would vanish from element 12, the x translation.
    kmGLTranslatef(5, 0, 0);
    kmMat4 before;
    kmGLGetMatrix(KM_GL_PROJECTION, &before);
    director->setProjection(kSGDirectorProjectionCustom);
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    EXPECT_FLOAT_EQ(projection.mat[12], before.mat[12]);
    EXPECT_EQ(director->getProjection(), kSGDirectorProjectionCustom);
}

TEST_F(DirectorGLTest, DesignResolutionReappliesProjectionAndConvertsPoints)
{
    view->setDesignResolutionSize(1600, 900, kSGResolutionExactFit);
    EXPECT_FLOAT_EQ(director->getWinSize().width, 1600);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 900);

    struct Case {
        SGDirectorProjection projection;
        float tolerance;
        float roundTrip;
    };
    // The perspective's rounded eye distance shifts points by up to about a
    // point at this size, and its inverse loses a little precision.
    const Case cases[] = {{kSGDirectorProjection2D, 1e-3f, 1e-3f}, {kSGDirectorProjection3D, 2.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection);
        director->setProjection(c.projection);
        // The viewport covers the frame through the view's scales.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], context->width());
        EXPECT_EQ(viewport[3], context->height());

        // UI points count y from the top and GL points from the bottom, so y becomes 900 - 100 =
        // 800 while x stays 100.
        const SGPoint gl = director->convertToGL(SGPoint(100, 100));
        EXPECT_NEAR(gl.x, 100, c.tolerance);
        EXPECT_NEAR(gl.y, 800, c.tolerance);
        for (const SGPoint& p : {SGPoint(0, 0), SGPoint(1600, 900), SGPoint(333, 777)}) {
            const SGPoint back = director->convertToUI(director->convertToGL(p));
            EXPECT_NEAR(back.x, p.x, c.roundTrip);
            EXPECT_NEAR(back.y, p.y, c.roundTrip);
        }
    }
}

TEST_F(DirectorGLTest, DepthTestSwitches)
{
    director->setDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    // GL itself starts with GL_LESS, so this value can only have been set. It lets a later drawing
    // at equal depth cover an earlier one.
    EXPECT_EQ(func, GL_LEQUAL);
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_FLOAT_EQ(clearDepth, 1.0f);
    director->setDepthTest(false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(DirectorGLTest, AFrameClearsDrawsTheSceneAndSwaps)
{
    director->setProjection(kSGDirectorProjection2D);
    glClearColor(0, 0, 1, 1);

    Pixel cleared{};
    Pixel inside{};
    Pixel outside{};
    // The probe captures the locals by reference, so frames with this scene may run only inside
    // this test body.
    ProbeScene* scene = ProbeScene::create([&] {
        cleared = readPixel(5, 5);
        // A red rectangle from (40, 40) to (120, 100) in window points.
        SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_Position_uColor);
        program->use();
        program->setUniformsForBuiltins();
        const GLfloat red[4] = {1, 0, 0, 1};
        program->setUniformLocationWith4fv(program->getUniformLocationForName("u_color"), red, 1);
        program->setUniformLocationWith1f(program->getUniformLocationForName("u_pointSize"), 1);
        const GLfloat corners[] = {40, 40, 120, 40, 40, 100, 120, 100};
        sgGLEnableVertexAttribs(kSGVertexAttribFlag_Position);
        // The corners are read from client memory at the draw call, so the array must stay in
        // scope until glDrawArrays. The strip forms two triangles sharing the edge from (120, 40)
        // to (40, 100).
        glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        sgGLEnableVertexAttribs(kSGVertexAttribFlag_None);
        // The raw glDrawArrays above does not reach the director's counter, so the call is counted
        // by hand.
        SGDirector::sharedDirector()->incrementDrawCount();
        inside = readPixel(60, 60);
        outside = readPixel(200, 200);
    });

    // Leftovers of an earlier frame must not survive the clearing.
    glClear(GL_COLOR_BUFFER_BIT);
    director->runWithScene(scene);
    director->mainLoop();

    EXPECT_EQ(cleared, (Pixel{0, 0, 255, 255})) << "cleared before the scene is drawn";
    EXPECT_EQ(inside, (Pixel{255, 0, 0, 255})) << "2D projection puts window points on pixels";
    EXPECT_EQ(outside, (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(view->swapCount(), 1);
    EXPECT_EQ(director->getDrawCount(), 1u);

    director->mainLoop();
    EXPECT_EQ(view->swapCount(), 2);
    EXPECT_EQ(director->getDrawCount(), 2u);
}

TEST_F(DirectorGLTest, PurgeDetachesTheDispatcherAndEndsTheView)
{
    ASSERT_NE(view->getTouchDelegate(), nullptr);
    int ends = 0;
    bool detachedBeforeEnd = false;
    // The delegate is read at the moment the view ends, since a look after the purge could not
    // tell which of the two steps came first.
    view->onEnd = [&](SGTestGLView* ending) {
        ++ends;
        detachedBeforeEnd = ending->getTouchDelegate() == nullptr;
    };
    director->purgeDirector();
    EXPECT_EQ(ends, 1) << "the purge closes the window";
    EXPECT_TRUE(detachedBeforeEnd) << "no touches for a destroyed dispatcher";
}

}  // namespace
