#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "StarportListWindow.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "starport/KVStarportOpeners.h"
#include "starport/KVStoredShip.h"
#include "starport/KVZoneStarportDryDock.h"
#include "support/SGFileFault.h"
#include "support/SGGlyphInk.h"
#include "nodes/SGScene.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "map/KVRegionMapScene.h"
#include "models/profile/KV2GameDataModel.h"
#include "state/KVMapShipSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVEInterfaceBuilder.h"
#include "ui/KVHover.h"
#include "ui/KVHoverScroll.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"
#include "ui/KVLayer.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"

namespace {

class DryDockTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        serve(zoneservice::kDryDock, [](KVZone* hub, int) -> sg::SGNode* {
            return starportopen::dryDockForHub(hub, hub->getRegionMap());
        });
        exec("UPDATE GameData SET money = 100, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "RumorZone; DELETE FROM GamePathStep;");
    }
    int landAtStarport()
    {
        const int zone = addZone(1, 3, 2, 8, 12, 5);
        exec("UPDATE map.MapZone SET militaryRating = 4 WHERE _id = " + std::to_string(zone) + ";");
        landIn(zone);
        setRep(2, 10);
        exec("UPDATE CharacterRank SET rank = 5 WHERE factionId = 2;");
        return zone;
    }
    // A ship of the type stored at the zone.
    int storeShip(int type, const std::string& name, int zone)
    {
        const int id = sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, type, 5, 6, name); });
        exec("UPDATE GameShip SET active = 0, fuel = 17, mapZoneId = " + std::to_string(zone) +
             " WHERE _id = " + std::to_string(id) + ";");
        sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
        return id;
    }
    // The profile row of the running career, lent to the screen as a loaded
    // game has it.
    KVECoreDataModel* lendProfile(KVZoneStarportDryDock* dock)
    {
        KV2CoreDb* profile = databases().profile.get();
        sgtest::ownRows([&] { profile->insertGame(2, 1, 0, 1, 200, "Kestrel", "", "5"); });
        KVECoreDataModel* row = KVECoreDataModel::create();
        row->setId(sgtest::ScreenDatabases::kSlot);
        row->setShipName("Kestrel");
        row->setTurn(200);
        sgtest::ownRows([&] { profile->insertCoreData(row); });
        dock->setCoreDb(profile);
        // The screen borrows the record, as from a loaded game, which keeps it.
        row->retain();
        lentProfile = row;
        dock->setActiveGame(row);
        return row;
    }
    // A crew member (3) or officer (2) of the active ship; its Character _id.
    int addCrew(const std::string& name, int crewType)
    {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 100, 100, 0, "
             "1, 0);");
        const int id = sql("SELECT MAX(_id) FROM Character;");
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
             "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
             "jobType, createdTurn, factionId) VALUES (" +
             std::to_string(id) + ", " + std::to_string(ship) + ", " + std::to_string(crewType) + ", 0, '" + name +
             "', 12, 12, 12, 12, 5, 12, 10, 200, 1, 100, 2);");
        return id;
    }
    int committed(const std::string& text)
    {
        CCGGameDb reopened;
        reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        return reopened.getDb()->execScalar(text.c_str(), -1);
    }
    std::string profileShipName()
    {
        KV2CoreDb* profile = databases().profile.get();
        CppSQLite3Query q = profile->getDb()->execQuery(
            ("SELECT shipName FROM CoreData WHERE _id = " + std::to_string(sgtest::ScreenDatabases::kSlot) + ";")
                .c_str());
        return q.eof() ? std::string() : std::string(q.getStringField(0));
    }
    void TearDown() override
    {
        LandedZoneTest::TearDown();
        if (lentProfile != nullptr) {
            lentProfile->release();
            lentProfile = nullptr;
        }
    }
    KVECoreDataModel* lentProfile = nullptr;
    // An action button pressed where it is drawn.
    void press(sg::SGMenuItemSprite* item, const std::string& what)
    {
        ASSERT_NE(item, nullptr) << what;
        ASSERT_TRUE(pressDrawn(item, what));
    }
    // The dry dock of the zone over its hub, over the map, as the hub's
    // plate opens it; null when one of them could not be made.
    KVZoneStarportDryDock* dockOverHub(int zone, KVRegionMapScene* over = nullptr)
    {
        KVRegionMapScene* map = over != nullptr ? over : openOwnMap();
        KVZone* hub = map != nullptr ? hubOver(map, zone) : nullptr;
        if (hub == nullptr) {
            return nullptr;
        }
        const std::vector<sg::SGMenuItem*> plates = items(hub->getServicePanelNode(), [](sg::SGMenuItem* i) {
            auto* r = dynamic_cast<KVEZoneShipResultModel*>(i->getUserObject());
            return r != nullptr && r->getServiceCode() == zoneservice::kDryDock;
        });
        if (plates.empty() || !pressDrawn(plates.front(), "the dry dock's plate")) {
            return nullptr;
        }
        auto* dock = waitFor<KVZoneStarportDryDock>();
        tick(0.5f);
        return dock;
    }
    // The dry dock of the zone pushed over its hub in a scene of its own, as
    // the plate pushes it, for a state in which the plate refuses to.
    KVZoneStarportDryDock* dockPushedOverHub(int zone)
    {
        KVRegionMapScene* map = openOwnMap();
        KVZone* hub = map != nullptr ? hubOver(map, zone) : nullptr;
        KVZoneStarportDryDock* dock = hub != nullptr ? KVZoneStarportDryDock::create(hub, map) : nullptr;
        if (dock == nullptr) {
            return nullptr;
        }
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(dock);
        director->pushScene(own);
        tick(0.5f);
        return dock;
    }
    // The report shown as flash text in the body font, centred 100 points
    // up the window, without the framed notice's box.
    void expectFlashed(KVZoneStarportDryDock* dock, const std::string& text)
    {
        EXPECT_EQ(dock->lastNotice(), text);
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(dock->getChildByTag(KVEInterfaceBuilder::kFlashTextTag));
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->getString(), text);
        const sg::SGSize win = director->getWinSize();
        EXPECT_FLOAT_EQ(label->getPosition().x, win.width / 2);
        EXPECT_FLOAT_EQ(label->getPosition().y, 100.0f);
        EXPECT_EQ(dock->getChildByTag(KVLayer::kNoticeFrameTag), nullptr) << "no framed notice";
    }
    static std::vector<std::string> listedNames(KVZoneStarportDryDock* dock)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < dock->getShips()->count(); ++i) {
            out.push_back(static_cast<KVMapShipSprite*>(dock->getShips()->objectAtIndex(i))
                              ->getGameShip()
                              ->getDisplayName());
        }
        return out;
    }
};

