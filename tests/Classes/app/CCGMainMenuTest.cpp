#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "AppScreensTest.h"
#include "app/AppDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/CCGOptionsKeybinding.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVShellScreens.h"
#include "app/KVStartFilesAhead.h"
#include "actions/SGCallFunc.h"
#include "ui/CCGInterfaceBuilder.h"
#include "services/KVLocalStats.h"
#include "services/KVMenuScreens.h"
#include "services/KVGraphicsConfig.h"
#include "services/KVSoundEffects.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/KVEBaseDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "db/coredb/KVDamagedProfile.h"
#include "director/SGUserDefault.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelProtocol.h"
#include "support/SGLockHeldElsewhere.h"
#include "support/SGLoopTakers.h"
#include "support/SGFileFault.h"
#include "support/SGNotAFile.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEOptionModel.h"
#include "rules/KVAppearance.h"
#include "support/SGFileUtils.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"
#include "support/SGTestGLContext.h"
#include "app/KVProgramEntry.h"
#include "map/KVSaveFailureTaker.h"
#include "support/SGShownText.h"

namespace {

class CCGMainMenuTest : public apptest::AppScreenTest {
protected:
    CCGMainMenu* openMenu()
    {
        CCGMainMenu* menu = CCGMainMenu::create();
        EXPECT_NE(menu, nullptr);
        scene->addChild(menu);
        frame();
        return menu;
    }

    template <class T>
    static T* childOfType(sg::SGNode* parent)
    {
        for (unsigned int i = 0; i < parent->getChildren()->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(parent->getChildren()->objectAtIndex(i))) {
                return found;
            }
        }
        return nullptr;
    }

    // The entry a player knows by its face ("btn_loadgame" for Load Captain).
    sg::SGMenuItem* entry(CCGMainMenu* menu, const std::string& base)
    {
        for (sg::SGMenuItem* item : itemsOf(menu->getEntryMenu())) {
            if (sgtest::itemWithIcon(base + "_normal.png")(item)) {
                return item;
            }
        }
        return nullptr;
    }
};

TEST_F(CCGMainMenuTest, LoadGameOnlyWithASavedCaptain)
{
    // No save on disk either: a save no profile row names is offered too.
    databases().save->closeDatabase();
    std::filesystem::remove(sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "game_1.db");
    CCGMainMenu* menu = openMenu();
    EXPECT_EQ(itemsOf(menu->getEntryMenu()).size(), 6u);
    EXPECT_EQ(entry(menu, "btn_loadgame"), nullptr);
    auto* container = childOfType<sg::extension::SGScale9Sprite>(menu->getMenuLayer());
    ASSERT_NE(container, nullptr);
    EXPECT_GE(container->getContentSize().height, 490.0f);
    EXPECT_EQ(menu->getTag(), 2);
    EXPECT_EQ(menu->getVersionText(), "v3.1.79");
    menu->removeFromParentAndCleanup(true);

    sgtest::ownRows([&] { databases().profile->insertGame(2, 1, 0, 1, 35, "Captain", "", ""); });
    menu = openMenu();
    EXPECT_EQ(itemsOf(menu->getEntryMenu()).size(), 7u);
    EXPECT_NE(entry(menu, "btn_loadgame"), nullptr);
    container = childOfType<sg::extension::SGScale9Sprite>(menu->getMenuLayer());
    EXPECT_GE(container->getContentSize().height, 555.0f);
}

// A profile file that cannot be used beside a captain's save greets the
// player with a notice instead of an abort or an empty captains list without
// a word: emptied, damaged in its first page, random bytes, a folder in its
// place, or missing. The damaged one is kept aside.
TEST_F(CCGMainMenuTest, ADamagedOrMissingProfileIsReportedAtTheStart)
{
    const std::string core = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "core.db";
    const std::string save = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "game_1.db";
    databases().profile->closeDatabase();
    std::ifstream in(core, std::ios::binary);
    const std::string healthy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_GT(healthy.size(), 2000u);
    const struct {
        const char* name;
        std::function<void()> damage;
        bool keptAside;
    } cases[] = {
        {"emptied", [&] { std::ofstream(core, std::ios::trunc).close(); }, true},
        {"cut to 1,000 bytes", [&] { std::ofstream(core, std::ios::trunc) << healthy.substr(0, 1000); }, true},
        {"cut to half", [&] { std::ofstream(core, std::ios::trunc) << healthy.substr(0, healthy.size() / 2); }, true},
        {"random bytes", [&] { std::ofstream(core, std::ios::trunc) << std::string(4096, '\x9c'); }, true},
        {"a folder in its place",
         [&] {
             std::filesystem::remove(core);
             std::filesystem::create_directory(core);
         },
         true},
        {"missing", [&] { std::filesystem::remove(core); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(save, std::ios::trunc) << "a captain's save";
        c.damage();
        takeDamagedProfileNotice();
        CCGMainMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr) << "the game starts";
        EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kDamagedProfileTag);
        EXPECT_EQ(std::filesystem::exists(core + ".bad"), c.keptAside);
        menu->removeFromParentAndCleanup(true);
        std::filesystem::remove_all(core + ".bad");
        std::filesystem::remove(save);
        databases().profile->closeDatabase();
    }
    std::filesystem::remove(core);
    std::ofstream(core, std::ios::trunc | std::ios::binary) << healthy;
    databases().profile->openDatabase();
}

