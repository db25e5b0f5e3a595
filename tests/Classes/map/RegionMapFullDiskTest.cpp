// A game the map brought back to its last checkpoint for a full disk, that
// meets the full disk again before any of it has reached the disk, cannot
// go on: the player is sent to the main menu instead of round the loading
// screen. Either sign is enough: the map brought back has not yet shown its
// notice, or the save on disk is unchanged since the return.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "Classes/playthrough/FullDiskGameFixture.h"
#include "app/CCGMainMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVShellScreens.h"
#include "models/profile/KVECoreDataModel.h"
#include "extensions/SGTableView.h"
#include "support/SGLoopTakers.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "app/KVMenuManageGames.h"
#include "actions/SGCallFunc.h"
#include "support/SGReleaseRefusal.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVECoreDb.h"
#include "labels/SGLabelBMFont.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapScene.h"
#include "services/KVMenuScreens.h"
#include "support/SGFileFault.h"
#include "ui/KVLayer.h"
#include "support/SGFileUtils.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "support/SGUserPermissions.h"

namespace {

// Reads the profile as a frame of the map does, from a table it lacks
// unless another read is given.
class ProfileReader : public sg::SGObject {
public:
    explicit ProfileReader(CppSQLite3DB* profile, std::string sql = "SELECT COUNT(*) FROM no_such_table;")
        : m_profile(profile), m_sql(std::move(sql))
    {
    }
    void read() { m_profile->execScalar(m_sql.c_str()); }

private:
    CppSQLite3DB* m_profile;
    std::string m_sql;
};

class RegionMapFullDiskTest : public playthrough::FullDiskGameTest {
protected:
    void SetUp() override
    {
        FullDiskGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The shell's main menu and loading of a game, each load counted.
        KVMenuScreenMakers menu;
        menu.mainMenu = []() -> sg::SGLayer* { return CCGMainMenu::create(); };
        menu.enterGame = [this](int gameId) {
            ++loads;
            KVLoadingSceneRegionMap::enterGame(gameId, KVLoadingSceneRegionMap::kToRegionMap);
        };
        setMenuScreenMakers(std::move(menu));
    }

    void TearDown() override
    {
        registerShellScreens();
        FullDiskGameTest::TearDown();
    }

    // The words of the box with the title given open on the map, its lines
    // joined; empty when no such box is open.
    static std::string boxOf(KVRegionMapScene* on, const std::string& title)
    {
        std::string told;
        bool titled = false;
        findNode(on != nullptr ? on->getModalLayer() : nullptr, [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            const std::string shown = label != nullptr && label->getString() != nullptr ? label->getString() : "";
            if (shown == title) {
                titled = true;
            } else if (!shown.empty()) {
                told += (told.empty() ? "" : "\n") + shown;
            }
            return false;
        });
        return titled ? told : std::string();
    }
    void pressContinue(KVRegionMapScene* on)
    {
        ASSERT_TRUE(pressMatching(on->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
    }

    // The profile's box on the map in play says the words given; once it is
    // closed no box is left, and the game goes on: a course is set and
    // written.
    void expectTheProfilesBoxAndPlayGoesOn(KVRegionMapScene* on, const std::string& words)
    {
        EXPECT_EQ(boxOf(on, KVRegionMapScene::kNotListedTitle), words);
        if (on->getModalTag() == KVRegionMapScene::kNotListedNoticeTag) {
            pressContinue(on);
        }
        EXPECT_EQ(on->getModalLayer(), nullptr) << "every box is closed";
        for (int i = 0; i < 60 && !on->isIdle(); ++i) {
            tick(0.1f);
        }
        tick(1.1f);
        setCourseTo(on, {36, 29});
        EXPECT_TRUE(on->getShipFigure()->isMoving()) << "the game goes on: the course is set";
        EXPECT_EQ(on->getGameDb()->getDb()->execScalar(kDestination, -1), 36) << "and written";
    }

    int loads = 0;
};

// The map brought back meets the disk as it enters (its region's rumour is
// marked known), before it has shown its notice: to the main menu, even
// though the save on disk changed since the return (a write of the loading
// found room for a moment).
TEST_F(RegionMapFullDiskTest, MetAgainBeforeTheNoticeShowsSendsThePlayerToTheMenu)
{
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    commitAWriteOnEntry(first);

    full.arm(true);
    setCourseTo(first, {36, 29});
    ASSERT_GT(full.refused(), 0) << "the course's write met the full disk";
    const std::string path = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));

