#include <gtest/gtest.h>

#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "cards/KVStatusOverlays.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/ZoneRumors.h"
#include "hud/KVHudBarkBox.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVContactDetailsOpener.h"
#include "services/KVSoundEffects.h"
#include "services/KVZoneHubOpener.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusMissionStepList.h"
#include "story/KVBlockPlayer.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"

namespace {

constexpr int kKeyV = 86;  // Zone - Refuel
constexpr int kKeyG = 71;  // Zone - Explore
constexpr int kKeyX = 88;  // Missions

class ZoneHotkeysTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        KVHudBarkBox::setMaker([](int, KVRegionMap*) -> sg::SGNode* { return hudtest::RecordingBarkBox::create(); });
        exec("UPDATE GameData SET money = 5000, turn = 200;");
        exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "GameCombatPending; DELETE FROM GameScore; DELETE FROM CaptainsLog;");
    }
    void TearDown() override
    {
        // The screens pushed over the map leave before the map goes.
        if (director != nullptr && director->getRunningScene() != nullptr) {
            director->popToRootScene();
            tick(0.2f);
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, nullptr);
        KVContactDetailsOpener::setMaker(nullptr);
        statusoverlay::setMaker(nullptr);
        RegionMapSaveTest::TearDown();
    }
    // The hub of a zone of world 1 where the ship is landed, over the map;
    // `landing` changes the save between the map's entry and the hub's.
    KVZone* hubIn(int zoneType, int starport, const std::function<void()>& landing = {})
    {
        const int zone = addZone(1, zoneType, 3, starport, 5, 0, 0, 3);
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, 1, 1, 1, 2);");
        zoneId = zone;
        map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map == nullptr) {
            return nullptr;
        }
        map->setHud(&hud);
        scene->addChild(map);
        // The hub comes once the map's entry has played, as on a landing.
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        if (landing) {
            landing();
        }
        KVZone* hub = KVZone::create(zone, map);
        if (hub != nullptr) {
            scene->addChild(hub, 10);
            tick(0.3f);
        }
        return hub;
    }
    int fuel() { return sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"); }
    int money() { return sql("SELECT money FROM GameData;"); }

    KVRegionMapScene* map = nullptr;
    int zoneId = 0;
};

// A bound key acts when it is let go, not when it is pressed; a key bound
// elsewhere or to nothing does nothing, and nothing acts while an overlay
// covers the hub.
TEST_F(ZoneHotkeysTest, AQuickRefuelActsOnReleaseOnly)
{
    KVZone* hub = hubIn(3, 8);
    ASSERT_NE(hub, nullptr);
    map->keyBindings[kKeyV] = 6016;
    const int fuelBefore = fuel();
    pressKey(kKeyV);
    tick(0.1f);
    EXPECT_EQ(fuel(), fuelBefore) << "a press alone does nothing";

    // The stroke ends while an overlay covers the hub.
    hub->setOverlayOpen(true);
    releaseKey(kKeyV);
    EXPECT_EQ(fuel(), fuelBefore) << "an overlay covers the hub";
    hub->setOverlayOpen(false);

    ASSERT_TRUE(strikeKey(kKeyV + 1));
    EXPECT_EQ(fuel(), fuelBefore) << "an unbound key";

    ASSERT_TRUE(strikeKey(kKeyV));
    EXPECT_GT(fuel(), fuelBefore);
    EXPECT_LT(money(), 5000);

    // Rebinding moves the hotkey: the old key does nothing more.
    map->keyBindings.erase(kKeyV);
    const int after = fuel();
    exec("UPDATE GameShip SET fuel = 40;");
    ASSERT_TRUE(strikeKey(kKeyV));
    EXPECT_EQ(fuel(), 40);
    (void)after;
}

