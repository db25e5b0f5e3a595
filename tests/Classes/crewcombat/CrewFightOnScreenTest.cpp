#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CrewCombatFixture.h"
#include "support/SGOwnRows.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGTestGLContext.h"
#include "crewcombat/KVCombatCrewSelect.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "menus/SGMenuItem.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGPlayerMouse.h"
#include "support/SGPressDrawn.h"
#include "input/SGKeyboardDispatcher.h"
#include "platform/SGGLViewProtocol.h"
#include "platform/SGInputSink.h"
#include "platform/SGInputTranslator.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVETalentModel.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVEGridView.h"
#include "ui/KVHoverCrew.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/CCGTextWriterWidget.h"

namespace crewscreen {

using sgtest::PlayerMouse;

// A crew fight played at the screen: the crew as the save holds a crew that
// was never fitted out (its Character rows carry no gear columns), the router
// opening the fight, and every choice pressed where it is drawn.
class CrewFightOnScreenTest : public CrewCombatTest {
protected:
    void SetUp() override
    {
        CrewCombatTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        fightId = fourAgainstFour();
        for (int id : crewIds) {
            sql("UPDATE Character SET weapon1Id = NULL, weapon2Id = NULL, armorId = NULL WHERE _id = " +
                std::to_string(id) + ";");
            sql("UPDATE GameCharacter SET skLightFirearms = 3, skMelee = 1 WHERE gameCharacterId = " +
                std::to_string(id) + ";");
        }
    }

    KVCombatCrew* openFight()
    {
        loadShip();
        if (!KVCombatRouterOpener::push(host.get())) {
            return nullptr;
        }
        tick(1.0f);
        KVCombatCrew* combat = runningCombat();
        if (combat != nullptr) {
            combat->retain();
            made.push_back(combat);
        }
        return combat;
    }

    // Lets the fight run, the foes passing, until a crew member is to act.
    KVCombatCharacterSprite* untilCrewActs(KVCombatCrew* combat)
    {
        for (int i = 0; i < 400 && !combat->isAwaitingOrder(); ++i) {
            tick(0.25f);
        }
        return combat->isAwaitingOrder() ? combat->getActiveFigure() : nullptr;
    }

    // The node that draws grid item i.
    static sg::SGNode* drawnCell(KVCombatCrew* combat, int item)
    {
        KVEGridView* grid = combat->getTalentGrid();
        const int columns = grid->getColumns();
        sg::extension::SGTableViewCell* row = grid->cellAtIndex(static_cast<unsigned>(item / columns));
        sg::SGNode* cell = row != nullptr ? row->getChildByTag(KVEGridView::kColumnTag + item % columns) : nullptr;
        return cell != nullptr && cell->isVisible() ? cell : nullptr;
    }

    // The centre of what the figure draws, in the window.
    static sg::SGPoint figureCentre(KVCombatCharacterSprite* figure)
    {
        sg::SGNode* node = figure->getSpineNode();
        const sg::SGRect box = node->boundingBox();
        return node->getParent()->convertToWorldSpace(sg::SGPoint(box.getMidX(), box.getMidY()));
    }

    // The index of the first grid entry that is a weapon attack, -1 when none.
    static int weaponAttackIndex(KVCombatCrew* combat)
    {
        sg::SGArray* talents = combat->getGridTalents();
        for (unsigned i = 0; i < talents->count(); ++i) {
            if (static_cast<KVETalentModel*>(talents->objectAtIndex(i))->isWeaponBased()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    static std::vector<KVHoverCrew*> shownCrewBoxes(KVCombatCrew* combat)
    {
        std::vector<KVHoverCrew*> shown;
        sg::SGNode* root = combat;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            if (auto* box = dynamic_cast<KVHoverCrew*>(node); box != nullptr && box->isVisible()) {
                shown.push_back(box);
            }
            for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
                walk(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
            }
        };
        walk(root);
        return shown;
    }

    // The nearest foe, given effects that stay (so its panel is tall and its
    // head carries their icons).
    KVCombatCharacterSprite* nearestFoeWithEffects(KVCombatCrew* combat)
    {
        KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
        if (foe == nullptr) {
            return nullptr;
        }
        foe->getCharacterModel()->getEffectTotal()->setPurgeChance(0);
        for (int effect : {1, 2, 6, 7}) {
            sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(effect, 3, foe); });
        }
        return foe;
    }

    // The next actor's "Acting on Initiative" notice once it has faded in,
    // after the one shown before it; null when the fight never moves on.
    sg::SGLabelBMFont* untilTheNextActorsNotice(KVCombatCrew* combat, sg::SGNode* before)
    {
        sg::SGLayer* overlay = combat->getOverlayLayer();
        auto* next = dynamic_cast<sg::SGLabelBMFont*>(overlay->getChildByTag(KVCombatCrew::kToastTextTag));
        for (int i = 0; i < 200 && (next == nullptr || next == before); ++i) {
            tick(0.1f);
            next = dynamic_cast<sg::SGLabelBMFont*>(overlay->getChildByTag(KVCombatCrew::kToastTextTag));
        }
        if (next == nullptr || next == before) {
            ADD_FAILURE() << "the fight moves on to the next actor";
            return nullptr;
        }
        EXPECT_EQ(std::string(next->getString()).rfind("Acting on Initiative ", 0), 0u) << next->getString();
        tick(0.6f);  // faded in
        return next;
    }

    using DesignSizeView = sgtest::WindowSizeView;

    bool logHas(const std::string& part)
    {
        return std::any_of(host->combatRecords1.begin(), host->combatRecords1.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

// A crew member without gear of its own fights with the armoury's weapon: its
// basic attack stands in the grid, a press on its cell marks the foes, a
// press on a foe's figure gives the order and the log tells the attack.
TEST_F(CrewFightOnScreenTest, TheCrewAttacksThroughTheDrawnGridAndFigures)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* actor = untilCrewActs(combat);
    ASSERT_NE(actor, nullptr);
    const int attackIndex = weaponAttackIndex(combat);
    ASSERT_GE(attackIndex, 1) << "the crew member's weapon attack stands in the grid";
    auto* attack = static_cast<KVETalentModel*>(combat->getGridTalents()->objectAtIndex(attackIndex));
    sg::SGNode* cell = drawnCell(combat, attackIndex);
    ASSERT_NE(cell, nullptr) << "the attack's cell is drawn";

    clickNode(cell);
    EXPECT_EQ(combat->getSelectedTalentIndex(), attackIndex);
    int marked = 0;
    for (int tag = 5; tag <= 8; ++tag) {
        marked += combat->getSelector(tag)->getOpacity() == 255 ? 1 : 0;
    }
    EXPECT_GE(marked, 1) << "the foes in reach light up";

    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    ASSERT_NE(foe, nullptr);
    const std::string name = actor->getCharacterModel()->getDisplayName();
    clickAt(figureCentre(foe));
    tick(3.0f);
    const std::vector<int>& served = combat->servedStepTypes();
    EXPECT_NE(std::find(served.begin(), served.end(), STEP_ATTACK), served.end()) << "the order was given";
    EXPECT_TRUE(logHas(name + " hits ") || logHas(name + " misses ") || logHas("blocks " + name + "'s attack"))
        << "the log tells the crew's attack with " << attack->getTalentName();
}

// A blade reaches the two nearest foes: a Strike chosen for a crew member in
// front lights up the foes in slots 0 and 1 and no farther one, a press on
// the farthest foe gives no order, and a press on the nearest strikes it.
TEST_F(CrewFightOnScreenTest, ABladeReachesOnlyTheNearFoes)
{
    constexpr int kCutlass = 3;
    for (int id : crewIds) {
        sql("UPDATE Character SET weapon1Id = " + std::to_string(kCutlass) + " WHERE _id = " + std::to_string(id) +
            ";");
    }
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* actor = nullptr;
    for (int turn = 0; turn < 12; ++turn) {
        actor = untilCrewActs(combat);
        ASSERT_NE(actor, nullptr);
        if (actor->getCharacterModel()->getSlot() <= 1) {
            break;
        }
        sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->passTurn(actor); });
        tick(0.5f);
    }
    ASSERT_LE(actor->getCharacterModel()->getSlot(), 1) << "a crew member in front acts";
    sg::SGArray* talents = combat->getGridTalents();
    int strike = -1;
    for (unsigned i = 0; i < talents->count() && strike < 0; ++i) {
        if (static_cast<KVETalentModel*>(talents->objectAtIndex(i))->getTalentName() == "Strike") {
            strike = static_cast<int>(i);
        }
    }
    ASSERT_GE(strike, 0) << "the blade's attack stands in the grid";
    ASSERT_EQ(combat->getEnemyFigures()->count(), 4u);
    sg::SGNode* cell = drawnCell(combat, strike);
    ASSERT_NE(cell, nullptr);
    clickNode(cell);
    ASSERT_EQ(combat->getSelectedTalentIndex(), strike);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(combat->getSelector(5 + slot)->getOpacity(), slot <= 1 ? 255 : 0) << "the foe in slot " << slot;
    }

