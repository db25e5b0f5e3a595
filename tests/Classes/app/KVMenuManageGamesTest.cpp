#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>

#include "CaptainFixtures.h"
#include "app/AppDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVMenuManageGames.h"
#include "app/KVShellScreens.h"
#include "db/CaptainHold.h"
#include "db/gamedb/MapData.h"
#include "db/gamedb/Ships.h"
#include "services/KVMenuScreens.h"
#include "base/SGArray.h"
#include "actions/SGPointArray.h"
#include "base/SGInteger.h"
#include "db/KVEBaseDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "db/mapdb/CCGMapDb.h"
#include "extensions/SGTableViewCell.h"
#include "models/ship/KVEGameShipModel.h"
#include "labels/SGLabelBMFont.h"
#include "labels/SGLabelProtocol.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECrewPortraitLayers.h"
#include "rules/KVMoneyTexts.h"
#include "services/NativeInterface.h"
#include "nodes/SGRGBAProtocol.h"
#include "support/SGDrawOrder.h"
#include "support/SGNodeWorldBox.h"
#include "support/SGTestGLContext.h"
#include "support/SGFileFault.h"
#include "support/SGLockHeldElsewhere.h"
#include "support/SGNotAFile.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGUserPermissions.h"
#include "support/SGFileUtils.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "support/SGReleaseRefusal.h"
#include "support/SGShownText.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGTestImages.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonSkin.h"
#include "sprites/SGSprite.h"
#include "support/SGPressDrawn.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "db/datadb/CCGDataDb.h"
#include "rules/KVRules.h"

using namespace captaintest;

namespace {

// A node's content rectangle in window points.
sg::SGRect windowRect(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
    const sg::SGPoint b = node->convertToWorldSpace(sg::SGPoint(size.width, size.height));
    return sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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

    // Save 1 plays on the shipped galaxy 1, installed.
    void playOnGalaxy1()
    {
        CCGMapDb galaxy;
        galaxy.openDatabase(1, 1);
        galaxy.closeDatabase();
        withSave([](CCGGameDb& save) { gamedb::updateMapId(save, 1, "kv-v02-42-2-53091310"); });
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
    // The screen's title, wrapped at its width of 300, stands on one line.
    sg::SGLabelBMFont* heading = nullptr;
    for (unsigned i = 0; i < screen->getChildrenCount(); ++i) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildren()->objectAtIndex(i));
        if (label != nullptr && std::string(label->getString()).rfind("Load Saved", 0) == 0) {
            heading = label;
        }
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_FLOAT_EQ(heading->getWidth(), 300.0f);
    EXPECT_STREQ(heading->getString(), "Load Saved Captain");

    const std::vector<std::string> lines = screen->detailLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Last played at 2026-01-02 10:00:00");
    // The profile's summary says level 6 at turn 120; the list shows what the
    // save holds (a restore that died before the summary was written).
    EXPECT_EQ(lines[1], std::string("Level 7 at ") + formatGameDate(140));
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

// A captain's name of the longest a rename takes, in the widest letters too,
// ends on its row before the box that holds the level.
TEST_F(KVMenuManageGamesTest, ALongNameEndsBeforeItsRowsLevelBox)
{
    makeCareers();
    // Of everyday letters, and in the widest letters of one word and of two.
    for (const std::string name :
         {"Dawnrunner Vale Quintessam", "WWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWW WWWWWWWWWWWWW"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(name.size(), 26u);
        // The list names the captain as his save does.
        withSave([&](CCGGameDb& save) {
            sgtest::ownSql(*save.getDb(),
                           ("UPDATE GameCharacter SET displayName = '" + name + "' WHERE _id = 1;").c_str());
        });
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVMenuManageGames::kRowNameTag));
        auto* level = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVMenuManageGames::kRowLevelTag));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(std::string(label->getString()), name);
        // The box stands at the row's right end, the level written on it.
        sg::SGNode* box = nullptr;
        for (unsigned i = 0; i < cell->getChildrenCount(); ++i) {
            auto* child = static_cast<sg::SGNode*>(cell->getChildren()->objectAtIndex(i));
            if (dynamic_cast<sg::SGSprite*>(child) != nullptr && child->getAnchorPoint().x == 1.0f &&
                child->boundingBox().containsPoint(level->getPosition())) {
                box = child;
            }
        }
        ASSERT_NE(box, nullptr) << "the level box";
        EXPECT_LT(label->boundingBox().getMaxX(), box->boundingBox().getMinX()) << "the name runs into the level box";
        screen->removeFromParentAndCleanup(true);
    }
}

// The selected captain's name under the figure stands between the faction's
// flag and the profession's icon, clear of both, however long it is.
TEST_F(KVMenuManageGamesTest, TheCaptainsNameStandsClearOfTheFlagAndTheIcon)
{
    makeCareers();
    sgtest::ownSql(*databases().profile->getDb(), "UPDATE Games SET game_setup2 = '104' WHERE _id = 1;");
    const std::string flag = std::string("small_") + factionBannerImage(1);
    const std::string icon = databases().data->readJobConfigIcon(104);
    for (const char* name : {"Ada Vey", "Maximilian Oberwald", "Wilhelmina Wolfsmawmammoth",
                             "Gwendolyn Mammothwingmaker", "WWWWWWWWWWWWWWWWWWWWWWWWWW"}) {
        SCOPED_TRACE(name);
        withSave([&](CCGGameDb& save) {
            sgtest::ownSql(*save.getDb(),
                           (std::string("UPDATE GameCharacter SET displayName = '") + name + "' WHERE _id = 1;").c_str());
        });
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        sg::SGLabelBMFont* title = screen->getTitleLabel();
        ASSERT_NE(title, nullptr);
        EXPECT_STREQ(title->getString(), name);
        sgtest::DrawnControl banner;
        sgtest::DrawnControl profession;
        ASSERT_TRUE(sgtest::findDrawnIcon(screen, flag, &banner));
        ASSERT_TRUE(sgtest::findDrawnIcon(screen, icon, &profession));
        const sg::SGRect ink = sgtest::glyphInk(title);
        EXPECT_GE(ink.getMinX(), sgtest::nodeWorldBox(banner.node).getMaxX() + 2.0f)
            << "the name's first letter on the flag";
        EXPECT_LE(ink.getMaxX(), sgtest::nodeWorldBox(profession.node).getMinX() - 2.0f)
            << "the name's last letter on the icon";
        screen->removeFromParentAndCleanup(true);
    }
}

// The window resized while the main menu shows, to the menu's shape or to
// another: the menu is fitted to it as a whole, and Load Captain, pressed
// where it is drawn, opens the list over the whole window, its title inside
// it, whatever the fit of the menu below.
TEST_F(KVMenuManageGamesTest, AfterAResizeTheCaptainsListOpensOverTheWholeWindow)
{
    makeCareers();
    for (const sg::SGSize resized : {sg::SGSize(1600, 900), sg::SGSize(1400, 900), sg::SGSize(2000, 900)}) {
        SCOPED_TRACE(testing::Message() << resized.width << " x " << resized.height);
        scene->removeAllChildrenWithCleanup(true);
        auto* view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
        view->setFrameSize(1280, 720);
        director->setOpenGLView(view);
        AppDelegate::applyDesignResolution(*view);
        view->setDesignHook(&AppDelegate::applyResizedDesignResolution);
        director->setProjection(sg::kSGDirectorProjection2D);
        CCGMainMenu* mainMenu = CCGMainMenu::create();
        scene->addChild(mainMenu);
        frame();
        view->frameResized(resized.width, resized.height);
        frame();
        ASSERT_TRUE(pressIcon(mainMenu, "btn_loadgame_normal.png"));
        tick(0.5f);
        KVMenuManageGames* list = nullptr;
        sgtest::findNode(mainMenu, [&list](sg::SGNode* n) {
            list = list != nullptr ? list : dynamic_cast<KVMenuManageGames*>(n);
            return list != nullptr;
        });
        ASSERT_NE(list, nullptr) << "the list opened";
        const sg::SGSize window = director->getWinSize();
        const sg::SGRect drawn = sgtest::nodeWorldBox(list);
        EXPECT_NEAR(drawn.getMinX(), 0.0f, 0.5f);
        EXPECT_NEAR(drawn.getMinY(), 0.0f, 0.5f);
        EXPECT_NEAR(drawn.size.width, window.width, 0.5f);
        EXPECT_NEAR(drawn.size.height, window.height, 0.5f);
        sgtest::DrawnControl title;
        EXPECT_TRUE(sgtest::findDrawnCaption(list, "Load Saved Captain", &title));
        EXPECT_LE(title.point.y, window.height);
    }
}

