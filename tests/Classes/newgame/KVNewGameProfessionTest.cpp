// The starting profession screen: list order and crowns, a locked profession
// refused with its message, the detail's levels from the experience priority,
// and Save writing the choice back through the customising screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "labels/SGLabelBMFont.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "newgame/KVNewGameProfession.h"
#include "rules/KVAwardTexts.h"
#include "support/SGGuardCall.h"
#include "support/SGOwnRows.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"
#include "DrawnLines.h"

namespace {

using Captain = KVEGameNewCharacterModel;

// Stands in for the wizard that owns the new captain. These tests never save a template, so the
// reload call has nothing to record.
class ProfessionWizard : public KVNewGameDelegate {
public:
    void reloadTemplates(int) override {}
};

class KVNewGameProfessionTest : public sgtest::ScreenTest {
protected:
    static constexpr int kLockedProfession = 4;  // Explorer, given an unlock here
    // Both numbers reappear as literals in the SQL of SetUp, where row 104 is profession 4 and
    // option5 holds unlock 7. Change them together.
    static constexpr int kUnlockId = 7;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be tested
        // again here before the databases are used.
        if (IsSkipped()) {
            return;
        }
        // Puts profession 4 behind unlock 7. It stays locked until a test inserts that unlock into
        // the profile.
        sgtest::ownSql(*databases().data->getDb(), "UPDATE JobConfig SET option5 = 7 WHERE _id = 104;");
        wizard.setNewCharacter(Captain::create());
    }

    // Shared by the press helper and by the test that expects no Save at all, so both look for the
    // same button.
    static std::function<bool(sg::SGNode*)> saveButton()
    {
        return sgtest::itemWithIcon("btn_newgame_save_normal.png");
    }
    static ::testing::AssertionResult pressSave(KVNewGameProfession* screen)
    {
        return sgtest::pressMatching(screen, "Save", saveButton());
    }

    // The detail is filled here from the captain as it stands, so a test sets the profession,
    // priority or unlock before calling this.
    KVNewGameProfession* open()
    {
        KVNewGameProfession* screen = KVNewGameProfession::create(&wizard);
        EXPECT_NE(screen, nullptr);
        screen->showProfessionDetail();
        scene->addChild(screen);
        frame();
        return screen;
    }

    // Rows are not in id order, so tests look a row up by profession: id 1 is at index 2 and id 6
    // at index 5. An id without a row gives -1.
    static int indexOf(KVNewGameProfession* screen, int professionId)
    {
        for (int i = 0; i < screen->getProfessionCount(); ++i) {
            if (screen->professionAt(i).professionId == professionId) {
                return i;
            }
        }
        return -1;
    }

    // A failed ASSERT leaves only this helper, not the calling test. Success means that the row
    // was pressed, not that the choice was accepted; a locked row takes the press and keeps the
    // old selection.
    void touch(KVNewGameProfession* screen, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(screen->getProfessionTable(), index, pressWay()));
        frame();
    }

    // Gives the text of the first notice label found, or an empty string when there is none.
    std::string notice()
    {
        for (sg::SGNode* node : findAllByTag(scene, KVLayer::kNoticeTag)) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
                return label->getString();
            }
        }
        return "";
    }

    // The whole line must match; a part of a longer line does not count.
    static bool shows(KVNewGameProfession* screen, const std::string& line)
    {
        const auto& lines = screen->getDetailLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Carries the captain between test and screen: tests change it before opening and read the
    // saved choice back from it.
    ProfessionWizard wizard;
};

