#include "services/KVMenuScreens.h"

#include <string>

#include "services/KVEOptionsDelegate.h"
#include "app/CCGMainMenu.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVGameSaveSlotMenu.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVLoreLibrary.h"
#include "app/KVMenuCredits.h"
#include "app/KVMenuManageGames.h"
#include "app/KVMenuUnlocks.h"
#include "services/KVSoundEffects.h"
#include "director/SGDirector.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "newgame/KVNewGame.h"
#include "newgame/KVNewGamePriorityList.h"
#include "newgame/KVNewGameProfile.h"
#include "ui/KVLayer.h"

namespace {

// A screen that is not built yet: its title, a line that says so, and the
// way back.
class KVPlaceholderScreen : public KVLayer {
public:
    static KVPlaceholderScreen* create(const std::string& title, KVEOptionsDelegate* host, bool pops = false)
    {
        auto* screen = new KVPlaceholderScreen();
        screen->m_host = host;
        screen->m_pops = pops;
        if (!screen->init(title)) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }

    bool init(const std::string& title)
    {
        if (!KVLayer::init()) {
            return false;
        }
        const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
        if (sg::SGLabelBMFont* heading = createLabel(title.c_str(), 0, -1, kTitleFont)) {
            heading->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            heading->setPosition(sg::SGPoint(size.width / 2, size.height / 2 + 40));
            addChild(heading, 5);
        }
        if (sg::SGLabelBMFont* line = createLabel("This part of the game is still being built.", 0, -1, kBodyFont)) {
            line->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            line->setPosition(sg::SGPoint(size.width / 2, size.height / 2 - 10));
            addChild(line, 5);
        }
        if (m_host != nullptr) {
            if (sg::SGMenuItemSprite* close =
                    createButton("btn_cancel", this, menu_selector(KVPlaceholderScreen::onClose))) {
                sg::SGMenu* menu = sg::SGMenu::create(close, nullptr);
                menu->setPosition(sg::SGPoint(size.width / 2, size.height / 2 - 80));
                addChild(menu, 5);
            }
        } else if (m_pops) {
            if (sg::SGMenuItemSprite* back =
                    createButton("btn_floating_back", this, menu_selector(KVLayer::onPopScene))) {
                sg::SGMenu* menu = sg::SGMenu::create(back, nullptr);
                menu->setPosition(sg::SGPoint(size.width - 120, size.height - 36));
                addChild(menu, 1);
            }
        } else {
            addFloatingBackButton();
        }
        return true;
    }

    void onEnterTransitionDidFinish() override
    {
        KVLayer::onEnterTransitionDidFinish();
        setKeypadEnabled(true);
    }
    void onExitTransitionDidStart() override
    {
        KVLayer::onExitTransitionDidStart();
        setKeypadEnabled(false);
    }

    void onClose(sg::SGObject*)
    {
        playSoundEffect(1, false);
        close();
    }

    void keyBackClicked() override
    {
        if (m_host != nullptr) {
            close();
        } else if (m_pops) {
            navigateBack(false);
        } else {
            returnToMainMenu();
        }
    }

private:
    void close()
    {
        KVEOptionsDelegate* host = m_host;
        m_host = nullptr;
        if (host != nullptr) {
            host->optionsClosed();
        }
        removeFromParentAndCleanup(true);
    }

    KVEOptionsDelegate* m_host = nullptr;
    bool m_pops = false;
};

}  // namespace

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
