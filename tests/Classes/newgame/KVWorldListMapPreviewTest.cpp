// The star atlas over the shipped galaxy map 1: the local default, the jump
// radius filters, a search, the detail panel and the rows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "ui/KVAtlasRules.h"
#include "newgame/KVWorldListMapPreview.h"
#include "ui/CCGDropdownWidget.h"
#include "sprites/SGSprite.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KV2HoverLayer.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/crew/KVECharacterRankModel.h"

namespace {

// Opens the star atlas over a real map database and checks which planets it lists under each
// filter or search, and what its rows, detail panels and hover boxes show. SetUp opens the map and
// picks a quadrant, each test builds the atlas on that quadrant with openAtlas, and most then
// change the filter by pressing drawn buttons and read the outcome from getRows and getRowCount.
// The map and the quadrant id are shared state that the atlas receives when it is created, so a
// test that alters either does so before calling openAtlas.
class KVWorldListMapPreviewTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the databases would be opened for a test that will not run.
        if (IsSkipped()) {
            return;
        }
        databases();
        map = std::make_unique<CCGMapDb>();
        map->openDatabase(1, 1);
        sg::SGArray* active = map->readMapQuadrantsByActive(1);
        // A fatal failure here leaves SetUp and keeps the test body from running, so the read of
        // element 0 below never meets an empty array.
        ASSERT_GT(active->count(), 0u);
        quadrant = static_cast<KVEMapQuadrantModel*>(active->objectAtIndex(0))->getId();
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when map is still null.
        if (map) {
            map->closeDatabase();
        }
        ScreenTest::TearDown();
    }

    // Needs a finished SetUp, and runs one frame so that tests look at an atlas that has been
    // through the scene's loop. The checks use EXPECT because gtest's ASSERT macros only compile
    // in functions returning void.
    KVWorldListMapPreview* openAtlas()
    {
        KVWorldListMapPreview* atlas = KVWorldListMapPreview::create(quadrant, map.get(), databases().data.get());
        EXPECT_NE(atlas, nullptr);
        scene->addChild(atlas, 1000, KVWorldListMapPreview::kTag);
        frame();
        return atlas;
    }

    // The filter of that id chosen as a player does: the filter drop-down
    // opened by its button, then the filter's own button, known by its icon,
    // pressed in it.
    ::testing::AssertionResult chooseFilter(KVWorldListMapPreview* atlas, int id)
    {
        // An id missing from this table makes icons.at throw, so a test that chooses another
        // filter must first add its icon here.
        static const std::map<int, std::string> icons = {
            {1, "btn_table9_filter_all_normal.png"},        {30, "small_banner_0.png"},
            {46, "btn_filter_zone_jump_1_normal.png"},     {47, "btn_filter_zone_jump_2_normal.png"},
            {48, "btn_filter_zone_jump_3_normal.png"},     {49, "btn_filter_zone_jump_end_normal.png"},
        };
        // The same button closes an open drop-down, so it is pressed only when the list is hidden,
        // for instance not between two choices in a row.
        if (!atlas->getFilterDropdown()->isVisible()) {
            if (::testing::AssertionResult opened = pressDrawn(atlas->getFilterButton(), "Filter"); !opened) {
                return opened;
            }
            frame();
        }
        ::testing::AssertionResult chosen =
            pressMatching(atlas->getFilterDropdown(), "filter " + std::to_string(id), sgtest::itemWithIcon(icons.at(id)));
        frame();
        return chosen;
    }

    // Collapses the rows to their distinct quadrant ids: five rows of quadrant 7 give {7}. No rows
    // give an empty set, so comparing with {quadrant} also proves that something is listed.
    static std::set<int> rowQuadrants(KVWorldListMapPreview* atlas)
    {
        std::set<int> quadrants;
        for (unsigned i = 0; i < static_cast<unsigned>(atlas->getRowCount()); ++i) {
            quadrants.insert(static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(i))->getMapQuadId());
        }
        return quadrants;
    }

    std::unique_ptr<CCGMapDb> map;
    int quadrant = 0;
};

