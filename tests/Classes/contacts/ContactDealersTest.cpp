#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/contacts/ContactScreenFixture.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "extensions/SGControlSlider.h"
#include "host/KVEquipmentLists.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "host/KVHudEventStore.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"
#include "ui/KVLayer.h"
#include "trade/KVZoneExchangeBase.h"
#include "trade/KVZoneExchangeBuy.h"
#include "platform/SGKeyMap.h"
#include "models/world/KVEGameContactModel.h"
#include "ui/KVELinearLayer.h"
#include "extensions/SGTableView.h"
#include "rules/KVContactOffers.h"
#include "rules/KVMoneyTexts.h"
#include "zone/market/KVZoneMarketOps.h"

namespace {

using contacttest::kContactRow;
using contacttest::kFaction;

constexpr int kFixer = 6;            // deals in weaponry (21)
constexpr int kSyndicateBoss = 12;   // deals in military gear (24)
constexpr int kEnvoy = 14;           // introductions (25)
constexpr int kMedic = 15;           // rare trade goods (26)
constexpr int kSmugglerQueen = 16;   // reconditioning, Zizuviv school (27)
constexpr int kPlagueDoctor = 65;    // reconditioning, Zodavaz school (27)
constexpr int kLocusts = 53;         // a rare good of base price 2400

class ContactDealersTest : public contacttest::ContactScreenTest {
protected:
    void TearDown() override
    {
        KVEquipmentLists::setMaker(nullptr);
        if (hasDatabases() && databases().save != nullptr && databases().save->getDb() != nullptr) {
            sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        }
        ContactScreenTest::TearDown();
    }
    std::vector<std::string> offerTexts(KVZoneContactDetails* screen)
    {
        std::vector<sg::SGNode*> found;
        collect(
            screen->getOfferBody(), [](sg::SGNode* n) { return dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr; },
            found);
        std::vector<std::string> texts;
        for (sg::SGNode* n : found) {
            texts.push_back(static_cast<sg::SGLabelBMFont*>(n)->getString());
        }
        return texts;
    }
    static bool hasText(const std::vector<std::string>& texts, const std::string& part)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&part](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    std::vector<sg::SGMenuItem*> purchaseButtons(KVZoneContactDetails* screen, int kind)
    {
        std::vector<sg::SGNode*> found;
        collect(
            screen->getOfferBody(),
            [kind](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItem*>(n) != nullptr && n->getTag() == kind; },
            found);
        std::vector<sg::SGMenuItem*> items;
        for (sg::SGNode* n : found) {
            items.push_back(static_cast<sg::SGMenuItem*>(n));
        }
        return items;
    }
    KVZoneContactDetails* openContact(int kind, int influence, int personalRep)
    {
        addContact(kind, kFaction, influence, personalRep);
        if (openOwnMap() == nullptr) {
            return nullptr;
        }
        KVZone* hub = hubOver();
        return hub != nullptr ? screenOver(hub) : nullptr;
    }
    // A medic selling the quadrant's locusts to a captain with the money.
    KVZoneContactDetails* locustDealer(int credits)
    {
        setRep(kFaction, 120);
        exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) +
             ", " + std::to_string(kLocusts) + ");");
        exec("UPDATE GameData SET money = " + std::to_string(credits) + ";");
        return openContact(kMedic, 60, 40);
    }
    // A crew member of the level aboard the ship; its gameCharacterId.
    int addCrewMember(int level)
    {
        CCGGameDb& db = *databases().save;
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(1);
        character->setHealth(50);
        character->setSpirit(50);
        character->setLevel(level);
        const int characterId = sgtest::ownRows([&] { return db.insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(ship);
        member->setCrewTypeId(1);
        member->setFaceId(5);
        member->setDisplayName("Oren Vale");
        member->setJobType(1);
        member->setFactionId(3);
        sgtest::ownRows([&] { gamedb::insertGameCharacter(db, member); });
        KVEGameJobModel* job = KVEGameJobModel::create();
        job->setGameCharacterId(characterId);
        job->setJobType(1);
        job->setJobLevel(1);
        sgtest::ownRows([&] { gamedb::insertGameJob(db, job); });
        return characterId;
    }
    // A crew member holding a ready introduction talent, 50000 credits, and
    // the contact's unmet ally of a positive link: returns the member.
    int addIntroductionTalentOwner()
    {
        setRep(kFaction, 120);
        exec("UPDATE GameData SET money = 50000;");
        const int member = addCrewMember(3);
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(member) + ", 3100, 1, 0);");
        addContact(kEnvoy, kFaction, 55, 60);
        addContact(kEnvoy, kFaction, 20, 0, 502);
        exec("UPDATE GameContact SET characterKnows = 0 WHERE _id = 502;");
        exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
             "linkScore) VALUES (501, 502, 1, 1, 35, 50);");
        return member;
    }
    // The contact's screen over the hub, its introductions open; null when
    // any of it does not open.
    KVZoneContactDetails* openIntroductions()
    {
        if (openOwnMap() == nullptr) {
            return nullptr;
        }
        KVZone* hub = hubOver();
        KVZoneContactDetails* screen = hub != nullptr ? screenOver(hub) : nullptr;
        return screen != nullptr && screen->openOffer(KVZoneContactDetails::kIntroduction) ? screen : nullptr;
    }
    // Whether an event of the hub's list, recent or logged, begins so.
    bool eventTold(const std::string& start)
    {
        for (sg::SGArray* events : {map->hudEvents().recentEvents(), map->hudEvents().eventLog()}) {
            for (unsigned i = 0; events != nullptr && i < events->count(); ++i) {
                auto* entry = dynamic_cast<KVEShipsLogModel*>(events->objectAtIndex(i));
                if (entry != nullptr && entry->getLogEntry().rfind(start, 0) == 0) {
                    return true;
                }
            }
        }
        return false;
    }
    int cargoOf(int resource)
    {
        return sql("SELECT COALESCE(SUM(cargoCount), 0) FROM ShipCargo WHERE cargoTypeId = " + std::to_string(resource) +
                   ";");
    }
};

// ---- Rare trade goods ----