// A profile file the player's user may not read, or may read but not write,
// is neither kept aside nor replaced: the menu opens, its notice names the
// file, the system's reason and what to do, and its Continue closes it (a
// read-only one was opened as it stood, and the first launch aborted).
TEST_F(CCGMainMenuTest, AProfileThatCannotBeReadIsNamedWithWhatToDo)
{
    namespace fs = std::filesystem;
    const std::string core = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "core.db";
    const struct {
        const char* name;
        fs::perms mode;
        const char* title;
        const char* said;
    } cases[] = {
        {"no permission at all", fs::perms::none, "Profile unreadable", "permission to read and write it"},
        {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "Profile read-only",
         "takes no writes (Permission denied). It was left as it is. Give your user permission to write it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        databases().profile->closeDatabase();
        fs::permissions(core, c.mode, fs::perm_options::replace);
        takeDamagedProfileNotice();
        {
            const auto asAUser = sgtest::FileFault::permissionsAsAUser();
            CCGMainMenu* menu = openMenu();
            ASSERT_NE(menu, nullptr) << "the game starts";
            EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kDamagedProfileTag);
            std::string shown;
            std::function<void(sg::SGNode*)> collect = [&](sg::SGNode* node) {
                if (auto* label = dynamic_cast<sg::SGLabelProtocol*>(node); label != nullptr && node->isVisible()) {
                    shown += std::string(label->getString()) + "\n";
                }
                if (sg::SGArray* children = node->getChildren()) {
                    for (sg::SGObject* child : *children) {
                        collect(dynamic_cast<sg::SGNode*>(child));
                    }
                }
            };
            collect(menu);
            EXPECT_NE(shown.find(c.title), std::string::npos) << shown;
            EXPECT_NE(shown.find(core), std::string::npos) << shown;
            EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
            ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
            EXPECT_EQ(menu->getModalTag(), 0) << "the box closed";
            menu->removeFromParentAndCleanup(true);
            databases().profile->closeDatabase();
        }
        EXPECT_FALSE(fs::exists(core + ".bad"));
        fs::permissions(core, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
    databases().profile->openDatabase();
}

// Something other than a file at the name of the profile's journal as the
// game starts (a folder, a pipe, a link to a device, to a file outside the
// folder or to nothing) is moved aside (a link as a link) and the profile
// opens as it stands, not set aside as damaged; the main menu says what
// stood there and where it went, and its Continue closes the box; nothing
// is read, written or made where a link leads (it was moved aside with a
// line in the log alone; a link to a file was taken for the profile's
// journal and the profile told as one its user may not read).
TEST_F(CCGMainMenuTest, SomethingButAFileAtTheProfilesJournalIsMovedAsideAndToldAtTheStart)
{
    namespace fs = std::filesystem;
    const std::string core = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "core.db";
    const std::string journal = core + "-journal";
    const sgtest::OutsideTheFolder outside(fs::path(core).parent_path().string());
    const struct {
        const char* name;
        std::function<void()> put;
        const char* standing;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(journal); }, "a folder"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); }, "a pipe"},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", journal); }, "a link"},
        {"a link to a file outside the folder", [&] { fs::create_symlink(outside.file(), journal); }, "a link"},
        {"a link to nothing outside the folder", [&] { fs::create_symlink(outside.nothing(), journal); }, "a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        databases().profile->closeDatabase();
        c.put();
        takeDamagedProfileNotice();
        takeProfileJournalAsideNotice();
        CCGMainMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr) << "the game starts";
        EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kDamagedProfileTag);
        const std::string shown = sgtest::shownText(menu->getModalLayer());
        EXPECT_NE(shown.find("Profile's journal moved aside"), std::string::npos) << shown;
        EXPECT_NE(shown.find("The file " + journal + " was " + c.standing +
                             ", put where the game keeps a file of its own. It was moved aside as " + journal +
                             ".bad"),
                  std::string::npos)
            << shown;
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal))) << "nothing stands at the journal's name";
        EXPECT_FALSE(fs::exists(core + ".bad")) << "the profile itself is whole and stays";
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
        EXPECT_EQ(menu->getModalTag(), 0) << "the box closed";
        menu->removeFromParentAndCleanup(true);
        fs::remove_all(journal + ".bad");
        EXPECT_TRUE(outside.untouched());
    }
    databases().profile->closeDatabase();
    databases().profile->openDatabase();
}

// Something other than a file at the name of the captains' lock or of the
// settings file (a folder, a pipe, a link to a device or to nothing) is told
// in a box as the menu opens, naming the file, what stands there, what
// follows and what to do; only its Continue closes it. It is told once while
// it stands (not at the next menu), again once it came back after the name
// was clear, and nothing is made where a link leads (it was told on standard
// error alone, or not at all).
TEST_F(CCGMainMenuTest, SomethingButAFileAtTheLockOrTheSettingsFileIsToldOnceAtTheMenu)
{
    namespace fs = std::filesystem;
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string nowhere = folder + "nowhere";
    const struct {
        const char* file;
        const char* title;
        std::string said;
    } files[] = {
        {"captains.lock", "Captains not held",
         ", put where the game keeps a file of its own: take it away. Until then a captain played here is not held "
         "against another copy of the game running on the same folder (" +
             folder + "): play each captain in one copy only."},
        {"UserDefault.xml", "Settings not kept",
         ", put where the game keeps a file of its own: take it away. Until then the game starts with its own window "
         "mode, window size and game scale, and Options cannot change them."},
    };
    const std::vector<sgtest::NotAFile> kinds = sgtest::notAFileKinds(nowhere);
    for (const auto& f : files) {
        const bool settings = std::string(f.file) == "UserDefault.xml";
        // The settings file's folder is the one the run named first.
        const std::string path = settings ? sg::SGUserDefault::getXMLFilePath() : folder + f.file;
        const std::string named = settings ? "The settings file " : "The file ";
        fs::create_directories(fs::path(path).parent_path());
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(f.file) + ": " + k.name);
            fs::remove_all(path);
            k.put(path);
            CCGMainMenu* menu = openMenu();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kFileNoticeTag);
            const std::string shown = shownBoxText(menu);
            EXPECT_NE(shown.find(f.title), std::string::npos) << shown;
            EXPECT_NE(shown.find(named + path + " is " + k.standing + f.said), std::string::npos) << shown;
            clickAt(sg::SGPoint(12, 12));
            pressBack();
            frame();
            EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kFileNoticeTag) << "a click beside it, or Escape";
            ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
            EXPECT_EQ(menu->getModalTag(), 0) << "Continue closed it";
            menu->removeFromParentAndCleanup(true);

            menu = openMenu();
            EXPECT_EQ(menu->getModalTag(), 0) << "told once: " << shownBoxText(menu);
            menu->removeFromParentAndCleanup(true);
            EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere))) << "nothing made where the link led";
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "what stood there stays";

            fs::remove_all(path);
            menu = openMenu();
            EXPECT_EQ(menu->getModalTag(), 0) << "the name clear: " << shownBoxText(menu);
            menu->removeFromParentAndCleanup(true);
        }
    }
}

