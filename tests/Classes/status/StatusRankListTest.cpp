/*
 * Drives the faction list, KVStatusRankList, over a real region map and save database, and checks
 * its rows, cells, detail panel and stored choices. A test seeds standings and conflicts with rank
 * and conflict, opens a map, lays the list over it with openList, and then reads back what a
 * player would see through shown, shownTexts and panelLines. The seeding has to come before
 * openList, because the list is expected to show those records as soon as it opens. Sort, filter
 * and pin live in GameState, so a second list opened on the same save is used to prove they were
 * kept. Several tests refuse the save's write on purpose and go on with the map that the game then
 * makes anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/status/StatusListFixture.h"
#include "base/SGInteger.h"
#include "extensions/SGTableView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItemSprite.h"
#include "status/KVStatusListRow.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusRankList.h"
#include "support/SGDrawOrder.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"
#include "support/SGTestFrameCapture.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"

namespace ranklisttest {

using RecordingOverlay = statustest::RecordingListHost;

// Starts a test from a save without standings, conflicts or contacts, so that row positions and
// conflict numbers depend on nothing but what the test inserts.
class StatusRankListTest : public statustest::StatusListTest {
protected:
    // A key code that the button test binds to the list. Its neighbour, 71, serves there as the
    // key that must leave the list open.
    static constexpr int kPoliticsKey = 70;

    void SetUp() override
    {
        // The base may skip the test, and a skip raised inside it returns from the base's SetUp
        // alone. The check below it stops this SetUp too, before it runs SQL on databases that may
        // not be set up.
        StatusListTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        exec("DELETE FROM CharacterRank; DELETE FROM GameConflict; DELETE FROM GameContact;");
        // Type 49 holds the sort, 48 a picked filter, and 18 with status 1 marks the Coalition as
        // founded. With these gone a test begins on the default sort, unfiltered, with the
        // Coalition unlisted.
        exec("DELETE FROM GameState WHERE stateType IN (18, 47, 48, 49, 10011, 10012);");
        // Replaces factions 11 and 12 with rows whose names are known here, since shown returns
        // row titles and the tests compare them as text.
        exec("DELETE FROM map.MapFaction WHERE _id IN (11, 12);");
        exec("INSERT INTO map.MapFaction (_id, factionName, factionType) VALUES (11, 'Radev Collective', 5), "
             "(12, 'United Coalition', 5);");
    }
    // Adds one standing. With the defaults the faction's cell reads "No Rank", "No Permit" and "No
    // Edict"; a nonzero value puts a title in that place. Call it once per faction after the table
    // has been emptied.
    void rank(int faction, int rep, int rankValue = 0, int permit = 0, int edict = 0)
    {
        exec("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) VALUES (" +
             std::to_string(faction) + ", " + std::to_string(rep) + ", " + std::to_string(rankValue) + ", " +
             std::to_string(permit) + ", " + std::to_string(edict) + ", 0);");
    }
    // Adds one conflict, with a's score first. The order of the calls matters: the first conflict
    // inserted is "conflict 0" in shown, the next "conflict 1". A faction may stand on either
    // side, so conflict(3, 1, ...) belongs to 1 as much as to 3.
    void conflict(int a, int b, int type, int scoreA, int scoreB, int started = 0)
    {
        exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
             "factionScore2, regionId, gameContactId, factionScorePlayer, factionScore2Player, blockId) VALUES (" +
             std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(started) + ", 9999, " +
             std::to_string(type) + ", " + std::to_string(scoreA) + ", " + std::to_string(scoreB) +
             ", 0, 0, 0, 0, 0);");
    }
    KVStatusRankList* openList(KVRegionMapScene* map, RecordingOverlay& host)
    {
        // The same host supplies the kind the list is created with and receives the list's
        // reports, so the two can't disagree.
        return layOver(KVStatusRankList::create(host.kind, quadrantId, map), &host);
    }
    // The rows as the player reads them: a faction by its name, a conflict
    // row by the place of its conflict.
    static std::vector<std::string> shown(KVStatusRankList* list)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < list->getRows()->count(); ++i) {
            auto* row = static_cast<KVStatusListRow*>(list->getRows()->objectAtIndex(i));
            // sourceIndex counts conflicts from zero, so two faction rows may both be followed by
            // the same "conflict 1" when the two factions fight each other.
            out.push_back(row->kind == KVStatusRankList::kFactionRow ? row->title
                                                                     : "conflict " + std::to_string(row->sourceIndex));
        }
        return out;
    }
    // The texts of the cell's shown labels, in drawing order.
    static std::vector<std::string> shownTexts(sg::SGNode* node)
    {
        std::vector<std::string> out;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(sg::SGNode*)> visit = [&](sg::SGNode* n) {
            // A hidden node ends the walk for its whole subtree. A recycled cell may still carry
            // the layout of its former kind, hidden, and that layout's labels must not count as
            // shown.
            if (!n->isVisible()) {
                return;
            }
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(n)) {
                out.push_back(label->getString());
            }
            sg::SGArray* children = n->getChildren();
            // A node without children may have no array at all, hence the null check in the loop's
            // condition.
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                visit(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        visit(node);
        return out;
    }
    // The shown texts of the list's detail from its top down.
    static std::vector<std::string> panelLines(KVStatusRankList* list)
    {
        std::vector<std::pair<float, std::string>> found;
        std::function<void(sg::SGNode*)> visit = [&](sg::SGNode* n) {
            if (!n->isVisible()) {
                return;
            }
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(n)) {
                // The label's top edge is taken in world space, since labels under different
                // parents have positions that can't be compared directly.
                const float top =
                    label->convertToWorldSpace(sg::SGPoint(0.0f, label->getContentSize().height)).y;
                found.emplace_back(top, label->getString());
            }
            sg::SGArray* children = n->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                visit(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        visit(list->getPanelLayer());
        // World y grows upwards, so the larger top comes first. The stable sort leaves labels of
        // equal height in the order the walk met them.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string> out;
        for (const auto& line : found) {
            out.push_back(line.second);
        }
        return out;
    }
    static sg::extension::SGTableViewCell* cellOf(KVStatusRankList* list, int index)
    {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        // The table holds no cell for a row that is out of view. The list is then asked for one as
        // the table's data source would be, so that long lists can be checked without scrolling.
        return cell != nullptr ? cell : list->tableCellAtIndex(list->getTableView(), static_cast<unsigned>(index));
    }
};

// The rows of every sort, each faction with at most its first conflict
// below it; hidden factions dropped; the filter and sort kept on reopening.
TEST_F(StatusRankListTest, RowsSortsAndFiltersAreKeptOnReopening)
{
    // Reputations are all different, which gives one right order: 20, 5, -1, -25 for factions 1,
    // 3, 11 and 2. Faction 12 has the highest, 50, and would lead the list if it were not hidden;
    // faction 10 appears in none of the expected lists either.
    rank(1, 20);
    rank(2, -25);
    rank(3, 5);
    rank(10, 0);
    rank(11, -1);
    rank(12, 50);
    conflict(5, 6, 1, 1, 1);  // between two unlisted factions: no row
    conflict(3, 1, 2, 7, 3);  // the first of both 3 and 1
    // Faction 5 has no standing and so no row, yet the conflict is still shown below faction 2.
    conflict(2, 5, 4, 0, 0);
    conflict(1, 2, 5, 1, 1);  // 1 and 2 already have their first
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // filters holds the ids to switch on before sorting, and rows the expected result in the form
    // that shown gives.
    struct Case {
        const char* name;
        int sort;
        std::vector<int> filters;
        std::vector<std::string> rows;
    };
    // Lowest first turns the factions round but not the pairs: a conflict row stays below its
    // faction. So 2 (-25) with "conflict 2" leads, then 11 (-1) alone, then 3 (5) and 1 (20), both
    // with "conflict 1".
    const std::vector<Case> cases = {
        {"reputation, highest first (the default)",
         6,
         {},
         {"Ve Zevivo Syndicate", "conflict 1", "Syndicate Razizad", "conflict 1", "Radev Collective",
          "Dazed Syndicate", "conflict 2"}},
        {"reputation, lowest first",
         8,
         {},
         {"Dazed Syndicate", "conflict 2", "Radev Collective", "Syndicate Razizad", "conflict 1",
          "Ve Zevivo Syndicate", "conflict 1"}},
        {"by faction",
         5,
         {},
         {"Ve Zevivo Syndicate", "conflict 1", "Dazed Syndicate", "conflict 2", "Syndicate Razizad",
          "conflict 1", "Radev Collective"}},
        {"by name",
         2,
         {},
         {"Dazed Syndicate", "conflict 2", "Radev Collective", "Syndicate Razizad", "conflict 1",
          "Ve Zevivo Syndicate", "conflict 1"}},
        {"by type, equal types by faction, the local filter on",
         1,
         {2},
         {"Ve Zevivo Syndicate", "conflict 1", "Dazed Syndicate", "conflict 2", "Syndicate Razizad",
          "conflict 1", "Radev Collective"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOverlay host(4);
        KVStatusRankList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        for (int id : c.filters) {
            ASSERT_TRUE(pickFilter(list, id));
        }
        ASSERT_TRUE(pickSort(list, c.sort));
        EXPECT_EQ(shown(list), c.rows);
        EXPECT_EQ(list->getSelectedIndex(), 0);
        list->close();
        // The scene runs on for a moment after the close, before the host's count is read and a
        // second list is opened on the same host.
        tick(0.1f);
        EXPECT_EQ(host.closed, 1);

        KVStatusRankList* again = openList(map, host);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(shown(again), c.rows) << "the sort comes back";
        // The stored filter is a row of type 48: one row for the one picked filter, none when the
        // case picks nothing.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), c.filters.empty() ? 0 : 1);
        // Picking filter 1 clears the stored filter. The following cases rely on it, as they
        // expect no row of type 48.
        ASSERT_TRUE(pickFilter(again, 1));
        again->close();
        tick(0.1f);
    }
    // The sort is stored as its own id, and the last case picked 1.
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 49;"), 1);

    // Once the Coalition is founded it is listed like the others.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (18, 1);");
    RecordingOverlay host(4);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // The stored sort is still the one by type, so reputation is picked again. Now that faction 12
    // is listed, its 50 stands above the 20 of faction 1.
    ASSERT_TRUE(pickSort(list, 6));
    EXPECT_EQ(shown(list).front(), "United Coalition");
    EXPECT_TRUE(list->getShowCoalition());
}

// A faction row shows its banner, reputation and badges, a conflict row up
// to two conflicts and a count of the rest; a cell taken back from the
// table's free cells shows exactly what a new cell shows.
// A pin the save refuses to keep has the game made again from the save,
// which says why in a box: the list goes with its play, and the list opened
// again on the map made again stands unpinned, as the save holds it.
TEST_F(StatusRankListTest, APinTheSaveRefusesIsNoPinOnceTheGameIsMadeAgain)
{
    rank(1, 20);
    rank(3, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Over the region map, where the pin answers.
    RecordingOverlay host(1);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->getPinned());
    tick(1.0f);
    sgtest::ReleaseRefusal refusal;
    refusal.name = "list_pin";
    // The refusal is set on the save's own connection just before the press, so that opening the
    // map and the list is stored as usual and the pin is what fails.
    refusal.watch(databases().save->getDb()->handle());
    ASSERT_TRUE(sgtest::pressDrawn(list->getPinButton(), "the pin"));
    tick(0.1f);
    // Taken off ahead of the assertions: a failing ASSERT returns at once and would leave the
    // connection watched through a local that is gone. The second press further down also has to
    // be stored.
    sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
    ASSERT_EQ(refusal.refused, 1) << "the pin's step was refused";
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    // The first map and its list ended with the play that was undone. From here the test works
    // with the new map and uses the old pointer for nothing but this comparison.
    ASSERT_NE(again, map) << "the game was made again";
    // "not authorized" is SQLite's own message for an action its authorizer denies; the box adds
    // it to the map's fixed text.
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized");
    // A pinned list is the presence of a row under kPinKey, so no row means not pinned.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(KVStatusRankList::kPinKey) +
                  ";"),
              0);

    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);
    RecordingOverlay hostAgain(1);
    KVStatusRankList* reopened = openList(again, hostAgain);
    ASSERT_NE(reopened, nullptr);
    tick(1.0f);
    EXPECT_FALSE(reopened->getPinned()) << "the list stands as the save holds it";
    // The same press, no longer refused, shows that the refusal left the pin usable and that this
    // time the row is written.
    EXPECT_TRUE(sgtest::pressDrawn(reopened->getPinButton(), "the pin"));
    EXPECT_TRUE(reopened->getPinned());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(KVStatusRankList::kPinKey) +
                  ";"),
              1);
}

TEST_F(StatusRankListTest, CellsShowFactionsAndConflictsAlsoWhenRecycled)
{
    rank(1, 0);
    rank(2, -25, 1, 2, 1);
    rank(3, 5);
    rank(4, 7);
    rank(6, -30);
    // Conflicts 0 and 1 carry the same lead from opposite sides: 12 to 5 with faction 1 first, and
    // 5 to 12 with it second. Both must read as faction 1 ahead by 7, so a cell that took the
    // first score for the leader's would fail.
    conflict(1, 2, 2, 12, 5);
    conflict(3, 1, 3, 5, 12);
    conflict(1, 4, 4, 3, 3);
    // Faction 5 has no standing here, but the conflict still counts towards the four of faction 1,
    // two of which are shown and two summed up as "+2 Additional Conflicts".
    conflict(5, 1, 1, 0, 0);
    conflict(2, 3, 1, 4, 4);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);

    // Faction 1 has four conflicts, 2 and 3 two each, 4 one and 6 none.
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pickSort(list, 5));
    // By faction, each row pair shows that faction's first conflict: 0 for both 1 and 2, 1 for 3,
    // 2 for 4. Faction 6 has none, so its row ends the list alone.
    ASSERT_EQ(shown(list), (std::vector<std::string>{"Ve Zevivo Syndicate", "conflict 0", "Dazed Syndicate", "conflict 0",
                                                     "Syndicate Razizad", "conflict 1",
                                                     "House Zazure", "conflict 2", "Steel Song"}));
    // The expected texts are beginnings, in drawing order: "0 Rep (" leaves open what follows the
    // bracket. With exact set, the cell may show no further label.
    struct Row {
        int faction;  // 0: a conflict row
        std::vector<std::string> texts;
        bool exact;
    };
    const std::string ahead = "Ve Zevivo is winning by 7 pts";
    const std::string tie = "Two Factions locked in a dead tie";
    const std::vector<Row> expected = {
        {1, {"Ve Zevivo Syndicate", "0 Rep (", "No Rank", "No Permit", "No Edict"}, true},
        {0, {"Trade War", "Spy War", ahead, ahead, "+2 Additional Conflicts"}, true},
        {2, {"Dazed Syndicate", "-25 Rep ("}, false},
        {0, {"Trade War", "Trade Ban", ahead, tie}, true},
        {3, {"Syndicate Razizad", "5 Rep (", "No Rank", "No Permit", "No Edict"}, true},
        {0, {"Spy War", "Trade Ban", ahead, tie}, true},
        {4, {"House Zazure", "7 Rep (", "No Rank", "No Permit", "No Edict"}, true},
        {0, {"Solar War", tie}, true},
        {6, {"Steel Song", "-30 Rep (", "No Rank", "No Permit", "No Edict"}, true},
    };
    // An ASSERT inside the lambda leaves the lambda, not the test, so a failure in the first pass
    // still lets the second one run.
    auto check = [&](KVStatusRankList* l, const char* when) {
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(std::string(when) + ", row " + std::to_string(i));
            const Row& row = expected[i];
            sg::extension::SGTableViewCell* cell = cellOf(l, static_cast<int>(i));
            ASSERT_NE(cell, nullptr);
            const std::vector<std::string> texts = shownTexts(cell);
            if (row.exact) {
                ASSERT_EQ(texts.size(), row.texts.size()) << "nothing else is shown";
            }
            ASSERT_GE(texts.size(), row.texts.size());
            for (size_t k = 0; k < row.texts.size(); ++k) {
                EXPECT_EQ(texts[k].substr(0, row.texts[k].size()), row.texts[k]) << k;
            }
            sg::SGNode* layout = cell->getChildByTag(KVStatusRankList::kFactionLayoutTag);
            sg::SGNode* conflicts = cell->getChildByTag(KVStatusRankList::kConflictLayoutTag);
            // A layout that was never built and one that is built but hidden both count as not
            // shown. New cells and recycled cells can differ in this and still pass alike.
            EXPECT_EQ(layout != nullptr && layout->isVisible(), row.faction != 0);
            EXPECT_EQ(conflicts != nullptr && conflicts->isVisible(), row.faction == 0);
            if (row.faction == 0) {
                continue;
            }
            // The highlight has to follow the selection: row 0 in the first pass, row 2 in the
            // second, after the touch.
            EXPECT_EQ(layout->getChildByTag(KVStatusRankList::kHighlightTag)->isVisible(),
                      static_cast<int>(i) == l->getSelectedIndex());
            auto* rankBadge = static_cast<sg::SGSprite*>(layout->getChildByTag(KVStatusRankList::kBadgeTag));
            // The rank badge is drawn faintly, at opacity 82, for a faction without a rank, and in
            // full for faction 2.
            EXPECT_EQ(rankBadge->getOpacity(), row.faction == 2 ? 255 : 82);
            const std::string banner = "banner_" + std::to_string(row.faction) + ".png";
            // frameOf is given a single candidate, so it answers with that name or, for another
            // picture, with something unequal to it.
            EXPECT_EQ(frameOf(static_cast<sg::SGSprite*>(layout->getChildByTag(KVStatusRankList::kBannerTag)),
                              {banner}),
                      banner);
        }
    };
    check(list, "new cells");
    // Dazed Syndicate, with its rank, permit and edict, reads its titles.
    const std::vector<std::string> serakh = shownTexts(cellOf(list, 2));
    // Name, reputation, rank, permit and edict, in this order, which is what the indexes 2 to 4
    // rely on.
    ASSERT_EQ(serakh.size(), 5u);
    EXPECT_NE(serakh[2], "No Rank");
    EXPECT_NE(serakh[3], "No Permit");
    EXPECT_NE(serakh[4], "No Edict");

    // Another sort swaps the kinds of the rows: the cells come back from the
    // free queue and are refilled, then swapped back again.
    ASSERT_TRUE(pickSort(list, 8));
    // Lowest first puts faction 6 (-30) on row 0. It has no conflict, so faction 2 (-25) moves up
    // to row 1, where "conflict 0" stood before.
    ASSERT_EQ(shown(list)[1], "Dazed Syndicate") << "a faction row where a conflict row was";
    ASSERT_TRUE(pickSort(list, 5));
    // Moves the selection off row 0, so the second pass also catches a recycled cell that kept its
    // old highlight.
    touchRow(list, 2);
    check(list, "recycled cells");
}

// The header strip lies over the faction's name, drawn after it, and the
// name reads through the strip's band: the player presses the row there.
TEST_F(StatusRankListTest, TheFactionsNameReadsThroughItsHeaderStrip)
{
    rank(1, 5);
    rank(3, 9);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // The row is looked up by name, which keeps the test independent of the sort in force.
    const int row = positionOf(shown(list), "Syndicate Razizad");
    ASSERT_GE(row, 0);
    sg::SGNode* layout = cellOf(list, row)->getChildByTag(KVStatusRankList::kFactionLayoutTag);
    ASSERT_NE(layout, nullptr);
    sg::SGNode* name = layout->getChildByTag(KVStatusRankList::kNameTag);
    ASSERT_NE(name, nullptr);
    const std::vector<sg::SGNode*> order = sgtest::childrenInDrawOrder(layout);
    const auto strip = std::find_if(order.begin(), order.end(),
                                    [](sg::SGNode* n) { return sgtest::showsNineSlice(n, "ui_table7_headerrow.png"); });
    ASSERT_NE(strip, order.end());
    // The distance is positive when the strip comes later in drawing order. If the name were
    // missing, find would return the end and the check would fail instead of passing by chance.
    EXPECT_GT(strip - std::find(order.begin(), order.end(), name), 0) << "the strip is drawn over the name";
    EXPECT_TRUE((*strip)->boundingBox().intersectsRect(name->boundingBox())) << "and lies over it";
    // Asks for more than 0.05 of the name to read through, so a strip drawn fully opaque over it
    // would fail even with the order and the overlap right.
    EXPECT_GT(sgtest::shareReadingThrough(director, name, *strip, [this] { redraw(); }), 0.05f)
        << "the name's letters read through the strip";

    // Presses at the caption itself, the very place the strip covers.
    ASSERT_TRUE(sgtest::pressCellCaption(list->getTableView(), "Syndicate Razizad", {}));
    EXPECT_EQ(list->getSelectedIndex(), row);
}

// The panel of a faction: header, the reputation sentence of its band,
// every conflict, charter badges and the landing zone restrictions.
TEST_F(StatusRankListTest, ThePanelTellsTheStandingByReputation)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        int rep;
        const char* sentence;
        std::vector<std::string> restrictions;
    };
    const std::string upgrade = "officials will deny us the right to upgrade";
    const std::string doctor = "The blackhearted doctors";
    const std::string spice = "The barbarous";
    const std::string repair = "starport mechanics will refuse";
    const std::string recruit = "officials will prevent any new crew members";
    const std::string fuel = "starport officials will deny us the critical right to buy fuel";
    // The values sit on both sides of the turning points: 10 and 11, -10 and -11, -20 and -21. The
    // sentence and the restrictions turn separately: -20 already changes the sentence, while the
    // mechanics' refusal appears at -21. Restrictions are listed in the panel's order, so those
    // that come last, recruits and fuel at -31, stand at the top.
    const std::vector<Case> cases = {
        {0, "we have had very few or no encounters with", {}},
        {10, "hopes that we will continue to support", {}},
        {11, "is impressed by our support", {}},
        {-1, "is watching us closely", {}},
        {-10, "is watching us closely", {}},
        {-11, "is watching us closely", {upgrade, doctor}},
        {-16, "is watching us closely", {upgrade, spice, doctor}},
        {-19, "is watching us closely", {upgrade, spice, doctor}},
        {-20, "bad blood has been spilt", {upgrade, spice, doctor}},
        {-21, "bad blood has been spilt", {repair, upgrade, spice, doctor}},
        {-31, "bad blood has been spilt", {recruit, fuel, repair, upgrade, spice, doctor}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rep);
        // The map stays open across the cases; the standing is replaced and a new list reads it.
        // With one faction in the table its row is the first, and its panel is the one shown.
        exec("DELETE FROM CharacterRank;");
        rank(3, c.rep);
        RecordingOverlay host(4);
        KVStatusRankList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        // The first row's panel shows beside the table.
        const std::vector<std::string> texts = panelLines(list);
        // Gives the index of the first line containing the part, or -1. The lines run from top to
        // bottom, so a larger index means lower on the panel.
        auto at = [&](const std::string& part) {
            for (size_t i = 0; i < texts.size(); ++i) {
                if (texts[i].find(part) != std::string::npos) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        EXPECT_GE(at("Syndicate Razizad"), 0);
        EXPECT_GE(at("With " + std::to_string(c.rep) + " Reputation, "), 0);
        EXPECT_GE(at(c.sentence), 0);
        EXPECT_EQ(at("Landing Zone Restrictions") >= 0, !c.restrictions.empty());
        // Starts from the heading, so the first restriction must stand below it and each further
        // one below the last. A text that is missing gives -1 and fails the comparison.
        int last = at("Landing Zone Restrictions");
        for (const std::string& line : c.restrictions) {
            EXPECT_GT(at(line), last) << line << ": in order";
            last = at(line);
        }
        // Counts the restrictions by the wording they share, which catches one that is shown but
        // not expected.
        int lines = 0;
        for (const std::string& text : texts) {
            lines += text.find("as our Reputation is less than") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, static_cast<int>(c.restrictions.size()));
        EXPECT_EQ(at("Charter Badges"), -1);
        EXPECT_GT(at("Contacts"), at(c.sentence)) << "the contacts heading also without contacts";
        list->close();
        tick(0.1f);
    }
}

// Opened on a fresh game, before any landing has loaded the landing
// screens' sheets, the panel draws each landing restriction's icon.
TEST_F(StatusRankListTest, BeforeAnyLandingThePanelDrawsEachRestrictionsIcon)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // At -31 all six restrictions apply, one for each icon looked for below.
    rank(3, -31);
    RecordingOverlay host(4);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(showsText(list->getPanelLayer(), "Landing Zone Restrictions"));
    for (const char* frame : {"icon_landed_recruit.png", "icon_landed_refuel.png", "icon_landed_repair.png",
                              "icon_landed_upgradeship.png", "icon_landed_spice.png", "icon_landed_doctor.png"}) {
        SCOPED_TRACE(frame);
        bool drawn = false;
        // One node showing the frame anywhere in the panel is enough.
        walk(list->getPanelLayer(), [&](sg::SGNode* n) { drawn = drawn || sgtest::showsFrame(n, frame); });
        EXPECT_TRUE(drawn);
    }
}

// A conflict row shows its faction's panel, with a block for each of the
// faction's conflicts, its permit and its known contacts with their
// services; the panel's hovers go with the next selection.
TEST_F(StatusRankListTest, SelectingAConflictShowsItsFactionsPanel)
{
    // Permit 2 is what brings the "Charter Badges" block. Faction 2 gets no standing, so its
    // conflicts appear under 1 and 3 alone.
    rank(3, 30, 0, 2, 0);
    rank(1, 10);
    // The first and third conflicts belong to faction 3, again from both sides: 9 to 2 gives the
    // stronger position by 7, and 3 to 7 a lead of 4. The second, 1 to 1 between 1 and 2, must
    // stay off this panel.
    conflict(3, 1, 5, 9, 2, 0);
    conflict(1, 2, 2, 1, 1);
    conflict(2, 3, 2, 3, 7);
    // The current turn equals the turn the conflict started, which is why the panel says "Has
    // lasted no time".
    setTurn(0);
    const int zone = zoneIn(quadrantId, 3);
    // Defines the contact type afresh, so the services offered are those given here: missions,
    // rank, a market of 1, a pardon of 2 and a discount.
    exec("DELETE FROM data.Contact WHERE _id = 4010;");
    exec("INSERT INTO data.Contact (_id, typeName, description, defaultFaceId, offerMission, offerRank, offerPermit, "
         "offerEdict, offerMarket, offerRecruit, offerService, offerBuyRumor, offerBuyData, offerPardon, "
         "offerDiscount, minRep, notWanted, startingContact, zoneTypeHint, baseInfluence, unlockId, powerLevel) "
         "VALUES (4010, 'Broker', '', 1, 1, 1, 0, 0, 1, 0, 26, 0, 0, 2, 1, 0, 0, 0, 1, 10, -1, 1);");
    // The contact is known to the player, belongs to faction 3 and stands in one of its zones. Its
    // contactRep of 4 and influenceScore of 12 come back as "4 Reputation, 12 Influence".
    exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
         "missionGoalId, missionGoalType, storyContactId, isStarred, contactUsedTurnAlt) VALUES (4010, 100, 3, 1, "
         "'Ada', 12, 12, " +
         std::to_string(zone) + ", 4, 1, 0, 0, 0, 0, 0, 0, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(shown(list), (std::vector<std::string>{"Syndicate Razizad", "conflict 0", "Ve Zevivo Syndicate",
                                                     "conflict 0"}));
    // Row 0 is selected on opening, so the selection is first moved away. Otherwise the touch on
    // the conflict row could do nothing and the check would still pass.
    touchRow(list, 2);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    touchRow(list, 1);
    EXPECT_EQ(list->getSelectedIndex(), 0) << "the faction row above the conflict row";
    // For faction rows only: a conflict row need not have the faction layout that is followed
    // here.
    auto highlighted = [&](int row) {
        return cellOf(list, row)
            ->getChildByTag(KVStatusRankList::kFactionLayoutTag)
            ->getChildByTag(KVStatusRankList::kHighlightTag)
            ->isVisible();
    };
    EXPECT_TRUE(highlighted(0));
    EXPECT_FALSE(highlighted(2));
    sg::SGNode* panel = list->getPanelLayer();
    for (const char* text : {"Razizad has the stronger position by 7 pts", "Has lasted no time", "Alliance",
                             "Razizad is winning by 4 pts", "Charter Badges", "Our charter bears the stamp",
                             "Ada", "4 Reputation, 12 Influence"}) {
        EXPECT_TRUE(showsText(panel, text)) << text;
    }
    EXPECT_FALSE(showsText(panel, "Two Factions locked in a dead tie")) << "the conflict of two other factions";
    EXPECT_FALSE(showsText(panel, "Landing Zone Restrictions"));

    // The contact's services from the right: pardon (universal), discount
    // and then rank and missions; no black market for a market of 1, no
    // rare goods without a resource.
    std::vector<std::pair<float, std::string>> icons;
    // The black market is among the names although it must not appear: if it were drawn, it would
    // be recognised and spoil the expected order.
    const std::vector<std::string> names = {
        "icon_prop_icon_contact_discount.png", "icon_prop_icon_contact_pardon.png",
        "icon_prop_icon_contact_blackmarket.png", "icon_prop_icon_contact_rank.png",
        "icon_prop_icon_contact_mission.png"};
    walk(panel, [&](sg::SGNode* n) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(n);
        // The service icons are told from the panel's other sprites by their place, anchored at
        // the top at height 60. Their x values can be compared because there is one contact and so
        // one row of icons.
        if (sprite != nullptr && sprite->getAnchorPoint().y == 1.0f && sprite->getPosition().y == 60.0f) {
            const std::string frame = frameOf(sprite, names);
            if (!frame.empty()) {
                icons.emplace_back(sprite->getPosition().x, frame);
            }
        }
    });
    std::sort(icons.begin(), icons.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> order;
    for (const auto& icon : icons) {
        order.push_back(icon.second);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"icon_prop_icon_contact_discount.png",
                                               "icon_prop_icon_contact_pardon.png", "icon_prop_icon_contact_rank.png",
                                               "icon_prop_icon_contact_mission.png"}));
    // Must hold before the first two icons are indexed; neighbours stand 60 apart.
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_FLOAT_EQ(icons[0].first - icons[1].first, 60.0f);

    // Read before the next touch, as the selection replaces the hovers. An unchanged or growing
    // count would mean the old panel's hovers were left behind.
    const unsigned withPanel = list->getHoverLayer()->getHovers()->count();
    touchRow(list, 2);
    // Drennvale: no contacts, two conflicts: fewer hovers, none of the old.
    EXPECT_LT(list->getHoverLayer()->getHovers()->count(), withPanel);
    EXPECT_TRUE(showsText(list->getPanelLayer(), "Two Factions locked in a dead tie"));
}

// The map's "Faction Politics" button opens the list over the map; its key
// closes it again.
TEST_F(StatusRankListTest, TheHexButtonOpensTheListAndItsKeyClosesIt)
{
    rank(3, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(mapHud, nullptr);
    map->setMapHud(mapHud);
    map->setHud(mapHud);
    // The map is past its arrival banner, after which the HUD shows.
    mapHud->showHud();
    // Has to come before the button is pressed, so that the map's HUD can be given a list to open.
    statuslists::registerListMaker();
    // Binds the test's key to the action that opens and closes this list.
    map->keyBindings[kPoliticsKey] = 6003;
    auto findList = [&]() {
        KVStatusRankList* found = nullptr;
        // Keeps the first list met and gives null when the scene holds none, so the same search
        // proves both opening and closing.
        walk(scene, [&](sg::SGNode* n) { found = found != nullptr ? found : dynamic_cast<KVStatusRankList*>(n); });
        return found;
    };
    ASSERT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(1), "the politics hex button"));
    // Opening may take several frames. The wait ends as soon as the list is there and gives up
    // after 20 steps of 0.1, two seconds of game time.
    for (int i = 0; i < 20 && findList() == nullptr; ++i) {
        tick(0.1f);
    }
    KVStatusRankList* list = findList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getHostKind(), 1);
    EXPECT_TRUE(mapHud->isOverlayOpen());
    EXPECT_EQ(mapHud->getOverlayKind(), 8) << "the HUD's overlay kind of this list";
    EXPECT_GT(mapHud->getOverlayWidth(), 0);
    EXPECT_EQ(mapHud->getOverlayWidth(), static_cast<int>(list->getListFrameSize().x)) << "the map centres beside it";
    typeKey(kPoliticsKey + 1);
    tick(0.1f);
    EXPECT_NE(findList(), nullptr) << "another key leaves it open";
    typeKey(kPoliticsKey);
    tick(0.1f);
    EXPECT_EQ(findList(), nullptr);
    EXPECT_FALSE(mapHud->isOverlayOpen());

    // The key opens it as the button does.
    typeKey(kPoliticsKey);
    for (int i = 0; i < 20 && findList() == nullptr; ++i) {
        tick(0.1f);
    }
    EXPECT_NE(findList(), nullptr);
}

// A sort or a filter the save refuses to keep has the game made again from
// the save, which says why in a box: the stored choices stay as they were,
// and the list opened again on the map made again reads them.
TEST_F(StatusRankListTest, AChoiceThatCannotBeStoredHasTheGameMadeAgainWithTheStoredChoices)
{
    rank(1, 20);
    rank(3, 5);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Stored directly and before the trigger exists, so there is an old choice, highest reputation
    // first, that a refused one could damage.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (49, 6);");
    // Raises an error on inserting any of the listed types; its text is what the box must repeat.
    // It stays in force for both rounds, so it also has to refuse on the game made again after the
    // first.
    exec("CREATE TEMP TRIGGER refuse_choices BEFORE INSERT ON main.GameState WHEN NEW.stateType IN (47, 48, 49) "
         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END;");
    for (const char* choice : {"a sort", "a filter"}) {
        SCOPED_TRACE(choice);
        // Over the region map, where the pin answers.
        RecordingOverlay host(1);
        KVStatusRankList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        if (std::string(choice) == "a sort") {
            ASSERT_TRUE(pickSort(list, 8));
        } else {
            ASSERT_TRUE(pickFilter(list, 2));
        }
        tick(0.1f);
        KVRegionMapScene* again = mapInPlay();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, map) << "the game was made again";
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "the disk is full");
        // Still 6, neither 8 nor missing: whatever the refused step had done to the old row is
        // undone with it.
        EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 49;"), 6) << "the old choice is kept whole";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 0);
        ASSERT_TRUE(closeUndoneBox());
        tick(0.5f);
        // The next round, and the list opened after the loop, need the map now in play.
        map = again;
    }
    exec("DROP TRIGGER refuse_choices;");
    RecordingOverlay host(1);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // Highest first gives 20 before 5. The refused sort, lowest first, would show the two the
    // other way round.
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Ve Zevivo Syndicate", "Syndicate Razizad"}))
        << "sorted by the stored choice, not by the refused one";
    touchRow(list, 1);
    EXPECT_EQ(list->getSelectedIndex(), 1) << "the list answers";
}

// The list as a 1280 x 720 window lays it out.
class FactionsAtDesignSizeTest : public StatusRankListTest {
protected:
    // The same shape as 1280 x 720: 1742 / 980 and 1280 / 720 are both about 1.78.
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
};

// Each of the three drop-downs, opened by its button where it is drawn,
// holds its choices inside its panel and under its title: the upper row of
// "Sort by:" stands clear of the title's letters.
TEST_F(FactionsAtDesignSizeTest, TheDropDownsHoldTheirChoicesUnderTheirTitles)
{
    rank(1, 20);
    rank(2, -25);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // Pairs each button with the panel it opens; the title names the pair in a failure's trace.
    const struct {
        const char* title;
        sg::SGMenuItemSprite* button;
        CCGDropdownWidget* dropdown;
    } dropdowns[] = {{"Take Action", list->getActionButton(), list->getActionDropdown()},
                     {"Filter by:", list->getFilterButton(), list->getFilterDropdown()},
                     {"Sort by:", list->getSortButton(), list->getSortDropdown()}};
    for (const auto& d : dropdowns) {
        SCOPED_TRACE(d.title);
        expectDropDownHoldsItsChoices(d.button, d.dropdown);
    }
}

// The detail of a faction, its heading, standing and contacts, stands whole
// inside its view.
TEST_F(FactionsAtDesignSizeTest, TheDetailStandsInsideItsView)
{
    // With a rank and a permit besides the reputation, the detail has more to fit in than a bare
    // standing.
    rank(3, 24, 2, 1);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusRankList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    // The detail shown is that of the selected row, so the selection is made sure of before the
    // panel is measured.
    ASSERT_EQ(list->getSelectedIndex(), 0);
    expectDetailInsideItsView(list);
}

}  // namespace ranklisttest