    const size_t served = combat->servedStepTypes().size();
    clickAt(figureCentre(at(combat->getEnemyFigures(), 3)));
    tick(0.5f);
    const std::vector<int> afterFar(combat->servedStepTypes().begin() + static_cast<long>(served),
                                    combat->servedStepTypes().end());
    EXPECT_EQ(std::find(afterFar.begin(), afterFar.end(), STEP_ATTACK_BEGIN), afterFar.end())
        << "the blade does not reach the farthest foe";
    EXPECT_EQ(combat->getSelectedTalentIndex(), strike) << "the Strike stays chosen";

    clickAt(figureCentre(at(combat->getEnemyFigures(), 0)));
    tick(0.5f);
    const std::vector<int> afterNear(combat->servedStepTypes().begin() + static_cast<long>(served),
                                     combat->servedStepTypes().end());
    EXPECT_NE(std::find(afterNear.begin(), afterNear.end(), STEP_ATTACK_BEGIN), afterNear.end())
        << "the nearest foe is struck";
}

// An attack chosen, the pointer rests on a foe, then the player clicks where
// a foe is drawn: that foe, or the one beside it, under the box the rest
// opened, is attacked. No panel opens and none stays.
class CrewFightPointerTest : public CrewFightOnScreenTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(CrewFightPointerTest, ARestThenAClickOnAFoeAttacksIt)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    const int attackIndex = weaponAttackIndex(combat);
    ASSERT_GE(attackIndex, 1);
    struct Case {
        const char* what;
        int restOn;
        int clickOn;
    };
    const Case cases[] = {{"the same foe", 0, 0}, {"a foe under the box", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(untilCrewActs(combat), nullptr);
        sg::SGNode* cell = drawnCell(combat, attackIndex);
        ASSERT_NE(cell, nullptr);
        PlayerMouse mouse;
        mouse.restAt(centreOf(cell));
        mouse.click();
        ASSERT_EQ(combat->getSelectedTalentIndex(), attackIndex);
        KVCombatCharacterSprite* rested = at(combat->getEnemyFigures(), c.restOn);
        KVCombatCharacterSprite* target = at(combat->getEnemyFigures(), c.clickOn);
        ASSERT_NE(rested, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(combat->getSelector(5 + c.clickOn)->getOpacity(), 255) << "the foe is in reach";
        mouse.restAt(figureCentre(rested));
        const std::vector<KVHoverCrew*> boxes = shownCrewBoxes(combat);
        ASSERT_EQ(boxes.size(), 1u) << "the rest opens the foe's box";
        // Where the click lands: the foe's centre, or, for a foe that the box
        // covers, a point of its place that lies under the box.
        sg::SGPoint landing = figureCentre(target);
        if (rested != target) {
            const sg::SGRect box = sgtest::nodeWorldBox(boxes[0]->getChildByTag(KVHoverCrew::kFrameTag));
            const sg::SGRect place = sgtest::nodeWorldBox(combat->getSelector(5 + c.clickOn));
            const float left = std::max(box.getMinX(), place.getMinX());
            const float right = std::min(box.getMaxX(), place.getMaxX());
            const float bottom = std::max(box.getMinY(), place.getMinY());
            const float top = std::min(box.getMaxY(), place.getMaxY());
            ASSERT_LT(left, right) << "the box, beside the pointer as every hover box stands, covers the foe's place";
            ASSERT_LT(bottom, top) << "the box, beside the pointer as every hover box stands, covers the foe's place";
            landing = sg::SGPoint((left + right) * 0.5f, (bottom + top) * 0.5f);
        }
        const size_t served = combat->servedStepTypes().size();
        mouse.moveTo(landing);
        mouse.restAt(landing);
        mouse.click();
        tick(0.5f);
        EXPECT_EQ(combat->getPanelOpen(), 0) << "no panel is pinned";
        const std::vector<int> after(combat->servedStepTypes().begin() + static_cast<long>(served),
                                     combat->servedStepTypes().end());
        EXPECT_NE(std::find(after.begin(), after.end(), STEP_ATTACK_BEGIN), after.end()) << "the attack is given";
        tick(3.0f);
    }
}

// A captain who has learned attacks of his own fills two pages of the grid;
// the page with Pistol Shot is turned with the drawn Page Down. A press on
// its cell chooses it and the page stays where it was turned, so that the
// footer tells its cost under the cell, a second press there withdraws it,
// and a third chooses it again; a press on the nearest foe gives the order.
TEST_P(CrewFightPointerTest, AnAttackChosenOnATurnedPageStaysInViewAndIsAimedByAPress)
{
    for (int talentType : {3904, 226, 227, 225, 1522, 1520, 1533, 18, 20, 4}) {
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
            std::to_string(crewIds[0]) + ", " + std::to_string(talentType) + ", 1, 0);");
    }
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* actor = nullptr;
    for (int turn = 0; turn < 12; ++turn) {
        actor = untilCrewActs(combat);
        ASSERT_NE(actor, nullptr);
        if (actor->getCharacterModel()->getGameCharacterId() == crewIds[0]) {
            break;
        }
        sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->passTurn(actor); });
        tick(0.5f);
    }
    ASSERT_EQ(actor->getCharacterModel()->getGameCharacterId(), crewIds[0]) << "the captain acts";
    sg::SGArray* talents = combat->getGridTalents();
    int pistol = -1;
    for (unsigned i = 0; i < talents->count() && pistol < 0; ++i) {
        if (static_cast<KVETalentModel*>(talents->objectAtIndex(i))->getTalentName() == "Pistol Shot") {
            pistol = static_cast<int>(i);
        }
    }
    ASSERT_GE(pistol, 0);
    KVEGridView* grid = combat->getTalentGrid();
    ASSERT_GT(talents->count(), static_cast<unsigned>(grid->getColumns())) << "two pages";
    auto inView = [&] {
        sg::SGNode* cell = drawnCell(combat, pistol);
        return cell != nullptr && grid->getViewRect().containsPoint(centreOf(cell));
    };
    for (int page = 0; page < 3 && !inView(); ++page) {
        ASSERT_TRUE(pressIcon(combat, "btn_table_down_normal.png"));
        tick(0.2f);
    }
    ASSERT_TRUE(inView()) << "Page Down turns to the page with Pistol Shot";
    sg::SGLabelBMFont* pageLabel = combat->getPageLabel();
    const std::string turnedTo = pageLabel != nullptr ? pageLabel->getString() : "";
    const sg::SGPoint spot = centreOf(drawnCell(combat, pistol));

    PlayerMouse mouse;
    mouse.restAt(spot);
    mouse.click();
    ASSERT_EQ(combat->getSelectedTalentIndex(), pistol);
    EXPECT_TRUE(inView()) << "the chosen cell is still shown where it was pressed";
    if (pageLabel != nullptr) {
        EXPECT_EQ(std::string(pageLabel->getString()), turnedTo) << "the page counter tells the page shown";
    }
    EXPECT_EQ(std::string(combat->getCostLabel()->getString()).rfind("Costs ", 0), 0u) << "the footer tells its cost";
    EXPECT_EQ(combat->getSelector(5)->getOpacity(), 255) << "the nearest foe lights up";

    mouse.restAt(spot);
    mouse.click();
    EXPECT_EQ(combat->getSelectedTalentIndex(), -1) << "a second press on it withdraws it";
    mouse.restAt(spot);
    mouse.click();
    ASSERT_EQ(combat->getSelectedTalentIndex(), pistol) << "a third chooses it again";

    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    ASSERT_NE(foe, nullptr);
    const size_t served = combat->servedStepTypes().size();
    mouse.restAt(figureCentre(foe));
    mouse.click();
    tick(0.5f);
    EXPECT_EQ(combat->getPanelOpen(), 0) << "no panel is pinned";
    const std::vector<int> after(combat->servedStepTypes().begin() + static_cast<long>(served),
                                 combat->servedStepTypes().end());
    EXPECT_NE(std::find(after.begin(), after.end(), STEP_ATTACK_BEGIN), after.end()) << "the attack is given";
}

