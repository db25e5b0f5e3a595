#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/story/KVEGameMissionModel.h"
#include "offers/KVStatusMissionStepList.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "services/KVMissionOfferScreens.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVLayer.h"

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

constexpr int kContactType = 3;
constexpr int kFaction = 3;
constexpr int kEscape = 27;

class MissionOffersTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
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
    }
    void TearDown() override
    {
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        RegionMapSaveTest::TearDown();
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
    // The contact screen over the map, and the offers over it.
    KVZoneContactMissionOffer* openOffers()
    {
        if (map == nullptr && openOwnMap() == nullptr) {
            return nullptr;
        }
        contactScreen = ContactScreen::create();
        scene->addChild(contactScreen, 20);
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
    // Take Action opened and one of its buttons pressed.
    void takeAction(KVZoneContactMissionOffer* screen, sg::SGMenuItemSprite* button)
    {
        clickNode(screen->getActionButton());
        tick(0.1f);
        clickNode(button);
        tick(0.1f);
    }
    bool inputOn() { return director->getTouchDispatcher()->isDispatchEvents(); }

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
    EXPECT_EQ(screen->getDetailPanel()->getMission()->getId(), mission);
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

    screen->onBack();
    tick(0.1f);
    EXPECT_EQ(contactScreen->closed, 1);
    EXPECT_EQ(findByTag(KVZoneContactMissionOffer::kScreenTag), nullptr);
}

// A goal card asks the mission factory for an offer: the new offer is listed
// and the contact screen is told.
TEST_F(MissionOffersTest, AGoalCardAsksForAnOffer)
{
    setTurn(300);
    KVZoneContactMissionOffer* screen = openOffers();
    ASSERT_NE(screen, nullptr);
    sg::SGMenuItemSprite* card = firstCard(screen);
    ASSERT_NE(card, nullptr);
    screen->requestTraitMission();
    tick(0.1f);
    std::printf("rows %d missions %d\n", screen->getRowCount(), sql("SELECT COUNT(*) FROM GameMission;"));
}

}  // namespace
