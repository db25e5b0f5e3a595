#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "app/AppDelegate.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "cards/KVStatusOverlays.h"
#include "support/SGTestFrameCapture.h"
#include "atlas/KVAtlasScreens.h"
#include "atlas/KVWorldList.h"
#include "db/gamedb/Bookmarks.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Ships.h"
#include "extensions/SGScale9Sprite.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGameZoneBookmarkModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "render/SGTextureCache.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "services/KVZoneHubOpener.h"
#include "spicehall/KVSpiceHallOpeners.h"
#include "sprites/SGSprite.h"
#include "starport/KVStarportOpeners.h"
#include "status/KVStatusLists.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "story/KVEDialogBox.h"
#include "story/KVESelectBlockBox.h"
#include "story/advice/KVBarkBox.h"
#include "support/SGDrawOrder.h"
#include "support/SGEnginePick.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "trade/KVZoneExchangeOpeners.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"

namespace {

constexpr int kSpaceBar = 32;
constexpr int kLetterC = 67;
constexpr int kStrangerAtTheBar = 7860;

class ZoneHubTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        KVHudBarkBox::setMaker([this](int kind, KVRegionMap*) -> sg::SGNode* {
            boxKind = kind;
            box = hudtest::RecordingBarkBox::create();
            return box;
        });
        exec("UPDATE GameData SET money = 5000;");
        exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission;");
    }
    void TearDown() override
    {
        // The hubs leave the screen while the save is still open.
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        statusoverlay::setMaker(nullptr);
        for (int service : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, KVZone::kExpeditionScreen}) {
            KVZone::setServiceScreenMaker(service, nullptr);
        }
        RegionMapSaveTest::TearDown();
    }

    // A zone of world 1 where the ship is landed (game state 48).
    int landIn(int zoneType, int faction, int starport, int econ = 0, int spice = 0)
    {
        const int zone = addZone(1, zoneType, faction, starport, econ, spice);
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        return zone;
    }
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    template <class T>
    T* waitFor(int steps = 40)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }
    // The menu items under a node whose record is of the service.
    static void collectItems(sg::SGNode* node, const std::function<bool(sg::SGMenuItem*)>& take,
                             std::vector<sg::SGMenuItem*>& out)
    {
        if (node == nullptr) {
            return;
        }
        if (auto* item = dynamic_cast<sg::SGMenuItem*>(node); item != nullptr && take(item)) {
            out.push_back(item);
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collectItems(static_cast<sg::SGNode*>(children->objectAtIndex(i)), take, out);
        }
    }
    static std::vector<sg::SGMenuItem*> serviceItems(KVZone* hub, int code)
    {
        std::vector<sg::SGMenuItem*> items;
        collectItems(
            hub->getServicePanelNode(),
            [code](sg::SGMenuItem* item) {
                if (auto* s = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject())) {
                    return s->getServiceCode() == code;
                }
                if (auto* c = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject())) {
                    return c->getServiceCode() == code;
                }
                return false;
            },
            items);
        return items;
    }
    static std::vector<sg::SGMenuItem*> exchangeItems(KVZone* hub, int kind)
    {
        std::vector<sg::SGMenuItem*> items;
        collectItems(
            hub->getServicePanelNode(),
            [kind](sg::SGMenuItem* item) {
                auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject());
                return value != nullptr && value->getValue() == kind;
            },
            items);
        return items;
    }
    // A hub made directly over the map, as the arrival makes it: once the
    // map's entry has played and given the touches back, as before a landing.
    KVZone* hubOver(KVRegionMapScene* map, int zone)
    {
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        EXPECT_TRUE(map->isIdle()) << "the map's entry never ended";
        KVZone* hub = KVZone::create(zone, map);
        if (hub != nullptr) {
            scene->addChild(hub, 10);
        }
        return hub;
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    int fuel() { return sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"); }
    int turn() { return sql("SELECT turn FROM GameData;"); }

    hudtest::RecordingBarkBox* box = nullptr;
    int boxKind = 0;
};

// A player whose ship is landed reaches the hub from the map's Land button:
// the hub shows the zone, its panels and an officers' box; a touch on the
// refuel block buys the missing fuel at the zone's price; the due story
// block plays through the block player and the hub comes back; Back returns
// to the map; the save holds it all.
TEST_F(ZoneHubTest, LandRefuelPlayTheDueBlockAndLeave)
{
    setTurn(35);
    const int zone = landIn(3, 3, 5, 12, 4);
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (" + std::to_string(zone) + ", " +
         std::to_string(kStrangerAtTheBar) + ", 35);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(map->isIdle());
    map->returnToLandingZone();  // what the HUD's Land button does
    ASSERT_EQ(map->runner().queue().size(), 1u) << "the arrival is queued";
    EXPECT_EQ(map->runner().queue().top().type, maptype::kArrival);
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr) << "the arrival pushes the hub over the map";
    EXPECT_EQ(hub->getZoneId(), zone);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 48;"), zone);
    EXPECT_NE(hub->getBackdropLayer()->getChildByTag(KVZone::kBackdropTagBase + 1), nullptr) << "the zone picture";
    EXPECT_NE(hub->getBackdropLayer()->getChildByTag(KVZone::kBackdropTagBase + 4), nullptr) << "the landing pad";
    EXPECT_TRUE(hub->isHudBuilt());
    EXPECT_NE(hub->getEventList(), nullptr);
    EXPECT_EQ(hub->getBarkBox(), box);
    EXPECT_EQ(boxKind, KVZone::kBarkBoxContext);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 1)
        << "the zone's supplies were rolled on the first landing";

    // The due block comes first; its player covers the hub.
    KVBlockPlayer* player = waitFor<KVBlockPlayer>();
    ASSERT_NE(player, nullptr) << "the block scheduled for the zone plays";
    tick(0.9f);
    clickAt(sg::SGPoint(640, 360));
    pressKey(kSpaceBar);
    releaseKey(kSpaceBar);
    KVESelectBlockBox* choice = waitFor<KVESelectBlockBox>(20);
    ASSERT_NE(choice, nullptr);
    typeKey(kLetterC);
    ASSERT_EQ(waitFor<KVZone>(30), hub) << "the player gives the hub back";
    EXPECT_EQ(money(), 4990) << "the third option's outcome";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockZone;"), 0);

    // Refuel by touch.
    tick(0.5f);
    KVEZoneShipResultModel* offer = hub->refuelStatus(-1);
    ASSERT_TRUE(offer->getAvailable()) << offer->getStatusText();
    EXPECT_EQ(offer->getAmount(), 60);
    EXPECT_EQ(offer->getCost(), hub->fuelUnitPrice() * 60);
    EXPECT_EQ(offer->getStatusText(), "Buy 60 water-fuel for " + std::string(formatMoney(offer->getCost())) + ".");
    const int cost = offer->getCost();
    std::vector<sg::SGMenuItem*> refuel = serviceItems(hub, 1);
    ASSERT_FALSE(refuel.empty());
    clickNode(refuel.front());
    EXPECT_EQ(fuel(), 100);
    EXPECT_EQ(money(), 4990 - cost);
    EXPECT_EQ(turn(), 36);
    EXPECT_EQ(hub->refuelStatus(-1)->getStatusText(), "Fuel tanks full.");
    // The hub's HUD shows the full tanks and the money left at once.
    ASSERT_NE(hub->getHud(), nullptr);
    ASSERT_NE(hub->getHud()->getRangeLabel(), nullptr);
    EXPECT_NE(std::string(hub->getHud()->getRangeLabel()->getString()).find(" / 100 Fuel / "), std::string::npos)
        << hub->getHud()->getRangeLabel()->getString();
    auto* credits = dynamic_cast<sg::SGLabelBMFont*>(
        hub->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCreditsTag));
    ASSERT_NE(credits, nullptr);
    EXPECT_STREQ(credits->getString(), formatMoney(money()));

    // Back to the map, and the save reopened says the same.
    pressBack();
    for (int i = 0; i < 20 && topScreen() != map; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(topScreen(), map);
    sgtest::ownSql(*databases().save->getDb(), "SELECT 1;");
    EXPECT_EQ(fuel(), 100);
    EXPECT_EQ(money(), 4990 - cost);
}

// A failure met while the hub leaves (its leaving effects read the crew's
// talents, a table the damaged save has lost) does not unwind out of the
// engine: the effects are undone, the game is made again from the save,
// which tells the failure in a box, and the player is on the map (the
// exception ended the program, also at its end with the hub up).
TEST_F(ZoneHubTest, AFailureOfTheLeavingEffectsIsToldAndTheHubStillLeaves)
{
    setTurn(35);
    const int zone = landIn(3, 3, 5, 12, 4);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    map->returnToLandingZone();
    ASSERT_NE(waitFor<KVZone>(), nullptr);
    tick(0.5f);

    exec("ALTER TABLE GameTalent RENAME TO GameTalentLost;");
    pressBack();
    tick(0.1f);
    exec("ALTER TABLE GameTalentLost RENAME TO GameTalent;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "no such table: GameTalent");
    EXPECT_EQ(again->getLandedZoneId(), zone) << "the save still has the ship landed";
    for (int i = 0; i < 20 && topScreen() != again; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(topScreen(), again) << "the hub left";
}

// Ratings under the zone's rumour and the standing with its faction decide
// what each service says.
TEST_F(ZoneHubTest, ServiceAccessFollowsTheSaveAndTheRumours)
{
    struct Case {
        const char* name;
        int starport;
        int rep;
        int rumor;  // zone rumour, 0 none
        int refuel, repair, upgrade, exchange, starportRating;
    } cases[] = {
        {"small port", 1, 0, 0, 0, 0, 0, 1, 1},
        {"boom opens the starport", 1, 0, 9, 2, 1, 1, 1, 6},
        {"hostile", 8, -25, 0, 2, -1, -1, -1, 8},
        {"standing at the edge", 8, -20, 0, 2, 1, -1, 1, 8},
    };
    setRep(4, 0);  // the map keeps the standing it read
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        const int zone = landIn(3, 4, c.starport);
        exec("DELETE FROM RumorZone;");
        if (c.rumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(c.rumor) + ", 190, 400, 1);");
        }
        map->getCharacterRank(4)->setRep(c.rep);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr) << c.name;
        EXPECT_EQ(hub->refuelAccess(), c.refuel) << c.name;
        EXPECT_EQ(hub->repairAccess(), c.repair) << c.name;
        EXPECT_EQ(hub->upgradeAccess(), c.upgrade) << c.name;
        EXPECT_EQ(hub->isExchangeClosedByRep(), c.exchange) << c.name;
        EXPECT_EQ(hub->effectiveStarportRating(), c.starportRating) << c.name;
        EXPECT_EQ(hub->serviceDiscount(37), 0);
        EXPECT_EQ(hub->serviceDiscountSource(39), "");
        hub->removeFromParentAndCleanup(true);
    }
}

