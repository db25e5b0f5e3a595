#include <gtest/gtest.h>

#include "CaptainFixtures.h"
#include "app/CCGMainMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVMenuManageGames.h"
#include "services/KVMenuScreens.h"
#include "base/SGArray.h"
#include "actions/SGPointArray.h"
#include "base/SGInteger.h"
#include "models/ship/KVEGameShipModel.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"

using namespace captaintest;

namespace {

class KVMenuManageGamesTest : public CaptainScreenTest {
protected:
    KVMenuManageGames* openScreen()
    {
        auto* screen = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) {
            scene->addChild(screen, 99);
            frame();
        }
        return screen;
    }

    // A restore button's press: the item carrying the slot number.
    static sg::SGMenuItemSprite* slotButton(int n)
    {
        auto* item = sg::SGMenuItemSprite::create(sg::SGNode::create(), sg::SGNode::create(), nullptr, nullptr);
        item->setUserObject(sg::SGInteger::create(n));
        return item;
    }

    // Runs the screens from the launch to the last loading step.
    void runThroughLoading() { tick(0.6f + 2.3f); }
};

TEST_F(KVMenuManageGamesTest, ListsCaptainsNewestFirstWithTheFirstSelected)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getGameCount(), 2);
    EXPECT_EQ(screen->getSelectedIndex(), 0);
    EXPECT_EQ(static_cast<KVECoreDataModel*>(screen->getGames()->objectAtIndex(0))->getGame_title(), "Ada Vey");
    EXPECT_TRUE(screen->getLaunchButton()->isEnabled());
    EXPECT_TRUE(screen->getDeleteButton()->isEnabled());
    EXPECT_STREQ(screen->getTitleLabel()->getString(), "Ada Vey");

    const std::vector<std::string> lines = screen->detailLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Last played at 2026-01-02 10:00:00");
    EXPECT_EQ(lines[2], "Flying \"Wayfarer\"");
    EXPECT_EQ(lines[3], "Game Config (ID 1)");
    EXPECT_EQ(lines[6], "Map Seed: kv-v02-42-2-53091310");

    // The dead captain's row shows the death icon, the living one's not.
    std::vector<sg::SGNode*> deaths = findAllByTag(screen->getTableView(), KVMenuManageGames::kRowDeathTag);
    ASSERT_EQ(deaths.size(), 2u);
    int shown = 0;
    for (sg::SGNode* icon : deaths) {
        shown += icon->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(KVMenuManageGamesTest, WithoutCaptainsNothingIsSelectedAndSpaceDoesNothing)
{
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    EXPECT_FALSE(screen->getLaunchButton()->isEnabled());
    EXPECT_TRUE(screen->detailLines().empty());
    typeKey(32);
    tick(0.6f);
    EXPECT_EQ(destinations.mapScenes, 0);
}

TEST_F(KVMenuManageGamesTest, LaunchPassesTheLoadingStepsIntoTheRegionMap)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->launchCaptain(nullptr);
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE active = 1;"), 1);
    EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), 1);

    tick(0.6f);  // the fade into the loading scene
    auto* loading = dynamic_cast<KVLoadingSceneRegionMap*>(
        runningScene()->getChildren()->objectAtIndex(0));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getGameId(), 1);
    EXPECT_EQ(loading->progressText(), "0%");
    tick(0.15f);
    EXPECT_EQ(loading->progressText(), "10%");
    tick(0.2f);
    EXPECT_EQ(loading->progressText(), "20%");
    tick(1.6f);  // step 10
    EXPECT_EQ(loading->progressText(), "100%");
    EXPECT_EQ(loading->getPointCount(), 11);
    EXPECT_EQ(destinations.mapScenes, 0);
    tick(0.3f);
    EXPECT_EQ(destinations.mapScenes, 1);
    tick(0.1f);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_NE(findByTag(runningScene(), kMapNodeTag), nullptr) << "the region map took the scene";
}

TEST_F(KVMenuManageGamesTest, FirstBranchesLeaveTheCentreUpRightDownLeftDownRight)
{
    auto* loading = KVLoadingSceneRegionMap::create();
    ASSERT_NE(loading, nullptr);
    loading->retain();
    const sg::SGPoint centre = loading->getPoints()->getControlPointAtIndex(0);
    const int signs[3][2] = {{1, 1}, {-1, -1}, {1, -1}};
    for (const auto& sign : signs) {
        loading->addMapBranch();
        const sg::SGPoint p =
            loading->getPoints()->getControlPointAtIndex(static_cast<unsigned int>(loading->getPointCount() - 1));
        const float dx = (p.x - centre.x) * static_cast<float>(sign[0]);
        const float dy = (p.y - centre.y) * static_cast<float>(sign[1]);
        EXPECT_GE(dx, 101.0f);
        EXPECT_LE(dx, 200.0f);
        EXPECT_GE(dy, 101.0f);
        EXPECT_LE(dy, 200.0f);
    }
    loading->release();
}

