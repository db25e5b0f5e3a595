#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "input/SGKeyboardDelegate.h"
#include "base/SGInteger.h"
#include "combat/KVCombatScreens.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/Ships.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVHudBarRules.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapTurns.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "nodes/SGLayer.h"
#include "orbit/KVWorldOrbit.h"
#include "render/SGTextureCache.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVZoneTexts.h"
#include "services/KVBlockPlayerOpener.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "extensions/SGTableView.h"
#include "support/SGPressRow.h"
#include "services/KVOrbitScreens.h"
#include "services/KVZoneHubOpener.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "story/KVBlockPlayer.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"

namespace {

// A screen that only marks where another subsystem's screen would open.
class StandIn : public sg::SGLayer {
public:
    static StandIn* create(std::string name)
    {
        auto* layer = new StandIn();
        layer->init();
        layer->name = std::move(name);
        layer->autorelease();
        return layer;
    }
    std::string name;
};

constexpr int kWorld1Planet = 9001;

class WorldOrbitTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVWorldOrbit::registerOpener();
        KVZone::registerOpener();
        KVBlockPlayer::registerOpener();
        KVHudBarkBox::setMaker([this](int, KVRegionMap*) -> sg::SGNode* {
            box = hudtest::RecordingBarkBox::create();
            return box;
        });
        KVOrbitScreens::setOperationMaker([this](KVWorldOrbitDelegate*, KVRegionMap*, int type, int rumorId) {
            operations.push_back({type, rumorId});
            return StandIn::create("operation " + std::to_string(type));
        });
        KVOrbitScreens::setMissionRunMaker([this](int, int stepId, KVRegionMap*) {
            missionRuns.push_back(stepId);
            return StandIn::create("mission step");
        });
        KVCombatRouterOpener::setMaker([this](KVRegionMap*, KVZoneDelegate*) {
            ++routerOpened;
            return StandIn::create("router");
        });
        exec("UPDATE GameData SET money = 5000;");
        exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
        exec("DELETE FROM GameBlockPlanet; DELETE FROM GameKnownPlanet; DELETE FROM GameCombatPending;");
        exec("DELETE FROM GameMission; DELETE FROM GameZoneBookmark; DELETE FROM GameTalent;");
        exec("DELETE FROM GameCharacter; DELETE FROM Character;");
        exec("UPDATE map.MapPlanet SET type = 2, size = 3, atmosphere = 1, danger = 2 WHERE _id = 9001;");
        setRandomState(12345);
    }
    void TearDown() override
    {
        // The screens over the map leave while the map they borrow from is
        // still there.
        if (director != nullptr && director->getSceneStackCount() > 1) {
            director->popToRootScene();
            frame();
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        KVOrbitScreens::setOrbitMaker(nullptr);
        KVOrbitScreens::setOperationMaker(nullptr);
        KVOrbitScreens::setMissionRunMaker(nullptr);
        KVCombatRouterOpener::setMaker({});
        RegionMapSaveTest::TearDown();
    }

    // Crew of the active ship; the last `tired` of them at Morale 40.
    void addCrew(int count, int tired = 0)
    {
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(500 + i);
            const int spirit = i >= count - tired ? 40 : 90;
            exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (" + id + ", 1, 90, " +
                 std::to_string(spirit) + ", 1, 0);");
            exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, "
                 "skGunnery, skCommand) VALUES (" + id + ", " + id + ", " + std::to_string(ship) +
                 ", 2, 'Hand " + id + "', 3, 5, 6);");
        }
    }
    void giveTalent(int member, int talentType, int usedTurn = 0)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(member) + ", " + std::to_string(talentType) + ", 1, " + std::to_string(usedTurn) + ");");
    }
    void setPlanetRumor(int type)
    {
        exec("DELETE FROM RumorPlanet;");
        if (type != 0) {
            exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
                 "(9001, " + std::to_string(type) + ", 1, 9999, 0);");
        }
    }
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
            for (int i = 0; i < 60 && !map->isIdle(); ++i) {
                tick(0.1f);
            }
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
    // An orbit of world 1 pushed over the map as the arrival pushes it, with
    // its entry run.
    KVWorldOrbit* orbitOver(KVRegionMapScene* map)
    {
        if (!KVOrbitScreens::pushOrbit(1, map, false)) {
            return nullptr;
        }
        KVWorldOrbit* orbit = waitFor<KVWorldOrbit>();
        // Its entry events have run.
        tick(0.2f);
        return orbit;
    }
    // Back to the map and a new arrival at world 1.
    KVWorldOrbit* freshOrbit(KVRegionMapScene* map)
    {
        director->popToSceneStackLevel(1);
        for (int i = 0; i < 20 && topScreen() != map; ++i) {
            tick(0.1f);
        }
        return topScreen() == map ? orbitOver(map) : nullptr;
    }
    static void collect(sg::SGNode* node, const std::function<bool(sg::SGNode*)>& take, std::vector<sg::SGNode*>& out)
    {
        if (node == nullptr) {
            return;
        }
        if (take(node)) {
            out.push_back(node);
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collect(static_cast<sg::SGNode*>(children->objectAtIndex(i)), take, out);
        }
    }
    static std::string hoverTitle(sg::SGMenuItem* item)
    {
        auto* hover = item != nullptr ? dynamic_cast<KVHover*>(item->getHoverNode()) : nullptr;
        return hover != nullptr ? hover->getTitle() : std::string();
    }
    // The land button of a zone's block.
    static sg::SGMenuItemSprite* landButton(KVWorldOrbit* orbit, int zoneId)
    {
        std::vector<sg::SGNode*> found;
        collect(
            orbit->getPlanetInfoLayer(),
            [zoneId](sg::SGNode* node) {
                auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
                return item != nullptr && item->getTag() == zoneId && hoverTitle(item) != "Bookmark Zone";
            },
            found);
        return found.empty() ? nullptr : static_cast<sg::SGMenuItemSprite*>(found.front());
    }
    static sg::SGMenuItemSprite* bookmarkStar(KVWorldOrbit* orbit, int zoneId)
    {
        std::vector<sg::SGNode*> found;
        collect(
            orbit->getPlanetInfoLayer(),
            [zoneId](sg::SGNode* node) {
                auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
                return item != nullptr && item->getTag() == zoneId && hoverTitle(item) == "Bookmark Zone";
            },
            found);
        return found.empty() ? nullptr : static_cast<sg::SGMenuItemSprite*>(found.front());
    }
    // The hover titles of the operation buttons, in menu order.
    static std::vector<std::string> offeredOperations(KVWorldOrbit* orbit)
    {
        std::vector<std::string> titles;
        sg::SGNode* menu = orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsMenuTag);
        sg::SGArray* items = menu != nullptr ? menu->getChildren() : nullptr;
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            titles.push_back(hoverTitle(dynamic_cast<sg::SGMenuItem*>(items->objectAtIndex(i))));
        }
        return titles;
    }
    std::vector<std::string> eventTitles(KVRegionMap* map)
    {
        std::vector<std::string> titles;
        sg::SGArray* log = map->hudEvents().eventLog();
        for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
            titles.push_back(static_cast<KVEShipsLogModel*>(log->objectAtIndex(i))->getLogEntry());
        }
        return titles;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& text)
    {
        for (const std::string& t : texts) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }
    bool inputOn() { return director->getTouchDispatcher()->isDispatchEvents(); }
    int turn() { return sql("SELECT turn FROM GameData;"); }
    int fuel() { return sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"); }
    int shipDamage()
    {
        return sql("SELECT COALESCE(SUM(componentDamage), 0) FROM ShipDeckCompartment WHERE gameShipId = " +
                   std::to_string(ship) + ";");
    }

    hudtest::RecordingBarkBox* box = nullptr;
    std::vector<std::pair<int, int>> operations;
    std::vector<int> missionRuns;
    int routerOpened = 0;
};

