/*
 * Checks that Page Up and Page Down reach both the region map and a list opened over it. The
 * fixture empties the save's tables and offers one filler for each kind of list, and the single
 * test runs a table of four cases through the same steps. Each case fills its rows, opens the map
 * with its HUD, presses a hex button, then compares the map's scale and the first row's world
 * position before and after each key. Rows must exist before the list opens, and the scene is
 * cleared between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/status/StatusListFixture.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapHud.h"
#include "platform/SGKeyMap.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusRankList.h"
#include "status/KVStatusRumorList.h"
#include "support/SGPressRow.h"

namespace statuslisttest {

// The lists the map's hex menu opens over it, each with more rows than its
// table shows at once.
class StatusListsTest : public statustest::StatusListTest {
protected:
    // Missions, contacts and rumors get this many rows; the faction rows number as many as the
    // map's factions.
    static constexpr int kRows = 14;

    void SetUp() override
    {
        StatusListTest::SetUp();
        // A skip raised in the base SetUp only returns from that call, so it has to be tested
        // again before the save is touched.
        if (IsSkipped()) {
            return;
        }
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM QuestState; DELETE FROM "
             "GameContactTrait; DELETE FROM GameContactLink; DELETE FROM GameContact; DELETE FROM CharacterRank; "
             "DELETE FROM GameConflict; DELETE FROM RumorZone; DELETE FROM RumorPlanet; DELETE FROM "
             "RumorQuadrant;");
        exec("DELETE FROM GameState WHERE stateType IN (18, 23, 35, 36, 37, 38, 39, 40, 42, 43, 47, 48, 49, 62, 63, "
             "71, 72, 73);");
        // Needs the quadrant the base SetUp prepared. The missions, contacts and rumors below are
        // all placed in this one zone.
        home = zoneIn(quadrantId);
    }
    void missions()
    {
        for (int i = 0; i < kRows; ++i) {
            exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
                 "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
                 "requiresPrisoner, requiresPackage) VALUES (0, 3, 150, 300, " +
                 std::to_string(home) + ", 10, 1, 0, 'Mission " + std::to_string(i) + "', '', 0, 0, 0, 0, 0);");
            // MAX(_id) ties the step to the mission inserted just above, so the two statements
            // must stay in this order within the loop.
            exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
                 "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
                 "characterKnows, stepTitle, stepDesc) SELECT MAX(_id), 0, 0, 0, 3, 4, 1, 100, " +
                 std::to_string(home) + ", 0, -1, -1, 2, 'Step', '' FROM GameMission;");
        }
    }
    void contacts()
    {
        for (int i = 0; i < kRows; ++i) {
            // All the contacts share the lowest id of data.Contact and differ only in their
            // display name. The aggregate makes the SELECT yield exactly one row per pass.
            exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
                 "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
                 "missionGoalId, missionGoalType, storyContactId, isStarred, contactUsedTurnAlt) SELECT MIN(_id), "
                 "100, 3, 1, 'Contact " +
                 std::to_string(i) + "', 10, 10, " + std::to_string(home) +
                 ", 0, 1, 0, 0, 0, 0, 0, 0, 0 FROM data.Contact;");
        }
    }
    void rumors()
    {
        for (int i = 0; i < kRows; ++i) {
            // The type cycles through 1 to 4 and the start turn rises by one: i = 5 gives type 2
            // and turn 15.
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, "
                 "characterIgnored, altId, altCount, gameContactId) VALUES (" +
                 std::to_string(home) + ", " + std::to_string(1 + i % 4) + ", " + std::to_string(10 + i) +
                 ", 9999, 1, 0, 0, 0, 0);");
        }
    }
    void factions()
    {
        exec("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) SELECT _id, 5, 0, 0, 0, 0 FROM "
             "map.MapFaction;");
    }
    // The first row the table draws.
    static sg::SGNode* firstRowText(sg::extension::SGTableView* table)
    {
        return sgtest::findNode(table, [](sg::SGNode* n) { return sgtest::isRowText(n, 0); });
    }
    int home = 0;
};

// Page Up and Page Down zoom the map whatever lies over it. A list over the
// map that pages with them moves its rows too while the pointer rests on
// them; the missions list answers only its own key and keeps its rows still.
TEST_F(StatusListsTest, PageKeysZoomTheMapUnderAListAndPageTheListsThatPage)
{
    struct Case {
        const char* name;
        int hexButton;
        // Called before the map and the list are opened, so the list finds its rows when it is
        // built.
        std::function<void()> rows;
        std::function<bool(sg::SGNode*)> isList;
        // Whether the rows are expected to move with the page keys; the map's zoom is expected
        // either way.
        bool pages;
    };
    const Case cases[] = {
        {"Current Missions", 0, [this] { missions(); },
         [](sg::SGNode* n) { return dynamic_cast<KVStatusMissionList*>(n) != nullptr; }, false},
        {"Faction Politics", 1, [this] { factions(); },
         [](sg::SGNode* n) { return dynamic_cast<KVStatusRankList*>(n) != nullptr; }, true},
        {"Era and Known Rumors", 2, [this] { rumors(); },
         [](sg::SGNode* n) { return dynamic_cast<KVStatusRumorList*>(n) != nullptr; }, true},
        {"Known Contacts", 3, [this] { contacts(); },
         [](sg::SGNode* n) { return dynamic_cast<KVStatusContactList*>(n) != nullptr; }, true},
    };
    statuslists::registerListMaker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildrenWithCleanup(true);
        c.rows();
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
        ASSERT_NE(mapHud, nullptr);
        map->setMapHud(mapHud);
        map->setHud(mapHud);
        // The map is past its arrival banner, after which the HUD shows.
        mapHud->showHud();
        ASSERT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(c.hexButton), c.name));
        KVLayerHalfTable* list = nullptr;
        // Waits up to 20 ticks of 0.1, two seconds of game time, for the list. A search that finds
        // nothing casts to null and the loop goes on.
        for (int i = 0; i < 20 && list == nullptr; ++i) {
            tick(0.1f);
            list = dynamic_cast<KVLayerHalfTable*>(sgtest::findNode(mapHud, c.isList));
        }
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(mapHud->isOverlayOpen());
        sg::extension::SGTableView* table = list->getTableView();
        // The spare 200 points leave room for a whole page step of 100; a shorter table could stop
        // early and fail the exact comparison below.
        ASSERT_GT(table->getContainer()->getContentSize().height, table->getViewSize().height + 200.0f)
            << "more rows than the table shows";
        sg::SGNode* first = firstRowText(table);
        ASSERT_NE(first, nullptr);
        restOnNode(first);
        tick(0.2f);
        map->minimumScale = 0.2f;
        // A known starting scale for the figures below: Page Down takes off 0.06, giving 0.44, and
        // Page Up then adds 0.10, giving 0.54. The two steps differ, so the pair does not return
        // to 0.5.
        map->setScale(0.5f);

        const sg::SGPoint top = first->convertToWorldSpace(sg::SGPoint(0, 0));
        ASSERT_TRUE(strikeKey(sg::kSGKeyNext));
        tick(0.1f);
        EXPECT_NEAR(map->getScale(), 0.44f, 1e-5f) << "Page Down zooms the map out under the list";
        const sg::SGPoint paged = first->convertToWorldSpace(sg::SGPoint(0, 0));
        if (c.pages) {
            // World y grows upwards, so rows scrolled towards later entries gain height.
            EXPECT_FLOAT_EQ(paged.y, top.y + 100.0f) << "the rows move up a page step";
        } else {
            EXPECT_FLOAT_EQ(paged.y, top.y) << "the rows stay where they are";
        }
        ASSERT_TRUE(strikeKey(sg::kSGKeyPrior));
        tick(0.1f);
        EXPECT_NEAR(map->getScale(), 0.54f, 1e-5f) << "Page Up zooms the map in under the list";
        EXPECT_FLOAT_EQ(first->convertToWorldSpace(sg::SGPoint(0, 0)).y, top.y) << "and the rows are back";
        EXPECT_TRUE(mapHud->isOverlayOpen()) << "the list stays open";
        moveOn();
        list->close();
        tick(0.1f);
    }
}

}  // namespace statuslisttest
