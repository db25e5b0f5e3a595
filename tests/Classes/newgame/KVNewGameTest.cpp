// The template screen driven as a player would: selecting, deselecting, a
// new unsaved template, broken files, deleting and a saved template, each
// with the state of the four buttons afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>

#include "support/SGFileFault.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGNotAFile.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGRefusalBox.h"
#include "app/KVShellScreens.h"
#include "services/KVMenuScreens.h"
#include "labels/SGLabelProtocol.h"
#include "ui/KVLayer.h"
#include "Classes/newgame/DrawnLines.h"
#include "Classes/newgame/TemplateShipRows.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "db/coredb/KV2CoreDb.h"
#include "director/SGDirector.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVETemplateModel.h"
#include "newgame/KVCaptainTemplateFile.h"
#include "newgame/KVNewGame.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"
#include "support/SGShownText.h"

namespace {

struct Buttons {
    bool launch;
    bool copy;
    bool remove;
    bool create;
};

class KVNewGameTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        newgametest::addDefaultTemplateShips(*databases().data);
    }

    KVNewGame* openScreen()
    {
        KVNewGame* screen = KVNewGame::create();
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
        return screen;
    }

    void touchRow(KVNewGame* screen, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), index, pressWay()));
        frame();
    }

    // New Template and Copy push the template editor over the list; a
    // player leaves it by its Exit, back to the list.
    void leaveEditor()
    {
        tick(0.5f);
        sg::SGScene* editor = director->getRunningScene();
        ASSERT_NE(editor, scene) << "the editor was pushed";
        ASSERT_TRUE(pressIcon(editor, "btn_text_cancelblue_normal.png"));
        tick(0.5f);
        ASSERT_EQ(director->getRunningScene(), scene) << "back on the list";
    }

    static Buttons buttons(KVNewGame* screen)
    {
        return {screen->getLaunchButton()->isEnabled(), screen->getCopyButton()->isEnabled(),
                screen->getDeleteButton()->isEnabled(), screen->getNewTemplateButton()->isEnabled()};
    }

    static void expectButtons(KVNewGame* screen, Buttons expected, const char* when)
    {
        const Buttons now = buttons(screen);
        EXPECT_EQ(now.launch, expected.launch) << "Launch " << when;
        EXPECT_EQ(now.copy, expected.copy) << "Copy " << when;
        EXPECT_EQ(now.remove, expected.remove) << "Delete " << when;
        EXPECT_EQ(now.create, expected.create) << "New " << when;
    }

    static int rowId(KVNewGame* screen, int index)
    {
        return dynamic_cast<KVETemplateModel*>(screen->getTemplates()->objectAtIndex(static_cast<unsigned>(index)))
            ->getId();
    }
};

TEST_F(KVNewGameTest, OpensOnTheFirstDefaultTemplate)
{
    KVNewGame* screen = openScreen();
    ASSERT_EQ(screen->getTemplateCount(), 4);
    EXPECT_EQ(screen->getSelectedIndex(), 0);
    EXPECT_EQ(screen->getNewCharacter()->getShip()->getId(), 3);
    EXPECT_EQ(screen->getNewCharacter()->getSkCommand(), 9);
    // Entering the screen evaluates Launch for the loaded captain.
    expectButtons(screen, {screen->launchTestPasses(), true, true, true}, "after init");
    EXPECT_TRUE(screen->professionTestPasses());
    ASSERT_NE(findByTag(KVNewGame::kPanelTag), nullptr);
    EXPECT_TRUE(findByTag(KVNewGame::kPanelTag)->isVisible());
    // The profession's own lines, and no line of the job it leads to.
    EXPECT_EQ(newgametest::lineLabel(scene, "Starting Job: Diplomat"), nullptr);
}

