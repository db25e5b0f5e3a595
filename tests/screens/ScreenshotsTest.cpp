#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "Classes/app/CaptainFixtures.h"
#include "Classes/app/RecordingOptionsHost.h"
#include "Classes/app/RecordingRegionMap.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "Classes/story/StoryScreenFixture.h"
#include "Classes/story/cinemas/IntroCinemaFixture.h"
#include "Classes/story/cinemas/WarrantCinemaFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "ScreenLayoutCheck.h"
#include "app/AppDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/CCGOptionsKeybinding.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVMenuManageGames.h"
#include "app/KVMenuUnlocks.h"
#include "atlas/KVAtlasScreens.h"
#include "atlas/KVWorldList.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "combat/KVCombatScreens.h"
#include "combat/KVEnemyShipGenerator.h"
#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "combatreso/KVCombatResolutionVictoryCargo.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "combatreso/KVCombatResolutionVictoryEnslave.h"
#include "contacts/KVZoneContactDataList.h"
#include "contacts/KVZoneContactDetails.h"
#include "crew/KVStatusCrewBlobList.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewEquip.h"
#include "crew/KVStatusCrewItemLists.h"
#include "crew/KVStatusCrewList.h"
#include "crew/KVStatusCrewStudio.h"
#include "crew/KVStatusJobList.h"
#include "crew/KVStatusTalentList.h"
#include "crew/KVStatusTalentSummary.h"
#include "crewcombat/KVCombatCrew.h"
#include "crewcombat/KVCombatCrewSelect.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGUserDefault.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVEquipmentLists.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVGateJump.h"
#include "map/KVShipMutiny.h"
#include "map/KVQuadrantMap.h"
#include "newgame/KVQuadrantMapPreview.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "support/SGOwnRows.h"
#include "support/SGTestWants.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXTiledMap.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "skeleton/SkeletonAnimation.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "newgame/KVNewGame.h"
#include "newgame/KVNewGameContacts.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGameNewMap.h"
#include "newgame/KVNewGamePointsScreen.h"
#include "newgame/KVNewGamePriorityList.h"
#include "newgame/KVNewGameProfession.h"
#include "newgame/KVNewGameMapList.h"
#include "newgame/KVNewGameProfile.h"
#include "newgame/KVNewGameShipList.h"
#include "story/cinemas/KVCinemaBase.h"
#include "story/cinemas/KVCinemaCourtBase.h"
#include "story/cinemas/KVNumberedCinema.h"
#include "story/KVBlockPlayer.h"
#include "story/KVEDialogBox.h"
#include "story/KVESelectBlockBox.h"
#include "story/KVStoryLineView.h"
#include "story/advice/KVBarkBox.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVZoneHubOpener.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "panels/KVCrewCell.h"
#include "rules/KVAppearance.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVTalentManifestRows.h"
#include "state/KVMapShipSprite.h"
#include "menus/SGMenu.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "services/KVBlackMarketScreens.h"
#include "services/KVContactDetailsOpener.h"
#include "services/KVGraphicsConfig.h"
#include "services/KVMenuScreens.h"
#include "services/KVOrbitScreens.h"
#include "services/KVTextFit.h"
#include "shipcombat/KVCombatRouter.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "spicehall/KVSpiceHallOpeners.h"
#include "spicehall/KVZoneRecruit.h"
#include "starport/KVStarportOpeners.h"
#include "starport/KVZoneStarportDryDock.h"
#include "starport/KVZoneStarportNewCraft.h"
#include "starport/KVZoneStarportRepComp.h"
#include "status/KVStatusAwardList.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusCargoList.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusCraftCrewSelect.h"
#include "status/KVStatusGameOver.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMain.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusScoreList.h"
#include "support/SGDrawOrder.h"
#include "support/SGGlyphInk.h"
#include "support/SGPressDrawn.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGPressGrid.h"
#include "support/SGPressRow.h"
#include "support/SGTestGLContext.h"
#include "trade/KVZoneExchangeBuy.h"
#include "trade/KVZoneExchangeOpeners.h"
#include "trade/KVZoneExchangeSell.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLayerCommandList.h"
#include "ui/KVLayerHalfTable.h"
#include "ui/SGScrollViewHover.h"
#include "extensions/SGScrollView.h"
#include "cards/KVCardLayout.h"
#include "cards/KVZoneBaseRoller.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"
#include "zone/explore/KVExploreResolution.h"
#include "zone/explore/KVZoneExplore.h"
#include "zone/market/KVZoneMarketOps.h"
#include "zone/stash/KVZoneStashPut.h"
#include "support/SGTestPaths.h"

namespace {

using screentest::WindowCase;

// Full screen at the four sizes, and a window on each of those screens (less
// its title bar, borders and the task bar).
const WindowCase kWindows[] = {
    {"1280x720", 1280, 720},         {"1600x900", 1600, 900},
    {"1920x1080", 1920, 1080},       {"2560x1440", 2560, 1440},
    {"1280x720-window", 1270, 612},  {"1600x900-window", 1590, 792},
    {"1920x1080-window", 1910, 972}, {"2560x1440-window", 2550, 1332},
    {"1280x720-at-90", 1280, 720, 90},
};

}  // namespace

namespace screentest {
void PrintTo(const WindowCase& window, std::ostream* out)
{
    *out << window.name;
}
}  // namespace screentest

namespace {

std::string windowName(const ::testing::TestParamInfo<WindowCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

// A fixture of the screen tests run at each window size: the director lays
// the screens out in the design size the game chooses for that window, the
// checks run on it and a picture of the window is written to build/screens.
template <class Base>
class AtWindow : public Base, public ::testing::WithParamInterface<WindowCase> {
protected:
    sg::SGSize windowSize() const override { return screentest::designSizeFor(this->GetParam()); }

    // The screens run on a view of the window's pixel size, its design
    // resolution set as the game sets it, so that they draw as in the game.
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        const WindowCase& window = this->GetParam();
        // The game scale the player asked for, and what the game's start
        // wrote for the window, as the options screen reads them.
        {
            std::error_code ignored;
            std::filesystem::create_directories(
                std::filesystem::path(sg::SGUserDefault::getXMLFilePath()).parent_path(), ignored);
            sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
            ASSERT_NE(settings, nullptr);
            if (window.scale != -1) {
                settings->setIntegerForKey(AppDelegate::kUiScaleKey, window.scale);
            }
            const DesignChoice start = AppDelegate::chooseDesignResolution(
                static_cast<float>(window.width), static_cast<float>(window.height), window.scale);
            for (const auto& [key, percent] : start.writes) {
                settings->setIntegerForKey(key, percent);
            }
        }
        const sg::SGSize design = screentest::designSizeFor(window);
        view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
        view->setFrameSize(static_cast<float>(window.width), static_cast<float>(window.height));
        this->director->setOpenGLView(view);
        view->setDesignResolutionSize(design.width, design.height, sg::kSGResolutionFixedHeight);
        this->director->setProjection(sg::kSGDirectorProjection2D);
    }

    // The screens are built in a window of another size (the largest for
    // the small windows, the smallest for the large ones), then the window
    // is resized to the case's size as the game's view handles it.
    void startInAnotherWindow()
    {
        const WindowCase& window = this->GetParam();
        const bool small = window.height < 1000;
        const float width = small ? 2560.0f : 1270.0f;
        const float height = small ? 1440.0f : 612.0f;
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(width, height, sg::kSGResolutionFixedHeight);
        AppDelegate::applyDesignResolution(*view);
        view->setDesignHook(&AppDelegate::applyResizedDesignResolution);
    }
    void resizeToTheCase()
    {
        const WindowCase& window = this->GetParam();
        view->frameResized(static_cast<float>(window.width), static_cast<float>(window.height));
    }

    sgtest::SGTestGLView* view = nullptr;

    // A hundred screens each leave a copy of the game's databases: the
    // folder goes once the test is over.
    void TearDown() override
    {
        std::string folder;
        if (this->director != nullptr) {
            folder = this->databases().folder;
        }
        Base::TearDown();
        // The next window's screens start without the scale asked for.
        if (this->GetParam().scale != -1) {
            std::error_code ignored;
            std::filesystem::remove(sg::SGUserDefault::getXMLFilePath(), ignored);
            sg::SGUserDefault::purgeSharedUserDefault();
        }
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // Every shown picture of the frame below root has its light border
    // along both of its sides in the window as drawn: how much brighter
    // than the picture's inside the brightest pixel at each side's edge is,
    // at the picture's mid height.
    void expectSideBordersShown(sg::SGNode* root, const std::string& frameName, const std::string& screen)
    {
        const WindowCase& window = this->GetParam();
        const sgtest::DrawnFrame drawn =
            sgtest::drawOffscreen(window.width, window.height, [this] { this->frame(); });
        if (drawn.empty()) {
            return;  // no framebuffers: nothing to read
        }
        const float scale = view->getScaleX();
        const sg::SGPoint origin = view->getViewPortRect().origin;
        const auto light = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= drawn.width || y >= drawn.height) {
                return 0;
            }
            const sgtest::Pixel p = drawn.at(x, y);
            return p[0] + p[1] + p[2];
        };
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(root, order);
        int pictures = 0;
        for (sg::SGNode* node : order) {
            if (!screentest::shownOnScreen(node) ||
                !(sgtest::showsFrame(node, frameName) || sgtest::showsNineSlice(node, frameName))) {
                continue;
            }
            ++pictures;
            const sg::SGRect box = screentest::worldBox(node);
            const int left = static_cast<int>(std::floor(origin.x + box.getMinX() * scale));
            const int right = static_cast<int>(std::ceil(origin.x + box.getMaxX() * scale)) - 1;
            const int y = static_cast<int>(origin.y + box.getMidY() * scale);
            for (const auto& [edge, inward, side] :
                 {std::tuple<int, int, const char*>{left, 1, "left"}, std::tuple<int, int, const char*>{right, -1, "right"}}) {
                const int inside = light(edge + 5 * inward, y);
                const int border = std::max({light(edge, y), light(edge + inward, y), light(edge + 2 * inward, y)});
                EXPECT_GE(border - inside, 90)
                    << screen << " in a " << window.name << " window: the " << side << " border of "
                    << frameName << " at (" << box.getMinX() << ", " << box.getMinY() << ") is missing";
            }
        }
        EXPECT_GT(pictures, 0) << screen << ": no " << frameName << " shown";
    }

    // Checks the screen below root and writes its picture.
    // A fault whose text holds `allowed` is one the screen's design means
    // (say, a portrait's name written below the portrait one clicks).
    void look(sg::SGNode* root, const std::string& screen, const std::string& allowed = "")
    {
        look(root, screen, std::vector<std::string>{allowed});
    }
    // The same, with every fault allowed whose text holds one of `allowed`.
    void look(sg::SGNode* root, const std::string& screen, const std::vector<std::string>& allowed)
    {
        ASSERT_NE(root, nullptr) << screen;
        this->tick(1.0f);  // entry transitions and fades end
        const WindowCase& window = this->GetParam();
        std::filesystem::create_directories(sgtest::screensDir());
        const std::string path = std::string(sgtest::screensDir()) + "/" + screen + "-" + window.name + ".png";
        // One frame drawn for the picture and every check; the checks draw
        // again at the same moment only what they hide.
        const sgtest::DrawnFrame drawn = sgtest::drawOffscreen(window.width, window.height, [this] { this->frame(); });
        screentest::writeScreenshot(path, drawn);
        const auto redraw = [this] { this->redraw(); };
        std::vector<std::string> faults = screentest::layoutFaults(this->scene, root, this->director->getWinSize());
        // Letters read whole and stand clear of bars, captions and rules.
        for (std::string& fault :
             screentest::letterFaults(this->scene, root, view->getScaleY(), view->getViewPortRect().origin)) {
            faults.push_back(std::move(fault));
        }
        // A grid, table or list that holds items shows them.
        for (std::string& fault : screentest::emptyCellFaults(root, drawn, view->getScaleX(),
                                                               view->getViewPortRect().origin, redraw)) {
            faults.push_back(std::move(fault));
        }
        // What lies behind the screen stays behind its panels.
        for (std::string& fault : screentest::showThroughFaults(this->scene, root, drawn, view->getScaleX(),
                                                                 view->getViewPortRect().origin, redraw)) {
            faults.push_back(std::move(fault));
        }
        // A header band's lines stay clear of the letters laid on it.
        for (std::string& fault : screentest::bandInkFaults(this->scene, root, drawn, view->getScaleX(),
                                                             view->getViewPortRect().origin, redraw)) {
            faults.push_back(std::move(fault));
        }
        for (const std::string& allow : allowed) {
            if (!allow.empty()) {
                std::erase_if(faults, [&](const std::string& fault) { return fault.find(allow) != std::string::npos; });
            }
        }
        std::ostringstream text;
        for (const std::string& fault : faults) {
            text << "\n  " << fault;
        }
        EXPECT_TRUE(faults.empty()) << screen << " in a " << window.name << " window (design "
                                    << this->director->getWinSize().width << " x "
                                    << this->director->getWinSize().height << "), picture " << path << ":"
                                    << text.str();
    }
};

// ---- The shell's screens ---------------------------------------------------

// A caption written beside its button that reaches its edge.
constexpr const char* kCaptionAgainstItsButton = "is touched by label \"Upgrade\nShip\"";
// A box whose buttons stand on its bottom edge, half on it and half off.
constexpr const char* kButtonsAcrossTheFoot = "straddles the edge of panel";

std::string boxText(const sg::SGRect& box)
{
    std::ostringstream text;
    text << "(" << box.getMinX() << ", " << box.getMinY() << ") to (" << box.getMaxX() << ", " << box.getMaxY() << ")";
    return text.str();
}

bool insideBox(const sg::SGRect& inner, const sg::SGRect& outer)
{
    constexpr float kSlack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// The shown pictures below root that draw the frame, in draw order.
std::vector<sg::SGNode*> shownFrames(sg::SGNode* root, const std::string& frame)
{
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(root, order);
    std::vector<sg::SGNode*> found;
    for (sg::SGNode* node : order) {
        if (screentest::shownOnScreen(node) && sgtest::showsFrame(node, frame)) {
            found.push_back(node);
        }
    }
    return found;
}

// How far the right node's box begins past the left one's end, in design
// points (negative when the two overlap).
float gapBetween(sg::SGNode* left, sg::SGNode* right)
{
    return screentest::worldBox(right).getMinX() - screentest::worldBox(left).getMaxX();
}

using ShellScreens = AtWindow<captaintest::CaptainScreenTest>;

TEST_P(ShellScreens, MainMenu)
{
    CCGMainMenu* menu = CCGMainMenu::create();
    scene->addChild(menu);
    // The news panel in the top right corner stands inside the window and
    // holds the social links and the page links drawn on its centre line.
    const std::vector<sg::SGNode*> panel = shownFrames(menu, "ui_overlay_announcement.png");
    ASSERT_EQ(panel.size(), 1u);
    const sg::SGRect box = screentest::worldBox(panel.front());
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    EXPECT_TRUE(insideBox(box, sg::SGRect(0, 0, window.width, window.height))) << boxText(box);
    for (const char* frame : {"social_reddit.png", "social_facebook.png", "social_twitter.png", "social_discord.png",
                              "btn_mainmenu_library_normal.png", "btn_mainmenu_wiki_normal.png"}) {
        const std::vector<sg::SGNode*> link = shownFrames(menu, frame);
        ASSERT_EQ(link.size(), 1u) << frame;
        EXPECT_TRUE(insideBox(screentest::worldBox(link.front()), box))
            << frame << " at " << boxText(screentest::worldBox(link.front())) << ", the panel " << boxText(box);
    }
    look(menu, "main-menu");
}

TEST_P(ShellScreens, MainMenuWithASavedCaptain)
{
    makeCareers();
    CCGMainMenu* menu = CCGMainMenu::create();
    scene->addChild(menu);
    look(menu, "main-menu-saved");
}

// The program's first main menu draws the frames it takes of the start's
// sheets from their rectangles alone, uploaded into the sheets' own textures
// before the rest of their pages: pixel for pixel the menu the whole sheets
// draw, and no frame of it waits for them. The rest of each page follows into
// the same texture once the sheets are added.
TEST_P(ShellScreens, TheFirstMainMenuDrawsFromItsFramesAloneWhatTheWholeSheetsDraw)
{
    makeCareers();
    const WindowCase& window = GetParam();
    const auto drawMenu = [&] {
        CCGMainMenu* menu = CCGMainMenu::create();
        scene->addChild(menu);
        tick(1.0f);
        sgtest::DrawnFrame drawn = sgtest::drawOffscreen(window.width, window.height, [this] { frame(); });
        scene->removeChild(menu, true);
        return drawn;
    };
    const sgtest::DrawnFrame fromSheets = drawMenu();
    sg::SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    for (const char* page : {"sheets/buttons.pvr", "sheets/initial.pvr"}) {
        textures->removeTextureForKey(page);
    }
    AppDelegate::addFirstFrameSheets();
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    const std::set<std::string> beforeTheMenu = frames->getLoadedFileNames();
    ASSERT_EQ(beforeTheMenu.size(), 2u);
    for (const char* page : {"sheets/buttons.pvr", "sheets/initial.pvr"}) {
        EXPECT_TRUE(textures->isUploadedInPart(page)) << page;
    }
    const sgtest::DrawnFrame fromParts = drawMenu();
    EXPECT_EQ(frames->getLoadedFileNames(), beforeTheMenu) << "the menu drew a frame its parts do not hold";
    ASSERT_FALSE(fromSheets.empty());
    ASSERT_EQ(fromParts.rgba.size(), fromSheets.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < fromParts.rgba.size(); i += 4) {
        differing += std::equal(&fromParts.rgba[i], &fromParts.rgba[i] + 4, &fromSheets.rgba[i]) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u) << "pixels of " << fromParts.rgba.size() / 4 << " in a " << window.name << " window";
    sg::SGTexture2D* early = frames->spriteFrameByName("btn_quit_normal.png")->getTexture();
    frames->addDeferredSpriteFrames();
    for (const char* page : {"sheets/buttons.pvr", "sheets/initial.pvr"}) {
        EXPECT_FALSE(textures->isUploadedInPart(page)) << page;
    }
    EXPECT_EQ(frames->spriteFrameByName("btn_quit_normal.png")->getTexture(), early);
    EXPECT_EQ(textures->textureForKey("sheets/buttons.pvr"), early);
}

TEST_P(ShellScreens, MainMenuAfterTheWindowIsResized)
{
    makeCareers();
    startInAnotherWindow();
    CCGMainMenu* menu = CCGMainMenu::create();
    scene->addChild(menu);
    tick(1.0f);
    resizeToTheCase();
    look(menu, "main-menu-resized");
}

TEST_P(ShellScreens, OptionsAfterTheWindowIsResized)
{
    startInAnotherWindow();
    CCGOptionsMenu* screen = CCGOptionsMenu::create();
    scene->addChild(screen);
    tick(1.0f);
    resizeToTheCase();
    look(screen, "options-resized", kButtonsAcrossTheFoot);
}

TEST_P(ShellScreens, Options)
{
    CCGOptionsMenu* screen = CCGOptionsMenu::create();
    scene->addChild(screen);
    look(screen, "options", kButtonsAcrossTheFoot);
}

// The game scale stepped down once: its row then reads "Game Scaling (N%)".
TEST_P(ShellScreens, OptionsWithTheGameScaleSteppedDown)
{
    constexpr int kGameScaleKey = 13;
    CCGOptionsMenu* screen = CCGOptionsMenu::create();
    apptest::RecordingOptionsHost host;
    screen->setDelegate(&host);
    scene->addChild(screen);
    tick(1.0f);
    ASSERT_TRUE(sgtest::pressMatching(screen, "the game scale's decrease button", [](sg::SGNode* node) {
        return dynamic_cast<sg::SGMenuItem*>(node) != nullptr && node->getParent() != nullptr &&
               node->getParent()->getTag() == -kGameScaleKey;
    }));
    tick(3.0f);  // the message gone
    look(screen, "options-scale-stepped", kButtonsAcrossTheFoot);
}

TEST_P(ShellScreens, KeyBindings)
{
    apptest::RecordingOptionsHost host;
    CCGOptionsKeybinding* screen = CCGOptionsKeybinding::create(&host);
    scene->addChild(screen);
    // Its buttons stand across the panel's foot, where the screen puts them.
    look(screen, "key-bindings", kButtonsAcrossTheFoot);
    // Every row's name and key stand clear of every Set button, its own and
    // the next column's, so that none is hidden or cut.
    std::vector<sg::SGNode*> buttons;
    std::vector<sg::SGLabelBMFont*> labels;
    std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
        const int action = node->getTag() - CCGOptionsKeybinding::kRowTagOffset;
        if (action > 6000 && action < 6100) {
            if (sg::SGNode* menu = node->getChildByTag(action); menu != nullptr && menu->getChildrenCount() > 0) {
                buttons.push_back(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
            }
            for (int tag : {CCGOptionsKeybinding::kActionLabelTag, CCGOptionsKeybinding::kKeyLabelTag}) {
                if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(tag))) {
                    labels.push_back(label);
                }
            }
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    };
    walk(screen);
    ASSERT_FALSE(buttons.empty());
    ASSERT_EQ(labels.size(), 2 * buttons.size());
    for (sg::SGLabelBMFont* label : labels) {
        const sg::SGRect text = screentest::worldBox(label);
        for (sg::SGNode* button : buttons) {
            EXPECT_FALSE(text.intersectsRect(screentest::worldBox(button)))
                << "\"" << label->getString() << "\" runs into a Set button";
        }
    }
}

TEST_P(ShellScreens, CombatKeyBindings)
{
    apptest::RecordingOptionsHost host;
    CCGOptionsKeybinding* screen = CCGOptionsKeybinding::create(&host);
    scene->addChild(screen);
    tick(1.0f);
    // The player turns to the combat keys with the group button under the rows.
    ASSERT_TRUE(pressIcon(screen, "btn_options_keybinder_map_normal.png"));
    ASSERT_EQ(screen->getGroup(), 2);
    // Its buttons still stand across the panel's foot: to be mended.
    look(screen, "key-bindings-combat", kButtonsAcrossTheFoot);
}

TEST_P(ShellScreens, KeyBindingsWaitingForAKey)
{
    apptest::RecordingOptionsHost host;
    CCGOptionsKeybinding* screen = CCGOptionsKeybinding::create(&host);
    scene->addChild(screen);
    tick(1.0f);
    // The player picks Navigate's key, then presses one that is taken.
    const int navigate = 6001;
    sg::SGNode* row = findByTag(screen, navigate + CCGOptionsKeybinding::kRowTagOffset);
    ASSERT_NE(row, nullptr);
    sg::SGNode* menu = row->getChildByTag(navigate);
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->getChildrenCount(), 0u);
    clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
    ASSERT_TRUE(screen->isCapturing());
    typeKey(88);
    look(screen->getCaptureOverlay(), "key-bindings-capture");
}

TEST_P(ShellScreens, Credits)
{
    sg::SGLayer* screen = createCreditsScreen(nullptr);
    scene->addChild(screen, 99);
    look(screen, "credits");
}

TEST_P(ShellScreens, Unlocks)
{
    KVMenuUnlocks* screen = KVMenuUnlocks::create();
    scene->addChild(screen);
    // Its buttons still stand across the panel's foot: to be mended.
    look(screen, "unlocks", kButtonsAcrossTheFoot);
}

TEST_P(ShellScreens, LoadCaptainWithSlots)
{
    makeCareers();
    sg::SGLayer* screen = createSavedCaptainsScreen(nullptr);
    scene->addChild(screen, 99);
    look(screen, "load-captain");

    // The captain's saved slots, opened beside the detail: 1 and 4 filled.
    withSave([](CCGGameDb& save) {
        ASSERT_TRUE(save.saveGameCopy(1));
        ASSERT_TRUE(save.saveGameCopy(4));
    });
    ASSERT_TRUE(pressIcon(screen, "btn_newgame_saveslots_normal.png"));
    tick(1.0f);
    look(screen, "load-captain-slots");
}

TEST_P(ShellScreens, LoadingScene)
{
    KVLoadingSceneRegionMap* screen = KVLoadingSceneRegionMap::create();
    scene->addChild(screen);
    look(screen, "loading");
}

TEST_P(ShellScreens, NewGameWizardFirstPage)
{
    KVNewGame* screen = KVNewGame::create();
    scene->addChild(screen);
    look(screen, "wizard-start");
    // A template below the first chosen: its row's frame stands round it
    // alone, clear of the row above.
    sg::SGArray* templates = screen->getTemplates();
    ASSERT_NE(templates, nullptr);
    ASSERT_GE(templates->count(), 2u) << "the profile holds templates to choose among";
    auto* second = static_cast<KVETemplateModel*>(templates->objectAtIndex(1));
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), second->getName(), {}));
    tick(0.5f);
    look(screen, "wizard-start-second-template");
}

// The template screen's part for the pages it opens: the captain being made.
class WizardHost : public KVNewGameDelegate {
public:
    void reloadTemplates(int) override {}
};

// A captain half-way through the wizard: a profession, a ship and a name.
KVEGameNewCharacterModel* wizardCaptain(CCGDataDb* data)
{
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    captain->setDisplayName("Ilse Varga");
    captain->setProfessionId(1);
    captain->setShip(data->readShipType(3));
    captain->setPriority(KVEGameNewCharacterModel::kContacts, 3);
    return captain;
}

// Every ship row of the wizard's ship page stands its picture on the mass
// caption at the row's foot: no pixel of the picture falls on the caption's
// letters (the frame drawn with and without it). draw gives the running
// frame; toPixels turns a box of points into the frame's pixels.
void expectShipPicturesClearOfTheirMass(sg::SGNode* screen, const std::function<sgtest::DrawnFrame()>& draw,
                                        const std::function<sg::SGRect(const sg::SGRect&)>& toPixels)
{
    constexpr int kPictureTag = 124;
    constexpr int kMassTag = 301;
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(screen, order);
    std::vector<std::pair<sg::SGNode*, sg::SGLabelBMFont*>> rows;
    for (sg::SGNode* node : order) {
        auto* mass = node->getTag() == kPictureTag && node->getParent() != nullptr
                         ? dynamic_cast<sg::SGLabelBMFont*>(node->getParent()->getChildByTag(kMassTag))
                         : nullptr;
        if (mass != nullptr && screentest::shownOnScreen(node)) {
            rows.emplace_back(node, mass);
        }
    }
    ASSERT_FALSE(rows.empty()) << "no ship row shown";
    const sgtest::DrawnFrame with = draw();
    if (with.empty()) {
        return;
    }
    for (const auto& [picture, mass] : rows) {
        // The picture stands where the row puts it.
        EXPECT_FLOAT_EQ(picture->getPositionX(), 10.0f) << mass->getString();
        EXPECT_FLOAT_EQ(picture->getPositionY(), 15.0f) << mass->getString();
        EXPECT_FLOAT_EQ(picture->getScale(), 0.65f) << mass->getString();
        // The letters fill the label's line but for its empty top and foot.
        const sg::SGRect line = screentest::worldBox(mass);
        const sg::SGRect letters(line.getMinX(), line.getMinY() + 0.15f * line.size.height, line.size.width,
                                 0.7f * line.size.height);
        const sg::SGRect box = screentest::worldBox(picture);
        ASSERT_TRUE(box.intersectsRect(letters)) << "the picture's box reaches over the caption";
        picture->setVisible(false);
        const sgtest::DrawnFrame without = draw();
        picture->setVisible(true);
        EXPECT_EQ(sgtest::differingShare(with, without, toPixels(letters)), 0.0f)
            << "\"" << mass->getString() << "\": the picture's ink covers the caption's letters";
    }
}