TEST_F(KVNewGameProfessionTest, ListOrderSelectionAndCrowns)
{
    KVNewGameProfession* screen = open();
    // option6 order: Smuggler, Merchant, Mercenary, Explorer, Engineer, Doctor.
    std::vector<int> ids;
    for (int i = 0; i < screen->getProfessionCount(); ++i) {
        ids.push_back(screen->professionAt(i).professionId);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 1, 4, 5, 6}));
    EXPECT_EQ(screen->getSelectedIndex(), indexOf(screen, 3));  // the captain's own
    const KVProfessionRow& explorer = screen->professionAt(indexOf(screen, kLockedProfession));
    EXPECT_TRUE(explorer.locked);
    EXPECT_EQ(explorer.unlockId, kUnlockId);
    auto* cell = screen->getProfessionTable()->cellAtIndex(static_cast<unsigned>(indexOf(screen, 4)));
    EXPECT_TRUE(cell->getChildByTag(KVNewGameProfession::kCrownTag)->isVisible());
    cell = screen->getProfessionTable()->cellAtIndex(static_cast<unsigned>(indexOf(screen, 2)));
    EXPECT_FALSE(cell->getChildByTag(KVNewGameProfession::kCrownTag)->isVisible());
    // The detail describes the selected row, here profession 3, which has no unlock. The locked
    // row further down the list must not add its requirement line.
    EXPECT_FALSE(shows(screen, std::string("Requires the \"") + achievementName(kUnlockId) + "\" Unlock"));
}

TEST_F(KVNewGameProfessionTest, ALockedProfessionIsRefusedAndAnEarnedOneChosen)
{
    KVNewGameProfession* screen = open();
    const int before = screen->getSelectedIndex();
    // Drops sounds recorded so far, so that the empty list below speaks for the refused touch
    // alone.
    clearPlayedEffects();
    touch(screen, indexOf(screen, kLockedProfession));
    EXPECT_EQ(screen->getSelectedIndex(), before);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(notice(), std::string("This starting Profession requires the \"") + achievementName(kUnlockId) +
                            "\" unlock.");
    // The refused screen goes first, then the unlock is inserted, and a new screen is built that
    // finds the profession earned.
    screen->removeFromParentAndCleanup(true);

    KVEUnlock2Model* unlock = KVEUnlock2Model::create();
    unlock->setLockId(kUnlockId);
    sgtest::ownRows([&] { databases().profile->insertUnlock(unlock); });
    screen = open();
    touch(screen, indexOf(screen, kLockedProfession));
    EXPECT_EQ(screen->getSelectedIndex(), indexOf(screen, kLockedProfession));
    // Nothing has been cleared since before the refusal, so this one sound belongs to the accepted
    // choice.
    EXPECT_EQ(playedEffects(), (std::vector<int>{20}));
    // The requirement line stays in the detail even after the unlock has been earned.
    EXPECT_TRUE(shows(screen, std::string("Requires the \"") + achievementName(kUnlockId) + "\" Unlock"));
}

// No unlock is inserted here. The lock refuses a touch on the row, but a captain who already has
// the profession opens with it selected and can still save it.
TEST_F(KVNewGameProfessionTest, ALockedProfessionAlreadyHeldStaysSelected)
{
    wizard.getNewCharacter()->setProfessionId(kLockedProfession);
    KVNewGameProfession* screen = open();
    EXPECT_EQ(screen->getSelectedIndex(), indexOf(screen, kLockedProfession));
    ASSERT_TRUE(pressSave(screen));
    EXPECT_EQ(wizard.getNewCharacter()->getProfessionId(), kLockedProfession);
}

