#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVResources.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVZoneHubOpener.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "support/SGPressDrawn.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"
#include "zone/stash/KVZoneStashPut.h"
#include "support/SGPressRow.h"

namespace {

// The hidden stash as the hub's Hidden Loot button opens it on a real save.
class StashScreenTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        KVHudBarkBox::setMaker([](int, KVRegionMap*) -> sg::SGNode* { return hudtest::RecordingBarkBox::create(); });
        KVZone::setServiceScreenMaker(zoneservice::kStash, [](KVZone* hub, int kind) -> sg::SGNode* {
            return KVZoneStashPut::create(hub, hub->getRegionMap(), kind);
        });
        exec("DELETE FROM GameZoneState; DELETE FROM ShipCargo; DELETE FROM StashCargo;");
        zone = addZone(1, 9, 3, 0, 0, 0, 2, 4);
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, 1, 1, 1, 2);");
    }
    void TearDown() override
    {
        if (director != nullptr && director->getRunningScene() != nullptr) {
            director->popToRootScene();
            tick(0.2f);
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        KVZone::setServiceScreenMaker(zoneservice::kStash, nullptr);
        RegionMapSaveTest::TearDown();
    }

    void hold(int type, int count, int cost)
    {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(type) + ", 0, " + std::to_string(count) + ", " +
             std::to_string(cost) + ");");
    }
    void hide(int type, int count, int cost)
    {
        exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn) "
             "VALUES (" + std::to_string(zone) + ", " + std::to_string(type) + ", 0, " + std::to_string(count) +
             ", " + std::to_string(cost) + ", 150);");
    }
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    static sg::SGMenuItem* itemWithHover(sg::SGNode* node, const std::string& title)
    {
        if (node == nullptr) {
            return nullptr;
        }
        if (auto* item = dynamic_cast<sg::SGMenuItem*>(node)) {
            auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
            if (hover != nullptr && hover->getTitle() == title) {
                return item;
            }
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (sg::SGMenuItem* found = itemWithHover(static_cast<sg::SGNode*>(children->objectAtIndex(i)), title)) {
                return found;
            }
        }
        return nullptr;
    }
    // Lands through the map and touches the hub's Hidden Loot button.
    KVZoneStashPut* openStash()
    {
        KVRegionMapScene* map =
            KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map == nullptr) {
            return nullptr;
        }
        map->setHud(&hud);
        scene->addChild(map);
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        map->returnToLandingZone();
        for (int i = 0; i < 40 && hub == nullptr; ++i) {
            tick(0.1f);
            hub = dynamic_cast<KVZone*>(topScreen());
        }
        if (hub == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        sg::SGMenuItem* button = itemWithHover(hub, "Hidden Loot");
        if (button == nullptr) {
            ADD_FAILURE() << "the hub shows no Hidden Loot button";
            return nullptr;
        }
        clickNode(button);
        tick(0.3f);
        sg::SGArray* children = hub->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* s = dynamic_cast<KVZoneStashPut*>(children->objectAtIndex(i))) {
                return s;
            }
        }
        return nullptr;
    }
    // A tab pressed where it is drawn.
    ::testing::AssertionResult pressTab(KVZoneStashPut* screen, int mode)
    {
        sg::SGMenuItemSprite* tab =
            mode == KVZoneStashPut::kHoldMode ? screen->getDepositTabButton() : screen->getClaimTabButton();
        ::testing::AssertionResult pressed = sgtest::pressDrawn(tab, "the tab", pressWay());
        tick(0.1f);
        return pressed;
    }
    // The filter button opens its list; the choice is pressed in it.
    ::testing::AssertionResult pickFilter(KVZoneStashPut* screen, int kind)
    {
        static const char* const kChoices[3] = {"btn_table5_filter_all_normal.png",
                                                "btn_table5_filter_permit_normal.png",
                                                "btn_table5_filter_illegal_normal.png"};
        if (::testing::AssertionResult opened =
                sgtest::pressDrawn(screen->getFilterButton(), "the filter button", pressWay());
            !opened) {
            return opened;
        }
        tick(0.1f);
        ::testing::AssertionResult picked = sgtest::pressIcon(screen, kChoices[kind - 1], pressWay());
        tick(0.1f);
        return picked;
    }
    // The move-all button of the panel beside the list.
    ::testing::AssertionResult pressMoveAll(KVZoneStashPut* screen)
    {
        const char* icon = screen->getStashMode() == KVZoneStashPut::kHoldMode ? "btn_text_stashall_normal.png"
                                                                              : "btn_text_claimall_normal.png";
        ::testing::AssertionResult pressed = sgtest::pressIcon(screen, icon, pressWay());
        tick(0.1f);
        return pressed;
    }
    // The move button of a row's detail (Stash in the hold, Claim in the
    // stash), scrolled into the detail's view as a player scrolls to it.
    ::testing::AssertionResult pressMove(KVZoneStashPut* screen)
    {
        sg::SGNode* move =
            sgtest::findNode(screen, sgtest::itemWithAnyIcon({"btn_stash_normal.png", "btn_claim_normal.png"}));
        ::testing::AssertionResult pressed = pressDrawn(move, "the detail's move button");
        tick(0.1f);
        return pressed;
    }
    void setRoom(KVZoneStashPut* screen, int holds)
    {
        KVMapShipSprite* figure = screen->getRegionMap()->getShipFigure();
        figure->getShipSummary()->setHoldsCargo(holds);
        figure->setCargoTotal(sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo;"));
    }
    std::vector<int> listedCounts(KVZoneStashPut* screen)
    {
        std::vector<int> counts;
        for (unsigned i = 0; i < screen->getRows()->count(); ++i) {
            counts.push_back(static_cast<KVEShipCargoModel*>(screen->getRows()->objectAtIndex(i))->getCargoCount());
        }
        return counts;
    }

    int zone = 0;
    KVZone* hub = nullptr;
};