TEST_P(ShellScreens, NewGameWizardPages)
{
    databases();
    WizardHost wizard;
    struct Page {
        const char* name;
        std::function<sg::SGLayer*()> make;
    };
    const Page pages[] = {
        {"wizard-priorities", [&] { return KVNewGamePriorityList::create(&wizard); }},
        {"wizard-profession", [&] { return KVNewGameProfession::create(&wizard); }},
        {"wizard-attributes", [&] { return KVNewGameAttributes::create(&wizard); }},
        {"wizard-skills", [&] { return KVNewGameSkills::create(&wizard); }},
        {"wizard-ship", [&] { return KVNewGameShipList::create(&wizard); }},
        {"wizard-contacts", [&] { return KVNewGameContacts::create(&wizard); }},
        {"wizard-profile", [&] { return KVNewGameProfile::create(wizard.getNewCharacter()); }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        wizard.setNewCharacter(wizardCaptain(databases().data.get()));
        sg::SGLayer* screen = page.make();
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        look(screen, page.name);
        if (std::string(page.name) == "wizard-ship") {
            const sg::SGPoint origin = view->getViewPortRect().origin;
            const float scale = view->getScaleX();
            expectShipPicturesClearOfTheirMass(
                screen,
                [this] { return sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); }); },
                [&](const sg::SGRect& box) {
                    return sg::SGRect(box.getMinX() * scale + origin.x, box.getMinY() * scale + origin.y,
                                      box.size.width * scale, box.size.height * scale);
                });
        }
        if (std::string(page.name) == "wizard-profile") {
            // The map, faction and difficulty lines stand beside the
            // backdrop's planet, on open space: none runs across its rim.
            sg::SGTexture2D* backdrop =
                sg::SGTextureCache::sharedTextureCache()->addImage("tiles/Blue-planet-and-interior.jpg");
            sg::SGNode* planet = nullptr;
            for (sg::SGObject* child : *screen->getChildren()) {
                auto* sprite = dynamic_cast<sg::SGSprite*>(child);
                if (sprite != nullptr && sprite->getTexture() == backdrop) {
                    planet = sprite;
                }
            }
            ASSERT_NE(planet, nullptr) << "no planet backdrop";
            const sgtest::DrawnFrame with = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
            planet->setVisible(false);
            const sgtest::DrawnFrame without =
                sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
            planet->setVisible(true);
            const sg::SGPoint origin = view->getViewPortRect().origin;
            const float scale = view->getScaleX();
            for (int tag : {KVNewGameProfile::kMapLabelTag, KVNewGameProfile::kFactionLabelTag,
                            KVNewGameProfile::kDifficultyLabelTag}) {
                sg::SGNode* label = screen->getChildByTag(tag);
                ASSERT_NE(label, nullptr) << tag;
                const sg::SGRect box = screentest::worldBox(label);
                const sg::SGRect pixels(box.getMinX() * scale + origin.x, box.getMinY() * scale + origin.y,
                                        box.size.width * scale, box.size.height * scale);
                if (!with.empty()) {
                    const float share = sgtest::differingShare(with, without, pixels);
                    EXPECT_LT(share, 0.05f) << "the line of tag " << tag << " lies across the planet (" << share
                                            << " of its box on it)";
                }
            }
        }
        scene->removeAllChildren();
        tick(0.1f);
    }
}

// The Starting Contacts picker with three contacts picked, each pressed in
// its list: the summary column's lines of what they offer, framed, stand
// whole in the column's view.
TEST_P(ShellScreens, NewGameWizardContactsWithContactsPicked)
{
    databases();
    WizardHost wizard;
    wizard.setNewCharacter(wizardCaptain(databases().data.get()));
    KVNewGameContacts* screen = KVNewGameContacts::create(&wizard);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    tick(0.5f);
    for (const char* contact : {"Broker", "Fixer", "Harbourmaster"}) {
        ASSERT_TRUE(sgtest::pressCellCaption(screen->getContactTable(), contact, pressWay())) << contact;
        tick(0.5f);
    }
    ASSERT_FALSE(screen->getSummaryLines().empty());
    ASSERT_NE(screen->getSummaryLines().back().icon, "") << "no line of what the contacts offer";
    look(screen, "wizard-contacts-picked");
}

// Each detail page as a player reaches it: the customising page's priority
// button of a row pressed where it is drawn, the page opened over the hidden
// controls of the customising page with whatever its opener sets up (the
// profession's detail, the ship's panel); Escape goes back for the next.
TEST_P(ShellScreens, NewGameWizardDetailPagesFromTheirRows)
{
    databases();
    WizardHost wizard;
    wizard.setNewCharacter(wizardCaptain(databases().data.get()));
    KVNewGamePriorityList* list = KVNewGamePriorityList::create(&wizard);
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    tick(1.0f);
    // The page of each area, by the area's number.
    const char* const pageOfArea[] = {"", "attributes", "skills", "profession", "ship", "contacts"};
    KVEGameNewCharacterModel* captain = wizard.getNewCharacter();
    const int levelOfArea[] = {0,
                               captain->getAttributePriority(),
                               captain->getSkillPriority(),
                               captain->getExperiencePriority(),
                               captain->getShipPriority(),
                               captain->getContactPriority()};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        int area = 0;
        for (int a = 1; a <= 5; ++a) {
            if (levelOfArea[a] == level) {
                area = a;
            }
        }
        ASSERT_GE(area, 1);
        ASSERT_TRUE(sgtest::pressIcon(list, "btn_priority" + std::to_string(level) + "_normal.png"));
        tick(0.5f);
        ASSERT_TRUE(list->isDetailOpen());
        // Nothing of the customising page stands beside or under the page:
        // no half-covered panel, no button of its own.
        sg::SGNode* detail = list->getOpenDetail();
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            if (node == detail || !node->isVisible()) {
                return;
            }
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && label->getString()[0] != '\0') {
                ADD_FAILURE() << "\"" << label->getString() << "\" of the customising page shows beside its "
                              << pageOfArea[area] << " page";
            }
            if (dynamic_cast<sg::SGMenuItem*>(node) != nullptr) {
                ADD_FAILURE() << "a button of the customising page shows beside its " << pageOfArea[area] << " page";
                return;
            }
            if (sg::SGArray* children = node->getChildren()) {
                for (sg::SGObject* child : *children) {
                    walk(static_cast<sg::SGNode*>(child));
                }
            }
        };
        walk(list);
        look(detail, std::string("wizard-detail-") + pageOfArea[area]);
        pressBack();
        tick(0.5f);
        ASSERT_FALSE(list->isDetailOpen());
    }
}

// The captain page's pickers, each opened by its Change button, and the new
// map page.
TEST_P(ShellScreens, NewGameWizardPickersAndNewMap)
{
    databases();
    WizardHost wizard;
    const struct {
        const char* name;
        const char* icon;
    } pickers[] = {
        {"wizard-map-list", "btn_cc_map_normal.png"},
        {"wizard-faction-list", "btn_cc_faction_normal.png"},
        {"wizard-difficulty", "btn_cc_difficulty_normal.png"},
    };
    for (const auto& picker : pickers) {
        SCOPED_TRACE(picker.name);
        wizard.setNewCharacter(wizardCaptain(databases().data.get()));
        KVNewGameProfile* profile = KVNewGameProfile::create(wizard.getNewCharacter());
        ASSERT_NE(profile, nullptr);
        scene->addChild(profile);
        tick(0.5f);
        ASSERT_TRUE(sgtest::pressMatching(profile, picker.name, sgtest::itemWithIcon(picker.icon), pressWay()));
        look(profile->getOpenPicker(), picker.name);
        scene->removeAllChildren();
        tick(0.1f);
    }
    KVNewGameNewMap* newMap = KVNewGameNewMap::create();
    ASSERT_NE(newMap, nullptr);
    scene->addChild(newMap);
    look(newMap, "wizard-new-map");
}

// The map list with a galaxy of a seed chosen: the seed's copy button hangs
// under the seed's letters and leaves them to read.
TEST_P(ShellScreens, NewGameWizardMapListWithASeed)
{
    databases();
    WizardHost wizard;
    wizard.setNewCharacter(wizardCaptain(databases().data.get()));
    KVNewGameProfile* profile = KVNewGameProfile::create(wizard.getNewCharacter());
    ASSERT_NE(profile, nullptr);
    scene->addChild(profile);
    tick(0.5f);
    ASSERT_TRUE(pressIcon(profile, "btn_cc_map_normal.png"));
    tick(0.5f);
    auto* list = dynamic_cast<KVNewGameMapList*>(profile->getOpenPicker());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pressCellCaption(list->getTableView(), "Default Map"));
    tick(0.5f);
    ASSERT_NE(findByTag(list, KVNewGameMapList::kCopyMenuTag), nullptr) << "a seed to copy";
    look(list, "wizard-map-list-seed");
}

// The galaxy preview of the wizard's map list: the first default galaxy on
// its world tile map with its marks, the header with the map's name and
// seed, and the Back button on its bottom panel.
TEST_P(ShellScreens, GalaxyPreview)
{
    databases();
    sg::SGScene* previewScene = KVQuadrantMapPreview::create(1);
    ASSERT_NE(previewScene, nullptr);
    scene->addChild(previewScene, 99);
    auto* preview = dynamic_cast<KVQuadrantMapPreview*>(previewScene->getChildren()->objectAtIndex(0));
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->getTileMap(), nullptr);
    tick(0.5f);
    // The galaxy pans beyond the window; the screen's controls are its HUD.
    look(preview->getHudLayer(), "galaxy-preview");
}

TEST_P(ShellScreens, EscapeMenu)
{
    makeCareers();
    databases().profile->activateGame(1);
    auto host = std::make_unique<captaintest::RecordingRegionMap>();
    host->openActiveGame();
    KV2GameDataModel* gameData = gamedb::readGameDataModel2(*host->getGameDb(), 1);
    gameData->retain();
    host->setGameData(gameData);
    KVEMenuBox* menu = KVEMenuBox::create(host.get(), host.get());
    scene->addChild(menu, 23);
    look(menu, "escape-menu");
    // The side panel of the links lies under the hatched strip at the right
    // edge, which is drawn after it: the panel reads through the strip.
    const std::vector<sg::SGNode*> banners = shownFrames(menu, "ui_overlay_announcement.png");
    ASSERT_EQ(banners.size(), 1u);
    sg::SGTexture2D* hex = sg::SGTextureCache::sharedTextureCache()->addImage("tiles/tiler_hex.png");
    sg::SGNode* strip = nullptr;
    for (sg::SGObject* child : *menu->getChildren()) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(child);
        if (sprite != nullptr && sprite->getTexture() == hex && !sprite->isFlipX()) {
            strip = sprite;
        }
    }
    ASSERT_NE(strip, nullptr) << "no hatched strip at the right edge";
    const sg::SGRect panel = screentest::worldBox(banners[0]);
    const sg::SGRect band = screentest::worldBox(strip);
    const float left = std::max(panel.getMinX(), band.getMinX());
    const float bottom = std::max(panel.getMinY(), band.getMinY());
    const float width = std::min(panel.getMaxX(), band.getMaxX()) - left;
    const float height = std::min(panel.getMaxY(), band.getMaxY()) - bottom;
    ASSERT_GT(width * height, panel.size.width * panel.size.height / 2) << "the strip lies over most of the panel";
    const sg::SGPoint origin = view->getViewPortRect().origin;
    const float scale = view->getScaleX();
    const sg::SGRect pixels(left * scale + origin.x, bottom * scale + origin.y, width * scale, height * scale);
    const sgtest::DrawnFrame with = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
    banners[0]->setVisible(false);
    const sgtest::DrawnFrame without =
        sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
    banners[0]->setVisible(true);
    if (!with.empty()) {
        EXPECT_GT(sgtest::differingShare(with, without, pixels), 0.5f) << "the side panel is hidden by the strip";
    }
    scene->removeAllChildren();
    host.reset();
}

INSTANTIATE_TEST_SUITE_P(Windows, ShellScreens, ::testing::ValuesIn(kWindows), windowName);

// The Load screen in the narrowest windows: the design is 1742 points wide
// there, and the captain's record slid aside for the save slots ends a
// little right of the figure's hand.
class NarrowLoadCaptain : public ShellScreens {};

// The captain's figure stands over the record slid aside for the save
// slots: through the whole of its standing loop, neither a man with a blade
// nor one with a snubber (the larger figures) draws over a letter of the
// record, the map seed's line the lowest and nearest to the hand.
TEST_P(NarrowLoadCaptain, TheFigureLeavesEveryLetterOfTheSlidRecord)
{
    makeCareers();
    sgtest::ownSql(*databases().profile->getDb(),
                   "UPDATE Games SET game_setup1 = '1-1-1-1-0-0-weapon_blade_sabre-' WHERE _id = 1;");
    sgtest::ownSql(*databases().profile->getDb(),
                   "UPDATE Games SET game_setup1 = '1-2-2-5-0-0-weapon_snubber-' WHERE _id = 2;");
    CCGMainMenu* menu = CCGMainMenu::create();
    scene->addChild(menu);
    frame();
    ASSERT_TRUE(pressIcon(menu, "btn_loadgame_normal.png"));
    tick(0.5f);
    auto* screen = dynamic_cast<KVMenuManageGames*>(
        sgtest::findNode(scene, [](sg::SGNode* node) { return dynamic_cast<KVMenuManageGames*>(node) != nullptr; }));
    ASSERT_NE(screen, nullptr) << "Load Game opens the saved captains";
    tick(1.5f);  // the spark round the first row has run
    ASSERT_TRUE(pressIcon(screen, "btn_newgame_saveslots_normal.png"));
    tick(1.0f);
    ASSERT_TRUE(screen->getSlotPanelShown());

    const sg::SGPoint origin = view->getViewPortRect().origin;
    const float scale = view->getScaleX();
    const int width = GetParam().width;
    const int height = GetParam().height;
    const auto draw = [&] { return sgtest::drawOffscreen(width, height, [this] { redraw(); }); };
    const auto differs = [](const sgtest::DrawnFrame& a, const sgtest::DrawnFrame& b, int x, int y) {
        const sgtest::Pixel p = a.at(x, y);
        const sgtest::Pixel q = b.at(x, y);
        return std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24;
    };
    for (const char* captain : {"Ada Vey", "Bo Lind"}) {
        SCOPED_TRACE(captain);
        if (std::string(captain) != "Ada Vey") {
            ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), captain, pressWay()));
            tick(0.5f);
        }
        ASSERT_TRUE(screen->getSlotPanelShown()) << "the record is built slid aside";
        sg::SGNode* figure = screen->getFigure();
        ASSERT_NE(figure, nullptr);
        ASSERT_TRUE(figure->isVisible());
        std::vector<sg::SGNode*> lines;
        for (sg::SGNode* node : findAllByTag(screen->getDetailPanel(), -1)) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label != nullptr && label->getString()[0] != '\0' && screentest::shownOnScreen(label)) {
                lines.push_back(label);
            }
        }
        ASSERT_GE(lines.size(), 7u) << "the record's lines";
        // Five moments of the two-second standing loop, its sway's top among them.
        for (int moment = 0; moment < 5; ++moment) {
            SCOPED_TRACE(testing::Message() << "at " << 0.4f * static_cast<float>(moment) << " s of the loop");
            if (moment > 0) {
                tick(0.4f);
            }
            const sgtest::DrawnFrame with = draw();
            figure->setVisible(false);
            const sgtest::DrawnFrame withoutFigure = draw();
            for (sg::SGNode* line : lines) {
                line->setVisible(false);
            }
            const sgtest::DrawnFrame bare = draw();
            for (sg::SGNode* line : lines) {
                line->setVisible(true);
            }
            figure->setVisible(true);
            if (with.empty()) {
                SG_SKIP_FOR_WANT_OF("GL draws nothing offscreen");
            }
            for (sg::SGNode* line : lines) {
                const sg::SGRect box = screentest::worldBox(line);
                const int left = static_cast<int>(box.getMinX() * scale + origin.x);
                const int right = static_cast<int>(std::ceil(box.getMaxX() * scale + origin.x));
                const int bottom = static_cast<int>(box.getMinY() * scale + origin.y);
                const int top = static_cast<int>(std::ceil(box.getMaxY() * scale + origin.y));
                int letters = 0;
                int covered = 0;
                for (int y = std::max(bottom, 0); y < std::min(top, height); ++y) {
                    for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                        if (differs(withoutFigure, bare, x, y)) {
                            ++letters;
                            covered += differs(with, withoutFigure, x, y) ? 1 : 0;
                        }
                    }
                }
                const std::string text = static_cast<sg::SGLabelBMFont*>(line)->getString();
                EXPECT_GT(letters, 20) << "\"" << text << "\" is drawn";
                EXPECT_EQ(covered, 0) << "the figure draws over " << covered << " of the " << letters
                                      << " pixels of the letters of \"" << text << "\"";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, NarrowLoadCaptain, ::testing::Values(kWindows[0], kWindows[1], kWindows[8]),
                         windowName);

// ---- The map's screens -----------------------------------------------------

using MapScreens = AtWindow<maptest::RegionMapSaveTest>;

TEST_P(MapScreens, RegionMapWithHudAndEventList)
{
    KVRegionMapScene* map =
        KVRegionMapScene::create(databases().save.get(), databases().data.get(), &turns, true);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    KVRegionMapHud* hud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(hud, nullptr);
    map->setMapHud(hud);
    // The arrival's banner over, the HUD shows with a few events logged.
    hud->showHud();
    hud->fadeOutCurtain();
    const char* const events[] = {"Arrived at World 1", "Refuelled the Kestrel at the starport",
                                  "A trader speaks of pirates near the gate"};
    for (const char* text : events) {
        map->addLogEntry(KVEShipsLogModel::createEntry(200, 7, text, ""), true);
    }
    look(hud, "region-map");
}

// The map as a career enters it: a captain aboard, fuel in the tanks, a
// waypoint set and a ship with a long name. Entering refreshes every figure
// of the HUD, so the date under the header and the range line at the bottom
// edge are written, and each must read whole at every size.
TEST_P(MapScreens, RegionMapEnteredWithALongShipName)
{
    addShipCrewMember(ship, 1, "Captain Ilse Varga");
    exec("UPDATE GameShip SET displayName = 'Indomitable Wanderer of the Farthest Korth Expanse', fuel = 100, "
         "fuelMax = 120, hull = 120, hullMax = 120, destTileX = 40, destTileY = 20;");
    exec("UPDATE GameData SET money = 88500, turn = 214;");
    KVRegionMapScene* map =
        KVRegionMapScene::create(databases().save.get(), databases().data.get(), &turns, true);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    KVRegionMapHud* hud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(hud, nullptr);
    map->setMapHud(hud);
    map->setHud(hud);
    hud->showHud();
    hud->fadeOutCurtain();
    // What the scene's entry does once its fade is over.
    hud->refreshAll();
    map->addLogEntry(KVEShipsLogModel::createEntry(214, 7, "Arrived at World 1", ""), true);
    tick(1.0f);
    ASSERT_NE(hud->getDateLabel(), nullptr);
    EXPECT_STREQ(hud->getDateLabel()->getString(), "Date: 210.21AE");
    KVRegionMapHudEverywhere* bar = hud->getHudBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getRangeLabel(), nullptr);
    EXPECT_NE(std::string(bar->getRangeLabel()->getString()).find(" AU to Waypoint"), std::string::npos)
        << bar->getRangeLabel()->getString();
    look(hud, "region-map-entered");
}

// The options opened from the game menu over the map: the map's header and
// the event list stay behind the options' panel.
TEST_P(MapScreens, OptionsOverTheMap)
{
    KVRegionMapScene* map =
        KVRegionMapScene::create(databases().save.get(), databases().data.get(), &turns, true);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    KVRegionMapHud* hud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(hud, nullptr);
    map->setMapHud(hud);
    hud->showHud();
    hud->fadeOutCurtain();
    map->addLogEntry(KVEShipsLogModel::createEntry(200, 7, "Arrived at World 1", ""), true);
    tick(1.0f);
    map->openOptions();
    CCGOptionsMenu* options = nullptr;
    if (sg::SGArray* children = hud->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* found = dynamic_cast<CCGOptionsMenu*>(children->objectAtIndex(i))) {
                options = found;
            }
        }
    }
    ASSERT_NE(options, nullptr);
    look(options, "options-over-map", kButtonsAcrossTheFoot);
}

// The save slots opened from the game menu over the map: the four slots in
// their panel, the Back button below them.
TEST_P(MapScreens, SaveSlotsOverTheMap)
{
    KVRegionMapScene* map =
        KVRegionMapScene::create(databases().save.get(), databases().data.get(), &turns, true);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    KVRegionMapHud* hud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(hud, nullptr);
    map->setMapHud(hud);
    hud->showHud();
    hud->fadeOutCurtain();
    tick(1.0f);
    map->openSaveSlots();
    KVGameSaveSlotMenu* slots = nullptr;
    if (sg::SGArray* children = hud->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* found = dynamic_cast<KVGameSaveSlotMenu*>(children->objectAtIndex(i))) {
                slots = found;
            }
        }
    }
    ASSERT_NE(slots, nullptr);
    // Its buttons still stand across the panel's foot: to be mended.
    look(slots, "save-slots-over-map", kButtonsAcrossTheFoot);
    // The slots side by side each show their box and their empty slot's
    // picture whole, whichever pixels the window's scale lays them on.
    expectSideBordersShown(slots, "ui_frame_dropout.png", "save-slots-over-map");
    expectSideBordersShown(slots, "ui_slaveslot_empty.png", "save-slots-over-map");
}

TEST_P(MapScreens, RegionMapAfterTheWindowIsResized)
{
    startInAnotherWindow();
    KVRegionMapScene* map =
        KVRegionMapScene::create(databases().save.get(), databases().data.get(), &turns, true);
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    KVRegionMapHud* hud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(hud, nullptr);
    map->setMapHud(hud);
    hud->showHud();
    hud->fadeOutCurtain();
    map->addLogEntry(KVEShipsLogModel::createEntry(200, 7, "Arrived at World 1", ""), true);
    tick(1.0f);
    resizeToTheCase();
    look(hud, "region-map-resized");
}

TEST_P(MapScreens, GalacticMap)
{
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    KVQuadrantMap* galaxy = KVQuadrantMap::create(map, databases().data.get());
    ASSERT_NE(galaxy, nullptr);
    scene->addChild(galaxy, 50);
    look(galaxy, "galactic-map");
}

