#include "Classes/combatreso/CombatResultFixture.h"

#include "combatreso/KVCombatResolutionVictoryCargo.h"
#include <cctype>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVELinearLayer.h"
#include "support/SGFooterPlate.h"
#include "support/SGPressDrawn.h"
#include "support/SGRowTitles.h"

namespace {

// The loot screen over a won ship fight's victory, on a real save: the
// enemy's hold and ours, filtered, sorted, looted, claimed and dumped as a
// player would, and the holds read back.
class LootCargoTest : public resotest::CombatResultTest {
protected:
    // Resources by legality: 3 legal (10), 51 permit-restricted (legal 5,
    // permit 1), 5 illegal (legal 2).
    static constexpr int kLegal = 3;
    static constexpr int kPermit = 51;
    static constexpr int kIllegal = 5;

    void addCargo(int shipId, int type, int count, int cost, int faction = 0)
    {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(shipId) + ", " + std::to_string(type) + ", " + std::to_string(faction) + ", " +
             std::to_string(count) + ", " + std::to_string(cost) + ");");
    }

    int units(int shipId, int type = 0)
    {
        return sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + std::to_string(shipId) +
                   (type != 0 ? " AND cargoTypeId = " + std::to_string(type) : std::string()) + ";");
    }

    int capacity(KVRegionMapScene* map) { return map->getShipFigure()->getShipSummary()->getHoldsCargo(); }

    // Fills our hold to leave the free units given (an empty hold for more
    // than it holds).
    void leaveFree(KVRegionMapScene* map, int free)
    {
        exec("DELETE FROM ShipCargo WHERE gameShipId = " + std::to_string(ship) + ";");
        const int fill = capacity(map) - free;
        if (fill > 0) {
            addCargo(ship, 1, fill, fill * 10);
        }
        map->setUpShipFigure(false);
    }

    // A disabled pirate-free enemy with cargo, its victory screen, and the
    // loot screen opened from it.
    KVCombatResolutionVictoryCargo* openLoot(KVRegionMapScene* map, int& enemy, int aiType = 6,
                                             const std::vector<int>& moreTypes = {})
    {
        enemy = addEnemy(4);
        addCargo(enemy, kLegal, 4, 400);
        addCargo(enemy, kPermit, 3, 100);
        addCargo(enemy, kIllegal, 6, 60);
        for (int type : moreTypes) {
            addCargo(enemy, type, 1, 100);
        }
        Fight fight;
        fight.faction = 4;
        fight.aiType = aiType;
        addPending(fight, enemy);
        serve(map);
        victory = shown<KVCombatResolutionVictory>();
        if (victory == nullptr) {
            return nullptr;
        }
        touchRow(victory, "Loot Cargo");
        tick(0.5f);
        return shown<KVCombatResolutionVictoryCargo>();
    }

    // The loot screen opened over our own map, its map and enemy given back.
    KVCombatResolutionVictoryCargo* openLootOnOwnMap(KVRegionMapScene*& map, int& enemy)
    {
        map = openOwnMap();
        return map != nullptr ? openLoot(map, enemy) : nullptr;
    }

    // The picture of that frame as the screen draws it; null when not drawn.
    static sg::SGNode* drawnPicture(sg::SGNode* screen, const char* frame)
    {
        sgtest::DrawnControl drawn;
        return sgtest::findDrawnIcon(screen, frame, &drawn) ? drawn.node : nullptr;
    }

    static std::vector<int> types(KVCombatResolutionVictoryCargo* screen)
    {
        std::vector<int> out;
        sg::SGArray* rows = screen->getCargoRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            out.push_back(static_cast<KVEShipCargoModel*>(rows->objectAtIndex(i))->getCargoTypeId());
        }
        return out;
    }

    static int indexOf(KVCombatResolutionVictoryCargo* screen, int type)
    {
        const std::vector<int> all = types(screen);
        const auto found = std::find(all.begin(), all.end(), type);
        return found != all.end() ? static_cast<int>(found - all.begin()) : -1;
    }

    void touchCargo(KVCombatResolutionVictoryCargo* screen, int type)
    {
        ASSERT_GE(indexOf(screen, type), 0) << type << " is not listed";
        ASSERT_TRUE(pressCellCaption(screen->getCargoTable(), resourceName(type)));
        tick(0.3f);
    }

    // The filter's box opened by its drawn button, then the choice pressed
    // where the box shows it.
    void chooseFilter(KVCombatResolutionVictoryCargo* screen, int kind)
    {
        ASSERT_TRUE(pressIcon(screen, "btn_table5_filter_normal.png"));
        tick(0.2f);
        ASSERT_TRUE(pressDrawn(screen->filterChoice(kind), "filter " + std::to_string(kind)));
        tick(0.2f);
    }

    void pressButton(sg::SGNode* button, const std::string& what)
    {
        ASSERT_TRUE(pressDrawn(button, what));
        tick(0.3f);
    }

    // A button of the detail panel, scrolled into the panel's view first
    // when the panel runs longer than it.
    void pressButtonIcon(KVCombatResolutionVictoryCargo* screen, const std::string& frame)
    {
        ASSERT_TRUE(pressMatching(screen, frame, [&frame](sg::SGNode* node) { return sgtest::showsFrame(node, frame); }));
        tick(0.3f);
    }

    // The hold screen left by its drawn Back button, back to the orders.
    void leaveHold(KVCombatResolutionVictoryCargo* screen)
    {
        ASSERT_TRUE(pressIcon(screen, "btn_main_back_normal.png"));
        tick(0.5f);
    }

    KVCombatResolutionVictory* victory = nullptr;
};