// A foe that bears an effect wears its icon over its head, where the top of
// its place begins: a press there, on the icon and the head it is drawn
// over, gives the order on that foe. A rest on the icon above the place
// still names the effects.
TEST_P(CrewFightPointerTest, APressOnTheHeadUnderAFoesEffectIconAttacksIt)
{
    constexpr int kPoison = 1500;
    sql("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" +
        std::to_string(enemyIds[0]) + ", " + std::to_string(kPoison) + ", 5);");
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    const int attackIndex = weaponAttackIndex(combat);
    ASSERT_GE(attackIndex, 1);
    sg::SGNode* cell = drawnCell(combat, attackIndex);
    ASSERT_NE(cell, nullptr);
    PlayerMouse mouse;
    mouse.restAt(centreOf(cell));
    mouse.click();
    ASSERT_EQ(combat->getSelectedTalentIndex(), attackIndex);
    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    ASSERT_NE(foe, nullptr);
    ASSERT_EQ(combat->getSelector(5)->getOpacity(), 255) << "the foe is in reach";
    const int id = foe->getCharacterModel()->getId();
    sg::SGNode* icon = combat->getOverlayLayer()->getChildByTag((id + 600) * 100);
    ASSERT_NE(icon, nullptr) << "the foe's effect is drawn over it";

    const sg::SGRect drawn = sgtest::nodeWorldBox(icon);
    const sg::SGRect place = sgtest::nodeWorldBox(combat->getSelector(5));
    sg::SGNode* spine = foe->getSpineNode();
    const sg::SGRect box = spine->boundingBox();
    const sg::SGPoint low = spine->getParent()->convertToWorldSpace(sg::SGPoint(box.getMinX(), box.getMinY()));
    const sg::SGPoint high = spine->getParent()->convertToWorldSpace(sg::SGPoint(box.getMaxX(), box.getMaxY()));
    const float left = std::max({drawn.getMinX(), place.getMinX(), low.x});
    const float right = std::min({drawn.getMaxX(), place.getMaxX(), high.x});
    const float bottom = std::max({drawn.getMinY(), place.getMinY(), low.y});
    const float top = std::min({drawn.getMaxY(), place.getMaxY(), high.y});
    ASSERT_LT(left, right) << "the icon is drawn over the foe's head, inside its place";
    ASSERT_LT(bottom, top) << "the icon is drawn over the foe's head, inside its place";

    const sg::SGPoint above(drawn.getMidX(), (std::max(place.getMaxY(), drawn.getMinY()) + drawn.getMaxY()) * 0.5f);
    ASSERT_GT(above.y, place.getMaxY()) << "the icon stands above the foe's place too";
    mouse.moveTo(above);
    mouse.restAt(above);
    sg::SGNode* effects = combat->getOverlayLayer()->getChildByTag(id * 100 + 60002 + 1);
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->isVisible()) << "a rest on the icon names the foe's effects";

    const sg::SGPoint landing((left + right) * 0.5f, (bottom + top) * 0.5f);
    const size_t served = combat->servedStepTypes().size();
    mouse.moveTo(landing);
    mouse.restAt(landing);
    mouse.click();
    tick(0.5f);
    EXPECT_EQ(combat->getPanelOpen(), 0) << "no panel is pinned";
    const std::vector<int> after(combat->servedStepTypes().begin() + static_cast<long>(served),
                                 combat->servedStepTypes().end());
    EXPECT_NE(std::find(after.begin(), after.end(), STEP_ATTACK_BEGIN), after.end())
        << "a press on the head under the icon attacks the foe";
}

INSTANTIATE_TEST_SUITE_P(Windows, CrewFightPointerTest,
                         ::testing::Values(sg::SGSize(1280.0f, 720.0f), sg::SGSize(1600.0f, 900.0f)));

