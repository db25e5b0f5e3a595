#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "Classes/playthrough/HudAgreesWithSave.h"
#include "Classes/playthrough/RunningGameFixture.h"
#include "app/CCGMainMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVMenuManageGames.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewList.h"
#include "crew/KVStatusCrewStudio.h"
#include "labels/SGLabelBMFont.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "map/KVGateJump.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "rules/KVStarMarks.h"
#include "services/KVAchievements.h"
#include "services/KVCaptainFiles.h"
#include "services/KVLocalStats.h"
#include "turn/KVTurnProcessor.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "support/SGNotAFile.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGPressDrawn.h"
#include "support/SGFileUtils.h"
#include "support/SGPipeWatch.h"
#include "support/SGReleaseRefusal.h"
#include "support/SGUserPermissions.h"
#include "ui/KVLayer.h"

namespace {

// Steps the save refuses, met as a player meets them in the running game:
// the step is undone, the game is made again from the save and says why in
// a box, nothing of the step holds in memory, and the same step taken again
// later stands.
class RefusedStepsPlayedTest : public playthrough::RunningGameTest {
protected:
    void TearDown() override
    {
        if (hasDatabases() && databases().save != nullptr && databases().save->getDb() != nullptr) {
            sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        }
        if (watchedProfile != nullptr) {
            sgtest::ReleaseRefusal::unwatch(watchedProfile);
            watchedProfile = nullptr;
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
    // The same on the profile the map in play keeps.
    void refuseOnProfile(sgtest::ReleaseRefusal& refusal)
    {
        watchedProfile = map->getCoreDb()->getDb()->handle();
        refusal.watch(watchedProfile);
    }
    void stopRefusingOnProfile()
    {
        sgtest::ReleaseRefusal::unwatch(watchedProfile);
        watchedProfile = nullptr;
    }
    int profileTurn()
    {
        return map->getCoreDb()->getDb()->execScalar(
            ("SELECT turn FROM Games WHERE _id = " + std::to_string(sgtest::ScreenDatabases::kSlot) + ";").c_str(),
            -1);
    }
    KVEMenuBox* escapeMenu()
    {
        return dynamic_cast<KVEMenuBox*>(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag));
    }
    // The words of the "Not listed" box open on a screen (the map's own
    // unless another is named), none when it shows no such box.
    std::string notListedBox(KVLayer* on = nullptr) { return refusalBox(KVRegionMapScene::kNotListedTitle, on); }
    // The same for a box of the profile's refusals of the title given.
    std::string refusalBox(const std::string& title, KVLayer* on = nullptr)
    {
        if (on == nullptr) {
            on = map;
        }
        sg::SGNode* box = on->getModalTag() == KVRegionMapScene::kNotListedNoticeTag ? on->getModalLayer() : nullptr;
        std::string words;
        bool titled = false;
        findNode(box, [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            const std::string shown = label != nullptr && label->getString() != nullptr ? label->getString() : "";
            if (shown == title) {
                titled = true;
            } else if (!shown.empty()) {
                words += (words.empty() ? "" : "\n") + shown;
            }
            return false;
        });
        return titled ? words : std::string();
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

    // A folder put where the profile keeps its journal, as a player may
    // leave one; taken away by lift() or at the end of the case.
    struct FolderAtProfileJournal {
        explicit FolderAtProfileJournal(const CppSQLite3DB& profile)
            : path(sg::SGFileUtils::sharedFileUtils()->getWritablePath() +
                   std::filesystem::path(profile.path()).filename().string() + "-journal")
        {
            std::filesystem::create_directory(path);
        }
        ~FolderAtProfileJournal() { lift(); }
        void lift() { std::filesystem::remove_all(path); }
        std::string path;
    };
    // The profile's copy of the career's captain: his figure and his face.
    std::string listedCaptain()
    {
        CppSQLite3Query q = map->getCoreDb()->getDb()->execQuery(
            ("SELECT game_setup1, character_id FROM Games WHERE _id = " +
             std::to_string(sgtest::ScreenDatabases::kSlot) + ";")
                .c_str());
        return q.eof() ? std::string("(none)")
                       : std::string(q.getStringField(0, "")) + " face " + q.getStringField(1, "");
    }
    // The captain as the save holds him, in the profile's words.
    std::string savedCaptain()
    {
        const int face = sql("SELECT faceId FROM GameCharacter WHERE _id = 1;");
        return captainfiles::captainFigure(*databases().save, databases().data.get()) + " face " +
               std::to_string(face);
    }
    // The HUD's Crew Manifest, opened as the player opens it.
    KVStatusCrewList* openManifest()
    {
        if (!pressMatching(map->getMapHud(), "the Crew Manifest",
                           sgtest::itemWithIcon("ui_hexmenu_crewlist_normal.png"))) {
            return nullptr;
        }
        auto* list = shown<KVStatusCrewList>();
        if (list == nullptr) {
            ADD_FAILURE() << "the Crew Manifest opens";
            return nullptr;
        }
        tick(0.5f);
        return list;
    }
    // The captain's sheet, opened from the Crew Manifest through his card.
    KVStatusCrewDetail* openCaptainsSheet()
    {
        KVStatusCrewList* list = openManifest();
        if (list == nullptr) {
            return nullptr;
        }
        std::string captain;
        for (unsigned i = 0; i < list->getCrewItems()->count(); ++i) {
            auto* member = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(i));
            if (member->getCrewTypeId() == 1) {
                captain = member->getDisplayName();
            }
        }
        if (captain.empty() || !pressCellCaption(list->getGridView(), captain)) {
            ADD_FAILURE() << "the captain's card is pressed";
            return nullptr;
        }
        auto* sheet = shown<KVStatusCrewDetail>();
        if (sheet == nullptr) {
            ADD_FAILURE() << "the captain's sheet opens";
            return nullptr;
        }
        tick(0.5f);
        return sheet;
    }
    // The captain's sheet with its Visual Studio open.
    // A chooser's right arrow in the studio (the mirrored one of its pair) on
    // the studio's left side: the face's carries no number, an accessory's
    // the accessory's slot.
    static std::function<bool(sg::SGNode*)> nextArrow(int number)
    {
        return [number](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            auto* picture = item != nullptr ? dynamic_cast<sg::SGSprite*>(item->getNormalImage()) : nullptr;
            auto* carried = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            const float half = sg::SGDirector::sharedDirector()->getWinSize().width / 2;
            return picture != nullptr && picture->isFlipX() &&
                   sgtest::itemWithIcon("btn_skin_switch_small_normal.png")(node) &&
                   node->convertToWorldSpace(sg::SGPoint(0, 0)).x < half &&
                   (number == 0 ? carried == nullptr : carried != nullptr && carried->getValue() == number);
        };
    }
    // A star of the crew, known by the picture of the mark it shows.
    static std::function<bool(sg::SGNode*)> star(int mark)
    {
        return sgtest::itemWithIcon(std::string(starMarkFrame(mark)) + ".png");
    }
    KVStatusCrewStudio* openCaptainsStudio()
    {
        KVStatusCrewDetail* sheet = openCaptainsSheet();
        if (sheet == nullptr) {
            return nullptr;
        }
        if (!pressMatching(sheet, "Visual Studio", sgtest::itemWithIcon("btn_filter_visual_normal.png"))) {
            return nullptr;
        }
        tick(0.5f);
        return shown<KVStatusCrewStudio>();
    }

    std::unique_ptr<CSteamAchievements> achievements;
    sqlite3* watchedProfile = nullptr;
};

// A world-fall counted inside an arrival the save refuses earns nothing: the
// game is made again from the save, the profile's unlock and the platform's
// achievement wait, and the next arrival there, which stands, earns them once
// the save commits it.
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
    KVRegionMapScene* before = map;
    arriveAtWorld();
    tick(0.5f);
    stopRefusing();
    ASSERT_GT(refusal.refused, 0) << "the arrival's step was refused";
    ASSERT_NE(mapInPlay(), before) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = " + std::to_string(kWorldFalls) + ";"), 9);
    EXPECT_FALSE(profile->isUnlocked(kWorldFallUnlock)) << "the profile holds no unlock the save did not earn";
    EXPECT_FALSE(achieved(kWorldFallUnlock)) << "nor does the platform";

