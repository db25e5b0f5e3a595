#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "db/gamedb/NewGame.h"
#include "map/KVRegionMapScene.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "support/SGReleaseRefusal.h"

namespace {

using sgtest::ReleaseRefusal;

// The whole range of N under the flag; a fixed handful in every run.
int lastRefusal() { return std::getenv("KV_REFUSE_EVERY_RELEASE") != nullptr ? 200 : 8; }

// A course of travel steps served one by one on the running game's map,
// with the Nth release of a step refused: after the refusal the game is made
// again from the save and says why in a box, and what the map in play then
// holds (the game's record, the ship, its crew and hold, the landing, the
// travel's interruption) is what a fresh load of the same save finds; a
// course no step of which was refused ends as the save holds it.
class RefusedStepRunTest : public maptest::RegionMapSaveTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        if (hasDatabases() && databases().save != nullptr && databases().save->getDb() != nullptr) {
            ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        RegionMapSaveTest::TearDown();
    }

    void expectAsFreshLoad(KVRegionMapScene* map, const std::string& where)
    {
        CCGGameDb& save = *databases().save;
        KV2GameDataModel* fresh = gamedb::readGameDataModel2(save, 1);
        ASSERT_NE(fresh, nullptr) << where;
        KV2GameDataModel* held = map->getGameData();
        EXPECT_EQ(held->getTurn(), fresh->getTurn()) << where;
        EXPECT_EQ(held->getMoney(), fresh->getMoney()) << where;
        EXPECT_EQ(held->getRegionId(), fresh->getRegionId()) << where;
        int dice = 0;
        KVMapShipSprite* again =
            setUpShipFigureRows(save, *databases().data, fresh->getTurn(), 96, 64, dice);
        ASSERT_NE(again, nullptr) << where;
        KVMapShipSprite* figure = map->getShipFigure();
        EXPECT_EQ(figure->getShip()->getFuel(), again->getShip()->getFuel()) << where;
        EXPECT_EQ(figure->getShip()->getHull(), again->getShip()->getHull()) << where;
        EXPECT_EQ(figure->getShip()->getDestTileX(), again->getShip()->getDestTileX()) << where;
        EXPECT_EQ(figure->getCrewCount(), again->getCrewCount()) << where;
        EXPECT_EQ(figure->getCargoTotal(), again->getCargoTotal()) << where;
        EXPECT_EQ(figure->getLowHealthCount(), again->getLowHealthCount()) << where;
        EXPECT_EQ(figure->getLowMoraleCount(), again->getLowMoraleCount()) << where;
        EXPECT_EQ(figure->getAverageSpirit(), again->getAverageSpirit()) << where;
        const int landed = sql("SELECT IFNULL(MAX(stateStatus), 0) FROM GameState WHERE stateType = 48;");
        EXPECT_EQ(map->getLandedZoneId(), landed) << where;
    }
};