// The enemy's hold by value, by name either way, and under each filter; a
// filter that leaves too few rows drops the selection.
TEST_F(LootCargoTest, TheHoldsRowsFilterAndSort)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    int enemy = 0;
    auto* screen = openLoot(map, enemy);
    ASSERT_NE(screen, nullptr) << "Loot Cargo opened the loot screen";
    EXPECT_EQ(screen->getShowEnemyHold(), 1);
    EXPECT_EQ(screen->getSortKind(), 3);
    std::vector<int> byValue = {kLegal, kPermit, kIllegal};
    std::sort(byValue.begin(), byValue.end(),
              [](int a, int b) { return resourceBasePrice(a) != resourceBasePrice(b) ? resourceBasePrice(a) <
                                                                                           resourceBasePrice(b)
                                                                                     : a < b; });
    EXPECT_EQ(types(screen), byValue);
    std::vector<int> byName = {kLegal, kPermit, kIllegal};
    std::sort(byName.begin(), byName.end(),
              [](int a, int b) { return std::string(resourceName(a)) < std::string(resourceName(b)); });
    struct Sort {
        int column;
        int kind;
        bool reversed;
        bool name;
    };
    for (const Sort& s : {Sort{1, 1, false, true}, Sort{1, 2, true, true}, Sort{1, 1, false, true},
                          Sort{3, 3, false, false}, Sort{3, 4, true, false}}) {
        pressButton(s.column == 1 ? screen->getNameSortButton() : screen->getValueSortButton(), "a sort heading");
        EXPECT_EQ(screen->getSortKind(), s.kind);
        std::vector<int> expected = s.name ? byName : byValue;
        if (s.reversed) {
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(types(screen), expected) << "sort " << s.kind;
    }
    struct Filter {
        int kind;
        std::vector<int> shown;
    };
    for (const Filter& f : {Filter{3, {kPermit, kIllegal}}, Filter{2, {kPermit}}, Filter{1, {kLegal, kPermit, kIllegal}}}) {
        chooseFilter(screen, f.kind);
        std::vector<int> listed = types(screen);
        std::sort(listed.begin(), listed.end());
        std::vector<int> expected = f.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << "filter " << f.kind;
    }
    // The last row selected, then a filter that shows one row.
    touchCargo(screen, types(screen).back());
    EXPECT_EQ(screen->getSelectedRow(), 2);
    chooseFilter(screen, 2);
    EXPECT_EQ(screen->getSelectedRow(), -1) << "the selection names no row any more";
    EXPECT_EQ(screen->getMoveUnits(), 0);
    chooseFilter(screen, 1);

    // Both tabs stand whole under the credit tray, clear of its footer plate.
    EXPECT_TRUE(sgtest::liesUnderFooterPlateClearOfIt(screen, screen->getEnemyHoldTab()));
    EXPECT_TRUE(sgtest::liesUnderFooterPlateClearOfIt(screen, screen->getOurHoldTab()));
    pressButton(screen->getOurHoldTab(), "our hold's tab");
    EXPECT_EQ(screen->getShowEnemyHold(), 0);
    EXPECT_EQ(screen->getCargoRowCount(), 0);
    EXPECT_EQ(std::string(screen->getEmptyLabel()->getString()), "Captain, the cargo hold is empty again.");
    leaveHold(screen);
    EXPECT_EQ(shown<KVCombatResolutionVictory>(), victory) << "back on the victory screen";
}

