#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/contacts/ContactScreenFixture.h"
#include "contacts/KVZoneContactDataList.h"
#include "extensions/SGTableView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "extensions/SGTableViewCell.h"
#include "nodes/SGLayer.h"
#include "nodes/SGTransitionScene.h"
#include "labels/SGLabelBMFont.h"
#include "rules/KVMoneyTexts.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressGrid.h"
#include "support/SGPressRow.h"
#include "support/SGReleaseRefusal.h"
#include "sprites/SGSprite.h"
#include "render/SGTextureCache.h"
#include "ui/CCGInterfaceBuilder.h"
#include "support/SGRowHoverWalk.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVLayer.h"

namespace {

using contacttest::kContactRow;
using contacttest::kFaction;

constexpr int kBroker = 2;    // buys Intel
constexpr int kSurveyor = 10;  // buys Scientific Intel
constexpr int kEnemy = 5;

class IntelSaleTest : public contacttest::ContactScreenTest {
protected:
    void TearDown() override
    {
        if (hasDatabases() && databases().save != nullptr && databases().save->getDb() != nullptr) {
            sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        }
        ContactScreenTest::TearDown();
    }
    void SetUp() override
    {
        ContactScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // No crew talent or captain trait changes the figures here.
        exec("UPDATE GameTalent SET talentUsedTurn = 999999;");
        exec("DELETE FROM GameCharacterTrait WHERE traitId IN (176, 178, 215);");
        exec("DELETE FROM GameConflict; DELETE FROM GameContactLink; DELETE FROM GameScore "
             "WHERE scoreType IN (28, 49);");
        planet = sql("SELECT _id FROM map.MapPlanet ORDER BY _id LIMIT 1;");
    }
    int addConflict(int a, int b, int scoreA, int scoreB)
    {
        exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
             "factionScore2, regionId) VALUES (" +
             std::to_string(a) + ", " + std::to_string(b) + ", 35, 900, 1, " + std::to_string(scoreA) + ", " +
             std::to_string(scoreB) + ", 1);");
        return sql("SELECT MAX(_id) FROM GameConflict;");
    }
    int addRecord(int faction, int conflict, int units, int turn = 40)
    {
        exec("INSERT INTO GameRecord (factionId, planetId, conflictId, recordCount, turnCreated) VALUES (" +
             std::to_string(faction) + ", " + std::to_string(planet) + ", " + std::to_string(conflict) + ", " +
             std::to_string(units) + ", " + std::to_string(turn) + ");");
        return sql("SELECT MAX(_id) FROM GameRecord;");
    }
    KVZoneContactDataList* listOver(int kind)
    {
        KVZoneContactDataList* list = KVZoneContactDataList::create(kContactRow, map, kind);
        if (list != nullptr) {
            scene->addChild(list, 30);
            tick(0.2f);
        }
        return list;
    }
    static std::string labelText(sg::SGNode* cell, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
        return label != nullptr ? std::string(label->getString()) : std::string("<none>");
    }
    static bool shown(sg::SGNode* cell, int tag)
    {
        sg::SGNode* node = cell->getChildByTag(tag);
        return node != nullptr && node->isVisible();
    }
    sg::SGMenuItem* sellButton(KVZoneContactDataList* list)
    {
        std::vector<sg::SGNode*> found;
        collect(
            list->getSalePanel(),
            [](sg::SGNode* n) {
                return dynamic_cast<sg::SGMenuItem*>(n) != nullptr && n->getTag() == KVZoneContactDataList::kSellTag;
            },
            found);
        return found.empty() ? nullptr : static_cast<sg::SGMenuItem*>(found.front());
    }
    std::vector<std::string> panelTexts(KVZoneContactDataList* list)
    {
        std::vector<sg::SGNode*> found;
        collect(
            list->getSalePanel(), [](sg::SGNode* n) { return dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr; }, found);
        std::vector<std::string> texts;
        for (sg::SGNode* n : found) {
            texts.push_back(static_cast<sg::SGLabelBMFont*>(n)->getString());
        }
        return texts;
    }
    static bool hasText(const std::vector<std::string>& texts, const std::string& part)
    {
        for (const std::string& t : texts) {
            if (t.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Where the table's column rules stand, left to right.
    std::vector<float> ruleXs(KVZoneContactDataList* list)
    {
        std::vector<sg::SGNode*> rules;
        collect(list, [](sg::SGNode* n) { return sgtest::showsFrame(n, "ui_table5_column.png"); }, rules);
        std::vector<float> xs;
        for (sg::SGNode* rule : rules) {
            xs.push_back(rule->getParent()->convertToWorldSpace(rule->getPosition()).x);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // The row's cell touched as a player touches it.
    void touchRow(KVZoneContactDataList* list, unsigned index)
    {
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), index, pressWay()));
    }

    int planet = 0;
};

// A player visits a broker, opens Sell Intel, selects the record of an
// ongoing conflict, sells it; the sale pays, moves the conflict, raises the
// contact, spends a turn, removes the record and is committed.
// The cargo tray under the sale list opens the cargo list over it; the list
// is still there when the cargo list closes.
// Return to Orbit in the main-menu panel of the hub, the contact's screen
// and the sale list is offered only while the world's orbit lies below them.
TEST_F(IntelSaleTest, ReturnToOrbitIsOfferedOnlyOverTheOrbit)
{
    addContact(kBroker, kFaction, 50, 10);
    for (bool orbitBelow : {true, false}) {
        SCOPED_TRACE(orbitBelow ? "landed from the orbit" : "no orbit below");
        ASSERT_NE(openOwnMap(), nullptr);
        map->worldVisited = orbitBelow;
        KVZone* hub = hubOver();
        ASSERT_NE(hub, nullptr);
        std::vector<std::pair<const char*, KVLayer*>> screens = {{"the hub", hub}};
        screens.emplace_back("the contact's screen", screenOver(hub));
        screens.emplace_back("the sale list", listOver(1));
        for (auto& [what, screen] : screens) {
            SCOPED_TRACE(what);
            ASSERT_NE(screen, nullptr);
            ASSERT_NE(screen->getOrbitButton(), nullptr);
            EXPECT_EQ(screen->getOrbitButton()->isEnabled(), orbitBelow);
        }
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
    }
}

// The sale list stands in the full table window: the grid repeated over the
// screen behind it, the title box naming the sale between its two header
// boxes; its table keeps the window's left panel and takes a row's press.
TEST_F(IntelSaleTest, TheSaleListStandsInTheTableWindow)
{
    const struct {
        int kind;
        int faction;
        const char* title;
    } cases[] = {{1, kEnemy, "SELL INTEL"}, {2, 50, "SELL SCIENTIFIC INTEL"}};
    addContact(kBroker, kFaction, 50, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        addRecord(c.faction, 0, 1);
        ASSERT_NE(openOwnMap(), nullptr);
        KVZoneContactDataList* list = listOver(c.kind);
        ASSERT_NE(list, nullptr);
        const sg::SGSize screen = list->getContentSize();
        sg::SGTexture2D* grid = sg::SGTextureCache::sharedTextureCache()->addImage("tiles/scene_bg_grid.png");
        ASSERT_NE(grid, nullptr);
        sg::SGSprite* background = nullptr;
        int headerBoxes = 0;
        for (unsigned i = 0; list->getChildren() != nullptr && i < list->getChildren()->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(list->getChildren()->objectAtIndex(i));
            auto* sprite = dynamic_cast<sg::SGSprite*>(node);
            if (sprite != nullptr && sprite->getTexture() == grid) {
                background = sprite;
            }
            headerBoxes += sgtest::showsNineSlice(node, "ui_table6_headerbox.png") && node->isVisible() ? 1 : 0;
        }
        ASSERT_NE(background, nullptr) << "the grid behind the window";
        EXPECT_EQ(background->getZOrder(), -1);
        EXPECT_FLOAT_EQ(background->getTextureRect().size.width, screen.width);
        EXPECT_FLOAT_EQ(background->getTextureRect().size.height, screen.height);
        sg::SGNode* titleBox = list->getChildByTag(CCGInterfaceBuilder::kWindowTitleBoxTag);
        ASSERT_NE(titleBox, nullptr);
        EXPECT_FLOAT_EQ(titleBox->boundingBox().getMaxY(), screen.height) << "the title box hangs from the top";
        auto* title = dynamic_cast<sg::SGLabelBMFont*>(list->getChildByTag(CCGInterfaceBuilder::kWindowTitleTag));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::string(title->getString()), c.title);
        EXPECT_EQ(headerBoxes, 2) << "a header box on either side of the title";
        // The table keeps its panel: it starts at the panel's corner, inside
        // the window and below the title box.
        const sg::SGPoint corner = list->getTableView()->getPosition();
        const sg::SGSize size = list->getTableView()->getViewSize();
        const sg::SGRect table(corner.x, corner.y, size.width, size.height);
        EXPECT_LE(table.getMaxY(), titleBox->boundingBox().getMinY());
        EXPECT_GT(table.getMinX(), 0.0f);
        EXPECT_LT(table.getMaxX(), screen.width * 0.5f + 0.5f * 860.0f) << "the left part of the window";
        touchRow(list, 0);
        EXPECT_GT(list->getUnitPrice(), 0) << "a row of the window's table takes its press";
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
    }
}

TEST_F(IntelSaleTest, TheCargoTrayOpensTheCargoListOverTheSaleList)
{
    addContact(kBroker, kFaction, 50, 10);
    addRecord(kEnemy, 0, 1);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZoneContactDataList* list = listOver(1);
    ASSERT_NE(list, nullptr);
    int made = 0;
    KVRegionMapHudEverywhere::setCargoListMaker([&made](KVRegionMap*, bool, KVMapOverlayDelegate*) -> sg::SGNode* {
        ++made;
        return sg::SGLayer::create();
    });
    const unsigned int depth = director->getSceneStackCount();
    EXPECT_TRUE(sgtest::pressIcon(list, "main_hud_cargo_tray_normal.png"));
    tick(0.5f);
    KVRegionMapHudEverywhere::setCargoListMaker(nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(director->getSceneStackCount(), depth + 1) << "pushed over the list, not in its place";
    director->popScene();
    tick(0.2f);
    EXPECT_NE(list->getParent(), nullptr);
}

// The sale list's Ship Status button, pressed where it is drawn, pushes the
// Ship Status over the list, as the contact's own screen does.
TEST_F(IntelSaleTest, TheShipStatusButtonOpensTheShipStatusOverTheSaleList)
{
    addContact(kBroker, kFaction, 50, 10);
    addRecord(kEnemy, 0, 1);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZoneContactDataList* list = listOver(1);
    ASSERT_NE(list, nullptr);
    int made = 0;
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, [&made](KVRegionMap*) -> sg::SGNode* {
        ++made;
        return sg::SGLayer::create();
    });
    const unsigned int depth = director->getSceneStackCount();
    EXPECT_TRUE(sgtest::pressIcon(list, "btn_main_status_normal.png"));
    tick(0.5f);
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(director->getSceneStackCount(), depth + 1) << "pushed over the list";
    director->popScene();
    tick(0.2f);
    EXPECT_NE(list->getParent(), nullptr);
}

// Ten records of live wars, each war of two other factions, the list
// dragged down and up as a player drags it: at every step the banners of
// each row drawn, a recycled row's too, name that row's own two factions
// when rested on, and a second drag down and up leaves the hover layer no
// fuller than the first.
TEST_F(IntelSaleTest, ARecycledRowsBannersNameItsOwnFactions)
{
    addContact(kBroker, kFaction, 50, 10);
    const int sides[10][2] = {{5, 6}, {7, 4}, {6, 9}, {8, 5}, {4, 7}, {9, 8}, {5, 7}, {6, 4}, {7, 9}, {8, 6}};
    for (int faction = 4; faction <= 9; ++faction) {
        setRep(faction, 0);
    }
    for (int i = 0; i < 10; ++i) {
        // Newest first: row i holds record i.
        addRecord(sides[i][0], addConflict(sides[i][0], sides[i][1], 10, 10), 1, 100 - i);
    }
    ASSERT_NE(openOwnMap(), nullptr);
    KVZoneContactDataList* list = listOver(1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRecordCount(), 10);
    sg::extension::SGTableView* table = list->getTableView();
    sgtest::RowHoverWalk walk(list->getHoverLayer(), table, [this] { frame(); });
    const auto banners = [&](unsigned row, sg::extension::SGTableViewCell* cell) {
        sg::SGNode* pair = cell->getChildByTag(310);
        std::vector<std::pair<sg::SGNode*, std::string>> out;
        for (int side : {0, 1}) {
            out.emplace_back(pair != nullptr ? pair->getChildByTag(14511 + side) : nullptr,
                             "faction " + std::to_string(sides[row][side]));
        }
        return out;
    };
    const auto faction = [](sg::SGNode* box) {
        auto* told = dynamic_cast<KVHoverLateBindFaction*>(box);
        return told != nullptr ? "faction " + std::to_string(told->getFactionId()) : std::string("<another box>");
    };
    // A drag of a row's height, up to go down the list.
    const sgtest::RowHoverWalk::Step drag = [table](sgtest::PlayerMouse& mouse, bool down) {
        const sg::SGRect view = table->getViewRect();
        const sg::SGPoint from(view.getMidX(), view.getMidY());
        mouse.moveTo(from);
        mouse.dragTo(sg::SGPoint(from.x, from.y + (down ? 100.0f : -100.0f)), 10, nullptr);
    };
    walk.turn(true, drag, banners, faction);
    walk.turn(false, drag, banners, faction);
    const unsigned int afterOneTurn = walk.registeredTriggers();
    walk.turn(true, drag);
    walk.turn(false, drag);
    EXPECT_EQ(walk.registeredTriggers(), afterOneTurn) << "the boxes of rebuilt rows pile up";
    EXPECT_GT(walk.retold(), 0) << "no recycled row came to show another record";
}

TEST_F(IntelSaleTest, SellARecordEndToEnd)
{
    addContact(kBroker, kFaction, 50, 10);
    const int war = addConflict(kFaction, kEnemy, 10, 10);
    const int record = addRecord(kEnemy, war, 3);
    addRecord(50, 0, 2);  // scientific: not on this list
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    tick(1.0f);

    ASSERT_NE(serviceCell(screen, "Sell Intel Records"), nullptr);
    // The row pressed where the grid draws it (it may stand below the fold).
    ASSERT_TRUE(pressService(screen, KVZoneContactDetails::kSellIntel));
    ASSERT_TRUE(screen->isOfferViewOpen()) << "the intel offer's panel";
    EXPECT_EQ(std::string(screen->getOfferTitleLabel()->getString()), "Sell Intel");
    sg::SGMenuItem* open = purchaseButton(screen, KVZoneContactDetails::kSellIntel);
    ASSERT_NE(open, nullptr) << "the offer has a Sell button while records exist";
    for (int i = 0; i < 60 && !inOfferView(screen, open); ++i) {
        wheelDown();
    }
    clickNode(open);
    auto* list = waitFor<KVZoneContactDataList>();
    ASSERT_NE(list, nullptr) << "the sale list is pushed";
    tick(0.5f);
    EXPECT_EQ(list->getRecordCount(), 1) << "only the Intel records are listed";
    EXPECT_EQ(list->getHost(), screen);

    touchRow(list, 0);
    ASSERT_EQ(list->getSelectedIndex(), 0);
    EXPECT_EQ(list->getUnitPrice(), 600) << "a record of the buyer's own war";
    ASSERT_NE(list->getPriceLabel(), nullptr);
    EXPECT_EQ(std::string(list->getPriceLabel()->getString()), std::string(formatMoney(1800)) + " for 3");
    sg::SGMenuItem* sell = sellButton(list);
    ASSERT_NE(sell, nullptr);

    setRandomState(4242);
    const int moneyBefore = money();
    const int turnBefore = turn();
    clickNode(sell);
    tick(0.3f);
    EXPECT_EQ(money(), moneyBefore + 1800);
    EXPECT_EQ(turn(), turnBefore + 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord WHERE _id = " + std::to_string(record) + ";"), 0);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 28;"), 3);
    // rollHalfToFull(3) is 2 whatever the draw.
    EXPECT_EQ(sql("SELECT factionScore FROM GameConflict WHERE _id = " + std::to_string(war) + ";"), 12);
    EXPECT_EQ(sql("SELECT factionScore2 FROM GameConflict WHERE _id = " + std::to_string(war) + ";"), 10);
    const int gained = personalRep() - 10;
    EXPECT_GE(gained, 1);
    EXPECT_LE(gained, 3) << "at most the units sold";
    // The influence step is the reputation gained, less what the contact's
    // influence of 50 takes from a gain.
    KVEGameContactModel* expected = KVEGameContactModel::create();
    expected->setInfluenceScore(50);
    expected->setInfluenceScoreMax(50);
    expected->addInfluence(gained);
    EXPECT_EQ(sql("SELECT influenceScore FROM GameContact WHERE _id = 501;"), expected->getInfluenceScore());
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 40) << "faction 3 is capped at 40";
    EXPECT_EQ(list->getRecordCount(), 0);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    const std::vector<std::string> report = panelTexts(list);
    EXPECT_TRUE(hasText(report, "Record of Sale"));
    EXPECT_TRUE(hasText(report, "Sold 3 Intel about"));
    EXPECT_TRUE(hasText(report, "Our faction Reputation has reached the maximum of 40"));
    EXPECT_EQ(std::string(screen->getPersonalRepLabel()->getString()), std::to_string(10 + gained))
        << "the contact's screen shows the new reputation";

    // The list is left through the main-menu panel's Back, its only way out.
    std::vector<sg::SGNode*> closeButtons;
    collect(list, [](sg::SGNode* n) { return sgtest::showsFrame(n, "btn_closemodal_normal.png"); }, closeButtons);
    EXPECT_TRUE(closeButtons.empty()) << "no close button of its own";
    ASSERT_TRUE(pressIcon(list, "btn_main_back_normal.png"));
    // It pops through the screens' usual 0.17 s fade.
    sg::SGScene* leaving = director->getNextScene() != nullptr ? director->getNextScene() : director->getRunningScene();
    auto* fade = dynamic_cast<sg::SGTransitionScene*>(leaving);
    ASSERT_NE(fade, nullptr) << "the list leaves through a fade";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.17f);
    for (int i = 0; i < 40 && director->getRunningScene() != screen->getParent(); ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(director->getRunningScene(), screen->getParent()) << "back on the contact's screen";

    // The save as reopened holds the sale.
    dropUncommitted();
    EXPECT_EQ(money(), moneyBefore + 1800);
    EXPECT_EQ(turn(), turnBefore + 1);
    EXPECT_EQ(personalRep(), 10 + gained);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 28;"), 3);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord WHERE factionId < 50;"), 0);
    EXPECT_EQ(sql("SELECT factionScore FROM GameConflict WHERE _id = " + std::to_string(war) + ";"), 12);
}

