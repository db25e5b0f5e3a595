/*
 * Drives the order phase of a ship fight through its drawn buttons, grid cells and keys, then
 * reads the outcome back from labels, sprites and model objects. The tests share one fixture; its
 * openFight has to succeed first, because the helpers that add weapons and craft work on the
 * player ship it stores. The usual path is to fill the ship's or the screen's lists, press a tab
 * so that the grid shows them, and touch a cell by its item number. Table-driven tests run their
 * rows against a single fight, so each row starts by clearing the lists and some end by undoing
 * what was changed.
 */
#include "ShipFightFixture.h"

#include "Classes/hud/RecordingBarkBox.h"
#include "support/SGDrawOrder.h"
#include "support/SGPressDrawn.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGOwnRows.h"

namespace {

// The captain's order phase on a fixture fight: the cells of the three tabs,
// the orders a touch gives or takes back, the flight plans, the boxes, End
// Turn and the log, driven through the screen as a player drives it.
class OrdersPanelTest : public ShipFightTest {
protected:
    // Tag under which the tests find the flight plans' modal in the interface layer. A null lookup
    // is how they tell that no modal is open.
    static constexpr int kOverlay = 5011;
    // Tag of the node that catches the next click beside an open box. It appears with the flight
    // plans, with a pinned cell box and with the log, so tests look it up to check that closing
    // also cleared it away.
    static constexpr int kBlocker = 5012;

    // Opens a fight at the given range with two pilots aboard and an otherwise bare player ship.
    // It returns null when the fight does not open, and then the player pointer stays unset as
    // well, so a test has to assert the result before it calls addWeapon or addCraft.
    KVCombatShip* openFight(int range)
    {
        pilotId = addMember(playerShipId, 2, "Pilot Ren", 80);
        plainPilotId = addMember(playerShipId, 2, "Pilot Oda", 80);
        // Ren flies Bombers and Interdictors; Oda has no flight plan at all.
        for (int plan : {4303, 4302}) {
            // The talent row is keyed by the character's database _id, while addMember hands back
            // the gameCharacterId, so the SELECT translates one into the other. If no character
            // matches, the statement inserts nothing and the pilot simply has no plan.
            sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, ext1, ext2, ext3) "
                "SELECT _id, " + std::to_string(plan) + ", 1, 0, 0, 0, 0 FROM GameCharacter WHERE gameCharacterId = " +
                std::to_string(pilotId) + ";");
        }
        KVCombatShip* combat = open(0, range, -3, 17);
        if (combat != nullptr) {
            player = combat->getPlayerShipSprite();
            // One working bay lets launches go through unless a test takes it away. Emptying both
            // lists makes item numbers depend on what the test adds itself, not on what the
            // fixture's ship carries.
            player->setLaunchBayCount(1);
            player->getWeapons()->removeAllObjects();
            player->getSmallCrafts()->removeAllObjects();
        }
        return combat;
    }

    // Adds a weapon to the player's ship and returns it, so that a test can change or compare it
    // later. The arguments after the type are its best range band, its damage, the reactor points
    // a shot costs and its base chance to hit craft. The grid does not show it until a tab press
    // or a reload.
    KVEShipWeaponModel* addWeapon(int type, int range, int damage, int ap = 1, int toHitCraft = 0)
    {
        KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
        // The counter is raised before use, so the first id is 9001. Ids have to differ because
        // last turn's firing orders name weapons by id alone.
        weapon->setId(++nextId);
        weapon->setWeaponType(type);
        weapon->setRange(range);
        weapon->setComponentDamage(damage);
        weapon->setAp(ap);
        weapon->setBaseToHitCraft(toHitCraft);
        weapon->setPngPath("weapons/laser");
        player->getWeapons()->addObject(weapon);
        return weapon;
    }

    // Adds a talent to the screen's own list of order items, not to the ship as weapons and craft
    // are. The bounds low and high are the range bands it works in, both included; ready is the
    // count the cell shows, so 2 appears as "x2".
    KVETalentModel* addTalent(KVCombatShip* combat, const std::string& target, int low, int high, int ready = 1)
    {
        KVETalentModel* talent = KVETalentModel::create();
        talent->setTalentType(4300);
        talent->setTargetType(target);
        talent->setUseMinPos(low);
        talent->setUseMaxPos(high);
        talent->setActionType(-2);
        talent->setCombatValue1(ready);
        talent->setCombatValue3(1);
        talent->setTalentName("Wing Cover");
        // The screen may hold no list yet when a test adds its first talent, so one is created on
        // demand. An existing list is kept, which lets two calls put two talents side by side.
        if (combat->getOrderItems() == nullptr) {
            combat->setOrderItems(sg::SGArray::create());
        }
        combat->getOrderItems()->addObject(talent);
        return talent;
    }

    // Adds a docked craft to the player's ship. A pilot of 0 means that nobody is assigned, which
    // the refusal and badge tests rely on. Launch state and damage are left for the caller to set
    // on the returned model.
    KVEGameSmallCraftModel* addCraft(int type, int pilot)
    {
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setId(++nextId);
        craft->setCraftTypeId(type);
        craft->setGameCharacterId(pilot);
        craft->setMaxHull(10);
        craft->setPngPath("craft_bomber");
        player->getSmallCrafts()->addObject(craft);
        return craft;
    }

    // An enemy craft in flight on a side of the battle.
    KVCombatCraftSprite* addMarker(KVCombatShip* combat, int type, int side, bool enemy = true)
    {
        // The craft model carries type and side, and the marker sprite wraps it. Passing false for
        // enemy files the marker with the player's craft instead, which the target picking test
        // uses for its last part.
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        craft->setCraftTypeId(type);
        craft->setCraftSide(side);
        KVCombatCraftSprite* marker = KVCombatCraftSprite::create();
        marker->setCraftModel(craft);
        (enemy ? combat->getEnemyCraft() : combat->getPlayerCraft())->addObject(marker);
        return marker;
    }

    // Finds the node of an item in the order grid. Rows are the table's cells and columns are
    // tagged children of a row: with 4 columns, item 6 is in row 6 / 4 = 1 at column 6 % 4 = 2.
    // The result is null when the table has no cell for that row.
    sg::SGNode* cellNode(KVCombatShip* combat, int item)
    {
        KVEGridView* grid = combat->getOrderGrid();
        const int columns = grid->getColumns();
        sg::extension::SGTableViewCell* row = grid->cellAtIndex(static_cast<unsigned>(item / columns));
        return row != nullptr ? row->getChildByTag(KVEGridView::kColumnTag + item % columns) : nullptr;
    }

    // Clicks an item's cell; kind 0 is the ordinary click and 1 the right-click. The fatal
    // assertion needs a void function and leaves only this helper, so the calling test carries on
    // after a missing cell and fails again at its own checks.
    void touch(KVCombatShip* combat, int item, int kind = 0)
    {
        sg::SGNode* cell = cellNode(combat, item);
        ASSERT_NE(cell, nullptr) << "item " << item << " is on screen";
        clickNode(cell, kind);
    }

    // Returns the title and the line of the message on screen as a pair, so one comparison covers
    // both. A label that is absent reads "(none)", which turns a missing message into a readable
    // mismatch and not a null access.
    std::pair<std::string, std::string> toast(KVCombatShip* combat)
    {
        auto text = [&](int tag) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(findByTag(combat, tag));
            return label != nullptr ? std::string(label->getString()) : std::string("(none)");
        };
        return {text(KVCombatShip::kToastTitleTag), text(KVCombatShip::kToastLineTag)};
    }

    // The frame a shown sprite draws, by its texture rectangle.
    static std::string frameOf(sg::SGNode* node, std::initializer_list<const char*> candidates)
    {
        // Anything that is not a shown sprite counts as hidden: a null node, a node of another
        // class or an invisible sprite. Callers can therefore pass the result of a child lookup
        // without checking it first.
        auto* sprite = dynamic_cast<sg::SGSprite*>(node);
        if (sprite == nullptr || !sprite->isVisible()) {
            return "hidden";
        }
        for (const char* name : candidates) {
            // The name is recovered by comparing the texture and the rectangle with the cached
            // frames. Both are needed, since frames packed into one texture differ only in their
            // rectangle, and equal rectangles can occur in different textures.
            sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
            if (frame != nullptr && frame->getTexture() == sprite->getTexture() &&
                frame->getRect().equals(sprite->getTextureRect())) {
                return name;
            }
        }
        return "other";
    }

    // Names the state badge of a cell, or "hidden" when the item has nothing to report. A new
    // badge picture has to be added to this list, otherwise it comes back as "other".
    static std::string badgeOf(sg::SGNode* cell)
    {
        return frameOf(cell->getChildByTag(101), {"shipcombat_outofrange.png", "shipcombat_damaged.png",
                                                  "shipcombat_nopilot.png", "shipcombat_launching.png",
                                                  "shipcombat_inflight.png"});
    }

    // The pips from band 1 to band 5: r(ed), o(range), b(lue), g(rey), - hidden.
    static std::string pipsOf(sg::SGNode* cell)
    {
        std::string pips;
        for (int band = 1; band <= 5; ++band) {
            // The pips carry the tags 902 to 906 for bands 1 to 5, so band 3 is child 904.
            const std::string frame =
                frameOf(cell->getChildByTag(901 + band),
                        {"ui_combat_rangefinder_ship_red.png", "ui_combat_rangefinder_ship_orange.png",
                         "ui_combat_rangefinder_ship_blue.png", "ui_combat_rangefinder_ship_gray.png"});
            // The letter is the first one after "ship_" in the frame's name, so the blue picture
            // gives b. Appending one character per band keeps the position in the string equal to
            // the band minus one.
            pips += frame == "hidden" ? '-' : frame[frame.find("ship_") + 5];
        }
        return pips;
    }

    // Set by openFight and not owned here; the fight keeps the ship. It is null until then, which
    // is why lambdas that use it may be built earlier but must run later.
    KVMapShipSprite* player = nullptr;
    int pilotId = 0;
    int plainPilotId = 0;
    // Shared by weapons and craft, so no two models made by these helpers within a test have the
    // same id.
    int nextId = 9000;
};

