#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "hud/KVHudBarkBox.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "trade/KVZoneExchangeBuy.h"
#include "trade/KVZoneExchangeOpeners.h"
#include "trade/KVZoneExchangeSell.h"
#include "turn/KVZoneHubOpener.h"
#include "zone/KVZone.h"

namespace {

class QuietBox : public sg::SGNode, public KVHudBarkBox {
public:
    static QuietBox* create()
    {
        auto* box = new QuietBox();
        box->init();
        box->autorelease();
        return box;
    }
    void setOverlayDelegate(KVMapOverlayDelegate*) override {}
    void addCrewBark(KVEGameCharacterModel*, const std::string& text, bool) override { lines.push_back(text); }
    void addContactBark(KVEGameContactModel*, const std::string&, bool) override {}
    void hideBark() override {}
    void showAdvice(int) override {}
    void showBark(const std::string& text, KVEGameCharacterModel*, int) override { lines.push_back(text); }
    void addDialogLine(int, const std::string&) override {}
    bool isBoxOpen() override { return false; }
    std::vector<std::string> lines;
};

// Goods the fixture zone supplies (positive) and demands (negative).
constexpr int kSupplied = 3;
constexpr int kDemanded = 20;

class ExchangeScreenTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVZone::registerOpener();
        KVHudBarkBox::setMaker([](int, KVRegionMap*) -> sg::SGNode* { return QuietBox::create(); });
        KVZone::setServiceScreenMaker(10, [](KVZone* hub, int kind) -> sg::SGNode* {
            return exchangeopen::openForHub(hub, hub->getRegionMap(), kind);
        });
        exec("UPDATE GameData SET money = 100000, goldScale = 1.0, xpScale = 1.0;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; "
             "DELETE FROM GameZoneEcon; DELETE FROM ShipCargo; DELETE FROM GameState WHERE stateType = 20003;");
    }
    void TearDown() override
    {
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVZone::setServiceScreenMaker(10, nullptr);
        RegionMapSaveTest::TearDown();
    }

    int landIn(int zoneType, int faction, int econ)
    {
        const int zone = addZone(1, zoneType, faction, 5, econ, 0);
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        return zone;
    }
    // The zone's economy row, young, with the given values.
    void setEconomy(int zone, std::initializer_list<std::pair<int, double>> values)
    {
        KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
        econ->setMapZoneId(zone);
        econ->setCreated_turn(sql("SELECT turn FROM GameData;"));
        for (auto [id, v] : values) {
            econ->setResourceValue(id, v);
        }
        databases().save->insertGameZoneEcon(econ);
    }
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map =
            KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
            if (KVMapShipSprite* figure = map->getShipFigure(); figure != nullptr && figure->getShipSummary()) {
                figure->getShipSummary()->setHoldsCargo(holdSize);
            }
            // The map takes the input once its entry has played.
            for (int i = 0; i < 60 && !map->isIdle(); ++i) {
                tick(0.1f);
            }
        }
        return map;
    }
    KVZone* hubOver(KVRegionMapScene* map, int zone)
    {
        KVZone* hub = KVZone::create(zone, map);
        if (hub != nullptr) {
            scene->addChild(hub, 10);
        }
        return hub;
    }
    template <class T>
    T* openScreenOf(KVZone* hub)
    {
        return dynamic_cast<T*>(hub->getOpenServiceScreen());
    }
    // The table's touch on a row's cell.
    void touchRow(KVZoneExchangeBase* screen, int index)
    {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        ASSERT_NE(cell, nullptr);
        screen->tableCellTouched(screen->getTableView(), cell);
    }
    static sg::SGMenuItemSprite* firstItem(sg::SGNode* node)
    {
        if (node == nullptr) {
            return nullptr;
        }
        if (auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node)) {
            return item;
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (sg::SGMenuItemSprite* found = firstItem(static_cast<sg::SGNode*>(children->objectAtIndex(i)))) {
                return found;
            }
        }
        return nullptr;
    }
    static sg::SGMenuItemSprite* exchangeButton(KVZone* hub, int kind)
    {
        std::function<sg::SGMenuItemSprite*(sg::SGNode*)> find = [&](sg::SGNode* node) -> sg::SGMenuItemSprite* {
            if (node == nullptr) {
                return nullptr;
            }
            if (auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node)) {
                auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject());
                if (value != nullptr && value->getValue() == kind) {
                    return item;
                }
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                if (auto* found = find(static_cast<sg::SGNode*>(children->objectAtIndex(i)))) {
                    return found;
                }
            }
            return nullptr;
        };
        return find(hub->getServicePanelNode());
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    int turn() { return sql("SELECT turn FROM GameData;"); }
    int units(int resource)
    {
        return sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE cargoTypeId = " + std::to_string(resource) +
                   ";");
    }
    double econValue(int zone, const char* column)
    {
        CppSQLite3Query q = databases().save->getDb()->execQuery(
            (std::string("SELECT ") + column + " FROM GameZoneEcon WHERE mapZoneId = " + std::to_string(zone) + ";")
                .c_str());
        return q.eof() ? -999.0 : q.getFloatField(0);
    }
    // Drops whatever was not committed: what remains is what the save keeps.
    void dropUncommitted()
    {
        CppSQLite3DB* db = databases().save->getDb();
        if (!db->isAutoCommit()) {
            db->execDML("ROLLBACK;");
            db->execDML("BEGIN TRANSACTION;");
        }
    }

    int holdSize = 50;
};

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
    sg::SGMenuItemSprite* buyButton = exchangeButton(hub, 9);
    ASSERT_NE(buyButton, nullptr);
    hub->openExchange(buyButton);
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
    purchase->activate();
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
    EXPECT_EQ(buy->getParent(), nullptr) << "the buy screen left";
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
    sell->onSellButton(firstItem(sell->getDetailContent()));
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
    sell->showSaleReport(nullptr);
    ASSERT_EQ(sell->reportLines().size(), 2u);
    EXPECT_EQ(sell->reportLines()[0].rfind("Sold 7 of ", 0), 0u) << sell->reportLines()[0];
    EXPECT_EQ(sell->reportLines()[1], "No demand for 4 of " + std::string(resourceName(kSupplied)) + ".");
    EXPECT_EQ(units(kDemanded), 0);
    EXPECT_EQ(units(kSupplied), 4);
    EXPECT_EQ(turn(), 203) << "the run spends one turn";
    sell->continueAfterReport(nullptr);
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

