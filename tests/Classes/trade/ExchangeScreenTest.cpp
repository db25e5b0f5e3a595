#include "Classes/trade/ExchangeScreenFixture.h"
#include <map>

#include "Classes/zone/ZoneHubPresses.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/MapLookups.h"
#include "host/KVHudEventStore.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "labels/SGLabelBMFont.h"
#include "support/SGGlyphInk.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "support/SGFixedSqlRandom.h"
#include "support/SGPressDrawn.h"
#include "ui/SGScrollViewHover.h"
#include "sprites/SGSprite.h"

namespace {

using exchangetest::ExchangeScreenTest;
using exchangetest::kDemanded;
using exchangetest::kSupplied;

// A player landed at a faction world opens the exchange from the hub, picks
// a good the zone supplies, sets the slider and buys; switches to selling,
// sells part of a row and then everything with Sell All; closes; and the
// save holds the money, the hold, the zone's economy and the turns.
TEST_F(ExchangeScreenTest, BuySellAndSellAllFromTheHub)
{
    setTurn(200);
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 6.5}, {kDemanded, -6.0}, {5, 2.0}});
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(kDemanded) + ", 3, 10, " +
         std::to_string(resourceBasePrice(kDemanded) * 5) + ");");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);

    // The buy button of the hub opens the buy screen even with cargo aboard.
    ASSERT_TRUE(pressExchange(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr) << "the hub's exchange opener opens the exchange";
    EXPECT_EQ(buy->getMarketMode(), 1);
    ASSERT_EQ(buy->getRowCount(), 2) << "the two supplied goods";
    auto* first = dynamic_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), kSupplied) << "the largest supply comes first";

    // Select, slide to 4 units, purchase.
    touchRow(buy, 0);
    ASSERT_EQ(buy->getSelectedRow(), 0);
    ASSERT_NE(buy->getSlider(), nullptr) << "the good may be bought: the slider shows";
    const int offered = buy->getQuantity();
    EXPECT_GT(offered, 4);
    EXPECT_LE(offered, holdSize - 10) << "the hold's free space bounds the slider";
    buy->getSlider()->setValue(4.0f);
    EXPECT_EQ(buy->getQuantity(), 4);
    const int before = money();
    sg::SGMenuItemSprite* purchase = firstItem(buy->getDetailContent());
    ASSERT_NE(purchase, nullptr);
    // Pressed a frame later, as a player presses it: the economy row read
    // when the screen opened is no longer held by anything else.
    frame();
    ASSERT_TRUE(pressDrawn(purchase, "the purchase button"));
    EXPECT_EQ(units(kSupplied), 4);
    const int paid = before - money();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(sql("SELECT cargoCost FROM ShipCargo WHERE cargoTypeId = " + std::to_string(kSupplied) + ";"), paid);
    EXPECT_EQ(sql("SELECT cargoFactionId FROM ShipCargo WHERE cargoTypeId = " + std::to_string(kSupplied) + ";"), 0)
        << "raw goods carry no maker";
    EXPECT_EQ(turn(), 201);
    EXPECT_LT(econValue(zone, "MetalCommon"), 6.5) << "buying used up supply";
    EXPECT_EQ(buy->lastNotice().rfind("Purchased 4 ", 0), 0u) << buy->lastNotice();
    EXPECT_EQ(buy->getSelectedRow(), -1);

    // Switch to selling by the Sell Cargo tab.
    clickNode(buy->getSellTab());
    auto* sell = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(openScreenOf<KVZoneExchangeBuy>(hub), nullptr) << "the buy screen left";
    EXPECT_EQ(sell->getRowCount(), 2);

    // Sell 3 of the demanded row.
    int demandedRow = -1;
    for (int i = 0; i < sell->getRowCount(); ++i) {
        auto* row = dynamic_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)));
        if (row->getCargoTypeId() == kDemanded) {
            demandedRow = i;
        }
    }
    ASSERT_GE(demandedRow, 0);
    touchRow(sell, demandedRow);
    ASSERT_EQ(sell->getSelectedRow(), demandedRow);
    sell->getSlider()->setValue(3.0f);
    EXPECT_EQ(sell->getQuantity(), 3);
    const int beforeSale = money();
    ASSERT_NE(firstItem(sell->getDetailContent()), nullptr);
    ASSERT_TRUE(pressDrawn(firstItem(sell->getDetailContent()), "the sell button"));
    EXPECT_EQ(units(kDemanded), 7);
    EXPECT_GT(money(), beforeSale) << sell->lastNotice() << " memory " << sell->getGameData()->getMoney();
    EXPECT_EQ(turn(), 202);
    EXPECT_GT(econValue(zone, "Pesticides"), -6.0) << "the sale met some of the demand";
    EXPECT_EQ(sell->lastNotice().rfind("Sold 3 ", 0), 0u) << sell->lastNotice();

    // Sell All with the stored minimum demand: the supplied good has no
    // demand and stays; the demanded good sells.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (20003, 2);");
    sell->showSellAllPanel();
    EXPECT_EQ(sell->getQuantity(), 2) << "the stored minimum";
    ASSERT_TRUE(
        sgtest::pressMatching(sell, "Sell All", sgtest::itemWithWord("btn_text_sell_all_normal.png"), pressWay()));
    ASSERT_EQ(sell->reportLines().size(), 2u);
    EXPECT_EQ(sell->reportLines()[0].rfind("Sold 7 of ", 0), 0u) << sell->reportLines()[0];
    EXPECT_EQ(sell->reportLines()[1], "No demand for 4 of " + std::string(resourceName(kSupplied)) + ".");
    EXPECT_EQ(units(kDemanded), 0);
    EXPECT_EQ(units(kSupplied), 4);
    EXPECT_EQ(turn(), 203) << "the run spends one turn";
    ASSERT_TRUE(
        sgtest::pressMatching(sell, "Continue", sgtest::itemWithWord("btn_text_continue_normal.png"), pressWay()));
    EXPECT_EQ(turn(), 204);

    // Escape closes the exchange; the hub has no service open.
    pressBack();
    EXPECT_FALSE(hub->isServiceOpen());
    const int finalMoney = money();
    dropUncommitted();
    EXPECT_EQ(money(), finalMoney) << "every trade was committed";
    EXPECT_EQ(turn(), 204);
    EXPECT_EQ(units(kSupplied), 4);
    EXPECT_EQ(units(kDemanded), 0);
    EXPECT_LT(econValue(zone, "MetalCommon"), 6.5);
}

// Return to Orbit in the black market's main-menu panel is offered only
// while the world's orbit lies below the hub.
TEST_F(ExchangeScreenTest, ReturnToOrbitIsOfferedOnlyOverTheOrbit)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 6.5}});
    for (bool orbitBelow : {true, false}) {
        SCOPED_TRACE(orbitBelow ? "landed from the orbit" : "no orbit below");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        map->worldVisited = orbitBelow;
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.3f);
        sg::SGNode* contact = sg::SGNode::create();
        scene->addChild(contact, 50);
        KVZoneExchangeBase* market = exchangeopen::openBlackMarket(hub, map, 3, contact, [](int, int) {});
        ASSERT_NE(market, nullptr);
        tick(0.3f);
        ASSERT_NE(market->getOrbitButton(), nullptr);
        sgtest::DrawnControl drawn;
        EXPECT_TRUE(sgtest::findDrawn(market->getOrbitButton(), "Return to Orbit", &drawn));
        EXPECT_EQ(market->getOrbitButton()->isEnabled(), orbitBelow);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A row lists the market's price at the good's grade with the zone
// rumour's factor: a poor exchange (its rating takes half a grade off before
// a purchase) with a supply of 2.3 lists the grade-2 price and charges the
// grade-1 one for the first unit; Tariffs raise both by a fifth. The hub's
// HUD shows the money and the hold the purchase left.
TEST_F(ExchangeScreenTest, TheRowListsTheMarketsPriceAtTheGoodsGrade)
{
    struct Case {
        const char* name;
        int rumor;
    } cases[] = {{"no rumour", 0}, {"Tariffs", 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        setTurn(200);
        const int zone = landIn(1, 3, 7);
        setEconomy(zone, {{kSupplied, 2.3}});
        if (k.rumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(k.rumor) + ", 190, 400, 1);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.3f);
        ASSERT_TRUE(pressExchange(hub, 9));
        auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
        ASSERT_NE(buy, nullptr);
        ASSERT_EQ(buy->getRowCount(), 1);
        const auto priceLabel = [](sg::SGNode* cell) {
            auto* label = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(205)) : nullptr;
            return label != nullptr ? std::string(label->getString()) : std::string();
        };
        const int base = resourceBasePrice(kSupplied);
        const int listedPrice = exchange::unitBuyPrice(2, base, k.rumor);
        const int firstUnit = exchange::unitBuyPrice(1, base, k.rumor);
        ASSERT_NE(listedPrice, firstUnit) << "the grades price apart";
        EXPECT_EQ(priceLabel(buy->getTableView()->cellAtIndex(0)), "$" + std::to_string(listedPrice));

        sgtest::PressWay way;
        way.frame = [this] { frame(); };
        ASSERT_TRUE(sgtest::pressCellCaption(buy->getTableView(), resourceName(kSupplied), way));
        frame();
        ASSERT_NE(buy->getSlider(), nullptr);
        buy->getSlider()->setValue(1.0f);
        ASSERT_EQ(buy->getQuantity(), 1);
        const int before = money();
        sg::SGMenuItemSprite* purchase = firstItem(buy->getDetailContent());
        ASSERT_NE(purchase, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(purchase, "the purchase button", way));
        ASSERT_EQ(units(kSupplied), 1) << buy->lastNotice();
        EXPECT_EQ(before - money(), firstUnit) << "the first unit's price is paid";

        KVRegionMapHudEverywhere* bar = hub->getHud();
        ASSERT_NE(bar, nullptr);
        auto* credits = dynamic_cast<sg::SGLabelBMFont*>(
            bar->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCreditsTag));
        auto* hold = dynamic_cast<sg::SGLabelBMFont*>(bar->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCargoTag));
        ASSERT_NE(credits, nullptr);
        ASSERT_NE(hold, nullptr);
        EXPECT_STREQ(credits->getString(), formatMoney(money()));
        EXPECT_EQ(std::string(hold->getString()).rfind("1/", 0), 0u) << hold->getString();
    }
}