// Checks what a single cell shows for one item at a time: state badge, range pips, damage overlay,
// check mark, splash mark and count. The last part leaves the table and checks the order in which
// the weapons tab sorts its items.
TEST_F(OrdersPanelTest, EveryCellShowsItsItemsRangeDamageAndState)
{
    // One row of the table: setUp adds the item, tab says where to look (1 weapons, 2 talents, 3
    // fighters), and the rest is what its cell has to show. A count of a single blank is the
    // expected text for items that have no number.
    struct Case {
        const char* name;
        int tab;
        std::function<void(KVCombatShip*)> setUp;
        std::string badge;
        std::string pips;
        bool overlay;
        bool check;
        bool splash;
        std::string count;
    };
    // The fight is at range 3. A weapon's own band is red and its neighbours orange, so range 3
    // reads "gorog" and range 4 reads "ggoro"; the latter still reaches band 3 and gets no badge.
    // Range 5 reads "gggor", whose band 3 is grey, and is out of range. Talents colour their bands
    // blue when usable and red when not. Where two badges could apply, the table fixes which one
    // wins, as with damage over range.
    const Case cases[] = {
        {"a weapon at its best band", 1, [this](KVCombatShip*) { addWeapon(2, 3, 0); }, "hidden", "gorog", false,
         false, false, " "},
        {"a weapon one band short", 1, [this](KVCombatShip*) { addWeapon(2, 2, 0); }, "hidden", "orogg", false, false,
         false, " "},
        {"a weapon one band beyond", 1, [this](KVCombatShip*) { addWeapon(2, 4, 0); }, "hidden", "ggoro", false, false,
         false, " "},
        {"a weapon out of range", 1, [this](KVCombatShip*) { addWeapon(2, 5, 0); }, "shipcombat_outofrange.png",
         "gggor", false, false, false, " "},
        {"a weapon damaged at 60, out of range too", 1, [this](KVCombatShip*) { addWeapon(2, 5, 60); },
         "shipcombat_damaged.png", "gggor", true, false, false, " "},
        {"an ordered weapon", 1, [this](KVCombatShip*) { addWeapon(2, 3, 10)->setOrdered(true); }, "hidden", "gorog",
         true, true, false, " "},
        {"an autocannon out of range while enemy craft close in", 1,
         [this](KVCombatShip* c) {
             // Side -1 stands for enemy craft that have closed in. They give the autocannon
             // something to shoot at, so the out-of-range badge disappears although the pips still
             // show that the ship itself is beyond reach.
             addWeapon(1, 5, 0);
             addMarker(c, 1, -1);
         },
         "hidden", "gggor", false, false, true, " "},
        {"an autocannon out of range, enemy craft far", 1,
         [this](KVCombatShip* c) {
             // The same weapon with the enemy craft on side 1 keeps its badge. Together with the
             // row above this shows that the side of the craft matters, not their mere presence.
             addWeapon(1, 5, 0);
             addMarker(c, 1, 1);
         },
         "shipcombat_outofrange.png", "gggor", false, false, true, " "},
        {"a talent for our ship, in range", 2, [this](KVCombatShip* c) { addTalent(c, "SELF_SHIP", 2, 4); }, "hidden",
         "gbbbg", false, false, false, "x1"},
        {"a talent against craft, out of range", 2,
         [this](KVCombatShip* c) { addTalent(c, "ENEMY_CRAFT", 4, 5, 2); }, "shipcombat_outofrange.png", "gggrr",
         false, false, false, "x2"},
        {"a craft without a pilot, ordered anyway", 3,
         [this](KVCombatShip*) { addCraft(1, 0)->setLaunchOrdered(1); }, "shipcombat_nopilot.png", "bbbbb", false,
         true, false, " "},
        {"a craft launching", 3, [this](KVCombatShip*) { addCraft(2, pilotId)->setLaunchOrdered(1); },
         "shipcombat_launching.png", "bbbbb", false, true, false, " "},
        {"a craft in flight, damaged", 3,
         [this](KVCombatShip*) {
             // A launched craft wears the in-flight badge and no check mark, since the mark
             // belongs to a launch ordered this turn. The 5 points of damage are there to bring up
             // the overlay.
             KVEGameSmallCraftModel* craft = addCraft(2, pilotId);
             craft->setCraftLaunched(1);
             craft->setCraftDamage(5);
         },
         "shipcombat_inflight.png", "bbbbb", true, false, false, " "},
    };
    // The table above was built while the player pointer was still null. That works because the
    // lambdas hold the fixture and read the pointer when they are called, which happens after this
    // line.
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from empty lists so that its item is number 0. Enemy craft go too, since
        // one left from an earlier autocannon row would change the badge of the next.
        player->getWeapons()->removeAllObjects();
        player->getSmallCrafts()->removeAllObjects();
        combat->setOrderItems(sg::SGArray::create());
        combat->getEnemyCraft()->removeAllObjects();
        c.setUp(combat);
        // The tab is pressed after setUp, so that the grid is filled from the lists the row has
        // just prepared. Looking up the cell before the press could find the previous row's item.
        if (c.tab == 1) {
            ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
        } else if (c.tab == 2) {
            ASSERT_TRUE(sgtest::pressMatching(combat, "Choose Talent", tab("btn_combat_talents"), pressWay()));
        } else {
            ASSERT_TRUE(sgtest::pressMatching(combat, "Fighters", tab("btn_combat_fighters"), pressWay()));
        }
        sg::SGNode* cell = cellNode(combat, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(badgeOf(cell), c.badge);
        EXPECT_EQ(pipsOf(cell), c.pips);
        EXPECT_EQ(cell->getChildByTag(1103)->isVisible(), c.overlay) << "damage overlay";
        EXPECT_EQ(cell->getChildByTag(1100)->isVisible(), c.check) << "check mark";
        EXPECT_EQ(cell->getChildByTag(1102)->isVisible(), c.splash) << "splash mark";
        auto* count = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(301));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(std::string(count->getString()), c.count);
        // The x2 row is the talent out of its range. Its count stays readable but is drawn at
        // about half opacity, 128 of 255.
        if (c.count == "x2") {
            EXPECT_EQ(count->getOpacity(), 128) << "an unusable talent's count is dimmed";
        }
    }
    // A weapon damaged at 60 still sorts among the working ones; at 61 it
    // goes behind them.
    player->getWeapons()->removeAllObjects();
    // The three are added in the reverse of a sensible order, so the expected result cannot come
    // from insertion order. The weapon at 61 has the perfect band for range 3 and still ends up
    // behind the one at 60, which is two bands off: past that limit, damage outweighs range.
    KVEShipWeaponModel* sixty = addWeapon(2, 5, 60);
    KVEShipWeaponModel* broken = addWeapon(2, 3, 61);
    KVEShipWeaponModel* best = addWeapon(2, 3, 0);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    EXPECT_EQ(player->getWeapons()->objectAtIndex(0), best);
    EXPECT_EQ(player->getWeapons()->objectAtIndex(1), sixty);
    EXPECT_EQ(player->getWeapons()->objectAtIndex(2), broken);
}