// The galactic map as the game pushes it: a scene of its own (the region map
// is not drawn beneath), the galaxy's picture behind the quadrants, the gates'
// lines between them, and the HUD bar titled "Galactic Map" with its hex menu
// beside the navigation panel.
TEST_P(MapScreens, GalacticMapScene)
{
    // A galaxy of the template's first twenty quadrant slots, of several
    // regions and owners, joined by most of the template's gates between
    // them; the fixture's gate to a quadrant off the map is closed.
    const std::string first = std::to_string(quadrantId), last = std::to_string(quadrantId + 19);
    exec("UPDATE map.MapQuadrant SET active = CASE WHEN _id BETWEEN " + first + " AND " + last +
         " THEN 1 ELSE 0 END;");
    exec("UPDATE map.MapQuadrant SET regionId = 1 + _id % 30, factionId = 1 + _id % 9 WHERE _id BETWEEN " + first +
         " AND " + last + " AND _id <> " + first + ";");
    exec("DELETE FROM map.MapGate WHERE quadrant2_id = 999;");
    exec("UPDATE map.MapGate SET active = 1 WHERE quadrant1_id BETWEEN " + first + " AND " + last +
         " AND quadrant2_id BETWEEN " + first + " AND " + last + " AND _id % 4 <> 0;");
    ASSERT_GT(sql("SELECT COUNT(*) FROM map.MapGate WHERE active = 1;"), 10);
    addShipCrewMember(ship, 1, "Captain Ilse Varga");
    exec("UPDATE GameShip SET fuel = 80, fuelMax = 120;");
    // A course planned to the next quadrant: its waypoint is marked.
    exec("DELETE FROM GamePathStep; INSERT INTO GamePathStep (quadrantId, worldId) VALUES (" +
         std::to_string(quadrantId + 1) + ", 0);");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    map->setVisible(false);
    sg::SGScene* galaxyScene = KVQuadrantMap::createScene(map, databases().data.get(), &turns);
    ASSERT_NE(galaxyScene, nullptr);
    scene->addChild(galaxyScene, 50);
    KVQuadrantMap* galaxy = nullptr;
    for (sg::SGObject* child : *galaxyScene->getChildren()) {
        if (auto* found = dynamic_cast<KVQuadrantMap*>(child)) {
            galaxy = found;
        }
    }
    ASSERT_NE(galaxy, nullptr);
    tick(1.0f);
    // The galaxy's picture lies behind the quadrants at its own size. This
    // galaxy's open quadrants lie in a corner of the grid, so from the ship's
    // quadrant the window reaches past the picture: there its rim must be the
    // black of empty space, as the window is, so that no seam shows.
    const sg::SGSize win = director->getWinSize();
    sg::SGSprite* picture = nullptr;
    for (sg::SGObject* child : *galaxy->getTileLayer()->getChildren()) {
        if (auto* sprite = dynamic_cast<sg::SGSprite*>(child); sprite != nullptr && sprite->getZOrder() < 0) {
            picture = sprite;
        }
    }
    ASSERT_NE(picture, nullptr) << "a picture lies behind the quadrants";
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f) << "at its own size";
    {
        // The drifting stars stand over everything; the rim is read without them.
        std::vector<sg::SGNode*> stars;
        for (sg::SGObject* child : *galaxy->getChildren()) {
            if (auto* system = dynamic_cast<sg::SGParticleSystemQuad*>(child); system != nullptr && system->isVisible()) {
                system->setVisible(false);
                stars.push_back(system);
            }
        }
        const sgtest::DrawnFrame shot =
            sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { this->frame(); });
        for (sg::SGNode* system : stars) {
            system->setVisible(true);
        }
        ASSERT_FALSE(shot.empty());
        const sg::SGRect box = screentest::worldBox(picture);
        const sg::SGPoint origin = view->getViewPortRect().origin;
        const float scale = view->getScaleX();
        int samples = 0, dark = 0;
        auto sample = [&](float x, float y) {
            const int px = static_cast<int>(x * scale + origin.x), py = static_cast<int>(y * scale + origin.y);
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) {
                return;
            }
            const sgtest::Pixel p = shot.at(px, py);
            ++samples;
            dark += p[0] + p[1] + p[2] < 45 ? 1 : 0;
        };
        // Just inside and just outside each edge of the picture that crosses
        // the map's part of the window, between the HUD's bars.
        const float left = box.getMinX(), right = box.getMaxX(), bottom = box.getMinY(), top = box.getMaxY();
        const float low = 120, high = win.height - 120;
        for (float d : {-6.0f, -2.0f, 2.0f, 6.0f}) {
            for (float t = 8; t < std::max(win.width, win.height); t += 16) {
                const bool inBand = t > low && t < high;
                if (left > 0 && left < win.width && inBand) sample(left + d, t);
                if (right > 0 && right < win.width && inBand) sample(right + d, t);
                if (bottom > low && bottom < high && t < win.width) sample(t, bottom + d);
                if (top > low && top < high && t < win.width) sample(t, top + d);
            }
        }
        if (samples > 0) {
            EXPECT_GT(dark, samples * 9 / 10) << dark << " of " << samples
                                              << " pixels at the picture's edges are dark: a seam shows";
        }
    }
    // The quadrants stand on their slots of the world tile map, which the
    // hidden quadrant layer names; the ship's quadrant is in the middle.
    ASSERT_NE(galaxy->getTileMap(), nullptr);
    ASSERT_EQ(galaxy->getQuadrants()->count(), 20u);
    SGDICT_FOREACH(galaxy->getQuadrants(), element)
    {
        auto* q = static_cast<KVEMapQuadrantModel*>(element->getObject());
        const sg::SGPoint tile(static_cast<float>(q->getTileX()), static_cast<float>(q->getTileY()));
        EXPECT_EQ(galaxy->getQuadrantTilesLayer()->tileGIDAt(tile), static_cast<uint32_t>(q->getId())) << q->getId();
    }
    const sg::SGPoint here = galaxy->getTileLayer()->convertToWorldSpace(galaxy->geometry().positionForTileCoord(
        sg::SGPoint(static_cast<float>(galaxy->currentTileX), static_cast<float>(galaxy->currentTileY))));
    EXPECT_NEAR(here.x, win.width / 2, 1.0f);
    EXPECT_EQ(galaxy->quadrantAtWindowPoint(here), quadrantId);
    // The gate between the two quadrants is drawn as a line.
    SGDICT_FOREACH(galaxy->getGates(), element)
    {
        sg::SGNode* node = galaxy->getLinesLayer()->getChildByTag(KVGalaxyMapLayer::kLineTagBase + element->getIntKey());
        ASSERT_NE(node, nullptr);
        EXPECT_NE(dynamic_cast<sg::extension::SGScale9Sprite*>(node->getChildByTag(KVGalaxyMapLayer::kPlainLineTag)),
                  nullptr)
            << "gate " << element->getIntKey() << " has no line drawn";
    }
    // The HUD bar's title.
    bool titled = false;
    std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && screentest::shownOnScreen(label)) {
            titled = titled || std::string(label->getString()) == "Galactic Map";
        }
        if (sg::SGArray* children = node->getChildren()) {
            for (sg::SGObject* child : *children) {
                walk(static_cast<sg::SGNode*>(child));
            }
        }
    };
    walk(galaxyScene);
    EXPECT_TRUE(titled) << "no \"Galactic Map\" header";
    // The ship's ring and the waypoint's selector show on the screen: drawn
    // beneath the quadrants' marks, they stand out around them.
    const sg::SGSize design = director->getWinSize();
    for (sg::SGNode* marker : {galaxy->getCurrentMarker(), galaxy->getWaypointMarker()}) {
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(marker->isVisible());
        const sgtest::DrawnFrame with =
            sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { this->frame(); });
        marker->setVisible(false);
        const sgtest::DrawnFrame without = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
        marker->setVisible(true);
        const sg::SGPoint at = marker->getParent()->convertToWorldSpace(marker->getPosition());
        ASSERT_TRUE(at.x > 40 && at.y > 40 && at.x < design.width - 40 && at.y < design.height - 40)
            << "the marker lies on the screen";
        const sg::SGPoint origin = view->getViewPortRect().origin;
        const float scale = view->getScaleX();
        const sg::SGRect pixels((at.x - 40) * scale + origin.x, (at.y - 40) * scale + origin.y, 80 * scale, 80 * scale);
        EXPECT_GT(sgtest::differingShare(with, without, pixels), 0.03f)
            << (marker == galaxy->getCurrentMarker() ? "the ship's ring" : "the waypoint") << " cannot be seen";
    }
    // The galaxy pans beyond the window; the screen's controls are its HUD.
    look(galaxy->getHudLayer(), "galactic-map-scene");

    // A click on the ship's quadrant opens its panel, whose title reads in
    // its three parts: name, owner and economy.
    clickAt(here);
    tick(0.5f);
    sg::SGNode* box = nullptr;
    for (sg::SGObject* child : *galaxyScene->getChildren()) {
        if (auto* node = static_cast<sg::SGNode*>(child); node->getZOrder() == 99 && node->isVisible()) {
            box = node;
        }
    }
    ASSERT_NE(box, nullptr) << "no panel for the clicked quadrant";
    sg::SGLabelBMFont* title = nullptr;
    std::function<void(sg::SGNode*)> findTitle = [&](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            label != nullptr && std::string(label->getString()).find('\t') != std::string::npos) {
            title = title != nullptr ? title : label;
        }
        if (sg::SGArray* children = node->getChildren()) {
            for (sg::SGObject* child : *children) {
                findTitle(static_cast<sg::SGNode*>(child));
            }
        }
    };
    findTitle(box);
    ASSERT_NE(title, nullptr) << "the panel has no title";
    // Between the parts at least two spaces' room on the screen.
    const std::string text = title->getString();
    const size_t tab = text.find('\t');
    auto* before = dynamic_cast<sg::SGSprite*>(title->getChildByTag(static_cast<int>(tab) - 1));
    size_t next = text.find_first_not_of('\t', tab);
    auto* after = dynamic_cast<sg::SGSprite*>(title->getChildByTag(static_cast<int>(next)));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_GT(screentest::worldBox(after).getMinX() - screentest::worldBox(before).getMaxX(), 2 * 8 * title->getScaleX())
        << "the title's parts run together: " << text;
    look(box, "galactic-map-quadrant");
}

// The galaxy dragged until a quadrant's name slides under the bar's captain
// name in the top corner. The bar's name still reads whole: it stands on a
// dark plate of its own, so the name of the map shows neither through its
// strokes, nor beside them, nor anywhere in the line the name takes. Around
// the captain's letters, the picture is the one drawn over bare space.
TEST_P(MapScreens, TheCaptainsNameReadsOverAQuadrantsName)
{
    const std::string first = std::to_string(quadrantId), last = std::to_string(quadrantId + 19);
    exec("UPDATE map.MapQuadrant SET active = CASE WHEN _id BETWEEN " + first + " AND " + last +
         " THEN 1 ELSE 0 END;");
    addShipCrewMember(ship, 1, "Captain Ilse Varga");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    map->setVisible(false);
    sg::SGScene* galaxyScene = KVQuadrantMap::createScene(map, databases().data.get(), &turns);
    ASSERT_NE(galaxyScene, nullptr);
    scene->addChild(galaxyScene, 50);
    KVQuadrantMap* galaxy = nullptr;
    for (sg::SGObject* child : *galaxyScene->getChildren()) {
        if (auto* found = dynamic_cast<KVQuadrantMap*>(child)) {
            galaxy = found;
        }
    }
    ASSERT_NE(galaxy, nullptr);
    tick(1.0f);
    KVRegionMapHudEverywhere* bar = nullptr;
    std::vector<sg::SGLabelBMFont*> names;
    std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
        if (auto* found = dynamic_cast<KVRegionMapHudEverywhere*>(node)) {
            bar = found;
        }
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && *label->getString() != '\0') {
            names.push_back(label);
        }
        if (sg::SGArray* children = node->getChildren()) {
            for (sg::SGObject* child : *children) {
                walk(static_cast<sg::SGNode*>(child));
            }
        }
    };
    walk(galaxy->getHudLayer());
    ASSERT_NE(bar, nullptr) << "the galactic map has no HUD bar";
    sg::SGLabelBMFont* captain = bar->getCaptainNameLabel();
    ASSERT_NE(captain, nullptr);
    ASSERT_STREQ(captain->getString(), "Captain Ilse Varga");
    sg::SGNode* plate = bar->getCaptainNamePlate();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->isVisible());
    EXPECT_TRUE(screentest::worldBox(plate).containsPoint(
        sg::SGPoint(screentest::worldBox(captain).getMaxX(), screentest::worldBox(captain).getMinY())))
        << "the plate reaches under the whole name";
    names.clear();
    walk(galaxy->getTileMap());
    ASSERT_FALSE(names.empty()) << "the quadrants carry no names";

    // The quadrant's name to drag under the captain's: the one the shortest
    // drag brings there, its letters a little lower and to the right, so
    // that the two lines cross.
    const sg::SGSize win = director->getWinSize();
    const sg::SGRect held = screentest::worldBox(captain);
    const sg::SGPoint target(held.getMidX() + held.size.width * 0.25f, held.getMidY() - 6.0f);
    sg::SGLabelBMFont* slid = nullptr;
    sg::SGPoint by;
    for (sg::SGLabelBMFont* name : names) {
        const sg::SGRect box = screentest::worldBox(name);
        const sg::SGPoint move(target.x - box.getMidX(), target.y - box.getMidY());
        if (slid == nullptr || std::hypot(move.x, move.y) < std::hypot(by.x, by.y)) {
            slid = name;
            by = move;
        }
    }
    ASSERT_LT(std::abs(by.x), win.width / 2 - 20) << "no quadrant's name lies within a drag of the corner";
    ASSERT_LT(std::abs(by.y), win.height / 2 - 20) << "no quadrant's name lies within a drag of the corner";
    // Where a drag by that much leaves the galaxy: a drag moves the map's
    // layer by the pointer's path.
    galaxy->setPosition(sg::SGPoint(galaxy->getPosition().x + by.x, galaxy->getPosition().y + by.y));
    tick(1.0f);
    const sg::SGRect under = screentest::worldBox(slid);
    ASSERT_TRUE(under.intersectsRect(held)) << "\"" << slid->getString() << "\" at " << boxText(under)
                                            << " is not under the captain's name at " << boxText(held);

    // The drifting stars are drawn over everything; the picture is read without them.
    std::vector<sg::SGNode*> stars;
    for (sg::SGObject* child : *galaxy->getChildren()) {
        if (auto* system = dynamic_cast<sg::SGParticleSystemQuad*>(child); system != nullptr && system->isVisible()) {
            system->setVisible(false);
            stars.push_back(system);
        }
    }
    const int width = GetParam().width;
    const int height = GetParam().height;
    const auto draw = [&](bool withCaptain, bool withQuadrant) {
        captain->setVisible(withCaptain);
        plate->setVisible(withCaptain);
        slid->setVisible(withQuadrant);
        sgtest::DrawnFrame drawn = sgtest::drawOffscreen(width, height, [this] { redraw(); });
        captain->setVisible(true);
        plate->setVisible(true);
        slid->setVisible(true);
        return drawn;
    };
    const sgtest::DrawnFrame both = draw(true, true);
    const sgtest::DrawnFrame captainAlone = draw(true, false);
    const sgtest::DrawnFrame quadrantAlone = draw(false, true);
    const sgtest::DrawnFrame neither = draw(false, false);
    for (sg::SGNode* system : stars) {
        system->setVisible(true);
    }
    if (both.empty()) {
        SG_SKIP_FOR_WANT_OF("GL draws nothing offscreen");
    }
    const auto differs = [](const sgtest::DrawnFrame& a, const sgtest::DrawnFrame& b, int x, int y, int by) {
        const sgtest::Pixel p = a.at(x, y);
        const sgtest::Pixel q = b.at(x, y);
        return std::abs(p[0] - q[0]) > by || std::abs(p[1] - q[1]) > by || std::abs(p[2] - q[2]) > by;
    };
    const sg::SGPoint origin = view->getViewPortRect().origin;
    const float scale = view->getScaleX();
    const int left = std::max(0, static_cast<int>(held.getMinX() * scale + origin.x) - 2);
    const int right = std::min(width, static_cast<int>(std::ceil(held.getMaxX() * scale + origin.x)) + 2);
    const int bottom = std::max(0, static_cast<int>(held.getMinY() * scale + origin.y) - 2);
    const int top = std::min(height, static_cast<int>(std::ceil(held.getMaxY() * scale + origin.y)) + 2);
    // The captain's letters and the pixel on each side of their strokes.
    const auto nearTheLetters = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < width && py < height && differs(captainAlone, neither, px, py, 24)) {
                    return true;
                }
            }
        }
        return false;
    };
    int crossing = 0;
    int showing = 0;
    int underLine = 0;
    int showingInLine = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            if (!differs(quadrantAlone, neither, x, y, 24)) {
                continue;
            }
            const bool shown = differs(both, captainAlone, x, y, 48);
            const bool inLine = x >= left + 2 && x < right - 2 && y >= bottom + 2 && y < top - 2;
            underLine += inLine ? 1 : 0;
            showingInLine += inLine && shown ? 1 : 0;
            if (!nearTheLetters(x, y)) {
                continue;
            }
            ++crossing;
            showing += shown ? 1 : 0;
        }
    }
    ASSERT_GT(crossing, 20) << "\"" << slid->getString() << "\" does not cross the captain's letters";
    // The rim's soft outer edge lets a little through; a bare face shows
    // about half of the other name's pixels there.
    EXPECT_LT(showing, crossing / 4) << "of the " << crossing << " pixels of \"" << slid->getString()
                                      << "\" in and beside the captain's letters, " << showing
                                      << " show there: the two names run into each other";
    // Between the letters too the plate hides the name beneath.
    EXPECT_LT(showingInLine, underLine / 50 + 1)
        << "of the " << underLine << " pixels of \"" << slid->getString() << "\" in the captain's line, "
        << showingInLine << " show between its letters";
}

TEST_P(MapScreens, GateJump)
{
    // The far side of the fixture's gate.
    exec("INSERT OR REPLACE INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES "
         "(999, 'Far Reach', 1, 1, 6);");
    exec("UPDATE map.MapGate SET name = 'Far Gate', length = 3, danger = 2 WHERE quadrant2_id = 999;");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    KVGateJump* jump = KVGateJump::create(2, map, &turns, databases().data.get());
    ASSERT_NE(jump, nullptr);
    scene->addChild(jump, 50);
    look(jump, "gate");
}

TEST_P(MapScreens, GateJumpResult)
{
    exec("INSERT OR REPLACE INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES "
         "(999, 'Far Reach', 1, 1, 6);");
    exec("UPDATE map.MapGate SET name = 'Far Gate', length = 3, danger = 2 WHERE quadrant2_id = 999;");
    // Too little fuel: an emergency jump, whose red lines the result shows.
    exec("UPDATE GameShip SET fuel = 1;");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    KVGateJump* jump = KVGateJump::create(2, map, &turns, databases().data.get());
    ASSERT_NE(jump, nullptr);
    scene->addChild(jump, 50);
    jump->onKeyAction(6001);
    ASSERT_TRUE(jump->isJumpDone());
    look(jump, "gate-jumped");
}

INSTANTIATE_TEST_SUITE_P(Windows, MapScreens, ::testing::ValuesIn(kWindows), windowName);

// ---- The story's cinemas ---------------------------------------------------

// The cinemas draw on their own backdrops; the full screens of the three
// common sizes and the smallest window show how their figures, frames and
// text boxes fit.
const WindowCase kCinemaWindows[] = {
    {"1920x1080", 1920, 1080},
    {"1600x900", 1600, 900},
    {"1280x720", 1280, 720},
    {"1280x720-window", 1270, 612},
    {"1280x720-at-90", 1280, 720, 90},
};

// What is wrong with a picture shown in a frame, one line a fault: the
// picture stands inside its frame and fills it (no side of the frame stands
// off it by more than a sixth of the frame: a 192 x 256 face in a frame made
// for a 340 x 410 portrait stands small in a corner), and the whole frame
// stands inside the window, or past a side edge by at most `sideOverhang`.
std::vector<std::string> framedPictureFaults(const std::string& name, sg::SGNode* picture, sg::SGNode* frame,
                                             const sg::SGSize& win, float sideOverhang = 0.0f)
{
    std::vector<std::string> faults;
    const sg::SGRect face = screentest::worldBox(picture);
    const std::string named = name + " " + boxText(face);
    const sg::SGRect window(0, 0, win.width, win.height);
    if (!insideBox(face, window)) {
        faults.push_back(named + " runs out of the window");
    }
    if (frame == nullptr || !screentest::shownOnScreen(frame)) {
        faults.push_back(named + " has no frame shown round it");
        return faults;
    }
    const sg::SGRect box = screentest::worldBox(frame);
    if (!insideBox(face, box)) {
        faults.push_back(named + " is not inside its frame " + boxText(box));
    }
    const float gapX = std::max(face.getMinX() - box.getMinX(), box.getMaxX() - face.getMaxX());
    const float gapY = std::max(face.getMinY() - box.getMinY(), box.getMaxY() - face.getMaxY());
    if (gapX > box.size.width / 6.0f || gapY > box.size.height / 6.0f) {
        faults.push_back(named + " does not fill its frame " + boxText(box));
    }
    if (!insideBox(box, sg::SGRect(-sideOverhang, 0, win.width + 2 * sideOverhang, win.height))) {
        faults.push_back(named + " has its frame " + boxText(box) + " run out of the window");
    }
    return faults;
}

// What is wrong with the speakers' portraits of a dialogue page stack, one
// line a fault: a shown portrait fills the frame drawn round it and stays
// inside the window, the frame stands inside the window but for the side
// that has stopped speaking, which slides past the edge by what its slide
// takes beyond the columns' 10-point inset, and the panel behind the
// portrait lies wholly behind it (no band of it shows between the portrait
// and its frame).
std::vector<std::string> portraitFaults(const KVStoryLineView& view, const sg::SGSize& win)
{
    std::vector<std::string> faults;
    const struct {
        const char* side;
        sg::SGNode* portrait;
        sg::SGNode* frame;
        sg::SGNode* backing;
    } sides[] = {{"left", view.leftPortrait(), view.leftBoxFrame(), view.leftBackground()},
                 {"right", view.rightPortrait(), view.rightBoxFrame(), view.rightBackground()}};
    for (const auto& side : sides) {
        if (side.portrait == nullptr || !screentest::shownOnScreen(side.portrait)) {
            continue;
        }
        const std::string name = std::string("the ") + side.side + " portrait";
        for (const std::string& fault :
             framedPictureFaults(name, side.portrait, side.frame, win, KVStoryLineView::kSilentSlide - 10.0f)) {
            faults.push_back(fault);
        }
        if (side.backing != nullptr && screentest::shownOnScreen(side.backing)) {
            const sg::SGRect backing = screentest::worldBox(side.backing);
            if (!insideBox(backing, screentest::worldBox(side.portrait))) {
                faults.push_back(name + " " + boxText(screentest::worldBox(side.portrait)) +
                                 " shows the panel behind it " + boxText(backing) + " round its side");
            }
        }
    }
    return faults;
}

// The first node below node (itself included) that the test names.
sg::SGNode* findBelow(sg::SGNode* node, const std::function<bool(sg::SGNode*)>& wanted)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (wanted(node)) {
        return node;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (sg::SGNode* found = findBelow(static_cast<sg::SGNode*>(children->objectAtIndex(i)), wanted)) {
            return found;
        }
    }
    return nullptr;
}

// What is wrong with the members' portraits of a court, one line a fault:
// each member's picture fills the frame drawn round it, inside the window.
std::vector<std::string> courtPortraitFaults(KVCinemaCourtBase* court, const sg::SGSize& win)
{
    std::vector<std::string> faults;
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    sg::SGSpriteFrame* frameImage =
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_blockplayer_dialogbox.png");
    sg::SGArray* members = court->getMembers();
    sg::SGArray* children = court->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* menu = dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i));
        if (menu == nullptr || menu->getZOrder() != KVCinemaCourtBase::kMemberMenuZ) {
            continue;
        }
        for (unsigned j = 0; j < menu->getChildren()->count(); ++j) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(j));
            auto* block = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            std::string icon;
            for (unsigned k = 0; block != nullptr && k < members->count(); ++k) {
                auto* member = static_cast<KVEGenericTableItem*>(members->objectAtIndex(k));
                if (member->getValue1() == block->getValue()) {
                    icon = member->getIcon();
                }
            }
            sg::SGTexture2D* texture = textures->textureForKey(icon.c_str());
            if (texture == nullptr) {
                faults.push_back("a member's picture " + icon + " is not loaded");
                continue;
            }
            sg::SGNode* image = item->getNormalImage();
            sg::SGNode* picture = findBelow(image, [texture](sg::SGNode* n) {
                auto* sprite = dynamic_cast<sg::SGSprite*>(n);
                return sprite != nullptr && sprite->getTexture() == texture;
            });
            sg::SGNode* frame = findBelow(image, [frameImage](sg::SGNode* n) {
                auto* sprite = dynamic_cast<sg::SGSprite*>(n);
                return sprite != nullptr && frameImage != nullptr && sprite->isFrameDisplayed(frameImage);
            });
            if (picture == nullptr) {
                faults.push_back("the member's picture " + icon + " is not shown");
                continue;
            }
            for (const std::string& fault : framedPictureFaults("the member's picture " + icon, picture, frame, win)) {
                faults.push_back(fault);
            }
        }
    }
    return faults;
}

class StoryCinemaScreens : public AtWindow<storyscreen::StoryScreenTest> {
protected:
    void SetUp() override
    {
        AtWindow<storyscreen::StoryScreenTest>::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        registerStoryCinemas();
    }
    void state(int type, int status)
    {
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(type) + ", " +
             std::to_string(status) + ");");
    }
    // The block played as the game plays it, its cinema come in; then a
    // player's taps page into its lines.
    sg::SGNode* openCinema(int block, int taps)
    {
        if (play(block) == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        tick(0.3f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        if (children == nullptr || children->count() == 0) {
            return nullptr;
        }
        auto* cinema = static_cast<sg::SGNode*>(children->objectAtIndex(0));
        const sg::SGSize win = director->getWinSize();
        for (int i = 0; i < taps; ++i) {
            clickAt(sg::SGPoint(win.width / 2, win.height / 2));
            tick(0.2f);
        }
        return cinema;
    }
    void lookAtCinema(sg::SGNode* cinema, const std::string& name, const std::string& allowed)
    {
        ASSERT_NE(cinema, nullptr) << name;
        tick(3.0f);  // titles typed out
        // The cinema runs in a scene of its own, above the player's.
        sg::SGScene* own = scene;
        scene = director->getRunningScene();
        look(cinema, name, allowed);
        if (auto* staged = dynamic_cast<KVCinemaBase*>(cinema)) {
            for (const std::string& fault : portraitFaults(staged->view(), director->getWinSize())) {
                ADD_FAILURE() << name << " in a " << GetParam().name << " window: " << fault;
            }
        }
        if (auto* court = dynamic_cast<KVCinemaCourtBase*>(cinema)) {
            for (const std::string& fault : courtPortraitFaults(court, director->getWinSize())) {
                ADD_FAILURE() << name << " in a " << GetParam().name << " window: " << fault;
            }
        }
        scene = own;
    }
};

struct CinemaShot {
    const char* picture;
    int block;
    std::vector<std::pair<int, int>> states;
    int taps;
    const char* allowed = "";  // a fault the cinema's design means
};

// A court member's name and topic stand below the portrait one clicks.
constexpr const char* kCaptionsBelow = "runs out of its menu item";
// In the lab's core the lines stand higher, above the tank: the oldest of
// the four rises out of the top.
constexpr const char* kOldestLineAbove = "\"An alien containment tank. Heavily modified.\" tag 1 at";

TEST_P(StoryCinemaScreens, EachCinemaAsItsLinesPlay)
{
    const CinemaShot shots[] = {
        {"cinema-broadcast", 7842, {{95, 1}, {96, 1}}, 3},
        {"cinema-second-founding", 7838, {{6018, 1}, {6025, 1}}, 4},
        {"cinema-plague-end", 7839, {{8020, 100}, {10011, 1}, {10012, 1}}, 3},
        {"cinema-vault", 7823, {{2121, 1}, {10014, 5}}, 3},
        {"cinema-lab-scouting", 7835, {{5448, 99999}}, 2},
        {"cinema-lab-flight", 7836, {{5424, 1}, {5451, 1}}, 2},
        {"cinema-lab-core", 7837, {}, 3, kOldestLineAbove},
        {"cinema-uprising", 7824, {}, 0},
        {"cinema-court-rado", 7821, {}, 0, kCaptionsBelow},
        {"cinema-court-lumotte", 7822, {}, 0, kCaptionsBelow},
        {"cinema-court-rado-full", 7821, {{5004, 1}, {5005, 1}, {5006, 1}}, 0, kCaptionsBelow},
    };
    for (const CinemaShot& shot : shots) {
        SCOPED_TRACE(shot.picture);
        exec("DELETE FROM GameState; DELETE FROM GameScore;");
        for (const auto& [type, status] : shot.states) {
            state(type, status);
        }
        lookAtCinema(openCinema(shot.block, shot.taps), shot.picture, shot.allowed);
        // Back to the harness's scene for the next one.
        for (int i = 0; i < 8 && director->getRunningScene() != scene; ++i) {
            director->popScene();
            frame();
        }
        ASSERT_EQ(director->getRunningScene(), scene);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StoryCinemaScreens, ::testing::ValuesIn(kCinemaWindows), windowName);

// The intro as a new captain meets it: the court's wordless beats, then the
// council's lines once the ship stands in orbit.
class IntroCinemaScreens : public AtWindow<introscreen::IntroCinemaTest> {
protected:
    // The departure's narration and creed are written beside the captain's
    // picture, never over it: hidden, the picture changes no pixel of a line.
    void expectCaptainsPictureClearOfTheLines(KVCinema5000Intro* intro)
    {
        sg::SGTexture2D* texture = sg::SGTextureCache::sharedTextureCache()->textureForKey("planets/intro_captain.png");
        sg::SGNode* picture = nullptr;
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(intro->getStageNode(), order);
        std::vector<sg::SGLabelBMFont*> lines;
        for (sg::SGNode* node : order) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(node);
            if (sprite != nullptr && texture != nullptr && sprite->getTexture() == texture) {
                picture = sprite;
            }
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label != nullptr && screentest::shownOnScreen(label) && *label->getString() != '\0') {
                lines.push_back(label);
            }
        }
        ASSERT_NE(picture, nullptr) << "the captain's picture is not staged";
        ASSERT_TRUE(screentest::shownOnScreen(picture)) << "the captain's picture has not faded in";
        ASSERT_EQ(lines.size(), 4u) << "the narration and the three lines of the creed";
        const auto draw = [this] { return sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); }); };
        const sgtest::DrawnFrame with = draw();
        if (with.empty()) {
            return;
        }
        picture->setVisible(false);
        const sgtest::DrawnFrame without = draw();
        picture->setVisible(true);
        const sg::SGPoint origin = view->getViewPortRect().origin;
        const float scale = view->getScaleX();
        for (sg::SGLabelBMFont* line : lines) {
            const sg::SGRect box = screentest::worldBox(line);
            const sg::SGRect pixels(box.getMinX() * scale + origin.x, box.getMinY() * scale + origin.y,
                                    box.size.width * scale, box.size.height * scale);
            EXPECT_EQ(sgtest::differingShare(with, without, pixels), 0.0f)
                << "\"" << line->getString() << "\" at " << box.getMinX() << ", " << box.getMinY() << " to "
                << box.getMaxX() << ", " << box.getMaxY() << " lies over the captain's picture "
                << boxText(screentest::worldBox(picture));
        }
    }
};

