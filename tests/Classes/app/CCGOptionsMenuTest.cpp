#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/app/RecordingOptionsHost.h"
#include "AppScreensTest.h"
#include "app/AppDelegate.h"
#include "app/CCGOptionsMenu.h"
#include "db/coredb/KVDamagedProfile.h"
#include "app/KVProgramEntry.h"
#include "platform/SGGLView.h"
#include "support/SGFileFault.h"
#include "support/SGNotAFile.h"
#include "support/SGGlyphInk.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGNameField.h"
#include "support/SGTestGLContext.h"
#include "support/SGUserPermissions.h"
#include "services/KVEOptionsDelegate.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "director/SGUserDefault.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEOptionModel.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"

namespace {

using RecordingHost = apptest::RecordingOptionsHost;

class CCGOptionsMenuTest : public apptest::AppScreenTest {
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Every settings-file key missing.
        std::filesystem::remove(sg::SGUserDefault::getXMLFilePath());
    }

    CCGOptionsMenu* openScreen()
    {
        CCGOptionsMenu* screen = CCGOptionsMenu::create();
        EXPECT_NE(screen, nullptr);
        screen->setDelegate(&host);
        scene->addChild(screen);
        frame();
        return screen;
    }

    // The button of a row: the menu tagged with the key (negated for the
    // decrease button).
    sg::SGMenuItem* button(CCGOptionsMenu* screen, int key, bool decrease = false)
    {
        sg::SGNode* row = screen->rowForKey(key);
        return row != nullptr ? itemsOf(row->getChildByTag(decrease ? -key : key)).at(0) : nullptr;
    }
    std::string label(CCGOptionsMenu* screen, int key)
    {
        auto* text = static_cast<sg::SGLabelBMFont*>(screen->rowForKey(key)->getChildByTag(1000));
        return text->getString();
    }
    int stored(int key)
    {
        return databases().profile->getDb()->execScalar(
            ("SELECT optionValue FROM Option WHERE optionGroup = 0 AND optionKey = " + std::to_string(key) + ";")
                .c_str(),
            -100);
    }

    // The game starts in a window of width x height pixels: the view of
    // the test window takes that frame and the design size and scale the
    // game chooses for it.
    void startInWindow(float width, float height)
    {
        auto* view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
        view->setFrameSize(width, height);
        director->setOpenGLView(view);
        AppDelegate::applyDesignResolution(*view);
        director->setProjection(sg::kSGDirectorProjection2D);
    }
    static bool onFullHdScreen()
    {
        return sg::SGGLView::getScreenWidth() == 1920 && sg::SGGLView::getScreenHeight() == 1080;
    }
    // Whether the window-mode button shows the picture of that frame.
    bool showsModeIcon(CCGOptionsMenu* screen, const char* frameName)
    {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(button(screen, 3));
        auto* normal = item != nullptr ? dynamic_cast<sg::SGSprite*>(item->getNormalImage()) : nullptr;
        sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        return normal != nullptr && frame != nullptr && normal->isFrameDisplayed(frame);
    }
    static int setting(const char* key) { return sg::SGUserDefault::sharedUserDefault()->getIntegerForKey(key, -1); }

    RecordingHost host;
};

TEST_F(CCGOptionsMenuTest, VolumesStayBetweenOneAndTen)
{
    CCGOptionsMenu* screen = openScreen();
    EXPECT_EQ(label(screen, 5), "20% Volume");
    for (int i = 0; i < 10; ++i) {
        clickNode(button(screen, 5));
    }
    EXPECT_EQ(label(screen, 5), "100% Volume");
    EXPECT_EQ(stored(5), 10);
    for (int i = 0; i < 12; ++i) {
        clickNode(button(screen, 5, true));
    }
    EXPECT_EQ(label(screen, 5), "10% Volume");
    EXPECT_EQ(stored(5), 1) << "muting is the toggle's job";
    EXPECT_EQ(host.changes, 22);
    EXPECT_EQ(playedEffects().size(), 22u);
}