// From the hub's Dry Dock the captain sees the ship stored at this zone (not
// the one stored elsewhere), ready for command; Take Command moves the crew
// and the locker gear, stores the old ship here, names the new ship in the
// profile and commits the save so that both agree when read again.
TEST_F(DryDockTest, HubDryDockTakesCommandOfAStoredShip)
{
    const int zone = landAtStarport();
    const int other = addZone(2, 3, 2, 8);
    const int stored = storeShip(7, "Falcon", zone);
    storeShip(8, "Elsewhere", other);
    // The stored ship's locker issues group 1; the crew carries group 0 gear
    // and a sabre of its own.
    exec("UPDATE ShipDeckCompartment SET shipComponentId = 1804 WHERE shipComponentId = 14 AND gameShipId = " +
         std::to_string(stored) + ";");
    const int member = addCrew("Ashe", 3);
    addCrew("Bren", 2);
    exec("UPDATE Character SET weapon1Id = 11, weapon2Id = 100, armorId = 10 WHERE _id = " + std::to_string(member) +
         ";");
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount) VALUES (" + std::to_string(ship) + ", 1, 3);");
    const int crew = sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(ship) + ";");
    const int oldX = sql("SELECT tileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    const int oldY = sql("SELECT tileY FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sg::SGMenuItem* plate = nullptr;
    for (sg::SGMenuItem* item : items(hub->getServicePanelNode(), [](sg::SGMenuItem* i) {
             auto* r = dynamic_cast<KVEZoneShipResultModel*>(i->getUserObject());
             return r != nullptr && r->getServiceCode() == zoneservice::kDryDock;
         })) {
        plate = plate != nullptr ? plate : item;
    }
    ASSERT_NE(plate, nullptr) << "the hub offers its dry dock";
    ASSERT_TRUE(pressDrawn(plate, "the dry dock's plate"));
    auto* dock = waitFor<KVZoneStarportDryDock>();
    ASSERT_NE(dock, nullptr) << "the dry dock was pushed";
    ASSERT_NE(dock->getOrbitButton(), nullptr);
    EXPECT_TRUE(dock->getOrbitButton()->isEnabled()) << "landed, the orbit is one press away";
    lendProfile(dock);
    EXPECT_EQ(listedNames(dock), std::vector<std::string>{"Falcon"});
    EXPECT_EQ(dock->getSelectedIndex(), 0);
    ASSERT_NE(dock->getDetailLayout(), nullptr);
    EXPECT_TRUE(hasLabel(dock->getDetailLayout(), "Ship is Ready"));
    EXPECT_NE(dock->actionButton("btn_customize"), nullptr);
    EXPECT_NE(dock->actionButton("btn_sell"), nullptr);
    EXPECT_EQ(dock->actionButton("btn_dd_waypoint"), nullptr) << "the ship lies here";
    press(dock->actionButton("btn_play"), "btn_play");
    tick(0.5f);

    const std::string s = std::to_string(stored);
    const std::string o = std::to_string(ship);
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading == 0 ? "open transaction" : "committed save");
        const auto read = [&](const std::string& q) { return reading == 0 ? sql(q) : committed(q); };
        EXPECT_EQ(read("SELECT active FROM GameShip WHERE _id = " + s + ";"), 1);
        EXPECT_EQ(read("SELECT mapZoneId FROM GameShip WHERE _id = " + s + ";"), -1);
        EXPECT_EQ(read("SELECT active FROM GameShip WHERE _id = " + o + ";"), 0);
        EXPECT_EQ(read("SELECT mapZoneId FROM GameShip WHERE _id = " + o + ";"), zone);
        EXPECT_EQ(read("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + s + ";"), crew);
        EXPECT_EQ(read("SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = " + o + ";"), 1) << "cargo stays";
        EXPECT_EQ(read("SELECT fuel FROM GameShip WHERE _id = " + s + ";"), 17) << "its own fuel";
        EXPECT_EQ(read("SELECT tileX FROM GameShip WHERE _id = " + s + ";"), oldX);
        EXPECT_EQ(read("SELECT tileY FROM GameShip WHERE _id = " + s + ";"), oldY);
        const std::string m = std::to_string(member);
        EXPECT_EQ(read("SELECT weapon1Id FROM Character WHERE _id = " + m + ";"), 2) << "rifle for the new locker's";
        EXPECT_EQ(read("SELECT weapon2Id FROM Character WHERE _id = " + m + ";"), 100) << "own gear stays";
        EXPECT_EQ(read("SELECT armorId FROM Character WHERE _id = " + m + ";"), 1);
    }
    EXPECT_EQ(profileShipName(), "Falcon") << "the profile names the ship the save has active";
    ASSERT_NE(map->getShipFigure(), nullptr);
    EXPECT_EQ(map->getShipFigure()->getGameShip()->getId(), stored) << "the map flies the new ship";
}