// The quadrant's good bought by supply level: the unit price and the slider's
// most follow the level, the money and the hold; buying the most fills the
// hold, takes one turn and exhausts the contact's supply for the level's
// cool-down, which the offer then names.
TEST_F(ContactDealersTest, RareGoodsBoughtBySupplyLevelWithCooldown)
{
    KVZoneContactDetails* screen = locustDealer(20000);
    ASSERT_NE(screen, nullptr);
    const int level = screen->levels().currentOfferLevel(KVZoneContactDetails::kRareGoods);
    ASSERT_GE(level, 1) << "the fixture reaches a supply level";
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    const int price = static_cast<int>(2400.0f * static_cast<float>(rareGoodsPriceFactor(level)));
    EXPECT_EQ(screen->getRareGoodsUnitPrice(), price);
    EXPECT_TRUE(hasText(offerTexts(screen), "Kongon Locusts are in demand on"));
    ASSERT_FALSE(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).empty());
    const int most = screen->getRareGoodsQuantity();
    EXPECT_EQ(most, std::min(20000 / price, screen->rareGoodsMaxQuantity()));
    ASSERT_GT(most, 0);

    const int turnBefore = turn();
    const int repBefore = personalRep();
    ASSERT_TRUE(pressDrawn(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).front(), "the purchase button"));
    dropUncommitted();
    EXPECT_EQ(cargoOf(kLocusts), most);
    EXPECT_EQ(money(), 20000 - most * price);
    EXPECT_EQ(turn(), turnBefore + 1);
    EXPECT_LT(personalRep(), repBefore);
    const int reached = screen->levels().currentOfferLevel(KVZoneContactDetails::kRareGoods);
    EXPECT_EQ(sql("SELECT contactUsedTurn FROM GameContact WHERE _id = 501;"),
              turn() + rareGoodsResupplyTurns(reached));

    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    EXPECT_TRUE(hasText(offerTexts(screen), "access to rare trade good supply is limited"));
    EXPECT_TRUE(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).empty());
    const int moneyNow = money();
    screen->setRareGoodsQuantity(1);
    screen->purchaseRareGoods();
    EXPECT_EQ(money(), moneyNow) << "no second load while the supply is exhausted";
}

// A load the save refuses to record tells nothing of itself: the game is
// made again from the save, where the hold, the money and the events are as
// the save has them; bought again from the contact, the load is kept and
// told.
TEST_F(ContactDealersTest, ARareGoodsPurchaseTheSaveRefusesTellsNothing)
{
    KVZoneContactDetails* screen = locustDealer(20000);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    ASSERT_FALSE(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).empty());
    const auto purchaseTold = [this] { return eventTold("Purchased "); };
    exec("CREATE TEMP TRIGGER refuse_cargo BEFORE INSERT ON ShipCargo BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    KVRegionMapScene* before = map;
    ASSERT_TRUE(pressDrawn(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).front(), "the purchase button"));
    tick(0.1f);
    exec("DROP TRIGGER refuse_cargo;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, before) << "the game was made again";
    map = again;
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(cargoOf(kLocusts), 0);
    EXPECT_EQ(money(), 20000);
    EXPECT_EQ(again->getGameData()->getMoney(), 20000);
    EXPECT_FALSE(purchaseTold()) << "no event tells of the purchase";
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    ASSERT_FALSE(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).empty());
    ASSERT_TRUE(pressDrawn(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).front(), "the purchase button"));
    EXPECT_GT(cargoOf(kLocusts), 0);
    EXPECT_TRUE(purchaseTold()) << "the purchase the save keeps is told";
}

// The rare goods' dialog chooses the quantity: its slider starts at the most
// the money and the hold allow, moving it rewrites the units and the total,
// and the purchase buys what the slider shows. Without money the slider
// stands at 0 and the units read "0 Units" at once.
TEST_F(ContactDealersTest, RareGoodsDialogSliderSetsTheQuantity)
{
    KVZoneContactDetails* screen = locustDealer(20000);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    const int price = screen->getRareGoodsUnitPrice();
    const int most = screen->getRareGoodsQuantity();
    ASSERT_GT(most, 2);
    auto* slider = dynamic_cast<sg::extension::SGControlSlider*>(
        findByTag(screen->getOfferBody(), KVZoneContactDetails::kRareGoodsSliderTag));
    ASSERT_NE(slider, nullptr) << "the dialog holds the slider";
    EXPECT_EQ(static_cast<int>(slider->getValue()), most);
    // The quantity section stands at its own height + 48 in the dialog.
    auto* section = slider->getParent() != nullptr ? dynamic_cast<KVELinearLayer*>(slider->getParent()->getParent())
                                                   : nullptr;
    ASSERT_NE(section, nullptr);
    EXPECT_FLOAT_EQ(section->getPositionY(), static_cast<float>(section->getTotalHeight()) + 48);
    EXPECT_FLOAT_EQ(section->getPositionX(), 5);
    ASSERT_NE(screen->getUnitsLabel(), nullptr);
    ASSERT_NE(screen->getTotalPriceLabel(), nullptr);
    EXPECT_EQ(std::string(screen->getUnitsLabel()->getString()),
              std::to_string(most) + " Units @ " + formatMoney(price));
    EXPECT_EQ(std::string(screen->getTotalPriceLabel()->getString()), formatMoney(most * price));
    EXPECT_TRUE(hasText(offerTexts(screen), "Purchase: Kongon Locusts"));
    EXPECT_TRUE(hasText(offerTexts(screen), std::string(formatMoney(price)).substr(1) + "/u"))
        << "the price is per unit";

    slider->setValue(1.0f);
    EXPECT_EQ(screen->getRareGoodsQuantity(), 1);
    EXPECT_EQ(std::string(screen->getUnitsLabel()->getString()), "1 Unit @ " + std::string(formatMoney(price)));
    slider->setValue(2.0f);
    EXPECT_EQ(std::string(screen->getTotalPriceLabel()->getString()), formatMoney(2 * price));
    std::vector<sg::SGMenuItem*> buttons = purchaseButtons(screen, KVZoneContactDetails::kRareGoods);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons.front()->isEnabled());
    ASSERT_TRUE(pressDrawn(buttons.front(), "the rare goods' purchase button"));
    dropUncommitted();
    EXPECT_EQ(cargoOf(kLocusts), 2) << "the slider's quantity is bought";
    EXPECT_EQ(money(), 20000 - 2 * price);

    exec("UPDATE GameData SET money = 0; UPDATE GameContact SET contactUsedTurn = 0 WHERE _id = 501;");
    screen->loadContact(kContactRow);
    screen->getGameData()->setMoney(0);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    EXPECT_EQ(screen->getRareGoodsQuantity(), 0);
    EXPECT_EQ(std::string(screen->getUnitsLabel()->getString()), "0 Units");
    EXPECT_EQ(std::string(screen->getTotalPriceLabel()->getString()), formatMoney(0));

    // A dealer whose supply is spent shows the same slider, still movable;
    // only its purchase button is held back.
    exec("UPDATE GameData SET money = 20000; UPDATE GameContact SET contactUsedTurn = 99999 WHERE _id = 501;");
    screen->loadContact(kContactRow);
    screen->getGameData()->setMoney(20000);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    auto* blocked = dynamic_cast<sg::extension::SGControlSlider*>(
        findByTag(screen->getOfferBody(), KVZoneContactDetails::kRareGoodsSliderTag));
    ASSERT_NE(blocked, nullptr);
    EXPECT_TRUE(blocked->isEnabled());
    EXPECT_EQ(static_cast<int>(blocked->getValue()), most);
    EXPECT_TRUE(purchaseButtons(screen, KVZoneContactDetails::kRareGoods).empty()) << "no purchase to press";
}

