/*
 * Puts officers with chosen talents aboard the two ships of a fixture fight, fires those talents
 * and checks the stored rows, combat log, sounds and labels they leave. A talent normally travels
 * as two queue steps: an announcement pushed by a test or by ending a turn, then an application
 * step that the announcement hands on. The support tests skip the first and call the application
 * directly. State lives twice, in the save's rows and in the figures' loaded models, so a test
 * that writes rows has to reload the figure before it relies on the figure's copy. Log, sounds and
 * step counts pile up over a fight, so cases clear them or compare with a count taken before.
 */
#include "ShipFightFixture.h"

#include "support/SGDrawOrder.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/TalentPicks.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "support/SGOwnRows.h"
#include "turn/KVTurnHost.h"
#include "turn/KVTurnProcessor.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "rules/KVKindIcons.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KV2HoverLayer.h"

namespace {

// Talents in a fight on a real save: announced and applied through the
// fight's own queue, with the effect rows, the combat log and the talent's
// used turn read back from the save.
class ShipTalentsTest : public ShipFightTest {
protected:
    // The game turn of the fixture's save: a use writes it.
    static constexpr int kGameTurn = 300;
    // Stored by learn() as the turn of last use. It differs from kGameTurn, so usedTurn() shows
    // whether a talent was spent: 300 after a use, still -100 when it was not.
    static constexpr int kReadyTurn = -100;

    // A crew member of the ship who holds the talent row, ready to use.
    KVETalentModel* learn(KVCombatShip* combat, bool enemy, int talentId, const std::string& name)
    {
        // The holder has to exist in the save and in the figure's crew alike: the row is added
        // first, read back as a model, given its character type and then put into the crew
        // dictionary under its game character id. holderOf() later finds the member by that same
        // id.
        KVMapShipSprite* ship = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        const int id = addMember(enemy ? enemyShipId : playerShipId, 2, name, 40);
        KVEGameCharacterModel* member = gamedb::readGameCharacter(*db, id);
        member->setCharacterType(data->readCharacterType(member->getCharacterId()));
        ship->getCrew()->setObject(member, id);
        // The rules' row supplies only the type and level that go into the save. The talent handed
        // to the fight is then read back from the save, so it carries a GameTalent id under which
        // its use can be recorded.
        KVETalentModel* row = data->readTalent(talentId);
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
            std::to_string(id) + ", " + std::to_string(row->getTalentType()) + ", " +
            std::to_string(row->getTalentLevel()) + ", " + std::to_string(kReadyTurn) + ");");
        // The highest id belongs to the row inserted just above. Another insert into GameTalent
        // between the two statements would make this pick up the wrong talent.
        KVETalentModel* talent = gamedb::readTalent(*db, scalar("SELECT MAX(_id) FROM GameTalent;"));
        // Type and level are all that was stored, so equal names show that the pair leads back to
        // the intended talent row.
        EXPECT_EQ(talent->getTalentName(), row->getTalentName());
        // The fixture keeps its own hold on the talent, because steps in the queue and later
        // checks use the pointer after further frames have run.
        talents.emplace_back(talent);
        return talent;
    }

    // Reads the row and not the model, so a use that changed only the talent in memory would not
    // pass.
    int usedTurn(KVETalentModel* talent)
    {
        return scalar("SELECT talentUsedTurn FROM GameTalent WHERE _id = " +
                      std::to_string(talent->getGameTalentId()) + ";");
    }

    // (effect, turns) of the stored rows of a ship or a craft, in order.
    std::vector<std::pair<int, int>> shipEffects(int shipId)
    {
        // Ordering by row id gives the order in which the effects were laid, and the expected
        // lists are written in that order.
        return pairs("SELECT effectType, activeTurns FROM GameShipEffect WHERE gameShipId = " +
                     std::to_string(shipId) + " ORDER BY _id;");
    }
    std::vector<std::pair<int, int>> craftEffects(int craftId)
    {
        return pairs("SELECT effectType, activeTurns FROM GameSmallCraftEffect WHERE gameSmallCraftId = " +
                     std::to_string(craftId) + " ORDER BY _id;");
    }
    // Expects a query with two integer columns. No matching rows give an empty vector, which is
    // how a case states that nothing was laid.
    std::vector<std::pair<int, int>> pairs(const std::string& query)
    {
        std::vector<std::pair<int, int>> rows;
        for (CppSQLite3Query q = db->getDb()->execQuery(query.c_str()); !q.eof(); q.nextRow()) {
            rows.emplace_back(q.getIntField(0), q.getIntField(1));
        }
        return rows;
    }
    // Writes the save only. The ship's figure goes on showing its old effects until
    // reloadShipEffects() or the fight itself reads the rows again.
    void storeShipEffect(int shipId, int effect, int turns)
    {
        sql("INSERT INTO GameShipEffect (gameShipId, effectType, activeTurns) VALUES (" + std::to_string(shipId) +
            ", " + std::to_string(effect) + ", " + std::to_string(turns) + ");");
    }

    // The talent's announcement, served by the queue with its application.
    void announce(KVCombatShip* combat, int type, bool enemy, KVETalentModel* talent)
    {
        KVMapShipSprite* own = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        KVMapShipSprite* other = enemy ? combat->getPlayerShipSprite() : combat->getEnemyShipSprite();
        // A support talent has its own ship on both ends of the step; the other kinds point at the
        // opposing ship. The second of ticking covers the announcement's hold of 0.66 s at normal
        // speed, so the application has been served by the time this returns.
        CombatShipStep step;
        step.type = type;
        step.actingShip = own;
        step.otherShip = type == TALENT_SUPPORT ? own : other;
        step.talent = talent;
        step.key = 1000;
        combat->pushStep(step);
        tick(1.0f);
    }