TEST_P(IntroCinemaScreens, TheCourtThenTheCouncil)
{
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    sg::SGScene* own = scene;
    scene = director->getRunningScene();
    tick(20.0f);
    look(intro, "intro-court");
    tick(10.5f);  // the departure: the captain's picture and all three lines of the creed shown
    look(intro, "intro-departure");
    expectCaptainsPictureClearOfTheLines(intro);
    tick(17.5f);  // the orbit staged and its first council lines shown
    const sg::SGSize win = director->getWinSize();
    clickAt(sg::SGPoint(win.width / 2, win.height / 2));
    tick(0.5f);
    look(intro, "intro-council");
    for (const std::string& fault : portraitFaults(intro->view(), win)) {
        ADD_FAILURE() << "intro-council in a " << GetParam().name << " window: " << fault;
    }
    // The officer's second line, then the captain answers: the officer falls
    // silent, shrinks and slides towards the window's edge.
    for (int i = 0; i < 2; ++i) {
        clickAt(sg::SGPoint(win.width / 2, win.height / 2));
        tick(0.5f);
    }
    ASSERT_NE(intro->view().leftPortrait(), nullptr) << "the captain speaks";
    look(intro, "intro-council-captain");
    for (const std::string& fault : portraitFaults(intro->view(), win)) {
        ADD_FAILURE() << "intro-council-captain in a " << GetParam().name << " window: " << fault;
    }
    // The speakers' faces show through the frames around them.
    for (sg::SGNode* portrait : {intro->view().leftPortrait(), intro->view().rightPortrait()}) {
        if (portrait != nullptr && portrait->isVisible()) {
            sgtest::DrawnControl shown;
            EXPECT_TRUE(sgtest::findDrawn(portrait, "a speaker's portrait", &shown));
        }
    }
    scene = own;
}

// The arrival's crew walks in from the right and stands in a row at the
// window's edge. The captain, in front, stops 70 points from the edge: the
// pixels his figure draws keep within the 140 points that leaves him, so the
// window cuts off no part of him, through the whole of his standing loop.
TEST_P(IntroCinemaScreens, TheCaptainStandsWholeAtTheWindowsEdge)
{
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    sg::SGScene* own = scene;
    scene = director->getRunningScene();
    tick(44.0f);  // the arrival staged, its crew walked in and standing
    ASSERT_EQ(intro->getStageIndex(), 3) << "the arrival is on the stage";
    ASSERT_FALSE(intro->isStaged()) << "the orbit has not come yet";
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(intro->getStageNode(), order);
    sg::SGNode* captain = nullptr;
    int figures = 0;
    for (sg::SGNode* node : order) {
        if (dynamic_cast<spine::SkeletonAnimation*>(node) != nullptr && node->getParent() == intro->getStageNode()) {
            ++figures;
            if (node->getZOrder() == 10) {
                captain = node;
            }
        }
    }
    EXPECT_EQ(figures, 4) << "the ship, the captain and two officers";
    ASSERT_NE(captain, nullptr) << "the captain's figure is not on the stage";
    const sg::SGSize win = director->getWinSize();
    ASSERT_FLOAT_EQ(captain->getPosition().x, win.width - 70.0f) << "the captain has walked to his place";

    const int width = GetParam().width;
    const int height = GetParam().height;
    const sg::SGPoint origin = view->getViewPortRect().origin;
    const float scale = view->getScaleX();
    const auto draw = [&] { return sgtest::drawOffscreen(width, height, [this] { redraw(); }); };
    const int firstAllowed = static_cast<int>(std::floor((win.width - 140.0f) * scale + origin.x));
    const int edge = static_cast<int>(std::ceil(win.width * scale + origin.x));
    for (int moment = 0; moment < 5; ++moment) {
        SCOPED_TRACE(testing::Message() << "at " << 0.4f * static_cast<float>(moment) << " s of the loop");
        if (moment > 0) {
            tick(0.4f);
        }
        const sgtest::DrawnFrame with = draw();
        captain->setVisible(false);
        const sgtest::DrawnFrame without = draw();
        captain->setVisible(true);
        if (with.empty()) {
            SG_SKIP_FOR_WANT_OF("GL draws nothing offscreen");
        }
        int left = width;
        int right = -1;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const sgtest::Pixel p = with.at(x, y);
                const sgtest::Pixel q = without.at(x, y);
                if (std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    break;
                }
            }
        }
        ASSERT_GE(right, 0) << "the captain's figure draws nothing";
        EXPECT_GE(left, firstAllowed) << "the figure reaches " << (firstAllowed - left)
                                      << " pixels left of the 140 points at the edge";
        EXPECT_LT(right, std::min(edge, width) - 1)
            << "the figure runs into the window's last column: the edge cuts it off";
    }
    scene = own;
}

// The court's speech bubbles stand clear of its four banners: each bubble,
// once faded in, lies off every banner's picture, the captain's reply
// among them while the herald's line still shows beside it.
TEST_P(IntroCinemaScreens, TheCourtsBubblesStandClearOfItsBanners)
{
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    sg::SGScene* own = scene;
    scene = director->getRunningScene();
    std::vector<std::string> bannerFiles;
    for (int faction = 1; faction <= 9; ++faction) {
        bannerFiles.push_back("planets/banner_" + std::to_string(faction) + "_intro.png");
    }
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    // A moment in each bubble's showing: the herald's call, his news, the
    // captain's reply beside the news, and the herald's blessing.
    const struct {
        float at;  // since the cinema opened
        unsigned bubbles;
    } moments[] = {{4.0f, 1}, {9.0f, 1}, {13.0f, 2}, {16.0f, 2}};
    float now = 0.0f;
    for (const auto& m : moments) {
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        tick(m.at - now);
        now = m.at;
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(intro->getStageNode(), order);
        std::vector<sg::SGNode*> banners;
        std::vector<sg::SGNode*> boxes;
        for (sg::SGNode* node : order) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(node);
            for (const std::string& file : bannerFiles) {
                sg::SGTexture2D* texture = cache->textureForKey(file.c_str());
                if (sprite != nullptr && texture != nullptr && sprite->getTexture() == texture &&
                    screentest::shownOnScreen(sprite)) {
                    banners.push_back(sprite);
                }
            }
            if (sgtest::showsNineSlice(node, "ui_blockplayer_textbg.png") && screentest::shownOnScreen(node)) {
                boxes.push_back(node);
            }
        }
        ASSERT_EQ(banners.size(), 4u);
        ASSERT_EQ(boxes.size(), m.bubbles) << "the bubbles shown";
        for (sg::SGNode* box : boxes) {
            const sg::SGRect bubble = screentest::worldBox(box);
            for (sg::SGNode* banner : banners) {
                const sg::SGRect picture = screentest::worldBox(banner);
                EXPECT_FALSE(bubble.intersectsRect(picture))
                    << "a bubble at " << boxText(bubble) << " lies over a banner at " << boxText(picture)
                    << " in a " << GetParam().name << " window";
            }
        }
    }
    scene = own;
}

INSTANTIATE_TEST_SUITE_P(Windows, IntroCinemaScreens, ::testing::ValuesIn(kCinemaWindows), windowName);

// A bounty warrant's announcement over the player's scene.
using WarrantCinemaScreens = AtWindow<warrantscreen::WarrantCinemaTest>;

TEST_P(WarrantCinemaScreens, AnAnnouncement)
{
    KVCinemaWarrant* cinema = KVCinemaWarrant::create(4102, &host);
    ASSERT_NE(cinema, nullptr);
    pushOver(cinema);
    sg::SGScene* own = scene;
    scene = director->getRunningScene();
    tick(4.0f);
    const sg::SGSize win = director->getWinSize();
    for (int i = 0; i < 3; ++i) {
        clickAt(sg::SGPoint(win.width / 2, win.height / 2));
        tick(0.3f);
    }
    look(cinema, "warrant");
    scene = own;
}

INSTANTIATE_TEST_SUITE_P(Windows, WarrantCinemaScreens, ::testing::ValuesIn(kCinemaWindows), windowName);

// ---- The story's dialogue and choice boxes ----------------------------------

// The block player's boxes as a captain meets them: a conversation paged
// line by line, a long line, and choices of one, three and eight options.
class StoryBoxScreens : public AtWindow<storyscreen::StoryScreenTest> {
protected:
    static std::string quoted(const std::string& text)
    {
        std::string out = "'";
        for (char c : text) {
            out += c == '\'' ? std::string("''") : std::string(1, c);
        }
        return out + "'";
    }
    // Copies of shipped rows (every other column as the copied row has it).
    void block(int id, const std::string& name, const char* type, int eventId)
    {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 7811;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", blockName = " + quoted(name) + ", eventType = '" +
                type + "', eventId = " + std::to_string(eventId) + ";");
        dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    }
    void group(int id, const std::vector<int>& members)
    {
        std::string set;
        for (size_t i = 0; i < 14; ++i) {
            set += ", block" + std::to_string(i + 1) + " = " + std::to_string(i < members.size() ? members[i] : 0);
        }
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM BlockGroup WHERE _id = 5;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", runMultiple = 1, relaunch = 0" + set + ";");
        dataRow("INSERT INTO BlockGroup SELECT * FROM fixture; DROP TABLE fixture;");
    }
    void line(int id, int groupId, int font, const std::string& portrait, const std::string& text)
    {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Dialog2 WHERE _id = 20;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", groupId = " + std::to_string(groupId) +
                ", font = " + std::to_string(font) + ", pngPath = " + quoted(portrait) + ", diagText = " + quoted(text) + ";");
        dataRow("INSERT INTO Dialog2 SELECT * FROM fixture; DROP TABLE fixture;");
    }
    // The box on the player's scene after the taps, or the choice box's own.
    KVEDialogBox* openDialogue(int blockId, int taps)
    {
        KVBlockPlayer* player = play(blockId);
        if (player == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        tick(0.6f);
        KVEDialogBox* box = player->getCurrentDialogBox();
        const sg::SGSize win = director->getWinSize();
        for (int i = 0; box != nullptr && i < taps; ++i) {
            clickAt(sg::SGPoint(win.width / 2, win.height / 2));
            tick(0.5f);
        }
        return box;
    }
    KVESelectBlockBox* openChoice(int blockId)
    {
        if (play(blockId) == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        tick(0.6f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0
                   ? dynamic_cast<KVESelectBlockBox*>(children->objectAtIndex(0))
                   : nullptr;
    }
    void backToTheHarness()
    {
        for (int i = 0; i < 8 && director->getRunningScene() != scene; ++i) {
            director->popScene();
            frame();
        }
        ASSERT_EQ(director->getRunningScene(), scene);
    }
};

TEST_P(StoryBoxScreens, ADialogueAsItsPagesStack)
{
    const std::string herald = "dialogs/herald.png";
    line(99201, 99200, 0, herald,
         "We have watched your ship since it crossed the rim, Captain, and we know what it carries. The council "
         "will not ask twice: hand over the charter, the logs of your last three jumps and the names of every "
         "passenger you took aboard at the dockside, and you may leave this system with your hull and your crew "
         "whole. Refuse, and the picket at the gate will have its orders before you reach it.");
    line(99202, 99200, 2, "", "They know about the charter. Someone aboard has talked.");
    line(99203, 99200, 1, herald, "The herald waits for an answer");
    block(99200, "A herald at the airlock", "DialogEvent", 99200);
    struct Shot {
        const char* picture;
        int block;
        int taps;
    };
    const Shot shots[] = {{"story-dialogue", 7859, 4}, {"story-dialogue-long", 99200, 0},
                          {"story-dialogue-long-paged", 99200, 2}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.picture);
        KVEDialogBox* box = openDialogue(shot.block, shot.taps);
        ASSERT_NE(box, nullptr);
        look(box, shot.picture);
        for (const std::string& fault : portraitFaults(box->view(), director->getWinSize())) {
            ADD_FAILURE() << shot.picture << " in a " << GetParam().name << " window: " << fault;
        }
        backToTheHarness();
    }
}

TEST_P(StoryBoxScreens, TheChoiceBoxWithOneThreeAndEightOptions)
{
    const char* names[] = {"The great houses take the headquarters", "Hear the augur out",
                           "The syndicates take the headquarters",   "Leave",
                           "The prince's council hears the augur",   "Pay the harbourmaster",
                           "A lead from the routing satellite",      "Ask the crew"};
    std::vector<int> eight;
    for (int i = 0; i < 8; ++i) {
        block(99301 + i, names[i], "Event", 0);
        eight.push_back(99301 + i);
    }
    group(99310, {99301});
    group(99311, eight);
    block(99320, "One way out", "BlockGroupEvent", 99310);
    block(99321, "Eight ways out", "BlockGroupEvent", 99311);
    struct Shot {
        const char* picture;
        int block;
        unsigned options;
    };
    const Shot shots[] = {{"story-choice-one", 99320, 1}, {"story-choice-three", 7857, 3},
                          {"story-choice-eight", 99321, 8}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.picture);
        KVESelectBlockBox* box = openChoice(shot.block);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getOptions()->count(), shot.options);
        sg::SGScene* own = scene;
        scene = director->getRunningScene();
        look(box, shot.picture);
        scene = own;
        backToTheHarness();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StoryBoxScreens, ::testing::ValuesIn(kWindows), windowName);

// ---- The landed zone -------------------------------------------------------

// The hub a captain meets on landing: the Land button of the map, the
// arrival, and the hub over the map with its services panel and officers' box.
class LandedScreens : public AtWindow<maptest::RegionMapSaveTest> {
protected:
    // A button below root known by its icon, pressed where it is drawn.
    ::testing::AssertionResult pressShown(sg::SGNode* root, const std::string& icon, const std::string& what)
    {
        return sgtest::pressMatching(root, what, sgtest::itemWithIcon(icon), pressWay());
    }
    // A button below root known by the matcher (a hub's service by its
    // header or picture), pressed where it is drawn, as a player opens what
    // it opens.
    ::testing::AssertionResult pressOn(sg::SGNode* root, const std::function<bool(sg::SGNode*)>& match,
                                       const std::string& what)
    {
        return sgtest::pressMatching(root, what, match, pressWay());
    }

    void SetUp() override
    {
        AtWindow<maptest::RegionMapSaveTest>::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        KVBarkBox::registerMaker();
        // As the main menu reads it at launch: the looks generated crew draw from.
        savedCounts = getAppearanceCounts();
        ASSERT_TRUE(GraphicsConfig::loadFile("graphicsConfig.json"));
        exec("UPDATE GameData SET money = 5000;");
        exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission;");
        // The captain (id 1) and a crew of seven.
        exec("DELETE FROM GameCharacter; DELETE FROM Character;");
        for (int id = 1; id <= 8; ++id) {
            const std::string key = std::to_string(id);
            // Two hands come back wounded, so the clinic has patients.
            const std::string health = id == 3 ? "35" : id == 6 ? "20" : "50";
            // The captain is of the human kind; the crew were signed on as
            // every hire is, of the kind the game gives its hands.
            exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (" + key + ", " +
                 (id == 1 ? "1" : "2") + ", " + health + ", 80, 3, 0);");
            exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, "
                 "skShipOps, skGunnery, skCommand, attQuickness, attStrength, attFortitude, attWisdom, attCharisma, "
                 "attResilience) VALUES (" + key + ", " + key + ", " + std::to_string(ship) + ", " +
                 (id == 1 ? "1" : "2") + ", '" + (id == 1 ? "Captain Vell" : "Hand " + key) +
                 "', 6, 6, 6, 6, 12, 12, 12, 12, 8, 12);");
        }
        // As a career begins them: the captain with a profession, two
        // officers and five hands with jobs and every skill of their trade,
        // the game with a difficulty.
        exec("UPDATE GameCharacter SET crewTypeId = 3, skPilot = 1, skShipOps = 2, skGunnery = 2, skCommand = 0 "
             "WHERE _id > 3;");
        exec("UPDATE GameCharacter SET skLightFirearms = 2, skHeavyFirearms = 1, skMelee = 2, skEvasion = 2, "
             "skTactics = 1, skStealth = 1, skRepair = 2, skElectronics = 1, skNavigation = 1, skDoctor = 1, "
             "skNegotiate = 1, skIntimidate = 1, skExplorer = 1;");
        exec("UPDATE GameCharacter SET jobType = CASE WHEN crewTypeId = 1 THEN 101 ELSE 1 END;");
        // Their looks: outfits and faces, two of the hands women.
        exec("UPDATE GameCharacter SET crewSkinId = _id, faceId = _id * 7, skinAccessoryId = 0;");
        exec("UPDATE GameCharacter SET crewSkinId = 100 + _id, faceId = 100 + _id * 5 WHERE _id IN (4, 7);");
        exec("UPDATE GameCharacter SET skinAccessoryId = 2002000 WHERE _id = 2;");
        exec("UPDATE GameData SET difficult = 2;");
        // The healthy stand at their own maxima, which their attributes and
        // kind give, the two wounded below theirs.
        for (int id = 1; id <= 8; ++id) {
            KVEGameCharacterModel* member = gamedb::readGameCharacter(*databases().save, id);
            ASSERT_NE(member, nullptr);
            member->setCharacterType(databases().data->readCharacterType(member->getCharacterId()));
            ASSERT_GT(member->getMaxHealth(), 35) << "room below the maximum for the wounded";
            member->setSpirit(member->getMaxSpirit());
            if (id != 3 && id != 6) {
                member->setHealth(member->getMaxHealth());
            }
            sgtest::ownRows([&] { gamedb::updateCharacterHealthSpirit(*databases().save, member); });
        }
        // The officers' remarks on landing are drawn at random: one seed, one
        // picture.
        setRandomState(7);
    }
    // Each of a starport list's drop-downs opened by its toggle, as a player
    // opens it, and looked at; its buttons are pressed where they are drawn.
    // An open drop-down lies over the panels below it, as it means to, its
    // title too.
    void lookAtDropdowns(KVStarportListScreen* screen, const std::string& picture)
    {
        const struct {
            const char* toggle;
            const char* picture;
            const char* button;
            CCGDropdownWidget* dropdown;
            const char* title;
        } dropdowns[] = {{"btn_filter_normal.png", "-filters", "btn_filter_avail_normal.png",
                          screen->getFilterDropdown(), "label \"Filter by:\""},
                         {"btn_sort_normal.png", "-sorts", "btn_sort_name_az_normal.png", screen->getSortDropdown(),
                          "label \"Sort by:\""}};
        for (const auto& d : dropdowns) {
            SCOPED_TRACE(d.picture);
            underRunningScene([&] { ASSERT_TRUE(sgtest::pressIcon(screen, d.toggle)); });
            tick(0.3f);
            ASSERT_TRUE(d.dropdown->isVisible());
            underRunningScene([&] {
                look(screen, picture + d.picture,
                     std::vector<std::string>{"size " + std::to_string(d.dropdown->getPanelWidth()) + " x " +
                                                  std::to_string(d.dropdown->getPanelHeight()),
                                              d.title});
            });
            underRunningScene([&] { EXPECT_TRUE(sgtest::pressIcon(d.dropdown, d.button)); });
            tick(0.3f);
            if (d.dropdown->isVisible()) {
                underRunningScene([&] { ASSERT_TRUE(sgtest::pressIcon(screen, d.toggle)); });
                tick(0.3f);
            }
            EXPECT_FALSE(d.dropdown->isVisible());
        }
    }
    // The Ship Status as the map's status key opens it.
    KVStatusMain* openShipStatus()
    {
        KVStatusMain::registerMaker();
        KVRegionMapScene* map = openLandedMap();
        if (map == nullptr) {
            return nullptr;
        }
        map->keyBindings = {{'S', 6011}};
        EXPECT_TRUE(strikeKey('S'));
        auto* status = waitForTop<KVStatusMain>();
        if (status != nullptr) {
            tick(0.5f);
        }
        return status;
    }
    // An enemy ship at challenge level 1, drawn from a fixed seed (the fight
    // that follows rolls on from it).
    int generateEnemy(uint32_t seed, int aiType, int factionId = 4)
    {
        setRandomState(seed);
        KVEnemyShipGenerator::Request request;
        request.aiType = aiType;
        request.factionId = factionId;
        request.challengeLevel = 1;
        return sgtest::ownRows([&] { return KVEnemyShipGenerator(*databases().save).generate(request); });
    }

    // Each card of the hand writes its value on its badge's own plate, clear
    // of the badge's ring, and the badge stands clear of the card's picture.
    void expectCardValuesClear(KVZoneBaseRoller* screen, const std::string& name)
    {
        const WindowCase& window = GetParam();
        const float scale = view->getScaleX();
        const sg::SGPoint origin = view->getViewPortRect().origin;
        int cards = 0;
        for (int position = 1; position <= 5; ++position) {
            auto* menu = dynamic_cast<sg::SGMenu*>(screen->getChildByTag(position));
            auto* card = menu != nullptr ? dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildByTag(position)) : nullptr;
            auto* record = card != nullptr ? dynamic_cast<KVEExplorerResultModel*>(card->getUserObject()) : nullptr;
            if (record == nullptr) {
                continue;
            }
            ++cards;
            const std::string value = cardValueText(record->getNumber());
            sg::SGNode* number = sgtest::findNode(card, [&value](sg::SGNode* node) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
                return label != nullptr && label->getString() != nullptr && value == label->getString();
            });
            const std::string badgeFrame = cardBadgeFrame(record->getNumber());
            sg::SGNode* badge = sgtest::findNode(card, [&badgeFrame](sg::SGNode* node) {
                return sgtest::showsFrame(node, badgeFrame);
            });
            // The picture (a card's own or a faction's banner) hangs by its
            // middle from the card's centre line.
            sg::SGNode* picture = nullptr;
            sg::SGArray* parts = card->getChildren();
            for (unsigned i = 0; parts != nullptr && i < parts->count(); ++i) {
                auto* sprite = dynamic_cast<sg::SGSprite*>(parts->objectAtIndex(i));
                if (sprite != nullptr && sprite->getAnchorPoint().equals(sg::SGPoint(0.5f, 0.5f)) &&
                    std::fabs(sprite->getPosition().x - card->getContentSize().width / 2) < 0.5f) {
                    picture = sprite;
                }
            }
            ASSERT_TRUE(number != nullptr && badge != nullptr && picture != nullptr)
                << name << ", card " << position << ": its value, badge or picture is not drawn";
            const sg::SGRect badgeBox = screentest::worldBox(badge);
            EXPECT_LT(badgeBox.getMaxX(), screentest::worldBox(picture).getMinX())
                << name << ", card " << position << ": the badge runs under the card's picture";
            // The badge as drawn under the number, the number hidden: one
            // flat fill, no stroke of its ring or glyph.
            number->setVisible(false);
            const sgtest::DrawnFrame drawn =
                sgtest::drawOffscreen(window.width, window.height, [this] { this->frame(); });
            number->setVisible(true);
            if (drawn.empty()) {
                continue;
            }
            const sg::SGRect box = screentest::worldBox(number);
            int lightest = 0;
            int darkest = 3 * 255;
            for (int x = static_cast<int>(std::ceil(origin.x + box.getMinX() * scale)) + 1;
                 x < static_cast<int>(origin.x + box.getMaxX() * scale) - 1; ++x) {
                for (int y = static_cast<int>(std::ceil(origin.y + box.getMinY() * scale)) + 1;
                     y < static_cast<int>(origin.y + box.getMaxY() * scale) - 1; ++y) {
                    const sgtest::Pixel p = drawn.at(x, y);
                    lightest = std::max(lightest, p[0] + p[1] + p[2]);
                    darkest = std::min(darkest, p[0] + p[1] + p[2]);
                }
            }
            EXPECT_LE(lightest - darkest, 60) << name << " in a " << window.name << " window, card " << position
                                              << ": the value " << value << " is written over the badge's ring";
        }
        EXPECT_EQ(cards, 5) << name;
    }

    // A card screen's factor panel opens at its top, no line cut at the
    // view's head, and every line of it comes whole into the scroll view
    // that holds it as the player drags it in.
    void expectFactorsWhole(KVZoneBaseRoller* screen, const std::string& name)
    {
        ASSERT_NE(screen->getFactorLayer(), nullptr) << name;
        sg::extension::SGScrollView* view = nullptr;
        for (sg::SGNode* n = screen->getFactorLayer(); view == nullptr && n != nullptr; n = n->getParent()) {
            view = dynamic_cast<sg::extension::SGScrollView*>(n);
        }
        ASSERT_NE(view, nullptr) << name << ": the factor panel scrolls in a view";
        std::vector<sg::SGLabelBMFont*> lines;
        std::function<void(sg::SGNode*)> visit = [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label != nullptr && std::string(label->getString()).find_first_not_of(' ') != std::string::npos &&
                screentest::shownOnScreen(label)) {
                lines.push_back(label);
                // The fixture's world is one a game makes: every factor has a name.
                EXPECT_EQ(std::string(label->getString()).find("ERROR"), std::string::npos)
                    << name << ": \"" << label->getString() << "\"";
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                visit(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        visit(screen->getFactorLayer());
        ASSERT_FALSE(lines.empty()) << name << ": the factor panel shows its lines";
        const auto inView = [&](sg::SGLabelBMFont* label, bool whole) {
            const sg::SGRect box = screentest::worldBox(label);
            const float foot = view->convertToWorldSpace(sg::SGPoint(0, 0)).y;
            const float head = view->convertToWorldSpace(sg::SGPoint(0, view->getViewSize().height)).y;
            return box.getMaxY() <= head + 1.0f && (!whole || box.getMinY() >= foot - 1.0f);
        };
        for (sg::SGLabelBMFont* label : lines) {
            EXPECT_TRUE(inView(label, false)) << name << " in a " << GetParam().name << " window: \""
                                              << label->getString() << "\" is cut at the head of the factor panel";
        }
        // As the screen opens, the panel's foot runs between two lines, not
        // through the letters of one (their descenders too).
        const float restingFoot = view->convertToWorldSpace(sg::SGPoint(0, 0)).y;
        for (sg::SGLabelBMFont* label : lines) {
            const sg::SGRect ink = sgtest::glyphInk(label);
            EXPECT_FALSE(ink.size.height > 0 && ink.getMinY() < restingFoot - 0.5f &&
                         ink.getMaxY() > restingFoot + 0.5f)
                << name << " in a " << GetParam().name << " window: the letters of \"" << label->getString()
                << "\" are cut at the foot of the factor panel (" << ink.getMinY() << " to " << ink.getMaxY()
                << ", foot " << restingFoot << ")";
        }
        // The odds the hand's draws wrote stand centred across the panel,
        // under the middle of the headings, not at its left edge.
        const auto heading = std::find_if(lines.begin(), lines.end(), [](sg::SGLabelBMFont* label) {
            return std::string(label->getString()) == "Risk Factors";
        });
        ASSERT_NE(heading, lines.end()) << name << ": the risk factors' heading is shown";
        const float middle = sgtest::glyphInk(*heading).getMidX();
        for (sg::SGLabelBMFont* odds : {screen->getRiskOddsLabel(), screen->getRewardOddsLabel()}) {
            ASSERT_NE(odds, nullptr) << name;
            ASSERT_NE(std::string(odds->getString()).find('%'), std::string::npos)
                << name << ": the draws wrote the odds, not \"" << odds->getString() << "\"";
            const sg::SGRect ink = sgtest::glyphInk(odds);
            EXPECT_NEAR(ink.getMidX(), middle, 6.0f)
                << name << " in a " << GetParam().name << " window: \"" << odds->getString() << "\" stands from "
                << ink.getMinX() << " to " << ink.getMaxX() << ", off the panel's middle at " << middle;
        }
        for (sg::SGLabelBMFont* label : lines) {
            underRunningScene([&] { sgtest::scrollIntoView(label, pressWay(), true); });
            EXPECT_TRUE(inView(label, true)) << name << " in a " << GetParam().name << " window: \""
                                             << label->getString() << "\" does not come whole into the factor panel";
        }
    }
    KVAppearanceCounts savedCounts;
    KVCombatResolutionVictory* openShipVictory(int seed);
    bool touchOrder(KVCombatResolutionVictory* victory, const std::string& title);

    // The map of the fixture's save, entered, its entry played.
    KVRegionMapScene* openLandedMap()
    {
        KVRegionMapScene* map =
            KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map == nullptr) {
            return nullptr;
        }
        // The map reads the profile as the game's map does (key bindings,
        // options): the harness's profile file, opened for it.
        map->getCoreDb()->openDatabase();
        map->setHud(&hud);
        scene->addChild(map);
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        return map;
    }
    template <class T>
    T* waitForTop(int steps = 40)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            sg::SGArray* children = director->getRunningScene()->getChildren();
            found = children != nullptr && children->count() > 0 ? dynamic_cast<T*>(children->objectAtIndex(0))
                                                                 : nullptr;
        }
        return found;
    }
    // The exchange of a town opened on its buy side from the hub's service
    // panel, with Duranium (3) and Methane Fuel (5) at the given economy
    // values (and Navarite, 20, short); the hub comes back in `hubOut`.
    KVZoneExchangeBuy* openTownExchange(double duranium, double methane, KVZone** hubOut = nullptr)
    {
        KVZone::setServiceScreenMaker(zoneservice::kExchange, [](KVZone* hub, int kind) -> sg::SGNode* {
            return exchangeopen::openForHub(hub, hub->getRegionMap(), kind);
        });
        const int zone = addZone(1, 1, 3, 5, 20, 0);
        KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
        econ->setMapZoneId(zone);
        econ->setCreated_turn(sql("SELECT turn FROM GameData;"));
        econ->setResourceValue(3, duranium);
        econ->setResourceValue(5, methane);
        econ->setResourceValue(20, -6.0);
        sgtest::ownRows([&] { gamedb::insertGameZoneEcon(*databases().save, econ); });
        KVZone* hub = landOn(zone);
        if (hub == nullptr) {
            return nullptr;
        }
        if (hubOut != nullptr) {
            *hubOut = hub;
        }
        sg::SGMenuItemSprite* buyButton = findItem(hub->getServicePanelNode(), [](sg::SGMenuItemSprite* item) {
            auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject());
            return value != nullptr && value->getValue() == 9;
        });
        if (buyButton == nullptr) {
            return nullptr;
        }
        if (::testing::AssertionResult pressed = pressDrawn(buyButton, "Buy"); !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return dynamic_cast<KVZoneExchangeBuy*>(hub->getOpenServiceScreen());
    }
    // A surface expedition in a wilderness zone, its hand dealt and turned.
    KVZoneExplore* dealExpedition()
    {
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, [](KVZone* hub, int) -> sg::SGNode* {
            return KVZoneExplore::create(hub, hub->getRegionMap());
        });
        setRandomState(99);
        const int zone = addZone(1, 9, 3, 0, 0, 0, 0, 4);
        exec("UPDATE map.MapZone SET richnessRating = 5, dangerRating = 4 WHERE _id = " + std::to_string(zone) +
             ";");
        // Its world as a new game makes every world: with a type, a size, an
        // atmosphere and a danger.
        exec("UPDATE map.MapPlanet SET type = 4, size = 3, atmosphere = 5, danger = 3 WHERE _id = (SELECT planetId "
             "FROM map.MapZone WHERE _id = " + std::to_string(zone) + ");");
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, 1, 1, 1, 3);");
        KVZone* hub = landOn(zone);
        if (hub == nullptr) {
            return nullptr;
        }
        hub->openExpedition();
        auto* expedition = waitForTop<KVZoneExplore>();
        tick(2.0f);  // the cards dealt and turned
        return expedition;
    }
    // The spice hall's recruiting panel over a town's hub with three recruits.
    sg::SGNode* openRecruiting()
    {
        KVZone::setServiceScreenMaker(zoneservice::kRecruit, [](KVZone* hub, int) -> sg::SGNode* {
            return spicehallopen::openForHub(hub, hub->getRegionMap(), zoneservice::kRecruit);
        });
        const int zone = addZone(1, 3, 3, 5, 12, 4);
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, 1, 3, 1, 0);");
        KVZone* hub = landOn(zone);
        if (hub == nullptr) {
            return nullptr;
        }
        if (::testing::AssertionResult pressed = pressOn(hub, zonetest::serviceHeader("Recruit"), "Recruit");
            !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        tick(0.3f);
        return hub->getOpenServiceScreen();
    }
    // The black market a contact of a town opens, its hand dealt and turned.
    KVZoneMarketOps* dealBlackMarket()
    {
        KVZoneContactDetails::registerOpener();
        setRandomState(41);
        const int zone = addZone(1, 3, 3, 5, 12, 4);
        exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact;");
        exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (502, 1, "
             "3, 14, 'Dorn Vask', 40, 40, 20, 1, " + std::to_string(zone) + ", 0, 0);");
        KVZone* hub = nullptr;
        KVZoneContactDetails* contact = visitContactAt(zone, 502, 0.5f, &hub);
        if (contact == nullptr || !openBlackMarketAccess(contact, hub, 502, 3, hub->getRegionMap())) {
            return nullptr;
        }
        auto* market = waitForTop<KVZoneMarketOps>();
        tick(2.0f);  // the cards dealt and turned
        return market;
    }
    // Draw Card pressed where it is drawn, then the result lines faded in
    // one by one and the way on offered.
    ::testing::AssertionResult drawTheCard(KVZoneBaseRoller* screen)
    {
        sg::SGArray* items = screen->getDrawCardMenu()->getChildren();
        if (items == nullptr || items->count() == 0) {
            return ::testing::AssertionFailure() << "Draw Card has no button";
        }
        ::testing::AssertionResult pressed =
            sgtest::pressDrawn(static_cast<sg::SGNode*>(items->objectAtIndex(0)), "Draw Card");
        for (int i = 0; pressed && i < 100; ++i) {
            tick(0.1f);
        }
        return pressed;
    }
    // Lands on a zone of world 1 as the HUD's Land button does; the hub.
    KVZone* landOn(int zone, KVRegionMapScene** landedMap = nullptr)
    {
        // Ratings a zone of the map generator always has.
        for (const char* rating : {"militaryRating", "govRating", "populationRating", "gatherRating",
                                   "richnessRating", "dangerRating"}) {
            exec(std::string("UPDATE map.MapZone SET ") + rating + " = 3 WHERE (" + rating + " IS NULL OR " + rating +
                 " < 0) AND _id = " + std::to_string(zone) + ";");
        }
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        KVRegionMapScene* map = openLandedMap();
        if (map == nullptr) {
            return nullptr;
        }
        if (landedMap != nullptr) {
            *landedMap = map;
        }
        map->returnToLandingZone();
        KVZone* hub = waitForTop<KVZone>();
        tick(0.3f);
        return hub;
    }
    // Lands on the zone and visits the contact from the hub, as the hub's
    // contact row does; the contact's screen once its entry has settled.
    KVZoneContactDetails* visitContactAt(int zone, int contactId, float settle, KVZone** landedHub = nullptr)
    {
        KVZone* hub = landOn(zone);
        if (landedHub != nullptr) {
            *landedHub = hub;
        }
        if (hub == nullptr) {
            return nullptr;
        }
        hub->visitContact(contactId);
        auto* contact = waitForTop<KVZoneContactDetails>();
        if (contact != nullptr) {
            tick(settle);
        }
        return contact;
    }
    // The cell of the contact's services grid whose title reads title; null
    // when the contact offers no such service.
    static sg::SGNode* serviceCell(KVZoneContactDetails* contact, const std::string& title)
    {
        sg::SGNode* cell = nullptr;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (cell == nullptr && label != nullptr && node->getTag() == KVZoneContactDetails::kCellTitleTag &&
                std::string(label->getString()) == title) {
                cell = node->getParent();
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(contact->getServiceGrid());
        return cell;
    }
    // Screens pushed in a scene of their own are checked against that scene.
    void underRunningScene(const std::function<void()>& check)
    {
        sg::SGScene* own = scene;
        scene = director->getRunningScene();
        check();
        scene = own;
    }
    static sg::SGMenuItemSprite* findItem(sg::SGNode* node, const std::function<bool(sg::SGMenuItemSprite*)>& take)
    {
        if (node == nullptr) {
            return nullptr;
        }
        if (auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node); item != nullptr && take(item)) {
            return item;
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* found = findItem(static_cast<sg::SGNode*>(children->objectAtIndex(i)), take)) {
                return found;
            }
        }
        return nullptr;
    }

    void TearDown() override
    {
        // The hub's scene goes before the map it was pushed over.
        if (director != nullptr && scene != nullptr) {
            for (int i = 0; i < 8 && director->getRunningScene() != scene; ++i) {
                director->popScene();
                frame();
            }
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        KVContactDetailsOpener::setMaker(nullptr);
        KVZone::setServiceScreenMaker(zoneservice::kExchange, nullptr);
        KVZone::setServiceScreenMaker(zoneservice::kDoctor, nullptr);
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, nullptr);
        for (int service : {zoneservice::kRefuel, zoneservice::kRepair, zoneservice::kRecruit,
                            zoneservice::kUpgradeShip, zoneservice::kNewShip, zoneservice::kStash,
                            zoneservice::kDryDock, zoneservice::kSpiceHall, zoneservice::kSpiceLeave,
                            zoneservice::kWages}) {
            KVZone::setServiceScreenMaker(service, nullptr);
        }
        KVOrbitScreens::setOrbitMaker(nullptr);
        KVOrbitScreens::setOperationMaker(nullptr);
        KVCrewListMaker::setFactory(nullptr);
        KVEquipmentLists::setMaker(nullptr);
        KVRegionMapHudEverywhere::setCargoListMaker({});
        setAppearanceCounts(savedCounts);
        KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
        KVCombatRouterOpener::setMaker({});
        KVCombatScreens::clear();
        KVMemorialMaker::setFactory({});
        KVOrbitScreens::setWorldListMaker(nullptr);
        AtWindow<maptest::RegionMapSaveTest>::TearDown();
    }
};

