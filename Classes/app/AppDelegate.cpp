#include "map/KVShipMutiny.h"
#include "shipcombat/KVCombatRouter.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "crew/KVStatusCrewItemLists.h"
#include "crew/KVStatusCrewList.h"
#include "crewcombat/KVCombatCrew.h"
#include "crewcombat/KVCombatCrewSelect.h"
#include "combatreso/KVCombatResolutionDefeat.h"
#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "app/AppDelegate.h"
#include "missionrun/KVZoneMissionRun.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CCGMainMenu.h"
#include "app/KVShellScreens.h"
#include "audio/SimpleAudioEngine.h"
#include "actions/SGScheduler.h"
#include "actions/SGTimer.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "director/SGUserDefault.h"
#include "map/KVQuadrantMap.h"
#include "map/KVRegionMapScene.h"
#include "story/KVBlockPlayer.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "zone/KVZone.h"
#include "zone/explore/KVExploreResolution.h"
#include "zone/stash/KVZoneStashPut.h"
#include "zone/explore/KVZoneExplore.h"
#include "contacts/KVZoneContactDetails.h"
#include "trade/KVZoneExchangeOpeners.h"
#include "spicehall/KVSpiceHallOpeners.h"
#include "starport/KVStarportOpeners.h"
#include "status/KVStatusCargoList.h"
#include "status/KVStatusGameOver.h"
#include "status/KVStatusLists.h"
#include "atlas/KVAtlasScreens.h"
#include "status/KVStatusMain.h"
#include "status/KVStatusMissionStepList.h"
#include "turn/KVTurnProcessor.h"
#include "story/advice/KVBarkBox.h"
#include "story/cinemas/KVCinema5000Intro.h"
#include "story/cinemas/KVCinemaWarrant.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "platform/SGGLView.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"

namespace {

constexpr const char* kStartSheets[] = {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist",
                                        "sheets/gear_0.plist"};
// The lists of the start's sheets' frames that the main menu's first frame
// draws, where they lie on their sheets' pages: only those rectangles of the
// pages are uploaded before that frame, and the pages whole just after it.
struct FirstFramePart {
    const char* list;
    const char* page;
};
constexpr FirstFramePart kFirstFrameParts[] = {{"sheets/buttons_first.plist", "sheets/buttons.pvr"},
                                               {"sheets/initial_first.plist", "sheets/initial.pvr"}};

// What the start puts off until after the first frame, at the updates of the
// next two: the sound device, whose open probes the sound system
// (milliseconds with no sound card, far more on some desktops), and the
// start's sheets, read on workers at the first and added at the second (or
// sooner, at the first look-up they might answer). The title music the main
// menu asked for meanwhile starts as the device opens.
class AfterTheFirstFrame : public sg::SGObject {
public:
    void run(float)
    {
        sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
        if (!m_started) {
            m_started = true;
            sgaudio::SimpleAudioEngine::sharedEngine()->openDevice();
            frames->preloadSpriteFramesWithFiles(
                std::vector<std::string>(std::begin(kStartSheets), std::end(kStartSheets)));
            return;
        }
        frames->addDeferredSpriteFrames();
    }

private:
    bool m_started = false;
};

int trunc(float value) { return static_cast<int>(value); }

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // The database cipher keeps no global state to release; every sound is
    // unloaded and the sound device closed, if it was ever opened.
    sgaudio::SimpleAudioEngine::shutdown();
}

