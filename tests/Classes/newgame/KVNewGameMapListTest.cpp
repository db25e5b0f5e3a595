// The map list driven as a player would: selecting rows, the delete button
// offered only for an unused generated map, deleting it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/newgame/RecordingProfile.h"
#include "services/NativeInterface.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGOwnRows.h"
#include "support/SGPressRow.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"
#include "ui/SGScrollViewHover.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVNewGameMapList.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "support/SGScreenHarness.h"

namespace {

using newgametest::RecordingProfile;

// Each test stores the maps it needs, opens the list on one of them, then drives it by pressing
// rows and drawn buttons. What came of it is read back from the list's model, its panel and child
// nodes, the profile database, the map files on disk and the calls recorded by the delegate. Maps
// have to be stored before openList, because the tests count on their rows being there from the
// start.
class KVNewGameMapListTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip inside ScreenTest::SetUp leaves only that function, so it has to be asked for
        // again here before the databases are touched.
        if (IsSkipped()) {
            return;
        }
        databases();
    }

    // Stores a generated map and returns its id. The captain count decides whether the map is in
    // use: storeMap(0) leaves it without a game, storeMap(1) adds one game that refers to it.
    int storeMap(int captains, const std::string& name = "Generated")
    {
        KVEMapModel* map = KVEMapModel::create();
        map->setName(name);
        map->setDesc("24 Quadrants with Standard density");
        // The captain count ends the seed, so two maps stored with the same count share name and
        // seed and differ only by id. Tests that need to tell such maps apart compare ids.
        map->setMapSeed("kv-v01-24-5-" + std::to_string(captains));
        KV2CoreDb& core = *databases().profile;
        const int id = sgtest::ownRows([&] { return core.insertMap(map); });
        for (int i = 0; i < captains; ++i) {
            // The map's id goes in as the fourth value, and it is what ties the game to the map
            // and makes it a used one.
            sgtest::ownRows([&] { core.insertGame(2, 100, 1, id, 35, "Captain", "1-1-1-1-1-1-a-b", "4"); });
        }
        // The file only has to exist, so that the delete test can see it go; its text is no real
        // galaxy. The stream is a temporary, so the file is written and closed by the end of the
        // statement.
        std::ofstream(CCGMapDb::mapDatabasePath(id)) << "galaxy";
        return id;
    }

    // Opens the list with the given map selected: showMapDetail picks the map, scrollToSelected
    // brings its row into view, and the frame after addChild lets the list be drawn before a test
    // presses anything.
    KVNewGameMapList* openList(int mapId)
    {
        KVNewGameMapList* list = KVNewGameMapList::create();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns a pointer.
        EXPECT_NE(list, nullptr);
        list->setDelegate(&profile);
        list->showMapDetail(mapId);
        list->scrollToSelected();
        scene->addChild(list, 100);
        frame();
        return list;
    }

    // A failed ASSERT in here ends this helper only, not the test that called it. The frame
    // afterwards lets the list act on the press before the test looks at it.
    void touchRow(KVNewGameMapList* list, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), index, pressWay()));
        frame();
    }

    // The list is given this object's address. As a member it outlives the test body and TearDown,
    // which a local in openList would not.
    RecordingProfile profile;
};

TEST_F(KVNewGameMapListTest, EveryRowsNameStandsAtItsPlaceAboveItsSubtitle)
{
    // The stored map adds a row after the create entry and the two default maps, so rows of every
    // kind are compared with the same positions.
    storeMap(0);
    KVNewGameMapList* list = openList(1);
    const int rows = static_cast<int>(list->model().rows().size());
    ASSERT_GE(rows, 3) << "the create entry, the two default maps and a stored one";
    for (int i = 0; i < rows; ++i) {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned int>(i));
        if (cell == nullptr) {
            continue;  // not in the table's view
        }
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameMapListCell::kNameTag));
        auto* subtitle = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameMapListCell::kSubtitleTag));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(subtitle, nullptr);
        SCOPED_TRACE(name->getString());
        EXPECT_POINT_EQ(name->getAnchorPoint(), sg::SGPoint(0, 0));
        EXPECT_POINT_EQ(name->getPosition(), sg::SGPoint(46, 40));
        EXPECT_FLOAT_EQ(name->getWidth(), 300.0f);
        EXPECT_FLOAT_EQ(name->getScale(), 1.0f);
        EXPECT_POINT_EQ(subtitle->getPosition(), sg::SGPoint(50, 15));
        // Both boxes are in the cell's coordinates with y growing upwards, so the subtitle's top
        // edge may touch the name's bottom edge but not pass it.
        EXPECT_LE(subtitle->boundingBox().getMaxY(), name->boundingBox().getMinY());
    }
}

