#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/status/StatusListFixture.h"
#include "base/SGInteger.h"
#include "cards/KVStatusOverlays.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGTableView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItemSprite.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusContactList.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusLists.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverLateBindFaction.h"
#include "models/crew/KVECharacterRankModel.h"
#include "ui/SGScrollViewHover.h"

namespace contactlisttest {

using RecordingOverlay = statustest::RecordingListHost;

class StatusContactListTest : public statustest::StatusListTest {
protected:
    static constexpr int kContactsKey = 67;

    void SetUp() override
    {
        StatusListTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        exec("DELETE FROM GameContactTrait; DELETE FROM GameContactLink;");
        exec("DELETE FROM GameState WHERE stateType IN (36, 39, 42, 62, 72);");
        // Kinds of contact: 4001 offers missions, 4002 sells weapons, 4003
        // rare goods, 4004 offers the black market, 4005 nothing.
        exec("DELETE FROM data.Contact WHERE _id BETWEEN 4001 AND 4005;");
        exec("INSERT INTO data.Contact (_id, typeName, description, defaultFaceId, offerMission, offerRank, "
             "offerPermit, offerEdict, offerMarket, offerRecruit, offerService, offerBuyRumor, offerBuyData, "
             "offerPardon, offerDiscount, minRep, notWanted, startingContact, zoneTypeHint, baseInfluence, unlockId, "
             "powerLevel) VALUES "
             "(4001, 'Broker', '', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 10, -1, 1), "
             "(4002, 'Armsdealer', '', 1, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 1, 10, -1, 1), "
             "(4003, 'Trader', '', 1, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0, 1, 10, -1, 1), "
             "(4004, 'Fence', '', 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 10, -1, 1), "
             "(4005, 'Idler', '', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 10, -1, 1);");
    }
    int contact(const std::string& name, int kind, int faction, int zone, int rep = 0, int influence = 10,
                int knows = 1, int starred = 0)
    {
        exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
             "missionGoalId, missionGoalType, storyContactId, isStarred, contactUsedTurnAlt) VALUES (" +
             std::to_string(kind) + ", 100, " + std::to_string(faction) + ", 1, '" + name + "', " +
             std::to_string(influence) + ", " + std::to_string(influence) + ", " + std::to_string(zone) + ", " +
             std::to_string(rep) + ", " + std::to_string(knows) + ", 0, 0, 0, 0, 0, " + std::to_string(starred) +
             ", 0);");
        return sql("SELECT MAX(_id) FROM GameContact;");
    }

    KVStatusContactList* openList(KVRegionMapScene* map, RecordingOverlay& host)
    {
        return layOver(KVStatusContactList::create(host.kind, map), &host);
    }
    static std::vector<std::string> names(KVStatusContactList* list)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < list->getRows()->count(); ++i) {
            out.push_back(static_cast<KVEGameContactModel*>(list->getRows()->objectAtIndex(i))->getDisplayName());
        }
        return out;
    }
    static int indexOf(KVStatusContactList* list, const std::string& name) { return positionOf(names(list), name); }
    static std::string cellText(sg::SGNode* cell, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    }
    // The player chooses a sort of the list's sort panel.
    void sortBy(KVStatusContactList* list, int id) { ASSERT_TRUE(pickSort(list, id)); }
};