// A sale the save refuses as its step ends has the game made again from
// the save, which says why in a box: the faction standing the contact's
// screen raised inside it is the save's on the map made again, and the
// record is still for sale there; sold again, the standing rises, on the
// hub's bar and on the contact's screen.
TEST_F(IntelSaleTest, ARefusedSaleLeavesTheStandingAsTheSaveHoldsIt)
{
    setRep(kFaction, 10);
    addContact(kBroker, kFaction, 50, 10);
    const int war = addConflict(kFaction, kEnemy, 10, 10);
    addRecord(kEnemy, war, 12);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = nullptr;
    KVZoneContactDetails* screen = nullptr;
    KVZoneContactDataList* list = nullptr;
    // The hub, the contact's screen and its list of records for sale, the
    // first record chosen: its Sell button.
    const auto openSale = [&]() -> sg::SGMenuItem* {
        hub = hubOver();
        screen = hub != nullptr ? screenOver(hub) : nullptr;
        if (screen == nullptr) {
            return nullptr;
        }
        tick(1.0f);
        const std::vector<int> kinds = rowKinds(screen);
        const auto at = std::find(kinds.begin(), kinds.end(), KVZoneContactDetails::kSellIntel);
        if (at == kinds.end() || !sgtest::pressGridItem(screen->getServiceGrid(), static_cast<int>(at - kinds.begin()),
                                                        "Sell Intel Records", pressWay())) {
            return nullptr;
        }
        sg::SGMenuItem* open = purchaseButton(screen, KVZoneContactDetails::kSellIntel);
        if (open == nullptr || !pressDrawn(open, "the offer's Sell button")) {
            return nullptr;
        }
        list = waitFor<KVZoneContactDataList>();
        if (list == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        touchRow(list, 0);
        return sellButton(list);
    };
    sg::SGMenuItem* sell = openSale();
    ASSERT_NE(sell, nullptr);
    setRandomState(4242);
    sgtest::ReleaseRefusal refusal;
    refusal.name = "intelSale";
    refusal.watch(databases().save->getDb()->handle());
    KVRegionMapScene* before = map;
    ASSERT_TRUE(pressDrawn(sell, "the sale's Sell button"));
    sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
    tick(0.5f);
    ASSERT_EQ(refusal.refused, 1);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, before) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized");
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"), 10);
    EXPECT_EQ(again->getCharacterRank(kFaction)->getRep(), 10) << "the standing the map made again holds";
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    map = again;
    sell = openSale();
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(list->getRecordCount(), 1) << "the record is still for sale";
    setRandomState(4242);
    ASSERT_TRUE(pressDrawn(sell, "the sale's Sell button"));
    tick(0.5f);
    const int raised = sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";");
    EXPECT_GT(raised, 10) << "the sale the save keeps raises the standing";
    EXPECT_EQ(map->getCharacterRank(kFaction)->getRep(), raised);
    auto* hudRep = dynamic_cast<sg::SGLabelBMFont*>(
        hub->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kHeaderReputationTag));
    ASSERT_NE(hudRep, nullptr);
    EXPECT_EQ(std::string(hudRep->getString()), "+" + std::to_string(raised)) << "the hub's bar";
    EXPECT_EQ(std::string(screen->getFactionRepLabel()->getString()), std::to_string(raised))
        << "the contact's screen";
}

