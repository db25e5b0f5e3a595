// The disk fills while a captain plays on the region map: the course set next
// is not written and the program goes on. The save keeps its last
// checkpoint, the game is loaded again from it, and the map tells the player
// which file's disk to free; with room again the next course lands.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/playthrough/FullDiskGameFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "app/CCGMainMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "db/KVEBaseDb.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Query.h"
#include "director/SGEndObserver.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "orbit/KVWorldOrbit.h"
#include "zone/KVZone.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "status/KVStatusCargoList.h"
#include "support/SGLoopTakers.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "state/KVMapShipSprite.h"
#include "support/SGFileFault.h"
#include "support/SGLockHeldElsewhere.h"
#include "support/SGNotAFile.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGPipeWatch.h"
#include "support/SGFileSizeLimit.h"
#include "services/KVCaptainFiles.h"
#include "services/KVMenuScreens.h"
#include "support/SGFileUtils.h"
#include "support/SGScreenHarness.h"
#include "support/SGShownText.h"
#include "support/SGUserPermissions.h"
#include "ui/KVLayer.h"

namespace fulldiskplay {

class FullDiskInPlayTest : public playthrough::FullDiskGameTest {
protected:
    // The text of the box the map shows after a write met a folder that
    // takes no writes; empty when none is shown.
    static std::string folderNoticeOf(KVRegionMapScene* on)
    {
        std::string text;
        findNode(on != nullptr ? on->getMapHud() : nullptr, [&text](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            std::string line = label != nullptr ? std::string(label->getString()) : std::string();
            std::replace(line.begin(), line.end(), '\n', ' ');
            if (line.rfind("The game cannot be saved.", 0) == 0 && label->isVisible()) {
                text = line;
            }
            return false;
        });
        return text;
    }
    // SQLite's integrity check of a database file under its key.
    static std::string integrityOf(const std::string& path, const std::string& key)
    {
        CppSQLite3DB fresh;
        fresh.openReadOnly(path.c_str());
        fresh.setKey(key);
        CppSQLite3Query q = fresh.execQuery("PRAGMA integrity_check;");
        const std::string verdict = q.eof() ? "no answer" : q.fieldValue(0);
        q.finalize();
        fresh.close();
        return verdict;
    }
    // Escape's menu, then its Save Slots and the first slot's Save, as a
    // player opens and presses them (where the slots still open);
    // beforeTheSave runs once the slots are open.
    void saveToTheFirstSlot(KVRegionMapScene* on, const std::function<void()>& beforeTheSave = {})
    {
        pressBack();
        frame();
        auto* escape = dynamic_cast<KVEMenuBox*>(on->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag));
        ASSERT_NE(escape, nullptr) << "Escape opened the menu";
        sg::SGNode* saveSlots = findNode(escape->getButtonMenu(), [](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(node);
            return item != nullptr && sgtest::itemWithIcon("btn_saveslots_normal.png")(item);
        });
        ASSERT_NE(saveSlots, nullptr);
        ASSERT_TRUE(pressDrawn(saveSlots, "Save Slots"));
        frame();
        auto* slots = findNode(on->getMapHud(), [](sg::SGNode* node) {
            return dynamic_cast<KVGameSaveSlotMenu*>(node) != nullptr;
        });
        sg::SGNode* firstSlot = slots != nullptr ? findByTag(slots, KVGameSaveSlotMenu::kEntryTagBase + 1) : nullptr;
        sg::SGNode* save = firstSlot != nullptr ? findNode(firstSlot, [](sg::SGNode* node) {
            return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr;
        })
                                                 : nullptr;
        if (beforeTheSave) {
            beforeTheSave();
        }
        if (save != nullptr) {
            ASSERT_TRUE(pressDrawn(save, "the first slot's Save"));
        }
    }

    // The save slots laid over the map; null when none are open.
    static KVGameSaveSlotMenu* slotsOver(KVRegionMapScene* on)
    {
        return static_cast<KVGameSaveSlotMenu*>(findNode(on->getMapHud(), [](sg::SGNode* node) {
            return dynamic_cast<KVGameSaveSlotMenu*>(node) != nullptr;
        }));
    }

    // A course set once the writable folder took no more writes (spoil made
    // it so, mend undoes it): the map stands still and names the folder, and
    // the files keep their last checkpoint, whole.
    void expectStoppedForTheFolder(const std::function<void()>& spoil, const std::function<void()>& mend,
                                   const std::string& said,
                                   const std::function<void(KVRegionMapScene*)>& play = {})
    {
        KVRegionMapScene* first = openCareer();
        ASSERT_NE(first, nullptr);
        // Held, so that a game sent elsewhere fails the checks below rather
        // than leaving them a map already gone.
        first->retain();
        struct Release {
            KVRegionMapScene* map;
            ~Release() { map->release(); }
        } release{first};
        KVRegionMap::commitRunningGame();
        const std::string checkpoint = saveOnDisk();

        spoil();
        if (play) {
            play(first);
        } else {
            setCourseTo(first, {36, 29});
        }
        std::string notice;
        const auto stays = [first] { return KVRegionMap::runningGame() == first && first->isRunning(); };
        for (int i = 0; i < 50 && notice.empty() && stays(); ++i) {
            tick(0.1f);
            notice = stays() ? folderNoticeOf(first) : "";
        }
        mend();
        ASSERT_TRUE(stays()) << "the game stays on its map";
        EXPECT_EQ(notice, "The game cannot be saved. " + said +
                              " and start the game again. The game ends when this box is closed; its last checkpoint "
                              "is kept.");
        EXPECT_FALSE(first->getShipFigure()->isMoving()) << "the map stands still";
        EXPECT_EQ(director->getSceneStackCount(), 1u);

        // Nothing of the play since the checkpoint reached the save, and
        // nothing reaches it on the way out either.
        EXPECT_EQ(saveOnDisk(), checkpoint);
        first->commitBeforeQuit();
        EXPECT_EQ(saveOnDisk(), checkpoint);
        const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
        EXPECT_EQ(integrityOf(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot),
                              KVEBaseDb::saveDatabaseKey()),
                  "ok");
        EXPECT_EQ(integrityOf(folder + "core.db", KVEBaseDb::coreDatabaseKey()), "ok");

        // The box answers its button where it is drawn (the still map had
        // turned every touch off, the box's too: only a kill ended the
        // program); the answer ends the program.
        ASSERT_EQ(first->getModalTag(), KVRegionMapScene::kFolderNoticeTag);
        bool ended = false;
        sg::SGSetEndObserver([&ended] { return ended = true; });
        const ::testing::AssertionResult pressed = sgtest::pressIcon(first->getModalLayer(), "btn_continue_normal.png");
        sg::SGSetEndObserver(nullptr);
        ASSERT_TRUE(pressed);
        EXPECT_EQ(first->getModalLayer(), nullptr) << "Continue closed the box";
        EXPECT_TRUE(ended) << "and ended the program";
    }

    // The writable folder renamed away and an empty one put in its place in
    // play (after play left unsaved since the checkpoint, when asked), before
    // Escape or once its menu's Save Slots are open, then the first slot's
    // Save pressed where the slots still open: the game stops and names the
    // folder, and nothing is written into the new one.
    void replaceTheFolderThenSaveToASlot(bool playUnsaved, bool onceTheSlotsAreOpen)
    {
        const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
        const std::string bare = folder.substr(0, folder.size() - 1);
        const auto replace = [&] {
            std::filesystem::rename(bare, bare + "-moved");
            std::filesystem::create_directory(bare);
        };
        std::vector<std::string> writtenIntoTheNewOne;
        expectStoppedForTheFolder(
            [] {},
            [&] {
                for (const auto& entry : std::filesystem::directory_iterator(bare)) {
                    if (entry.path().filename().string().find("-journal") == std::string::npos) {
                        writtenIntoTheNewOne.push_back(entry.path().filename().string());
                    }
                }
                std::filesystem::remove_all(bare);
                std::filesystem::rename(bare + "-moved", bare);
            },
            "The folder " + bare +
                " is no longer the one the game opened (replaced, or its link pointed elsewhere): put it back",
            [&](KVRegionMapScene* on) {
                if (playUnsaved) {
                    sgtest::ownSql(*on->getGameDb()->getDb(), "UPDATE GameData SET turn = turn + 7;");
                }
                if (onceTheSlotsAreOpen) {
                    saveToTheFirstSlot(on, replace);
                    return;
                }
                replace();
                // Escape's menu checkpoints the turn as it opens: the game
                // stops there, before any menu.
                pressBack();
                frame();
                EXPECT_EQ(on->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag), nullptr);
            });
        EXPECT_TRUE(writtenIntoTheNewOne.empty()) << writtenIntoTheNewOne.front();
    }
};

