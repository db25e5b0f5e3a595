#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/playthrough/HudAgreesWithSave.h"
#include "Classes/playthrough/RunningGameFixture.h"
#include "db/gamedb/KVESavepoint.h"
#include "map/KVGateJump.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "services/KVAchievements.h"
#include "services/KVLocalStats.h"
#include "state/KVMapShipSprite.h"
#include "support/SGFileUtils.h"
#include "support/SGReleaseRefusal.h"
#include "ui/KVLayer.h"

namespace {

// Steps the save refuses at their end, met as a player meets them in the
// running game: the step is undone and told, nothing of it holds in memory,
// and the same step taken again later stands.
class RefusedStepsPlayedTest : public playthrough::RunningGameTest {
protected:
    void TearDown() override
    {
        if (hasDatabases() && databases().save != nullptr && databases().save->getDb() != nullptr) {
            sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        }
        if (achievements) {
            AchievementsSingleton::getInstance()->reset();
            achievements.reset();
            KVLocalStats::resetShared();
        }
        RunningGameTest::TearDown();
    }

    void refuse(sgtest::ReleaseRefusal& refusal) { refusal.watch(databases().save->getDb()->handle()); }
    void stopRefusing() { sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle()); }

    // The notice shown on the running scene (on whichever of its screens is
    // on top); empty when none.
    std::string notice()
    {
        std::string text;
        findNode(director->getRunningScene(), [&text](sg::SGNode* node) {
            if (node->getTag() == KVLayer::kNoticeTag && !hudsave::text(node).empty()) {
                text = hudsave::text(node);
            }
            return false;
        });
        return text;
    }

    // The platform's achievements over the statistics file of the test's own
    // folder, as the program entry hands them to the game.
    void standInForAchievements()
    {
        KVLocalStats::resetShared();
        std::filesystem::remove(sg::SGFileUtils::sharedFileUtils()->getWritablePath() + KVLocalStats::kFileName);
        achievements = std::make_unique<CSteamAchievements>(KVLocalStats::shared());
        AchievementsSingleton::getInstance()->reset();
        AchievementsSingleton::getInstance()->setSteamAchievements(achievements.get());
        KVLocalStats::shared().runCallbacks();
    }
    static bool achieved(int index)
    {
        AchievementsSingleton::getInstance()->requestStats();
        KVLocalStats::shared().runCallbacks();
        return AchievementsSingleton::getInstance()->isAchieved(index);
    }

    std::unique_ptr<CSteamAchievements> achievements;
};