TEST_F(KVWorldListMapPreviewTest, OpensOnTheLocalQuadrantAndWidensByJumps)
{
    KVWorldListMapPreview* atlas = openAtlas();
    ASSERT_GT(atlas->getRowCount(), 0);
    EXPECT_EQ(rowQuadrants(atlas), (std::set<int>{quadrant}));
    EXPECT_EQ(atlas->getSelectedIndex(), 0);
    // rfind with start position 0 can only match at the beginning, which makes this a prefix test.
    EXPECT_EQ(std::string(atlas->getTitleLabel()->getString()).rfind("Zuza Atlas: ", 0), 0u);
    EXPECT_FALSE(atlas->getMultiQuadrant());
    // The menu may be null for this quadrant; where it exists, it must stay hidden in the local
    // view.
    if (atlas->getRareGoodMenu() != nullptr) {
        EXPECT_FALSE(atlas->getRareGoodMenu()->isVisible());
    }

    int previous = atlas->getRowCount();
    // The order matters: each radius is compared with the one before it, and the first with the
    // local default. Equal counts pass, since a wider radius may add no planet.
    for (int filter : {46, 47, 48, 49}) {
        ASSERT_TRUE(chooseFilter(atlas, filter));
        EXPECT_EQ(atlas->chosenFilterOrder(), (std::vector<int>{filter})) << "one location filter at a time";
        EXPECT_TRUE(atlas->getMultiQuadrant());
        EXPECT_STREQ(atlas->getTitleLabel()->getString(), "Multiple Quadrants");
        EXPECT_GE(atlas->getRowCount(), previous) << filter;
        for (unsigned i = 0; i < static_cast<unsigned>(atlas->getRowCount()); ++i) {
            auto* row = static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(i));
            // The id gives the largest jump count allowed: 46 - 44 = 2, 47 gives 3, 48 gives 4 and
            // 49 gives 5. Rows of the opened quadrant pass whatever their jump count.
            EXPECT_TRUE(row->getMapQuadId() == quadrant || row->getJumpcount() <= filter - 44) << filter;
        }
        previous = atlas->getRowCount();
    }
    // Choosing the chosen location filter again keeps it.
    ASSERT_TRUE(chooseFilter(atlas, 49));
    EXPECT_EQ(atlas->chosenFilterOrder(), (std::vector<int>{49}));
    EXPECT_EQ(atlas->getRowCount(), previous);
    // The loop above would also accept a list that never grew, so this requires that the widest
    // radius really reaches another quadrant.
    EXPECT_GT(rowQuadrants(atlas).size(), 1u);
    // Filter 1 goes back to the local default.
    ASSERT_TRUE(chooseFilter(atlas, 1));
    // The local default is recorded under id 2, so choosing 1 leaves 2 in the order and not 1.
    EXPECT_EQ(atlas->chosenFilterOrder(), (std::vector<int>{2}));
    EXPECT_EQ(rowQuadrants(atlas), (std::set<int>{quadrant}));
}

TEST_F(KVWorldListMapPreviewTest, SearchKeepsTheSystemsWhoseTextHoldsIt)
{
    KVWorldListMapPreview* atlas = openAtlas();
    ASSERT_TRUE(chooseFilter(atlas, 49));
    const int all = atlas->getRowCount();
    // Typed in capitals on purpose: the atlas keeps the text in lower case, and the rows' own
    // search text is matched in lower case below.
    atlas->setInputText("REFUEL");
    EXPECT_EQ(atlas->getSearchText(), "refuel");
    ASSERT_GT(atlas->getRowCount(), 0);
    EXPECT_LE(atlas->getRowCount(), all);
    for (unsigned i = 0; i < static_cast<unsigned>(atlas->getRowCount()); ++i) {
        auto* row = static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(i));
        EXPECT_NE(row->getSearchText().find("refuel"), std::string::npos);
        EXPECT_TRUE(row->getHasRefuel());
    }
    atlas->setInputText("no such words anywhere");
    // The new text replaces the old search, and an empty result must show the empty label.
    EXPECT_EQ(atlas->getRowCount(), 0);
    EXPECT_TRUE(atlas->getEmptyLabel()->isVisible());
}

