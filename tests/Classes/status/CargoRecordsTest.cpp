#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Classes/status/CargoScreensFixture.h"
#include "extensions/SGScale9Sprite.h"
#include "models/world/KVEGameConflictModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "nodes/SGTransitionScene.h"
#include "sprites/SGSprite.h"
#include "status/KVStatusCargoTabs.h"
#include "status/KVStatusDataList.h"
#include "status/KVStatusMissionItemList.h"
#include "support/SGFooterPlate.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressGrid.h"
#include "support/SGRowTitles.h"

namespace {

class CargoRecordsTest : public statustest::CargoScreensTest {
protected:
    static constexpr int kCargoKey = 67;

    // The tab of the bar showing the frame.
    static sg::SGMenuItemSprite* tab(sg::SGNode* screen, const std::string& frame)
    {
        std::vector<sg::SGMenuItem*> found = items(screen, [&frame](sg::SGMenuItem* item) {
            auto* sprite = dynamic_cast<sg::SGMenuItemSprite*>(item);
            auto* image = sprite != nullptr ? dynamic_cast<sg::SGSprite*>(sprite->getNormalImage()) : nullptr;
            return image != nullptr && !frameOf(image, {frame}).empty();
        });
        return found.size() == 1 ? dynamic_cast<sg::SGMenuItemSprite*>(found.front()) : nullptr;
    }
    // The player presses a tab where it is drawn: whole, under the HUD and
    // clear of its footer plate.
    static void pressTab(sg::SGNode* screen, const std::string& frame)
    {
        sg::SGMenuItemSprite* button = tab(screen, frame);
        ASSERT_NE(button, nullptr) << frame;
        EXPECT_TRUE(sgtest::liesUnderFooterPlateClearOfIt(screen, button)) << frame;
        ASSERT_TRUE(sgtest::pressDrawn(button, frame));
    }
    // The player presses a tab; the screen the running scene shows after.
    template <class T>
    T* touchTab(sg::SGNode* screen, const std::string& frame)
    {
        pressTab(screen, frame);
        if (::testing::Test::HasFatalFailure()) {
            return nullptr;
        }
        T* next = waitFor<T>(40);
        tick(0.3f);
        return next;
    }
    // A mission of the given accept state with one step the captain knows
    // as its current one, in the quadrant; its id.
    int missionWithStep(int acceptState, int quadrant)
    {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, missionType, acceptState, "
             "gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank) VALUES (0, 3, 150, 900, 120, " +
             std::to_string(acceptState) + ", 0, 'Errand', 'A long errand.', 0, 0);");
        const int id = sql("SELECT MAX(_id) FROM GameMission;");
        if (quadrant != 0) {
            const int zone = zoneIn(quadrant, "Drop");
            exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
                 "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, "
                 "altCount, characterKnows, stepTitle, stepDesc) VALUES (" + std::to_string(id) +
                 ", 0, 0, 0, 3, 4, 1, 0, " + std::to_string(zone) + ", 0, -1, -1, 2, 'Deliver', '');");
        }
        return id;
    }
    void missionItem(int mission, int type, const std::string& name, int faction, int against)
    {
        exec("INSERT INTO GameMissionItem (missionId, itemType, itemName, itemDesc, legal, permit, factionId, "
             "againstFactionId) VALUES (" + std::to_string(mission) + ", " + std::to_string(type) + ", '" + name +
             "', 'About " + name + "', 5, 0, " + std::to_string(faction) + ", " + std::to_string(against) + ");");
    }
};