// The empty texts of each tab and of a filter that hides everything; the
// button opens the hold when nothing is hidden and the stash when it is.
TEST_F(StashScreenTest, EmptyTextsAndStartModes)
{
    hold(3, 4, 120);  // Duranium: legal everywhere, no permit
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getStashMode(), KVZoneStashPut::kHoldMode);
    EXPECT_EQ(screen->getRowCount(), 1);
    EXPECT_FALSE(screen->getEmptyLabel()->isVisible());
    EXPECT_EQ(screen->getSortKey(), 3);

    struct Case {
        const char* name;
        int mode;
        int filter;
        const char* text;
    } cases[] = {
        {"restricted only, none", KVZoneStashPut::kHoldMode, 3, "There are no resources under this filter setting."},
        {"permit only, none", KVZoneStashPut::kHoldMode, 2, "There are no resources under this filter setting."},
        {"nothing hidden", KVZoneStashPut::kStashMode, 1, "Captain, there is nothing hidden here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pressTab(screen, c.mode));
        ASSERT_TRUE(pickFilter(screen, c.filter));
        EXPECT_EQ(screen->getFilterKind(), c.filter);
        EXPECT_EQ(screen->getRowCount(), 0);
        EXPECT_TRUE(screen->getEmptyLabel()->isVisible());
        EXPECT_EQ(std::string(screen->getEmptyLabel()->getString()), c.text);
    }
    // Everything hidden: the hold is empty, the button now opens the stash.
    ASSERT_TRUE(pressTab(screen, KVZoneStashPut::kHoldMode));
    ASSERT_TRUE(pickFilter(screen, 1));
    ASSERT_TRUE(pressMoveAll(screen));
    EXPECT_EQ(screen->lastNotice(), "All cargo has been moved to the hidden Stash.");
    EXPECT_EQ(std::string(screen->getEmptyLabel()->getString()), "Captain, the cargo hold is empty.");
    EXPECT_EQ(sql("SELECT cargoCost FROM StashCargo;"), 120);
    // The message stands on one line at the table's centre.
    sg::SGLabelBMFont* empty = screen->getEmptyLabel();
    EXPECT_LE(empty->getWidth(), 0.0f) << "not wrapped";
    EXPECT_EQ(empty->getPosition().x, screen->getTableOrigin().x + screen->getTableSize().width * 0.5f);
    EXPECT_EQ(empty->getPosition().y, screen->getTableOrigin().y + screen->getTableSize().height * 0.5f);
}