// Money against the total: exactly enough is accepted and leaves 0, one
// credit less or no units are refused and change nothing.
TEST_F(ContactDealersTest, RareGoodsMoneyEdges)
{
    setRep(kFaction, 120);
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) + ", " +
         std::to_string(kLocusts) + ");");
    KVZoneContactDetails* screen = openContact(kMedic, 60, 40);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    const int price = screen->getRareGoodsUnitPrice();
    struct Case {
        const char* name;
        int money;
        int units;
        bool bought;
    } cases[] = {
        {"exactly the total", 2 * price, 2, true},
        {"one credit short", 2 * price - 1, 2, false},
        {"no units", 5 * price, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE GameData SET money = " + std::to_string(c.money) + "; DELETE FROM ShipCargo;");
        exec("UPDATE GameContact SET contactUsedTurn = 0, contactRep = 40 WHERE _id = 501;");
        screen->loadContact(kContactRow);
        screen->getGameData()->setMoney(c.money);
        ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
        screen->setRareGoodsQuantity(c.units);
        screen->purchaseRareGoods();
        EXPECT_EQ(cargoOf(kLocusts), c.bought ? c.units : 0);
        EXPECT_EQ(money(), c.bought ? 0 : c.money);
        if (!c.bought) {
            EXPECT_EQ(screen->lastSpokenLine(), "You cannot afford this trade, Captain");
        }
    }
}

// A good without a price gives no units and cannot be bought; a quadrant
// without a good lists no row and its offer says so.
TEST_F(ContactDealersTest, RareGoodsWithoutPriceOrGood)
{
    setRep(kFaction, 120);
    exec("UPDATE GameData SET money = 50000;");
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) +
         ", 99);");
    KVZoneContactDetails* screen = openContact(kMedic, 60, 40);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    EXPECT_EQ(screen->getRareGoodsUnitPrice(), 0);
    EXPECT_EQ(screen->rareGoodsMaxQuantity(), 0) << "no division by a zero price";
    screen->setRareGoodsQuantity(3);
    screen->purchaseRareGoods();
    EXPECT_EQ(cargoOf(99), 0);
    EXPECT_EQ(money(), 50000);

    exec("DELETE FROM map.MapResourceQuadrant WHERE quadrantId = " + std::to_string(quadrantId) + ";");
    screen->buildServiceList();
    const std::vector<int> kinds = rowKinds(screen);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), KVZoneContactDetails::kRareGoods), 0);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRareGoods));
    EXPECT_TRUE(hasText(offerTexts(screen), "There are no Rare Trade Goods to purchase in"));
}

// ---- Equipment dealing ----

// The buy and sell buttons open the list of the dealer's kind through the
// registered maker, capped at the dealer's level, over the screen; the
// list's messages cost reputation or make the contact speak, and its close
// takes it away.
TEST_F(ContactDealersTest, DealersOpenTheirListsAndHearThem)
{
    std::vector<KVEquipmentLists::Request> made;
    KVEquipmentLists::setMaker([&made](const KVEquipmentLists::Request& request, KVRegionMap*) -> sg::SGNode* {
        made.push_back(request);
        return sg::SGLayer::create();
    });
    setRep(kFaction, 120);
    struct Case {
        int contactKind;
        int service;
        KVEquipmentLists::Kind list;
        int shop;
        int above;
        int sellShop;
    } cases[] = {
        {kFixer, 21, KVEquipmentLists::Kind::Weapons, 100, 3, 0},
        {kSyndicateBoss, 24, KVEquipmentLists::Kind::Gear, 100, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        exec("DELETE FROM GameContact;");
        made.clear();
        KVZoneContactDetails* screen = openContact(c.contactKind, 60, 40);
        ASSERT_NE(screen, nullptr);
        const int level = screen->levels().currentOfferLevel(c.service);
        ASSERT_GE(level, 1);
        ASSERT_TRUE(screen->openOffer(c.service));
        EXPECT_EQ(screen->getOfferTitleLabel()->getString(),
                  "Purchase " + std::string(c.service == 21 ? "Weaponry" : "Military Gear"));
        ASSERT_EQ(purchaseButtons(screen, KVZoneContactDetails::kBuyEquipment).size(), 1u);
        ASSERT_TRUE(pressDrawn(purchaseButtons(screen, KVZoneContactDetails::kBuyEquipment).front(), "the purchase button"));
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].kind, c.list);
        EXPECT_EQ(made[0].mode, KVEquipmentLists::kModeBuy);
        EXPECT_EQ(made[0].shopKind, c.shop);
        EXPECT_EQ(made[0].maxItemLevel, level + c.above);
        EXPECT_EQ(made[0].messageTarget, screen);
        EXPECT_TRUE(screen->isEquipmentListOpen());

        const int rep = personalRep();
        screen->screenHook(6, 0);
        EXPECT_EQ(personalRep(), rep - 2);
        EXPECT_EQ(screen->lastSpokenLine(), "All yours, Velmorran.");
        screen->screenHook(8, 0);
        EXPECT_EQ(screen->lastSpokenLine(), "You don't have the credits, Captain.");
        screen->screenHook(11, 0);
        EXPECT_EQ(screen->lastSpokenLine(), "That equipment is beyond your reach, Captain.");
        screen->screenHook(0, 0);
        EXPECT_FALSE(screen->isEquipmentListOpen());

        ASSERT_TRUE(screen->openOffer(c.service));
        ASSERT_TRUE(pressDrawn(purchaseButtons(screen, KVZoneContactDetails::kSellEquipment).front(), "the purchase button"));
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[1].mode, KVEquipmentLists::kModeSell);
        EXPECT_EQ(made[1].shopKind, c.sellShop);
        EXPECT_EQ(made[1].maxItemLevel, -1);
        screen->screenHook(14, 0);
        EXPECT_FALSE(screen->isEquipmentListOpen());
    }
}

