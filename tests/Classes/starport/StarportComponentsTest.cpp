#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "nodes/SGRGBAProtocol.h"
#include "Classes/zone/LandedZoneFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "sprites/SGSprite.h"
#include "starport/KVStarportOpeners.h"
#include "director/SGDirector.h"
#include "nodes/SGTransitionScene.h"
#include "input/SGTouchDispatcher.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "services/KVZoneHubOpener.h"
#include "zone/KVZoneRules.h"
#include "ui/KVHover.h"
#include "starport/KVZoneStarportComponents.h"
#include "status/KVStatusMain.h"
#include "state/KVMapShipSprite.h"
#include "host/KVZoneDelegate.h"
#include "zone/KVZone.h"

namespace {

class StarportComponentsTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        serve(7, [](KVZone* hub, int) -> sg::SGNode* { return starportopen::componentsForHub(hub, hub->getRegionMap()); });
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "RumorZone;");
    }
    int landAtStarport()
    {
        const int zone = addZone(1, 3, 2, 8, 12, 5);
        exec("UPDATE map.MapZone SET militaryRating = 4 WHERE _id = " + std::to_string(zone) + ";");
        landIn(zone);
        setRep(2, 10);
        return zone;
    }
    // The screen the hub's Upgrade Ship Components pushes, pressed where it
    // is drawn; null when none came up.
    KVZoneStarportComponents* openFromHub(KVZone* hub)
    {
        sg::SGMenuItemSprite* upgrade = nullptr;
        walk(hub != nullptr ? hub->getServicePanelNode() : nullptr, [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* record = item != nullptr ? dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject()) : nullptr;
            if (record != nullptr && record->getServiceCode() == 7 && upgrade == nullptr) {
                upgrade = item;
            }
        });
        if (upgrade == nullptr || !pressDrawn(upgrade, "Upgrade Ship Components")) {
            return nullptr;
        }
        return waitFor<KVZoneStarportComponents>(20);
    }
    // A starport whose yard sells hulls (a rank of 5) with a ship waiting in
    // its dry dock, and its hub in a scene of its own over the map's, as the
    // landing pushes it, with the three screens its plates push; the hub's
    // own officers' box is kept in hubBox. Null when the hub did not come up.
    KVZone* hubWithTheStarportsScreens()
    {
        serve(zoneservice::kNewShip,
              [](KVZone* hub, int) -> sg::SGNode* { return starportopen::newShipForHub(hub, hub->getRegionMap()); });
        serve(zoneservice::kDryDock,
              [](KVZone* hub, int) -> sg::SGNode* { return starportopen::dryDockForHub(hub, hub->getRegionMap()); });
        const int zone = landAtStarport();
        exec("UPDATE CharacterRank SET rank = 5 WHERE factionId = 2;");
        const int stored =
            sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 2, 31, 29, "Moth"); });
        exec("UPDATE GameShip SET active = 0, mapZoneId = " + std::to_string(zone) + " WHERE _id = " +
             std::to_string(stored) + ";");
        sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
        KVRegionMapScene* map = openOwnMap();
        if (map == nullptr) {
            return nullptr;
        }
        // The new-ship list reads the unlocks from the profile, open as in the game.
        map->getCoreDb()->openDatabase();
        if (!KVZoneHubOpener::push(zone, map)) {
            return nullptr;
        }
        tick(0.1f);
        tick(0.5f);
        hubBox = box;
        return dynamic_cast<KVZone*>(topScreen());
    }
    // The hub's plate of a service pushed over it.
    sg::SGMenuItemSprite* plateOf(KVZone* hub, int service)
    {
        sg::SGMenuItemSprite* plate = nullptr;
        walk(hub->getServicePanelNode(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* record = item != nullptr ? dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject()) : nullptr;
            if (record != nullptr && record->getServiceCode() == service && plate == nullptr) {
                plate = item;
            }
        });
        return plate;
    }
    // The button of the hub's bar whose box has the title.
    sg::SGMenuItem* barButton(KVZone* hub, const std::string& title)
    {
        const std::vector<sg::SGMenuItem*> found = items(hub->getHud(), [&](sg::SGMenuItem* item) {
            auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
            return hover != nullptr && hover->getTitle() == title;
        });
        return found.empty() ? nullptr : found.front();
    }

    hudtest::RecordingBarkBox* hubBox = nullptr;

    // A compartment of the ship by its component's type; -1 when none.
    int compartmentOfType(int gameShip, int type)
    {
        return sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = d.shipComponentId "
                   "WHERE d.gameShipId = " + std::to_string(gameShip) + " AND c.componentType = " +
                   std::to_string(type) + " ORDER BY d._id LIMIT 1;");
    }
    static std::vector<std::string> labelsOf(sg::SGNode* root)
    {
        std::vector<std::string> out;
        walk(root, [&](sg::SGNode* n) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(n)) {
                out.push_back(label->getString());
            }
        });
        return out;
    }
    // The grid's button of a compartment.
    static sg::SGMenuItemSprite* cellOf(KVZoneStarportComponents* screen, int compartment)
    {
        sg::SGMenuItemSprite* found = nullptr;
        walk(screen->getGridLayer(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (id != nullptr && id->getValue() == compartment) {
                found = item;
            }
        });
        return found;
    }
    // The range bar under a compartment's button.
    static sg::SGSprite* rangeBarOf(sg::SGMenuItemSprite* item)
    {
        sg::SGNode* menu = item->getParent();
        sg::SGNode* panel = menu != nullptr ? menu->getParent() : nullptr;
        if (panel == nullptr) {
            return nullptr;
        }
        const sg::SGPoint at = menu->getPosition();
        std::vector<sg::SGSprite*> sprites = spritesAt(panel, at.x, at.y - 59);
        return sprites.empty() ? nullptr : sprites.front();
    }
};

