// The starting-faction picker over the factions of a real galaxy map, driven
// as a player would; the profile screen is a recorder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/newgame/HoldingProfile.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "newgame/KVNewGameFactionList.h"
#include "rules/KVRules.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"

namespace {

using newgametest::HoldingProfile;

void factionListLabelTexts(sg::SGNode* node, std::vector<std::string>& out)
{
    // The label's text is taken before those of its children, so the texts come out in the order
    // in which the tree is built.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        out.push_back(label->getString());
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        factionListLabelTexts(static_cast<sg::SGNode*>(children->objectAtIndex(i)), out);
    }
}

// The lists opened here read the harness's map database, while the profile only records what is
// chosen. Row indices start at 0 and faction ids at 1, and the helpers and checks below keep
// converting between the two.
class KVNewGameFactionListTest : public sgtest::ScreenTest {
protected:
    // Tall enough for all nine rows at once.
    sg::SGSize windowSize() const override { return sg::SGSize(1920.0f, 1080.0f); }

    // Takes a faction id, not a row: 3 selects row 2. Passing 0 gives index -1, which opens the
    // list with nothing selected.
    KVNewGameFactionList* openList(int currentFactionId)
    {
        sg::SGArray* factions = KVNewGameFactionList::readStartingFactions(*databases().map);
        KVNewGameFactionList* list = KVNewGameFactionList::create(factions);
        // The helper returns a value, so a fatal ASSERT is not possible here.
        EXPECT_NE(list, nullptr);
        list->setDelegate(&profile);
        list->showFactionDetail(currentFactionId - 1);
        scene->addChild(list, 100);
        frame();
        return list;
    }

    void touchRow(KVNewGameFactionList* list, int index)
    {
        // The index is a row, one less than the faction id. The frame afterwards lets the list
        // settle before a test reads it.
        ASSERT_TRUE(sgtest::pressRow(list->getFactionTable(), index, pressWay()));
        frame();
    }

    std::vector<int> highlightedRows(KVNewGameFactionList* list)
    {
        std::vector<int> rows;
        for (int i = 0; i < list->getFactionCount(); ++i) {
            sg::extension::SGTableViewCell* cell = list->getFactionTable()->cellAtIndex(static_cast<unsigned int>(i));
            // A row out of view may have no cell and is left out, so the answer is complete only
            // while all rows fit in the window.
            if (cell != nullptr && cell->getChildByTag(KVNewGameFactionListCell::kHighlightTag)->isVisible()) {
                rows.push_back(i);
            }
        }
        return rows;
    }

    // The texts under the detail nodes of one tag, in stack order.
    std::vector<std::string> detailTexts(KVNewGameFactionList* list, int tag)
    {
        std::vector<std::string> texts;
        auto* layout = static_cast<KVELinearLayer*>(list->getPanelLayout());
        // There is no detail panel until a faction is selected; an empty list of texts stands for
        // that state.
        if (layout == nullptr) {
            return texts;
        }
        sg::SGArray* nodes = layout->getNodes();
        for (unsigned int i = 0; i < nodes->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(nodes->objectAtIndex(i));
            // A tag of -1 takes in every node of the stack, which is how a test reads the whole
            // panel in order.
            if (tag == -1 || node->getTag() == tag) {
                factionListLabelTexts(node, texts);
            }
        }
        return texts;
    }

    // Shared by every list a test opens, so the calls of a second list follow those of the first
    // in one log.
    HoldingProfile profile;
};

TEST_F(KVNewGameFactionListTest, ListsTheMapsFactionsWithTheirHoldings)
{
    KVNewGameFactionList* list = openList(3);
    CCGMapDb& map = *databases().map;
    // The expected rows are read from the map separately, so the list is compared with the
    // database and not with itself.
    sg::SGArray* rows = map.readMapFactionsUpTo();
    // Row 2 is read further down, so the map must hold at least three factions for the test to go
    // on.
    ASSERT_GT(rows->count(), 2u);
    ASSERT_EQ(list->getFactionCount(), static_cast<int>(rows->count()));
    for (int i = 0; i < list->getFactionCount(); ++i) {
        auto* row = static_cast<KVEMapFactionModel*>(rows->objectAtIndex(static_cast<unsigned int>(i)));
        sg::extension::SGTableViewCell* cell = list->getFactionTable()->cellAtIndex(static_cast<unsigned int>(i));
        ASSERT_NE(cell, nullptr);
        auto text = [&](int tag) { return std::string(static_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))->getString()); };
        EXPECT_EQ(text(KVNewGameFactionListCell::kNameTag), row->getFactionName());
        // The motto is looked up by the row's own id instead of its index, so a shifted row would
        // show a mismatch.
        EXPECT_EQ(text(KVNewGameFactionListCell::kMottoTag), factionMotto(row->getId()));
    }

    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(highlightedRows(list), std::vector<int>{2});
    auto* third = static_cast<KVEMapFactionModel*>(rows->objectAtIndex(2));
    char holdings[256];
    // The counts come from the map itself, so the check stays right when the map's contents
    // change. Text beyond 255 characters would be cut off by the buffer and make the comparison
    // fail.
    std::snprintf(holdings, sizeof holdings,
                  "In this galactic map, %s controls %d Quadrants and %d landing zones across %d systems.",
                  third->getFactionName().c_str(), map.countMapQuadrantsOfFaction(3), map.countMapZonesOfFaction(3),
                  map.countMapPlanetsOfFaction(3));
    EXPECT_EQ(detailTexts(list, KVNewGameFactionList::kHoldingsTag), std::vector<std::string>{holdings});
    const std::vector<std::string> all = detailTexts(list, -1);
    // The panel starts with the name and then the motto in quotes. Reading with at() turns a panel
    // that is too short into a failed test instead of a stray read.
    EXPECT_EQ(all.at(0), third->getFactionName());
    EXPECT_EQ(all.at(1), std::string("\"") + factionMotto(3) + "\"");
    EXPECT_EQ(detailTexts(list, KVNewGameFactionList::kBonusRowTag),
              (std::vector<std::string>{"+4 Spice", "+2 Government"}));
    EXPECT_EQ(detailTexts(list, KVNewGameFactionList::kRuleTag).size(), 1u);
    EXPECT_TRUE(profile.calls.empty()) << "opening chooses nothing";
}

