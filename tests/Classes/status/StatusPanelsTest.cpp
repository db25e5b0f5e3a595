#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/status/StatusScreenFixture.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GateNeighbours.h"
#include "extensions/SGScale9Sprite.h"
#include "menus/SGMenuItemSprite.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusMissionStepList.h"
#include "status/KVStatusQuestStepList.h"
#include "support/SGOwnRows.h"
#include "ui/KVLayer.h"

namespace {

// The screen a panel sits on: shows its notices, and as an offer screen
// grants or refuses the accept as told.
class PanelHost : public KVLayer {
public:
    static PanelHost* create()
    {
        auto* host = new PanelHost();
        host->init();
        host->autorelease();
        return host;
    }
    void screenHook(int code, int) override
    {
        hooks.push_back(code);
        if (grant) {
            grant();
        }
    }
    // The answers of the panel's own boxes are its, as the offer screen hands them on.
    void modalBoxClosed(int tag, int answer) override
    {
        if (panel != nullptr) {
            panel->modalBoxAnswered(tag, answer);
        }
    }
    std::vector<int> hooks;
    std::function<void()> grant;
    KVStatusMissionStepList* panel = nullptr;
};

// A host map's overlay side: what it was asked to show.
class RecordingOverlay : public KVMapOverlayDelegate {
public:
    void overlayDidClose() override { ++closed; }
    void showPoint(sg::SGPoint point, int) override { points.push_back(point); }
    void showQuadrant(int quadrantId) override { quadrants.push_back(quadrantId); }
    int closed = 0;
    std::vector<sg::SGPoint> points;
    std::vector<int> quadrants;
};

class StatusPanelsTest : public statustest::StatusScreenTest {
protected:
    void SetUp() override
    {
        StatusScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GamePathStep;");
        // The ship's quadrant leads to Near, Near to Far; Lost has no gate.
        const std::string q = std::to_string(quadrantId);
        exec("DELETE FROM map.MapQuadrant WHERE _id IN (3701, 3702, 3703);");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (3701, 'Near', 3701), (3702, 'Far', 3702), "
             "(3703, 'Lost', 3703);");
        exec("UPDATE map.MapGate SET active = 0;");
        exec("INSERT INTO map.MapGate (quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, active) VALUES (" + q +
             ", 2, 3701, 1, 1), (3701, 2, 3702, 1, 1);");
        // The stored route lengths the step list reads (quadrants on the way).
        exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id IN (3701, 3702) OR quadrant2_id IN (3701, 3702);");
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (3701, " + q +
             ", 2), (" + q + ", 3701, 2), (3702, 3701, 2), (3701, 3702, 2), (3702, " + q + ", 3), (" + q +
             ", 3702, 3);");
    }
    // The map with its own turn processing and a host screen over it.
    KVRegionMapScene* openMapAndHost()
    {
        KVRegionMapScene* map = openOwnMap();
        host = PanelHost::create();
        scene->addChild(host, 20);
        return map;
    }
    std::vector<std::pair<int, int>> pathRows()
    {
        std::vector<std::pair<int, int>> rows;
        CppSQLite3Query q =
            databases().save->getDb()->execQuery("SELECT quadrantId, worldId FROM GamePathStep ORDER BY _id;");
        for (; !q.eof(); q.nextRow()) {
            rows.emplace_back(q.getIntField(0), q.getIntField(1));
        }
        return rows;
    }
    // A mission of the contact-less kind with its segments and steps:
    // each step (segment index, knows, quadrant, world, payment, title).
    struct Step {
        int segment;
        int knows;
        int quadrant;
        int payment;
        std::string title;
    };
    int mission(int type, int acceptState, const std::vector<std::string>& segments, const std::vector<Step>& steps)
    {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, missionType, acceptState, "
             "gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank) VALUES (0, 3, 150, 900, " +
             std::to_string(type) + ", " + std::to_string(acceptState) + ", 0, 'Errand', 'A long errand.', 0, 0);");
        const int id = sql("SELECT MAX(_id) FROM GameMission;");
        std::vector<int> segmentIds;
        for (const std::string& title : segments) {
            exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle) "
                 "VALUES (" + std::to_string(id) + ", 0, 0, 1, '" + title + "');");
            segmentIds.push_back(sql("SELECT MAX(_id) FROM GameMissionSegment;"));
        }
        for (const Step& s : steps) {
            const int zone = zoneIn(s.quadrant);
            exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
                 "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
                 "characterKnows, stepTitle, stepDesc) VALUES (" + std::to_string(id) + ", " +
                 std::to_string(segmentIds[static_cast<size_t>(s.segment)]) + ", 0, 0, 3, 4, 1, " +
                 std::to_string(s.payment) + ", " + std::to_string(zone) + ", 0, -1, -1, " + std::to_string(s.knows) +
                 ", '" + s.title + "', '');");
        }
        return id;
    }
    // A zone on world 2 of the quadrant.
    int zoneIn(int quadrant)
    {
        const int region = quadrant == quadrantId ? 1 : quadrant;
        exec("INSERT OR IGNORE INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (" +
             std::to_string(region == 1 ? 9002 : 9100 + quadrant % 100) + ", " + std::to_string(region) +
             ", 2, 'World', 3);");
        const int planet = region == 1 ? 9002 : 9100 + quadrant % 100;
        exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId) VALUES ('Zone', " + std::to_string(planet) +
             ", 3, 3);");
        return sql("SELECT MAX(_id) FROM map.MapZone;");
    }
    static std::vector<sg::SGMenuItemSprite*> buttonsOf(sg::SGNode* panel, int userValue)
    {
        std::vector<sg::SGMenuItemSprite*> found;
        walk(panel, [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (value != nullptr && value->getValue() == userValue) {
                found.push_back(item);
            }
        });
        return found;
    }
    static bool showsText(sg::SGNode* node, const std::string& text)
    {
        bool found = false;
        walk(node, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            found = found || (label != nullptr && std::string(label->getString()).find(text) != std::string::npos);
        });
        return found;
    }

    PanelHost* host = nullptr;
};