    ASSERT_TRUE(closeUndoneBox());
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(0.5f);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = " + std::to_string(kWorldFalls) + ";"), 10);
    EXPECT_FALSE(profile->isUnlocked(kWorldFallUnlock)) << "not before the save commits the arrival";
    ASSERT_TRUE(map->getTurnProcessor()->runTurnCheckpoint());
    EXPECT_TRUE(profile->isUnlocked(kWorldFallUnlock)) << "the arrival the save keeps earns the unlock";
    EXPECT_TRUE(achieved(kWorldFallUnlock));
}

// An arrival the save refuses is no arrival: the game made again from the
// save holds no orbit of the world and no hazards met there, and the next
// arrival, which stands, meets the world's hazards.
TEST_F(RefusedStepsPlayedTest, ARefusedArrivalIsNoArrivalAndTheNextOneMeetsTheWorldsHazards)
{
    exec("DELETE FROM GameState WHERE stateType IN (48, 60); DELETE FROM GameKnownPlanet; DELETE FROM RumorPlanet;");
    // Xeno spores: the world's hazard that strikes inside the arrival's step.
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 4, 1, 9999, 0);");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 0;");
    // A hull the ship's frame holds, as the HUD shows it.
    exec("UPDATE GameShip SET hull = 30 WHERE _id = " + std::to_string(ship) + ";");
    const std::string damage = "SELECT IFNULL(SUM(componentDamage), 0) FROM ShipDeckCompartment WHERE gameShipId = " +
                               std::to_string(ship) + ";";
    ASSERT_NE(openGame(), nullptr);

    sgtest::ReleaseRefusal refusal;
    refusal.name = "map_action";
    refuse(refusal);
    KVRegionMapScene* before = map;
    arriveAtWorld();
    tick(0.5f);
    stopRefusing();
    ASSERT_GT(refusal.refused, 0) << "the arrival's step was refused";
    ASSERT_NE(mapInPlay(), before) << "the game was made again";
    EXPECT_EQ(findNode(director->getRunningScene(),
                       [](sg::SGNode* n) { return dynamic_cast<KVWorldOrbit*>(n) != nullptr; }),
              nullptr)
        << "no orbit stands for the arrival";
    EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 60;"), 0);
    EXPECT_EQ(sql(damage), 0) << "the spores that struck the refused arrival are undone";
    EXPECT_EQ(map->orbitWorldId, 0) << "the map holds no orbit the save does not";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(gamedb::kArrivalHazardsState) +
                  ";"),
              0)
        << "nor hazards met at the world";
    expectHudBarAgreesWithSave(map->getMapHud()->getHudBar(), databases().save.get(), "after the refused arrival");

    ASSERT_TRUE(closeUndoneBox());
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr) << "the next arrival opens the orbit";
    tick(0.5f);
    EXPECT_GT(sql(damage), 0) << "the arrival that stands meets the spores";
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 60;"), 9001) << "in orbit of world 1";
}