// Taking command that the save refuses to commit leaves the profile naming
// the ship the save still flies: it is written only once the save holds the
// change.
TEST_F(DryDockTest, ACommandTheSaveRefusesToCommitLeavesTheProfileOnTheOldShip)
{
    const int zone = landAtStarport();
    storeShip(7, "Falcon", zone);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sg::SGMenuItem* plate = nullptr;
    for (sg::SGMenuItem* item : items(hub->getServicePanelNode(), [](sg::SGMenuItem* i) {
             auto* r = dynamic_cast<KVEZoneShipResultModel*>(i->getUserObject());
             return r != nullptr && r->getServiceCode() == zoneservice::kDryDock;
         })) {
        plate = plate != nullptr ? plate : item;
    }
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(pressDrawn(plate, "the dry dock's plate"));
    auto* dock = waitFor<KVZoneStarportDryDock>();
    ASSERT_NE(dock, nullptr);
    lendProfile(dock);
    // The commit's writes to the save's file fail; the journal takes its
    // own, so the step itself goes in.
    const std::string path = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    auto full = sgtest::FileFault::failingWrites(path.substr(path.rfind('/')));
    // The failed commit ends the save's transaction: the game tells it and
    // goes back to its last checkpoint instead of failing the press.
    EXPECT_NO_THROW(press(dock->actionButton("btn_play"), "btn_play"));
    tick(0.5f);
    full.arm(false);
    EXPECT_GT(full.refused(), 0) << "the commit met the fault";
    EXPECT_EQ(profileShipName(), "Kestrel") << "the profile still names the ship the save flies";
}

// The profile refuses the new ship's name once the save holds the command:
// the save flies the new ship, the career's record keeps the name the
// profile holds, and a box on the map gives the profile's reason (the write
// stood outside any step, and its refusal ended the program).
TEST_F(DryDockTest, ANameTheProfileRefusesAfterTakingCommandIsToldAndTheSaveFliesTheNewShip)
{
    const int zone = landAtStarport();
    const int stored = storeShip(7, "Falcon", zone);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sg::SGMenuItem* plate = nullptr;
    for (sg::SGMenuItem* item : items(hub->getServicePanelNode(), [](sg::SGMenuItem* i) {
             auto* r = dynamic_cast<KVEZoneShipResultModel*>(i->getUserObject());
             return r != nullptr && r->getServiceCode() == zoneservice::kDryDock;
         })) {
        plate = plate != nullptr ? plate : item;
    }
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(pressDrawn(plate, "the dry dock's plate"));
    auto* dock = waitFor<KVZoneStarportDryDock>();
    ASSERT_NE(dock, nullptr);
    KVECoreDataModel* record = lendProfile(dock);
    CppSQLite3DB* profile = databases().profile->getDb();
    sgtest::ownSql(*profile,
                   "CREATE TRIGGER refuse_name BEFORE UPDATE ON CoreData BEGIN SELECT RAISE(ABORT, 'disk I/O "
                   "error'); END;");
    press(dock->actionButton("btn_play"), "btn_play");
    sgtest::ownSql(*profile, "DROP TRIGGER refuse_name;");
    tick(0.5f);
    EXPECT_EQ(committed("SELECT active FROM GameShip WHERE _id = " + std::to_string(stored) + ";"), 1)
        << "the save flies the new ship";
    EXPECT_EQ(profileShipName(), "Kestrel");
    EXPECT_EQ(record->getShipName(), "Kestrel") << "the career's record is the profile's";
    ASSERT_EQ(map->getModalTag(), KVRegionMapScene::kNotListedNoticeTag) << "a box tells the refusal";
    std::string told;
    walk(map->getModalLayer(), [&told](sg::SGNode* n) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(n); label != nullptr && label->isVisible()) {
            told += std::string(label->getString()) + " ";
        }
    });
    EXPECT_NE(told.find("the profile could not record its name: disk I/O error"), std::string::npos) << told;
}

// The old ship hands its crew over by the group of the last weapons locker
// read (here 1, after a locker of group 2); the new ship issues the largest
// group of its lockers (2, whatever their order). A carbine and a jacket of
// group 1 have no match of their type in group 2: the slots are emptied.
TEST_F(DryDockTest, TheLockersOfBothShipsDecideTheGearHandedOver)
{
    const int zone = landAtStarport();
    const int stored = storeShip(7, "Falcon", zone);
    // Each ship: a locker of group 2, then one of group 1, in database order.
    for (const int id : {ship, stored}) {
        const std::string s = std::to_string(id);
        exec("DELETE FROM ShipDeckCompartment WHERE gameShipId = " + s +
             " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType = 10);");
        for (const char* component : {"1805", "1804"}) {
            exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage) "
                 "VALUES (" + s + ", 0, " + component + ", 0);");
        }
    }
    const int member = addCrew("Ashe", 3);
    exec("UPDATE Character SET weapon1Id = 2, weapon2Id = 0, armorId = 1 WHERE _id = " + std::to_string(member) + ";");
    KVZoneStarportDryDock* dock = dockOverHub(zone);
    ASSERT_NE(dock, nullptr);
    lendProfile(dock);
    press(dock->actionButton("btn_play"), "btn_play");
    tick(0.5f);
    const std::string m = std::to_string(member);
    EXPECT_EQ(sql("SELECT weapon1Id FROM Character WHERE _id = " + m + ";"), 0);
    EXPECT_EQ(sql("SELECT armorId FROM Character WHERE _id = " + m + ";"), 0);
}

// Upgrading while the zone's starport is closed by its rumour is refused
// with a flash text; the screen stays.
TEST_F(DryDockTest, AClosedStarportRefusesTheUpgrade)
{
    const int zone = landAtStarport();
    storeShip(7, "Falcon", zone);
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 5, 0, 9999, 1);");
    KVZoneStarportDryDock* dock = dockPushedOverHub(zone);
    ASSERT_NE(dock, nullptr);
    const auto scenes = director->getSceneStackCount();
    press(dock->actionButton("btn_customize"), "btn_customize");
    expectFlashed(dock, "Starport is currently closed.");
    tick(0.5f);
    EXPECT_EQ(director->getSceneStackCount(), scenes) << "no component screen";
}

