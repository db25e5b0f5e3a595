#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/contacts/ContactScreenFixture.h"
#include "base/SGInteger.h"
#include "crew/KVStatusCrewItemList.h"
#include "crew/KVStatusCrewItemLists.h"
#include "extensions/SGTableView.h"
#include "host/KVEquipmentLists.h"
#include "models/world/KVEGameContactModel.h"
#include "platform/SGKeyMap.h"
#include "support/SGPressDrawn.h"

// A weapon dealer's lists reached as a player reaches them: the hub's contact
// row, the Weaponry service, its Buy or Sell, a row of the list, then the
// answer of the confirmation the row opens, every one pressed where it is
// drawn; what the save holds afterwards is read from the save.
namespace {

using contacttest::kContactRow;
using contacttest::kFaction;

constexpr int kWeaponDealer = 6;         // deals in weaponry
constexpr int kDealtRifle = 101;       // "Assault Rifle", group 100, level 2, 600 credits
constexpr int kDealtRiflePrice = 600;
constexpr int kDealtRifleSalePrice = 360;  // 60 percent of the price

class ContactEquipmentDealingTest : public contacttest::ContactScreenTest {
protected:
    void SetUp() override
    {
        ContactScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        crewlists::registerEquipmentLists();
        way.frame = [this] { tick(1.0f / 60.0f); };
        setRep(kFaction, 120);
        exec("DELETE FROM GameWeapon;");
        exec("UPDATE GameData SET money = 5000;");
        addContact(kWeaponDealer, kFaction, 60, 40);
    }
    void TearDown() override
    {
        KVEquipmentLists::setMaker(nullptr);
        if (director != nullptr && director->getRunningScene() != nullptr) {
            director->popToRootScene();
            tick(0.2f);
        }
        ContactScreenTest::TearDown();
    }

