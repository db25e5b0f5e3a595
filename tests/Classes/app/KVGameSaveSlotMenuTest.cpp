#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "CaptainFixtures.h"
#include "RecordingRegionMap.h"
#include "Classes/app/RecordingOptionsHost.h"
#include "app/CCGMainMenu.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/KVEBaseDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "platform/SGKeyMap.h"
#include "support/SGAtomicFile.h"
#include "support/SGDrawOrder.h"
#include "support/SGFileFault.h"
#include "support/SGFileSizeLimit.h"
#include "support/SGGuardCall.h"
#include "support/SGGlyphInk.h"
#include "support/SGNameField.h"
#include "support/SGNotAFile.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGShownText.h"
#include "support/SGTestFrameCapture.h"
#include "ui/KVLayer.h"

using namespace captaintest;

namespace {

class InGameScreensTest : public CaptainScreenTest {
protected:
    // The game of career 1 running under a recording region map.
    void startGame(int defeatMode = 0, int turn = 140)
    {
        makeCareers(defeatMode, turn);
        databases().profile->activateGame(1);
        host = std::make_unique<RecordingRegionMap>();
        host->openActiveGame();
        gameData = gamedb::readGameDataModel2(*host->getGameDb(), 1);
        gameData->retain();
        host->setGameData(gameData);
    }

    void TearDown() override
    {
        // The activity releases the record it holds.
        host.reset();
        CaptainScreenTest::TearDown();
    }

    KVGameSaveSlotMenu* openSlots()
    {
        KVGameSaveSlotMenu* screen = KVGameSaveSlotMenu::create(host.get(), host.get());
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen, 22);
        frame();
        return screen;
    }

    KVEMenuBox* openMenu()
    {
        KVEMenuBox* menu = KVEMenuBox::create(host.get(), host.get());
        EXPECT_NE(menu, nullptr);
        scene->addChild(menu, 23);
        frame();
        return menu;
    }

    // An entry of the escape menu, known by its face ("btn_continue", or
    // the refused "btn_saveslots_disabled"), pressed where the menu draws it.
    static ::testing::AssertionResult pressEntry(KVEMenuBox* menu, const std::string& face, const std::string& what)
    {
        const auto normal = sgtest::itemWithIcon(face + "_normal.png");
        const auto picture = sgtest::itemWithIcon(face + ".png");
        return sgtest::pressMatching(menu, what, [&](sg::SGNode* node) { return normal(node) || picture(node); });
    }

    // Slot n's Save (or Overwrite), pressed where its entry draws it.
    static ::testing::AssertionResult saveToSlot(KVGameSaveSlotMenu* screen, int n)
    {
        const auto save = sgtest::itemWithIcon("btn_newgame_save_normal.png", n);
        const auto overwrite = sgtest::itemWithIcon("btn_newgame_overwrite_normal.png", n);
        return sgtest::pressMatching(screen, "slot " + std::to_string(n) + "'s Save",
                                     [&](sg::SGNode* node) { return save(node) || overwrite(node); });
    }

    // The first label text of slot n's entry.
    static sg::SGLabelBMFont* entryLabel(KVGameSaveSlotMenu* screen, int n, int which)
    {
        sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + n);
        if (entry == nullptr) {
            return nullptr;
        }
        int seen = 0;
        for (unsigned int i = 0; i < entry->getChildren()->count(); ++i) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(entry->getChildren()->objectAtIndex(i))) {
                if (seen++ == which) {
                    return label;
                }
            }
        }
        return nullptr;
    }

    static std::string entryLine(KVGameSaveSlotMenu* screen, int n, int which)
    {
        if (findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + n) == nullptr) {
            return "<no entry>";
        }
        sg::SGLabelBMFont* label = entryLabel(screen, n, which);
        return label != nullptr ? label->getString() : "<no line>";
    }

    std::unique_ptr<RecordingRegionMap> host;
    KV2GameDataModel* gameData = nullptr;
};

TEST_F(InGameScreensTest, WritesFourSlotCopiesAndListsThem)
{
    startGame();
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(entryLine(screen, n, 0), "[ Unused Save Slot ]") << n;
    }
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(saveToSlot(screen, n));
        EXPECT_EQ(screen->lastFlash(), "Slot Saved");
        EXPECT_TRUE(exists(captainfiles::slotPath(1, n)));
    }
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(entryLine(screen, n, 0), "Ada Vey") << n;
        EXPECT_EQ(entryLine(screen, n, 2), "Turn 105") << n;
        EXPECT_EQ(entryLine(screen, n, 3), "Flying \"Wayfarer\"") << n;
    }
    EXPECT_FALSE(exists(captainfiles::slotPath(1, 5))) << "four slots and no more";
    // The running game goes on in a transaction of its own.
    sgtest::ownSql(*host->getGameDb()->getDb(), "UPDATE GameData SET turn = 141 WHERE _id = 1;");
    EXPECT_EQ(captainfiles::readSlot(1, 1, false).turn, 140);
}