// Every line of the hull baseline that explains itself carries its hover,
// on the line that shows the ship type's value.
TEST_F(DryDockTest, TheHullBaselineExplainsItself)
{
    const int zone = landAtStarport();
    storeShip(2, "Mule", zone);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportDryDock* dock = KVZoneStarportDryDock::create(hub, map);
    ASSERT_NE(dock, nullptr);
    scene->addChild(dock, 30);
    tick(0.2f);
    KVEShipTypeModel* type = dock->selectedShip()->getShipType();
    ASSERT_NE(type, nullptr);
    const auto text = [](const char* format, int value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    struct Case {
        std::string line;
        std::string title;
    };
    const std::vector<Case> cases = {
        {std::to_string(type->getSmallSlots()) + " Small, " + std::to_string(type->getMediumSlots()) + " Medium and " +
             std::to_string(type->getLargeSlots()) + " Large Slots",
         "Hull Component Slots"},
        {text("Hull %d", type->getHullPoints()), "Ship Hull"},
        {text("Fuel %d", type->getBaseFuel()), "Base Hull Fuel"},
        {text("Max Craft %d", type->getMaxCraft()), "Hull Craft Max"},
        {text("Max Craft Evasion %d%%", type->getMaxCraftDefense()), "Hull Craft Evasion Max"},
        {text("Base Armor %d", type->getBaseArmor()), "Base Hull Armor"},
        {text("Base Shield %d", type->getBaseDeflection()), "Base Hull Shield"},
        {text("Max Officers %d", type->getMaxOfficer()), "Hull Officer Max"},
        {text("Max Crew %d", type->getMaxLifeSupport()), "Hull Life Support"},
        {text("Mass %d", type->getBaseMass()), ""},
    };
    sg::SGArray* triggers = dock->getHoverLayer()->getTriggers();
    sg::SGArray* hovers = dock->getHoverLayer()->getHovers();
    ASSERT_NE(triggers, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string title;
        for (unsigned i = 0; i < triggers->count(); ++i) {
            auto* trigger = static_cast<sg::SGNode*>(triggers->objectAtIndex(i));
            auto* hover = dynamic_cast<KVHover*>(hovers->objectAtIndex(i));
            if (hover != nullptr && hasLabel(trigger, c.line)) {
                title = hover->getTitle();
            }
        }
        EXPECT_EQ(title, c.title);
    }
}


// The design size the game runs at from 1600 points wide: the detail
// panel has the width its columns are laid out for.
class DryDockTestAtGameSize : public DryDockTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
};

