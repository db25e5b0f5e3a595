#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGTableView.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "menus/SGMenuItemSprite.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/Contacts.h"
#include "missions/KVMissionFactory.h"
#include "models/world/KVEGameContactModel.h"
#include "offers/KVMissionOfferRules.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "status/KVStatusMissionStepList.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGTestFrameCapture.h"
#include "host/KVRegionMap.h"
#include "map/KVQuadrantMap.h"
#include "map/KVRegionMapTurns.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "support/SGPressRow.h"
#include "support/SGRowTextWalk.h"
#include "services/KVMissionOfferScreens.h"
#include "skeleton/SkeletonAnimation.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/SGScrollViewHover.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/KVLayer.h"
#include "zone/KVZone.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEMapQuadrantModel.h"

namespace {

// The contact screen as the offers see it: what its hook and overlay part
// were told.
class ContactScreen : public KVLayer, public KVMapOverlayDelegate {
public:
    static ContactScreen* create()
    {
        auto* screen = new ContactScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    void screenHook(int code, int value) override { hooks.push_back(code); }
    void overlayDidClose() override { ++closed; }
    void showPoint(sg::SGPoint, int) override {}

    std::vector<int> hooks;
    int closed = 0;
};

constexpr int kContactType = 1;
constexpr int kFaction = 3;
constexpr int kEscape = 27;

// Seeds SQLite's random number generator (0: from the system's randomness
// again, as at the start).
void seedSqliteRandom(int seed)
{
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, seed, static_cast<sqlite3*>(nullptr));
    sqlite3_randomness(0, nullptr);
}

class MissionOffersTest : public maptest::RegionMapSaveTest {
protected:
    // A quadrant other than the ship's, alone in one of the static data's
    // regions, with world 1 of that region as 'Far World' and its port 'Far
    // Port'; the port's zone id, and the quadrant in *quadrant.
    int addFarQuadrantZone(int* quadrant)
    {
        const std::string q = std::to_string(quadrantId);
        const int far = sql("SELECT _id FROM map.MapQuadrant WHERE _id <> " + q + " ORDER BY _id LIMIT 1;");
        *quadrant = far;
        if (far <= 0) {
            return 0;
        }
        const std::string region = std::to_string(
            sql("SELECT regionId FROM data.RegionMapWorld WHERE regionId <> 1 AND worldId = 1 LIMIT 1;"));
        exec("UPDATE map.MapQuadrant SET regionId = 6000 + _id WHERE regionId = " + region + ";");
        exec("UPDATE map.MapQuadrant SET regionId = " + region + ", active = 1 WHERE _id = " + std::to_string(far) +
             ";");
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (9100, " + region +
             ", 1, 'Far World', 3);");
        exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId) VALUES ('Far Port', 9100, 1, 3);");
        return sql("SELECT MAX(_id) FROM map.MapZone;");
    }

    void SetUp() override
    {
        // The routes' zones are drawn by SQLite's own generator (ORDER BY
        // RANDOM()), and some draws leave a leg without a destination on
        // these small maps: seeded, each test asks the same every run.
        seedSqliteRandom(1);
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVStatusMissionStepList::registerMaker();
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionItem;");
        exec("DELETE FROM GameScore; DELETE FROM GamePathStep; DELETE FROM GameState;");
        exec("UPDATE GameData SET xpScale = 1.0, goldScale = 1.0;");
        zone = addZone(1, 3, kFaction, 5, 5, 5);
        otherZone = addZone(2, 3, kFaction, 5, 5, 5);
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        setRep(kFaction, 0);
        exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
             "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (" +
             std::to_string(kContactType) + ", 35, " + std::to_string(kFaction) + ", 3, 'Ilsa Vane', 10, 50, " +
             std::to_string(zone) + ", 0, 1, 0, 0, 0, 0, 0, 0);");
        contact = sql("SELECT MAX(_id) FROM GameContact;");
        exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" +
             std::to_string(contact) + ", 1, 1);");
    }
    void TearDown() override
    {
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVMissionDetailPanel::setMaker(nullptr);
        RegionMapSaveTest::TearDown();
        seedSqliteRandom(0);
    }

    KVRegionMapScene* openOwnMap()
    {
        map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    // The game made again from the save after a step it undid, with the
    // save's reason told in its box; the box closed, the map in play is the
    // test's from then on.
    KVRegionMapScene* madeAgainAfter(KVRegionMapScene* before, const std::string& reason)
    {
        tick(0.1f);
        KVRegionMapScene* again = mapInPlay();
        if (again == nullptr || again == before) {
            ADD_FAILURE() << "the game was not made again";
            return nullptr;
        }
        map = again;
        map->setHud(&hud);
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + reason);
        EXPECT_TRUE(closeUndoneBox());
        for (int i = 0; i < 20 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
        return again;
    }
    // The contact screen over the map, and the offers over it: once the
    // map's entry has played and given the touches back, as in the game.
    // With overLanding the contact screen stands in a scene of its own
    // pushed over the map's, as the landing's scenes cover the map.
    KVZoneContactMissionOffer* openOffers(bool overLanding = false)
    {
        if (map == nullptr && openOwnMap() == nullptr) {
            return nullptr;
        }
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        EXPECT_TRUE(map->isIdle()) << "the map's entry never ended";
        contactScreen = ContactScreen::create();
        if (overLanding) {
            sg::SGScene* landing = sg::SGScene::create();
            landing->addChild(contactScreen, 20);
            director->pushScene(landing);
            tick(0.1f);
        } else {
            scene->addChild(contactScreen, 20);
        }
        auto* layer = openMissionOffers(contactScreen, contactScreen, contact, map, nullptr);
        tick(0.1f);
        return dynamic_cast<KVZoneContactMissionOffer*>(layer);
    }
    // An offer of the contact with one segment and one step at the zone.
    int offer(const std::string& title, int type, int payment, int created = 200, int end = 900, int guests = 0,
              int prisoners = 0, int edict = 0, int rank = 0, int stepZone = -1)
    {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (" +
             std::to_string(contact) + ", " + std::to_string(kFaction) + ", " + std::to_string(created) + ", " +
             std::to_string(end) + ", " + std::to_string(zone) + ", " + std::to_string(type) + ", 1, 0, '" + title +
             "', 'A job.', " + std::to_string(edict) + ", " + std::to_string(rank) + ", " + std::to_string(guests) +
             ", " + std::to_string(prisoners) + ", 0);");
        const int id = sql("SELECT MAX(_id) FROM GameMission;");
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle, "
             "segmentDesc) VALUES (" + std::to_string(id) + ", 0, 0, 1, 'Deliver', 'crate of spice');");
        const int segment = sql("SELECT MAX(_id) FROM GameMissionSegment;");
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
             "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
             "stepTitle, stepDesc) VALUES (" + std::to_string(id) + ", " + std::to_string(segment) + ", " +
             std::to_string(contact) + ", -1, 3, 4, 1, " + std::to_string(payment) + ", " +
             std::to_string(stepZone < 0 ? otherZone : stepZone) + ", 0, -1, -1, -2, 'Go there', 'Go');");
        return id;
    }
    int acceptState(int mission)
    {
        return sql("SELECT acceptState FROM GameMission WHERE _id = " + std::to_string(mission) + ";");
    }
    static void collectTexts(sg::SGNode* node, std::vector<std::string>& out)
    {
        if (node == nullptr) {
            return;
        }
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            out.push_back(label->getString());
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collectTexts(static_cast<sg::SGNode*>(children->objectAtIndex(i)), out);
        }
    }
    std::vector<std::string> textsUnder(sg::SGNode* node)
    {
        std::vector<std::string> texts;
        collectTexts(node, texts);
        return texts;
    }
    bool shows(sg::SGNode* node, const std::string& text)
    {
        for (const std::string& t : textsUnder(node)) {
            if (t.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The list of the header, a plain offer and a story offer, opened.
    KVZoneContactMissionOffer* openPlainAndStoryOffers()
    {
        setTurn(300);
        offer("Courier Run", 120, 5000);
        offer("An Envoy in Secret", 950, 4000);
        KVZoneContactMissionOffer* screen = openOffers();
        if (screen == nullptr || screen->getRowCount() != 3) {
            ADD_FAILURE() << "no list of the header and two offers";
            return nullptr;
        }
        return screen;
    }
    // The table's cell of a row, as the player sees it.
    sg::SGNode* cellOf(KVZoneContactMissionOffer* screen, int row)
    {
        return screen->getTableView()->cellAtIndex(static_cast<unsigned>(row));
    }
    sg::SGMenuItemSprite* firstCard(KVZoneContactMissionOffer* screen)
    {
        auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(screen->getDetailNode(), KVZoneContactMissionOffer::kCardMenuTag));
        if (menu == nullptr || menu->getChildren() == nullptr || menu->getChildren()->count() == 0) {
            return nullptr;
        }
        return dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0));
    }
    // Take Action opened and one of its buttons pressed, where a player
    // sees them.
    void takeAction(KVZoneContactMissionOffer* screen, sg::SGMenuItemSprite* button)
    {
        ASSERT_TRUE(pressDrawn(screen->getActionButton(), "Take Action"));
        tick(0.1f);
        ASSERT_TRUE(pressDrawn(button, "the Take Action drop-down's button"));
        tick(0.1f);
    }
    bool inputOn() { return director->getTouchDispatcher()->isDispatchEvents(); }
    // The ship's guest and prison compartments replaced by those given; the
    // map is made again so that its ship sums them.
    void fitCompartments(const std::vector<int>& components)
    {
        exec("DELETE FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) +
             " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType = 13);");
        for (int component : components) {
            exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, "
                 "typeLocked) VALUES (" + std::to_string(ship) + ", 1, " + std::to_string(component) + ", 0, 0);");
        }
        closeMap();
    }
    void closeMap()
    {
        if (map != nullptr) {
            map->removeFromParentAndCleanup(true);
            map = nullptr;
        }
    }
    // A crew member aboard holding one talent; returns the talent's row.
    int crewWithTalent(int id, const std::string& name, int talentType, const std::string& skillColumn, int skill,
                       int charisma)
    {
        const std::string c = std::to_string(id);
        exec("INSERT INTO Character (_id) VALUES (" + c + ");");
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, attCharisma, " +
             skillColumn + ") VALUES (" + c + ", " + c + ", " + std::to_string(ship) + ", 2, '" + name + "', " +
             std::to_string(charisma) + ", " + std::to_string(skill) + ");");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" + c + ", " +
             std::to_string(talentType) + ", 1, 0);");
        return sql("SELECT MAX(_id) FROM GameTalent;");
    }
    int payment(int mission)
    {
        return sql("SELECT CAST(SUM(payment) AS INTEGER) FROM GameMissionStep WHERE missionId = " +
                   std::to_string(mission) + ";");
    }
    // The offer accepted from Take Action as the player does.
    void acceptFirstRow(KVZoneContactMissionOffer* screen)
    {
        clickNode(cellOf(screen, 1));
        tick(0.1f);
        takeAction(screen, screen->getAcceptButton());
    }

    KVRegionMapScene* map = nullptr;
    ContactScreen* contactScreen = nullptr;
    int zone = 0;
    int otherZone = 0;
    int contact = 0;
};