// Follows the row counter and the grid's scroll offset while the two pager buttons are clicked,
// first with no rows, then with three, and finally in the tabs that treat the pager differently.
// Button 0 goes back and button 1 goes forward.
TEST_F(OrdersPanelTest, ThePagerMovesARowAtATimeWithinTheRows)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    auto pager = [&](int index) {
        sg::SGArray* buttons = combat->getPagerMenu()->getChildren();
        return static_cast<sg::SGNode*>(buttons->objectAtIndex(static_cast<unsigned>(index)));
    };
    auto counter = [&]() { return std::string(combat->getPageLabel()->getString()); };
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    EXPECT_EQ(counter(), "1/0") << "no weapons, no rows";
    // With no rows the two ends of the range cross: going forward stops at the row count, which is
    // 0, and going back stops at 1.
    clickNode(pager(1));
    EXPECT_EQ(counter(), "0/0");
    clickNode(pager(0));
    EXPECT_EQ(counter(), "1/0");

    const int columns = combat->getOrderGrid()->getColumns();
    // Two full rows and one weapon more need a third row whatever the number of columns, so the
    // expected total of 3 does not depend on the grid's width.
    for (int i = 0; i < 2 * columns + 1; ++i) {
        addWeapon(2, 3, 0);
    }
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    EXPECT_EQ(counter(), "1/3");
    // The offset is remembered at the first row, because the counter alone would not show whether
    // the grid moved. A refused step back has to leave it exactly here, and paging forward has to
    // raise it.
    const float top = combat->getOrderGrid()->getContentOffset().y;
    clickNode(pager(0));
    EXPECT_EQ(counter(), "1/3") << "the first row is the limit";
    EXPECT_FLOAT_EQ(combat->getOrderGrid()->getContentOffset().y, top);
    // The third click is one too many: the counter goes 2, 3 and then stays at 3. The step back
    // afterwards leads to 2, which shows that the refused click was not counted.
    for (const char* expected : {"2/3", "3/3", "3/3"}) {
        clickNode(pager(1));
        EXPECT_EQ(counter(), expected);
    }
    EXPECT_GT(combat->getOrderGrid()->getContentOffset().y, top) << "the grid scrolled on";
    clickNode(pager(0));
    EXPECT_EQ(counter(), "2/3");

    // The page is left at 2 of 3 on purpose. The fighters tab hides the counter, and a pager click
    // there must not change the stored page, while opening the talents tab starts again at row 1.
    addCraft(2, pilotId);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fighters", tab("btn_combat_fighters"), pressWay()));
    EXPECT_FALSE(combat->getPageLabel()->isVisible());
    clickNode(pager(1));
    EXPECT_EQ(combat->getGridPage(), 2) << "the pager rests in the fighters tab";
    ASSERT_TRUE(sgtest::pressMatching(combat, "Choose Talent", tab("btn_combat_talents"), pressWay()));
    EXPECT_TRUE(combat->getPageLabel()->isVisible());
    EXPECT_EQ(counter(), "1/0");
}

// An officers' box whose next advice is about the given tab.
class AdvisingBox : public hudtest::RecordingBarkBox {
public:
    static int nextTab;
    // Stands in for the officers' choice of advice: it opens the tab through the callback it is
    // handed and returns the same number. The value is static, so a test can set it without going
    // through the box, and it keeps its last value until it is set again.
    int showCombatAdvice(const std::function<void(int)>& selectTab) override
    {
        ++asked;
        selectTab(nextTab);
        return nextTab;
    }
    // Counts the consultations, so a test can tell that a click reached the box even when the
    // advice changes nothing on screen.
    int asked = 0;
};
int AdvisingBox::nextTab = 0;

