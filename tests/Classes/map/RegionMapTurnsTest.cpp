#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "combat/KVCombatScreens.h"
#include "extensions/SGTableView.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/NewGame.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "base/SGCallbackFailure.h"
#include "base/SGHeld.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVGateJump.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "map/KVRegionMapTurns.h"
#include "map/KVShipMutiny.h"
#include "models/KVEGenericTableItem.h"
#include "hud/KVHudBarRules.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "rules/KVMoneyTexts.h"
#include "menus/SGMenuItem.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"
#include "models/world/KVERegionModel.h"
#include "orbit/KVWorldOrbit.h"
#include "rules/KVRandom.h"
#include "services/KVOrbitScreens.h"
#include "services/KVZoneHubOpener.h"
#include "shipcombat/KVCombatRouter.h"
#include "state/KVMapShipSprite.h"
#include "support/SGOwnRows.h"
#include "support/SGRefusalBox.h"
#include "turn/KVTurnStoryProcessor.h"

namespace {

// The region map as the running game makes it: no turn processing handed
// in, so the map owns the story processor wired to itself.
class RegionMapTurnsTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        maptest::RegionMapSaveTest::SetUp();
        // The map reaches the combat router and its mutiny screen through
        // the opener the program registers at start.
        KVCombatRouter::registerOpener();
        KVShipMutiny::registerCombatScreen();
    }

    void TearDown() override
    {
        KVRegionMapSceneFactory::setFactory({});
        KVCombatRouterOpener::setMaker({});
        KVCombatScreens::clear();
        maptest::RegionMapSaveTest::TearDown();
    }

    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map == nullptr) {
            return nullptr;
        }
        map->setHud(&hud);
        scene->addChild(map);
        return map;
    }

    // The HUD the running game hangs over its map, in place of the
    // recording one: its bar.
    KVRegionMapHudEverywhere* attachRealHud(KVRegionMapScene* map)
    {
        KVRegionMapHud* real = attachMapHud(map);
        return real != nullptr ? real->getHudBar() : nullptr;
    }

    // The entry banner holds the queue for its 2.4 s; then the map is idle.
    void settle(KVRegionMapScene* map)
    {
        tick(4.0f);
        ASSERT_TRUE(map->isIdle());
    }

    // What a second connection to the save sees: only what was committed.
    int committedInt(const std::string& sqlText)
    {
        CCGGameDb other;
        other.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        const int value = other.getDb()->execScalar(sqlText.c_str(), -1);
        other.closeDatabase();
        return value;
    }

    // The first node of a kind in the tree below root.
    template <class T>
    static T* findShown(sg::SGNode* root)
    {
        std::vector<sg::SGNode*> open{root};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            if (auto* found = dynamic_cast<T*>(node)) {
                return found;
            }
            sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return nullptr;
    }
    // Whether a label below root reads the text.
    static bool showsText(sg::SGNode* root, const std::string& text)
    {
        std::vector<sg::SGNode*> open{root};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && label->getString() == text) {
                return true;
            }
            sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return false;
    }
    // The game starts in region 44; its east gate (2) leads to a quadrant of
    // region 17, where the ship comes out at that region's west gate (1).
    void gateOutOfTheStartRegion()
    {
        const std::string q = std::to_string(quadrantId);
        exec("UPDATE map.MapQuadrant SET regionId = 44 WHERE _id = " + q + ";");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES "
             "(4243, 'Cold Verge', 17, 1, 6);");
        exec("UPDATE map.MapGate SET active = 0;");
        exec("INSERT INTO map.MapGate (name, quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, length, "
             "danger, active) VALUES ('Verge Gate', " + q + ", 2, 4243, 1, 3, 2, 1);");
    }
    // The map opened and settled with the ship on that gate's tile, fuelled
    // for the jump.
    KVRegionMapScene* openMapOnTheGate()
    {
        gateOutOfTheStartRegion();
        exec("UPDATE GameShip SET tileX = 90, tileY = 32, fuel = 40 WHERE _id = " + std::to_string(ship) + ";");
        KVRegionMapScene* map = openOwnMap();
        if (map != nullptr) {
            settle(map);
        }
        return map;
    }
    static sg::SGPoint onScreen(KVRegionMapScene* map, const KVTilePoint& tile)
    {
        return map->convertToWorldSpace(map->positionForTileCoord(tile));
    }

    static bool contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

TEST_F(RegionMapTurnsTest, AMapMadeWithoutATurnProcessingOwnsTheStoryProcessorWiredToItself)
{
    KVRegionMapScene* own = openOwnMap();
    ASSERT_NE(own, nullptr);
    auto* processor = dynamic_cast<KVTurnStoryProcessor*>(own->getTurnProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(own->turnProcessing(), processor) << "the queue's handlers are the processor's";
    ASSERT_NE(own->turnLink(), nullptr);
    EXPECT_EQ(&processor->host(), static_cast<KVTurnHost*>(own->turnLink()));
    EXPECT_EQ(own->turnLink()->turnGameDb(), databases().save.get());
    EXPECT_EQ(own->turnLink()->turnGameData(), own->getGameData());
    EXPECT_EQ(own->turnLink()->turnCurrentQuadrantId(), quadrantId);
    EXPECT_EQ(own->turnLink()->turnCoreDb(), nullptr) << "a map given its save has no profile of its own";

    // A map handed a turn processing keeps it and makes none.
    KVRegionMapScene* handed = openMap();
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->turnProcessing(), &turns);
    EXPECT_EQ(handed->turnLink(), nullptr);
}

TEST_F(RegionMapTurnsTest, AQueuedGalaxyUpdateServedByTheFrameEndsAnExpiredZoneRumour)
{
    const int zone = addZone(1, 2, 3);
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 2, 10, 150, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM RumorZone;"), 1);

    // A seed whose first draw picks the zone-rumour step of the update.
    uint32_t seed = 1;
    for (;; ++seed) {
        setRandomState(seed);
        if (randomBelow(5) == 0) {
            break;
        }
    }
    setRandomState(seed);
    map->pushMapAction(MapAction::ofType(maptype::kGalaxyUpdate));
    tick(0.5f);
    EXPECT_TRUE(map->isIdle());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM RumorZone;"), 0) << "the expired rumour has ended";
}