DesignChoice AppDelegate::chooseDesignResolution(float fw, float fh, int s)
{
    // A scale the window honours is written as the one in force; a scale
    // the rule works out for itself (a large window without a stored scale,
    // one too small for the stored scale) becomes the stored scale too, so
    // the options screen starts from the scale the player sees.
    DesignChoice choice;
    float rx = fw / 1600.0f;
    float ry = fh / 980.0f;
    const auto inForce = [&](int percent) {
        choice.scale = percent;
        choice.writes.push_back({kUiScaleAtLaunchKey, percent});
        return choice;
    };
    const auto storedAndInForce = [&](int percent) {
        choice.writes.push_back({kUiScaleKey, percent});
        return inForce(percent);
    };
    if (rx >= 1.0f && ry >= 1.0f) {
        if (s == -1 && (fw / 1920.0f > 1.0f || fh / 1080.0f > 1.0f)) {
            const int p = std::min(trunc(100.0f * fh / 1080.0f), trunc(100.0f * fw / 1920.0f));
            const float m = std::min(fw / 1920.0f, fh / 1080.0f);
            choice.designWidth = trunc(fw / m);
            choice.designHeight = trunc(fh / m);
            return storedAndInForce(p);
        }
        const int p = s == -1 ? 100 : s;
        const float scale = static_cast<float>(p) / 100.0f;
        const int dw = trunc(fw / scale);
        const int dh = trunc(fh / scale);
        (void)inForce(p);
        if (static_cast<float>(dw) / 1600.0f >= 1.0f && static_cast<float>(dh) / 980.0f >= 1.0f) {
            choice.designWidth = dw;
            choice.designHeight = dh;
            return choice;
        }
        const float r = std::min(static_cast<float>(dw) / 1600.0f, static_cast<float>(dh) / 980.0f);
        choice.designWidth = std::max(trunc(fw / r), 1600);
        choice.designHeight = std::max(trunc(fh / r), 980);
    } else {
        if (s != -1) {
            const float stored = static_cast<float>(s) / 100.0f;
            rx = std::min(rx, stored);
            ry = std::min(ry, stored);
        }
        if (fw < 1450.0f) {
            rx = std::min(rx, 0.78f);
            ry = std::min(ry, 0.78f);
        }
        const float r = std::min(rx, ry);
        choice.designWidth = std::max(trunc(fw / r), 1600);
        choice.designHeight = std::max(trunc(fh / r), 980);
        if (fw == 1280.0f && fh == 1024.0f) {
            choice.designWidth = 1920;
            choice.designHeight = 1536;
        }
    }
    return storedAndInForce(trunc(100.0f * std::min(fw / static_cast<float>(choice.designWidth),
                                                    fh / static_cast<float>(choice.designHeight))));
}

int AppDelegate::storedUiScale(sg::SGUserDefault* settings)
{
    const int stored = settings != nullptr ? settings->getIntegerForKey(kUiScaleKey, -1) : -1;
    return stored == -1 ? -1 : std::clamp(stored, kSmallestUiScale, kLargestUiScale);
}

namespace {

// The stored scale the launch read: a resize later in the run works from it,
// so a window given its size back is laid out as the launch laid it out (the
// launch may have stored the scale it chose, and a scale set in the options
// engages at the next launch only).
std::optional<int>& launchStoredScale()
{
    static std::optional<int> scale;
    return scale;
}

// The scales of this run the settings file refused to hold, by key, and
// why: the options screen reads them in place of what the file holds, which
// is not the scale in force, and tells the refusal once.
struct UnrecordedScales {
    std::optional<int> stored;
    std::optional<int> atLaunch;
    int inForce = 0;
    std::string reason;
    bool told = false;
};

UnrecordedScales& unrecordedScales()
{
    static UnrecordedScales scales;
    return scales;
}

std::optional<int>& unrecordedOf(std::string_view key)
{
    UnrecordedScales& scales = unrecordedScales();
    return key == AppDelegate::kUiScaleAtLaunchKey ? scales.atLaunch : scales.stored;
}

void applyDesignChoice(sg::SGGLViewProtocol& view, bool atLaunch)
{
    const sg::SGSize frame = view.getFrameSize();
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    if (atLaunch || !launchStoredScale()) {
        launchStoredScale() = AppDelegate::storedUiScale(settings);
    }
    if (atLaunch) {
        unrecordedScales() = UnrecordedScales{};
    }
    const int stored = *launchStoredScale();
    const DesignChoice choice = AppDelegate::chooseDesignResolution(frame.width, frame.height, stored);
    for (const auto& [key, value] : choice.writes) {
        if (!atLaunch && std::string_view(key) != AppDelegate::kUiScaleAtLaunchKey) {
            continue;
        }
        if (settings != nullptr && settings->setIntegerForKey(key, value)) {
            unrecordedOf(key).reset();
            continue;
        }
        // The scale stays in force for this run all the same.
        UnrecordedScales& scales = unrecordedScales();
        unrecordedOf(key) = value;
        scales.inForce = choice.scale;
        scales.reason = sg::SGUserDefault::lastStoreFailure();
        if (scales.reason.empty()) {
            scales.reason = "the reason is unknown";
        }
        sg::SGLog("The interface scale %d%% could not be stored as %s in %s: %s", value, key,
                  sg::SGUserDefault::getXMLFilePath().c_str(), scales.reason.c_str());
    }
    view.setDesignResolutionSize(static_cast<float>(choice.designWidth), static_cast<float>(choice.designHeight),
                                 sg::kSGResolutionFixedHeight);
}

}  // namespace

void AppDelegate::applyDesignResolution(sg::SGGLViewProtocol& view) { applyDesignChoice(view, true); }