// Resting on a figure or a talent cell shows its box; moving on closes it,
// and a second rest never leaves the first box standing.
TEST_F(CrewFightOnScreenTest, HoverBoxesCloseWhenThePointerLeaves)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);

    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    KVCombatCharacterSprite* friendly = at(combat->getPlayerFigures(), 1);
    restAt(figureCentre(foe));
    EXPECT_EQ(shownCrewBoxes(combat).size(), 1u) << "the foe's box opens";
    restAt(figureCentre(friendly));
    EXPECT_EQ(shownCrewBoxes(combat).size(), 1u) << "one box at a time";
    moveOn();
    EXPECT_TRUE(shownCrewBoxes(combat).empty()) << "the box closes when the pointer leaves";

    sg::SGNode* move = drawnCell(combat, 0);
    ASSERT_NE(move, nullptr);
    restOnNode(move);
    ASSERT_NE(combat->getOpenPanel(), nullptr) << "the talent's box opens";
    restOnNode(drawnCell(combat, 1));
    moveOn();
    EXPECT_EQ(combat->getOpenPanel(), nullptr) << "the talent's box closes when the pointer leaves";

    // A press on a figure with no talent chosen pins its panel; the boxes a
    // rest opens still open beside it, and a press anywhere closes it.
    clickAt(figureCentre(foe));
    ASSERT_EQ(combat->getPanelOpen(), 4);
    EXPECT_EQ(shownCrewBoxes(combat).size(), 1u);
    restAt(figureCentre(friendly));
    EXPECT_EQ(shownCrewBoxes(combat).size(), 2u) << "the rest opens the friend's box by the pinned panel";
    restOnNode(drawnCell(combat, 0));
    EXPECT_NE(combat->getOpenPanel(), nullptr) << "the talent's box opens by the pinned panel";
    moveOn();
    EXPECT_EQ(combat->getOpenPanel(), nullptr);
    EXPECT_EQ(shownCrewBoxes(combat).size(), 1u) << "the pinned panel stays";
    const sg::SGSize win = director->getWinSize();
    clickAt(sg::SGPoint(win.width / 2.0f, win.height - 100.0f));
    EXPECT_EQ(combat->getPanelOpen(), 0);
    EXPECT_TRUE(shownCrewBoxes(combat).empty());
    restAt(figureCentre(friendly));
    EXPECT_EQ(shownCrewBoxes(combat).size(), 1u) << "the boxes open again";
    moveOn();
    EXPECT_TRUE(shownCrewBoxes(combat).empty());
}

// A pinned box closes on a press anywhere: what takes that press covers the
// screen yet draws nothing of its own.
TEST_F(CrewFightOnScreenTest, APinnedBoxsCatcherDrawsNothing)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    ASSERT_NE(foe, nullptr);
    const sg::SGSize win = director->getWinSize();
    const DesignSizeView view(director);
    const struct {
        const char* what;
        std::function<void()> pin;
        int panel;
    } cases[] = {
        {"a talent box pinned by a right press on its cell", [&] { clickNode(drawnCell(combat, 0), 1); }, 1},
        {"a foe's panel pinned by a press on its figure", [&] { clickAt(figureCentre(foe)); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.pin();
        ASSERT_EQ(combat->getPanelOpen(), c.panel);
        sg::SGNode* catcher = combat->getOverlayLayer()->getChildByTag(5012);
        ASSERT_NE(catcher, nullptr);
        const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
        catcher->setVisible(false);
        const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
        catcher->setVisible(true);
        ASSERT_FALSE(with.empty());
        EXPECT_EQ(sgtest::differingShare(with, without, sg::SGRect(0.0f, 0.0f, win.width, win.height)), 0.0f);
        clickAt(sg::SGPoint(win.width / 2.0f, win.height - 100.0f));
        EXPECT_EQ(combat->getPanelOpen(), 0) << "a press anywhere closes it";
    }
}

// A press on a foe with no talent chosen pins that foe's panel beside its
// figure, and it stays when the pointer moves on. While it stands, the next
// press closes it wherever it lands: on the near foe's place under the
// panel, on the panel itself or on a cell of the grid; that press gives no
// order, chooses nothing and pins nothing. The press after it reaches what
// it lands on, and an attack chosen then is given by a press on the foe.
TEST_P(CrewFightPointerTest, APinnedPanelClosesOnTheNextPressAndGivesNoOrder)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    const int attackIndex = weaponAttackIndex(combat);
    ASSERT_GE(attackIndex, 1);
    KVCombatCharacterSprite* nearFoe = at(combat->getEnemyFigures(), 0);
    KVCombatCharacterSprite* nextFoe = at(combat->getEnemyFigures(), 1);
    ASSERT_NE(nearFoe, nullptr);
    ASSERT_NE(nextFoe, nullptr);
    sg::SGLayer* overlay = combat->getOverlayLayer();
    auto pinned = [&]() -> KVHoverCrew* {
        auto* panel = dynamic_cast<KVHoverCrew*>(overlay->getChildByTag(5011));
        return panel != nullptr && panel->isVisible() ? panel : nullptr;
    };
    const sg::SGSize win = director->getWinSize();
    const sg::SGPoint away(win.width / 2.0f, win.height - 100.0f);
    PlayerMouse mouse;
    auto pinOn = [&](KVCombatCharacterSprite* foe) {
        mouse.restAt(figureCentre(foe));
        mouse.click();
        mouse.restAt(away);
    };
    auto nothingGiven = [&](size_t served) {
        const std::vector<int> after(combat->servedStepTypes().begin() + static_cast<long>(served),
                                     combat->servedStepTypes().end());
        return after.empty();
    };

    pinOn(nextFoe);
    ASSERT_EQ(combat->getPanelOpen(), 4);
    ASSERT_NE(pinned(), nullptr) << "the foe's panel is pinned";
    EXPECT_EQ(pinned()->getSlotKey(), 1);
    EXPECT_NE(overlay->getChildByTag(5012), nullptr);
    EXPECT_EQ(combat->getSelectedTalentIndex(), -1);
    tick(1.0f);
    EXPECT_EQ(combat->getPanelOpen(), 4) << "the panel stays after the pointer leaves";
    EXPECT_NE(pinned(), nullptr) << "the panel stays after the pointer leaves";

    // The near foe's place where the panel covers it.
    const sg::SGRect panel = sgtest::nodeWorldBox(pinned()->getChildByTag(KVHoverCrew::kFrameTag));
    const sg::SGRect place = sgtest::nodeWorldBox(combat->getSelector(5));
    const float left = std::max(panel.getMinX(), place.getMinX());
    const float right = std::min(panel.getMaxX(), place.getMaxX());
    const float bottom = std::max(panel.getMinY(), place.getMinY());
    const float top = std::min(panel.getMaxY(), place.getMaxY());
    ASSERT_LT(left, right) << "the panel covers the near foe's place";
    ASSERT_LT(bottom, top) << "the panel covers the near foe's place";
    const sg::SGPoint underPanel((left + right) * 0.5f, (bottom + top) * 0.5f);
    size_t served = combat->servedStepTypes().size();
    mouse.restAt(underPanel);
    mouse.click();
    tick(0.5f);
    EXPECT_EQ(combat->getPanelOpen(), 0) << "a press on the foe under the panel closes it";
    EXPECT_EQ(overlay->getChildByTag(5011), nullptr);
    EXPECT_EQ(overlay->getChildByTag(5012), nullptr);
    EXPECT_TRUE(nothingGiven(served)) << "and gives no order";

    mouse.restAt(underPanel);
    mouse.click();
    ASSERT_EQ(combat->getPanelOpen(), 4) << "the press after it reaches the near foe";
    ASSERT_NE(pinned(), nullptr);
    EXPECT_EQ(pinned()->getSlotKey(), 0) << "the near foe's panel is pinned";
    mouse.restAt(away);

    // A press on the pinned panel itself, on the part the window shows.
    const sg::SGRect own = sgtest::nodeWorldBox(pinned()->getChildByTag(KVHoverCrew::kFrameTag));
    const sg::SGPoint onPanel((std::max(own.getMinX(), 0.0f) + std::min(own.getMaxX(), win.width)) * 0.5f,
                              (std::max(own.getMinY(), 0.0f) + std::min(own.getMaxY(), win.height)) * 0.5f);
    served = combat->servedStepTypes().size();
    mouse.restAt(onPanel);
    mouse.click();
    tick(0.5f);
    EXPECT_EQ(combat->getPanelOpen(), 0) << "a press on the panel closes it";
    EXPECT_EQ(overlay->getChildByTag(5011), nullptr);
    EXPECT_EQ(overlay->getChildByTag(5012), nullptr);
    EXPECT_TRUE(nothingGiven(served)) << "and gives no order";

    // A press on the attack's cell while a panel stands only closes it.
    pinOn(nearFoe);
    ASSERT_EQ(combat->getPanelOpen(), 4);
    sg::SGNode* cell = drawnCell(combat, attackIndex);
    ASSERT_NE(cell, nullptr);
    mouse.restAt(centreOf(cell));
    mouse.click();
    EXPECT_EQ(combat->getPanelOpen(), 0) << "a press on the grid closes the panel";
    EXPECT_EQ(combat->getSelectedTalentIndex(), -1) << "and chooses nothing";

    served = combat->servedStepTypes().size();
    mouse.restAt(centreOf(cell));
    mouse.click();
    ASSERT_EQ(combat->getSelectedTalentIndex(), attackIndex) << "the press after it chooses the attack";
    ASSERT_EQ(combat->getSelector(5)->getOpacity(), 255);
    mouse.restAt(figureCentre(nearFoe));
    mouse.click();
    tick(0.5f);
    EXPECT_EQ(combat->getPanelOpen(), 0) << "no panel is pinned";
    const std::vector<int> after(combat->servedStepTypes().begin() + static_cast<long>(served),
                                 combat->servedStepTypes().end());
    EXPECT_NE(std::find(after.begin(), after.end(), STEP_ATTACK_BEGIN), after.end()) << "the attack is given";
}