TEST_F(KVMenuManageGamesTest, DeadCaptainEndsOnItsMemorial)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->tableCellTouched(screen->getTableView(), screen->getTableView()->cellAtIndex(1));
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_EQ(screen->detailLines()[0].rfind("Died at ", 0), 0u);
    screen->launchCaptain(nullptr);
    runThroughLoading();
    tick(0.1f);
    EXPECT_EQ(destinations.mapScenes, 0);
    EXPECT_EQ(destinations.memorials, std::vector<int>({2}));
    EXPECT_NE(findByTag(runningScene(), kMemorialTag), nullptr);
}

TEST_F(KVMenuManageGamesTest, MissingRegionMapShowsAnErrorAndReturnsToTheMainMenu)
{
    makeCareers();
    destinations.mapAvailable = false;
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->launchCaptain(nullptr);
    runThroughLoading();
    tick(0.1f);
    auto* loading = dynamic_cast<KVLoadingSceneRegionMap*>(runningScene()->getChildren()->objectAtIndex(0));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->hasFailed());
    EXPECT_EQ(loading->progressText(), "The game could not be opened.");
    tick(KVLoadingSceneRegionMap::kErrorSeconds + 0.7f);
    EXPECT_NE(dynamic_cast<CCGMainMenu*>(runningScene()->getChildren()->objectAtIndex(0)), nullptr);
}

TEST_F(KVMenuManageGamesTest, RestoresASlotOverTheLiveSaveAndTheProfile)
{
    makeCareers();
    withSave([](CCGGameDb& save) {
        for (int n = 1; n <= 4; ++n) {
            ASSERT_TRUE(save.saveGameCopy(n));
        }
    });
    // Played on after the copies: the captain rose and the ship was renamed.
    withSave([](CCGGameDb& save) {
        save.getDb()->execDML("UPDATE Character SET level = 9 WHERE _id = 2;");
        save.getDb()->execDML("UPDATE GameShip SET displayName = 'Later' WHERE _id = 2;");
    });

    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->toggleSaveSlots(nullptr);
    ASSERT_NE(screen->getSlotList(), nullptr);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_NE(findByTag(screen->getSlotList(), 1000 + n), nullptr) << "slot " << n;
    }
    screen->confirmRestoreSlot(slotButton(2));
    EXPECT_EQ(screen->getChosenSlot(), 2);
    EXPECT_EQ(screen->getModalTag(), KVMenuManageGames::kRestoreTag);
    clickNode(boxButton(screen, 1));
    frame();

    EXPECT_EQ(screen->getChosenSlot(), 0);
    EXPECT_FALSE(screen->getSlotPanelShown());
    EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 7);
    EXPECT_EQ(profileInt("SELECT shipId FROM CoreData WHERE _id = 1;"), 7);
    EXPECT_EQ(profileInt("SELECT turn FROM CoreData WHERE _id = 1;"), 140);
    EXPECT_EQ(screen->detailLines()[2], "Flying \"Wayfarer\"");
    const std::string figure =
        databases().profile->getDb()->execQuery("SELECT game_setup1 FROM Games WHERE _id = 1;").getStringField(0);
    EXPECT_EQ(figure.rfind("104-101-", 0), 0u) << figure;

    const captainfiles::SlotView live = [] {
        CCGGameDb save;
        save.openGameDatabase(1, 0);
        captainfiles::SlotView view;
        view.shipName = save.readGameShipActive()->getDisplayName();
        save.closeDatabase();
        return view;
    }();
    EXPECT_EQ(live.shipName, "Wayfarer");
    EXPECT_FALSE(exists(CCGGameDb::gameDatabasePath(1) + ".replaced"));
    EXPECT_FALSE(exists(CCGGameDb::gameDatabasePath(1) + ".restore"));
    EXPECT_TRUE(exists(captainfiles::slotPath(1, 2))) << "the copy stays";
}

