#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sg {
class SGLayer;
}
class CCGDataDb;
class KVEGameNewCharacterModel;
class KVEMenuBoxDelegate;
class KVEOptionsDelegate;
class KVMapOverlayDelegate;
class KVNewGameDelegate;
class KVRegionMap;

// The screens the main menu and the running game open whose own code lives
// on the shell's floor; each yields null when its screen cannot be made. The
// shell registers their makers at start-up (setMenuScreenMakers); a screen
// whose maker is missing makes nothing and says so in the log.
sg::SGLayer* createNewGameScreen();
sg::SGLayer* createUnlocksScreen();
sg::SGLayer* createSavedCaptainsScreen(KVEOptionsDelegate* host);
sg::SGLayer* createCreditsScreen(KVEOptionsDelegate* host);
// The template customising screen, pushed over the template list; it works on
// the delegate's captain.
sg::SGLayer* createTemplateEditorScreen(KVNewGameDelegate* delegate);
// The captain profile screen that starts a game from the captain.
sg::SGLayer* createCaptainProfileScreen(KVEGameNewCharacterModel* captain);
// The main menu, for the kit's way back to it.
sg::SGLayer* createMainMenuScreen();
// Loads the saved game of that id through the loading scene and shows its
// region map.
void enterGameOnRegionMap(int gameId);
// A notice the main menu shows in a box the player closes, once, as it
// enters next.
struct KVMainMenuNotice {
    std::string title;
    std::string text;
};
// Leaves the running game for the main menu, which shows the notice: the way
// out when the game cannot go on, such as a disk still full after the game
// went back to its last checkpoint. The running scene is replaced.
void leaveGameForMainMenu(KVMainMenuNotice notice);
// The notice leaveGameForMainMenu left, taken once; none when there is none.
std::optional<KVMainMenuNotice> takeMainMenuNotice();
// The shell's screens a running game lays over its HUD: the escape menu,
// the options (telling the delegate when they close), the save slots and the
// lore library. Each yields null when its screen cannot be made.
sg::SGLayer* createEscapeMenu(KVEMenuBoxDelegate* delegate, KVRegionMap* activity);
sg::SGLayer* createOptionsOverlay(KVEOptionsDelegate* delegate);
sg::SGLayer* createSaveSlotsOverlay(KVMapOverlayDelegate* delegate, KVRegionMap* activity);
sg::SGLayer* createLoreLibraryOverlay(KVRegionMap* host, CCGDataDb* data, KVMapOverlayDelegate* delegate);

// The makers behind the functions above, one each.
struct KVMenuScreenMakers {
    std::function<sg::SGLayer*()> newGame;
    std::function<sg::SGLayer*()> unlocks;
    std::function<sg::SGLayer*(KVEOptionsDelegate*)> savedCaptains;
    std::function<sg::SGLayer*(KVEOptionsDelegate*)> credits;
    std::function<sg::SGLayer*(KVNewGameDelegate*)> templateEditor;
    std::function<sg::SGLayer*(KVEGameNewCharacterModel*)> captainProfile;
    std::function<sg::SGLayer*()> mainMenu;
    std::function<void(int)> enterGame;
    std::function<sg::SGLayer*(KVEMenuBoxDelegate*, KVRegionMap*)> escapeMenu;
    std::function<sg::SGLayer*(KVEOptionsDelegate*)> options;
    std::function<sg::SGLayer*(KVMapOverlayDelegate*, KVRegionMap*)> saveSlots;
    std::function<sg::SGLayer*(KVRegionMap*, CCGDataDb*, KVMapOverlayDelegate*)> loreLibrary;
};
void setMenuScreenMakers(KVMenuScreenMakers makers);
