#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "StarportDropdownPresses.h"
#include "StarportListWindow.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "extensions/SGControlSlider.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVZoneServiceRules.h"
#include "starport/KVStarportOpeners.h"
#include "starport/KVZoneStarportComponents.h"
#include "support/SGFixedSqlRandom.h"
#include "db/gamedb/TalentPicks.h"
#include "models/crew/KVETalentModel.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVERegionModel.h"
#include "starport/KVNewShipList.h"
#include "starport/KVZoneStarportNewShip.h"
#include "starport/KVZoneStarportRepair.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"
#include "support/SGPressRow.h"

namespace {

// Presses the drawn row of a list whose text holds the hull's name.
::testing::AssertionResult pressCellNaming(sg::extension::SGScrollView* table, const std::string& name,
                                           const sgtest::PressWay& way)
{
    return sgtest::pressCell(
        table, name,
        [&name](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            return label != nullptr && std::string(label->getString()).find(name) != std::string::npos;
        },
        way);
}

}  // namespace

namespace {

constexpr const char* kZivazRebate =
    "Zivaz's highly efficient mining and refinery operations have reduced the estimated refuel price by 20%.";

class StarportRepairTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (int service : {1, 2}) {
            serve(service, [](KVZone* hub, int kind) -> sg::SGNode* {
                return starportopen::repairBayForHub(hub, hub->getRegionMap(), kind);
            });
        }
        serve(8, [](KVZone* hub, int) -> sg::SGNode* { return starportopen::newShipForHub(hub, hub->getRegionMap()); });
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM RumorZone; "
             "DELETE FROM GameTalent; DELETE FROM CaptainsLog; DELETE FROM GameState WHERE stateType = 34;");
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0;");
    }
    // A starport town of faction 2 (or the one given) where the ship is landed.
    int landAtStarport(int faction = 2, int starport = 8)
    {
        const int zone = addZone(1, 3, faction, starport, 12, 5);
        landIn(zone);
        setRep(faction, 10);
        return zone;
    }
    // The hub's plate over a service block opened, known by its hover's title.
    KVZoneStarportRepair* openBay(KVZone* hub, const std::string& hoverTitle)
    {
        sg::SGMenuItem* opener = plateTitled(hub, hoverTitle);
        if (opener == nullptr) {
            ADD_FAILURE() << "no plate titled " << hoverTitle;
            return nullptr;
        }
        if (::testing::AssertionResult pressed = pressDrawn(opener, hoverTitle); !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return dynamic_cast<KVZoneStarportRepair*>(hub->getOpenServiceScreen());
    }
    void touchRow(KVZoneStarportRepair* bay, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(bay->getTableView(), static_cast<unsigned>(index), pressWay()));
    }
    static std::string rowText(KVZoneStarportRepair* bay, int index, int tag)
    {
        sg::extension::SGTableViewCell* cell = bay->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        auto* label = cell != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag)) : nullptr;
        return label != nullptr ? label->getString() : std::string("<none>");
    }
    static std::string text(sg::SGLabelBMFont* label) { return label != nullptr ? label->getString() : "<none>"; }
    // A compartment of the ship with an install price, damaged by the percent.
    int damageCompartment(int gameShip, int percent)
    {
        const int id = sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                           "d.shipComponentId WHERE d.gameShipId = " + std::to_string(gameShip) +
                           " AND c.installCost >= 100 AND c.holdsCraft = 0 ORDER BY c.installCost DESC, d._id LIMIT 1;");
        exec("UPDATE ShipDeckCompartment SET componentDamage = " + std::to_string(percent) + " WHERE _id = " +
             std::to_string(id) + ";");
        return id;
    }
    int installCostOf(int compartment)
    {
        return sql("SELECT c.installCost FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                   "d.shipComponentId WHERE d._id = " + std::to_string(compartment) + ";");
    }
    // The active ship's hull and fuel as the figure holds them, written.
    void setActiveShip(KVRegionMapScene* map, int hullLost, int fuelLost)
    {
        KVEGameShipModel* active = map->getShipFigure()->getGameShip();
        active->setHull(active->getHullMax() - hullLost);
        active->setFuel(active->getFuelMax() - fuelLost);
        sgtest::ownRows([&] { gamedb::updateGameShipCombat(*databases().save, active); });
    }
    // A crew member of the ship whose ready repair talent takes her skill
    // plus 10 percent off the starport's bill.
    void addRepairTalent(int skill)
    {
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, "
             "skNegotiate) VALUES (7001, 7001, " + std::to_string(ship) + ", 2, 'Tamsin', 30, " +
             std::to_string(skill) + ");");
        exec("INSERT INTO Character (_id) VALUES (7001);");
        exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, cooldown, "
             "talentName, pngPath) VALUES (7894, 1, 43, 1, 'SKILLS_NEGOTIATE', 1, 20, 'Patcher', 'talents/t_2');");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (7001, 7894, 1, "
             "-1000);");
    }
    // A second holder of the same ready repair talent, at her own skill.
    void addSecondRepairTalent(int skill)
    {
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, "
             "skNegotiate) VALUES (7002, 7002, " + std::to_string(ship) + ", 2, 'Wren', 30, " +
             std::to_string(skill) + ");");
        exec("INSERT INTO Character (_id) VALUES (7002);");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (7002, 7894, 1, "
             "-1000);");
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    int turn() { return sql("SELECT turn FROM GameData;"); }
    int committed(const std::string& query)
    {
        CCGGameDb reopened;
        reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        return reopened.getDb()->execScalar(query.c_str(), -1);
    }
    static sg::SGMenuItemSprite* swapButtonFor(KVZoneStarportRepair* bay, int gameShip)
    {
        sg::SGMenuItemSprite* found = nullptr;
        walk(bay->getPanelContent(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (id != nullptr && id->getValue() == gameShip) {
                found = item;
            }
        });
        return found;
    }
};