TEST_P(LandedScreens, ZoneHubAfterLanding)
{
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    exec("UPDATE map.MapZone SET populationRating = 6, militaryRating = 4, govRating = 5 WHERE _id = " +
         std::to_string(zone) + ";");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    // The crew manifest's button and the frame of its row end before the
    // panel of the screen buttons in the corner begins.
    sg::SGNode* root = sg::SGDirector::sharedDirector()->getRunningScene();
    const std::vector<sg::SGNode*> crew = shownFrames(root, "ui_hexmenu_crewlist_normal.png");
    const std::vector<sg::SGNode*> rows = shownFrames(root, "ui_hud_permabtn_container.png");
    const std::vector<sg::SGNode*> corner = shownFrames(root, "main_menu_trio_bg.png");
    ASSERT_EQ(crew.size(), 1u);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_GE(gapBetween(crew.front(), corner.front()), 4.0f) << "the crew manifest's button";
    sg::SGNode* rightRow = screentest::worldBox(rows[0]).getMinX() > screentest::worldBox(rows[1]).getMinX() ? rows[0]
                                                                                                           : rows[1];
    EXPECT_GE(gapBetween(rightRow, corner.front()), 0.0f) << "the right row's frame";
    // The hub's "Upgrade Ship" caption stands against its button: to be mended.
    underRunningScene([&] { look(hub, "zone-hub", kCaptionAgainstItsButton); });
}

// The hub's cards with the longest lines they show: a contact's name and a
// mission's title cut with "...", and the widest contact title.
TEST_P(LandedScreens, ZoneHubWithItsLongestCards)
{
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    const std::string at = std::to_string(zone);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact;");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (501, 55, 3, "
         "13, 'Kharsoveth Malavinde', 40, 40, 12, 1, " + at + ", 0, 0);");
    exec("INSERT INTO GameMission (_id, contactId, missionType, acceptState, createdTurn, endTurn, missionTitle) "
         "VALUES (90, 0, 5, 0, 1, 400, 'Recover the Stolen Charts');");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle) "
         "VALUES (91, 90, 13, " + at + ", 2, 'Meet the surveyor');");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    underRunningScene([&] { look(hub, "zone-hub-cards", kCaptionAgainstItsButton); });
}

// An officer's remark over the hub: the bubble, the portrait, the name and
// the remark stand under the header and clear of one another.
TEST_P(LandedScreens, ZoneHubWithAnOfficersRemark)
{
    KVRegionMapScene* map = nullptr;
    KVZone* hub = landOn(addZone(1, 3, 3, 5, 12, 4), &map);
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getBarkBox(), nullptr);
    KVEGameCharacterModel* officer = map->getShipFigure()->getCrewMember(1);
    ASSERT_NE(officer, nullptr);
    hub->getBarkBox()->addCrewBark(officer,
                                   "The harbour master keeps two ledgers, Captain: one for the port authority and "
                                   "one for whoever pays him better.",
                                   true);
    tick(1.0f);
    underRunningScene([&] { look(hub, "zone-hub-remark", kCaptionAgainstItsButton); });
}

// The hub after a busy landing: the event list full of the day's events
// beside the services panel, a contact with a long name and a mission step in
// the cards' column; none of the three over another.
TEST_P(LandedScreens, ZoneHubWithAFullEventList)
{
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    const std::string where = std::to_string(zone);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact; DELETE FROM GameMissionStep; "
         "DELETE FROM GameMissionSegment;");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (504, 1, 3, "
         "15, 'Wilhelmina Abernathy-Stroud', 40, 40, 12, 1, " + where + ", 0, 0);");
    exec("INSERT INTO GameMission (_id, contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
         "requiresPrisoner, requiresPackage) VALUES (602, 504, 3, 200, 900, " + where +
         ", 3, 0, 0, 'Medicine for the Mining Colonies', 'Carry medicine.', 0, 0, 0, 0, 0);");
    exec("INSERT INTO GameMissionSegment (_id, missionId, counter, counterMax, segmentTypeId, segmentTitle, "
         "segmentDesc) VALUES (612, 602, 0, 0, 1, 'Cargo', 'crate of medicine');");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionSegmentId, forContactId, againstContactId, "
         "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
         "characterKnows, stepTitle, stepDesc, winBlockId, lossBlockId, preBlockId) VALUES (622, 602, 612, 504, -1, "
         "3, 2, 103, 1000, " + where + ", 0, -1, -1, 2, 'Meet the quartermaster.', 'Quartermaster', 0, 0, 0);");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    for (int i = 0; i < 7; ++i) {
        hub->addLogEntry(KVEShipsLogModel::createEntry(200, 38, "Paid the starport's docking fees",
                                                       "Paid 120 credits to the harbour master"));
    }
    // The hub's "Upgrade Ship" caption stands against its button: to be mended.
    underRunningScene([&] { look(hub, "zone-hub-events", kCaptionAgainstItsButton); });
}

// The pointer rests on an event of the hub's list, its hover box opens, then
// the pointer leaves: the hub is drawn without the box.
TEST_P(LandedScreens, ZoneHubAfterTheHoverBoxIsLeft)
{
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    hub->addLogEntry(KVEShipsLogModel::createEntry(200, 38, "Paid the starport's docking fees",
                                                   "Paid 120 credits to the harbour master"));
    tick(1.0f);
    KVHudEventList* list = hub->getEventList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getHoverLayer(), nullptr);
    ASSERT_GT(list->getEventRows()->count(), 0u);
    restOnNode(static_cast<sg::SGNode*>(list->getEventRows()->objectAtIndex(0)));
    tick(0.5f);
    ASSERT_TRUE(list->getHoverLayer()->isHoverShown()) << "the event's hover box opens";
    moveOn();
    tick(0.5f);
    EXPECT_FALSE(list->getHoverLayer()->isHoverShown());
    sg::SGNode* box = list->getHoverLayer()->getShownHover();
    EXPECT_TRUE(box == nullptr || !screentest::shownOnScreen(box)) << "no hover box is drawn";
    // The hub's "Upgrade Ship" caption stands against its button: to be mended.
    underRunningScene([&] { look(hub, "zone-hub-hover-left", kCaptionAgainstItsButton); });
}

// The full service panel at the hub's foot, the tasks bar shrunk and spread
// again with its drawn button: none of the panel's buttons or lines of text
// lies under a control of the HUD (the hex rows' buttons, the scales of
// Faction Politics among them, and the cargo tray) or under a pixel that a
// picture of the HUD draws (the fuel bar, its backer, the rows' frames, the
// strips at the foot), and the panel's frame draws nothing under the fuel bar,
// its backer or the hex rows' buttons.
TEST_P(LandedScreens, ZoneHubPanelStandsClearOfTheHudsFoot)
{
    KVZone* hub = landOn(addZone(1, 3, 3, 5, 12, 4));
    ASSERT_NE(hub, nullptr);
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    underRunningScene([&] { ASSERT_TRUE(sgtest::pressIcon(hub, "btn_pinmodal_down_normal.png", way)); });
    tick(0.3f);
    ASSERT_TRUE(hub->isTasksBarShrunk());
    underRunningScene([&] { ASSERT_TRUE(sgtest::pressIcon(hub, "btn_pinmodal_up_normal.png", way)); });
    tick(1.0f);
    ASSERT_FALSE(hub->isTasksBarShrunk());

    // The panel's buttons and lines of text, and its frame.
    std::vector<sg::SGNode*> pieces;
    sg::SGNode* frame = nullptr;
    std::function<void(sg::SGNode*)> visit = [&](sg::SGNode* node) {
        if (!screentest::shownOnScreen(node)) {
            return;
        }
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (dynamic_cast<sg::SGMenuItem*>(node) != nullptr ||
            (label != nullptr && std::string(label->getString()).find_first_not_of(" \n") != std::string::npos)) {
            pieces.push_back(node);
        }
        if (sgtest::showsNineSlice(node, "ui_service_container.png")) {
            frame = node;
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            visit(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    };
    visit(hub->getServicePanelNode());
    ASSERT_GT(pieces.size(), 20u) << "the full panel's blocks and bars";
    ASSERT_NE(frame, nullptr);

    const sg::SGPoint origin = view->getViewPortRect().origin;
    const float scale = view->getScaleX();
    // A box's pixels, less a quarter point at each edge: boxes that only
    // meet share no pixel.
    const auto pixelsOf = [&](const sg::SGRect& box) {
        return sg::SGRect((box.getMinX() + 0.25f) * scale + origin.x, (box.getMinY() + 0.25f) * scale + origin.y,
                          std::max(0.0f, box.size.width - 0.5f) * scale, std::max(0.0f, box.size.height - 0.5f) * scale);
    };
    const auto overlapping = [](const sg::SGRect& a, const sg::SGRect& b) {
        return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 0.5f &&
               std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 0.5f;
    };
    const auto draw = [this] { return sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); }); };
    const sgtest::DrawnFrame with = draw();
    ASSERT_FALSE(with.empty());
    // Whether hiding a node changed a pixel of the box.
    const auto drawsWithin = [&](const sgtest::DrawnFrame& without, const sg::SGRect& box) {
        return sgtest::differingShare(with, without, pixelsOf(box)) > 0.0f;
    };

    KVRegionMapHudEverywhere* bar = hub->getHud();
    ASSERT_NE(bar, nullptr);
    std::vector<sg::SGNode*> hudControls;
    sg::SGArray* parts = bar->getContainer()->getChildren();
    ASSERT_NE(parts, nullptr);
    for (unsigned i = 0; i < parts->count(); ++i) {
        auto* part = static_cast<sg::SGNode*>(parts->objectAtIndex(i));
        if (!screentest::shownOnScreen(part)) {
            continue;
        }
        if (dynamic_cast<sg::SGMenu*>(part) != nullptr) {
            sg::SGArray* items = part->getChildren();
            for (unsigned j = 0; items != nullptr && j < items->count(); ++j) {
                auto* item = static_cast<sg::SGNode*>(items->objectAtIndex(j));
                if (screentest::shownOnScreen(item)) {
                    hudControls.push_back(item);
                }
            }
            continue;
        }
        part->setVisible(false);
        const sgtest::DrawnFrame without = draw();
        part->setVisible(true);
        for (sg::SGNode* piece : pieces) {
            EXPECT_FALSE(drawsWithin(without, screentest::worldBox(piece)))
                << sgtest::describeNode(piece) << " lies under " << sgtest::describeNode(part) << " of the HUD";
        }
    }
    ASSERT_FALSE(hudControls.empty());
    for (sg::SGNode* control : hudControls) {
        for (sg::SGNode* piece : pieces) {
            EXPECT_FALSE(overlapping(screentest::worldBox(control), screentest::worldBox(piece)))
                << sgtest::describeNode(piece) << " lies under the HUD's button " << sgtest::describeNode(control);
        }
    }

    // The frame's foot, under the HUD, is clear.
    frame->setVisible(false);
    const sgtest::DrawnFrame withoutFrame = draw();
    frame->setVisible(true);
    std::vector<sg::SGNode*> foot = hudControls;
    for (sg::SGNode* part : {static_cast<sg::SGNode*>(bar->getFuelBar()), static_cast<sg::SGNode*>(bar->getFuelBacker()),
                             static_cast<sg::SGNode*>(bar->getJumpMarker())}) {
        if (part != nullptr && screentest::shownOnScreen(part)) {
            foot.push_back(part);
        }
    }
    for (sg::SGNode* part : foot) {
        EXPECT_FALSE(drawsWithin(withoutFrame, screentest::worldBox(part)))
            << "the panel's frame reaches under " << sgtest::describeNode(part) << " of the HUD";
    }
    underRunningScene([&] { look(hub, "zone-hub-foot", kCaptionAgainstItsButton); });
}

// The exchange's buy screen opened from the hub's button, a good picked so
// that its detail panel and slider show. The hub's rating block, which the
// exchange's header runs over, shows nowhere through the exchange's frame,
// not even along the seams where its pieces meet.
TEST_P(LandedScreens, ExchangeFromTheHub)
{
    KVZone* hub = nullptr;
    KVZoneExchangeBuy* buy = openTownExchange(6.5, 2.0, &hub);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(sgtest::pressRow(buy->getTableView(), 0, pressWay()));
    underRunningScene([&] { look(buy, "exchange-buy"); });

    sg::SGNode* ratings = hub->getRatingsLayer();
    ASSERT_NE(ratings, nullptr);
    const sg::SGPoint size = buy->getFrameSize();
    const sg::SGPoint low = buy->getFrameLayer()->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint high = buy->getFrameLayer()->convertToWorldSpace(size);
    const sg::SGRect frameBox(low.x, low.y, high.x - low.x, high.y - low.y);
    ASSERT_TRUE(frameBox.intersectsRect(screentest::worldBox(ratings))) << "the exchange covers the rating block";
    const auto drawn = [&](bool withRatings) {
        ratings->setVisible(withRatings);
        sgtest::DrawnFrame frame = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
        ratings->setVisible(true);
        return frame;
    };
    const sgtest::DrawnFrame with = drawn(true);
    const sgtest::DrawnFrame without = drawn(false);
    if (with.empty()) {
        SG_SKIP_FOR_WANT_OF("GL draws nothing offscreen");
    }
    const sg::SGPoint origin = view->getViewPortRect().origin;
    const float scale = view->getScaleX();
    // Within the frame's outer edge, whose rounded corners blend with what
    // lies beside them.
    const sg::SGRect pixels(frameBox.getMinX() * scale + origin.x + 3, frameBox.getMinY() * scale + origin.y + 3,
                            frameBox.size.width * scale - 6, frameBox.size.height * scale - 6);
    EXPECT_EQ(sgtest::differingShare(with, without, pixels, 4), 0.0f)
        << "the hub's rating block shows through the exchange's frame";
}

// The sell side of the exchange: a row's sale panel, touched again the Sell
// All panel, and the report its button writes, each pressed where drawn.
TEST_P(LandedScreens, ExchangeSaleAndItsReport)
{
    exec("DELETE FROM ShipCargo; UPDATE GameData SET goldScale = 1.0;");
    for (const auto& [type, count] : {std::pair{3, 12}, std::pair{5, 4}}) {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(type) + ", 0, " + std::to_string(count) + ", " +
             std::to_string(count * 4) + ");");
    }
    KVZone* hub = nullptr;
    KVZoneExchangeBuy* buy = openTownExchange(-6.5, 2.0, &hub);
    ASSERT_NE(buy, nullptr);
    tick(0.3f);
    ASSERT_TRUE(sgtest::pressDrawn(buy->getSellTab(), "the Sell Cargo tab"));
    tick(0.3f);
    auto* sell = dynamic_cast<KVZoneExchangeSell*>(hub->getOpenServiceScreen());
    ASSERT_NE(sell, nullptr);
    const sgtest::PressWay way{sg::kSGTouchKindLeft, [this] { tick(1.0f / 60); }};
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(3), way));
    tick(0.3f);
    underRunningScene([&] { look(sell, "exchange-sell"); });
    ASSERT_TRUE(sgtest::pressCellCaption(sell->getTableView(), resourceName(3), way));
    tick(0.3f);
    underRunningScene([&] { look(sell, "exchange-sell-all"); });
    ASSERT_TRUE(sgtest::pressIcon(sell, "btn_text_sell_all_normal.png"));
    tick(3.0f);  // the sale's notice fades
    underRunningScene([&] { look(sell, "exchange-sale-report"); });
}

// The orbit of a world as the arrival pushes it over the map.
TEST_P(LandedScreens, OrbitOfAWorld)
{
    KVWorldOrbit::registerOpener();
    addZone(1, 3, 3, 5, 12, 4);
    addZone(1, 2, 3, 0, 4, 0);
    exec("UPDATE map.MapPlanet SET type = 2, size = 3, atmosphere = 1, danger = 2 WHERE _id = 9001;");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(KVOrbitScreens::pushOrbit(1, map, false));
    KVWorldOrbit* orbit = waitForTop<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    underRunningScene([&] { look(orbit, "orbit"); });
    // The operation buttons stand whole above the HUD's footer plate.
    sg::SGNode* plate = findByTag(orbit, KVRegionMapHudEverywhere::kFooterPlateTag);
    sg::SGNode* operations = findByTag(orbit, KVWorldOrbit::kOpsMenuTag);
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(operations, nullptr);
    ASSERT_GT(operations->getChildrenCount(), 0u);
    const float plateTop = screentest::worldBox(plate).getMaxY();
    for (unsigned int i = 0; i < operations->getChildrenCount(); ++i) {
        auto* button = static_cast<sg::SGNode*>(operations->getChildren()->objectAtIndex(i));
        EXPECT_GE(screentest::worldBox(button).getMinY(), plateTop) << "operation button " << i;
    }
}

// The orbit after a busy arrival: the event list full beside the zones,
// whose blocks and marks stay clear of its column.
TEST_P(LandedScreens, OrbitWithAFullEventList)
{
    KVWorldOrbit::registerOpener();
    addZone(1, 3, 3, 5, 12, 4);
    addZone(1, 2, 3, 0, 4, 0);
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(KVOrbitScreens::pushOrbit(1, map, false));
    KVWorldOrbit* orbit = waitForTop<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr);
    for (int i = 0; i < 7; ++i) {
        orbit->addHudEvent(KVEShipsLogModel::createEntry(200, 7, "Passed the orbital customs", "No fines levied"));
    }
    tick(1.0f);
    KVHudEventList* list = orbit->getHudEventList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getPanelBackground(), nullptr);
    ASSERT_TRUE(screentest::shownOnScreen(list->getPanelBackground()));
    const sg::SGRect column = screentest::worldBox(list->getPanelBackground());
    // Every part of a zone's block: its plate, marks, bars and Land button.
    sg::SGArray* blocks = orbit->getPlanetInfoLayer()->getChildren();
    ASSERT_NE(blocks, nullptr);
    for (unsigned int i = 0; i < blocks->count(); ++i) {
        auto* block = static_cast<sg::SGNode*>(blocks->objectAtIndex(i));
        sg::SGArray* parts = block->getChildren();
        for (unsigned int j = 0; parts != nullptr && j < parts->count(); ++j) {
            auto* part = static_cast<sg::SGNode*>(parts->objectAtIndex(j));
            if (!screentest::shownOnScreen(part)) {
                continue;
            }
            const sg::SGRect box = screentest::worldBox(part);
            const float w = std::min(box.getMaxX(), column.getMaxX()) - std::max(box.getMinX(), column.getMinX());
            const float h = std::min(box.getMaxY(), column.getMaxY()) - std::max(box.getMinY(), column.getMinY());
            EXPECT_FALSE(w > 1.0f && h > 1.0f)
                << "a part of a zone's block at (" << box.getMinX() << ", " << box.getMinY() << ") size "
                << box.size.width << " x " << box.size.height << " lies under the event list's column at ("
                << column.getMinX() << ", " << column.getMinY() << ") size " << column.size.width << " x "
                << column.size.height;
        }
    }
    underRunningScene([&] { look(orbit, "orbit-events"); });
}