// Clicks the officers' consult button with advice for different tabs and checks which tab is open
// afterwards, along with the page counter, which is hidden for the fighters.
TEST_F(OrdersPanelTest, ConsultingTheOfficersOpensTheTabOfTheirAdvice)
{
    AdvisingBox* box = nullptr;
    // The maker replaces the box the fight would build and notes the new one in a local variable.
    // The box is autoreleased, so the pointer kept here does not own it and is good only while the
    // fight holds the box.
    KVHudBarkBox::setMaker([&box](int, KVRegionMap*) -> sg::SGNode* {
        box = new AdvisingBox();
        box->init();
        box->autorelease();
        return box;
    });
    KVCombatShip* combat = openFight(3);
    // The maker is taken out as soon as the fight is open, before the first assertion can leave
    // the test. It captures a local variable by reference and must not be called once this
    // function has returned.
    KVHudBarkBox::setMaker(nullptr);
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(box, nullptr);
    auto* officers = dynamic_cast<sg::SGMenu*>(combat->getUiLayer()->getChildByTag(KVCombatShip::kOfficersMenuTag));
    ASSERT_NE(officers, nullptr);
    auto* consult = static_cast<sg::SGNode*>(officers->getChildren()->objectAtIndex(0));
    // The order of the pairs matters. Advice 0 comes straight after 2, so the expected tab is
    // still 2, and the last pair then moves to 1, which shows that the buttons go on working after
    // advice without a tab.
    for (auto [tab, shown] : {std::pair{3, 3}, std::pair{2, 2}, std::pair{0, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(tab);
        AdvisingBox::nextTab = tab;
        clickNode(consult);
        EXPECT_EQ(combat->getSelectedGridMode(), shown) << "advice on no tab leaves the tab";
        EXPECT_EQ(combat->getPageLabel()->isVisible(), shown != 3);
    }
    EXPECT_EQ(box->asked, 4);
}

// Gives one order per row that the rules forbid and checks the message together with everything an
// accepted order would have changed: points, weapon orders, the turn's talent, the flight plans
// and the chosen cells. All rows share one fight, so the end of the loop has to undo what a row
// altered.
TEST_F(OrdersPanelTest, EveryRefusedOrderSaysWhyAndChangesNothing)
{
    // First of eight dictionary keys for extra crew members. The loop removes the same eight keys
    // after each row, whether or not the row added them.
    constexpr int kExtraCrew = 50000;
    // Set by the one row that needs a damaged room, so that the loop can take the room out again.
    // The row's lambda captures it by reference and runs while this variable is alive.
    KVEShipDeckCompartmentModel* extraRoom = nullptr;
    struct Case {
        const char* name;
        int tab;
        int range;
        std::function<void(KVCombatShip*)> setUp;
        std::string title;
        std::string text;
    };
    // Builds a talent that is usable in bands 1 to 5 and then lets the row spoil one thing. As the
    // range cannot be the cause unless the row narrows it, the message that appears belongs to the
    // property that was changed.
    auto talent = [this](KVCombatShip* c, const std::function<void(KVETalentModel*)>& change) {
        change(addTalent(c, "SELF_SHIP", 1, 5));
    };
    auto fullCrew = [this]() {
        for (int i = 0; i < 8; ++i) {
            player->getCrew()->setObject(KVEGameCharacterModel::create(), kExtraCrew + i);
        }
    };
    // The limits in the texts come from the weapon's band, one step each way and not below 1: band
    // 3 gives 2 to 4, band 1 gives 1 to 2. Damage of 59 in the second row is just short of the 60
    // that stops the first, so there the range is what refuses the order.
    const Case cases[] = {
        {"a weapon damaged at 60", 1, 3, [this](KVCombatShip*) { addWeapon(2, 3, 60); }, "WEAPON DAMAGED",
         "Weapon is too badly damaged to fire"},
        {"a weapon out of range", 1, 5, [this](KVCombatShip*) { addWeapon(2, 3, 59); }, "INVALID RANGE",
         "Can only be fired between Range 2 and 4"},
        {"a short-ranged weapon out of range", 1, 4, [this](KVCombatShip*) { addWeapon(2, 1, 0); }, "INVALID RANGE",
         "Can only be fired between Range 1 and 2"},
        {"a weapon beyond the points", 1, 3, [this](KVCombatShip*) { addWeapon(2, 3, 0, 99); },
         "NOT ENOUGH REACTOR POINTS", "Requires 99 RP"},
        {"a talent out of range", 2, 2,
         [&](KVCombatShip* c) { talent(c, [](KVETalentModel* t) { t->setUseMinPos(3); }); }, "INVALID RANGE",
         "This Talent cannot be used at this range from the enemy ship."},
        {"a xeno talent against people", 2, 3,
         [&](KVCombatShip* c) { talent(c, [](KVETalentModel* t) { t->setResultType(26); }); }, "Xeno Only",
         "This Talent can only be used against xeno ships."},
        {"twitch surge without advancing", 2, 3,
         [&](KVCombatShip* c) { talent(c, [](KVETalentModel* t) { t->setTalentType(44); }); }, "MUST ADVANCE",
         "Twitch Surge can only be used when your ship is advancing."},
        {"boarding with a small crew", 2, 1,
         [&](KVCombatShip* c) { talent(c, [](KVETalentModel* t) { t->setTalentType(318); }); }, "Too Few Crew",
         "You must have at least 8 surviving crew to launch a boarding assault."},
        {"blood game at range 4 outside a mission", 2, 4,
         [&](KVCombatShip* c) {
             // Eight more members lift the crew over the minimum that the row above runs into.
             // Without them a refusal here could come from the size of the crew and not from the
             // fight being outside a mission.
             fullCrew();
             talent(c, [](KVETalentModel* t) { t->setTalentType(92); });
         },
         "Mission Combats Only", "Blood Game Talent can only be used at Range 4 or 5 during Mission combats."},
        {"against craft before any launched", 2, 3,
         [&](KVCombatShip* c) { talent(c, [](KVETalentModel* t) { t->setTargetType("ENEMY_CRAFT"); }); },
         "No Enemy Craft", "This Talent can only be used after enemy craft launch."},
        {"for our craft before any launched", 2, 3,
         [&](KVCombatShip* c) { talent(c, [](KVETalentModel* t) { t->setTargetType("FRIEND_CRAFT"); }); },
         "No Launched Craft", "This Talent can only be used when we have launched craft."},
        {"a pilot's talent while docked", 2, 3,
         [&](KVCombatShip* c) {
             talent(c, [](KVETalentModel* t) {
                 // The talent is tied to a craft type, and the value that addTalent sets to 1 is
                 // put to 0, so it depends on its pilot being in a launched craft. No craft exists
                 // in this row at all.
                 t->setReqCraftType(2);
                 t->setCombatValue3(0);
             });
         },
         "Only In Flight", "This Talent can only be used when the pilot is in a launched craft."},
        {"a doctor without patients", 2, 3,
         [&](KVCombatShip* c) {
             // The whole crew is brought to full health, so the doctor finds no patient. This is
             // not undone afterwards; the later rows do not depend on injured crew.
             SGDICT_FOREACH(player->getCrew(), element)
             {
                 auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
                 member->setHealth(member->getMaxHealth());
             }
             talent(c, [](KVETalentModel* t) {
                 t->setHealsType("HEALS_HP");
                 t->setSkillType("SKILLS_DOCTOR");
             });
         },
         "NO INJURED CREW", "No crew are in need of medical assistance"},
        {"an engine repair with only a weapon hurt", 2, 3,
         [&](KVCombatShip* c) {
             // A damaged room is added although the engine is sound, so the refusal must look at
             // the kind of component and not just at whether something is broken. The loop removes
             // the room, and the next two rows rely on that when they expect nothing to be hurt.
             extraRoom = KVEShipDeckCompartmentModel::create();
             extraRoom->setComponentType(4);
             extraRoom->setComponentDamage(30);
             player->getCompartments()->addObject(extraRoom);
             talent(c, [](KVETalentModel* t) {
                 t->setHealsType("HEALS_HP");
                 t->setSkillType("SKILLS_REPAIR");
                 t->setResultType(20);
             });
         },
         "ENGINE UNDAMAGED", "The ship's engine is in perfect condition"},
        {"a weapon repair with nothing hurt", 2, 3,
         [&](KVCombatShip* c) {
             talent(c, [](KVETalentModel* t) {
                 t->setHealsType("HEALS_HP");
                 t->setSkillType("SKILLS_REPAIR");
                 t->setResultType(21);
             });
         },
         "NO DAMAGED WEAPONS", "No ship weapons are in need of repair"},
        {"a repair with nothing hurt", 2, 3,
         [&](KVCombatShip* c) {
             talent(c, [](KVETalentModel* t) {
                 t->setHealsType("HEALS_HP");
                 t->setSkillType("SKILLS_REPAIR");
                 t->setResultType(22);
             });
         },
         "NO DAMAGED COMPONENTS", "No ship components are in need of repair"},
        {"a craft in flight", 3, 3, [this](KVCombatShip*) { addCraft(2, pilotId)->setCraftLaunched(1); },
         "ALREADY IN FLIGHT", "This craft has already launched with a flight plan."},
        {"no working bay", 3, 3,
         [this](KVCombatShip*) {
             // Overrides the single bay that the loop has just set; the next row gets it back.
             player->setLaunchBayCount(0);
             addCraft(2, pilotId);
         },
         "NO LAUNCH BAY", "Our ship has no operational Launch Bay and therefore cannot launch craft."},
        {"no pilot", 3, 3, [this](KVCombatShip*) { addCraft(1, 0); }, "NO PILOT",
         "This Interdictor lacks an assigned pilot."},
        {"a debuff holds the craft", 3, 3,
         [this](KVCombatShip*) {
             // This is state on the ship that outlives the row, so the end of the loop sets it to
             // 0 again. Otherwise the launches in the next rows would meet this refusal first.
             player->getEffectTotals()->setTargetRule(10);
             addCraft(2, pilotId);
         },
         "CANNOT LAUNCH", "A Debuff on your ship is preventing the launch of any craft."},
        {"four craft out", 3, 3,
         [this](KVCombatShip*) {
             // The docked craft is added first and is the one touched as item 0. The four after it
             // are in flight and use up the limit, so the fifth is refused although bay, pilot and
             // points are in order.
             addCraft(2, pilotId);
             for (int i = 0; i < 4; ++i) {
                 addCraft(2, pilotId)->setCraftLaunched(1);
             }
         },
         "MAXIMUM FIGHTERS LAUNCHED", "Only four fighters can be launched by each carrier at one time."},
        {"one point left", 3, 3,
         [this](KVCombatShip*) {
             // A launch costs 2 points, so 1 is the highest amount that still has to be refused.
             player->setActionPointsLeft(1);
             addCraft(2, pilotId);
         },
         "NOT ENOUGH REACTOR POINTS", "Launching craft requires 2 RP."},
    };
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(player->getCompartments(), nullptr);
    // The starting points are saved once and handed back before each row, since a row may lower
    // them.
    const int points = player->getActionPointsLeft();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->getWeapons()->removeAllObjects();
        player->getSmallCrafts()->removeAllObjects();
        player->setLaunchBayCount(1);
        player->setActionPointsLeft(points);
        combat->setOrderItems(sg::SGArray::create());
        // The range is changed in the running fight, ahead of setUp and the tab press, so that the
        // cell and the order check both see the row's value without opening a new fight.
        delegate.getCombatPending()->setCombatRange(c.range);
        c.setUp(combat);
        // Read after setUp because a row may set the points itself, as the one-point row does.
        // What counts is that the touch leaves them as it found them.
        const int before = player->getActionPointsLeft();
        if (c.tab == 1) {
            ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
        } else if (c.tab == 2) {
            ASSERT_TRUE(sgtest::pressMatching(combat, "Choose Talent", tab("btn_combat_talents"), pressWay()));
        } else {
            ASSERT_TRUE(sgtest::pressMatching(combat, "Fighters", tab("btn_combat_fighters"), pressWay()));
        }
        touch(combat, 0);
        EXPECT_EQ(toast(combat), std::make_pair(c.title, c.text));
        EXPECT_EQ(player->getActionPointsLeft(), before);
        EXPECT_TRUE(combat->getPlayerWeaponOrders().empty());
        EXPECT_EQ(player->combatTurn().getTurnTalent(), nullptr);
        EXPECT_EQ(findByTag(combat->getUiLayer(), kOverlay), nullptr) << "no flight plans open";
        EXPECT_EQ(combat->getGridSelectionA(), -1);
        EXPECT_EQ(combat->getGridSelectionB(), -1);
        // Reads as: 0 for a talent refused because of its range, otherwise -1. Such a talent keeps
        // its selection, while a weapon with the same title does not.
        EXPECT_EQ(combat->getGridSelectionC(), c.title == "INVALID RANGE" && c.tab == 2 ? 0 : -1)
            << "a talent refused for its range stays framed";
        // The rest of the loop puts back what the clearing at the top does not cover: the debuff,
        // the turn's talent, the selection the range refusal leaves, the extra crew and the
        // damaged room.
        player->getEffectTotals()->setTargetRule(0);
        player->combatTurn().setTurnTalent(nullptr);
        combat->setGridSelectionC(-1);
        for (int i = 0; i < 8; ++i) {
            player->getCrew()->removeObjectForKey(kExtraCrew + i);
        }
        // The pointer is cleared along with the removal, since the array may have been the last
        // owner of the room. Rows that add none find it null and skip this.
        if (extraRoom != nullptr) {
            player->getCompartments()->removeObject(extraRoom);
            extraRoom = nullptr;
        }
    }
}

// Walks through giving and taking back orders and keeps account of the points at each step: 5 at
// first, 0 after weapons costing 2 and 3, and 2 once the first is cancelled. The second half
// covers the autocannon's other target and the rule of one talent per turn.
TEST_F(OrdersPanelTest, OrdersAreGivenAndTakenBackWithTheirPoints)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    KVEShipWeaponModel* first = addWeapon(2, 3, 0, 2);
    KVEShipWeaponModel* second = addWeapon(2, 3, 0, 3);
    second->setLevel(2);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    // The touches below go by item number, so the order after sorting is made certain before the
    // first of them.
    ASSERT_EQ(player->getWeapons()->objectAtIndex(0), first);
    player->setActionPointsLeft(5);
    auto countLabel = [&]() { return std::string(combat->getOrdersStatusLabel()->getString()); };

    touch(combat, 0);
    EXPECT_TRUE(first->getOrdered());
    EXPECT_EQ(toast(combat), std::make_pair(std::string("FIRING CONFIRMED!"), std::string("2 Reactor Pts Spent")));
    touch(combat, 1);
    EXPECT_EQ(player->getActionPointsLeft(), 0) << "the last points may be spent";
    EXPECT_EQ(countLabel(), "(2)");
    ASSERT_EQ(combat->getPlayerWeaponOrders().size(), 2u);
    // This refers to an element inside the order list, so it is good only until the next touch
    // adds or removes an order. The checks that use it stand together for that reason.
    const CombatShipStep& order = combat->getPlayerWeaponOrders()[0];
    EXPECT_EQ(order.type, SHIP_WEAPON_FIRE);
    EXPECT_EQ(order.key, 0);
    EXPECT_EQ(order.orderFlag, 1);
    EXPECT_EQ(order.repeatFlag, 1);
    EXPECT_EQ(order.actingShip.get(), player);
    EXPECT_EQ(order.otherShip.get(), combat->getEnemyShipSprite());

    touch(combat, 0);
    EXPECT_FALSE(first->getOrdered());
    const std::string givenBack = "2 Reactor Points available for other orders.";
    EXPECT_EQ(toast(combat), std::make_pair(std::string("FIRING CANCELED"), givenBack));
    EXPECT_EQ(player->getActionPointsLeft(), 2);
    ASSERT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    // Cancelling has to remove the order of the touched weapon and not the latest one, so the
    // survivor is compared with the second weapon by identity.
    EXPECT_EQ(combat->getPlayerWeaponOrders()[0].weapon.get(), second);
    EXPECT_EQ(countLabel(), "(1)");

    // A mark without its order gives nothing back.
    first->setOrdered(true);
    // The mark was set on the model behind the screen's back, so the cells are reloaded before the
    // touch. The touch then clears the mark, but with no order to match it the 2 points must not
    // become 4.
    combat->reloadOrders(true);
    touch(combat, 0);
    EXPECT_FALSE(first->getOrdered());
    EXPECT_EQ(player->getActionPointsLeft(), 2);
    EXPECT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    EXPECT_EQ(countLabel(), "(1)");

    // An autocannon out of range fires at the craft that have closed in.
    player->getWeapons()->removeAllObjects();
    addWeapon(1, 5, 0, 1);
    addMarker(combat, 1, -1);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    touch(combat, 0);
    EXPECT_EQ(toast(combat).first, "TARGETING FIGHTERS!");
    // The total is 2 because the earlier weapon's order is still listed, although that weapon was
    // removed from the ship's list a few lines above. Orders hold on to their weapon by
    // themselves.
    EXPECT_EQ(combat->getPlayerWeaponOrders().size(), 2u);

    // One talent a turn: a second replaces the first, a touch on the chosen
    // one takes it back.
    KVETalentModel* cover = addTalent(combat, "SELF_SHIP", 1, 5);
    KVETalentModel* volley = addTalent(combat, "ENEMY_SHIP", 1, 5);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Choose Talent", tab("btn_combat_talents"), pressWay()));
    // Saved before the first talent is chosen, so the final comparison covers choosing, replacing
    // and cancelling together.
    const int points = player->getActionPointsLeft();
    touch(combat, 0);
    EXPECT_EQ(player->combatTurn().getTurnTalent(), cover);
    EXPECT_TRUE(combat->getOrdersCheckmark()->isVisible());
    EXPECT_TRUE(cellNode(combat, 0)->getChildByTag(1100)->isVisible());
    touch(combat, 1);
    EXPECT_EQ(player->combatTurn().getTurnTalent(), volley);
    EXPECT_FALSE(cellNode(combat, 0)->getChildByTag(1100)->isVisible());
    touch(combat, 1);
    EXPECT_EQ(player->combatTurn().getTurnTalent(), nullptr);
    EXPECT_FALSE(combat->getOrdersCheckmark()->isVisible());
    EXPECT_EQ(player->getActionPointsLeft(), points) << "talents cost nothing";
}

