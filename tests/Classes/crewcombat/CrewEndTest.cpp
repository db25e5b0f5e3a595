/*
 * Drives a crew fight one step at a time and checks what each step leaves behind in the step
 * queues, the figures' models, the save's rows and the combat records. A typical case writes its
 * rows, makes the fight, drains the steps queued while making it, hands over one CombatCrewStep,
 * and reads the follow-up steps with take(). That order matters, because anything still queued
 * would be counted as the result of the step under test. Side 1 stands for the enemy line and side
 * -1 for the crew throughout. The later cases go through drawn buttons and keys instead, and the
 * last one plays whole fights from the router to their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CrewCombatFixture.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "rules/KVRandom.h"
#include "services/KVEOptionsDelegate.h"
#include "support/SGEnginePick.h"
#include "support/SGFileFault.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "storyengine/KV2BlockEngineDelegate.h"

namespace crewend {

// Used in two ways: dataTalent reads its row for the pinned enemy's fallback, and a talent made in
// memory with this talentType gets the heal that shrinks with the combat's turn.
constexpr int kSecondWind = 295;
constexpr int kBattleTrance = 1530;  // proc on its owner, lays 1501
constexpr int kRipchord = 1531;      // flight
constexpr int kDreadHowl = 1532;     // proc at the enemy's slot 0, -3 morale (made by the case)
constexpr int kWarCry = 1533;        // morale attack on every slot
constexpr int kTaunt = 1520;         // morale attack on one target, -4

// A talent made for one case, the columns a case does not name left plain.
struct TalentSpec {
    // The defaults together describe a melee blow at one enemy in slots 0 to 3, so a case that
    // names nothing still has a plain attack that an enemy can order.
    std::string targetType = "ENEMY_CREW";
    std::string skill = "SKILLS_MELEE";
    int minPos = 0;
    int maxPos = 3;
    int heals = 0;
    // HEALS_HP, HEALS_MP or HEALS_BOTH for a heal. Left empty for a blow, where heals is 0 as
    // well.
    std::string healsType;
    // makeTalent uses this number for the id, the talent type and the name. Cases that must tell
    // drawn talents apart therefore give each its own number, such as 901, 902 and 903.
    int talentType = 900;
    // Zero stands for a talent that asks for no job. Any other value makes it a job talent, which
    // changes what an enemy may draw from the rest of its list.
    int jobType = 0;
    // More than one makes an area talent: it then reaches the slots from minPos to maxPos instead
    // of the one figure aimed at.
    int targets = 1;
};

// Builds the talent in memory, with no row in the data. It is usable from slots 0 to 3, so the
// user's own place does not rule it out; a case that wants a narrower range sets it on the
// returned model afterwards, as the pinned enemy's case does.
KVETalentModel* makeTalent(const TalentSpec& spec)
{
    KVETalentModel* talent = KVETalentModel::create();
    talent->setId(spec.talentType);
    talent->setTalentType(spec.talentType);
    talent->setTalentName("Case " + std::to_string(spec.talentType));
    talent->setUseMinPos(0);
    talent->setUseMaxPos(3);
    talent->setTargetType(spec.targetType);
    talent->setTargets(spec.targets);
    talent->setMinPos(spec.minPos);
    talent->setMaxPos(spec.maxPos);
    talent->setSkillType(spec.skill);
    talent->setActionType(-1);
    talent->setHeals(spec.heals);
    talent->setHealsType(spec.healsType);
    talent->setJobType(spec.jobType);
    return talent;
}

// Adds a four against four fight to the shared fixture, along with helpers that isolate one step's
// effects. The fight itself is not made in SetUp but by each case, which can so write rows first
// that the fight is to find.
class CrewEndTest : public CrewCombatTest {
protected:
    // The captain's log's entries of one type, oldest first.
    std::vector<std::string> logEntries(int type)
    {
        std::vector<std::string> out;
        CppSQLite3Query q = db->getDb()->execQuery(
            ("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = " + std::to_string(type) + " ORDER BY _id;").c_str());
        for (; !q.eof(); q.nextRow()) {
            out.emplace_back(q.getStringField(0));
        }
        return out;
    }

    void SetUp() override
    {
        CrewCombatTest::SetUp();
        // A skip inside the base SetUp returns from that call alone, and this override would run
        // on. Without the check the fight's rows would be written on a fixture that was not set
        // up.
        if (IsSkipped()) {
            return;
        }
        // The foes act by default here. The case of the combat keys, the one of the refused speed
        // and the victory played by keys turn this on, so that the foes hold their fire.
        foesPass = false;
        fightId = fourAgainstFour();
    }

    // Makes the fight and throws away the steps it queued while being made, so that a case sees
    // what its own step causes. Rows that the fight should find when it is made have to be written
    // before this call.
    KVCombatCrew* ready()
    {
        loadShip();
        KVCombatCrew* combat = make(fightId);
        // An EXPECT is used because the ASSERT macros return without a value and do not compile in
        // a function that returns a pointer. The result can therefore be null, and callers assert
        // on it before using it.
        EXPECT_NE(combat, nullptr);
        if (combat != nullptr) {
            drain(combat);
        }
        return combat;
    }

    // The fight in a scene of its own on top, where the keys reach it.
    void putOnStage(KVCombatCrew* combat)
    {
        sg::SGScene* stage = sg::SGScene::create();
        stage->addChild(combat);
        director->pushScene(stage);
        frame();
        frame();
        // The frames above may have let the fight queue steps, so the queues are emptied once more
        // before the case begins.
        drain(combat);
    }

    // Drops whatever is in both queues without serving it and lifts the pause. The pause has to go
    // too, because a held fight takes no keys, and because a case that expects the pause to be set
    // must start from 0.
    static void drain(KVCombatCrew* combat)
    {
        while (!combat->getStepQueue().empty()) {
            combat->getStepQueue().pop();
        }
        while (!combat->getUrgentStepQueue().empty()) {
            combat->getUrgentStepQueue().pop();
        }
        combat->setPaused(0);
    }

    // Empties the queue it is given and returns the steps in the queue's own order, so steps[0] is
    // the one that stood at the top. Since the queue is passed by reference, a later check on it
    // sees it empty.
    static std::vector<CombatCrewStep> take(KVCrewStepQueue& queue)
    {
        std::vector<CombatCrewStep> steps;
        while (!queue.empty()) {
            steps.push_back(queue.top());
            queue.pop();
        }
        return steps;
    }

    // Replaces the figure's whole talent list, so an enemy's turn can choose from these talents
    // and no others. The order given is kept, which matters where an earlier talent decides
    // whether a later one may be drawn.
    void teachOnly(KVCombatCharacterSprite* figure, std::vector<KVETalentModel*> talents)
    {
        sg::SGArray* list = sg::SGArray::create();
        for (KVETalentModel* t : talents) {
            list->addObject(t);
        }
        figure->getCharacterModel()->setTalents(list);
    }

    // Reads a talent by its id in the data and clears its weapon and combat object, so that
    // neither plays a part in the step it is used for. The id needs a row in the data, unlike the
    // talents from makeTalent.
    KVETalentModel* dataTalent(int id)
    {
        KVETalentModel* t = data->readTalent(id);
        t->setCombatWeapon(nullptr);
        t->setCombatObject(nullptr);
        return t;
    }

    // Counts the records that contain the text, each once however often the text occurs in it. The
    // list grows over a whole case, so loops either compare with a count taken before the step or
    // expect a running total.
    int countLines(const std::string& part)
    {
        int n = 0;
        for (const std::string& line : host->combatRecords1) {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // MAX over no rows gives NULL, which IFNULL turns into 0. A score that was not yet written can
    // so be compared with a later one by simple addition.
    int score(int type)
    {
        return scalar("SELECT IFNULL(MAX(scoreValue), 0) FROM GameScore WHERE scoreType = " + std::to_string(type) + ";");
    }
    // Counts a character's rows in a table. The Character table is keyed by _id and not by
    // gameCharacterId, so callers pass that column for it.
    int rows(const std::string& table, int characterId, const std::string& column = "gameCharacterId")
    {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = " + std::to_string(characterId) + ";");
    }
};

// The enemy heals the friend who needs it: least spirit for a morale heal,
// the smallest share of health for a health heal.
TEST_F(CrewEndTest, TheEnemyHealsTheFriendInMostNeed)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* healer = at(combat->getEnemyFigures(), 0);
    KVEGameCharacterModel* low = at(combat->getEnemyFigures(), 1)->getCharacterModel();
    KVEGameCharacterModel* hurt = at(combat->getEnemyFigures(), 2)->getCharacterModel();
    // Slot 1: little spirit but whole; slot 2: more spirit, badly hurt.
    low->setSpirit(5);
    low->setHealth(low->getMaxHealth());
    hurt->setSpirit(30);
    hurt->setHealth(1);
    // The healer and slot 3 get 60 spirit so that one figure stands out for each kind of heal.
    // Spirit then runs 60, 5, 30, 60 over the slots, which makes slot 1 the neediest for morale,
    // while slot 2 with a single point of health is the neediest for a health heal.
    healer->getCharacterModel()->setSpirit(60);
    at(combat->getEnemyFigures(), 3)->getCharacterModel()->setSpirit(60);
    struct Case {
        const char* healsType;
        int expectedSlot;
    } cases[] = {{"HEALS_MP", 1}, {"HEALS_HP", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.healsType);
        TalentSpec spec;
        spec.targetType = "FRIEND_CREW";
        spec.skill = "SKILLS_DOCTOR";
        spec.heals = 5;
        spec.healsType = c.healsType;
        teachOnly(healer, {makeTalent(spec)});
        drain(combat);
        CombatCrewStep turn;
        turn.type = STEP_ENEMY_TURN;
        turn.actor = healer;
        // runEnemyTurn is called directly here and not through serveStep, so inCallersStep
        // supplies the step on the save's database that a caller would have open. The direct calls
        // to the resolve methods are wrapped in the same way.
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runEnemyTurn(turn); });
        std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, STEP_HEAL_BEGIN);
        EXPECT_EQ(steps[0].target.get(), at(combat->getEnemyFigures(), c.expectedSlot));
        // The side of a step names the line its target stands in. An enemy healing a friend gives
        // 1, while an enemy striking at the crew gives -1.
        EXPECT_EQ(steps[0].side, 1);
        // The turn also leaves the chosen talent on the healer as its combat object, the same
        // object that the queued step carries.
        EXPECT_EQ(healer->getCharacterModel()->getCombatObject(), steps[0].talent.get());
    }
}

// The friend a buff goes to, and the foe struck when the coin does not pick
// the most wounded, are the engine's picks: the rules' generator draws only
// the coin and the talent.
TEST_F(CrewEndTest, TheEnemysRandomTargetIsTheEnginesPick)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    // A seed whose first draw is odd: the coin does not pick the most wounded.
    uint32_t oddSeed = 1;
    // Each seed is set afresh before the flip, so it is the first draw after seeding that decides.
    // Searching with coinFlip itself keeps the case independent of how the generator turns a seed
    // into a value.
    for (;; ++oddSeed) {
        setRandomState(oddSeed);
        if (!coinFlip()) {
            break;
        }
    }
    struct Case {
        const char* name;
        const char* targetType;
        sg::SGDictionary* side;  // where the target stands
        uint32_t ruleSeed;
        int ruleDraws;           // the coin (aimed at the other side) and the talent
    } cases[] = {
        {"a buff on a friend", "FRIEND_CREW", combat->getEnemyFigures(), 7, 1},
        {"a blow at one of ours", "ENEMY_CREW", combat->getPlayerFigures(), oddSeed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected index is a pick out of four. With a gap in the line the same index could
        // stand for another figure, so the case first makes sure that all four slots are filled.
        for (int slot = 0; slot < 4; ++slot) {
            ASSERT_NE(at(c.side, slot), nullptr) << "every slot stands";
        }
        TalentSpec spec;
        spec.targetType = c.targetType;
        teachOnly(foe, {makeTalent(spec)});
        for (const uint32_t engineSeed : {5u, 40000u, 2000000u}) {
            SCOPED_TRACE(engineSeed);
            drain(combat);
            // Plays the expected draws ahead of time and notes the state they leave: one draw for
            // the buff, which needs no coin, and two for the blow, the coin and then the talent.
            setRandomState(c.ruleSeed);
            for (int i = 0; i < c.ruleDraws; ++i) {
                nextRandomValue();
            }
            const uint32_t after = getRandomState();
            const int picked = sgtest::enginePickIndex(engineSeed, 4);
            // Rewinds the rules' generator so that the turn starts from the same seed as the
            // rehearsal. Nothing between enginePickIndex and the turn may draw from the engine's
            // generator, or the turn's pick would no longer match the expected index.
            setRandomState(c.ruleSeed);
            CombatCrewStep turn;
            turn.type = STEP_ENEMY_TURN;
            turn.actor = foe;
            sgtest::inCallersStep(*db->getDb(), [&] { combat->runEnemyTurn(turn); });
            // The state matches when the turn drew as often as the rehearsal did. Were the target
            // drawn from the rules' generator as well, the blow would take three draws instead of
            // two and end in another state.
            EXPECT_EQ(getRandomState(), after);
            std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(steps[0].target.get(), at(c.side, picked));
        }
    }
}

// With nothing usable, a pinned enemy uses its self talent; without one it
// passes and pays 10 initiative, written to its row.
TEST_F(CrewEndTest, APinnedEnemyFallsBackOrPasses)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 1);
    KVEGameCharacterModel* model = foe->getCharacterModel();
    model->getEffectTotal()->setPinned(1);
    // Usable from the rear slot only: with three foes standing that is slot
    // 2, never the foe's slot 1.
    TalentSpec rearOnly;
    // Emptying slot 3 leaves the foes in slots 0 to 2, so the rearmost foe is in slot 2 and the
    // foe under test in slot 1 is not at the rear.
    combat->getEnemyFigures()->removeObjectForKey(3);
    for (bool withFallback : {true, false}) {
        SCOPED_TRACE(withFallback);
        KVETalentModel* rear = makeTalent(rearOnly);
        // Narrows the talent to the rear, where the foe does not stand. It then cannot qualify,
        // and the turn has to go on to the self talent or, without one, to passing.
        rear->setUseMinPos(3);
        rear->setUseMaxPos(3);
        std::vector<KVETalentModel*> talents{rear};
        if (withFallback) {
            talents.push_back(dataTalent(kSecondWind));
        }
        teachOnly(foe, talents);
        // Set again on each round so that the pass can be checked by its cost: 25 less 10 leaves
        // 15, both in the model and in the combat row.
        model->setInitScore(25);
        drain(combat);
        CombatCrewStep turn;
        turn.type = STEP_ENEMY_TURN;
        turn.actor = foe;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runEnemyTurn(turn); });
        std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
        ASSERT_EQ(steps.size(), 1u);
        if (withFallback) {
            EXPECT_EQ(steps[0].type, STEP_HEAL_BEGIN);
            EXPECT_EQ(steps[0].target.get(), foe);
            EXPECT_EQ(steps[0].talent->getTalentType(), kSecondWind);
        } else {
            EXPECT_EQ(steps[0].type, STEP_NEXT_ACTOR);
            EXPECT_EQ(model->getInitScore(), 15);
            // Read back from the database to show that the pass wrote the new initiative during
            // the turn itself and did not leave it in the model.
            EXPECT_EQ(scalar("SELECT initScore FROM GameCombatCharacter WHERE gameCharacterId = " +
                             std::to_string(model->getGameCharacterId()) + ";"),
                      15);
        }
    }
}

// A sniper rifle never fires from the very front unless its bearer stands
// alone, and never at an area.
TEST_F(CrewEndTest, AnEnemySniperHoldsFireFromTheFrontAndAtAreas)
{
    constexpr int kSniperRifle = 4;
    constexpr int kAssaultRifle = 2;
    struct Case {
        const char* name;
        int slot;
        bool alone;
        int weaponType;
        int targets;
        bool fires;
    };
    const std::vector<Case> cases = {
        {"sniper in front of its line", 0, false, kSniperRifle, 1, false},
        {"sniper alone in front", 0, true, kSniperRifle, 1, true},
        {"sniper in the second slot", 1, false, kSniperRifle, 1, true},
        {"sniper at an area", 1, false, kSniperRifle, 2, false},
        {"rifle in front", 0, false, kAssaultRifle, 1, true},
    };
    loadShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fight for each case, because the lone sniper's case takes the other three foes out
        // of the line and the later cases need them standing again.
        KVCombatCrew* combat = make(fightId);
        ASSERT_NE(combat, nullptr);
        KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), c.slot);
        ASSERT_NE(foe, nullptr);
        if (c.alone) {
            for (int other = 0; other < 4; ++other) {
                if (other != c.slot) {
                    combat->getEnemyFigures()->removeObjectForKey(other);
                }
            }
        }
        TalentSpec shot;
        shot.skill = "SKILLS_HEAVY_FIREARMS";
        shot.targets = c.targets;
        KVETalentModel* talent = makeTalent(shot);
        KVEWeaponModel* weapon = KVEWeaponModel::create();
        weapon->setWeaponType(c.weaponType);
        talent->setCombatWeapon(weapon);
        teachOnly(foe, {talent});
        foe->getCharacterModel()->setInitScore(25);
        // A fixed seed gives each case the same draws, so the cases differ by slot, company,
        // weapon and number of targets and not by luck.
        setRandomState(5);
        drain(combat);
        CombatCrewStep turn;
        turn.type = STEP_ENEMY_TURN;
        turn.actor = foe;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runEnemyTurn(turn); });
        std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
        ASSERT_EQ(steps.size(), 1u);
        // Compares whether the turn began an attack with what the case expects. When the sniper
        // holds its fire the kind of step is left open, and its number is printed if the check
        // fails.
        EXPECT_EQ(steps[0].type == STEP_ATTACK_BEGIN, c.fires) << "step " << steps[0].type;
        if (c.fires) {
            EXPECT_EQ(steps[0].talent.get(), talent);
            EXPECT_EQ(steps[0].side, -1);
        }
    }
}

// Once a talent with a job qualifies, later talents without one are out of
// the draw; earlier ones stay in.
TEST_F(CrewEndTest, AJobTalentShutsOutLaterTalentsWithoutAJob)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    TalentSpec first;
    first.talentType = 901;
    TalentSpec job;
    job.talentType = 902;
    job.jobType = 12;
    TalentSpec later;
    later.talentType = 903;
    later.skill = "SKILLS_COMMAND";
    teachOnly(foe, {makeTalent(first), makeTalent(job), makeTalent(later)});
    std::set<int> drawn;
    // One turn shows one drawn talent, so forty seeds are played and the drawn types collected in
    // a set. The set must equal 901 and 902: the job talent and the one before it both turn up,
    // and 903, which follows the job talent, does not.
    for (int seed = 1; seed <= 40; ++seed) {
        setRandomState(static_cast<unsigned>(seed));
        drain(combat);
        CombatCrewStep turn;
        turn.type = STEP_ENEMY_TURN;
        turn.actor = foe;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runEnemyTurn(turn); });
        std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, STEP_ATTACK_BEGIN);
        EXPECT_EQ(steps[0].side, -1);
        drawn.insert(steps[0].talent->getTalentType());
    }
    EXPECT_EQ(drawn, (std::set<int>{901, 902}));
}

// Procs: one per side, the player's first, as free uses on the urgent
// queue; a talent used within its cooldown stays quiet.
TEST_F(CrewEndTest, ProcsFireOncePerSideAndKeepTheirCooldown)
{
    // An enemy's initiative howl of no job, as no shipped talent is.
    sql("INSERT INTO data.Talent (_id, talentType, talentLevel, useMinPos, useMaxPos, targetType, targets, minPos, "
        "maxPos, skillType, actionType, resultType, reqCraftType, talentAccuracy, weapon, targetEffect, "
        "targetDuration, effect, duration, posChange, targetPosChange, heals, healsType, jobType, jobLevel, sfx, "
        "cooldown, pngPath, talentName2, talentName) VALUES (" +
        std::to_string(kDreadHowl) + ", " + std::to_string(kDreadHowl) +
        ", 1, 0, 3, 'ENEMY_CREW', 1, 0, 0, 'SKILLS_COMMAND', 29, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -3, 'HEALS_MP', 0, "
        "1, 1, 3, 'talents/skill_command', '', 'Dread Howl');");
    // Both talents are given as rows with a last use in turn 0 and before the fight is made:
    // Battle Trance to the crew member of slot 1, Dread Howl to the enemy of slot 2. Dread Howl
    // has a cooldown of 3 turns.
    sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
        std::to_string(crewIds[1]) + ", " + std::to_string(kBattleTrance) + ", 1, 0);");
    sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
        std::to_string(enemyIds[2]) + ", " + std::to_string(kDreadHowl) + ", 1, 0);");
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    const unsigned firedBefore = combat->getAutoTalents()->count();
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->queueRoundTalents(); });
    std::vector<CombatCrewStep> steps = take(combat->getUrgentStepQueue());
    ASSERT_EQ(steps.size(), 2u);
    int heals = 0;
    int howls = 0;
    for (const CombatCrewStep& step : steps) {
        // Mode 1 marks a free use, one that neither costs the figure its turn nor queues the next
        // actor once it is resolved.
        EXPECT_EQ(step.mode, 1);
        if (step.type == STEP_HEAL_BEGIN) {
            ++heals;
            EXPECT_EQ(step.actor.get(), at(combat->getPlayerFigures(), 1));
            EXPECT_EQ(step.target.get(), step.actor.get());
            EXPECT_EQ(step.side, -1);
        } else {
            ++howls;
            EXPECT_EQ(step.type, STEP_MORALE_DAMAGE_BEGIN);
            EXPECT_EQ(step.actor.get(), at(combat->getEnemyFigures(), 2));
            EXPECT_EQ(step.target.get(), at(combat->getPlayerFigures(), 0));
            // Both procs carry side -1 although one comes from the crew and one from the enemy:
            // the trance aims at its own user in the crew's line, and the howl at the crew's slot
            // 0.
            EXPECT_EQ(step.side, -1);
        }
    }
    EXPECT_EQ(heals, 1);
    EXPECT_EQ(howls, 1);
    EXPECT_EQ(combat->getAutoTalents()->count(), firedBefore + 2);

    // Stamps both talents as used in turn 299, which the second call must still find within their
    // cooldown. The urgent queue was emptied by take(), so anything in it afterwards would come
    // from this call.
    sql("UPDATE GameTalent SET talentUsedTurn = 299;");
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->queueRoundTalents(); });
    EXPECT_TRUE(combat->getUrgentStepQueue().empty());
}

// A pilot's proc fires only in a boarding, for a pilot who flies the craft
// kind the talent names; the xeno hunter's proc only against the xeno
// factions.
TEST_F(CrewEndTest, PilotAndXenoHunterProcsNeedTheirCraftOrTheirFoes)
{
    constexpr int kShuttleOverwatch = 7600;  // pilot of a shuttle (kind 3)
    constexpr int kXenoFervour = 7601;       // against factions 50 and 51
    constexpr int kShuttle = 2901;
    constexpr int kFighter = 1;
    struct Case {
        const char* name;
        int talent;
        int craft;        // the member's craft row, 0 none
        int compartment;  // the boarded compartment, 0 no boarding
        int faction;
        bool fires;
    };
    const std::vector<Case> cases = {
        {"shuttle pilot in a boarding", kShuttleOverwatch, kShuttle, 5, 0, true},
        {"shuttle pilot, no boarding", kShuttleOverwatch, kShuttle, 0, 0, false},
        {"fighter pilot", kShuttleOverwatch, kFighter, 5, 0, false},
        {"no craft", kShuttleOverwatch, 0, 5, 0, false},
        {"xeno faction 50", kXenoFervour, 0, 0, 50, true},
        {"xeno faction 51", kXenoFervour, 0, 0, 51, true},
        {"human faction", kXenoFervour, 0, 0, 3, false},
    };
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    // The boarding and the faction are changed on the pending model that the delegate hands out,
    // not in the row. The one fight made above then serves all the cases, as each call looks at
    // the model anew.
    KVEGameCombatPendingModel* pending = delegate.getCombatPending();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fight was made before these rows are written, so queueRoundTalents has to read
        // talents and craft from the database on each call. Deleting both tables' rows first keeps
        // one case's proc or craft out of the next.
        sql("DELETE FROM GameTalent; DELETE FROM GameSmallCraft;");
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
            std::to_string(crewIds[1]) + ", " + std::to_string(c.talent) + ", 1, 0);");
        if (c.craft != 0) {
            sql("INSERT INTO GameSmallCraft (gameShipId, gameCharacterId, smallCraftTypeId) VALUES (" +
                std::to_string(playerShipId) + ", " + std::to_string(crewIds[1]) + ", " + std::to_string(c.craft) +
                ");");
        }
        pending->setCompartmentId(c.compartment);
        pending->setCombatFactionId(c.faction);
        drain(combat);
        sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->queueRoundTalents(); });
        std::vector<CombatCrewStep> steps = take(combat->getUrgentStepQueue());
        ASSERT_EQ(steps.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_EQ(steps[0].type, STEP_HEAL_BEGIN);
            EXPECT_EQ(steps[0].mode, 1);
            EXPECT_EQ(steps[0].actor.get(), at(combat->getPlayerFigures(), 1));
            EXPECT_EQ(steps[0].target.get(), steps[0].actor.get());
            EXPECT_EQ(steps[0].talent->getTalentType(), c.talent);
        }
    }
}

// The story engine of the map, here with every requirement of the map met.
class StoryHost : public CrewCombatTest::FightHostBase {
public:
    explicit StoryHost(CrewCombatTest& test) : CrewCombatTest::FightHostBase(test) {}
    // Hands out the address of a member, so the engine lives exactly as long as the host and needs
    // no freeing of its own.
    KV2BlockEngineDelegate* getBlockEngineDelegate() override { return &blocks; }
    class Blocks : public KV2BlockEngineDelegate {
    public:
        // Both tests answer yes, so they do not decide whether a block pays. The bribe the captain
        // cannot pay still has to be refused, which means the fight weighs that precondition
        // outside these two calls.
        bool testBlockCode(KVEBlock2Model*) override { return true; }
        bool testBlockHoldings(KVEBlock2Model*) override { return true; }
        void applyBlockEffects(KVEBlock2Model*) override {}
        void scoreDidChange(KVEGameScoreModel*) override {}
    } blocks;
};

// A story fight opens with the block its row names; the block pays out only
// when its preconditions hold, and an unknown block is passed over.
TEST_F(CrewEndTest, TheStoryBlockOfAFightRunsOnlyWhenItsPreconditionsHold)
{
    struct Case {
        const char* name;
        int crewCombat;  // the story's crew-combat row, 0 a block id of its own
        int blockId;
        // The captain's expected gain. It serves as a flag as well: where it is not 0 the block
        // counts as played, and preBlockPlayed is expected to be 1.
        int moneyChange;
    };
    const std::vector<Case> cases = {
        {"preconditions hold: the bonus is paid", 7600, 0, 250},
        {"a bribe the captain cannot pay", 7601, 0, 0},
        {"a block without a row", 0, 987654, 0},
    };
    // The host has to be exchanged before the ship is loaded and the fight made, so that the fight
    // finds the story's block engine from its start.
    host = std::make_unique<StoryHost>(*this);
    host->fastCrewCombat = true;
    loadShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int blockId =
            c.crewCombat != 0
                ? scalar("SELECT preBlockId FROM data.BlockCrewCombat WHERE _id = " + std::to_string(c.crewCombat) + ";")
                : c.blockId;
        // Each case's block on a fight that has neither tested nor played it
        // yet.
        sql("UPDATE GameCombatPending SET combatTurn = 1, preBlockPlayed = 0, preBlockTested = 0, preBlockId = " +
            std::to_string(blockId) + ";");
        KVCombatCrew* combat = make(fightId);
        ASSERT_NE(combat, nullptr);
        // The opening steps are what this case is about, so the fight comes from make() and is not
        // drained as ready() would do.
        std::vector<CombatCrewStep> opening = take(combat->getStepQueue());
        const auto block = std::find_if(opening.begin(), opening.end(),
                                        [](const CombatCrewStep& s) { return s.type == STEP_STORY_BLOCK; });
        ASSERT_NE(block, opening.end()) << "the fight's first turn opens with its block";
        // For a story step the mode holds the id of the block to run, not the mark of a free use
        // as it does for talents.
        EXPECT_EQ(block->mode, blockId);
        const int money = gameData->getMoney();
        CombatCrewStep step = *block;
        combat->serveStep(step);
        EXPECT_EQ(gameData->getMoney() - money, c.moneyChange);
        // A block that paid out is the fight's played block: the fight made
        // again from the save does not open with it again.
        EXPECT_EQ(scalar("SELECT preBlockPlayed FROM GameCombatPending;"), c.moneyChange != 0 ? 1 : 0);
    }
}

// Heals: capped at the maxima, none for a Templar's health, the fading heal
// of talent type 295 shrinks with the combat's turn; all written at once.
TEST_F(CrewEndTest, HealsAreCappedAndWritten)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* medic = at(combat->getPlayerFigures(), 0);
    KVCombatCharacterSprite* patient = at(combat->getPlayerFigures(), 1);
    KVEGameCharacterModel* p = patient->getCharacterModel();
    struct Case {
        const char* name;
        int talentType;
        std::string healsType;
        int heals;
        // Becomes the patient's character id. With 7 the patient is a Templar, whose health no
        // heal raises; the spirit half of a HEALS_BOTH talent still counts.
        int kind;
        int combatTurn;
        int health;
        int spirit;
    };
    const Case cases[] = {
        {"health capped", 900, "HEALS_HP", 500, 2, 1, 10, 10},
        {"morale capped", 900, "HEALS_MP", 500, 2, 1, 10, 10},
        {"Templar gains no health", 900, "HEALS_BOTH", 6, 7, 1, 10, 10},
        {"fading heal in turn 7", kSecondWind, "HEALS_BOTH", 5, 2, 7, 10, 10},
        {"fading heal spent", kSecondWind, "HEALS_BOTH", 5, 2, 400, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TalentSpec spec;
        spec.targetType = "FRIEND_CREW";
        spec.skill = "SKILLS_DOCTOR";
        spec.talentType = c.talentType;
        spec.heals = c.heals;
        spec.healsType = c.healsType;
        KVETalentModel* talent = makeTalent(spec);
        // The size of a heal is the talent's own value plus the healer's skill for it. With 5
        // heals and a skill of 10, for example, it is 15.
        const int amount = c.heals + medic->getCharacterModel()->getSkillForTalent(talent);
        p->setCharacterId(c.kind);
        p->setHealth(c.health);
        p->setSpirit(c.spirit);
        combat->pendingCombat()->setCombatTurn(c.combatTurn);
        drain(combat);
        CombatCrewStep step;
        step.type = STEP_HEAL;
        step.actor = medic;
        step.target = patient;
        step.talent = talent;
        step.mode = 1;
        step.side = -1;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->resolveHealStep(step); });
        int expectedHealth = c.health;
        int expectedSpirit = c.spirit;
        // The fading heal loses one point for each turn of the combat and stops at 0. An amount of
        // 15 gives 8 in turn 7, so 10 health becomes 18 if the maximum allows it, while in turn
        // 400 nothing is left and health stays at 10.
        const int fading = c.talentType == kSecondWind ? std::max(0, amount - c.combatTurn) : amount;
        if (c.healsType != "HEALS_MP" && c.kind != 7) {
            expectedHealth = std::min(p->getMaxHealth(), c.health + fading);
        }
        if (c.healsType != "HEALS_HP") {
            expectedSpirit = std::min(p->getMaxSpirit(), c.spirit + fading);
        }
        EXPECT_EQ(p->getHealth(), expectedHealth);
        EXPECT_EQ(p->getSpirit(), expectedSpirit);
        // Model and row must agree right after the step. A heal kept in the model alone would be
        // lost if the fight were made again from the save.
        EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(p->getGameCharacterId()) + ";"),
                  expectedHealth);
        EXPECT_EQ(scalar("SELECT spirit FROM Character WHERE _id = " + std::to_string(p->getGameCharacterId()) + ";"),
                  expectedSpirit);
        // A free use ends no action.
        EXPECT_TRUE(combat->getStepQueue().empty());
    }
    p->setCharacterId(2);
}

// An area heal reaches the figures in its slot range only, in slot order,
// whoever was clicked; an ordinary use spends initiative and ends the action.
TEST_F(CrewEndTest, AnAreaHealReachesItsSlotsAndEndsTheAction)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* medic = at(combat->getPlayerFigures(), 3);
    // All four start from the same low health, so a change shows at once which slots the heal
    // reached.
    for (int slot = 0; slot < 4; ++slot) {
        at(combat->getPlayerFigures(), slot)->getCharacterModel()->setHealth(5);
    }
    TalentSpec spec;
    spec.targetType = "FRIEND_CREW";
    spec.skill = "SKILLS_DOCTOR";
    spec.targets = 3;
    spec.minPos = 1;
    spec.maxPos = 2;
    spec.heals = 4;
    spec.healsType = "HEALS_HP";
    KVETalentModel* talent = makeTalent(spec);
    medic->getCharacterModel()->setInitScore(30);
    CombatCrewStep step;
    step.type = STEP_HEAL;
    step.actor = medic;
    // The clicked figure stands in slot 0, outside the talent's range of 1 to 2. It gets nothing,
    // which shows that an area heal goes by its range and not by the click; the medic in slot 3 is
    // left out for the same reason.
    step.target = at(combat->getPlayerFigures(), 0);
    step.talent = talent;
    step.side = -1;
    sgtest::inCallersStep(*db->getDb(), [&] { combat->resolveHealStep(step); });
    EXPECT_EQ(at(combat->getPlayerFigures(), 0)->getCharacterModel()->getHealth(), 5);
    EXPECT_GT(at(combat->getPlayerFigures(), 1)->getCharacterModel()->getHealth(), 5);
    EXPECT_GT(at(combat->getPlayerFigures(), 2)->getCharacterModel()->getHealth(), 5);
    EXPECT_EQ(at(combat->getPlayerFigures(), 3)->getCharacterModel()->getHealth(), 5);
    // The step's mode was left unset, so this is an ordinary use: it spends the talent's
    // initiative cost from the 30 set above and queues STEP_NEXT_ACTOR once, after all targets.
    EXPECT_EQ(medic->getCharacterModel()->getInitScore(), 30 - talent->getInitiativeCost(nullptr));
    std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, STEP_NEXT_ACTOR);
}

// Flight takes the figure out of its own side's line, deletes its combat
// row at once and keeps the crew member; the other side is untouched.
TEST_F(CrewEndTest, FlightRemovesTheFigureFromItsOwnSide)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    for (int side : {1, -1}) {
        SCOPED_TRACE(side);
        sg::SGDictionary* own = side == 1 ? combat->getEnemyFigures() : combat->getPlayerFigures();
        sg::SGDictionary* other = side == 1 ? combat->getPlayerFigures() : combat->getEnemyFigures();
        KVCombatCharacterSprite* pilot = at(own, 2);
        ASSERT_NE(pilot, nullptr);
        const int id = pilot->getCharacterModel()->getGameCharacterId();
        const unsigned otherCount = other->count();
        // The count of commits is noted before the step so that a rise afterwards shows the
        // removal was committed to the save and not left in an open step.
        const int commits = host->commits;
        drain(combat);
        CombatCrewStep step;
        step.type = STEP_HEAL;
        step.actor = pilot;
        step.target = pilot;
        // Flight travels as a heal step whose actor and target are the same figure. The talent
        // tells it apart from a real heal.
        step.talent = dataTalent(kRipchord);
        step.side = side;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->resolveHealStep(step); });
        std::vector<CombatCrewStep> urgent = take(combat->getUrgentStepQueue());
        ASSERT_EQ(urgent.size(), 1u);
        EXPECT_EQ(urgent[0].type, STEP_REMOVE_FIGURE);
        EXPECT_EQ(urgent[0].side, side);
        // Resolving the talent merely queues the removal on the urgent queue. The figure leaves
        // its line and loses its combat row when that second step is served, while its Character
        // row stays.
        combat->serveStep(urgent[0]);
        EXPECT_EQ(at(own, 2), nullptr);
        EXPECT_EQ(other->count(), otherCount);
        EXPECT_EQ(rows("GameCombatCharacter", id), 0);
        EXPECT_EQ(rows("Character", id, "_id"), 1);
        EXPECT_GT(host->commits, commits);
        // The records build up over the loop, which takes the enemy first and the crew second, so
        // the text is found once after the first round and twice after the second.
        EXPECT_EQ(countLines("fled combat in a shuttle"), side == 1 ? 1 : 2);
    }
}

// Morale attacks: the loss is the talent's size plus the user's skill (or
// what spirit there is), written at once; an all-slot talent hits the line.
TEST_F(CrewEndTest, MoraleDamageIsDealtAndWrittenAtOnce)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* shouter = at(combat->getEnemyFigures(), 0);
    struct Case {
        int talentId;
        std::vector<int> hitSlots;
    } cases[] = {{kTaunt, {1}}, {kWarCry, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talentId);
        for (int slot = 0; slot < 4; ++slot) {
            at(combat->getPlayerFigures(), slot)->getCharacterModel()->setSpirit(70);
        }
        KVETalentModel* talent = dataTalent(c.talentId);
        // The talent's heals value is negative, so subtracting the skill makes the loss larger.
        // For a Taunt of -4 and a skill of 10 this is the absolute value of -14, which is 14.
        const int amount = std::abs(talent->getHeals() - shouter->getCharacterModel()->getSkillForTalent(talent));
        drain(combat);
        CombatCrewStep step;
        step.type = STEP_MORALE_DAMAGE;
        step.actor = shouter;
        // Both talents are aimed at slot 1. The Taunt stays with that figure, while the War Cry is
        // expected to strike slots 0 to 3 whoever it was aimed at.
        step.target = at(combat->getPlayerFigures(), 1);
        step.talent = talent;
        step.side = -1;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->resolveMoraleDamageStep(step); });
        for (int slot = 0; slot < 4; ++slot) {
            KVEGameCharacterModel* m = at(combat->getPlayerFigures(), slot)->getCharacterModel();
            const bool hit = std::find(c.hitSlots.begin(), c.hitSlots.end(), slot) != c.hitSlots.end();
            if (hit) {
                EXPECT_LT(m->getSpirit(), 70);
                // The loss is checked as a range: at least one point and at most twice the
                // computed amount. With an amount of 14 a spirit of 70 may end anywhere from 42 to
                // 69.
                EXPECT_GE(m->getSpirit(), 70 - amount * 2);
            } else {
                EXPECT_EQ(m->getSpirit(), 70);
            }
            if (hit) {
                EXPECT_EQ(scalar("SELECT spirit FROM Character WHERE _id = " + std::to_string(m->getGameCharacterId()) +
                                 ";"),
                          m->getSpirit());
            }
        }
        // One STEP_NEXT_ACTOR follows the whole attack, also when four figures were hit, so the
        // action ends once and not once for each target.
        std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, STEP_NEXT_ACTOR);
    }
}

// After a morale attack the talent moves its target one slot when the
// target stands where that move can start; otherwise the user's own step
// comes in its place (a target in the front slot cannot be pulled forward,
// so the user steps back).
TEST_F(CrewEndTest, AMoraleAttackMovesItsTargetOrElseItsUser)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* shouter = at(combat->getEnemyFigures(), 0);
    struct Case {
        const char* name;
        int targetSlot;
        // A change of -1 leads towards the front, slot 0, and 1 towards the back, slot 3. The
        // second number is the user's own step, taken if the target cannot make its move.
        int targetChange, ownChange;
        bool userMoves;
        int destination;
    } cases[] = {
        {"the target pulled forward", 1, -1, 1, false, 0},
        {"a target in front: the user steps back", 0, -1, 1, true, 1},
        {"a target at the back pushed no further: the user steps back", 3, 1, 1, true, 1},
        {"no move for the target: the user steps back", 2, 0, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVETalentModel* talent = dataTalent(kTaunt);
        talent->setTargetPosChange(c.targetChange);
        talent->setPosChange(c.ownChange);
        KVCombatCharacterSprite* target = at(combat->getPlayerFigures(), c.targetSlot);
        ASSERT_NE(target, nullptr);
        drain(combat);
        CombatCrewStep step;
        step.type = STEP_MORALE_DAMAGE;
        step.actor = shouter;
        step.target = target;
        step.talent = talent;
        step.side = -1;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->resolveMoraleDamageStep(step); });
        std::vector<CombatCrewStep> urgent = take(combat->getUrgentStepQueue());
        // The move is taken off the queue and not served. Both lines therefore keep their places,
        // and the four cases can share one fight with the shouter still in slot 0.
        ASSERT_EQ(urgent.size(), 1u);
        EXPECT_EQ(urgent[0].type, STEP_MOVE);
        EXPECT_EQ(urgent[0].actor.get(), c.userMoves ? shouter : target);
        // A move step names the figure that moves as its actor, and its side is the line of that
        // figure: 1 when the enemy steps back, -1 when the crew member is shifted.
        EXPECT_EQ(urgent[0].side, c.userMoves ? 1 : -1);
        EXPECT_EQ(urgent[0].slot, c.destination);
        EXPECT_TRUE(take(combat->getStepQueue()).empty()) << "the move goes on with the action";
    }
}

// The fallen: an enemy always dies; the crew roll unless spared by the
// defeat mode; the Revenant, an officer, survives one failed roll, and the
// captain's log tells of the trait by the name alone: "Officer" goes with
// the entries of a death or a survival.
TEST_F(CrewEndTest, TheFallenDieOrSurviveByTheirRoll)
{
    // Trait and officer rank are written before the fight is made, so the member of slot 3 enters
    // it as both a Revenant and an officer.
    sql("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
        std::to_string(crewIds[3]) + ", 93, 1);");
    sql("UPDATE GameCharacter SET crewTypeId = 2 WHERE gameCharacterId = " + std::to_string(crewIds[3]) + ";");
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    struct Case {
        const char* name;
        int side;
        int slot;
        int defeatMode;
        // The chance to be saved, in percent. With 100 the roll passes and with 0 it fails, so no
        // case depends on the random draw.
        int baseChance;
        bool dies;
        const char* line;
        int captainsLogType;
    };
    const Case cases[] = {
        {"enemy", 1, 2, 2, 100, true, nullptr, -1},
        {"crew passes", -1, 1, 2, 100, false, "passed 100% Death Chance", 2},
        {"crew fails", -1, 2, 2, 0, true, "failed 0% Death Save", 2},
        {"revenant", -1, 3, 2, 0, false, "passed 0% Death Chance", 15},
        {"captain spared in mode 1", -1, 0, 1, 0, false, "was defeated in combat but survived", 2},
    };
    // The entries are compared as whole lists at the end, so the log has to be empty before the
    // first fall.
    sql("DELETE FROM CaptainsLog;");
    std::string revenantWho;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameData->setDefeatMode(c.defeatMode);
        gameData->setBaseDeathChance(c.baseChance);
        sg::SGDictionary* side = c.side == 1 ? combat->getEnemyFigures() : combat->getPlayerFigures();
        KVCombatCharacterSprite* fallen = at(side, c.slot);
        ASSERT_NE(fallen, nullptr);
        KVEGameCharacterModel* model = fallen->getCharacterModel();
        const int id = model->getGameCharacterId();
        // The expected wording is put together before the fall, while the model is still
        // unchanged: name, level and job name, ready to be followed by the outcome. The job name
        // comes from the same data the game reads.
        if (id == crewIds[3]) {
            revenantWho = model->getDisplayName() + ", a level " + std::to_string(model->getLevel()) + " " +
                          data->readJobConfigName(model->getJobType(), false) + ", ";
        }
        model->setHealth(0);
        // Score type 35 rises with each enemy that dies and type 5 with each crew member. A member
        // who survives leaves the score as it was.
        const int deadScore = score(c.side == 1 ? 35 : 5);
        const int lines = c.line != nullptr ? countLines(c.line) : 0;
        const int entries = scalar("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = " +
                                   std::to_string(c.captainsLogType) + ";");
        CombatCrewStep step;
        step.type = STEP_CHECK_DEATHS;
        step.target = fallen;
        step.side = c.side;
        combat->serveStep(step);
        // The figure leaves the line and its combat row is deleted whether it dies or survives;
        // the Character row tells the two apart. The other figures keep their slot numbers, which
        // is why the next cases can still look them up by slot.
        EXPECT_EQ(at(side, c.slot), nullptr);
        EXPECT_EQ(rows("GameCombatCharacter", id), 0);
        EXPECT_EQ(rows("Character", id, "_id"), c.dies ? 0 : 1);
        EXPECT_EQ(score(c.side == 1 ? 35 : 5), deadScore + (c.dies ? 1 : 0));
        if (c.line != nullptr) {
            EXPECT_EQ(countLines(c.line), lines + 1);
        }
        if (c.captainsLogType != -1) {
            EXPECT_GE(scalar("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = " +
                             std::to_string(c.captainsLogType) + ";"),
                      entries + 1);
        }
        if (!c.dies && c.side == -1) {
            // A survivor is put back on its feet with health of at least its fortitude plus 6, so
            // a fortitude of 10 gives 16 or more. The row must hold the same value as the model.
            EXPECT_GE(model->getHealth(), model->getAttFortitude() + 6);
            EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";"),
                      model->getHealth());
        }
    }
    // The trait is used up by the save, so its row is gone and a second failed roll would find
    // nothing to stop it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 93;"), 0);
    EXPECT_EQ(logEntries(15), (std::vector<std::string>{revenantWho + "survived a fatal wound because of their "
                                                                       "Revenant Trait, which has now faded away."}));
    EXPECT_EQ(logEntries(3),
              (std::vector<std::string>{"Officer " + revenantWho + "was defeated during a combat but survived."}))
        << "the survival entry of an officer";
}

// A fall is settled once: the surrender's check queued behind the blow that
// felled a member rolls no second save and logs no second line.
TEST_F(CrewEndTest, AFallIsSettledOnce)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    gameData->setDefeatMode(2);
    gameData->setBaseDeathChance(100);
    KVCombatCharacterSprite* fallen = at(combat->getPlayerFigures(), 1);
    ASSERT_NE(fallen, nullptr);
    fallen->getCharacterModel()->setHealth(0);
    const int lines = countLines("passed 100% Death Chance");
    CombatCrewStep step;
    step.type = STEP_CHECK_DEATHS;
    step.target = fallen;
    step.side = -1;
    combat->serveStep(step);
    // The same step is served a second time, as when two checks for one fall are queued. The first
    // has already taken the figure out of the fight, so the second must add no line.
    combat->serveStep(step);
    EXPECT_EQ(countLines("passed 100% Death Chance"), lines + 1);
}

// A captain who dies ends the career, then leaves the fight and the save as
// any fallen member does: off the crew list, rows deleted, the death logged
// and counted. The fight does no further work.
TEST_F(CrewEndTest, ADeadCaptainEndsTheFightsWork)
{
    // Mode 2 lets the captain roll like the others, where mode 1 would spare him, and a chance of
    // 0 makes the roll fail.
    sql("UPDATE GameConfig SET defeatMode = 2, baseDeathChance = 0;");
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* captain = at(combat->getPlayerFigures(), 0);
    const int id = captain->getCharacterModel()->getGameCharacterId();
    // Checked before the fall, so that the null found under the same id afterwards shows a removal
    // and not a captain who was not on the list to begin with.
    ASSERT_NE(figure->getCrew()->objectForKey(id), nullptr);
    captain->getCharacterModel()->setHealth(0);
    CombatCrewStep step;
    step.type = STEP_CHECK_DEATHS;
    step.target = captain;
    step.side = -1;
    combat->serveStep(step);
    EXPECT_TRUE(combat->isCareerOver());
    EXPECT_EQ(rows("Character", id, "_id"), 0);
    EXPECT_EQ(rows("GameCharacter", id), 0);
    EXPECT_EQ(rows("GameCombatCharacter", id), 0);
    EXPECT_EQ(figure->getCrew()->objectForKey(id), nullptr) << "off the crew list";
    EXPECT_EQ(countLines("failed 0% Death Save"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%has died during a combat.';"), 1);
    EXPECT_EQ(score(5), 1);
    // A step is queued by hand and a full second of update given. It must still be in the queue,
    // since a fight whose career is over serves nothing more.
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    combat->pushStep(next);
    combat->update(1.0f);
    EXPECT_FALSE(combat->getStepQueue().empty());
}

// The ends: defeat writes the pending row, victory only its model (the row
// keeps its stored state), a surrender is marked by its banner, and each
// queues its hand-over.
TEST_F(CrewEndTest, VictoryDefeatAndSurrenderWriteTheRow)
{
    struct Case {
        const char* name;
        int type;
        // On a defeat step a cost of 2 marks a surrender, while -1 is a defeat in battle. State
        // and result come out the same for both, and the banner's subtitle is where they differ.
        int cost;
        int state;
        int result;
        const char* subtitle;
        int handOver;
    };
    const Case cases[] = {
        {"victory", STEP_VICTORY, -1, 2, 3, "Enemy defeated", STEP_SHOW_VICTORY},
        {"defeat", STEP_DEFEAT, -1, 1, 5, "Our combat crew has fallen", STEP_SHOW_DEFEAT},
        {"surrender", STEP_DEFEAT, 2, 1, 5, "Our combat team has laid down their weapons", STEP_SHOW_DEFEAT},
    };
    loadShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE GameCombatPending SET combatState = 0, resTypeId = 0;");
        // Gives a crew member a running effect before the fight is made, so that its absence at
        // the end shows that each ending clears the effects.
        sql("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" + std::to_string(crewIds[1]) +
            ", 1501, 3);");
        KVCombatCrew* combat = make(fightId);
        ASSERT_NE(combat, nullptr);
        drain(combat);
        CombatCrewStep step;
        step.type = c.type;
        step.cost = c.cost;
        combat->serveStep(step);
        // After a victory the row still holds the 0 set above for state and result, while the
        // model already has 2 and 3. After a defeat both the row and the model are changed.
        const bool won = c.type == STEP_VICTORY;
        EXPECT_EQ(scalar("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(fightId) + ";"),
                  won ? 0 : c.state);
        EXPECT_EQ(scalar("SELECT resTypeId FROM GameCombatPending WHERE _id = " + std::to_string(fightId) + ";"),
                  won ? 0 : c.result);
        EXPECT_EQ(combat->pendingCombat()->getCombatState(), c.state);
        EXPECT_EQ(combat->pendingCombat()->getResTypeId(), c.result);
        EXPECT_EQ(rows("CharacterEffect", crewIds[1]), 0);
        // drain() had set the pause to 0, so a 1 here comes from the ending itself: the fight is
        // held while the banner is up, with the hand-over step waiting in the queue.
        EXPECT_EQ(combat->getPaused(), 1);
        std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, c.handOver);
        bool shown = false;
        // Looks for the banner's subtitle among the fight's direct children. The cast gives null
        // for children that are not labels, and these are passed over.
        for (unsigned i = 0; i < combat->getChildren()->count(); ++i) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(combat->getChildren()->objectAtIndex(i));
            shown = shown || (label != nullptr && std::string(label->getString()) == c.subtitle);
        }
        EXPECT_TRUE(shown);
    }
}

// Lost in a vault, the vault's machines blow up where they stand, three
// blasts each; a defeat elsewhere blows up nothing.
TEST_F(CrewEndTest, ADefeatInAVaultBlowsUpItsMachines)
{
    constexpr int kMachine = 5;
    constexpr int kVaultFight = 9;
    struct Case {
        const char* name;
        int aiType;
        std::vector<int> machineSlots;
        size_t blasts;
    };
    const std::vector<Case> cases = {
        {"vault with two machines", kVaultFight, {1, 3}, 6},
        {"vault without machines", kVaultFight, {}, 0},
        {"machines outside a vault", 0, {0, 2}, 0},
    };
    loadShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE GameCombatPending SET combatState = 0, resTypeId = 0, aiType = " + std::to_string(c.aiType) + ";");
        KVCombatCrew* combat = make(fightId);
        ASSERT_NE(combat, nullptr);
        drain(combat);
        // The figures become machines by their character id, after the fight is made but before
        // the defeat is served, which is when the fight looks for them.
        for (int slot : c.machineSlots) {
            at(combat->getEnemyFigures(), slot)->getCharacterModel()->setCharacterId(kMachine);
        }
        // Remembers what the batch node holds before the defeat, so that the blasts can be
        // recognised afterwards as the nodes that were not there. The child array may be null
        // while the node has no children, which the loop tests on each round.
        std::vector<sg::SGNode*> before;
        for (unsigned i = 0; combat->getBatchNode()->getChildren() != nullptr &&
                             i < combat->getBatchNode()->getChildren()->count();
             ++i) {
            before.push_back(static_cast<sg::SGNode*>(combat->getBatchNode()->getChildren()->objectAtIndex(i)));
        }
        CombatCrewStep step;
        step.type = STEP_DEFEAT;
        combat->serveStep(step);
        std::vector<float> blastsAt;
        for (unsigned i = 0; combat->getBatchNode()->getChildren() != nullptr &&
                             i < combat->getBatchNode()->getChildren()->count();
             ++i) {
            auto* node = static_cast<sg::SGNode*>(combat->getBatchNode()->getChildren()->objectAtIndex(i));
            if (std::find(before.begin(), before.end(), node) == before.end()) {
                blastsAt.push_back(node->getPositionX());
            }
        }
        ASSERT_EQ(blastsAt.size(), c.blasts);
        // Three at each machine's own place.
        for (size_t m = 0; m < c.machineSlots.size() && c.blasts > 0; ++m) {
            // Each blast must sit at exactly its machine's slot position on the enemy side, so the
            // values can be compared for equality. Machines in slots 1 and 3 give six blasts,
            // three at each of two places.
            const float x = combat->slotPosition(1, c.machineSlots[m]).x;
            EXPECT_EQ(std::count(blastsAt.begin(), blastsAt.end(), x), 3) << "slot " << c.machineSlots[m];
        }
        EXPECT_EQ(scalar("SELECT combatState FROM GameCombatPending WHERE _id = " + std::to_string(fightId) + ";"), 1);
    }
}

// A lost vault's machine bursts at once; its three blasts sound one after
// another, 0.2 s apart.
TEST_F(CrewEndTest, ALostVaultsBlastsShowAtOnceAndSoundOneAfterAnother)
{
    constexpr int kBlastSound = 42;
    loadShip();
    sql("UPDATE GameCombatPending SET combatState = 0, resTypeId = 0, aiType = 9;");
    // The times below are those of the ordinary speed, so the fast mode is switched off before the
    // fight is made.
    host->fastCrewCombat = false;
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    // The sounds follow after a delay, and time passes for the fight once it stands in a running
    // scene, so it has to be on stage before the defeat is served.
    putOnStage(combat);
    at(combat->getEnemyFigures(), 1)->getCharacterModel()->setCharacterId(5);
    std::vector<sg::SGNode*> before;
    sg::SGArray* children = combat->getBatchNode()->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        before.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
    }
    clearPlayedEffects();
    CombatCrewStep step;
    step.type = STEP_DEFEAT;
    combat->serveStep(step);
    auto blasts = [&]() {
        std::vector<sg::SGSprite*> found;
        sg::SGArray* now = combat->getBatchNode()->getChildren();
        for (unsigned i = 0; now != nullptr && i < now->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(now->objectAtIndex(i));
            if (std::find(before.begin(), before.end(), node) == before.end()) {
                // A new node that is not a sprite is kept as null instead of being dropped, so the
                // count stays true and the check for null below reports it.
                found.push_back(dynamic_cast<sg::SGSprite*>(node));
            }
        }
        return found;
    };
    auto sounded = [&]() {
        return std::count(playedEffects().begin(), playedEffects().end(), kBlastSound);
    };
    // The clock reads 0.1, 0.25, 0.45 and 0.65 s at the four checks. With sounds due at 0.2, 0.4
    // and 0.6 s the counts are 0, 1, 2 and 3, each taken 0.05 s after a sound is due so that
    // rounding cannot tip it.
    tick(0.1f);
    const std::vector<sg::SGSprite*> shown = blasts();
    ASSERT_EQ(shown.size(), 3u);
    for (sg::SGSprite* blast : shown) {
        ASSERT_NE(blast, nullptr);
        EXPECT_GT(blast->getOpacity(), 0) << "no wait before the blast";
    }
    EXPECT_EQ(sounded(), 0);
    tick(0.15f);
    EXPECT_EQ(sounded(), 1) << "the first blast sounds at 0.2 s";
    tick(0.2f);
    EXPECT_EQ(sounded(), 2);
    tick(0.2f);
    EXPECT_EQ(sounded(), 3);
}

// Surrender, pressed where the fight draws it while a crew member acts:
// refused in scripted fights; the drawn box's Yes kills by the casualty
// chance and ends the fight as a surrender; its No does nothing.
TEST_F(CrewEndTest, SurrenderIsRefusedOrCostsItsCasualties)
{
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    putOnStage(combat);
    KVCombatCharacterSprite* actor = at(combat->getPlayerFigures(), 0);
    // With 40 initiative against 1 for the rest, and nobody stunned, the next actor is bound to be
    // the crew member in slot 0, whatever the fight had rolled.
    for (unsigned i = 0; i < combat->getInitiativeOrder()->count(); ++i) {
        auto* other = static_cast<KVCombatCharacterSprite*>(combat->getInitiativeOrder()->objectAtIndex(i));
        other->getCharacterModel()->setInitScore(other == actor ? 40 : 1);
        other->getCharacterModel()->getEffectTotal()->setStunned(0);
    }
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    combat->serveStep(next);
    drain(combat);
    ASSERT_EQ(combat->getActiveFigure(), actor) << "a crew member acts";
    // These two kinds of fight are the scripted ones. The button is still drawn and can be
    // pressed, but no box may open.
    for (int aiType : {8, 9}) {
        combat->pendingCombat()->setAiType(aiType);
        ASSERT_TRUE(pressIcon(combat, "btn_escape_normal.png"));
        EXPECT_EQ(combat->getModalLayer(), nullptr) << "no box in a fight of type " << aiType;
    }
    combat->pendingCombat()->setAiType(0);
    ASSERT_TRUE(pressIcon(combat, "btn_escape_normal.png"));
    ASSERT_NE(combat->getModalLayer(), nullptr) << "the surrender is asked";
    ASSERT_TRUE(pressIcon(combat->getModalLayer(), "btn_no_normal.png"));
    EXPECT_EQ(combat->getModalLayer(), nullptr);
    EXPECT_TRUE(combat->getStepQueue().empty());
    EXPECT_TRUE(combat->getUrgentStepQueue().empty());

    // Against this faction the surrender costs the whole crew, so the case can expect four deaths
    // without seeding the casualty roll.
    combat->pendingCombat()->setCombatFactionId(50);
    ASSERT_TRUE(pressIcon(combat, "btn_escape_normal.png"));
    ASSERT_NE(combat->getModalLayer(), nullptr);
    ASSERT_TRUE(pressIcon(combat->getModalLayer(), "btn_yes_normal.png"));
    // The deaths go to the urgent queue and the defeat to the ordinary one. The health of each
    // victim is already 0 when its check is queued, because STEP_CHECK_DEATHS settles a fall and
    // does not cause it.
    std::vector<CombatCrewStep> deaths = take(combat->getUrgentStepQueue());
    EXPECT_EQ(deaths.size(), 4u);
    for (const CombatCrewStep& death : deaths) {
        EXPECT_EQ(death.type, STEP_CHECK_DEATHS);
        EXPECT_EQ(death.side, -1);
        EXPECT_EQ(death.target->getCharacterModel()->getHealth(), 0);
    }
    std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, STEP_DEFEAT);
    EXPECT_EQ(steps[0].cost, 2);
}

// A host that keeps the profile's options, as the region map does.
class OptionsHost : public CrewCombatTest::FightHostBase, public KVEOptionsDelegate {
public:
    explicit OptionsHost(CrewCombatTest& test) : CrewCombatTest::FightHostBase(test) {}
    void optionsChanged() override { ++applied; }
    void optionsClosed() override {}
    // Counts the calls to optionsChanged. The speed key has to leave it at 0, since applying the
    // map's options anew would start the map's music over the fight.
    int applied = 0;
};

// The combat keys: talent hot keys within the grid's entries, target keys
// by the chosen talent's side, and the speed toggle stored in the profile.
TEST_F(CrewEndTest, TheCombatKeysChooseTargetAndToggleTheSpeed)
{
    host = std::make_unique<OptionsHost>(*this);
    // A second, plain pointer to the host just stored, kept to reach the options. It is valid as
    // long as the fixture's host is not exchanged again.
    auto* options = static_cast<OptionsHost*>(host.get());
    options->loadOptions(databases().profile.get(), 2);
    host->fastCrewCombat = false;
    foesPass = true;
    KVCombatCrew* combat = ready();
    ASSERT_NE(combat, nullptr);
    putOnStage(combat);
    KVCombatCharacterSprite* actor = at(combat->getPlayerFigures(), 0);
    for (unsigned i = 0; i < combat->getInitiativeOrder()->count(); ++i) {
        auto* other = static_cast<KVCombatCharacterSprite*>(combat->getInitiativeOrder()->objectAtIndex(i));
        other->getCharacterModel()->setInitScore(other == actor ? 40 : 1);
        other->getCharacterModel()->getEffectTotal()->setStunned(0);
        other->getCharacterModel()->setSpirit(80);
    }
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    combat->serveStep(next);
    drain(combat);
    ASSERT_EQ(combat->getActiveFigure(), actor);
    const int entries = static_cast<int>(combat->getGridTalents()->count());
    ASSERT_GE(entries, 3);
    // The hot keys are digits, with 1 for the grid's first entry, so the grid must have fewer than
    // ten. With four entries the next key struck is 5, which would be index 4, one past the last,
    // and the selection stays at -1.
    ASSERT_LT(entries, 10);
    // A hot key past the grid's entries does nothing.
    ASSERT_TRUE(strikeKey('0' + entries + 1));
    EXPECT_EQ(combat->getSelectedTalentIndex(), -1);
    // The speed: each press flips option 19, stores it and sets the flag the
    // fight reads.
    ASSERT_TRUE(strikeKey('F'));
    EXPECT_TRUE(host->fastCrewCombat);
    EXPECT_EQ(options->getOptionValue(19), 1);
    KV2CoreDb* profile = databases().profile.get();
    // Read from the profile's own table to show that the press stored the option at once. The -1
    // is what a missing row would give, so it cannot be mistaken for either speed.
    EXPECT_EQ(profile->getDb()->execScalar("SELECT optionValue FROM Option WHERE optionKey = 19;", -1), 1);
    ASSERT_TRUE(strikeKey('F'));
    EXPECT_FALSE(host->fastCrewCombat);
    EXPECT_EQ(profile->getDb()->execScalar("SELECT optionValue FROM Option WHERE optionKey = 19;", -1), 0);
    EXPECT_EQ(options->applied, 0) << "the map's options are not applied anew: its music would play over the fight";
    // Keys wait while the queue is held.
    combat->setPaused(1);
    ASSERT_TRUE(strikeKey('F'));
    EXPECT_FALSE(host->fastCrewCombat);
    combat->setPaused(0);
    // The weapon's attack, then the key of enemy position 0 ("Z"), which
    // orders it.
    int attack = -1;
    // Finds the first talent aimed at the enemy that is not a command talent, because those attack
    // morale and would not begin with STEP_ATTACK_BEGIN.
    for (int i = 0; i < entries && attack == -1; ++i) {
        auto* t = static_cast<KVETalentModel*>(combat->getGridTalents()->objectAtIndex(i));
        if (t->getTargetType() == "ENEMY_CREW" && t->getSkillType() != "SKILLS_COMMAND") {
            attack = i;
        }
    }
    ASSERT_NE(attack, -1);
    ASSERT_TRUE(strikeKey('1' + attack));
    EXPECT_EQ(combat->getSelectedTalentIndex(), attack);
    // The order by target key is checked when the marker of the front enemy is fully shown, that
    // is when the chosen attack can reach that slot. Otherwise the case ends with the talent
    // chosen.
    if (combat->getSelector(5)->getOpacity() == 255) {
        ASSERT_TRUE(strikeKey('Z'));
        std::vector<CombatCrewStep> steps = take(combat->getStepQueue());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].type, STEP_ATTACK_BEGIN);
        EXPECT_EQ(steps[0].target.get(), at(combat->getEnemyFigures(), 0));
    }
}

// The profile refuses the crew fight's speed as its key is pressed: the
// folder takes no writes, or the write is turned away. The fight goes on at
// the speed the profile holds, the map's option is the profile's row read
// again, and a box gives the profile's reason until its Continue is
// pressed; once the profile takes writes the key switches the speed (the
// refused write ended the program).
TEST_F(CrewEndTest, ASpeedTheProfileRefusesIsToldAndTheFightKeepsTheProfilesSpeed)
{
    host = std::make_unique<OptionsHost>(*this);
    auto* options = static_cast<OptionsHost*>(host.get());
    KV2CoreDb* profile = databases().profile.get();
    options->loadOptions(profile, 2);
    host->fastCrewCombat = false;
    foesPass = true;
    loadShip();
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    putOnStage(combat);
    // canonical() resolves links and relative parts, so the refusal works on the folder where the
    // profile's file really is. It throws if the folder does not exist.
    const std::string folder = std::filesystem::canonical(databases().folder).string();
    using Refusal = sgtest::ArmedRefusal;
    const Refusal refusals[] = {
        sgtest::readOnlyFolderRefusal(folder),
        {"a write turned away",
         [profile]() -> std::function<void()> {
             // Both triggers are needed, because the speed's row may not exist yet and is then
             // inserted, while a later press updates it. RAISE(ABORT) undoes the statement and
             // passes its text on as the error, and being temporary the triggers are not stored in
             // the profile.
             sgtest::ownSql(
                 *profile->getDb(),
                 "CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON Option BEGIN SELECT RAISE(ABORT, 'disk full'); "
                 "END; CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON Option BEGIN SELECT RAISE(ABORT, 'disk "
                 "full'); END;");
             return [profile] {
                 sgtest::ownSql(*profile->getDb(), "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
             };
         },
         "disk full"},
    };
    // Gives -1 while the profile has no row for the speed. The map's option then reads as 0, which
    // is why the check below turns a negative value into 0.
    const auto storedSpeed = [profile] {
        return profile->getDb()->execScalar("SELECT optionValue FROM Option WHERE optionKey = 19;", -1);
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const int before = storedSpeed();
        const bool fast = host->fastCrewCombat;
        std::function<void()> lift = refusal.arm();
        ASSERT_TRUE(strikeKey('F'));
        // The refusal is lifted straight after the key and before the first check. A failed
        // assertion leaves the test at once, and the folder or the triggers would otherwise stay
        // as they were armed.
        lift();
        EXPECT_EQ(storedSpeed(), before) << "the profile kept its speed";
        EXPECT_EQ(host->fastCrewCombat, fast) << "the fight keeps the speed the profile holds";
        EXPECT_EQ(options->getOptionValue(19), before < 0 ? 0 : before) << "the map's option is the profile's";
        ASSERT_EQ(combat->getModalTag(), KVCombatCrew::kSpeedRefusedTag) << "a box tells the refusal";
        const std::string told = sgtest::shownText(combat->getModalLayer());
        EXPECT_NE(told.find("Not recorded"), std::string::npos) << told;
        EXPECT_NE(told.find(std::string("the profile refused it (") + refusal.reason + ")"), std::string::npos)
            << told;
        tick(0.5f);
        ASSERT_TRUE(pressMatching(combat->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        EXPECT_EQ(combat->getModalLayer(), nullptr) << "Continue closed the box";

        // The same key works once the profile takes writes again. The speed therefore changes
        // between the rounds: the first starts slow and ends fast, the second starts fast and ends
        // slow, so both directions are refused once.
        ASSERT_TRUE(strikeKey('F'));
        EXPECT_EQ(host->fastCrewCombat, !fast) << "the next press switches the speed";
        EXPECT_EQ(storedSpeed(), fast ? 0 : 1);
    }
}

// Fights played from the router to their end at a fixed seed: the crew
// attack with hot and target keys until the foes fall; passive crew are
// beaten; a surrender ends the fight as one.
TEST_F(CrewEndTest, FightsArePlayedToVictoryDefeatAndSurrender)
{
    enum class Plan { Attack, Pass, Surrender };
    struct Case {
        const char* name;
        Plan plan;
        int crewHealth;
        int foeHealth;
        int state;
        const char* line;
        bool foesHoldFire;
    } cases[] = {
        {"defeat", Plan::Pass, 1, 60, 1, "survived to fight another day", false},
        {"surrender", Plan::Surrender, 60, 60, 1, "survived to fight another day", false},
        // Last: the foes who fall here are gone from the save. They hold their
        // fire: a crew at even dice against foes who strike back wins or
        // falls by the luck of the seed, and the case is the attack played
        // by keys to its end.
        {"victory", Plan::Attack, 60, 1, 2, nullptr, true},
    };
    sql("UPDATE GameCombatPending SET _id = 950 WHERE _id = " + std::to_string(fightId) + ";");
    sql("UPDATE GameCombatCharacter SET gameCombatPendingId = 950;");
    fightId = 950;
    // A copy of the combat rows as they stand before any fight, already under the id 950. Each
    // case deletes what the last one left and fills the table again from here.
    sql("CREATE TEMP TABLE StartRows AS SELECT * FROM GameCombatCharacter;");
    loadShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foesPass = c.foesHoldFire;
        // Each case starts from the same seed, so its course does not depend on how many draws the
        // case before it used.
        setRandomState(606);
        sql("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter;");
        sql("INSERT INTO GameCombatPending (_id, combatType, combatState, combatShipId, combatTurn, combatFactionId) "
            "VALUES (950, 2, 0, " + std::to_string(enemyShipId) + ", 1, 50);");
        sql("INSERT INTO GameCombatCharacter SELECT * FROM StartRows;");
        sql("UPDATE GameCombatCharacter SET initScore = -1;");
        for (int id : crewIds) {
            // The crew were loaded once, before the loop, so their health is set on the models as
            // well as in the rows. For the foes the rows alone are set, as they are read when the
            // fight is made.
            figure->getCrewMember(id) != nullptr ? figure->getCrewMember(id)->setHealth(c.crewHealth) : void();
            sql("UPDATE Character SET health = " + std::to_string(c.crewHealth) + " WHERE _id = " + std::to_string(id) + ";");
        }
        for (int id : enemyIds) {
            sql("UPDATE Character SET health = " + std::to_string(c.foeHealth) + " WHERE _id = " + std::to_string(id) + ";");
        }
        ASSERT_TRUE(KVCombatRouterOpener::push(host.get()));
        tick(1.0f);
        KVCombatCrew* combat = runningCombat();
        ASSERT_NE(combat, nullptr);
        // The router's scene holds this fight and lets go of it when it is popped. The extra
        // reference keeps the fight alive for the checks, and the fixture's list takes it over for
        // release.
        combat->retain();
        made.push_back(combat);
        bool surrendered = false;
        // Runs until the fight leaves state 0. The bound of 3000 rounds at 0.25 s is 750 s of game
        // time, so a fight that hangs fails the check on its state and does not block the run.
        for (int i = 0; i < 3000 && combat->pendingCombat()->getCombatState() == 0; ++i) {
            tick(0.25f);
            KVCombatCharacterSprite* active = combat->getActiveFigure();
            // An order is given when nothing is queued or held and the acting figure is one of the
            // crew, marked by a player id of -1, who still stands in its own slot. In any other
            // state the loop just lets time pass.
            if (combat->getPaused() != 0 || !combat->getStepQueue().empty() || !combat->getUrgentStepQueue().empty() ||
                active == nullptr || active->getCharacterModel()->getCharacterPlayerId() != -1 ||
                combat->getPlayerFigures()->objectForKey(active->getCharacterModel()->getSlot()) != active) {
                continue;
            }
            if (c.plan == Plan::Surrender && !surrendered) {
                ASSERT_TRUE(sgtest::pressIcon(combat, "btn_escape_normal.png"));
                tick(0.2f);
                ASSERT_NE(combat->getModalLayer(), nullptr) << "the surrender is asked";
                ASSERT_TRUE(sgtest::pressIcon(combat->getModalLayer(), "btn_yes_normal.png"));
                surrendered = true;
                continue;
            }
            bool ordered = false;
            if (c.plan == Plan::Attack) {
                sg::SGArray* grid = combat->getGridTalents();
                for (unsigned g = 0; g < grid->count() && g < 9 && !ordered; ++g) {
                    auto* t = static_cast<KVETalentModel*>(grid->objectAtIndex(g));
                    if (t->getTargetType() != "ENEMY_CREW" || t->getSkillType() == "SKILLS_COMMAND") {
                        continue;
                    }
                    ASSERT_TRUE(strikeKey('1' + static_cast<int>(g)));
                    // Tries the target keys from the front slot to the back until one of them
                    // queues a step. A talent the figure cannot use leaves the selection at -1,
                    // and the keys are then not struck.
                    for (int key : {'Z', 'X', 'C', 'V'}) {
                        if (combat->getSelectedTalentIndex() != -1) {
                            ASSERT_TRUE(strikeKey(key));
                        }
                        if (!combat->getStepQueue().empty()) {
                            ordered = true;
                            break;
                        }
                    }
                }
            }
            // Passes when no talent could be ordered, and in the plan of the passive crew on each
            // turn. Without it the same figure would stay active and the fight would stand still
            // until the bound is reached.
            if (!ordered) {
                sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->passTurn(active); });
            }
        }
        EXPECT_EQ(combat->pendingCombat()->getCombatState(), c.state);
        EXPECT_EQ(scalar("SELECT combatState FROM GameCombatPending WHERE _id = 950;"), c.state == 2 ? 0 : c.state)
            << "a victory changes the model only";
        if (c.line != nullptr) {
            EXPECT_GE(countLines(c.line), 1);
        }
        if (c.plan == Plan::Surrender) {
            EXPECT_TRUE(surrendered);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE characterPlayerId = -1;"), 0)
                << "every crew member was cut down on laying down arms";
        }
        // Every crew member lives on: the fixture's death chance always saves.
        for (int id : crewIds) {
            EXPECT_EQ(rows("Character", id, "_id"), 1);
        }
        director->popToRootScene();
        frame();
        frame();
        // Defeat and surrender look for the same line, so the host's lists are cleared between the
        // cases; a line left from the first would satisfy the second.
        host->clearCombatLists();
    }
}

}  // namespace crewend
