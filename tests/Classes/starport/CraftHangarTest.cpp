#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "StarportDropdownPresses.h"
#include "StarportListWindow.h"
#include "base/SGArray.h"
#include "rules/KVMoneyTexts.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "sprites/SGSpriteFrame.h"
#include "render/SGTextureCache.h"
#include "labels/SGLabelBMFont.h"
#include "extensions/SGScale9Sprite.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGRGBAProtocol.h"
#include "extensions/SGTableView.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "starport/KVCraftOffers.h"
#include "starport/KVStarportOpeners.h"
#include "starport/KVZoneStarportComponents.h"
#include "starport/KVZoneStarportNewCraft.h"
#include "map/KVRegionMapScene.h"
#include "ui/CCGDropdownWidget.h"
#include "state/KVMapShipSprite.h"
#include "support/SGFooterPlate.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "support/SGRowHoverWalk.h"
#include "support/SGRowTextWalk.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"

namespace {

class CraftHangarTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        serve(zoneservice::kUpgradeShip, [](KVZone* hub, int) -> sg::SGNode* {
            return starportopen::componentsForHub(hub, hub->getRegionMap());
        });
        exec("UPDATE GameData SET money = 20000, turn = 200;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM RumorZone; "
             "DELETE FROM GameScore; DELETE FROM GameSmallCraft; DELETE FROM GameState WHERE stateType = 70;");
        exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (46, 4);");
    }
    // A starport of faction 2 with economy 12, starport 8 and military 4.
    int landAtStarport()
    {
        const int zone = addZone(1, 3, 2, 8, 12, 5);
        exec("UPDATE map.MapZone SET militaryRating = 4 WHERE _id = " + std::to_string(zone) + ";");
        landIn(zone);
        setRep(2, 10);
        exec("UPDATE CharacterRank SET rank = 3 WHERE factionId = 2;");
        return zone;
    }
    // A compartment of the ship made a launch bay; its _id.
    int launchBay()
    {
        const int bay = sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                            "d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) +
                            " AND c.componentType = 2 ORDER BY d._id LIMIT 1;");
        exec("UPDATE ShipDeckCompartment SET shipComponentId = 7 WHERE _id = " + std::to_string(bay) + ";");
        return bay;
    }
    // The hangar of the ship's launch bay at a landed starport, on the stage;
    // its hub in `hub`.
    KVZoneStarportNewCraft* hangarAtStarport(KVZone** hub)
    {
        const int zone = landAtStarport();
        return hangarOver(zone, launchBay(), hub);
    }
    // The hangar of the bay over the zone's hub, over the map, on the stage.
    KVZoneStarportNewCraft* hangarOver(int zone, int bay, KVZone** hub)
    {
        KVRegionMapScene* map = openOwnMap();
        *hub = map != nullptr ? hubOver(map, zone) : nullptr;
        KVZoneStarportNewCraft* hangar =
            *hub != nullptr ? KVZoneStarportNewCraft::create(*hub, map, map->getShipFigure(), bay) : nullptr;
        if (hangar != nullptr) {
            scene->addChild(hangar, 30);
            tick(0.2f);
        }
        return hangar;
    }
    // A Craft Broker officer aboard with Negotiate 12 and her talent ready.
    void addCraftBroker()
    {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 100, 100, 0, "
             "1, 0);");
        const int broker = sql("SELECT MAX(_id) FROM Character;");
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
             "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
             "jobType, createdTurn, factionId, skNegotiate) VALUES (" +
             std::to_string(broker) + ", " + std::to_string(ship) +
             ", 2, 0, 'Ashe', 12, 12, 12, 12, 12, 12, 10, 200, 11, 100, 2, 12);");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(broker) + ", 2900, 1, 0);");
    }
    // The framed text block below root whose label reads the text: the
    // frame drawn behind it; null when there is none.
    static sg::extension::SGScale9Sprite* frameBehind(sg::SGNode* root, const std::string& text)
    {
        sg::SGLabelBMFont* label = labelReading(root, text);
        sg::SGNode* block = label != nullptr ? label->getParent() : nullptr;
        return block != nullptr ? dynamic_cast<sg::extension::SGScale9Sprite*>(block->getChildByTag(100)) : nullptr;
    }
    // The nine-slice shows the frame of that name.
    static std::vector<std::string> names(KVZoneStarportNewCraft* hangar)
    {
        std::vector<std::string> out;
        for (KVESmallCraftModel* craft : hangar->getShownCrafts()) {
            out.push_back(craft->getCraftName());
        }
        return out;
    }
    int committed(const std::string& text)
    {
        CCGGameDb reopened;
        reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        return reopened.getDb()->execScalar(text.c_str(), -1);
    }
};

