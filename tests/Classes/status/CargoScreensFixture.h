#pragma once

// The cargo screens over the harness's save: the ship in its home quadrant,
// which leads to Near (one jump) and on to Far; Lost has no gate, and Deep
// is three jumps away by the stored distances. The hold and the stashes are
// filled by the tests; the cargo list is registered as the HUD bar's, as
// the game's start-up does, and the screens are opened as a player opens
// them: the status key on the map, then the Ship Status scene's cargo tray.

#include <string>
#include <utility>
#include <vector>

#include "Classes/status/StatusScreenFixture.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGControlSlider.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenuItemSprite.h"
#include "models/ship/KVEShipCargoModel.h"
#include "status/KVStatusCargoList.h"
#include "support/SGPressRow.h"
#include "ui/CCGDropdownWidget.h"

namespace statustest {

// A host map's overlay side: the quadrants it was asked to show.
class QuadrantRecorder : public KVMapOverlayDelegate {
public:
    void overlayDidClose() override {}
    void showPoint(sg::SGPoint, int) override {}
    void showQuadrant(int quadrantId) override { quadrants.push_back(quadrantId); }
    std::vector<int> quadrants;
};

class CargoScreensTest : public StatusScreenTest {
protected:
    static constexpr int kNear = 4101;
    static constexpr int kFar = 4102;
    static constexpr int kLost = 4103;
    static constexpr int kDeep = 4104;

    // Tall enough for a dozen rows of the list at once.
    sg::SGSize windowSize() const override { return sg::SGSize(1280.0f, 1000.0f); }