    const std::string said = mainMenuSaying();
    full.arm(false);
    ASSERT_FALSE(said.empty()) << "the player is at the main menu";
    EXPECT_NE(said.find("the disk stayed full"), std::string::npos) << said;
    EXPECT_EQ(loads, 1) << "the game was loaded again once";
}

// Two refusals of the profile met as the game goes back to its checkpoint,
// and the disk still full as the game comes back, so that the player is
// sent to the main menu: the main menu tells why, then each refusal in a
// box of its own, one after another, each staying against a click beside
// it; a second captain launched from Load Captain is told nothing of the
// first (the main menu told neither, and the second captain's map told both
// as if they were his).
TEST_F(RegionMapFullDiskTest, RefusalsLeftAsTheGameGivesWayToTheMainMenuAreToldThereAndNotToTheNextCaptain)
{
    const sgtest::LoopTakers atLoop;
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    commitAWriteOnEntry(first);
    // A second captain on the same galaxy, as Load Captain lists him.
    constexpr int kSecond = 2;
    std::filesystem::copy_file(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot),
                               CCGGameDb::gameDatabasePath(kSecond));
    profile("INSERT INTO Games (_id, difficult, game_title, active, region_id, turn, rUsed, rHash) VALUES (" +
            std::to_string(kSecond) + ", 2, 'Oren', 0, " + std::to_string(sgtest::ScreenDatabases::kMapId) +
            ", 200, 0, 0);");
    profile("INSERT INTO CoreData (_id, level, factionId, shipId, turn, status, shipName) VALUES (" +
            std::to_string(kSecond) + ", 3, 3, " + std::to_string(ship) + ", 200, 0, 'Kestrel');");

    full.arm(true);
    setCourseTo(first, {36, 29});
    ASSERT_GT(full.refused(), 0) << "the course's write met the full disk";
    ASSERT_EQ(KVRegionMap::runningGame(), first) << "the game is on its way back to its checkpoint";
    const std::string profilePath = KVECoreDb::profileDatabasePath();
    for (const char* table : {"no_such_table", "no_other_table"}) {
        auto* reader = new ProfileReader(first->getCoreDb()->getDb(), std::string("SELECT COUNT(*) FROM ") + table);
        reader->autorelease();
        director->getRunningScene()->runAction(
            sg::SGCallFunc::create(reader, callfunc_selector(ProfileReader::read)));
        frame();
    }
    const std::string said = mainMenuSaying();
    full.arm(false);
    ASSERT_NE(said.find("the disk stayed full"), std::string::npos) << said;
    auto* menu = static_cast<CCGMainMenu*>(
        findNode(director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<CCGMainMenu*>(n) != nullptr; }));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(menu->getModalLayer(), "btn_continue_normal.png")) << "the box of the full disk";
    tick(0.2f);
    for (const char* table : {"no_such_table", "no_other_table"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(menu->getModalTag(), KVRegionMapScene::kNotListedNoticeTag) << "the next refusal is told";
        if (menu->getModalTag() != KVRegionMapScene::kNotListedNoticeTag) {
            break;
        }
        EXPECT_EQ(sgtest::shownText(menu->getModalLayer()),
                  "The profile " + profilePath + " could not be read or written (no such table: " + table +
                      "). The game goes on as its save holds it; the list of saved captains reads it from the save. " +
                      KVRegionMapScene::kNotListedTitle + " ");
        clickAt(sg::SGPoint(5.0f, 5.0f));
        tick(0.2f);
        ASSERT_EQ(menu->getModalTag(), KVRegionMapScene::kNotListedNoticeTag) << "a click beside it leaves it";
        ASSERT_TRUE(sgtest::pressIcon(menu->getModalLayer(), "btn_continue_normal.png"));
        tick(0.2f);
    }
    EXPECT_EQ(menu->getModalLayer(), nullptr) << "nothing more to tell";

    // The second captain, launched as the player launches him.
    registerShellScreens();
    ASSERT_TRUE(pressMatching(menu, "Load Captain", sgtest::itemWithIcon("btn_loadgame_normal.png")));
    tick(0.5f);
    auto* captains = static_cast<KVMenuManageGames*>(findNode(
        director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVMenuManageGames*>(n) != nullptr; }));
    ASSERT_NE(captains, nullptr);
    for (int i = 0; i < captains->getGameCount() && captains->selectedGame()->getId() != kSecond; ++i) {
        sg::extension::SGTableViewCell* cell = captains->getTableView()->cellAtIndex(static_cast<unsigned>(i));
        if (cell != nullptr &&
            static_cast<KVECoreDataModel*>(captains->getGames()->objectAtIndex(i))->getId() == kSecond) {
            clickNode(cell);
        }
    }
    ASSERT_EQ(captains->selectedGame()->getId(), kSecond);
    ASSERT_TRUE(pressDrawn(captains->getLaunchButton(), "Launch"));
    KVRegionMapScene* second = mapEntered(first, [](KVRegionMapScene* map) { return map->isIdle(); });
    ASSERT_NE(second, nullptr) << "the second captain plays";
    ASSERT_EQ(second->getGameDb()->getSlotNumber(), kSecond);
    tick(1.1f);
    EXPECT_EQ(second->getModalLayer(), nullptr) << sgtest::shownText(second->getModalLayer());
}

