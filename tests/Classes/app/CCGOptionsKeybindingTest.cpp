/*
 * Drives the key-binding screen through simulated clicks and keys, then compares three views of
 * the outcome: the row's label, the Option table of the profile, and the recording host. The
 * fixture puts a fresh screen into the scene before each test. A test starts a wait with
 * startCapture, sends a key, and looks at whether the wait ended. Bindings are kept per group, 1
 * for the map and 2 for combat, so queries on stored rows name the group where it matters. An
 * action without a row shows its default key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/app/RecordingOptionsHost.h"
#include "AppScreensTest.h"
#include "app/CCGOptionsKeybinding.h"
#include "platform/SGKeyMap.h"
#include "services/KVEOptionsDelegate.h"
#include "db/coredb/KV2CoreDb.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/profile/KVEOptionModel.h"
#include "support/SGDrawOrder.h"
#include "support/SGFileFault.h"
#include "support/SGGlyphInk.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGTestFrameCapture.h"

namespace {

using RecordingHost = apptest::RecordingOptionsHost;

// The screen pointer is borrowed from the scene, and the fixture takes no reference of its own. A
// test that closes the screen has to retain it first if it reads it afterwards.
class CCGOptionsKeybindingTest : public apptest::AppScreenTest {
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the code below would go on with a scene that may not be set up.
        if (IsSkipped()) {
            return;
        }
        screen = CCGOptionsKeybinding::create(&host);
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
    }

    // Rows carry the action number plus an offset, because the menu inside a row is tagged with
    // the bare action number. The two lookups therefore never mix up the row and its button.
    sg::SGNode* row(int action) { return findByTag(screen, action + CCGOptionsKeybinding::kRowTagOffset); }
    // Presses the row's Set button, the first item of the menu tagged with the action, and checks
    // that the wait began. A failed assertion here ends this helper, not the calling test.
    void startCapture(int action)
    {
        clickNode(itemsOf(row(action)->getChildByTag(action)).at(0));
        ASSERT_TRUE(screen->isCapturing());
    }
    std::string keyLabel(int action)
    {
        return static_cast<sg::SGLabelBMFont*>(row(action)->getChildByTag(CCGOptionsKeybinding::kKeyLabelTag))
            ->getString();
    }
    // Counts the rows of Option that match an SQL condition pasted in as it stands. Passing "1" is
    // true for every row and so counts the whole table. The fallback of -1 can't be mistaken for a
    // real count.
    int storedRows(const char* where)
    {
        return databases().profile->getDb()->execScalar(
            (std::string("SELECT COUNT(*) FROM Option WHERE ") + where + ";").c_str(), -1);
    }

    ::testing::AssertionResult findDrawnCaption(const std::string& caption)
    {
        sgtest::DrawnControl found;
        return sgtest::findDrawnCaption(scene, caption, &found);
    }

    RecordingHost host;
    CCGOptionsKeybinding* screen = nullptr;
};

TEST_F(CCGOptionsKeybindingTest, KeysInUseAreRefused)
{
    EXPECT_EQ(keyLabel(6001), "Key: Space");
    startCapture(6001);
    // The first refusal leaves the wait running, so the second key is typed without pressing the
    // Set button again.
    for (const int taken : {88, 32}) {  // Missions' key, and its own
        SCOPED_TRACE(taken);
        typeKey(taken);
        EXPECT_TRUE(screen->isCapturing()) << "capturing goes on";
        // The table is empty here although Space is bound: defaults are shown without being
        // stored, and a refused key adds no row.
        EXPECT_EQ(storedRows("1"), 0);
    }
    sg::SGNode* error = screen->getCaptureOverlay()->getChildByTag(CCGOptionsKeybinding::kErrorTag);
    // The error fades, so it is sampled twice: nearly opaque after 0.3 s, and gone 1.5 s later.
    tick(0.3f);
    EXPECT_GT(static_cast<sg::SGLabelBMFont*>(error)->getOpacity(), 200) << "the error text shows";
    tick(1.5f);
    EXPECT_EQ(static_cast<sg::SGLabelBMFont*>(error)->getOpacity(), 0);
    EXPECT_EQ(keyLabel(6001), "Key: Space");
}

// While waiting, the screen is dimmed whole and the prompt, with its error
// below, stands over the dimmed rows: nothing else is drawn between them.
TEST_F(CCGOptionsKeybindingTest, TheWaitDimsTheScreenUnderItsPromptAndError)
{
    startCapture(6001);
    sg::SGNode* overlay = screen->getCaptureOverlay();
    ASSERT_TRUE(overlay->isVisible());
    const sg::SGSize size = screen->getContentSize();
    int labels = 0;
    // The overlay may hold two kinds of children: labels at fixed places, and menus at z-order 1.
    // With a height of 980 the prompt would stand at 490 and the error at 440.
    for (sg::SGNode* child : sgtest::childrenInDrawOrder(overlay)) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(child)) {
            ++labels;
            const bool isError = label->getTag() == CCGOptionsKeybinding::kErrorTag;
            EXPECT_FLOAT_EQ(label->getPositionX(), size.width / 2);
            EXPECT_FLOAT_EQ(label->getPositionY(), size.height / 2 - (isError ? 50 : 0)) << label->getString();
            continue;
        }
        auto* menu = dynamic_cast<sg::SGMenu*>(child);
        ASSERT_NE(menu, nullptr) << "only the dimming backdrop lies under the prompt";
        EXPECT_EQ(child->getZOrder(), 1);
    }
    // The loop judges just the children it finds, so this count is what catches a missing prompt
    // or error.
    EXPECT_EQ(labels, 2);
}

// The prompt stands over the rows at the screen's centre; the wait's
// backdrop dims them so that the prompt reads over them: the letters of the
// rows beside and under it keep at most a third of their brightness, and
// the prompt's own are well brighter than what is left of them.
TEST_F(CCGOptionsKeybindingTest, TheWaitDimsTheRowsUnderThePromptForItToRead)
{
    const sgtest::WindowSizeView view(director);
    const auto draw = [&] { return view.drawn([this] { redraw(); }); };
    // The brightest channel of any pixel the label's letters ink.
    const auto brightest = [](const sgtest::DrawnFrame& drawn, sg::SGLabelBMFont* label) {
        const sg::SGRect ink = sgtest::glyphInk(label);
        int most = 0;
        for (int y = static_cast<int>(ink.getMinY()); y < static_cast<int>(std::ceil(ink.getMaxY())); ++y) {
            for (int x = static_cast<int>(ink.getMinX()); x < static_cast<int>(std::ceil(ink.getMaxX())); ++x) {
                const sgtest::Pixel p = drawn.at(x, y);
                most = std::max({most, p[0], p[1], p[2]});
            }
        }
        return most;
    };
    const auto actionLabel = [&](int action) {
        return static_cast<sg::SGLabelBMFont*>(row(action)->getChildByTag(CCGOptionsKeybinding::kActionLabelTag));
    };
    // The middle column's rows over and under the prompt, and a row far
    // from it.
    const int actions[] = {6013, 6014, 6001};
    // This frame has to be drawn before the wait starts, as it is the measure that the dimmed
    // frame is compared with.
    const sgtest::DrawnFrame idle = draw();
    ASSERT_FALSE(idle.empty());
    startCapture(6001);
    const sgtest::DrawnFrame waiting = draw();
    int dimmedMost = 0;
    for (const int action : actions) {
        SCOPED_TRACE(action);
        const int before = brightest(idle, actionLabel(action));
        const int after = brightest(waiting, actionLabel(action));
        // Without this floor a row that was never drawn would pass the next check, since 0 is at
        // most a third of 0.
        ASSERT_GT(before, 150) << "the row's letters read while idle";
        // Multiplying avoids the rounding of an integer division. A row at 240 while idle may keep
        // at most 80.
        EXPECT_LE(after * 3, before) << "the row shows through the wait's backdrop at " << after << " of " << before;
        dimmedMost = std::max(dimmedMost, after);
    }
    sg::SGLabelBMFont* prompt = nullptr;
    for (sg::SGNode* child : sgtest::childrenInDrawOrder(screen->getCaptureOverlay())) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(child);
        if (label != nullptr && label->getTag() != CCGOptionsKeybinding::kErrorTag) {
            prompt = label;
        }
    }
    ASSERT_NE(prompt, nullptr);
    // The bar rises with the brightest dimmed row: if that kept 80, the prompt would have to reach
    // 2 * 80 + 60 = 220.
    EXPECT_GE(brightest(waiting, prompt), 2 * dimmedMost + 60) << "the prompt stands out of the dimmed rows";
}

TEST_F(CCGOptionsKeybindingTest, AFreeKeyIsStoredAtOnce)
{
    startCapture(6001);
    // Press and release are sent apart to show which of them ends the wait. Acting on the press
    // would leave the release to reach the screen after the wait.
    pressKey(75);
    EXPECT_TRUE(screen->isCapturing()) << "a key is taken when it is released";
    releaseKey(75);
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_FALSE(screen->getCaptureOverlay()->isVisible());
    EXPECT_EQ(keyLabel(6001), "Key: K");
    EXPECT_EQ(storedRows("optionGroup = 1 AND optionKey = 6001 AND optionValue = 75"), 1);
    // An id of -1 marks a default that has no row, so another id shows that the host now holds the
    // stored option.
    EXPECT_NE(host.getOption(6001)->getId(), -1);
    EXPECT_EQ(screen->keyForAction(6001), 75);

    // In combat a key stored for the map is refused; map defaults never stored are free.
    ASSERT_TRUE(pressIcon(screen, "btn_options_keybinder_map_normal.png")) << "the combat keys are a press away";
    ASSERT_EQ(screen->getGroup(), 2);
    EXPECT_EQ(keyLabel(6042), "Key: Custom (0)") << "Repeat Firing Orders is unbound until the player binds it";
    startCapture(6042);
    // K was stored for the map above, so combat refuses it and the wait goes on, and Q can follow
    // without another press of Set.
    typeKey(75);
    EXPECT_TRUE(screen->isCapturing());
    typeKey(81);
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(storedRows("optionGroup = 2 AND optionKey = 6042 AND optionValue = 81"), 1);
    EXPECT_EQ(host.closes, 0);
}

TEST_F(CCGOptionsKeybindingTest, BoundKeysShowTheirNames)
{
    startCapture(6001);
    typeKey(188);
    ASSERT_FALSE(screen->isCapturing());
    EXPECT_EQ(keyLabel(6001), "Key: Comma");
    // Binding the same action again replaces the comma, so the label has to change from a named
    // key to a bare code.
    startCapture(6001);
    typeKey(186);
    ASSERT_FALSE(screen->isCapturing());
    EXPECT_EQ(keyLabel(6001), "Key: Custom (186)") << "a key without a name shows its code";
}

// Escape struck while the screen waits is a key like any other: it is
// bound, and the back key that follows its release finds no wait and closes
// the screen, the binding kept.
TEST_F(CCGOptionsKeybindingTest, EscapeWhileWaitingIsBoundAndItsBackCloses)
{
    startCapture(6011);
    // Held, so that it can be read after it closed.
    screen->retain();
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(storedRows("optionGroup = 1 AND optionKey = 6011 AND optionValue = 27"), 1) << "Escape is bound";
    EXPECT_EQ(screen->keyForAction(6011), 27);
    EXPECT_EQ(host.closes, 1) << "the back key closed the screen";
    // The screen has left the scene, and the reference taken above is what keeps it readable here.
    EXPECT_EQ(screen->getParent(), nullptr);
    screen->release();
    // Cleared because the release may have destroyed the screen.
    screen = nullptr;
}

TEST_F(CCGOptionsKeybindingTest, ATapBesideTheControlsEndsTheWait)
{
    startCapture(6002);
    clickAt(sg::SGPoint(5, 5));
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_FALSE(screen->getCaptureOverlay()->isVisible());
    // The tap that ended the wait must not leave a menu selected, or the press would still count
    // as under way.
    EXPECT_EQ(screen->getSelectedMenu(), nullptr);
    clickAt(sg::SGPoint(5, 5));
    EXPECT_EQ(host.closes, 0) << "idle, the tap does nothing visible";
    startCapture(6002);
    EXPECT_TRUE(screen->isCapturing()) << "the row buttons still answer";
}

TEST_F(CCGOptionsKeybindingTest, APlayerReachesAndChangesEveryBinding)
{
    // The actions of each group, as the player finds them on its page.
    const std::vector<int> mapActions = {6001, 6044, 6002, 6003, 6004, 6005, 6006, 6007, 6010,
                                         6008, 6009, 6011, 6012, 6013, 6014, 6015, 6042, 6043,
                                         6016, 6017, 6018, 6019, 6020, 6037, 6039, 6038, 6040};
    const std::vector<int> combatActions = {6021, 6022, 6023, 6024, 6025, 6026, 6027, 6028, 6029, 6030, 6049, 6031,
                                            6032, 6033, 6045, 6046, 6047, 6048, 6034, 6043, 6035, 6036, 6042};
    // Keys no default uses: F1 to F24, the keypad, punctuation, paging and arrows.
    std::vector<int> freeKeys;
    for (int code = 112; code <= 135; ++code) {
        freeKeys.push_back(code);
    }
    for (int code = 96; code <= 111; ++code) {
        freeKeys.push_back(code);
    }
    for (int code : {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 33, 34, 35, 36, 37, 38, 39, 40}) {
        freeKeys.push_back(code);
    }
    // Shared by both groups, so combat goes on where the map stopped: the map takes entries 0 to
    // 26, ending with code 98, and combat starts at 99. Starting over would offer keys already
    // stored for the map.
    size_t next = 0;
    auto changeEvery = [&](int group, const std::vector<int>& actions) {
        ASSERT_EQ(screen->getGroup(), group);
        for (int action : actions) {
            SCOPED_TRACE(action);
            sg::SGNode* button = itemsOf(row(action)->getChildByTag(action)).at(0);
            ASSERT_TRUE(pressDrawn(button, "a Set button"));
            ASSERT_TRUE(screen->isCapturing());
            // Running out of keys throws here instead of reading past the end, should the action
            // lists outgrow the key list.
            const int code = freeKeys.at(next++);
            typeKey(code);
            ASSERT_FALSE(screen->isCapturing());
            EXPECT_EQ(storedRows(("optionGroup = " + std::to_string(group) + " AND optionKey = " +
                                  std::to_string(action) + " AND optionValue = " + std::to_string(code))
                                     .c_str()),
                      1);
        }
    };
    changeEvery(1, mapActions);
    ASSERT_TRUE(pressIcon(screen, "btn_options_keybinder_map_normal.png")) << "the combat keys are a press away";
    EXPECT_TRUE(findDrawnCaption("Combat Keybindings"));
    changeEvery(2, combatActions);
    ASSERT_TRUE(pressIcon(screen, "btn_options_keybinder_combat_normal.png")) << "and the map keys again";
    EXPECT_EQ(screen->getGroup(), 1);
    // The total shows that each binding has a single row of its own, including the two actions
    // bound in both groups.
    EXPECT_EQ(storedRows("1"), static_cast<int>(mapActions.size() + combatActions.size()));
}

TEST_F(CCGOptionsKeybindingTest, ResetForgetsOnlyTheShownGroup)
{
    startCapture(6001);
    typeKey(75);
    ASSERT_TRUE(pressIcon(screen, "btn_options_keybinder_map_normal.png"));
    startCapture(6049);
    typeKey(71);
    // One row in each group, so that the reset has something to forget and something to spare.
    ASSERT_EQ(storedRows("1"), 2);
    ASSERT_TRUE(pressIcon(screen, "btn_text_reset_normal.png"));
    EXPECT_EQ(storedRows("optionGroup = 2"), 0);
    EXPECT_EQ(storedRows("optionGroup = 1"), 1);
    // With its row gone, the action shows its default key again.
    EXPECT_EQ(keyLabel(6049), "Key: F");
    ASSERT_TRUE(pressIcon(screen, "btn_options_keybinder_combat_normal.png"));
    EXPECT_EQ(keyLabel(6001), "Key: K");
}

// The profile refuses a key as it is bound, and the Reset that follows: the
// folder takes no writes, or the write is turned away. Each is a box with
// the profile's reason, and the keys shown are those the profile holds; the
// same key bound once the profile takes writes is stored (the refused write
// ended the program).
TEST_F(CCGOptionsKeybindingTest, AKeyOrAResetTheProfileRefusesIsToldAndTheKeysShownAreTheProfiles)
{
    const std::string folder = std::filesystem::canonical(databases().folder).string();
    CppSQLite3DB* profile = databases().profile->getDb();
    using Refusal = sgtest::ArmedRefusal;
    // Each entry has a name, a function that starts the refusal and returns the one that lifts it,
    // and the reason expected in the box.
    const Refusal refusals[] = {
        sgtest::readOnlyFolderRefusal(folder),
        {"a write turned away",
         [profile]() -> std::function<void()> {
             // Binding a key inserts a row and Reset deletes rows, so both statements are blocked.
             // The triggers live in the profile itself and must be dropped for later writes to
             // succeed.
             sgtest::ownSql(*profile,
                            "CREATE TRIGGER refuse_insert BEFORE INSERT ON Option BEGIN SELECT RAISE(ABORT, "
                            "'disk I/O error'); END; CREATE TRIGGER refuse_delete BEFORE DELETE ON Option BEGIN "
                            "SELECT RAISE(ABORT, 'disk I/O error'); END;");
             return [profile] { sgtest::ownSql(*profile, "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_delete;"); };
         },
         "disk I/O error"},
    };
    const auto setButton = [this](int action) { return itemsOf(row(action)->getChildByTag(action)).at(0); };
    const auto pressContinue = [this] {
        tick(0.5f);
        return pressMatching(screen->getModalLayer(), "the box's Continue",
                             sgtest::itemWithIcon("btn_continue_normal.png"));
    };
    // A key stored first, for the reset to forget.
    ASSERT_TRUE(pressDrawn(setButton(6001), "the Set button of Map - Navigate"));
    typeKey(75);
    ASSERT_EQ(keyLabel(6001), "Key: K");
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const std::string told = std::string("the profile refused it (") + refusal.reason + ")";

        ASSERT_TRUE(pressDrawn(setButton(6002), "the Set button of Missions"));
        // Armed after the wait has begun and lifted right after the key, so that the refusal
        // covers just the write under test and the checks below read an ordinary profile.
        std::function<void()> lift = refusal.arm();
        typeKey(116);
        lift();
        // Unlike a key already in use, a key the profile refuses ends the wait.
        EXPECT_FALSE(screen->isCapturing());
        EXPECT_EQ(storedRows("optionKey = 6002"), 0);
        EXPECT_EQ(keyLabel(6002), "Key: X") << "the key the profile holds";
        EXPECT_EQ(screen->keyForAction(6002), 88);
        EXPECT_EQ(host.getOption(6002)->getId(), -1) << "the host's option is the default the profile holds";
        ASSERT_EQ(screen->getModalTag(), CCGOptionsKeybinding::kRefusedTag) << "a box tells the refusal";
        EXPECT_NE(shownBoxText(screen).find(told), std::string::npos) << shownBoxText(screen);
        ASSERT_TRUE(pressContinue());
        EXPECT_EQ(screen->getModalTag(), 0) << "Continue closed the box";

        sg::SGNode* buttons = screen->getChildByTag(CCGOptionsKeybinding::kButtonMenuTag);
        ASSERT_NE(buttons, nullptr);
        lift = refusal.arm();
        ASSERT_TRUE(pressDrawn(itemsOf(buttons).at(1), "Reset"));
        lift();
        // The refused reset leaves the K row whole, which also gives the next refusal the same
        // starting state.
        EXPECT_EQ(storedRows("optionGroup = 1 AND optionKey = 6001 AND optionValue = 75"), 1);
        EXPECT_EQ(keyLabel(6001), "Key: K") << "the keys the profile holds";
        ASSERT_EQ(screen->getModalTag(), CCGOptionsKeybinding::kRefusedTag) << "a box tells the refusal";
        EXPECT_NE(shownBoxText(screen).find(told), std::string::npos) << shownBoxText(screen);
        ASSERT_TRUE(pressContinue());
        EXPECT_EQ(screen->getModalTag(), 0);
    }
    // F5 was refused in each round above. It is accepted now, so a failed write must not leave the
    // key marked as in use.
    ASSERT_TRUE(pressDrawn(setButton(6002), "the Set button of Missions"));
    typeKey(116);
    EXPECT_EQ(storedRows("optionGroup = 1 AND optionKey = 6002 AND optionValue = 116"), 1);
    EXPECT_EQ(keyLabel(6002), "Key: F5");
}

}  // namespace