// With no level reached the buy button is disabled and a stale press opens
// nothing, while selling still opens; without a maker nothing opens and the
// screen says so.
TEST_F(ContactDealersTest, BlockedDealerSellsOnlyAndMissingListIsTold)
{
    std::vector<KVEquipmentLists::Request> made;
    KVEquipmentLists::setMaker([&made](const KVEquipmentLists::Request& request, KVRegionMap*) -> sg::SGNode* {
        made.push_back(request);
        return sg::SGLayer::create();
    });
    KVZoneContactDetails* screen = openContact(kFixer, 0, 40);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(21));
    EXPECT_TRUE(purchaseButtons(screen, KVZoneContactDetails::kBuyEquipment).empty());
    EXPECT_EQ(purchaseButtons(screen, KVZoneContactDetails::kSellEquipment).size(), 1u) << "selling needs no level";
    screen->purchaseOffer(KVZoneContactDetails::kBuyEquipment, 0);
    EXPECT_TRUE(made.empty());
    ASSERT_TRUE(screen->openOffer(21));
    ASSERT_TRUE(pressDrawn(purchaseButtons(screen, KVZoneContactDetails::kSellEquipment).front(), "the purchase button"));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].mode, KVEquipmentLists::kModeSell);
    screen->screenHook(0, 0);

    KVEquipmentLists::setMaker(nullptr);
    ASSERT_TRUE(screen->openOffer(21));
    ASSERT_TRUE(pressDrawn(purchaseButtons(screen, KVZoneContactDetails::kSellEquipment).front(), "the purchase button"));
    EXPECT_EQ(screen->lastNotice(), KVEquipmentLists::kListMissing);
    EXPECT_FALSE(screen->isEquipmentListOpen());
}

// ---- Trait reconditioning ----

// Each school offers the known traits of its list, priced by level; buying
// one removes it for its price and ten turns, writes the ward's log, and
// leaves the other trait offered.
TEST_F(ContactDealersTest, ReconditioningPricedAndTenTurnsSpent)
{
    setRep(kFaction, 120);
    exec("UPDATE GameData SET money = 200000;");
    const int member = addCrewMember(0);
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(member) +
         ", 91, 1), (" + std::to_string(member) + ", 96, 1), (" + std::to_string(member) + ", 92, 0);");
    KVZoneContactDetails* screen = openContact(kSmugglerQueen, 60, 40);
    ASSERT_NE(screen, nullptr);
    const std::vector<int> kinds = rowKinds(screen);
    ASSERT_NE(std::find(kinds.begin(), kinds.end(), KVZoneContactDetails::kRecondition), kinds.end());
    EXPECT_EQ(screen->reconditionPrice(45), 2 * screen->reconditionPrice(0)) << "level 45 costs twice level 0";
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRecondition));
    const std::vector<std::string> texts = offerTexts(screen);
    EXPECT_TRUE(hasText(texts, "Recondition Battle Scarred?"));
    EXPECT_TRUE(hasText(texts, "Recondition Combat Nerves?"));
    EXPECT_FALSE(hasText(texts, "Recondition Crippled?")) << "an unknown trait is not offered";
    std::vector<sg::SGMenuItem*> buttons = purchaseButtons(screen, KVZoneContactDetails::kRecondition);
    ASSERT_EQ(buttons.size(), 2u);

    const int price = screen->reconditionPrice(0);
    const int turnBefore = turn();
    ASSERT_TRUE(pressDrawn(buttons.front(), "the purchase button"));
    dropUncommitted();
    EXPECT_EQ(money(), 200000 - price);
    EXPECT_EQ(turn(), turnBefore + 10);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacterTrait WHERE gameCharacterId = " + std::to_string(member) +
                  " AND traitId IN (91, 96);"),
              1);
    EXPECT_EQ(lastLog().rfind("Days in a Zizuviv medical ward has allowed ", 0), 0u) << lastLog();
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRecondition));
    EXPECT_EQ(purchaseButtons(screen, KVZoneContactDetails::kRecondition).size(), 1u) << "the other stays offered";
}

// A Templar teacher (the Vidud school), named in its introduction, treats
// from its own list, and its purchase is logged with the medical ward's words.
TEST_F(ContactDealersTest, VidudTeacherTreatsItsOwnList)
{
    setRep(kFaction, 120);
    exec("UPDATE GameData SET money = 200000;");
    const int member = addCrewMember(0);
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(member) +
         ", 96, 1), (" + std::to_string(member) + ", 91, 1);");
    addContact(kSmugglerQueen, kFaction, 60, 40);
    exec("UPDATE GameContact SET storyContactId = 9037, displayName = 'Vey Sundrake' WHERE _id = 501;");
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRecondition));
    const std::vector<std::string> texts = offerTexts(screen);
    EXPECT_TRUE(hasText(texts, "Captain Vey Sundrake, a Templar of the Vidud tradition, offers"))
        << "the teacher is named";
    EXPECT_TRUE(hasText(texts, "Vidud Conditioning can remove:"));
    EXPECT_TRUE(hasText(texts, "Recondition Combat Nerves?"));
    EXPECT_FALSE(hasText(texts, "Recondition Battle Scarred?")) << "not on the Vidud list";
    std::vector<sg::SGMenuItem*> buttons = purchaseButtons(screen, KVZoneContactDetails::kRecondition);
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(pressDrawn(buttons.front(), "the purchase button"));
    dropUncommitted();
    EXPECT_EQ(lastLog(), "Days in a Zizuviv medical ward has allowed Oren Vale to overcome his Combat Nerves Trait.");
}