// With the pointer resting on the detail panel the page keys scroll the
// panel, and a line of the panel still shows its own box; back on the list
// the keys scroll the list again.
TEST_F(DryDockTestAtGameSize, ThePageKeysScrollThePanelThePointerRestsOn)
{
    const int zone = landAtStarport();
    for (const char* name : {"Mule", "Falcon", "Heron", "Ibis", "Kite", "Lark", "Merlin"}) {
        storeShip(2, name, zone);
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportDryDock* dock = KVZoneStarportDryDock::create(hub, map);
    ASSERT_NE(dock, nullptr);
    scene->addChild(dock, 30);
    tick(0.2f);
    sg::extension::SGScrollView* detail = dock->getScrollView();
    ASSERT_NE(detail, nullptr);
    ASSERT_LT(detail->minContainerOffset().y, -25.0f) << "the panel has more than it shows";
    KVEShipTypeModel* type = dock->selectedShip()->getShipType();
    ASSERT_NE(type, nullptr);
    char hullLine[64];
    std::snprintf(hullLine, sizeof hullLine, "Hull %d", type->getHullPoints());
    sg::SGLabelBMFont* line = labelReading(dock->getDetailLayout(), hullLine);
    ASSERT_NE(line, nullptr);
    sg::SGNode* list = dock->getShipTable()->getContainer();
    const float listAt = list->getPositionY();
    const float detailAt = detail->getContainer()->getPositionY();

    // Resting on the panel's frame beside the view hands the keys to the
    // panel; a line of the panel then shows its own box over it.
    restAt(detail->getParent()->convertToWorldSpace(detail->getPosition() - sg::SGPoint(10, 3)));
    frame();
    EXPECT_NE(dynamic_cast<KVHoverScroll*>(dock->getHoverLayer()->getShownHover()), nullptr);
    moveOn();
    restOnNode(line);
    frame();
    auto* shown = dynamic_cast<KVHover*>(dock->getHoverLayer()->getShownHover());
    ASSERT_NE(shown, nullptr) << "the line's box shows over the panel";
    EXPECT_EQ(shown->getTitle(), "Ship Hull");
    releaseKey(34);
    EXPECT_NE(detail->getContainer()->getPositionY(), detailAt) << "the panel scrolls";
    EXPECT_EQ(list->getPositionY(), listAt) << "the list stays";
    moveOn();

    sg::SGLabelBMFont* row = labelReading(dock->getShipTable(), "Mule");
    ASSERT_NE(row, nullptr);
    restOnNode(row);
    frame();
    const float detailNow = detail->getContainer()->getPositionY();
    releaseKey(34);
    EXPECT_NE(list->getPositionY(), listAt) << "resting on a row, the keys scroll the list";
    EXPECT_EQ(detail->getContainer()->getPositionY(), detailNow);
    moveOn();
}

// The detail panel sets the ship's statistics, reactor and range side by
// side, and the hull baseline's figures in their three columns.
TEST_F(DryDockTestAtGameSize, TheShipsFiguresStandInColumns)
{
    const int zone = landAtStarport();
    storeShip(2, "Mule", zone);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportDryDock* dock = KVZoneStarportDryDock::create(hub, map);
    ASSERT_NE(dock, nullptr);
    scene->addChild(dock, 30);
    tick(0.2f);
    KVEShipTypeModel* type = dock->selectedShip()->getShipType();
    ASSERT_NE(type, nullptr);
    const auto startingWith = [&](const std::string& prefix) -> sg::SGNode* {
        sg::SGNode* found = nullptr;
        walk(dock->getDetailLayout(), [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            if (found == nullptr && label != nullptr && std::string(label->getString()).rfind(prefix, 0) == 0) {
                found = label;
            }
        });
        return found;
    };
    const auto at = [](sg::SGNode* node) { return node->convertToWorldSpace(sg::SGPoint(0, 0)); };
    sg::SGNode* statistics = startingWith("Hull: ");
    sg::SGNode* reactor = startingWith("Speed: ");
    sg::SGNode* baseline = startingWith(type->getShipTypeName() + " Baseline");
    ASSERT_NE(statistics, nullptr);
    ASSERT_NE(reactor, nullptr);
    ASSERT_NE(baseline, nullptr);
    EXPECT_GT(at(reactor).x, at(statistics).x + 150) << "the reactor stands beside the statistics";
    EXPECT_GT(at(reactor).y, at(baseline).y) << "not below them";

    const auto text = [](const char* format, int value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    const std::vector<std::pair<std::string, int>> lines = {
        {text("Mass %d", type->getBaseMass()), 1},        {text("Hull %d", type->getHullPoints()), 2},
        {text("Fuel %d", type->getBaseFuel()), 1},        {text("Base Shield %d", type->getBaseDeflection()), 2},
        {text("Max Officers %d", type->getMaxOfficer()), 3}, {text("Max Crew %d", type->getMaxLifeSupport()), 3},
    };
    std::vector<float> columnX(4, -1.0f);
    for (const auto& [line, column] : lines) {
        SCOPED_TRACE(line);
        sg::SGLabelBMFont* label = labelReading(dock->getDetailLayout(), line);
        ASSERT_NE(label, nullptr);
        const float x = at(label->getParent()).x;
        if (columnX[static_cast<size_t>(column)] < 0) {
            columnX[static_cast<size_t>(column)] = x;
        }
        EXPECT_FLOAT_EQ(x, columnX[static_cast<size_t>(column)]);
    }
    EXPECT_LT(columnX[1], columnX[2]);
    EXPECT_LT(columnX[2], columnX[3]);
}


// The stored ships are listed in the kit's table window: the title in its
// box at the top centre between the header boxes, the grid behind; the
// second ship's row answers where it is drawn and its detail follows.
TEST_F(DryDockTestAtGameSize, TheShipsStandInTheTableWindow)
{
    const int zone = landAtStarport();
    storeShip(7, "Falcon", zone);
    storeShip(8, "Heron", zone);
    KVZoneStarportDryDock* dock = dockOverHub(zone);
    ASSERT_NE(dock, nullptr);
    starporttest::expectListWindow(dock, "DRY DOCKED SHIPS");
    const std::vector<std::string> names = listedNames(dock);
    ASSERT_EQ(names.size(), 2u);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(sgtest::pressCellCaption(dock->getShipTable(), names[1], way));
    EXPECT_EQ(dock->getSelectedIndex(), 1);
}

// A stored ship's name of the longest a rename takes in the widest letters,
// of one word or of two, ends on its row before the row's price.
TEST_F(DryDockTestAtGameSize, ALongShipNameEndsBeforeItsRowsPrice)
{
    const int zone = landAtStarport();
    const std::vector<std::string> named = {"WWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWW WWWWWWWWWWWWW"};
    storeShip(7, named[0], zone);
    storeShip(8, named[1], zone);
    KVZoneStarportDryDock* dock = dockOverHub(zone);
    ASSERT_NE(dock, nullptr);
    int rows = 0;
    walk(dock->getShipTable(), [&](sg::SGNode* node) {
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (name == nullptr || name->getTag() != KVZoneStarportDryDock::kNameTag ||
            std::find(named.begin(), named.end(), std::string(name->getString())) == named.end()) {
            return;
        }
        SCOPED_TRACE(name->getString());
        ++rows;
        auto* price = dynamic_cast<sg::SGLabelBMFont*>(name->getParent()->getChildByTag(KVZoneStarportDryDock::kValueTag));
        ASSERT_NE(price, nullptr);
        EXPECT_LT(sgtest::glyphInk(name).getMaxX() + 4.0f, sgtest::glyphInk(price).getMinX())
            << "the name runs into the price " << price->getString();
    });
    EXPECT_EQ(rows, 2);
}

// The two sides stand in inner frames of one size, the list's at x 24 and
// the detail's beside it, both inside the window.
TEST_F(DryDockTest, BothSidesFramesShareOneSize)
{
    const int zone = landAtStarport();
    storeShip(2, "Mule", zone);
    KVZoneStarportDryDock* dock = dockOverHub(zone);
    ASSERT_NE(dock, nullptr);
    // The inner frames: the nine-slice pieces whose foot stands at y 96.
    std::vector<sg::SGNode*> inner;
    sg::SGArray* children = dock->getChildren();
    ASSERT_NE(children, nullptr);
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* node = dynamic_cast<sg::extension::SGScale9Sprite*>(children->objectAtIndex(i));
        if (node != nullptr && node->getPositionY() == 96.0f) {
            inner.push_back(node);
        }
    }
    ASSERT_EQ(inner.size(), 2u);
    std::sort(inner.begin(), inner.end(),
              [](sg::SGNode* a, sg::SGNode* b) { return a->getPositionX() < b->getPositionX(); });
    EXPECT_FLOAT_EQ(inner[0]->getPositionX(), 24.0f) << "the list's frame";
    EXPECT_FLOAT_EQ(inner[1]->getContentSize().width, inner[0]->getContentSize().width);
    EXPECT_FLOAT_EQ(inner[1]->getContentSize().height, inner[0]->getContentSize().height);
    EXPECT_LE(inner[1]->getPositionX() + inner[1]->getContentSize().width, dock->getContentSize().width)
        << "the detail's frame ends inside the window";
}

// Each action of the detail panel is one framed box: its title stands in the
// box beside its button.
TEST_F(DryDockTest, EachActionBoxHoldsItsTitleAndButton)
{
    const int zone = landAtStarport();
    storeShip(2, "Mule", zone);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportDryDock* dock = KVZoneStarportDryDock::create(hub, map);
    ASSERT_NE(dock, nullptr);
    scene->addChild(dock, 30);
    tick(0.2f);
    const std::vector<std::pair<std::string, std::string>> boxes = {{"Upgrade Ship", "btn_customize"},
                                                                    {"Sell Ship", "btn_sell"}};
    for (const auto& [title, button] : boxes) {
        SCOPED_TRACE(title);
        sg::SGLabelBMFont* heading = labelReading(dock->getDetailLayout(), title);
        sg::SGMenuItemSprite* item = dock->actionButton(button);
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(item, nullptr);
        auto* box = dynamic_cast<sg::extension::SGScale9Sprite*>(heading->getParent());
        ASSERT_NE(box, nullptr) << "the title is framed";
        EXPECT_EQ(item->getParent()->getParent(), box) << "with its button";
    }
}

// The sale: refused for the active ship, a "no" changes nothing, a "yes"
// credits the value, deletes the ship with its cargo and craft and commits;
// the last ship sold leaves the empty notice.
TEST_F(DryDockTest, SellingAStoredShip)
{
    const int zone = landAtStarport();
    const int stored = storeShip(2, "Mule", zone);
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount) VALUES (" + std::to_string(stored) + ", 1, 3);");
    exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId) VALUES (0, 1, " +
         std::to_string(stored) + ");");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportDryDock* dock = KVZoneStarportDryDock::create(hub, map);
    ASSERT_NE(dock, nullptr);
    scene->addChild(dock, 30);
    tick(0.2f);
    KVMapShipSprite* figure = dock->selectedShip();
    ASSERT_NE(figure, nullptr);
    const int value = figure->getSalePrice();
    EXPECT_EQ(value, storedship::saleValue(figure->getShipType()->getShipCost(),
                                           figure->getShipSummary()->getInstallValue()));
    EXPECT_GT(value, 0);

    // The active ship is never sold, by the button or by the box.
    figure->getGameShip()->setActive(1);
    press(dock->actionButton("btn_sell"), "the sale's button");
    EXPECT_EQ(dock->lastNotice(), "You cannot sell this ship.");
    EXPECT_EQ(dock->getModalLayer(), nullptr) << "no box is asked for the active ship";
    figure->getGameShip()->setActive(0);
    // The ship made active while its sale box stands: the box's Yes keeps it.
    press(dock->actionButton("btn_sell"), "the sale's button");
    ASSERT_NE(dock->getModalLayer(), nullptr);
    figure->getGameShip()->setActive(1);
    ASSERT_TRUE(pressIcon(dock->getModalLayer(), "btn_yes_normal.png"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(stored) + ";"), 1);
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 100);
    figure->getGameShip()->setActive(0);

    press(dock->actionButton("btn_sell"), "the sale's button");
    ASSERT_NE(dock->getModalLayer(), nullptr);
    ASSERT_TRUE(pressIcon(dock->getModalLayer(), "btn_no_normal.png"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(stored) + ";"), 1) << "no sale";
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 100);

    press(dock->actionButton("btn_sell"), "the sale's button");
    ASSERT_NE(dock->getModalLayer(), nullptr);
    ASSERT_TRUE(pressIcon(dock->getModalLayer(), "btn_yes_normal.png"));
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 100 + value) << "credited and committed";
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(stored) + ";"), 0);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = " + std::to_string(stored) + ";"), 0);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameSmallCraft WHERE gameShipId = " + std::to_string(stored) + ";"), 0);
    EXPECT_EQ(dock->getShipCount(), 0);
    EXPECT_EQ(dock->getSelectedIndex(), -1);
    EXPECT_EQ(dock->getDetailLayout(), nullptr);
    sg::SGNode* empty = dock->getChildByTag(KVZoneStarportDryDock::kEmptyLabelTag);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(hasLabel(dock, "There are no ships in dry dock here."));
    // Centred on the window among the screen's plain children, and read
    // there: nothing of the emptied list or panel stands over it.
    EXPECT_EQ(empty->getZOrder(), 0);
    const sg::SGSize win = dock->getContentSize();
    EXPECT_POINT_EQ(centreOf(empty), sg::SGPoint(win.width / 2, win.height / 2));
    sgtest::DrawnControl seen;
    EXPECT_TRUE(sgtest::findDrawn(empty, "the empty dock's line", &seen));
}