// At a starport the hub's Upgrade Ship Components pushes the screen of the
// active ship: the starport's title, the zone's ratings, the prompt, the
// ship's mass, and the crew bars of the present crew; its officers' box is
// told the room the ship's picture takes.
TEST_F(StarportComponentsTest, UpgradeShipComponentsOpensTheActiveShip)
{
    const int zone = landAtStarport();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = openFromHub(hubOver(map, zone));
    ASSERT_NE(screen, nullptr) << "the starport's screen was pushed";
    EXPECT_EQ(screen->getShipSprite(), map->getShipFigure()) << "the active ship's own figure";
    ASSERT_NE(box, nullptr);
    EXPECT_GE(screen->getShipImageHeight(), 350);
    EXPECT_EQ(box->ownerPanelTop, screen->getShipImageHeight()) << "the box knows the picture's room";
    EXPECT_EQ(screen->getTitle(), "PICK COMPONENT TO UPGRADE");
    EXPECT_EQ(screen->getPromptText(), "Pick the component you wish to upgrade from the grid or list");
    sg::SGNode* header = screen->getChildByTag(KVZoneStarportComponents::kZoneHeaderTag);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(hasLabel(header, "12 Economy"));
    EXPECT_TRUE(hasLabel(header, "8 Starport"));
    EXPECT_TRUE(hasLabel(header, "4 Military"));
    auto* mass = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVZoneStarportComponents::kMassLabelTag));
    ASSERT_NE(mass, nullptr);
    const int baseMass = map->getShipFigure()->getShipType()->getBaseMass();
    EXPECT_EQ(std::string(mass->getString()),
              "Ship Mass " + std::to_string(sql("SELECT IFNULL(SUM(c.mass), 0) FROM ShipDeckCompartment d JOIN "
                                                "data.ShipComponent c ON c._id = d.shipComponentId WHERE d.gameShipId = " +
                                                std::to_string(ship) + ";")) +
                  "/" + std::to_string(baseMass));
    EXPECT_EQ(screen->getListRowCount(),
              sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) + ";"));
    EXPECT_EQ(screen->getGridSplit(), 800);
    // The frame stands whole, the component column's inlay too, though no
    // screen before this one loaded the sheet that holds it.
    for (const char* piece : {"ui_table4_body.png", "ui_table4_inner.png", "ui_table5_inner.png"}) {
        EXPECT_NE(sgtest::findNode(screen, [piece](sg::SGNode* n) { return sgtest::showsNineSlice(n, piece); }), nullptr)
            << piece;
    }
    ASSERT_NE(screen->getOrbitButton(), nullptr);
    EXPECT_TRUE(screen->getOrbitButton()->isEnabled()) << "landed, the orbit is one press away";
    pressBack();
    for (int i = 0; i < 10 && dynamic_cast<KVZoneStarportComponents*>(topScreen()) != nullptr; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(dynamic_cast<KVZoneStarportComponents*>(topScreen()), nullptr) << "back pops the screen";
}