// Every row shows its distance (tiles in the ship's quadrant, jumps
// elsewhere, "-" without a route), the three reputation figures and its
// star; a recycled cell shows its new contact's texts.
TEST_F(StatusContactListTest, RowsShowDistancesReputationsAndStars)
{
    // The captain's standing is read when the map opens.
    setRep(3, 40);
    setRep(5, -60);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int quadrant;
        int faction;
        int rep;
        int starred;
        const char* distance;
        const char* factionRep;
        const char* combined;
        const char* star;
        const char* banner;
    };
    const std::vector<Case> cases = {
        // World 2 lies 10 tiles across and 13 down from the ship: 16.4 tiles.
        {"Ada", quadrantId, 3, 15, 1, "16 AU", "40", "28", "zuza_gold_normal.png", "small_banner_3.png"},
        {"Bo", 3701, 3, 0, 2, "1 Jump", "40", "7", "zuza_red_normal.png", "small_banner_3.png"},
        {"Cy", 3702, 5, 25, 4, "2 Jumps", "-60", "-18", "zuza_green_normal.png", "small_banner_5.png"},
        {"Di", 3703, 0, 5, 7, "-", "0", "5", "zuza_disabled.png", "small_banner_0.png"},
    };
    int influence = 10;
    for (const Case& c : cases) {
        contact(c.name, 4005, c.faction, zoneIn(c.quadrant, c.faction == 0 ? 3 : c.faction), c.rep, influence, 1,
                c.starred);
        influence += 10;
    }
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    auto expectRows = [&](const std::vector<size_t>& order) {
        for (size_t row = 0; row < order.size(); ++row) {
            const Case& c = cases[order[row]];
            SCOPED_TRACE(c.name);
            // A row below the window is asked of the list as the table would.
            sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(row));
            if (cell == nullptr) {
                cell = list->tableCellAtIndex(list->getTableView(), static_cast<unsigned>(row));
            }
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cellText(cell, KVStatusContactList::kNameTag), c.name);
            EXPECT_EQ(cellText(cell, KVStatusContactList::kDistanceTag), c.distance);
            EXPECT_EQ(cellText(cell, KVStatusContactList::kPersonalRepTag), std::to_string(c.rep));
            EXPECT_EQ(cellText(cell, KVStatusContactList::kFactionRepTag), c.factionRep);
            EXPECT_EQ(cellText(cell, KVStatusContactList::kCombinedRepTag), c.combined);
            auto* button =
                dynamic_cast<sg::SGMenuItemSprite*>(cell->getChildByTag(KVStatusContactList::kStarMenuTag)
                                                        ->getChildByTag(KVStatusContactList::kStarButtonTag));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(frameOf(dynamic_cast<sg::SGSprite*>(button->getNormalImage()),
                              {"zuza_gold_normal.png", "zuza_red_normal.png", "zuza_blue_normal.png",
                               "zuza_green_normal.png", "zuza_disabled.png"}),
                      c.star);
            EXPECT_EQ(cell->getChildByTag(KVStatusContactList::kHighlightTag)->isVisible(), row == 0)
                << "the first row is selected";
            EXPECT_TRUE(sgtest::showsFrame(cell->getChildByTag(KVStatusContactList::kBannerTag), c.banner))
                << "the faction's small banner";
        }
    };
    sortBy(list, KVStatusContactList::kSortByName);
    ASSERT_EQ(names(list), (std::vector<std::string>{"Ada", "Bo", "Cy", "Di"}));
    expectRows({0, 1, 2, 3});
    // The other order refills the same cells, taken back from the free queue.
    sortBy(list, KVStatusContactList::kSortByInfluence);
    ASSERT_EQ(names(list), (std::vector<std::string>{"Di", "Cy", "Bo", "Ada"}));
    expectRows({3, 2, 1, 0});
}

// Touching the star cycles it through the four colours back to none, each
// step saved at once.
TEST_F(StatusContactListTest, TheStarCyclesAndIsSaved)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int id = contact("Ada", 4005, 3, zoneIn(quadrantId));
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    for (int expected : {1, 2, 3, 4, 0}) {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        auto* button = dynamic_cast<sg::SGMenuItemSprite*>(
            cell->getChildByTag(KVStatusContactList::kStarMenuTag)->getChildByTag(KVStatusContactList::kStarButtonTag));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(pressDrawn(button, "the star"));
        EXPECT_EQ(sql("SELECT isStarred FROM GameContact WHERE _id = " + std::to_string(id) + ";"), expected);
        EXPECT_EQ(list->getSelectedIndex(), 0) << "the selection stays";
    }
}

