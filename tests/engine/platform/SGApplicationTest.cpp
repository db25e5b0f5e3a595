/*
 * Checks the application object: its settings, its text helpers and its window loop. The first
 * tests need no display; the loop tests share a fixture with one TestApplication and one view, and
 * call app.run() with a frame handler that counts frames and decides when to stop. Such a test
 * stops the loop by ending the view or by posting a quit message. Close requests arrive as SDL
 * events or raised signals, and take effect in a later frame, not at the moment they are sent.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "base/SGEndAsked.h"
#include "director/SGDirector.h"
#include "director/SGMessageBox.h"
#include "nodes/SGScene.h"
#include "platform/SGApplication.h"
#include "platform/SGClock.h"
#include "platform/SGGLView.h"
#include "support/SGTestWants.h"

using namespace sg;

namespace {

// An application delegate whose hooks are counted and whose launch answer is chosen.
class TestApplication : public SGApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        // The hook runs before launchResult is read, so a hook can still change the answer.
        ++launches;
        // Tests may leave onLaunch empty, and calling an empty std::function throws.
        if (onLaunch) {
            onLaunch();
        }
        return launchResult;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    void applicationWillTerminate() override
    {
        ++terminations;
        // Noted at the moment of the call, because the director may be gone by the time run()
        // returns and a test can look.
        directorAliveAtTermination = SGDirector::hasSharedDirector();
    }

    std::function<void()> onLaunch;
    bool launchResult = true;
    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    int terminations = 0;
    bool directorAliveAtTermination = false;
};

// Reads the variable and tries no connection. Unset and empty both count as no display.
bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

TEST(SGApplicationTest, OneSharedApplicationWhileItLives)
{
    // Also shows that no earlier test in this process left an application behind.
    EXPECT_EQ(SGApplication::sharedApplication(), nullptr);
    {
        TestApplication app;
        EXPECT_EQ(SGApplication::sharedApplication(), &app);
        EXPECT_EQ(app.getTargetPlatform(), 0);
    }
    EXPECT_EQ(SGApplication::sharedApplication(), nullptr);
    // The presenter is set through a free function, not through app, so it is cleared here instead
    // of being left to later tests.
    SGSetMessageBoxPresenter(nullptr);
}

TEST(SGApplicationTest, AnimationIntervalIsKeptInCounterTicks)
{
    TestApplication app;
    SGSetMessageBoxPresenter(nullptr);
    EXPECT_EQ(app.getAnimationIntervalTicks(), 0) << "no interval before the director starts";
    app.setAnimationInterval(1.0 / 60.0);
    // The cast drops the fraction: a counter of 1000000 ticks a second would give 16666, not
    // 16667.
    EXPECT_EQ(app.getAnimationIntervalTicks(),
              static_cast<int64_t>(1.0 / 60.0 * static_cast<double>(SGClock::frequency())));
}

// A box's long line is broken at spaces, so that the desktop's box does not
// draw it past the screen's edges; a word wider than the box (a long folder
// path) is broken after a slash, or at the width, never inside a character
// (it ran off both edges, hiding the reason after it).
TEST(SGApplicationTest, ABoxsTextIsBrokenIntoLinesAtSpaces)
{
    // The columns count bytes, not characters: each two-byte letter in the sixth case gets a line
    // of its own at width 3, since two would take 4. The rest of a cut word still shares its line
    // with the next word, as "d b" shows. A slash that opens the word is no place to break, so
    // "/abcdefghij/k" is first cut at the width. New lines in the text stay, and a run of spaces
    // becomes one.
    const struct {
        const char* text;
        std::size_t columns;
        const char* lines;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"a toolongword b", 5, "a\ntoolo\nngwor\nd b"},
        {"in /aaaa/bbbb/cccc: why", 8, "in\n/aaaa/\nbbbb/\ncccc:\nwhy"},
        {"/abcdefghij/k", 6, "/abcde\nfghij/\nk"},
        {"x \xc3\xa9\xc3\xa9\xc3\xa9", 3, "x\n\xc3\xa9\n\xc3\xa9\n\xc3\xa9"},
        {"kept\nbreaks  and  spaces", 20, "kept\nbreaks and spaces"},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::SGApplication::boxLines(c.text, c.columns), c.lines) << c.text;
    }
}

TEST(SGApplicationTest, LanguageCodesMapToTheEngineLanguages)
{
    // The part before '_' or '-' decides, so pt_BR gives Portuguese, and capitals match too, as in
    // DE. Codes outside the list (pl, fil), empty or one-letter codes and null all fall back to
    // English.
    const struct {
        const char* code;
        sgLanguageType expected;
    } cases[] = {
        {"en", kSGLanguageEnglish},   {"zh", kSGLanguageChinese},    {"fr", kSGLanguageFrench},
        {"it", kSGLanguageItalian},   {"de", kSGLanguageGerman},     {"es", kSGLanguageSpanish},
        {"nl", kSGLanguageDutch},     {"ru", kSGLanguageRussian},    {"ko", kSGLanguageKorean},
        {"ja", kSGLanguageJapanese},  {"hu", kSGLanguageHungarian},  {"pt", kSGLanguagePortuguese},
        {"ar", kSGLanguageArabic},    {"pt_BR", kSGLanguagePortuguese}, {"DE", kSGLanguageGerman},
        {"zh-Hant", kSGLanguageChinese}, {"pl", kSGLanguageEnglish}, {"fil", kSGLanguageEnglish},
        {"", kSGLanguageEnglish},     {"e", kSGLanguageEnglish},     {nullptr, kSGLanguageEnglish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code != nullptr ? c.code : "(null)");
        EXPECT_EQ(SGApplication::languageFromCode(c.code), c.expected);
    }
}

// ---------------------------------------------------------------------------
// The loop on a real window (skipped without a display)

class SGApplicationLoopTest : public ::testing::Test {
protected:
    // The member app is already constructed here, so the presenter is cleared after its
    // constructor and before the view is made.
    void SetUp() override
    {
        if (!haveDisplay()) {
            SG_SKIP_FOR_WANT_OF("no display");
        }
        // A failing GL start-up must not wait for a click in a test run.
        SGSetMessageBoxPresenter(nullptr);
        view = SGGLView::sharedOpenGLView();
        ASSERT_NE(view, nullptr);
        view->setFrameSize(320, 240);
    }

    void TearDown() override
    {
        // Asks for a view without making one, since a skipped test never had one and others have
        // ended theirs. The member view is not used because it may still hold the address of an
        // ended view.
        if (SGGLView* left = SGGLView::sharedOpenGLViewIfAny()) {
            left->end();
        }
    }

    static bool isShown(SGGLView* v) { return (SDL_GetWindowFlags(v->getWindow()) & SDL_WINDOW_SHOWN) != 0; }

    TestApplication app;
    SGGLView* view = nullptr;
};

TEST_F(SGApplicationLoopTest, LaunchAnsweringFalseReturnsZeroWithoutShowingTheWindow)
{
    app.launchResult = false;
    int frames = 0;
    app.setFrameHandler([&] { ++frames; });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(frames, 0);
    // The view outlives this run, as nothing ended it, so its window can still be asked.
    EXPECT_FALSE(isShown(view));
}

TEST_F(SGApplicationLoopTest, ClosingTheWindowEndsTheLoopAfterThePurge)
{
    bool endRequested = false;
    // The handler just records the request; the window stays until a frame ends the view.
    view->setCloseHandler([&] { endRequested = true; });
    int frames = 0;
    int framesAfterClose = 0;
    bool shownDuringLoop = false;
    // Stands for the director: its end purges at the next frame, and the
    // purge ends the view.
    app.setFrameHandler([&] {
        ++frames;
        // Read before end(), while there is still a window to ask. Each frame overwrites it, so
        // the last frame's answer is the one checked.
        shownDuringLoop = isShown(view);
        if (endRequested) {
            ++framesAfterClose;
            view->end();
            return;
        }
        // Frame 1 does nothing, frame 2 queues the close, and frame 3 finds endRequested set and
        // ends the view, which gives the 3 frames expected below.
        if (frames == 2) {
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = SDL_GetWindowID(view->getWindow());
            SDL_PushEvent(&close);
        }
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(shownDuringLoop);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(framesAfterClose, 1) << "no frame runs once the window is gone";
    EXPECT_EQ(SGGLView::sharedOpenGLViewIfAny(), nullptr);
}

TEST_F(SGApplicationLoopTest, QuitEventAlsoClosesTheWindow)
{
    bool endRequested = false;
    view->setCloseHandler([&] { endRequested = true; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, where it waits until run() starts.
    SDL_PushEvent(&quit);
    app.setFrameHandler([&] {
        if (endRequested) {
            view->end();
        }
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(endRequested);
}

TEST_F(SGApplicationLoopTest, EndSignalsCloseTheWindowAsItsCloseButtonDoes)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // The first round ended its view and set the pointer to null, so the second signal needs a
        // new one.
        if (view == nullptr) {
            view = SGGLView::sharedOpenGLView();
            ASSERT_NE(view, nullptr);
            view->setFrameSize(320, 240);
        }
        struct sigaction before {};
        // With a null new action, sigaction only reads the handler in place.
        sigaction(signal, nullptr, &before);
        int closes = 0;
        view->setCloseHandler([&] { ++closes; });
        int frames = 0;
        app.setFrameHandler([&] {
            ++frames;
            if (closes > 0) {
                view->end();
                view = nullptr;
                return;
            }
            if (frames == 2) {
                // Raised from within a frame, when the loop's own handler is in place; under the
                // default action either signal would end the test process.
                std::raise(signal);
            }
        });
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(closes, 1) << "one close for one signal";
        EXPECT_EQ(frames, 3);
        struct sigaction after {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << "the handler before the loop is back";
    }
    sgClearEndAsked();
}

TEST_F(SGApplicationLoopTest, ClosingTellsTheApplicationBeforeTheDirectorEnds)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The director must exist before the loop starts, or directorAliveAtTermination would prove
    // nothing.
    SGDirector::sharedDirector();
    app.setFrameHandler([&] {
        // Frames leave the director alone until the application has been told, so the purge cannot
        // come first.
        if (app.terminations == 0) {
            return;
        }
        // The director's next frame purges it; the view is not the
        // director's here, so the loop's end is posted by hand.
        SGDirector::sharedDirector()->mainLoop();
        EXPECT_FALSE(SGDirector::hasSharedDirector()) << "the director ended after the application was told";
        view->end();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.terminations, 1);
    EXPECT_TRUE(app.directorAliveAtTermination);
}

TEST_F(SGApplicationLoopTest, QuitMessageCarriesTheExitCode)
{
    // A non-zero code cannot be mistaken for the 0 that the other endings return.
    app.setFrameHandler([] { SGApplication::postQuitMessage(7); });
    EXPECT_EQ(app.run(), 7);
}

TEST_F(SGApplicationLoopTest, DirectorFramesRunInTheLoopAndSwapTheWindow)
{
    SGDirector* director = SGDirector::sharedDirector();
    app.onLaunch = [&] {
        director->setOpenGLView(view);
        director->runWithScene(SGScene::create());
    };
    int frames = 0;
    app.setFrameHandler([&] {
        director->mainLoop();
        // Counted after mainLoop(), so the third frame is complete before the quit is posted and
        // the director's total is 3 as well.
        if (++frames == 3) {
            SGApplication::postQuitMessage(0);
        }
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_NE(director->getRunningScene(), nullptr);
    // Starting the animation handed the director's interval to the loop.
    EXPECT_EQ(app.getAnimationIntervalTicks(),
              SGClock::ticksForSeconds(director->getAnimationInterval(), SGClock::frequency()));
    EXPECT_GT(app.getAnimationIntervalTicks(), 0);

    // The director owns the view once attached: detaching deletes it.
    director->setOpenGLView(nullptr);
    EXPECT_EQ(SGGLView::sharedOpenGLViewIfAny(), nullptr);
    // The director is shared by the whole process, so it is purged before the next test.
    director->purgeDirector();
}

TEST_F(SGApplicationLoopTest, MinimiseAndRestoreReachTheDelegate)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // Handed straight to the view with no loop running, so the delegate's calls come from
    // handleEvent() and not from run().
    view->handleEvent(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    view->handleEvent(e);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
}

}  // namespace