// The map brought back has shown its notice and the player closed it; the
// next step meets the full disk with nothing written since the return: to
// the main menu.
TEST_F(RegionMapFullDiskTest, MetAgainWithTheSaveUnchangedSinceTheReturnSendsThePlayerToTheMenu)
{
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();

    full.arm(true);
    setCourseTo(first, {36, 29});
    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game went back to its checkpoint";
    closeNotice(again);
    ASSERT_EQ(mapEntered(first, [](KVRegionMapScene* map) { return map->isIdle(); }), again);
    tick(1.1f);

    setCourseTo(again, {36, 29});
    const std::string said = mainMenuSaying();
    full.arm(false);
    ASSERT_FALSE(said.empty()) << "the player is at the main menu";
    EXPECT_NE(said.find("the disk stayed full"), std::string::npos) << said;
    EXPECT_EQ(loads, 1) << "the game was loaded again once";
}

// A step whose failure made SQLite end the save's whole transaction (a
// statement that rolls it all back): what was played since the checkpoint
// is gone, not only the step, so the game is not made again from the rows
// the rollback left; it goes back to its last checkpoint and says so.
TEST_F(RegionMapFullDiskTest, AStepWhoseFailureEndedTheTransactionSendsTheGameBackToItsCheckpoint)
{
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    sgtest::ownSql(*first->getGameDb()->getDb(),
                   "CREATE TEMP TRIGGER ends_the_transaction BEFORE UPDATE OF destTileX ON GameShip BEGIN SELECT "
                   "RAISE(ROLLBACK, 'the transaction was ended'); END;");
    setCourseTo(first, {36, 29});
    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game went back to its checkpoint";
    EXPECT_EQ(loads, 1) << "loaded again from its file";
    EXPECT_NE(noticeOf(again).find("The save lost what was played since then (the transaction was ended): nothing "
                                   "of it was kept."),
              std::string::npos)
        << noticeOf(again);
    closeNotice(again);
}

