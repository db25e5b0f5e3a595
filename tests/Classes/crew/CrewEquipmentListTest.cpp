/*
 * Opens the weapon, armour and gear lists against a real game database and checks what equipping,
 * buying and selling do to it. Most tests stock the unworn stores with SQL, open a list as a child
 * of a recording screen, and press the row or confirmation button where it is drawn. They then
 * compare database rows, money and the codes the screen heard with exact expected values. Modes 1
 * and 2 equip the first and second slot, while 3 buys and 4 sells. The helpers keep no cache of
 * the stores or slots, so each check queries the database anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CrewScreenFixture.h"
#include "crew/KVStatusCrewItemLists.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSpriteFrameCache.h"
#include "host/KVEquipmentLists.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "support/SGInkInside.h"
#include "support/SGPressDrawn.h"
#include "ui/KVLayer.h"

namespace {

// A screen that opens a list and hears its reports, as a dealer's contact
// screen or the equipment panel does.
class RecordingOpener : public KVLayer {
public:
    static RecordingOpener* create()
    {
        // The new screen is autoreleased, so it lasts only if a parent takes it; SetUp adds it to
        // the scene at once.
        auto* screen = new RecordingOpener();
        screen->init();
        screen->autorelease();
        return screen;
    }
    // Only the code is kept, in order of arrival; the value is dropped. Codes pile up over every
    // list opened in a test, so a test that compares them clears the vector first.
    void screenHook(int code, int value) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Holds what the tests share: one opener that is both the parent and the message target of each
// list, and one crew member whose slots are rewritten for each case.
class CrewEquipmentListTest : public crewtest::CrewScreenTest {
protected:
    void SetUp() override
    {
        CrewScreenTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it touches a database or scene that may not be set up.
        if (IsSkipped()) {
            return;
        }
        // KVEquipmentLists::create builds its lists through a registered maker, so this has to run
        // before the first open(). TearDown clears the maker again.
        crewlists::registerEquipmentLists();
        // The dealer's screen that opens the buy and sell lists loads the
        // sheet of their boxes' Purchase and Sell.
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
        // The stores start empty, so the counts in a test come only from what it stocks itself.
        sql("DELETE FROM GameWeapon; DELETE FROM GameArmor; DELETE FROM GameGear;");
        loadShip();
        opener = RecordingOpener::create();
        scene->addChild(opener);
        // This is a GameCharacter id. The slots are columns of Character, so setGear() and
        // column() first go through gameCharacterId to find the right row.
        crewman = ids[3];
    }
    void TearDown() override
    {
        // The maker is static and would outlive this test, so it is cleared before the base
        // fixture takes its own state down.
        KVEquipmentLists::setMaker(nullptr);
        CrewScreenTest::TearDown();
    }

    // Sends the request through the same factory the game screens use. The result is null if the
    // factory makes nothing or another type, and nothing is attached then, so callers assert on it
    // before use. Dealer lists pass 0 for characterId, equip lists pass crewman.
    KVStatusCrewItemList* open(KVEquipmentLists::Kind kind, int mode, int characterId, int shopKind, int cap)
    {
        KVEquipmentLists::Request request;
        request.kind = kind;
        request.mode = mode;
        request.characterId = characterId;
        request.shopKind = shopKind;
        request.maxItemLevel = cap;
        request.messageTarget = opener;
        auto* list = dynamic_cast<KVStatusCrewItemList*>(KVEquipmentLists::create(request, host.get()));
        if (list != nullptr) {
            opener->addChild(list, 102);
        }
        return list;
    }
    // The row of the item pressed where the list's table draws it, known by
    // the name it shows.
    ::testing::AssertionResult pressRow(KVStatusCrewItemList* list, KVEquipmentLists::Kind kind, int itemId)
    {
        // The kind picks both the data table and its name column: armour 20, for example, is
        // looked up as armorName in data.Armor. The two choices must stay in step, or the query
        // fails.
        const char* table = kind == KVEquipmentLists::Kind::Weapons ? "Weapon"
                            : kind == KVEquipmentLists::Kind::Armor ? "Armor"
                                                                    : "Gear";
        const char* column = kind == KVEquipmentLists::Kind::Weapons ? "weaponName"
                             : kind == KVEquipmentLists::Kind::Armor ? "armorName"
                                                                     : "gearName";
        const std::string name = text(std::string("SELECT ") + column + " FROM data." + table + " WHERE _id = " +
                                      std::to_string(itemId) + ";");
        // The press goes to the caption a player would see, not to a row index, so it also proves
        // that the table draws the item under its name.
        return sgtest::pressCellCaption(list->getTableView(), name, way());
    }
    // A button of the confirmation the list opened, pressed where it is drawn.
    ::testing::AssertionResult pressBoxButton(const char* frame)
    {
        // The search starts at the scene, not at the list, so the confirmation is found wherever
        // it hangs. "btn_sell" becomes "btn_sell_normal.png". A missing button gives a failed
        // result, which the refused deals rely on.
        return sgtest::pressIcon(scene, std::string(frame) + "_normal.png", way());
    }
    sgtest::PressWay way()
    {
        sgtest::PressWay way;
        // The press helper advances the game through this callback, a sixtieth of a second at a
        // time. It captures the fixture, so the returned value must not outlive the test.
        way.frame = [this] { tick(1.0f / 60.0f); };
        return way;
    }
    // Gives the first row that holds the item, or -1 when the list doesn't offer it. Tests use the
    // -1 as a result of its own, to show that an item is left out.
    int rowOf(KVStatusCrewItemList* list, int itemId)
    {
        for (int i = 0; i < list->getItemCount(); ++i) {
            if (list->itemIdAt(i) == itemId) {
                return i;
            }
        }
        return -1;
    }
    // Writes all five slots at once, so a 0 also empties a slot that an earlier case filled. The
    // parameter order matches the before arrays of the case tables.
    void setGear(int armor, int weapon1, int weapon2, int move1, int move2)
    {
        sql("UPDATE Character SET armorId = " + std::to_string(armor) + ", weapon1Id = " + std::to_string(weapon1) +
            ", weapon2Id = " + std::to_string(weapon2) + ", move1Id = " + std::to_string(move1) +
            ", move2Id = " + std::to_string(move2) + " WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " +
            std::to_string(crewman) + ");");
    }
    // Reads the slot from the database, so it shows what an equip really stored and not what a
    // list or model holds in memory.
    int column(const std::string& name)
    {
        return scalar("SELECT " + name +
                      " FROM Character WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " +
                      std::to_string(crewman) + ");");
    }
    // Puts in one row per piece, each with quantity 1 and character 0, which marks it as unworn.
    // That lets pieces() count rows instead of adding up quantities; with 0 pieces nothing is
    // inserted.
    void stock(const char* table, int itemId, int pieces)
    {
        for (int i = 0; i < pieces; ++i) {
            sql(std::string("INSERT INTO ") + table + " (itemId, itemQty, gameCharacterId, optionId) VALUES (" +
                std::to_string(itemId) + ", 1, 0, 0);");
        }
    }
    int pieces(const char* table, int itemId)
    {
        return scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE gameCharacterId = 0 AND itemId = " +
                      std::to_string(itemId) + ";");
    }
    // The stored money. The deal tests compare it with gameData as well, since the two are
    // separate copies that must agree after a deal.
    int money() { return scalar("SELECT money FROM GameData;"); }
    // Returns the first field of the first row, or an empty string when the query finds no row.
    std::string text(const std::string& query)
    {
        CppSQLite3Query q = db->getDb()->execQuery(query.c_str());
        return q.eof() ? std::string() : std::string(q.getStringField(0));
    }

    RecordingOpener* opener = nullptr;
    int crewman = 0;
};

// Equipping as one table: what the slot held, what is taken, and the exact
// pieces of the stores afterwards. Weapons 1..15 are locker issue (groups 0
// to 2), 100 and up bought; the ship has no lockers, so group 0 is issued.
TEST_F(CrewEquipmentListTest, EquippingMovesPiecesBetweenStoresAndCrewMember)
{
    struct Case {
        const char* what;
        KVEquipmentLists::Kind kind;
        int mode;
        // The order is that of setGear(), which receives the five values one by one.
        int before[5];  // armor, weapon1, weapon2, move1, move2
        const char* table;
        int stocked;  // item put in the stores first (0: none)
        int taken;
        const char* column;
        int code;
        std::vector<std::pair<int, int>> storesAfter;  // item, unworn pieces
        int weapon2After;
    };
    // In the rifle case the crew member holds 102 and 105, and one 101 lies in the stores. Taking
    // 101 leaves no unworn 101, while 102 and 105 come back as one piece each and weapon2Id ends
    // at 0. Locker pieces such as 12 or 15 expect 0 afterwards because they never return to the
    // stores.
    const std::vector<Case> cases = {
        {"locker weapon replaces a bought one", KVEquipmentLists::Kind::Weapons, 1, {0, 100, 0, 0, 0}, "GameWeapon",
         0, 11, "weapon1Id", 1, {{100, 1}, {11, 0}}, 0},
        {"owned weapon replaces a locker one, which vanishes", KVEquipmentLists::Kind::Weapons, 1,
         {0, 12, 0, 0, 0}, "GameWeapon", 101, 101, "weapon1Id", 1, {{101, 0}, {12, 0}}, 0},
        {"a rifle clears the bought off-hand blade into the stores", KVEquipmentLists::Kind::Weapons, 1,
         {0, 102, 105, 0, 0}, "GameWeapon", 101, 101, "weapon1Id", 1, {{101, 0}, {102, 1}, {105, 1}}, 0},
        {"a pistol keeps the off-hand blade", KVEquipmentLists::Kind::Weapons, 1, {0, 12, 105, 0, 0}, "GameWeapon",
         102, 102, "weapon1Id", 1, {{102, 0}, {105, 0}}, 105},
        {"an owned off-hand blade replaces a locker one", KVEquipmentLists::Kind::Weapons, 2, {0, 12, 15, 0, 0},
         "GameWeapon", 105, 105, "weapon2Id", 2, {{105, 0}, {15, 0}}, 105},
        {"owned armour sends the bought armour back", KVEquipmentLists::Kind::Armor, 1, {21, 0, 0, 0, 0},
         "GameArmor", 20, 20, "armorId", 3, {{20, 0}, {21, 1}}, 0},
        {"locker armour replaces locker armour", KVEquipmentLists::Kind::Armor, 1, {11, 0, 0, 0, 0}, "GameArmor", 0,
         10, "armorId", 3, {{11, 0}, {10, 0}}, 0},
        {"gear replaces gear, which always comes back", KVEquipmentLists::Kind::Gear, 1, {0, 0, 0, 101, 0},
         "GameGear", 100, 100, "move1Id", 4, {{100, 0}, {101, 1}}, 0},
        {"second gear slot", KVEquipmentLists::Kind::Gear, 2, {0, 0, 0, 100, 0}, "GameGear", 102, 102, "move2Id", 5,
         {{102, 0}, {100, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM GameWeapon; DELETE FROM GameArmor; DELETE FROM GameGear;");
        setGear(c.before[0], c.before[1], c.before[2], c.before[3], c.before[4]);
        // Locker issue needs no stored piece, so those cases have 0 here and the list must offer
        // the item by itself.
        if (c.stocked != 0) {
            stock(c.table, c.stocked, 1);
        }
        opener->codes.clear();
        KVStatusCrewItemList* list = open(c.kind, c.mode, crewman, 0, -1);
        ASSERT_NE(list, nullptr);
        const int row = rowOf(list, c.taken);
        ASSERT_GE(row, 0) << "the list offers the item";
        // The equip takes the list off its parent, which could free it during the press. This
        // extra reference keeps it alive for the getParent() check, and the release() at the end
        // of the case gives it back.
        list->retain();
        ASSERT_TRUE(pressRow(list, c.kind, c.taken));
        EXPECT_EQ(column(c.column), c.taken);
        for (const auto& [item, count] : c.storesAfter) {
            EXPECT_EQ(pieces(c.table, item), count) << "item " << item;
        }
        // Checked in every case, not just those for the second hand, so a change of primary weapon
        // that wrongly clears or keeps the off-hand blade shows up.
        EXPECT_EQ(column("weapon2Id"), c.weapon2After);
        // The whole vector is compared, so an extra report or a reversed order fails too. The slot
        // codes run from 1 for weapon1Id and 2 for weapon2Id over 3 for armour to 4 and 5 for the
        // two gear slots.
        EXPECT_EQ((std::vector<int>{c.code, 0}), opener->codes) << "the slot's code, then closing";
        EXPECT_EQ(list->getParent(), nullptr) << "an equip closes the list";
        list->release();
    }
}

TEST_F(CrewEquipmentListTest, EquipListsOfferOwnedPiecesFirstThenTheLockers)
{
    // Two stored pieces of one item must make a single row with an owned count of 2, not two rows.
    stock("GameWeapon", 101, 2);
    stock("GameWeapon", 105, 1);
    stock("GameWeapon", 999, 1);  // no such weapon: left out
    KVStatusCrewItemList* primary = open(KVEquipmentLists::Kind::Weapons, 1, crewman, 0, -1);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->getTitle(), "Equip Primary Weapon");
    EXPECT_EQ(primary->itemIdAt(0), 101);
    EXPECT_EQ(primary->ownedCountAt(0), 2);
    EXPECT_EQ(rowOf(primary, 105), -1) << "the off-hand blade fits only the second hand";
    EXPECT_EQ(rowOf(primary, 999), -1);
    // At least 1, not 0, because the owned 101 must hold row 0 ahead of the locker issue.
    EXPECT_GE(rowOf(primary, 11), 1) << "the locker group 0 without lockers";
    EXPECT_EQ(rowOf(primary, 1), -1) << "group 1 needs an armory locker";

    // An armory locker (group 1) replaces the group 0 issue.
    sql("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
        "VALUES (" + std::to_string(shipId) + ", 99, 1804, 0, 0);");
    // A new list is opened after each change to the ship, so that it is built with the compartment
    // just added. Item 1 must now appear and item 11 must go.
    KVStatusCrewItemList* withLocker = open(KVEquipmentLists::Kind::Weapons, 1, crewman, 0, -1);
    EXPECT_GE(rowOf(withLocker, 1), 0);
    EXPECT_EQ(rowOf(withLocker, 11), -1);
    KVStatusCrewItemList* second = open(KVEquipmentLists::Kind::Weapons, 2, crewman, 0, -1);
    EXPECT_EQ(second->getTitle(), "Equip Secondary Weapon");
    EXPECT_EQ(second->itemIdAt(0), 105);
    EXPECT_EQ(second->getItemCount(), 1) << "group 1 issues no off-hand blade";
    // An assault armory (group 2) adds its off-hand blade.
    sql("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
        "VALUES (" + std::to_string(shipId) + ", 98, 1805, 0, 0);");
    KVStatusCrewItemList* armed = open(KVEquipmentLists::Kind::Weapons, 2, crewman, 0, -1);
    // The owned 105 stays at row 0 and the locker blade, item 4, follows it at row 1.
    EXPECT_EQ(armed->getItemCount(), 2);
    EXPECT_EQ(armed->itemIdAt(1), 4);
}

TEST_F(CrewEquipmentListTest, RefusedEquipsChangeNothing)
{
    struct Case {
        const char* what;
        KVEquipmentLists::Kind kind;
        int mode;
        int before[5];
        int stocked;
        const char* table;
        int taken;
    };
    // The fixture's crewman holds a job without combat skills for armour
    // tests only when the job grants none; read it to choose the case.
    const int heavyFirearms = scalar("SELECT skHeavyFirearms FROM data.Job WHERE jobType = 1 LIMIT 1;");
    // Gear 100 is worn in slot one and one piece of 130 is stored. Taking 130 into slot two must
    // fail and leave move1Id at 100, move2Id at 0 and the stored piece where it is.
    std::vector<Case> cases = {
        {"two gear of one type", KVEquipmentLists::Kind::Gear, 2, {0, 0, 0, 100, 0}, 130, "GameGear", 130},
    };
    // The job data decides whether this refusal can be tested at all. The piece is stocked here,
    // so the case itself carries 0; the loop doesn't empty the stores between cases, so it is
    // still there when its turn comes.
    if (heavyFirearms == 0) {
        cases.push_back({"a sniper rifle without a rifle job", KVEquipmentLists::Kind::Weapons, 1, {0, 0, 0, 0, 0}, 0,
                         "GameWeapon", 103});
        stock("GameWeapon", 103, 1);
    }
    const int combat = scalar("SELECT skLightFirearms + skHeavyFirearms + skMelee FROM data.Job WHERE jobType = 1 "
                              "AND jobLevel = 1;");
    // The sum is 0 when the job grants none of the three skills. Armour 11 is locker issue, so the
    // list offers it without stock.
    if (combat == 0) {
        cases.push_back({"heavy armour without a combat job", KVEquipmentLists::Kind::Armor, 1, {0, 0, 0, 0, 0}, 0,
                         "GameArmor", 11});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setGear(c.before[0], c.before[1], c.before[2], c.before[3], c.before[4]);
        if (c.stocked != 0) {
            stock(c.table, c.stocked, 1);
        }
        // Counted after stocking, so that the later comparison measures the equip attempt alone.
        const int storedBefore = pieces(c.table, c.taken);
        opener->codes.clear();
        KVStatusCrewItemList* list = open(c.kind, c.mode, crewman, 0, -1);
        ASSERT_NE(list, nullptr);
        const int row = rowOf(list, c.taken);
        ASSERT_GE(row, 0);
        // Called directly instead of through a press, because the refusal is told by the return
        // value.
        EXPECT_FALSE(list->equipItem(row));
        EXPECT_EQ(pieces(c.table, c.taken), storedBefore);
        EXPECT_EQ(column("move1Id"), c.before[3]);
        EXPECT_EQ(column("move2Id"), c.before[4]);
        EXPECT_EQ(column("weapon1Id"), c.before[1]);
        EXPECT_EQ(column("armorId"), c.before[0]);
        // A refused equip reports neither a slot code nor the closing 0.
        EXPECT_TRUE(opener->codes.empty());
        EXPECT_NE(list->getParent(), nullptr) << "the list stays open";
    }
}

// Dealing as one table: buying at cost up to the dealer's level, selling at
// 60 percent, the reports a contact hears and the exact rows and money.
TEST_F(CrewEquipmentListTest, DealersBuyAtCostAndSellAtSixtyPercent)
{
    struct Case {
        const char* what;
        KVEquipmentLists::Kind kind;
        int mode;
        int shopKind;
        int cap;
        int moneyBefore;
        const char* table;
        int item;
        int stockedBefore;
        std::vector<int> codes;
        int moneyAfter;
        int piecesAfter;
    };
    // Weapon 101 costs 600: bought with 10000 it leaves 9400, and sold at 60 percent it brings
    // 360, so 100 becomes 460. Code 9 tells that the confirmation opened, followed by 6 for a
    // purchase or 7 for a sale. A refusal gives a single code, 8 for too little money or 11 for an
    // item beyond the dealer's level.
    const std::vector<Case> cases = {
        {"buy a weapon", KVEquipmentLists::Kind::Weapons, 3, 100, 5, 10000, "GameWeapon", 101, 0, {9, 6}, 9400, 1},
        {"money equal to the price is enough", KVEquipmentLists::Kind::Armor, 3, 100, 5, 300, "GameArmor", 20, 1,
         {9, 6}, 0, 2},
        {"too little money", KVEquipmentLists::Kind::Weapons, 3, 100, 5, 499, "GameWeapon", 100, 0, {8}, 499, 0},
        {"beyond the dealer's level", KVEquipmentLists::Kind::Gear, 3, 109, 2, 10000, "GameGear", 190, 0, {11},
         10000, 0},
        {"buy gear", KVEquipmentLists::Kind::Gear, 3, 109, 2, 10000, "GameGear", 191, 0, {9, 6}, 9700, 1},
        {"sell one of two weapons", KVEquipmentLists::Kind::Weapons, 4, 0, -1, 100, "GameWeapon", 101, 2, {9, 7}, 460,
         1},
        {"sell armour", KVEquipmentLists::Kind::Armor, 4, 0, -1, 0, "GameArmor", 23, 1, {9, 7}, 720, 0},
        {"sell gear", KVEquipmentLists::Kind::Gear, 4, -1, -1, 0, "GameGear", 103, 1, {9, 7}, 1080, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM GameWeapon; DELETE FROM GameArmor; DELETE FROM GameGear;");
        sql("UPDATE GameData SET money = " + std::to_string(c.moneyBefore) + ";");
        // Money lives both in the database row and in this model. Both are set, or a deal would
        // start from two different sums.
        gameData->setMoney(c.moneyBefore);
        stock(c.table, c.item, c.stockedBefore);
        // The host's counter runs on through all cases, so only the difference from here counts.
        const int commits = host->commits;
        opener->codes.clear();
        KVStatusCrewItemList* list = open(c.kind, c.mode, 0, c.shopKind, c.cap);
        ASSERT_NE(list, nullptr);
        const int row = rowOf(list, c.item);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(pressRow(list, c.kind, c.item));
        const char* confirm = c.mode == KVEquipmentLists::kModeBuy ? "btn_purchase" : "btn_sell";
        // A first code of 9 means that the row press opened the confirmation, so its button must
        // be there to press.
        if (c.codes.front() == 9) {
            ASSERT_TRUE(pressBoxButton(confirm)) << "the confirmation draws its answer";
        } else {
            EXPECT_FALSE(pressBoxButton(confirm)) << "a refused row opens no confirmation";
        }
        EXPECT_EQ(c.codes, opener->codes);
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_EQ(gameData->getMoney(), c.moneyAfter);
        EXPECT_EQ(pieces(c.table, c.item), c.piecesAfter);
        // Only a finished deal reports two codes, the opening and the outcome; a refusal reports
        // one and must commit nothing.
        const bool dealt = c.codes.size() == 2;
        EXPECT_EQ(host->commits, commits + (dealt ? 1 : 0)) << "every deal is committed at once";
        // A sale clears the selection, while a purchase or a refusal leaves the pressed row
        // selected.
        EXPECT_EQ(list->getSelectedIndex(), c.mode == 4 && dealt ? -1 : row);
        // The button search covers the whole scene, so the list is removed before the next case
        // opens its own.
        list->removeFromParentAndCleanup(true);
    }
}

TEST_F(CrewEquipmentListTest, SellingTheLastPieceDropsTheRowAndAnEmptyListSaysSo)
{
    stock("GameWeapon", 101, 2);
    KVStatusCrewItemList* list = open(KVEquipmentLists::Kind::Weapons, 4, 0, 0, -1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTitle(), "Sell Weapons");
    ASSERT_EQ(list->getItemCount(), 1);
    const int unsold = money();
    ASSERT_TRUE(pressRow(list, KVEquipmentLists::Kind::Weapons, 101));
    ASSERT_TRUE(pressBoxButton("btn_sell"));
    EXPECT_GT(money(), unsold) << "the first piece sold";
    // With two pieces in one row, the first sale only lowers the owned count; the row goes with
    // the second.
    EXPECT_EQ(list->getItemCount(), 1);
    EXPECT_EQ(list->ownedCountAt(0), 1);
    const int once = money();
    ASSERT_TRUE(pressRow(list, KVEquipmentLists::Kind::Weapons, 101));
    ASSERT_TRUE(pressBoxButton("btn_sell"));
    EXPECT_GT(money(), once) << "the last piece sold";
    EXPECT_EQ(list->getItemCount(), 0);
    // Once no rows are left, the list shows a child under kEmptyTag in their place.
    EXPECT_NE(list->getChildByTag(KVStatusCrewItemList::kEmptyTag), nullptr);

    // Cancelling leaves everything as it was.
    stock("GameArmor", 20, 1);
    KVStatusCrewItemList* armor = open(KVEquipmentLists::Kind::Armor, 4, 0, 0, -1);
    const int before = money();
    ASSERT_TRUE(pressRow(armor, KVEquipmentLists::Kind::Armor, 20));
    ASSERT_TRUE(pressBoxButton("btn_cancel"));
    // Cancelling also clears the selection, so the row is no longer marked as chosen.
    EXPECT_EQ(armor->getSelectedIndex(), -1);
    EXPECT_EQ(money(), before);
    EXPECT_EQ(pieces("GameArmor", 20), 1);
}

// The piece is gone before the sale is confirmed (another screen took it):
// Sell pays nothing and the list shows the stores as they are.
TEST_F(CrewEquipmentListTest, ASaleWhosePieceIsGonePaysNothing)
{
    stock("GameWeapon", 104, 1);
    KVStatusCrewItemList* list = open(KVEquipmentLists::Kind::Weapons, 4, 0, 0, -1);
    ASSERT_EQ(list->getItemCount(), 1);
    ASSERT_TRUE(pressRow(list, KVEquipmentLists::Kind::Weapons, 104));
    // The order matters: the row is pressed while the piece still exists, so the confirmation
    // opens, and only then is the piece taken away.
    sql("DELETE FROM GameWeapon;");
    const int before = money();
    const int commits = host->commits;
    ASSERT_TRUE(pressBoxButton("btn_sell"));
    EXPECT_EQ(money(), before);
    // The model is checked beside the stored row, since a payment made only in memory would not
    // show in money().
    EXPECT_EQ(gameData->getMoney(), before);
    EXPECT_EQ(host->commits, commits);
    // The failed sale makes the list read the stores again, so the row that no longer stands for a
    // piece disappears.
    EXPECT_EQ(list->getItemCount(), 0);
}

// The purchase asks for the money again when Purchase is pressed, not only
// when the confirmation opened.
TEST_F(CrewEquipmentListTest, APurchaseChecksTheMoneyAgainWhenPressed)
{
    KVStatusCrewItemList* list = open(KVEquipmentLists::Kind::Weapons, 3, 0, 100, 9);
    ASSERT_NE(list, nullptr);
    // The money must still cover the price at this point, or no confirmation would open and there
    // would be no Purchase button to press.
    ASSERT_TRUE(pressRow(list, KVEquipmentLists::Kind::Weapons, 104));
    sql("UPDATE GameData SET money = 10;");
    gameData->setMoney(10);
    // Drops the 9 reported when the confirmation opened, so the refusal's 8 must be the only code
    // left.
    opener->codes.clear();
    ASSERT_TRUE(pressBoxButton("btn_purchase"));
    EXPECT_EQ(opener->codes, std::vector<int>{8});
    EXPECT_EQ(pieces("GameWeapon", 104), 0);
    EXPECT_EQ(money(), 10);
}

TEST_F(CrewEquipmentListTest, TheBuyListMarksWhatTheDealerLevelReaches)
{
    KVStatusCrewItemList* gear = open(KVEquipmentLists::Kind::Gear, 3, 0, 109, 2);
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->getTitle(), "Buy Gear");
    // An item above the dealer's level stays in the list and is only marked unavailable: level 3
    // is beyond the cap of 2, level 1 is within it.
    EXPECT_FALSE(gear->availableAt(rowOf(gear, 190)));  // level 3
    EXPECT_TRUE(gear->availableAt(rowOf(gear, 191)));   // level 1
    stock("GameWeapon", 100, 2);
    KVStatusCrewItemList* weapons = open(KVEquipmentLists::Kind::Weapons, 3, 0, 100, -1);
    const int sabre = rowOf(weapons, 100);
    ASSERT_GE(sabre, 0);
    // The buy list offers an item whether or not it is owned, and its count comes from the unworn
    // pieces, here the two just stocked.
    EXPECT_EQ(weapons->ownedCountAt(sabre), 2) << "the pieces already held";
    EXPECT_GE(rowOf(weapons, 105), rowOf(weapons, 104)) << "the off-hand blades come last";
}

// The weapon list's table yields touches to the list's close button and
// stands over the other pieces; the armour and gear lists' tables take
// touches first and stand just above the frame.
TEST_F(CrewEquipmentListTest, EachListPlacesItsTableAtItsOwnDepth)
{
    // A lower touch priority is served first, so a table at -1024 gets a touch before one at -512.
    const struct {
        KVEquipmentLists::Kind kind;
        int priority;
        int depth;
    } cases[] = {
        {KVEquipmentLists::Kind::Weapons, -512, 10},
        {KVEquipmentLists::Kind::Armor, -1024, 2},
        {KVEquipmentLists::Kind::Gear, -1024, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The stores are empty here, so this also shows that a list builds its table when it has
        // no rows.
        KVStatusCrewItemList* list = open(c.kind, KVEquipmentLists::kModeSell, 0, 0, -1);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->getTableView(), nullptr);
        EXPECT_EQ(list->getTableView()->getTouchPriority(), c.priority);
        EXPECT_EQ(list->getTableView()->getZOrder(), c.depth);
    }
}

// A dealer's lists (buying, selling) move the whole panel in by half of what
// the window holds beyond the 658-point table; the crew member's own list
// stands at the window's left edge.
TEST_F(CrewEquipmentListTest, ADealersListStandsInByHalfTheRoomBesideItsTable)
{
    for (int mode : {KVEquipmentLists::kModeBuy, KVEquipmentLists::kModeSell}) {
        SCOPED_TRACE(mode);
        KVStatusCrewItemList* list = open(KVEquipmentLists::Kind::Weapons, mode, 0, 0, -1);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->getTableView(), nullptr);
        const int width = static_cast<int>(list->getContentSize().width);
        // Whole-number arithmetic, as the list is expected to do it: a width of 1742 gives (1742 -
        // 658) / 2 + 26 = 568. An odd remainder loses its half, so computing this in floats would
        // be off by half a point for such widths.
        EXPECT_EQ(list->getTableView()->getPosition().x, static_cast<float>((width - 658) / 2 + 26));
        list->removeFromParentAndCleanup(true);
    }
}

// The lists as a 1280 x 720 window lays them out.
class CrewEquipmentListAtDesignSizeTest : public CrewEquipmentListTest {
protected:
    // Both sides are about 1.361 times those of a 1280 x 720 window, so the shape stays the same
    // while the layout works in larger units.
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
};

// Every text of a shown row, its name, level and price line among them, is
// written on the row's ground in each list: "$600 x 1" in the dealer's
// list and "Inventory ($600 x 1)" in the equip list end on the row, not
// across its right edge.
TEST_F(CrewEquipmentListAtDesignSizeTest, EachRowsTextsStandOnItsGround)
{
    stock("GameWeapon", 101, 1);
    stock("GameArmor", 20, 1);
    stock("GameGear", 103, 1);
    // An empty price means that only the placement of the texts is checked for that list, not a
    // particular line.
    const struct {
        const char* what;
        KVEquipmentLists::Kind kind;
        int mode;
        int shopKind;
        const char* price;  // a line one of the rows shows
    } cases[] = {
        {"dealer's weapons", KVEquipmentLists::Kind::Weapons, KVEquipmentLists::kModeBuy, 100, "$600 x 1"},
        {"weapons to equip", KVEquipmentLists::Kind::Weapons, 1, 0, "Inventory ($600 x 1)"},
        {"weapons to sell", KVEquipmentLists::Kind::Weapons, KVEquipmentLists::kModeSell, 0, "Inventory ($600 x 1)"},
        {"dealer's armour", KVEquipmentLists::Kind::Armor, KVEquipmentLists::kModeBuy, 100, ""},
        {"armour to equip", KVEquipmentLists::Kind::Armor, 1, 0, ""},
        {"gear to sell", KVEquipmentLists::Kind::Gear, KVEquipmentLists::kModeSell, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the equip lists, mode 1, act for a crew member; the dealer lists get 0.
        KVStatusCrewItemList* list = open(c.kind, c.mode, c.mode == 1 ? crewman : 0, c.shopKind, 5);
        ASSERT_NE(list, nullptr);
        tick(0.1f);
        std::vector<std::string> lines;
        int rows = 0;
        for (int i = 0; i < list->getItemCount(); ++i) {
            sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned>(i));
            if (cell == nullptr) {
                continue;  // scrolled out of the view
            }
            ++rows;
            // The row's ground is known by the frame it shows. Without it there is nothing to
            // measure the texts against, so the test stops there.
            sg::SGNode* ground =
                sgtest::findNode(cell, [](sg::SGNode* n) { return sgtest::showsFrame(n, "ui_table10_bg.png"); });
            ASSERT_NE(ground, nullptr) << "row " << i;
            // Used as a walk over the cell, not as a search: the callback returns false for every
            // node, so no label ends it early and its result is ignored.
            sgtest::findNode(cell, [&](sg::SGNode* n) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
                // Hidden and empty labels draw nothing, so they have no place on the row to check.
                if (label != nullptr && label->isVisible() && label->getString()[0] != '\0') {
                    lines.emplace_back(label->getString());
                    EXPECT_TRUE(sgtest::inksInside(label, ground)) << "row " << i;
                }
                return false;
            });
        }
        // Cells out of view are skipped, so without this check a list that drew no rows at all
        // would pass.
        EXPECT_GT(rows, 0);
        if (c.price[0] != '\0') {
            // The line must match in full, and any drawn row may supply it, since the texts of all
            // rows are gathered before the search.
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.price), lines.end()) << c.price;
        }
        list->removeFromParentAndCleanup(true);
    }
}

}  // namespace
