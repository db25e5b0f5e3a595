// The heir's case from its story code to the offer on the family's contact
// screen: the newcomers' code asks the map for the court mission, the mission
// factory makes it with its judge, and the family's contact offers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapTurns.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "services/KVMissionOfferScreens.h"
#include "status/KVStatusMissionStepList.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/KVLayer.h"

namespace {

// Plays the contact screen under the offers: the test passes it twice to openMissionOffers, as the
// layer and as the overlay delegate, so it has to be both. Its callbacks are empty because the
// test reads the offers and the save instead.
class CourtArcScreen : public KVLayer, public KVMapOverlayDelegate {
public:
    static CourtArcScreen* create()
    {
        auto* screen = new CourtArcScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    void screenHook(int, int) override {}
    void overlayDidClose() override {}
    void showPoint(sg::SGPoint, int) override {}
};

class CourtArcOfferTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this check the
        // SQL below would run on a fixture that was never set up.
        if (IsSkipped()) {
            return;
        }
        KVStatusMissionStepList::registerMaker();
        // Starts with no missions or states, so the counts checked later are the story code's own
        // work.
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionItem;");
        exec("DELETE FROM GameState; UPDATE GameData SET xpScale = 1.0, goldScale = 1.0;");
        setTurn(300);
        // Settlements of every faction on the region's worlds.
        for (int faction = 0; faction <= 9; ++faction) {
            // Ten factions on three worlds give 30 zones. Worlds 1 and 5 are left out here; they
            // take the family's and the rival's zones below.
            for (int world = 2; world <= 4; ++world) {
                addZone(world, 1, faction, 3, 3, 3);
            }
        }
        const std::string q = std::to_string(quadrantId);
        // The pair is the quadrant to itself. Deleting first leaves exactly one row, with a
        // jumpCount of 1, whatever the map held before.
        exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + q + ";");
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q +
             ", 1);");
        familyZone = addZone(1, 1, 3, 5, 5, 5);
        family = storyContact(3, familyZone, 5001, "Lord Caspian Corvane");
        rival = storyContact(4, addZone(5, 1, 4, 5, 5, 5), 5004, "Princess Varenne");
    }
    void TearDown() override
    {
        // The scene can be null after a skipped SetUp. The map was created with raw pointers to
        // the databases, so the nodes go before the base class tears down.
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        // The maker is static and would otherwise carry over into later tests.
        KVMissionDetailPanel::setMaker(nullptr);
        RegionMapSaveTest::TearDown();
    }

    // Inserts a contact and returns its row id, read back as the highest _id. Both callers share
    // contactId 52, so the storyContactId is what tells the contacts' story roles apart.
    int storyContact(int faction, int zoneId, int storyId, const std::string& name)
    {
        exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
             "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (52, 35, " + std::to_string(faction) +
             ", 3, '" + name + "', 10, 50, " + std::to_string(zoneId) + ", 0, 1, 0, 0, 0, 0, " +
             std::to_string(storyId) + ", 0);");
        return sql("SELECT MAX(_id) FROM GameContact;");
    }
    // Walks the tree depth first, a parent's text before its children's, and appends to out
    // without clearing it. Null nodes and null child lists end the descent.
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
    // Matches a substring within a single label, so text split over two labels is not found.
    bool shows(sg::SGNode* node, const std::string& text)
    {
        std::vector<std::string> texts;
        collectTexts(node, texts);
        for (const std::string& t : texts) {
            if (t.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    int familyZone = 0;
    int family = 0;
    int rival = 0;
};

TEST_F(CourtArcOfferTest, TheSettlementCodeOffersTheCourtMissionOnTheFamilysScreen)
{
    // The map with its own turn processing, whose story asks the factory.
    KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
    ASSERT_NE(map, nullptr);
    map->setHud(&hud);
    scene->addChild(map);
    ASSERT_NE(map->turnLink(), nullptr);
    map->turnLink()->processor().applyPostCode(5310, 0);

    // An acceptState of 1 is an offer still open; accepting turns it to 0. Tying the query to the
    // family's row also proves that the right contact got it.
    const int mission = sql("SELECT _id FROM GameMission WHERE missionType = 5310 AND acceptState = 1 AND contactId = " +
                            std::to_string(family) + ";");
    ASSERT_GT(mission, 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 5355;"), 1);
    // SetUp made only story ids 5001 and 5004, so this contact must come from the code.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 5302 AND contactId = 24;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + std::to_string(mission) + ";"), 3);
    // The code runs once: a second time asks for no second mission.
    map->turnLink()->processor().applyPostCode(5310, 0);
    // Counts missions of this type for any contact in any state, so a repeat given to someone else
    // would fail too.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE missionType = 5310;"), 1);

    auto* screen = CourtArcScreen::create();
    scene->addChild(screen, 20);
    auto* offers = dynamic_cast<KVZoneContactMissionOffer*>(openMissionOffers(screen, screen, family, map, nullptr));
    tick(0.1f);
    ASSERT_NE(offers, nullptr);
    // Row 0 is the header, so one offer makes two rows and stands at index 1.
    ASSERT_EQ(offers->getRowCount(), 2);
    EXPECT_TRUE(shows(offers->getTableView()->cellAtIndex(1U), "Delayed Settlement"));
    clickNode(offers->getTableView()->cellAtIndex(1U));
    tick(0.1f);
    // The touched row fills the detail through the maker registered in SetUp.
    EXPECT_TRUE(shows(offers->getDetailNode(), "Judge Helena Marsh"));
}

}  // namespace
