#include <gtest/gtest.h>

#include "Classes/app/RecordingOptionsHost.h"
#include "AppScreensTest.h"
#include "app/CCGOptionsKeybinding.h"
#include "services/KVEOptionsDelegate.h"
#include "db/coredb/KV2CoreDb.h"
#include "labels/SGLabelBMFont.h"
#include "models/profile/KVEOptionModel.h"

namespace {

using RecordingHost = apptest::RecordingOptionsHost;

class CCGOptionsKeybindingTest : public apptest::AppScreenTest {
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        screen = CCGOptionsKeybinding::create(&host);
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
    }

    sg::SGNode* row(int action) { return findByTag(screen, action + CCGOptionsKeybinding::kRowTagOffset); }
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
    int storedRows(const char* where)
    {
        return databases().profile->getDb()->execScalar(
            (std::string("SELECT COUNT(*) FROM Option WHERE ") + where + ";").c_str(), -1);
    }

    RecordingHost host;
    CCGOptionsKeybinding* screen = nullptr;
};

TEST_F(CCGOptionsKeybindingTest, KeysInUseAreRefused)
{
    EXPECT_EQ(keyLabel(6001), "Key: Space");
    startCapture(6001);
    for (const int taken : {88, 32}) {  // Missions' key, and its own
        SCOPED_TRACE(taken);
        typeKey(taken);
        EXPECT_TRUE(screen->isCapturing()) << "capturing goes on";
        EXPECT_EQ(storedRows("1"), 0);
    }
    sg::SGNode* error = screen->getCaptureOverlay()->getChildByTag(CCGOptionsKeybinding::kErrorTag);
    tick(0.3f);
    EXPECT_GT(static_cast<sg::SGLabelBMFont*>(error)->getOpacity(), 200) << "the error text shows";
    tick(1.5f);
    EXPECT_EQ(static_cast<sg::SGLabelBMFont*>(error)->getOpacity(), 0);
    EXPECT_EQ(keyLabel(6001), "Key: Space");
}

TEST_F(CCGOptionsKeybindingTest, AFreeKeyIsStoredAtOnce)
{
    startCapture(6001);
    pressKey(75);
    EXPECT_TRUE(screen->isCapturing()) << "a key is taken when it is released";
    releaseKey(75);
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_FALSE(screen->getCaptureOverlay()->isVisible());
    EXPECT_EQ(keyLabel(6001), "Key: K");
    EXPECT_EQ(storedRows("optionGroup = 1 AND optionKey = 6001 AND optionValue = 75"), 1);
    EXPECT_NE(host.getOption(6001)->getId(), -1);
    EXPECT_EQ(screen->keyForAction(6001), 75);

    // In combat a key stored for the map is refused; map defaults never stored are free.
    screen->switchGroup(nullptr);
    ASSERT_EQ(screen->getGroup(), 2);
    EXPECT_EQ(keyLabel(6042), "Key: D") << "Repeat Firing Orders has its default";
    startCapture(6042);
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
    startCapture(6001);
    typeKey(186);
    ASSERT_FALSE(screen->isCapturing());
    EXPECT_EQ(keyLabel(6001), "Key: Custom (186)") << "a key without a name shows its code";
}

TEST_F(CCGOptionsKeybindingTest, EscapeWhileCapturingCancels)
{
    startCapture(6011);
    typeKey(27);
    pressBack();  // Escape's back-key call follows its key-up
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(storedRows("optionValue = 27"), 0) << "Escape is never bound";
    EXPECT_EQ(keyLabel(6011), "Key: S");
    EXPECT_NE(screen->getParent(), nullptr) << "the screen stays";
    EXPECT_EQ(host.closes, 0);

    pressBack();
    EXPECT_EQ(host.closes, 1) << "the next back key closes";
}

TEST_F(CCGOptionsKeybindingTest, ATapBesideTheControlsEndsTheWait)
{
    startCapture(6002);
    clickAt(sg::SGPoint(5, 5));
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_FALSE(screen->getCaptureOverlay()->isVisible());
    EXPECT_EQ(screen->getSelectedMenu(), nullptr);
    clickAt(sg::SGPoint(5, 5));
    EXPECT_EQ(host.closes, 0) << "idle, the tap does nothing visible";
    startCapture(6002);
    EXPECT_TRUE(screen->isCapturing()) << "the row buttons still answer";
}

TEST_F(CCGOptionsKeybindingTest, ResetForgetsOnlyTheShownGroup)
{
    startCapture(6001);
    typeKey(75);
    screen->switchGroup(nullptr);
    startCapture(6049);
    typeKey(71);
    ASSERT_EQ(storedRows("1"), 2);
    screen->resetToDefaults(nullptr);
    EXPECT_EQ(storedRows("optionGroup = 2"), 0);
    EXPECT_EQ(storedRows("optionGroup = 1"), 1);
    EXPECT_EQ(keyLabel(6049), "Key: F");
    screen->switchGroup(nullptr);
    EXPECT_EQ(keyLabel(6001), "Key: K");
}

}  // namespace