    // The application step alone, as the announcement hands it on.
    void applySupport(KVCombatShip* combat, bool enemy, KVETalentModel* talent)
    {
        // No queue, hold or sound is involved here, so the results can be checked as soon as the
        // call returns, without ticking. That also lets a test fix the random state right before
        // the application without other steps drawing in between.
        KVMapShipSprite* own = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        CombatShipStep step;
        step.type = TALENT_SUPPORT_APPLY;
        step.actingShip = own;
        step.otherShip = own;
        step.talent = talent;
        step.key = 1000;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->applyTalentSupport(step); });
    }

    // Matches a whole line, not a part of one, and says nothing about how often or where in the
    // log it stands.
    bool logged(const std::string& line)
    {
        return std::find(host->combatLog.begin(), host->combatLog.end(), line) != host->combatLog.end();
    }

    // Counts from the start of the fight, as the list of taken steps is not cleared between cases.
    // Callers that run several cases take the count before and compare with it.
    size_t taken(KVCombatShip* combat, int type)
    {
        const auto& steps = combat->takenStepTypes();
        return static_cast<size_t>(std::count(steps.begin(), steps.end(), type));
    }

    // A null node gives an empty list, so a missing anchor fails the caller's check on the text
    // instead of crashing.
    std::vector<std::string> labelsOf(sg::SGNode* node)
    {
        std::vector<std::string> out;
        if (node != nullptr) {
            collectLabels(node, out);
        }
        return out;
    }

    // The node tagged so anywhere below root.
    static sg::SGNode* findTagged(sg::SGNode* root, int tag)
    {
        // Searches depth first, the node itself before its children, and returns the first match.
        // A node that never had a child has a null child array, hence the check before the loop.
        if (root->getTag() == tag) {
            return root;
        }
        if (root->getChildren() != nullptr) {
            for (sg::SGObject* child : *root->getChildren()) {
                if (sg::SGNode* found = findTagged(static_cast<sg::SGNode*>(child), tag)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    // Keeps every talent from learn() alive until the fixture is destroyed.
    std::vector<KVRetained<KVETalentModel>> talents;
};

// The talents tab lists one entry per talent type with the number of its
// holders and whether any of them can use it now, in range first, then the
// talents aimed at the enemy ship, then by type.
TEST_F(ShipTalentsTest, TheTalentListHasOneEntryPerTypeInRangeAndAtTheEnemyFirst)
{
    // Steady the Crew only close in; Evasive Stance needs its holder's craft
    // out.
    sql("UPDATE data.Talent SET useMinPos = 1, useMaxPos = 2 WHERE _id = 7110;");
    // Both data rows are changed before learn() reads them, since the talents take their limits
    // from these rows.
    sql("UPDATE data.Talent SET reqCraftType = 1 WHERE _id = 7115;");
    KVCombatShip* combat = open(0, 3, 0, 44);
    ASSERT_NE(combat, nullptr);
    // Learned out of order on purpose, so that the expected order can only come from the sorting.
    // Talent 7109 has two holders, who must share one entry with a count of 2.
    learn(combat, false, 7110, "Mate Hale");
    learn(combat, false, 7109, "Mate Orin");
    learn(combat, false, 7115, "Pilot Juno");
    learn(combat, false, 7105, "Doc Amar");
    learn(combat, false, 7109, "Mate Sela");
    learn(combat, false, 7102, "Gunner Pike");
    combat->buildTalentOrders();
    struct Entry {
        int type;
        int holders;
        int usable;
    };
    std::vector<Entry> listed;
    for (sg::SGObject* object : *combat->getOrderItems()) {
        auto* talent = static_cast<KVETalentModel*>(object);
        // The list reuses the talent's combat values as columns: the first is the number of
        // holders, the second the fight's range, the third whether a holder can use it now.
        listed.push_back({talent->getTalentType(), talent->getCombatValue1(), talent->getCombatValue3()});
        EXPECT_EQ(talent->getCombatValue2(), 3) << "the range of the fight";
    }
    // At range 3 only 7110, limited to ranges 1 to 2, is out of range and goes last, although its
    // usable flag is 1. Of the rest, 7102 aims at the enemy and leads; 7105, 7109 and 7115 follow
    // by type. 7115 has no craft out, so its flag is 0, but that does not move it down.
    const std::vector<Entry> expected = {{7102, 1, 1}, {7105, 1, 1}, {7109, 2, 1}, {7115, 1, 0}, {7110, 1, 1}};
    // Stops here on a different length, because the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listed[i].type, expected[i].type);
        EXPECT_EQ(listed[i].holders, expected[i].holders);
        EXPECT_EQ(listed[i].usable, expected[i].usable);
    }
}

// Sends each kind of talent through announcement and application, and checks both ships and the
// craft of both sides, so an effect laid on the wrong target shows up as well as a missing one.
TEST_F(ShipTalentsTest, BuffsDebuffsAndCripplesLayTheirEffectsAndMarkTheTalentUsed)
{
    struct Case {
        const char* name;
        int talentId;
        int stepType;
        bool hit;                                   // the acting ship's weapons hit this turn
        std::vector<std::pair<int, int>> own;       // effect rows on the acting ship
        std::vector<std::pair<int, int>> other;     // on the enemy ship
        std::vector<std::pair<int, int>> ownCraft;  // on each own launched craft
        std::vector<std::pair<int, int>> enemyCraft;
        std::vector<std::string> lines;
        // Being applied and being spent are separate: the pilot's launch buff lays its craft
        // effect and still stays ready.
        bool used;
        // The step type whose count tells whether the announcement handed the talent on.
        int applyType;
    };
    // Effects are written as id and turns. An empty list of lines marks a talent that is dropped
    // at its announcement; the test derives from it that no application step and no sound may
    // follow.
    const std::vector<Case> cases = {
        {"buff: ship and every own craft", 7100, TALENT_BUFF, false, {{7101, 2}}, {}, {{7100, 3}}, {},
         {"> Talent Squadron Drill applied Buff to Ship for 2 Turns",
          "> Talent Squadron Drill applied Buff to all launched craft for 3 Turns"},
         true, TALENT_BUFF_APPLY},
        {"pilot's launch buff: craft only, stays ready", 7116, TALENT_BUFF, false, {}, {}, {{7109, 2}}, {},
         {"> Talent Dogfight Patrol applied Buff to all launched craft for 2 Turns"}, false, TALENT_BUFF_APPLY},
        {"debuff: own effect on the ship, the enemy's craft debuffed", 7101, TALENT_DEBUFF, false, {{7103, 2}}, {},
         {}, {{7102, 2}}, {"> Talent Flak Barrage applied Debuff to Ship for 2 Turns"}, true, TALENT_DEBUFF_APPLY},
        {"cripple after a hit", 7102, TALENT_CRIPPLE, true, {{7104, 1}}, {{7105, 3}}, {}, {},
         {"> Talent Reactor Strike applied Buff to Ship for 1 Turn",
          "> Talent Reactor Strike applied Crippling Effect to Enemy Ship for 3 Turns"},
         true, TALENT_CRIPPLE_APPLY},
        {"cripple without a hit is dropped and stays ready", 7102, TALENT_CRIPPLE, false, {}, {}, {}, {}, {}, false,
         TALENT_CRIPPLE_APPLY},
    };
    KVCombatShip* combat = open(0, 3, -3, 61);
    ASSERT_NE(combat, nullptr);
    // Two own craft and one enemy craft are launched, so that a buff for every own craft can be
    // told from one for a single craft, and from one that spills over to the other side.
    Flown home = addPilot(combat, false, 3, "Home");
    Flown away = addPilot(combat, false, 3, "Away");
    Flown raider = addPilot(combat, true, 3, "Raider");
    KVCombatCraftSprite* awayFigure = launch(combat, false, away.craft);
    KVCombatCraftSprite* homeFigure = launch(combat, false, home.craft);
    launch(combat, true, raider.craft);
    // One own craft flies in the enemy's zone: it is buffed all the same.
    craftStep(combat, CRAFT_CLOSE_IN, false, awayFigure);
    // Confirms that the craft really crossed over; otherwise the cases would not cover a craft
    // away from its own ship.
    ASSERT_EQ(away.craft->getCraftSide(), 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the rows go. The craft figure's own list keeps what earlier cases gave it, which is
        // why its length is taken as a base below and only the growth is checked.
        sql("DELETE FROM GameShipEffect; DELETE FROM GameSmallCraftEffect;");
        const size_t applied = taken(combat, c.applyType);
        const size_t homeEffects = homeFigure->getCraftEffectList()->count();
        // A new officer for each case brings a new talent row at kReadyTurn. Talent 7102 appears
        // twice, and a shared row would still carry the use from its first case.
        KVETalentModel* talent = learn(combat, false, c.talentId, "Officer Hale");
        // Set in every case, also to false, so that the hit from the first cripple case does not
        // carry over to the second, which must be dropped.
        combat->getPlayerShipSprite()->combatTurn().weaponHitThisTurn = c.hit;
        host->combatLog.clear();
        clearPlayedEffects();
        announce(combat, c.stepType, false, talent);

        // From here one flag drives three expectations: one more application step or none, the
        // sound once or not at all, and log lines or an empty log.
        const bool announced = !c.lines.empty();
        EXPECT_EQ(taken(combat, c.applyType), applied + (announced ? 1 : 0));
        EXPECT_EQ(shipEffects(playerShipId), c.own);
        EXPECT_EQ(shipEffects(enemyShipId), c.other);
        EXPECT_EQ(craftEffects(home.craft->getId()), c.ownCraft);
        EXPECT_EQ(craftEffects(away.craft->getId()), c.ownCraft);
        EXPECT_EQ(craftEffects(raider.craft->getId()), c.enemyCraft);
        EXPECT_EQ(host->combatLog, c.lines);
        EXPECT_EQ(usedTurn(talent), c.used ? kGameTurn : kReadyTurn);
        // The sound is played whenever the talent is announced.
        EXPECT_EQ(std::count(playedEffects().begin(), playedEffects().end(), talent->getSfx()), announced ? 1 : 0);
        // The craft's figures carry what they were given.
        EXPECT_EQ(homeFigure->getCraftEffectList()->count(), homeEffects + c.ownCraft.size());
    }
}

// Covers the second half of such a talent: besides crippling the enemy it clears crippling effects
// of one kind from the ship that uses it, and leaves the other kind and the debuff in place.
TEST_F(ShipTalentsTest, CripplingTalentsPurgeTheActingShipsCripplingEffectsByKind)
{
    struct Case {
        const char* name;
        int talentId;
        std::string line;
        std::vector<int> left;  // the acting ship's effects left, in order
    };
    // Stored before: two crippling crew effects (16, 23), one crippling ship
    // effect (17) and a debuff (140).
    const std::vector<Case> cases = {
        {"crew effects", 7103, "> Talent Rallying Barrage purged 2 Crippling Crew Effects", {17, 140}},
        {"ship effects", 7104, "> Talent Spoofing Salvo purged 1 Crippling Ship Effects", {16, 23, 140}},
    };
    KVCombatShip* combat = open(0, 3, -3, 62);
    ASSERT_NE(combat, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM GameShipEffect;");
        for (int effect : {16, 17, 23, 140}) {
            // Laid in the order 16, 17, 23, 140, so a purge of crew effects leaves 17, 140 and a
            // purge of ship effects leaves 16, 23, 140.
            storeShipEffect(playerShipId, effect, 3);
        }
        KVETalentModel* talent = learn(combat, false, c.talentId, "Officer Hale");
        // Without a hit this turn the talent would be dropped at its announcement and nothing
        // would be purged.
        combat->getPlayerShipSprite()->combatTurn().weaponHitThisTurn = true;
        host->combatLog.clear();
        announce(combat, TALENT_CRIPPLE, false, talent);
        // Two lines are expected, with the purge as the last. The size is asserted first because
        // back() on an empty log is undefined.
        ASSERT_EQ(host->combatLog.size(), 2u);
        EXPECT_EQ(host->combatLog.back(), c.line);
        std::vector<int> left;
        for (const auto& [effect, turns] : shipEffects(playerShipId)) {
            left.push_back(effect);
        }
        EXPECT_EQ(left, c.left);
        // The enemy carries the talent's crippling effect, reloaded on its
        // figure.
        ASSERT_EQ(shipEffects(enemyShipId).size(), 1u);
        // Looks in the figure's loaded effects for the talent's target effect, since a row in the
        // save alone would not make it show in the fight.
        bool shown = false;
        for (sg::SGObject* object : *combat->getEnemyShipSprite()->getEffects()) {
            shown = shown || static_cast<KVEShipEffectModel*>(object)->getId() == talent->getTargetEffect();
        }
        EXPECT_TRUE(shown);
        // The player's figure reads its remaining effects again.
        size_t stored = 0;
        // Counts only effects with a row id above zero, so entries in the figure's list that do
        // not stand for a stored row leave the comparison alone.
        for (sg::SGObject* object : *combat->getPlayerShipSprite()->getEffects()) {
            stored += static_cast<KVEShipEffectModel*>(object)->getGameShipEffectId() > 0 ? 1 : 0;
        }
        EXPECT_EQ(stored, c.left.size());
    }
}

// Follows one support talent along the clock, at 0.25 s, 0.60 s and 1.30 s after the push, once at
// normal and once at fast speed.
TEST_F(ShipTalentsTest, AnnouncementHoldsTheQueueOnlyInNormalSpeedAndPlaysTheSoundEitherWay)
{
    KVCombatShip* combat = open(0, 3, -3, 63);
    ASSERT_NE(combat, nullptr);
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        sql("DELETE FROM GameShipEffect;");
        host->fastShipCombat = fast;
        KVETalentModel* talent = learn(combat, false, 7115, "Officer Hale");
        clearPlayedEffects();
        // The step is pushed by hand because announce() ticks a whole second, which would run past
        // the pause this test has to see.
        CombatShipStep step;
        step.type = TALENT_SUPPORT;
        step.actingShip = combat->getPlayerShipSprite();
        step.otherShip = combat->getPlayerShipSprite();
        step.talent = talent;
        step.key = 1000;
        const size_t before = taken(combat, TALENT_SUPPORT_APPLY);
        ASSERT_NE(combat->getHoverLayer(), nullptr);
        combat->pushStep(step);
        // One step served: the announcement.
        tick(0.25f);
        // At normal speed the announcement raises the pause count to 1 and hides the hover layer;
        // in fast combat neither happens.
        EXPECT_EQ(combat->getStepsPaused(), fast ? 0 : 1);
        EXPECT_EQ(combat->getHoverLayer()->isVisible(), fast);
        EXPECT_TRUE(playedEffects().empty()) << "the sound follows 0.3 s later";
        if (!fast) {
            EXPECT_EQ(taken(combat, TALENT_SUPPORT_APPLY), before) << "held for 0.66 s";
        }
        // Now 0.60 s in: past the 0.3 s of the sound but still short of the 0.66 s hold.
        tick(0.35f);
        EXPECT_EQ(std::count(playedEffects().begin(), playedEffects().end(), talent->getSfx()), 1);
        // At 1.30 s the hold is over at either speed, so the pause count is back to 0, the hover
        // layer shows and the application has been taken exactly once.
        tick(0.7f);
        EXPECT_EQ(combat->getStepsPaused(), 0);
        EXPECT_TRUE(combat->getHoverLayer()->isVisible());
        EXPECT_EQ(taken(combat, TALENT_SUPPORT_APPLY), before + 1);
        EXPECT_EQ(shipEffects(playerShipId), (std::vector<std::pair<int, int>>{{7107, 2}}));
    }
}

// The row of effect icons over each ship shows every effect by its own icon
// (two crippling effects share the row's picture but not their icons), and
// each icon is drawn from the texture its frame lies on.
TEST_F(ShipTalentsTest, EachShipEffectShowsItsOwnIconOverItsShip)
{
    KVCombatShip* combat = open(0, 3, -3, 65);
    ASSERT_NE(combat, nullptr);
    const struct {
        bool enemy;
        std::vector<int> effects;
    } cases[] = {{false, {17, 24, 7100}}, {true, {131}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemy ? "enemy" : "player");
        const int shipId = c.enemy ? enemyShipId : playerShipId;
        for (int effect : c.effects) {
            storeShipEffect(shipId, effect, 3);
        }
        KVMapShipSprite* ship = c.enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        // The rows were written behind the figure's back; this reads them again and lays out the
        // icons that the checks look for.
        combat->reloadShipEffects(ship);
        for (size_t n = 0; n < c.effects.size(); ++n) {
            SCOPED_TRACE(c.effects[n]);
            // An icon's tag joins its ship and its place in the row: for a ship with id 7 the
            // second icon has the tag (7 + 600) * 100 + 1 = 60701.
            auto* icon = dynamic_cast<sg::SGSprite*>(
                findTagged(combat, (shipId + 600) * 100 + static_cast<int>(n)));
            ASSERT_NE(icon, nullptr);
            sg::SGSpriteFrame* frame =
                sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(shipEffectIcon(c.effects[n]).c_str());
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(icon->isFrameDisplayed(frame));
            // A sprite in a batch node draws with the batch's texture.
            auto* batch = dynamic_cast<sg::SGSpriteBatchNode*>(icon->getParent());
            // The frame check alone is not enough: a sprite could hold the right frame and still
            // be drawn from another sheet when its batch node uses a different texture.
            EXPECT_EQ(batch != nullptr ? batch->getTexture() : icon->getTexture(), frame->getTexture());
            // The player's icons run to the right from 62 in steps of 45, so three stand at 62,
            // 107 and 152. The enemy's start 64 from the right edge and run to the left.
            const float x = c.enemy ? combat->getContentSize().width - 64.0f - 45.0f * n : 62.0f + 45.0f * n;
            EXPECT_FLOAT_EQ(icon->getPosition().x, x);
            EXPECT_FLOAT_EQ(icon->getPosition().y, 326.0f * combat->getLayoutScale() + 180.0f -
                                                       static_cast<float>(combat->getBattleAreaHeight() / 2) + 22.0f);
            // The icons lie under the shots, scorch marks and explosions of
            // the effects batch.
            std::vector<sg::SGNode*> drawn;
            // Flattens the scene into the order in which its nodes are drawn; a smaller index lies
            // further below.
            sgtest::drawOrder(combat, drawn);
            const auto at = [&drawn](sg::SGNode* node) {
                return static_cast<size_t>(std::find(drawn.begin(), drawn.end(), node) - drawn.begin());
            };
            // A node that is not drawn yields the size of the list as its index, so this has to
            // hold before the indexes are compared.
            ASSERT_LT(at(icon), drawn.size()) << "the icon is drawn";
            EXPECT_LT(at(icon), at(combat->getEffectsBatch()));
        }
    }
}

// Takes the way of a real turn: the talent is set on the ship's turn and the end of the turn
// queues it, where the other tests push or apply it themselves.
TEST_F(ShipTalentsTest, TurnQueuesTheCaptainsTalentWithItsNoticeOverTheShip)
{
    KVCombatShip* combat = open(0, 3, -3, 64);
    ASSERT_NE(combat, nullptr);
    KVETalentModel* talent = learn(combat, false, 7115, "Officer Hale");
    combat->getPlayerShipSprite()->combatTurn().setTurnTalent(talent);
    host->combatLog.clear();
    endTurn(combat);
    // The talent opens the turn: announced over the captain's ship.
    for (int i = 0; i < 60 && taken(combat, TALENT_SUPPORT) == 0; ++i) {
        // Small ticks, up to 3 s in total, stop soon after the announcement is taken, so that the
        // notice is still over the ship when its labels are read.
        tick(0.05f);
    }
    ASSERT_EQ(taken(combat, TALENT_SUPPORT), 1u);
    const std::vector<std::string> notices = labelsOf(combat->getLeftTextAnchor());
    EXPECT_NE(std::find(notices.begin(), notices.end(), "Evasive Stance Talent"), notices.end());
    // Then applied before any shot of the turn.
    tick(12.0f);
    const auto& steps = combat->takenStepTypes();
    const auto announced = std::find(steps.begin(), steps.end(), TALENT_SUPPORT);
    // The application has to be the very next step taken. The check for the end comes first
    // because the following line reads that element.
    ASSERT_NE(announced + 1, steps.end());
    EXPECT_EQ(*(announced + 1), TALENT_SUPPORT_APPLY);
    // A search that ends at the announcement and finds nothing returns the announcement itself, so
    // equality means that no weapon fired before it.
    EXPECT_EQ(std::find(steps.begin(), announced, SHIP_WEAPON_FIRE), announced);
    EXPECT_TRUE(logged("> Talent Evasive Stance applied Buff to Ship for 2 Turns"));
    EXPECT_EQ(usedTurn(talent), kGameTurn);
}

// The support talents, applied to the ship that uses them.
class SupportTalentsTest : public ShipTalentsTest {
protected:
    // Type 0 stands for no filter. The order is that of the ship's own list, and the repair tests
    // rely on it to know which compartments are mended first.
    std::vector<KVEShipDeckCompartmentModel*> compartments(KVCombatShip* combat, int componentType = 0)
    {
        std::vector<KVEShipDeckCompartmentModel*> found;
        for (sg::SGObject* object : *combat->getPlayerShipSprite()->getCompartments()) {
            auto* compartment = static_cast<KVEShipDeckCompartmentModel*>(object);
            if (componentType == 0 || compartment->getComponentType() == componentType) {
                found.push_back(compartment);
            }
        }
        return found;
    }
    // Every compartment sound, then the given damages in list order.
    void damage(const std::vector<KVEShipDeckCompartmentModel*>& list, const std::vector<int>& amounts)
    {
        // Amounts missing at the end count as 0, so an empty list makes every given compartment
        // sound. Each value goes into the model and the save together, so the two agree before a
        // repair.
        for (size_t i = 0; i < list.size(); ++i) {
            list[i]->setComponentDamage(i < amounts.size() ? amounts[i] : 0);
            sgtest::ownRows(
                [&] { gamedb::updateShipDeckCompartmentDamage(*db, list[i]->getId(), list[i]->getComponentDamage()); });
        }
    }
    int storedDamage(KVEShipDeckCompartmentModel* compartment)
    {
        return scalar("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " +
                      std::to_string(compartment->getId()) + ";");
    }
    // A seed whose first draw modulo the base gives the wanted value.
    static unsigned seedDrawing(int base, int wanted)
    {
        // The wanted value must lie from 0 to base - 1, or the loop never ends. The search leaves
        // the generator one draw past the seed found, so callers have to set the returned seed as
        // the state before the draw they want to steer.
        for (unsigned seed = 1;; ++seed) {
            setRandomState(seed);
            if (nextRandomValue() % base == wanted) {
                return seed;
            }
        }
    }
    // The result lines over the ship from the first'th on.
    std::vector<std::string> resultLabels(KVCombatShip* combat, size_t first = 0)
    {
        std::vector<std::string> found;
        // Picks the labels by their first word, from anywhere in the scene, since other texts are
        // on show at the same time.
        for (const std::string& text : labelsOf(combat)) {
            if (text.rfind("Repaired", 0) == 0 || text.rfind("Healed", 0) == 0 || text.rfind("Restored", 0) == 0) {
                found.push_back(text);
            }
        }
        // Labels of earlier cases can still be on screen, so callers pass the number shown before
        // and get only the new ones. The min keeps the erase in range when some have already gone.
        found.erase(found.begin(), found.begin() + static_cast<long>(std::min(first, found.size())));
        return found;
    }
    KVEGameCharacterModel* holderOf(KVCombatShip* combat, KVETalentModel* talent, bool enemy = false)
    {
        KVMapShipSprite* ship = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        return ship->getCrewMember(talent->getGameCharacterId());
    }
};

// The number of crew reached is three per point of medical rating and never below three: ratings 0
// and 1 give 3, rating 4 gives 12.
TEST_F(SupportTalentsTest, HealingReachesThreeCrewPerMedicalRatingAndNamesTheFullCount)
{
    struct Case {
        int rating;
        int count;
    };
    KVCombatShip* combat = open(0, 3, -3, 71);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* ship = combat->getPlayerShipSprite();
    ASSERT_NE(ship->getShipSummary(), nullptr);
    Flown first = addPilot(combat, false, 3, "Wounded One");
    Flown second = addPilot(combat, false, 3, "Wounded Two");
    for (const Case& c : std::vector<Case>{{0, 3}, {1, 3}, {4, 12}}) {
        SCOPED_TRACE("rating " + std::to_string(c.rating));
        ship->getShipSummary()->setMedicalRating(c.rating);
        KVETalentModel* talent = learn(combat, false, 7105, "Doctor Sato");
        // Each patient gains the holder's skill for this talent plus the talent's own value; the
        // same sum appears in the log and on the label.
        const int amount = holderOf(combat, talent)->getSkillForTalent(talent) + talent->getHeals();
        SGDICT_FOREACH(ship->getCrew(), element)
        {
            auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
            // Everyone starts at full health, those healed in earlier cases included, so the two
            // set below are the only wounded.
            member->setHealth(member->getMaxHealth());
        }
        // One is nearly dead and can take the whole amount; the other lacks only 2, which shows
        // the cap at the maximum.
        first.pilot->setHealth(1);
        second.pilot->setHealth(second.pilot->getMaxHealth() - 2);
        host->combatLog.clear();
        const size_t shown = resultLabels(combat).size();
        applySupport(combat, false, talent);
        EXPECT_EQ(first.pilot->getHealth(), std::min(1 + amount, first.pilot->getMaxHealth()));
        EXPECT_EQ(second.pilot->getHealth(), second.pilot->getMaxHealth()) << "capped at the maximum";
        EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " +
                         std::to_string(first.pilot->getGameCharacterId()) + ";"),
                  first.pilot->getHealth());
        // The line names how many the talent may reach, not how many were hurt: at rating 4 it
        // says 12 although only two needed healing.
        EXPECT_EQ(host->combatLog, (std::vector<std::string>{"Battle Surgery Talent healed " + std::to_string(amount) +
                                                             " HP for " + std::to_string(c.count) + " crew members."}));
        EXPECT_EQ(resultLabels(combat, shown), (std::vector<std::string>{"Healed " + std::to_string(c.count) +
                                                                       " Crew for +" + std::to_string(amount) + " HP"}));
        EXPECT_EQ(usedTurn(talent), kGameTurn);
    }
}