// The row chosen at opening is drawn chosen, so that pressing it reads as
// what it does (letting it go); pressing another row moves the highlight.
TEST_F(KVNewGameTest, TheChosenRowIsDrawnHighlighted)
{
    KVNewGame* screen = openScreen();
    ASSERT_EQ(screen->getTemplateCount(), 4);
    const auto highlighted = [&](int index) {
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        sg::SGNode* highlight = cell != nullptr ? cell->getChildByTag(KVNewGame::kHighlightTag) : nullptr;
        return highlight != nullptr && highlight->isVisible();
    };
    const std::vector<bool> atOpening = {highlighted(0), highlighted(1), highlighted(2), highlighted(3)};
    EXPECT_EQ(atOpening, (std::vector<bool>{true, false, false, false})) << "at opening";

    ASSERT_TRUE(pressCellCaption(screen->getTableView(), "Nomad (Explorer)"));
    frame();
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_NE(newgametest::lineLabel(scene, "Experience (E): Doctor"), nullptr);
    const std::vector<bool> afterPress = {highlighted(0), highlighted(1), highlighted(2), highlighted(3)};
    EXPECT_EQ(afterPress, (std::vector<bool>{false, true, false, false})) << "after pressing the second row";

    // The kit's frame as it makes it: 8 points past the row on every side.
    sg::SGNode* frameOfRow = screen->getTableView()->cellAtIndex(1u)->getChildByTag(KVNewGame::kHighlightTag);
    EXPECT_POINT_EQ(frameOfRow->getPosition(), sg::SGPoint(-8, -8));
    EXPECT_FLOAT_EQ(frameOfRow->getContentSize().width, 398.0f + 16.0f);
    EXPECT_FLOAT_EQ(frameOfRow->getContentSize().height, 84.0f + 16.0f);
}

// Each template row carries its name standing on the row's middle line from
// x 60 and its description standing 14 above the row's foot from x 66: both
// inside the 84-high row, the description below the name.
TEST_F(KVNewGameTest, ARowsNameStandsOverItsDescription)
{
    KVNewGame* screen = openScreen();
    ASSERT_EQ(screen->getTemplateCount(), 4);
    for (unsigned int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        sg::SGNode* name = cell->getChildByTag(KVNewGame::kNameTag);
        sg::SGNode* desc = cell->getChildByTag(KVNewGame::kDescTag);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(desc, nullptr);
        const sg::SGRect nameBox = name->boundingBox();
        const sg::SGRect descBox = desc->boundingBox();
        EXPECT_FLOAT_EQ(nameBox.getMinX(), 60);
        EXPECT_FLOAT_EQ(nameBox.getMinY(), 42);
        EXPECT_LE(nameBox.getMaxY(), 84) << "the name stays inside its row";
        EXPECT_FLOAT_EQ(descBox.getMinX(), 66);
        EXPECT_FLOAT_EQ(descBox.getMinY(), 14);
        EXPECT_LE(descBox.getMaxY(), nameBox.getMinY()) << "the description stays below the name";
    }
}

// The title stands where the screen puts it, 41 points below the window's
// top, and the top border drawn across the window stays above its letters.
TEST_F(KVNewGameTest, TheTitleStandsClearBelowTheTopBorder)
{
    openScreen();
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    sgtest::DrawnControl found;
    ASSERT_TRUE(sgtest::findDrawnCaption(scene, "Launch, Copy or Create a Template", &found));
    sg::SGNode* title = found.node;
    EXPECT_FLOAT_EQ(title->convertToWorldSpace(sg::SGPoint(0, title->getContentSize().height)).y, win.height - 41);
    sg::SGNode* border = nullptr;
    std::function<void(sg::SGNode*)> look = [&](sg::SGNode* node) {
        if (border == nullptr && sgtest::showsFrame(node, "ui_mainmenu_topborder.png")) {
            border = node;
        }
        for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            look(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
        }
    };
    look(scene);
    ASSERT_NE(border, nullptr);
    const float borderBottom = border->convertToWorldSpace(sg::SGPoint(0, 0)).y;
    EXPECT_GE(borderBottom, win.height - 41) << "the border's bar ends above the title";
    EXPECT_FLOAT_EQ(border->getScaleY(), border->getScaleX()) << "the border is scaled whole";
}

TEST_F(KVNewGameTest, BottomButtonsShowTheirCaptions)
{
    KVNewGame* screen = openScreen();
    sgtest::DrawnControl found;
    EXPECT_TRUE(sgtest::findDrawnIcon(scene, "btn_text_cancelblue_normal.png", &found));
    const char* launchCaption =
        screen->getLaunchButton()->isEnabled() ? "btn_text_launch_normal.png" : "btn_text_launch_pressed.png";
    EXPECT_TRUE(sgtest::findDrawnIcon(scene, launchCaption, &found));
    // Pressing the captioned Cancel leaves for the main menu.
    ASSERT_TRUE(sgtest::pressIcon(scene, "btn_text_cancelblue_normal.png"));
}