// Each of the starport's screens pushed over the hub goes back to it through
// its drawn back arrow, and the hub then answers its own drawn controls: its
// plate opens the screen anew.
TEST_F(StarportComponentsTest, HubAnswersAfterEachStarportScreenGoesBack)
{
    KVZone* hub = hubWithTheStarportsScreens();
    ASSERT_NE(hub, nullptr);
    sg::SGScene* hubScene = director->getRunningScene();
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    // Presses the hub's plate and waits for the screen's own scene.
    const auto pushedBy = [&](int service, const char* name) -> sg::SGNode* {
        sg::SGMenuItemSprite* plate = plateOf(hub, service);
        if (plate == nullptr) {
            ADD_FAILURE() << "no plate for " << name;
            return nullptr;
        }
        EXPECT_TRUE(sgtest::pressDrawn(plate, name, way));
        for (int i = 0; i < 20 && director->getRunningScene() == hubScene; ++i) {
            tick(0.1f);
        }
        // The fade over, the screen's own scene runs.
        tick(0.5f);
        return director->getRunningScene() != hubScene ? director->getRunningScene() : nullptr;
    };
    const struct {
        int service;
        const char* name;
    } cases[] = {
        {zoneservice::kUpgradeShip, "Upgrade Ship"},
        {zoneservice::kNewShip, "New Ship"},
        {zoneservice::kDryDock, "Dry Dock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* pushed = pushedBy(c.service, c.name);
        ASSERT_NE(pushed, nullptr) << "the plate pushes its screen";
        ASSERT_TRUE(sgtest::pressIcon(pushed, "btn_main_back_normal.png", way));
        for (int i = 0; i < 20 && director->getRunningScene() != hubScene; ++i) {
            tick(0.1f);
        }
        ASSERT_EQ(director->getRunningScene(), hubScene) << "back shows the hub again";
        tick(0.5f);
        EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "the hub takes touches again";
        sg::SGNode* again = pushedBy(c.service, c.name);
        ASSERT_NE(again, nullptr) << "the hub's plate answers after the round trip";
        ASSERT_TRUE(sgtest::pressIcon(again, "btn_main_back_normal.png", way));
        for (int i = 0; i < 20 && director->getRunningScene() != hubScene; ++i) {
            tick(0.1f);
        }
        ASSERT_EQ(director->getRunningScene(), hubScene);
        tick(0.5f);
    }
}

// A plate of the hub pressed where it is drawn pushes its screen through a
// fade: a click on the hub's bar queued behind the plate's, or made while
// the fade runs, reaches nothing (neither the officers' advice nor a list
// opens over the hub); once the screen stands it answers, and back on the
// hub the bar answers again.
TEST_F(StarportComponentsTest, NoClickReachesTheHubWhileAPushedScreenFadesIn)
{
    KVZone* hub = hubWithTheStarportsScreens();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hubBox, nullptr);
    sg::SGScene* hubScene = director->getRunningScene();
    const unsigned int stacked = director->getSceneStackCount();
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    // Where the bar draws two of its buttons, found before any press.
    sgtest::DrawnControl consult;
    sgtest::DrawnControl politics;
    ASSERT_TRUE(sgtest::findDrawn(barButton(hub, "Consult Officers"), "Consult Officers", &consult));
    ASSERT_TRUE(sgtest::findDrawn(barButton(hub, "Faction Politics"), "Faction Politics", &politics));
    const struct {
        int service;
        const char* name;
    } plates[] = {
        {zoneservice::kUpgradeShip, "Upgrade Ship"},
        {zoneservice::kNewShip, "New Ship"},
        {zoneservice::kDryDock, "Dry Dock"},
    };
    // Frames of 1/60 s between the plate's press and the click on the bar.
    for (const int framesBefore : {0, 3, 8}) {
        for (const auto& plate : plates) {
            SCOPED_TRACE(std::string(plate.name) + ", " + std::to_string(framesBefore) + " frames in");
            ASSERT_TRUE(sgtest::pressDrawn(plateOf(hub, plate.service), plate.name, way));
            for (int i = 0; i < framesBefore; ++i) {
                frame();
            }
            clickAt(consult.point);
            clickAt(politics.point);
            for (int i = 0; i < 20 && dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) == nullptr &&
                            director->getRunningScene() == hubScene;
                 ++i) {
                frame();
            }
            for (int i = 0; i < 40 && dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr;
                 ++i) {
                frame();
            }
            EXPECT_TRUE(hubBox->contexts.empty()) << "the officers were consulted through the fade";
            EXPECT_FALSE(hub->isOverlayOpen()) << "a list or the advice opened over the hub";
            EXPECT_EQ(director->getSceneStackCount(), stacked + 1) << "the screen alone was pushed";
            sg::SGScene* pushed = director->getRunningScene();
            ASSERT_NE(pushed, hubScene) << "the plate pushes its screen";
            ASSERT_TRUE(sgtest::pressIcon(pushed, "btn_main_back_normal.png", way)) << "the screen answers";
            for (int i = 0; i < 20 && director->getRunningScene() != hubScene; ++i) {
                tick(0.1f);
            }
            ASSERT_EQ(director->getRunningScene(), hubScene);
            tick(0.5f);
        }
    }
    ASSERT_TRUE(sgtest::pressDrawn(barButton(hub, "Consult Officers"), "Consult Officers", way));
    EXPECT_EQ(hubBox->contexts.size(), 1u) << "the bar answers on the hub";
}