// A read of the save that fails as the map's bar draws (its count of the
// hold, read again each frame after the save moved) reaches no screen that
// takes it: no frame ends the program. The program's loop hands it to the
// running game, which goes back to its last checkpoint with a box naming
// the save and the save's own reason.
TEST_F(RegionMapFullDiskTest, AReadThatFailsAsTheBarDrawsIsTakenAtTheLoopAndTheGameGoesOnFromItsCheckpoint)
{
    const sgtest::LoopTakers atLoop;
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    tick(0.5f);
    const int money = first->getGameData()->getMoney();
    // From here every read of the hold fails; a write the bar follows has
    // it drawn again.
    sgtest::ownSql(*first->getGameDb()->getDb(), "DROP TABLE ShipCargo;");
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET money = money + 1;");
    KVRegionMapScene* again = nullptr;
    EXPECT_NO_THROW(again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); }));
    ASSERT_NE(again, nullptr) << "the game went back to its checkpoint";
    const std::string notice = noticeOf(again);
    const std::string path = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    EXPECT_NE(notice.find("The save " + path + " could not be read or written (no such table: ShipCargo)"),
              std::string::npos)
        << notice;
    EXPECT_EQ(again->getGameData()->getMoney(), money) << "the game is the checkpoint's";
    EXPECT_EQ(again->getGameDb()->getDb()->execScalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ShipCargo';"),
              1)
        << "the hold is the checkpoint's";
    closeNotice(again);
}

// A read of the profile that fails in one of the map's frames is the
// profile's failure, not the save's: the failure carries the profile's file,
// nothing of the game is undone or loaded again, and a box names the
// profile and its reason while the game goes on as its save holds it.
TEST_F(RegionMapFullDiskTest, AProfileReadThatFailsInAFrameIsToldAsTheProfilesAndTheGameGoesOn)
{
    const sgtest::LoopTakers atLoop;
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    tick(0.5f);
    const int money = first->getGameData()->getMoney();
    auto* reader = new ProfileReader(first->getCoreDb()->getDb());
    reader->autorelease();
    first->runAction(sg::SGCallFunc::create(reader, callfunc_selector(ProfileReader::read)));
    tick(0.5f);
    EXPECT_EQ(loads, 0) << "the game is not loaded again";
    EXPECT_EQ(KVRegionMap::runningGame(), first) << "nor made again";
    EXPECT_EQ(first->getGameData()->getMoney(), money);
    ASSERT_EQ(first->getModalTag(), KVRegionMapScene::kNotListedNoticeTag) << "a box tells the profile's failure";
    std::string told;
    findNode(first->getModalLayer(), [&told](sg::SGNode* node) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (label != nullptr && label->getString() != nullptr) {
            told += std::string(label->getString()) + "\n";
        }
        return false;
    });
    EXPECT_NE(told.find("The profile " + KVECoreDb::profileDatabasePath() +
                        " could not be read or written (no such table: no_such_table). The game goes on as its save "
                        "holds it"),
              std::string::npos)
        << told;
}

// A read of the profile that fails in the frame after a step the save
// refused, while the game waits to be made again from its save, is the
// profile's failure all the same: the game is made again and tells the
// refused step, then the profile's box names the profile and its reason,
// and the game goes on (a folder at the profile's journal stopped the game
// with the box of the save's folder taking no writes, whose close ended the
// program; a table the profile lacks went untold).
struct ProfileRead {
    const char* name;
    bool folderAtJournal;
    const char* read;
    const char* reason;
    friend void PrintTo(const ProfileRead& c, std::ostream* out) { *out << c.name; }
};

class ProfileReadAsTheGameWaitsTest : public RegionMapFullDiskTest, public ::testing::WithParamInterface<ProfileRead> {
};