// A landing in every kind of zone, with ratings and standings that give
// each access result: the hub builds, and its service panel offers each
// service as the zone allows it ('o' open, 'c' no such facility, 'd' denied
// by standing, 'r' a rank needed, '-' not on the panel at all).
TEST_F(ZoneHubTest, EveryKindOfZoneShowsItsServices)
{
    struct Case {
        const char* name;
        int zoneType, faction, starport, econ, spice, rep;
        const char* panel;  // refuel, repair, doctor, spice leave, recruit
        char exchange, upgrade, newShip;
    };
    const Case cases[] = {
        {"population outpost", 1, 2, 1, 3, 0, 10, "ccccc", 'o', 'c', 'c'},
        {"farming village", 2, 2, 2, 5, 2, 10, "occcc", 'o', 'c', 'c'},
        {"mining town", 3, 2, 4, 10, 3, 10, "ooooo", 'o', 'c', 'c'},
        {"hostile refinery", 4, 2, 9, 12, 8, -25, "odddo", 'd', 'd', 'd'},
        {"industrial yard without rank", 5, 2, 9, 12, 8, 10, "ooooo", 'o', 'o', 'r'},
        {"independent high tech yard", 6, 0, 9, 12, 8, 10, "ooooo", 'o', 'o', 'o'},
        {"cold luxury city", 7, 2, 6, 12, 8, -5, "ooooo", 'o', 'o', 'd'},
        {"tradeway", 8, 2, 3, 9, 5, 10, "occoo", 'o', 'c', 'c'},
        {"wilderness", 9, 2, 0, 0, 0, 10, "-----", '-', 'c', 'c'},
        {"orbital station", 10, 2, 7, 10, 4, 10, "ooooo", 'o', 'o', 'r'},
    };
    setRep(2, 0);  // the map keeps the standings it read
    setRep(0, 0);
    const int codes[] = {zoneservice::kRefuel, zoneservice::kRepair, zoneservice::kDoctor, zoneservice::kSpiceLeave,
                         zoneservice::kRecruit};
    auto kindOf = [](int access) { return access > 0 ? 'o' : access == 0 ? 'c' : access == -1 ? 'd' : 'r'; };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int zone = landIn(c.zoneType, c.faction, c.starport, c.econ, c.spice);
        map->getCharacterRank(c.faction)->setRep(c.rep);
        map->getCharacterRank(c.faction)->setRank(0);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.2f);
        for (size_t i = 0; i < std::size(codes); ++i) {
            SCOPED_TRACE(codes[i]);
            const std::vector<sg::SGMenuItem*> items = serviceItems(hub, codes[i]);
            if (c.panel[i] == '-') {
                EXPECT_TRUE(items.empty());
                continue;
            }
            ASSERT_FALSE(items.empty());
            sg::SGObject* record = items.front()->getUserObject();
            auto* ship = dynamic_cast<KVEZoneShipResultModel*>(record);
            auto* crew = dynamic_cast<KVEZoneCrewResultModel*>(record);
            EXPECT_EQ(kindOf(ship != nullptr ? ship->getAccessLevel() : crew->getAccessLevel()), c.panel[i]);
        }
        const bool exchangeShown = !exchangeItems(hub, 9).empty() || !exchangeItems(hub, 10).empty();
        EXPECT_EQ(exchangeShown, c.exchange != '-');
        if (c.exchange != '-') {
            EXPECT_EQ(kindOf(hub->isExchangeClosedByRep()), c.exchange);
        }
        EXPECT_EQ(kindOf(hub->upgradeAccess()), c.upgrade);
        EXPECT_EQ(kindOf(hub->newShipAccess()), c.newShip);
        hub->removeFromParentAndCleanup(true);
    }
}

// A zone the map does not hold refuses the landing; a wilderness has no
// service panel.
TEST_F(ZoneHubTest, MissingZoneRefusesAndWildernessHasNoPanel)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(KVZone::create(987654, map), nullptr);
    const int wild = landIn(9, 0, 0);
    KVZone* hub = hubOver(map, wild);
    ASSERT_NE(hub, nullptr);
    tick(0.2f);
    ASSERT_NE(hub->getServicePanelNode(), nullptr);
    EXPECT_EQ(hub->getServicePanelNode()->getChildrenCount(), 0u);
}

// A hub that goes lets the texture cache drop the crew's portrait layers
// that its screens loaded.
TEST_F(ZoneHubTest, AHubThatGoesDropsTheCrewPortraitTextures)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int zone = landIn(3, 2, 8, 12, 5);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.2f);
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    ASSERT_NE(cache->addImage("characters/crew_acc_10_hat.png"), nullptr);
    ASSERT_NE(cache->textureForKey("characters/crew_acc_10_hat.png"), nullptr);
    hub->removeFromParentAndCleanup(true);
    tick(0.2f);
    EXPECT_EQ(cache->textureForKey("characters/crew_acc_10_hat.png"), nullptr);
}

// In a wilderness the HUD's menu layer carries the hex buttons over their
// holder, Hidden Loot left of Surface Expedition, Hidden Loot marked only
// while the zone's stash holds cargo; the crew button is marked while a
// member waits to level, on every run of the panel; and the hub that comes
// back from an expedition which filled the stash opens it, at z-order 25
// where the Hidden Loot button does, whatever was open before.
TEST_F(ZoneHubTest, WildernessHexMenuCrewMarkAndTheStashOnReturn)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int wild = addZone(1, 9, 0, 0, 0, 0, 2, 3);
    exec("DELETE FROM GameState WHERE stateType = 48;");
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(wild) + ");");
    KVZone* hub = hubOver(map, wild);
    ASSERT_NE(hub, nullptr);
    tick(0.2f);
    ASSERT_NE(hub->getHud(), nullptr);
    sg::SGLayer* menus = hub->getHud()->getContainer();
    auto hexButtons = [&]() {
        std::vector<sg::SGMenuItem*> found;
        collectItems(menus->getChildByTag(KVZone::kHexMenuTag), [](sg::SGMenuItem*) { return true; }, found);
        return found;
    };
    auto titleOf = [](sg::SGMenuItem* item) {
        auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
        return hover != nullptr ? hover->getTitle() : std::string();
    };
    std::vector<sg::SGMenuItem*> buttons = hexButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(titleOf(buttons[0]), "Hidden Loot");
    EXPECT_EQ(titleOf(buttons[1]), "Surface Expedition");
    EXPECT_LT(buttons[0]->getPosition().x, buttons[1]->getPosition().x);
    EXPECT_EQ(buttons[0]->getChildByTag(88888), nullptr) << "an empty stash is not marked";
    sg::SGNode* holder = menus->getChildByTag(KVZone::kHexHolderTag);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getZOrder(), 20);
    EXPECT_EQ(menus->getChildByTag(KVZone::kHexMenuTag)->getZOrder(), 21);
    EXPECT_EQ(hub->getHud()->getChildByTag(KVZone::kHexMenuTag), nullptr) << "on the menu layer only";

    exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoCount) VALUES (" + std::to_string(wild) + ", 1, 3);");
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    sg::SGNode* crewMark = hub->getHud()->getCrewHighlight();
    ASSERT_NE(crewMark, nullptr);
    for (int ready : {1, 0, 2}) {
        SCOPED_TRACE(ready);
        figure->setLevelReadyCount(ready);
        hub->showZonePanel();
        EXPECT_EQ(crewMark->isVisible(), ready > 0);
        buttons = hexButtons();
        ASSERT_EQ(buttons.size(), 2u) << "the hex menu is made anew, never twice";
        EXPECT_NE(buttons[0]->getChildByTag(88888), nullptr) << "the stash holds cargo";
        EXPECT_EQ(buttons[1]->getChildByTag(88888), nullptr);
    }
    // The mark sits at the button's corner: the face of the button, its
    // picture, stays in sight under it.
    sg::SGNode* mark = buttons[0]->getChildByTag(88888);
    ASSERT_NE(mark, nullptr);
    const sg::SGSize face = buttons[0]->getContentSize();
    const sg::SGRect markBox = mark->boundingBox();
    EXPECT_FALSE(markBox.containsPoint(sg::SGPoint(face.width / 2, face.height / 2)))
        << "the mark stands over the middle of the Hidden Loot button";
    EXPECT_LT(markBox.size.width * markBox.size.height, face.width * face.height / 4)
        << "the mark hides a good part of the Hidden Loot button";

    // An expedition that filled the stash returns to the hub.
    std::vector<int> kinds;
    KVZone::setServiceScreenMaker(zoneservice::kStash, [&kinds](KVZone*, int kind) -> sg::SGNode* {
        kinds.push_back(kind);
        return sg::SGLayer::create();
    });
    ASSERT_TRUE(pressDrawn(buttons[0], "Hidden Loot"));
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(hub->getCurrentService(), zoneservice::kStash);
    ASSERT_NE(hub->getOpenServiceScreen(), nullptr);
    EXPECT_EQ(hub->getOpenServiceScreen()->getPosition().x, 0);
    director->pushScene(sg::SGScene::create());
    tick(0.2f);
    hub->setReturnAction(1, 0);
    director->popScene();
    tick(0.3f);
    ASSERT_EQ(kinds.size(), 2u) << "the stash was open and opens again";
    EXPECT_EQ(kinds.back(), 1);
    sg::SGNode* stash = hub->getOpenServiceScreen();
    ASSERT_NE(stash, nullptr);
    EXPECT_EQ(stash->getParent(), hub);
    EXPECT_EQ(stash->getZOrder(), KVZone::kStashZ);
    EXPECT_EQ(stash->getPosition().x, 42) << "a little in from the left";
    EXPECT_EQ(stash->getPosition().y, 0);
    EXPECT_EQ(hub->getCurrentService(), zoneservice::kNone) << "the service code stays as the close left it";
    EXPECT_FALSE(hub->getOpenStashOnEnter());
}

