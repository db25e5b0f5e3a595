// The difficulty picker driven as a player would, over a profile screen that
// keeps what it is handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/newgame/HoldingProfile.h"
#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "newgame/KVNewGameDifficulty.h"
#include "models/profile/KVNewGameDifficultyModel.h"
#include "rules/KVRules.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

namespace {

using newgametest::HoldingProfile;

// Every label text below node, depth first.
void difficultyLabelTexts(sg::SGNode* node, std::vector<std::string>& out)
{
    // A label's own text goes in before the texts of its children, so a parent is listed ahead of
    // what it holds. The cast yields null for nodes of other types, which are still searched
    // below.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        out.push_back(label->getString());
    }
    // A node without children may hand back null rather than an empty array, so the loop tests the
    // pointer before it asks for a count.
    sg::SGArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        difficultyLabelTexts(static_cast<sg::SGNode*>(children->objectAtIndex(i)), out);
    }
}

// The fixture's profile is both the delegate the picker reports to and the log the tests read. The
// helpers read the nodes on screen, so they check what the player would see rather than the
// picker's own fields.
class KVNewGameDifficultyTest : public sgtest::ScreenTest {
protected:
    // Tall enough for all eight rows at once.
    sg::SGSize windowSize() const override { return sg::SGSize(1920.0f, 1080.0f); }

    // Puts a preset into the profile first, then builds the panel from the model the profile
    // holds, so picker and profile start on the same level. Level 0 is the custom one and opens
    // the editor; the presets open a summary.
    KVNewGameDifficulty* openPicker(int level)
    {
        KVNewGameDifficultyModel* model = difficultyPreset(level);
        setDifficultyWorkingPercents(model);
        profile.setDifficultyModel(model);
        KVNewGameDifficulty* picker = KVNewGameDifficulty::create();
        // A fatal ASSERT can only stand in a function returning void, so this helper, which
        // returns the picker, has to use EXPECT.
        EXPECT_NE(picker, nullptr);
        picker->setProfileDelegate(&profile);
        // The level is read back from the profile instead of taken from the argument, so the panel
        // follows the stored model.
        picker->buildDifficultyPanel(profile.getDifficultyModel()->getDifficult());
        scene->addChild(picker, 100);
        frame();
        return picker;
    }

    void touchRow(KVNewGameDifficulty* picker, int level)
    {
        // A level is also its row's index. A failed ASSERT leaves only this helper, and the
        // calling test goes on to its own checks.
        ASSERT_TRUE(sgtest::pressRow(picker->getDifficultyTable(), level, pressWay()));
        frame();
    }

    // The rows whose highlight shows.
    std::vector<int> highlightedRows(KVNewGameDifficulty* picker)
    {
        // The result is a list rather than one index, so two highlighted rows, or none, show up as
        // a failure.
        std::vector<int> rows;
        for (int level = 0; level < KVNewGameDifficulty::kLevelCount; ++level) {
            sg::extension::SGTableViewCell* cell =
                picker->getDifficultyTable()->cellAtIndex(static_cast<unsigned int>(level));
            // The table may have no cell for a row that is out of view, and such a row is passed
            // over. The answer covers the whole list only when the window shows every row.
            if (cell != nullptr && cell->getChildByTag(KVNewGameDifficultyCell::kHighlightTag)->isVisible()) {
                rows.push_back(level);
            }
        }
        return rows;
    }

    // The texts of the panel, in the order of its stack.
    std::vector<std::string> panelTexts(KVNewGameDifficulty* picker)
    {
        std::vector<std::string> texts;
        auto* layout = static_cast<KVELinearLayer*>(picker->getPanelLayout());
        sg::SGArray* nodes = layout->getNodes();
        for (unsigned int i = 0; i < nodes->count(); ++i) {
            difficultyLabelTexts(static_cast<sg::SGNode*>(nodes->objectAtIndex(i)), texts);
        }
        return texts;
    }