// The quick-service keys play no click of their own, and each settles by
// writing the zone's state, the repair key's too.
TEST_F(ZoneHotkeysTest, TheQuickServiceKeysPlayNoClickAndWriteTheZonesState)
{
    constexpr int kKeyR = 82;
    // A damaged component, which the starport's repair takes.
    const std::string damaged = "(SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) + ")";
    exec("UPDATE ShipDeckCompartment SET componentDamage = 80 WHERE _id = " + damaged + ";");
    KVZone* hub = hubIn(3, 8);
    ASSERT_NE(hub, nullptr);
    map->keyBindings[kKeyR] = 6039;
    map->keyBindings[kKeyV] = 6016;
    exec("CREATE TEMP TABLE zoneWrites (n INTEGER); CREATE TEMP TRIGGER zoneWrite AFTER UPDATE ON GameZoneState "
         "BEGIN INSERT INTO zoneWrites VALUES (1); END;");
    std::vector<int> sounds;
    setSoundEffectListener([&sounds](int n, bool) { sounds.push_back(n); });
    const struct {
        const char* name;
        int key;
        std::function<bool()> done;
    } cases[] = {
        {"repair", kKeyR,
         [this, damaged] { return sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + damaged + ";") == 0; }},
        {"refuel", kKeyV, [this] { return fuel() > 40; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        exec("DELETE FROM zoneWrites;");
        typeKey(c.key);
        tick(0.1f);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1), 0) << "no click";
        EXPECT_GE(sql("SELECT COUNT(*) FROM zoneWrites;"), 1) << "the zone's state written";
    }
    setSoundEffectListener({});
}

// The wages block of the hub as drawn: whether it calls for pay.
bool wagesCalledFor(KVZone* hub)
{
    bool called = false;
    std::vector<sg::SGNode*> open{hub->getServicePanelNode()};
    while (!open.empty()) {
        sg::SGNode* node = open.back();
        open.pop_back();
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        auto* record = item != nullptr ? dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject()) : nullptr;
        called = called || (record != nullptr && record->getServiceCode() == zoneservice::kWages &&
                             record->getAccessLevel() == zoneaccess::kNeeded);
        sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    }
    return called;
}

// The refuel key settles as every quick-service key does: the time the
// refuel took makes six hands' wages due, and the hub's wages block calls
// for pay at once.
TEST_F(ZoneHotkeysTest, TheRefuelKeyRecountsTheCrewTheTimeMadeDue)
{
    exec("DELETE FROM GameCharacter WHERE crewTypeId <> 1;");
    for (int i = 0; i < 6; ++i) {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 90, 90, 0, 1, "
             "0);");
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, displayName, payRate, payTurn, "
             "jobType) VALUES ((SELECT MAX(_id) FROM Character), " + std::to_string(ship) +
             ", 3, 'Hand', 10, 160, 1);");
    }
    KVZone* hub = hubIn(3, 8);
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(wagesCalledFor(hub)) << "nothing due at turn 200";
    map->keyBindings[kKeyV] = 6016;
    ASSERT_TRUE(strikeKey(kKeyV));
    ASSERT_GT(fuel(), 40);
    ASSERT_GT(sql("SELECT turn FROM GameData;"), 200) << "the refuel took time";
    EXPECT_TRUE(wagesCalledFor(hub));
}

// A fight waiting when the ship lands is handed to the combat screens with
// the hub as the screen to come back to.
TEST_F(ZoneHotkeysTest, AWaitingFightTakesTheHubAsItsWayBack)
{
    KVZoneDelegate* handed = nullptr;
    int made = 0;
    KVCombatRouterOpener::setMaker([&](KVRegionMap*, KVZoneDelegate* zone) -> sg::SGNode* {
        handed = zone;
        ++made;
        return sg::SGNode::create();
    });
    // The fight waits from the landing on: the map below has already
    // played its entry, so the hub is the one to meet it.
    KVZone* hub = hubIn(3, 8, [this] {
        exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, combatRange, combatTurn, "
             "hostilityIndex) VALUES (1, 0, 0, 5, 1, -2);");
    });
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(handed, static_cast<KVZoneDelegate*>(hub));
    exec("DELETE FROM GameCombatPending;");
    KVCombatRouterOpener::setMaker({});
}

