#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/missionrun/MissionRunFixture.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/crew/KVECharacterRankModel.h"
#include "db/gamedb/Cargo.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "base/SGArray.h"
#include "menus/SGMenu.h"
#include "labels/SGLabelBMFont.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "nodes/SGTransitionScene.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "story/KVESelectBlockBox.h"
#include "story/cinemas/KVCinemaCourtBase.h"
#include "story/cinemas/KVUprisingCinema.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"
#include "zone/KVZone.h"

namespace {

using missionruntest::kFaction;
using missionruntest::kRival;

// The step's aftermath as the crew and the save shape it: the crew aboard
// with their traits and talents, the pay, the fights a step starts and the
// story that plays after it.
class MissionAftermathTest : public missionruntest::MissionRunTest {
protected:
    int addMember(int crewType, const std::string& name) { return addShipCrewMember(ship, crewType, name); }

    void giveTrait(int memberId, int traitId)
    {
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
             std::to_string(memberId) + ", " + std::to_string(traitId) + ", 1);");
    }

    void giveTalent(int memberId, int talentType)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(memberId) + ", " + std::to_string(talentType) + ", 1, -1000);");
    }

    // The screen pushed in its own scene, as the hub opens it.
    KVZoneMissionRun* pushedScreen(int stepId)
    {
        if (openOwnMap() == nullptr || !KVZoneMissionRun::open(zone, stepId, map, true, 0.0f)) {
            return nullptr;
        }
        return waitFor<KVZoneMissionRun>();
    }

    void backToTheMap()
    {
        for (int i = 0; i < 20 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
    }

    // The block player's dialogue paged by a click on it while it shows, as
    // the player reads it; nothing below the player is touched.
    void pageThroughDialogue()
    {
        const sg::SGSize win = director->getWinSize();
        for (int i = 0; i < 80; ++i) {
            auto* player = dynamic_cast<KVBlockPlayer*>(topScreen());
            if (player == nullptr) {
                return;
            }
            if (player->getCurrentDialogBox() != nullptr) {
                tick(0.6f);
                clickAt(sg::SGPoint(win.width / 2, win.height / 2));
            } else {
                tick(0.1f);
            }
        }
    }

    void dataRow(const std::string& text) { databases().data->getDb()->execDML(text.c_str()); }
    int rep() { return sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"); }
    // A copy of the derelict's word (5 standing, no test), of another kind,
    // with its own gold and no dialogue of its own.
    void wordBlock(int id, const std::string& type, int eventId, int gold)
    {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 22;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", eventType = '" + type + "', eventId = " +
                std::to_string(eventId) + ", postGold = " + std::to_string(gold) + ", preDialogId = 0;");
        dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    }
    // A group that runs all of its members.
    void everyMemberGroup(int id, int first, int second)
    {
        std::string members;
        for (int i = 1; i <= 14; ++i) {
            members += ", block" + std::to_string(i) + " = " + std::to_string(i == 1 ? first : i == 2 ? second : 0);
        }
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM BlockGroup WHERE _id = 3;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", runMultiple = 2" + members + ";");
        dataRow("INSERT INTO BlockGroup SELECT * FROM fixture; DROP TABLE fixture;");
    }
    // The program ends: what it committed is loaded again.
    void endAndLoadAgain()
    {
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
        dropUncommitted();
        openOwnMap();
    }
    void leaveTheGame()
    {
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
    }
    // The step's screen made again over the map shows the panel: the lines
    // told, each where it is drawn, and its buttons; null when it never
    // comes.
    KVZoneMissionRun* panelShownAgain(const std::vector<std::string>& told, unsigned buttonCount)
    {
        auto* again = waitFor<KVZoneMissionRun>(60);
        if (again == nullptr) {
            ADD_FAILURE() << "the step's screen does not come again";
            return nullptr;
        }
        tick(0.5f + 0.25f * static_cast<float>(told.size()));
        for (const std::string& line : told) {
            EXPECT_TRUE(showsText(again, line)) << "not shown again: " << line;
        }
        sg::SGMenu* buttons = resultButtons(again);
        if (buttons == nullptr) {
            ADD_FAILURE() << "no buttons under the lines";
            return nullptr;
        }
        EXPECT_EQ(buttons->getChildren()->count(), buttonCount);
        return again;
    }
    // Continue, where the panel draws it: back on the map, which shows
    // nothing of the step again.
    void continueToTheMap(KVZoneMissionRun* again)
    {
        clickNode(static_cast<sg::SGNode*>(resultButtons(again)->getChildren()->objectAtIndex(0)));
        for (int i = 0; i < 30 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(director->getSceneStackCount(), 1u) << "Continue leaves for the map";
        tick(1.0f);
        EXPECT_EQ(waitFor<KVZoneMissionRun>(10), nullptr) << "the panel is shown once";
        EXPECT_EQ(waitFor<KVBlockPlayer>(10), nullptr) << "and no block plays again";
    }
    // The first step's screen, opened from the hub where the ship lands.
    KVZoneMissionRun* openFirstStep()
    {
        KVZone* hub = landAndOpenHub();
        if (hub == nullptr) {
            ADD_FAILURE() << "the hub does not open";
            return nullptr;
        }
        tick(1.0f);
        clickNode(stepButton(hub, firstStep));
        return waitFor<KVZoneMissionRun>();
    }
    // After the story a step's resolution plays: the step's panel shown once
    // more with what it told, nothing of the story left due, the mission gone
    // with the panel, and the career loaded again plays nothing of it, its
    // gold and standing as they were left.
    void expectThePanelOnceAndNothingAgain(KVZoneMissionRun* again, const std::vector<std::string>& told, int gold,
                                           int standing)
    {
        ASSERT_NE(again, nullptr) << "the step's panel comes after the story";
        again = panelShownAgain(told, 1u);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0) << "nothing of the story is left due";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionResult;"), 0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 0)
            << "the mission went with its panel";
        continueToTheMap(again);
        endAndLoadAgain();
        ASSERT_NE(map, nullptr);
        tick(1.0f);
        EXPECT_EQ(waitFor<KVBlockPlayer>(20), nullptr) << "the loaded career plays nothing of the story again";
        EXPECT_EQ(waitFor<KVZoneMissionRun>(10), nullptr);
        EXPECT_EQ(money(), gold);
        EXPECT_EQ(rep(), standing);
    }
    static std::vector<std::string> toldLines(KVZoneMissionRun* run)
    {
        std::vector<std::string> told;
        for (const auto& line : run->resultLines()) {
            told.push_back(line.text);
        }
        return told;
    }

    void clearMissions()
    {
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionStep; "
             "DELETE FROM GameMissionItem; DELETE FROM GameScore; DELETE FROM GameCombatPending; "
             "DELETE FROM GameCharacterTrait; DELETE FROM GameTalent;");
    }
};