// The three ships the screen shows: the active one, a dry-docked one rebuilt
// from the save into a figure of its own, and a ship offered for sale whose
// mass comes from its own compartments.
TEST_F(StarportComponentsTest, ActiveDryDockedAndPreviewShips)
{
    const int zone = landAtStarport();
    const int dock = sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 2, 31, 29, "Moth"); });
    exec("UPDATE GameShip SET active = 0, mapZoneId = " + std::to_string(zone) + " WHERE _id = " + std::to_string(dock) +
         ";");
    sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVMapShipSprite* active = map->getShipFigure();
    ASSERT_NE(active, nullptr);
    KVEGameCharacterModel* captain = active->getCaptain();

    // The dry-docked ship's row, as the dry dock hands it over.
    KVMapShipSprite* docked = KVMapShipSprite::create();
    docked->setGameShip(gamedb::readGameShip(*databases().save, dock));
    // The preview: a type and two compartments, no rows behind it.
    KVMapShipSprite* preview = KVMapShipSprite::create();
    KVEGameShipModel* offered = KVEGameShipModel::create();
    offered->setId(99999);
    offered->setDisplayName("Offer");
    preview->setGameShip(offered);
    preview->setShipType(databases().data->readShipType(2));
    preview->setShipSummary(databases().data->readShipTypeSummary(2));
    sg::SGArray* some = sg::SGArray::create();
    sg::SGArray* dockRows = gamedb::readShipDeckCompartments(*databases().save, dock);
    ASSERT_GE(dockRows->count(), 2u);
    some->addObject(dockRows->objectAtIndex(0));
    some->addObject(dockRows->objectAtIndex(1));
    preview->setCompartments(some);
    preview->setNewShipPreview(true);
    const int previewMass = static_cast<KVEShipDeckCompartmentModel*>(some->objectAtIndex(0))->getMass() +
                            static_cast<KVEShipDeckCompartmentModel*>(some->objectAtIndex(1))->getMass();

    const auto massOf = [&](int id) {
        return sql("SELECT IFNULL(SUM(c.mass), 0) FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                   "d.shipComponentId WHERE d.gameShipId = " + std::to_string(id) + ";");
    };
    struct Case {
        const char* name;
        KVMapShipSprite* given;
        bool ownFigure;
        int shipId;
        const char* prompt;
        int mass;
        int rows;
    } cases[] = {
        {"active", active, false, ship, "These statistics are as if your crew launched this dry docked ship",
         massOf(ship), sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) + ";")},
        {"dry-docked", docked, true, dock, "These statistics are as if your crew launched this dry docked ship",
         massOf(dock), sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(dock) + ";")},
        {"preview", preview, false, 99999, "These statistics are as if you purchased and launched this new ship",
         previewMass, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, k.given);
        ASSERT_NE(screen, nullptr);
        screen->retain();
        EXPECT_EQ(screen->getTitle(), "SHIP AND COMPONENT DETAIL");
        EXPECT_EQ(screen->getPromptText(), k.prompt);
        EXPECT_EQ(screen->getChildByTag(KVZoneStarportComponents::kZoneHeaderTag), nullptr);
        KVMapShipSprite* shown = screen->getShipSprite();
        EXPECT_EQ(shown != k.given, k.ownFigure);
        EXPECT_EQ(shown->getGameShip()->getId(), k.shipId);
        EXPECT_EQ(shown->getCaptain(), captain) << "the present captain stands in";
        auto* mass = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVZoneStarportComponents::kMassLabelTag));
        ASSERT_NE(mass, nullptr);
        EXPECT_EQ(std::string(mass->getString()),
                  "Ship Mass " + std::to_string(k.mass) + "/" + std::to_string(shown->getShipType()->getBaseMass()));
        EXPECT_EQ(screen->getListRowCount(), k.rows);
        if (k.ownFigure) {
            KVEShipTypeModel* type = shown->getShipType();
            EXPECT_EQ(shown->getSalePrice(),
                      KVZoneStarportComponents::saleValue(type->getShipCost(), shown->getShipSummary()->getInstallValue()));
        }
        const int officers = sql("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId <= 2 AND gameShipId = " +
                                 std::to_string(ship) + ";");
        bool officerBar = false;
        for (const std::string& text : labelsOf(screen->getStatsLayer())) {
            officerBar = officerBar || text.rfind("Officers (" + std::to_string(officers) + "/", 0) == 0;
        }
        EXPECT_TRUE(officerBar) << "the officers aboard the active ship";
        screen->release();
        EXPECT_EQ(active->getCaptain(), captain) << "the active ship keeps its captain";
    }
    EXPECT_EQ(KVZoneStarportComponents::saleValue(1000, 2000), 1200);
    EXPECT_EQ(KVZoneStarportComponents::saleValue(1001, 10), 600);
}