// The quick-service keys do nothing in the wilderness; the expedition key
// works only there.
TEST_F(ZoneHotkeysTest, WildernessKeys)
{
    struct Case {
        const char* name;
        int zoneType;
        bool expeditionOpened;
    } cases[] = {{"wilderness", 9, true}, {"town", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameZoneState; UPDATE GameShip SET fuel = 40;");
        int opened = 0;
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, [&opened](KVZone*, int) -> sg::SGNode* {
            ++opened;
            return nullptr;
        });
        KVZone* hub = hubIn(c.zoneType, 8);
        ASSERT_NE(hub, nullptr);
        map->keyBindings[kKeyV] = 6016;
        map->keyBindings[kKeyG] = 6020;
        ASSERT_TRUE(strikeKey(kKeyV));
        if (c.zoneType == 9) {
            EXPECT_EQ(fuel(), 40) << "no quick service in the wilderness";
        }
        ASSERT_TRUE(strikeKey(kKeyG));
        // The fixture ship has no crew: the opener refuses before making the
        // screen; in a town the key does not even reach the opener.
        EXPECT_EQ(opened, 0);
        if (c.expeditionOpened) {
            EXPECT_EQ(hub->lastSpokenLine(), "We lack the crew to both protect the ship and lead an expedition.");
        } else {
            EXPECT_NE(hub->lastSpokenLine(), "We lack the crew to both protect the ship and lead an expedition.");
        }
        scene->removeAllChildrenWithCleanup(true);
    }
}

// The Missions key opens its list over the hub, hides the hub's parts and
// turns its keys off; a second list cannot open; closing shows the hub again.
TEST_F(ZoneHotkeysTest, OverlaysCoverTheHubAndTurnItsKeysOff)
{
    std::vector<statusoverlay::List> made;
    statusoverlay::setMaker([&made](statusoverlay::List list, KVRegionMap*, KVMapOverlayDelegate*) -> sg::SGNode* {
        made.push_back(list);
        return sg::SGNode::create();
    });
    KVZone* hub = hubIn(3, 8);
    ASSERT_NE(hub, nullptr);
    map->keyBindings[kKeyX] = 6002;
    map->keyBindings[kKeyV] = 6016;
    ASSERT_TRUE(strikeKey(kKeyX));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], statusoverlay::List::Missions);
    EXPECT_TRUE(hub->isOverlayOpen());
    EXPECT_NE(hub->getChildByTag(9992), nullptr);
    EXPECT_FALSE(hub->getMainLayer()->isVisible());
    const int fuelBefore = fuel();
    ASSERT_TRUE(strikeKey(kKeyX));
    ASSERT_TRUE(strikeKey(kKeyV));
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(fuel(), fuelBefore);
    hub->overlayDidClose();
    EXPECT_FALSE(hub->isOverlayOpen());
    EXPECT_TRUE(hub->getMainLayer()->isVisible());

    // Without the status screens' maker no list opens and the hub stays.
    statusoverlay::setMaker(nullptr);
    ASSERT_TRUE(strikeKey(kKeyX));
    EXPECT_FALSE(hub->isOverlayOpen());
}

