/*
 * Tests the SDL-backed view in three layers. Pure helpers for version, position and DPI are
 * checked with tables; a view without a window is fed hand-made SDL events to see what the
 * director's dispatchers receive; and a fixture opens the real shared window when a display
 * exists. The window tests share one global view, which the fixture creates before each test and
 * ends after it. A test may end that view itself, after which its pointer has to be fetched again.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "director/SGDirector.h"
#include "director/SGMessageBox.h"
#include "input/SGKeyboardDelegate.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDelegate.h"
#include "input/SGKeypadDispatcher.h"
#include "platform/SGDevice.h"
#include "platform/SGGL.h"
#include "platform/SGGLView.h"
#include "support/SGTestWants.h"

using namespace sg;

namespace {

TEST(SGGLViewTest, GLVersionMustBeTwoOrLater)
{
    // The leading number decides, read as a whole: "10.0" has major 10, and in "1.4 (2.1 Mesa
    // 7.0)" the 2.1 in brackets does not count. Text before the number, as in "OpenGL ES 3.0",
    // means unsupported.
    const struct {
        const char* version;
        bool supported;
    } cases[] = {
        {"2.0", true},
        {"2.1 Mesa 22.3.6", true},
        {"4.6.0 NVIDIA 535.54", true},
        {"10.0", true},
        {"1.5.0", false},
        {"1.4 (2.1 Mesa 7.0)", false},
        {"OpenGL ES 3.0", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version != nullptr ? c.version : "(null)");
        EXPECT_EQ(SGGLView::isGLVersionSupported(c.version), c.supported);
    }
}

TEST(SGGLViewTest, CentringOnTheDisplay)
{
    // The position is the display's origin plus half the spare room: on the second display x =
    // 1920 + (1280 - 1000) / 2 = 2060. A spare of 921 halves to 460. A window larger than the
    // display goes to the display's origin rather than to a negative offset.
    const struct {
        const char* name;
        int dx, dy, dw, dh, w, h;
        int x, y;
    } cases[] = {
        {"fits", 0, 0, 1920, 1080, 1000, 800, 460, 140},
        {"odd margin rounds toward zero", 0, 0, 1921, 1081, 1000, 800, 460, 140},
        {"second display", 1920, 0, 1280, 1024, 1000, 800, 2060, 112},
        {"wider than the display", 0, 0, 1280, 720, 1600, 900, 0, 0},
        {"left edge exactly", 0, 0, 1002, 802, 1000, 800, 1, 1},
        {"nothing to spare", 0, 0, 1000, 800, 1000, 800, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int x = -1;
        int y = -1;
        SGGLView::centredPosition(c.dx, c.dy, c.dw, c.dh, c.w, c.h, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(SGGLViewTest, DpiFallsBackTo96WhenTheDisplayReportsNone)
{
    EXPECT_EQ(SGDevice::dpiFromReport(false, 0.0f), 96);
    EXPECT_EQ(SGDevice::dpiFromReport(true, 0.0f), 96);
    EXPECT_EQ(SGDevice::dpiFromReport(true, -3.0f), 96);
    // The fraction is dropped, not rounded.
    EXPECT_EQ(SGDevice::dpiFromReport(true, 143.9f), 143);
    EXPECT_EQ(SGDevice::dpiFromReport(true, 96.0f), 96);
}

// Keys and back through the view, without a window, into the director's
// dispatchers.
class KeyListener : public SGObject, public SGKeyboardDelegate, public SGKeypadDelegate {
public:
    void keyPressed(int keyCode) override { seen += "+" + std::to_string(keyCode); }
    void keyReleased(int keyCode) override { seen += "-" + std::to_string(keyCode); }
    void keyBackClicked() override { seen += "back"; }
    std::string seen;
};

TEST(SGGLViewTest, InputReachesTheDirectorsDispatchers)
{
    SGGLView view;  // no window: only its input side is used
    SGDirector* director = SGDirector::sharedDirector();
    auto* listener = new KeyListener();
    director->getKeyboardDispatcher()->addDelegate(listener);
    director->getKeypadDispatcher()->addDelegate(listener);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    view.handleEvent(e);
    e.type = SDL_KEYUP;
    view.handleEvent(e);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -1;
    view.handleEvent(w);
    // Escape gives its press and its release, then the back click after the release. The wheel
    // step arrives as a release of 288 with no press before it.
    EXPECT_EQ(listener->seen, "+27-27back-288");

    // The dispatchers belong to the shared director and outlive this test; a listener left in them
    // would go on receiving input.
    director->getKeyboardDispatcher()->removeDelegate(listener);
    director->getKeypadDispatcher()->removeDelegate(listener);
    listener->release();
}

// ---------------------------------------------------------------------------
// A real window (skipped without a display)

class SGGLViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            SG_SKIP_FOR_WANT_OF("no display");
        }
        // Drops any presenter set earlier, so this fixture does not depend on what ran before it.
        SGSetMessageBoxPresenter(nullptr);
        view = SGGLView::sharedOpenGLView();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `view`
        // unchecked.
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override
    {
        // The test may have ended the view already, so the member is not used here.
        if (SGGLView* left = SGGLView::sharedOpenGLViewIfAny()) {
            left->end();
        }
    }

    SGGLView* view = nullptr;
};

TEST_F(SGGLViewWindowTest, OpensHiddenAtTheRequestedSizeWithGL2)
{
    EXPECT_EQ(SGGLView::sharedOpenGLView(), view) << "one view";
    EXPECT_TRUE(view->isOpenGLReady());
    const uint32_t flags = SDL_GetWindowFlags(view->getWindow());
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_ALLOW_HIGHDPI);

    view->setViewName("Test window");
    // This resizes the actual SDL window too, which is why the size is read back from SDL as well
    // as from the view.
    view->setFrameSize(640, 480);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(view->getWindow(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 640);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(view->getWindow()), "Test window");

    EXPECT_TRUE(SGGLView::isGLVersionSupported(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    int value = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
    EXPECT_EQ(value, 1);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value);
    // Depth and stencil sizes are minimums in SDL, and a driver may give more.
    EXPECT_GE(value, 24);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &value);
    EXPECT_GE(value, 8);
    EXPECT_NE(glGenFramebuffers, nullptr);
    // Desktop OpenGL ignores a point size written by a vertex shader unless this is enabled.
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_POINT_SIZE));

    // Two by two pixels at four bytes each, 16 bytes in all.
    const unsigned char pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    EXPECT_TRUE(view->setWindowIcon(pixels, 2, 2));
    EXPECT_FALSE(view->setWindowIcon(pixels, 0, 2));

    view->swapBuffers();
    // OpenGL keeps an error until it is read, so this also catches errors from the calls before
    // the swap.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    view->end();
    EXPECT_EQ(SGGLView::sharedOpenGLViewIfAny(), nullptr);
}

TEST_F(SGGLViewWindowTest, ScreenSizeAndDpiAreKnown)
{
    EXPECT_GT(SGGLView::getScreenWidth(), 0);
    EXPECT_GT(SGGLView::getScreenHeight(), 0);
    EXPECT_GT(SGDevice::getDPI(), 0);
}

TEST_F(SGGLViewWindowTest, FullScreenWorksOrFailsCleanly)
{
    view->setFrameSize(static_cast<float>(SGGLView::getScreenWidth()), static_cast<float>(SGGLView::getScreenHeight()));
    const bool entered = view->enterFullscreen(0, 0);
    // Refusal is a valid outcome on some displays; what must hold is that the returned value and
    // the reported state agree.
    EXPECT_EQ(view->isFullscreen(), entered);
    // The view stays usable either way.
    EXPECT_TRUE(view->isOpenGLReady());
    view->swapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SGGLViewWindowTest, EndedViewIsMadeAgainOnTheNextCall)
{
    view->end();
    // `view` is out of date after end(), so the new pointer is used from here on.
    SGGLView* again = SGGLView::sharedOpenGLView();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isOpenGLReady());
}

}  // namespace