// Opened from the main menu, the captain's record ends with the map seed's
// line and, centred on its foot in the row below, the copy button: its face
// hangs under the line and leaves every letter as it reads without the
// button; pressed where it is drawn, it puts the seed on the clipboard.
TEST_F(KVMenuManageGamesTest, TheSeedsCopyButtonHangsUnderTheSeedLineAndCopiesTheSeed)
{
    makeCareers();
    std::vector<std::string> copied;
    NativeInterface::setClipboardWriter([&](const std::string& text) {
        copied.push_back(text);
        return true;
    });
    CCGMainMenu* mainMenu = CCGMainMenu::create();
    scene->addChild(mainMenu);
    frame();
    ASSERT_TRUE(pressIcon(mainMenu, "btn_loadgame_normal.png"));
    tick(0.5f);
    sg::SGNode* copyMenu = findByTag(mainMenu, 502);
    ASSERT_NE(copyMenu, nullptr) << "the copy button of the selected captain";
    ASSERT_EQ(copyMenu->getChildren()->count(), 1u);
    auto* copy = static_cast<sg::SGNode*>(copyMenu->getChildren()->objectAtIndex(0));
    sg::SGNode* row = copyMenu->getParent();
    EXPECT_POINT_EQ(copyMenu->getPosition(), sg::SGPoint(175, 30));
    EXPECT_SIZE_EQ(row->getContentSize(), sg::SGSize(370, 20));

    // The seed's line stands one spacing above the row: the button's middle
    // on its foot.
    sg::SGLabelBMFont* seed = nullptr;
    for (sg::SGNode* node : findAllByTag(row->getParent(), -1)) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (label != nullptr && std::string(label->getString()) == "Map Seed: kv-v02-42-2-53091310") {
            seed = label;
        }
    }
    ASSERT_NE(seed, nullptr) << "the seed's line in the record";
    const sg::SGRect letters = windowRect(seed);
    const sg::SGRect button = windowRect(copy);
    EXPECT_NEAR(button.getMidY(), letters.getMinY(), 0.5f);
    ASSERT_TRUE(button.intersectsRect(letters)) << "the button's frame reaches over the line";

    // No pixel the letters draw changes when the button is drawn over them.
    const sgtest::WindowSizeView view(director);
    const auto draw = [&] { return view.drawn([this] { redraw(); }); };
    // The letters are what the line draws with no button over it.
    const sgtest::DrawnFrame with = draw();
    copy->setVisible(false);
    const sgtest::DrawnFrame withoutButton = draw();
    seed->setVisible(false);
    const sgtest::DrawnFrame withoutEither = draw();
    seed->setVisible(true);
    copy->setVisible(true);
    ASSERT_FALSE(with.empty());
    const auto differs = [](const sgtest::DrawnFrame& a, const sgtest::DrawnFrame& b, int x, int y) {
        const sgtest::Pixel p = a.at(x, y);
        const sgtest::Pixel q = b.at(x, y);
        return std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24;
    };
    int letterPixels = 0;
    int covered = 0;
    for (int y = static_cast<int>(letters.getMinY()); y < static_cast<int>(std::ceil(letters.getMaxY())); ++y) {
        for (int x = static_cast<int>(letters.getMinX()); x < static_cast<int>(std::ceil(letters.getMaxX())); ++x) {
            if (differs(withoutButton, withoutEither, x, y)) {
                ++letterPixels;
                covered += differs(with, withoutButton, x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(letterPixels, 100) << "the seed's letters are drawn";
    EXPECT_EQ(covered, 0) << "of " << letterPixels << " pixels of the letters, the button's ink covers " << covered;
    EXPECT_GT(sgtest::differingShare(with, withoutButton, button), 0.2f) << "the button is drawn";

    ASSERT_TRUE(pressDrawn(copy, "the seed's copy button"));
    frame();
    EXPECT_EQ(copied, std::vector<std::string>{"kv-v02-42-2-53091310"});
    EXPECT_EQ(playedEffects().back(), 78);
    NativeInterface::setClipboardWriter({});
}

TEST_F(KVMenuManageGamesTest, TheBannerAndTheProfessionIconExplainThemselvesUnderThePointer)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // Bo Lind started as profession 104, which has an icon; the spark that
    // runs around the first row at the opening has gone.
    tick(1.5f);
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Bo Lind", pressWay()));
    frame();
    ASSERT_EQ(screen->getSelectedIndex(), 1);

    const struct {
        std::string frame;
        std::string title;
        std::string body;
    } cases[] = {
        {std::string("small_") + factionBannerImage(1), "Faction Heritage",
         std::string("Captain's Charter granted by ") + factionShortName(1)},
        {databases().data->readJobConfigIcon(104), "Starting Profession",
         "Started career as an Explorer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        sgtest::DrawnControl drawn;
        ASSERT_TRUE(sgtest::findDrawnIcon(screen, c.frame, &drawn));
        restAt(drawn.point);
        tick(0.1f);
        auto* hover = dynamic_cast<KVHover*>(screen->getHoverLayer()->getShownHover());
        ASSERT_NE(hover, nullptr);
        EXPECT_EQ(hover->getTitle(), c.title);
        EXPECT_EQ(hover->getBody(), c.body);
        moveOn();
        tick(0.1f);
    }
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

// Whether a look of a button carries the caption picture of that frame.
bool carriesCaption(sg::SGNode* look, const std::string& frameName)
{
    sg::SGArray* children = look != nullptr ? look->getChildren() : nullptr;
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (sgtest::showsFrame(static_cast<sg::SGNode*>(children->objectAtIndex(i)), frameName)) {
            return true;
        }
    }
    return false;
}

TEST_F(KVMenuManageGamesTest, TheButtonsReadCancelAndLaunchAndASparkRunsOnceAroundTheFirstRow)
{
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const std::vector<sg::SGMenuItem*> bottom = itemsOf(screen->getChildByTag(9972));
    ASSERT_EQ(bottom.size(), 2u);
    auto* cancel = static_cast<sg::SGMenuItemSprite*>(bottom[0]);
    EXPECT_TRUE(carriesCaption(cancel->getNormalImage(), "btn_text_cancelblue_normal.png"));
    EXPECT_TRUE(carriesCaption(cancel->getSelectedImage(), "btn_text_cancelblue_pressed.png"));
    // Without a captain the launch button is disabled and still reads Launch.
    sg::SGMenuItemSprite* launch = screen->getLaunchButton();
    ASSERT_FALSE(launch->isEnabled());
    EXPECT_TRUE(carriesCaption(launch->getDisabledImage(), "btn_text_launch_pressed.png"));

    auto spark = [&]() -> sg::SGNode* {
        for (sg::SGNode* node : findAllByTag(screen, -1)) {
            if (sgtest::showsFrame(node, "hwjump_stars2.png")) {
                return node;
            }
        }
        return nullptr;
    };
    sg::SGNode* star = spark();
    ASSERT_NE(star, nullptr);
    // It starts on the table's top-left corner and has gone 1.4 s later.
    const sg::SGPoint corner = screen->getTableView()->getParent()->convertToWorldSpace(
        sg::SGPoint(28, screen->getTableView()->getPosition().y + screen->getTableView()->getViewSize().height));
    const sg::SGPoint at = star->getParent()->convertToWorldSpace(star->getPosition());
    EXPECT_NEAR(at.x, corner.x, 30.0f);
    EXPECT_NEAR(at.y, corner.y, 30.0f);
    tick(1.5f);
    EXPECT_EQ(spark(), nullptr);
}

// New Captain when the new game screen cannot be made: the list stays,
// says so, and its Cancel still leaves for the main menu.
TEST_F(KVMenuManageGamesTest, ANewCaptainScreenThatCannotBeMadeLeavesTheListUsable)
{
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    tick(0.2f);
    struct NoMakers {
        NoMakers() { setMenuScreenMakers({}); }
        ~NoMakers() { registerShellScreens(); }
    } noMakers;
    ASSERT_TRUE(pressMatching(screen, "New Captain", sgtest::itemWithIcon("btn_newgame_normal.png")));
    tick(0.5f);
    ASSERT_EQ(director->getRunningScene(), scene) << "no empty scene took the list's place";
    ASSERT_TRUE(screen->isRunning());
    auto* notice = dynamic_cast<sg::SGLabelProtocol*>(screen->getChildByTag(KVLayer::kNoticeTag));
    ASSERT_NE(notice, nullptr) << "the player is told";
    EXPECT_STREQ(notice->getString(), "The new game screen is not available.");

    const std::vector<sg::SGMenuItem*> bottom = itemsOf(screen->getChildByTag(9972));
    ASSERT_EQ(bottom.size(), 2u);
    ASSERT_TRUE(pressDrawn(bottom[0], "Cancel"));
    tick(0.5f);
    ASSERT_NE(director->getRunningScene(), scene) << "Cancel still takes its press";
}

// The chosen captain's plate, figure and record lie under the captains list
// and under Cancel and Launch, which are drawn over the plate.
TEST_F(KVMenuManageGamesTest, TheCaptainsDetailLiesUnderTheListAndTheBottomButtons)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(screen, order);
    const auto place = [&order](const std::function<bool(sg::SGNode*)>& match) {
        const auto found = std::find_if(order.begin(), order.end(), match);
        return found == order.end() ? -1 : static_cast<int>(found - order.begin());
    };
    const int plate = place([](sg::SGNode* node) { return sgtest::showsFrame(node, "ui_overlay_announcement.png"); });
    sg::SGNode* list = screen->getTableView()->getParent();
    sg::SGNode* bottom = screen->getChildByTag(9972);
    const int listAt = place([list](sg::SGNode* node) { return node == list; });
    const int bottomAt = place([bottom](sg::SGNode* node) { return node == bottom; });
    ASSERT_GE(plate, 0);
    ASSERT_GE(listAt, 0);
    ASSERT_GE(bottomAt, 0);
    EXPECT_LT(plate, listAt) << "the captain's plate is drawn over the captains list";
    EXPECT_LT(plate, bottomAt) << "the captain's plate is drawn over Cancel and Launch";
    EXPECT_TRUE(sgtest::pressDrawn(itemsOf(bottom).at(0), "Cancel", pressWay()));
}

TEST_F(KVMenuManageGamesTest, LaunchPassesTheLoadingStepsIntoTheRegionMap)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pressMatching(screen, "Launch",
                              sgtest::itemWithIcon("btn_minigameblue2_right_normal.png")));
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
    ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), 1, pressWay()));
    tick(0.1f);
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_EQ(screen->detailLines()[0].rfind("Died at ", 0), 0u);
    ASSERT_TRUE(pressMatching(screen, "Launch",
                              sgtest::itemWithIcon("btn_minigameblue2_right_normal.png")));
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
    ASSERT_TRUE(pressMatching(screen, "Launch",
                              sgtest::itemWithIcon("btn_minigameblue2_right_normal.png")));
    runThroughLoading();
    tick(0.1f);
    tick(0.7f);
    auto* menu = dynamic_cast<CCGMainMenu*>(runningScene()->getChildren()->objectAtIndex(0));
    ASSERT_NE(menu, nullptr);
    // The box names the captain's file and stays until it is closed.
    tick(KVLoadingSceneRegionMap::kErrorSeconds + 2.0f);
    EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kGameNoticeTag);
    std::string said;
    sgtest::findNode(menu->getModalLayer(), [&said](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            said += std::string(label->getString()) + " ";
        }
        return false;
    });
    EXPECT_NE(said.find("The game could not be opened."), std::string::npos) << said;
    EXPECT_NE(said.find(CCGGameDb::gameDatabasePath(1)), std::string::npos) << said;
    // Only its Continue closes it: a click beside the box, or Escape, meant
    // for the screen before it, leaves it open.
    clickAt(sg::SGPoint(12, 12));
    frame();
    EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kGameNoticeTag) << "a click outside the box";
    pressBack();
    frame();
    EXPECT_EQ(menu->getModalTag(), CCGMainMenu::kGameNoticeTag) << "Escape";
    ASSERT_NE(menu->getModalLayer(), nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(menu, 1), "Continue"));
    EXPECT_EQ(menu->getModalTag(), 0) << "Continue closed it";
    EXPECT_EQ(menu->getModalLayer(), nullptr);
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
        sgtest::ownSql(*save.getDb(), "UPDATE Character SET level = 9 WHERE _id = 2;");
        sgtest::ownSql(*save.getDb(), "UPDATE GameShip SET displayName = 'Later' WHERE _id = 2;");
    });

    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pressMatching(screen, "Save Slots",
                              sgtest::itemWithIcon("btn_newgame_saveslots_normal.png")));
    ASSERT_NE(screen->getSlotList(), nullptr);
    tick(1.0f);  // the list takes no click while it builds
    for (int n = 1; n <= 4; ++n) {
        EXPECT_NE(findByTag(screen->getSlotList(), 1000 + n), nullptr) << "slot " << n;
    }
    ASSERT_TRUE(pressMatching(screen, "slot 2's Restore",
                              sgtest::itemWithIcon("btn_newgame_restore_normal.png", 2)));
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
        view.shipName = gamedb::readGameShipActive(save)->getDisplayName();
        save.closeDatabase();
        return view;
    }();
    EXPECT_EQ(live.shipName, "Wayfarer");
    EXPECT_FALSE(exists(CCGGameDb::gameDatabasePath(1) + ".replaced"));
    EXPECT_FALSE(exists(CCGGameDb::gameDatabasePath(1) + ".restore"));
    EXPECT_TRUE(exists(captainfiles::slotPath(1, 2))) << "the copy stays";
}

// What one slot entry of the list shows, read from its nodes.
struct SlotEntryView {
    sg::SGNode* entry = nullptr;
    sg::SGSprite* picture = nullptr;
    std::vector<sg::SGLabelBMFont*> lines;
    sg::SGMenuItem* restore = nullptr;
};

SlotEntryView slotEntry(KVMenuManageGames* screen, int n)
{
    SlotEntryView view;
    std::vector<sg::SGNode*> pending{screen->getSlotList()};
    while (!pending.empty() && view.entry == nullptr) {
        sg::SGNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr) {
            continue;
        }
        if (node->getTag() == KVMenuManageGames::kSlotEntryTagBase + n) {
            view.entry = node;
        }
        for (unsigned int i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            pending.push_back(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
        }
    }
    if (view.entry == nullptr) {
        return view;
    }
    view.picture = dynamic_cast<sg::SGSprite*>(view.entry->getChildByTag(KVMenuManageGames::kSlotPortraitTag));
    for (int tag = KVMenuManageGames::kSlotLineTagBase;; ++tag) {
        auto* line = dynamic_cast<sg::SGLabelBMFont*>(view.entry->getChildByTag(tag));
        if (line == nullptr) {
            break;
        }
        view.lines.push_back(line);
    }
    if (sg::SGNode* menu = view.entry->getChildByTag(KVMenuManageGames::kSlotRestoreMenuTag)) {
        view.restore = dynamic_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(0));
    }
    return view;
}