// The rows and the dialog's unit price by kind of record, with the buyer's
// faction 3 and a price factor of 1.
TEST_F(IntelSaleTest, RowsAndUnitPricesByRecord)
{
    addContact(kBroker, kFaction, 50, 10);
    const int own = addConflict(kFaction, kEnemy, 7, 3);
    const int others = addConflict(7, 8, 5, 5);
    const int gone = 9999;
    ASSERT_NE(openOwnMap(), nullptr);
    struct Case {
        const char* name;
        int faction;
        int conflict;
        int units;
        const char* unitsText;
        const char* average;
        const char* maximum;
        const char* conflictText;  // null: the versus frame
        int unitPrice;
    };
    // Faction 5 has one conflict on the buyer's side: +50 to its general intel.
    const Case cases[] = {
        {"general intel of an enemy", kEnemy, 0, 1, "1 unit", "200", "300", "n/a", 150 + 50},
        {"general intel of the buyer's own faction", kFaction, 0, 2, "2 units", "200", "300", "n/a", 150 + 50},
        {"an expired conflict", kEnemy, gone, 4, "4 units", "200", "600", "Expired\nConflict", 175},
        {"the buyer's war", kEnemy, own, 1, "1 unit", "200", "600", nullptr, 600},
        {"a war of others", 7, others, 1, "1 unit", "200", "600", nullptr, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameRecord;");
        addRecord(c.faction, c.conflict, c.units);
        KVZoneContactDataList* list = listOver(1);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getRecordCount(), 1);
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(labelText(cell, KVZoneContactDataList::kUnitsTag), c.unitsText);
        EXPECT_EQ(labelText(cell, KVZoneContactDataList::kAverageTag), std::string(formatMoney(std::stoi(c.average))) + " avg");
        EXPECT_EQ(labelText(cell, KVZoneContactDataList::kMaximumTag), std::string(formatMoney(std::stoi(c.maximum))) + " max");
        if (c.conflictText != nullptr) {
            EXPECT_EQ(labelText(cell, KVZoneContactDataList::kConflictLabelTag), c.conflictText);
            EXPECT_TRUE(shown(cell, KVZoneContactDataList::kConflictLabelTag));
            EXPECT_FALSE(shown(cell, 310));
        } else {
            EXPECT_FALSE(shown(cell, KVZoneContactDataList::kConflictLabelTag));
            EXPECT_TRUE(shown(cell, 310)) << "the versus frame";
        }
        touchRow(list, 0);
        EXPECT_EQ(list->getUnitPrice(), c.unitPrice);
        EXPECT_NE(sellButton(list), nullptr);
        // Touching the selected row again deselects it and empties the panel.
        touchRow(list, 0);
        EXPECT_EQ(list->getSelectedIndex(), -1);
        EXPECT_EQ(sellButton(list), nullptr);
        list->removeFromParentAndCleanup(true);
    }
}