// The slider offers what the credits reach: a unit priced at the credits is
// not offered, a running total equal to them is. The labels show the count
// with the average unit price (its remainder dropped); the quantity stays
// as the slider set it, and the purchase pays unit by unit, so it stops at
// a unit priced at the credits left. The purchase sound plays before the
// units are counted, so a refusal for credits plays it too.
TEST_F(ExchangeScreenTest, TheSliderOffersWhatTheCreditsReach)
{
    // Duranium at 2.9 in a rating-25 zone costs 13 a unit, the drift too
    // small to change the grade; at 1.05 in a rating-20 zone the first unit
    // costs 14 and the second 15.
    const struct {
        const char* name;
        double value;
        int rating, credits, slideTo;
        int offered;
        std::string units, price;
        int bought;
        const char* notice;
    } cases[] = {
        {"a unit priced at the credits", 2.9, 25, 13, 0, 0, "0 Units", "$0", 0, "Not enough Credits."},
        {"a total equal to the credits", 2.9, 25, 26, 0, 2, "2 Units @ $13", "$26", 1, "Purchased 1 "},
        {"a credit more", 2.9, 25, 27, 0, 2, "2 Units @ $13", "$26", 2, "Purchased 2 "},
        {"the average drops its remainder", 1.05, 20, 1000, 2, -1, "2 Units @ $14", "$29", 2, "Purchased 2 "},
        {"one unit", 1.05, 20, 1000, 1, -1, "1 Unit @ $14", "$14", 1, "Purchased 1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameZoneEcon; DELETE FROM ShipCargo;");
        exec("UPDATE GameData SET money = " + std::to_string(c.credits) + ";");
        const int zone = landIn(1, 3, c.rating);
        setEconomy(zone, {{kSupplied, c.value}});
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.3f);
        ASSERT_TRUE(pressExchange(hub, 9));
        auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
        ASSERT_NE(buy, nullptr);
        touchRow(buy, 0);
        ASSERT_NE(buy->getSlider(), nullptr);
        if (c.offered >= 0) {
            EXPECT_EQ(static_cast<int>(buy->getSlider()->getMaximumAllowedValue()), std::max(c.offered, 1));
        }
        if (c.slideTo > 0) {
            buy->getSlider()->setValue(static_cast<float>(c.slideTo));
        }
        ASSERT_NE(buy->getUnitsLabel(), nullptr);
        EXPECT_STREQ(buy->getUnitsLabel()->getString(), c.units.c_str());
        EXPECT_STREQ(buy->getPriceLabel()->getString(), c.price.c_str());
        EXPECT_EQ(buy->getQuantity(), c.slideTo > 0 ? c.slideTo : std::max(c.offered, 1)) << "as the slider stands";
        frame();
        clearPlayedEffects();
        ASSERT_NE(firstItem(buy->getDetailContent()), nullptr);
        ASSERT_TRUE(pressDrawn(firstItem(buy->getDetailContent()), "the purchase button"));
        EXPECT_EQ(units(kSupplied), c.bought);
        EXPECT_EQ(buy->lastNotice().rfind(c.notice, 0), 0u) << buy->lastNotice();
        EXPECT_EQ(playedEffects(), std::vector<int>{11}) << "the purchase sound, even when no unit is bought";
        EXPECT_GT(money(), 0) << "a purchase always leaves some credits";
        scene->removeAllChildrenWithCleanup(true);
    }
}

// Selecting a row and touching it again to deselect it reload the table
// where the player had scrolled it.
TEST_F(ExchangeScreenTest, SelectingAndDeselectingKeepTheTablesPlace)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{1, 6.5}, {2, 6.0}, {3, 5.5}, {4, 5.0}, {5, 4.5}, {6, 4.0}, {7, 3.5}, {8, 3.0}, {9, 2.5},
                      {10, 2.0}, {11, 1.5}, {12, 1.2}, {13, 1.1}, {14, 1.05}, {15, 1.02}, {16, 1.01}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    ASSERT_GE(buy->getRowCount(), 12);
    sg::extension::SGTableView* table = buy->getTableView();
    const sg::SGPoint top = table->getContentOffset();
    table->setContentOffset(sg::SGPoint(top.x, top.y + 200), false);
    const sg::SGPoint scrolled = table->getContentOffset();
    ASSERT_NE(scrolled.y, top.y) << "the list is long enough to scroll";
    int visible = -1;
    for (int i = 0; i < buy->getRowCount() && visible < 0; ++i) {
        if (table->cellAtIndex(static_cast<unsigned>(i)) != nullptr) {
            visible = i;
        }
    }
    ASSERT_GE(visible, 0);
    for (const char* step : {"select", "deselect"}) {
        SCOPED_TRACE(step);
        touchRow(buy, visible);
        EXPECT_EQ(table->getContentOffset().x, scrolled.x);
        EXPECT_EQ(table->getContentOffset().y, scrolled.y);
    }
    EXPECT_EQ(buy->getSelectedRow(), -1);
}

// The exchange at sizes the game lays its screens out at: that of a 1280 x
// 720 or 1600 x 900 screen, the narrowest it uses, and that of a 1920 x 1080
// screen.
class ExchangeScreenSizeTest : public ExchangeScreenTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

// The exchange as a 1280 x 720 or 1600 x 900 screen shows it: the game lays
// its screens out at least 1600 points wide.
class ExchangeOnAScreenTest : public ExchangeScreenTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1742, 980); }
};

// A node's box in the window.
sg::SGRect boxInWindow(sg::SGNode* node)
{
    const sg::SGPoint low = node->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGSize size = node->getContentSize();
    return sg::SGRect(low.x, low.y, size.width * node->getScaleX(), size.height * node->getScaleY());
}

// The children of the cells a table draws, by cell and tag, and the name
// each cell showed.
struct DrawnCells {
    std::map<sg::extension::SGTableViewCell*, std::map<int, sg::SGNode*>> children;
    std::map<sg::extension::SGTableViewCell*, std::string> names;
};

DrawnCells drawnCells(KVZoneExchangeBase* screen, const std::vector<int>& tags)
{
    DrawnCells drawn;
    for (int i = 0; i < screen->getRowCount(); ++i) {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(i));
        if (cell == nullptr) {
            continue;
        }
        for (int tag : tags) {
            drawn.children[cell][tag] = cell->getChildByTag(tag);
        }
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(201));
        drawn.names[cell] = name != nullptr ? name->getString() : "";
    }
    return drawn;
}

std::string textOf(sg::SGNode* cell, int tag)
{
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
    return label != nullptr ? std::string(label->getString()) : std::string("(no label)");
}

std::vector<std::string> priceLevels()
{
    std::vector<std::string> levels;
    for (int n = 0; n <= 10; ++n) {
        levels.push_back("icon_exchange_price" + std::to_string(n) + ".png");
    }
    return levels;
}

// Sorting the list and scrolling it as a player does reloads the table,
// which reuses its cells for other rows: a reused cell keeps the children
// it was made with and shows its new row's good, price, level, galaxy
// prices, legality and highlight through them.
TEST_F(ExchangeOnAScreenTest, AReusedPurchaseRowKeepsItsChildren)
{
    const int zone = landIn(1, 3, 20);
    const std::initializer_list<std::pair<int, double>> supply = {
        {1, 6.5}, {2, 6.0}, {3, 5.5},  {4, 5.0},  {5, 4.5}, {6, 4.0},   {7, 3.5},  {8, 3.0},
        {9, 2.5}, {10, 2.0}, {11, 12.0}, {12, 1.2}, {13, 1.1}, {14, 7.5}, {15, 9.02}, {16, 1.01}};
    setEconomy(zone, supply);
    const std::map<int, double> values(supply.begin(), supply.end());
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    ASSERT_GE(buy->getRowCount(), 12);
    const std::vector<int> tags = {9987, 124, 201, 202, 203, 204, 205, 209, 300};
    const DrawnCells before = drawnCells(buy, tags);
    ASSERT_GE(before.children.size(), 3u);

    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressDrawn(buy->getSortNameButton(), "the name sort button", way));
    ASSERT_EQ(buy->getSortMode(), 1);
    const auto rowAt = [buy](int i) {
        return static_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(static_cast<unsigned>(i)));
    };
    // The last good by name lies below the view: its row is scrolled to.
    const int last = buy->getRowCount() - 1;
    ASSERT_TRUE(sgtest::pressCellCaption(buy->getTableView(), resourceName(rowAt(last)->getId()), way));
    ASSERT_EQ(buy->getSelectedRow(), last);

    KVEMapZoneModel* place = buy->getZoneDelegate()->getMapZone();
    int reused = 0;
    int moved = 0;
    for (int i = 0; i < buy->getRowCount(); ++i) {
        sg::extension::SGTableViewCell* cell = buy->getTableView()->cellAtIndex(static_cast<unsigned>(i));
        if (cell == nullptr || before.children.count(cell) == 0) {
            continue;
        }
        ++reused;
        KVEResourcesByResourceModel* good = rowAt(i);
        const int id = good->getId();
        SCOPED_TRACE(resourceName(id));
        for (int tag : tags) {
            EXPECT_EQ(cell->getChildByTag(tag), before.children.at(cell).at(tag)) << "child " << tag << " was kept";
        }
        moved += before.names.at(cell) != resourceName(id) ? 1 : 0;
        EXPECT_EQ(textOf(cell, 201), resourceName(id));
        EXPECT_EQ(frameOf(static_cast<sg::SGSprite*>(cell->getChildByTag(124)), {resourceIcon(id)}), resourceIcon(id));
        const int grade = static_cast<int>(values.at(id));
        auto* level = static_cast<sg::SGSprite*>(cell->getChildByTag(202));
        EXPECT_EQ(frameOf(level, priceLevels()), "icon_exchange_price" + std::to_string(std::min(grade, 10)) + ".png");
        const exchange::TradeStanding standing =
            exchange::tradeStanding(good->getLegal(), good->getPermit(), buy->getPermitRank(), place->getFactionId(),
                                    0, buy->getZoneDelegate()->effectiveTradeLawRating());
        const bool withheld = standing == exchange::TradeStanding::Illegal;
        EXPECT_EQ(level->isVisible(), !withheld);
        const int base = resourceBasePrice(id);
        EXPECT_EQ(textOf(cell, 205), withheld ? "-" : "$" + std::to_string(exchange::unitBuyPrice(grade, base, 0)));
        EXPECT_EQ(textOf(cell, 203), std::string(formatMoney(base)) + " avg");
        EXPECT_EQ(textOf(cell, 204), std::string(formatMoney(static_cast<int>(base * 1.8))) + " max");
        EXPECT_EQ(textOf(cell, 209), "[" + std::to_string(good->getLegal()) + "]");
        const char* icon = exchange::tradeStandingIcon(standing);
        EXPECT_EQ(frameOf(static_cast<sg::SGSprite*>(cell->getChildByTag(300)), {icon}), icon);
        EXPECT_EQ(cell->getChildByTag(9987)->isVisible(), i == last);
    }
    EXPECT_GE(reused, 3) << "the cells drawn before are drawn again";
    EXPECT_GE(moved, 1) << "a reused cell stands for another good";
}

