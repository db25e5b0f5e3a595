/*
 * Checks the hover boxes that describe a crew combatant or a small craft during combat. The tests
 * build models by hand, wrap them in figure sprites and hand those to a box, whose content is made
 * when setVisible(true) is called. Because the content is built on showing, a change to the
 * figures or their effects is followed by a hide and a show before the box is read again. The
 * content is then found by tag and examined through its texts, sizes and positions. Ownership is
 * checked through retain counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/SGDictionary.h"
#include "combat/KVCombatCharacterSprite.h"
#include "combat/KVCombatCraftSprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "panels/KVHoverCraft.h"
#include "ui/KVHoverCrew.h"
#include "HoverFixtures.h"

namespace {

using sg::SGPoint;
using sg::SGSize;

// Holds what a crew box needs: a dictionary of figures keyed by slot and the hotkey names. gtest
// makes a new fixture for each test, so figures placed by one test do not reach another.
class CombatHoversTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be tested
        // here before the databases are opened.
        if (IsSkipped()) {
            return;
        }
        databases();  // the static data the crew box opens for itself
        figures = sg::SGDictionary::create();
        // Four names, one per slot position. For player id -1 slot 0 reads "1" and slot 1 reads
        // "2"; for player id 5 slot 0 reads "4", the other end of the range.
        keyNames = {{6045, "1"}, {6046, "2"}, {6047, "3"}, {6048, "4"}};
    }

    // Makes a model, wraps it in a figure and files the figure under the slot. A second call with
    // the same slot replaces the first figure, which is how a test swaps combatants. The model is
    // returned so that a test can still change it before the box is shown.
    KVEGameCharacterModel* combatant(int slot, int playerId)
    {
        KVEGameCharacterModel* c = KVEGameCharacterModel::create();
        c->setDisplayName("Vell Orin");
        c->setLevel(3);
        c->setSlot(slot);
        c->setCharacterPlayerId(playerId);
        c->setInitScore(7);
        c->setCharacterId(1);
        c->setHealth(40);
        c->setSpirit(20);
        KVECharacterTypeModel* kind = KVECharacterTypeModel::create();
        kind->setHPFactor(100.0);
        kind->setHPFactor2(50.0);
        kind->setMPFactor(100.0);
        kind->setMPFactor2(30.0);
        c->setCharacterType(kind);
        KVCombatCharacterSprite* figure = KVCombatCharacterSprite::create();
        figure->setCharacterModel(c);
        figures->setObject(figure, slot);
        return c;
    }

    static KVEEffectModel* effect(int id, int type, const char* name)
    {
        KVEEffectModel* e = KVEEffectModel::create();
        e->setId(id);
        e->setEffectType(type);
        e->setEffectName(name);
        e->setPngPath("icon_prop_speed.png");
        return e;
    }

    // The key names and figures must be ready before this call, since making the box visible is
    // what fills it.
    KVHoverCrew* shownCrew(int slot)
    {
        KVHoverCrew* box = KVHoverCrew::create(figures, slot, keyNames);
        scene->addChild(box);
        box->setVisible(true);
        return box;
    }

    // Looks inside the frame, which exists only once the box has been shown with a figure in its
    // slot, so call this after shownCrew.
    static KVELinearLayerColumns* crewLayout(KVHoverCrew* box)
    {
        return hovertest::childOfType<KVELinearLayerColumns>(box->getChildByTag(KVHoverCrew::kFrameTag));
    }

    sg::SGDictionary* figures = nullptr;
    std::map<int, std::string> keyNames;
};

TEST_F(CombatHoversTest, CrewBoxShowsTheCombatantNowInItsSlot)
{
    KVEGameCharacterModel* first = combatant(0, -1);
    KVHoverCrew* box = shownCrew(0);
    ASSERT_TRUE(box->isVisible());
    sg::SGNode* frame = box->getChildByTag(KVHoverCrew::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize().width, 940);
    EXPECT_GE(frame->getContentSize().height, 160);
    EXPECT_TRUE(hovertest::hoverHasText(frame, "Vell Orin (Level 3)"));
    EXPECT_TRUE(hovertest::hoverHasText(frame, "Targeting Hotkey 1"));
    // The maximum is asked of the model, so the check does not depend on how the factors set in
    // combatant are combined.
    EXPECT_TRUE(hovertest::hoverHasText(frame, "HP (40/" + std::to_string(first->getMaxHealth()) + ")"));
    EXPECT_TRUE(hovertest::hoverHasText(frame, "Morale (20/" + std::to_string(first->getMaxSpirit()) + ")"));
    EXPECT_TRUE(hovertest::hoverHasText(frame, "No Buffing or Crippling Effects active"));
    EXPECT_FALSE(hovertest::hoverHasText(frame, "Active Effects and Traits"));

    // Another combatant takes the slot: the next show describes it.
    KVEGameCharacterModel* next = combatant(0, 5);
    next->setDisplayName("Skarn");
    next->setCharacterId(3);
    // Showing is what reads the slot again, so the box is hidden and shown to pick up the new
    // figure.
    box->setVisible(false);
    box->setVisible(true);
    // The frame is looked up again because the new showing may have replaced the earlier one, and
    // the old pointer must not be relied on.
    frame = box->getChildByTag(KVHoverCrew::kFrameTag);
    EXPECT_TRUE(hovertest::hoverHasText(frame, "Skarn (Level 3)"));
    EXPECT_TRUE(hovertest::hoverHasText(frame, "Targeting Hotkey 4")) << "the other side counts slots backwards";
    EXPECT_TRUE(hovertest::hoverHasText(frame, "7 Initiative"));
}

TEST_F(CombatHoversTest, CrewBoxListsShownEffectsInAlternatingColumns)
{
    KVEGameCharacterModel* c = combatant(1, -1);
    KVEGameCharacterTraitModel* hidden = KVEGameCharacterTraitModel::create();
    // This trait is linked to effect 31 by its id and marked as not known, which is what keeps
    // "Secret Rage" out of the list below.
    hidden->setCharacterEffectId(31);
    hidden->setCharacterKnows(0);
    c->getTraits()->addObject(hidden);
    c->setEffects(sg::SGArray::create());
    c->getEffects()->addObject(effect(30, 2, "Stunned"));
    c->getEffects()->addObject(effect(31, 6, "Secret Rage"));
    // Same type as the hidden effect, but no trait refers to id 32, so it is listed.
    c->getEffects()->addObject(effect(32, 6, "Known Calm"));
    c->getEffects()->addObject(effect(33, 1, "Aimed"));
    KVHoverCrew* box = shownCrew(1);
    KVELinearLayerColumns* layout = crewLayout(box);
    ASSERT_NE(layout, nullptr);
    std::vector<sg::SGNode*> rows;
    sg::SGArray* nodes = layout->getNodes();
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(nodes->objectAtIndex(i));
        // The width of 440 picks the effect rows out from the headings and other nodes in the same
        // layout.
        if (node->getContentSize().width == 440) {
            rows.push_back(node);
        }
    }
    // Fatal on purpose: the lines below index three rows and would read past the end of a shorter
    // vector.
    ASSERT_EQ(rows.size(), 3u) << "the unknown trait's effect stays hidden";
    EXPECT_TRUE(hovertest::hoverHasText(rows[0], "Stunned"));
    EXPECT_TRUE(hovertest::hoverHasText(rows[1], "Known Calm"));
    EXPECT_TRUE(hovertest::hoverHasText(rows[2], "Aimed"));
    // Rows fill left, right, left: indexes 0 and 2 start at x 0 and index 1 lies to their right.
    // The hidden effect takes no place, otherwise "Known Calm" would land in the left column.
    EXPECT_EQ(rows[0]->getPosition().x, 0);
    EXPECT_GT(rows[1]->getPosition().x, 0);
    EXPECT_EQ(rows[2]->getPosition().x, 0);
    EXPECT_TRUE(hovertest::hoverHasText(layout, "Targeting Hotkey 2"));

    struct Case {
        int playerId, effectType, knows;
        bool shown;
    };
    // Type 2 is shown even when the trait is unknown. Type 6 depends on both other values: it is
    // shown for player id -1 with a known trait, and hidden when the trait is unknown or when the
    // player id is 5.
    const Case cases[] = {{-1, 2, 0, true}, {5, 6, 1, false}, {-1, 6, 1, true}, {-1, 6, 0, false}};
    for (const Case& k : cases) {
        KVEGameCharacterModel* who = KVEGameCharacterModel::create();
        who->setCharacterPlayerId(k.playerId);
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        // The trait's effect id equals the 8 asked about below, so the trait applies in each case
        // and the results differ only through the table's values.
        trait->setCharacterEffectId(8);
        trait->setCharacterKnows(k.knows);
        who->getTraits()->addObject(trait);
        EXPECT_EQ(KVHoverCrew::showsEffect(who, 8, k.effectType), k.shown);
    }
}

TEST_F(CombatHoversTest, AnEmptySlotStaysHiddenAndTheBoxKeepsItsFigures)
{
    const unsigned before = figures->retainCount();
    KVHoverCrew* box = KVHoverCrew::create(figures, 2, keyNames);
    EXPECT_EQ(figures->retainCount(), before + 1);
    box->setVisible(true);
    // No figure was filed under slot 2, so the request to show is refused: the box stays invisible
    // and builds no children.
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getChildrenCount(), 0u);
}

TEST_F(CombatHoversTest, CraftBoxRebuildsWithTheCurrentEffects)
{
    KVCombatCraftSprite* figure = KVCombatCraftSprite::create();
    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    figure->setCraftModel(craft);
    const unsigned before = figure->retainCount();
    KVHoverCraft* box = KVHoverCraft::create(figure, 42000 + 5);
    // The box holds one reference of its own to the figure, so the figure outlives other owners
    // while the box may still read it.
    EXPECT_EQ(figure->retainCount(), before + 1);
    EXPECT_EQ(box->getHoverTag(), 42005);
    scene->addChild(box);
    box->setVisible(true);
    sg::SGNode* panel = box->getChildByTag(KVHoverCraft::kPanelTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->getContentSize().height, 160);
    KVELinearLayer* layout = hovertest::childOfType<KVELinearLayer>(panel);
    ASSERT_NE(layout, nullptr);
    // With no effects the layout has this one line and no heading.
    EXPECT_EQ(hovertest::layoutLines(layout), std::vector<std::string>{"No Buffing or Crippling Effects active"});

    KVEShipEffectModel* burn = KVEShipEffectModel::create();
    burn->setEffectName("Engine Burn");
    burn->setEffectType(2);
    burn->setPngPath("icon_prop_speed.png");
    // The effect is added to the figure and not to the box, so it shows up only after the hide and
    // show that follow.
    figure->getCraftEffectList()->addObject(burn);
    box->setVisible(false);
    box->setVisible(true);
    panel = box->getChildByTag(KVHoverCraft::kPanelTag);
    layout = hovertest::childOfType<KVELinearLayer>(panel);
    const std::vector<std::string> lines = hovertest::layoutLines(layout);
    // The heading and one effect replace the "No Buffing" line instead of joining it. The size
    // check is fatal because both entries are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Ship Effects");
    // Compares just the start of the line, so text after the effect's name does not matter to this
    // test.
    EXPECT_EQ(lines[1].substr(0, burn->getDisplayName().size()), burn->getDisplayName());
    auto* row = static_cast<sg::SGNode*>(layout->getNodes()->objectAtIndex(1));
    EXPECT_GE(row->getContentSize().height, 60);

    // A null figure is accepted: creating and showing the box must not fail, and it stays without
    // content.
    KVHoverCraft* empty = KVHoverCraft::create(nullptr, 0);
    empty->setVisible(true);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

}  // namespace
