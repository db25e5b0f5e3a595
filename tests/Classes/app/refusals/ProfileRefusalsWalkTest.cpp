// The screens the main menu opens that write the profile, walked as a player
// walks them while the profile refuses: the folder takes no writes, the
// journal cannot be opened or written, the database's own writes fail, or
// the step's release is turned away. Every control that writes is pressed
// where it is drawn, one refusal at a time. After each refusal no failure
// leaves the screen, a box names the profile's reason, and what the screen
// shows is what a fresh reading of the profile file holds once it takes
// writes again; the box's Continue closes it and the walk goes on.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/app/AppScreensTest.h"
#include "Classes/app/CaptainFixtures.h"
#include "Classes/app/RecordingOptionsHost.h"
#include "Classes/newgame/TemplateShipRows.h"
#include "app/CCGMainMenu.h"
#include "app/CCGOptionsKeybinding.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVMenuManageGames.h"
#include "app/KVMenuUnlocks.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGScene.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEOptionModel.h"
#include "models/profile/KVETemplateModel.h"
#include "db/mapdb/CCGMapDb.h"
#include "menus/SGMenu.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVNewGame.h"
#include "newgame/KVNewGameMapList.h"
#include "models/profile/KVEUnlock2Model.h"
#include "rules/KVLogTexts.h"
#include "services/KVAchievements.h"
#include "services/KVMenuScreens.h"
#include "support/SGLoopTakers.h"
#include "support/SGFileFault.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "support/SGRecordingAchievements.h"
#include "support/SGReleaseRefusal.h"
#include "extensions/SGTableView.h"

namespace {

namespace fs = std::filesystem;

// One way the profile refuses: armed on the connection the screen writes
// with, it gives what lifts it and what it refused so far.
struct Refusal {
    const char* name;
    // Whether it needs the screen's connection at hand to be armed.
    bool onTheConnection;
    // The profile's words for it, and the system's for the folder, one of
    // which the box must give.
    const char* reason;
    const char* systemReason;
    // The two calls work on the same refusal and have an order: read refused() first, then lift().
    // Lifting a file fault destroys it, and refused() then answers 0 as if nothing had been met.
    struct Armed {
        std::function<void()> lift;
        std::function<int()> refused;
    };
    // Starts the refusal at once, so it is called right before the step that should meet it. The
    // folder matters only to the read-only entry and the connection only to the release entry; the
    // connection may be null.
    std::function<Armed(const std::string& folder, CppSQLite3DB* screenProfile)> arm;
};

// Wraps a file fault that is already at work. Destroying the fault is what ends it, so lift()
// empties the optional that holds it.
Refusal::Armed fileFault(sgtest::FileFault fault)
{
    // Shared between the two closures so that both see the same fault: once lift() has emptied the
    // optional, refused() finds no value and answers 0. The pointer also lets std::function copy
    // the closures without copying the fault.
    auto held = std::make_shared<std::optional<sgtest::FileFault>>();
    held->emplace(std::move(fault));
    return {[held] { held->reset(); }, [held] { return held->has_value() ? (*held)->refused() : 0; }};
}

// Each test goes through these in order. The first four act on file access and so need no
// connection; the last acts on one SQLite connection and meets nothing without it. Its two reasons
// are the same because the refusal comes from SQLite itself, with no system error behind it.
const Refusal kRefusals[] = {
    {"the folder takes no writes", false, "attempt to write a readonly database", "(read-only)",
     [](const std::string& folder, CppSQLite3DB*) { return fileFault(sgtest::FileFault::readOnlyFolder(folder)); }},
    {"the journal cannot be opened", false, "unable to open database file", "(Input/output error)",
     [](const std::string&, CppSQLite3DB*) {
         return fileFault(sgtest::FileFault::failingOpens("/core.db-journal", EIO));
     }},
    {"the journal's writes fail", false, "disk I/O error", "(Input/output error)",
     [](const std::string&, CppSQLite3DB*) {
         return fileFault(sgtest::FileFault::failingWrites("/core.db-journal", EIO));
     }},
    {"the database's writes fail", false, "disk I/O error", "(Input/output error)",
     [](const std::string&, CppSQLite3DB*) { return fileFault(sgtest::FileFault::failingWrites("/core.db", EIO)); }},
    {"the step's release is turned away", true, "not authorized", "not authorized",
     [](const std::string&, CppSQLite3DB* screenProfile) {
         // Shared by both closures, so the count can still be read after the connection is no
         // longer watched.
         auto refusal = std::make_shared<sgtest::ReleaseRefusal>();
         refusal->refuseAt = 1;
         // Without a connection nothing is watched, and both closures still work: lift() does
         // nothing and refused() gives the untouched count.
         sqlite3* handle = screenProfile != nullptr ? screenProfile->handle() : nullptr;
         if (handle != nullptr) {
             refusal->watch(handle);
         }
         // The handle is kept as a raw pointer, so lift() must run while the screen still has this
         // connection open.
         return Refusal::Armed{[refusal, handle] {
                                   if (handle != nullptr) {
                                       sgtest::ReleaseRefusal::unwatch(handle);
                                   }
                               },
                               [refusal] { return refusal->refused; }};
     }},
};

// The toggles of the options screen with their two texts, and its volumes.
struct Toggle {
    // The option's key in the profile, which also finds the row on the screen and the button
    // within it.
    int key;
    // The text for a stored value of 1; another value, or none, gives the off text. "On" is the
    // option's state and not the sound's: key 1 at value 1 reads "SFX Muted".
    const char* on;
    const char* off;
};
// The volumes, keys 4 and 5, are left out because they show a percentage and have two buttons
// each. They are checked and pressed separately.
const Toggle kToggles[] = {
    {1, "SFX Muted", "SFX On"},
    {2, "Music Muted", "Music On"},
    {14, "Map Speed: Double", "Map Speed: Normal"},
    {15, "Card Speed: Double", "Card Speed: Normal"},
    {19, "Crew Combat: Fast", "Crew Combat: Normal"},
    {20, "Ship Combat: Fast", "Ship Combat: Normal"},
    {21, "Right Click Sets Waypoint", "Right Click Navigates"},
};

// The usual round in these tests is: arm a refusal, press, read how often it was met, lift it,
// close the box, then compare the screen with the file. The refusal is lifted before the
// comparison so that the fresh connection reads the real file instead of meeting the same refusal.
class ProfileRefusalsWalkTest : public captaintest::CaptainScreenTest {
protected:
    void SetUp() override
    {
        captaintest::CaptainScreenTest::SetUp();
        // A skip in the base class only ends the base SetUp, so it has to be asked for here before
        // the databases are used.
        if (IsSkipped()) {
            return;
        }
        // Resolves links and relative parts, so the refusals get one absolute path. The folder
        // must already exist, or canonical throws.
        folder = fs::canonical(databases().folder).string();
        KVMenuUnlocks::setAchievementsService(&achievements);
    }
    void TearDown() override
    {
        // The service is a static pointer to a member of this fixture. It is cleared before the
        // fixture goes, so that a later unlocks screen does not reach a destroyed object.
        KVMenuUnlocks::setAchievementsService(nullptr);
        captaintest::CaptainScreenTest::TearDown();
    }