// The hold's list reused the same way: a kept cell shows its new row's
// units, profit or loss (blue or red), maker's banner (hidden for a raw
// good), price, demand level, legality and highlight.
TEST_F(ExchangeOnAScreenTest, AReusedHoldRowKeepsItsChildren)
{
    const int zone = landIn(1, 3, 20);
    const std::initializer_list<std::pair<int, double>> demand = {
        {1, -6.5}, {2, 6.0},   {3, -2.5}, {4, -14.0},  {5, 3.0},   {6, -1.0},  {7, -3.5},
        {8, 2.0},  {18, -4.0}, {20, -6.0}, {21, 1.5}, {22, -0.5}, {23, -8.0}, {24, -2.0}};
    setEconomy(zone, demand);
    const std::map<int, double> values(demand.begin(), demand.end());
    struct Held {
        int id, maker, count, cost;
    };
    const Held held[] = {{1, 0, 5, 5},   {2, 0, 1, 90000}, {3, 0, 7, 20},  {4, 0, 2, 80000},   {5, 0, 3, 31},
                         {6, 0, 4, 4},   {7, 0, 9, 50000}, {8, 0, 2, 2},   {18, 3, 6, 60000},  {20, 0, 3, 3},
                         {21, 5, 2, 10}, {22, 3, 8, 8},   {23, 0, 1, 1},  {24, 5, 4, 100000}};
    for (const Held& h : held) {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(h.id) + ", " + std::to_string(h.maker) + ", " +
             std::to_string(h.count) + ", " + std::to_string(h.cost) + ");");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 10));
    auto* sell = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(sell, nullptr);
    ASSERT_EQ(sell->getRowCount(), static_cast<int>(std::size(held)));
    const std::vector<int> tags = {9987, 124, 125, 201, 202, 203, 204, 205, 206, 209, 300, 406};
    const DrawnCells before = drawnCells(sell, tags);
    ASSERT_GE(before.children.size(), 3u);

    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressDrawn(sell->getSortNameButton(), "the name sort button", way));
    ASSERT_EQ(sell->getSortMode(), 1);
    const auto rowAt = [sell](int i) {
        return static_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)));
    };
    const int last = sell->getRowCount() - 1;
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(rowAt(last)->getCargoTypeId()), way));
    ASSERT_EQ(sell->getSelectedRow(), last);

    int reused = 0;
    int moved = 0;
    int losses = 0;
    int banners = 0;
    for (int i = 0; i < sell->getRowCount(); ++i) {
        sg::extension::SGTableViewCell* cell = sell->getTableView()->cellAtIndex(static_cast<unsigned>(i));
        if (cell == nullptr || before.children.count(cell) == 0) {
            continue;
        }
        ++reused;
        KVEShipCargoModel* row = rowAt(i);
        const int id = row->getCargoTypeId();
        SCOPED_TRACE(resourceName(id));
        for (int tag : tags) {
            EXPECT_EQ(cell->getChildByTag(tag), before.children.at(cell).at(tag)) << "child " << tag << " was kept";
        }
        moved += before.names.at(cell) != resourceName(id) ? 1 : 0;
        EXPECT_EQ(textOf(cell, 201), resourceName(id));
        EXPECT_EQ(frameOf(static_cast<sg::SGSprite*>(cell->getChildByTag(124)), {resourceIcon(id)}), resourceIcon(id));
        const int count = row->getCargoCount();
        EXPECT_EQ(textOf(cell, 203), std::to_string(count) + (count == 1 ? " unit" : " units"));
        const int price = sell->unitSellPrice(row);
        const int perUnit = (count * price - row->getCargoCost()) / count;
        // The whole hold's profit, not the truncated unit figure times the
        // count; its sign stands on both.
        const int profit = count * price - row->getCargoCost();
        const std::string sign = profit < 0 ? "-" : "";
        EXPECT_EQ(textOf(cell, 204), sign + formatMoney(std::abs(perUnit)) + "/unit");
        const std::string total = (profit < 0 ? "-" : "") + std::string(formatMoney(std::abs(profit))) + "/total";
        EXPECT_EQ(textOf(cell, 206), total);
        EXPECT_EQ(textOf(cell, 406), total);
        EXPECT_EQ(cell->getChildByTag(206)->isVisible(), profit >= 0);
        EXPECT_EQ(cell->getChildByTag(406)->isVisible(), profit < 0);
        losses += perUnit < 0 ? 1 : 0;
        auto* banner = static_cast<sg::SGSprite*>(cell->getChildByTag(125));
        EXPECT_EQ(banner->isVisible(), id > 17);
        if (id > 17) {
            ++banners;
            const std::string flag = factionBannerImage(row->getCargoFactionId());
            EXPECT_EQ(frameOf(banner, {flag}), flag);
        }
        // The level shows the zone's demand only: none for a good it
        // supplies or barely wants.
        const int demanded = std::min(0, static_cast<int>(values.at(id)));
        auto* level = static_cast<sg::SGSprite*>(cell->getChildByTag(202));
        EXPECT_EQ(frameOf(level, priceLevels()),
                  "icon_exchange_price" + std::to_string(std::min(-demanded, 10)) + ".png");
        const exchange::TradeStanding standing =
            exchange::tradeStanding(row->getLegal(), row->getPermit(), sell->getPermitRank(), 3, 0,
                                    sell->getZoneDelegate()->effectiveTradeLawRating());
        const bool withheld = standing == exchange::TradeStanding::Illegal;
        EXPECT_EQ(level->isVisible(), !withheld);
        EXPECT_EQ(textOf(cell, 205), withheld ? "-" : "$" + std::to_string(price));
        EXPECT_EQ(textOf(cell, 209), "[" + std::to_string(row->getLegal()) + "]");
        const char* icon = exchange::tradeStandingIcon(standing);
        EXPECT_EQ(frameOf(static_cast<sg::SGSprite*>(cell->getChildByTag(300)), {icon}), icon);
        EXPECT_EQ(cell->getChildByTag(9987)->isVisible(), i == last);
    }
    EXPECT_GE(reused, 3) << "the cells drawn before are drawn again";
    EXPECT_GE(moved, 1) << "a reused cell stands for another row";
    EXPECT_GE(losses, 1) << "a loss is among the rows looked at";
    EXPECT_GE(banners, 1) << "a manufactured good is among the rows looked at";
}

// The legality figure of each row stands 100 points left of the legality
// column's centre (the centre of its head), its foot 10 points below the
// row's middle, clear of the rules between the columns and of the legality
// icon, on the buy screen and, after the Sell Cargo tab, on the sell screen.
TEST_P(ExchangeScreenSizeTest, TheLegalityFigureStandsLeftOfTheColumnsCentre)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 6.5}, {1, 3.0}, {kDemanded, -4.0}});
    for (int id : {kSupplied, kDemanded}) {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(id) + ", 3, 4, 4);");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    const auto check = [](KVZoneExchangeBase* screen) {
        ASSERT_GE(screen->getRowCount(), 2);
        float centre = -1;
        std::vector<sg::SGRect> rules;
        sg::SGArray* children = screen->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            auto* sprite = dynamic_cast<sg::SGSprite*>(node);
            if (sprite != nullptr && !frameOf(sprite, {"ui_exchange_header_legal.png"}).empty()) {
                centre = boxInWindow(sprite).getMidX();
            }
            if (node->isVisible() && sgtest::showsNineSlice(node, "ui_table5_column.png")) {
                rules.push_back(boxInWindow(node));
            }
        }
        ASSERT_GE(centre, 0) << "the legality head";
        ASSERT_EQ(rules.size(), 5u) << "the table's rules";
        for (int i = 0; i < screen->getRowCount(); ++i) {
            sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(i));
            ASSERT_NE(cell, nullptr);
            sg::SGNode* figure = cell->getChildByTag(209);
            sg::SGNode* icon = cell->getChildByTag(300);
            ASSERT_NE(figure, nullptr);
            ASSERT_NE(icon, nullptr);
            const sg::SGRect box = boxInWindow(figure);
            SCOPED_TRACE(textOf(cell, 209));
            EXPECT_NEAR(box.getMidX(), centre - 100, 1.0f);
            EXPECT_NEAR(box.getMinY(), cell->convertToWorldSpace(sg::SGPoint(0, 20)).y, 0.5f);
            // Its letters, not their glyphs' clear borders, stand clear.
            auto* letters = dynamic_cast<sg::SGLabelBMFont*>(figure);
            ASSERT_NE(letters, nullptr);
            const sg::SGRect ink = sgtest::glyphInk(letters);
            for (const sg::SGRect& rule : rules) {
                EXPECT_TRUE(ink.getMaxX() + 2 < rule.getMinX() || ink.getMinX() - 2 > rule.getMaxX())
                    << "a rule at " << rule.getMinX() << " runs through the figure at " << ink.getMinX() << ".."
                    << ink.getMaxX();
            }
            EXPECT_LT(ink.getMaxX(), boxInWindow(icon).getMinX()) << "the figure stands left of the icon";
        }
    };
    {
        SCOPED_TRACE("buying");
        check(buy);
    }
    ASSERT_TRUE(sgtest::pressDrawn(buy->getSellTab(), "the Sell Cargo tab"));
    tick(0.3f);
    auto* sell = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(sell, nullptr);
    {
        SCOPED_TRACE("selling");
        check(sell);
    }
}