// As a player: the hub's Upgrade Ship Components, the craft bay's
// compartment, "Craft" in the question; the hangar lists what this zone
// sells, the purchase charges the discounted price, docks the craft, counts
// it and commits; the sale of a worn-out craft charges what it costs to be
// rid of, and keeps the count.
TEST_F(CraftHangarTest, BuyAndSellACraftFromTheHub)
{
    const int zone = landAtStarport();
    const int bay = launchBay();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    sg::SGMenuItem* upgrade = nullptr;
    for (sg::SGMenuItem* item : items(hub->getServicePanelNode(), [](sg::SGMenuItem* i) {
             auto* r = dynamic_cast<KVEZoneShipResultModel*>(i->getUserObject());
             return r != nullptr && r->getServiceCode() == zoneservice::kUpgradeShip;
         })) {
        upgrade = upgrade != nullptr ? upgrade : item;
    }
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(pressDrawn(upgrade, "Upgrade Ship Components"));
    auto* components = waitFor<KVZoneStarportComponents>();
    ASSERT_NE(components, nullptr);
    sg::SGMenuItemSprite* cell = nullptr;
    walk(components->getGridLayer(), [&](sg::SGNode* n) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
        auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
        if (id != nullptr && id->getValue() == bay) {
            cell = item;
        }
    });
    ASSERT_NE(cell, nullptr) << "the bay stands in the grid";
    ASSERT_TRUE(pressDrawn(cell, "the bay's cell"));
    ASSERT_NE(components->getPendingCompartment(), nullptr) << "a craft bay asks first";
    ASSERT_TRUE(pressIcon(components, "btn_craft_normal.png"));
    EXPECT_EQ(components->getPendingCompartment(), nullptr);
    EXPECT_TRUE(components->isStatsDirty());
    auto* hangar = waitFor<KVZoneStarportNewCraft>();
    ASSERT_NE(hangar, nullptr) << "the hangar was pushed";
    ASSERT_NE(hangar->getOrbitButton(), nullptr);
    EXPECT_TRUE(hangar->getOrbitButton()->isEnabled()) << "landed, the orbit is one press away";
    EXPECT_EQ(hangar->getDeckCompsDelegate(), components);

    // Economy 12, starport 8, military 4, rank 3 at a faction-2 zone: the
    // faction-free craft and the zone's own; the Dart lacks military.
    EXPECT_EQ(names(hangar), (std::vector<std::string>{"Wasp", "Hammerhead", "Skiff"}));
    EXPECT_TRUE(hasLabel(hangar->getDockedPanel(), "Empty Hangar"));
    EXPECT_EQ(hangar->getHolderButton(), nullptr);

    ASSERT_TRUE(sgtest::pressRow(hangar->getTableView(), 1, pressWay()));
    KVESmallCraftModel* bomber = hangar->getShownCrafts()[1];
    ASSERT_EQ(bomber->getCraftName(), "Hammerhead");
    EXPECT_TRUE(hasLabel(hangar->getDockedPanel(), "Purchase New Hammerhead Craft?"));
    ASSERT_NE(hangar->getHolderButton(), nullptr);
    EXPECT_TRUE(hangar->getHolderButton()->isEnabled());
    const int price = hangar->priceOf(bomber);
    EXPECT_EQ(price, craftoffers::craftPrice(6000, hangar->getPriceFactor()));
    ASSERT_TRUE(pressDrawn(hangar->getHolderButton(), "the purchase button"));
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 20000 - price) << "charged and committed";
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameSmallCraft WHERE smallCraftTypeId = 2900 AND shipCompartmentId = " +
                        std::to_string(bay) + " AND gameShipId = " + std::to_string(ship) + ";"),
              1);
    EXPECT_EQ(committed("SELECT scoreValue FROM GameScore WHERE scoreType = 46;"), 5) << "one more craft bought";
    ASSERT_GT(hangar->getDockedCraft()->getId(), 0);
    EXPECT_EQ(hangar->getSelectedIndex(), -1);
    EXPECT_TRUE(hasLabel(hangar->getDockedPanel(), "Currently Docked Craft"));
    EXPECT_EQ(map->getShipFigure()->getSmallCrafts()->count(), 1u) << "the ship knows its craft";

    // Worn to 8 maintenance points: the craft costs a fifth of its price to
    // be rid of, and the sale charges it.
    exec("UPDATE GameSmallCraft SET craftMaintenance = 8;");
    hangar->getDockedCraft()->setCraftMaintenance(8);
    EXPECT_EQ(hangar->getDockedCraft()->getSellValue(), -1199) << "in single precision";
    ASSERT_TRUE(pressDrawn(hangar->getHolderButton(), "the sell button"));
    ASSERT_NE(hangar->getModalLayer(), nullptr);
    ASSERT_TRUE(pressIcon(hangar->getModalLayer(), "btn_no_normal.png"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameSmallCraft;"), 1) << "no sale on no";
    ASSERT_TRUE(pressDrawn(hangar->getHolderButton(), "the sell button"));
    ASSERT_NE(hangar->getModalLayer(), nullptr);
    ASSERT_TRUE(pressIcon(hangar->getModalLayer(), "btn_yes_normal.png"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameSmallCraft;"), 0);
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 20000 - price - 1199);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 46;"), 5);
    EXPECT_EQ(hangar->getDockedCraft()->getId(), 0);
    EXPECT_TRUE(hasLabel(hangar->getDockedPanel(), "Empty Hangar"));
}

// A purchase the save refuses (here the craft's row) goes no further than
// its press: the game is made again from the save and tells its reason, the
// money held is the save's, and the hangar opened again buys the craft once,
// at its price.
TEST_F(CraftHangarTest, ARefusedPurchaseIsToldAndChargesNothing)
{
    const int zone = landAtStarport();
    const int bay = launchBay();
    KVZone* hub = nullptr;
    KVZoneStarportNewCraft* hangar = hangarOver(zone, bay, &hub);
    ASSERT_NE(hangar, nullptr);
    auto* map = dynamic_cast<KVRegionMapScene*>(hangar->getRegionMap());
    ASSERT_NE(map, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(hangar->getTableView(), "Hammerhead", way));
    const int price = hangar->priceOf(hangar->getShownCrafts()[static_cast<size_t>(hangar->getSelectedIndex())]);
    ASSERT_GT(price, 0);

    exec("CREATE TEMP TRIGGER refuse_craft BEFORE INSERT ON GameSmallCraft BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END;");
    ASSERT_TRUE(sgtest::pressDrawn(hangar->getHolderButton(), "the purchase button", way));
    tick(0.3f);
    exec("DROP TRIGGER refuse_craft;");
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 20000);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameSmallCraft;"), 0);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again from the save";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "refused") << "told";
    EXPECT_EQ(again->getGameData()->getMoney(), 20000) << "nothing charged in memory";
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    hub = hubOver(again, zone);
    ASSERT_NE(hub, nullptr);
    hangar = KVZoneStarportNewCraft::create(hub, again, again->getShipFigure(), bay);
    ASSERT_NE(hangar, nullptr);
    scene->addChild(hangar, 30);
    tick(3.0f);
    ASSERT_TRUE(sgtest::pressCellCaption(hangar->getTableView(), "Hammerhead", way));
    ASSERT_TRUE(sgtest::pressDrawn(hangar->getHolderButton(), "the purchase button", way));
    tick(0.3f);
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 20000 - price) << "charged once";
    EXPECT_EQ(committed("SELECT COUNT(*) FROM GameSmallCraft;"), 1);
    EXPECT_EQ(again->getGameData()->getMoney(), 20000 - price);
}