    // The main menu's New Game entry, to be pressed where it is drawn.
    static sg::SGMenuItem* newGameEntry(CCGMainMenu* menu)
    {
        // The entry is known by its icon, so its place in the menu may change. Null when no entry
        // has that icon.
        for (sg::SGMenuItem* item : itemsOf(menu->getEntryMenu())) {
            if (sgtest::itemWithIcon("btn_newgame_normal.png")(item)) {
                return item;
            }
        }
        return nullptr;
    }
    // The new-game wizard on the running scene; null before it is there.
    KVNewGame* shownWizard()
    {
        // Searches the running scene and not the fixture's own, because New Game leads to another
        // scene. That takes some ticks, so callers let time pass before they rely on the result.
        return dynamic_cast<KVNewGame*>(sgtest::findNode(
            director->getRunningScene(), [](sg::SGNode* node) { return dynamic_cast<KVNewGame*>(node) != nullptr; }));
    }

    // The profile file as a fresh connection reads it: the options of a
    // group over their defaults, and the unlocks it records.
    std::map<int, int> freshOptions(int group)
    {
        KV2CoreDb fresh;
        fresh.openDatabase();
        // A connection that fell back to memory would give values that are not the file's, and the
        // comparison would mean nothing.
        EXPECT_TRUE(fresh.heldInMemoryBecause().empty()) << fresh.heldInMemoryBecause();
        sg::SGDictionary* options = sg::SGDictionary::create();
        // Defaults go in first and the stored rows are read over them, so an option without a row
        // keeps its default. For another group the game's defaults are laid down first and the
        // group's own on top, and only that group's rows are then read.
        KVEOptionModel::createDefaultKeyBindings(kOptionGroupGame, options);
        if (group != kOptionGroupGame) {
            KVEOptionModel::createDefaultKeyBindings(group, options);
        }
        fresh.readOptions(group, options);
        std::map<int, int> values;
        SGDICT_FOREACH(options, element)
        {
            auto* option = static_cast<KVEOptionModel*>(element->getObject());
            values[option->getOptionKey()] = option->getOptionValue();
        }
        fresh.closeDatabase();
        return values;
    }
    int freshUnlockRows(int lockId)
    {
        KV2CoreDb fresh;
        fresh.openDatabase();
        // Used as a number of records: 0 when the file has none for this lock, 1 once it was
        // recorded.
        const int rows = fresh.isUnlocked(lockId);
        fresh.closeDatabase();
        return rows;
    }