TEST_P(ProfileReadAsTheGameWaitsTest, IsToldAsTheProfilesOnceTheGameIsMadeAgainAndTheGameGoesOn)
{
    const ProfileRead& c = GetParam();
    const sgtest::LoopTakers atLoop;
    const std::string profile = KVECoreDb::profileDatabasePath();
    const std::string journal = profile + "-journal";
    struct Mend {
        std::string path;
        ~Mend() { std::filesystem::remove_all(path); }
    } mend{journal};
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    const int turn = first->getGameData()->getTurn();
    sgtest::ReleaseRefusal refusal;
    refusal.tableWrite = "GameData";
    refusal.watch(first->getGameDb()->getDb()->handle());
    pressBack();
    sgtest::ReleaseRefusal::unwatch(first->getGameDb()->getDb()->handle());
    ASSERT_EQ(refusal.refused, 1) << "Escape's checkpoint was refused";
    ASSERT_TRUE(first->isRemaking()) << "the game waits to be made again";

    if (c.folderAtJournal) {
        std::filesystem::create_directory(journal);
    }
    auto* reader = new ProfileReader(first->getCoreDb()->getDb(), c.read);
    reader->autorelease();
    director->getRunningScene()->runAction(sg::SGCallFunc::create(reader, callfunc_selector(ProfileReader::read)));
    frame();
    std::filesystem::remove_all(journal);
    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) {
        return map->getModalTag() == KVRegionMapScene::kUndoneStepNoticeTag;
    });
    ASSERT_NE(again, nullptr) << "the game was made again and tells the refused step; shown instead: "
                              << boxOf(first, "Not saved");
    EXPECT_EQ(loads, 0) << "from the save it holds, not loaded again";
    EXPECT_EQ(KVRegionMap::runningGame(), again);
    EXPECT_EQ(boxOf(again, KVRegionMapScene::kUndoneStepTitle),
              std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
    pressContinue(again);
    tick(0.2f);
    expectTheProfilesBoxAndPlayGoesOn(
        again, "The profile " + profile + " could not be read or written (" + c.reason +
                   (c.folderAtJournal ? ": " + journal + " is a folder, not a file" : std::string()) +
                   "). The game goes on as its save holds it; the list of saved captains reads it from the save.");
    // The save holds the game as it stood.
    EXPECT_EQ(again->getGameData()->getTurn(), turn);
    EXPECT_EQ(KVRegionMap::runningGame(), again);
}

INSTANTIATE_TEST_SUITE_P(
    ProfileFailures, ProfileReadAsTheGameWaitsTest,
    ::testing::Values(ProfileRead{"AFolderAtItsJournal", true, "SELECT COUNT(*) FROM Games;", "disk I/O error"},
                      ProfileRead{"ATableItLacks", false, "SELECT COUNT(*) FROM no_such_table;",
                                  "no such table: no_such_table"}),
    [](const ::testing::TestParamInfo<ProfileRead>& info) { return std::string(info.param.name); });

// A read of the profile that fails in the frame after a write met the full
// disk, while the game leaves for its last checkpoint: the map loaded again
// tells the full disk, and once its box is closed the profile's box, and
// the game goes on (the failure went untold).
TEST_F(RegionMapFullDiskTest, AProfileReadThatFailsAsTheGameGoesBackToItsCheckpointIsToldByTheMapLoadedAgain)
{
    const sgtest::LoopTakers atLoop;
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    full.arm(true);
    setCourseTo(first, {36, 29});
    full.arm(false);
    ASSERT_GT(full.refused(), 0) << "the course's write met the full disk";
    ASSERT_EQ(KVRegionMap::runningGame(), first) << "the game is on its way back to its checkpoint";
    auto* reader = new ProfileReader(first->getCoreDb()->getDb());
    reader->autorelease();
    director->getRunningScene()->runAction(sg::SGCallFunc::create(reader, callfunc_selector(ProfileReader::read)));
    frame();
    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game went back to its checkpoint";
    EXPECT_EQ(loads, 1) << "loaded again from its file";
    EXPECT_EQ(boxOf(again, KVRegionMapScene::kNotListedTitle), "") << "the full disk's box is read first";
    closeNotice(again);
    tick(0.2f);
    expectTheProfilesBoxAndPlayGoesOn(again, "The profile " + KVECoreDb::profileDatabasePath() +
                                                 " could not be read or written (no such table: no_such_table). The "
                                                 "game goes on as its save holds it; the list of saved captains "
                                                 "reads it from the save.");
}

