/*
 * Checks how OpenGL entry points are looked up and what happens to view creation when one is
 * absent. The first test feeds version and extension strings to a pure function and needs no
 * display. The others create the shared view while a replacement lookup hides one chosen name, and
 * a replacement message box records what the user would have been told. Lookup, hidden name,
 * recorder and view are all global state, so the name and lookup must be set before the view is
 * made, and the fixture puts everything back afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "director/SGMessageBox.h"
#include "platform/SGGLFunctions.h"
#include "platform/SGGLView.h"
#include "support/SGTestWants.h"

using namespace sg;

namespace {

TEST(SGGLFunctionsTest, FramebufferNamesFollowTheContext)
{
    // From major version 3 on the plain names are used whatever the extensions say, and the major
    // is read as a whole number, so "10.2" qualifies. Below that the extension list decides: ARB
    // gives plain names and wins over EXT, which gives the "EXT" suffix. Names must match as whole
    // words, so "GL_EXT_framebuffer_object_extra" counts for nothing. Null strings are accepted
    // and give no framebuffers.
    const struct {
        const char* version;
        const char* extensions;
        const char* suffix;  // null: no framebuffers
    } cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "", ""},
        {"3.0 Mesa 10.1", nullptr, ""},
        {"10.2", "", ""},
        {"2.1 Mesa 9.0", "GL_ARB_multitexture GL_ARB_framebuffer_object GL_EXT_framebuffer_object", ""},
        {"2.1 Mesa 9.0", "GL_ARB_multitexture GL_EXT_framebuffer_object", "EXT"},
        {"2.1", "GL_EXT_framebuffer_object", "EXT"},
        {"2.1", "GL_EXT_framebuffer_object_extra GL_NV_ARB_framebuffer_object", nullptr},
        {"2.1", "GL_ARB_multitexture", nullptr},
        {"2.1", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version != nullptr ? c.version : "(null)") + " / " +
                     (c.extensions != nullptr ? c.extensions : "(null)"));
        const char* suffix = SGGLFunctions::framebufferSuffix(c.version, c.extensions);
        if (c.suffix == nullptr) {
            EXPECT_EQ(suffix, nullptr);
        } else {
            ASSERT_NE(suffix, nullptr);
            EXPECT_STREQ(suffix, c.suffix);
        }
    }
}

// ---------------------------------------------------------------------------
// The view's own window and context (skipped without a display)

const char* s_withheld = nullptr;

// The video system's lookup, but for one name that it answers as a driver
// lacking it would.
void* lookupWithout(const char* name)
{
    // With no name set this is the plain SDL lookup.
    if (s_withheld != nullptr && std::strcmp(name, s_withheld) == 0) {
        return nullptr;
    }
    return SDL_GL_GetProcAddress(name);
}

struct ShownBox {
    std::string text;
    std::string title;
    int count = 0;
};
// The presenter is a bare function pointer and can carry no state, so its record lives at file
// scope.
ShownBox s_shown;

void recordBox(const char* text, const char* title)
{
    s_shown.text = text != nullptr ? text : "";
    s_shown.title = title != nullptr ? title : "";
    ++s_shown.count;
}

class SGGLFunctionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none.
        if (display == nullptr || display[0] == '\0') {
            SG_SKIP_FOR_WANT_OF("no display");
        }
        s_shown = {};
        SGSetMessageBoxPresenter(&recordBox);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown after a skipped or failed SetUp too, so each step here has to
        // work when nothing was set up.
        SGGLFunctions::setLookup(nullptr);
        s_withheld = nullptr;
        SGSetMessageBoxPresenter(nullptr);
        // Asking for the view through sharedOpenGLView() would create one just to end it.
        if (SGGLView* left = SGGLView::sharedOpenGLViewIfAny()) {
            left->end();
        }
    }
};

TEST_F(SGGLFunctionsWindowTest, EveryEntryPointIsFoundOnceTheViewIsMade)
{
    SGGLView* view = SGGLView::sharedOpenGLView();
    ASSERT_NE(view, nullptr) << SGGLView::lastCreateFailure();
    EXPECT_EQ(SGGLFunctions::missing(), std::vector<std::string>{});
    EXPECT_EQ(s_shown.count, 0);
}

TEST_F(SGGLFunctionsWindowTest, ADriverLackingANeededEntryPointIsToldAndNoViewIsMade)
{
    // One of each kind the engine cannot draw without.
    const char* const needed[] = {"glCreateProgram", "glShaderSource", "glGenBuffers", "glUniformMatrix4fv",
                                  "glGenFramebuffers", "glCheckFramebufferStatus"};
    for (const char* name : needed) {
        SCOPED_TRACE(name);
        // The previous round finished with a working view; while it exists, the next request would
        // return it and never reach the lookup.
        if (SGGLView* left = SGGLView::sharedOpenGLViewIfAny()) {
            left->end();
        }
        s_shown = {};
        s_withheld = name;
        SGGLFunctions::setLookup(&lookupWithout);
        EXPECT_EQ(SGGLView::sharedOpenGLView(), nullptr);
        EXPECT_EQ(SGGLView::sharedOpenGLViewIfAny(), nullptr);
        EXPECT_EQ(s_shown.count, 1);
        EXPECT_EQ(s_shown.title, "OpenGL error");
        // The trailing comma makes the whole name match, so a longer name with the same beginning
        // would not pass.
        EXPECT_NE(s_shown.text.find(std::string("lacks ") + name + ","), std::string::npos) << s_shown.text;
        EXPECT_EQ(SGGLView::lastCreateFailure(), s_shown.text);

        // The same driver with the entry point back: the next call makes the view.
        SGGLFunctions::setLookup(nullptr);
        // A failed creation must not stick: the retry starts from nothing and also has to clear
        // the list of missing names.
        SGGLView* view = SGGLView::sharedOpenGLView();
        ASSERT_NE(view, nullptr) << SGGLView::lastCreateFailure();
        EXPECT_TRUE(view->isOpenGLReady());
        EXPECT_EQ(SGGLFunctions::missing(), std::vector<std::string>{});
    }
}

TEST_F(SGGLFunctionsWindowTest, AnEntryPointOnlyTheTestsQueryMayBeMissing)
{
    s_withheld = "glGetUniformfv";
    SGGLFunctions::setLookup(&lookupWithout);
    SGGLView* view = SGGLView::sharedOpenGLView();
    ASSERT_NE(view, nullptr) << SGGLView::lastCreateFailure();
    EXPECT_EQ(s_shown.count, 0);
    // The gap is still listed, although it neither stops creation nor raises a message box.
    EXPECT_EQ(SGGLFunctions::missing(), std::vector<std::string>{"glGetUniformfv"});
}

}  // namespace