// At the design size that a window of 1280 x 720 and one of 1600 x 900 both
// lay out at, the name of the crew member whose turn comes, as long as a
// rename takes, of the widest letters in one word or two, or of everyday
// letters, stands on the plate of the notice that tells it.
class CrewFightAtGameSizeTest : public sgtest::AtDesignSize<CrewFightOnScreenTest> {};

TEST_F(CrewFightAtGameSizeTest, TheActorsLongNameStandsOnItsNoticesPlate)
{
    for (const std::string& name : sgtest::kLongNames) {
        SCOPED_TRACE(name);
        for (int id : crewIds) {
            sql("UPDATE GameCharacter SET displayName = '" + name + "' WHERE gameCharacterId = " + std::to_string(id) +
                ";");
        }
        if (figure != nullptr) {
            figure->release();
            figure = nullptr;
            gameData->release();
            gameData = nullptr;
        }
        setRandomState(4711);
        KVCombatCrew* combat = openFight();
        ASSERT_NE(combat, nullptr);
        ASSERT_NE(untilCrewActs(combat), nullptr);
        sg::SGLayer* overlay = combat->getOverlayLayer();
        auto* title = dynamic_cast<sg::SGLabelBMFont*>(overlay->getChildByTag(KVCombatCrew::kToastTitleTag));
        sg::SGNode* plate = overlay->getChildByTag(KVCombatCrew::kToastBackgroundTag);
        ASSERT_TRUE(title != nullptr && plate != nullptr);
        EXPECT_EQ(std::string(title->getString()), combat->getActiveFigure()->getCharacterModel()->getDisplayName());
        EXPECT_EQ(std::string(title->getString()), name) << "a crew member's turn is told";
        const sg::SGRect ink = sgtest::glyphInk(title);
        const sg::SGRect onPlate = sgtest::nodeWorldBox(plate);
        EXPECT_GE(ink.getMinX(), onPlate.getMinX()) << title->getFntFile();
        EXPECT_LE(ink.getMaxX(), onPlate.getMaxX()) << title->getFntFile();
        EXPECT_GE(ink.getMinY(), onPlate.getMinY());
        EXPECT_LE(ink.getMaxY(), onPlate.getMaxY());
        director->popToRootScene();
        tick(0.5f);
    }
}

// In a window taller than the fight's rows a foe's panel rises from the
// foe's place toward the notices at the top of the screen.
class CrewFightTallWindowTest : public CrewFightOnScreenTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 900.0f); }
};

// A panel pinned by a press on a foe stays while the attack is chosen and
// aimed with the keys, and when the fight moves on to whoever acts next, his
// "Acting on Initiative" notice reads over the panel that was pinned before it.
TEST_F(CrewFightTallWindowTest, TheNextActorsNoticeReadsOverAPinnedPanel)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    const int attackIndex = weaponAttackIndex(combat);
    ASSERT_GE(attackIndex, 1);
    ASSERT_LE(attackIndex, 8) << "a number key chooses the attack";
    // Effects on the foe make its panel tall, as panels grow in a fight.
    KVCombatCharacterSprite* foe = nearestFoeWithEffects(combat);
    ASSERT_NE(foe, nullptr);
    sg::SGLayer* overlay = combat->getOverlayLayer();
    PlayerMouse mouse;
    mouse.restAt(figureCentre(foe));
    mouse.click();
    const sg::SGSize win = director->getWinSize();
    mouse.restAt(sg::SGPoint(win.width - 40.0f, win.height * 0.5f));
    ASSERT_EQ(combat->getPanelOpen(), 4);
    sg::SGNode* notice = overlay->getChildByTag(KVCombatCrew::kToastTextTag);
    ASSERT_TRUE(strikeKey('1' + attackIndex));
    ASSERT_EQ(combat->getSelectedTalentIndex(), attackIndex);
    ASSERT_TRUE(strikeKey('Z'));
    sg::SGLabelBMFont* next = untilTheNextActorsNotice(combat, notice);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(combat->getPanelOpen(), 4) << "the panel is still pinned";
    auto* panel = dynamic_cast<KVHoverCrew*>(overlay->getChildByTag(5011));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());

    const sg::SGRect box = sgtest::nodeWorldBox(panel->getChildByTag(KVHoverCrew::kFrameTag));
    const sg::SGRect letters = sgtest::nodeWorldBox(next);
    const sg::SGRect both(std::max(box.getMinX(), letters.getMinX()), std::max(box.getMinY(), letters.getMinY()),
                          std::min(box.getMaxX(), letters.getMaxX()) - std::max(box.getMinX(), letters.getMinX()),
                          std::min(box.getMaxY(), letters.getMaxY()) - std::max(box.getMinY(), letters.getMinY()));
    ASSERT_GT(both.size.width, 0.0f) << "the panel stands where the notice is written";
    ASSERT_GT(both.size.height, 0.0f) << "the panel stands where the notice is written";
    const DesignSizeView view(director);
    const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
    next->setVisible(false);
    const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
    next->setVisible(true);
    ASSERT_FALSE(with.empty());
    EXPECT_GT(sgtest::differingShare(with, without, both), 0.08f) << "\"" << next->getString() << "\" reads";
}