    // The dealer's screen, pushed by a press of his row on the hub.
    KVZoneContactDetails* visitDealer()
    {
        if (openOwnMap() == nullptr) {
            return nullptr;
        }
        KVZone* hub = hubOver();
        if (hub == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(sgtest::pressMatching(
            hub->getContactsLayer(), "the contact's row",
            contacttest::isContactRow,
            way));
        KVZoneContactDetails* dealer = waitFor<KVZoneContactDetails>();
        if (dealer != nullptr) {
            tick(1.0f);
        }
        return dealer;
    }
    // The dealer's list of that kind (buying or selling), opened by its
    // button on the Weaponry offer.
    KVStatusCrewItemList* openList(KVZoneContactDetails* dealer, int button)
    {
        EXPECT_TRUE(sgtest::pressCellCaption(dealer->getServiceGrid(), "Weaponry", way));
        sg::SGMenuItem* open = purchaseButton(dealer, button);
        if (open == nullptr || !sgtest::pressDrawn(open, "the offer's list button", way)) {
            ADD_FAILURE() << "the offer draws the list's button";
            return nullptr;
        }
        tick(0.2f);
        KVStatusCrewItemList* list = nullptr;
        sg::SGArray* children = dealer->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count() && list == nullptr; ++i) {
            list = dynamic_cast<KVStatusCrewItemList*>(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
        return list;
    }
    // The rifle's row pressed in the dealer's list of that kind, which opens
    // its box.
    ::testing::AssertionResult pressTheRifle(KVZoneContactDetails* dealer, int button)
    {
        shownList = openList(dealer, button);
        if (shownList == nullptr) {
            return ::testing::AssertionFailure() << "the list did not open";
        }
        return sgtest::pressCellCaption(shownList->getTableView(), "Assault Rifle", way);
    }
    int rifles() { return sql("SELECT COUNT(*) FROM GameWeapon WHERE itemId = " + std::to_string(kDealtRifle) + ";"); }
    // The map as the save has it after a refused step was undone.
    void takeTheMapMadeAgain()
    {
        KVRegionMapScene* again = mapInPlay();
        ASSERT_NE(again, nullptr);
        map = again;
    }

    sgtest::PressWay way;
    KVStatusCrewItemList* shownList = nullptr;
};

// Buying: the row opens a box that draws Purchase and Cancel; Purchase takes
// the price and puts the rifle in the stores, both in the save at once.
// Selling: Sell gives back 60 percent and takes the rifle from the stores.
TEST_F(ContactEquipmentDealingTest, PurchaseAndSellArePressedInTheirBoxesAndKeptByTheSave)
{
    KVZoneContactDetails* dealer = visitDealer();
    ASSERT_NE(dealer, nullptr);
    ASSERT_TRUE(pressTheRifle(dealer, KVZoneContactDetails::kBuyEquipment));
    sgtest::DrawnControl cancel;
    EXPECT_TRUE(sgtest::findDrawnIcon(dealer, "btn_cancel_normal.png", &cancel)) << "the box draws its Cancel";
    ASSERT_TRUE(sgtest::pressIcon(dealer, "btn_purchase_normal.png", way));
    tick(0.2f);
    dropUncommitted();
    EXPECT_EQ(money(), 5000 - kDealtRiflePrice);
    EXPECT_EQ(rifles(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameWeapon WHERE gameCharacterId = 0 AND itemQty = 1;"), 1);
    ASSERT_TRUE(sgtest::pressIcon(shownList, "btn_closemodal_normal.png", way));
    tick(0.2f);
    EXPECT_FALSE(dealer->isEquipmentListOpen());

    ASSERT_TRUE(pressTheRifle(dealer, KVZoneContactDetails::kSellEquipment));
    ASSERT_TRUE(sgtest::pressIcon(dealer, "btn_sell_normal.png", way));
    tick(0.2f);
    dropUncommitted();
    EXPECT_EQ(money(), 5000 - kDealtRiflePrice + kDealtRifleSalePrice);
    EXPECT_EQ(rifles(), 0);
}

// Cancel closes the box and leaves the credits and the stores as they were.
TEST_F(ContactEquipmentDealingTest, CancelInTheBoxBuysNothing)
{
    KVZoneContactDetails* dealer = visitDealer();
    ASSERT_NE(dealer, nullptr);
    ASSERT_TRUE(pressTheRifle(dealer, KVZoneContactDetails::kBuyEquipment));
    ASSERT_TRUE(sgtest::pressIcon(dealer, "btn_cancel_normal.png", way));
    tick(0.2f);
    EXPECT_EQ(dealer->getModalLayer(), nullptr);
    EXPECT_EQ(money(), 5000);
    EXPECT_EQ(rifles(), 0);
}

// A purchase the save refuses (the stores take no row) is undone whole: the
// game is made again from the save, where the credits and the stores are as
// they were, and says why.
TEST_F(ContactEquipmentDealingTest, APurchaseTheSaveRefusesLeavesCreditsAndStoresAsTheSaveHolds)
{
    KVZoneContactDetails* dealer = visitDealer();
    ASSERT_NE(dealer, nullptr);
    ASSERT_TRUE(pressTheRifle(dealer, KVZoneContactDetails::kBuyEquipment));
    exec("CREATE TEMP TRIGGER refuse_weapon BEFORE INSERT ON GameWeapon BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    KVRegionMapScene* before = map;
    ASSERT_TRUE(sgtest::pressIcon(dealer, "btn_purchase_normal.png", way));
    tick(0.1f);
    exec("DROP TRIGGER refuse_weapon;");
    takeTheMapMadeAgain();
    EXPECT_NE(map, before) << "the game was made again from the save";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full");
    EXPECT_EQ(money(), 5000);
    EXPECT_EQ(map->getGameData()->getMoney(), 5000);
    EXPECT_EQ(rifles(), 0);
}

// The dealer's list stands over the contact screen: a press on the bookmark
// star drawn under its dim, Return and Space reach nothing of the screen
// beneath; Escape closes the list alone and the dealer's screen stays.
TEST_F(ContactEquipmentDealingTest, NothingOfTheContactScreenActsUnderTheDealersList)
{
    KVZoneContactDetails* dealer = visitDealer();
    ASSERT_NE(dealer, nullptr);
    KVStatusCrewItemList* list = openList(dealer, KVZoneContactDetails::kBuyEquipment);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(dealer->isEquipmentListOpen());
    sg::SGNode* star = dealer->getBookmarkMenu()->getChildByTag(KVZoneContactDetails::kStarTag);
    ASSERT_NE(star, nullptr);
    const int starred = dealer->getContact()->getIsStarred();
    const std::string starredInSave =
        "SELECT isStarred FROM GameContact WHERE _id = " + std::to_string(dealer->getContact()->getId()) + ";";
    const int starredSaved = sql(starredInSave);
    const unsigned scenes = director->getSceneStackCount();
    const struct {
        const char* what;
        std::function<void()> press;
    } presses[] = {
        {"the bookmark star drawn under the list", [&] { clickNode(star); }},
        {"Return", [&] { EXPECT_TRUE(strikeKey(sg::kSGKeyReturn)); }},
        {"Space", [&] { EXPECT_TRUE(strikeKey(sg::kSGKeySpace)); }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.what);
        press.press();
        tick(0.3f);
        EXPECT_TRUE(dealer->isEquipmentListOpen()) << "the list stands";
        EXPECT_EQ(list->getParent(), dealer);
        EXPECT_EQ(dealer->getContact()->getIsStarred(), starred) << "the star was not turned";
        EXPECT_EQ(sql(starredInSave), starredSaved);
        EXPECT_EQ(dealer->getModalLayer(), nullptr) << "no box opened beneath";
        EXPECT_EQ(list->getModalTag(), 0) << "nor on the list";
        EXPECT_EQ(director->getSceneStackCount(), scenes) << "no screen came or went";
    }
    list->retain();
    EXPECT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.3f);
    EXPECT_EQ(list->getParent(), nullptr) << "Escape closed the list";
    list->release();
    EXPECT_FALSE(dealer->isEquipmentListOpen());
    EXPECT_EQ(director->getSceneStackCount(), scenes) << "and only the list: the dealer's screen stays";
    EXPECT_EQ(waitFor<KVZoneContactDetails>(), dealer);
}

}  // namespace