TEST_F(InGameScreensTest, AFilledSlotShowsItsCaptainsPortraitUnderAHeadingCentredOverTheEntry)
{
    startGame();
    const PortraitImages images(101, 104, 0);
    ASSERT_TRUE(host->getGameDb()->saveGameCopy(1));
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);

    sg::SGNode* filled = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 1);
    ASSERT_NE(filled, nullptr);
    sg::SGNode* portrait = filled->getChildByTag(KVGameSaveSlotMenu::kPortraitTag);
    ASSERT_NE(portrait, nullptr);
    for (int layer = 100; layer <= 103; ++layer) {
        EXPECT_NE(portrait->getChildByTag(layer), nullptr) << "portrait layer " << layer;
    }
    EXPECT_FLOAT_EQ(portrait->getScale(), 0.32f);
    EXPECT_EQ(findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 2)->getChildByTag(KVGameSaveSlotMenu::kPortraitTag),
              nullptr);

    // The captain's name in the title font; the ship hangs from its point.
    std::vector<sg::SGLabelBMFont*> lines;
    for (unsigned int i = 0; i < filled->getChildren()->count(); ++i) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(filled->getChildren()->objectAtIndex(i))) {
            lines.push_back(label);
        }
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_STREQ(lines[0]->getFntFile(), "fonts/font_kv2_table4_title.fnt");
    EXPECT_STREQ(lines[3]->getString(), "Flying \"Wayfarer\"");
    EXPECT_FLOAT_EQ(lines[3]->getAnchorPoint().y, 1.0f);
    EXPECT_FLOAT_EQ(lines[3]->getPosition().y, 100.0f);

    // Each heading's text is centred over the 310 points of its entry's text.
    const struct {
        int slot;
        const char* heading;
    } cases[] = {{1, "Save Slot #1"}, {2, "Empty Slot #2"}, {4, "Empty Slot #4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        sg::SGLabelBMFont* heading = nullptr;
        for (sg::SGNode* node : findAllByTag(screen, -1)) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label != nullptr && std::string(label->getString()) == c.heading) {
                heading = label;
            }
        }
        ASSERT_NE(heading, nullptr);
        sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + c.slot);
        const float entryLeft = entry->convertToWorldSpace(sg::SGPoint(0, 0)).x;
        const sg::SGRect box = heading->boundingBox();
        const float textCentre =
            heading->getParent()->convertToWorldSpace(sg::SGPoint(box.origin.x + box.size.width / 2, 0)).x;
        EXPECT_NEAR(textCentre, entryLeft + 155.0f, 1.0f);
        EXPECT_LT(box.size.width, 300.0f);
    }
}

// The captain's portrait stands beside the slot's lines, clear of them: no
// pixel within a few points of a line's letters changes when the portrait
// is drawn (the shoulders of the bust met the first letter of the ship's
// line).
TEST_F(InGameScreensTest, TheSlotsLinesStandClearOfTheCaptainsPortrait)
{
    startGame();
    ASSERT_TRUE(host->getGameDb()->saveGameCopy(1));
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);
    tick(1.0f);
    sg::SGNode* filled = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 1);
    ASSERT_NE(filled, nullptr);
    sg::SGNode* portrait = filled->getChildByTag(KVGameSaveSlotMenu::kPortraitTag);
    ASSERT_NE(portrait, nullptr);
    const sgtest::WindowSizeView view(director);
    const auto draw = [&] { return view.drawn([this] { redraw(); }); };
    const sgtest::DrawnFrame with = draw();
    portrait->setVisible(false);
    const sgtest::DrawnFrame without = draw();
    portrait->setVisible(true);
    ASSERT_FALSE(with.empty());
    ASSERT_GT(sgtest::differingShare(with, without, sgtest::nodeWorldBox(portrait)), 0.1f)
        << "the portrait is drawn";
    int lines = 0;
    for (unsigned int i = 0; i < filled->getChildren()->count(); ++i) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(filled->getChildren()->objectAtIndex(i));
        if (label == nullptr) {
            continue;
        }
        ++lines;
        SCOPED_TRACE(label->getString());
        const sg::SGRect ink = sgtest::glyphInk(label);
        ASSERT_GT(ink.size.width, 0.0f);
        constexpr float kClear = 4.0f;
        const sg::SGRect around(ink.getMinX() - kClear, ink.getMinY() - kClear, ink.size.width + 2 * kClear,
                                ink.size.height + 2 * kClear);
        EXPECT_EQ(sgtest::differingShare(with, without, around), 0.0f)
            << "the portrait reaches the line's letters, which begin at x " << ink.getMinX() << ", y "
            << ink.getMinY();
    }
    EXPECT_EQ(lines, 4);
}