// The requirement tests end the panel with one disabled dialog; a crew with
// nothing to treat is told so; the Zodavaz clinic keeps its own list.
TEST_F(ContactDealersTest, ReconditioningRefusalsAndSchools)
{
    struct Case {
        const char* name;
        int contactKind;
        int influence;
        int personalRep;
        const char* text;
    } cases[] = {
        {"influence", kSmugglerQueen, 10, 40, "lacks the required 50 Influence to deploy"},
        {"effective reputation", kSmugglerQueen, 60, 0, "We lack the required 40 Effective Rep with Vessa Korr"},
        {"nothing to treat", kSmugglerQueen, 60, 40, "No members of our crew have Traits that can be reconditioned."},
        {"Zodavaz list", kPlagueDoctor, 60, 40, "Zodavaz Conditioning can remove:, Addictive Tic"},
    };
    setRep(kFaction, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameContact;");
        addContact(c.contactKind, kFaction, c.influence, c.personalRep);
        if (map == nullptr) {
            ASSERT_NE(openOwnMap(), nullptr);
        }
        KVZone* hub = hubOver();
        ASSERT_NE(hub, nullptr);
        KVZoneContactDetails* screen = screenOver(hub);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRecondition));
        EXPECT_TRUE(hasText(offerTexts(screen), c.text));
        EXPECT_TRUE(purchaseButtons(screen, KVZoneContactDetails::kRecondition).empty());
        screen->removeFromParentAndCleanup(true);
        hub->removeFromParentAndCleanup(true);
    }
}

// A crew member the captain cannot pay to treat gets the disabled dialog
// without the member's face, so its note starts at the dialog's left margin
// like every other note; the dialog the captain can buy keeps the face's room.
TEST_F(ContactDealersTest, ReconditioningNoteLeavesRoomOnlyBesideAFace)
{
    setRep(kFaction, 120);
    const int member = addCrewMember(0);
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(member) +
         ", 91, 1);");
    struct Case {
        const char* name;
        int money;
        float x;
    } cases[] = {{"too poor", 0, 48}, {"affordable", 200000, 138}};
    exec("UPDATE GameData SET money = 0;");
    KVZoneContactDetails* screen = openContact(kSmugglerQueen, 60, 40);
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->getGameData()->addMoney(c.money - screen->getGameData()->getMoney());
        ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kRecondition));
        std::vector<sg::SGNode*> notes;
        collect(
            screen->getOfferBody(),
            [](sg::SGNode* n) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
                return label != nullptr && std::string(label->getString()).find("Battle Scarred Trait from") !=
                                               std::string::npos;
            },
            notes);
        ASSERT_EQ(notes.size(), 1u);
        sg::SGNode* block = notes.front()->getParent();
        ASSERT_NE(block, nullptr);
        EXPECT_FLOAT_EQ(block->getPosition().x, c.x);
    }
}

// ---- Introductions ----

// The contact's unmet allies are offered at the price of the Personal
// Reputation, influence and link score; buying one makes the ally known
// with the level's head start, counts the introduction and logs it.
TEST_F(ContactDealersTest, IntroductionMakesANewContact)
{
    setRep(kFaction, 120);
    exec("UPDATE GameData SET money = 50000;");
    addContact(kEnvoy, kFaction, 55, 60);
    addContact(kEnvoy, kFaction, 20, 0, 502);
    addContact(kEnvoy, kFaction, 20, 0, 503);
    addContact(kEnvoy, kFaction, 20, 0, 504);
    exec("UPDATE GameContact SET characterKnows = 0 WHERE _id IN (502, 504);");
    exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
         "linkScore) VALUES (501, 502, 1, 1, 35, 50), (501, 503, 1, 1, 35, 50), (501, 504, 1, 1, 35, -10);");
    ASSERT_NE(openOwnMap(), nullptr);
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->introductionPriceFor(50), 7200) << "12000 x 0.8 x 0.75";
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kIntroduction));
    std::vector<sg::SGMenuItem*> buttons = purchaseButtons(screen, KVZoneContactDetails::kIntroduction);
    ASSERT_EQ(buttons.size(), 1u) << "only the unmet ally with a positive link";
    const int level = screen->levels().currentOfferLevel(KVZoneContactDetails::kIntroduction);
    const int scoreBefore = sql("SELECT COALESCE(MAX(scoreValue), 0) FROM GameScore WHERE scoreType = 10;");
    ASSERT_TRUE(pressDrawn(buttons.front(), "the purchase button"));
    dropUncommitted();
    EXPECT_EQ(money(), 50000 - 7200);
    EXPECT_EQ(sql("SELECT characterKnows FROM GameContact WHERE _id = 502;"), 1);
    EXPECT_EQ(personalRep(502), level * 4);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 10;"), scoreBefore + 1);
    EXPECT_EQ(lastLog().rfind("We have purchased an introduction to ", 0), 0u) << lastLog();
    EXPECT_EQ(screen->lastSpokenLine(), "Invitation extended, Captain.");
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kIntroduction));
    EXPECT_TRUE(hasText(offerTexts(screen), "has no additional allies to whom we have not already been introduced."));
    const int moneyNow = money();
    screen->purchaseIntroduction(504);
    EXPECT_EQ(money(), moneyNow) << "an ally of a negative link is never sold";
}

// A crew member's introduction talent cuts the price shown and charged by
// its owner's skill plus 10 percent, and is marked used by the purchase.
TEST_F(ContactDealersTest, IntroductionTalentCutsThePriceAndIsUsed)
{
    const int member = addIntroductionTalentOwner();
    KVZoneContactDetails* screen = openIntroductions();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getPendingTalent(), nullptr) << "the ready talent is found";
    KVEGameCharacterModel* owner = map->getShipFigure()->getCrewMember(member);
    ASSERT_NE(owner, nullptr);
    const int discount = owner->getSkillForTalent(screen->getPendingTalent()) + 10;
    EXPECT_TRUE(hasText(offerTexts(screen), "Talent has reduced the offer price for this Introduction by " +
                                                std::to_string(discount) + "%."));
    std::vector<sg::SGMenuItem*> buttons = purchaseButtons(screen, KVZoneContactDetails::kIntroduction);
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(pressDrawn(buttons.front(), "the purchase button"));
    dropUncommitted();
    EXPECT_EQ(money(), 50000 - reduceByPercent(7200, discount));
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE gameCharacterId = " + std::to_string(member) + ";"),
              turn());
    EXPECT_EQ(screen->getPendingTalent(), nullptr);
}