// The pay of a finished step with the crew's and the captain's traits: up to
// three Scrupulous hands raise it 5 % each, compounding; a Relentless
// captain on a mission under an edict raises the standing and the step's
// held payment, not the money already paid.
TEST_F(MissionAftermathTest, ScrupulousAndRelentlessPay)
{
    setTurn(300);
    openOwnMap();
    const int captain = addMember(1, "Captain Vale");
    std::vector<int> hands;
    for (int i = 0; i < 4; ++i) {
        hands.push_back(addMember(3, "Hand " + std::to_string(i)));
    }
    struct Case {
        const char* name;
        int scrupulous;
        bool relentless;
        int requiresEdict;
        int paid;
        std::string line;  // empty: no trait line
    };
    const Case cases[] = {
        {"no traits", 0, false, 0, 1000, ""},
        {"one Scrupulous hand", 1, false, 0, 1050, "Hand 0's Scrupulous Trait has increased our mission payment by 5%."},
        {"four Scrupulous hands, three count", 4, false, 0, 1157,
         "Hand 0, Hand 1, Hand 2's Scrupulous Traits have increased our mission payment by 15%."},
        {"Relentless under an edict", 0, true, 1, 1000,
         "Captain Vale's Relentless Trait has increased our payment by " + std::string(formatMoney(100)) +
             ", our Reputation bonus by +2 and gained "},
        {"Relentless without an edict", 0, true, 0, 1000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMissions();
        for (int i = 0; i < c.scrupulous; ++i) {
            giveTrait(hands[static_cast<unsigned>(i)], 199);
        }
        if (c.relentless) {
            giveTrait(captain, 164);
        }
        map->setUpShipFigure(false);
        map->getGameData()->setMoney(0);
        cargoMission(40, 1000, 900, false, 3, 1);
        exec("UPDATE GameMission SET requiresEdict = " + std::to_string(c.requiresEdict) + ";");
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        run->resolveOption(40);
        EXPECT_EQ(money(), c.paid);
        EXPECT_TRUE(hasLine(run, "We have been paid " + std::string(formatMoney(c.paid)) + " for our part."));
        const bool scrupulousLine = hasLine(run, "Scrupulous Trait");
        const bool relentlessLine = hasLine(run, "Relentless Trait");
        if (c.line.empty()) {
            EXPECT_FALSE(scrupulousLine || relentlessLine);
        } else {
            EXPECT_TRUE(hasLine(run, c.line)) << c.line;
        }
        if (relentlessLine) {
            EXPECT_EQ(run->getStep()->getPayment(), 1100) << "the held payment rises by a tenth";
        }
        run->removeFromParentAndCleanup(true);
    }
}

// The crew's mission talents as shipped: a liaison raises the standing the
// faction grants, an edict's authority blunts the loss with the opposed
// faction, and a talent on its cooldown does nothing.
TEST_F(MissionAftermathTest, TheShippedMissionTalentsTakeEffect)
{
    setTurn(300);
    openOwnMap();
    const int captain = addMember(1, "Captain Vale");
    const int hand = addMember(3, "Hand 0");
    exec("UPDATE GameCharacter SET skNegotiate = 30, skCommand = 30 WHERE gameCharacterId IN (" +
         std::to_string(captain) + ", " + std::to_string(hand) + ");");
    struct Case {
        const char* name;
        int talentType;
        int edict;
        bool ready;
        const char* line;
        int command = 30;
    };
    const Case cases[] = {
        {"Faction Liaison", 7901, 0, true, "Hand 0's Faction Liaison Talent increased our Reputation gain by "},
        {"Edict Authority", 7910, 1, true, "Hand 0's Edict Authority Talent reduced our Reputation loss by "},
        {"a liaison on its cooldown", 7901, 0, false, nullptr},
        // No Command at all rolls no die: the loss stands, cut by nothing.
        {"Edict Authority without Command", 7910, 1, true,
         "Hand 0's Edict Authority Talent reduced our Reputation loss by 0.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMissions();
        exec("UPDATE GameCharacter SET skCommand = " + std::to_string(c.command) +
             " WHERE gameCharacterId = " + std::to_string(hand) + ";");
        giveTalent(hand, c.talentType);
        const int turn = map->getGameData()->getTurn();
        if (!c.ready) {
            exec("UPDATE GameTalent SET talentUsedTurn = " + std::to_string(turn - 1) + ";");
        }
        exec("UPDATE CharacterRank SET edict = " + std::to_string(c.edict) +
             " WHERE factionId = " + std::to_string(kFaction) + ";");
        map->getCharacterRank(kFaction)->setEdict(c.edict);
        map->setUpShipFigure(false);
        cargoMission(40, 1000, 900, false, 3, 1);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        run->resolveOption(40);
        if (c.line != nullptr) {
            EXPECT_TRUE(hasLine(run, c.line)) << c.line;
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), turn) << "the talent is used this turn";
        } else {
            EXPECT_FALSE(hasLine(run, "Talent increased our Reputation gain"));
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), turn - 1);
        }
        run->removeFromParentAndCleanup(true);
    }
}

// A completed brood mission advances the brood score; a score that enters a
// new tenth may push the brood's next rising back (on a coin), one that
// stays within its tenth never does.
TEST_F(MissionAftermathTest, ABroodMissionMayPushTheRisingBack)
{
    setTurn(300);
    openOwnMap();
    struct Case {
        int before;
        bool crosses;
    };
    for (const Case& c : {Case{21, false}, Case{28, true}}) {
        SCOPED_TRACE(c.before);
        int pushed = 0;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            clearMissions();
            exec("DELETE FROM GameState WHERE stateType IN (9012, 9050);");
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (9012, " + std::to_string(c.before) +
                 "), (9050, 1);");
            scheduleBroodRising();
            cargoMission(40, 1000, 900000, false, 705, 1);
            KVZoneMissionRun* run = screenFor(firstStep);
            ASSERT_NE(run, nullptr);
            setRandomState(seed);
            run->resolveOption(40);
            ASSERT_TRUE(run->isMissionComplete());
            const int after = sql("SELECT stateStatus FROM GameState WHERE stateType = 9012;");
            ASSERT_EQ(after / 10 != c.before / 10, c.crosses) << after;
            countBroodPush(pushed);
            run->removeFromParentAndCleanup(true);
        }
        expectPushedOnACoin(pushed, 8, c.crosses);
    }
}

// Every kind of talent and trait the step's aftermath, its skill saves and
// its fights read stands in the shipped data.
TEST_F(MissionAftermathTest, TheTalentsTheStepsNameAreShipped)
{
    struct Case {
        int actionType;
        int resultType;  // -1: any
        bool craft;
    };
    const Case cases[] = {
        // The mission talents: standing, the contact, pay, a lost standing.
        {11, 1, false}, {11, 8, false}, {11, 8, true}, {11, 9, false}, {11, 18, false}, {11, 19, false},
        {11, 31, true}, {11, 0, false}, {93, 0, false},
        // The conflict talent, the life-saving talent, the flash charge.
        {88, 1, false}, {49, 19, false}, {70, -1, false},
        // The skill-save rescues.
        {3, -1, false}, {5, -1, false}, {6, -1, false}, {7, -1, false}, {8, -1, false}, {9, -1, false},
        {24, -1, false}, {25, -1, false}, {26, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.actionType) + ", result " + std::to_string(c.resultType));
        std::string where = "actionType = " + std::to_string(c.actionType);
        if (c.resultType != -1) {
            where += " AND resultType = " + std::to_string(c.resultType);
        }
        where += c.craft ? " AND reqCraftType > 0" : " AND reqCraftType = 0";
        EXPECT_GE(sql("SELECT COUNT(*) FROM data.Talent WHERE " + where + ";"), 1);
    }
    for (const char* skill : {"SKILLS_STEALTH", "SKILLS_NEGOTIATE", "SKILLS_INTIMIDATE"}) {
        EXPECT_GE(sql(std::string("SELECT COUNT(*) FROM data.Talent WHERE actionType = 11 AND resultType = 0 AND "
                                  "skillType = '") + skill + "';"),
                  1)
            << skill;
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM data.Talent WHERE actionType = 70 AND talentType = 399;"), 1);
}