// The achievements file damaged, not the game's, too large, or something
// other than a file at its name (a folder, a pipe, a link to a device or to
// nothing) as the game starts: the menu tells it in a box, naming the file,
// what stands there and what becomes of it, once; only its Continue closes
// it, and nothing is made where a link leads (a line of the log said it, and
// the awards and scores were gone with no word to the player).
TEST_F(CCGMainMenuTest, AnAchievementsFileThatCannotBeReadIsToldOnceAtTheMenu)
{
    namespace fs = std::filesystem;
    const std::string path = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + KVLocalStats::kFileName;
    const std::string nowhere = path + ".nowhere";
    const auto write = [](std::string text) {
        return [text = std::move(text)](const std::string& at) { std::ofstream(at, std::ios::binary) << text; };
    };
    struct Case {
        std::string name;
        std::function<void(const std::string&)> put;
        // What the box says stands there.
        std::string is;
    };
    std::vector<Case> cases = {
        {"damaged", write("{\"achievements\": {\"ACH_WIN"), "damaged, or not the game's"},
        {"not the game's", write("[1, 2, 3]"), "damaged, or not the game's"},
        {"too large", write(std::string(KVLocalStats::kMaxFileBytes + 1, ' ')), "larger than 1024 KB"},
    };
    for (const sgtest::NotAFile& kind : sgtest::notAFileKinds(nowhere)) {
        cases.push_back({kind.name, kind.put, std::string(kind.standing) + ", put where the game keeps a file of its own"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        c.put(path);
        // As the program starts: the service reads its file once.
        KVLocalStats::resetShared();
        CCGMainMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kFileNoticeTag);
        const std::string shown = shownBoxText(menu);
        EXPECT_NE(shown.find("Achievements not read"), std::string::npos) << shown;
        EXPECT_NE(shown.find("The achievements file " + path + " is " + c.is +
                             ". The awards earned and the best scores start anew, and the file is kept aside "
                             "beside it (as " + path + ".bad, or the next free name) when the achievements are "
                             "next stored."),
                  std::string::npos)
            << shown;
        clickAt(sg::SGPoint(12, 12));
        pressBack();
        frame();
        EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kFileNoticeTag) << "a click beside it, or Escape";
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
        EXPECT_EQ(menu->getModalTag(), 0) << "Continue closed it";
        menu->removeFromParentAndCleanup(true);
        menu = openMenu();
        EXPECT_EQ(menu->getModalTag(), 0) << "told once: " << shownBoxText(menu);
        menu->removeFromParentAndCleanup(true);
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "what stood there stays until the next store";
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere))) << "nothing made where the link led";

        fs::remove_all(path);
        KVLocalStats::resetShared();
        menu = openMenu();
        EXPECT_EQ(menu->getModalTag(), 0) << "the name clear: " << shownBoxText(menu);
        menu->removeFromParentAndCleanup(true);
    }
}

// A read of the profile that fails as Load Captain reads its list of
// careers (joined with their galaxies, a table the profile lost) reaches the
// program's loop outside play: the main menu's box names the profile's file,
// as in play, with the profile's reason; its Continue closes it and the
// menu takes presses (the box said only "The game could not read or write
// its files", naming no file).
TEST_F(CCGMainMenuTest, AProfileReadThatFailsOnLoadCaptainNamesTheProfile)
{
    const sgtest::LoopTakers atLoop;
    sgtest::ownRows([&] { databases().profile->insertGame(2, 1, 0, 1, 35, "Captain", "", ""); });
    CCGMainMenu* menu = openMenu();
    tick(0.1f);
    ASSERT_EQ(menu->getModalTag(), 0) << sgtest::shownText(menu->getModalLayer());
    sgtest::ownSql(*databases().profile->getDb(), "DROP TABLE Map;");
    ASSERT_TRUE(pressDrawn(entry(menu, "btn_loadgame"), "Load Captain"));
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), scene) << "the menu stays";
    ASSERT_NE(menu->getModalLayer(), nullptr) << "a box tells the failure";
    const std::string told = sgtest::shownText(menu->getModalLayer());
    EXPECT_NE(told.find("The profile " + KV2CoreDb::profileDatabasePath() +
                        " could not be read or written (no such table: Map)."),
              std::string::npos)
        << told;
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
    EXPECT_EQ(menu->getModalLayer(), nullptr) << "the box closed";
    ASSERT_TRUE(pressDrawn(entry(menu, "btn_options"), "the Options entry"));
    EXPECT_NE(childOfType<CCGOptionsMenu>(menu), nullptr) << "the menu still takes presses";
}