// A world-fall counted inside an arrival the save refuses earns nothing: the
// profile's unlock and the platform's achievement wait; the next arrival
// there, which stands, earns them.
TEST_F(RefusedStepsPlayedTest, AnUnlockEarnedInARefusedArrivalWaitsForTheArrivalThatStands)
{
    constexpr int kWorldFalls = 1;
    constexpr int kWorldFallUnlock = 1;
    exec("UPDATE GameData SET turn = 300;");
    exec("DELETE FROM GameKnownPlanet;");
    exec("DELETE FROM GameScore WHERE scoreType = 1;");
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 9);");
    standInForAchievements();
    ASSERT_NE(openGame(), nullptr);
    KV2CoreDb* profile = map->getCoreDb();
    ASSERT_FALSE(profile->isUnlocked(kWorldFallUnlock));
    ASSERT_FALSE(achieved(kWorldFallUnlock));

    sgtest::ReleaseRefusal refusal;
    refusal.name = "map_action";
    refuse(refusal);
    arriveAtWorld();
    auto* orbit = shown<KVWorldOrbit>();
    stopRefusing();
    ASSERT_NE(orbit, nullptr) << "the arrival's orbit";
    ASSERT_GT(refusal.refused, 0) << "the arrival's step was refused";
    EXPECT_EQ(notice(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized")
        << "told on the orbit the arrival opened";
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = " + std::to_string(kWorldFalls) + ";"), 9);
    EXPECT_FALSE(profile->isUnlocked(kWorldFallUnlock)) << "the profile holds no unlock the save did not earn";
    EXPECT_FALSE(achieved(kWorldFallUnlock)) << "nor does the platform";

    // Escape leaves the orbit for the map.
    pressBack();
    for (int i = 0; i < 60 && (director->getRunningScene() != scene || !map->isIdle()); ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(director->getRunningScene(), scene) << "back on the map";
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(0.5f);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = " + std::to_string(kWorldFalls) + ";"), 10);
    EXPECT_TRUE(profile->isUnlocked(kWorldFallUnlock)) << "the arrival that stands earns the unlock";
    EXPECT_TRUE(achieved(kWorldFallUnlock));
}

// A landing the hub cannot record is no landing: the orbit says so and the
// map holds none, and the next landing there is an arrival.
TEST_F(RefusedStepsPlayedTest, ALandingTheSaveRefusesIsToldAndTheNextLandingThereIsAnArrival)
{
    exec("DELETE FROM GameState WHERE stateType = 48;");
    ASSERT_NE(openGame(), nullptr);
    arriveAtWorld();
    auto* orbit = shown<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(1.0f);
    ASSERT_EQ(map->getLandedZoneId(), 0);

    sgtest::ReleaseRefusal refusal;
    refusal.name = "zone_landing";
    refuse(refusal);
    pressLand(town);
    tick(0.5f);
    stopRefusing();
    ASSERT_EQ(refusal.refused, 1) << "the hub's landing was refused";
    EXPECT_EQ(findNode(director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVZone*>(n) != nullptr; }),
              nullptr)
        << "no hub stands for the landing";
    EXPECT_EQ(notice(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 0);
    EXPECT_EQ(map->getLandedZoneId(), 0) << "the map holds no landing the save does not";
    expectHudBarAgreesWithSave(orbit->getMapHud(), databases().save.get(), "after the refused landing");

    tick(3.0f);
    pressLand(town);
    KVZone* hub = shown<KVZone>();
    ASSERT_NE(hub, nullptr) << "the second landing opened the hub";
    EXPECT_TRUE(hub->isNewArrival()) << "the landing that stands is an arrival";
    EXPECT_EQ(map->getLandedZoneId(), town);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 48;"), town);
}

// A jump whose step the save refuses after the arrival's commit has kept the
// jump: memory stays with the save past the gate, the screen tells that not
// all of it was recorded, and its Continue leaves for the far quadrant's
// map, whose HUD shows the save.
TEST_F(RefusedStepsPlayedTest, AJumpRefusedAfterItsCommitLeavesTheGameWhereTheSaveHoldsIt)
{
    // A hull the ship's frame holds, as the HUD shows it.
    exec("UPDATE GameShip SET hull = 30 WHERE _id = " + std::to_string(ship) + ";");
    ASSERT_NE(openGame(), nullptr);
    MapAction gate = MapAction::ofType(maptype::kGateJump);
    gate.firstId = kGateDirection;
    map->pushMapAction(gate);
    auto* jump = shown<KVGateJump>();
    ASSERT_NE(jump, nullptr) << "the gate's screen";
    tick(0.5f);
    sgtest::ReleaseRefusal refusal;
    refusal.name = "gate_jump";
    refuse(refusal);
    ASSERT_TRUE(pressMatching(jump, "Jump", sgtest::itemWithAction(menu_selector(KVGateJump::onJump))));
    stopRefusing();
    ASSERT_EQ(refusal.refused, 1) << "the jump's step was refused after its commit";
    ASSERT_EQ(sql("SELECT regionId FROM GameData;"), 4243) << "the save holds the jump";
    EXPECT_EQ(map->getGameData()->getRegionId(), 4243) << "and so does memory";
    EXPECT_EQ(map->getGameData()->getTurn(), sql("SELECT turn FROM GameData;"));
    EXPECT_EQ(map->getShipFigure()->getShip()->getFuel(),
              sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"));
    EXPECT_TRUE(jump->isJumpDone());
    EXPECT_EQ(notice(), "The jump was made, but not all of it could be recorded: not authorized");
    tick(1.0f);
    ASSERT_TRUE(pressMatching(jump, "Continue", [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        return item != nullptr && item->getSelector() == menu_selector(KVGateJump::onContinue);
    }));
    for (int i = 0; i < 50 && (director->getRunningScene() != scene || !map->isIdle()); ++i) {
        tick(0.2f);
    }
    ASSERT_EQ(director->getRunningScene(), scene) << "Continue left for the map";
    EXPECT_EQ(map->getCurrentQuadrant()->getId(), 4243);
    expectRegionHudAgreesWithSave(map, databases().save.get(), "on the far quadrant's map");
}

}  // namespace