// Every part of an entry the player sees, the portrait's layers included.
std::vector<sg::SGRGBAProtocol*> fadingParts(const SlotEntryView& view)
{
    std::vector<sg::SGRGBAProtocol*> parts;
    sg::SGArray* children = view.entry->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        // The button's menu is only its holder: the button below it is seen.
        if (dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i)) != nullptr) {
            continue;
        }
        if (auto* part = dynamic_cast<sg::SGRGBAProtocol*>(children->objectAtIndex(i))) {
            parts.push_back(part);
        }
    }
    if (view.picture != nullptr && view.picture->getChildren() != nullptr) {
        for (unsigned int i = 0; i < view.picture->getChildren()->count(); ++i) {
            parts.push_back(dynamic_cast<sg::SGRGBAProtocol*>(view.picture->getChildren()->objectAtIndex(i)));
        }
    }
    parts.push_back(view.restore);
    return parts;
}

TEST_F(KVMenuManageGamesTest, SlotListShowsPortraitsAndEmptySlotsFadingInOneAfterAnother)
{
    makeCareers();
    // Ada Vey's looks in the played save.
    const PortraitImages images(101, 104, 0);
    withSave([](CCGGameDb& save) {
        ASSERT_TRUE(save.saveGameCopy(1));
        ASSERT_TRUE(save.saveGameCopy(4));
    });
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    sg::SGTouchDispatcher* touches = director->getTouchDispatcher();
    ASSERT_TRUE(pressMatching(screen, "Save Slots",
                              sgtest::itemWithIcon("btn_newgame_saveslots_normal.png")));
    ASSERT_NE(screen->getSlotList(), nullptr);
    EXPECT_FALSE(touches->isDispatchEvents()) << "no click while the list builds";

    const struct {
        int n;
        bool filled;
    } slots[] = {{1, true}, {2, false}, {3, false}, {4, true}};
    float lastY = 1e9f;
    sg::SGRect portrait;
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.n);
        const SlotEntryView view = slotEntry(screen, slot.n);
        ASSERT_NE(view.entry, nullptr);
        EXPECT_LT(view.entry->getPosition().y, lastY) << "top to bottom";
        lastY = view.entry->getPosition().y;
        ASSERT_NE(view.picture, nullptr);
        EXPECT_POINT_EQ(view.picture->getPosition(), sg::SGPoint(10, 60));
        ASSERT_NE(view.restore, nullptr);
        for (sg::SGRGBAProtocol* part : fadingParts(view)) {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->getOpacity(), 0) << "every part starts transparent";
        }
        if (slot.filled) {
            EXPECT_FLOAT_EQ(view.picture->getScale(), 0.32f);
            portrait = view.picture->boundingBox();
            for (int layer = 100; layer <= 103; ++layer) {
                EXPECT_NE(view.picture->getChildByTag(layer), nullptr) << "portrait layer " << layer;
            }
            ASSERT_EQ(view.lines.size(), 4u);
            EXPECT_STREQ(view.lines[0]->getString(), "Ada Vey");
            EXPECT_STREQ(view.lines[0]->getFntFile(), "fonts/font_kv2_table4_title.fnt");
            EXPECT_POINT_EQ(view.lines[0]->getPosition(), sg::SGPoint(108, 155));
            EXPECT_STREQ(view.lines[1]->getFntFile(), "fonts/kv2_font_body.fnt");
            EXPECT_STREQ(view.lines[2]->getString(), "Turn 105");
            EXPECT_STREQ(view.lines[3]->getString(), "Flying \"Wayfarer\"");
            EXPECT_POINT_EQ(view.lines[3]->getPosition(), sg::SGPoint(108, 100));
            EXPECT_POINT_EQ(view.lines[3]->getAnchorPoint(), sg::SGPoint(0, 1));
            EXPECT_FLOAT_EQ(view.lines[3]->getWidth(), 240.0f);
            EXPECT_TRUE(view.restore->isEnabled());
        } else {
            EXPECT_EQ(view.picture->getChildByTag(100), nullptr) << "the empty slot's picture, not a portrait";
            EXPECT_POINT_EQ(view.picture->getAnchorPoint(), sg::SGPoint(0, 0));
            // The picture stands where a filled slot's portrait does, about
            // as large, between the slot's edge and its text.
            const sg::SGRect box = view.picture->boundingBox();
            EXPECT_GE(box.size.width, 0.75f * portrait.size.width);
            EXPECT_GE(box.size.height, 0.7f * portrait.size.width);
            ASSERT_FALSE(view.lines.empty());
            EXPECT_LE(box.getMaxX(), view.lines[0]->boundingBox().getMinX()) << "clear of the text";
            EXPECT_LE(box.getMaxY(), view.entry->getContentSize().height) << "inside the slot";
            ASSERT_EQ(view.lines.size(), 1u);
            EXPECT_STREQ(view.lines[0]->getString(), "[ Unused Save Slot ]");
            EXPECT_POINT_EQ(view.lines[0]->getPosition(), sg::SGPoint(122, 106));
            EXPECT_FALSE(view.restore->isEnabled()) << "nothing to restore: the button is drawn off";
        }
    }

    // Slot n begins to fade in after n x 0.15 s and takes 0.3 s.
    tick(0.5f);
    for (sg::SGRGBAProtocol* part : fadingParts(slotEntry(screen, 1))) {
        EXPECT_EQ(part->getOpacity(), 255) << "slot 1 is in after 0.45 s";
    }
    for (sg::SGRGBAProtocol* part : fadingParts(slotEntry(screen, 4))) {
        EXPECT_EQ(part->getOpacity(), 0) << "slot 4 waits 0.6 s";
    }
    EXPECT_FALSE(touches->isDispatchEvents());
    tick(0.25f);
    EXPECT_TRUE(touches->isDispatchEvents()) << "input back after 0.7 s";
    tick(0.3f);
    for (sg::SGRGBAProtocol* part : fadingParts(slotEntry(screen, 4))) {
        EXPECT_EQ(part->getOpacity(), 255);
    }

    // Each slot's heading reads centred over the 310 points of its text.
    std::vector<sg::SGNode*> headings;
    for (sg::SGNode* node : findAllByTag(screen->getSlotList(), 10)) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (label != nullptr && std::string(label->getString()).find("Slot #") != std::string::npos) {
            headings.push_back(label);
        }
    }
    ASSERT_EQ(headings.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        sg::SGNode* heading = headings[static_cast<size_t>(n - 1)];
        const sg::SGRect box = heading->boundingBox();
        const float centre = heading->getParent()->convertToWorldSpace(sg::SGPoint(box.getMidX(), 0)).x;
        EXPECT_NEAR(centre, slotEntry(screen, n).entry->convertToWorldSpace(sg::SGPoint(0, 0)).x + 155.0f, 1.0f)
            << "slot " << n;
    }

    // Sliding the panel back keeps the input off for 0.3 s.
    ASSERT_TRUE(pressMatching(screen, "Save Slots",
                              sgtest::itemWithIcon("btn_newgame_saveslots_normal.png")));
    EXPECT_EQ(screen->getSlotList(), nullptr);
    EXPECT_FALSE(touches->isDispatchEvents());
    tick(0.25f);
    EXPECT_FALSE(touches->isDispatchEvents());
    tick(0.1f);
    EXPECT_TRUE(touches->isDispatchEvents());
}

TEST_F(KVMenuManageGamesTest, PermadeathSlotsFromTurn155OnAreNotListed)
{
    makeCareers(2, 140);
    withSave([](CCGGameDb& save) {
        sgtest::ownSql(*save.getDb(), "UPDATE GameData SET turn = 154;");
        ASSERT_TRUE(save.saveGameCopy(1));
        sgtest::ownSql(*save.getDb(), "UPDATE GameData SET turn = 155;");
        ASSERT_TRUE(save.saveGameCopy(2));
    });
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pressMatching(screen, "Save Slots",
                              sgtest::itemWithIcon("btn_newgame_saveslots_normal.png")));
    const SlotEntryView early = slotEntry(screen, 1);
    ASSERT_NE(early.entry, nullptr);
    ASSERT_EQ(early.lines.size(), 4u);
    EXPECT_STREQ(early.lines[2]->getString(), "Turn 119");
    EXPECT_EQ(slotEntry(screen, 2).entry, nullptr) << "saved at turn 155: no entry at all";
    EXPECT_TRUE(exists(captainfiles::slotPath(1, 2))) << "hidden, not deleted";
    for (int n : {3, 4}) {
        const SlotEntryView empty = slotEntry(screen, n);
        ASSERT_NE(empty.entry, nullptr) << n;
        EXPECT_STREQ(empty.lines[0]->getString(), "[ Unused Save Slot ]");
    }
}

// The restore list's slots stand at the window's right edge: their lines
// stay inside the slot's frame, above its button and inside the window, the
// ship's line wrapping at its own width, a long ship's name of one word, one
// that wraps and a long captain's name among them.
TEST_F(KVMenuManageGamesTest, LongNamesStayInsideTheirSlotAboveItsButton)
{
    makeCareers();
    for (const SlotNames& names : kLongSlotNames) {
        SCOPED_TRACE(std::string(names.captain) + " flying " + names.ship);
        withSave([&](CCGGameDb& save) {
            nameCaptainAndShip(save, names);
            ASSERT_TRUE(save.saveGameCopy(3));
            ASSERT_TRUE(save.saveGameCopy(4));
        });
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
        tick(1.0f);
        const sg::SGSize window = screen->getContentSize();
        for (int n : {3, 4}) {
            SCOPED_TRACE(n);
            const SlotEntryView view = slotEntry(screen, n);
            ASSERT_EQ(view.lines.size(), 4u);
            EXPECT_STREQ(view.lines[0]->getString(), names.captain);
            EXPECT_EQ(std::string(view.lines[3]->getString()), "Flying \"" + std::string(names.ship) + "\"");
            EXPECT_EQ(view.lines[3]->getWidth(), 240.0f) << "the ship's line wraps at its width";
            EXPECT_TRUE(slotLinesStayInside(view.entry, view.restore, sg::SGRect(0, 0, window.width, window.height)));
        }
        screen->removeFromParentAndCleanup(true);
    }
}