TEST_F(KVNewGameTest, SelectDeselectAndReselect)
{
    KVNewGame* screen = openScreen();
    clearPlayedEffects();
    touchRow(screen, 0);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    expectButtons(screen, {false, false, false, true}, "after deselect");
    EXPECT_FALSE(findByTag(KVNewGame::kPanelTag)->isVisible());

    touchRow(screen, 1);
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_EQ(screen->getNewCharacter()->getShip()->getId(), 7);
    expectButtons(screen, {screen->launchTestPasses(), true, true, true}, "after selecting a saved row");
    EXPECT_TRUE(findByTag(KVNewGame::kPanelTag)->isVisible());
    EXPECT_EQ(playedEffects(), (std::vector<int>{1, 20}));
}

TEST_F(KVNewGameTest, NewTemplateKeepsOneUnsavedRowUntilASavedRowIsChosen)
{
    KVNewGame* screen = openScreen();
    ASSERT_TRUE(pressDrawn(screen->getNewTemplateButton(), "New Template"));
    leaveEditor();
    ASSERT_EQ(screen->getTemplateCount(), 5);
    EXPECT_EQ(screen->getSelectedIndex(), 4);
    EXPECT_EQ(rowId(screen, 4), -1);
    expectButtons(screen, {false, true, false, true}, "after New Template");
    KVEGameNewCharacterModel* unsaved = screen->getNewCharacter();
    unsaved->setSkPilot(3);

    ASSERT_TRUE(pressDrawn(screen->getNewTemplateButton(), "New Template"));
    leaveEditor();
    EXPECT_EQ(screen->getTemplateCount(), 5);
    EXPECT_EQ(screen->getNewCharacter(), unsaved);
    EXPECT_EQ(screen->getNewCharacter()->getSkPilot(), 3);

    // Deselect and reselect the unsaved row: the same captain, Delete off.
    touchRow(screen, 4);
    touchRow(screen, 4);
    EXPECT_EQ(screen->getNewCharacter(), unsaved);
    expectButtons(screen, {false, true, false, true}, "after reselecting the unsaved row");

    touchRow(screen, 2);
    EXPECT_EQ(screen->getTemplateCount(), 4);
    EXPECT_NE(screen->getNewCharacter(), unsaved);
    EXPECT_EQ(screen->getNewCharacter()->getShip()->getId(), 8);
}

TEST_F(KVNewGameTest, CopyWithASelectionAddsNoRow)
{
    KVNewGame* screen = openScreen();
    KVEGameNewCharacterModel* loaded = screen->getNewCharacter();
    ASSERT_TRUE(pressDrawn(screen->getCopyButton(), "Copy"));
    leaveEditor();
    EXPECT_EQ(screen->getTemplateCount(), 4);
    EXPECT_EQ(screen->getNewCharacter(), loaded);
}

struct BrokenTemplate {
    const char* what;
    std::string text;
    bool removeFile;
    // Told with the refusal's sound, in a box that names the file with
    // these words; a file that is JSON but no template fails silently.
    bool told;
    // A file whose ship the data lacks leaves its captain as far as it read.
    bool captainReplaced;
    std::string words = "";
    // Puts something other than a file at the template's name instead.
    std::function<void(const std::string&)> put = {};
};