// Consult Officers on the hub gives the money advice, one topic a press
// and each once per save, and with nothing new to say the officers' generic
// line; while the advice covers the hub its hotkeys are off.
TEST_F(ZoneHubTest, ConsultGivesTheMoneyAdviceThenTheGenericLine)
{
    KVBarkBox::registerMaker();
    exec("DELETE FROM GameState WHERE stateType BETWEEN 3000 AND 3040;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int zone = landIn(3, 2, 8, 12, 5);
    setRep(2, 10);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    auto* officers = dynamic_cast<KVBarkBox*>(hub->getBarkBox());
    ASSERT_NE(officers, nullptr);
    sg::SGMenuItem* consult = hub->getHud()->getHexButton(5);
    ASSERT_NE(consult, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    auto shows = [&](const std::string& text) {
        bool found = false;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            found = found || (label != nullptr && label->isVisible() && label->getString() == text);
            sg::SGArray* children = n->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(officers);
        return found;
    };
    auto tapThrough = [&]() {
        for (int i = 0; i < 40 && officers->isBoxOpen(); ++i) {
            clickAt(sg::SGPoint(640, 360));
            tick(0.1f);
        }
    };
    auto claimed = [&](int topic) {
        return sql("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(topic) + ";") > 0;
    };

    const struct {
        int topic;
        const char* caption;
    } money[] = {
        {3003, "Captain, this ship has running costs and a crew to pay: earn them."},
        {3000, "The alert bar warns of trouble aboard."},
        {3026, "This gauge shows the water we carry as fuel."},
    };
    for (const auto& m : money) {
        SCOPED_TRACE(m.topic);
        EXPECT_FALSE(claimed(m.topic));
        ASSERT_TRUE(sgtest::pressDrawn(consult, "Consult Officers", way));
        tick(0.1f);
        ASSERT_TRUE(officers->isBoxOpen());
        EXPECT_EQ(officers->getAdviceContext(), KVBarkBox::kZone);
        EXPECT_TRUE(claimed(m.topic));
        EXPECT_TRUE(shows(m.caption));
        EXPECT_TRUE(hub->isOverlayOpen()) << "the hub's hotkeys are off under the advice";
        tapThrough();
        EXPECT_FALSE(officers->isBoxOpen());
        EXPECT_FALSE(hub->isOverlayOpen());
    }

    exec("INSERT INTO GameState (stateType, stateStatus) SELECT value, 1 FROM (WITH RECURSIVE t(value) AS "
         "(SELECT 3000 UNION ALL SELECT value + 1 FROM t WHERE value < 3040) SELECT value FROM t) WHERE value NOT IN "
         "(SELECT stateType FROM GameState);");
    const int stored = sql("SELECT COUNT(*) FROM GameState;");
    ASSERT_TRUE(sgtest::pressDrawn(consult, "Consult Officers", way));
    tick(0.1f);
    ASSERT_TRUE(officers->isBoxOpen());
    EXPECT_EQ(officers->stepCount(), 0) << "no topic left to show";
    EXPECT_TRUE(shows("Check back with your Officers as the situation changes. The Consult button provides "
                      "assistance on most screens."));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState;"), stored);
    tapThrough();
    EXPECT_FALSE(hub->isOverlayOpen());
}

// Openers: gates refuse with the officer's line and sound 24; screens
// that are not built yet are refused as closed; a registered screen opens
// as a child, a second click closes it.
TEST_F(ZoneHubTest, OpenersRefuseThroughTheirGatesAndOpenRegisteredScreens)
{
    const int zone = landIn(3, 4, 8);
    setRep(4, -21);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);

    clearPlayedEffects();
    ASSERT_TRUE(pressCaption(hub, "Exchange"));
    ASSERT_FALSE(box->lines.empty());
    EXPECT_EQ(box->lines.back(), "Exchange access denied by hostile Faction officials as our Rep is below -20.");
    EXPECT_EQ(playedEffects(), std::vector<int>{24});
    EXPECT_EQ(hub->getCurrentService(), 12);

    map->getCharacterRank(4)->setRep(0);
    hub->showZonePanel();
    clearPlayedEffects();
    ASSERT_TRUE(pressCaption(hub, "Exchange"));
    EXPECT_EQ(box->lines.back(), "That service is closed to us here for now.") << "no exchange screen yet";
    EXPECT_EQ(playedEffects(), std::vector<int>{24});
    EXPECT_FALSE(hub->isServiceOpen());

    // With a screen registered the exchange opens: sell with cargo, buy by
    // its button.
    std::vector<int> kinds;
    KVZone::setServiceScreenMaker(10, [&kinds](KVZone*, int kind) -> sg::SGNode* {
        kinds.push_back(kind);
        return sg::SGNode::create();
    });
    std::vector<sg::SGMenuItem*> buy = exchangeItems(hub, 9);
    ASSERT_FALSE(buy.empty());
    ASSERT_TRUE(pressDrawn(buy.front(), "Buy cargo"));
    EXPECT_EQ(kinds, std::vector<int>{9});
    EXPECT_TRUE(hub->isServiceOpen());
    EXPECT_EQ(hub->getCurrentService(), 10);
    EXPECT_NE(hub->getOpenServiceScreen(), nullptr);
    EXPECT_FALSE(hub->getContactsLayer()->isVisible());
    ASSERT_TRUE(pressMatching(hub, "the exchange's tab", zonetest::serviceButton("icon_landed_sell")));
    EXPECT_FALSE(hub->isServiceOpen()) << "a second click on the open service closes it";
    EXPECT_EQ(hub->getCurrentService(), 12);

    // The starport gates of a closed starport come first.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 5, 190, 400, 1);");
    hub->showZonePanel();
    hub->refreshServicePanel();
    std::vector<sg::SGMenuItem*> refuel = serviceItems(hub, 1);
    ASSERT_FALSE(refuel.empty());
    clearPlayedEffects();
    ASSERT_TRUE(sgtest::pressMatching(hub, "the refuel block's header", zonetest::serviceHeader("Refuel"), pressWay()));
    EXPECT_EQ(box->lines.back(), "All starport services are unavailable.");
    EXPECT_EQ(playedEffects(), std::vector<int>{24});
    EXPECT_EQ(hub->refuelStatus(-1)->getStatusText(), "All starport services are unavailable.");
}

// Refuelling with contact and talent discounts, a closed starport and an
// amount larger than the tank.
TEST_F(ZoneHubTest, RefuelCapsToTheTankAndNeedsAnOpenStarport)
{
    const int zone = landIn(3, 4, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    const int price = hub->fuelUnitPrice();
    ASSERT_GT(price, 0);

    KVEZoneShipResultModel* asked = hub->refuelStatus(500);
    EXPECT_EQ(asked->getAmount(), 60) << "no more than the free tank";
    asked->setAmount(500);  // a record that asks for too much anyway
    asked->setCost(price * 60);
    hub->refuelAction(asked);
    EXPECT_EQ(fuel(), 100) << "the tank is filled, never overfilled";

    // Full tanks: nothing to buy.
    KVEZoneShipResultModel* full = hub->refuelStatus(-1);
    EXPECT_EQ(full->getAmount(), 0);
    EXPECT_FALSE(full->getAvailable());
    const int before = money();
    hub->refuelAction(full);
    EXPECT_EQ(money(), before);

    // A closed starport sells nothing even to a record that says it would.
    exec("UPDATE GameShip SET fuel = 50;");
    map->setUpShipFigure(false);
    KVEZoneShipResultModel* offer = hub->refuelStatus(-1);
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 5, 190, 400, 1);");
    hub->showZonePanel();
    hub->refuelAction(offer);
    EXPECT_EQ(fuel(), 50);
    EXPECT_EQ(money(), before);
}

// Expired missions: offers go quietly, accepted ones cost standing and log,
// story missions stay.
TEST_F(ZoneHubTest, ExpiredMissionsAreSettledWithTheirLosses)
{
    setTurn(121);
    const int zone = landIn(3, 4, 5);
    exec("INSERT INTO GameContact (_id, contactId, factionId, displayName, contactRep, characterKnows, mapZoneId) "
         "VALUES (77, (SELECT MIN(_id) FROM data.Contact), 4, 'Vel', 10, 1, " + std::to_string(zone) + ");");
    setRep(4, 20);
    const struct {
        int id, type, accept, created, end;
    } missions[] = {{1, 5, 0, 100, 110}, {2, 5, 1, 100, 110}, {3, 1000, 0, 10, 20}, {4, 5, 0, 100, 111}};
    for (const auto& m : missions) {
        exec("INSERT INTO GameMission (_id, contactId, missionType, acceptState, createdTurn, endTurn, missionTitle) "
             "VALUES (" + std::to_string(m.id) + ", 77, " + std::to_string(m.type) + ", " + std::to_string(m.accept) +
             ", " + std::to_string(m.created) + ", " + std::to_string(m.end) + ", 'Job " + std::to_string(m.id) +
             "');");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = 1;"), 0) << "accepted and expired";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = 2;"), 0) << "an offer goes quietly";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = 3;"), 1) << "a story mission stays";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = 4;"), 1) << "not overdue by its own length yet";
    const int personal = sql("SELECT contactRep FROM GameContact WHERE _id = 77;");
    EXPECT_GE(10 - personal, 7);
    EXPECT_LE(10 - personal, 12);
    const int rep = sql("SELECT rep FROM CharacterRank WHERE factionId = 4;");
    EXPECT_GE(20 - rep, 4);
    EXPECT_LE(20 - rep, 7);
    EXPECT_EQ(hub->getContactCount(), 1);
}

// The HUD marks its missions button while a known mission step waits in the
// zone, and follows the steps as the hub refreshes after a service.
TEST_F(ZoneHubTest, TheMissionsMarkFollowsTheZonesKnownSteps)
{
    const int zone = landIn(3, 4, 5);
    exec("INSERT INTO GameMission (_id, contactId, missionType, acceptState, createdTurn, endTurn, missionTitle) "
         "VALUES (90, 0, 5, 0, 100, 9000, 'Survey');");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle) "
         "VALUES (91, 90, 13, " + std::to_string(zone) + ", 2, 'Meet the surveyor');");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.2f);
    ASSERT_NE(hub->getHud(), nullptr);
    sg::SGNode* mark = hub->getHud()->getMissionsHighlight();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible()) << "a step waits here";
    for (int knows : {3, 2}) {
        SCOPED_TRACE(knows);
        exec("UPDATE GameMissionStep SET characterKnows = " + std::to_string(knows) + " WHERE _id = 91;");
        hub->onServiceClosed();
        EXPECT_EQ(mark->isVisible(), knows == 2);
    }
}