// The grid's marks: damage up to 60 keeps a component working under its
// overlay, 61 dims it and drops it from the working count; a locked type and
// the bridge carry the lock; a craft bay shows whether a craft is docked;
// a weapon shows its range in pips; a change of the compartments rebuilds it.
TEST_F(StarportComponentsTest, GridMarksAndRebuild)
{
    const int zone = landAtStarport();
    const int cargo = compartmentOfType(ship, 2);
    const int weapon = compartmentOfType(ship, 4);
    const int bridge = compartmentOfType(ship, 1);
    const int quarters = compartmentOfType(ship, 5);
    ASSERT_GT(cargo, 0);
    ASSERT_GT(weapon, 0);
    ASSERT_GT(bridge, 0);
    ASSERT_GT(quarters, 0);
    exec("UPDATE ShipDeckCompartment SET componentDamage = 60, typeLocked = 1 WHERE _id = " + std::to_string(cargo) + ";");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 61 WHERE _id = " + std::to_string(weapon) + ";");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 0, typeLocked = 0 WHERE _id IN (" + std::to_string(bridge) +
         ", " + std::to_string(quarters) + ");");
    exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
         "VALUES (" + std::to_string(ship) + ", 99, 7, 0, 0);");
    const int bay = sql("SELECT MAX(_id) FROM ShipDeckCompartment;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(hub, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 20);

    struct Mark {
        const char* name;
        int compartment;
        bool dimmed, lock, overlay;
    } marks[] = {
        {"cargo at 60", cargo, false, true, true},
        {"weapon at 61", weapon, true, false, true},
        {"bridge", bridge, false, true, false},
        {"quarters", quarters, false, false, false},
        {"empty bay", bay, false, false, false},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.name);
        sg::SGMenuItemSprite* item = cellOf(screen, m.compartment);
        ASSERT_NE(item, nullptr);
        auto* picture = dynamic_cast<sg::SGSprite*>(item->getNormalImage());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getOpacity(), m.dimmed ? 128 : 255);
        EXPECT_EQ(picture->getChildByTag(KVZoneStarportComponents::kLockTag) != nullptr, m.lock);
        bool overlay = false;
        walk(picture, [&](sg::SGNode* n) {
            auto* s = dynamic_cast<sg::SGSprite*>(n);
            overlay = overlay || (s != nullptr && s != picture &&
                                  !frameOf(s, {"ship_comp_damage_overlay.png"}).empty());
        });
        EXPECT_EQ(overlay, m.overlay);
    }
    // The weapon's pips by its range.
    auto* item = cellOf(screen, weapon);
    sg::SGSprite* bar = rangeBarOf(item);
    ASSERT_NE(bar, nullptr);
    const int range = sql("SELECT w.range FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                          "d.shipComponentId JOIN data.ShipWeapon w ON w._id = c.shipWeaponId WHERE d._id = " +
                          std::to_string(weapon) + ";");
    ASSERT_GE(range, 1);
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        auto* pip = dynamic_cast<sg::SGSprite*>(bar->getChildByTag(KVZoneStarportComponents::kPipTagBase + step));
        ASSERT_NE(pip, nullptr);
        const std::string expected = step == range ? "ui_combat_rangefinder_ship_red.png"
                                     : (step >= std::max(range - 1, 1) && step <= std::min(range + 1, 5))
                                         ? "ui_combat_rangefinder_ship_orange.png"
                                         : "ui_combat_rangefinder_ship_gray.png";
        EXPECT_EQ(frameOf(pip, {expected}), expected);
    }
    const std::vector<std::string> texts = labelsOf(screen->getGridLayer());
    const int weaponSize = sql("SELECT c.componentSize FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id "
                               "= d.shipComponentId WHERE d._id = " + std::to_string(weapon) + ";");
    const char* sizes[4] = {"", "SMALL", "MEDIUM", "LARGE"};
    const int total = sql("SELECT COUNT(*) FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                          "d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) + " AND c.componentSize = " +
                          std::to_string(weaponSize) + ";");
    const std::string count = std::string(sizes[weaponSize]) + " Components: " + std::to_string(total - 1) + "/" +
                              std::to_string(total);
    EXPECT_NE(std::find(texts.begin(), texts.end(), count), texts.end()) << count;

    // A craft docked in the bay shows once the screen hears of the change.
    sg::SGMenuItemSprite* bayItem = cellOf(screen, bay);
    ASSERT_NE(bayItem, nullptr);
    const auto bayIcon = [&](sg::SGMenuItemSprite* it) {
        std::string found;
        walk(it->getNormalImage(), [&](sg::SGNode* n) {
            if (auto* s = dynamic_cast<sg::SGSprite*>(n)) {
                const std::string f =
                    frameOf(s, {"icon_prop_smallcraft_filled.png", "icon_prop_smallcraft_empty.png"});
                if (!f.empty()) {
                    found = f;
                }
            }
        });
        return found;
    };
    EXPECT_EQ(bayIcon(bayItem), "icon_prop_smallcraft_empty.png");
    exec("INSERT INTO GameSmallCraft (gameShipId, shipCompartmentId, smallCraftTypeId) VALUES (" + std::to_string(ship) + ", " +
         std::to_string(bay) + ", 1);");
    screen->deckComponentsChanged();
    EXPECT_TRUE(screen->isStatsDirty());
    EXPECT_EQ(bayIcon(cellOf(screen, bay)), "icon_prop_smallcraft_filled.png");

    // Picking a component keeps it for the screens that act on it.
    ASSERT_NE(cellOf(screen, cargo), nullptr);
    ASSERT_TRUE(pressDrawn(cellOf(screen, cargo), "the cargo hold's cell"));
    EXPECT_EQ(screen->getPickedCompartmentId(), cargo);
}