// A stored volume outside its ten steps (the profile edited by hand) is held
// to them: shown as a volume the stepper offers, and stepped from there
// (2^31-1 showed "-10% Volume").
TEST_F(CCGOptionsMenuTest, AStoredVolumeOutsideItsStepsIsHeldToThem)
{
    struct Case {
        long long stored;
        const char* shown;
        const char* afterDown;
    };
    const Case cases[] = {{2147483647LL, "100% Volume", "90% Volume"},
                          {11, "100% Volume", "90% Volume"},
                          {-5, "0% Volume", "10% Volume"},
                          {-2147483648LL, "0% Volume", "10% Volume"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        sgtest::ownSql(
            *databases().profile->getDb(),
            ("DELETE FROM Option WHERE optionGroup = 0 AND optionKey IN (4, 5); INSERT INTO Option (optionKey, "
             "optionValue, optionGroup) VALUES (5, " +
             std::to_string(c.stored) + ", 0), (4, " + std::to_string(c.stored) + ", 0);")
                .c_str());
        CCGOptionsMenu* screen = openScreen();
        EXPECT_EQ(label(screen, 5), c.shown);
        EXPECT_EQ(label(screen, 4), c.shown);
        clickNode(button(screen, 5, true));
        EXPECT_EQ(label(screen, 5), c.afterDown);
        screen->removeFromParent();
        frame();
    }
}

TEST_F(CCGOptionsMenuTest, TogglesStoreAtOnce)
{
    KVEOptionModel* skip = KVEOptionModel::createWithValues(0, 21, -1);
    skip->setId(sgtest::ownRows([&] { return databases().profile->insertOption(skip); }));
    CCGOptionsMenu* screen = openScreen();
    EXPECT_EQ(label(screen, 2), "Music On");
    clickNode(button(screen, 2));
    EXPECT_EQ(label(screen, 2), "Music Muted");
    EXPECT_EQ(stored(2), 1);
    EXPECT_EQ(label(screen, 21), "Right Click Navigates") << "-1 is not on";
    clickNode(button(screen, 21));
    EXPECT_EQ(stored(21), 0);
    clickNode(button(screen, 21));
    EXPECT_EQ(stored(21), 1);
    EXPECT_EQ(label(screen, 21), "Right Click Sets Waypoint");
}

// The profile refuses an option as its control is pressed: the folder takes
// no writes (no journal can be made beside core.db) or a write is turned
// away. A box gives the profile's reason, the row shows what the profile
// holds, read again from it, and once the profile takes writes again the
// same press stores the change (the screen's write ended the program with
// "Fatal error: SQLITE_READONLY", after it had changed the option in
// memory).
TEST_F(CCGOptionsMenuTest, AnOptionTheProfileRefusesIsToldAndTheRowShowsWhatTheProfileHolds)
{
    struct Control {
        int key;
        bool decrease;
        const char* before;
        const char* after;
    };
    const Control controls[] = {
        {2, false, "Music On", "Music Muted"},
        {14, false, "Map Speed: Normal", "Map Speed: Double"},
        {5, false, "20% Volume", "30% Volume"},
        {4, true, "50% Volume", "40% Volume"},
    };
    const std::string folder = std::filesystem::canonical(databases().folder).string();
    CppSQLite3DB* profile = databases().profile->getDb();
    using Refusal = sgtest::ArmedRefusal;
    const Refusal refusals[] = {
        sgtest::readOnlyFolderRefusal(folder),
        {"a write turned away",
         [profile]() -> std::function<void()> {
             sgtest::ownSql(*profile,
                            "CREATE TRIGGER refuse_insert BEFORE INSERT ON Option BEGIN SELECT RAISE(ABORT, "
                            "'disk I/O error'); END; CREATE TRIGGER refuse_update BEFORE UPDATE ON Option "
                            "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;");
             return [profile] { sgtest::ownSql(*profile, "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;"); };
         },
         "disk I/O error"},
    };
    for (const Refusal& refusal : refusals) {
        for (const Control& c : controls) {
            SCOPED_TRACE(std::string(refusal.name) + ", row " + std::to_string(c.key));
            sgtest::ownSql(*profile, "DELETE FROM Option;");
            CCGOptionsMenu* screen = openScreen();
            ASSERT_EQ(label(screen, c.key), c.before);
            const int changes = host.changes;
            std::function<void()> lift = refusal.arm();
            ASSERT_TRUE(pressDrawn(button(screen, c.key, c.decrease), "the row's button"));
            lift();
            EXPECT_EQ(stored(c.key), -100) << "the profile holds no row";
            EXPECT_EQ(label(screen, c.key), c.before) << "the row shows what the profile holds";
            ASSERT_EQ(screen->getModalTag(), CCGOptionsMenu::kOptionRefusedTag) << "a box tells the refusal";
            EXPECT_NE(shownBoxText(screen).find("Not recorded"), std::string::npos) << shownBoxText(screen);
            EXPECT_NE(shownBoxText(screen).find(std::string("the profile refused it (") + refusal.reason + ")"),
                      std::string::npos)
                << shownBoxText(screen);
            EXPECT_EQ(host.changes, changes) << "nothing changed for the host";
            tick(0.5f);
            ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                                      sgtest::itemWithIcon("btn_continue_normal.png")));
            EXPECT_EQ(screen->getModalTag(), 0) << "Continue closed the box";

            ASSERT_TRUE(pressDrawn(button(screen, c.key, c.decrease), "the row's button"));
            EXPECT_EQ(label(screen, c.key), c.after);
            EXPECT_NE(stored(c.key), -100) << "stored once the profile takes it";
            EXPECT_EQ(screen->getModalTag(), 0);
            screen->removeFromParent();
            frame();
        }
    }
}

// core.db made read-only under a running program: the screen opens on the
// profile the run keeps in memory, and a box says the file records nothing
// of it and why (the screen said nothing, and changes went to memory
// unannounced).
TEST_F(CCGOptionsMenuTest, AProfileFileThatTakesNoWritesIsToldAsTheScreenOpens)
{
    namespace fs = std::filesystem;
    const std::string core = databases().profile->getDbPath();
    fs::permissions(core, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    {
        const auto asAUser = sgtest::FileFault::permissionsAsAUser();
        CCGOptionsMenu* screen = openScreen();
        ASSERT_EQ(screen->getModalTag(), CCGOptionsMenu::kOptionRefusedTag) << "a box tells it";
        EXPECT_NE(shownBoxText(screen).find("Profile read-only"), std::string::npos) << shownBoxText(screen);
        EXPECT_NE(shownBoxText(screen).find("The profile file " + core + " cannot record the options (it takes no "
                                            "writes: Permission denied). What is changed here holds for this run "
                                            "only."),
                  std::string::npos)
            << shownBoxText(screen);
        tick(0.5f);
        ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        EXPECT_EQ(screen->getModalTag(), 0);
        screen->removeFromParent();
        frame();
    }
    // The profile opened read-only leaves its notice for the main menu, which
    // this case never shows: taken here, it cannot open over a later case's menu.
    ASSERT_TRUE(takeDamagedProfileNotice().has_value());
    fs::permissions(core, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    CCGOptionsMenu* screen = openScreen();
    EXPECT_EQ(screen->getModalTag(), 0) << "a writable profile opens without a box";
}

// The settings file refused as the window mode, the window size and the game
// scale are changed (its folder made read-only for the player): a box says
// "Not recorded" with the file's reason, each row shows what the file holds
// and the host hears of no change; after Save the next start finds the old
// choices (the screen said to restart for the new mode or scale, and the
// restart found the old ones).
TEST_F(CCGOptionsMenuTest, ASettingTheSettingsFileRefusesIsToldAndTheNextStartKeepsTheOld)
{
    const int screenWidth = sg::SGGLView::getScreenWidth();
    const int screenHeight = sg::SGGLView::getScreenHeight();
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->setBoolForKey("option_fullscreen", false));
    ASSERT_TRUE(settings->setIntegerForKey("option_windowsize", 1));
    ASSERT_TRUE(settings->setIntegerForKey("option_uiscale", 100));
    ASSERT_TRUE(settings->setIntegerForKey("option_uiscale_atlaunch", 100));
    const std::string file = sg::SGUserDefault::getXMLFilePath();
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const WindowChoice before = chooseStartWindow({"velmorrans"}, settings, screenWidth, screenHeight);
    ASSERT_FALSE(before.fullscreen);

    CCGOptionsMenu* screen = openScreen();
    const struct {
        const char* name;
        int key;
        bool decrease;
    } controls[] = {
        {"the window mode", 3, false},
        {"the window size's +", 6, false},
        {"the window size's -", 6, true},
        {"the game scale's -", 13, true},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        if (c.key == 6 && CCGOptionsMenu::nextWindowSize(CCGOptionsMenu::openingWindowSize(1, screenWidth, screenHeight),
                                                         !c.decrease, screenWidth, screenHeight) < 0) {
            // A screen too small for the step offers none to refuse.
            continue;
        }
        const std::string shown = label(screen, c.key);
        const int changes = host.changes;
        std::optional<sgtest::ReadOnlyFolder> readOnly;
        readOnly.emplace(folder);
        ASSERT_TRUE(pressDrawn(button(screen, c.key, c.decrease), c.name));
        readOnly.reset();
        ASSERT_EQ(screen->getModalTag(), CCGOptionsMenu::kOptionRefusedTag) << "a box tells the refusal";
        EXPECT_EQ(shownBoxText(screen), "Not recorded The option could not be changed: the settings file " + file +
                                            " refused it (Permission denied). It stays as the file holds it. ");
        EXPECT_EQ(label(screen, c.key), shown) << "the row shows what the file holds";
        EXPECT_TRUE(screen->rowForKey(6)->isVisible()) << "still windowed";
        EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), 1.0f) << "no scale previewed";
        EXPECT_EQ(host.changes, changes) << "nothing changed for the host";
        tick(0.5f);
        ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        EXPECT_EQ(screen->getModalTag(), 0) << "Continue closed the box";
    }
    sg::SGNode* saveMenu = screen->getContentLayer()->getChildByTag(CCGOptionsMenu::kCloseMenuTag);
    ASSERT_NE(saveMenu, nullptr);
    ASSERT_TRUE(pressDrawn(itemsOf(saveMenu).at(0), "the Save button"));
    EXPECT_EQ(host.closes, 1);

    // The next start.
    const WindowChoice next = chooseStartWindow({"velmorrans"}, settings, screenWidth, screenHeight);
    EXPECT_FALSE(next.fullscreen);
    EXPECT_EQ(next.width, before.width);
    EXPECT_EQ(next.height, before.height);
    EXPECT_EQ(AppDelegate::storedUiScale(settings), 100);
}