// A slot copy that is no save gets no entry in the restore list: one that
// opens with nothing saved in it is removed, so the next list shows the slot
// unused; one that cannot be read is kept on disk, and a restore of it is
// still refused with the live save intact.
TEST_F(KVMenuManageGamesTest, SlotsThatAreNoSaveHaveNoEntryAndOnlyEmptyDatabasesAreRemoved)
{
    makeCareers();
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
    const std::string live = CCGGameDb::gameDatabasePath(1);
    const std::string before = fileBytes(live);
    const std::string slot = captainfiles::slotPath(1, 3);
    const struct {
        const char* name;
        std::function<void()> write;
        bool kept;
    } cases[] = {
        {"not a database", [&] { writeBytes(slot, std::string(4096, 'x')); }, true},
        {"cut short", [&] { writeBytes(slot, before.substr(0, 1000)); }, true},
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
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        damaged.write();
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
        tick(1.0f);
        ASSERT_NE(slotEntry(screen, 1).restore, nullptr) << "a readable slot is still listed";
        EXPECT_EQ(slotEntry(screen, 3).entry, nullptr) << "no entry for a copy that is no save";
        ASSERT_NE(slotEntry(screen, 4).entry, nullptr);
        EXPECT_STREQ(slotEntry(screen, 4).lines.at(0)->getString(), "[ Unused Save Slot ]");
        EXPECT_EQ(exists(slot), damaged.kept);
        if (damaged.kept) {
            EXPECT_FALSE(
                captainfiles::restoreSaveSlot(1, 3, databases().profile.get(), nullptr, KVECoreDataModel::create()));
            EXPECT_EQ(fileBytes(live), before);
            EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 6);
        } else {
            screen->removeFromParentAndCleanup(true);
            screen = openScreen();
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
            tick(1.0f);
            ASSERT_NE(slotEntry(screen, 3).entry, nullptr) << "listed again as an unused slot";
            EXPECT_STREQ(slotEntry(screen, 3).lines.at(0)->getString(), "[ Unused Save Slot ]");
        }
        screen->removeFromParentAndCleanup(true);
    }
    EXPECT_FALSE(captainfiles::restoreSaveSlot(1, 2, databases().profile.get(), nullptr, KVECoreDataModel::create()))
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
    ASSERT_TRUE(pressMatching(screen, "Delete",
                              sgtest::itemWithIcon("btn_delete_game_normal.png")));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 2), "Delete's no", pressWay()));
    frame();
    EXPECT_EQ(screen->getGameCount(), 2) << "answered no";
    ASSERT_TRUE(pressMatching(screen, "Delete",
                              sgtest::itemWithIcon("btn_delete_game_normal.png")));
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
    ASSERT_TRUE(pressMatching(screen, "Delete",
                              sgtest::itemWithIcon("btn_delete_game_normal.png")));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Delete's yes", pressWay()));
    frame();
    tick(0.3f);
    EXPECT_NE(dynamic_cast<CCGMainMenu*>(runningScene()->getChildren()->objectAtIndex(0)), nullptr);
}

// Back leaves for the main menu even while the delete confirmation is open,
// and the captain is kept.
TEST_F(KVMenuManageGamesTest, BackOverTheDeleteBoxLeavesForTheMainMenuAndKeepsTheCaptain)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
    frame();
    ASSERT_EQ(screen->getModalTag(), KVMenuManageGames::kDeleteTag) << "the confirmation is open";
    pressBack();
    tick(0.3f);
    EXPECT_NE(dynamic_cast<CCGMainMenu*>(runningScene()->getChildren()->objectAtIndex(0)), nullptr);
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE _id = 1;"), 1);
}

// The box shown over the screen, its lines joined; empty without one.
std::string boxText(KVLayer* screen)
{
    return sgtest::shownText(screen->getModalLayer());
}

// The profile's disk is full as the captain is launched, then deleted: each
// is a box naming the file and the room to free, and nothing changes; with
// room again the launch goes on.
TEST_F(KVMenuManageGamesTest, AFullDiskAtTheLaunchOrTheDeleteIsABoxAndChangesNothing)
{
    makeCareers();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const std::string profilePath = databases().profile->getDbPath();
    const int activeBefore = profileInt("SELECT COUNT(*) FROM Games WHERE active = 1;");
    auto full = sgtest::FileFault::fullDisk("/core.db");

    ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
    EXPECT_GT(full.refused(), 0) << "the launch's write met the full disk";
    EXPECT_NE(boxText(screen).find("Not opened "), std::string::npos) << boxText(screen);
    EXPECT_NE(boxText(screen).find("The captain could not be launched. The disk holding " + profilePath +
                                   " is full: free at least "),
              std::string::npos)
        << boxText(screen);
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
    tick(0.6f);
    EXPECT_EQ(destinations.mapScenes, 0) << "no game was entered";
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE active = 1;"), activeBefore);

    ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    frame();
    EXPECT_NE(boxText(screen).find("Not deleted "), std::string::npos) << boxText(screen);
    EXPECT_NE(boxText(screen).find("The captain could not be deleted. The disk holding " + profilePath),
              std::string::npos)
        << boxText(screen);
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games;"), 2);
    EXPECT_EQ(screen->getGameCount(), 2);
    EXPECT_TRUE(exists(CCGGameDb::gameDatabasePath(1)));

    full.arm(false);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
    EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), 1);
}

// The profile file made read-only (the folder and the saves writable): the
// run keeps its profile in memory, so the captains' saves found on disk are
// launched as usual, but a delete the file cannot record is refused with a
// box that says why, and nothing is deleted (the save files went while the
// file kept the captain's row: listed again at the next start, its Launch
// made an empty save).
TEST_F(KVMenuManageGamesTest, AReadOnlyProfileLaunchesTheCaptainsOnDiskAndRefusesToDeleteThem)
{
    namespace fs = std::filesystem;
    makeCareers();
    playOnGalaxy1();
    // A second captain's save beside the first, to be deleted.
    std::filesystem::copy_file(CCGGameDb::gameDatabasePath(1), CCGGameDb::gameDatabasePath(5));
    const std::string profilePath = databases().profile->getDbPath();
    const std::string before = readBytes(profilePath);
    databases().profile->closeDatabase();
    fs::permissions(profilePath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    const auto asAUser = sgtest::FileFault::permissionsAsAUser();
    databases().profile->openDatabase();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getGameCount(), 2) << "both saves found on disk";
    const auto rowOf = [screen](int gameId) {
        for (int i = 0; i < screen->getGameCount(); ++i) {
            if (static_cast<KVECoreDataModel*>(screen->getGames()->objectAtIndex(i))->getId() == gameId) {
                return i;
            }
        }
        return -1;
    };

    // Captain 1 deleted, then launched, chosen by its row.
    ASSERT_GE(rowOf(1), 0);
    sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(rowOf(1)));
    ASSERT_NE(cell, nullptr);
    clickNode(cell);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    frame();
    ASSERT_EQ(screen->getModalTag(), KVMenuManageGames::kNotRecordedTag) << boxText(screen);
    EXPECT_NE(boxText(screen).find("Not deleted "), std::string::npos) << boxText(screen);
    EXPECT_NE(boxText(screen).find("The captain could not be deleted. The profile file " + profilePath +
                                   " cannot record it (it takes no writes: Permission denied), and the captain would "
                                   "come back without its save. Nothing was deleted: make the file writable and start "
                                   "the game again to delete the captain. "),
              std::string::npos)
        << boxText(screen);
    tick(5.0f);
    EXPECT_EQ(screen->getModalTag(), KVMenuManageGames::kNotRecordedTag) << "the box stays until it is closed";
    // Back closes the box that tells, not the list with it (both went).
    pressBack();
    tick(0.3f);
    EXPECT_EQ(screen->getModalTag(), 0) << "Back closed the box";
    EXPECT_NE(screen->getParent(), nullptr) << "and the list stays";
    EXPECT_EQ(dynamic_cast<CCGMainMenu*>(runningScene()->getChildren()->objectAtIndex(0)), nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    ASSERT_EQ(screen->getModalTag(), KVMenuManageGames::kNotRecordedTag) << "refused again";
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
    EXPECT_TRUE(exists(CCGGameDb::gameDatabasePath(1))) << "nothing was deleted";
    EXPECT_TRUE(exists(CCGGameDb::gameDatabasePath(5)));
    ASSERT_EQ(screen->getGameCount(), 2);
    cell = screen->getTableView()->cellAtIndex(static_cast<unsigned>(rowOf(1)));
    ASSERT_NE(cell, nullptr);
    clickNode(cell);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
    runThroughLoading();
    tick(0.1f);
    EXPECT_EQ(destinations.mapScenes, 1) << "the captain was launched";
    EXPECT_TRUE(readBytes(profilePath) == before) << "the profile file is not written";
    fs::permissions(profilePath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
}

// core.db made read-only after the game opened it (the connection the run
// holds would still write it): Delete asks the file's rights and refuses as
// for a profile read-only from the start, and nothing goes, neither the
// captain's row nor his save nor his slot copy (the open connection deleted
// the row and the files went with it); with the file writable again the same
// Delete goes through.
TEST_F(KVMenuManageGamesTest, AProfileMadeReadOnlyAfterItWasOpenedRefusesToDeleteACaptain)
{
    namespace fs = std::filesystem;
    makeCareers();
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getGameCount(), 2);
    ASSERT_EQ(static_cast<KVECoreDataModel*>(screen->getGames()->objectAtIndex(0))->getId(), 1);
    const std::string profilePath = databases().profile->getDbPath();
    const std::string save = CCGGameDb::gameDatabasePath(1);
    const std::string slot = captainfiles::slotPath(1, 1);
    ASSERT_TRUE(exists(save));
    ASSERT_TRUE(exists(slot));
    fs::permissions(profilePath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    {
        // The file's rights as the system checks them for an ordinary user.
        const sgtest::UserPermissions asAUser;
        ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
        frame();
        ASSERT_EQ(screen->getModalTag(), KVMenuManageGames::kNotRecordedTag) << boxText(screen);
        EXPECT_NE(boxText(screen).find("Not deleted "), std::string::npos) << boxText(screen);
        EXPECT_NE(boxText(screen).find("The captain could not be deleted: the profile file " + profilePath +
                                       " takes no writes (Permission denied). Nothing was deleted: make the file "
                                       "writable to delete the captain. "),
                  std::string::npos)
            << boxText(screen);
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
        EXPECT_EQ(screen->getModalTag(), 0);
    }
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE _id = 1;"), 1) << "the captain's row stays";
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM CoreData WHERE _id = 1;"), 1);
    EXPECT_TRUE(exists(save)) << "nothing was deleted";
    EXPECT_TRUE(exists(slot));
    EXPECT_EQ(screen->getGameCount(), 2) << "and the list keeps him";

    fs::permissions(profilePath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    frame();
    EXPECT_EQ(screen->getModalTag(), 0) << boxText(screen);
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE _id = 1;"), 0);
    EXPECT_FALSE(exists(save));
    EXPECT_FALSE(exists(slot));
    EXPECT_EQ(screen->getGameCount(), 1);
}

// Something other than a file at a slot copy's name (a folder, a pipe, a
// link to a device or to nothing): the restore list gives the slot an entry
// that names the file and what stands there, with what to do, its Restore
// drawn off, and leaves it as it stands; nothing is made where a link leads
// (a pipe or a folder was listed as an unused slot, a link had no entry).
TEST_F(KVMenuManageGamesTest, SomethingButAFileAtASlotsNameIsListedNamingIt)
{
    namespace fs = std::filesystem;
    makeCareers();
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
    const std::string slot = captainfiles::slotPath(1, 3);
    const std::string nowhere = databases().folder + "nowhere";
    for (const sgtest::NotAFile& k : sgtest::notAFileKinds(nowhere)) {
        SCOPED_TRACE(k.name);
        fs::remove_all(slot);
        k.put(slot);
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
        tick(1.0f);
        ASSERT_NE(slotEntry(screen, 1).restore, nullptr) << "the readable slot is still listed";
        const SlotEntryView entry = slotEntry(screen, 3);
        ASSERT_NE(entry.entry, nullptr) << "the slot has an entry";
        ASSERT_EQ(entry.lines.size(), 2u);
        EXPECT_STREQ(entry.lines[0]->getString(), "[ Unusable Save Slot ]");
        EXPECT_EQ(std::string(entry.lines[1]->getString()),
                  "game_1.db.3 is " + std::string(k.standing) +
                      ", put where the game keeps a file of its own: take it away.");
        ASSERT_NE(entry.restore, nullptr);
        EXPECT_FALSE(entry.restore->isEnabled()) << "nothing to restore";
        const sg::SGSize window = screen->getContentSize();
        EXPECT_TRUE(slotLinesStayInside(entry.entry, entry.restore, sg::SGRect(0, 0, window.width, window.height)));
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(slot))) << "what stands there stays";
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere))) << "nothing made where a link leads";
        screen->removeFromParentAndCleanup(true);
    }
    fs::remove_all(slot);
}