TEST_F(FullDiskInPlayTest, ACourseOnAFullDiskIsANoticeAndTheGameGoesOnFromItsLastCheckpoint)
{
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    // Played since the last checkpoint: turns, in the save's open
    // transaction only.
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET turn = turn + 7;");
    ASSERT_FALSE(first->getShipFigure()->isMoving());

    full.arm(true);
    setCourseTo(first, {36, 29});
    full.arm(false);
    EXPECT_GT(full.refused(), 0) << "the course's write met the full disk";
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save on disk is its last checkpoint";

    // The game is loaded again from the checkpoint and says why as its map
    // enters.
    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game goes on";
    const std::string path = again->getGameDb()->getDatabasePath();
    EXPECT_EQ(noticeOf(again).rfind("The game goes on from its last checkpoint. The disk holding " + path +
                                        " is full: free at least ",
                                    0),
              0u)
        << noticeOf(again);
    closeNotice(again);
    EXPECT_EQ(again->getGameData()->getTurn(), 200) << "the turns played since the checkpoint are gone";
    EXPECT_EQ(again->getShipFigure()->getShip()->getDestTileX(), -1) << "no course was set";

    // With room again, the next course lands and its checkpoint reaches the
    // file.
    ASSERT_EQ(mapEntered(first, [](KVRegionMapScene* map) { return map->isIdle(); }), again);
    tick(1.1f);
    setCourseTo(again, {36, 29});
    EXPECT_TRUE(again->getShipFigure()->isMoving());
    EXPECT_EQ(again->getGameDb()->getDb()->execScalar(kDestination, -1), 36);
    again->stopTravel();
    KVRegionMap::commitRunningGame();
    EXPECT_NE(saveOnDisk(), checkpoint);
}

// A limit of file sizes set on the running game (as `prlimit --fsize=4096`
// sets it), played on since the last checkpoint, and the next input
// checkpoints the turn (Escape's menu does as it opens): the commit cannot
// write the save, SQLite ends its transaction, and the game goes back to
// its checkpoint with a box that names the file and the limit and stays
// until it is closed (the loading screen came and then the main menu, with
// no word, the play gone silently).
namespace heldsave {

using FcntlCall = int (*)(int, int, ...);
FcntlCall g_fcntlBelow = nullptr;
std::string g_held;
int g_refused = 0;
// The other program lets go once this many tries were refused: one read's
// whole wait, so that only the read that waited fails.
int g_lettingGoAfter = 0;

bool isTheHeldFile(int fd)
{
    char named[512] = {};
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), named, sizeof named - 1);
    return length > 0 && std::string(named, static_cast<size_t>(length)) == g_held;
}

// Another program writing a file of the game's, as the system shows its lock
// to SQLite: every lock this program asks of the file is refused (EAGAIN),
// for one read's whole wait.
int fcntlWithTheSaveHeldElsewhere(int fd, int command, ...)
{
    va_list rest;
    va_start(rest, command);
    void* argument = va_arg(rest, void*);
    va_end(rest);
    if (!g_held.empty() && command == F_SETLK && static_cast<struct flock*>(argument)->l_type != F_UNLCK &&
        isTheHeldFile(fd)) {
        if (++g_refused >= g_lettingGoAfter) {
            g_held.clear();
        }
        errno = EAGAIN;
        return -1;
    }
    return g_fcntlBelow(fd, command, argument);
}

}  // namespace heldsave