INSTANTIATE_TEST_SUITE_P(DesignSizes, ExchangeScreenSizeTest,
                         ::testing::Values(sg::SGSize(1742, 980), sg::SGSize(1600, 980), sg::SGSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// A purchase whose writes fail leaves money, hold, economy and turn as they
// were, and the game made again from the save says so, once: the screen,
// which goes with the play it showed, adds no notice of its own.
TEST_F(ExchangeScreenTest, FailedPurchaseLeavesEverythingAsBefore)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 6.5}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    touchRow(buy, 0);
    ASSERT_NE(buy->getSlider(), nullptr);
    const int moneyBefore = money();
    const int turnBefore = turn();
    const double valueBefore = econValue(zone, "MetalCommon");
    exec("CREATE TRIGGER refuse_cargo BEFORE INSERT ON ShipCargo BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    ASSERT_NE(firstItem(buy->getDetailContent()), nullptr);
    ASSERT_TRUE(pressDrawn(firstItem(buy->getDetailContent()), "the purchase button"));
    exec("DROP TRIGGER refuse_cargo;");
    EXPECT_EQ(money(), moneyBefore);
    EXPECT_EQ(buy->getGameData()->getMoney(), moneyBefore);
    EXPECT_EQ(turn(), turnBefore);
    EXPECT_EQ(units(kSupplied), 0);
    EXPECT_DOUBLE_EQ(econValue(zone, "MetalCommon"), valueBefore);
    EXPECT_DOUBLE_EQ(buy->getZoneDelegate()->getZoneEcon()->getResourceValue(kSupplied), valueBefore);
    EXPECT_EQ(buy->lastNotice(), "") << "the screen tells nothing of its own";
    frame();
    KVRegionMapScene* again = mapInPlay();
    EXPECT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
}

// A row of the hold shows the zone's demand for the good: a good the zone
// supplies shows the lowest price level, one it wants the level of its
// demand. A manufactured good carries its maker's banner, the Independents'
// too; a raw good none. The legality icon stands a little left of the
// legality column's centre.
TEST_F(ExchangeScreenTest, HoldRowsShowDemandMakerAndLegality)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 6.5}, {kDemanded, -6.0}});
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(kSupplied) + ", 0, 5, 5), (" + std::to_string(ship) + ", " +
         std::to_string(kDemanded) + ", 0, 5, 5);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 10));
    auto* sell = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(sell, nullptr);
    ASSERT_EQ(sell->getRowCount(), 2);
    std::vector<std::string> levels;
    for (int n = 0; n <= 10; ++n) {
        levels.push_back("icon_exchange_price" + std::to_string(n) + ".png");
    }
    // The legality column's centre, from its header.
    float legalCentre = -1;
    sg::SGArray* children = sell->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
        if (sprite != nullptr && !frameOf(sprite, {"ui_exchange_header_legal.png"}).empty()) {
            legalCentre = sprite->convertToWorldSpace(sg::SGPoint(sprite->getContentSize().width / 2, 0)).x;
        }
    }
    ASSERT_GE(legalCentre, 0) << "the legality header";
    const struct {
        int resource;
        const char* level;
        bool banner;
    } cases[] = {
        {kSupplied, "icon_exchange_price0.png", false},
        {kDemanded, "icon_exchange_price6.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(resourceName(c.resource));
        sg::extension::SGTableViewCell* cell = nullptr;
        for (int i = 0; i < sell->getRowCount(); ++i) {
            auto* row = dynamic_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)));
            if (row != nullptr && row->getCargoTypeId() == c.resource) {
                cell = sell->getTableView()->cellAtIndex(static_cast<unsigned>(i));
            }
        }
        ASSERT_NE(cell, nullptr);
        auto* level = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(202));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(frameOf(level, levels), c.level);
        auto* banner = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(125));
        if (c.banner) {
            ASSERT_NE(banner, nullptr) << "the maker's banner";
            EXPECT_TRUE(banner->isVisible());
            EXPECT_EQ(frameOf(banner, {"banner_0.png"}), "banner_0.png");
        } else {
            EXPECT_TRUE(banner == nullptr || !banner->isVisible()) << "a raw good has no maker";
        }
        sg::SGNode* legality = cell->getChildByTag(300);
        ASSERT_NE(legality, nullptr);
        const float x = legality->getParent()->convertToWorldSpace(legality->getPosition()).x;
        EXPECT_NEAR(x, legalCentre - 9, 1.0f);
    }
}

// Tabs, filters and the empty texts; a hold row naming an unknown good is
// skipped, never traded.
TEST_F(ExchangeScreenTest, TabsFiltersAndDamagedRows)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 4.0}, {kDemanded, -3.0}});
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", 999, 0, 5, 50);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 10));
    auto* sell = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(sell, nullptr) << "value 10 opens the sell screen";
    EXPECT_EQ(sell->getRowCount(), 0) << "the damaged row is not listed";
    EXPECT_TRUE(sell->getEmptyLabel()->isVisible());

    clickNode(sell->getDemandTab());
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getMarketMode(), 0);
    ASSERT_EQ(buy->getRowCount(), 1);
    EXPECT_EQ(dynamic_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(0))->getId(), kDemanded);
    touchRow(buy, 0);
    EXPECT_EQ(buy->getSlider(), nullptr) << "the demand tab never offers a purchase";
    clickNode(buy->getBuyTab());
    EXPECT_EQ(buy->getMarketMode(), 1);
    ASSERT_EQ(buy->getRowCount(), 1);

    // Choosing the illegal filter lists only goods below the trade law.
    ASSERT_TRUE(sgtest::pressMatching(buy, "the filter button", sgtest::itemWithIcon("btn_table5_filter_normal.png"),
                                      pressWay()));
    tick(0.1f);
    ASSERT_TRUE(sgtest::pressIcon(buy, "btn_table5_filter_illegal_normal.png", pressWay()));
    EXPECT_EQ(buy->getFilterMode(), 3);
    for (int i = 0; i < buy->getRowCount(); ++i) {
        auto* good = dynamic_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(static_cast<unsigned>(i)));
        EXPECT_LT(good->getLegal(), hub->effectiveTradeLawRating());
    }
    clickNode(buy->getSellTab());
    auto* again = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFilterMode(), 3) << "the filter carries over";
    wheelDown();
    wheelUp();
    pressBack();
    EXPECT_FALSE(hub->isServiceOpen());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE cargoTypeId = 999;"), 1) << "never traded";
}

// After the exchange has turned from buying to selling or back by its tabs
// the hub holds no service as open: its Exchange button then closes the
// turned screen and opens a fresh exchange in its place, and a press after
// that closes it.
TEST_F(ExchangeScreenTest, TheExchangeButtonOpensAFreshExchangeAfterATabSwitch)
{
    const struct {
        const char* what;
        int cargo;  // units aboard: the button opens the sell screen when any
    } cases[] = {{"an empty hold, opened on buying", 0}, {"cargo aboard, opened on selling", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int zone = landIn(1, 3, 20);
        setEconomy(zone, {{kSupplied, 4.0}, {kDemanded, -3.0}});
        if (c.cargo > 0) {
            exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
                 std::to_string(ship) + ", " + std::to_string(kDemanded) + ", 3, " + std::to_string(c.cargo) +
                 ", 50);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.3f);
        ASSERT_TRUE(sgtest::pressCaption(hub->getServicePanelNode(), "Exchange"));
        KVZoneExchangeBase* open = c.cargo > 0 ? static_cast<KVZoneExchangeBase*>(openScreenOf<KVZoneExchangeSell>(hub))
                                               : openScreenOf<KVZoneExchangeBuy>(hub);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(c.cargo > 0 ? open->getBuyTab() : open->getSellTab(), "the other tab"));
        KVZoneExchangeBase* other = c.cargo > 0 ? static_cast<KVZoneExchangeBase*>(openScreenOf<KVZoneExchangeBuy>(hub))
                                                : openScreenOf<KVZoneExchangeSell>(hub);
        ASSERT_NE(other, nullptr) << "the tab turned the exchange over";
        tick(0.3f);

        // With a service open the hub's services stand as a row of tabs.
        EXPECT_EQ(hub->getCurrentService(), zoneservice::kNone) << "the switch leaves no service recorded";
        other->retain();
        ASSERT_TRUE(sgtest::pressMatching(hub, "the Exchange tab", zonetest::serviceButton("icon_landed_sell")));
        EXPECT_EQ(other->getParent(), nullptr) << "the turned screen is gone";
        other->release();
        EXPECT_TRUE(hub->isServiceOpen()) << "the button opened a fresh exchange";
        KVZoneExchangeBase* fresh = c.cargo > 0 ? static_cast<KVZoneExchangeBase*>(openScreenOf<KVZoneExchangeSell>(hub))
                                                : openScreenOf<KVZoneExchangeBuy>(hub);
        EXPECT_NE(fresh, nullptr) << "the fresh exchange opens as the button opens it from the hub";
        EXPECT_EQ(hub->getCurrentService(), zoneservice::kExchange);
        tick(0.3f);

        ASSERT_TRUE(sgtest::pressMatching(hub, "the Exchange tab", zonetest::serviceButton("icon_landed_sell")));
        EXPECT_FALSE(hub->isServiceOpen()) << "a press on the fresh exchange's button closes it";
        EXPECT_EQ(openScreenOf<KVZoneExchangeBuy>(hub), nullptr);
        EXPECT_EQ(openScreenOf<KVZoneExchangeSell>(hub), nullptr);
    }
}

// A black market names its tier, trades at its permit and tells the contact
// screen when it closes.
TEST_F(ExchangeScreenTest, BlackMarketTitleByTierAndCloseEvent)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 4.0}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    sg::SGNode* contact = sg::SGNode::create();
    scene->addChild(contact, 50);
    std::vector<std::pair<int, int>> events;
    KVZoneExchangeBase* market = exchangeopen::openBlackMarket(
        hub, map, 3, contact, [&events](int code, int value) { events.emplace_back(code, value); });
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->getParent(), contact);
    EXPECT_EQ(market->getPermitRank(), 3);
    EXPECT_EQ(market->tradeLawLevel(), 1);
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(findByTag(market, KVZoneExchangeBase::kTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->getString(), "BLACK MARKET (Full Trader)");
    market->close();
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{12, -1}}));
    EXPECT_EQ(contact->getChildrenCount(), 0u);
}