// At the design sizes the game draws its windows in (1280 x 720 and 1600 x
// 900 give the first), the next actor's "Acting on Initiative" notice leaves
// the effect icons over the nearest foe's head in view: its plate ends above
// them.
class CrewFightNoticeTest : public CrewFightOnScreenTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(CrewFightNoticeTest, TheActorsNoticeLeavesTheNearestFoesEffectIconsInView)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    const int attackIndex = weaponAttackIndex(combat);
    ASSERT_GE(attackIndex, 1);
    ASSERT_LE(attackIndex, 8) << "a number key chooses the attack";
    KVCombatCharacterSprite* foe = nearestFoeWithEffects(combat);
    ASSERT_NE(foe, nullptr);
    ASSERT_GT(foe->getEffectIconCount(), 0);
    sg::SGLayer* overlay = combat->getOverlayLayer();
    sg::SGNode* notice = overlay->getChildByTag(KVCombatCrew::kToastTextTag);
    ASSERT_TRUE(strikeKey('1' + attackIndex));
    ASSERT_TRUE(strikeKey('Z'));
    sg::SGLabelBMFont* next = untilTheNextActorsNotice(combat, notice);
    ASSERT_NE(next, nullptr);
    sg::SGNode* plate = overlay->getChildByTag(KVCombatCrew::kToastBackgroundTag);
    ASSERT_NE(plate, nullptr);
    const int id = foe->getCharacterModel()->getId();
    ASSERT_GT(foe->getEffectIconCount(), 0) << "the foe still shows its effects";
    const DesignSizeView view(director);
    const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
    plate->setVisible(false);
    const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
    plate->setVisible(true);
    ASSERT_FALSE(with.empty());
    for (int i = 0; i < foe->getEffectIconCount(); ++i) {
        sg::SGNode* icon = overlay->getChildByTag((id + 600) * 100 + i);
        ASSERT_NE(icon, nullptr) << "icon " << i;
        const sg::SGRect box = sgtest::nodeWorldBox(icon);
        EXPECT_LT(sgtest::differingShare(with, without, box), 0.01f)
            << "the notice's plate, from " << sgtest::nodeWorldBox(plate).getMinY() << ", is drawn over icon " << i
            << " (" << box.getMinY() << " to " << box.getMaxY() << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CrewFightNoticeTest,
                         ::testing::Values(sg::SGSize(1743.0f, 980.0f), sg::SGSize(1600.0f, 980.0f),
                                           sg::SGSize(1920.0f, 1080.0f)));

// The turn is written on the scene, under the overlay that carries the
// header's plate at the top of the screen: the plate leaves its letters in
// view.
TEST_F(CrewFightOnScreenTest, TheTurnReadsUnderTheHeadersPlate)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    tick(2.0f);  // the turn typed out
    const sg::SGSize win = director->getWinSize();
    sg::SGSpriteFrame* plate =
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_combat_header.png");
    ASSERT_NE(plate, nullptr);
    sg::SGSprite* header = nullptr;
    for (sg::SGObject* child : *combat->getOverlayLayer()->getChildren()) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(child);
        if (sprite != nullptr && sprite->isVisible() && sprite->isFrameDisplayed(plate)) {
            header = sprite;
        }
    }
    ASSERT_NE(header, nullptr) << "the header's plate stands in the overlay";
    EXPECT_EQ(header->getPosition().x, static_cast<float>(static_cast<int>(win.width) / 2));
    EXPECT_EQ(header->getPosition().y, win.height);
    EXPECT_EQ(header->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(header->getAnchorPoint().y, 1.0f);

    CCGTextWriterWidget* banner = combat->getTurnBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getParent(), combat);
    EXPECT_LT(banner->getZOrder(), combat->getOverlayLayer()->getZOrder()) << "drawn before the overlay";
    sg::SGLabelBMFont* letters = banner->getTextLabel();
    ASSERT_EQ(std::string(letters->getString()).rfind("Turn ", 0), 0u) << letters->getString();
    const sg::SGPoint a = letters->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
    const sg::SGPoint b = letters->convertToWorldSpace(
        sg::SGPoint(letters->getContentSize().width, letters->getContentSize().height));
    const sg::SGRect box(a.x, a.y, b.x - a.x, b.y - a.y);
    const DesignSizeView view(director);
    const sgtest::DrawnFrame with = view.drawn([this] { redraw(); });
    letters->setVisible(false);
    const sgtest::DrawnFrame without = view.drawn([this] { redraw(); });
    letters->setVisible(true);
    ASSERT_FALSE(with.empty());
    EXPECT_GT(sgtest::differingShare(with, without, box), 0.08f) << "\"" << letters->getString() << "\" shows";
}

// Each figure names its effects in one hover laid over its own row of icons:
// resting on any icon drawn in the window shows that figure's list, and no
// neighbour's. The field is as wide as the window: both slot spacings.
class CrewFightAtWindowTest : public CrewFightOnScreenTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(CrewFightAtWindowTest, EachIconRowNamesItsOwnFiguresEffects)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    sg::SGLayer* overlay = combat->getOverlayLayer();
    std::vector<KVCombatCharacterSprite*> figures;
    for (sg::SGDictionary* side : {combat->getPlayerFigures(), combat->getEnemyFigures()}) {
        for (int slot = 0; slot < 4; ++slot) {
            if (KVCombatCharacterSprite* figure = at(side, slot)) {
                figure->getCharacterModel()->getEffectTotal()->setPurgeChance(0);
                for (int effect : {1, 2, 6, 7}) {
                    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(effect, 3, figure); });
                }
                figures.push_back(figure);
            }
        }
    }
    ASSERT_EQ(figures.size(), 8u);
    auto hoverOf = [&](KVCombatCharacterSprite* figure) {
        const int id = figure->getCharacterModel()->getId();
        return overlay->getChildByTag(id * 100 + 60002 + figure->getEffectIconCount());
    };
    const sg::SGSize win = director->getWinSize();
    int rested = 0;
    for (KVCombatCharacterSprite* figure : figures) {
        const int id = figure->getCharacterModel()->getId();
        ASSERT_EQ(figure->getEffectIconCount(), 4);
        ASSERT_NE(hoverOf(figure), nullptr);
        for (int i = 0; i < 4; ++i) {
            sg::SGNode* icon = overlay->getChildByTag((id + 600) * 100 + i);
            ASSERT_NE(icon, nullptr);
            const sg::SGPoint centre = centreOf(icon);
            if (centre.x < 0.0f || centre.x >= win.width || centre.y < 0.0f || centre.y >= win.height) {
                continue;
            }
            ++rested;
            SCOPED_TRACE("icon " + std::to_string(i) + " of slot " +
                         std::to_string(figure->getCharacterModel()->getSlot()) + " side " +
                         std::to_string(figure->getCharacterModel()->getCharacterPlayerId()));
            restAt(centre);
            for (KVCombatCharacterSprite* other : figures) {
                EXPECT_EQ(hoverOf(other)->isVisible(), other == figure);
            }
            moveOn();
        }
    }
    EXPECT_GT(rested, 28) << "all but the last enemy's outermost icons are in the window";
}

INSTANTIATE_TEST_SUITE_P(Windows, CrewFightAtWindowTest,
                         ::testing::Values(sg::SGSize(1600.0f, 980.0f), sg::SGSize(1920.0f, 1080.0f)));

}  // namespace crewscreen

