// A captain's save that cannot be opened is named, with the reason, in a box
// at the main menu that stays until the player closes it, and nothing in the
// file changes; a profile the game may not read still launches the captains
// the list offers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "Classes/playthrough/FullDiskGameFixture.h"
#include "app/CCGMainMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVMenuManageGames.h"
#include "db/KVEBaseDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItem.h"
#include "map/KVRegionMapScene.h"
#include "services/KVMenuScreens.h"
#include "support/SGFileFault.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPipeWatch.h"
#include "support/SGShownText.h"
#include "support/SGUserPermissions.h"

namespace unopenablegame {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// SQLite's verdict on the whole save file, read through a connection of its own.
std::string integrityOf(const std::string& path)
{
    CppSQLite3DB db;
    db.openReadOnly(path.c_str());
    db.setKey(KVEBaseDb::saveDatabaseKey());
    CppSQLite3Query check = db.execQuery("PRAGMA integrity_check;");
    return check.eof() ? "no answer" : check.getStringField(0, "");
}

class UnopenableGameTest : public playthrough::ActiveCareerTest {
protected:
    // The main menu once it is the running screen; null when it never comes.
    CCGMainMenu* mainMenu()
    {
        CCGMainMenu* menu = nullptr;
        for (int i = 0; i < 300 && menu == nullptr; ++i) {
            tick(0.1f);
            menu = static_cast<CCGMainMenu*>(findNode(director->getRunningScene(), [](sg::SGNode* node) {
                return dynamic_cast<CCGMainMenu*>(node) != nullptr;
            }));
        }
        return menu;
    }

    KVRegionMapScene* regionMap()
    {
        return static_cast<KVRegionMapScene*>(findNode(director->getRunningScene(), [](sg::SGNode* node) {
            return dynamic_cast<KVRegionMapScene*>(node) != nullptr;
        }));
    }

    // What the box over the screen says, its lines joined; empty without one.
    static std::string boxSays(KVLayer* screen) { return sgtest::shownText(screen->getModalLayer()); }
};

// Each kind of save the game cannot open: the box names the captain's file
// and the reason and stays until Continue is pressed, standard error has a
// line, and the file is as it was and whole.
TEST_F(UnopenableGameTest, ASaveThatCannotBeOpenedIsNamedWithTheReasonInABoxThatStays)
{
    const std::string path = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    // The fixture's save, with its connection, waits aside while each case
    // puts its own file in the save's place.
    const std::string aside = path + ".fixture";
    // A whole save outside the folder, where a link at the save's name leads.
    const sgtest::OutsideTheFolder outside(fs::path(path).parent_path().string());
    fs::copy_file(path, outside.path("game_1.db"));
    const std::string outsideSave = bytesOf(outside.path("game_1.db"));
    struct Case {
        const char* name;
        // The statements that spoil a copy of the save; empty for a path
        // that is no file.
        const char* spoil;
        std::function<void(const std::string&)> place;
        std::string reason;
    };
    const Case cases[] = {
        {"a table missing", "DROP TABLE GameShip;", nullptr, "no such table"},
        {"no GameData row", "DELETE FROM GameData;", nullptr, "its GameData table has no row"},
        {"an old version whose upgrade fails", "PRAGMA user_version = 3;", nullptr, "already exists"},
        {"a later version", "PRAGMA user_version = 99;", nullptr,
         "was saved by a later version of the game (save version 99; this version opens saves up to version " +
             std::to_string(CCGGameDb::kSchemaVersion) + ")"},
        {"a symbolic link loop", "", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         "is a link, not a file"},
        {"a link to a save outside the folder", "",
         [&](const std::string& p) { fs::create_symlink(outside.path("game_1.db"), p); }, "is a link, not a file"},
        {"a link to nothing outside the folder", "",
         [&](const std::string& p) { fs::create_symlink(outside.nothing(), p); }, "is a link, not a file"},
        {"a named pipe", "", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a pipe, not a file"},
    };
    fs::rename(path, aside);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.place) {
            c.place(path);
        } else {
            fs::copy_file(aside, path);
            CppSQLite3DB copy;
            copy.open(path.c_str());
            copy.setKey(KVEBaseDb::saveDatabaseKey());
            sgtest::ownSql(copy, c.spoil);
            copy.close();
        }
        const std::string before = c.place ? "" : bytesOf(path);

        testing::internal::CaptureStderr();
        enterGameOnRegionMap(sgtest::ScreenDatabases::kSlot);
        CCGMainMenu* menu = mainMenu();
        const std::string logged = testing::internal::GetCapturedStderr();
        ASSERT_NE(menu, nullptr) << "the player is back at the main menu";
        EXPECT_EQ(regionMap(), nullptr);
        EXPECT_NE(logged.find("The saved game " + path + " could not be opened: "), std::string::npos) << logged;

        tick(5.0f);
        EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kGameNoticeTag) << "the box stays until it is closed";
        const std::string said = boxSays(menu);
        EXPECT_NE(said.find("Not opened"), std::string::npos) << said;
        EXPECT_NE(said.find(path), std::string::npos) << "the box names the captain's file: " << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        ASSERT_TRUE(sgtest::pressIcon(menu->getModalLayer(), "btn_continue_normal.png"));
        frame();
        EXPECT_EQ(boxSays(menu), "") << "Continue closed the box";