// Claim all within the room: earlier rows in the sort order first, the
// first that does not fit in part, the rest left; with no room nothing
// moves and the list stays as it was.
TEST_F(StashScreenTest, ClaimAllStopsAtTheHoldsRoom)
{
    hide(11, 3, 30);   // Ursalite Ore, 30 each: listed first by value
    hide(17, 4, 400);  // Raw Spice
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getStashMode(), KVZoneStashPut::kStashMode);
    ASSERT_EQ(listedCounts(screen), (std::vector<int>{3, 4}));
    setRoom(screen, 5);
    ASSERT_TRUE(pressMoveAll(screen));
    EXPECT_EQ(screen->lastNotice(), "As much cargo as possible has been transferred into the hold.");
    EXPECT_EQ(sql("SELECT cargoCount FROM ShipCargo WHERE cargoTypeId = 11;"), 3);
    EXPECT_EQ(sql("SELECT cargoCount FROM ShipCargo WHERE cargoTypeId = 17;"), 2);
    EXPECT_EQ(sql("SELECT cargoCount FROM StashCargo WHERE cargoTypeId = 17;"), 2);
    // The part keeps the cost of its units; the rest stays with the stash.
    EXPECT_EQ(sql("SELECT cargoCost FROM ShipCargo WHERE cargoTypeId = 17;") +
                  sql("SELECT cargoCost FROM StashCargo WHERE cargoTypeId = 17;"),
              400);
    EXPECT_EQ(listedCounts(screen), (std::vector<int>{2}));

    // The room is read again from the ship after the move; kept at 5 units.
    setRoom(screen, 5);
    ASSERT_TRUE(pressMoveAll(screen));
    EXPECT_EQ(screen->lastNotice(), "No more cargo can fit in the hold, captain.");
    EXPECT_EQ(sql("SELECT cargoCount FROM StashCargo WHERE cargoTypeId = 17;"), 2);

    setRoom(screen, 50);
    ASSERT_TRUE(pressMoveAll(screen));
    EXPECT_EQ(screen->lastNotice(), "All cargo has been transferred into the hold.");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 0);
    EXPECT_EQ(sql("SELECT SUM(cargoCost) FROM ShipCargo;"), 430);
}

// The panel beside the list is drawn where a player presses it: its Claim
// All Cargo, pressed where it stands, empties the stash into the hold.
TEST_F(StashScreenTest, TheClaimPanelIsDrawnAndPressedBesideTheList)
{
    hide(11, 3, 30);
    hide(17, 4, 400);
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    setRoom(screen, 50);
    tick(0.5f);
    ASSERT_TRUE(pressIcon(screen, "btn_text_claimall_normal.png"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 0);
    EXPECT_EQ(sql("SELECT SUM(cargoCount) FROM ShipCargo;"), 7);
}

// Every text shown under a node, in drawing order.
std::vector<std::string> textsUnder(sg::SGNode* node)
{
    std::vector<std::string> texts;
    if (node == nullptr) {
        return texts;
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        texts.push_back(label->getString());
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        for (const std::string& t : textsUnder(static_cast<sg::SGNode*>(children->objectAtIndex(i)))) {
            texts.push_back(t);
        }
    }
    return texts;
}

// The rows' cells are reused as the table reloads on a press: a cell keeps
// the children it was made with and shows the new row's texts, icon and
// banner (hidden for a raw good) through them.
TEST_F(StashScreenTest, AReusedRowKeepsItsChildren)
{
    hide(3, 4, 120);
    hide(52, 2, 400);
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 2);
    std::vector<sg::SGNode*> made;
    for (unsigned i = 0; i < 2; ++i) {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        made.push_back(cell->getChildByTag(201));
        made.push_back(cell->getChildByTag(125));
    }
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), resourceName(52), pressWay()));
    for (unsigned i = 0; i < 2; ++i) {
        auto* row = static_cast<KVEShipCargoModel*>(screen->getRows()->objectAtIndex(i));
        SCOPED_TRACE(row->getCargoTypeId());
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(201));
        ASSERT_NE(name, nullptr);
        EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << "the name label was kept";
        EXPECT_STREQ(name->getString(), resourceName(row->getCargoTypeId()));
        sg::SGNode* banner = cell->getChildByTag(125);
        ASSERT_NE(banner, nullptr);
        EXPECT_NE(std::find(made.begin(), made.end(), banner), made.end()) << "the banner was kept";
        EXPECT_EQ(banner->isVisible(), row->getCargoTypeId() > 17);
        ASSERT_NE(cell->getChildByTag(9987), nullptr);
        EXPECT_EQ(cell->getChildByTag(9987)->isVisible(), static_cast<int>(i) == screen->getSelectedRow());
    }
}