// The table is ruled between each two of its columns and at each of its
// edges; no rule runs through the words of a row.
TEST_F(IntelSaleTest, TheTableIsRuledBetweenItsColumnsAndAtItsEdges)
{
    addContact(kBroker, kFaction, 50, 10);
    addRecord(kEnemy, addConflict(kFaction, kEnemy, 7, 3), 3);
    addRecord(7, 0, 1);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZoneContactDataList* list = listOver(1);
    ASSERT_NE(list, nullptr);
    const std::vector<float> xs = ruleXs(list);
    ASSERT_EQ(xs.size(), 5u);
    sg::extension::SGTableView* table = list->getTableView();
    const float left = table->getParent()->convertToWorldSpace(table->getPosition()).x;
    EXPECT_NEAR(xs.front(), left, 1.0f) << "the left edge";
    EXPECT_NEAR(xs.back(), left + table->getViewSize().width, 1.0f) << "the right edge";
    for (unsigned row = 0; row < 2; ++row) {
        sg::extension::SGTableViewCell* cell = table->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        std::vector<sg::SGNode*> labels;
        collect(cell, [](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            return label != nullptr && label->isVisible() && label->getString() != nullptr && label->getString()[0] != 0;
        }, labels);
        ASSERT_FALSE(labels.empty());
        for (sg::SGNode* label : labels) {
            const sg::SGRect box = label->boundingBox();
            const float from = label->getParent()->convertToWorldSpace(box.origin).x;
            const float to = from + box.size.width * label->getParent()->getScaleX();
            for (const float x : xs) {
                EXPECT_FALSE(x > from && x < to)
                    << static_cast<sg::SGLabelBMFont*>(label)->getString() << " spans " << from << ".." << to
                    << ", crossed by the rule at " << x;
            }
        }
    }
}