// Another program holding the static data (writing it: every lock this
// program asks of it refused) as a frame counts the ship's figures again:
// after the read's one wait the figures stand as last counted and the map
// tells it in a box that stays, titled as a read and naming the file; the
// count is not asked again at each frame, and once the box is closed the
// next frame counts again (the failure was only logged, and the figures
// stayed as they were until the save next moved).
TEST_F(FullDiskInPlayTest, ALockMetByTheFiguresCountIsToldAndTheCountIsAskedAgainAsTheBoxCloses)
{
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVMapShipSprite* figure = first->getShipFigure();
    ASSERT_NE(figure, nullptr);
    const int cargo = figure->getCargoTotal();
    KVRegionMap::commitRunningGame();
    const std::string data = std::filesystem::canonical(CCGDataBaseDb::dataDatabasePath()).string();
    sqlite3_vfs* files = sqlite3_vfs_find("unix");
    heldsave::g_fcntlBelow = reinterpret_cast<heldsave::FcntlCall>(files->xGetSystemCall(files, "fcntl"));
    files->xSetSystemCall(files, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&heldsave::fcntlWithTheSaveHeldElsewhere));
    struct Restore {
        sqlite3_vfs* files;
        ~Restore()
        {
            heldsave::g_held.clear();
            files->xSetSystemCall(files, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(heldsave::g_fcntlBelow));
        }
    } restore{files};
    heldsave::g_held = data;
    heldsave::g_refused = 0;
    // Tried at the start of the wait and at each of its 10 ms steps.
    heldsave::g_lettingGoAfter = CppSQLite3DB::kDefaultBusyTimeoutMs / 10 + 1;
    // A mark the count overwrites: the figure as it stands is what it shows.
    figure->setCargoTotal(-5);
    // A write of the ship's rows, as a repair makes: the next frame counts.
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameShip SET fuel = fuel;");
    frame();
    frame();
    ASSERT_GT(heldsave::g_refused, 0) << "the count met the other program's lock";
    ASSERT_EQ(first->getModalTag(), KVRegionMapScene::kNotListedNoticeTag);
    const std::string told = sgtest::shownText(first->getModalLayer());
    EXPECT_NE(told.find(KVRegionMapScene::kFigureNotCountedTitle), std::string::npos) << told;
    EXPECT_NE(told.find("The ship's figures stand as they were last counted."), std::string::npos) << told;
    EXPECT_NE(told.find("could not be read or written (database is locked)"), std::string::npos) << told;
    EXPECT_NE(told.find("database is locked"), std::string::npos) << told;
    const int refused = heldsave::g_refused;
    frame();
    frame();
    EXPECT_EQ(heldsave::g_refused, refused) << "not asked again at each frame";
    EXPECT_EQ(figure->getCargoTotal(), -5);
    heldsave::g_held.clear();
    ASSERT_TRUE(pressMatching(first->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    frame();
    EXPECT_EQ(figure->getCargoTotal(), cargo) << "counted again as the box closed";
    EXPECT_EQ(first->getModalTag(), 0);
}

TEST_F(FullDiskInPlayTest, APlayPastTheLimitOfFileSizesIsABoxNamingTheLimit)
{
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET turn = turn + 7;");

    std::optional<sgtest::FileSizeLimit> limit;
    limit.emplace(4 * 1024);
    ASSERT_TRUE(limit->isSet());
    pressBack();
    frame();
    limit.reset();
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save on disk is its last checkpoint";

    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game goes on, and says why";
    const std::string path = again->getGameDb()->getDatabasePath();
    EXPECT_EQ(noticeOf(again), "The game goes on from its last checkpoint. The file " + path +
                                   " cannot grow past the largest file size this game may write (4 KB, a limit set "
                                   "on it as by ulimit -f or prlimit --fsize): raise that limit and try again.");
    tick(5.0f);
    EXPECT_NE(noticeOf(again), "") << "the box stays until it is closed";
    // Escape answers the box first: it closes, and no game menu opens
    // under it (the menu opened beneath the box still standing).
    pressBack();
    tick(0.3f);
    EXPECT_EQ(noticeOf(again), "") << "Escape closed the box";
    EXPECT_EQ(findNode(director->getRunningScene(),
                       [](sg::SGNode* node) { return dynamic_cast<KVEMenuBox*>(node) != nullptr; }),
              nullptr)
        << "no game menu opened under it";
    EXPECT_EQ(again->getGameData()->getTurn(), 200) << "the turns played since the checkpoint are gone";
}

// The same limit still in force as the game comes back from its checkpoint:
// the reload cannot write the save either, and the player is sent to the
// main menu with a box naming the file and the limit. The Escapes the player
// pressed at the loading screen, and the clicks beside the box, leave it open
// until its Continue is pressed (the box was shown and closed by the next
// Escape at once, so that only the main menu was seen).
TEST_F(FullDiskInPlayTest, ALimitOfFileSizesStillInForceAtTheReloadIsABoxOnTheMainMenuThatStays)
{
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    // Making the map again writes the save (an emptied hold line is
    // cleared), as the real game's reload does.
    sgtest::ownSql(*first->getGameDb()->getDb(), ("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, "
                                                  "cargoCount, cargoCost) VALUES (" +
                                                  std::to_string(ship) + ", 7, 2, 0, 0);")
                                                     .c_str());
    KVRegionMap::commitRunningGame();
    const std::string path = first->getGameDb()->getDatabasePath();
    // Played since: a log entry long enough to need pages of its own at the
    // end of the file, past the limit.
    sgtest::ownSql(*first->getGameDb()->getDb(),
                   "INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) "
                   "VALUES (200, hex(zeroblob(6000)), 10, 1);");

    std::optional<sgtest::FileSizeLimit> limit;
    limit.emplace(64 * 1024);
    ASSERT_TRUE(limit->isSet());
    pressBack();
    CCGMainMenu* menu = nullptr;
    for (int i = 0; i < 300 && menu == nullptr; ++i) {
        // Escape again and again while the loading screen stands.
        if (i % 5 == 4) {
            pressBack();
        }
        tick(0.1f);
        menu = static_cast<CCGMainMenu*>(findNode(director->getRunningScene(), [](sg::SGNode* node) {
            return dynamic_cast<CCGMainMenu*>(node) != nullptr;
        }));
    }
    ASSERT_NE(menu, nullptr) << "the player is at the main menu";
    for (int i = 0; i < 5; ++i) {
        pressBack();
        clickAt(sg::SGPoint(5.0f, 5.0f));
        tick(0.2f);
    }
    limit.reset();
    ASSERT_EQ(menu->getModalTag(), CCGMainMenu::kGameNoticeTag) << "the box stays";
    std::string said;
    findNode(menu->getModalLayer(), [&said](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            said += std::string(label->getString()) + " ";
        }
        return false;
    });
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_NE(said.find("Not opened"), std::string::npos) << said;
    EXPECT_NE(said.find("The file " + path +
                        " cannot grow past the largest file size this game may write (64 KB, a limit set on it as by "
                        "ulimit -f or prlimit --fsize): raise that limit and try again."),
              std::string::npos)
        << said;

    // Its Continue, where it is drawn, closes it.
    ASSERT_TRUE(pressIcon(menu->getModalLayer(), "btn_continue_normal.png"));
    EXPECT_EQ(menu->getModalTag(), 0);

    // The limit raised, the captain launched again opens on the map with no
    // box: the one the return to the checkpoint had left for the reload that
    // failed is not shown to the next game (it told the player to raise a
    // limit already gone).
    KVRegionMapScene* next = openCareer();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(noticeOf(next), "") << "no box left over from the failed reload";
    EXPECT_EQ(next->getModalTag(), 0);
}

// A write error of the disk under the save (EIO) at the checkpoint's commit,
// after which SQLite has ended the save's transaction: the game goes back to
// its checkpoint with a box naming the failure and saying the play since
// was not kept (it was loaded again without a word, and the error went on
// up through the key's handling).
TEST_F(FullDiskInPlayTest, ASaveThatLosesItsTransactionAtTheCheckpointIsABoxSayingSo)
{
    auto broken = sgtest::FileFault::failingWrites("/game_1.db", EIO);
    broken.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET turn = turn + 7;");

    broken.arm(true);
    pressBack();
    frame();
    broken.arm(false);
    EXPECT_GT(broken.refused(), 0) << "the commit met the failing disk";

    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game goes on, and says why";
    EXPECT_EQ(noticeOf(again), "The game goes on from its last checkpoint. The save lost what was played since then "
                               "(SQLite ended its open transaction at the turn checkpoint: disk I/O error): nothing "
                               "of it was kept.");
    tick(5.0f);
    EXPECT_NE(noticeOf(again), "") << "the box stays until it is closed";
    closeNotice(again);
    EXPECT_EQ(again->getGameData()->getTurn(), 200);
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save on disk is its last checkpoint";
}

// The disk fills under the save itself (its journal still has room) and
// the next input checkpoints the turn: the commit meets the full disk,
// SQLite ends the transaction, and the game goes back to its checkpoint with
// the disk's box (one run in three froze the map; the later failures went
// to standard error only).
TEST_F(FullDiskInPlayTest, AFullDiskMetByTheCheckpointsCommitIsABoxNamingTheDisk)
{
    auto full = sgtest::FileFault::failingWrites("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET turn = turn + 7;");

    full.arm(true);
    pressBack();
    frame();
    full.arm(false);
    EXPECT_GT(full.refused(), 0) << "the commit met the full disk";

    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game goes on, and says why";
    const std::string path = again->getGameDb()->getDatabasePath();
    EXPECT_EQ(noticeOf(again).rfind("The game goes on from its last checkpoint. The disk holding " + path +
                                        " is full: free at least ",
                                    0),
              0u)
        << noticeOf(again);
    tick(5.0f);
    EXPECT_NE(noticeOf(again), "") << "the box stays until it is closed";
    closeNotice(again);
    EXPECT_EQ(again->getGameData()->getTurn(), 200);
    // The commit that failed part way left its journal, played back as the
    // game opened its save again.
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save on disk is its last checkpoint";
}

// The disk fills while a screen laid over the map writes: the hold's Dump.
// The screen goes, and the game comes back from its last checkpoint and says
// why.
TEST_F(FullDiskInPlayTest, AScreenOverTheMapOnAFullDiskClosesAndTheGameGoesOnFromItsLastCheckpoint)
{
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", 7, 2, 10, 105);");
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();

    // The hold, opened from the HUD's cargo tray; its line touched, its Dump
    // pressed where the detail draws it.
    ASSERT_TRUE(pressIcon(first->getMapHud(), "main_hud_cargo_tray_normal.png"));
    tick(0.5f);
    auto* hold = dynamic_cast<KVStatusCargoList*>(
        findNode(director->getRunningScene(), [](sg::SGNode* node) { return dynamic_cast<KVStatusCargoList*>(node); }));
    ASSERT_NE(hold, nullptr) << "the hold is open over the map";
    ASSERT_EQ(hold->getRowCount(), 1);
    sg::extension::SGTableView* table = hold->getTableView();
    sg::extension::SGTableViewCell* cell = table->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    const sg::SGSize row = hold->cellSizeForTable(table);
    clickAt(cell->convertToWorldSpace(sg::SGPoint(row.width / 2, row.height / 2)));
    sg::SGMenuItem* dump = nullptr;
    findNode(hold->getDetailContent(), [&dump](sg::SGNode* node) {
        if (auto* menu = dynamic_cast<sg::SGMenu*>(node)) {
            for (sg::SGObject* child : *menu->getChildren()) {
                dump = dump != nullptr ? dump : dynamic_cast<sg::SGMenuItem*>(child);
            }
        }
        return false;
    });
    ASSERT_NE(dump, nullptr) << "the detail's Dump";

    full.arm(true);
    ASSERT_TRUE(pressDrawn(dump, "Dump"));
    EXPECT_GT(full.refused(), 0) << "the dump's write met the full disk";
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save on disk is its last checkpoint";

    full.arm(false);

    // The hold went with the failed play; the game came back from the
    // checkpoint and says why.
    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game goes on";
    closeNotice(again);
    EXPECT_EQ(director->getSceneStackCount(), 1u) << "no screen of the failed play is left";
    EXPECT_EQ(databases().save->getDb()->execScalar("SELECT cargoCount FROM ShipCargo;", -1), 10)
        << "the dump was not made";
}