// A plotted course: the route's rows, the quadrants counted, and a course
// that finds no way sets nothing and keeps the old one.
TEST_F(StatusPanelsTest, PlottingWritesTheRouteOrKeepsTheOldCourse)
{
    KVRegionMapScene* map = openMapAndHost();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int quadrant;
        int world;
        int expected;
        std::vector<std::pair<int, int>> rows;
    };
    const std::vector<Case> cases = {
        {"same quadrant", quadrantId, 2, 1, {{0, 2}}},
        {"one jump", 3701, 2, 2, {{3701, 0}, {0, 2}}},
        {"two jumps, no world", 3702, 0, 3, {{3701, 0}, {3702, 0}}},
        {"no route", 3703, 2, -1, {{3701, 0}, {3702, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statuscourse::plot(map, c.quadrant, c.world, false), c.expected);
        EXPECT_EQ(pathRows(), c.rows);
    }
}

// A course plotted over an older destination wins: the waypoint moves to
// the new route's world.
TEST_F(StatusPanelsTest, APlottedCourseReplacesAnOlderDestination)
{
    KVRegionMapScene* map = openMapAndHost();
    ASSERT_NE(map, nullptr);
    KVEGameShipModel* shipRow = map->getShipFigure()->getGameShip();
    shipRow->setDestTileX(5);
    shipRow->setDestTileY(5);
    ASSERT_EQ(statuscourse::plot(map, quadrantId, 2, false), 1);
    KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*databases().save, 1, 2);
    ASSERT_NE(world, nullptr);
    if (world->getId() != -1) {
        EXPECT_EQ(shipRow->getDestTileX(), world->getTileX());
        EXPECT_EQ(shipRow->getDestTileY(), world->getTileY());
    } else {
        EXPECT_NE(shipRow->getDestTileX(), 5);
    }
}