// A crew fight started from a step writes its pending row: the crew kind
// the step names (2 when it names none), the opposed faction or the xeno's
// own, the step tied to the fight and marked as fought, the enemy crew, and
// the fight counted.
TEST_F(MissionAftermathTest, ACrewFightFromAStepWritesItsPendingRow)
{
    struct Case {
        const char* name;
        int altCount;
        int kind;
        int faction;
        int xenoFights;
    };
    const Case cases[] = {
        {"no crew named", -1, 2, kRival, 0},
        {"a named crew", 3, 3, kRival, 0},
        {"the Rideze", 4, 4, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMissions();
        setTurn(300);
        cargoMission(8, 1000, 900, false, 3, 1);
        exec("UPDATE GameMissionStep SET altId = 0, altCount = " + std::to_string(c.altCount) + ";");
        KVZoneMissionRun* run = pushedScreen(firstStep);
        ASSERT_NE(run, nullptr);
        run->resolveOption(8);
        backToTheMap();
        EXPECT_EQ(director->getSceneStackCount(), 1u) << "the screen leaves for the fight";
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1);
        const int id = sql("SELECT _id FROM GameCombatPending;");
        EXPECT_EQ(sql("SELECT combatType FROM GameCombatPending;"), 2);
        EXPECT_EQ(sql("SELECT combatTurn FROM GameCombatPending;"), 1);
        EXPECT_EQ(sql("SELECT aiType FROM GameCombatPending;"), c.kind);
        EXPECT_EQ(sql("SELECT combatFactionId FROM GameCombatPending;"), c.faction);
        EXPECT_EQ(sql("SELECT missionStepId FROM GameCombatPending;"), firstStep);
        EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 8);
        EXPECT_GT(sql("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = " + std::to_string(id) +
                      ";"),
                  0)
            << "the enemy crew stands ready";
        EXPECT_EQ(sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 19;"), 1);
        EXPECT_EQ(sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 31;"), c.xenoFights);
    }
}

// A passenger boarded in a guest cabin raises the pay of the whole mission by
// 15%: the step held on screen and the steps in the save rise alike, without
// a credit lost to the rounding (1500 becomes 1725 everywhere), and a pay an
// earlier raise left with a fraction keeps it into this one (1005 raised by
// 22% is 1226.1, and 15% more is 1410).
TEST_F(MissionAftermathTest, APassengersPayRiseIsTheSameHeldAndSaved)
{
    const struct {
        const char* stored;
        int raised;
    } cases[] = {{"1500", 1725}, {"1226.1", 1410}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a pay of ") + c.stored);
        clearMissions();
        setTurn(300);
        exec("UPDATE GameData SET money = 0;");
        const int cabin = sql("SELECT _id FROM data.ShipComponent WHERE componentType = 13 AND holdsGuest > 0 AND "
                              "factionId <> 1 AND skExplorer > 0 ORDER BY _id LIMIT 1;");
        ASSERT_GT(cabin, 0) << "the data ships a guest cabin";
        exec("DELETE FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) +
             " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType = 13);");
        exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
             "VALUES (" + std::to_string(ship) + ", 98, " + std::to_string(cabin) + ", 0, 0);");
        cargoMission(40, 1500, 900, true, 3, 6);
        exec(std::string("UPDATE GameMissionStep SET payment = ") + c.stored + " WHERE missionId = " +
             std::to_string(mission) + ";");
        KVZoneMissionRun* run = pushedScreen(firstStep);
        ASSERT_NE(run, nullptr);
        run->resolveOption(40);
        ASSERT_TRUE(hasLine(run, "increased our payment for the entire mission by 15%"));
        EXPECT_EQ(run->getStep()->getPayment(), c.raised);
        EXPECT_EQ(sql("SELECT payment FROM GameMissionStep WHERE _id = " + std::to_string(secondStep) + ";"),
                  c.raised);
        EXPECT_EQ(sql("SELECT typeof(payment) = 'integer' FROM GameMissionStep WHERE _id = " +
                      std::to_string(secondStep) + ";"),
                  1);
        backToTheMap();
    }
}

// A fight queued by a resolution the save refused is gone with it: the game
// is made again from the save, which holds no fight, and the step done
// another way afterwards still gets the crew fight of its own tail.
TEST_F(MissionAftermathTest, ARefusedResolutionLeavesNoFightBehind)
{
    clearMissions();
    setTurn(300);
    cargoMission(8, 1000, 900, false, 3, 1);
    exec("UPDATE GameMissionStep SET altId = 0, altCount = -1;");
    KVZoneMissionRun* run = pushedScreen(firstStep);
    ASSERT_NE(run, nullptr);
    KVRegionMapScene* before = map;
    KVZoneMissionRun::setResolutionFault([]() { throw std::runtime_error("disk full"); });
    run->resolveOption(5409);
    KVZoneMissionRun::setResolutionFault(nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the raid's fight was undone";
    ASSERT_NE(madeAgainAfter(before, "disk full"), nullptr);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "nor does the game made again queue one";
    run = pushedScreen(firstStep);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isCombatPending()) << "and the step's screen holds none";
    run->resolveOption(8);
    backToTheMap();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1) << "the tail's own crew fight";
    EXPECT_EQ(sql("SELECT missionStepId FROM GameCombatPending;"), firstStep);
}

// A step the save refuses at one of its last writes has the game made again
// from the save: the money, the standing and the hold the map holds and the
// step's HUD shows are the save's, and the step done again pays once.
TEST_F(MissionAftermathTest, AStepTheSaveRefusesKeepsNoPayNorStandingInMemory)
{
    clearMissions();
    setTurn(300);
    setRep(kFaction, 10);
    exec("UPDATE GameData SET money = 500;");
    cargoMission(40, 1000, 900, true);
    const int repBefore = sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";");
    exec("CREATE TEMP TRIGGER refuse_contact BEFORE UPDATE ON GameContact BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    KVZoneMissionRun* run = pushedScreen(firstStep);
    ASSERT_NE(run, nullptr);
    KVRegionMapScene* before = map;
    tick(0.5f);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), "Decisive Action", way));
    EXPECT_EQ(money(), 500) << "nothing was paid";
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"), repBefore);
    exec("DROP TRIGGER refuse_contact;");
    KVRegionMapScene* again = madeAgainAfter(before, "disk full");
    ASSERT_NE(again, nullptr);
    KVMapShipSprite* figure = again->getShipFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(again->getGameData()->getMoney(), 500) << "nor is the pay held";
    EXPECT_EQ(again->getCharacterRank(kFaction)->getRep(), repBefore);
    EXPECT_EQ(figure->getCargoTotal(), gamedb::sumShipCargoCount(*databases().save, figure->getShipId()));

    run = pushedScreen(firstStep);
    ASSERT_NE(run, nullptr);
    tick(0.5f);
    auto* credits = dynamic_cast<sg::SGLabelBMFont*>(
        run->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCreditsTag));
    ASSERT_NE(credits, nullptr);
    EXPECT_STREQ(credits->getString(), formatMoney(500)) << "the HUD shows the save's money";
    ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), "Decisive Action", way));
    tick(0.5f);
    EXPECT_EQ(money(), 1500) << "the step done again pays once";
    EXPECT_EQ(again->getGameData()->getMoney(), 1500);
}