// A long map name stands on one line within its column, its row's own: it
// neither runs past the column's width nor climbs into the row above.
TEST_F(KVNewGameMapListTest, ALongNameStaysOnOneLineInItsColumn)
{
    // One name of 25 characters in words and one of 26 wide letters, so that both an ordinary long
    // name and a much wider one are measured.
    for (const std::string name : {std::string("Galaxy of Broken Promises"), std::string(26, 'W')}) {
        SCOPED_TRACE(name);
        const int id = storeMap(0, name);
        KVNewGameMapList* list = openList(id);
        // Rows out of view have no cell and are passed over, so without this flag the test would
        // also pass if the stored map's row were not drawn at all.
        bool seen = false;
        const int rows = static_cast<int>(list->model().rows().size());
        for (int i = 0; i < rows; ++i) {
            sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned int>(i));
            auto* label = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameMapListCell::kNameTag))
                                          : nullptr;
            // The row is found by its text instead of its index, since the second pass has one
            // more stored map in the list than the first.
            if (label == nullptr || name != label->getString()) {
                continue;
            }
            seen = true;
            const sg::SGRect box = label->boundingBox();
            const float rowHeight = list->cellSizeForTable(list->getTableView()).height;
            // The right edge may reach 293 - 4 = 289. With the name starting at 46, that leaves it
            // 243 points of width.
            EXPECT_LE(box.getMaxX(), 293.0f - 4.0f) << "past its row's drawn width";
            EXPECT_LE(box.getMaxY(), rowHeight) << "into the row above";
        }
        EXPECT_TRUE(seen) << "the stored map's row is drawn";
        // The list is taken out before the next pass opens its own, so that two lists do not lie
        // over each other in the same scene.
        list->removeFromParentAndCleanup(true);
    }
}

TEST_F(KVNewGameMapListTest, DeleteIsOfferedOnlyForAnUnusedGeneratedMap)
{
    const int used = storeMap(1);
    // Stored straight after the used map, so its row is the one below, which the press on usedRow
    // + 1 relies on.
    const int unused = storeMap(0);
    KVNewGameMapList* list = openList(used);
    const int usedRow = list->getSelectedIndex();
    EXPECT_EQ(list->model().rows()[static_cast<std::size_t>(usedRow)].id, used);
    // The missing menu is the check here: with a used map selected the delete button is not built
    // at all, rather than shown disabled.
    EXPECT_EQ(findByTag(list, KVNewGameMapList::kDeleteMenuTag), nullptr);

    touchRow(list, usedRow + 1);
    EXPECT_EQ(list->model().rows()[static_cast<std::size_t>(list->getSelectedIndex())].id, unused);
    EXPECT_EQ(playedEffects().back(), 20);
    auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(list, KVNewGameMapList::kDeleteMenuTag));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Delete"));
    frame();
    // Asking for a map that is gone still gives a model, one whose id is -1, so the id is compared
    // and not the pointer.
    EXPECT_EQ(databases().profile->readMap(unused)->getId(), -1);
    EXPECT_FALSE(std::filesystem::exists(CCGMapDb::mapDatabasePath(unused)));
    // With its map gone the selection falls back to row 0, the create entry. That is why the
    // presses on row 1 below are a first touch and then a second.
    EXPECT_EQ(list->getSelectedIndex(), 0);
    EXPECT_EQ(databases().profile->readMap(used)->getId(), used);

    // A second touch on a selected stored map hands it to the profile screen.
    touchRow(list, 1);
    touchRow(list, 1);
    // The whole record is compared, so this also shows that selecting rows and deleting a map told
    // the delegate nothing.
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"chosen 1", "close list"}));
}

}  // namespace

namespace {

// The clipboard is replaced by a function that collects what is written, so the test does not
// touch the machine's own clipboard.
TEST_F(KVNewGameMapListTest, CopyingASeedPutsItOnTheClipboard)
{
    std::vector<std::string> copied;
    NativeInterface::setClipboardWriter([&](const std::string& text) {
        copied.push_back(text);
        return true;
    });
    // Map 2, the second default map, offers its seed for copying, while the first does not, as the
    // end of the test shows.
    KVNewGameMapList* list = openList(2);
    sg::SGNode* copyMenu = findByTag(list, KVNewGameMapList::kCopyMenuTag);
    ASSERT_NE(copyMenu, nullptr);
    ASSERT_NE(copyMenu->getChildren(), nullptr);
    ASSERT_EQ(copyMenu->getChildren()->count(), 1u);
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(copyMenu->getChildren()->objectAtIndex(0)),
                           "the seed's copy button"));
    frame();
    // Comparing the whole vector shows that the seed was written exactly once, not just that it
    // arrived.
    EXPECT_EQ(copied, std::vector<std::string>{"kv-v01-32-4-190827144"});
    EXPECT_EQ(playedEffects().back(), 78);

    // The first default map offers no copy button.
    touchRow(list, 1);
    EXPECT_EQ(findByTag(list, KVNewGameMapList::kCopyMenuTag), nullptr);
    // An empty function takes the writer out again, because the lambda refers to a vector that
    // ends with this test.
    NativeInterface::setClipboardWriter({});
}

}  // namespace