// The profile held by another program (its readers' lock bytes locked for
// writing, as a writer in the middle of its commit holds them) as Load
// Captain is pressed: the read that did not happen is told in a box titled
// so, naming the profile and who holds it (the box was titled "Not saved",
// though nothing was being saved).
TEST_F(CCGMainMenuTest, AProfileHeldByAnotherProgramAtLoadCaptainIsToldAsNotRead)
{
    const sgtest::LoopTakers atLoop;
    sgtest::ownRows([&] { databases().profile->insertGame(2, 1, 0, 1, 35, "Captain", "", ""); });
    CCGMainMenu* menu = openMenu();
    tick(0.1f);
    ASSERT_EQ(menu->getModalTag(), 0) << sgtest::shownText(menu->getModalLayer());
    const std::string profile = KV2CoreDb::profileDatabasePath();
    sgtest::LockHeldElsewhere held(profile, sgtest::LockHeldElsewhere::Bytes::AllForWriting);
    ASSERT_TRUE(held.held()) << "the other program holds the profile";
    const pid_t holder = held.holder();
    ASSERT_TRUE(pressDrawn(entry(menu, "btn_loadgame"), "Load Captain"));
    tick(0.5f);
    held.letGo();
    EXPECT_EQ(director->getRunningScene(), scene) << "the menu stays";
    ASSERT_NE(menu->getModalLayer(), nullptr) << "a box tells the failure";
    const std::string told = sgtest::shownText(menu->getModalLayer());
    EXPECT_NE(told.find(savefailures::kReadBoxTitle), std::string::npos) << told;
    EXPECT_EQ(told.find(savefailures::kBoxTitle), std::string::npos) << told;
    // The holder is a child of the test program's: another copy of it.
    EXPECT_NE(told.find("The profile " + profile + " could not be read or written (database is locked: " + profile +
                        " is held by another copy of the game (process " + std::to_string(holder) +
                        "): close it, then try again)"),
              std::string::npos)
        << told;
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
    EXPECT_EQ(menu->getModalLayer(), nullptr) << "the box closed";
}

// Reads that fail in one of the main menu's frames, outside play, reach the
// program's loop: each is told in a box of its own, one after another, that
// names the file and whose it is, the save's, the profile's or another file
// of the game's, with the file's reason (a save's file was named as a file
// of no one's, and a failure met while a box was open showed as a notice
// that faded, each one removing the one before).
TEST_F(CCGMainMenuTest, ReadsThatFailInAFrameOutsidePlayAreEachToldNamingTheFileAndWhoseItIs)
{
    // Reads a file of the game's as a frame does.
    class FrameRead : public sg::SGObject {
    public:
        explicit FrameRead(CppSQLite3DB* file) : m_file(file) {}
        void read() { m_file->execScalar("SELECT COUNT(*) FROM no_such_table;"); }

    private:
        CppSQLite3DB* m_file;
    };
    const sgtest::LoopTakers atLoop;
    const struct {
        const char* name;
        CppSQLite3DB* file;
        const char* whose;
    } cases[] = {
        {"the save", databases().save->getDb(), "The save "},
        {"the profile", databases().profile->getDb(), "The profile "},
        {"the static data", databases().data->getDb(), "The file "},
    };
    CCGMainMenu* menu = openMenu();
    tick(0.1f);
    ASSERT_EQ(menu->getModalTag(), 0) << sgtest::shownText(menu->getModalLayer());
    for (const auto& c : cases) {
        ASSERT_TRUE(c.file->isOpen()) << c.name;
        auto* reader = new FrameRead(c.file);
        reader->autorelease();
        menu->runAction(sg::SGCallFunc::create(reader, callfunc_selector(FrameRead::read)));
    }
    frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tick(0.2f);
        ASSERT_NE(menu->getModalLayer(), nullptr) << "a box tells the failure";
        const std::string told = sgtest::shownText(menu->getModalLayer());
        EXPECT_NE(told.find(std::string(c.whose) + c.file->path() +
                            " could not be read or written (no such table: no_such_table)."),
                  std::string::npos)
            << told;
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
        EXPECT_EQ(menu->getModalLayer(), nullptr) << "the box closed";
    }
}

// The window shrunk to a sliver (or to a small box of another shape) and
// given its size back: the menu is drawn where it was, at the size it had,
// and a press lands on the entry drawn there.
TEST_F(CCGMainMenuTest, AWindowShrunkAndRestoredShowsTheMenuAsItWas)
{
    auto* view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
    view->setFrameSize(1600, 900);
    director->setOpenGLView(view);
    AppDelegate::applyDesignResolution(*view);
    view->setDesignHook(&AppDelegate::applyResizedDesignResolution);
    director->setProjection(sg::kSGDirectorProjection2D);
    CCGMainMenu* menu = openMenu();
    sg::SGNode* options = entry(menu, "btn_options");
    sgtest::DrawnControl before;
    ASSERT_TRUE(sgtest::findDrawn(options, "the Options entry", &before));
    const auto drawnWidth = [options] {
        return options->convertToWorldSpace(sg::SGPoint(options->getContentSize().width, 0)).x -
               options->convertToWorldSpace(sg::SGPoint(0, 0)).x;
    };
    const float width = drawnWidth();

    for (const sg::SGSize small : {sg::SGSize(1, 1), sg::SGSize(200, 100), sg::SGSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << small.width << " x " << small.height);
        view->frameResized(small.width, small.height);
        frame();
        view->frameResized(1600, 900);
        frame();
        sgtest::DrawnControl after;
        ASSERT_TRUE(sgtest::findDrawn(options, "the Options entry", &after));
        EXPECT_NEAR(after.point.x, before.point.x, 0.5f);
        EXPECT_NEAR(after.point.y, before.point.y, 0.5f);
        EXPECT_NEAR(drawnWidth(), width, 0.5f);
    }
    ASSERT_TRUE(sgtest::pressDrawn(options, "the Options entry"));
    EXPECT_NE(childOfType<CCGOptionsMenu>(menu), nullptr) << "the press opened Options";
}

