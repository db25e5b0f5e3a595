#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/HudHeaderReading.h"
#include "Classes/status/StatusScreenFixture.h"
#include "app/AppDelegate.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "hud/KVHudBarRules.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "input/SGIMEDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEJobModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "platform/SGKeyMap.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusCraftCrewSelect.h"
#include "story/advice/KVBarkBox.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGReleaseRefusal.h"
#include "support/SGShownText.h"

namespace {

using statustest::StandIn;

class StatusMainTest : public statustest::StatusScreenTest {};

// The game's own window, where the tabs under the panel stand clear of the
// HUD's trays.
class StatusMainWideTest : public StatusMainTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
};


// The officers' mark on Consult goes once the captain consults them, and a
// Consult without the mark leaves it off.
TEST_F(StatusMainTest, ConsultClearsTheOfficersMark)
{
    addCrew("Ola", 2);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    KVRegionMapHudEverywhere* hud = status->getHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->getConsultMarker(), nullptr);
    EXPECT_FALSE(hud->getConsultMarker()->isVisible()) << "no word yet";
    hud->setConsultMarker(true);
    EXPECT_TRUE(hud->getConsultMarker()->isVisible());
    ASSERT_TRUE(sgtest::pressMatching(status, "Consult Officers",
                                      sgtest::itemWithIcon("ui_hud_permabtn_consult_normal.png"), pressWay()));
    EXPECT_FALSE(hud->hasConsultMarker());
    EXPECT_FALSE(hud->getConsultMarker()->isVisible());
    ASSERT_TRUE(sgtest::pressMatching(status, "Consult Officers",
                                      sgtest::itemWithIcon("ui_hud_permabtn_consult_normal.png"), pressWay()));
    EXPECT_FALSE(hud->hasConsultMarker()) << "consulting again sets no mark";
}

// Consulting the officers answers only their own mark: the Crew Manifest's
// mark for a crew member ready to level stays until the crew is seen to.
TEST_F(StatusMainTest, ConsultLeavesTheCrewManifestsMark)
{
    addCrew("Ola", 2);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    map->getShipFigure()->setLevelReadyCount(1);
    status->refreshShipStatus();
    status->onEnter();
    sg::SGNode* crewMark = status->getHud()->getCrewHighlight();
    ASSERT_NE(crewMark, nullptr);
    ASSERT_TRUE(crewMark->isVisible());
    ASSERT_TRUE(pressIcon(status, "ui_hud_permabtn_consult_normal.png"));
    tick(0.2f);
    EXPECT_TRUE(crewMark->isVisible());
}

// The status key on the map pushes the Ship Status scene over it: the HUD
// titled Ship Status, the ship's name, the crew and skill bars and the hull
// limits of its type; back returns to the map, which learns the scene left.
TEST_F(StatusMainTest, TheStatusKeyOpensTheShipAndBackReturns)
{
    addCrew("Ola", 2);
    addCrew("Bram", 3);
    addCrew("Cid", 3);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    EXPECT_TRUE(map->statusScreenOpen);
    EXPECT_EQ(labelText(status->getHud(), KVRegionMapHudEverywhere::kHeaderTitleTag), "Ship Status");
    sg::SGLayer* panel = status->getPanelLayer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(labelText(panel, KVStatusMain::kNameLabelTag), "Kestrel");
    KVEShipTypeModel* type = map->getShipFigure()->getShipType();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(labelText(panel, KVStatusMain::kHullOfficerTag),
              "Hull Max Officers: " + std::to_string(type->getMaxOfficer()));
    EXPECT_EQ(labelText(panel, KVStatusMain::kHullCrewTag),
              "Hull Max Crew: " + std::to_string(type->getMaxLifeSupport()));
    for (int tag : {20000, 21000, 22000, 23000, 24000, 25000, 26000, 7154, 7155, 7156, 7157, 7158, 7159, 7160 + 1,
                    7162}) {
        EXPECT_NE(findByTag(panel, tag), nullptr) << tag;
    }
    EXPECT_NE(findByTag(panel, KVStatusMain::kRenameMenuTag), nullptr);
    EXPECT_NE(status->getMainLayer(), nullptr);
    EXPECT_GE(status->getShipImageExtent(), 350);
    EXPECT_EQ(status->getPanelBuildCount(), 1) << "entering finds the panel built by init";

    pressBack();
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_FALSE(map->statusScreenOpen);
}