// Along the tab bar: the cargo screen switches its list in place, the other
// tabs replace the scene (the stack keeps its depth), the caches opened
// from another screen carry their own title, and the cargo key pops the
// group back to the map. A screen that cannot be made replaces nothing.
TEST_F(CargoRecordsTest, TheTabsMoveSidewaysAndTheCargoKeyLeaves)
{
    KVStatusCargoList* list = openCargoFromStatus();
    ASSERT_NE(list, nullptr);
    regionMap->keyBindings[kCargoKey] = statustabs::kCargoListAction;
    const unsigned depth = director->getSceneStackCount();

    pressTab(list, "ui_table6_tab_cache_normal.png");
    EXPECT_EQ(list->getListMode(), KVStatusCargoList::kStashMode);
    EXPECT_EQ(list->getTitle(), KVStatusCargoList::kStashTitle);
    pressTab(list, "ui_table6_tab_cargo_normal.png");
    EXPECT_EQ(list->getListMode(), KVStatusCargoList::kHoldMode);
    EXPECT_EQ(list->getTitle(), KVStatusCargoList::kHoldTitle);

    KVStatusDataList* intel = touchTab<KVStatusDataList>(list, "ui_table6_tab_records_normal.png");
    ASSERT_NE(intel, nullptr);
    EXPECT_EQ(director->getSceneStackCount(), depth);
    // The current tab does nothing.
    pressTab(intel, "ui_table6_tab_records_normal.png");
    tick(0.3f);
    EXPECT_EQ(dynamic_cast<KVStatusDataList*>(topScreen()), intel);

    KVStatusCargoList* caches = touchTab<KVStatusCargoList>(intel, "ui_table6_tab_cache_normal.png");
    ASSERT_NE(caches, nullptr);
    EXPECT_EQ(caches->getListMode(), KVStatusCargoList::kStashMode);
    EXPECT_EQ(caches->getTitle(), KVStatusCargoList::kCacheTitle);

    KVStatusMissionItemList* missions = touchTab<KVStatusMissionItemList>(caches, "ui_table6_tab_mission_normal.png");
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(director->getSceneStackCount(), depth);

    // A screen that could not be built: the running one stays and says so.
    sg::SGScene* running = director->getRunningScene();
    EXPECT_FALSE(statustabs::replaceWith(missions, nullptr, "intel records screen"));
    tick(0.3f);
    EXPECT_EQ(director->getRunningScene(), running);
    EXPECT_TRUE(showsText(missions, "The intel records screen is not available."));
    EXPECT_TRUE(missions->isKeyboardEnabled());

    typeKey(kCargoKey);
    tick(0.5f);
    EXPECT_EQ(director->getSceneStackCount(), depth - 1);
    EXPECT_EQ(director->getRunningScene(), scene);
}

// Back on each screen of the group clicks and fades the group's scene out
// as quickly as the cargo key does.
TEST_F(CargoRecordsTest, BackLeavesTheGroupWithTheQuickFade)
{
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    for (const char* tab : {static_cast<const char*>(nullptr), "ui_table6_tab_records_normal.png",
                            "ui_table6_tab_mission_normal.png"}) {
        SCOPED_TRACE(tab != nullptr ? tab : "cargo hold");
        KVStatusCargoList* cargo = openCargoOver(map);
        ASSERT_NE(cargo, nullptr);
        const unsigned depth = director->getSceneStackCount();
        sg::SGNode* screen = cargo;
        if (tab != nullptr) {
            ASSERT_TRUE(sgtest::pressIcon(cargo, tab));
            tick(0.5f);
            screen = topScreen();
            ASSERT_NE(screen, cargo);
        }
        clearPlayedEffects();
        ASSERT_TRUE(sgtest::pressIcon(screen, "btn_main_back_normal.png"));
        tick(0.01f);
        auto* fade = dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.17f);
        EXPECT_EQ(playedEffects(), std::vector<int>{1});
        tick(0.5f);
        EXPECT_EQ(director->getSceneStackCount(), depth - 1);
    }
}

