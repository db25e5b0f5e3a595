/*
 * Binds the menu's screen makers to concrete screen classes: registerShellScreens fills a
 * KVMenuScreenMakers table with the small functions below and hands it over through
 * setMenuScreenMakers. Screens come back as plain sg::SGLayer pointers, so code calling through
 * the table needs none of the headers included here. A null from create is passed on as null, so a
 * caller has to be ready for it.
 */
#include "app/KVShellScreens.h"
#include "services/KVMenuScreens.h"

#include "app/CCGMainMenu.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVLoreLibrary.h"
#include "app/KVMenuCredits.h"
#include "app/KVMenuManageGames.h"
#include "app/KVMenuUnlocks.h"
#include "newgame/KVNewGame.h"
#include "newgame/KVNewGamePriorityList.h"
#include "newgame/KVNewGameProfile.h"

#include <utility>

namespace {

sg::SGLayer* makeNewGameScreen() { return KVNewGame::create(); }

sg::SGLayer* makeTemplateEditorScreen(KVNewGameDelegate* delegate) { return KVNewGamePriorityList::create(delegate); }

sg::SGLayer* makeCaptainProfileScreen(KVEGameNewCharacterModel* captain) { return KVNewGameProfile::create(captain); }

sg::SGLayer* makeUnlocksScreen() { return KVMenuUnlocks::create(); }

sg::SGLayer* makeMainMenuScreen() { return CCGMainMenu::create(); }

// Unlike the other makers it returns no layer, so the caller gets neither a screen to place nor a
// result to test.
void loadGameOnRegionMap(int gameId)
{
    KVLoadingSceneRegionMap::enterGame(gameId, KVLoadingSceneRegionMap::kToRegionMap);
}

sg::SGLayer* makeSavedCaptainsScreen(KVEOptionsDelegate*)
{
    // Every way out of the captain screen replaces the scene: the host is
    // never told.
    return KVMenuManageGames::create();
}

sg::SGLayer* makeCreditsScreen(KVEOptionsDelegate* host)
{
    // The host is set only after create returns, so nothing that runs inside create can count on
    // it.
    KVMenuCredits* credits = KVMenuCredits::create();
    if (credits != nullptr) {
        credits->setOptionsDelegate(host);
    }
    return credits;
}

sg::SGLayer* makeEscapeMenu(KVEMenuBoxDelegate* delegate, KVRegionMap* activity)
{
    return KVEMenuBox::create(delegate, activity);
}

sg::SGLayer* makeOptionsOverlay(KVEOptionsDelegate* delegate)
{
    CCGOptionsMenu* options = CCGOptionsMenu::create();
    if (options != nullptr) {
        options->setDelegate(delegate);
        options->setNotifyOnBack(true);
    }
    return options;
}

sg::SGLayer* makeSaveSlotsOverlay(KVMapOverlayDelegate* delegate, KVRegionMap* activity)
{
    return KVGameSaveSlotMenu::create(delegate, activity);
}

// Only host and data go into create; the delegate, last here, is attached afterwards and skipped
// when create gives null.
sg::SGLayer* makeLoreLibraryOverlay(KVRegionMap* host, CCGDataDb* data, KVMapOverlayDelegate* delegate)
{
    KVLoreLibrary* library = KVLoreLibrary::create(host, data);
    if (library != nullptr) {
        library->setOverlayDelegate(delegate);
    }
    return library;
}

}  // namespace

void registerShellScreens()
{
    KVMenuScreenMakers menu;
    menu.newGame = makeNewGameScreen;
    menu.unlocks = makeUnlocksScreen;
    menu.savedCaptains = makeSavedCaptainsScreen;
    menu.credits = makeCreditsScreen;
    menu.templateEditor = makeTemplateEditorScreen;
    menu.captainProfile = makeCaptainProfileScreen;
    menu.mainMenu = makeMainMenuScreen;
    menu.enterGame = loadGameOnRegionMap;
    menu.escapeMenu = makeEscapeMenu;
    menu.options = makeOptionsOverlay;
    menu.saveSlots = makeSaveSlotsOverlay;
    menu.loreLibrary = makeLoreLibraryOverlay;
    // The move gives the table away: a new screen's maker must be assigned above this call, as
    // menu's contents can't be relied on below it.
    setMenuScreenMakers(std::move(menu));
    registerBlackMarketScreens();
    registerMissionOfferScreens();
}