// The cards' lines stand centred at x 225 of their card at their font's size,
// the longest a card shows (a name and a mission title cut with "...", the
// widest contact title) as well, and inside the card, right of its portrait.
TEST_F(ZoneHubTest, TheCardsLinesStandAtTheirPlaceWholeAndInsideTheirCard)
{
    setTurn(35);
    const int zone = landIn(3, 3, 5, 12, 4);
    const std::string at = std::to_string(zone);
    exec("INSERT INTO GameContact (_id, contactId, factionId, displayName, contactRep, characterKnows, mapZoneId) "
         "VALUES (601, 55, 3, 'Kharsoveth Malavinde', 10, 1, " + at + "), (602, 1, 3, 'Ilse Marr', 0, 1, " + at +
         ");");
    exec("INSERT INTO GameMission (_id, contactId, missionType, acceptState, createdTurn, endTurn, missionTitle) "
         "VALUES (90, 0, 5, 0, 30, 42, 'Recover the Stolen Charts');");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle) "
         "VALUES (91, 90, 13, " + at + ", 2, 'Meet the surveyor');");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    std::vector<sg::SGNode*> cards;
    std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
        if (dynamic_cast<sg::SGMenuItem*>(node) != nullptr) {
            cards.push_back(node);
            return;
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    };
    walk(hub->getContactsLayer());
    ASSERT_EQ(cards.size(), 3u) << "two contacts and a step";
    std::set<std::string> seen;
    for (sg::SGNode* card : cards) {
        const float width = card->getContentSize().width;
        sg::SGArray* children = card->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            if (label == nullptr) {
                continue;
            }
            const std::string text = label->getString();
            SCOPED_TRACE(text);
            seen.insert(text);
            EXPECT_FLOAT_EQ(label->getPositionX(), 225);
            EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);
            EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0);
            EXPECT_FLOAT_EQ(label->getScaleX(), 1);
            EXPECT_FLOAT_EQ(label->getScaleY(), 1);
            const float half = label->getContentSize().width / 2;
            EXPECT_GT(225 - half, 3 + 192 * 0.25f) << "right of the portrait";
            EXPECT_LT(225 + half, width) << "inside a card " << width << " wide";
        }
    }
    for (const char* text : {"Kharsoveth Malavi...", "Coalition Commande...", "Recover the Stole...", "Ilse Marr",
                             "(10 Rep)", "Due in 5 days"}) {
        EXPECT_EQ(seen.count(text), 1u) << text;
    }
}

// A mission step's card tells how long is left from the turn the hub shows:
// time spent at the hub (here, a refuel's turn) shortens it at once.
TEST_F(ZoneHubTest, AStepsDueLineFollowsTheTimeSpentAtTheHub)
{
    setTurn(35);
    const int zone = landIn(3, 3, 5, 12, 4);
    // Due at turn 42: 7 turns are 5 days, 6 turns 4 days.
    exec("INSERT INTO GameMission (_id, contactId, missionType, acceptState, createdTurn, endTurn, missionTitle) "
         "VALUES (90, 0, 5, 0, 30, 42, 'Survey');");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle) "
         "VALUES (91, 90, 13, " + std::to_string(zone) + ", 2, 'Meet the surveyor');");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    auto dueLines = [hub] {
        std::vector<std::string> lines;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            const std::string text = label != nullptr && label->getString() != nullptr ? label->getString() : "";
            if (text.rfind("Due in", 0) == 0 || text == "Overdue") {
                lines.push_back(text);
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(hub->getContactsLayer());
        return lines;
    };
    EXPECT_EQ(dueLines(), std::vector<std::string>{"Due in 5 days"});

    std::vector<sg::SGMenuItem*> refuel = serviceItems(hub, 1);
    ASSERT_FALSE(refuel.empty());
    clickNode(refuel.front());
    ASSERT_EQ(fuel(), 100) << "the tanks were filled";
    ASSERT_EQ(turn(), 36) << "the refuel took a turn";
    EXPECT_EQ(dueLines(), std::vector<std::string>{"Due in 4 days"});

    // The date the hub shows passes the due turn.
    hub->getGameData()->setTurn(43);
    hub->onServiceClosed();
    EXPECT_EQ(dueLines(), std::vector<std::string>{"Overdue"});
}

// Rows for any zone (-1) and for every zone but one (-Z); the crew's comment
// comes once per stay when nothing plays.
TEST_F(ZoneHubTest, ScheduledRowsReachTheirZonesAndTheCrewCommentsOnce)
{
    setTurn(35);
    const int wild = landIn(9, 0, 0);
    const int zone = landIn(3, 4, 5);
    ASSERT_GT(zone, 1);
    const std::string block = std::to_string(kStrangerAtTheBar);
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (-" + std::to_string(zone) + ", " + block +
         ", -1);");
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (-1, 0, -1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    hub->playLandingEvents();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockZone WHERE blockId = 0;"), 0) << "rows of block 0 are removed";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockZone;"), 1) << "a row for every zone but this one stays";
    EXPECT_TRUE(hub->isLandingEventsPlayed()) << "nothing played: the crew comments";
    hub->playLandingEvents();
    tick(0.5f);
    EXPECT_EQ(topScreen(), map) << "no block for this zone";

    // -1 is any inhabited zone, but no wilderness.
    exec("UPDATE GameBlockZone SET mapZoneId = -1;");
    KVZone* wilderness = hubOver(map, wild);
    ASSERT_NE(wilderness, nullptr);
    wilderness->playLandingEvents();
    tick(0.5f);
    EXPECT_EQ(topScreen(), map) << "a row for any zone skips the wilderness";
    wilderness->removeFromParentAndCleanup(true);
    hub->playLandingEvents();
    EXPECT_NE(waitFor<KVBlockPlayer>(10), nullptr) << "a row for any zone plays in an inhabited one";
}

// The crew member who remarks on a landing is the engine's pick over the
// ship's crew, whatever the rules' generator holds.
TEST_F(ZoneHubTest, TheLandingRemarkIsTheEnginesPickOfTheCrew)
{
    setTurn(35);
    const int zone = landIn(3, 4, 5);
    for (int i = 0; i < 5; ++i) {
        addShipCrewMember(ship, 3, "Hand " + std::to_string(i));
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    sg::SGDictionary* crew = map->getShipFigure()->getCrew();
    ASSERT_GE(crew->count(), 5u);
    std::vector<KVEGameCharacterModel*> members;
    SGDICT_FOREACH(crew, element)
    {
        members.push_back(static_cast<KVEGameCharacterModel*>(element->getObject()));
    }
    std::set<KVEGameCharacterModel*> speakers;
    for (const uint32_t seed : {20000u, 123456u, 987654u, 5555555u}) {
        SCOPED_TRACE(seed);
        box = nullptr;
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(box, nullptr) << "the hub made its bark box";
        // What the hub's arrival runs once nothing is scheduled to play.
        const size_t picked = static_cast<size_t>(sgtest::enginePickIndex(seed, crew->count()));
        setRandomState(60);
        hub->playLandingEvents();
        ASSERT_TRUE(hub->isLandingEventsPlayed());
        ASSERT_EQ(box->crewSpeakers.size(), 1u);
        EXPECT_EQ(box->crewSpeakers.front(), members[picked]);
        speakers.insert(box->crewSpeakers.front());
        hub->removeFromParentAndCleanup(true);
    }
    EXPECT_GT(speakers.size(), 1u) << "the speaker follows the engine's generator";
}

// The zone's supplies are kept and rolled again once old.
TEST_F(ZoneHubTest, SuppliesAreKeptAndRolledAgainWhenOld)
{
    setTurn(300);
    const int zone = landIn(3, 4, 5, 6, 4);
    exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
         "VALUES (" + std::to_string(zone) + ", 200, 99, 99, 99, 99);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* kept = hubOver(map, zone);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getZoneState()->getZoneSpice(), 99) << "100 turns old: kept";
    kept->removeFromParentAndCleanup(true);
    setTurn(301);
    map->getGameData()->setTurn(301);
    KVZone* rolled = hubOver(map, zone);
    ASSERT_NE(rolled, nullptr);
    EXPECT_EQ(rolled->getZoneState()->getCreatedTurn(), 301);
    EXPECT_NE(sql("SELECT zoneSpice FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 99);
}

// A landing the save refuses to record leaves the map holding no landing:
// the next landing there is an arrival, with all an arrival brings.
TEST_F(ZoneHubTest, ALandingTheSaveRefusesIsNoLanding)
{
    setTurn(300);
    const int zone = landIn(3, 4, 5);
    exec("DELETE FROM GameState WHERE stateType = 48;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getLandedZoneId(), 0);
    exec("CREATE TEMP TRIGGER landing_fault BEFORE INSERT ON GameState WHEN NEW.stateType = 48 BEGIN SELECT "
         "RAISE(ABORT, 'landing fault'); END;");
    EXPECT_ANY_THROW(hubOver(map, zone));
    tick(0.1f);
    exec("DROP TRIGGER landing_fault;");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 0);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "landing fault");
    EXPECT_EQ(again->getLandedZoneId(), 0) << "the map holds no landing the save does not";
    ASSERT_TRUE(closeUndoneBox());
    KVZone* hub = hubOver(again, zone);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->isNewArrival()) << "the landing that stands is an arrival";
    EXPECT_EQ(again->getLandedZoneId(), zone);
}

// The tasks bar's size the save refuses to store stays as the save holds
// it: the game is made again from the save, which tells why, and the hub
// made again draws the bar as stored.
TEST_F(ZoneHubTest, ATasksBarSizeTheSaveRefusesStaysAsStored)
{
    setTurn(300);
    const int zone = landIn(3, 4, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    ASSERT_FALSE(hub->isTasksBarShrunk());
    exec("CREATE TEMP TRIGGER bar_fault BEFORE INSERT ON GameState WHEN NEW.stateType = 47 BEGIN SELECT "
         "RAISE(ABORT, 'bar fault'); END;");
    const auto toggle = sgtest::itemWithAnyIcon({"btn_pinmodal_up_normal.png", "btn_pinmodal_down_normal.png"});
    ASSERT_TRUE(sgtest::pressMatching(hub, "the tasks bar's toggle", toggle));
    tick(0.2f);
    exec("DROP TRIGGER bar_fault;");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 47;"), 0);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "bar fault");
    ASSERT_TRUE(closeUndoneBox());
    hub = hubOver(again, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    EXPECT_FALSE(hub->isTasksBarShrunk()) << "the bar is drawn as the save holds it";
    ASSERT_TRUE(sgtest::pressMatching(hub, "the tasks bar's toggle", toggle));
    tick(0.2f);
    EXPECT_TRUE(hub->isTasksBarShrunk());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 47;"), 1);
}

// Supplies rolled on a first landing that the save refuses to store are not
// kept either: the game is made again from the save (no row), so no later
// write aims at a row that is not there; the next landing rolls them again
// and stores them.
TEST_F(ZoneHubTest, SuppliesTheSaveRefusesAreNotKept)
{
    setTurn(300);
    const int zone = landIn(3, 4, 5, 6, 4);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("CREATE TEMP TRIGGER supply_fault BEFORE INSERT ON GameZoneState BEGIN SELECT RAISE(ABORT, 'supply "
         "fault'); END;");
    hubOver(map, zone);
    tick(0.1f);
    exec("DROP TRIGGER supply_fault;");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneState;"), 0);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "supply fault");
    ASSERT_TRUE(closeUndoneBox());
    KVZone* hub = hubOver(again, zone);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 1);
    EXPECT_EQ(hub->getZoneState()->getId(), sql("SELECT _id FROM GameZoneState;"));
    EXPECT_EQ(hub->getZoneState()->getZoneSpice(), sql("SELECT zoneSpice FROM GameZoneState;"));
}

}  // namespace

namespace {

// The frame an item shows: its normal image's, or that of the icon its
// plate carries (the bars' buttons).
std::string shownFrame(sg::SGMenuItem* item, const std::vector<std::string>& names)
{
    auto* sprite = item != nullptr ? dynamic_cast<sg::SGMenuItemSprite*>(item) : nullptr;
    std::vector<sg::SGSprite*> images;
    if (sg::SGNode* normal = sprite != nullptr ? sprite->getNormalImage() : nullptr) {
        if (auto* image = dynamic_cast<sg::SGSprite*>(normal)) {
            images.push_back(image);
        }
        sg::SGArray* children = normal->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* icon = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i))) {
                images.push_back(icon);
            }
        }
    }
    for (const std::string& name : names) {
        sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
        for (sg::SGSprite* image : images) {
            if (frame != nullptr && image->isFrameDisplayed(frame)) {
                return name;
            }
        }
    }
    return std::string();
}