// Something other than a file put at the captain's save's name, or at its
// journal's (a folder, a pipe, a link to a device, to nothing or to a file
// of the player's outside the folder), while his slots are listed, then a
// slot restored: the box refuses it, naming the file and what stands there,
// with what to do; what stands there, the save, the slot and the profile's
// row stay as they were, and nothing is read, made or removed where a link
// leads (the slot was written over the pipe or the link and "restored", a
// copy of the save read through a link was kept to be put back, and at the
// journal's name the restore said the slot it wrote "does not read as a
// save", or took the link away and restored).
TEST_F(KVMenuManageGamesTest, ARestoreOverSomethingButAFileAtTheSavesNamesIsRefusedNamingIt)
{
    namespace fs = std::filesystem;
    makeCareers();
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
    const std::string live = CCGGameDb::gameDatabasePath(1);
    const std::string slot = captainfiles::slotPath(1, 1);
    const std::string slotBytes = fileBytes(slot);
    const sgtest::OutsideTheFolder outside(databases().folder);
    const struct {
        const char* name;
        std::string at;
        // The save itself goes aside for what is put at its name.
        bool saveAside;
        const char* whatToDo;
    } places[] = {
        {"the save's name", live, true, "put in place of the game's own file: put the game's file back"},
        {"the journal's name", live + "-journal", false, "put where the game keeps a file of its own: take it away"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        for (const sgtest::NotAFile& k : sgtest::notAFileKinds(outside)) {
            SCOPED_TRACE(k.name);
            KVMenuManageGames* screen = openScreen();
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
            tick(1.0f);
            if (place.saveAside) {
                fs::rename(live, live + ".aside");
            }
            const std::string saveBytes = fileBytes(place.saveAside ? live + ".aside" : live);
            k.put(place.at);
            const SlotEntryView entry = slotEntry(screen, 1);
            ASSERT_NE(entry.restore, nullptr);
            ASSERT_TRUE(sgtest::pressDrawn(entry.restore, "Restore slot 1"));
            ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
            frame();
            const std::string told = boxText(screen);
            EXPECT_NE(told.find("Not restored "), std::string::npos) << told;
            EXPECT_NE(told.find("The Save Slot could not be restored. The file " + place.at + " is " + k.standing +
                                ", " + place.whatToDo + "."),
                      std::string::npos)
                << told;
            ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
            EXPECT_TRUE(fs::exists(fs::symlink_status(place.at))) << "what stands there stays";
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(place.at)));
            EXPECT_TRUE(outside.untouched());
            EXPECT_FALSE(fs::exists(fs::symlink_status(live + ".replaced"))) << "nothing kept to be put back";
            EXPECT_FALSE(fs::exists(fs::symlink_status(live + ".replaced-journal")));
            if (!place.saveAside) {
                EXPECT_EQ(fileBytes(live), saveBytes) << "the save stays";
            }
            EXPECT_EQ(fileBytes(slot), slotBytes) << "the slot stays";
            EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 6) << "the profile keeps its row";
            screen->removeFromParentAndCleanup(true);
            fs::remove_all(place.at);
            if (place.saveAside) {
                fs::rename(live + ".aside", live);
            }
        }
    }
}

// Another copy of the game on the same folder plays captain 1: this copy's
// launch, delete and restore of it are each a box naming why, and nothing
// changes; once that copy lets the captain go, the launch goes on and holds
// the captain for this copy's play.
TEST_F(KVMenuManageGamesTest, ACaptainAnotherCopyPlaysIsNeitherLaunchedNorDeletedNorRestored)
{
    makeCareers();
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
    const std::string saveBytes = readBytes(CCGGameDb::gameDatabasePath(1));
    const int activeBefore = profileInt("SELECT _id FROM Games WHERE active = 1;");
    captainhold::CaptainHold otherCopy;
    ASSERT_EQ(otherCopy.take(1), captainhold::Take::Taken);
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const std::string why = "is being played by another copy of the game running on the same folder (" +
                            databases().folder + ")";

    ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
    EXPECT_NE(boxText(screen).find("Not opened The captain could not be launched. This captain " + why),
              std::string::npos)
        << boxText(screen);
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
    tick(0.6f);
    EXPECT_EQ(destinations.mapScenes, 0) << "no game was entered";
    EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), activeBefore);

    ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
    EXPECT_NE(boxText(screen).find("Not deleted The captain could not be deleted. This captain " + why),
              std::string::npos)
        << boxText(screen);
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE _id = 1;"), 1);
    EXPECT_EQ(screen->getGameCount(), 2);

    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
    tick(1.0f);  // the list takes no click while it builds
    const SlotEntryView slot = slotEntry(screen, 1);
    ASSERT_NE(slot.restore, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(slot.restore, "Restore slot 1"));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    frame();
    EXPECT_NE(boxText(screen).find("Not restored "), std::string::npos) << boxText(screen);
    EXPECT_NE(boxText(screen).find("The Save Slot could not be restored. This captain " + why), std::string::npos)
        << boxText(screen);
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
    EXPECT_EQ(readBytes(CCGGameDb::gameDatabasePath(1)), saveBytes) << "the save was not touched";

    otherCopy.release();
    ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
    EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), 1);
    EXPECT_EQ(captainhold::captainInPlay(), 1);
    EXPECT_EQ(otherCopy.take(1), captainhold::Take::HeldElsewhere) << "held for this copy's play";
    captainhold::releaseCaptainInPlay();
}

// The captains' lock file cannot be used (a folder, a pipe, a link to a
// device or to nothing at its name): a launch says, before it starts, that
// the captain is not held against other copies, naming the file and what
// stands there; its Continue launches him, and nothing is made where a link
// leads (the lock was made there). Another copy of the game that plays the
// captain meanwhile, his save held in its open transaction, is still known by
// the save's own locks: this copy's launch and delete of him are refused in
// the box of a captain another copy plays, and nothing changes (the launch
// went on to the save's "database is locked").
TEST_F(KVMenuManageGamesTest, ALaunchTheLockFileCannotGuardIsToldAndAnotherCopysPlayStillRefusesIt)
{
    namespace fs = std::filesystem;
    makeCareers();
    const std::string folder = databases().folder;
    const std::string lock = folder + "captains.lock";
    const std::string nowhere = folder + "nowhere";
    for (const sgtest::NotAFile& k : sgtest::notAFileKinds(nowhere)) {
        SCOPED_TRACE(k.name);
        fs::remove_all(lock);
        k.put(lock);
        sgtest::ownSql(*databases().profile->getDb(), "UPDATE Games SET active = (_id = 2);");
        const int activeBefore = profileInt("SELECT _id FROM Games WHERE active = 1;");
        ASSERT_EQ(activeBefore, 2);

        // Another copy plays captain 1: a child process with his save open in
        // a transaction that wrote, as a game in play keeps it, until its end
        // of the pipe is closed (or the case ends).
        struct OtherCopy {
            pid_t pid = -1;
            int finish = -1;
            int end()
            {
                if (finish >= 0) {
                    ::close(finish);
                    finish = -1;
                }
                int status = -1;
                if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
                    pid = -1;
                }
                return status;
            }
            ~OtherCopy() { end(); }
        } otherCopy;
        int ready[2];
        int finish[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(finish), 0);
        std::fflush(nullptr);
        otherCopy.pid = ::fork();
        ASSERT_GE(otherCopy.pid, 0);
        if (otherCopy.pid == 0) {
            ::close(ready[0]);
            ::close(finish[1]);
            ::alarm(120);
            withSave([&](CCGGameDb& save) {
                sgtest::ownSql(*save.getDb(), "UPDATE GameData SET turn = turn + 1;");
                (void)!::write(ready[1], "y", 1);
                char ignored = 0;
                (void)!::read(finish[0], &ignored, 1);
                ::_exit(0);
            });
            ::_exit(1);
        }
        ::close(ready[1]);
        ::close(finish[0]);
        otherCopy.finish = finish[1];
        char playing = 0;
        ASSERT_EQ(::read(ready[0], &playing, 1), 1);
        ::close(ready[0]);

        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        const std::string why = "This captain is being played by another copy of the game running on the same "
                                "folder (" + folder + ")";
        ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
        EXPECT_NE(boxText(screen).find("Not opened The captain could not be launched. " + why), std::string::npos)
            << boxText(screen);
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
        EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), activeBefore) << "nothing changed";
        EXPECT_EQ(captainhold::captainInPlay(), 0);
        ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
        EXPECT_NE(boxText(screen).find("Not deleted The captain could not be deleted. " + why), std::string::npos)
            << boxText(screen);
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
        EXPECT_TRUE(exists(CCGGameDb::gameDatabasePath(1))) << "nothing was deleted";

        // That copy ends: the launch goes on once told that nothing guards it.
        const int status = otherCopy.end();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
        EXPECT_EQ(screen->getModalTag(), KVMenuManageGames::kNotHeldTag);
        EXPECT_NE(boxText(screen).find("Captain not held The captain is launched without being held against other "
                                       "copies of the game. The file " +
                                       lock + " is " + k.standing +
                                       ", put where the game keeps a file of its own: take it away. Until then a "
                                       "captain played here is not held against another copy"),
                  std::string::npos)
            << boxText(screen);
        EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), activeBefore) << "not launched before it";
        EXPECT_EQ(captainhold::captainInPlay(), 1) << "kept for the launch";
        clickAt(sg::SGPoint(12, 12));
        pressBack();
        frame();
        EXPECT_EQ(screen->getModalTag(), KVMenuManageGames::kNotHeldTag) << "a click beside it, or Escape";
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
        EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), 1) << "launched";
        EXPECT_EQ(captainhold::captainInPlay(), 1) << "the captain in play, though not held";
        EXPECT_FALSE(exists(nowhere)) << "nothing made where a link led";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(lock))) << "what stood there stays";
        captainhold::releaseCaptainInPlay();
        // The launch replaced the screen's scene: the next case starts on a
        // scene of its own.
        tick(1.0f);
        scene = sg::SGScene::create();
        director->replaceScene(scene);
        frame();
    }
    fs::remove_all(lock);
}

}  // namespace