// Refusals of the settings file, one after another for different reasons, on
// the window mode chosen windowed: something else in the file's place (a
// folder, a pipe, a link to a device or to nothing: it is not read, and not
// followed), then the file gone in a folder that takes no writes (it cannot
// be made again). Each box gives its own reason, never the one before, naming
// what stands there (it said only that the file could not be read, and a
// link to nothing was replaced by a new file that took the change), and the
// row shows the mode the next start takes from what the file holds, nothing:
// fullscreen. Nothing is made where a link leads.
TEST_F(CCGOptionsMenuTest, EachRefusalOfTheSettingsFileIsToldWithItsOwnReason)
{
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->setBoolForKey("option_fullscreen", false));
    const std::string file = sg::SGUserDefault::getXMLFilePath();
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const std::string nowhere = file + ".nowhere";
    CCGOptionsMenu* screen = openScreen();
    ASSERT_EQ(label(screen, 3), "Windowed Mode");
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
        bool readOnlyFolder;
        std::string reason;
    };
    std::vector<Case> cases;
    for (const sgtest::NotAFile& kind : sgtest::notAFileKinds(nowhere)) {
        cases.push_back({std::string(kind.name) + " in the file's place", kind.put, false,
                         std::string("it is ") + kind.standing +
                             ", put where the game keeps a file of its own: take it away"});
    }
    cases.push_back({"the file gone, its folder taking no writes", [](const std::string&) {}, true,
                     "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.make(file);
        std::optional<sgtest::ReadOnlyFolder> readOnly;
        if (c.readOnlyFolder) {
            readOnly.emplace(folder);
        }
        ASSERT_TRUE(pressDrawn(button(screen, 3), "the window mode"));
        readOnly.reset();
        ASSERT_EQ(screen->getModalTag(), CCGOptionsMenu::kOptionRefusedTag) << "a box tells the refusal";
        EXPECT_EQ(shownBoxText(screen), "Not recorded The option could not be changed: the settings file " + file +
                                            " refused it (" + c.reason + "). It stays as the file holds it. ");
        EXPECT_EQ(label(screen, 3), "Fullscreen Mode") << "the row shows what the file holds";
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere))) << "nothing made there";
        tick(0.5f);
        ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                                  sgtest::itemWithIcon("btn_continue_normal.png")));
        EXPECT_EQ(screen->getModalTag(), 0) << "Continue closed the box";
    }
    std::filesystem::remove_all(file);
}