// A landing the hub cannot record is no landing: the game is made again
// from the save, which holds none, and says why; the next landing there is
// an arrival.
TEST_F(RefusedStepsPlayedTest, ALandingTheSaveRefusesIsToldAndTheNextLandingThereIsAnArrival)
{
    exec("DELETE FROM GameState WHERE stateType = 48;");
    ASSERT_NE(openGame(), nullptr);
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(1.0f);
    ASSERT_EQ(map->getLandedZoneId(), 0);

    sgtest::ReleaseRefusal refusal;
    refusal.name = "zone_landing";
    refuse(refusal);
    KVRegionMapScene* before = map;
    pressLand(town);
    tick(0.5f);
    stopRefusing();
    ASSERT_EQ(refusal.refused, 1) << "the hub's landing was refused";
    ASSERT_NE(mapInPlay(), before) << "the game was made again";
    EXPECT_EQ(findNode(director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVZone*>(n) != nullptr; }),
              nullptr)
        << "no hub stands for the landing";
    EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 48;"), 0);
    EXPECT_EQ(map->getLandedZoneId(), 0) << "the map holds no landing the save does not";
    expectHudBarAgreesWithSave(map->getMapHud()->getHudBar(), databases().save.get(), "after the refused landing");

    ASSERT_TRUE(closeUndoneBox());
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(3.0f);
    pressLand(town);
    KVZone* hub = shown<KVZone>();
    ASSERT_NE(hub, nullptr) << "the second landing opened the hub";
    EXPECT_TRUE(hub->isNewArrival()) << "the landing that stands is an arrival";
    EXPECT_EQ(map->getLandedZoneId(), town);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 48;"), town);
}

// A jump whose step the save refuses after the arrival's commit has kept the
// jump: the game is made again from the save past the gate, on the far
// quadrant's map, whose HUD shows the save, and the box says that not all of
// the jump was recorded.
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
    KVRegionMapScene* before = map;
    ASSERT_TRUE(pressMatching(jump, "Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    // Until the game is made again the jump's screen holds nothing the save
    // may not: no result of the jump, no Continue, no notice of its own
    // beside the map's box.
    EXPECT_FALSE(jump->isJumpDone());
    EXPECT_EQ(findNode(jump, sgtest::itemWithWord("btn_text_continue_normal.png")), nullptr);
    EXPECT_EQ(jump->getChildByTag(KVLayer::kNoticeTag), nullptr);
    tick(0.1f);
    stopRefusing();
    ASSERT_EQ(refusal.refused, 1) << "the jump's step was refused after its commit";
    ASSERT_EQ(sql("SELECT regionId FROM GameData;"), 4243) << "the save holds the jump";
    ASSERT_NE(mapInPlay(), before) << "the game was made again";
    EXPECT_EQ(findNode(director->getRunningScene(),
                       [](sg::SGNode* n) { return dynamic_cast<KVGateJump*>(n) != nullptr; }),
              nullptr);
    EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kPartKeptText) + "not authorized");
    EXPECT_EQ(map->getGameData()->getRegionId(), 4243) << "and so does the game made again";
    EXPECT_EQ(map->getCurrentQuadrant()->getId(), 4243);
    EXPECT_EQ(map->getGameData()->getTurn(), sql("SELECT turn FROM GameData;"));
    EXPECT_EQ(map->getShipFigure()->getShip()->getFuel(),
              sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"));
    ASSERT_TRUE(closeUndoneBox());
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    expectRegionHudAgreesWithSave(map, databases().save.get(), "on the far quadrant's map");
}

// The checkpoint Escape's menu runs writes the game's record as a step: the
// save refusing it undoes it, the game is made again from the save and says
// why, and no menu opens over it; the next Escape's checkpoint stands and
// the menu opens.
TEST_F(RefusedStepsPlayedTest, ACheckpointTheSaveRefusesIsToldAndTheNextEscapeOpensTheMenu)
{
    exec("UPDATE GameData SET turn = 300;");
    ASSERT_NE(openGame(), nullptr);
    sgtest::ReleaseRefusal refusal;
    refusal.tableWrite = "GameData";
    refuse(refusal);
    KVRegionMapScene* before = map;
    pressBack();
    frame();
    tick(0.5f);
    stopRefusing();
    ASSERT_EQ(refusal.refused, 1) << "the checkpoint's write of the game's record was refused";
    EXPECT_EQ(refusal.refusedStatement, "UPDATE GameData");
    ASSERT_NE(mapInPlay(), before) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
    EXPECT_EQ(escapeMenu(), nullptr) << "no menu opens over a checkpoint the save refused";
    EXPECT_EQ(map->getGameData()->getTurn(), 300);
    EXPECT_FALSE(databases().save->getDb()->isAutoCommit()) << "the play since the checkpoint is still open";

    ASSERT_TRUE(closeUndoneBox());
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    pressBack();
    frame();
    EXPECT_NE(escapeMenu(), nullptr) << "the next Escape checkpoints and opens the menu";
}