TEST_P(RefusedStepRunTest, TheGameAfterARefusedStepIsTheSavesAsAFreshLoadReadsIt)
{
    const int refuseAt = GetParam();
    for (int i = 0; i < 6; ++i) {
        const int member = addShipCrewMember(ship, 3, "Hand " + std::to_string(i));
        exec("UPDATE Character SET health = 60, spirit = 60 WHERE _id = (SELECT gameCharacterId FROM GameCharacter "
             "WHERE _id = " + std::to_string(member) + ");");
    }
    setRandomState(1811);
    KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
    ASSERT_NE(map, nullptr);
    map->setHud(&hud);
    scene->addChild(map);
    // Hazards that write and queue what they do to the crew and the hull,
    // none that opens a screen.
    KVEWeightedRoller* table = map->getHazardRoller();
    for (int i = table->count() - 1; i >= 0; --i) {
        const int id = table->idAt(i);
        table->setWeight(id, id == 14 || id == 3 || id == 7 || id == 10 ? 100 : 0);
    }
    // The course set, its steps' releases are counted.
    ASSERT_GT(map->setCourse({60, 40}), 3);
    ReleaseRefusal refusal;
    refusal.refuseAt = refuseAt;
    refusal.watch(databases().save->getDb()->handle());
    for (int frame = 0; frame < 3000 && refusal.refused == 0 &&
                        (map->getShipFigure()->isMoving() || !map->runner().queue().empty());
         ++frame) {
        map->runner().paused = false;
        tick(0.05f);
    }
    if (refusal.refused == 0) {
        expectAsFreshLoad(map, "at the end of the course");
        GTEST_SKIP() << "the course asks for only " << refusal.releases << " releases";
    }
    const std::string where = "after the refused release " + std::to_string(refuseAt);
    frame();
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr) << where;
    EXPECT_NE(again, map) << where << ": the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized")
        << where;
    EXPECT_EQ(again->getTravelEventState(), 0) << where;
    EXPECT_FALSE(again->getShipFigure()->isMoving()) << where << ": the ship stands where the save holds it";
    expectAsFreshLoad(again, where);
}

// A course a mutiny breaks off, and the next step released while the
// mutiny still holds the map (its banner's) refused: the game made again
// from the save shows the travel's interruption that a fresh load of the
// same save shows, not the one the map it replaces was left in.
using RefusedInterruptedStepTest = RefusedStepRunTest;

TEST_F(RefusedInterruptedStepTest, TheInterruptionAfterARefusedStepIsTheFreshLoads)
{
    for (int i = 0; i < 8; ++i) {
        const int member = addShipCrewMember(ship, 3, "Hand " + std::to_string(i));
        exec("UPDATE Character SET health = 60, spirit = 5 WHERE _id = (SELECT gameCharacterId FROM GameCharacter "
             "WHERE _id = " + std::to_string(member) + ");");
    }
    exec("UPDATE GameData SET turn = 400;");
    setRandomState(1811);
    KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
    ASSERT_NE(map, nullptr);
    map->setHud(&hud);
    scene->addChild(map);
    // Every step of the course rolls a mutiny.
    KVEWeightedRoller* table = map->getHazardRoller();
    for (int i = table->count() - 1; i >= 0; --i) {
        const int id = table->idAt(i);
        table->setWeight(id, id == 1 ? 100 : 0);
    }
    ASSERT_GT(map->setCourse({60, 40}), 3);
    ReleaseRefusal refusal;
    refusal.refuseAt = 1;
    for (int frame = 0; frame < 3000 && refusal.refused == 0 && map->getShipFigure()->isMoving(); ++frame) {
        map->runner().paused = false;
        tick(0.05f);
    }
    ASSERT_NE(map->getTravelEventState(), 0) << "the mutiny broke the course off";
    // The first step released from here on is refused.
    refusal.watch(databases().save->getDb()->handle());
    for (int frame = 0; frame < 400 && refusal.refused == 0; ++frame) {
        map->runner().paused = false;
        tick(0.05f);
    }
    ASSERT_EQ(refusal.refused, 1) << "a step was released while the mutiny stood";
    const std::string where = "after a step refused while the mutiny stood";
    frame();
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr) << where;
    EXPECT_NE(again, map) << where << ": the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized") << where;
    const int shown = again->getTravelEventState();
    expectAsFreshLoad(again, where);
    // A fresh load of the same save, come up as a load brings up its map.
    KVRegionMapScene* fresh =
        KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
    ASSERT_NE(fresh, nullptr) << where;
    sg::SGScene* loaded = sg::SGScene::create();
    loaded->addChild(fresh);
    director->pushScene(loaded);
    frame();
    EXPECT_EQ(shown, fresh->getTravelEventState()) << where;
    director->popScene();
    frame();
}

INSTANTIATE_TEST_SUITE_P(EveryRelease, RefusedStepRunTest, ::testing::Range(1, lastRefusal() + 1));

}  // namespace