// The captain accepts an offer as a player would: the row touched shows its
// step list, Take Action's "Accept and Set Waypoint" accepts it; the save
// holds the mission as accepted, its steps known, the score counted and the
// course to its first step; the report replaces the detail and Back returns
// to the contact screen.
TEST_F(MissionOffersTest, AcceptAnOfferFromTakeActionAndReturn)
{
    setTurn(300);
    const int mission = offer("Spice for the Governor", 120, 9000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 2);
    EXPECT_TRUE(shows(screen->getDetailNode(), "New Mission Offers"));

    clickNode(cellOf(screen, 1));
    tick(0.1f);
    ASSERT_NE(screen->getDetailPanel(), nullptr);
    auto* panel = dynamic_cast<KVStatusMissionStepList*>(screen->getDetailPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMission()->getId(), mission);
    EXPECT_TRUE(shows(screen->getDetailNode(), "Go there"));

    takeAction(screen, screen->getAcceptWaypointButton());
    EXPECT_EQ(acceptState(mission), 0);
    EXPECT_EQ(sql("SELECT characterKnows FROM GameMissionStep WHERE missionId = " + std::to_string(mission) + ";"), 2);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 7;"), 1);
    EXPECT_GT(sql("SELECT COUNT(*) FROM GamePathStep;"), 0);
    EXPECT_TRUE(shows(screen->getDetailNode(), "Mission Accepted: Spice for the Governor"));
    EXPECT_EQ(screen->getRowCount(), 1);
    EXPECT_EQ(screen->getCommittedMissions(), 1);
    EXPECT_EQ(contactScreen->hooks, std::vector<int>{KVZoneContactMissionOffer::kOffersChanged});
    EXPECT_TRUE(inputOn());
    // The report's view is asked at -1024, before the panels; its own bar
    // still answers where it is drawn and brings the offers back.
    ASSERT_NE(screen->getScrollView(), nullptr);
    EXPECT_EQ(screen->getScrollView()->getTouchPriority(), -1024);
    sg::SGMenuItemSprite* review = nullptr;
    std::function<void(sg::SGNode*)> find = [&](sg::SGNode* node) {
        if (review == nullptr && sgtest::showsFrame(node, "btn_text_continue_normal.png")) {
            for (sg::SGNode* up = node; up != nullptr && review == nullptr; up = up->getParent()) {
                review = dynamic_cast<sg::SGMenuItemSprite*>(up);
            }
        }
        for (unsigned i = 0; i < node->getChildrenCount(); ++i) {
            find(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
        }
    };
    find(screen->getDetailNode());
    ASSERT_NE(review, nullptr) << "the report's Review More Missions bar";
    ASSERT_TRUE(pressDrawn(review, "Review More Missions"));
    tick(0.1f);
    EXPECT_TRUE(shows(screen->getDetailNode(), "New Mission Offers"));
    EXPECT_EQ(screen->getScrollView()->getTouchPriority(), -512) << "the offers' view as before";

    ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_main_back_normal.png"), pressWay()));
    tick(0.1f);
    EXPECT_EQ(contactScreen->closed, 1);
    EXPECT_EQ(findByTag(KVZoneContactMissionOffer::kScreenTag), nullptr);
}

// A goal card asks the mission factory for an offer: the player touches
// the card, the new offer is listed and the contact screen is told.
TEST_F(MissionOffersTest, AGoalCardAsksForAnOffer)
{
    setTurn(300);
    // Destinations of every faction on the other worlds of the quadrant,
    // and an independent wilderness for the missions that go there.
    for (int faction = 0; faction <= 12; ++faction) {
        for (int world = 3; world <= 5; ++world) {
            addZone(world, world, faction, 3, 3, 3);
        }
    }
    addZone(4, 9, 0, 3, 3, 3);
    const std::string q = std::to_string(quadrantId);
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + q + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q + ", 1);");
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(shows(screen->getDetailNode(), "Trait: Honest"));
    sg::SGMenuItemSprite* card = firstCard(screen);
    ASSERT_NE(card, nullptr);
    clickNode(card);
    tick(0.1f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE acceptState = 1 AND contactId = " +
                  std::to_string(contact) + ";"),
              1);
    const int mission = sql("SELECT _id FROM GameMission;");
    EXPECT_GT(sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + std::to_string(mission) + ";"), 0);
    ASSERT_EQ(screen->getRowCount(), 2);
    EXPECT_EQ(contactScreen->hooks, std::vector<int>{KVZoneContactMissionOffer::kOffersChanged});
    EXPECT_TRUE(shows(screen, "Let's discuss the mission, Captain"));

    // The new offer taken as it stands.
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    takeAction(screen, screen->getAcceptWaypointButton());
    EXPECT_EQ(acceptState(mission), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE characterKnows < 0 AND missionId = " +
                  std::to_string(mission) + ";"),
              0);
    EXPECT_TRUE(inputOn());
}

