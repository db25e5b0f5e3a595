// Another program reads the running game's save (a read lock on its shared
// lock bytes, as a backup tool or a viewer holds one) when the game commits:
// what was played is kept, pending, with a box naming the holder, until the
// commit goes; only leaving without it loses it. (The commit waited a second
// and a half with the window frozen, then threw the play since the last
// commit away.)

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Classes/playthrough/FullDiskGameFixture.h"
#include "app/KVEMenuBox.h"
#include "app/KVMenuManageGames.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewList.h"
#include "crew/KVStatusCrewStudio.h"
#include "status/KVStatusMain.h"
#include "db/KVEBaseDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "support/SGLockHeldElsewhere.h"
#include "support/SGLoopTakers.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "director/SGDirector.h"
#include "director/SGEndObserver.h"
#include "orbit/KVWorldOrbit.h"
#include "platform/SGKeyMap.h"
#include "state/KVMapAction.h"
#include "status/KVStatusMain.h"
#include "ui/KVLayer.h"

namespace heldsave {

class HeldSaveInPlayTest : public playthrough::FullDiskGameTest {
protected:
    static constexpr const char* kPlayedLine = "played while the save was held";

    // The pending commit's box's text on the running scene; null when none
    // is shown.
    sg::SGLabelBMFont* heldBoxLabel()
    {
        return static_cast<sg::SGLabelBMFont*>(findNode(director->getRunningScene(), [](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            return label != nullptr && label->isVisible() &&
                   std::string(label->getString()).rfind("The game could not be saved:", 0) == 0;
        }));
    }
    // Its lines joined; empty when none is shown.
    std::string heldBoxText()
    {
        sg::SGLabelBMFont* label = heldBoxLabel();
        std::string text = label != nullptr ? std::string(label->getString()) : std::string();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    // The save on disk, as another connection reads it once nobody holds it:
    // the turn and the lines played since the checkpoint.
    static std::pair<int, int> savedTurnAndPlayedLines()
    {
        CppSQLite3DB fresh;
        fresh.openReadOnly(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot).c_str());
        fresh.setKey(KVEBaseDb::saveDatabaseKey());
        const int turn = fresh.execScalar("SELECT turn FROM GameData;");
        const int lines =
            fresh.execScalar((std::string("SELECT count(*) FROM CrewLog WHERE logEntry = '") + kPlayedLine + "';").c_str());
        fresh.close();
        return {turn, lines};
    }

    // The career on its map, committed, then played on (seven days and a
    // line of the log, in the save's open transaction), then another
    // program comes to read the save and Escape is pressed: the game menu
    // commits the play as it opens.
    KVRegionMapScene* playThenCheckpointWhileHeld(sgtest::LockHeldElsewhere& held)
    {
        KVRegionMapScene* map = openCareer();
        if (map == nullptr) {
            return nullptr;
        }
        KVRegionMap::commitRunningGame();
        map->getGameData()->setTurn(map->getGameData()->getTurn() + 7);
        const std::string played =
            std::string("INSERT INTO CrewLog (gameTurn, logEntry, entryTypeId, regionId, gameCharacterId) VALUES (207, '") +
            kPlayedLine + "', 1, 0, 0);";
        sgtest::ownSql(*map->getGameDb()->getDb(), played.c_str());
        held.take(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
        EXPECT_TRUE(held.held()) << "the other program holds the save";
        waitsBefore = CppSQLite3DB::lockWaitsBegun();
        pressBack();
        frame();
        return map;
    }

    // What a checkpoint refused by the holder shows: the box over the game
    // menu the press opened, naming the file and the holder, the play
    // waiting in the open transaction, and no wait on the main thread.
    void expectHeldAndTold(KVRegionMapScene* map, pid_t holder)
    {
        const std::string path = CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot);
        sgtest::DrawnControl drawn;
        EXPECT_TRUE(sgtest::findDrawn(heldBoxLabel(), "the box's words", &drawn));
        const std::string told = heldBoxText();
        EXPECT_EQ(told.rfind("The game could not be saved: " + path + " is held by another copy of the game (process " +
                                 std::to_string(holder) + "). Nothing is lost",
                             0),
                  0u)
            << told;
        EXPECT_NE(told.find("Main Menu leaves without it: what was played since the game was last saved is lost."),
                  std::string::npos)
            << "what leaving loses is said: " << told;
        EXPECT_NE(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag), nullptr)
            << "the game goes on as the press asked, standing still under the box";
        EXPECT_TRUE(map->getGameDb()->commitPending());
        EXPECT_FALSE(map->getGameDb()->getDb()->isAutoCommit()) << "the play stays in the open transaction";
        EXPECT_EQ(CppSQLite3DB::lockWaitsBegun(), waitsBefore) << "nothing waited for the lock on the main thread";
    }

