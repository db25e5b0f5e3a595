#include "ShipFightFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/SGRandom.h"
#include "support/SGSaveSnapshot.h"

namespace {

// A fight started twice from the same save rows and the same seeds, played
// with the same orders at two frame rates: what the fight shows for effect
// (stars, shots, sparks, shakes) runs once a frame, and must not move the
// rules' draws.
class ShipReplayTest : public ShipFightTest {
protected:
    struct Played {
        std::vector<std::string> log;
        std::string rows;
        int endNotice = 0;
        int turns = 0;
    };

    // The fight from the saved rows with fixed seeds for every generator,
    // each turn ordering every weapon, at frames of the given length.
    Played play(sgtest::SaveSnapshot& saved, int frameMicroseconds)
    {
        saved.restore();
        host->combatLog.clear();
        if (figure != nullptr) {
            figure->release();
            figure = nullptr;
        }
        if (gameData != nullptr) {
            gameData->release();
            gameData = nullptr;
        }
        sg::sgSrand(5);
        std::srand(5);
        setFrameMicroseconds(frameMicroseconds);
        Played played;
        KVCombatShip* combat = open(0, 3, -3, 23);
        if (combat == nullptr) {
            return played;
        }
        played.turns = fight(combat, 5, true);
        played.endNotice = combat->getEndNotice();
        played.log = host->combatLog;
        played.rows = saved.dump();
        director->popToRootScene();
        frame();
        frame();
        setFrameMicroseconds(16667);
        return played;
    }
};

TEST_F(ShipReplayTest, AFightReplaysTheSameAtAnyFrameRate)
{
    // Both ships armed and able: several turns of fire both ways.
    sql("UPDATE GameShip SET hull = 60 WHERE _id IN (" + std::to_string(playerShipId) + ", " +
        std::to_string(enemyShipId) + ");");
    host->fastShipCombat = false;
    sgtest::SaveSnapshot saved(*db->getDb());
    ASSERT_FALSE(saved.empty());

    const Played smooth = play(saved, 16667);
    const Played choppy = play(saved, 50000);
    ASSERT_GE(smooth.turns, 2) << "a fight of more than one turn";
    ASSERT_GT(smooth.log.size(), 4u) << "shots were fired and logged";
    EXPECT_EQ(smooth.turns, choppy.turns);
    EXPECT_EQ(smooth.endNotice, choppy.endNotice);
    EXPECT_EQ(smooth.log, choppy.log);
    EXPECT_EQ(smooth.rows, choppy.rows);
}

}  // namespace