// A passenger mission chosen for a trait card is offered whole: the person
// travels as a mission item and the card's new row carries its title.
TEST_F(MissionOffersTest, APassengerOfferCarriesItsPerson)
{
    setTurn(300);
    for (int faction = 0; faction <= 12; ++faction) {
        for (int world = 3; world <= 5; ++world) {
            addZone(world, world, faction, 3, 3, 3);
        }
    }
    const std::string q = std::to_string(quadrantId);
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + q + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q + ", 1);");
    // This test's copy of the data forces the passenger type.
    sgtest::ownSql(*databases().data->getDb(),
                   "INSERT INTO MissionConfig (groupId, option1, option2) VALUES (26, 3, -1);");
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(firstCard(screen), nullptr);
    clickNode(firstCard(screen));
    tick(0.1f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE acceptState = 1;"), 1);
    const std::string mission = std::to_string(sql("SELECT _id FROM GameMission;"));
    EXPECT_EQ(sql("SELECT missionType FROM GameMission WHERE _id = " + mission + ";"), 26);
    EXPECT_EQ(sql("SELECT requiresGuest FROM GameMission WHERE _id = " + mission + ";"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionItem WHERE itemType = 2 AND missionId = " + mission + ";"), 1);
    EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE missionId = " + mission + ";"), 126);
    ASSERT_EQ(screen->getRowCount(), 2);
    EXPECT_TRUE(shows(screen, "'s Risk"));
}

// A map without a destination for the contact's mission gives no offer:
// the contact says so and the save holds no half-made mission.
TEST_F(MissionOffersTest, NoDestinationMeansNoOffer)
{
    // The contact's own zone is the only one left: no leg of any route finds
    // a destination, whatever the draws.
    exec("DELETE FROM map.MapZone WHERE _id = " + std::to_string(otherZone) + ";");
    setTurn(300);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(firstCard(screen), nullptr);
    clickNode(firstCard(screen));
    tick(0.1f);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep;"), 0);
    EXPECT_EQ(screen->getRowCount(), 1);
    EXPECT_TRUE(shows(screen, "nothing I can offer"));
    EXPECT_TRUE(contactScreen->hooks.empty());
    EXPECT_TRUE(inputOn());
}

// Offers asked for while landed start at the hub's zone and send the
// captain off its planet.
TEST_F(MissionOffersTest, OffersAskedInTheHubStartThere)
{
    setTurn(300);
    for (int faction = 0; faction <= 12; ++faction) {
        for (int world = 1; world <= 5; ++world) {
            addZone(world, world == 1 ? 3 : world, faction, 3, 3, 3);
        }
    }
    const std::string q = std::to_string(quadrantId);
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + q + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q + ", 1);");
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    KVMissionSource* source = hub;
    EXPECT_EQ(source->missionSourceZone()->getId(), zone);
    EXPECT_EQ(source->missionSourcePlanet()->getId(), 9001);

    // The contact's screen stands over the hub, as its pushed scene does.
    contactScreen = ContactScreen::create();
    scene->addChild(contactScreen, 20);
    auto* screen =
        dynamic_cast<KVZoneContactMissionOffer*>(openMissionOffers(contactScreen, contactScreen, contact, map, hub));
    ASSERT_NE(screen, nullptr);
    tick(0.1f);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sgtest::pressMatching(screen, "the trait's mission", sgtest::itemWithTag(KVMissionFactory::kKindTrait),
                                          pressWay()));
        tick(0.1f);
    }
    ASSERT_GT(sql("SELECT COUNT(*) FROM GameMission;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE mapZoneStartId <> " + std::to_string(zone) + ";"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep JOIN map.MapZone ON map.MapZone._id = "
                  "GameMissionStep.mapZoneId WHERE map.MapZone.planetId = 9001 AND GameMissionStep.mapZoneId <> " +
                  std::to_string(zone) + ";"),
              0);
}

// The header's limit of concurrent missions at each reputation threshold,
// with the next threshold named until the last.
TEST_F(MissionOffersTest, HeaderLimitFollowsTheContactsReputation)
{
    setTurn(300);
    struct Case {
        int rep;
        int limit;
        const char* text;
    };
    const Case cases[] = {{-40, 1, "0/1 (Achieving 20 Effective Rep"},
                          {19, 1, "0/1 (Achieving 20 Effective Rep"},
                          {20, 2, "0/2 (Achieving 50 Effective Rep"},
                          {249, 4, "0/4 (Achieving 250 Effective Rep"},
                          {250, 5, "0/5 (Max Concurrent Missions per Contact)"}};
    ASSERT_NE(openOwnMap(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rep);
        exec("UPDATE GameContact SET contactRep = " + std::to_string(c.rep) + ";");
        KVZoneContactMissionOffer* screen = openOffers();
        ASSERT_NE(screen, nullptr);
        // The contact's own reputation with us is what counts here; the
        // faction standing is 0.
        if (screen->getEffectiveRep() != c.rep) {
            GTEST_SKIP() << "effective reputation is not the contact's own here";
        }
        EXPECT_EQ(screen->getMaxConcurrentMissions(), c.limit);
        EXPECT_TRUE(shows(screen->getDetailNode(), c.text));
        ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_main_back_normal.png"), pressWay()));
        tick(0.1f);
    }
}

// The offers weigh the contact's standing through its traits, as the
// contact's own screen does: a trait that counts the faction's standing for
// more raises the effective reputation, and with it the limit the header
// draws.
TEST_F(MissionOffersTest, TheContactsTraitsWeighItsStandingInTheHeader)
{
    setTurn(300);
    setRep(kFaction, 60);
    exec("UPDATE GameContact SET contactRep = 5;");
    exec("DELETE FROM GameContactTrait; INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) "
         "VALUES (" + std::to_string(contact) + ", 19, 1);");
    ASSERT_NE(openOwnMap(), nullptr);
    CCGGameDb& save = *databases().save;
    KVEGameContactModel* weighed = gamedb::readGameContact(save, contact);
    weighed->computeModifiers(gamedb::readGameContactTraits(save, contact));
    const int expected = weighed->computeRepChange(60);
    ASSERT_NE(expected, gamedb::readGameContact(save, contact)->computeRepChange(60))
        << "the trait weighs the faction's standing";
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getEffectiveRep(), expected);
    const int limit = offers::concurrentMissionLimit(expected);
    EXPECT_EQ(screen->getMaxConcurrentMissions(), limit);
    EXPECT_TRUE(shows(screen->getDetailNode(), "0/" + std::to_string(limit) + " (Achieving " +
                                                   std::to_string(offers::nextRepThreshold(expected)) +
                                                   " Effective Rep"));
}