// The disk stays full as the game comes back from its checkpoint, and the
// map meets it again as it enters (its region's rumour is marked known): the
// game cannot go on, and the player is sent to the main menu with the notice
// instead of round the loading screen; the save is still the checkpoint.
TEST_F(FullDiskInPlayTest, ADiskStillFullAsTheGameComesBackSendsThePlayerToTheMenu)
{
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    commitAWriteOnEntry(first);
    const std::string checkpoint = saveOnDisk();

    full.arm(true);
    setCourseTo(first, {36, 29});
    const std::string said = mainMenuSaying();
    EXPECT_GT(full.refused(), 1) << "the game met the full disk again as it came back";
    full.arm(false);
    ASSERT_FALSE(said.empty()) << "the player is at the main menu";
    EXPECT_NE(said.find("the disk stayed full"), std::string::npos) << said;
    EXPECT_NE(said.find("The disk holding "), std::string::npos) << "the notice names the disk to free: " << said;
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save on disk is its last checkpoint";
}

// The disk fills as the captain lands from the orbit: the landing undoes
// its own step, and the game still goes back to its last checkpoint and
// says why instead of staying in orbit as if nothing had been asked.
TEST_F(FullDiskInPlayTest, AStepAScreenUndoesOnAFullDiskStillSendsTheGameBackToItsCheckpoint)
{
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    full.arm(false);
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    map = first;
    arriveAtWorld();
    auto* orbit = shown<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(0.5f);

    full.arm(true);
    pressLand(town);
    full.arm(false);
    EXPECT_GT(full.refused(), 0) << "the landing's write met the full disk";
    map = nullptr;

    KVRegionMapScene* again = mapEntered(first, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(again, nullptr) << "the game went back to its checkpoint";
    closeNotice(again);
    EXPECT_EQ(director->getSceneStackCount(), 1u) << "the orbit went with the failed play";
    EXPECT_EQ(saveOnDisk(), checkpoint);
}

// The game comes back from its checkpoint and shows its notice, and the
// disk is still full at the player's next step: nothing of the game can be
// kept, and the player is sent to the main menu instead of round the loading
// screen again. Once a checkpoint has reached the disk, a later full disk
// is the map's notice again.
TEST_F(FullDiskInPlayTest, AFullDiskMetAgainBeforeAnythingIsSavedSendsThePlayerToTheMenu)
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

    // Room again: a course and its checkpoint reach the disk; then it fills
    // once more.
    full.arm(false);
    setCourseTo(again, {36, 29});
    again->stopTravel();
    KVRegionMap::commitRunningGame();
    const std::string saved = saveOnDisk();
    full.arm(true);
    setCourseTo(again, {30, 25});
    KVRegionMapScene* third = mapEntered(again, [](KVRegionMapScene* map) { return !noticeOf(map).empty(); });
    ASSERT_NE(third, nullptr) << "after a checkpoint that reached the disk the game goes on from it";
    closeNotice(third);
    ASSERT_EQ(mapEntered(again, [](KVRegionMapScene* map) { return map->isIdle(); }), third);
    tick(1.1f);

    setCourseTo(third, {36, 29});
    const std::string said = mainMenuSaying();
    full.arm(false);
    ASSERT_FALSE(said.empty()) << "the player is at the main menu";
    EXPECT_NE(said.find("the disk stayed full"), std::string::npos) << said;
    EXPECT_EQ(saveOnDisk(), saved) << "the save on disk is its last checkpoint";
}

// The disk is full as a captain is loaded and making the map needs a write
// (an emptied hold line is cleared): the loading screen sends the player to
// the main menu with a box naming the save's disk.
TEST_F(FullDiskInPlayTest, AGameWhoseMapNeedsAWriteOnAFullDiskIsNotOpenedAndSaysWhy)
{
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", 7, 2, 0, 0);");
    const std::string checkpoint = saveOnDisk();
    auto full = sgtest::FileFault::fullDisk("/game_1.db");
    enterGameOnRegionMap(sgtest::ScreenDatabases::kSlot);
    const std::string said = mainMenuSaying();
    EXPECT_GT(full.refused(), 0) << "making the map met the full disk";
    full.arm(false);
    ASSERT_FALSE(said.empty()) << "the player is at the main menu";
    EXPECT_NE(said.find("Not opened"), std::string::npos) << said;
    EXPECT_NE(said.find("The game could not be opened. The disk holding " +
                        CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot) + " is full"),
              std::string::npos)
        << said;
    EXPECT_EQ(saveOnDisk(), checkpoint);
}

// The writable folder is made read-only under a captain playing on the map,
// or renamed (a folder deleted looks the same to the program: the files it
// holds open lose their names). The course set next cannot be written: the
// map stands still and tells which folder and what to do, and the save and
// the profile keep their last checkpoint, whole (the program ended by
// SIGABRT with nothing on screen).
TEST_F(FullDiskInPlayTest, AWritableFolderThatStopsTakingWritesInPlayIsNamedWithWhatToDo)
{
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string bare = folder.substr(0, folder.size() - 1);
    std::optional<sgtest::FileFault> readOnly;
    // SQLite names the files by their real path.
    const std::string real = std::filesystem::canonical(bare).string();
    expectStoppedForTheFolder([&] { readOnly.emplace(sgtest::FileFault::readOnlyFolder(real)); },
                              [&] { readOnly.reset(); },
                              "The folder " + bare + " takes no writes (read-only): make it writable again");
}

// The same folder met as the ship arrives at a world, an action the map's
// queue serves (it said only "Something went wrong; the last event was
// undone.").
TEST_F(FullDiskInPlayTest, AWritableFolderTakingNoWritesAtAnArrivalIsNamedWithWhatToDo)
{
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string bare = folder.substr(0, folder.size() - 1);
    std::optional<sgtest::FileFault> readOnly;
    const std::string real = std::filesystem::canonical(bare).string();
    expectStoppedForTheFolder(
        [&] { readOnly.emplace(sgtest::FileFault::readOnlyFolder(real)); }, [&] { readOnly.reset(); },
        "The folder " + bare + " takes no writes (read-only): make it writable again",
        [](KVRegionMapScene* map) {
            MapAction arrival = MapAction::ofType(maptype::kArrival);
            arrival.firstId = 1;
            map->pushMapAction(arrival);
        });
}

// The writable folder made read-only while the ship is in orbit, then the
// captain lands: the orbit and the zone go with the play, and the map stands
// still with the folder's box (no box came; the landing talk, Skip and Refuel
// went on unsaved). With play since the checkpoint the save's journal is
// already made when the folder goes read-only: the landing's writes would go
// into it and nothing would meet the folder until the checkpoint back on the
// map, after the whole zone was played on unsaved; the Land press asks the
// folder, and the box comes there all the same (it came only once the player
// had left the zone and the orbit and opened Escape's menu).
class ReadOnlyBeforeALandingTest : public FullDiskInPlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyBeforeALandingTest, IsTheFolderBoxAndTheOrbitCloses)
{
    const bool playedSinceTheCheckpoint = GetParam();
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string bare = folder.substr(0, folder.size() - 1);
    const std::string real = std::filesystem::canonical(bare).string();
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    map = first;
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(0.5f);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    if (playedSinceTheCheckpoint) {
        sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET money = money + 1;");
    }