// An introduction the save refuses as its step ends tells nothing of
// itself: the game is made again from the save, which says why in a box; no
// line of the purchase or of the talent that cut its price is in its events,
// and the money, the ally and the talent are as the save has them.
TEST_F(ContactDealersTest, AnIntroductionTheSaveRefusesTellsNothing)
{
    const int member = addIntroductionTalentOwner();
    KVZoneContactDetails* screen = openIntroductions();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getPendingTalent(), nullptr) << "the talent's line is told inside the step";
    std::vector<sg::SGMenuItem*> buttons = purchaseButtons(screen, KVZoneContactDetails::kIntroduction);
    ASSERT_EQ(buttons.size(), 1u);
    const int repBefore = personalRep();
    sgtest::ReleaseRefusal refusal;
    refusal.name = "introduction";
    refusal.watch(databases().save->getDb()->handle());
    ASSERT_TRUE(pressDrawn(buttons.front(), "the purchase button"));
    sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
    tick(0.5f);
    ASSERT_EQ(refusal.refused, 1);
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, map) << "the game was made again";
    map = again;
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized");
    EXPECT_FALSE(eventTold("We have purchased an introduction")) << "no event tells of the purchase";
    EXPECT_FALSE(eventTold("Gained a ")) << "nor of the talent it used";
    EXPECT_EQ(money(), 50000);
    EXPECT_EQ(again->getGameData()->getMoney(), 50000);
    EXPECT_EQ(sql("SELECT characterKnows FROM GameContact WHERE _id = 502;"), 0);
    EXPECT_EQ(personalRep(), repBefore);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE gameCharacterId = " + std::to_string(member) + ";"), 0);
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(std::string(screen->getPersonalRepLabel()->getString()), std::to_string(repBefore));
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kIntroduction));
    buttons = purchaseButtons(screen, KVZoneContactDetails::kIntroduction);
    ASSERT_EQ(buttons.size(), 1u) << "the ally is still offered";
    ASSERT_TRUE(pressDrawn(buttons.front(), "the purchase button"));
    tick(0.5f);
    EXPECT_EQ(sql("SELECT characterKnows FROM GameContact WHERE _id = 502;"), 1);
    EXPECT_TRUE(eventTold("We have purchased an introduction")) << "the purchase the save keeps is told";
}

// The black market's dialog states the permit grade the access is worth,
// beside the permit mark, from the level the captain reached: levels 2 and 3
// give grade 2, 4 grade 3, 5 grade 4, else 1.
TEST_F(ContactDealersTest, BlackMarketDialogNamesThePermitGrade)
{
    KVZoneContactDetails* screen = openContact(kFixer, 60, 40);
    ASSERT_NE(screen, nullptr);
    const int reached = screen->levels().currentOfferLevel(KVZoneContactDetails::kBlackMarket);
    ASSERT_GE(reached, 1) << "the fixture reaches a level";
    const int grade = reached == 2 || reached == 3 ? 2 : reached == 4 ? 3 : reached == 5 ? 4 : 1;
    ASSERT_TRUE(screen->openOffer(KVZoneContactDetails::kBlackMarket));
    EXPECT_TRUE(hasText(offerTexts(screen), "Due to our contact's standing, we are guaranteed to access the Black "
                                            "Market as if we traded with a grade " +
                                                std::to_string(grade) + " Permit or higher."));
    std::vector<sg::SGNode*> marks;
    collect(
        screen->getOfferBody(),
        [](sg::SGNode* n) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(n);
            return sprite != nullptr && !frameOf(sprite, {"icon_prop_icon_contact_permit.png"}).empty();
        },
        marks);
    EXPECT_EQ(marks.size(), 1u) << "the permit mark beside it";
}

// The black market's trading house (message 1) opens its exchange over the
// contact when the screen shows again; its close gives the screen back.
TEST_F(ContactDealersTest, TradingHouseOpensItsExchangeOnReturn)
{
    KVZoneContactDetails* screen = openContact(kFixer, 60, 40);
    ASSERT_NE(screen, nullptr);
    screen->screenHook(1, 2);
    EXPECT_EQ(screen->getPendingExchangeResource(), 2);
    const unsigned before = screen->getChildren()->count();
    screen->onExit();
    screen->onEnter();
    EXPECT_EQ(screen->getPendingExchangeResource(), -1);
    EXPECT_EQ(screen->getChildren()->count(), before + 1) << "the exchange lies over the screen";
    EXPECT_FALSE(screen->getScreenCloseMenu()->isVisible());
    EXPECT_TRUE(screen->isOfferViewOpen());
    screen->screenHook(12, 0);
    EXPECT_TRUE(screen->getScreenCloseMenu()->isVisible());
    screen->onExit();
    screen->onEnter();
    EXPECT_EQ(screen->getChildren()->count(), before + 1) << "nothing more opens";
}

// Goods bought at the trading house's exchange show in the contact's money
// figure as soon as its close button gives the contact screen back.
TEST_F(ContactDealersTest, TheContactsMoneyFollowsTheTradingHousesExchange)
{
    exec("UPDATE GameData SET money = 90000;");
    KVZoneContactDetails* screen = openContact(kFixer, 60, 40);
    ASSERT_NE(screen, nullptr);
    tick(0.3f);
    // The trading house the black market's cards reached opens on return.
    screen->screenHook(1, 2);
    screen->onExit();
    screen->onEnter();
    tick(0.3f);
    const auto exchangeOver = [screen] {
        std::vector<sg::SGNode*> found;
        collect(screen, [](sg::SGNode* n) { return dynamic_cast<KVZoneExchangeBuy*>(n) != nullptr; }, found);
        return found.empty() ? nullptr : static_cast<KVZoneExchangeBuy*>(found.front());
    };
    KVZoneExchangeBuy* market = exchangeOver();
    ASSERT_NE(market, nullptr) << "the trading house's exchange lies over the contact";
    ASSERT_GT(market->getRowCount(), 0) << "goods on offer";
    const auto shownMoney = [screen] {
        std::vector<sg::SGNode*> labels;
        collect(
            screen,
            [screen](sg::SGNode* n) {
                bool inBar = false;
                for (sg::SGNode* up = n; up != nullptr && up != screen && !inBar; up = up->getParent()) {
                    inBar = dynamic_cast<KVRegionMapHudEverywhere*>(up) != nullptr;
                }
                return inBar && dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr &&
                       n->getTag() == KVRegionMapHudEverywhere::kCreditsTag;
            },
            labels);
        std::vector<std::string> found;
        for (sg::SGNode* n : labels) {
            found.push_back(static_cast<sg::SGLabelBMFont*>(n)->getString());
        }
        return found;
    };
    EXPECT_EQ(shownMoney(), std::vector<std::string>{formatMoney(90000)});

    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCell(market->getTableView(), "the first good's row",
                                  [](sg::SGNode* n) { return dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr; }, way));
    tick(0.2f);
    std::vector<sg::SGNode*> buttons;
    collect(market->getDetailContent(), [](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItem*>(n) != nullptr; },
            buttons);
    sg::SGNode* purchase = buttons.empty() ? nullptr : buttons.front();
    ASSERT_NE(purchase, nullptr) << "the good may be bought";
    ASSERT_TRUE(sgtest::pressDrawn(purchase, "the purchase button", way));
    tick(0.2f);
    const int money = sql("SELECT money FROM GameData;");
    ASSERT_LT(money, 90000) << "the goods were paid for";

    ASSERT_TRUE(sgtest::pressIcon(market, "btn_closemodal_normal.png", way));
    tick(0.3f);
    ASSERT_EQ(exchangeOver(), nullptr) << "the exchange closed";
    EXPECT_EQ(shownMoney(), std::vector<std::string>{formatMoney(money)});
}