// A step the save refuses as it keeps the whole resolution shows nothing of
// it: the game is made again from the save, the step waits there, its
// screen opened again draws the options and no result nor pay, and the step
// done again from them pays once.
TEST_F(MissionAftermathTest, AResolutionTheSaveRefusesToKeepLeavesTheOptionsDrawn)
{
    clearMissions();
    setTurn(300);
    exec("UPDATE GameData SET money = 500;");
    cargoMission(40, 1000, 900, true);
    KVZoneMissionRun* run = pushedScreen(firstStep);
    ASSERT_NE(run, nullptr);
    KVRegionMapScene* before = map;
    tick(0.5f);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    sgtest::ReleaseRefusal refusal;
    refusal.name = "mission_step";
    refusal.watch(databases().save->getDb()->handle());
    const ::testing::AssertionResult pressed = sgtest::pressCellCaption(run->getTableView(), "Decisive Action", way);
    sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
    ASSERT_TRUE(pressed);
    ASSERT_EQ(refusal.refused, 1) << "the save refused the resolution";
    EXPECT_EQ(money(), 500) << "nothing was paid";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 1)
        << "the step waits";
    KVRegionMapScene* again = madeAgainAfter(before, "not authorized");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getGameData()->getMoney(), 500);

    run = pushedScreen(firstStep);
    ASSERT_NE(run, nullptr);
    tick(0.5f);
    EXPECT_FALSE(showsText(run, "We have been paid")) << "no result of the refused step is drawn";
    ASSERT_NE(run->getTableView(), nullptr) << "the step's options are drawn";
    EXPECT_TRUE(showsText(run, KVZoneMissionRun::kPrompt)) << "the orders are asked for";
    ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), "Decisive Action", way));
    tick(0.5f);
    EXPECT_TRUE(run->isResultShown());
    EXPECT_TRUE(showsText(run, "We have been paid")) << "the step done again shows its result";
    EXPECT_EQ(money(), 1500) << "the step done again pays once";
}

// A step's fight whose row is missing from the data is fought as a blank
// one: the captain's "To Battle!" queues the crew fight tied to the step and
// the screen leaves for the router. A blank ship has no ship type to be
// built from, so that resolution is undone whole and the captain told: the
// game is made again from the save, where the step waits, unresolved, and
// no fight is queued.
TEST_F(MissionAftermathTest, AFightWhoseDataRowIsMissingIsQueuedBlankOrRefusedAloud)
{
    struct Case {
        const char* name;
        int action;
        bool queued;
        int combatType;
        int combatTurn;
        int score;
    };
    const Case cases[] = {
        {"crew fight", 8, true, 2, 1, 19},
        {"ship fight", 7, false, 1, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMissions();
        exec("DELETE FROM GameScore; DELETE FROM GameCombatPending;");
        setTurn(300);
        cargoMission(c.action, 1000, 900, false, 3, 1);
        exec("UPDATE GameMissionStep SET altId = 999999;");
        KVZoneMissionRun* run = pushedScreen(firstStep);
        ASSERT_NE(run, nullptr);
        KVRegionMapScene* before = map;
        tick(0.5f);
        sgtest::PressWay way;
        way.frame = [this] { tick(1.0f / 60.0f); };
        ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), "To Battle!", way));
        if (!c.queued) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameScore;"), 0) << "the resolution is undone whole";
            ASSERT_NE(madeAgainAfter(before, ""), nullptr) << "the captain is told";
            EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " +
                          std::to_string(firstStep) + ";"),
                      c.action)
                << "the step waits";
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "no fight is served";
            run = pushedScreen(firstStep);
            ASSERT_NE(run, nullptr);
            tick(0.5f);
            EXPECT_FALSE(run->isOptionResolved());
            EXPECT_TRUE(inputOn());
            director->popToRootScene();
            tick(0.1f);
            continue;
        }
        backToTheMap();
        EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"),
                  c.action);
        EXPECT_EQ(director->getSceneStackCount(), 1u) << "the screen leaves for the fight";
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1);
        const std::vector<int> pending = {
            sql("SELECT combatType FROM GameCombatPending;"),   sql("SELECT missionStepId FROM GameCombatPending;"),
            sql("SELECT combatFactionId FROM GameCombatPending;"), sql("SELECT combatTurn FROM GameCombatPending;"),
            sql("SELECT aiType FROM GameCombatPending;"),        sql("SELECT winBlockId FROM GameCombatPending;")};
        EXPECT_EQ(pending, (std::vector<int>{c.combatType, firstStep, 0, c.combatTurn, 0, 0}));
        EXPECT_EQ(sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = " +
                      std::to_string(c.score) + ";"),
                  1);
    }
}

// The working state is drawn in a fixed order on every resolution:
// influence, standing for, standing against (none in a friendly locale),
// then the turns; the outcome's own draws come after.
TEST_F(MissionAftermathTest, TheResolutionDrawsItsStateInOrder)
{
    for (bool friendly : {false, true}) {
        SCOPED_TRACE(friendly ? "friendly locale" : "elsewhere");
        clearMissions();
        setTurn(300);
        cargoMission(40, 1000, 900, false, 3, 1);
        KVZoneMissionRun* run = pushedScreen(firstStep);
        ASSERT_NE(run, nullptr);
        run->setFriendlyLocale(friendly);
        constexpr uint32_t kSeed = 4242;
        setRandomState(kSeed);
        std::vector<int> draws;
        for (int i = 0; i < 4; ++i) {
            draws.push_back(nextRandomValue());
        }
        setRandomState(kSeed);
        // A story fight that ends the resolution at once: nothing after the
        // entry changes the drawn state.
        run->resolveOption(1103);
        EXPECT_EQ(run->getInfluenceChange(), draws[0] % 3 + 3);
        EXPECT_EQ(run->getRepChangeFor(), draws[1] % 3 + 2);
        if (friendly) {
            EXPECT_EQ(run->getRepChangeAgainst(), 0);
            EXPECT_EQ(run->getStepTurns(), draws[2] % 5 + 5);
        } else {
            EXPECT_EQ(run->getRepChangeAgainst(), -((draws[2] % 3 + 1) + 3));
            EXPECT_EQ(run->getStepTurns(), draws[3] % 5 + 5);
        }
        backToTheMap();
    }
}

// The last step's win block plays in the block player after the step; when
// the captain returns, the result panel shows a completed mission, gone
// from the save for good.
TEST_F(MissionAftermathTest, AWinBlockPlaysAndTheMissionIsCompleteOnReturn)
{
    KVBlockPlayer::registerOpener();
    setTurn(300);
    cargoMission(40, 1000, 900, false, 3, 1);
    exec("UPDATE GameMissionStep SET winBlockId = 7860 WHERE _id = " + std::to_string(firstStep) + ";");
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    clickNode(stepButton(hub, firstStep));
    auto* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    touchRow(run, 0);
    EXPECT_TRUE(run->isMissionComplete());
    // The story comes in at once, without a fade from the step's screen.
    for (int i = 0; i < 3; ++i) {
        tick(0.01f);
    }
    EXPECT_EQ(dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()), nullptr);
    EXPECT_NE(dynamic_cast<KVBlockPlayer*>(topScreen()), nullptr);
    ASSERT_NE(waitFor<KVBlockPlayer>(), nullptr) << "the win block plays after the step";
    ASSERT_EQ(playStoryThrough(), run) << "the player gives the step's screen back";
    for (int i = 0; i < 20 && !run->isResultShown(); ++i) {
        tick(0.1f);
    }
    ASSERT_TRUE(run->isResultShown()) << "the result panel shows on return";
    EXPECT_TRUE(hasLine(run, "We have completed our mission!"));
    dropUncommitted();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 0);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 8;"), 1);
    KVBlockPlayerOpener::setMaker(nullptr);
}