// The settings file's folder read-only as the start, or a resize later in
// the run, works out the scale in force: at the start in a 1280 x 720 window
// the file holds 90 % from a larger window and the at-launch 100 % of an
// earlier start, and refuses the 73 % this window puts in force; after a
// start that stored 73 %, the window made 1440 x 810 puts 78 % in force and
// the file refuses it. The options screen shows and steps from the scale in
// force, draws the panel at the stored scale over that one, and tells the
// refusal once, with the file's reason, as its own rows' refusals are told
// (it showed "90% Game Scaling" with the panel drawn at 90 %, or the panel
// drawn as it was with steps worked out from 73 %, and told nothing).
TEST_F(CCGOptionsMenuTest, AScaleTheStartCouldNotStoreIsShownAsInForceAndToldOnce)
{
    const std::string file = sg::SGUserDefault::getXMLFilePath();
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // However the case ends, a start the file takes ends it, so that the
    // run's record of the refusal is not left to the cases after it.
    struct CleanStart {
        std::function<void()> run;
        ~CleanStart() { run(); }
    } cleanStart{[&] {
        scene->removeAllChildrenWithCleanup(true);
        std::filesystem::remove(file);
        startInWindow(windowSize().width, windowSize().height);
    }};
    const struct {
        const char* name;
        std::function<void()> start;
        int inForce;
        int shown;
        const char* afterDown;
    } cases[] = {
        {"the start",
         [&] {
             sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
             ASSERT_TRUE(settings->setIntegerForKey("option_uiscale", 90));
             ASSERT_TRUE(settings->setIntegerForKey("option_uiscale_atlaunch", 100));
             sgtest::ReadOnlyFolder readOnly(folder);
             startInWindow(1280, 720);
         },
         73, 73, "Game Scaling (60%)"},
        {"a resize",
         [&] {
             startInWindow(1280, 720);
             ASSERT_EQ(setting("option_uiscale_atlaunch"), 73);
             sgtest::ReadOnlyFolder readOnly(folder);
             director->getOpenGLView()->setFrameSize(1440, 810);
             AppDelegate::applyResizedDesignResolution(*director->getOpenGLView());
             director->setProjection(sg::kSGDirectorProjection2D);
         },
         78, 73, "Game Scaling (60%)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildrenWithCleanup(true);
        std::filesystem::remove(file);
        sg::SGUserDefault::purgeSharedUserDefault();
        c.start();
        const int heldAtLaunch = setting("option_uiscale_atlaunch");
        ASSERT_NE(heldAtLaunch, c.inForce) << "the file refused the scale in force";

        CCGOptionsMenu* screen = openScreen();
        EXPECT_EQ(screen->getModalTag(), CCGOptionsMenu::kOptionRefusedTag) << "a box tells the refusal";
        EXPECT_NE(shownBoxText(screen).find("Not recorded"), std::string::npos) << shownBoxText(screen);
        EXPECT_NE(shownBoxText(screen).find("The game scale in force (" + std::to_string(c.inForce) +
                                            "%) could not be recorded: the settings file " + file +
                                            " refused it (Permission denied). The screen shows the scale in force."),
                  std::string::npos)
            << shownBoxText(screen);
        EXPECT_EQ(label(screen, 13), std::to_string(c.shown) + "% Game Scaling");
        const float inForce = static_cast<float>(c.inForce) / 100.0f;
        EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), static_cast<float>(c.shown) / 100.0f / inForce)
            << "the stored scale over the one in force";
        tick(0.5f);
        if (screen->getModalTag() != 0) {
            ASSERT_TRUE(pressMatching(screen->getModalLayer(), "the box's Continue",
                                      sgtest::itemWithIcon("btn_continue_normal.png")));
        }
        ASSERT_TRUE(pressDrawn(button(screen, 13, true), "the game scale's -"));
        EXPECT_EQ(label(screen, 13), c.afterDown) << "a step of ten down from the scale shown";
        EXPECT_EQ(setting("option_uiscale"), 60);
        EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), 0.60f / inForce);
        screen->removeFromParent();
        frame();

        screen = openScreen();
        EXPECT_EQ(screen->getModalTag(), 0) << "told once";
        EXPECT_EQ(label(screen, 13), "60% Game Scaling") << "the file holds the scale chosen";
        EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), 0.60f / inForce) << "over the scale in force";
        EXPECT_EQ(setting("option_uiscale_atlaunch"), heldAtLaunch);
    }
}

TEST_F(CCGOptionsMenuTest, WindowModeAndSizeLiveInTheSettingsFile)
{
    CCGOptionsMenu* screen = openScreen();
    sg::SGNode* sizeRow = screen->rowForKey(6);
    EXPECT_EQ(sizeRow->getTag(), CCGOptionsMenu::kWindowSizeRowTag);
    EXPECT_FALSE(sizeRow->isVisible()) << "full screen when nothing is stored";
    EXPECT_EQ(label(screen, 3), "Fullscreen Mode");
    if (onFullHdScreen()) {
        EXPECT_EQ(label(screen, 6), "1910x972") << "a missing size reads row 6, as the program gives it here";
    }

    clickNode(button(screen, 3));
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    EXPECT_FALSE(settings->getBoolForKey("option_fullscreen", true));
    EXPECT_EQ(label(screen, 3), "Windowed Mode");
    EXPECT_TRUE(sizeRow->isVisible());
}

TEST(WindowSizeStepper, OffersTheSizesThatFitInOrder)
{
    // Rows: 0 1920x1080, 1 1600x900, 2 1440x900, 3 1280x720, 4 1600x1200,
    // 5 1920x1200, 6 3840x2160, 7 2000x1125, 8 2208x1242, 9 1900x1050,
    // 10 2560x1440, 11 2560x1080.
    struct Case {
        sg::SGSize shown;
        bool increase;
        int screenWidth;
        int screenHeight;
        int next;  // -1: none left
    };
    const Case cases[] = {
        {{1280, 720}, true, 1920, 1080, 2},   {{1440, 900}, true, 1920, 1080, 1},
        {{1600, 900}, true, 1920, 1080, 9},   {{1900, 1050}, true, 1920, 1080, 0},
        {{1920, 1080}, true, 1920, 1080, -1}, {{1920, 1080}, false, 1920, 1080, 9},
        {{1280, 720}, false, 1920, 1080, -1}, {{1920, 1080}, true, 2560, 1440, 7},
        {{2000, 1125}, true, 2560, 1440, 5},  {{1920, 1200}, true, 2560, 1440, 8},
        {{2208, 1242}, true, 2560, 1440, 11}, {{2560, 1080}, true, 2560, 1440, 10},
        {{2560, 1440}, true, 2560, 1440, -1}, {{1600, 900}, false, 1366, 768, 3},
        {{1280, 720}, true, 1366, 768, -1},
        // Sizes of no row: a clamped row, a commanded window.
        {{1910, 972}, true, 1920, 1080, 9},   {{1910, 972}, false, 1920, 1080, 1},
        {{1700, 950}, true, 1920, 1080, 9},   {{1700, 950}, false, 1920, 1080, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCGOptionsMenu::nextWindowSize(c.shown, c.increase, c.screenWidth, c.screenHeight), c.next)
            << CCGOptionsMenu::windowSizeText(c.shown) << (c.increase ? " +" : " -") << " on " << c.screenWidth
            << "x" << c.screenHeight;
    }
}

