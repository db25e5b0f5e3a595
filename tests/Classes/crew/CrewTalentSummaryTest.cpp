#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "support/SGPressDrawn.h"
#include "base/SGInteger.h"
#include "crew/KVStatusTalentSummary.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "rules/KVTalentManifestRows.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/SGScrollViewHover.h"

namespace crewtest {
namespace {

using talentmanifest::byActionResult;
using talentmanifest::byTalentType;

class CrewTalentSummaryTest : public CrewScreenTest {
protected:
    // A learned talent of a crew member, last used in the turn.
    void learn(const std::string& name, int talentType, int usedTurn)
    {
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
            std::to_string(member(name)->getId()) + ", " + std::to_string(talentType) + ", 1, " +
            std::to_string(usedTurn) + ");");
    }
    // The section's header pressed on its title, scrolled into the list's
    // view as a player scrolls to it.
    void toggle(KVStatusTalentSummary* screen, int section)
    {
        tick(0.1f);
        const std::string title = talentmanifest::sectionTitle(section);
        sg::SGNode* label =
            sgtest::findNode(screen, [&title](sg::SGNode* node) { return sgtest::captionMatches(node, title); });
        ASSERT_NE(label, nullptr) << "section " << section;
        // The press rebuilds the list: the title is held until the press is done.
        label->retain();
        const ::testing::AssertionResult pressed = pressDrawn(label, "the title of section " + std::to_string(section));
        label->release();
        ASSERT_TRUE(pressed);
    }
    // The rows shown, by title, with their count texts, top to bottom.
    static std::vector<std::pair<std::string, std::string>> shownRows(KVStatusTalentSummary* screen)
    {
        std::vector<std::pair<std::string, std::string>> out;
        sg::SGArray* nodes = screen->getColumnLayout()->getNodes();
        for (unsigned i = 0; nodes != nullptr && i < nodes->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(nodes->objectAtIndex(i));
            auto* title = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(KVStatusTalentSummary::kRowTitleTag));
            auto* count = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(KVStatusTalentSummary::kRowCountTag));
            if (title != nullptr && count != nullptr) {
                out.emplace_back(title->getString(), count->getString());
            }
        }
        return out;
    }
};

TEST_F(CrewTalentSummaryTest, TalentsAreSortedIntoTheirKindsAndCountedReadyAndInAll)
{
    loadShip();
    // The game's turn is 300.
    learn("Ada Kell", 1120, 250);    // explorer save, cooldown 100: cooling
    learn("Borin Tash", 1120, -1000);  // the same kind, ready
    learn("Cyra Moon", 1105, 290);   // exploring 51/23 intimidate: artifact or xeno
    learn("Dax Orr", 400, 0);        // 51/23 explorer of type 400: rare trade goods
    learn("Ema Pike", 1106, 0);      // 51/23 doctor: healing
    learn("Finn Rue", 428, 0);       // type 428 counts as itself, not as 55/23
    learn("Ada Kell", 117, 299);     // repair on wilderness landing, cooldown 20: cooling
    learn("Borin Tash", 3007, 0);    // salvage 101/23 repair: ship repairs
    learn("Cyra Moon", 1600, 0);     // exploring passive 52/1
    learn("Dax Orr", 1601, 0);       // exploring passive 52/8
    learn("Ema Pike", 3404, 0);      // 56/5: counted, shown by no row
    learn("Finn Rue", 1103, 200);    // reroll... 51/12 remove risk, cooldown 100: ready exactly at 300
    KVStatusTalentSummary* screen = KVStatusTalentSummary::create(host.get());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);  // drawn, as the crew sheet shows it
    tick(0.2f);
    struct Case {
        const char* name;
        int kind;
        int total;
        int cooling;
    } cases[] = {
        {"explorer save", 26, 2, 1},
        {"artifact or xeno", byActionResult(51, 23, 1), 1, 1},
        {"rare trade goods", byActionResult(51, 23, 2), 1, 0},
        {"healing", byActionResult(51, 23, 3), 1, 0},
        {"exploring ship repairs", byActionResult(51, 23, 4), 0, 0},
        {"xeno encounter", byTalentType(428), 1, 0},
        {"pirate encounter", byActionResult(55, 23), 0, 0},
        {"wilderness repairs", byTalentType(117), 1, 1},
        {"salvage ship repairs", byActionResult(101, 23, 1), 1, 0},
        {"salvage", byActionResult(101, 23, 2), 0, 0},
        {"increase all", byActionResult(52, 1), 1, 0},
        {"increase artifacts", byActionResult(52, 8), 1, 0},
        {"remove risk ready on the turn its cooldown ends", byActionResult(51, 12), 1, 0},
        {"an uncounted pair keeps its bare action", 56, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screen->totalOf(c.kind), c.total);
        EXPECT_EQ(screen->coolingOf(c.kind), c.cooling);
    }
    // What the open sections show.
    toggle(screen, 0);
    toggle(screen, 4);
    toggle(screen, 6);
    std::map<std::string, std::vector<std::string>> counts;
    for (const auto& [title, count] : shownRows(screen)) {
        counts[title].push_back(count);
    }
    EXPECT_EQ(counts["Explorer Skill Save"], (std::vector<std::string>{"1/2"}));
    EXPECT_EQ(counts["Pilot Skill Save"], (std::vector<std::string>{"-"}));
    EXPECT_EQ(counts["Repair on Wilderness Landing"], (std::vector<std::string>{"0/1", "0/1"}))
        << "a row in two sections shows the same count in both";
    EXPECT_EQ(counts["Repair on Urban Landing"], (std::vector<std::string>{"-", "-"}));
}

