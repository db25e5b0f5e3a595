/*
 * Plays the scripted story steps of a mission against a test save and checks what each choice
 * does. A test writes step, zone, money and crew into the save, opens the mission screen on them,
 * fixes the random state and resolves an option, by a direct call or by a simulated touch. It then
 * compares the screen's rows and result lines with what reached the save: money, flags, queued
 * fights, log entries and whether step or mission still exists. Order matters, because the save
 * has to be ready before the map and the screen read it, and the random state is set just before
 * the choice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/missionrun/MissionRunFixture.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "status/KVStatusMain.h"
#include "turn/KVTurnProcessor.h"

namespace {

using missionruntest::MissionStepsTest;
using missionruntest::Row;

// Adds to the shared step fixture what the story tests need: a crew of known size, a screen that
// sits on the director's scene stack, and a way to wait until that screen has left.
class MissionStoryTest : public MissionStepsTest {
protected:
    // A crew of `count` aboard the ship, written before the map loads it.
    void addCrew(int count)
    {
        // Old characters and talents go first, so the ship holds exactly `count` people and no
        // talent is left pointing at someone from an earlier case.
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameTalent;");
        for (int i = 0; i < count; ++i) {
            // Each hand takes two rows, and the character row comes first because the ship's crew
            // row needs its id.
            exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES "
                 "(1, 80, 40, 0, 3, 0);");
            // The row just inserted has the highest id, which makes MAX(_id) the way to find it
            // again.
            const std::string id = std::to_string(sql("SELECT MAX(_id) FROM Character;"));
            // The first hand gets crew type 1 and the others type 3. The bunker tests rely on
            // this: the lowest id is taken as the captain, and jobs are handed out by type 3. All
            // share the same middling attributes, so who is hit makes no difference to the
            // strength of the team.
            exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
                 "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
                 "jobType, createdTurn, factionId) VALUES (" +
                 id + ", " + std::to_string(ship) + ", " + (i == 0 ? "1" : "3") + ", 0, 'Hand " + id +
                 "', 12, 12, 12, 9, 5, 12, 10, 400, 1, 100, 2);");
        }
    }
    // The screen pushed as the hub pushes it, for the ways that leave it.
    KVZoneMissionRun* pushed()
    {
        // A refused open gives null rather than a wait for a screen that would not come, so
        // callers assert the pointer before using it.
        if (!KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f)) {
            return nullptr;
        }
        // The screen is picked up once it is running, which lets the scene count tell later
        // whether it has left.
        return waitFor<KVZoneMissionRun>();
    }
    // Lets a leaving screen finish its way out. It ends as soon as one scene remains and gives up
    // after 20 ticks of 0.1, or two seconds of game time. It reports nothing, so the caller still
    // has to check the scene count.
    void settle()
    {
        for (int i = 0; i < 20 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
    }
    // Counts result lines that contain the text, not occurrences: a line holding it twice still
    // counts once. The trap tests use it to count deaths and wounds.
    static int linesWith(KVZoneMissionRun* run, const std::string& text)
    {
        int n = 0;
        for (const auto& line : run->resultLines()) {
            n += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

// The scripted steps offer their own rows, by the money, the story's flags,
// the palace and the known contacts; a few take the place of "Try Again
// Later".
TEST_F(MissionStoryTest, ScriptedStepsOfferTheirRows)
{
    // The usual last row is shared by the cases below; those that leave it out, such as the
    // ambush, are the steps where there is no putting it off.
    const Row later{"Try Again Later", 30};
    // One step on a freshly written save. `action` is the step's own action, `flags` are the story
    // states set beforehand, and `rows` is the complete list of captions with the action each row
    // resolves to.
    struct Case {
        const char* what;
        int action;
        int money;
        int gov;
        std::vector<int> flags;
        int payment;
        std::vector<Row> rows;
        // Left empty when the row's wording is not checked.
        const char* text = "";  // in the first row's text
    };
    // Neighbouring cases differ in one input, so a changed row points at its cause. With 50000 the
    // negotiation resolves to 1101; with 49999 the same place holds "Lacking Funds" with action
    // -1. Flag 2121 turns the "Inside Job" row from 2038 into 2037. At the festival 8000 and 7999
    // give the same rows, since the bribe is offered even when it can't be met.
    const std::vector<Case> cases = {
        {"the prince's price in hand", 1101, 50000, 5, {}, 1000,
         {{"Expensive Negotiation", 1101}, {"Swift Betrayal", 1102}, later}},
        {"a credit short of it", 1101, 49999, 5, {}, 1000, {{"Lacking Funds", -1}, {"Swift Betrayal", 1102}, later}},
        {"the pirates' base", 1202, 500, 5, {}, 1000, {{"Night Attack", 1203}, {"Orbital Surprise", 500}, later}},
        {"the ambush", 3213, 500, 5, {}, 1000, {{"To the Death!", 3213}}},
        {"the duvori", 9033, 500, 5, {}, 1000, {{"To the Death!", 9033}}},
        {"the freed informant", 2029, 500, 5, {2121}, 1000, {{"Inside Job", 2037}, later}},
        {"the informant in chains", 2029, 500, 5, {}, 1000, {{"Inside Job", 2038}, later}},
        {"the pirates at our side", 4206, 500, 5, {4202}, 1000, {{"Into the Vault!", 4204}, later}},
        {"the pirates in their graves", 4206, 500, 5, {}, 1000, {{"Into the Vault!", 4205}, later}},
        {"arbitration at the palace", 5005, 500, 4, {}, 1000,
         {{"Escort Arbiter", 301}, {"Join Arbitration", 300}, later}, ""},
        {"arbitration in the hall", 5005, 500, 3, {}, 1000,
         {{"Escort Arbiter", 301}, {"Join Arbitration", 300}, later}, ""},
        {"the festival with the bribe", 2214, 8000, 5, {}, 1000,
         {{"Shielding Influence", 2215}, {"Stealth Angle", 2216}, {"Hefty Bribe", 2217}, {"Sheer Bravado", 2218},
          later}},
        {"the festival without it", 2214, 7999, 5, {}, 1000,
         {{"Shielding Influence", 2215}, {"Stealth Angle", 2216}, {"Hefty Bribe", 2217}, {"Sheer Bravado", 2218},
          later}},
        {"the witness sold", 5318, 500, 5, {5308}, 1000,
         {{"Cool in the Face of Death", 5322}, {"Throw the Witness", 5323}, later}},
        {"the witness delivered", 5318, 500, 5, {}, 1000,
         {{"Starport Security", 5320}, {"Security Checkpoint", 5321}, later}},
        {"a kickback beyond our money", 702, 250, 5, {}, 1002,
         {{"Kickback", 720}, {"Rough 'em Up", 721}, {"Starport Records", 722}, later}},
        {"a fugitive's trail beyond our money", 5101, 100, 5, {}, 1000,
         {{"Pay to Play", 5103}, {"Knock Some Heads", 5104}, {"Records Sleuth", 5105}, later}},
        {"a smuggler beyond our money", 5102, 100, 5, {}, 1000,
         {{"Bribed Entry", 5107}, {"Quiet and Quick", 5106}, later}},
        {"the bunker's traps", 2028, 500, 5, {}, 1000,
         {{"Careful Disassembly", 2034}, {"System Weak Point", 2033}, later},
         "and if we had a Life Saving Talent ready it would prevent another."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Flags of the previous case must not leak into this one, as they choose the rows. State
        // type 48 is the one kept.
        exec("DELETE FROM GameState WHERE stateType <> 48;");
        for (int flag : c.flags) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(flag) + ", 1);");
        }
        // The government rating is the part that varies here; it decides between the palace and
        // the Spice Hall for step 5005.
        setZone(c.gov, 5, 5);
        setMoney(c.money);
        cargoMission(c.action, c.payment, 900, false, 3, 1);
        // The screen is built last, since it picks its rows from the flags, ratings and money
        // written above.
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        // The whole vector is compared, so a missing row, an extra one or a changed order fails as
        // well as a wrong caption.
        EXPECT_EQ(rowsOf(run), c.rows);
        if (*c.text != 0) {
            EXPECT_NE(rowText(run, 0).find(c.text), std::string::npos) << rowText(run, 0);
        }
        if (c.action == 5005) {
            // The arbitration rows are alike in both cases and just the wording tells them apart:
            // government 4 is above 3 and names the Palace, 3 is not and names the Spice Hall.
            EXPECT_NE(rowText(run, 1).find(c.gov > 3 ? "to the Palace" : "to the meeting in the Spice Hall"),
                      std::string::npos)
                << rowText(run, 1);
        }
        if (c.action == 1202) {
            // The pirates' base sets its combat modifier while the rows are built, before an
            // option has been chosen.
            EXPECT_EQ(run->getCombatModifier(), 2);
        }
        if (c.action == 9033) {
            // Offering the fight must not already count as a result; the player still has the row
            // to press.
            EXPECT_FALSE(run->isResultShown());
        }
        // The screen is taken down before the next case rewrites the save under it.
        run->removeFromParentAndCleanup(true);
    }
    // Without a known contact the festival offers no visit.
    exec("UPDATE GameContact SET contactRep = 0;");
    setMoney(9000);
    cargoMission(2214, 1000, 900, false, 3, 1);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    // "Shielding Influence" led the list in the festival cases above; with it gone the stealth row
    // moves to the front. The 9000 credits keep money from being the reason.
    EXPECT_EQ(rowsOf(run).front(), (Row{"Stealth Angle", 2216}));
}

// The bunker's traps by the save and the life-saving talent: a pass disarms
// one (or all, with the informant's help), the talent takes one more and
// hurts one member; every trap left wounds a member, who dies or survives.
TEST_F(MissionStoryTest, TheBunkerTrapsWithAndWithoutTheTalent)
{
    // One way through the bunker: the option, whether the captain is made strong enough to pass,
    // whether the talent is aboard, and the number of traps expected to go off.
    struct Case {
        int action;
        bool strong;
        bool talent;
        int traps;  // the traps that fire
    };
    // Three traps wait without the informant's help. A pass on 2033 leaves 3 - 1 = 2, and the
    // talent brings that to 1; a failure on 2034 leaves 3, or 2 with the talent. With the
    // informant a pass on 2035 leaves none, while a failure on 2036 leaves 1, which the talent
    // takes to 0.
    const Case cases[] = {
        {2033, true, false, 2}, {2033, true, true, 1}, {2034, false, false, 3}, {2034, false, true, 2},
        {2035, true, false, 0}, {2035, true, true, 0},  {2036, false, false, 1}, {2036, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.strong ? " pass" : " fail") + (c.talent ? " talent" : ""));
        // A loaded map holds the crew it read earlier. It goes before the crew tables are
        // rewritten, and the pointer is cleared so that nothing uses the removed node.
        if (map != nullptr) {
            map->removeFromParentAndCleanup(true);
            map = nullptr;
        }
        addCrew(6);
        if (c.talent) {
            // Held by the captain, whom the traps spare while there is crew.
            exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES "
                 "((SELECT MIN(_id) FROM GameCharacter), 151, 1, 0);");
        }
        prepare(2028, 1000, c.strong);
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        // Counted after the screen is ready and before the option runs, so the difference is owed
        // to the traps alone.
        const int crewBefore = sql("SELECT COUNT(*) FROM GameCharacter;");
        const int turn = map->getGameData()->getTurn();
        // A fixed state makes the run repeatable. Which victims die still depends on the dice, so
        // the checks below use the sum of deaths and survivals instead of a fixed split.
        setRandomState(41);
        run->resolveOption(c.action);
        EXPECT_EQ(run->isSaveSucceeded(), c.strong) << allLines(run);
        const int died = linesWith(run, "claimed one of our forward team's lives.");
        const int survived = linesWith(run, "nearly died from a");
        // Each trap that fires leaves one line, either a death or a narrow escape, so the two
        // counts together give the number of traps.
        EXPECT_EQ(died + survived, c.traps) << allLines(run);
        // The talent is expected to speak once whenever it is aboard, also in the 2035 case where
        // no trap is left to fire.
        EXPECT_EQ(linesWith(run, "Field Surgery Talent saved"), c.talent ? 1 : 0) << allLines(run);
        if (c.talent) {
            // Using the talent stamps it with the turn on which it was spent.
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 151;"), turn);
        }
        // Deaths told in the result lines must match the rows gone from the save; a line without a
        // deletion, or the reverse, shows up here.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter;"), crewBefore - died) << "each death takes its member";
        EXPECT_EQ(linesWith(run, "our team is inside the bunker."), 1);
        // The step goes after a failed save too, so losses do not send the team back to try again.
        EXPECT_EQ(stepAlive(), 0) << "the bunker is entered whatever it costs";
        run->removeFromParentAndCleanup(true);
    }
}

// A trap that kills a helmsman takes his job out of the ship's pools at
// once: Ship Status, opened after the bunker, draws the Pilot pool of the
// living.
TEST_F(MissionStoryTest, ABunkerTrapsDeathLeavesTheShipsPools)
{
    // The status screen is created through a registered maker, so it has to be in place before the
    // create call below. The test takes it out again at its end.
    KVStatusMain::registerMaker();
    addCrew(3);
    // Of the three hands the first is crew type 1 and gets no job; the other two get job 24 at
    // level 1. It is their deaths that must lower the Pilot pool. The rows are written before the
    // screen is prepared so that the ship's totals include them.
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT _id, 24, 1, 0 FROM "
         "GameCharacter WHERE crewTypeId = 3;");
    prepare(2028, 1000, false);
    KVZoneMissionRun* run = pushed();
    ASSERT_NE(run, nullptr);
    // Unlike ready(), pushed() takes no strength, so the captain is weakened by hand here.
    setCaptain(0);
    // No death save holds.
    map->getGameData()->setBaseDeathChance(-500);
    KVMapShipSprite* figure = map->getShipFigure();
    // Taken before the trap goes off, as the figure to which the pool of the living is compared.
    const int poolBefore = figure->getCrewJobSkills()->getSkPilot();
    const std::vector<Row> rows = rowsOf(run);
    // The press below looks the row up by its caption, so its presence is settled first and a
    // missing row is not mistaken for a failed touch.
    ASSERT_NE(std::find(rows.begin(), rows.end(), Row{"Careful Disassembly", 2034}), rows.end());
    tick(0.5f);
    setRandomState(41);
    // The option is chosen through the table cell and not by a direct call, so the whole way from
    // the touch to the deaths is run.
    ASSERT_TRUE(pressCellCaption(run->getTableView(), "Careful Disassembly"));
    tick(0.2f);
    ASSERT_TRUE(run->isOptionResolved()) << allLines(run);
    // Without at least one death the pools would rightly stay as they were and the checks below
    // would prove nothing.
    ASSERT_GT(linesWith(run, "claimed one of our forward team's lives."), 0) << allLines(run);

    // Ship Status opens with no recount asked for by the test, so it shows whatever totals the
    // bunker left behind.
    sg::SGNode* status = KVStatusScreens::create(KVStatusScreens::Screen::ShipStatus, map);
    ASSERT_NE(status, nullptr);
    director->getRunningScene()->addChild(status, 60);
    tick(0.5f);
    // The label is found by its tag; the cast also gives null if the node with that tag is of
    // another kind, and the next line catches both.
    auto* bar = dynamic_cast<sg::SGLabelBMFont*>(findByTag(status, 22000));
    ASSERT_NE(bar, nullptr);
    // The text is copied before the totals are refreshed. A refresh made earlier would repair
    // stale pools and hide the very mistake this test looks for.
    const std::string shown = bar->getString();
    // The pool as a fresh count of the save gives it.
    map->getTurnProcessor()->refreshShipCrewTotals();
    const int pool = figure->getCrewJobSkills()->getSkPilot();
    // Guards the comparison below: two equal figures mean little unless the pool really fell.
    EXPECT_LT(pool, poolBefore) << "the dead took their Pilot with them";
    // The bar reads as the crew's pool over the ship's own Pilot figure, and the first number has
    // to be the one a fresh count gives.
    EXPECT_EQ(shown, "Pilot (" + std::to_string(pool) + "/" + std::to_string(figure->getShipSummary()->getSkPilot()) +
                         ")");
    status->removeFromParentAndCleanup(true);
    // The maker is shared by the whole process, so it is cleared for the tests that run
    // afterwards.
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
}

// The interrogation ends with its closing lines; the interrogator's hand
// earns the warden's bonus only when it works.
TEST_F(MissionStoryTest, TheInterrogation)
{
    // One way to end the interrogation. An empty `line` means that no extra line is looked for.
    struct Case {
        int action;
        bool strong;
        const char* line;
        // Counted from 500 credits and a payment of 1000: 500 + 1000 = 1500, with the warden's
        // bonus 1600, and with a quarter of the pay 500 + 250 = 750.
        int moneyAfter;
    };
    const Case cases[] = {
        {2026, true, "", 1500},
        {2032, true, "The prison warden rewards our efforts with a $100 bonus.", 1600},
        // Late in a long war: a quarter of the pay.
        {2032, false, "the interrogators pushed us back into an observation position", 750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.strong ? " pass" : " fail"));
        // The step stays 2026 in each case; 2032 is another option resolved on that same step.
        prepare(2026, 1000, c.strong);
        setMoney(500);
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(6);
        run->resolveOption(c.action);
        if (*c.line != 0) {
            EXPECT_TRUE(hasLine(run, c.line)) << allLines(run);
        }
        // These closing lines are expected after a failed hand as well, since a failure costs pay
        // and not the confession.
        EXPECT_TRUE(hasLine(run, "cracked under the interrogators' methods."));
        EXPECT_TRUE(hasLine(run, "We are ready to proceed to the system where the evidence has been stashed."));
        EXPECT_EQ(money(), c.moneyAfter);
        run->removeFromParentAndCleanup(true);
    }
}

// The story's prepared fights: the rows each way queues, which of them the
// step waits for, and whether the screen leaves.
TEST_F(MissionStoryTest, StoryFightsQueueTheirRows)
{
    // What a prepared fight leaves behind. `linked` counts the queued fights that carry the step's
    // id, which can be fewer than the crews queued.
    struct Case {
        int action;
        std::vector<int> rows;  // the ai types of the crews queued, in order
        int linked;             // fights that answer to the step
        bool leaves;
        int stepActionAfter;  // -1: the step is gone
        const char* line = "";
    };
    // Two patterns: the bunker fights 2030, 2037 and 2038 finish the step, show a result and queue
    // a fight with no tie to it. The others leave the screen and change the step's action to 8
    // while it waits. Where several crews come, as the three of 1302, a single one is tied to the
    // step, so the step has one fight to answer for it.
    const std::vector<Case> cases = {
        {2030, {5}, 0, false, -1},
        {2037, {5}, 0, false, -1, "He lied to us about how much he knew about this bunker ..."},
        {2038, {5}, 0, false, -1, "he hasn't escaped us."},
        {3105, {1}, 1, true, 8},
        {3213, {2}, 1, true, 8},
        {3214, {3, 3}, 1, true, 8},
        {1302, {3, 3, 3}, 1, true, 8},
        {2002, {2, 2}, 1, true, 8},
        {4202, {3}, 1, true, 8},
        {4203, {4}, 1, true, 8},
        {4204, {4}, 1, true, 8},
        {4205, {4}, 1, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        prepare(c.action, 1000, true);
        // The screen has to be on the scene stack, since leaving is judged by the number of
        // scenes.
        KVZoneMissionRun* run = pushed();
        ASSERT_NE(run, nullptr);
        setRandomState(2);
        run->resolveOption(c.action);
        if (*c.line != 0) {
            // Read before the wait, while the screen is certain to exist.
            EXPECT_TRUE(hasLine(run, c.line)) << allLines(run);
        }
        settle();
        // For a leaving case the first operand settles the expected value, so `run` is not touched
        // after its scene may have been popped. For a staying case one scene is expected only if
        // no result is shown.
        EXPECT_EQ(director->getSceneStackCount() == 1, c.leaves || !run->isResultShown());
        EXPECT_EQ(fights(), static_cast<int>(c.rows.size()));
        std::vector<int> types;
        // Ids grow as rows are added, so ordering by them gives the crews in the order they were
        // queued.
        CppSQLite3Query q =
            databases().save->getDb()->execQuery("SELECT aiType FROM GameCombatPending ORDER BY _id;");
        for (; !q.eof(); q.nextRow()) {
            types.push_back(q.getIntField(0, 0));
        }
        EXPECT_EQ(types, c.rows);
        // Counts just the fights that name this step; the total was checked above.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE missionStepId = " + std::to_string(firstStep) +
                      ";"),
                  c.linked);
        if (c.stepActionAfter == -1) {
            EXPECT_EQ(stepAlive(), 0) << "the step is done and the fight waits on its own";
        } else {
            EXPECT_EQ(stepAction(), c.stepActionAfter);
        }
        // Cases that stay have their result screen still on the stack. Popping to the root gives
        // the next case a stack of one to start from, and the tick lets the change take effect.
        director->popToRootScene();
        tick(0.2f);
    }
}

// The festival's arena and the court case: passes say so; failures fail the
// step with their lines and log; the bribe is paid whatever it buys, even
// when it takes more than we hold.
TEST_F(MissionStoryTest, TheArenaAndTheCourtCase)
{
    // One attempt with its outcome. An empty `log` stands for a pass, and it also selects which
    // set of checks runs below.
    struct Case {
        int action;
        bool strong;
        int money;
        const char* line;
        int moneyAfter;
        const char* log;
        int turns;  // 0: not checked
    };
    // The payment is 1000. From 9000 the bribe of 8000 leaves 2000 on a pass and 1000 on a
    // failure. From 500 even a pass ends at 0: 500 - 8000 + 1000 is below zero and the balance
    // stops there. Bribe and pay are thus settled together; stopping at zero before adding the pay
    // would leave 1000.
    const Case cases[] = {
        {2215, true, 500, "Ilsa Vane is well respected here", 1500, "", 0},
        {2215, false, 500, "At first it seems our contact's Influence shook", 500,
         "Negotiation at checkpoint failed during mission|Mission Test: Contact's Influence and Charisma", 0},
        {2216, true, 500, "Revelry has a way of catching the eye", 1500, "", 0},
        {2216, false, 500, "At first it seems we slipped past", 500,
         "Failed attempt to reach pit fighting arena|Mission Test: Stealth Skill and Quickness", 0},
        {2217, true, 9000, "more than happy to take our lucrative bribe.", 9000 - 8000 + 1000, "", 0},
        {2217, false, 9000, "At first the bribe attempt seems to work", 1000,
         "Failed attempt to reach pit fighting arena|Mission Test: Negotiate Skill and Charisma", 0},
        {2217, true, 500, "more than happy to take our lucrative bribe.", 0, "", 0},
        {2217, false, 500, "At first the bribe attempt seems to work", 0,
         "Failed attempt to reach pit fighting arena|Mission Test: Negotiate Skill and Charisma", 0},
        {2218, true, 500, "the security officer backs down and lets us pass.", 1500, "", 0},
        {2218, false, 500, "At first it seems we cowed the security officer", 500,
         "Failed attempt to reach pit fighting arena|Mission Test: Intimidate Skill and Strength", 0},
        {4053, true, 500, "unassailable proof of the official's guilt", 1500, "", 3},
        {4053, false, 500, "Sharing our evidence proves a misstep.", 500,
         "Failed attempt to lead a case against a corrupt official|Mission Test: Negotiate Skill and Charisma", 5},
        {4054, true, 500, "Our public condemnation of the merchant draws a crowd", 1500, "", 3},
        {4054, false, 500, "The merchant's influence is greater than we thought.", 500,
         "|Mission Test: Command Skill and Wisdom", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.strong ? " pass" : " fail"));
        // Options 4053 and 4054 belong to the court step 4052, the others to the festival step
        // 2214.
        prepare(c.action == 4053 || c.action == 4054 ? 4052 : 2214, 1000, c.strong);
        setMoney(c.money);
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(13);
        run->resolveOption(c.action);
        EXPECT_TRUE(hasLine(run, c.line)) << allLines(run);
        EXPECT_EQ(money(), c.moneyAfter);
        if (*c.log != 0) {
            // The arena's failures share a turn for the worse in their text; the court case has no
            // arena, so actions from 4000 up are excused from that line.
            EXPECT_TRUE(hasLine(run, "And then as we approach the arena") || c.action >= 4000);
            EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
            // A failure ends the whole mission, whereas a pass is only asked to have finished its
            // step.
            EXPECT_EQ(missionAlive(), 0);
        } else {
            EXPECT_EQ(stepAlive(), 0);
        }
        if (c.turns > 0) {
            EXPECT_EQ(run->getStepTurns(), c.turns);
        }
        run->removeFromParentAndCleanup(true);
    }
}

// Each of the arena's approaches and the court case is opposed by its own
// rating of the zone: the contact's influence by the military alone, the
// bribe by half the stronger of government and military, the court by the
// stronger of government and economy. The roll line shows the opposition's
// standard dice: the rating plus a threat of 1.
TEST_F(MissionStoryTest, TheArenaAndTheCourtReadTheirRatings)
{
    // Ratings of the zone and the dice they should give the opposition.
    struct Case {
        int action;
        int gov;
        int military;
        int econ;
        int standardDice;
    };
    // The ratings are chosen so that reading the wrong one shows. For 2215 military 3 gives 4
    // dice, where government 7 would give 8. For 2217 half of 7 is rounded down to 3, giving 4,
    // and half of 9 to 4, giving 5. For 4053 the economy's 11 gives 12, and then government's 12
    // gives 13; the military's 13 would give 14 in both.
    const Case cases[] = {
        {2215, 7, 3, 11, 4},   {2215, 3, 9, 11, 10}, {2216, 7, 3, 11, 8},  {2216, 3, 9, 11, 10},
        {2217, 7, 3, 11, 4},   {2217, 3, 9, 11, 5},  {2218, 3, 9, 11, 10}, {4053, 7, 13, 11, 12},
        {4053, 12, 13, 5, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + " gov " + std::to_string(c.gov) + " military " +
                     std::to_string(c.military) + " econ " + std::to_string(c.econ));
        prepare(c.action == 4053 ? 4052 : 2214, 1000, true);
        // Military is the fifth argument here, after the economy, and the values in between are
        // held at 0.
        setZone(c.gov, 0, c.econ, 0, c.military, 0);
        KVZoneMissionRun* run = ready(true);
        ASSERT_NE(run, nullptr);
        setRandomState(13);
        run->resolveOption(c.action);
        // Built with the word before the number so that 4 dice can't match inside a larger figure
        // such as 14.
        const std::string versus = "Strong and " + std::to_string(c.standardDice) + " Standard Dice.";
        // Exactly one roll is expected, so an option that rolled twice against the same rating
        // would fail too.
        EXPECT_EQ(linesWith(run, versus), 1) << allLines(run);
        run->removeFromParentAndCleanup(true);
    }
}

// The prince's bounty: the deal is struck either way, at a price the
// captain's Charisma lowers when the bargaining works; the betrayal pays in
// standing and sets its own story block.
TEST_F(MissionStoryTest, ThePrincesBounty)
{
    // The bargaining works or not by the dice; the price follows.
    bool sawPass = false;
    bool sawFail = false;
    // The captain's strength does not settle this roll, so seeds are tried until both outcomes
    // have been seen, twelve at the most. Each run is checked by the rules of the outcome it got.
    for (int seed = 1; seed <= 12 && !(sawPass && sawFail); ++seed) {
        SCOPED_TRACE(seed);
        prepare(1101, 1000, true);
        setMoney(60000);
        KVZoneMissionRun* run = ready(true);
        ASSERT_NE(run, nullptr);
        // Read before the option is resolved, so the expected price rests on the value the
        // bargaining started with.
        const int charisma = map->getShipFigure()->getCaptain()->getAttribute(5);
        setRandomState(seed);
        run->resolveOption(1101);
        const bool passed = run->isSaveSucceeded();
        (passed ? sawPass : sawFail) = true;
        const int cost = passed ? static_cast<int>(50000.0f - (1.0f - static_cast<float>(charisma) / 100.0f) * 5000.0f)
                                : 50000;
        // When the bargaining fails, the full 50000 goes out and the mission's 1000 comes in:
        // 60000 - 50000 + 1000 = 11000.
        EXPECT_EQ(money(), 60000 - cost + 1000) << allLines(run);
        EXPECT_TRUE(hasLine(run, "The final cost of the bribe was")) << allLines(run);
        EXPECT_LE(run->getRepChangeAgainst(), -6);
        // The deal's entry is expected once whether or not the bargaining worked, because the
        // bounty is called off either way.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%called off his bounty hunter%';"), 1)
            << "the story block of the deal runs";
        run->removeFromParentAndCleanup(true);
    }
    // If the twelve seeds gave just one outcome, half of the rules above went unchecked, and the
    // test says so.
    EXPECT_TRUE(sawPass);
    EXPECT_TRUE(sawFail);

    // The betrayal pays in standing and sets its own story block.
    prepare(1101, 1000, true);
    setMoney(60000);
    KVZoneMissionRun* betrayal = ready(true);
    ASSERT_NE(betrayal, nullptr);
    betrayal->resolveOption(1102);
    // The gain in standing is rolled, so its range of 7 to 12 is checked and not a single value.
    EXPECT_GE(betrayal->getRepChangeAgainst(), 7);
    EXPECT_LE(betrayal->getRepChangeAgainst(), 12);
    // No price is paid to the prince here, so the payment comes on top: 60000 + 1000.
    EXPECT_EQ(money(), 61000);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%hand our friend%';"), 1);
    betrayal->removeFromParentAndCleanup(true);

    // The night raid queues its crew fight against the zone's own and leaves.
    prepare(1202, 1000, true);
    KVZoneMissionRun* run = pushed();
    ASSERT_NE(run, nullptr);
    run->resolveOption(1203);
    settle();
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    // The fight has to be of type 2 and tied to the step; either one alone would not satisfy the
    // query.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE aiType = 2 AND missionStepId = " +
                  std::to_string(firstStep) + ";"),
              1);
}

// Every row of the static data the story steps name is shipped.
TEST_F(MissionStoryTest, TheStoryRowsAreShipped)
{
    // The list comes from the screen's own class, so the test follows it as references are added.
    // A wrong id would otherwise show up only when a player reached that step.
    for (const auto& [table, id] : KVZoneMissionRun::storyDataReferences()) {
        EXPECT_EQ(sql("SELECT COUNT(*) FROM data." + table + " WHERE _id = " + std::to_string(id) + ";"), 1)
            << table << " " << id;
    }
}

}  // namespace

namespace {

// The hand-off builders no step selects, called as they stand: their rows
// by the standing (25 is not friendly) and, for the bribe, the money.
TEST_F(MissionStoryTest, TheHandOffBuildersRows)
{
    using Builder = void (KVZoneMissionRun::*)();
    // The builder is held as a member pointer, which lets one loop call each of them on a live
    // screen without a step that leads there.
    struct Case {
        const char* what;
        Builder builder;
        int rep;
        int money;
        std::vector<Row> rows;
    };
    // The limits are tested from both sides. A standing of 26 gives the friendly row with action
    // 51 and 25 the ordinary one with 50. The bribe needs more than its price: it is offered with
    // 101 credits and left out with exactly 100.
    const std::vector<Case> cases = {
        {"wilderness stash", &KVZoneMissionRun::addWildernessStashOptions, 10, 500, {{"Wilderness Search", 100}}},
        {"package, friendly", &KVZoneMissionRun::addSpiceHallPackageOptions, 26, 500, {{"Friendly Escort", 51}}},
        {"package, rep 25", &KVZoneMissionRun::addSpiceHallPackageOptions, 25, 500, {{"Spice District Swap", 50}}},
        {"passenger pick-up", &KVZoneMissionRun::addWildernessPassengerPickupOptions, 10, 500,
         {{"Passenger among the Hinterlands", 101}}},
        {"spice district package", &KVZoneMissionRun::addSpiceDistrictPackageOptions, 10, 500,
         {{"Stealth Run", 200}, {"Intimidating Words", 202}}},
        {"passenger past security with the bribe", &KVZoneMissionRun::addSpiceDistrictPassengerOptions, 90, 101,
         {{"Bodyguard Sneak", 200}, {"Bribed Security", 201}}},
        {"passenger past security, exactly the bribe", &KVZoneMissionRun::addSpiceDistrictPassengerOptions, 90, 100,
         {{"Bodyguard Sneak", 200}}},
        {"passenger drop", &KVZoneMissionRun::addWildernessPassengerDropOptions, 10, 500,
         {{"Passenger among the Hinterlands", 101}}},
        {"parting, friendly", &KVZoneMissionRun::addSpiceHallPassengerDropOptions, 30, 500,
         {{"Parting over Spice Beer", 51}}},
        {"parting, rep 25", &KVZoneMissionRun::addSpiceHallPassengerDropOptions, 25, 500,
         {{"Parting in the Space Hall", 50}}},
        {"bunker drop", &KVZoneMissionRun::addWildernessBunkerDropOptions, 10, 500, {{"Wilderness Rendezvous", 100}}},
        {"stash pick-up", &KVZoneMissionRun::addStashPickupOptions, 10, 500, {{"Search for Stash", 100}}},
        {"package pick-up, friendly", &KVZoneMissionRun::addSpiceHallPackagePickupOptions, 26, 500,
         {{"Spice Hall Pickup", 51}}},
        {"package pick-up, rep 25", &KVZoneMissionRun::addSpiceHallPackagePickupOptions, 25, 500,
         {{"Spice Hall Pickup", 50}}},
        {"wilderness agents", &KVZoneMissionRun::addWildernessAgentsOptions, 10, 500, {{"Wilderness Search", 101}}},
        {"package checkpoint", &KVZoneMissionRun::addPackageCheckpointOptions, 10, 500,
         {{"Sneak through Checkpoint", 200}, {"Forceful Demands", 202}}},
        {"package hand-off, friendly", &KVZoneMissionRun::addSpiceHallPackageHandOffOptions, 26, 500,
         {{"Friendly Spice Hall Meeting", 51}}},
        {"package hand-off, rep 25", &KVZoneMissionRun::addSpiceHallPackageHandOffOptions, 25, 500,
         {{"Spice Den Meeting", 50}}},
        {"stash drop", &KVZoneMissionRun::addStashDropOptions, 10, 500, {{"Search for Stash", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setZone(5, 5, 5);
        // Standing and money are written before the screen is built, as the builders are called on
        // that screen afterwards.
        setStanding(c.rep);
        setMoney(c.money);
        cargoMission(1, 1000, 900, false, 3, 1);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        // The screen has already put up the rows of its own step, so their number marks where the
        // builder's rows begin.
        const size_t before = rowsOf(run).size();
        (run->*c.builder)();
        const std::vector<Row> all = rowsOf(run);
        // Only the tail is compared, and in full: a builder that added one row too many, or none,
        // fails here.
        EXPECT_EQ(std::vector<Row>(all.begin() + static_cast<long>(before), all.end()), c.rows);
        run->removeFromParentAndCleanup(true);
    }
}

}  // namespace

namespace {

// The briefing's reputation tab: the standing with the zone's faction, the
// charters held, how the mission stands with the zone, the opposing side's
// standing when it matters, and the crew; the rumour tab: the quadrant, the
// planet and the zone.
TEST_F(MissionStoryTest, TheBriefingTabs)
{
    using missionruntest::kFaction;
    using missionruntest::kRival;
    // `forFaction` and `against` are the two sides of the mission; permit, edict and rank are the
    // charters held with the zone's faction. Texts in `hidden` must be absent, which matters as
    // much as those shown.
    struct Case {
        const char* what;
        int forFaction, against;
        int permit, edict, rank;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    // The opposing side gets its own heading only when it differs from the zone's faction: against
    // the rival it appears, against the zone itself it does not. With an opponent of 0 the heading
    // still appears and gives a reputation of 0.
    const std::vector<Case> cases = {
        {"for the zone, against a rival", kFaction, kRival, 0, 0, 0,
         {"#Zone Reputation", "Our mission benefits the Faction", "#Mission Reputation", "#Crew"},
         {"Trade Permit", "Death Warrant", "Military Rank", "internal business"}},
        {"internal business", kFaction, kFaction, 0, 0, 0,
         {"Our mission benefits the Faction", "Our mission is internal business"}, {"#Mission Reputation"}},
        {"against the zone", kRival, kFaction, 2, 9, 3,
         {"Our mission is against the Faction", "Our charter includes a Trade Permit with",
          "We bear a Death Warrant and are a known", "We are decorated with the Military Rank of"},
         {"#Mission Reputation", "benefits"}},
        {"nobody opposed", kRival, 0, 0, 0, 0, {"#Mission Reputation", "with a Reputation of 0."}, {"benefits"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Charters are written to the save for a map that has yet to load them.
        exec("UPDATE CharacterRank SET permit = " + std::to_string(c.permit) + ", edict = " + std::to_string(c.edict) +
             ", rank = " + std::to_string(c.rank) + " WHERE factionId = " + std::to_string(kFaction) + ";");
        cargoMission(1, 1000, 900, false, 3, 1);
        setStepColumns("forFactionId = " + std::to_string(c.forFaction) +
                       ", againstFactionId = " + std::to_string(c.against));
        // A map that is already loaded keeps its own rank object, so the same three values are set
        // there too. The null checks cover a case where no map has been loaded yet.
        if (map != nullptr && map->getCharacterRank(kFaction) != nullptr) {
            map->getCharacterRank(kFaction)->setPermit(c.permit);
            map->getCharacterRank(kFaction)->setEdict(c.edict);
            map->getCharacterRank(kFaction)->setRank(c.rank);
        }
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        std::string all;
        // The lines are joined into one text, so each phrase can be searched for without knowing
        // its line.
        for (const std::string& line : run->tabPanelLines(2)) {
            all += line + "\n";
        }
        for (const std::string& text : c.shown) {
            EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
        }
        for (const std::string& text : c.hidden) {
            EXPECT_EQ(all.find(text), std::string::npos) << text << "\n" << all;
        }
        // Up to here the lines were only asked for; this builds the panel itself, and the text is
        // then looked for among its nodes.
        run->buildTabPanel(2);
        // The briefing scrolls within the table's area down to its last line.
        ASSERT_NE(run->getScrollContent(), nullptr);
        EXPECT_TRUE(showsText(run->getScrollContent(), "Zone Reputation"));
        EXPECT_TRUE(showsText(run->getScrollContent(), "The average morale of the crew aboard the"));
        run->removeFromParentAndCleanup(true);
    }

    // With both rumour tables empty, each heading must be followed by its line saying that there
    // is nothing to tell.
    exec("DELETE FROM RumorZone; DELETE FROM RumorPlanet;");
    cargoMission(1, 1000, 900, false, 3, 1);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    const std::vector<std::string> none = run->tabPanelLines(3);
    for (const char* text : {"#Planet Rumors", "No rumors on this planet will impact this encounter.", "#Zone Rumors",
                             "No rumors in this zone will impact this encounter."}) {
        EXPECT_NE(std::find(none.begin(), none.end(), text), none.end()) << text;
    }
    // Added while the screen is already open. The next call must show it, so the lines have to be
    // gathered from the save on each request. The rumour is marked as unknown to the character on
    // purpose.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, characterIgnored, "
         "altId, altCount, gameContactId) VALUES (" + std::to_string(zone) + ", 3, 1, 2000, 0, 0, 0, 0, 0);");
    const std::vector<std::string> one = run->tabPanelLines(3);
    EXPECT_NE(std::find(one.begin(), one.end(), std::string("#") + zoneRumorName(3)), one.end())
        << "a rumour counts whether or not it is known";
    // The line for an empty zone has to give way once there is a rumour to list.
    EXPECT_EQ(std::find(one.begin(), one.end(), "No rumors in this zone will impact this encounter."), one.end());
    // A tab number past the rumours gives an empty list.
    EXPECT_TRUE(run->tabPanelLines(4).empty());
}

}  // namespace

namespace {

// The second block of quests: the arbiter's escort costs the princess's
// favour, the trails close a way of the next segment whatever they give, the
// overheard meeting is remembered, the enclave ends in an ambush when the
// test fails, and the death warrant sends us to the heir's ship.
TEST_F(MissionStoryTest, TheSecondQuestBlock)
{
    // The story finds the princess by her story contact id, 5004, so she may live in another zone.
    // She starts at a standing of 20, from which the losses are measured.
    exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, missionGoalId, "
         "missionGoalType, storyContactId, isStarred) VALUES (1, 35, 3, 4, 'Princess Ysolde', 10, 50, " +
         std::to_string(otherZone) + ", 20, 1, 0, 0, 0, 0, 5004, 0);");
    const auto princessRep = [this]() { return sql("SELECT contactRep FROM GameContact WHERE storyContactId = 5004;"); };
    // The range in which the princess's standing must fall; equal ends mean a fixed loss.
    struct Escort {
        int action;
        bool strong;
        int minLoss, maxLoss;
    };
    for (const Escort& e : {Escort{5003, true, 8, 10}, Escort{5004, true, 3, 3}, Escort{5004, false, 3, 3}}) {
        SCOPED_TRACE(std::to_string(e.action) + (e.strong ? " pass" : " fail"));
        // Back to 20 for each escort, or the losses of the earlier ones would add up.
        exec("UPDATE GameContact SET contactRep = 20 WHERE storyContactId = 5004;");
        prepare(5002, 1000, e.strong);
        KVZoneMissionRun* run = ready(e.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(23);
        run->resolveOption(e.action);
        // The loss is 20 minus what is left: option 5003 must end between 10 and 12, and option
        // 5004 at exactly 17.
        EXPECT_GE(20 - princessRep(), e.minLoss);
        EXPECT_LE(20 - princessRep(), e.maxLoss);
        EXPECT_EQ(run->getStepTurns(), 10);
        EXPECT_FALSE(run->isStepFailed()) << "a failed escort only gains less";
        if (e.action == 5004 && !e.strong) {
            // The prologue's two to four, and two more.
            EXPECT_GE(run->getRepChangeFor(), 4) << allLines(run);
            EXPECT_LE(run->getRepChangeFor(), 6) << allLines(run);
        }
        run->removeFromParentAndCleanup(true);
    }

    // One way of following a trail. `pruned` is the action kind that a success takes out of the
    // next segment, and `money` is the balance to start from, 2000 unless given.
    struct Trail {
        int action;
        bool strong;
        const char* line;
        int pruned;
        int moneyAfter;
        int money = 2000;
    };
    // Bribes cost 250 and success pays 1000, so 5103 ends at 2750 when it works and at 1750 when
    // it doesn't. From 100 credits a failed bribe stops at 0, while a successful one gives 100 -
    // 250 + 1000 = 850, again settled as one sum.
    const Trail trails[] = {
        {5103, true, "With credits on the table", 12, 2000 - 250 + 1000},
        {5103, false, "We have lost the spacer's trail permanently.", 12, 2000 - 250},
        {5104, false, "the spacer's trail has gone cold for good.", 12, 2000},
        {5105, true, "we also know the name of the boarding house", 12, 3000},
        {5106, true, "the smuggler was forewarned and escaped us", 8, 3000},
        {5107, false, "Our clumsy bribes warned the smuggler", 8, 2000 - 250},
        // The bribes are paid whatever we hold; the money stops at nothing.
        {5107, false, "Our clumsy bribes warned the smuggler", 8, 0, 100},
        {5103, true, "With credits on the table", 12, 100 - 250 + 1000, 100},
    };
    for (const Trail& t : trails) {
        SCOPED_TRACE(std::to_string(t.action) + (t.strong ? " pass" : " fail"));
        prepare(5101, 1000, t.strong);
        setMoney(t.money);
        // The next segment holds two ways of each kind: only the first of the
        // closed kind goes.
        const int next = sql("SELECT MAX(_id) FROM GameMissionSegment;") + 1;
        // The id is given outright, one above the highest, so that this segment directly follows
        // the mission's last one.
        exec("INSERT INTO GameMissionSegment (_id, missionId, counter, counterMax, segmentTypeId, segmentTitle, "
             "segmentDesc) VALUES (" + std::to_string(next) + ", " + std::to_string(mission) +
             ", 0, 0, 1, 'Chase', 'Dax');");
        // Two steps of kind 12 and two of kind 8, mixed, so that a removal by kind differs from
        // one by position or of the whole kind.
        for (int action : {12, 8, 12, 8}) {
            const int added = addSegmentWithStepIn(next);
            exec("UPDATE GameMissionStep SET missionActionId = " + std::to_string(action) + " WHERE _id = " +
                 std::to_string(added) + ";");
        }
        // A precondition of the checks below: the new segment must come right after the one that
        // holds the current step, or there is no next segment to prune.
        ASSERT_EQ(sql("SELECT missionSegmentId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) +
                      ";") + 1,
                  next);
        KVZoneMissionRun* run = ready(t.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(29);
        run->resolveOption(t.action);
        EXPECT_TRUE(hasLine(run, t.line)) << allLines(run);
        if (t.strong) {
            // One of the two steps of the closed kind is left. Together with the total of three
            // below, this shows that the other kind kept both of its steps.
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionSegmentId = " + std::to_string(next) +
                          " AND missionActionId = " + std::to_string(t.pruned) + ";"),
                      1);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionSegmentId = " + std::to_string(next) +
                          ";"),
                      3);
        } else {
            EXPECT_EQ(missionAlive(), 0) << "a lost trail fails the quest";
            EXPECT_NE(logText().find("Mission Test"), std::string::npos);
        }
        EXPECT_EQ(money(), t.moneyAfter);
        run->removeFromParentAndCleanup(true);
    }

    // The overheard meeting is remembered; a quiet one is not.
    for (const bool strong : {true, false}) {
        prepare(5108, 1000, strong);
        KVZoneMissionRun* run = ready(strong);
        ASSERT_NE(run, nullptr);
        run->resolveOption(5108);
        // State 5127 is the memory of having been noticed, so it is the failure that writes it.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 5127;"), strong ? 0 : 1);
        EXPECT_EQ(stepAlive(), 0);
        run->removeFromParentAndCleanup(true);
    }

    // A failed infiltration always meets the ambush: the step waits for its
    // crew fight.
    prepare(5121, 1000, false);
    KVZoneMissionRun* run = ready(false);
    ASSERT_NE(run, nullptr);
    run->resolveOption(5123);
    EXPECT_TRUE(hasLine(run, "The ambush by the")) << allLines(run);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE aiType = 5 AND missionStepId = " +
                  std::to_string(firstStep) + ";"),
              1);
    // As with the prepared fights, action 8 marks a step that is held open for its crew fight.
    EXPECT_EQ(stepAction(), 8);
    run->removeFromParentAndCleanup(true);

    // The death warrant: the heir's ship on the heir's mission.
    for (const int type : {3, 5317}) {
        // Fights left by the ambush or by the previous round would spoil the count of one.
        exec("DELETE FROM GameCombatPending;");
        setTurn(300);
        cargoMission(5131, 1000, 900, false, type, 1);
        run = pushed();
        ASSERT_NE(run, nullptr);
        run->resolveOption(5131);
        settle();
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE aiType = 4 AND missionStepId = " +
                      std::to_string(firstStep) + ";"),
                  1);
        EXPECT_EQ(director->getSceneStackCount(), 1u);
        director->popToRootScene();
        tick(0.2f);
    }
}

}  // namespace

namespace {

// The last quest blocks: the witness, the patron's celebration, the lab
// raid, the Coalition's official, the prisoner past the Radev and the last
// stand at the spore hive.
TEST_F(MissionStoryTest, TheLastQuestBlocks)
{
    // Collects the story flags of these quests in rising order, so that a case can compare the
    // whole set and catch an unwanted flag as well as a missing one.
    const auto states = [this]() {
        std::vector<int> out;
        CppSQLite3Query q = databases().save->getDb()->execQuery(
            "SELECT stateType FROM GameState WHERE stateType BETWEEN 5300 AND 5500 ORDER BY stateType;");
        for (; !q.eof(); q.nextRow()) {
            out.push_back(q.getIntField(0, 0));
        }
        return out;
    };
    // The witness given to the starport's security: a fight, or a dead
    // witness and a damaged case; both remember the hand-off.
    bool sawFight = false;
    bool sawDeath = false;
    // The outcome is a toss, so eight seeds are played and both sides must turn up among them.
    for (int seed = 1; seed <= 8; ++seed) {
        prepare(5318, 1000, true);
        KVZoneMissionRun* run = ready(true);
        ASSERT_NE(run, nullptr);
        setRandomState(seed);
        run->resolveOption(5320);
        // The captain is strong here, yet that must not matter: no save may be rolled for this
        // option.
        EXPECT_FALSE(run->isSaveRolled()) << "only the coin decides";
        if (fights() > 0) {
            sawFight = true;
            // Both outcomes set 5349, the hand-off; 5351 is set here along with the fight and is
            // absent when the witness dies.
            EXPECT_EQ(states(), (std::vector<int>{5349, 5351}));
            EXPECT_EQ(stepAction(), 8);
        } else {
            sawDeath = true;
            EXPECT_EQ(states(), (std::vector<int>{5349}));
            EXPECT_TRUE(hasLine(run, "The witness is dead.")) << allLines(run);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%last witness%';"), 1)
                << "the story block of the dead witness runs";
        }
        run->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(sawFight);
    EXPECT_TRUE(sawDeath);

    // `kind` is the step on which the screen opens and `action` the option resolved there.
    // `fights` counts what is queued, `linked` the part tied to the step.
    struct Case {
        int kind;
        int action;
        bool strong;
        const char* line;
        std::vector<int> states;
        int fights;
        int linked;
    };
    // The witness and the Radev fights are tied to the step, while those of the lab raid, 5406,
    // are queued without a tie. A failed approach by 5408 also leaves flag 5422. The rows with no
    // fights and no flags must leave both tables empty.
    const std::vector<Case> cases = {
        {5318, 5321, true, "every step of the way felt like a betrayal.", {5348, 5351}, 1, 1},
        {5318, 5322, false, "Regardless of whether we win or lose this fight", {5348, 5351}, 1, 1},
        {5318, 5323, false, "dropped the witness", {5349, 5350}, 1, 1},
        {5406, 5409, true, "With weapons hot, our combat team charges the landing field", {}, 1, 0},
        {5406, 5407, true, "Heavy jamming knocked out their outer sensors", {}, 1, 0},
        {5406, 5408, false, "an unseen spotter gave away our approach", {5422}, 1, 0},
        {5405, 5405, true, "The indie spice tender quickly arranges a room.", {}, 0, 0},
        {6027, 6027, true, "Our manifest, crew, cargo and passenger name have all been handed over", {}, 0, 0},
        {8019, 8021, false, "an armed band of Radev pour out of an alleyway", {}, 1, 1},
        {8020, 8023, false, "the Radev strike.", {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        prepare(c.kind, 1000, c.strong);
        KVZoneMissionRun* run = ready(c.strong);
        ASSERT_NE(run, nullptr);
        setRandomState(31);
        run->resolveOption(c.action);
        EXPECT_TRUE(hasLine(run, c.line)) << allLines(run);
        EXPECT_EQ(states(), c.states);
        EXPECT_EQ(fights(), c.fights);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE missionStepId = " + std::to_string(firstStep) +
                      ";"),
                  c.linked);
        // Several of these cases fail their save, yet the story goes on: the price is a fight or a
        // flag and not the mission.
        EXPECT_FALSE(run->isStepFailed()) << "no story step of these fails";
        run->removeFromParentAndCleanup(true);
    }

    // The patron's celebration: days, standing both ways, and morale for
    // whoever is below the best.
    prepare(5324, 1000, true);
    KVZoneMissionRun* run = ready(true);
    ASSERT_NE(run, nullptr);
    run->resolveOption(5324);
    // The days are partly rolled, so a lower bound is checked: a base of 5 and at least 6 more.
    EXPECT_GE(run->getStepTurns(), 5 + 6);
    // The two sides must move in opposite directions, at least 20 down for one and 22 up for the
    // other.
    EXPECT_LE(run->getRepChangeAgainst(), -20);
    EXPECT_GE(run->getRepChangeFor(), 22);
    EXPECT_TRUE(hasLine(run, "Morale")) << allLines(run);
    run->removeFromParentAndCleanup(true);

    // The Coalition's emissary becomes a known contact of the zone.
    prepare(6022, 1000, true);
    // The mission's type is changed after the mission is written and before the screen is made, so
    // the screen opens on a mission of type 6020.
    exec("UPDATE GameMission SET missionType = 6020 WHERE _id = " + std::to_string(mission) + ";");
    // The emissary's name is taken from this mission item, and the log entry checked below has to
    // repeat it.
    addItem(2, "Oren Taal");
    run = ready(true);
    ASSERT_NE(run, nullptr);
    run->resolveOption(6022);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 21 AND logEntry LIKE "
                  "'We have helped install Emissary Oren Taal at %';"),
              1);
    // The new contact is looked for by all its traits at once, so a contact with the wrong
    // faction, influence or standing is not counted.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameContact WHERE factionId = 12 AND characterKnows = 1 AND "
                  "influenceScore = 40 AND contactRep = 12;"),
              1);
    run->removeFromParentAndCleanup(true);

    // The prepared battles leave at once.
    struct Battle {
        // A battle and the number of fights it puts in the queue.
        int action;
        int fights;
    };
    for (const Battle& b : {Battle{6603, 1}, Battle{6604, 1}, Battle{9033, 3}}) {
        SCOPED_TRACE(b.action);
        prepare(b.action, 1000, true);
        run = pushed();
        ASSERT_NE(run, nullptr);
        run->resolveOption(b.action);
        settle();
        EXPECT_EQ(director->getSceneStackCount(), 1u);
        EXPECT_EQ(fights(), b.fights);
        // Step 9033 queues three fights, yet one alone carries the step's id, as with the crews of
        // the other prepared fights.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE missionStepId = " + std::to_string(firstStep) +
                      ";"),
                  1);
        director->popToRootScene();
        tick(0.2f);
    }
}

}  // namespace

namespace {

// A scripted mission played from the hub as a player plays it: the prince's
// price paid at his table, then the hunter's ship fought in the void.
TEST_F(MissionStoryTest, AScriptedMissionPlayedFromTheHub)
{
    setTurn(300);
    setZone(5, 5, 5);
    setMoney(60000);
    cargoMission(1101, 1000, 900, true, 3, 1);
    // The second step becomes the hunt and is moved to this zone, so that the same hub can offer
    // it after the first.
    exec("UPDATE GameMissionStep SET missionActionId = 1103, mapZoneId = " + std::to_string(zone) +
         " WHERE _id = " + std::to_string(secondStep) + ";");
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    watchLog();
    // Set once more on the loaded game data, so the sum checked after the deal is counted from
    // exactly 60000.
    map->getGameData()->setMoney(60000);

    // A step to visit and the caption expected in its first row.
    struct Visit {
        int step;
        const char* row;
    };
    // The order is part of the story: the deal is struck first, and the hub must then list the
    // hunt.
    for (const Visit& v : {Visit{firstStep, "Expensive Negotiation"}, Visit{secondStep, "Take the Fight to the Hunter"}}) {
        SCOPED_TRACE(v.row);
        tick(1.0f);
        sg::SGMenuItem* button = stepButton(hub, v.step);
        ASSERT_NE(button, nullptr) << "the hub lists the step";
        clickNode(button);
        auto* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        const std::vector<Row> rows = rowsOf(run);
        ASSERT_FALSE(rows.empty());
        // The touch below goes to row 0, so that row has to be the intended choice.
        ASSERT_EQ(rows.front().first, v.row);
        tick(0.5f);
        // Captain and dice are set once the screen is up, right before the touch, so the ticks
        // spent on the way there don't use up the fixed random state.
        setCaptain(60);
        setRandomState(5);
        touchRowInside(run, 0);
        ASSERT_TRUE(run->isOptionResolved());
        if (v.step == firstStep) {
            ASSERT_TRUE(run->isResultShown());
            EXPECT_TRUE(hasLine(run, "The final cost of the bribe was")) << allLines(run);
            EXPECT_EQ(stepAlive(), 0);
            // Bargaining takes off no more than 5000, so at least 45000 has gone and at most 60000
            // - 45000 + 1000 = 16000 is left.
            EXPECT_LE(money(), 60000 - 45000 + 1000);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%called off his bounty hunter%';"), 1);
            // The result needs time to play out before its buttons are looked for.
            tick(3.0f);
            sg::SGMenu* buttons = resultButtons(run);
            ASSERT_NE(buttons, nullptr);
            clickNode(static_cast<sg::SGNode*>(buttons->getChildren()->objectAtIndex(0)));
            // Leaving has to bring back the very hub that was open before, not a new one, as the
            // second visit goes on using the same pointer.
            ASSERT_EQ(waitFor<KVZone>(20), hub);
        } else {
            // This choice leads to a fight, so there is no result to click through; the queued row
            // tied to the second step is what shows that it worked.
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE missionStepId = " + std::to_string(secondStep) +
                          ";"),
                      1)
                << "the hunter waits in orbit";
            // The step waits with action 7 here, where the crew fights of the other tests leave 8.
            EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(secondStep) +
                          ";"),
                      7);
        }
    }
}

}  // namespace
