/*
 * Stores the makers and openers that the shell registers and routes each screen request to the
 * matching one, so callers need not know the screens' own code. Nearly all requests pass through
 * callMaker, which turns a missing maker into a log line and an empty answer. Leaving a running
 * game also passes a notice through a second static, written before the menu is made and emptied
 * by whoever takes it.
 */
#include <utility>

#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "nodes/SGLayer.h"
#include "services/KVBlackMarketScreens.h"
#include "services/KVMenuScreens.h"
#include "services/KVMissionOfferScreens.h"

namespace {

// The menu makers arrive as one bundle, while the black-market and mission-offer openers are
// registered apart from it, so setting one group leaves the others untouched.
struct ShellMakers {
    KVMenuScreenMakers menu;
    KVBlackMarketAccessOpener blackMarketAccess;
    KVBlackMarketExchangeOpener blackMarketExchange;
    KVMissionOffersOpener missionOffers;
};

ShellMakers& makers()
{
    static ShellMakers registered;
    return registered;
}

// Calls the maker when there is one; otherwise logs that the screen could
// not be made and gives the empty answer.
template <typename Result, typename Maker, typename... Args>
Result callMaker(const char* name, const Maker& maker, Args... args)
{
    // Result is named by the caller because it cannot be deduced from the arguments. Its empty
    // value is null for the screen pointers and false for the black-market openers. The name is
    // set after "the" in the log, so callers pass it without an article.
    if (!maker) {
        sg::SGLog("Error: the %s could not be made: no maker is registered", name);
        return Result{};
    }
    return maker(args...);
}

}  // namespace

// Replaces the whole bundle: a maker left empty in a later registration is empty from then on,
// even if an earlier one had set it.
void setMenuScreenMakers(KVMenuScreenMakers registered) { makers().menu = std::move(registered); }

void setBlackMarketOpeners(KVBlackMarketAccessOpener access, KVBlackMarketExchangeOpener exchange)
{
    makers().blackMarketAccess = std::move(access);
    makers().blackMarketExchange = std::move(exchange);
}

void setMissionOffersOpener(KVMissionOffersOpener opener) { makers().missionOffers = std::move(opener); }

sg::SGLayer* createNewGameScreen() { return callMaker<sg::SGLayer*>("new game screen", makers().menu.newGame); }

sg::SGLayer* createUnlocksScreen() { return callMaker<sg::SGLayer*>("unlocks screen", makers().menu.unlocks); }

sg::SGLayer* createSavedCaptainsScreen(KVEOptionsDelegate* host)
{
    return callMaker<sg::SGLayer*>("saved captains screen", makers().menu.savedCaptains, host);
}

sg::SGLayer* createCreditsScreen(KVEOptionsDelegate* host)
{
    return callMaker<sg::SGLayer*>("credits screen", makers().menu.credits, host);
}

sg::SGLayer* createTemplateEditorScreen(KVNewGameDelegate* delegate)
{
    return callMaker<sg::SGLayer*>("template editor", makers().menu.templateEditor, delegate);
}

sg::SGLayer* createCaptainProfileScreen(KVEGameNewCharacterModel* captain)
{
    return callMaker<sg::SGLayer*>("captain profile screen", makers().menu.captainProfile, captain);
}

sg::SGLayer* createMainMenuScreen() { return callMaker<sg::SGLayer*>("main menu", makers().menu.mainMenu); }

namespace {
// Holds at most one notice; a second one stored before the first is taken overwrites it.
std::optional<KVMainMenuNotice>& mainMenuNotice()
{
    static std::optional<KVMainMenuNotice> pending;
    return pending;
}
constexpr float kLeaveGameFade = 0.5f;
}  // namespace

void leaveGameForMainMenu(KVMainMenuNotice notice)
{
    // The menu shows it as it is made.
    mainMenuNotice() = std::move(notice);
    // The notice must already be stored at this point, since a menu that takes it while being made
    // would otherwise find none.
    sg::SGLayer* menu = createMainMenuScreen();
    if (menu == nullptr) {
        // Without a menu the running scene stays, and the notice is dropped so that a later visit
        // to the menu does not show it for a departure that never happened.
        mainMenuNotice().reset();
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(menu);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kLeaveGameFade, scene));
}

// The exchange leaves the optional empty. Merely moving from it would leave it engaged with a
// moved-from notice, which the next call would return.
std::optional<KVMainMenuNotice> takeMainMenuNotice() { return std::exchange(mainMenuNotice(), std::nullopt); }

void enterGameOnRegionMap(int gameId)
{
    // Entering a game gives no screen back, so the check and the log are written out here instead
    // of going through callMaker; the caller gets no sign of a missing maker beyond the log.
    if (!makers().menu.enterGame) {
        sg::SGLog("Error: the loading scene could not be made: no maker is registered");
        return;
    }
    makers().menu.enterGame(gameId);
}

sg::SGLayer* createEscapeMenu(KVEMenuBoxDelegate* delegate, KVRegionMap* activity)
{
    return callMaker<sg::SGLayer*>("escape menu", makers().menu.escapeMenu, delegate, activity);
}

sg::SGLayer* createOptionsOverlay(KVEOptionsDelegate* delegate)
{
    return callMaker<sg::SGLayer*>("options", makers().menu.options, delegate);
}

sg::SGLayer* createSaveSlotsOverlay(KVMapOverlayDelegate* delegate, KVRegionMap* activity)
{
    return callMaker<sg::SGLayer*>("save slots", makers().menu.saveSlots, delegate, activity);
}

sg::SGLayer* createLoreLibraryOverlay(KVRegionMap* host, CCGDataDb* data, KVMapOverlayDelegate* delegate)
{
    return callMaker<sg::SGLayer*>("lore library", makers().menu.loreLibrary, host, data, delegate);
}

bool openBlackMarketAccess(KVLayer* sponsorScreen, KVZoneDelegate* zoneDelegate, int contactId, int serviceLevel,
                           KVRegionMap* regionMap)
{
    // False covers both a missing opener and whatever false the opener itself answers; only the
    // first is logged here.
    return callMaker<bool>("black-market access screen", makers().blackMarketAccess, sponsorScreen, zoneDelegate,
                           contactId, serviceLevel, regionMap);
}

bool openBlackMarketExchange(KVLayer* contactScreen, KVZoneDelegate* zoneDelegate, int tier, KVRegionMap* regionMap)
{
    return callMaker<bool>("black-market exchange", makers().blackMarketExchange, contactScreen, zoneDelegate, tier,
                           regionMap);
}

sg::SGLayer* openMissionOffers(KVLayer* contactScreen, KVMapOverlayDelegate* contactOverlay, int contactId,
                               KVRegionMap* host, KVMissionSource* zone)
{
    return callMaker<sg::SGLayer*>("mission offers", makers().missionOffers, contactScreen, contactOverlay,
                                   contactId, host, zone);
}