TEST_F(KVWorldListMapPreviewTest, RowsAndDetailPanelsBuildForEveryRow)
{
    KVWorldListMapPreview* atlas = openAtlas();
    ASSERT_TRUE(chooseFilter(atlas, 49));
    ASSERT_GT(atlas->getRowCount(), 0);
    for (int i = 0; i < atlas->getRowCount(); ++i) {
        auto* record = static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(static_cast<unsigned>(i)));
        // Asking for the cell directly builds every row, including those a scrolled table would
        // not have on screen.
        sg::extension::SGTableViewCell* cell = atlas->tableCellAtIndex(atlas->getTableView(), static_cast<unsigned>(i));
        ASSERT_NE(cell, nullptr);
        // The cast gives null both for a missing child and for one of another type, so the next
        // check covers both.
        auto* title = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(201));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), record->getName());
        // The parts tagged 1000 and 8010 belong to a second zone: they show for exactly two zones
        // and hide for none or one.
        const bool twoZones = kvatlas::zoneCount(*record) == 2;
        EXPECT_EQ(cell->getChildByTag(1000)->isVisible(), twoZones) << record->getName();
        EXPECT_EQ(cell->getChildByTag(8010)->isVisible(), twoZones);
        EXPECT_NE(atlas->buildDetailPanel(i), nullptr);
    }
}

TEST_F(KVWorldListMapPreviewTest, EveryZoneBannerOfADetailPanelHoversItsFaction)
{
    KVWorldListMapPreview* atlas = openAtlas();
    int checked = 0;
    // Stops after the first row that has zones; the count checked at the end keeps the test from
    // passing when no row has any.
    for (int i = 0; i < atlas->getRowCount() && checked == 0; ++i) {
        auto* record = static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(static_cast<unsigned>(i)));
        if (kvatlas::zoneCount(*record) == 0) {
            continue;
        }
        SCOPED_TRACE(record->getName());
        // Building the panel fills the hover layer, so it has to come before the layer is read.
        ASSERT_NE(atlas->buildDetailPanel(i), nullptr);
        KV2HoverLayer* hovers = atlas->getRowHoverLayer();
        std::vector<int> factions;
        // Hovers and triggers are parallel arrays: the trigger at index h belongs to the hover at
        // index h. Hovers of other kinds are passed over by the cast.
        for (unsigned h = 0; h < hovers->getHovers()->count(); ++h) {
            if (auto* hover = dynamic_cast<KVHoverLateBindFactionByModel*>(hovers->getHovers()->objectAtIndex(h))) {
                auto* trigger = dynamic_cast<sg::SGSprite*>(hovers->getTriggers()->objectAtIndex(h));
                ASSERT_NE(trigger, nullptr);
                EXPECT_POINT_EQ(trigger->getPosition(), sg::SGPoint(10, 80)) << "the zone box's banner";
                EXPECT_EQ(hover->getHoverTag(), 0);
                factions.push_back(hover->getRankModel()->getFactionId());
            }
        }
        std::vector<int> zoneFactions;
        for (KVEMapZoneModel* zone : kvatlas::zonesOf(*record, atlas->getZones())) {
            zoneFactions.push_back(zone->getFactionId());
        }
        // Order and number both count: zones of factions 3 and 5 need {3, 5}, and two zones of one
        // faction need two hovers.
        EXPECT_EQ(factions, zoneFactions);
        ++checked;
    }
    EXPECT_EQ(checked, 1);
}