// A mission whose last step is done while a segment of it is still written
// has nothing left to play: once the step's win block has had its turn, the
// mission is gone from the save, whether the block played or no longer
// qualified when its turn came (the result panel then shows at once). A
// block the resolution tested plays as it stands; one kept due untested
// (as a save of an older version keeps it) is tested as its turn comes.
TEST_F(MissionAftermathTest, AMissionWithoutStepsLeftGoesAfterTheWinBlocksTurn)
{
    KVBlockPlayer::registerOpener();
    constexpr int kFlag = 4321;
    exec("UPDATE data.Block2 SET preState1 = " + std::to_string(kFlag) + " WHERE _id = 7860;");
    for (bool plays : {true, false}) {
        SCOPED_TRACE(plays ? "the block plays" : "the block no longer qualifies");
        clearMissions();
        setTurn(300);
        exec("DELETE FROM GameState WHERE stateType = " + std::to_string(kFlag) + ";");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(kFlag) + ", 1);");
        cargoMission(40, 1000, 900, false, 3, 1);
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle, segmentDesc) "
             "VALUES (" + std::to_string(mission) + ", 0, 0, 3, 'Cargo', 'an empty leg');");
        exec("UPDATE GameMissionStep SET winBlockId = 7860 WHERE _id = " + std::to_string(firstStep) + ";");
        KVZone* hub = landAndOpenHub();
        ASSERT_NE(hub, nullptr);
        tick(1.0f);
        clickNode(stepButton(hub, firstStep));
        auto* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        touchRow(run, 0);
        ASSERT_FALSE(run->isResultShown()) << "the win block was due";
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + std::to_string(mission) + ";"), 0);
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 1)
            << "a segment of the mission is still written";
        if (plays) {
            ASSERT_NE(waitFor<KVBlockPlayer>(), nullptr);
            ASSERT_EQ(playStoryThrough(), run);
            for (int i = 0; i < 20 && !run->isResultShown(); ++i) {
                tick(0.1f);
            }
        } else {
            // The flag the block asks for goes before the turn of a block
            // kept untested.
            exec("DELETE FROM GameState WHERE stateType = " + std::to_string(kFlag) + ";");
            exec("UPDATE GameBlockDue SET queued = 0 WHERE blockId = 7860;");
            EXPECT_EQ(waitFor<KVBlockPlayer>(8), nullptr) << "no story plays";
            EXPECT_EQ(topScreen(), run);
        }
        EXPECT_TRUE(run->isResultShown());
        dropUncommitted();
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 0)
            << "the mission went with the commit";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMissionSegment WHERE missionId = " + std::to_string(mission) + ";"), 0);
        director->popToRootScene();
        tick(0.2f);
    }
    KVBlockPlayerOpener::setMaker(nullptr);
}

// A step's win block, or the loss block of a step that failed, whose own
// step the save refuses is not lost with it: the step stays carried out,
// and the game made again from the save plays the block on the map, with
// the step's contact's standing, once. So does the career loaded again
// after the program ended as the step was carried out, before the block's
// turn came. The mission, with no step left, goes with the block.
TEST_F(MissionAftermathTest, AResultBlockNotYetPlayedPlaysOnceOnTheMapMadeAgain)
{
    KVBlockPlayer::registerOpener();
    // A word from the derelict, and 5 standing.
    constexpr int kWordBlock = 22;
    const auto rep = [this] { return sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"); };
    const auto due = [this] { return sql("SELECT COUNT(*) FROM GameBlockDue;"); };
    const auto pageStory = [this] { pageThroughDialogue(); };
    // The delivery a captain makes; the trail search a crew without the
    // skill fails, many turns on at a high hostility.
    const struct {
        const char* name;
        int action;
        int turn;
        const char* blockColumn;
    } steps[] = {{"the win block", 40, 300, "winBlockId"}, {"the loss block", 726, 200000, "lossBlockId"}};
    for (const auto& step : steps) {
        for (const bool loaded : {false, true}) {
            SCOPED_TRACE(std::string(step.name) + (loaded ? ", the career loaded again" : ", the block's step refused"));
            clearMissions();
            exec("DELETE FROM GameBlockDue;");
            setTurn(step.turn);
            exec(std::string("UPDATE GameConfig SET hostileIndex = ") + (step.action == 726 ? "50.0;" : "1.0;"));
            cargoMission(step.action, 1000, 900000, false, 3, 1);
            exec(std::string("UPDATE GameMissionStep SET ") + step.blockColumn + " = " + std::to_string(kWordBlock) +
                 " WHERE _id = " + std::to_string(firstStep) + ";");
            KVZone* hub = landAndOpenHub();
            ASSERT_NE(hub, nullptr);
            tick(1.0f);
            clickNode(stepButton(hub, firstStep));
            auto* run = waitFor<KVZoneMissionRun>();
            ASSERT_NE(run, nullptr);
            KVRegionMapScene* before = map;
            sgtest::ReleaseRefusal refusal;
            refusal.name = "story_block";
            if (!loaded) {
                refusal.watch(databases().save->getDb()->handle());
            }
            touchRow(run, 0);
            ASSERT_EQ(run->isStepFailed(), step.action == 726);
            const int carriedOut = rep();
            ASSERT_EQ(due(), 1) << "the step's block is due";
            ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 0)
                << "the step is carried out";
            if (loaded) {
                // The program ends as the step is carried out: what it
                // committed is loaded again.
                map->commitSaveTransaction();
                director->popToRootScene();
                tick(0.2f);
                scene->removeAllChildrenWithCleanup(true);
                map = nullptr;
                dropUncommitted();
                ASSERT_NE(openOwnMap(), nullptr);
            } else {
                for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
                    tick(0.1f);
                }
                sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
                ASSERT_EQ(refusal.refused, 1) << "the save refused the block";
                EXPECT_EQ(rep(), carriedOut) << "nothing of the block holds";
                ASSERT_NE(madeAgainAfter(before, "not authorized"), nullptr);
            }
            ASSERT_NE(waitFor<KVBlockPlayer>(60), nullptr) << "the map plays the block";
            pageStory();
            for (int i = 0; i < 30 && director->getSceneStackCount() > 1; ++i) {
                tick(0.1f);
            }
            EXPECT_EQ(rep(), carriedOut + 5) << "the block played once";
            EXPECT_EQ(due(), 0);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"), 0)
                << "the mission went with its last block";
            tick(2.0f);
            EXPECT_EQ(waitFor<KVBlockPlayer>(10), nullptr) << "and plays no more";
            EXPECT_EQ(rep(), carriedOut + 5);
            director->popToRootScene();
            tick(0.2f);
            scene->removeAllChildrenWithCleanup(true);
            map = nullptr;
        }
    }
    KVBlockPlayerOpener::setMaker(nullptr);
}