// The panel in full, as tabs while a service is open, and shrunk by its
// Toggle Tasks button, which the save keeps.
TEST_F(ZoneHubTest, ServicePanelFullCompactAndShrunk)
{
    const int zone = landIn(3, 4, 8, 12, 4);
    setRep(4, 10);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.2f);

    // Full: a block per service, the price gauge, buy and sell.
    std::vector<sg::SGMenuItem*> refuel = serviceItems(hub, 1);
    ASSERT_EQ(refuel.size(), 1u) << "the refuel block's body carries the record";
    sg::SGNode* block = refuel.front()->getParent()->getParent();
    auto* gauge = dynamic_cast<sg::SGSprite*>(block->getChildByTag(KVZone::kGaugeTag));
    ASSERT_NE(gauge, nullptr);
    const std::string expected = "icon_exchange_price" + std::to_string(zoneFuelGaugeIndex(hub->fuelUnitPrice())) + ".png";
    EXPECT_EQ(frameOf(gauge, {expected}), expected);
    for (int code : {2, 3, 4, 5, 6, 7, 8, 11}) {
        EXPECT_EQ(serviceItems(hub, code).size(), 1u) << "service " << code;
    }
    EXPECT_EQ(shownFrame(exchangeItems(hub, 10).front(), {"icon_landed_sell_disabled.png"}),
              "icon_landed_sell_disabled.png")
        << "an empty hold";
    EXPECT_EQ(shownFrame(exchangeItems(hub, 9).front(), {"icon_landed_buy.png"}), "icon_landed_buy.png");

    // A service open: one row of tabs, the available refuel as a tab.
    hub->onServiceOpened(nullptr);
    std::vector<sg::SGMenuItem*> tabs = serviceItems(hub, 1);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(shownFrame(tabs.front(), {"icon_landed_refuel_tab.png"}), "icon_landed_refuel_tab.png");
    EXPECT_TRUE(exchangeItems(hub, 9).empty()) << "no buy and sell buttons in the row";
    hub->onServiceClosed();
    EXPECT_EQ(exchangeItems(hub, 9).size(), 1u);

    ASSERT_TRUE(pressIcon(hub, "btn_pinmodal_down_normal.png")) << "Toggle Tasks on the full bar";
    EXPECT_TRUE(hub->isTasksBarShrunk());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 47;"), 1);
    EXPECT_TRUE(exchangeItems(hub, 9).empty());
    EXPECT_EQ(serviceItems(hub, 10).size(), 1u) << "the exchange's tab";
    ASSERT_TRUE(pressIcon(hub, "btn_pinmodal_up_normal.png")) << "Toggle Tasks on the shrunk bar";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 47;"), 0);
}

// Where a node is drawn, in window points.
sg::SGRect drawnRect(sg::SGNode* node)
{
    const sg::SGPoint from = node->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint to = node->convertToWorldSpace(
        sg::SGPoint(node->getContentSize().width, node->getContentSize().height));
    return sg::SGRect(from.x, from.y, to.x - from.x, to.y - from.y);
}

bool overlap(const sg::SGRect& a, const sg::SGRect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The six service blocks stand on their 266 by 121 step, none over another;
// the starport and exchange bars' buttons stand whole above the HUD's footer
// plate, and Buy cargo opens the exchange where it is drawn. With it open the
// services' tabs stand in a row 71 points up, clear of the HUD's fuel gauge
// and footer plate, and the exchange's own tab closes it again.
TEST_F(ZoneHubTest, TheServicePanelStandsOnItsStepsClearOfTheHud)
{
    const int zone = landIn(3, 4, 8, 12, 4);
    setRep(4, 10);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    map->returnToLandingZone();
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getZoneId(), zone);
    tick(0.5f);

    std::vector<sg::SGRect> blocks;
    for (int code : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(code);
        const std::vector<sg::SGMenuItem*> body = serviceItems(hub, code);
        ASSERT_EQ(body.size(), 1u);
        sg::SGNode* block = body.front()->getParent()->getParent();
        sg::SGRect drawn = drawnRect(body.front());
        sg::SGArray* menus = block->getChildren();
        for (unsigned i = 0; menus != nullptr && i < menus->count(); ++i) {
            auto* menu = static_cast<sg::SGNode*>(menus->objectAtIndex(i));
            sg::SGArray* items = menu->getChildren();
            for (unsigned j = 0; items != nullptr && j < items->count(); ++j) {
                if (auto* item = dynamic_cast<sg::SGMenuItem*>(items->objectAtIndex(j))) {
                    const sg::SGRect r = drawnRect(item);
                    const float minX = std::min(drawn.getMinX(), r.getMinX());
                    const float minY = std::min(drawn.getMinY(), r.getMinY());
                    drawn = sg::SGRect(minX, minY, std::max(drawn.getMaxX(), r.getMaxX()) - minX,
                                       std::max(drawn.getMaxY(), r.getMaxY()) - minY);
                }
            }
        }
        EXPECT_LE(drawn.size.height, 121.0f) << "body and header within one step";
        blocks.push_back(drawn);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (size_t j = i + 1; j < blocks.size(); ++j) {
            EXPECT_FALSE(overlap(blocks[i], blocks[j])) << "blocks " << i << " and " << j;
        }
    }

    sg::SGNode* plate = hub->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kFooterPlateTag);
    ASSERT_NE(plate, nullptr);
    const float plateTop = drawnRect(plate).getMaxY();
    std::vector<sg::SGMenuItem*> bars = exchangeItems(hub, 9);
    for (int code : {7, 8, 11}) {
        const std::vector<sg::SGMenuItem*> items = serviceItems(hub, code);
        ASSERT_EQ(items.size(), 1u);
        bars.push_back(items.front());
    }
    ASSERT_EQ(bars.size(), 4u);
    for (sg::SGMenuItem* button : bars) {
        SCOPED_TRACE(sgtest::describeNode(button));
        EXPECT_GE(drawnRect(button).getMinY(), plateTop);
    }

    std::vector<int> kinds;
    KVZone::setServiceScreenMaker(10, [&kinds](KVZone*, int kind) -> sg::SGNode* {
        kinds.push_back(kind);
        return sg::SGNode::create();
    });
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(sgtest::pressDrawn(bars.front(), "Buy cargo", way));
    EXPECT_EQ(kinds, std::vector<int>{9});
    ASSERT_TRUE(hub->isServiceOpen());
    tick(0.2f);

    KVRegionMapHudEverywhere* bar = hub->getHud();
    std::vector<sg::SGRect> gauge;
    for (sg::SGNode* part : {static_cast<sg::SGNode*>(bar->getFuelBar()), static_cast<sg::SGNode*>(bar->getFuelBacker()),
                             static_cast<sg::SGNode*>(bar->getJumpMarker()),
                             bar->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kFooterPlateTag)}) {
        if (part != nullptr && part->isVisible()) {
            gauge.push_back(drawnRect(part));
        }
    }
    ASSERT_FALSE(gauge.empty());
    sg::SGMenuItem* exchangeTab = nullptr;
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        SCOPED_TRACE(code);
        const std::vector<sg::SGMenuItem*> tab = serviceItems(hub, code);
        ASSERT_EQ(tab.size(), 1u);
        const sg::SGRect drawn = drawnRect(tab.front());
        EXPECT_FLOAT_EQ(drawn.getMidY(), 71.0f);
        for (const sg::SGRect& part : gauge) {
            EXPECT_FALSE(overlap(drawn, part)) << "the tab runs under the fuel gauge or the footer";
        }
        exchangeTab = code == 10 ? tab.front() : exchangeTab;
    }
    ASSERT_TRUE(sgtest::pressDrawn(exchangeTab, "the exchange's tab", way));
    EXPECT_FALSE(hub->isServiceOpen());
}

// The full service panel between the cards' column on the left and the event
// list's column on the right: on every hub the game lays out it keeps clear of
// both; on a hub too narrow for all three it keeps clear of the cards, which
// are pressed, and the list keeps to its narrow column of icons beside it.
TEST(ZoneHubLayout, TheFullServicePanelStandsBetweenTheCardsAndTheEventList)
{
    constexpr float kCardWidth = 300.0f;
    const float cardsRight = KVZone::kContactsColumnX + kCardWidth / 2.0f;
    const struct {
        float width;
        bool roomForAll;
    } hubs[] = {{1280.0f, false}, {1600.0f, false}, {1742.0f, true}, {1743.0f, true},
                {1920.0f, true},  {1967.0f, true},  {2033.0f, true}, {2560.0f, true}};
    for (const auto& hub : hubs) {
        SCOPED_TRACE(hub.width);
        const float half = static_cast<float>(static_cast<int>(hub.width) / 2);
        const float shift = KVZone::fullPanelShift(hub.width, kCardWidth);
        const float left = half - KVZone::kFullPanelHalfWidth + 4.0f + shift;
        const float right = half + KVZone::kFullPanelHalfWidth + shift;
        EXPECT_GE(left, cardsRight) << "the panel over the cards";
        if (hub.roomForAll) {
            EXPECT_LE(right, KVHudEventList::columnLeft(hub.width)) << "the panel under the event list";
        } else {
            EXPECT_LE(right, KVHudEventList::compactColumnLeft(hub.width))
                << "the panel under the event list's narrow column";
        }
        EXPECT_EQ(KVZone::fullPanelClearsEventList(hub.width, kCardWidth), hub.roomForAll)
            << "the list keeps its full rows only where they leave the panel whole";
        EXPECT_LE(shift, std::max(0.0f, cardsRight + KVZone::kServicePanelGap - (half - 404.0f)))
            << "the panel moves right of its centred place only to clear the cards";
    }
}