// A dry-dock step the save refuses, pressed where it is drawn, goes no
// further than its press: the game is made again from the save and tells
// its reason, the map flies the save's ship with its money, and the dock
// opened again lists the stored ship as the save holds it and takes presses. Taking command had turned input off
// and made the stored ship active in memory before its last write; the sale
// asks first in a box.
struct DryDockRefusal {
    const char* name;
    const char* trigger;
    const char* action;  // the detail panel's button
    bool confirmed;      // answered yes in the box it opens
};

class DryDockRefusalTest : public DryDockTestAtGameSize, public ::testing::WithParamInterface<DryDockRefusal> {
protected:
    void TearDown() override
    {
        if (!IsSkipped()) {
            exec("DROP TRIGGER IF EXISTS refuse_dock;");
        }
        DryDockTestAtGameSize::TearDown();
    }
};

TEST_P(DryDockRefusalTest, TheRefusedStepIsToldAndUndone)
{
    const DryDockRefusal& c = GetParam();
    const int zone = landAtStarport();
    const int stored = storeShip(7, "Falcon", zone);
    KVZoneStarportDryDock* dock = dockOverHub(zone);
    ASSERT_NE(dock, nullptr);
    lendProfile(dock);
    auto* map = dynamic_cast<KVRegionMapScene*>(dock->getRegionMap());
    ASSERT_NE(map, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };

    exec(std::string("CREATE TEMP TRIGGER refuse_dock ") + c.trigger +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_TRUE(sgtest::pressDrawn(dock->actionButton(c.action), c.action, way));
    tick(0.3f);
    if (c.confirmed) {
        ASSERT_TRUE(sgtest::pressIcon(director->getRunningScene(), "btn_yes_normal.png", way));
        tick(0.3f);
    }
    exec("DROP TRIGGER refuse_dock;");

    const std::string s = std::to_string(stored);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip WHERE _id = " + s + ";"), 1);
    EXPECT_EQ(sql("SELECT active FROM GameShip WHERE _id = " + s + ";"), 0);
    EXPECT_EQ(sql("SELECT active FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 1);
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 100);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again from the save";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "refused") << "the refusal is told";
    ASSERT_NE(again->getShipFigure(), nullptr);
    EXPECT_EQ(again->getShipFigure()->getGameShip()->getId(), ship) << "the map flies the same ship";
    EXPECT_EQ(again->getGameData()->getMoney(), 100);
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    // The dock opened again lists the stored ship as the save holds it and
    // takes presses: the sale's box opens.
    dock = dockOverHub(zone, again);
    ASSERT_NE(dock, nullptr);
    dock->setCoreDb(databases().profile.get());
    dock->setActiveGame(lentProfile);
    ASSERT_EQ(dock->getShipCount(), 1);
    KVMapShipSprite* listed = dock->selectedShip();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->getGameShip()->getId(), stored);
    EXPECT_EQ(listed->getGameShip()->getActive(), 0) << "the dock's ship as the save holds it";
    EXPECT_EQ(listed->getGameShip()->getTileX(), sql("SELECT tileX FROM GameShip WHERE _id = " + s + ";"));
    tick(3.0f);
    ASSERT_TRUE(sgtest::pressDrawn(dock->actionButton("btn_sell"), "the sale's button", way));
    tick(0.3f);
    sgtest::DrawnControl yes;
    EXPECT_TRUE(sgtest::findDrawnIcon(director->getRunningScene(), "btn_yes_normal.png", &yes))
        << "the dock answers a press after the refusal";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DryDockRefusalTest,
    ::testing::Values(DryDockRefusal{"take_command", "BEFORE UPDATE OF tileX ON GameShip", "btn_play", false},
                      DryDockRefusal{"sell", "BEFORE DELETE ON GameShip", "btn_sell", true}),
    [](const ::testing::TestParamInfo<DryDockRefusal>& info) { return std::string(info.param.name); });

// A dock with nothing stored at this zone (a ship lies at another one) opens
// on an empty list with no detail panel; the notice that the dock is empty
// belongs to the sale of its last ship, not to the opening.
TEST_F(DryDockTest, AnEmptyDockOpensOnAnEmptyList)
{
    const int zone = landAtStarport();
    storeShip(8, "Elsewhere", addZone(2, 3, 2, 8));
    KVZoneStarportDryDock* dock = dockPushedOverHub(zone);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->getShipCount(), 0);
    EXPECT_EQ(dock->getSelectedIndex(), -1);
    EXPECT_EQ(dock->getDetailLayout(), nullptr);
    EXPECT_EQ(dock->getChildByTag(KVZoneStarportDryDock::kEmptyLabelTag), nullptr);
    EXPECT_FALSE(hasLabel(dock, "There are no ships in dry dock here."));
    EXPECT_TRUE(hasLabel(dock, "DRY DOCKED SHIPS")) << "the list's window stands";
}