// A step's result panel, left for after its win block, is kept in the save
// from the step that resolved the step until the step that shows it: the
// game made again before then (the block's step refused, the career loaded
// again after the step, the panel's own step refused) shows the step's
// screen over the map with the lines the resolution told and its Continue
// and Plot Course, once, after the block if it had not played; the pay and
// the block's standing stand once.
TEST_F(MissionAftermathTest, AResultPanelNotYetShownIsShownOnceOnTheStepsScreenMadeAgain)
{
    KVBlockPlayer::registerOpener();
    constexpr int kWordBlock = 22;
    const auto kept = [this] { return sql("SELECT COUNT(*) FROM GameMissionResult;"); };
    struct Way {
        const char* name;
        const char* refused;  // null: the career loaded again after the step
        bool blockFirst;      // the game made again plays the block before the panel
    };
    const Way ways[] = {
        {"the block's step refused", "story_block", true},
        {"the career loaded again after the step", nullptr, true},
        {"the panel's step refused", "mission_result", false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        clearMissions();
        exec("DELETE FROM GameBlockDue; DELETE FROM GameMissionResult; DELETE FROM GameMissionResultLine;");
        setTurn(300);
        // A next step to plot a course to.
        cargoMission(40, 1000);
        exec("UPDATE GameMissionStep SET winBlockId = " + std::to_string(kWordBlock) + " WHERE _id = " +
             std::to_string(firstStep) + ";");
        KVZone* hub = landAndOpenHub();
        ASSERT_NE(hub, nullptr);
        tick(1.0f);
        clickNode(stepButton(hub, firstStep));
        auto* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        KVRegionMapScene* before = map;
        sgtest::ReleaseRefusal refusal;
        if (way.refused != nullptr) {
            refusal.name = way.refused;
            refusal.watch(databases().save->getDb()->handle());
        }
        touchRow(run, 0);
        const std::vector<std::string> told = toldLines(run);
        ASSERT_FALSE(told.empty());
        const int paid = money();
        const int carriedOut = rep();
        EXPECT_EQ(kept(), 1) << "the panel is kept with the step";
        if (way.refused == nullptr) {
            map->commitSaveTransaction();
            endAndLoadAgain();
            ASSERT_NE(map, nullptr);
        } else {
            if (!way.blockFirst) {
                ASSERT_NE(waitFor<KVBlockPlayer>(), nullptr) << "the block plays on the step's own screen";
                pageThroughDialogue();
            }
            for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
                tick(0.1f);
            }
            sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
            ASSERT_EQ(refusal.refused, 1) << "the save refused the " << way.refused << " step";
            ASSERT_NE(madeAgainAfter(before, "not authorized"), nullptr);
        }
        if (way.blockFirst) {
            ASSERT_NE(waitFor<KVBlockPlayer>(60), nullptr) << "the step's block plays first";
            pageThroughDialogue();
        }
        KVZoneMissionRun* again = panelShownAgain(told, 2u);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(money(), paid) << "paid once";
        EXPECT_EQ(rep(), carriedOut + 5) << "the block played once";
        EXPECT_EQ(kept(), 0) << "the step that shows the panel lets it go";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0);
        continueToTheMap(again);
        // Nor once the career is loaded again.
        endAndLoadAgain();
        ASSERT_NE(map, nullptr);
        tick(1.0f);
        EXPECT_EQ(waitFor<KVZoneMissionRun>(20), nullptr) << "the loaded career shows the panel no more";
        EXPECT_EQ(money(), paid);
        EXPECT_EQ(rep(), carriedOut + 5);
        leaveTheGame();
    }
    KVBlockPlayerOpener::setMaker(nullptr);
}

// Where the play of a step whose win block runs a group of two blocks
// stops: the Nth release of a step the save refuses, or the program ending
// (the career loaded again) once the first of the two has played.
struct ChainStop {
    const char* step;  // null: the program ends between the blocks
    int occurrence;
};

std::string chainStopName(const ::testing::TestParamInfo<ChainStop>& info)
{
    return info.param.step == nullptr ? std::string("loaded_between_the_blocks")
                                      : std::string(info.param.step) + std::to_string(info.param.occurrence);
}

class StoryChainMadeAgainTest : public MissionAftermathTest, public ::testing::WithParamInterface<ChainStop> {};

// The group's step keeps both blocks it queues due in the save, and each
// block's own step lets its row go: wherever the play stops, the game made
// again from the save plays what is left of the chain once on the map, then
// the step's panel, and no block, gold or standing stands twice or goes
// missing.
TEST_P(StoryChainMadeAgainTest, TheRestOfTheChainPlaysOnceAndThenThePanel)
{
    const ChainStop& stop = GetParam();
    KVBlockPlayer::registerOpener();
    constexpr int kGroupBlock = 9951;
    wordBlock(kGroupBlock, "BlockGroupEvent", kGroupBlock, 0);
    wordBlock(9952, "Event", 0, 100);
    wordBlock(9953, "Event", 0, 1000);
    everyMemberGroup(kGroupBlock, 9952, 9953);
    setTurn(300);
    cargoMission(40, 1000, 900, false, 3, 1);
    exec("UPDATE GameMissionStep SET winBlockId = " + std::to_string(kGroupBlock) + " WHERE _id = " +
         std::to_string(firstStep) + ";");
    auto* run = openFirstStep();
    ASSERT_NE(run, nullptr);
    KVRegionMapScene* before = map;
    sgtest::ReleaseRefusal refusal;
    if (stop.step != nullptr) {
        refusal.name = stop.step;
        refusal.occurrence = stop.occurrence;
        refusal.watch(databases().save->getDb()->handle());
    }
    touchRow(run, 0);
    const std::vector<std::string> told = toldLines(run);
    const int paid = money();
    const int carriedOut = rep();
    if (stop.step == nullptr) {
        // The first block plays; the program ends before the second.
        for (int i = 0; i < 200 && money() == paid; ++i) {
            tick(0.02f);
        }
        ASSERT_EQ(money(), paid + 100) << "the first block played alone";
        map->commitSaveTransaction();
        endAndLoadAgain();
        ASSERT_NE(map, nullptr);
    } else {
        for (int i = 0; i < 60 && refusal.refused == 0; ++i) {
            tick(0.1f);
        }
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        ASSERT_EQ(refusal.refused, 1) << "the play met the " << stop.step << " step";
        ASSERT_NE(madeAgainAfter(before, "not authorized"), nullptr);
    }
    // Whatever of the chain is left plays, each block in a player of its
    // own or in the step's screen made again, then the panel.
    KVZoneMissionRun* again = nullptr;
    for (int i = 0; i < 200 && again == nullptr; ++i) {
        tick(0.1f);
        auto* shown = dynamic_cast<KVZoneMissionRun*>(topScreen());
        again = shown != nullptr && resultButtons(shown) != nullptr ? shown : nullptr;
    }
    EXPECT_EQ(money(), paid + 1100) << "each block's gold once";
    EXPECT_EQ(rep(), carriedOut + 15) << "the group's standing and each block's, once";
    expectThePanelOnceAndNothingAgain(again, told, paid + 1100, carriedOut + 15);
    leaveTheGame();
    KVBlockPlayerOpener::setMaker(nullptr);
}

// The steps after the step's resolution, in the order they come: the group
// (its two blocks kept due inside it), the first block, the second, and the
// panel's.
INSTANTIATE_TEST_SUITE_P(EveryStepAfterTheResolution, StoryChainMadeAgainTest,
                         ::testing::Values(ChainStop{"story_block", 1}, ChainStop{"block_queued", 1},
                                           ChainStop{"block_queued", 2}, ChainStop{"story_block", 2},
                                           ChainStop{"story_block", 3}, ChainStop{"mission_result", 1},
                                           ChainStop{nullptr, 0}),
                         chainStopName);

// Where the play of a step whose win block offers a choice of two, opens
// the starport uprising or opens the Rado court, stops: the Nth release of a
// step the save refuses, or the program ending (the career loaded again)
// with the choice, the cinema or the court open.
enum class Screen { kChoice, kUprising, kCourtPick, kCourtLeft };
struct ScreenStop {
    Screen screen;     // the court's is left by a pick, or by its Back
    const char* step;  // null: the program ends with the screen open
    int occurrence;
};

std::string screenStopName(const ::testing::TestParamInfo<ScreenStop>& info)
{
    const ScreenStop& stop = info.param;
    const char* names[] = {"choice_", "uprising_", "court_pick_", "court_left_"};
    return std::string(names[static_cast<int>(stop.screen)]) +
           (stop.step == nullptr ? std::string("loaded_with_it_open")
                                 : std::string(stop.step) + std::to_string(stop.occurrence));
}

