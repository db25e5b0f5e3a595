/*
 * Puts a test in front of a working exchange: it rewrites a save, opens the region map and the hub
 * on it, and presses what they draw. A test adds its rows first, with landIn and then setEconomy,
 * and only then calls openOwnMap and hubOver, since the screens work from those rows.
 * pressExchange then opens a service screen, and openScreenOf fetches it from the hub. Results are
 * read back by SQL from the save, not from the models the screens hold.
 */
#pragma once

// A landed faction world of a real save with the hub over the region map and
// its exchange, driven as a player drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/Markets.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVExchangeRules.h"
#include "rules/KVResources.h"
#include "services/KVZoneHubOpener.h"
#include "state/KVMapShipSprite.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "trade/KVZoneExchangeBuy.h"
#include "trade/KVZoneExchangeOpeners.h"
#include "trade/KVZoneExchangeSell.h"
#include "zone/KVZone.h"

namespace exchangetest {

// Goods the fixture zone supplies (positive) and demands (negative).
constexpr int kSupplied = 3;
// The screen tests count ids above 17 as manufactured, so cargo of this good shows a maker's
// banner, while kSupplied is raw and shows none.
constexpr int kDemanded = 20;

class ExchangeScreenTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        // A skip raised in the base set-up returns from that function only, so it has to be asked
        // for again here before the databases are used.
        if (IsSkipped()) {
            return;
        }
        KVZone::registerOpener();
        KVHudBarkBox::setMaker([](int, KVRegionMap*) -> sg::SGNode* { return hudtest::RecordingBarkBox::create(); });
        KVZone::setServiceScreenMaker(10, [](KVZone* hub, int kind) -> sg::SGNode* {
            return exchangeopen::openForHub(hub, hub->getRegionMap(), kind);
        });
        exec("UPDATE GameData SET money = 100000, goldScale = 1.0, xpScale = 1.0;");
        // The tests' own rows must be the only ones: several queries sum or read a whole table.
        // State 20003 is the minimum demand that Sell All remembers.
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; "
             "DELETE FROM GameZoneEcon; DELETE FROM ShipCargo; DELETE FROM GameState WHERE stateType = 20003;");
    }
    // Some tests call TearDown and SetUp between their cases, so the pair must be repeatable. The
    // nodes go first, while the makers and the base fixture still stand; the makers are static and
    // would otherwise reach into later tests.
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

    // Makes the zone and points the save's only state 48 row at it, so a second call moves the
    // landing. econ is the exchange's rating, and the returned id is what setEconomy and hubOver
    // take.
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
        const sgtest::OwnRows own;
        KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
        econ->setMapZoneId(zone);
        // The age counts from the save's present turn, so setTurn has to come before setEconomy:
        // after setTurn(200) the row is created at turn 200.
        econ->setCreated_turn(sql("SELECT turn FROM GameData;"));
        for (auto [id, v] : values) {
            econ->setResourceValue(id, v);
        }
        sgtest::ownRows([&] { gamedb::insertGameZoneEcon(*databases().save, econ); });
    }
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map =
            KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
            if (KVMapShipSprite* figure = map->getShipFigure(); figure != nullptr && figure->getShipSummary()) {
                // holdSize is read only here, so a test that wants another hold must set it before
                // opening the map.
                figure->getShipSummary()->setHoldsCargo(holdSize);
            }
            // The map takes the input once its entry has played.
            for (int i = 0; i < 60 && !map->isIdle(); ++i) {
                // Waits 60 ticks of 0.1 at most, six seconds of game time; a map still busy after
                // that is returned all the same.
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
    // Null both when no service is open and when the open one is of another type, which is how
    // tests see that a tab replaced the screen.
    template <class T>
    T* openScreenOf(KVZone* hub)
    {
        return dynamic_cast<T*>(hub->getOpenServiceScreen());
    }
    // A press on a row where the table draws it.
    void touchRow(KVZoneExchangeBase* screen, int index)
    {
        // The assertion leaves this helper only, not the calling test, so callers check
        // getSelectedRow themselves.
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(index), pressWay()));
    }
    // Searches depth first, the node itself before its children. On a detail panel it yields the
    // purchase or sell button only while that is the first menu item there.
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
        // A std::function, because the lambda has to call itself by name through its capture.
        std::function<sg::SGMenuItemSprite*(sg::SGNode*)> find = [&](sg::SGNode* node) -> sg::SGMenuItemSprite* {
            if (node == nullptr) {
                return nullptr;
            }
            if (auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node)) {
                auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject());
                // An item with another value, or with no integer attached, is not the end of its
                // branch: its children are still searched.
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
    // Buy (9) or Sell (10) on the hub's exchange block, pressed where the
    // hub draws it.
    ::testing::AssertionResult pressExchange(KVZone* hub, int kind)
    {
        return sgtest::pressDrawn(exchangeButton(hub, kind), kind == 10 ? "the exchange's Sell" : "the exchange's Buy",
                                  pressWay());
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    int turn() { return sql("SELECT turn FROM GameData;"); }
    int units(int resource)
    {
        // Adds up the rows of all makers; SUM over no rows is NULL, which IFNULL turns into 0.
        return sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE cargoTypeId = " + std::to_string(resource) +
                   ";");
    }
    double econValue(int zone, const char* column)
    {
        CppSQLite3Query q = databases().save->getDb()->execQuery(
            (std::string("SELECT ") + column + " FROM GameZoneEcon WHERE mapZoneId = " + std::to_string(zone) + ";")
                .c_str());
        // -999 stands for a zone without an economy row.
        return q.eof() ? -999.0 : q.getFloatField(0);
    }
    // Drops whatever was not committed: what remains is what the save keeps.
    void dropUncommitted()
    {
        CppSQLite3DB* db = databases().save->getDb();
        // ROLLBACK fails in SQLite when no transaction is open. A new one is begun afterwards, so
        // later writes are again held until a commit.
        if (!db->isAutoCommit()) {
            sgtest::ownSql(*db, "ROLLBACK;");
            sgtest::ownSql(*db, "BEGIN TRANSACTION;");
        }
    }

    int holdSize = 50;
};

}  // namespace exchangetest