// A repair talent is spent only when it mends something; otherwise the log says it did not
// activate and the used turn stays as it was.
TEST_F(SupportTalentsTest, RepairsThatFindNothingDidNotActivateAndKeepTheTalentReady)
{
    struct Case {
        const char* name;
        int talentId;
        int engineDamage;  // the engines' damage before
        std::string line;  // %s the holder's name
        std::string label;
        bool used;
    };
    const std::vector<Case> cases = {
        {"engine repaired", 7106, 12, "Engineer Moss's Engine Overhaul repaired the ship's Void Engine by 12%.",
         "Repaired Engine 12%", true},
        {"engine sound", 7106, 0,
         "The ship's engine is in perfect condition and does not required repair. Engineer Moss's Engine Overhaul "
         "Talent did not activate.",
         "Repaired Engine 0%", false},
        {"no weapon damaged", 7107, 0,
         "No ship weapons were damaged and required repairs. Engineer Moss's Weapon Overhaul Talent did not activate.",
         "", false},
        {"no component damaged", 7108, 0,
         "No components were damaged and required repairs. Engineer Moss's Damage Control Talent did not activate.",
         "", false},
    };
    KVCombatShip* combat = open(0, 3, -3, 72);
    ASSERT_NE(combat, nullptr);
    const std::vector<KVEShipDeckCompartmentModel*> engines = compartments(combat, 3);
    ASSERT_FALSE(engines.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First every compartment is made sound, then the first engine alone gets the case's
        // damage, so nothing is left over from the case before.
        damage(compartments(combat), {});
        damage(engines, {c.engineDamage});
        KVETalentModel* talent = learn(combat, false, c.talentId, "Engineer Moss");
        // Enough to mend the whole damage.
        talent->setHeals(50);
        host->combatLog.clear();
        const size_t shown = resultLabels(combat).size();
        applySupport(combat, false, talent);
        EXPECT_EQ(host->combatLog, std::vector<std::string>{c.line});
        // The sound engine still gets a label with 0%, while the weapon and component talents show
        // none when they find nothing.
        EXPECT_EQ(resultLabels(combat, shown), c.label.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.label});
        EXPECT_EQ(storedDamage(engines.front()), 0);
        EXPECT_EQ(usedTurn(talent), c.used ? kGameTurn : kReadyTurn);
    }
}