class StoryScreenMadeAgainTest : public MissionAftermathTest, public ::testing::WithParamInterface<ScreenStop> {
protected:
    // The screen over the block player played as a player does, pressing
    // its controls where they are drawn: the choice's option, the uprising's
    // Skip all, the court's prince (or its Back). True when one was on top.
    bool playTheScreen(sg::SGNode* top, Screen screen)
    {
        if (auto* box = dynamic_cast<KVESelectBlockBox*>(top)) {
            tick(0.3f);
            EXPECT_TRUE(sgtest::pressCaption(box, kPick));
            ++picks;
        } else if (auto* cinema = dynamic_cast<KVUprisingCinema*>(top)) {
            tick(0.5f);
            EXPECT_TRUE(sgtest::pressIcon(cinema, "btn_text_skipall_normal.png"));
            ++cinemas;
        } else if (auto* court = dynamic_cast<KVCinemaCourtBase*>(top)) {
            tick(0.5f);
            if (screen == Screen::kCourtLeft) {
                EXPECT_TRUE(sgtest::pressIcon(court, "btn_main_back_normal.png"));
            } else {
                EXPECT_TRUE(pressThePrince(court));
            }
            ++courts;
        } else {
            return false;
        }
        return true;
    }
    static ::testing::AssertionResult pressThePrince(KVCinemaCourtBase* court)
    {
        sg::SGArray* children = court->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* menu = dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i));
            if (menu != nullptr && menu->getZOrder() == KVCinemaCourtBase::kMemberMenuZ &&
                menu->getChildren()->count() == 1) {
                return sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                                          "the prince");
            }
        }
        return ::testing::AssertionFailure() << "the prince is not at court";
    }
    // The screens played on, and the dialogue paged, as a player does, until
    // the step's panel comes; null when it never does.
    KVZoneMissionRun* playOnToThePanel(int steps, Screen screen)
    {
        for (int i = 0; i < steps; ++i) {
            tick(0.1f);
            sg::SGNode* top = topScreen();
            if (playTheScreen(top, screen)) {
            } else if (auto* player = dynamic_cast<KVBlockPlayer*>(top);
                       player != nullptr && player->getCurrentDialogBox() != nullptr) {
                tick(0.6f);
                clickAt(sg::SGPoint(director->getWinSize().width / 2, director->getWinSize().height / 2));
            } else if (auto* run = dynamic_cast<KVZoneMissionRun*>(top);
                       run != nullptr && resultButtons(run) != nullptr) {
                return run;
            }
        }
        return nullptr;
    }
    static constexpr const char* kPick = "Take the thousand";
    int picks = 0;
    int cinemas = 0;
    int courts = 0;
};

// The group's step keeps the choice it offers in the save, the pick's step
// lets it go, the uprising's step keeps the block the cinema hands over
// due, and the court's step keeps the court open with its members until the
// step of its pick or its Back: wherever the play stops, the game made again
// from the save offers the choice again, plays the follow-up or shows the
// court again, once, then the step's panel, and no gold or standing stands
// twice or goes missing.
TEST_P(StoryScreenMadeAgainTest, TheChoiceTheFollowUpOrTheCourtComesOnceAndThenThePanel)
{
    const ScreenStop& stop = GetParam();
    KVBlockPlayer::registerOpener();
    constexpr int kWinBlock = 9961;
    // Each expected with the standing of the derelict's word (5) it copies.
    int gold = 0;
    int standing = 0;
    if (stop.screen == Screen::kChoice) {
        wordBlock(kWinBlock, "BlockGroupEvent", kWinBlock, 0);
        wordBlock(9962, "Event", 0, 100);
        wordBlock(9963, "Event", 0, 1000);
        dataRow("UPDATE Block2 SET blockName = 'Keep the hundred' WHERE _id = 9962;");
        dataRow(std::string("UPDATE Block2 SET blockName = '") + kPick + "' WHERE _id = 9963;");
        std::string members;
        for (int i = 1; i <= 14; ++i) {
            members += ", block" + std::to_string(i) + " = " + std::to_string(i == 1 ? 9962 : i == 2 ? 9963 : 0);
        }
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM BlockGroup WHERE _id = 3;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(kWinBlock) + ", runMultiple = 1, relaunch = 0" + members +
                ";");
        dataRow("INSERT INTO BlockGroup SELECT * FROM fixture; DROP TABLE fixture;");
        gold = 1000;
        standing = 10;
    } else if (stop.screen != Screen::kUprising) {
        // The Rado court, where only the prince stands; an audience with him
        // pays 1000.
        wordBlock(kWinBlock, "CinemaEvent", 2, 100);
        dataRow("UPDATE Block2 SET postGold = 1000 WHERE _id = 5045;");
        gold = stop.screen == Screen::kCourtPick ? 1100 : 100;
        standing = 5;
    } else {
        wordBlock(kWinBlock, "CinemaEvent", 4000, 100);
        dataRow("UPDATE Block2 SET postGold = 1000 WHERE _id = " + std::to_string(KVUprisingCinema::kFollowUpBlock) +
                ";");
        gold = 1100;
        standing = 5;
    }
    setTurn(300);
    cargoMission(40, 1000, 900, false, 3, 1);
    exec("UPDATE GameMissionStep SET winBlockId = " + std::to_string(kWinBlock) + " WHERE _id = " +
         std::to_string(firstStep) + ";");
    auto* run = openFirstStep();
    ASSERT_NE(run, nullptr);
    KVRegionMapScene* before = map;
    sgtest::ReleaseRefusal refusal;
    if (stop.step != nullptr) {
        refusal.name = stop.step;
        refusal.occurrence = stop.occurrence;
        refusal.watch(databases().save->getDb()->handle());
    }
    touchRow(run, 0);
    const std::vector<std::string> told = toldLines(run);
    const int paid = money();
    const int carriedOut = rep();
    if (stop.step == nullptr) {
        // The screen comes up; the program ends while it is open.
        sg::SGNode* open = nullptr;
        for (int i = 0; i < 100 && open == nullptr; ++i) {
            tick(0.1f);
            sg::SGNode* top = topScreen();
            open = dynamic_cast<KVESelectBlockBox*>(top) != nullptr ||
                           dynamic_cast<KVUprisingCinema*>(top) != nullptr ||
                           dynamic_cast<KVCinemaCourtBase*>(top) != nullptr
                       ? top
                       : nullptr;
        }
        ASSERT_NE(open, nullptr) << "the choice, the cinema or the court opens";
        cinemas += dynamic_cast<KVUprisingCinema*>(open) != nullptr ? 1 : 0;
        courts += dynamic_cast<KVCinemaCourtBase*>(open) != nullptr ? 1 : 0;
        map->commitSaveTransaction();
        endAndLoadAgain();
        ASSERT_NE(map, nullptr);
    } else {
        for (int i = 0; i < 200 && refusal.refused == 0; ++i) {
            tick(0.1f);
            playTheScreen(topScreen(), stop.screen);
        }
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        ASSERT_EQ(refusal.refused, 1) << "the play met the " << stop.step << " step";
        ASSERT_NE(madeAgainAfter(before, "not authorized"), nullptr);
    }
    KVZoneMissionRun* again = playOnToThePanel(300, stop.screen);
    EXPECT_EQ(money(), paid + gold) << "each block's gold once";
    EXPECT_EQ(rep(), carriedOut + standing) << "each block's standing once";
    if (stop.screen == Screen::kChoice) {
        EXPECT_GE(picks, 1) << "the choice was offered";
    } else if (stop.screen == Screen::kUprising) {
        EXPECT_EQ(cinemas, 1) << "the uprising is shown once";
    } else {
        // Shown again, once, when the play stopped with it open: the program
        // ended, or the step of its pick or its leaving was refused.
        const std::string step = stop.step != nullptr ? stop.step : "";
        const bool openWhenMadeAgain =
            stop.step == nullptr || step == "block_queued" || step == "block_chosen" || step == "court_left";
        EXPECT_EQ(courts, openWhenMadeAgain ? 2 : 1) << "the court is shown once, and again once if it was open";
    }
    expectThePanelOnceAndNothingAgain(again, told, paid + gold, carriedOut + standing);
    leaveTheGame();
    KVBlockPlayerOpener::setMaker(nullptr);
}