// The hub's Current Missions list is built with the map's own overlay part,
// which the mission panel it opens at once keeps, and tells the hub when it
// closes.
TEST_F(ZoneHotkeysTest, TheMissionsListIsBuiltWithTheMapsOverlayPartAndReportsToTheHub)
{
    statuslists::registerListMaker();
    KVZone* hub = hubIn(3, 8);
    ASSERT_NE(hub, nullptr);
    exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, missionTitle, missionDesc) VALUES (0, 3, 150, 900, " +
         std::to_string(zoneId) + ", 1, 0, 'Run', '');");
    exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, missionActionId, payment, mapZoneId, altId, "
         "altCount, characterKnows, stepTitle, stepDesc) VALUES ((SELECT MAX(_id) FROM GameMission), 0, 1, 500, " +
         std::to_string(zoneId) + ", -1, -1, 2, 'Step', '');");
    map->keyBindings[kKeyX] = 6002;
    ASSERT_TRUE(strikeKey(kKeyX));
    auto* list = dynamic_cast<KVStatusMissionList*>(hub->getChildByTag(9992));
    ASSERT_NE(list, nullptr) << "the missions list covers the hub";
    ASSERT_NE(list->getStepPanel(), nullptr) << "the mission's panel opens with the list";
    EXPECT_EQ(list->getStepPanel()->getOverlayDelegate(), static_cast<KVMapOverlayDelegate*>(map));
    EXPECT_EQ(list->getOverlayDelegate(), static_cast<KVMapOverlayDelegate*>(hub));
    EXPECT_TRUE(hub->isOverlayOpen());
}

// The value the shared generator gives next, modulo 100, for a seed.
int nextRollFor(uint32_t seed)
{
    setRandomState(seed);
    const int roll = nextRandomValue() % 100;
    setRandomState(seed);
    return roll;
}

// The riot's log entry among the turn's events.
bool riotLogged(KVRegionMap* map)
{
    for (sg::SGArray* events : {map->hudEvents().recentEvents(), map->hudEvents().eventLog()}) {
        for (unsigned i = 0; events != nullptr && i < events->count(); ++i) {
            auto* entry = dynamic_cast<KVEShipsLogModel*>(events->objectAtIndex(i));
            if (entry != nullptr && entry->getLogEntry() == "Battle in the streets overtook our contact visit." &&
                entry->getEntryTypeId() == KVZone::kRiotLogType) {
                return true;
            }
        }
    }
    return false;
}

uint32_t seedWhere(bool below50)
{
    for (uint32_t seed = 1; seed < 1000; ++seed) {
        if ((nextRollFor(seed) < 50) == below50) {
            return seed;
        }
    }
    return 0;
}

