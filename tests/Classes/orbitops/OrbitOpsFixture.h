/*
 * Drives the orbital card screen from a test: rows go into the save by SQL, then the game's own
 * screens are opened and pressed while the test advances the clock. Crew, hands and mission steps
 * must be stored before the operation is opened, since the screen deals from the save.
 * openOperation then yields the card screen, drawACard plays a card, and pressWayOn leaves its
 * result. Makers installed in SetUp replace the bark box, the mission run and the combat router,
 * recording each request in the fixture's fields. Failed navigation comes back as null or a failed
 * assertion result, so callers check before going on.
 */
#pragma once

// The map of a fresh save, its orbit of world 1 and the card screen of an
// operation reached through the hex menu, as a player reaches them.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "base/SGRandom.h"
#include "combat/KVCombatScreens.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "hud/KVHudBarkBox.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapTurns.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "nodes/SGLayer.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVOrbitCardTable.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "support/SGPressDrawn.h"
#include "services/KVZoneHubOpener.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"

namespace orbitopstest {

class OrbitOpsStandIn : public sg::SGLayer {
public:
    // The layer is autoreleased, so a caller that keeps it past the current pool must retain it.
    static OrbitOpsStandIn* create(std::string name)
    {
        auto* layer = new OrbitOpsStandIn();
        layer->init();
        layer->name = std::move(name);
        layer->autorelease();
        return layer;
    }
    std::string name;
};

}  // namespace orbitopstest