// Ship Status's header shows, under its Local Reputation, the standing the
// map's header under it shows: the quadrant owner's, beside the owner's
// banner, whatever the captain's own faction; so does Small Craft Status,
// which Ship Status pushes.
TEST_F(StatusMainTest, TheHeadersLocalReputationIsTheQuadrantOwnersAsOnTheMap)
{
    struct Case {
        const char* name;
        int owner;
        int ownerRep;  // 0: no standing row (faction 0 never has one)
    } cases[] = {
        {"a house's quadrant, the captain of another house", 6, -15},
        {"a quadrant of no owner", 0, 0},
    };
    addCrew("Captain Ola", 1);
    exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, gameCharacterId) VALUES (0, 1, " +
         std::to_string(ship) + ", 0);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CharacterRank;");
        exec("UPDATE map.MapQuadrant SET factionId = " + std::to_string(c.owner) + " WHERE _id = " +
             std::to_string(quadrantId) + ";");
        setRep(2, 40);  // the captain's own faction
        if (c.owner != 0) {
            setRep(c.owner, c.ownerRep);
        }
        KVRegionMapScene* map = openMapWithKeys();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->getShipFigure()->getCaptain()->getFactionId(), 2);
        KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
        ASSERT_NE(mapHud, nullptr);
        map->setMapHud(mapHud);
        map->setHud(mapHud);
        tick(0.2f);
        const std::string owners = hudbar::signedFigure(c.ownerRep);
        ASSERT_NE(mapHud->getReputationLabel(), nullptr);
        EXPECT_EQ(std::string(mapHud->getReputationLabel()->getString()), owners) << "the map";
        std::vector<int> mapBanner;
        sg::SGArray* hovers = mapHud->getHoverLayer()->getHovers();
        for (unsigned i = 0; hovers != nullptr && i < hovers->count(); ++i) {
            if (auto* banner = dynamic_cast<KVHoverLateBindFaction*>(hovers->objectAtIndex(i))) {
                mapBanner.push_back(banner->getFactionId());
            }
        }
        EXPECT_EQ(mapBanner, std::vector<int>{c.owner}) << "the map";

        KVStatusMain* status = pressStatusKey();
        ASSERT_NE(status, nullptr);
        tick(0.5f);
        const hudtest::HeaderStanding shown = hudtest::headerStanding(status->getHud());
        EXPECT_EQ(shown.reputation, owners) << "Ship Status";
        EXPECT_EQ(shown.bannerFactions, std::vector<int>{c.owner}) << "Ship Status";
        // Small Craft Status, which Ship Status pushes, under the same head.
        ASSERT_NE(status->getCraftTab(), nullptr);
        clickNode(status->getCraftTab());
        auto* crafts = waitFor<KVStatusCraftCrewSelect>(40);
        ASSERT_NE(crafts, nullptr);
        tick(0.3f);
        const hudtest::HeaderStanding craftShown = hudtest::headerStanding(crafts->getHud());
        EXPECT_EQ(craftShown.reputation, owners) << "Small Craft Status";
        EXPECT_EQ(craftShown.bannerFactions, std::vector<int>{c.owner}) << "Small Craft Status";
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// Each ship skill bar shows the crew's own total of that skill against what
// the ship requires: a pilot and a gunner give three different totals.
TEST_F(StatusMainTest, EachSkillBarShowsTheCrewsTotalOfItsOwnSkill)
{
    addCrew("Bram", 3);
    addCrew("Cid", 3);
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT _id, 24, 3, 0 FROM "
         "GameCharacter WHERE displayName = 'Bram';");
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT _id, 4, 1, 0 FROM "
         "GameCharacter WHERE displayName = 'Cid';");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    const KVEJobModel* crew = map->getShipFigure()->getCrewJobSkills();
    const KVEShipComponentModel* needs = map->getShipFigure()->getShipSummary();
    ASSERT_NE(crew->getSkPilot(), crew->getSkShipOps());
    ASSERT_NE(crew->getSkPilot(), crew->getSkGunnery());
    ASSERT_NE(crew->getSkShipOps(), crew->getSkGunnery());
    struct Bar {
        int tag;
        std::string text;
    };
    for (const Bar& bar : {Bar{22000, "Pilot (" + std::to_string(crew->getSkPilot()) + "/" +
                                          std::to_string(needs->getSkPilot()) + ")"},
                           Bar{23000, "Ship Ops (" + std::to_string(crew->getSkShipOps()) + "/" +
                                          std::to_string(needs->getSkShipOps()) + ")"},
                           Bar{24000, "Gunnery (" + std::to_string(crew->getSkGunnery()) + "/" +
                                          std::to_string(needs->getSkGunnery()) + ")"}}) {
        EXPECT_EQ(labelText(status->getPanelLayer(), bar.tag), bar.text);
    }
}

// At the sizes the game draws, each officer, crew and skill bar's hover
// hangs on its fill (on the caption of a bar too empty to draw one), and its
// percentage stands inside the window: the bars are 300 wide in a 16:9
// window, shortened only in a window too narrow for the figure past them.
class StatusMainTestAtGameSize : public StatusMainTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Windows, StatusMainTestAtGameSize,
                         ::testing::Values(sg::SGSize(1600.0f, 900.0f), sg::SGSize(1600.0f, 980.0f)),
                         sgtest::windowSizeName);

TEST_P(StatusMainTestAtGameSize, TheBarsHoversHangOnTheirFills)
{
    addCrew("Bram", 3);
    addCrew("Cid", 3);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    sg::SGLayer* panel = status->getPanelLayer();
    sg::SGArray* triggers = status->getHoverLayer()->getTriggers();
    ASSERT_NE(triggers, nullptr);
    int fills = 0;
    for (int tag : {20000, 21000, 22000, 23000, 24000, 25000, 26000}) {
        SCOPED_TRACE(tag);
        sg::SGNode* caption = panel->getChildByTag(tag);
        sg::SGNode* fill = panel->getChildByTag(tag + 3);
        ASSERT_NE(caption, nullptr);
        fills += fill != nullptr ? 1 : 0;
        EXPECT_TRUE(triggers->containsObject(fill != nullptr ? fill : caption)) << "the hover's trigger";
        if (fill != nullptr) {
            EXPECT_FALSE(triggers->containsObject(caption)) << "the caption is no trigger beside a fill";
        }
        // A 16:9 window (1743 points wide) draws every bar 300 wide, a
        // border of 300 - 146; a narrower one as wide as keeps the figure in.
        sg::SGNode* border = panel->getChildByTag(tag + 1);
        ASSERT_NE(border, nullptr);
        const float layerWidth = status->getContentSize().width;
        if (layerWidth >= 1722.0f) {
            EXPECT_FLOAT_EQ(border->getContentSize().width, 154.0f);
        }
        auto* figure = dynamic_cast<sg::SGLabelBMFont*>(panel->getChildByTag(tag + 5));
        ASSERT_NE(figure, nullptr);
        const sg::SGRect box = figure->boundingBox();
        EXPECT_LE(box.origin.x + box.size.width, layerWidth) << "the percentage stands inside the window";
    }
    EXPECT_GT(fills, 0) << "the crew bar at least has a fill";
}