// The profile refusing the turn of a game the checkpoint committed loses
// nothing of the game: Escape's menu opens, a box says what the profile
// could not take and why, the captains' list keeps its old turn, and the
// next checkpoint gives it the turn.
TEST_F(RefusedStepsPlayedTest, AProfileThatRefusesTheTurnIsToldAndTheNextCheckpointListsIt)
{
    listAsActiveCareer();
    exec("UPDATE GameData SET turn = 300;");
    ASSERT_NE(openGame(), nullptr);
    ASSERT_EQ(profileTurn(), 200);
    sgtest::ReleaseRefusal refusal;
    refusal.tableWrite = "Games";
    refuseOnProfile(refusal);
    KVRegionMapScene* before = map;
    pressBack();
    frame();
    frame();
    stopRefusingOnProfile();
    ASSERT_EQ(refusal.refused, 1) << "the profile's copy of the turn was refused";
    EXPECT_EQ(refusal.refusedStatement, "UPDATE Games");
    EXPECT_EQ(mapInPlay(), before) << "nothing of the game was undone";
    EXPECT_NE(escapeMenu(), nullptr) << "the checkpoint stood and the menu opened";
    EXPECT_EQ(notListedBox(), std::string(KVTurnProcessor::kTurnNotListedText) + "not authorized");
    EXPECT_EQ(profileTurn(), 200) << "the captains' list keeps the turn it had";
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), 300);
    EXPECT_FALSE(databases().save->getDb()->isAutoCommit()) << "the save goes on in a transaction of its own";

    ASSERT_TRUE(pressMatching(map->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    EXPECT_EQ(map->getModalLayer(), nullptr) << "Continue closed the box";
    KVEMenuBox* menu = escapeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(
        pressMatching(menu, "the menu's Continue", sgtest::itemWithIcon("btn_continue_normal.png")));
    for (int i = 0; i < 20 && escapeMenu() != nullptr; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(escapeMenu(), nullptr);
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    pressBack();
    frame();
    EXPECT_NE(escapeMenu(), nullptr);
    EXPECT_EQ(profileTurn(), 300) << "the next checkpoint lists the turn";
}

// core.db made read-only in play (the connection the game holds goes on
// writing it): the next checkpoint, Escape's, asks the file's rights and
// tells it in the box the main menu tells a read-only profile in, with the
// system's reason, while the profile still takes the turn; the checkpoints
// after it tell it no more, and once the file is writable again and then
// made read-only once more, the next checkpoint tells it again (it was told
// only once the player quit to the main menu).
TEST_F(RefusedStepsPlayedTest, AProfileMadeReadOnlyInPlayIsToldOnceAtTheNextCheckpoint)
{
    namespace fs = std::filesystem;
    listAsActiveCareer();
    exec("UPDATE GameData SET turn = 300;");
    ASSERT_NE(openGame(), nullptr);
    const std::string path = map->getCoreDb()->getDbPath();
    const auto readOnly = [&path] {
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::replace);
    };
    const auto writable = [&path] {
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    };
    struct Mend {
        std::function<void()> mend;
        ~Mend() { mend(); }
    } mend{writable};
    const std::string told = captainfiles::readOnlyOpenProfileMessage(path, "Permission denied");
    const auto checkpoint = [this] {
        // The file's rights as the system checks them for an ordinary user.
        const sgtest::UserPermissions asAUser;
        ASSERT_TRUE(map->getTurnProcessor()->runTurnCheckpoint());
        frame();
        frame();
    };

    readOnly();
    {
        const sgtest::UserPermissions asAUser;
        pressBack();
        frame();
        frame();
    }
    EXPECT_NE(escapeMenu(), nullptr) << "the checkpoint stood and the menu opened";
    EXPECT_EQ(refusalBox("Profile read-only"), told);
    EXPECT_EQ(profileTurn(), 300) << "the profile still takes the game's turn";
    ASSERT_NE(map->getModalLayer(), nullptr);
    ASSERT_TRUE(pressMatching(map->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    checkpoint();
    EXPECT_EQ(map->getModalLayer(), nullptr) << "told once, not at every checkpoint";

    writable();
    checkpoint();
    EXPECT_EQ(map->getModalLayer(), nullptr) << "a writable file is nothing to tell";
    readOnly();
    checkpoint();
    EXPECT_EQ(refusalBox("Profile read-only"), told) << "made read-only again, it is told again";
}

// A folder, a pipe or a link (to a file outside the folder, to nothing) put
// at the name of the profile's journal in play, then a course and a
// checkpoint (Escape), with no lock on the profile (SQLite asks whether a
// journal stands there to roll back, and the game's file layer answers with
// what does: an I/O error) or with a read of it open across the checkpoint
// (its lock held: the journal cannot be made, an open refused; a pipe is
// opened without waiting and found no file, a link is followed by no open).
// The profile's rules hold: the course is played, the checkpoint stands and
// its menu opens, and the box tells the profile's refusal naming the journal
// and what stands there, with what to do; the captains' list keeps its turn,
// and nothing is written or made where a link leads (the box said only "disk
// I/O error", or "unable to open database file", then what stood there with
// no word of what to do; a pipe held the look for a leftover journal until a
// writer came; a link was told as a profile the user may not read, "Give
// your user permission to read and write it").
enum class AtTheProfilesJournal { Folder, Pipe, FileLink, DanglingLink };

class ProfileJournalNotAFileTest
    : public RefusedStepsPlayedTest,
      public ::testing::WithParamInterface<std::tuple<AtTheProfilesJournal, bool>> {};

TEST_P(ProfileJournalNotAFileTest, IsToldAsTheProfilesNamingItAndTheGameGoesOn)
{
    const auto [standing, profileLockHeld] = GetParam();
    const bool pipe = standing == AtTheProfilesJournal::Pipe;
    const bool link = standing == AtTheProfilesJournal::FileLink || standing == AtTheProfilesJournal::DanglingLink;
    listAsActiveCareer();
    ASSERT_NE(openGame(), nullptr);
    KVRegionMapScene* before = map;
    CppSQLite3DB& profile = *map->getCoreDb()->getDb();
    const std::string journal = sg::SGFileUtils::sharedFileUtils()->getWritablePath() +
                                std::filesystem::path(profile.path()).filename().string() + "-journal";
    const int listedTurn = profileTurn();
    // Taken before the folder is there, as a read the profile holds open
    // across the checkpoint.
    std::optional<CppSQLite3Query> reading;
    if (profileLockHeld) {
        reading.emplace(profile.execQuery("SELECT _id FROM Games;"));
        ASSERT_FALSE(reading->eof());
    }
    const sgtest::OutsideTheFolder outside(std::filesystem::path(journal).parent_path().string());
    std::optional<sgtest::PipeWatch> watch;
    switch (standing) {
    case AtTheProfilesJournal::Folder: std::filesystem::create_directory(journal); break;
    case AtTheProfilesJournal::Pipe:
        ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
        watch.emplace(journal);
        break;
    case AtTheProfilesJournal::FileLink: std::filesystem::create_symlink(outside.file(), journal); break;
    case AtTheProfilesJournal::DanglingLink: std::filesystem::create_symlink(outside.nothing(), journal); break;
    }
    struct Mend {
        std::string path;
        ~Mend() { std::filesystem::remove_all(path); }
    } mend{journal};

    // A course touches only the save: it is played.
    clickAt(map->convertToWorldSpace(map->positionForTileCoord({36, 29})), 1);
    frame();
    EXPECT_TRUE(map->getShipFigure()->isMoving()) << "the course was set";
    for (int i = 0; i < 100 && map->getShipFigure()->isMoving(); ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(mapInPlay(), before) << "nothing of the game was undone";
    EXPECT_EQ(map->getModalTag(), 0) << "nothing to tell yet";
    const int turn = map->getGameData()->getTurn();
    EXPECT_GT(turn, 200) << "the course was played";

    pressBack();
    frame();
    frame();
    reading.reset();
    EXPECT_EQ(mapInPlay(), before) << "nothing of the game was undone";
    EXPECT_NE(escapeMenu(), nullptr) << "the checkpoint stood and the menu opened";
    if (watch) {
        EXPECT_FALSE(watch->heldAReader()) << "the game waited on the pipe for a writer";
    }
    EXPECT_EQ(notListedBox(), std::string(KVTurnProcessor::kTurnNotListedText) + "The file " + journal +
                                  (pipe ? " is a pipe" : link ? " is a link" : " is a folder") +
                                  ", put where the game keeps a file of its own: take it away");
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), turn) << "the save keeps the play";
    EXPECT_FALSE(databases().save->getDb()->isAutoCommit()) << "the save goes on in a transaction of its own";
    if (standing == AtTheProfilesJournal::Folder) {
        EXPECT_TRUE(std::filesystem::is_empty(journal)) << "nothing was written into the folder";
    }
    std::filesystem::remove(journal);
    EXPECT_TRUE(outside.untouched());
    EXPECT_EQ(profileTurn(), listedTurn) << "the captains' list keeps the turn it had";
}

std::string nameOf(AtTheProfilesJournal standing)
{
    switch (standing) {
    case AtTheProfilesJournal::Folder: return "AFolder";
    case AtTheProfilesJournal::Pipe: return "APipe";
    case AtTheProfilesJournal::FileLink: return "ALinkToAFile";
    case AtTheProfilesJournal::DanglingLink: return "ALinkToNothing";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(
    ProfileLockHeldOrNot, ProfileJournalNotAFileTest,
    ::testing::Combine(::testing::Values(AtTheProfilesJournal::Folder, AtTheProfilesJournal::Pipe,
                                         AtTheProfilesJournal::FileLink, AtTheProfilesJournal::DanglingLink),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<AtTheProfilesJournal, bool>>& info) {
        return nameOf(std::get<0>(info.param)) +
               (std::get<1>(info.param) ? "TheProfilesLockHeld" : "NoLockOnTheProfile");
    });

// The profile's own file moved away in play and something put at its name
// (a folder, a pipe, a link to a device, to a file outside the folder or to
// nothing), then Escape's checkpoint: the checkpoint stands and its menu
// opens, the save keeps the play, and the profile's box names the file and
// what stands there, with what to do (it said only "attempt to write a
// readonly database", as SQLite finds a file moved from its name); nothing is
// read or written where a link leads.
class ProfileNotAFileTest : public RefusedStepsPlayedTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProfileNotAFileTest, IsToldAsWhatStandsThereAndTheGameGoesOn)
{
    namespace fs = std::filesystem;
    listAsActiveCareer();
    ASSERT_NE(openGame(), nullptr);
    KVRegionMapScene* before = map;
    const std::string core = map->getCoreDb()->getDbPath();
    const sgtest::OutsideTheFolder outside(fs::path(core).parent_path().string());
    std::vector<sgtest::NotAFile> kinds = sgtest::notAFileKinds(outside.nothing());
    kinds.push_back({"a link to a file outside the folder",
                     [&outside](const std::string& at) { fs::create_symlink(outside.file(), at); }, "a link"});
    const sgtest::NotAFile& kind = kinds.at(static_cast<size_t>(GetParam()));
    SCOPED_TRACE(kind.name);
    const int listedTurn = profileTurn();
    const std::string away = core + ".away";
    fs::rename(core, away);
    kind.put(core);
    struct Mend {
        std::string core;
        std::string away;
        ~Mend()
        {
            if (!away.empty()) {
                std::error_code ec;
                fs::remove_all(core, ec);
                fs::rename(away, core, ec);
            }
        }
    } mend{core, away};
    const int turn = map->getGameData()->getTurn();

    pressBack();
    frame();
    frame();
    EXPECT_EQ(mapInPlay(), before) << "nothing of the game was undone";
    EXPECT_NE(escapeMenu(), nullptr) << "the checkpoint stood and the menu opened";
    EXPECT_EQ(notListedBox(), std::string(KVTurnProcessor::kTurnNotListedText) + "The file " + core + " is " +
                                  kind.standing + ", put in place of the game's own file: put the game's file back");
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), turn) << "the save keeps the play";
    EXPECT_TRUE(outside.untouched());
    if (std::string(kind.standing) == "a folder") {
        EXPECT_TRUE(fs::is_empty(core)) << "nothing was written into the folder";
    }
    fs::remove_all(core);
    fs::rename(away, core);
    mend.away = "";
    EXPECT_EQ(profileTurn(), listedTurn) << "the captains' list keeps the turn it had";
}

std::string kindNameOf(const ::testing::TestParamInfo<int>& info)
{
    const char* names[] = {"AFolder", "APipe", "ALinkToADevice", "ALinkToNothing", "ALinkToAFileOutside"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachKind, ProfileNotAFileTest, ::testing::Range(0, 5), kindNameOf);

// The profile refusing the turn as the player quits to the main menu keeps
// the game as committed and is told there, on the main menu, in words of
// its own: nothing of the map that goes is left to answer it.
TEST_F(RefusedStepsPlayedTest, AProfileThatRefusesTheTurnAsThePlayerQuitsIsToldOnTheMainMenu)
{
    listAsActiveCareer();
    exec("UPDATE GameData SET turn = 300;");
    ASSERT_NE(openGame(), nullptr);
    pressBack();
    frame();
    KVEMenuBox* menu = escapeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(profileTurn(), 300) << "Escape's checkpoint listed the turn";
    // A turn played since, held in memory: the checkpoint writes it.
    map->getGameData()->setTurn(301);
    sgtest::ReleaseRefusal refusal;
    refusal.tableWrite = "Games";
    refuseOnProfile(refusal);
    ASSERT_TRUE(pressMatching(menu, "Quit to Menu", sgtest::itemWithIcon("btn_mainmenu_normal.png")));
    stopRefusingOnProfile();
    ASSERT_EQ(refusal.refused, 1) << "the profile's copy of the turn was refused";
    const std::string said = std::string(KVTurnProcessor::kTurnNotListedText) + "not authorized";
    CCGMainMenu* mainMenu = nullptr;
    for (int i = 0; i < 30 && (mainMenu == nullptr || notListedBox(mainMenu).empty()); ++i) {
        tick(0.1f);
        mainMenu = dynamic_cast<CCGMainMenu*>(findNode(
            director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<CCGMainMenu*>(n) != nullptr; }));
    }
    ASSERT_NE(mainMenu, nullptr) << "the game quit to the main menu";
    EXPECT_EQ(notListedBox(mainMenu), said) << "the main menu's box says what the profile could not take";
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), 301) << "the checkpoint wrote the game as quit";
    const std::string listed =
        "SELECT turn FROM Games WHERE _id = " + std::to_string(sgtest::ScreenDatabases::kSlot) + ";";
    EXPECT_EQ(databases().profile->getDb()->execScalar(listed.c_str(), -1), 300)
        << "the captains' list keeps the turn it had";
    for (int i = 0; i < 40; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(notListedBox(mainMenu), said) << "the box stays until it is closed";
    ASSERT_TRUE(pressMatching(mainMenu->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    EXPECT_EQ(mainMenu->getModalLayer(), nullptr) << "Continue closed the box";
}

// Two refusals of the profile as the player quits to the main menu, the
// unlock of a milestone reached since the game's menu opened and the turn,
// met at the quit's commit: the main menu tells each in a box of its own,
// after its own notice of the folder it found at the profile's journal and
// moved aside, the second once the first is closed (the second went with
// the map).
TEST_F(RefusedStepsPlayedTest, TwoRefusalsOfTheProfileAsThePlayerQuitsAreBothToldOnTheMainMenu)
{
    listAsActiveCareer();
    exec("UPDATE GameData SET turn = 300;");
    exec("DELETE FROM GameScore WHERE scoreType = 1;");
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 9);");
    ASSERT_NE(openGame(), nullptr);
    pressBack();
    frame();
    KVEMenuBox* menu = escapeMenu();
    ASSERT_NE(menu, nullptr);
    // A new world visited as a step of play: its milestone's unlock waits
    // for the save's next commit.
    gamedb::runUnderSavepoint(*databases().save->getDb(), "world_visited",
                              [this] { map->getTurnProcessor()->countScore(1); });
    ASSERT_EQ(sql("SELECT COUNT(*) FROM CharacterAward;"), 1) << "the milestone is reached";
    FolderAtProfileJournal folder(*map->getCoreDb()->getDb());
    ASSERT_TRUE(pressMatching(menu, "Quit to Menu", sgtest::itemWithIcon("btn_mainmenu_normal.png")));
    const std::string reason =
        "The file " + folder.path + " is a folder, put where the game keeps a file of its own: take it away";
    CCGMainMenu* mainMenu = nullptr;
    for (int i = 0; i < 30 && (mainMenu == nullptr || mainMenu->getModalLayer() == nullptr); ++i) {
        tick(0.1f);
        mainMenu = dynamic_cast<CCGMainMenu*>(findNode(
            director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<CCGMainMenu*>(n) != nullptr; }));
    }
    ASSERT_NE(mainMenu, nullptr) << "the game quit to the main menu";
    ASSERT_EQ(mainMenu->getModalTag(), CCGMainMenu::kDamagedProfileTag) << "the menu's own notice first";
    ASSERT_TRUE(pressMatching(mainMenu->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    for (const std::string& said : {KVTurnProcessor::kUnlockNotListedText + reason + KVTurnProcessor::kUnlockLaterText,
                                    KVTurnProcessor::kTurnNotListedText + reason}) {
        SCOPED_TRACE(said);
        for (int i = 0; i < 10 && notListedBox(mainMenu).empty(); ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(notListedBox(mainMenu), said);
        ASSERT_NE(mainMenu->getModalLayer(), nullptr);
        ASSERT_TRUE(pressMatching(mainMenu->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        tick(0.2f);
    }
    EXPECT_EQ(mainMenu->getModalLayer(), nullptr) << "nothing more to tell";
}

// The course's step to a world, reached as the orbit's entry ends, goes as
// a step: the save refusing it undoes it, the game is made again from the
// save and says why; the next arrival there takes the step off the course.
TEST_F(RefusedStepsPlayedTest, AReachedWorldsCourseStepTheSaveRefusesIsToldAndTheNextArrivalTakesIt)
{
    exec("DELETE FROM GamePathStep; INSERT INTO GamePathStep (quadrantId, worldId) VALUES (0, 1);");
    ASSERT_NE(openGame(), nullptr);
    sgtest::ReleaseRefusal refusal;
    refusal.tableWrite = "GamePathStep";
    refuse(refusal);
    KVRegionMapScene* before = map;
    arriveAtWorld();
    for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
        tick(0.1f);
    }
    tick(0.5f);
    stopRefusing();
    ASSERT_EQ(refusal.refused, 1) << "the course step's removal was refused";
    EXPECT_EQ(refusal.refusedStatement, "DELETE FROM GamePathStep");
    ASSERT_NE(mapInPlay(), before) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep WHERE worldId = 1;"), 1) << "the save keeps the step";

    ASSERT_TRUE(closeUndoneBox());
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(1.0f);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GamePathStep;"), 0) << "the arrival that stands takes the step";
}

// A folder at the profile's journal refuses the captain's new face and then
// his new hat: each time the box says so on the studio, while it stands,
// with the profile's reason, and stays against a click beside it; the save
// keeps the look. A checkpoint while the folder stands is refused too; once
// the folder is taken away, the next checkpoint copies the look and the
// face from the save to the profile, and Load Captain draws the captain as
// the save holds him (no box came of the look's refusal, and the profile
// kept the old figure for good; then the box went at a click beside it, and
// the checkpoint's copy of the face went untested).
TEST_F(RefusedStepsPlayedTest, ALookTheProfileRefusesIsToldOnTheStudioAndTheNextCheckpointListsIt)
{
    listAsActiveCareer();
    ASSERT_NE(openGame(), nullptr);
    // The career the map plays, held by the map from here, as a load hands
    // it the career.
    KVECoreDataModel* career = map->getCoreDb()->readGamesWithCoreDataById(sgtest::ScreenDatabases::kSlot);
    ASSERT_EQ(career->getId(), sgtest::ScreenDatabases::kSlot);
    career->retain();
    map->setActiveGame(career);
    // The list agrees with the save before the change.
    const std::string figure = captainfiles::captainFigure(*databases().save, databases().data.get());
    profile("UPDATE Games SET game_setup1 = '" + figure + "', character_id = " +
            std::to_string(sql("SELECT faceId FROM GameCharacter WHERE _id = 1;")) +
            " WHERE _id = " + std::to_string(sgtest::ScreenDatabases::kSlot) + ";");
    KVRegionMapScene* before = map;
    const std::string listed = listedCaptain();
    ASSERT_EQ(listed, savedCaptain());
    KVStatusCrewStudio* studio = openCaptainsStudio();
    ASSERT_NE(studio, nullptr);
    const std::string accessory = "SELECT skinAccessoryId FROM GameCharacter WHERE _id = 1;";
    const std::string face = "SELECT faceId FROM GameCharacter WHERE _id = 1;";
    const int worn = sql(accessory);
    const int faceBefore = sql(face);

    FolderAtProfileJournal folder(*map->getCoreDb()->getDb());
    const std::string refused = "The captain's look could not be recorded in the profile: disk I/O error: " +
                                folder.path +
                                " is a folder, not a file. The list of saved captains shows him as he was until the "
                                "next checkpoint.";
    for (const auto& [what, arrow] : {std::make_pair("the next face", nextArrow(0)),
                                      std::make_pair("the next hat", nextArrow(2))}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(pressMatching(studio, what, arrow));
        frame();
        frame();
        ASSERT_EQ(mapInPlay(), before) << "nothing of the game was undone";
        KVLayer* screen = nullptr;
        findNode(director->getRunningScene(), [&screen](sg::SGNode* n) {
            auto* layer = dynamic_cast<KVLayer*>(n);
            screen = screen == nullptr && layer != nullptr && layer->getModalLayer() != nullptr ? layer : screen;
            return false;
        });
        ASSERT_NE(screen, nullptr) << "a box is open over the studio";
        EXPECT_EQ(findNode(screen, [studio](sg::SGNode* n) { return n == studio; }), studio)
            << "on the screen that holds the studio";
        EXPECT_EQ(notListedBox(screen), refused);
        clickAt(sg::SGPoint(5.0f, 5.0f));
        tick(0.2f);
        EXPECT_EQ(notListedBox(screen), refused) << "a click beside the box leaves it";
        ASSERT_NE(screen->getModalLayer(), nullptr);
        ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        EXPECT_EQ(screen->getModalLayer(), nullptr) << "its Continue closed it";
    }
    ASSERT_NE(sql(face), faceBefore) << "the save keeps the new face";
    ASSERT_NE(sql(accessory), worn) << "and the new hat";
    // Back on the map, the studio, the sheet and the manifest closed, and a
    // checkpoint while the folder stands.
    for (int i = 0; i < 6 && director->getRunningScene() != map->getParent(); ++i) {
        pressBack();
        tick(0.5f);
    }
    ASSERT_EQ(director->getRunningScene(), map->getParent()) << "back on the map";
    ASSERT_TRUE(map->getTurnProcessor()->runTurnCheckpoint());
    frame();

    folder.lift();
    EXPECT_EQ(listedCaptain(), listed) << "the profile keeps the figure it had";
    ASSERT_TRUE(map->getTurnProcessor()->runTurnCheckpoint());
    EXPECT_EQ(listedCaptain(), savedCaptain()) << "the checkpoint copies the captain's look and face from the save";
    EXPECT_NE(listedCaptain(), listed);

    KVMenuManageGames* captains = KVMenuManageGames::create();
    ASSERT_NE(captains, nullptr);
    captains->retain();
    ASSERT_NE(captains->selectedGame(), nullptr);
    EXPECT_EQ(captains->selectedGame()->getId(), sgtest::ScreenDatabases::kSlot);
    EXPECT_EQ(captains->selectedGame()->getGame_setup1(),
              captainfiles::captainFigure(*databases().save, databases().data.get()))
        << "Load Captain draws the captain the save holds";
    captains->release();
}

// Two refusals of the profile in one stretch, the unlock a milestone earned
// and the checkpoint's turn, met at one commit: each is told in a box of its
// own, the first as soon as it is met and the second once the first is
// closed (the turn's box alone was shown, over the unlock's); once the
// refusal is lifted, the next checkpoint records the unlock (it never
// came).
TEST_F(RefusedStepsPlayedTest, TwoRefusalsOfTheProfileAtOneCheckpointAreBothTold)
{
    constexpr int kWorldFallUnlock = 1;
    listAsActiveCareer();
    exec("UPDATE GameData SET turn = 300;");
    exec("DELETE FROM GameKnownPlanet;");
    exec("DELETE FROM GameScore WHERE scoreType = 1;");
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 9);");
    ASSERT_NE(openGame(), nullptr);
    KVRegionMapScene* before = map;
    arriveAtWorld();
    auto* orbit = shown<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(0.5f);
    ASSERT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 1;"), 10) << "the milestone is reached";

    FolderAtProfileJournal folder(*map->getCoreDb()->getDb());
    ASSERT_TRUE(map->getTurnProcessor()->runTurnCheckpoint());
    frame();
    ASSERT_EQ(mapInPlay(), before) << "nothing of the game was undone";
    const std::string reason =
        "The file " + folder.path + " is a folder, put where the game keeps a file of its own: take it away";
    // The box says what becomes of the unlock: the checkpoint that follows
    // a profile that takes it again records it.
    EXPECT_EQ(notListedBox(orbit), "The award is won, but the profile could not record the unlock it earns: " + reason +
                                       ". A later checkpoint records the unlock.");
    ASSERT_NE(orbit->getModalLayer(), nullptr);
    ASSERT_TRUE(pressMatching(orbit->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    frame();
    EXPECT_EQ(notListedBox(orbit), KVTurnProcessor::kTurnNotListedText + reason) << "the next box tells the turn";
    ASSERT_NE(orbit->getModalLayer(), nullptr);
    ASSERT_TRUE(pressMatching(orbit->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    frame();
    EXPECT_EQ(orbit->getModalLayer(), nullptr) << "nothing more to tell";

    // Once the folder is taken away, the next checkpoint records the unlock
    // the save's award earned.
    folder.lift();
    KV2CoreDb* profile = map->getCoreDb();
    EXPECT_FALSE(profile->isUnlocked(kWorldFallUnlock));
    ASSERT_TRUE(map->getTurnProcessor()->runTurnCheckpoint());
    EXPECT_TRUE(profile->isUnlocked(kWorldFallUnlock)) << "the checkpoint catches up the unlock";
}

// A step a screen over the map takes that the save refuses, met as the
// player presses the screen's control: the step is undone, the game is made
// again from the save and its box says why, once. The screen, which goes
// with the play it showed, tells nothing of its own (no passing notice, no
// box of its own); the game's box stays at a click beside it until its
// Continue, and none follows it.
TEST_F(RefusedStepsPlayedTest, AStepAScreenTakesThatTheSaveRefusesIsToldOnceByTheGameMadeAgain)
{
    struct Case {
        const char* name;
        // The step's savepoint, whose release the save refuses.
        const char* step;
        // Opens the screen as the player does.
        std::function<KVLayer*()> open;
        // The control pressed there.
        std::function<bool(sg::SGNode*)> control;
    };
    const auto gender = [](sg::SGNode* node) {
        return sgtest::itemWithIcon("btn_gender_male.png")(node) || sgtest::itemWithIcon("btn_gender_female.png")(node);
    };
    const Case cases[] = {
        {"the studio's gender", "studio_gender", [this] { return openCaptainsStudio(); }, gender},
        {"the sheet's star", "sheet_star", [this] { return openCaptainsSheet(); }, star(0)},
        {"a card's star on the manifest", "crew_star", [this] { return openManifest(); }, star(0)},
    };
    // Whatever a screen tells of its own: a passing notice, or its box.
    const auto toldByAScreen = [this] {
        return findNode(director->getRunningScene(), [](sg::SGNode* node) {
                   auto* screen = dynamic_cast<KVLayer*>(node);
                   return node->getTag() == KVLayer::kNoticeTag ||
                          (screen != nullptr && screen->getModalTag() == KVLayer::kRefusalBoxTag);
               }) != nullptr;
    };
    ASSERT_NE(openGame(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVRegionMapScene* before = map;
        sgtest::ReleaseRefusal refusal;
        refusal.name = c.step;
        KVLayer* screen = c.open();
        ASSERT_NE(screen, nullptr);
        refuse(refusal);
        ASSERT_TRUE(pressMatching(screen, c.name, c.control));
        stopRefusing();
        ASSERT_EQ(refusal.refused, 1) << "the step's release was refused";
        EXPECT_FALSE(toldByAScreen()) << "the screen tells nothing of its own";
        tick(0.5f);
        ASSERT_NE(mapInPlay(), before) << "the game was made again";
        const std::string told = std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized";
        EXPECT_EQ(undoneBox(), told);
        clickAt(sg::SGPoint(5.0f, 5.0f));
        tick(0.2f);
        EXPECT_EQ(undoneBox(), told) << "a click beside the box leaves it";
        EXPECT_FALSE(toldByAScreen()) << "told once";
        ASSERT_TRUE(closeUndoneBox());
        frame();
        EXPECT_EQ(map->getModalLayer(), nullptr) << "no box follows";
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
    }
}

}  // namespace