// A captain clicks the world the ship stands on: the arrival opens its orbit
// with the world's zones, the first visit is recorded, a touch on a zone's
// land button lands there and opens the hub, Back returns to the orbit and
// again to the map; a second arrival records no second first visit.
TEST_F(WorldOrbitTest, ClickTheWorldLandAndComeBack)
{
    setTurn(50);
    const int town = addZone(1, 3, 3, 5, 12, 4);
    const int wilds = addZone(1, 9, 3, 0, 0, 0, 1, 3);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isIdle());
    sg::SGNode* tiles = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    ASSERT_NE(tiles, nullptr);
    clickAt(tiles->convertToWorldSpace(sg::SGPoint(kWorld1X, kWorld1Y)));
    KVWorldOrbit* orbit = waitFor<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr) << "the arrival pushes the orbit over the map";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameKnownPlanet WHERE planetId = 9001;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry = 'Made world-fall at World 1 for the first time.' "
                  "AND entryTypeId = 4;"),
              1);
    EXPECT_EQ(sql("SELECT COALESCE(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 1;"), 1)
        << "the visit the log records is counted";
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 60;"), kWorld1Planet);
    EXPECT_EQ(map->orbitWorldId, 1);
    EXPECT_EQ(orbit->getFirstZoneId(), town);
    EXPECT_EQ(orbit->getSecondZoneId(), wilds);
    EXPECT_EQ(orbit->getBarkBox(), box);
    EXPECT_NE(orbit->getHudEventList(), nullptr);
    EXPECT_EQ(offeredOperations(orbit), (std::vector<std::string>{"Defensive Patrol", "Piracy"}));
    ASSERT_NE(orbit->getLandingZoneButton(), nullptr);
    EXPECT_FALSE(orbit->getLandingZoneButton()->isEnabled()) << "the ship is not landed here";

    sg::SGMenuItemSprite* land = landButton(orbit, town);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(hoverTitle(land), "Attempt Landing");
    const int turnBefore = turn();
    clickNode(land);
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr) << "the landing opens the zone hub over the orbit";
    EXPECT_EQ(hub->getZoneId(), town);
    EXPECT_GT(turn(), turnBefore) << "the landing took time";
    EXPECT_EQ(map->getLandedZoneId(), town);

    pressBack();
    ASSERT_EQ(waitFor<KVWorldOrbit>(), orbit) << "Back from the hub finds the orbit below it";
    EXPECT_TRUE(orbit->getLandingZoneButton()->isEnabled()) << "the ship is landed at this world now";
    EXPECT_EQ(hoverTitle(landButton(orbit, town)), "Return to Landing Zone");
    EXPECT_EQ(orbit->getPlanetInfoLayer()->getChildrenCount(), 2u) << "entering again builds no second blocks";
    const int turnLanded = turn();
    clickNode(orbit->getLandingZoneButton());
    ASSERT_NE(waitFor<KVZone>(), nullptr) << "the landed zone again, at no cost";
    EXPECT_EQ(turn(), turnLanded);
    pressBack();
    ASSERT_EQ(waitFor<KVWorldOrbit>(), orbit);

    pressBack();
    for (int i = 0; i < 20 && topScreen() != map; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(topScreen(), map);
    KVWorldOrbit* again = orbitOver(map);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameKnownPlanet WHERE planetId = 9001;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'Made world-fall%';"), 1)
        << "a later visit writes no log";
    EXPECT_EQ(sql("SELECT COALESCE(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 1;"), 1)
        << "and counts no second visit";
}

// Landed from the orbit, the ship is where the zone is: its faction, not the
// world's, answers for the location until the map is entered again.
TEST_F(WorldOrbitTest, ALandingMakesTheZonesFactionTheLocation)
{
    const int town = addZone(1, 3, 5, 5, 12, 4);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(map->getCurrentFactionId(), 3) << "in orbit, the world's faction";

    ASSERT_TRUE(pressDrawn(landButton(orbit, town), "Attempt Landing"));
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(map->getCurrentFactionId(), 5) << "landed, the zone's faction";

    pressBack();
    ASSERT_EQ(waitFor<KVWorldOrbit>(), orbit);
    pressBack();
    for (int i = 0; i < 20 && topScreen() != map; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(topScreen(), map);
    EXPECT_EQ(map->getCurrentFactionId(), 6) << "back on the map, the quadrant's faction";
}

// The land button's case by the world's and the zone's rumours and the zone
// type; the first case that holds wins.
TEST_F(WorldOrbitTest, LandButtonsFollowRumoursAndZoneTypes)
{
    struct Case {
        const char* name;
        int planetRumor;
        int zoneType;
        int zoneRumor;
        const char* title;
        bool enabled;
    };
    const Case cases[] = {
        {"plain holding", 0, 3, 0, "Attempt Landing", true},
        {"quarantined holding", 5, 3, 0, "Quarantine Rumor", true},
        {"quarantine spares the wilderness", 5, 9, 0, "Attempt Landing", true},
        {"trade blockade", 1, 3, 0, "Run Blockade", true},
        {"plague blockade", 7, 10, 0, "Run Blockade", true},
        {"razed holding", 0, 3, 23, "Nowhere to Land", false},
        {"orbital station", 0, 10, 0, "Attempt Docking", true},
    };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM map.MapZone WHERE planetId = 9001; DELETE FROM RumorZone;");
        const int zone = addZone(1, c.zoneType, 3, 5);
        setPlanetRumor(c.planetRumor);
        if (c.zoneRumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(c.zoneRumor) + ", 1, 9999, 0);");
        }
        KVWorldOrbit* orbit = KVWorldOrbit::create(1, map);
        ASSERT_NE(orbit, nullptr);
        scene->addChild(orbit, 10);
        sg::SGMenuItemSprite* land = landButton(orbit, zone);
        ASSERT_NE(land, nullptr);
        EXPECT_EQ(hoverTitle(land), c.title);
        EXPECT_EQ(land->isEnabled(), c.enabled);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM RumorZone WHERE characterKnows = 0;"), 0) << "seen from orbit";
        orbit->removeFromParentAndCleanup(true);
    }
}

// The star cycles gold, red, blue, green and off; the save keeps one row.
TEST_F(WorldOrbitTest, TheBookmarkStarCyclesItsColours)
{
    const int zone = addZone(1, 3, 3, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    const int expected[] = {1, 2, 3, 4, 0};
    for (int type : expected) {
        sg::SGMenuItemSprite* star = bookmarkStar(orbit, zone);
        ASSERT_NE(star, nullptr);
        clickNode(star);
        EXPECT_EQ(sql("SELECT bookmarkTypeId FROM GameZoneBookmark WHERE mapZoneId = " + std::to_string(zone) + ";"),
                  type);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneBookmark;"), 1);
    }
}

// A star cycled keeps the title its row had, quotes and all.
TEST_F(WorldOrbitTest, TheBookmarkStarKeepsItsTitle)
{
    const int zone = addZone(1, 3, 3, 5);
    exec("INSERT INTO GameZoneBookmark (mapZoneId, bookmarkTypeId, bookmarkTitle) VALUES (" + std::to_string(zone) +
         ", 1, 'Ezra''s haven');");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    for (int type : {2, 3}) {
        sg::SGMenuItemSprite* star = bookmarkStar(orbit, zone);
        ASSERT_NE(star, nullptr);
        clickNode(star);
        EXPECT_EQ(sql("SELECT bookmarkTypeId FROM GameZoneBookmark WHERE mapZoneId = " + std::to_string(zone) + ";"),
                  type);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneBookmark WHERE bookmarkTitle = 'Ezra''s haven';"), 1);
    }
}

// Each hazard of the world's rumour, with and without the crew talent that
// answers it, on a fixed seed.
TEST_F(WorldOrbitTest, ArrivalHazardsStrikeOnceAndTalentsAnswerThem)
{
    struct Case {
        const char* name;
        int rumor;
        int talent;
        const char* event;
        bool damaged;
    };
    const Case cases[] = {
        {"meteor storm", 2, 0, "A shower of meteorites damaged our ship and reduced morale.", true},
        {"meteor storm, defensive fire", 2, 700, "Defensive fire shields from meteorite damage.", true},
        {"ion storm", 6, 0, "Destructive forces of the ion storm damaged our ship and reduced crew morale.", true},
        {"ion storm, shielded", 6, 156, "", false},
        {"xeno spores", 4, 0, "Xeno spores floating in this system have damaged our ship and reduced morale.", true},
        {"duvori spores", 13, 0, "Xeno spores floating in this system have damaged our ship and reduced morale.",
         true},
        {"pirates: no hazard", 3, 0, "", false},
    };
    addZone(1, 3, 3, 5);
    addCrew(6);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(777);
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0; DELETE FROM GameTalent;");
        if (c.talent != 0) {
            giveTalent(500, c.talent);
        }
        setPlanetRumor(c.rumor);
        map->hudEvents().reset();
        exec("DELETE FROM GameState WHERE stateType = " + std::to_string(gamedb::kArrivalHazardsState) + ";");
        KVWorldOrbit* orbit = KVWorldOrbit::create(1, map);
        ASSERT_NE(orbit, nullptr);
        const std::vector<std::string> events = eventTitles(map);
        if (c.event[0] != '\0') {
            EXPECT_TRUE(contains(events, c.event)) << (events.empty() ? "no events" : events.front());
        }
        EXPECT_EQ(shipDamage() > 0, c.damaged);
        if (c.talent != 0) {
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), turn()) << "the talent is spent";
        }
        EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = " +
                      std::to_string(gamedb::kArrivalHazardsState) + ";"),
                  kWorld1Planet)
            << "the save holds the arrival's hazards struck";
        // The same arrival does not strike twice.
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0;");
        KVWorldOrbit* again = KVWorldOrbit::create(1, map);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(shipDamage(), 0);
    }
}