// A row stands on its columns as the header sets them, in a window of 860
// points, whole and unshrunk, with its longest texts: the widest faction
// name, the widest planet name, two-digit units and four-digit prices. The
// conflict's type icon stands right-anchored 66 left of the conflict
// column's centre, inside that column and clear of every other thing drawn.
TEST_F(IntelSaleTest, TheLongestRowsStandOnTheirColumnsUnshrunk)
{
    addContact(kBroker, kFaction, 50, 10);
    addContact(kSurveyor, kFaction, 50, 10, kContactRow + 1);
    // Scientific prices of 1.7 times the base: "$1,530 max".
    for (const int trait : {45, 51, 64}) {
        exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" +
             std::to_string(kContactRow + 1) + ", " + std::to_string(trait) + ", 1);");
    }
    exec("UPDATE map.MapPlanet SET name = 'Chaeskon Gamma' WHERE _id = " + std::to_string(planet) + ";");
    const int war = addConflict(7, kEnemy, 7, 3);
    ASSERT_NE(openOwnMap(), nullptr);
    struct Case {
        const char* name;
        int contact;
        int kind;
        int faction;
        int conflict;
        int units;
    } cases[] = {
        {"a war's record of the widest faction name", kContactRow, 1, 7, war, 99},
        {"an expired conflict's record", kContactRow, 1, 6, 9999, 12},
        {"general intel", kContactRow, 1, 8, 0, 1},
        {"scientific intel at four-digit prices", kContactRow + 1, 2, 50, 0, 88},
    };
    const auto worldBox = [](sg::SGNode* node) {
        const sg::SGSize size = node->getContentSize();
        const sg::SGPoint low = node->convertToWorldSpace(sg::SGPoint(0, 0));
        const sg::SGPoint high = node->convertToWorldSpace(sg::SGPoint(size.width, size.height));
        return sg::SGRect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                          std::abs(high.y - low.y));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameRecord;");
        addRecord(c.faction, c.conflict, c.units);
        KVZoneContactDataList* list = KVZoneContactDataList::create(c.contact, map, c.kind);
        ASSERT_NE(list, nullptr);
        scene->addChild(list, 30);
        tick(0.2f);
        // The window: the visible width less 10, at most 860; the table 0.6
        // of it less the margins.
        std::vector<sg::SGNode*> bodies;
        collect(list, [](sg::SGNode* n) { return sgtest::showsNineSlice(n, "ui_table4_body.png"); }, bodies);
        ASSERT_EQ(bodies.size(), 1u);
        const float visible = list->getContentSize().width;
        EXPECT_FLOAT_EQ(bodies.front()->getContentSize().width, std::min(visible - 10, 860.0f));
        sg::extension::SGTableView* table = list->getTableView();
        EXPECT_FLOAT_EQ(table->getViewSize().width, (std::min(visible - 10, 860.0f) - 40) * 0.6f);
        sg::extension::SGTableViewCell* cell = table->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        const float h = KVZoneContactDataList::kRowHeight;
        struct Place {
            int tag;
            float x, y, anchorX, anchorY;
        } places[] = {
            {KVZoneContactDataList::kTitleTag, 62, h / 2 + 5, 0, 0},
            {KVZoneContactDataList::kUnitsTag, 72, h / 2 - 5, 0, 1},
            {204, static_cast<float>(list->getOriginColumnX()), h / 2 + 10, 0.5f, 0},
            {202, static_cast<float>(list->getOriginColumnX()), h / 2 - 5, 0.5f, 1},
            {KVZoneContactDataList::kConflictLabelTag, static_cast<float>(list->getConflictColumnX() - 26), 36, 0.5f, 0},
            {KVZoneContactDataList::kAverageTag, static_cast<float>(list->getPriceColumnX()), h / 2 + 10, 0.5f, 0},
            {KVZoneContactDataList::kMaximumTag, static_cast<float>(list->getPriceColumnX()), h / 2 - 5, 0.5f, 1},
        };
        for (const Place& p : places) {
            sg::SGNode* label = cell->getChildByTag(p.tag);
            ASSERT_NE(label, nullptr) << "tag " << p.tag;
            EXPECT_FLOAT_EQ(label->getPositionX(), p.x) << "tag " << p.tag;
            EXPECT_FLOAT_EQ(label->getPositionY(), p.y) << "tag " << p.tag;
            EXPECT_FLOAT_EQ(label->getAnchorPoint().x, p.anchorX) << "tag " << p.tag;
            EXPECT_FLOAT_EQ(label->getAnchorPoint().y, p.anchorY) << "tag " << p.tag;
            EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f) << "tag " << p.tag << " is drawn at its face's size";
            EXPECT_FLOAT_EQ(label->getScaleY(), 1.0f) << "tag " << p.tag << " is drawn at its face's size";
        }
        const bool atWar = c.conflict == war;
        sg::SGNode* icon = cell->getChildByTag(125);
        sg::SGNode* pair = cell->getChildByTag(310);
        if (atWar) {
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(pair, nullptr);
            EXPECT_FLOAT_EQ(icon->getAnchorPoint().x, 1);
            EXPECT_FLOAT_EQ(icon->getAnchorPoint().y, 0.5f);
            EXPECT_FLOAT_EQ(icon->getPositionX(), static_cast<float>(list->getConflictColumnX() - 66));
            EXPECT_FLOAT_EQ(icon->getPositionY(), h / 2);
            EXPECT_FLOAT_EQ(icon->getScale(), 0.6f);
            EXPECT_FLOAT_EQ(pair->getPositionX(), static_cast<float>(list->getConflictColumnX() - 46));
            EXPECT_FLOAT_EQ(pair->getPositionY(), 10);
            EXPECT_FLOAT_EQ(pair->getScale(), 0.75f);
        }
        // Every word, the icon and the pair's banners and mark, as drawn.
        std::vector<sg::SGNode*> drawn;
        collect(cell, [](sg::SGNode* n) {
            if (!n->isVisible() || (n->getParent() != nullptr && !n->getParent()->isVisible())) {
                return false;
            }
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            if (label != nullptr) {
                return label->getString() != nullptr && label->getString()[0] != 0;
            }
            return n->getTag() == 125 || (n->getTag() >= 14511 && n->getTag() <= 14513);
        }, drawn);
        ASSERT_GE(drawn.size(), atWar ? 10u : 7u);
        const std::vector<float> rules = ruleXs(list);
        ASSERT_EQ(rules.size(), 5u);
        const auto what = [](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            return label != nullptr ? std::string(label->getString()) : "picture of tag " + std::to_string(n->getTag());
        };
        for (size_t a = 0; a < drawn.size(); ++a) {
            const sg::SGRect box = worldBox(drawn[a]);
            for (size_t b = a + 1; b < drawn.size(); ++b) {
                const bool bothPair = drawn[a]->getTag() >= 14511 && drawn[a]->getTag() <= 14513 &&
                                      drawn[b]->getTag() >= 14511 && drawn[b]->getTag() <= 14513;
                EXPECT_TRUE(bothPair || !box.intersectsRect(worldBox(drawn[b])))
                    << what(drawn[a]) << " touches " << what(drawn[b]);
            }
            for (const float x : rules) {
                EXPECT_FALSE(x > box.getMinX() - 2 && x < box.getMaxX() + 2)
                    << what(drawn[a]) << " spans " << box.getMinX() << ".." << box.getMaxX() << ", the rule at " << x;
            }
        }
        if (atWar) {
            // The icon is the conflict column's: between its two rules.
            const sg::SGRect box = worldBox(icon);
            EXPECT_GT(box.getMinX(), rules[2]);
            EXPECT_LT(box.getMaxX(), rules[3]);
        }
        list->removeFromParentAndCleanup(true);
    }
}