TEST_F(RegionMapTurnsTest, TheArrivalsCheckpointCommitsTheTurnAndLeavesTheSaveInATransaction)
{
    // The orbit's maker is missing first (the map refuses), then registered.
    KVOrbitScreens::setOrbitMaker(nullptr);
    struct OrbitMakerReset {
        ~OrbitMakerReset() { KVOrbitScreens::setOrbitMaker(nullptr); }
    } reset;
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    CppSQLite3DB* save = databases().save->getDb();
    ASSERT_FALSE(save->isAutoCommit());
    ASSERT_EQ(committedInt("SELECT turn FROM GameData WHERE _id = 1;"), 200);

    // A travel step moved the clock; arriving at the world runs the
    // checkpoint before the orbit screen takes over.
    map->getGameData()->setTurn(207);
    MapAction arrival = MapAction::ofType(maptype::kArrival);
    arrival.firstId = 1;
    arrival.secondId = 0;
    map->pushMapAction(arrival);
    tick(0.5f);
    EXPECT_FALSE(save->isAutoCommit()) << "a fresh transaction is open again";
    EXPECT_EQ(committedInt("SELECT turn FROM GameData WHERE _id = 1;"), 207);
    EXPECT_EQ(map->runner().failedActions, 0) << "a committing handler is no failure";
    EXPECT_TRUE(map->touchEnabled) << "no orbit was made: the map keeps its input";
    EXPECT_FALSE(map->worldVisited) << "no world is visited: nothing offers a return to it";
    EXPECT_EQ(director->getRunningScene(), scene);
    auto* notice = dynamic_cast<sg::SGLabelBMFont*>(map->getChildByTag(KVLayer::kNoticeTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(std::string(notice->getString()), "The orbit is not available.");

    // The checkpoint other screens call on the map goes the same way.
    map->getGameData()->setTurn(211);
    EXPECT_TRUE(map->runTurnCheckpoint());
    EXPECT_FALSE(save->isAutoCommit());
    EXPECT_EQ(committedInt("SELECT turn FROM GameData WHERE _id = 1;"), 211);

    // With the orbit's maker the arrival pushes the orbit over the map.
    KVWorldOrbit::registerOpener();
    map->pushMapAction(arrival);
    tick(0.5f);
    EXPECT_FALSE(map->touchEnabled) << "the orbit takes over from the map";
    tick(0.5f);
    sg::SGScene* running = director->getRunningScene();
    ASSERT_NE(running, scene) << "the orbit was pushed over the map";
    ASSERT_GT(running->getChildrenCount(), 0u);
    EXPECT_NE(dynamic_cast<KVWorldOrbit*>(running->getChildren()->objectAtIndex(0)), nullptr);
}

// A landing pushes the orbit and then the zone's hub over it. When the hub
// cannot be made the captain is left in orbit: the orbit tells him and takes
// his presses, not the map hidden beneath it.
TEST_F(RegionMapTurnsTest, ALandingWhoseHubCannotBeMadeTellsItOnTheOrbit)
{
    KVWorldOrbit::registerOpener();
    KVZoneHubOpener::setMaker([](int, KVRegionMap*) -> sg::SGNode* { return nullptr; });
    struct MakerReset {
        ~MakerReset()
        {
            KVOrbitScreens::setOrbitMaker(nullptr);
            KVZoneHubOpener::setMaker(nullptr);
        }
    } reset;
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    MapAction landing = MapAction::ofType(maptype::kArrival);
    landing.firstId = 1;
    landing.secondId = 7;
    map->pushMapAction(landing);
    tick(0.5f);
    tick(0.5f);
    sg::SGScene* running = director->getRunningScene();
    ASSERT_NE(running, scene) << "the orbit was pushed over the map";
    ASSERT_GT(running->getChildrenCount(), 0u);
    auto* orbit = dynamic_cast<KVWorldOrbit*>(running->getChildren()->objectAtIndex(0));
    ASSERT_NE(orbit, nullptr);
    auto* notice = dynamic_cast<sg::SGLabelBMFont*>(orbit->getChildByTag(KVLayer::kNoticeTag));
    ASSERT_NE(notice, nullptr) << "the orbit the captain sees says why he did not land";
    EXPECT_EQ(std::string(notice->getString()), "The landing zone is not available.");
    EXPECT_EQ(map->getChildByTag(KVLayer::kNoticeTag), nullptr) << "nothing is told under the orbit";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    // The orbit answers: Back takes the captain back to the map.
    pressBack();
    for (int i = 0; i < 10 && director->getRunningScene() != scene; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(director->getRunningScene(), scene);
}

// SQLite ends the save's transaction itself on a full disk or an I/O error,
// rolling the turn back. An arrival served after that must not commit the
// rest of the turn on top of what was lost: the map holds its queue and its
// input and goes back to its last checkpoint instead of opening the orbit.
TEST_F(RegionMapTurnsTest, AnArrivalAfterTheSaveLostItsTransactionCommitsNothing)
{
    KVWorldOrbit::registerOpener();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    ASSERT_EQ(committedInt("SELECT turn FROM GameData WHERE _id = 1;"), 200);

    exec("ROLLBACK;");
    map->getGameData()->setTurn(207);
    MapAction arrival = MapAction::ofType(maptype::kArrival);
    arrival.firstId = 1;
    arrival.secondId = 0;
    map->pushMapAction(arrival);
    tick(0.5f);
    EXPECT_EQ(committedInt("SELECT turn FROM GameData WHERE _id = 1;"), 200) << "the lost turn is not saved";
    EXPECT_TRUE(map->runner().paused) << "the queue holds while the game goes back to its last checkpoint";
    EXPECT_FALSE(map->touchEnabled);
    EXPECT_EQ(map->runner().queue().size(), 0) << "the arrival is dropped with the lost turn";
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), scene) << "no orbit is opened over a lost turn";
}

TEST_F(RegionMapTurnsTest, AMutinyOverIsDeletedByTheRouterAndOtherCombatsWaitForTheirScreens)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    exec("INSERT INTO GameCombatPending (combatType, combatState) VALUES (3, 2);");
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    tick(1.0f);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    EXPECT_EQ(director->getRunningScene(), scene) << "the router returned to the map";
    EXPECT_TRUE(map->touchEnabled);

    // An encounter whose screen is not registered keeps its row.
    const int shipId =
        sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 1, 3, 3, "Raider"); });
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId) VALUES (1, -1, " +
         std::to_string(shipId) + ");");
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    tick(1.0f);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1) << "the ship combat stays pending";
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(map->touchEnabled);
}