// A profile written by a later version of the game is neither kept aside nor
// changed: the menu opens on a profile in memory, and its notice names the
// file and both versions.
TEST_F(CCGMainMenuTest, AProfileOfALaterVersionIsLeftAsItIsAndNamedWithBothVersions)
{
    const std::string core = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "core.db";
    sgtest::ownSql(*databases().profile->getDb(), "pragma user_version=99;");
    databases().profile->closeDatabase();
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = bytesOf(core);
    takeDamagedProfileNotice();
    CCGMainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr) << "the game starts";
    EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kDamagedProfileTag);
    std::string shown;
    sgtest::findNode(menu, [&shown](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelProtocol*>(node); label != nullptr && node->isVisible()) {
            shown += std::string(label->getString()) + "\n";
        }
        return false;
    });
    EXPECT_NE(shown.find("Profile of a later version"), std::string::npos) << shown;
    EXPECT_NE(shown.find(core), std::string::npos) << shown;
    EXPECT_NE(shown.find("profile version 99; this version reads profiles up to version 2"), std::string::npos)
        << shown;
    menu->removeFromParentAndCleanup(true);
    databases().profile->closeDatabase();

    EXPECT_TRUE(bytesOf(core) == before) << "nothing in the file changed";
    EXPECT_FALSE(std::filesystem::exists(core + ".bad"));
    CppSQLite3DB file;
    file.open(core.c_str());
    file.setKey(KVEBaseDb::coreDatabaseKey());
    EXPECT_EQ(std::string(file.execQuery("PRAGMA integrity_check;").getStringField(0, "")), "ok");
    sgtest::ownSql(file, "pragma user_version=2;");
    file.close();
    databases().profile->openDatabase();
}

// The first start on a full disk: the profile cannot be made, or the static
// data cannot be copied out. The menu offers nothing that needs them and
// shows a box naming the file and the room to free, and no half-made
// profile is left for the next start (the start aborted and left a core.db
// without tables).
TEST_F(CCGMainMenuTest, AStartOnAFullDiskNamesTheFileAndLeavesNoHalfMadeProfile)
{
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string core = folder + "core.db";
    const std::string data = folder + "data.db";
    databases().profile->closeDatabase();
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string healthyCore = bytesOf(core);
    const std::string healthyData = bytesOf(data);
    ASSERT_FALSE(healthyCore.empty());
    ASSERT_FALSE(healthyData.empty());
    const struct {
        const char* name;
        std::string gone;      // the file the start has to make
        const char* full;      // the file whose writes meet the full disk
    } cases[] = {
        {"the profile", core, "/core.db"},
        {"the static data", data, "/data.db.new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(c.gone);
        {
            auto full = sgtest::FileFault::fullDisk(c.full);
            CCGMainMenu* menu = openMenu();
            ASSERT_NE(menu, nullptr) << "the program goes on to say why";
            EXPECT_GT(full.refused(), 0);
            EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kStartFailedTag);
            EXPECT_EQ(menu->getEntryMenu(), nullptr) << "nothing is offered that needs the files";
            std::string shown;
            std::function<void(sg::SGNode*)> collect = [&](sg::SGNode* node) {
                if (auto* label = dynamic_cast<sg::SGLabelProtocol*>(node); label != nullptr && node->isVisible()) {
                    shown += std::string(label->getString()) + "\n";
                }
                if (sg::SGArray* children = node->getChildren()) {
                    for (sg::SGObject* child : *children) {
                        collect(dynamic_cast<sg::SGNode*>(child));
                    }
                }
            };
            collect(menu);
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            EXPECT_NE(shown.find("The game cannot start. The disk holding " + c.gone + " is full: free at least 1 MB"),
                      std::string::npos)
                << shown;
            EXPECT_NE(shown.find("The game ends when this box is closed."), std::string::npos) << shown;
            menu->removeFromParentAndCleanup(true);
        }
        if (c.gone == core) {
            EXPECT_FALSE(std::filesystem::exists(core)) << "no half-made profile";
        }
        EXPECT_FALSE(std::filesystem::exists(core + "-journal"));
        EXPECT_FALSE(std::filesystem::exists(data + ".new"));
        for (const auto& [path, bytes] : {std::pair{core, healthyCore}, std::pair{data, healthyData}}) {
            std::filesystem::remove(path);
            std::ofstream(path, std::ios::trunc | std::ios::binary) << bytes;
        }
    }
    databases().profile->openDatabase();
}

// The page the start decodes ahead for the menu's version line is the one
// its font names: another page would be decoded for nothing, and the line's
// own decoded on the GL thread after all.
TEST_F(CCGMainMenuTest, TheFontPageDecodedAheadIsTheVersionLinesOwn)
{
    sg::SGBMFontConfiguration* font = sg::SGBMFontConfiguration::create(CCGInterfaceBuilder::kSmallWhiteFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->getAtlasName()),
              sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(CCGMainMenu::kVersionFontPage));
}