namespace crewscreen {

// Every kind of combatant stands as tall on the field as a human does: its
// skeleton drawn at its kind's figure scale fills the figure's place, feet
// on the line.
TEST_F(CrewFightOnScreenTest, EveryKindIsDrawnAtItsFiguresSize)
{
    const int kinds[] = {3, 6, 5, 4};
    for (int slot = 0; slot < 4; ++slot) {
        sql("UPDATE Character SET characterId = " + std::to_string(kinds[slot]) + " WHERE _id = " +
            std::to_string(enemyIds[static_cast<size_t>(slot)]) + ";");
    }
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    tick(1.0f);
    KVCombatCharacterSprite* human = at(combat->getPlayerFigures(), 0);
    ASSERT_NE(human, nullptr);
    const sg::SGRect humanBox = human->getSpineNode()->boundingBox();
    const float slotHeight = combat->getSlotSpacing().y;
    ASSERT_GT(humanBox.size.height, 0.6f * slotHeight) << "a human fills its place";
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("kind " + std::to_string(kinds[slot]));
        KVCombatCharacterSprite* figure = at(combat->getEnemyFigures(), slot);
        ASSERT_NE(figure, nullptr);
        ASSERT_EQ(figure->getCharacterModel()->getCharacterId(), kinds[slot]);
        spine::SkeletonAnimation* node = figure->getSpineNode();
        const sg::SGRect box = node->boundingBox();
        EXPECT_GT(box.size.height, 0.75f * humanBox.size.height);
        EXPECT_LT(box.size.height, 1.25f * humanBox.size.height);
        EXPECT_NEAR(box.getMinY(), node->getPositionY(), 0.1f * slotHeight) << "feet on the line";
    }
}

}  // namespace crewscreen

namespace crewscreen {

// A boarding's crew fight played at the screen until a fighter falls: the
// fall drops that fighter's boxes from the fight's hover layer, where the
// footer's buttons hang theirs too. Every footer box still opens where its
// button is drawn, the combat log opens and closes, and Surrender is asked
// and answered.
TEST_F(CrewFightOnScreenTest, TheFootersBoxesOutliveAFallAndSurrenderEndsTheFight)
{
    for (int id : enemyIds) {
        sql("UPDATE Character SET health = 1 WHERE _id = " + std::to_string(id) + ";");
    }
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    const auto standing = [&] { return combat->getEnemyFigures()->count() + combat->getPlayerFigures()->count(); };
    for (int round = 0; round < 20 && standing() == 8u; ++round) {
        KVCombatCharacterSprite* actor = untilCrewActs(combat);
        ASSERT_NE(actor, nullptr);
        const int attackIndex = weaponAttackIndex(combat);
        ASSERT_GE(attackIndex, 0);
        sg::SGNode* cell = drawnCell(combat, attackIndex);
        ASSERT_NE(cell, nullptr) << "the attack's cell is drawn";
        clickNode(cell);
        for (int slot = 0; slot < 4 && combat->getSelectedTalentIndex() != -1; ++slot) {
            if (KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), slot)) {
                clickAt(figureCentre(foe));
            }
        }
        tick(3.0f);
    }
    ASSERT_LT(standing(), 8u) << "a fighter fell";
    ASSERT_NE(untilCrewActs(combat), nullptr);

    const char* footer[] = {"btn_escape_normal.png", "btn_combatstatus_normal.png", "btn_combatlog_normal.png",
                            "btn_table_down_normal.png", "btn_table_up_normal.png"};
    for (const char* icon : footer) {
        SCOPED_TRACE(icon);
        sgtest::DrawnControl drawn;
        ASSERT_TRUE(sgtest::findDrawnIcon(combat, icon, &drawn));
        auto* item = dynamic_cast<sg::SGMenuItem*>(drawn.node->getParent());
        ASSERT_NE(item, nullptr);
        restAt(drawn.point);
        ASSERT_NE(item->getHoverNode(), nullptr);
        EXPECT_TRUE(item->getHoverNode()->isVisible()) << "the button's box opens";
        EXPECT_NE(item->getHoverNode()->getParent(), nullptr) << "and is drawn";
        moveOn();
        EXPECT_FALSE(item->getHoverNode()->isVisible());
    }

    sg::SGNode* logBackground = combat->getOverlayLayer()->getChildByTag(8200);
    ASSERT_NE(logBackground, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(combat, "btn_combatlog_normal.png"));
    tick(1.0f);
    EXPECT_TRUE(logBackground->isVisible()) << "the combat log opens";
    ASSERT_TRUE(sgtest::pressIcon(combat, "btn_combatlog_normal.png"));
    tick(1.0f);
    EXPECT_FALSE(logBackground->isVisible()) << "and closes";

    ASSERT_NE(untilCrewActs(combat), nullptr);
    ASSERT_TRUE(sgtest::pressIcon(combat, "btn_escape_normal.png"));
    ASSERT_NE(combat->getModalLayer(), nullptr) << "the surrender is asked";
    ASSERT_TRUE(sgtest::pressIcon(combat->getModalLayer(), "btn_yes_normal.png"));
    for (int i = 0; i < 400 && scalar("SELECT combatState FROM GameCombatPending WHERE _id = " +
                                      std::to_string(fightId) + ";") == 0; ++i) {
        tick(0.25f);
    }
    EXPECT_EQ(scalar("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(fightId) + ";"), 1)
        << "the fight ends as a surrender";
}

}  // namespace crewscreen

namespace crewscreen {

struct FightWindow {
    const char* name;
    float width;
    float height;
    // Whether the whole status box, its bars and icons too, stands inside the
    // window in every slot; the outer slots' bars and icons reach past a
    // 1600-wide window whatever the box picture's width.
    bool wholeBoxInside;
};

// The fight at the window sizes the game draws at: every fighter's status
// numbers read inside the window, in all eight slots.
class CrewFightWindowTest : public CrewFightOnScreenTest, public ::testing::WithParamInterface<FightWindow> {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(GetParam().width, GetParam().height); }
};

TEST_P(CrewFightWindowTest, EverySlotsStatusNumbersReadInsideTheWindow)
{
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    const sg::SGSize win = director->getWinSize();
    ASSERT_EQ(win.width, GetParam().width);
    const auto inside = [&](const sg::SGRect& r) {
        return r.getMinX() >= 0.0f && r.getMaxX() <= win.width && r.getMinY() >= 0.0f && r.getMaxY() <= win.height;
    };
    for (sg::SGDictionary* side : {combat->getPlayerFigures(), combat->getEnemyFigures()}) {
        for (int slot = 0; slot < 4; ++slot) {
            KVCombatCharacterSprite* figure = at(side, slot);
            ASSERT_NE(figure, nullptr);
            SCOPED_TRACE((side == combat->getPlayerFigures() ? "crew slot " : "foe slot ") + std::to_string(slot));
            for (int tag : {KVCombatCrew::kInitiativeLabelTag, KVCombatCrew::kPenetrationLabelTag,
                            KVCombatCrew::kHardnessLabelTag}) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(figure->getSpineNode()->getChildByTag(tag));
                ASSERT_NE(label, nullptr) << "tag " << tag;
                ASSERT_STRNE(label->getString(), "") << "tag " << tag;
                const sg::SGRect r = sgtest::nodeWorldBox(label);
                EXPECT_TRUE(inside(r)) << "tag " << tag << " spans x " << r.getMinX() << " to " << r.getMaxX();
            }
            if (!GetParam().wholeBoxInside) {
                continue;
            }
            sg::SGArray* children = figure->getSpineNode()->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
                if (!child->isVisible() || child->getContentSize().width <= 0.0f) {
                    continue;
                }
                const sg::SGRect r = sgtest::nodeWorldBox(child);
                EXPECT_TRUE(inside(r)) << "child " << i << " spans x " << r.getMinX() << " to " << r.getMaxX();
            }
        }
    }
}