// A touched row's detail tells its legality as a caption and value, the
// zones that want it, and for rare goods the selling note on its own.
TEST_F(StashScreenTest, CargoDetailTellsLegalityAndDemand)
{
    hide(3, 4, 120);  // Duranium: a common good
    hide(52, 2, 400);  // a rare trade good
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 2);
    const char* kRareNote = "When selling Rare Trade Goods, you will gain Rep with the local Faction and increase the "
                            "Influence of Contacts in their quadrant of origin.";
    for (int index = 0; index < 2; ++index) {
        auto* row = static_cast<KVEShipCargoModel*>(screen->getRows()->objectAtIndex(static_cast<unsigned>(index)));
        const int id = row->getCargoTypeId();
        SCOPED_TRACE(id);
        // The zones that want the good, from its economy weights.
        const std::string where = " FROM data.ResourcesByResource WHERE _id = " + std::to_string(id) + ";";
        const std::pair<const char*, const char*> columns[] = {
            {"popEcon", "Pop, "},         {"farmEcon", "Farming, "},   {"mineEcon", "Mining, "},
            {"refineEcon", "Refinery, "}, {"industEcon", "Industrial, "}, {"orbitalEcon", "Orbital, High Tech, "},
            {"luxEcon", "Lux Pop, "},     {"SmuggEcon", "Tradeway, "}};
        std::string kinds;
        for (const auto& [column, word] : columns) {
            if (sql(std::string("SELECT ") + column + " < 0" + where) == 1) {
                kinds += word;
            }
        }
        ASSERT_FALSE(kinds.empty()) << "a good some zone wants";
        const std::string demand = "In demand on " + kinds.substr(0, kinds.size() - 2) + " Zones.";

        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(index), pressWay()));
        ASSERT_EQ(screen->getSelectedRow(), index);

        const std::vector<std::string> texts = textsUnder(screen);
        const auto at = [&texts](const std::string& text) { return std::find(texts.begin(), texts.end(), text); };
        const auto legality = at("Legality:");
        ASSERT_NE(legality, texts.end());
        ASSERT_NE(legality + 1, texts.end());
        EXPECT_EQ(*(legality + 1), std::to_string(sql("SELECT legal" + where)));
        EXPECT_NE(at(demand), texts.end()) << "the demand line";
        EXPECT_EQ(at(kRareNote) != texts.end(), id >= 51) << "the rare goods' note stands alone";
        // Touching it again goes back to the move-all panel.
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(index), pressWay()));
        EXPECT_EQ(screen->getSelectedRow(), -1);
    }
}

// The first node under root that passes `match`, in drawing order.
sg::SGNode* firstUnder(sg::SGNode* node, const std::function<bool(sg::SGNode*)>& match)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (match(node)) {
        return node;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (sg::SGNode* found = firstUnder(static_cast<sg::SGNode*>(children->objectAtIndex(i)), match)) {
            return found;
        }
    }
    return nullptr;
}

// A row pressed in the list shows its detail: the quantity to hide, a
// divider, then what those units are worth beside the move button.
TEST_F(StashScreenTest, TheDetailDividesTheQuantityFromItsWorth)
{
    hold(3, 4, 120);
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), resourceName(3), pressWay()));
    tick(0.2f);
    ASSERT_EQ(screen->getSelectedRow(), 0);
    const auto worldY = [](sg::SGNode* n) { return n->convertToWorldSpace(sg::SGPoint(0, 0)).y; };
    sg::SGNode* caption = firstUnder(screen, [](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        return label != nullptr && std::string(label->getString()) == "HIDE IN STASH";
    });
    sg::SGNode* divider =
        firstUnder(screen, [](sg::SGNode* n) { return sgtest::showsFrame(n, "small_clear_button2.png"); });
    sg::SGNode* worth = firstUnder(screen, [](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        return label != nullptr && std::string(label->getString()) == formatMoney(4 * resourceBasePrice(3));
    });
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(worth, nullptr);
    ASSERT_NE(divider, nullptr) << "no divider in the detail";
    EXPECT_TRUE(divider->isVisible());
    EXPECT_LT(worldY(divider), worldY(caption));
    EXPECT_GT(worldY(divider), worldY(worth));
}