// The hub's Repair opens the bay on its repair panel; the damaged hull and
// compartment are listed, ticked and priced at the starport's rating; an
// unticked row leaves the total; Repair Now charges the shown total, takes
// the shown time, mends the rows, logs and commits.
TEST_F(StarportRepairTest, RepairNowFromTheHub)
{
    const int zone = landAtStarport();
    const int part = damageCompartment(ship, 50);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setActiveShip(map, map->getShipFigure()->getGameShip()->getHullMax() / 2, 0);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportRepair* bay = openBay(hub, "Patch Hull and Repair Components");
    ASSERT_NE(bay, nullptr) << "the hub's repair opens the bay";
    EXPECT_EQ(bay->getParent(), hub);
    EXPECT_EQ(bay->getZOrder(), 22);
    EXPECT_EQ(bay->getMode(), KVZoneStarportRepair::kRepairMode);
    EXPECT_TRUE(bay->getTableLayer()->isVisible());
    EXPECT_FALSE(bay->getSecondLayer()->isVisible());

    KVEGameShipModel* active = map->getShipFigure()->getGameShip();
    const int hullMax = active->getHullMax();
    const int hullPercent = zoneHullDamagePercent(active->getHull(), hullMax);
    const int hullCost = 120000 * hullPercent / 1000;
    const int install = installCostOf(part);
    const int partCost = install * 50 / 1000;
    ASSERT_EQ(bay->getDamageCount(), 2);
    EXPECT_EQ(rowText(bay, 0, KVZoneStarportRepair::kNameTag), "Hull");
    EXPECT_EQ(rowText(bay, 0, KVZoneStarportRepair::kTypeTag), "Ship Health");
    EXPECT_EQ(rowText(bay, 0, KVZoneStarportRepair::kDetailTag),
              std::to_string(hullPercent) + "% Dmg  x  $120 / Dmg");
    EXPECT_EQ(rowText(bay, 0, KVZoneStarportRepair::kCostTag), std::string("= ") + formatMoney(hullCost));
    EXPECT_EQ(rowText(bay, 1, KVZoneStarportRepair::kCostTag), std::string("= ") + formatMoney(partCost));
    const int duration = std::max(hullCost / (8 * 16), partCost / (8 * 8));
    EXPECT_EQ(text(bay->getTotalLabel()), std::string("Total ") + formatMoney(hullCost + partCost));
    EXPECT_EQ(bay->getRepairDuration(), duration);
    EXPECT_EQ(text(bay->getDurationLabel()),
              std::string("To complete these repairs, our ship will be berthed at the repair bay for ") +
                  formatDuration(duration, false) + ".");
    EXPECT_TRUE(bay->getPayButton()->isEnabled());

    touchRow(bay, 1);
    EXPECT_EQ(text(bay->getTotalLabel()), std::string("Total ") + formatMoney(hullCost));
    touchRow(bay, 1);
    EXPECT_EQ(text(bay->getTotalLabel()), std::string("Total ") + formatMoney(hullCost + partCost));

    clickNode(bay->getPayButton());
    EXPECT_EQ(money(), 50000 - hullCost - partCost);
    EXPECT_EQ(turn(), 200 + duration);
    EXPECT_EQ(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), hullMax);
    EXPECT_EQ(committed("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(part) + ";"), 0);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - hullCost - partCost) << "the repair is committed";
    EXPECT_EQ(committed("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), hullMax);
    EXPECT_EQ(bay->getDamageCount(), 0);
    EXPECT_EQ(text(bay->getDurationLabel()), "If no repairs are made, no time is taken.");
    EXPECT_FALSE(bay->getPayButton()->isEnabled());
    bay->performRepair(false);
    EXPECT_EQ(bay->lastNotice(), "No repairs needed.");

    ASSERT_TRUE(sgtest::pressMatching(bay, "Close", sgtest::itemWithIcon("btn_closemodal_normal.png"), pressWay()));
    EXPECT_EQ(hub->getOpenServiceScreen(), nullptr) << "the close button closes the bay";
}

// Money exactly equal to a job's price is offered the job, but the techs
// take on only what the purse more than covers: nothing is mended, nothing
// paid, no time passes, and the log says no item was repaired.
TEST_F(StarportRepairTest, ARepairThePurseOnlyJustMeetsMendsNothingAndTakesNoTime)
{
    const int zone = landAtStarport();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVEGameShipModel* active = map->getShipFigure()->getGameShip();
    setActiveShip(map, active->getHullMax() / 2, 0);
    const int hull = active->getHull();
    const int cost = 120000 * zoneHullDamagePercent(hull, active->getHullMax()) / 1000;
    map->getGameData()->setMoney(cost);
    exec("UPDATE GameData SET money = " + std::to_string(cost) + ";");
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportRepair* bay = openBay(hub, "Patch Hull and Repair Components");
    ASSERT_NE(bay, nullptr);
    ASSERT_EQ(bay->getDamageCount(), 1);
    ASSERT_GT(bay->getRepairDuration(), 0) << "the panel quotes a time";
    ASSERT_TRUE(sgtest::pressDrawn(bay->getPayButton(), "the pay button"));
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), 200);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), cost);
    EXPECT_EQ(committed("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), hull);
    sg::SGArray* log = map->hudEvents().eventLog();
    ASSERT_GT(log->count(), 0u);
    EXPECT_EQ(static_cast<KVEShipsLogModel*>(log->lastObject())->getHeadline(),
              "Starport techs repaired 0 damaged items");
    EXPECT_EQ(bay->getDamageCount(), 1) << "the hull stays listed";
}

// A crew talent for repairs takes its share off the bill, and its rest
// starts on the turn the ship leaves the berth, not the turn it went in.
TEST_F(StarportRepairTest, TheRepairTalentRestsFromTheEndOfTheRepair)
{
    const int zone = landAtStarport();
    damageCompartment(ship, 50);
    addRepairTalent(20);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setActiveShip(map, map->getShipFigure()->getGameShip()->getHullMax() / 2, 0);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportRepair* bay = openBay(hub, "Patch Hull and Repair Components");
    ASSERT_NE(bay, nullptr);
    ASSERT_NE(bay->getTalentInUse(), nullptr) << "the talent counts in the bill";
    const int duration = bay->getRepairDuration();
    ASSERT_GT(duration, 0);
    ASSERT_TRUE(sgtest::pressDrawn(bay->getPayButton(), "the pay button"));
    EXPECT_EQ(turn(), 200 + duration);
    EXPECT_EQ(committed("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 7894;"), 200 + duration);
}

// At a starport of rating 1 a half-lost hull takes 375 turns, held to 355;
// the damaged craft listed after it is held to its own 255 and does not cut
// the hull's time short: the panel quotes 355 turns and the repair takes
// them, no more. (The hub opens its repairs only above rating 3, where no
// hull takes that long; the bay is made here through its opener.)
TEST_F(StarportRepairTest, ACraftRowAfterTheHullLeavesTheHullItsOwnCap)
{
    const int zone = landAtStarport(2, 1);
    const int bay = sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                        "d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) +
                        " AND c.componentType = 2 ORDER BY d._id LIMIT 1;");
    exec("UPDATE ShipDeckCompartment SET shipComponentId = 7 WHERE _id = " + std::to_string(bay) + ";");
    exec("DELETE FROM GameSmallCraft;");
    exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, craftDamage, craftMaintenance) "
         "VALUES (" + std::to_string(bay) + ", 1, " + std::to_string(ship) + ", 1, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setActiveShip(map, map->getShipFigure()->getGameShip()->getHullMax() / 2, 0);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportRepair* screen =
        starportopen::repairBayForHub(hub, hub->getRegionMap(), KVZoneStarportRepair::kRepairMode);
    ASSERT_NE(screen, nullptr);
    hub->addChild(screen, 22);
    ASSERT_EQ(screen->getDamageCount(), 2);
    EXPECT_EQ(rowText(screen, 0, KVZoneStarportRepair::kNameTag), "Hull");
    KVEGameShipModel* active = map->getShipFigure()->getGameShip();
    ASSERT_GT(120000 * zoneHullDamagePercent(active->getHull(), active->getHullMax()) / 1000 / 16, 255);
    EXPECT_EQ(screen->getRepairDuration(), 355);
    EXPECT_EQ(text(screen->getDurationLabel()),
              std::string("To complete these repairs, our ship will be berthed at the repair bay for ") +
                  formatDuration(355, false) + ".");
    ASSERT_TRUE(screen->getPayButton()->isEnabled());
    clickNode(screen->getPayButton());
    EXPECT_EQ(turn(), 200 + 355) << "the quoted time is the time taken";
    EXPECT_EQ(sql("SELECT craftDamage FROM GameSmallCraft;"), 0);
}