// Opened without a zone (from Ship Status) every stored ship is listed, the
// active ship's place taken by the last row; a waypoint to a ship in this
// quadrant plots the local course, one to a ship without a route says so and
// leaves the course as it was.
TEST_F(DryDockTest, WaypointsFromShipStatus)
{
    const int here = addZone(2, 3, 2, 8);
    exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (4242, 'Far Reach', 4242);");
    exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (9100, 4242, 1, 'Far', 3);");
    exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId) VALUES ('Far Zone', 9100, 3, 2);");
    const int far = sql("SELECT MAX(_id) FROM map.MapZone;");
    // Rows in the order P (active), Q, R: the list reads R, Q.
    exec("UPDATE GameShip SET _id = 9999 WHERE _id = " + std::to_string(ship) + ";");
    exec("UPDATE GameCharacter SET gameShipId = 9999 WHERE gameShipId = " + std::to_string(ship) + ";");
    exec("UPDATE ShipDeckCompartment SET gameShipId = 9999 WHERE gameShipId = " + std::to_string(ship) + ";");
    exec("UPDATE GameShip SET _id = 1 WHERE _id = 9999;");
    exec("UPDATE GameCharacter SET gameShipId = 1 WHERE gameShipId = 9999;");
    exec("UPDATE ShipDeckCompartment SET gameShipId = 1 WHERE gameShipId = 9999;");
    ship = 1;
    storeShip(2, "Near", here);
    storeShip(3, "Lost", far);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The status screens reach it through the maker the starport registers.
    EXPECT_EQ(KVStatusScreens::create(KVStatusScreens::Screen::DryDock, map), nullptr) << "no maker yet";
    KVStatusScreens::setMaker(KVStatusScreens::Screen::DryDock,
                              [](KVRegionMap* m) -> sg::SGNode* { return starportopen::dryDockForStatus(m); });
    auto* dock = dynamic_cast<KVZoneStarportDryDock*>(KVStatusScreens::create(KVStatusScreens::Screen::DryDock, map));
    KVStatusScreens::setMaker(KVStatusScreens::Screen::DryDock, nullptr);
    ASSERT_NE(dock, nullptr);
    scene->addChild(dock, 30);
    tick(0.2f);
    EXPECT_EQ(listedNames(dock), (std::vector<std::string>{"Lost", "Near"}));
    EXPECT_EQ(dock->actionButton("btn_play"), nullptr) << "away from the ship no command";
    EXPECT_EQ(dock->actionButton("btn_sell"), nullptr);
    EXPECT_NE(dock->actionButton("btn_detail"), nullptr);

    exec("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (777, 7);");
    ASSERT_TRUE(sgtest::pressRow(dock->getShipTable(), 0, pressWay()));
    press(dock->actionButton("btn_dd_waypoint"), "btn_dd_waypoint");
    expectFlashed(dock, "No route to the dry docked ship could be found.");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep WHERE quadrantId = 777;"), 1) << "the old course stays";

    ASSERT_TRUE(sgtest::pressRow(dock->getShipTable(), 1, pressWay()));
    press(dock->actionButton("btn_dd_waypoint"), "btn_dd_waypoint");
    expectFlashed(dock, "Waypoint set to local system with dry docked ship.");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep WHERE quadrantId = 777;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep WHERE worldId = 2;"), 1) << "the course ends at the world";
    EXPECT_TRUE(hasLabel(dock->getDetailLayout(), "Waypoint to Ship"));
}