    // The navigation panel's button of that frame on the screen, or null.
    static sg::SGNode* panelButton(sg::SGNode* screen, const std::string& frame)
    {
        sg::SGNode* panel = screen != nullptr ? screen->getChildByTag(KVLayer::kTrioMenuTag) : nullptr;
        return findNode(panel, [&frame](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            return item != nullptr && sgtest::showsFrame(item->getNormalImage(), frame);
        });
    }
    // A map action that only redraws the date, queued to see whether the map
    // serves its queue.
    static void queueADateRedraw(KVRegionMapScene* map)
    {
        map->pushMapAction(MapAction::ofType(maptype::kDateRefresh));
    }

    // The play held by the other program, then the window closed: the
    // program goes on, the box saying what a second close gives up.
    KVRegionMapScene* closedWhileHeld(sgtest::LockHeldElsewhere& held)
    {
        KVRegionMapScene* map = playThenCheckpointWhileHeld(held);
        if (map == nullptr) {
            return nullptr;
        }
        expectHeldAndTold(map, held.holder());
        EXPECT_FALSE(closeWindow()) << "the close waits for the play";
        tick(0.5f);
        EXPECT_NE(heldBoxText().find("The window closes once the play is saved; closing it again now leaves without "
                                     "it, and what was played since the game was last saved is lost."),
                  std::string::npos)
            << heldBoxText();
        EXPECT_TRUE(map->getGameDb()->commitPending()) << "nothing lost";
        return map;
    }

    unsigned waitsBefore = 0;
    // A failure past the screens reaches the loop's takers, as in the
    // program.
    sgtest::LoopTakers takers;
};

// Retry, pressed where it is drawn: while the other program still reads the
// save, the box stays; once it has let go, Retry commits the play, the box
// goes and the game plays on from where it stood, the play in the save.
TEST_F(HeldSaveInPlayTest, RetryCommitsThePlayOnceTheOtherProgramLetsGo)
{
    sgtest::LockHeldElsewhere held;
    KVRegionMapScene* map = playThenCheckpointWhileHeld(held);
    ASSERT_NE(map, nullptr);
    const pid_t holder = held.holder();
    expectHeldAndTold(map, holder);
    tick(3.0f);
    EXPECT_NE(heldBoxText(), "") << "the box stays while the file is held";

    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_retry_normal.png"));
    EXPECT_NE(heldBoxText(), "") << "refused again: the box stands again at once";
    EXPECT_TRUE(map->getGameDb()->commitPending());

    held.letGo();
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_retry_normal.png"));
    EXPECT_EQ(heldBoxText(), "") << "committed, the box goes";
    EXPECT_FALSE(map->getGameDb()->commitPending());
    EXPECT_FALSE(map->getGameDb()->getDb()->isAutoCommit()) << "the game goes on inside a transaction";
    EXPECT_EQ(KVRegionMap::runningGame(), map) << "the game plays on where it stood";
    EXPECT_EQ(CppSQLite3DB::lockWaitsBegun(), waitsBefore);
    EXPECT_EQ(savedTurnAndPlayedLines(), std::make_pair(207, 1)) << "the play is in the save";
    EXPECT_NE(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag), nullptr) << "on the game menu";
}