TEST_F(CCGOptionsMenuTest, SizeStepperStartsFromTheStoredSizeNotTheWindow)
{
    if (!onFullHdScreen()) {
        GTEST_SKIP() << "needs a 1920 x 1080 screen";
    }
    // Windowed stored, no size stored: the next start opens the program's
    // default row (3840 x 2160) held to this screen, whatever window the
    // command line opened now.
    sg::SGUserDefault::sharedUserDefault()->setBoolForKey("option_fullscreen", false);
    startInWindow(1600, 900);
    CCGOptionsMenu* screen = openScreen();
    EXPECT_EQ(label(screen, 6), "1910x972");
    ASSERT_TRUE(pressDrawn(button(screen, 6, true), "the window size's -"));
    EXPECT_EQ(label(screen, 6), "1600x900") << "the next size down from the one shown";
    EXPECT_EQ(setting("option_windowsize"), 1);
    ASSERT_TRUE(pressDrawn(button(screen, 6, true), "the window size's -"));
    EXPECT_EQ(label(screen, 6), "1440x900");
    EXPECT_EQ(setting("option_windowsize"), 2);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pressDrawn(button(screen, 6), "the window size's +"));
    }
    EXPECT_EQ(label(screen, 6), "1920x1080") << "no size beyond the screen is offered";
    EXPECT_EQ(setting("option_windowsize"), 0);
}

TEST_F(CCGOptionsMenuTest, SizeStepperGrowsWithPlusAndShrinksWithMinus)
{
    if (sg::SGGLView::getScreenWidth() != 1920 || sg::SGGLView::getScreenHeight() != 1080) {
        GTEST_SKIP() << "needs a 1920 x 1080 screen";
    }
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    settings->setBoolForKey("option_fullscreen", false);
    settings->setIntegerForKey("option_windowsize", 3);
    CCGOptionsMenu* screen = openScreen();

    const std::vector<std::string> growing = {"1440x900", "1600x900", "1900x1050", "1920x1080", "1920x1080"};
    for (const std::string& size : growing) {
        ASSERT_TRUE(sgtest::pressDrawn(button(screen, 6), "the window size's +"));
        frame();
        EXPECT_EQ(label(screen, 6), size);
    }
    const std::vector<std::string> shrinking = {"1900x1050", "1600x900", "1440x900", "1280x720", "1280x720"};
    for (const std::string& size : shrinking) {
        ASSERT_TRUE(sgtest::pressDrawn(button(screen, 6, true), "the window size's -"));
        frame();
        EXPECT_EQ(label(screen, 6), size);
    }
    EXPECT_EQ(settings->getIntegerForKey("option_windowsize", -1), 3);
}

TEST(GameScale, StepsWithinTheDesignMinimum)
{
    struct Case {
        int current;
        int atLaunch;
        bool increase;
        float width;
        float height;
        int next;
    };
    const Case cases[] = {
        {100, 100, true, 1600, 980, -1}, {100, 100, false, 1600, 980, 90}, {78, 78, true, 2000, 1200, 80},
        {55, 100, false, 1742, 980, 50}, {250, 250, true, 4000, 2450, 250}, {100, 100, true, 1920, 1080, 110},
        {100, 100, true, 1742, 980, -1},
        // Steps go by tens from the scale cut to its ten, past the scale in
        // force as anywhere else.
        {90, 91, true, 1743, 980, -1}, {80, 91, true, 1743, 980, 90}, {100, 91, false, 1743, 980, 90},
        {91, 91, false, 1743, 980, 80}, {120, 91, false, 2110, 1187, 110}, {120, 91, true, 2110, 1187, -1},
        // A smaller scale that still leaves the window short is refused too.
        {130, 91, false, 1743, 980, -1}, {90, 73, false, 1743, 980, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << (c.increase ? " up" : " down"));
        EXPECT_EQ(CCGOptionsMenu::nextGameScale(c.current, c.atLaunch, c.increase, c.width, c.height), c.next);
    }
}

TEST_F(CCGOptionsMenuTest, RefusedScaleStepChangesNothing)
{
    sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("option_uiscale", 100);
    sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("option_uiscale_atlaunch", 100);
    CCGOptionsMenu* screen = openScreen();
    clickNode(button(screen, 13));
    EXPECT_EQ(sg::SGUserDefault::sharedUserDefault()->getIntegerForKey("option_uiscale", -1), 100);
    EXPECT_EQ(host.changes, 0);
    EXPECT_TRUE(playedEffects().empty());
    clickNode(button(screen, 13, true));
    EXPECT_EQ(sg::SGUserDefault::sharedUserDefault()->getIntegerForKey("option_uiscale", -1), 90);
    EXPECT_EQ(label(screen, 13), "Game Scaling (90%)");
    EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), 0.9f);
}

// The start stores the scale it works out for a window it chose the scale
// for, so the stepper starts from the scale in force and steps by tens from
// it; the preview scales the panel by the new scale over the one in force.
TEST_F(CCGOptionsMenuTest, TheStepperStartsFromTheScaleTheStartWorkedOut)
{
    startInWindow(1600, 900);
    EXPECT_EQ(setting("option_uiscale"), 91) << "both scales are the one the start chose";
    EXPECT_EQ(setting("option_uiscale_atlaunch"), 91);
    CCGOptionsMenu* screen = openScreen();
    EXPECT_EQ(label(screen, 13), "91% Game Scaling");
    EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), 1.0f);
    const struct {
        bool decrease;
        const char* shown;
        float preview;
    } steps[] = {{true, "Game Scaling (80%)", 0.80f / 0.91f}, {false, "Game Scaling (90%)", 0.90f / 0.91f}};
    for (const auto& step : steps) {
        ASSERT_TRUE(pressDrawn(button(screen, 13, step.decrease), "a game scale button"));
        EXPECT_EQ(label(screen, 13), step.shown);
        EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), step.preview);
    }
    EXPECT_EQ(setting("option_uiscale"), 90);
    ASSERT_TRUE(pressDrawn(button(screen, 13), "the game scale's +"));
    EXPECT_EQ(label(screen, 13), "Game Scaling (90%)") << "the window holds no more than 91 %";
    EXPECT_EQ(setting("option_uiscale"), 90);
}

// The panel with its Save button and every control on it, in window points.
struct DrawnPanel {
    sg::SGRect frame;
    std::vector<sg::SGNode*> controls;
};