// Contacts without a zone get one of their faction (a faction of 10 and up
// one of the factions 1 to 9, its own faction kept), never a wilderness;
// a faction without such a zone leaves the contact out until next time.
TEST_F(StatusContactListTest, UnplacedContactsGetAZone)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Factions 3 and 7 have one town each (3 a wilderness besides), 8 none.
    exec("UPDATE map.MapZone SET factionId = 0 WHERE factionId BETWEEN 1 AND 9;");
    const int wild = zoneIn(quadrantId, 3, 9);
    const int town = zoneIn(quadrantId, 3, 3);
    const int seventh = zoneIn(3701, 7, 3);
    const int placed = contact("Ada", 4005, 3, -1);
    const int alien = contact("Xo", 4005, 12, -1);
    const int homeless = contact("Nim", 4005, 8, -1);
    const int stranger = contact("Ul", 4005, 3, -1, 0, 10, 0);
    // The first draw of this seed picks faction 7 for the faction-12 contact.
    setRandomState(4021);
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    auto zoneOf = [this](int id) {
        return sql("SELECT mapZoneId FROM GameContact WHERE _id = " + std::to_string(id) + ";");
    };
    EXPECT_EQ(zoneOf(placed), town) << "the only zone of faction 3 that is not a wilderness";
    EXPECT_NE(zoneOf(placed), wild);
    EXPECT_EQ(zoneOf(alien), seventh);
    EXPECT_EQ(sql("SELECT factionId FROM GameContact WHERE _id = " + std::to_string(alien) + ";"), 12);
    EXPECT_EQ(zoneOf(homeless), -1);
    EXPECT_EQ(zoneOf(stranger), town) << "unknown contacts are placed too";
    const std::vector<std::string> shown = names(list);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), (std::set<std::string>{"Ada", "Xo"}));
}

// Filters, sorts and the search text narrow and order the list; the filters
// and the sort are kept in the save and come back when the list reopens.
TEST_F(StatusContactListTest, FiltersSortsAndSearchAreKeptOnReopening)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("DELETE FROM map.MapResourceQuadrant WHERE quadrantId = " + std::to_string(quadrantId) + ";");
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) +
         ", 5);");
    contact("ada", 4001, 3, zoneIn(quadrantId), 5, 30, 1, 1);
    contact("Zed", 4002, 4, zoneIn(3701, 4), 0, 50, 1, 2);
    contact("Bea", 4003, 3, zoneIn(quadrantId), -3, 20, 1, 0);
    contact("Cal", 4003, 4, zoneIn(3701, 4), 0, 40, 1, 1);
    contact("Dot", 4004, 0, zoneIn(3702, 3), 12, 10, 1, 0);
    contact("Zed", 4005, 3, zoneIn(quadrantId), 0, 60, 1, 3);
    struct Case {
        const char* name;
        std::vector<int> filters;
        int sort;
        std::string search;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"all by name, upper case first, equal names by id", {}, 2, "", {"Bea", "Cal", "Dot", "Zed", "Zed", "ada"}},
        {"by distance: local first, then by jumps, ties by influence",
         {},
         5,
         "",
         {"Bea", "ada", "Zed", "Cal", "Zed", "Dot"}},
        {"by influence", {}, 9, "", {"Zed", "Zed", "Cal", "ada", "Bea", "Dot"}},
        {"local quadrant", {2}, 2, "", {"Bea", "Zed", "ada"}},
        {"personal rep either way", {43}, 2, "", {"Bea", "Dot", "ada"}},
        {"gold or red stars", {10, 11}, 2, "", {"Cal", "Zed", "ada"}},
        {"gold star of faction 4", {10, 34}, 2, "", {"Cal"}},
        {"rare goods need a resource", {27}, 2, "", {"Bea"}},
        {"black market", {20}, 2, "", {"Dot"}},
        {"weapons and missions exclude each other", {24, 15}, 2, "", {}},
        {"search by name", {}, 2, "zed", {"Zed", "Zed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOverlay host(1);
        KVStatusContactList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        for (int id : c.filters) {
            ASSERT_TRUE(pickFilter(list, id));
        }
        ASSERT_TRUE(pickSort(list, c.sort));
        if (!c.search.empty()) {
            list->setInputText(c.search);
        }
        EXPECT_EQ(names(list), c.shown);
        if (c.shown.empty()) {
            EXPECT_TRUE(showsText(list, KVStatusContactList::kEmptyText));
        }
        list->close();
        tick(0.1f);

        KVStatusContactList* again = openList(map, host);
        ASSERT_NE(again, nullptr);
        if (c.search.empty()) {
            EXPECT_EQ(names(again), c.shown) << "the filters and the sort come back";
        }
        ASSERT_TRUE(pickFilter(again, 1));
        EXPECT_EQ(names(again).size(), 6u) << "Clear Filters shows every contact";
        again->close();
        tick(0.1f);
    }
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 39;"), 2);
}