    static std::string rowText(sg::SGNode* row, int tag)
    {
        // A missing row, a missing label or a child of another type gives an empty text, so the
        // comparison fails with a readable message instead of a crash.
        auto* label = row != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(tag)) : nullptr;
        return label != nullptr ? label->getString() : "";
    }
    static sg::SGMenuItem* rowButton(sg::SGNode* row, int tag)
    {
        // The tag belongs to a small menu in the row, and the button is its first item. A volume
        // row has two such menus: for key 5, tag 5 raises and tag -5 lowers.
        sg::SGNode* menu = row != nullptr ? row->getChildByTag(tag) : nullptr;
        const std::vector<sg::SGMenuItem*> items = itemsOf(menu);
        return items.empty() ? nullptr : items.front();
    }

    // What the options screen shows against the profile file.
    void expectOptionsAsTheProfileHolds(CCGOptionsMenu* screen)
    {
        const std::map<int, int> held = freshOptions(kOptionGroupGame);
        for (const Toggle& toggle : kToggles) {
            const auto value = held.find(toggle.key);
            // Only a stored 1 counts as on, and an option missing from the map is taken as off.
            const bool on = value != held.end() && value->second == 1;
            EXPECT_EQ(rowText(screen->rowForKey(toggle.key), CCGOptionsMenu::kRowLabelTag),
                      on ? toggle.on : toggle.off)
                << "row " << toggle.key;
        }
        for (int key : {4, 5}) {
            const auto value = held.find(key);
            // Volumes are held as steps from 0 to 10 and shown as tens of percent: 7 reads "70%
            // Volume", 13 is cut to 10 and reads "100% Volume", and a missing value reads "0%
            // Volume".
            const int steps = value != held.end() ? std::clamp(value->second, 0, 10) : 0;
            EXPECT_EQ(rowText(screen->rowForKey(key), CCGOptionsMenu::kRowLabelTag),
                      std::to_string(steps * 10) + "% Volume")
                << "row " << key;
        }
    }
    // What the key-binding screen shows against the profile file.
    void expectKeysAsTheProfileHolds(CCGOptionsKeybinding* screen, const std::vector<int>& actions)
    {
        // The group is asked of the screen, so the file is read for the same group the screen
        // shows.
        const std::map<int, int> held = freshOptions(screen->getGroup());
        for (int action : actions) {
            const auto value = held.find(action);
            // Defaults are part of the map, so a shown action must be found even when no key was
            // stored for it. A failure here leaves only this helper; the test itself goes on.
            ASSERT_NE(value, held.end()) << action;
            EXPECT_EQ(rowText(findByTag(screen, action + CCGOptionsKeybinding::kRowTagOffset),
                              CCGOptionsKeybinding::kKeyLabelTag),
                      std::string("Key: ") + keyName(value->second))
                << "action " << action;
        }
    }

    // After a press under a refusal: when it was met, a box gives a reason,
    // and its Continue closes it.
    void expectToldAndClose(KVLayer* screen, const Refusal& refusal, int refused, const char* what)
    {
        SCOPED_TRACE(what);
        // The opposite is checked as well: a press that met no refusal must not bring up a box.
        // Since that passes quietly, tests that need the refusal to be met check the count
        // themselves.
        if (refused == 0) {
            EXPECT_EQ(screen->getModalTag(), 0) << "nothing refused, nothing told: " << shownBoxText(screen);
            return;
        }
        // Counted before the box is checked, so it tells how many presses met a refusal, not how
        // many were told properly.
        ++met;
        ASSERT_NE(screen->getModalTag(), 0) << "a box tells the refusal";
        const std::string told = shownBoxText(screen);
        // Either wording is enough, because the refusal can be told in SQLite's words or in the
        // system's. For the read-only folder that is "attempt to write a readonly database" or
        // "(read-only)".
        EXPECT_TRUE(told.find(refusal.reason) != std::string::npos ||
                    told.find(refusal.systemReason) != std::string::npos)
            << "the box names the reason: " << told;
        tick(0.5f);
        ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        EXPECT_EQ(screen->getModalTag(), 0) << "Continue closed the box";
    }