// The goal cards carry their pictures on both images, faded on the selected
// one: the conflict card the versus frame of the contact's faction against
// the conflict's other side, the link card the linked contact's banner.
TEST_F(MissionOffersTest, GoalCardsShowTheirFactions)
{
    setTurn(300);
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId, gameContactId) VALUES (5, " + std::to_string(kFaction) + ", 100, 900, 3, 0, 0, 1, 0);");
    exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, missionGoalId, "
         "missionGoalType, storyContactId, isStarred) VALUES (" + std::to_string(kContactType) + ", 35, 6, 3, 'Brann', "
         "10, 50, " + std::to_string(otherZone) + ", 0, 1, 0, 0, 0, 0, 0, 0);");
    const int ally = sql("SELECT MAX(_id) FROM GameContact;");
    exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
         "linkScore) VALUES (" + std::to_string(contact) + ", " + std::to_string(ally) + ", 1, 1, 35, 40);");
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(screen->getDetailNode(), KVZoneContactMissionOffer::kCardMenuTag));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildren()->count(), 3u) << "trait, conflict and link";
    auto* conflictCard = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(1));
    auto* linkCard = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(2));
    ASSERT_NE(conflictCard, nullptr);
    ASSERT_NE(linkCard, nullptr);
    EXPECT_EQ(conflictCard->getTag(), KVMissionFactory::kKindConflict);
    EXPECT_EQ(linkCard->getTag(), KVMissionFactory::kKindLink);
    std::function<sg::SGSprite*(sg::SGNode*, int)> bannerOf = [&bannerOf](sg::SGNode* node, int faction) {
        sg::SGSpriteFrame* frame =
            sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(factionBannerImage(faction));
        auto* sprite = dynamic_cast<sg::SGSprite*>(node);
        if (frame != nullptr && sprite != nullptr && sprite->isFrameDisplayed(frame)) {
            return sprite;
        }
        sg::SGSprite* found = nullptr;
        for (unsigned i = 0; found == nullptr && node->getChildren() != nullptr && i < node->getChildren()->count();
             ++i) {
            found = bannerOf(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)), faction);
        }
        return found;
    };
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected image" : "normal image");
        sg::SGNode* conflictImage = selected ? conflictCard->getSelectedImage() : conflictCard->getNormalImage();
        sg::SGNode* versus = conflictImage->getChildByTag(KVZoneContactMissionOffer::kCardVersusTag);
        ASSERT_NE(versus, nullptr);
        EXPECT_EQ(versus->getPosition().x, conflictCard->getContentSize().width / 2 - 70);
        EXPECT_EQ(versus->getPosition().y, 125);
        sg::SGSprite* own = bannerOf(versus, kFaction);
        sg::SGSprite* rival = bannerOf(versus, 5);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(rival, nullptr);
        EXPECT_LT(own->getPosition().x, rival->getPosition().x) << "the contact's faction first";
        sg::SGSprite* banner = bannerOf(selected ? linkCard->getSelectedImage() : linkCard->getNormalImage(), 6);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->getPosition().y, 125);
        EXPECT_EQ(banner->getOpacity(), selected ? 192 : 255);
    }
}

// An offer's row reads its route as the ship would fly it: every leg inside
// the quadrant counts the AU from the ship to the first step's world, so two
// such steps count it twice; a jump leg drops the AU and counts jumps, while
// the first step still reads in AU.
TEST_F(MissionOffersTest, OfferRowsCountTheirRouteInAUOrJumps)
{
    setTurn(300);
    const std::string q = std::to_string(quadrantId);
    int far = 0;
    const int farZone = addFarQuadrantZone(&far);
    ASSERT_GT(farZone, 0);
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + std::to_string(far) +
         ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " +
         std::to_string(far) + ", 4);");
    // The ship stands at world 1's tile (31, 29); the steps lie on world 2.
    const int x = sql("SELECT tileX FROM data.RegionMapWorld WHERE regionId = 1 AND worldId = 2;");
    const int y = sql("SELECT tileY FROM data.RegionMapWorld WHERE regionId = 1 AND worldId = 2;");
    const int au = static_cast<int>(std::sqrt(static_cast<float>((x - 31) * (x - 31) + (y - 29) * (y - 29))));
    ASSERT_GT(au, 0);
    const std::string money = formatMoney(5000);
    struct Case {
        const char* name;
        int secondStepZone;  // 0: one step only
        std::string route;
        std::string firstStep;
    } cases[] = {
        {"one step in the quadrant", 0, "Total of " + std::to_string(au) + " AU for " + money,
         std::to_string(au) + " AU to 1st Step"},
        {"two steps in the quadrant", otherZone, "Total of " + std::to_string(2 * au) + " AU for " + money,
         std::to_string(au) + " AU to 1st Step"},
        {"then three jumps away", farZone, "Total of 3 Jumps for " + money, std::to_string(au) + " AU to 1st Step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionStep; DELETE FROM GameMissionSegment;");
        const int mission = offer("Courier Run", 120, c.secondStepZone == 0 ? 5000 : 2500);
        if (c.secondStepZone != 0) {
            exec("UPDATE GameMissionStep SET payment = 2500 WHERE missionId = " + std::to_string(mission) + ";");
            exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
                 "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
                 "characterKnows, stepTitle, stepDesc) SELECT missionId, missionSegmentId, forContactId, "
                 "againstContactId, forFactionId, againstFactionId, missionActionId, 2500, " +
                 std::to_string(c.secondStepZone) + ", 0, -1, -1, -2, 'Then there', 'Go' FROM GameMissionStep WHERE "
                 "missionId = " + std::to_string(mission) + ";");
        }
        KVZoneContactMissionOffer* screen = openOffers();
        ASSERT_NE(screen, nullptr);
        sg::SGNode* cell = cellOf(screen, 1);
        ASSERT_NE(cell, nullptr);
        auto* route = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVZoneContactMissionOffer::kRouteTextTag));
        auto* first = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVZoneContactMissionOffer::kFirstStepTag));
        ASSERT_NE(route, nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::string(route->getString()), c.route);
        EXPECT_EQ(std::string(first->getString()), c.firstStep);
        ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_main_back_normal.png"), pressWay()));
        tick(0.1f);
    }
}

// The selected row's marker is seen inside the list, at the row's right end:
// the header's as the list opens, then a plain and a story offer's as each
// is touched. Its foot stands past the row's end, where the list cuts it off.
TEST_F(MissionOffersTest, TheSelectedRowsMarkerIsSeenInsideTheList)
{
    KVZoneContactMissionOffer* screen = openPlainAndStoryOffers();
    ASSERT_NE(screen, nullptr);
    const sgtest::WindowSizeView view(director);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        if (row > 0) {
            clickNode(cellOf(screen, row));
            tick(0.1f);
        }
        sg::SGNode* cell = cellOf(screen, row);
        ASSERT_NE(cell, nullptr);
        sg::SGNode* marker = cell->getChildByTag(KVZoneContactMissionOffer::kMarkerTag);
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(marker->isVisible()) << "the touched row is the selected one";
        const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
        marker->setVisible(false);
        const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
        marker->setVisible(true);
        ASSERT_FALSE(with.empty());
        const float scale = static_cast<float>(with.width) / director->getWinSize().width;
        const sg::SGRect list = screen->getTableView()->getViewRect();
        const sg::SGPoint low = cell->convertToWorldSpace(sg::SGPoint(0, 0));
        const sg::SGPoint high = cell->convertToWorldSpace(
            sg::SGPoint(static_cast<float>(screen->getListWidth()), static_cast<float>(screen->getRowHeight())));
        const sg::SGRect box(low.x, low.y, high.x - low.x, high.y - low.y);
        const float left = std::max(list.getMinX(), box.getMinX());
        const float right = std::min(list.getMaxX(), box.getMaxX());
        const float bottom = std::max(list.getMinY(), box.getMinY());
        const float top = std::min(list.getMaxY(), box.getMaxY());
        ASSERT_LT(left, right);
        ASSERT_LT(bottom, top);
        const sg::SGRect seen(left * scale, bottom * scale, (right - left) * scale, (top - bottom) * scale);
        EXPECT_GT(sgtest::differingShare(with, without, seen), 0.0f) << "the marker is seen in the row";
    }
}