// A talent that learns a rumour on arrival keeps the rumour's own title on
// the event and tells the talent on the line under it, as the hub and the
// recruiting do.
TEST_F(WorldOrbitTest, ARumourLearnedByTalentKeepsItsTitle)
{
    const int talent = sql("SELECT MIN(talentType) FROM data.Talent WHERE actionType = 39 AND resultType = 3;");
    ASSERT_GT(talent, 0);
    addZone(1, 3, 3, 5);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setPlanetRumor(0);
    exec("DELETE FROM RumorZone; DELETE FROM RumorQuadrant;");
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows) SELECT regionId, 1, "
         "1, 9999, 0 FROM map.MapPlanet WHERE _id = 9001;");
    const std::string byTalent = "Learned Rumor by Talent: ";
    KVEShipsLogModel* learned = nullptr;
    // The talent works on a roll against its holder's skill: arrivals are
    // made until it does.
    for (unsigned seed = 1; seed <= 60 && learned == nullptr; ++seed) {
        setRandomState(seed);
        exec("DELETE FROM GameTalent; UPDATE RumorQuadrant SET characterKnows = 0;");
        giveTalent(500, talent);
        map->hudEvents().reset();
        exec("DELETE FROM GameState WHERE stateType = " + std::to_string(gamedb::kArrivalHazardsState) + ";");
        ASSERT_NE(KVWorldOrbit::create(1, map), nullptr);
        sg::SGArray* log = map->hudEvents().eventLog();
        for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
            auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
            if ((entry->getLogEntry() + entry->getHeadline()).find(byTalent) != std::string::npos) {
                learned = entry;
            }
        }
    }
    ASSERT_NE(learned, nullptr) << "the talent learned the rumour";
    EXPECT_EQ(learned->getLogEntry().rfind(std::string(quadrantRumorName(1)) + " in ", 0), 0u)
        << learned->getLogEntry();
    EXPECT_EQ(learned->getHeadline().rfind(byTalent, 0), 0u) << learned->getHeadline();
    EXPECT_GT(learned->getHeadline().size(), byTalent.size()) << "the talent is named";
}

// The landing's costs and test: a station is free of the test, a quarantine
// refuses, the safe-landing talent costs one fuel, and a failed test under a
// blockade is interrupted into a pending combat handed to the router 3 s
// later while the hub stays closed.
TEST_F(WorldOrbitTest, LandingCostsRefusalsAndTheInterruptedLanding)
{
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);

    // A station: no test, one turn.
    const int station = addZone(1, 10, 3, 5);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    int before = turn();
    const int fuelBefore = fuel();
    orbit->landOnPlanet(station);
    ASSERT_NE(waitFor<KVZone>(), nullptr);
    EXPECT_EQ(turn(), before + 1);
    EXPECT_EQ(fuel(), fuelBefore);
    pressBack();
    ASSERT_EQ(waitFor<KVWorldOrbit>(), orbit);
    map->setCurrentZoneId(0);

    // The safe-landing talent.
    const int town = addZone(1, 3, 3, 5);
    giveTalent(500, 703);
    const int fuelNow = fuel();
    before = turn();
    orbit->landOnPlanet(town);
    ASSERT_NE(waitFor<KVZone>(), nullptr);
    EXPECT_EQ(fuel(), fuelNow - 1);
    EXPECT_EQ(turn(), before + 1);
    EXPECT_TRUE(contains(eventTitles(map), "Efficient and safe landing only costs 1 Fuel"));
    pressBack();
    ASSERT_EQ(waitFor<KVWorldOrbit>(), orbit);
    map->setCurrentZoneId(0);

    // A quarantine, seen on the next arrival: refused, nothing paid, input
    // back.
    setPlanetRumor(5);
    orbit = freshOrbit(map);
    ASSERT_NE(orbit, nullptr);
    before = turn();
    box->lines.clear();
    orbit->landOnPlanet(town);
    EXPECT_EQ(turn(), before);
    EXPECT_TRUE(inputOn());
    ASSERT_FALSE(box->lines.empty());
    EXPECT_EQ(box->lines.back(), "We can Patrol to try to break this Quarantine.");
    EXPECT_EQ(topScreen(), orbit);

    // A blockade of a dangerous world late in the game: the test fails and
    // the landing is interrupted.
    exec("DELETE FROM GameTalent;");
    exec("UPDATE map.MapPlanet SET danger = 10 WHERE _id = 9001;");
    setPlanetRumor(1);
    map->getGameData()->setTurn(400);
    orbit = freshOrbit(map);
    ASSERT_NE(orbit, nullptr);
    before = map->getGameData()->getTurn();
    orbit->landOnPlanet(town);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE combatType = 1 AND combatRange = 5;"), 1);
    // The ambush is dated by the turn the landing began; the landing's
    // turns are still paid.
    EXPECT_EQ(map->getTurnProcessor()->getLandingInterruptTurn(), before);
    EXPECT_GT(turn(), before);
    EXPECT_EQ(routerOpened, 0);
    tick(2.9f);
    EXPECT_EQ(routerOpened, 0) << "the banner plays first";
    tick(0.3f);
    EXPECT_EQ(routerOpened, 1) << "3 s later the router takes the pending combat";
    auto* router = waitFor<StandIn>();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->name, "router");
}

// The ambush of a failed landing raises its enemy with the map's rich-hold
// flag: only a rich hold adds the bonus batch of goods (types 42 and up) that
// a military ship's own cargo never holds.
TEST_F(WorldOrbitTest, TheLandingAmbushCarriesTheMapsRichHoldFlag)
{
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int town = addZone(1, 3, 3, 5);
    exec("UPDATE map.MapPlanet SET danger = 10 WHERE _id = 9001;");
    setPlanetRumor(1);
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "rich hold" : "plain hold");
        exec("DELETE FROM GameCombatPending;");
        map->shipCombatFlag = rich;
        map->getGameData()->setTurn(rich ? 500 : 400);
        KVWorldOrbit* orbit = freshOrbit(map);
        ASSERT_NE(orbit, nullptr);
        sg::SGMenuItemSprite* land = landButton(orbit, town);
        ASSERT_NE(land, nullptr);
        clickNode(land);
        const int enemy = sql("SELECT combatShipId FROM GameCombatPending WHERE combatType = 1;");
        ASSERT_GT(enemy, 0) << "the blockade's ambush";
        EXPECT_EQ(sql("SELECT aiType FROM GameCombatPending;"), 4);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE cargoTypeId >= 42 AND gameShipId = " +
                      std::to_string(enemy) + ";") > 0,
                  rich);
    }
}

// The Pilot test of a landing: an easy world passes, a deadly one fails
// and costs more, a saving talent turns the failure into a landing, a tie
// passes; early in the game no failure is interrupted, so the hub opens
// each time.
TEST_F(WorldOrbitTest, TheLandingTestPassesFailsOrIsSavedByATalent)
{
    struct Case {
        const char* name;
        int danger;
        int talent;
        int entryType;
        bool noPilot = false;  // no pilot rating aboard: no dice on either side
    };
    const Case cases[] = {
        {"an easy world", 0, 0, 25},
        {"a deadly world", 10, 0, 27},
        {"a deadly world, a saving talent", 10, 6, 26},
        {"a tie of no successes on either side", 0, 0, 25, true},
    };
    setTurn(50);
    const int town = addZone(1, 3, 3, 5);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE map.MapPlanet SET danger = " + std::to_string(c.danger) +
             ", atmosphere = 0, size = 0 WHERE _id = 9001;");
        exec("DELETE FROM GameTalent;");
        if (c.talent != 0) {
            giveTalent(500, c.talent);
        }
        if (c.noPilot) {
            exec("UPDATE data.ShipComponent SET skPilot = 0;");
        }
        KVWorldOrbit* orbit = freshOrbit(map);
        ASSERT_NE(orbit, nullptr);
        map->hudEvents().reset();
        setRandomState(99);
        const int turnBefore = turn();
        orbit->landOnPlanet(town);
        ASSERT_NE(waitFor<KVZone>(), nullptr) << "never interrupted before turn 101";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
        KVEShipsLogModel* test = nullptr;
        sg::SGArray* log = map->hudEvents().eventLog();
        for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
            auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
            if (entry->getSkillId() == 7) {
                test = entry;
            }
        }
        ASSERT_NE(test, nullptr) << "the Pilot test is in the event list";
        if (c.noPilot) {
            ASSERT_NE(test->getDetailText().find("Rolled Pilot 0 (strong) + 0 (standard) versus 0 (strong) + 0"),
                      std::string::npos)
                << test->getDetailText();
        }
        EXPECT_EQ(test->getEntryTypeId(), c.entryType);
        EXPECT_EQ(test->getExtraFuelCost() > 0, c.entryType == 27);
        if (c.talent != 0) {
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), turnBefore);
        }
        map->setCurrentZoneId(0);
    }
}