// A black-market card the save refuses at the write of the contact's
// Personal Rep is undone in memory as in the save: the sponsoring contact's
// screen, opened from the hub as the game opens it, holds and shows the
// save's standing, Influence and Personal Rep. Card 9 costs standing, card
// 10 Influence, both before the refused Personal Rep.
class BlackMarketVisitTest : public ContactDealersTest {
protected:
    void TearDown() override
    {
        if (!IsSkipped()) {
            exec("DROP TRIGGER IF EXISTS refuse_contact;");
            exec("DROP TRIGGER IF EXISTS refuse_hand;");
        }
        if (director != nullptr && director->getRunningScene() != nullptr) {
            director->popToRootScene();
            tick(0.2f);
        }
        ContactDealersTest::TearDown();
    }
    // A hand of the card alone in the landed zone, a syndicate boss to
    // sponsor the access, and the black market reached as a player reaches
    // it: the hub's contact row, "Black Market" and the access's purchase.
    KVZoneMarketOps* marketOfTheCard(int card)
    {
        addContact(kSyndicateBoss, kFaction, 60, 40);
        const std::string c = std::to_string(card);
        exec("INSERT INTO GameExplorerPending (mapZoneId, pendingType, turnExpires, slot1Id, slot2Id, slot3Id, "
             "slot4Id, slot5Id) VALUES (" +
             std::to_string(zone) + ", 2, 100000, " + c + ", " + c + ", " + c + ", " + c + ", " + c + ");");
        if (openOwnMap() == nullptr) {
            return nullptr;
        }
        KVZone* hub = hubOver();
        if (hub == nullptr) {
            return nullptr;
        }
        way.frame = [this] { tick(1.0f / 60.0f); };
        EXPECT_TRUE(sgtest::pressMatching(
            hub->getContactsLayer(), "the contact's row",
            contacttest::isContactRow,
            way));
        sponsor = waitFor<KVZoneContactDetails>();
        if (sponsor == nullptr) {
            ADD_FAILURE() << "the visit pushes the contact's screen";
            return nullptr;
        }
        tick(1.0f);
        EXPECT_TRUE(sgtest::pressCellCaption(sponsor->getServiceGrid(), "Black Market", way));
        EXPECT_TRUE(sponsor->isOfferViewOpen());
        sg::SGMenuItem* buy = purchaseButton(sponsor, KVZoneContactDetails::kBlackMarket);
        if (buy == nullptr || !sgtest::pressDrawn(buy, "the access's purchase button", way)) {
            ADD_FAILURE() << "the access is for sale";
            return nullptr;
        }
        KVZoneMarketOps* market = waitFor<KVZoneMarketOps>();
        if (market != nullptr) {
            tick(1.0f);
        }
        return market;
    }
    // Presses the drawn Draw button and lets the card play out.
    void drawTheCard(KVZoneMarketOps* market)
    {
        ASSERT_NE(market->getDrawCardMenu(), nullptr);
        sg::SGArray* items = market->getDrawCardMenu()->getChildren();
        ASSERT_TRUE(items != nullptr && items->count() > 0);
        ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(items->objectAtIndex(0)), "the draw button", way));
        for (int i = 0; i < 80; ++i) {
            tick(0.1f);
        }
    }

    // The drawn card's way on (the button that offers a new hand where no
    // trading house was reached), pressed where it is drawn.
    ::testing::AssertionResult wayOn(KVZoneMarketOps* market)
    {
        sg::SGArray* items = market->getRepeatMenu() != nullptr ? market->getRepeatMenu()->getChildren() : nullptr;
        if (items == nullptr || items->count() == 0) {
            return ::testing::AssertionFailure() << "no way on";
        }
        return sgtest::pressDrawn(static_cast<sg::SGNode*>(items->objectAtIndex(0)), "the way-on button", way);
    }

    sgtest::PressWay way;
    KVZoneContactDetails* sponsor = nullptr;
};

class BlackMarketUndoTest : public BlackMarketVisitTest, public ::testing::WithParamInterface<int> {};

TEST_P(BlackMarketUndoTest, ARefusedCardLeavesTheSponsorAsTheSave)
{
    KVZoneMarketOps* market = marketOfTheCard(GetParam());
    ASSERT_NE(market, nullptr) << "the black market opens over the contact";

    const int rank = sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";");
    const int influence = sql("SELECT influenceScore FROM GameContact WHERE _id = " + std::to_string(kContactRow) +
                              ";");
    const int personal = personalRep();
    exec("CREATE TEMP TRIGGER refuse_contact BEFORE UPDATE ON GameContact WHEN NEW.contactRep <> OLD.contactRep "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    KVRegionMapScene* before = map;
    drawTheCard(market);
    exec("DROP TRIGGER refuse_contact;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, before) << "the game was made again";
    map = again;
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"), rank)
        << "the save refused the card";
    EXPECT_EQ(personalRep(), personal);
    EXPECT_EQ(again->getCharacterRank(kFaction)->getRep(), rank);
    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);

    // The contact's screen opened again shows the save's standing.
    KVZone* hub = hubOver();
    ASSERT_NE(hub, nullptr);
    KVZoneContactDetails* screen = screenOver(hub);
    ASSERT_NE(screen, nullptr);
    KVEGameContactModel* held = screen->getContact();
    EXPECT_EQ(held->getContactRep(), personal);
    EXPECT_EQ(held->getInfluenceScore(), influence);
    EXPECT_EQ(std::string(screen->getPersonalRepLabel()->getString()), std::to_string(personal));
    EXPECT_EQ(std::string(screen->getFactionRepLabel()->getString()), std::to_string(rank));
    EXPECT_EQ(std::string(screen->getInfluenceLabel()->getString()), std::to_string(influence) + "/100 Influence");
}

INSTANTIATE_TEST_SUITE_P(StandingOrInfluence, BlackMarketUndoTest, ::testing::Values(9, 10));

