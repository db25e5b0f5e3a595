// One figure read off every screen that shows it, on one game state set in
// the save and reached by pressing what is drawn: a mission's deadline on
// the hub's step card, the orbit's mark, the Missions list and its panel,
// with the pay the step's screen says it will bring; the empty cabins on the
// HUD's recruit icon and badge, the alert list and Ship Status; and the
// contacts met on Known Contacts and Scores and Stats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/playthrough/RunningGameFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "base/SGInteger.h"
#include "extensions/SGTableView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItem.h"
#include "missionrun/KVZoneMissionRun.h"
#include "orbit/KVWorldOrbit.h"
#include "rules/KVMoneyTexts.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusMain.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusMissionStepList.h"
#include "status/KVStatusScoreList.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "ui/KVHoverLateBindHUD.h"
#include "zone/KVZone.h"

namespace {

using playthrough::RunningGameTest;

class OneFigureEverywhereTest : public RunningGameTest {
protected:
    static constexpr int kTurn = 400;
    static constexpr const char* kTitle = "Dated Errand";

    // An accepted mission due `left` turns from now, with a step on the
    // town's ground paying `payment` and one in the world's orbit.
    void addDatedMission(int left, int payment)
    {
        exec("DELETE FROM GameMission; DELETE FROM GameMissionStep; DELETE FROM GameMissionSegment;");
        exec("UPDATE GameData SET turn = " + std::to_string(kTurn) + ";");
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (501, 3, 300, " + std::to_string(kTurn + left) + ", " +
             std::to_string(town) + ", 120, 0, 0, '" + kTitle + "', 'A job with a date.', 0, 0, 0, 0, 0);");
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle, "
             "segmentDesc) VALUES ((SELECT MAX(_id) FROM GameMission), 0, 0, 1, 'Errand', 'Meet and watch.');");
        const std::string steps = "INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, "
                                  "againstContactId, forFactionId, againstFactionId, missionActionId, payment, "
                                  "mapZoneId, counterValue, altId, altCount, characterKnows, stepTitle, stepDesc) "
                                  "VALUES ((SELECT MAX(_id) FROM GameMission), (SELECT MAX(_id) FROM "
                                  "GameMissionSegment), 501, 0, 3, 4, ";
        exec(steps + "1, " + std::to_string(payment) + ", " + std::to_string(town) +
             ", 0, -1, -1, 2, 'Meet the clerk', '');");
        step = sql("SELECT MAX(_id) FROM GameMissionStep;");
        exec(steps + "10, 0, " + std::to_string(town) + ", 0, -1, -1, 2, 'Watch the lanes', '');");
    }

    // The labels below the node that read as a deadline on a card or mark.
    static std::vector<std::string> dueLines(sg::SGNode* root)
    {
        std::vector<std::string> lines;
        findNode(root, [&lines](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            const std::string text = label != nullptr && label->getString() != nullptr ? label->getString() : "";
            if (text.rfind("Due in", 0) == 0 || text == "Overdue") {
                lines.push_back(text);
            }
            return false;
        });
        return lines;
    }

    void pressShown(const std::string& frameName) { ASSERT_TRUE(pressIcon(director->getRunningScene(), frameName)); }

    int step = 0;
};