// A read of the profile that fails once the game stands still with the box
// of a folder that takes no writes: the folder's box, whose close ends the
// program, gives way to the profile's, which stays until its Continue (a
// click beside it leaves it), and then comes back (the profile's words
// showed beside the folder's box as a notice that faded within seconds).
TEST_F(RegionMapFullDiskTest, AProfileReadThatFailsUnderTheFoldersBoxIsToldBeforeTheFoldersBoxComesBack)
{
    const sgtest::LoopTakers atLoop;
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    std::optional<sgtest::ReadOnlyFolder> readOnly;
    readOnly.emplace(sg::SGFileUtils::sharedFileUtils()->getWritablePath());
    setCourseTo(first, {36, 29});
    for (int i = 0; i < 20 && first->getModalTag() != KVRegionMapScene::kFolderNoticeTag; ++i) {
        tick(0.1f);
    }
    readOnly.reset();
    ASSERT_EQ(first->getModalTag(), KVRegionMapScene::kFolderNoticeTag) << "the game stopped for its folder";
    auto* reader = new ProfileReader(first->getCoreDb()->getDb());
    reader->autorelease();
    director->getRunningScene()->runAction(sg::SGCallFunc::create(reader, callfunc_selector(ProfileReader::read)));
    tick(0.2f);
    EXPECT_EQ(KVRegionMap::runningGame(), first);
    EXPECT_EQ(boxOf(first, KVRegionMapScene::kNotListedTitle),
              "The profile " + KVECoreDb::profileDatabasePath() +
                  " could not be read or written (no such table: no_such_table). The list of saved captains reads it "
                  "from the save.");
    clickAt(sg::SGPoint(5.0f, 5.0f));
    tick(5.0f);
    ASSERT_EQ(first->getModalTag(), KVRegionMapScene::kNotListedNoticeTag) << "the box stays";
    pressContinue(first);
    tick(0.2f);
    EXPECT_EQ(first->getModalTag(), KVRegionMapScene::kFolderNoticeTag) << "the folder's box comes back";
    EXPECT_EQ(KVRegionMap::runningGame(), first) << "the game still stands still, not ended";
}

// A refusal of the profile met in the frame in which the save's failure
// sends the game back to its checkpoint is still the profile's to tell: the
// map loaded again shows its own box first and, once that is closed, the
// profile's (the map that went forgot it).
TEST_F(RegionMapFullDiskTest, AProfileRefusalMetAsTheGameGoesBackToItsCheckpointIsToldOnTheMapLoadedAgain)
{
    const sgtest::LoopTakers atLoop;
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    tick(0.5f);
    auto* reader = new ProfileReader(first->getCoreDb()->getDb());
    reader->autorelease();
    // In one frame the profile's read fails (as its actions run) and then
    // the save's read of the hold (as the bar draws).
    sgtest::ownSql(*first->getGameDb()->getDb(), "DROP TABLE ShipCargo;");
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET money = money + 1;");
    first->runAction(sg::SGCallFunc::create(reader, callfunc_selector(ProfileReader::read)));
    KVRegionMapScene* again = nullptr;
    EXPECT_NO_THROW(again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); }));
    ASSERT_NE(again, nullptr) << "the game went back to its checkpoint";
    EXPECT_EQ(again->getModalTag(), KVRegionMapScene::kFullDiskNoticeTag) << "its own box first";
    closeNotice(again);
    tick(0.2f);
    ASSERT_EQ(again->getModalTag(), KVRegionMapScene::kNotListedNoticeTag) << "then the profile's";
    std::string told;
    findNode(again->getModalLayer(), [&told](sg::SGNode* node) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (label != nullptr && label->getString() != nullptr) {
            told += std::string(label->getString()) + "\n";
        }
        return false;
    });
    EXPECT_NE(told.find("The profile " + KVECoreDb::profileDatabasePath() +
                        " could not be read or written (no such table: no_such_table)"),
              std::string::npos)
        << told;
}

}  // namespace