// Looting takes what we chose, never more than our hold has room for; the
// stolen units are counted and reported, the standing lost once.
TEST_F(LootCargoTest, LootingIsHeldToTheFreeSpace)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int free;
        int chosen;  // -1: as the panel offers it
        int moved;
        const char* notice;
    };
    const Case cases[] = {
        {"room for all", 50, -1, 4, ""},
        {"room for two", 2, -1, 2, ""},
        {"one chosen of four", 50, 1, 1, ""},
        {"more chosen than the room", 2, 4, 2, ""},
        {"a full hold", 0, 4, 0, "Cargo hold full."},
        {"nothing chosen", 50, 0, 0, "No orders were given to move cargo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveFree(map, c.free);
        int enemy = 0;
        auto* screen = openLoot(map, enemy);
        ASSERT_NE(screen, nullptr);
        const int stolen = score(22);
        const int ourBefore = units(ship, kLegal);
        const int tally = map->getShipFigure()->getCargoTotal();
        touchCargo(screen, kLegal);
        if (c.chosen >= 0) {
            screen->setMoveUnits(c.chosen);
        }
        pressButtonIcon(screen, "btn_loot_normal.png");
        EXPECT_EQ(units(ship, kLegal) - ourBefore, c.moved);
        EXPECT_EQ(units(enemy, kLegal), 4 - c.moved);
        EXPECT_EQ(map->getShipFigure()->getCargoTotal() - tally, c.moved) << "the figure's count follows";
        EXPECT_EQ(score(22) - stolen, c.moved);
        EXPECT_EQ(screen->lastNotice(), c.notice);
        if (c.moved > 0) {
            EXPECT_LE(units(ship), capacity(map)) << "the hold never overfills";
            EXPECT_EQ(sql("SELECT cargoCost FROM ShipCargo WHERE gameShipId = " + std::to_string(ship) +
                          " AND cargoTypeId = " + std::to_string(kLegal) + ";"),
                      100 * c.moved)
                << "the cost travels with the units";
            EXPECT_TRUE(offers(victory, "Cargo Looted"));
            EXPECT_TRUE(victory->isRepLossApplied());
        }
        EXPECT_EQ(screen->getSelectedRow() == -1, c.moved > 0) << "a refusal keeps the row selected";
        leaveHold(screen);
        leaveScreen(victory);
        ASSERT_TRUE(onMap());
        exec("DELETE FROM ShipCargo WHERE gameShipId <> " + std::to_string(ship) + ";");
    }
}