TEST_F(KVNewGameTest, AFailedReadDisablesLaunchAndCopy)
{
    const std::string shipless = [] {
        std::string text = KV2CoreDb::defaultTemplateText(2);
        text.replace(text.find("\"ShipId\":7"), 10, "\"ShipId\":999");
        return text;
    }();
    std::vector<BrokenTemplate> cases = {
        {"missing file", "", true, true, false, kTemplateFileNotFound},
        {"not JSON", "{\"PriorityShip\":", false, true, false, kTemplateMalformed},
        {"a mistyped key", KV2CoreDb::defaultTemplateText(2).replace(1, 0, "\"SkMelee\":1.5,"), false, false, false},
        {"an unknown ship", shipless, false, false, true},
    };
    // Something other than a file at the template's name is told for what
    // it is, and stays there (each was told "Error: Malformed Template
    // Contents", a link to nothing "Error: File Not Found").
    const std::string nowhere = KV2CoreDb::templateFilePath(2) + ".nowhere";
    for (const sgtest::NotAFile& kind : sgtest::notAFileKinds(nowhere)) {
        cases.push_back({kind.name, "", false, true, false,
                         std::string("it is ") + kind.standing +
                             ", put where the game keeps a file of its own: take it away",
                         kind.put});
    }
    for (const BrokenTemplate& broken : cases) {
        SCOPED_TRACE(broken.what);
        KVNewGame* screen = openScreen();
        const std::string path = KV2CoreDb::templateFilePath(2);
        if (broken.put) {
            std::filesystem::remove(path);
            broken.put(path);
        } else if (broken.removeFile) {
            std::filesystem::remove(path);
        } else {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << broken.text;
        }
        KVEGameNewCharacterModel* before = screen->getNewCharacter();
        clearPlayedEffects();
        touchRow(screen, 1);
        if (broken.captainReplaced) {
            ASSERT_NE(screen->getNewCharacter(), before);
            EXPECT_EQ(screen->getNewCharacter()->getShip()->getId(), -1);
            EXPECT_EQ(screen->getNewCharacter()->getSkExplorer(), 10) << "the skills were read";
        } else {
            EXPECT_EQ(screen->getNewCharacter(), before);
        }
        expectButtons(screen, {false, false, true, true}, broken.what);
        EXPECT_EQ(playedEffects(), broken.told ? (std::vector<int>{24, 20}) : (std::vector<int>{20}));
        const std::string box = sgtest::refusalBoxOn(screen);
        if (broken.told) {
            EXPECT_EQ(box, "Not read The file " + path + " could not be read or written (" + broken.words + "). ")
                << "a box that names the file, not a passing notice";
            EXPECT_EQ(screen->getChildByTag(KVLayer::kNoticeTag), nullptr);
            EXPECT_TRUE(sgtest::closeRefusalBox(screen, [this] { frame(); }));
        } else {
            EXPECT_EQ(box, "") << "nothing is told";
        }
        if (broken.put) {
            EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)))
                << "what stands there stays";
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)))
                << "nothing made where a link leads";
        } else if (!broken.removeFile) {
            EXPECT_TRUE(std::filesystem::exists(path)) << "the file stays where it is";
        }
        // Entering the screen again must not turn Launch on for this captain.
        screen->onEnterTransitionDidFinish();
        EXPECT_FALSE(screen->getLaunchButton()->isEnabled());
        std::filesystem::remove_all(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << KV2CoreDb::defaultTemplateText(2);
        screen->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(KVNewGameTest, DeleteAfterConfirmationRemovesRowAndFile)
{
    KVNewGame* screen = openScreen();
    touchRow(screen, 3);
    ASSERT_EQ(rowId(screen, 3), 4);
    clearPlayedEffects();
    ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
    EXPECT_EQ(playedEffects(), (std::vector<int>{24}));
    ASSERT_NE(screen->getModalLayer(), nullptr);
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_no_normal.png", pressWay()));
    frame();
    EXPECT_EQ(screen->getTemplateCount(), 4) << "No keeps the template";
    ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
    ASSERT_NE(screen->getModalLayer(), nullptr);
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_yes_normal.png", pressWay()));
    frame();
    EXPECT_EQ(screen->getTemplateCount(), 3);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    EXPECT_FALSE(std::filesystem::exists(KV2CoreDb::templateFilePath(4)));
    expectButtons(screen, {false, false, false, true}, "after delete");
    EXPECT_EQ(databases().profile->countTemplates(), 3);
}

// The profile takes no writes as a template's delete is confirmed: a box
// gives the profile's reason, and the template stays, its row, its file
// and its line in the list; once the profile is writable the delete goes
// through (the refused delete ended the program).
TEST_F(KVNewGameTest, ADeleteTheProfileRefusesIsToldAndKeepsTheTemplateAndItsFile)
{
    KVNewGame* screen = openScreen();
    touchRow(screen, 3);
    ASSERT_EQ(rowId(screen, 3), 4);
    const std::string folder = std::filesystem::canonical(databases().folder).string();
    std::optional<sgtest::FileFault> readOnly;
    ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
    ASSERT_NE(screen->getModalLayer(), nullptr);
    readOnly.emplace(sgtest::FileFault::readOnlyFolder(folder));
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_yes_normal.png", pressWay()));
    readOnly.reset();
    frame();
    EXPECT_EQ(databases().profile->countTemplates(), 4);
    EXPECT_TRUE(std::filesystem::exists(KV2CoreDb::templateFilePath(4))) << "the file stays with its row";
    EXPECT_EQ(screen->getTemplateCount(), 4) << "the list is the profile's";
    EXPECT_EQ(rowId(screen, 3), 4);
    ASSERT_EQ(screen->getModalTag(), KVNewGame::kDeleteRefusedId) << "a box tells the refusal";
    std::string told;
    sgtest::findNode(screen->getModalLayer(), [&told](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelProtocol*>(node); label != nullptr && node->isVisible()) {
            told += std::string(label->getString()) + " ";
        }
        return false;
    });
    EXPECT_NE(told.find("the profile refused it (attempt to write a readonly database)"), std::string::npos) << told;
    tick(0.5f);
    ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                              sgtest::itemWithIcon("btn_continue_normal.png")));
    EXPECT_EQ(screen->getModalTag(), 0) << "Continue closed the box";

    ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_yes_normal.png", pressWay()));
    frame();
    EXPECT_EQ(databases().profile->countTemplates(), 3);
    EXPECT_FALSE(std::filesystem::exists(KV2CoreDb::templateFilePath(4)));
    EXPECT_EQ(screen->getTemplateCount(), 3);
}

