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

sg::SGLayer* createNewGameScreen() { return KVNewGame::create(); }

sg::SGLayer* createTemplateEditorScreen(KVNewGameDelegate* delegate) { return KVNewGamePriorityList::create(delegate); }

sg::SGLayer* createCaptainProfileScreen(KVEGameNewCharacterModel* captain) { return KVNewGameProfile::create(captain); }

sg::SGLayer* createUnlocksScreen() { return KVMenuUnlocks::create(); }

sg::SGLayer* createMainMenuScreen() { return CCGMainMenu::create(); }

void enterGameOnRegionMap(int gameId)
{
    KVLoadingSceneRegionMap::enterGame(gameId, KVLoadingSceneRegionMap::kToRegionMap);
}

sg::SGLayer* createSavedCaptainsScreen(KVEOptionsDelegate*)
{
    // Every way out of the captain screen replaces the scene: the host is
    // never told.
    return KVMenuManageGames::create();
}

sg::SGLayer* createCreditsScreen(KVEOptionsDelegate* host)
{
    KVMenuCredits* credits = KVMenuCredits::create();
    if (credits != nullptr) {
        credits->setOptionsDelegate(host);
    }
    return credits;
}

sg::SGLayer* createEscapeMenu(KVEMenuBoxDelegate* delegate, KVRegionMap* activity)
{
    return KVEMenuBox::create(delegate, activity);
}

sg::SGLayer* createOptionsOverlay(KVEOptionsDelegate* delegate)
{
    CCGOptionsMenu* options = CCGOptionsMenu::create();
    if (options != nullptr) {
        options->setDelegate(delegate);
        options->setNotifyOnBack(true);
    }
    return options;
}

sg::SGLayer* createSaveSlotsOverlay(KVMapOverlayDelegate* delegate, KVRegionMap* activity)
{
    return KVGameSaveSlotMenu::create(delegate, activity);
}

sg::SGLayer* createLoreLibraryOverlay(KVRegionMap* host, CCGDataDb* data, KVMapOverlayDelegate* delegate)
{
    KVLoreLibrary* library = KVLoreLibrary::create(host, data);
    if (library != nullptr) {
        library->setOverlayDelegate(delegate);
    }
    return library;
}