namespace {

// The first label below node, depth first; empty when none.
std::string firstLabelText(sg::SGNode* node)
{
    // A label ends the descent: its text is returned even when empty, and its own children are not
    // searched.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        return label->getString();
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        const std::string text = firstLabelText(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        // An empty text counts as nothing found, so an empty label does not stop the search and
        // the next sibling is tried.
        if (!text.empty()) {
            return text;
        }
    }
    return "";
}

// The single sprite item of a menu, or null when the menu is null, has no children, has more than
// one, or holds another kind of item. Callers can pass a findByTag result straight in and check
// once.
sg::SGMenuItemSprite* onlyItem(sg::SGNode* menu)
{
    if (menu == nullptr || menu->getChildren() == nullptr || menu->getChildren()->count() != 1) {
        return nullptr;
    }
    return dynamic_cast<sg::SGMenuItemSprite*>(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
}

TEST_F(KVNewGameMapListTest, TheWheelPagesTheTableBetweenItsTopAndBottom)
{
    // Eight stored maps with the create entry and two default maps make eleven rows. At 80 points
    // each that is 880 points, 440 more than the view shows.
    for (int i = 0; i < 8; ++i) {
        storeMap(1);
    }
    KVNewGameMapList* list = openList(1);
    sg::extension::SGTableView* table = list->getTableView();
    // Eleven rows of 80 points in a view 440 high: the first row at the top is offset -440.
    ASSERT_FLOAT_EQ(table->getViewSize().height, 440);
    EXPECT_EQ(list->getTopOffset(), -440);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -440);
    // Kept to show at the end that the wheel moved the table alone and not the detail panel's own
    // scroll view.
    const float panelOffset = list->getScrollView()->getContentOffset().y;

    // One key release and the table offset expected after it. The steps run on from each other, so
    // a row's offset depends on all the rows before it.
    struct Step {
        int key;
        float offset;
    };
    // A page is 190 points; the last page down stops at 0, the last up at the top.
    const Step steps[] = {{288, -250}, {288, -60}, {288, 0}, {288, 0}, {287, -190},
                          {287, -380}, {287, -440}, {287, -440}, {'a', -440}};
    // Going down, -440 + 190 = -250, then -60, then 130, which is held at 0. Going up, -190, -380,
    // then -570, which is held at -440. The last step sends an ordinary key, which must not
    // scroll.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.key));
        releaseKey(step.key);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, step.offset);
    }
    EXPECT_FLOAT_EQ(list->getScrollView()->getContentOffset().y, panelOffset) << "the panel stays";
}

// The list's panel is the wizard's framed panel: 900 wide, H - 230 high on
// the window's centre, its frame stretched between the same insets as the
// other pickers' panels, so that its header and border read alike.
TEST_F(KVNewGameMapListTest, ThePanelIsFramedLikeTheOtherPickers)
{
    KVNewGameMapList* list = openList(1);
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    sg::extension::SGScale9Sprite* panel = nullptr;
    sg::SGArray* children = list->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        auto* node = dynamic_cast<sg::extension::SGScale9Sprite*>(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        // The panel is looked for by its width among the list's direct children. If several
        // matched, the last one would be taken.
        if (node != nullptr && node->getContentSize().width == 900) {
            panel = node;
        }
    }
    ASSERT_NE(panel, nullptr) << "no 900-wide panel";
    // In a window 720 high this makes the panel 490 high.
    EXPECT_FLOAT_EQ(panel->getContentSize().height, win.height - 230);
    EXPECT_FLOAT_EQ(centreOf(panel).x, win.width / 2);
    EXPECT_FLOAT_EQ(centreOf(panel).y, win.height / 2);
    // The insets give the patch of the frame image that stretches, 10 by 10 at (330, 40); the
    // corners around it keep their size however large the panel is.
    const sg::SGRect insets = panel->getCapInsets();
    EXPECT_FLOAT_EQ(insets.origin.x, 330);
    EXPECT_FLOAT_EQ(insets.origin.y, 40);
    EXPECT_FLOAT_EQ(insets.size.width, 10);
    EXPECT_FLOAT_EQ(insets.size.height, 10);
}