    // The value labels of the eight steppers, in panel order.
    std::vector<std::string> stepperValues(KVNewGameDifficulty* picker)
    {
        // A preset's panel has no node with the value tag, so the list stays empty there. The
        // tests use this to tell a summary from the editor.
        std::vector<std::string> values;
        auto* layout = static_cast<KVELinearLayer*>(picker->getPanelLayout());
        sg::SGArray* nodes = layout->getNodes();
        for (unsigned int i = 0; i < nodes->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(nodes->objectAtIndex(i));
            for (sg::SGNode* found : findAllByTag(node, KVNewGameDifficulty::kStepperValueTag)) {
                values.push_back(static_cast<sg::SGLabelBMFont*>(found)->getString());
            }
        }
        return values;
    }

    // The editor's steppers, in panel order: 0 death mode, 1 death save, 2
    // ship boost, 3 crew boost, 4 enemy levels, 5 risks, 6 XP boost, 7
    // profit boost.
    std::vector<sg::SGNode*> steppers(KVNewGameDifficulty* picker)
    {
        // A stack node counts as a stepper when a value label lies within it, which leaves out
        // headings and buttons. With one value label to a stepper, index 2 here is the same
        // stepper as index 2 in stepperValues.
        std::vector<sg::SGNode*> found;
        auto* layout = static_cast<KVELinearLayer*>(picker->getPanelLayout());
        for (unsigned int i = 0; i < layout->getNodes()->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(layout->getNodes()->objectAtIndex(i));
            if (findByTag(node, KVNewGameDifficulty::kStepperValueTag) != nullptr) {
                found.push_back(node);
            }
        }
        return found;
    }
    // A stepper's plus or minus, pressed where the panel draws it.
    ::testing::AssertionResult step(KVNewGameDifficulty* picker, size_t stepper, bool up)
    {
        // The steppers are looked up again for each press, so no node pointer is carried over from
        // a panel that an earlier press may have changed.
        const std::vector<sg::SGNode*> shown = steppers(picker);
        // An index past the end becomes a readable failure instead of a read outside the vector.
        // With no editor open, even stepper 0 ends here.
        if (stepper >= shown.size()) {
            return ::testing::AssertionFailure() << "no stepper " << stepper << " of " << shown.size();
        }
        // The button is chosen by its icon, not by its place in the menu, so the helper does not
        // depend on whether plus or minus comes first.
        return pressMatching(shown[stepper], up ? "a stepper's plus" : "a stepper's minus",
                             sgtest::itemWithIcon(up ? "btn_options_plus_normal.png" : "btn_options_minus_normal.png"));
    }
    // The panel's Customize or Select, pressed where drawn.
    ::testing::AssertionResult pressPanelButton(KVNewGameDifficulty* picker, int menuTag, const char* what)
    {
        // The tag is on the menu, while the thing to press is its first child. An absent or empty
        // menu gives a null item, which is passed on to pressDrawn.
        sg::SGNode* menu = findByTag(picker, menuTag);
        auto* item = menu != nullptr && menu->getChildrenCount() > 0
                         ? static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0))
                         : nullptr;
        return pressDrawn(item, what);
    }

    static bool contains(const std::vector<std::string>& texts, const std::string& text)
    {
        // Whole texts are compared, so "Normal" has to be a label of its own and is not found
        // inside a longer sentence.
        for (const std::string& t : texts) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }

    HoldingProfile profile;
};