// One repair, quoted on every screen that shows it and then done: the hub's
// hover over its Repair block and the bay's panel quote the same price and
// time, and the drawn repair (the hub's block, the bay's pay button, or the
// bay's queue for a dry-docked ship) takes exactly that: the credits, the
// turns or the docked ship's ready turn, and the ship's log line. Zazure's
// starport takes a fifth off the time on both screens; the jobs run side by
// side, so a craft row does not cut short a longer component; a craft that
// owes only its upkeep is an item on both; the bill is the discount of the
// whole, not of each item; and a purse below the hull's list price still
// covers the hull at its discounted price.
TEST_F(StarportRepairTest, EveryScreenQuotesWhatTheRepairTakes)
{
    enum class Press { Hub, Bay, DockQueued };
    struct Case {
        const char* name;
        int faction;
        int starport;
        int hullLost;        // percent of the hull; 0 leaves it whole
        int partDamage;      // percent of the dearest component; 0 leaves it whole
        bool dearPart;       // the component is as dear to install as a hull
        int craft;           // a craft in a launch bay: 1 damaged, 2 owing only its upkeep
        int talentSkill;     // the repair talent holder's skill; -1 none, -2 a skill whose cut splits a credit
        bool belowHullPrice; // the purse a credit below the hull's list price
        Press press;
        int mended;
        int secondSkill = -1; // a second holder of the talent, at her own skill
        bool spent = false;   // the quote's talent used elsewhere before the press
    } cases[] = {
        {"hull only, Zazure, at the hub", 4, 8, 40, 0, false, 0, -1, false, Press::Hub, 1},
        {"hull only, elsewhere, in the bay", 2, 8, 40, 0, false, 0, -1, false, Press::Bay, 1},
        {"component only, Zazure, in the bay", 4, 8, 0, 50, true, 0, -1, false, Press::Bay, 1},
        {"hull and component, the purse below the hull's price, at the hub", 2, 8, 20, 5, false, 0, 10, true,
         Press::Hub, 2},
        {"hull and component, the purse below the hull's price, in the bay", 4, 8, 20, 5, false, 0, 10, true,
         Press::Bay, 2},
        {"two items whose own cuts split a credit, at the hub", 2, 8, 13, 5, false, 0, -2, false, Press::Hub, 2},
        {"a craft after a long component, in the bay", 2, 4, 0, 70, true, 1, -1, false, Press::Bay, 2},
        {"a craft after a long component, at the hub", 2, 4, 0, 70, true, 1, -1, false, Press::Hub, 2},
        {"a craft owing only its upkeep, in the bay", 2, 8, 20, 0, false, 2, -1, false, Press::Bay, 2},
        {"a dry-docked hull and component queued, the purse below the hull's price", 2, 8, 0, 10, false, 0, 10,
         true, Press::DockQueued, 2},
        {"two ready talents, at the hub", 2, 8, 40, 5, false, 0, 10, false, Press::Hub, 2, 30},
        {"two ready talents, in the bay", 2, 8, 40, 5, false, 0, 10, false, Press::Bay, 2, 30},
        {"a talent spent between the quote and the press, at the hub", 2, 8, 40, 0, false, 0, 10, false, Press::Hub,
         1, -1, true},
        {"a talent spent between the quote and the press, in the bay", 2, 8, 40, 0, false, 0, 10, false, Press::Bay,
         1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM CaptainsLog; DELETE FROM GameTalent; DELETE FROM GameSmallCraft; DELETE FROM GameCharacter "
             "WHERE _id IN (7001, 7002); DELETE FROM Character WHERE _id IN (7001, 7002); DELETE FROM data.Talent "
             "WHERE talentType = 7894;");
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0;");
        exec("UPDATE GameShip SET hull = (SELECT hullPoints FROM data.ShipType WHERE data.ShipType._id = "
             "GameShip.shipTypeId);");
        const int zone = landAtStarport(c.faction, c.starport);
        const bool docked = c.press == Press::DockQueued;
        int dock = -1;
        if (docked) {
            dock = sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 2, 31, 29, "Moth"); });
            exec("UPDATE GameShip SET active = 0, hull = 10, readyTurn = 0, mapZoneId = " + std::to_string(zone) +
                 " WHERE _id = " + std::to_string(dock) + ";");
            sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
        }
        const int repaired = docked ? dock : ship;
        // The launch bay first: the damaged component is then another.
        if (c.craft) {
            const int hold = sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent k ON k._id = "
                                 "d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) +
                                 " AND k.componentType IN (2, 7) ORDER BY d._id LIMIT 1;");
            exec("UPDATE ShipDeckCompartment SET shipComponentId = 7 WHERE _id = " + std::to_string(hold) + ";");
            exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, craftDamage, "
                 "craftMaintenance) VALUES (" + std::to_string(hold) + ", 1, " + std::to_string(ship) + ", " +
                 (c.craft == 1 ? "1, 0" : "0, 2") + ");");
        }
        int part = -1;
        int partCost = 0;
        int dearComponent = -1;
        int listedInstall = 0;
        if (c.partDamage > 0) {
            part = damageCompartment(repaired, c.partDamage);
            if (c.dearPart) {
                dearComponent = sql("SELECT shipComponentId FROM ShipDeckCompartment WHERE _id = " +
                                    std::to_string(part) + ";");
                listedInstall = installCostOf(part);
                exec("UPDATE data.ShipComponent SET installCost = 120000 WHERE _id = " + std::to_string(dearComponent) +
                     ";");
            }
            partCost = zoneRepairItemCost(installCostOf(part), c.partDamage);
        }
        const int hullPoints = sql("SELECT hullPoints FROM data.ShipType WHERE _id = (SELECT shipTypeId FROM "
                                   "GameShip WHERE _id = " + std::to_string(repaired) + ");");
        const int hull = docked ? 10 : hullPoints - hullPoints * c.hullLost / 100;
        const int hullCost = zoneRepairItemCost(120000, zoneHullDamagePercent(hull, hullPoints));
        int skill = c.talentSkill;
        if (skill == -2) {
            // A discount at which the two items' own cuts add up to less than
            // the cut of their sum.
            for (skill = 0; skill < 80; ++skill) {
                const int d = skill + 10;
                if (zoneDiscountedPrice(hullCost, d) + zoneDiscountedPrice(partCost, d) !=
                    zoneDiscountedPrice(hullCost + partCost, d)) {
                    break;
                }
            }
            ASSERT_LT(skill, 80);
        }
        if (skill >= 0) {
            addRepairTalent(skill);
        }
        if (c.secondSkill >= 0) {
            addSecondRepairTalent(c.secondSkill);
        }
        const int purse = c.belowHullPrice ? hullCost - 1 : 200000;
        exec("UPDATE GameData SET money = " + std::to_string(purse) + ";");
        // A screen that draws its own of two ready talents quotes the other.
        sgtest::alternateTalentPicks(databases().save->getDb()->handle());
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        if (!docked && c.hullLost > 0) {
            setActiveShip(map, hullPoints - hull, 0);
        }
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);

        // The hub's hover over its Repair block, for the active ship.
        std::string hoverTakes;
        std::string hoverPrice;
        if (!docked) {
            sgtest::DrawnControl block;
            ASSERT_TRUE(sgtest::findDrawnIcon(hub->getServicePanelNode(), "icon_landed_repair.png", &block));
            const std::vector<sg::SGMenuItem*> bodies = items(hub->getServicePanelNode(), [](sg::SGMenuItem* item) {
                auto* record = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject());
                return record != nullptr && record->getServiceCode() == 2;
            });
            ASSERT_FALSE(bodies.empty());
            sg::SGNode* hover = bodies.front()->getHoverNode();
            ASSERT_NE(hover, nullptr);
            restAt(block.point);
            tick(0.1f);
            ASSERT_TRUE(hover->isVisible());
            const std::vector<std::string> texts = sgtest::labelTexts(hover);
            hoverTakes = sgtest::textStartingWith(texts, "Takes ");
            for (const std::string& t : texts) {
                if (t.find(" for 1 Item") != std::string::npos || t.find(" Items") != std::string::npos) {
                    hoverPrice = t;
                }
            }
            moveOn();
        }

        // The bay's quote.
        KVZoneStarportRepair* bay = openBay(hub, "Patch Hull and Repair Components");
        ASSERT_NE(bay, nullptr);
        if (docked) {
            sg::SGMenuItemSprite* swap = swapButtonFor(bay, dock);
            ASSERT_NE(swap, nullptr);
            ASSERT_TRUE(pressDrawn(swap, "the dry-docked ship's swap button"));
        }
        ASSERT_EQ(bay->getDamageCount(), c.mended) << "every damaged item is listed and ticked";
        const std::string bayTotal = text(bay->getTotalLabel());
        const std::string bayTime = text(bay->getDurationLabel());
        ASSERT_TRUE(bay->getPayButton()->isEnabled()) << "the purse covers the quote";
        if (c.secondSkill >= 0) {
            // The bay names the talent the hub's Repair block holds.
            const std::vector<sg::SGMenuItem*> blocks = items(hub->getServicePanelNode(), [](sg::SGMenuItem* item) {
                auto* record = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject());
                return record != nullptr && record->getServiceCode() == 2;
            });
            ASSERT_FALSE(blocks.empty());
            auto* held = dynamic_cast<KVETalentModel*>(
                static_cast<KVEZoneShipResultModel*>(blocks.front()->getUserObject())->getTalent());
            ASSERT_NE(held, nullptr);
            const std::string line = std::string(held->getGameCharacterId() == 7001 ? "Tamsin" : "Wren") +
                                     "'s Patcher Talent grants us a ";
            bool named = false;
            for (const std::string& t : sgtest::labelTexts(bay->getPanelContent())) {
                named = named || t.rfind(line, 0) == 0;
            }
            EXPECT_TRUE(named) << "the bay quotes the talent of the hub's block: " << line;
        }

        const int turnBefore = turn();
        std::string boxNote;
        const auto spend = [&] {
            if (c.spent) {
                exec("UPDATE GameTalent SET talentUsedTurn = " + std::to_string(turnBefore) + ";");
            }
        };
        if (c.press == Press::Hub) {
            ASSERT_TRUE(pressIcon(bay, "btn_closemodal_normal.png"));
            ASSERT_EQ(hub->getOpenServiceScreen(), nullptr);
            spend();
            ASSERT_TRUE(sgtest::pressIcon(hub->getServicePanelNode(), "icon_landed_repair.png", pressWay()));
        } else {
            spend();
            ASSERT_TRUE(pressDrawn(bay->getPayButton(), "the pay button"));
            if (docked) {
                ASSERT_EQ(bay->getModalTag(), KVZoneStarportRepair::kTimingBox);
                ASSERT_NE(bay->getModalLayer(), nullptr);
                boxNote = sgtest::textStartingWith(sgtest::labelTexts(bay->getModalLayer()), "If the repair is queued");
                ASSERT_TRUE(pressIcon(bay->getModalLayer(), "btn_starport_queue_normal.png"));
            }
        }

        if (c.spent) {
            // Refused with its reason: nothing paid, mended or spent, and the
            // quote drawn again without the talent.
            EXPECT_EQ(money(), purse);
            EXPECT_EQ(turn(), turnBefore);
            EXPECT_EQ(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(repaired) + ";"), hull);
            const std::string reason = "Tamsin's Patcher Talent is no longer ready, so its discount no longer holds.";
            const std::string undiscounted = formatMoney(hullCost);
            if (c.press == Press::Hub) {
                EXPECT_EQ(hub->lastSpokenLine(), reason);
                EXPECT_TRUE(hasLabel(hub->getServicePanelNode(), "Repair 1 item for " + std::string(undiscounted) + "."))
                    << "the block quotes again without the talent";
            } else {
                EXPECT_EQ(bay->lastNotice(), reason);
                EXPECT_EQ(text(bay->getTotalLabel()), "Total " + std::string(undiscounted))
                    << "the bay quotes again without the talent";
            }
            scene->removeAllChildrenWithCleanup(true);
            continue;
        }

        // What the repair took, read back from the save and the log.
        const int paid = purse - committed("SELECT money FROM GameData;");
        const int turnAfter = committed("SELECT turn FROM GameData;");
        const int spent = docked ? committed("SELECT readyTurn FROM GameShip WHERE _id = " + std::to_string(dock) +
                                             ";") - turnBefore
                                 : turnAfter - turnBefore;
        EXPECT_EQ(turnAfter, docked ? turnBefore : turnBefore + spent) << "a queued repair takes no turns of ours";
        EXPECT_EQ(committed("SELECT hull FROM GameShip WHERE _id = " + std::to_string(repaired) + ";"),
                  c.hullLost > 0 || docked ? hullPoints : hull);
        if (part != -1) {
            EXPECT_EQ(committed("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(part) +
                                ";"),
                      0);
        }
        if (c.craft != 0) {
            EXPECT_EQ(committed("SELECT craftDamage + craftMaintenance FROM GameSmallCraft;"), 0);
        }
        sg::SGArray* log = map->hudEvents().eventLog();
        ASSERT_GT(log->count(), 0u);
        auto* entry = static_cast<KVEShipsLogModel*>(log->lastObject());
        EXPECT_EQ(entry->getHeadline(), "Starport techs repaired " + std::to_string(c.mended) +
                                            (c.mended == 1 ? " damaged item" : " damaged items"));
        const std::string took = std::string(", took ") + formatDuration(spent, false);
        const std::string paidText = "Paid " + std::string(formatMoney(paid));
        EXPECT_TRUE(entry->getLogEntry().rfind(paidText, 0) == 0 &&
                    entry->getLogEntry().size() >= took.size() &&
                    entry->getLogEntry().compare(entry->getLogEntry().size() - took.size(), took.size(), took) == 0)
            << entry->getLogEntry() << " for " << paidText << " ... " << took;

        // Every screen quoted that.
        EXPECT_EQ(bayTotal, "Total " + std::string(formatMoney(paid)));
        EXPECT_EQ(bayTime, std::string("To complete these repairs, our ship will be berthed at the repair bay for ") +
                               formatDuration(spent, false) + ".");
        if (!docked) {
            EXPECT_EQ(hoverTakes, std::string("Takes ") + formatDuration(spent, false));
            EXPECT_EQ(hoverPrice, std::string(formatMoney(paid)) +
                                      (c.mended == 1 ? " for 1 Item" : " for " + std::to_string(c.mended) + " Items"));
        } else {
            const std::string time(formatDuration(spent, false));
            EXPECT_EQ(boxNote, "If the repair is queued, you may continue on your way and return after the work is "
                               "finished in " + time + ". If you choose immediately, " + time +
                                   " will pass and the repair will be complete.");
        }
        if (c.faction == 4) {
            EXPECT_EQ(entry->getFlavourText(), "The expertise at Zazure starport reduced repair time by 20%.");
        }
        if (c.craft == 1) {
            EXPECT_GT(spent, 255) << "the craft's own cap holds only the craft";
        }
        scene->removeAllChildrenWithCleanup(true);
        if (docked) {
            exec("DELETE FROM GameShip WHERE _id = " + std::to_string(dock) + ";");
        }
        if (c.dearPart) {
            exec("UPDATE data.ShipComponent SET installCost = " + std::to_string(listedInstall) + " WHERE _id = " +
                 std::to_string(dearComponent) + ";");
        }
    }
}

