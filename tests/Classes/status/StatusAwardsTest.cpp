/*
 * Drives the Ship Status awards tab through real key and icon presses and checks its rows against
 * the save, the profile and the goal texts. The screen tests go through openAwards, which walks
 * from the map to the Ship Status, its log and then the awards tab, and keeps the Ship Status in a
 * field so that a test can tell whether Back or Escape returned to that same scene. Rows come from
 * award records put in the save beforehand, while unlock flags come from the profile. The text
 * tests need no screen and call the rule and line functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatusScreenFixture.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "labels/SGLabelBMFont.h"
#include "base/SGInteger.h"
#include "menus/SGMenuItemSprite.h"
#include "platform/SGKeyMap.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "sprites/SGSprite.h"
#include "rules/KVAwardGoalTexts.h"
#include "rules/KVAwardTexts.h"
#include "rules/KVMoneyTexts.h"
#include "status/KVStatusAwardList.h"
#include "status/KVStatusCaptainsLog.h"

namespace statustest {
namespace {

// Screen tests call openAwards first, since the status field is null until then. Award rows a test
// wants listed go into the save before the list is loaded.
class StatusAwardsTest : public StatusScreenTest {
protected:
    // The game's own window, where the Ship Status's tabs stand clear of the
    // HUD's trays.
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
    // The type is not checked against the known range, which lets a test store one the game has no
    // award for, such as 200.
    void award(int type, int turn)
    {
        exec("INSERT INTO CharacterAward (award_type_id, turnCreated) VALUES (" + std::to_string(type) + ", " +
             std::to_string(turn) + ");");
    }
    // The Ship Status, its log pushed, and the log's awards tab.
    KVStatusAwardList* openAwards()
    {
        // Each step depends on the scene the previous one brought up, so the first failure ends
        // the walk with nullptr and callers must assert on the result. ADD_FAILURE is used because
        // the ASSERT macros cannot be used in a function that returns a value.
        KVRegionMapScene* map = openMapWithKeys();
        if (map == nullptr) {
            return nullptr;
        }
        // Kept as soon as it is known, because the later steps replace the scene in view and the
        // tests compare against this pointer afterwards.
        status = pressStatusKey();
        if (status == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        if (const auto pressed = sgtest::pressIcon(status, "ui_table6_tab_clog_normal.png", way()); !pressed) {
            ADD_FAILURE() << "the Ship Status draws its log's tab: " << pressed.message();
            return nullptr;
        }
        KVStatusCaptainsLog* log = waitFor<KVStatusCaptainsLog>(40);
        if (log == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        if (const auto pressed = sgtest::pressIcon(log, "ui_table6_tab_awards_normal.png", way()); !pressed) {
            ADD_FAILURE() << "the log draws its awards tab: " << pressed.message();
            return nullptr;
        }
        return waitFor<KVStatusAwardList>(40);
    }
    // Presses advance the game through this callback, one sixtieth of a second a frame. It
    // captures the fixture, so it must not outlive the test.
    sgtest::PressWay way()
    {
        sgtest::PressWay way;
        way.frame = [this] { tick(1.0f / 60.0f); };
        return way;
    }
    // A missing child and a child that is not a label both give "(none)", so a comparison fails
    // with a readable value instead of a null dereference.
    static std::string text(sg::SGNode* row, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(tag));
        return label != nullptr ? label->getString() : "(none)";
    }
    // Returns the zero-based row in the list as currently loaded, or -1 if the type is not in it.
    // The filter changes the answer: with every type listed, type 5 is row 4.
    static int rowOfType(KVStatusAwardList* screen, int type)
    {
        for (int i = 0; i < screen->getAwardCount(); ++i) {
            auto* a = static_cast<KVECharacterAwardModel*>(screen->getAwards()->objectAtIndex(static_cast<unsigned>(i)));
            if (a->getAward_type_id() == type) {
                return i;
            }
        }
        return -1;
    }

    // Borrowed from the scene, not owned here.
    KVStatusMain* status = nullptr;
};

TEST_F(StatusAwardsTest, GoalTextsFollowTheFamilyTiers)
{
    struct Case {
        int type;
        bool achieved;
        const char* text;
    };
    // Types 1 and 3 share a family and differ by tier, 10 planets against 200. The achieved flag
    // picks the wording, as in "Defeat" for 56 and "Defeated" for 57. Types 0 and 80 sit just
    // outside the range 1 to 79 and must give the error text for either flag.
    const std::vector<Case> cases = {
        {1, false, "Visit 10 new Planets"},
        {3, true, "Successfully visited 200 new Planets"},
        {29, false, "Make 60 Hyperwarp Jumps"},
        {54, true, "Scored 60 Artifact Finds"},
        {55, true, "Defeated the Zizuviv Behemoth in battle"},
        // The story's names, as the ship's log gives them.
        {56, false, "Defeat Ixhault in ship battle"},
        {57, true, "Defeated Ixhault in ship battle twice"},
        {60, true, "Recovered the lost Hollisk legacy"},
        {66, false, "Won 20 xeno crew battles"},
        {77, false, "Complete 50 Rare Resources Finds"},
        {79, true, "Defeated the duvori brood"},
        {0, false, "ERROR"},
        {80, true, "ERROR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(awardGoalText(c.type, c.achieved), c.text) << c.type;
    }
}

// All 79 types in order, achieved or not, each with its unlock's state from
// the profile; the achieved filter lists the save's rows only, a type the
// game does not know among them.
TEST_F(StatusAwardsTest, TheFilterListsEveryTypeOrTheAchievedAwards)
{
    // Leftover rows would upset the exact count of two expected under the achieved filter.
    exec("DELETE FROM CharacterAward;");
    int granting = 0;
    // Finds the first type that grants an unlock. An index of 0 is a valid unlock, hence the test
    // for >= 0; granting stays 0 only if no type has one, which the assertion below catches.
    for (int type = 1; type <= 79 && granting == 0; ++type) {
        granting = awardUnlockIndex(type) >= 0 ? type : 0;
    }
    ASSERT_GT(granting, 0);
    const int lockId = awardUnlockIndex(granting);
    award(granting, 120);
    award(200, 130);
    // The unlock is recorded in the profile's own database, apart from the award rows in the save.
    sgtest::ownSql(*databases().profile->getDb(), ("INSERT INTO Unlock2 (lockId, gameId, date, unlockTypeId) VALUES (" +
                                                   std::to_string(lockId) + ", 1, '', 1);")
                                                      .c_str());
    KVStatusAwardList* screen = openAwards();
    ASSERT_NE(screen, nullptr) << "the log's awards tab replaces the log";
    EXPECT_EQ(screen->getStatusDelegate(), status);
    // The career's profile, as a loaded game lends it.
    screen->setCoreDb(databases().profile.get());
    // Loaded after the profile is lent, as the unlock flags checked below depend on it.
    screen->loadAwards();
    ASSERT_EQ(screen->getAwardCount(), 79);
    for (int i = 0; i < 79; ++i) {
        auto* a = static_cast<KVECharacterAwardModel*>(screen->getAwards()->objectAtIndex(static_cast<unsigned>(i)));
        EXPECT_EQ(a->getAward_type_id(), i + 1);
        // Types without an unlock have a negative index, which can never equal lockId, so they are
        // expected to be locked.
        EXPECT_EQ(a->getProfileUnlocked(), awardUnlockIndex(i + 1) == lockId) << i + 1;
    }
    const int row = rowOfType(screen, granting);
    sg::SGNode* achieved = screen->gridCellForItem(screen->getGridView(), row, nullptr);
    EXPECT_EQ(text(achieved, KVStatusAwardList::kDateTag), std::string("Achieved on ") + formatGameDate(120));
    EXPECT_TRUE(achieved->getChildByTag(KVStatusAwardList::kAchievedMarkTag)->isVisible());
    EXPECT_EQ(text(achieved, KVStatusAwardList::kTextTag), awardGoalText(granting, true));
    EXPECT_TRUE(achieved->getChildByTag(KVStatusAwardList::kCrownTag)->isVisible());
    // The same node reused for a type not achieved reads as a new row of it.
    const int other = granting == 1 ? 1 : 0;
    sg::SGNode* reused = screen->gridCellForItem(screen->getGridView(), other, achieved);
    sg::SGNode* fresh = screen->gridCellForItem(screen->getGridView(), other, nullptr);
    // A freshly built cell is the reference, so any text left over from the achieved row shows up
    // as a difference.
    for (int tag : {KVStatusAwardList::kNameTag, KVStatusAwardList::kTextTag, KVStatusAwardList::kUnlockLineTag,
                    KVStatusAwardList::kAchievementTag, KVStatusAwardList::kRewardTag}) {
        EXPECT_EQ(text(reused, tag), text(fresh, tag)) << tag;
    }
    // These two were visible for the achieved row, so reuse has to hide them explicitly.
    EXPECT_FALSE(reused->getChildByTag(KVStatusAwardList::kAchievedMarkTag)->isVisible());
    EXPECT_FALSE(reused->getChildByTag(KVStatusAwardList::kDateTag)->isVisible());

    // The filter opens where it is drawn and offers its choices; Achieved
    // closes it.
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_filter_normal.png", way()));
    EXPECT_TRUE(screen->getFilterDropdown()->isVisible());
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_filter_achieved_normal.png", way()));
    EXPECT_FALSE(screen->getFilterDropdown()->isVisible());
    ASSERT_EQ(screen->getAwardCount(), 2) << "every row of the save, in its order";
    EXPECT_EQ(static_cast<KVECharacterAwardModel*>(screen->getAwards()->objectAtIndex(0))->getAward_type_id(),
              granting);
    // A type the game does not know reads as an error, not as nothing.
    sg::SGNode* unknown = screen->gridCellForItem(screen->getGridView(), 1, nullptr);
    EXPECT_EQ(text(unknown, KVStatusAwardList::kNameTag), "ERROR");
    EXPECT_EQ(text(unknown, KVStatusAwardList::kTextTag), "ERROR");
    EXPECT_TRUE(sgtest::showsFrame(unknown->getChildByTag(KVStatusAwardList::kIconTag), "ui_frame_dropout.png"));
    EXPECT_FALSE(unknown->getChildByTag(KVStatusAwardList::kCrownTag)->isVisible());
    // With the achieved filter on, the button's image shows its child tagged 1.
    EXPECT_TRUE(screen->getFilterButton()->getNormalImage()->getChildByTag(1)->isVisible());
    pressBack();
    EXPECT_EQ(waitFor<KVStatusMain>(40), status) << "Back from the records returns to the Ship Status";
}

// The filter's drop-down stands over the awards: Return and Space reach
// nothing beneath it, and Escape closes it alone, the Awards tab staying;
// the next Escape leaves the tab. (Escape on the drop-down closed the whole
// Awards tab back to the Ship Status.)
TEST_F(StatusAwardsTest, EscapeOnTheFilterDropDownClosesItAlone)
{
    KVStatusAwardList* screen = openAwards();
    ASSERT_NE(screen, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_filter_normal.png", way()));
    ASSERT_TRUE(screen->getFilterDropdown()->isVisible());
    // Taken with the drop-down open. A key that got through to the screen could push or pop a
    // scene, which would change this depth.
    const unsigned scenes = director->getSceneStackCount();
    for (const int key : {sg::kSGKeyReturn, sg::kSGKeySpace}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(strikeKey(key));
        // Gives a scene change started by the key time to happen before the checks.
        tick(0.5f);
        EXPECT_TRUE(screen->getFilterDropdown()->isVisible());
        EXPECT_EQ(director->getSceneStackCount(), scenes);
    }
    EXPECT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.5f);
    ASSERT_EQ(waitFor<KVStatusAwardList>(5), screen) << "Escape closed nothing more: the Awards tab stays";
    EXPECT_EQ(director->getSceneStackCount(), scenes);
    EXPECT_FALSE(screen->getFilterDropdown()->isVisible()) << "Escape closed the drop-down";
    EXPECT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_EQ(waitFor<KVStatusMain>(40), status) << "the next Escape leaves the tab";
}

TEST_F(StatusAwardsTest, TheUnlockLineFollowsTheStatus)
{
    EXPECT_STREQ(KVStatusAwardList::unlockLine(2), "Can still achieve this unlock.");
    EXPECT_STREQ(KVStatusAwardList::unlockLine(3), "Unable to achieve unlock due to timing.");
    EXPECT_STREQ(KVStatusAwardList::unlockLine(4), "Unable to achieve unlock due to difficulty.");
    EXPECT_STREQ(KVStatusAwardList::unlockLine(5), "Unable to achieve unlock due to failed condition");
    // Any other status gives an empty string, not null, which EXPECT_STREQ would tell apart. The
    // loop's status is a plain number that hides the fixture's field.
    for (int status : {1, -1, 0, 9}) {
        EXPECT_STREQ(KVStatusAwardList::unlockLine(status), "");
    }
}

}  // namespace
}  // namespace statustest