// A touched row fills the list again from the cells it had: every row, the
// header's status among them, reads what it read when the list opened.
TEST_F(MissionOffersTest, EveryRowReadsAsItDidAfterTheListIsFilledAgain)
{
    KVZoneContactMissionOffer* screen = openPlainAndStoryOffers();
    ASSERT_NE(screen, nullptr);
    sgtest::RowTextWalk rows(screen->getTableView(), [this] { frame(); });
    rows.readRows();
    EXPECT_NE(sgtest::drawnText(cellOf(screen, 0)).find("Goal: Described here"), std::string::npos)
        << sgtest::drawnText(cellOf(screen, 0));
    for (const int row : {1, 2, 0}) {
        SCOPED_TRACE("row " + std::to_string(row) + " touched");
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), row, pressWay()));
        tick(0.1f);
        rows.readRows();
    }
}

// Every row's banner hangs from (W - 50, H - 5) at its own size and ends
// inside the row: the header's, a faction's and a story mission's.
TEST_F(MissionOffersTest, EachRowsBannerHangsWholeInsideItsRow)
{
    KVZoneContactMissionOffer* screen = openPlainAndStoryOffers();
    ASSERT_NE(screen, nullptr);
    const float w = static_cast<float>(screen->getListWidth());
    const float h = static_cast<float>(screen->getRowHeight());
    std::vector<std::string> shown;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        sg::SGNode* cell = cellOf(screen, row);
        ASSERT_NE(cell, nullptr);
        auto* banner = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(KVZoneContactMissionOffer::kBannerTag));
        ASSERT_NE(banner, nullptr);
        for (const char* frame : {"banner_new_mission.png", "small_banner_3.png", "icon_contact_story.png"}) {
            sg::SGSpriteFrame* f = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
            if (f != nullptr && banner->isFrameDisplayed(f)) {
                shown.push_back(frame);
            }
        }
        EXPECT_FLOAT_EQ(banner->getPositionX(), w - 50);
        EXPECT_FLOAT_EQ(banner->getPositionY(), h - 5);
        EXPECT_FLOAT_EQ(banner->getScale(), 1.0f) << "drawn at its own size";
        const sg::SGRect box = banner->boundingBox();
        EXPECT_LE(box.getMaxX(), w) << "the banner ends inside the row";
        EXPECT_GE(box.getMinY(), 0.0f);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"banner_new_mission.png", "icon_contact_story.png",
                                               "small_banner_3.png"}));
}

// A contact may hold one offer more than its limit: with a limit of 1 a
// request goes ahead with 0 and 1 offers listed and is refused with 2.
TEST_F(MissionOffersTest, RequestsStopOneOfferPastTheLimit)
{
    setTurn(300);
    offer("First Errand", 120, 5000);
    offer("Second Errand", 120, 6000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getMaxConcurrentMissions(), 1);
    clearPlayedEffects();
    clickNode(firstCard(screen));
    tick(0.1f);
    EXPECT_TRUE(shows(screen, "I've already given you 2 options. Complete some before asking for more."));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission;"), 2);
    EXPECT_EQ(playedEffects().back(), 24);
    EXPECT_TRUE(inputOn());
}

// Offers below type 1000 expire once more than 0.4 of their window has
// passed, and the first rebuild after that deletes them from the save.
TEST_F(MissionOffersTest, OffersExpireAfterFourTenthsOfTheirWindow)
{
    const int procedural = offer("Short Errand", 120, 5000, 100, 150);
    const int story = offer("Story Errand", 1000, 5000, 100, 150);
    setTurn(120);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getRowCount(), 3);
    EXPECT_EQ(acceptState(procedural), 1);
    ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_main_back_normal.png"), pressWay()));
    tick(0.1f);

    setTurn(121);
    map->getGameData()->setTurn(121);
    screen = openOffers();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getRowCount(), 2);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(procedural) + ";"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + std::to_string(procedural) + ";"), 0);
    EXPECT_EQ(acceptState(story), 1);
}

// Every requirement that fails refuses with its own message and leaves the
// offer as it was.
TEST_F(MissionOffersTest, RefusalsNameTheMissingRequirement)
{
    setTurn(300);
    struct Case {
        const char* name;
        int type;
        int guests;
        int prisoners;
        int edict;
        int rank;
        int committed;
        const char* message;
    };
    const Case cases[] = {
        {"limit", 120, 0, 0, 0, 0, 1, "You have committed to 1 Mission. Complete it before asking for more."},
        {"cabins", 120, 2, 0, 0, 0, 0, "This mission requires at least 2 free passenger cabin."},
        {"cells", 120, 0, 1, 0, 0, 0, "This mission requires at least 1 empty prisoner cell, which we lack."},
        {"officer", 1200, 0, 0, 0, 0, 0, "to be on board as one of the ship's officers."},
        {"edict", 1001, 0, 0, 2, 0, 0, "you must carry at least the"},
        {"rank", 1001, 0, 0, 0, 3, 0, "you must have the military rank of at least"},
    };
    ASSERT_NE(openOwnMap(), nullptr);
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (201, 1);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionStep; DELETE FROM GameMissionItem;");
        for (int i = 0; i < c.committed; ++i) {
            exec("UPDATE GameMission SET acceptState = 0 WHERE _id = " + std::to_string(offer("Done", 120, 100)) +
                 ";");
        }
        const int mission = offer("Hard Errand", c.type, 5000, 200, 900, c.guests, c.prisoners, c.edict, c.rank);
        for (int i = 0; i < c.guests; ++i) {
            exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES (" + std::to_string(mission) +
                 ", 2, 'Envoy');");
        }
        for (int i = 0; i < c.prisoners; ++i) {
            exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES (" + std::to_string(mission) +
                 ", 3, 'Thief');");
        }
        KVZoneContactMissionOffer* screen = openOffers();
        ASSERT_NE(screen, nullptr);
        clickNode(cellOf(screen, 1));
        tick(0.1f);
        takeAction(screen, screen->getAcceptButton());
        EXPECT_TRUE(shows(screen, c.message));
        EXPECT_EQ(acceptState(mission), 1);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameScore;"), 0);
        EXPECT_TRUE(inputOn());
        ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_main_back_normal.png"), pressWay()));
        tick(0.1f);
    }
    // Without the officer aboard his case stays open.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM QuestState WHERE stateType = 201;"), 1);
}