// The preview grows or shrinks the panel about the window's centre, across
// and up and down: the panel stays centred in the window and every control
// on it (each row's buttons and label, Save) stays inside the window; a
// press where the other button of the row was drawn never reaches Save, and
// both buttons are pressed where they are drawn then. A scale chosen in a
// larger window than this one (the window made smaller since the start)
// would draw the panel taller than the window: it is drawn as large as the
// window holds it, still centred (the stepper followed the pointer about
// its row, the panel sinking toward the bottom, and a panel taller than the
// window was centred with its top rows and Save beyond the window's edges).
TEST_F(CCGOptionsMenuTest, TheScalePreviewScalesThePanelAboutTheWindowsCentreWithEveryControlInside)
{
    const auto drawnPanel = [](CCGOptionsMenu* screen) {
        DrawnPanel drawn;
        sg::SGArray* children = screen->getContentLayer()->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            if (dynamic_cast<sg::extension::SGScale9Sprite*>(child) != nullptr) {
                drawn.frame = sgtest::nodeWorldBox(child);
            }
        }
        for (const int key : {1, 2, 3, 4, 5, 13, 14, 15, 19, 20, 21}) {
            sg::SGNode* row = screen->rowForKey(key);
            for (const int tag : {key, -key, 1000}) {
                if (sg::SGNode* node = row != nullptr ? row->getChildByTag(tag) : nullptr) {
                    drawn.controls.push_back(tag == 1000 ? node : static_cast<sg::SGNode*>(itemsOf(node).at(0)));
                }
            }
        }
        drawn.controls.push_back(itemsOf(screen->getContentLayer()->getChildByTag(CCGOptionsMenu::kCloseMenuTag)).at(0));
        return drawn;
    };
    const auto expectCentredAndInside = [&](CCGOptionsMenu* screen) {
        const sg::SGSize win = director->getWinSize();
        const DrawnPanel drawn = drawnPanel(screen);
        EXPECT_NEAR(drawn.frame.getMidX(), win.width / 2.0f, 1.0f) << "the panel stands in the window's middle";
        EXPECT_NEAR(drawn.frame.getMidY(), win.height / 2.0f, 1.0f) << "the panel stands in the window's middle";
        ASSERT_EQ(drawn.controls.size(), 26u);
        for (sg::SGNode* control : drawn.controls) {
            const sg::SGRect box = sgtest::nodeWorldBox(control);
            // Half a point for the rounding of a panel drawn to the window's edge.
            EXPECT_GE(box.getMinX(), -0.5f) << "a control stands out of the window";
            EXPECT_LE(box.getMaxX(), win.width + 0.5f) << "a control stands out of the window";
            EXPECT_GE(box.getMinY(), -0.5f) << "a control stands out of the window";
            EXPECT_LE(box.getMaxY(), win.height + 0.5f) << "a control stands out of the window";
        }
    };
    const struct {
        const char* name;
        float width, height;
        bool firstDown;  // the first press is the -, the next where the + was, then the + where it is drawn
        const char* afterFirst;
        const char* afterSecond;
    } windows[] = {
        {"1600 x 900, down then up", 1600, 900, true, "Game Scaling (80%)", "Game Scaling (90%)"},
        {"1280 x 720, down then up", 1280, 720, true, "Game Scaling (60%)", "Game Scaling (70%)"},
        // 66 % goes down to 50 %: the panel shrinks by a quarter at once.
        {"1270 x 650, down by sixteen points then up", 1270, 650, true, "Game Scaling (50%)", "Game Scaling (60%)"},
        {"1920 x 1080, up then down", 1920, 1080, false, "Game Scaling (110%)", "Game Scaling (100%)"},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        scene->removeAllChildrenWithCleanup(true);
        std::filesystem::remove(sg::SGUserDefault::getXMLFilePath());
        sg::SGUserDefault::purgeSharedUserDefault();
        startInWindow(window.width, window.height);
        CCGOptionsMenu* screen = openScreen();
        const int closesBefore = host.closes;
        sg::SGMenuItem* first = button(screen, 13, window.firstDown);
        sg::SGMenuItem* second = button(screen, 13, !window.firstDown);
        ASSERT_TRUE(pressDrawn(first, "the game scale's first button"));
        EXPECT_EQ(label(screen, 13), window.afterFirst);
        ASSERT_NE(screen->getContentLayer()->getScale(), 1.0f) << "the panel previews the scale";
        expectCentredAndInside(screen);
        ASSERT_TRUE(pressDrawn(second, "the game scale's other button"));
        EXPECT_EQ(label(screen, 13), window.afterSecond) << "the other button was pressed where it is drawn";
        expectCentredAndInside(screen);

        // The same button pressed again and again where the pointer stays:
        // the panel moves under it, and Save never comes there.
        const sg::SGPoint firstAt = centreOf(first);
        ASSERT_TRUE(pressDrawn(first, "the game scale's first button"));
        EXPECT_EQ(label(screen, 13), window.afterFirst);
        for (int i = 0; i < 3; ++i) {
            clickAt(firstAt);
            frame();
        }
        EXPECT_EQ(host.closes, closesBefore) << "a press where the button was drawn closed the options";
        ASSERT_NE(screen->getParent(), nullptr);
        expectCentredAndInside(screen);
    }

    // 110 % chosen at 1920 x 1080, then the window made 1280 x 720: 73 % is
    // in force, and the panel at 110 / 73 would be taller than the window.
    scene->removeAllChildrenWithCleanup(true);
    std::filesystem::remove(sg::SGUserDefault::getXMLFilePath());
    sg::SGUserDefault::purgeSharedUserDefault();
    startInWindow(1920, 1080);
    CCGOptionsMenu* screen = openScreen();
    ASSERT_TRUE(pressDrawn(button(screen, 13), "the game scale's +"));
    ASSERT_EQ(label(screen, 13), "Game Scaling (110%)");
    scene->removeAllChildrenWithCleanup(true);
    director->getOpenGLView()->setFrameSize(1280, 720);
    AppDelegate::applyResizedDesignResolution(*director->getOpenGLView());
    director->setProjection(sg::kSGDirectorProjection2D);
    ASSERT_EQ(setting("option_uiscale_atlaunch"), 73);
    screen = openScreen();
    EXPECT_EQ(label(screen, 13), "110% Game Scaling");
    EXPECT_LT(screen->getContentLayer()->getScale(), 1.1f / 0.73f) << "the window holds less";
    EXPECT_GT(screen->getContentLayer()->getScale(), 1.0f) << "the panel still shows the larger scale";
    expectCentredAndInside(screen);
    const DrawnPanel drawn = drawnPanel(screen);
    EXPECT_NEAR(std::min(director->getWinSize().height - drawn.frame.getMaxY(),
                         sgtest::nodeWorldBox(drawn.controls.back()).getMinY()),
                0.0f, 2.0f)
        << "as large as the window holds it: the panel reaches the window's top or Save its bottom";
}