// The filter and sort buttons as a player presses them: each combination
// shows its craft in its order; the filters are the screen's own, the last
// sort chosen is kept in the save's GameState row 70 and a new opening still
// sorts by type.
TEST_F(CraftHangarTest, FiltersAndSortsShowTheirCraftAndTheSortIsKept)
{
    const int zone = landAtStarport();
    const int bay = launchBay();
    exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, craftDamage, craftMaintenance) "
         "VALUES (" + std::to_string(bay) + ", 1, " + std::to_string(ship) + ", 0, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportNewCraft* hangar = KVZoneStarportNewCraft::create(hub, map, map->getShipFigure(), bay);
    ASSERT_NE(hangar, nullptr);
    scene->addChild(hangar, 30);
    tick(0.2f);
    EXPECT_EQ(hangar->getDockedCraft()->getCraftName(), "Wasp");
    const int states = sql("SELECT COUNT(*) FROM GameState;");
    const std::vector<std::string> all{"Wasp", "Hammerhead", "Skiff"};
    struct Case {
        const char* name;
        std::vector<int> filters;  // pressed in order; 0 clears
        int sort;                  // 0: none pressed
        std::vector<std::string> shown;
    } cases[] = {
        {"no filter, by type", {}, 0, all},
        {"by price", {}, craftoffers::kSortPrice, {"Hammerhead", "Skiff", "Wasp"}},
        {"name Z-A", {}, craftoffers::kSortNameZA, {"Wasp", "Skiff", "Hammerhead"}},
        {"exact match", {1}, craftoffers::kSortByType, {"Wasp"}},
        {"bomber and shuttle", {34, 36}, 0, {"Hammerhead", "Skiff"}},
        {"ignore minimums and any faction", {13, 20}, craftoffers::kSortByType, {"Dart", "Wasp", "Hammerhead", "Skiff"}},
        {"ignore minimums, Dazed banner", {13, 22}, 0, {"Dart"}},
        {"cleared", {0}, 0, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(starporttest::pressOption(hangar, true, craftoffers::kClearFilters, [this] { frame(); }));
        for (int id : c.filters) {
            ASSERT_TRUE(starporttest::pressOption(hangar, true, id, [this] { frame(); }));
        }
        ASSERT_TRUE(starporttest::closeFilters(hangar, [this] { frame(); }));
        if (c.sort != 0) {
            ASSERT_TRUE(starporttest::pressOption(hangar, false, c.sort, [this] { frame(); }));
        }
        EXPECT_EQ(names(hangar), c.shown);
        EXPECT_EQ(hangar->getEmptyListLabel()->isVisible(), c.shown.empty());
        EXPECT_TRUE(hasLabel(hangar, std::to_string(c.shown.size()) + "/4 Shown"));
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState;"), states + 1) << "one row for the sort, none for the filters";
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 70;"), craftoffers::kSortByType);
    ASSERT_TRUE(starporttest::pressOption(hangar, false, craftoffers::kSortPrice, [this] { frame(); }));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 70;"), 1) << "the row is replaced";
    map->commitSaveTransaction();
    EXPECT_EQ(committed("SELECT stateStatus FROM GameState WHERE stateType = 70;"), craftoffers::kSortPrice)
        << "the saved game keeps the last sort";
    KVZoneStarportNewCraft* again = KVZoneStarportNewCraft::create(hub, map, map->getShipFigure(), bay);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getSortMode(), craftoffers::kSortByType) << "every opening starts by type";
}