// Too little money disables the pay button; asked anyway, the bay refuses
// and nothing changes. A failing write rolls the whole repair back, and the
// game is made again from the save with its reason told.
TEST_F(StarportRepairTest, RefusedAndFailedRepairsChangeNothing)
{
    const int zone = landAtStarport();
    const int part = damageCompartment(ship, 80);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportRepair* bay = openBay(hub, "Patch Hull and Repair Components");
    ASSERT_NE(bay, nullptr);
    const int cost = installCostOf(part) * 80 / 1000;
    ASSERT_GT(cost, 1);
    exec("UPDATE GameData SET money = " + std::to_string(cost - 1) + ";");
    map->getGameData()->setMoney(cost - 1);
    bay->updateTotals();
    EXPECT_FALSE(bay->getPayButton()->isEnabled());
    bay->performRepair(false);
    EXPECT_EQ(bay->lastNotice(), "Cannot afford these repairs.");
    EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(part) + ";"), 80);

    map->getGameData()->setMoney(50000);
    exec("UPDATE GameData SET money = 50000;");
    exec("CREATE TEMP TRIGGER refuse_money BEFORE UPDATE ON GameData BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    bay->updateTotals();
    clickNode(bay->getPayButton());
    exec("DROP TRIGGER refuse_money;");
    EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(part) + ";"), 80)
        << "the mended compartment is rolled back with the failed charge";
    EXPECT_EQ(money(), 50000);
    EXPECT_EQ(turn(), 200);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog;"), 0);
    tick(0.1f);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again from the save";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(again->getGameData()->getMoney(), 50000);
    EXPECT_EQ(again->getGameData()->getTurn(), 200);
}

// A ship dry-docked here is repaired through its swap button: queued, its
// ready turn moves on from the later of its own and now, and no time
// passes; at once, the turn moves on. Its hull is mended to its type's.
TEST_F(StarportRepairTest, DryDockedShipQueuedOrNow)
{
    struct Case {
        const char* name;
        int readyTurn;
        int answer;  // 1 queue, 2 now
        bool queued;
    } cases[] = {
        {"queued from now", 0, 1, true},
        {"queued after earlier work", 260, 1, true},
        {"at once", 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM CaptainsLog;");
        const int zone = landAtStarport();
        const int dock =
            sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 2, 31, 29, "Moth"); });
        exec("UPDATE GameShip SET active = 0, hull = 10, readyTurn = " + std::to_string(c.readyTurn) +
             ", mapZoneId = " + std::to_string(zone) + " WHERE _id = " + std::to_string(dock) + ";");
        sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        KVZoneStarportRepair* bay = openBay(hub, "Patch Hull and Repair Components");
        ASSERT_NE(bay, nullptr) << "a dry-docked ship opens the bay with nothing to mend on the active ship";
        EXPECT_EQ(bay->getDamageCount(), 0);
        sg::SGMenuItemSprite* swap = swapButtonFor(bay, dock);
        ASSERT_NE(swap, nullptr);
        ASSERT_TRUE(pressDrawn(swap, "the dry-docked ship's swap button"));
        ASSERT_NE(bay->getRepairTarget(), nullptr);
        EXPECT_EQ(bay->getRepairTarget()->getId(), dock);
        EXPECT_TRUE(hasLabel(bay->getPanelContent(), "We are ordering repairs on a dry docked ship."));
        ASSERT_EQ(bay->getDamageCount(), 1);
        const int hullPoints = sql("SELECT hullPoints FROM data.ShipType WHERE _id = 2;");
        const int percent = zoneHullDamagePercent(10, hullPoints);
        const int cost = 120000 * percent / 1000;
        const int duration = std::min(cost / (8 * 16), 355);
        EXPECT_EQ(bay->getRepairDuration(), duration);
        EXPECT_EQ(swapButtonFor(bay, dock), nullptr) << "the repaired ship's own box has no swap";

        const int activeHull = sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
        ASSERT_TRUE(pressDrawn(bay->getPayButton(), "Pay"));
        ASSERT_EQ(bay->getModalTag(), KVZoneStarportRepair::kTimingBox);
        ASSERT_TRUE(pressIcon(director->getRunningScene(),
                              c.answer == 1 ? "btn_starport_queue_normal.png" : "btn_starport_now_normal.png"));
        EXPECT_EQ(money(), 50000 - cost);
        EXPECT_EQ(committed("SELECT hull FROM GameShip WHERE _id = " + std::to_string(dock) + ";"), hullPoints);
        EXPECT_EQ(committed("SELECT readyTurn FROM GameShip WHERE _id = " + std::to_string(dock) + ";"),
                  c.queued ? std::max(c.readyTurn, 200) + duration : c.readyTurn);
        EXPECT_EQ(committed("SELECT turn FROM GameData;"), c.queued ? 200 : 200 + duration);
        EXPECT_EQ(committed("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), activeHull)
            << "the active ship is left as it was";
        ASSERT_NE(bay->getRepairTarget(), nullptr) << "the docked ship stays the target";
        EXPECT_EQ(bay->getDamageCount(), 0);
        scene->removeAllChildrenWithCleanup(true);
        exec("DELETE FROM GameShip WHERE _id = " + std::to_string(dock) + ";");
    }
}