// A known contact offering cheaper fuel lowers the price; the purchase is
// logged with the discount.
TEST_F(ZoneHubTest, RefuelWithAContactsDiscount)
{
    const int zone = landIn(3, 4, 5);
    setRep(4, 60);
    exec("INSERT INTO GameContact (_id, contactId, factionId, displayName, contactRep, characterKnows, mapZoneId) "
         "VALUES (78, 7, 4, 'Oren', 40, 1, " + std::to_string(zone) + ");");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    const int discount = hub->serviceDiscount(32);
    ASSERT_GT(discount, 0);
    EXPECT_NE(hub->serviceDiscountSource(32).find("Oren"), std::string::npos);
    EXPECT_EQ(hub->serviceDiscount(31), 0);

    KVEZoneShipResultModel* offer = hub->refuelStatus(-1);
    EXPECT_EQ(offer->getDiscountPercent(), discount);
    EXPECT_EQ(offer->getCost(), zoneFuelCost(hub->fuelUnitPrice(), 60, discount + offer->getTalentDiscountPercent()));
    const int before = money();
    hub->refuelAction(offer);
    EXPECT_EQ(money(), before - offer->getCost());
    sg::SGArray* log = map->hudEvents().eventLog();
    ASSERT_NE(log, nullptr);
    ASSERT_GT(log->count(), 0u);
    auto* entry = dynamic_cast<KVEShipsLogModel*>(log->lastObject());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getLogEntry(), "Pumped 60 water-fuel into the ship's tanks");
    // The price paid is the entry's second line, shown in the event list's row.
    EXPECT_EQ(entry->getHeadline(), std::string("Paid ") + formatMoney(offer->getCost()) + " with " +
                                        std::to_string(discount + offer->getTalentDiscountPercent()) +
                                        "% discount, took " + formatDuration(1, true));
}

}  // namespace

namespace {

// A due "Event" block has its outcomes applied on the spot and the dialogue
// block after it plays in the same search; a second dialogue block waits for
// the next search.
TEST_F(ZoneHubTest, EventBlocksApplyInlineAndOneBlockPlaysPerSearch)
{
    constexpr int kOutlyingZone = 5003;  // an "Event" that sets game state 3002
    setTurn(35);
    const int zone = landIn(3, 4, 5);
    exec("DELETE FROM GameState WHERE stateType = 3002;");
    for (const auto& row : {std::make_pair(kOutlyingZone, 10), std::make_pair(kStrangerAtTheBar, 20),
                            std::make_pair(kStrangerAtTheBar, 30)}) {
        exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (" + std::to_string(zone) + ", " +
             std::to_string(row.first) + ", " + std::to_string(row.second) + ");");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    hub->playLandingEvents();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 3002;"), 1) << "the Event's outcome";
    EXPECT_NE(waitFor<KVBlockPlayer>(10), nullptr) << "the dialogue block plays in the same search";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockZone WHERE blockId = " + std::to_string(kStrangerAtTheBar) + ";"),
              2)
        << "the second dialogue block still waits";
    EXPECT_FALSE(hub->isZonePanelLoaded()) << "the panel reads afresh when the hub returns";
}

// A refuel block that cannot serve has a hand say why when it is pressed,
// and the panel is built anew as after every quick action.
TEST_F(ZoneHubTest, AnUnavailableRefuelSaysItsReasonAndRebuildsThePanel)
{
    exec("UPDATE GameShip SET fuel = fuelMax;");
    landIn(3, 4, 8, 12, 4);
    setRep(4, 10);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    map->returnToLandingZone();
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    const std::vector<sg::SGMenuItem*> body = serviceItems(hub, zoneservice::kRefuel);
    ASSERT_EQ(body.size(), 1u);
    sg::SGMenuItem* refuel = body.front();
    auto* record = dynamic_cast<KVEZoneShipResultModel*>(refuel->getUserObject());
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->getAvailable()) << "the tanks are full";
    const std::string reason = record->getDetailText();
    ASSERT_FALSE(reason.empty());
    const int fuel = sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    refuel->retain();
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(sgtest::pressDrawn(refuel, "the refuel block", way));
    tick(0.1f);
    EXPECT_EQ(hub->lastSpokenLine(), reason);
    EXPECT_EQ(refuel->getUserObject(), nullptr) << "the pressed block lets its record go";
    const std::vector<sg::SGMenuItem*> rebuilt = serviceItems(hub, zoneservice::kRefuel);
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_NE(rebuilt.front(), refuel) << "the panel is built anew";
    refuel->release();
    EXPECT_EQ(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fuel);
}

