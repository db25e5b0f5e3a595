/*
 * Gives a screen test a running game to play in: the shared GL context, a director on a clock the
 * test moves by hand, the start's sprite sheets and, on first request, databases in a fresh
 * folder. Input enters by two roads. Clicks, drags, pressKey and pressBack go straight to a touch
 * driver or a dispatcher, while strikeKey, typeText, turnWheel and closeWindow build SDL events
 * and pass them through SGInputTranslator into DispatchingSink, which hands keys and text on to
 * the director's own dispatchers. The helpers need SetUp to have got its GL context, and TearDown
 * undoes its work in an order that matters.
 */
#include "support/SGScreenHarness.h"

#include <SDL.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Classes/db/DbTestFixtures.h"
#include "host/KVRegionMap.h"
#include "services/KVRefusalNotices.h"
#include "services/KVSoundEffects.h"
#include "audio/SimpleAudioEngine.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGEndObserver.h"
#include "input/SGIMEDispatcher.h"
#include "input/SGKeyboardDelegate.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"
#include "nodes/SGScene.h"
#include "platform/SGGL.h"
#include "platform/SGInputSink.h"
#include "platform/SGInputTranslator.h"
#include "platform/SGKeyMap.h"
#include "support/SGFileUtils.h"
#include "render/SGShaderCache.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestTouchDriver.h"
#include "support/SGTestWants.h"