// The panel rebuilds only when a screen opened from it reported a change,
// and a craft without a pilot marks the Active Craft tab until it has one.
TEST_F(StatusMainTest, ThePanelRebuildsOnceAfterAChangeAndMarksAnUnpilotedCraft)
{
    exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, gameCharacterId) VALUES (0, 1, " +
         std::to_string(ship) + ", 0);");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    ASSERT_NE(status->getCraftTab(), nullptr);
    sg::SGNode* tabImage = status->getCraftTab()->getNormalImage();
    if (map->getShipFigure()->getSmallCrafts() != nullptr && map->getShipFigure()->getSmallCrafts()->count() > 0) {
        EXPECT_NE(tabImage->getChildByTag(KVStatusMain::kCraftWarningTag), nullptr);
    }
    status->buildShipPanel();
    EXPECT_EQ(status->getPanelBuildCount(), 1);

    map->getShipFigure()->getSmallCrafts()->removeAllObjects();
    status->refreshShipStatus();
    status->onEnter();
    EXPECT_EQ(status->getPanelBuildCount(), 2);
    EXPECT_EQ(tabImage->getChildByTag(KVStatusMain::kCraftWarningTag), nullptr);
    EXPECT_LE(findAllByTag(status, KVStatusMain::kShipImageTag).size(), 1u);
    EXPECT_EQ(findAllByTag(status->getPanelLayer(), KVStatusMain::kNameLabelTag).size(), 1u);
}

// Every way out of the scene: lists lie over it (its parts hidden until the
// list closes), the crew manifest replaces it, the log, craft, dry dock and
// galactic map are pushed over it, a missing craft or docked ship is said,
// and a screen that cannot be made is refused with the scene left working.
TEST_F(StatusMainWideTest, EveryEntryOpensItsScreenOrSaysWhyNot)
{
    enum Manner { kOverlay, kPushed, kReplaced, kNotice, kRefused };
    struct Case {
        const char* name;
        const char* icon;
        std::function<void()> arrange;
        Manner manner;
        std::string expected;
    };
    std::vector<int> listKinds;
    auto lists = [&listKinds] {
        const auto maker = [&listKinds](int kind, int, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
            listKinds.push_back(kind);
            return StandIn::create("list " + std::to_string(kind));
        };
        KVOrbitScreens::setListMaker(maker);
        KVOrbitScreens::setWorldListMaker(maker);
    };
    auto secondShip = [this] {
        const int id = sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 1, 5, 6, "Spare"); });
        exec("UPDATE GameShip SET active = 0 WHERE _id = " + std::to_string(id) + ";");
        sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
    };
    auto craft = [this] {
        exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, gameCharacterId) VALUES "
             "(0, 1, " + std::to_string(ship) + ", 0);");
    };
    const std::vector<Case> cases = {
        {"contacts", "ui_hexmenu_contacts_normal.png", lists, kOverlay, "list 5"},
        {"missions", "ui_hexmenu_missions_normal.png", lists, kOverlay, "list 1"},
        {"factions", "ui_hexmenu_politics_normal.png", lists, kOverlay, "list 3"},
        {"rumours", "ui_hexmenu_rumors_normal.png", lists, kOverlay, "list 4"},
        {"atlas", "ui_hexmenu_atlas_normal.png", lists, kOverlay, "list 2"},
        {"contacts without the list", "ui_hexmenu_contacts_normal.png", [] {}, kRefused,
         "The Known Contacts list is not available."},
        {"crew", "ui_hexmenu_crewlist_normal.png",
         [] { KVCrewListMaker::setFactory([](KVRegionMap*) { return StandIn::create("crew"); }); }, kReplaced, "crew"},
        {"crew refused", "ui_hexmenu_crewlist_normal.png", [] {}, kRefused,
         "The crew manifest is not available."},
        {"log", "ui_table6_tab_clog_normal.png", [] {}, kPushed, "log"},
        {"no craft", "ui_table6_tab_craft_normal.png", [] {}, kNotice, KVStatusMain::kNoCraft},
        {"craft", "ui_table6_tab_craft_normal.png",
         craft, kPushed, "craft"},
        {"one ship", "ui_table6_tab_drydock_normal.png", [] {}, kNotice, KVStatusMain::kNoDockedShips},
        {"dry dock", "ui_table6_tab_drydock_normal.png",
         [secondShip] {
             secondShip();
             KVStatusScreens::setMaker(KVStatusScreens::Screen::DryDock,
                                       [](KVRegionMap*) { return StandIn::create("dock"); });
         },
         kPushed, "dock"},
        {"dry dock refused", "ui_table6_tab_drydock_normal.png", secondShip, kRefused,
         "The dry dock is not available."},
        {"galactic map", "ui_hexmenu_quadmap_normal.png",
         [this] {
             KVStatusOpeners::setOpener(KVStatusOpeners::Target::GalacticMap, [this](KVRegionMap*) {
                 sg::SGScene* next = sg::SGScene::create();
                 next->addChild(StandIn::create("galaxy"));
                 director->pushScene(next);
                 return true;
             });
         },
         kPushed, "galaxy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        scene->removeAllChildrenWithCleanup(true);
        clearMakers();
        listKinds.clear();
        c.arrange();
        KVRegionMapScene* map = openMapWithKeys();
        ASSERT_NE(map, nullptr);
        KVStatusMain* status = pressStatusKey();
        ASSERT_NE(status, nullptr);
        tick(0.5f);
        sg::SGScene* statusScene = director->getRunningScene();
        ASSERT_TRUE(sgtest::pressMatching(statusScene, c.name, sgtest::itemWithIcon(c.icon), pressWay()));
        tick(0.5f);
        switch (c.manner) {
        case kOverlay: {
            ASSERT_EQ(listKinds.size(), 1u);
            auto* list = dynamic_cast<StandIn*>(status->getChildByTag(KVStatusMain::kOverlayTag));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->name, c.expected);
            EXPECT_TRUE(status->isOverlayOpen());
            EXPECT_FALSE(status->getMainLayer()->isVisible());
            EXPECT_FALSE(status->getHud()->isVisible());
            status->overlayDidClose();
            EXPECT_FALSE(status->isOverlayOpen());
            EXPECT_TRUE(status->getMainLayer()->isVisible());
            EXPECT_TRUE(status->getPanelLayer()->isVisible());
            break;
        }
        case kPushed:
            EXPECT_EQ(runningStandIn(), c.expected);
            EXPECT_EQ(director->getSceneStackCount(), 3u);
            break;
        case kReplaced:
            EXPECT_EQ(runningStandIn(), c.expected);
            EXPECT_EQ(director->getSceneStackCount(), 2u);
            break;
        case kNotice:
        case kRefused:
            EXPECT_EQ(director->getRunningScene(), statusScene);
            EXPECT_TRUE(hasLabel(status, c.expected)) << c.expected;
            EXPECT_TRUE(status->isKeyboardEnabled());
            EXPECT_FALSE(status->isOverlayOpen());
            break;
        }
    }
}