class ExchangeConsequenceTest : public ExchangeScreenTest {
protected:
    // After a sale the save refused: the game made again from the save,
    // which says why in a box; null when it was not.
    KVRegionMapScene* madeAgainAfterTheRefusal()
    {
        KVRegionMapScene* before = map;
        frame();
        KVRegionMapScene* again = mapInPlay();
        EXPECT_NE(again, before) << "the game was made again";
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
        return again != before ? again : nullptr;
    }
    // A sale's draws (the galaxy's step, talents in random order, the
    // conflicts' scores) come from the game's generator and from SQL's
    // random(): both start from fixed seeds, so every case runs the same way.
    void SetUp() override
    {
        ExchangeScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        sgtest::fixSqlRandom(databases().save->getDb()->handle(), kSeed);
        setRandomState(kSeed);
    }
    static constexpr int kSeed = 7;

    // Lands at a faction 3 world whose exchange wants the demanded good and
    // opens the sell screen over the hold's row of it.
    KVZoneExchangeSell* sellScreen(int units, int maker, int zoneRumor = 0)
    {
        zone = landIn(1, 3, 20);
        setEconomy(zone, {{kDemanded, -8.0}, {exchange::kBasicMedicines, -8.0}, {5, -3.0}, {55, -5.0}});
        if (zoneRumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(zoneRumor) + ", 190, 400, 1);");
        }
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(resource) + ", " + std::to_string(maker) + ", " +
             std::to_string(units) + ", " + std::to_string(units) + ");");
        map = openOwnMap();
        if (map == nullptr) {
            return nullptr;
        }
        hub = hubOver(map, zone);
        if (hub == nullptr) {
            return nullptr;
        }
        tick(0.3f);
        EXPECT_TRUE(pressExchange(hub, 10));
        return openScreenOf<KVZoneExchangeSell>(hub);
    }
    KVEShipCargoModel* rowOf(KVZoneExchangeSell* sell, int resourceId)
    {
        for (int i = 0; i < sell->getRowCount(); ++i) {
            auto* row = dynamic_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)));
            if (row != nullptr && row->getCargoTypeId() == resourceId) {
                return row;
            }
        }
        return nullptr;
    }
    int rep(int faction) { return sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(faction) + ";"); }
    void addConflict(int type, int a, int b)
    {
        exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
             "factionScore2) VALUES (" +
             std::to_string(a) + ", " + std::to_string(b) + ", 100, 9999, " + std::to_string(type) + ", 0, 0);");
    }

    int zone = 0;
    int resource = kDemanded;
    KVRegionMapScene* map = nullptr;
    KVZone* hub = nullptr;
};


// Sales at a faction world's exchange against galactic trade conflicts:
// Trade Wars of the maker and Trade Bans of the world cost Rep with the
// other side (none below -28), large trades score for the conflict, Trade
// Alliances only score.
TEST_F(ExchangeConsequenceTest, RestrictedTradeAsATableOfConflicts)
{
    struct Case {
        const char* name;
        int type, a, b, maker, units;
        int other, otherRep;
        int lossCap;  // 0: no Rep lost
        int scoringFaction;
        int scoreMax;
    } cases[] = {
        {"a Trade War of the maker", 2, 4, 5, 4, 40, 5, 0, 20, 4, 3},
        {"a small Trade War sale", 2, 4, 5, 4, 2, 5, 0, 20, 4, 3},
        {"a Trade Ban of the world", 1, 3, 6, 4, 40, 6, 0, 10, 3, 3},
        {"the other side is already hostile", 2, 4, 5, 4, 40, 5, -28, 0, 4, 3},
        {"a Trade Alliance only scores", 6, 3, 8, 4, 40, 8, 0, 0, 3, 2},
        {"the world's own goods", 2, 3, 5, 3, 40, 5, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setRep(3, 10);
        setRep(c.other, c.otherRep);
        addConflict(c.type, c.a, c.b);
        KVZoneExchangeSell* sell = sellScreen(c.units, c.maker);
        ASSERT_NE(sell, nullptr);
        KVEShipCargoModel* row = rowOf(sell, kDemanded);
        ASSERT_NE(row, nullptr);
        // The sale's own share of the conflict's score: landing may already
        // have moved the war on.
        const std::string scoreSql = "SELECT CASE WHEN factionId = " + std::to_string(c.scoringFaction) +
                                     " THEN factionScore ELSE factionScore2 END FROM GameConflict;";
        const int scoreBefore = sql(scoreSql);
        const int before = money();
        sell->sellCargo(row, c.units, false);
        const int credits = money() - before;
        ASSERT_GT(credits, 0) << sell->lastNotice();
        const int expectedLoss = c.lossCap == 0 ? 0 : std::clamp(credits / 1000, 1, c.lossCap);
        EXPECT_EQ(rep(c.other), c.otherRep - expectedLoss);
        const int score = sql(scoreSql) - scoreBefore;
        if (credits > 5000 && c.scoreMax > 0) {
            EXPECT_GE(score, 1);
            EXPECT_LE(score, c.scoreMax);
        } else {
            EXPECT_EQ(score, 0);
        }
        // The conflict's own entries are plain entries of type 33: no
        // conflict icon, the sale's heading.
        int conflictEntries = 0;
        sg::SGArray* log = map->hudEvents().eventLog();
        for (unsigned i = 0; i < log->count(); ++i) {
            auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
            const std::string line = entry->getLogEntry();
            if (line.rfind("Lost ", 0) != 0 && line.rfind("Supported ", 0) != 0) {
                continue;
            }
            ++conflictEntries;
            SCOPED_TRACE(line);
            EXPECT_EQ(entry->getEntryTypeId(), 33);
            EXPECT_EQ(entry->getIconName(), "");
            EXPECT_EQ(entry->getHeadline().find(score > 0 ? " Score for " : "Conflict: "), score > 0 ? 2u : 0u)
                << entry->getHeadline();
        }
        EXPECT_EQ(conflictEntries, c.lossCap > 0 || (c.type == 6 && credits > 5000) ? 1 : 0);
    }
}

// Medicines delivered during an outbreak are celebrated with Rep; rare goods
// cannot be sold in their home quadrant.
TEST_F(ExchangeConsequenceTest, ReliefDeliveriesAndRareGoodsAtHome)
{
    setRep(3, 10);
    resource = exchange::kBasicMedicines;
    KVZoneExchangeSell* sell = sellScreen(12, 0, 16);
    ASSERT_NE(sell, nullptr);
    KVEShipCargoModel* row = rowOf(sell, exchange::kBasicMedicines);
    ASSERT_NE(row, nullptr);
    sell->sellCargo(row, 12, false);
    const int gained = rep(3) - 10;
    EXPECT_GE(gained, 2);
    EXPECT_LE(gained, 25);

    TearDown();
    SetUp();
    resource = 55;
    setRep(3, 10);
    exec("UPDATE CharacterRank SET permit = 4 WHERE factionId = 3;");
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) +
         ", 55);");
    KVZoneExchangeSell* rare = sellScreen(5, 3);
    ASSERT_NE(rare, nullptr);
    KVEShipCargoModel* goods = rowOf(rare, 55);
    ASSERT_NE(goods, nullptr);
    ASSERT_TRUE(
        sgtest::pressMatching(rare, "Sell All", sgtest::itemWithWord("btn_text_sell_all_normal.png"), pressWay()));
    ASSERT_EQ(rare->reportLines().size(), 1u);
    const std::string line = rare->reportLines()[0];
    EXPECT_EQ(line, "Rare Trade Goods, 5 of " + std::string(resourceName(55)) + ", cannot be sold in home quadrant.");
    EXPECT_EQ(units(55), 5) << "nothing sold";
}

// Rare goods sold away from their home quadrant gain by the jumps between
// the two, the route as the galaxy stores it counting both ends: one jump
// (a stored 2) gains nothing, two jumps at most 4, three at most 8, seven
// twice what was drawn.
TEST_F(ExchangeConsequenceTest, RareGoodsGainByTheJumpsFromTheirHome)
{
    constexpr int kHome = 901;
    constexpr int kUnits = 20;
    const struct {
        const char* what;
        int stored;
        int most;      // the largest Rep gain; 0: none, and no entry
        bool doubled;  // the gain is twice the draw
    } cases[] = {
        {"one jump", 2, 0, false},
        {"two jumps", 3, 4, false},
        {"three jumps", 4, 8, false},
        {"seven jumps", 8, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        resource = 55;
        setRep(3, 10);
        exec("UPDATE CharacterRank SET permit = 4 WHERE factionId = 3;");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES (" + std::to_string(kHome) +
             ", 'Far Reach', " + std::to_string(kHome) + ", 1, 5);");
        exec("DELETE FROM map.MapResourceQuadrant WHERE resourceId = 55;");
        exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(kHome) +
             ", 55);");
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" +
             std::to_string(quadrantId) + ", " + std::to_string(kHome) + ", " + std::to_string(c.stored) + ");");
        KVZoneExchangeSell* sell = sellScreen(kUnits, 3);
        ASSERT_NE(sell, nullptr);
        KVEShipCargoModel* goods = rowOf(sell, 55);
        ASSERT_NE(goods, nullptr);
        sell->sellCargo(goods, kUnits, false);
        EXPECT_EQ(units(55), 0) << "sold";
        const int gained = rep(3) - 10;
        std::string heading;
        sg::SGArray* log = map->hudEvents().eventLog();
        for (unsigned i = 0; i < log->count(); ++i) {
            auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
            if (entry->getLogEntry().rfind("Sold Rare Trade Good", 0) == 0) {
                heading = entry->getHeadline();
            }
        }
        if (c.most == 0) {
            EXPECT_EQ(gained, 0);
            EXPECT_EQ(heading, "") << "no entry";
            continue;
        }
        EXPECT_GE(gained, c.doubled ? 4 : 1);
        EXPECT_LE(gained, c.most);
        if (c.doubled) {
            EXPECT_EQ(gained % 2, 0) << gained;
        }
        EXPECT_EQ(heading, "+" + std::to_string(gained) + " " + factionShortName(3) + " Rep");
    }
}