// A colour the save refuses to keep has the game made again from the save:
// the star and the bookmark of the hub made again are as the save holds
// them; pressed again and kept, the star moves on.
TEST_F(ZoneHubTest, AStarTheSaveRefusesShowsTheSavesColour)
{
    const int zone = landIn(3, 4, 5);
    exec("DELETE FROM GameZoneBookmark;");
    exec("INSERT INTO GameZoneBookmark (mapZoneId, bookmarkTypeId, bookmarkTitle) VALUES (" + std::to_string(zone) +
         ", 1, '');");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The map takes input once its entry has played, as before a landing.
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(map->isIdle());
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    ASSERT_NE(hub->getBookmarkMenu(), nullptr);
    auto* star = dynamic_cast<sg::SGMenuItemSprite*>(hub->getBookmarkMenu()->getChildByTag(1));
    ASSERT_NE(star, nullptr);
    const std::vector<std::string> colours = {"zuza_gold_normal.png", "zuza_red_normal.png"};
    ASSERT_EQ(shownFrame(star, colours), "zuza_gold_normal.png");
    exec("CREATE TEMP TRIGGER star_fault BEFORE INSERT ON GameZoneBookmark BEGIN SELECT RAISE(ABORT, 'star "
         "fault'); END;");
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(sgtest::pressDrawn(star, "the bookmark star", way));
    tick(0.1f);
    exec("DROP TRIGGER star_fault;");
    EXPECT_EQ(sql("SELECT bookmarkTypeId FROM GameZoneBookmark WHERE mapZoneId = " + std::to_string(zone) + ";"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneBookmark;"), 1);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "star fault");
    ASSERT_TRUE(closeUndoneBox());
    hub = hubOver(again, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    ASSERT_NE(hub->getBookmarkMenu(), nullptr);
    star = dynamic_cast<sg::SGMenuItemSprite*>(hub->getBookmarkMenu()->getChildByTag(1));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(shownFrame(star, colours), "zuza_gold_normal.png") << "the star shows the save's colour";

    // The same press, kept, moves the star on to the next colour.
    ASSERT_TRUE(sgtest::pressDrawn(star, "the bookmark star", way));
    EXPECT_EQ(sql("SELECT bookmarkTypeId FROM GameZoneBookmark WHERE mapZoneId = " + std::to_string(zone) + ";"), 2);
    EXPECT_EQ(shownFrame(star, colours), "zuza_red_normal.png");
}

// The atlas opened over the hub by its hex button moves the zone's star;
// closed, the hub's star shows the atlas's colour and its next press goes
// on from it, leaving the zone one row, whether the zone had a row at first
// or not.
TEST_F(ZoneHubTest, TheHubsStarGoesOnFromTheColourTheAtlasGaveIt)
{
    statuslists::registerListMaker();
    atlasscreens::registerAtlasMaker();
    struct Case {
        const char* name;
        int stored;  // the zone's colour before; -1: no row
        int atlasGives;
        int hubGives;
    } cases[] = {
        {"no row yet", -1, 1, 2},
        {"a red row", 2, 3, 4},
        {"a green row", 4, 0, 1},
    };
    const std::vector<std::string> colours = {"zuza_disabled.png", "zuza_gold_normal.png", "zuza_red_normal.png",
                                              "zuza_blue_normal.png", "zuza_green_normal.png"};
    // The atlas lists the systems within its reach of the ship's quadrant.
    const std::string q = std::to_string(quadrantId);
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant2_id = " + q + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q + ", 0);");
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildrenWithCleanup(true);
        const int zone = landIn(3, 4, 5);
        const std::string z = std::to_string(zone);
        // The atlas's own filters as a new game has them: every system listed.
        exec("DELETE FROM GameZoneBookmark; DELETE FROM GameState WHERE stateType IN (44, 45, 46, 66, 76);");
        if (c.stored >= 0) {
            exec("INSERT INTO GameZoneBookmark (mapZoneId, bookmarkTypeId, bookmarkTitle) VALUES (" + z + ", " +
                 std::to_string(c.stored) + ", 'Kel''s');");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.5f);
        auto* star = dynamic_cast<sg::SGMenuItemSprite*>(hub->getBookmarkMenu()->getChildByTag(1));
        ASSERT_NE(star, nullptr);
        ASSERT_EQ(shownFrame(star, colours), colours[static_cast<std::size_t>(std::max(c.stored, 0))]);

        std::vector<sg::SGMenuItem*> hex;
        collectItems(hub, [](sg::SGMenuItem* item) {
            auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
            return hover != nullptr && hover->getTitle() == "Zuza Atlas";
        }, hex);
        ASSERT_EQ(hex.size(), 1u) << "the hub's Zuza Atlas button";
        ASSERT_TRUE(sgtest::pressDrawn(hex.front(), "Zuza Atlas", way));
        tick(0.3f);
        KVWorldList* atlas = nullptr;
        std::function<void(sg::SGNode*)> find = [&](sg::SGNode* n) {
            atlas = atlas != nullptr ? atlas : dynamic_cast<KVWorldList*>(n);
            sg::SGArray* children = n->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                find(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        find(hub);
        ASSERT_NE(atlas, nullptr) << "the atlas stands over the hub";
        int row = -1;
        for (unsigned i = 0; row < 0 && i < atlas->getRows()->count(); ++i) {
            if (static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(i))->getName() == "World 1") {
                row = static_cast<int>(i);
            }
        }
        ASSERT_GE(row, 0) << "the atlas lists the hub's world";
        sg::SGNode* cell = atlas->getTableView()->cellAtIndex(static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        sg::SGNode* atlasStar = cell->getChildByTag(KVWorldList::kLeftStarTag)->getChildByTag(1);
        ASSERT_TRUE(sgtest::pressDrawn(atlasStar, "the atlas row's star", way));
        EXPECT_EQ(sql("SELECT bookmarkTypeId FROM GameZoneBookmark WHERE mapZoneId = " + z + ";"), c.atlasGives);
        ASSERT_TRUE(sgtest::pressDrawn(atlas->getCloseButton(), "the atlas's close button", way));
        tick(0.3f);
        ASSERT_FALSE(hub->isOverlayOpen());
        EXPECT_EQ(shownFrame(star, colours), colours[static_cast<std::size_t>(c.atlasGives)])
            << "the hub's star shows what the atlas stored";

        ASSERT_TRUE(sgtest::pressDrawn(star, "the hub's star", way));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneBookmark WHERE mapZoneId = " + z + ";"), 1);
        EXPECT_EQ(sql("SELECT bookmarkTypeId FROM GameZoneBookmark WHERE mapZoneId = " + z + ";"), c.hubGives);
        EXPECT_EQ(shownFrame(star, colours), colours[static_cast<std::size_t>(c.hubGives)]);
        if (c.stored >= 0) {
            EXPECT_EQ(gamedb::readGameZoneBookmark(*databases().save, zone)->getBookmarkTitle(), "Kel's");
        }
    }
    statusoverlay::setMaker(nullptr);
    KVOrbitScreens::setWorldListMaker(nullptr);
}

// A step that drew the fuel it was writing, refused by the save, has the
// game made again from the save: the map's ship holds the save's fuel, and
// the gauge and range line of the hub made again show it.
TEST_F(ZoneHubTest, TheHubsFuelGaugeShowsTheSavesFuelAfterARefusedStep)
{
    const int zone = landIn(3, 4, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    KVRegionMapHudEverywhere* bar = hub->getHud();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getRangeLabel(), nullptr);
    ASSERT_NE(bar->getFuelBar(), nullptr);
    const std::string saved = bar->getRangeLabel()->getString();
    const float savedWidth = bar->getFuelBar()->getContentSize().width;
    ASSERT_NE(saved.find("/ 40 Fuel /"), std::string::npos) << saved;
    KVEGameShipModel* row = map->getShipFigure()->getGameShip();
    CCGGameDb& db = *databases().save;
    exec("CREATE TEMP TRIGGER fuel_fault BEFORE UPDATE OF fuel ON GameShip BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    bool refused = false;
    try {
        gamedb::runUnderSavepoint(*db.getDb(), "tanks_filled", [&] {
            row->setFuel(100);
            bar->setFuelDirty(true);
            bar->buildStatusLine();
            ASSERT_NE(std::string(bar->getRangeLabel()->getString()).find("/ 100 Fuel /"), std::string::npos);
            sgtest::ownRows([&] { gamedb::updateGameShipCombat(db, row); });
        });
    } catch (const std::exception&) {
        refused = true;
    }
    exec("DROP TRIGGER fuel_fault;");
    ASSERT_TRUE(refused);
    tick(0.1f);
    EXPECT_EQ(fuel(), 40);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(again->getShipFigure()->getGameShip()->getFuel(), 40) << "the ship's row is the save's";
    ASSERT_TRUE(closeUndoneBox());
    hub = hubOver(again, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    bar = hub->getHud();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getRangeLabel(), nullptr);
    ASSERT_NE(bar->getFuelBar(), nullptr);
    EXPECT_EQ(std::string(bar->getRangeLabel()->getString()), saved) << "the range line shows the save's fuel";
    EXPECT_FLOAT_EQ(bar->getFuelBar()->getContentSize().width, savedWidth) << "and so does the gauge";
}

}  // namespace

namespace {

// A window of the screenshot checks: its pixels and the game scale asked for.
struct HubWindow {
    const char* name;
    int width, height, scale;
};

void PrintTo(const HubWindow& window, std::ostream* out)
{
    *out << window.name;
}

// The hub in the design size the game lays out for the window.
class ZoneHubAtWindowTest : public ZoneHubTest, public ::testing::WithParamInterface<HubWindow> {
protected:
    sg::SGSize windowSize() const override
    {
        const HubWindow& w = GetParam();
        const DesignChoice choice = AppDelegate::chooseDesignResolution(static_cast<float>(w.width),
                                                                        static_cast<float>(w.height), w.scale);
        const float scale = static_cast<float>(w.height) / static_cast<float>(choice.designHeight);
        return sg::SGSize(std::ceil(static_cast<float>(w.width) / scale), static_cast<float>(choice.designHeight));
    }
};

// With the zone's known rumour pinned in the event list the list's panel is
// drawn at the right edge; every service block's plate still stands clear of
// it and opens its service (or says why it cannot) where it is drawn, and the
// open service's tab closes it again.
TEST_P(ZoneHubAtWindowTest, EveryServicePlateIsPressedWhereDrawnUnderAPinnedRumour)
{
    const int zone = landIn(3, 4, 8, 12, 4);
    setRep(4, 10);
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 19, 190, 400, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    ASSERT_NE(hub->getEventList(), nullptr);
    ASSERT_NE(hub->getEventList()->getPinnedRow(), nullptr) << "the zone's rumour is pinned";
    ASSERT_TRUE(hub->getEventList()->getPanelBackground()->isVisible()) << "the list's panel is drawn";

    const sg::SGRect list = drawnRect(hub->getEventList()->getPanelBackground());
    std::vector<int> opened;
    int opens = 0;
    for (int code : {1, 2, 3, 4, 5, 6}) {
        KVZone::setServiceScreenMaker(code, [&opened, code](KVZone*, int) -> sg::SGNode* {
            opened.push_back(code);
            return sg::SGNode::create();
        });
    }
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    const struct {
        int code;
        const char* title;
    } plates[] = {{1, "Refuel Tanks"}, {2, "Patch Hull and Repair Components"}, {3, "Heal Wounds"},
                  {4, "Spice Hall Leave"}, {5, "Pay Crew Wages"}, {6, "Recruit New Crew"}};
    for (const auto& plate : plates) {
        SCOPED_TRACE(plate.title);
        std::vector<sg::SGMenuItem*> found;
        collectItems(
            hub->getServicePanelNode(),
            [&](sg::SGMenuItem* item) {
                auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
                return hover != nullptr && hover->getTitle() == plate.title;
            },
            found);
        ASSERT_EQ(found.size(), 1u);
        // The plate and the block's body below it lie whole beside the list.
        const std::vector<sg::SGMenuItem*> body = serviceItems(hub, plate.code);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_FALSE(overlap(drawnRect(found.front()), list)) << "the plate runs under the event list";
        EXPECT_FALSE(overlap(drawnRect(body.front()), list)) << "the block runs under the event list";
        opened.clear();
        const size_t said = box != nullptr ? box->lines.size() : 0;
        ASSERT_TRUE(sgtest::pressDrawn(found.front(), plate.title, way));
        tick(0.2f);
        if (opened.empty()) {
            // A service that cannot open here says why, in its record's words.
            std::string reason;
            if (auto* ship = dynamic_cast<KVEZoneShipResultModel*>(body.front()->getUserObject())) {
                reason = ship->getDetailText();
            } else if (auto* crew = dynamic_cast<KVEZoneCrewResultModel*>(body.front()->getUserObject())) {
                reason = crew->getDetailText();
            }
            ASSERT_NE(box, nullptr);
            ASSERT_GT(box->lines.size(), said) << "the pressed plate says nothing";
            EXPECT_EQ(box->lines.back(), reason);
            continue;
        }
        EXPECT_EQ(opened, std::vector<int>{plate.code});
        ++opens;
        ASSERT_TRUE(hub->isServiceOpen());
        const std::vector<sg::SGMenuItem*> tab = serviceItems(hub, plate.code);
        ASSERT_EQ(tab.size(), 1u);
        ASSERT_TRUE(sgtest::pressDrawn(tab.front(), std::string("the tab of ") + plate.title, way));
        tick(0.2f);
        EXPECT_FALSE(hub->isServiceOpen());
    }
    EXPECT_GE(opens, 2) << "the starport's refuel and repair open";
}

// Whether a node draws something of its own where it stands.
bool drawsItself(sg::SGNode* node)
{
    return (dynamic_cast<sg::SGSprite*>(node) != nullptr || dynamic_cast<sg::SGLabelBMFont*>(node) != nullptr ||
            dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr) &&
           node->getContentSize().width > 0 && node->getContentSize().height > 0;
}

bool inside(const sg::SGRect& inner, const sg::SGRect& outer)
{
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

bool below(sg::SGNode* node, sg::SGNode* root)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (n == root) {
            return true;
        }
    }
    return false;
}

// Every service screen the hub opens over itself, pressed where the hub
// draws it, stands alone over the hub's own panels: nothing of the zone
// panel (the contacts' cards, the faction's rating block) or of the event
// list, the pinned rumour's row and its panel, lies partly beside the
// screen's frame and partly under it, or over the frame.
TEST_P(ZoneHubAtWindowTest, AServiceScreenLeavesNoPanelOfTheHubBesideOrOverItsFrame)
{
    const int zone = landIn(3, 4, 8, 12, 4);
    setRep(4, 10);
    exec("UPDATE GameShip SET hull = hullMax / 2;");
    // Hurt, weary and unpaid crew, a clinic and a hall with room for them.
    exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 5, 5, 0, 1, 0);");
    exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
         "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
         "jobType, createdTurn, factionId) VALUES ((SELECT MAX(_id) FROM Character), " + std::to_string(ship) +
         ", 3, 0, 'Vell', 12, 12, 12, 12, 5, 12, 10, 100, 1, 100, 2);");
    exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
         "VALUES (" + std::to_string(zone) + ", 200, 8, 4, 8, 0);");
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 19, 190, 400, 1);");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, contactRep, characterKnows, "
         "mapZoneId) VALUES (78, 7, 4, 1, 'Oren', 40, 1, " + std::to_string(zone) + ");");
    KVZone::setServiceScreenMaker(zoneservice::kExchange, [](KVZone* hub, int kind) -> sg::SGNode* {
        return exchangeopen::openForHub(hub, hub->getRegionMap(), kind);
    });
    for (int service : {zoneservice::kRefuel, zoneservice::kRepair}) {
        KVZone::setServiceScreenMaker(service, [](KVZone* hub, int kind) -> sg::SGNode* {
            return starportopen::repairBayForHub(hub, hub->getRegionMap(), kind);
        });
    }
    for (int service : {zoneservice::kDoctor, zoneservice::kSpiceLeave, zoneservice::kWages, zoneservice::kRecruit}) {
        KVZone::setServiceScreenMaker(service, [service](KVZone* hub, int) -> sg::SGNode* {
            return spicehallopen::openForHub(hub, hub->getRegionMap(), service);
        });
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    ASSERT_NE(hub->getEventList()->getPinnedRow(), nullptr) << "the zone's rumour is pinned";
    ASSERT_GT(hub->getContactCount(), 0) << "a contact's card is shown";
    // A talent's landing, whose row shows the talent's picture at the
    // column's full width.
    KVEShipsLogModel* landing = KVEShipsLogModel::createEntry(200, 26, "Avoided orbital debris", "");
    landing->setIconName("talent_nav_flashcharge_normal.png");
    hub->getEventList()->addEvent(landing, false);
    hub->getEventList()->refresh();
    ASSERT_GT(hub->getEventList()->getEventRows()->count(), 0u);
    sg::SGNode* picture = static_cast<sg::SGNode*>(hub->getEventList()->getEventRows()->objectAtIndex(0))
                              ->getChildByTag(KVHudEventList::kIconTag);
    ASSERT_NE(picture, nullptr);
    ASSERT_GE(drawnRect(picture).size.width, 49.0f) << "the talent's picture fills the row's height";

    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    const struct {
        int code;
        const char* title;
    } plates[] = {{1, "Refuel Tanks"}, {2, "Patch Hull and Repair Components"}, {3, "Heal Wounds"},
                  {4, "Spice Hall Leave"}, {5, "Pay Crew Wages"}, {6, "Recruit New Crew"}, {10, "Buy cargo"}};
    int opened = 0;
    for (const auto& plate : plates) {
        SCOPED_TRACE(plate.title);
        std::vector<sg::SGMenuItem*> found;
        if (plate.code == zoneservice::kExchange) {
            found = exchangeItems(hub, 9);
        } else {
            collectItems(
                hub->getServicePanelNode(),
                [&](sg::SGMenuItem* item) {
                    auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
                    return hover != nullptr && hover->getTitle() == plate.title;
                },
                found);
        }
        ASSERT_EQ(found.size(), 1u);
        ASSERT_TRUE(sgtest::pressDrawn(found.front(), plate.title, way));
        tick(0.3f);
        sg::SGNode* screen = hub->getOpenServiceScreen();
        if (screen == nullptr) {
            ADD_FAILURE() << "the service did not open";
            continue;
        }
        ++opened;
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(scene, order);
        // The frame: every plate the screen draws, the first of them the
        // lowest.
        std::optional<sg::SGRect> frame;
        size_t frameAt = order.size();
        for (size_t i = 0; i < order.size(); ++i) {
            if (dynamic_cast<sg::extension::SGScale9Sprite*>(order[i]) != nullptr && below(order[i], screen)) {
                sg::SGRect r = drawnRect(order[i]);
                if (frame) {
                    const float minX = std::min(frame->getMinX(), r.getMinX());
                    const float minY = std::min(frame->getMinY(), r.getMinY());
                    r = sg::SGRect(minX, minY, std::max(frame->getMaxX(), r.getMaxX()) - minX,
                                   std::max(frame->getMaxY(), r.getMaxY()) - minY);
                }
                frame = r;
                frameAt = std::min(frameAt, i);
            }
        }
        ASSERT_TRUE(frame.has_value());
        for (size_t i = 0; i < order.size(); ++i) {
            sg::SGNode* node = order[i];
            if (!drawsItself(node) || !(below(node, hub->getMainLayer()) || below(node, hub->getEventList()))) {
                continue;
            }
            const sg::SGRect drawn = drawnRect(node);
            SCOPED_TRACE(sgtest::describeNode(node));
            if (i > frameAt) {
                EXPECT_FALSE(overlap(drawn, *frame)) << "drawn over the service's frame";
            } else {
                EXPECT_TRUE(!overlap(drawn, *frame) || inside(drawn, *frame)) << "shown beside the frame, cut by it";
            }
        }
        const std::vector<sg::SGMenuItem*> tab = serviceItems(hub, plate.code);
        ASSERT_EQ(tab.size(), 1u);
        ASSERT_TRUE(sgtest::pressDrawn(tab.front(), std::string("the tab of ") + plate.title, way));
        tick(0.2f);
        EXPECT_FALSE(hub->isServiceOpen());
        EXPECT_TRUE(hub->getRatingsLayer()->isVisible() && hub->getContactsLayer()->isVisible())
            << "the zone panel comes back with the service closed";
    }
    EXPECT_EQ(opened, 7);
}