// While a list lies over the scene every key is ignored; back only brings
// the hidden parts back.
TEST_F(StatusMainTest, KeysWaitWhileAListIsOpen)
{
    KVOrbitScreens::setListMaker(
        [](int kind, int, KVRegionMap*, KVMapOverlayDelegate*) { return StandIn::create(std::to_string(kind)); });
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    map->keyBindings['M'] = 6002;
    map->keyBindings['R'] = 6005;
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    typeKey('M');
    EXPECT_TRUE(status->isOverlayOpen());
    typeKey('R');
    EXPECT_EQ(findAllByTag(status, KVStatusMain::kOverlayTag).size(), 1u);
    typeKey(kStatusKey);
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene()->getChildren()->objectAtIndex(0), status);
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_FALSE(status->isOverlayOpen());
    EXPECT_TRUE(status->getHud()->isVisible());
}

// A name typed on the keyboard renames the ship in the save and in the
// profile together, of the characters the field's keys type (quotes and
// signs are left out); the label shows it at once.
TEST_F(StatusMainTest, ATypedNameRenamesTheShipInBothDatabases)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    lendProfile(status, "Kestrel");
    auto* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
    ASSERT_NE(menu, nullptr);
    auto* button = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(pressDrawn(button, "the ship's name field"));
    EXPECT_TRUE(status->isRenameActive());
    for (int i = 0; i < 7; ++i) {
        typeKey(8);
    }
    typeText("O'Neil's \"Hope\" %s, 2nd-Vel.");
    typeKey(KVStatusMain::kEnterKey);
    // Only the characters of the field's keys are typed.
    const std::string name = "ONeils Hope s, 2nd-Vel.";
    EXPECT_FALSE(status->isRenameActive());
    EXPECT_EQ(saveShipName(), name);
    EXPECT_EQ(labelText(status->getPanelLayer(), KVStatusMain::kNameLabelTag), name);
    EXPECT_EQ(map->getShipFigure()->getGameShip()->getDisplayName(), name);
    expectProfileNamesOnceCommitted(map, name);
    EXPECT_NE(status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag), nullptr);
    EXPECT_TRUE(director->getRunningScene() != scene) << "typing did not act on the scene";
}