TEST_F(KVWorldListMapPreviewTest, ASystemWithoutZonesReadsNoZone)
{
    KVEMapQuadrantModel* opened = map->readMapQuadrant(quadrant);
    // Borrows the region and world ids of a planet already in the opened quadrant's region, so the
    // new one is listed there. It gets no zone rows, and it is inserted before the atlas opens so
    // that the list includes it.
    sgtest::ownSql(*map->getDb(), ("INSERT INTO MapPlanet (regionId, worldId, name, type, size, atmosphere, danger, "
                                   "factionId) SELECT regionId, worldId, 'Barren', 1, 6, 1, 1, 0 FROM MapPlanet WHERE "
                                   "regionId = " +
                                   std::to_string(opened->getRegionId()) + " LIMIT 1;")
                                      .c_str());
    KVWorldListMapPreview* atlas = openAtlas();
    int found = -1;
    for (int i = 0; i < atlas->getRowCount(); ++i) {
        auto* record = static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(static_cast<unsigned>(i)));
        // The listed name is composed around the stored one: 'Barren' appears as "Landing Zone in
        // Barren".
        if (record->getName() == "Landing Zone in Barren") {
            found = i;
            EXPECT_EQ(kvatlas::zoneCount(*record), 0);
            EXPECT_FALSE(record->getHasRefuel());
            EXPECT_FALSE(record->getHasWilderness());
        }
    }
    // Must hold before found is cast to unsigned, where -1 would turn into a huge index.
    ASSERT_NE(found, -1);
    sg::extension::SGTableViewCell* cell = atlas->tableCellAtIndex(atlas->getTableView(), static_cast<unsigned>(found));
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(cell->getChildByTag(1003))->getString(), "");
    EXPECT_FALSE(cell->getChildByTag(1000)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(1001)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(1005)->isVisible());
    EXPECT_NE(atlas->buildDetailPanel(found), nullptr);
    // No zone matches a faction or a bookmark filter.
    ASSERT_TRUE(chooseFilter(atlas, 30));
    for (int i = 0; i < atlas->getRowCount(); ++i) {
        EXPECT_NE(static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(static_cast<unsigned>(i)))
                      ->getName(),
                  "Landing Zone in Barren");
    }
}

}  // namespace

namespace {

// The rare trade good's mark shows its box after the refreshes a jump filter
// runs: the table drops its rows' boxes on every refresh and detail build,
// and the mark's box hangs on the same layer.
TEST_F(KVWorldListMapPreviewTest, TheRareGoodsMarkShowsItsBoxAfterAJumpFilter)
{
    sg::SGArray* active = map->readMapQuadrantsByActive(1);
    // Replaces the quadrant chosen in SetUp with the first active one that has a rare good; -1
    // marks that none is found yet and keeps the loop going.
    quadrant = -1;
    for (unsigned i = 0; i < active->count() && quadrant == -1; ++i) {
        const int id = static_cast<KVEMapQuadrantModel*>(active->objectAtIndex(i))->getId();
        KVEMapResourceQuadrantModel* rare = map->readMapResourceQuadrant(id);
        // A null result and a model with id -1 both count as having no rare good.
        if (rare != nullptr && rare->getId() != -1) {
            quadrant = id;
        }
    }
    ASSERT_NE(quadrant, -1) << "the shipped map has a quadrant with a rare trade good";
    KVWorldListMapPreview* atlas = openAtlas();
    ASSERT_NE(atlas->getRareGoodMenu(), nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(atlas->getFilterButton(), "Filter by"));
    frame();
    ASSERT_TRUE(sgtest::pressIcon(atlas, "btn_filter_zone_jump_1_normal.png"));
    frame();
    // Confirms that the jump filter took hold, since the refresh it causes is what the mark's box
    // has to survive.
    ASSERT_TRUE(atlas->getMultiQuadrant());
    ASSERT_TRUE(sgtest::pressDrawn(atlas->getFilterButton(), "Filter by"));  // the drop-down closes
    tick(1.0f);

    auto* mark = static_cast<sg::SGMenuItem*>(atlas->getRareGoodMenu()->getChildren()->objectAtIndex(0));
    sgtest::DrawnControl drawn;
    // Fills in where the mark is drawn, which is the point the pointer then rests on.
    ASSERT_TRUE(sgtest::findDrawn(mark, "the rare trade good's mark", &drawn));
    restAt(drawn.point);
    ASSERT_NE(mark->getHoverNode(), nullptr);
    EXPECT_TRUE(mark->getHoverNode()->isVisible());
    // A node can be flagged visible while detached from the scene, so the parent is checked as
    // well.
    EXPECT_NE(mark->getHoverNode()->getParent(), nullptr) << "the box is drawn";
    moveOn();
    EXPECT_FALSE(mark->getHoverNode()->isVisible());
}

}  // namespace
