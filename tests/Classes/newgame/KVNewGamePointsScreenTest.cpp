// The attribute and skill points screens: counters and totals as the sliders
// move, Reset, the limits held also when they change under the sliders, and
// Save handing back to the customising screen.
#include <gtest/gtest.h>

#include <string>

#include "extensions/SGControlSlider.h"
#include "labels/SGLabelBMFont.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePointsScreen.h"
#include "newgame/KVNewGamePriorityList.h"
#include "rules/KVAttributeTexts.h"
#include "support/SGScreenHarness.h"
#include "DrawnLines.h"

namespace {

using Captain = KVEGameNewCharacterModel;

// The points screens are opened over this delegate, which holds the captain being made. The tests
// move sliders, press Reset or Save, and compare the labels and the counter with the values stored
// in that captain. The captain has to be set before a screen is created, and screens opened on the
// same delegate share it. Reloading templates has no effect here.
class PointsWizard : public KVNewGameDelegate {
public:
    void reloadTemplates(int) override {}
};

// Gives each test a new captain and a window of 1742 x 980: a height of 980 in the proportions of
// 1280 x 720 is 980 x 1280 / 720 = 1742.2 wide, cut to a whole number.
class KVNewGamePointsScreenTest : public sgtest::ScreenTest {
protected:
    // The design size the game gives a window of 1280 x 720 (never less
    // than 1600 x 980): the screens' footers stand inside it.
    sg::SGSize windowSize() const override { return sg::SGSize(1742, 980); }

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        // Set after the databases and before a test opens a screen, because each screen is created
        // on the wizard and shows this captain's values.
        wizard.setNewCharacter(Captain::create());
    }

    // Creates either points screen on the shared wizard, adds it to the scene and runs a frame, so
    // that its buttons can be pressed where they are drawn.
    template <class Screen>
    Screen* open()
    {
        Screen* screen = Screen::create(&wizard);
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
        return screen;
    }

    // Reset or Save, known by its icon, pressed where the screen draws it.
    static ::testing::AssertionResult press(KVNewGamePointsScreen* screen, const char* icon, const char* what)
    {
        return sgtest::pressMatching(screen, what, sgtest::itemWithIcon(icon));
    }
    // The two buttons are told apart by these icon names, so a changed icon has to be changed here
    // too.
    static constexpr const char* kReset = "btn_newgame_reset_normal.png";
    static constexpr const char* kSave = "btn_newgame_save_normal.png";

    static std::string counter(KVNewGamePointsScreen* screen) { return screen->counterText(); }

    // A missing label reads "(none)", so the comparison fails with a text instead of using a null
    // pointer.
    static std::string label(KVNewGamePointsScreen* screen, int tag)
    {
        sg::SGLabelBMFont* found = screen->labelFor(tag);
        return found != nullptr ? found->getString() : "(none)";
    }

    PointsWizard wizard;
};

TEST_F(KVNewGamePointsScreenTest, AttributesFollowTheSlidersAndReset)
{
    KVNewGameAttributes* screen = open<KVNewGameAttributes>();
    Captain* captain = wizard.getNewCharacter();
    EXPECT_EQ(counter(screen), "0/28 Attributes Assigned");
    EXPECT_EQ(label(screen, 1), "Strength 8");
    ASSERT_NE(screen->sliderFor(1), nullptr);
    EXPECT_FLOAT_EQ(screen->sliderFor(1)->getValue(), 8.0f);

    struct Case {
        int tag;
        float value;
        int stored;
        const char* label;
    };
    // Out of order and out of range values on purpose. Over the base of 8 they cost 12 - 8 = 4, 30
    // - 8 = 22, 0 and 13 - 8 = 5 points, which makes the 31 in the counter.
    const Case cases[] = {
        {1, 12.7f, 12, "Strength 12"},   // the lower whole value
        {2, 30.0f, 30, "Quickness 30"},  // the top
        {3, 3.0f, 8, "Fortitude 8"},     // never below the base
        {5, 13.0f, 13, "Charisma 13"},
    };
    for (const Case& c : cases) {
        screen->sliderFor(c.tag)->setValue(c.value);
        EXPECT_EQ(label(screen, c.tag), c.label) << c.tag;
    }
    EXPECT_EQ(captain->getAttStrength(), 12);
    EXPECT_EQ(captain->getAttQuickness(), 30);
    EXPECT_EQ(captain->getAttFortitude(), 8);
    EXPECT_EQ(counter(screen), "31/28 Attributes Assigned");  // over the points is allowed

    ASSERT_TRUE(press(screen, kReset, "Reset"));
    EXPECT_EQ(counter(screen), "0/28 Attributes Assigned");
    // All six are checked, not just those that were moved, because Reset must leave every
    // attribute at the base.
    for (int value : {captain->getAttQuickness(), captain->getAttStrength(), captain->getAttFortitude(),
                      captain->getAttWisdom(), captain->getAttCharisma(), captain->getAttResilience()}) {
        EXPECT_EQ(value, 8);
    }
}