// Nothing pressed: the frame after the other program lets go of the save,
// the commit goes, the box with it.
TEST_F(HeldSaveInPlayTest, TheCommitGoesTheFrameAfterTheOtherProgramLetsGo)
{
    sgtest::LockHeldElsewhere held;
    KVRegionMapScene* map = playThenCheckpointWhileHeld(held);
    ASSERT_NE(map, nullptr);
    expectHeldAndTold(map, held.holder());
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_NE(heldBoxText(), "") << "each frame looks again, without waiting";
    EXPECT_TRUE(map->getGameDb()->commitPending());

    held.letGo();
    frame();
    EXPECT_EQ(heldBoxText(), "");
    EXPECT_FALSE(map->getGameDb()->commitPending());
    EXPECT_EQ(CppSQLite3DB::lockWaitsBegun(), waitsBefore);
    EXPECT_EQ(savedTurnAndPlayedLines(), std::make_pair(207, 1)) << "the play is in the save";
}

// Main Menu, pressed where it is drawn: only then is the play since the last
// commit lost; the main menu says so and the save is its last commit, whole.
TEST_F(HeldSaveInPlayTest, LeavingWithoutTheCommitLosesOnlyThePlaySinceTheLastCommit)
{
    sgtest::LockHeldElsewhere held;
    KVRegionMapScene* map = playThenCheckpointWhileHeld(held);
    ASSERT_NE(map, nullptr);
    expectHeldAndTold(map, held.holder());
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_mainmenu_normal.png"));
    const std::string said = mainMenuSaying();
    EXPECT_NE(said.find("What was played since the game was last saved was not kept: " +
                        CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot) + " was held by another copy of "
                        "the game"),
              std::string::npos)
        << said;
    held.letGo();
    EXPECT_EQ(savedTurnAndPlayedLines(), std::make_pair(200, 0)) << "the save is as its last commit left it";
}

// The game menu open, the play committed, then another program comes to
// read the save and Quit to Menu is pressed: its commit waits, and the
// game is not left (it was, the play dropped with the connection). Once
// the holder has let go, the commit goes and the game menu stands.
TEST_F(HeldSaveInPlayTest, QuitToMenuDoesNotLeaveAGameWhosePlayWaitsToBeSaved)
{
    KVRegionMapScene* map = openCareer();
    ASSERT_NE(map, nullptr);
    pressBack();
    frame();
    auto* menu = dynamic_cast<KVEMenuBox*>(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag));
    ASSERT_NE(menu, nullptr) << "Escape opened the game menu";
    map->getGameData()->setTurn(map->getGameData()->getTurn() + 7);
    sgtest::LockHeldElsewhere held(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
    ASSERT_TRUE(held.held());
    sg::SGNode* quit = findNode(menu->getButtonMenu(), [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        return item != nullptr && sgtest::itemWithIcon("btn_mainmenu_normal.png")(item);
    });
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(pressDrawn(quit, "Quit to Menu"));
    tick(1.0f);
    EXPECT_NE(heldBoxText(), "") << "the quit's commit waits, told";
    EXPECT_EQ(KVRegionMap::runningGame(), map) << "the game was not left";
    EXPECT_TRUE(map->getGameDb()->commitPending());
    held.letGo();
    frame();
    EXPECT_EQ(heldBoxText(), "");
    EXPECT_EQ(KVRegionMap::runningGame(), map);
    EXPECT_EQ(savedTurnAndPlayedLines(), std::make_pair(207, 0)) << "the play is in the save";
}