// Plotting from each kind of host: the notice, the route written, what the
// host is shown; no route sets nothing and says so.
TEST_F(StatusContactListTest, PlottingACourseFromEachHost)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    contact("Ada", 4005, 3, zoneIn(quadrantId), 0, 90);
    contact("Bo", 4005, 3, zoneIn(3701), 0, 80);
    contact("Cy", 4005, 3, zoneIn(3703), 0, 70);
    struct Case {
        const char* name;
        int host;
        const char* contactName;
        std::string notice;
        std::vector<std::pair<int, int>> path;
        std::vector<int> quadrants;
    };
    const std::vector<Case> cases = {
        {"same quadrant over the map", 1, "Ada", "Plotted route within Quadrant to Contact (16.40 AU)", {{0, 2}}, {}},
        {"one jump over the galactic map",
         2,
         "Bo",
         "Plotted route to Contact 1 Jump Away",
         {{3701, 0}, {0, 2}},
         {3701}},
        {"one jump over another screen", 4, "Bo", "Plotted route to Contact 1 Jump Away", {{3701, 0}, {0, 2}}, {}},
        {"no route", 1, "Cy", statuscourse::kNoRoute, {{7, 7}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GamePathStep; INSERT INTO GamePathStep (quadrantId, worldId) VALUES (7, 7);");
        RecordingOverlay host(c.host);
        KVStatusContactList* list = openList(map, host);
        ASSERT_NE(list, nullptr);
        sortBy(list, KVStatusContactList::kSortByInfluence);
        if (indexOf(list, c.contactName) != 0) {
            touchRow(list, indexOf(list, c.contactName));
        }
        ASSERT_EQ(list->getSelectedIndex(), indexOf(list, c.contactName));
        ASSERT_TRUE(takeAction(list, 1));
        EXPECT_TRUE(showsText(list, c.notice));
        EXPECT_EQ(pathRows(), c.path);
        EXPECT_EQ(host.quadrants, c.quadrants);
        EXPECT_FALSE(map->getShipFigure()->isMoving());
        EXPECT_NE(list->getParent(), nullptr) << "plotting keeps the list open";
        list->close();
        tick(0.1f);
    }
}

// Navigate now from the map's hex button: a touched row, the ship on its way
// and the list gone; with no route the list stays and the ship too.
TEST_F(StatusContactListTest, HexButtonOpensTheListAndNavigateNowSetsOff)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(mapHud, nullptr);
    map->setMapHud(mapHud);
    map->setHud(mapHud);
    // The map is past its arrival banner, after which the HUD shows.
    mapHud->showHud();
    statuslists::registerListMaker();
    map->keyBindings[kContactsKey] = 6004;
    contact("Lost", 4005, 3, zoneIn(3703), 0, 90);
    contact("Ada", 4005, 3, zoneIn(quadrantId), 0, 10);
    auto open = [&]() -> KVStatusContactList* {
        EXPECT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(3), "the contacts hex button"));
        KVStatusContactList* found = nullptr;
        walk(mapHud, [&](sg::SGNode* n) { found = found != nullptr ? found : dynamic_cast<KVStatusContactList*>(n); });
        return found;
    };
    KVStatusContactList* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getHostKind(), 1);
    EXPECT_TRUE(mapHud->isOverlayOpen());
    EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapHud::kRumorOrContacts);
    // The HUD keeps the list's width, and the map centres the ship in what
    // the list leaves free.
    const int width = static_cast<int>(list->getListFrameSize().x);
    EXPECT_GT(width, 0);
    EXPECT_EQ(mapHud->getOverlayWidth(), width);
    {
        const sg::SGSize window = director->getWinSize();
        const sg::SGPoint ship = map->positionForTileCoord(
            {map->getShipFigure()->getTileX(), map->getShipFigure()->getTileY()});
        tick(1.0f);
        const float s = map->getScale();
        EXPECT_NEAR(map->getPositionX(), s * window.width * 0.5f + static_cast<float>(width / 2) - ship.x * s, 1.0f);
        EXPECT_NEAR(map->getPositionY(), s * window.height * 0.5f - ship.y * s, 1.0f);
    }

    // The key that opens the list closes it.
    typeKey(kContactsKey);
    tick(0.1f);
    EXPECT_FALSE(mapHud->isOverlayOpen());

    list = open();
    ASSERT_NE(list, nullptr);
    sortBy(list, KVStatusContactList::kSortByInfluence);
    ASSERT_TRUE(takeAction(list, 4));
    EXPECT_TRUE(showsText(list, statuscourse::kNoRoute));
    EXPECT_FALSE(map->getShipFigure()->isMoving());
    EXPECT_NE(list->getParent(), nullptr) << "no route: the list stays";

    // The player touches Ada's row and sets off.
    touchRow(list, 1);
    EXPECT_EQ(list->getSelectedIndex(), 1);
    ASSERT_TRUE(takeAction(list, 4));
    tick(0.1f);
    EXPECT_TRUE(map->getShipFigure()->isMoving());
    EXPECT_FALSE(mapHud->isOverlayOpen()) << "the list closed";
}

