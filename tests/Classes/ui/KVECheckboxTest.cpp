/*
 * Builds checkboxes on a live screen and clicks or hovers them as a player would. Each box has a
 * checked and an unchecked menu with one button each, of which the one for the drawn state is
 * visible; a click flips the state, swaps the menus and calls the listener if there is one. The
 * tests keep the flag, the drawn button and the texts apart, because setChecked changes only the
 * first of them.
 */
#include <gtest/gtest.h>

#include "actions/SGCallFunc.h"
#include "base/SGArray.h"
#include "base/SGString.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "support/SGScreenHarness.h"
#include "ui/KVECheckbox.h"
#include "ui/KVHover.h"

#include "UiTestScreens.h"

using sg::SGPoint;

namespace {

// It has to derive from sg::SGObject, since the callback is a member pointer cast to the base
// class's type.
struct Listener : sg::SGObject {
    int calls = 0;
    void changed() { ++calls; }
};

class KVECheckboxTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested again
        // before the scene is used.
        if (IsSkipped()) {
            return;
        }
        screen = uitest::RecordingScreen::create();
        scene->addChild(screen);
    }

    KVECheckbox* build(bool checked, bool showingText, bool withListener)
    {
        KVECheckbox* box = KVECheckbox::create();
        box->setTitleFont("fonts/font_kv2_table4_title.fnt");
        box->setTextFont("fonts/kv2_body_small_white.fnt");
        box->setWidth(300);
        box->setButtonName("btn_option");
        sg::SGArray* texts = sg::SGArray::create();
        // The order matters: title and text of the checked state, then title and text of the
        // unchecked one.
        for (const char* text : {"On title", "On text", "Off title", "Off text"}) {
            texts->addObject(sg::SGString::create(text));
        }
        box->setTexts(texts);
        box->setShowingText(showingText);
        box->setCheckedHover(KVHover::create(0, "On title", "On text", "", ""));
        box->setUncheckedHover(KVHover::create(0, "Off title", "Off text", "", ""));
        if (withListener) {
            box->setListener(sg::SGCallFunc::create(&listener, static_cast<sg::SEL_CallFunc>(&Listener::changed)));
        }
        box->setPosition(SGPoint(200, 300));
        screen->addChild(box);
        // The labels and menus are made here from the values set above, so those have to be set
        // first. The call returns the state the box was built with.
        EXPECT_EQ(box->buildCheckbox(checked, screen), checked);
        return box;
    }

    // The visible state button.
    static sg::SGNode* button(KVECheckbox* box)
    {
        // The choice follows the flag and not what is drawn, so after setChecked this would give
        // the hidden button.
        sg::SGNode* menu = box->isChecked() ? box->getCheckedMenu() : box->getUncheckedMenu();
        return static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
    }

    uitest::RecordingScreen* screen = nullptr;
    Listener listener;
};

TEST_F(KVECheckboxTest, AClickFlipsTheStateShowsItsButtonAndTellsTheListener)
{
    KVECheckbox* box = build(false, false, true);
    EXPECT_TRUE(box->getUncheckedMenu()->isVisible());
    EXPECT_FALSE(box->getCheckedMenu()->isVisible());
    EXPECT_STREQ(box->getTitleLabel()->getString(), "Off title");
    EXPECT_EQ(box->getContentSize().height, 64);

    clickNode(button(box));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getCheckedMenu()->isVisible());
    EXPECT_FALSE(box->getUncheckedMenu()->isVisible());
    EXPECT_EQ(listener.calls, 1);
    EXPECT_STREQ(box->getTitleLabel()->getString(), "Off title") << "the title stays as built";

    clickNode(button(box));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(listener.calls, 2);
}

TEST_F(KVECheckboxTest, SetCheckedChangesTheFlagOnly)
{
    KVECheckbox* box = build(false, true, false);
    ASSERT_NE(box->getTextLabel(), nullptr);
    EXPECT_STREQ(box->getTextLabel()->getString(), "Off text");
    // The flag now says checked while the unchecked button is still drawn.
    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getUncheckedMenu()->isVisible()) << "the button drawn stays";
    EXPECT_FALSE(box->getCheckedMenu()->isVisible());
    EXPECT_STREQ(box->getTitleLabel()->getString(), "Off title");
    EXPECT_STREQ(box->getTextLabel()->getString(), "Off text");
    // The button a player sees is the unchecked one.
    clickNode(static_cast<sg::SGNode*>(box->getUncheckedMenu()->getChildren()->objectAtIndex(0)));
    // The click flips the flag from true to false, so flag and drawn button agree again.
    EXPECT_FALSE(box->isChecked()) << "the next click unchecks it";
    EXPECT_TRUE(box->getUncheckedMenu()->isVisible());
    EXPECT_FALSE(box->getCheckedMenu()->isVisible());
}

TEST_F(KVECheckboxTest, HoversOnlyWithoutTheDescriptionLine)
{
    KVECheckbox* plain = build(true, false, false);
    auto* item = static_cast<sg::SGMenuItemSprite*>(button(plain));
    EXPECT_TRUE(item->hasHover());
    restOnNode(item);
    EXPECT_TRUE(plain->getCheckedHover()->isVisible());
    // The pointer is moved off before the second box is built at the same position.
    moveOn();

    KVECheckbox* described = build(true, true, false);
    // A box that shows its description line has no hover on either button, whichever state is
    // visible.
    EXPECT_FALSE(static_cast<sg::SGMenuItemSprite*>(button(described))->hasHover());
    EXPECT_FALSE(static_cast<sg::SGMenuItemSprite*>(
                     described->getUncheckedMenu()->getChildren()->objectAtIndex(0))->hasHover());
}

TEST_F(KVECheckboxTest, OptionCheckboxFactoryRepeatsCheckedTextsWhenEmpty)
{
    // The box is built unchecked with empty unchecked texts, so finding "Music" in the title and
    // "Plays the music" in the unchecked hover shows that the checked texts were taken in their
    // place.
    KVECheckbox* box = screen->createOptionCheckbox("Music", "Plays the music", "", "", false, screen);
    EXPECT_EQ(box->getWidth(), 300);
    EXPECT_EQ(box->getButtonName(), "btn_option");
    EXPECT_STREQ(box->getTitleLabel()->getString(), "Music");
    EXPECT_EQ(static_cast<KVHover*>(box->getUncheckedHover())->getBody(), "Plays the music");
    EXPECT_FALSE(box->isShowingText());
}

}  // namespace