TEST_F(RegionMapTurnsTest, TheRegisteredFactoryOpensTheActiveGamesMapWithItsHud)
{
    exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" +
         std::to_string(sgtest::ScreenDatabases::kMapId) + ", 'kv-test-seed');");
    KV2CoreDb* profile = databases().profile.get();
    ASSERT_EQ(sgtest::ownRows([&] { return profile->insertGame(2, 1, 0, 1, 200, "Kestrel", "", "5"); }),
              sgtest::ScreenDatabases::kSlot);
    KVECoreDataModel* row = KVECoreDataModel::create();
    row->setId(sgtest::ScreenDatabases::kSlot);
    row->setLevel(3);
    row->setShipName("Kestrel");
    row->setTurn(200);
    sgtest::ownRows([&] { profile->insertCoreData(row); });

    EXPECT_EQ(KVRegionMapSceneFactory::create(), nullptr) << "nothing registered yet";
    KVRegionMapScene::registerSceneFactory();
    sg::SGScene* made = KVRegionMapSceneFactory::create();
    ASSERT_NE(made, nullptr);
    KVRegionMapScene* map = nullptr;
    KVRegionMapHud* mapHud = nullptr;
    sg::SGArray* children = made->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        map = map != nullptr ? map : dynamic_cast<KVRegionMapScene*>(children->objectAtIndex(i));
        mapHud = mapHud != nullptr ? mapHud : dynamic_cast<KVRegionMapHud*>(children->objectAtIndex(i));
    }
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapHud(), mapHud);
    EXPECT_NE(mapHud, nullptr);
    ASSERT_NE(map->turnLink(), nullptr);
    EXPECT_NE(dynamic_cast<KVTurnStoryProcessor*>(map->getTurnProcessor()), nullptr);
    // The map opened the save and the profile itself.
    EXPECT_NE(map->getGameDb(), databases().save.get());
    EXPECT_EQ(map->getGameData()->getTurn(), 200);
    ASSERT_NE(map->getActiveGame(), nullptr);
    EXPECT_EQ(map->getActiveGame()->getId(), sgtest::ScreenDatabases::kSlot);
    EXPECT_NE(map->turnLink()->turnCoreDb(), nullptr);

    // Its checkpoint mirrors the turn into the profile once committed.
    map->getGameData()->setTurn(230);
    EXPECT_TRUE(map->runTurnCheckpoint());
    EXPECT_EQ(profile->getDb()->execScalar("SELECT turn FROM Games WHERE active = 1;", -1), 230);
    EXPECT_EQ(committedInt("SELECT turn FROM GameData WHERE _id = 1;"), 230);
}

TEST_F(RegionMapTurnsTest, WithoutAnActiveGameTheFactoryGivesNoScene)
{
    KVRegionMapScene::registerSceneFactory();
    sgtest::ownSql(*databases().profile->getDb(), "UPDATE Games SET active = 0;");
    auto files = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(databases().folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = files();
    EXPECT_EQ(KVRegionMapSceneFactory::create(), nullptr);
    EXPECT_EQ(files(), before) << "no save is made for a career that is not there";
}

TEST_F(RegionMapTurnsTest, TheMapsCrewOperationsReachTheTurnProcessorAndNothingWithoutOne)
{
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(1);
    character->setHealth(90);
    character->setSpirit(60);
    const int memberId = sgtest::ownRows([&] { return databases().save->insertCharacter(character); });
    exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, displayName) VALUES (" +
         std::to_string(memberId) + ", " + std::to_string(ship) + ", 2, 'Oda');");
    const std::string health = "SELECT health FROM Character WHERE _id = " + std::to_string(memberId) + ";";
    const std::string spirit = "SELECT spirit FROM Character WHERE _id = " + std::to_string(memberId) + ";";

    // A map with a recording turn processing changes nothing.
    KVRegionMapScene* handed = openMap();
    ASSERT_NE(handed, nullptr);
    handed->loseCrewSpirit(memberId, 10);
    handed->damageCrewHealth(memberId, 10, true);
    EXPECT_EQ(sql(spirit), 60);
    EXPECT_EQ(sql(health), 90);
    handed->removeFromParentAndCleanup(true);

    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getShipFigure()->getCrewMember(memberId), nullptr);
    sgtest::inCallersStep(*databases().save->getDb(), [&] { map->loseCrewSpirit(memberId, 10); });
    EXPECT_LT(sql(spirit), 60);
    const int lowered = sql(spirit);
    sgtest::inCallersStep(*databases().save->getDb(), [&] { map->gainCrewSpirit(memberId, 5, false); });
    KVEGameCharacterModel* member = map->getShipFigure()->getCrewMember(memberId);
    EXPECT_EQ(sql(spirit), std::min(lowered + 5, member->getMaxSpirit())) << "raised up to the member's maximum";
    EXPECT_EQ(member->getSpirit(), sql(spirit));
    sgtest::inCallersStep(*databases().save->getDb(), [&] { map->damageCrewHealth(memberId, 10, true); });
    EXPECT_LT(sql(health), 90);
    KVEGameCharacterTraitModel* picked =
        sgtest::inCallersStep(*databases().save->getDb(), [&] { return map->gainNewTrait(nullptr, 99, false); });
    ASSERT_NE(picked, nullptr) << "without a member the map picks one from the crew";
    EXPECT_EQ(picked->getGameCharacterId(), memberId);
}