// Repeating last turn's firing orders fires again each of those weapons that
// is in its band, not wrecked and paid for, and says how many failed.
TEST_F(OrdersPanelTest, RepeatingLastTurnsFireOrdersFiresWhatStillCan)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    // At range 3 this weapon is one band off and still fires, while band 5 is too far. The wreck
    // has the right band and its damage of 60 is the lowest value that is refused, so each of the
    // two failures has a single cause.
    KVEShipWeaponModel* inBand = addWeapon(2, 4, 0, 2);
    KVEShipWeaponModel* wrecked = addWeapon(2, 3, 60, 1);
    KVEShipWeaponModel* outOfBand = addWeapon(2, 5, 0, 1);
    KVEShipWeaponModel* spare = addWeapon(2, 3, 0, 1);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    player->setActionPointsLeft(5);
    // Presses the button through what is drawn on screen, so a repeat also fails the test when the
    // button is hidden or carries another caption.
    auto repeat = [&] { EXPECT_TRUE(sgtest::pressDrawn(combat->getRepeatFireButton(), "Repeat Firing Orders")); };
    auto said = [](const char* title, const std::string& line) { return std::make_pair(std::string(title), line); };

    combat->getLastTurnWeaponOrders().clear();
    repeat();
    EXPECT_EQ(toast(combat), said("No Firing Orders!", "No firing orders given last turn to repeat."));

    // Three ids are asked for and one weapon can fire, hence 1 fired and 2 failed. Only its cost
    // of 2 is charged, taking the points from 5 to 3.
    combat->getLastTurnWeaponOrders() = {inBand->getId(), wrecked->getId(), outOfBand->getId()};
    repeat();
    EXPECT_EQ(toast(combat), said("Firing Orders!", "Fired 1 weapon but failed to fire 2."));
    EXPECT_TRUE(inBand->getOrdered());
    EXPECT_FALSE(wrecked->getOrdered());
    EXPECT_FALSE(outOfBand->getOrdered());
    EXPECT_FALSE(spare->getOrdered()) << "only last turn's weapons fire again";
    EXPECT_EQ(player->getActionPointsLeft(), 3);
    ASSERT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    const CombatShipStep& order = combat->getPlayerWeaponOrders()[0];
    EXPECT_EQ(order.type, SHIP_WEAPON_FIRE);
    EXPECT_EQ(order.weapon.get(), inBand);
    EXPECT_EQ(order.actingShip.get(), player);
    EXPECT_EQ(order.otherShip.get(), combat->getEnemyShipSprite());
    EXPECT_EQ(std::string(combat->getOrdersStatusLabel()->getString()), "(1)");

    // A weapon already ordered this turn counts neither as fired nor as failed, which is why the
    // message differs from the one for weapons that could not fire.
    combat->getLastTurnWeaponOrders() = {inBand->getId()};
    repeat();
    EXPECT_EQ(toast(combat), said("No Orders!", "No additional weapons fired.")) << "a weapon fires once a turn";
    EXPECT_EQ(player->getActionPointsLeft(), 3);

    combat->getLastTurnWeaponOrders() = {spare->getId()};
    repeat();
    EXPECT_EQ(toast(combat), said("Firing Orders!", "Successfully fired 1 weapon again!"));
    EXPECT_EQ(player->getActionPointsLeft(), 2);
    EXPECT_EQ(std::string(combat->getOrdersStatusLabel()->getString()), "(2)");

    // The wreck is repaired here so that damage no longer explains a refusal. Its cost of 1
    // against 0 points is then the remaining reason, and the text switches to the plural for zero
    // weapons.
    player->setActionPointsLeft(0);
    wrecked->setComponentDamage(0);
    combat->getLastTurnWeaponOrders() = {wrecked->getId()};
    repeat();
    EXPECT_EQ(toast(combat), said("Firing Orders!", "Fired 0 weapons but failed to fire 1."))
        << "a weapon without the points to fire it";
    EXPECT_FALSE(wrecked->getOrdered());
}

// Repeating the volley chooses among the weapons alone: the craft tab
// frames none of the craft afterwards, and a craft pressed then is the one
// whose flight plans open.
TEST_F(OrdersPanelTest, ARepeatedVolleyLeavesTheCraftUnchosen)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    addWeapon(2, 3, 0, 1);
    // The weapon to be repeated is the second one added, and the craft pressed at the end is item
    // 1. A selection carried over from the volley would thus fall on an existing craft and show as
    // a frame.
    KVEShipWeaponModel* second = addWeapon(2, 3, 0, 1);
    addCraft(3, plainPilotId);
    addCraft(2, pilotId);
    player->setActionPointsLeft(6);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    combat->getLastTurnWeaponOrders() = {second->getId()};
    ASSERT_TRUE(sgtest::pressDrawn(combat->getRepeatFireButton(), "Repeat Firing Orders"));
    ASSERT_TRUE(second->getOrdered()) << "the second weapon fired again";
    ASSERT_TRUE(sgtest::pressDrawn(combat->getFightersButton(), "Fighters"));
    for (int item = 0; item < 2; ++item) {
        sg::SGNode* cell = cellNode(combat, item);
        ASSERT_NE(cell, nullptr) << "craft " << item;
        EXPECT_FALSE(cell->getChildByTag(9987)->isVisible()) << "craft " << item << " is not framed";
    }
    touch(combat, 1);
    EXPECT_EQ(combat->getGridSelectionB(), 1) << "the craft pressed is chosen";
    // The modal proves that the right craft was reached: the Shuttle's pilot has no flight plan,
    // so a touch landing there would have brought a message and no modal.
    EXPECT_NE(findByTag(combat->getUiLayer(), kOverlay), nullptr) << "its flight plans open";
}