// A landing whose writes fail half-way is undone: fuel and turn stay as the
// save holds them, the game is made again from the save with the ship not
// landed, and a later landing from the world's orbit goes through.
TEST_F(WorldOrbitTest, ALandingThatFailsHalfWayIsUndone)
{
    setTurn(60);
    const int town = addZone(1, 3, 3, 5);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    const int fuelBefore = fuel();
    exec("CREATE TEMP TRIGGER refuse_turn BEFORE UPDATE ON GameData BEGIN SELECT RAISE(ABORT, 'injected'); END;");
    orbit->landOnPlanet(town);
    tick(0.1f);
    exec("DROP TRIGGER refuse_turn;");
    EXPECT_EQ(fuel(), fuelBefore);
    EXPECT_EQ(turn(), 60);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 0) << "not landed";
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "injected");
    EXPECT_EQ(again->getGameData()->getTurn(), 60);
    EXPECT_EQ(again->getShipFigure()->getGameShip()->getFuel(), fuelBefore);
    EXPECT_EQ(again->getLandedZoneId(), 0);
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);
    EXPECT_EQ(topScreen(), again) << "no hub of a landing the save refused";
    orbit = orbitOver(again);
    ASSERT_NE(orbit, nullptr);
    EXPECT_TRUE(inputOn());
    orbit->landOnPlanet(town);
    EXPECT_NE(waitFor<KVZone>(), nullptr);
    EXPECT_GT(turn(), 60);
}

// An ambushed landing whose own costs the save refuses after the ambush's
// fight was committed: the game is made again from the save, which holds the
// fight's fuel spent and not the landing's; the captain is told in a box, no
// orbit or hub is left over the map, and the fight the save holds is served
// once the box is closed.
TEST_F(WorldOrbitTest, ARefusedAmbushedLandingLeavesTheOrbitAsTheSave)
{
    addCrew(5);
    const int town = addZone(1, 3, 3, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("DELETE FROM GameTalent;");
    exec("UPDATE map.MapPlanet SET danger = 10 WHERE _id = 9001;");
    setPlanetRumor(1);
    map->getGameData()->setTurn(400);
    exec("UPDATE GameData SET turn = 400;");
    KVWorldOrbit* orbit = freshOrbit(map);
    ASSERT_NE(orbit, nullptr);
    tick(0.5f);
    exec("CREATE TEMP TRIGGER refuse_costs BEFORE UPDATE ON GameShip WHEN (SELECT COUNT(*) FROM GameCombatPending) "
         "> 0 BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressMatching(orbit, "the town's landing button", [town](sg::SGNode* n) {
        return dynamic_cast<sg::SGMenuItem*>(n) != nullptr && n->getTag() == town;
    }, way));
    tick(0.1f);
    exec("DROP TRIGGER refuse_costs;");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1) << "the ambush's fight was committed";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 0) << "not landed";
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    const std::string told = undoneBox();
    EXPECT_EQ(told, std::string(KVESaveRollbackWatch::kPartKeptText) + "disk full");
    EXPECT_EQ(again->getShipFigure()->getGameShip()->getFuel(), fuel()) << "the fuel held is the save's";
    EXPECT_EQ(again->getGameData()->getTurn(), turn());
    EXPECT_EQ(again->getLandedZoneId(), 0);
    EXPECT_EQ(topScreen(), again) << "no orbit and no ambush over the map made again";
    EXPECT_EQ(routerOpened, 0) << "the fight waits for the box";
    ASSERT_TRUE(closeUndoneBox());
    for (int i = 0; i < 40 && routerOpened == 0; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(routerOpened, 1) << "the fight the save holds is served";
    EXPECT_EQ(waitFor<KVZone>(5), nullptr) << "the landing went nowhere";
}

// A step on the orbit that drew the fuel it was writing, refused by the save,
// has the game made again from the save: the map's ship holds the save's
// fuel, and the orbit's fuel gauge and range line drawn again show it.
TEST_F(WorldOrbitTest, TheOrbitsFuelGaugeShowsTheSavesFuelAfterARefusedStep)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    tick(0.5f);
    KVRegionMapHudEverywhere* bar = orbit->getMapHud();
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
    tick(0.5f);

    orbit = orbitOver(again);
    ASSERT_NE(orbit, nullptr);
    tick(0.5f);
    bar = orbit->getMapHud();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getRangeLabel(), nullptr);
    ASSERT_NE(bar->getFuelBar(), nullptr);
    EXPECT_EQ(std::string(bar->getRangeLabel()->getString()), saved) << "the range line shows the save's fuel";
    EXPECT_FLOAT_EQ(bar->getFuelBar()->getContentSize().width, savedWidth) << "and so does the gauge";
}

// A safe landing the save refuses where its costs are written tells nothing
// of the talent that made it safe: the game is made again from the save with
// no line of it in the events, and the talent stays ready.
TEST_F(WorldOrbitTest, ARefusedSafeLandingTellsNothingOfItsTalent)
{
    addCrew(5);
    const int town = addZone(1, 3, 3, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("DELETE FROM GameTalent;");
    giveTalent(500, 703, -1000);
    KVWorldOrbit* orbit = freshOrbit(map);
    ASSERT_NE(orbit, nullptr);
    tick(0.5f);
    const int before = turn();
    exec("CREATE TEMP TRIGGER refuse_costs BEFORE UPDATE ON GameData BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressMatching(orbit, "the town's landing button", [town](sg::SGNode* n) {
        return dynamic_cast<sg::SGMenuItem*>(n) != nullptr && n->getTag() == town;
    }, way));
    tick(0.1f);
    exec("DROP TRIGGER refuse_costs;");
    EXPECT_EQ(turn(), before);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 703;"), -1000);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 0) << "not landed";
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    const std::string told = undoneBox();
    EXPECT_EQ(told, std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_FALSE(contains(eventTitles(again), "Efficient and safe landing only costs 1 Fuel"));
    EXPECT_EQ(again->getLandedZoneId(), 0);
    ASSERT_TRUE(closeUndoneBox());
    EXPECT_EQ(waitFor<KVZone>(10), nullptr) << "the landing went nowhere";
}