// With the box up over the game menu, every key and press beside it: none
// reaches what lies beneath. The box and the game menu stand, the map serves
// nothing of its queue, no screen opens; once the other program lets go, the
// play is saved whole. (Escape went to the map, which closed the game menu
// and ran its queue under the box, in the open transaction.)
TEST_F(HeldSaveInPlayTest, NothingBeneathTheBoxActsWhateverIsPressed)
{
    sgtest::LockHeldElsewhere held;
    KVRegionMapScene* map = playThenCheckpointWhileHeld(held);
    ASSERT_NE(map, nullptr);
    expectHeldAndTold(map, held.holder());
    auto* menu = dynamic_cast<KVEMenuBox*>(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag));
    ASSERT_NE(menu, nullptr);
    // A key bound to Ship Status, as the player may bind one.
    map->keyBindings[sg::kSGKeyA + 9] = 6011;
    sg::SGNode* continueButton = findNode(menu->getButtonMenu(), [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        return item != nullptr && sgtest::showsFrame(item->getNormalImage(), "btn_continue_normal.png");
    });
    ASSERT_NE(continueButton, nullptr);
    // The HUD's Consult Officers, which opens the officers' advice over the
    // map, drawn under the game menu and the box.
    sg::SGNode* consultButton = findNode(map->getMapHud(), [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        return item != nullptr && sgtest::showsFrame(item->getNormalImage(), "ui_hud_permabtn_consult_normal.png");
    });
    ASSERT_NE(consultButton, nullptr);
    const unsigned scenes = director->getSceneStackCount();

    struct Press {
        const char* what;
        std::function<void()> press;
    };
    const Press presses[] = {
        {"Escape", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeyEscape)); }},
        {"Return", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeyReturn)); }},
        {"Space", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeySpace)); }},
        {"the key bound to Ship Status", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeyA + 9)); }},
        {"the back key", [this] { pressBack(); }},
        {"the game menu's Continue, drawn under the box", [&] { clickNode(continueButton); }},
        {"the officers' Consult, drawn under the box", [&] { clickNode(consultButton); }},
        {"a right click on the map", [this] { clickAt(sg::SGPoint(300.0f, 300.0f), 1); }},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        queueADateRedraw(map);
        const int queued = map->runner().queue().size();
        press.press();
        tick(1.0f);
        EXPECT_NE(heldBoxText(), "") << "the box stands";
        ASSERT_EQ(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag), menu) << "the game menu stands";
        EXPECT_EQ(map->getMapHud()->getOverlayKind(), KVRegionMapScene::kEscapeMenuOverlay);
        EXPECT_EQ(director->getSceneStackCount(), scenes) << "no screen opened";
        EXPECT_EQ(map->runner().queue().size(), queued) << "the map served nothing under the box";
        EXPECT_FALSE(map->getMapHud()->getBarkBox()->isBoxOpen()) << "no advice opened under the box";
        EXPECT_TRUE(map->getGameDb()->commitPending());
    }
    held.letGo();
    frame();
    EXPECT_EQ(heldBoxText(), "");
    EXPECT_EQ(savedTurnAndPlayedLines(), std::make_pair(207, 1)) << "the play is in the save";
}