// The detail of a contact: services in two columns, place, influence with
// its highest score, known and unknown traits, links both ways and the
// missions run for the contact.
TEST_F(StatusContactListTest, DetailShowsServicesInfluenceTraitsLinksAndMissions)
{
    // No standing with faction 3: its banners still tell of faction 3.
    exec("DELETE FROM CharacterRank WHERE factionId = 3;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int ada = contact("Ada", 4001, 3, zoneIn(quadrantId), 0, 30);
    exec("UPDATE GameContact SET influenceScoreMax = 45 WHERE _id = " + std::to_string(ada) + ";");
    const int bo = contact("Bo", 4005, 4, zoneIn(3701, 4), 0, 10, 0);
    const int cy = contact("Cy", 4005, 3, zoneIn(quadrantId), 0, 10);
    exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkScore) VALUES (" + std::to_string(ada) +
         ", " + std::to_string(bo) + ", 0), (" + std::to_string(cy) + ", " + std::to_string(ada) + ", 35);");
    const int trait = sql("SELECT _id FROM data.ContactTrait ORDER BY _id LIMIT 1;");
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + std::to_string(ada) + ", " +
         std::to_string(trait) + ", 0), (" + std::to_string(ada) + ", " + std::to_string(trait) + ", 0);");
    exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, missionType, acceptState, "
         "gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest) VALUES (" +
         std::to_string(ada) + ", 3, 150, 900, 950, 1, 0, 'Escort the Envoy', '', 0, 0, 1);");
    const int mission = sql("SELECT MAX(_id) FROM GameMission;");
    exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
         "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
         "stepTitle, stepDesc) VALUES (" +
         std::to_string(mission) + ", 0, " + std::to_string(ada) + ", 0, 3, 4, 1, 100, " +
         std::to_string(zoneIn(quadrantId)) + ", 0, -1, -1, 2, 'Meet the envoy', '');");
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    sortBy(list, KVStatusContactList::kSortByName);
    // The player touches Ada's row: her detail beside the list.
    if (indexOf(list, "Ada") != list->getSelectedIndex()) {
        touchRow(list, indexOf(list, "Ada"));
    }
    sg::SGNode* panel = list->getScrollView();
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> texts = {
        "Services",
        "Location",
        "Currently Ada's Influence among the",
        "is 30/100.",
        "This Contact's highest obtained Influence score is 45.",
        "Ada has 2 Traits that are currently unknown.",
        "Opposes ",
        "Bo (Rating 0)",
        "Supported by ",
        "Cy (Rating 35)",
        "Escort the Envoy",
        "Meet the envoy",
    };
    for (const std::string& text : texts) {
        EXPECT_TRUE(showsText(panel, text)) << text;
    }
    // The faction's small banner in the Location box and on the mission's box.
    int banners = 0;
    walk(panel, [&](sg::SGNode* n) { banners += sgtest::showsFrame(n, "small_banner_3.png") ? 1 : 0; });
    EXPECT_EQ(banners, 2);
    ASSERT_EQ(map->getCharacterRank(3)->getFactionId(), 0) << "no standing: the blank one";
    std::vector<int> bound;
    sg::SGArray* hovers = list->getHoverLayer()->getHovers();
    for (unsigned i = 0; hovers != nullptr && i < hovers->count(); ++i) {
        if (auto* hover = dynamic_cast<KVHoverLateBindFaction*>(hovers->objectAtIndex(i))) {
            bound.push_back(hover->getFactionId());
        }
    }
    EXPECT_EQ(bound, (std::vector<int>{3, 3})) << "the Location box's banner and the mission's";
    touchRow(list, indexOf(list, "Cy"));
    sg::SGNode* plain = list->getScrollView();
    EXPECT_FALSE(showsText(plain, "highest obtained")) << "influence never lost: one line";
    EXPECT_FALSE(showsText(plain, "Connections From")) << "no links in: no section";
    EXPECT_FALSE(showsText(plain, "Missions"));
}

