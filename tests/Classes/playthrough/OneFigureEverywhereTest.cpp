// One figure read off every screen that shows it, on one game state set in
// the save and reached by pressing what is drawn: a mission's deadline on
// the hub's step card, the orbit's mark, the Missions list and its panel,
// with the pay the step's screen says it will bring; the empty cabins on the
// HUD's recruit icon and badge, the alert list and Ship Status; the
// contacts met on Known Contacts and Scores and Stats; and a small craft's
// damage on Small Craft Status and in the repair bay.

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
#include "starport/KVZoneStarportRepair.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusCraftCrewSelect.h"
#include "ui/KVELinearLayerColumns.h"
#include "status/KVStatusMain.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusMissionStepList.h"
#include "status/KVStatusScoreList.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "ui/KVHover.h"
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

    // Small Craft Status, from Ship Status's craft tab, pressed where drawn.
    KVStatusCraftCrewSelect* openSmallCraftStatus()
    {
        if (!pressIcon(mapHud, "btn_main_status_normal.png")) {
            ADD_FAILURE() << "no status button";
            return nullptr;
        }
        auto* status = shown<KVStatusMain>();
        if (status == nullptr) {
            ADD_FAILURE() << "no Ship Status";
            return nullptr;
        }
        tick(0.3f);
        if (::testing::AssertionResult pressed = pressIcon(status, "ui_table6_tab_craft_normal.png"); !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        auto* craft = shown<KVStatusCraftCrewSelect>();
        tick(0.3f);
        return craft;
    }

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
// the hull can use, as a recruit's room is reckoned; and they count the
// officers as the save does, crew types up to 2, so a hand of a kind of its
// own (a crew type past 3) takes no cabin on any of them.
TEST_F(OneFigureEverywhereTest, EmptyCabinsCountAlikeOnTheHudTheAlertListAndShipStatus)
{
    struct Case {
        const char* name;
        int free;            // the hull's officer maximum less the officers aboard, captain included
        int otherKind;       // hands aboard of crew type 4, neither officers nor crew
        bool icon;
        std::string alert;   // the alert list's recruit line, empty for none
    };
    const std::vector<Case> cases = {
        {"officers at the maximum, cabins past it", 0, 0, false, ""},
        {"one cabin free under the maximum, more past it", 1, 0, true,
         "There is 1 empty cabin on board our ship which we should fill with a new recruit."},
        {"one cabin free beside a hand of another kind", 1, 1, true,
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
        for (int k = 0; k < c.otherKind; ++k) {
            addCrewMember(kMaximum + 1 + k, ship, 4, "Vat Hand " + std::to_string(k + 1));
        }
        ASSERT_NE(openGame(), nullptr);
        tick(0.3f);
        const int officers = kMaximum - c.free;
        EXPECT_EQ(map->getShipFigure()->getOfficerCount(), officers) << "the ship's figure, which the HUD reads";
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
// held: the count of the rows the list shows, its noun agreeing with it; a
// known contact still without a zone, which the list gives one as it opens,
// counts on Scores and Stats before the list was ever opened as after.
TEST_F(OneFigureEverywhereTest, TheContactsMetCountAlikeOnKnownContactsAndScoresAndStats)
{
    struct Case {
        const char* name;
        int more;      // known contacts besides the fixture's one
        bool unplaced; // the last of them still without a zone
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"one contact known", 0, false, "I have met 1 Contact."},
        {"two contacts known", 1, false, "I have met 2 Contacts."},
        {"two contacts known, one without a zone yet", 1, true, "I have met 2 Contacts."},
    };
    const auto scoresShown = [this]() -> std::string {
        if (!pressIcon(mapHud, "btn_main_status_normal.png")) {
            return "<no status button>";
        }
        auto* status = shown<KVStatusMain>();
        if (status == nullptr) {
            return "<no Ship Status>";
        }
        tick(0.3f);
        if (!pressIcon(status, "ui_table6_tab_clog_normal.png")) {
            return "<no captain's log tab>";
        }
        auto* log = shown<KVStatusCaptainsLog>();
        if (log == nullptr) {
            return "<no captain's log>";
        }
        tick(0.3f);
        if (!pressIcon(log, "ui_table6_tab_scores_normal.png")) {
            return "<no scores tab>";
        }
        auto* scores = shown<KVStatusScoreList>();
        if (scores == nullptr) {
            return "<no Scores and Stats>";
        }
        tick(0.3f);
        return sgtest::shownText(scores->getTableView());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEverything();
        exec("DELETE FROM GameContact WHERE _id != " + std::to_string(contact) + ";");
        for (int k = 0; k < c.more; ++k) {
            const int zone = c.unplaced && k == c.more - 1 ? -1 : town;
            exec("INSERT INTO GameContact (contactId, factionId, faceId, displayName, influenceScore, "
                 "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (1, 3, "
                 "14, 'Oren Tal', 40, 40, 10, 1, " + std::to_string(zone) + ", 0, 0);");
        }
        // A contact heard of but not met, and a counter left behind by play.
        exec("INSERT INTO GameContact (contactId, factionId, faceId, displayName, influenceScore, influenceScoreMax, "
             "contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (1, 3, 15, 'Unmet Ilka', 40, "
             "40, 10, 0, " + std::to_string(town) + ", 0, 0);");
        exec("DELETE FROM GameScore WHERE scoreType = 10; INSERT INTO GameScore (scoreType, scoreValue) VALUES (10, "
             "7);");
        ASSERT_NE(openGame(), nullptr);
        const std::string before = scoresShown();
        EXPECT_NE(before.find(c.sentence), std::string::npos) << "Scores and Stats, Known Contacts not yet opened: "
                                                              << before;
        leaveEverything();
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

        const std::string shownRows = scoresShown();
        EXPECT_NE(shownRows.find(c.sentence), std::string::npos) << "Scores and Stats: " << shownRows;
    }
}

// A small craft's damage share, as Small Craft Status's craft panel and the
// repair bay's row read it (53 of 100 read 52 % in the bay, 48 of 120 lost
// 40 % as 39 % on the hull's rule), and gone from both once the bay's repair
// is paid.
TEST_F(OneFigureEverywhereTest, ACraftsDamageReadsAlikeOnItsPanelAndInTheRepairBay)
{
    struct Case {
        int damage;
        int maxHull;
        int percent;
    };
    const std::vector<Case> cases = {{53, 100, 53}, {48, 120, 40}};
    // A launch bay for the craft.
    const int bay = sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent k ON k._id = "
                        "d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) +
                        " AND k.componentType IN (2, 7) ORDER BY d._id LIMIT 1;");
    exec("UPDATE ShipDeckCompartment SET shipComponentId = 7, componentDamage = 0 WHERE _id = " +
         std::to_string(bay) + ";");
    exec("UPDATE GameData SET money = 500000;");
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.damage) + " of " + std::to_string(c.maxHull);
        SCOPED_TRACE(name);
        leaveEverything();
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0;");
        exec("UPDATE data.SmallCraft SET maxHull = " + std::to_string(c.maxHull) + " WHERE _id = 1;");
        exec("DELETE FROM GameSmallCraft; INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, "
             "gameShipId, craftDamage, craftMaintenance) VALUES (" + std::to_string(bay) + ", 1, " +
             std::to_string(ship) + ", " + std::to_string(c.damage) + ", 0);");
        const std::string share = std::to_string(c.percent) + "% ";
        ASSERT_NE(openGame(), nullptr);
        KVStatusCraftCrewSelect* crafts = openSmallCraftStatus();
        ASSERT_NE(crafts, nullptr);
        ASSERT_NE(crafts->getCraftPanel(), nullptr);
        const std::string panel = sgtest::shownText(crafts->getCraftPanel());
        EXPECT_NE(panel.find(share + "Damage +0 MP"), std::string::npos) << "Small Craft Status: " << panel;

        leaveEverything();
        KVZone* hub = landOn(town);
        ASSERT_NE(hub, nullptr);
        sg::SGNode* plate = findNode(hub->getServicePanelNode(), [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            auto* hover = item != nullptr ? dynamic_cast<KVHover*>(item->getHoverNode()) : nullptr;
            return hover != nullptr && hover->getTitle() == "Patch Hull and Repair Components";
        });
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(plate, "the hub's repair plate"));
        auto* repair = dynamic_cast<KVZoneStarportRepair*>(hub->getOpenServiceScreen());
        ASSERT_NE(repair, nullptr);
        tick(0.3f);
        const std::string row = sgtest::shownText(repair->getTableView());
        EXPECT_NE(row.find(share + "Dmg"), std::string::npos) << "the repair bay: " << row;
        ASSERT_TRUE(sgtest::pressDrawn(repair->getPayButton(), "the bay's pay button"));
        tick(0.3f);
        EXPECT_EQ(sql("SELECT craftDamage FROM GameSmallCraft;"), 0);

        leaveEverything();
        ASSERT_NE(openGame(), nullptr);
        crafts = openSmallCraftStatus();
        ASSERT_NE(crafts, nullptr);
        ASSERT_NE(crafts->getCraftPanel(), nullptr);
        const std::string mended = sgtest::shownText(crafts->getCraftPanel());
        EXPECT_EQ(mended.find("% Damage"), std::string::npos) << "Small Craft Status after the repair: " << mended;
    }
}

}  // namespace