// Looting reported back to a victory that is then made again from the save
// (a checkpoint, then the fight served again): the lines it told stay, the
// units still to take are the save's, and the one reputation loss for
// looting is not taken a second time.
TEST_F(LootCargoTest, LootingTakenBeforeTheVictoryIsMadeAgainCostsNoStandingTwice)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    leaveFree(map, 50);
    int enemy = 0;
    auto* screen = openLoot(map, enemy);
    ASSERT_NE(screen, nullptr);
    touchCargo(screen, kLegal);
    pressButtonIcon(screen, "btn_loot_normal.png");
    ASSERT_EQ(units(enemy, kLegal), 0);
    ASSERT_TRUE(victory->isRepLossApplied());
    leaveHold(screen);
    ASSERT_TRUE(offers(victory, "Cargo Looted"));
    const int left = victory->lootAllowance();
    EXPECT_EQ(left, 9);
    const std::vector<std::string> told = titles(victory);
    const int standing = rep(4);

    map->commitSaveTransaction();
    director->popScene();
    tick(1.5f);
    victory = shown<KVCombatResolutionVictory>();
    ASSERT_NE(victory, nullptr) << "the fight is served again";
    EXPECT_TRUE(victory->wasAlreadySettled());
    EXPECT_TRUE(offers(victory, "Cargo Looted")) << "the take is told again";
    const std::vector<std::string> retold = titles(victory);
    EXPECT_EQ(std::count(retold.begin(), retold.end(), "Reputation Lost"),
              std::count(told.begin(), told.end(), "Reputation Lost"));
    EXPECT_EQ(victory->lootAllowance(), left);
    EXPECT_TRUE(victory->isRepLossApplied());

    touchRow(victory, "Loot Cargo");
    tick(0.5f);
    screen = shown<KVCombatResolutionVictoryCargo>();
    ASSERT_NE(screen, nullptr);
    touchCargo(screen, kIllegal);
    pressButtonIcon(screen, "btn_loot_normal.png");
    EXPECT_EQ(units(enemy, kIllegal), 0);
    EXPECT_EQ(rep(4), standing) << "the penalty for looting was taken once";
    EXPECT_EQ(victory->lootAllowance(), left - 6);
    leaveHold(screen);
    leaveScreen(victory);
    ASSERT_TRUE(onMap());
    EXPECT_EQ(committedInt("SELECT rep FROM CharacterRank WHERE factionId = 4;"), standing);
    exec("DELETE FROM ShipCargo WHERE gameShipId <> " + std::to_string(ship) + ";");
}

// Claim all takes the shown rows by value while the hold has room; with no
// room it says so; on our tab it does nothing. Dumping needs no room.
TEST_F(LootCargoTest, ClaimAllFillsTheHoldAndDumpingEmptiesRows)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int free;
        int filter;
        int taken;
        const char* notice;
    };
    const Case cases[] = {
        {"room for everything", 50, 1, 13, ""},
        {"room for five", 5, 1, 5, "Cargo hold full."},
        {"a full hold", 0, 1, 0, "Cargo hold full."},
        {"only the illegal goods shown", 50, 3, 9, ""},
    };
    ASSERT_GE(capacity(map), 13) << "the fixture's ship holds the whole enemy hold";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveFree(map, c.free);
        const int before = units(ship);
        int enemy = 0;
        auto* screen = openLoot(map, enemy);
        ASSERT_NE(screen, nullptr);
        chooseFilter(screen, c.filter);
        pressButtonIcon(screen, "btn_text_claimall_normal.png");
        EXPECT_EQ(units(ship) - before, c.taken);
        EXPECT_EQ(units(enemy), 13 - c.taken);
        EXPECT_EQ(screen->lastNotice(), c.notice);
        if (c.free == 5) {
            // The most valuable row goes first.
            int best = kLegal;
            for (int type : {kPermit, kIllegal}) {
                if (resourceBasePrice(type) > resourceBasePrice(best)) {
                    best = type;
                }
            }
            EXPECT_GT(units(ship, best), 0);
        }
        pressButton(screen->getOurHoldTab(), "our hold's tab");
        const int ours = units(ship);
        EXPECT_FALSE(pressIcon(screen, "btn_text_claimall_normal.png")) << "our hold offers no Claim All";
        EXPECT_EQ(units(ship), ours) << "claim all takes from the enemy only";
        if (ours > 0) {
            const int tally = map->getShipFigure()->getCargoTotal();
            touchCargo(screen, types(screen).front());
            const int type = types(screen).front();
            const int row = units(ship, type);
            screen->setDumpUnits(1);
            pressButtonIcon(screen, "btn_dump_normal.png");
            EXPECT_EQ(units(ship, type), row - 1);
            EXPECT_EQ(map->getShipFigure()->getCargoTotal(), tally - 1);
        }
        leaveHold(screen);
        leaveScreen(victory);
        ASSERT_TRUE(onMap());
        exec("DELETE FROM ShipCargo WHERE gameShipId <> " + std::to_string(ship) + ";");
    }
}