// Each attribute is told under its slider as the crew sheet tells it, in
// whole sentences: Resilience "is used to determine" the chance to survive.
TEST_F(KVNewGamePointsScreenTest, EachAttributeIsToldUnderItsSlider)
{
    KVNewGameAttributes* screen = open<KVNewGameAttributes>();
    // This sentence is written out in full, so it pins the wording itself. The loop below takes
    // its texts from attributetext and so only checks that each one is shown.
    EXPECT_NE(newgametest::lineLabel(screen, "Resilience is the measure of your mental toughness and is used to "
                                             "determine the character's chance to survive a fatal blow and is a "
                                             "factor in maximum morale."),
              nullptr);
    // The loop relies on the attribute constants following each other without gaps from kStrength
    // to kResilience.
    for (int attribute = attributetext::kStrength; attribute <= attributetext::kResilience; ++attribute) {
        EXPECT_NE(newgametest::lineLabel(screen, attributetext::description(attribute)), nullptr) << attribute;
    }
}

TEST_F(KVNewGamePointsScreenTest, AttributeLimitsThatMoveUnderTheSlidersStillHold)
{
    KVNewGameAttributes* screen = open<KVNewGameAttributes>();
    Captain* captain = wizard.getNewCharacter();
    // The base rises to 14 while the screen is open (a swap of levels).
    captain->setPriority(Captain::kAttributes, 1);
    // The slider was built for a base of 8, where 9 would be allowed. The new base of 14 must win,
    // so the limits have to be read when the slider moves and not when the screen opens.
    screen->sliderFor(4)->setValue(9.0f);
    EXPECT_EQ(captain->getAttWisdom(), 14);
    ASSERT_TRUE(press(screen, kReset, "Reset"));
    EXPECT_EQ(captain->getAttStrength(), 14);
    // Reset goes to the base of the moment, and the points to spend follow the new priority as
    // well, 52 instead of 28.
    EXPECT_EQ(counter(screen), "0/52 Attributes Assigned");
    // The top is held too: 40 is stored as 30.
    screen->sliderFor(6)->setValue(40.0f);
    EXPECT_EQ(captain->getAttResilience(), 30);
}

TEST_F(KVNewGamePointsScreenTest, SkillsCountEverySkillAndChangeTheirWording)
{
    Captain* captain = wizard.getNewCharacter();
    captain->setPriority(Captain::kSkills, 1);
    captain->setSkPilot(2);  // a skill without an entry here
    KVNewGameSkills* screen = open<KVNewGameSkills>();
    // The 2 points come from the pilot skill, which is counted although it cannot be moved here.
    // Until a slider is moved the counter says Skill Points Assigned; from then on it says Skill
    // Bonus, and Reset does not bring the first wording back.
    EXPECT_EQ(counter(screen), "2/23 Skill Points Assigned");
    EXPECT_EQ(screen->sliderFor(7), nullptr);
    screen->sliderFor(1)->setValue(5.0f);
    EXPECT_EQ(label(screen, 1), "Pistols 5");
    EXPECT_EQ(counter(screen), "7/23 Skill Bonus");
    // Fractions are cut, so 10.9 becomes 10, and the 25 below is held at the maximum of 10. With 5
    // for Pistols and 2 for the pilot skill the counter comes to 27.
    screen->sliderFor(17)->setValue(10.9f);
    screen->sliderFor(14)->setValue(25.0f);
    EXPECT_EQ(captain->getSkExplorer(), 10);
    EXPECT_EQ(captain->getSkCommand(), 10);
    EXPECT_EQ(counter(screen), "27/23 Skill Bonus");
    ASSERT_TRUE(press(screen, kReset, "Reset"));
    EXPECT_EQ(captain->getSkLightFirearms(), 0);
    EXPECT_EQ(captain->getSkExplorer(), 0);
    // Reset clears only the skills that have a slider here, so the pilot skill keeps its 2 and the
    // counter ends at 2, not 0.
    EXPECT_EQ(captain->getSkPilot(), 2);
    EXPECT_EQ(counter(screen), "2/23 Skill Bonus");
}