// A slot's lines stand inside the slot's frame and above its button, and
// inside the panel, the ship's line wrapping at its own width: a long ship's
// name of one word, one that wraps, a long captain's name, in slots 3 and 4,
// the two of the lower row.
TEST_F(InGameScreensTest, LongNamesStayInsideTheirSlotAboveItsButton)
{
    startGame();
    for (const SlotNames& names : kLongSlotNames) {
        SCOPED_TRACE(std::string(names.captain) + " flying " + names.ship);
        nameCaptainAndShip(*host->getGameDb(), names);
        ASSERT_TRUE(host->getGameDb()->saveGameCopy(3));
        ASSERT_TRUE(host->getGameDb()->saveGameCopy(4));
        KVGameSaveSlotMenu* screen = openSlots();
        ASSERT_NE(screen, nullptr);
        sg::SGNode* panel = sgtest::findNode(screen->getContentLayer(), [](sg::SGNode* node) {
            return dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr &&
                   node->getContentSize().width == 780.0f;
        });
        ASSERT_NE(panel, nullptr) << "the panel around the slots";
        for (int n : {3, 4}) {
            SCOPED_TRACE(n);
            sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + n);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entryLine(screen, n, 0), names.captain);
            EXPECT_EQ(entryLine(screen, n, 3), "Flying \"" + std::string(names.ship) + "\"");
            ASSERT_NE(entryLabel(screen, n, 3), nullptr);
            EXPECT_EQ(entryLabel(screen, n, 3)->getWidth(), 240.0f) << "the ship's line wraps at its width";
            sg::SGNode* button = nullptr;
            for (unsigned int i = 0; i < entry->getChildren()->count(); ++i) {
                auto* menu = dynamic_cast<sg::SGMenu*>(entry->getChildren()->objectAtIndex(i));
                if (menu != nullptr && menu->getChildrenCount() == 1) {
                    button = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
                }
            }
            EXPECT_TRUE(slotLinesStayInside(entry, button, sgtest::nodeWorldBox(panel)));
        }
        screen->removeFromParentAndCleanup(true);
    }
}

TEST_F(InGameScreensTest, AFailedCopyShowsTheFailureAndLeavesTheList)
{
    startGame();
    // A folder where the copy must go: the copy cannot be written.
    std::filesystem::create_directory(captainfiles::slotPath(1, 2));
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);

    ASSERT_TRUE(saveToSlot(screen, 2));
    EXPECT_EQ(screen->lastFlash(), "Slot 2 not saved. The file " + captainfiles::slotPath(1, 2) +
                                       " could not be written (Is a directory); the game goes on, and the slot "
                                       "keeps what it held.");
    EXPECT_EQ(entryLine(screen, 2, 0), "[ Unusable Save Slot ]") << "the folder is named, not taken for no copy";
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
    frame();
    ASSERT_TRUE(saveToSlot(screen, 3));
    EXPECT_EQ(screen->lastFlash(), "Slot Saved");
    EXPECT_EQ(entryLine(screen, 3, 0), "Ada Vey");
}

// The disk fails as slot 2's copy is written (an I/O error on its writes,
// its sync or its rename into place): the slot keeps the copy it held, the
// box names the slot's file and the system's reason, as a line of the log
// does, and the game goes on in its transaction; with the disk mended the
// same press writes the slot (the box said only "Slot saved failed!", and
// the log nothing; a sync or a rename could not be refused at all).
TEST_F(InGameScreensTest, ASlotCopyTheDiskFailsNamesTheFileAndTheSystemsReason)
{
    startGame();
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);
    const std::string slot = captainfiles::slotPath(1, 2);
    const auto saveButton = [screen] {
        sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 2);
        return entry != nullptr ? sgtest::findNode(entry, [](sg::SGNode* node) {
            return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr;
        })
                                : nullptr;
    };
    CppSQLite3DB& save = *host->getGameDb()->getDb();
    ASSERT_NE(saveButton(), nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(saveButton(), "slot 2's Save"));
    frame();
    ASSERT_EQ(screen->lastFlash(), "Slot Saved") << "the copy the slot keeps";
    using Call = sgtest::FileFault::Call;
    const struct {
        const char* name;
        Call call;
    } cases[] = {
        {"its writes", Call::Write},
        {"its sync", Call::Sync},
        {"its rename into place", Call::Rename},
    };
    int turn = 140;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sgtest::ownSql(save, "UPDATE GameData SET turn = turn + 1 WHERE _id = 1;");
        ++turn;
        ASSERT_NE(saveButton(), nullptr);
        std::optional<sgtest::FileFault> failing;
        failing.emplace(sgtest::FileFault::failing(c.call, sgtest::FileFault::temporaryOf("/game_1.db.2"), EIO));
        testing::internal::CaptureStdout();
        const testing::AssertionResult pressed = sgtest::pressDrawn(saveButton(), "slot 2's Save");
        const std::string logged = testing::internal::GetCapturedStdout();
        const int refused = failing->refused();
        failing.reset();
        ASSERT_TRUE(pressed);
        EXPECT_GT(refused, 0) << "the copy met the failing disk";
        EXPECT_EQ(captainfiles::readSlot(1, 2, false).turn, 140) << "the slot keeps its copy";
        EXPECT_FALSE(std::filesystem::exists(slot + ".tmp")) << "nor any part of one";
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(slot).parent_path())) {
            EXPECT_FALSE(sg::sgIsAtomicWriteTemporary(entry.path().filename().string())) << entry.path();
        }
        ASSERT_EQ(screen->getModalTag(), KVGameSaveSlotMenu::kNotSavedTag) << "a box is open";
        EXPECT_EQ(sgtest::shownText(screen->getModalLayer()),
                  "Not saved Slot 2 not saved. The file " + slot +
                      " could not be written (Input/output error); the game goes on, and the slot keeps what it "
                      "held. ");
        EXPECT_NE(logged.find(slot + " could not be written (Input/output error)"), std::string::npos) << logged;
        EXPECT_FALSE(save.isAutoCommit()) << "the game goes on in its transaction";
        EXPECT_EQ(save.execScalar("SELECT turn FROM GameData WHERE _id = 1;"), turn);
        ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
        frame();
        ASSERT_EQ(screen->getModalLayer(), nullptr) << "Continue closed the box";
    }

    ASSERT_TRUE(sgtest::pressDrawn(saveButton(), "slot 2's Save"));
    frame();
    EXPECT_EQ(screen->lastFlash(), "Slot Saved") << "with the disk mended, the slot is written";
    EXPECT_EQ(captainfiles::readSlot(1, 2, false).turn, turn);
}