// The box comes up over the orbit an arrival opened: the panel's Back and
// Return to Quadrant, pressed where they are drawn, take the player nowhere
// past it, and the map the orbit covers stays still; Ship Status goes over
// it. Once the other program lets go, Back leaves the orbit, and the map
// plays on with the play saved. (Back left for the map, which ran on under
// the box.)
TEST_F(HeldSaveInPlayTest, TheOrbitsPanelTakesThePlayerNowherePastTheBox)
{
    KVRegionMapScene* first = openCareer();
    ASSERT_NE(first, nullptr);
    KVRegionMap::commitRunningGame();
    first->getGameData()->setTurn(first->getGameData()->getTurn() + 7);
    sgtest::LockHeldElsewhere held(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
    ASSERT_TRUE(held.held());
    map = first;
    arriveAtWorld();
    auto* orbit = shown<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    tick(1.0f);
    EXPECT_NE(heldBoxText(), "") << "the arrival's checkpoint waits, told over the orbit";
    ASSERT_EQ(director->getSceneStackCount(), 2u);

    for (const char* frame : {"btn_main_back_normal.png", "btn_main_map_normal.png"}) {
        SCOPED_TRACE(frame);
        sg::SGNode* button = panelButton(orbit, frame);
        ASSERT_NE(button, nullptr);
        clickNode(button);
        tick(1.0f);
        EXPECT_EQ(director->getSceneStackCount(), 2u) << "still on the orbit";
        EXPECT_EQ(dynamic_cast<KVWorldOrbit*>(sgtest::findNode(director->getRunningScene(), [](sg::SGNode* node) {
                      return dynamic_cast<KVWorldOrbit*>(node) != nullptr;
                  })),
                  orbit);
        EXPECT_NE(heldBoxText(), "") << "the box stands";
    }
    EXPECT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(1.0f);
    EXPECT_EQ(director->getSceneStackCount(), 2u) << "Escape leaves the box standing and the orbit with it";

    sg::SGNode* status = panelButton(orbit, "btn_main_status_normal.png");
    ASSERT_NE(status, nullptr);
    clickNode(status);
    auto* statusScreen = shown<KVStatusMain>();
    ASSERT_NE(statusScreen, nullptr) << "Ship Status goes over the orbit and the box";
    tick(0.5f);
    EXPECT_NE(heldBoxText(), "") << "the box stands over it";
    // And back: its Back goes back to the orbit, the box still standing.
    sg::SGNode* back = panelButton(statusScreen, "btn_main_back_normal.png");
    ASSERT_NE(back, nullptr);
    clickNode(back);
    tick(1.0f);
    EXPECT_EQ(shown<KVStatusMain>(), nullptr) << "Ship Status's Back went back";
    EXPECT_EQ(director->getSceneStackCount(), 2u) << "to the orbit";
    EXPECT_NE(heldBoxText(), "") << "the box stands over the orbit again";

    held.letGo();
    frame();
    EXPECT_EQ(heldBoxText(), "");
    EXPECT_EQ(savedTurnAndPlayedLines().first, 207) << "the play is in the save";
}

// The window closed while the box stands: the program does not end, and the
// box says what a second close gives up. Retry, once the other program lets
// go, saves the play and the close goes on. (The close ended the program at
// once and the play was lost, with two lines on standard error.)
TEST_F(HeldSaveInPlayTest, AWindowCloseWaitsForThePlayAndGoesOnOnceItIsSaved)
{
    sgtest::LockHeldElsewhere held;
    KVRegionMapScene* map = closedWhileHeld(held);
    ASSERT_NE(map, nullptr);
    held.letGo();
    bool ended = false;
    sg::SGSetEndObserver([&ended] { return ended = true; });
    const ::testing::AssertionResult pressed = pressIcon(director->getRunningScene(), "btn_retry_normal.png");
    sg::SGSetEndObserver(nullptr);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(ended) << "the play saved, the close went on";
    EXPECT_EQ(savedTurnAndPlayedLines(), std::make_pair(207, 1)) << "the play is in the save";
}

// A second close, after the box said what it gives up, ends the program
// without the play; the save is its last commit, whole.
TEST_F(HeldSaveInPlayTest, ASecondWindowCloseLeavesWithoutThePlayAsTheBoxSaid)
{
    sgtest::LockHeldElsewhere held;
    KVRegionMapScene* map = closedWhileHeld(held);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(closeWindow()) << "a second close ends the program";
    // The program ends, and its game with it.
    held.letGo();
    leaveEverything();
    tick(0.5f);
    EXPECT_EQ(savedTurnAndPlayedLines(), std::make_pair(200, 0)) << "without the play, as the box said";
}

// The captain's look or name changed in his Visual Studio, or the ship
// renamed on Ship Status, while another program reads the save: the
// studio's commit, or the game menu's after the rename, is held and the box
// tells it, and the profile waits for that commit. The box's Main Menu gives
// the play up: the profile and the captains' list keep the captain and the
// ship the save holds (the profile took the new face, name and ship's name
// at once, and the list drew the face the save never kept).
TEST_F(HeldSaveInPlayTest, ACaptainOrShipChangedWhileTheSaveIsHeldReachesNoProfileWhenThePlayIsGivenUp)
{
    const std::string slot = std::to_string(sgtest::ScreenDatabases::kSlot);
    // The face, the captain's name and the ship's, as the profile lists them.
    const auto profileCareer = [this, slot] {
        CppSQLite3Query q = databases().profile->getDb()->execQuery(
            ("SELECT Games.character_id, Games.game_title, CoreData.shipName FROM Games JOIN CoreData ON "
             "CoreData._id = Games._id WHERE Games._id = " + slot + ";")
                .c_str());
        return q.eof() ? std::string("(none)")
                       : std::to_string(q.getIntField(0, -1)) + "|" + q.getStringField(1, "") + "|" +
                             q.getStringField(2, "");
    };
    // The same as the save on disk holds them.
    const auto savedCareer = [] {
        CppSQLite3DB fresh;
        fresh.openReadOnly(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot).c_str());
        fresh.setKey(KVEBaseDb::saveDatabaseKey());
        CppSQLite3Query q = fresh.execQuery(
            "SELECT c.faceId, c.displayName, s.displayName FROM GameCharacter c, GameShip s WHERE c._id = 1 AND "
            "s.active = 1;");
        const std::string held = std::to_string(q.getIntField(0, -1)) + "|" + q.getStringField(1, "") + "|" +
                                 q.getStringField(2, "");
        q.finalize();
        fresh.close();
        return held;
    };
    const auto field = [](const std::string& career, int n) {
        std::string rest = career;
        for (int i = 0; i < n; ++i) {
            rest = rest.substr(rest.find('|') + 1);
        }
        return rest.substr(0, rest.find('|'));
    };
    // The captain's Visual Studio, opened as the player opens it: the Crew
    // Manifest, his card, his sheet's Visual Studio.
    const auto openStudio = [this, field](KVRegionMapScene* map, const std::string& career) -> KVStatusCrewStudio* {
        EXPECT_TRUE(pressIcon(map->getMapHud(), "ui_hexmenu_crewlist_normal.png"));
        tick(0.5f);
        auto* manifest = static_cast<KVStatusCrewList*>(findNode(
            director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVStatusCrewList*>(n) != nullptr; }));
        if (manifest == nullptr || !pressCellCaption(manifest->getGridView(), field(career, 1))) {
            ADD_FAILURE() << "the captain's card on the Crew Manifest";
            return nullptr;
        }
        tick(0.5f);
        auto* sheet = static_cast<KVStatusCrewDetail*>(findNode(
            director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVStatusCrewDetail*>(n) != nullptr; }));
        if (sheet == nullptr || !pressIcon(sheet, "btn_filter_visual_normal.png")) {
            ADD_FAILURE() << "the sheet's Visual Studio";
            return nullptr;
        }
        tick(0.5f);
        return static_cast<KVStatusCrewStudio*>(findNode(
            director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVStatusCrewStudio*>(n) != nullptr; }));
    };
    const struct {
        const char* name;
        // Makes the change with the save held, up to the box of the held
        // commit.
        std::function<void(KVRegionMapScene*, const std::string&, sgtest::LockHeldElsewhere&)> change;
    } changes[] = {
        {"a new look",
         [&](KVRegionMapScene* map, const std::string& career, sgtest::LockHeldElsewhere& held) {
             KVStatusCrewStudio* studio = openStudio(map, career);
             ASSERT_NE(studio, nullptr);
             held.take(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
             ASSERT_TRUE(pressIcon(studio, studio->getCharacter()->getFaceId() < 100 ? "btn_gender_male.png"
                                                                                        : "btn_gender_female.png"));
         }},
        {"the captain's new name",
         [&](KVRegionMapScene* map, const std::string& career, sgtest::LockHeldElsewhere& held) {
             KVStatusCrewStudio* studio = openStudio(map, career);
             ASSERT_NE(studio, nullptr);
             held.take(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
             ASSERT_TRUE(pressIcon(studio, "btn_rename_normal.png"));
             typeText(" Jr");
             ASSERT_TRUE(pressIcon(studio, "btn_rename_normal.png")) << "pressed again, it ends the typing";
         }},
        {"the ship's new name",
         [&](KVRegionMapScene* map, const std::string& career, sgtest::LockHeldElsewhere& held) {
             held.take(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
             ASSERT_TRUE(pressIcon(map->getMapHud(), "btn_main_status_normal.png"));
             tick(0.5f);
             auto* status = static_cast<KVStatusMain*>(findNode(
                 director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVStatusMain*>(n) != nullptr; }));
             ASSERT_NE(status, nullptr) << "Ship Status opened";
             sg::SGNode* rename = status->getPanelLayer()->getChildByTag(KVStatusMain::kRenameMenuTag);
             ASSERT_NE(rename, nullptr);
             ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)),
                                    "the ship's name field"));
             typeText(" II");
             typeKey(KVStatusMain::kEnterKey);
             EXPECT_EQ(map->getShipFigure()->getGameShip()->getDisplayName(), field(career, 2) + " II");
             EXPECT_FALSE(map->getGameDb()->commitPending()) << "a rename commits nothing";
             // Back on the map, and Escape's game menu commits.
             for (int i = 0; i < 6 && director->getRunningScene() != map->getParent(); ++i) {
                 pressBack();
                 tick(0.5f);
             }
             ASSERT_EQ(director->getRunningScene(), map->getParent()) << "back on the map";
             pressBack();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        KVRegionMapScene* map = openCareer();
        ASSERT_NE(map, nullptr);
        KVRegionMap::commitRunningGame();
        // The list agrees with the save before the change.
        const std::string before = savedCareer();
        sgtest::ownSql(*databases().profile->getDb(),
                       ("UPDATE Games SET character_id = " + field(before, 0) + ", game_title = '" + field(before, 1) +
                        "' WHERE _id = " + slot + "; UPDATE CoreData SET shipName = '" + field(before, 2) +
                        "' WHERE _id = " + slot + ";")
                           .c_str());
        ASSERT_EQ(profileCareer(), before);

        sgtest::LockHeldElsewhere held;
        c.change(map, before, held);
        ASSERT_TRUE(held.held()) << "the other program holds the save";
        frame();
        EXPECT_NE(heldBoxText(), "") << "the commit waits, told";
        EXPECT_TRUE(map->getGameDb()->commitPending());
        EXPECT_EQ(profileCareer(), before) << "the profile waits for the commit";

        ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_mainmenu_normal.png"));
        EXPECT_NE(mainMenuSaying().find("What was played since the game was last saved was not kept"),
                  std::string::npos);
        held.letGo();
        EXPECT_EQ(savedCareer(), before) << "the save kept none of the change";
        EXPECT_EQ(profileCareer(), before) << "nor did the profile";
        KVMenuManageGames* captains = KVMenuManageGames::create();
        ASSERT_NE(captains, nullptr);
        captains->retain();
        KVECoreDataModel* listed = captains->selectedGame();
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(std::to_string(listed->getCharacter_id()) + "|" + listed->getGame_title() + "|" +
                      listed->getShipName(),
                  before)
            << "the captains' list draws the captain and the ship the save holds";
        captains->release();
    }
}

}  // namespace heldsave