    void SetUp() override
    {
        StatusScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVStatusCargoList::registerMaker();
        exec("DELETE FROM ShipCargo; DELETE FROM StashCargo; DELETE FROM GamePathStep; DELETE FROM GameRecord;");
        exec("DELETE FROM GameConflict; DELETE FROM GameMission; DELETE FROM GameMissionItem;");
        const std::string q = std::to_string(quadrantId);
        exec("DELETE FROM map.MapQuadrant WHERE _id BETWEEN 4101 AND 4104;");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (4101, 'Near', 4101), (4102, 'Far', 4102), "
             "(4103, 'Lost', 4103), (4104, 'Deep', 4104);");
        exec("UPDATE map.MapGate SET active = 0;");
        exec("INSERT INTO map.MapGate (quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, active) VALUES (" + q +
             ", 2, 4101, 1, 1), (4101, 2, 4102, 1, 1);");
        // The stored route lengths count the quadrants on the way.
        exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id BETWEEN 4101 AND 4104 OR quadrant2_id BETWEEN 4101 "
             "AND 4104;");
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (4101, " + q +
             ", 2), (4102, " + q + ", 3), (4104, " + q + ", 4);");
    }
    void TearDown() override
    {
        KVRegionMapHudEverywhere::setCargoListMaker(nullptr);
        StatusScreenTest::TearDown();
    }

    // A zone on a world of the quadrant (the home quadrant: world 2 of region
    // 1); its id.
    int zoneIn(int quadrant, const std::string& name)
    {
        const bool home = quadrant == quadrantId;
        const int planet = home ? 9002 : 90000 + quadrant % 10000;
        exec("INSERT OR IGNORE INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (" +
             std::to_string(planet) + ", " + std::to_string(home ? 1 : quadrant) + ", 2, 'World', 3);");
        if (!home) {
            // Its place on the quadrant's map, as every world has one.
            exec("DELETE FROM data.RegionMapWorld WHERE regionId = " + std::to_string(quadrant) + ";");
            exec("INSERT INTO data.RegionMapWorld (regionId, worldId, tileX, tileY) VALUES (" +
                 std::to_string(quadrant) + ", 2, 12, 14);");
        }
        exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId) VALUES ('" + name + "', " +
             std::to_string(planet) + ", 9, 3);");
        return sql("SELECT MAX(_id) FROM map.MapZone;");
    }
    int holdCargo(int resource, int count, int cost, int faction = 2)
    {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(resource) + ", " + std::to_string(faction) + ", " +
             std::to_string(count) + ", " + std::to_string(cost) + ");");
        return sql("SELECT MAX(_id) FROM ShipCargo;");
    }
    int stashCargo(int zone, int resource, int count, int cost)
    {
        exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn) "
             "VALUES (" + std::to_string(zone) + ", " + std::to_string(resource) + ", 2, " + std::to_string(count) +
             ", " + std::to_string(cost) + ", 150);");
        return sql("SELECT MAX(_id) FROM StashCargo;");
    }
    // (count, cost) of a row; (-1, -1) once it is gone.
    std::pair<int, int> cargoRow(const char* table, int id)
    {
        CppSQLite3Query q = databases().save->getDb()->execQuery(
            (std::string("SELECT cargoCount, cargoCost FROM ") + table + " WHERE _id = " + std::to_string(id) + ";")
                .c_str());
        return q.eof() ? std::make_pair(-1, -1) : std::make_pair(q.getIntField(0), q.getIntField(1));
    }
    std::vector<std::pair<int, int>> pathRows()
    {
        std::vector<std::pair<int, int>> rows;
        CppSQLite3Query q =
            databases().save->getDb()->execQuery("SELECT quadrantId, worldId FROM GamePathStep ORDER BY _id;");
        for (; !q.eof(); q.nextRow()) {
            rows.emplace_back(q.getIntField(0), q.getIntField(1));
        }
        return rows;
    }

    // The map, the status key, then the Ship Status scene's cargo tray: the
    // cargo screen in place of the status scene.
    KVStatusCargoList* openCargoFromStatus()
    {
        KVRegionMapScene* map = openMapWithKeys();
        if (map == nullptr) {
            return nullptr;
        }
        regionMap = map;
        KVStatusMain* status = pressStatusKey();
        if (status == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        status->openCargo(status);
        KVStatusCargoList* list = waitFor<KVStatusCargoList>(40);
        tick(0.5f);
        return list;
    }
    // The screen made directly on the map, in a scene pushed over it.
    KVStatusCargoList* openCargoOver(KVRegionMapScene* map)
    {
        regionMap = map;
        KVStatusCargoList* list = KVStatusCargoList::create(map);
        if (list != nullptr) {
            sg::SGScene* next = sg::SGScene::create();
            next->addChild(list);
            director->pushScene(next);
            tick(0.3f);
        }
        return list;
    }
    // A player's touch on a row of the list.
    void touchRow(KVStatusCargoList* list, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), index, pressWay()));
    }
    // The row kinds in order: resource ids, negative for a stash heading.
    static std::vector<int> rowKinds(KVStatusCargoList* list)
    {
        std::vector<int> kinds;
        for (int i = 0; i < list->getRowCount(); ++i) {
            kinds.push_back(list->rowAt(i)->getCargoTypeId());
        }
        return kinds;
    }
    // The player opens the filter drop-down and picks a filter.
    static void pickFilter(KVStatusCargoList* list, int kind)
    {
        ASSERT_TRUE(sgtest::pressDrawn(list->getFilterButton(), "Filter"));
        EXPECT_TRUE(list->getFilterDropdown()->isVisible());
        std::vector<sg::SGMenuItem*> found = items(list->getFilterDropdown(), [kind](sg::SGMenuItem* item) {
            auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject());
            return value != nullptr && value->getValue() == kind;
        });
        ASSERT_EQ(found.size(), 1u);
        ASSERT_TRUE(sgtest::pressDrawn(found.front(), "filter " + std::to_string(kind)));
        EXPECT_FALSE(list->getFilterDropdown()->isVisible());
    }
    // The dump button of the detail panel.
    static sg::SGMenuItemSprite* dumpButton(KVStatusCargoList* list)
    {
        std::vector<sg::SGMenuItem*> found = items(list->getDetailContent(), [](sg::SGMenuItem*) { return true; });
        return found.size() == 1 ? dynamic_cast<sg::SGMenuItemSprite*>(found.front()) : nullptr;
    }
    static sg::extension::SGControlSlider* dumpSlider(KVStatusCargoList* list)
    {
        return dynamic_cast<sg::extension::SGControlSlider*>(
            sgtest::ScreenTest::findByTag(list->getDetailContent(), KVStatusCargoList::kSliderTag));
    }
    static bool showsText(sg::SGNode* node, const std::string& text)
    {
        bool found = false;
        walk(node, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            found = found || (label != nullptr && std::string(label->getString()).find(text) != std::string::npos);
        });
        return found;
    }

    KVRegionMapScene* regionMap = nullptr;
};

}  // namespace statustest
