#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "services/KVEOptionsDelegate.h"
#include "ui/KVLayer.h"

namespace sg {
class SGMenu;
}

// The first screen of the program: a drifting backdrop, the title, the
// column of entries, the news panel with the version and the link buttons.
// Its initialisation also does the once-per-start work before play.
class CCGMainMenu : public KVLayer, public KVCoreGameActivity, public KVEOptionsDelegate {
public:
    // Tags of the link confirmations.
    static constexpr int kTwitterTag = 5;
    static constexpr int kRedditTag = 6;
    static constexpr int kFacebookTag = 7;
    static constexpr int kDiscordTag = 8;
    static constexpr int kWikiTag = 9;
    static constexpr int kLoreBookTag = 10;
    // The notice that the profile file was damaged and kept aside.
    static constexpr int kDamagedProfileTag = 11;
    // A notice the running game left as it gave way to the menu.
    static constexpr int kGameNoticeTag = 12;
    // The box of a start that cannot go on (a full disk, a folder that takes
    // no writes); closing it ends the program.
    static constexpr int kStartFailedTag = 13;
    // The box of a profile step the profile refused as the menu opened; the
    // menu opens on the profile as it stands.
    static constexpr int kProfileNotUpdatedTag = 14;
    // The box of a file of the folder the game cannot use for what stands
    // at its name (the captains' lock, the settings file); closed by its
    // button only.
    static constexpr int kFileNoticeTag = 15;
    static constexpr int kOverlayZOrder = 99;
    static constexpr int kScreenTag = 2;
    // The pictures of files of their own that the menu shows, its backdrop
    // and its title, and the page of the version line's font
    // (kSmallWhiteFont's): the start decodes them while the window opens.
    static constexpr const char* kBackdropPicture = "tiles/Spacebox_1.jpg";
    static constexpr const char* kLogoPicture = "tiles/ui_mainmenu_logo.png";
    static constexpr const char* kVersionFontPage = "fonts/kv2_body_small_white.png";

    static CCGMainMenu* create();
    ~CCGMainMenu() override;

    bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    // The notice a game left, and a file's, are closed by their own button
    // only.
    bool boxClosesOnlyByItsButtons(int tag) const override;

    void optionsChanged() override;
    void optionsClosed() override;

    virtual std::string getVersionText() { return m_versionText; }
    virtual void setVersionText(std::string text) { m_versionText = std::move(text); }
    virtual sg::SGLayer* getMenuLayer() { return m_menuLayer; }
    virtual void setMenuLayer(sg::SGLayer* layer) { m_menuLayer = layer; }
    virtual bool getEnteredFlag() { return m_entered; }
    virtual void setEnteredFlag(bool flag) { m_entered = flag; }
    virtual bool isOverlayOpen() { return m_overlayOpen; }
    virtual void setOverlayOpen(bool open) { m_overlayOpen = open; }

    // The New Game action, from this menu or a screen that offers it too: the
    // first new-game screen replaces the running scene, or, when it cannot be
    // made, `from` stays, says so and takes its presses.
    static void startNewGameFrom(KVLayer* from);

    // The column of entries.
    sg::SGMenu* getEntryMenu() { return m_entryMenu; }
    // The configured address of a confirmation's tag; empty when none.
    static std::string pageForTag(int tag);

private:
    void modalBoxClosed(int tag, int answer) override;
    // Entry actions.
    void onNewGame(sg::SGObject* sender);
    void onLoadGame(sg::SGObject* sender);
    void onUnlocks(sg::SGObject* sender);
    void onOptions(sg::SGObject* sender);
    void onKeyBinding(sg::SGObject* sender);
    void onCredits(sg::SGObject* sender);
    void onQuit(sg::SGObject* sender);
    // Link buttons: each asks first.
    void onTwitter(sg::SGObject* sender);
    void onReddit(sg::SGObject* sender);
    void onFacebook(sg::SGObject* sender);
    void onDiscord(sg::SGObject* sender);
    void onWiki(sg::SGObject* sender);
    void onLoreBook(sg::SGObject* sender);

    CCGMainMenu() = default;
    // Opens the profile and the static data; the player's notice when the
    // disk or the folder cannot take what they need (nothing when they open).
    std::optional<std::string> openStartFiles();
    void openOverlay(sg::SGNode* overlay);
    void askForPage(int tag, const char* title, const char* message);
    void askForSocialPage(int tag, const char* title, const char* message);
    // Shows the first of the notices to come, if any.
    void showNextNotice();

    // Why the profile refused the step the menu took as it opened; empty
    // when it took it.
    std::string m_profileRefusal;
    // The boxes the menu tells as it opens, the next one as each is closed.
    struct Notice {
        int tag;
        std::string title;
        std::string text;
    };
    std::vector<Notice> m_noticesToCome;
    std::string m_versionText;
    sg::SGLayer* m_menuLayer = nullptr;
    bool m_entered = false;
    bool m_overlayOpen = false;
    sg::SGMenu* m_entryMenu = nullptr;
};