// The prompt's arrow: at a starport it stands right of the prompt turned to
// the grid and bobs sideways, up to six points away and back; elsewhere it
// stands left of the notice, turned down at the statistics, and bobs up.
TEST_F(StarportComponentsTest, PromptArrowBobsTowardsWhatItShows)
{
    const int zone = landAtStarport();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    struct Case {
        const char* name;
        bool atStarport;
        float rotation;
        bool flipped;
        sg::SGPoint away;
    } cases[] = {
        {"at the starport", true, 90.0f, false, sg::SGPoint(-6, 0)},
        {"away", false, 0.0f, true, sg::SGPoint(0, 6)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KVZoneStarportComponents* screen =
            KVZoneStarportComponents::create(k.atStarport ? hub : nullptr, map, map->getShipFigure());
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen, 20);
        auto* arrow = dynamic_cast<sg::SGSprite*>(screen->getChildByTag(KVZoneStarportComponents::kPromptArrowTag));
        ASSERT_NE(arrow, nullptr);
        auto* prompt =
            dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVZoneStarportComponents::kPromptTag));
        ASSERT_NE(prompt, nullptr);
        const float top = screen->getContentSize().height - 100;
        const sg::SGPoint start = arrow->getPosition();
        EXPECT_FLOAT_EQ(arrow->getRotation(), k.rotation);
        EXPECT_EQ(arrow->isFlipY(), k.flipped);
        EXPECT_FLOAT_EQ(start.y, top);
        const float left = prompt->boundingBox().origin.x;
        const float right = left + prompt->boundingBox().size.width;
        if (k.atStarport) {
            EXPECT_FLOAT_EQ(start.x, screen->getGridOrigin().x - 60);
            EXPECT_FLOAT_EQ(start.x - right, 20.0f) << "beside the prompt's right end";
        } else {
            EXPECT_FLOAT_EQ(left - start.x, 20.0f) << "beside the notice's left end";
        }
        // Two whole bobs: the arrow leaves its place only along its line,
        // at most six points, and comes back to it.
        float farthest = 0;
        float across = 0;
        for (int i = 0; i < 250; ++i) {
            frame();
            const sg::SGPoint now = arrow->getPosition();
            const float along = k.away.x != 0 ? (now.x - start.x) / k.away.x * 6 : (now.y - start.y) / k.away.y * 6;
            farthest = std::max(farthest, along);
            across = std::max(across, std::abs(k.away.x != 0 ? now.y - start.y : now.x - start.x));
            EXPECT_GE(along, -0.01f);
        }
        EXPECT_NEAR(farthest, 6.0f, 0.3f);
        EXPECT_FLOAT_EQ(across, 0.0f);
        screen->removeFromParentAndCleanup(true);
    }
}


// The prompt's header row blinks in four times and stays out; each fade is
// eased in, so it is more than half lit halfway through its first fade.
TEST_F(StarportComponentsTest, PromptRowBlinksFourTimesEasedIn)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 20);
    auto* row = dynamic_cast<sg::SGRGBAProtocol*>(screen->getChildByTag(KVZoneStarportComponents::kPromptRowTag));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getOpacity(), 0);
    int lit = 0;
    int blinks = 0;
    bool shown = false;
    for (int i = 0; i < 180; ++i) {  // three seconds
        frame();
        const int now = row->getOpacity();
        if (i == 8) {
            lit = now;  // 0.15 s: halfway through the first fade in
        }
        if (!shown && now >= 128) {
            ++blinks;
        }
        shown = now >= 128;
    }
    EXPECT_GT(lit, 170) << "eased in, not 128 as a plain fade";
    EXPECT_EQ(blinks, 4);
    EXPECT_EQ(row->getOpacity(), 0) << "it ends faded out";
}

// A status refresh marks the statistics and the HUD's status line for a
// redraw, and shows the HUD's Current Missions entry exactly while missions
// or quests stand.
TEST_F(StarportComponentsTest, RefreshStatusMarksTheHudAndItsMissionsEntry)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 20);
    KVRegionMapHudEverywhere* hud = screen->getHud();
    ASSERT_NE(hud, nullptr);
    hud->buildMenuPanel(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true, screen, {});
    sg::SGNode* missions = hud->getMissionsHighlight();
    ASSERT_NE(missions, nullptr);
    exec("DELETE FROM QuestState WHERE stateType IN (SELECT preState FROM data.QuestLog2);");
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission;"), 0);

    hud->setCaptainHealthDirty(false);
    hud->setHullDirty(false);
    hud->setFuelDirty(false);
    screen->setStatsDirty(false);
    screen->refreshStatus();
    EXPECT_TRUE(screen->isStatsDirty());
    EXPECT_TRUE(hud->isCaptainHealthDirty());
    EXPECT_TRUE(hud->isHullDirty());
    EXPECT_TRUE(hud->isFuelDirty());

    struct Case {
        const char* name;
        const char* change;
        bool shown;
    } cases[] = {
        {"no work on the books", "", false},
        {"a current mission", "INSERT INTO GameMission (_id, acceptState) VALUES (8100, 0);", true},
        {"the mission no longer current", "UPDATE GameMission SET acceptState = 1;", false},
        {"a quest under way",
         "INSERT INTO QuestState (stateType, gameTurn) SELECT preState, 1 FROM data.QuestLog2 LIMIT 1;", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (*k.change != 0) {
            exec(k.change);
        }
        screen->refreshStatus();
        EXPECT_EQ(missions->isVisible(), k.shown);
    }
}