// The sale panel's centred lines stand whole inside it: the conflict's score
// line under its "Has lasted" line, and the kind's name in its 40-point strip
// above the Sell button.
TEST_F(IntelSaleTest, TheSalePanelsCentredLinesStandInsideIt)
{
    addContact(kBroker, kFaction, 50, 10);
    addRecord(kEnemy, addConflict(kFaction, kEnemy, 7, 3), 3);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZoneContactDataList* list = listOver(1);
    ASSERT_NE(list, nullptr);
    touchRow(list, 0);
    tick(0.5f);
    struct Case {
        const char* text;
        float dx;  // the centre across, from the middle of the line's node
        float y;   // the centre's height in the line's node
    } cases[] = {
        {"is winning by 4 pts", 20, 25},
        {"INTEL", 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<sg::SGNode*> found;
        collect(list->getSalePanel(), [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            return label != nullptr && std::string(label->getString()).find(c.text) != std::string::npos;
        }, found);
        ASSERT_EQ(found.size(), 1u);
        sg::SGNode* line = found.front();
        ASSERT_NE(line->getParent(), nullptr);
        const float width = line->getParent()->getContentSize().width;
        const sg::SGRect box = line->boundingBox();
        EXPECT_NEAR(box.getMidX(), width / 2 + c.dx, 0.5f) << "centred across";
        EXPECT_NEAR(box.getMidY(), c.y, 0.5f) << "centred at its height";
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), width) << "the line ends inside its node";
    }
}