// A damaged row (no units, or a negative cost) is listed as damaged and
// never moves, alone or with the others.
// A deposit of more units than the row holds writes nothing and says
// nothing, but closes the move as any other: the selection goes.
TEST_F(StashScreenTest, ADepositPastTheRowWritesNothingAndClosesTheMove)
{
    hold(11, 3, 10);
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 1);
    ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), 0, pressWay()));
    ASSERT_EQ(screen->getSelectedRow(), 0);
    screen->setMoveQuantity(4);
    ASSERT_TRUE(pressMove(screen));
    EXPECT_EQ(screen->lastNotice(), "");
    EXPECT_EQ(screen->getSelectedRow(), -1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 0);
    EXPECT_EQ(sql("SELECT cargoCount FROM ShipCargo;"), 3);
}

TEST_F(StashScreenTest, DamagedRowsAreShownAndNeverMove)
{
    hide(11, 0, 30);
    hide(12, 2, -5);
    hide(15, 2, 10);
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 3);
    setRoom(screen, 50);
    for (int row = 0; row < 3; ++row) {
        auto* r = static_cast<KVEShipCargoModel*>(screen->getRows()->objectAtIndex(static_cast<unsigned>(row)));
        if (r->getCargoCount() > 0 && r->getCargoCost() >= 0) {
            continue;
        }
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), row, pressWay()));
        ASSERT_EQ(screen->getSelectedRow(), row);
        EXPECT_EQ(screen->getMoveQuantity(), 0);
        screen->setMoveQuantity(1);
        ASSERT_TRUE(pressMove(screen));
        EXPECT_NE(screen->lastNotice().find("damaged"), std::string::npos);
    }
    // The refused row stays chosen; pressed again it gives the move-all panel back.
    if (screen->getSelectedRow() >= 0) {
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), screen->getSelectedRow(), pressWay()));
    }
    ASSERT_TRUE(pressMoveAll(screen));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 2);
    EXPECT_EQ(sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo;"), 2);
}

// A touched row keeps the list where it stands, and the wheel still pages
// it back to the first row afterwards.
TEST_F(StashScreenTest, AfterATouchedRowTheWheelStillReachesTheTop)
{
    for (int type = 1; type <= 20; ++type) {
        hide(type, 1, 10);
    }
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    sg::extension::SGTableView* table = screen->getTableView();
    sg::SGNode* container = table->getContainer();
    const float top = container->getPosition().y;
    ASSERT_LT(top, -380.0f) << "the list must be longer than two pages of its view";
    releaseKey(288);
    releaseKey(288);
    ASSERT_FLOAT_EQ(container->getPosition().y, top + 380.0f);
    // A row in the view, pressed where it is drawn.
    const sg::SGPoint corner = table->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGRect view(corner.x, corner.y, table->getViewSize().width, table->getViewSize().height);
    ASSERT_TRUE(sgtest::pressCell(
        table, "a row in the view",
        [&view](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label == nullptr || std::string(label->getString()).empty()) {
                return false;
            }
            const sg::SGPoint at = label->convertToWorldSpace(
                sg::SGPoint(label->getContentSize().width / 2, label->getContentSize().height / 2));
            return view.containsPoint(at);
        },
        pressWay()));
    EXPECT_GE(screen->getSelectedRow(), 0);
    EXPECT_FLOAT_EQ(container->getPosition().y, top + 380.0f) << "the list did not move";
    releaseKey(287);
    releaseKey(287);
    EXPECT_FLOAT_EQ(container->getPosition().y, top) << "the wheel pages back to the first row";
}

}  // namespace

// The wheel keys page a long list by 190 points, never past its first row.
TEST_F(StashScreenTest, WheelKeysPageTheList)
{
    for (int type = 1; type <= 20; ++type) {
        hide(type, 1, 10);
    }
    KVZoneStashPut* screen = openStash();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 20);
    sg::SGNode* container = screen->getTableView()->getContainer();
    const float top = container->getPosition().y;
    ASSERT_LT(top, -190.0f) << "the list must be longer than its view";
    wheelUp();
    EXPECT_FLOAT_EQ(container->getPosition().y, top) << "already at the first row";
    wheelDown();
    EXPECT_FLOAT_EQ(container->getPosition().y, top + 190.0f);
    wheelDown();
    wheelUp();
    EXPECT_FLOAT_EQ(container->getPosition().y, top + 190.0f);
    wheelUp();
    EXPECT_FLOAT_EQ(container->getPosition().y, top);
    // Other keys leave the list where it is.
    ASSERT_TRUE(strikeKey(65));
    EXPECT_FLOAT_EQ(container->getPosition().y, top);
}