// A ship fight the router opens from a pending row: the enemy ship generated
// as an encounter makes it.
TEST_P(LandedScreens, ShipCombat)
{
    KVCombatRouter::registerOpener();
    KVCombatShip::registerCombatScreen();
    exec("DELETE FROM GameCombatPending;");
    const int enemy = generateEnemy(4242, 1, 3);
    ASSERT_GT(enemy, 0);
    // The captain's holds carry weapon mounts of five kinds, so that the
    // order grid shows a row of weapons.
    const std::string ship = std::to_string(sql("SELECT gameShipId FROM GameCharacter WHERE _id = 1;"));
    exec("UPDATE ShipDeckCompartment SET shipComponentId = CASE _id % 5 WHEN 0 THEN 13 WHEN 1 THEN 15 WHEN 2 THEN 23 "
         "WHEN 3 THEN 24 ELSE 25 END WHERE gameShipId = " + ship + " AND shipComponentId IN (SELECT _id FROM "
         "data.ShipComponent WHERE componentType = 2);");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
    row->setCombatType(1);
    row->setCombatState(0);
    row->setCombatShipId(enemy);
    row->setCombatRange(5);
    row->setHostilityIndex(-2);
    sgtest::ownRows([&] { gamedb::insertGameCombatPending(*databases().save, row); });
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    KVCombatShip* combat = waitForTop<KVCombatShip>();
    ASSERT_NE(combat, nullptr);
    tick(1.5f);  // the set-up and the first turn's banner
    // The order phase: the tabs out and the weapons in the grid.
    ASSERT_TRUE(combat->getUiLayer()->getChildByTag(KVCombatShip::kTabMenuTag)->isVisible());
    ASSERT_GT(combat->getOrderItemCount(), 1);
    // The captains' hit points stand clear of the turn's frame between them.
    const std::vector<sg::SGNode*> header = shownFrames(combat, "ui_combat_header.png");
    ASSERT_EQ(header.size(), 1u);
    EXPECT_GE(gapBetween(combat->getPlayerCaptainHpLabel(), header.front()), 4.0f)
        << "\"" << combat->getPlayerCaptainHpLabel()->getString() << "\" against the turn's frame";
    EXPECT_GE(gapBetween(header.front(), combat->getEnemyCaptainHpLabel()), 4.0f)
        << "\"" << combat->getEnemyCaptainHpLabel()->getString() << "\" against the turn's frame";
    underRunningScene([&] { look(combat, "ship-combat"); });
}

// A ship met in space, before any shot: the encounter's orders with its tabs
// above the disposition line and the captain's choices.
TEST_P(LandedScreens, EncounterWithAShip)
{
    KVCombatRouter::registerOpener();
    KVCombatShipPreamble::registerCombatScreen();
    exec("DELETE FROM GameCombatPending;");
    const int enemy = generateEnemy(4242, 5, 3);
    ASSERT_GT(enemy, 0);
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
    row->setCombatType(1);
    row->setCombatState(-1);
    row->setCombatShipId(enemy);
    row->setCombatRange(5);
    row->setHostilityIndex(-2);
    row->setAiType(5);
    sgtest::ownRows([&] { gamedb::insertGameCombatPending(*databases().save, row); });
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    KVCombatShipPreamble* encounter = waitForTop<KVCombatShipPreamble>();
    ASSERT_NE(encounter, nullptr);
    tick(1.0f);
    underRunningScene([&] { look(encounter, "encounter"); });
}

// A mutiny the router opens from its pending row: the orders under the
// opening text in its box, then the loyal crew's tab as its button shows it.
TEST_P(LandedScreens, Mutiny)
{
    KVCombatRouter::registerOpener();
    KVShipMutiny::registerCombatScreen();
    exec("DELETE FROM GameCombatPending;");
    // Three hands have had enough.
    exec("UPDATE Character SET spirit = 12 WHERE _id IN (4, 5, 6);");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
    row->setCombatType(3);
    row->setCombatState(0);
    sgtest::ownRows([&] { gamedb::insertGameCombatPending(*databases().save, row); });
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    auto* mutiny = waitForTop<KVShipMutiny>();
    ASSERT_NE(mutiny, nullptr);
    tick(1.0f);
    underRunningScene([&] {
        look(mutiny, "mutiny");
        ASSERT_TRUE(pressIcon(mutiny, "btn_tab_loyalcrew_normal.png"));
        tick(0.5f);
        look(mutiny, "mutiny-loyal");
    });
}

// The spice hall's clinic over the hub, in a Veruva zone: its discount
// paragraph is the longest the info panel holds.
TEST_P(LandedScreens, ClinicFromTheHub)
{
    KVZone::setServiceScreenMaker(zoneservice::kDoctor, [](KVZone* hub, int) -> sg::SGNode* {
        return spicehallopen::openForHub(hub, hub->getRegionMap(), zoneservice::kDoctor);
    });
    const int zone = addZone(1, 3, 9, 5, 12, 4);
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressOn(hub, zonetest::serviceHeader("Medic"), "Clinic"));
    sg::SGNode* clinic = hub->getOpenServiceScreen();
    ASSERT_NE(clinic, nullptr);
    underRunningScene([&] { look(clinic, "clinic"); });
}

// The spice hall's services that charge for the crew, each over the hub:
// the Pay button stands inside the bar that holds the price, and the price
// stands clear of the button.
TEST_P(LandedScreens, SpiceHallPayButtonsStandInTheirPriceBars)
{
    const struct {
        int service;
        const char* header;
        const char* picture;
        const char* name;
    } services[] = {{zoneservice::kDoctor, "Medic", "icon_landed_doctor", "clinic"},
                    {zoneservice::kSpiceLeave, "Spice Hall", "icon_landed_spice", "spice leave"},
                    {zoneservice::kWages, "Pay Wages", "icon_landed_wages", "wages"}};
    for (const auto& s : services) {
        KVZone::setServiceScreenMaker(s.service, [service = s.service](KVZone* hub, int) -> sg::SGNode* {
            return spicehallopen::openForHub(hub, hub->getRegionMap(), service);
        });
    }
    // The hands last paid long ago, so that the hall opens their wages.
    exec("UPDATE GameCharacter SET payRate = 37, payTurn = 140 WHERE _id > 1;");
    const int zone = addZone(1, 3, 9, 5, 12, 4);
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    for (const auto& s : services) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(pressOn(hub, zonetest::serviceOpener(s.header, s.picture), s.name));
        tick(0.3f);
        sg::SGNode* screen = hub->getOpenServiceScreen();
        ASSERT_NE(screen, nullptr);
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(screen, order);
        int buttons = 0;
        for (sg::SGNode* node : order) {
            // Lit or drawn off, the button stands in its bar.
            const bool pay =
                sgtest::showsFrame(node, "btn_pay_normal.png") || sgtest::showsFrame(node, "btn_pay_disabled.png");
            if (!pay || !screentest::shownOnScreen(node)) {
                continue;
            }
            ++buttons;
            sg::SGNode* bar = node->getParent();
            while (bar != nullptr && !sgtest::showsNineSlice(bar, "ui_exchange_purchase_holder.png")) {
                bar = bar->getParent();
            }
            ASSERT_NE(bar, nullptr) << "the Pay button stands in no price bar";
            const sg::SGRect button = screentest::worldBox(node);
            EXPECT_TRUE(insideBox(button, screentest::worldBox(bar)))
                << "the Pay button at " << boxText(button) << " runs out of its bar at "
                << boxText(screentest::worldBox(bar)) << " in a " << GetParam().name << " window";
            sg::SGArray* children = bar->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                auto* price = dynamic_cast<sg::SGLabelBMFont*>(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
                if (price != nullptr) {
                    EXPECT_LE(screentest::worldBox(price).getMaxX() + 8.0f, button.getMinX())
                        << "\"" << price->getString() << "\" at " << boxText(screentest::worldBox(price))
                        << " runs up to the Pay button at " << boxText(button);
                }
            }
        }
        EXPECT_EQ(buttons, 1) << "one Pay button shown";
        hub->onServiceClosed();
        tick(0.3f);
    }
}

// A surface expedition in a wilderness zone: the hand of five cards.
TEST_P(LandedScreens, ExpeditionInTheWilds)
{
    KVZoneExplore* expedition = dealExpedition();
    ASSERT_NE(expedition, nullptr);
    underRunningScene([&] { look(expedition, "expedition"); });
    expectFactorsWhole(expedition, "expedition");
}

// The expedition's card drawn: the drawn card beside the frame of its
// result lines and the way on.
TEST_P(LandedScreens, ExpeditionCardDrawn)
{
    KVExploreResolution::registerResolver();
    KVZoneExplore* expedition = dealExpedition();
    ASSERT_NE(expedition, nullptr);
    ASSERT_TRUE(drawTheCard(expedition));
    underRunningScene([&] { look(expedition, "expedition-drawn"); });
    KVZoneExplore::setCardResolver(nullptr);
}

// A talent's details opened with the right button over the expedition: the
// panel stands over the screen, which shows dimmed, neither whited out nor
// blacked.
TEST_P(LandedScreens, ExpeditionTalentDetails)
{
    exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, reqCraftType, cooldown, "
         "talentName, pngPath, skillType, jobLevel) VALUES (1191, 1, 51, 12, 0, 10, 'Scout Ahead', "
         "'talents/skill_explorer', 'SKILLS_EXPLORER', 1);");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES ((SELECT _id "
         "FROM GameCharacter ORDER BY _id LIMIT 1), 1191, 1, 0);");
    KVZoneExplore* expedition = dealExpedition();
    ASSERT_NE(expedition, nullptr);
    ASSERT_EQ(expedition->getTalentCount(), 1);
    underRunningScene([&] {
        ASSERT_TRUE(sgtest::pressIcon(expedition->getTalentGrid(), "talents/skill_explorer_normal.png",
                                      sgtest::PressWay{sg::kSGTouchKindRight, [this] { tick(0.05f); }}));
    });
    tick(0.1f);
    sg::SGNode* catcher = expedition->getChildByTag(KVZoneBaseRoller::kPanelCatcherTag);
    ASSERT_NE(catcher, nullptr) << "the details did not open";
    ASSERT_NE(expedition->getTalentPanel(), nullptr);
    // The veil spreads over the whole screen by design, and the panel stands
    // over it: what they cover is meant to lie under them.
    const sg::SGSize win = director->getWinSize();
    const std::string spread = "at (0, 0) size " + std::to_string(std::lround(win.width)) + " x " +
                               std::to_string(std::lround(win.height));
    // The screen reads through the faint veil; the panel's plate lies over
    // what stands under it.
    sg::SGNode* plate = sgtest::findNode(expedition->getTalentPanel(), [](sg::SGNode* node) {
        return dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr;
    });
    ASSERT_NE(plate, nullptr);
    const sg::SGRect plateBox = screentest::worldBox(plate);
    const std::string overPlate = "panel at (" + std::to_string(std::lround(plateBox.getMinX())) + ", " +
                                  std::to_string(std::lround(plateBox.getMinY())) + ") size " +
                                  std::to_string(std::lround(plateBox.size.width)) + " x " +
                                  std::to_string(std::lround(plateBox.size.height));
    underRunningScene([&] {
        look(expedition, "expedition-talent-details",
             std::vector<std::string>{"is covered by picture tag 1 " + spread, "lies under menu item " + spread,
                                      "is written over by label \"Scout Ahead\"", "under " + overPlate,
                                      "is covered by " + overPlate});
    });
    // The screen left of the panel, in pixels, with and without the veil.
    const sg::SGPoint corner =
        expedition->convertToWorldSpace(expedition->getTalentPanel()->boundingBox().origin);
    const sg::SGPoint origin = view->getViewPortRect().origin;
    const int beside = static_cast<int>(corner.x * view->getScaleX() + origin.x);
    ASSERT_GT(beside, 0);
    const auto light = [beside](const sgtest::DrawnFrame& drawn) {
        double sum = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < beside && x < drawn.width; ++x) {
                const sgtest::Pixel pixel = drawn.at(x, y);
                sum += pixel[0] + pixel[1] + pixel[2];
            }
        }
        return sum;
    };
    const sgtest::DrawnFrame dimmed = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
    catcher->setVisible(false);
    const sgtest::DrawnFrame bare = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
    catcher->setVisible(true);
    if (!dimmed.empty()) {
        ASSERT_GT(light(bare), 0.0);
        const double kept = light(dimmed) / light(bare);
        EXPECT_GT(kept, 0.70) << "the expedition stays in sight behind the details";
        EXPECT_LT(kept, 0.95) << "the expedition is dimmed behind the details";
    }
}

// A contact met from the hub's contact row: portrait, standing and services.
TEST_P(LandedScreens, ContactFromTheHub)
{
    KVZoneContactDetails::registerOpener();
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact;");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (501, 1, 3, "
         "13, 'Vessa Korr', 40, 40, 12, 1, " + std::to_string(zone) + ", 0, 0);");
    // The entry fades and the standing figures count up.
    KVZoneContactDetails* contact = visitContactAt(zone, 501, 1.0f);
    ASSERT_NE(contact, nullptr);
    underRunningScene([&] { look(contact, "contact"); });
}

// A medic's Rare Trade Goods entry touched: the quadrant's good with its
// demand, permit and supply notes, the level strip, and the purchase dialog
// with its quantity slider, scrolled to its foot.
TEST_P(LandedScreens, RareGoodsFromAContact)
{
    KVZoneContactDetails::registerOpener();
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    setRep(3, 120);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact;");
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) +
         ", 53);");
    exec("UPDATE GameData SET money = 30000;");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (503, 15, 3, "
         "15, 'Ilse Marrow', 60, 60, 40, 1, " + std::to_string(zone) + ", 0, 0);");
    KVZoneContactDetails* contact = visitContactAt(zone, 503, 1.0f);
    ASSERT_NE(contact, nullptr);
    sg::SGNode* cell = serviceCell(contact, "Rare Trade Goods");
    ASSERT_NE(cell, nullptr) << "the medic's Rare Trade Goods entry";
    clickNode(cell);
    tick(0.5f);
    ASSERT_NE(contact->getOfferBody(), nullptr);
    ASSERT_NE(contact->getRareGoodsUnitPrice(), 0) << "the quadrant's good on offer";
    underRunningScene([&] { look(contact, "contact-rare-goods"); });
    // The dialog at the foot of the offer, the text scrolled up under the title.
    ASSERT_NE(contact->getScrollView(), nullptr);
    contact->getScrollView()->setContentOffset(contact->getScrollView()->maxContainerOffset());
    underRunningScene([&] { look(contact, "contact-rare-goods-dialog"); });
    // Back to the services: the screen's own close button returns.
    pressBack();
    EXPECT_FALSE(contact->getOfferCloseMenu()->isVisible());
    EXPECT_TRUE(contact->getScreenCloseMenu()->isVisible());
}

// A smuggler's trait reconditioning touched while the hold of credits is
// empty: the dialog says what the treatment would cost, with no face beside
// its note. Its Purchase button, centred under the plate of costs as every
// contact's purchase dialog (a rumour's among them) stands it, draws nowhere
// on the plate.
TEST_P(LandedScreens, ReconditioningBeyondTheMoney)
{
    KVZoneContactDetails::registerOpener();
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    setRep(3, 120);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact; DELETE FROM GameCharacterTrait;");
    exec("UPDATE GameData SET money = 0;");
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (2, 91, 1);");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (504, 16, 3, "
         "17, 'Vessa Korr', 60, 60, 40, 1, " + std::to_string(zone) + ", 0, 0);");
    KVZoneContactDetails* contact = visitContactAt(zone, 504, 1.0f);
    ASSERT_NE(contact, nullptr);
    sg::SGNode* cell = serviceCell(contact, contactServiceName(KVZoneContactDetails::kRecondition));
    ASSERT_NE(cell, nullptr) << "the smuggler's reconditioning entry";
    clickNode(cell);
    tick(0.5f);
    ASSERT_NE(contact->getOfferBody(), nullptr);
    ASSERT_NE(contact->getScrollView(), nullptr);
    contact->getScrollView()->setContentOffset(contact->getScrollView()->maxContainerOffset());
    underRunningScene([&] { look(contact, "contact-recondition-unaffordable"); });

    sg::SGSpriteFrame* costs = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
        "ui_contact_purchase_offer.png");
    ASSERT_NE(costs, nullptr);
    sg::SGNode* plate = findBelow(contact->getOfferBody(), [costs](sg::SGNode* n) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(n);
        return sprite != nullptr && sprite->isFrameDisplayed(costs);
    });
    ASSERT_NE(plate, nullptr) << "the plate of costs";
    sg::SGNode* button = findBelow(plate->getParent(), [](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItem*>(n) != nullptr; });
    ASSERT_NE(button, nullptr) << "the dialog's Purchase button";
    const auto drawnWithout = [&](sg::SGNode* hidden) {
        if (hidden != nullptr) {
            hidden->setVisible(false);
        }
        sgtest::DrawnFrame frame = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
        if (hidden != nullptr) {
            hidden->setVisible(true);
        }
        return frame;
    };
    const sgtest::DrawnFrame whole = drawnWithout(nullptr);
    const sgtest::DrawnFrame noPlate = drawnWithout(plate);
    const sgtest::DrawnFrame noButton = drawnWithout(button);
    if (whole.empty()) {
        SG_SKIP_FOR_WANT_OF("GL draws nothing offscreen");
    }
    const auto differs = [](const sgtest::DrawnFrame& a, const sgtest::DrawnFrame& b, int x, int y) {
        const sgtest::Pixel p = a.at(x, y);
        const sgtest::Pixel q = b.at(x, y);
        return std::abs(p[0] - q[0]) > 8 || std::abs(p[1] - q[1]) > 8 || std::abs(p[2] - q[2]) > 8;
    };
    int plateInk = 0;
    int buttonInk = 0;
    int both = 0;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            const bool onPlate = differs(whole, noPlate, x, y);
            const bool onButton = differs(whole, noButton, x, y);
            plateInk += onPlate ? 1 : 0;
            buttonInk += onButton ? 1 : 0;
            both += onPlate && onButton ? 1 : 0;
        }
    }
    ASSERT_GT(plateInk, 0) << "the plate is drawn";
    ASSERT_GT(buttonInk, 0) << "the button is drawn";
    EXPECT_EQ(both, 0) << "the Purchase button draws " << both << " pixels over the plate of costs";
}

// The contact's Missions entry opens the offers over the contact: the
// header with its goal cards, and two offers waiting.
TEST_P(LandedScreens, MissionOffersFromAContact)
{
    KVZoneContactDetails::registerOpener();
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    const int destination = addZone(2, 1, 4, 6, 14, 5);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact; DELETE FROM GameMissionStep;");
    exec("UPDATE GameData SET turn = 400, xpScale = 1.0;");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (501, 1, 3, "
         "13, 'Vessa Korr', 40, 40, 24, 1, " + std::to_string(zone) + ", 0, 0);");
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (501, 2, 1);");
    const struct {
        const char* title;
        int type;
        int payment;
        int guests;
    } offers[] = {{"Spice for the Governor", 120, 9400, 0}, {"A Quiet Passage for an Envoy", 950, 14200, 1}};
    for (const auto& o : offers) {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (501, 3, 380, 1400, " + std::to_string(zone) + ", " +
             std::to_string(o.type) + ", 1, 0, '" + o.title + "', 'A job for a steady captain.', 0, 0, " +
             std::to_string(o.guests) + ", 0, " + std::to_string(o.guests == 0 ? 1 : 0) + ");");
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
             "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
             "stepTitle, stepDesc) VALUES ((SELECT MAX(_id) FROM GameMission), 0, 501, 0, 3, 4, 1, " +
             std::to_string(o.payment) + ", " + std::to_string(destination) + ", 0, -1, -1, -2, 'Meet the buyer', "
             "'');");
    }
    KVZoneContactDetails* contact = visitContactAt(zone, 501, 1.0f);
    ASSERT_NE(contact, nullptr);
    // The grid's cell of the Missions entry, touched.
    sg::SGNode* cell = serviceCell(contact, "Missions");
    ASSERT_NE(cell, nullptr) << "the contact's Missions entry";
    clickNode(cell);
    tick(0.5f);
    auto* offersScreen =
        dynamic_cast<KVZoneContactMissionOffer*>(contact->getChildByTag(KVZoneContactMissionOffer::kScreenTag));
    ASSERT_NE(offersScreen, nullptr);
    underRunningScene([&] { look(offersScreen, "mission-offers"); });
    // A story offer and then a plain one touched: the selection's marker
    // moves to the touched row's right end.
    for (int row : {1, 2}) {
        ASSERT_TRUE(sgtest::pressRow(offersScreen->getTableView(), row, pressWay()));
        tick(0.3f);
        underRunningScene([&] { look(offersScreen, "mission-offers-row-" + std::to_string(row) + "-selected"); });
    }
}

// A starport zone where the faction of the port likes the captain.
TEST_P(LandedScreens, UpgradeShipComponentsAtTheStarport)
{
    KVZone::setServiceScreenMaker(zoneservice::kUpgradeShip, [](KVZone* hub, int) -> sg::SGNode* {
        return starportopen::componentsForHub(hub, hub->getRegionMap());
    });
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    setRep(2, 10);
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressOn(hub, zonetest::serviceButton("icon_landed_upgradeship"), "Upgrade Ship"));
    auto* components = waitForTop<KVZoneStarportComponents>();
    ASSERT_NE(components, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(components, "starport-components"); });
    // The same components as a list, and back to the grid.
    ASSERT_TRUE(pressDrawn(components->getViewToggleItem(), "List / Grid"));
    underRunningScene([&] { look(components, "starport-components-list"); });
    ASSERT_TRUE(pressDrawn(components->getViewToggleItem(), "List / Grid"));

    // A compartment touched on the grid: its replacements, the first picked.
    const int compartment = sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                                "d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) +
                                " ORDER BY d._id LIMIT 1;");
    ASSERT_GT(compartment, 0);
    components->openComponentReplacement(compartment);
    auto* replacement = waitForTop<KVZoneStarportRepComp>();
    ASSERT_NE(replacement, nullptr);
    if (replacement->getTableView()->cellAtIndex(0) != nullptr) {
        ASSERT_TRUE(sgtest::pressRow(replacement->getTableView(), 0, pressWay()));
    }
    tick(0.5f);
    underRunningScene([&] { look(replacement, "component-replacement"); });
    lookAtDropdowns(replacement, "component-replacement");
}

// The hulls the starport builds, the first one picked for its detail.
TEST_P(LandedScreens, NewShipAtTheStarport)
{
    KVZone::setServiceScreenMaker(zoneservice::kNewShip, [](KVZone* hub, int) -> sg::SGNode* {
        return starportopen::newShipForHub(hub, hub->getRegionMap());
    });
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    setRep(2, 10);
    // The yards sell hulls only to a captain of military rank with the faction.
    exec("UPDATE CharacterRank SET rank = 1 WHERE factionId = 2;");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressOn(hub, zonetest::serviceButton("icon_landed_newship"), "New Ship"));
    auto* newShip = waitForTop<KVZoneStarportNewShip>();
    ASSERT_NE(newShip, nullptr);
    ASSERT_TRUE(sgtest::pressRow(newShip->getTableView(), 0, pressWay()));
    tick(0.5f);
    underRunningScene([&] { look(newShip, "new-ship"); });
    lookAtDropdowns(newShip, "new-ship");
}

// The repair bay over the hub with a damaged hull and compartment.
TEST_P(LandedScreens, RepairBayAtTheStarport)
{
    for (int service : {zoneservice::kRefuel, zoneservice::kRepair}) {
        KVZone::setServiceScreenMaker(service, [](KVZone* hub, int kind) -> sg::SGNode* {
            return starportopen::repairBayForHub(hub, hub->getRegionMap(), kind);
        });
    }
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    setRep(2, 10);
    exec("UPDATE GameShip SET hull = 22 WHERE _id = " + std::to_string(ship) + ";");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 40 WHERE _id = (SELECT d._id FROM ShipDeckCompartment d "
         "JOIN data.ShipComponent c ON c._id = d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) +
         " ORDER BY c.installCost DESC, d._id LIMIT 1);");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressOn(hub, zonetest::serviceHeader("Repair"), "Repair"));
    sg::SGNode* bay = hub->getOpenServiceScreen();
    ASSERT_NE(bay, nullptr);
    tick(0.3f);
    underRunningScene([&] { look(bay, "repair-bay"); });
}

// The spice hall's recruiting panel over the hub.
TEST_P(LandedScreens, RecruitingFromTheHub)
{
    sg::SGNode* recruit = openRecruiting();
    ASSERT_NE(recruit, nullptr);
    underRunningScene([&] { look(recruit, "recruit"); });
}

// A recruit reviewed: the review switched on and a recruit taken, each
// pressed where drawn, the box of the new crew member over the hall.
TEST_P(LandedScreens, RecruitReviewed)
{
    auto* recruit = dynamic_cast<KVZoneRecruit*>(openRecruiting());
    ASSERT_NE(recruit, nullptr);
    ASSERT_TRUE(sgtest::pressMatching(recruit, "the review box", [](sg::SGNode* node) {
        auto* menu = dynamic_cast<sg::SGMenu*>(node->getParent());
        return dynamic_cast<sg::SGMenuItem*>(node) != nullptr && menu != nullptr &&
               menu->getTag() == KVZoneRecruit::kCheckboxMenuTag;
    }));
    ASSERT_TRUE(recruit->isReviewEachRecruit());
    setRandomState(4242);
    ASSERT_TRUE(sgtest::pressMatching(recruit, "a row's recruit button", [](sg::SGNode* node) {
        return dynamic_cast<sg::SGMenuItem*>(node) != nullptr && node->getTag() == KVZoneRecruit::kRowButtonTag &&
               node->getParent() != nullptr && node->getParent()->getTag() == KVZoneRecruit::kRowMenuTag;
    }));
    ASSERT_EQ(recruit->getModalTag(), KVZoneRecruit::kReviewBoxKind);
    tick(0.3f);
    underRunningScene([&] { look(recruit->getModalLayer(), "recruit-review"); });
}

// The hidden stash of a wilderness zone: goods in the hold and in the cache.
TEST_P(LandedScreens, HiddenStashInTheWilds)
{
    KVZone::setServiceScreenMaker(zoneservice::kStash, [](KVZone* hub, int kind) -> sg::SGNode* {
        return KVZoneStashPut::create(hub, hub->getRegionMap(), kind);
    });
    const int zone = addZone(1, 9, 3, 0, 0, 0, 2, 4);
    exec("DELETE FROM ShipCargo; DELETE FROM StashCargo;");
    for (const auto& [type, count] : {std::pair{3, 12}, std::pair{5, 4}}) {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", " + std::to_string(type) + ", 0, " + std::to_string(count) + ", " +
             std::to_string(count * 40) + ");");
    }
    exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn) "
         "VALUES (" + std::to_string(zone) + ", 20, 0, 6, 300, 150);");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressShown(hub, "ui_hexmenu_stash_normal.png", "Hidden Loot"));
    sg::SGNode* stash = hub->getOpenServiceScreen();
    ASSERT_NE(stash, nullptr);
    tick(0.3f);
    underRunningScene([&] { look(stash, "stash"); });
}