    std::optional<sgtest::FileFault> readOnly;
    readOnly.emplace(sgtest::FileFault::readOnlyFolder(real));
    pressLand(town);
    std::string notice;
    for (int i = 0; i < 50 && notice.empty(); ++i) {
        tick(0.1f);
        notice = folderNoticeOf(first);
    }
    EXPECT_GT(readOnly->refused(), 0) << "the play met the folder";
    readOnly.reset();
    map = nullptr;
    EXPECT_EQ(notice, "The game cannot be saved. The folder " + bare +
                          " takes no writes (read-only): make it writable again and start the game again. The game "
                          "ends when this box is closed; its last checkpoint is kept.");
    EXPECT_EQ(director->getSceneStackCount(), 1u) << "the orbit and the zone went with the play";
    ASSERT_EQ(first->getModalTag(), KVRegionMapScene::kFolderNoticeTag);
    bool ended = false;
    sg::SGSetEndObserver([&ended] { return ended = true; });
    // A click beside the box and a back press leave it standing: closing it
    // ends the program, and a stray click took the box away unread.
    clickAt(sg::SGPoint(5.0f, 5.0f));
    pressBack();
    tick(0.2f);
    EXPECT_EQ(first->getModalTag(), KVRegionMapScene::kFolderNoticeTag) << "the box stays";
    EXPECT_FALSE(ended) << "nothing but its Continue ends the program";
    const ::testing::AssertionResult pressed = sgtest::pressIcon(first->getModalLayer(), "btn_continue_normal.png");
    sg::SGSetEndObserver(nullptr);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(ended) << "Continue ended the program";

    // The save as the next start finds it: a commit that could not delete
    // its journal left it to be played back, and the last checkpoint stands.
    {
        CppSQLite3DB next;
        next.open(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot).c_str());
        next.setKey(KVEBaseDb::saveDatabaseKey());
        next.execScalar("SELECT COUNT(*) FROM GameData;", 0);
        next.close();
    }
    EXPECT_EQ(saveOnDisk(), checkpoint);
}

INSTANTIATE_TEST_SUITE_P(JournalMadeOrNot, ReadOnlyBeforeALandingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "played_since_the_checkpoint" : "at_the_checkpoint");
                         });

// The writable folder made read-only while the captain stands in the town's
// hub, then a quick service pressed there (the Refuel, the Medic's heal):
// its step cannot be written, the hub goes with the play, and the map
// shows the folder's box with its title and its words, whose Continue ends
// the program (the box came as a bare frame whose Continue did nothing).
struct HubServiceRow {
    const char* name;
    bool playedSinceTheCheckpoint;
};

class ReadOnlyInTheHubTest : public FullDiskInPlayTest, public ::testing::WithParamInterface<HubServiceRow> {};

TEST_P(ReadOnlyInTheHubTest, IsTheFolderBoxWithItsWordsAndItsContinueEndsTheGame)
{
    const std::string service = GetParam().name;
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string bare = folder.substr(0, folder.size() - 1);
    const std::string real = std::filesystem::canonical(bare).string();
    exec("UPDATE GameShip SET fuel = 1 WHERE _id = " + std::to_string(ship) + ";");
    exec("UPDATE Character SET health = 20 WHERE _id IN (SELECT gameCharacterId FROM GameCharacter WHERE "
         "gameShipId = " + std::to_string(ship) + ");");
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    map = first;
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(0.5f);
    pressLand(town);
    auto* hub = shown<KVZone>();
    ASSERT_NE(hub, nullptr) << "the captain landed in the town";
    tick(1.0f);
    KVRegionMap::commitRunningGame();
    const std::string checkpoint = saveOnDisk();
    if (GetParam().playedSinceTheCheckpoint) {
        sgtest::ownSql(*first->getGameDb()->getDb(), "UPDATE GameData SET money = money + 1;");
    }

    // The block's body, its picture on it, runs the service at once.
    const std::string picture = service == "refuel" ? "icon_landed_refuel" : "icon_landed_doctor";
    std::optional<sgtest::FileFault> readOnly;
    readOnly.emplace(sgtest::FileFault::readOnlyFolder(real));
    ASSERT_TRUE(
        pressMatching(hub->getServicePanelNode(), "the hub's quick " + service, zonetest::serviceButton(picture)));
    std::string notice;
    for (int i = 0; i < 50 && notice.empty(); ++i) {
        tick(0.1f);
        notice = folderNoticeOf(first);
    }
    EXPECT_GT(readOnly->refused(), 0) << "the service met the folder";
    tick(0.5f);
    map = nullptr;
    EXPECT_EQ(notice, "The game cannot be saved. The folder " + bare +
                          " takes no writes (read-only): make it writable again and start the game again. The game "
                          "ends when this box is closed; its last checkpoint is kept.");
    EXPECT_EQ(director->getSceneStackCount(), 1u) << "the hub and the orbit went with the play";
    ASSERT_EQ(first->getModalTag(), KVRegionMapScene::kFolderNoticeTag);
    bool titled = false;
    findNode(first->getModalLayer(), [&titled](sg::SGNode* node) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        titled = titled || (label != nullptr && std::string(label->getString()) == "Not saved" &&
                            label->getContentSize().width > 0.0f);
        return false;
    });
    EXPECT_TRUE(titled) << "the box shows its title";
    bool ended = false;
    sg::SGSetEndObserver([&ended] { return ended = true; });
    const ::testing::AssertionResult pressed = sgtest::pressIcon(first->getModalLayer(), "btn_continue_normal.png");
    sg::SGSetEndObserver(nullptr);
    readOnly.reset();
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(ended) << "Continue ended the program";

    // The next start plays back the journal the refused commit left, and
    // finds the last checkpoint.
    {
        CppSQLite3DB next;
        next.open(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot).c_str());
        next.setKey(KVEBaseDb::saveDatabaseKey());
        next.execScalar("SELECT COUNT(*) FROM GameData;", 0);
        next.close();
    }
    EXPECT_EQ(saveOnDisk(), checkpoint) << "the save keeps its last checkpoint";
}

INSTANTIATE_TEST_SUITE_P(QuickServices, ReadOnlyInTheHubTest,
                         ::testing::Values(HubServiceRow{"refuel", false}, HubServiceRow{"refuel", true},
                                           HubServiceRow{"doctor", true}),
                         [](const ::testing::TestParamInfo<HubServiceRow>& row) {
                             return std::string(row.param.name) +
                                    (row.param.playedSinceTheCheckpoint ? "_played_since_the_checkpoint"
                                                                        : "_at_the_checkpoint");
                         });

// A slot saved while the running game's save could not be opened again (its
// open meets an I/O error): the slot is written from the save held open,
// which is never let go of, and the game goes on: Escape opens its menu and
// a course is set and written (the save was closed for the copy and its
// open failed: "Not saved" over a slot that was written, then Escape opened
// nothing, a course did nothing, and a later box said "Database not open").
TEST_F(FullDiskInPlayTest, ASlotSaveKeepsTheSaveOpenAndTheGameGoesOn)
{
    const sgtest::LoopTakers atLoop;
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    const std::string real = std::filesystem::canonical(save).string();
    std::optional<sgtest::FileFault> refused;
    saveToTheFirstSlot(first, [&] {
        refused.emplace(sgtest::FileFault::nthCall([real](const std::string& path) { return path == real; },
                                                   {1, EIO}, {}));
    });
    refused.reset();
    KVGameSaveSlotMenu* slots = slotsOver(first);
    ASSERT_NE(slots, nullptr) << "the slots stay open";
    EXPECT_EQ(slots->getModalLayer(), nullptr) << "no box: " << sgtest::shownText(slots->getModalLayer());
    EXPECT_EQ(slots->lastFlash(), "Slot Saved");
    const captainfiles::SlotView copy = captainfiles::readSlot(sgtest::ScreenDatabases::kSlot, 1, false);
    EXPECT_EQ(copy.kind, captainfiles::SlotKind::Saved) << "the copy reads as a save";
    EXPECT_EQ(copy.turn, first->getGameData()->getTurn());
    EXPECT_TRUE(first->getGameDb()->getDb()->isOpen());
    EXPECT_FALSE(first->getGameDb()->getDb()->isAutoCommit()) << "the game goes on in a transaction";

    // Back closes the slots; Escape opens the game's menu, and closes it.
    pressBack();
    frame();
    ASSERT_EQ(slotsOver(first), nullptr);
    pressBack();
    frame();
    EXPECT_NE(first->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag), nullptr) << "Escape opened the menu";
    pressBack();
    tick(0.5f);
    ASSERT_EQ(first->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag), nullptr);
    tick(1.1f);
    setCourseTo(first, {36, 29});
    EXPECT_TRUE(first->getShipFigure()->isMoving()) << "the course is set";
    EXPECT_EQ(first->getGameDb()->getDb()->execScalar(kDestination, -1), 36) << "and written";
    EXPECT_EQ(first->getModalLayer(), nullptr) << sgtest::shownText(first->getModalLayer());
}

