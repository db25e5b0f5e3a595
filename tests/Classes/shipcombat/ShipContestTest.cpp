#include "ShipFightFixture.h"

#include <string>
#include <vector>

#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "support/SGOwnRows.h"

namespace {

struct ContestCase {
    const char* name;
    int kind;
    int range;
    int startRange;
    bool enemyMoves;
    int moveOrder;
    int moverAgile;     // overrides the mover's agility when 0 or more
    int opponentAgile;  // likewise for the opponent
    // The pools the contest must roll: the mover's strong and standard dice
    // (after its engine bonus), then the opponent's.
    int moverStrong;
    int moverStandard;
    int opponentStrong;
    int opponentStandard;
    const char* wonWords;
    const char* lostWords;
};

// Two ships of known skills, engines and effects; the difficulty weighs the
// enemy by 1.5.
class ShipContestTest : public ShipFightTest {
protected:
    static KVEJobModel* skills(int pilot, int navigation, int electronics, int tactics, int command)
    {
        KVEJobModel* model = KVEJobModel::create();
        model->setSkPilot(pilot);
        model->setSkNavigation(navigation);
        model->setSkElectronics(electronics);
        model->setSkTactics(tactics);
        model->setSkCommand(command);
        return model;
    }

    static void equip(KVMapShipSprite* ship, KVEJobModel* crew, KVEJobModel* jobs, int pilot, int navigation,
                      int electronics, int speed, int agile, int boarding, int move, int escape)
    {
        ship->setBonusJobSkills(crew);
        ship->setCrewJobSkills(jobs);
        KVEShipComponentModel* summary = KVEShipComponentModel::create();
        summary->setSkPilot(pilot);
        summary->setSkNavigation(navigation);
        summary->setSkElectronics(electronics);
        ship->setShipSummary(summary);
        KVEShipEngineModel* engine = KVEShipEngineModel::create();
        engine->setShipSpeed(speed);
        engine->setShipAgile(agile);
        ship->setEngine(engine);
        KVEShipEffectModel* effects = KVEShipEffectModel::create();
        effects->setBoardingBonus(boarding);
        effects->setMoveBonus(move);
        effects->setEscapeBonus(escape);
        ship->setShipEffect(effects);
    }

    KVCombatShip* openContest()
    {
        KVCombatShip* combat = open(0, 3, -3, 5);
        if (combat == nullptr) {
            return nullptr;
        }
        gameData->setCombatScale(1.5);
        arm(combat);
        return combat;
    }

