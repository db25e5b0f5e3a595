/*
 * Drives the job list of one crew member with simulated presses and compares what it shows with
 * the rows in the save. Tests that need a list get it from openFor, which loads the crew, swaps in
 * the job points the test wants and hangs the list in the scene. Rows written by SQL must
 * therefore be in place before openFor is called. A job's row moves once the job is held, so tests
 * look rows up by job type with rowOf. After a press, the database, the member's model and the
 * selected row are expected to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "crew/KVStatusJobList.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"

namespace crewtest {
namespace {

class CrewJobListTest : public CrewScreenTest {
protected:
    // The member's list with the given job points in all and spent.
    KVStatusJobList* openFor(const std::string& name, int points, int spent)
    {
        // The load comes first so that the member and the list are built from the rows the test
        // has just written. A member pointer taken before this call belongs to the earlier load.
        loadShip();
        KVEGameCharacterModel* m = member(name);
        if (m == nullptr) {
            return nullptr;
        }
        // The level made here gives the points in all, and the member's job total gives those
        // spent, so 3 and 1 leave 2 to spend. Talents are 0 on both sides, which keeps them out of
        // the result.
        KVECharacterLevelModel* level = KVECharacterLevelModel::create();
        level->setJob(points);
        level->setTalent(0);
        m->setLevelInfo(level);
        m->setJobLevelTotal(spent);
        m->setTalentCount(0);
        KVStatusJobList* list = KVStatusJobList::create(m, host.get());
        if (list != nullptr) {
            scene->addChild(list);
        }
        return list;
    }
    // Gives the first row with the job type, or -1 when the job is not listed. Check for -1 before
    // using the result as an index, because objectAtIndex takes it as unsigned.
    int rowOf(KVStatusJobList* list, int jobType)
    {
        for (int i = 0; i < list->getRowCount(); ++i) {
            if (static_cast<KVEJobModel*>(list->getJobRows()->objectAtIndex(static_cast<unsigned>(i)))->getJobType() ==
                jobType) {
                return i;
            }
        }
        return -1;
    }
    // Reads the save, not the model. MAX over no rows is NULL, which IFNULL turns into 0, so a job
    // not yet held counts as level 0. The check for one level more then serves both cases: 0 to 1
    // for a new job, 1 to 2 for a held one.
    int jobLevel(int memberId, int jobType)
    {
        return scalar("SELECT IFNULL(MAX(jobLevel), 0) FROM GameJob WHERE gameCharacterId = " +
                      std::to_string(memberId) + " AND jobType = " + std::to_string(jobType) + ";");
    }
    // Writes the row alone and leaves the member's spent points as they are. A case that adds jobs
    // states its own total: two extra jobs beside the first go with 3 spent.
    void giveJob(int memberId, int jobType, int level)
    {
        sql("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" +
            std::to_string(memberId) + ", " + std::to_string(jobType) + ", " + std::to_string(level) + ", 0);");
    }
};

// Every rule of training shows in the Train bar, offered only where the
// command allows it: only the allowed cases write a GameJob row.
TEST_F(CrewJobListTest, TrainingFollowsEveryRuleInTheCommand)
{
    // The name and memberIndex must mean the same member: the list is opened by name, while the
    // rows are written and read through the id found at memberIndex.
    struct Case {
        const char* what;
        const char* name;
        int memberIndex;
        int points, spent;
        std::vector<std::pair<int, int>> extraJobs;  // job type, level
        int jobType;  // the row selected; 0: no row
        bool trains;
    };
    // Ada Kell is an officer with Engineer (3); Cyra Moon crew with Deckhand
    // (1); the captain holds Deckhand (1).
    const std::vector<Case> cases = {
        {"an officer trains a held job", "Ada Kell", 1, 2, 1, {}, 3, true},
        {"an officer takes up a new job", "Ada Kell", 1, 2, 1, {}, 7, true},
        {"no point left", "Ada Kell", 1, 1, 1, {}, 3, false},
        {"standard crew cannot take a second job", "Cyra Moon", 3, 3, 1, {}, 7, false},
        {"standard crew trains its own job", "Cyra Moon", 3, 3, 1, {}, 1, true},
        {"three jobs held", "Ada Kell", 1, 5, 3, {{9, 1}, {12, 1}}, 7, false},
        {"the captain and a craft pilot's wing job", "Captain Vale", 0, 3, 1, {}, 36, false},
        {"the captain and a job that flies no craft", "Captain Vale", 0, 3, 1, {}, 5, true},
        {"no row selected", "Ada Kell", 1, 3, 1, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts each member back to one job at level 1, so that a level gained in one case does not
        // count in the next.
        sql("DELETE FROM GameJob; INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT _id, "
            "jobType, 1, 0 FROM GameCharacter;");
        const int id = ids[static_cast<size_t>(c.memberIndex)];
        for (const auto& [type, level] : c.extraJobs) {
            giveJob(id, type, level);
        }
        KVStatusJobList* list = openFor(c.name, c.points, c.spent);
        ASSERT_NE(list, nullptr);
        // With no job asked for, the row is -1, which is also the selected index of a list with
        // nothing selected. One comparison below covers both situations.
        const int row = c.jobType != 0 ? rowOf(list, c.jobType) : -1;
        if (c.jobType != 0) {
            ASSERT_GE(row, 0);
        }
        // The row chosen as a player chooses it; with none, the selected one is let go.
        const int selected = list->getSelectedIndex();
        // A press on the selected row lets it go, so a row that is selected already must not be
        // pressed. When no row is wanted, that same effect is used to clear the selection.
        if (selected != row) {
            ASSERT_TRUE(sgtest::pressRow(list->getTableView(), row >= 0 ? row : selected, pressWay()));
        }
        ASSERT_EQ(list->getSelectedIndex(), row);
        EXPECT_EQ(list->isTrainOffered(), c.trains) << "the bar shows only what the command allows";
        const int before = c.jobType != 0 ? jobLevel(id, c.jobType) : 0;
        // Counts the rows of the whole crew, so a refused training that wrote a job for somebody
        // else would show up too.
        const int rowsBefore = scalar("SELECT COUNT(*) FROM GameJob;");
        const auto trainBar = [](sg::SGNode* n) { return sgtest::showsFrame(n, "btn_text_train_normal.png"); };
        if (c.trains) {
            ASSERT_TRUE(pressIcon(list, "btn_text_train_normal.png"));
        } else {
            EXPECT_EQ(sgtest::findNode(list, trainBar), nullptr) << "no Train bar to press";
        }
        if (c.trains) {
            EXPECT_EQ(jobLevel(id, c.jobType), before + 1);
            EXPECT_EQ(list->getCharacter()->getJobLevelTotal(), c.spent + 1);
            // The row is looked up again because training can move it: a new job leaves the jobs
            // on offer and joins the held ones at the top.
            EXPECT_EQ(list->getSelectedIndex(), rowOf(list, c.jobType)) << "the trained row stays selected";
            // Held jobs fill the first places, so an index below their count means a held job.
            // With two jobs held, these are rows 0 and 1.
            EXPECT_LT(list->getSelectedIndex(), static_cast<int>(list->getGameJobs()->count())) << "now held";
        } else {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameJob;"), rowsBefore);
            if (c.jobType != 0) {
                EXPECT_EQ(jobLevel(id, c.jobType), before);
            }
            EXPECT_EQ(list->getCharacter()->getJobLevelTotal(), c.spent);
        }
        // Takes this list out of the scene before the next case adds its own, so the two never
        // stand there together.
        list->removeFromParentAndCleanup(true);
    }
}

TEST_F(CrewJobListTest, TheTitleCountsThePointsToSpend)
{
    // The bracket shows points less spent and goes away at 0; exactly one point reads Pt. Whether
    // Job is plural does not hang on the points alone: with 1 of 1 spent, Ada Kell still reads
    // Jobs while Dax Orr reads Job.
    struct Case {
        const char* name;
        int points, spent;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"Ada Kell", 3, 1, "Ada Kell's Jobs (2 Pts to Spend)"},
        {"Ada Kell", 1, 1, "Ada Kell's Jobs"},
        {"Dax Orr", 1, 1, "Dax Orr's Job"},
        {"Dax Orr", 2, 1, "Dax Orr's Jobs (1 Pt to Spend)"},
    };
    for (const Case& c : cases) {
        KVStatusJobList* list = openFor(c.name, c.points, c.spent);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getTitle(), c.title);
        list->removeFromParentAndCleanup(true);
    }
}

TEST_F(CrewJobListTest, HeldJobsComeFirstAndTheDetailExplainsTheRow)
{
    KVStatusJobList* list = openFor("Ada Kell", 1, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->getRowCount(), 2);
    EXPECT_EQ(list->getGameJobs()->count(), 1u);
    EXPECT_EQ(static_cast<KVEJobModel*>(list->getJobRows()->objectAtIndex(0))->getJobType(), 3);
    EXPECT_EQ(rowOf(list, 3), 0);
    // Selecting the selected row clears the detail; again builds it.
    ASSERT_TRUE(sgtest::pressRow(list->getTableView(), 0, pressWay()));
    // The list opens with row 0 selected, which is why this first press clears it instead of
    // choosing it.
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_TRUE(list->getDetailTexts().empty());
    ASSERT_TRUE(sgtest::pressRow(list->getTableView(), 0, pressWay()));
    ASSERT_FALSE(list->getDetailTexts().empty());
    // A search backwards from position 0 can match only at the very start, so the result 0 means
    // that the text begins with the job's name.
    EXPECT_EQ(list->getDetailTexts().front().rfind("Engineer", 0), 0u);
    // Ada Kell and Dax Orr are engineers.
    EXPECT_EQ(list->getDetailTexts().back(), "2 members of the crew are trained in this Job");
}

// The list's cells are reused as the table reloads on a press: each keeps
// the children it was made with, and its name, highlight and icon shade
// (full for the held job, half for one not taken) follow its new row.
TEST_F(CrewJobListTest, AReusedRowKeepsItsChildren)
{
    KVStatusJobList* list = openFor("Ada Kell", 1, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->getRowCount(), 2);
    std::vector<sg::SGNode*> made;
    std::vector<unsigned> drawn;
    // A row without a cell gives null and is passed over. The indexes are kept so that the same
    // rows are visited after the press.
    for (unsigned i = 0; i < static_cast<unsigned>(list->getRowCount()); ++i) {
        if (sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(i)) {
            made.push_back(cell->getChildByTag(201));
            drawn.push_back(i);
        }
    }
    ASSERT_GE(drawn.size(), 2u);
    const std::string second = static_cast<KVEJobModel*>(list->getJobRows()->objectAtIndex(1))->getJobName();
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(list->getTableView(), second, way));
    ASSERT_EQ(list->getSelectedIndex(), 1);
    for (unsigned i : drawn) {
        auto* row = static_cast<KVEJobModel*>(list->getJobRows()->objectAtIndex(i));
        SCOPED_TRACE(row->getJobName());
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(201));
        ASSERT_NE(name, nullptr);
        // The label may be any of those recorded, not just the one this row had before, since a
        // reload can hand a cell to another row.
        EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << "the name label was kept";
        EXPECT_EQ(std::string(name->getString()), row->getJobName());
        ASSERT_NE(cell->getChildByTag(9987), nullptr);
        EXPECT_EQ(cell->getChildByTag(9987)->isVisible(), i == 1u);
        auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(124));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getOpacity(), i == 0u ? 255 : 128) << "only the first job is held";
    }
}

// The level text at a row's right end stands on one line in the 100 points
// it is given, a held job's two-figure level with its trailing blanks too.
TEST_F(CrewJobListTest, TheLevelTextStandsOnOneLineInItsColumn)
{
    sql("UPDATE GameJob SET jobLevel = 10 WHERE jobType = 3;");
    KVStatusJobList* list = openFor("Ada Kell", 1, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->getRowCount(), 2);
    // A single letter in the same font gives the height of one line. Text that wrapped would be
    // taller and fail the comparison below.
    sg::SGLabelBMFont* probe = sg::SGLabelBMFont::create("L", KVStatusJobList::kLevelFont);
    ASSERT_NE(probe, nullptr);
    const float lineHeight = probe->getContentSize().height;
    bool sawHeld = false;
    for (unsigned i = 0; i < 2; ++i) {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        auto* level = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVStatusJobList::kLevelTag));
        ASSERT_NE(level, nullptr);
        const std::string text = level->getString();
        SCOPED_TRACE(text);
        // Makes sure that the long text, with its two trailing blanks, was really among those
        // measured. Without it the test could pass on short texts alone.
        sawHeld = sawHeld || text == "Currently Level 10  ";
        EXPECT_LE(level->getContentSize().width, 100.0f);
        EXPECT_FLOAT_EQ(level->getContentSize().height, lineHeight) << "the text wraps";
        EXPECT_LE(level->getPositionX() + level->getContentSize().width, list->cellSizeForTable(list->getTableView()).width - 40.0f);
    }
    EXPECT_TRUE(sawHeld);
}

TEST_F(CrewJobListTest, MainSkillsAreTheFourLargestBonusesInSkillOrder)
{
    // Five bonuses are set but four skills come back: 7, 5, 5 and 2 stay, and the explorer's 1
    // drops out. The order of the result is checked as well, and a job without bonuses gives an
    // empty list.
    KVEJobModel* top = KVEJobModel::create();
    top->setSkMelee(5);
    top->setSkPilot(5);
    top->setSkLightFirearms(2);
    top->setSkDoctor(7);
    top->setSkExplorer(1);
    EXPECT_EQ(KVStatusJobList::mainSkills(top), (std::vector<int>{13, 3, 7, 1}));
    EXPECT_TRUE(KVStatusJobList::mainSkills(KVEJobModel::create()).empty());
}

// The detail ends with how many of the crew hold the job, framed with a
// check when someone does and a fail mark when nobody does.
TEST_F(CrewJobListTest, TheCrewCountLineCarriesItsMark)
{
    // The texts are compared to the letter: the line for several members ends without a full stop,
    // the other two with one.
    struct Case {
        int jobType;
        const char* text;
        const char* icon;
    };
    // Ada Kell and Dax Orr are engineers (3); Ema Pike alone holds job 5;
    // nobody holds job 7.
    const std::vector<Case> cases = {
        {3, "2 members of the crew are trained in this Job", "icon_prop_checkmark.png"},
        {5, "1 member of the crew is trained in this Job.", "icon_prop_checkmark.png"},
        {7, "No members of the crew know this Job.", "icon_prop_fail.png"},
    };
    KVStatusJobList* list = openFor("Ada Kell", 1, 1);
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int row = rowOf(list, c.jobType);
        ASSERT_GE(row, 0);
        // Sets the row and builds its detail directly, because a press on a row that is already
        // selected would clear the detail. The line is then looked up anew for each case, as the
        // detail has been rebuilt.
        list->setSelectedIndex(row);
        list->buildJobDetail(row);
        auto* line = dynamic_cast<sg::SGLabelBMFont*>(findByTag(list, KVStatusJobList::kCrewCountTag));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(std::string(line->getString()), c.text);
        sg::SGNode* area = line->getParent();
        ASSERT_NE(area, nullptr);
        // The mark (200) and the frame (100) are not children of the line but stand beside it
        // under the same parent.
        sg::SGNode* icon = area->getChildByTag(200);
        ASSERT_NE(icon, nullptr) << "the line carries its mark";
        EXPECT_TRUE(sgtest::showsFrame(icon, c.icon));
        EXPECT_NE(area->getChildByTag(100), nullptr) << "the line stands in its frame";
    }
}

}  // namespace
}  // namespace crewtest