// A repeated volley is paid on every line that tells the reactor points:
// the ship's own line in the header as well as the bar's, each press after
// the last; once something fired the bar turns to the talents.
TEST_F(OrdersPanelTest, ARepeatedVolleyIsPaidOnEveryReactorLine)
{
    // Starting from 4 points, the first press spends 2 on the cannon, the second spends 1 on the
    // laser, and the third spends nothing, since the cannon has already fired and the wreck
    // cannot.
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    KVEShipWeaponModel* cannon = addWeapon(2, 3, 0, 2);
    KVEShipWeaponModel* laser = addWeapon(2, 4, 0, 1);
    KVEShipWeaponModel* wrecked = addWeapon(2, 3, 70, 1);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    player->setActionPointsLeft(4);
    // The upper figure of the "left/most" text. A ship without an engine is counted as having 0.
    const int most = player->getEngine() != nullptr ? player->getEngine()->getActionPoints() : 0;
    auto shipLine = [&] {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(combat->getUiLayer()->getChildByTag(KVCombatShip::kPlayerReactorLineTag));
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    };
    // One press of the repeat button: the weapons put down as last turn's, and the points, the
    // order count and the open tab expected after it. The steps build on each other and cannot be
    // reordered.
    struct Step {
        const char* name;
        std::vector<KVEShipWeaponModel*> lastTurn;
        int pointsLeft;
        const char* status;
        int tab;  // 1 weapons, 2 talents
    };
    // The second step leaves the talents tab open, so the 1 in the third is not just a tab left
    // unchanged: a press that fires nothing ends on the weapons.
    const Step steps[] = {
        {"the cannon fires again", {cannon}, 2, "(1)", 2},
        {"the laser fires, the wreck does not", {laser, wrecked}, 1, "(2)", 2},
        {"nothing more to fire", {cannon, wrecked}, 1, "(2)", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        combat->getLastTurnWeaponOrders().clear();
        for (KVEShipWeaponModel* weapon : step.lastTurn) {
            combat->getLastTurnWeaponOrders().push_back(weapon->getId());
        }
        ASSERT_TRUE(sgtest::pressDrawn(combat->getRepeatFireButton(), "Repeat Firing Orders"));
        const std::string points = std::to_string(step.pointsLeft) + "/" + std::to_string(most) + " Reactor Pts";
        EXPECT_EQ(player->getActionPointsLeft(), step.pointsLeft);
        EXPECT_EQ(shipLine(), player->getGameShip()->getDisplayName() + " with " + points) << "the header's line";
        EXPECT_EQ(std::string(combat->getReactorPointsLabel()->getString()), points) << "the bar's line";
        EXPECT_EQ(std::string(combat->getOrdersStatusLabel()->getString()), step.status);
        EXPECT_EQ(combat->getSelectedGridMode(), step.tab);
    }
}

// Follows a launch through its modal: opening, closing without a choice, choosing a plan,
// cancelling the launch, running short of points in between, and a pilot who has no plan for the
// craft.
TEST_F(OrdersPanelTest, ALaunchAsksForOneOfThePilotsFlightPlans)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    KVEGameSmallCraftModel* bomber = addCraft(2, pilotId);
    KVEGameSmallCraftModel* shuttle = addCraft(3, plainPilotId);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fighters", tab("btn_combat_fighters"), pressWay()));
    player->setActionPointsLeft(4);
    // Collects the modal's plan buttons by walking its whole tree and keeping the menu items that
    // carry a talent, which leaves out controls such as the close button. It is called afresh each
    // time, because a closed modal's buttons must not be used again. With no modal the result is
    // empty.
    auto planButtons = [&]() {
        std::vector<sg::SGMenuItemSprite*> buttons;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            if (item != nullptr && dynamic_cast<KVETalentModel*>(item->getUserObject()) != nullptr) {
                buttons.push_back(item);
            }
            for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
                walk(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
            }
        };
        if (sg::SGNode* modal = findByTag(combat->getUiLayer(), kOverlay)) {
            walk(modal);
        }
        return buttons;
    };

    touch(combat, 0);
    ASSERT_NE(findByTag(combat->getUiLayer(), kOverlay), nullptr) << "the modal opens";
    ASSERT_EQ(planButtons().size(), 1u) << "the Interdictor plan is not for a Bomber";
    EXPECT_EQ(static_cast<KVETalentModel*>(planButtons()[0]->getUserObject())->getTalentType(), 4303);
    EXPECT_EQ(combat->getGridSelectionB(), 0);
    EXPECT_EQ(player->getActionPointsLeft(), 4) << "nothing is spent before a plan is chosen";

    // A click beside the modal closes it without an order.
    clearPlayedEffects();
    // The effects are cleared first, so the sound found afterwards belongs to this click. The
    // modal and the click blocker are checked separately, since a blocker left behind would
    // swallow the next touch.
    clickAt(sg::SGPoint(40.0f, 680.0f));
    EXPECT_EQ(findByTag(combat->getUiLayer(), kOverlay), nullptr);
    EXPECT_EQ(findByTag(combat->getUiLayer(), kBlocker), nullptr);
    EXPECT_EQ(bomber->getLaunchOrdered(), 0);
    EXPECT_NE(std::find(playedEffects().begin(), playedEffects().end(), 78), playedEffects().end());

    touch(combat, 0);
    ASSERT_EQ(planButtons().size(), 1u);
    clickNode(planButtons()[0]);
    EXPECT_EQ(bomber->getLaunchOrdered(), 1);
    // The craft has to remember the _id of the pilot's talent row and not the talent's type. The
    // query can expect one row because just one pilot was given this plan.
    EXPECT_EQ(bomber->getCombatTalentId(),
              scalar("SELECT GameTalent._id FROM GameTalent WHERE talentType = 4303;"));
    EXPECT_EQ(player->getActionPointsLeft(), 2);
    EXPECT_EQ(toast(combat), std::make_pair(std::string("LAUNCH CONFIRMED!"), std::string("2 Reactor Pts Spent")));
    EXPECT_EQ(findByTag(combat->getUiLayer(), kOverlay), nullptr);
    EXPECT_EQ(findByTag(combat->getUiLayer(), kBlocker), nullptr);
    EXPECT_EQ(badgeOf(cellNode(combat, 0)), "shipcombat_launching.png");

    touch(combat, 0);
    EXPECT_EQ(bomber->getLaunchOrdered(), 0);
    EXPECT_EQ(player->getActionPointsLeft(), 4);
    const std::string givenBack = "2 Reactor Points available for other orders.";
    EXPECT_EQ(toast(combat), std::make_pair(std::string("LAUNCH CANCELED"), givenBack));

    // The points are checked again when the plan is chosen.
    touch(combat, 0);
    ASSERT_EQ(planButtons().size(), 1u);
    // The points drop while the modal is open: 4 were enough to open it, but 1 does not cover the
    // launch. The refusal still closes the modal and takes nothing.
    player->setActionPointsLeft(1);
    clickNode(planButtons()[0]);
    EXPECT_EQ(bomber->getLaunchOrdered(), 0);
    EXPECT_EQ(player->getActionPointsLeft(), 1);
    EXPECT_EQ(toast(combat).first, "NOT ENOUGH REACTOR POINTS");
    EXPECT_EQ(findByTag(combat->getUiLayer(), kOverlay), nullptr);

    player->setActionPointsLeft(4);
    touch(combat, 1);
    EXPECT_EQ(toast(combat), std::make_pair(std::string("NO FLIGHT PLANS"),
                                            std::string("The assigned pilot lacks a Shuttle Flight Plan Talent.")));
    EXPECT_EQ(findByTag(combat->getUiLayer(), kOverlay), nullptr);
    EXPECT_EQ(shuttle->getLaunchOrdered(), 0);
}