// The list of the components: a window over the component column whose
// rows are the full rows of the installed components, in the screen's
// order; the wheel pages it by 190 points, only while it shows.
TEST_F(StarportComponentsTest, ComponentListWindowAndItsWheel)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 20);
    tick(0.2f);
    EXPECT_TRUE(hasLabel(screen, "SHIP AND COMPONENT DETAIL")) << "the window's title";
    sg::extension::SGTableView* list = screen->getListWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(screen->getListRowCount(), 3);
    EXPECT_EQ(screen->cellSizeForTable(list).width, 800);
    EXPECT_EQ(screen->cellSizeForTable(list).height, 224);
    EXPECT_FLOAT_EQ(list->getPosition().x, screen->getGridOrigin().x + 6);
    EXPECT_FLOAT_EQ(list->getViewSize().height + list->getPosition().y,
                    screen->getPanelSize().height + 33) << "up to the column's top";

    const float gridOffset = list->getContentOffset().y;
    wheelDown();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, gridOffset) << "the wheel leaves the hidden list alone";
    ASSERT_TRUE(pressDrawn(screen->getViewToggleItem(), "the list and grid toggle"));
    ASSERT_TRUE(list->isVisible());
    for (int i = 0; i < screen->getListRowCount(); ++i) {
        SCOPED_TRACE(i);
        sg::extension::SGTableViewCell* cell = list->cellAtIndex(static_cast<unsigned>(i));
        if (cell == nullptr) {
            continue;  // below the view
        }
        auto* c = static_cast<KVEShipDeckCompartmentModel*>(screen->getComponents()->objectAtIndex(i));
        EXPECT_FLOAT_EQ(cell->getContentSize().width, 800) << "the full row, not the compact one";
        bool titled = false;
        walk(cell, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            titled = titled || (label != nullptr && std::string(label->getString()).find(c->getComponentName()) !=
                                                        std::string::npos);
        });
        EXPECT_TRUE(titled) << c->getComponentName();
    }
    const float top = list->getContentOffset().y;
    wheelDown();
    const float paged = list->getContentOffset().y;
    EXPECT_FLOAT_EQ(paged, std::min(top + 190, 0.0f));
    wheelUp();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top);
    wheelUp();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top) << "no further than the first row";
}

// Each size's mass line stands at x 650, clear of its count line by a gap:
// the title face is narrow enough for the widest count.
TEST_F(StarportComponentsTest, GridSummaryLinesKeepClear)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, map, map->getShipFigure());
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 20);
    std::vector<sg::SGLabelBMFont*> counts;
    std::vector<sg::SGLabelBMFont*> masses;
    walk(screen->getGridLayer(), [&](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        const std::string text = label != nullptr ? label->getString() : "";
        if (text.find(" Components: ") != std::string::npos) {
            counts.push_back(label);
        } else if (text.rfind("Total Mass: ", 0) == 0) {
            masses.push_back(label);
        }
    });
    ASSERT_EQ(counts.size(), 3u);
    ASSERT_EQ(masses.size(), 3u);
    for (sg::SGLabelBMFont* count : counts) {
        SCOPED_TRACE(count->getString());
        const sg::SGRect c = count->boundingBox();
        bool paired = false;
        for (sg::SGLabelBMFont* mass : masses) {
            const sg::SGRect m = mass->boundingBox();
            if (std::abs(m.origin.y - c.origin.y) > 10) {
                continue;
            }
            paired = true;
            EXPECT_GE(m.origin.x, c.origin.x + c.size.width + 12) << "a gap between the count and the mass";
            EXPECT_FLOAT_EQ(m.origin.x, 650.0f);
            EXPECT_FLOAT_EQ(count->getScale(), 1.0f);
        }
        EXPECT_TRUE(paired);
    }
}

// At the size the game's layout is drawn for, the statistics stand at their
// own size centred in the statistics column, every piece inside the
// column's frame, and the prompt and its arrow too.
class StarportComponentsTestAtFullSize : public StarportComponentsTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1920.0f, 1080.0f); }
};

TEST_F(StarportComponentsTestAtFullSize, StatisticsAndPromptStayInsideTheirColumn)
{
    const int zone = landAtStarport();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    for (KVZoneDelegate* opener : {static_cast<KVZoneDelegate*>(hub), static_cast<KVZoneDelegate*>(nullptr)}) {
        SCOPED_TRACE(opener != nullptr ? "at the starport" : "away");
        KVZoneStarportComponents* screen = KVZoneStarportComponents::create(opener, map, map->getShipFigure());
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen, 20);
        sg::SGNode* stats = screen->getStatsLayer();
        EXPECT_FLOAT_EQ(stats->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(stats->getPositionX(),
                        screen->getStatsOrigin().x + static_cast<int>(screen->getStatsSize().width) / 2 - 465);
        EXPECT_FLOAT_EQ(stats->getPositionY(),
                        screen->getStatsOrigin().y + static_cast<int>(screen->getStatsSize().height) / 2 - 400);
        // The column's frame.
        const float left = 24;
        const float right = 24 + static_cast<float>(screen->getGridSplit());
        const float bottom = 96;
        const float top = 96 + screen->getPanelSize().height - 56;
        const auto inside = [&](sg::SGNode* node, const char* what) {
            const sg::SGRect box = node->boundingBox();
            const sg::SGPoint lo = node->getParent()->convertToWorldSpace(box.origin);
            const sg::SGPoint hi =
                node->getParent()->convertToWorldSpace(sg::SGPoint(box.origin.x + box.size.width, box.origin.y + box.size.height));
            EXPECT_GE(lo.x, left) << what;
            EXPECT_LE(hi.x, right) << what;
            EXPECT_GE(lo.y, bottom) << what;
            EXPECT_LE(hi.y, top) << what;
        };
        sg::SGArray* children = screen->getStatsLayer()->getChildren();
        ASSERT_NE(children, nullptr);
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            if (dynamic_cast<sg::SGSprite*>(child) != nullptr || dynamic_cast<sg::SGLabelBMFont*>(child) != nullptr ||
                dynamic_cast<sg::extension::SGScale9Sprite*>(child) != nullptr) {
                const std::string what = "statistics piece " + std::to_string(child->getTag());
                inside(child, what.c_str());
            }
        }
        sg::SGNode* prompt = screen->getChildByTag(KVZoneStarportComponents::kPromptTag);
        ASSERT_NE(prompt, nullptr);
        inside(prompt, "the prompt");
        EXPECT_FLOAT_EQ(prompt->getScale(), 1.0f);
        sg::SGNode* arrow = screen->getChildByTag(KVZoneStarportComponents::kPromptArrowTag);
        ASSERT_NE(arrow, nullptr);
        inside(arrow, "the prompt's arrow");
        screen->removeFromParentAndCleanup(true);
    }
}