// The cache claimed whole with Claim All Cargo: the empty list's message
// stands on one line at the table's centre, under the column rules drawn
// over it.
TEST_P(LandedScreens, HiddenStashClaimedWhole)
{
    KVZone::setServiceScreenMaker(zoneservice::kStash, [](KVZone* hub, int kind) -> sg::SGNode* {
        return KVZoneStashPut::create(hub, hub->getRegionMap(), kind);
    });
    const int zone = addZone(1, 9, 3, 0, 0, 0, 2, 4);
    exec("DELETE FROM ShipCargo; DELETE FROM StashCargo;");
    exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn) "
         "VALUES (" + std::to_string(zone) + ", 20, 0, 6, 300, 150);");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressShown(hub, "ui_hexmenu_stash_normal.png", "Hidden Loot"));
    sg::SGNode* stash = hub->getOpenServiceScreen();
    ASSERT_NE(stash, nullptr);
    tick(0.3f);
    underRunningScene([&] {
        ASSERT_TRUE(sgtest::pressIcon(stash, "btn_text_claimall_normal.png"));
        // The notice of the claim fades before the look.
        for (int frame = 0; frame < 40; ++frame) {
            tick(0.1f);
        }
        look(stash, "stash-claimed", "label \"Captain, there is nothing hidden here.\" at");
    });
}

// The hub of a wilderness zone: its hex buttons over their holder, the
// stash's marked while it holds goods, the crew button marked while a
// member can level; then the stash the hub opens on its return from an
// expedition that filled it.
TEST_P(LandedScreens, WildernessHubAndTheReturnedStash)
{
    KVZone::setServiceScreenMaker(zoneservice::kStash, [](KVZone* hub, int kind) -> sg::SGNode* {
        return KVZoneStashPut::create(hub, hub->getRegionMap(), kind);
    });
    const int zone = addZone(1, 9, 3, 0, 0, 0, 2, 4);
    exec("DELETE FROM StashCargo;");
    exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn) "
         "VALUES (" + std::to_string(zone) + ", 20, 0, 6, 300, 150);");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    hub->getRegionMap()->getShipFigure()->setLevelReadyCount(1);
    hub->showZonePanel();
    underRunningScene([&] { look(hub, "zone-wilderness"); });

    director->pushScene(sg::SGScene::create());
    tick(0.2f);
    hub->setReturnAction(1, 0);
    director->popScene();
    tick(0.3f);
    sg::SGNode* stash = hub->getOpenServiceScreen();
    ASSERT_NE(stash, nullptr);
    underRunningScene([&] { look(stash, "stash-returned"); });
}

// The black market a contact opens: its card hand and the access levels.
TEST_P(LandedScreens, BlackMarketThroughAContact)
{
    KVZoneMarketOps* market = dealBlackMarket();
    ASSERT_NE(market, nullptr);
    underRunningScene([&] { look(market, "black-market"); });
    expectFactorsWhole(market, "black market");
}

// The black market's card drawn: the result lines in their frame beside it.
TEST_P(LandedScreens, BlackMarketCardDrawn)
{
    KVZoneMarketOps* market = dealBlackMarket();
    ASSERT_NE(market, nullptr);
    ASSERT_TRUE(drawTheCard(market));
    underRunningScene([&] { look(market, "black-market-drawn"); });
}

// A boarding fight the router opens from a pending row with the enemy's line:
// first the team selection, then, with the team written, the fight itself.
TEST_P(LandedScreens, CrewCombatTeamAndFight)
{
    KVCombatRouter::registerOpener();
    KVCombatCrew::registerCombatScreen();
    KVCombatCrewSelect::registerCombatScreen();
    exec("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter;");
    const int enemy = generateEnemy(4243, 1, 3);
    ASSERT_GT(enemy, 0);
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
    row->setCombatType(2);
    row->setCombatState(0);
    row->setCombatShipId(enemy);
    row->setCombatTurn(1);
    const int fight = sgtest::ownRows([&] { return gamedb::insertGameCombatPending(*databases().save, row); });
    ASSERT_GT(fight, 0);
    // The boarders' line: the enemy ship's first four.
    exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, "
         "characterPlayerId, initScore) SELECT " + std::to_string(fight) + ", 2, gameCharacterId, "
         "ROW_NUMBER() OVER (ORDER BY crewTypeId, _id) - 1, 1, -1 FROM GameCharacter WHERE gameShipId = " +
         std::to_string(enemy) + " ORDER BY crewTypeId, _id LIMIT 4;");
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    auto* select = waitForTop<KVCombatCrewSelect>();
    ASSERT_NE(select, nullptr);
    // Two members touched in the list take their places in the line.
    sg::extension::SGTableView* table = select->getTableView();
    ASSERT_NE(table, nullptr);
    for (unsigned row = 0; row < 2; ++row) {
        if (table->cellAtIndex(row) != nullptr) {
            ASSERT_TRUE(sgtest::pressRow(table, row, pressWay()));
            tick(0.2f);
        }
    }
    tick(0.5f);
    // A row's level-up mark stands left of the member's name, clear of it.
    for (unsigned row = 0; row < 3; ++row) {
        sg::extension::SGTableViewCell* cell = table->cellAtIndex(row);
        if (cell == nullptr) {
            continue;
        }
        sg::SGNode* mark = cell->getChildByTag(kvcrewcell::kLevelUpMarkTag);
        sg::SGNode* name = cell->getChildByTag(kvcrewcell::kNameTag);
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_LE(screentest::worldBox(mark).getMaxX(), screentest::worldBox(name).getMinX())
            << "the level-up mark of row " << row << " runs into the name";
    }
    // Each slot's two arrows stand side by side over its numbered icon; their
    // pictures keep their inner halves clear, so the number reads between the
    // two faces although their boxes cover it.
    underRunningScene([&] {
        look(select, "crew-select",
             std::vector<std::string>{"label \"1\" at", "label \"2\" at", "label \"3\" at", "label \"4\" at"});
    });

    // To battle, the understaffed line confirmed and filled.
    ASSERT_TRUE(sgtest::pressIcon(select, "btn_text_fightblue_normal.png", pressWay()));
    tick(0.2f);
    ASSERT_NE(select->getModalLayer(), nullptr) << "the understaffed start is confirmed first";
    ASSERT_TRUE(sgtest::pressIcon(select->getModalLayer(), "btn_yes_normal.png", pressWay()));
    auto* combat = waitForTop<KVCombatCrew>();
    ASSERT_NE(combat, nullptr);
    // The order phase: a crew member to act, the grid holding its talents.
    for (int i = 0; i < 200 && !combat->isAwaitingOrder(); ++i) {
        tick(0.25f);
    }
    ASSERT_TRUE(combat->isAwaitingOrder()) << "a crew member comes to act";
    tick(0.5f);
    underRunningScene([&] { look(combat, "crew-combat"); });
}

// An accepted mission's step waiting in the landed zone: its description,
// pay and the ways of doing it.
TEST_P(LandedScreens, MissionStepInTheZone)
{
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    const std::string where = std::to_string(zone);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact; DELETE FROM GameMissionStep; "
         "DELETE FROM GameMissionSegment;");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (503, 1, 3, "
         "15, 'Orla Venn', 40, 40, 12, 1, " + where + ", 0, 0);");
    exec("INSERT INTO GameMission (_id, contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
         "requiresPrisoner, requiresPackage) VALUES (601, 503, 3, 200, 900, " + where +
         ", 3, 0, 0, 'Spice Run', 'Carry spice to the frontier.', 0, 0, 0, 0, 0);");
    exec("INSERT INTO GameMissionSegment (_id, missionId, counter, counterMax, segmentTypeId, segmentTitle, "
         "segmentDesc) VALUES (611, 601, 0, 0, 1, 'Cargo', 'crate of spice');");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionSegmentId, forContactId, againstContactId, "
         "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
         "characterKnows, stepTitle, stepDesc, winBlockId, lossBlockId, preBlockId) VALUES (621, 601, 611, 503, -1, "
         "3, 2, 103, 1000, " + where + ", 0, -1, -1, 2, 'Meet the quartermaster.', 'Quartermaster', 0, 0, 0);");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    KVZoneMissionRun* run = KVZoneMissionRun::create(zone, 621, hub->getRegionMap());
    ASSERT_NE(run, nullptr);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(run);
    director->pushScene(scene);
    ASSERT_NE(waitForTop<KVZoneMissionRun>(), nullptr);
    tick(0.5f);
    underRunningScene([&] { look(run, "mission-step"); });
}

// A won ship fight the router opens from its pending row: the victory with
// its tabs, reputation lines and commands.
TEST_P(LandedScreens, ShipVictory)
{
    KVCombatRouter::registerOpener();
    KVCombatResolutionVictory::registerCombatScreen();
    exec("DELETE FROM GameCombatPending;");
    const int enemy = generateEnemy(4244, 1);
    ASSERT_GT(enemy, 0);
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + std::to_string(enemy) +
         ", 3, 12, 400);");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    map->combatLog = {"We fired first.", "The raider's engines failed.",
                      " >> Merchant Vessel Drennvale Wanderer attempted to flee but Imperial Frigate Halvek's "
                      "Vengeance aggressively prevented the escape."};
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, combatRange, "
         "hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, lossBlockId, drawBlockId) VALUES (1, 2, " +
         std::to_string(enemy) + ", 0, 5, -2, 1, 0, 2, 0, 0, 0);");
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    auto* victory = waitForTop<KVCombatResolutionVictory>();
    ASSERT_NE(victory, nullptr);
    tick(1.0f);
    underRunningScene([&] { look(victory, "ship-victory"); });
}

// The dry dock of a starport holding one stored ship, ready for command.
TEST_P(LandedScreens, DryDockAtTheStarport)
{
    KVZone::setServiceScreenMaker(zoneservice::kDryDock, [](KVZone* hub, int) -> sg::SGNode* {
        return starportopen::dryDockForHub(hub, hub->getRegionMap());
    });
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    setRep(2, 10);
    // The dock serves only a captain of military rank with the faction.
    exec("UPDATE CharacterRank SET rank = 1 WHERE factionId = 2;");
    const int stored =
        sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 7, 5, 6, "Falcon"); });
    ASSERT_GT(stored, 0);
    exec("UPDATE GameShip SET active = 0, fuel = 17, mapZoneId = " + std::to_string(zone) + " WHERE _id = " +
         std::to_string(stored) + ";");
    sgtest::ownRows([&] { gamedb::updateShipActive(*databases().save, ship); });
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressOn(hub, zonetest::serviceButton("icon_landed_drydock"), "Dry Dock"));
    auto* dock = waitForTop<KVZoneStarportDryDock>();
    ASSERT_NE(dock, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(dock, "dry-dock"); });
}

// The craft hangar behind a launch bay touched on the starport's deck grid.
TEST_P(LandedScreens, CraftHangarAtTheStarport)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    exec("UPDATE map.MapZone SET militaryRating = 4 WHERE _id = " + std::to_string(zone) + ";");
    setRep(2, 10);
    const int bay = sql("SELECT d._id FROM ShipDeckCompartment d JOIN data.ShipComponent c ON c._id = "
                        "d.shipComponentId WHERE d.gameShipId = " + std::to_string(ship) +
                        " AND c.componentType = 2 ORDER BY d._id LIMIT 1;");
    ASSERT_GT(bay, 0);
    exec("UPDATE ShipDeckCompartment SET shipComponentId = 7 WHERE _id = " + std::to_string(bay) + ";");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    KVRegionMapScene* map = dynamic_cast<KVRegionMapScene*>(hub->getRegionMap());
    ASSERT_NE(map, nullptr);
    KVZoneStarportNewCraft* hangar = KVZoneStarportNewCraft::create(hub, map, map->getShipFigure(), bay);
    ASSERT_NE(hangar, nullptr);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(hangar);
    director->pushScene(scene);
    ASSERT_NE(waitForTop<KVZoneStarportNewCraft>(), nullptr);
    ASSERT_TRUE(sgtest::pressRow(hangar->getTableView(), 1, pressWay()));
    tick(0.5f);
    underRunningScene([&] { look(hangar, "craft-hangar"); });
    lookAtDropdowns(hangar, "craft-hangar");
}

// The spice hall's own page with the quadrant's news.
TEST_P(LandedScreens, SpiceHallNews)
{
    KVZone::setServiceScreenMaker(zoneservice::kSpiceHall, [](KVZone* hub, int) -> sg::SGNode* {
        return spicehallopen::openForHub(hub, hub->getRegionMap(), zoneservice::kSpiceHall);
    });
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
         "VALUES (" + std::to_string(zone) + ", 200, 1, 3, 1, 0);");
    KVZone* hub = landOn(zone);
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(pressShown(hub, "btn_service_news_normal.png", "Spice Hall"));
    sg::SGNode* hall = hub->getOpenServiceScreen();
    ASSERT_NE(hall, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(hall, "spice-hall-news"); });
}

// Each orbital operation picked from the orbit's hex menu, as a player
// presses its button: the hand dealt, and the panel under the cards with the
// operation's description, its factors and its odds.
TEST_P(LandedScreens, OrbitalOperationHands)
{
    KVWorldOrbit::registerOpener();
    KVWorldOrbitOps::registerOpener();
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    // A government strong enough for spies to have something to steal.
    exec("UPDATE map.MapZone SET govRating = 5 WHERE _id = " + std::to_string(zone) + ";");
    exec("UPDATE map.MapPlanet SET type = 2, size = 3, atmosphere = 1, danger = 2 WHERE _id = 9001;");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    const struct {
        const char* title;  // the hover title of the operation's button
        const char* picture;
    } operations[] = {
        {"Defensive Patrol", "orbital-patrol"},
        {"Piracy", "orbital-piracy"},
        {"Covert Operations", "orbital-covert"},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.title);
        setRandomState(4245);
        ASSERT_TRUE(KVOrbitScreens::pushOrbit(1, map, false));
        KVWorldOrbit* orbit = waitForTop<KVWorldOrbit>();
        ASSERT_NE(orbit, nullptr);
        tick(0.2f);
        sg::SGNode* menu = orbit->getContentLayer()->getChildByTag(KVWorldOrbit::kOpsMenuTag);
        ASSERT_NE(menu, nullptr);
        underRunningScene([&] {
            ASSERT_TRUE(sgtest::pressMatching(menu, operation.title, [&](sg::SGNode* node) {
                auto* item = dynamic_cast<sg::SGMenuItem*>(node);
                auto* hover = item != nullptr ? dynamic_cast<KVHover*>(item->getHoverNode()) : nullptr;
                return hover != nullptr && hover->getTitle() == operation.title;
            }));
        });
        auto* ops = waitForTop<KVWorldOrbitOps>();
        ASSERT_NE(ops, nullptr);
        tick(2.0f);  // the cards dealt and turned
        underRunningScene([&] { look(ops, operation.picture); });
        expectFactorsWhole(ops, operation.picture);
        underRunningScene([&] { expectCardValuesClear(ops, operation.picture); });
        // Back to the map for the next operation.
        for (int i = 0; i < 8 && director->getRunningScene() != scene; ++i) {
            director->popScene();
            frame();
        }
    }
}

// The crew manifest the map's key opens, then a hand's character sheet.
TEST_P(LandedScreens, CrewManifestAndSheet)
{
    KVStatusCrewList::registerMaker();
    // Armed as a career arms them: a rifle from the stores and light armour;
    // the hands' trade at its third rank.
    exec("UPDATE Character SET weapon1Id = 102, weapon2Id = 0, armorId = 10;");
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT _id, 1, 3, 0 FROM GameCharacter "
         "WHERE _id > 1;");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    map->keyBindings = {{'C', 6008}};
    ASSERT_TRUE(strikeKey('C'));
    auto* list = waitForTop<KVStatusCrewList>();
    ASSERT_NE(list, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(list, "crew-manifest"); });

    ASSERT_TRUE(sgtest::pressGridItem(list->getGridView(), 1, "the second card", pressWay()));
    auto* sheet = waitForTop<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(sheet, "character-sheet"); });

    crewlists::registerEquipmentLists();
    ASSERT_TRUE(pressShown(sheet, "btn_filter_equip_normal.png", "Equipment"));
    tick(0.5f);
    KVStatusCrewEquip* panel = nullptr;
    for (unsigned i = 0; i < sheet->getChildren()->count(); ++i) {
        panel = panel != nullptr ? panel : dynamic_cast<KVStatusCrewEquip*>(sheet->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(panel, nullptr);
    underRunningScene([&] { look(sheet, "crew-equipment"); });

    sg::SGNode* buttons = panel->getRow(1)->getChildByTag(KVStatusCrewEquip::kButtonMenuTag);
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(buttons->getChildren()->objectAtIndex(0)),
                                   "the weapon row's button"));
    tick(0.5f);
    ASSERT_NE(panel->getOpenList(), nullptr);
    // The list lies over the panel's left column: only its own rows count.
    underRunningScene([&] { look(panel->getOpenList(), "crew-weapon-list"); });
    pressBack();
    tick(0.5f);

    ASSERT_TRUE(sgtest::pressMatching(
        sheet, "Talents", sgtest::itemWithAnyIcon({"btn_filter_talents_normal.png", "btn_filter_talentsplus_normal.png"}),
        pressWay()));
    tick(0.5f);
    KVStatusTalentList* talents = nullptr;
    for (unsigned i = 0; i < sheet->getChildren()->count(); ++i) {
        talents = talents != nullptr ? talents : dynamic_cast<KVStatusTalentList*>(sheet->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(talents, nullptr);
    underRunningScene([&] { look(sheet, "talent-list"); });
}

// A crew member's name reads on its rename field at every window, on the
// sheet and in the studio: in the title face (in the studio, where it is
// typed into, as a typed field writes it), over a picture that is dark under
// its letters. The background fitted to a wide window brings the planet's
// rim down there; the picture sinks into the dark along its foot.
TEST_P(LandedScreens, TheCrewNameReadsOnItsRenameFieldOverADarkPicture)
{
    KVStatusCrewList::registerMaker();
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    map->keyBindings = {{'C', 6008}};
    ASSERT_TRUE(strikeKey('C'));
    auto* list = waitForTop<KVStatusCrewList>();
    ASSERT_NE(list, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressGridItem(list->getGridView(), 1, "the second card", pressWay()));
    auto* sheet = waitForTop<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);
    tick(0.5f);
    const int width = GetParam().width;
    const int height = GetParam().height;
    // The brightest pixel under the name's letters with the name hidden:
    // the field's light fill over the picture, and the shaft's glow.
    const auto brightestUnder = [&](sg::SGLabelBMFont* name) {
        const sg::SGRect box = sgtest::glyphInk(name);
        const float scale = static_cast<float>(width) / director->getWinSize().width;
        name->setVisible(false);
        const sgtest::DrawnFrame under = sgtest::drawOffscreen(width, height, [this] { redraw(); });
        name->setVisible(true);
        int brightest = 0;
        for (int y = static_cast<int>(box.getMinY() * scale) + 1; y < static_cast<int>(box.getMaxY() * scale); ++y) {
            for (int x = static_cast<int>(box.getMinX() * scale) + 1; x < static_cast<int>(box.getMaxX() * scale);
                 ++x) {
                const sgtest::Pixel p = under.at(x, y);
                brightest = std::max(brightest, (p[0] + p[1] + p[2]) / 3);
            }
        }
        return brightest;
    };
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(sheet->getChildByTag(KVStatusCrewDetail::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getFntFile(), "fonts/font_kv2_modal_title.fnt") << "on the sheet";
    EXPECT_LT(brightestUnder(name), 60) << "on the sheet, under \"" << name->getString() << "\"";

    sg::SGNode* field = sheet->getChildByTag(KVStatusCrewDetail::kRenameMenuTag);
    ASSERT_TRUE(field != nullptr && field->getChildrenCount() == 1);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(field->getChildren()->objectAtIndex(0)),
                                   "the sheet's name field"));
    tick(0.1f);
    auto* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
    ASSERT_NE(studio, nullptr);
    sg::SGNode* studioField = studio->getChildByTag(KVStatusCrewStudio::kRenameTag);
    ASSERT_TRUE(studioField != nullptr && studioField->getChildrenCount() == 1);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(studioField->getChildren()->objectAtIndex(0)),
                                   "the studio's name field"));
    ASSERT_FALSE(studio->isTextEntryActive());
    tick(0.5f);
    auto* studioName = dynamic_cast<sg::SGLabelBMFont*>(studio->getChildByTag(KVStatusCrewStudio::kNameTag));
    ASSERT_NE(studioName, nullptr);
    EXPECT_STREQ(studioName->getFntFile(), textfit::kFieldTitleFont) << "in the studio";
    EXPECT_LT(brightestUnder(studioName), 60) << "in the studio, under \"" << studioName->getString() << "\"";
}

// The sheet's job list and studio, then the manifest's other two tabs: the
// crew by traits and the talent manifest with sections open.
TEST_P(LandedScreens, CrewJobsStudioTraitsAndTalentManifest)
{
    KVStatusCrewList::registerMaker();
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT _id, 1, 3, 0 FROM GameCharacter "
         "WHERE _id > 1;");
    // Some talents aboard, one of them cooling down.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (2, 1120, 1, -1000), "
         "(3, 1120, 1, 100000), (4, 1105, 1, -1000), (5, 4700, 1, -1000);");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    map->keyBindings = {{'C', 6008}};
    ASSERT_TRUE(strikeKey('C'));
    auto* list = waitForTop<KVStatusCrewList>();
    ASSERT_NE(list, nullptr);
    tick(0.5f);

    ASSERT_TRUE(sgtest::pressGridItem(list->getGridView(), 1, "the second card", pressWay()));
    auto* sheet = waitForTop<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);
    tick(0.5f);
    auto childOf = [sheet]<class T>(T*) {
        T* found = nullptr;
        for (unsigned i = 0; i < sheet->getChildren()->count(); ++i) {
            found = found != nullptr ? found : dynamic_cast<T*>(sheet->getChildren()->objectAtIndex(i));
        }
        return found;
    };
    ASSERT_TRUE(sgtest::pressMatching(
        sheet, "Jobs", sgtest::itemWithAnyIcon({"btn_filter_jobs_normal.png", "btn_filter_jobsplus_normal.png"}),
        pressWay()));
    tick(0.5f);
    KVStatusJobList* jobs = childOf(static_cast<KVStatusJobList*>(nullptr));
    ASSERT_NE(jobs, nullptr);
    underRunningScene([&] { look(sheet, "job-list"); });
    pressBack();
    tick(0.5f);

    ASSERT_TRUE(pressShown(sheet, "btn_filter_visual_normal.png", "Studio"));
    tick(0.5f);
    KVStatusCrewStudio* studio = childOf(static_cast<KVStatusCrewStudio*>(nullptr));
    ASSERT_NE(studio, nullptr);
    underRunningScene([&] { look(sheet, "character-studio"); });
    pressBack();
    tick(0.5f);
    pressBack();
    list = waitForTop<KVStatusCrewList>();
    ASSERT_NE(list, nullptr);
    tick(0.5f);

    ASSERT_TRUE(pressShown(list, "ui_table6_tab_traits_normal.png", "Traits"));
    auto* traits = waitForTop<KVStatusCrewBlobList>();
    ASSERT_NE(traits, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(traits, "crew-traits"); });

    ASSERT_TRUE(pressShown(traits, "ui_table6_tab_talents_normal.png", "Talent Manifest"));
    auto* manifest = waitForTop<KVStatusTalentSummary>();
    ASSERT_NE(manifest, nullptr);
    tick(0.5f);
    for (int section : {0, 12}) {
        // The section's title, scrolled to and pressed where it is drawn.
        const std::string title = talentmanifest::sectionTitle(section);
        sg::SGNode* heading =
            sgtest::findNode(manifest, [&title](sg::SGNode* node) { return sgtest::captionMatches(node, title); });
        ASSERT_NE(heading, nullptr) << title;
        // The press rebuilds the list: the title is held until the press is done.
        heading->retain();
        const ::testing::AssertionResult pressed = pressDrawn(heading, "section " + std::to_string(section));
        heading->release();
        ASSERT_TRUE(pressed);
    }
    tick(0.5f);
    underRunningScene([&] { look(manifest, "talent-manifest"); });
}

// A contact who buys intel: the sale list of the records aboard, with the
// longest texts a row can hold (the widest faction and planet names, two-digit
// units), in a window of at most 860 points, every row text at its face's
// size and the conflict's icon where its column puts it; then a record
// selected, with its sale dialog in the side panel.
TEST_P(LandedScreens, IntelSaleThroughAContact)
{
    KVZoneContactDetails::registerOpener();
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    exec("DELETE FROM GameContactTrait; DELETE FROM GameBlockContact; DELETE FROM GameRecord;");
    exec("INSERT INTO GameContact (_id, contactId, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, contactRep, characterKnows, mapZoneId, storyContactId, isStarred) VALUES (504, 2, 3, "
         "16, 'Ilse Marr', 50, 50, 10, 1, " + std::to_string(zone) + ", 0, 0);");
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId) VALUES (3, 7, 35, 900, 1, 10, 10, 1);");
    const std::string war = std::to_string(sql("SELECT MAX(_id) FROM GameConflict;"));
    const std::string planet = std::to_string(sql("SELECT _id FROM map.MapPlanet ORDER BY _id LIMIT 1;"));
    exec("UPDATE map.MapPlanet SET name = 'Chaeskon Gamma' WHERE _id = " + planet + ";");
    exec("INSERT INTO GameRecord (factionId, planetId, conflictId, recordCount, turnCreated) VALUES (7, " + planet +
         ", " + war + ", 99, 40), (6, " + planet + ", 0, 2, 60), (6, " + planet + ", 9999, 12, 50);");
    KVZoneContactDetails* contact = visitContactAt(zone, 504, 1.0f);
    ASSERT_NE(contact, nullptr);
    contact->openIntelSaleList(1);
    auto* sale = waitForTop<KVZoneContactDataList>();
    ASSERT_NE(sale, nullptr);
    tick(0.5f);
    sg::extension::SGTableView* table = sale->getTableView();
    ASSERT_NE(table, nullptr);
    const float window = std::min(sale->getContentSize().width - 10, 860.0f);
    EXPECT_FLOAT_EQ(table->getViewSize().width, (window - 40) * 0.6f) << "the table of a window " << window << " wide";
    for (unsigned row = 0; row < 3; ++row) {
        sg::extension::SGTableViewCell* cell = table->cellAtIndex(row);
        ASSERT_NE(cell, nullptr) << "row " << row;
        for (const int tag : {201, 205, 204, 202, 400, 300, 301}) {
            sg::SGNode* label = cell->getChildByTag(tag);
            ASSERT_NE(label, nullptr) << "row " << row << " tag " << tag;
            EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f) << "row " << row << " tag " << tag << " shrunk";
        }
        if (sg::SGNode* icon = cell->getChildByTag(125)) {
            EXPECT_FLOAT_EQ(icon->getAnchorPoint().x, 1.0f);
            EXPECT_FLOAT_EQ(icon->getPositionX(), static_cast<float>(sale->getConflictColumnX() - 66));
            EXPECT_FLOAT_EQ(icon->getPositionY(), KVZoneContactDataList::kRowHeight / 2.0f);
        }
    }
    underRunningScene([&] { look(sale, "intel-sale"); });
    // The first row, touched on its title.
    clickNode(table->cellAtIndex(0)->getChildByTag(201));
    tick(0.5f);
    ASSERT_EQ(sale->getSelectedIndex(), 0);
    underRunningScene([&] { look(sale, "intel-sale-dialog"); });
}