// A sale the save refuses at the write of the standing it earned has the
// game made again from the save: the standing and the money it holds are
// the save's.
TEST_F(ExchangeConsequenceTest, ARefusedSaleLeavesNoStandingInMemory)
{
    setRep(3, 10);
    resource = exchange::kBasicMedicines;
    KVZoneExchangeSell* sell = sellScreen(12, 0, 16);
    ASSERT_NE(sell, nullptr);
    ASSERT_EQ(map->getCharacterRank(3)->getRep(), 10);
    const int before = money();
    exec("CREATE TEMP TRIGGER refuse_rank BEFORE UPDATE ON CharacterRank BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(exchange::kBasicMedicines), way));
    frame();
    ASSERT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
    exec("DROP TRIGGER refuse_rank;");
    KVRegionMapScene* again = madeAgainAfterTheRefusal();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(units(exchange::kBasicMedicines), 12) << "nothing was sold";
    EXPECT_EQ(rep(3), 10);
    EXPECT_EQ(again->getCharacterRank(3)->getRep(), 10) << "nor is the standing held";
    EXPECT_EQ(money(), before);
    EXPECT_EQ(again->getGameData()->getMoney(), before);
}

// A sale the save refuses where it writes the standing a consequence moved
// (the embargo's gain, a Trade War's loss and a war talent's gain) has the
// game made again, where every standing held is as the save has it.
TEST_F(ExchangeConsequenceTest, ARefusedSaleLeavesEveryStandingItMovedAsTheSave)
{
    struct Case {
        const char* name;
        int resource, units, maker, zoneRumor;
        bool war, talent;
        int moved;  // the faction whose standing the sale moves first
    } cases[] = {
        {"an embargo's gain", kDemanded, 40, 3, exchange::zonerumor::kEmbargo, false, false, 3},
        {"a Trade War's loss", kDemanded, 40, 4, 0, true, false, 5},
        {"a war talent's gain", kDemanded, 40, 4, 0, true, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        exec("DELETE FROM GameTalent;");
        if (c.talent) {
            exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, "
                 "skNegotiate) VALUES (7001, 7001, " + std::to_string(ship) + ", 2, 'Tamsin', 30, 20);");
            exec("INSERT INTO Character (_id) VALUES (7001);");
            exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, "
                 "cooldown, talentName, pngPath) VALUES (7893, 1, 96, 9, 'SKILLS_NEGOTIATE', 1, 20, 'Broker', "
                 "'talents/t_2');");
            exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (7001, "
                 "7893, 1, -1000);");
        }
        setRep(3, 10);
        setRep(4, 10);
        setRep(5, 10);
        if (c.war) {
            addConflict(2, 4, 5);
        }
        resource = c.resource;
        KVZoneExchangeSell* sell = sellScreen(c.units, c.maker, c.zoneRumor);
        ASSERT_NE(sell, nullptr);
        const int before = money();
        exec("CREATE TEMP TRIGGER refuse_rank BEFORE UPDATE ON CharacterRank BEGIN SELECT RAISE(ABORT, 'disk "
             "full'); END;");
        sgtest::PressWay way;
        way.frame = [this] { frame(); };
        ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(c.resource), way));
        frame();
        ASSERT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
        exec("DROP TRIGGER refuse_rank;");
        KVRegionMapScene* again = madeAgainAfterTheRefusal();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(units(c.resource), c.units) << "nothing was sold";
        EXPECT_EQ(money(), before);
        EXPECT_EQ(again->getGameData()->getMoney(), before);
        for (int faction : {3, 4, 5}) {
            SCOPED_TRACE(faction);
            EXPECT_EQ(rep(faction), 10);
            EXPECT_EQ(again->getCharacterRank(faction)->getRep(), 10) << "the standing held is the save's";
        }
        if (c.talent) {
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 7893;"), -1000)
                << "the talent is still ready";
        }
        exec("DELETE FROM data.Talent WHERE talentType = 7893;");
    }
}

// A sell row shows the good's standing as the zone's rumours make it (the
// catalogue's) and the legality figure of the hold's own row, before and
// after a sale of part of the row: the sale reads the hold again, whose row
// keeps the legality the good was bought under.
TEST_F(ExchangeConsequenceTest, TheSellRowsStandingIsTheCataloguesAndItsFigureTheHoldsAfterASale)
{
    resource = exchange::kBasicMedicines;
    setRep(3, 10);
    // Medicines of no legality, which the plague raises to the world's law.
    exec("UPDATE data.ResourcesByResource SET legal = 0 WHERE _id = " + std::to_string(exchange::kBasicMedicines) +
         ";");
    KVZoneExchangeSell* sell = sellScreen(130, 0, exchange::zonerumor::kFirstInfections);
    ASSERT_NE(sell, nullptr);
    std::vector<std::string> icons;
    for (int s = 0; s <= static_cast<int>(exchange::TradeStanding::LegalBlackMarket); ++s) {
        icons.push_back(exchange::tradeStandingIcon(static_cast<exchange::TradeStanding>(s)));
    }
    struct Drawn {
        std::string figure = "<no row>";
        std::string icon;
        int heldLegal = -99;
    };
    const auto drawn = [&]() {
        Drawn out;
        for (int i = 0; i < sell->getRowCount(); ++i) {
            auto* row = dynamic_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)));
            if (row == nullptr || row->getCargoTypeId() != exchange::kBasicMedicines) {
                continue;
            }
            sg::SGNode* cell = sell->getTableView()->cellAtIndex(static_cast<unsigned>(i));
            auto* label = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(209)) : nullptr;
            out.figure = label != nullptr && label->getString() != nullptr ? label->getString() : "<none>";
            auto* mark = cell != nullptr ? dynamic_cast<sg::SGSprite*>(cell->getChildByTag(300)) : nullptr;
            out.icon = mark != nullptr ? frameOf(mark, icons) : "<none>";
            out.heldLegal = row->getLegal();
        }
        return out;
    };
    const Drawn before = drawn();
    ASSERT_NE(before.figure, "<no row>");
    EXPECT_EQ(before.figure, "[" + std::to_string(before.heldLegal) + "]");
    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(exchange::kBasicMedicines), way));
    frame();
    ASSERT_NE(sell->getSlider(), nullptr);
    sell->getSlider()->setValue(10.0f);
    setRandomState(kSeed);
    ASSERT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
    frame();
    ASSERT_EQ(units(exchange::kBasicMedicines), 120) << sell->lastNotice();
    const Drawn after = drawn();
    ASSERT_NE(after.heldLegal, before.heldLegal) << "the hold's row reads its own legality again";
    EXPECT_EQ(after.figure, "[" + std::to_string(after.heldLegal) + "]");
    EXPECT_EQ(after.icon, before.icon) << "the standing stays the catalogue's";
}

// Medicines that break First Infections take the zone's rumour out of the
// save before the standing they earn is written: a sale the save refuses
// there has the game made again with the rumour, the standing and the hold
// as the save holds them. The draws are chosen where the same sale, kept, breaks the
// outbreak.
TEST_F(ExchangeConsequenceTest, ARefusedReliefSaleLeavesTheZonesRumourAsTheSave)
{
    resource = exchange::kBasicMedicines;
    const auto sellAll = [&](uint32_t seed, bool refused) -> KVZoneExchangeSell* {
        TearDown();
        SetUp();
        setRep(3, 10);
        KVZoneExchangeSell* sell = sellScreen(130, 0, exchange::zonerumor::kFirstInfections);
        if (sell == nullptr) {
            return nullptr;
        }
        sgtest::PressWay way;
        way.frame = [this] { frame(); };
        EXPECT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(exchange::kBasicMedicines), way));
        frame();
        if (refused) {
            exec("CREATE TEMP TRIGGER refuse_rank BEFORE UPDATE ON CharacterRank BEGIN SELECT RAISE(ABORT, 'disk "
                 "full'); END;");
        }
        setRandomState(seed);
        EXPECT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
        if (refused) {
            exec("DROP TRIGGER refuse_rank;");
        }
        return sell;
    };
    const std::string rumourSql = "SELECT COUNT(*) FROM RumorZone WHERE rumorType = 15;";
    uint32_t seed = 1;
    for (; seed < 40; ++seed) {
        ASSERT_NE(sellAll(seed, false), nullptr);
        ASSERT_EQ(units(exchange::kBasicMedicines), 0);
        if (sql(rumourSql) == 0) {
            break;
        }
    }
    ASSERT_LT(seed, 40u) << "some draw breaks the outbreak";

    KVZoneExchangeSell* sell = sellAll(seed, true);
    ASSERT_NE(sell, nullptr);
    KVRegionMapScene* again = madeAgainAfterTheRefusal();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(units(exchange::kBasicMedicines), 130) << "nothing was sold";
    const int rumour = sql("SELECT _id FROM RumorZone WHERE rumorType = 15 AND mapZoneId = " + std::to_string(zone) +
                           ";");
    EXPECT_GT(rumour, 0) << "the save keeps the rumour";
    EXPECT_EQ(again->getCharacterRank(3)->getRep(), 10);
}