namespace {

// The outfit and face of the captain figure the screen draws, read from
// the skin the skeleton was dressed in ("Character Skin" and its numbers).
std::string figureSkin(KVMenuManageGames* screen)
{
    auto* figure = dynamic_cast<spine::SkeletonAnimation*>(screen->getFigure());
    if (figure == nullptr || figure->getSkeleton()->skin() == nullptr) {
        return "no figure";
    }
    return figure->getSkeleton()->skin()->name();
}

// The weapon the figure holds in its hand, by its slot; "none" when every
// slot of a weapon keeps the clear stand-in of the figure's base skin, which
// bears the slot's own name.
std::string figureWeapon(KVMenuManageGames* screen)
{
    auto* figure = dynamic_cast<spine::SkeletonAnimation*>(screen->getFigure());
    if (figure == nullptr) {
        return "no figure";
    }
    std::string held;
    for (const char* slot : {"Weapon - Blade", "Weapon - MG", "Weapon - Pistol", "Weapon - Blade 2"}) {
        spine::Slot* s = figure->findSlot(slot);
        if (s != nullptr && s->attachment() != nullptr && s->attachment()->name() != slot) {
            held += std::string(held.empty() ? "" : ", ") + slot + ": " + s->attachment()->name();
        }
    }
    return held.empty() ? "none" : held;
}

// The figure of a restored captain is his own, from the slot's rows: his
// outfit, face and the weapon he carries there; one on automatic equipment
// stands with what the ship's lockers issue him by his skills, as his sheet
// arms him in play, and with no weapon when they issue none, whatever the
// figure showed before: Load Captain, Save Slots, Restore slot 1, Yes.
TEST_F(KVMenuManageGamesTest, ARestoredCaptainStandsWithTheWeaponHeCarries)
{
    // A weapon locker whose group holds off-hand blades only.
    constexpr int kOffHandLocker = 1805;
    struct Case {
        int weapon;  // the captain's first weapon in the slot, 0 for automatic
        int melee;   // his melee skill
        int locker;  // the component of the ship's one weapon locker, 0 for none
        const char* figure;
        const char* skin;
        const char* held;
    };
    makeCareers();
    for (const Case& c : {Case{0, 0, 0, "104-101-12-3-0-0-weapons/w_12.png-", "Character Skin 104-101-12-0-0",
                               "Weapon - Pistol: weapons/w_12.png"},
                          Case{0, 5, 0, "104-101-10-1-0-0-weapons/w_10.png-", "Character Skin 104-101-10-0-0",
                               "Weapon - Blade: weapons/w_10.png"},
                          Case{0, 0, kOffHandLocker, "104-101-0-0-0-0--", "Character Skin 104-101-0-0-0", "none"},
                          Case{12, 0, 0, "104-101-12-3-0-0-weapons/w_12.png-", "Character Skin 104-101-12-0-0",
                               "Weapon - Pistol: weapons/w_12.png"}}) {
        SCOPED_TRACE(std::string("weapon ") + std::to_string(c.weapon) + ", melee " + std::to_string(c.melee) +
                     ", locker " + std::to_string(c.locker));
        sgtest::ownSql(*databases().profile->getDb(),
                       "UPDATE Games SET game_setup1 = '104-101-1-1-0-0-weapon_blade_sabre-' WHERE _id = 1;");
        withSave([&c](CCGGameDb& save) {
            sgtest::ownSql(*save.getDb(), ("UPDATE Character SET weapon1Id = " + std::to_string(c.weapon) +
                                           ", weapon2Id = 0 WHERE _id = 2;")
                                              .c_str());
            sgtest::ownSql(*save.getDb(), "UPDATE GameCharacter SET skinAccessoryId = 0;");
            sgtest::ownSql(*save.getDb(),
                           ("UPDATE GameCharacter SET skLightFirearms = 0, skHeavyFirearms = 0, skMelee = " +
                            std::to_string(c.melee) + " WHERE _id = 1;")
                               .c_str());
            sgtest::ownSql(*save.getDb(), "DELETE FROM ShipDeckCompartment WHERE gameShipId = 2;");
            if (c.locker != 0) {
                sgtest::ownSql(*save.getDb(),
                               ("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, "
                                "componentDamage, typeLocked) VALUES (2, 1, " +
                                std::to_string(c.locker) + ", 0, 0);")
                                   .c_str());
            }
            ASSERT_TRUE(save.saveGameCopy(1));
        });
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(figureWeapon(screen), "Weapon - Blade: weapon_blade_sabre") << "the figure shown before";

        ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
        tick(1.0f);  // the list takes no click while it builds
        const SlotEntryView slot = slotEntry(screen, 1);
        ASSERT_NE(slot.restore, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(slot.restore, "Restore slot 1"));
        EXPECT_NE(boxText(screen).find("Restore Saved Slot #1 Are you sure you want to overwrite your current saved "
                                       "game with the contents of this Saved Slot? This operation is permanent"),
                  std::string::npos)
            << boxText(screen);
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
        frame();
        EXPECT_EQ(profileInt("SELECT turn FROM CoreData WHERE _id = 1;"), 140) << "restored";
        EXPECT_EQ(
            databases().profile->getDb()->execQuery("SELECT game_setup1 FROM Games WHERE _id = 1;").getStringField(0),
            std::string(c.figure));
        EXPECT_EQ(figureSkin(screen), c.skin);
        EXPECT_EQ(figureWeapon(screen), c.held);
        ASSERT_NE(screen->getFigure(), nullptr);
        EXPECT_TRUE(screen->getFigure()->isVisible());
        screen->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(KVMenuManageGamesTest, ARestoredSaveThatCannotOpenPutsTheReplacedSaveBack)
{
    makeCareers();
    // A copy whose galaxy map is gone: it reads as a save, but the game
    // cannot open it.
    {
        // Opened on the map named outright, so that the record may name another.
        CCGGameDb save;
        save.openGameDatabase(1, 7);
        sgtest::ownSql(*save.getDb(), "UPDATE MapData SET mapId = 99;");
        ASSERT_TRUE(save.saveGameCopy(2));
        sgtest::ownSql(*save.getDb(), "UPDATE MapData SET mapId = 7;");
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

// A slot whose galaxy map's name holds nothing, or something other than a
// file (a folder, a pipe, a link to a device, to nothing or to a file of
// the player's outside the folder), restored: the box names the map's file,
// as missing or as what stands there, the replaced save is put back and
// the profile keeps its row; what stands there stays, and nothing is read
// or made where a link leads (a link to nothing, a folder and a pipe were
// told as a missing map).
TEST_F(KVMenuManageGamesTest, ARestoreWhoseGalaxyMapIsNoFileNamesWhatStandsThere)
{
    namespace fs = std::filesystem;
    makeCareers();
    {
        // Opened on the map named outright, so that the record may name another.
        CCGGameDb save;
        save.openGameDatabase(1, 7);
        sgtest::ownSql(*save.getDb(), "UPDATE MapData SET mapId = 99;");
        ASSERT_TRUE(save.saveGameCopy(2));
        sgtest::ownSql(*save.getDb(), "UPDATE MapData SET mapId = 7;");
        save.commitTransaction();
        save.closeDatabase();
    }
    const std::string live = CCGGameDb::gameDatabasePath(1);
    const std::string before = fileBytes(live);
    const std::string map = CCGMapDb::mapDatabasePath(99);
    const sgtest::OutsideTheFolder outside(databases().folder);
    std::vector<sgtest::NotAFile> kinds = sgtest::notAFileKinds(outside);
    kinds.insert(kinds.begin(), {"nothing", [](const std::string&) {}, ""});
    for (const sgtest::NotAFile& k : kinds) {
        SCOPED_TRACE(k.name);
        k.put(map);
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
        tick(1.0f);
        const SlotEntryView entry = slotEntry(screen, 2);
        ASSERT_NE(entry.restore, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(entry.restore, "Restore slot 2"));
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
        frame();
        const std::string told = boxText(screen);
        const std::string why = std::string(k.standing).empty()
                                    ? "The game met an error (Missing galaxy map database file: " + map + ")."
                                    : "The file " + map + " could not be read or written (unable to open database "
                                      "file: " + map + " is " + k.standing + ", not a file).";
        EXPECT_NE(told.find("Not restored"), std::string::npos) << told;
        EXPECT_NE(told.find("The Save Slot could not be restored. " + why), std::string::npos) << told;
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
        EXPECT_EQ(fileBytes(live), before) << "the replaced save is back";
        EXPECT_FALSE(exists(live + ".replaced"));
        EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 6) << "the profile keeps its row";
        EXPECT_EQ(fs::exists(fs::symlink_status(map)), !std::string(k.standing).empty()) << "what stands there stays";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(map)));
        EXPECT_TRUE(outside.untouched());
        screen->removeFromParentAndCleanup(true);
        fs::remove_all(map);
    }
}

// A restore the profile refuses (its Games row will not change) puts the
// old save back, and the list keeps the row it had: a later reload of the
// table still shows the live save's level, not the slot's.
TEST_F(KVMenuManageGamesTest, ARestoreTheProfileRefusesLeavesTheListedRowAsItWas)
{
    makeCareers();
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
    // Played on after the copy: the captain rose from the slot's level 7.
    withSave([](CCGGameDb& save) { sgtest::ownSql(*save.getDb(), "UPDATE Character SET level = 9 WHERE _id = 2;"); });
    sgtest::ownSql(
        *databases().profile->getDb(),
        "CREATE TRIGGER refuse_title BEFORE UPDATE OF game_title ON Games BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string live = CCGGameDb::gameDatabasePath(1);
    const std::string before = fileBytes(live);
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    auto* row = static_cast<KVECoreDataModel*>(screen->getGames()->objectAtIndex(0));
    ASSERT_EQ(row->getLevel(), 9) << "the list shows what the live save holds";
    const int turnShown = row->getTurn();

    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
    tick(1.0f);  // the list takes no click while it builds
    const SlotEntryView slot = slotEntry(screen, 1);
    ASSERT_NE(slot.restore, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(slot.restore, "Restore slot 1"));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    frame();
    EXPECT_TRUE(screen->getSlotPanelShown()) << "refused: the list stays open";
    EXPECT_EQ(fileBytes(live), before);
    EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 6);
    EXPECT_EQ(row->getLevel(), 9);
    EXPECT_EQ(row->getTurn(), turnShown);

    screen->getTableView()->reloadData();
    frame();
    std::vector<std::string> levels;
    for (sg::SGNode* node : findAllByTag(screen->getTableView(), KVMenuManageGames::kRowLevelTag)) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            levels.push_back(label->getString());
        }
    }
    EXPECT_NE(std::find(levels.begin(), levels.end(), "Lvl 9"), levels.end());
    EXPECT_EQ(std::find(levels.begin(), levels.end(), "Lvl 7"), levels.end());
}

class ProfileStepRefusedTest : public KVMenuManageGamesTest {
protected:
    // The Yes of the step's confirmation pressed, with the end of the step
    // refused, and what the profile and the screen then hold.
    void expectRolledBackAndTold(const char* step, const char* title)
    {
        makeCareers();
        withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
        withSave(
            [](CCGGameDb& save) { sgtest::ownSql(*save.getDb(), "UPDATE Character SET level = 9 WHERE _id = 2;"); });
        const std::string live = CCGGameDb::gameDatabasePath(1);
        const std::string before = fileBytes(live);
        KVMenuManageGames* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        const int level = profileInt("SELECT level FROM CoreData WHERE _id = 1;");
        // The screen's own connection to the profile.
        CppSQLite3DB* profile = screen->getCoreDb()->getDb();
        sgtest::ReleaseRefusal refusal;
        refusal.name = step;
        refusal.watch(profile->handle());
        if (std::string(step) == "restore_slot") {
            ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
            tick(1.0f);  // the list takes no click while it builds
            const SlotEntryView slot = slotEntry(screen, 1);
            ASSERT_NE(slot.restore, nullptr);
            ASSERT_TRUE(sgtest::pressDrawn(slot.restore, "Restore slot 1"));
        } else {
            ASSERT_TRUE(sgtest::pressDrawn(screen->getDeleteButton(), "Delete"));
            frame();
        }
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
        frame();
        sgtest::ReleaseRefusal::unwatch(profile->handle());
        ASSERT_EQ(refusal.refused, 1) << "the step's end was refused";
        EXPECT_TRUE(profile->isAutoCommit()) << "the profile holds no open transaction";
        // Another connection to the profile, waiting for no lock.
        CppSQLite3DB* other = databases().profile->getDb();
        other->setBusyTimeout(0);
        std::string locked;
        try {
            sgtest::ownSql(*other, "BEGIN IMMEDIATE;");
            sgtest::ownSql(*other, "COMMIT;");
        } catch (const CppSQLite3Exception& error) {
            locked = error.what();
        }
        EXPECT_EQ(locked, "") << "another connection to the profile writes";
        EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE _id = 1;"), 1);
        EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), level);
        EXPECT_EQ(fileBytes(live), before) << "the captain's save is as it was";
        EXPECT_TRUE(exists(captainfiles::slotPath(1, 1)));
        EXPECT_EQ(screen->getModalTag(), KVMenuManageGames::kNotRecordedTag);
        const std::string told = boxText(screen);
        EXPECT_NE(told.find(title), std::string::npos) << told;
        EXPECT_NE(told.find("not authorized"), std::string::npos) << "the profile's reason: " << told;
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
        frame();
        EXPECT_EQ(screen->getGameCount(), 2);
    }
};