// A lower priority number means a higher start: 1 gives level 6, 2 gives level 4 and 5 gives level
// 1. Only the first reaches level 5, so the other two share the same gear line.
TEST_F(KVNewGameProfessionTest, LevelsFollowTheExperiencePriority)
{
    struct Case {
        int level;
        const char* captain;
        const char* joined;
        const char* gear;
    };
    const Case cases[] = {
        {1, "Captain will start at character level 6.", "You will be joined by Level 3 Officers and Level 2 Crew.",
         "One crew member will be able to equip Gear."},
        {2, "Captain will start at character level 4.", "You will be joined by Level 2 Officers and Level 2 Crew.",
         "No crew members will be able to equip Gear until your Captain reaches level 5."},
        {5, "Captain will start at character level 1.", "You will be joined by Level 1 Officers and Level 1 Crew.",
         "No crew members will be able to equip Gear until your Captain reaches level 5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The captain is kept from case to case, so each turn overwrites the priority, and does so
        // before open() builds the lines.
        wizard.getNewCharacter()->setPriority(Captain::kExperience, c.level);
        KVNewGameProfession* screen = open();
        EXPECT_TRUE(shows(screen, c.captain));
        EXPECT_TRUE(shows(screen, c.joined));
        EXPECT_TRUE(shows(screen, c.gear));
        screen->removeFromParentAndCleanup(true);
    }
}

TEST_F(KVNewGameProfessionTest, TheDetailLinesStandOnTheirTextAreasBelowHeadings)
{
    KVEUnlock2Model* unlock = KVEUnlock2Model::create();
    unlock->setLockId(kUnlockId);
    // With the unlock earned and the profession held, the detail has a requirement line whose text
    // area can be checked.
    sgtest::ownRows([&] { databases().profile->insertUnlock(unlock); });
    wizard.getNewCharacter()->setProfessionId(kLockedProfession);
    KVNewGameProfession* screen = open();
    const auto& lines = screen->getDetailLines();
    const struct {
        std::string text;
        const char* frame;
    } areas[] = {
        {std::string("Requires the \"") + achievementName(kUnlockId) + "\" Unlock", "textarea_bg1.png"},
        {lines.end()[-3], "textarea_bg3.png"},
        {lines.end()[-2], "textarea_bg3.png"},
        {lines.end()[-1], "textarea_bg3.png"},
    };
    for (const auto& area : areas) {
        EXPECT_TRUE(newgametest::standsOnTextArea(screen, area.text, area.frame));
    }
    // A heading keeps a little more room above itself than a plain line does.
    const auto traits = std::find(lines.begin(), lines.end(), "Captain's Traits");
    // The next check reads the two lines before the heading, so at least two must come first.
    ASSERT_GE(traits - lines.begin(), 2);
    // Compares the gap above the heading with the gap between the two lines before it. If the
    // plain gap were 10, the heading's would have to be 16.
    EXPECT_FLOAT_EQ(newgametest::roomBetween(screen, traits[-1], traits[0]) -
                        newgametest::roomBetween(screen, traits[-2], traits[-1]),
                    6.0f);
}

TEST_F(KVNewGameProfessionTest, SaveWritesTheChoiceThroughTheHost)
{
    KVNewGamePriorityList* host = KVNewGamePriorityList::create(&wizard);
    scene->addChild(host);
    frame();
    // The experience row, at A.
    ASSERT_TRUE(sgtest::pressMatching(host, "priority A", sgtest::itemWithIcon("btn_priority1_normal.png")));
    frame();
    // The host opens the detail itself, so the test takes the screen from it instead of calling
    // open().
    auto* screen = dynamic_cast<KVNewGameProfession*>(host->getOpenDetail());
    ASSERT_NE(screen, nullptr);
    touch(screen, indexOf(screen, 6));
    frame();
    ASSERT_TRUE(pressSave(screen));
    frame();
    EXPECT_EQ(wizard.getNewCharacter()->getProfessionId(), 6);
    EXPECT_FALSE(host->isDetailOpen());
    // Save closes the detail and refreshes the row behind it. Experience is at A, so priority 1
    // gives level 6 and officers at level 3, as in the level cases above, now with profession 6 as
    // Doctor.
    EXPECT_EQ(host->rowAt(0)->summaryLine, "Captain starts as Level 6 Doctor; Officers start at Level 3");
}

// Id 77 matches no row, so nothing is selected, the detail stays empty and the Save menu is not
// built at all, rather than drawn disabled. Opening the screen must not replace the captain's id
// either.
TEST_F(KVNewGameProfessionTest, NoRowForTheCaptainsProfessionLeavesNothingToSave)
{
    wizard.getNewCharacter()->setProfessionId(77);
    KVNewGameProfession* screen = open();
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    EXPECT_TRUE(screen->getDetailLines().empty());
    EXPECT_EQ(findByTag(KVNewGameProfession::kSaveMenuTag), nullptr);
    EXPECT_EQ(sgtest::findNode(screen, saveButton()), nullptr) << "no Save to press";
    EXPECT_EQ(wizard.getNewCharacter()->getProfessionId(), 77);
}

}  // namespace