TEST_F(KVNewGameDifficultyTest, OpensOnTheProfilesLevelWithItsSummary)
{
    KVNewGameDifficulty* picker = openPicker(2);
    EXPECT_EQ(picker->getSelectedLevel(), 2);
    // The braces make a list with the single element 2, not a vector of two zeros as parentheses
    // would.
    EXPECT_EQ(highlightedRows(picker), std::vector<int>{2});
    const std::vector<std::string> texts = panelTexts(picker);
    // Only the presence of each line is checked, not its place in the panel, so the summary can be
    // reordered without failing here.
    for (const char* expected : {"Normal", "\"Live to tell about it\"", "Death Rules", "Up to 4 Save Slots",
                                 "Enemies at 80%", "Risks at 90%", "+20% Combat Boost (Ship and Crew)",
                                 "+25% Bonus XP", "+20% Bonus Profits"}) {
        EXPECT_TRUE(contains(texts, expected)) << expected;
    }
    EXPECT_TRUE(contains(texts, difficultyDeathRuleText(2)));
    EXPECT_TRUE(profile.calls.empty()) << "opening chooses nothing";
    EXPECT_NE(findByTag(picker, KVNewGameDifficulty::kCustomizeMenuTag), nullptr);
    EXPECT_NE(findByTag(picker, KVNewGameDifficulty::kSelectMenuTag), nullptr);
    EXPECT_TRUE(stepperValues(picker).empty()) << "a preset shows no editor";

    // Each row names its level.
    for (int level = 0; level < KVNewGameDifficulty::kLevelCount; ++level) {
        sg::extension::SGTableViewCell* cell =
            picker->getDifficultyTable()->cellAtIndex(static_cast<unsigned int>(level));
        // Every row needs a cell here, since the lambda below reads through the pointer. The
        // fixture's tall window is what brings all eight into view.
        ASSERT_NE(cell, nullptr);
        auto text = [&](int tag) { return std::string(static_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))->getString()); };
        EXPECT_EQ(text(KVNewGameDifficultyCell::kNameTag), difficultyName(level));
        EXPECT_EQ(text(KVNewGameDifficultyCell::kTaglineTag), difficultyTagline(level));
        auto* tagline = static_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameDifficultyCell::kTaglineTag));
        EXPECT_FLOAT_EQ(tagline->getWidth(), picker->getDifficultyTable()->getViewSize().width)
            << "the tagline wraps at the row's width";
    }
}

TEST_F(KVNewGameDifficultyTest, AFirstTouchChoosesAtOnceAndASecondConfirms)
{
    KVNewGameDifficulty* picker = openPicker(2);
    // Emptying the record first means the exact comparison below sees only the sound played by the
    // touch.
    clearPlayedEffects();
    touchRow(picker, 6);
    // The first touch on another row already reports the level, but there is no "close" yet, so
    // the screen stays open for a second thought.
    EXPECT_EQ(profile.calls, std::vector<std::string>{"difficulty 6"});
    EXPECT_EQ(picker->getSelectedLevel(), 6);
    EXPECT_EQ(highlightedRows(picker), std::vector<int>{6});
    EXPECT_EQ(playedEffects(), std::vector<int>{20});
    EXPECT_EQ(profile.getDifficultyModel()->getLvlPercent(), 120) << "the model comes with its percentages";
    EXPECT_TRUE(contains(panelTexts(picker), "Brutal"));

    touchRow(picker, 6);
    // The log is cumulative: the second touch added the last two entries. It reports the level
    // once more and only then closes.
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"difficulty 6", "difficulty 6", "close"}));
    EXPECT_EQ(playedEffects().back(), 1);
}

