/*
 * Runs the rumour list against rumours and game states written straight into the save and map
 * tables, then checks what it draws, how it orders rows and what course it writes. A test fills
 * the tables with the fixture's helpers, opens the map, lays a list over a recording host and
 * reads back rows, cells, the detail panel or the stored path. In the looping tests one map serves
 * every case while the list is made anew, so a case writes its rows before opening the list and
 * closes it, with a tick, before the next one starts. Sort, filter, era and turn live in the save
 * and outlast a list, so the loops set or clear them by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/status/StatusListFixture.h"
#include "base/SGInteger.h"
#include "extensions/SGTableView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItemSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusListRow.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusRumorList.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRumorTexts.h"
#include "ui/CCGDropdownWidget.h"
#include "support/SGMenuItemHoverWalk.h"
#include "ui/KV2HoverLayer.h"

namespace rumorlisttest {

using RecordingOverlay = statustest::RecordingListHost;

// Adds rumour writers and list readers to the status list fixture. The writers mark each rumour as
// known and not ignored and end it at turn 9999, far past the start turns used here, so a test
// varies just the place, the type and the start turn.
class StatusRumorListTest : public statustest::StatusListTest {
protected:
    // Key code that the hex button test binds to command 6005 and then types, both to close the
    // list and to open it again.
    static constexpr int kRumorsKey = 82;
    // A planet of region 3799, which has no quadrant.
    static constexpr int kStrayPlanet = 8799;

    // The base goes first because the statements below need the databases it opens. A skip raised
    // in the base only returns from the base's own SetUp, so it has to be asked for here before
    // any SQL runs.
    void SetUp() override
    {
        StatusListTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // State 23 is the era, 38 the kept sort and 71 the local filter. A row left from the
        // starting save would add an era entry or change the order and the filter a test begins
        // with.
        exec("DELETE FROM GameState WHERE stateType IN (23, 35, 38, 71, 6018, 10003, 10004, 10007);");
        // Deleted first so that the insert cannot meet a row with the same id. The id follows the
        // planets used below, region plus 5000: region 3799 gives planet 8799.
        exec("DELETE FROM map.MapPlanet WHERE _id = 8799;");
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (8799, 3799, 2, 'Stray', 3);");
    }
    // Inserts and never replaces, so a test that changes era deletes the state 23 row first;
    // otherwise two eras would stand side by side.
    void setEra(int era) { exec("INSERT INTO GameState (stateType, stateStatus) VALUES (23, " + std::to_string(era) + ");"); }
    // Renames a zone the quadrant already has and returns its id. The name goes into the SQL as it
    // is, so it must not contain a single quote.
    int namedZone(int quadrant, const std::string& name)
    {
        const int zone = zoneIn(quadrant);
        exec("UPDATE map.MapZone SET name = '" + name + "' WHERE _id = " + std::to_string(zone) + ";");
        return zone;
    }
    // Makes a new zone on the planet, for places zoneIn cannot reach because there is no quadrant
    // to ask for. The id is read back as the highest in the table, which holds as long as no other
    // zone is inserted in between.
    int zoneOnPlanet(int planet, const std::string& name)
    {
        exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId, militaryRating, econRating) VALUES ('" +
             name + "', " + std::to_string(planet) + ", 3, 3, 2, 2);");
        return sql("SELECT MAX(_id) FROM map.MapZone;");
    }
    // The turn is stored as turnStarted, which the sort by time orders by.
    void zoneRumor(int zone, int type, int turn)
    {
        exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, "
             "characterIgnored, altId, altCount, gameContactId) VALUES (" +
             std::to_string(zone) + ", " + std::to_string(type) + ", " + std::to_string(turn) + ", 9999, 1, 0, 0, 0, 0);");
    }
    // Takes the _id of a MapPlanet row, such as 9002 or kFar + 5000, not the worldId that a course
    // step holds.
    void planetRumor(int planet, int type, int turn)
    {
        exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows, "
             "characterIgnored, gameContactId) VALUES (" +
             std::to_string(planet) + ", " + std::to_string(type) + ", " + std::to_string(turn) + ", 9999, 1, 0, 0);");
    }
    // Takes a region id. Region 1 is the ship's own quadrant, which the plotting test relies on
    // for its notice about already being there.
    void quadrantRumor(int region, int type, int turn)
    {
        exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
             "characterIgnored, gameContactId) VALUES (" +
             std::to_string(region) + ", " + std::to_string(type) + ", " + std::to_string(turn) + ", 9999, 1, 0, 0);");
    }
    // The host's kind goes into the list and its address goes to layOver, so the host is declared
    // before the list and must still exist when the list is closed.
    KVStatusRumorList* openList(KVRegionMapScene* map, RecordingOverlay& host)
    {
        return layOver(KVStatusRumorList::create(host.kind, map), &host);
    }
    // The cast is unchecked and so is the index: callers stay below the row count.
    static KVStatusListRow* rowOf(KVStatusRumorList* list, int index)
    {
        return static_cast<KVStatusListRow*>(list->getRows()->objectAtIndex(static_cast<unsigned>(index)));
    }
    // Reads the titles from the list's rows, not from drawn cells, so the order can be compared
    // even for rows scrolled out of view.
    static std::vector<std::string> names(KVStatusRumorList* list)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < list->getRows()->count(); ++i) {
            out.push_back(rowOf(list, static_cast<int>(i))->title);
        }
        return out;
    }
    // A missing label gives "(none)", which keeps it apart from a label that is there but empty.
    // Rows with an unknown distance expect the empty text, so the label itself must exist.
    static std::string cellText(sg::SGNode* cell, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    }
    // The table holds cells only for rows in view and answers null for the others. For those the
    // list is asked to fill a cell directly, as the table would on scrolling, so every row can be
    // checked.
    static sg::extension::SGTableViewCell* cellOf(KVStatusRumorList* list, int index)
    {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        return cell != nullptr ? cell : list->tableCellAtIndex(list->getTableView(), static_cast<unsigned>(index));
    }
    // The button of the shown detail that carries the action.
    static sg::SGMenuItemSprite* travelButton(KVStatusRumorList* list, int code)
    {
        // The first match wins, and null means the panel has no such button. The menu's tag is
        // checked as well as the code, because another item in the panel could carry the same
        // number. Code 1 plots a course, code 4 plots and sets off.
        sg::SGMenuItemSprite* found = nullptr;
        walk(list->getPanelLayer(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (found == nullptr && value != nullptr && value->getValue() == code && n->getParent() != nullptr &&
                n->getParent()->getTag() == KVLayerHalfTable::kTravelMenuTag) {
                found = item;
            }
        });
        return found;
    }
};

// Each row tells its scope, its distance (tiles in the ship's quadrant,
// jumps elsewhere, nothing where the place or the way is unknown) and its
// icon; a refilled cell shows what a new one shows, type 9 included.
TEST_F(StatusRumorListTest, RowsShowScopeDistanceAndIcon)
{
    setEra(1);
    zoneRumor(namedZone(quadrantId, "Alpha"), 1, 10);
    zoneRumor(namedZone(kNear, "Beta"), 2, 20);
    // Gamma and Delta both end with an empty distance, for different reasons: Gamma's quadrant
    // exists but no way leads there, while Delta's world belongs to a region without a quadrant.
    zoneRumor(namedZone(kLost, "Gamma"), 3, 30);
    zoneRumor(zoneOnPlanet(kStrayPlanet, "Delta"), 4, 40);
    planetRumor(kFar + 5000, 3, 50);
    planetRumor(9002, 1, 55);
    quadrantRumor(1, 7, 60);
    // Types 7 and 9 are expected with the era icon although they are quadrant rumours; type 2 on
    // the next line keeps the plain rumour icon.
    quadrantRumor(kNear, 9, 70);
    quadrantRumor(kLost, 2, 80);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // What a row should show, looked up by its scope text. The ten scopes differ, so the same
    // table serves whatever order the rows stand in.
    struct Row {
        std::string name;
        const char* distance;
        const char* icon;
    };
    // By scope: world 2 lies 16.4 tiles from the ship.
    const std::map<std::string, Row> expected = {
        {"Galaxy Wide", {"Second Founding", "", "icon_era.png"}},
        {"At Landing Zone Alpha", {"Shortage", "16 AU", "icon_rumor.png"}},
        {"At Landing Zone Beta", {"Surplus", "1 Jump", "icon_rumor.png"}},
        {"At Landing Zone Gamma", {"Embargo", "", "icon_rumor.png"}},
        {"At Landing Zone Delta", {"Tariffs", "", "icon_rumor.png"}},
        {"At System Far World", {"Pirates", "2 Jumps", "icon_rumor.png"}},
        {"At System World 2", {"Trade Blockade", "16 AU", "icon_rumor.png"}},
        {"In Quadrant Test Reach", {quadrantRumorName(7), "", "icon_era.png"}},
        {"In Quadrant Near", {quadrantRumorName(9), "1 Jump", "icon_era.png"}},
        {"In Quadrant Lost", {"Heavy Patrols", "", "icon_rumor.png"}},
    };
    // The map is already open here, so the scope "In Quadrant Test Reach" appears only if the list
    // takes the name from the database and not from what the map loaded.
    exec("UPDATE map.MapQuadrant SET name = 'Test Reach' WHERE _id = " + std::to_string(quadrantId) + ";");
    RecordingOverlay host(1);
    KVStatusRumorList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // An ASSERT inside the lambda returns from the lambda alone. The count is checked before the
    // loop and the lookup before its result is used, so a stray row ends the check instead of
    // dereferencing the end iterator.
    auto check = [&](const char* when) {
        ASSERT_EQ(list->getRowCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < list->getRowCount(); ++i) {
            KVStatusListRow* row = rowOf(list, i);
            SCOPED_TRACE(std::string(when) + ": " + row->scope);
            auto found = expected.find(row->scope);
            ASSERT_NE(found, expected.end());
            sg::extension::SGTableViewCell* cell = cellOf(list, i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cellText(cell, KVStatusRumorList::kNameTag), found->second.name);
            EXPECT_EQ(cellText(cell, KVStatusRumorList::kScopeTag), row->scope);
            EXPECT_EQ(cellText(cell, KVStatusRumorList::kDistanceTag), found->second.distance);
            EXPECT_EQ(frameOf(static_cast<sg::SGSprite*>(cell->getChildByTag(KVStatusRumorList::kIconTag)),
                              {"icon_era.png", "icon_rumor.png"}),
                      found->second.icon);
            // Only the selected row may show its highlight. A reused cell that last served the
            // selected row has to have it switched off again.
            EXPECT_EQ(cell->getChildByTag(KVStatusRumorList::kHighlightTag)->isVisible(), i == list->getSelectedIndex());
        }
    };
    check("new cells");
    // Other orders refill the same cells from the table's free queue.
    for (int sort : {KVStatusRumorList::kSortByName, KVStatusRumorList::kSortByTime, KVStatusRumorList::kSortByDistance}) {
        ASSERT_TRUE(pickSort(list, sort));
        check("recycled cells");
    }
}

// The four sorts and the local filter, kept on reopening; the era entry
// stays with any filter.
TEST_F(StatusRumorListTest, SortsAndTheLocalFilterAreKeptOnReopening)
{
    setEra(1);
    // The rumours are chosen so that the sorts disagree. Surplus and Pirates both start at turn
    // 150, which forces the tie rule of the sort by time, and the places lie zero, one and two
    // jumps away for the sort by distance.
    zoneRumor(namedZone(quadrantId, "Alpha"), 2, 150);
    zoneRumor(namedZone(kNear, "Beta"), 4, 120);
    planetRumor(kFar + 5000, 3, 150);
    quadrantRumor(1, 1, 90);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int sort;
        bool local;
        std::vector<std::string> rows;
    };
    // By time the start turns run 90, 120, 150, 150, and of the last two Pirates (type 3) goes
    // before Surplus (type 2). The era leads by type, time and distance, but by name it takes its
    // alphabetical place, third.
    const std::vector<Case> cases = {
        {"by type, the era first", 1, false, {"Second Founding", "Pirate Fleet", "Surplus", "Pirates", "Tariffs"}},
        {"by name, a space before a letter", 2, false,
         {"Pirate Fleet", "Pirates", "Second Founding", "Surplus", "Tariffs"}},
        {"by time, equal turns the higher type first", 4, false,
         {"Second Founding", "Pirate Fleet", "Tariffs", "Pirates", "Surplus"}},
        {"by distance", 5, false, {"Second Founding", "Pirate Fleet", "Surplus", "Tariffs", "Pirates"}},
        {"local only", 5, true, {"Second Founding", "Pirate Fleet", "Surplus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOverlay host(2);
        KVStatusRumorList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        // Filter choice 2 keeps the ship's own quadrant, choice 1 shows everything. Tariffs and
        // Pirates, one and two jumps away, drop out.
        if (c.local) {
            ASSERT_TRUE(pickFilter(list, 2));
        }
        ASSERT_TRUE(pickSort(list, c.sort));
        EXPECT_EQ(names(list), c.rows);
        list->close();
        tick(0.1f);
        // A new list object with nothing picked on it, so its order and filter can come only from
        // what the first one saved.
        KVStatusRumorList* again = openList(map, host);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(names(again), c.rows) << "the sort and filter come back";
        // The filter is kept as the presence of a state 71 row: one while the filter is local,
        // none otherwise. It is counted before the filter is lifted below.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 71;"), c.local ? 1 : 0);
        // Lifts the filter for the next case, which would otherwise start with local rows only.
        // The sort needs no reset, since each case picks its own.
        ASSERT_TRUE(pickFilter(again, 1));
        again->close();
        tick(0.1f);
    }
    // State 38 holds the sort code itself, here 5 from the last case.
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 38;"), 5);

    // No era and no rumour: the empty text.
    exec("DELETE FROM GameState WHERE stateType = 23; DELETE FROM RumorZone; DELETE FROM RumorPlanet; "
         "DELETE FROM RumorQuadrant;");
    // The last case lifted the filter, so this list is empty for want of entries and not because
    // something is hidden.
    RecordingOverlay host(4);
    KVStatusRumorList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRowCount(), 0);
    EXPECT_TRUE(showsText(list, KVStatusRumorList::kEmptyText));
}

// "Plot Course" for each kind of place, near and far, from each kind of
// host: the notice, the course written, the host's map pointed; a place
// without a way or without a quadrant sets nothing and says so.
TEST_F(StatusRumorListTest, PlottingACourseToEachKindOfPlace)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int alpha = namedZone(quadrantId, "Alpha");
    const int beta = namedZone(kNear, "Beta");
    const int gamma = namedZone(kLost, "Gamma");
    const int delta = zoneOnPlanet(kStrayPlanet, "Delta");
    // A marker step no route here would produce. It is written before each case, so finding it
    // alone afterwards shows that the course was left untouched.
    const std::vector<std::pair<int, int>> unchanged = {{7, 7}};
    // The rumour is a callback because the tables are cleared at the start of each case, so it can
    // be written only after that. A path step is a quadrant and a world with one of them 0:
    // {kNear, 0} jumps to a quadrant, {0, 2} goes to world 2 inside it. The quadrants are those
    // the host was told to point at, expected only from host kind 2 and only when there is a way.
    struct Case {
        const char* name;
        std::function<void()> rumor;
        int host;
        std::string notice;
        std::vector<std::pair<int, int>> path;  // empty: not checked
        std::vector<int> quadrants;
    };
    const std::vector<Case> cases = {
        {"a zone in the ship's quadrant", [&] { zoneRumor(alpha, 1, 1); }, 1,
         "Plotted route within quadrant to affected zone.", {{0, 2}}, {}},
        {"a zone one jump away, over the galactic map", [&] { zoneRumor(beta, 1, 1); }, 2,
         "Plotted route to affected zone 1 jump away", {{kNear, 0}, {0, 2}}, {kNear}},
        {"a zone without a way", [&] { zoneRumor(gamma, 1, 1); }, 4, statuscourse::kNoRoute, unchanged, {}},
        {"a zone whose world has no quadrant", [&] { zoneRumor(delta, 1, 1); }, 1, KVStatusRumorList::kNoPlace,
         unchanged, {}},
        {"a system in the ship's quadrant", [&] { planetRumor(9002, 1, 1); }, 4,
         "Plotted route within quadrant to affected system", {{0, 2}}, {}},
        {"a system one jump away", [&] { planetRumor(kNear + 5000, 1, 1); }, 1,
         "Plotted route to affected system 1 jump away", {{kNear, 0}, {0, 2}}, {}},
        {"a system without a way", [&] { planetRumor(kLost + 5000, 1, 1); }, 2, statuscourse::kNoRoute, unchanged,
         {}},
        {"the ship's own quadrant", [&] { quadrantRumor(1, 1, 1); }, 1, "Already in effected quadrant", {}, {}},
        {"a quadrant two jumps away, over the galactic map", [&] { quadrantRumor(kFar, 1, 1); }, 2,
         "Plotted route to quadrant 2 jumps away", {{kNear, 0}, {kFar, 0}}, {kFar}},
        {"a quadrant without a way", [&] { quadrantRumor(kLost, 1, 1); }, 4, statuscourse::kNoRoute, unchanged, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM RumorZone; DELETE FROM RumorPlanet; DELETE FROM RumorQuadrant;");
        exec("DELETE FROM GamePathStep; INSERT INTO GamePathStep (quadrantId, worldId) VALUES (7, 7);");
        c.rumor();
        RecordingOverlay host(c.host);
        KVStatusRumorList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        // The era state was cleared in SetUp and each case writes one rumour, so row 0 is that
        // rumour and its detail, with the route buttons, is already shown.
        ASSERT_EQ(list->getSelectedIndex(), 0);
        ASSERT_TRUE(takeAction(list, 1));
        EXPECT_TRUE(showsText(list, c.notice));
        if (!c.path.empty()) {
            EXPECT_EQ(pathRows(), c.path);
        }
        EXPECT_EQ(host.quadrants, c.quadrants);
        // Plotting alone writes the course; the ship must stay where it is until it is told to
        // navigate.
        EXPECT_FALSE(map->getShipFigure()->isMoving());
        EXPECT_NE(list->getParent(), nullptr) << "plotting keeps the list open";

        // Navigating to a place without a way stays where it is, too.
        if (c.notice == statuscourse::kNoRoute || c.notice == KVStatusRumorList::kNoPlace) {
            // Navigating from a place that cannot be reached must do nothing at all: no movement,
            // no closing of the list, and the marker step still in the save.
            ASSERT_TRUE(takeAction(list, 4));
            EXPECT_FALSE(map->getShipFigure()->isMoving());
            EXPECT_NE(list->getParent(), nullptr);
            EXPECT_EQ(pathRows(), unchanged);
        }
        list->close();
        tick(0.1f);
    }
}

// "Era and Known Rumors" on the map opens the list; its key closes it; the
// player touches a zone rumour one jump away and presses the detail's
// "Plot and Navigate Now": the ship sets off and the list is gone.
TEST_F(StatusRumorListTest, HexButtonOpensTheListAndNavigateNowSetsOff)
{
    setEra(2);
    quadrantRumor(1, 1, 5);
    zoneRumor(namedZone(kNear, "Beta"), 1, 10);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(mapHud, nullptr);
    map->setMapHud(mapHud);
    map->setHud(mapHud);
    // The map is past its arrival banner, after which the HUD shows.
    mapHud->showHud();
    statuslists::registerListMaker();
    // The binding makes one key serve both ways: typed while the list stands it closes it, typed
    // again it opens it.
    map->keyBindings[kRumorsKey] = 6005;
    // The scene is searched afresh after each step, because a pointer to a list that has been
    // closed may no longer be valid.
    auto findList = [&]() {
        KVStatusRumorList* found = nullptr;
        walk(scene, [&](sg::SGNode* n) { found = found != nullptr ? found : dynamic_cast<KVStatusRumorList*>(n); });
        return found;
    };
    ASSERT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(2), "the rumours hex button"));
    KVStatusRumorList* list = findList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getHostKind(), 1);
    EXPECT_TRUE(mapHud->isOverlayOpen());
    typeKey(kRumorsKey);
    tick(0.1f);
    EXPECT_EQ(findList(), nullptr);
    EXPECT_FALSE(mapHud->isOverlayOpen());

    typeKey(kRumorsKey);
    tick(0.1f);
    list = findList();
    ASSERT_NE(list, nullptr);
    // Equal types go by their order of reading: the zone's before the quadrant's.
    ASSERT_EQ(names(list), (std::vector<std::string>{"Early Coalition Era", "Shortage", "Pirate Fleet"}));
    // Row 0, the era, is selected on opening, so its detail can be read before any row is touched.
    EXPECT_EQ(travelButton(list, 4), nullptr) << "the era entry has no route buttons";
    EXPECT_TRUE(showsText(list->getPanelLayer(), "Early Coalition Era (Galaxy Wide)"));

    // Going back and forth between rows leaves no hover of an earlier panel.
    touchRow(list, 2);
    // Both counts are taken with row 2 shown, so they compare the same panel before and after a
    // detour over row 1. Hovers left behind by a replaced panel would make the second count
    // larger.
    const unsigned hovers = list->getHoverLayer()->getHovers()->count();
    touchRow(list, 1);
    touchRow(list, 2);
    EXPECT_EQ(list->getHoverLayer()->getHovers()->count(), hovers);

    touchRow(list, 1);
    EXPECT_TRUE(showsText(list->getPanelLayer(), "Shortage at Beta"));
    EXPECT_TRUE(showsText(list->getPanelLayer(), "Urban Zone in Far World system within Near quadrant"));
    // Resting on either route button opens its box.
    const sgtest::MenuItemHoverWalk walk = sgtest::restOnEveryHoveredButton(list->getHoverLayer(), [this] { frame(); });
    EXPECT_EQ(walk.rested, (std::vector<std::string>{"Plot Course", "Plot and Navigate Now"}));
    EXPECT_EQ(walk.unopened, std::vector<std::string>{});
    sg::SGMenuItemSprite* go = travelButton(list, 4);
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(pressDrawn(go, "Plot and Navigate Now"));
    tick(0.1f);
    // Unlike plotting, navigating moves the ship and also takes down the list and the HUD's
    // overlay state, while the course written is the same two steps: the jump to Near, then world
    // 2.
    EXPECT_TRUE(map->getShipFigure()->isMoving());
    EXPECT_EQ(findList(), nullptr);
    EXPECT_FALSE(mapHud->isOverlayOpen());
    EXPECT_EQ(pathRows(), (std::vector<std::pair<int, int>>{{kNear, 0}, {0, 2}}));
}

// The era entry's panel: its headline and the paragraph the story and the
// date choose.
TEST_F(StatusRumorListTest, TheEraEntryTellsItsStory)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // States are pairs of stateType and stateStatus added beside the era. The paragraph is a
    // fragment of the expected text, and an empty one means that only the headline is checked.
    struct Case {
        int era;
        std::vector<std::pair<int, int>> states;
        int turn;
        const char* headline;
        const char* paragraph;
    };
    // Era 1 changes its paragraph with state 6018 and era 12 with three states together. Era 9
    // goes by the turn: 47319 still reads as the 3rd century, 47320 as the 4th. Era 6 has no name
    // but still gets a row, headed UNKNOWN.
    const std::vector<Case> cases = {
        {1, {{6018, 0}}, 200, "Second Founding (Galaxy Wide)", "Arbiter Tamsyrel has overturned"},
        {1, {{6018, 1}}, 200, "Second Founding (Galaxy Wide)", "we stood beside"},
        {9, {}, 47319, "3rd Century (Galaxy Wide)", "The 3rd century since"},
        {9, {}, 47320, "4th Century (Galaxy Wide)", "The 4th century since"},
        {12, {{10007, 1}, {10003, 5}, {10004, 4}}, 200, "Coalition Dissension (Galaxy Wide)", "has stepped down"},
        {12, {}, 200, "Coalition Dissension (Galaxy Wide)", "calls for her resignation"},
        {6, {}, 200, "UNKNOWN (Galaxy Wide)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        // The states of the case before would otherwise pick this case's paragraph, and its era
        // row would stand beside the new one.
        exec("DELETE FROM GameState WHERE stateType IN (23, 6018, 10003, 10004, 10007);");
        setEra(c.era);
        for (auto [type, status] : c.states) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(type) + ", " +
                 std::to_string(status) + ");");
        }
        setTurn(c.turn);
        // The map was opened before the loop and keeps its own game data, so the turn is set there
        // as well as through setTurn.
        map->getGameData()->setTurn(c.turn);
        RecordingOverlay host(4);
        KVStatusRumorList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        // With no rumours written, the era is the only row and therefore the one whose panel is
        // shown.
        ASSERT_EQ(list->getRowCount(), 1);
        EXPECT_TRUE(showsText(list->getPanelLayer(), c.headline));
        if (c.paragraph[0] != '\0') {
            EXPECT_TRUE(showsText(list->getPanelLayer(), c.paragraph));
        }
        list->close();
        tick(0.1f);
    }
    // Eras 4 and 10 have no entry.
    for (int era : {4, 10}) {
        // These eras differ from era 6 above: they give no row at all, not a row headed UNKNOWN.
        exec("DELETE FROM GameState WHERE stateType = 23;");
        setEra(era);
        RecordingOverlay host(4);
        KVStatusRumorList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getRowCount(), 0) << era;
        list->close();
        tick(0.1f);
    }
}

}  // namespace rumorlisttest
