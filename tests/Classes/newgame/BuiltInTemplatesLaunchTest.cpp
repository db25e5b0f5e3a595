// Every built-in template launches a game on the shipped data, driven as a
// player would: choose the template, Launch, pick a faction on the profile
// screen, Launch. A launch the profile screen refuses says why.
#include <gtest/gtest.h>

#include "host/KVRegionMap.h"
#include "Classes/newgame/PlayableFaction.h"

#include <filesystem>
#include <string>

#include "services/KVGraphicsConfig.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "director/SGDirector.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "newgame/KVNewGame.h"
#include "newgame/KVNewGameProfile.h"
#include "rules/KVRules.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"
#include "ui/KVLayer.h"

namespace {

namespace fs = std::filesystem;

// Extends the screen harness with what a real launch touches: the databases, the graphics settings
// and the save slot. The scene factory and the appearance counts outlive a single test, so
// TearDown puts them back.
class BuiltInTemplatesLaunchTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip inside the base SetUp only leaves that function, so this return is needed to keep
        // the steps below from running.
        if (IsSkipped()) {
            return;
        }
        databases();
        // Saved ahead of the assertion below: if that fails, TearDown still runs and needs these
        // counts to restore.
        savedCounts = getAppearanceCounts();
        ASSERT_TRUE(GraphicsConfig::loadFile("graphicsConfig.json"));
        // The database is closed before its file is deleted, so no open handle is left on a
        // removed file. fs::remove merely returns false when the file does not exist, so an empty
        // slot is fine too.
        databases().save->closeDatabase();
        fs::remove(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
        // The started game's loading ends on a bare scene in place of the
        // region map, which this program does not make.
        KVRegionMapSceneFactory::setFactory([] { return sg::SGScene::create(); });
    }

    void TearDown() override
    {
        // An empty function takes out the factory set in SetUp, so that later tests do not get its
        // bare scene. The base TearDown runs last, in the reverse order of SetUp.
        KVRegionMapSceneFactory::setFactory({});
        setAppearanceCounts(savedCounts);
        ScreenTest::TearDown();
    }

    int playableFaction() { return newgametest::playableFaction(1); }

    // The profile screen the template screen's Launch put on stage.
    KVNewGameProfile* profileOnStage()
    {
        // Searches only the direct children of the running scene. The result is null when there is
        // no scene, no child list or no profile screen, so callers must check it.
        sg::SGScene* running = director->getRunningScene();
        if (running == nullptr || running->getChildren() == nullptr) {
            return nullptr;
        }
        for (unsigned int i = 0; i < running->getChildren()->count(); ++i) {
            if (auto* profile = dynamic_cast<KVNewGameProfile*>(running->getChildren()->objectAtIndex(i))) {
                return profile;
            }
        }
        return nullptr;
    }

    // Returns void because ASSERT_* leaves with a bare return. A failed assertion ends this helper
    // but not the test that called it.
    void clickProfileLaunch()
    {
        auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(director->getRunningScene(), KVNewGameProfile::kBottomMenuTag));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getChildren()->count(), 2u);
        // Launch is found by position as the second item. The count check above makes a changed
        // menu fail there, before a wrong button can be clicked.
        clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(1)));
        frame();
    }

    KVAppearanceCounts savedCounts;
};