// Another program comes to read the save once the slots are open (with play
// since the menu's commit), then a slot's Save is pressed: the commit before the copy waits, so no copy is
// made (it would be of the last commit, not of the game saved); the slots
// add no box of their own, the held save's box names the holder, and the
// play waits in the transaction. The frame after the holder lets go, the
// commit goes, and the slot's Save then saves the game.
TEST_F(FullDiskInPlayTest, ASlotSaveWhileAnotherProgramReadsTheSaveKeepsThePlayPending)
{
    const sgtest::LoopTakers atLoop;
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    sgtest::LockHeldElsewhere held;
    // Played since the menu's own commit, then the other program comes.
    saveToTheFirstSlot(first, [&] {
        sgtest::ownSql(*first->getGameDb()->getDb(),
                       "INSERT INTO CrewLog (gameTurn, logEntry, entryTypeId, regionId, gameCharacterId) VALUES (200, "
                       "'played before the slot save', 1, 0, 0);");
        held.take(save);
    });
    ASSERT_TRUE(held.held());
    frame();
    KVGameSaveSlotMenu* slots = slotsOver(first);
    ASSERT_NE(slots, nullptr) << "the slots stay open";
    EXPECT_EQ(slots->getModalLayer(), nullptr) << "no box of the slots': " << sgtest::shownText(slots->getModalLayer());
    EXPECT_NE(captainfiles::readSlot(sgtest::ScreenDatabases::kSlot, 1, false).kind, captainfiles::SlotKind::Saved)
        << "no copy of the last commit was made";
    EXPECT_NE(sgtest::shownText(director->getRunningScene())
                  .find("The game could not be saved: " + save + " is held by another copy of the game (process " +
                        std::to_string(held.holder()) + ")"),
              std::string::npos)
        << sgtest::shownText(director->getRunningScene());
    EXPECT_TRUE(first->getGameDb()->commitPending());

    held.letGo();
    frame();
    EXPECT_FALSE(first->getGameDb()->commitPending()) << "committed the frame after the holder let go";
    EXPECT_EQ(sgtest::shownText(director->getRunningScene()).find("The game could not be saved:"), std::string::npos);
    CppSQLite3DB fresh;
    fresh.openReadOnly(save.c_str());
    fresh.setKey(KVEBaseDb::saveDatabaseKey());
    EXPECT_EQ(fresh.execScalar("SELECT count(*) FROM CrewLog WHERE logEntry = 'played before the slot save';"), 1)
        << "the play is in the save";
}

// The writable folder made read-only for the player once the save slots are
// open, then a slot's Save pressed: its copy cannot be made there, and the
// map stands still with the folder's box, as at every other write of play
// (the slots said "Slot saved failed!", naming neither the folder nor why).
TEST_F(FullDiskInPlayTest, ASlotSaveInAFolderThatTakesNoWritesIsTheFoldersBox)
{
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string bare = folder.substr(0, folder.size() - 1);
    std::optional<sgtest::ReadOnlyFolder> readOnly;
    expectStoppedForTheFolder([] {}, [&] { readOnly.reset(); },
                              "The folder " + bare + " takes no writes (read-only): make it writable again",
                              [&](KVRegionMapScene* on) { saveToTheFirstSlot(on, [&] { readOnly.emplace(bare); }); });
    EXPECT_FALSE(std::filesystem::exists(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot) + ".1"));
}

// A read-only file left by an interrupted copy of the slot in a folder that
// takes writes, then the first slot's Save pressed as the player: the slot
// is written, and the game goes on (the copy opened that file, was refused,
// and the game stopped with the box of a folder that takes no writes).
TEST_F(FullDiskInPlayTest, ASlotSaveOverAReadOnlyFileLeftByAnInterruptedCopyIsWritten)
{
    const sgtest::LoopTakers atLoop;
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    const std::string slot = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot) + ".1";
    {
        std::ofstream left(slot + ".tmp", std::ios::binary);
        left << "part of a copy";
    }
    ASSERT_EQ(::chmod((slot + ".tmp").c_str(), 0444), 0);
    std::optional<sgtest::UserPermissions> player;
    saveToTheFirstSlot(first, [&] { player.emplace(); });
    player.reset();
    for (int i = 0; i < 10; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(folderNoticeOf(first), "") << "the game does not stop";
    KVGameSaveSlotMenu* slots = slotsOver(first);
    ASSERT_NE(slots, nullptr) << "the slots stay open";
    EXPECT_EQ(slots->getModalLayer(), nullptr) << "no box: " << sgtest::shownText(slots->getModalLayer());
    EXPECT_EQ(slots->lastFlash(), "Slot Saved");
    const captainfiles::SlotView copy = captainfiles::readSlot(sgtest::ScreenDatabases::kSlot, 1, false);
    EXPECT_EQ(copy.kind, captainfiles::SlotKind::Saved) << "the copy reads as a save";
    EXPECT_EQ(copy.turn, first->getGameData()->getTurn());
    EXPECT_FALSE(first->getGameDb()->getDb()->isAutoCommit()) << "the game goes on in a transaction";
}

TEST_F(FullDiskInPlayTest, AWritableFolderRenamedInPlayIsNamedWithWhatToDo)
{
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string bare = folder.substr(0, folder.size() - 1);
    expectStoppedForTheFolder([&] { std::filesystem::rename(bare, bare + "-moved"); },
                              [&] { std::filesystem::rename(bare + "-moved", bare); },
                              "The folder " + bare + " is gone (deleted or renamed): put it back");
}

// The writable folder renamed away under a running game, and an empty one
// made under its name; the player presses Escape to save, whose menu
// checkpoints the turn. The game keeps to the folder it opened and stops as
// for a folder that takes no writes, naming it, before anything of it is
// written into the new one (the slot's copy opened the save again by its
// name: a fresh profile and an empty save were written there, then the
// program aborted).
TEST_F(FullDiskInPlayTest, AWritableFolderReplacedInPlayIsNamedAndNothingIsWrittenIntoTheNewOne)
{
    replaceTheFolderThenSaveToASlot(false, false);
}