// A template deleted whose file cannot go, a folder standing at its name:
// the template is deleted (its row, its line) and a box says its file
// stayed, naming it, what stands there and what to do, until its Continue;
// a link at the name goes itself, what it leads to left alone, with nothing
// to tell (the file's removal was not looked at, and the player was told
// nothing).
TEST_F(KVNewGameTest, ADeletedTemplateWhoseFileStaysSaysSo)
{
    namespace fs = std::filesystem;
    const std::string file = KV2CoreDb::templateFilePath(4);
    const std::string folder = fs::canonical(databases().folder).string();
    const std::string outside = folder + "/outside.json";
    const struct {
        const char* name;
        std::function<void()> put;
        std::string kept;
    } cases[] = {
        {"a folder at its name",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         },
         "it is a folder, put where the game keeps a file of its own: take it away"},
        {"a link at its name",
         [&] {
             fs::remove(file);
             std::ofstream(outside) << "{}";
             fs::create_symlink(outside, file);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sgtest::ownRows([&] {
            databases().profile->getDb()->execDML(
                "INSERT OR IGNORE INTO Template VALUES(4, 'Traveler (Smuggler)', 'Prioritizes Attributes and "
                "Contacts', 1, 5, 4, 3, 2, 2);");
        });
        fs::remove_all(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << KV2CoreDb::defaultTemplateText(4);
        c.put();
        KVNewGame* screen = openScreen();
        touchRow(screen, 3);
        ASSERT_EQ(rowId(screen, 3), 4);
        if (!sgtest::refusalBoxOn(screen).empty()) {
            // The folder was told as the row was chosen.
            ASSERT_TRUE(sgtest::closeRefusalBox(screen, [this] { frame(); }));
        }
        ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
        ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_yes_normal.png", pressWay()));
        frame();
        EXPECT_EQ(databases().profile->countTemplates(), 3) << "the template is deleted";
        EXPECT_EQ(screen->getTemplateCount(), 3);
        if (c.kept.empty()) {
            EXPECT_EQ(screen->getModalLayer(), nullptr) << "nothing to tell";
            EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "the link went";
            EXPECT_TRUE(fs::is_regular_file(outside)) << "what it led to stays";
        } else {
            ASSERT_EQ(screen->getModalTag(), KVNewGame::kFileKeptId) << "a box tells the file that stayed";
            const std::string told = sgtest::shownText(screen->getModalLayer());
            EXPECT_NE(told.find("File not removed"), std::string::npos) << told;
            EXPECT_NE(told.find("The template is deleted, but its file " + file + " was not removed (" + c.kept +
                                ")."),
                      std::string::npos)
                << told;
            EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << "it stands there still";
            tick(0.5f);
            ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png", pressWay()));
            EXPECT_EQ(screen->getModalLayer(), nullptr) << "Continue closed the box";
        }
        screen->removeFromParentAndCleanup(true);
        frame();
    }
    fs::remove_all(file);
    fs::remove(outside);
}

TEST_F(KVNewGameTest, NoTemplatesLeavesCopyAndDeleteOnAndCopyActsAsNew)
{
    for (int id = 1; id <= 4; ++id) {
        sgtest::ownRows([&] { databases().profile->deleteTemplate(id); });
    }
    KVNewGame* screen = openScreen();
    EXPECT_EQ(screen->getTemplateCount(), 0);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    expectButtons(screen, {false, true, true, true}, "with no templates");
    ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
    EXPECT_EQ(screen->getTemplateCount(), 0);
    ASSERT_TRUE(pressDrawn(screen->getCopyButton(), "Copy"));
    leaveEditor();
    EXPECT_EQ(screen->getTemplateCount(), 1);
    EXPECT_EQ(rowId(screen, 0), -1);
}

// Launch when the captain's profile screen cannot be made: the templates
// stay, say so, and still take presses.
TEST_F(KVNewGameTest, ALaunchWhoseProfileCannotBeMadeLeavesTheTemplatesUsable)
{
    KVNewGame* screen = openScreen();
    tick(0.2f);
    ASSERT_TRUE(screen->getLaunchButton()->isEnabled());
    struct NoMakers {
        NoMakers() { setMenuScreenMakers({}); }
        ~NoMakers() { registerShellScreens(); }
    } noMakers;
    ASSERT_TRUE(pressDrawn(screen->getLaunchButton(), "Launch"));
    tick(0.5f);
    ASSERT_EQ(director->getRunningScene(), scene) << "no empty scene took the templates' place";
    ASSERT_TRUE(screen->isRunning());
    auto* notice = dynamic_cast<sg::SGLabelProtocol*>(screen->getChildByTag(KVLayer::kNoticeTag));
    ASSERT_NE(notice, nullptr) << "the player is told";
    EXPECT_STREQ(notice->getString(), "The captain profile screen is not available.");
    ASSERT_TRUE(pressDrawn(screen->getDeleteButton(), "Delete"));
    EXPECT_NE(screen->getModalLayer(), nullptr) << "the screen still takes presses";
}

// Copy when the template editor cannot be made: the templates stay on
// stage, say so, and Copy can be pressed again.
TEST_F(KVNewGameTest, ACopyWhoseEditorCannotBeMadeLeavesTheTemplatesUsable)
{
    KVNewGame* screen = openScreen();
    tick(0.2f);
    ASSERT_TRUE(screen->getCopyButton()->isEnabled());
    struct NoMakers {
        NoMakers() { setMenuScreenMakers({}); }
        ~NoMakers() { registerShellScreens(); }
    } noMakers;
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(pressDrawn(screen->getCopyButton(), "Copy"));
        tick(0.5f);
        ASSERT_EQ(director->getRunningScene(), scene) << "no empty scene was pushed over the templates";
        auto* notice = dynamic_cast<sg::SGLabelProtocol*>(screen->getChildByTag(KVLayer::kNoticeTag));
        ASSERT_NE(notice, nullptr) << "the player is told";
        EXPECT_STREQ(notice->getString(), "The template editor is not available.");
        tick(3.0f);
    }
}

TEST_F(KVNewGameTest, ASavedTemplateIsSelectedAsTheLastRow)
{
    KVNewGame* screen = openScreen();
    ASSERT_TRUE(pressDrawn(screen->getNewTemplateButton(), "New Template"));
    tick(0.5f);
    // The editor saves and tells the list while it stands over it.
    KVETemplateModel* row = KVETemplateModel::create();
    row->setName("Mine");
    const int id = sgtest::ownRows([&] { return databases().profile->insertTemplate(row); });
    screen->reloadTemplates(id);
    EXPECT_EQ(screen->getTemplateCount(), 5);
    EXPECT_EQ(screen->getSelectedIndex(), 4);
    EXPECT_EQ(rowId(screen, 4), id);
    EXPECT_TRUE(screen->getLaunchButton()->isEnabled());
    EXPECT_TRUE(screen->getNewTemplateButton()->isEnabled());
}

// At the design size that a window of 1280 x 720 and one of 1600 x 900 both
// lay out at, a saved template's name the player gave, as long as a rename
// takes, of the widest letters in one word or two, or of everyday letters,
// ends on its row before the row's end, and over the detail panel its row
// opens it stands on one line inside the panel.
class KVNewGameLongNamesTest : public sgtest::AtDesignSize<KVNewGameTest> {};

TEST_F(KVNewGameLongNamesTest, ASavedTemplatesNameStandsOnItsRowAndOverItsPanel)
{
    for (const std::string& name : sgtest::kLongNames) {
        SCOPED_TRACE(name);
        KVETemplateModel* saved = KVETemplateModel::create();
        saved->setName(name);
        const int id = sgtest::ownRows([&] { return databases().profile->insertTemplate(saved); });
        KVNewGame* screen = openScreen();
        ASSERT_TRUE(pressCellCaption(screen->getTableView(), name));
        frame();
        ASSERT_EQ(rowId(screen, screen->getSelectedIndex()), id);
        sg::extension::SGTableViewCell* cell =
            screen->getTableView()->cellAtIndex(static_cast<unsigned>(screen->getSelectedIndex()));
        ASSERT_NE(cell, nullptr);
        auto* onRow = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGame::kNameTag));
        ASSERT_NE(onRow, nullptr);
        EXPECT_EQ(std::string(onRow->getString()), name);
        // The rows are 398 points wide.
        const float rowEnd = cell->convertToWorldSpace(sg::SGPoint(398.0f, 0)).x;
        EXPECT_LT(sgtest::glyphInk(onRow).getMaxX(), rowEnd) << onRow->getFntFile();

        auto* title = dynamic_cast<sg::SGLabelBMFont*>(findByTag(KVNewGame::kPanelTitleTag));
        sg::SGNode* panel = findByTag(KVNewGame::kPanelTag);
        ASSERT_TRUE(title != nullptr && panel != nullptr);
        EXPECT_EQ(std::string(title->getString()), name);
        const std::u16string laid = title->getLaidOutString();
        EXPECT_EQ(std::count(laid.begin(), laid.end(), u'\n'), 0) << "on one line";
        const sg::SGRect ink = sgtest::glyphInk(title);
        const sg::SGRect inside = sgtest::nodeWorldBox(panel);
        EXPECT_GE(ink.getMinX(), inside.getMinX()) << title->getFntFile();
        EXPECT_LE(ink.getMaxX(), inside.getMaxX()) << title->getFntFile();
        EXPECT_LE(ink.getMaxY(), inside.getMaxY()) << title->getFntFile();
        screen->removeFromParentAndCleanup(true);
        sgtest::ownRows([&] { databases().profile->deleteTemplate(id); });
    }
}

TEST(KVNewGameSkillColumns, SkillsAlternateBetweenTwoColumns)
{
    sg::SGPoolManager::sharedPoolManager()->push();
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    EXPECT_EQ(KVNewGame::skillColumns(*captain), (std::array<std::string, 2>{"No bonus Skill pts", ""}));
    captain->setSkStealth(2);
    captain->setSkShipOps(10);
    captain->setSkTactics(5);
    EXPECT_EQ(KVNewGame::skillColumns(*captain), (std::array<std::string, 2>{"10 Ship Ops \n 2 Stealth\n", " 5 Tactics\n"}));
    sg::SGPoolManager::sharedPoolManager()->pop();
}

TEST(KVNewGamePriorityLetter, LettersAndUnknown)
{
    EXPECT_STREQ(KVNewGame::priorityLetter(1), "A");
    EXPECT_STREQ(KVNewGame::priorityLetter(5), "E");
    EXPECT_STREQ(KVNewGame::priorityLetter(0), "?");
    EXPECT_STREQ(KVNewGame::priorityLetter(6), "?");
}

}  // namespace