// A Craft Broker aboard takes her negotiate skill off the price; buying puts
// the talent on cooldown, logs it under its job's name and prices the next
// craft without it.
TEST_F(CraftHangarTest, ACraftBrokersDiscountIsSpentAndLogged)
{
    const int zone = landAtStarport();
    const int bay = launchBay();
    addCraftBroker();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportNewCraft* hangar = KVZoneStarportNewCraft::create(hub, map, map->getShipFigure(), bay);
    ASSERT_NE(hangar, nullptr);
    scene->addChild(hangar, 30);
    tick(0.2f);
    ASSERT_NE(hangar->getDiscountTalent(), nullptr);
    const int discount = hangar->getTalentDiscount();
    ASSERT_GT(discount, 0);
    ASSERT_TRUE(sgtest::pressRow(hangar->getTableView(), 1, pressWay()));
    ASSERT_NE(hangar->getHolderButton(), nullptr);
    const int price = hangar->priceOf(hangar->getShownCrafts()[1]);
    EXPECT_EQ(price, craftoffers::craftPrice(6000, craftoffers::priceFactor(0, discount)));
    map->hudEvents().reset();
    ASSERT_TRUE(pressDrawn(hangar->getHolderButton(), "the purchase button"));
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 20000 - price);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 2900;"), 200);
    std::string headlines;
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
        auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
        headlines += entry->getHeadline() + "|" + entry->getLogEntry() + "\n";
    }
    EXPECT_NE(headlines.find("Quartermaster Talent: Craft Broker|Purchased new craft with " +
                             std::to_string(discount) + "% discount."),
              std::string::npos)
        << headlines;
    EXPECT_EQ(hangar->getTalentDiscount(), 0) << "on cooldown";
    EXPECT_FLOAT_EQ(hangar->getPriceFactor(), 1.0f);
}
// The hangar shows the zone's ratings, which decide what it sells, at the
// window's foot where the player sees them: under the credit tray, clear of
// its footer plate.
TEST_F(CraftHangarTest, TheZonesRatingsStandAtTheFoot)
{
    KVZone* hub = nullptr;
    KVZoneStarportNewCraft* hangar = hangarAtStarport(&hub);
    ASSERT_NE(hangar, nullptr);
    KVEMapZoneModel* place = hub->getMapZone();
    ASSERT_NE(place, nullptr);
    for (const std::string& caption : {std::to_string(place->getEconRating()) + " Economy",
                                       std::to_string(place->getStarportRating()) + " Starport",
                                       std::to_string(place->getMilitaryRating()) + " Military"}) {
        SCOPED_TRACE(caption);
        sgtest::DrawnControl found;
        ASSERT_TRUE(sgtest::findDrawnCaption(hangar, caption, &found));
        EXPECT_LT(found.point.y, 80.0f) << "at the window's foot";
        EXPECT_TRUE(sgtest::liesUnderFooterPlateClearOfIt(hangar, found.node));
    }
}