// A purchase whose writes fail leaves money, hold, economy and turn as they
// were, and says so.
TEST_F(ExchangeScreenTest, FailedPurchaseLeavesEverythingAsBefore)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 6.5}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    hub->openExchange(exchangeButton(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    touchRow(buy, 0);
    ASSERT_NE(buy->getSlider(), nullptr);
    const int moneyBefore = money();
    const int turnBefore = turn();
    const double valueBefore = econValue(zone, "MetalCommon");
    exec("CREATE TRIGGER refuse_cargo BEFORE INSERT ON ShipCargo BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    firstItem(buy->getDetailContent())->activate();
    exec("DROP TRIGGER refuse_cargo;");
    EXPECT_EQ(money(), moneyBefore);
    EXPECT_EQ(buy->getGameData()->getMoney(), moneyBefore);
    EXPECT_EQ(turn(), turnBefore);
    EXPECT_EQ(units(kSupplied), 0);
    EXPECT_DOUBLE_EQ(econValue(zone, "MetalCommon"), valueBefore);
    EXPECT_DOUBLE_EQ(buy->getZoneDelegate()->getZoneEcon()->getResourceValue(kSupplied), valueBefore);
    EXPECT_NE(buy->lastNotice().find("could not be recorded"), std::string::npos) << buy->lastNotice();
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
    hub->openExchange(exchangeButton(hub, 10));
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
    auto* filter = sg::SGMenuItemSprite::create(sg::SGNode::create(), nullptr, nullptr, nullptr, nullptr);
    filter->setUserObject(sg::SGInteger::create(3));
    buy->chooseFilter(filter);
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

}  // namespace