// The steps after the step's resolution, in the order they come. The
// choice: the group's (the choice kept in it), the pick's keeping of the
// chosen block and the pick's own (letting the choice go), the chosen
// block's, the panel's. The uprising: its block's (the follow-up kept due
// in it), the follow-up's, the panel's. The court picked: its block's (the
// court kept in it), the pick's keeping of the prince's block and the pick's
// own (letting the court go), the prince's block's, the panel's. The court
// left by its Back: its block's, the leaving's, the panel's.
INSTANTIATE_TEST_SUITE_P(
    EveryStepPastTheScreen, StoryScreenMadeAgainTest,
    ::testing::Values(ScreenStop{Screen::kChoice, "story_block", 1}, ScreenStop{Screen::kChoice, "block_queued", 1},
                      ScreenStop{Screen::kChoice, "block_chosen", 1}, ScreenStop{Screen::kChoice, "story_block", 2},
                      ScreenStop{Screen::kChoice, "mission_result", 1}, ScreenStop{Screen::kChoice, nullptr, 0},
                      ScreenStop{Screen::kUprising, "story_block", 1}, ScreenStop{Screen::kUprising, "story_block", 2},
                      ScreenStop{Screen::kUprising, "mission_result", 1}, ScreenStop{Screen::kUprising, nullptr, 0},
                      ScreenStop{Screen::kCourtPick, "story_block", 1},
                      ScreenStop{Screen::kCourtPick, "block_queued", 1},
                      ScreenStop{Screen::kCourtPick, "block_chosen", 1},
                      ScreenStop{Screen::kCourtPick, "story_block", 2},
                      ScreenStop{Screen::kCourtPick, "mission_result", 1},
                      ScreenStop{Screen::kCourtPick, nullptr, 0}, ScreenStop{Screen::kCourtLeft, "story_block", 1},
                      ScreenStop{Screen::kCourtLeft, "court_left", 1},
                      ScreenStop{Screen::kCourtLeft, "mission_result", 1},
                      ScreenStop{Screen::kCourtLeft, nullptr, 0}),
    screenStopName);

// A step's pre-block plays once: the step's screen opened again from the
// hub, in the same game or in the career loaded again, shows its options at
// once.
TEST_F(MissionAftermathTest, AStepsPreBlockPlaysOnce)
{
    KVBlockPlayer::registerOpener();
    constexpr int kWordBlock = 22;
    const auto rep = [this] { return sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"); };
    setTurn(300);
    cargoMission(40, 1000, 900, false, 3, 1);
    exec("UPDATE GameMissionStep SET preBlockId = " + std::to_string(kWordBlock) + " WHERE _id = " +
         std::to_string(firstStep) + ";");
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    tick(1.0f);
    const int before = rep();
    clickNode(stepButton(hub, firstStep));
    ASSERT_NE(waitFor<KVBlockPlayer>(), nullptr) << "the pre-block plays before the options";
    pageThroughDialogue();
    ASSERT_NE(waitFor<KVZoneMissionRun>(30), nullptr) << "the player gives the step's screen back";
    ASSERT_EQ(rep(), before + 5);
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "the career loaded again" : "opened again from the hub");
        if (loaded) {
            map->commitSaveTransaction();
            director->popToRootScene();
            tick(0.2f);
            scene->removeAllChildrenWithCleanup(true);
            map = nullptr;
            dropUncommitted();
            hub = landAndOpenHub();
        } else {
            pressBack();
            hub = waitFor<KVZone>(30);
        }
        ASSERT_NE(hub, nullptr) << "back at the hub";
        tick(1.0f);
        clickNode(stepButton(hub, firstStep));
        auto* run = waitFor<KVZoneMissionRun>(30);
        ASSERT_NE(run, nullptr) << "the step's screen opens";
        tick(1.0f);
        EXPECT_EQ(dynamic_cast<KVZoneMissionRun*>(topScreen()), run) << "no block plays over it";
        EXPECT_EQ(rep(), before + 5) << "the pre-block played once";
        EXPECT_TRUE(run->getOrdersPage()->isVisible()) << "the options are shown";
    }
    KVBlockPlayerOpener::setMaker(nullptr);
}

// A win block that recruits a hand or makes a contact, with no dialogue of its
// own, does so at once where the ship stands: no block player, and the
// result panel shows now.
TEST_F(MissionAftermathTest, ARecruitOrContactBlockJoinsAtOnce)
{
    KVBlockPlayer::registerOpener();
    struct Case {
        const char* what;
        int block;
        const char* count;
    };
    const Case cases[] = {
        {"a volunteer at the airlock", 7812, "SELECT COUNT(*) FROM GameCharacter;"},
        {"the harbourmaster", 5000, "SELECT COUNT(*) FROM GameContact;"},
    };
    // The harbourmaster opens with words of his own where the hub meets him;
    // here his block is taken without them, before the steps open a
    // transaction that the data's own connection could not see into.
    exec("UPDATE data.Block2 SET preDialogId = 0 WHERE _id = 5000;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearMissions();
        setTurn(300);
        cargoMission(40, 1000, 900, false, 3, 1);
        exec("UPDATE GameMissionStep SET winBlockId = " + std::to_string(c.block) + " WHERE _id = " +
             std::to_string(firstStep) + ";");
        KVZoneMissionRun* run = pushedScreen(firstStep);
        ASSERT_NE(run, nullptr);
        const int before = sql(c.count);
        touchRow(run, 0);
        EXPECT_EQ(sql(c.count), before + 1);
        EXPECT_TRUE(run->isResultShown()) << "no story scene comes between";
        EXPECT_EQ(waitFor<KVBlockPlayer>(8), nullptr);
        EXPECT_EQ(topScreen(), run);
        director->popToRootScene();
        tick(0.2f);
    }
    KVBlockPlayerOpener::setMaker(nullptr);
}

// A step against a second contact at enmity with ours: that contact's
// Respected trait (42) halves the influence it loses, as the line says.
TEST_F(MissionAftermathTest, ARespectedSecondContactLosesHalfTheInfluence)
{
    setTurn(300);
    openOwnMap();
    exec("INSERT INTO GameContact (_id, contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
         "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (901, 1, 35, " +
         std::to_string(kRival) + ", 3, 'Oren Kask', 0, 50, " + std::to_string(zone) + ", 5, 1, 0, 0, 0, 0, 0, 0);");
    for (bool respected : {false, true}) {
        SCOPED_TRACE(respected ? "respected" : "not respected");
        clearMissions();
        exec("DELETE FROM GameContactTrait; DELETE FROM GameContactLink; UPDATE GameContact SET influenceScore = 0 "
             "WHERE _id = 901;");
        if (respected) {
            exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (901, 42, 1);");
        }
        exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
             "linkScore) VALUES (" + std::to_string(contact) + ", 901, 1, 1, 200, -1);");
        cargoMission(40, 1000, 900, false, 3, 1);
        exec("UPDATE GameMissionStep SET againstContactId = 901;");
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        setRandomState(4242);
        const int change = nextRandomValue() % 3 + 3;
        setRandomState(4242);
        run->resolveOption(40);
        const int lost = -sql("SELECT influenceScore FROM GameContact WHERE _id = 901;");
        EXPECT_EQ(lost, respected ? change / 2 : change);
        EXPECT_EQ(hasLine(run, "causing her Influence loss to be greatly blunted."), respected);
        EXPECT_TRUE(hasLine(run, "Oren Kask has lost " + std::to_string(lost) + " Influence"));
        run->removeFromParentAndCleanup(true);
    }
}

}  // namespace