TEST_F(BuiltInTemplatesLaunchTest, EveryBuiltInTemplateStartsAGame)
{
    const int faction = playableFaction();
    // Faction 0 would be refused by the profile screen, as the other test shows, so its absence is
    // reported here and not as a failed launch.
    ASSERT_GT(faction, 0);
    // The order matters: each name is compared with the template at the same index in the list.
    const char* names[] = {"Corsair (Pirate)", "Nomad (Explorer)", "Tracker (Bounty Hunter)", "Traveler (Smuggler)"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(names[index]);
        scene = sg::SGScene::create();
        director->replaceScene(scene);
        frame();
        KVNewGame* templates = KVNewGame::create();
        ASSERT_NE(templates, nullptr);
        scene->addChild(templates);
        frame();
        auto* row = dynamic_cast<KVETemplateModel*>(templates->getTemplates()->objectAtIndex(index));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getName(), names[index]);
        // A row may already be selected when the screen opens, and then it is left alone; only
        // another selection calls for a press.
        if (templates->getSelectedIndex() != index) {
            ASSERT_TRUE(sgtest::pressRow(templates->getTableView(), index, pressWay()));
            frame();
        }
        ASSERT_EQ(templates->getSelectedIndex(), index);
        EXPECT_TRUE(templates->launchTestPasses());
        ASSERT_TRUE(templates->getLaunchButton()->isEnabled());

        ASSERT_TRUE(pressDrawn(templates->getLaunchButton(), "Launch"));
        // Gives the change of scene half a second before the stage is searched for the profile
        // screen.
        tick(0.5f);
        KVNewGameProfile* profile = profileOnStage();
        ASSERT_NE(profile, nullptr) << "Launch opens the captain's profile";
        // The choice is reported straight to the profile screen, without pressing a row in a
        // faction list.
        profile->factionChosen(faction);
        // Counted anew in every round, because each earlier template has already added a game; the
        // check is for exactly one more.
        const int gamesBefore = databases().profile->countGames();
        clickProfileLaunch();
        EXPECT_GT(profile->getStartedGameId(), 0);
        EXPECT_EQ(databases().profile->countGames(), gamesBefore + 1);
        // The template's ship starts with a cargo hold.
        if (profile->getStartedGameId() > 0) {
            // Reads the game back through a database object of its own, so the hold is checked in
            // what was saved and not in what the screen still has in memory.
            CCGGameDb started;
            started.openGameDatabase(profile->getStartedGameId(), 1);
            KVEGameShipModel* ship = gamedb::readGameShipActive(started);
            ASSERT_NE(ship, nullptr);
            KVEShipComponentModel* summary = gamedb::readShipSummary(started, ship->getId());
            ASSERT_NE(summary, nullptr);
            EXPECT_GT(summary->getHoldsCargo(), 0) << "the ship of type " << ship->getShipTypeId() << " has no hold";
            started.closeDatabase();
        }
        // The loading of the started game has ended before the next template
        // is tried on a scene of its own.
        for (int i = 0; i < 30; ++i) {
            // Thirty ticks of 0.1 add up to three seconds for the loading to finish.
            tick(0.1f);
        }
    }
}

TEST_F(BuiltInTemplatesLaunchTest, ARefusedLaunchSaysWhyOnTheProfileScreen)
{
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    captain->setDisplayName("Captain Vark");
    // The profile is built directly from a captain, so the refusals are tested without going
    // through the template screen.
    KVNewGameProfile* profile = KVNewGameProfile::create(captain);
    ASSERT_NE(profile, nullptr);
    scene->addChild(profile);
    frame();
    struct Case {
        int mapId;
        int factionId;
        const char* notice;
    };
    // Each row lacks one thing only: the first has a faction but no map, the second a map but no
    // faction. That ties each notice to its own cause.
    const Case cases[] = {
        {-1, 3, "No map selected. Select map to continue."},
        {1, 0, "No Faction selected. Declare your loyalty to continue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Both values are set every time because one profile screen serves all the rows, and the
        // first row's map -1 would otherwise still block the second.
        profile->setMapId(c.mapId);
        profile->setFactionId(c.factionId);
        clickProfileLaunch();
        // Looked up again after each click, so the text checked belongs to the refusal just made.
        auto* notice = dynamic_cast<sg::SGLabelBMFont*>(profile->getChildByTag(KVLayer::kNoticeTag));
        ASSERT_NE(notice, nullptr);
        EXPECT_STREQ(notice->getString(), c.notice);
        tick(0.3f);
        EXPECT_GT(notice->getOpacity(), 200) << "the notice fades in and stays a while";
        // The id stays at -1 while no game has been started, so this shows that the refused click
        // went no further than the notice.
        EXPECT_EQ(profile->getStartedGameId(), -1);
    }
}

}  // namespace
