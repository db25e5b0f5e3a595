/*
 * Checks the ship, captain and crew item panels by what a builder call leaves behind: label
 * strings, tagged children, sprite frames, content sizes and hover boxes. The ship and captain
 * panels add their text lines to a hover layer as triggers, and each trigger shares its index with
 * the hover box that explains it. Those lines pile up on the layer, so a test clears them by tag
 * or takes a new layer before it reads by index again. The item panels put labels under fixed
 * tags, and a second call on the same node refreshes its children instead of adding more. The last
 * tests cover draw order, pixels drawn and models without a database row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/ui/KitBuilder.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "labels/SGLabelBMFont.h"
#include "panels/KVPanels.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVDifficultyTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGDrawOrder.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestFrameCapture.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

using sg::SGSize;

namespace {

// Ship, captain and crew item panels built headless and read back by their
// lines, tags and hover boxes.
class ItemAndShipPanelsTest : public sgtest::ScreenTest {
protected:
    sg::SGNode* emptyNode()
    {
        sg::SGNode* node = sg::SGNode::create();
        // The scene holds the node from here on, so tests can keep the raw pointer without
        // retaining it. Nodes from earlier calls stay in the scene until a test removes them.
        scene->addChild(node);
        return node;
    }

    KV2HoverLayer* hoverLayer()
    {
        KV2HoverLayer* layer = KV2HoverLayer::create();
        // Z-order 1000 puts the layer above the panels, which are added to the scene at the
        // default order.
        scene->addChild(layer, 1000);
        return layer;
    }

    static std::vector<std::string> lines(KV2HoverLayer* layer)
    {
        std::vector<std::string> texts;
        for (unsigned int i = 0; i < layer->getTriggers()->count(); ++i) {
            // The cast is unchecked, so this works for layers whose triggers are all bitmap font
            // labels, as with the ship and captain panels. The armor panel also has a box for its
            // dodge icon, so the item tests read labels by tag instead.
            texts.emplace_back(static_cast<sg::SGLabelBMFont*>(layer->getTriggers()->objectAtIndex(i))->getString());
        }
        return texts;
    }
    static KVHover* hover(KV2HoverLayer* layer, unsigned int index)
    {
        // The index is not checked here. A test that reads a box by number relies on the panel
        // having made at least that many.
        return static_cast<KVHover*>(layer->getHovers()->objectAtIndex(index));
    }
    static std::string labelText(sg::SGNode* node, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(tag));
        return label != nullptr ? label->getString() : "<none>";
    }
    static bool showsFrame(sg::SGNode* node, int tag, const char* frame)
    {
        // A child that is missing or not a sprite counts as not showing the frame, so the caller
        // gets a failed expectation instead of a crash.
        auto* sprite = dynamic_cast<sg::SGSprite*>(node->getChildByTag(tag));
        return sprite != nullptr &&
               sprite->isFrameDisplayed(sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }

    // A ship figure with plain rows, as the status screens fill it.
    KVMapShipSprite* statsShip()
    {
        KVMapShipSprite* ship = KVMapShipSprite::create();
        // Each row is attached up front because the tests write straight through getShipType(),
        // getShipSummary() and the other getters. The small craft array is left out, so a test
        // that gives the ship a launch bay sets one itself.
        ship->setGameShip(KVEGameShipModel::create());
        ship->setShipType(KVEShipTypeModel::create());
        ship->setShipSummary(KVEShipComponentModel::create());
        ship->setShipEffect(KVEShipEffectModel::create());
        ship->setCaptain(KVEGameCharacterModel::create());
        return ship;
    }

    // Passed to each panel call in a test. GoogleTest makes a new fixture for every test, so
    // nothing the builder holds carries over from one test to the next.
    kittest::Builder builder;
};

// Sets each figure to a different value where it can, so a line that reads the wrong field shows
// up in the text. Armor and shield are sums of hull and components: 4 + 6 = 10 and 14 + 10 = 24.
// The other pairs print the current figure before its limit.
TEST_F(ItemAndShipPanelsTest, ShipStatisticsLinesAndHovers)
{
    KVMapShipSprite* ship = statsShip();
    ship->getShipType()->setBaseMass(120);
    ship->getShipType()->setBaseArmor(4);
    ship->getShipType()->setBaseDeflection(14);
    ship->getShipType()->setMaxCraft(4);
    ship->getShipSummary()->setMass(130);
    ship->getShipSummary()->setArmorBonus(6);
    ship->getShipSummary()->setDeflectionBonus(10);
    ship->getShipSummary()->setMedicalRating(3);
    ship->getShipSummary()->setHoldsGuest(6);
    ship->getShipSummary()->setHoldsPrisoner(2);
    ship->getShipSummary()->setHoldsCraft(2);
    ship->getGameShip()->setHull(80);
    ship->getGameShip()->setHullMax(90);
    ship->getGameShip()->setFuel(12);
    ship->getGameShip()->setFuelMax(40);
    ship->setPassengerCount(1);
    KV2HoverLayer* layer = hoverLayer();
    sg::SGNode* parent = emptyNode();
    addShipStatsPanel(builder, parent, ship, layer, 1);
    EXPECT_SIZE_EQ(parent->getContentSize(), SGSize(235, 300));
    EXPECT_EQ(lines(layer), (std::vector<std::string>{"Mass: 130/120", "Hull: 80/90", "Fuel: 12/40",
                                                      "Armor: 10 (Blocks 37%)", "Shield: 24 (Blocks 41%)",
                                                      "Medical: 3 ", "Passengers: 1/6", "Prisoners: 0/2",
                                                      "No Launch Capability"}));
    // The ship panel files its boxes under hover tag 0 even though the last argument is 1. That
    // argument is therefore not the hover tag here, unlike the last argument of the item panels,
    // and clearing has to use 0.
    for (unsigned int i = 0; i < layer->getHovers()->count(); ++i) {
        EXPECT_EQ(hover(layer, i)->getHoverTag(), 0);
    }
    EXPECT_EQ(hover(layer, 3)->getTitle(), "Hull Armor");
    EXPECT_EQ(hover(layer, 3)->getFootnote(),
              "A ship hull's base Armor and Armor from components maxes out at 60%. Buffing Talents in ship combat can "
              "raise Armor to a maximum of 75%.");
    EXPECT_EQ(hover(layer, 8)->getTitle(), "No Craft Launch Bay");

    // One launch bay: the craft line counts the craft against the hangars.
    ship->setLaunchBayCount(1);
    // An empty array stands for a bay with no craft docked, which gives the leading 0 in the craft
    // line.
    ship->setSmallCrafts(sg::SGArray::create());
    // Without this the second panel would add its lines after the first nine, and index 8 would
    // still read "No Launch Capability".
    layer->removeHoversWithTag(0);
    addShipStatsPanel(builder, emptyNode(), ship, layer, 1);
    // Stops the test before the reads at index 8 if the count is off. It also shows that removing
    // hovers by tag takes their triggers away too, since nine are left rather than eighteen.
    ASSERT_EQ(layer->getTriggers()->count(), 9u);
    // The three numbers are craft docked, hangars fitted (setHoldsCraft) and the most hangars the
    // hull can sustain (setMaxCraft).
    EXPECT_EQ(lines(layer)[8], "Craft: 0/2/4");
    EXPECT_EQ(hover(layer, 8)->getBody(),
              "This ship hull can at maximum sustain 4 hangars for craft. Currently there are 0 craft docked in 2 "
              "hangars.");
}

TEST_F(ItemAndShipPanelsTest, ArmorAndShieldBlockedShares)
{
    struct Case {
        int armor, shield;
        const char* armorLine;
        const char* shieldLine;
    };
    // The armor shares fit 6a / (100 + 6a) with the fraction cut off: 5 gives 30/130 = 23%, and 1
    // gives 6/106 = 5%, where rounding would give 6%. Shields fit the same curve with 3 per point,
    // so 10 gives 23% as well. Armor stops at 60%, which 25 reaches exactly, while 100 would
    // otherwise give 85%. Negative values mirror the positive ones, so -5 armor gives -23%.
    const Case cases[] = {
        {0, 10, "Armor: 0 (Blocks 0%)", "Shield: 10 (Blocks 23%)"},
        {1, 20, "Armor: 1 (Blocks 5%)", "Shield: 20 (Blocks 37%)"},
        {2, 50, "Armor: 2 (Blocks 10%)", "Shield: 50 (Blocks 60%)"},
        {5, 24, "Armor: 5 (Blocks 23%)", "Shield: 24 (Blocks 41%)"},
        {20, 0, "Armor: 20 (Blocks 54%)", "Shield: 0 (Blocks 0%)"},
        {25, 0, "Armor: 25 (Blocks 60%)", "Shield: 0 (Blocks 0%)"},
        {26, 0, "Armor: 26 (Blocks 60%)", "Shield: 0 (Blocks 0%)"},
        {100, 0, "Armor: 100 (Blocks 60%)", "Shield: 0 (Blocks 0%)"},
        {-5, -10, "Armor: -5 (Blocks -23%)", "Shield: -10 (Blocks -23%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armorLine);
        KVMapShipSprite* ship = statsShip();
        // Splits the armor between hull and components so that the share has to come from the sum.
        // For the first case that is -3 + 3 = 0, and for the last -8 + 3 = -5.
        ship->getShipType()->setBaseArmor(c.armor - 3);
        ship->getShipSummary()->setArmorBonus(3);
        ship->getShipType()->setBaseDeflection(c.shield);
        // A new layer for each case keeps indexes 3 and 4 pointing at this case's armor and shield
        // lines.
        KV2HoverLayer* layer = hoverLayer();
        addShipStatsPanel(builder, emptyNode(), ship, layer, 1);
        EXPECT_EQ(lines(layer)[3], c.armorLine);
        EXPECT_EQ(lines(layer)[4], c.shieldLine);
    }
}

// The panel returns a height of 10 plus 30 for each line: 10 with none, 40 with one, 70 with two.
// The content size stays at 235 by 300 even when there is nothing to list.
TEST_F(ItemAndShipPanelsTest, CombatBonusesOnlyPositiveInTableOrder)
{
    KVMapShipSprite* ship = statsShip();
    KV2HoverLayer* layer = hoverLayer();
    sg::SGNode* empty = emptyNode();
    EXPECT_EQ(addShipCombatBonusPanel(builder, empty, ship, layer, 1), 10);
    EXPECT_EQ(layer->getTriggers()->count(), 0u);
    EXPECT_SIZE_EQ(empty->getContentSize(), SGSize(235, 300));

    // Escape is set before cloak but listed after it, so the order comes from the panel and not
    // from the calls. The damage bonus of -4 gets no line, which keeps the height at 10 + 2 * 30 =
    // 70. A cloak bonus of 3 reads as a drop in encounters, hence the minus sign.
    ship->getShipEffect()->setEscapeBonus(2);
    ship->getShipEffect()->setCloakBonus(3);
    ship->getShipEffect()->setDamageBonus(-4);
    EXPECT_EQ(addShipCombatBonusPanel(builder, emptyNode(), ship, layer, 1), 70);
    EXPECT_EQ(lines(layer), (std::vector<std::string>{"-3% Ship Encounters", "+2 Escape"}));
    EXPECT_EQ(hover(layer, 0)->getTitle(), "Encounter Rate");
    EXPECT_EQ(hover(layer, 1)->getHoverTag(), 0);

    // Craft evasion is capped by the hull and names the cap.
    layer->removeHoversWithTag(0);
    KVMapShipSprite* evasive = statsShip();
    // The bonus of 30 is above the hull's limit of 20, so the line shows 20%.
    evasive->getShipEffect()->setCraftDefenseBonus(30);
    evasive->getShipType()->setMaxCraftDefense(20);
    EXPECT_EQ(addShipCombatBonusPanel(builder, emptyNode(), evasive, layer, 1), 40);
    EXPECT_EQ(lines(layer), (std::vector<std::string>{"20% Craft Evade"}));
    EXPECT_EQ(hover(layer, 0)->getFootnote(), "This ship hull's maximum Craft Evasion is 20%.");
    layer->removeHoversWithTag(0);
    // With a limit of 0 the line stays and reads 0%. Whether a line appears depends on the bonus
    // itself, still 30, and not on the capped value.
    evasive->getShipType()->setMaxCraftDefense(0);
    addShipCombatBonusPanel(builder, emptyNode(), evasive, layer, 1);
    EXPECT_EQ(lines(layer), (std::vector<std::string>{"0% Craft Evade"}));

    // Every bonus at once: sixteen lines.
    layer->removeHoversWithTag(0);
    KVEShipEffectModel* all = evasive->getShipEffect();
    // Walks over pointers to the setters so that each bonus gets the same value of 1. This is the
    // same row as above, so its craft bonus of 30 is still set and adds Craft Evade to the fifteen
    // set here.
    for (void (KVEShipEffectModel::*set)(int) :
         {&KVEShipEffectModel::setBoardingBonus, &KVEShipEffectModel::setRangedAttackBonus,
          &KVEShipEffectModel::setDamageBonus, &KVEShipEffectModel::setCritBonus,
          &KVEShipEffectModel::setDefensiveBonus, &KVEShipEffectModel::setArmorBonus,
          &KVEShipEffectModel::setDeflectionBonus, &KVEShipEffectModel::setMoveBonus,
          &KVEShipEffectModel::setCloakBonus, &KVEShipEffectModel::setEscapeBonus, &KVEShipEffectModel::setRadDamage,
          &KVEShipEffectModel::setVoidDamage, &KVEShipEffectModel::setRadRes, &KVEShipEffectModel::setVoidRes,
          &KVEShipEffectModel::setInitBonus}) {
        (all->*set)(1);
    }
    all->setReactorBonus(5);
    // 10 + 16 * 30 = 490, so the returned height checks the number of lines as well.
    EXPECT_EQ(addShipCombatBonusPanel(builder, emptyNode(), evasive, layer, 1), 490);
    EXPECT_EQ(lines(layer).front(), "+1 Boarding");
    EXPECT_EQ(lines(layer)[1], "+1% Accuracy");
    EXPECT_EQ(lines(layer)[14], "+1 Initiative");
}

// The turn line counts from turn 35: turn 35 reads "0 Turns", and turn 555 below reads 555 - 35 =
// 520. A preset difficulty takes its texts from the difficulty functions, while difficulty 0
// builds them from the game's own scales.
TEST_F(ItemAndShipPanelsTest, CaptainPresetAndCustomDifficulty)
{
    KVMapShipSprite* ship = statsShip();
    ship->getCaptain()->setLevel(3);
    KV2GameDataModel* game = KV2GameDataModel::create();
    game->setDifficult(2);
    game->setTurn(35);
    KV2HoverLayer* layer = hoverLayer();
    sg::SGNode* parent = emptyNode();
    addCaptainPanel(builder, parent, ship, game, layer, 1, "Pilot");
    EXPECT_SIZE_EQ(parent->getContentSize(), SGSize(235, 270));
    EXPECT_EQ(lines(layer), (std::vector<std::string>{"Level 3 Pilot", "Normal Difficulty", "Date 210.03AE",
                                                      "0 Turns"}));
    EXPECT_EQ(hover(layer, 0)->getBody(),
              "This ship is commanded by a Level 3 Pilot, a fully chartered Velmorran and legal holder of the rights "
              "of 'Captain.'");
    EXPECT_EQ(hover(layer, 1)->getTitle(), difficultyTagline(2));
    EXPECT_EQ(hover(layer, 1)->getBody(), std::string(difficultyDeathRuleText(2)) + "\n" +
                                              difficultyBonusText(2) + "\n" + difficultyEnemyText(2));

    struct Case {
        int defeatMode, deathSave;
        double gold, xp, lvl, hostile, crewCombat, combat;
        const char* rules;
    };
    // Profit and XP scales show as the part above 1, so 1.2 is a 20% bonus. Combat scales show as
    // the part below 1, so 0.8 is a 20% boost. Enemy level and challenge show as whole
    // percentages. In double arithmetic (1.2 - 1) * 100 falls just under 20, so simply cutting off
    // the fraction would print 19. Defeat mode 7 has no rule text, and its body starts with the
    // line break.
    const Case cases[] = {
        {1, 55, 1.2, 1.5, 1.1, 0.9, 0.8, 1.0,
         "Captain never dies. Officer and Crew get a Death Save (55% + Resilience Attribute) chance to survive a "
         "fatality\n20% Bonus Profits + 50% Bonus XP\nEnemies at 110% + Challenge 90% \n20% Crew Combat Boost + 0% "
         "Ship Combat Boost"},
        {2, 50, 1.0, 1.0, 1.0, 1.0, 0.8, 0.8,
         "Captain can permanently die. All characters get a Death Save (50% + Resilience Attribute) chance to "
         "survive a fatality\n0% Bonus Profits + 0% Bonus XP\nEnemies at 100% + Challenge 100% \n20% Crew Combat "
         "Boost + 20% Ship Combat Boost"},
        {7, 50, 1.25, 1.25, 1.0, 1.0, 1.0, 0.75,
         "\n25% Bonus Profits + 25% Bonus XP\nEnemies at 100% + Challenge 100% \n0% Crew Combat Boost + 25% Ship "
         "Combat Boost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defeatMode);
        // The difficulty is not set on this model, and the test expects the name for 0. That is
        // what selects the custom rules text.
        KV2GameDataModel* custom = KV2GameDataModel::create();
        custom->setTurn(555);
        custom->setDefeatMode(c.defeatMode);
        custom->setBaseDeathChance(c.deathSave);
        custom->setGoldScale(c.gold);
        custom->setXpScale(c.xp);
        custom->setLvlScale(c.lvl);
        custom->setHostileIndex(c.hostile);
        custom->setCrewCombatScale(c.crewCombat);
        custom->setCombatScale(c.combat);
        // The level, difficulty, date and turn lines must be the only ones on the layer, or
        // indexes 1 and 3 would read those of the previous panel.
        layer->removeHoversWithTag(0);
        addCaptainPanel(builder, emptyNode(), ship, custom, layer, 1, "Pilot");
        EXPECT_EQ(lines(layer)[1], std::string(difficultyName(0)) + " Difficulty");
        EXPECT_EQ(lines(layer)[3], "520 Turns");
        EXPECT_EQ(hover(layer, 1)->getBody(), c.rules);
    }
}

// Reuses one database row and overwrites its type, cost and count for each case. The range cells
// and the restriction follow the weapon type: types 1, 6 and 9 share a pattern, and type 3 keeps
// its own in modes 3 and 7. The source line follows the mode together with the cost.
TEST_F(ItemAndShipPanelsTest, WeaponSourceRestrictionAndRangeFinder)
{
    KVEWeaponModel* weapon = databases().data->readWeapon(1);
    ASSERT_NE(weapon->getId(), -1);
    struct Case {
        int type, cost, quantity, mode;
        const char* source;
        const char* restriction;
        const char* cells;  // B blue, R red, G gray, X crossed
    };
    // In mode 5 a cost of 0 asks whether to equip from the locker, and a price turns the line into
    // an inventory entry. In mode 3 a cost of 0 leaves it empty, and mode 7 leaves it empty even
    // at a cost of 50. Weapon prices have a thousands separator, so 1200 reads "$1,200".
    const Case cases[] = {
        {1, 0, 1, 1, "Auto from W. Locker", "", "GGBBRRGG"},
        {6, 0, 1, 2, "Picked from W. Locker", "Requires Blade Skill", "GGBBRRGG"},
        {2, 0, 1, 5, "Equip from W. Locker?", "", "BBGGRRRG"},
        {3, 0, 1, 3, "", "", "GBBBRRRG"},
        {4, 1200, 2, 3, "$1,200 x 2", "Cannot AoE Attack", "BBGXRRRR"},
        {5, 1200, 2, 5, "Inventory ($1,200 x 2)", "", "XGBBRRRG"},
        {9, 50, 1, 4, "$50 x 1", "", "GGBBRRGG"},
        {3, 50, 1, 7, "", "", "GBBBRRRG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " mode " + std::to_string(c.mode));
        weapon->setWeaponType(c.type);
        weapon->setCost(c.cost);
        weapon->setOwnedCount(c.quantity);
        sg::SGNode* panel = emptyNode();
        addWeaponPanel(builder, panel, weapon, c.mode);
        EXPECT_EQ(labelText(panel, 208), c.source);
        EXPECT_EQ(labelText(panel, 209), c.restriction);
        EXPECT_EQ(labelText(panel, 199), "Lvl " + std::to_string(weapon->getLevel()));
        EXPECT_EQ(labelText(panel, 201), weapon->getWeaponName());
        EXPECT_EQ(labelText(panel, 203), weapon->getDamageText());
        // The eight cells have tags 801 to 808, in the same order as the letters in the case. A
        // letter other than B, R or G means the crossed frame.
        for (int cell = 0; cell < 8; ++cell) {
            const char* frame = c.cells[cell] == 'B'   ? "ui_combat_rangefinder_blue.png"
                                : c.cells[cell] == 'R' ? "ui_combat_rangefinder_red.png"
                                : c.cells[cell] == 'G' ? "ui_combat_rangefinder_gray.png"
                                                       : "ui_combat_rangefinder_crew_x.png";
            EXPECT_TRUE(showsFrame(panel, 801 + cell, frame)) << "cell " << cell;
        }
    }
}

TEST_F(ItemAndShipPanelsTest, WeaponRefreshKeepsNodesAndHoverBoxesCarryTheTag)
{
    KVEWeaponModel* weapon = databases().data->readWeapon(1);
    weapon->setWeaponType(4);
    weapon->setCost(300);
    // Not for sale in mode 3 makes the node with tag 400 visible. The refresh below sets the
    // weapon for sale again and expects the same node to be hidden, not removed.
    weapon->setForSale(false);
    KV2HoverLayer* layer = hoverLayer();
    sg::SGNode* cell = emptyNode();
    addWeaponPanel(builder, cell, weapon, 3, layer, 7);
    ASSERT_EQ(layer->getHovers()->count(), 6u);
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_EQ(hover(layer, i)->getHoverTag(), 7);
    }
    EXPECT_EQ(hover(layer, 0)->getTitle(), "Attack Dice");
    // The triggers are the panel's own labels, so the boxes remain valid only as long as a refresh
    // keeps those nodes.
    EXPECT_EQ(layer->getTriggers()->objectAtIndex(0), cell->getChildByTag(202));
    EXPECT_EQ(layer->getTriggers()->objectAtIndex(5), cell->getChildByTag(208));
    EXPECT_TRUE(cell->getChildByTag(400)->isVisible());
    EXPECT_EQ(labelText(cell, 209), "Cannot AoE Attack");

    // The recycled cell takes another weapon without new nodes or hovers.
    const unsigned int children = cell->getChildrenCount();
    // Type 4 has the cells BBGXRRRR and type 1 has GGBBRRGG. Cell 804 must therefore go from
    // crossed to blue and cell 801 from blue to gray, which shows that the refresh rewrites the
    // frames and leaves none behind.
    weapon->setWeaponType(1);
    weapon->setForSale(true);
    weapon->setLevel(9);
    addWeaponPanel(builder, cell, weapon, 3, layer, 7);
    EXPECT_EQ(cell->getChildrenCount(), children);
    EXPECT_EQ(layer->getHovers()->count(), 6u);
    EXPECT_FALSE(cell->getChildByTag(400)->isVisible());
    EXPECT_EQ(labelText(cell, 209), "");
    EXPECT_EQ(labelText(cell, 199), "Lvl 9");
    EXPECT_TRUE(showsFrame(cell, 804, "ui_combat_rangefinder_blue.png")) << "the crossed cell is cleared";
    EXPECT_TRUE(showsFrame(cell, 801, "ui_combat_rangefinder_gray.png"));

    // The short form builds the same nodes without hover boxes.
    KV2HoverLayer* unused = hoverLayer();
    sg::SGNode* shortForm = emptyNode();
    addWeaponPanel(builder, shortForm, weapon, 3);
    EXPECT_EQ(shortForm->getChildrenCount(), children);
    EXPECT_EQ(unused->getHovers()->count(), 0u);
    EXPECT_EQ(cell->getChildByTag(400) != nullptr, true);
    sg::SGNode* worn = emptyNode();
    addWeaponPanel(builder, worn, weapon, 2);
    EXPECT_EQ(worn->getChildByTag(400), nullptr) << "only a dealer's offer can be unavailable";
}

// The soak line runs from half the value to the full value in whole numbers: 25 gives 12-25%, and
// 0 gives 0-0%. A dodge below zero swaps in the stealth icon and title, and its size is used as
// the maximum, so -2 reads "up to 2 maximum."
TEST_F(ItemAndShipPanelsTest, ArmorFiguresDodgeAndInitiative)
{
    KVEArmorModel* armor = databases().data->readArmor(1);
    ASSERT_NE(armor->getId(), -1);
    armor->setProtection(25);
    armor->setAbsorption(0);
    armor->setDodge(-2);
    armor->setInitScore(0);
    armor->setCost(0);
    KV2HoverLayer* layer = hoverLayer();
    sg::SGNode* panel = emptyNode();
    addArmorPanel(builder, panel, armor, 2, layer, 3);
    EXPECT_EQ(labelText(panel, 203), "Soaks 12-25% Ballistic Dmg");
    EXPECT_EQ(labelText(panel, 204), "Soaks 0-0% Melee Dmg");
    EXPECT_EQ(labelText(panel, 206), armor->getDodgeText());
    EXPECT_EQ(labelText(panel, 208), "Picked from W. Locker");
    EXPECT_FLOAT_EQ(panel->getChildByTag(208)->getPosition().x, 12);
    EXPECT_FLOAT_EQ(panel->getChildByTag(208)->getPosition().y, 15);
    EXPECT_TRUE(showsFrame(panel, 101, "icon_prop_stealth.png"));
    // At an initiative score of 0 the nodes 301 and 302 exist but are hidden, so a later refresh
    // can show them without adding children.
    EXPECT_FALSE(panel->getChildByTag(301)->isVisible());
    EXPECT_FALSE(panel->getChildByTag(302)->isVisible());
    ASSERT_EQ(layer->getHovers()->count(), 6u);
    EXPECT_EQ(hover(layer, 0)->getTitle(), "Stealth Bonus");
    EXPECT_NE(hover(layer, 0)->getBody().find("up to 2 maximum."), std::string::npos);
    EXPECT_EQ(hover(layer, 5)->getTitle(), "Initiative Penalty");
    // Clears the layer before the refreshes below. The last check of the test can then tell
    // whether a refresh makes boxes again.
    layer->removeHoversWithTag(3);
    EXPECT_EQ(layer->getHovers()->count(), 0u) << "every box, the dodge box too, carries the caller's tag";

    struct Case {
        int initScore, dodge;
        const char* initLine;
        const char* dodgeIcon;
    };
    // Covers both signs of initiative and the zero that hides its line. A dodge of 0 uses the
    // defense icon, so only negative values switch to stealth. A null initLine means the line must
    // be hidden.
    const Case cases[] = {{2, 3, "+2 Initiative", "icon_prop_defense.png"},
                          {-1, 0, "-1 Initiative", "icon_prop_defense.png"},
                          {0, -4, nullptr, "icon_prop_stealth.png"}};
    const unsigned int children = panel->getChildrenCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initScore);
        armor->setInitScore(c.initScore);
        armor->setDodge(c.dodge);
        addArmorPanel(builder, panel, armor, 2, layer, 3);
        EXPECT_EQ(panel->getChildrenCount(), children);
        EXPECT_EQ(panel->getChildByTag(302)->isVisible(), c.initLine != nullptr);
        EXPECT_EQ(panel->getChildByTag(301)->isVisible(), c.initLine != nullptr);
        if (c.initLine != nullptr) {
            EXPECT_EQ(labelText(panel, 302), c.initLine);
        }
        EXPECT_TRUE(showsFrame(panel, 101, c.dodgeIcon));
    }
    EXPECT_EQ(layer->getHovers()->count(), 0u) << "a refresh leaves the hover boxes alone";
}

// The kind label depends on the gear type, with types 0 and 7 both falling back to "Gear". The
// price shows in modes 1 to 4 and is empty in mode 5. Unlike weapon prices it has no thousands
// separator, so 1500 reads "$1500".
TEST_F(ItemAndShipPanelsTest, GearPriceKindAndSlotTitle)
{
    KVEGearModel* gear = databases().data->readGear(1);
    ASSERT_NE(gear->getId(), -1);
    KVEEffectModel* effect = databases().data->readEffect(gear->getEffectId());
    gear->setCost(1500);
    struct Case {
        int mode, gearType;
        const char* price;
        const char* kind;
    };
    const Case cases[] = {{1, 1, "$1500 x 1", "Offensive Mod"}, {2, 2, "$1500 x 1", "Defensive Mod"},
                          {3, 3, "$1500 x 1", "Personal Enhancer"}, {4, 0, "$1500 x 1", "Gear"},
                          {5, 7, "", "Gear"}};
    KV2HoverLayer* layer = hoverLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gear->setGearType(c.gearType);
        sg::SGNode* panel = emptyNode();
        addGearPanel(builder, panel, gear, effect, c.mode, layer, 4);
        EXPECT_EQ(labelText(panel, 208), c.price);
        EXPECT_EQ(labelText(panel, 202), c.kind);
        EXPECT_EQ(labelText(panel, 203), effect->getDescription(false));
        EXPECT_EQ(labelText(panel, 201), gear->getGearName());
    }
    EXPECT_EQ(layer->getHovers()->count(), 0u) << "the gear panel makes no hover boxes";

    // A dealer's unavailable offer, then the same cell with an available one.
    gear->setForSale(false);
    sg::SGNode* offer = emptyNode();
    addGearPanel(builder, offer, gear, effect, 3);
    EXPECT_TRUE(offer->getChildByTag(400)->isVisible());
    // Counted while the unavailable mark is showing, so the later comparison proves that the mark
    // is hidden in place and that the new level goes into the existing label.
    const unsigned int children = offer->getChildrenCount();
    gear->setForSale(true);
    gear->setLevel(4);
    addGearPanel(builder, offer, gear, effect, 3);
    EXPECT_FALSE(offer->getChildByTag(400)->isVisible());
    EXPECT_EQ(labelText(offer, 199), "Lvl 4");
    EXPECT_EQ(offer->getChildrenCount(), children);

    sg::SGNode* slot = emptyNode();
    addSlotTitlePanel(builder, slot, "Off-hand Blade", "Matches with Pistol, requires Blade Skill");
    const unsigned int slotChildren = slot->getChildrenCount();
    // The second call on the same node replaces both texts and keeps the child count, as the item
    // panels do.
    addSlotTitlePanel(builder, slot, "Specialist Gear (Slot 2)", "Granted by Device Freak Trait, Officers only");
    EXPECT_EQ(slot->getChildrenCount(), slotChildren);
    EXPECT_EQ(labelText(slot, 201), "Specialist Gear (Slot 2)");
    EXPECT_EQ(labelText(slot, 202), "Granted by Device Freak Trait, Officers only");
}

// The weapon panel lays its header band under its dimmed background; the
// armor, gear and empty slot panels lay theirs at z-order 2, over the
// background and over the name and level written across it, which still
// read through the band.
TEST_F(ItemAndShipPanelsTest, HeaderBandsLieAsEachPanelLaysThemAndTheTitlesReadThroughThem)
{
    KVEWeaponModel* weapon = databases().data->readWeapon(1);
    KVEArmorModel* armor = databases().data->readArmor(1);
    KVEGearModel* gear = databases().data->readGear(1);
    ASSERT_NE(weapon->getId(), -1);
    ASSERT_NE(armor->getId(), -1);
    ASSERT_NE(gear->getId(), -1);
    KVEEffectModel* effect = databases().data->readEffect(gear->getEffectId());
    // Held across the frames drawn below, which empty the autorelease pool.
    const std::vector<sg::SGObject*> held{weapon, armor, gear, effect};
    for (sg::SGObject* model : held) {
        model->retain();
    }
    // Releases the models from a destructor because a failed ASSERT returns from the test at once,
    // which would skip a release written at the end. It is declared after the vector it refers to,
    // so it is destroyed first and the reference is still valid.
    struct Release {
        const std::vector<sg::SGObject*>& models;
        ~Release()
        {
            for (sg::SGObject* model : models) {
                model->release();
            }
        }
    } release{held};
    struct Case {
        const char* name;
        std::function<void(sg::SGNode*)> build;
        int bandZ;
        std::vector<int> titles;  // the name's tag, and the level's
    };
    const Case cases[] = {
        {"weapon", [&](sg::SGNode* p) { addWeaponPanel(builder, p, weapon, 2); }, 0, {201, 199}},
        {"armor", [&](sg::SGNode* p) { addArmorPanel(builder, p, armor, 2); }, 2, {201, 199}},
        {"gear", [&](sg::SGNode* p) { addGearPanel(builder, p, gear, effect, 1); }, 2, {201, 199}},
        {"empty slot", [&](sg::SGNode* p) { addSlotTitlePanel(builder, p, "Specialist Gear", "For officers"); }, 2,
         {201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds on its own node because a panel called on a used node would refresh the
        // children already there.
        sg::SGNode* panel = emptyNode();
        panel->setPosition(sg::SGPoint(40, 300));
        c.build(panel);
        const std::vector<sg::SGNode*> order = sgtest::childrenInDrawOrder(panel);
        const auto band = std::find_if(order.begin(), order.end(), [](sg::SGNode* n) {
            return sgtest::showsNineSlice(n, "ui_table7_headerrow.png");
        });
        const auto background = std::find_if(order.begin(), order.end(), [](sg::SGNode* n) {
            return sgtest::showsFrame(n, "ui_table10_bg.png");
        });
        ASSERT_NE(band, order.end());
        ASSERT_NE(background, order.end());
        EXPECT_EQ((*band)->getZOrder(), c.bandZ);
        // Both iterators point into the same draw order list, so the smaller one is drawn first
        // and lies underneath.
        EXPECT_EQ(band < background, c.bandZ == 0) << "the band lies under the background only at z-order 0";
        const sgtest::WindowSizeView view(director);
        for (int tag : c.titles) {
            SCOPED_TRACE(tag);
            sg::SGNode* title = panel->getChildByTag(tag);
            ASSERT_NE(title, nullptr);
            const auto at = std::find(order.begin(), order.end(), title);
            // For the weapon panel this expects the opposite: its band is drawn before the title.
            EXPECT_EQ(band > at, c.bandZ == 2) << "at z-order 2 the band is drawn over the title";
            // Where the band crosses the title, the title's letters still
            // change the pixels drawn.
            const sg::SGRect b = (*band)->boundingBox();
            const sg::SGRect t = title->boundingBox();
            ASSERT_TRUE(b.intersectsRect(t)) << "the title is written across the band";
            const float left = std::max(b.getMinX(), t.getMinX());
            const float bottom = std::max(b.getMinY(), t.getMinY());
            // Only the corner is converted to world space, and the width and height are used as
            // they are. That holds because the panel is moved but not scaled or rotated.
            const sg::SGPoint origin = panel->convertToWorldSpace(sg::SGPoint(left, bottom));
            const sg::SGRect across(origin.x, origin.y, std::min(b.getMaxX(), t.getMaxX()) - left,
                                    std::min(b.getMaxY(), t.getMaxY()) - bottom);
            // Draws the same scene with and without the title and compares the overlap. If the
            // band covered the title completely, the two frames would match there and the share
            // would be 0. More than 5% of the area has to differ.
            const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
            title->setVisible(false);
            const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
            // Shown again before the ASSERT and before the next title is measured, so that each
            // pair of frames differs by one title.
            title->setVisible(true);
            ASSERT_FALSE(with.empty());
            EXPECT_GT(sgtest::differingShare(with, without, across), 0.05f) << "the title reads through the band";
        }
        // The next panel is built at the same position, so leaving this one in the scene would put
        // its pixels into the next comparison.
        panel->removeFromParentAndCleanup(true);
    }
}

// An id of -1 must give empty texts and still build the panel's nodes, so that callers can find
// them by tag.
TEST_F(ItemAndShipPanelsTest, ItemsWithoutARowShowEmptyPanels)
{
    KVEWeaponModel* weapon = KVEWeaponModel::create();
    KVEArmorModel* armor = KVEArmorModel::create();
    KVEGearModel* gear = KVEGearModel::create();
    // What the data readers hand back for an id without a row.
    weapon->setId(-1);
    armor->setId(-1);
    gear->setId(-1);
    sg::SGNode* weaponPanel = emptyNode();
    addWeaponPanel(builder, weaponPanel, weapon, 5);
    EXPECT_EQ(labelText(weaponPanel, 202), "");
    EXPECT_EQ(labelText(weaponPanel, 203), "");
    EXPECT_NE(weaponPanel->getChildByTag(124), nullptr) << "an image without a frame still holds its tag";
    // The second call takes the refresh path on a weapon without a row, which has to work as well
    // as the first build.
    addWeaponPanel(builder, weaponPanel, weapon, 5);
    sg::SGNode* armorPanel = emptyNode();
    addArmorPanel(builder, armorPanel, armor, 1);
    EXPECT_EQ(labelText(armorPanel, 205), "");
    sg::SGNode* gearPanel = emptyNode();
    addGearPanel(builder, gearPanel, gear, nullptr, 1);
    EXPECT_EQ(labelText(gearPanel, 203), "") << "no effect row, no effect text";
}

}  // namespace