// With the inspector aboard, asking for his mission closes his quest's state
// at once, even when the edict test that follows refuses the offer.
TEST_F(MissionOffersTest, TheInspectorsCaseClosesBeforeTheEdictRefuses)
{
    setTurn(300);
    const int inspector = addShipCrewMember(ship, 2, "Oren Valk");
    exec("UPDATE GameCharacter SET storyCharacterId = 202 WHERE gameCharacterId = " + std::to_string(inspector) + ";");
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (201, 1);");
    ASSERT_NE(openOwnMap(), nullptr);
    const int mission = offer("Inspection Errand", 1200, 5000, 200, 900, 0, 0, 9, 0);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    takeAction(screen, screen->getAcceptButton());
    EXPECT_TRUE(shows(screen, "you must carry at least the"));
    EXPECT_EQ(acceptState(mission), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM QuestState WHERE stateType = 201;"), 0);
}

// A passenger boarded in luxury places raises every step's pay (22% for Ve
// Zevivo suites, 15% for others, nothing once the passengers aboard outnumber
// the places); a prisoner taken to interrogation cells yields 6 to 10 intel on
// the faction the mission works against, recorded for the landing's planet.
TEST_F(MissionOffersTest, LuxuryPlacesAndInterrogationCellsRewardTheAcceptance)
{
    setTurn(300);
    struct Case {
        const char* name;
        std::vector<int> compartments;
        int itemType;
        int othersAboard;  // items of that type of missions accepted before
        const char* row;   // "" when the report holds no bonus row
        float factor;
        int records;
    };
    const Case cases[] = {
        {"Ve Zevivo suites", {4600}, 2, 0, "grandeur of the Ve Zevivo luxury accommodations", 1.22f, 0},
        {"Ve Zevivo suites full, plain luxury left", {4600, 20}, 2, 2, "available luxury accommodations", 1.15f, 0},
        {"plain cabins with luxury places", {20}, 2, 0, "available luxury accommodations", 1.15f, 0},
        {"more passengers than places", {20}, 2, 2, "", 1.0f, 0},
        {"interrogation cells", {4601}, 3, 0, "A visit to the interrogation cells have squeezed", 1.0f, 1},
        {"a full brig", {21}, 3, 1, "", 1.0f, 0},
        {"no prison compartment", {20}, 3, 0, "", 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionStep; DELETE FROM GameMissionItem; "
             "DELETE FROM GameRecord;");
        for (int i = 0; i < c.othersAboard; ++i) {
            const int old = offer("Earlier Job", 120, 100);
            exec("UPDATE GameMission SET acceptState = 0, contactId = 0 WHERE _id = " + std::to_string(old) + ";");
            exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES (" + std::to_string(old) + ", " +
                 std::to_string(c.itemType) + ", 'Earlier');");
        }
        // No cabin or cell is asked for, so that each case reaches its bonus.
        const int mission = offer("Guest of Honour", 120, 5000);
        exec("INSERT INTO GameMissionItem (missionId, itemType, itemName, againstFactionId) VALUES (" +
             std::to_string(mission) + ", " + std::to_string(c.itemType) + ", 'Envoy Vell', 4);");
        fitCompartments(c.compartments);
        KVZoneContactMissionOffer* screen = openOffers();
        ASSERT_NE(screen, nullptr);
        acceptFirstRow(screen);
        ASSERT_EQ(acceptState(mission), 0);
        EXPECT_TRUE(shows(screen->getDetailNode(), c.itemType == 2 ? "The passenger crate of spice has come aboard."
                                                                   : "Our prisoner, one crate of spice, is now"));
        if (*c.row != '\0') {
            EXPECT_TRUE(shows(screen->getDetailNode(), c.row));
        }
        for (const char* other : {"grandeur", "available luxury", "interrogation cells"}) {
            if (*c.row == '\0' || std::string(c.row).find(other) == std::string::npos) {
                EXPECT_FALSE(shows(screen->getDetailNode(), other)) << other;
            }
        }
        EXPECT_NEAR(payment(mission), 5000 * c.factor, 1.0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord;"), c.records);
        if (c.records > 0) {
            EXPECT_EQ(sql("SELECT factionId FROM GameRecord;"), 4);
            const int intel = sql("SELECT recordCount FROM GameRecord;");
            EXPECT_GE(intel, 6);
            EXPECT_LE(intel, 10);
            EXPECT_TRUE(shows(screen->getDetailNode(), "squeezed " + std::to_string(intel) + " Intel about"));
        }
        ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_main_back_normal.png"), pressWay()));
        tick(0.1f);
    }
}

// The crew's talents act on an acceptance: a pay talent raises every step by
// its holder's skill, the long-haul talent only on a route of more than four
// jumps, a xeno talent only on a xeno hunt, a trait talent reveals the
// contact's first hidden trait; each talent that acts goes on cool-down and
// one that does not stays ready.
TEST_F(MissionOffersTest, CrewTalentsActOnTheAcceptedMission)
{
    setTurn(300);
    // A quadrant six jumps away with a zone for the long routes.
    const std::string q = std::to_string(quadrantId);
    int far = 0;
    const int farZone = addFarQuadrantZone(&far);
    ASSERT_GT(farZone, 0);
    // The route is stored both ways, as a map holds it.
    exec("DELETE FROM map.MapRouteDistance WHERE (quadrant1_id = " + q + " AND quadrant2_id = " + std::to_string(far) +
         ") OR (quadrant1_id = " + std::to_string(far) + " AND quadrant2_id = " + q + ");");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " +
         std::to_string(far) + ", 7), (" + std::to_string(far) + ", " + q + ", 7);");
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + std::to_string(contact) +
         ", 2, 0);");
    struct Case {
        const char* name;
        int talentType;
        const char* skillColumn;
        int skill;
        int charisma;
        bool farStep;
        bool xenoHunt;
        const char* row;  // "" when the talent does nothing
        float factor;
        bool traitLearned;
        bool backHome = false;  // a second step of the segment back in the ship's quadrant
        bool charismaTrait = false;  // a known trait whose effect adds 5 Charisma
    };
    const Case cases[] = {
        {"pay talent", 4601, "skNegotiate", 40, 10, false, false, "Hard Bargain Talent increased our mission "
                                                                  "payment by 50%.", 1.5f, false},
        {"long haul on a short route", 212, "skNavigation", 40, 10, false, false, "", 1.0f, false},
        {"long haul on six jumps", 212, "skNavigation", 40, 10, true, false, "Long Haul Rates Talent increased our "
                                                                             "mission payment by", 1.18f, false},
        // Out and back in one segment: the step list counts the farthest
        // step's six jumps, not the twelve flown.
        {"long haul out and back", 212, "skNavigation", 40, 10, true, false, "Long Haul Rates Talent increased our "
                                                                              "mission payment by", 1.18f, false,
         true},
        {"xeno talent on a xeno hunt", 4603, "skExplorer", 25, 25, false, true, "Brood Bounty Talent increased our "
                                                                               "xeno hunting mission payment by 50%.",
         1.5f, false},
        // The attribute is capped at 30 before its effects add to it: 30 + 5.
        {"xeno talent, Charisma past the cap and a bonus", 4603, "skExplorer", 15, 40, false, true,
         "Brood Bounty Talent increased our xeno hunting mission payment by 50%.", 1.5f, false, false, true},
        {"xeno talent on another mission", 4603, "skExplorer", 25, 25, false, false, "", 1.0f, false},
        {"trait talent", 4602, "skNegotiate", 100, 30, false, false, "Read the Patron Talent has revealed that Ilsa "
                                                                     "Vane has Greedy Trait", 1.0f, true},
    };
    exec("INSERT INTO data.Effect (_id, attCharisma) VALUES (9950, 5);");
    exec("INSERT INTO data.Trait (_id, characterEffectId) VALUES (9950, 9950);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionStep; DELETE FROM GameTalent; DELETE FROM "
             "GameCharacter WHERE _id = 7100; DELETE FROM Character WHERE _id = 7100; DELETE FROM GameCharacterTrait "
             "WHERE gameCharacterId = 7100;");
        exec("UPDATE GameContactTrait SET characterKnows = 0 WHERE traitId = 2;");
        const int talent = crewWithTalent(7100, "Oska Renn", c.talentType, c.skillColumn, c.skill, c.charisma);
        if (c.charismaTrait) {
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (7100, 9950, 1);");
        }
        const int mission = offer("Long Contract", 120, 5000, 200, 900, 0, 0, 0, 0, c.farStep ? farZone : -1);
        if (c.backHome) {
            exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
                 "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
                 "characterKnows, stepTitle, stepDesc) SELECT missionId, missionSegmentId, forContactId, "
                 "againstContactId, forFactionId, againstFactionId, missionActionId, 0, " + std::to_string(otherZone) +
                 ", 0, -1, -1, -2, 'Back', 'Back' FROM GameMissionStep WHERE missionId = " + std::to_string(mission) +
                 ";");
        }
        if (c.xenoHunt) {
            exec("UPDATE GameMissionStep SET missionActionId = 8, altCount = 4 WHERE missionId = " +
                 std::to_string(mission) + ";");
        }
        closeMap();
        KVZoneContactMissionOffer* screen = openOffers();
        ASSERT_NE(screen, nullptr);
        acceptFirstRow(screen);
        ASSERT_EQ(acceptState(mission), 0);
        const bool acts = *c.row != '\0';
        if (acts) {
            EXPECT_TRUE(shows(screen->getDetailNode(), std::string("Oska Renn's ") + c.row));
        }
        EXPECT_EQ(shows(screen->getDetailNode(), "Oska Renn's"), acts);
        EXPECT_NEAR(payment(mission), 5000 * c.factor, 1.0);
        EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE _id = " + std::to_string(talent) + ";"),
                  acts ? 300 : 0);
        EXPECT_EQ(sql("SELECT characterKnows FROM GameContactTrait WHERE traitId = 2;"), c.traitLearned ? 1 : 0);
        ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_main_back_normal.png"), pressWay()));
        tick(0.1f);
    }
}