// A zone's block: its name cut at 18 characters, its ratings' hovers and its
// service marks by ratings, rumours and the captain's standing.
TEST_F(WorldOrbitTest, ZoneBlocksShowRatingsAndServiceMarks)
{
    struct Case {
        const char* name;
        const char* zoneName;
        int zoneType;
        int starport, econ, spice, explorer, cache;
        int rep;
        int zoneRumor;
        std::string shownName;
        std::vector<std::string> marks;
        std::string economyHover;
    };
    const std::vector<Case> cases = {
        {"rep -25", "Eighteen Letters X", 3, 5, 20, 4, 0, 0, -25, 0, "Eighteen Letters X",
         {"mapmark_refuel.png", "mapmark_repair_denied.png", "mapmark_doctor_denied.png",
          "mapmark_spice_denied.png"},
         "Determines quantity and base price of trade goods. \nRated 20 out of 28."},
        {"rep -30, starport boom", "Nineteen Letters XY", 3, 0, 0, 0, 0, 0, -30, 9, "Nineteen Letters X...",
         {"mapmark_refuel.png", "mapmark_repair_denied.png", "mapmark_empty.png", "mapmark_empty.png",
          "mapmark_rumor.png"},
         "Determines quantity and base price of trade goods. \nRated 0 out of 28."},
        {"wilderness", "Wilds", 9, 0, 0, 0, 3, 1, 0, 0, "Wilds", {"mapmark_explore.png", "mapmark_stash.png"}, ""},
    };
    const std::vector<std::string> allMarks = {
        "mapmark_refuel.png", "mapmark_refuel_denied.png", "mapmark_repair.png",  "mapmark_repair_denied.png",
        "mapmark_doctor.png", "mapmark_doctor_denied.png", "mapmark_spice.png",   "mapmark_spice_denied.png",
        "mapmark_empty.png",  "mapmark_explore.png",       "mapmark_stash.png",   "mapmark_contact.png",
        "mapmark_rumor.png",  "mapmark_mission.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM map.MapZone WHERE planetId = 9001; DELETE FROM RumorZone;");
        const int zone = addZone(1, c.zoneType, 3, c.starport, c.econ, c.spice, c.cache, c.explorer);
        exec("UPDATE map.MapZone SET name = '" + std::string(c.zoneName) + "' WHERE _id = " + std::to_string(zone) +
             ";");
        if (c.zoneRumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(c.zoneRumor) + ", 1, 9999, 0);");
        }
        setRep(3, c.rep);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVWorldOrbit* orbit = orbitOver(map);
        ASSERT_NE(orbit, nullptr);
        std::vector<sg::SGNode*> labels;
        collect(
            orbit->getPlanetInfoLayer(),
            [&c](sg::SGNode* node) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
                return label != nullptr && std::string(label->getString()) == c.shownName;
            },
            labels);
        EXPECT_EQ(labels.size(), 1u) << "the zone's name as shown";
        std::vector<sg::SGNode*> typeLabels;
        collect(
            orbit->getPlanetInfoLayer(),
            [&c](sg::SGNode* node) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
                return label != nullptr && std::string(label->getString()) == zoneTypeName(c.zoneType);
            },
            typeLabels);
        ASSERT_EQ(typeLabels.size(), 1u) << "the zone's type under its name";
        EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(typeLabels.front())->getFntFile(), "fonts/kv2_font_body.fnt");
        std::vector<std::string> marks;
        std::vector<sg::SGNode*> sprites;
        collect(
            orbit->getPlanetInfoLayer(),
            [](sg::SGNode* node) {
                return dynamic_cast<sg::SGSprite*>(node) != nullptr && node->getPosition().y == -285.0f;
            },
            sprites);
        for (sg::SGNode* sprite : sprites) {
            marks.push_back(frameOf(static_cast<sg::SGSprite*>(sprite), allMarks));
        }
        EXPECT_EQ(marks, c.marks);
        if (!c.economyHover.empty()) {
            std::vector<sg::SGNode*> hovers;
            collect(
                orbit->getHoverLayer(),
                [](sg::SGNode* node) {
                    auto* hover = dynamic_cast<KVHover*>(node);
                    return hover != nullptr && hover->getTitle() == "Economy";
                },
                hovers);
            ASSERT_EQ(hovers.size(), 1u) << "one block, built once";
            EXPECT_EQ(static_cast<KVHover*>(hovers.front())->getBody(), c.economyHover);
        }
        director->popToRootScene();
        tick(0.5f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A zone's frame runs along its name: its long side the name label's own
// width and 40 more, and never shorter than 325.
TEST_F(WorldOrbitTest, AZonesFrameRunsTheNamesWidthAndFortyMore)
{
    for (const char* name : {"Wilds", "MAWMOOR WARDEN HOLD", "WWWWWWWWWWWWWWWWWW"}) {
        SCOPED_TRACE(name);
        exec("DELETE FROM map.MapZone WHERE planetId = 9001;");
        const int zone = addZone(1, 3, 3, 5, 12);
        exec("UPDATE map.MapZone SET name = '" + std::string(name) + "' WHERE _id = " + std::to_string(zone) + ";");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVWorldOrbit* orbit = orbitOver(map);
        ASSERT_NE(orbit, nullptr);
        std::vector<sg::SGNode*> frames;
        collect(
            orbit->getPlanetInfoLayer(),
            [](sg::SGNode* node) {
                return dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr && node->getZOrder() == -1 &&
                       node->getRotation() == 90.0f;
            },
            frames);
        ASSERT_EQ(frames.size(), 1u) << "one zone, one frame";
        sg::SGNode* block = frames.front()->getParent();
        sg::SGLabelBMFont* label = nullptr;
        sg::SGArray* parts = block->getChildren();
        for (unsigned i = 0; parts != nullptr && i < parts->count(); ++i) {
            auto* part = dynamic_cast<sg::SGLabelBMFont*>(parts->objectAtIndex(i));
            if (part != nullptr && part->getScale() == 1.3f) {
                label = part;
            }
        }
        ASSERT_NE(label, nullptr) << "the name label, at its scale of 1.3";
        const float width = label->getContentSize().width;
        EXPECT_EQ(frames.front()->getContentSize().width, 218.0f);
        EXPECT_EQ(frames.front()->getContentSize().height,
                  static_cast<float>(std::max(325, static_cast<int>(width + 40))))
            << "the name label " << width << " wide";
        director->popToRootScene();
        tick(0.5f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A half-screen list lies over the orbit, which hides its HUD; with the
// list open the keys are ignored and Back closes the list, not the orbit;
// the hex menu's patrol button opens the operation's cards.
// The galactic map's key on the orbit pushes the galactic map over the
// orbit, so that closing the map comes back to the orbit; with a galactic
// map already below, the orbit returns to it instead.
TEST_F(WorldOrbitTest, TheGalacticMapOpensOverTheOrbit)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    int opened = 0;
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    // Set once the map stands: the map sets its own.
    KVStatusOpeners::setOpener(KVStatusOpeners::Target::GalacticMap, [&opened](KVRegionMap*) {
        ++opened;
        sg::SGScene* galaxy = sg::SGScene::create();
        galaxy->addChild(StandIn::create("galactic map"));
        sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(0.18f, galaxy));
        return true;
    });
    tick(1.0f);
    ASSERT_FALSE(orbit->isOverlayOpen());
    // The hex menu's Galactic Map button, pressed where it is drawn.
    std::vector<sg::SGNode*> found;
    collect(orbit, [](sg::SGNode* n) { return hoverTitle(dynamic_cast<sg::SGMenuItem*>(n)) == "Galactic Map"; },
            found);
    ASSERT_FALSE(found.empty()) << "the hex menu offers the galactic map";
    const unsigned below = director->getSceneStackCount();
    ASSERT_TRUE(sgtest::pressDrawn(found.front(), "Galactic Map"));
    ASSERT_EQ(opened, 1) << "the button asked for the galactic map; below " << below << " now "
                         << director->getSceneStackCount() << " quadrant " << map->quadrantMapOpen;
    auto* galaxy = waitFor<StandIn>();
    ASSERT_NE(galaxy, nullptr) << "the galactic map comes up";
    EXPECT_EQ(galaxy->name, "galactic map");
    EXPECT_EQ(director->getSceneStackCount(), below + 1) << "pushed over the orbit";
    director->popScene();
    EXPECT_EQ(waitFor<KVWorldOrbit>(), orbit) << "closing the map returns to the orbit";

    // A galactic map below the orbit is returned to, not opened again.
    map->quadrantMapOpen = true;
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressDrawn(found.front(), "Galactic Map"));
    for (int i = 0; i < 20 && director->getSceneStackCount() == below; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(director->getSceneStackCount(), below - 1) << "the orbit's scene was popped";
    EXPECT_EQ(opened, 1);
    map->quadrantMapOpen = false;
    KVStatusOpeners::setOpener(KVStatusOpeners::Target::GalacticMap, nullptr);
}

TEST_F(WorldOrbitTest, ListsLieOverTheOrbitAndBackClosesThem)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    std::vector<int> lists;
    KVOrbitScreens::setListMaker([&lists](int kind, int, KVRegionMap*, KVMapOverlayDelegate*) {
        lists.push_back(kind);
        return StandIn::create("list");
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "ui_hexmenu_rumors_normal.png")) << "Era and Known Rumors";
    ASSERT_EQ(lists, std::vector<int>{KVOrbitScreens::kRumorList});
    EXPECT_TRUE(orbit->isOverlayOpen());
    EXPECT_NE(orbit->getChildByTag(KVWorldOrbit::kOverlayTag), nullptr);
    EXPECT_FALSE(orbit->getContentLayer()->isVisible());
    pressBack();
    tick(0.5f);
    EXPECT_EQ(topScreen(), orbit) << "Back closed the list only";
    EXPECT_FALSE(orbit->isOverlayOpen());
    EXPECT_EQ(orbit->getChildByTag(KVWorldOrbit::kOverlayTag), nullptr);
    EXPECT_TRUE(orbit->getContentLayer()->isVisible());

    sg::SGNode* menu = orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsMenuTag);
    ASSERT_NE(menu, nullptr);
    auto* patrol = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
    clickNode(patrol);
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations.front().first, KVWorldOrbit::kPatrol);
    auto* cards = waitFor<StandIn>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->name, "operation 1");
    KVOrbitScreens::setListMaker(nullptr);
}

// The operation buttons stand centred 76 points up, on their backing 86 up,
// whole above the HUD's footer plate, and each answers a press where it is
// drawn.
TEST_F(WorldOrbitTest, TheOperationButtonsStandAboveTheFooterWhereTheyAnswer)
{
    addZone(1, 3, 3, 5, 12);
    exec("UPDATE map.MapZone SET govRating = 4;");
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    ASSERT_EQ(offeredOperations(orbit), (std::vector<std::string>{"Defensive Patrol", "Piracy", "Covert Operations"}));
    const float middle = static_cast<float>(static_cast<int>(orbit->getContentSize().width) / 2);
    sg::SGNode* menu = orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsMenuTag);
    sg::SGNode* backing = orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsBackdropTag);
    ASSERT_TRUE(menu != nullptr && backing != nullptr);
    EXPECT_POINT_EQ(menu->getPosition(), sg::SGPoint(middle, 76));
    EXPECT_POINT_EQ(backing->getPosition(), sg::SGPoint(middle, 86));
    sg::SGNode* plate = orbit->getMapHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kFooterPlateTag);
    ASSERT_NE(plate, nullptr);
    const float plateTop = plate->getParent()->convertToWorldSpace(sg::SGPoint(0, plate->boundingBox().getMaxY())).y;
    for (unsigned i = 0; i < menu->getChildrenCount(); ++i) {
        auto* button = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(i));
        const sg::SGRect box = button->boundingBox();
        const sg::SGPoint low = menu->convertToWorldSpace(sg::SGPoint(box.getMidX(), box.getMinY()));
        const sg::SGPoint centre = menu->convertToWorldSpace(sg::SGPoint(box.getMidX(), box.getMidY()));
        EXPECT_FLOAT_EQ(centre.y, 76.0f) << "button " << i;
        EXPECT_GE(low.y, plateTop) << "button " << i << " whole above the footer plate";
        sgtest::DrawnControl drawn;
        EXPECT_TRUE(sgtest::findDrawn(button, "operation button " + std::to_string(i), &drawn));
    }
    auto* patrol = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
    ASSERT_TRUE(sgtest::pressDrawn(patrol, "Defensive Patrol"));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations.front().first, KVWorldOrbit::kPatrol);
}