// Every name of the shipped map reads inside its row, the longest drawn
// smaller but never smaller than the motto beneath it, and clear of it.
// Every name of the shipped map stands on its row at the name's place,
// wrapping at 300, its letters inside the row and clear of the motto.
TEST_F(KVNewGameFactionListTest, EveryNameReadsInsideItsRow)
{
    KVNewGameFactionList* list = openList(1);
    const float rowWidth = list->getFactionTable()->getViewSize().width;
    for (int i = 0; i < list->getFactionCount(); ++i) {
        sg::extension::SGTableViewCell* cell = list->getFactionTable()->cellAtIndex(static_cast<unsigned int>(i));
        ASSERT_NE(cell, nullptr);
        auto* name = static_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameFactionListCell::kNameTag));
        auto* motto = static_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameFactionListCell::kMottoTag));
        // Adds the faction's name to any failure below, since the loop runs the same checks for
        // each row.
        SCOPED_TRACE(name->getString());
        // With the anchor at the lower left corner, the position (46, 40) is where the name's box
        // begins, and longer names grow only to the right and upwards.
        EXPECT_POINT_EQ(name->getAnchorPoint(), sg::SGPoint(0, 0));
        EXPECT_POINT_EQ(name->getPosition(), sg::SGPoint(46, 40));
        EXPECT_FLOAT_EQ(name->getWidth(), 300.0f);
        // Full scale for every name: a long one is not shrunk to fit.
        EXPECT_FLOAT_EQ(name->getScale(), 1.0f);
        const sg::SGRect box = name->boundingBox();
        const sg::SGRect under = motto->boundingBox();
        EXPECT_LE(box.getMaxX(), rowWidth - 8.0f) << "one line, a margin from the row's edge";
        EXPECT_FLOAT_EQ(motto->getWidth(), rowWidth) << "the motto wraps at the row's width";
        // The name's lower edge is at 40, so it has 40 units of height before it passes this
        // limit.
        EXPECT_LE(box.getMaxY(), 80.0f);
        // The boxes may overlap by 15% of the motto's height. For a motto 20 high that is 3 units,
        // so with the name starting at 40 the motto's box may reach up to 43.
        EXPECT_GE(box.getMinY(), under.getMaxY() - 0.15f * under.size.height) << "above the motto's letters";
    }
}