// A deadline this turn, twelve turns off (a week and a day) and a turn past:
// the hub's card, the orbit's mark, the list's row and its panel read it by
// the rule the pay follows (late only once the deadline's turn is over), in
// one form of the time left, and the row's total, the panel's and the step's
// screen's pay are what the step pays then.
TEST_F(OneFigureEverywhereTest, AMissionsDeadlineAndPayReadAlikeOnEveryScreen)
{
    struct Case {
        const char* name;
        int left;
        std::string due;       // the hub's card and the orbit's mark
        std::string row;       // the list's deadline, caption and value
        std::string panel;     // the panel's deadline line
        int paid;              // of 2000
    };
    const std::vector<Case> cases = {
        {"due this turn", 0, "Due in no time", "Deadline: no time", "Deadline: no time", 2000},
        {"a week and a day left", 12, "Due in 1 week", "Deadline: 1 week", "Deadline: 1 week", 2000},
        {"a turn late", -1, "Overdue", "Overdue", "Overdue: Payment reduced to 50%", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEverything();
        addDatedMission(c.left, 2000);

        KVZone* hub = landOn(town);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(dueLines(hub->getContactsLayer()), std::vector<std::string>{c.due}) << "the hub's card";

        pressShown("ui_hexmenu_missions_normal.png");
        auto* list = shown<KVStatusMissionList>();
        ASSERT_NE(list, nullptr);
        tick(0.3f);
        const sgtest::PressWay way{sg::kSGTouchKindLeft, [this] { tick(0.05f); }};
        ASSERT_TRUE(sgtest::pressCellCaption(list->getTableView(), kTitle, way));
        tick(0.3f);
        const std::string row = sgtest::shownText(list->getTableView());
        EXPECT_NE(row.find(c.row + " "), std::string::npos) << "the list's row: " << row;
        if (c.left < 0) {
            EXPECT_EQ(row.find("Deadline:"), std::string::npos) << row;
        }
        EXPECT_NE(row.find(std::string("Total ") + formatMoney(c.paid) + " "), std::string::npos)
            << "the row's total: " << row;
        ASSERT_NE(list->getStepPanel(), nullptr);
        const std::string panel = sgtest::shownText(list->getStepPanel());
        EXPECT_NE(panel.find(c.panel + " "), std::string::npos) << "the panel: " << panel;
        EXPECT_NE(panel.find(std::string("Pays ") + formatMoney(c.paid) + ","), std::string::npos)
            << "the panel's pay: " << panel;
        pressBack();
        tick(0.3f);

        // The step's own screen, opened from its card, tells the pay it
        // brings.
        ASSERT_TRUE(pressMatching(shown<KVZone>(), "the hub's step card", zonetest::stepCard(step)));
        auto* run = shown<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        const std::string told = sgtest::shownText(run);
        EXPECT_NE(told.find(formatMoney(c.paid)), std::string::npos) << "the step's screen: " << told;

        leaveEverything();
        ASSERT_NE(openGame(), nullptr);
        arriveAtWorld();
        auto* orbit = shown<KVWorldOrbit>();
        ASSERT_NE(orbit, nullptr);
        tick(0.3f);
        EXPECT_EQ(dueLines(orbit->getOpsMenuLayer()), std::vector<std::string>{c.due}) << "the orbit's mark";
    }
}

// Cabins past the hull's officer maximum: the HUD's recruit icon and its
// badge, the alert list and Ship Status's officer bar count only the cabins
// the hull can use, as a recruit's room is reckoned.
TEST_F(OneFigureEverywhereTest, EmptyCabinsCountAlikeOnTheHudTheAlertListAndShipStatus)
{
    struct Case {
        const char* name;
        int free;            // the hull's officer maximum less the officers aboard, captain included
        bool icon;
        std::string alert;   // the alert list's recruit line, empty for none
    };
    const std::vector<Case> cases = {
        {"officers at the maximum, cabins past it", 0, false, ""},
        {"one cabin free under the maximum, more past it", 1, true,
         "There is 1 empty cabin on board our ship which we should fill with a new recruit."},
    };
    // No crew beds, so that only the cabins speak; a hull that takes two
    // officers, the captain one of them.
    constexpr int kMaximum = 2;
    const std::string type = "(SELECT shipTypeId FROM GameShip WHERE _id = " + std::to_string(ship) + ")";
    exec("UPDATE data.ShipType SET maxLifeSupport = 0, maxOfficer = " + std::to_string(kMaximum) + " WHERE _id = " +
         type + ";");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEverything();
        exec("DELETE FROM GameCharacter WHERE crewTypeId != 1; DELETE FROM Character WHERE _id != 1;");
        for (int id = 2; id <= kMaximum - c.free; ++id) {
            addCrewMember(id, ship, 2, "Officer " + std::to_string(id));
        }
        ASSERT_NE(openGame(), nullptr);
        tick(0.3f);
        const int officers = map->getShipFigure()->getOfficerCount();
        ASSERT_EQ(officers, kMaximum - c.free);
        ASSERT_GT(map->getShipFigure()->getShipSummary()->getHoldsOfficer(), kMaximum)
            << "the ship holds cabins past the hull's maximum";
        ASSERT_TRUE(pressIcon(mapHud, "btn_main_status_normal.png"));
        auto* status = shown<KVStatusMain>();
        ASSERT_NE(status, nullptr);
        tick(0.3f);
        const std::string figures = sgtest::shownText(status);
        EXPECT_NE(figures.find("Officers (" + std::to_string(officers) + "/" + std::to_string(kMaximum) + ")"),
                  std::string::npos)
            << "Ship Status: " << figures;
        // Back on the map, whose HUD reads the ship's figures again.
        pressBack();
        tick(0.5f);
        ASSERT_EQ(findNode(director->getRunningScene(),
                           [](sg::SGNode* node) { return dynamic_cast<KVStatusMain*>(node) != nullptr; }),
                  nullptr);

        KVRegionMapHudEverywhere* bar = mapHud->getHudBar();
        sg::SGSprite* icon = bar->getWarning(KVRegionMapHudEverywhere::kRecruit);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->isVisible(), c.icon) << "the recruit icon";
        EXPECT_EQ(bar->getBadge(KVRegionMapHudEverywhere::kRecruit)->isVisible(), c.icon) << "its badge";
        if (c.icon) {
            EXPECT_TRUE(sgtest::showsFrame(bar->getBadge(KVRegionMapHudEverywhere::kRecruit),
                                           "pc_hover_" + std::to_string(c.free) + ".png"))
                << "the badge";
        }

        // The alert list opens under the pointer resting on the warnings'
        // strip, at its left end where no warning stands.
        KVHoverLateBindHUD* list = bar->getAlertHover();
        sg::SGNode* strip = findNode(mapHud, [list](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            return item != nullptr && item->getHoverNode() == list;
        });
        ASSERT_NE(strip, nullptr);
        const sg::SGRect box = strip->boundingBox();
        const sg::SGPoint corner = strip->getParent()->convertToWorldSpace(box.origin);
        restAt(sg::SGPoint(corner.x + 3.0f, corner.y + box.size.height / 2));
        tick(0.3f);
        ASSERT_TRUE(bar->getAlertHover()->isShown());
        const std::string alert = sgtest::shownText(bar->getAlertHover());
        if (c.alert.empty()) {
            EXPECT_EQ(alert.find("empty cabin"), std::string::npos) << "the alert list: " << alert;
        } else {
            EXPECT_NE(alert.find(c.alert), std::string::npos) << "the alert list: " << alert;
        }
        moveOn();
        tick(0.1f);
    }
}

