/*
 * Checks the combat box that describes one of two ships, by showing it and reading the text lines
 * of its column layout. Two equal ships and a pending combat are made first; a test then bends a
 * value, such as the range, the agility or an effect, and builds the box for side -1, the
 * player's, or side 1, the enemy's. The content is read from these models when the box is shown,
 * so changes must come before that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHoverLateBindShip.h"
#include "HoverFixtures.h"

namespace {

using sg::SGPoint;

class KVHoverLateBindShipTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        player = hovertest::makeFigure("Kestrel");
        enemy = hovertest::makeFigure("Raider");
        pending = KVEGameCombatPendingModel::create();
        pending->setCombatRange(4);
        // Both ships get the same values, and the tally meets the summary's need in the four
        // skills set on both, so there is neither a bonus nor understaffing until a test makes
        // one.
        for (KVMapShipSprite* ship : {player, enemy}) {
            ship->getShipSummary()->setSkPilot(4);
            ship->getShipSummary()->setSkNavigation(3);
            ship->getShipSummary()->setSkElectronics(2);
            ship->getShipSummary()->setSkGunnery(2);
            ship->getCrewTally()->setSkPilot(4);
            ship->getCrewTally()->setSkNavigation(3);
            ship->getCrewTally()->setSkElectronics(2);
            ship->getCrewTally()->setSkGunnery(2);
            ship->getCrewTally()->setSkTactics(1);
            ship->getCrewTally()->setSkCommand(1);
            ship->getEngine()->setShipSpeed(3);
            ship->getEngine()->setShipAgile(2);
        }
    }

    // The box joins the scene before it is shown, and the showing is what builds its content, so
    // the returned box is ready to be read.
    KVHoverLateBindShip* shown(int side)
    {
        KVHoverLateBindShip* box = KVHoverLateBindShip::create(player, enemy, pending, side);
        scene->addChild(box);
        box->setVisible(true);
        return box;
    }

    // Works on a built box: the frame with tag 1 comes with a showing that found its data.
    static KVELinearLayerColumns* layoutOf(KVHover* box)
    {
        return hovertest::childOfType<KVELinearLayerColumns>(box->getChildByTag(1));
    }

    static KVEShipEffectModel* effect(const char* name)
    {
        KVEShipEffectModel* e = KVEShipEffectModel::create();
        e->setEffectName(name);
        e->setPngPath("icon_prop_speed.png");
        return e;
    }

    KVMapShipSprite* player = nullptr;
    KVMapShipSprite* enemy = nullptr;
    KVEGameCombatPendingModel* pending = nullptr;
};

TEST_F(KVHoverLateBindShipTest, PlayerBoxListsPoolsWithTheirFormulasAtLongRange)
{
    KVHoverLateBindShip* box = shown(-1);
    KVELinearLayerColumns* layout = layoutOf(box);
    ASSERT_NE(layout, nullptr);
    const std::vector<std::string> lines = hovertest::layoutLines(layout);
    // Stops the test if lines are missing, since the checks below read up to index 12.
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Ada Vance (Level 4) of the Kestrel");
    // Equal engines: no ratio bonus, so the short dice forms.
    EXPECT_EQ(lines[1], "Accuracy = 6 Strong + 3 Standard Dice");
    // The dice in the line before are the sums of this formula: 3 + 3 strong and 2 + 1 standard.
    EXPECT_EQ(lines[2], "Strong(3 Speed + 3 Nav) + Standard(2 Gunnery + 1 Tactics)");
    EXPECT_EQ(lines[4], "Strong(3 Speed + 4 Pilot) + Standard(2 Electronics + 1 Command)");
    EXPECT_EQ(lines[8], "Strong(3 Speed + 3 Nav + 0 Escape/Range Change) + Standard(2 Electronics + 1 Command)");
    EXPECT_EQ(lines[12], "No Buffing or Crippling Effects active");
}

TEST_F(KVHoverLateBindShipTest, ShortRangeFormulasUseAgilityAndPilotExceptEscape)
{
    pending->setCombatRange(2);
    player->getEngine()->setShipAgile(6);  // ratio 3 against the enemy's 2
    // One gunner where the summary asks for 2: the line reads Understaffed and the tactics point
    // drops out, so accuracy has 1 standard die instead of 2. The strong dice are 6 agility + 4
    // pilot = 10.
    player->getCrewTally()->setSkGunnery(1);
    const std::vector<std::string> lines = hovertest::layoutLines(layoutOf(shown(-1)));
    EXPECT_EQ(lines[1], "Accuracy = 10 Strong + 1 Standard Die x 35% Bonus");
    EXPECT_EQ(lines[2], "Strong(6 Agility + 4 Pilot) + Standard(Understaffed 1 Gunnery + No Tactics)");
    EXPECT_EQ(lines[3], "Defense = 10 Strong + 3 Standard Dice x 35% Bonus");
    EXPECT_EQ(lines[5], "Range Change = 10 Strong + 3 Standard Dice x 35% Bonus");
    // Escape keeps navigation (3) where the accuracy formula above turns to the pilot (4) at short
    // range.
    EXPECT_EQ(lines[8], "Strong(6 Speed + 3 Nav + 0 Escape/Range Change) + Standard(2 Electronics + 1 Command)");
}

TEST_F(KVHoverLateBindShipTest, EnemyBoxComparesAndEqualValuesFavourTheEnemy)
{
    KVHoverLateBindShip* box = KVHoverLateBindShip::create(player, enemy, pending, 1);
    // The rows can be asked of a box that has not been shown. With equal ships none of the seven
    // is ahead, so a tie goes to the enemy.
    std::vector<KVHoverLateBindShip::Comparison> rows = box->comparisons(true);
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& row : rows) {
        EXPECT_FALSE(row.ahead) << row.text;
    }
    EXPECT_EQ(rows[0].text, "Our enemy's attack accuracy outclasses our ship's defenses.");
    EXPECT_EQ(rows[5].text, "The enemy's Engine Speed outclasses our ship and levies a constant disadvantage at long "
                            "Range (4 or 5).");
    // A speed of 9 against 3 is enough to turn the accuracy row and the engine row in the player's
    // favour.
    player->getEngine()->setShipSpeed(9);
    player->applyStatCaps(true);
    enemy->applyStatCaps(true);
    rows = box->comparisons(true);
    EXPECT_TRUE(rows[1].ahead);
    EXPECT_EQ(rows[1].text, "Our attack accuracy outclasses the enemy's defenses.");
    EXPECT_TRUE(rows[5].ahead);
    // A large combat scale hands the enemy the advantage again.
    box->setCombatScale(10.0f);
    EXPECT_FALSE(box->comparisons(true)[1].ahead);

    scene->addChild(box);
    box->setVisible(true);
    // The scale of 10 is still set here. It took the accuracy row back from the player but leaves
    // the engine row as it was.
    const std::vector<std::string> lines = hovertest::layoutLines(layoutOf(box));
    EXPECT_EQ(lines[0], "Ada Vance (Level 4) of the Raider");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Our Engine Speed outclasses our enemy and grants a constant bonus "
                                                    "at long Range (4 or 5)."),
              lines.end());
}

TEST_F(KVHoverLateBindShipTest, EffectsAlternateColumnsAndAMissingCaptainBuildsNothing)
{
    player->getActiveEffects()->addObject(effect("Ion Trail"));
    player->getActiveEffects()->addObject(effect("Hull Breach"));
    player->getActiveEffects()->addObject(effect("Jammed"));
    KVHoverLateBindShip* box = shown(-1);
    KVELinearLayerColumns* layout = layoutOf(box);
    sg::SGArray* nodes = layout->getNodes();
    // The effects are the last nodes of the layout, so they are found by counting from the end: n
    // - 3 is the first of the three added.
    const unsigned n = nodes->count();
    auto* first = static_cast<sg::SGNode*>(nodes->objectAtIndex(n - 3));
    auto* second = static_cast<sg::SGNode*>(nodes->objectAtIndex(n - 2));
    auto* third = static_cast<sg::SGNode*>(nodes->objectAtIndex(n - 1));
    // Left, right, left: the third effect starts again in the first column.
    EXPECT_EQ(first->getPosition().x, 0);
    EXPECT_GT(second->getPosition().x, 0);
    EXPECT_EQ(third->getPosition().x, 0);
    EXPECT_TRUE(hovertest::hoverHasText(layout, "Active Effects"));

    KVHoverLateBindShip* empty = KVHoverLateBindShip::create(player, enemy, pending, 1);
    // The captain goes after the box was created, so it is the showing that meets the lack. No
    // child is built, yet the box itself still counts as visible.
    enemy->setCaptain(nullptr);
    empty->setVisible(true);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_TRUE(empty->isVisible());
}

TEST_F(KVHoverLateBindShipTest, TheBoxKeepsWhatItPointsTo)
{
    // Counts are compared with those taken before, as the models have other holders too. Creating
    // the box adds one hold on the player and one on the combat; putting another figure in the
    // player's place gives the old hold back.
    const unsigned before = player->retainCount();
    const unsigned pendingBefore = pending->retainCount();
    KVHoverLateBindShip* box = KVHoverLateBindShip::create(player, enemy, pending, -1);
    EXPECT_EQ(player->retainCount(), before + 1);
    EXPECT_EQ(pending->retainCount(), pendingBefore + 1);
    box->setPlayerFigure(enemy);
    EXPECT_EQ(player->retainCount(), before);
}

}  // namespace