int AppDelegate::uiScaleSetting(sg::SGUserDefault* settings, const char* key, int fallback)
{
    if (const std::optional<int>& unrecorded = unrecordedOf(key)) {
        return *unrecorded;
    }
    if (std::string_view(key) == kUiScaleKey) {
        const int stored = storedUiScale(settings);
        return stored != -1 ? stored : fallback;
    }
    return settings != nullptr ? settings->getIntegerForKey(key, fallback) : fallback;
}

void AppDelegate::uiScaleRecorded(const char* key) { unrecordedOf(key).reset(); }

std::optional<std::pair<int, std::string>> AppDelegate::takeUiScaleRefusal()
{
    UnrecordedScales& scales = unrecordedScales();
    if (scales.told || scales.reason.empty()) {
        return std::nullopt;
    }
    scales.told = true;
    return std::make_pair(scales.inForce, scales.reason);
}

void AppDelegate::applyResizedDesignResolution(sg::SGGLViewProtocol& view) { applyDesignChoice(view, false); }

bool AppDelegate::applicationDidFinishLaunching()
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGGLView* view = sg::SGGLView::sharedOpenGLView();
    if (view == nullptr) {
        return false;
    }
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setProjection(sg::kSGDirectorProjection2D);
    director->setDepthTest(false);

    applyDesignResolution(*view);
    // A window resized later (by the user, the window manager or a switch to
    // full screen) gets its design size and scale chosen the same way.
    view->setDesignHook(&AppDelegate::applyResizedDesignResolution);
    director->setContentScaleFactor(1.0f);
    sg::SGFileUtils::sharedFileUtils()->setSearchPaths({});
    // Whatever the program did not start before the window opened starts now.
    preloadStartSheets();
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    frames->finishPreloading();
    sg::SGTextureCache::sharedTextureCache()->addPreloadedImages();
    addFirstFrameSheets();
    // A timer's first update only starts its clock: it fires at the updates
    // of the two frames after the first, and the scheduler holds it till then.
    auto* later = new AfterTheFirstFrame();
    director->getScheduler()->scheduleSelector(schedule_selector(AfterTheFirstFrame::run), later, 0.0f, 1, 0.0f,
                                               false);
    later->release();
    registerScreenMakers();
    sg::SGScene* scene = sg::SGScene::create();
    if (CCGMainMenu* menu = CCGMainMenu::create()) {
        scene->addChild(menu);
    }
    director->runWithScene(scene);
    return true;
}

void AppDelegate::addFirstFrameSheets()
{
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    for (const FirstFramePart& part : kFirstFrameParts) {
        frames->addSpriteFramesUploadingOnlyTheirs(part.list);
    }
    frames->deferSpriteFramesWithFiles(std::vector<std::string>(std::begin(kStartSheets), std::end(kStartSheets)));
}

void AppDelegate::preloadStartSheets()
{
    // The start as it was before the sheets were read side by side, one
    // after another on this thread once the window is open; kept only so
    // that the start-up benchmark can measure the two starts in one run.
    const char* serial = std::getenv("SG_SERIAL_START_SHEETS");
    if (serial != nullptr && *serial != '\0') {
        return;
    }
    // The main menu's own pictures and its font's page decode while the
    // window opens; the few frames it draws of the start's sheets come from
    // their pages as the launch adds them, into textures the size of the
    // pages, whose memory a worker meanwhile faults in.
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    textures->preloadImages({CCGMainMenu::kBackdropPicture, CCGMainMenu::kLogoPicture, CCGMainMenu::kVersionFontPage});
    std::vector<std::string> pages;
    for (const FirstFramePart& part : kFirstFrameParts) {
        pages.emplace_back(part.page);
    }
    textures->prepareHeapForPreloadedImages(pages);
}