// The contacts met, on Known Contacts and on Scores and Stats (reached from
// Ship Status through the captain's log), whatever the career's counter
// held: the count of the rows the list shows, its noun agreeing with it.
TEST_F(OneFigureEverywhereTest, TheContactsMetCountAlikeOnKnownContactsAndScoresAndStats)
{
    struct Case {
        const char* name;
        int more;   // known contacts besides the fixture's one
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"one contact known", 0, "I have met 1 Contact."},
        {"two contacts known", 1, "I have met 2 Contacts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEverything();
        exec("DELETE FROM GameContact WHERE _id != " + std::to_string(contact) + ";");
        for (int k = 0; k < c.more; ++k) {
            exec("INSERT INTO GameContact (contactId, factionId, faceId, displayName, influenceScore, "
                 "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (1, 3, "
                 "14, 'Oren Tal', 40, 40, 10, 1, " + std::to_string(town) + ", 0, 0);");
        }
        // A contact heard of but not met, and a counter left behind by play.
        exec("INSERT INTO GameContact (contactId, factionId, faceId, displayName, influenceScore, influenceScoreMax, "
             "contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (1, 3, 15, 'Unmet Ilka', 40, "
             "40, 10, 0, " + std::to_string(town) + ", 0, 0);");
        exec("DELETE FROM GameScore WHERE scoreType = 10; INSERT INTO GameScore (scoreType, scoreValue) VALUES (10, "
             "7);");
        ASSERT_NE(openGame(), nullptr);

        ASSERT_TRUE(pressIcon(mapHud, "ui_hexmenu_contacts_normal.png"));
        auto* known = shown<KVStatusContactList>();
        ASSERT_NE(known, nullptr);
        tick(0.3f);
        EXPECT_EQ(known->getRowCount(), 1 + c.more) << "the Known Contacts rows";
        pressBack();
        tick(0.3f);
        ASSERT_EQ(findNode(director->getRunningScene(),
                           [](sg::SGNode* node) { return dynamic_cast<KVStatusContactList*>(node) != nullptr; }),
                  nullptr);

        ASSERT_TRUE(pressIcon(mapHud, "btn_main_status_normal.png"));
        auto* status = shown<KVStatusMain>();
        ASSERT_NE(status, nullptr);
        tick(0.3f);
        ASSERT_TRUE(pressIcon(status, "ui_table6_tab_clog_normal.png"));
        auto* log = shown<KVStatusCaptainsLog>();
        ASSERT_NE(log, nullptr);
        tick(0.3f);
        ASSERT_TRUE(pressIcon(log, "ui_table6_tab_scores_normal.png"));
        auto* scores = shown<KVStatusScoreList>();
        ASSERT_NE(scores, nullptr);
        tick(0.3f);
        const std::string shownRows = sgtest::shownText(scores->getTableView());
        EXPECT_NE(shownRows.find(c.sentence), std::string::npos) << "Scores and Stats: " << shownRows;
    }
}

}  // namespace