// The hub's Refuel opens the bay on its water-fuel panel: the slider starts
// at what the money buys at the full price and reaches the need; more than
// the money disables the pay button; a purchase pumps and charges what the
// panel showed and commits. Auto-refuel is switched on with a yes and off at
// once.
TEST_F(StarportRepairTest, WaterFuelBySliderAndAutoRefuel)
{
    const int zone = landAtStarport();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setActiveShip(map, 0, 50);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    const int unit = hub->fuelUnitPrice();
    ASSERT_GT(unit, 0);
    exec("UPDATE GameData SET money = " + std::to_string(unit * 35) + ";");
    map->getGameData()->setMoney(unit * 35);
    KVZoneStarportRepair* bay = openBay(hub, "Refuel Tanks");
    ASSERT_NE(bay, nullptr) << "the hub's refuel opens the bay";
    EXPECT_EQ(bay->getMode(), KVZoneStarportRepair::kFuelMode);
    EXPECT_FALSE(bay->getTableLayer()->isVisible());
    EXPECT_TRUE(bay->getSecondLayer()->isVisible());
    EXPECT_EQ(bay->getFuelUnitPrice(), unit);
    ASSERT_NE(bay->getFuelSlider(), nullptr);
    EXPECT_EQ(bay->getFuelAmount(), 35);
    EXPECT_EQ(static_cast<int>(bay->getFuelSlider()->getMaximumValue()), 50);
    EXPECT_EQ(text(bay->getTotalLabel()), formatMoney(unit * 35));
    EXPECT_TRUE(bay->getPayButton()->isEnabled());
    bay->getFuelSlider()->setValue(50);
    EXPECT_EQ(bay->getFuelAmount(), 50);
    EXPECT_FALSE(bay->getPayButton()->isEnabled()) << "50 units cost more than the money";
    bay->getFuelSlider()->setValue(20);
    EXPECT_EQ(bay->getFuelAmount(), 20);
    EXPECT_TRUE(bay->getPayButton()->isEnabled());

    const int fuelBefore = sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    clickNode(bay->getPayButton());
    EXPECT_EQ(committed("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fuelBefore + 20);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), unit * 15) << "the shown total is charged";
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), 201);
    EXPECT_EQ(bay->getFuelAmount(), 15) << "the rebuilt panel offers what the money buys of the rest";

    // Auto-refuel: on after a yes, off at once; the toggle itself is silent.
    ASSERT_NE(bay->getAutoRefuelToggle(), nullptr);
    clearPlayedEffects();
    ASSERT_TRUE(pressDrawn(bay->getAutoRefuelToggle(), "the auto-refuel toggle"));
    EXPECT_TRUE(playedEffects().empty()) << "the press that asks";
    EXPECT_EQ(bay->getModalTag(), KVZoneStarportRepair::kAutoRefuelBox);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 34;"), 0) << "nothing before the answer";
    ASSERT_TRUE(pressIcon(bay, "btn_no_normal.png"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 34;"), 0) << "a no changes nothing";
    ASSERT_TRUE(pressDrawn(bay->getAutoRefuelToggle(), "the auto-refuel toggle"));
    ASSERT_TRUE(pressIcon(bay, "btn_yes_normal.png"));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameState WHERE stateType = 34;"), 1);
    clearPlayedEffects();
    ASSERT_TRUE(pressDrawn(bay->getAutoRefuelToggle(), "the auto-refuel toggle"));
    EXPECT_TRUE(playedEffects().empty()) << "the press that switches it off";
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameState WHERE stateType = 34;"), 0);
}

// A Zivaz depot names its refineries' rebate (a faction-2 depot does not,
// below).
TEST_F(StarportRepairTest, AZivazDepotNamesItsRebate)
{
    const int zone = landAtStarport(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setActiveShip(map, 0, 50);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportRepair* bay = starportopen::repairBayForHub(hub, map, 1);
    ASSERT_NE(bay, nullptr);
    hub->addChild(bay, 22);
    EXPECT_TRUE(hasLabel(bay->getPanelContent(), kZivazRebate));
}

// A full tank offers no slider and refuses a purchase asked for anyway.
TEST_F(StarportRepairTest, FullTanksBuyNothing)
{
    const int zone = landAtStarport();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setActiveShip(map, 0, 0);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportRepair* bay = starportopen::repairBayForHub(hub, map, 1);
    ASSERT_NE(bay, nullptr);
    hub->addChild(bay, 22);
    EXPECT_EQ(bay->getFuelSlider(), nullptr);
    EXPECT_TRUE(hasLabel(bay->getPanelContent(), "Our water-fuel tanks are completely full. We are ready to fly."));
    EXPECT_FALSE(hasLabel(bay->getPanelContent(), kZivazRebate)) << "a faction-2 depot";
    EXPECT_FALSE(bay->getPayButton()->isEnabled());
    EXPECT_TRUE(sgtest::showsFrame(bay->getPayButton()->getDisabledImage(), "btn_pay_disabled.png"))
        << "the Pay over $0 reads as off";
    bay->performRepair(false);
    EXPECT_EQ(bay->lastNotice(), "No water-fuel was purchased.");
    EXPECT_EQ(money(), 50000);
}

// The hub's New Ship pushes the list of the hulls this starport builds; a
// filter narrows it, a row shows its detail with its refusals, the preview
// shows its default fit without leaving a row in the save, and the purchase
// pays, passes a turn, leaves the new hull in this starport's dry dock,
// scores, logs and commits.
TEST_F(StarportRepairTest, NewShipFilterRowPreviewAndPurchase)
{
    const int zone = landAtStarport();
    exec("UPDATE CharacterRank SET rank = 4 WHERE factionId = 2;");
    renumberQuadrant(4242);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getRegion()->getId(), quadrantId);
    // The screen reads the unlocks from the profile, as the game's map has it open.
    map->getCoreDb()->openDatabase();
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sg::SGMenuItemSprite* opener = nullptr;
    walk(hub->getServicePanelNode(), [&](sg::SGNode* n) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
        auto* record = item != nullptr ? dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject()) : nullptr;
        if (record != nullptr && record->getServiceCode() == 8 && opener == nullptr) {
            opener = item;
        }
    });
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(pressDrawn(opener, "New Ship"));
    KVZoneStarportNewShip* screen = nullptr;
    for (int i = 0; i < 20 && screen == nullptr; ++i) {
        tick(0.1f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        screen = children != nullptr && children->count() > 0
                     ? dynamic_cast<KVZoneStarportNewShip*>(children->objectAtIndex(0))
                     : nullptr;
    }
    ASSERT_NE(screen, nullptr) << "the hub's New Ship pushes the screen: " << hub->lastSpokenLine();
    ASSERT_NE(screen->getOrbitButton(), nullptr);
    EXPECT_TRUE(screen->getOrbitButton()->isEnabled()) << "landed, the orbit is one press away";
    const int buyable = sql("SELECT COUNT(*) FROM data.ShipType WHERE startingShip >= 1;");
    const int foreign =
        sql("SELECT COUNT(*) FROM data.ShipType WHERE startingShip >= 1 AND factionId NOT IN (0, 2);");
    EXPECT_EQ(screen->getAllCount(), buyable);
    EXPECT_EQ(static_cast<int>(screen->getShownShipTypes().size()), buyable - foreign);
    EXPECT_FLOAT_EQ(screen->getPriceFactor(), 1.0f);

    // Carriers only, then the cheapest of them.
    ASSERT_NE(screen->getFilterButton(), nullptr);
    tick(0.5f);
    ASSERT_TRUE(pressDrawn(screen->getFilterButton(), "the filter toggle"));
    EXPECT_TRUE(screen->getFilterDropdown()->isVisible());
    ASSERT_TRUE(pressDrawn(screen->filterOption(newshiplist::kFilterCarriers), "the carriers filter"));
    // The drop-down stands over the list until shut by its toggle.
    ASSERT_TRUE(pressDrawn(screen->getFilterButton(), "the filter toggle"));
    EXPECT_FALSE(screen->getFilterDropdown()->isVisible());
    const int carriers = sql("SELECT COUNT(*) FROM data.ShipType WHERE startingShip >= 1 AND maxCraft <> 0 AND "
                             "factionId IN (0, 2);");
    ASSERT_EQ(static_cast<int>(screen->getShownShipTypes().size()), carriers);
    auto* count = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVZoneStarportNewShip::kShownCountTag));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::string(count->getString()), std::to_string(carriers) + "/" + std::to_string(buyable) + " Shown");
    int cheapest = 0;
    for (int i = 0; i < carriers; ++i) {
        if (screen->getShownShipTypes()[i]->getShipCost() < screen->getShownShipTypes()[cheapest]->getShipCost()) {
            cheapest = i;
        }
    }
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(pressCellNaming(screen->getTableView(), screen->getShownShipTypes()[cheapest]->getShipTypeName(), way));
    KVEShipTypeModel* type = screen->selectedType();
    ASSERT_NE(type, nullptr);
    const int price = type->getShipCost();
    ASSERT_LE(price, 50000);
    EXPECT_TRUE(screen->refusalsFor(type).empty());
    EXPECT_TRUE(screen->getPurchaseButton()->isEnabled());
    EXPECT_TRUE(hasLabel(screen->getDetailContent(), type->getShipTypeName() + " Hull"));

    // A hull dearer than the money is refused with its reason.
    for (KVEShipTypeModel* other : screen->getShownShipTypes()) {
        if (other->getShipCost() > 50000 && other->getFactionId() == 0) {
            EXPECT_EQ(screen->refusalsFor(other),
                      std::vector<std::string>{"Not enough credits to purchase a " + other->getShipTypeName() + ".\n"});
        }
    }

    const int shipsBefore = sql("SELECT COUNT(*) FROM GameShip;");
    ASSERT_TRUE(sgtest::pressMatching(screen, "Preview", sgtest::itemWithIcon("btn_preview_normal.png"), pressWay()));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip;"), shipsBefore) << "the preview leaves no ship behind";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId NOT IN (SELECT _id FROM GameShip);"), 0);
    KVZoneStarportComponents* preview = nullptr;
    for (int i = 0; i < 20 && preview == nullptr; ++i) {
        tick(0.1f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        preview = children != nullptr && children->count() > 0
                      ? dynamic_cast<KVZoneStarportComponents*>(children->objectAtIndex(0))
                      : nullptr;
    }
    ASSERT_NE(preview, nullptr) << "the preview shows the default fit";
    EXPECT_TRUE(preview->getShipSprite()->isNewShipPreview());
    director->popScene();
    tick(0.5f);

    clickNode(screen->getPurchaseButton());
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - price);
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), 201);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameShip WHERE active = 0 AND shipTypeId = " +
                        std::to_string(type->getId()) + " AND mapZoneId = " + std::to_string(zone) + ";"),
              1)
        << "the new hull waits in this starport's dry dock";
    EXPECT_EQ(committed("SELECT scoreValue FROM GameScore WHERE scoreType = 6;"), 1);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 17 AND gameTurn = 201 AND regionId = " +
                        std::to_string(map->getRegion()->getId()) +
                        " AND logEntry LIKE 'Purchased a newly constructed " + type->getShipTypeName() + " for %';"),
              1)
        << "the entry names the ship's region";
    EXPECT_EQ(committed("SELECT active FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 1)
        << "the active ship stays active";
}

// A hull the captain has unlocked says so where a locked one would name its
// lock: above the reasons that still refuse the purchase.
TEST_F(StarportRepairTest, AnUnlockedHullSaysSoAboveItsRefusals)
{
    const int zone = landAtStarport();
    exec("UPDATE GameData SET money = 100;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->getCoreDb()->openDatabase();
    sgtest::ownSql(*map->getCoreDb()->getDb(),
                   "INSERT INTO Unlock2 (lockId, gameId, date, unlockTypeId) VALUES (4, 1, '', 0);");
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportNewShip* screen = KVZoneStarportNewShip::create(hub, map);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 30);
    tick(0.2f);
    ASSERT_FALSE(screen->getShownShipTypes().empty());
    ASSERT_EQ(screen->getShownShipTypes()[0]->getShipTypeName(), "Pilgrim") << "the lightest hull leads the list";
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(pressCellNaming(screen->getTableView(), "Pilgrim", way));
    const auto heightOf = [&](const std::string& part) {
        float y = -1.0e9f;
        walk(screen->getDetailContent(), [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            if (label != nullptr && std::string(label->getString()).find(part) != std::string::npos) {
                y = label->convertToWorldSpace(sg::SGPoint(0, 0)).y;
            }
        });
        return y;
    };
    const float unlocked = heightOf("Unlocked by the \"");
    const float poor = heightOf("Not enough credits to purchase a Pilgrim.");
    ASSERT_GT(unlocked, -1.0e9f) << "the unlock is named";
    ASSERT_GT(poor, -1.0e9f) << "the money is short";
    EXPECT_GT(unlocked, poor) << "the unlock's line comes first";
    EXPECT_FALSE(screen->getPurchaseButton()->isEnabled());
}



// Every screen that quotes a refuel quotes what the refuel charges: the
// hub's Refuel block and its hover, and the fuel bay's going rate, its
// discounts and its total, with the discount taken off the whole bill; the
// hub's block, its key, the bay's Pay and All Tasks then charge that figure,
// pump those units and take the one turn. The bay's going rate is the
// depot's own unit price, the atlas's, its discounts on their own lines. A
// purse a credit short of the full bill is refused at the hub with its
// reason, while the bay offers what the purse buys at the same rule. With
// two ready refuel talents every screen and the charge take the one the
// quote was made with; a talent spent between the quote and the press is
// refused with its reason, nothing bought, and the quote drawn again.
TEST_F(StarportRepairTest, EveryScreenQuotesWhatTheRefuelCharges)
{
    enum class Press { Hub, Key, Bay, AllTasks };
    struct Case {
        const char* name;
        bool contact;     // a contact of the zone sells fuel cheaper
        int talents;      // crew members with a ready refuel talent, each of her own skill
        bool creditShort; // the purse a credit short of the full bill
        bool spent;       // the quote's talent used elsewhere before the press
        Press press;
    } cases[] = {
        {"no discount, at the hub", false, 0, false, false, Press::Hub},
        {"a contact's discount, at the hub", true, 0, false, false, Press::Hub},
        {"a contact's discount, in the bay", true, 0, false, false, Press::Bay},
        {"a talent's discount, in the bay", false, 1, false, false, Press::Bay},
        {"a contact's and a talent's, by All Tasks", true, 1, false, false, Press::AllTasks},
        {"a contact's, a credit short, at the hub", true, 0, true, false, Press::Hub},
        {"a contact's, a credit short, in the bay", true, 0, true, false, Press::Bay},
        {"two ready talents, in the bay", false, 2, false, false, Press::Bay},
        {"two ready talents and a contact's, by the key", true, 2, false, false, Press::Key},
        {"two ready talents, by All Tasks", false, 2, false, false, Press::AllTasks},
        {"a talent spent between the quote and the press, at the hub", true, 1, false, true, Press::Hub},
        {"a talent spent between the quote and the press, in the bay", false, 1, false, true, Press::Bay},
    };
    const auto holding = [](const std::vector<std::string>& texts, const std::string& part) {
        for (const std::string& t : texts) {
            if (t.find(part) != std::string::npos) {
                return t;
            }
        }
        return std::string("<none holding ") + part + ">";
    };
    const char* const names[] = {"Tamsin", "Wren"};
    const int lost = 50;
    constexpr int kKeyV = 86;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM CaptainsLog; DELETE FROM GameTalent; DELETE FROM GameContact; DELETE FROM GameCharacter "
             "WHERE _id IN (7001, 7002); DELETE FROM Character WHERE _id IN (7001, 7002); DELETE FROM data.Talent "
             "WHERE talentType = 7895;");
        const int zone = landAtStarport(4);
        setRep(4, 60);
        if (c.contact) {
            exec("INSERT INTO GameContact (_id, contactId, factionId, displayName, contactRep, characterKnows, "
                 "mapZoneId) VALUES (78, 7, 4, 'Oren', 40, 1, " + std::to_string(zone) + ");");
        }
        // Each pick of one of two ready talents names the other than the
        // pick before it: a screen that draws its own talent quotes another.
        sgtest::alternateTalentPicks(databases().save->getDb()->handle());
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        setActiveShip(map, 0, lost);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        const int unit = hub->fuelUnitPrice();
        const int contactPart = hub->serviceDiscount(32);
        ASSERT_EQ(contactPart > 0, c.contact);
        std::vector<int> talentParts;
        if (c.talents > 0) {
            // Skills at which the discounted unit leaves a part of a credit,
            // a different one for each holder.
            int skill = 0;
            exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, "
                 "cooldown, talentName, pngPath) VALUES (7895, 1, 117, 1, 'SKILLS_NEGOTIATE', 1, 20, 'Haggler', "
                 "'talents/t_2');");
            for (int t = 0; t < c.talents; ++t) {
                while (skill < 60 && unit * (contactPart + skill + 15) % 100 == 0) {
                    ++skill;
                }
                const std::string id = std::to_string(7001 + t);
                exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, "
                     "attCharisma, skNegotiate) VALUES (" + id + ", " + id + ", " + std::to_string(ship) + ", 2, '" +
                     names[t] + "', 30, " + std::to_string(skill) + ");");
                exec("INSERT INTO Character (_id) VALUES (" + id + ");");
                exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                     id + ", 7895, 1, -1000);");
                ++skill;
            }
            scene->removeAllChildrenWithCleanup(true);
            map = openOwnMap();
            ASSERT_NE(map, nullptr);
            hub = hubOver(map, zone);
            ASSERT_NE(hub, nullptr);
            for (int t = 0; t < c.talents; ++t) {
                talentParts.push_back(map->getShipFigure()->getCrewMember(7001 + t)->getSkillByKey("SKILLS_NEGOTIATE") +
                                      15);
            }
        }

        // The hub's Refuel block: the quote every other screen must give.
        const std::vector<sg::SGMenuItem*> bodies = items(hub->getServicePanelNode(), [](sg::SGMenuItem* item) {
            auto* record = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject());
            return record != nullptr && record->getServiceCode() == 1;
        });
        ASSERT_FALSE(bodies.empty());
        auto* quoted = static_cast<KVEZoneShipResultModel*>(bodies.front()->getUserObject());
        auto* quotedTalent = dynamic_cast<KVETalentModel*>(quoted->getTalent());
        ASSERT_EQ(quotedTalent != nullptr, c.talents > 0);
        const int holder = quotedTalent != nullptr ? quotedTalent->getGameCharacterId() - 7001 : -1;
        const int talentPart = holder >= 0 ? talentParts[static_cast<size_t>(holder)] : 0;
        const int discount = contactPart + talentPart;
        if (c.talents == 2) {
            ASSERT_NE(talentParts[0], talentParts[1]) << "the two talents quote two discounts";
        }
        const int bill = zoneFuelCost(unit, lost, discount);
        if (discount > 0) {
            ASSERT_NE(bill, zoneFuelCost(unit, 1, discount) * lost)
                << "the unit's cut to whole credits would give another bill";
        }
        const int purse = c.creditShort ? bill - 1 : 50000;
        exec("UPDATE GameData SET money = " + std::to_string(purse) + ";");
        map->getGameData()->setMoney(purse);
        hub->refreshServicePanel();

        // The hub's Refuel block and its hover.
        const std::vector<std::string> panel = sgtest::labelTexts(hub->getServicePanelNode());
        std::string hoverPrice = "<no hover>";
        if (c.creditShort) {
            EXPECT_EQ(sgtest::textStartingWith(panel, "Refueling "), "Refueling too expensive.");
        } else {
            EXPECT_EQ(sgtest::textStartingWith(panel, "Buy "),
                      "Buy " + std::to_string(lost) + " water-fuel for " + formatMoney(bill) + ".");
            sgtest::DrawnControl block;
            ASSERT_TRUE(sgtest::findDrawnIcon(hub->getServicePanelNode(), "icon_landed_refuel.png", &block));
            const std::vector<sg::SGMenuItem*> shown = items(hub->getServicePanelNode(), [](sg::SGMenuItem* item) {
                auto* record = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject());
                return record != nullptr && record->getServiceCode() == 1;
            });
            ASSERT_FALSE(shown.empty());
            sg::SGNode* hover = shown.front()->getHoverNode();
            ASSERT_NE(hover, nullptr);
            restAt(block.point);
            tick(0.1f);
            ASSERT_TRUE(hover->isVisible());
            const std::vector<std::string> hoverTexts = sgtest::labelTexts(hover);
            hoverPrice = sgtest::textStartingWith(hoverTexts, "$");
            moveOn();
            EXPECT_EQ(hoverPrice, std::string(formatMoney(bill)) + " for " + std::to_string(lost) + " Fuel");
            if (holder >= 0) {
                EXPECT_EQ(sgtest::textStartingWith(hoverTexts, std::to_string(talentPart) + "% Discount from "),
                          std::to_string(talentPart) + "% Discount from " + names[holder] + "'s Haggler Talent");
            }
        }

        // The bay: the depot's going rate, each discount on its line, and
        // the total for what it offers: the whole need when the purse
        // covers it, else what the purse buys at the undiscounted unit.
        KVZoneStarportRepair* bay = openBay(hub, "Refuel Tanks");
        ASSERT_NE(bay, nullptr);
        const std::vector<std::string> bayTexts = sgtest::labelTexts(bay->getPanelContent());
        EXPECT_EQ(holding(bayTexts, " is the going rate"),
                  std::string(formatMoney(unit)) +
                      " is the going rate for a unit of water-fuel at this starport. The galactic average is $15. "
                      "Refueling our ship will take half the day.");
        if (c.contact) {
            EXPECT_EQ(sgtest::textStartingWith(bayTexts, "We are offered a "),
                      "We are offered a " + std::to_string(contactPart) +
                          "% discount at the fuel depot due to the patronage of our local ally, " +
                          hub->serviceDiscountSource(32) + ".");
        }
        if (holder >= 0) {
            EXPECT_EQ(holding(bayTexts, " Talent grants us a "),
                      std::string(names[holder]) + "'s Haggler Talent grants us a " + std::to_string(talentPart) +
                          "% discount for refueling.");
        }
        const int offered = c.creditShort ? purse / unit : lost;
        ASSERT_EQ(bay->getFuelAmount(), offered);
        const int quote = zoneFuelCost(unit, offered, discount);
        EXPECT_EQ(text(bay->getTotalLabel()), formatMoney(quote));
        EXPECT_TRUE(bay->getPayButton()->isEnabled()) << "the purse covers what is offered";

        const int fuelBefore = sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
        const auto spend = [&] {
            if (c.spent) {
                exec("UPDATE GameTalent SET talentUsedTurn = 200;");
            }
        };
        if (c.press == Press::Bay) {
            spend();
            ASSERT_TRUE(pressDrawn(bay->getPayButton(), "Pay"));
        } else {
            ASSERT_TRUE(pressIcon(bay, "btn_closemodal_normal.png"));
            ASSERT_EQ(hub->getOpenServiceScreen(), nullptr);
            spend();
            if (c.press == Press::AllTasks) {
                ASSERT_TRUE(pressIcon(hub, "btn_service_payall_normal.png"));
            } else if (c.press == Press::Key) {
                map->keyBindings[kKeyV] = 6016;
                ASSERT_TRUE(strikeKey(kKeyV));
            } else {
                ASSERT_TRUE(sgtest::pressIcon(hub->getServicePanelNode(),
                                              c.creditShort ? "icon_landed_refuel_notok.png" : "icon_landed_refuel.png",
                                              pressWay()));
            }
        }

        // What the refuel took, read back from the save: committed, or for a
        // refusal as the save stands.
        const bool refused = (c.creditShort && c.press == Press::Hub) || c.spent;
        const auto read = [&](const std::string& query) { return refused ? sql(query) : committed(query); };
        const int pumped = read("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";") - fuelBefore;
        const int paid = purse - read("SELECT money FROM GameData;");
        const int spentTurns = read("SELECT turn FROM GameData;") - 200;
        if (refused) {
            EXPECT_EQ(pumped, 0);
            EXPECT_EQ(paid, 0);
            EXPECT_EQ(spentTurns, 0);
            if (c.spent) {
                const std::string reason = std::string(names[holder]) +
                                           "'s Haggler Talent is no longer ready, so its discount no longer holds.";
                if (c.press == Press::Bay) {
                    EXPECT_EQ(bay->lastNotice(), reason);
                    EXPECT_EQ(text(bay->getTotalLabel()), formatMoney(zoneFuelCost(unit, offered, contactPart)))
                        << "the bay quotes again without the talent";
                } else {
                    EXPECT_EQ(hub->lastSpokenLine(), reason);
                    EXPECT_EQ(sgtest::textStartingWith(sgtest::labelTexts(hub->getServicePanelNode()), "Buy "),
                              "Buy " + std::to_string(lost) + " water-fuel for " +
                                  formatMoney(zoneFuelCost(unit, lost, contactPart)) + ".")
                        << "the block quotes again without the talent";
                }
            } else {
                EXPECT_EQ(hub->lastSpokenLine(), "Fully refueling is too expensive.");
            }
        } else {
            const int expectedUnits = c.press == Press::Bay ? offered : lost;
            const int charged = c.press == Press::Bay ? quote : bill;
            EXPECT_EQ(pumped, expectedUnits);
            // All Tasks goes on to the crew's services: the refuel's own
            // charge is its log line's.
            if (c.press != Press::AllTasks) {
                EXPECT_EQ(paid, charged) << "what was quoted is charged";
                EXPECT_EQ(spentTurns, 1);
            }
            sg::SGArray* log = map->hudEvents().eventLog();
            ASSERT_GT(log->count(), 0u);
            bool found = false;
            for (unsigned i = 0; i < log->count(); ++i) {
                auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
                found = found || entry->getLogEntry() == "Pumped " + std::to_string(expectedUnits) +
                                                            " water-fuel into the ship's tanks";
                if (found) {
                    EXPECT_EQ(entry->getHeadline().rfind("Paid " + std::string(formatMoney(charged)) +
                                                             (discount > 0 ? " with " : ", took"),
                                                         0),
                              0u)
                        << entry->getHeadline();
                    break;
                }
            }
            EXPECT_TRUE(found);
            if (holder >= 0) {
                EXPECT_EQ(committed("SELECT COUNT(*) FROM GameTalent WHERE talentUsedTurn > 0 AND gameCharacterId = " +
                                    std::to_string(7001 + holder) + ";"),
                          1)
                    << "the quote's talent is the one spent";
            }
        }
        if (c.talents == 2) {
            // Both ready again far on: the picks alternated on the game's own
            // connection.
            KVETalentModel* first = gamedb::readShipTalentRandomByAction(*databases().save, 100000, 117, ship);
            KVETalentModel* second = gamedb::readShipTalentRandomByAction(*databases().save, 100000, 117, ship);
            ASSERT_NE(first->getGameTalentId(), second->getGameTalentId())
                << "the save's picks alternated between the two talents throughout";
        }
        scene->removeAllChildrenWithCleanup(true);
    }
}