void AppDelegate::registerScreenMakers()
{
    // The shell's own screens that the floors below open by name.
    registerShellScreens();
    // The loading scene opens the active game's map through its factory.
    KVRegionMapScene::registerSceneFactory();
    KVBlockPlayer::registerOpener();
    KVZone::registerOpener();
    // The hub's exchange buttons open the exchange.
    KVZone::setServiceScreenMaker(zoneservice::kExchange, [](KVZone* hub, int kind) -> sg::SGNode* {
        return exchangeopen::openForHub(hub, hub->getRegionMap(), kind);
    });
    // The hub's Expedition button opens the surface expedition.
    KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, [](KVZone* hub, int) -> sg::SGNode* {
        return KVZoneExplore::create(hub, hub->getRegionMap());
    });
    // Draw Card on the expedition plays its card.
    KVExploreResolution::registerResolver();
    // The hidden stash of a Wilderness zone: the hold (kind 0) or the stash (1).
    KVZone::setServiceScreenMaker(zoneservice::kStash, [](KVZone* hub, int kind) -> sg::SGNode* {
        return KVZoneStashPut::create(hub, hub->getRegionMap(), kind);
    });
    // The starport's ship and component screen.
    KVZone::setServiceScreenMaker(zoneservice::kUpgradeShip, [](KVZone* hub, int) -> sg::SGNode* {
        return starportopen::componentsForHub(hub, hub->getRegionMap());
    });
    // The starport's new ship screen.
    KVZone::setServiceScreenMaker(zoneservice::kNewShip, [](KVZone* hub, int) -> sg::SGNode* {
        return starportopen::newShipForHub(hub, hub->getRegionMap());
    });
    // The starport's dry dock: the ships stored at the zone.
    KVZone::setServiceScreenMaker(zoneservice::kDryDock, [](KVZone* hub, int) -> sg::SGNode* {
        return starportopen::dryDockForHub(hub, hub->getRegionMap());
    });
    // The dry dock of every stored ship, which the status screens open away
    // from a zone.
    KVStatusScreens::setMaker(KVStatusScreens::Screen::DryDock, [](KVRegionMap* map) -> sg::SGNode* {
        return starportopen::dryDockForStatus(map);
    });
    // The starport's repair bay, on its repair or its water-fuel panel.
    for (int service : {zoneservice::kRepair, zoneservice::kRefuel}) {
        KVZone::setServiceScreenMaker(service, [](KVZone* hub, int kind) -> sg::SGNode* {
            return starportopen::repairBayForHub(hub, hub->getRegionMap(), kind);
        });
    }
    // The spice hall's clinic, spice leave, wages, recruiting and its hub with the news.
    for (int service : {zoneservice::kDoctor, zoneservice::kSpiceLeave, zoneservice::kWages, zoneservice::kRecruit,
                        zoneservice::kSpiceHall}) {
        KVZone::setServiceScreenMaker(service, [service](KVZone* hub, int) -> sg::SGNode* {
            return spicehallopen::openForHub(hub, hub->getRegionMap(), service);
        });
    }
    KVWorldOrbit::registerOpener();
    // The orbit's hex menu opens the card screen of an orbital operation.
    KVWorldOrbitOps::registerOpener();
    // The hub's contact visits open the contact's screen.
    KVZoneContactDetails::registerOpener();
    // Every caller of a mission step makes its screen through one opener.
    KVZoneMissionRun::registerOpener();
    // The combat router and the combat screens it opens.
    KVCombatRouter::registerOpener();
    KVCombatShip::registerCombatScreen();
    KVCombatShipPreamble::registerCombatScreen();
    KVCombatCrew::registerCombatScreen();
    KVCombatCrewSelect::registerCombatScreen();
    KVStatusCrewList::registerMaker();
    crewlists::registerEquipmentLists();
    // The Ship Status scene, and the galactic map it pushes.
    KVStatusMain::registerMaker();
    // The cargo hold behind the HUD bar's cargo tray and its key, on the
    // region map, the galactic map and every screen with the HUD bar.
    KVStatusCargoList::registerMaker();
    // The mission panel of the offer screens and the Missions list.
    KVStatusMissionStepList::registerMaker();
    // The Known Contacts and Missions lists over the map and the other screens.
    statuslists::registerListMaker();
    // The Zuza Atlas over the maps and the other screens.
    atlasscreens::registerAtlasMaker();
    // The memorial of a dead captain, for the map and the loading scene.
    KVStatusGameOver::registerMaker();
    KVStatusOpeners::setOpener(KVStatusOpeners::Target::GalacticMap, [](KVRegionMap* map) {
        return openGalacticMap(map, map->getStaticData(), map->getTurnProcessor());
    });
    KVShipMutiny::registerCombatScreen();
    KVCombatResolutionVictory::registerCombatScreen();
    KVCombatResolutionVictoryCrew::registerCombatScreen();
    KVCombatResolutionDefeat::registerCombatScreen();
    KVCombatResolutionDefeatCrew::registerCombatScreen();
    KVCombatResolutionDraw::registerCombatScreen();
    KVBarkBox::registerMaker();
    KVCinema5000Intro::registerMaker();
    KVCinemaWarrant::registerMakers();
}

void AppDelegate::applicationDidEnterBackground()
{
    sg::SGDirector::sharedDirector()->stopAnimation();
    sgaudio::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground()
{
    sg::SGDirector::sharedDirector()->startAnimation();
    sgaudio::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

void AppDelegate::applicationWillTerminate() { KVRegionMap::commitRunningGame(); }

bool AppDelegate::applicationMayTerminate() { return KVRegionMap::runningGameLetsTheProgramEnd(); }