// The header shares the table's width out among all four headings: the
// name column and the three gaps get what the resource, price, demand and
// legality headings leave, so the headings stand where that puts them.
TEST_F(LootCargoTest, TheHeaderLeavesRoomForEveryHeading)
{
    KVRegionMapScene* map = nullptr;
    int enemy = 0;
    auto* screen = openLootOnOwnMap(map, enemy);
    ASSERT_NE(screen, nullptr);
    auto heading = [screen](const char* frame) { return drawnPicture(screen, frame); };
    sg::SGNode* resource = heading("ui_exchange_header_resource.png");
    sg::SGNode* price = heading("ui_exchange_header_global.png");
    sg::SGNode* demand = heading("ui_exchange_header_highdemand.png");
    sg::SGNode* legal = heading("ui_exchange_header_legal.png");
    ASSERT_TRUE(resource != nullptr && price != nullptr && demand != nullptr && legal != nullptr);
    const float rw = resource->getContentSize().width;
    const float gw = price->getContentSize().width;
    const float dw = demand->getContentSize().width;
    const float lw = legal->getContentSize().width;
    sg::extension::SGTableView* table = screen->getCargoTable();
    const int spare = static_cast<int>(static_cast<float>(static_cast<int>(table->getViewSize().width)) - 82 -
                                       (dw + rw + lw + gw));
    const int name = spare > 200 ? 200 : spare;
    const int gap = spare > 200 ? (spare - 200) / 3 : 0;
    const float hx = table->getPosition().x;
    EXPECT_FLOAT_EQ(resource->getPositionX(), hx + 70);
    EXPECT_FLOAT_EQ(price->getPositionX(), hx + 82 + static_cast<float>(gap + name));
    EXPECT_FLOAT_EQ(demand->getPositionX(), hx + 82 + static_cast<float>(2 * gap + name) + gw);
    EXPECT_FLOAT_EQ(legal->getPositionX(), hx + 82 + static_cast<float>(3 * gap + name) + gw + dw - 10);
}

// The game draws no window narrower than 1600 x 980 points.
class LootCargoNarrowestTest : public LootCargoTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 980.0f); }
};

// At the narrowest window the longest resource names stand whole, at their
// full size, before the rule of the price column.
TEST_F(LootCargoNarrowestTest, TheLongestNamesStandWholeBeforeThePriceColumn)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    int enemy = 0;
    // Small Craft, Capital Ship and Terraforming Components.
    auto* screen = openLoot(map, enemy, 6, {42, 45, 48});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getCargoRowCount(), 6);
    EXPECT_TRUE(sgtest::titlesStandBeforeTheSecondRule(
        screen, screen->getCargoTable(), 6, 201,
        {"Small Craft Components", "Capital Ship Components", "Terraforming Components"}));
}

// The two hold counts are written at the top of their caption pictures,
// which hang from the window's top edge: each count above its picture's
// words, ours under the our-cargo picture on the right.
TEST_F(LootCargoTest, TheHoldCountsStandAtTheTopOfTheirCaptionPictures)
{
    KVRegionMapScene* map = nullptr;
    int enemy = 0;
    auto* screen = openLootOnOwnMap(map, enemy);
    ASSERT_NE(screen, nullptr);
    tick(0.5f);
    const float top = static_cast<float>(static_cast<int>(screen->getContentSize().height));
    const struct {
        const char* frame;
        sg::SGLabelBMFont* count;
        std::string reads;
    } counters[] = {
        {"ui_table6_header_enemycargo.png", screen->getOurHoldLabel(),
         std::to_string(units(ship)) + "/" + std::to_string(capacity(map))},
        {"ui_table6_header_ourcargo.png", screen->getEnemyHoldLabel(), std::to_string(units(enemy)) + "/"},
    };
    for (const auto& c : counters) {
        SCOPED_TRACE(c.frame);
        sg::SGNode* picture = drawnPicture(screen, c.frame);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(c.count, nullptr);
        EXPECT_EQ(std::string(c.count->getString()).rfind(c.reads, 0), 0u) << c.count->getString();
        EXPECT_FLOAT_EQ(picture->getPositionY(), top + 2.0f);
        EXPECT_FLOAT_EQ(c.count->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(c.count->getAnchorPoint().y, 1.0f);
        EXPECT_FLOAT_EQ(c.count->getPositionX(), picture->getPositionX());
        EXPECT_FLOAT_EQ(c.count->getPositionY(), top - 2.0f);
        // The picture's words stand in a caption's line about its middle.
        const sg::SGRect words = picture->boundingBox();
        EXPECT_GE(c.count->boundingBox().getMinY(), words.getMidY() + 10.0f) << "above the picture's words";
        // The picture stands whole inside the header box beside the title
        // box, clear of the title box's frame.
        sg::SGNode* box = nullptr;
        sg::SGArray* children = screen->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* piece = dynamic_cast<sg::extension::SGScale9Sprite*>(children->objectAtIndex(i));
            if (piece == nullptr || !piece->isVisible() || piece->getTag() == CCGInterfaceBuilder::kWindowTitleBoxTag) {
                continue;
            }
            const sg::SGRect r = piece->boundingBox();
            if (r.getMaxY() == top && r.size.height < 60.0f && r.getMinX() <= words.getMidX() &&
                words.getMidX() <= r.getMaxX()) {
                box = piece;
            }
        }
        ASSERT_NE(box, nullptr) << "no header box under the picture";
        EXPECT_GE(words.getMinX(), box->boundingBox().getMinX());
        EXPECT_LE(words.getMaxX(), box->boundingBox().getMaxX());
    }
}