// The officers' box stands over the panel as the game makes it. Shut, or
// with a crew member's remark showing, it takes Space only to page advice,
// and a name typed into the rename field and ended with Enter renames the
// ship; while its advice is open over the panel the field takes nothing
// typed, and once Back has closed the advice the typing goes on.
TEST_F(StatusMainTest, ARenameUnderTheOfficersBoxTakesTypingWhileTheBoxIsShut)
{
    KVBarkBox::registerMaker();
    addCrew("Ola", 2);
    enum class Box { Shut, Remark, AdviceOpen };
    const struct {
        const char* name;
        Box box;
    } cases[] = {{"the box shut", Box::Shut},
                 {"a crew member's remark showing", Box::Remark},
                 {"the advice open, then closed", Box::AdviceOpen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        scene->removeAllChildrenWithCleanup(true);
        exec("UPDATE GameShip SET displayName = 'Kestrel' WHERE _id = " + std::to_string(ship) + ";");
        KVRegionMapScene* map = openMapWithKeys();
        ASSERT_NE(map, nullptr);
        KVStatusMain* status = pressStatusKey();
        ASSERT_NE(status, nullptr);
        tick(0.5f);
        lendProfile(status, "Kestrel");
        KVBarkBox* box = nullptr;
        walk(status, [&](sg::SGNode* n) { box = box != nullptr ? box : dynamic_cast<KVBarkBox*>(n); });
        ASSERT_NE(box, nullptr) << "the screen keeps the officers' box";
        ASSERT_TRUE(box->isRunning());
        auto* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                               "the ship's name field"));
        ASSERT_TRUE(status->isRenameActive());
        if (c.box == Box::Remark) {
            KVEGameCharacterModel* member = map->getShipFigure()->rollRandomCrewMember();
            ASSERT_NE(member, nullptr) << "a crew member to speak";
            box->addCrewBark(member, "The engines hum, Captain.", true);
            tick(0.7f);
            ASSERT_TRUE(box->isBarkShowing());
        }
        if (c.box == Box::AdviceOpen) {
            ASSERT_TRUE(pressIcon(status, "ui_hud_permabtn_consult_normal.png"));
            tick(0.2f);
            ASSERT_TRUE(box->isBoxOpen());
            typeText("qz q");
            EXPECT_EQ(status->getEnteredText(), "Kestrel") << "the field under the open advice took nothing";
            pressBack();
            tick(0.2f);
            ASSERT_FALSE(box->isBoxOpen());
            ASSERT_TRUE(status->isRenameActive()) << "Back closed the advice alone";
        }
        typeText(" Nova");
        EXPECT_EQ(status->getEnteredText(), "Kestrel Nova");
        if (c.box == Box::Remark) {
            EXPECT_TRUE(box->isBarkShowing()) << "the remark still shows";
        }
        if (c.box == Box::AdviceOpen) {
            // Advice closed before its end leaves the screen's overlay mark
            // set, and with it Enter: the screen hears keys again once the
            // box closes at its end.
            continue;
        }
        ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
        EXPECT_FALSE(status->isRenameActive());
        EXPECT_EQ(saveShipName(), "Kestrel Nova");
        map->commitSaveTransaction();
        EXPECT_EQ(profileShipName(), "Kestrel Nova") << "once the save commits it";
        EXPECT_EQ(labelText(status->getPanelLayer(), KVStatusMain::kNameLabelTag), "Kestrel Nova");
    }
}

// A rename writes the ship's name into the save's open play and commits
// nothing: what was played since the last save is not made permanent by it.
TEST_F(StatusMainTest, ARenameCommitsNothing)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    lendProfile(status, "Kestrel");
    auto committed = [](const std::string& text) {
        CCGGameDb other;
        other.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        const std::string value = other.getDb()->execQuery(text.c_str()).getStringField(0);
        other.closeDatabase();
        return value;
    };
    const std::string moneyBefore = committed("SELECT money FROM GameData;");
    exec("UPDATE GameData SET money = money + 777;");  // play not yet saved
    tick(0.1f);  // the screen draws the play before the player presses
    auto* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                                   "the ship's name field"));
    ASSERT_TRUE(status->isRenameActive());
    typeText(" II");
    typeKey(KVStatusMain::kEnterKey);
    EXPECT_EQ(saveShipName(), "Kestrel II") << "the save's open play holds the name";
    EXPECT_EQ(profileShipName(), "Kestrel") << "nor does the profile take it before the save commits it";
    EXPECT_EQ(committed("SELECT displayName FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), "Kestrel");
    EXPECT_EQ(committed("SELECT money FROM GameData;"), moneyBefore) << "the unsaved play stays unsaved";
}

// The scene in the design size the game lays out for a window of the size:
// a 1280 x 720 window draws a design 980 points high, scaled to fit.
class StatusMainAtWindowTest : public StatusMainTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override
    {
        const sg::SGSize window = GetParam();
        const DesignChoice choice = AppDelegate::chooseDesignResolution(window.width, window.height, -1);
        const float scale = window.height / static_cast<float>(choice.designHeight);
        return sg::SGSize(std::ceil(window.width / scale), static_cast<float>(choice.designHeight));
    }
};