namespace sgtest {

namespace {

bool floatsEqual(float a, float b)
{
    // AlmostEquals allows four units in the last place, so the slack grows with the values: about
    // 0.00024 near 1000, but 0 against 0.000001 is already unequal. A NaN equals nothing, itself
    // included.
    return ::testing::internal::FloatingPoint<float>(a).AlmostEquals(::testing::internal::FloatingPoint<float>(b));
}

}  // namespace

::testing::AssertionResult pointsEqual(const char* aText, const char* bText, const sg::SGPoint& a,
                                       const sg::SGPoint& b)
{
    // The two texts are the compared expressions as the test spells them, which is how
    // EXPECT_PRED_FORMAT2 calls a function of this shape.
    if (floatsEqual(a.x, b.x) && floatsEqual(a.y, b.y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << aText << " is (" << a.x << ", " << a.y << "), " << bText << " is ("
                                         << b.x << ", " << b.y << ")";
}

::testing::AssertionResult sizesEqual(const char* aText, const char* bText, const sg::SGSize& a, const sg::SGSize& b)
{
    if (floatsEqual(a.width, b.width) && floatsEqual(a.height, b.height)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << aText << " is " << a.width << " x " << a.height << ", " << bText
                                         << " is " << b.width << " x " << b.height;
}

ScreenDatabases::ScreenDatabases() = default;

// Closes in the reverse of the order databases() opens. Each pointer is checked because an opening
// that throws leaves the later ones unset, and this destructor still runs for those already made.
ScreenDatabases::~ScreenDatabases()
{
    if (save) {
        save->closeDatabase();
    }
    if (map) {
        map->closeDatabase();
    }
    if (data) {
        data->closeDatabase();
    }
    if (profile) {
        profile->closeDatabase();
    }
}

ScreenTest::ScreenTest() = default;
ScreenTest::~ScreenTest() = default;

void ScreenTest::SetUp()
{
    if (SGTestGLContext::shared() == nullptr) {
        SG_SKIP_FOR_WANT_OF("no display: the screen tests need the test window's GL context");
    }
    // No sound device: effects are recorded, not heard.
    m_environment = std::make_unique<dbtest::SavedEnvironment>();
    // SDL reads this variable when its audio starts, so it is set ahead of the other steps. The
    // saved environment puts the old value back in TearDown.
    m_environment->set("SDL_AUDIODRIVER", "dummy");
    // Paired with the pop in TearDown, so what the case autoreleases into this pool is let go
    // before the director and the caches are purged.
    sg::SGPoolManager::sharedPoolManager()->push();
    director = sg::SGDirector::sharedDirector();
    director->setContentScaleFactor(1.0f);
    director->setWinSize(windowSize());
    director->setProjection(sg::kSGDirectorProjection2D);
    // The director takes its time from m_now, which frame() alone moves on here, so a slow machine
    // does not stretch or skip an animation. The function holds this fixture and must not be asked
    // once the fixture is gone.
    director->setTimeSource([this] { return m_now; });
    director->getTouchDispatcher()->setDispatchEvents(true);

    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // The start's sheets, as the program loads them: their pages are plain
    // textures, which go to the GL as they lie on disk.
    for (const char* sheet :
         {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist", "sheets/gear_0.plist"}) {
        frames->addSpriteFramesWithFile(sheet);
    }

    // What a case before left untold is no part of this one's run.
    refusalnotices::forgetAll();
    // These are globals that outlive a case, so they are set afresh here rather than trusted to be
    // as the last case found them.
    effectsOff = false;
    musicOff = false;
    currentTrack = 0;
    // The listener is global and holds this fixture, which is why TearDown clears it first. The
    // effects pile up in m_effects in the order they were asked for.
    setSoundEffectListener([this](int effect, bool) { m_effects.push_back(effect); });

    scene = sg::SGScene::create();
    director->runWithScene(scene);
    // The scene is taken up by the main loop, not by runWithScene itself, so one frame has to pass
    // before the check below can find it running.
    frame();
    m_running = true;
    ASSERT_TRUE(scene->isRunning());
}

void ScreenTest::TearDown()
{
    // gtest calls TearDown even when SetUp skipped. A null director then means there is nothing to
    // undo.
    if (director == nullptr) {
        return;
    }
    setSoundEffectListener({});
    currentTrack = 0;
    // A pointer still resting and the open databases go while the director and its dispatchers
    // still stand.
    m_hover.reset();
    m_databases.reset();
    sg::SGPoolManager::sharedPoolManager()->pop();
    director->purgeDirector();
    sg::SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    sg::SGLabelBMFont::purgeCachedData();
    sg::SGTextureCache::purgeSharedTextureCache();
    sg::SGShaderCache::purgeSharedShaderCache();
    sg::kmGLFreeAll();
    sgaudio::SimpleAudioEngine::shutdown();
    // The variables go back after the databases are closed and the audio engine is shut down, so
    // neither ends under other settings than it ran with.
    m_environment.reset();
    director = nullptr;
}

// Depth first, the root itself included: a tagged grandchild under the first child is found before
// a second child with the same tag. Null comes back for a null root or when no node matches.
sg::SGNode* ScreenTest::findByTag(sg::SGNode* root, int tag)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (root->getTag() == tag) {
        return root;
    }
    sg::SGArray* children = root->getChildren();
    if (children == nullptr) {
        return nullptr;
    }
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (sg::SGNode* found = findByTag(static_cast<sg::SGNode*>(children->objectAtIndex(i)), tag)) {
            return found;
        }
    }
    return nullptr;
}

// Walks in the same order as findByTag, so the first entry is the node that one returns. It goes
// on below a match, so a tagged node inside another tagged node is listed too.
std::vector<sg::SGNode*> ScreenTest::findAllByTag(sg::SGNode* root, int tag)
{
    std::vector<sg::SGNode*> found;
    if (root == nullptr) {
        return found;
    }
    if (root->getTag() == tag) {
        found.push_back(root);
    }
    if (sg::SGArray* children = root->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            std::vector<sg::SGNode*> below = findAllByTag(static_cast<sg::SGNode*>(children->objectAtIndex(i)), tag);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

// The middle is taken in the node's own unscaled space, (50, 20) for a node of 100 x 40, and the
// conversion then applies the scale and place of the node and its parents. The node must not be
// null.
sg::SGPoint ScreenTest::centreOf(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    return node->convertToWorldSpace(sg::SGPoint(size.width / 2.0f, size.height / 2.0f));
}

// The pointer lives for this one click and leaves m_hover alone, so a rest begun by restAt goes on
// through it.
void ScreenTest::clickAt(sg::SGPoint point, int kind)
{
    TouchDriver pointer(kind, 1);
    pointer.click(point.x, point.y);
}

void ScreenTest::restAt(sg::SGPoint point)
{
    // The earlier rest ends first, so at most one hover pointer is down at a time. The new one
    // stays down until moveOn, another restAt or TearDown.
    moveOn();
    m_hover = std::make_unique<TouchDriver>(sg::kSGTouchKindHover, 2);
    m_hover->begin(point.x, point.y);
}

void ScreenTest::moveOn()
{
    if (m_hover) {
        m_hover->end();
        m_hover.reset();
    }
}

void ScreenTest::dragFrom(sg::SGPoint from, sg::SGPoint to)
{
    TouchDriver pointer(sg::kSGTouchKindLeft, 3);
    pointer.begin(from.x, from.y);
    const int steps = 8;
    // Even steps, the last at t = 1: a drag from x 100 to 180 moves to 110, 120 and so on up to
    // 180. No frame runs in between, so the whole drag happens at one moment of the test's clock.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        pointer.moveTo(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    pointer.end();
}

// Skips the key map and types no text; strikeKey is the way to send a key as the keyboard does. A
// wheel code fails the test here, since no player could cause it.
void ScreenTest::pressKey(int code)
{
    if (code == sg::kSGKeyWheelUp || code == sg::kSGKeyWheelDown) {
        ADD_FAILURE() << "the wheel never sends a press of " << code;
        return;
    }
    director->getKeyboardDispatcher()->dispatchKeyboardMSG(code, true);
}

void ScreenTest::releaseKey(int code)
{
    // A wheel code becomes a whole notch sent through the translator, so a test that releases such
    // a code takes the same road as a real wheel.
    if (code == sg::kSGKeyWheelUp || code == sg::kSGKeyWheelDown) {
        turnWheel(code == sg::kSGKeyWheelUp);
        return;
    }
    director->getKeyboardDispatcher()->dispatchKeyboardMSG(code, false);
}

namespace {

// The window's part of the platform layer: keys, back and typed text go to
// the director's dispatchers and the text-input dispatcher.
class DispatchingSink : public sg::SGInputSink {
public:
    void dispatchKey(int keyCode, bool pressed) override
    {
        sg::SGDirector::sharedDirector()->getKeyboardDispatcher()->dispatchKeyboardMSG(keyCode, pressed);
    }
    void dispatchBack() override
    {
        sg::SGDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(sg::kSGTypeBackClicked);
    }
    void insertText(const char* text, int length) override
    {
        sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, length);
    }
    void deleteBackward() override { sg::SGIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }
    // Capture, background, foreground and resizing have no effect through this sink, so a test
    // cannot drive them by way of it.
    void setMouseCapture(bool) override {}
    void enterBackground() override {}
    void enterForeground() override {}
    // As the program's window answers a close: the running game may hold
    // it; else what it played is committed and the director ends.
    void closeRequested() override
    {
        if (!KVRegionMap::runningGameLetsTheProgramEnd()) {
            return;
        }
        KVRegionMap::commitRunningGame();
        sg::SGDirector::sharedDirector()->end();
    }
    void windowResized(int, int) override {}
};

SDL_Event keyEvent(bool down, SDL_Keycode sym, uint16_t modifiers)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    // With no scancode given, the key map has the key symbol alone to go by. strikeKey checks its
    // key under the same condition.
    e.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    e.key.keysym.mod = modifiers;
    return e;
}

SDL_Event textEvent(const std::string& utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text field is a small fixed array, and longer text would be cut, perhaps inside a
    // character. The callers therefore send one character per event.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8.c_str());
    return e;
}

// The key that sends the virtual key on a US layout; SDLK_UNKNOWN when none
// here does.
SDL_Keycode keyFor(int virtualKey)
{
    if (virtualKey >= sg::kSGKeyA && virtualKey < sg::kSGKeyA + 26) {
        return static_cast<SDL_Keycode>(SDLK_a + (virtualKey - sg::kSGKeyA));
    }
    if (virtualKey >= sg::kSGKey0 && virtualKey < sg::kSGKey0 + 10) {
        return static_cast<SDL_Keycode>(SDLK_0 + (virtualKey - sg::kSGKey0));
    }
    if (virtualKey >= sg::kSGKeyF1 && virtualKey < sg::kSGKeyF1 + 12) {
        return static_cast<SDL_Keycode>(SDLK_F1 + (virtualKey - sg::kSGKeyF1));
    }
    // SDL numbers the keypad 1 to 9 in a row and puts 0 after 9, so 0 is left to the switch.
    // Numpad0 + 3 gives SDLK_KP_1 + 2, which is SDLK_KP_3.
    if (virtualKey > sg::kSGKeyNumpad0 && virtualKey <= sg::kSGKeyNumpad0 + 9) {
        return static_cast<SDL_Keycode>(SDLK_KP_1 + (virtualKey - sg::kSGKeyNumpad0 - 1));
    }
    switch (virtualKey) {
    case sg::kSGKeyEscape: return SDLK_ESCAPE;
    case sg::kSGKeySpace: return SDLK_SPACE;
    case sg::kSGKeyReturn: return SDLK_RETURN;
    case sg::kSGKeyTab: return SDLK_TAB;
    case sg::kSGKeyPrior: return SDLK_PAGEUP;
    case sg::kSGKeyNext: return SDLK_PAGEDOWN;
    case sg::kSGKeyLeft: return SDLK_LEFT;
    case sg::kSGKeyUp: return SDLK_UP;
    case sg::kSGKeyRight: return SDLK_RIGHT;
    case sg::kSGKeyDown: return SDLK_DOWN;
    case sg::kSGKeyNumpad0: return SDLK_KP_0;
    default: return SDLK_UNKNOWN;
    }
}

}  // namespace

// Tells whether the close really ended the director: false when the running game holds it.
bool ScreenTest::closeWindow()
{
    bool ended = false;
    sg::SGSetEndObserver([&ended] { return ended = true; });
    DispatchingSink sink;
    SGTestGLView view(SGTestGLContext::shared());
    sg::SGInputTranslator translator(view, sink, [] { return 0.0; }, [] { return static_cast<uint16_t>(KMOD_NONE); });
    // As SDL reports the close of the last window: its window event, then a
    // quit right behind it.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    translator.handleEvent(close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    translator.handleEvent(quit);
    // The observer writes to a local of this function, so it must be gone before the return.
    sg::SGSetEndObserver(nullptr);
    return ended;
}

::testing::AssertionResult ScreenTest::strikeKey(int virtualKey)
{
    const SDL_Keycode sym = keyFor(virtualKey);
    // The key found must also map back to the code asked for. Otherwise the test would strike one
    // key and the game would hear another.
    if (sym == SDLK_UNKNOWN || sg::SGKeyMap::virtualKey(sym, SDL_SCANCODE_UNKNOWN) != virtualKey) {
        return ::testing::AssertionFailure() << "no key of the keyboard sends the code " << virtualKey;
    }
    DispatchingSink sink;
    SGTestGLView view(SGTestGLContext::shared());
    sg::SGInputTranslator translator(view, sink, [] { return 0.0; }, [] { return static_cast<uint16_t>(KMOD_NONE); });
    translator.handleEvent(keyEvent(true, sym, KMOD_NONE));
    // The bound comes first because isalnum is defined only for character values, and SDL's codes
    // for keys such as F1 or the arrows lie far above them. Letters go out in lower case, as no
    // Shift is held; Return, Tab and the keypad type no text here.
    if (sym < 0x80 && std::isalnum(static_cast<int>(sym)) != 0) {
        translator.handleEvent(textEvent(std::string(1, static_cast<char>(sym))));
    } else if (sym == SDLK_SPACE) {
        translator.handleEvent(textEvent(" "));
    }
    translator.handleEvent(keyEvent(false, sym, KMOD_NONE));
    return ::testing::AssertionSuccess();
}

void ScreenTest::turnWheel(bool up)
{
    DispatchingSink sink;
    SGTestGLView view(SGTestGLContext::shared());
    sg::SGInputTranslator translator(view, sink, [] { return 0.0; }, [] { return static_cast<uint16_t>(KMOD_NONE); });
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // One notch, positive y being away from the user in SDL when the direction is normal.
    e.wheel.y = up ? 1 : -1;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    translator.handleEvent(e);
}

void ScreenTest::typeText(const std::string& text)
{
    DispatchingSink sink;
    SGTestGLView view(SGTestGLContext::shared());
    uint16_t modifiers = KMOD_NONE;
    // The translator asks for the modifiers through this reference, so the variable has to be
    // changed before the event that depends on it is handled.
    sg::SGInputTranslator translator(view, sink, [] { return 0.0; }, [&modifiers] { return modifiers; });
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        // Gathers one UTF-8 character: bytes of the form 10xxxxxx belong to the lead before them.
        // For C3 A9 the second byte masks to 0x80, so the length becomes 2 and both bytes go out
        // as one text event.
        while (lead >= 0x80 && i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const std::string character = text.substr(i, length);
        i += length;
        // Characters beyond ASCII and control characters, a line break among them, arrive as text
        // alone, with no key pressed or released.
        if (lead >= 0x80 || !std::isprint(lead)) {
            translator.handleEvent(textEvent(character));
            continue;
        }
        const bool capital = std::isupper(lead) != 0;
        const auto sym = static_cast<SDL_Keycode>(std::tolower(lead));
        // Only capitals hold Shift. "A" goes as Shift down, a down, the text "A", Shift up, a up,
        // the last without a modifier; "!" goes as its own key symbol with no Shift.
        if (capital) {
            modifiers = KMOD_LSHIFT;
            translator.handleEvent(keyEvent(true, SDLK_LSHIFT, modifiers));
        }
        translator.handleEvent(keyEvent(true, sym, modifiers));
        translator.handleEvent(textEvent(character));
        if (capital) {
            modifiers = KMOD_NONE;
            translator.handleEvent(keyEvent(false, SDLK_LSHIFT, modifiers));
        }
        translator.handleEvent(keyEvent(false, sym, modifiers));
    }
}

void ScreenTest::pressBack()
{
    director->getKeypadDispatcher()->dispatchKeypadMSG(sg::kSGTypeBackClicked);
}

// The checks read what a frame drew from the framebuffer it was drawn in
// (offscreen, or the window's back buffer), never from the hidden window as
// the X server shows it: a frame's draws are finished but the window is not
// presented, which copied it to the server at every frame.
void ScreenTest::frame()
{
    const int64_t step = m_frameMicroseconds;
    // Summed in 64 bits, as the microseconds of some 36 minutes would overflow 32. With a step of
    // 20000, 3 s 990000 becomes 4 s 10000.
    const int64_t total = static_cast<int64_t>(m_now.seconds) * 1000000 + m_now.microseconds + step;
    m_now.seconds = static_cast<int32_t>(total / 1000000);
    m_now.microseconds = static_cast<int32_t>(total % 1000000);
    // Named so that it lasts until the main loop has returned; an unnamed one would end on this
    // very line.
    const SGTestGLContext::HeldPresentation held;
    director->mainLoop();
}

// Draws the scene again at the time of the last frame, as the clock is not moved. After tick this
// is how to get a whole picture to read.
void ScreenTest::redraw()
{
    const SGTestGLContext::HeldPresentation held;
    director->mainLoop();
}

void ScreenTest::tick(float seconds)
{
    // Rounded to the nearest frame, so a quotient just under a whole number loses none. With
    // frames of 20000 microseconds, 0.5 s is 25 frames and 0.005 s is none at all.
    const int frames = static_cast<int>(seconds * 1.0e6f / static_cast<float>(m_frameMicroseconds) + 0.5f);
    // The frames that only move the clock on are visited and drawn as in
    // play, every node's draw calls made, with all but one pixel of the
    // hidden window scissored away: no check reads the window after them,
    // and filling it cost the software renderer a quarter of the screen
    // tests. A frame a check reads is drawn whole (frame, redraw,
    // drawOffscreen).
    struct Scissor {
        GLint box[4] = {};
        bool scissored = false;
        Scissor()
        {
            // The box and the switch are saved before they are changed, and the destructor puts
            // both back even if a frame throws, so later frames are not drawn into one pixel.
            glGetIntegerv(GL_SCISSOR_BOX, box);
            scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        ~Scissor()
        {
            glScissor(box[0], box[1], box[2], box[3]);
            if (!scissored) {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        // A copy would restore the scissor a second time when it ended.
        Scissor(const Scissor&) = delete;
        Scissor& operator=(const Scissor&) = delete;
    } scissor;
    for (int i = 0; i < frames; ++i) {
        frame();
    }
}

ScreenDatabases& ScreenTest::databases()
{
    // Opened on the first call and shared by the rest of the case, so what one step writes the
    // next one reads. TearDown closes them.
    if (m_databases) {
        return *m_databases;
    }
    auto databases = std::make_unique<ScreenDatabases>();
    databases->folder = dbtest::freshTestFolder("-screen").string() + "/";
    // Has to come before the openings below, so that they run with the fresh folder as the
    // writable one and not with one left from elsewhere.
    m_environment->set("SG_WRITABLE_DIR", databases->folder);

    databases->profile = std::make_unique<KV2CoreDb>();
    databases->profile->openDatabase();
    databases->data = std::make_unique<CCGDataDb>();
    databases->data->openDatabase(false);
    databases->map = std::make_unique<CCGMapDb>();
    databases->map->openDatabase(ScreenDatabases::kMapId, 1);
    databases->save = std::make_unique<CCGGameDb>();
    databases->save->openGameDatabase(ScreenDatabases::kSlot, ScreenDatabases::kMapId);
    // Kept only once all four are open. If an opening throws, the local set closes what it had,
    // and the next call starts again with a new folder.
    m_databases = std::move(databases);
    return *m_databases;
}

}  // namespace sgtest