TEST_F(KVNewGameFactionListTest, BonusesRulesAndAffinitiesFollowTheFaction)
{
    struct Case {
        int factionId;
        std::vector<std::string> bonuses;
        // The row grows with its tallest bonus: 40 for single lines, 80 for faction 5, whose first
        // bonus breaks onto a second line.
        float bonusRowHeight;
        std::size_t rules;
    };
    const Case cases[] = {
        {1, {"+4 Economy", "+2 Starport"}, 40, 1},
        {5, {"+8 Economy for Mining, Refinery and\nIndustrial Zones", "+2 Starport"}, 80, 1},
        {6, {"+4 Spice", "+4 Military"}, 40, 2},
        {9, {"+1 to All Ratings"}, 40, 2},
    };
    // The recruit lines each faction should show, read before any frame
    // drains the rows.
    std::vector<std::vector<std::string>> affinityLines(10);
    // The expected lines are filed under the faction id itself, which is why there are ten slots
    // for nine factions and slot 0 stays empty.
    sg::SGArray* jobs = databases().data->readJobConfigsByGroup(1);
    for (unsigned int i = 0; i < jobs->count(); ++i) {
        auto* job = static_cast<KVEJobConfigModel*>(jobs->objectAtIndex(i));
        const int id = job->getOption2();
        // Jobs whose option is not a faction id from 1 to 9 give no line, and the check also keeps
        // the index within the ten slots.
        if (id >= 1 && id <= 9) {
            affinityLines[static_cast<std::size_t>(id)].push_back(
                "If a " + job->getName() + " is recruited from " + factionShortName(id) +
                ", they gain additional attribute bonuses for their faction affinity.");
        }
    }
    KVNewGameFactionList* list = openList(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factionId);
        // A map with fewer factions skips the cases it has no row for, so the case of faction 9
        // runs only when the list has nine rows.
        if (c.factionId > list->getFactionCount()) {
            continue;
        }
        // Faction 1 is already selected when the list opens. Touching its row again would confirm
        // it and close the screen, so only a different row is touched.
        if (list->getSelectedIndex() != c.factionId - 1) {
            touchRow(list, c.factionId - 1);
        }
        EXPECT_EQ(detailTexts(list, KVNewGameFactionList::kBonusRowTag), c.bonuses);
        // Fetched in each round, after the touch, so that it is the panel of the faction now
        // selected.
        auto* layout = static_cast<KVELinearLayer*>(list->getPanelLayout());
        sg::SGNode* bonusRow = nullptr;
        for (unsigned int i = 0; i < layout->getNodes()->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(layout->getNodes()->objectAtIndex(i));
            if (node->getTag() == KVNewGameFactionList::kBonusRowTag) {
                bonusRow = node;
            }
        }
        ASSERT_NE(bonusRow, nullptr);
        EXPECT_FLOAT_EQ(bonusRow->getContentSize().height, c.bonusRowHeight);
        EXPECT_EQ(detailTexts(list, KVNewGameFactionList::kRuleTag).size(), c.rules);

        // The order counts as well: the lines must follow the order in which the jobs were read. A
        // faction without such a job must show none.
        EXPECT_EQ(detailTexts(list, KVNewGameFactionList::kAffinityTag),
                  affinityLines[static_cast<std::size_t>(c.factionId)]);
    }
    EXPECT_EQ(factionZoneBonusItems(9).at(0).blue, true) << "the one blue bonus";
    // An id beyond the nine factions gives an empty list, not an error.
    EXPECT_TRUE(factionZoneBonusItems(10).empty());
}

TEST_F(KVNewGameFactionListTest, ATouchSelectsASecondTouchOrSelectConfirms)
{
    KVNewGameFactionList* list = openList(3);
    clearPlayedEffects();
    touchRow(list, 0);
    // Here the first touch reports nothing to the profile, unlike in the difficulty picker, where
    // it already sets the level.
    EXPECT_TRUE(profile.calls.empty()) << "another row is only selected";
    EXPECT_EQ(list->getSelectedIndex(), 0);
    EXPECT_EQ(highlightedRows(list), std::vector<int>{0});
    EXPECT_EQ(playedEffects(), std::vector<int>{20});

    touchRow(list, 0);
    // Row 0 is reported as faction 1, so the list turns the index back into an id before it tells
    // the profile, and closes afterwards.
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"faction 1", "close"}));
    EXPECT_EQ(playedEffects().back(), 1);

    // A second list on the same profile checks the other way to confirm: one press of Select, with
    // no row touched first.
    KVNewGameFactionList* again = openList(2);
    sg::SGNode* select = findByTag(again, KVNewGameFactionList::kSelectMenuTag);
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(select->getChildren()->objectAtIndex(0)), "Select"));
    frame();
    // The first two entries are left from the first list; Select added only the last two.
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"faction 1", "close", "faction 2", "close"}));
}

TEST_F(KVNewGameFactionListTest, WithoutAFactionNothingIsSelectedUntilARowIsTouched)
{
    KVNewGameFactionList* list = openList(0);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_TRUE(highlightedRows(list).empty());
    // With no selection the panel is absent altogether, not just empty, so code that reads it must
    // allow for null.
    EXPECT_EQ(list->getPanelLayout(), nullptr);
    EXPECT_EQ(findByTag(list, KVNewGameFactionList::kSelectMenuTag), nullptr) << "no Select to press";
    EXPECT_TRUE(profile.calls.empty()) << "nothing to confirm";

    // The first touch has to build the panel and its Select button from nothing, not merely
    // replace the texts of an earlier faction.
    touchRow(list, 4);
    EXPECT_EQ(list->getSelectedIndex(), 4);
    auto* select = dynamic_cast<sg::SGMenu*>(findByTag(list, KVNewGameFactionList::kSelectMenuTag));
    ASSERT_NE(select, nullptr);
    // Exactly one item, so the child pressed next can only be Select.
    ASSERT_EQ(select->getChildrenCount(), 1u);
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(select->getChildren()->objectAtIndex(0)), "Select"));
    // Row 4 was selected, so faction 5 is reported. The log is read straight after the press, so
    // both calls must come during it and not in a later frame.
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"faction 5", "close"}));
}

}  // namespace