// A slot copy that opens with nothing saved in it is removed and gets no
// entry, heading or button, so that the list a save into another slot builds
// shows the slot unused; one that cannot be read stays on disk as it was,
// listed as unreadable with a button that writes the slot over it.
TEST_F(InGameScreensTest, EmptySlotCopiesAreRemovedAndUnreadableOnesOfferOnlyTheirOverwrite)
{
    startGame();
    const std::string slot = captainfiles::slotPath(1, 3);
    const std::string saveStart = fileBytes(host->getGameDb()->getDatabasePath()).substr(0, 1000);
    const struct {
        const char* name;
        std::function<void()> write;
        bool kept;
    } cases[] = {
        {"not a database", [&] { writeBytes(slot, std::string(4096, 'x')); }, true},
        {"cut short", [&] { writeBytes(slot, saveStart); }, true},
        {"empty file", [&] { writeBytes(slot, ""); }, false},
        {"a database with nothing saved",
         [&] {
             CppSQLite3DB db;
             db.open(slot.c_str());
             db.setKey(KVEBaseDb::saveDatabaseKey());
             sgtest::ownSql(db, "CREATE TABLE Note (x INTEGER);");
             db.close();
         },
         false},
    };
    const auto headed = [](KVGameSaveSlotMenu* screen, const std::string& text) {
        for (sg::SGNode* node : findAllByTag(screen, -1)) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label != nullptr && text == label->getString()) {
                return true;
            }
        }
        return false;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(captainfiles::slotPath(1, 4));
        c.write();
        const std::string written = fileBytes(slot);
        KVGameSaveSlotMenu* screen = openSlots();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(entryLine(screen, 3, 0), c.kept ? "[ Unreadable Save Slot ]" : "<no entry>");
        EXPECT_EQ(headed(screen, "Empty Slot #3"), c.kept);
        EXPECT_FALSE(headed(screen, "Save Slot #3"));
        EXPECT_EQ(exists(slot), c.kept);

        sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 4);
        ASSERT_NE(entry, nullptr);
        sg::SGNode* saveButton = sgtest::findNode(
            entry, [](sg::SGNode* node) { return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr; });
        ASSERT_NE(saveButton, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(saveButton, "slot 4's Save", pressWay()));
        frame();
        EXPECT_EQ(screen->lastFlash(), "Slot Saved");
        EXPECT_EQ(entryLine(screen, 4, 0), "Ada Vey");
        if (c.kept) {
            EXPECT_EQ(entryLine(screen, 3, 0), "[ Unreadable Save Slot ]");
            EXPECT_EQ(fileBytes(slot), written) << "the copy is left as it was";
            sg::SGNode* third = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 3);
            ASSERT_NE(third, nullptr);
            sg::SGNode* overwrite = sgtest::findNode(
                third, [](sg::SGNode* node) { return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr; });
            ASSERT_NE(overwrite, nullptr);
            ASSERT_TRUE(sgtest::pressDrawn(overwrite, "slot 3's Overwrite", pressWay()));
            frame();
            EXPECT_EQ(screen->lastFlash(), "Slot Saved") << "the player may write the slot over it";
            EXPECT_EQ(entryLine(screen, 3, 0), "Ada Vey");
        } else {
            EXPECT_EQ(entryLine(screen, 3, 0), "[ Unused Save Slot ]");
            EXPECT_TRUE(headed(screen, "Empty Slot #3"));
        }
        screen->removeFromParentAndCleanup(true);
    }
}

