#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CrewCombatFixture.h"
#include "base/SGRandom.h"
#include "support/SGSaveSnapshot.h"

namespace {

// A crew fight started twice from the same rows and seeds, its foes acting
// first, at two frame rates: the blood drawn with the figures' animation
// events must not move the rules' draws, and the sparks, blasts and idle
// phases the steps draw come out the same.
class CrewReplayTest : public CrewCombatTest {
protected:
    struct Played {
        std::vector<std::string> log;
        std::string rows;
    };

    Played play(sgtest::SaveSnapshot& saved, int frameMicroseconds)
    {
        saved.restore();
        host->combatRecords1.clear();
        host->combatRecords2.clear();
        if (figure != nullptr) {
            figure->release();
            figure = nullptr;
        }
        if (gameData != nullptr) {
            gameData->release();
            gameData = nullptr;
        }
        loadShip();
        setRandomState(77);
        sg::sgSrand(3);
        std::srand(3);
        setFrameMicroseconds(frameMicroseconds);
        Played played;
        KVCombatCrew* combat = make(fightId);
        if (combat == nullptr) {
            return played;
        }
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(combat);
        director->pushScene(own);
        // The foes act until the first of the crew has the turn.
        for (int i = 0; i < 120; ++i) {
            tick(0.25f);
            KVCombatCharacterSprite* active = combat->getActiveFigure();
            if (combat->getPaused() == 0 && combat->getStepQueue().empty() && combat->getUrgentStepQueue().empty() &&
                active != nullptr && active->getCharacterModel()->getCharacterPlayerId() == -1) {
                break;
            }
        }
        played.log = host->combatRecords1;
        played.rows = saved.dump();
        director->popToRootScene();
        frame();
        frame();
        setFrameMicroseconds(16667);
        return played;
    }
};

TEST_F(CrewReplayTest, TheFoesTurnsReplayTheSameAtAnyFrameRate)
{
    foesPass = false;
    fightId = addPending();
    const char* crew[] = {"Captain Vale", "Ada Kell", "Borin Tash", "Cyra Moon"};
    const char* foes[] = {"Rask", "Ott", "Pell", "Quade"};
    for (int i = 0; i < 4; ++i) {
        // The foes are the quicker: they act first.
        crewIds.push_back(addMember(playerShipId, i == 0 ? 1 : 3, crew[i], 10 + i, 4));
        enemyIds.push_back(addMember(enemyShipId, i == 0 ? 1 : 3, foes[i], 10 + i, 30));
    }
    for (int i = 0; i < 4; ++i) {
        addCombatant(fightId, crewIds[i], -1, i);
        addCombatant(fightId, enemyIds[i], 1, i);
    }
    host->fastCrewCombat = false;
    sgtest::SaveSnapshot saved(*db->getDb());

    const Played smooth = play(saved, 16667);
    const Played choppy = play(saved, 50000);
    ASSERT_FALSE(smooth.log.empty()) << "the foes acted and the log shows it";
    EXPECT_EQ(smooth.log, choppy.log);
    EXPECT_EQ(smooth.rows, choppy.rows);
}

}  // namespace
