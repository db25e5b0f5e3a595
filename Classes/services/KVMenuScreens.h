#pragma once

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
// on the shell's floor; each yields null when its screen cannot be made.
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
// The shell's screens a running game lays over its HUD: the escape menu,
// the options (telling the delegate when they close), the save slots and the
// lore library. Each yields null when its screen cannot be made.
sg::SGLayer* createEscapeMenu(KVEMenuBoxDelegate* delegate, KVRegionMap* activity);
sg::SGLayer* createOptionsOverlay(KVEOptionsDelegate* delegate);
sg::SGLayer* createSaveSlotsOverlay(KVMapOverlayDelegate* delegate, KVRegionMap* activity);
sg::SGLayer* createLoreLibraryOverlay(KVRegionMap* host, CCGDataDb* data, KVMapOverlayDelegate* delegate);