TEST_F(KVNewGameDifficultyTest, CustomisingStartsFromThePresetAndStepsTheProfilesModel)
{
    KVNewGameDifficulty* picker = openPicker(1);
    ASSERT_TRUE(pressPanelButton(picker, KVNewGameDifficulty::kCustomizeMenuTag, "Customize"));
    frame();
    // Fetched after the press, so this is the model the profile holds for the custom level. The
    // checks below read through the same pointer, which shows that a stepper changes that object
    // in place.
    KVNewGameDifficultyModel* model = profile.getDifficultyModel();
    EXPECT_EQ(profile.calls, std::vector<std::string>{"difficulty 0"});
    EXPECT_EQ(model->getDifficult(), 0);
    EXPECT_EQ(picker->getSelectedLevel(), 0);
    EXPECT_EQ(highlightedRows(picker), std::vector<int>{0});
    // Customize is gone once the editor is open, because the level is then already the custom one.
    EXPECT_EQ(findByTag(picker, KVNewGameDifficulty::kCustomizeMenuTag), nullptr);
    EXPECT_EQ(stepperValues(picker), (std::vector<std::string>{"Crew Permadeath", "80% + Resilience", "25%", "25%",
                                                               "60%", "80%", "40%", "25%"}));

    // The Ship Boost stepper's plus button, scrolled to, then pressed.
    ASSERT_EQ(steppers(picker).size(), 8u);
    sgtest::scrollIntoView(steppers(picker)[2], pressWay());
    // Taken after the scroll and before the press, so a later difference can come only from the
    // press, for instance from a panel that jumps back to its top.
    const float offset = picker->getScrollView()->getContentOffset().y;
    ASSERT_TRUE(step(picker, 2, true));
    frame();
    // Ship Boost shows how far the combat scale lies below 1. The opening 25% is a scale of 0.75;
    // one plus takes off 0.1, giving 0.65, shown as 35%. A larger boost therefore means a smaller
    // scale.
    EXPECT_DOUBLE_EQ(model->getCombatScale(), 0.65);
    EXPECT_EQ(stepperValues(picker)[2], "35%");
    EXPECT_FLOAT_EQ(picker->getScrollView()->getContentOffset().y, offset) << "the panel keeps its place";
    // Five rounds are enough to run into the ends. Ship Boost goes from 35% to 45%, and the next
    // step would be 55% but stops at 50%. The death mode already stands at its lowest choice, so
    // minus leaves it at Crew Permadeath.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(step(picker, 2, true));
        ASSERT_TRUE(step(picker, 0, false));
        ASSERT_TRUE(step(picker, 6, true));
    }
    frame();
    EXPECT_EQ(stepperValues(picker), (std::vector<std::string>{"Crew Permadeath", "80% + Resilience", "50%", "25%",
                                                               "60%", "80%", "80%", "25%"}));

    // Select keeps the edited settings.
    ASSERT_TRUE(pressPanelButton(picker, KVNewGameDifficulty::kSelectMenuTag, "Select"));
    EXPECT_EQ(profile.calls.back(), "close");
    // The boosts run in opposite directions in the model: 50% Ship Boost is a scale of 1 - 0.5 =
    // 0.5, while 80% XP Boost is 1 + 0.8 = 1.8.
    EXPECT_DOUBLE_EQ(profile.getDifficultyModel()->getCombatScale(), 0.5);
    EXPECT_DOUBLE_EQ(profile.getDifficultyModel()->getXpScale(), 1.8);
}

// The item at the position of the first menu below node.
sg::SGMenuItem* difficultyMenuItem(sg::SGNode* node, unsigned int position)
{
    // The first menu met ends the search, even if others follow. The position is not checked
    // against the menu's size, so the caller must know how many items it has.
    if (auto* menu = dynamic_cast<sg::SGMenu*>(node)) {
        return static_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(position));
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        // Null from one branch means only that no menu lies there, and the loop moves on to the
        // next child.
        if (sg::SGMenuItem* item = difficultyMenuItem(static_cast<sg::SGNode*>(children->objectAtIndex(i)), position)) {
            return item;
        }
    }
    return nullptr;
}

TEST_F(KVNewGameDifficultyTest, ThePanelsButtonsReachTheirOperations)
{
    KVNewGameDifficulty* picker = openPicker(5);
    sg::SGMenuItem* customize = difficultyMenuItem(findByTag(picker, KVNewGameDifficulty::kCustomizeMenuTag), 0);
    ASSERT_NE(customize, nullptr);
    ASSERT_TRUE(pressDrawn(customize, "Customize"));
    frame();
    // The rest of the test needs the editor's steppers, so it stops here if Customize did not
    // switch to the custom level.
    ASSERT_EQ(picker->getSelectedLevel(), 0);
    EXPECT_DOUBLE_EQ(profile.getDifficultyModel()->getLvlScale(), 1.1) << "Hard's values";

    // The third stepper is Ship Boost: minus, then plus.
    std::vector<sg::SGNode*> steppers;
    // Within this test the name steppers is the local vector and hides the fixture's method. It is
    // filled before the press and used for that one press only.
    auto* layout = static_cast<KVELinearLayer*>(picker->getPanelLayout());
    for (unsigned int i = 0; i < layout->getNodes()->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(layout->getNodes()->objectAtIndex(i));
        if (findByTag(node, KVNewGameDifficulty::kStepperValueTag) != nullptr) {
            steppers.push_back(node);
        }
    }
    ASSERT_EQ(steppers.size(), 8u);
    // Position 1 in a stepper's menu is its minus, so this test also pins the order of the two
    // buttons, which the search by icon leaves open.
    ASSERT_TRUE(pressDrawn(difficultyMenuItem(steppers[2], 1), "Ship Boost's minus"));
    frame();
    EXPECT_EQ(stepperValues(picker)[2], "20%");
    EXPECT_DOUBLE_EQ(profile.getDifficultyModel()->getCombatScale(), 0.8);

    sg::SGMenuItem* select = difficultyMenuItem(findByTag(picker, KVNewGameDifficulty::kSelectMenuTag), 0);
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(pressDrawn(select, "Select"));
    // Select adds "close" alone. A second "difficulty 0" before it would load the preset again and
    // lose the 0.8 just set.
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"difficulty 0", "close"}));
}