    std::string folder;
    apptest::RecordingOptionsHost host;
    sgtest::RecordingAchievements achievements;
    // Grows over the whole test, so a test notes its value before a round and compares the
    // difference.
    int met = 0;
};

TEST_F(ProfileRefusalsWalkTest, OptionsUnderEveryRefusal)
{
    // One screen goes through all the refusals, so its connection also has to work again after
    // each one.
    CCGOptionsMenu* screen = CCGOptionsMenu::create();
    ASSERT_NE(screen, nullptr);
    screen->setDelegate(&host);
    scene->addChild(screen);
    frame();
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const int metBefore = met;
        // Seven toggles with one press each and two volumes with two presses each make 11 presses
        // for a refusal.
        std::vector<std::pair<int, bool>> presses;
        for (const Toggle& toggle : kToggles) {
            presses.emplace_back(toggle.key, false);
        }
        for (int key : {5, 4}) {
            presses.emplace_back(key, false);
            presses.emplace_back(key, true);
        }
        for (const auto& [key, decrease] : presses) {
            SCOPED_TRACE("row " + std::to_string(key) + (decrease ? " -" : ""));
            // The connection is asked for anew before each press, so the refusal is put on the one
            // the screen is using at that moment.
            const Refusal::Armed armed = refusal.arm(folder, screen->getCoreDb()->getDb());
            ASSERT_TRUE(pressDrawn(rowButton(screen->rowForKey(key), decrease ? -key : key), "the row's button"));
            const int refused = armed.refused();
            armed.lift();
            expectToldAndClose(screen, refusal, refused, "the press");
            expectOptionsAsTheProfileHolds(screen);
        }
        // Without this, a press that wrote nothing would pass unnoticed, since no refusal and no
        // box is also accepted.
        EXPECT_EQ(met - metBefore, static_cast<int>(presses.size())) << "every press met the refusal";
    }
}

TEST_F(ProfileRefusalsWalkTest, KeyBindingUnderEveryRefusal)
{
    CCGOptionsKeybinding* screen = CCGOptionsKeybinding::create(&host);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    // 6002 and 6003 get new keys below. 6001 and 6044 are never set here and show that the rest of
    // the screen still matches the file.
    const std::vector<int> shown = {6001, 6002, 6003, 6044};
    // Moves on by two in each round, so no key is typed twice: the first round uses 112 and 113,
    // and the fifth ends with 121.
    int nextKey = 112;  // F1 on: keys no default uses
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const int metBefore = met;
        // A key bound.
        ASSERT_TRUE(pressDrawn(rowButton(findByTag(screen, 6002 + CCGOptionsKeybinding::kRowTagOffset), 6002),
                               "the Set button of Missions"));
        // Armed after the Set button was pressed, so the refusal covers just the typed key, which
        // is what writes.
        Refusal::Armed armed = refusal.arm(folder, screen->getCoreDb()->getDb());
        typeKey(nextKey++);
        int refused = armed.refused();
        armed.lift();
        expectToldAndClose(screen, refusal, refused, "a key bound");
        // A refused key must still end the capture, or the next key typed would be taken as a
        // binding too.
        EXPECT_FALSE(screen->isCapturing());
        expectKeysAsTheProfileHolds(screen, shown);

        // Reset, with a key stored for it to forget.
        ASSERT_TRUE(pressDrawn(rowButton(findByTag(screen, 6003 + CCGOptionsKeybinding::kRowTagOffset), 6003),
                               "the Set button of Faction Politics"));
        // Typed with no refusal at work, so it is stored. It gives the reset a row to remove, and
        // with it a write that can be refused.
        typeKey(nextKey++);
        sg::SGNode* buttons = screen->getChildByTag(CCGOptionsKeybinding::kButtonMenuTag);
        ASSERT_NE(buttons, nullptr);
        armed = refusal.arm(folder, screen->getCoreDb()->getDb());
        // Reset is the second item of the button menu. at() throws when the item is missing, which
        // fails the test at this point.
        ASSERT_TRUE(pressDrawn(itemsOf(buttons).at(1), "Reset"));
        refused = armed.refused();
        armed.lift();
        expectToldAndClose(screen, refusal, refused, "the keys reset");
        // The file still holds the key typed before the refused reset. A screen that went back to
        // its defaults by itself would differ from it here: in the first round 6003 has key 113.
        expectKeysAsTheProfileHolds(screen, shown);
        EXPECT_EQ(met - metBefore, 2) << "both presses met the refusal";
    }
}