// Fights that end without a winner: a merchant's withdrawal, then a boarding
// party beaten back aboard the enemy.
TEST_P(LandedScreens, DrawAndCrewDefeat)
{
    KVCombatRouter::registerOpener();
    KVCombatResolutionDraw::registerCombatScreen();
    KVCombatResolutionDefeatCrew::registerCombatScreen();
    exec("DELETE FROM GameCombatPending;");
    const int enemy = generateEnemy(4246, 5);
    ASSERT_GT(enemy, 0);
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    map->combatLog = {"The merchant turned away.", "Both ships broke off.",
                      " >> Merchant Vessel Drennvale Wanderer attempted to flee but Imperial Frigate Halvek's "
                      "Vengeance aggressively prevented the escape."};
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, combatRange, "
         "combatFactionId, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, lossBlockId, drawBlockId, "
         "combatTurn) VALUES (1, 3, " + std::to_string(enemy) + ", 0, 5, 4, 0, 5, 0, 9, 0, 0, 0, 5);");
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    auto* draw = waitForTop<KVCombatResolutionDraw>();
    ASSERT_NE(draw, nullptr);
    tick(1.0f);
    underRunningScene([&] { look(draw, "ship-draw"); });

    exec("DELETE FROM GameCombatPending;");
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, compartmentId, "
         "combatFactionId, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, lossBlockId, drawBlockId) "
         "VALUES (2, 1, " + std::to_string(enemy) + ", 0, 0, 4, -3, 3, 0, 0, 0, 0, 0);");
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    auto* defeat = waitForTop<KVCombatResolutionDefeatCrew>();
    ASSERT_NE(defeat, nullptr);
    tick(1.0f);
    underRunningScene([&] { look(defeat, "crew-defeat"); });
}

// The Ship Status scene the map's status key opens: the ship's panels, the
// crew's capacities and skills, and the deck grid.
TEST_P(LandedScreens, ShipStatusFromTheMap)
{
    KVStatusMain* status = openShipStatus();
    ASSERT_NE(status, nullptr);
    underRunningScene([&] { look(status, "ship-status"); });
}

// The hold from the Ship Status's cargo tray.
TEST_P(LandedScreens, CargoHoldFromTheMap)
{
    KVStatusCargoList::registerMaker();
    const std::string ship = std::to_string(sql("SELECT gameShipId FROM GameCharacter WHERE _id = 1;"));
    for (const auto& [type, count] : {std::pair{3, 4}, std::pair{5, 2}, std::pair{51, 3}}) {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" + ship +
             ", " + std::to_string(type) + ", 0, " + std::to_string(count) + ", " + std::to_string(count * 80) + ");");
    }
    KVStatusMain* status = openShipStatus();
    ASSERT_NE(status, nullptr);
    status->openCargo(status);
    auto* cargo = waitForTop<KVStatusCargoList>();
    ASSERT_NE(cargo, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(cargo, "cargo-hold"); });
}

// The Known Contacts and Current Missions lists over the map, opened by the
// HUD's hex buttons, a row touched so that its detail shows beside.
TEST_P(LandedScreens, ContactsAndMissionsOverTheMap)
{
    const int zone = addZone(1, 3, 3, 5, 12, 4);
    const std::string z = std::to_string(zone);
    exec("DELETE FROM GameContact; DELETE FROM GameMission; DELETE FROM GameMissionStep;");
    exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, missionGoalId, "
         "missionGoalType, storyContactId, isStarred, contactUsedTurnAlt) VALUES "
         "(1, 100, 3, 14, 'Dorn Vask', 40, 40, " + z + ", 20, 1, 0, 0, 0, 0, 0, 1, 0), "
         "(2, 100, 3, 16, 'Ilse Marr', 20, 30, " + z + ", 5, 1, 0, 0, 0, 0, 0, 0, 0), "
         "(4, 100, 5, 12, 'Tamsin Orl', 10, 10, " + z + ", -4, 1, 0, 0, 0, 0, 0, 2, 0);");
    exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
         "requiresPrisoner, requiresPackage) VALUES (0, 3, 150, 900, " + z + ", 950, 1, 0, 'Ore for the Spire', "
         "'The foundry needs ore before the cold season.', 0, 0, 0, 0, 0);");
    const std::string mission = std::to_string(sql("SELECT MAX(_id) FROM GameMission;"));
    exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
         "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
         "stepTitle, stepDesc) VALUES (" + mission + ", 0, 0, 0, 3, 4, 1, 1200, " + z + ", 0, -1, -1, 2, "
         "'Deliver the ore', 'Bring ten units of ore to the foundry.');");
    statuslists::registerListMaker();
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
    ASSERT_NE(mapHud, nullptr);
    map->setMapHud(mapHud);
    map->setHud(mapHud);
    // The map is past its arrival banner, after which the HUD shows.
    mapHud->showHud();
    tick(0.5f);
    auto open = [&](int button) -> KVLayerHalfTable* {
        EXPECT_TRUE(sgtest::pressDrawn(mapHud->getHudBar()->getHexButton(button), "hex button " + std::to_string(button)));
        tick(0.5f);
        KVLayerHalfTable* found = nullptr;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            found = found != nullptr ? found : dynamic_cast<KVLayerHalfTable*>(node);
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count() && found == nullptr; ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(mapHud);
        return found;
    };
    KVLayerHalfTable* contacts = open(3);
    ASSERT_NE(dynamic_cast<KVStatusContactList*>(contacts), nullptr);
    underRunningScene([&] { look(contacts, "known-contacts"); });
    // The list's frame ends before the detail beside it begins: hidden, it
    // changes no pixel from the detail's left edge rightwards.
    {
        std::vector<sg::SGNode*> frames;
        for (sg::SGObject* child : *contacts->getPanelLayer()->getChildren()) {
            auto* node = static_cast<sg::SGNode*>(child);
            if (screentest::shownOnScreen(node) && sgtest::showsNineSlice(node, "ui_table9_left.png")) {
                frames.push_back(node);
            }
        }
        ASSERT_EQ(frames.size(), 1u) << "the list's frame";
        const sg::SGPoint origin = view->getViewPortRect().origin;
        const float scale = view->getScaleX();
        const sg::SGRect list = screentest::worldBox(frames.front());
        const float detailLeft =
            contacts->getPanelLayer()->convertToWorldSpace(sg::SGPoint(contacts->getListWidth() + 55.0f, 0.0f)).x;
        const sg::SGRect beside(detailLeft * scale + origin.x, list.getMinY() * scale + origin.y,
                                (list.getMaxX() - detailLeft) * scale, list.size.height * scale);
        sgtest::DrawnFrame with;
        sgtest::DrawnFrame without;
        underRunningScene([&] {
            with = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
            frames.front()->setVisible(false);
            without = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
            frames.front()->setVisible(true);
        });
        if (!with.empty()) {
            EXPECT_EQ(sgtest::differingShare(with, without, beside), 0.0f)
                << "the list's frame, to " << list.getMaxX() << ", reaches under the detail from " << detailLeft;
        }
    }
    // Each row's plate of figures, as it is drawn, stands inside its row,
    // and the three figures and the faction's name under the middle one
    // are written on it.
    {
        const std::vector<sg::SGNode*> plates = shownFrames(contacts, "ui_rep_bg.png");
        ASSERT_FALSE(plates.empty());
        const sg::SGPoint origin = view->getViewPortRect().origin;
        const float scale = view->getScaleX();
        auto toPixels = [&](const sg::SGRect& box) {
            return sg::SGRect(box.getMinX() * scale + origin.x, box.getMinY() * scale + origin.y,
                              box.size.width * scale, box.size.height * scale);
        };
        for (sg::SGNode* plate : plates) {
            sg::SGNode* row = plate->getParent();
            constexpr int kRowBackgroundTag = 9986;
            ASSERT_NE(row->getChildByTag(kRowBackgroundTag), nullptr);
            const sg::SGRect rowBox = toPixels(screentest::worldBox(row->getChildByTag(kRowBackgroundTag)));
            if (rowBox.getMinY() < 0 || rowBox.getMaxY() > GetParam().height) {
                continue;  // scrolled partly out of the window
            }
            sgtest::DrawnFrame with;
            sgtest::DrawnFrame without;
            underRunningScene([&] {
                with = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
                plate->setVisible(false);
                without = sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
                plate->setVisible(true);
            });
            if (with.empty()) {
                break;
            }
            // The pixels the plate changes, searched over its picture's box.
            const sg::SGRect search = toPixels(screentest::worldBox(plate));
            int x0 = with.width;
            int y0 = with.height;
            int x1 = -1;
            int y1 = -1;
            for (int y = std::max(0, static_cast<int>(search.getMinY())); y < std::min(with.height, static_cast<int>(search.getMaxY())); ++y) {
                for (int x = std::max(0, static_cast<int>(search.getMinX())); x < std::min(with.width, static_cast<int>(search.getMaxX())); ++x) {
                    const sgtest::Pixel a = with.at(x, y);
                    const sgtest::Pixel b = without.at(x, y);
                    if (std::abs(a[0] - b[0]) > 12 || std::abs(a[1] - b[1]) > 12 || std::abs(a[2] - b[2]) > 12) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
                }
            }
            ASSERT_GE(x1, 0) << "the plate draws nothing";
            const sg::SGRect drawn(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                                   static_cast<float>(y1 - y0 + 1));
            // A pixel of slack: the plate's rim is smoothed over the pixel it
            // ends in.
            const sg::SGRect rowPixels(rowBox.getMinX() - 1, rowBox.getMinY() - 1, rowBox.size.width + 2,
                                       rowBox.size.height + 2);
            EXPECT_TRUE(insideBox(drawn, rowPixels))
                << "the plate, drawn " << boxText(drawn) << ", runs past its row " << boxText(rowBox);
            for (int tag : {202, 203, 204, 205}) {
                sg::SGNode* text = row->getChildByTag(tag);
                ASSERT_NE(text, nullptr) << tag;
                const sg::SGRect box = toPixels(screentest::worldBox(text));
                EXPECT_TRUE(insideBox(box, drawn))
                    << "the text of tag " << tag << " at " << boxText(box) << " is not on its plate " << boxText(drawn);
            }
        }
    }
    ASSERT_TRUE(sgtest::pressDrawn(contacts->getCloseButton(), "the close button", pressWay()));
    tick(0.5f);

    KVLayerHalfTable* missions = open(0);
    ASSERT_NE(dynamic_cast<KVStatusMissionList*>(missions), nullptr);
    underRunningScene([&] { look(missions, "current-missions"); });
    ASSERT_TRUE(sgtest::pressDrawn(missions->getCloseButton(), "the close button", pressWay()));
    tick(0.5f);

    // Faction Politics: the factions the captain stands with and a war
    // between two of them.
    exec("DELETE FROM GameConflict; DELETE FROM CharacterRank;");
    exec("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) VALUES (3, 24, 2, 1, 0, 0), "
         "(4, 8, 0, 0, 0, 0), (5, -6, 0, 0, 0, 0);");
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId, gameContactId, factionScorePlayer, factionScore2Player, blockId) VALUES "
         "(3, 5, 120, 9999, 1, 14, 9, 0, 0, 0, 0, 0);");
    KVLayerHalfTable* factions = open(1);
    ASSERT_NE(factions, nullptr);
    underRunningScene([&] { look(factions, "factions-and-conflicts"); });
    ASSERT_TRUE(sgtest::pressDrawn(factions->getCloseButton(), "the close button", pressWay()));
    tick(0.5f);

    // Era and Known Rumors: the era and a rumour of the landing zone.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, characterIgnored, "
         "altId, altCount, gameContactId) VALUES (" + z + ", 1, 140, 9999, 1, 0, 0, 0, 0);");
    KVLayerHalfTable* rumors = open(2);
    ASSERT_NE(rumors, nullptr);
    underRunningScene([&] { look(rumors, "known-rumors"); });
    ASSERT_TRUE(sgtest::pressDrawn(rumors->getCloseButton(), "the close button", pressWay()));
    tick(0.5f);

    // The Zuza Atlas of the quadrant, from its hex button. A generated galaxy
    // always has quadrants within reach; the fixture's one is given a
    // neighbour a jump away, which the atlas needs to list anything.
    const std::string here = std::to_string(quadrantId);
    exec("INSERT OR REPLACE INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES "
         "(998, 'Near Reach', 2, 1, 3);");
    exec("DELETE FROM map.MapPlanet WHERE regionId = 2;");
    exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (9101, 2, 1, 'Halden', 3);");
    // As the generator writes them: each world with its kind, size, air and danger.
    exec("UPDATE map.MapPlanet SET type = 1 + _id % 4, size = 1 + _id % 3, atmosphere = 1 + _id % 2, "
         "danger = _id % 3 WHERE regionId IN (1, 2);");
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant2_id = " + here + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, faction1_id, faction2_id, jumpCount, "
         "jumpCost) VALUES (998, " + here + ", 3, 6, 1, 0);");
    atlasscreens::registerAtlasMaker();
    KVLayerHalfTable* atlas = open(7);
    ASSERT_NE(dynamic_cast<KVWorldList*>(atlas), nullptr);
    underRunningScene([&] { look(atlas, "zuza-atlas"); });
    // Its filters, the drop-down centred on the list column and wider than
    // it: an open drop-down lies over the rows below it, as it means to, its
    // title too.
    underRunningScene([&] { ASSERT_TRUE(sgtest::pressIcon(atlas, "btn_table9_filter_on_normal.png")); });
    tick(0.1f);
    ASSERT_TRUE(atlas->getFilterDropdown()->isVisible());
    underRunningScene([&] {
        look(atlas, "zuza-atlas-filters",
             std::vector<std::string>{"size " + std::to_string(atlas->getFilterDropdown()->getPanelWidth()) + " x " +
                                          std::to_string(atlas->getFilterDropdown()->getPanelHeight()),
                                      "label \"Filter by:\""});
    });
    ASSERT_TRUE(sgtest::pressDrawn(atlas->getCloseButton(), "the close button", pressWay()));
    tick(0.5f);
    map->setMapHud(nullptr);
    map->setHud(&hud);
}

// The records behind the Ship Status: the small craft with their pilots,
// the captain's log and, through its tab, the awards.
TEST_P(LandedScreens, CraftLogAndAwardsFromTheShipStatus)
{
    const std::string ship = std::to_string(sql("SELECT gameShipId FROM GameCharacter WHERE _id = 1;"));
    for (int type : {1, 2}) {
        // The first comes back from its last fight dented.
        const std::string damage = type == 1 ? "3" : "0";
        exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, craftLaunched, craftDamage, "
             "actionPoints, gameShipId, gameCharacterId, craftMaintenance) VALUES (0, " + std::to_string(type) +
             ", 0, " + damage + ", 0, " + ship + ", 0, " + (type == 1 ? "1" : "0") + ");");
    }
    // Two wing specialists (Saboteurs, 38) are the pilots to choose from.
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (4, 38, 1, 0), (5, 38, 2, 0);");
    exec("UPDATE GameCharacter SET jobType = 38 WHERE _id IN (4, 5);");
    exec("INSERT INTO CaptainsLog (gameTurn, regionId, entryTypeId, logEntry) VALUES "
         "(40, 1, 1, 'Took command of the ship.'), (120, 1, 3, 'Signed on two pilots at the Spire.'), "
         "(260, 1, 2, 'Sold a hold of ore for a fair price.');");
    exec("INSERT INTO CharacterAward (award_type_id, turnCreated) VALUES (1, 90), (25, 300);");
    KVStatusMain* status = openShipStatus();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->getCraftTab(), nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(status->getCraftTab(), "Active Craft"));
    auto* craft = waitForTop<KVStatusCraftCrewSelect>();
    ASSERT_NE(craft, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(craft, "small-craft-status"); });
    // Unpinned, the detail area tells of the selected pilot; its scrolled
    // text runs on under the Save button at the foot of the window.
    ASSERT_TRUE(sgtest::pressDrawn(craft->getPinButton(), "the pin button"));
    ASSERT_FALSE(craft->getPinned());
    tick(0.5f);
    underRunningScene([&] { look(craft, "small-craft-pilot-details", "size 296 x 80"); });
    pressBack();
    ASSERT_EQ(waitForTop<KVStatusMain>(), status);

    ASSERT_NE(status->getLogTab(), nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(status->getLogTab(), "Captain's Log"));
    auto* log = waitForTop<KVStatusCaptainsLog>();
    ASSERT_NE(log, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(log, "captains-log"); });
    ASSERT_TRUE(pressShown(log, "ui_table6_tab_awards_normal.png", "Awards"));
    auto* awards = waitForTop<KVStatusAwardList>();
    ASSERT_NE(awards, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(awards, "awards"); });
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 12), (2, 4), (17, 3), (28, 2);");
    ASSERT_TRUE(pressShown(awards, "ui_table6_tab_scores_normal.png", "Scores"));
    auto* scores = waitForTop<KVStatusScoreList>();
    ASSERT_NE(scores, nullptr);
    tick(0.5f);
    underRunningScene([&] { look(scores, "scores-and-stats"); });
}

// A captain wounded to death in a game without mercy: the memorial that the
// map hands over to, its summary, the captain's log and the awards.
TEST_P(LandedScreens, MemorialAfterTheCaptainsDeath)
{
    exec("INSERT INTO CaptainsLog (gameTurn, regionId, entryTypeId, logEntry) VALUES "
         "(40, 1, 1, 'Took command of the ship.'), (120, 1, 3, 'Signed on two pilots at the Spire.'), "
         "(260, 1, 2, 'Sold a hold of ore for a fair price.');");
    exec("INSERT INTO CharacterAward (award_type_id, turnCreated) VALUES (1, 90), (25, 300);");
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 12), (2, 4), (17, 3);");
    // The galaxy the save names, as every played save does.
    exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" +
         std::to_string(sgtest::ScreenDatabases::kMapId) + ", 'kv-test-seed');");
    KV2CoreDb* profile = databases().profile.get();
    sgtest::ownRows([&] { profile->insertGame(2, 1, 0, 1, 200, "Captain Vell", "105-3-2-4-0-0-weapon_sniper", "5"); });
    KVECoreDataModel* row = KVECoreDataModel::create();
    row->setId(sgtest::ScreenDatabases::kSlot);
    row->setStatus(1);
    row->setTurn(200);
    sgtest::ownRows([&] { profile->insertCoreData(row); });
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getTurnProcessor(), nullptr);
    exec("UPDATE GameConfig SET defeatMode = 2;");
    map->getGameData()->setDefeatMode(2);
    KVEGameCharacterModel* captain = map->getShipFigure()->getCrewMember(1);
    ASSERT_NE(captain, nullptr);
    KVStatusGameOver::registerMaker();
    // The memorial replaces the map's scene; the fixture's scene comes back
    // for the tear-down.
    sg::SGScene* own = scene;
    own->retain();
    auto bringBack = [this, own] {
        if (director->getRunningScene() != own) {
            director->replaceScene(own);
            frame();
        }
        own->release();
    };
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{bringBack};
    captain->setHealth(0);
    ASSERT_TRUE(sgtest::inCallersStep(*map->getGameDb()->getDb(),
                                      [&] { return map->getTurnProcessor()->resolveFatalWound(captain); }));
    auto* memorial = waitForTop<KVStatusGameOver>(80);
    ASSERT_NE(memorial, nullptr);
    EXPECT_TRUE(memorial->isCareerOpen());
    tick(1.0f);
    underRunningScene([&] { look(memorial, "memorial"); });
    ASSERT_TRUE(pressShown(memorial, "ui_table6_tab_clog_normal.png", "Captain's Log"));
    tick(0.5f);
    underRunningScene([&] { look(memorial, "memorial-log"); });
    ASSERT_TRUE(pressShown(memorial, "ui_table6_tab_awards_normal.png", "Awards"));
    tick(0.5f);
    underRunningScene([&] { look(memorial, "memorial-awards"); });
}

// A boarding won in crew combat: the crew victory with its orders.
TEST_P(LandedScreens, CrewVictory)
{
    KVCombatRouter::registerOpener();
    KVCombatResolutionVictoryCrew::registerCombatScreen();
    exec("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter;");
    const int enemy = generateEnemy(4247, 1);
    ASSERT_GT(enemy, 0);
    // One hand stands at the next level's experience: the fight's share
    // takes it past, and its card calls it to the spice hall.
    const int nextXp = sql("SELECT xp FROM data.CharacterLevel WHERE level = 4 AND levelType = 3;");
    ASSERT_GT(nextXp, 0);
    exec("UPDATE Character SET experience = " + std::to_string(nextXp) + " WHERE _id = 5;");
    KVRegionMapScene* map = openLandedMap();
    ASSERT_NE(map, nullptr);
    map->combatLog = {"The boarders cut through the airlock.", "The enemy crew laid down arms."};
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, compartmentId, "
         "combatFactionId, combatTurn, combatRange, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, "
         "lossBlockId, drawBlockId) VALUES (2, 2, " + std::to_string(enemy) + ", 0, 0, 4, 4, 1, -3, 3, 0, 0, 0, 0, "
         "0);");
    const std::string fight = std::to_string(sql("SELECT MAX(_id) FROM GameCombatPending;"));
    exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, characterPlayerId) "
         "SELECT " + fight + ", 2, _id, _id, -1 FROM GameCharacter WHERE crewTypeId = 3 ORDER BY _id LIMIT 3;");
    ASSERT_TRUE(KVCombatRouterOpener::push(map));
    auto* victory = waitForTop<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(victory, nullptr);
    tick(1.0f);
    underRunningScene([&] { look(victory, "crew-victory"); });
    // The crew report: a card for each member who fought.
    underRunningScene([&] {
        ASSERT_TRUE(sgtest::pressIcon(victory, "btn_tab_crew_normal.png"));
        tick(0.5f);
        look(victory, "crew-victory-report");
    });
    // Each card's figures stand within the maxima the game reads for that
    // member, and only the hand past its next level is called to advance.
    const std::vector<std::string>& lines = victory->getReportLines();
    int cards = 0;
    for (const std::string& line : lines) {
        int value = 0;
        int maximum = 0;
        if (std::sscanf(line.c_str(), "Hit Points %d/%d", &value, &maximum) == 2 ||
            std::sscanf(line.c_str(), "Hit Points Low %d/%d", &value, &maximum) == 2) {
            ++cards;
        } else if (std::sscanf(line.c_str(), "Morale %d/%d", &value, &maximum) != 2 &&
                   std::sscanf(line.c_str(), "Morale Low %d/%d", &value, &maximum) != 2) {
            continue;
        }
        EXPECT_GT(maximum, 0) << line;
        EXPECT_LE(value, maximum) << line;
    }
    EXPECT_EQ(cards, 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ready to Advance to Level 4 at the Spice Hall"), 1);
}

// A won ship fight's victory over a disabled merchant, its hold stocked.
KVCombatResolutionVictory* LandedScreens::openShipVictory(int seed)
{
    KVCombatRouter::registerOpener();
    KVCombatResolutionVictory::registerCombatScreen();
    exec("DELETE FROM GameCombatPending;");
    const int enemy = generateEnemy(static_cast<uint32_t>(seed), 6);
    if (enemy <= 0) {
        return nullptr;
    }
    // The hold carries the longest resource name too.
    int longest = 0;
    for (int type = 1; type < 60; ++type) {
        if (std::string(resourceName(type)) == "Small Craft Components") {
            longest = type;
        }
    }
    if (longest == 0) {
        return nullptr;
    }
    for (const auto& [type, count] : {std::pair{3, 4}, std::pair{5, 3}, std::pair{20, 6}, std::pair{longest, 2}}) {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" +
             std::to_string(enemy) + ", " + std::to_string(type) + ", " + std::to_string(count) + ", " +
             std::to_string(count * 60) + ");");
    }
    KVRegionMapScene* map = openLandedMap();
    if (map == nullptr) {
        return nullptr;
    }
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, combatRange, "
         "hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, lossBlockId, drawBlockId) VALUES (1, 2, " +
         std::to_string(enemy) + ", 0, 5, -2, 6, 2, 1, 0, 0, 0);");
    if (!KVCombatRouterOpener::push(map)) {
        return nullptr;
    }
    auto* victory = waitForTop<KVCombatResolutionVictory>();
    if (victory != nullptr) {
        tick(1.0f);
    }
    return victory;
}

// Touches the victory's order of that title; false when it offers none.
bool LandedScreens::touchOrder(KVCombatResolutionVictory* victory, const std::string& title)
{
    sg::SGArray* rows = victory->getRows();
    int found = -1;
    for (unsigned i = 0; rows != nullptr && i < rows->count() && found < 0; ++i) {
        if (static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i))->getTitle() == title) {
            found = static_cast<int>(i);
        }
    }
    if (found < 0) {
        return false;
    }
    ::testing::AssertionResult pressed =
        sgtest::pressRow(victory->getTableView(), static_cast<unsigned>(found), pressWay());
    EXPECT_TRUE(pressed) << title;
    return pressed;
}

// A disabled ship's hold after the victory: Loot Cargo's two holds.
TEST_P(LandedScreens, LootCargoAfterAShipVictory)
{
    KVCombatResolutionVictory* victory = openShipVictory(4248);
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(touchOrder(victory, "Loot Cargo")) << "the victory offers Loot Cargo";
    auto* hold = waitForTop<KVCombatResolutionVictoryCargo>();
    ASSERT_NE(hold, nullptr);
    tick(0.5f);
    underRunningScene([&] {
        look(hold, "loot-cargo");
        // Our hold, empty: its message stands on one line at the table's
        // centre, under the column rules drawn over it.
        ASSERT_TRUE(sgtest::pressIcon(hold, "ui_table6_tab_loot_our_normal.png"));
        tick(0.3f);
        look(hold, "loot-cargo-our-hold", "label \"Captain, the cargo hold is empty again.\" at");
    });
}

// The beaten crew's spacers offered to our payroll: Conscript Crew's cards.
TEST_P(LandedScreens, ConscriptAfterAShipVictory)
{
    // Two berths free for the pressed spacers.
    exec("DELETE FROM GameCharacter WHERE _id IN (7, 8); DELETE FROM Character WHERE _id IN (7, 8);");
    KVCombatResolutionVictory* victory = openShipVictory(4248);
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(touchOrder(victory, "Conscript Crew")) << "the victory offers Conscript Crew";
    auto* press = waitForTop<KVCombatResolutionVictoryEnslave>();
    ASSERT_NE(press, nullptr);
    tick(0.5f);
    ASSERT_GT(press->getShownCrew()->count(), 0u) << "the beaten ship's spacers are offered";
    underRunningScene([&] { look(press, "conscript-crew"); });
}

// The landed screens at the common full screens, the small window, a large
// screen and the small screen at 90 %.
const WindowCase kLandedWindows[] = {
    {"1280x720", 1280, 720},
    {"1920x1080", 1920, 1080},
    {"1280x720-window", 1270, 612},
    {"1600x900", 1600, 900},
    {"2560x1440", 2560, 1440},
    {"1280x720-at-90", 1280, 720, 90},
};
INSTANTIATE_TEST_SUITE_P(Windows, LandedScreens, ::testing::ValuesIn(kLandedWindows), windowName);

}  // namespace