// The static data checked as the window opened: the program's first menu
// tells what that check met instead of checking again, and every later menu
// (back from a game) checks for itself. The check ahead meets a full disk
// that is freed before the first menu opens: the first menu still says the
// disk was full, the next finds room and puts the shipped copy in place, and
// the one after meets a full disk of its own.
TEST_F(CCGMainMenuTest, OnlyTheFirstMenuTakesTheCheckOfTheStaticDataMadeAhead)
{
    const std::string data = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "data.db";
    const std::string diskFull = "The game cannot start. The disk holding " + data + " is full: free at least 1 MB";
    // The shipped copy in place, as a check that met room for it leaves it.
    const auto shippedCopyInPlace = [&data] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(data, ec);
        return !ec && size == std::filesystem::file_size(CCGDataBaseDb::shippedFilePath());
    };
    std::filesystem::remove(data);
    std::optional<sgtest::FileFault> full;
    full.emplace(sgtest::FileFault::fullDisk("/data.db.new"));
    KVStartFilesAhead ahead;
    ahead.join();
    EXPECT_GT(full->refused(), 0) << "the check ahead met the full disk";
    full.reset();
    const struct {
        const char* name;
        bool fullDisk;  // the menu's own check meets a full disk
        bool told;
    } menus[] = {
        {"the first menu", false, true},
        {"a later menu on a disk with room", false, false},
        {"a later menu on a full disk", true, true},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.name);
        if (m.fullDisk) {
            std::filesystem::remove(data);
            full.emplace(sgtest::FileFault::fullDisk("/data.db.new"));
        }
        CCGMainMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        full.reset();
        const std::string shown = sgtest::shownText(menu);
        EXPECT_EQ(menu->getModalTag() == CCGMainMenu::kStartFailedTag, m.told);
        EXPECT_EQ(shown.find(diskFull) != std::string::npos, m.told) << shown;
        EXPECT_EQ(menu->getEntryMenu() == nullptr, m.told) << "nothing is offered that needs the files";
        EXPECT_EQ(shippedCopyInPlace(), !m.told);
        menu->removeFromParentAndCleanup(true);
    }
    EXPECT_FALSE(KVStartFilesAhead::takeOutcome().has_value()) << "the outcome is taken once";
}

// The window's icon is the game's own picture: a badge on a clear ground.
TEST_F(CCGMainMenuTest, TheWindowIconIsTheGamesPicture)
{
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(windowIconPixels(kWindowIconPicture, rgba, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    int opaque = 0;
    int clear = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) {
        opaque += rgba[i] == 255 ? 1 : 0;
        clear += rgba[i] == 0 ? 1 : 0;
    }
    EXPECT_GT(opaque, 64 * 64 / 8) << "the badge";
    EXPECT_GT(clear, 0) << "its corners see through";
    EXPECT_FALSE(windowIconPixels("icons/no_such_icon.png", rgba, width, height));
    EXPECT_FALSE(setWindowIconFromPicture(nullptr, kWindowIconPicture));
}

TEST_F(CCGMainMenuTest, StartAppliesTheStoredSoundOptions)
{
    CCGMainMenu* menu = openMenu();
    EXPECT_FLOAT_EQ(effectsVolume, 0.5f);
    EXPECT_FLOAT_EQ(musicVolume, 0.2f);
    EXPECT_FALSE(effectsOff);
    EXPECT_FALSE(musicOff);
    EXPECT_EQ(currentTrack, 4) << "the title music plays";

    ASSERT_TRUE(menu->writeOption(menu->getCoreDb(), 2, 1));
    menu->optionsChanged();
    EXPECT_TRUE(musicOff);
    EXPECT_EQ(currentTrack, 0);
    ASSERT_TRUE(menu->writeOption(menu->getCoreDb(), 2, 0));
    menu->optionsChanged();
    EXPECT_EQ(currentTrack, 4) << "the title starts again";
}

// A stored volume outside the ten steps (a profile written by hand, or by
// another program) is held to the nearest step where the start applies it:
// below 0 starts silent, never at a negative volume.
TEST_F(CCGMainMenuTest, StartHoldsAStoredVolumeToItsSteps)
{
    const struct {
        int stored;
        float applied;
    } cases[] = {{-3, 0.0f}, {-1, 0.0f}, {0, 0.0f}, {7, 0.7f}, {10, 1.0f}, {11, 1.0f}, {40, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CCGMainMenu* writer = openMenu();
        ASSERT_TRUE(writer->writeOption(writer->getCoreDb(), 4, c.stored));
        ASSERT_TRUE(writer->writeOption(writer->getCoreDb(), 5, c.stored));
        writer->removeFromParentAndCleanup(true);
        effectsVolume = -100.0f;
        musicVolume = -100.0f;
        openMenu();
        EXPECT_FLOAT_EQ(effectsVolume, c.applied);
        EXPECT_FLOAT_EQ(musicVolume, c.applied);
    }
}

TEST_F(CCGMainMenuTest, VersionOneProfileGetsTheNewDefaultMapOnce)
{
    KV2CoreDb* profile = databases().profile.get();
    sgtest::ownSql(*profile->getDb(), "pragma user_version=1;");
    openMenu();
    EXPECT_EQ(profile->getDb()->execScalar("pragma user_version;", 0), 2);
    CppSQLite3Query row = profile->getDb()->execQuery("SELECT name, mapSeed FROM Map WHERE _id = 1;");
    ASSERT_FALSE(row.eof());
    EXPECT_STREQ(row.getStringField(0), "Default Map v2");
    EXPECT_STREQ(row.getStringField(1), "kv-v02-42-2-53091310");
}

// Refuses the release of a step on every connection the menu opens on the
// profile, from the connection's first statement (it sets its own
// authorizer as it opens).
sgtest::ReleaseRefusal& profileRefusal()
{
    static sgtest::ReleaseRefusal refusal;
    return refusal;
}
int watchFromFirstStatement(unsigned, void*, void* statement, void*)
{
    sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement));
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    profileRefusal().watch(db);
    return 0;
}
int watchProfile(sqlite3* db, char**, const sqlite3_api_routines*)
{
    const char* file = sqlite3_db_filename(db, "main");
    if (file != nullptr && std::filesystem::path(file).filename() == "core.db") {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &watchFromFirstStatement, nullptr);
    }
    return SQLITE_OK;
}