// The profile refuses the end of a restore's or a delete's step, as a full
// disk refuses the release of a savepoint: the step rolls back to where it
// began, the profile is left in no open transaction (another copy of the
// game can still write it), nothing of the step stays, and a box says so
// with the profile's reason.
TEST_F(ProfileStepRefusedTest, ARestore) { expectRolledBackAndTold("restore_slot", "Not restored"); }

TEST_F(ProfileStepRefusedTest, ADelete) { expectRolledBackAndTold("delete_captain", "Not deleted"); }

// The captain was played on by another copy of the game on the same folder,
// since closed, after this list was read; then the profile refuses the end
// of the restore's step. The listed row is read again as the list reads it
// (the profile's row with what the save holds shown in it: the captain's
// level and name are the save's), not put back to what it showed before the
// restore, and the box gives the profile's reason.
TEST_F(ProfileStepRefusedTest, ARestoreLeavesTheListedRowAsTheProfileAndTheSaveHoldIt)
{
    makeCareers();
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    auto* row = static_cast<KVECoreDataModel*>(screen->getGames()->objectAtIndex(0));
    ASSERT_EQ(row->getId(), 1);
    ASSERT_EQ(row->getGame_title(), "Ada Vey");
    ASSERT_NE(row->getLevel(), 11);
    withSave([](CCGGameDb& save) { sgtest::ownSql(*save.getDb(), "UPDATE Character SET level = 11 WHERE _id = 2;"); });
    sgtest::ownSql(*databases().profile->getDb(), "UPDATE CoreData SET level = 11, factionId = 2 WHERE _id = 1;");
    sgtest::ownSql(*databases().profile->getDb(), "UPDATE Games SET game_title = 'Ada Vey Lind' WHERE _id = 1;");
    const std::string live = CCGGameDb::gameDatabasePath(1);
    const std::string before = fileBytes(live);

    CppSQLite3DB* profile = screen->getCoreDb()->getDb();
    sgtest::ReleaseRefusal refusal;
    refusal.name = "restore_slot";
    refusal.watch(profile->handle());
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
    tick(1.0f);  // the list takes no click while it builds
    const SlotEntryView slot = slotEntry(screen, 1);
    ASSERT_NE(slot.restore, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(slot.restore, "Restore slot 1"));
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    frame();
    sgtest::ReleaseRefusal::unwatch(profile->handle());
    ASSERT_EQ(refusal.refused, 1) << "the step's end was refused";
    EXPECT_EQ(fileBytes(live), before) << "the captain's save is as it was";

    EXPECT_EQ(row->getLevel(), 11) << "the save's level, as the list reads it";
    EXPECT_EQ(row->getFactionId(), 2) << "the profile's faction, read again";
    EXPECT_EQ(row->getGame_title(), "Ada Vey") << "the save's captain, as the list reads him";
    std::vector<std::string> shown;
    for (int tag : {KVMenuManageGames::kRowNameTag, KVMenuManageGames::kRowLevelTag}) {
        for (sg::SGNode* node : findAllByTag(screen->getTableView(), tag)) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
                shown.push_back(label->getString());
            }
        }
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Ada Vey"), shown.end()) << "the row drawn is the one read";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Lvl 11"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Ada Vey Lind"), shown.end())
        << "the profile's copy of the name is no more than a cache of the save's";
    EXPECT_EQ(screen->getModalTag(), KVMenuManageGames::kNotRecordedTag);
    const std::string told = boxText(screen);
    EXPECT_NE(told.find("Not restored"), std::string::npos) << told;
    EXPECT_NE(told.find("not authorized"), std::string::npos) << "the profile's reason: " << told;
}

// The game keeps a transaction open while it plays; dying then leaves a hot
// journal beside the save. A restore must give exactly the slot: the journal
// of the replaced save is never played into the restored one.
TEST_F(KVMenuManageGamesTest, ARestoreBesideAHotJournalGivesExactlyTheSlot)
{
    makeCareers();
    constexpr int kRows = 300;
    const std::string live = CCGGameDb::gameDatabasePath(1);
    withSave([&](CCGGameDb& save) {
        CppSQLite3Buffer sql;
        sgtest::ownSql(*save.getDb(),
                       sql.format("CREATE TABLE Probe (v TEXT, filler BLOB);"
                                  "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %d) "
                                  "INSERT INTO Probe SELECT 'B', randomblob(200) FROM k;",
                                  kRows));
        ASSERT_TRUE(save.saveGameCopy(2));
        sgtest::ownSql(*save.getDb(), "UPDATE Probe SET v = 'A', filler = randomblob(200);");
    });
    // The live save dies in the middle of a transaction that has already
    // spilled pages into the file.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            CppSQLite3DB db;
            db.open(live.c_str());
            db.setKey(KVEBaseDb::saveDatabaseKey());
            sgtest::ownSql(db, "PRAGMA cache_size = 2;");
            sgtest::ownSql(db, "BEGIN;");
            sgtest::ownSql(db, "UPDATE Probe SET v = 'C', filler = randomblob(3000);");
            // Dies here, the connection still open: no destructor rolls back.
            ::_exit(0);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GT(fileBytes(live + "-journal").size(), 512u) << "a hot journal is left";

    KVECoreDataModel* row = static_cast<KVECoreDataModel*>(databases().profile->readGamesWithCoreData()->objectAtIndex(0));
    ASSERT_TRUE(captainfiles::restoreSaveSlot(1, 2, databases().profile.get(), nullptr, row));
    EXPECT_FALSE(exists(live + "-journal"));
    EXPECT_FALSE(exists(live + ".replaced"));
    EXPECT_FALSE(exists(live + ".replaced-journal"));

    CppSQLite3DB db;
    db.open(live.c_str());
    db.setKey(KVEBaseDb::saveDatabaseKey());
    EXPECT_STREQ(db.execQuery("PRAGMA integrity_check;").getStringField(0), "ok");
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM Probe;"), kRows);
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM Probe WHERE v = 'B';"), kRows) << "exactly the slot's rows";
    db.close();
}

// After a damaged profile was kept aside, the player learns which captains
// still have a readable save: only real saves, named by their captain.
TEST_F(KVMenuManageGamesTest, TheDamagedProfileNoticeListsTheReadableSaves)
{
    makeCareers();
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    writeBytes(folder + "game_9.db", std::string(4096, 'x'));  // no save
    writeBytes(folder + "game_x.db", "");                      // not a save's name
    withSave([](CCGGameDb& save) { ASSERT_TRUE(save.saveGameCopy(1)); });  // a slot, not a save

    const std::vector<captainfiles::ReadableSave> saves = captainfiles::readableSaves();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].gameId, 1);
    EXPECT_EQ(saves[0].fileName, "game_1.db");
    EXPECT_EQ(saves[0].captainName, "Ada Vey");
    EXPECT_EQ(saves[0].captainLevel, 7);
    EXPECT_EQ(saves[0].turn, 140);

    const std::string message =
        captainfiles::damagedProfileMessage(folder + "core.db", folder + "core.db.bad", "the file is empty", saves);
    for (const std::string& part : {folder + "core.db ", folder + "core.db.bad", std::string("the file is empty"),
                                    std::string("Ada Vey - level 7, turn 140 (game_1.db)")}) {
        EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
    }
    EXPECT_NE(captainfiles::damagedProfileMessage("p", "k", "r", {}).find("No saved captain"), std::string::npos);
}

// A save that no profile row names (its rows lost with a damaged or missing
// profile) is offered in the list, marked as found on disk, and launching it
// writes its rows again from what the save holds.
TEST_F(KVMenuManageGamesTest, SavesNoProfileRowNamesAreOfferedAndLaunchingOneListsItAgain)
{
    makeCareers();
    playOnGalaxy1();
    sgtest::ownSql(*databases().profile->getDb(),
                   "DELETE FROM Games WHERE _id = 1; DELETE FROM CoreData WHERE _id = 1;");
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getGameCount(), 2) << "the dead captain's row and the save found on disk";
    EXPECT_TRUE(screen->isFoundOnDisk(1));
    EXPECT_FALSE(screen->isFoundOnDisk(2));
    auto* found = static_cast<KVECoreDataModel*>(screen->getGames()->objectAtIndex(1));
    EXPECT_EQ(found->getId(), 1);
    EXPECT_EQ(found->getGame_title(), "Ada Vey");
    EXPECT_EQ(found->getLevel(), 7);
    EXPECT_EQ(found->getTurn(), 140);

    // Chosen and launched as a player would: its row, then the launch button.
    sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    auto* subtitle = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVMenuManageGames::kRowSubtitleTag));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_STREQ(subtitle->getString(), "Found on disk: game_1.db");
    clickNode(cell);
    ASSERT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_EQ(screen->detailLines()[0], "Found on disk, not in the profile (game_1.db)");
    clickNode(screen->getLaunchButton());

    EXPECT_EQ(profileInt("SELECT COUNT(*) FROM Games WHERE _id = 1 AND active = 1;"), 1);
    EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), 7);
    EXPECT_EQ(profileInt("SELECT turn FROM CoreData WHERE _id = 1;"), 140);
    CppSQLite3Query row = databases().profile->getDb()->execQuery(
        "SELECT game_title, shipName FROM Games INNER JOIN CoreData ON Games._id = CoreData._id WHERE Games._id = 1;");
    ASSERT_FALSE(row.eof());
    EXPECT_STREQ(row.getStringField(0), "Ada Vey");
    EXPECT_STREQ(row.getStringField(1), "Wayfarer");
    runThroughLoading();
    tick(0.1f);
    EXPECT_EQ(destinations.mapScenes, 1);
}