// The windows of the screenshot checks: full screen, a window on each of
// those screens, and a 1280 x 720 screen with the game scale set to 90.
const HubWindow kHubWindows[] = {
    {"1280x720", 1280, 720, -1},         {"1600x900", 1600, 900, -1},
    {"1920x1080", 1920, 1080, -1},       {"2560x1440", 2560, 1440, -1},
    {"1280x720_window", 1270, 612, -1},  {"1600x900_window", 1590, 792, -1},
    {"1920x1080_window", 1910, 972, -1}, {"2560x1440_window", 2550, 1332, -1},
    {"1280x720_at_90", 1280, 720, 90},
};

INSTANTIATE_TEST_SUITE_P(Windows, ZoneHubAtWindowTest, ::testing::ValuesIn(kHubWindows),
                         [](const ::testing::TestParamInfo<HubWindow>& info) { return std::string(info.param.name); });

}  // namespace



namespace {

// The hub at the 4:3 windows whose layout is 1600 points wide (800 to 1152
// pixels across: a 1600 x 1200 design), where the compact service row
// reaches under the edges of the bar's Faction Politics and Zuza Atlas.
class ZoneHubAtSquareWindowTest : public ZoneHubAtWindowTest {};

// With a service open the hub's compact row stands under the bar's hex
// buttons at their inner edges; a press where a hex button is drawn over a
// tab of the row opens that button's list, not the tab's service, as the
// service opens and after the row is built again (a second service opened
// from it, then the first again).
TEST_P(ZoneHubAtSquareWindowTest, TheBarsButtonsTakeThePressesWhereTheyAreDrawnOverTheServiceRow)
{
    const int zone = landIn(3, 4, 8, 12, 4);
    setRep(4, 10);
    exec("UPDATE GameShip SET hull = hullMax / 2;");
    std::vector<int> opened;
    for (int code : {zoneservice::kRefuel, zoneservice::kRepair}) {
        KVZone::setServiceScreenMaker(code, [&opened, code](KVZone*, int) -> sg::SGNode* {
            opened.push_back(code);
            return sg::SGNode::create();
        });
    }
    // The lists are refused (none is made), so each press leaves the hub as
    // it stands and says why.
    std::vector<statusoverlay::List> asked;
    statusoverlay::setMaker([&asked](statusoverlay::List list, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
        asked.push_back(list);
        return nullptr;
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    const auto platePress = [&](const char* title) {
        std::vector<sg::SGMenuItem*> found;
        collectItems(
            hub->getServicePanelNode(),
            [&](sg::SGMenuItem* item) {
                auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
                return hover != nullptr && hover->getTitle() == title;
            },
            found);
        return !found.empty() && sgtest::pressDrawn(found.front(), title, way);
    };
    // A point where the hex button is drawn over a tab of the row: its
    // picture shows there (the frame differs with it hidden).
    const auto pointOverTheRow = [&](sg::SGMenuItem* hex, sg::SGPoint* at) -> ::testing::AssertionResult {
        const sg::SGRect drawn = drawnRect(hex);
        std::vector<sg::SGMenuItem*> tabs;
        collectItems(hub->getServicePanelNode(), [](sg::SGMenuItem* item) { return item->isVisible(); }, tabs);
        const sgtest::WindowSizeView view(director);
        const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
        hex->setVisible(false);
        const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
        hex->setVisible(true);
        const float scale = static_cast<float>(with.width) / director->getWinSize().width;
        for (sg::SGMenuItem* tab : tabs) {
            const sg::SGRect under = drawnRect(tab);
            if (!overlap(drawn, under)) {
                continue;
            }
            const float minX = std::max(drawn.getMinX(), under.getMinX()) + 1.0f;
            const float maxX = std::min(drawn.getMaxX(), under.getMaxX()) - 1.0f;
            const float minY = std::max(drawn.getMinY(), under.getMinY()) + 1.0f;
            const float maxY = std::min(drawn.getMaxY(), under.getMaxY()) - 1.0f;
            for (float y = minY; y <= maxY; y += 1.0f) {
                for (float x = minX; x <= maxX; x += 1.0f) {
                    const sg::SGRect pixel(x * scale - 1.0f, y * scale - 1.0f, 3.0f, 3.0f);
                    if (sgtest::differingShare(with, without, pixel) == 1.0f) {
                        *at = sg::SGPoint(x, y);
                        return ::testing::AssertionSuccess();
                    }
                }
            }
        }
        return ::testing::AssertionFailure() << "the button is drawn over no tab of the row";
    };
    const struct {
        const char* button;
        statusoverlay::List list;
    } buttons[] = {{"Faction Politics", statusoverlay::List::Politics}, {"Zuza Atlas", statusoverlay::List::Atlas}};
    const char* services[] = {"Refuel Tanks", "Patch Hull and Repair Components", "Refuel Tanks"};
    int opens = 0;
    for (const char* service : services) {
        SCOPED_TRACE(service);
        if (opens == 0) {
            ASSERT_TRUE(platePress(service));
        } else {
            // From the row: the other service's tab (its icon) opens it.
            const int code = std::string(service) == "Refuel Tanks" ? zoneservice::kRefuel : zoneservice::kRepair;
            const std::vector<sg::SGMenuItem*> tab = serviceItems(hub, code);
            ASSERT_EQ(tab.size(), 1u);
            ASSERT_TRUE(sgtest::pressDrawn(tab.front(), service, way));
        }
        tick(0.3f);
        ++opens;
        ASSERT_TRUE(hub->isServiceOpen());
        ASSERT_EQ(opened.size(), static_cast<size_t>(opens));
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.button);
            sg::SGMenuItem* hex = nullptr;
            for (int i = 0; i < 8 && hex == nullptr; ++i) {
                auto* hover = dynamic_cast<KVHover*>(hub->getHud()->getHexButton(i)->getHoverNode());
                if (hover != nullptr && hover->getTitle() == b.button) {
                    hex = hub->getHud()->getHexButton(i);
                }
            }
            ASSERT_NE(hex, nullptr);
            sg::SGPoint at;
            ASSERT_TRUE(pointOverTheRow(hex, &at));
            asked.clear();
            clickAt(at);
            tick(0.2f);
            EXPECT_EQ(asked, std::vector<statusoverlay::List>{b.list}) << "pressed at " << at.x << ", " << at.y;
            EXPECT_TRUE(hub->isServiceOpen()) << "the press closed the open service through its tab";
            EXPECT_EQ(opened.size(), static_cast<size_t>(opens)) << "the press opened a service through its tab";
        }
    }
}

const HubWindow kSquareWindows[] = {{"1024x768", 1024, 768, -1}};

INSTANTIATE_TEST_SUITE_P(Windows, ZoneHubAtSquareWindowTest, ::testing::ValuesIn(kSquareWindows),
                         [](const ::testing::TestParamInfo<HubWindow>& info) { return std::string(info.param.name); });

}  // namespace
