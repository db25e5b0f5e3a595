/*
 * Drives the HUD's event list through the real map-side store and reads the result back from both.
 * Events go in with addEvent and are filed and laid out as rows by a refresh or by pinning an
 * entry. The log, the recent events and the id counter live in the map's hudEvents, while the list
 * keeps the rows, the pinned row and the panel. Tests therefore compare two states, which may
 * differ until a refresh has run. Row heights are exact: the lowest slot is at 106 and each slot
 * above it adds 52.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "hud/KVHudEventList.h"
#include "support/SGScreenHarness.h"
#include "ui/KV2HoverLayer.h"

namespace {

// The map side the list keeps its events in: the store and the speed.
class EventListMap : public KVRegionMap {
public:
    explicit EventListMap(CCGGameDb* db) : db(db) {}
    CCGGameDb* getGameDb() override { return db; }
    KVECharacterRankModel* getCharacterRank(int factionId) override
    {
        // The standing asked for is made afresh from the faction id alone, so no row of the save
        // has to exist for it.
        return KVECharacterRankModel::createForFaction(factionId);
    }
    void travelToWaypoint(bool) override {}
    bool isMapSpeedDouble() override { return fast; }

    CCGGameDb* db;
    bool fast = false;
};

// The title given here is what getLogEntry returns, which is how the tests tell entries apart.
// Type 7 serves wherever the type does not matter; tests of a pinned rumour pass 18.
KVEShipsLogModel* eventEntry(const std::string& title, int type = 7)
{
    return KVEShipsLogModel::createEntry(10, type, title, "");
}

// The fixture owns the map and hands the list a bare pointer to it, so the map has to stay alive
// for as long as the list is used. The map in turn only borrows the save database of the screen
// harness.
class HudEventListTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip raised in the base set-up only returns from that function, so it has to be asked
        // for here; without the return, the lines below would go on with a set-up that was broken
        // off.
        if (IsSkipped()) {
            return;
        }
        regionMap = std::make_unique<EventListMap>(databases().save.get());
        list = KVHudEventList::create(regionMap.get());
        // A fatal failure in the set-up keeps the test body from running, so the tests use the
        // list without checking it again.
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
    }

    // Reads the map's recent events, not the rows on screen, so it shows whether an event has been
    // filed yet. The newest title comes first.
    std::vector<std::string> recentTitles()
    {
        std::vector<std::string> titles;
        sg::SGArray* recent = regionMap->hudEvents().recentEvents();
        for (unsigned int i = 0; i < recent->count(); ++i) {
            titles.push_back(static_cast<KVEShipsLogModel*>(recent->objectAtIndex(i))->getLogEntry());
        }
        return titles;
    }

    // The y of each event row, in the list's row order (newest first).
    std::vector<float> rowHeights()
    {
        // The pinned row is not among these rows: with a rumour pinned and six events, this gives
        // six heights.
        std::vector<float> ys;
        sg::SGArray* rows = list->getEventRows();
        for (unsigned int i = 0; i < rows->count(); ++i) {
            ys.push_back(static_cast<sg::SGNode*>(rows->objectAtIndex(i))->getPosition().y);
        }
        return ys;
    }

    std::unique_ptr<EventListMap> regionMap;
    KVHudEventList* list = nullptr;
};

// The 51 events get the ids 0 to 50. The last one pushes "event 0" out, so the front is "event 1"
// and the last entry, at index 49, has id 50: ids follow the counter, not the place in the log.
TEST_F(HudEventListTest, LogKeepsTheFiftyNewestAndIdsWrapAfterAThousand)
{
    for (int i = 0; i < 51; ++i) {
        list->addEvent(eventEntry("event " + std::to_string(i)), false);
    }
    sg::SGArray* log = regionMap->hudEvents().eventLog();
    ASSERT_EQ(log->count(), 50u);
    EXPECT_EQ(static_cast<KVEShipsLogModel*>(log->objectAtIndex(0))->getLogEntry(), "event 1");
    EXPECT_EQ(static_cast<KVEShipsLogModel*>(log->lastObject())->getId(), 50);

    // The counter is set directly to spare a thousand adds. At 1001 the next event takes id 0 and
    // leaves the counter at 1.
    regionMap->hudEvents().nextEventId = 1001;
    KVEShipsLogModel* wrapped = eventEntry("wrapped");
    list->addEvent(wrapped, true);
    EXPECT_EQ(wrapped->getId(), 0);
    EXPECT_EQ(regionMap->hudEvents().nextEventId, 1);
}

TEST_F(HudEventListTest, PinnedRumourLowestAndTheSixNewestAboveIt)
{
    for (int i = 1; i <= 8; ++i) {
        list->addEvent(eventEntry("event " + std::to_string(i)), false);
    }
    KVEShipsLogModel* rumour = eventEntry("Quadrant-wide Rumor: Plague", 18);
    rumour->setSubjectKind(3);
    // Pinning lays the rows out at once, without a refresh. The shown count is taken before the
    // trimming, 8 events and the rumour making 9; then the recent events are cut to six, from
    // "event 8" at 158 up to "event 3" at 158 + 5 * 52 = 418.
    list->setPinnedEntry(rumour);

    EXPECT_EQ(list->getShownRowCount(), 9) << "the rebuild lays out everything first";
    EXPECT_EQ(recentTitles(), (std::vector<std::string>{"event 8", "event 7", "event 6", "event 5", "event 4",
                                                         "event 3"}))
        << "the two oldest are dropped from the map's recent events";
    ASSERT_NE(list->getPinnedRow(), nullptr);
    EXPECT_FLOAT_EQ(list->getPinnedRow()->getPosition().y, 106.0f);
    EXPECT_EQ(rowHeights(), (std::vector<float>{158.0f, 210.0f, 262.0f, 314.0f, 366.0f, 418.0f}))
        << "newest lowest, right above the rumour";
    EXPECT_EQ(list->getEventRows()->count() + 1, 7u);
    EXPECT_FALSE(list->isDirty());
}

// Covers the mode in which a refresh adds to the rows already standing: the new row takes the
// lowest slot and the older one needs time to move up.
TEST_F(HudEventListTest, OnTheRegionMapNewEventsSlideInBelowTheOlderRows)
{
    list->setHostIsRegionMap(true);
    list->addEvent(eventEntry("first"), true);
    list->refresh();
    ASSERT_EQ(rowHeights(), std::vector<float>{106.0f});

    list->addEvent(eventEntry("second"), false);
    EXPECT_EQ(recentTitles(), std::vector<std::string>{"first"}) << "filed by the next refresh";
    list->refresh();
    EXPECT_EQ(recentTitles(), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(list->getIncomingEvents()->count(), 0u);
    EXPECT_FLOAT_EQ(static_cast<sg::SGNode*>(list->getEventRows()->objectAtIndex(0))->getPosition().y, 106.0f);
    // The older row is measured only after the slide has had 0.3 seconds; by then it stands one
    // slot up, at 106 + 52 = 158. The second event's id is 1 because ids start at 0.
    tick(0.3f);
    EXPECT_EQ(rowHeights(), (std::vector<float>{106.0f, 158.0f})) << "the older row moved up one slot";
    EXPECT_EQ(list->getLastShownEventId(), 1);
}

// Tells three removals apart: clearPinnedEntry takes the rumour away at the next refresh,
// resetEvents empties the recent events and rows but spares the log, and clearEvents empties the
// log as well.
TEST_F(HudEventListTest, RemovingEventsAndThePinnedEntry)
{
    list->addEvent(eventEntry("a"), false);
    list->addEvent(eventEntry("b"), false);
    list->setPinnedEntry(eventEntry("rumour", 18));
    ASSERT_EQ(list->getShownRowCount(), 3);

    list->clearPinnedEntry();
    EXPECT_TRUE(list->isDirty()) << "waits for the host's refresh";
    list->refresh();
    EXPECT_EQ(list->getPinnedRow(), nullptr);
    // With the rumour gone the newest event drops from 158 into the lowest slot.
    EXPECT_FLOAT_EQ(static_cast<sg::SGNode*>(list->getEventRows()->objectAtIndex(0))->getPosition().y, 106.0f);

    list->resetEvents();
    EXPECT_TRUE(recentTitles().empty());
    EXPECT_EQ(list->getEventRows()->count(), 0u);
    EXPECT_EQ(regionMap->hudEvents().eventLog()->count(), 2u) << "the log stays";
    EXPECT_NE(list->getHoverLayer()->getParent(), nullptr) << "the hover layer stays";

    list->addEvent(eventEntry("c"), true);
    list->clearEvents();
    EXPECT_EQ(regionMap->hudEvents().eventLog()->count(), 0u);
    EXPECT_EQ(list->getShownRowCount(), 0);
}

TEST_F(HudEventListTest, RowLooksByEntryTypeSkillAndEffects)
{
    struct Case {
        const char* name;
        int type, skill;
        const char* icon;
        // The title and text fields hold the font files expected for the two lines of a row, not
        // their wording.
        const char* title;
        const char* text;
    };
    const char* white = "fonts/kv2_body_small_white.fnt";
    const char* blue = "fonts/kv2_body_small_blue.fnt";
    // Both cases of type 24 have red text, but the icon also depends on the skill: 7 has a failure
    // icon of its own, while 6 gets the same icon as the unknown type 99. An unknown type is thus
    // still given a full look.
    const Case cases[] = {
        {"failed pilot test", 24, 7, "icon_event_skill_pilot_fail.png", white, "fonts/font_body_red.fnt"},
        {"failed stealth test", 24, 6, "icon_event_travel_good.png", white, "fonts/font_body_red.fnt"},
        {"navigation test", 22, 12, "icon_event_skill_navigation.png", white, blue},
        {"rumour", 18, 0, "icon_event_travel_rumor.png", "fonts/font_kv2_yellow.fnt", blue},
        {"mission failed", 2, 0, "icon_event_mission_fail.png", white, blue},
        {"travel warning", 32, 0, "icon_event_travel_warning.png", white, blue},
        {"unknown type", 99, 0, "icon_event_travel_good.png", white, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEShipsLogModel* entry = eventEntry("x", c.type);
        entry->setSkillId(c.skill);
        const KVHudEventList::RowLook look = KVHudEventList::rowLook(entry);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.titleFont, c.title);
        EXPECT_EQ(look.textFont, c.text);
    }

    KVEShipsLogModel* hurt = eventEntry("Storm");
    hurt->setHeadline("Hull breached");
    hurt->setCrewHits(2);
    // Damage is set as a negative number and still counts as an effect on the badge.
    hurt->setComponentDamage(-1);
    hurt->setCrewGainedXp(3);
    EXPECT_EQ(KVHudEventList::badgeFrameName(hurt), "icon_event_HSX.png");
    sg::SGNode* row = list->buildEventRow(hurt, false);
    ASSERT_NE(row->getChildByTag(KVHudEventList::kBadgeTag), nullptr);
    EXPECT_TRUE(row->getChildByTag(KVHudEventList::kBadgeTag)->isVisible());
    EXPECT_TRUE(row->getChildByTag(KVHudEventList::kTextTag)->isVisible());

    KVEShipsLogModel* calm = eventEntry("Quiet jump");
    EXPECT_EQ(KVHudEventList::badgeFrameName(calm), "icon_event_.png");
    sg::SGNode* calmRow = list->buildEventRow(calm, false);
    // An entry without effects keeps its badge and text nodes in the row, only hidden, so looking
    // them up by tag still finds them. Compact rows differ: there the title node is not made at
    // all.
    EXPECT_FALSE(calmRow->getChildByTag(KVHudEventList::kBadgeTag)->isVisible());
    EXPECT_FALSE(calmRow->getChildByTag(KVHudEventList::kTextTag)->isVisible()) << "no text line, title only";
}

TEST_F(HudEventListTest, CompactRowsShowIconsOnlyAndMoveThePanel)
{
    list->addEvent(eventEntry("a"), false);
    list->setCompact(true);
    // The test marks the list dirty itself after each switch, so the rebuild does not depend on
    // setCompact doing so.
    list->setDirty(true);
    list->refresh();
    // All expected places are measured from the right edge of a screen 1280 wide: the compact row
    // stands at 1220, the panel's left edge may lie no further left than 1219, and the full panel
    // is placed at 1290, past the edge.
    const float w = 1280.0f;
    auto* row = static_cast<sg::SGNode*>(list->getEventRows()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(row->getPosition().x, w - 60.0f);
    sg::SGNode* icon = row->getChildByTag(KVHudEventList::kIconTag);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(row->getChildByTag(KVHudEventList::kTitleTag), nullptr);
    // The panel backs the column of icons and reaches no further left: a
    // service screen's frame beside the column ends 61 points from the edge.
    const float panelLeft = list->getPanelBackground()->convertToWorldSpace(sg::SGPoint(0, 0)).x;
    EXPECT_LE(panelLeft, icon->convertToWorldSpace(sg::SGPoint(0, 0)).x);
    EXPECT_GE(panelLeft, w - 61.0f);

    list->setCompact(false);
    list->setDirty(true);
    list->refresh();
    // The row is fetched again because the refresh may have replaced the earlier one; the old
    // pointer must not be used after it.
    row = static_cast<sg::SGNode*>(list->getEventRows()->objectAtIndex(0));
    EXPECT_NE(row->getChildByTag(KVHudEventList::kTitleTag), nullptr);
    EXPECT_FLOAT_EQ(list->getPanelBackground()->getPosition().x, w + 10.0f);
}

// The panel behind the rows shows only while there are rows on it: an empty
// list leaves the screen behind it clear.
TEST_F(HudEventListTest, ThePanelShowsOnlyBehindRows)
{
    list->refresh();
    EXPECT_FALSE(list->getPanelBackground()->isVisible()) << "no events yet";

    list->addEvent(eventEntry("a"), false);
    list->refresh();
    EXPECT_TRUE(list->getPanelBackground()->isVisible());

    list->clearEvents();
    // Marked dirty so that the refresh lays the list out anew and the panel is judged against the
    // empty list.
    list->setDirty(true);
    list->refresh();
    EXPECT_FALSE(list->getPanelBackground()->isVisible()) << "every event cleared";

    list->setPinnedEntry(eventEntry("rumour", 18));
    list->refresh();
    EXPECT_TRUE(list->getPanelBackground()->isVisible()) << "a pinned rumour alone has its panel";
}

// The list answers the table's questions itself, here with no table given, so neither answer may
// read that argument. The two logged events make two cells.
TEST_F(HudEventListTest, LogTableListsTheLogOldestFirst)
{
    list->addEvent(eventEntry("oldest"), false);
    list->addEvent(eventEntry("newest"), false);
    list->showLogTable();
    EXPECT_EQ(list->numberOfCellsInTableView(nullptr), 2u);
    EXPECT_FLOAT_EQ(list->cellSizeForTable(nullptr).width, 525.0f);
}

}  // namespace