// A contact's recruit offer names the jobs it offers, one joiner between
// two: a known trait whose score is below 0 (Paranoid) names no second job
// and leaves no " or " behind, one above 0 (Honest) names its job; no line
// of the detail reads with two blanks in a row.
TEST_F(StatusContactListTest, TheRecruitOfferNamesOnlyTheJobsOfferedWithOneJoinerBetween)
{
    exec("DELETE FROM data.Contact WHERE _id = 4007;");
    exec("INSERT INTO data.Contact (_id, typeName, description, defaultFaceId, offerMission, offerRank, "
         "offerPermit, offerEdict, offerMarket, offerRecruit, offerService, offerBuyRumor, offerBuyData, "
         "offerPardon, offerDiscount, minRep, notWanted, startingContact, zoneTypeHint, baseInfluence, unlockId, "
         "powerLevel) VALUES (4007, 'Shipwright', '', 1, 0, 0, 0, 0, 0, 5, 22, 0, 0, 0, 0, 0, 0, 0, 1, 10, -1, 1);");
    ASSERT_EQ(sql("SELECT traitScore FROM data.ContactTrait WHERE name = 'Paranoid';"), -1);
    ASSERT_EQ(sql("SELECT traitScore FROM data.ContactTrait WHERE name = 'Honest';"), 2);
    struct Case {
        const char* name;
        const char* trait;  // known to the captain; none when empty
        const char* offer;
    } cases[] = {
        {"Ada", "Paranoid", "Soldier Recruits"},
        {"Bo", "Honest", "Soldier or Mechanic Recruits"},
        {"Cy", "", "Soldier Recruits"},
    };
    for (const Case& c : cases) {
        const int id = contact(c.name, 4007, 3, zoneIn(quadrantId));
        if (c.trait[0] != '\0') {
            exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) SELECT " + std::to_string(id) +
                 ", _id, 1 FROM data.ContactTrait WHERE name = '" + c.trait + "';");
        }
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (indexOf(list, c.name) != list->getSelectedIndex()) {
            touchRow(list, indexOf(list, c.name));
        }
        sg::SGNode* panel = list->getScrollView();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(showsText(panel, c.offer)) << c.offer;
        walk(panel, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            const std::string text = label != nullptr ? label->getString() : "";
            EXPECT_EQ(text.find("  "), std::string::npos) << "\"" << text << "\"";
            EXPECT_EQ(text.find(" or Recruits"), std::string::npos) << "\"" << text << "\"";
        });
    }
}