TEST_F(CrewTalentSummaryTest, SectionsStartClosedAndToggleOneByOne)
{
    loadShip();
    KVStatusTalentSummary* screen = KVStatusTalentSummary::create(host.get());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);  // drawn, as the crew sheet shows it
    tick(0.2f);
    for (int s = 0; s < KVStatusTalentSummary::kSectionCount; ++s) {
        EXPECT_FALSE(screen->isSectionOpen(s));
    }
    EXPECT_TRUE(shownRows(screen).empty());
    toggle(screen, 13);
    toggle(screen, 1);
    const std::vector<std::pair<std::string, std::string>> rows = shownRows(screen);
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows.front().first, "Any Captain Type");
    EXPECT_EQ(rows.back().first, "Increase Access Level");
    for (const auto& [title, count] : rows) {
        EXPECT_EQ(count, "-") << title << ": a crew without talents holds none";
    }
    toggle(screen, 1);
    EXPECT_FALSE(screen->isSectionOpen(1));
    EXPECT_TRUE(screen->isSectionOpen(13));
    EXPECT_EQ(shownRows(screen).size(), 6u);
    // Opening a section keeps the list's distance from its top.
    SGScrollViewHover* view = screen->getScrollView();
    ASSERT_NE(view, nullptr);
    toggle(screen, 0);
    const float before = view->getContainer()->getContentSize().height;
    view->setContentOffset(sg::SGPoint(0.0f, view->getContentOffset().y + 40.0f), false);
    // Scrolled to the header first, as a player scrolls to it before the press.
    const std::string fifth = talentmanifest::sectionTitle(5);
    sgtest::scrollIntoView(
        sgtest::findNode(screen, [&fifth](sg::SGNode* node) { return sgtest::captionMatches(node, fifth); }), pressWay());
    const float fromTop = view->getContentOffset().y + before;
    toggle(screen, 5);
    const float after = view->getContainer()->getContentSize().height;
    EXPECT_GT(after, before);
    // To the point: the rebuild keeps the distance in whole points, a drag leaves fractions.
    EXPECT_NEAR(view->getContentOffset().y + after, fromTop, 1.0f);
}

// A section opens when its header is pressed on its title; the header's
// frame keeps its place in the block, the click plate lies under it.
TEST_F(CrewTalentSummaryTest, ASectionHeaderOpensWhenPressedWithItsPlateUnderTheFrame)
{
    loadShip();
    KVStatusTalentSummary* screen = KVStatusTalentSummary::create(host.get());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    tick(0.2f);
    sgtest::DrawnControl title;
    ASSERT_TRUE(sgtest::findDrawnCaption(screen, "SKILL SAVING", &title));
    sg::SGNode* header = title.node->getParent();
    ASSERT_NE(header, nullptr);
    // The text block's frame (its tag 100) and the plate's menu.
    sg::SGNode* frame = header->getChildByTag(100);
    sg::SGNode* plate = nullptr;
    for (unsigned i = 0; i < header->getChildren()->count(); ++i) {
        if (auto* menu = dynamic_cast<sg::SGMenu*>(header->getChildren()->objectAtIndex(i))) {
            plate = menu;
        }
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(frame->getZOrder(), 0);
    EXPECT_EQ(plate->getZOrder(), -1);
    EXPECT_EQ(title.node->getZOrder(), 0);
    ASSERT_TRUE(sgtest::pressCaption(screen, "SKILL SAVING"));
    EXPECT_TRUE(screen->isSectionOpen(0));
    EXPECT_EQ(shownRows(screen).size(), 12u);
}

TEST_F(CrewTalentSummaryTest, EveryRowCountsAKindTheShippedDataHolds)
{
    // The section table as the screen lists it.
    const int expected[] = {12, 11, 7, 5, 6, 6, 7, 7, 9, 8, 8, 14, 13, 6};
    std::vector<int> perSection(talentmanifest::kSectionCount, 0);
    for (const talentmanifest::Row& row : talentmanifest::rows()) {
        ++perSection[static_cast<size_t>(row.section)];
    }
    EXPECT_EQ(perSection, std::vector<int>(std::begin(expected), std::end(expected)));
    std::vector<talentmanifest::TalentKind> shipped;
    CppSQLite3Query q = data->getDb()->execQuery("SELECT talentType, actionType, resultType, skillType FROM Talent;");
    for (; !q.eof(); q.nextRow()) {
        shipped.push_back({q.getIntField(0), q.getIntField(1), q.getIntField(2), q.getStringField(3)});
    }
    for (const talentmanifest::Row& row : talentmanifest::rowsWithoutTalents(shipped)) {
        ADD_FAILURE() << row.title << " of " << talentmanifest::sectionTitle(row.section) << " has no Talent row";
    }
    // The rows that fill the manifest's kinds can be learned: a job offers each of them.
    EXPECT_EQ(data->getDb()->execScalar("SELECT COUNT(*) FROM Talent WHERE _id BETWEEN 4700 AND 4751 AND jobType NOT "
                                        "IN (SELECT jobType FROM Job WHERE enabled = 1);"),
              0);
    // And the check names what is missing.
    const std::vector<talentmanifest::Row> none = talentmanifest::rowsWithoutTalents({});
    EXPECT_EQ(none.size(), 117u) << "the two landing repairs stand in two sections each";
}

}  // namespace
}  // namespace crewtest