class CraftHangarTestAtGameSize : public CraftHangarTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 980.0f); }

    // Six more Wasps on sale, armed by turns with the shipped weapons 4 and
    // 3, so that the list is longer than its view.
    void addWasps()
    {
        exec("CREATE TEMP TABLE moreWasps AS SELECT * FROM data.SmallCraft WHERE _id = 1;");
        for (int n = 0; n < 6; ++n) {
            exec("UPDATE moreWasps SET _id = " + std::to_string(4000 + n) + ", shipWeaponId = " +
                 (n % 2 == 0 ? "4" : "3") + ", craftName = 'Wasp " + std::to_string(n) + "';");
            exec("INSERT INTO data.SmallCraft SELECT * FROM moreWasps;");
        }
    }
};

// The craft on offer are listed in the kit's table window: the title in its
// box at the top centre, the ship's mass, the toggles and the shown count
// beside it, the grid behind; the second craft's row answers where it is
// drawn.
TEST_F(CraftHangarTestAtGameSize, TheCraftStandInTheTableWindow)
{
    KVZone* hub = nullptr;
    KVZoneStarportNewCraft* hangar = hangarAtStarport(&hub);
    ASSERT_NE(hangar, nullptr);
    starporttest::expectListWindow(hangar, "MANAGE CRAFT");
    const std::vector<std::string> shown = names(hangar);
    ASSERT_GE(shown.size(), 2u);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(sgtest::pressCellCaption(hangar->getTableView(), shown[1], way));
    EXPECT_EQ(hangar->getSelectedIndex(), 1);
}

// The craft on sale as a player turns the wheel over them, the shipped
// weapons given void or radiation damage and more Wasps armed with either:
// at every notch each row drawn, a recycled one too, names the damage kind
// of its own craft's weapon where its special damage icon is rested on, and
// still does after a row is picked.
TEST_F(CraftHangarTestAtGameSize, ARecycledRowTellsItsOwnCraftsDamageKind)
{
    exec("UPDATE data.ShipWeapon SET radDamage = 7, voidDamage = 0 WHERE _id = 3;");
    exec("UPDATE data.ShipWeapon SET radDamage = 0, voidDamage = 10 WHERE _id = 4;");
    addWasps();
    KVZone* hub = nullptr;
    KVZoneStarportNewCraft* hangar = hangarAtStarport(&hub);
    ASSERT_NE(hangar, nullptr);
    const std::vector<KVESmallCraftModel*>& shown = hangar->getShownCrafts();
    ASSERT_GE(shown.size(), 8u);
    sg::extension::SGTableView* table = hangar->getTableView();
    sgtest::RowHoverWalk walk(hangar->getHoverLayer(), table, [this] { frame(); });
    const auto damageKind = [&](unsigned row, sg::extension::SGTableViewCell* cell) {
        const std::string title = shown[row]->getShipWeaponId() == 4 ? "Void Damage" : "Radiation Damage";
        return std::vector<std::pair<sg::SGNode*, std::string>>{{cell->getChildByTag(1021), title},
                                                                {cell->getChildByTag(2021), title}};
    };
    const sgtest::RowHoverWalk::Step wheel = sgtest::RowHoverWalk::wheel(table);
    walk.turn(true, wheel, damageKind);
    walk.turn(false, wheel, damageKind);
    EXPECT_GT(walk.retold(), 0) << "no recycled row came to show a craft of the other kind";
    // A row picked rebuilds the detail, which takes the boxes of the rows'
    // tag with it; the rows filled again at the pick tell theirs still.
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    ASSERT_TRUE(sgtest::pressCellCaption(table, shown[1]->getCraftName(), way));
    ASSERT_EQ(hangar->getSelectedIndex(), 1);
    walk.turn(false, wheel, damageKind);
}

