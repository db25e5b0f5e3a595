// A step the save refuses, whose rollback it refuses as well (a failing
// disk): what the step wrote cannot be taken back on its own, so the save's
// open transaction goes whole, and the game goes back to its last
// checkpoint and says so. Nothing of the step, nor of the play since the
// checkpoint, reaches the save.

#include <gtest/gtest.h>

#include <string>

#include "Classes/playthrough/FullDiskGameFixture.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapScene.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "state/KVMapShipSprite.h"
#include "support/SGOwnRows.h"
#include "support/SGReleaseRefusal.h"

namespace {

class RefusedRollbackPlayedTest : public playthrough::FullDiskGameTest {
protected:
    void TearDown() override
    {
        if (watched != nullptr) {
            sgtest::ReleaseRefusal::unwatch(watched);
            watched = nullptr;
        }
        FullDiskGameTest::TearDown();
    }

    sqlite3* watched = nullptr;
};

// A course set once the checkpoint stood and turns were played since: the
// save refuses the end of the course's step and then its rollback. The game
// is loaded again from its checkpoint, the box says the play since then was
// lost and why, and the save on disk is the checkpoint's: no course, no turns
// (the step undone by hand would have left the course in the save's open
// transaction, for the next checkpoint to commit).
TEST_F(RefusedRollbackPlayedTest, ACourseWhoseRollbackIsRefusedTakesThePlaySinceTheCheckpointWithIt)
{
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    const int turn = first->getGameData()->getTurn();
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET turn = turn + 7;");

    sgtest::ReleaseRefusal refusal;
    refusal.name = "course_start";
    refusal.rollbackName = "course_start";
    watched = first->getGameDb()->getDb()->handle();
    refusal.watch(watched);
    setCourseTo(first, {36, 29});
    sgtest::ReleaseRefusal::unwatch(watched);
    watched = nullptr;
    ASSERT_EQ(refusal.refused, 1) << "the course's step was refused at its end";
    ASSERT_GT(refusal.rollbacksRefused, 0) << "and so was its rollback";

    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game goes on from its checkpoint";
    EXPECT_EQ(noticeOf(again),
              "The game goes on from its last checkpoint. The save lost what was played since then "
              "(not authorized): nothing of it was kept.");
    closeNotice(again);
    EXPECT_EQ(saveOnDisk(), checkpoint) << "nothing of the step or the play since reached the save";
    EXPECT_EQ(again->getGameData()->getTurn(), turn) << "the turns played since the checkpoint are gone";
    EXPECT_EQ(again->getShipFigure()->getShip()->getDestTileX(), -1) << "no course was set";
    EXPECT_EQ(again->getGameDb()->getDb()->execScalar(kDestination, 0), -1) << "nor is one in the save";

    // The game goes on: the next course stands.
    ASSERT_EQ(mapEntered(first, [](KVRegionMapScene* map) { return map->isIdle(); }), again);
    tick(1.1f);
    setCourseTo(again, {36, 29});
    EXPECT_TRUE(again->getShipFigure()->isMoving());
    EXPECT_EQ(again->getGameDb()->getDb()->execScalar(kDestination, -1), 36);
}

}  // namespace