// The panel beside the enemy's hold is drawn where a player presses it:
// its Claim All Cargo takes the hold, as it is seen.
TEST_F(LootCargoTest, TheClaimPanelIsDrawnAndPressedBesideTheHold)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    leaveFree(map, 50);
    const int before = units(ship);
    int enemy = 0;
    auto* screen = openLoot(map, enemy);
    ASSERT_NE(screen, nullptr);
    tick(0.5f);
    // One row chosen where it is listed, and its Loot pressed in the panel.
    ASSERT_TRUE(pressCaption(screen, resourceName(kLegal)));
    tick(0.3f);
    ASSERT_TRUE(pressIcon(screen, "btn_loot_normal.png"));
    EXPECT_EQ(units(ship, kLegal), 4) << "the row's units are looted";
    tick(0.3f);
    ASSERT_TRUE(pressIcon(screen, "btn_text_claimall_normal.png"));
    EXPECT_EQ(units(ship) - before, 13) << "the whole enemy hold is looted";
    EXPECT_EQ(units(enemy), 0);
}

// The hold's cells are reused as the table reloads on a press: each keeps
// the children it was made with and shows its new row through them, the
// banner hidden for a raw good and the highlight on the chosen row.
TEST_F(LootCargoTest, AReusedRowKeepsItsChildren)
{
    KVRegionMapScene* map = nullptr;
    int enemy = 0;
    auto* screen = openLootOnOwnMap(map, enemy);
    ASSERT_NE(screen, nullptr);
    tick(0.5f);
    const unsigned count = static_cast<unsigned>(screen->getCargoRowCount());
    ASSERT_EQ(count, 3u);
    std::vector<sg::SGNode*> made;
    for (unsigned i = 0; i < count; ++i) {
        sg::extension::SGTableViewCell* cell = screen->getCargoTable()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        made.push_back(cell->getChildByTag(201));
        made.push_back(cell->getChildByTag(125));
    }
    ASSERT_TRUE(pressCaption(screen, resourceName(kPermit)));
    std::vector<std::string> shown;
    for (unsigned i = 0; i < count; ++i) {
        sg::extension::SGTableViewCell* cell = screen->getCargoTable()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(201));
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(name->getString());
        EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << "the name label was kept";
        shown.push_back(name->getString());
        const bool rare = shown.back() == resourceName(kPermit);
        sg::SGNode* banner = cell->getChildByTag(125);
        ASSERT_NE(banner, nullptr);
        EXPECT_NE(std::find(made.begin(), made.end(), banner), made.end()) << "the banner was kept";
        EXPECT_EQ(banner->isVisible(), rare) << "only the manufactured good shows its maker";
        ASSERT_NE(cell->getChildByTag(9987), nullptr);
        EXPECT_EQ(cell->getChildByTag(9987)->isVisible(), rare) << "the chosen row is lit";
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected = {resourceName(kLegal), resourceName(kPermit), resourceName(kIllegal)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << "every row shows its own good";
}

// The detail panel as the player reads it, from its top: with no row chosen
// the claim-all prompt; for a row, the legality and the permit as caption
// and value rows, where the goods are wanted in a framed block with
// the trade icon, and the resource's description in a framed block of its
// own.
TEST_F(LootCargoTest, TheDetailShowsItsRowsAndFramedBlocks)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    int enemy = 0;
    auto* screen = openLoot(map, enemy);
    ASSERT_NE(screen, nullptr);
    sgtest::DrawnControl drawn;
    EXPECT_TRUE(sgtest::findDrawnCaption(screen, "Claim All", &drawn)) << "the prompt with no row chosen";
    ASSERT_TRUE(pressCellCaption(screen->getCargoTable(), resourceName(kPermit)));
    ASSERT_EQ(indexOf(screen, kPermit), screen->getSelectedRow());
    EXPECT_TRUE(sgtest::findDrawnCaption(screen, "Legality:", &drawn));
    EXPECT_TRUE(sgtest::findDrawnCaption(screen, "5", &drawn)) << "the value beside its caption";
    EXPECT_TRUE(sgtest::findDrawnCaption(screen, "Permit:", &drawn));
    EXPECT_TRUE(sgtest::findDrawnCaption(screen, std::string(traderRankTitle(1)) + "'s (Rank 1)", &drawn));
    EXPECT_TRUE(sgtest::findDrawnIcon(screen, "icon_prop_trade.png", &drawn)) << "the demand block's icon";
    // A block is a label over its own frame (tag 100), not a bare line of
    // the panel.
    // A wrapped label breaks its lines where the spaces were.
    auto letters = [](std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
                   text.end());
        return text;
    };
    auto framed = [screen, &letters](const std::string& text) {
        std::vector<sg::SGNode*> open{screen};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label != nullptr && label->getString() != nullptr && letters(label->getString()) == letters(text)) {
                sg::SGNode* frame = node->getParent() != nullptr ? node->getParent()->getChildByTag(100) : nullptr;
                if (dynamic_cast<sg::extension::SGScale9Sprite*>(frame) != nullptr) {
                    return true;
                }
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return false;
    };
    // (This resource's description is its name again; the title above it is
    // a bare line.)
    EXPECT_TRUE(framed(resourceDescription(kPermit))) << "the description's block";

    // The loot and dump controls stand apart by three spacers: after the
    // loot block, the loot bar and the dump block; the dump bar runs straight
    // into the description.
    sg::SGSpriteFrame* spacerFrame =
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("small_clear_button2.png");
    ASSERT_NE(spacerFrame, nullptr);
    auto isSpacer = [spacerFrame](sg::SGObject* node) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(node);
        return sprite != nullptr && sprite->isFrameDisplayed(spacerFrame);
    };
    KVELinearLayer* stack = nullptr;
    std::vector<sg::SGNode*> open{screen};
    while (!open.empty() && stack == nullptr) {
        sg::SGNode* node = open.back();
        open.pop_back();
        auto* layer = dynamic_cast<KVELinearLayer*>(node);
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (layer != nullptr && isSpacer(children->objectAtIndex(i))) {
                stack = layer;
            }
            open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    }
    ASSERT_NE(stack, nullptr) << "the detail's stack is drawn";
    sg::SGArray* items = stack->getNodes();
    ASSERT_NE(items, nullptr);
    std::vector<unsigned> spacers;
    for (unsigned i = 0; i < items->count(); ++i) {
        if (isSpacer(items->objectAtIndex(i))) {
            spacers.push_back(i);
        }
    }
    ASSERT_EQ(spacers.size(), 3u);
    EXPECT_EQ(spacers[1], spacers[0] + 2) << "the loot bar between the first two";
    EXPECT_EQ(spacers[2], spacers[1] + 2) << "the dump block between the last two";
    EXPECT_EQ(items->count(), spacers[2] + 3) << "the dump bar and the description close the stack";
}

}  // namespace