// A crew talent that turns a Trade War's Rep loss into a gain with the
// maker: the talent's roll is drawn before the loss's half-to-full roll, and
// the gain is the larger. They are the sale's last three draws, so the state
// before them is the state after, stepped back three times.
TEST_F(ExchangeConsequenceTest, AWarTalentDrawsItsRollBeforeTheLoss)
{
    // One step of the generator undone: 4005161829 is the inverse of its
    // multiplier modulo 2^32.
    const auto stepBack = [](uint32_t state) { return (state - 12345u) * 4005161829u; };
    exec("DELETE FROM GameTalent;");
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, "
         "skNegotiate) VALUES (7001, 7001, " + std::to_string(ship) + ", 2, 'Tamsin', 30, 20);");
    exec("INSERT INTO Character (_id) VALUES (7001);");
    exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, cooldown, "
         "talentName, pngPath) VALUES (7893, 1, 96, 9, 'SKILLS_NEGOTIATE', 1, 20, 'Broker', 'talents/t_2');");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (7001, 7893, 1, "
         "-1000);");
    setRep(3, 10);
    setRep(4, 10);
    setRep(5, 0);
    addConflict(2, 4, 5);
    KVZoneExchangeSell* sell = sellScreen(40, 4);
    ASSERT_NE(sell, nullptr);
    KVEGameCharacterModel* broker = map->getShipFigure()->getCrewMember(7001);
    ASSERT_NE(broker, nullptr);
    const int skill = broker->getSkillByKey("SKILLS_NEGOTIATE");
    ASSERT_GE(skill, 2);
    const int before = money();
    // The sale's draws start from the seed, whatever landing drew.
    setRandomState(kSeed);
    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(kDemanded), way));
    frame();
    ASSERT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
    const uint32_t after = getRandomState();
    ASSERT_EQ(units(kDemanded), 0) << sell->lastNotice();
    const int loss = std::clamp((money() - before) / 1000, 1, 20);
    ASSERT_GE(loss, 2) << "the loss's roll draws";

    const uint32_t drawsBegin = stepBack(stepBack(stepBack(after)));
    setRandomState(drawsBegin);
    const int lossFirst = rollHalfToFull(loss);
    const int swappedGain = std::max(lossFirst, randomBelow(std::max(1, rollDie(skill))));
    setRandomState(drawsBegin);
    const int talentRoll = randomBelow(std::max(1, rollDie(skill)));
    const int halfToFull = rollHalfToFull(loss);
    ASSERT_NE(std::max(talentRoll, halfToFull), swappedGain) << "the seed tells the two orders apart";
    EXPECT_EQ(rep(4) - 10, std::max(talentRoll, halfToFull))
        << "talent roll " << talentRoll << ", half to full " << halfToFull;

    // The talent's entry is headed with its job, not the crew member's name.
    const std::string job = databases().data->readJobConfigName(1, false);
    ASSERT_NE(job, "ERROR");
    std::vector<std::string> headings;
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; i < log->count(); ++i) {
        auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
        if (entry->getLogEntry().rfind("Gained +", 0) == 0) {
            headings.push_back(entry->getHeadline());
        }
    }
    EXPECT_EQ(headings, std::vector<std::string>{job + " Talent: Broker"});
}

// The same talent held by a member without its skill rolls a die of none,
// which takes no draw: the talent's part is a draw below nothing (0, one
// draw), and the gain is the loss's half-to-full roll after it.
TEST_F(ExchangeConsequenceTest, AWarTalentWithoutItsSkillRollsNoDie)
{
    const auto stepBack = [](uint32_t state) { return (state - 12345u) * 4005161829u; };
    exec("DELETE FROM GameTalent;");
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma) VALUES "
         "(7001, 7001, " + std::to_string(ship) + ", 2, 'Tamsin', 30);");
    exec("INSERT INTO Character (_id) VALUES (7001);");
    exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, cooldown, "
         "talentName, pngPath) VALUES (7893, 1, 96, 9, 'SKILLS_NONE_HELD', 1, 20, 'Broker', 'talents/t_2');");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (7001, 7893, 1, "
         "-1000);");
    setRep(3, 10);
    setRep(4, 10);
    setRep(5, 0);
    addConflict(2, 4, 5);
    KVZoneExchangeSell* sell = sellScreen(40, 4);
    ASSERT_NE(sell, nullptr);
    const int before = money();
    setRandomState(kSeed);
    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(kDemanded), way));
    frame();
    ASSERT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
    const uint32_t after = getRandomState();
    ASSERT_EQ(units(kDemanded), 0) << sell->lastNotice();
    const int loss = std::clamp((money() - before) / 1000, 1, 20);
    ASSERT_GE(loss, 2) << "the loss's roll draws";
    setRandomState(stepBack(stepBack(after)));
    EXPECT_EQ(randomBelow(0), 0);
    const int halfToFull = rollHalfToFull(loss);
    EXPECT_EQ(rep(4) - 10, halfToFull);
}

// Three of a row of ten sold at a world that wants the good: its demand is
// met by the whole row's worth, and the Exacting captain's extra tenth is
// logged as his trait at work, headed with the trait and carrying its score.
TEST_F(ExchangeConsequenceTest, APartSaleMeetsTheDemandOfTheWholeRow)
{
    const int captain = addShipCrewMember(ship, 1, "Ana");
    exec("INSERT OR REPLACE INTO data.Trait (_id, traitName, traitScore) VALUES (168, 'Exacting', 2);");
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
         std::to_string(captain) + ", 168, 1);");
    KVZoneExchangeSell* sell = sellScreen(10, 3);
    ASSERT_NE(sell, nullptr);
    KVEShipCargoModel* row = rowOf(sell, kDemanded);
    ASSERT_NE(row, nullptr);
    const double shift = exchange::saleEconomyShift(10, sell->unitSellPrice(row), 20);
    ASSERT_GT(shift, 0.0);
    ASSERT_LT(shift, 8.0) << "the demand is not met in full";
    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(kDemanded), way));
    frame();
    sell->getSlider()->setValue(3.0f);
    ASSERT_EQ(sell->getQuantity(), 3);
    ASSERT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
    ASSERT_EQ(units(kDemanded), 7) << sell->lastNotice();
    EXPECT_DOUBLE_EQ(econValue(zone, "Pesticides"), -8.0 + shift);

    std::vector<KVEShipsLogModel*> claims;
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; i < log->count(); ++i) {
        auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
        if (entry->getLogEntry() == "Ana' Exacting Trait claimed an extra 10% in trade profits") {
            claims.push_back(entry);
        }
    }
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]->getEntryTypeId(), 16);
    EXPECT_EQ(claims[0]->getHeadline(), "Trait: Exacting");
    EXPECT_EQ(claims[0]->getSubjectValue(), 2);
    EXPECT_EQ(claims[0]->getIconName(), "icon_event_trait.png");
}

// The hold's rows on the split row art: the name over the units held at the
// row's left, the profit per unit over the total, blue for a gain and red
// for a loss (the other made and hidden), and the maker's banner shown for
// manufactured goods and hidden for raw ones.
TEST_F(ExchangeConsequenceTest, HoldRowsShowProfitOrLossOnTheSplitRow)
{
    constexpr int kRawGood = 5;
    // Two units bought for an odd sum: the loss per unit is a truncated
    // half, the total the whole loss.
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(kRawGood) + ", 0, 2, 5001);");
    KVZoneExchangeSell* sell = sellScreen(10, 3);
    ASSERT_NE(sell, nullptr);
    struct Case {
        int resource;
        bool loss, banner;
    } cases[] = {{kDemanded, false, true}, {kRawGood, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.resource);
        int index = -1;
        for (int i = 0; i < sell->getRowCount(); ++i) {
            if (static_cast<KVEShipCargoModel*>(sell->getRows()->objectAtIndex(static_cast<unsigned>(i)))
                    ->getCargoTypeId() == k.resource) {
                index = i;
            }
        }
        ASSERT_GE(index, 0);
        KVEShipCargoModel* row = rowOf(sell, k.resource);
        const int count = row->getCargoCount();
        const int perUnit = (count * sell->unitSellPrice(row) - row->getCargoCost()) / count;
        ASSERT_EQ(perUnit < 0, k.loss);
        const std::string sign = k.loss ? "-" : "";
        sg::extension::SGTableViewCell* cell = sell->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        ASSERT_NE(cell, nullptr);
        bool split = false;
        for (unsigned i = 0; i < cell->getChildren()->count(); ++i) {
            split = split || sgtest::showsNineSlice(static_cast<sg::SGNode*>(cell->getChildren()->objectAtIndex(i)),
                                                    "table_row_split_60.png");
        }
        EXPECT_TRUE(split) << "the split row's art";
        const auto text = [&](int tag) -> sg::SGLabelBMFont* {
            return dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
        };
        ASSERT_NE(text(201), nullptr);
        ASSERT_NE(text(203), nullptr);
        EXPECT_FLOAT_EQ(text(201)->getPosition().x, 62);
        EXPECT_FLOAT_EQ(text(201)->getPosition().y, 26);
        EXPECT_FLOAT_EQ(text(201)->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(text(201)->getAnchorPoint().y, 0);
        EXPECT_FLOAT_EQ(text(203)->getPosition().x, 72);
        EXPECT_FLOAT_EQ(text(203)->getPosition().y, 9);
        EXPECT_FLOAT_EQ(text(203)->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(text(203)->getAnchorPoint().y, 0);
        EXPECT_STREQ(text(203)->getString(), (std::to_string(count) + " units").c_str());
        ASSERT_NE(text(204), nullptr);
        EXPECT_EQ(text(204)->getString(), sign + formatMoney(std::abs(perUnit)) + "/unit");
        ASSERT_NE(text(206), nullptr);
        ASSERT_NE(text(406), nullptr);
        const int profit = count * sell->unitSellPrice(row) - row->getCargoCost();
        const std::string total = sign + formatMoney(std::abs(profit)) + "/total";
        EXPECT_EQ(text(206)->getString(), total);
        EXPECT_EQ(text(406)->getString(), total);
        EXPECT_EQ(text(206)->isVisible(), !k.loss);
        EXPECT_EQ(text(406)->isVisible(), k.loss);
        sg::SGNode* banner = cell->getChildByTag(125);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->isVisible(), k.banner);
    }
    // The name is drawn where a player touches the row by it.
    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(kRawGood), way));
    EXPECT_GE(sell->getSelectedRow(), 0);

    // Three units held at a loss of one credit in all: the unit's share
    // truncates to nothing, and takes the loss's sign with the red total.
    const int price = sell->unitSellPrice(rowOf(sell, kRawGood));
    exec("UPDATE ShipCargo SET cargoCount = 3, cargoCost = " + std::to_string(3 * price + 1) +
         " WHERE cargoTypeId = " + std::to_string(kRawGood) + ";");
    // Turned over to buying and back, the hold is read afresh.
    ASSERT_TRUE(sgtest::pressDrawn(sell->getBuyTab(), "the buy tab"));
    KVZoneExchangeBuy* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(buy->getSellTab(), "the sell tab"));
    sell = openScreenOf<KVZoneExchangeSell>(hub);
    ASSERT_NE(sell, nullptr);
    KVEShipCargoModel* dear = rowOf(sell, kRawGood);
    ASSERT_NE(dear, nullptr);
    ASSERT_EQ(dear->getCargoCount(), 3);
    ASSERT_EQ(3 * sell->unitSellPrice(dear) - dear->getCargoCost(), -1);
    int at = -1;
    for (int i = 0; i < sell->getRowCount(); ++i) {
        at = sell->getRows()->objectAtIndex(static_cast<unsigned>(i)) == dear ? i : at;
    }
    sg::extension::SGTableViewCell* cell = sell->getTableView()->cellAtIndex(static_cast<unsigned>(at));
    ASSERT_NE(cell, nullptr);
    const auto shown = [cell](int tag) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
        return label != nullptr ? std::string(label->getString()) : std::string("<none>");
    };
    EXPECT_EQ(shown(204), "-$0/unit");
    EXPECT_EQ(shown(406), "-$1/total");
    EXPECT_TRUE(cell->getChildByTag(406)->isVisible());
    EXPECT_FALSE(cell->getChildByTag(206)->isVisible());
}

