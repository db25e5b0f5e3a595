#pragma once

// What the HUD shows against what the save holds: every figure of a HUD bar
// (hull, captain's hit points, fuel, credits, cargo) and, on the region map,
// the date and the quadrant's name equal the save's rows of the moment.

#include <gtest/gtest.h>

#include <string>

#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "rules/KVMoneyTexts.h"

namespace hudsave {

inline int scalar(CCGGameDb* save, const std::string& sql) { return save->getDb()->execScalar(sql.c_str()); }

inline std::string text(sg::SGNode* node)
{
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
    return label != nullptr && label->getString() != nullptr ? label->getString() : std::string();
}

inline std::string quadrantName(CCGGameDb* save)
{
    CppSQLite3Query q = save->getDb()->execQuery(
        "SELECT q.name FROM map.MapQuadrant q, GameData d WHERE q._id = d.regionId LIMIT 1;");
    return q.eof() ? std::string() : std::string(q.getStringField(0));
}

}  // namespace hudsave

// The bar's figures against the save; `where` names the moment in a failure.
inline void expectHudBarAgreesWithSave(KVRegionMapHudEverywhere* bar, CCGGameDb* save, const std::string& where)
{
    ASSERT_NE(bar, nullptr) << where;
    ASSERT_NE(save, nullptr) << where;
    const std::string activeShip = "(SELECT _id FROM GameShip WHERE active = 1 LIMIT 1)";
    const int hull = hudsave::scalar(save, "SELECT hull FROM GameShip WHERE _id = " + activeShip + ";");
    const int fuel = hudsave::scalar(save, "SELECT fuel FROM GameShip WHERE _id = " + activeShip + ";");
    const int health = hudsave::scalar(
        save, "SELECT c.health FROM Character c, GameCharacter g WHERE c._id = g.gameCharacterId AND g.crewTypeId = 1 "
              "AND g.gameShipId = " + activeShip + " LIMIT 1;");
    const int money = hudsave::scalar(save, "SELECT money FROM GameData;");
    const int cargo =
        hudsave::scalar(save, "SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + activeShip + ";");

    EXPECT_EQ(hudsave::text(bar->getHullLabel()), std::to_string(hull) + " Hull") << where;
    EXPECT_EQ(hudsave::text(bar->getCaptainHealthLabel()), std::to_string(health) + " HP") << where;
    if (fuel > 0) {
        ASSERT_NE(bar->getRangeLabel(), nullptr) << where;
        EXPECT_TRUE(bar->getRangeLabel()->isVisible()) << where;
        EXPECT_NE(hudsave::text(bar->getRangeLabel()).find(" / " + std::to_string(fuel) + " Fuel / "),
                  std::string::npos)
            << where << ": " << hudsave::text(bar->getRangeLabel()) << " for " << fuel << " fuel";
    } else {
        ASSERT_NE(bar->getAlarmLabel(), nullptr) << where;
        EXPECT_TRUE(bar->getAlarmLabel()->isVisible()) << where << ": the tanks are empty";
    }
    sg::SGLayer* container = bar->getContainer();
    ASSERT_NE(container, nullptr) << where;
    EXPECT_EQ(hudsave::text(container->getChildByTag(KVRegionMapHudEverywhere::kCreditsTag)), formatMoney(money))
        << where;
    const std::string hold = hudsave::text(container->getChildByTag(KVRegionMapHudEverywhere::kCargoTag));
    EXPECT_EQ(hold.substr(0, hold.find('/')), std::to_string(cargo)) << where << ": " << hold;
}

// The region map's HUD: its bar, its date line and its quadrant header.
inline void expectRegionHudAgreesWithSave(KVRegionMapScene* map, CCGGameDb* save, const std::string& where)
{
    ASSERT_NE(map, nullptr) << where;
    KVRegionMapHud* hud = map->getMapHud();
    ASSERT_NE(hud, nullptr) << where;
    expectHudBarAgreesWithSave(hud->getHudBar(), save, where);
    const int turn = hudsave::scalar(save, "SELECT turn FROM GameData;");
    EXPECT_EQ(hudsave::text(hud->getDateLabel()), std::string("Date: ") + formatGameDate(turn)) << where;
    EXPECT_EQ(hudsave::text(hud->getQuadrantNameLabel()), hudsave::quadrantName(save)) << where;
}

// What the intro promised a first career: a waypoint on the map's HUD and
// the passenger's request among the missions.
inline void expectIntroPromiseKept(KVRegionMapScene* map, CCGGameDb* save)
{
    ASSERT_NE(map, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_GT(hudsave::scalar(save, "SELECT COUNT(*) FROM GameMission;"), 0) << "the Missions list holds the request";
    EXPECT_GE(hudsave::scalar(save, "SELECT destTileX FROM GameShip WHERE active = 1;"), 0) << "a waypoint is set";
    KVRegionMapHudEverywhere* bar = map->getMapHud() != nullptr ? map->getMapHud()->getHudBar() : nullptr;
    ASSERT_NE(bar, nullptr);
    const std::string line = hudsave::text(bar->getRangeLabel());
    EXPECT_NE(line.find("AU to Waypoint"), std::string::npos) << line;
}