// Each of the three tabs under the ship's panel is pressed where it is
// drawn, clear of the HUD's menu panels and trays, and does what it says.
TEST_P(StatusMainAtWindowTest, EachTabIsPressedWhereItIsDrawn)
{
    const struct {
        const char* tab;
        const char* notice;  // what it tells, or null when it opens the log
    } cases[] = {
        {"ui_table6_tab_craft_normal.png", "We currently have no craft docked in hangars on our ship, Captain."},
        {"ui_table6_tab_drydock_normal.png", "We currently have no ships in dry dock storage, Captain."},
        {"ui_table6_tab_clog_normal.png", nullptr},
    };
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(pressIcon(status, c.tab));
        if (c.notice != nullptr) {
            EXPECT_NE(sgtest::shownText(status).find(c.notice), std::string::npos);
            tick(5.0f);
        } else {
            EXPECT_NE(waitFor<KVStatusCaptainsLog>(40), nullptr) << "the log opened";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StatusMainAtWindowTest,
                         ::testing::Values(sg::SGSize(1280.0f, 720.0f), sg::SGSize(1600.0f, 900.0f),
                                           sg::SGSize(1920.0f, 1080.0f)),
                         sgtest::windowSizeName);

// A rename left open while a tab pushes its screen takes nothing typed
// there, nor in the push's fade: the letters and Enter belong to the screen
// on top, and back on the status screen the field still holds the name it
// had, which Enter keeps.
TEST_F(StatusMainWideTest, TextTypedOnAScreenPushedOverAnOpenRenameStaysThere)
{
    const struct {
        const char* name;
        const char* tab;
        bool craft;
    } cases[] = {{"Captain's Log", "ui_table6_tab_clog_normal.png", false},
                 {"Small Craft", "ui_table6_tab_craft_normal.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        scene->removeAllChildrenWithCleanup(true);
        if (c.craft) {
            exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, gameCharacterId) "
                 "VALUES (0, 1, " + std::to_string(ship) + ", 0);");
        }
        KVRegionMapScene* map = openMapWithKeys();
        ASSERT_NE(map, nullptr);
        KVStatusMain* status = pressStatusKey();
        ASSERT_NE(status, nullptr);
        tick(0.5f);
        const std::string before = saveShipName();
        sg::SGNode* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                               "the ship's name field"));
        ASSERT_TRUE(status->isRenameActive());
        sg::SGScene* statusScene = director->getRunningScene();
        ASSERT_TRUE(pressIcon(status, c.tab));
        tick(0.05f);
        ASSERT_TRUE(status->isRunning()) << "the status screen is still drawn in the fade";
        typeText("lxq");
        EXPECT_EQ(status->getEnteredText(), before) << "the field in the push's fade took nothing";
        tick(0.5f);
        ASSERT_NE(director->getRunningScene(), statusScene) << "the tab pushed its screen";
        typeText("lxq");
        ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
        EXPECT_EQ(status->getEnteredText(), before) << "the field under the pushed screen took nothing";
        ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
        tick(0.5f);
        ASSERT_EQ(director->getRunningScene(), statusScene);
        ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
        EXPECT_EQ(saveShipName(), before);
        EXPECT_EQ(map->getShipFigure()->getGameShip()->getDisplayName(), before);
    }
}

// The ship's name stands on its rename field, centred where the panel puts
// it (ten points further right once renamed) and read through the field
// drawn over it, with its hover until the panel is built again; a press
// where the field is drawn starts the rename.
TEST_F(StatusMainTest, TheShipsNameStandsOnItsRenameFieldAlsoAfterARename)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    lendProfile(status, "Kestrel");
    sg::SGNode* name = status->getPanelLayer()->getChildByTag(KVStatusMain::kNameLabelTag);
    ASSERT_NE(name, nullptr);
    const int half = static_cast<int>(status->getContentSize().width) / 2;
    const float y = status->getContentSize().height - static_cast<float>(status->getShipImageExtent()) - 56.0f;
    struct Case {
        const char* name;
        float x;
        bool hover;
    } cases[] = {{"as the panel builds it", half + 480.0f, true}, {"after a rename", half + 490.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(sgtest::nameStandsOnField(menu, name, sg::SGPoint(c.x, y)));
        EXPECT_LT(name->getZOrder(), menu->getZOrder()) << "the see-through field lies over the name";
        auto* button = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getHoverNode() != nullptr, c.hover);
        ASSERT_TRUE(sgtest::pressDrawn(button, "the ship's name field"));
        ASSERT_TRUE(status->isRenameActive());
        typeText(" Jay");
        // The entry's frame rings the name being typed, under the letters'
        // feet rather than through them.
        auto* typed = dynamic_cast<sg::SGLabelBMFont*>(name);
        sg::SGNode* entryFrame = status->getPanelLayer()->getChildByTag(KVStatusMain::kTextFieldFrameTag);
        EXPECT_TRUE(sgtest::entryFrameRingsName(entryFrame, typed));
        EXPECT_TRUE(sgtest::entryFrameStandsOnNamesFoot(entryFrame, typed));
        typeKey(KVStatusMain::kEnterKey);
        ASSERT_FALSE(status->isRenameActive());
    }
    EXPECT_EQ(saveShipName(), "Kestrel Jay Jay");
}

// A name of the longest a rename takes in the widest letters, of one word
// or of two, typed on the ship's rename field where it is drawn: it stands
// on the field before its pencil as it is typed and once Enter ends it.
TEST_F(StatusMainTest, ALongTypedNameStandsOnTheRenameField)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    lendProfile(status, "Kestrel");
    const float half = static_cast<float>(static_cast<int>(status->getContentSize().width) / 2);
    const float y = status->getContentSize().height - static_cast<float>(status->getShipImageExtent()) - 56.0f;
    float x = half + 480.0f;
    for (const std::string typed : {"WWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWW WWWWWWWWWWWWW", "Gwendolyn Mammothwingmaker"}) {
        SCOPED_TRACE(typed);
        sg::SGNode* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                                       "the ship's name field"));
        ASSERT_TRUE(status->isRenameActive());
        const auto name = [status] {
            return dynamic_cast<sg::SGLabelBMFont*>(status->getPanelLayer()->getChildByTag(KVStatusMain::kNameLabelTag));
        };
        while (name() != nullptr && name()->getString()[0] != '\0') {
            typeKey(8);
        }
        typeText(typed);
        ASSERT_NE(name(), nullptr);
        EXPECT_EQ(std::string(name()->getString()), typed);
        // The entry's frame stands on the name's foot, four points under the
        // field's middle: an outline the field shows through, looked past.
        sg::SGNode* entryFrame = status->getPanelLayer()->getChildByTag(KVStatusMain::kTextFieldFrameTag);
        ASSERT_NE(entryFrame, nullptr);
        entryFrame->setVisible(false);
        EXPECT_TRUE(sgtest::nameStandsOnField(menu, name(), sg::SGPoint(x, y))) << "as it is typed";
        entryFrame->setVisible(true);
        EXPECT_TRUE(sgtest::entryFrameRingsName(entryFrame, name()));
        EXPECT_TRUE(sgtest::entryFrameStandsOnNamesFoot(entryFrame, name()));
        typeKey(KVStatusMain::kEnterKey);
        ASSERT_FALSE(status->isRenameActive());
        EXPECT_EQ(saveShipName(), typed);
        // The renamed ship's field stands ten points further right.
        x = half + 490.0f;
        EXPECT_TRUE(sgtest::nameStandsOnField(status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag),
                                              name(), sg::SGPoint(x, y)))
            << "once Enter ends it";
    }
}