// Something other than a file at a slot copy's name (a folder, a pipe, a
// link to a device or to nothing): the slot's entry names the file and what
// stands there, with what to do, and leaves it as it stands; nothing is made
// where a link leads (a pipe or a folder was listed as an unused slot, a
// link as an unreadable one, the file named in neither).
TEST_F(InGameScreensTest, SomethingButAFileAtASlotsNameIsListedNamingIt)
{
    namespace fs = std::filesystem;
    startGame();
    const std::string slot = captainfiles::slotPath(1, 3);
    const std::string nowhere = fs::path(slot).parent_path().string() + "/nowhere";
    for (const sgtest::NotAFile& k : sgtest::notAFileKinds(nowhere)) {
        SCOPED_TRACE(k.name);
        fs::remove_all(slot);
        k.put(slot);
        KVGameSaveSlotMenu* screen = openSlots();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(entryLine(screen, 3, 0), "[ Unusable Save Slot ]");
        EXPECT_EQ(entryLine(screen, 3, 1), "game_1.db.3 is " + std::string(k.standing) +
                                               ", put where the game keeps a file of its own: take it away.");
        sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 3);
        ASSERT_NE(entry, nullptr);
        sg::SGNode* button = nullptr;
        for (unsigned int i = 0; i < entry->getChildren()->count(); ++i) {
            auto* menu = dynamic_cast<sg::SGMenu*>(entry->getChildren()->objectAtIndex(i));
            if (menu != nullptr && menu->getChildrenCount() == 1) {
                button = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
            }
        }
        sg::SGNode* panel = sgtest::findNode(screen->getContentLayer(), [](sg::SGNode* node) {
            return dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr &&
                   node->getContentSize().width == 780.0f;
        });
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(slotLinesStayInside(entry, button, sgtest::nodeWorldBox(panel)))
            << "the words stand inside the slot, above the overwrite it offers";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(slot))) << "what stands there stays";
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere))) << "nothing made where a link leads";
        screen->removeFromParentAndCleanup(true);
    }
    fs::remove_all(slot);
}

// The disk fills before the game played since its last checkpoint is written:
// no slot copy is made, the screen says so with the file and the room it
// needs, and the game goes on (no error ends it).
TEST_F(InGameScreensTest, AFullDiskLeavesNoSlotAndSaysSo)
{
    auto full = sgtest::FileFault::failingWrites("/game_1.db");
    full.arm(false);
    startGame();
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);
    const std::string save = host->getGameDb()->getDatabasePath();
    // Played since the last checkpoint: written only by the save's commit.
    if (host->getGameDb()->getDb()->isAutoCommit()) {
        sgtest::ownSql(*host->getGameDb()->getDb(), "begin transaction");
    }
    sgtest::ownSql(*host->getGameDb()->getDb(), "UPDATE GameData SET turn = 141 WHERE _id = 1;");
    full.arm(true);
    EXPECT_NO_THROW(EXPECT_TRUE(saveToSlot(screen, 2)));
    full.arm(false);
    EXPECT_GT(full.refused(), 0);
    EXPECT_EQ(screen->lastFlash().rfind("Slot 2 not saved. The disk holding " + save + " is full: free at least ", 0),
              0u)
        << screen->lastFlash();
    EXPECT_FALSE(exists(captainfiles::slotPath(1, 2)));
    EXPECT_NO_THROW(host->getGameDb()->getDb()->execScalar("SELECT turn FROM GameData WHERE _id = 1;"))
        << "the game's save still answers";
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
    frame();
    ASSERT_TRUE(saveToSlot(screen, 3));
    EXPECT_EQ(screen->lastFlash(), "Slot Saved") << "with room again, the slot is written";
    EXPECT_TRUE(exists(captainfiles::slotPath(1, 3)));
}

// The same full disk met through slot 3's Save, pressed where it is drawn:
// the reason (the file, the room to free) is a box that stays until its
// Continue is pressed, over the slots still open (it was a line gone in about
// two seconds, too short to read).
TEST_F(InGameScreensTest, ASlotSaveRefusedOnAFullDiskIsABoxThatStaysUntilClosed)
{
    auto full = sgtest::FileFault::failingWrites("/game_1.db");
    full.arm(false);
    startGame();
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);
    const std::string save = host->getGameDb()->getDatabasePath();
    if (host->getGameDb()->getDb()->isAutoCommit()) {
        sgtest::ownSql(*host->getGameDb()->getDb(), "begin transaction");
    }
    sgtest::ownSql(*host->getGameDb()->getDb(), "UPDATE GameData SET turn = 141 WHERE _id = 1;");
    sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 3);
    ASSERT_NE(entry, nullptr);
    sg::SGNode* saveButton =
        sgtest::findNode(entry, [](sg::SGNode* node) { return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr; });
    ASSERT_NE(saveButton, nullptr);
    full.arm(true);
    ASSERT_TRUE(sgtest::pressDrawn(saveButton, "slot 3's Save"));
    full.arm(false);
    EXPECT_GT(full.refused(), 0);
    EXPECT_FALSE(exists(captainfiles::slotPath(1, 3)));
    const auto boxText = [screen] { return sgtest::shownText(screen->getModalLayer()); };
    ASSERT_EQ(screen->getModalTag(), KVGameSaveSlotMenu::kNotSavedTag) << "a box is open";
    EXPECT_EQ(boxText().rfind("Not saved Slot 3 not saved. The disk holding " + save + " is full: free at least ", 0),
              0u)
        << boxText();
    tick(5.0f);
    EXPECT_NE(boxText().find("Slot 3 not saved."), std::string::npos) << "the box stays until it is closed";
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
    frame();
    EXPECT_EQ(screen->getModalLayer(), nullptr) << "Continue closed the box";
    EXPECT_NE(screen->getParent(), nullptr) << "the slots stay open";
}