// The rank, permit and edict offers are held to what the contact's world
// can grant (three and two ranks a military rating, two an economy rating);
// a world of negative rating quotes the lowest rank, 0, never a rank below
// it.
TEST_F(StatusContactListTest, RankOffersAreHeldByTheWorldAndNeverQuoteBelowTheLowestRank)
{
    exec("DELETE FROM data.Contact WHERE _id = 4006;");
    exec("INSERT INTO data.Contact (_id, typeName, description, defaultFaceId, offerMission, offerRank, "
         "offerPermit, offerEdict, offerMarket, offerRecruit, offerService, offerBuyRumor, offerBuyData, "
         "offerPardon, offerDiscount, minRep, notWanted, startingContact, zoneTypeHint, baseInfluence, unlockId, "
         "powerLevel) VALUES (4006, 'Marshal', '', 1, 0, 7, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 10, -1, 1);");
    struct Case {
        const char* name;
        int military, econ;
        std::vector<std::string> offers;
    } cases[] = {
        {"Ada", 2, 1,
         {"Military Rank (up to rank 6)", "Trade Permits (up to rank 2)", "Edicts (up to rank 3)"}},
        {"Bo", -1, -2,
         {"Military Rank (up to rank 0)", "Trade Permits (up to rank 0)", "Edicts (up to rank 0)"}},
    };
    for (const Case& c : cases) {
        const int zone = zoneIn(quadrantId);
        exec("UPDATE map.MapZone SET militaryRating = " + std::to_string(c.military) +
             ", econRating = " + std::to_string(c.econ) + " WHERE _id = " + std::to_string(zone) + ";");
        contact(c.name, 4006, 3, zone);
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (indexOf(list, c.name) != list->getSelectedIndex()) {
            touchRow(list, indexOf(list, c.name));
        }
        sg::SGNode* panel = list->getScrollView();
        ASSERT_NE(panel, nullptr);
        for (const std::string& offer : c.offers) {
            EXPECT_TRUE(showsText(panel, offer)) << offer;
        }
        EXPECT_FALSE(showsText(panel, "rank -")) << "no rank below the lowest";
    }
}

// The list as a 1280 x 720 window lays it out.
class KnownContactsAtDesignSizeTest : public StatusContactListTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
};

// Each drop-down opened over a list that a filter emptied holds its choices
// inside its own panel, apart from each other, and leaves the empty list's
// sentence whole under its foot.
TEST_F(KnownContactsAtDesignSizeTest, TheDropDownsHoldTheirChoicesAboveTheEmptyListsLine)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    contact("Ada", 4001, 3, zoneIn(quadrantId));
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pickFilter(list, 24)) << "no one sells weapons";
    {
        SCOPED_TRACE("Filter by:");
        expectDropDownHoldsItsChoices(list->getFilterButton(), list->getFilterDropdown(), list->getEmptyLabel());
    }
    SCOPED_TRACE("Sort by:");
    expectDropDownHoldsItsChoices(list->getSortButton(), list->getSortDropdown(), list->getEmptyLabel());
}

// The detail of a contact, its section heads, services, location and
// influence, stands whole inside its view, clear of the close and pin
// column beside it.
TEST_F(KnownContactsAtDesignSizeTest, TheDetailStandsInsideItsView)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    contact("Ada", 4001, 3, zoneIn(quadrantId));
    RecordingOverlay host(1);
    KVStatusContactList* list = openList(map, host);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getSelectedIndex(), 0);
    expectDetailInsideItsView(list);
}

}  // namespace contactlisttest