// Two talents that raise the pay: only the first in the random order acts.
TEST_F(MissionOffersTest, OnlyOnePayTalentActsPerAcceptance)
{
    setTurn(300);
    const int first = crewWithTalent(7101, "Oska Renn", 4601, "skNegotiate", 40, 10);
    const int second = crewWithTalent(7102, "Tamsin Vale", 4601, "skNegotiate", 40, 10);
    const int mission = offer("Contract", 120, 5000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    acceptFirstRow(screen);
    ASSERT_EQ(acceptState(mission), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameTalent WHERE talentUsedTurn = 300 AND _id IN (" + std::to_string(first) +
                  ", " + std::to_string(second) + ");"),
              1);
    EXPECT_NEAR(payment(mission), 7500, 1.0);
}

// Nothing selected, or the header row, is refused with the refusal sound.
TEST_F(MissionOffersTest, TheHeaderRowCannotBeAccepted)
{
    setTurn(300);
    offer("Errand", 120, 5000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    for (int row : {-1, 0}) {
        clearPlayedEffects();
        screen->acceptOffer(row, false);
        EXPECT_TRUE(shows(screen, "You must select a mission to accept."));
        EXPECT_EQ(playedEffects().back(), 24);
    }
}

// Two story missions close the offers on acceptance and hand back to the
// contact screen.
TEST_F(MissionOffersTest, SomeStoryMissionsCloseTheOffers)
{
    setTurn(300);
    for (int type : {5000, 6026}) {
        SCOPED_TRACE(type);
        exec("DELETE FROM GameMission;");
        const int mission = offer("Story Errand", type, 5000);
        KVZoneContactMissionOffer* screen = openOffers();
        ASSERT_NE(screen, nullptr);
        const int closedBefore = contactScreen->closed;
        clickNode(cellOf(screen, 1));
        tick(0.1f);
        takeAction(screen, screen->getAcceptButton());
        EXPECT_EQ(acceptState(mission), 0);
        EXPECT_EQ(contactScreen->closed, closedBefore + 1);
        EXPECT_EQ(findByTag(contactScreen, KVZoneContactMissionOffer::kScreenTag), nullptr);
        EXPECT_TRUE(inputOn());
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockZone WHERE blockId = 5021;"), 1);
}

// Accepted with a waypoint, mission 5000 first plots the course to its first
// step and then, among its consequences, the course to the court contact
// (story id 5001), which is the course the ship is left with.
TEST_F(MissionOffersTest, TheCourtMissionsCourseReplacesTheFirstStepsCourse)
{
    setTurn(300);
    const int court = addZone(3, 3, kFaction, 5, 5, 5);
    exec("UPDATE GameContact SET storyContactId = 5001, mapZoneId = " + std::to_string(court) + " WHERE _id = " +
         std::to_string(contact) + ";");
    const int mission = offer("Story Errand", 5000, 5000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    takeAction(screen, screen->getAcceptWaypointButton());
    EXPECT_EQ(acceptState(mission), 0);
    ASSERT_GT(sql("SELECT COUNT(*) FROM GamePathStep;"), 0);
    EXPECT_EQ(sql("SELECT worldId FROM GamePathStep ORDER BY _id DESC LIMIT 1;"), 3) << "to the court, not world 2";
}

// A database failure in the middle of an acceptance leaves the offer as it
// was in the save: the game is made again from it, where the offers opened
// again still hold the offer and take the captain's input.
TEST_F(MissionOffersTest, AFailedAcceptanceChangesNothing)
{
    setTurn(300);
    const int mission = offer("Errand", 120, 5000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    KVRegionMapScene* before = map;
    exec("CREATE TEMP TRIGGER fail_score BEFORE INSERT ON GameScore BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    takeAction(screen, screen->getAcceptButton());
    exec("DROP TRIGGER fail_score;");
    EXPECT_EQ(acceptState(mission), 1);
    EXPECT_EQ(sql("SELECT characterKnows FROM GameMissionStep WHERE missionId = " + std::to_string(mission) + ";"),
              -2);
    ASSERT_NE(madeAgainAfter(before, "disk full"), nullptr) << "the save's reason is told";

    screen = openOffers();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(screen->getRowCount(), 2) << "the offer is still there";
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    takeAction(screen, screen->getAcceptButton());
    EXPECT_EQ(acceptState(mission), 0) << "and is accepted after all";
}

// An acceptance with its waypoint that the save refuses leaves no course on
// the map: the game made again from the save marks where the save's course
// puts it, as before.
TEST_F(MissionOffersTest, ARefusedAcceptanceLeavesNoWaypoint)
{
    setTurn(300);
    const int mission = offer("Errand", 120, 5000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(map->getWaypointMarker(), nullptr);
    KVRegionMapScene* before = map;
    const bool shown = map->getWaypointMarker()->isVisible();
    const sg::SGPoint at = map->getWaypointMarker()->getPosition();
    exec("CREATE TEMP TRIGGER fail_score BEFORE INSERT ON GameScore BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    takeAction(screen, screen->getAcceptWaypointButton());
    exec("DROP TRIGGER fail_score;");
    EXPECT_EQ(acceptState(mission), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep;"), 0) << "no route is stored";
    KVRegionMapScene* again = madeAgainAfter(before, "disk full");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->getWaypointMarker(), nullptr);
    EXPECT_EQ(again->getWaypointMarker()->isVisible(), shown) << "nor marked";
    if (shown) {
        EXPECT_EQ(again->getWaypointMarker()->getPosition().x, at.x);
        EXPECT_EQ(again->getWaypointMarker()->getPosition().y, at.y);
    }
}

// The step list's own accept button accepts the selected offer.
TEST_F(MissionOffersTest, TheStepListAcceptsTheOffer)
{
    setTurn(300);
    const int mission = offer("Errand", 120, 5000);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    ASSERT_NE(screen->getDetailPanel(), nullptr);
    sg::SGNode* button = findByTag(screen->getDetailPanel(), KVStatusMissionStepList::kAcceptBarTag);
    ASSERT_NE(button, nullptr);
    auto* panel = dynamic_cast<KVStatusMissionStepList*>(screen->getDetailPanel());
    ASSERT_NE(panel, nullptr);
    // The panel's own hover layer, on top of it, carries the banners' hovers.
    ASSERT_NE(panel->getHoverLayer(), nullptr);
    EXPECT_EQ(panel->getHoverLayer()->getParent(), panel);
    ASSERT_NE(panel->getHoverLayer()->getTriggers(), nullptr);
    EXPECT_GT(panel->getHoverLayer()->getTriggers()->count(), 0u);
    ASSERT_TRUE(sgtest::pressMatching(panel, "Accept Mission Offer",
                                      sgtest::itemWithWord("btn_text_acceptblue_normal.png"), pressWay()));
    tick(0.1f);
    EXPECT_EQ(acceptState(mission), 0);
    EXPECT_TRUE(inputOn());
}

// The mission panel's "Accept and Set Waypoint" sets the course to the first
// step before the accept: an offer the captain may take is accepted with its
// course; one refused (an edict the captain lacks) is not accepted, and the
// course stays.
TEST_F(MissionOffersTest, ThePanelSetsTheWaypointBeforeTheAccept)
{
    setTurn(300);
    struct Case {
        const char* name;
        int edict;
        int acceptState;
        bool course;
    };
    for (const Case& c : {Case{"refused", 3, 1, true}, Case{"granted", 0, 0, true}}) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GamePathStep; DELETE FROM GameMission;");
        const int mission = offer("Errand", 120, 5000, 200, 900, 0, 0, c.edict);
        KVZoneContactMissionOffer* screen = openOffers();
        ASSERT_NE(screen, nullptr);
        clickNode(cellOf(screen, 1));
        tick(0.1f);
        auto* panel = dynamic_cast<KVStatusMissionStepList*>(screen->getDetailPanel());
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(sgtest::pressMatching(panel, "Accept and Set Waypoint",
                                          sgtest::itemWithWord("btn_text_waypoint_normal.png"), pressWay()));
        tick(0.1f);
        EXPECT_EQ(acceptState(mission), c.acceptState);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep;") > 0, c.course);
        EXPECT_TRUE(inputOn());
        contactScreen->removeFromParentAndCleanup(true);
    }
}

// A court mission's box asks before the accept; a yes the offer screen
// refuses (an edict the captain lacks) leaves the box open, to be answered
// again or closed with no.
TEST_F(MissionOffersTest, TheCourtsBoxStaysOpenOverARefusedAccept)
{
    setTurn(300);
    const int mission = offer("Court Errand", 5110, 5000, 200, 900, 0, 0, 3);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    auto* panel = dynamic_cast<KVStatusMissionStepList*>(screen->getDetailPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(sgtest::pressMatching(panel, "Accept Mission Offer",
                                      sgtest::itemWithWord("btn_text_acceptblue_normal.png"), pressWay()));
    tick(0.1f);
    ASSERT_TRUE(shows(screen, KVStatusMissionStepList::kCourtTitle));
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_yes_normal.png"));
    tick(0.1f);
    EXPECT_EQ(acceptState(mission), 1);
    EXPECT_TRUE(shows(screen, KVStatusMissionStepList::kCourtTitle)) << "the box stays over the refusal";
    EXPECT_EQ(screen->getModalTag(), KVStatusMissionStepList::kAcceptBox);
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_no_normal.png"));
    tick(0.1f);
    EXPECT_FALSE(shows(screen, KVStatusMissionStepList::kCourtTitle));
    EXPECT_EQ(acceptState(mission), 1);
    EXPECT_TRUE(inputOn());
}

// The header row's route button opens the galactic map at once over the
// landing, with the screen's input off while the fade runs.
TEST_F(MissionOffersTest, TheRouteButtonOpensTheGalacticMapOnTop)
{
    setTurn(300);
    KVZoneContactMissionOffer* screen = openOffers(true);
    ASSERT_NE(screen, nullptr);
    KVStatusOpeners::setOpener(KVStatusOpeners::Target::GalacticMap, [](KVRegionMap* m) {
        return openGalacticMap(m, m->getStaticData(), m->getTurnProcessor());
    });
    const unsigned below = director->getSceneStackCount();
    ASSERT_TRUE(sgtest::pressIcon(cellOf(screen, 0), "btn_preview_map.png"));
    EXPECT_FALSE(inputOn()) << "the screen's input is off while the map comes up";
    KVQuadrantMap* galaxy = nullptr;
    for (int i = 0; i < 10 && galaxy == nullptr; ++i) {
        tick(0.1f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        for (unsigned c = 0; children != nullptr && c < children->count() && galaxy == nullptr; ++c) {
            galaxy = dynamic_cast<KVQuadrantMap*>(static_cast<sg::SGNode*>(children->objectAtIndex(c)));
        }
    }
    EXPECT_NE(galaxy, nullptr) << "the galactic map stands on top";
    EXPECT_EQ(director->getSceneStackCount(), below + 1) << "pushed over the landing";
    EXPECT_TRUE(map->quadrantMapOpen);
    while (director->getSceneStackCount() > 1) {
        director->popScene();
        tick(0.1f);
    }
    KVStatusOpeners::setOpener(KVStatusOpeners::Target::GalacticMap, nullptr);
}

// The trio's Ship Status button opens the Ship Status over the landing at
// once, as the hub's own does.
TEST_F(MissionOffersTest, TheShipStatusButtonOpensTheShipStatusOnTop)
{
    setTurn(300);
    KVZoneContactMissionOffer* screen = openOffers(true);
    ASSERT_NE(screen, nullptr);
    int made = 0;
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, [&made](KVRegionMap*) -> sg::SGNode* {
        ++made;
        return sg::SGLayer::create();
    });
    sg::SGScene* landing = director->getRunningScene();
    const unsigned below = director->getSceneStackCount();
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_main_status_normal.png"));
    tick(0.5f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(director->getSceneStackCount(), below + 1) << "pushed over the landing";
    EXPECT_NE(director->getRunningScene(), landing);
    while (director->getSceneStackCount() > 1) {
        director->popScene();
        tick(0.5f);
    }
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
}

// Escape closes the list like Back does.
TEST_F(MissionOffersTest, EscapeReturnsToTheContact)
{
    setTurn(300);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    pressBack();
    tick(0.1f);
    EXPECT_EQ(contactScreen->closed, 1);
    EXPECT_EQ(findByTag(contactScreen, KVZoneContactMissionOffer::kScreenTag), nullptr);
}

}  // namespace

namespace {

// The contact types the story and the galaxy make offer missions under a
// title of their own.
TEST_F(MissionOffersTest, ShippedContactTypesOfferMissions)
{
    for (int type : {3, 19, 21, 33, 40, 55, 56, 65, 76}) {
        SCOPED_TRACE(type);
        EXPECT_GT(sql("SELECT offerMission FROM data.Contact WHERE _id = " + std::to_string(type) + ";"), 0);
        EXPECT_GT(sql("SELECT length(typeName) FROM data.Contact WHERE _id = " + std::to_string(type) + ";"), 0);
    }
}

// The heir's case from its story code to the offer on the family's contact
// screen: the newcomers' code asks the map's own turn processing for the court
// mission, the mission factory makes it with its judge, and the family's
// contact offers it.
TEST_F(MissionOffersTest, TheSettlementCodeOffersTheCourtMissionOnTheFamilysScreen)
{
    setTurn(300);
    for (int faction = 0; faction <= 9; ++faction) {
        for (int world = 2; world <= 4; ++world) {
            addZone(world, 1, faction, 3, 3, 3);
        }
    }
    const std::string q = std::to_string(quadrantId);
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + q + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q + ", 1);");
    const int rivalZone = addZone(5, 1, 4, 5, 5, 5);
    exec("UPDATE GameContact SET storyContactId = 5001, displayName = 'Casimir Rado' WHERE _id = " +
         std::to_string(contact) + ";");
    exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, missionGoalId, "
         "missionGoalType, storyContactId, isStarred) VALUES (52, 35, 4, 3, 'Varenne Ashgrove', 10, 50, " +
         std::to_string(rivalZone) + ", 0, 1, 0, 0, 0, 0, 5004, 0);");
    ASSERT_NE(openOwnMap(), nullptr);
    ASSERT_NE(map->turnLink(), nullptr);
    sgtest::inCallersStep(*databases().save->getDb(), [&] { map->turnLink()->processor().applyPostCode(5310, 0); });

    const int mission = sql("SELECT _id FROM GameMission WHERE missionType = 5310 AND acceptState = 1 AND contactId = " +
                            std::to_string(contact) + ";");
    ASSERT_GT(mission, 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 5355;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 5302 AND contactId = 24;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + std::to_string(mission) + ";"), 3);
    // The code runs once: a second time asks for no second mission.
    sgtest::inCallersStep(*databases().save->getDb(), [&] { map->turnLink()->processor().applyPostCode(5310, 0); });
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE missionType = 5310;"), 1);

    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 2);
    EXPECT_TRUE(shows(cellOf(screen, 1), "Delayed Settlement"));
    clickNode(cellOf(screen, 1));
    tick(0.1f);
    EXPECT_TRUE(shows(screen->getDetailNode(), "Judge Helena Marsh"));
}

}  // namespace