// A limit of file sizes under the save's own size (prlimit --fsize on the
// running game): slot 3's Save, pressed where it is drawn, makes no copy,
// and the box names the slot's file and the limit (it said only "Slot saved
// failed!").
TEST_F(InGameScreensTest, ASlotSaveRefusedByALimitOfFileSizesNamesTheFileAndTheLimit)
{
    startGame();
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);
    const std::string save = host->getGameDb()->getDatabasePath();
    const std::uintmax_t size = std::filesystem::file_size(save);
    const rlim_t below = std::max<rlim_t>(4096, static_cast<rlim_t>(size / 2) / 1024 * 1024);
    ASSERT_LT(below, size);
    sg::SGNode* entry = findByTag(screen, KVGameSaveSlotMenu::kEntryTagBase + 3);
    ASSERT_NE(entry, nullptr);
    sg::SGNode* saveButton =
        sgtest::findNode(entry, [](sg::SGNode* node) { return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr; });
    ASSERT_NE(saveButton, nullptr);
    std::optional<sgtest::FileSizeLimit> limit;
    limit.emplace(below);
    ASSERT_TRUE(limit->isSet());
    ASSERT_TRUE(sgtest::pressDrawn(saveButton, "slot 3's Save"));
    limit.reset();
    EXPECT_FALSE(exists(captainfiles::slotPath(1, 3)));
    std::string text;
    sgtest::findNode(screen->getModalLayer(), [&text](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && label->isVisible()) {
            text += std::string(label->getString()) + " ";
        }
        return false;
    });
    std::replace(text.begin(), text.end(), '\n', ' ');
    ASSERT_EQ(screen->getModalTag(), KVGameSaveSlotMenu::kNotSavedTag) << "a box is open";
    EXPECT_EQ(text, "Not saved Slot 3 not saved. The file " + captainfiles::slotPath(1, 3) +
                        " cannot grow past the largest file size this game may write (" +
                        std::to_string(below / 1024) +
                        " KB, a limit set on it as by ulimit -f or prlimit --fsize): raise that limit and try again. ")
        << text;
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
    frame();
    EXPECT_EQ(screen->getModalLayer(), nullptr) << "Continue closed the box";
    EXPECT_NE(screen->getParent(), nullptr) << "the slots stay open";
}

TEST_F(InGameScreensTest, BackTellsTheHostOnce)
{
    startGame();
    KVGameSaveSlotMenu* screen = openSlots();
    ASSERT_NE(screen, nullptr);
    clearPlayedEffects();
    screen->retain();
    ASSERT_TRUE(sgtest::pressMatching(screen, "Back", sgtest::itemWithIcon("btn_minigameblue_normal.png")));
    EXPECT_EQ(host->calls, std::vector<std::string>({"overlayClosed"}));
    EXPECT_EQ(playedEffects(), std::vector<int>({1}));
    EXPECT_EQ(screen->getParent(), nullptr);
    screen->release();
}