// A contact visit in a rioting zone: refused below -10 Rep, else the risk
// box; declining writes nothing; accepting either reaches the contact or
// ends in a street battle. A battle the save refuses to record tells
// nothing of itself: the game is made again from the save with no log line,
// no banner, no fight, and the standing the hub landed at again shows is the
// save's. Input is on again after every refusal and box.
TEST_F(ZoneHotkeysTest, ContactVisitUnderCivilUnrest)
{
    struct Case {
        const char* name;
        int rep;
        int answer;  // 0: no box expected
        bool below50;
        bool reachesContact;
        bool riot;
        bool saveRefuses = false;
    } cases[] = {
        {"rep -11: refused", -11, 0, true, false, false},
        {"rep -10, declined", -10, 2, true, false, false},
        {"box closed", 5, -1, true, false, false},
        {"accepted, the crew slips through", 5, 1, true, true, false},
        {"accepted, rioters attack", 5, 1, false, false, true},
        {"accepted, the save refuses the battle", 5, 1, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameZoneState; DELETE FROM RumorZone; DELETE FROM GameCombatPending; DELETE FROM "
             "GameScore;");
        setRep(3, c.rep);
        std::vector<int> visited;
        KVContactDetailsOpener::setMaker([&visited](KVZoneDelegate*, KVRegionMap*, int contact) -> sg::SGNode* {
            visited.push_back(contact);
            return sg::SGNode::create();
        });
        KVZone* hub = hubIn(3, 8);
        ASSERT_NE(hub, nullptr);
        exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
             std::to_string(zoneId) + ", 7, 100, 900, 1);");
        hub->setZoneRumor(gamedb::readRumorZoneByZone(*databases().save, zoneId));
        hub->visitContact(42);
        if (c.answer == 0) {
            EXPECT_EQ(hub->lastSpokenLine(),
                      "Local security refuses to approve our Contact meeting due to low Rep and ongoing riots (-10 "
                      "Rep).");
            EXPECT_EQ(hub->getVisitingContactId(), -1);
        } else {
            EXPECT_EQ(hub->getModalTag(), KVZone::kRiskBoxTag);
            EXPECT_EQ(hub->getVisitingContactId(), 42);
            setRandomState(seedWhere(c.below50));
            if (c.saveRefuses) {
                exec("CREATE TEMP TRIGGER riot_fault BEFORE INSERT ON GameCombatPending BEGIN SELECT RAISE(ABORT, "
                     "'riot fault'); END;");
            }
            if (c.answer == -1) {
                pressBack();
            } else {
                ASSERT_NE(hub->getModalLayer(), nullptr);
                ASSERT_TRUE(pressIcon(hub->getModalLayer(), c.answer == 1 ? "btn_yes_normal.png" : "btn_no_normal.png"));
            }
            if (c.saveRefuses) {
                tick(0.1f);
                exec("DROP TRIGGER riot_fault;");
            }
        }
        if (c.saveRefuses) {
            // The game is made again from the save, which says why; the hub
            // the ship lands at again shows the save's standing.
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
            EXPECT_EQ(sql("SELECT IFNULL(MAX(scoreValue), 0) FROM GameScore WHERE scoreType = 19;"), 0);
            EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), c.rep);
            KVRegionMapScene* again = mapInPlay();
            ASSERT_NE(again, nullptr);
            ASSERT_NE(again, map) << "the game was made again";
            map = again;
            EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "riot fault");
            EXPECT_EQ(again->getCharacterRank(3)->getRep(), c.rep);
            EXPECT_FALSE(riotLogged(again));
            EXPECT_TRUE(visited.empty());
            ASSERT_TRUE(closeUndoneBox());
            for (int i = 0; i < 60 && !again->isIdle(); ++i) {
                tick(0.1f);
            }
            again->returnToLandingZone();
            hub = nullptr;
            for (int i = 0; i < 40 && hub == nullptr; ++i) {
                tick(0.1f);
                sg::SGArray* children = director->getRunningScene()->getChildren();
                hub = children != nullptr && children->count() > 0
                          ? dynamic_cast<KVZone*>(static_cast<sg::SGNode*>(children->objectAtIndex(0)))
                          : nullptr;
            }
            ASSERT_NE(hub, nullptr) << "the ship lands again";
            tick(0.5f);
        }
        EXPECT_TRUE(hub->isTouchEnabled()) << "input restored";
        EXPECT_EQ(visited.size(), c.reachesContact ? 1u : 0u);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), c.riot ? 1 : 0);
        EXPECT_EQ(sql("SELECT IFNULL(MAX(scoreValue), 0) FROM GameScore WHERE scoreType = 19;"), c.riot ? 1 : 0);
        const int rep = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
        if (c.riot) {
            EXPECT_GE(c.rep - rep, 4);
            EXPECT_LE(c.rep - rep, 6);
            EXPECT_TRUE(riotLogged(map)) << "the riot is in the hub's event list";
            // The warning banner plays over the hub itself, its controls hidden.
            auto* title = dynamic_cast<sg::SGLabelBMFont*>(hub->getChildByTag(KVZone::kBannerTitleTag));
            ASSERT_NE(title, nullptr);
            EXPECT_STREQ(title->getString(), "Civil Unrest!");
            EXPECT_NE(hub->getChildByTag(KVZone::kBannerTextTag), nullptr) << "\"Rioters Attack\" is typed";
            if (hub->getHud() != nullptr) {
                EXPECT_FALSE(hub->getHud()->isVisible());
            }
        } else {
            EXPECT_EQ(rep, c.rep);
            EXPECT_EQ(hub->getFactionRank()->getRep(), c.rep) << "the standing in memory is the save's";
            EXPECT_FALSE(riotLogged(map));
            EXPECT_EQ(hub->getChildByTag(KVZone::kBannerTitleTag), nullptr) << "no banner";
            EXPECT_TRUE(hub->getMainLayer()->isVisible());
        }
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

}  // namespace