TEST_F(KVNewGameDifficultyTest, TouchingTheHighlightedCustomRowReplacesTheEditedValues)
{
    KVNewGameDifficulty* picker = openPicker(0);
    ASSERT_TRUE(step(picker, 5, false));
    // The step changes the model at once, from 1.0 to 0.9, without any entry in the profile's log.
    EXPECT_DOUBLE_EQ(profile.getDifficultyModel()->getHostileIndex(), 0.9);
    // Row 0 is already highlighted, so one touch counts as the confirming one. It reports level 0
    // before closing, and that report brings back the custom preset's 1.0 in place of the edited
    // 0.9.
    touchRow(picker, 0);
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"difficulty 0", "close"}));
    EXPECT_DOUBLE_EQ(profile.getDifficultyModel()->getHostileIndex(), 1.0);
}

TEST_F(KVNewGameDifficultyTest, TheEditorOpensWithinItsRangesOnAStrayModel)
{
    // The model is made by hand, since openPicker would fill it from a preset with values that are
    // in range.
    KVNewGameDifficultyModel* stray = KVNewGameDifficultyModel::create();
    // Unlimited, a scale of 0.1 would read as a 90% boost, and 1.7 below as -70%. The editor shows
    // them as 50% and 0%, the two ends of the range.
    stray->setCombatScale(0.1);
    stray->setCrewCombatScale(1.7);
    stray->setLvlScale(1.0);
    stray->setHostileIndex(1.0);
    stray->setDefeatMode(9);
    stray->setBaseDeathChance(250);
    profile.setDifficultyModel(stray);
    KVNewGameDifficulty* picker = KVNewGameDifficulty::create();
    picker->setProfileDelegate(&profile);
    picker->buildDifficultyPanel(0);
    scene->addChild(picker, 100);
    frame();
    EXPECT_EQ(stepperValues(picker), (std::vector<std::string>{"Captain Permadeath", "100% + Resilience", "50%",
                                                               "0%", "100%", "100%", "0%", "0%"}));
    // The step starts from the limited 50%, not from the stored 90%. Had only the text been
    // limited, one minus would lead to 80%, which would still read 50%.
    ASSERT_TRUE(step(picker, 2, false));
    EXPECT_EQ(stepperValues(picker)[2], "40%");
}

// A window too short for the whole list.
class KVNewGameDifficultyShortTest : public KVNewGameDifficultyTest {
protected:
    // Only the window size differs; the profile and helpers are inherited. Helpers that look at
    // cells may now miss rows out of view.
    sg::SGSize windowSize() const override { return sg::SGSize(1280.0f, 720.0f); }
};

TEST_F(KVNewGameDifficultyShortTest, TheWheelPagesTheListWithinItsEnds)
{
    KVNewGameDifficulty* picker = openPicker(3);
    sg::extension::SGTableView* table = picker->getDifficultyTable();
    // Eight rows of 80 in a view 460 high: the first row at the top is offset -180.
    ASSERT_FLOAT_EQ(table->getViewSize().height, 460);
    // The offset is the view's height less the list's: 460 - 8 * 80 = -180. Scrolling down raises
    // it until it reaches 0, with the last row at the bottom.
    EXPECT_EQ(picker->getListTopOffset(), -180);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -180);
    struct Step {
        int key;
        // The offset expected after the key, not the distance moved.
        float offset;
    };
    // Each key is sent twice: the first reaches an end, since only 180 remain to scroll, and the
    // second must stay there instead of running past it.
    const Step steps[] = {{288, 0}, {288, 0}, {287, -180}, {287, -180}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        releaseKey(step.key);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, step.offset);
    }
}

}  // namespace