// Consult Officers turns off the officers' own mark on its button; the crew
// manifest's level mark beside it is another matter and stays as it was.
TEST_F(WorldOrbitTest, ConsultingTheOfficersClearsTheirMarkOnly)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    KVRegionMapHudEverywhere* hud = orbit->getMapHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->getCrewHighlight(), nullptr);
    hud->setConsultMarker(true);
    hud->getCrewHighlight()->setVisible(true);
    sg::SGMenuItem* consult = hud->getHexButton(5);
    ASSERT_NE(consult, nullptr);
    ASSERT_TRUE(consult->isVisible());
    clickNode(consult);
    tick(0.1f);
    EXPECT_FALSE(hud->hasConsultMarker()) << "the officers have been heard";
    EXPECT_FALSE(hud->getConsultMarker() != nullptr && hud->getConsultMarker()->isVisible());
    EXPECT_TRUE(hud->getCrewHighlight()->isVisible()) << "crew ready to level are still marked";
}

// Leaving the orbit lets go of the ship pictures its screen loaded (an
// ambusher's, a fleet's) with the world's own picture.
TEST_F(WorldOrbitTest, LeavingTheOrbitDropsItsPictures)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    ASSERT_NE(cache->addImage("ships/predator.png"), nullptr);
    ASSERT_NE(cache->addImage("planets/planet_2_1.png"), nullptr);
    pressBack();
    for (int i = 0; i < 20 && topScreen() != map; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(topScreen(), map);
    tick(0.1f);
    EXPECT_EQ(cache->textureForKey("ships/predator.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("planets/planet_2_1.png"), nullptr);
}

// Back in orbit after another screen, the crew manifest's mark follows the
// crew: shown while someone waits to take a level, gone once nobody does.
TEST_F(WorldOrbitTest, ReturningToOrbitMarksCrewReadyToLevel)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    sg::SGNode* mark = orbit->getMapHud() != nullptr ? orbit->getMapHud()->getCrewHighlight() : nullptr;
    ASSERT_NE(mark, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    for (const int ready : {2, 0}) {
        SCOPED_TRACE(ready);
        mark->setVisible(ready == 0);
        figure->setLevelReadyCount(ready);
        director->pushScene(sg::SGScene::create());
        tick(0.1f);
        director->popScene();
        ASSERT_EQ(waitFor<KVWorldOrbit>(), orbit);
        EXPECT_EQ(mark->isVisible(), ready > 0);
    }
}

// The orbit's keys do what its buttons do: the first zone's land key lands
// there, the operation keys start what the hex menu offers, and while a list
// lies over the orbit the keys do nothing.
TEST_F(WorldOrbitTest, KeysLandAndStartOperationsAsTheButtonsDo)
{
    const int town = addZone(1, 3, 3, 5, 12, 4);
    addCrew(5);
    KVOrbitScreens::setListMaker([](int, int, KVRegionMap*, KVMapOverlayDelegate*) {
        return StandIn::create("list");
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The player's bindings, as the game's map reads them from the profile.
    map->getCoreDb()->openDatabase();
    map->applyStoredOptions(map->getCoreDb());
    // The key the player's bindings give an action.
    auto keyFor = [map](int action) {
        for (int code = 1; code < 512; ++code) {
            if (map->keyActionOf(code) == action) {
                return code;
            }
        }
        return 0;
    };
    const int landFirst = keyFor(6043);
    const int landSecond = keyFor(6042);
    const int patrol = keyFor(6013);
    const int covert = keyFor(6015);
    const int missions = keyFor(6002);
    ASSERT_NE(landFirst, 0);
    ASSERT_NE(landSecond, 0);
    ASSERT_NE(patrol, 0);
    ASSERT_NE(missions, 0);

    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    ASSERT_EQ(offeredOperations(orbit), (std::vector<std::string>{"Defensive Patrol", "Piracy"}));

    // Covert operations are not offered here: their key starts nothing.
    if (covert != 0) {
        ASSERT_TRUE(strikeKey(covert));
        EXPECT_TRUE(operations.empty());
    }
    // A list over the orbit takes the keys.
    ASSERT_TRUE(strikeKey(missions));
    ASSERT_TRUE(orbit->isOverlayOpen());
    ASSERT_TRUE(strikeKey(patrol));
    ASSERT_TRUE(strikeKey(landFirst));
    EXPECT_TRUE(operations.empty());
    EXPECT_EQ(topScreen(), orbit);
    pressBack();
    tick(0.5f);
    ASSERT_FALSE(orbit->isOverlayOpen());

    ASSERT_TRUE(strikeKey(patrol));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations.front().first, KVWorldOrbit::kPatrol);
    ASSERT_NE(waitFor<StandIn>(), nullptr);

    // With one zone, the second zone's key lands in the first.
    KVWorldOrbit* fresh = freshOrbit(map);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(strikeKey(landSecond));
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr) << "the land key lands as the Land button does";
    EXPECT_EQ(hub->getZoneId(), town);
    EXPECT_EQ(map->getLandedZoneId(), town);
    KVOrbitScreens::setListMaker(nullptr);
}

// The keys typed on the keyboard reach the orbit as they reach the map, and
// so does the wheel, which a player may bind: the Missions key opens the
// mission list over the orbit.
TEST_F(WorldOrbitTest, TypedKeysReachTheOrbit)
{
    addZone(1, 3, 3, 5, 12, 4);
    addCrew(5);
    std::vector<int> lists;
    KVOrbitScreens::setListMaker([&lists](int kind, int, KVRegionMap*, KVMapOverlayDelegate*) {
        lists.push_back(kind);
        return StandIn::create("list");
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->getCoreDb()->openDatabase();
    map->applyStoredOptions(map->getCoreDb());
    map->keyBindings[sg::kSGKeyWheelDown] = 6002;
    const struct {
        const char* key;
        std::function<void()> strike;
    } cases[] = {
        {"X, the default of Missions", [this] { typeKey(88); }},
        {"the wheel bound to Missions", [this] { wheelDown(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        lists.clear();
        KVWorldOrbit* orbit = freshOrbit(map);
        ASSERT_NE(orbit, nullptr);
        tick(0.5f);
        c.strike();
        tick(0.2f);
        EXPECT_TRUE(orbit->isOverlayOpen()) << "the key opened the mission list";
        EXPECT_EQ(lists.size(), 1u);
    }
    KVOrbitScreens::setListMaker(nullptr);
}

// The operations the world offers, by its zones.
TEST_F(WorldOrbitTest, TheHexMenuOffersWhatTheWorldAllows)
{
    struct Zone {
        int type, faction, econ, gov;
    };
    struct Case {
        const char* name;
        int worldFaction;
        std::vector<Zone> zones;
        int rumor;
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {"wilderness only, poor", 3, {{9, 3, 1, 1}}, 0, {}},
        {"one holding", 3, {{3, 3, 2, 3}}, 0, {"Defensive Patrol"}},
        {"rich and governed", 3, {{3, 3, 2, 2}, {9, 3, 1, 2}}, 0,
         {"Defensive Patrol", "Piracy", "Covert Operations"}},
        {"faction 7 holding", 0, {{9, 0, 0, 0}, {3, 7, 0, 0}}, 0, {"Defensive Patrol", "Piracy"}},
        {"derelict hive", 3, {{9, 3, 0, 0}}, 8, {"Orbital Salvage"}},
    };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM map.MapZone WHERE planetId = 9001;");
        exec("UPDATE map.MapPlanet SET factionId = " + std::to_string(c.worldFaction) + " WHERE _id = 9001;");
        for (const Zone& z : c.zones) {
            addZone(1, z.type, z.faction);
            exec("UPDATE map.MapZone SET econRating = " + std::to_string(z.econ) + ", govRating = " +
                 std::to_string(z.gov) + " WHERE _id = (SELECT MAX(_id) FROM map.MapZone);");
        }
        setPlanetRumor(c.rumor);
        KVWorldOrbit* orbit = KVWorldOrbit::create(1, map);
        ASSERT_NE(orbit, nullptr);
        scene->addChild(orbit, 10);
        EXPECT_EQ(offeredOperations(orbit), c.offered);
        EXPECT_EQ(orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsBackdropTag) != nullptr,
                  !c.offered.empty());
        std::vector<sg::SGNode*> markers;
        collect(
            orbit->getPlanetInfoLayer(),
            [](sg::SGNode* node) { return dynamic_cast<spine::SkeletonAnimation*>(node) != nullptr; },
            markers);
        EXPECT_EQ(markers.size(), c.rumor == 8 ? 1u : 0u) << "the derelict drifts in orbit";
        orbit->removeFromParentAndCleanup(true);
    }
}

// A start needs five crew and no near mutiny (more than 70 % of the crew at
// Morale 50 or below); every refusal gives input back.
TEST_F(WorldOrbitTest, StartsNeedFiveCrewAndNoNearMutiny)
{
    struct Case {
        const char* name;
        int crew;
        int tired;
        const char* refusal;
    };
    const Case cases[] = {
        {"four crew", 4, 0, "We lack the crew required for an orbital operation (min 5)."},
        {"five crew", 5, 0, nullptr},
        {"five crew, three tired", 5, 3, nullptr},
        {"five crew, four tired", 5, 4, "The crew is near mutinous and we cannot continue this orbital op."},
        {"ten crew, seven tired", 10, 7, nullptr},
        {"ten crew, eight tired", 10, 8, "The crew is near mutinous and we cannot continue this orbital op."},
    };
    addZone(1, 3, 3, 5, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character;");
        addCrew(c.crew, c.tired);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVWorldOrbit* orbit = orbitOver(map);
        ASSERT_NE(orbit, nullptr);
        operations.clear();
        box->lines.clear();
        ASSERT_TRUE(pressIcon(director->getRunningScene(), "ui_hexmenu_patrol_normal.png")) << "Defensive Patrol";
        if (c.refusal != nullptr) {
            EXPECT_TRUE(operations.empty());
            ASSERT_FALSE(box->lines.empty());
            EXPECT_EQ(box->lines.back(), c.refusal);
            EXPECT_TRUE(inputOn());
        } else {
            ASSERT_EQ(operations.size(), 1u);
            EXPECT_EQ(operations.front().first, KVWorldOrbit::kPatrol);
            EXPECT_EQ(operations.front().second, -1) << "no rumour at this world";
        }
        director->popToRootScene();
        tick(0.5f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A mission mark turns its step into the operation's own step before the
// start is tried: refused for want of crew, the step stays the operation's
// and input comes back; with the crew, the mark (or the menu) then opens the
// operation's cards, though the world offers no patrol.
TEST_F(WorldOrbitTest, AMissionMarkTurnsItsStepIntoTheOperationsOwn)
{
    const int zone = addZone(1, 9, 3);  // a world that offers no patrol
    exec("INSERT INTO GameMission (_id, missionTitle, endTurn) VALUES (1, 'Clear the lanes', 260);");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle) VALUES "
         "(1, 1, 19, " + std::to_string(zone) + ", 2, 'Patrol above World 1');");
    addCrew(4);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    EXPECT_FALSE(orbit->isPatrolOffered());
    std::vector<sg::SGNode*> marks;
    collect(
        orbit->getOpsMenuLayer(),
        [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            return item != nullptr && dynamic_cast<sg::SGInteger*>(item->getUserObject()) != nullptr;
        },
        marks);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(hoverTitle(static_cast<sg::SGMenuItem*>(marks.front())), "Clear the lanes");

    clickNode(marks.front());
    EXPECT_TRUE(operations.empty()) << "four crew: refused";
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = 1;"), 10)
        << "the step is the patrol's own before the crew is counted";

    exec("DELETE FROM GameCharacter; DELETE FROM Character;");
    addCrew(5);
    map->setUpShipFigure(false);
    ASSERT_TRUE(pressDrawn(marks.front(), "the mission mark"));
    EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = 1;"), 10);
    ASSERT_EQ(operations.size(), 1u) << "the card screen, though the world offers no patrol";
    EXPECT_EQ(operations.front().first, KVWorldOrbit::kPatrol);
    EXPECT_TRUE(missionRuns.empty());
}

// A step due at the world decides where a start leads: a step that asks for
// its own mission screen opens that screen instead of the cards, and a
// salvage step's mark starts Orbital Salvage where no wreck drifts and the
// orbit offers none (the cards then get no rumour).
TEST_F(WorldOrbitTest, ADueStepDecidesWhereAStartLeads)
{
    struct Case {
        const char* name;
        int zoneType;
        int stepAction;
        std::function<bool(sg::SGNode*)> start;  // the button pressed
        int cards;  // operation type of the card screen, 0 for the step's screen
    };
    const Case cases[] = {
        {"patrol step of its own screen", 3, 19, sgtest::itemWithIcon("ui_hexmenu_patrol_normal.png"), 0},
        {"salvage step, no wreck", 9, 22, sgtest::itemWithIcon("ui_bark_contact.png", 7), KVWorldOrbit::kSalvage},
    };
    addCrew(5);
    exec("INSERT INTO GameMission (_id, missionTitle, endTurn) VALUES (1, 'Clear the lanes', 260);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM map.MapZone WHERE planetId = 9001; DELETE FROM GameMissionStep;");
        const int zone = addZone(1, c.zoneType, 3);
        exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle) "
             "VALUES (7, 1, " + std::to_string(c.stepAction) + ", " + std::to_string(zone) + ", 2, 'Step');");
        operations.clear();
        missionRuns.clear();
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVWorldOrbit* orbit = orbitOver(map);
        ASSERT_NE(orbit, nullptr);
        // The operation's hex button, or the step's mission mark, pressed where the orbit draws it.
        ASSERT_TRUE(pressMatching(director->getRunningScene(), c.name, c.start));
        if (c.cards == 0) {
            EXPECT_TRUE(operations.empty());
            EXPECT_EQ(missionRuns, std::vector<int>{7});
        } else {
            EXPECT_TRUE(missionRuns.empty());
            ASSERT_EQ(operations.size(), 1u);
            EXPECT_EQ(operations.front(), std::make_pair(c.cards, -1));
        }
        tick(0.5f);
        director->popToRootScene();
        tick(0.5f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A mission mark names its mission (cut after 17 letters) and its deadline,
// "Overdue" once the deadline's turn is past.
TEST_F(WorldOrbitTest, MissionMarksNameTheMissionAndItsDeadline)
{
    setTurn(100);
    const int zone = addZone(1, 3, 3, 5, 12);
    exec("INSERT INTO GameMission (_id, missionTitle, endTurn) VALUES (1, 'Seventeen Letters', 99), "
         "(2, 'Eighteen Letters X', 130);");
    exec("INSERT INTO GameMissionStep (missionId, missionActionId, mapZoneId, characterKnows, stepTitle) VALUES "
         "(1, 10, " + std::to_string(zone) + ", 2, 'One'), (2, 21, " + std::to_string(zone) + ", 2, 'Two'), "
         "(2, 15, " + std::to_string(zone) + ", 2, 'Not an operation');");
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    std::vector<sg::SGNode*> labels;
    collect(
        orbit->getOpsMenuLayer(), [](sg::SGNode* node) { return dynamic_cast<sg::SGLabelBMFont*>(node) != nullptr; },
        labels);
    std::vector<std::string> texts;
    for (sg::SGNode* label : labels) {
        texts.push_back(static_cast<sg::SGLabelBMFont*>(label)->getString());
    }
    ASSERT_EQ(texts.size(), 4u) << "two marks; the step of no operation has none";
    EXPECT_EQ(texts[0], "Seventeen Letters");
    EXPECT_EQ(texts[1], "Overdue");
    EXPECT_EQ(texts[2], "Eighteen Letters ...");
    EXPECT_EQ(texts[3].rfind("Due in ", 0), 0u) << texts[3];
}

// Coming back to the orbit serves a pending combat first, then the world's
// due story block, then the operation a combat interrupted, and once a crew
// remark.
TEST_F(WorldOrbitTest, ReturnsServeCombatThenBlockThenOperationThenRemark)
{
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("INSERT INTO GameCombatPending (combatType, combatShipId, combatState, combatRange) VALUES (1, 0, -1, 5);");
    exec("INSERT INTO GameBlockPlanet (mapPlanetId, blockId, turn) VALUES (-1, 7950, -1);");
    const int money = sql("SELECT money FROM GameData;");
    ASSERT_TRUE(KVOrbitScreens::pushOrbit(1, map, true));
    auto* router = waitFor<StandIn>();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(routerOpened, 1) << "the pending combat comes first";
    EXPECT_EQ(sql("SELECT money FROM GameData;"), money) << "no block before the combat is served";

    // The combat is over: back in orbit the block plays, nothing else.
    exec("DELETE FROM GameCombatPending;");
    box->lines.clear();
    director->popScene();
    KVWorldOrbit* orbit = waitFor<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(0.3f);
    EXPECT_EQ(map->getGameData()->getMoney(), money + 25) << "the due block's outcome";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockPlanet;"), 0);
    EXPECT_TRUE(box->lines.empty()) << "the block ends this entry";

    // An interrupted Piracy resumes on the next return, with the remark.
    orbit->setPendingOperation(KVWorldOrbit::kPiracy);
    orbit->onEnterTransitionDidFinish();
    tick(0.3f);
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations.front().first, KVWorldOrbit::kPiracy);
    EXPECT_EQ(orbit->getPendingOperation(), 0);
    EXPECT_EQ(box->lines.size(), 1u) << "the crew remark";
    EXPECT_TRUE(orbit->isArrivalRemarkShown());
}

// The planet picture's scale by world size, guarded for small pictures.
TEST(WorldOrbitScale, PlanetPicturesScaleByWorldSize)
{
    struct Case {
        int size;
        float picture;
        float scale;
    };
    const Case cases[] = {
        {1, 256, 720.0f / (5 * 256)}, {2, 256, 720.0f / (3 * 256)}, {3, 256, 720.0f / (2 * 256)},
        {4, 256, 720.0f / 356},      {5, 256, 720.0f / 156},      {5, 80, 720.0f / 180},
        {5, 100, 720.0f / 200},      {9, 256, 1.0f},              {3, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.picture));
        EXPECT_FLOAT_EQ(KVWorldOrbit::planetScale(c.size, 720.0f, c.picture), c.scale);
    }
}

// A mission abandoned from the list laid over the orbit costs standing with
// the world's faction: once the list is closed the orbit's header shows the
// standing the save holds.
TEST_F(WorldOrbitTest, AMissionAbandonedOverTheOrbitLeavesItsHeaderAsTheSave)
{
    const int zone = addZone(1, 3, 3, 5, 12);
    setRep(3, 40);
    exec("INSERT INTO GameMission (_id, contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
         "requiresPrisoner, requiresPackage) VALUES (1, 0, 3, 150, 900, " + std::to_string(zone) +
         ", 950, 0, 0, 'Dull Errand', '', 0, 0, 0, 0, 0);");
    exec("INSERT INTO GameMissionStep (missionId, missionActionId, mapZoneId, characterKnows, stepTitle) VALUES "
         "(1, 10, " + std::to_string(zone) + ", 2, 'One');");
    addCrew(5);
    statuslists::registerListMaker();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    auto* rep = dynamic_cast<sg::SGLabelBMFont*>(
        orbit->getMapHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kHeaderReputationTag));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(std::string(rep->getString()), "+40");

    // The zone's mission mark, drawn in the planet panel.
    const auto missionMarks = [orbit] {
        int marks = 0;
        std::vector<sg::SGNode*> open{orbit->getPlanetInfoLayer()};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            marks += node != nullptr && sgtest::showsFrame(node, "mapmark_mission.png") ? 1 : 0;
            sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return marks;
    };
    ASSERT_EQ(missionMarks(), 1) << "the zone shows its mission";

    ASSERT_TRUE(pressIcon(orbit, "ui_hexmenu_missions_normal.png"));
    tick(0.5f);
    auto* list = dynamic_cast<KVStatusMissionList*>(orbit->getChildByTag(KVWorldOrbit::kOverlayTag));
    ASSERT_NE(list, nullptr);
    if (list->getSelectedIndex() != 0) {
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), 0, pressWay()));
        tick(0.5f);
    }
    ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_cancelmission_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_yes_normal.png"));
    tick(0.5f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission;"), 0) << "abandoned";
    const int standing = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
    ASSERT_LT(standing, 40) << "a black mark with the faction";
    pressBack();
    tick(0.5f);
    ASSERT_FALSE(orbit->isOverlayOpen());
    EXPECT_EQ(std::string(rep->getString()), hudbar::signedFigure(standing));
    EXPECT_EQ(missionMarks(), 0) << "the abandoned mission's mark is gone";
    KVOrbitScreens::setListMaker(nullptr);
}


// While the orbit stands, a write alone to the missions (another screen's,
// a timer's) is drawn on the zones' blocks by the next frame, as the map
// draws its marks: a step learnt at a zone marks it, and the mark goes with
// the step.
TEST_F(WorldOrbitTest, AZonesMissionMarkFollowsTheSaveWhileTheOrbitStands)
{
    const int zone = addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    const auto missionMarks = [orbit] {
        int marks = 0;
        std::vector<sg::SGNode*> open{orbit->getPlanetInfoLayer()};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            marks += node != nullptr && sgtest::showsFrame(node, "mapmark_mission.png") ? 1 : 0;
            sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return marks;
    };
    ASSERT_EQ(missionMarks(), 0);
    const struct {
        const char* name;
        std::string write;
        int marks;
    } cases[] = {
        {"a step learnt at the zone",
         "INSERT INTO GameMission (_id, contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
         "requiresPrisoner, requiresPackage) VALUES (1, 0, 3, 150, 900, " + std::to_string(zone) +
             ", 950, 0, 0, 'Dull Errand', '', 0, 0, 0, 0, 0); INSERT INTO GameMissionStep (missionId, "
             "missionActionId, mapZoneId, characterKnows, stepTitle) VALUES (1, 10, " + std::to_string(zone) +
             ", 2, 'One');",
         1},
        {"the step done", "DELETE FROM GameMissionStep WHERE missionId = 1;", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.write);
        frame();
        EXPECT_EQ(missionMarks(), c.marks);
    }
}

}  // namespace