// The map is made by the real generator instead of storeMap, whose map file holds no galaxy from
// which the lines about the factions could be filled.
TEST_F(KVNewGameMapListTest, EachFactionLineShowsItsBanner)
{
    KVGalaxyMapMaker maker(*databases().profile, regionReaderOf(*databases().data));
    // Every setting is fixed, the seed number included, so each run asks for the same map.
    KVGalaxyMapRequest request;
    request.name = "Generated";
    request.version = 1;
    request.quadrantCount = 24;
    request.density = 5;
    request.seedNumber = 9;
    const int id = maker.make(request);
    KVNewGameMapList* list = openList(id);

    // In the order the layout stacks them, top down.
    std::vector<sg::SGNode*> lines;
    // The layout's own node list is used because the order matters below: a line's place in it
    // decides which faction's banner it must show.
    sg::SGArray* stacked = list->getPanelLayout()->getNodes();
    for (unsigned int i = 0; i < stacked->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(stacked->objectAtIndex(i));
        if (node->getTag() == KVNewGameMapList::kFactionLineTag) {
            lines.push_back(node);
        }
    }
    ASSERT_EQ(lines.size(), 9U);
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // Line i belongs to faction i + 1, so the first line must show small_banner_1.png and the
    // ninth small_banner_9.png.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int faction = static_cast<int>(i) + 1;
        SCOPED_TRACE(faction);
        auto* banner = dynamic_cast<sg::SGSprite*>(lines[i]->getChildByTag(200));
        ASSERT_NE(banner, nullptr);
        const std::string frame = "small_banner_" + std::to_string(faction) + ".png";
        EXPECT_TRUE(banner->isFrameDisplayed(frames->spriteFrameByName(frame.c_str())));
        EXPECT_NE(firstLabelText(lines[i]).find(" captains start in "), std::string::npos);
        // Positions go down from 0, so the first line must lie below 0 and each later one below
        // the line before it.
        EXPECT_LT(lines[i]->getPositionY(), i == 0 ? 0.0f : lines[i - 1]->getPositionY()) << "stacked downwards";
    }
    EXPECT_NE(findByTag(list->getPanelLayout(), KVNewGameMapList::kExploreTag), nullptr);
    EXPECT_NE(findByTag(list->getPanelLayout(), KVNewGameMapList::kCaptainsTag), nullptr);

    // The create entry has neither faction lines nor the explore line.
    touchRow(list, 0);
    // The layout is asked for again after each press and not kept in a variable, since selecting
    // another row builds a new panel.
    EXPECT_TRUE(findAllByTag(list->getPanelLayout(), KVNewGameMapList::kFactionLineTag).empty());
    EXPECT_EQ(findByTag(list->getPanelLayout(), KVNewGameMapList::kExploreTag), nullptr);
    EXPECT_EQ(firstLabelText(findByTag(list->getPanelLayout(), KVNewGameMapList::kHeaderTag)), "Create New Map");
}

TEST_F(KVNewGameMapListTest, ButtonsExplainThemselvesWhileThePointerRests)
{
    storeMap(1);
    const int unused = storeMap(0);
    // An unused generated map is opened because its panel offers all three buttons: select, copy
    // and delete.
    KVNewGameMapList* list = openList(unused);
    struct Case {
        sg::SGNode* menu;
        const char* title;
    };
    const Case cases[] = {
        {findByTag(list, KVNewGameMapList::kSelectMenuTag), "Select this Map"},
        {findByTag(list, KVNewGameMapList::kCopyMenuTag), "Copy Map Seed String"},
        {findByTag(list, KVNewGameMapList::kDeleteMenuTag), "Delete this Map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        sg::SGMenuItemSprite* item = onlyItem(c.menu);
        ASSERT_NE(item, nullptr);
        auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
        ASSERT_NE(hover, nullptr);
        EXPECT_EQ(hover->getTitle(), c.title);
        // The box hangs on the list and not on its button, so removing the button does not by
        // itself remove the box. The child count at the end watches over this.
        EXPECT_EQ(hover->getParent(), list) << "placed in screen coordinates";
        EXPECT_FALSE(hover->isVisible());
        restOnNode(item);
        EXPECT_TRUE(hover->isVisible());
        // Moving the pointer away also leaves things as they were for the next button in the loop.
        moveOn();
        EXPECT_FALSE(hover->isVisible());
    }

    // A new panel takes the old panel's boxes away with its buttons.
    const unsigned int children = list->getChildrenCount();
    // The row above is the used map, whose panel has no delete button. Going there and back must
    // give the same child count as before; a box left behind by either change would raise it.
    touchRow(list, list->getSelectedIndex() - 1);
    touchRow(list, list->getSelectedIndex() + 1);
    EXPECT_EQ(list->getChildrenCount(), children);
}

}  // namespace