// The readiness rule: a refusal needs strictly fewer places than people, the
// texts come in their order.
TEST(StoredShipRules, ReadinessRefusals)
{
    storedship::Readiness fits;
    fits.crew = 10;
    fits.bunks = 10;
    fits.lifeSupport = 12;
    fits.officers = 3;
    fits.cabins = 4;
    fits.maxOfficers = 3;
    fits.prisoners = 1;
    fits.cells = 1;
    fits.passengers = 2;
    fits.guestCabins = 2;
    struct Case {
        const char* name;
        void (*change)(storedship::Readiness&);
        const char* refusals;
    } cases[] = {
        {"everyone fits", [](storedship::Readiness&) {}, ""},
        {"life support short", [](storedship::Readiness& r) { r.lifeSupport = 9; }, "Ship lacks bunk space for our crew."},
        {"officer cap", [](storedship::Readiness& r) { r.maxOfficers = 2; },
         "Ship lacks officer cabins for our officers. "},
        {"prisoners", [](storedship::Readiness& r) { r.cells = 0; }, "Ship lacks prison cells for our current 'guests'."},
        {"all four",
         [](storedship::Readiness& r) {
             r.bunks = 0;
             r.cabins = 0;
             r.cells = 0;
             r.guestCabins = 1;
         },
         "Ship lacks bunk space for our crew.Ship lacks officer cabins for our officers. Ship lacks prison cells for "
         "our current 'guests'.Ship lacks passenger cabins for our current guests."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storedship::Readiness r = fits;
        c.change(r);
        EXPECT_EQ(storedship::readinessRefusals(r), c.refusals);
    }
}

// The locker exchange: old-group items become the new group's item of their
// type, or nothing when it has none; other gear stays.
TEST(StoredShipRules, LockerGearExchange)
{
    storedship::LockerGear oldLocker;
    oldLocker.weapons = {10, 11, 13};
    oldLocker.typeOfWeapon = {{10, 1}, {11, 2}, {13, 4}};
    oldLocker.armors = {10};
    oldLocker.typeOfArmor = {{10, 1}};
    storedship::LockerGear newLocker;
    newLocker.weaponByType = {{1, 200}, {2, 2}};
    newLocker.armorByType = {{2, 5}};
    struct Case {
        storedship::Gear carried;
        storedship::Gear issued;
    } cases[] = {
        {{10, 11, 0}, {200, 2, 0}},
        {{13, 0, 0}, {0, 0, 0}},
        {{100, 11, 10}, {100, 2, 0}},
        {{0, 0, 99}, {0, 0, 99}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedship::exchangeGear(c.carried, oldLocker, newLocker), c.issued)
            << c.carried.weapon1 << "/" << c.carried.weapon2 << "/" << c.carried.armor;
    }
}

TEST(StoredShipRules, WaypointAndWhereaboutsTexts)
{
    EXPECT_EQ(storedship::waypointReport(-1), "No route to the dry docked ship could be found.");
    EXPECT_EQ(storedship::waypointReport(1), "Waypoint set to local system with dry docked ship.");
    EXPECT_EQ(storedship::waypointReport(2), "1 jump waypoint set to dry docked ship.");
    EXPECT_EQ(storedship::waypointReport(3), "2 jump waypoint set to dry docked ship.");
    const struct {
        int distance;
        int jumps;
    } routes[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {-1, 0}};
    for (const auto& r : routes) {
        EXPECT_EQ(storedship::jumpsAway(r.distance), r.jumps) << r.distance;
    }
    EXPECT_EQ(storedship::whereaboutsText(0, 12), "This ship is stored in dry dock in this quadrant, 12 AU away.");
    EXPECT_EQ(storedship::whereaboutsText(1, 0), "This ship is stored in dry dock 1 jump away.");
    EXPECT_EQ(storedship::whereaboutsText(3, 0), "This ship is stored in dry dock 3 jumps away.");
    EXPECT_EQ(storedship::saleValue(1000, 2000), 1200);
    EXPECT_EQ(storedship::saleValue(1000, 999), 600);
}

}  // namespace