// A galaxy map file with 64 random bytes inside, or a link in its place (to
// a whole map outside the folder, to nothing there), is kept aside (a link
// as a link) and made again at the launch, and the player is told; the game
// then goes on, and nothing is written or made where a link leads (the map
// outside was played and written there; a link to nothing made the map where
// it led).
TEST_F(KVMenuManageGamesTest, ADamagedGalaxyMapIsKeptAsideAndMadeAgainAtTheLaunch)
{
    makeCareers();
    playOnGalaxy1();
    const std::string map = CCGMapDb::mapDatabasePath(1);
    const std::string whole = readBytes(map);
    std::string bytes = whole;
    ASSERT_GT(bytes.size(), 64u * 1024);
    for (size_t i = 0; i < 64; ++i) {
        bytes[bytes.size() / 2 + i] = static_cast<char>(0x3b * (i + 1));
    }
    enum class Put { DamagedBytes, LinkToAMapOutside, LinkToNothing };
    const struct {
        const char* name;
        Put put;
    } cases[] = {
        {"64 random bytes inside", Put::DamagedBytes},
        {"a link to a whole map outside the folder", Put::LinkToAMapOutside},
        {"a link to nothing outside the folder", Put::LinkToNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sgtest::OutsideTheFolder outside(std::filesystem::path(map).parent_path().string());
        std::filesystem::remove(map + ".bad");
        std::filesystem::remove(map);
        switch (c.put) {
        case Put::DamagedBytes: writeBytes(map, bytes); break;
        case Put::LinkToAMapOutside:
            writeBytes(outside.path("map_1.db"), whole);
            std::filesystem::create_symlink(outside.path("map_1.db"), map);
            break;
        case Put::LinkToNothing: std::filesystem::create_symlink(outside.nothing(), map); break;
        }
        ASSERT_NE(CCGMapDb::damageOfMapFile(1), "");

        // The captains' screen on a scene of its own: the launch before
        // left the fixture's.
        auto* shown = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
        ASSERT_NE(shown, nullptr);
        sg::SGScene* on = sg::SGScene::create();
        on->addChild(shown, 99);
        director->replaceScene(on);
        frame();
        KVMenuManageGames* screen = shown;
        clickNode(screen->getLaunchButton());
        EXPECT_EQ(screen->getModalTag(), KVMenuManageGames::kMapRemadeTag);
        if (c.put == Put::DamagedBytes) {
            EXPECT_TRUE(readBytes(map + ".bad") == bytes) << "kept byte for byte";
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(map + ".bad")) << "the link kept as it was";
        }
        EXPECT_EQ(CCGMapDb::damageOfMapFile(1), "") << "made again";
        EXPECT_EQ(destinations.mapScenes, 0);
        clickNode(boxButton(screen, 1));  // Continue: the launch goes on
        runThroughLoading();
        tick(0.1f);
        EXPECT_EQ(destinations.mapScenes, 1);
        destinations.mapScenes = 0;
        if (c.put == Put::LinkToAMapOutside) {
            EXPECT_TRUE(readBytes(outside.path("map_1.db")) == whole) << "nothing written where the link leads";
        }
        EXPECT_FALSE(std::filesystem::exists(outside.path("map_1.db-journal")));
        EXPECT_TRUE(outside.untouched());
    }
}

// The career record a restore writes marks a dead captain with status 1 and
// a living one with 0: the captains list, the memorial and the scores read it.
TEST_F(KVMenuManageGamesTest, ARestoredCareerRecordsWhetherTheCaptainLives)
{
    makeCareers();
    const struct {
        const char* name;
        int characterStatus;
        int careerStatus;
    } cases[] = {
        {"dead captain", 5, 1},
        {"living captain", 0, 0},
        {"wounded, not dead", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withSave([&](CCGGameDb& save) {
            CppSQLite3Buffer sql;
            sgtest::ownSql(*save.getDb(),
                           sql.format("UPDATE Character SET status = %d WHERE _id = 2;", c.characterStatus));
            ASSERT_TRUE(save.saveGameCopy(3));
        });
        // The record holds the opposite beforehand, so that a restore that
        // wrote nothing would show.
        sgtest::ownSql(
            *databases().profile->getDb(),
            ("UPDATE CoreData SET status = " + std::to_string(1 - c.careerStatus) + " WHERE _id = 1;").c_str());
        KVECoreDataModel* row =
            static_cast<KVECoreDataModel*>(databases().profile->readGamesWithCoreData()->objectAtIndex(0));
        ASSERT_EQ(row->getId(), 1);
        ASSERT_TRUE(captainfiles::restoreSaveSlot(1, 3, databases().profile.get(), nullptr, row));
        EXPECT_EQ(profileInt("SELECT status FROM CoreData WHERE _id = 1;"), c.careerStatus);
    }
}


// What a launch or a slot restore on the captains list meets, as a player
// presses Launch, or a slot's Restore and Yes.
enum class CaptainStepMeets {
    // The profile refuses the row of a save found on disk.
    ProfileRefusesTheFoundSave,
    // The save found on disk no longer reads as a save.
    FoundSaveNoLongerReads,
    // A folder stands in the slot's place by the time it is restored.
    SlotBecameAFolder,
    // The system refuses the save the slot is written over.
    SaveTakesNoWrite,
};

struct RefusedCaptainStep {
    const char* name;
    CaptainStepMeets meets;
};

class RefusedCaptainStepTest : public KVMenuManageGamesTest,
                               public ::testing::WithParamInterface<RefusedCaptainStep> {};

// The step is refused where it meets the file: told once, in a box that
// names the file and the reason in its own words and stays at a click
// beside it until its Continue; the captain and his save are as they were,
// and nothing is launched.
TEST_P(RefusedCaptainStepTest, IsToldOnceInABoxNamingTheFileAndItsReason)
{
    const CaptainStepMeets meets = GetParam().meets;
    const bool restore = meets == CaptainStepMeets::SlotBecameAFolder || meets == CaptainStepMeets::SaveTakesNoWrite;
    makeCareers();
    const std::string save = CCGGameDb::gameDatabasePath(1);
    if (restore) {
        withSave([](CCGGameDb& played) { ASSERT_TRUE(played.saveGameCopy(1)); });
    } else {
        playOnGalaxy1();
        sgtest::ownSql(*databases().profile->getDb(),
                       "DELETE FROM Games WHERE _id = 1; DELETE FROM CoreData WHERE _id = 1;");
    }
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    CppSQLite3DB* profile = screen->getCoreDb()->getDb();
    sgtest::ReleaseRefusal refusal;
    std::optional<sgtest::FileFault> fault;
    std::string title;
    std::string words;
    if (!restore) {
        ASSERT_TRUE(screen->isFoundOnDisk(1));
        sg::extension::SGTableViewCell* cell = screen->getTableView()->cellAtIndex(1);
        ASSERT_NE(cell, nullptr);
        clickNode(cell);
        ASSERT_EQ(screen->selectedGame()->getId(), 1);
        title = "Not opened";
        if (meets == CaptainStepMeets::ProfileRefusesTheFoundSave) {
            refusal.tableWrite = "Games";
            refusal.watch(profile->handle());
            words = "The captain could not be launched. The profile " + profile->path() +
                    " could not be read or written (not authorized).";
        } else {
            writeBytes(save, "This is no save at all.");
            words = "The captain could not be launched. The save " + save + " does not read as a save.";
        }
    } else {
        ASSERT_TRUE(sgtest::pressIcon(screen, "btn_newgame_saveslots_normal.png"));
        tick(1.0f);  // the list takes no click while it builds
        const std::string slot = captainfiles::slotPath(1, 1);
        title = "Not restored";
        if (meets == CaptainStepMeets::SlotBecameAFolder) {
            std::filesystem::remove(slot);
            std::filesystem::create_directory(slot);
            words = "The Save Slot could not be restored. The slot file " + slot +
                    " is a folder, not a file. The captain's save and the profile are as they were.";
        } else {
            fault.emplace(sgtest::FileFault::failing(sgtest::FileFault::Call::Sync,
                                                     sgtest::FileFault::temporaryOf("/game_1.db"), EIO));
            words = "The Save Slot could not be restored. The save " + save + " could not be written (" +
                    std::strerror(EIO) + "). The captain's save and the profile are as they were.";
        }
    }
    const std::string before = fileBytes(save);
    const int levelListed = profileInt("SELECT level FROM CoreData WHERE _id = 1;");
    if (restore) {
        const SlotEntryView entry = slotEntry(screen, 1);
        ASSERT_NE(entry.restore, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(entry.restore, "Restore slot 1"));
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Yes"));
    } else {
        ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
    }
    frame();
    sgtest::ReleaseRefusal::unwatch(profile->handle());
    fault.reset();
    EXPECT_EQ(screen->getChildByTag(KVLayer::kNoticeTag), nullptr) << "no passing notice";
    const std::string told = boxText(screen);
    EXPECT_NE(told.find(title + " "), std::string::npos) << told;
    EXPECT_NE(told.find(words), std::string::npos) << told;
    clickAt(sg::SGPoint(5.0f, 5.0f));
    frame();
    EXPECT_EQ(boxText(screen), told) << "a click beside the box leaves it";
    ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
    frame();
    EXPECT_EQ(screen->getModalLayer(), nullptr) << "its Continue closed it, and no other box follows";
    EXPECT_EQ(fileBytes(save), before) << "the captain's save is as it was";
    EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), levelListed);
    tick(3.0f);
    EXPECT_EQ(destinations.mapScenes, 0) << "nothing was launched";
}

INSTANTIATE_TEST_SUITE_P(
    LoadCaptain, RefusedCaptainStepTest,
    ::testing::Values(RefusedCaptainStep{"the_profile_refuses_a_save_found_on_disk",
                                         CaptainStepMeets::ProfileRefusesTheFoundSave},
                      RefusedCaptainStep{"a_save_found_on_disk_no_longer_reads",
                                         CaptainStepMeets::FoundSaveNoLongerReads},
                      RefusedCaptainStep{"a_folder_in_the_slots_place", CaptainStepMeets::SlotBecameAFolder},
                      RefusedCaptainStep{"the_save_takes_no_write", CaptainStepMeets::SaveTakesNoWrite}),
    [](const ::testing::TestParamInfo<RefusedCaptainStep>& info) { return std::string(info.param.name); });

}  // namespace

namespace {
// The pauses of the waits for a lock, recorded rather than slept.
int g_pausedMs = 0;
void recordPause(int milliseconds) { g_pausedMs += milliseconds; }
}  // namespace

// Another program holds the profile (a read lock on every lock byte of
// core.db, as a tool reading the whole file takes) from before Load Captain
// opens: the list opens without a wait; each Launch is one action that
// waits once at most, and the box naming the holder is on Load Captain as
// the press ends. The first waits its second and a half (recorded, not
// slept); the next finds the same holder and waits no more (each statement
// of a launch waited again, and each Launch again). Once the holder has let
// go, Launch launches.
TEST_F(KVMenuManageGamesTest, WithTheProfileHeldElsewhereEachLaunchWaitsOnceAtMostAndSaysWhoHoldsIt)
{
    makeCareers();
    const std::string profile = databases().profile->getDbPath();
    const CppSQLite3DB::LockWaitPause before = CppSQLite3DB::replaceLockWaitPause(&recordPause);
    g_pausedMs = 0;
    sgtest::LockHeldElsewhere held(profile, sgtest::LockHeldElsewhere::Bytes::All);
    ASSERT_TRUE(held.held());
    unsigned waits = CppSQLite3DB::lockWaitsBegun();
    KVMenuManageGames* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(CppSQLite3DB::lockWaitsBegun(), waits) << "the list waits for nothing";
    EXPECT_EQ(screen->getGameCount(), 2);
    const struct {
        const char* press;
        unsigned waits;
        int pausedMs;
    } presses[] = {
        {"the first Launch", 1, CppSQLite3DB::kDefaultBusyTimeoutMs},
        {"a Launch again", 0, 0},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.press);
        waits = CppSQLite3DB::lockWaitsBegun();
        g_pausedMs = 0;
        ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
        EXPECT_EQ(CppSQLite3DB::lockWaitsBegun() - waits, press.waits);
        EXPECT_EQ(g_pausedMs, press.pausedMs);
        EXPECT_NE(boxText(screen).find("Not opened The captain could not be launched: database is locked: " + profile +
                                       " is held by another copy of the game (process " +
                                       std::to_string(held.holder()) + "): close it, then try again"),
                  std::string::npos)
            << boxText(screen);
        ASSERT_TRUE(sgtest::pressDrawn(boxButton(screen, 1), "Continue"));
        tick(0.6f);
        EXPECT_EQ(destinations.mapScenes, 0) << "no game was entered";
    }
    held.letGo();
    CppSQLite3DB::replaceLockWaitPause(before);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getLaunchButton(), "Launch"));
    EXPECT_EQ(profileInt("SELECT _id FROM Games WHERE active = 1;"), 1) << "launched once the holder let go";
    captainhold::releaseCaptainInPlay();
}