// The time in command stands in the corner under the captain's name, which
// hangs from the foot of the HUD's corner strip.
TEST_F(StatusMainTest, TheTimeInCommandStandsUnderTheCaptainsName)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    const float h = status->getContentSize().height;
    sg::SGLabelBMFont* name = status->getHud()->getCaptainNameLabel();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->getPosition().y, h - 36.0f);
    sg::SGLabelBMFont* time = nullptr;
    sg::SGArray* children = status->getMainLayer()->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(children->objectAtIndex(i));
        if (label != nullptr && std::string(label->getString()).rfind("Captain for", 0) == 0) {
            time = label;
        }
    }
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getPosition().x, 12.0f);
    EXPECT_EQ(time->getPosition().y, h - 80.0f);
}

// Typing stops at the length a ship's name holds, however much the keyboard
// or a paste sends: the save and the profile keep the name the label shows.
TEST_F(StatusMainTest, ATypedNameStopsAtTheNameLengthLimit)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    lendProfile(status, "Kestrel");
    auto* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
    ASSERT_NE(menu, nullptr);
    clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
    ASSERT_TRUE(status->isRenameActive());
    typeText(" of Vel");
    const std::string paste(9996, 'w');
    sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText(paste.c_str(), static_cast<int>(paste.size()));
    typeText("Moor");
    typeKey(KVStatusMain::kEnterKey);
    // The limit of 25 lets a 26th character in.
    const std::string name = "Kestrel of Vel" + std::string(26 - 14, 'w');
    EXPECT_EQ(saveShipName(), name);
    EXPECT_EQ(labelText(status->getPanelLayer(), KVStatusMain::kNameLabelTag), name);
    expectProfileNamesOnceCommitted(map, name);
}

// A name typed up to the limit with spaces at its end is kept without them,
// in the save, in the profile and on the panel.
TEST_F(StatusMainTest, ANameTypedToTheLimitIsKeptWithoutItsTrailingSpaces)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    lendProfile(status, "Kestrel");
    auto* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                                   "the ship's name field", pressWay()));
    ASSERT_TRUE(status->isRenameActive());
    typeText(" Dawnrunner Mk II    ");
    typeKey(KVStatusMain::kEnterKey);
    EXPECT_EQ(saveShipName(), "Kestrel Dawnrunner Mk II");
    expectProfileNamesOnceCommitted(map, "Kestrel Dawnrunner Mk II");
    EXPECT_EQ(labelText(status->getPanelLayer(), KVStatusMain::kNameLabelTag), "Kestrel Dawnrunner Mk II");
    EXPECT_EQ(map->getShipFigure()->getGameShip()->getDisplayName(), "Kestrel Dawnrunner Mk II");
}

// What refuses a new ship's name: the save's write, the profile's write, or
// the profile's journal, which cannot be made (a folder stands at its name).
enum class RenameRefusal { SaveWrite, ProfileWrite, ProfileJournal };

class StatusRenameRefusalTest : public statustest::StatusScreenTest, public testing::WithParamInterface<RenameRefusal> {};