TEST_F(ProfileRefusalsWalkTest, UnlocksUnderEveryRefusal)
{
    // Goes up by one each round, 0 to 4, so each refusal meets a lock that no earlier round has
    // reported.
    int lockId = 0;
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        // An achievement the profile has no record of yet.
        achievements.achieved.insert(lockId);
        // The screen writes with a connection of its own, opened as it is
        // built: a refusal that needs the connection at hand meets nothing.
        const Refusal::Armed armed = refusal.arm(folder, nullptr);
        // The achievements are recorded while the screen is built, so each round builds a new one
        // and the refusal spans just this call.
        KVMenuUnlocks* screen = KVMenuUnlocks::create();
        const int refused = armed.refused();
        armed.lift();
        ASSERT_NE(screen, nullptr) << "the screen opens";
        scene->addChild(screen);
        frame();
        expectToldAndClose(screen, refusal, refused, "the unlocks recorded");
        bool earned = false;
        for (unsigned i = 0; i < screen->getUnlocks()->count(); ++i) {
            auto* unlock = static_cast<KVEUnlock2Model*>(screen->getUnlocks()->objectAtIndex(i));
            // Taken from the screen's own list and not from the file, because the card must show
            // as earned even when recording it was refused.
            earned = earned || (unlock->getLockId() == lockId && unlock->getEarned());
        }
        EXPECT_TRUE(earned) << "the card shows what the achievements report";
        // A refused record leaves no row. In the round where nothing could be refused, the same
        // step must leave one.
        EXPECT_EQ(freshUnlockRows(lockId), refused > 0 ? 0 : 1) << "the record is the profile's";
        // Four refusals act on the files and must be met. The release refusal had no connection to
        // watch, so its count must stay 0.
        EXPECT_EQ(refused > 0, !refusal.onTheConnection) << "the refusal was met where it can be";
        screen->removeFromParent();
        frame();
        ++lockId;
    }
}

// The wizard's templates: a template's delete confirmed under each refusal.
TEST_F(ProfileRefusalsWalkTest, TheWizardsTemplateDeleteUnderEveryRefusal)
{
    newgametest::addDefaultTemplateShips(*databases().data);
    KVNewGame* screen = KVNewGame::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    // The ids are taken in the order shown. They are compared with the order the profile reads
    // them in, so a list with the same templates in another order fails too.
    const auto listed = [screen] {
        std::vector<int> ids;
        for (unsigned i = 0; i < screen->getTemplates()->count(); ++i) {
            ids.push_back(static_cast<KVETemplateModel*>(screen->getTemplates()->objectAtIndex(i))->getId());
        }
        return ids;
    };
    const auto held = [] {
        KV2CoreDb fresh;
        fresh.openDatabase();
        std::vector<int> ids;
        sg::SGArray* rows = fresh.readTemplates();
        for (unsigned i = 0; i < rows->count(); ++i) {
            // The ids are copied out as plain numbers, so the result does not depend on the models
            // or on the connection closed below.
            ids.push_back(static_cast<KVETemplateModel*>(rows->objectAtIndex(i))->getId());
        }
        fresh.closeDatabase();
        return ids;
    };
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        // Each round aims its delete at the first template, wherever the previous round left the
        // selection.
        if (screen->getSelectedIndex() != 0) {
            ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), 0, pressWay()));
            frame();
        }
        ASSERT_EQ(screen->getSelectedIndex(), 0);
        ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
        ASSERT_NE(screen->getModalLayer(), nullptr);
        // Armed once the question is already open, so the refusal meets the confirmed delete and
        // not the opening of the box.
        const Refusal::Armed armed = refusal.arm(folder, screen->getCoreDb()->getDb());
        ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_yes_normal.png", pressWay()));
        const int refused = armed.refused();
        armed.lift();
        frame();
        // Checked by itself because expectToldAndClose also accepts a press that met nothing.
        EXPECT_GT(refused, 0) << "the delete met the refusal";
        expectToldAndClose(screen, refusal, refused, "the template deleted");
        EXPECT_EQ(listed(), held()) << "the list is the profile's";
        // The row and the file are removed separately. A delete that took the file away before its
        // row was really gone would leave a listed template without one.
        for (int id : held()) {
            EXPECT_TRUE(fs::exists(KV2CoreDb::templateFilePath(id))) << "template " << id << " keeps its file";
        }
    }
}

