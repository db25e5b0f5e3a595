/*
 * Exercises the crew fight from the router's opening down to single steps, checking the live
 * models, the scene nodes and the saved rows against each other. The first test lets the clock
 * serve the queue for two whole turns; most of the others build a combat and call one of its
 * methods directly, wrapped in inCallersStep, after emptying the step queues where leftovers would
 * disturb the result. Random outcomes are pinned with setRandomState, or the expectation is
 * written to hold for any draw. Tests that press buttons or let the clock run put the combat on a
 * pushed scene first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CrewCombatFixture.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "models/crew/KVEWeaponModel.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "support/SGPressDrawn.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAttachments.h"
#include "support/SGOwnRows.h"
#include "ui/KVCharacterFigure.h"
#include "ui/KVSpineManager.h"

namespace {


// Follows one fight through the router and its own step queue. Two completed turns take two counts
// off each effect, so 3 turns must become 1 and 5 must become 3.
TEST_F(CrewCombatTest, TheRouterOpensTheFightAndTwoTurnsArePlayed)
{
    fightId = fourAgainstFour();
    // An effect on someone who holds no row of this fight (as a fallen or
    // fled fighter does): the fight's turns count it down all the same.
    const int otherFight = addPending();
    // The bystander is aboard the enemy ship but belongs to the other pending fight, so the fight
    // under test holds no figure for him. His effect can reach 1 only if the countdown goes by the
    // effect rows and not by the figures.
    const int bystander = addMember(enemyShipId, 3, "Bystander", 10);
    addCombatant(otherFight, bystander, 1, 0);
    sql("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" + std::to_string(bystander) +
        ", 1502, 3);");
    // The newest row is routed first: make this fight the newest.
    sql("UPDATE GameCombatPending SET _id = 900 WHERE _id = " + std::to_string(fightId) + ";");
    // The combatant rows must follow their pending row to id 900, or they would still point at the
    // old id.
    sql("UPDATE GameCombatCharacter SET gameCombatPendingId = 900 WHERE gameCombatPendingId = " +
        std::to_string(fightId) + ";");
    fightId = 900;
    // A poisoned foe and a crew member with a stance of three turns.
    sql("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" +
        std::to_string(enemyIds[1]) + ", 1500, 5);");
    sql("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" +
        std::to_string(crewIds[2]) + ", 1502, 3);");
    // Loaded after the effect rows are written, so the models are read from a save that already
    // holds them.
    loadShip();
    setRandomState(4242);

    ASSERT_TRUE(KVCombatRouterOpener::push(host.get()));
    // Gives the pushed scene time to become the running one, which is where runningCombat looks.
    tick(1.0f);
    KVCombatCrew* combat = runningCombat();
    ASSERT_NE(combat, nullptr) << "the router opened the crew fight";
    // This combat did not come from make, so the reference that TearDown releases is taken here.
    combat->retain();
    made.push_back(combat);

    // The figures stand in their slots, both lines full.
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        KVCombatCharacterSprite* ours = at(combat->getPlayerFigures(), slot);
        KVCombatCharacterSprite* theirs = at(combat->getEnemyFigures(), slot);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(ours->getCharacterModel(), figure->getCrewMember(crewIds[slot])) << "the live crew member fights";
        EXPECT_EQ(ours->getCharacterModel()->getSlot(), slot);
        ASSERT_NE(ours->getSpineNode(), nullptr);
        ASSERT_NE(theirs->getSpineNode(), nullptr);
        EXPECT_POINT_EQ(ours->getNodePosition(), combat->slotPosition(-1, slot));
        EXPECT_POINT_EQ(theirs->getNodePosition(), combat->slotPosition(1, slot));
    }
    // Four fighters a side, all of them in the turn order.
    EXPECT_EQ(combat->getInitiativeOrder()->count(), 8u);
    EXPECT_GE(host->commits, 1) << "the fresh fight's rolls were committed";
    // The rows were inserted with -1, so a count of 0 below 1 shows that the rolls reached the
    // save and not just the models.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = 900 AND initScore < 1;"), 0)
        << "every combatant rolled and wrote its initiative";

    // Taken before any turn is played, as the mark the poison damage is measured against.
    const int foeHealth = at(combat->getEnemyFigures(), 1)->getCharacterModel()->getHealth();
    playUntilTurn(combat, 3);
    ASSERT_EQ(pendingTurn(), 3) << "two turns were played to their end";

    // The initiative order is the rule's order.
    sg::SGArray* order = combat->getInitiativeOrder();
    // Asks whether a later fighter would rank ahead of the one before him. Phrased this way, the
    // check also accepts fighters whom the rule ranks as equal.
    for (unsigned i = 1; i < order->count(); ++i) {
        auto* before = static_cast<KVCombatCharacterSprite*>(order->objectAtIndex(i - 1));
        auto* after = static_cast<KVCombatCharacterSprite*>(order->objectAtIndex(i));
        EXPECT_FALSE(compareCombatInitiative(after->getCharacterModel(), before->getCharacterModel())) << i;
    }
    // Effects counted down at each turn's end, every row of the save.
    EXPECT_EQ(scalar("SELECT activeTurns FROM CharacterEffect WHERE gameCharacterId = " + std::to_string(crewIds[2]) +
                     " AND effectType = 1502;"),
              1);
    EXPECT_TRUE(at(combat->getPlayerFigures(), 2)->hasEffect(1502)) << "the stance is still on the combatant";
    EXPECT_EQ(scalar("SELECT activeTurns FROM CharacterEffect WHERE gameCharacterId = " + std::to_string(bystander) +
                     ";"),
              1)
        << "one without a row of this fight counts down too";
    // Poison started at 5 turns; two turn ends leave 3.
    EXPECT_EQ(scalar("SELECT activeTurns FROM CharacterEffect WHERE gameCharacterId = " + std::to_string(enemyIds[1]) +
                     ";"),
              3);
    // Poison bit at both turn starts, on the figure and in the save.
    KVEGameCharacterModel* poisoned = at(combat->getEnemyFigures(), 1)->getCharacterModel();
    EXPECT_LT(poisoned->getHealth(), foeHealth);
    // The save is compared with the model and not with a fixed number, so the check holds whatever
    // the poison took.
    EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(enemyIds[1]) + ";"),
              poisoned->getHealth());
    // The log: the turn lines, with their kinds beside them in the map's lists.
    const std::vector<std::string>& lines = host->combatRecords1;
    // The two lists run in parallel: entry i of the second is the kind of line i in the first.
    // Different lengths would pair lines with the wrong kinds.
    ASSERT_EQ(lines.size(), host->combatRecords2.size());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "** Starting Turn 2 **"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "** Starting Turn 3 **"), lines.end());
    EXPECT_TRUE(std::all_of(host->combatRecords2.begin(), host->combatRecords2.end(),
                            [](const std::string& kind) { return kind == "0"; }));
    EXPECT_TRUE(host->combatLog.empty()) << "the ship-combat log is not the crew's";
    const std::vector<int>& served = combat->servedStepTypes();
    // Going from turn 1 to turn 3 takes two turn starts.
    EXPECT_EQ(std::count(served.begin(), served.end(), STEP_START_TURN), 2);
    // Four foes in two turns make at least 8 enemy steps. The bound is a minimum, since a foe may
    // be given more than one step in a turn.
    EXPECT_GE(std::count(served.begin(), served.end(), STEP_ENEMY_TURN), 8) << "every foe acted in both turns";
}

// Runs the set-up in init against differently stored teams, then compares three things: the
// figures, the slots written back to the rows, and the rows left in the save.
TEST_F(CrewCombatTest, TeamsAreReadRenumberedAndBounded)
{
    struct Case {
        const char* name;
        std::vector<int> enemySlots;  // stored slots of the enemy rows
        int crewRows;                 // player rows, slots 0..
        bool strangerInCrew;          // a player row for someone not aboard
        int storedInit;               // the rows' stored initiative
        std::vector<int> expectedEnemySlots;
        int expectedCrew;
        int expectedRows;  // rows of the fight left in the save
        bool rolled;
    };
    // expectedRows counts both sides after the set-up. Stored slots 1, 2, 4 with one crew member
    // leave 3 + 1 = 4 rows; five foes with one crew member leave 4 + 1 = 5, as the fifth foe's row
    // goes too; the stranger's case starts with 2 + 1 = 3 and ends with 2.
    const Case cases[] = {
        {"stored 1, 2, 4 close up", {1, 2, 4}, 1, false, -1, {0, 1, 2}, 1, 4, true},
        {"stored 0, 1 stay", {0, 1}, 1, false, -1, {0, 1}, 1, 3, true},
        {"a stranger's row is skipped and removed", {0}, 2, true, -1, {0}, 2, 2, true},
        {"five a side: the fifth is left out", {0, 1, 2, 3, 4}, 1, false, -1, {0, 1, 2, 3}, 1, 5, true},
        {"a resumed fight keeps its rolls", {0}, 1, false, 7, {0}, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Members added by earlier cases stay aboard their ships, but without combatant rows they
        // take no part in the next fight.
        sql("DELETE FROM GameCombatCharacter; DELETE FROM GameCombatPending;");
        const int pendingId = addPending();
        crewIds.clear();
        for (int i = 0; i < c.crewRows; ++i) {
            crewIds.push_back(addMember(playerShipId, 3, "Crew " + std::to_string(i), 10));
        }
        // loadShip overwrites both pointers, so their references are given back first. They are
        // set to null so that TearDown cannot release them a second time if the reload fails.
        if (figure != nullptr) {
            figure->release();
            figure = nullptr;
            gameData->release();
            gameData = nullptr;
        }
        // Has to come after the crew is added and before the stranger is, so the crew is aboard
        // the loaded figure and he is not.
        loadShip();
        if (c.strangerInCrew) {
            // The last crew id is swapped for someone on the enemy ship. His row below still says
            // side -1, so the combat looks for him among the player's crew and does not find him.
            crewIds.back() = addMember(enemyShipId, 3, "Stranger", 10);
        }
        for (int i = 0; i < c.crewRows; ++i) {
            addCombatant(pendingId, crewIds[i], -1, i, c.storedInit);
        }
        std::vector<int> foes;
        for (int slot : c.enemySlots) {
            foes.push_back(addMember(enemyShipId, 3, "Foe", 10));
            addCombatant(pendingId, foes.back(), 1, slot, c.storedInit);
        }
        // Earlier cases have already counted commits on the same host, so the count starts again
        // for this one.
        host->commits = 0;
        setRandomState(17);
        KVCombatCrew* combat = make(pendingId);
        ASSERT_NE(combat, nullptr);
        EXPECT_EQ(combat->getEnemyFigures()->count(), c.expectedEnemySlots.size());
        // Foes keep their stored order when the slots close up: with stored slots 1, 2, 4 the
        // third foe, foes[2], moves from slot 4 to slot 2. A foe beyond the fourth has no entry
        // here and is covered by the figure count above.
        for (size_t i = 0; i < c.expectedEnemySlots.size(); ++i) {
            KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), c.expectedEnemySlots[i]);
            ASSERT_NE(foe, nullptr) << i;
            EXPECT_EQ(foe->getCharacterModel()->getGameCharacterId(), foes[i]);
            EXPECT_EQ(scalar("SELECT slot FROM GameCombatCharacter WHERE gameCharacterId = " + std::to_string(foes[i]) +
                             ";"),
                      c.expectedEnemySlots[i])
                << "the row matches the figure's slot";
        }
        // expectedCrew counts the player's rows, stranger included, so he is taken off again: 2 -
        // 1 = 1 figure.
        EXPECT_EQ(static_cast<int>(combat->getPlayerFigures()->count()), c.expectedCrew - (c.strangerInCrew ? 1 : 0));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = " +
                         std::to_string(pendingId) + ";"),
                  c.expectedRows);
        // A fresh fight commits its rolls once. A resumed one has nothing new to write and must
        // not ask for a commit.
        EXPECT_EQ(host->commits, c.rolled ? 1 : 0);
        auto* first = static_cast<KVCombatCharacterSprite*>(combat->getInitiativeOrder()->objectAtIndex(0));
        if (c.rolled) {
            EXPECT_GE(first->getCharacterModel()->getInitScore(), 1);
        } else {
            // All rows of the resumed case were stored with 7, so whoever leads the order must
            // still have 7.
            EXPECT_EQ(first->getCharacterModel()->getInitScore(), 7);
        }
    }
}

// Lays effects on one foe and checks the effect rows, the running totals on the model and the
// icons after them. The steps build on each other: the icon counts at the end depend on which
// effects are still in place by then.
TEST_F(CrewCombatTest, EffectsAreLaidResistedAndKeptExclusive)
{
    fightId = fourAgainstFour();
    loadShip();
    setRandomState(99);
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* target = at(combat->getEnemyFigures(), 0);
    KVEGameCharacterModel* model = target->getCharacterModel();
    const int id = model->getGameCharacterId();
    // The argument is appended to a condition on the fighter's id, so it must be empty or begin
    // with " AND".
    auto rows = [&](const std::string& where) {
        return scalar("SELECT COUNT(*) FROM CharacterEffect WHERE gameCharacterId = " + std::to_string(id) + where +
                      ";");
    };

    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(0, 3, target); });
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1500, 0, target); });
    EXPECT_EQ(rows(""), 0) << "an effect id or turn count of 0 is ignored";

    // Laid twice: one row with the new turns, one entry, the totals not doubled.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1500, 2, target); });
    // The second call changes the row from 2 turns to 4 instead of adding another. The poison
    // total of 3 is one effect's share; counting it twice would give 6.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1500, 4, target); });
    EXPECT_EQ(rows(" AND effectType = 1500"), 1);
    EXPECT_EQ(rows(" AND activeTurns = 4"), 1);
    EXPECT_EQ(model->getEffectTotal()->getPoison(), 3);
    // Two stances of one exclusive kind: the second replaces the first.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1502, 3, target); });
    // Replacing a stance must also take its share off the totals: the hard bonus of 1502 is back
    // at 0 while the penetration bonus of 1503 stands at 10.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1503, 3, target); });
    EXPECT_EQ(rows(" AND effectType IN (1502, 1503)"), 1);
    EXPECT_FALSE(target->hasEffect(1502));
    EXPECT_TRUE(target->hasEffect(1503));
    EXPECT_EQ(model->getEffectTotal()->getHardBonus(), 0);
    EXPECT_EQ(model->getEffectTotal()->getPenBonus(), 10);
    // A debuff with an initiative malus costs its points at once.
    model->setInitScore(7);
    // The malus is 5, so 7 becomes 2, and the combatant row must follow the model so that a
    // resumed fight sees the same score.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1504, 2, target); });
    EXPECT_EQ(model->getInitScore(), 2);
    EXPECT_EQ(scalar("SELECT initScore FROM GameCombatCharacter WHERE gameCharacterId = " + std::to_string(id) + ";"),
              2);

    // Resisting: a purge chance of 100 always resists a debuff, 0 never.
    KVCombatCharacterSprite* other = at(combat->getEnemyFigures(), 1);
    // The chance is written straight into the totals, with no effect row behind it. At the ends of
    // the range, 100 and 0, the outcome does not depend on the draw.
    other->getCharacterModel()->getEffectTotal()->setPurgeChance(100);
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(19, 3, other); });
    EXPECT_FALSE(other->hasEffect(19));
    other->getCharacterModel()->getEffectTotal()->setPurgeChance(0);
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(19, 3, other); });
    EXPECT_TRUE(other->hasEffect(19));

    // The figure shows its debuffs as icons with one hover over them.
    sg::SGLayer* overlay = combat->getOverlayLayer();
    // Tags are derived from the model's id so that two fighters' icons cannot collide. For id 3
    // the icons have tags 60300 and 60301, and the hover has 3 * 100 + 60001 + 2 = 60303, inside
    // the same hundred.
    const int modelId = model->getId();
    EXPECT_EQ(target->getEffectIconCount(), 2) << "poison and concussion; the stance is no icon kind";
    EXPECT_NE(overlay->getChildByTag((modelId + 600) * 100 + 0), nullptr);
    EXPECT_NE(overlay->getChildByTag((modelId + 600) * 100 + 1), nullptr);
    EXPECT_NE(overlay->getChildByTag(modelId * 100 + 60001 + 2), nullptr);
    // Nothing has changed since the last refresh, so this one must replace the earlier icons and
    // not add to them.
    combat->refreshFigureStatus(target);
    // Icons, their menu and their hover share the tag range of the combatant.
    int icons = 0;
    for (unsigned i = 0; i < overlay->getChildren()->count(); ++i) {
        const int tag = static_cast<sg::SGNode*>(overlay->getChildren()->objectAtIndex(i))->getTag();
        // Integer division drops the last two digits, so with id 3 all tags from 60300 to 60399
        // count as this fighter's.
        icons += tag / 100 == modelId + 600 ? 1 : 0;
    }
    EXPECT_EQ(icons, 4) << "a second refresh leaves two icons, one menu and one hover";
    EXPECT_TRUE(target->isPoisonShown());
    EXPECT_EQ(target->getStunLevelShown(), 50);
    // The same stun level again plays its animation anew.
    spine::AnimationState* state = target->getSpineNode()->getState();
    ASSERT_NE(state->getCurrent(9), nullptr);
    // Moves the stun animation on track 9 off its start. Without this, a time of 0 after the
    // refresh could not tell a restart from an animation that never ran.
    target->getSpineNode()->update(0.2f);
    ASSERT_GT(state->getCurrent(9)->time, 0.0f);
    combat->refreshFigureStatus(target);
    ASSERT_NE(state->getCurrent(9), nullptr);
    EXPECT_FLOAT_EQ(state->getCurrent(9)->time, 0.0f);
    auto* hardness = dynamic_cast<sg::SGLabelBMFont*>(target->getSpineNode()->getChildByTag(KVCombatCrew::kHardnessLabelTag));
    ASSERT_NE(hardness, nullptr);
}

// applyDamage reports whether the hit was fatal and applyMoraleDamage how much spirit was really
// lost. Both change the model, and the damage is also followed into the save.
TEST_F(CrewCombatTest, DamageAndMoraleShowOnTheFigureAndReachTheSave)
{
    fightId = fourAgainstFour();
    loadShip();
    setRandomState(5);
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* target = at(combat->getPlayerFigures(), 1);
    KVEGameCharacterModel* model = target->getCharacterModel();
    const std::string healthSql = "SELECT health FROM Character WHERE _id = " + std::to_string(crewIds[1]) + ";";

    EXPECT_FALSE(sgtest::inCallersStep(*db->getDb(), [&] { return combat->applyDamage(target, 0, false); }));
    EXPECT_EQ(scalar(healthSql), 60) << "no damage, nothing written";
    // 60 - 7 = 53, in the model and in the row alike.
    EXPECT_FALSE(sgtest::inCallersStep(*db->getDb(), [&] { return combat->applyDamage(target, 7, true); }));
    EXPECT_EQ(model->getHealth(), 53);
    EXPECT_EQ(scalar(healthSql), 53);
    // The spirit is compared between row and model and not with a fixed number, so the check holds
    // whether or not the hit cost morale.
    EXPECT_EQ(scalar("SELECT spirit FROM Character WHERE _id = " + std::to_string(crewIds[1]) + ";"), model->getSpirit());
    // 80 points against the 53 left: health stops at 0 and does not go to -27.
    EXPECT_TRUE(sgtest::inCallersStep(*db->getDb(), [&] { return combat->applyDamage(target, 80, false); }))
        << "a fatal hit is reported";
    EXPECT_EQ(model->getHealth(), 0);

    KVEGameCharacterModel* foe = at(combat->getEnemyFigures(), 0)->getCharacterModel();
    // With 3 spirit left a blow of 10 can take at most 3. The returned loss must match the change
    // exactly, so the check holds for any amount from 0 to 3.
    foe->setSpirit(3);
    const int lost = sgtest::inCallersStep(
        *combat->getGameDb()->getDb(), [&] { return combat->applyMoraleDamage(at(combat->getEnemyFigures(), 0), 10); });
    EXPECT_LE(lost, 3);
    EXPECT_EQ(foe->getSpirit(), 3 - lost);

    // The figure's node carries its bars and marks.
    for (KVCombatCharacterSprite* fighter : {target, at(combat->getEnemyFigures(), 0)}) {
        spine::SkeletonAnimation* node = fighter->getSpineNode();
        ASSERT_NE(node, nullptr);
        // The bars and labels are children of the skeleton node, found by fixed tags. Their
        // presence is checked on one fighter of each side, one of them at 0 health.
        for (int tag : {KVCombatCrew::kHealthBarTag, KVCombatCrew::kMoraleBarTag, KVCombatCrew::kInitiativeLabelTag,
                        KVCombatCrew::kHardnessLabelTag, KVCombatCrew::kPenetrationLabelTag,
                        KVCombatCrew::kInitiativeIconTag}) {
            EXPECT_NE(node->getChildByTag(tag), nullptr) << tag;
        }
    }
    // Facing is done by mirroring: a negative x scale turns the crew towards the enemy, while the
    // foes keep a positive one.
    EXPECT_LT(target->getSpineNode()->getScaleX(), 0.0f) << "the crew faces the enemy";
    EXPECT_GT(at(combat->getEnemyFigures(), 0)->getSpineNode()->getScaleX(), 0.0f);

    // A missing particle file shows nothing; a finished burst is reused.
    EXPECT_EQ(combat->spawnParticleEffect("peffs/no_such_effect.plist", sg::SGPoint(10, 10), 15, 1.0f, 0.0f), nullptr);
    sg::SGNode* first = combat->spawnParticleEffect("peffs/peffect_healing.plist", sg::SGPoint(10, 10), 15, 1.0f, 0.0f);
    // Asked for at once with the same file, while the first burst is still running, so a second
    // node has to be supplied.
    sg::SGNode* second = combat->spawnParticleEffect("peffs/peffect_healing.plist", sg::SGPoint(10, 10), 15, 1.0f, 0.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "a burst still emitting is not taken twice";
}

// Covers the log panel and the map's two record lists, which have to stay the same length and in
// the same order, and then the toasts that share the overlay.
TEST_F(CrewCombatTest, TheLogShowsLinesInOrderAndKeepsTheirKindsForTheResults)
{
    fightId = fourAgainstFour();
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    combat->queueLogLine("queued first", 2);
    combat->queueLogLine("queued second", 0);
    EXPECT_EQ(combat->getLogLines()->count(), 0u) << "a queued line waits";
    // The direct line is written first and then carries the waiting ones with it in the order they
    // were queued. The records therefore read shown, queued first, queued second, with kinds 1, 2,
    // 0.
    combat->addLogLine("shown", 1);
    EXPECT_EQ(host->combatRecords1, (std::vector<std::string>{"shown", "queued first", "queued second"}));
    EXPECT_EQ(host->combatRecords2, (std::vector<std::string>{"1", "2", "0"}));
    EXPECT_EQ(combat->getLogLines()->count(), 3u);

    // Hiding and showing by the log's button keeps the lines.
    sg::SGScene* stage = sg::SGScene::create();
    // The button can be pressed only on a combat that is on the running scene, hence the pushed
    // stage and the frames that follow.
    stage->addChild(combat);
    director->pushScene(stage);
    frame();
    frame();
    ASSERT_TRUE(pressIcon(combat, "btn_combatlog_normal.png"));
    EXPECT_TRUE(combat->getLogLayer()->isVisible());
    ASSERT_TRUE(pressIcon(combat, "btn_combatlog_normal.png"));
    EXPECT_FALSE(combat->getLogLayer()->isVisible());
    EXPECT_EQ(combat->getLogLines()->count(), 3u);

    // A full panel drops its oldest lines, and the map's lists drop as many.
    for (int i = 0; i < 200; ++i) {
        // Enough lines to overflow the panel, so that trimming must take place.
        combat->addLogLine("line " + std::to_string(i), 0);
    }
    // The panel may grow to the window's height less 170.
    const int limit = static_cast<int>(director->getWinSize().height - 170.0f);
    EXPECT_LE(combat->getLogHeight(), limit);
    // Trimming has to remove the same number of entries from both lists, or the kinds would slide
    // against their lines.
    EXPECT_EQ(host->combatRecords1.size(), combat->getLogLines()->count());
    EXPECT_EQ(host->combatRecords2.size(), combat->getLogLines()->count());
    EXPECT_EQ(host->combatRecords1.back(), "line 199");

    // Two toasts: the second replaces the first.
    combat->showToast("One", "first");
    combat->showToast("Two", "second");
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(combat->getOverlayLayer()->getChildByTag(KVCombatCrew::kToastTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->getString(), "Two");
    // getChildByTag returns a single match, so a title left over from the first toast could go
    // unnoticed. Counting the tags shows there is just one.
    int titles = 0;
    for (unsigned i = 0; i < combat->getOverlayLayer()->getChildren()->count(); ++i) {
        titles += static_cast<sg::SGNode*>(combat->getOverlayLayer()->getChildren()->objectAtIndex(i))->getTag() ==
                          KVCombatCrew::kToastTitleTag
                      ? 1
                      : 0;
    }
    EXPECT_EQ(titles, 1);
}

// Lines trimmed off a full log are written anew for later lines: each shown
// line carries its own text, in its kind's font, laid out as a new label of
// that text would be.
TEST_F(CrewCombatTest, TheLogRewritesTrimmedLinesWithTheNewText)
{
    fightId = fourAgainstFour();
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    // The long lines come at every third step and the queued ones at every fourth, so the mixture
    // repeats after 12. At step 12 a long line is followed by an even longer queued one, while
    // step 4 gives two short ones.
    for (int i = 0; i < 120; ++i) {
        // Long and short lines by turns, so a rewritten line wraps where its
        // old text did not and the other way round.
        const std::string text = i % 3 == 0 ? "line " + std::to_string(i) + " strikes the raider's gunner across the deck"
                                            : "line " + std::to_string(i);
        if (i % 4 == 0) {
            combat->queueLogLine(text + " (queued)", 2);
        }
        combat->addLogLine(text, i % 2);
    }
    sg::SGArray* lines = combat->getLogLines();
    ASSERT_GT(lines->count(), 0u);
    ASSERT_EQ(host->combatRecords1.size(), lines->count());
    // The width the log wraps at: a quarter of the window plus 10, so a window 1000 wide would
    // give 260. The fresh labels must be made with the same width or their heights could not be
    // compared.
    const float width = director->getWinSize().width * 0.25f + 10.0f;
    int height = 0;
    for (unsigned i = 0; i < lines->count(); ++i) {
        auto* line = static_cast<sg::SGLabelBMFont*>(lines->objectAtIndex(i));
        EXPECT_EQ(line->getString(), host->combatRecords1[i]) << "line " << i;
        EXPECT_EQ(line->getParent(), combat->getLogLayer()) << "line " << i;
        // A label made from scratch with the same text and font is the measure. A reused one that
        // kept the old text's wrapping would differ from it in size.
        sg::SGLabelBMFont* fresh = sg::SGLabelBMFont::create(line->getString(), line->getFntFile(), width,
                                                             sg::kSGTextAlignmentLeft, sg::SGPointZero);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(line->getContentSize().width, fresh->getContentSize().width) << line->getString();
        EXPECT_EQ(line->getContentSize().height, fresh->getContentSize().height) << line->getString();
        // Lines hang downwards from the layer's origin, each one placed at minus the summed height
        // of those above it.
        EXPECT_EQ(line->getPosition().y, static_cast<float>(-height)) << "line " << i;
        height = static_cast<int>(static_cast<float>(height) + line->getContentSize().height);
    }
    EXPECT_EQ(combat->getLogHeight(), height);
    EXPECT_EQ(host->combatRecords1.back(), "line 119");
}

// The next actor, read from the step it queues and the figure it marks.
TEST_F(CrewCombatTest, TheNextActorIsChosenByInitiativeWithStunMoraleAndTheTurnsEnd)
{
    // Runs all cases on one combat, setting the fighters' scores, spirit, stun and traits by hand
    // before each call of nextActor.
    fightId = fourAgainstFour();
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    struct Case {
        const char* name;
        int leaderPoints;  // the enemy in slot 0; everyone else has 1
        int stunned;
        int spirit;
        int trait;
        int expectedStep;  // the last step queued
        int leaderPointsAfter;
        bool acts;
    };
    // The lost turns cost 12 points, so the leader goes from 20 to 8 and another search for an
    // actor is queued. In the fearless case trait 40 cancels the broken morale and the 20 points
    // stay. In the last case leaderPoints is 0, which also sets everyone else to 0, so nobody can
    // act.
    const Case cases[] = {
        {"the most points act: an enemy's turn", 20, 0, 80, 0, STEP_ENEMY_TURN, 20, true},
        {"a stun of 100 holds him", 20, 100, 80, 0, STEP_NEXT_ACTOR, 8, false},
        {"a broken morale costs twelve", 20, 0, 0, 0, STEP_NEXT_ACTOR, 8, false},
        {"a fearless one acts anyway", 20, 0, 0, 40, STEP_ENEMY_TURN, 20, true},
        {"nobody with points ends the turn", 0, 0, 80, 0, STEP_START_TURN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGArray* order = combat->getInitiativeOrder();
        // Earlier cases change scores and spirit on the same models, so the whole order is put
        // back to a known state before the leader is set apart.
        for (unsigned i = 0; i < order->count(); ++i) {
            KVEGameCharacterModel* model = static_cast<KVCombatCharacterSprite*>(order->objectAtIndex(i))->getCharacterModel();
            model->setInitScore(c.leaderPoints > 0 ? 1 : 0);
            model->setSpirit(80);
        }
        KVCombatCharacterSprite* leader = at(combat->getEnemyFigures(), 0);
        KVEGameCharacterModel* model = leader->getCharacterModel();
        model->setInitScore(c.leaderPoints);
        model->setSpirit(c.spirit);
        model->getEffectTotal()->setStunned(c.stunned);
        // A new array drops the trait an earlier case may have added.
        model->setTraits(sg::SGArray::create());
        if (c.trait != 0) {
            KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
            trait->setTraitId(c.trait);
            model->getTraits()->addObject(trait);
        }
        // Both queues are replaced with empty ones, so whatever is found afterwards was queued by
        // this call of nextActor.
        combat->getStepQueue() = KVCrewStepQueue();
        combat->getUrgentStepQueue() = KVCrewStepQueue();
        combat->setPaused(0);
        CombatCrewStep step;
        step.type = STEP_NEXT_ACTOR;
        // A human's morale breaks on any draw below 65 at spirit 0; stun 100
        // holds on every draw but 100.
        setRandomState(3);
        sgtest::inCallersStep(*db->getDb(), [&] { combat->nextActor(step); });
        ASSERT_FALSE(combat->getStepQueue().empty());
        // The steps are taken off in serving order. nextActor may queue others ahead of the
        // decisive one, so just the last is compared.
        std::vector<int> queued;
        while (!combat->getStepQueue().empty()) {
            queued.push_back(combat->getStepQueue().top().type);
            combat->getStepQueue().pop();
        }
        EXPECT_EQ(queued.back(), c.expectedStep);
        EXPECT_EQ(model->getInitScore(), c.leaderPointsAfter);
        if (c.acts) {
            EXPECT_EQ(combat->getActiveFigure(), leader);
        }
        // The stun was set on the totals without an effect behind it, so it is cleared by hand.
        model->getEffectTotal()->setStunned(0);
    }
}

// Covers two duties nextActor has before it picks anyone: closing gaps in the lines and noticing
// that a side is gone.
TEST_F(CrewCombatTest, AnEmptySideEndsTheFightAndGapsCloseUp)
{
    fightId = fourAgainstFour();
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    // The enemy's slots 0 and 2 empty: 1 moves to 0 and 3 to 1.
    KVCombatCharacterSprite* second = at(combat->getEnemyFigures(), 1);
    KVCombatCharacterSprite* fourth = at(combat->getEnemyFigures(), 3);
    // Taking a fighter out of the dictionary leaves the others' keys and stored slots as they
    // were, so the gaps remain until nextActor runs.
    combat->getEnemyFigures()->removeObjectForKey(0);
    combat->getEnemyFigures()->removeObjectForKey(2);
    CombatCrewStep step;
    step.type = STEP_NEXT_ACTOR;
    // Both the dictionary key and the model's slot have to move together, which is why the checks
    // below look at each of them.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->nextActor(step); });
    EXPECT_EQ(at(combat->getEnemyFigures(), 0), second);
    EXPECT_EQ(at(combat->getEnemyFigures(), 1), fourth);
    EXPECT_EQ(second->getCharacterModel()->getSlot(), 0);
    EXPECT_EQ(fourth->getCharacterModel()->getSlot(), 1);
    // Both sides empty: victory is queued, not defeat.
    combat->getStepQueue() = KVCrewStepQueue();
    // With both sides empty the outcome depends on which side is examined first, and an empty
    // enemy line has to decide it.
    combat->getEnemyFigures()->removeAllObjects();
    combat->getPlayerFigures()->removeAllObjects();
    sgtest::inCallersStep(*db->getDb(), [&] { combat->nextActor(step); });
    ASSERT_FALSE(combat->getStepQueue().empty());
    EXPECT_EQ(combat->getStepQueue().top().type, STEP_VICTORY);
}

// Blend times are looked up in a table for each kind of figure, index 0 for faces below 101 and
// index 1 for the other kind. The second half places a muzzle flash and reads its mirroring.
TEST_F(CrewCombatTest, HumanFiguresShareOneMixTablePerKindAndWeaponsFlashOnTheirSide)
{
    fightId = fourAgainstFour();
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    CombatCrewStep step;
    step.type = STEP_NEXT_ACTOR;
    // Run before the look-ups below, which need the mix table and an active figure.
    sgtest::inCallersStep(*db->getDb(), [&] { combat->nextActor(step); });
    ASSERT_NE(combat->getAnimationMix(0), nullptr) << "the fixture's faces are all below 101";
    EXPECT_EQ(combat->getAnimationMix(1), nullptr) << "no figure of the other kind, no table";
    spine::SkeletonAnimation* node = at(combat->getPlayerFigures(), 0)->getSpineNode();
    ASSERT_NE(node, nullptr);
    const spine::SkeletonData& skeleton = node->getSkeletonData();
    // The blend from an attack back to a stance takes 0.1 s, while the stance-to-stance pair below
    // has no blend.
    EXPECT_FLOAT_EQ(combat->getAnimationMix(0)->getMix(skeleton.findAnimation("Attack Snubber"),
                                                        skeleton.findAnimation("Stand weapon_snubber")),
                    0.1f);
    EXPECT_FLOAT_EQ(combat->getAnimationMix(0)->getMix(skeleton.findAnimation("Stand weapon_pistol"),
                                                        skeleton.findAnimation("Stand weapon_lmg")),
                    0.0f)
        << "stances do not blend into each other";

    // A pistol fired by a figure of the player's side flashes mirrored.
    auto flashes = [&]() {
        // The batch node may have no child array before its first child is added, so null counts
        // as 0.
        return combat->getBatchNode()->getChildren() != nullptr ? combat->getBatchNode()->getChildren()->count() : 0u;
    };
    const unsigned before = flashes();
    combat->spawnMuzzleFlash(node, "Firepoint Pistol", "sprite_pistol2", 0, 6, 0.06f, 1.2f, 45);
    ASSERT_EQ(flashes(), before + 1);
    ASSERT_NE(combat->getActiveFigure(), nullptr);
    auto* flash = static_cast<sg::SGSprite*>(combat->getBatchNode()->getChildren()->lastObject());
    // The side is read from the active figure and not from the node passed in. No seed is set in
    // this test, so either side may have won the initiative, and the expectation is worked out
    // from whoever is acting.
    const bool playerActs = combat->getActiveFigure()->getCharacterModel()->getCharacterPlayerId() == -1;
    EXPECT_EQ(flash->isFlipX(), playerActs);
    // The anchor lies on the edge where the flash starts: the left edge when the player acts, the
    // right edge when a foe does, halfway up in both cases.
    EXPECT_POINT_EQ(flash->getAnchorPoint(), playerActs ? sg::SGPoint(0.0f, 0.5f) : sg::SGPoint(1.0f, 0.5f));
}

// A hit figure bleeds its own kind's blood, from its own bleed bone: a xeno
// foe the xeno splash, whether it still stands in the turn order or has
// been taken off it while its hit plays; a human foe and our crew red.
TEST_F(CrewCombatTest, AHitFigureBleedsItsOwnKindsBlood)
{
    fightId = fourAgainstFour();
    // Done before the ship is loaded and the combat made, because the figures are built from the
    // kind stored at that time.
    sql("UPDATE Character SET characterId = 6 WHERE _id IN (" + std::to_string(enemyIds[0]) + ", " +
        std::to_string(enemyIds[1]) + ");");
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    struct Case {
        const char* name;
        bool enemy;
        int slot;
        bool offTheTurnOrder;
        const char* prefix;
        const char* bone;
    };
    const Case cases[] = {
        {"a xeno foe in the turn order", true, 1, false, "sprite_xblood", "xeno bleed bone"},
        {"a xeno foe taken off the turn order", true, 0, true, "sprite_xblood", "xeno bleed bone"},
        {"a human foe", true, 2, false, "sprite_blood", "Torso_mesh_bone3"},
        {"one of our crew", false, 0, false, "sprite_blood", "Torso_mesh_bone3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatCharacterSprite* figure = at(c.enemy ? combat->getEnemyFigures() : combat->getPlayerFigures(), c.slot);
        ASSERT_NE(figure, nullptr);
        if (c.offTheTurnOrder) {
            // Leaves the figure in its line, so at still finds it, but off the turn order, where a
            // search for the bleeding figure might otherwise look.
            combat->getInitiativeOrder()->removeObject(figure);
        }
        spine::SkeletonAnimation* node = figure->getSpineNode();
        ASSERT_NE(node, nullptr);
        spine::Bone* bone = node->findBone(c.bone);
        ASSERT_NE(bone, nullptr) << "the figure's skeleton has the bone";
        // The splash is added to the shared batch node, so the test looks for one child more than
        // before.
        const unsigned before = combat->getBatchNode()->getChildrenCount();
        // The splash is set off by an event inside the Hit animation, so the animation is started
        // and then moved on by 0.2 s to pass it.
        ASSERT_NE(node->setAnimation(0, "Hit", false), nullptr);
        node->update(0.2f);
        ASSERT_EQ(combat->getBatchNode()->getChildrenCount(), before + 1) << "the hit's bleed event splashes";
        auto* splash = static_cast<sg::SGSprite*>(combat->getBatchNode()->getChildren()->lastObject());
        const std::string kind = c.prefix;
        // Three opening frames are accepted for a splash, since the test does not fix which of
        // them is used.
        EXPECT_TRUE(sgtest::showsFrame(splash, kind + "401.png") || sgtest::showsFrame(splash, kind + "501.png") ||
                    sgtest::showsFrame(splash, kind + "601.png"))
            << "the splash of " << kind;
        const sg::SGPoint at = node->getPosition();
        // The bone's position is scaled and added to the node's, with the x offset stretched by
        // 1.25. A bone at x 8 on a crew figure scaled by -0.5 gives 1.25 * -0.5 * 8 = -5, so the
        // mirrored scale carries the splash to the correct side by itself.
        EXPECT_NEAR(splash->getPosition().x, at.x + 1.25f * node->getScaleX() * bone->worldX, 0.01f);
        EXPECT_NEAR(splash->getPosition().y, at.y + node->getScaleY() * bone->worldY, 0.01f);
    }
}

// A shot sounds as the talent of the attack being played says, whoever's
// turn it is (a counter plays out on the attacker's turn).
// The steps draw the figures' idle phases, the hit sparks' spots and a slain
// machine's blasts from the fight's own generator, a fixed number each, so a
// fight replays from its seed: the first actor's turn gives every figure, in
// initiative order, a wait of 1 to 4 s from the next draws; a hit by the elo
// striker takes two more draws for its second spark, a slain machine three
// for its blasts.
TEST_F(CrewCombatTest, IdlePhasesSparksAndBlastsDrawFromTheFightsGenerator)
{
    // Checks the draws in two ways: the idle waits by value, against the same numbers drawn here
    // beforehand, and the extra draws of a hit by how far they move the generator on.
    fightId = fourAgainstFour();
    loadShip();
    constexpr uint32_t kSeed = 90210;
    {
        KVCombatCrew* combat = make(fightId);
        ASSERT_NE(combat, nullptr);
        std::vector<KVCombatCharacterSprite*> order;
        // The figures are copied in initiative order before the step runs, so wait i can be
        // matched with draw i.
        for (unsigned i = 0; i < combat->getInitiativeOrder()->count(); ++i) {
            order.push_back(static_cast<KVCombatCharacterSprite*>(combat->getInitiativeOrder()->objectAtIndex(i)));
        }
        ASSERT_EQ(order.size(), 8u);
        setRandomState(kSeed);
        std::vector<float> expected;
        for (size_t i = 0; i < order.size(); ++i) {
            // randomBelow(4) gives 0 to 3, so the waits run from 1 to 4 s.
            expected.push_back(static_cast<float>(randomBelow(4) + 1));
        }
        combat->getStepQueue() = KVCrewStepQueue();
        combat->getUrgentStepQueue() = KVCrewStepQueue();
        combat->setPaused(0);
        // Put back to the seed after the expected values were drawn, so the step starts from the
        // same state they did.
        setRandomState(kSeed);
        CombatCrewStep next;
        next.type = STEP_NEXT_ACTOR;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->nextActor(next); });
        std::vector<float> waits;
        for (KVCombatCharacterSprite* figure : order) {
            ASSERT_NE(figure->getSpineNode(), nullptr);
            const spine::TrackEntry* current = figure->getSpineNode()->getCurrent(0);
            ASSERT_NE(current, nullptr);
            // A wait can show in two forms. With a following entry it is the delay beyond the
            // current animation's length: a delay of 5 s after a 2 s animation is a wait of 3.
            // Without one, the current animation starts at a negative time, so a time of -3 is
            // also a wait of 3.
            waits.push_back(current->next != nullptr ? current->next->delay - current->animation->duration()
                                                     : -current->time);
        }
        ASSERT_EQ(waits.size(), expected.size());
        for (size_t i = 0; i < waits.size(); ++i) {
            EXPECT_NEAR(waits[i], expected[i], 1e-4f) << "figure " << i;
        }
    }

    // The same fatal hit from the same seed; the draws it makes beyond the
    // plain case's.
    const auto hitFrom = [this](int targetKind, int attackerKind, int attackerJob) {
        // Each call makes a new combat from the same pending row, so the changes made to the
        // previous one's figures do not carry over.
        KVCombatCrew* combat = make(fightId);
        // The fatal ASSERT macros return nothing and cannot be used in a lambda that returns a
        // value, so a failed expectation is followed by an explicit return.
        EXPECT_NE(combat, nullptr);
        if (combat == nullptr) {
            return uint32_t{0};
        }
        combat->getStepQueue() = KVCrewStepQueue();
        combat->getUrgentStepQueue() = KVCrewStepQueue();
        KVCombatCharacterSprite* attacker = at(combat->getEnemyFigures(), 0);
        KVCombatCharacterSprite* target = at(combat->getPlayerFigures(), 0);
        // The kinds and the job are set on the models after the figures are built, so the two hits
        // compared differ just in what the step reads from the models.
        attacker->getCharacterModel()->setCharacterId(attackerKind);
        attacker->getCharacterModel()->setJobType(attackerJob);
        target->getCharacterModel()->setCharacterId(targetKind);
        // One point of health makes the hit fatal, which the blasts of a slain machine need.
        target->getCharacterModel()->setHealth(1);
        CombatCrewStep attack;
        attack.type = STEP_ATTACK;
        attack.actor = attacker;
        attack.target = target;
        attack.talent = data->readTalent(19);
        attack.side = -1;
        attack.mode = 1;
        // Set right before the step, so that draws made while building the combat do not count.
        setRandomState(kSeed);
        sgtest::inCallersStep(*db->getDb(), [&] { combat->resolveAttackStep(attack); });
        EXPECT_EQ(target->getCharacterModel()->getHealth(), 0) << "the hit is fatal";
        // The state left behind serves as the measure of how many numbers the step drew.
        return getRandomState();
    };
    // Steps the generator on from the plain hit's final state until it reaches the other's, and
    // returns the number of steps. Equal states give 0 and the second spark gives 2. More than 8
    // steps, or a state that lies behind, gives -1, which matches no case.
    const auto drawsBeyond = [](uint32_t plain, uint32_t state) {
        setRandomState(plain);
        for (int n = 0; n <= 8; ++n) {
            if (getRandomState() == state) {
                return n;
            }
            nextRandomValue();
        }
        return -1;
    };
    constexpr int kHuman = 1;
    constexpr int kMachine = 5;
    constexpr int kXeno = 6;
    struct Hit {
        int targetKind;
        int attackerKind;
        int attackerJob;
    };
    struct Case {
        const char* name;
        Hit plain;
        Hit hit;
        int moreDraws;
    };
    // Each pair differs in a single respect, the target's kind or the attacker's job, so the draws
    // common to both cancel out and the rest belongs to the effect named.
    const Case cases[] = {
        {"a slain machine's three blasts", {kHuman, kHuman, 0}, {kMachine, kHuman, 0}, 3},
        {"the elo striker's second spark", {kHuman, kXeno, 0}, {kHuman, kXeno, 2014}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t plain = hitFrom(c.plain.targetKind, c.plain.attackerKind, c.plain.attackerJob);
        const uint32_t hit = hitFrom(c.hit.targetKind, c.hit.attackerKind, c.hit.attackerJob);
        EXPECT_EQ(drawsBeyond(plain, hit), c.moreDraws);
    }
}

TEST_F(CrewCombatTest, AShotSoundsAsTheTalentOfThePlayedAttackSays)
{
    fightId = fourAgainstFour();
    loadShip();
    // SetUp turned the fast mode on; it is switched off before the combat is made, so the whole
    // fight runs without it.
    host->fastCrewCombat = false;
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    // The tick further down reaches the combat through the running scene, so it has to stand on
    // one.
    sg::SGScene* stage = sg::SGScene::create();
    stage->addChild(combat);
    director->pushScene(stage);
    frame();
    frame();
    // Drops the steps left from the opening of the fight. Otherwise the tick below could serve
    // them and bring in sounds of its own.
    while (!combat->getStepQueue().empty()) {
        combat->getStepQueue().pop();
    }
    while (!combat->getUrgentStepQueue().empty()) {
        combat->getUrgentStepQueue().pop();
    }
    KVETalentModel* shot = data->readTalent(19);
    ASSERT_NE(shot, nullptr);
    // The talent gets 77 while the flash is given 45, so the number that turns up tells which of
    // the two was used.
    shot->setSfx(77);
    CombatCrewStep attack;
    attack.type = STEP_ATTACK_BEGIN;
    attack.actor = at(combat->getEnemyFigures(), 0);
    attack.target = at(combat->getPlayerFigures(), 0);
    attack.talent = shot;
    attack.side = -1;
    // Has to come before the flash: this step makes the talent the one being played, and the flash
    // takes its sound from there.
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->beginAttackStep(attack); });
    // Cleared after the attack has begun, so what is recorded from here on comes from the flash
    // and the tick.
    clearPlayedEffects();
    combat->spawnMuzzleFlash(at(combat->getEnemyFigures(), 0)->getSpineNode(), "Firepoint Pistol", "sprite_pistol2", 0,
                             6, 0.06f, 1.2f, 45);
    tick(0.15f);
    const std::vector<int>& played = playedEffects();
    EXPECT_NE(std::find(played.begin(), played.end(), 77), played.end()) << "the played attack's talent sound";
    EXPECT_EQ(std::find(played.begin(), played.end(), 45), played.end()) << "not the flash's own sound";
}

// A step that fails in the save is undone, and nothing of it plays on: the
// fight stands still, nothing the step queued waits and no next actor is
// queued, for the game to be made again from the save.
TEST_F(CrewCombatTest, AFailingStepIsUndoneAndNothingOfItPlaysOn)
{
    fightId = fourAgainstFour();
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    // A turn start whose pending-row write fails: the rolls it wrote before
    // are rolled back.
    const int before = scalar("SELECT SUM(initScore) FROM GameCombatCharacter;");
    // ABORT undoes the failing statement but leaves the surrounding transaction open with its
    // earlier changes. The initiative rolls written before it can therefore vanish only if the
    // step itself is rolled back.
    sql("CREATE TRIGGER crewfail BEFORE UPDATE ON GameCombatPending BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;");
    // Emptied first, so that an empty queue afterwards speaks for the failed step.
    while (!combat->getStepQueue().empty()) {
        combat->getStepQueue().pop();
    }
    CombatCrewStep start;
    start.type = STEP_START_TURN;
    // Goes through serveStep and not the turn start itself, because the undoing and the standstill
    // on failure are what is under test.
    combat->serveStep(start);
    sql("DROP TRIGGER crewfail;");
    EXPECT_EQ(scalar("SELECT SUM(initScore) FROM GameCombatCharacter;"), before) << "the step's writes are undone";
    EXPECT_TRUE(combat->getStepQueue().empty()) << "no next actor is queued";
    EXPECT_TRUE(combat->getUrgentStepQueue().empty());
    EXPECT_NE(combat->getPaused(), 0) << "the fight stands still";
}

// Works without a fight: members are made in memory and given each weapon in turn, so a weapon row
// whose images or animations are absent from the skeleton shows up by name.
TEST_F(CrewCombatTest, EveryShippedWeaponPosesAndArmsAHumanFigure)
{
    // Each weapon row as a crew member's first weapon: the figure shows the
    // weapon's image in the slot of its kind, and has the set-up, stand and
    // attack animations that the member's weapon asks for.
    KVSpineManager* manager = KVSpineManager::create();
    ASSERT_NE(manager, nullptr);
    std::vector<int> ids;
    // The ids are gathered first and the query ends with the loop, before readWeapon starts
    // reading from the same database.
    for (CppSQLite3Query r = data->getDb()->execQuery("SELECT _id FROM Weapon ORDER BY _id;"); !r.eof();
         r.nextRow()) {
        ids.push_back(r.getIntField(0));
    }
    // With no weapons the loop below would check nothing and still pass.
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        KVEWeaponModel* weapon = data->readWeapon(id);
        ASSERT_NE(weapon, nullptr);
        const int type = weapon->getWeaponType();
        SCOPED_TRACE(weapon->getWeaponName() + " (row " + std::to_string(id) + ", type " + std::to_string(type) + ")");
        // The two values lie on either side of the limit of 101 that divides the human figures
        // into two kinds, so each weapon is tried on both.
        for (int face : {1, 101}) {
            KVEGameCharacterModel* member = KVEGameCharacterModel::create();
            member->setCharacterId(2);
            member->setFaceId(face);
            member->setCrewSkinId(face);
            member->setWeapon1Id(id);
            // The member is not loaded from a save, so the weapon's id and its model are both set
            // by hand.
            member->setWeapon1(weapon);
            member->setWeapon2Id(-1);
            spine::SkeletonAnimation* figure = spineForCharacter(member, manager);
            ASSERT_NE(figure, nullptr);
            const spine::SkeletonData& skeleton = figure->getSkeletonData();
            // The weapon's image path doubles as the name of its set-up animation and, further
            // down, of the attachment in its slot.
            EXPECT_NE(skeleton.findAnimation("Setup " + weapon->getPngPath()), nullptr);
            EXPECT_NE(skeleton.findAnimation(member->getStandAnimationName()), nullptr)
                << member->getStandAnimationName();
            // An attack animation is asked for with types 1 to 6 only; other types are checked for
            // their set-up and stand.
            if (type >= 1 && type <= 6) {
                const std::string attack = member->getAttackAnimationName(weapon);
                EXPECT_NE(skeleton.findAnimation(attack), nullptr) << attack;
            }
            // Types 2, 4 and 5 share the MG slot. Type 6 and anything outside 1 to 5 have no slot
            // listed here, and the null makes the loop go on to the next face.
            const char* slotName = type == 1                              ? "Weapon - Blade"
                                   : type == 2 || type == 4 || type == 5 ? "Weapon - MG"
                                   : type == 3                           ? "Weapon - Pistol"
                                                                         : nullptr;
            if (slotName == nullptr) {
                continue;
            }
            spine::Slot* slot = figure->getSkeleton()->findSlot(slotName);
            ASSERT_NE(slot, nullptr) << slotName;
            // Checked before the name, because a slot can exist without holding an image.
            ASSERT_NE(slot->attachment(), nullptr) << slotName << " is empty";
            EXPECT_EQ(slot->attachment()->name(), weapon->getPngPath()) << slotName;
        }
    }
}

}  // namespace