// Sell All sells the highest sale value first and reports every row.
TEST_F(ExchangeConsequenceTest, SellAllSellsTheHighestValueFirst)
{
    KVZoneExchangeSell* sell = sellScreen(30, 3);
    ASSERT_NE(sell, nullptr);
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", 5, 0, 1, 1);");
    sell->refreshTable();
    ASSERT_EQ(sell->getRowCount(), 2);
    ASSERT_TRUE(
        sgtest::pressMatching(sell, "Sell All", sgtest::itemWithWord("btn_text_sell_all_normal.png"), pressWay()));
    ASSERT_EQ(sell->reportLines().size(), 2u);
    EXPECT_EQ(sell->reportLines()[0].rfind("Sold 30 of " + std::string(resourceName(kDemanded)), 0), 0u)
        << sell->reportLines()[0];
    EXPECT_EQ(sell->reportLines()[1].rfind("Sold 1 of " + std::string(resourceName(5)), 0), 0u)
        << sell->reportLines()[1];
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo;"), 0);
}

// The detail area stands over the frame and claims a touch on it before
// anything the screen lays under it, whatever it shows: the Sell All panel,
// the report, a good's panel. What a player presses in it still answers.
TEST_F(ExchangeConsequenceTest, TheDetailAreaLiesOverTheFrameWhateverItShows)
{
    KVZoneExchangeSell* sell = sellScreen(10, 3);
    ASSERT_NE(sell, nullptr);
    const auto expectOnTop = [&](const char* shown) {
        SCOPED_TRACE(shown);
        SGScrollViewHover* view = sell->getScrollView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getZOrder(), 10);
        EXPECT_EQ(view->getTouchPriority(), -512);
    };
    frame();
    expectOnTop("the Sell All panel");
    ASSERT_TRUE(sgtest::pressIcon(sell, "btn_text_sell_all_normal.png"));
    ASSERT_EQ(sell->reportLines().size(), 1u);
    EXPECT_EQ(units(kDemanded), 0) << sell->reportLines()[0];
    frame();
    expectOnTop("the sale report");
    const int before = turn();
    ASSERT_TRUE(sgtest::pressIcon(sell, "btn_text_continue_normal.png"));
    EXPECT_EQ(turn(), before + 1) << "Continue answered";

    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(kDemanded) + ", 3, 4, 4);");
    sell->refreshTable();
    touchRow(sell, 0);
    frame();
    expectOnTop("a good's panel");
    ASSERT_TRUE(sgtest::pressIcon(sell, "btn_sell_normal.png"));
    EXPECT_LT(units(kDemanded), 4) << sell->lastNotice();
}

// A rare good's panel, the longest the sell screen builds, shows the whole
// row on its slider and keeps its sell button where a player can reach it:
// pressed where it is drawn, once scrolled into the detail area's view, it
// sells the chosen units.
TEST_F(ExchangeConsequenceTest, ARareGoodsSellButtonIsPressedWhereItIsDrawn)
{
    resource = 55;
    setRep(3, 10);
    exec("UPDATE CharacterRank SET permit = 4 WHERE factionId = 3;");
    KVZoneExchangeSell* sell = sellScreen(10, 3);
    ASSERT_NE(sell, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(55), way));
    frame();
    ASSERT_NE(sell->getUnitsLabel(), nullptr);
    EXPECT_STREQ(sell->getUnitsLabel()->getString(), "10 Units");
    // The panel is longer than the detail area: dragged up by its lower
    // part, below the slider, it brings the sell button into view.
    SGScrollViewHover* view = sell->getScrollView();
    ASSERT_NE(view, nullptr);
    const sg::SGRect shown = view->getViewRect();
    const float offset = view->getContentOffset().y;
    dragFrom(sg::SGPoint(shown.getMidX(), shown.getMinY() + 8), sg::SGPoint(shown.getMidX(), shown.getMaxY() - 8));
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_GT(view->getContentOffset().y, offset) << "the panel moved up";
    EXPECT_STREQ(sell->getUnitsLabel()->getString(), "10 Units") << "the slider stays where it was";
    ASSERT_TRUE(sgtest::pressDrawn(firstItem(sell->getDetailContent()), "the sell button", way));
    EXPECT_EQ(units(55), 0) << sell->lastNotice();
}

// The minimum demand the Sell All slider sets is written to the save's open
// step and waits there: moving the slider commits nothing.
TEST_F(ExchangeConsequenceTest, TheMinimumDemandSliderCommitsNothing)
{
    KVZoneExchangeSell* sell = sellScreen(10, 3);
    ASSERT_NE(sell, nullptr);
    exec("DELETE FROM GameState WHERE stateType = 20003; INSERT INTO GameState (stateType, stateStatus) VALUES "
         "(20003, 2);");
    CppSQLite3DB* save = databases().save->getDb();
    if (!save->isAutoCommit()) {
        sgtest::ownSql(*save, "COMMIT;");
    }
    sgtest::ownSql(*save, "BEGIN TRANSACTION;");
    sell->showSellAllPanel();
    ASSERT_NE(sell->getSlider(), nullptr);
    sell->getSlider()->setValue(5.0f);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 20003;"), 5) << "written";
    dropUncommitted();
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 20003;"), 2) << "not committed";
}

// A Sell All run takes its turn whatever it sold, and Continue one more.
TEST_F(ExchangeConsequenceTest, ASellAllThatSellsNothingStillTakesItsTurns)
{
    KVZoneExchangeSell* sell = sellScreen(10, 3);
    ASSERT_NE(sell, nullptr);
    exec("DELETE FROM GameState WHERE stateType = 20003; INSERT INTO GameState (stateType, stateStatus) VALUES "
         "(20003, 10);");
    sell->showSellAllPanel();
    ASSERT_EQ(sell->getQuantity(), 10) << "the stored minimum demand";
    const int before = turn();
    ASSERT_TRUE(
        sgtest::pressMatching(sell, "Sell All", sgtest::itemWithWord("btn_text_sell_all_normal.png"), pressWay()));
    ASSERT_EQ(sell->reportLines().size(), 1u);
    EXPECT_EQ(sell->reportLines()[0], "Demand for 10 of " + std::string(resourceName(kDemanded)) + " below minimum.");
    EXPECT_EQ(sql("SELECT SUM(cargoCount) FROM ShipCargo;"), 10) << "nothing sold";
    EXPECT_EQ(turn(), before + 1) << "the run";
    ASSERT_TRUE(
        sgtest::pressMatching(sell, "Continue", sgtest::itemWithWord("btn_text_continue_normal.png"), pressWay()));
    EXPECT_EQ(turn(), before + 2) << "and its Continue";
}

// The shipped catalogue holds exactly the goods 1 to 61, each with its
// name, price and a legality the trade rules can use.
TEST_F(ExchangeScreenTest, ShippedCatalogueHoldsEveryGood)
{
    const int zone = landIn(1, 3, 20);
    (void)zone;
    sg::SGArray* catalogue = gamedb::readResourcesByResources(*databases().save, 1);
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->count(), static_cast<unsigned>(exchange::kResourceCount));
    for (unsigned i = 0; i < catalogue->count(); ++i) {
        auto* good = dynamic_cast<KVEResourcesByResourceModel*>(catalogue->objectAtIndex(i));
        ASSERT_NE(good, nullptr);
        SCOPED_TRACE(good->getId());
        EXPECT_EQ(good->getId(), static_cast<int>(i) + 1) << "one row a good, in id order";
        EXPECT_GT(resourceBasePrice(good->getId()), 0);
        EXPECT_NE(std::string(resourceName(good->getId())).rfind("ERROR", 0), 0u);
        EXPECT_GE(good->getLegal(), 0);
        EXPECT_LE(good->getPermit(), 4);
    }
}

// A mining zone's exchange, its economy made fresh from the shipped table,
// sells the ores and metals its mines dig up.
TEST_F(ExchangeScreenTest, AMiningZoneSellsWhatItsMinesDig)
{
    setTurn(200);
    const int zone = landIn(3, 3, 20);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    ASSERT_GT(buy->getRowCount(), 0) << "the mines supply something";
    std::vector<std::string> names;
    for (int i = 0; i < buy->getRowCount(); ++i) {
        auto* row = dynamic_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(static_cast<unsigned>(i)));
        ASSERT_NE(row, nullptr);
        EXPECT_GT(row->getMineEcon(), 0) << resourceName(row->getId()) << " is no mine's good";
        names.emplace_back(resourceName(row->getId()));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Duranium"), names.end());
    EXPECT_GT(sql("SELECT COUNT(*) FROM GameZoneEcon WHERE mapZoneId = " + std::to_string(zone) + ";"), 0);
}

}  // namespace