// The keys of the group: the status key opens the Ship Status in place of
// the cargo screen but not of the intel records; the map key goes back to
// the map from the cargo screen, except while a fight is pending.
TEST_F(CargoRecordsTest, TheStatusAndMapKeys)
{
    constexpr int kMapKey = 77;
    struct Case {
        const char* name;
        bool intel;
        int key;
        bool combatPending;
        const char* expected;  // "status", "map" or "stays"
    };
    const std::vector<Case> cases = {
        {"status key on the cargo screen", false, kStatusKey, false, "status"},
        {"status key on the intel records", true, kStatusKey, false, "stays"},
        {"map key on the cargo screen", false, kMapKey, false, "map"},
        {"map key while a fight is pending", false, kMapKey, true, "stays"},
        {"map key on the intel records", true, kMapKey, false, "stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        scene->removeAllChildrenWithCleanup(true);
        exec("DELETE FROM GameCombatPending;");
        KVStatusCargoList* list = openCargoFromStatus();
        ASSERT_NE(list, nullptr);
        regionMap->keyBindings[kMapKey] = statustabs::kJumpToMapAction;
        sg::SGNode* screen = list;
        if (c.intel) {
            screen = touchTab<KVStatusDataList>(list, "ui_table6_tab_records_normal.png");
            ASSERT_NE(screen, nullptr);
        }
        if (c.combatPending) {
            exec("INSERT INTO GameCombatPending (combatType, combatShipId, combatState) VALUES (1, 0, 0);");
        }
        typeKey(c.key);
        tick(0.5f);
        const std::string expected = c.expected;
        if (expected == "status") {
            EXPECT_NE(dynamic_cast<KVStatusMain*>(topScreen()), nullptr);
            EXPECT_EQ(director->getSceneStackCount(), 2u);
        } else if (expected == "map") {
            EXPECT_EQ(director->getRunningScene(), scene);
        } else {
            EXPECT_EQ(topScreen(), screen);
        }
    }
}

// The intel records, newest first: each row's title, units, prices and
// conflict column by its kind; the running conflict's detail with its
// score and age; touching the row again empties the detail.
TEST_F(CargoRecordsTest, IntelRowsAndTheRunningConflict)
{
    exec("INSERT INTO GameConflict (_id, factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId, gameContactId) VALUES (41, 4, 5, 100, 400, 1, 12, 7, 1, 0);");
    exec("INSERT INTO GameRecord (factionId, planetId, conflictId, recordCount, turnCreated) VALUES (1, 9001, 0, 3, "
         "150), (50, 9001, 0, 1, 160), (4, 9002, 41, 2, 170), (4, 9001, 42, 0, 140), (51, 9002, 41, 5, 180);");
    setTurn(135);
    KVStatusCargoList* list = openCargoFromStatus();
    ASSERT_NE(list, nullptr);
    KVStatusDataList* intel = touchTab<KVStatusDataList>(list, "ui_table6_tab_records_normal.png");
    ASSERT_NE(intel, nullptr);
    ASSERT_EQ(intel->getRowCount(), 5);
    EXPECT_FALSE(intel->getEmptyLabel()->isVisible());
    struct Row {
        const char* name;
        int index;
        std::string title;
        std::string units;
        int average;
        int maximum;
        std::string status;  // "" for a running conflict
    };
    const std::vector<Row> rows = {
        {"scientific, of a conflict", 0, std::string(factionShortName(51)) + " Scientific Intel", "5 units", 600, 600,
         ""},
        {"running conflict", 1, std::string(factionShortName(4)) + " Intel", "2 units", 200, 600, ""},
        {"scientific", 2, std::string(factionShortName(50)) + " Scientific Intel", "1 unit", 600, 900, "n/a"},
        {"no conflict", 3, std::string(factionShortName(1)) + " Intel", "3 units", 200, 300, "n/a"},
        {"conflict gone", 4, std::string(factionShortName(4)) + " Intel", "0 units", 200, 600,
         "Expired Conflict"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sg::extension::SGTableViewCell* cell = intel->getTableView()->cellAtIndex(static_cast<unsigned>(r.index));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(labelText(cell, 201), r.title);
        EXPECT_EQ(labelText(cell, 205), r.units);
        EXPECT_EQ(labelText(cell, 300), std::string(formatMoney(r.average)) + " avg");
        EXPECT_EQ(labelText(cell, 301), std::string(formatMoney(r.maximum)) + " max");
        if (r.status.empty()) {
            EXPECT_EQ(cell->getChildByTag(400), nullptr);
            EXPECT_NE(cell->getChildByTag(310), nullptr);
            EXPECT_NE(cell->getChildByTag(125), nullptr);
        } else {
            EXPECT_EQ(labelText(cell, 400), r.status);
            EXPECT_EQ(cell->getChildByTag(310), nullptr);
        }
    }

    const sg::SGSize size = intel->cellSizeForTable(intel->getTableView());
    const auto touch = [&](int index) {
        sg::extension::SGTableViewCell* cell = intel->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        ASSERT_NE(cell, nullptr);
        clickAt(cell->convertToWorldSpace(sg::SGPoint(size.width / 2, size.height / 2)));
    };
    clearPlayedEffects();
    touch(1);
    EXPECT_EQ(intel->getSelectedIndex(), 1);
    sg::SGNode* detail = intel->getDetailContent();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(showsText(detail, std::string(factionName(4)) + " Intel"));
    {
        // The title is drawn in the panel's view, where a player reads it.
        sgtest::DrawnControl shown;
        EXPECT_TRUE(sgtest::findDrawnCaption(detail, std::string(factionName(4)) + " Intel", &shown));
    }
    EXPECT_TRUE(showsText(detail, "This vital Intel relates to the following Conflict"));
    EXPECT_TRUE(showsText(detail, std::string(factionShortName(4)) + " is winning by 5 pts"));
    EXPECT_TRUE(showsText(detail, std::string("Has lasted ") + formatDuration(35, false)));
    EXPECT_TRUE(showsText(detail, "Buy Intel to sell this valuable intelligence."));
    touch(4);
    EXPECT_TRUE(showsText(detail, "already ended"));
    EXPECT_FALSE(showsText(detail, "is winning by"));
    touch(2);
    EXPECT_TRUE(showsText(detail, "Its value will not decrease"));
    EXPECT_TRUE(showsText(detail, "Buy Scientific Intel"));
    touch(2);
    EXPECT_EQ(intel->getSelectedIndex(), -1);
    EXPECT_FALSE(showsText(detail, "Scientific"));
    EXPECT_EQ(playedEffects(), (std::vector<int>{20, 20, 20, 1}));
}

// The mission cargo: one card for each item of an accepted mission, with
// its kind's icon and for whom it is carried; an offer's items are not
// shown. A touched card plots the course to its mission's current step.
TEST_F(CargoRecordsTest, MissionCargoCardsPlotTheirMission)
{
    const int near = missionWithStep(0, kNear);
    const int home = missionWithStep(0, quadrantId);
    const int offer = missionWithStep(1, kNear);
    missionItem(near, 1, "Sealed Crate", 3, 4);
    missionItem(home, 2, "Envoy Tal", 3, 3);
    missionItem(home, 3, "Smuggler Oru", 5, 6);
    missionItem(offer, 1, "Offered Parcel", 3, 4);
    KVStatusCargoList* list = openCargoFromStatus();
    ASSERT_NE(list, nullptr);
    KVStatusMissionItemList* cargo = touchTab<KVStatusMissionItemList>(list, "ui_table6_tab_mission_normal.png");
    ASSERT_NE(cargo, nullptr);
    ASSERT_EQ(cargo->getItemCount(), 3);
    EXPECT_EQ(cargo->getEmptyLabel(), nullptr);
    struct Card {
        const char* name;
        std::string icon;
        std::string carried;
    };
    const std::vector<Card> cards = {
        {"Sealed Crate", "icon_cargo_mission_package.png",
         std::string("Carried for ") + factionName(3) + " against " + factionName(4)},
        {"Envoy Tal", "icon_cargo_mission_passenger.png", std::string("Carried for ") + factionName(3)},
        {"Smuggler Oru", "icon_cargo_mission_prisoner.png",
         std::string("Carried for ") + factionName(5) + " against " + factionName(6)},
    };
    std::vector<std::string> icons;
    for (const Card& c : cards) {
        icons.push_back(c.icon);
    }
    sg::SGNode* reused = nullptr;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cards[static_cast<size_t>(i)].name);
        // A new card, and the first card refilled with this item.
        for (sg::SGNode* given : {static_cast<sg::SGNode*>(nullptr), reused}) {
            sg::SGNode* card = cargo->gridCellForItem(cargo->getGridView(), i, given);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(labelText(card, 201), cards[static_cast<size_t>(i)].name);
            EXPECT_EQ(labelText(card, 202), std::string("About ") + cards[static_cast<size_t>(i)].name);
            EXPECT_EQ(labelText(card, 204), cards[static_cast<size_t>(i)].carried);
            auto* icon = dynamic_cast<sg::SGSprite*>(card->getChildByTag(124));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(frameOf(icon, icons), cards[static_cast<size_t>(i)].icon);
            if (reused == nullptr) {
                reused = card;
                reused->retain();
            }
        }
    }
    reused->release();

    struct Touch {
        const char* name;
        int item;
        std::string notice;
        std::vector<std::pair<int, int>> path;
    };
    const std::vector<Touch> touches = {
        {"one jump", 0, "Plotted Route to System 1 Jump Away", {{kNear, 0}, {0, 2}}},
        {"own quadrant", 1, "Plotted Route within Quadrant to local System", {{0, 2}}},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(sgtest::pressGridItem(cargo->getGridView(), t.item, t.name, pressWay()));
        EXPECT_TRUE(showsText(cargo, t.notice));
        EXPECT_EQ(pathRows(), t.path);
    }
}