// The design size the game runs at from 1600 points wide: the detail
// panel has the width its columns are laid out for.
// At the design size that a window of 1280 x 720 and one of 1600 x 900 both
// lay out at, the box of each ship the bay can repair titles it "Switch to"
// its name: a name the player gave, as long as a rename takes, of the widest
// letters in one word or two, or of everyday letters, ends before the box's
// swap button and above the box's line.
class StarportRepairLongNamesTest : public sgtest::AtDesignSize<StarportRepairTest> {};

TEST_F(StarportRepairLongNamesTest, ASwitchTitleEndsBeforeItsSwapButtonAndAboveItsLine)
{
    for (const std::string& name : sgtest::kLongNames) {
        SCOPED_TRACE(name);
        const int zone = landAtStarport();
        const int dock =
            sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 2, 31, 29, "Moth"); });
        exec("UPDATE GameShip SET active = 0, hull = 10, displayName = '" + name + "', mapZoneId = " +
             std::to_string(zone) + " WHERE _id = " + std::to_string(dock) + ";");
        sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZoneStarportRepair* bay = openBay(hubOver(map, zone), "Patch Hull and Repair Components");
        ASSERT_NE(bay, nullptr);
        sg::SGMenuItemSprite* swap = swapButtonFor(bay, dock);
        ASSERT_NE(swap, nullptr);
        sg::SGNode* box = swap->getParent()->getParent();
        sg::SGLabelBMFont* title = nullptr;
        sg::SGLabelBMFont* line = nullptr;
        for (unsigned i = 0; i < box->getChildrenCount(); ++i) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(box->getChildren()->objectAtIndex(i))) {
                (std::string(label->getString()).rfind("Switch to ", 0) == 0 ? title : line) = label;
            }
        }
        ASSERT_TRUE(title != nullptr && line != nullptr);
        std::string shown = title->getString();
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        EXPECT_EQ(shown, "Switch to " + name);
        const sg::SGRect ink = sgtest::glyphInk(title);
        EXPECT_LT(ink.getMaxX(), sgtest::nodeWorldBox(swap).getMinX()) << title->getFntFile();
        EXPECT_GT(ink.getMinY(), sgtest::glyphInk(line).getMaxY()) << title->getFntFile();
        EXPECT_LE(ink.getMaxY(), sgtest::nodeWorldBox(box).getMaxY());
        scene->removeAllChildrenWithCleanup(true);
    }
}