// At the design size of a window of 1280 x 720 or 1600 x 900, the ship's
// name the player gave, as long as a rename takes, of the widest letters in
// one word or two, or of everyday letters, stands centred over the ship's
// picture and within its breadth.
class StarportComponentsTestAtGameSize : public sgtest::AtDesignSize<StarportComponentsTest> {};

TEST_F(StarportComponentsTestAtGameSize, ALongShipNameStandsOverItsPicture)
{
    const int zone = landAtStarport();
    for (const std::string& name : sgtest::kLongNames) {
        SCOPED_TRACE(name);
        exec("UPDATE GameShip SET displayName = '" + name + "' WHERE _id = " + std::to_string(ship) + ";");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZoneStarportComponents* screen = openFromHub(hubOver(map, zone));
        ASSERT_NE(screen, nullptr);
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(
            screen->getStatsLayer()->getChildByTag(KVZoneStarportComponents::kNameTag));
        sg::SGNode* picture = screen->getStatsLayer()->getChildByTag(KVZoneStarportComponents::kPictureTag);
        ASSERT_TRUE(label != nullptr && picture != nullptr);
        EXPECT_EQ(std::string(label->getString()), name);
        const sg::SGRect ink = sgtest::glyphInk(label);
        const sg::SGRect under = sgtest::nodeWorldBox(picture);
        EXPECT_GE(ink.getMinX(), under.getMinX()) << label->getFntFile();
        EXPECT_LE(ink.getMaxX(), under.getMaxX()) << label->getFntFile();
        EXPECT_NEAR(sgtest::nodeWorldBox(label).getMidX(), under.getMidX(), 1.0f) << "centred over the picture";
        director->popToRootScene();
        tick(0.5f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A name the player gives the ship on Ship Status, opened from the screen's
// own Ship Status button, stands over the picture once Back returns to the
// screen, in the face it takes there.
TEST_F(StarportComponentsTestAtGameSize, ANameGivenOnShipStatusStandsOverThePictureOnTheWayBack)
{
    // Ship Status, as the game registers it, for this case alone.
    struct ShipStatusMade {
        ShipStatusMade() { KVStatusMain::registerMaker(); }
        ~ShipStatusMade()
        {
            KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
            KVStatusScreens::setMaker(KVStatusScreens::Screen::SmallCraftStatus, nullptr);
        }
    } made;
    const int zone = landAtStarport();
    const std::string name = sgtest::kLongNames[0];
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZoneStarportComponents* screen = openFromHub(hubOver(map, zone));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(sgtest::pressMatching(screen, "Ship Status",
                                      sgtest::itemWithIcon("btn_main_status_normal.png")));
    KVStatusMain* status = waitFor<KVStatusMain>();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    sg::SGNode* rename = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
    ASSERT_TRUE(rename != nullptr && rename->getChildrenCount() == 1);
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "the ship's name field"));
    for (int i = 0; i < 30; ++i) {
        typeKey(8);
    }
    typeText(name);
    typeKey(KVStatusMain::kEnterKey);
    ASSERT_EQ(map->getShipFigure()->getGameShip()->getDisplayName(), name);
    ASSERT_TRUE(sgtest::pressMatching(status, "Back", sgtest::itemWithIcon("btn_main_back_normal.png")));
    ASSERT_EQ(waitFor<KVZoneStarportComponents>(), screen);
    auto* label =
        dynamic_cast<sg::SGLabelBMFont*>(screen->getStatsLayer()->getChildByTag(KVZoneStarportComponents::kNameTag));
    sg::SGNode* picture = screen->getStatsLayer()->getChildByTag(KVZoneStarportComponents::kPictureTag);
    ASSERT_TRUE(label != nullptr && picture != nullptr);
    EXPECT_EQ(std::string(label->getString()), name);
    const sg::SGRect ink = sgtest::glyphInk(label);
    EXPECT_GE(ink.getMinX(), sgtest::nodeWorldBox(picture).getMinX()) << label->getFntFile();
    EXPECT_LE(ink.getMaxX(), sgtest::nodeWorldBox(picture).getMaxX()) << label->getFntFile();
}

}  // namespace