// The craft on sale as a player turns the wheel over them, one weapon with
// no base damage among them: every row drawn, a recycled one too, reads at
// every notch what it read when first drawn, its damage line included.
TEST_F(CraftHangarTestAtGameSize, EveryRowReadsAtEveryNotchAsItFirstRead)
{
    exec("UPDATE data.ShipWeapon SET damage = 0 WHERE _id = 4;");
    addWasps();
    KVZone* hub = nullptr;
    KVZoneStarportNewCraft* hangar = hangarAtStarport(&hub);
    ASSERT_NE(hangar, nullptr);
    sg::extension::SGTableView* table = hangar->getTableView();
    sgtest::RowTextWalk walk(table, [this] { frame(); });
    walk.turnByTheWheelAndBack();
    EXPECT_GT(walk.recycled(), 0) << "no recycled row came to show another craft";
}

// Each drop-down opens below its toggles, inside the window, and the player
// presses its buttons where they are drawn: a filter narrows the list, a
// sort orders it.
TEST_F(CraftHangarTest, TheDropDownsOpenWhereTheirButtonsCanBePressed)
{
    KVZone* hub = nullptr;
    KVZoneStarportNewCraft* hangar = hangarAtStarport(&hub);
    ASSERT_NE(hangar, nullptr);
    frame();
    const struct {
        const char* toggle;
        const char* button;
        std::vector<std::string> shown;
    } cases[] = {
        {"btn_filter_normal.png", "btn_filter_ship_bomber_normal.png", {"Hammerhead"}},
        {"btn_filter_normal.png", "btn_filter_avail_normal.png", {"Wasp", "Hammerhead", "Skiff"}},
        {"btn_sort_normal.png", "btn_sort_price_normal.png", {"Hammerhead", "Skiff", "Wasp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(sgtest::pressIcon(hangar, c.toggle));
        frame();
        ASSERT_TRUE(sgtest::pressIcon(hangar, c.button));
        frame();
        EXPECT_EQ(names(hangar), c.shown);
        // The filters stay open for more choices until the toggle closes them.
        if (hangar->getMenus().filterDropdown->isVisible()) {
            ASSERT_TRUE(sgtest::pressIcon(hangar, c.toggle));
            frame();
        }
        EXPECT_FALSE(hangar->getMenus().filterDropdown->isVisible());
        EXPECT_FALSE(hangar->getMenus().sortDropdown->isVisible());
    }
    // The filters' first row (Clear Filters and its two neighbours) takes
    // touches before the rest.
    const std::vector<sg::SGMenuItemSprite*>& buttons = hangar->getMenus().filterButtons;
    ASSERT_GE(buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* menu = dynamic_cast<sg::SGMenu*>(buttons[i]->getParent());
        ASSERT_NE(menu, nullptr) << i;
        EXPECT_EQ(menu->getTouchPriority(), i < 3 ? -1002 : -1024) << i;
    }
}

// The docked-craft panel as the player reads it: the notes of a purchase
// (the broker's discount, the ratings and the faction the craft lacks) on
// their own framed background, each section's heading on the heading strip,
// and the section's craft on a framed ground between two hex bands.
TEST_F(CraftHangarTest, ThePanelsNotesHeadingsAndSectionsStandOnTheirFrames)
{
    // A starport of faction 3, where the Dart, a Dazed craft short of
    // military, shows once minimums and factions are ignored.
    const int zone = landAtStarport();
    exec("UPDATE map.MapZone SET factionId = 3 WHERE _id = " + std::to_string(zone) + ";");
    const int bay = launchBay();
    addCraftBroker();
    KVZone* hub = nullptr;
    KVZoneStarportNewCraft* hangar = hangarOver(zone, bay, &hub);
    ASSERT_NE(hangar, nullptr);
    KVRegionMapScene* map = dynamic_cast<KVRegionMapScene*>(hub->getRegionMap());
    ASSERT_NE(map, nullptr);
    ASSERT_GT(hangar->getTalentDiscount(), 0);
    frame();
    ASSERT_TRUE(sgtest::pressIcon(hangar, "btn_filter_normal.png"));
    frame();
    for (const char* filter : {"btn_filter_ignoremins_normal.png", "small_banner_diff_0.png"}) {
        ASSERT_TRUE(sgtest::pressIcon(hangar, filter)) << filter;
        frame();
    }
    ASSERT_TRUE(sgtest::pressIcon(hangar, "btn_filter_normal.png"));
    frame();
    const std::vector<std::string> shown = names(hangar);
    const auto dart = std::find(shown.begin(), shown.end(), "Dart");
    ASSERT_NE(dart, shown.end());
    ASSERT_TRUE(sgtest::pressRow(hangar->getTableView(), static_cast<int>(dart - shown.begin()), pressWay()));
    sg::SGNode* panel = hangar->getDockedPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> notes;
    walk(panel, [&](sg::SGNode* n) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
        const std::string text = label != nullptr && label->getString() != nullptr ? label->getString() : "";
        if (text.find("Talent is granting") != std::string::npos ||
            text.rfind("Purchasing this craft requires higher ratings", 0) == 0 ||
            text.rfind("This craft is only sold at", 0) == 0) {
            notes.push_back(text);
        }
    });
    ASSERT_EQ(notes.size(), 3u) << "the discount, the ratings and the faction: " << ::testing::PrintToString(notes);
    for (const std::string& note : notes) {
        EXPECT_TRUE(sgtest::showsNineSlice(frameBehind(panel, note), "textarea_bg3.png")) << note;
    }
    EXPECT_TRUE(sgtest::showsNineSlice(frameBehind(panel, "We can purchase a new Dart craft to dock in this hangar for " +
                                                      std::string(formatMoney(hangar->priceOf(hangar->getShownCrafts()[
                                                          static_cast<size_t>(dart - shown.begin())]))) +
                                                      "."),
                               "textarea_bg1.png"))
        << "a plain text keeps the plain frame";

    // Each section under its heading, on its ground and bands.
    exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId) VALUES (" +
         std::to_string(bay) + ", 1, " + std::to_string(ship) + ");");
    KVZoneStarportNewCraft* docked = KVZoneStarportNewCraft::create(hub, map, map->getShipFigure(), bay);
    ASSERT_NE(docked, nullptr);
    scene->addChild(docked, 31);
    tick(0.2f);
    const struct {
        KVZoneStarportNewCraft* screen;
        int row;  // -1: the pick stays as it is
        const char* heading;
    } sections[] = {
        {hangar, -1, "NEW CRAFT"},
        {docked, -1, "CURRENTLY DOCKED CRAFT"},
        {docked, 0, "CRAFT COMPARISON (OLD AND NEW)"},
    };
    for (const auto& c : sections) {
        SCOPED_TRACE(c.heading);
        if (c.row >= 0) {
            ASSERT_TRUE(sgtest::pressRow(c.screen->getTableView(), c.row, pressWay()));
        }
        sg::SGNode* built = c.screen->getDockedPanel();
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(sgtest::showsNineSlice(frameBehind(built, c.heading), "ui_table7_headerrow.png"));
        int grounds = 0;
        int bands = 0;
        walk(built, [&](sg::SGNode* n) {
            grounds += sgtest::showsNineSlice(n, "textarea_bg3.png") && n->getContentSize().height > 300 ? 1 : 0;
            auto* sprite = dynamic_cast<sg::SGSprite*>(n);
            bands += sprite != nullptr && sprite->getTexture() != nullptr &&
                             sprite->getTexture() ==
                                 sg::SGTextureCache::sharedTextureCache()->addImage("tiles/tiler_hex.png")
                         ? 1
                         : 0;
        });
        EXPECT_EQ(grounds, 1) << "one ground under the section's craft";
        EXPECT_EQ(bands, 2) << "a hex band at each side";
    }
}