// Without items of accepted missions the grid is empty and says so.
TEST_F(CargoRecordsTest, NoMissionCargoSaysSo)
{
    missionItem(missionWithStep(1, kNear), 1, "Offered Parcel", 3, 4);
    KVStatusCargoList* list = openCargoFromStatus();
    ASSERT_NE(list, nullptr);
    KVStatusMissionItemList* cargo = touchTab<KVStatusMissionItemList>(list, "ui_table6_tab_mission_normal.png");
    ASSERT_NE(cargo, nullptr);
    EXPECT_EQ(cargo->getItemCount(), 0);
    ASSERT_NE(cargo->getEmptyLabel(), nullptr);
    EXPECT_EQ(cargo->getEmptyLabel()->getString(), std::string(KVStatusMissionItemList::kEmptyText));
}

// The game draws no window narrower than 1600 x 980 points.
class CargoRecordsNarrowestTest : public CargoRecordsTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 980.0f); }
};

// At the narrowest window the longest resource names of the hold and the
// longest intel titles stand whole, at their full size, before the rule of
// the price column.
TEST_F(CargoRecordsNarrowestTest, TheLongestTitlesStandWholeBeforeThePriceColumn)
{
    exec("DELETE FROM ShipCargo;");
    // Small Craft, Capital Ship and Terraforming Components.
    for (int resource : {42, 45, 48}) {
        holdCargo(resource, 1, 100);
    }
    exec("INSERT INTO GameRecord (factionId, planetId, conflictId, recordCount, turnCreated) VALUES (50, 9001, 0, 1, "
         "160), (7, 9001, 0, 2, 150), (6, 9002, 0, 3, 140);");
    KVStatusCargoList* list = openCargoFromStatus();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRowCount(), 3);
    EXPECT_TRUE(sgtest::titlesStandBeforeTheSecondRule(
        list, list->getTableView(), 3, 201,
        {"Small Craft Components", "Capital Ship Components", "Terraforming Components"}));

    ASSERT_TRUE(pressIcon(list, "ui_table6_tab_records_normal.png"));
    auto* intel = waitFor<KVStatusDataList>(40);
    ASSERT_NE(intel, nullptr);
    tick(0.3f);
    ASSERT_EQ(intel->getRowCount(), 3);
    EXPECT_TRUE(sgtest::titlesStandBeforeTheSecondRule(intel, intel->getTableView(), 3, 201,
                                                       {"Xeno Scientific Intel", "Zuzovavav Intel",
                                                        "Steel Song Intel"}));
}

// The intel window's two inner panels split its inner width three to two,
// each share truncated on its own: at 1600 points wide the inner width is
// 1550, whose two fifths (620) are whole.
TEST_F(CargoRecordsNarrowestTest, TheIntelPanelsTakeTheirWholeShares)
{
    KVStatusCargoList* list = openCargoFromStatus();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pressIcon(list, "ui_table6_tab_records_normal.png"));
    auto* intel = waitFor<KVStatusDataList>(40);
    ASSERT_NE(intel, nullptr);
    std::vector<std::pair<float, float>> inner;  // x, width
    for (unsigned i = 0; i < intel->getChildrenCount(); ++i) {
        auto* frame = dynamic_cast<sg::extension::SGScale9Sprite*>(intel->getChildren()->objectAtIndex(i));
        if (frame != nullptr && frame->getPosition().y == 96.0f) {
            inner.emplace_back(frame->getPosition().x, frame->getContentSize().width);
        }
    }
    std::sort(inner.begin(), inner.end());
    EXPECT_EQ(inner, (std::vector<std::pair<float, float>>{{24.0f, 930.0f}, {964.0f, 620.0f}}));
}

}  // namespace