// A screen that hosts an overlay and answers Back itself.
class BackHost : public KVLayer {
public:
    static BackHost* create()
    {
        auto* host = new BackHost();
        if (!host->init()) {
            delete host;
            return nullptr;
        }
        host->autorelease();
        host->setKeypadEnabled(true);
        host->setKeyboardEnabled(true);
        return host;
    }
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

// The options and the save slots take Escape where the other screens take
// it: they close and tell their host once, and the screen under them is not
// told the same press again.
TEST_F(InGameScreensTest, OptionsAndSaveSlotsAloneAnswerEscapeOverTheirHost)
{
    startGame();
    apptest::RecordingOptionsHost optionsHost;
    const struct {
        const char* name;
        std::function<sg::SGLayer*()> make;
    } screens[] = {
        {"options",
         [&optionsHost] {
             CCGOptionsMenu* options = CCGOptionsMenu::create();
             if (options != nullptr) {
                 options->setDelegate(&optionsHost);
                 options->setNotifyOnBack(true);
             }
             return options;
         }},
        {"save slots", [this] { return KVGameSaveSlotMenu::create(host.get(), host.get()); }},
    };
    for (const auto& c : screens) {
        SCOPED_TRACE(c.name);
        host->calls.clear();
        optionsHost.closes = 0;
        BackHost* below = BackHost::create();
        ASSERT_NE(below, nullptr);
        scene->addChild(below);
        sg::SGLayer* screen = c.make();
        ASSERT_NE(screen, nullptr);
        below->addChild(screen, 22);
        frame();
        screen->retain();
        ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
        frame();
        EXPECT_EQ(screen->getParent(), nullptr) << "Escape closed the screen";
        screen->release();
        EXPECT_EQ(below->backs, 0) << "the host was not told the same Escape";
        EXPECT_EQ(optionsHost.closes + static_cast<int>(host->calls.size()), 1) << "the host heard of it once";
        ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
        EXPECT_EQ(below->backs, 1) << "with the screen gone Escape is the host's";
        below->removeFromParentAndCleanup(true);
    }
}

TEST_F(InGameScreensTest, EscapeMenuShowsWhereTheGameStandsAndContinues)
{
    startGame();
    KVEMenuBox* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(itemsOf(menu->getButtonMenu()).size(), 4u);
    const std::vector<std::string>& lines = menu->gameLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "In Kessel Reach");
    EXPECT_EQ(lines[2], "Turn 105");
    EXPECT_EQ(lines[4], "Map kv-v02-42-2-53091310");
    clearPlayedEffects();
    // The menu never listens for keys of its own: Enter and Escape struck
    // with the menu alone on the stage reach nothing of it (over the map,
    // Escape reaches it as the map's back). Its Continue button closes it.
    ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(playedEffects().empty());
    ASSERT_TRUE(pressIcon(menu, "btn_continue_normal.png"));
    EXPECT_EQ(host->calls, std::vector<std::string>({"menuClosed"}));
    EXPECT_EQ(playedEffects(), std::vector<int>({78}));
}

// The four buttons stand 15 points apart, and a rest on each opens its box
// with a corner at the pointer, the box drawn whole over what lies there.
TEST_F(InGameScreensTest, EscapeMenuButtonsOpenTheirBoxesAtThePointer)
{
    startGame();
    KVEMenuBox* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<sg::SGMenuItem*> items = itemsOf(menu->getButtonMenu());
    ASSERT_EQ(items.size(), 4u);
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_NEAR(sgtest::nodeWorldBox(items[i - 1]).getMinY() - sgtest::nodeWorldBox(items[i]).getMaxY(), 15.0f,
                    0.5f)
            << "between buttons " << i - 1 << " and " << i;
    }
    const sg::SGSize win = director->getWinSize();
    for (sg::SGMenuItem* item : items) {
        sg::SGNode* box = item->getHoverNode();
        ASSERT_NE(box, nullptr);
        const sg::SGPoint pointer = centreOf(item);
        restAt(pointer);
        ASSERT_TRUE(box->isVisible());
        ASSERT_GT(box->getChildrenCount(), 0u);
        // The box draws its frame, its first child, turned as the box is.
        const sg::SGRect drawn = sgtest::nodeWorldBox(static_cast<sg::SGNode*>(box->getChildren()->objectAtIndex(0)));
        SCOPED_TRACE("the box at (" + std::to_string(drawn.getMinX()) + ", " + std::to_string(drawn.getMinY()) +
                     ") size " + std::to_string(drawn.size.width) + " x " + std::to_string(drawn.size.height));
        const float cornerX = pointer.x > win.width / 2.0f ? drawn.getMaxX() : drawn.getMinX();
        const float cornerY = pointer.y > win.height / 2.0f ? drawn.getMaxY() : drawn.getMinY();
        EXPECT_NEAR(cornerX, pointer.x, 1.0f);
        EXPECT_NEAR(cornerY, pointer.y, 1.0f);
        // Nothing the menu draws after the box lies over it.
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(menu, order);
        std::vector<sg::SGNode*> ofTheBox;
        sgtest::drawOrder(box, ofTheBox);
        const auto last = std::find(order.begin(), order.end(), ofTheBox.back());
        ASSERT_NE(last, order.end());
        for (auto after = last + 1; after != order.end(); ++after) {
            const sg::SGRect over = sgtest::nodeWorldBox(*after);
            const bool overlaps = over.getMaxX() > drawn.getMinX() && over.getMinX() < drawn.getMaxX() &&
                                  over.getMaxY() > drawn.getMinY() && over.getMinY() < drawn.getMaxY();
            EXPECT_FALSE(overlaps && over.size.width > 0 && over.size.height > 0)
                << "a node at (" << over.getMinX() << ", " << over.getMinY() << ") size " << over.size.width << " x "
                << over.size.height << " is drawn over the box";
        }
        moveOn();
    }
}