// The same with play since the checkpoint not yet written (its commit into
// the new folder failed part way, and the reload from the checkpoint threw
// out of the key's handling), or with the folder replaced once the slots
// are open (the slot's own save meets it).
class FolderReplacedInPlayTest : public FullDiskInPlayTest,
                                 public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(FolderReplacedInPlayTest, IsNamedAndNothingIsWrittenIntoTheNewOne)
{
    replaceTheFolderThenSaveToASlot(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(PlayUnsavedOrTheSlotsOpen, FolderReplacedInPlayTest,
                         ::testing::Values(std::make_tuple(true, false), std::make_tuple(false, true),
                                           std::make_tuple(true, true)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& row) {
                             return std::string(std::get<0>(row.param) ? "unsaved" : "saved") +
                                    (std::get<1>(row.param) ? "_slots_open" : "_before_escape");
                         });

// Another file renamed over the running game's save (another captain's, or
// an older copy): it is neither played on nor copied into a slot; the game
// stops and names the file (the two were mixed silently).
TEST_F(FullDiskInPlayTest, ASaveReplacedUnderTheRunningGameIsNamedAndNotPlayedOn)
{
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    expectStoppedForTheFolder(
        [&] {
            std::filesystem::create_hard_link(save, save + ".kept");
            std::filesystem::copy_file(save, save + ".other");
            std::filesystem::rename(save + ".other", save);
        },
        [&] { std::filesystem::rename(save + ".kept", save); },
        "The file " + save + " is no longer the one the game opened (replaced or moved): put it back");
}

// Something other than a file put in the running game's save's place (a
// folder, a pipe, a link to a device, to nothing, to a file of the
// player's outside the folder, or to the save itself, moved out of the
// folder), at a course's write or at a slot's save pressed in the menu:
// the game stops and names the save and what stands there, and nothing of
// the play reaches the save nor a slot. A link to the save moved away was
// followed: the game went on playing into the file where it leads, and
// copied it into the slot.
class SaveReplacedByNoFileInPlayTest : public FullDiskInPlayTest,
                                       public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(SaveReplacedByNoFileInPlayTest, IsNamedForWhatStandsThereAndNotPlayedOn)
{
    namespace fs = std::filesystem;
    const auto [which, atTheSlotsSave] = GetParam();
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    const sgtest::OutsideTheFolder outside(fs::path(save).parent_path().string());
    const std::string moved = outside.path("the_save_moved");
    std::vector<sgtest::NotAFile> kinds = sgtest::notAFileKinds(outside);
    kinds.push_back({"a link to the save itself, moved outside the folder",
                     [moved](const std::string& at) { fs::create_symlink(moved, at); }, "a link"});
    const sgtest::NotAFile& kind = kinds.at(static_cast<size_t>(which));
    SCOPED_TRACE(kind.name);
    const auto put = [&] {
        fs::rename(save, moved);
        kind.put(save);
    };
    std::function<void(KVRegionMapScene*)> play;
    if (atTheSlotsSave) {
        // Put as the slots are open, past the checkpoint of the menu's opening.
        play = [&](KVRegionMapScene* on) { saveToTheFirstSlot(on, put); };
    }
    expectStoppedForTheFolder(
        atTheSlotsSave ? std::function<void()>([] {}) : std::function<void()>(put),
        [&] {
            fs::remove_all(save);
            fs::rename(moved, save);
            EXPECT_TRUE(outside.untouched());
        },
        "The file " + save + " is " + kind.standing + ", put in place of the game's own file: put the game's file back",
        play);
    EXPECT_FALSE(fs::exists(fs::symlink_status(save + ".1"))) << "nothing was copied into a slot";
}

std::string kindInTheSavesPlace(const ::testing::TestParamInfo<std::tuple<int, bool>>& info)
{
    static const char* const names[] = {"AFolder",      "APipe", "ALinkToADevice", "ALinkToNothing",
                                        "ALinkToAFile", "ALinkToTheSaveMovedAway"};
    return std::string(names[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "AtTheSlotsSave" : "AtACourse");
}

INSTANTIATE_TEST_SUITE_P(EachKind, SaveReplacedByNoFileInPlayTest,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Bool()), kindInTheSavesPlace);

// The running game's save overwritten in place (copied over: the same file,
// another captain's contents) while the game has it open: the turn's
// checkpoint and the slot copy each refuse it and name the file, before
// anything of the game is written into it or copied from it (the two were
// mixed, copied into a slot and loaded without a notice).
class SaveOverwrittenInPlayTest : public FullDiskInPlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveOverwrittenInPlayTest, IsNamedAndNeitherPlayedOnNorCopied)
{
    const bool toASlot = GetParam();
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string kept;
    // Another captain's save copied over the game's own, in place: the file
    // the game has open takes the other bytes.
    const auto overwrite = [&] {
        kept = bytesOf(save);
        const std::string other = save + ".other";
        {
            std::ofstream out(other, std::ios::binary | std::ios::trunc);
            out << kept;
        }
        {
            CppSQLite3DB captain;
            captain.open(other.c_str());
            captain.setKey(KVEBaseDb::saveDatabaseKey());
            sgtest::ownSql(captain, "UPDATE GameData SET turn = turn + 50, money = 1;");
            sgtest::ownSql(captain, "UPDATE GameCharacter SET displayName = 'Other Captain' WHERE crewTypeId = 1;");
            captain.close();
        }
        struct stat before {};
        ASSERT_EQ(::stat(save.c_str(), &before), 0);
        {
            std::ofstream over(save, std::ios::binary | std::ios::trunc);
            over << bytesOf(other);
        }
        std::filesystem::remove(other);
        struct stat after {};
        ASSERT_EQ(::stat(save.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino) << "the same file";
    };
    expectStoppedForTheFolder(
        [&] {
            if (!toASlot) {
                overwrite();
            }
        },
        [&] {
            std::ofstream back(save, std::ios::binary | std::ios::trunc);
            back << kept;
        },
        "The file " + save +
            " was overwritten while the game had it open (copied over, or changed by another program): put back the "
            "file the game was playing",
        [&](KVRegionMapScene* on) {
            if (toASlot) {
                saveToTheFirstSlot(on, overwrite);
            } else {
                // Escape's menu checkpoints the turn as it opens.
                pressBack();
                frame();
            }
        });
    EXPECT_FALSE(std::filesystem::exists(save + ".1")) << "nothing was copied into a slot";
}

INSTANTIATE_TEST_SUITE_P(AtTheCheckpointAndTheSlotCopy, SaveOverwrittenInPlayTest, ::testing::Bool());


// A folder, a pipe or a link (to a device, to a file outside the folder, to
// nothing) put at the name of a file the save uses (its journal, or the
// journal of the static data or of the galaxy map it attaches) as the
// player looks at the map, or a link put over the journal of a write of the
// game's, then a checkpoint (Escape), a course (a long one meets the map's
// journal, as the galaxy moves on), a slot's save or the ship's figure
// counted again from the save (a frame's read of the data, through
// the data's own connection): the map stands still with the box that names
// the file and what stands there, whose Continue ends the game, the
// checkpoint kept and nothing written there nor where a link leads. Where
// no lock is held on the file SQLite asks whether a journal stands there to
// roll back, which the game's file layer answers with what stands there;
// where one is, the journal cannot be made (a folder: EISDIR; anything
// else but a file is opened without waiting and refused, and a link is
// followed by no open); or a sync of the write's journal is refused before
// the commit writes the save. The folder went back to the checkpoint, whose
// reopen failed the same way, and the main menu said "Not opened ... disk
// I/O error", or named the writable folder as one that "could not be
// written (Is a directory)", though it takes writes; a pipe held the game in
// the open of the look for a leftover journal until a writer came, or was
// told as a bare "disk I/O error" with play going on; a link over the
// journal of a write let the commit go on without it, untold; a link to a
// file or to nothing was told as the folder's "Too many levels of symbolic
// links"; and the figure's read took what stood at the data's journal for a
// journal to roll back, waited on the other connection's lock for a minute
// at each frame (the window still, the end signal unanswered) and told it
// nowhere but the log.
enum class AtStep { Checkpoint, Course, CourseToTheGate, SlotSave, FigureCounted };
enum class Standing { Folder, Pipe, DeviceLink, FileLink, DanglingLink, DeviceLinkOverTheWritesJournal,
                      FileLinkOverTheWritesJournal };

struct NotAFileCase {
    const char* name;
    // The file of the save's, in its folder ("": the save's own journal).
    const char* file;
    AtStep step;
    // Play since the checkpoint, held in memory for the next to write.
    bool playedSince;
    Standing standing = Standing::Folder;
};

class NotAFileInTheSavesPlaceTest : public FullDiskInPlayTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileInTheSavesPlaceTest, IsTheFoldersBoxNamingTheFileAndWhatStandsThere)
{
    const NotAFileCase& param = GetParam();
    const std::string save = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string file = *param.file == '\0' ? save + "-journal" : folder + param.file;
    const sgtest::OutsideTheFolder outside(folder);
    bool writtenInto = false;
    std::optional<sgtest::PipeWatch> watch;
    KVRegionMapScene* playing = nullptr;
    const auto put = [&] {
        switch (param.standing) {
        case Standing::Folder: std::filesystem::create_directory(file); break;
        case Standing::Pipe:
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            watch.emplace(file);
            break;
        case Standing::DeviceLink: std::filesystem::create_symlink("/dev/null", file); break;
        case Standing::FileLink: std::filesystem::create_symlink(outside.file(), file); break;
        case Standing::DanglingLink: std::filesystem::create_symlink(outside.nothing(), file); break;
        case Standing::DeviceLinkOverTheWritesJournal:
        case Standing::FileLinkOverTheWritesJournal:
            // A write of the game's step: its journal stands until the next
            // commit.
            sgtest::ownSql(*playing->getGameDb()->getDb(), "UPDATE GameData SET turn = turn + 7;");
            ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "the journal of the write";
            std::filesystem::remove(file);
            std::filesystem::create_symlink(
                param.standing == Standing::FileLinkOverTheWritesJournal ? outside.file() : "/dev/null", file);
            break;
        }
    };
    const char* what = param.standing == Standing::Folder ? "a folder"
                       : param.standing == Standing::Pipe ? "a pipe"
                                                          : "a link";
    expectStoppedForTheFolder(
        [] {},
        [&] {
            writtenInto = param.standing == Standing::Folder && std::filesystem::exists(file) &&
                          !std::filesystem::is_empty(file);
            if (watch) {
                EXPECT_FALSE(watch->heldAReader()) << "the game waited on the pipe for a writer";
            }
            std::filesystem::remove_all(file);
        },
        "The file " + file + " is " + what + ", put where the game keeps a file of its own: take it away",
        [&](KVRegionMapScene* on) {
            if (param.playedSince) {
                on->getGameData()->setTurn(on->getGameData()->getTurn() + 1);
            }
            playing = on;
            if (param.step == AtStep::SlotSave) {
                saveToTheFirstSlot(on, put);
                return;
            }
            put();
            frame();
            if (param.step == AtStep::Course) {
                setCourseTo(on, {36, 29});
                return;
            }
            if (param.step == AtStep::CourseToTheGate) {
                // A long course: its travel rolls move the galaxy on (an
                // update of the rumours reads the map), the first read of
                // the map since the checkpoint, which looks for a leftover
                // journal of the map's.
                KVTilePoint gate{-1, -1};
                for (int y = 0; y < 100 && gate.x < 0; ++y) {
                    for (int x = 0; x < 200 && gate.x < 0; ++x) {
                        if (on->gateDirAt({x, y}) == kGateDirection && on->worldIdAt({x, y}) == 0) {
                            gate = {x, y};
                        }
                    }
                }
                ASSERT_GE(gate.x, 0) << "the quadrant has its gate on the map";
                on->centerMapOn(on->positionForTileCoord(gate), true, true);
                setCourseTo(on, gate);
                for (int i = 0; i < 600 && folderNoticeOf(on).empty() && on->getShipFigure()->isMoving(); ++i) {
                    tick(0.1f);
                }
                return;
            }
            if (param.step == AtStep::FigureCounted) {
                // A write of the ship's rows, as a repair or a hire makes:
                // the next frame counts the figure again from the save.
                sgtest::ownSql(*on->getGameDb()->getDb(), "UPDATE GameShip SET fuel = fuel;");
                return;
            }
            // Escape's menu checkpoints the turn as it opens: the game stops
            // there, before any menu.
            pressBack();
            frame();
            if (KVRegionMap::runningGame() == on && on->isRunning()) {
                EXPECT_EQ(on->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag), nullptr);
            }
        });
    EXPECT_FALSE(writtenInto) << "nothing was written into the folder";
    if (param.step == AtStep::SlotSave) {
        EXPECT_FALSE(std::filesystem::exists(save + ".1")) << "nothing was copied into a slot";
    }
    EXPECT_TRUE(outside.untouched());
}