TEST_F(SupportTalentsTest, WeaponRepairRevivesOfflineWeaponsFirstThenRepairsAnyUpToItsDrawnLimit)
{
    // Two more weapon mounts beside the ship's own.
    for (int mount : {40, 41}) {
        // Inserted before the fight opens, so that the ship loads them with its other compartments
        // and the test has at least three weapons to tell apart.
        sql("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
            "VALUES (" + std::to_string(playerShipId) + ", " + std::to_string(mount) + ", 4, 0, 0);");
    }
    KVCombatShip* combat = open(0, 3, -3, 73);
    ASSERT_NE(combat, nullptr);
    const std::vector<KVEShipDeckCompartmentModel*> weapons = compartments(combat, 4);
    ASSERT_GE(weapons.size(), 3u);
    struct Case {
        const char* name;
        int limitDraw;  // the limit is 2 + this
        std::vector<int> before;
        int amount;
        std::vector<int> after;
        std::string line;
    };
    // The expected lines are built from the names as loaded, so they do not depend on how the
    // weapons are called.
    const std::string a = weapons[0]->getComponentName();
    const std::string b = weapons[1]->getComponentName();
    const std::string c3 = weapons[2]->getComponentName();
    // In the first case 100 goes to 70 and stays offline, 70 goes to 40 and is ready again, then
    // the first weapon is mended once more to 40 and the third keeps its 20. The line counts three
    // mends and lists the revived weapon apart. In the second case 60 becomes 59, which revives
    // the weapon, and then 58.
    const std::vector<Case> cases = {
        {"limit 2: the first weapon twice, the second revived", 0, {100, 70, 20}, 30, {40, 40, 20},
         "Engineer Moss's Weapon Overhaul repaired up to 30% damage to 3 components (" + a + ", " + a + "). 1 weapon (" +
             b + ") that was offline is now ready to fire again."},
        {"exactly 60 is offline, 59 is ready", 0, {60, 0, 0}, 1, {58, 0, 0},
         "Engineer Moss's Weapon Overhaul repaired up to 1% damage to 2 components (" + a +
             "). 1 weapon (" + a + ") that was offline is now ready to fire again."},
        {"limit 5: every damaged weapon, none offline", 3, {10, 20, 30}, 15, {0, 5, 15},
         "Engineer Moss's Weapon Overhaul repaired up to 15% damage to 3 components (" + a + ", " + b + ", " + c3 +
             "). "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        damage(compartments(combat), {});
        damage(weapons, c.before);
        KVETalentModel* talent = learn(combat, false, 7107, "Engineer Moss");
        // The talent's value is set to whatever the holder's skill leaves open, so that the two
        // add up to the case's amount. It may turn out negative.
        talent->setHeals(c.amount - holderOf(combat, talent)->getSkillForTalent(talent));
        host->combatLog.clear();
        // Set last before the application, so that its first draw is the one for the limit: a
        // remainder of 0 to 3 gives a limit of 2 to 5.
        setRandomState(seedDrawing(4, c.limitDraw));
        applySupport(combat, false, talent);
        std::vector<int> after;
        for (size_t i = 0; i < c.after.size(); ++i) {
            after.push_back(storedDamage(weapons[i]));
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(host->combatLog, std::vector<std::string>{c.line});
        EXPECT_EQ(usedTurn(talent), kGameTurn);
    }
}

TEST_F(SupportTalentsTest, ComponentRepairMendsTheFirstDamagedComponentsUpToItsDrawnLimit)
{
    KVCombatShip* combat = open(0, 3, -3, 74);
    ASSERT_NE(combat, nullptr);
    const std::vector<KVEShipDeckCompartmentModel*> all = compartments(combat);
    // One sound component and five damaged ones are needed, one more than the highest limit, so
    // that there is always one left unrepaired.
    ASSERT_GE(all.size(), 6u);
    for (int limitDraw : {0, 2}) {
        const int limit = 2 + limitDraw;
        SCOPED_TRACE("limit " + std::to_string(limit));
        // Five damaged components after a sound one.
        damage(all, {0, 40, 40, 40, 40, 40});
        KVETalentModel* talent = learn(combat, false, 7108, "Engineer Moss");
        talent->setHeals(25 - holderOf(combat, talent)->getSkillForTalent(talent));
        host->combatLog.clear();
        const size_t shown = resultLabels(combat).size();
        // The draw is taken modulo 3 here, so the limit lies between 2 and 4; the two cases try
        // both ends.
        setRandomState(seedDrawing(3, limitDraw));
        applySupport(combat, false, talent);
        std::string names;
        for (size_t i = 1; i < all.size() && i <= 5; ++i) {
            // Index 0 is the sound component and uses up none of the limit, so with a limit of 2
            // the components 1 and 2 drop from 40 to 15 and 3 to 5 stay at 40.
            const bool repaired = static_cast<int>(i) <= limit;
            EXPECT_EQ(storedDamage(all[i]), repaired ? 15 : 40) << "component " << i;
            if (repaired) {
                names += (names.empty() ? "" : ", ") + all[i]->getComponentName();
            }
        }
        EXPECT_EQ(host->combatLog,
                  std::vector<std::string>{"Engineer Moss's Damage Control repaired up to 25% of damage to " +
                                           std::to_string(limit) + " components (" + names + ")."});
        EXPECT_EQ(resultLabels(combat, shown),
                  std::vector<std::string>{"Repaired " + std::to_string(limit) + " components for 25%"});
    }
}

// The map's side of the turn processing: the fight's save and the
// player's ship.
class FightTurnHost : public KVTurnHost {
public:
    // Only stores the pointers and owns nothing: the fixture's databases, game data and ship must
    // outlive it.
    FightTurnHost(CCGGameDb* db, CCGDataDb* data, KV2GameDataModel* game, KVMapShipSprite* ship)
        : m_db(db), m_data(data), m_game(game), m_ship(ship)
    {
    }
    CCGGameDb* turnGameDb() override { return m_db; }
    CCGDataDb* turnDataDb() override { return m_data; }
    KV2GameDataModel* turnGameData() override { return m_game; }
    KVMapShipSprite* turnShipFigure() override { return m_ship; }
    int turnCurrentQuadrantId() override { return 1; }
    int turnCurrentRegionId() override { return 1; }
    // Map actions are dropped, as there is no map behind this fight to carry them out.
    void turnPushMapAction(const MapAction&) override {}

private:
    CCGGameDb* m_db;
    CCGDataDb* m_data;
    KV2GameDataModel* m_game;
    KVMapShipSprite* m_ship;
};

// For the player's ship the morale gain goes through the turn processor, so this test has to
// supply one; the enemy's ship below does without.
TEST_F(SupportTalentsTest, MoraleTalentOfThePlayersShipLiftsThePlayersCrewThroughTheMap)
{
    KVCombatShip* combat = open(0, 3, -3, 78);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* ship = combat->getPlayerShipSprite();
    FightTurnHost turnHost(db, data, gameData, ship);
    KVTurnProcessor turns(turnHost);
    // Lends the fight a processor that lives on this function's stack. The pointer is cleared
    // right after the application, before any check can leave the function with it still set.
    host->turnProcessor = &turns;
    KVETalentModel* talent = learn(combat, false, 7109, "Quartermaster Ives");
    // Set before the amount is read, because the holder's skill for this talent is worked out from
    // the member.
    holderOf(combat, talent)->setSkCommand(12);
    const int amount = holderOf(combat, talent)->getSkillForTalent(talent);
    int before = 0;
    SGDICT_FOREACH(ship->getCrew(), element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        member->setSpirit(10);
        // The low spirit is written to the save as well, since the gain is measured from the
        // stored rows.
        sgtest::ownRows([&] { gamedb::updateCharacterHealthSpirit(*db, member); });
        before += 10;
    }
    applySupport(combat, false, talent);
    host->turnProcessor = nullptr;
    int after = 0;
    SGDICT_FOREACH(ship->getCrew(), element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        after += scalar("SELECT spirit FROM Character WHERE _id = " + std::to_string(member->getGameCharacterId()) +
                        ";");
    }
    EXPECT_GT(after, before);
    // For this talent the value from getHeals() is the number of crew reached, and the skill is
    // what each gains. The product is only an upper limit, as a gain can be cut short at a
    // member's maximum.
    EXPECT_LE(after - before, amount * talent->getHeals());
    EXPECT_TRUE(logged("Rousing Speech Talent restored " + std::to_string(amount) + " Morale for " +
                       std::to_string(talent->getHeals()) + " crew members."));
    EXPECT_EQ(usedTurn(talent), kGameTurn);
}

TEST_F(SupportTalentsTest, MoraleTalentLiftsTheUsingShipsOwnCrew)
{
    KVCombatShip* combat = open(0, 3, -3, 75);
    ASSERT_NE(combat, nullptr);
    KVETalentModel* talent = learn(combat, true, 7109, "Bosun Krell");
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    holderOf(combat, talent, true)->setSkCommand(12);
    const int amount = holderOf(combat, talent, true)->getSkillForTalent(talent);
    // With an amount of 0 nobody could gain, and the check for a gain below would say nothing
    // about the talent.
    ASSERT_GT(amount, 0);
    std::vector<std::pair<KVEGameCharacterModel*, int>> before;
    SGDICT_FOREACH(enemy->getCrew(), element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        // Changes the model only. After the application each member's row must equal the model
        // again, so a gain that never reached the save is caught.
        member->setSpirit(10);
        before.emplace_back(member, 10);
    }
    host->combatLog.clear();
    const size_t shown = resultLabels(combat).size();
    applySupport(combat, true, talent);
    int gained = 0;
    for (const auto& [member, spirit] : before) {
        const int now = member->getSpirit();
        EXPECT_GE(now, spirit);
        EXPECT_LE(now, member->getMaxSpirit());
        EXPECT_EQ(scalar("SELECT spirit FROM Character WHERE _id = " + std::to_string(member->getGameCharacterId()) +
                         ";"),
                  now);
        gained += now - spirit;
    }
    EXPECT_GT(gained, 0);
    EXPECT_LE(gained, amount * talent->getHeals());
    EXPECT_EQ(host->combatLog,
              std::vector<std::string>{"Rousing Speech Talent restored " + std::to_string(amount) + " Morale for " +
                                       std::to_string(talent->getHeals()) + " crew members."});
    EXPECT_EQ(resultLabels(combat, shown),
              std::vector<std::string>{"Restored +" + std::to_string(amount) + " Morale to " +
                                       std::to_string(talent->getHeals()) + " Crew"});
    EXPECT_EQ(usedTurn(talent), kGameTurn);
}

// Unlike the repairs, a purge counts as used even when it removes nothing.
TEST_F(SupportTalentsTest, PurgesTakeTheirKindOfEffectAndAlwaysSpendTheTalent)
{
    struct Case {
        const char* name;
        int talentId;
        int resilience;
        bool debuffsAlreadyGone;
        std::vector<std::string> lines;
        std::vector<int> left;
        bool used;
    };
    // Stored: crippling crew effects 16 and 23, the crippling ship effect 17,
    // the debuffs 140 and 7108 (the latter laid last).
    const std::vector<Case> cases = {
        {"crew", 7110, 20, false, {"> Talent Steady the Crew purged 2 Crippling Crew Effects"}, {17, 140, 7108}, true},
        {"ship", 7111, 20, false, {"> Talent Seal the Breaches purged 1 Crippling Ship Effects"}, {16, 23, 140, 7108},
         true},
        {"both", 7112, 20, false, {"> Talent All Hands Recovery purged 3 Crippling Crew and Ship Effects"}, {140, 7108},
         true},
        {"debuffs, no resilience: the last one", 7113, 0, false, {"> Talent Counter Jamming purged 1 Debuffs"},
         {16, 17, 23, 140}, true},
        {"debuffs, some resilience: at least two", 7113, 20, false, {"> Talent Counter Jamming purged 2 Debuffs"},
         {16, 17, 23}, true},
        {"debuffs already purged: purged 0, the talent spent", 7113, 20, true,
         {"> Talent Counter Jamming purged 0 Debuffs"}, {16, 17, 23}, true},
    };
    KVCombatShip* combat = open(0, 3, -3, 76);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* ship = combat->getPlayerShipSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM GameShipEffect;");
        for (int effect : {16, 17, 23, 140, 7108}) {
            storeShipEffect(playerShipId, effect, 3);
        }
        // The figure now holds all five effects. A case with the debuffs already gone deletes
        // their rows only after this, so the figure still lists what the save no longer has, and
        // the count must come out as 0.
        combat->reloadShipEffects(ship);
        if (c.debuffsAlreadyGone) {
            sql("DELETE FROM GameShipEffect WHERE effectType IN (140, 7108);");
        }
        KVETalentModel* talent = learn(combat, false, c.talentId, "Officer Hale");
        // Resilience decides how many debuffs may go: with 0 only the last one laid, 7108, is
        // removed; with 20 and the lowest roll both 140 and 7108 are.
        holderOf(combat, talent)->setAttResilience(c.resilience);
        host->combatLog.clear();
        // The first draw is 1 in 100: any Resilience above 0 allows two.
        setRandomState(seedDrawing(100, 0));
        applySupport(combat, false, talent);
        EXPECT_EQ(host->combatLog, c.lines);
        std::vector<int> left;
        for (const auto& [effect, turns] : shipEffects(playerShipId)) {
            left.push_back(effect);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(usedTurn(talent), c.used ? kGameTurn : kReadyTurn);
    }
    // A purge that finds nothing of its kind says so and counts as used.
    sql("DELETE FROM GameShipEffect;");
    // Here the figure is emptied too, unlike in the case above, so the talent meets neither a row
    // nor a loaded effect of its kind.
    combat->reloadShipEffects(ship);
    KVETalentModel* talent = learn(combat, false, 7110, "Officer Hale");
    host->combatLog.clear();
    applySupport(combat, false, talent);
    EXPECT_EQ(host->combatLog, std::vector<std::string>{"> Talent Steady the Crew purged 0 Crippling Crew Effects"});
    EXPECT_EQ(usedTurn(talent), kGameTurn);
}

TEST_F(SupportTalentsTest, CraftPurgeClearsCripplingCrewEffectsOfEveryOwnCraft)
{
    KVCombatShip* combat = open(0, 3, -3, 77);
    ASSERT_NE(combat, nullptr);
    Flown own = addPilot(combat, false, 3, "Wing");
    Flown raider = addPilot(combat, true, 3, "Raider");
    launch(combat, false, own.craft);
    launch(combat, true, raider.craft);
    auto lay = [this](int craftId, int effect) {
        sql("INSERT INTO GameSmallCraftEffect (gameSmallCraftId, effectType, activeTurns) VALUES (" +
            std::to_string(craftId) + ", " + std::to_string(effect) + ", 2);");
    };
    lay(own.craft->getId(), 16);
    lay(own.craft->getId(), 23);
    // A crippling ship effect on the same craft; it must survive, which shows that the purge goes
    // by kind and does not simply clear the craft.
    lay(own.craft->getId(), 17);
    lay(raider.craft->getId(), 16);
    KVETalentModel* talent = learn(combat, false, 7114, "Doctor Sato");
    host->combatLog.clear();
    applySupport(combat, false, talent);
    EXPECT_EQ(host->combatLog,
              std::vector<std::string>{"> Talent Hangar Medics purged 2 Crippling Crew Effects from Craft"});
    EXPECT_EQ(craftEffects(own.craft->getId()), (std::vector<std::pair<int, int>>{{17, 2}}));
    EXPECT_EQ(craftEffects(raider.craft->getId()), (std::vector<std::pair<int, int>>{{16, 2}}))
        << "the enemy's craft keep theirs";
    EXPECT_EQ(usedTurn(talent), kGameTurn);

    // A craft of the side that is not in the air is purged all the same, and
    // the talent is spent.
    lay(own.craft->getId(), 16);
    // Takes the craft out of the air in its model only, without a landing step, right after a new
    // crew effect was laid on it.
    own.craft->setCraftLaunched(0);
    // A second doctor brings an unused talent; the first one's row already carries this turn and
    // could not show another use.
    KVETalentModel* late = learn(combat, false, 7114, "Doctor Lind");
    host->combatLog.clear();
    applySupport(combat, false, late);
    EXPECT_EQ(host->combatLog,
              std::vector<std::string>{"> Talent Hangar Medics purged 1 Crippling Crew Effects from Craft"});
    EXPECT_EQ(craftEffects(own.craft->getId()), (std::vector<std::pair<int, int>>{{17, 2}}));
    EXPECT_EQ(usedTurn(late), kGameTurn);
}

}  // namespace