// Scientific records: 600 avg / 900 max, a sale of a scientific record
// counts toward score 49 and always gains one more reputation; a save
// without records of the kind shows an empty table.
TEST_F(IntelSaleTest, ScientificIntelAndAnEmptyList)
{
    addContact(kSurveyor, kFaction, 50, 10);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZoneContactDataList* empty = listOver(2);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getRecordCount(), 0);
    EXPECT_EQ(empty->getTableView()->cellAtIndex(0), nullptr);
    empty->removeFromParentAndCleanup(true);

    addRecord(50, 0, 1);
    KVZoneContactDataList* list = listOver(2);
    ASSERT_NE(list, nullptr);
    sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(labelText(cell, KVZoneContactDataList::kAverageTag), std::string(formatMoney(600)) + " avg");
    EXPECT_EQ(labelText(cell, KVZoneContactDataList::kMaximumTag), std::string(formatMoney(900)) + " max");
    touchRow(list, 0);
    EXPECT_EQ(list->getUnitPrice(), 600);
    const int moneyBefore = money();
    ASSERT_NE(sellButton(list), nullptr);
    clickNode(sellButton(list));
    EXPECT_EQ(money(), moneyBefore + 600);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 49;"), 1);
    // One unit: R = min(2, 1) = 1, plus 1 for science.
    EXPECT_EQ(personalRep(), 12);
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 40);
}