namespace {

// A world's event applied as its orbit opens: what it pays and what it breaks
// are on the orbit's bar at once, its credits and its Comps warning with the
// badge, as the save holds them.
TEST_F(WorldOrbitTest, AnEventTheOrbitAppliesOnEntryShowsOnItsBar)
{
    struct Case {
        const char* name;
        int blockId;
        bool breaks;
    };
    // 7950 pays its finder; the second is a copy of it whose outcome is
    // post code 4001, a 40-point hit on a random compartment.
    const Case cases[] = {{"a beacon that pays", 7950, false}, {"a hit on a compartment", 79501, true}};
    exec("CREATE TEMP TABLE hitBlock AS SELECT * FROM data.Block2 WHERE _id = 7950;"
         "UPDATE hitBlock SET _id = 79501, postGold = 0, postCode1 = 4001, postCodeArg1 = 0;"
         "INSERT INTO data.Block2 SELECT * FROM hitBlock;");
    const std::string own = " WHERE gameShipId = " + std::to_string(ship);
    exec("UPDATE ShipDeckCompartment SET componentDamage = 30" + own + ";");
    addZone(1, 3, 3, 5, 12);
    addCrew(5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("INSERT INTO GameBlockPlanet (mapPlanetId, blockId, turn) VALUES (-1, " + std::to_string(c.blockId) +
             ", -1);");
        const int moneyBefore = sql("SELECT money FROM GameData;");
        KVWorldOrbit* orbit = freshOrbit(map);
        ASSERT_NE(orbit, nullptr);
        frame();
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameBlockPlanet;"), 0) << "the event was applied";
        KVRegionMapHudEverywhere* bar = orbit->getMapHud();
        ASSERT_NE(bar, nullptr);
        const int money = sql("SELECT money FROM GameData;");
        EXPECT_EQ(money > moneyBefore, !c.breaks);
        auto* credits = dynamic_cast<sg::SGLabelBMFont*>(
            bar->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCreditsTag));
        ASSERT_NE(credits, nullptr);
        EXPECT_EQ(std::string(credits->getString()), formatMoney(money));
        const int broken = sql("SELECT COUNT(*) FROM ShipDeckCompartment" + own + " AND componentDamage > 60;");
        EXPECT_EQ(broken > 0, c.breaks);
        ASSERT_NE(bar->getWarning(KVRegionMapHudEverywhere::kComps), nullptr);
        EXPECT_EQ(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible(), broken > 0);
        if (broken > 0) {
            EXPECT_EQ(bar->badgeFrame(KVRegionMapHudEverywhere::kComps), hudbar::badgeFrame(broken));
        }
    }
}

