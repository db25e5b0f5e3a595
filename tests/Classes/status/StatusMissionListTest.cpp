/*
 * Seeds a game save through SQL, opens the missions list over a region map or from its HUD, and
 * compares entries, drawn labels, boxes and database rows with what the seeded data should give.
 * Missions and narrative objectives come from different tables but share one list, so many tests
 * mix both kinds. The seed must be written before the list opens, because the list reads the save
 * as it is built. Actions then go through the drawn buttons with ticks between presses, and the
 * results are read back from the save, the list and a recording host. Most expected values rest on
 * the game standing at turn 200 and on the ship starting in the fixture's own quadrant.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "Classes/status/StatusListFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "cards/KVStatusOverlays.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGScrollView.h"
#include "extensions/SGTableView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItemSprite.h"
#include "models/story/KVEGameMissionModel.h"
#include "platform/SGKeyMap.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusMissionStepList.h"
#include "status/KVStatusQuestStepList.h"
#include "support/SGPressDrawn.h"
#include "ui/KV2HoverLayer.h"

namespace missionlisttest {

using RecordingOverlay = statustest::RecordingListHost;

// Fixture shared by the tests below. Its helpers write rows straight into the save, so a test
// controls type, deadline, place and payment exactly. Titles are pasted into the SQL between
// single quotes without escaping, so a title holding an apostrophe would break the statement.
class StatusMissionListTest : public statustest::StatusListTest {
protected:
    // Has no meaning until a test binds it: the hex button test enters it in the map's key
    // bindings before typing it.
    static constexpr int kMissionsKey = 77;

    void SetUp() override
    {
        StatusListTest::SetUp();
        // A skip raised in the base SetUp ends only that function, not this one. Without this
        // check the statements below would run against a game that was not set up.
        if (IsSkipped()) {
            return;
        }
        // Empties what the starting save may hold, so that exact comparisons of whole title lists
        // and of score values see only what a test adds.
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM QuestState; DELETE FROM "
             "GameScore;");
        exec("DELETE FROM GameState WHERE stateType IN (37, 40, 43, 63, 73);");
        // Frees the state numbers from 4050 to 4059 for objective(), which adds its own log rows
        // there. A row left over under the same number could give the objective a second title.
        exec("DELETE FROM data.QuestLog2 WHERE preState BETWEEN 4050 AND 4059;");
        // A zone in the starting quadrant. Steps placed here are the near ones: the local filter
        // keeps them, and a route to them needs no jump.
        home = zoneIn(quadrantId);
    }
    // One row of GameMissionStep, reduced to what the list reacts to. In these tests 2 marks the
    // step whose place gives the mission its distance, 1 a step that only adds its payment, and -2
    // a mission not yet taken, whose title gets a leading "* ". Example: {1, home, 1000} with {2,
    // near, 500} reads as one jump and a total of 1500.
    struct Step {
        int knows;
        int zone;
        int payment;
    };
    // Adds a mission with its steps and returns its row id. An empty step list is allowed and
    // gives the kind of mission the list purges on opening. The acceptState is written as 1; tests
    // that need a mission taken on set it to 0 afterwards.
    int mission(const std::string& title, int type, int endTurn, const std::vector<Step>& steps, int contact = 0,
                int faction = 3, int guest = 0, int package = 0)
    {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (" +
             std::to_string(contact) + ", " + std::to_string(faction) + ", 150, " + std::to_string(endTurn) + ", " +
             std::to_string(home) + ", " + std::to_string(type) + ", 1, 0, '" + title + "', '', 0, 0, " +
             std::to_string(guest) + ", 0, " + std::to_string(package) + ");");
        // The row just inserted has the highest id, so this finds it. It must be read before
        // another mission is added.
        const int id = sql("SELECT MAX(_id) FROM GameMission;");
        for (const Step& s : steps) {
            // Steps start with segment 0, belonging to no segment row. A test that needs the steps
            // listed in the panel adds a GameMissionSegment and points them at it. The factions
            // are fixed at 3 for and 4 against.
            exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
                 "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
                 "characterKnows, stepTitle, stepDesc) VALUES (" +
                 std::to_string(id) + ", 0, 0, 0, 3, 4, 1, " + std::to_string(s.payment) + ", " +
                 std::to_string(s.zone) + ", 0, -1, -1, " + std::to_string(s.knows) + ", 'Step', '');");
        }
        return id;
    }
    // An objective needs two rows joined by the same state number: the log entry with title and
    // place in the attached data database, and the QuestState row that makes it current. The turn
    // is its expiry, with -1 for an unknown one. Removing the QuestState row is what dismissing
    // does; the log entry alone shows nothing.
    void objective(int state, int storyType, int storyId, const std::string& title, int turn)
    {
        exec("INSERT INTO data.QuestLog2 (preState, storyTypeId, storyId, title, desc) VALUES (" +
             std::to_string(state) + ", " + std::to_string(storyType) + ", " + std::to_string(storyId) + ", '" + title +
             "', '');");
        exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (" + std::to_string(state) + ", " +
             std::to_string(turn) + ");");
    }
    // Adds a contact of faction 3 with the given reputation and returns its row id, to be passed
    // to mission() as the contact. Repeated calls give separate contacts, so a loss in one case
    // does not reach the next.
    int contact(int rep)
    {
        exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
             "missionGoalId, missionGoalType, storyContactId, isStarred, contactUsedTurnAlt) VALUES (1, 100, 3, 1, "
             "'Ada', 10, 10, " +
             std::to_string(home) + ", " + std::to_string(rep) + ", 1, 0, 0, 0, 0, 0, 0, 0);");
        return sql("SELECT MAX(_id) FROM GameContact;");
    }

    // Makes the list for the host's kind and lays it over that host. The list reports back to the
    // host when it refreshes or closes, so the host must outlive it; the loops below declare the
    // host first and close the list before the host goes out of scope.
    KVStatusMissionList* openList(KVRegionMapScene* map, RecordingOverlay& host)
    {
        return layOver(KVStatusMissionList::create(host.kind, map, &host), &host);
    }
    // Reads the entries behind the rows in their present order, not the drawn labels. A title
    // therefore comes back whole, including the "* " of a pending mission, even where the row
    // shows it shortened. The cast is unchecked and relies on the rows holding mission entries for
    // missions and objectives alike.
    static std::vector<std::string> titles(KVStatusMissionList* list)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < list->getRows()->count(); ++i) {
            out.push_back(static_cast<KVStatusMissionEntry*>(list->getRows()->objectAtIndex(i))->getTitle());
        }
        return out;
    }
    // Gives -1 when no entry has the title; the abandoning test uses that to tell that a row is
    // gone. The match is on the whole entry title, so a pending mission is found only with its "*
    // ".
    static int indexOf(KVStatusMissionList* list, const std::string& title) { return positionOf(titles(list), title); }
    // A failed ASSERT inside this helper leaves only the helper: the test is marked failed but
    // runs on. The same goes for sortBy.
    void filterBy(KVStatusMissionList* list, int id) { ASSERT_TRUE(pickFilter(list, id)); }
    void sortBy(KVStatusMissionList* list, int id) { ASSERT_TRUE(pickSort(list, id)); }
    int home = 0;
};

// A purge the save refuses as the list opens has the game made again from
// the save, which says why in a box and still holds the mission without
// steps; the list opened again once the save takes writes purges it and
// lists every mission with steps, those after it as well.
TEST_F(StatusMissionListTest, APurgeTheSaveRefusesHasTheGameMadeAgainAndTheNextListPurges)
{
    // The mission without steps stands between two good ones. A list that stopped reading at the
    // purge would still show "Before" and lose "After", which is how a short list is noticed.
    mission("Before", 10, 230, {{2, home, 0}});
    const int empty = mission("Forgotten", 10, 260, {});
    mission("After", 10, 230, {{2, home, 0}});
    // Makes any delete from GameMission fail with a known message. SQLite keeps a TEMP trigger on
    // the connection and out of the save file, and RAISE(ABORT) undoes the statement that fired
    // it, so the mission stays.
    exec("CREATE TEMP TRIGGER purge_fault BEFORE DELETE ON GameMission BEGIN SELECT RAISE(ABORT, 'purge fault'); "
         "END;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    // Added to the scene directly and without keeping the pointer: the refused purge replaces the
    // game during the tick that follows, so neither this list nor the old map may be used
    // afterwards.
    scene->addChild(KVStatusMissionList::create(host.kind, map, &host), 30);
    tick(0.1f);
    // Has to go before the second opening, or that purge would be refused as well.
    exec("DROP TRIGGER purge_fault;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    // A different pointer shows that a new map was built instead of the old one being kept in
    // play.
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "purge fault");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(empty) + ";"), 1);

    // The box is closed before the list is opened again, so that the second opening meets an
    // ordinary map.
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);
    RecordingOverlay hostAgain(1);
    KVStatusMissionList* list = openList(again, hostAgain);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(empty) + ";"), 0);
    const std::vector<std::string> shown = titles(list);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Before"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "After"), shown.end()) << "the list is not left short";
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Forgotten"), shown.end());
}

// The entries' titles, distances with payments and deadlines, drawn in the
// rows; a mission left without steps is purged from the save.
TEST_F(StatusMissionListTest, EntriesShowTargetsDistancesPaymentsAndDeadlines)
{
    // Relative to the starting quadrant, 3701 lies one jump away and 3702 two jumps, as the
    // expected distances below show.
    const int near = zoneIn(3701);
    const int far = zoneIn(3702);
    mission("Two Jumps", 10, 230, {{2, far, 0}});
    mission("One Jump Paid", 10, 200, {{1, home, 1000}, {2, near, 500}});
    mission("Local Errand", 10, 199, {{2, home, 0}});
    mission("Not Yet Taken", 10, 260, {{-2, home, 0}});
    // One character too long for a row. The label keeps the first 28 characters and adds three
    // dots, while the entry keeps the whole title.
    mission("A Title Of Exactly 29 Chars!!", 10, 260, {{2, home, 0}});
    const int empty = mission("Forgotten", 10, 260, {});
    objective(4050, 0, 0, "Find Your Way", -1);
    // Its expiry, 220, is still ahead at turn 200, so its absence from the list comes from the
    // missing place and not from time.
    objective(4051, 3, 4055, "Unset Place", 220);
    objective(4052, 4, 999, "Rumour Gone Quiet", 300);  // no quadrant has that rumour
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusMissionList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(empty) + ";"), 0)
        << "a mission without steps is deleted";
    // Picked filters add up. Active alone would leave out "* Not Yet Taken", and Pending alone
    // would leave out the missions under way, so both are needed to see the whole seed.
    filterBy(list, KVStatusMissionList::kFilterActive);
    filterBy(list, KVStatusMissionList::kFilterPending);
    sortBy(list, KVStatusMissionList::kSortByName);
    // The entry's title and the drawn one are separate fields because the row shortens long
    // titles. An empty value means that the caption stands alone, as with "Overdue".
    struct Case {
        std::string title;
        std::string shown;
        std::string distance;
        std::string caption;
        std::string value;
        bool banner = true;  // a mission's row shows its faction's small banner
    };
    // Remaining time is the end turn less the present turn, 200. An end at 230 gives 30 and at 260
    // gives 60; an end at 200 gives 0 and still counts as a deadline, and 199 is the first value
    // that is overdue. A total appears only when the steps pay something: 1000 + 500 = 1500. An
    // objective without a known place shows "-", one with a rumour that no quadrant has shows
    // "Local". The order is by character code, so "*" comes before the letters.
    const std::vector<Case> cases = {
        {"* Not Yet Taken", "* Not Yet Taken", "16 AU", "Deadline:", formatDuration(60, true)},
        {"A Title Of Exactly 29 Chars!!", "A Title Of Exactly 29 Chars!...", "16 AU",
         "Deadline:", formatDuration(60, true)},
        {"Find Your Way", "Find Your Way", "-", "Objective:", "Expiration Unknown", false},
        {"Local Errand", "Local Errand", "16 AU", "Overdue", ""},
        {"One Jump Paid", "One Jump Paid", std::string("1 Jump; Total ") + formatMoney(1500),
         "Deadline:", formatDuration(0, true)},
        {"Rumour Gone Quiet", "Rumour Gone Quiet", "Local", "Objective:", formatDuration(100, true), false},
        {"Two Jumps", "Two Jumps", "2 Jumps", "Deadline:", formatDuration(30, true)},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.push_back(c.title);
    }
    // Stops here on a mismatch, because the loop below pairs rows with cases by index and would
    // otherwise report one missing entry as many wrong labels.
    ASSERT_EQ(titles(list), expected) << "the objective without a place set is left out";
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title);
        // Asks the list to fill a cell for this index instead of taking one from the screen, so
        // rows scrolled out of view are checked too.
        sg::extension::SGTableViewCell* cell = list->tableCellAtIndex(list->getTableView(), static_cast<unsigned>(i));
        // Gives "(none)" for a missing label or a node of another kind, so that the comparison
        // fails with a readable text instead of a null access.
        auto text = [&](int tag) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
            return label != nullptr ? std::string(label->getString()) : std::string("(none)");
        };
        EXPECT_EQ(text(KVStatusMissionList::kTitleTag), c.shown);
        EXPECT_EQ(text(KVStatusMissionList::kDistanceTag), c.distance);
        if (c.banner) {
            EXPECT_TRUE(sgtest::showsFrame(cell->getChildByTag(KVStatusMissionList::kKindIconTag), "small_banner_3.png"));
        }
        // The deadline is a node that holds its caption and value as separate texts, so both are
        // searched for beneath it.
        sg::SGNode* deadline = cell->getChildByTag(KVStatusMissionList::kDeadlineTag);
        ASSERT_NE(deadline, nullptr);
        EXPECT_TRUE(showsText(deadline, c.caption));
        if (!c.value.empty()) {
            EXPECT_TRUE(showsText(deadline, c.value));
        }
    }
}

// The filters and sorts as one table; the choices are stored and come back
// when the list reopens.
TEST_F(StatusMissionListTest, FiltersAndSortsAreKeptOnReopening)
{
    const int near = zoneIn(3701);
    const int far = zoneIn(3702);
    // The values are picked to produce ties. Alpha and Charlie share the end turn 250 and the
    // one-jump distance but differ in type and payment, so the second sort key decides between
    // them. Delta is the only pending mission and the only one in the home quadrant, and the lower
    // case of "alpha" tests the name order.
    mission("Bravo", 10, 300, {{2, far, 100}});
    mission("alpha", 950, 250, {{2, near, 100}});
    mission("Charlie", 20, 250, {{2, near, 900}});
    mission("Delta", 30, 400, {{-2, home, 0}});
    objective(4052, 0, 0, "Echo", 280);
    struct Case {
        const char* name;
        std::vector<int> filters;
        int sort;
        std::vector<std::string> shown;
    };
    // By type runs from high to low, 950, 20, 10, with the objective last. By distance puts
    // Charlie's 900 before alpha's 100 at one jump, then Bravo at two. By time, alpha and Charlie
    // tie at 250 and the higher type leads, then Echo at 280 and Bravo at 300. By name, "E" sorts
    // before "a". The local filter shows Delta although it is pending, which no filter at all
    // would hide.
    const std::vector<Case> cases = {
        {"no filter hides what is not under way; by type", {}, 1, {"alpha", "Charlie", "Bravo", "Echo"}},
        {"by name: upper case first", {}, 2, {"Bravo", "Charlie", "Echo", "alpha"}},
        {"by distance: ties by payment, no place last", {}, 5, {"Charlie", "alpha", "Bravo", "Echo"}},
        {"by time: ties by type", {}, 4, {"alpha", "Charlie", "Echo", "Bravo"}},
        {"pending alone", {4}, 2, {"* Delta"}},
        {"active and pending", {3, 4}, 2, {"* Delta", "Bravo", "Charlie", "Echo", "alpha"}},
        {"story: objectives and types of 900 and up", {5}, 2, {"Echo", "alpha"}},
        {"local", {2}, 2, {"* Delta"}},
    };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOverlay host(4);
        KVStatusMissionList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        // The stored choices of the case before would carry over into this one, so they are
        // cleared first. Clearing does not bring in pending missions, as the first case shows.
        filterBy(list, KVStatusMissionList::kFilterAll);
        for (int id : c.filters) {
            filterBy(list, id);
        }
        sortBy(list, c.sort);
        EXPECT_EQ(titles(list), c.shown);
        list->close();
        // Lets the closed list leave before another is opened over the same host.
        tick(0.1f);
        KVStatusMissionList* again = openList(map, host);
        ASSERT_NE(again, nullptr);
        // Nothing is picked on the second list: the filter and the order it shows can only come
        // from the stored choices.
        EXPECT_EQ(titles(again), c.shown) << "the choices come back";
        again->close();
        tick(0.1f);
    }
}

// The local filter, pressed where the filter list draws it, shows only the
// missions of the ship's own world; pressed again it stays on.
TEST_F(StatusMissionListTest, PressingTheLocalFilterAgainKeepsItOn)
{
    // Bravo is under way but two jumps off, Delta is local but pending. The plain list and the
    // local one therefore have no row in common, and a filter that fell off would show at once.
    mission("Bravo", 10, 300, {{2, zoneIn(3702), 100}});
    mission("Delta", 30, 400, {{-2, home, 0}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(4);
    KVStatusMissionList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(titles(list), std::vector<std::string>{"Bravo"});
    // Opens the filter drop-down; the local button is pressed inside it after the wait.
    ASSERT_TRUE(pressIcon(list, "btn_table9_filter_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_table9_filter_local.png"));
    tick(0.5f);
    EXPECT_EQ(titles(list), std::vector<std::string>{"* Delta"});
    // Pressed a second time with no other choice in between. If the filter switched on and off,
    // the list would go back to "Bravo".
    ASSERT_TRUE(pressIcon(list, "btn_table9_filter_local.png"));
    tick(0.5f);
    EXPECT_EQ(titles(list), std::vector<std::string>{"* Delta"}) << "the local filter is still on";
    list->close();
    tick(0.1f);
}

// The missions list as a 1280 x 720 window lays it out.
class MissionListAtDesignSizeTest : public StatusMissionListTest {
protected:
    // The size is in layout points with the proportions of the window named above: 1280 / 720 and
    // 1742 / 980 both come to about 1.78. Nothing else differs from the base fixture, and the base
    // fixture's tests are not run again for this class.
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
};

// The filter and sort drop-downs opened over a list that a filter emptied
// hold their choices inside their panels, "Story", "Active" and "Pending"
// too, and leave the empty list's sentence whole under their feet.
TEST_F(MissionListAtDesignSizeTest, TheDropDownsHoldTheirChoicesAboveTheEmptyListsLine)
{
    mission("Bravo", 10, 300, {{2, zoneIn(3702), 100}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(4);
    KVStatusMissionList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // The only mission lies two jumps away, so the local filter leaves no row and the empty list's
    // sentence is shown. That sentence is what the open drop-downs must not cover.
    ASSERT_TRUE(pickFilter(list, 2)) << "no mission in this quadrant";
    ASSERT_EQ(list->getRowCount(), 0);
    {
        // The braces end this trace with the first check, so a failure in the sort drop-down is
        // not reported under the filter's name as well.
        SCOPED_TRACE("Filter by:");
        expectDropDownHoldsItsChoices(list->getFilterButton(), list->getFilterDropdown(), list->getEmptyLabel());
    }
    SCOPED_TRACE("Sort by:");
    expectDropDownHoldsItsChoices(list->getSortButton(), list->getSortDropdown(), list->getEmptyLabel());
}

// The detail of a mission, its title with the banners, its deadline and
// bonus, the pending block's course bar and the summary, stands whole
// inside its view.
TEST_F(MissionListAtDesignSizeTest, TheDetailStandsInsideItsView)
{
    mission("Bravo", 10, 300, {{2, zoneIn(3702), 100}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusMissionList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // The first row is selected on opening, and the detail beside the list belongs to it. Without
    // a selected row there would be no detail to measure.
    ASSERT_EQ(list->getSelectedIndex(), 0);
    expectDetailInsideItsView(list);
}

// Abandoning by mission type: the box's texts, the reputation rows, the
// canceled-missions score; the story missions refuse and a no changes
// nothing.
TEST_F(StatusMissionListTest, AbandoningByMissionType)
{
    // The captain needs a rank row with faction 3 for a loss to be taken from. Faction 9 is left
    // without one for the last case.
    setRep(3, 40);
    setRep(7, 40);
    // The flag for being abandoned also tells which box to expect: one with Yes and No where the
    // mission can be dropped, one closed by Cancel where it refuses. The two loss flags are
    // separate because a contact can lose reputation while the faction has no rank row.
    struct Case {
        const char* name;
        int type;
        int faction;
        const char* title;
        std::string text;
        bool abandoned;
        bool contactLoses;
        bool factionLoses;
    };
    const std::vector<Case> cases = {
        {"ordinary", 950, 3, "Abandon Mission?", "lose 5-10 Rep with the Contact", true, true, true},
        {"type 1000 is told the losses but loses nothing", 1000, 3, "Abandon Mission?",
         "lose 5-10 Rep with the Contact and 3-6 Rep with", true, false, false},
        {"personal objective", 1001, 3, "Abandon Personal Objective?", "permanently abandon this Mission.", true, false,
         false},
        {"the arbiter", 5000, 3, "Promise to an Arbiter", "get her to Prince Rado's court", false, false, false},
        {"the arbiters return", 5001, 3, "Promise to an Arbiter", "this is not one of them", false, false, false},
        {"a faction without a rank row", 950, 9, "Abandon Mission?", "lose 5-10 Rep", true, true, false},
    };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Counts over the whole loop, as the score in the save does. After the six cases it has gone
    // 1, 2, 3, 3, 3, 4, since the two arbiter missions refuse.
    int canceled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh contact at 20 for each case, so the loss is measured from the same start.
        const int who = contact(20);
        const int id = mission(c.name, c.type, 300, {{2, home, 100}}, who, c.faction);
        RecordingOverlay host(1);
        KVStatusMissionList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        const int row = indexOf(list, c.name);
        ASSERT_GE(row, 0);
        // The two refused missions stay on the books, so later cases may not find their mission in
        // the first row. A row that is already selected is left untouched.
        if (row != list->getSelectedIndex()) {
            touchRow(list, row);
        }
        // Read anew in each pass, because earlier cases may have lowered it.
        const int factionRep = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
        const int rowsOfNine = sql("SELECT COUNT(*) FROM CharacterRank WHERE factionId IN (0, 9);");

        // No leaves everything as it was.
        ASSERT_TRUE(takeAction(list, 3));
        EXPECT_TRUE(showsText(list, c.title));
        EXPECT_TRUE(showsText(list, c.text));
        // The first round declines. In a box that refuses, Cancel is the button there is, so both
        // rounds press it.
        ASSERT_TRUE(pressBoxButton(list, c.abandoned ? "btn_no" : "btn_cancel"));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(id) + ";"), 1);

        ASSERT_TRUE(takeAction(list, 3));
        ASSERT_TRUE(pressBoxButton(list, c.abandoned ? "btn_yes" : "btn_cancel"));
        canceled += c.abandoned ? 1 : 0;
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(id) + ";"), c.abandoned ? 0 : 1);
        // The title has to be gone exactly when the mission was abandoned; a refused mission must
        // still be found.
        EXPECT_EQ(indexOf(list, c.name) == -1, c.abandoned) << "the list is rebuilt";
        const int contactRep = sql("SELECT contactRep FROM GameContact WHERE _id = " + std::to_string(who) + ";");
        const int repNow = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
        // A loss of 6 to 10 from 20 leaves 14 down to 10. The amount is drawn at random, so only
        // the range can be checked here.
        if (c.contactLoses) {
            EXPECT_GE(contactRep, 10);
            EXPECT_LE(contactRep, 14);
        } else {
            EXPECT_EQ(contactRep, 20);
        }
        if (c.factionLoses) {
            // Compared with the value read before this case, since the faction's reputation is not
            // reset between cases. The draw gives 4, 5 or 6.
            EXPECT_GE(factionRep - repNow, 4);
            EXPECT_LE(factionRep - repNow, 6);
        } else {
            EXPECT_EQ(repNow, factionRep);
        }
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CharacterRank WHERE factionId IN (0, 9);"), rowsOfNine)
            << "no rank row is written for a faction without one";
        // MAX over no rows gives NULL in SQL; IFNULL turns that into 0, so a score never written
        // compares as a number.
        EXPECT_EQ(sql("SELECT IFNULL(MAX(scoreValue), 0) FROM GameScore WHERE scoreType = 24;"), canceled);
        // The host is new in each case, so one refresh comes from the Yes alone. Declining and
        // refusing must not trigger any.
        EXPECT_EQ(host.refreshed, c.abandoned ? 1 : 0);
        list->close();
        tick(0.1f);
    }
}

// Abandoning an ordinary mission draws the contact's loss and then the
// faction's from the game's generator, also when the contact is gone or the
// captain holds no rank row with the faction: the draws that follow fall the
// same whatever is left of the mission's people.
TEST_F(StatusMissionListTest, AbandoningDrawsBothLossesWhateverIsGone)
{
    struct Case {
        const char* name;
        bool contactThere;
        int faction;
    };
    const Case cases[] = {
        {"contact and rank row", true, 3},
        {"the contact gone", false, 3},
        {"no rank row", true, 9},
        {"neither", false, 9},
    };
    setRep(3, 40);
    exec("DELETE FROM CharacterRank WHERE factionId = 9;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    int rep = 40;
    const uint32_t seed = 4242;
    // Works out in advance what the abandoning should draw: from a known seed, the contact's loss
    // first and the faction's second. The order matters, since swapping the two calls would change
    // the amounts. The state left after both draws is kept for comparison, so that a missing or an
    // extra draw shows up.
    setRandomState(seed);
    const int contactLoss = rollHalfToFull(10);
    const int factionLoss = randomBelow(3) + 4;
    const uint32_t after = getRandomState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission;");
        const int who = c.contactThere ? contact(20) : 0;
        // An id that no contact has, well past the highest one. Passing 0 instead would be the
        // value missions without a contact carry, which is not the case of a contact who is gone.
        const int gone = sql("SELECT IFNULL(MAX(_id), 0) + 100 FROM GameContact;");
        mission("An Errand", 950, 300, {{2, home, 100}}, c.contactThere ? who : gone, c.faction);
        RecordingOverlay host(1);
        KVStatusMissionList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getSelectedIndex(), 0);

        ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
        tick(0.5f);
        ASSERT_TRUE(pressIcon(list, "btn_cancelmission_normal.png"));
        tick(0.5f);
        // Set right before Yes, after the list and the box are open, so that numbers drawn while
        // opening them do not shift the result.
        setRandomState(seed);
        ASSERT_TRUE(pressIcon(list, "btn_yes_normal.png"));
        tick(0.5f);
        EXPECT_EQ(getRandomState(), after) << "both losses drawn, nothing else";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission;"), 0);
        if (c.contactThere) {
            EXPECT_EQ(sql("SELECT contactRep FROM GameContact WHERE _id = " + std::to_string(who) + ";"),
                      20 - contactLoss);
        }
        // Falls in the first two cases, which have faction 3, and by the same amount because the
        // seed is the same. With a loss of 5 the expected values run 35, 30, 30, 30.
        rep -= c.faction == 3 ? factionLoss : 0;
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), rep);
        list->close();
        tick(0.1f);
    }
}

// Dismissing an objective takes it out of the quest log for good, at no
// cost.
TEST_F(StatusMissionListTest, DismissingAnObjective)
{
    objective(4053, 0, 0, "Old Rumour", 250);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusMissionList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(titles(list), std::vector<std::string>{"Old Rumour"});
    EXPECT_NE(list->getQuestPanel(), nullptr) << "the objective's panel beside the list";
    // The same action that abandons a mission; for an objective the box asks about dismissing it
    // instead.
    ASSERT_TRUE(takeAction(list, 3));
    EXPECT_TRUE(showsText(list, "Dismiss Narrative Objective?"));
    ASSERT_TRUE(pressBoxButton(list, "btn_yes"));
    EXPECT_TRUE(titles(list).empty());
    // The QuestState row is what kept the objective current. The canceled-missions score checked
    // next must stay untouched, because that counts missions only.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM QuestState WHERE stateType = 4053;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameScore WHERE scoreType = 24;"), 0);
    EXPECT_TRUE(showsText(list, KVStatusMissionList::kEmptyText));
}

// Taking the top row away as a player does (Take Action, the cancel
// button, Yes): the row that followed it stands at the top of the list at
// once, not under an empty band where the gone row was.
TEST_F(StatusMissionListTest, TheNextRowMovesUpWhenTheTopRowGoes)
{
    struct Case {
        const char* name;
        bool objective;
    };
    const Case cases[] = {{"an abandoned mission", false}, {"a dismissed objective", true}};
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission; DELETE FROM QuestState;");
        if (c.objective) {
            // Both variants have a title starting with "A", so sorting by name puts the row to be
            // removed above "B Stays Behind".
            objective(4056, 0, 0, "A Stale Lead", 250);
        } else {
            mission("A Dull Errand", 1001, 300, {{2, home, 0}});
        }
        // Type 1001 costs no reputation, so the missions need neither a contact nor a rank row.
        mission("B Stays Behind", 1001, 300, {{2, home, 0}});
        RecordingOverlay host(1);
        KVStatusMissionList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        sortBy(list, KVStatusMissionList::kSortByName);
        tick(0.1f);
        ASSERT_EQ(titles(list).size(), 2u);
        ASSERT_EQ(list->getSelectedIndex(), 0);

        ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
        tick(0.5f);
        ASSERT_TRUE(pressIcon(list, "btn_cancelmission_normal.png"));
        tick(0.5f);
        ASSERT_TRUE(pressIcon(list, "btn_yes_normal.png"));
        tick(0.5f);
        ASSERT_EQ(titles(list), std::vector<std::string>{"B Stays Behind"});

        sg::extension::SGTableView* table = list->getTableView();
        // Takes the cell the table has on screen and gives null if row 0 is not drawn, unlike
        // tableCellAtIndex, which would fill a cell without showing where it stands.
        sg::extension::SGTableViewCell* first = table->cellAtIndex(0);
        ASSERT_NE(first, nullptr);
        // A node's origin is its lower left corner, so the row height gives its top edge. Both
        // tops are turned into world coordinates to be comparable; a scroll position kept from the
        // two-row list would leave the row lower by about one row.
        const float rowTop =
            first->convertToWorldSpace(sg::SGPoint(0.0f, static_cast<float>(list->getRowHeight()))).y;
        const float viewTop = table->convertToWorldSpace(sg::SGPoint(0.0f, table->getViewSize().height)).y;
        EXPECT_NEAR(rowTop, viewTop, 0.5f) << "the remaining row stands at the top of the list";
        sgtest::DrawnControl found;
        EXPECT_TRUE(sgtest::findDrawnCaption(list, "B Stays Behind", &found));
        list->close();
        tick(0.1f);
    }
}

// The Ship Status scene's Current Missions mark follows the books: the
// last mission abandoned from the list opened over the scene puts it out as
// soon as the list says so, and one still on the books keeps it lit.
TEST_F(StatusMissionListTest, TheShipStatusMissionsMarkFollowsAnAbandonedMission)
{
    struct Case {
        const char* name;
        std::vector<std::string> missions;
        bool markAfter;
    };
    const Case cases[] = {
        {"the last mission", {"A Dull Errand"}, false},
        {"one of two", {"A Dull Errand", "B Stays Behind"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves the Ship Status scene on top of the stack. The director has to be
        // back on the fixture's scene before a new map is opened there.
        if (director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        scene->removeAllChildrenWithCleanup(true);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionStep; DELETE FROM QuestState;");
        for (const std::string& title : c.missions) {
            mission(title, 1001, 300, {{2, home, 0}});
        }
        // Missions taken on: the books the mark counts.
        exec("UPDATE GameMission SET acceptState = 0;");
        // Has to come before the missions button is pressed, since the button gets its list
        // through the registered maker.
        statuslists::registerListMaker();
        KVRegionMapScene* map = openMapWithKeys();
        ASSERT_NE(map, nullptr);
        KVStatusMain* status = pressStatusKey();
        ASSERT_NE(status, nullptr);
        tick(0.5f);
        sg::SGNode* mark = status->getHud()->getMissionsHighlight();
        ASSERT_NE(mark, nullptr);
        // The mark must be lit to begin with; otherwise finding it dark at the end would prove
        // nothing.
        ASSERT_TRUE(mark->isVisible()) << "missions on the books";

        ASSERT_TRUE(pressIcon(status, "ui_hexmenu_missions_normal.png"));
        tick(0.5f);
        // The list is a child of the status scene under the overlay's tag. The cast also confirms
        // that the button opened the missions list and not another overlay.
        auto* list = dynamic_cast<KVStatusMissionList*>(status->getChildByTag(KVStatusMain::kOverlayTag));
        ASSERT_NE(list, nullptr);
        sortBy(list, KVStatusMissionList::kSortByName);
        tick(0.1f);
        ASSERT_EQ(list->getSelectedIndex(), 0);
        ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
        tick(0.5f);
        ASSERT_TRUE(pressIcon(list, "btn_cancelmission_normal.png"));
        tick(0.5f);
        ASSERT_TRUE(pressIcon(list, "btn_yes_normal.png"));
        tick(0.5f);
        ASSERT_EQ(titles(list).size(), c.missions.size() - 1);
        // Checked while the list is still open, then again after Escape: the mark must not wait
        // for the scene to show again, nor be set back by it.
        EXPECT_EQ(mark->isVisible(), c.markAfter);
        ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
        tick(0.2f);
        ASSERT_TRUE(status->getHud()->isVisible());
        EXPECT_EQ(mark->isVisible(), c.markAfter) << "as the scene shows again";
    }
}

// A passenger's mission abandoned from Current Missions over Ship Status
// takes the passenger off the ship: once the list is closed the ship's panel
// counts the berths as the save holds them.
TEST_F(StatusMissionListTest, AnAbandonedPassengersMissionLeavesTheShipPanelAsTheSave)
{
    const int id = mission("A Ride Home", 1001, 300, {{2, home, 0}});
    // The item row is what puts a passenger aboard: with it the panel reads one berth taken, and
    // none once the mission is abandoned.
    exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES (" + std::to_string(id) +
         ", 2, 'Envoy');");
    exec("UPDATE GameMission SET acceptState = 0;");
    statuslists::registerListMaker();
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    // Reads the line anew on each call, because the panel may have rebuilt its labels. It returns
    // the first label that begins with "Passengers: ", or "(none)" if there is none.
    const auto passengerLine = [&] {
        std::string found = "(none)";
        walk(status->getPanelLayer(), [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            if (found == "(none)" && label != nullptr && std::string(label->getString()).rfind("Passengers: ", 0) == 0) {
                found = label->getString();
            }
        });
        return found;
    };
    // The capacity is taken from the ship itself, so the expected text does not depend on which
    // ship the save starts with.
    const std::string room = std::to_string(map->getShipFigure()->getShipSummary()->getHoldsGuest());
    ASSERT_EQ(passengerLine(), "Passengers: 1/" + room);

    ASSERT_TRUE(pressIcon(status, "ui_hexmenu_missions_normal.png"));
    tick(0.5f);
    auto* list = dynamic_cast<KVStatusMissionList*>(status->getChildByTag(KVStatusMain::kOverlayTag));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getSelectedIndex(), 0);
    ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_cancelmission_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_yes_normal.png"));
    tick(0.5f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMissionItem;"), 0) << "the passenger left with the mission";
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.2f);
    ASSERT_TRUE(status->getPanelLayer()->isVisible());
    EXPECT_EQ(passengerLine(), "Passengers: 0/" + room);
}

// Navigate on a step at the world where the ship lies (landed in the very
// zone of the step) flies no course: no fuel, no turns, the ship stays
// landed and the list stays open, and the captain is told why. A step at
// another world of the quadrant still sets off at once.
TEST_F(StatusMissionListTest, NavigateToTheWorldTheShipLiesAtStaysLanded)
{
    // The world number picks the planet of the zone made below: 1 gives planet 9001, 2 gives 9002.
    // The ship's tile is the same in both cases, so only the step's world decides whether it sets
    // off.
    struct Case {
        const char* name;
        int world;
        bool setsOff;
    };
    const Case cases[] = {{"the zone the ship is landed in", 1, false}, {"another world of the quadrant", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameMission; DELETE FROM GamePathStep;");
        exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId, militaryRating, econRating) VALUES "
             "('Dock', " + std::to_string(9000 + c.world) + ", 3, 3, 2, 2);");
        const int zone = sql("SELECT MAX(_id) FROM map.MapZone;");
        // Known values to compare with afterwards: a start of course would change the fuel or the
        // destination, and -1 stands for no waypoint.
        exec("UPDATE GameShip SET tileX = 31, tileY = 29, fuel = 53, destTileX = -1, destTileY = -1;");
        landIn(zone);
        const int id = mission("Errand Here", 1001, 300, {{2, zone, 0}});
        // Accepted, its step in a segment of its own, as the panel lists it.
        exec("UPDATE GameMission SET acceptState = 0 WHERE _id = " + std::to_string(id) + ";");
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle) VALUES (" +
             std::to_string(id) + ", 0, 0, 1, 'Call in');");
        // Moves the mission's step into the segment just added, which has the highest id. Left at
        // segment 0, the step would not be listed with a Navigate button.
        exec("UPDATE GameMissionStep SET missionSegmentId = (SELECT MAX(_id) FROM GameMissionSegment) WHERE "
             "missionId = " + std::to_string(id) + ";");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        const int turnBefore = sql("SELECT turn FROM GameData;");
        RecordingOverlay host(statuscourse::kOverOtherHost);
        KVStatusMissionList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->getStepPanel(), nullptr) << "the row's panel beside the list";

        ASSERT_TRUE(pressIcon(list, "btn_text_navigate_normal.png"));
        // Kept short, so that a ship that sets off is still under way when it is checked.
        tick(0.1f);
        KVMapShipSprite* figure = map->getShipFigure();
        EXPECT_EQ(figure->isMoving(), c.setsOff);
        EXPECT_EQ(host.closed, c.setsOff ? 1 : 0);
        if (!c.setsOff) {
            EXPECT_TRUE(showsText(list, statuscourse::kAlreadyThereText));
            EXPECT_EQ(figure->getShip()->getFuel(), 53);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 1) << "still landed";
            EXPECT_EQ(map->getGameData()->getTurn(), turnBefore);
            EXPECT_EQ(figure->getShip()->getDestTileX(), -1) << "no waypoint on the ship's own tile";
        }
        // Both the list and the map go, so the next case opens a map that reads the ship and
        // mission rows written for it.
        list->removeFromParentAndCleanup(true);
        map->removeFromParentAndCleanup(true);
        tick(0.1f);
    }
}

// Plotting to a row from each kind of host: the notice, the route written,
// what the host is shown; no route and no place set nothing and say so.
TEST_F(StatusMissionListTest, PlottingToARowFromEachHost)
{
    // The end turns 300 to 303 give the rows a fixed order by time. The quadrant 3703 has no route
    // from here, and the objective has no place at all, which gives the two ways plotting can
    // fail.
    mission("Here", 10, 300, {{2, home, 0}});
    mission("Near", 10, 301, {{2, zoneIn(3701), 0}});
    mission("Lost", 10, 302, {{2, zoneIn(3703), 0}});
    objective(4054, 0, 0, "Nowhere", 303);
    // The path holds pairs of quadrantId and worldId as saved; the quadrants are those the host
    // was told to show.
    struct Case {
        const char* name;
        int host;
        const char* row;
        std::string notice;
        std::vector<std::pair<int, int>> path;
        std::vector<int> quadrants;
    };
    // A jump is saved as {3701, 0} and the last leg as {0, 2}, so a target in the same quadrant
    // has the last leg alone. Only the galactic map, host kind 2, is told to show the quadrant
    // passed through. Where plotting fails, {7, 7} is still there.
    const std::vector<Case> cases = {
        {"same quadrant over the map", 1, "Here", "Plotted route within quadrant to next mission step.", {{0, 2}}, {}},
        {"one jump over the galactic map",
         2,
         "Near",
         "Plotted route to mission step 1 jump away",
         {{3701, 0}, {0, 2}},
         {3701}},
        {"one jump over another screen",
         4,
         "Near",
         "Plotted route to mission step 1 jump away",
         {{3701, 0}, {0, 2}},
         {}},
        {"no route", 1, "Lost", statuscourse::kNoRoute, {{7, 7}}, {}},
        {"no place", 1, "Nowhere", KVStatusMissionList::kNoPlace, {{7, 7}}, {}},
    };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker route. A successful plot must replace it, and a failed one must leave the
        // captain's earlier route as it was.
        exec("DELETE FROM GamePathStep; INSERT INTO GamePathStep (quadrantId, worldId) VALUES (7, 7);");
        RecordingOverlay host(c.host);
        KVStatusMissionList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        sortBy(list, KVStatusMissionList::kSortByTime);
        const int row = indexOf(list, c.row);
        ASSERT_GE(row, 0);
        if (row != list->getSelectedIndex()) {
            touchRow(list, row);
        }
        ASSERT_TRUE(takeAction(list, 1));
        EXPECT_TRUE(showsText(list, c.notice));
        EXPECT_EQ(pathRows(), c.path);
        EXPECT_EQ(host.quadrants, c.quadrants);
        // Plotting only writes the route; the ship must not set off as it does with Navigate.
        EXPECT_FALSE(map->getShipFigure()->isMoving());
        list->close();
        tick(0.1f);
    }
}

// From the map's hex button: the list lies over the HUD, a row's panel
// beside it, and the missions key closes it again.
TEST_F(StatusMissionListTest, HexButtonOpensAndTheKeyClosesTheList)
{
    mission("Here", 10, 300, {{2, home, 0}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(mapHud, nullptr);
    // The map holds the HUD through both setters, and the same object serves for both here.
    map->setMapHud(mapHud);
    map->setHud(mapHud);
    // The map is past its arrival banner, after which the HUD shows.
    mapHud->showHud();
    statuslists::registerListMaker();
    // Bound by the test itself, so it does not depend on which keys the game has set.
    map->keyBindings[kMissionsKey] = 6002;
    ASSERT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(0), "the missions hex button"));
    KVStatusMissionList* list = nullptr;
    // Walks the whole tree under the HUD and keeps the first missions list found; later nodes do
    // not replace it.
    walk(mapHud, [&](sg::SGNode* n) { list = list != nullptr ? list : dynamic_cast<KVStatusMissionList*>(n); });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getHostKind(), 1);
    EXPECT_TRUE(mapHud->isOverlayOpen());
    EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapHud::kMissions);
    EXPECT_EQ(mapHud->getOverlayWidth(), 0) << "the missions list reports no width";
    EXPECT_NE(list->getStepPanel(), nullptr);
    // Sent with the list still open: the key must reach it there and close it, not open a second
    // one.
    typeKey(kMissionsKey);
    tick(0.1f);
    EXPECT_FALSE(mapHud->isOverlayOpen());
}

// Opened from the map on a fresh game, before any landing has loaded the
// landing screens' sheets (only the start's and the loading screen's are),
// the list draws each row's kind: a faction's banner, a story's mark.
TEST_F(StatusMissionListTest, OpenedFromTheMapBeforeAnyLandingEachRowDrawsItsKind)
{
    mission("Faction Errand", 10, 300, {{2, home, 0}}, 0, 3);
    // Type 900 is the lowest that counts as a story mission. It has the default faction 3, so the
    // story mark must win over the faction's banner.
    mission("Story Errand", 900, 300, {{2, home, 0}});
    objective(4050, 0, 0, "Find Your Way", -1);
    for (const char* sheet : {"sheets/combatbatch.plist", "sheets/crewcombatbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(mapHud, nullptr);
    map->setMapHud(mapHud);
    map->setHud(mapHud);
    mapHud->showHud();
    statuslists::registerListMaker();
    ASSERT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(0), "the missions hex button"));
    KVStatusMissionList* list = nullptr;
    walk(mapHud, [&](sg::SGNode* n) { list = list != nullptr ? list : dynamic_cast<KVStatusMissionList*>(n); });
    ASSERT_NE(list, nullptr);
    const std::pair<const char*, const char*> kinds[] = {{"Faction Errand", "small_banner_3.png"},
                                                         {"Story Errand", "icon_contact_story.png"},
                                                         {"Find Your Way", "icon_contact_story.png"}};
    for (const auto& [title, frame] : kinds) {
        SCOPED_TRACE(title);
        const int row = indexOf(list, title);
        ASSERT_GE(row, 0);
        // Takes the cell the table has really put on screen, since the point is what the player
        // sees when the list comes up.
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr) << "the row is drawn";
        sg::SGNode* icon = cell->getChildByTag(KVStatusMissionList::kKindIconTag);
        ASSERT_NE(icon, nullptr) << "no kind icon drawn";
        EXPECT_TRUE(icon->isVisible());
        EXPECT_TRUE(sgtest::showsFrame(icon, frame));
    }
}

// The banners of the selected mission's panel (its side and the side it
// works against, and each step's opponent) show their factions' hovers; the
// next row's panel takes their place on the list's hover layer.
TEST_F(StatusMissionListTest, ThePanelsBannersCarryTheirFactionsHovers)
{
    // Each mission gets a segment with its step in it, so that the panel has a step row and with
    // it the opponent's banner.
    for (const char* title : {"Alpha", "Bravo"}) {
        const int id = mission(title, 10, 300, {{2, home, 0}});
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle) VALUES (" +
             std::to_string(id) + ", 0, 0, 1, 'Go');");
        exec("UPDATE GameMissionStep SET missionSegmentId = (SELECT MAX(_id) FROM GameMissionSegment) WHERE "
             "missionId = " + std::to_string(id) + ";");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(4);
    KVStatusMissionList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    sortBy(list, KVStatusMissionList::kSortByName);
    // Returns how many hover triggers lie inside the panel and how many the layer holds in total.
    // For each trigger it climbs through the parents until it meets the panel or runs out of
    // nodes, so a banner is counted however deep it sits.
    auto triggersIn = [&](sg::SGNode* panel) {
        int inside = 0;
        sg::SGArray* triggers = list->getHoverLayer()->getTriggers();
        for (unsigned i = 0; i < triggers->count(); ++i) {
            for (auto* n = static_cast<sg::SGNode*>(triggers->objectAtIndex(i)); n != nullptr; n = n->getParent()) {
                if (n == panel) {
                    ++inside;
                    break;
                }
            }
        }
        return std::pair<int, int>(inside, static_cast<int>(triggers->count()));
    };
    KVStatusMissionStepList* first = list->getStepPanel();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getMission()->getMissionTitle(), "Alpha");
    const auto [inFirst, before] = triggersIn(first);
    EXPECT_EQ(inFirst, 3) << "two versus banners and the step's banner";
    touchRow(list, 1);
    KVStatusMissionStepList* second = list->getStepPanel();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->getMission()->getMissionTitle(), "Bravo");
    // The total must equal the one before the change. If the first panel's triggers were left
    // behind, it would be higher by three while the count inside the second panel still read 3.
    EXPECT_EQ(triggersIn(second), std::make_pair(3, before)) << "the first panel's hovers are gone";
}

// The selected entry's panel, a mission's or an objective's: its column
// takes the view's width but what a block's frame reaches past the width it
// is given, so that the frame of a block (drawn 5 points in, 20 points past
// its width) ends a border's width inside the view's right edge, nothing of
// it cut off there, and the column leaves no more room than that unused.
TEST_F(StatusMissionListTest, ThePanelsBlocksEndInsideTheirViewsRightEdge)
{
    mission("Alpha", 10, 300, {{2, home, 0}});
    // Sorted by name, the mission comes first and is the selected entry on which the first
    // measurements are made.
    objective(4071, 0, 0, "Far Signal", 250);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(4);
    KVStatusMissionList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    sortBy(list, KVStatusMissionList::kSortByName);
    // Gives the distance from the right edge of the first block's frame to the right edge of the
    // view, in world coordinates because the two have different parents. It climbs to the nearest
    // scroll view above the panel. The -1 for a missing view, block or frame falls below the lower
    // bound, so such a case fails instead of passing unnoticed.
    auto gap = [](sg::SGNode* panel) {
        sg::extension::SGScrollView* view = nullptr;
        for (sg::SGNode* n = panel->getParent(); n != nullptr && view == nullptr; n = n->getParent()) {
            view = dynamic_cast<sg::extension::SGScrollView*>(n);
        }
        if (view == nullptr || panel->getChildrenCount() == 0) {
            return -1.0f;
        }
        // The title block, first in the column, is as wide as any; its
        // frame is the block's child tagged 100.
        auto* title = static_cast<sg::SGNode*>(panel->getChildren()->objectAtIndex(0));
        sg::SGNode* frame = title->getChildByTag(100);
        if (frame == nullptr) {
            return -1.0f;
        }
        const float viewRight = view->convertToWorldSpace(sg::SGPoint(view->getViewSize().width, 0)).x;
        return viewRight - frame->convertToWorldSpace(sg::SGPoint(frame->getContentSize().width, 0)).x;
    };
    ASSERT_NE(list->getStepPanel(), nullptr);
    // At least 1 keeps the frame's border inside the view; at most 5 keeps the column from being
    // made too narrow.
    EXPECT_GE(gap(list->getStepPanel()), 1.0f) << "the mission's panel";
    EXPECT_LE(gap(list->getStepPanel()), 5.0f) << "the mission's panel";
    ASSERT_NE(list->getScrollView(), nullptr);
    EXPECT_EQ(list->getScrollView()->getTouchPriority(), -512) << "the panel's view takes touches at -512";
    // Selecting the objective swaps the mission's panel for the objective's, which is built
    // separately and so is measured as well.
    ASSERT_TRUE(sgtest::pressCellCaption(list->getTableView(), "Far Signal", {}));
    ASSERT_NE(list->getQuestPanel(), nullptr);
    EXPECT_GE(gap(list->getQuestPanel()), 1.0f) << "the objective's panel";
    EXPECT_LE(gap(list->getQuestPanel()), 5.0f) << "the objective's panel";
}

// The two story missions that refuse to be abandoned are in the shipped data.
TEST_F(StatusMissionListTest, TheGuardedStoryMissionsAreShipped)
{
    // A group may have several rows, so the distinct ids are counted: 2 comes out only if both
    // groups are present.
    EXPECT_EQ(sql("SELECT COUNT(DISTINCT groupId) FROM data.MissionConfig WHERE groupId IN (5000, 5001);"), 2);
}

}  // namespace missionlisttest