TEST_F(KVNewGamePointsScreenTest, ColumnHeadingsKeepTheirRoomAboveThem)
{
    // Set before the skills screen is opened, because its introduction names the 23 points of this
    // priority.
    wizard.getNewCharacter()->setPriority(Captain::kSkills, 1);
    KVNewGameAttributes* attributes = open<KVNewGameAttributes>();
    KVNewGameSkills* skills = open<KVNewGameSkills>();
    const std::string attributesIntro =
        "At this priority, each Attribute starts at a base of 8 and you have 28 points to assign on top of that base. "
        "No Attribute may exceed the maximum of 30.";
    const std::string skillsIntro =
        "At this priority, you have 23 points to assign to permanent Skill Bonuses and no Skill Bonus may exceed the "
        "maximum of 10 during character creation. Beyond character creation, additional Skill Bonuses are rare so "
        "spend these points well.";
    const struct {
        KVNewGamePointsScreen* screen;
        std::string intro;
        const char* heading;
        float space;  // the empty space under the introduction
    } cases[] = {
        {attributes, attributesIntro, "Physical Attributes", 30},
        {attributes, attributesIntro, "Mental Attributes", 30},
        {skills, skillsIntro, "Crew Combat Skills", 10},
        {skills, skillsIntro, "Personnel and Ship Skills", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        // The gap between the counter and the introduction is measured on the same screen and used
        // as the ordinary line gap, so the check does not depend on the font. Headings must stand
        // 30 + 6 = 36 points further down than that for attributes and 10 + 6 = 16 for skills.
        const float lineGap = newgametest::roomBetween(c.screen, counter(c.screen), c.intro);
        EXPECT_FLOAT_EQ(newgametest::roomBetween(c.screen, c.intro, c.heading), lineGap + c.space + 6);
    }
}

TEST_F(KVNewGamePointsScreenTest, SaveClosesTheDetailAndRefreshesTheHost)
{
    // The list works on the same wizard as the detail it opens, so what the sliders change is
    // there for its summary line.
    KVNewGamePriorityList* host = KVNewGamePriorityList::create(&wizard);
    scene->addChild(host);
    frame();
    // The row of priority D, the attributes.
    ASSERT_TRUE(sgtest::pressMatching(host, "priority D", sgtest::itemWithIcon("btn_priority4_normal.png")));
    frame();
    ASSERT_TRUE(host->isDetailOpen());
    // The cast also checks that priority D opened the attributes and not another detail.
    auto* screen = dynamic_cast<KVNewGameAttributes*>(host->getOpenDetail());
    ASSERT_NE(screen, nullptr);
    // 20 is 12 above the base of 8, which is the 12/28 expected in the summary.
    screen->sliderFor(1)->setValue(20.0f);
    ASSERT_TRUE(press(screen, kSave, "Save"));
    frame();
    EXPECT_FALSE(host->isDetailOpen());
    // Rows count from 0, so row 3 is priority D. Its text and icon must be up to date after Save
    // without the list being opened again, and the icon is the failing one while 16 of the 28
    // points are unspent.
    EXPECT_EQ(host->rowAt(3)->summaryLine, "12/28 Attribute pts added to 8 min and 30 max");
    EXPECT_EQ(host->rowAt(3)->failIcon, "icon_ccfail_points.png");
}

}  // namespace