    static void arm(KVCombatShip* combat)
    {
        // Player: pilot 5+3 is not short of 6, so 5+6 = 11; navigation 1+3
        // falls short of 6, so 4; electronics 2+2 = 4; tactics 6, command 9.
        equip(combat->getPlayerShipSprite(), skills(5, 1, 2, 3, 6), skills(3, 3, 1, 3, 3), 6, 6, 2, 6, 9, 4, 2, 3);
        // Enemy, without crew skills: pilot 10 (short of 12), navigation 5,
        // electronics 3, tactics 6, command 9.
        equip(combat->getEnemyShipSprite(), nullptr, skills(10, 8, 4, 6, 9), 12, 5, 3, 3, 9, 7, 1, 2);
    }
};

TEST_F(ShipContestTest, EachContestRollsItsPoolsInOrderAndLogsItsLine)
{
    const std::vector<ContestCase> cases = {
        // Boarding at range 2: no engine bonus, the boarder's move bonus
        // left out, the defender's boarding bonus 7 halved to 3.
        {"boarding close", 2, 2, 2, false, 0, -1, -1, 11 + 9 + 4, 3 + 2, 10 + 9 + 3, 3 + 2, "", ""},
        // At range 4 speed 6 against 3 gives 14 %, and the move bonus counts.
        {"boarding far", 2, 4, 4, false, 0, -1, -1, 18, 5, 5 + 3 + 3, 5, "", ""},
        // Withdrawing at range 4: escape bonus, both sides roll
        // electronics + command.
        {"retreat", 1, 4, 4, false, 1, -1, -1, 17, 14, 5 + 3 + 1, 3 + 9, "retreated from the",
         "failed to retreat from the"},
        // From range 5 it is an escape; the opponent adds its escape bonus.
        {"escape", 1, 5, 5, false, 1, -1, -1, 17, 14, 5 + 3 + 1 + 2, 3 + 9, "escaped the", "failed to escape the"},
        {"retreat to 5 from 4", 1, 5, 4, false, 1, -1, -1, 17, 14, 5 + 3 + 1 + 2, 3 + 9, "retreated from the",
         "failed to retreat from the"},
        // Closing at range 1 adds the mover's boarding bonus.
        {"close at 1", 1, 1, 1, false, -1, -1, -1, 11 + 9 + 6, 6 + 4, 10 + 9 + 1, 6 + 3, "closed range on the",
         "failed to close range on the"},
        {"close at 3", 1, 3, 3, false, -1, -1, -1, 11 + 9 + 2, 6 + 4, 10 + 9 + 1, 6 + 3, "closed range on the",
         "failed to close range on the"},
        // The enemy moving: its own score is the one the difficulty weighs.
        {"enemy closes", 1, 2, 2, true, -1, -1, -1, 10 + 9 + 1, 6 + 3, 11 + 9 + 2, 6 + 4, "closed range on the",
         "failed to close range on the"},
        // An opponent engine of 0 against a running one: the top band (35 %).
        {"opponent engine 0", 1, 2, 2, false, -1, 9, 0, 29, 13, 10 + 0 + 1, 6 + 3, "closed range on the",
         "failed to close range on the"},
        // Both engines at 0: no bonus.
        {"both engines 0", 1, 2, 2, false, -1, 0, 0, 11 + 0 + 2, 6 + 4, 10 + 0 + 1, 6 + 3, "closed range on the",
         "failed to close range on the"},
    };
    KVCombatShip* combat = openContest();
    ASSERT_NE(combat, nullptr);
    for (const ContestCase& c : cases) {
        SCOPED_TRACE(c.name);
        arm(combat);
        combat->getPlayerShipSprite()->combatTurn().orders.moveOrder = 0;
        combat->getEnemyShipSprite()->combatTurn().orders.moveOrder = 0;
        KVMapShipSprite* mover = c.enemyMoves ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        KVMapShipSprite* opponent = c.enemyMoves ? combat->getPlayerShipSprite() : combat->getEnemyShipSprite();
        if (c.moverAgile >= 0) {
            mover->getEngine()->setShipAgile(c.moverAgile);
        }
        if (c.opponentAgile >= 0) {
            opponent->getEngine()->setShipAgile(c.opponentAgile);
        }
        mover->combatTurn().orders.moveOrder = c.moveOrder;
        combat->pendingCombat()->setCombatRange(c.range);
        combat->setMovementContestValue(c.startRange);

        for (unsigned seed : {3u, 17u, 4242u}) {
            setRandomState(seed);
            int moverScore = countStrongDiceSuccesses(c.moverStrong);
            moverScore += countStandardDiceSuccesses(c.moverStandard);
            int opponentScore = countStrongDiceSuccesses(c.opponentStrong);
            opponentScore += countStandardDiceSuccesses(c.opponentStandard);
            const uint32_t after = getRandomState();
            (c.enemyMoves ? moverScore : opponentScore) =
                static_cast<int>((c.enemyMoves ? moverScore : opponentScore) * 1.5);
            const bool won = moverScore >= opponentScore;
            const std::string score = " (" + std::to_string(moverScore) + " vs " + std::to_string(opponentScore) + ")";
            const std::string moverName = mover->getGameShip()->getDisplayName();
            const std::string opponentName = opponent->getGameShip()->getDisplayName();
            std::string line;
            if (c.kind == 2) {
                line = " => " + moverName + "'s assault squad " + (won ? "successfully boarded" : "failed to board") +
                       " the " + opponentName + score;
            } else {
                line = " >> " + moverName + " " + (won ? c.wonWords : c.lostWords) + " " + opponentName + score;
            }

            setRandomState(seed);
            EXPECT_EQ(combat->rollShipContest(mover, opponent, c.kind), won) << "seed " << seed;
            EXPECT_EQ(getRandomState(), after) << "the four pools and nothing else are rolled";
            ASSERT_FALSE(host->combatLog.empty());
            EXPECT_EQ(host->combatLog.back(), line);
        }
    }
}

TEST_F(ShipContestTest, ATieGoesToTheMoverAndAnUnknownKindRollsNothing)
{
    KVCombatShip* combat = openContest();
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    // Nothing on either side: no dice, 0 against 0.
    for (KVMapShipSprite* ship : {player, enemy}) {
        equip(ship, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    player->combatTurn().orders.moveOrder = -1;
    EXPECT_TRUE(combat->rollShipContest(player, enemy, 1));
    EXPECT_TRUE(combat->rollShipContest(player, enemy, 2));
    ASSERT_GE(host->combatLog.size(), 2u);
    EXPECT_EQ(host->combatLog.back(), " => Kestrel's assault squad successfully boarded the Raider (0 vs 0)");

    const size_t lines = host->combatLog.size();
    const uint32_t state = getRandomState();
    for (int kind : {0, 3, -1}) {
        EXPECT_FALSE(combat->rollShipContest(player, enemy, kind)) << kind;
    }
    EXPECT_EQ(host->combatLog.size(), lines);
    EXPECT_EQ(getRandomState(), state);
}

}  // namespace

namespace {

// The turn's movement fights each contest at the range it has reached: the
// player closes from 4 and the enemy's withdrawal is then rolled at 3, where
// the player's agility keeps it; at 4 neither side would have a die to roll
// and the tie would carry the enemy back out. The log ends with the range
// the ships closed to.
TEST_F(ShipContestTest, TheEnemysAnswerIsRolledAtTheRangeTheClosingReached)
{
    KVCombatShip* combat = openContest();
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    equip(player, nullptr, nullptr, 0, 0, 0, 0, 20, 0, 0, 0);
    equip(enemy, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
    player->combatTurn().orders.moveOrder = -1;
    enemy->combatTurn().orders.moveOrder = 1;
    combat->pendingCombat()->setCombatRange(4);
    const size_t lines = host->combatLog.size();
    setRandomState(4242);
    CombatShipStep movement;
    movement.type = RESOLVE_MOVEMENT;
    sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(movement); });
    ASSERT_GE(host->combatLog.size(), lines + 3);
    EXPECT_EQ(host->combatLog[lines], " >> Kestrel closed range on the Raider (0 vs 0)");
    EXPECT_EQ(host->combatLog[lines + 1].rfind(" >> Raider failed to retreat from the Kestrel (0 vs ", 0), 0u)
        << host->combatLog[lines + 1];
    EXPECT_EQ(host->combatLog[lines + 2], "* Ships closed to range 3");
    EXPECT_EQ(combat->pendingCombat()->getCombatRange(), 3);
    EXPECT_EQ(pendingColumn("combatRange"), 3);
}

}  // namespace