// A scale chosen but not yet in force opens the panel already previewed:
// its stepper keeps the - left and the + right of its label, each drawn
// where it can be pressed.
TEST_F(CCGOptionsMenuTest, APanelOpenedAtAPreviewedScaleKeepsItsStepperApart)
{
    startInWindow(1920, 1080);
    sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("option_uiscale", 80);
    CCGOptionsMenu* screen = openScreen();
    EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), 0.8f);
    sg::SGNode* text = screen->rowForKey(13)->getChildByTag(1000);
    EXPECT_LT(centreOf(button(screen, 13, true)).x, centreOf(text).x);
    EXPECT_GT(centreOf(button(screen, 13)).x, centreOf(text).x);
    ASSERT_TRUE(pressDrawn(button(screen, 13, true), "the game scale's -"));
    EXPECT_EQ(label(screen, 13), "Game Scaling (70%)");
    ASSERT_TRUE(pressDrawn(button(screen, 13), "the game scale's +"));
    EXPECT_EQ(label(screen, 13), "Game Scaling (80%)");
}

// A scale stored in a large window and a start in a small one: the small
// window's scale is stored, and the stepper goes on from it.
TEST_F(CCGOptionsMenuTest, ASmallWindowStoresTheScaleItCanShow)
{
    sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("option_uiscale", 90);
    startInWindow(1280, 720);
    EXPECT_EQ(setting("option_uiscale"), 73);
    EXPECT_EQ(setting("option_uiscale_atlaunch"), 73);
    CCGOptionsMenu* screen = openScreen();
    EXPECT_EQ(label(screen, 13), "73% Game Scaling");
    EXPECT_FLOAT_EQ(screen->getContentLayer()->getScale(), 1.0f);
    ASSERT_TRUE(pressDrawn(button(screen, 13, true), "the game scale's -"));
    EXPECT_EQ(label(screen, 13), "Game Scaling (60%)");
    EXPECT_EQ(setting("option_uiscale"), 60);
    scene->removeAllChildrenWithCleanup(true);

    startInWindow(1920, 1080);
    EXPECT_EQ(setting("option_uiscale_atlaunch"), 60) << "a larger window shows the scale set";
    EXPECT_NEAR(director->getWinSize().height, 1800.0f, 1.0f);
}

// A settings file edited by hand (or damaged) may hold any scale: the start
// and the options screen hold it to the scales the screen offers, and the
// scale the start puts in force is what the nearest offered one gives.
TEST_F(CCGOptionsMenuTest, AStoredScaleOutsideTheOfferedOnesIsHeldToThem)
{
    const struct {
        const char* stored;
        int heldTo;
    } cases[] = {{"1", 50}, {"40", 50}, {"1e309", 50}, {"-7", 50}, {"0", 50}, {"300", 250}, {"100000", 250}};
    const auto startWith = [&](const char* stored) {
        scene->removeAllChildrenWithCleanup(true);
        ASSERT_TRUE(sg::SGUserDefault::sharedUserDefault()->setValueForKey("option_uiscale", stored));
        startInWindow(1920, 1080);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        startWith(std::to_string(c.heldTo).c_str());
        const int offered = setting("option_uiscale_atlaunch");
        const float offeredHeight = director->getWinSize().height;
        // The row shows the scale in force, held to the offered ones: a held
        // scale this window cannot show was stored as the one it shows.
        const int shown = std::clamp(offered, AppDelegate::kSmallestUiScale, AppDelegate::kLargestUiScale);
        startWith(c.stored);
        EXPECT_EQ(setting("option_uiscale_atlaunch"), offered);
        EXPECT_FLOAT_EQ(director->getWinSize().height, offeredHeight);
        CCGOptionsMenu* screen = openScreen();
        EXPECT_EQ(label(screen, 13), std::to_string(shown) + "% Game Scaling");
    }
}

// Started at a window size given on the command line, the player chooses a
// windowed 1280 x 720 and saves: the next start without arguments opens that
// window, and the screen shows those choices again.
TEST_F(CCGOptionsMenuTest, AWindowChosenAndSavedIsTheNextStartsWindow)
{
    const int screenWidth = sg::SGGLView::getScreenWidth();
    const int screenHeight = sg::SGGLView::getScreenHeight();
    if (screenWidth < 1600 || screenHeight < 900) {
        GTEST_SKIP() << "needs a screen of 1600 x 900 or more";
    }
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    startInWindow(1600, 900);
    CCGOptionsMenu* screen = openScreen();
    EXPECT_EQ(label(screen, 3), "Fullscreen Mode") << "nothing stored: the next start is full screen";
    EXPECT_TRUE(showsModeIcon(screen, "btn_fullscreen_normal.png"));
    EXPECT_FALSE(screen->rowForKey(6)->isVisible());

    ASSERT_TRUE(pressDrawn(button(screen, 3), "the window mode"));
    EXPECT_EQ(label(screen, 3), "Windowed Mode");
    EXPECT_TRUE(showsModeIcon(screen, "btn_windowed_normal.png")) << "the picture follows the mode";
    EXPECT_FALSE(settings->getBoolForKey("option_fullscreen", true));
    ASSERT_TRUE(screen->rowForKey(6)->isVisible());
    EXPECT_EQ(label(screen, 6), CCGOptionsMenu::windowSizeText(CCGOptionsMenu::openingWindowSize(6, screenWidth,
                                                                                                 screenHeight)))
        << "the stored size, not this window's";
    for (int i = 0; i < 12 && label(screen, 6) != "1280x720"; ++i) {
        ASSERT_TRUE(pressDrawn(button(screen, 6, true), "the window size's -"));
    }
    ASSERT_EQ(label(screen, 6), "1280x720");
    sg::SGNode* saveMenu = screen->getContentLayer()->getChildByTag(CCGOptionsMenu::kCloseMenuTag);
    ASSERT_NE(saveMenu, nullptr);
    ASSERT_TRUE(pressDrawn(itemsOf(saveMenu).at(0), "the Save button"));
    EXPECT_EQ(host.closes, 1);

    // The next start, without arguments.
    const WindowChoice next = chooseStartWindow({"velmorrans"}, settings, screenWidth, screenHeight);
    EXPECT_FALSE(next.fullscreen);
    EXPECT_EQ(next.width, 1280.0f);
    EXPECT_EQ(next.height, 720.0f);
    startInWindow(next.width, next.height);
    screen = openScreen();
    EXPECT_EQ(label(screen, 3), "Windowed Mode");
    EXPECT_TRUE(showsModeIcon(screen, "btn_windowed_normal.png"));
    EXPECT_EQ(label(screen, 6), "1280x720");

    // Back to full screen: the picture and the next start follow.
    ASSERT_TRUE(pressDrawn(button(screen, 3), "the window mode"));
    EXPECT_EQ(label(screen, 3), "Fullscreen Mode");
    EXPECT_TRUE(showsModeIcon(screen, "btn_fullscreen_normal.png"));
    EXPECT_TRUE(chooseStartWindow({"velmorrans"}, settings, screenWidth, screenHeight).fullscreen);
}

