#pragma once

// A running game on the fixture save, with every screen's maker registered
// as the program registers them at launch: the region map of the game with
// its HUD, a settled town and a wilderness zone on world 1 (a contact with
// a mission offer in the town), a gate out of the quadrant and a crew of
// six; the screen a player reached is looked up in the running scene.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>

#include "Classes/map/RegionMapSaveFixture.h"
#include "app/AppDelegate.h"
#include "base/SGArray.h"
#include "base/SGRandom.h"
#include "combat/KVEnemyShipGenerator.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CombatPending.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenuItem.h"
#include "orbit/KVWorldOrbit.h"
#include "platform/SGKeyMap.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "rules/KVAppearance.h"
#include "rules/KVRandom.h"
#include "services/KVGraphicsConfig.h"
#include "story/KVBlockPlayer.h"
#include "support/SGOwnRows.h"
#include "zone/KVZone.h"

namespace playthrough {

class RunningGameTest : public maptest::RegionMapSaveTest {
protected:
    // The key the tests bind an action to: J, which nothing binds by itself.
    static constexpr int kKeyCode = sg::kSGKeyA + ('J' - 'A');
    static constexpr int kDialogBlock = 15;
    static constexpr int kGateDirection = 2;
    static constexpr int kContact = 501;
    // Enough hands for the orbit's operations.
    static constexpr int kCrew = 6;

    // The design size the game gives its default 1600 x 900 window.
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }

    void SetUp() override
    {
        maptest::RegionMapSaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        // Held, so that a screen that replaces it (the memorial) leaves it to
        // come back to.
        scene->retain();
        sceneHeld = true;
        AppDelegate::registerScreenMakers();
        savedCounts = getAppearanceCounts();
        ASSERT_TRUE(GraphicsConfig::loadFile("graphicsConfig.json"));
        exec("UPDATE GameData SET money = 5000, difficult = 2, xpScale = 1.0;");
        exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; "
             "DELETE FROM GameCombatPending; DELETE FROM GameContactTrait; DELETE FROM GameBlockContact;");
        exec("DELETE FROM GameCharacter; DELETE FROM Character;");
        for (int id = 1; id <= kCrew; ++id) {
            addCrewMember(id, ship, id == 1 ? 1 : 2, id == 1 ? "Captain Vell" : "Hand " + std::to_string(id));
        }
        town = addZone(1, 3, 3, 5, 12, 4);
        wilds = addZone(1, 9, 3, 0, 0, 0, 1, 3);
        const int destination = addZone(2, 1, 4, 6, 14, 5);
        for (int zone : {town, wilds, destination}) {
            for (const char* rating : {"militaryRating", "govRating", "populationRating", "gatherRating",
                                       "richnessRating", "dangerRating"}) {
                exec(std::string("UPDATE map.MapZone SET ") + rating + " = 3 WHERE _id = " + std::to_string(zone) +
                     ";");
            }
        }
        exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (" +
             std::to_string(kContact) + ", 1, 3, 13, 'Vessa Korr', 40, 40, 24, 1, " + std::to_string(town) +
             ", 0, 0);");
        contact = kContact;
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (501, 3, 180, 1400, " + std::to_string(town) +
             ", 120, 1, 0, 'Spice for the Governor', 'A job for a steady captain.', 0, 0, 0, 0, 1);");
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
             "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
             "stepTitle, stepDesc) VALUES ((SELECT MAX(_id) FROM GameMission), 0, 501, 0, 3, 4, 1, 9400, " +
             std::to_string(destination) + ", 0, -1, -1, -2, 'Meet the buyer', '');");
        // The wilderness has expeditions left.
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(wilds) + ", 200, 1, 1, 1, 3);");
        // A gate out of the quadrant, to a quadrant of another region.
        const std::string q = std::to_string(quadrantId);
        exec("UPDATE map.MapQuadrant SET active = 1 WHERE _id = " + q + ";");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES "
             "(4243, 'Cold Verge', 17, 1, 6);");
        exec("UPDATE map.MapGate SET active = 0;");
        exec("INSERT INTO map.MapGate (name, quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, length, "
             "danger, active) VALUES ('Verge Gate', " + q + ", 2, 4243, 1, 3, 2, 1);");
        // Every generator from a fixed seed, so that a test plays the same
        // whichever tests ran before it in the program: the game's, the
        // engine's whose array picks place and draw the cards, and SQLite's,
        // from which the save's random picks draw (the faction's conflict
        // an orbital hand is dealt for).
        setRandomState(7);
        sg::sgSrand(7);
        sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 7, static_cast<sqlite3*>(nullptr));
    }

    void TearDown() override
    {
        leaveEverything();
        if (sceneHeld) {
            scene->release();
            sceneHeld = false;
        }
        setAppearanceCounts(savedCounts);
        maptest::RegionMapSaveTest::TearDown();
    }

    // A crew member aboard a ship: of crew type 1 the captain, 2 our hands,
    // 3 an enemy's; status 2 stands on duty.
    void addCrewMember(int id, int shipId, int crewType, const std::string& name, int status = 0)
    {
        const std::string key = std::to_string(id);
        exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (" + key +
             ", 1, 90, 80, 3, " + std::to_string(status) + ");");
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, "
             "skShipOps, skGunnery, skCommand, attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
             "attResilience, jobType, crewSkinId, faceId, skinAccessoryId, skLightFirearms, skMelee, skEvasion) "
             "VALUES (" + key + ", " + key + ", " + std::to_string(shipId) + ", " + std::to_string(crewType) +
             ", '" + name + "', 6, 6, 6, 6, 12, 12, 12, 12, 8, 12, " + (crewType == 1 ? "101" : "1") + ", " + key +
             ", " + std::to_string(id * 7 % 1000) + ", 0, 2, 2, 2);");
    }

    // The game listed in the profile as the active career, as when the
    // program runs one: the program's own load opens it again.
    void listAsActiveCareer()
    {
        const int slot = sgtest::ScreenDatabases::kSlot;
        const int mapId = sgtest::ScreenDatabases::kMapId;
        exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" + std::to_string(mapId) +
             ", 'seed');");
        profile("INSERT OR REPLACE INTO Map (_id, name, mapSeed) VALUES (" + std::to_string(mapId) +
                ", 'Test Galaxy', 'seed');");
        profile("DELETE FROM Games; INSERT INTO Games (_id, difficult, game_title, active, region_id, turn, rUsed, "
                "rHash) VALUES (" + std::to_string(slot) + ", 2, 'Vell', 1, " + std::to_string(mapId) +
                ", 200, 0, 0);");
        profile("INSERT OR REPLACE INTO CoreData (_id, level, factionId, shipId, turn, status, shipName) VALUES (" +
                std::to_string(slot) + ", 3, 3, " + std::to_string(ship) + ", 200, 0, 'Kestrel');");
    }
    void profile(const std::string& text) { sgtest::ownSql(*databases().profile->getDb(), text.c_str()); }

    // Back to the fixture's own scene, emptied.
    void leaveEverything()
    {
        if (director == nullptr || scene == nullptr) {
            return;
        }
        for (int i = 0; i < 12 && director->getRunningScene() != scene && director->getSceneStackCount() > 1; ++i) {
            director->popScene();
            frame();
        }
        // A screen that replaced the fixture's scene (the memorial) gives it
        // back; popping the last scene would end the director.
        if (director->getRunningScene() != scene) {
            director->replaceScene(scene);
            frame();
        }
        frame();
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
        mapHud = nullptr;
    }

    // The map in play, its HUD and its scene, which the test holds from
    // then on: after a step the save undid, the game made again.
    KVRegionMapScene* mapInPlay() override
    {
        auto* running = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        auto* own = running != nullptr ? dynamic_cast<sg::SGScene*>(running->getParent()) : nullptr;
        if (own != nullptr && own != scene) {
            own->retain();
            if (sceneHeld) {
                scene->release();
            }
            scene = own;
            sceneHeld = true;
        }
        if (running != nullptr) {
            map = running;
            mapHud = running->getMapHud();
        }
        return running;
    }

    // The map of the game with its HUD, entered and idle.
    KVRegionMapScene* openGame()
    {
        map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map == nullptr) {
            return nullptr;
        }
        map->getCoreDb()->openDatabase();
        scene->addChild(map);
        mapHud = KVRegionMapHud::attachToScene(scene, map);
        if (mapHud == nullptr) {
            return nullptr;
        }
        map->setMapHud(mapHud);
        map->setHud(mapHud);
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        return map->isIdle() ? map : nullptr;
    }

    // Landed on the zone, as the HUD's landing-zone button returns there.
    KVZone* landOn(int zone)
    {
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        if (openGame() == nullptr) {
            return nullptr;
        }
        map->returnToLandingZone();
        KVZone* hub = shown<KVZone>();
        tick(0.3f);
        return hub;
    }

    // The ship arrives at world 1, where it stands.
    void arriveAtWorld()
    {
        MapAction arrival = MapAction::ofType(maptype::kArrival);
        arrival.firstId = 1;
        map->pushMapAction(arrival);
    }

    // A ship fight with a generated enemy, waiting for the router (state 0:
    // to be fought; 1 lost, 2 won, 3 drawn).
    void pendShipFight(int state = 0) { pend(1, state); }
    // A crew fight already over (1 lost, 2 won).
    void pendCrewResult(int state) { pend(2, state); }
    // A boarding by the enemy's first four.
    void pendBoarding()
    {
        const int fight = pend(2, 0);
        exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, "
             "characterPlayerId, initScore) SELECT " + std::to_string(fight) + ", 2, gameCharacterId, "
             "ROW_NUMBER() OVER (ORDER BY crewTypeId, _id) - 1, 1, -1 FROM GameCharacter WHERE gameShipId = " +
             std::to_string(lastEnemy) + " ORDER BY crewTypeId, _id LIMIT 4;");
    }
    int pend(int combatType, int state)
    {
        const sgtest::OwnRows own;
        setRandomState(4242);
        KVEnemyShipGenerator::Request request;
        request.aiType = 1;
        request.factionId = 3;
        request.challengeLevel = 1;
        lastEnemy = KVEnemyShipGenerator(*databases().save).generate(request);
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(combatType);
        row->setCombatState(state);
        row->setCombatShipId(lastEnemy);
        row->setCombatRange(5);
        row->setCombatTurn(1);
        row->setHostilityIndex(-2);
        return sgtest::ownRows([&] { return gamedb::insertGameCombatPending(*databases().save, row); });
    }

    // The first node of the running scene's tree that passes the test.
    static sg::SGNode* findNode(sg::SGNode* root, const std::function<bool(sg::SGNode*)>& test)
    {
        return sgtest::findNode(root, test);
    }
    // Waits up to six seconds of the game's clock for the screen (a banner
    // holds the map's queue for its 2.4 s).
    sg::SGNode* shownNode(const std::function<bool(sg::SGNode*)>& test)
    {
        for (int i = 0; i < 60; ++i) {
            if (sg::SGNode* found = findNode(director->getRunningScene(), test)) {
                return found;
            }
            tick(0.1f);
        }
        return findNode(director->getRunningScene(), test);
    }
    template <class T>
    T* shown()
    {
        return static_cast<T*>(shownNode([](sg::SGNode* node) { return dynamic_cast<T*>(node) != nullptr; }));
    }
    // A word of dialogue (a copy of block 15) whose every test counts score
    // 121, as requirement code 109 does; played, it puts game state
    // kCountingMark and lets go of the rows that schedule it.
    static constexpr int kCountingBlock = 99133;
    static constexpr int kCountingMark = 99134;
    static constexpr const char* kCountingName = "A Word Counted Once";
    void addCountingBlock()
    {
        const std::string id = std::to_string(kCountingBlock);
        exec("DELETE FROM data.Block2 WHERE _id = " + id + ";");
        exec("CREATE TEMP TABLE counting AS SELECT * FROM data.Block2 WHERE _id = " + std::to_string(kDialogBlock) +
             ";");
        exec("UPDATE counting SET _id = " + id + ", blockName = '" + kCountingName +
             "', preCode1 = 109, preCodeArg1 = 0, preDialogId = 0, postState1 = " + std::to_string(kCountingMark) +
             ", postDeleteGameBlock = -1;");
        exec("INSERT INTO data.Block2 SELECT * FROM counting; DROP TABLE counting;");
        exec("DELETE FROM GameScore WHERE scoreType = 121; DELETE FROM GameState WHERE stateType = " +
             std::to_string(kCountingMark) + ";");
    }
    // How many times the counting block was tested, and whether it played.
    int countedBlockTests() { return sql("SELECT IFNULL(MAX(scoreValue), 0) FROM GameScore WHERE scoreType = 121;"); }
    bool countingBlockPlayed()
    {
        return sql("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(kCountingMark) + ";") > 0;
    }

    // The story blocks that come up within the time, each paged through by
    // a click on its dialogue, as the player reads one; how many came.
    int pageThroughBlocks(float seconds)
    {
        int played = 0;
        KVBlockPlayer* last = nullptr;
        const sg::SGSize win = director->getWinSize();
        for (float waited = 0.0f; waited < seconds; waited += 0.1f) {
            auto* player = static_cast<KVBlockPlayer*>(
                findNode(director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVBlockPlayer*>(n); }));
            if (player != nullptr && player != last) {
                ++played;
                last = player;
            }
            if (player != nullptr && player->getCurrentDialogBox() != nullptr) {
                tick(0.6f);
                clickAt(sg::SGPoint(win.width / 2, win.height / 2));
            }
            tick(0.1f);
        }
        return played;
    }
    // The orbit's land button of the zone, pressed where it is drawn, on
    // the orbit drawn as the save stands now.
    void pressLand(int zone)
    {
        frame();
        auto* orbit = shown<KVWorldOrbit>();
        ASSERT_NE(orbit, nullptr);
        ASSERT_TRUE(pressMatching(orbit->getPlanetInfoLayer(), "the land button of zone " + std::to_string(zone),
                                  [zone](sg::SGNode* node) {
                                      auto* item = dynamic_cast<sg::SGMenuItem*>(node);
                                      return item != nullptr && item->getTag() == zone &&
                                             sgtest::itemWithIcon("btn_minigameblue_normal.png")(node);
                                  }));
    }

    KVRegionMapScene* map = nullptr;
    KVRegionMapHud* mapHud = nullptr;
    int town = 0;
    int wilds = 0;
    int contact = 0;
    int lastEnemy = 0;
    bool sceneHeld = false;
    KVAppearanceCounts savedCounts;
};

}  // namespace playthrough