        if (!c.place) {
            EXPECT_TRUE(bytesOf(path) == before) << "nothing in the file changed";
            EXPECT_EQ(integrityOf(path), "ok");
        }
        leaveEverything();
        fs::remove(path);
        fs::remove(path + "-journal");
    }
    fs::rename(aside, path);
    EXPECT_EQ(integrityOf(path), "ok");
    EXPECT_TRUE(bytesOf(outside.path("game_1.db")) == outsideSave) << "nothing was written where a link leads";
    EXPECT_FALSE(fs::exists(outside.path("game_1.db-journal")));
    EXPECT_TRUE(outside.untouched());
}

// The profile file may not be read: the run keeps its profile in memory, the
// notice says Load Captain offers the saves, and the captain offered there is
// launched onto the region map.
TEST_F(UnopenableGameTest, WithAnUnreadableProfileLoadGameLaunchesTheCaptainsItOffers)
{
    const std::string core = databases().profile->getDbPath();
    // Nothing names the captain but its save.
    profile("DELETE FROM Games; DELETE FROM CoreData;");
    databases().profile->closeDatabase();
    const std::string profileBytes = bytesOf(core);
    fs::permissions(core, fs::perms::none, fs::perm_options::replace);
    takeDamagedProfileNotice();
    {
        const auto asAUser = sgtest::FileFault::permissionsAsAUser();
        CCGMainMenu* menu = CCGMainMenu::create();
        ASSERT_NE(menu, nullptr);
        scene->addChild(menu);
        frame();
        ASSERT_EQ(menu->getModalTag(), CCGMainMenu::kDamagedProfileTag);
        const std::string said = boxSays(menu);
        EXPECT_NE(said.find(core), std::string::npos) << said;
        EXPECT_NE(said.find("Load Captain offers them"), std::string::npos) << said;
        ASSERT_TRUE(sgtest::pressIcon(menu->getModalLayer(), "btn_continue_normal.png"));
        frame();

        ASSERT_TRUE(sgtest::pressIcon(menu->getEntryMenu(), "btn_loadgame_normal.png"));
        auto* captains = shown<KVMenuManageGames>();
        ASSERT_NE(captains, nullptr) << "Load Game lists the saved captains";
        tick(0.5f);
        ASSERT_EQ(captains->getGameCount(), 1) << "the save is offered";
        ASSERT_TRUE(sgtest::pressDrawn(captains->getLaunchButton(), "Launch"));
        KVRegionMapScene* entered = nullptr;
        for (int i = 0; i < 80 && entered == nullptr; ++i) {
            tick(0.1f);
            entered = regionMap();
        }
        EXPECT_NE(entered, nullptr) << "the launch reached the captain's region map";
        leaveEverything();
    }
    fs::permissions(core, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_TRUE(bytesOf(core) == profileBytes) << "the profile file was not touched";
    databases().profile->openDatabase();
}

// core.db made read-only for the player while Load Captain is open, then
// Launch pressed: the game's map opens the profile afresh and finds it kept
// in memory by the run, where no captain is in play. The main menu says at
// once that the launch was dropped and why, the profile's own box after it;
// the captain launched again plays, and the main menu that Quit to Menu
// leads to shows no box for the dropped launch (the menu said only "Profile
// read-only", and the launch's failure, with a false reason about the save,
// came over the menu after the next game's Quit to Menu).
TEST_F(UnopenableGameTest, ALaunchDroppedByAProfileTurnedReadOnlyIsToldThenAndNeverAgain)
{
    const std::string core = databases().profile->getDbPath();
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    takeDamagedProfileNotice();
    auto* menuScene = sg::SGScene::create();
    CCGMainMenu* menu = CCGMainMenu::create();
    ASSERT_NE(menu, nullptr);
    menuScene->addChild(menu);
    director->replaceScene(menuScene);
    frame();
    ASSERT_EQ(menu->getModalTag(), 0) << boxSays(menu);
    ASSERT_TRUE(sgtest::pressIcon(menu->getEntryMenu(), "btn_loadgame_normal.png"));
    auto* captains = shown<KVMenuManageGames>();
    ASSERT_NE(captains, nullptr);
    tick(0.5f);

    fs::permissions(core, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    std::optional<sgtest::UserPermissions> asAUser;
    asAUser.emplace();
    ASSERT_TRUE(sgtest::pressDrawn(captains->getLaunchButton(), "Launch"));
    menu = mainMenu();
    ASSERT_NE(menu, nullptr) << "the player is back at the main menu";
    EXPECT_EQ(regionMap(), nullptr);
    ASSERT_EQ(menu->getModalTag(), CCGMainMenu::kGameNoticeTag) << "the launch is told first: " << boxSays(menu);
    const std::string said = boxSays(menu);
    EXPECT_NE(said.find("Not opened"), std::string::npos) << said;
    EXPECT_NE(said.find("The launch was dropped: the profile " + core +
                        " could not be used as the captain was launched (it takes no writes: Permission denied), "
                        "and the profile this run keeps in memory in its place names no captain in play. The "
                        "captain's save " + save + " was not opened; nothing in it was changed. Launch the captain "
                        "again from Load Captain."),
              std::string::npos)
        << said;
    ASSERT_TRUE(sgtest::pressIcon(menu->getModalLayer(), "btn_continue_normal.png"));
    frame();
    ASSERT_EQ(menu->getModalTag(), CCGMainMenu::kDamagedProfileTag) << "then the profile's box";
    EXPECT_NE(boxSays(menu).find("Profile read-only"), std::string::npos) << boxSays(menu);
    ASSERT_TRUE(sgtest::pressIcon(menu->getModalLayer(), "btn_continue_normal.png"));
    frame();
    EXPECT_EQ(menu->getModalTag(), 0) << boxSays(menu);

    // Launched again, the captain plays; Quit to Menu comes back to a menu
    // with nothing more to tell.
    ASSERT_TRUE(sgtest::pressIcon(menu->getEntryMenu(), "btn_loadgame_normal.png"));
    captains = shown<KVMenuManageGames>();
    ASSERT_NE(captains, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressDrawn(captains->getLaunchButton(), "Launch"));
    KVRegionMapScene* entered = nullptr;
    for (int i = 0; i < 80 && (entered == nullptr || !entered->isIdle()); ++i) {
        tick(0.1f);
        entered = regionMap();
    }
    ASSERT_NE(entered, nullptr) << "the second launch reached the captain's region map";
    tick(1.1f);
    pressBack();
    frame();
    auto* escape = dynamic_cast<KVEMenuBox*>(entered->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag));
    ASSERT_NE(escape, nullptr) << "Escape opened the game's menu";
    sg::SGNode* quit = findNode(escape->getButtonMenu(), [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        return item != nullptr && sgtest::itemWithIcon("btn_mainmenu_normal.png")(item);
    });
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(quit, "Quit to Menu"));
    menu = mainMenu();
    ASSERT_NE(menu, nullptr) << "Quit to Menu reached the main menu";
    tick(1.0f);
    EXPECT_EQ(menu->getModalTag(), 0) << "no box for the dropped launch: " << boxSays(menu);
    asAUser.reset();
    fs::permissions(core, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
}

// A folder, a pipe or a link (to a device, to a file outside the folder, to
// nothing) put at the name of the captain's journal, or of the journal of
// the galaxy map the save plays on, while the main menu is up: Load Captain
// lists the captain (its list reads each save, and SQLite looks there for a
// leftover journal) and Launch comes back to the main menu with the box
// that names the save and the journal, what stands there and what to do
// about it; nothing waits
// on the pipe, and nothing is written or made where a link leads (the
// list's read opened the pipe and waited for a writer: the screen stayed
// and Escape did nothing, and once let go the game came back to the main
// menu with no box; a link was named as the folder's "Too many levels of
// symbolic links"; at the map's journal Launch said "Galaxy map damaged"
// with SQLite's "unable to open database file" and no remedy).
TEST_F(UnopenableGameTest, SomethingButAFileAtTheSavesJournalIsNamedAtLoadCaptainAndLaunch)
{
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    const std::string folder = fs::path(save).parent_path().string();
    const std::string mapJournal =
        folder + "/map_" + std::to_string(sgtest::ScreenDatabases::kMapId) + ".db-journal";
    enum class Put { Folder, Pipe, DeviceLink, FileLink, DanglingLink };
    const struct {
        const char* name;
        std::string journal;
        Put put;
        const char* standing;
    } cases[] = {
        {"a folder at the save's journal", save + "-journal", Put::Folder, "a folder"},
        {"a pipe at the save's journal", save + "-journal", Put::Pipe, "a pipe"},
        {"a link to a file outside at the save's journal", save + "-journal", Put::FileLink, "a link"},
        {"a link to nothing at the save's journal", save + "-journal", Put::DanglingLink, "a link"},
        {"a pipe at the map's journal", mapJournal, Put::Pipe, "a pipe"},
        {"a link to a device at the map's journal", mapJournal, Put::DeviceLink, "a link"},
        {"a link to a file outside at the map's journal", mapJournal, Put::FileLink, "a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& journal = c.journal;
        const sgtest::OutsideTheFolder outside(folder);
        takeDamagedProfileNotice();
        auto* menuScene = sg::SGScene::create();
        CCGMainMenu* menu = CCGMainMenu::create();
        ASSERT_NE(menu, nullptr);
        menuScene->addChild(menu);
        director->replaceScene(menuScene);
        frame();
        ASSERT_EQ(menu->getModalTag(), 0) << boxSays(menu);
        std::optional<sgtest::PipeWatch> watch;
        switch (c.put) {
        case Put::Folder: fs::create_directory(journal); break;
        case Put::Pipe:
            ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
            watch.emplace(journal);
            break;
        case Put::DeviceLink: fs::create_symlink("/dev/null", journal); break;
        case Put::FileLink: fs::create_symlink(outside.file(), journal); break;
        case Put::DanglingLink: fs::create_symlink(outside.nothing(), journal); break;
        }
        struct Mend {
            std::string path;
            ~Mend() { fs::remove_all(path); }
        } mend{journal};

        ASSERT_TRUE(sgtest::pressIcon(menu->getEntryMenu(), "btn_loadgame_normal.png"));
        auto* captains = shown<KVMenuManageGames>();
        ASSERT_NE(captains, nullptr);
        tick(0.5f);
        EXPECT_EQ(captains->getGameCount(), 1) << "the captain is listed";
        EXPECT_EQ(captains->getModalTag(), 0) << boxSays(captains);
        ASSERT_TRUE(sgtest::pressDrawn(captains->getLaunchButton(), "Launch"));
        menu = mainMenu();
        if (watch) {
            EXPECT_FALSE(watch->heldAReader()) << "the game waited on the pipe for a writer";
        }
        ASSERT_NE(menu, nullptr) << "the player is back at the main menu";
        EXPECT_EQ(regionMap(), nullptr);
        ASSERT_EQ(menu->getModalTag(), CCGMainMenu::kGameNoticeTag) << boxSays(menu);
        const std::string said = boxSays(menu);
        EXPECT_NE(said.find("Not opened"), std::string::npos) << said;
        EXPECT_NE(said.find("The captain's save " + save + " could not be used: "), std::string::npos) << said;
        EXPECT_NE(said.find(journal + " is " + c.standing +
                            ", not a file, put where the game keeps a file of its own: take it away and launch the "
                            "captain again. Nothing in it was changed."),
                  std::string::npos)
            << said;
        ASSERT_TRUE(sgtest::pressIcon(menu->getModalLayer(), "btn_continue_normal.png"));
        frame();
        leaveEverything();
        EXPECT_TRUE(outside.untouched());
    }
}

}  // namespace unopenablegame