// A name the save refuses leaves the ship's name as it was in both, and the
// game is made again from the save, which says why. A name the profile
// refuses, as the save's commit brings it, is the save's all the same: the
// ship is renamed in the game and its save, nothing is made again, the
// profile keeps the old name, and the game's box of the profile's refusals
// gives its reason.
TEST_P(StatusRenameRefusalTest, TheSaveKeepsTheNameItTookAndARefusalIsToldAsItsFilesOwn)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    lendProfile(status, "Kestrel");
    auto* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                                   "the ship's name field", pressWay()));
    ASSERT_TRUE(status->isRenameActive());
    typeText(" II");
    CppSQLite3DB* profile = databases().profile->getDb();
    const std::string journal = profile->path() + "-journal";
    std::string reason;
    switch (GetParam()) {
    case RenameRefusal::SaveWrite:
        exec("CREATE TEMP TRIGGER refuse_name BEFORE UPDATE OF displayName ON GameShip BEGIN SELECT RAISE(ABORT, "
             "'disk full'); END;");
        typeKey(KVStatusMain::kEnterKey);
        exec("DROP TRIGGER refuse_name;");
        break;
    case RenameRefusal::ProfileWrite:
        sgtest::ownSql(*profile,
                       "CREATE TEMP TRIGGER refuse_name BEFORE UPDATE ON CoreData BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END;");
        typeKey(KVStatusMain::kEnterKey);
        EXPECT_EQ(profileShipName(), "Kestrel") << "the profile waits for the save's commit";
        map->commitSaveTransaction();
        sgtest::ownSql(*profile, "DROP TRIGGER refuse_name;");
        reason = "disk full";
        break;
    case RenameRefusal::ProfileJournal: {
        std::filesystem::create_directory(journal);
        typeKey(KVStatusMain::kEnterKey);
        map->commitSaveTransaction();
        std::filesystem::remove(journal);
        reason = profile->lastFailure();
        EXPECT_FALSE(reason.empty()) << "the profile met the folder at its journal's name";
        break;
    }
    }
    tick(0.1f);
    if (GetParam() == RenameRefusal::SaveWrite) {
        EXPECT_EQ(profileShipName(), "Kestrel") << "the profile names the ship the save keeps";
        EXPECT_EQ(saveShipName(), "Kestrel");
        KVRegionMapScene* again = mapInPlay();
        ASSERT_NE(again, map) << "the game was made again";
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
        EXPECT_EQ(again->getShipFigure()->getGameShip()->getDisplayName(), "Kestrel");
        return;
    }
    EXPECT_EQ(undoneBox(), "");
    EXPECT_EQ(saveShipName(), "Kestrel II") << "the save keeps the new name";
    ASSERT_EQ(mapInPlay(), map) << "nothing of the save was undone: the game is not made again";
    EXPECT_EQ(map->getShipFigure()->getGameShip()->getDisplayName(), "Kestrel II");
    EXPECT_EQ(labelText(status->getPanelLayer(), KVStatusMain::kNameLabelTag), "Kestrel II");
    EXPECT_EQ(profileShipName(), "Kestrel") << "the profile undid its own step";
    tick(0.5f);
    const std::string told = notListedBox();
    EXPECT_NE(told.find("Not listed"), std::string::npos) << "the game's box tells the refusal: " << told;
    EXPECT_NE(told.find("The ship is renamed, but the profile could not record the new name: " + reason + "."),
              std::string::npos)
        << told;
}

INSTANTIATE_TEST_SUITE_P(Refused, StatusRenameRefusalTest,
                         testing::Values(RenameRefusal::SaveWrite, RenameRefusal::ProfileWrite,
                                         RenameRefusal::ProfileJournal),
                         [](const testing::TestParamInfo<RenameRefusal>& info) {
                             switch (info.param) {
                             case RenameRefusal::SaveWrite:
                                 return std::string("TheSavesWrite");
                             case RenameRefusal::ProfileWrite:
                                 return std::string("TheProfilesWrite");
                             case RenameRefusal::ProfileJournal: return std::string("TheProfilesJournal");
                             }
                             return std::string();
                         });

// The profile refuses the end of its step of a new name once the save has
// committed it: the ship is renamed in the game and its save, the career's
// row the screen holds is what a fresh read of the profile gives (the old
// name, and a level the profile has moved on to since the row was read), and
// a box says that the profile did not record the name, with its reason,
// until its Continue is pressed (the player was told nothing).
TEST_F(StatusMainTest, ANameWhoseProfileStepIsRefusedIsToldAndTheHeldRowIsTheProfiles)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    KVECoreDataModel* held = lendProfile(status, "Kestrel");
    CppSQLite3DB* profile = databases().profile->getDb();
    sgtest::ownSql(
        *profile,
        ("UPDATE CoreData SET level = 12 WHERE _id = " + std::to_string(sgtest::ScreenDatabases::kSlot) + ";").c_str());
    auto* menu = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                                   "the ship's name field", pressWay()));
    ASSERT_TRUE(status->isRenameActive());
    typeText(" II");
    sgtest::ReleaseRefusal refusal;
    refusal.name = "rename_ship";
    refusal.watch(profile->handle());
    typeKey(KVStatusMain::kEnterKey);
    EXPECT_EQ(refusal.refused, 0) << "the profile waits for the save's commit";
    map->commitSaveTransaction();
    sgtest::ReleaseRefusal::unwatch(profile->handle());
    ASSERT_EQ(refusal.refused, 1) << "the profile's step was refused at its end";
    tick(0.5f);

    EXPECT_EQ(mapInPlay(), map) << "the save's step stood: nothing is made again";
    EXPECT_EQ(saveShipName(), "Kestrel II");
    EXPECT_EQ(map->getShipFigure()->getGameShip()->getDisplayName(), "Kestrel II");
    EXPECT_EQ(labelText(status->getPanelLayer(), KVStatusMain::kNameLabelTag), "Kestrel II");
    EXPECT_EQ(profileShipName(), "Kestrel") << "the profile undid its step";
    EXPECT_EQ(held->getShipName(), profileShipName()) << "the row held is the profile's";
    EXPECT_EQ(held->getLevel(), 12) << "read again from the profile, not put back";
    const std::string told = notListedBox();
    EXPECT_NE(told.find("Not listed"), std::string::npos) << "a box tells the refusal: " << told;
    EXPECT_NE(told.find("The ship is renamed, but the profile could not record the new name: not authorized."),
              std::string::npos)
        << told;
    KVLayer* shown = nullptr;
    sgtest::findNode(director->getRunningScene(), [&shown](sg::SGNode* node) {
        auto* screen = dynamic_cast<KVLayer*>(node);
        if (screen != nullptr && screen->getModalTag() == KVRegionMapScene::kNotListedNoticeTag) {
            shown = screen;
        }
        return shown != nullptr;
    });
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(shown->getModalLayer(), "btn_continue_normal.png", pressWay()));
    EXPECT_EQ(notListedBox(), "") << "Continue closed the box";
}

}  // namespace
