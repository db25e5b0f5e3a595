/*
 * Drives the cargo list as a player would, by touches and presses, and compares what the screen
 * shows with what is left in the ShipCargo and StashCargo tables. A typical test writes its stock
 * with holdCargo or stashCargo, opens the list from the Ship Status scene or over the map, and
 * then touches rows by index. Those indexes shift with the tab, the filter and the sort, so tests
 * either look a row up by its resource or fix the layout first. The map held in regionMap is
 * shared state: the ship's figure is read through it. The demand test at the end stands apart and
 * feeds weights straight to the rule functions, with no screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/status/CargoScreensFixture.h"
#include "models/ship/KVCargoOrder.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusCargoTabs.h"
#include "status/KVStatusDataList.h"
#include "status/KVStatusMissionItemList.h"

namespace {

// Resources of the shipped table by what the screens make of them.
constexpr int kLegal7 = 1;        // legal 7, no permit: Mining and Tradeway want it
constexpr int kLegal5 = 7;        // legal 5, no permit
constexpr int kLegal6 = 4;        // legal 6, no permit
constexpr int kIllegal4 = 10;     // legal 4, mines and refineries supply it, every other kind wants it
constexpr int kLegal3 = 2;        // legal 3
constexpr int kRarePermit = 51;   // legal 5, permit 1, a rare good

// Adds to the shared cargo fixture the helpers that read the list back, either from its row data
// (unitsOf) or from the drawn cells (rowIcon, rowLabel). The cell helpers answer "(none)" for a
// missing cell or child, so an expectation fails with readable text instead of dereferencing null.
class CargoListTest : public statustest::CargoScreensTest {
protected:
    // Returns the index of the first row carrying the resource, not a number of units, and -1 when
    // no row does. Look the row up again after a dump, filter or sort, because the index is just a
    // position in the present order.
    static int unitsOf(KVStatusCargoList* list, int resource)
    {
        for (int i = 0; i < list->getRowCount(); ++i) {
            if (list->rowAt(i)->getCargoTypeId() == resource) {
                return i;
            }
        }
        return -1;
    }
    // Reads the total kept by the ship's figure on the map, not the table, so a test can tell
    // whether a dump updated both. It dereferences regionMap, which must be set before the call.
    int tally() { return regionMap->getShipFigure()->getCargoTotal(); }
    // The wait after the pop gives the scene change time to finish before the next case opens its
    // own list.
    void closeScreen()
    {
        director->popScene();
        tick(0.3f);
    }
    // Names the cell's icon by comparing it with the four frames listed here. An icon outside this
    // list cannot be recognised, so a new kind of row needs its frame added.
    static std::string rowIcon(KVStatusCargoList* list, int index)
    {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        auto* icon = cell != nullptr ? dynamic_cast<sg::SGSprite*>(cell->getChildByTag(300)) : nullptr;
        return icon != nullptr ? frameOf(icon, {"icon_exchange_illegal.png", "icon_exchange_permitrestricted.png",
                                                "icon_exchange_legal.png", "btn_waypoint_normal.png"})
                               : std::string("(none)");
    }
    static std::string rowLabel(KVStatusCargoList* list, int index, int tag)
    {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        auto* label = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag)) : nullptr;
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    }
};

// The player's way in: the Ship Status scene's cargo tray replaces it with
// the hold. A touched line opens its detail at its full count, the slider
// chooses the units and Dump vents them; the line keeps the rest at its
// unit cost, the ship's tally drops, and nothing is selected after.
TEST_F(CargoListTest, TheCargoTrayOpensTheHoldAndTheDumpVentsTheChosenUnits)
{
    // Keeps the table id of the row, because the list index may change while the id still finds
    // the same parcel after the dump. The cost is for the whole parcel: 105 for 10 units is 10.5
    // each.
    const int vented = holdCargo(kLegal5, 10, 105);
    holdCargo(kLegal7, 12, 300);
    KVStatusCargoList* list = openCargoFromStatus();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(director->getSceneStackCount(), 2u) << "the hold replaced the Ship Status scene";
    EXPECT_EQ(list->getTitle(), KVStatusCargoList::kHoldTitle);
    EXPECT_EQ(list->getSortType(), 3);
    ASSERT_EQ(list->getRowCount(), 2);
    // Less-or-equal lets two resources share a base price without failing the order check.
    EXPECT_LE(list->rowAt(0)->getUnitValue(), list->rowAt(1)->getUnitValue()) << "base price ascending";

    const int row = unitsOf(list, kLegal5);
    clearPlayedEffects();
    touchRow(list, row);
    EXPECT_EQ(list->getSelectedRow(), row);
    EXPECT_EQ(playedEffects(), std::vector<int>{20});
    // Opening the detail preselects the full count, so pressing Dump without moving the slider
    // would vent all 10 units.
    EXPECT_EQ(list->getDumpCount(), 10);
    ASSERT_NE(list->getDumpUnitsLabel(), nullptr);
    EXPECT_EQ(std::string(list->getDumpUnitsLabel()->getString()), "10 Units");
    sg::extension::SGControlSlider* slider = dumpSlider(list);
    ASSERT_NE(slider, nullptr);
    // A value between two whole numbers shows that the slider cuts rather than rounds: 1.7 must
    // give 1, which also checks the singular "Unit" and the value of a single unit.
    slider->setValue(1.7f);
    EXPECT_EQ(std::string(list->getDumpUnitsLabel()->getString()), "1 Unit");
    EXPECT_EQ(list->getDumpValueLabel()->getString(), std::string(formatMoney(resourceBasePrice(kLegal5))));
    slider->setValue(4.0f);
    EXPECT_EQ(std::string(list->getDumpUnitsLabel()->getString()), "4 Units");
    EXPECT_EQ(list->getDumpValueLabel()->getString(), std::string(formatMoney(4 * resourceBasePrice(kLegal5))));

    // Taken right before the press, so the later check measures this dump alone: 4 units fewer,
    // whatever else the hold carries.
    const int before = tally();
    sg::SGMenuItemSprite* dump = dumpButton(list);
    ASSERT_NE(dump, nullptr);
    // Pressed where the detail panel draws it.
    ASSERT_TRUE(pressDrawn(dump, "Dump"));
    EXPECT_EQ(cargoRow("ShipCargo", vented), std::make_pair(6, 63)) << "6 x 10.5, cut to a whole number";
    EXPECT_EQ(tally(), before - 4);
    // A finished dump closes the detail as well: no selected row, no units label and a count back
    // at 0, so no old count is left for the next line touched.
    EXPECT_EQ(list->getSelectedRow(), -1);
    EXPECT_EQ(list->getDumpUnitsLabel(), nullptr);
    EXPECT_EQ(list->getDumpCount(), 0);

    // The same line touched twice: open, then closed with the other sound.
    const int again = unitsOf(list, kLegal5);
    clearPlayedEffects();
    touchRow(list, again);
    touchRow(list, again);
    // Effect 20 belongs to opening a line and effect 1 to closing it; the order in the vector
    // matters.
    EXPECT_EQ(playedEffects(), (std::vector<int>{20, 1}));
    EXPECT_EQ(list->getSelectedRow(), -1);
    EXPECT_EQ(list->getDumpUnitsLabel(), nullptr);
}

// The dump, line by line: the units are checked against what the hold or
// stash holds when Dump is pressed, the line goes only at 0, a stash keeps
// its whole-number unit cost and the ship's tally moves only for the hold.
TEST_F(CargoListTest, TheDumpWritesExactlyWhatIsLeft)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    // tally() goes through regionMap, so it has to point at the map this test opens the list over.
    regionMap = map;
    // One parcel in one stash gives a fixed layout on the stash tab: heading at row 0, parcel at
    // row 1.
    const int stashZone = zoneIn(quadrantId, "Hideout");
    // One dump: the stock before it, the units ordered, and the count and cost expected after it.
    // A left of {-1, -1} means the row is gone from its table, and noOrders marks the case where
    // the dump is refused with a notice.
    struct Case {
        const char* name;
        bool stash;
        int count;
        int cost;
        int soldMeanwhile;  // units gone from the row after the panel opened
        int units;
        std::pair<int, int> left;
        bool noOrders;
    };
    // The first and fifth cases differ just in the place: 105 for 10 units, 4 dumped. The hold
    // keeps 6 x 10.5 = 63, while the stash first cuts the unit cost to 10 and keeps 6 x 10 = 60.
    // In the third case 7 of 10 units vanish while the panel is open, so an order for 10 meets 3
    // and the row must go instead of falling below 0.
    const std::vector<Case> cases = {
        {"some of the hold", false, 10, 105, 0, 4, {6, 63}, false},
        {"all of the hold", false, 12, 240, 0, 12, {-1, -1}, false},
        {"more than the hold holds now", false, 10, 100, 7, 10, {-1, -1}, false},
        {"no units chosen", false, 10, 100, 0, 0, {10, 100}, true},
        {"some of a stash", true, 10, 105, 0, 4, {6, 60}, false},
        {"the last of a stash", true, 5, 50, 0, 5, {-1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row by row, as the game empties a hold: a bare DELETE truncates the
        // table without telling whoever counts from its rows.
        exec("DELETE FROM ShipCargo WHERE _id > 0; DELETE FROM StashCargo;");
        // The id belongs to either StashCargo or ShipCargo, so the check after the dump has to
        // pick the table by the same flag.
        const int id = c.stash ? stashCargo(stashZone, kLegal5, c.count, c.cost) : holdCargo(kLegal5, c.count, c.cost);
        KVStatusCargoList* list = openCargoOver(map);
        ASSERT_NE(list, nullptr);
        if (c.stash) {
            ASSERT_TRUE(sgtest::pressMatching(list, "the stash tab",
                                              sgtest::itemWithIcon("ui_table6_tab_cache_normal.png"), pressWay()));
            // Confirms heading then parcel before row 1 is touched; touching a heading would plot
            // a course instead of opening a detail.
            ASSERT_EQ(rowKinds(list), (std::vector<int>{-1, kLegal5}));
        }
        const int row = c.stash ? 1 : 0;
        touchRow(list, row);
        ASSERT_EQ(list->getSelectedRow(), row);
        EXPECT_TRUE(showsText(list->getDetailContent(), c.stash ? "DUMP STASHED CARGO?" : "DUMP CARGO?"));
        // Changes the table behind the open panel and then sets the count directly, so the order
        // stays at the 10 units the panel was opened with. The UPDATE names ShipCargo alone, so a
        // stash case must leave soldMeanwhile at 0.
        if (c.soldMeanwhile > 0) {
            exec("UPDATE ShipCargo SET cargoCount = cargoCount - " + std::to_string(c.soldMeanwhile) +
                 " WHERE _id = " + std::to_string(id) + ";");
            list->setDumpCount(c.units);
        } else {
            dumpSlider(list)->setValue(static_cast<float>(c.units));
        }
        ASSERT_NE(dumpButton(list), nullptr);
        ASSERT_TRUE(pressDrawn(dumpButton(list), "Dump"));
        frame();
        EXPECT_EQ(cargoRow(c.stash ? "StashCargo" : "ShipCargo", id), c.left);
        // IFNULL turns the NULL that SUM gives over an empty table into 0. In the stash cases the
        // hold is empty throughout, so the figure has to read 0 before and after the dump.
        EXPECT_EQ(tally(), sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo;")) << "the figure counts the hold";
        EXPECT_EQ(showsText(list, KVStatusCargoList::kNoDumpOrders), c.noOrders);
        // A refused dump leaves the line selected so the player can choose units and try again; a
        // dump that went through clears the selection.
        EXPECT_EQ(list->getSelectedRow(), c.noOrders ? row : -1);
        // With its last parcel gone the stash has no reason for a heading, so the list drops from
        // two rows to none and the empty label takes over.
        if (c.stash && c.left.first == -1) {
            EXPECT_EQ(list->getRowCount(), 0) << "the emptied stash's heading goes with it";
            EXPECT_TRUE(list->getEmptyLabel()->isVisible());
        }
        // Leaves the map on top again, which the next case needs for opening its own list.
        closeScreen();
    }
}

// The stash list: each stash's heading before its own parcels, ordered by
// jumps (ties by zone), a stash without a zone last; the filters keep the
// headings. The hold: the filters and the two sort columns.
TEST_F(CargoListTest, TheListGroupsStashesByJumpsAndFiltersAndSortsTheHold)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    // The order of these zones matters. Lost and Home tie at 0 jumps and the tie goes by zone, so
    // the expected lists below need Lost's zone to come before Home's.
    const int deep = zoneIn(kDeep, "Deep Cache");
    const int lost = zoneIn(kLost, "Lost Cache");
    const int home = zoneIn(quadrantId, "Home Cache");
    const int near = zoneIn(kNear, "Near Cache");
    // Parcels go in out of jump order, Deep first, so the expected grouping cannot come from
    // insertion order. Home gets two parcels to show that they share one heading.
    stashCargo(deep, kLegal6, 3, 30);
    stashCargo(home, kLegal5, 2, 20);
    stashCargo(home, kRarePermit, 1, 90);
    stashCargo(near, kIllegal4, 4, 40);
    stashCargo(lost, kLegal3, 5, 50);
    // Zone -1 stands for a stash without a zone; it must still be listed, under the last heading.
    stashCargo(-1, kLegal7, 6, 60);
    KVStatusCargoList* list = openCargoOver(map);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getEmptyLabel()->getString(), std::string("The cargo hold is empty."));
    EXPECT_TRUE(list->getEmptyLabel()->isVisible());

    ASSERT_TRUE(sgtest::pressMatching(list, "the stash tab", sgtest::itemWithIcon("ui_table6_tab_cache_normal.png"),
                                      pressWay()));
    EXPECT_EQ(list->getTitle(), KVStatusCargoList::kStashTitle);
    // In kinds a negative number is a heading, counted from -1 downwards, and a positive one is
    // the resource of a parcel.
    struct Case {
        const char* name;
        int filter;
        std::vector<int> kinds;
    };
    // Filter 3 drops the parcels of legal 6 and 7 and filter 2 keeps just the one that needs a
    // permit. Headings -4 and -5 stay even with nothing below them, which is why the empty label
    // must remain hidden.
    const std::vector<Case> cases = {
        {"all", 1, {-1, kLegal3, -2, kLegal5, kRarePermit, -3, kIllegal4, -4, kLegal6, -5, kLegal7}},
        {"legal anywhere", 3, {-1, kLegal3, -2, kLegal5, kRarePermit, -3, kIllegal4, -4, -5}},
        {"permit", 2, {-1, -2, kRarePermit, -3, -4, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pickFilter(list, c.filter);
        EXPECT_EQ(rowKinds(list), c.kinds);
        EXPECT_FALSE(list->getEmptyLabel()->isVisible());
        // The mark on the filter button tells the player that rows may be missing, so it shows for
        // each filter here except 1, which shows all.
        sg::SGNode* mark = list->getFilterButton()->getNormalImage()->getChildByTag(1);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), c.filter != 1);
    }
    // Lost (no stored route) and home count 0 jumps, home's zone after Lost's.
    const std::vector<std::pair<int, std::string>> headings = {
        {0, "1. Stash at Lost Cache in Lost Quadrant"},
        {2, "2. Stash at Home Cache in "},
        {5, "3. Stash at Near Cache in Near Quadrant"},
        {7, "4. Stash at Deep Cache in Deep Quadrant"},
    };
    // The last case left the permit filter on. The row numbers below hold for the full list: one
    // parcel under Lost puts Home's heading at 2, two under Home put Near's at 5, and one under
    // Near puts Deep's at 7.
    pickFilter(list, 1);
    for (const auto& [row, text] : headings) {
        // Comparing rfind(text, 0) with 0 is a prefix test. It lets Home's entry stop before the
        // name of its quadrant.
        EXPECT_EQ(rowLabel(list, row, 401).rfind(text, 0), 0u) << rowLabel(list, row, 401);
        EXPECT_EQ(rowIcon(list, row), "btn_waypoint_normal.png");
    }
    EXPECT_EQ(rowLabel(list, 0, 203), "Click to plot course in local quadrant");
    EXPECT_EQ(rowLabel(list, 5, 203), "Click to plot course 1 jump away");
    EXPECT_EQ(rowLabel(list, 7, 203), "Click to plot course 3 jumps away");
    // Row 9 is the heading of the stash without a zone; it has nowhere to plot a course to, so its
    // hint differs from the others.
    EXPECT_EQ(rowLabel(list, 9, 203), KVStatusCargoList::kUnknownStashHint);
    EXPECT_EQ(rowLabel(list, 3, 209), "[5]");
    EXPECT_EQ(rowIcon(list, 3), "icon_exchange_legal.png");
    EXPECT_EQ(rowIcon(list, 4), "icon_exchange_permitrestricted.png");
    EXPECT_EQ(rowIcon(list, 6), "icon_exchange_illegal.png");
    EXPECT_EQ(rowLabel(list, 6, 203), "4 units");

    // The hold, under the filters and both sort columns.
    exec("DELETE FROM StashCargo;");
    // One resource for each outcome: legal 6, legal 5, permit needed and illegal in places. The
    // counts differ from 1 to 4, and the single unit checks the singular label.
    holdCargo(kLegal6, 1, 10);
    holdCargo(kLegal5, 2, 20);
    holdCargo(kRarePermit, 3, 30);
    holdCargo(kIllegal4, 4, 40);
    ASSERT_TRUE(sgtest::pressMatching(list, "the hold tab", sgtest::itemWithIcon("ui_table6_tab_cargo_normal.png"),
                                      pressWay()));
    EXPECT_EQ(list->getTitle(), KVStatusCargoList::kHoldTitle);
    EXPECT_EQ(rowLabel(list, unitsOf(list, kLegal6), 203), "1 unit");
    // Captures the list by reference and rereads it on each call, so the same lambda gives the
    // order before and after a sort.
    const auto names = [&list] {
        std::vector<std::string> out;
        for (int i = 0; i < list->getRowCount(); ++i) {
            out.emplace_back(resourceName(list->rowAt(i)->getCargoTypeId()));
        }
        return out;
    };
    const auto prices = [&list] {
        std::vector<int> out;
        for (int i = 0; i < list->getRowCount(); ++i) {
            out.push_back(list->rowAt(i)->getUnitValue());
        }
        return out;
    };
    // The expected order is built from the names on screen, so the test does not depend on how the
    // resources are called. Using its exact reverse for the descending sort works as long as no
    // two names are equal.
    std::vector<std::string> ascending = names();
    std::sort(ascending.begin(), ascending.end());
    // Pressing a column first sorts it ascending and pressing it again turns it round: 1 then 2
    // for the name, 3 then 4 for the price.
    ASSERT_TRUE(pressDrawn(list->getSortNameButton(), "the name column"));
    EXPECT_EQ(list->getSortType(), 1);
    EXPECT_EQ(names(), ascending);
    ASSERT_TRUE(pressDrawn(list->getSortNameButton(), "the name column"));
    EXPECT_EQ(list->getSortType(), 2);
    EXPECT_EQ(names(), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
    ASSERT_TRUE(pressDrawn(list->getSortPriceButton(), "the price column"));
    EXPECT_EQ(list->getSortType(), 3);
    std::vector<int> up = prices();
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    ASSERT_TRUE(pressDrawn(list->getSortPriceButton(), "the price column"));
    EXPECT_EQ(list->getSortType(), 4);
    std::vector<int> down = prices();
    // Walking the prices backwards and finding them ascending means they descend on screen; equal
    // neighbours pass.
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));

    pickFilter(list, 3);
    EXPECT_EQ(list->getRowCount(), 3) << "legal 6 is the only one dropped";
    // Leaves a hold that is not empty but has nothing to show under filter 3. Picking the filter
    // again brings the changed table into the list, and the label must then blame the filter, not
    // an empty hold.
    exec("DELETE FROM ShipCargo WHERE cargoTypeId <> " + std::to_string(kLegal6) + ";");
    pickFilter(list, 3);
    EXPECT_EQ(list->getRowCount(), 0);
    EXPECT_EQ(list->getEmptyLabel()->getString(), std::string("There are no resources under this filter setting."));
    exec("DELETE FROM ShipCargo;");
    ASSERT_TRUE(sgtest::pressMatching(list, "the stash tab", sgtest::itemWithIcon("ui_table6_tab_cache_normal.png"),
                                      pressWay()));
    // Filter 3 was the last one picked, yet with no stash at all the text must be that of an empty
    // stash list, not that of the filter.
    EXPECT_EQ(list->getEmptyLabel()->getString(),
              std::string("Captain, we have no cargo units hidden in wilderness zones at this time."));
}

// The detail of a legal, a permitted and an illegal line: the permit row
// and hint, the trade law sentence, the demand sentence and the captain's
// permits that cover the line, highest standing first.
TEST_F(CargoListTest, TheDetailNamesPermitsLawAndDemand)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    // Three factions with different permits: 3 holds permit 2, 4 holds permit 1 and 5 holds none
    // despite the highest rep. The rare good needs permit 1, so 3 and 4 cover it and 5 must not
    // appear.
    exec("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) VALUES (3, 50, 0, 2, 0, 0), "
         "(4, 20, 0, 1, 0, 0), (5, 80, 0, 0, 0, 0);");
    holdCargo(kLegal7, 1, 10);
    holdCargo(kRarePermit, 1, 10);
    holdCargo(kIllegal4, 1, 10);
    KVStatusCargoList* list = openCargoOver(map);
    ASSERT_NE(list, nullptr);
    const std::string covered3 =
        std::string(factionShortName(3)) + " " + traderRankTitle(2) + " (Rank 2)";
    const std::string covered4 =
        std::string(factionShortName(4)) + " " + traderRankTitle(1) + " (Rank 1)";
    // Each case lists texts the detail must show and texts it must not, so a sentence left over
    // from another kind of line is caught too.
    struct Case {
        const char* name;
        int resource;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    // The permit line must name both covering factions but no "(Rank 0)", which is how faction 5
    // would show up. The legal and the illegal line need no permit, so neither may list covered3.
    const std::vector<Case> cases = {
        {"legal",
         kLegal7,
         {"Legality:", "In demand on Mining, Tradeway Zones."},
         {"Permit:", "Black Market or Indie", "Trade Law", "Rare Trade Goods", covered3}},
        {"permitted",
         kRarePermit,
         {"Permit:", std::string(traderRankTitle(1)) + "'s (Rank 1)", "Black Market or Indie world.",
          "Trade Law 5 or lower", "When selling Rare Trade Goods", covered3, covered4},
         {"(Rank 0)"}},
        {"illegal",
         kIllegal4,
         {"Trade Law 4 or lower",
          "In demand on Pop, Farming, Industrial, Orbital, High Tech, Lux Pop, Tradeway Zones."},
         {"Permit:", covered3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = unitsOf(list, c.resource);
        touchRow(list, row);
        ASSERT_EQ(list->getSelectedRow(), row);
        sg::SGNode* detail = list->getDetailContent();
        EXPECT_TRUE(showsText(detail, resourceName(c.resource)));
        for (const std::string& text : c.shown) {
            EXPECT_TRUE(showsText(detail, text)) << text;
        }
        for (const std::string& text : c.absent) {
            EXPECT_FALSE(showsText(detail, text)) << text;
        }
        // The second touch closes the detail, so the next case starts with nothing selected and
        // its own touch opens a line.
        touchRow(list, row);
    }
}

// A touched stash heading plots the course to the stash and says how far;
// an unreachable one says so and leaves the course; the selection stays.
TEST_F(CargoListTest, AStashHeadingPlotsItsCourse)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    // Home is created before Lost here, the reverse of the grouping test, so the tie at 0 jumps
    // now puts Home first.
    const int home = zoneIn(quadrantId, "Home Cache");
    const int near = zoneIn(kNear, "Near Cache");
    const int lost = zoneIn(kLost, "Lost Cache");
    stashCargo(home, kLegal5, 1, 10);
    stashCargo(near, kLegal5, 1, 10);
    stashCargo(lost, kLegal5, 1, 10);
    KVStatusCargoList* list = openCargoOver(map);
    ASSERT_NE(list, nullptr);
    // Stands in for the galactic map and records each quadrant the list asks it to show. It is
    // handed over by address, so it has to live as long as the list may use it.
    statustest::QuadrantRecorder galaxy;
    list->setPickTarget(&galaxy);
    ASSERT_TRUE(sgtest::pressMatching(list, "the stash tab", sgtest::itemWithIcon("ui_table6_tab_cache_normal.png"),
                                      pressWay()));
    // Home (0 jumps), Lost (no stored route: 0 jumps), Near (1 jump).
    ASSERT_EQ(rowKinds(list), (std::vector<int>{-1, kLegal5, -2, kLegal5, -3, kLegal5}));
    // Selects a parcel beforehand, so the cases can prove that touching a heading leaves the
    // selection at row 1.
    touchRow(list, 1);
    ASSERT_EQ(list->getSelectedRow(), 1);
    // The cases build on each other and must keep their order: neither the plotted path nor the
    // recorder is reset between them.
    struct Case {
        const char* name;
        int row;
        std::string notice;
        std::vector<std::pair<int, int>> path;
        std::vector<int> shown;
    };
    // Rows 4, 2 and 0 are the headings of Near, Lost and Home. The unreachable Lost expects the
    // path and the quadrants left by Near, unchanged; Home then replaces the path with a single
    // row and adds its quadrant to the record.
    const std::vector<Case> cases = {
        {"one jump", 4, "Plotted Route to Stash 1 Jump Away", {{kNear, 0}, {0, 2}}, {kNear}},
        {"no route", 2, KVStatusCargoList::kNoStashRoute, {{kNear, 0}, {0, 2}}, {kNear}},
        {"own quadrant", 0, "Plotted Route to Stash in local Quadrant.", {{0, 2}}, {kNear, quadrantId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPlayedEffects();
        touchRow(list, c.row);
        EXPECT_TRUE(showsText(list, c.notice)) << c.notice;
        EXPECT_EQ(pathRows(), c.path);
        EXPECT_EQ(galaxy.quadrants, c.shown);
        EXPECT_EQ(list->getSelectedRow(), 1);
        // Touching a heading plays neither the opening nor the closing sound, since no detail
        // opens or closes.
        EXPECT_TRUE(playedEffects().empty());
    }
}

// The galactic map's cargo tray pushes the list with the map's overlay as
// the place the stashes' quadrants are shown on; any other host's tray
// hands none.
TEST_F(CargoListTest, TheGalacticMapsTrayHandsItsOverlayOn)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    statustest::QuadrantRecorder galaxy;
    for (const bool galactic : {true, false}) {
        SCOPED_TRACE(galactic ? "galactic map" : "pushing host");
        // The first pass leaves its list on the stack, so the second must return to the map's
        // scene before it adds a bar there.
        if (director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        KVRegionMapHudEverywhere* bar = KVRegionMapHudEverywhere::create();
        ASSERT_NE(bar, nullptr);
        bar->setDelegate(map);
        bar->buildFooter(galactic ? KVRegionMapHudEverywhere::kHostGalacticMap : KVRegionMapHudEverywhere::kHostPushes,
                         0);
        // The overlay is set for both hosts, so the null target in the second pass shows that the
        // kind of host decides, not a missing overlay.
        bar->setOverlayDelegate(&galaxy);
        scene->addChild(bar, 30);
        ASSERT_TRUE(pressMatching(bar, "the cargo tray", sgtest::itemWithIcon("main_hud_cargo_tray_normal.png")));
        KVStatusCargoList* list = waitFor<KVStatusCargoList>(40);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(director->getSceneStackCount(), 2u) << "pushed over the map";
        EXPECT_EQ(list->getPickMode(), galactic ? 1 : 0);
        EXPECT_EQ(list->getPickTarget(), galactic ? &galaxy : nullptr);
        // The scene outlives the pass, so without this the first bar would still hang on it, with
        // its own cargo tray, during the second.
        bar->removeFromParentAndCleanup(true);
    }
}

// The demand fields and sentence from the economy weights: the strongest
// consumer first, the orbital weight as high tech and then as station, and
// a resource no kind of zone wants.
TEST(CargoDemandTest, TheStrongestConsumersAndTheSentence)
{
    // The weights go into the setters by position, so their order here must match the calls in the
    // loop. A negative weight means the zone wants the resource; positive ones and 0 do not count,
    // as the case "none" shows.
    struct Case {
        const char* name;
        std::vector<int> weights;  // pop, farm, mine, refine, indust, orbital, lux, smugg
        int id;
        std::pair<int, int> zones;
        std::string text;
    };
    // The two fields go by strength and the sentence by zone type: with farm at -1 and lux at -3
    // the fields are {7, 2}, but the text names Farming first. A lone orbital weight fills both
    // fields, 6 and then 10. With pop and mine both at -2 the lower type leads, giving {1, 3}. Id
    // 51 adds the rare goods sentence that id 12 lacks.
    const std::vector<Case> cases = {
        {"none", {0, 1, 2, 0, 3, 0, 1, 0}, 12, {0, 0}, "In demand on no particular Zones."},
        {"one", {0, 0, -2, 0, 0, 0, 0, 0}, 12, {3, 0}, "In demand on Mining Zones."},
        {"orbital only", {0, 0, 0, 0, 0, -1, 0, 0}, 12, {6, 10}, "In demand on Orbital, High Tech Zones."},
        {"farm and lux, lux stronger", {1, -1, 0, 0, 0, 0, -3, 0}, 12, {7, 2}, "In demand on Farming, Lux Pop Zones."},
        {"tie keeps the lower type", {-2, 0, -2, 0, 0, 0, 0, 0}, 12, {1, 3}, "In demand on Pop, Mining Zones."},
        {"rare", {0, 0, -1, 0, 0, 0, 0, 0}, 51, {3, 0}, "In demand on Mining Zones. When selling Rare Trade Goods"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEResourcesByResourceModel* resource = KVEResourcesByResourceModel::create();
        resource->setId(c.id);
        resource->setPopEcon(c.weights[0]);
        resource->setFarmEcon(c.weights[1]);
        resource->setMineEcon(c.weights[2]);
        resource->setRefineEcon(c.weights[3]);
        resource->setIndustEcon(c.weights[4]);
        resource->setOrbitalEcon(c.weights[5]);
        resource->setLuxEcon(c.weights[6]);
        resource->setSmuggEcon(c.weights[7]);
        KVEShipCargoModel* row = KVEShipCargoModel::create();
        fillCargoDemandZones(row, resource);
        EXPECT_EQ(std::make_pair(row->getDemandZoneType1(), row->getDemandZoneType2()), c.zones);
        // Checks just the start of the sentence, so the rare case can stop partway through its
        // second sentence. The full text is printed on failure.
        EXPECT_EQ(cargoDemandText(resource, c.id).rfind(c.text, 0), 0u) << cargoDemandText(resource, c.id);
    }
}

}  // namespace