TEST_F(CCGOptionsMenuTest, ClosingByButtonOrBackKey)
{
    CCGOptionsMenu* screen = openScreen();
    screen->retain();
    pressBack();
    EXPECT_EQ(host.closes, 0) << "the host handles the back key itself";
    EXPECT_EQ(screen->getParent(), nullptr);
    screen->release();

    screen = openScreen();
    screen->setNotifyOnBack(true);
    pressBack();
    EXPECT_EQ(host.closes, 1);

    screen = openScreen();
    sg::SGNode* closeMenu = screen->getContentLayer()->getChildByTag(CCGOptionsMenu::kCloseMenuTag);
    ASSERT_NE(closeMenu, nullptr);
    clickNode(itemsOf(closeMenu).at(0));
    EXPECT_EQ(host.closes, 2);
    EXPECT_EQ(playedEffects().back(), 1);
}

// The Save button stands centred on the panel's lower edge, as the key-binding
// screen's do, and closes the screen where it is drawn.
TEST_F(CCGOptionsMenuTest, SaveStandsCentredOnThePanelsLowerEdge)
{
    CCGOptionsMenu* screen = openScreen();
    sg::SGNode* panel = nullptr;
    sg::SGArray* children = screen->getContentLayer()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* node = static_cast<sg::SGNode*>(children->objectAtIndex(i));
        if (dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr) {
            panel = node;  // the panel is the one nine-slice picture on it
        }
    }
    ASSERT_NE(panel, nullptr);
    const sg::SGPoint foot = panel->convertToWorldSpace(sg::SGPoint(panel->getContentSize().width / 2, 0));
    sg::SGNode* closeMenu = screen->getContentLayer()->getChildByTag(CCGOptionsMenu::kCloseMenuTag);
    ASSERT_NE(closeMenu, nullptr);
    sg::SGMenuItem* save = itemsOf(closeMenu).at(0);
    sgtest::DrawnControl drawn;
    ASSERT_TRUE(sgtest::findDrawn(save, "the Save button", &drawn));
    EXPECT_NEAR(drawn.point.x, foot.x, 0.5f);
    EXPECT_NEAR(drawn.point.y, foot.y, 0.5f);
    ASSERT_TRUE(sgtest::pressDrawn(save, "the Save button", pressWay()));
    EXPECT_EQ(host.closes, 1);
}

// The line a press tells ("Please restart ...") reads clear of the Save
// button and of the banners along the window's foot and head at every
// window: on one of the design height the panel's lower edge comes down to
// where the line stands.
TEST_F(CCGOptionsMenuTest, TheRestartLineStandsClearOfSaveAndTheBanners)
{
    const struct {
        float width, height;
    } windows[] = {{1280, 720}, {1600, 900}, {1920, 1080}};
    for (const auto& window : windows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)) + "x" +
                     std::to_string(static_cast<int>(window.height)));
        startInWindow(window.width, window.height);
        CCGOptionsMenu* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(pressDrawn(button(screen, 3), "the window mode's button"));
        tick(0.5f);
        auto* line = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVEInterfaceBuilder::kFlashTextTag));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(std::string(line->getString()).rfind("Please restart the game to engage ", 0), 0u)
            << line->getString();
        sg::SGMenuItem* save = itemsOf(screen->getContentLayer()->getChildByTag(CCGOptionsMenu::kCloseMenuTag)).at(0);
        const sg::SGRect face = sgtest::nodeWorldBox(save);
        const sg::SGRect ink = sgtest::glyphInk(line);
        EXPECT_FALSE(ink.intersectsRect(face)) << "the line (" << ink.getMinY() << " to " << ink.getMaxY()
                                               << ") meets Save (" << face.getMinY() << " to " << face.getMaxY()
                                               << ")";
        EXPECT_GT(ink.getMinY(), 0.0f) << "inside the window";
        for (const int tag : {CCGInterfaceBuilder::kMenuBottomBorderTag, CCGInterfaceBuilder::kMenuTopBorderTag}) {
            sg::SGNode* banner = screen->getChildByTag(tag);
            ASSERT_NE(banner, nullptr);
            const sg::SGRect band = sgtest::nodeWorldBox(banner);
            EXPECT_FALSE(ink.intersectsRect(band)) << "the line (" << ink.getMinY() << " to " << ink.getMaxY()
                                                   << ") meets a banner (" << band.getMinY() << " to "
                                                   << band.getMaxY() << ")";
        }
        scene->removeAllChildrenWithCleanup(true);
    }
}

TEST(WindowSizeRow, ShowsTheStoredChoiceAsTheNextStartOpensIt)
{
    // The stored row as the program opens it on a 1920 x 1080 screen: a row
    // larger than the screen is held to it.
    const struct {
        int stored;
        const char* shown;
    } cases[] = {
        {6, "1910x972"}, {10, "1910x972"}, {5, "1920x972"}, {3, "1280x720"}, {0, "1920x1080"}, {1, "1600x900"},
    };
    for (const auto& c : cases) {
        const sg::SGSize shown = CCGOptionsMenu::openingWindowSize(c.stored, 1920, 1080);
        EXPECT_EQ(CCGOptionsMenu::windowSizeText(shown), c.shown) << c.stored;
        const WindowChoice next = chooseWindow("", {"velmorrans"}, false, c.stored, 1920, 1080);
        EXPECT_EQ(CCGOptionsMenu::windowSizeText(sg::SGSize(next.width, next.height)), c.shown) << c.stored;
    }
}

}  // namespace