// The panel of a mission in two known segments and one not yet learned:
// numbered steps with their jumps, the placeholder, and each row's buttons
// plotting their own step, a later segment's included.
TEST_F(StatusPanelsTest, EachStepRowPlotsItsOwnStep)
{
    KVRegionMapScene* map = openMapAndHost();
    ASSERT_NE(map, nullptr);
    const int id = mission(120, 0, {"Collect", "Deliver", "Return"},
                           {{0, 2, quadrantId, 500, "Pick up"}, {1, 2, 3701, 0, "Drop off"}, {2, 0, 3702, 0, "Hidden"}});
    KVStatusMissionStepList* panel = KVStatusMissionStepList::create(id, map, nullptr, 600);
    ASSERT_NE(panel, nullptr);
    RecordingOverlay overlay;
    panel->setOverlayDelegate(&overlay);
    panel->setHostKind(statuscourse::kOverOtherHost);
    // Its rows run down from its top, which stands at the window's top as in
    // the list's detail view scrolled to its start.
    panel->setPosition(sg::SGPoint(0.0f, director->getWinSize().height));
    host->addChild(panel);
    EXPECT_TRUE(showsText(panel, "1.1. Pick up"));
    EXPECT_TRUE(showsText(panel, "2.1. Drop off"));
    EXPECT_TRUE(showsText(panel, "3. Unknown"));
    EXPECT_TRUE(showsText(panel, "3.1. There will be more to do"));
    EXPECT_FALSE(showsText(panel, "Hidden"));
    EXPECT_TRUE(showsText(panel, "Pays 500, no Hyperwarp jumps") || showsText(panel, ", no Hyperwarp jumps"));
    EXPECT_TRUE(showsText(panel, "Payment Deferred, 1 Hyperwarp jump to Near"));
    EXPECT_EQ(panel->getFirstActiveStepIndex(), 0);

    // The second row's Plot Course: the course to Near, one jump.
    std::vector<sg::SGMenuItemSprite*> second = buttonsOf(panel, 2);
    ASSERT_EQ(second.size(), 2u);
    ASSERT_TRUE(pressDrawn(second[0], "the second row's Plot Course"));
    EXPECT_EQ(pathRows(), (std::vector<std::pair<int, int>>{{3701, 0}, {0, 2}}));
    EXPECT_EQ(overlay.quadrants, std::vector<int>{3701});
    EXPECT_TRUE(showsText(host, "1 Jump Hyperwarp Course Plotted."));
    // The first row's: the ship's own quadrant.
    std::vector<sg::SGMenuItemSprite*> first = buttonsOf(panel, 1);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_TRUE(pressDrawn(first[0], "the first row's Plot Course"));
    EXPECT_EQ(pathRows(), (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_TRUE(showsText(host, "0 Jump Hyperwarp Course Plotted."));
}

// Accepting an offer from its panel: the screen is asked, and the waypoint
// to the first step follows only an accept it granted; the court's missions
// ask first and accept only on yes.
TEST_F(StatusPanelsTest, AcceptSetsTheWaypointFirstAndKeepsItOnARefusal)
{
    KVRegionMapScene* map = openMapAndHost();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int type;
        bool grant;
        bool waypoint;
        int answer;  // 0: no box expected
        int hooks;
        bool path;
    };
    const std::vector<Case> cases = {
        {"refused: the waypoint stays", 120, false, true, 0, 1, true},
        {"granted", 120, true, true, 0, 1, true},
        {"granted without waypoint", 120, true, false, 0, 1, false},
        {"court, no", 5110, true, true, 2, 0, false},
        {"court, yes", 5313, true, true, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GamePathStep;");
        const int id = mission(c.type, 1, {"Go"}, {{0, -2, 3701, 100, "Fly"}});
        host->hooks.clear();
        // The stand-in host accepts as the offer screen does: inside a step.
        host->grant = c.grant ? std::function<void()>([this, id] {
            sgtest::inCallersStep(*databases().save->getDb(), [&] {
                exec("UPDATE GameMission SET acceptState = 0 WHERE _id = " + std::to_string(id) + ";");
            });
        })
                              : std::function<void()>();
        KVStatusMissionStepList* panel = KVStatusMissionStepList::create(-id, map, host, 600);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getHostKind(), statuscourse::kOnOffers);
        host->addChild(panel);
        host->panel = panel;
        panel->setPosition(sg::SGPoint(60, 640));  // in the window, as its detail view shows it
        if (c.waypoint) {
            ASSERT_TRUE(sgtest::pressMatching(panel, "Accept and Set Waypoint",
                                              sgtest::itemWithWord("btn_text_waypoint_normal.png"), pressWay()));
        } else {
            ASSERT_TRUE(sgtest::pressMatching(panel, "Accept Mission Offer",
                                              sgtest::itemWithWord("btn_text_acceptblue_normal.png"), pressWay()));
        }
        if (c.answer != 0) {
            EXPECT_TRUE(host->hooks.empty()) << "the court asks first";
            EXPECT_TRUE(showsText(host, KVStatusMissionStepList::kCourtTitle));
            ASSERT_TRUE(sgtest::pressIcon(host, c.answer == 1 ? "btn_yes_normal.png" : "btn_no_normal.png", pressWay()));
        }
        EXPECT_EQ(static_cast<int>(host->hooks.size()), c.hooks);
        EXPECT_EQ(!pathRows().empty(), c.path);
        host->panel = nullptr;
        panel->removeFromParentAndCleanup(true);
    }
}

// Under every pair of course buttons of the mission and objective panels
// lies a bar as wide as the pair, not a band across the panel; the pending
// mission's pair takes a block 50 high, a step's and an objective's 70.
TEST_F(StatusPanelsTest, TheCourseButtonsStandOnABarOfTheirOwnWidth)
{
    exec("DELETE FROM data.QuestLog2 WHERE preState = 3712;");
    exec("INSERT INTO data.QuestLog2 (preState, storyTypeId, storyId, title, desc) VALUES (3712, 4, 3791, "
         "'Chart the Rim', 'Find it.');");
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (3712, -1);");
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, characterKnows) VALUES (1, 3791, 1);");
    KVRegionMapScene* map = openMapAndHost();
    ASSERT_NE(map, nullptr);
    const int pending = mission(120, 1, {"Go"}, {{0, 2, 3701, 100, "Fly"}});
    struct Case {
        const char* name;
        sg::SGNode* panel;
        size_t bars;
        std::vector<float> blocks;
    };
    for (const Case& c :
         {Case{"pending mission", KVStatusMissionStepList::create(pending, map, nullptr, 900), 2, {50.0f, 70.0f}},
          Case{"objective", KVStatusQuestStepList::create(3712, map, 900), 1, {70.0f}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.panel, nullptr);
        host->addChild(c.panel);
        std::vector<sg::SGNode*> bars;
        std::vector<float> blocks;
        walk(c.panel, [&bars, &blocks](sg::SGNode* n) {
            if (n->getTag() != 9972 || n->getParent() == nullptr) {
                return;
            }
            blocks.push_back(n->getParent()->getContentSize().height);
            for (unsigned i = 0; i < n->getParent()->getChildren()->count(); ++i) {
                auto* sibling = dynamic_cast<sg::extension::SGScale9Sprite*>(
                    n->getParent()->getChildren()->objectAtIndex(i));
                if (sibling != nullptr) {
                    bars.push_back(sibling);
                }
            }
        });
        ASSERT_EQ(bars.size(), c.bars);
        EXPECT_EQ(blocks, c.blocks);
        for (sg::SGNode* bar : bars) {
            EXPECT_EQ(bar->getContentSize().width, 456.0f);
            EXPECT_EQ(bar->getContentSize().height, 58.0f);
        }
    }
}

// The objective's deadline in words, and a quadrant objective plotted from
// the region map while the ship is in that quadrant.
TEST_F(StatusPanelsTest, ObjectiveDeadlinesAndAQuadrantTarget)
{
    struct Case {
        int deadline;
        int turn;
        const char* text;
    };
    for (const Case& c : {Case{-1, 200, "Unknown"}, Case{150, 200, "Very Soon"}, Case{200, 200, "no time"}}) {
        EXPECT_EQ(KVStatusQuestStepList::deadlineText(c.deadline, c.turn), c.text) << c.deadline;
    }
    exec("DELETE FROM data.QuestLog2 WHERE preState IN (3710, 3711, 3713);");
    exec("INSERT INTO data.QuestLog2 (preState, storyTypeId, storyId, title, desc) VALUES (3710, 4, 3790, "
         "'Chart the Reach', 'Find it.'), (3711, 0, 0, 'Think', 'Ponder.'), (3713, 4, 3799, 'Chart the Void', "
         "'Nowhere yet.');");
    exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (3710, -1), (3711, 150), (3713, -1);");
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, characterKnows) VALUES (1, 3790, 1);");
    KVRegionMapScene* map = openMapAndHost();
    ASSERT_NE(map, nullptr);
    KVStatusQuestStepList* panel = KVStatusQuestStepList::create(3710, map, 600);
    ASSERT_NE(panel, nullptr);
    host->addChild(panel);
    panel->setPosition(sg::SGPoint(60, 640));  // in the window, as its detail view shows it
    EXPECT_TRUE(showsText(panel, "Chart the Reach"));
    EXPECT_TRUE(showsText(panel, "Quadrant:"));
    EXPECT_TRUE(showsText(panel, "Unknown"));
    ASSERT_NE(findByTag(panel, KVStatusQuestStepList::kButtonBarTag), nullptr);
    panel->setHostKind(statuscourse::kOverRegionMap);
    ASSERT_TRUE(
        sgtest::pressMatching(panel, "Plot Course", sgtest::itemWithWord("btn_text_waypoint_normal.png"), pressWay()));
    EXPECT_TRUE(showsText(host, "Already in the affected Quadrant"));

    KVStatusQuestStepList* idle = KVStatusQuestStepList::create(3711, map, 600);
    ASSERT_NE(idle, nullptr);
    host->addChild(idle);
    EXPECT_TRUE(showsText(idle, "Very Soon"));
    EXPECT_FALSE(showsText(idle, "Quadrant:"));
    EXPECT_EQ(findByTag(idle, KVStatusQuestStepList::kButtonBarTag), nullptr);

    // A quadrant no rumour names yet: the buttons stand and do nothing.
    exec("DELETE FROM GamePathStep;");
    KVStatusQuestStepList* lost = KVStatusQuestStepList::create(3713, map, 600);
    ASSERT_NE(lost, nullptr);
    host->addChild(lost);
    lost->setPosition(sg::SGPoint(60, 640));  // in the window, as its detail view shows it
    ASSERT_NE(findByTag(lost, KVStatusQuestStepList::kButtonBarTag), nullptr);
    lost->setHostKind(statuscourse::kOverRegionMap);
    ASSERT_TRUE(
        sgtest::pressMatching(lost, "Plot Course", sgtest::itemWithWord("btn_text_waypoint_normal.png"), pressWay()));
    ASSERT_TRUE(sgtest::pressMatching(lost, "Plot and Navigate", sgtest::itemWithWord("btn_text_navigate_normal.png"),
                                    pressWay()));
    EXPECT_TRUE(pathRows().empty());
    EXPECT_EQ(director->getRunningScene(), scene) << "no way home is taken";
}

}  // namespace