// A landing whose Pilot test fails still lands, its extra damage on a
// compartment: the hub it opens shows the compartment broken on its bar.
TEST_F(WorldOrbitTest, ALandingsFailedTestShowsItsDamageOnTheHubsBar)
{
    setTurn(50);
    const int town = addZone(1, 3, 3, 5);
    addCrew(5);
    exec("UPDATE map.MapPlanet SET danger = 10, atmosphere = 0, size = 0 WHERE _id = 9001;");
    const std::string own = " WHERE gameShipId = " + std::to_string(ship);
    // Every compartment still works, one point short of breaking.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 60" + own + ";");
    const std::string broken = "SELECT COUNT(*) FROM ShipDeckCompartment" + own + " AND componentDamage > 60;";
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVWorldOrbit* orbit = orbitOver(map);
    ASSERT_NE(orbit, nullptr);
    setRandomState(99);
    sg::SGMenuItemSprite* land = landButton(orbit, town);
    ASSERT_NE(land, nullptr);
    ASSERT_TRUE(pressDrawn(land, "the town's land button"));
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr) << "never interrupted before turn 101";
    frame();
    ASSERT_EQ(sql(broken), 1) << "the failed test's damage broke a compartment";
    KVRegionMapHudEverywhere* bar = hub->getHud();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getWarning(KVRegionMapHudEverywhere::kComps), nullptr);
    EXPECT_TRUE(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible());
    EXPECT_EQ(bar->badgeFrame(KVRegionMapHudEverywhere::kComps), hudbar::badgeFrame(1));
}

}  // namespace
