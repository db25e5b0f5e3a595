// The captain hurt on the way, as a travel hazard hurts the crew: the map's
// HUD shows the hit points the save holds at once, and the program's end
// (its window closed, SIGTERM) keeps what the HUD showed.

#include <gtest/gtest.h>

#include <string>

#include "Classes/playthrough/HudAgreesWithSave.h"
#include "Classes/playthrough/RunningGameFixture.h"
#include "db/KVEBaseDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "state/KVMapAction.h"
#include "support/SGScreenHarness.h"

namespace crewhealthhud {

using playthrough::RunningGameTest;

class CrewHealthOnTheHudTest : public RunningGameTest {
protected:
    static constexpr const char* kCaptainHealth =
        "SELECT c.health FROM Character c JOIN GameCharacter g ON g.gameCharacterId = c._id WHERE g.crewTypeId = 1;";

    // The captain's hit points as the map's HUD shows them.
    std::string shownHealth() { return hudsave::text(map->getMapHud()->getHudBar()->getCaptainHealthLabel()); }

    // Serves the map's queue until it is empty.
    void serveQueue()
    {
        for (int i = 0; i < 40 && map->runner().queue().size() > 0; ++i) {
            tick(0.1f);
        }
        tick(0.3f);
    }
};

TEST_F(CrewHealthOnTheHudTest, InjuriesOnTheWayShowOnTheHudAndOutlastTheProgramsEnd)
{
    // The captain alone aboard: every pick of the injuries falls on him.
    exec("DELETE FROM GameCharacter WHERE crewTypeId != 1; DELETE FROM Character WHERE _id != 1;");
    ASSERT_NE(openGame(), nullptr);
    const int before = sql(kCaptainHealth);
    EXPECT_EQ(shownHealth(), std::to_string(before) + " HP") << "on entering the map";

    // What a failed hazard test queues: injuries of up to 20 on one pick.
    MapAction injuries = MapAction::ofType(maptype::kInjuries);
    injuries.firstId = 1;
    injuries.secondId = 20;
    map->pushMapAction(injuries);
    serveQueue();
    const int hurt = sql(kCaptainHealth);
    ASSERT_LT(hurt, before) << "the injuries were served";
    EXPECT_EQ(shownHealth(), std::to_string(hurt) + " HP") << "after the injuries";

    // The program asked to end commits the running game as a quit does; a
    // fresh look at the save file finds the hit points the HUD showed.
    ASSERT_EQ(KVRegionMap::runningGame(), map);
    KVRegionMap::commitRunningGame();
    const std::string shown = shownHealth();
    CppSQLite3DB fresh;
    fresh.openReadOnly(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot).c_str());
    fresh.setKey(KVEBaseDb::saveDatabaseKey());
    EXPECT_EQ(std::to_string(fresh.execScalar(kCaptainHealth, -1)) + " HP", shown);
    fresh.close();
}

}  // namespace crewhealthhud