// The trading house a drawn card reaches opens over the sponsor's screen and
// stands over it: a press on the sponsor's bookmark star drawn under its dim,
// and Return and Space, reach nothing of the screen beneath; the exchange's
// own Back, pressed where it is drawn, and Escape each close the exchange
// alone, and the sponsor's screen stays.
TEST_F(BlackMarketVisitTest, TheTradingHouseStandsOverTheSponsorAndClosesAlone)
{
    const auto exchangeOver = [this]() -> KVZoneExchangeBase* {
        sg::SGArray* children = sponsor != nullptr ? sponsor->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* exchange = dynamic_cast<KVZoneExchangeBase*>(children->objectAtIndex(i))) {
                return exchange;
            }
        }
        return nullptr;
    };
    // The hand of card 3 drawn and its way on pressed: back on the sponsor's
    // screen, which opens the trading house the card reached.
    const auto reachTheTradingHouse = [&]() -> KVZoneExchangeBase* {
        KVZoneMarketOps* market = marketOfTheCard(3);
        if (market == nullptr) {
            ADD_FAILURE() << "the black market opens over the contact";
            return nullptr;
        }
        drawTheCard(market);
        EXPECT_TRUE(wayOn(market));
        for (int i = 0; i < 30 && exchangeOver() == nullptr; ++i) {
            tick(0.1f);
        }
        tick(0.5f);
        EXPECT_EQ(waitFor<KVZoneContactDetails>(), sponsor) << "back on the sponsor's screen";
        return exchangeOver();
    };
    KVZoneExchangeBase* exchange = reachTheTradingHouse();
    ASSERT_NE(exchange, nullptr) << "the trading house opens over the sponsor";
    const unsigned scenes = director->getSceneStackCount();
    const std::string starredInSave =
        "SELECT isStarred FROM GameContact WHERE _id = " + std::to_string(sponsor->getContact()->getId()) + ";";
    const int starred = sql(starredInSave);
    sg::SGNode* star = sponsor->getBookmarkMenu()->getChildByTag(KVZoneContactDetails::kStarTag);
    ASSERT_NE(star, nullptr);
    const struct {
        const char* what;
        std::function<void()> press;
    } presses[] = {
        {"the sponsor's bookmark star drawn under the exchange", [&] { clickNode(star); }},
        {"Return", [&] { EXPECT_TRUE(strikeKey(sg::kSGKeyReturn)); }},
        {"Space", [&] { EXPECT_TRUE(strikeKey(sg::kSGKeySpace)); }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.what);
        press.press();
        tick(0.3f);
        EXPECT_EQ(exchangeOver(), exchange) << "the exchange stands";
        EXPECT_EQ(sql(starredInSave), starred) << "the star was not turned";
        EXPECT_EQ(sponsor->getModalLayer(), nullptr) << "no box opened beneath";
        EXPECT_EQ(director->getSceneStackCount(), scenes) << "no screen came or went";
    }

    const struct {
        const char* what;
        std::function<void(KVZoneExchangeBase*)> close;
    } closes[] = {
        {"the exchange's Back, pressed where it is drawn",
         [&](KVZoneExchangeBase* shown) { ASSERT_TRUE(sgtest::pressIcon(shown, "btn_main_back_normal.png", way)); }},
        {"Escape", [&](KVZoneExchangeBase*) { EXPECT_TRUE(strikeKey(sg::kSGKeyEscape)); }},
    };
    bool first = true;
    for (const auto& close : closes) {
        SCOPED_TRACE(close.what);
        if (!std::exchange(first, false)) {
            // A fresh visit: the card's hand is spent once drawn.
            TearDown();
            SetUp();
            exchange = reachTheTradingHouse();
            ASSERT_NE(exchange, nullptr);
        }
        close.close(exchange);
        tick(0.5f);
        EXPECT_EQ(exchangeOver(), nullptr) << "the exchange closed";
        EXPECT_EQ(waitFor<KVZoneContactDetails>(), sponsor) << "and only it: the sponsor's screen stays";
        EXPECT_EQ(director->getSceneStackCount(), scenes);
        EXPECT_TRUE(sponsor->getScreenCloseMenu() == nullptr || sponsor->getScreenCloseMenu()->isVisible())
            << "the sponsor's screen shows what the exchange covered again";
    }
}

// A card that changes the crew, refused by the save at its last write (the
// hand's removal), has the game made again with the ship's crew as the save
// holds it: card 6 finds
// no rumour and teaches the crew (experience), card 15 kills the one crewman
// (membership). The crew's only member is an ordinary crewman with no
// chance to survive, so the card's victim is known.
class BlackMarketCrewUndoTest : public BlackMarketUndoTest {};

TEST_P(BlackMarketCrewUndoTest, ARefusedCardLeavesTheCrewAsTheSave)
{
    const int card = GetParam();
    exec("UPDATE GameData SET xpScale = 1.0;");
    // Row 1 is the captain's: kept off the ship, the crewman gets another.
    exec("INSERT INTO Character (_id, characterId, health, spirit, level) VALUES (1, 1, 50, 50, 1);");
    const int member = addShipCrewMember(ship, 3, "Oren Vale");
    KVZoneMarketOps* market = marketOfTheCard(card);
    ASSERT_NE(market, nullptr) << "the black market opens over the contact";
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->getCrew()->count(), 1u) << "the crewman alone aboard";
    ASSERT_NE(figure->getCrewMember(member), nullptr);
    const std::string experienceOf = "SELECT experience FROM Character WHERE _id = " + std::to_string(member) + ";";
    const int experience = sql(experienceOf);

    exec("CREATE TEMP TRIGGER refuse_hand BEFORE DELETE ON GameExplorerPending "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    KVRegionMapScene* before = map;
    drawTheCard(market);
    exec("DROP TRIGGER refuse_hand;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, before) << "the game was made again";
    map = again;
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(member) + ";"), 1)
        << "the save refused the card";
    EXPECT_EQ(sql(experienceOf), experience);

    figure = again->getShipFigure();
    ASSERT_NE(figure, nullptr);
    KVEGameCharacterModel* held = figure->getCrewMember(member);
    ASSERT_NE(held, nullptr) << "the crewman is still aboard";
    EXPECT_EQ(figure->getCrew()->count(), 1u);
    EXPECT_EQ(held->getExperience(), experience);
}

// Card 6 teaches the crew, card 15 kills a crewman.
INSTANTIATE_TEST_SUITE_P(ExperienceOrDeath, BlackMarketCrewUndoTest, ::testing::Values(6, 15));

}  // namespace