// The galaxy's update the profile refuses to keep as the menu opens is
// undone whole: the menu says so, the profile keeps its galaxy, and the
// menu's connection holds nothing open behind it, so the profile takes the
// writes of the screens that come next.
TEST_F(CCGMainMenuTest, AGalaxyUpdateTheProfileRefusesIsUndoneWhole)
{
    KV2CoreDb* profile = databases().profile.get();
    sgtest::ownSql(*profile->getDb(), "pragma user_version=1;");
    profileRefusal() = sgtest::ReleaseRefusal{};
    profileRefusal().name = "profile_step";
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchProfile));
    CCGMainMenu* menu = openMenu();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchProfile));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(profileRefusal().refused, 1) << "the profile refused the update";
    EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kProfileNotUpdatedTag) << "the player is told";
    EXPECT_EQ(profile->getDb()->execScalar("pragma user_version;", 0), 1) << "the galaxy stays as it was";
    // The next screen's write to the profile.
    bool written = false;
    try {
        sgtest::ownSql(*profile->getDb(), "UPDATE Map SET name = 'renamed' WHERE _id = 1;");
        written = true;
    } catch (const CppSQLite3Exception& refused) {
        ADD_FAILURE() << "the profile is still held by the menu: " << refused.what();
    }
    EXPECT_TRUE(written);
}

TEST_F(CCGMainMenuTest, OptionsOverlayOpensAndEscapeCloses)
{
    CCGMainMenu* menu = openMenu();
    clearPlayedEffects();
    clickNode(entry(menu, "btn_options"));
    EXPECT_TRUE(menu->isOverlayOpen());
    EXPECT_FALSE(menu->getMenuLayer()->isVisible());
    CCGOptionsMenu* options = childOfType<CCGOptionsMenu>(menu);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getZOrder(), 99);
    EXPECT_EQ(options->getDelegate(), menu);
    EXPECT_EQ(playedEffects(), std::vector<int>{1});

    pressBack();
    frame();
    EXPECT_FALSE(menu->isOverlayOpen());
    EXPECT_TRUE(menu->getMenuLayer()->isVisible());
    EXPECT_EQ(childOfType<CCGOptionsMenu>(menu), nullptr) << "the options screen removed itself";

    // The space bar opens the saved-captain screen, but not over an overlay.
    typeKey(32);
    EXPECT_TRUE(menu->isOverlayOpen());
    const unsigned int children = menu->getChildrenCount();
    typeKey(32);
    EXPECT_EQ(menu->getChildrenCount(), children);
}