class StarportRepairTestAtGameSize : public StarportRepairTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
    // The new-ship screen of a landed starport over its hub, on the stage;
    // null when it could not be made.
    KVZoneStarportNewShip* newShipOnStage()
    {
        const int zone = landAtStarport();
        KVRegionMapScene* map = openOwnMap();
        if (map == nullptr) {
            return nullptr;
        }
        map->getCoreDb()->openDatabase();
        KVZone* hub = hubOver(map, zone);
        KVZoneStarportNewShip* screen = hub != nullptr ? KVZoneStarportNewShip::create(hub, map) : nullptr;
        if (screen != nullptr) {
            scene->addChild(screen, 30);
            tick(0.2f);
        }
        return screen;
    }
};

// The page keys and the wheel page the new ship list.
TEST_F(StarportRepairTestAtGameSize, PageKeysAndTheWheelPageTheNewShipList)
{
    KVZoneStarportNewShip* screen = newShipOnStage();
    ASSERT_NE(screen, nullptr);
    sg::SGNode* container = screen->getTableView()->getContainer();
    const float top = container->getPosition().y;
    ASSERT_LT(top, -200.0f) << "the list runs past two pages of keys";
    const struct {
        int key;
        float expected;
    } steps[] = {{34, top + 100}, {288, top + 200}, {33, top + 100}, {287, top}, {65, top}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        releaseKey(step.key);
        EXPECT_FLOAT_EQ(container->getPosition().y, step.expected);
    }
}

