/*
 * Fills the description panels for ship components, small craft, reactors, range charts and
 * compartment grids, then checks the resulting labels, icons, sizes and hover boxes. Models come
 * from the game's databases, are altered through their setters to set up a case, and go with a
 * fresh scene node into one of the fill or add functions. Expectations then look up the node's
 * children by tag, or by index in the hover layer's trigger and hover lists. Several tests fill
 * the same node twice, since a panel has to take new contents without keeping old children, texts
 * or hover boxes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/KitBuilder.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/SmallCraft.h"
#include "labels/SGLabelBMFont.h"
#include "panels/KVComponentRows.h"
#include "panels/KVPanels.h"
#include "state/KVMapShipSprite.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "rules/KVKindIcons.h"
#include "rules/KVMoneyTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGScreenHarness.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

using kittest::Builder;

// Panels built headless from the shipped rows, read back by tag.
class DescriptionPanelTest : public sgtest::ScreenTest {
protected:
    // A catalogue component of the shipped data with its rows linked as the
    // component screens link them.
    KVEShipDeckCompartmentModel* component(int size, int type, const std::string& name)
    {
        // The query narrows by size and type only, so the name picks the row. A null list skips
        // the loop and ends in the failure below, just as an unknown name does.
        sg::SGArray* list = gamedb::readShipComponentsBySizeType(*databases().save, size, type);
        for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
            auto* c = static_cast<KVEShipDeckCompartmentModel*>(list->objectAtIndex(i));
            if (c->getComponentName() == name) {
                // An id above 0 means the row refers to a weapon or engine, which must be loaded
                // and attached by hand. Parts with neither are returned as read.
                if (c->getShipWeaponId() > 0) {
                    c->setShipWeapon(databases().data->readShipWeapon(c->getShipWeaponId()));
                }
                if (c->getShipEngineId() > 0) {
                    c->setShipEngine(databases().data->readShipEngine(c->getShipEngineId()));
                }
                return c;
            }
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so an empty model is returned
        // to keep callers from dereferencing null. Later mismatches in the same test are then only
        // a consequence of this one.
        ADD_FAILURE() << "no shipped component " << name;
        return KVEShipDeckCompartmentModel::create();
    }

    // Each call hands out a separate empty panel, so one test can fill several layouts side by
    // side although they use the same child tags.
    sg::SGNode* freshNode()
    {
        sg::SGNode* node = sg::SGNode::create();
        scene->addChild(node);
        return node;
    }

    static std::string text(sg::SGNode* node, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(tag));
        return label != nullptr ? label->getString() : "<none>";
    }
    // The child must exist: a hidden child is still in the panel. Where a child should be absent
    // altogether, the tests compare getChildByTag with nullptr instead.
    static bool shown(sg::SGNode* node, int tag) { return node->getChildByTag(tag)->isVisible(); }
    // Compares the displayed frame with the one the shared cache holds under that name, so the
    // sprite sheet with the frame must be loaded. A missing child or one that is no sprite gives
    // false.
    static bool shows(sg::SGNode* node, int tag, const char* frame)
    {
        auto* sprite = dynamic_cast<sg::SGSprite*>(node->getChildByTag(tag));
        return sprite != nullptr &&
               sprite->isFrameDisplayed(sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }
    static int opacity(sg::SGNode* node, int tag)
    {
        return static_cast<sg::SGSprite*>(node->getChildByTag(tag))->getOpacity();
    }

    Builder builder;
};

// Runs one table of cases through the wide and compact layouts and through modes 0, 1 and 2,
// checking which children appear and what they say.
TEST_F(DescriptionPanelTest, ComponentForSaleAndFittedDamagedAndLocked)
{
    struct Case {
        const char* name;
        int size, type;
        bool compact;
        // In these cases mode 0 shows a fitted part with its damage as status, mode 1 an offer
        // reading "Costs $180", and mode 2 the bare price, such as "$28".
        int mode;
        // Scales the price shown: the laser mount costs $180 at 1.0 and $90 at 0.5.
        float priceFactor;
        int damage, locked, minZuza, minEcon, minMil;
        const char* status;
        const char* requirement;  // null: hidden
        // lock does not depend on the locked field alone: the bridge row has locked 0 and still
        // expects the lock icon.
        bool lock, overlay;
        const char* mass;
        const char* category;  // null: hidden (a weapon)
    };
    // The two laser rows have the same unmet requirements but different wording, because the
    // compact layout says "lacks ratings" where the wide one lists them. The fitted hold with
    // minimums of 9 expects no requirement line, as mode 0 does not test ratings.
    const Case cases[] = {
        {"Pulse Laser Mount", 1, 4, false, 1, 1.0f, 0, 0, 6, 2, 4, "Costs $180",
         " Unable to install, lacking 6 Starport, 4 Military", false, false, "8 Mass/Small", nullptr},
        {"Pulse Laser Mount", 1, 4, true, 1, 0.5f, 0, 0, 6, 2, 4, "Costs $90", " Unable to install, lacks ratings",
         false, false, "8 Mass/Small", nullptr},
        {"Cargo Hold", 2, 2, false, 1, 1.0f, 0, 0, 3, 5, 1, "Costs $360", nullptr, false, false, "15 Mass/Medium",
         "Cargo"},
        {"Cargo Hold", 2, 2, false, 0, 1.0f, 50, 0, 9, 9, 9, "50% Damage", nullptr, false, true, "15 Mass/Medium",
         "Cargo"},
        {"Cargo Hold", 2, 2, false, 0, 1.0f, 0, 1, 0, 0, 0, "", nullptr, true, false, "15 Mass/Medium", "Cargo"},
        {"Bridge", 1, 1, true, 2, 1.0f, 0, 0, 0, 0, 0, "$28", nullptr, true, false, "10 Mass/Small", "Bridge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        KVEShipDeckCompartmentModel* part = component(c.size, c.type, c.name);
        // All five fields are set for each case, zeros included, so no value of the database row
        // decides the outcome.
        part->setComponentDamage(c.damage);
        part->setTypeLocked(c.locked);
        part->setMinZuza(c.minZuza);
        part->setMinEcon(c.minEcon);
        part->setMinMil(c.minMil);
        sg::SGNode* node = freshNode();
        // The ratings 3, 1, 5 are Starport, Military, Economy, which is not the order of the
        // setters above. For the first case 6 > 3 lacks Starport and 4 > 1 lacks Military, while 2
        // <= 5 meets Economy. The cargo hold's 3, 1 and 5 equal the ratings and so are met.
        fillComponentDetail(builder, node, part, c.compact, c.mode, c.priceFactor, 3, 1, 5, nullptr, -1, false);
        EXPECT_SIZE_EQ(node->getContentSize(), c.compact ? SGSize(500, 340) : SGSize(800, 216));
        EXPECT_EQ(text(node, 201), c.name);
        EXPECT_EQ(text(node, 211), c.status);
        EXPECT_EQ(text(node, 208), c.mass);
        // The requirement label is in the panel in every case and only its visibility changes. Its
        // text is compared only when it shows, so what a hidden label holds is left open.
        EXPECT_EQ(shown(node, 515), c.requirement != nullptr);
        if (c.requirement != nullptr) {
            EXPECT_EQ(text(node, 515), c.requirement);
        }
        EXPECT_EQ(shown(node, 1240), c.lock);
        EXPECT_EQ(shown(node, 125), c.overlay);
        if (c.overlay) {
            // The overlay is stretched by the damage share: 50% damage gives a vertical scale of
            // 0.5.
            EXPECT_FLOAT_EQ(node->getChildByTag(125)->getScaleY(), 0.5f);
        }
        EXPECT_EQ(node->getChildByTag(9987) != nullptr, c.mode == 1) << "highlight frame in mode 1 only";
        // Unlike the lock and the overlay, this child is not created at all for a fitted part, so
        // the check is for presence and not for visibility.
        EXPECT_EQ(node->getChildByTag(212) != nullptr, c.mode > 0);
        EXPECT_EQ(shown(node, 210), c.category != nullptr);
        if (c.category != nullptr) {
            EXPECT_EQ(text(node, 210), c.category);
        }
        // The summary is taken from the model after the setters have run. The separator belongs to
        // the summary: without one, the line is the component's own text with no trailing "; ".
        const std::string summary = part->getDescription();
        EXPECT_EQ(text(node, 202), part->getComponentDesc() + (summary.empty() ? "" : "; " + summary))
            << "the component's own text, then what it does";
        // The icon is chosen by the subtype, through the same lookup function the expectation
        // calls.
        EXPECT_TRUE(shows(node, 124, componentKindIcon(part->getSubType()).c_str()));
        // Title placement differs between the layouts.
        const SGPoint titleAt = c.compact ? SGPoint(8, 330) : SGPoint(412, 206);
        EXPECT_POINT_EQ(node->getChildByTag(201)->getPosition(), titleAt);
    }
}

// Every kind of compartment names its kind in the panels; a kind the game
// has no word for reads "ERROR".
TEST(ComponentCategoryLabelTest, EveryKindHasItsWord)
{
    // Kinds 1 to 27 and the lone negative -10 have words. The values 0 and 28 test both ends of
    // the range, and -1 shows that a negative kind is not taken for "Ship Health" as such.
    const struct {
        int type;
        const char* label;
    } cases[] = {
        {-10, "Ship Health"}, {1, "Bridge"},       {2, "Cargo"},       {3, "Engine"},         {4, "Weapon"},
        {5, "Quarters"},      {6, "Medical"},      {7, "Launch Bay"},  {8, "Structure"},      {9, "Hyperwarp"},
        {10, "W.Locker"},     {11, "Sensors"},     {12, "Booster"},    {13, "Mission"},       {14, "Fuel Boost"},
        {15, "Exploring"},    {16, "Exploring"},   {17, "Exploring"},  {18, "Intel"},         {19, "Ops Fuel"},
        {20, "Orbital Ops"},  {21, "Orbital Ops"}, {22, "Orbital Intel"}, {23, "Orbital Ops"}, {24, "Orbital Ops"},
        {25, "Hangar"},       {26, "Offensive"},   {27, "Reduction"},  {0, "ERROR"},          {28, "ERROR"},
        {-1, "ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The label is a C string, so EXPECT_STREQ compares the characters; EXPECT_EQ would
        // compare pointers.
        EXPECT_STREQ(componentCategoryLabel(c.type), c.label);
    }
}

// Fills one wide panel with a weapon and then with an engine, to show that the numbered rows are
// shared slots whose text, icon and visibility depend on the component.
TEST_F(DescriptionPanelTest, WeaponAndEngineRows)
{
    KVEShipDeckCompartmentModel* laser = component(1, 4, "Pulse Laser Mount");
    sg::SGNode* wide = freshNode();
    // Ratings of -1 are harmless in mode 0, where no requirement is tested. The null layer means
    // the rows are filled without hover boxes.
    fillComponentDetail(builder, wide, laser, false, 0, 1, -1, -1, -1, nullptr, -1, false);
    // Range 3: 3 red, 2 and 4 orange, 1 and 5 gray; cells carry 901 + range.
    EXPECT_TRUE(shows(wide, 904, "ui_combat_rangefinder_ship_red.png"));
    EXPECT_TRUE(shows(wide, 903, "ui_combat_rangefinder_ship_orange.png"));
    EXPECT_TRUE(shows(wide, 905, "ui_combat_rangefinder_ship_orange.png"));
    EXPECT_TRUE(shows(wide, 902, "ui_combat_rangefinder_ship_gray.png"));
    EXPECT_TRUE(shows(wide, 906, "ui_combat_rangefinder_ship_gray.png"));
    // One numbered text row. Its icon has the same tag less 1000, so value 2002 goes with icon
    // 1002 and value 4001 with icon 3001.
    struct Row {
        int tag;
        const char* text;
        bool visible;
        int opacity;
    };
    // A bonus of +0 stays visible but is dimmed to opacity 76 of 255, while the +1 Gunnery row is
    // fully opaque. The last row is hidden and yet holds its text, so text and visibility are set
    // separately.
    const Row laserRows[] = {{2000, "+0 Ship Ops", true, 76},  {2001, "+0 Electronics", true, 76},
                             {2002, "+1 Gunnery", true, 255},  {2003, "+0 Pilot", true, 76},
                             {4000, "1 RP to Fire", true, 255}, {4001, "5-6 Damage", true, 255},
                             {4002, "", false, 255},            {4003, "2% to Hit Craft", true, 255},
                             {4004, "+0% to Evade Craft Attacks", false, 255}};
    for (const Row& r : laserRows) {
        SCOPED_TRACE(r.tag);
        EXPECT_EQ(text(wide, r.tag), r.text);
        EXPECT_EQ(shown(wide, r.tag), r.visible);
        EXPECT_EQ(shown(wide, r.tag - 1000), r.visible) << "the icon follows its value";
        // Opacity counts only for rows that show; the 255 given for hidden rows is never compared.
        if (r.visible) {
            EXPECT_EQ(static_cast<sg::SGLabelBMFont*>(wide->getChildByTag(r.tag))->getOpacity(), r.opacity);
        }
    }
    EXPECT_TRUE(shows(wide, 1002, "icon_prop_gunnery.png"));
    EXPECT_POINT_EQ(wide->getChildByTag(1002)->getPosition(), SGPoint(495, 156));
    EXPECT_POINT_EQ(wide->getChildByTag(4003)->getPosition(), SGPoint(150, 26));

    sg::SGNode* compact = freshNode();
    fillComponentDetail(builder, compact, laser, true, 0, 1, -1, -1, -1, nullptr, -1, false);
    // The compact layout puts other contents in the same slots: 4000 holds the damage here, where
    // the wide panel has "1 RP to Fire". The hit chance is broken over two lines.
    EXPECT_EQ(text(compact, 4000), "5-6 Damage");
    EXPECT_EQ(text(compact, 4003), "2% to Hit \nCraft");
    EXPECT_FALSE(shown(compact, 4004));

    // The same node refreshed with an engine: no node added, texts swapped.
    const unsigned int children = wide->getChildrenCount();
    KVEShipDeckCompartmentModel* drive = component(2, 3, "Ion Drive");
    // The refill has to undo everything weapon-specific: the range cells and row 4003 hide, the
    // third rating turns from Gunnery to Navigation, and the category label, hidden for a weapon,
    // comes back. An equal child count proves that the existing children were reused.
    fillComponentDetail(builder, wide, drive, false, 0, 1, -1, -1, -1, nullptr, -1, false);
    EXPECT_EQ(wide->getChildrenCount(), children);
    EXPECT_EQ(text(wide, 201), "Ion Drive");
    EXPECT_EQ(text(wide, 4000), "2 Speed");
    EXPECT_EQ(text(wide, 4001), "2 Agility");
    EXPECT_EQ(text(wide, 4002), "3 Reactor Points (RP)\n1 RP to change Range");
    EXPECT_FALSE(shown(wide, 4003));
    EXPECT_EQ(text(wide, 2002), "+0 Navigation");
    EXPECT_TRUE(shows(wide, 1002, "icon_prop_navigation.png"));
    EXPECT_FALSE(shown(wide, 904)) << "range cells hide for other components";
    EXPECT_TRUE(shown(wide, 210));
    EXPECT_TRUE(shown(wide, 1240)) << "an engine is locked";

    // Browse mode words the rows and the price by the subtype.
    sg::SGNode* browse = freshNode();
    // The final true turns on browsing. Mode 1 would otherwise give a price and "+1 Gunnery"; here
    // the status invites a click and the row names the rating without its amount.
    fillComponentDetail(builder, browse, laser, false, 1, 1, 9, 9, 9, nullptr, -1, true);
    EXPECT_EQ(text(browse, 211), "Click to Browse");
    EXPECT_EQ(text(browse, 2002), "Adds Gunnery");
    EXPECT_FALSE(shown(browse, 4001)) << "no damage range while browsing";
}

// A head of a progression is described by its kind; a kind without a description (the bridges, once
// "Clear Filters" brings a bridge's replacement list back to the heads) leaves the line blank.
TEST_F(DescriptionPanelTest, BrowsedHeadsTellTheirKindOrNothing)
{
    const struct {
        int size;
        int type;
        const char* name;
        std::string description;
    } cases[] = {
        {1, 1, "Bridge", ""},
        {2, 2, "Cargo Hold", "Traditional cargo holds for velmorrans. Provides space for both goods and fuel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* head = freshNode();
        fillComponentDetail(builder, head, component(c.size, c.type, c.name), false, 1, 1, 9, 9, 9, nullptr, -1,
                            true);
        EXPECT_EQ(text(head, 202), c.description);
        EXPECT_EQ(text(head, 211), "Click to Browse");
    }
}

// Checks the order in which the description pieces are joined in each layout, and the words used
// for sizes and types outside the known ones.
TEST_F(DescriptionPanelTest, DescriptionOrderSizeNamesAndInstalledRequirements)
{
    KVEShipDeckCompartmentModel* laser = component(1, 4, "Pulse Laser Mount");
    // The effect is attached by hand, id and object both, because the component helper links only
    // weapons and engines.
    laser->setShipEffectId(3);
    laser->setShipEffect(databases().data->readShipEffect(3));
    const std::string effect = laser->getShipEffect()->getDescription();
    const std::string summary = laser->getDescription();
    // Both texts must be non-empty: a blank piece would make the joined strings below unfit to
    // show the order.
    ASSERT_FALSE(effect.empty());
    ASSERT_FALSE(summary.empty());
    sg::SGNode* row = freshNode();
    fillComponentDetail(builder, row, laser, false, 0, 1, -1, -1, -1, nullptr, -1, false);
    EXPECT_EQ(text(row, 202), laser->getComponentDesc() + "; " + summary) << "a list row leaves the effect out";
    sg::SGNode* box = freshNode();
    fillComponentDetail(builder, box, laser, true, 0, 1, -1, -1, -1, nullptr, -1, false);
    EXPECT_EQ(text(box, 202), summary + "; " + effect + "; " + laser->getComponentDesc()) << "the hover leads with the summary";

    KVEShipDeckCompartmentModel* hold = component(2, 2, "Cargo Hold");
    // Size 7 has no name and reads "ERROR", while the mass in front of it still comes from the row
    // and stays 15.
    hold->setComponentSize(7);
    hold->setMinEcon(4);
    sg::SGNode* sale = freshNode();
    // The ratings are 9, 9 and 3, with Economy last, so only the minimum of 4 Economy is unmet.
    fillComponentDetail(builder, sale, hold, false, 2, 1, 9, 9, 3, nullptr, -1, false);
    EXPECT_EQ(text(sale, 208), "15 Mass/ERROR");
    EXPECT_EQ(text(sale, 515), " Unable to install, lacking 4 Economy") << "mode 2 tests the ratings too";
    EXPECT_TRUE(shown(sale, 515));
    hold->setComponentType(99);
    // The same node is filled again with Economy raised to 4, so the requirement line shown a
    // moment ago has to be hidden by the refill.
    fillComponentDetail(builder, sale, hold, false, 2, 1, 9, 9, 4, nullptr, -1, false);
    EXPECT_EQ(text(sale, 210), "ERROR");
    EXPECT_FALSE(shown(sale, 515)) << "a requirement equal to the rating is met";
}

// The pieces of a description are joined by "; ": a shipped component text closing on its own full stop
// would read "Bridge.; Ship's Command Center".
TEST_F(DescriptionPanelTest, ShippedComponentTextsJoinCleanly)
{
    sg::SGNode* row = freshNode();
    fillComponentDetail(builder, row, component(1, 1, "Bridge"), false, 0, 1, -1, -1, -1, nullptr, -1, false);
    // The text is written out in full here. An expectation put together from the model's own
    // strings would carry a stray full stop along and still match.
    EXPECT_EQ(text(row, 202), "Bridge; Ship's Command Center; includes Captain's Quarters");
}

// Rests the pointer on rating icons and values and reads the box that opens, across a first fill,
// a refill with another component, a removal by tag and a fill after that.
TEST_F(DescriptionPanelTest, RatingRowsExplainThemselvesOnTheHoverLayer)
{
    KV2HoverLayer* layer = KV2HoverLayer::create();
    scene->addChild(layer, 1000);
    sg::SGNode* node = freshNode();
    // Away from the origin, a hover area measured in the panel's own coordinates would lie 100
    // units off on both axes.
    node->setPosition(SGPoint(100, 100));
    // Read afresh for each fill: a frame drains the list they come in.
    const auto laser = [&] { return component(1, 4, "Pulse Laser Mount"); };
    // Frames have to pass before the pointer comes to rest and again before the box is looked up.
    // The title is copied into a string ahead of moveOn(), so it does not depend on the box
    // staying open. With no box, the result is "<no box>" and the comparison fails without a
    // crash.
    const auto restedTitle = [&](int tag) {
        tick(0.1f);
        restOnNode(node->getChildByTag(tag));
        tick(0.1f);
        auto* box = dynamic_cast<KVHover*>(layer->getShownHover());
        const std::string title = box != nullptr ? box->getTitle() : "<no box>";
        moveOn();
        return title;
    };
    fillComponentDetail(builder, node, laser(), false, 0, 1, -1, -1, -1, layer, 1, false);
    // Eight fits the four rating rows with one box for the icon and one for the value of each.
    EXPECT_EQ(layer->getHovers()->count(), 8u);
    EXPECT_EQ(restedTitle(1002), "Gunnery Rating");
    // A list recycles the row for a hold: the third row is its Navigation now.
    fillComponentDetail(builder, node, component(2, 2, "Cargo Hold"), false, 0, 1, -1, -1, -1, layer, 1, false);
    EXPECT_EQ(layer->getHovers()->count(), 8u) << "a refresh gives the rows new boxes in place of the old";
    EXPECT_EQ(restedTitle(1002), "Navigation Rating");
    EXPECT_EQ(restedTitle(2002), "Navigation Rating");
    // The tag is the one given to the fills, so one call clears all the boxes of this panel.
    layer->removeHoversWithTag(1);
    EXPECT_EQ(layer->getHovers()->count(), 0u);

    fillComponentDetail(builder, node, laser(), false, 0, 1, -1, -1, -1, layer, 1, false);
    tick(0.1f);
    restOnNode(node->getChildByTag(2002));
    tick(0.1f);
    auto* box = dynamic_cast<KVHover*>(layer->getShownHover());
    // Stops the test here, since the next lines dereference the box.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitle(), "Gunnery Rating");
    EXPECT_EQ(box->getBody(), "Primary rating for determining chance-to-hit with Ship Weapons in Ship Combat.");
    moveOn();
}

// Covers a craft type offered for sale in the wide layout, then a carried craft in the compact
// one, which is refilled with other damage, type and hull values.
TEST_F(DescriptionPanelTest, CraftForSaleAndCarried)
{
    sg::SGArray* types = gamedb::readSmallCrafts(*databases().save);
    ASSERT_GT(types->count(), 0u);
    auto* wasp = static_cast<KVESmallCraftModel*>(types->objectAtIndex(0));
    // The exact numbers below belong to this craft, so a different first row ends the test at
    // once.
    ASSERT_EQ(wasp->getCraftName(), "Wasp");
    // The craft's weapon travels as its attached object, and the damage and hit chances in the
    // panel come from it.
    wasp->setAttachedObject(databases().data->readShipWeapon(wasp->getShipWeaponId()));
    wasp->setMinZuza(4);
    wasp->setMinMil(3);
    wasp->setMinRank(2);
    wasp->setFactionId(3);

    KV2HoverLayer* layer = KV2HoverLayer::create();
    scene->addChild(layer, 1000);
    sg::SGNode* sale = freshNode();
    // The ratings are 2 Starport, 3 Military, 5 Economy and rank 1. Starport 4 > 2 and rank 2 > 1
    // are lacking, while Military 3 equals the rating and is left out of the message. With the
    // factor 0.9, a shown price of 3600 goes back to 4000.
    fillSmallCraftTypeDetail(builder, sale, wasp, false, 1, 0.9f, 2, 3, 5, 1, layer, 1);
    EXPECT_SIZE_EQ(sale->getContentSize(), SGSize(800, 345));
    EXPECT_EQ(layer->getHovers()->count(), 22u);
    struct Line {
        int tag;
        std::string text;
    };
    const Line saleLines[] = {
        {201, "Wasp"},
        {208, "Interdictor (Class 1)"},
        {211, std::string("Costs ") + formatMoney(3600)},
        {515, " Unable to purchase, lacking 4 Starport, Rank 2"},
        {202, "Attacks or defends with Lvl 1 Flak Battery; 2% to hit enemy craft, 1% to hit ships, 2% Evasion Chance; "
              "Strikes with 0% Critical and 0% Crippling Chance"},
        {2000, "10 Hull"},
        {2001, "5% Armor"},
        {2002, "2% Shield"},
        {2005, "2 Fuel/Launch"},
        {2007, "1 Gunnery"},
        {2008, "0 Electronics"},
        {2020, "3-3 Damage"},
    };
    for (const Line& l : saleLines) {
        SCOPED_TRACE(l.tag);
        EXPECT_EQ(text(sale, l.tag), l.text);
    }
    EXPECT_TRUE(shown(sale, 515));
    EXPECT_EQ(static_cast<sg::SGLabelBMFont*>(sale->getChildByTag(2008))->getOpacity(), 76) << "no electronics";
    EXPECT_FALSE(shown(sale, 2021)) << "no void or radiation damage";
    EXPECT_TRUE(shown(sale, 1241)) << "banner only for a faction";
    EXPECT_POINT_EQ(sale->getChildByTag(1000)->getPosition(), SGPoint(190, 245));

    KVEGameSmallCraftModel* carried = KVEGameSmallCraftModel::create();
    carried->setId(5);
    carried->setCraftName(wasp->getCraftName());
    carried->setCraftTypeId(wasp->getCraftTypeId());
    carried->setLevel(wasp->getLevel());
    carried->setMaxHull(40);
    carried->setCraftDamage(10);
    carried->setCraftMaintenance(2);
    carried->setCraftArmor(30);
    carried->setPngPath(wasp->getPngPath());
    // An empty weapon model is attached, not null. The panel has to treat it as no weapon, leaving
    // the role text blank and the weapon rows hidden.
    carried->setAttachedObject(KVEShipWeaponModel::create());
    sg::SGNode* owned = freshNode();
    fillSmallCraftDetail(builder, owned, carried, true, 0, 1, -1, -1, -1, -1, nullptr, -1);
    EXPECT_SIZE_EQ(owned->getContentSize(), SGSize(500, 430));
    // The hull shown is what remains: 40 less 10 damage is 30. The status gives the same damage as
    // a share, 10 / 40 = 25%, followed by the maintenance of 2 as "+2 MP".
    EXPECT_EQ(text(owned, 2000), "30/40 Hull");
    EXPECT_EQ(text(owned, 211), "25% Damage +2 MP");
    EXPECT_EQ(text(owned, 2001), "60% Armor");
    EXPECT_EQ(text(owned, 202), "") << "an interdictor without a weapon has no role";
    EXPECT_FALSE(shown(owned, 515));
    EXPECT_FALSE(shown(owned, 1241)) << "no banner in mode 0";
    EXPECT_FALSE(shown(owned, 2020)) << "no weapon rows without a weapon";
    // The frame name is the craft's picture path with "_top.png" added.
    EXPECT_TRUE(shows(owned, 124, "craft/wasp.png_top.png")) << "the Wasp shows its own top view";

    // A refresh with another craft adds nothing and rewords the rows.
    const unsigned int children = owned->getChildrenCount();
    // The maintenance is still 2, but with no damage the whole status line goes blank, "+2 MP"
    // included.
    carried->setCraftDamage(0);
    // Type 3 is a shuttle, whose role text does not need a weapon, so the description fills in
    // although the attached model is still empty.
    carried->setCraftTypeId(3);
    fillSmallCraftDetail(builder, owned, carried, true, 0, 1, -1, -1, -1, -1, nullptr, -1);
    EXPECT_EQ(owned->getChildrenCount(), children);
    EXPECT_EQ(text(owned, 211), "");
    EXPECT_EQ(text(owned, 208), "Shuttle (Class 1)");
    EXPECT_EQ(text(owned, 202), "Launches boarding assaults against capital ships; 0% Boarding Chance and 0% Evasion Chance");

    // A craft type without hull points shows no damage share.
    carried->setMaxHull(0);
    // 3 damage over 0 hull must not divide: the share reads 0%, and the line stays because there
    // is damage to report.
    carried->setCraftDamage(3);
    fillSmallCraftDetail(builder, owned, carried, true, 0, 1, -1, -1, -1, -1, nullptr, -1);
    EXPECT_EQ(text(owned, 211), "0% Damage +2 MP");
}

// A recycled hangar row that now shows another craft tells that craft's
// special damage in its hover, icon and value alike, and holds one box a
// trigger.
TEST_F(DescriptionPanelTest, ARefilledCraftRowTellsTheDamageKindItShows)
{
    KV2HoverLayer* layer = KV2HoverLayer::create();
    scene->addChild(layer, 1000);
    sg::SGNode* row = freshNode();
    struct Case {
        int voidDamage;
        int radDamage;
        const char* title;
    };
    // The kind changes with each refill, from radiation to void and back, so a box kept from the
    // fill before would show the wrong title.
    const Case cases[] = {{0, 7, "Radiation Damage"}, {10, 0, "Void Damage"}, {0, 3, "Radiation Damage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Read afresh for each fill: a frame drains the list it comes in.
        sg::SGArray* types = gamedb::readSmallCrafts(*databases().save);
        ASSERT_GT(types->count(), 0u);
        auto* craft = static_cast<KVESmallCraftModel*>(types->objectAtIndex(0));
        KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
        // The weapon gets an id and some damage, in contrast to the empty model that counts as no
        // weapon.
        weapon->setId(9);
        weapon->setDamage(2);
        weapon->setVoidDamage(c.voidDamage);
        weapon->setRadDamage(c.radDamage);
        craft->setAttachedObject(weapon);
        fillSmallCraftTypeDetail(builder, row, craft, false, 1, 1, 9, 9, 9, 9, layer, 1);
        // The count stays at 22 after each of the three fills, so the new boxes replace the old
        // ones and do not pile up.
        EXPECT_EQ(layer->getHovers()->count(), 22u);
        for (int tag : {1021, 2021}) {
            tick(0.1f);
            restOnNode(row->getChildByTag(tag));
            tick(0.1f);
            auto* box = dynamic_cast<KVHover*>(layer->getShownHover());
            ASSERT_NE(box, nullptr) << tag;
            EXPECT_EQ(box->getTitle(), c.title) << tag;
            moveOn();
        }
    }
}

// A ship figure holding shipped compartments.
class ShipPanelTest : public DescriptionPanelTest {
protected:
    // Builds a ship around the given parts, keeping their order, which the grid's hover list
    // follows. The summary and effect are blank objects, ready for a test to set the one or two
    // values it needs.
    KVMapShipSprite* shipWith(std::initializer_list<KVEShipDeckCompartmentModel*> parts)
    {
        KVMapShipSprite* ship = KVMapShipSprite::create();
        sg::SGArray* list = sg::SGArray::create();
        for (KVEShipDeckCompartmentModel* part : parts) {
            list->addObject(part);
        }
        ship->setCompartments(list);
        ship->setShipSummary(KVEShipComponentModel::create());
        ship->setShipEffect(KVEShipEffectModel::create());
        return ship;
    }
};

// Checks the nine reactor lines, each of which is both a label and the trigger of the hover with
// the same index.
TEST_F(ShipPanelTest, ReactorPanelLinesAndHovers)
{
    KVEShipEngineModel* engine = databases().data->readShipEngine(1);
    KVEShipDeckCompartmentModel* drive = component(2, 3, "Ion Drive");
    KVMapShipSprite* ship = shipWith({drive});
    ship->getShipSummary()->setJumpCost(7);
    // The safety line gives the engine's own 60 and, in brackets, the value with the effect: 60 -
    // 2 = 58.
    ship->getShipEffect()->setEngineSafety(-2);
    KV2HoverLayer* layer = KV2HoverLayer::create();
    scene->addChild(layer, 1000);
    sg::SGNode* parent = freshNode();
    addReactorPanel(builder, parent, ship, engine, layer, 5);
    EXPECT_SIZE_EQ(parent->getContentSize(), SGSize(220, 300));
    ASSERT_EQ(layer->getTriggers()->count(), 9u);
    const char* lines[] = {"Ion Drive", "1 Fuel per AU", "1 Fuel per Encounter", "3 Reactor Points (RP)",
                           "1 RP to Change Range", "Speed: 2", "Agility: 2", "Jump Cost: 7", "Safety: 60 (58)"};
    for (unsigned int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(layer->getTriggers()->objectAtIndex(i))->getString(), lines[i]);
        // The hovers carry tag 0, not the 5 passed in the call, so clearing them takes tag 0.
        EXPECT_EQ(static_cast<KVHover*>(layer->getHovers()->objectAtIndex(i))->getHoverTag(), 0);
    }
    // Compares the first 22 characters only, exactly the length of the expected opening, and
    // leaves the rest of the footnote free.
    EXPECT_EQ(static_cast<KVHover*>(layer->getHovers()->objectAtIndex(5))->getFootnote().substr(0, 22),
              "In ship combat, Engine");

    // A long engine compartment name shows shortened, whole in the hover.
    drive->setComponentName("Overclocked Ion Drive Mk2");
    sg::SGNode* second = freshNode();
    // Without this the old hovers would stay at the front of the lists, and index 0 would still be
    // the first panel's name line.
    layer->removeHoversWithTag(0);
    addReactorPanel(builder, second, ship, engine, layer, 5);
    // The 25 characters of the name are cut to 17, with no ellipsis. The line follows the renamed
    // compartment, as the engine row is unchanged.
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(layer->getTriggers()->objectAtIndex(0))->getString(),
                 "Overclocked Ion D");
    EXPECT_EQ(static_cast<KVHover*>(layer->getHovers()->objectAtIndex(0))->getTitle(), "Overclocked Ion Drive Mk2");
}

// Counts the ship's weapons by range and checks one bar for each range, from 5 down to 1.
TEST_F(ShipPanelTest, RangeChartBars)
{
    KVEShipDeckCompartmentModel* laserA = component(1, 4, "Pulse Laser Mount");  // range 3
    KVEShipDeckCompartmentModel* laserB = component(1, 4, "Pulse Laser Mount");
    KVEShipDeckCompartmentModel* cannon = component(2, 4, "Mass Cannon Mount");  // range 5
    // A locker is type 10, not a weapon mount of type 4, so the chart must pass over it even with
    // a weapon attached. Counting it would alter one of the bars.
    KVEShipDeckCompartmentModel* locker = component(1, 10, "Weapons Locker");
    locker->setShipWeaponId(2);
    locker->setShipWeapon(databases().data->readShipWeapon(2));
    // A mount with no weapon object is left out too. The chart is given no database to load one
    // from, so weapons must be linked beforehand.
    KVEShipDeckCompartmentModel* unlinked = component(1, 4, "Pulse Laser Mount");
    unlinked->setShipWeapon(nullptr);
    sg::SGNode* parent = freshNode();
    addShipRangeChart(builder, parent, shipWith({laserA, laserB, cannon, locker, unlinked}), nullptr, -1);
    EXPECT_SIZE_EQ(parent->getContentSize(), SGSize(215, 150));
    sg::SGArray* children = parent->getChildren();
    ASSERT_EQ(children->count(), 6u);
    // Bars for ranges 5, 4, 3, 2, 1 after the frame.
    const float heights[5] = {45, -1, 90, -1, -1};
    // Child 0 is the frame, hence the i + 1. A height of -1 marks a range without weapons, which
    // shows the disabled sprite. Two lasers at range 3 give 90 and one cannon at range 5 gives 45.
    // Bars stand 34 apart: x is 26, 60, 94, 128 and 162.
    for (unsigned int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* bar = static_cast<sg::SGNode*>(children->objectAtIndex(i + 1));
        EXPECT_POINT_EQ(bar->getPosition(), SGPoint(26.0f + 34.0f * static_cast<float>(i), 60));
        if (heights[i] > 0) {
            EXPECT_FLOAT_EQ(bar->getContentSize().height, heights[i]);
        } else {
            auto* sprite = dynamic_cast<sg::SGSprite*>(bar);
            ASSERT_NE(sprite, nullptr);
            EXPECT_TRUE(sprite->isFrameDisplayed(
                sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("shiprange_disabled.png")));
        }
    }

    // A ship without compartments still gets the frame and five bars.
    sg::SGNode* empty = freshNode();
    addShipRangeChart(builder, empty, shipWith({}), nullptr, -1);
    EXPECT_EQ(empty->getChildrenCount(), 6u);
}

// Lays out four compartments of three sizes and checks what the grid links by itself, the order of
// its hovers, its totals and its dimming.
TEST_F(ShipPanelTest, CompartmentGridBoxesCountsAndHovers)
{
    KVEShipDeckCompartmentModel* bridge = component(1, 1, "Bridge");
    KVEShipDeckCompartmentModel* laser = component(1, 4, "Pulse Laser Mount");
    laser->setShipWeapon(nullptr);  // the grid links it itself
    // 61 here and 60 on the hold below sit on either side of the limit: the laser is dimmed and
    // the hold is not.
    laser->setComponentDamage(61);
    KVEShipDeckCompartmentModel* hold = component(2, 2, "Cargo Hold");
    hold->setComponentDamage(60);
    KVEShipDeckCompartmentModel* hangar = component(3, 25, "Hangar Bay");
    hangar->setId(44);
    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    // The craft names its hangar by compartment id. The matching 44 lets the grid attach the craft
    // to the hangar, which is checked after the call.
    craft->setShipCompartmentId(44);
    KVMapShipSprite* ship = shipWith({bridge, laser, hold, hangar});
    ship->getSmallCrafts()->addObject(craft);

    KV2HoverLayer* layer = KV2HoverLayer::create();
    scene->addChild(layer, 1000);
    sg::SGNode* parent = freshNode();
    addCompartmentGrid(builder, SGSize(1280, 720), databases().data.get(), parent, ship, layer, 2);
    EXPECT_NE(laser->getShipWeapon(), nullptr);
    EXPECT_EQ(laser->getShipWeapon()->getRange(), 3);
    EXPECT_EQ(hangar->getSmallCraft(), craft);
    // Four compartment hovers, then three count and three mass hovers.
    ASSERT_EQ(layer->getHovers()->count(), 10u);
    // The small box holds two parts but reads 1/2 with the laser at 61% damage, while the hold at
    // 60% still gives 1/1. Mass leaves nothing out: bridge 10 and laser 8 make 18.
    const char* labels[] = {"SMALL Components: 1/2", "MEDIUM Components: 1/1", "LARGE Components: 1/1",
                            "Total Mass: 18",        "Total Mass: 15",         "Total Mass: 40"};
    for (unsigned int i = 0; i < 6; ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(layer->getTriggers()->objectAtIndex(4 + i))->getString(),
                     labels[i]);
        EXPECT_EQ(static_cast<KVHover*>(layer->getHovers()->objectAtIndex(4 + i))->getHoverTag(), 2);
    }
    // The first four triggers follow the order of the parts given to the ship: bridge, laser,
    // hold, hangar.
    auto* laserImage = static_cast<sg::SGSprite*>(layer->getTriggers()->objectAtIndex(1));
    EXPECT_EQ(laserImage->getOpacity(), 128) << "above 60% damage it is dimmed";
    EXPECT_EQ(static_cast<sg::SGSprite*>(layer->getTriggers()->objectAtIndex(2))->getOpacity(), 255);
    EXPECT_POINT_EQ(laserImage->getPosition(), SGPoint(183, 210)) << "second in the small box";
    EXPECT_POINT_EQ(static_cast<sg::SGNode*>(layer->getTriggers()->objectAtIndex(3))->getPosition(), SGPoint(75, 85))
        << "a short large box";
    // Tag 904 is the cell for range 3, red for the laser. Finding exactly one shows that the
    // bridge, hold and hangar get no range cells.
    std::vector<sg::SGNode*> pips = findAllByTag(parent, 904);
    ASSERT_EQ(pips.size(), 1u);
    EXPECT_TRUE(static_cast<sg::SGSprite*>(pips[0])->isFrameDisplayed(
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_combat_rangefinder_ship_red.png")));

    // A weapon compartment without a weapon row shows gray pips only.
    KVEShipDeckCompartmentModel* unarmed = component(1, 4, "Pulse Laser Mount");
    // Clearing the object alone would not do, because the grid would load the weapon again from
    // its id; 0 leaves it nothing to load.
    unarmed->setShipWeaponId(0);
    unarmed->setShipWeapon(nullptr);
    sg::SGNode* other = freshNode();
    addCompartmentGrid(builder, SGSize(1280, 720), databases().data.get(), other, shipWith({unarmed}), nullptr, 2);
    // Tags 902 to 906 are ranges 1 to 5. Each must occur once and be gray, so the row of cells is
    // drawn in full even without a weapon.
    for (int tag = 902; tag <= 906; ++tag) {
        SCOPED_TRACE(tag);
        std::vector<sg::SGNode*> found = findAllByTag(other, tag);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(static_cast<sg::SGSprite*>(found[0])->isFrameDisplayed(
            sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_combat_rangefinder_ship_gray.png")));
    }
}

}  // namespace
