/*
 * Drives the screen that replaces a ship's component at a starport against a real save, and checks
 * both what the screen shows and the rows it leaves in the database. The fixture's helpers write a
 * zone, crew or compartments with SQL. The map is then opened, a hub made for the zone, and the
 * replacement screen is reached through the hub or created directly. The order matters: rows are
 * written before the map opens, and a later change of money or turn is also set on the map's own
 * game data. Tests that install put the screen on a scene of its own and then return to the base
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "StarportDropdownPresses.h"
#include "StarportListWindow.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "extensions/SGTableView.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGScene.h"
#include "sprites/SGSprite.h"
#include "render/SGTextureCache.h"
#include "ui/SGScrollViewHover.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "starport/KVStarportOpeners.h"
#include "starport/KVZoneStarportComponents.h"
#include "starport/KVZoneStarportRepComp.h"
#include "state/KVMapShipSprite.h"
#include "zone/KVZone.h"
#include "support/SGOwnRows.h"
#include "support/SGRowHoverWalk.h"
#include "support/SGPressRow.h"

namespace {

// The starport's component replacement on a real save, driven as a player.
class StarportReplacementTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        // A skip inside the base SetUp leaves only that function, so without this check the
        // statements below would still run for a skipped test.
        if (IsSkipped()) {
            return;
        }
        // Service code 7 is the one the hub's upgrade button carries, so pressing that button in
        // the tests below ends in this opener.
        serve(7, [](KVZone* hub, int) -> sg::SGNode* { return starportopen::componentsForHub(hub, hub->getRegionMap()); });
        // The expected results count from these two values: a purchase of 5,344 leaves 44,656, and
        // work of 4 turns ends on turn 204. A test that needs others overwrites them before it
        // opens its map.
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "RumorZone; DELETE FROM GameMissionItem;");
    }
    // A starport zone of faction 2: economy 12, starport 8, military 4.
    int landAtStarport()
    {
        const int zone = addZone(1, 3, 2, 8, 12, 5);
        // The military rating is written by its own statement, since it needs the _id that addZone
        // returned, and it is in place before the ship lands.
        exec("UPDATE map.MapZone SET militaryRating = 4 WHERE _id = " + std::to_string(zone) + ";");
        landIn(zone);
        setRep(2, 10);
        return zone;
    }
    // Finds the compartment by the component fitted in it now, not by a type of its own. Once a
    // compartment holds a component of another type this no longer returns it, so a test that
    // installs such a component must keep the _id from before. With several of the type, the
    // lowest _id wins.
    int compartmentOfType(int gameShip, int type)
    {
        return sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = d.shipComponentId "
                   "WHERE d.gameShipId = " + std::to_string(gameShip) + " AND c.componentType = " +
                   std::to_string(type) + " ORDER BY d._id LIMIT 1;");
    }
    // Adds an undamaged compartment that is not locked to a type, holding the given component, and
    // returns its _id. The ship must not have been read yet, or the open map would not know of the
    // new row.
    int addCompartment(int gameShip, int component)
    {
        exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
             "VALUES (" + std::to_string(gameShip) + ", 90, " + std::to_string(component) + ", 0, 0);");
        // The highest _id is the row just inserted, because nothing else adds compartments between
        // the two statements.
        return sql("SELECT MAX(_id) FROM ShipDeckCompartment;");
    }
    // A crew member aboard the ship: its GameCharacter _id; its Character
    // row's _id in characterRow.
    int addCrewMember(int gameShip, int* characterRow)
    {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 200, 50, 0, 1, "
             "0);");
        *characterRow = sql("SELECT MAX(_id) FROM Character;");
        // gameCharacterId holds the _id of the Character row, so that row has to be inserted
        // first. The two ids serve different tables: a GameTalent row names the returned
        // GameCharacter _id, while gear such as weapon1Id stands on the Character row.
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
             "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
             "jobType, createdTurn, factionId) VALUES (" +
             std::to_string(*characterRow) + ", " + std::to_string(gameShip) +
             ", 3, 0, 'Tamsin', 12, 12, 12, 12, 5, 12, 10, 200, 1, 100, 2);");
        return sql("SELECT MAX(_id) FROM GameCharacter;");
    }
    // Reads the save through a second connection, which sees only what has been committed. A
    // change still held in the game's open transaction would give the old value here, so this
    // proves that a result was really saved, where a plain sql() check does not.
    int committed(const std::string& query)
    {
        CCGGameDb reopened;
        reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        return reopened.getDb()->execScalar(query.c_str(), -1);
    }
    // Walks the grid for the menu item whose user object is an SGInteger holding the compartment's
    // _id. Items without such an object are passed over, and the result is null when the
    // compartment is not on the grid.
    static sg::SGMenuItemSprite* gridItemOf(KVZoneStarportComponents* screen, int compartment)
    {
        sg::SGMenuItemSprite* found = nullptr;
        walk(screen->getGridLayer(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (id != nullptr && id->getValue() == compartment) {
                found = item;
            }
        });
        return found;
    }
    // The replacements of the ship's first compartment of the type (its
    // cargo hold by default) at a landed starport, over its hub on the
    // stage; null when one of them could not be made.
    KVZoneStarportRepComp* replacementOverHub(int componentType = 2)
    {
        const int zone = landAtStarport();
        KVRegionMapScene* map = openOwnMap();
        KVZone* hub = map != nullptr ? KVZone::create(zone, map) : nullptr;
        if (hub == nullptr) {
            return nullptr;
        }
        scene->addChild(hub, 10);
        // The map's own ship figure is handed in, so the replacement works on the ship being
        // flown, and the compartment is looked up on that same ship.
        KVZoneStarportRepComp* screen =
            KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), compartmentOfType(ship, componentType));
        if (screen != nullptr) {
            scene->addChild(screen, 20);
            // Time passes after the screen joins the stage and before the caller presses anything
            // on it.
            tick(0.2f);
        }
        return screen;
    }
    // Puts the screen on a scene of its own over the running one, as the
    // ship screen pushes it.
    void pushOwnScene(sg::SGNode* screen)
    {
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(screen);
        director->pushScene(own);
        tick(0.1f);
    }
    // A filter's or a sort's button pressed where its drop-down draws it.
    ::testing::AssertionResult pressFilter(KVStarportListScreen* screen, int id)
    {
        // The second argument picks the drop-down: true for the filters, false for the sorts.
        return starporttest::pressOption(screen, true, id, [this] { frame(); });
    }
    ::testing::AssertionResult pressSort(KVStarportListScreen* screen, int mode)
    {
        return starporttest::pressOption(screen, false, mode, [this] { frame(); });
    }
    // Back to the test's own scene, by the screen's own pop or by hand.
    void popToBase()
    {
        tick(0.5f);
        // If the installation has already popped its scene the loop does nothing. The limit of
        // four ends it even when the test's scene never comes back, so a failure shows up as a
        // failed check and not as a hang.
        for (int i = 0; i < 4 && director->getRunningScene() != scene; ++i) {
            director->popScene();
            tick(0.5f);
        }
    }
    // In this list a model's getId is the _id of the component on offer, such as 1800. The same
    // class on the ship screen answers with the compartment's _id and keeps the component in
    // getShipComponentId, so the two must not be compared with each other.
    static std::vector<int> shownIds(KVZoneStarportRepComp* screen)
    {
        std::vector<int> ids;
        for (KVEShipDeckCompartmentModel* c : screen->getShownComponents()) {
            ids.push_back(c->getId());
        }
        return ids;
    }
    // Gives the component's place in the list as shown now, or -1 when it is not listed. Drilling,
    // filtering and sorting move the rows, so a place is asked for anew before each press and
    // never kept across one.
    static int rowOf(KVZoneStarportRepComp* screen, int componentId)
    {
        const std::vector<int> ids = shownIds(screen);
        const auto at = std::find(ids.begin(), ids.end(), componentId);
        return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
    }
    // Looks for the phrase inside each single text of the detail, so a phrase that runs over two
    // texts is not found. Callers pass a piece that stands within one of them.
    static bool detailSays(KVZoneStarportRepComp* screen, const std::string& part)
    {
        for (const std::string& text : screen->getDetailTexts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Gives an empty string when no label carries the tag, so a missing label fails the comparison
    // instead of crashing the test.
    static std::string shownLabel(KVZoneStarportRepComp* screen)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVZoneStarportRepComp::kShownCountTag));
        return label != nullptr ? label->getString() : "";
    }
};

// The whole road: Upgrade Ship Components at the hub, the cargo hold picked
// on the grid, its progression drilled into, the second level chosen and
// installed at once; the save, read afresh, holds the new component, the
// price and the time that passed, and the screen below shows the change.
TEST_F(StarportReplacementTest, HubToInstalledReplacement)
{
    const int zone = landAtStarport();
    // The _id is kept from before the installation, so the same compartment can be read again from
    // the reopened save.
    const int cargo = compartmentOfType(ship, 2);
    ASSERT_GT(cargo, 0);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sg::SGMenuItemSprite* upgrade = nullptr;
    // The button is recognised by the service record attached to it and not by its caption. The
    // first match is kept should the panel hold more than one.
    walk(hub->getServicePanelNode(), [&](sg::SGNode* n) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
        auto* record = item != nullptr ? dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject()) : nullptr;
        if (record != nullptr && record->getServiceCode() == 7 && upgrade == nullptr) {
            upgrade = item;
        }
    });
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(pressDrawn(upgrade, "Upgrade Ship Components"));
    KVZoneStarportComponents* components = waitFor<KVZoneStarportComponents>();
    ASSERT_NE(components, nullptr);
    sg::SGMenuItemSprite* hold = gridItemOf(components, cargo);
    ASSERT_NE(hold, nullptr);
    ASSERT_TRUE(pressDrawn(hold, "the cargo hold's cell"));
    KVZoneStarportRepComp* screen = waitFor<KVZoneStarportRepComp>();
    ASSERT_NE(screen, nullptr) << "the compartment opened its replacements";
    ASSERT_NE(screen->getOrbitButton(), nullptr);
    EXPECT_TRUE(screen->getOrbitButton()->isEnabled()) << "landed, the orbit is one press away";
    EXPECT_EQ(screen->getReplacedCompartment()->getId(), cargo);
    EXPECT_TRUE(screen->isProgressionView());
    // 1800 is the second level of the progression that component 2 heads, so it stays out of the
    // list until that progression is drilled into.
    EXPECT_EQ(rowOf(screen, 1800), -1) << "only the heads of the progressions";
    ASSERT_GE(rowOf(screen, 2), 0);
    EXPECT_TRUE(detailSays(screen, "Replacing Cargo Hold"));
    EXPECT_TRUE(detailSays(screen, "Old component will trade for $56 and leaves"));

    // In the progression view a press on a head does not select it but narrows the list to its sub
    // type. For component 2 that is sub type 5, with the levels 2, 1800 and 1801.
    ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), rowOf(screen, 2), pressWay()));
    EXPECT_FALSE(screen->isProgressionView());
    EXPECT_EQ(screen->getDrillSubType(), 5);
    EXPECT_TRUE(screen->getShowAllButton()->isEnabled());
    EXPECT_EQ(shownIds(screen), (std::vector<int>{2, 1800, 1801}));
    // The number after the slash counts what the compartment could take at all, not what the
    // current filter leaves, so only the first number changes with drilling.
    EXPECT_EQ(shownLabel(screen), "3/" + std::to_string(screen->getCandidateComponents()->count()) + " Shown");

    // After the drill a press selects the row and fills the detail. The row is looked up again
    // because the list now holds other components than before.
    ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), rowOf(screen, 1800), pressWay()));
    // Two hexagon strips, the second mirrored, frame the old and new rows.
    sg::SGTexture2D* hex = sg::SGTextureCache::sharedTextureCache()->addImage("tiles/tiler_hex.png");
    ASSERT_NE(hex, nullptr);
    std::vector<bool> strips;
    walk(screen->getScrollView(), [&](sg::SGNode* n) {
        // The shared texture cache hands out one texture object for one file, so comparing
        // pointers is enough to tell the hexagon strips from the other sprites in the scroll view.
        if (auto* sprite = dynamic_cast<sg::SGSprite*>(n); sprite != nullptr && sprite->getTexture() == hex) {
            strips.push_back(sprite->isFlipX());
        }
    });
    EXPECT_EQ(strips, (std::vector<bool>{false, true}));
    // The listed 5,400 less the 56 the old hold trades for is 5,344. No discount applies here, and
    // the sum is well above the labour's minimum of 2,500.
    const int price = 5400 - 56;
    EXPECT_EQ(screen->getInstallPrice(), price);
    EXPECT_TRUE(detailSays(screen, "Installation requires"));
    ASSERT_NE(screen->getPurchaseButton(), nullptr);
    ASSERT_TRUE(screen->getPurchaseButton()->isEnabled());
    ASSERT_TRUE(pressDrawn(screen->getPurchaseButton(), "the purchase button"));
    KVZoneStarportComponents* back = waitFor<KVZoneStarportComponents>();
    // The pointers are compared, so this has to be the very ship screen that was left and not a
    // new one. The row check further down then shows that this old screen was refreshed.
    ASSERT_EQ(back, components) << "the installation returns to the ship";

    EXPECT_EQ(committed("SELECT shipComponentId FROM ShipDeckCompartment WHERE _id = " + std::to_string(cargo) + ";"),
              1800);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - price);
    // The work starts on turn 200 and takes 4 turns, and on the ship being flown the game's clock
    // moves on by that time.
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), 204);
    bool shown = false;
    sg::SGArray* rows = components->getComponents();
    for (unsigned i = 0; i < rows->count(); ++i) {
        auto* c = static_cast<KVEShipDeckCompartmentModel*>(rows->objectAtIndex(i));
        // Both ids are needed: getId tells which compartment the row stands for, and
        // getShipComponentId what is fitted in it after the installation.
        shown = shown || (c->getId() == cargo && c->getShipComponentId() == 1800);
    }
    EXPECT_TRUE(shown) << "the ship screen read the new component";
}

// A row of the list is lit by the price the purchase charges: the trade-in
// off and the labour's minimum of $2,500 on. A component listed at $1,000 for
// a hold that trades for $56 costs $2,500: with $2,499 its row is drawn out
// of reach and its detail refuses, with $2,500 it is lit, allowed and
// charged exactly that.
TEST_F(StarportReplacementTest, ARowIsLitByThePriceThePurchaseCharges)
{
    // The price of 1800 lies in the data tables and not in the save, so its two parts are noted
    // here and written back by the last statement of the test.
    const int listedCost = sql("SELECT installCost FROM data.ShipComponent WHERE _id = 1800;");
    const int listedValue = sql("SELECT installValue FROM data.ShipComponent WHERE _id = 1800;");
    // The listed price is the sum of both columns, 400 and 600. Less the trade-in of 56 that is
    // 944, which lies under the labour's minimum, so 2,500 is charged.
    exec("UPDATE data.ShipComponent SET installCost = 400, installValue = 600 WHERE _id = 1800;");
    // The two purses lie one dollar either side of the price, so a row lit by the listed 1,000 or
    // by the bare 944 would fail on the first of them.
    for (const int purse : {2499, 2500}) {
        SCOPED_TRACE(purse);
        // The purse is written before the map is opened, so the new map starts from it. Each round
        // builds its own zone, map and hub.
        exec("UPDATE GameData SET money = " + std::to_string(purse) + ", turn = 200;");
        const int zone = landAtStarport();
        const int cargo = compartmentOfType(ship, 2);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        sg::SGMenuItemSprite* upgrade = nullptr;
        walk(hub->getServicePanelNode(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* record = item != nullptr ? dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject()) : nullptr;
            if (record != nullptr && record->getServiceCode() == 7 && upgrade == nullptr) {
                upgrade = item;
            }
        });
        ASSERT_NE(upgrade, nullptr);
        ASSERT_TRUE(pressDrawn(upgrade, "Upgrade Ship Components"));
        KVZoneStarportComponents* components = waitFor<KVZoneStarportComponents>();
        ASSERT_NE(components, nullptr);
        sg::SGMenuItemSprite* hold = gridItemOf(components, cargo);
        ASSERT_NE(hold, nullptr);
        ASSERT_TRUE(pressDrawn(hold, "the cargo hold's cell"));
        KVZoneStarportRepComp* screen = waitFor<KVZoneStarportRepComp>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(detailSays(screen, "Old component will trade for $56 and leaves"));
        ASSERT_GE(rowOf(screen, 2), 0);
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(rowOf(screen, 2)), pressWay()))
            << "the progression drilled into";
        const int row = rowOf(screen, 1800);
        ASSERT_GE(row, 0);
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        const bool reachable = purse >= 2500;
        // Every row carries both nodes, the veil and the frame, and exactly one of them is
        // visible. Checking both catches a row that is veiled and framed at once.
        ASSERT_NE(cell->getChildByTag(KVZoneStarportRepComp::kDisabledTag), nullptr);
        EXPECT_EQ(cell->getChildByTag(KVZoneStarportRepComp::kDisabledTag)->isVisible(), !reachable)
            << "the row is drawn out of reach exactly when the purchase is";
        EXPECT_EQ(cell->getChildByTag(KVZoneStarportRepComp::kFrameTag)->isVisible(), reachable);

        // A row out of reach can still be selected; only the purchase is refused. That is how the
        // player gets to read the price and the reason.
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(row), pressWay()));
        EXPECT_EQ(screen->getInstallPrice(), 2500);
        EXPECT_EQ(detailSays(screen, "We lack the funds to finance this ship upgrade."), !reachable);
        ASSERT_NE(screen->getPurchaseButton(), nullptr);
        EXPECT_EQ(screen->getPurchaseButton()->isEnabled(), reachable);
        if (reachable) {
            ASSERT_TRUE(pressDrawn(screen->getPurchaseButton(), "the purchase button"));
            ASSERT_EQ(waitFor<KVZoneStarportComponents>(), components);
            EXPECT_EQ(committed("SELECT money FROM GameData;"), 0) << "the price the row was lit by is charged";
            EXPECT_EQ(committed("SELECT shipComponentId FROM ShipDeckCompartment WHERE _id = " + std::to_string(cargo) +
                                ";"),
                      1800);
        }
        // The round that pays is back on the ship screen and the other still stands on the
        // replacements, so the scenes are unwound to the base before the old hub is removed.
        popToBase();
        scene->removeAllChildrenWithCleanup(true);
    }
    exec("UPDATE data.ShipComponent SET installCost = " + std::to_string(listedCost) + ", installValue = " +
         std::to_string(listedValue) + " WHERE _id = 1800;");
}

// What a compartment offers: a bridge, a drive and a hyperwarp drive only
// their own kind (the drives only for this hull's mass) in the full list
// with Exact Match marked; the hold the heads of the progressions, gated and
// far-off components never; filters, drill-down, Show All and the sorts,
// of which only the last sort chosen is kept, in GameState row 84.
TEST_F(StarportReplacementTest, CandidatesFiltersAndSorts)
{
    const int zone = landAtStarport();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    // The expected ids are listed in ascending order, because the loop sorts the shown ones before
    // it compares them and so does not depend on the sort in force.
    struct Case {
        const char* name;
        int type;
        std::vector<int> shown;
    } cases[] = {
        {"bridge", 1, {1, 1814}},
        {"drive for this hull's mass", 3, {38}},
        {"hyperwarp drive for this hull's mass", 9, {69}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KVZoneStarportRepComp* screen =
            KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), compartmentOfType(ship, k.type));
        ASSERT_NE(screen, nullptr);
        // These compartments take only their own kind, so the screen opens on the full list and
        // not on the heads of progressions, with filter 1 already active.
        EXPECT_TRUE(screen->isTypeLocked());
        EXPECT_FALSE(screen->isProgressionView());
        EXPECT_EQ(screen->getActiveFilters().count(1), 1u) << "Exact Match marked";
        std::vector<int> ids = shownIds(screen);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, k.shown);
        // A touch selects rather than drills.
        scene->addChild(screen, 20);
        tick(0.2f);
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), 0, pressWay()));
        EXPECT_EQ(screen->getSelectedIndex(), 0);
        // The screen is taken off the stage so that the next case's screen is not stacked on top
        // of it at the same depth.
        screen->removeFromParent();
    }

    // Counted before any sort is pressed, so the row that the sorts add can be told from those
    // already in the save.
    const int states = sql("SELECT COUNT(*) FROM GameState;");
    KVZoneStarportRepComp* screen =
        KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), compartmentOfType(ship, 2));
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 20);
    sg::SGArray* candidates = screen->getCandidateComponents();
    for (unsigned i = 0; i < candidates->count(); ++i) {
        const int id = static_cast<KVEShipDeckCompartmentModel*>(candidates->objectAtIndex(i))->getId();
        EXPECT_NE(id, 1812) << "gated by a game state that does not hold";
        EXPECT_NE(id, 1813) << "a minimum above 30 is never offered";
    }
    std::vector<int> heads = shownIds(screen);
    std::sort(heads.begin(), heads.end());
    EXPECT_EQ(heads, (std::vector<int>{2, 7, 18, 20, 21, 95, 467, 470})) << "heads; Steel Song's hold hidden";

    // Despite its name this option leads out of the progression view into the full list, where a
    // press selects a row at once.
    ASSERT_TRUE(pressFilter(screen, replacement::kFilterProgression));
    EXPECT_FALSE(screen->isProgressionView());
    EXPECT_NE(rowOf(screen, 1801), -1) << "every level";
    ASSERT_TRUE(pressFilter(screen, 3));
    std::vector<int> cargoOnly = shownIds(screen);
    std::sort(cargoOnly.begin(), cargoOnly.end());
    // The cargo kinds take the salvage bays of the compartment's size too.
    EXPECT_EQ(cargoOnly, (std::vector<int>{2, 1800, 1801, 3020, 3021, 3022, 3023, 3024}));
    // 1808 was missing under filter 3 alone, just as it is missing among the heads. It is listed
    // only once its faction's filter 26 is picked too.
    ASSERT_TRUE(pressFilter(screen, 26));
    EXPECT_EQ(shownIds(screen), (std::vector<int>{1808})) << "cargo of Steel Song";
    // Option 0 clears the other filters, and with none left a compartment that is not type locked
    // falls back to its progressions.
    ASSERT_TRUE(pressFilter(screen, 0));
    EXPECT_TRUE(screen->getActiveFilters().empty());
    EXPECT_TRUE(screen->isProgressionView());

    // Drilled by touch, back by Show All.
    ASSERT_TRUE(starporttest::closeFilters(screen, [this] { frame(); }));
    // Drilling is kept as a filter of its own, kFilterDrill. Show All has to take it out again, or
    // the list would stay narrowed although the view had changed.
    ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), rowOf(screen, 2), pressWay()));
    EXPECT_EQ(screen->getDrillSubType(), 5);
    ASSERT_TRUE(pressDrawn(screen->getShowAllButton(), "Show All"));
    EXPECT_TRUE(screen->isProgressionView());
    EXPECT_EQ(screen->getActiveFilters().count(replacement::kFilterDrill), 0u);

    // Sorted by price, then by mass, in the full list.
    ASSERT_TRUE(pressFilter(screen, replacement::kFilterProgression));
    ASSERT_TRUE(pressSort(screen, replacement::kSortPrice));
    EXPECT_EQ(screen->getSortMode(), replacement::kSortPrice);
    // This refers to the screen's own list and is no copy, so it follows later sorts.
    const std::vector<KVEShipDeckCompartmentModel*>& rows = screen->getShownComponents();
    for (size_t i = 1; i < rows.size(); ++i) {
        // Price order runs from the cheapest up, by both parts of the listed price together.
        // Neighbours of equal price are allowed in any order.
        EXPECT_LE(rows[i - 1]->getInstallCost() + rows[i - 1]->getInstallValue(),
                  rows[i]->getInstallCost() + rows[i]->getInstallValue());
    }
    ASSERT_TRUE(pressSort(screen, replacement::kSortMass));
    for (size_t i = 1; i < screen->getShownComponents().size(); ++i) {
        // Mass runs the other way, from the heaviest down.
        EXPECT_GE(screen->getShownComponents()[i - 1]->getMass(), screen->getShownComponents()[i]->getMass());
    }
    // Two sorts were pressed but only one row was added, so the second choice took the place of
    // the first.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState;"), states + 1) << "one row keeps the sort";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 84;"), 1) << "the row is replaced";
    // The sort is still inside the game's open transaction, and the second connection used below
    // would not see it without this commit.
    map->commitSaveTransaction();
    EXPECT_EQ(committed("SELECT stateStatus FROM GameState WHERE stateType = 84;"), replacement::kSortMass)
        << "the saved game keeps the last sort";
    KVZoneStarportRepComp* again =
        KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), compartmentOfType(ship, 2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getSortMode(), replacement::kSortType) << "every opening sorts by type";

    // The installation asks again: the money went after the button was lit.
    screen->removeFromParent();
    // The new screen opened sorted by type although the save says mass, so the stored sort does
    // not steer the opening.
    scene->addChild(again, 20);
    tick(0.2f);
    ASSERT_TRUE(sgtest::pressRow(again->getTableView(), rowOf(again, 2), pressWay()));
    ASSERT_TRUE(sgtest::pressRow(again->getTableView(), rowOf(again, 1800), pressWay()));
    ASSERT_TRUE(again->getPurchaseButton()->isEnabled());
    // Only the game data in memory changes, and nothing tells the screen. The button stays lit
    // with 100 in the purse, so the refusal below has to come from installComponent itself.
    map->getGameData()->setMoney(100);
    again->installComponent(false);
    // The hold must still carry component 2, the one it had before the refused installation.
    EXPECT_EQ(sql("SELECT shipComponentId FROM ShipDeckCompartment WHERE _id = " +
                  std::to_string(compartmentOfType(ship, 2)) + ";"),
              2);
    EXPECT_EQ(again->lastNotice(), "We lack the funds to finance this ship upgrade.");
    map->getGameData()->setMoney(50000);
}

// Each drop-down opens below its toggles, inside the window, and the player
// presses its buttons where they are drawn: the full list and back to the
// progressions, then another order.
TEST_F(StarportReplacementTest, TheDropDownsOpenWhereTheirButtonsCanBePressed)
{
    KVZoneStarportRepComp* screen = replacementOverHub();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isProgressionView());
    // Each entry names the toggle that opens a drop-down, the option to press in it, and a
    // condition that must hold afterwards. The entries build on each other: the second undoes the
    // first, so the sort is pressed from the progression view.
    starporttest::pressThroughDropdowns(
        screen,
        {
            {"btn_filter_normal.png", "btn_filter_progression_normal.png", [&] { return !screen->isProgressionView(); }},
            {"btn_filter_normal.png", "btn_filter_avail_normal.png", [&] { return screen->isProgressionView(); }},
            {"btn_sort_normal.png", "btn_sort_price_normal.png",
             [&] { return screen->getSortMode() == replacement::kSortPrice; }},
        },
        [this] { tick(0.05f); });

    // The filters' two columns share 680 points, each button's mark clear
    // of its neighbours' and inside the layout.
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_filter_normal.png"));
    tick(0.05f);
    sg::SGNode* content = screen->getFilterDropdown()->getContent();
    ASSERT_NE(content, nullptr);
    EXPECT_FLOAT_EQ(content->getContentSize().width, 680.0f);
    // The layout's edges are taken to world space to be compared with the marks. The right edge is
    // the left one plus the layout's width of 680.
    const sg::SGPoint left = content->convertToWorldSpace(sg::SGPoint(0, 0));
    const float right = left.x + content->getContentSize().width;
    const std::vector<sg::SGRect> marks = starporttest::filterMarks(content);
    // The count is checked first, since marks that were never found could not overlap and the
    // spacing check would pass with nothing to look at.
    ASSERT_EQ(marks.size(), 29u);
    starporttest::expectMarksApartBetween(marks, left.x, right);
}

// The same fixture in a window of 1600 by 980, for tests that depend on where the table window
// draws its rows. The set-up and the helpers are inherited unchanged.
class StarportReplacementTestAtGameSize : public StarportReplacementTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 980.0f); }
};

// The candidates are listed in the kit's table window: the title in its box
// at the top centre, the ship's mass, the toggles and the shown count beside
// it, the grid behind; out of the progression, the second component's row
// answers where it is drawn.
TEST_F(StarportReplacementTestAtGameSize, TheCandidatesStandInTheTableWindow)
{
    KVZoneStarportRepComp* screen = replacementOverHub();
    ASSERT_NE(screen, nullptr);
    starporttest::expectListWindow(screen, "REPLACING COMPONENT");
    // The progression view has to be left first: there a press on a row drills into it and selects
    // nothing, so the index checked at the end would not be set.
    starporttest::pressThroughDropdowns(
        screen,
        {{"btn_filter_normal.png", "btn_filter_progression_normal.png", [&] { return !screen->isProgressionView(); }}},
        [this] { tick(0.05f); });
    const std::vector<KVEShipDeckCompartmentModel*>& shown = screen->getShownComponents();
    ASSERT_GE(shown.size(), 2u);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    // The row is found by the component's drawn name and not by its index. The press therefore
    // succeeds only if the second entry of the list is really drawn in the second row and answers
    // there.
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), shown[1]->getComponentName(), way));
    EXPECT_EQ(screen->getSelectedIndex(), 1);
}

// The replacements of a weapon mount (weapons, offensive and other kinds
// mixed) as a player turns the wheel over them: at every notch each row
// drawn, a recycled one too, tells its own component's third rating where
// its icon is rested on (Gunnery for a weapon or an offensive component,
// Navigation for the others), and a second turn down and up the list
// leaves the hover layer no fuller than the first.
TEST_F(StarportReplacementTestAtGameSize, ARecycledRowTellsItsOwnComponentsRatings)
{
    KVZoneStarportRepComp* screen = replacementOverHub(4);
    ASSERT_NE(screen, nullptr);
    const std::vector<KVEShipDeckCompartmentModel*>& shown = screen->getShownComponents();
    // The list must be longer than the window shows, or no row would be recycled while the wheel
    // turns.
    ASSERT_GT(shown.size(), 6u);
    sg::extension::SGTableView* table = screen->getTableView();
    sgtest::RowHoverWalk walk(screen->getHoverLayer(), table, [this] { frame(); });
    // For a drawn row this returns the node to rest the pointer on, the icon tagged 1002, and the
    // title its box must show. The title is worked out from the component now at that index, so a
    // recycled cell that kept its former box is caught.
    const auto thirdRating = [&](unsigned row, sg::extension::SGTableViewCell* cell) {
        const int type = shown[row]->getComponentType();
        const std::string title = type == 4 || type == 26 ? "Gunnery Rating" : "Navigation Rating";
        return std::vector<std::pair<sg::SGNode*, std::string>>{{cell->getChildByTag(1002), title}};
    };
    const sgtest::RowHoverWalk::Step wheel = sgtest::RowHoverWalk::wheel(table);
    walk.turn(true, wheel, thirdRating);
    walk.turn(false, wheel, thirdRating);
    // The count is taken after a full turn down and up, when the rows have been filled and
    // refilled once. A second turn over the same rows must not raise it.
    const unsigned int afterOneTurn = walk.registeredTriggers();
    walk.turn(true, wheel);
    walk.turn(false, wheel);
    EXPECT_EQ(walk.registeredTriggers(), afterOneTurn) << "the boxes of recycled rows pile up";
    // Guards the test itself: if no cell ever passed from one kind to the other, the title checks
    // above would have proved nothing.
    EXPECT_GT(walk.retold(), 0) << "no recycled row came to show a component of another kind";
}

// The zone's faction shapes the work: Alta Mesa's yards take 85 % of the
// time, Steel Song gives 1 % per rank of Edict, and both say so; another
// faction's own components are refused outside its starports.
TEST_F(StarportReplacementTest, ZoneFactionsShapeTimeAndPrice)
{
    // The expected time and factor come from the game's own functions where a rounding is
    // involved, so the table does not repeat it. The base time of component 1800 is 4. The last
    // case has 5 Edict with another faction and still a factor of 1, so the rank counts only in
    // Steel Song's zones.
    struct Case {
        const char* name;
        int faction;
        int edict;
        int installTime;
        float factor;
        const char* says;
    } cases[] = {
        {"Alta Mesa", 8, 0, replacement::altaMesaInstallTime(4), 1.0f, "this Alta Mesa starport has reduced"},
        {"Steel Song with 3 Edict", 6, 3, 4, replacement::priceFactor(0, 3, 0), "our 3 Edict with Steel Song"},
        {"Steel Song without Edict", 6, 0, 4, 1.0f, "offers a 1% discount per rank of Edict"},
        {"Dazed", 2, 5, 4, 1.0f, "Replacing Cargo Hold"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int zone = addZone(1, 3, k.faction, 8, 12, 5);
        exec("UPDATE map.MapZone SET militaryRating = 4 WHERE _id = " + std::to_string(zone) + ";");
        // The zone changes its faction from case to case, so landAtStarport cannot be used and the
        // rows are written by hand. The old state of type 48 is removed first, so that only the
        // newest zone is named by it.
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        setRep(k.faction, 10);
        exec("UPDATE CharacterRank SET edict = " + std::to_string(k.edict) + " WHERE factionId = " +
             std::to_string(k.faction) + ";");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        scene->addChild(hub, 10);
        KVZoneStarportRepComp* screen =
            KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), compartmentOfType(ship, 2));
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->getPriceFactor(), k.factor);
        EXPECT_TRUE(detailSays(screen, k.says));
        sg::SGArray* candidates = screen->getCandidateComponents();
        for (unsigned i = 0; i < candidates->count(); ++i) {
            auto* c = static_cast<KVEShipDeckCompartmentModel*>(candidates->objectAtIndex(i));
            if (c->getId() == 1800) {
                // The zone's effect is already in the candidate model when the screen is created,
                // so the time can be read without selecting the row.
                EXPECT_EQ(c->getInstallTime(), k.installTime);
            }
        }
        // Steel Song's own hold, by its faction filter.
        pushOwnScene(screen);
        // The full list comes first and the faction's filter second, which leaves 1808 as the only
        // row. The press on row 0 then selects it instead of drilling.
        ASSERT_TRUE(pressFilter(screen, replacement::kFilterProgression));
        ASSERT_TRUE(pressFilter(screen, 26));
        ASSERT_EQ(shownIds(screen), (std::vector<int>{1808}));
        ASSERT_TRUE(starporttest::closeFilters(screen, [this] { frame(); }));
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), 0, pressWay()));
        // The component can be viewed and selected in each of these zones, but only Steel Song's
        // own starport sells it. The button and the sentence in the detail must agree on that.
        EXPECT_EQ(screen->getPurchaseButton()->isEnabled(), k.faction == 6);
        EXPECT_EQ(detailSays(screen, "This ship upgrade is only sold by Steel Song starports."), k.faction != 6);
        popToBase();
        // Removes the hub of this round, since the next one adds another hub for its own zone at
        // the same depth.
        scene->removeAllChildrenWithCleanup(true);
    }
}

// A ship laid up in the dry dock: idle, the work is queued or done at once;
// busy, it joins the end of the queue; cancelling changes nothing.
TEST_F(StarportReplacementTest, DryDockQueueAndNow)
{
    const int zone = landAtStarport();
    // The cases below are built around turn 120: a ship ready on turn 100 is idle, one ready on
    // turn 150 is still busy.
    exec("UPDATE GameData SET turn = 120;");
    const int dock = sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 1, 31, 29, "Moth"); });
    // The new ship is made inactive and placed in this zone, which is what lays it up in the dock
    // here. The other ship is then set active before the map opens.
    exec("UPDATE GameShip SET active = 0, mapZoneId = " + std::to_string(zone) + " WHERE _id = " + std::to_string(dock) +
         ";");
    sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    const int hold = compartmentOfType(dock, 2);
    // Worked through with 4 turns of labour on turn 120: queued on an idle ship, it is ready on
    // 120 + 4 = 124 and the clock stands still. Done now, the clock moves to 124 and the ready
    // turn stays 100. Queued on a busy ship, it ends on 150 + 4 = 154. An answer of 1 is the queue
    // button, 2 the now button, and -1 goes back. The component is swapped at once even when the
    // work is queued.
    struct Case {
        const char* name;
        int readyTurn;
        int box;
        int answer;
        int readyAfter;
        int turnAfter;
        bool installed;
    } cases[] = {
        {"idle, queued", 100, KVZoneStarportRepComp::kQueueOrNowBox, 1, 124, 120, true},
        {"idle, now", 100, KVZoneStarportRepComp::kQueueOrNowBox, 2, 100, 124, true},
        {"busy, queued at the end", 150, KVZoneStarportRepComp::kAddToQueueBox, 1, 154, 120, true},
        {"busy, cancelled", 150, KVZoneStarportRepComp::kAddToQueueBox, -1, 150, 120, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        exec("UPDATE GameData SET turn = 120, money = 50000;");
        // The map stays open over all the cases and holds its own copy of turn and money, so both
        // are reset there as well as in the table.
        map->getGameData()->setTurn(120);
        map->getGameData()->setMoney(50000);
        exec("UPDATE GameShip SET readyTurn = " + std::to_string(k.readyTurn) + " WHERE _id = " + std::to_string(dock) +
             ";");
        // Puts the first component back after the case before it may have replaced it, so the
        // trade-in is 56 again.
        exec("UPDATE ShipDeckCompartment SET shipComponentId = 2 WHERE _id = " + std::to_string(hold) + ";");
        KVMapShipSprite* given = KVMapShipSprite::create();
        // The ship is read only now, after its ready turn was written, so the sprite carries this
        // case's value.
        given->setGameShip(gamedb::readGameShip(*databases().save, dock));
        KVZoneStarportComponents* below = KVZoneStarportComponents::create(hub, map, given);
        ASSERT_NE(below, nullptr);
        scene->addChild(below, 15);
        KVZoneStarportRepComp* screen = KVZoneStarportRepComp::create(hub, map, below->getShipSprite(), hold);
        ASSERT_NE(screen, nullptr);
        // The screen is created directly here, so the link to the ship screen below it has to be
        // set by hand.
        screen->setDeckCompsDelegate(below);
        pushOwnScene(screen);
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(rowOf(screen, 2)), pressWay()));
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<unsigned>(rowOf(screen, 1800)), pressWay()));
        ASSERT_TRUE(screen->getPurchaseButton()->isEnabled());
        ASSERT_TRUE(pressDrawn(screen->getPurchaseButton(), "the purchase button"));
        // The tag tells which question was asked: an idle ship offers a choice between queue and
        // now, a busy one only a place at the end of the queue.
        EXPECT_EQ(screen->getModalTag(), k.box);
        if (k.answer == -1) {
            pressBack();
        } else {
            ASSERT_NE(screen->getModalLayer(), nullptr);
            ASSERT_TRUE(pressIcon(screen->getModalLayer(),
                                  k.answer == 1 ? "btn_starport_queue_normal.png" : "btn_starport_now_normal.png"));
        }
        EXPECT_EQ(sql("SELECT readyTurn FROM GameShip WHERE _id = " + std::to_string(dock) + ";"), k.readyAfter);
        EXPECT_EQ(sql("SELECT turn FROM GameData;"), k.turnAfter);
        EXPECT_EQ(sql("SELECT shipComponentId FROM ShipDeckCompartment WHERE _id = " + std::to_string(hold) + ";"),
                  k.installed ? 1800 : 2);
        // Queued or done at once, the price is the same and is paid immediately: 50,000 - 5,344 =
        // 44,656.
        EXPECT_EQ(sql("SELECT money FROM GameData;"), k.installed ? 50000 - (5400 - 56) : 50000);
        popToBase();
        // This screen stands on the base scene, so popping the pushed scene does not remove it.
        below->removeFromParentAndCleanup(true);
    }
}

// An upgrade talent lowers every price by its holder's skill + 10 percent,
// says so in the detail, and once used rests until its cooldown has passed.
TEST_F(StarportReplacementTest, UpgradeTalentDiscountThenCooldown)
{
    const int zone = landAtStarport();
    int row = 0;
    const int holder = addCrewMember(ship, &row);
    // The talent was last used on turn 0 and the game stands at turn 200, so it is rested and can
    // be applied.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(holder) + ", 1820, 1, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    const int cargo = compartmentOfType(ship, 2);
    KVZoneStarportRepComp* screen = KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), cargo);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getDiscountTalent(), nullptr);
    // The percentage is worked out from the holder's present skill instead of being fixed, so the
    // test holds for other skill values too. Skill + 10 can never be less than 10, which the next
    // check relies on.
    const int percent = replacement::talentPercent(
        map->getShipFigure()->getCrewMember(holder)->getSkillForTalent(screen->getDiscountTalent()));
    EXPECT_GE(percent, 10);
    EXPECT_FLOAT_EQ(screen->getPriceFactor(), replacement::priceFactor(0, 0, percent));
    EXPECT_TRUE(detailSays(screen, "Talent is granting a " + std::to_string(percent) + "% discount on upgrades."));
    pushOwnScene(screen);
    ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), rowOf(screen, 2), pressWay()));
    ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), rowOf(screen, 1800), pressWay()));
    // The expected price goes through the game's own arithmetic with the listed 5,400, the
    // talent's factor and the trade-in of 56, so rounding is not repeated here.
    const int price = replacement::netPrice(5400, replacement::priceFactor(0, 0, percent), 56).price;
    EXPECT_EQ(screen->getInstallPrice(), price);
    screen->installComponent(false);
    // The turn noted is the one on which the work was ordered, 200, and not the later one on which
    // it is finished.
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 1820;"), 200);
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 50000 - price);
    popToBase();
    // A second screen on the same map must find the talent used and offer none, which brings the
    // factor back to 1. The cooldown is thus read when a screen is created.
    KVZoneStarportRepComp* next = KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), cargo);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getDiscountTalent(), nullptr) << "resting after its use";
    EXPECT_FLOAT_EQ(next->getPriceFactor(), 1.0f);
}

// Weapons lockers on the active ship: replacing one of two lockers of a
// group keeps the crew's gear of that group; replacing the last moves it to
// the most basic gear of the same kind.
TEST_F(StarportReplacementTest, LockersAfterReplacingOneOfTwo)
{
    const int zone = landAtStarport();
    const int first = addCompartment(ship, 1804);
    const int second = addCompartment(ship, 1804);
    // Picks a weapon of group 1 whose type also exists in group 0, so that there is something
    // basic of the same kind to fall back to.
    const int groupOne = sql("SELECT _id FROM data.Weapon WHERE groupId = 1 AND weaponType IN (SELECT weaponType FROM "
                             "data.Weapon WHERE groupId = 0) ORDER BY _id LIMIT 1;");
    ASSERT_GT(groupOne, 0);
    // Of the group 0 weapons of that type the one with the highest _id is expected, hence the
    // descending order.
    const int basic = sql("SELECT _id FROM data.Weapon WHERE groupId = 0 AND weaponType = (SELECT weaponType FROM "
                          "data.Weapon WHERE _id = " + std::to_string(groupOne) + ") ORDER BY _id DESC LIMIT 1;");
    int member = 0;
    // Only the Character row's _id is needed, because the weapon is kept on that row; the returned
    // GameCharacter _id is left aside.
    addCrewMember(ship, &member);
    exec("UPDATE Character SET weapon1Id = " + std::to_string(groupOne) + " WHERE _id = " + std::to_string(member) +
         ";");
    // Raised before the map opens, since two installations are paid for in a row.
    exec("UPDATE GameData SET money = 90000;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    scene->addChild(hub, 10);
    // The order of the steps matters. The second one finds the last locker of the group only
    // because the first has already replaced the other, so both run on the same open map.
    struct Step {
        const char* name;
        int compartment;
        int weaponAfter;
    } steps[] = {
        {"one of two group-1 lockers", first, groupOne},
        {"the last group-1 locker", second, basic},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        KVZoneStarportRepComp* screen = KVZoneStarportRepComp::create(hub, map, map->getShipFigure(), s.compartment);
        ASSERT_NE(screen, nullptr);
        pushOwnScene(screen);
        ASSERT_TRUE(pressFilter(screen, replacement::kFilterProgression));
        ASSERT_TRUE(starporttest::closeFilters(screen, [this] { frame(); }));
        // Component 8 is picked from the full list, where the press selects it directly, and
        // fitting it takes the locker out of the compartment.
        const int armour = rowOf(screen, 8);
        ASSERT_GE(armour, 0);
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), armour, pressWay()));
        ASSERT_TRUE(screen->getPurchaseButton()->isEnabled());
        screen->installComponent(false);
        EXPECT_EQ(sql("SELECT weapon1Id FROM Character WHERE _id = " + std::to_string(member) + ";"),
                  s.weaponAfter);
        popToBase();
    }
}

}  // namespace

namespace {

// The shipped data holds every component the list names as a head of a
// progression or hides, a drive and a hyperwarp drive for each buyable
// hull's mass, and a discount talent for each starport service.
TEST_F(StarportReplacementTest, ShippedDataHoldsTheNamedRows)
{
    // These components count as heads although their level is above 1, so the level alone would
    // not make them one. The query also wants an unlockId other than -1, so an id that has left
    // the data or changed its level fails by number.
    for (int id : {38, 69, 71, 73, 75, 81, 89, 90, 92, 95, 97, 148, 209, 236, 318, 467, 470}) {
        EXPECT_TRUE(replacement::isExtraProgressionHead(id));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM data.ShipComponent WHERE componentLevel > 1 AND unlockId <> -1 AND _id = " +
                      std::to_string(id) + ";"),
                  1)
            << "head " << id;
    }
    // Only their presence in the data is checked for the hidden heads; level and unlockId may be
    // anything.
    for (int id : {255, 442}) {
        EXPECT_TRUE(replacement::isHiddenProgressionHead(id));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM data.ShipComponent WHERE _id = " + std::to_string(id) + ";"), 1) << id;
    }
    // Counts the hulls that have no fitting drive, so the expected result is 0. The mass must
    // match exactly, and for a drive it stands on the engine row that the component points to.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM data.ShipType t WHERE startingShip >= 1 AND NOT EXISTS (SELECT 1 FROM "
                  "data.ShipComponent c JOIN data.ShipEngine e ON e._id = c.shipEngineId WHERE c.componentType = 3 AND "
                  "c.unlockId <> -1 AND e.designMass = t.baseMass);"),
              0)
        << "a drive for every hull's mass";
    // The same count for hyperwarp drives, whose mass stands on the component itself, so no engine
    // is joined.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM data.ShipType t WHERE startingShip >= 1 AND NOT EXISTS (SELECT 1 FROM "
                  "data.ShipComponent c WHERE c.componentType = 9 AND c.unlockId <> -1 AND c.driveMass = t.baseMass);"),
              0)
        << "a hyperwarp drive for every hull's mass";
    // One talent with result type 1 is enough for each action; more of them do no harm.
    for (int action : {43, 44, 45, 117}) {
        EXPECT_GE(sql("SELECT COUNT(*) FROM data.Talent WHERE resultType = 1 AND actionType = " +
                      std::to_string(action) + ";"),
                  1)
            << "talent of action " << action;
    }
    // Every progression a shown component belongs to has its name.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM data.ShipComponent WHERE unlockId <> -1 AND (subType < 1 OR subType > 59);"), 0);
}

}  // namespace