// Each drop-down opens below its toggles, inside the window, and the player
// presses its buttons where they are drawn: a filter narrows the hulls, a
// sort orders them.
TEST_F(StarportRepairTestAtGameSize, TheNewShipDropDownsOpenWhereTheirButtonsCanBePressed)
{
    KVZoneStarportNewShip* screen = newShipOnStage();
    ASSERT_NE(screen, nullptr);
    const int offered = static_cast<int>(screen->getShownShipTypes().size());
    const int carriers = sql("SELECT COUNT(*) FROM data.ShipType WHERE startingShip >= 1 AND maxCraft <> 0 AND "
                             "factionId IN (0, 2);");
    ASSERT_LT(carriers, offered);
    const auto heaviestFirst = [&] {
        const std::vector<KVEShipTypeModel*>& shown = screen->getShownShipTypes();
        return std::is_sorted(shown.begin(), shown.end(), [](KVEShipTypeModel* a, KVEShipTypeModel* b) {
            return a->getBaseMass() > b->getBaseMass();
        });
    };
    starporttest::pressThroughDropdowns(
        screen,
        {
            {"btn_filter_normal.png", "btn_filter_ship_craft_normal.png",
             [&] { return static_cast<int>(screen->getShownShipTypes().size()) == carriers; }},
            {"btn_filter_normal.png", "btn_filter_avail_normal.png",
             [&] { return static_cast<int>(screen->getShownShipTypes().size()) == offered; }},
            {"btn_sort_normal.png", "btn_sort_mass_high_normal.png", heaviestFirst},
        },
        [this] { tick(0.05f); });

    // The filters stand in rows 360 wide on a panel of 340, every button's
    // mark inside the panel and every button clear of its neighbours (the
    // marks of the first row, 6 apart, may meet).
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_filter_normal.png"));
    tick(0.05f);
    CCGDropdownWidget* filters = screen->getFilterDropdown();
    ASSERT_NE(filters->getContent(), nullptr);
    EXPECT_FLOAT_EQ(filters->getContent()->getContentSize().width, 360.0f);
    EXPECT_EQ(filters->getPanelWidth(), 340);
    const float left = filters->getPanel()->convertToWorldSpace(sg::SGPoint(0, 0)).x;
    const std::vector<sg::SGRect> marks = starporttest::filterMarks(filters->getContent());
    ASSERT_EQ(marks.size(), 20u);
    for (const sg::SGRect& mark : marks) {
        EXPECT_GE(mark.getMinX(), left);
        EXPECT_LE(mark.getMaxX(), left + 340);
    }
    starporttest::expectMarksApartBetween(starporttest::filterMarks(filters->getContent(), false), left, left + 340);
}

// The hulls are listed in the kit's table window: the title in its box at
// the top with the filter toggles and the shown count beside it, the grid
// behind; another hull's row answers where it is drawn.
TEST_F(StarportRepairTestAtGameSize, TheHullsStandInTheTableWindow)
{
    KVZoneStarportNewShip* screen = newShipOnStage();
    ASSERT_NE(screen, nullptr);
    starporttest::expectListWindow(screen, "NEW SHIP");
    const std::vector<KVEShipTypeModel*>& shown = screen->getShownShipTypes();
    ASSERT_GE(shown.size(), 2u);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(pressCellNaming(screen->getTableView(), shown[1]->getShipTypeName() + " (Mass", way));
    EXPECT_EQ(screen->getSelectedIndex(), 1);
}

// The hull's statistics stand as icon lines in three columns, each, as the
// pointer rests on it, with what it explains; an engine's box shows its mass
// beside the mass icon.
TEST_F(StarportRepairTestAtGameSize, NewShipHullFiguresStandInColumnsAndExplainThemselves)
{
    KVZoneStarportNewShip* screen = newShipOnStage();
    ASSERT_NE(screen, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(pressCellNaming(screen->getTableView(), "Pilgrim", way));
    KVEShipTypeModel* type = screen->selectedType();
    ASSERT_NE(type, nullptr);
    KVEShipComponentModel* s = type->getSummary();
    ASSERT_NE(s, nullptr);
    const auto text = [](const char* format, int a, int b) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, format, a, b);
        return std::string(buffer);
    };
    struct Case {
        std::string line;
        int column;  // 0: the panel's single column
        std::string title;
    };
    const std::vector<Case> cases = {
        {text("%d Small, %d Medium", type->getSmallSlots(), type->getMediumSlots()) +
             text(" and %d Large Slots", type->getLargeSlots(), 0),
         0, "Hull Component Slots"},
        {text("Mass %d", type->getBaseMass(), 0), 1, ""},
        {text("Hull %d", type->getHullPoints(), 0), 2, "Ship Hull"},
        {text("Fuel %d [%d]", type->getBaseFuel(), type->getBaseFuel() + s->getFuelBonus()), 1, "Base Hull Fuel"},
        {text("Armor %d [%d]", type->getBaseArmor(), type->getBaseArmor() + s->getArmorBonus()), 1,
         "Base Hull Armor"},
        {text("Shield %d [%d]", type->getBaseDeflection(), type->getBaseDeflection() + s->getDeflectionBonus()), 2,
         "Base Hull Shield"},
        {text("Max Craft %d [%d]", s->getHoldsCraft(), type->getMaxCraft()), 1, "Hull Craft Max"},
        {text("Max Craft Evasion %d%%", type->getMaxCraftDefense(), 0), 2, "Hull Craft Evasion Max"},
        {text("Max Officers %d [%d]", s->getHoldsOfficer(), type->getMaxOfficer()), 3, "Hull Officer Max"},
        {text("Max Crew %d [%d]", s->getHoldsCrew(), type->getMaxLifeSupport()), 3, "Hull Life Support"},
    };
    std::vector<float> columnX(4, -1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sg::SGLabelBMFont* label = labelReading(screen->getDetailContent(), c.line);
        ASSERT_NE(label, nullptr);
        const float x = label->getParent()->convertToWorldSpace(sg::SGPoint(0, 0)).x;
        if (columnX[static_cast<size_t>(c.column)] < 0) {
            columnX[static_cast<size_t>(c.column)] = x;
        }
        EXPECT_FLOAT_EQ(x, columnX[static_cast<size_t>(c.column)]) << "a column's lines start together";
        restOnNode(label);
        tick(0.1f);
        auto* shown = dynamic_cast<KVHover*>(screen->getHoverLayer()->getShownHover());
        EXPECT_EQ(shown != nullptr && screen->getHoverLayer()->isHoverShown() ? shown->getTitle() : std::string(),
                  c.title);
        moveOn();
        tick(0.1f);
    }
    EXPECT_LT(columnX[1], columnX[2]);
    EXPECT_LT(columnX[2], columnX[3]);
    // The engine's box: its speed line, and its mass by the mass icon.
    sg::SGNode* engineBox = nullptr;
    walk(screen->getDetailContent(), [&](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        if (label != nullptr && std::string(label->getString()).find(" Agility and ") != std::string::npos) {
            engineBox = label->getParent();
        }
    });
    ASSERT_NE(engineBox, nullptr) << "the hull has an engine";
    bool massIcon = false;
    walk(engineBox, [&](sg::SGNode* n) { massIcon = massIcon || sgtest::showsFrame(n, "icon_prop_mass.png"); });
    EXPECT_TRUE(massIcon);
}

// The detail blocks take half the screen short of 40 points, and a crew
// talent for new ships is named in the purchase part even when its
// holder's skill earns no percent.
TEST_F(StarportRepairTestAtGameSize, NewShipDetailBlocksAndATalentAtNoPercent)
{
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, "
         "skNegotiate) VALUES (7001, 7001, " + std::to_string(ship) + ", 2, 'Tamsin', 0, 0);");
    exec("INSERT INTO Character (_id) VALUES (7001);");
    exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, skillType, jobType, cooldown, "
         "talentName, pngPath) VALUES (7895, 1, 45, 1, 'SKILLS_NEGOTIATE', 1, 20, 'Haggler', 'talents/t_2');");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (7001, 7895, 1, "
         "-1000);");
    KVZoneStarportNewShip* screen = newShipOnStage();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getDiscountTalent(), nullptr);
    ASSERT_FLOAT_EQ(screen->getPriceFactor(), 1.0f) << "the talent earns no percent";
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(pressCellNaming(screen->getTableView(), "Pilgrim", way));
    EXPECT_NE(labelReading(screen->getDetailContent(),
                           "Tamsin's Haggler Talent is granting a 0% discount on the purchase."),
              nullptr);
    const float w = static_cast<float>(static_cast<int>(director->getWinSize().width * 0.5f - 40));
    int boxes = 0;
    walk(screen->getDetailContent(), [&](sg::SGNode* n) {
        if (sgtest::showsNineSlice(n, "textarea_bg3.png") && n->getContentSize().height == 60.0f) {
            ++boxes;
            EXPECT_FLOAT_EQ(n->getContentSize().width, w) << "a button's box is one block wide";
        }
    });
    EXPECT_EQ(boxes, 2) << "the preview's and the purchase's boxes";
}

}  // namespace