const FightWindow kFightWindows[] = {
    {"1600x980", 1600.0f, 980.0f, false},
    {"1920x1080", 1920.0f, 1080.0f, true},
};
INSTANTIATE_TEST_SUITE_P(Windows, CrewFightWindowTest, ::testing::ValuesIn(kFightWindows),
                         [](const ::testing::TestParamInfo<FightWindow>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return name;
                         });

}  // namespace crewscreen

namespace crewscreen {

// Each figure's job icon reads upright and left to right, on both sides,
// though the player's figures are drawn mirrored.
TEST_F(CrewFightOnScreenTest, TheJobIconsReadUprightOnBothSides)
{
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    for (sg::SGDictionary* side : {combat->getPlayerFigures(), combat->getEnemyFigures()}) {
        KVCombatCharacterSprite* fighter = at(side, 0);
        ASSERT_NE(fighter, nullptr);
        SCOPED_TRACE(side == combat->getPlayerFigures() ? "the crew" : "the foes");
        KVEGameCharacterModel* model = fighter->getCharacterModel();
        const int kind = model->getCharacterId();
        const std::string frameName =
            kind == 3 || kind == 6 ? std::string("icon_job_xeno.png") : data->readJobConfigIcon(model->getJobType());
        sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str());
        ASSERT_NE(frame, nullptr) << frameName;
        sg::SGSprite* icon = nullptr;
        for (sg::SGObject* child : *fighter->getSpineNode()->getChildren()) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(child);
            if (sprite != nullptr && sprite->isFrameDisplayed(frame)) {
                icon = sprite;
            }
        }
        ASSERT_NE(icon, nullptr) << "the job icon stands in the status box";
        const sg::SGSize size = icon->getContentSize();
        const sg::SGPoint origin = icon->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
        const sg::SGPoint top = icon->convertToWorldSpace(sg::SGPoint(0.0f, size.height));
        const sg::SGPoint right = icon->convertToWorldSpace(sg::SGPoint(size.width, 0.0f));
        EXPECT_GT(top.y, origin.y) << "upright";
        EXPECT_GT(right.x, origin.x) << "left to right";
        EXPECT_NEAR(top.y - origin.y, size.height * 0.66f, 0.5f) << "at two thirds of its size";
    }
}

// A hit redraws the figure's health bar in the plain style: its fill 18
// points longer than the part left, the flash over the part lost.
TEST_F(CrewFightOnScreenTest, AHitRedrawsTheHealthBarInThePlainStyle)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    std::map<KVCombatCharacterSprite*, int> healthAtStart;
    for (int slot = 0; slot < 4; ++slot) {
        if (KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), slot)) {
            healthAtStart[foe] = foe->getCharacterModel()->getHealth();
        }
    }
    auto hurtFoe = [&]() -> KVCombatCharacterSprite* {
        for (int slot = 0; slot < 4; ++slot) {
            KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), slot);
            if (foe != nullptr && foe->getCharacterModel()->getHealth() > 0 &&
                foe->getCharacterModel()->getHealth() < healthAtStart[foe]) {
                return foe;
            }
        }
        return nullptr;
    };
    for (int round = 0; round < 20 && hurtFoe() == nullptr; ++round) {
        ASSERT_NE(untilCrewActs(combat), nullptr);
        const int attackIndex = weaponAttackIndex(combat);
        ASSERT_GE(attackIndex, 0);
        sg::SGNode* cell = drawnCell(combat, attackIndex);
        ASSERT_NE(cell, nullptr);
        clickNode(cell);
        for (int slot = 0; slot < 4 && combat->getSelectedTalentIndex() != -1; ++slot) {
            if (KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), slot)) {
                clickAt(figureCentre(foe));
            }
        }
        tick(3.0f);
    }
    KVCombatCharacterSprite* foe = hurtFoe();
    ASSERT_NE(foe, nullptr) << "a foe was hit and stands";
    tick(1.0f);
    auto* bar = dynamic_cast<sg::extension::SGScale9Sprite*>(
        foe->getSpineNode()->getChildByTag(KVCombatCrew::kHealthBarTag));
    ASSERT_NE(bar, nullptr);
    const float health = static_cast<float>(foe->getCharacterModel()->getHealth());
    const float most = static_cast<float>(foe->getCharacterModel()->getMaxHealth());
    const float length = static_cast<float>(static_cast<int>(0.7f * combat->getSlotSpacing().x));
    const int fill = std::max(static_cast<int>(health / most * length), 5);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, static_cast<float>(18 + fill));
    sg::SGNode* flash = bar->getChildByTag(500);
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->getPosition().x, health / most * length) << "over the part lost";
}

// While a foe acts the grid is empty: the page label counts its pages as the
// paging does, none.
TEST_F(CrewFightOnScreenTest, AFoesTurnShowsNoTalentPages)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; ++i) {
        tick(0.05f);
        KVCombatCharacterSprite* actor = combat->getActiveFigure();
        seen = actor != nullptr && actor->getCharacterModel()->getCharacterPlayerId() == 1;
    }
    ASSERT_TRUE(seen) << "a foe acts";
    ASSERT_NE(combat->getPageLabel(), nullptr);
    EXPECT_STREQ(combat->getPageLabel()->getString(), "1/0");
}

// A turn's end counts effects down; a figure that keeps all of its effects
// is not redrawn, so its stun keeps running where it was.
TEST_F(CrewFightOnScreenTest, ALastingStunRunsOnThroughTheTurnsEnd)
{
    setRandomState(4711);
    KVCombatCrew* combat = openFight();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(untilCrewActs(combat), nullptr);
    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    ASSERT_NE(foe, nullptr);
    foe->getCharacterModel()->getEffectTotal()->setPurgeChance(0);
    // Concussed: a stun of 60.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1504, 3, foe); });
    ASSERT_GT(foe->getStunLevelShown(), 0);
    spine::AnimationState* state = foe->getSpineNode()->getState();
    tick(1.0f);
    ASSERT_NE(state->getCurrent(8), nullptr);
    const float before = state->getCurrent(8)->time;
    ASSERT_GT(before, 0.5f);
    // Nobody has initiative left: the next actor step ends the turn.
    for (unsigned i = 0; i < combat->getInitiativeOrder()->count(); ++i) {
        static_cast<KVCombatCharacterSprite*>(combat->getInitiativeOrder()->objectAtIndex(i))
            ->getCharacterModel()
            ->setInitScore(0);
    }
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    combat->pushStep(next);
    const size_t served = combat->servedStepTypes().size();
    tick(0.25f);
    ASSERT_GT(combat->servedStepTypes().size(), served);
    ASSERT_EQ(combat->servedStepTypes()[served], STEP_NEXT_ACTOR);
    ASSERT_TRUE(foe->hasEffect(1504)) << "the stun lasts";
    ASSERT_NE(state->getCurrent(8), nullptr);
    EXPECT_GT(state->getCurrent(8)->time, before) << "the loop runs on";
}

}  // namespace crewscreen