// A row the captain cannot pay for shows its disabled frame, its red price
// and a faded picture; once the money is there the same recycled cells come
// back at full strength, the picked one highlighted.
TEST_F(CraftHangarTest, RowsOutOfReachAreFaded)
{
    const int zone = landAtStarport();
    const int bay = launchBay();
    exec("UPDATE GameData SET money = 0;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneStarportNewCraft* hangar = KVZoneStarportNewCraft::create(hub, map, map->getShipFigure(), bay);
    ASSERT_NE(hangar, nullptr);
    scene->addChild(hangar, 30);
    tick(0.2f);
    ASSERT_EQ(hangar->getShownCrafts().size(), 3u);
    const auto look = [&](unsigned row) {
        sg::extension::SGTableViewCell* cell = hangar->getTableView()->cellAtIndex(row);
        EXPECT_NE(cell, nullptr) << row;
        std::string out;
        if (cell == nullptr) {
            return out;
        }
        for (int tag : {9986, 9987, 9988, 211, 212}) {
            sg::SGNode* node = cell->getChildByTag(tag);
            out += node != nullptr && node->isVisible() ? '1' : '0';
        }
        auto* picture = dynamic_cast<sg::SGRGBAProtocol*>(cell->getChildByTag(KVZoneStarportNewCraft::kCraftContentTag));
        out += " " + std::to_string(picture != nullptr ? picture->getOpacity() : -1);
        return out;
    };
    // The two rows the list window shows.
    for (unsigned row = 0; row < 2; ++row) {
        EXPECT_EQ(look(row), "00101 128") << "out of reach: " << row;
    }
    hangar->getGameData()->setMoney(20000);
    ASSERT_TRUE(sgtest::pressRow(hangar->getTableView(), 1, pressWay()));
    EXPECT_EQ(look(0), "10010 255");
    EXPECT_EQ(look(1).substr(0, 3), "010") << "picked";
    EXPECT_EQ(look(1).substr(5), " 255");
}

// Whether the money reaches a craft is told before the price is truncated:
// 1000.5 is out of reach of 1000 credits, though the price shown is 1000.
TEST(CraftOffers, AffordabilityComparesThePriceBeforeItIsTruncated)
{
    const struct {
        int cost;
        float factor;
        int money;
        bool affordable;
    } cases[] = {
        {2001, 0.5f, 1000, false}, {2001, 0.5f, 1001, true}, {2000, 0.5f, 1000, true}, {10000, 1.0f, 9999, false},
        {10000, 0.0f, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(craftoffers::craftAffordable(c.cost, c.factor, c.money), c.affordable)
            << c.cost << " x " << c.factor << " against " << c.money;
    }
    EXPECT_EQ(craftoffers::craftPrice(2001, 0.5f), 1000);
}

// The price factor: discounts add up, never below nothing nor past the
// whole price; shown and charged prices are the same.
TEST(CraftOffers, PriceFactorIsClamped)
{
    const struct {
        int zone;
        int talent;
        int cost;
        int price;
    } cases[] = {
        {0, 0, 10000, 10000}, {10, 15, 10000, 7500}, {60, 70, 10000, 0}, {-20, 0, 10000, 10000}, {0, 0, -5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(craftoffers::craftPrice(c.cost, craftoffers::priceFactor(c.zone, c.talent)), c.price)
            << c.zone << " + " << c.talent << " of " << c.cost;
    }
}

// Names alike over the shorter one's length still have one order: the
// shorter name first from A to Z, last from Z to A, twins by id.
TEST(CraftOffers, NameSortsAreStrict)
{
    const struct {
        int id;
        const char* name;
    } rows[] = {{3, "Viper Mk II"}, {1, "Viper"}, {5, "Skiff"}, {2, "Viper Mk I"}, {4, "Viper"}};
    std::vector<KVESmallCraftModel*> offered;
    for (const auto& r : rows) {
        KVESmallCraftModel* craft = KVESmallCraftModel::create();
        craft->setId(r.id);
        craft->setCraftName(r.name);
        offered.push_back(craft);
    }
    const struct {
        int mode;
        std::vector<int> ids;
    } cases[] = {
        {craftoffers::kSortNameAZ, {5, 1, 4, 2, 3}},
        {craftoffers::kSortNameZA, {3, 2, 1, 4, 5}},
    };
    for (const auto& c : cases) {
        std::vector<int> ids;
        for (KVESmallCraftModel* craft : craftoffers::shownCrafts(offered, {}, c.mode, {})) {
            ids.push_back(craft->getId());
        }
        EXPECT_EQ(ids, c.ids) << "sort mode " << c.mode;
    }
}

TEST(CraftOffers, NeverOfferedAndLackingRatings)
{
    KVESmallCraftModel* craft = KVESmallCraftModel::create();
    EXPECT_FALSE(craftoffers::neverOffered(craft));
    craft->setMinEcon(30);
    EXPECT_FALSE(craftoffers::neverOffered(craft)) << "30 can be reached";
    craft->setMinEcon(31);
    EXPECT_TRUE(craftoffers::neverOffered(craft));
    craft->setMinEcon(0);
    craft->setFactionId(50);
    EXPECT_TRUE(craftoffers::neverOffered(craft)) << "xeno craft";
    craft->setFactionId(0);
    craft->setMinEcon(3);
    craft->setMinRank(2);
    craftoffers::Context c;
    c.econRating = 2;
    c.starportRating = 5;
    c.captainRank = 1;
    EXPECT_EQ(craftoffers::lackingRatingsText(craft, c),
              "Purchasing this craft requires higher ratings: 3 Economy, Rank 2.");
    c.econRating = 3;
    c.captainRank = 2;
    EXPECT_EQ(craftoffers::lackingRatingsText(craft, c), "");
}

}  // namespace