TEST_F(RegionMapTurnsTest, AGainedTraitComesFromTheTableOfItsExperienceAndTheMapPicksOverTheWholeCrew)
{
    auto addMember = [&](int crewTypeId, const char* name) {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(1);
        const int id = sgtest::ownRows([&] { return databases().save->insertCharacter(character); });
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, displayName) VALUES (" +
             std::to_string(id) + ", " + std::to_string(ship) + ", " + std::to_string(crewTypeId) + ", '" + name +
             "');");
        return id;
    };
    const int captainId = addMember(1, "Vell");
    const int officerId = addMember(2, "Oda");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure->getCrewMember(officerId), nullptr);
    ASSERT_NE(figure->getCrewMember(captainId), nullptr);
    auto forgetTraits = [&] {
        exec("DELETE FROM GameCharacterTrait;");
        for (int id : {captainId, officerId}) {
            figure->getCrewMember(id)->setTraits(gamedb::readGameCharacterTraits(*databases().save, id));
        }
    };

    // The table each caller draws from, for a member without traits: the
    // plague causes always drift, a wound only on a low draw, so the seeds
    // are walked until the member gains.
    struct Case {
        const char* caller;
        int cause;
        bool positive;
        std::set<int> table;
    };
    const Case cases[] = {
        {"overcoming the crimson pox", 99, false, {181, 182, 183, 146, 138, 195, 201, 87, 86}},
        {"contagion on a mission", 100, false, {180, 195}},
        {"a crew-combat survivor", 49, false, {53, 87, 86, 85, 22, 92, 202, 201, 96, 91, 145, 146, 196, 195}},
        {"a mission's success", 11, true, {14, 9, 143, 140, 199, 141, 108, 4, 2, 15, 24, 58, 208}},
    };
    for (const Case& row : cases) {
        int gains = 0;
        for (uint32_t seed = 1; seed < 3000 && gains < 4; ++seed) {
            forgetTraits();
            setRandomState(seed);
            KVEGameCharacterTraitModel* gained = sgtest::inCallersStep(*databases().save->getDb(), [&] {
                return map->gainNewTrait(figure->getCrewMember(officerId), row.cause, row.positive);
            });
            if (gained == nullptr) {
                continue;
            }
            ++gains;
            EXPECT_EQ(row.table.count(gained->getTraitId()), 1u)
                << row.caller << ": trait " << gained->getTraitId() << " at seed " << seed;
        }
        EXPECT_EQ(gains, 4) << row.caller;
    }

    // Without a member the pick spans the whole crew, the captain included.
    std::set<int> gainedBy;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        forgetTraits();
        setRandomState(seed);
        if (KVEGameCharacterTraitModel* gained = sgtest::inCallersStep(
                *databases().save->getDb(), [&] { return map->gainNewTrait(nullptr, 100, false); })) {
            gainedBy.insert(gained->getGameCharacterId());
        }
    }
    EXPECT_EQ(gainedBy, (std::set<int>{captainId, officerId}));
}

TEST_F(RegionMapTurnsTest, AQueuedMutinyCommitsItsPendingCombatAndOpensTheMutinyScreen)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    map->pushMapAction(MapAction::ofType(maptype::kMutiny));
    tick(1.0f);
    EXPECT_EQ(map->runner().failedActions, 0);
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE combatType = 3 AND combatState = 0;"), 1)
        << "the mutiny's row is committed before the screen takes over";
    sg::SGScene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    bool mutinyShown = false;
    std::vector<sg::SGNode*> open{running};
    while (!open.empty() && !mutinyShown) {
        sg::SGNode* node = open.back();
        open.pop_back();
        mutinyShown = dynamic_cast<KVShipMutiny*>(node) != nullptr;
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    }
    EXPECT_TRUE(mutinyShown);
    EXPECT_FALSE(map->touchEnabled) << "the map takes no input under the mutiny screen";
}