TEST_F(InGameScreensTest, EscapeMenuNamesTheRegionEvenInANamedQuadrant)
{
    startGame();
    // The quadrant the HUD's header names does not replace the region's own
    // name.
    host->quadrant = KVEMapQuadrantModel::create();
    host->quadrant->retain();
    host->quadrant->setName("Kyndum Quarter");
    KVEMenuBox* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->gameLines().empty());
    EXPECT_EQ(menu->gameLines()[0], "In Kessel Reach");
}

TEST_F(InGameScreensTest, EscapeMenuEntriesReachTheHost)
{
    startGame();
    const struct {
        const char* name;
        const char* face;
        std::vector<std::string> calls;
    } cases[] = {
        {"continue", "btn_continue", {"menuClosed"}},
        {"options", "btn_options", {"menuClosed", "options"}},
        {"save slots", "btn_saveslots", {"menuClosed", "saveSlots"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        host->calls.clear();
        KVEMenuBox* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(pressEntry(menu, entry.face, entry.name));
        EXPECT_EQ(host->calls, entry.calls);
    }

    // Quit waits while travel is interrupted, then checkpoints and leaves.
    host->calls.clear();
    KVEMenuBox* menu = openMenu();
    host->travelEventState = 1;
    ASSERT_TRUE(pressEntry(menu, "btn_mainmenu", "Quit to Menu"));
    EXPECT_TRUE(host->calls.empty());
    host->travelEventState = 0;
    ASSERT_TRUE(pressEntry(menu, "btn_mainmenu", "Quit to Menu"));
    EXPECT_EQ(host->calls, std::vector<std::string>({"checkpoint"}));
    tick(0.6f);
    EXPECT_NE(dynamic_cast<CCGMainMenu*>(runningScene()->getChildren()->objectAtIndex(0)), nullptr);
}

TEST_F(InGameScreensTest, PermadeathAllowsSaveSlotsBeforeTurn155)
{
    startGame(2, 154);
    KVEMenuBox* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->saveSlotsRefused());
    ASSERT_TRUE(pressEntry(menu, "btn_saveslots", "Save Slots"));
    EXPECT_EQ(host->calls, std::vector<std::string>({"menuClosed", "saveSlots"}));
}

TEST_F(InGameScreensTest, PermadeathRefusedAfterTurn155)
{
    startGame(2, 155);
    KVEMenuBox* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    clearPlayedEffects();
    ASSERT_TRUE(pressEntry(menu, "btn_saveslots_disabled", "Save Slots, refused"));
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(playedEffects(), std::vector<int>({24}));
    EXPECT_NE(menu->getParent(), nullptr) << "the menu stays open";
}

TEST_F(InGameScreensTest, LinkOpensOnlyAfterYes)
{
    startGame();
    KVEMenuBox* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(menu, "btn_mainmenu_wiki_normal.png", pressWay()));
    frame();
    EXPECT_EQ(menu->getModalTag(), KVEMenuBox::kWikiTag);
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 2), "Cancel", pressWay()));
    frame();
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(sgtest::pressIcon(menu, "btn_mainmenu_wiki_normal.png", pressWay()));
    frame();
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Yes", pressWay()));
    frame();
    EXPECT_EQ(opened, std::vector<std::string>({"https://wiki.example.org/Main_Page"}));
}

// The escape menu's container is 360 high with its four buttons, so the
// lines of where the game stands hang from its lower edge at H/2 - 180 with
// the steps 40, 60, 84, 110 and 136, at the smallest design sizes the game
// chooses; the page links stand where they are drawn and answer there.
class EscapeMenuAtWindowTest : public InGameScreensTest, public testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(EscapeMenuAtWindowTest, TheGameLinesHangFromTheContainersLowerEdge)
{
    startGame();
    KVEMenuBox* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const float bottom = std::floor(GetParam().height / 2 - 180);
    const std::vector<std::pair<std::string, float>> expected = {
        {"In Kessel Reach", bottom - 40}, {"Turn 105", bottom - 84}, {"Map kv-v02-42-2-53091310", bottom - 136}};
    for (const auto& [text, y] : expected) {
        SCOPED_TRACE(text);
        sgtest::DrawnControl line;
        ASSERT_TRUE(sgtest::findDrawnCaption(menu, text, &line));
        // Anchored at its foot: the foot is the line's own y in the window.
        EXPECT_FLOAT_EQ(line.node->convertToWorldSpace(sg::SGPoint(0, 0)).y, y);
    }
    ASSERT_TRUE(sgtest::pressIcon(menu, "btn_mainmenu_wiki_normal.png", pressWay()));
    frame();
    EXPECT_EQ(menu->getModalTag(), KVEMenuBox::kWikiTag);
}

INSTANTIATE_TEST_SUITE_P(Windows, EscapeMenuAtWindowTest,
                         testing::Values(sg::SGSize(1600, 980), sg::SGSize(1742, 980), sg::SGSize(1920, 1080)),
                         [](const testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