// The reputation gains by the captain's standing and the contact's caps:
// a negative standing halves the gain, a contact at its cap gains nothing,
// a standing below the faction's cap gains half.
TEST_F(IntelSaleTest, ReputationCaps)
{
    struct Case {
        const char* name;
        int standing;
        int personal;
        int personalAfter;
        int standingAfter;
    };
    // One unit of general intel: R = 1 (two draws of 1, trimmed to 1).
    const Case cases[] = {
        {"below both caps", 10, 10, 11, 10},  // R / 2 = 0
        {"a negative standing halves", -3, 10, 10, -3},
        {"the contact at its cap", 10, 60, 60, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameContact WHERE _id = 501; DELETE FROM GameRecord;");
        addContact(kBroker, kFaction, 50, c.personal);
        setRep(kFaction, c.standing);
        addRecord(kEnemy, 0, 1);
        if (map == nullptr) {
            ASSERT_NE(openOwnMap(), nullptr);
        }
        map->getCharacterRank(kFaction)->setRep(c.standing);
        KVZoneContactDataList* list = listOver(1);
        ASSERT_NE(list, nullptr);
        touchRow(list, 0);
        ASSERT_NE(sellButton(list), nullptr);
        clickNode(sellButton(list));
        EXPECT_EQ(personalRep(), c.personalAfter);
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), c.standingAfter);
        list->removeFromParentAndCleanup(true);
    }
}

}  // namespace

namespace {

// With only Scientific records aboard, "Sell Intel" offers a disabled "No
// Intel to Sell" dialog while "Sell Scientific Intel" may be sold; neither
// offer charges anything.
TEST_F(IntelSaleTest, IntelOffersByTheRecordsAboard)
{
    addRecord(50, 0, 2);
    KVZoneContactDetails* screen = visitNewContact(kBroker, 50, 10);
    ASSERT_NE(screen, nullptr);
    const int moneyBefore = money();
    struct Case {
        int kind;
        const char* title;
        bool enabled;
    } cases[] = {
        {KVZoneContactDetails::kSellIntel, "No Intel to Sell", false},
        {KVZoneContactDetails::kSellScientificIntel, "Sell Scientific Intel", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(screen->openOffer(c.kind));
        std::vector<sg::SGNode*> labels;
        collect(
            screen->getOfferBody(),
            [&c](sg::SGNode* n) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
                return label != nullptr && std::string(label->getString()) == c.title;
            },
            labels);
        EXPECT_FALSE(labels.empty()) << "the dialog's title";
        EXPECT_EQ(purchaseButton(screen, c.kind) != nullptr, c.enabled);
    }
    EXPECT_EQ(money(), moneyBefore);
}

// The sale list's Sell button pressed twice before the fade begins pushes
// one list: opening it switches touch off until the fade ends.
TEST_F(IntelSaleTest, ASecondTouchOpensNoSecondList)
{
    addContact(kBroker, kFaction, 50, 10);
    addRecord(kEnemy, addConflict(kFaction, kEnemy, 10, 10), 3);
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    ASSERT_TRUE(pressService(screen, KVZoneContactDetails::kSellIntel));
    sg::SGMenuItem* open = purchaseButton(screen, KVZoneContactDetails::kSellIntel);
    ASSERT_NE(open, nullptr);
    for (int i = 0; i < 60 && !inOfferView(screen, open); ++i) {
        wheelDown();
    }
    const unsigned scenes = director->getSceneStackCount();
    clickNode(open);
    clickNode(open);
    ASSERT_NE(waitFor<KVZoneContactDataList>(), nullptr) << "the sale list is pushed";
    tick(0.5f);
    EXPECT_EQ(director->getSceneStackCount(), scenes + 1) << "one list, not two";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "the fade gave touch back";
}

}  // namespace