// The flight plans stand over the fight until one is chosen or they are
// cancelled: End Turn and the log's key reach nothing beneath them (End Turn
// sent the orders with the plans still open, whose buttons then ordered a
// launch while the turn ran), and Escape cancels them as their close button
// does; then the keys act again.
TEST_F(OrdersPanelTest, NoOrderKeyActsUnderTheFlightPlansAndEscapeCancelsThem)
{
    // The bomber has a pilot with a plan and 4 points are at hand, so if a key did reach beneath
    // the modal there would be a real turn to send.
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    KVEGameSmallCraftModel* bomber = addCraft(2, pilotId);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fighters", tab("btn_combat_fighters"), pressWay()));
    player->setActionPointsLeft(4);
    touch(combat, 0);
    ASSERT_NE(findByTag(combat->getUiLayer(), kOverlay), nullptr) << "the plans open";

    const int logKey = 76;    // bound to the combat log
    const int enterKey = 13;  // bound to End Turn
    for (int key : {enterKey, logKey}) {
        SCOPED_TRACE(key);
        typeKey(key);
        EXPECT_NE(findByTag(combat->getUiLayer(), kOverlay), nullptr) << "the plans stand";
        // End Turn puts a step in the queue at once, as the end of this test shows, so an empty
        // queue here means the key was held back.
        EXPECT_TRUE(combat->getStepQueue().empty()) << "no orders were sent";
        EXPECT_EQ(combat->getPopupOpen(), 0) << "no log opened";
    }

    clearPlayedEffects();
    pressBack();
    EXPECT_EQ(findByTag(combat->getUiLayer(), kOverlay), nullptr) << "Escape cancels the plans";
    EXPECT_EQ(findByTag(combat->getUiLayer(), kBlocker), nullptr);
    EXPECT_NE(std::find(playedEffects().begin(), playedEffects().end(), 78), playedEffects().end());
    EXPECT_EQ(bomber->getLaunchOrdered(), 0);
    EXPECT_EQ(player->getActionPointsLeft(), 4);

    typeKey(enterKey);
    ASSERT_EQ(combat->getStepQueue().size(), 1u) << "End Turn acts once the plans are gone";
    EXPECT_EQ(combat->getStepQueue().top().type, ORDERS_SUBMITTED);
}

TEST_F(OrdersPanelTest, FourPlansFillTwoRowsOfTheModalBesideTheCraftsColumn)
{
    hudtest::RecordingBarkBox* officersBox = nullptr;
    // The recording box is installed only while the fight opens and the maker is reset right
    // after, so later fights build their usual box. The drawing check at the end needs the pointer
    // to it.
    hudtest::RecordingBarkBox::install(&officersBox);
    KVCombatShip* combat = openFight(3);
    KVHudBarkBox::setMaker(nullptr);
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(officersBox, nullptr);
    // Three more Bomber plans beside the one the pilot has.
    for (int copy = 0; copy < 3; ++copy) {
        // These rows are written after the fight was opened and the test still expects four plans,
        // so the modal has to read the pilot's plans when it opens.
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, ext1, ext2, ext3) "
            "SELECT _id, 4303, 1, 0, 0, 0, 0 FROM GameCharacter WHERE gameCharacterId = " +
            std::to_string(pilotId) + ";");
    }
    // Two launched craft come first so that the docked one is item 2. The modal's place depends on
    // the column of the touched cell, which the position check below makes use of.
    addCraft(2, pilotId)->setCraftLaunched(1);
    addCraft(2, pilotId)->setCraftLaunched(1);
    addCraft(2, pilotId);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fighters", tab("btn_combat_fighters"), pressWay()));
    touch(combat, 2);
    sg::SGNode* modal = findByTag(combat->getUiLayer(), kOverlay);
    ASSERT_NE(modal, nullptr);
    // The frame is the modal's 435 points wide panel; the plans' boxes stand
    // beside it.
    sg::SGNode* frame = nullptr;
    for (unsigned i = 0; i < modal->getChildren()->count(); ++i) {
        auto* child = static_cast<sg::SGNode*>(modal->getChildren()->objectAtIndex(i));
        if (child->getContentSize().width == 435.0f) {
            frame = child;
        }
    }
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, 350.0f);
    // The first column would put the frame at 640 - 330 = 310; two columns of 100 points each move
    // it to 510.
    EXPECT_FLOAT_EQ(frame->getPosition().x, 640.0f - 330.0f + 200.0f) << "two columns to the right of the first";
    std::vector<std::pair<float, float>> rows;
    // A plan row is a menu whose first item carries a talent, which tells it apart from other
    // menus in the frame. The null checks cover children that are not menus and menus without
    // items. The pairs keep the order of the children, so the comparison depends on that order as
    // well.
    for (unsigned i = 0; i < frame->getChildren()->count(); ++i) {
        auto* menu = dynamic_cast<sg::SGMenu*>(frame->getChildren()->objectAtIndex(i));
        auto* first = menu != nullptr && menu->getChildren() != nullptr && menu->getChildren()->count() > 0
                          ? static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0))
                          : nullptr;
        if (first != nullptr && dynamic_cast<KVETalentModel*>(first->getUserObject()) != nullptr) {
            rows.emplace_back(menu->getPosition().x, menu->getPosition().y);
        }
    }
    EXPECT_EQ(rows, (std::vector<std::pair<float, float>>{{220.0f, 143.0f}, {120.0f, 248.0f}}));

    // A plan's box, shown while the pointer rests on the plan, draws over the
    // whole interface layer, the officers' box included.
    sg::SGMenuItemSprite* plan = nullptr;
    for (unsigned i = 0; plan == nullptr && i < frame->getChildren()->count(); ++i) {
        auto* menu = dynamic_cast<sg::SGMenu*>(frame->getChildren()->objectAtIndex(i));
        auto* first = menu != nullptr && menu->getChildren() != nullptr && menu->getChildren()->count() > 0
                          ? dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0))
                          : nullptr;
        if (first != nullptr && dynamic_cast<KVETalentModel*>(first->getUserObject()) != nullptr) {
            plan = first;
        }
    }
    ASSERT_NE(plan, nullptr);
    restOnNode(plan);
    sg::SGNode* box = plan->getHoverNode();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible()) << "the plan's box shows under the pointer";
    std::vector<sg::SGNode*> drawn;
    sgtest::drawOrder(combat, drawn);
    // Gives a node's place in the drawing order, where a later place means drawn on top. A node
    // that was not drawn gets the size of the list, so the officers' box is first checked to be
    // below that.
    const auto at = [&drawn](sg::SGNode* node) {
        return static_cast<size_t>(std::find(drawn.begin(), drawn.end(), node) - drawn.begin());
    };
    ASSERT_LT(at(officersBox), drawn.size()) << "the officers' box is drawn";
    EXPECT_GT(at(box), at(officersBox));
    // Takes the pointer off the plan, so that the test does not end with a box still hovering.
    moveOn();
}