TEST_F(KVMenuManageGamesTest, DamagedSlotsAreKeptListedAndRefusedWithTheLiveSaveIntact)
{
    makeCareers();
    const std::string live = CCGGameDb::gameDatabasePath(1);
    const std::string before = fileBytes(live);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a database", std::string(4096, 'x')},
        {"cut short", before.substr(0, 1000)},
        {"empty file", ""},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        writeBytes(captainfiles::slotPath(1, 3), damaged.bytes);
        EXPECT_EQ(captainfiles::readSlot(1, 3, true).kind, captainfiles::SlotKind::Unreadable);
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        screen->toggleSaveSlots(nullptr);
        EXPECT_TRUE(exists(captainfiles::slotPath(1, 3))) << "never deleted while listed";
        screen->confirmRestoreSlot(slotButton(3));
        screen->modalBoxClosed(KVMenuManageGames::kRestoreTag, 1);
        EXPECT_TRUE(screen->getSlotPanelShown()) << "the list stays open";
        EXPECT_EQ(fileBytes(live), before);
        EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 6);
        screen->removeFromParentAndCleanup(true);
    }
    EXPECT_FALSE(captainfiles::restoreSaveSlot(1, 4, databases().profile.get(), nullptr, KVECoreDataModel::create()))
        << "a missing slot";
}

TEST_F(KVMenuManageGamesTest, DeletingACaptainRemovesItsRowsAndFilesOnly)
{
    makeCareers();
    withSave([](CCGGameDb& save) {
        ASSERT_TRUE(save.saveGameCopy(1));
        ASSERT_TRUE(save.saveGameCopy(3));
    });
    for (int region : {1, 17, 29}) {
        writeBytes(captainfiles::fogPath(1, region), "fog");
    }
    writeBytes(captainfiles::fogPath(2, 1), "fog");

    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->confirmDeleteCaptain(nullptr);
    screen->modalBoxClosed(KVMenuManageGames::kDeleteTag, 2);
    EXPECT_EQ(screen->getGameCount(), 2) << "answered no";
    screen->confirmDeleteCaptain(nullptr);
    clickNode(boxButton(screen, 1));
    frame();

    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE _id = 1;"), 0);
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM CoreData WHERE _id = 1;"), 0);
    EXPECT_FALSE(exists(CCGGameDb::gameDatabasePath(1)));
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FALSE(exists(captainfiles::slotPath(1, n)));
    }
    for (int region : {1, 17, 29}) {
        EXPECT_FALSE(exists(captainfiles::fogPath(1, region)));
    }
    EXPECT_TRUE(exists(captainfiles::fogPath(2, 1)));
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM CoreData WHERE _id = 2;"), 1);
    EXPECT_EQ(screen->getGameCount(), 1);
    EXPECT_EQ(screen->getSelectedIndex(), 0);
    EXPECT_STREQ(screen->getTitleLabel()->getString(), "Bo Lind");

    // The last one leaves for a fresh main menu.
    screen->confirmDeleteCaptain(nullptr);
    screen->modalBoxClosed(KVMenuManageGames::kDeleteTag, 1);
    tick(0.3f);
    EXPECT_NE(dynamic_cast<CCGMainMenu*>(runningScene()->getChildren()->objectAtIndex(0)), nullptr);
}

}  // namespace

namespace {

TEST_F(KVMenuManageGamesTest, ARestoredSaveThatCannotOpenPutsTheReplacedSaveBack)
{
    makeCareers();
    // A copy whose galaxy map is gone: it reads as a save, but the game
    // cannot open it.
    {
        // Opened on the map named outright, so that the record may name another.
        CCGGameDb save;
        save.openGameDatabase(1, 7);
        save.getDb()->execDML("UPDATE MapData SET mapId = 99;");
        ASSERT_TRUE(save.saveGameCopy(2));
        save.getDb()->execDML("UPDATE MapData SET mapId = 7;");
        save.commitTransaction();
        save.closeDatabase();
    }
    const std::string live = CCGGameDb::gameDatabasePath(1);
    const std::string before = fileBytes(live);
    EXPECT_EQ(captainfiles::readSlot(1, 2, true).kind, captainfiles::SlotKind::Saved);

    KVECoreDataModel* row = static_cast<KVECoreDataModel*>(databases().profile->readGamesWithCoreData()->objectAtIndex(0));
    EXPECT_FALSE(captainfiles::restoreSaveSlot(1, 2, databases().profile.get(), nullptr, row));
    EXPECT_EQ(fileBytes(live), before);
    EXPECT_FALSE(exists(live + ".replaced"));
    EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 6);
}

}  // namespace
