#pragma once

// Drives game screens as a player would: a director stepped with a fixed
// frame time around a running scene (on the shared test window's GL context,
// so that the game's sheets and fonts load), pointers of the three touch
// kinds aimed at a node's centre, keys pressed and released (the wheel
// arrives as released keys 287 and 288), the back key, seconds ticked, and a
// record of the sound effects played. A writable folder of the test's own
// with a real profile, static data, galaxy map and save database is made on
// first use.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGGeometry.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "nodes/SGScene.h"
#include "platform/SGTouch.h"
#include "support/SGPressDrawn.h"
#include "support/SGTestTouchDriver.h"

namespace sg {
class SGNode;
class SGScene;
}  // namespace sg
class CCGDataDb;
class CCGGameDb;
class CCGMapDb;
class KV2CoreDb;

namespace dbtest {
class SavedEnvironment;
}

namespace sgtest {

// Points and sizes compared component by component, as floats are by
// EXPECT_FLOAT_EQ; messages stream after the macros as after any EXPECT.
::testing::AssertionResult pointsEqual(const char* aText, const char* bText, const sg::SGPoint& a,
                                       const sg::SGPoint& b);
::testing::AssertionResult sizesEqual(const char* aText, const char* bText, const sg::SGSize& a, const sg::SGSize& b);

// The first node of the tree under root, root included and depth first, that
// passes the test; null when none does.
inline sg::SGNode* findNode(sg::SGNode* root, const std::function<bool(sg::SGNode*)>& test)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (test(root)) {
        return root;
    }
    sg::SGArray* children = root->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (sg::SGNode* found = findNode(static_cast<sg::SGNode*>(children->objectAtIndex(i)), test)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace sgtest

#define EXPECT_POINT_EQ(a, b) EXPECT_PRED_FORMAT2(::sgtest::pointsEqual, a, b)
#define EXPECT_SIZE_EQ(a, b) EXPECT_PRED_FORMAT2(::sgtest::sizesEqual, a, b)

namespace sgtest {

// The name of a case run at a window of the size, as "1280x720".
inline std::string windowSizeName(const ::testing::TestParamInfo<sg::SGSize>& info)
{
    return std::to_string(static_cast<int>(info.param.width)) + "x" + std::to_string(static_cast<int>(info.param.height));
}

class TouchDriver;

// The four databases of a running career, open in a fresh writable folder.
struct ScreenDatabases {
    static constexpr int kMapId = 7;
    static constexpr int kSlot = 1;

    std::string folder;  // ends in '/'
    std::unique_ptr<KV2CoreDb> profile;
    std::unique_ptr<CCGDataDb> data;
    std::unique_ptr<CCGMapDb> map;
    std::unique_ptr<CCGGameDb> save;

    ScreenDatabases();
    ~ScreenDatabases();
};

class ScreenTest : public ::testing::Test {
protected:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    ScreenTest();
    ~ScreenTest() override;

    void SetUp() override;
    void TearDown() override;

    // The design size the director runs at; a test class may choose another.
    virtual sg::SGSize windowSize() const { return sg::SGSize(1280.0f, 720.0f); }

    // The first node of the tree below root (root included) with the tag, in
    // depth-first order; null when none.
    static sg::SGNode* findByTag(sg::SGNode* root, int tag);
    sg::SGNode* findByTag(int tag) { return findByTag(scene, tag); }
    // Every node below root with the tag.
    static std::vector<sg::SGNode*> findAllByTag(sg::SGNode* root, int tag);
    // The centre of the node's content rectangle in world (GL) coordinates.
    static sg::SGPoint centreOf(sg::SGNode* node);

    // A press and release on one spot (kind 0 left, 1 right).
    void clickAt(sg::SGPoint point, int kind = 0);
    void clickNode(sg::SGNode* node, int kind = 0) { clickAt(centreOf(node), kind); }
    // The pointer comes to rest (a hover touch begins) and stays until moveOn.
    void restAt(sg::SGPoint point);
    void restOnNode(sg::SGNode* node) { restAt(centreOf(node)); }
    void moveOn();
    // A drag with the left button from one point to another, released there.
    void dragFrom(sg::SGPoint from, sg::SGPoint to);

    // How this test presses a control where it is drawn (support/SGPressDrawn.h):
    // with the pointer's button of the kind, the test's clock stepping while
    // a table scrolls.
    PressWay pressWay(int kind = sg::kSGTouchKindLeft)
    {
        return PressWay{kind, [this] { frame(); }};
    }
    ::testing::AssertionResult pressCaption(sg::SGNode* root, const std::string& caption,
                                            int kind = sg::kSGTouchKindLeft)
    {
        return sgtest::pressCaption(root, caption, pressWay(kind));
    }
    ::testing::AssertionResult pressIcon(sg::SGNode* root, const std::string& frameName,
                                         int kind = sg::kSGTouchKindLeft)
    {
        return sgtest::pressIcon(root, frameName, pressWay(kind));
    }
    ::testing::AssertionResult pressMatching(sg::SGNode* root, const std::string& what,
                                             const std::function<bool(sg::SGNode*)>& match,
                                             int kind = sg::kSGTouchKindLeft)
    {
        return sgtest::pressMatching(root, what, match, pressWay(kind));
    }
    ::testing::AssertionResult pressDrawn(sg::SGNode* node, const std::string& what, int kind = sg::kSGTouchKindLeft)
    {
        return sgtest::pressDrawn(node, what, pressWay(kind));
    }
    ::testing::AssertionResult pressCellCaption(sg::extension::SGScrollView* table, const std::string& caption,
                                                int kind = sg::kSGTouchKindLeft)
    {
        return sgtest::pressCellCaption(table, caption, pressWay(kind));
    }
    ::testing::AssertionResult pressCellIcon(sg::extension::SGScrollView* table, const std::string& frameName,
                                             int kind = sg::kSGTouchKindLeft)
    {
        return sgtest::pressCellIcon(table, frameName, pressWay(kind));
    }

    // A key's press or release as the keyboard dispatcher takes it. The
    // engine never presses the wheel's codes: a press of 287 or 288 fails the
    // test, and their release is a notch of the wheel.
    void pressKey(int code);
    void releaseKey(int code);
    // A key struck: its press and release; the wheel's codes, which have no
    // press, are a notch.
    void typeKey(int code)
    {
        if (code != 287 && code != 288) {
            pressKey(code);
        }
        releaseKey(code);
    }
    // Text typed on the keyboard, through the platform layer as SDL delivers
    // it: each key's press, its text event and its release (a capital with
    // Shift let go before the letter, as in quick typing); characters beyond
    // ASCII come as text events alone, as from a keyboard layout or an input
    // method.
    void typeText(const std::string& text);
    // A key struck on the keyboard as a player strikes it: its press, the
    // text it types (a letter, a digit or a space) and its release, through
    // the platform layer as SDL delivers them, so that it reaches every
    // screen of the running game that listens to keys. The key is given by
    // its virtual-key code (letters, digits, F1 to F12, Escape, Space,
    // Return, Tab, Page Up, Page Down, the arrows, the numeric keypad's
    // digits); a code no key sends fails.
    ::testing::AssertionResult strikeKey(int virtualKey);
    // One notch of the mouse wheel as SDL reports it, through the platform
    // layer, which hands the game a release of 287 (up) or 288 (down).
    void wheelUp() { turnWheel(true); }
    void wheelDown() { turnWheel(false); }
    void pressBack();
    // The window's close, as SDL reports it (the window's close event and a
    // quit behind it) through the platform layer and the program answers it;
    // whether the program ended (the director's end was asked).
    bool closeWindow();

    // Director frames of a fixed length (1/60 s unless a test sets another)
    // until the seconds have passed. A test class may look at the game after
    // each frame; what it raises there leaves tick as it found the window.
    void tick(float seconds);
    virtual void frame();
    // The last frame drawn again at the same moment: nothing moves between
    // the two, so a test can compare them pixel by pixel.
    void redraw();
    void setFrameMicroseconds(int microseconds) { m_frameMicroseconds = microseconds; }

    // Sound effects played since the test began, in order.
    const std::vector<int>& playedEffects() const { return m_effects; }
    void clearPlayedEffects() { m_effects.clear(); }

    // Made on first use.
    ScreenDatabases& databases();
    // Whether they were made: a test skipped in SetUp (no display) has none
    // to tear down.
    bool hasDatabases() const { return m_databases != nullptr; }

    sg::SGDirector* director = nullptr;
    sg::SGScene* scene = nullptr;

private:
    sg::SGTimeValue m_now{100, 0};
    int m_frameMicroseconds = 16667;
    std::vector<int> m_effects;
    void turnWheel(bool up);

    std::unique_ptr<TouchDriver> m_hover;
    std::unique_ptr<ScreenDatabases> m_databases;
    std::unique_ptr<dbtest::SavedEnvironment> m_environment;
    bool m_running = false;
};

}  // namespace sgtest