// Goes through the three tabs and checks the detail box of a cell, telling them apart by width:
// 620 for a weapon, 640 for a talent and 730 for a craft. The weapon part also covers the
// difference between a passing box and a pinned one.
TEST_F(OrdersPanelTest, HoveringOrRightClickingACellShowsItsBox)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    // The weapon is marked as ordered before the tab is opened, since the box adds its closing
    // line about firing orders for such weapons and the test reads the last label.
    addWeapon(2, 3, 0)->setOrdered(true);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fire Weapons", tab("btn_combat_weapons"), pressWay()));
    restOnNode(cellNode(combat, 0));
    ASSERT_NE(combat->getOrderHoverBox(), nullptr);
    EXPECT_FLOAT_EQ(combat->getOrderHoverBox()->getContentSize().width, 620.0f);
    std::vector<std::string> lines;
    collectLabels(combat->getOrderHoverBox(), lines);
    EXPECT_EQ(lines.back(), "Firing Orders have been placed for this weapon on this Turn.");
    moveOn();
    EXPECT_EQ(combat->getOrderHoverBox(), nullptr);

    // A pinned box stands at a fixed place, needs no pointer over the cell and brings the click
    // blocker with it. The click far from it below has to remove both.
    touch(combat, 0, 1);
    ASSERT_NE(combat->getOrderHoverBox(), nullptr) << "a right-click pins the box";
    EXPECT_FLOAT_EQ(combat->getOrderHoverBox()->getPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(combat->getOrderHoverBox()->getPosition().y, 120.0f);
    ASSERT_NE(findByTag(combat->getUiLayer(), kBlocker), nullptr);
    clearPlayedEffects();
    clickAt(sg::SGPoint(40.0f, 680.0f));
    EXPECT_EQ(combat->getOrderHoverBox(), nullptr);
    EXPECT_EQ(findByTag(combat->getUiLayer(), kBlocker), nullptr);
    EXPECT_NE(std::find(playedEffects().begin(), playedEffects().end(), 78), playedEffects().end());

    addTalent(combat, "SELF_SHIP", 1, 5);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Choose Talent", tab("btn_combat_talents"), pressWay()));
    restOnNode(cellNode(combat, 0));
    ASSERT_NE(combat->getOrderHoverBox(), nullptr);
    EXPECT_FLOAT_EQ(combat->getOrderHoverBox()->getContentSize().width, 640.0f);
    EXPECT_GE(combat->getOrderHoverBox()->getContentSize().height, 160.0f);
    moveOn();

    KVEGameSmallCraftModel* craft = addCraft(1, pilotId);
    craft->setBaseToHitCraft(40);
    craft->setBaseToHitShip(25);
    craft->setBaseToDodgeHit(15);
    ASSERT_TRUE(sgtest::pressMatching(combat, "Fighters", tab("btn_combat_fighters"), pressWay()));
    restOnNode(cellNode(combat, 0));
    ASSERT_NE(combat->getOrderHoverBox(), nullptr);
    EXPECT_FLOAT_EQ(combat->getOrderHoverBox()->getContentSize().width, 730.0f);
    // The vector still holds the weapon box's labels. Without clearing it, old text would be
    // searched along with the craft's lines.
    lines.clear();
    collectLabels(combat->getOrderHoverBox(), lines);
    for (const char* line : {"To Hit Craft: 40%", "To Hit Ship: 25%", "To Dodge: 15%"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    moveOn();
}

// First opens and closes the log by key and by the back key, then ends the turn and checks that
// the log is trimmed, one step is queued and further key presses are ignored.
TEST_F(OrdersPanelTest, EndTurnSendsTheOrdersAndTheLogKeepsItsLastLines)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    // 61 lines, numbered 0 to 60, fill the log to its limit, so whatever End Turn adds has to push
    // old lines out.
    for (int i = 0; i < 61; ++i) {
        host->combatLog.push_back("line " + std::to_string(i));
    }
    const int logKey = 76;    // bound to the combat log
    const int enterKey = 13;  // bound to End Turn
    typeKey(logKey);
    ASSERT_EQ(combat->getPopupOpen(), KVCombatShip::kLogPanelOpen);
    std::vector<std::string> lines;
    collectLabels(combat->getLogLayer(), lines);
    // One label per line and nothing else in this layer; the panel's title is looked for
    // separately among the drawn captions.
    EXPECT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines.front(), "line 0") << "the oldest line first";
    sgtest::DrawnControl shown;
    EXPECT_TRUE(sgtest::findDrawnCaption(combat, "Combat Log", &shown)) << "the panel's title stands over its frame";
    typeKey(logKey);
    EXPECT_EQ(combat->getPopupOpen(), 0);
    EXPECT_EQ(findAllByTag(combat->getUiLayer(), kBlocker).size(), 1u) << "the blocker waits for the next click";
    // Closing by key leaves the blocker in place, so opening again must reuse it and not add a
    // second one that would need a click of its own.
    typeKey(logKey);
    EXPECT_EQ(findAllByTag(combat->getUiLayer(), kBlocker).size(), 1u);
    clearPlayedEffects();
    pressBack();
    EXPECT_EQ(combat->getPopupOpen(), 0) << "the back key closes the log";
    EXPECT_TRUE(findAllByTag(combat->getUiLayer(), kBlocker).empty());
    EXPECT_FALSE(combat->getScrollView()->isVisible());
    EXPECT_NE(std::find(playedEffects().begin(), playedEffects().end(), 78), playedEffects().end());

    typeKey(enterKey);
    ASSERT_EQ(host->combatLog.size(), 61u) << "the log keeps at most 61 lines";
    EXPECT_EQ(host->combatLog.front(), "line 2");
    EXPECT_EQ(host->combatLog[59], " ");
    EXPECT_EQ(host->combatLog.back(), "== Processing Orders for Turn 1 ==");
    ASSERT_EQ(combat->getStepQueue().size(), 1u);
    EXPECT_EQ(combat->getStepQueue().top().type, ORDERS_SUBMITTED);
    EXPECT_EQ(combat->getStepQueue().top().key, 0);
    // A second End Turn must change nothing: the queue stays at one step and the log gets no
    // second heading.
    typeKey(enterKey);
    EXPECT_EQ(combat->getStepQueue().size(), 1u) << "the keyboard is off until the next order phase";
    EXPECT_EQ(host->combatLog.back(), "== Processing Orders for Turn 1 ==");
}

// Puts three orders in the list by hand and lets the screen queue the turn, then reads the
// resulting sequence from the ids it keeps for repeating. The comparison function is also tested
// on its own.
TEST_F(OrdersPanelTest, FiringOrdersAreQueuedBestAgainstCraftFirst)
{
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    KVEShipWeaponModel* ten = addWeapon(2, 3, 0, 1, 10);
    KVEShipWeaponModel* forty = addWeapon(2, 3, 0, 1, 40);
    KVEShipWeaponModel* twentyFive = addWeapon(2, 3, 0, 1, 25);
    // The orders go in as 10, 40, 25, which is neither rising nor falling, so the expected 40, 25,
    // 10 can only come from sorting.
    for (KVEShipWeaponModel* weapon : {ten, forty, twentyFive}) {
        CombatShipStep order;
        order.weapon = weapon;
        order.type = SHIP_WEAPON_FIRE;
        combat->getPlayerWeaponOrders().push_back(order);
    }
    combat->getStepQueue().clear();
    // The queueing is called directly and not through End Turn, and runs inside a database step
    // supplied by the test. The step queue is emptied beforehand so that nothing earlier is left
    // in it.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->queueTurnOrders(); });
    EXPECT_EQ(combat->getLastTurnWeaponOrders(), (std::vector<int>{forty->getId(), twentyFive->getId(), ten->getId()}))
        << "each side's orders draw their initiative in the sorted order";
    CombatShipStep low;
    low.weapon = ten;
    CombatShipStep high;
    high.weapon = forty;
    EXPECT_TRUE(KVCombatShip::fireOrderBefore(high, low));
    EXPECT_FALSE(KVCombatShip::fireOrderBefore(low, high));
    // An order must not come before itself. The standard sort needs such a strict comparison, and
    // one that returned true for equal chances would make its behaviour undefined.
    EXPECT_FALSE(KVCombatShip::fireOrderBefore(low, low));
}

// Tests the choice of a target among craft in four respects: preference by type, the side that
// counts, the coin flip between two Interdictors, and the limit on how often one craft is picked
// in a turn.
TEST_F(OrdersPanelTest, AttacksOnCraftPreferInterdictorsThenShuttlesAndSpreadTheirPicks)
{
    // The markers are added in the order listed and expected is an index into that list, so a row
    // can tell two craft of the same type apart.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> markers;  // type, side
        int expected;                              // index, -1 for none
    };
    const Case cases[] = {
        {"a Shuttle before Bombers", {{2, -1}, {3, -1}, {2, -1}}, 1},
        {"an Interdictor before a Bomber", {{1, -1}, {2, -1}}, 0},
        {"a Bomber first stays", {{2, -1}, {2, -1}}, 0},
        {"the wrong side is never picked", {{1, 1}, {2, -1}}, 1},
        {"nothing on the side", {{1, 1}}, -1},
    };
    KVCombatShip* combat = openFight(3);
    ASSERT_NE(combat, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combat->getEnemyCraft()->removeAllObjects();
        std::vector<KVCombatCraftSprite*> markers;
        for (auto [type, side] : c.markers) {
            markers.push_back(addMarker(combat, type, side));
        }
        // The first argument is the side to search. The second is 1 for the enemy's craft here and
        // 0 for the player's own at the end of the test.
        KVCombatCraftSprite* picked = combat->pickCraftTarget(-1, 1);
        EXPECT_EQ(picked, c.expected < 0 ? nullptr : markers[static_cast<size_t>(c.expected)]);
        if (picked != nullptr) {
            // The markers are new in each row, so one pick has to bring the count from 0 to 1.
            EXPECT_EQ(picked->getTimesTargeted(), 1);
        }
    }

    // Two Interdictors: the first costs a coin flip that changes nothing, the
    // second takes over on the next one.
    for (unsigned seed : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // The seed is set twice. The first time the test draws both flips itself and keeps the
        // second; then the state is rewound, so the pick sees the same two. If picking drew a
        // different number of flips, the result would stop matching for some seeds.
        setRandomState(seed);
        coinFlip();
        const bool second = coinFlip();
        combat->getEnemyCraft()->removeAllObjects();
        KVCombatCraftSprite* a = addMarker(combat, 1, -1);
        KVCombatCraftSprite* b = addMarker(combat, 1, -1);
        setRandomState(seed);
        EXPECT_EQ(combat->pickCraftTarget(-1, 1), second ? b : a);
    }

    // A craft picked four times this turn is left alone.
    combat->getEnemyCraft()->removeAllObjects();
    // A lone craft on side 1, filed with the player's craft, so each pick has one candidate and
    // the result depends on its count alone.
    KVCombatCraftSprite* only = addMarker(combat, 2, 1, false);
    for (int pick = 1; pick <= 4; ++pick) {
        EXPECT_EQ(combat->pickCraftTarget(1, 0), only);
    }
    EXPECT_EQ(combat->pickCraftTarget(1, 0), nullptr) << "the fifth pick is refused";
    // The refused fifth pick must not be counted, so the number stays at 4.
    EXPECT_EQ(only->getTimesTargeted(), 4);
}

}  // namespace