// The profile falls back to memory after the main menu was made: the file
// refuses its open (or takes no writes) as New Game opens the wizard on it.
// The wizard, the screen shown, tells it at once in the box the main menu
// would have shown, once; its Continue closes it and nothing comes again.
TEST_F(ProfileRefusalsWalkTest, AProfileThatFallsBackToMemoryAfterTheMenuIsToldOnTheScreenShown)
{
    const std::string core = KV2CoreDb::profileDatabasePath();
    const struct {
        const char* name;
        // A function and not a ready fault, because making the fault starts it, and the main menu
        // must first open on a profile that works.
        std::function<sgtest::FileFault()> fault;
        const char* title;
        const char* said;
    } cases[] = {
        {"its open refused", [] { return sgtest::FileFault::failingOpens("/core.db", ENFILE); }, "Profile unreadable",
         "unable to open database file"},
        {"read-only",
         [&core] {
             // This changes the real file, and ending the fault does not undo it. The permissions
             // are put back further down, which does no harm to the other case.
             fs::permissions(core, fs::perms::owner_read, fs::perm_options::replace);
             return sgtest::FileFault::permissionsAsAUser();
         },
         "Profile read-only", "takes no writes (Permission denied)"},
    };
    const sgtest::LoopTakers atLoop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the notice also clears it, so one left by an earlier step or case cannot appear
        // on this menu.
        takeDamagedProfileNotice();
        auto* shown = sg::SGScene::create();
        CCGMainMenu* menu = CCGMainMenu::create();
        ASSERT_NE(menu, nullptr);
        shown->addChild(menu);
        director->replaceScene(shown);
        frame();
        // The fallback must happen after this point. A menu that already had a box would have told
        // it in the wizard's place.
        ASSERT_EQ(menu->getModalTag(), 0) << "the menu opens on a profile that opens: " << shownBoxText(menu);
        tick(0.1f);
        std::optional<sgtest::FileFault> fault;
        // Held in an optional so that it can end right after the press. The wizard opens its
        // profile within the press, and the waiting below runs with the file usable again.
        fault.emplace(c.fault());
        ASSERT_TRUE(pressDrawn(newGameEntry(menu), "New Game"));
        fault.reset();
        fs::permissions(core, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        KVNewGame* wizard = nullptr;
        // Waits for the wizard and its box together, for at most 120 ticks of 0.05, which is 6
        // seconds of game time, and stops as soon as both are there.
        for (int i = 0; i < 120 && (wizard == nullptr || wizard->getModalTag() == 0); ++i) {
            tick(0.05f);
            wizard = shownWizard();
        }
        ASSERT_NE(wizard, nullptr) << "the wizard opens";
        ASSERT_NE(wizard->getCoreDb(), nullptr);
        // Shows that the fault reached the wizard's own connection, so the box below has a real
        // cause.
        EXPECT_FALSE(wizard->getCoreDb()->heldInMemoryBecause().empty()) << "the wizard's profile is in memory";
        ASSERT_NE(wizard->getModalTag(), 0) << "the wizard tells the profile's fallback";
        const std::string told = shownBoxText(wizard);
        EXPECT_NE(told.find(c.title), std::string::npos) << told;
        // The box must also say which file is concerned, by its full path.
        EXPECT_NE(told.find(core), std::string::npos) << told;
        EXPECT_NE(told.find(c.said), std::string::npos) << told;
        tick(0.5f);
        ASSERT_TRUE(pressMatching(wizard->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        EXPECT_EQ(wizard->getModalTag(), 0) << "Continue closed the box";
        // Another second of game time, 20 ticks of 0.05, in which a second box would have the
        // chance to appear.
        for (int i = 0; i < 20; ++i) {
            tick(0.05f);
        }
        EXPECT_EQ(wizard->getModalTag(), 0) << "told once: " << shownBoxText(wizard);
        // A notice still waiting here would be told again by the next screen that looks for one.
        EXPECT_FALSE(takeDamagedProfileNotice().has_value()) << "the notice was taken as it was told";
    }
}

// A profile the run keeps in memory is told once: the screens opened after
// its box was closed find the same file left unread for the same reason and
// say nothing more, until an open finds the file in use again; left
// read-only once more, it is told again.
TEST_F(ProfileRefusalsWalkTest, AProfileKeptInMemoryIsToldOnceUntilItsFileIsInUseAgain)
{
    const std::string core = KV2CoreDb::profileDatabasePath();
    const sgtest::LoopTakers atLoop;
    // Clears a notice left from before, so the first box below comes from this test's own
    // read-only file.
    takeDamagedProfileNotice();
    std::optional<sgtest::FileFault> readOnly;
    const auto makeReadOnly = [&] {
        fs::permissions(core, fs::perms::owner_read, fs::perm_options::replace);
        readOnly.emplace(sgtest::FileFault::permissionsAsAUser());
    };
    const auto makeWritable = [&] {
        // Both parts have to be undone: the fault ends here, and the file gets its write
        // permission back below.
        readOnly.reset();
        fs::permissions(core, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    };
    const auto openMenu = [this] {
        auto* shown = sg::SGScene::create();
        CCGMainMenu* menu = CCGMainMenu::create();
        shown->addChild(menu);
        director->replaceScene(shown);
        // Half a second of game time, enough for a box to show, so that "no box" can be checked as
        // well as "a box".
        for (int i = 0; i < 10; ++i) {
            tick(0.05f);
        }
        return menu;
    };
    const auto openWizard = [this](CCGMainMenu* menu) -> KVNewGame* {
        if (!pressDrawn(newGameEntry(menu), "New Game")) {
            return nullptr;
        }
        // Runs the full 2 seconds whether or not a box comes up. Stopping at the wizard's first
        // appearance could miss a box that follows it.
        for (int i = 0; i < 40; ++i) {
            tick(0.05f);
        }
        return shownWizard();
    };

    makeReadOnly();
    CCGMainMenu* menu = openMenu();
    ASSERT_NE(menu->getModalTag(), 0) << "the main menu tells the profile kept in memory";
    EXPECT_NE(shownBoxText(menu).find("Profile read-only"), std::string::npos) << shownBoxText(menu);
    tick(0.5f);
    ASSERT_TRUE(pressMatching(menu->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    tick(0.5f);
    // The second screen on the same unreadable state: its profile is in memory again, for the same
    // reason, and it must stay silent.
    KVNewGame* wizard = openWizard(menu);
    ASSERT_NE(wizard, nullptr) << "the wizard opens";
    EXPECT_FALSE(wizard->getCoreDb()->heldInMemoryBecause().empty()) << "the wizard's profile is in memory";
    EXPECT_EQ(wizard->getModalTag(), 0) << "told once: " << shownBoxText(wizard);
    // A new main menu must stay silent too, so what was told is remembered beyond a single screen.
    menu = openMenu();
    EXPECT_EQ(menu->getModalTag(), 0) << "told once: " << shownBoxText(menu);

    makeWritable();
    // Opening a screen while the file is writable is a needed step: an open that finds the file in
    // use is what allows the same reason to be told again.
    menu = openMenu();
    EXPECT_EQ(menu->getModalTag(), 0) << "the profile opens whole: " << shownBoxText(menu);
    makeReadOnly();
    // Starts from the menu opened on the writable file, so the wizard is the first to meet the
    // file read-only again.
    wizard = openWizard(menu);
    ASSERT_NE(wizard, nullptr) << "the wizard opens";
    EXPECT_NE(wizard->getModalTag(), 0) << "left read-only again, it is told again";
    EXPECT_NE(shownBoxText(wizard).find("Profile read-only"), std::string::npos) << shownBoxText(wizard);
    // Gives the file its write permission back, so the test does not leave it read-only.
    makeWritable();
}

// The wizard's maps: a generated map no captain plays on deleted under each
// refusal.
TEST_F(ProfileRefusalsWalkTest, TheWizardsMapDeleteUnderEveryRefusal)
{
    KVEMapModel* map = KVEMapModel::create();
    map->setName("Generated");
    map->setDesc("24 Quadrants with Standard density");
    map->setMapSeed("kv-v01-24-5-7");
    const int mapId = sgtest::ownRows([&] { return databases().profile->insertMap(map); });
    // The content does not matter. The test only looks at whether the file is still there after a
    // refused delete.
    std::ofstream(CCGMapDb::mapDatabasePath(mapId)) << "galaxy";
    KVNewGameMapList* list = KVNewGameMapList::create();
    ASSERT_NE(list, nullptr);
    list->showMapDetail(mapId);
    list->scrollToSelected();
    scene->addChild(list, 100);
    frame();
    const auto heldMap = [mapId] {
        KV2CoreDb fresh;
        fresh.openDatabase();
        // Reads the id back from the file, so a result equal to mapId means the map's row is still
        // there.
        const int id = fresh.readMap(mapId)->getId();
        fresh.closeDatabase();
        return id;
    };
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        // A reference into the list's model, used only for the two checks before the presses, as
        // those may change the rows.
        const auto& rows = list->model().rows();
        ASSERT_LT(list->getSelectedIndex(), static_cast<int>(rows.size()));
        ASSERT_EQ(rows[static_cast<std::size_t>(list->getSelectedIndex())].id, mapId);
        // A panel drawn while the profile could not be read offers no
        // delete: the player selects the map again.
        if (findByTag(list, KVNewGameMapList::kDeleteMenuTag) == nullptr) {
            // Noted before the presses, because pressing row 0 moves the selection away. The
            // second press comes back to the map, and its panel is drawn anew.
            const int row = list->getSelectedIndex();
            ASSERT_TRUE(sgtest::pressRow(list->getTableView(), 0, pressWay()));
            frame();
            ASSERT_TRUE(sgtest::pressRow(list->getTableView(), row, pressWay()));
            frame();
        }
        // Looked up in each round, since the panel and its menu may have been drawn again after
        // the last one.
        auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(list, KVNewGameMapList::kDeleteMenuTag));
        ASSERT_NE(menu, nullptr) << "the map offers its delete";
        const Refusal::Armed armed = refusal.arm(folder, list->getCoreDb()->getDb());
        // The delete happens on this press with no question in between, so the refusal is armed
        // just before it.
        ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Delete"));
        const int refused = armed.refused();
        armed.lift();
        frame();
        EXPECT_GT(refused, 0) << "the delete met the refusal";
        expectToldAndClose(list, refusal, refused, "the map deleted");
        EXPECT_EQ(heldMap(), mapId) << "the profile keeps the map";
        // The map's file is separate from its row, so keeping the row alone is not enough.
        EXPECT_TRUE(fs::exists(CCGMapDb::mapDatabasePath(mapId))) << "and its file";
        bool listed = false;
        // Looks for the id among the rows and not at the old position, so a list read again in
        // another order still passes.
        for (const KVMapListRow& row : list->model().rows()) {
            listed = listed || row.id == mapId;
        }
        EXPECT_TRUE(listed) << "the list is the profile's";
    }
}

// Load Captain: the captain launched, then deleted, under each refusal.
TEST_F(ProfileRefusalsWalkTest, LoadCaptainUnderEveryRefusal)
{
    makeCareers();
    auto* screen = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 99);
    frame();
    const auto held = [] {
        KV2CoreDb fresh;
        fresh.openDatabase();
        std::vector<std::pair<int, int>> games;  // id, active
        {
            // The inner block ends the query before the connection is closed, as an unfinished
            // statement can keep an SQLite connection open. The active flag is read with the id,
            // so a change of that flag shows as well as a lost row.
            CppSQLite3Query rows = fresh.getDb()->execQuery("SELECT _id, active FROM Games ORDER BY _id;");
            for (; !rows.eof(); rows.nextRow()) {
                games.emplace_back(rows.getIntField(0), rows.getIntField(1));
            }
        }
        fresh.closeDatabase();
        return games;
    };
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        // Read anew in each round and used for both the launch and the delete, since neither may
        // change the games.
        const std::vector<std::pair<int, int>> before = held();
        // The counter runs over the whole test, so it is noted here and must be the same after the
        // refused launch.
        const int mapScenes = destinations.mapScenes;
        Refusal::Armed armed = refusal.arm(folder, screen->getCoreDb()->getDb());
        ASSERT_TRUE(pressDrawn(screen->getLaunchButton(), "Launch"));
        int refused = armed.refused();
        armed.lift();
        EXPECT_GT(refused, 0) << "the launch met the refusal";
        expectToldAndClose(screen, refusal, refused, "the captain launched");
        // Time passes after the box is closed, so a game entered with a delay would be counted
        // before the check.
        tick(0.6f);
        EXPECT_EQ(destinations.mapScenes, mapScenes) << "no game was entered";
        EXPECT_EQ(held(), before) << "the profile as it was";

        ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
        ASSERT_NE(screen->getModalLayer(), nullptr);
        // The launch refusal was already lifted, so it can be replaced. The new one is armed with
        // the question open and covers just the Yes.
        armed = refusal.arm(folder, screen->getCoreDb()->getDb());
        ASSERT_TRUE(pressDrawn(boxButton(screen, 1), "Yes"));
        refused = armed.refused();
        armed.lift();
        frame();
        EXPECT_GT(refused, 0) << "the delete met the refusal";
        expectToldAndClose(screen, refusal, refused, "the captain deleted");
        EXPECT_EQ(held(), before) << "every captain stays";
        // The number on the screen is compared with the count read before the delete, so a captain
        // removed from the list alone is noticed.
        EXPECT_EQ(screen->getGameCount(), static_cast<int>(before.size())) << "the list is the profile's";
        // The row and the save file are separate things, so the save of game 1 is looked for on
        // disk as well.
        EXPECT_TRUE(fs::exists(CCGGameDb::gameDatabasePath(1))) << "the save stays with its captain";
    }
}

}  // namespace