// The ship comes out of the gate while the jump's screen still shows: the
// map below is already the new quadrant's, the move is committed and the
// entering banner waits for the map; Continue finds the map as the jump left
// it and builds nothing again.
TEST_F(RegionMapTurnsTest, AJumpArrivesInTheNewQuadrantUnderItsScreen)
{
    KVRegionMapScene* map = openMapOnTheGate();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getCurrentQuadrant()->getId(), quadrantId);
    clickAt(onScreen(map, {90, 32}), 0);
    tick(1.0f);
    KVGateJump* screen = findShown<KVGateJump>(director->getRunningScene());
    ASSERT_NE(screen, nullptr) << "the ship on the gate's tile opens the gate's screen";
    ASSERT_TRUE(pressMatching(screen, "Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    ASSERT_TRUE(screen->isJumpDone());
    ASSERT_EQ(findShown<KVGateJump>(director->getRunningScene()), screen) << "the jump's screen still shows";

    EXPECT_EQ(map->getCurrentQuadrant()->getId(), 4243) << "the map below is the new quadrant's";
    EXPECT_EQ(map->getRegion()->getId(), 17);
    sg::SGNode* tileMap = map->getChildByTag(KVRegionMapScene::kTileMapTag);
    EXPECT_NE(tileMap, nullptr);
    EXPECT_TRUE(map->quadrantArrivalFlag);
    EXPECT_EQ(committedInt("SELECT regionId FROM GameData WHERE _id = 1;"), 4243) << "the arrival is committed";
    EXPECT_EQ(committedInt("SELECT tileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 5);
    EXPECT_FALSE(databases().save->getDb()->isAutoCommit()) << "play goes on in a fresh transaction";
    bool enteringBanner = false;
    std::vector<MapAction> queued;
    while (!map->runner().queue().empty()) {
        queued.push_back(map->runner().queue().pop());
        enteringBanner = enteringBanner || (queued.back().type == maptype::kBanner && queued.back().firstId == 1);
    }
    EXPECT_TRUE(enteringBanner);
    for (const MapAction& action : queued) {
        map->pushMapAction(action);
    }

    ASSERT_TRUE(pressMatching(screen, "Continue", [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        return item != nullptr && sgtest::itemWithWord("btn_text_continue_normal.png")(item);
    }));
    for (int i = 0; i < 20 && director->getRunningScene() != scene; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(director->getRunningScene(), scene) << "Continue leaves the jump's screen";
    EXPECT_EQ(map->getChildByTag(KVRegionMapScene::kTileMapTag), tileMap) << "the map is not built again";
    EXPECT_EQ(map->getCurrentQuadrant()->getId(), 4243);
}

// The arrival fails in the save after it has taken the input away: the game
// is made again from the save, which holds the ship where it was, and says
// why in a box that takes its press; once it is closed, the player jumps
// again from the map and the jump is made.
TEST_F(RegionMapTurnsTest, AnArrivalThatFailsInTheSaveIsMadeAgainWithTheShipWhereItWas)
{
    gateOutOfTheStartRegion();
    exec("UPDATE GameShip SET tileX = 90, tileY = 32, fuel = 40 WHERE _id = " + std::to_string(ship) + ";");
    exec("DELETE FROM GamePathStep; INSERT INTO GamePathStep (quadrantId, worldId) VALUES (4243, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    clickAt(onScreen(map, {90, 32}), 0);
    tick(1.0f);
    KVGateJump* screen = findShown<KVGateJump>(director->getRunningScene());
    ASSERT_NE(screen, nullptr);
    const auto isJump = sgtest::itemWithIcon("btn_minigameblue3_normal.png");
    // Forgetting old market prices is the arrival's last write before its
    // commit: the ship has been moved by then.
    exec("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (999999, -1000);");
    exec("CREATE TEMP TRIGGER arrival_fails BEFORE DELETE ON GameZoneEcon BEGIN SELECT RAISE(ABORT, 'disk I/O "
         "error'); END;");
    ASSERT_TRUE(pressMatching(screen, "Jump", isJump));
    // Until the game is made again the jump's screen holds nothing the save
    // does not: no preview offered again, no notice of its own beside the
    // map's box.
    EXPECT_EQ(screen->getChildByTag(KVGateJump::kInfoBoxTag), nullptr);
    EXPECT_EQ(screen->getChildByTag(KVLayer::kNoticeTag), nullptr);
    EXPECT_FALSE(screen->isJumpDone());
    tick(0.1f);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, map) << "the game was made again";
    EXPECT_EQ(findShown<KVGateJump>(director->getRunningScene()), nullptr) << "the jump's screen went with its play";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk I/O error");
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "the box takes its press";
    KVMapShipSprite* figure = again->getShipFigure();
    EXPECT_EQ(figure->getTileX(), 90);
    EXPECT_EQ(figure->getTileY(), 32);
    EXPECT_EQ(figure->getShip()->getTileX(), 90);
    EXPECT_EQ(figure->getShip()->getTileY(), 32);
    EXPECT_EQ(again->getGameData()->getRegionId(), quadrantId);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep WHERE quadrantId = 4243;"), 1);
    EXPECT_EQ(sql("SELECT tileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 90);

    exec("DROP TRIGGER temp.arrival_fails;");
    ASSERT_TRUE(closeUndoneBox());
    settle(again);
    clickAt(onScreen(again, {90, 32}), 0);
    tick(1.0f);
    screen = findShown<KVGateJump>(director->getRunningScene());
    ASSERT_NE(screen, nullptr) << "the gate's screen opens again from the map";
    tick(3.0f);
    ASSERT_TRUE(pressMatching(screen, "Jump", isJump));
    EXPECT_TRUE(screen->isJumpDone()) << "the jump is made";
    EXPECT_EQ(again->getShipFigure()->getTileX(), 5);
    EXPECT_EQ(again->getCurrentQuadrant()->getId(), 4243);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep;"), 0) << "the hop entered is done";
}

}  // namespace

namespace {

TEST_F(RegionMapTurnsTest, AStrandedShipHopsOntoTheGateAndTheEmergencyJumpOpensAndJumps)
{
    gateOutOfTheStartRegion();
    exec("UPDATE GameShip SET tileX = 89, tileY = 32, fuel = 0 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    ASSERT_EQ(map->gateDirAt({90, 32}), 2) << "the start region's map has the gate";
    map->getShipFigure()->getShipSummary()->setJumpCost(6);

    // One tile on an empty tank: the course is taken, and arriving on the
    // gate tile asks for the jump.
    clickAt(onScreen(map, {90, 32}), 1);
    EXPECT_TRUE(map->getShipFigure()->isMoving()) << "an empty tank refuses no course";
    tick(3.0f);
    KVGateJump* screen = findShown<KVGateJump>(director->getRunningScene());
    ASSERT_NE(screen, nullptr) << "the gate screen is shown";
    EXPECT_TRUE(screen->isEmergency());
    EXPECT_EQ(screen->getDestinationQuadrant()->getId(), 4243);
    EXPECT_EQ(screen->getArrivalGate()->getTileX(), 5);
    EXPECT_EQ(screen->getArrivalGate()->getTileY(), 32);
    sg::SGNode* box = screen->getChildByTag(KVGateJump::kInfoBoxTag);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(showsText(box, "Not Enough Fuel (6)"));
    EXPECT_TRUE(showsText(box, "Danger 2"));
    bool lacksFuel = false;
    for (const KVGateJumpPreview::Row& row : screen->preview().rows) {
        lacksFuel = lacksFuel || row.text == "We lack the Water-Fuel required for safe hyperwarp jump.";
    }
    EXPECT_TRUE(lacksFuel);

    // The jump button takes the ship across.
    sg::SGNode* menu = screen->getChildByTag(KVGateJump::kJumpMenuTag);
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->getChildrenCount(), 0u);
    clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
    EXPECT_TRUE(screen->isJumpDone());
    EXPECT_EQ(sql("SELECT regionId FROM GameData WHERE _id = 1;"), 4243);
    EXPECT_EQ(sql("SELECT tileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 5);
    EXPECT_EQ(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 0);
}

TEST_F(RegionMapTurnsTest, AGateWhoseFarSideCannotBeReadKeepsTheMapAndItsInput)
{
    gateOutOfTheStartRegion();
    // The far quadrant's region has no tile for the arrival gate.
    exec("UPDATE map.MapQuadrant SET regionId = 9999 WHERE _id = 4243;");
    exec("UPDATE GameShip SET tileX = 90, tileY = 32 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    sg::SGScene* before = director->getRunningScene();
    clickAt(onScreen(map, {90, 32}), 0);
    tick(1.0f);
    EXPECT_EQ(director->getRunningScene(), before);
    EXPECT_EQ(findShown<KVGateJump>(director->getRunningScene()), nullptr);
    EXPECT_TRUE(map->touchEnabled) << "the map takes input again";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

}  // namespace

namespace {

// A ship contact whose enemy ship cannot be made in the save is undone: the
// game is made again from the save, without the curtain the contact had put
// over the map, and once its box is closed the map takes a course again.
TEST_F(RegionMapTurnsTest, AShipContactThatFailsInTheSaveGivesTheMapBack)
{
    exec("UPDATE GameShip SET fuel = 100 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    exec("CREATE TEMP TRIGGER contact_fails BEFORE INSERT ON GameShip BEGIN SELECT RAISE(ABORT, 'disk I/O error'); "
         "END;");
    MapAction contact = MapAction::ofType(maptype::kShipContact);
    contact.firstId = 3;
    contact.secondId = 1;
    contact.thirdId = 0;
    map->pushMapAction(contact);
    tick(0.5f);
    exec("DROP TRIGGER temp.contact_fails;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk I/O error");
    EXPECT_EQ(again->getTravelEventState(), 0);
    ASSERT_TRUE(closeUndoneBox());
    settle(again);

    KVMapShipSprite* figure = again->getShipFigure();
    const KVTilePoint to{figure->getTileX() + 10, figure->getTileY()};
    again->centerMapOn(again->positionForTileCoord(to), true, true);
    tick(0.1f);
    clickAt(onScreen(again, to), sg::kSGTouchKindRight);
    EXPECT_TRUE(figure->isMoving()) << "a right click sets off on the course";
}

// A story event that comes while the ship flies stops it where it is: the
// stop charges neither fuel nor a turn, which a break the captain orders does.
TEST_F(RegionMapTurnsTest, AStoryEventStopsTheFlyingShipWithoutChargingForTheStop)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    KVMapShipSprite* figure = map->getShipFigure();
    figure->getShip()->setFuel(100);
    const int turn = map->getGameData()->getTurn();
    const KVTilePoint to{figure->getTileX() + 10, figure->getTileY()};
    map->centerMapOn(map->positionForTileCoord(to), true, true);
    tick(0.1f);
    clickAt(onScreen(map, to), sg::kSGTouchKindRight);
    ASSERT_TRUE(figure->isMoving()) << "a right click sets off on the course";
    clearPlayedEffects();
    // No block of that id: the event only stops the ship.
    MapAction story = MapAction::ofType(maptype::kStoryEvent);
    story.secondId = 999999;
    map->pushMapAction(story);
    tick(0.02f);
    EXPECT_FALSE(figure->isMoving());
    EXPECT_EQ(figure->getShip()->getFuel(), 100);
    EXPECT_EQ(map->getGameData()->getTurn(), turn);
    const std::vector<int> played = playedEffects();
    EXPECT_NE(std::find(played.begin(), played.end(), 24), played.end());
    EXPECT_FALSE(contains(hud.calls, "bark Navigation aborted."));
}

// A failure met by the engine is the running game's to take when a step of
// its save was undone by that very failure: the game is made again from the
// save, which tells the failure's words in a box. A failure a screen caught a
// frame ago, or one that undid no step, is not taken for it.
TEST_F(RegionMapTurnsTest, AFailureThatUndidAStepIsToldWhenItReachesTheEngine)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    CppSQLite3DB& save = *databases().save->getDb();
    const std::runtime_error refused("refused");
    const auto undoneStep = [&] {
        try {
            gamedb::runUnderSavepoint(save, "step", [&] { throw refused; });
        } catch (const std::runtime_error&) {
        }
    };

    EXPECT_FALSE(sg::SGTakeCallbackFailure(refused)) << "no step undone";
    undoneStep();
    tick(1.0f / 60.0f);
    EXPECT_FALSE(sg::SGTakeCallbackFailure(refused)) << "caught by its screen a frame ago";
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the step undone a frame ago had the game made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "the game met an error")
        << "a failure of the game's own carries no words of the save";
    ASSERT_TRUE(closeUndoneBox());
    settle(again);

    undoneStep();
    EXPECT_TRUE(sg::SGTakeCallbackFailure(refused));
    tick(1.0f / 60.0f);
    ASSERT_NE(mapInPlay(), again);
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "refused")
        << "the failure that reached the engine names the step";
}

// A failure that undid a step of the save reaches the engine while the
// running game's map is not in play (made, not yet entered): there is no
// game to make again, and the screen the player sees tells the failure's
// words in a box that stays at a click beside it until its Continue, never
// in a passing notice.
TEST_F(RegionMapTurnsTest, AFailureThatUndidAStepBeforeTheMapEntersIsToldInABoxOnTheScreenShown)
{
    KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
    ASSERT_NE(map, nullptr);
    const sg::SGHeld heldMap(map);
    auto* shownScreen = new KVLayer();
    ASSERT_TRUE(shownScreen->init());
    shownScreen->autorelease();
    scene->addChild(shownScreen);
    frame();
    const std::runtime_error refused("refused");
    try {
        gamedb::runUnderSavepoint(*databases().save->getDb(), "step", [&] { throw refused; });
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(sg::SGTakeCallbackFailure(refused)) << "the running game takes it";
    EXPECT_EQ(shownScreen->getChildByTag(KVLayer::kNoticeTag), nullptr) << "no passing notice";
    const std::string told = sgtest::refusalBoxOn(shownScreen);
    EXPECT_NE(told.find("Not recorded "), std::string::npos) << told;
    EXPECT_NE(told.find(std::string(KVRegionMapScene::kUndoneStepText) + "refused"), std::string::npos) << told;
    clickAt(sg::SGPoint(5.0f, 5.0f));
    tick(3.0f);
    EXPECT_EQ(sgtest::refusalBoxOn(shownScreen), told) << "a click beside the box leaves it";
    EXPECT_TRUE(sgtest::closeRefusalBox(shownScreen, [this] { frame(); }));
    EXPECT_EQ(shownScreen->getModalLayer(), nullptr);
}

// A refusal of the profile told in the frame in which a step of the save is
// undone is still the profile's to tell: the game made again from the save
// shows the undone step's box first and, once that is closed, the
// profile's (the map that went forgot it).
TEST_F(RegionMapTurnsTest, AProfileRefusalToldAsAStepIsUndoneIsToldOnTheMapMadeAgain)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    CppSQLite3DB& save = *databases().save->getDb();
    profilemirror::record(nullptr, databases().profile.get(),
                          {"profile_refused",
                           [](KV2CoreDb& profile) { profile.getDb()->execDML("UPDATE no_such_table SET x = 1;"); },
                           [](const std::string& reason) { return "The profile refused it: " + reason + "."; },
                           {},
                           nullptr});
    try {
        gamedb::runUnderSavepoint(save, "step", [] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error&) {
    }
    tick(1.0f / 60.0f);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "the game met an error")
        << "its own box first";
    ASSERT_TRUE(closeUndoneBox());
    tick(0.1f);
    ASSERT_EQ(again->getModalTag(), KVRegionMapScene::kNotListedNoticeTag) << "then the profile's";
    std::string told;
    sgtest::findNode(again->getModalLayer(), [&told](sg::SGNode* node) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (label != nullptr && label->getString() != nullptr) {
            told += std::string(label->getString()) + "\n";
        }
        return false;
    });
    EXPECT_NE(told.find("The profile refused it: no such table: no_such_table."), std::string::npos) << told;
}

// A hazard on the way breaks a compartment: the save takes the damage, and
// by the next frame the map's bar counts it (the Comps warning and its
// badge) from the ship figure counted again.
TEST_F(RegionMapTurnsTest, ACompartmentBrokenOnTheWayShowsOnTheMapsBarByTheNextFrame)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHudEverywhere* bar = attachRealHud(map);
    ASSERT_NE(bar, nullptr);
    settle(map);
    const std::string broken = "SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " +
                               std::to_string(ship) + " AND componentDamage > 60;";
    ASSERT_GT(sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) + ";"), 0);
    ASSERT_EQ(sql(broken), 0);
    ASSERT_NE(bar->getWarning(KVRegionMapHudEverywhere::kComps), nullptr);
    EXPECT_FALSE(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible());

    MapAction hit = MapAction::ofType(maptype::kCompartmentDamage);
    hit.firstId = 200;
    map->pushMapAction(hit);
    tick(0.5f);
    ASSERT_EQ(map->runner().failedActions, 0);
    ASSERT_EQ(sql(broken), 1) << "the hit broke one compartment in the save";
    EXPECT_EQ(map->getShipFigure()->getBrokenComponentCount(), 1);
    EXPECT_TRUE(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible());
    EXPECT_EQ(bar->badgeFrame(KVRegionMapHudEverywhere::kComps), hudbar::badgeFrame(1));
}

// A write alone to the rows the bar is counted from is drawn on the map's bar
// by the next frame, also on a save opened afresh, through which nothing
// counted was written before the bar first drew: a load into the hold on
// the bar's cargo figure (read from the save), a compartment broken on its
// Comps warning (counted again on the ship figure).
TEST_F(RegionMapTurnsTest, AWriteAloneOnAFreshlyOpenedSaveShowsOnTheMapsBarByTheNextFrame)
{
    const std::string shipId = std::to_string(ship);
    const struct {
        const char* name;
        std::string write;
    } cases[] = {
        {"a load into the hold",
         "INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" + shipId +
             ", 5, 0, 7, 70);"},
        {"a compartment broken", "UPDATE ShipDeckCompartment SET componentDamage = 100 WHERE _id = (SELECT MIN(_id) "
                                 "FROM ShipDeckCompartment WHERE gameShipId = " + shipId + ");"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ShipCargo WHERE _id > 0; UPDATE ShipDeckCompartment SET componentDamage = 0;");
        databases().save->closeDatabase();
        databases().save->openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVRegionMapHudEverywhere* bar = attachRealHud(map);
        ASSERT_NE(bar, nullptr);
        settle(map);
        auto* cargo = dynamic_cast<sg::SGLabelBMFont*>(
            bar->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCargoTag));
        ASSERT_NE(cargo, nullptr);
        const std::string hold =
            "/" + std::to_string(map->getShipFigure()->getShipSummary()->getHoldsCargo());
        ASSERT_EQ(std::string(cargo->getString()), "0" + hold);
        ASSERT_FALSE(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible());

        exec(c.write);
        frame();
        cargo = dynamic_cast<sg::SGLabelBMFont*>(
            bar->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCargoTag));
        ASSERT_NE(cargo, nullptr);
        const int loaded = sql("SELECT COALESCE(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + shipId + ";");
        EXPECT_EQ(std::string(cargo->getString()), std::to_string(loaded) + hold);
        const int broken = sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + shipId +
                               " AND componentDamage > 60;");
        EXPECT_EQ(map->getShipFigure()->getBrokenComponentCount(), broken);
        EXPECT_EQ(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible(), broken > 0);
        scene->removeAllChildrenWithCleanup(true);
        frame();
    }
}

// The gate's screen shows the date the jump arrives at as soon as it is made,
// not the date it set out at until Continue.
TEST_F(RegionMapTurnsTest, AJumpsScreenShowsTheArrivalsDateOnItsBarOnceTheJumpIsMade)
{
    KVRegionMapScene* map = openMapOnTheGate();
    ASSERT_NE(map, nullptr);
    clickAt(onScreen(map, {90, 32}), 0);
    tick(1.0f);
    KVGateJump* screen = findShown<KVGateJump>(director->getRunningScene());
    ASSERT_NE(screen, nullptr);
    KVRegionMapHudEverywhere* bar = findShown<KVRegionMapHudEverywhere>(screen);
    ASSERT_NE(bar, nullptr);
    auto* date = dynamic_cast<sg::SGLabelBMFont*>(
        bar->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kHeaderDateTag));
    ASSERT_NE(date, nullptr);
    const int setOut = map->getGameData()->getTurn();
    EXPECT_EQ(std::string(date->getString()), std::string("Date: ") + formatGameDate(setOut));

    ASSERT_TRUE(pressMatching(screen, "Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    ASSERT_TRUE(screen->isJumpDone());
    frame();
    const int arrived = sql("SELECT turn FROM GameData WHERE _id = 1;");
    ASSERT_GT(arrived, setOut) << "the jump took time";
    EXPECT_EQ(std::string(date->getString()), std::string("Date: ") + formatGameDate(arrived));
}

// An emergency jump, made with tanks short of its cost, hits the ship's
// compartments on the way: the gate's screen shows those it broke (the Comps
// warning and its badge) as soon as the jump is made, not its old count.
TEST_F(RegionMapTurnsTest, AnEmergencyJumpsHitsShowOnTheGatesBarOnceTheJumpIsMade)
{
    gateOutOfTheStartRegion();
    const std::string own = " WHERE gameShipId = " + std::to_string(ship);
    // Every compartment still works, one point short of breaking.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 60" + own + ";");
    exec("UPDATE GameShip SET tileX = 90, tileY = 32, fuel = 0 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    settle(map);
    clickAt(onScreen(map, {90, 32}), 0);
    tick(1.0f);
    KVGateJump* screen = findShown<KVGateJump>(director->getRunningScene());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->preview().emergency) << "no fuel for a safe jump";
    KVRegionMapHudEverywhere* bar = findShown<KVRegionMapHudEverywhere>(screen);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getWarning(KVRegionMapHudEverywhere::kComps), nullptr);
    EXPECT_FALSE(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible());

    ASSERT_TRUE(pressMatching(screen, "Emergency Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    ASSERT_TRUE(screen->isJumpDone());
    frame();
    const int broken = sql("SELECT COUNT(*) FROM ShipDeckCompartment" + own + " AND componentDamage > 60;");
    ASSERT_GT(broken, 0) << "the emergency's hits broke compartments in the save";
    EXPECT_EQ(map->getShipFigure()->getBrokenComponentCount(), broken);
    EXPECT_TRUE(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible());
    EXPECT_EQ(bar->badgeFrame(KVRegionMapHudEverywhere::kComps), hudbar::badgeFrame(broken));
}

// An officer's Summary Justice executes the sulking crewman: once the
// mutiny is over the map's bar draws from a figure that no longer counts him
// (his berth is free, his skills are gone from the posts).
TEST_F(RegionMapTurnsTest, AnExecutionInAMutinyIsCountedOffTheShipBeforeTheMapsBarDrawsAgain)
{
    const int officer = addShipCrewMember(ship, 2, "Steady Owner");
    const int crewman = addShipCrewMember(ship, 3, "Sulking Hand");
    exec("UPDATE Character SET spirit = 90 WHERE _id = " + std::to_string(officer) + ";");
    exec("UPDATE Character SET spirit = 5 WHERE _id = " + std::to_string(crewman) + ";");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(officer) + ", 326, 1, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHudEverywhere* bar = attachRealHud(map);
    ASSERT_NE(bar, nullptr);
    settle(map);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_EQ(figure->getCrewMemberCount(), 1);

    map->pushMapAction(MapAction::ofType(maptype::kMutiny));
    tick(1.0f);
    auto* mutiny = findShown<KVShipMutiny>(director->getRunningScene());
    ASSERT_NE(mutiny, nullptr);
    std::string offered;
    for (unsigned i = 0; i < mutiny->getRows()->count(); ++i) {
        offered += static_cast<KVEGenericTableItem*>(mutiny->getRows()->objectAtIndex(i))->getTitle() + "; ";
    }
    ASSERT_TRUE(pressCellCaption(mutiny->getTableView(), "Summary Justice")) << offered;
    tick(0.2f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(crewman) + ";"), 0)
        << "the crewman was executed";
    ASSERT_TRUE(pressCellCaption(mutiny->getTableView(), "Mutiny Over"));
    for (int i = 0; i < 60 && director->getRunningScene() != scene; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(director->getRunningScene(), scene);
    frame();
    EXPECT_EQ(figure->getCrewMemberCount(), 0) << "no crewman aboard any more";
    const hudbar::Warnings counted = hudbar::evaluateWarnings(*figure);
    EXPECT_EQ(bar->getWarning(KVRegionMapHudEverywhere::kRecruit)->isVisible(), counted.recruits);
    if (counted.recruits) {
        EXPECT_EQ(bar->badgeFrame(KVRegionMapHudEverywhere::kRecruit), hudbar::badgeFrame(counted.freeBerths));
    }
    EXPECT_EQ(bar->getWarning(KVRegionMapHudEverywhere::kShipOps)->isVisible(), counted.shipOps);
}

}  // namespace

// Before each frame the map counts the ship figure again from what a write
// changed, and nothing more: the bars' own rows (money, standings, missions)
// redraw the bar without a count of the ship, a new date counts the crew's
// unpaid hands against it, and a write to the ship's rows counts the ship.
TEST_F(RegionMapTurnsTest, TheFrameCountsTheShipFigureAgainOnlyFromWhatAWriteChanged)
{
    const int hand = addShipCrewMember(ship, 3, "Paid Hand");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHudEverywhere* bar = attachRealHud(map);
    ASSERT_NE(bar, nullptr);
    settle(map);
    KV2GameDataModel* game = map->getGameData();
    ASSERT_NE(game, nullptr);
    exec("UPDATE GameCharacter SET payTurn = " + std::to_string(game->getTurn()) + " WHERE gameCharacterId = " +
         std::to_string(hand) + ";");
    frame();
    ASSERT_EQ(map->getShipFigure()->getUnpaidCrewCount(), 0);
    const std::string own = " WHERE gameShipId = " + std::to_string(ship);
    const int compartment = sql("SELECT MIN(_id) FROM ShipDeckCompartment" + own + ";");
    ASSERT_GT(compartment, 0);

    struct Step {
        const char* what;
        std::function<void()> write;
        bool shipCounted;  // the compartments read again
        bool payCounted;   // the unpaid hands counted again
    };
    const Step steps[] = {
        {"nothing written", [] {}, false, false},
        {"the money", [this] { exec("UPDATE GameData SET money = money + 5 WHERE _id = 1;"); }, false, false},
        {"a mission and its step",
         [this] {
             exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, missionType, missionTitle) "
                  "VALUES (1, 3, 1, 9000, 3, 'Errand');");
             exec("INSERT INTO GameMissionStep (missionId, stepTitle) VALUES (last_insert_rowid(), 'Go');");
         },
         false, false},
        {"a new date, past the hand's pay",
         [this, game] {
             game->setTurn(game->getTurn() + 41);
             exec("UPDATE GameData SET turn = " + std::to_string(game->getTurn()) + " WHERE _id = 1;");
         },
         false, true},
        {"a compartment's damage",
         [this, compartment] {
             exec("UPDATE ShipDeckCompartment SET componentDamage = 70 WHERE _id = " + std::to_string(compartment) +
                  ";");
         },
         true, true},
    };
    CCGGameDb& save = *databases().save;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int shipReads = save.functionCallCount("CCGGameDb::readShipDeckCompartments");
        const int payCounts = save.functionCallCount("CCGGameDb::countShipCrewUnpaid");
        step.write();
        frame();
        EXPECT_EQ(save.functionCallCount("CCGGameDb::readShipDeckCompartments") > shipReads, step.shipCounted);
        EXPECT_EQ(save.functionCallCount("CCGGameDb::countShipCrewUnpaid") > payCounts, step.payCounted);
    }
    EXPECT_EQ(map->getShipFigure()->getUnpaidCrewCount(), 1) << "the new date left the hand unpaid";
    EXPECT_EQ(map->getShipFigure()->getBrokenComponentCount(), 1);
    EXPECT_TRUE(bar->getWarning(KVRegionMapHudEverywhere::kComps)->isVisible());
}

// A crew's morale written after the map read its figure from the save and
// before its bar first asked (as the steps of a game made again from its save
// write while the map enters) is counted when the bar asks, and stays counted
// when the money alone is written next.
TEST_F(RegionMapTurnsTest, AWriteMadeBeforeTheBarFirstAskedIsCountedWhenItAsks)
{
    const int hand = addShipCrewMember(ship, 3, "Shaken Hand");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int before = map->getShipFigure()->getAverageSpirit();
    exec("UPDATE Character SET spirit = 5 WHERE _id = " + std::to_string(hand) + ";");
    const int inSave = sql("SELECT CAST(AVG(spirit) AS INTEGER) FROM Character INNER JOIN GameCharacter ON "
                           "Character._id = GameCharacter.gameCharacterId WHERE GameCharacter.gameShipId = " +
                           std::to_string(ship) + ";");
    ASSERT_NE(inSave, before);
    ASSERT_NE(attachRealHud(map), nullptr);
    EXPECT_EQ(map->getShipFigure()->getAverageSpirit(), inSave);
    settle(map);
    exec("UPDATE GameData SET money = money + 5 WHERE _id = 1;");
    frame();
    EXPECT_EQ(map->getShipFigure()->getAverageSpirit(), inSave);
}