// GoogleTest builds a new fixture object for each test, so the recorded runs and the router count
// start empty without a reset in SetUp.
class WorldOrbitOpsTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the code
        // below would go on to use databases that a skipped setup need not have opened.
        if (IsSkipped()) {
            return;
        }
        KVWorldOrbit::registerOpener();
        KVWorldOrbitOps::registerOpener();
        KVZone::registerOpener();
        // The maker captures this and keeps only a plain pointer to the newest box, which is why
        // TearDown has to remove it.
        KVHudBarkBox::setMaker([this](int, KVRegionMap*) -> sg::SGNode* {
            box = hudtest::RecordingBarkBox::create();
            return box;
        });
        KVOrbitScreens::setMissionRunMaker([this](int zoneId, int stepId, KVRegionMap*) -> sg::SGNode* {
            missionRuns.push_back({zoneId, stepId});
            return orbitopstest::OrbitOpsStandIn::create("mission step");
        });
        KVCombatRouterOpener::setMaker([this](KVRegionMap*, KVZoneDelegate*) -> sg::SGNode* {
            ++routerOpened;
            return orbitopstest::OrbitOpsStandIn::create("router");
        });
        exec("UPDATE GameData SET money = 5000;");
        exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
        // Leftover hands, fights and missions would change which cards are dealt and which way on
        // is offered, so each test starts without them and adds its own.
        exec("DELETE FROM GameBlockPlanet; DELETE FROM GameKnownPlanet; DELETE FROM GameCombatPending;");
        exec("DELETE FROM GameMission; DELETE FROM GameTalent; DELETE FROM GameOrbitalPending;");
        exec("DELETE FROM GameCharacter; DELETE FROM Character;");
        // Tests count on these values. With size 3 a patrol's time is 1 + a die of 3 + 1, so 3 to
        // 5 turns; a test that needs another range updates this row before opening the operation.
        exec("UPDATE map.MapPlanet SET type = 2, size = 3, atmosphere = 1, danger = 2 WHERE _id = 9001;");
        setTurn(300);
        // Seeding comes last, so random draws made earlier in the setup cannot shift the sequence
        // a test sees.
        seed();
    }
    void TearDown() override
    {
        // The null checks here and below let TearDown run after a skipped setup. Pushed screens go
        // first, while the map they were opened from still stands in the root scene.
        if (director != nullptr && director->getSceneStackCount() > 1) {
            director->popToRootScene();
            frame();
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        // Makers outlive the fixture and the ones set above capture this; left in place, a later
        // test could call into a destroyed object.
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVOrbitScreens::setOrbitMaker(nullptr);
        KVOrbitScreens::setOperationMaker(nullptr);
        KVOrbitScreens::setMissionRunMaker(nullptr);
        KVCombatRouterOpener::setMaker({});
        RegionMapSaveTest::TearDown();
    }
    // The fixed seed of both generators: the game's and the engine's (the
    // places of a dealt hand are the engine array's picks).
    static void seed()
    {
        setRandomState(4242);
        sg::sgSrand(7);
    }
    // Ids run up from 500 and the last tired members get the low spirit: addCrew(5, 2) gives 500
    // to 502 a spirit of 90, and 503 and 504 one of 40. A second call in the same test would start
    // at 500 again.
    void addCrew(int count, int tired = 0)
    {
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(500 + i);
            const int spirit = i >= count - tired ? 40 : 90;
            exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (" + id + ", 1, 90, " +
                 std::to_string(spirit) + ", 1, 0);");
            // The same number serves as row id and as gameCharacterId, so tests can address one
            // member in Character, GameCharacter and the trait and talent tables by a single id.
            exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, "
                 "skGunnery, skCommand) VALUES (" + id + ", " + id + ", " + std::to_string(ship) +
                 ", 2, 'Hand " + id + "', 3, 5, 6);");
        }
    }
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
            // Waits at most 60 steps of 0.1 s, so 6 s, and returns the map even if it is still
            // busy then.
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
    // The clock moves before each look, so the default of 40 steps allows 4 s and then gives null.
    // A screen of type T already on top counts as found; waiting for a second one of the same type
    // needs a pointer comparison as well.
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
    static std::string hoverTitle(sg::SGMenuItem* item)
    {
        auto* hover = item != nullptr ? dynamic_cast<KVHover*>(item->getHoverNode()) : nullptr;
        return hover != nullptr ? hover->getTitle() : std::string();
    }
    // Buttons are told apart by their hover title, and the first match wins. A null menu simply
    // finds nothing, so callers can pass an unchecked getChildByTag result.
    static sg::SGMenuItem* menuItem(sg::SGNode* menu, const std::string& title)
    {
        sg::SGArray* items = menu != nullptr ? menu->getChildren() : nullptr;
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(items->objectAtIndex(i));
            if (hoverTitle(item) == title) {
                return item;
            }
        }
        return nullptr;
    }
    static std::vector<std::string> menuTitles(sg::SGNode* menu)
    {
        std::vector<std::string> titles;
        sg::SGArray* items = menu != nullptr ? menu->getChildren() : nullptr;
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            // A child without a title still adds an entry, which keeps positions in the list equal
            // to positions in the menu.
            titles.push_back(hoverTitle(dynamic_cast<sg::SGMenuItem*>(items->objectAtIndex(i))));
        }
        return titles;
    }
    // The map, the orbit of world 1 and, through its hex menu, the card
    // screen of the operation, as a player reaches them.
    KVWorldOrbitOps* openOperation(const std::string& title = "Defensive Patrol")
    {
        return openOperationOn(openOwnMap(), title);
    }
    // The same from the orbit of a map already in play.
    KVWorldOrbitOps* openOperationOn(KVRegionMapScene* map, const std::string& title = "Defensive Patrol")
    {
        if (map == nullptr || !KVOrbitScreens::pushOrbit(1, map, false)) {
            return nullptr;
        }
        orbit = waitFor<KVWorldOrbit>();
        if (orbit == nullptr) {
            return nullptr;
        }
        tick(0.2f);
        sg::SGMenuItem* button = menuItem(orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsMenuTag), title);
        if (button == nullptr) {
            return nullptr;
        }
        // The screens this fixture pops at once, or stands in for, switch
        // input off for a fade or a fight that would give it back.
        director->getTouchDispatcher()->setDispatchEvents(true);
        // The failure is recorded without ending the test; the null returned lets the caller's own
        // ASSERT stop it.
        if (const ::testing::AssertionResult pressed = sgtest::pressDrawn(button, title); !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return waitFor<KVWorldOrbitOps>();
    }
    // Draw Card pressed where it is drawn once the screen stands, and the
    // clock run until the card's result offers its way on.
    ::testing::AssertionResult drawACard(KVWorldOrbitOps* ops)
    {
        // The screen's entry plays out first, as a player's eye waits for it.
        tick(0.5f);
        sg::SGMenu* menu = ops->getDrawCardMenu();
        if (menu == nullptr || menu->getChildren() == nullptr || menu->getChildren()->count() == 0) {
            return ::testing::AssertionFailure() << "the card screen has no Draw Card";
        }
        if (::testing::AssertionResult pressed =
                sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Draw Card");
            !pressed) {
            return pressed;
        }
        // The clock may take the screen off its parent during the loop, yet ops is still asked for
        // its parent afterwards, hence the hold.
        const sg::SGHeld held(ops);
        // Gives up after 10 s. A result of n lines shows its way on about 3.6 + 0.25n s after the
        // draw, so one line needs some 3.85 s.
        for (int i = 0; i < 100 && ops->getParent() != nullptr && wayOn(ops) == nullptr; ++i) {
            tick(0.1f);
        }
        if (ops->getParent() == nullptr) {
            return ::testing::AssertionFailure() << "the card screen went with the draw";
        }
        // Input returns about 0.3 s after the way on appears; half a second more lets the next
        // press be taken.
        tick(0.5f);
        return wayOn(ops) != nullptr ? ::testing::AssertionSuccess()
                                     : ::testing::AssertionFailure() << "the drawn card offered no way on";
    }
    // The way on a drawn card offers: Start Fight, Mission Success or
    // Repeat, whichever stands shown; null before it shows.
    static sg::SGNode* wayOn(KVWorldOrbitOps* ops)
    {
        for (sg::SGMenu* menu : {ops->getStartFightMenu(), ops->getMissionSuccessMenu(), ops->getRepeatMenu()}) {
            if (menu != nullptr && menu->isVisible() && menu->getChildren() != nullptr &&
                menu->getChildren()->count() > 0) {
                return static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
            }
        }
        return nullptr;
    }
    // The way on pressed where it is drawn.
    ::testing::AssertionResult pressWayOn(KVWorldOrbitOps* ops)
    {
        sg::SGNode* way = wayOn(ops);
        if (way == nullptr) {
            return ::testing::AssertionFailure() << "no way on is shown";
        }
        return sgtest::pressDrawn(way, "the way on");
    }
    // Ids come in hand order, and a missing hand gives an empty list.
    std::vector<int> handIds(KVWorldOrbitOps* ops)
    {
        std::vector<int> ids;
        sg::SGArray* hand = ops->getCardHand();
        for (unsigned i = 0; hand != nullptr && i < hand->count(); ++i) {
            ids.push_back(static_cast<KVEExplorerResultModel*>(hand->objectAtIndex(i))->getId());
        }
        return ids;
    }
    // Reads the patrol's hand (type 1) straight from the save, slot 1 first, so a test can compare
    // it with what the screen holds.
    std::vector<int> storedSlots()
    {
        std::vector<int> slots;
        for (int n = 1; n <= 5; ++n) {
            slots.push_back(sql("SELECT slot" + std::to_string(n) + "Id FROM GameOrbitalPending WHERE planetId = 9001 "
                                "AND pendingType = 1;"));
        }
        return slots;
    }
    // Needs at least five entries, as the indexes are unchecked; 0 marks an empty slot, so {48, 0,
    // 0, 0, 0} leaves only card 48 to draw. It adds a row and replaces none: delete the old hand
    // before storing another.
    void storeHand(int turnExpires, const std::vector<int>& slots)
    {
        exec("INSERT INTO GameOrbitalPending (planetId, pendingType, turnExpires, slot1Id, slot2Id, slot3Id, slot4Id, "
             "slot5Id) VALUES (9001, 1, " + std::to_string(turnExpires) + ", " + std::to_string(slots[0]) + ", " +
             std::to_string(slots[1]) + ", " + std::to_string(slots[2]) + ", " + std::to_string(slots[3]) + ", " +
             std::to_string(slots[4]) + ");");
    }
    // Both rows use the fixed id 1, so this fits once per test. The mission ends at turn 900, well
    // after the setup's turn 300, and altId holds the step's chance, here 50.
    void addDueStep(int zone, int action = 10)
    {
        exec("INSERT INTO GameMission (_id, missionTitle, endTurn) VALUES (1, 'Clear the lanes', 900);");
        exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle, "
             "altId) VALUES (1, 1, " + std::to_string(action) + ", " + std::to_string(zone) + ", 2, 'Patrol', 50);");
    }
    // The map is removed too, leaving the root scene empty for the next openOperation. Pointers to
    // the earlier map, orbit or card screen must not be used afterwards.
    void backToMap()
    {
        director->popToRootScene();
        tick(0.5f);
        scene->removeAllChildrenWithCleanup(true);
    }
    bool inputOn() { return director->getTouchDispatcher()->isDispatchEvents(); }
    // After a step the save undid: the map made again from the save, once
    // the step's caller has let go, with the box that says why (its words
    // after the title) closed.
    KVRegionMapScene* madeAgain(const KVRegionMap* before, const std::string& words)
    {
        tick(0.1f);
        KVRegionMapScene* again = mapInPlay();
        // The old map may already be freed, so before is only compared, never dereferenced.
        if (again == nullptr || again == before) {
            ADD_FAILURE() << "the game was not made again";
            return nullptr;
        }
        std::string told = undoneBox();
        for (int i = 0; i < 30 && told.empty(); ++i) {
            frame();
            told = undoneBox();
        }
        EXPECT_EQ(told, words);
        EXPECT_TRUE(closeUndoneBox());
        tick(0.5f);
        // The earlier orbit belonged to the game that was replaced; openOperationOn sets the
        // pointer anew.
        orbit = nullptr;
        return again;
    }

    // Not owned: valid only while the scene keeps the box, and null until one is made.
    hudtest::RecordingBarkBox* box = nullptr;
    KVWorldOrbit* orbit = nullptr;
    // Zone id and step id of each mission run requested, in order.
    std::vector<std::pair<int, int>> missionRuns;
    int routerOpened = 0;
};
