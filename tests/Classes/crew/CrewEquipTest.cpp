/*
 * Tests a crew member's equipment panel and the lists it opens: which rows and buttons appear,
 * what a press writes to the save and where a refusal is shown. A test first writes gear, stores
 * and traits with SQL, then calls openEquipment, which goes through the manifest to the member's
 * sheet and opens the panel. Buttons are pressed by their row and image, and the outcome is read
 * from the Character columns and from the store tables. Tests that go through several cases return
 * to the root scene after each case or forget the old sheet before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "crew/KVStatusCrewEquip.h"
#include "crew/KVStatusCrewItemLists.h"
#include "host/KVEquipmentLists.h"
#include "director/SGDirector.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "platform/SGKeyMap.h"
#include "extensions/SGScale9Sprite.h"
#include "support/SGInkInside.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"

namespace crewtest {
namespace {

// Adds the equipment lists to the crew screen fixture, with helpers that write a member's slots,
// open the panel, press its buttons and read the save. Members are named by their GameCharacter id
// throughout; the helpers find the Character row from it.
class CrewEquipTest : public CrewScreenTest {
protected:
    // The design a 1280x720 window gets: the panel's lower buttons stand where a player sees them.
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
    void SetUp() override
    {
        CrewScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The panel's change buttons open lists supplied by this registration, which is global and
        // is therefore undone in TearDown.
        crewlists::registerEquipmentLists();
        // Stores and traits start empty, so pieces() counts what a test put there or gave back,
        // and nobody has a fifth slot unless a test grants it.
        sql("DELETE FROM GameWeapon; DELETE FROM GameArmor; DELETE FROM GameGear; DELETE FROM GameCharacterTrait;");
    }
    void TearDown() override
    {
        KVEquipmentLists::setMaker(nullptr);
        CrewScreenTest::TearDown();
    }

    // The sheet of one member over the manifest, with its Equipment tab open.
    KVStatusCrewEquip* openEquipment(const std::string& name)
    {
        // The ship and its screens are loaded here, so tests write gear and traits to the save
        // before they call this function.
        loadShip();
        KVStatusCrewList* list = openManifest();
        if (list == nullptr) {
            return nullptr;
        }
        // The press goes to the card by its caption, so the member's place in the grid does not
        // matter.
        const std::vector<std::string> names = shownNames(list);
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                EXPECT_TRUE(pressCellCaption(list->getGridView(), names[i]));
                tick(0.5f);
                sheet = running<KVStatusCrewDetail>();
                break;
            }
        }
        // If no card bears the name, sheet keeps the value it had before the call. A test that
        // opens several sheets therefore sets it to null first; otherwise an old sheet could pass
        // this check.
        if (sheet == nullptr) {
            return nullptr;
        }
        // The tab is found by its image, and the panel appears among the sheet's children once the
        // press has taken effect.
        EXPECT_TRUE(pressIcon(sheet, "btn_filter_equip_normal.png"));
        tick(0.2f);
        for (unsigned i = 0; i < sheet->getChildren()->count(); ++i) {
            if (auto* panel = dynamic_cast<KVStatusCrewEquip*>(sheet->getChildren()->objectAtIndex(i))) {
                return panel;
            }
        }
        return nullptr;
    }
    // Sets both hands, the armour and the first two gear slots in one statement, so a slot passed
    // as 0 is emptied as well. The third gear slot, move3Id, is left alone.
    void setGear(int member, int armor, int weapon1, int weapon2, int move1, int move2)
    {
        sql("UPDATE Character SET armorId = " + std::to_string(armor) + ", weapon1Id = " + std::to_string(weapon1) +
            ", weapon2Id = " + std::to_string(weapon2) + ", move1Id = " + std::to_string(move1) +
            ", move2Id = " + std::to_string(move2) +
            " WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " + std::to_string(member) + ");");
    }
    // The name goes into the query as it stands, so it must be a column of Character, such as
    // "weapon1Id".
    int column(int member, const std::string& name)
    {
        return scalar("SELECT " + name +
                      " FROM Character WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " +
                      std::to_string(member) + ");");
    }
    // Counts rows that belong to nobody, that is, pieces in the stores. It counts rows and does
    // not add up itemQty, so a piece given back as one row counts as 1.
    int pieces(const char* table, int itemId)
    {
        return scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE gameCharacterId = 0 AND itemId = " +
                      std::to_string(itemId) + ";");
    }
    // The row's buttons: base image enabled or not, in order.
    static std::vector<bool> buttonStates(sg::SGNode* row)
    {
        // The result is empty when the row is missing, has no button menu or has no buttons. A
        // loop over the states would pass silently then, so tests also check the size where it
        // matters.
        std::vector<bool> states;
        auto* menu = row != nullptr ? dynamic_cast<sg::SGMenu*>(row->getChildByTag(KVStatusCrewEquip::kButtonMenuTag))
                                    : nullptr;
        for (unsigned i = 0; menu != nullptr && menu->getChildren() != nullptr && i < menu->getChildren()->count();
             ++i) {
            states.push_back(static_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(i))->isEnabled());
        }
        return states;
    }

    // A slot's button as a player knows it: by the row it stands on (1 the
    // weapon, 2 the off-hand, 3 the armour, 4 and 5 the gear) and its face.
    struct SlotButton {
        // The row is needed because the same image appears on several rows: the change buttons of
        // weapon, armour and second gear differ only in this number.
        int row;
        const char* icon;
    };
    static constexpr SlotButton kChangeWeapon{1, "btn_equip_normal.png"};
    static constexpr SlotButton kAutoWeapons{1, "btn_auto_normal.png"};
    static constexpr SlotButton kRemoveOffHand{2, "btn_equip_remove_normal.png"};
    static constexpr SlotButton kChangeArmor{3, "btn_equip_normal.png"};
    static constexpr SlotButton kAutoArmor{3, "btn_auto_normal.png"};
    static constexpr SlotButton kRemoveGear{4, "btn_equip_remove_normal.png"};
    static constexpr SlotButton kChangeSecondGear{5, "btn_equip_normal.png"};
    ::testing::AssertionResult press(KVStatusCrewEquip* panel, SlotButton button)
    {
        // The search is limited to the button's own row, which keeps equal images on other rows
        // out of it.
        return sgtest::pressIcon(panel->getRow(button.row), button.icon, pressWay());
    }
    // A list's row pressed where the list draws it.
    ::testing::AssertionResult pressListRow(KVStatusCrewItemList* list, int row)
    {
        return sgtest::pressRow(list->getTableView(), row, pressWay());
    }

    // The sheet last opened by openEquipment; its panel and its member are reached from here.
    KVStatusCrewDetail* sheet = nullptr;
};

// The fifth slot depends on two facts: the member has trait 71, and the member knows about it. A
// trait with characterKnows 0 has to look just like no trait at all.
TEST_F(CrewEquipTest, TheEquipmentTabShowsFourSlotsOrFiveForADeviceFreak)
{
    struct Case {
        const char* what;
        int knows;  // -1: no trait
        bool fifth;
    };
    const std::vector<Case> cases = {{"no trait", -1, false}, {"unknown trait", 0, false}, {"known trait", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the trait row of the case before, so each case sees only its own.
        sql("DELETE FROM GameCharacterTrait;");
        if (c.knows >= 0) {
            sql("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
                std::to_string(ids[1]) + ", 71, " + std::to_string(c.knows) + ", 0);");
        }
        sheet = nullptr;
        KVStatusCrewEquip* panel = openEquipment("Ada Kell");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(sheet->getPanelMode(), 2);
        EXPECT_EQ(panel->getHasDeviceFreak(), c.fifth);
        for (int row = 1; row <= 4; ++row) {
            EXPECT_NE(panel->getRow(row), nullptr) << row;
        }
        EXPECT_EQ(panel->getRow(5) != nullptr, c.fifth);
        // The height is halved as a whole number, as a height of 981 gives 490 and not 490.5; the
        // exact row positions below depend on it.
        const float half = static_cast<float>(static_cast<int>(panel->getContentSize().height) / 2);
        // A fifth row makes the others move up and closer together. With half at 490, rows 3 and 4
        // stand at 570 and 410 for four slots, but at 680 and 630 for five.
        EXPECT_FLOAT_EQ(panel->getRow(3)->getPosition().y, half + (c.fifth ? 190 : 80));
        EXPECT_FLOAT_EQ(panel->getRow(4)->getPosition().y, half + (c.fifth ? 140 : -80));
        // Leaves the sheet and the manifest, with two frames for the change of scene, so the next
        // case starts from the root.
        director->popToRootScene();
        frame();
        frame();
    }
}

// A Device Freak's first gear row hangs its Change Gear and Remove over the
// top of the second gear row: a player sees them and presses them there.
TEST_F(CrewEquipTest, ADeviceFreaksFirstGearButtonsArePressedOverTheSecondRow)
{
    const int ada = ids[1];
    sql("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
        std::to_string(ada) + ", 71, 1, 0);");
    // Gear 100 fills the first slot, so its Remove has something to give back; the second slot
    // stays empty.
    setGear(ada, 0, 0, 0, 100, 0);
    KVStatusCrewEquip* panel = openEquipment("Ada Kell");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getRow(5), nullptr);
    // This test supplies its own way of pressing, which advances the screens by a sixtieth of a
    // second per frame.
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressIcon(panel->getRow(4), "btn_equip_normal.png", way)) << "the first gear's Change Gear";
    tick(0.2f);
    ASSERT_NE(panel->getOpenList(), nullptr) << "the gear list opened";
    // An open list covers the panel's buttons, so it has to be closed before Remove can be
    // pressed.
    pressBack();
    tick(0.2f);
    ASSERT_EQ(panel->getOpenList(), nullptr);
    ASSERT_TRUE(sgtest::pressIcon(panel->getRow(4), "btn_equip_remove_normal.png", way)) << "the first gear's Remove";
    // Slot 1 of the gear is the column move1Id, and 0 there means that it is empty.
    EXPECT_EQ(column(ada, "move1Id"), 0);
    EXPECT_EQ(pieces("GameGear", 100), 1) << "the gear is back in the stores";
}

TEST_F(CrewEquipTest, ButtonsFollowTheSlotAndTheCrewMember)
{
    // Dax Orr, crew: a locker pistol and no off-hand, one piece of gear.
    const int dax = ids[4];
    setGear(dax, 0, 12, 0, 100, 0);
    KVStatusCrewEquip* panel = openEquipment("Dax Orr");
    ASSERT_NE(panel, nullptr);
    // The hand holds weapon 12, so there is a choice to reset and the automatic button stands
    // beside the change button.
    EXPECT_EQ(buttonStates(panel->getRow(1)), (std::vector<bool>{true, true})) << "change, auto";
    // The armour is 0 and already left to the automatic choice, so its row has no second button.
    EXPECT_EQ(buttonStates(panel->getRow(3)), (std::vector<bool>{true})) << "armour on the automatic choice";
    // An empty off-hand still has two buttons. The size is asserted before the second one is
    // looked at.
    const std::vector<bool> offHand = buttonStates(panel->getRow(2));
    ASSERT_EQ(offHand.size(), 2u);
    EXPECT_FALSE(offHand[1]) << "the placeholder's Remove is always off";
    // Captain level 5: one crew member may wear gear, and Dax already does.
    EXPECT_EQ(panel->gearAllowance(), 1);
    EXPECT_EQ(panel->gearAllowanceUsed(), 1);
    // With one place allowed and one used, Change is off although Dax himself is the wearer, while
    // Remove is on. Once he gives the gear up, the place is free and the slot is empty, so the two
    // states swap.
    EXPECT_EQ(buttonStates(panel->getRow(4)), (std::vector<bool>{false, true}));
    // Opening the screens may have played sounds; clearing them leaves just those of the press.
    clearPlayedEffects();
    ASSERT_TRUE(press(panel, kRemoveGear));
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(column(dax, "move1Id"), 0);
    EXPECT_EQ(pieces("GameGear", 100), 1) << "gear always comes back";
    EXPECT_EQ(buttonStates(panel->getRow(4)), (std::vector<bool>{true, false}));
}

TEST_F(CrewEquipTest, ALockedCharacterChangesNothing)
{
    // The value 7 in characterId is what makes the panel treat Ada as locked.
    sql("UPDATE Character SET characterId = 7 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " +
        std::to_string(ids[1]) + ");");
    // Armour, weapon and gear are all filled, so the disabled buttons on those rows come from the
    // lock and not from an empty slot.
    setGear(ids[1], 21, 100, 0, 100, 0);
    KVStatusCrewEquip* panel = openEquipment("Ada Kell");
    ASSERT_NE(panel, nullptr);
    for (int row = 1; row <= 4; ++row) {
        for (bool enabled : buttonStates(panel->getRow(row))) {
            EXPECT_FALSE(enabled) << "row " << row;
        }
    }
    // The loop above would also pass on rows without buttons. The size of 1 shows that the change
    // button is there and that the automatic one is left out, although the weapon and armour slots
    // are filled.
    EXPECT_EQ(buttonStates(panel->getRow(1)).size(), 1u) << "no auto button";
    EXPECT_EQ(buttonStates(panel->getRow(3)).size(), 1u);
}

// Giving up a slot: a bought piece returns as one row, locker issue leaves
// none; the automatic reset of the weapons clears both hands.
TEST_F(CrewEquipTest, RemovingAndResettingReturnsOnlyBoughtPieces)
{
    // One press and its expected effect: ids in returned must be in the stores once afterwards,
    // ids in vanished not at all.
    struct Case {
        const char* what;
        int weapon1, weapon2, armor;
        SlotButton button;  // the button pressed
        const char* table;
        std::vector<int> returned;
        std::vector<int> vanished;
    };
    // Weapons 102 and 105 and armour 21 are bought; weapons 12 and 15 and armour 10 are locker
    // issue. The third case mixes them: resetting 102 and 15 together brings back 102 alone.
    const std::vector<Case> cases = {
        {"bought off-hand removed", 102, 105, 0, kRemoveOffHand, "GameWeapon", {105}, {}},
        {"locker off-hand removed", 12, 15, 0, kRemoveOffHand, "GameWeapon", {}, {15}},
        {"both hands reset", 102, 15, 0, kAutoWeapons, "GameWeapon", {102}, {15}},
        {"bought armour reset", 0, 0, 21, kAutoArmor, "GameArmor", {21}, {}},
        {"locker armour reset", 0, 0, 10, kAutoArmor, "GameArmor", {}, {10}},
    };
    const int ada = ids[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A piece given back by an earlier case would still be counted, so the stores are emptied
        // for each one.
        sql("DELETE FROM GameWeapon; DELETE FROM GameArmor;");
        setGear(ada, c.armor, c.weapon1, c.weapon2, 0, 0);
        sheet = nullptr;
        KVStatusCrewEquip* panel = openEquipment("Ada Kell");
        ASSERT_NE(panel, nullptr);
        clearPlayedEffects();
        ASSERT_TRUE(press(panel, c.button));
        EXPECT_TRUE(playedEffects().empty()) << "removing and resetting make no sound";
        for (int item : c.returned) {
            EXPECT_EQ(pieces(c.table, item), 1) << item;
        }
        for (int item : c.vanished) {
            EXPECT_EQ(pieces(c.table, item), 0) << item;
        }
        // Holds in all five cases: the slot was either cleared by the press or was 0 from the
        // start.
        EXPECT_EQ(column(ada, "weapon2Id"), 0);
        EXPECT_EQ(column(ada, "armorId"), 0);
        // The weapon hand is emptied by the reset alone, so the removals are left out here. The
        // images are compared as pointers, which works because a case copies the constant with its
        // pointer; the row keeps the armour's automatic button apart.
        if (c.button.row == kAutoWeapons.row && c.button.icon == kAutoWeapons.icon) {
            EXPECT_EQ(column(ada, "weapon1Id"), 0);
        }
        EXPECT_EQ(sheet->getCharacter()->getWeapon2Id(), 0) << "the sheet reread the member";
        director->popToRootScene();
        frame();
        frame();
    }
}

// Escape undoes one layer at a time: first the list over the panel, then the panel itself.
TEST_F(CrewEquipTest, TheBackKeyClosesTheOpenListFirst)
{
    KVStatusCrewEquip* panel = openEquipment("Ada Kell");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(press(panel, kChangeWeapon));
    ASSERT_TRUE(panel->getListOpen());
    EXPECT_NE(dynamic_cast<KVStatusCrewWeaponList*>(panel->getOpenList()), nullptr);
    // The open list covers the panel's buttons: none of them takes a press.
    sgtest::DrawnControl covered;
    // The search has to come back empty while the list is open, even though the armour row is
    // still part of the panel.
    EXPECT_FALSE(sgtest::findDrawnIcon(panel->getRow(kChangeArmor.row), kChangeArmor.icon, &covered))
        << "Change Armor shows through the open list";
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_FALSE(panel->getListOpen());
    // The first Escape must have reached the list alone, so the panel still hangs on its sheet.
    EXPECT_EQ(panel->getParent(), sheet);
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    // The second Escape takes the sheet from mode 2, the equipment, back to mode 1; the sheet
    // itself stays open.
    EXPECT_EQ(sheet->getPanelMode(), 1);
}

// With no gear in the stores the gear list says so on its panel: the words
// are centred on the table and wrapped at their width, so that no letter
// runs past the panel's inner frame towards the window's edge.
TEST_F(CrewEquipTest, AnEmptyGearListSaysSoInsideItsPanel)
{
    // No gear is written first, because SetUp has already emptied the stores.
    KVStatusCrewEquip* panel = openEquipment("Ada Kell");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(panel->getRow(4), "btn_equip_normal.png", pressWay())) << "the gear's Change Gear";
    tick(0.2f);
    auto* list = dynamic_cast<KVStatusCrewGearList*>(panel->getOpenList());
    ASSERT_NE(list, nullptr);
    // Confirms that the list really is empty, the condition for the words looked up next.
    ASSERT_EQ(list->getItemCount(), 0);
    auto* words = dynamic_cast<sg::SGLabelBMFont*>(list->getChildByTag(KVStatusCrewItemList::kEmptyTag));
    ASSERT_NE(words, nullptr);
    // A backward search from position 0 can match only at the very start, so this checks how the
    // text begins and leaves its remainder open.
    EXPECT_EQ(std::string(words->getString()).rfind("We have no crew gear to equip.", 0), 0u) << words->getString();
    // The inner frame is recognised by its nine-slice image, and the words are then measured
    // against it.
    sg::SGNode* inner = sgtest::findNode(
        list, [](sg::SGNode* node) { return sgtest::showsNineSlice(node, "ui_table4_inner.png"); });
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(sgtest::inksInside(words, inner));
}

// A list equips on the sheet's own model: the sheet and the panel show the
// new weapon at once.
TEST_F(CrewEquipTest, AListEquipsTheSheetsMemberAndTheRowsFollow)
{
    const int ada = ids[1];
    // Both hands are full and the stores hold only 101, so the test shows what happens to the
    // off-hand when the main weapon changes.
    setGear(ada, 0, 102, 105, 0, 0);
    sql("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (101, 1, 0, 0);");
    KVStatusCrewEquip* panel = openEquipment("Ada Kell");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(press(panel, kChangeWeapon));
    auto* list = dynamic_cast<KVStatusCrewItemList*>(panel->getOpenList());
    ASSERT_NE(list, nullptr);
    // The pointers are compared: the list must work on the very model the sheet shows, since a
    // copy would leave the sheet with the old weapon.
    EXPECT_EQ(list->getCharacter(), sheet->getCharacter());
    ASSERT_EQ(list->itemIdAt(0), 101);
    ASSERT_TRUE(pressListRow(list, 0));
    EXPECT_FALSE(panel->getListOpen());
    EXPECT_EQ(list->getParent(), nullptr);
    // Before: 102 and 105 in the hands, 101 in the stores. After: 101 in the first hand and
    // nothing in the second, with 102 and 105 back in the stores as one row each.
    EXPECT_EQ(column(ada, "weapon1Id"), 101);
    EXPECT_EQ(column(ada, "weapon2Id"), 0);
    EXPECT_EQ(pieces("GameWeapon", 102), 1);
    EXPECT_EQ(pieces("GameWeapon", 105), 1);
    EXPECT_EQ(pieces("GameWeapon", 101), 0);
    EXPECT_EQ(sheet->getCharacter()->getWeapon1()->getId(), 101);
}

// A piece the member may not take is refused where each list tells it: the
// weapon list in the screen's notice box, the armour list in a box that ends
// at the list's left edge, the gear list in red floating text.
TEST_F(CrewEquipTest, EachListTellsARefusalInItsOwnPlace)
{
    // One refused piece: the SQL that puts it in the stores, the button whose list offers it, and
    // the text, font and frame of the refusal.
    struct Case {
        const char* name;
        const char* stores;
        SlotButton open;  // the button that opens the list
        const char* text;
        const char* font;
        bool framed;
    };
    // In the third case the stored gear is 110 and the worn gear is 1. The ids differ, so the
    // refusal rests on the kind of gear and not on the same item being chosen twice.
    const Case cases[] = {
        {"sniper rifle", "INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (13, 1, 0, 0);",
         kChangeWeapon, "Sniper Rifle requires Job with Rifle Skill",
         "fonts/kv2_font_body.fnt", true},
        {"heavy armour", "INSERT INTO GameArmor (itemId, itemQty, gameCharacterId, optionId) VALUES (2, 1, 0, 0);",
         kChangeArmor, "Heavy Armor requires combat Job training", "fonts/kv2_font_body.fnt",
         true},
        {"second gear of a kind", "INSERT INTO GameGear (itemId, itemQty, gameCharacterId, optionId) VALUES (110, 1, 0, 0);",
         kChangeSecondGear, "Cannot equip two Gear of the same type.",
         "fonts/font_body_red.fnt", false},
    };
    const float winWidth = sg::SGDirector::sharedDirector()->getWinSize().width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the stores emptied, the piece of this case is the sole entry, and row 0 of the list
        // is sure to be it.
        sql("DELETE FROM GameWeapon; DELETE FROM GameArmor; DELETE FROM GameGear;");
        sql(c.stores);
        // The engineer wears a targeting lens (gear of kind 1) in her first slot; a
        // known Device Freak trait gives her the second slot, whose button opens the gear list.
        setGear(ids[1], 0, 0, 0, 1, 0);
        sql("DELETE FROM GameCharacterTrait; INSERT INTO GameCharacterTrait (gameCharacterId, traitId, "
            "characterKnows, optionId) VALUES (" + std::to_string(ids[1]) + ", 71, 1, 0);");
        sheet = nullptr;
        KVStatusCrewEquip* panel = openEquipment("Ada Kell");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(press(panel, c.open));
        auto* list = dynamic_cast<KVStatusCrewItemList*>(panel->getOpenList());
        ASSERT_NE(list, nullptr);
        // A refused piece still takes the press, so this succeeds; the refusal shows in the list
        // that stays open and in the notice.
        ASSERT_TRUE(pressListRow(list, 0));
        EXPECT_TRUE(panel->getListOpen()) << "a refused piece leaves the list open";
        // The notice is a child of the list, so the positions checked below are in the list's own
        // coordinates.
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(list->getChildByTag(KVLayer::kNoticeTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::string(c.text));
        EXPECT_EQ(std::string(label->getFntFile()), c.font);
        sg::SGNode* frame = list->getChildByTag(KVLayer::kNoticeFrameTag);
        EXPECT_EQ(frame != nullptr, c.framed);
        const sg::SGPoint at = label->getPosition();
        // The row of the opening button decides which of the three places is expected.
        if (c.open.row == kChangeWeapon.row) {
            // Centred across the window: with a width of 1742 this is 871.
            EXPECT_FLOAT_EQ(at.x, winWidth / 2.0f);
            EXPECT_FLOAT_EQ(at.y, 154.0f);
        } else if (c.open.row == kChangeArmor.row) {
            // The frame was compared above with an EXPECT, which does not stop the test, so it is
            // asserted again before its size is read.
            ASSERT_NE(frame, nullptr);
            // The label stands in the middle of its box, so half the width is added to reach the
            // right edge. A box 300 wide has to be centred at -150 to end at 0.
            EXPECT_FLOAT_EQ(at.x + frame->getContentSize().width / 2.0f, 0.0f) << "the box ends at the list's edge";
            EXPECT_FLOAT_EQ(at.y, 154.0f);
        } else {
            // The gear refusal has no box, so the text alone is checked, at a fixed point.
            EXPECT_FLOAT_EQ(at.x, 500.0f);
            EXPECT_FLOAT_EQ(at.y, 100.0f);
        }
        // In the weapon and armour cases, the slot must still hold the 0 that setGear wrote before
        // the list was opened.
        EXPECT_EQ(column(ids[1], c.open.row == kChangeArmor.row ? "armorId" : "weapon1Id"), 0);
    }
}

}  // namespace
}  // namespace crewtest