// A screen the menu goes to that cannot be made leaves the menu where it
// is, saying so, and still taking presses: the next entry pressed opens.
TEST_F(CCGMainMenuTest, AnEntryWhoseScreenCannotBeMadeLeavesTheMenuUsable)
{
    const struct {
        const char* name;
        const char* face;
        const char* notice;
    } entries[] = {
        {"New Game", "btn_newgame", "The new game screen is not available."},
        {"Unlocks", "btn_mainmenu_unlocks", "The unlocks screen is not available."},
    };
    struct NoMakers {
        NoMakers() { setMenuScreenMakers({}); }
        ~NoMakers() { registerShellScreens(); }
    } noMakers;
    for (const auto& tried : entries) {
        SCOPED_TRACE(tried.name);
        CCGMainMenu* menu = openMenu();
        tick(0.1f);
        ASSERT_TRUE(pressDrawn(entry(menu, tried.face), tried.name));
        tick(0.5f);
        ASSERT_EQ(director->getRunningScene(), scene) << "no empty scene took the menu's place";
        EXPECT_TRUE(menu->isRunning());
        auto* notice = dynamic_cast<sg::SGLabelProtocol*>(menu->getChildByTag(KVLayer::kNoticeTag));
        ASSERT_NE(notice, nullptr) << "the player is told";
        EXPECT_STREQ(notice->getString(), tried.notice);
        ASSERT_TRUE(pressDrawn(entry(menu, "btn_options"), "the Options entry"));
        EXPECT_NE(childOfType<CCGOptionsMenu>(menu), nullptr) << "the menu still takes presses";
        menu->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(CCGMainMenuTest, KeyBindingOverlayReportsItsClose)
{
    CCGMainMenu* menu = openMenu();
    clickNode(entry(menu, "btn_keybinds"));
    CCGOptionsKeybinding* bindings = childOfType<CCGOptionsKeybinding>(menu);
    ASSERT_NE(bindings, nullptr);
    EXPECT_TRUE(menu->isOverlayOpen());
    frame();
    ASSERT_TRUE(pressIcon(bindings, "btn_text_save_normal.png"));
    EXPECT_FALSE(menu->isOverlayOpen());
    EXPECT_TRUE(menu->getMenuLayer()->isVisible());
}

TEST_F(CCGMainMenuTest, WebPageOnlyAfterYes)
{
    CCGMainMenu* menu = openMenu();
    struct Case {
        const char* name;
        const char* icon;  // the page's button, pressed where drawn
        int tag;
        int answerButton;  // 1 yes, 2 cancel, 0 the back key
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"wiki, cancelled", "btn_mainmenu_wiki_normal.png", 9, 2, {}},
        {"wiki, back key", "btn_mainmenu_wiki_normal.png", 9, 0, {}},
        {"wiki, yes", "btn_mainmenu_wiki_normal.png", 9, 1, {"https://wiki.example.org/Main_Page"}},
        {"discord, yes", "social_discord.png", 8, 1, {"https://chat.example.org/invite"}},
        {"lore book without an address", "btn_mainmenu_library_normal.png", 10, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        ASSERT_TRUE(pressIcon(menu, c.icon));
        ASSERT_EQ(menu->getModalTag(), c.tag);
        EXPECT_TRUE(opened.empty()) << "nothing opens before the answer";
        clearPlayedEffects();
        if (c.answerButton == 0) {
            pressBack();
        } else {
            sg::SGMenuItem* button = boxButton(menu, c.answerButton);
            ASSERT_NE(button, nullptr);
            clickNode(button);
        }
        frame();
        EXPECT_EQ(menu->getModalTag(), 0);
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(CCGMainMenuTest, SocialLinksClickWhenPressedAndThePageLinksDoNot)
{
    CCGMainMenu* menu = openMenu();
    const struct {
        const char* frame;
        int tag;
        std::vector<int> effects;
    } cases[] = {
        {"social_reddit.png", 6, {1}},
        {"social_facebook.png", 7, {1}},
        {"social_twitter.png", 5, {1}},
        {"social_discord.png", 8, {1}},
        {"btn_mainmenu_wiki_normal.png", 9, {}},
        {"btn_mainmenu_library_normal.png", 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        clearPlayedEffects();
        ASSERT_TRUE(sgtest::pressIcon(menu, c.frame, pressWay()));
        frame();
        EXPECT_EQ(menu->getModalTag(), c.tag);
        EXPECT_EQ(playedEffects(), c.effects);
        // The box takes the answer: the back key closes it.
        pressBack();
        frame();
        EXPECT_EQ(menu->getModalTag(), 0);
    }
}

TEST(GraphicsConfigCounts, KeysMissingAndBadFiles)
{
    ASSERT_TRUE(GraphicsConfig::load(R"({"MaleOutfits":12,"FemaleOutfits":11,"MaleHeads":9,"FemaleHeads":8,)"
                                     R"("Hats":7,"Glasses":6,"Armbands":5})"));
    EXPECT_EQ(GraphicsConfig::maleOutfits, 12);
    EXPECT_EQ(GraphicsConfig::armbands, 5);
    EXPECT_EQ(GraphicsConfig::gloves, 0) << "a missing key reads 0";
    const std::string badFiles[] = {
        "{\"Gloves\": 3",
        std::string(1 << 20, '['),  // deep nesting once overflowed the stack
        "{\"Gloves\":" + std::string(100000, '{'),
    };
    for (const std::string& bad : badFiles) {
        EXPECT_FALSE(GraphicsConfig::load(bad));
        EXPECT_EQ(GraphicsConfig::maleOutfits, 12) << "a bad file changes nothing";
        EXPECT_EQ(GraphicsConfig::gloves, 0);
    }
    // A file over the cap is not read at all.
    const std::string large = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "largeGraphicsConfig.json";
    std::ofstream(large) << R"({"Gloves":4})" << std::string(GraphicsConfig::kMaxFileBytes, ' ');
    EXPECT_FALSE(GraphicsConfig::loadFile(large.c_str()));
    EXPECT_EQ(GraphicsConfig::gloves, 0);
    std::remove(large.c_str());
    setAppearanceCounts(KVAppearanceCounts{});
}

TEST(GraphicsConfigCounts, EditedCountsStayWithinTheIdRangesAndReachTheFigureChoices)
{
    ASSERT_TRUE(GraphicsConfig::load(R"({"MaleOutfits":2147483647,"FemaleOutfits":-4,"MaleHeads":100,)"
                                     R"("FemaleHeads":99,"Hats":500,"Glasses":-1,"Armbands":3})"));
    EXPECT_EQ(GraphicsConfig::maleOutfits, 99);
    EXPECT_EQ(GraphicsConfig::femaleOutfits, 0);
    EXPECT_EQ(GraphicsConfig::maleHeads, 99);
    EXPECT_EQ(GraphicsConfig::femaleHeads, 99);
    EXPECT_EQ(GraphicsConfig::hats, 99);
    EXPECT_EQ(GraphicsConfig::glasses, 0);
    const KVAppearanceCounts figures = getAppearanceCounts();
    EXPECT_EQ(figures.maleOutfits, 99);
    EXPECT_EQ(figures.femaleOutfits, 0);
    EXPECT_EQ(figures.maleHeads, 99);
    EXPECT_EQ(figures.femaleHeads, 99);
    for (int i = 0; i < 50; ++i) {
        const int outfit = randomOutfitId(true, -1);
        EXPECT_TRUE(outfit >= 1 && outfit <= 99) << outfit;
    }
    setAppearanceCounts(KVAppearanceCounts{});
}

}  // namespace

namespace {

// A button's drawn rectangle in window points.
sg::SGRect windowBox(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint b = node->convertToWorldSpace(sg::SGPoint(size.width, size.height));
    return sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The social icons, the page links and the entries stand apart: no button
// of one menu reaches over a button of another (the icons' row hung over the
// Lore Library's top edge).
TEST_F(CCGMainMenuTest, TheButtonsOfItsMenusStandApart)
{
    CCGMainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<sg::SGNode*, sg::SGMenuItem*>> buttons;
    sg::SGArray* children = menu->getMenuLayer()->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* list = dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i))) {
            for (sg::SGMenuItem* item : itemsOf(list)) {
                buttons.emplace_back(list, item);
            }
        }
    }
    ASSERT_GE(buttons.size(), 10u) << "entries, page links and social icons";
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            if (buttons[i].first == buttons[j].first) {
                continue;
            }
            const sg::SGRect a = windowBox(buttons[i].second);
            const sg::SGRect b = windowBox(buttons[j].second);
            const bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() ||
                               a.getMaxY() <= b.getMinY() || b.getMaxY() <= a.getMinY();
            EXPECT_TRUE(apart) << "buttons at (" << a.getMinX() << ", " << a.getMinY() << ") and (" << b.getMinX()
                               << ", " << b.getMinY() << ") overlap";
        }
    }
}

}  // namespace