INSTANTIATE_TEST_SUITE_P(
    AtTheSavesFiles, NotAFileInTheSavesPlaceTest,
    ::testing::Values(
        NotAFileCase{"TheJournalAtACheckpoint", "", AtStep::Checkpoint, false},
        NotAFileCase{"TheJournalAtACheckpointAfterPlay", "", AtStep::Checkpoint, true},
        NotAFileCase{"TheJournalAtACourse", "", AtStep::Course, false},
        NotAFileCase{"TheDatasJournalAtACheckpoint", "data.db-journal", AtStep::Checkpoint, false},
        NotAFileCase{"TheDatasJournalAtACourse", "data.db-journal", AtStep::Course, false},
        NotAFileCase{"APipeAtTheJournalAtACheckpoint", "", AtStep::Checkpoint, false, Standing::Pipe},
        NotAFileCase{"APipeAtTheJournalAtACheckpointAfterPlay", "", AtStep::Checkpoint, true, Standing::Pipe},
        NotAFileCase{"APipeAtTheJournalAtACourse", "", AtStep::Course, false, Standing::Pipe},
        NotAFileCase{"APipeAtTheDatasJournalAtACourse", "data.db-journal", AtStep::Course, false, Standing::Pipe},
        NotAFileCase{"ALinkToADeviceAtTheJournalAtACheckpointAfterPlay", "", AtStep::Checkpoint, true,
                     Standing::DeviceLink},
        NotAFileCase{"ALinkToADeviceAtTheJournalAtACourse", "", AtStep::Course, false, Standing::DeviceLink},
        NotAFileCase{"ALinkToADeviceOverTheJournalOfAWriteAtACheckpoint", "", AtStep::Checkpoint, false,
                     Standing::DeviceLinkOverTheWritesJournal},
        NotAFileCase{"ALinkToADeviceOverTheJournalOfAWriteAtASlotsSave", "", AtStep::SlotSave, false,
                     Standing::DeviceLinkOverTheWritesJournal},
        NotAFileCase{"ALinkToAFileAtTheJournalAtACheckpoint", "", AtStep::Checkpoint, false, Standing::FileLink},
        NotAFileCase{"ALinkToAFileAtTheJournalAtACheckpointAfterPlay", "", AtStep::Checkpoint, true,
                     Standing::FileLink},
        NotAFileCase{"ALinkToNothingAtTheJournalAtACourse", "", AtStep::Course, false, Standing::DanglingLink},
        NotAFileCase{"ALinkToAFileOverTheJournalOfAWriteAtACheckpoint", "", AtStep::Checkpoint, false,
                     Standing::FileLinkOverTheWritesJournal},
        NotAFileCase{"ALinkToADeviceAtTheDatasJournalAsTheFigureIsCounted", "data.db-journal",
                     AtStep::FigureCounted, false, Standing::DeviceLink},
        NotAFileCase{"ALinkToAFileAtTheDatasJournalAsTheFigureIsCounted", "data.db-journal", AtStep::FigureCounted,
                     false, Standing::FileLink},
        NotAFileCase{"ALinkToAFileAtTheDatasJournalAtACourse", "data.db-journal", AtStep::Course, false,
                     Standing::FileLink},
        // The fixture's save plays on galaxy map 7.
        NotAFileCase{"APipeAtTheMapsJournalOnACourseToTheGate", "map_7.db-journal", AtStep::CourseToTheGate, false,
                     Standing::Pipe},
        NotAFileCase{"ALinkToAFileAtTheMapsJournalOnACourseToTheGate", "map_7.db-journal", AtStep::CourseToTheGate,
                     false, Standing::FileLink}),
    [](const ::testing::TestParamInfo<NotAFileCase>& info) { return std::string(info.param.name); });

}  // namespace fulldiskplay
